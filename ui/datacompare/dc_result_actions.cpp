// The data compare tab's actions on a finished result: the data script request, the exports of one table and the
// bulk exports, the reports, the run log, and what the tab does when the script tab closes.

#include "core/base/errors.h"
#include "core/base/log_file.h"
#include "core/base/shared_routines.h"
#include "core/model/alert_list.h"
#include "core/model/base_list.h"
#include "core/model/data_compare_result.h"
#include "core/model/schema.h"
#include "core/options/options.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "core/project/message_ids.h"
#include "core/project/on_completion.h"
#include "core/project/process_events.h"
#include "core/project/project_types.h"
#include "core/settings/system_settings.h"
#include "datacompare/dc_data.h"
#include "shell/on_completion.h"
#include "ui/datacompare/bulk_data_export.h"
#include "ui/datacompare/data_cmp_form.h"
#include "ui/datacompare/data_compare_form.h"
#include "ui/datacompare/dc_item.h"
#include "widgets/dimmer.h"
#include "widgets/grad_button.h"
#include "widgets/grad_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QSet>
#include <QThread>
#include <QTreeView>
#include <cstdio>

using namespace ProjectListTypes;

namespace {

const char* SuffixOf(int AType) {
    switch (AType) {
    case 0:
        return "_All.csv";
    case 1:
        return "_InSrc.csv";
    case 2:
        return "_InTgt.csv";
    case 3:
        return "_Diff.csv";
    default:
        return "_AllDiff.csv";
    }
}

// Removes a script file by its name only: a link goes, never what it points to.
void DeleteScriptFile(const QString& Name) {
    const QFileInfo Info(Name);
    if (Info.isSymLink() || Info.isFile()) QFile::remove(Name);
}

} // namespace

void TfDataCompare::DoSync(TSyncOnComp OnComp) {
    if (!Live() || !CurPMItem || FPending) return;
    CurPMItem->ScriptDisplay = OnComp == socRun || OnComp == socSave || OnComp == socPrint ? sdNever : sdAlways;
    CurPMItem->DataUpdated = false;
    if (TotalDiffs == 0) {
        if (OnComp == socNone) Note(QStringLiteral("Please select one or more objects to script"));
        WriteNothingToScriptLog();
        PostToAllForms(MakeMessageRec(ZM_CompletionDone, 0, CurPMItem->ID));
        PostToProjectManager(MakeMessageRec(ZM_CompletionStepDone, 0, CurPMItem->ID));
        return;
    }
    ScriptingActive = true;
    SetInfoLayout();
    QCoreApplication::processEvents();
    if (!Live() || !CurPMItem) return;
    // The script reads the selection from the index files: every queued change must be on disk first.
    if (CD && CD->Indexer()) {
        TIndexer* Ix = CD->Indexer();
        while (Ix->IsActive())
            QThread::msleep(1);
        if (Ix->FailedWrites() > 0) {
            ScriptingActive = false;
            SetInfoLayout();
            Note(QStringLiteral("The row selection could not be saved, so no script was generated: %1")
                     .arg(Ix->LastFailure()),
                 nkError);
            PostToAllForms(MakeMessageRec(ZM_CompletionDone, 0, CurPMItem->ID));
            PostToProjectManager(MakeMessageRec(ZM_CompletionStepDone, 0, CurPMItem->ID));
            return;
        }
    }
    if (!(OnComp == socRun && !CurPMItem->ScriptFilename.isEmpty()))
        BroadcastToForms(MakeMessageRec(ZM_CloseItemTabs, 4, CurPMItem->ID), false);
    if (WhenSyncAutoRun) CurPMItem->AutoRunScript = true;
    CurPMItem->SOC = OnComp;
    if (OnDataScript)
        OnDataScript(OnComp);
    else
        PostToAllForms(MakeMessageRec(ZM_OpenDataScript, int(OnComp), CurPMItem->ID));
    bSync->setEnabled(false);
    if (OnComp == socRun) NoSync = true;
}

