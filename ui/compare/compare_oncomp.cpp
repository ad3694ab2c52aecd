// The schema compare tab's snapshots, reports, run and compare logs, and its part in the On Completion steps.

#include "core/base/errors.h"
#include "core/base/log_file.h"
#include "core/base/shared_routines.h"
#include "core/base/usage_trace.h"
#include "core/model/alert_list.h"
#include "core/model/compare_results.h"
#include "core/model/schema.h"
#include "core/model/schema_alerts.h"
#include "core/project/base_project.h"
#include "core/project/message_ids.h"
#include "core/project/on_completion.h"
#include "core/project/project_types.h"
#include "core/settings/base_connection.h"
#include "core/settings/file_schema.h"
#include "core/settings/system_settings.h"
#include "shell/on_completion.h"
#include "ui/compare/schema_compare_form.h"
#include "widgets/control_helpers.h"
#include "widgets/drop_down.h"
#include "widgets/file_save_note.h"
#include "widgets/grad_button.h"
#include "widgets/notes.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QTextStream>

namespace {
// One line in its own open and close of the On Completion log, when that log is on.
void OnCompLogLine(TOnCompletion* List, const QString& Text) {
    if (List && List->ActiveLog && CreateLogFile(List->GetLogFilename(), true, true)) WriteLogLine(Text, true);
}
} // namespace

void TfSchemaCompare::ConnectOnCompControls() {
    connect(bSnapshot, &QAbstractButton::clicked, this,
            [this] { popSnap->popup(bSnapshot->mapToGlobal(QPoint(-15, bSnapshot->height()))); });
    connect(mSource, &QAction::triggered, this, [this] { SaveSnapshot(true, QString(), true); });
    connect(mTarget, &QAction::triggered, this, [this] { SaveSnapshot(false, QString(), true); });
    connect(bLog, &QAbstractButton::clicked, this, [this] { bLogClick(); });
}