void TfDataCompare::ScriptTabClosed() {
    if (!CurPMItem) return;
    bSync->setEnabled(!NoSync);
    if (CurPMItem->DataUpdated) {
        bSync->SetShowFrame(true);
        bSync->setStyleSheet(QStringLiteral("border: 1px solid #FF9D9D;"));
        bSync->setToolTip(QStringLiteral("Scripts have run and refresh is required.\r\n\r\nGenerate data deployment "
                                         "script for the target database."));
    }
    lStatus->hide();
    lStatus->clear();
    lFilterHint->show();
    ScriptingActive = false;
    SetInfoLayout();
    if (CurPMItem->AutoDeleteDS && !CurPMItem->ScriptFilename.isEmpty()) {
        DeleteScriptFile(CurPMItem->ScriptFilename);
        CurPMItem->ScriptFilename.clear();
    }
    if (CurPMItem->DataUpdated && CurPMItem->AutoRefresh && Live() && !FPending) RefreshClick(false);
}

void TfDataCompare::DoneScript(int Errors) {
    if (!Project || !Project->OnCompletion() || !Project->OnCompletion()->Active || !lDoingOC->isVisible()) return;
    lDoingOC->setText(QStringLiteral("Running On Completion - Execute done (%1 %2)")
                          .arg(Errors)
                          .arg(Errors > 1 ? QStringLiteral("errors") : QStringLiteral("error")));
    lDoingOC->adjustSize();
}

void TfDataCompare::ExportRequest(int AType) {
    if (!Project) return;
    if (AType == 4) {
        if (!fBulkData) {
            // A child of the tab, so it sits above the overlay that dims the results.
            fBulkData = new TfBulkDataExport(this);
            fBulkData->FOnResult = [this](QObject* S, const QString& N, int R) { OnBulkExportResult(S, N, R); };
            fBulkData->ChooseFolder = ChooseFolder;
        }
        fBulkData->Load(Project->DataCompareResults(), FSettings ? FSettings->ReadScriptfolder() : QString());
        PlaceBulkDialog();
        if (DimForm) DimForm->Close();
        DimForm = new TfDimmer(this);
        DimForm->ShowDlg2(pResults, fBulkData, PM);
        fBulkData->show();
        fBulkData->raise();
        return;
    }
    int Row = FocusedRow();
    if (Row < 0) Row = Model->FirstVisible();
    if (Row < 0) return;
    if (!CD) DisplayCompare(Row);
    const QString Start = WithDelimiter(FSettings ? FSettings->ReadReportfolder() : QString());
    const QString Folder =
        ChooseFolder ? ChooseFolder(Start)
                     : QFileDialog::getExistingDirectory(this, QStringLiteral("SQL Zelvo Data Export"), Start);
    if (Folder.isEmpty()) return;
    const int Style = fDCItems && fDCItems->cbHTML->isChecked() ? 2 : 0;
    if (fDCItems && fDCItems->cbSidebySide->isChecked())
        ExportDataSideBySide(Row, AType, true, Style, Folder);
    else
        ExportData(Row, AType, true, Style, Folder);
    DisplayCompare(Row);
}

bool TfDataCompare::ExportData(int Row, int AType, bool WithAlert, int ExportStyle, const QString& Location) {
    return RunExport(Row, AType, WithAlert, ExportStyle, Location, false);
}

bool TfDataCompare::ExportDataSideBySide(int Row, int AType, bool WithAlert, int ExportStyle, const QString& Location) {
    return RunExport(Row, AType, WithAlert, ExportStyle, Location, true);
}