bool TfSchemaCompare::SaveSnapshot(bool IsSource, const QString& FileName, bool ShowNotes) {
    AddTrace(6230);
    if (Destroying() || FClosed || FPending || !Project || !Project->SourceSchema()) return false;
    TSchema* Schema = IsSource ? Project->SourceSchema() : Project->TargetSchema();
    if (!Schema) return false;
    QString Name = FileName;
    if (Name.isEmpty()) {
        const QString Proposed = ProposedSnapshotName(FSettings, Schema->ServerName, Schema->DatabaseName);
        Name = ChooseSaveFile ? ChooseSaveFile(Proposed, QStringLiteral("XML|*.xml"), QStringLiteral(".xml"))
                              : AskSaveFileName(this, Proposed, QStringLiteral("XML|*.xml"), QStringLiteral(".xml"));
        if (Name.isEmpty()) return false;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    bool Saved = false;
    {
        TFileSchema File(this, {});
        File.ServerName = Schema->ServerName;
        File.DatabaseName = Schema->DatabaseName;
        File.LoadType = Schema->SchemaType();
        File.WriteSchema(Schema);
        const TBaseConnection* Conn = IsSource ? Project->ReadSourceConnection() : Project->ReadTargetConnection();
        File.IsFiltered = Conn && !Conn->CleanSchemaToInclude().isEmpty();
        File.WriteServerVersion(Schema->ServerVersion);
        try {
            Saved = File.Save(Name);
        } catch (const std::exception& E) {
            LogSkipped("saving a snapshot", E);
            Saved = false;
        }
        if (!Saved) ReportError = File.ErrorMsg;
        // The schema stays the project's.
        File.WriteSchema(nullptr);
    }
    QGuiApplication::restoreOverrideCursor();
    // The next snapshot dialog opens in its folder.
    if (Saved && FSettings) FSettings->AddSnapshotFile(QFileInfo(Name).absoluteFilePath());
    if (ShowNotes)
        ShowNoteMsg(
            this,
            (Saved ? QStringLiteral("Snapshot file %1 saved") : QStringLiteral("Snapshot file %1 failed to save"))
                .arg(Name),
            QPixmap(), 8000, true, Saved ? nkResult : nkError);
    return Saved;
}

TReportRow ReportRowOf(const TResult& R) {
    const bool HasSource = !R.SourceName.isEmpty();
    return {HasSource ? R.SourceOwner : R.TargetOwner, HasSource ? R.SourceName : R.TargetName, R.CResult, R.Selected};
}

TReportRows TfSchemaCompare::ReportRows() const {
    TReportRows Rows;
    for (const auto& R : Records.ResultList)
        if (R && R->Visible) Rows.append(ReportRowOf(*R));
    return Rows;
}

IReportBuilder* TfSchemaCompare::ReportBuilder() {
    if (!Print && Project) {
        const TSchema* S = Project->TargetSchema() ? Project->TargetSchema() : Project->SourceSchema();
        Print = CreateReportBuilder(S ? int(S->SchemaType()) : int(ltSQLServer));
    }
    return Print.get();
}

bool TfSchemaCompare::RunReport(int PrintType, const std::function<bool(IReportBuilder&)>& Call) {
    ReportError.clear();
    if (Destroying() || FClosed || FPending || !CurPMItem) return false;
    if (!ReportBuilder()) {
        ReportError = ReportsUnavailableText();
        return false;
    }
    Print->AsOnCompEvent = IsOnCompletion;
    Print->Load(CurPMItem);
    CurPMItem->PrintType = PrintType;
    const bool Ok = Call(*Print);
    if (!Ok) ReportError = Print->ErrorMsg;
    return Ok;
}

bool TfSchemaCompare::PrintSchemaCompare(const TReportRow* Row) {
    return RunReport(3, [&](IReportBuilder& B) {
        B.NoScriptData = false;
        return B.PrintSchemaCompare(ReportRows(), Row);
    });
}

// A summary lists every object of the tree: no single row narrows it.
bool TfSchemaCompare::PrintSchemaCompareSummary(const TReportRow*) {
    return RunReport(2, [&](IReportBuilder& B) {
        B.NoScriptData = true;
        return B.PrintSchemaCompareSummary(ReportRows());
    });
}

bool TfSchemaCompare::PrintSchemaExecSummary() {
    return RunReport(1, [&](IReportBuilder& B) {
        B.PrintOptions.IgnoreFilters = false;
        B.PrintOptions.IgnoreChecked = true;
        return B.PrintSchemaExecSummary(ReportRows());
    });
}

bool TfSchemaCompare::PrintSchemaTree(bool UseTarget) {
    return RunReport(UseTarget ? 5 : 4, [&](IReportBuilder& B) {
        B.PrintOptions.IgnoreFilters = false;
        B.PrintOptions.IgnoreChecked = true;
        return B.PrintSchemaTree(UseTarget, nullptr);
    });
}

void TfSchemaCompare::OnCompReport(int Msg, bool UseTarget) {
    const int ID = CurPMItem->ID;
    TCompleteItem* Next = CurPMItem->NextOnCom();
    IsOnCompletion = true;
    if (Print) {
        Print->PrintOptions.IgnoreFilters = false;
        Print->PrintOptions.IgnoreChecked = true;
    }
    bool Ok = false;
    if (Msg == ZM_DetailReport)
        Ok = PrintSchemaCompare(nullptr);
    else if (Msg == ZM_SummaryReport)
        Ok = PrintSchemaExecSummary();
    else if (Next)
        Ok = PrintSchemaTree(UseTarget);
    else
        ReportError = QStringLiteral("no On Completion item");
    if (Ok && !(Next && Next->HideTab)) PostToAllForms(MakeMessageRec(ZM_ReportBuilt, 9, ID));
    if (!Ok && Project) OnCompLogLine(Project->OnCompletion(), QStringLiteral("Report not made: ") + ReportError);
    if (!Ok) FailCompletionStep(*CurPMItem, ReportError);
    if (Ok && Next) Next->ActualFileName = CurPMItem->FileToPrint;
    if (Ok && Project) OnCompLogLine(Project->OnCompletion(), QStringLiteral("Report made: ") + CurPMItem->FileToPrint);
    IsOnCompletion = false;
    PostToProjectManager(MakeMessageRec(ZM_CompletionStepDone, 0, ID));
}

void TfSchemaCompare::OnCompSnapshot(bool IsSource) {
    const int ID = CurPMItem->ID;
    if (TCompleteItem* Next = CurPMItem->NextOnCom()) {
        // An item without a name would save as the bare extension in the script folder.
        const QString Name =
            Next->ItemName.trimmed().isEmpty() ? QString() : Next->GetFullSaveName(QStringLiteral("sql"));
        if (!Name.isEmpty()) {
            ReportError.clear();
            if (SaveSnapshot(IsSource, Name, IsSource)) {
                Next->ActualFileName = Name;
                if (Project) OnCompLogLine(Project->OnCompletion(), QStringLiteral("Snapshot file %1 saved").arg(Name));
            } else {
                const QString Why = QStringLiteral("Snapshot file %1 failed to save: %2")
                                        .arg(Name, ReportError.isEmpty() ? QStringLiteral("no schema") : ReportError);
                if (Project) OnCompLogLine(Project->OnCompletion(), Why);
                FailCompletionStep(*CurPMItem, Why);
            }
        } else if (Project) {
            OnCompLogLine(Project->OnCompletion(), QStringLiteral("Snapshot not saved: the item names no file"));
        }
    }
    PostToProjectManager(MakeMessageRec(ZM_CompletionStepDone, 0, ID));
}

void TfSchemaCompare::GenerateLog() {
    AddTrace(6231);
    if (Destroying() || FClosed || FPending || !Project || !CurPMItem) return;
    TOnCompletion* List = Project->OnCompletion();
    if (!List || !(CurPMItem->DoDefaultLog || (List->Active && List->ActiveLog))) return;
    List->LastCompError = Records.Total - Records.TotalSame;
    if (!CreateLogFile(List->GetLogFilename(), List->AppendLog)) return;
    const TSchema* Src = Project->SourceSchema();
    const TSchema* Tgt = Project->TargetSchema();
    WriteLogLine(QString());
    WriteLogLine(QStringLiteral("Schema Compare Project: %1 ").arg(Project->ReadProjectName()));
    WriteLogLine(QStringLiteral("Source: %1, Target: %2 ").arg(CurPMItem->Source, CurPMItem->Target));
    WriteLogLine(QStringLiteral("Compare Complete: Located %1 Objects, %2 Different and %3 Equal")
                     .arg(Records.Total)
                     .arg(Records.Total - Records.TotalSame)
                     .arg(Records.TotalSame));
    WriteLogLine(QStringLiteral("Not found in Source Total: %1  Different Total: %2  Not found in Target Total: %3")
                     .arg(Records.TotalNIS)
                     .arg(Records.TotalDiff)
                     .arg(Records.TotalNIT));
    QStringList Lines{QStringLiteral("Total Source Alerts: %1  Total Target Alerts: %2 ")
                          .arg(Src ? Src->SchemaAlerts()->Count() : 0)
                          .arg(Tgt ? Tgt->SchemaAlerts()->Count() : 0)};
    // A count does not say that a side was read incomplete: the critical alerts are written out.
    Lines << CriticalAlertLines(Src, Tgt);
    for (qsizetype I = 0; I < Lines.size(); ++I)
        WriteLogLine(Lines[I], I == Lines.size() - 1);
}

void TfSchemaCompare::GenerateNoScriptLog() {
    if (Destroying() || FClosed || FPending || !Project || !CurPMItem) return;
    TOnCompletion* List = Project->OnCompletion();
    if (!List || !List->ActiveLog || !(CurPMItem->DoDefaultLog || List->Active)) return;
    if (!CreateLogFile(List->GetLogFilename(), List->AppendLog)) return;
    WriteLogLine(QString());
    WriteLogLine(QStringLiteral("Compare Complete: Located %1 Objects, 0 Different and %2 Equal")
                     .arg(Records.Total)
                     .arg(Records.TotalSame));
    WriteLogLine(QStringLiteral("Schema Compare Project: %1 has nothing to script").arg(Project->ReadProjectName()),
                 true);
}

void TfSchemaCompare::bLogClick() {
    if (!Project || !Project->CompareResults() || !Project->CompareResults()->LogFile) return;
    const QString Name = ChooseSaveFile
                             ? ChooseSaveFile(QString(), QStringLiteral("Txt|*.txt"), QStringLiteral(".txt"))
                             : AskSaveFileName(this, QString(), QStringLiteral("Txt|*.txt"), QStringLiteral(".txt"));
    if (Name.isEmpty()) return;
    QString Text;
    for (const QString& Line : *Project->CompareResults()->LogFile)
        Text += Line + u'\n';
    SaveFileWithNote(this, Name, Text.toUtf8());
}

void TfSchemaCompare::LockForOmComp(bool DoRelease) {
    const std::initializer_list<QWidget*> Controls = {
        bRefresh, bPrint, bSnapshot, bEditProject, bIgnoreDep, bAllowDrops, bCheck,  bUnCheck,  bDisplayOptions,
        bFilter,  bNext,  bPrev,     iSum,         iAdded,     iDiff,       iDelete, bDirection};
    if (!DoRelease) {
        bSingleScript->setEnabled(false);
        aScript->setEnabled(false);
        for (QWidget* W : Controls)
            W->setEnabled(false);
        lDoingOC->setText(QStringLiteral("Running On Completion Events"));
        lDoingOC->show();
        DispOnComp = true;
        SetInfoLayout();
        QCoreApplication::processEvents();
        return;
    }
    if (!NoSync) {
        bSingleScript->setEnabled(true);
        aScript->setEnabled(true);
    }
    for (QWidget* W : Controls)
        W->setEnabled(true);
    lDoingOC->hide();
    DispOnComp = false;
}

void TfSchemaCompare::LoadOnCompletion() {
    if (!Project || !CurPMItem) return;
    const TOnCompletion* List = Project->OnCompletion();
    if (List && List->Active && !CurPMItem->PreventOnComp && CurPMItem->RunStyle == ProjectListTypes::rsNormal)
        LockForOmComp(false);
    if (CurPMItem->RunStyle != ProjectListTypes::rsRefreshSchema && !CurPMItem->PreventOnComp) GenerateLog();
    // A history run without an active On Completion list scripts and runs the checked objects at once.
    if (CurPMItem->AsHistory && !(List && List->Active)) {
        const bool FileTarget = CurPMItem->TargetType == SettingsTypes::ctSnapshot ||
                                CurPMItem->TargetType == SettingsTypes::ctBackup ||
                                CurPMItem->TargetType == SettingsTypes::ctFolder;
        if (CurrentTotalSelected == 0)
            CurPMItem->AsHistory = false;
        else if (aScript->isEnabled() && !FileTarget)
            DoSync(ProjectListTypes::socHistoryRun);
    }
}

bool TfSchemaCompare::HandleOnCompMessage(const TMessageRec& Message) {
    switch (Message.Msg) {
    case ZM_DetailReport:
    case ZM_SummaryReport:
    case ZM_SchemaTreeReport:
        if (!IsOwnMessage(Message) || FPending) return true;
        OnCompReport(Message.Msg, Message.WParam == 1);
        return true;
    case ZM_SourceSnapshot:
    case ZM_TargetSnapshot:
        if (!IsOwnMessage(Message) || FPending) return true;
        OnCompSnapshot(Message.Msg == ZM_SourceSnapshot);
        return true;
    case ZM_CompletionDone:
        if (!IsOwnMessage(Message) || FPending) return true;
        LockForOmComp(true);
        SetInfoLayout();
        if (!CurPMItem->Updated) {
            aScript->setEnabled(true);
            bSingleScript->setEnabled(true);
        }
        return true;
    case ZM_ScriptFinished:
    case ZM_CompletionStatus: {
        if (!IsOwnMessage(Message) || FPending) return true;
        const TOnCompletion* List = Project ? Project->OnCompletion() : nullptr;
        if (!List || !List->Active || lDoingOC->isHidden()) return true;
        if (Message.Msg == ZM_CompletionStatus)
            lDoingOC->setText(Message.Text);
        else
            lDoingOC->setText(QStringLiteral("Running On Completion - Execute done (%1 %2)")
                                  .arg(Message.WParam)
                                  .arg(Pluralize(QStringLiteral("error"), int(Message.WParam))));
        return true;
    }
    default:
        return false;
    }
}