bool TfDataCompare::RunExport(int Row, int AType, bool WithAlert, int ExportStyle, const QString& Location,
                              bool SideBySide) {
    LastExportRows = 0;
    LastExportFile.clear();
    if (!Live() || !CurPMItem || FPending) return false;
    TDC_Result* R = Model->Result(Row);
    if (!R || AType == 4) return false;
    // The grid gives the columns: it must show this table.
    if (!CD || CD->CurrentResult != R) DisplayCompare(Row);
    if (!CD || CD->CurrentResult != R || !CD->Model()->Table) return false;
    TDC_Data Reader;
    std::vector<TDCHeaderEntry> Standard, Side;
    TDCRowModel::StandardHeaderList(*CD->Model()->Table, Standard);
    TDCRowModel::SideBySideHeaderList(*CD->Model()->Table, Side);
    // A table without an owner (MySQL) is named by itself: no empty part before its name.
    const QString Table = R->SrcOwner.isEmpty() ? R->SrcName : R->SrcOwner + QStringLiteral("_") + R->SrcName;
    const QString Base = WithDelimiter(Location) + CleanFileName(Table, false, false).left(254);
    QString File = Base + QLatin1String(SuffixOf(AType));
    const TBaseDataExportOptions* Options =
        Project && Project->ReadOptions() ? Project->ReadOptions()->DataExportOptions() : nullptr;
    qint64 Rows = 0;
    QString Error;
    if (!Options) {
        Error = QStringLiteral("the project has no data export options");
    } else if (!Reader.Open(R->Filename, true)) {
        Error =
            Reader.ExportError.isEmpty() ? QStringLiteral("the stored result could not be opened") : Reader.ExportError;
    } else {
        const bool SideClass = SideBySide && (AType == 0 || AType == 3 || AType == 5);
        const auto One = [&](int Class, bool Append) {
            // The file went with the damage: nothing more goes into it.
            if (!Error.isEmpty()) return;
            const qint64 N = SideClass ? Reader.ExportDataSideMode(File, Class, ExportStyle, &Side, Options, Append)
                                       : Reader.ExportData(File, Class, ExportStyle, &Standard, Options, Append);
            if (N > 0) Rows += N;
            if (!Reader.ExportError.isEmpty() && Error.isEmpty()) Error = Reader.ExportError;
        };
        if (AType == 5) {
            One(1, false);
            One(3, true);
            One(2, true);
        } else {
            One(AType, false);
        }
    }
    // A damaged result fails its export whatever was written before the damage.
    if (Reader.Active() && !Reader.ReadError().isEmpty()) {
        Rows = 0;
        Error = QStringLiteral("%1: %2").arg(R->DisplayTarget(), Error);
    }
    // A file that could not be written whole is a failure, whatever rows went into it before.
    if (!Error.isEmpty()) Rows = 0;
    LastExportRows = Rows;
    LastExportFile = File;
    if (WithAlert) {
        if (!Error.isEmpty())
            Note(QStringLiteral("Export failed with %1").arg(Error), nkError);
        else if (Rows > 0)
            Note(QStringLiteral("Export complete, saved %1 rows to %2").arg(Rows).arg(File), nkResult);
        else
            Note(QStringLiteral("There were no rows found to export"), nkInfo);
    }
    FLastExportError = Error;
    return Error.isEmpty();
}

void TfDataCompare::ExportOne(int Index, int AType, int Style, const QString& Folder, bool SideBySide) {
    const int Row = Model->RowOfIndex(Index);
    if (Row < 0) return;
    FocusRow(Row);
    DisplayCompare(Row);
    const bool Ok = SideBySide ? ExportDataSideBySide(Row, AType, false, Style, Folder)
                               : ExportData(Row, AType, false, Style, Folder);
    if (!Ok) {
        const TDC_Result* R = Model->Result(Row);
        FailedExports << QStringLiteral("%1.%2 (%3)")
                             .arg(R ? R->SrcOwner : QString(), R ? R->SrcName : QString(), FLastExportError);
    }
}

void TfDataCompare::OnBulkExportResult(QObject* Sender, const QString& /*Name*/, int Result) {
    if (!fBulkData || Sender != fBulkData) return;
    if (Result == 0) {
        vtResults->setUpdatesEnabled(false);
        if (CD) CD->Grid()->setUpdatesEnabled(false);
        const int Keep = Model->ResultIndex(FocusedRow());
        FBulkFolder = fBulkData->CurExportFolder;
        const bool Side = fBulkData->cbSideBySide->isChecked();
        FailedExports.clear();
        const QPointer<TfBulkDataExport> Dialog(fBulkData);
        for (;;) {
            int Index = -1, AType = -1, Style = 1;
            if (!Dialog) break;
            Dialog->GetCurrentExportItem(Index, AType, Style);
            if (Index < 0 || AType < 0) break;
            ExportOne(Index, AType, Style, FBulkFolder, Side);
        }
        if (Keep >= 0) {
            FocusRow(Model->RowOfIndex(Keep));
            DisplayCompare(Model->RowOfIndex(Keep));
        }
        if (CD) CD->Grid()->setUpdatesEnabled(true);
        vtResults->setUpdatesEnabled(true);
        vtResults->viewport()->update();
        // A table that failed is named, so the finish does not read as a full success.
        if (FailedExports.isEmpty())
            Note(QStringLiteral("Bulk Data Export complete"), nkResult);
        else
            Note(QStringLiteral("Bulk Data Export complete, but these tables could not be exported: %1")
                     .arg(FailedExports.join(QStringLiteral(", "))));
        return;
    }
    if (Result == 1) {
        if (DimForm) {
            DimForm->Close();
            DimForm = nullptr;
        }
        fBulkData->hide();
        fBulkData->deleteLater();
        fBulkData = nullptr;
    }
}

void TfDataCompare::BulkDataByOnComp() {
    const auto Next = [this] {
        if (CurPMItem) PostToProjectManager(MakeMessageRec(ZM_CompletionStepDone, 0, CurPMItem->ID));
    };
    TCompleteItem* Item = CurPMItem ? CurPMItem->NextOnCom() : nullptr;
    if (!Project || !Project->DataCompareResults() || !Item) {
        Next();
        return;
    }
    TOnCompletion* OC = Project->OnCompletion();
    try {
        if (!fBulkData) {
            fBulkData = new TfBulkDataExport(this);
            fBulkData->hide();
        }
        fBulkData->Load(Project->DataCompareResults(), QString());
        vtResults->setUpdatesEnabled(false);
        const int Keep = Model->ResultIndex(FocusedRow());
        int Count = 0;
        FBulkFolder = WithDelimiter(Item->GetSaveName(false));
        fBulkData->CurExportActive = true;
        fBulkData->CurExportFolder = FBulkFolder;
        const QString LogName = OC ? OC->GetLogFilename() : QString();
        if (FBulkFolder.isEmpty() || !QDir().mkpath(FBulkFolder)) {
            const QString Why = FBulkFolder.isEmpty()
                                    ? QStringLiteral("Bulk Data Export failed: the step names no folder")
                                    : QStringLiteral("Bulk Data Export failed: %1 cannot be created").arg(FBulkFolder);
            if (!LogName.isEmpty() && CreateLogFile(LogName, true, true)) WriteLogLine(Why, true);
            vtResults->setUpdatesEnabled(true);
            if (CurPMItem) FailItemRun(*CurPMItem, Why);
            Next();
            return;
        }
        const int Styles[5] = {0, 5, 1, 3, 2};
        const int Style = Item->BulkExportStyle >= 0 && Item->BulkExportStyle < 5 ? Styles[Item->BulkExportStyle] : -1;
        FailedExports.clear();
        for (;;) {
            int Index = -1, AType = -1;
            fBulkData->GetCurrentExportItemForOnCom(Index, AType, Style);
            if (Index < 0 || AType < 0) break;
            ++Count;
            // The export class is the asked set: all not-equal rows go into one file.
            const int Class = Style;
            switch (Item->BulkExportMode) {
            case 0:
                ExportOne(Index, Class, 1, FBulkFolder, false);
                break;
            case 1:
                ExportOne(Index, Class, 1, FBulkFolder, true);
                break;
            case 16:
                ExportOne(Index, Class, 2, FBulkFolder, false);
                break;
            case 17:
                ExportOne(Index, Class, 2, FBulkFolder, true);
                break;
            default:
                break;
            }
        }
        vtResults->setUpdatesEnabled(true);
        if (Keep >= 0) {
            FocusRow(Model->RowOfIndex(Keep));
            DisplayCompare(Model->RowOfIndex(Keep));
        }
        vtResults->viewport()->update();
        if (!LogName.isEmpty() && CreateLogFile(LogName, true, true)) {
            const QString StyleText = (Item->BulkStyle() + QStringLiteral(" ")).trimmed();
            const QString Set = StyleText.isEmpty() ? QString() : StyleText + QStringLiteral(" ");
            for (const QString& F : FailedExports)
                WriteLogLine(QStringLiteral("Bulk Data Export failed for %1").arg(F));
            if (!FailedExports.isEmpty())
                WriteLogLine(
                    QStringLiteral("Bulk Data Export failed for %1 of %2 tables").arg(FailedExports.size()).arg(Count),
                    true);
            else if (Count == 0)
                WriteLogLine(
                    QStringLiteral("Bulk Data Export completed for save %1rows however there was nothing to export.")
                        .arg(Set),
                    true);
            else
                WriteLogLine(QStringLiteral("Bulk Data Export completed and saved all %1rows for %2 table%3 into %4")
                                 .arg(Set)
                                 .arg(Count)
                                 .arg(Count == 1 ? QString() : QStringLiteral("s"))
                                 .arg(FBulkFolder),
                             true);
        }
        // A table that could not be exported fails the run: a quiet run exits -1 and names the tables.
        if (!FailedExports.isEmpty() && CurPMItem)
            FailItemRun(*CurPMItem,
                        QStringLiteral("Bulk Data Export failed for %1").arg(FailedExports.join(QStringLiteral(", "))));
    } catch (const std::exception& E) {
        LogSkipped("the bulk data export", E);
        vtResults->setUpdatesEnabled(true);
        if (CurPMItem)
            FailItemRun(*CurPMItem, QStringLiteral("Bulk Data Export failed: ") + QString::fromUtf8(E.what()));
    }
    Next();
}

void TfDataCompare::CountCompare() {
    TOnCompletion* OC = Project ? Project->OnCompletion() : nullptr;
    if (!OC) return;
    OC->LastCompError = int(std::min<qint64>(TotalDiffs, std::numeric_limits<int>::max()));
    const TDC_Tables* Map = Project->MappedTables();
    const TBaseList* Results = Project->DataCompareResults();
    int Compared = 0;
    QSet<QString> Done;
    for (int I = 0; Results && I < Results->Count(); ++I) {
        const auto* R = Results->Item<TDC_Result>(I);
        if (R && R->Completed) {
            ++Compared;
            Done.insert(R->SrcName);
        }
        if (Map && R && !R->Completed && R->MappedTableIndex < Map->Count() &&
            Map->GetItem(R->MappedTableIndex)->CompareState == TCompareState::csError)
            OC->LastCompFail = 1;
    }
    // A compare that compared nothing has checked nothing.
    if (Compared == 0) OC->LastCompFail = 1;
    // Nobody sees the alerts of a quiet run: its failures, and the tables it left out with why, go to standard
    // error; the other alerts stay in the log and the window.
    if (!QuietMode()) return;
    const QByteArray Name = (CurPMItem ? CurPMItem->RunName() : Project->ReadProjectName()).toLocal8Bit();
    if (Compared == 0) std::fprintf(stderr, "Project %s failed: no table could be compared\n", Name.constData());
    const TAlertList* A = Project->TargetDataSchema() ? Project->TargetDataSchema()->SchemaAlerts() : nullptr;
    for (int I = 0; A && I < A->Count(); ++I) {
        const TAlertListItem* Alert = A->AlertItem(I);
        if (Alert->AlertType == esFatal && OC->LastCompFail > 0)
            std::fprintf(stderr, "Project %s: %s\n", Name.constData(), Alert->Msg.toLocal8Bit().constData());
        else if (((Alert->AlertType == esBad || Alert->AlertType == esWarning) && Alert->ObjectType == otTable &&
                  !Alert->ObjectName.isEmpty() && !Done.contains(Alert->ObjectName)) ||
                 (Alert->AlertType == esWarning && Alert->ObjectType == otTrigger))
            std::fprintf(stderr, "Project %s: warning: %s\n", Name.constData(), Alert->Msg.toLocal8Bit().constData());
    }
}

void TfDataCompare::WriteCompareLog() {
    if (!Live() || !CurPMItem || !Project || FPending) return;
    TOnCompletion* OC = Project->OnCompletion();
    if (!OC || !(CurPMItem->DoDefaultLog || (OC->Active && OC->ActiveLog))) return;
    if (!CreateLogFile(OC->GetLogFilename(), OC->AppendLog)) return;
    WriteLogLine(QString());
    WriteLogLine(QStringLiteral("Data Compare Project: %1 ").arg(Project->ReadProjectName()));
    WriteLogLine(QStringLiteral("Source: %1, Target: %2 ").arg(CurPMItem->Source, CurPMItem->Target));
    WriteLogLine(QString());
    WriteLogLine(QStringLiteral("Data Compare Results "));
    QStringList Lines = TDCResultModel::CompareLogLines(Totals);
    // A table the compare failed or left out stands in the log as in the alerts.
    if (const TAlertList* A = Project->TargetDataSchema() ? Project->TargetDataSchema()->SchemaAlerts() : nullptr)
        for (int I = 0; I < A->Count(); ++I)
            if (const TAlertListItem* Alert = A->AlertItem(I);
                Alert->AlertType == esFatal || Alert->AlertType == esBad || Alert->AlertType == esWarning)
                Lines << QStringLiteral("Alert: ") + Alert->Msg;
    for (int I = 0; I < Lines.size(); ++I)
        WriteLogLine(Lines[I], I == Lines.size() - 1);
}

void TfDataCompare::WriteNothingToScriptLog() {
    if (!Live() || !CurPMItem || !Project || FPending) return;
    TOnCompletion* OC = Project->OnCompletion();
    if (!OC || !(CurPMItem->DoDefaultLog || (OC->Active && OC->ActiveLog))) return;
    if (!CreateLogFile(OC->GetLogFilename(), OC->AppendLog)) return;
    WriteLogLine(QString());
    WriteLogLine(QStringLiteral("Data Compare Project: %1 ").arg(Project->ReadProjectName()));
    WriteLogLine(QStringLiteral("Source: %1, Target: %2 ").arg(CurPMItem->Source, CurPMItem->Target));
    WriteLogLine(QStringLiteral("Data Compare Complete with..."));
    WriteLogLine(TDCResultModel::NothingToScriptLine(Totals));
    WriteLogLine(QStringLiteral("Data Compare Project: %1 has nothing to script").arg(Project->ReadProjectName()),
                 true);
}

bool TfDataCompare::PrintDataCompareSummary() {
    if (!Live() || !CurPMItem || !Print || FPending) return false;
    Print->Load(CurPMItem);
    CurPMItem->PrintType = 8;
    return Print->PrintDataCompareSummary();
}

bool TfDataCompare::PrintDataCompare() {
    if (!Live() || !CurPMItem || !Print || FPending) return false;
    Print->AsOnCompEvent = false;
    Print->Load(CurPMItem);
    CurPMItem->PrintType = 9;
    if (DimForm) DimForm->Close();
    DimForm = new TfDimmer(this);
    DimForm->ShowWait(pResults, true, PM, true, QStringLiteral("Waiting for Data Print Results..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool Done = false;
    try {
        Done = Print->PrintDataCompare();
    } catch (const std::exception& E) {
        LogSkipped("printing the data compare", E);
        Done = false;
    }
    if (DimForm) {
        DimForm->Close();
        DimForm = nullptr;
    }
    Print->AsOnCompEvent = false;
    QApplication::restoreOverrideCursor();
    return Done;
}

void TfDataCompare::PrintData() {
    TCompleteItem* Item = CurPMItem ? CurPMItem->NextOnCom() : nullptr;
    if (Print && Item) {
        bool Done = false;
        if (Item->PrintAction == paData)
            Done = PrintDataCompareSummary();
        else if (Item->PrintAction == paDataDetail)
            Done = PrintDataCompare();
        if (Done && !Item->HideTab) BroadcastToForms(MakeMessageRec(ZM_ReportBuilt, 9, CurPMItem->ID), false);
        if (!Done && CurPMItem)
            FailCompletionStep(*CurPMItem,
                               Print->ErrorMsg.isEmpty() ? QStringLiteral("the report was not made") : Print->ErrorMsg);
    }
    if (CurPMItem) PostToProjectManager(MakeMessageRec(ZM_CompletionStepDone, 0, CurPMItem->ID));
}

void TfDataCompare::ReportThreadDone() {
    if (!Print || !CurPMItem) return;
    Print->AsOnCompEvent = false;
    if (DimForm) {
        DimForm->Close();
        DimForm = nullptr;
    }
    BroadcastToForms(MakeMessageRec(ZM_ReportBuilt, 9, CurPMItem->ID), false);
}

void TfDataCompare::ClearPrintData() {
    if (Print && Project) Print->ClearPrintDataDetails();
}
