// The data compare reports: the index of the compared tables and, for the detail report, one page per table with
// its stored rows, read through a row grid model without a view.

#include "reports/base_print.h"

#include "compare/script_environment.h"
#include "core/model/base_list.h"
#include "core/model/data_compare_result.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "core/project/message_bus.h"
#include "core/project/message_ids.h"
#include "core/project/project_list.h"
#include "core/project/project_types.h"
#include "ui/datacompare/dc_row_model.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QThread>
#include <QUrl>

namespace {

// A cell shows as much of its value as the grid's standard view does.
constexpr qsizetype CellTextLimit = 256;

// Gives null for a null item, an empty RunProject or a project of another kind. SetupDataCompare
// makes this test before a report starts, which is why later code here may use the result without
// asking again.
TDataCompareProject* DataProject(TProjectListItem* Item) {
    return Item ? dynamic_cast<TDataCompareProject*>(Item->RunProject.get()) : nullptr;
}

// Work that must run on the main thread; on any other thread the caller waits for it.
void OnMainThread(const std::function<void()>& Work) {
    // Without an application object, or when already on its thread, the work runs directly: a
    // blocking queued call to one's own thread would wait for itself for good. Because the caller
    // waits in the other case, Work may capture its locals by reference.
    QCoreApplication* App = QCoreApplication::instance();
    if (!App || QThread::currentThread() == App->thread())
        Work();
    else
        QMetaObject::invokeMethod(App, Work, Qt::BlockingQueuedConnection);
}

// Row colour by record status. Statuses 3 and 4 both land in the default branch and share the blue
// background; the Side column tells them apart.
std::string_view RowOpening(int Status) {
    switch (Status) {
    case 0:
        return "<tr style = \"background-color: white;\">";
    case 1:
        return "<tr style = \"background-color: #E6F7E8;\">";
    case 2:
        return "<tr style = \"background-color: #FFF5E8;\">";
    default:
        return "<tr style = \"background-color: #E3F2FF;\">";
    }
}

// The picture names are relative, so they resolve in the report folder where the page itself is
// written.
std::string_view StatusCell(int Status) {
    switch (Status) {
    case 0:
        return "<td><img src=\"equal.png\" alt=\"Objects are the same\"></td>";
    case 1:
        return "<td><img src=\"datasrc.png\" alt=\"Objects are in Source\"></td>";
    case 2:
        return "<td><img src=\"datatgt.png\" alt=\"Objects are Not in Target\"></td>";
    default:
        return "<td><img src=\"datadiff.png\" alt=\"Objects are Different\"></td>";
    }
}

// Plain text, not yet escaped; the caller escapes it. Equal owners and names on both sides give
// the short form, such as "dbo Orders"; any difference gives both, such as "dbo:Orders -
// dbo:Orders2".
QString PageTitle(const TDC_Result& CR) {
    if (CR.SrcOwner != CR.TgtOwner || CR.SrcName != CR.TgtName)
        return CR.SrcOwner + QLatin1Char(':') + CR.SrcName + QStringLiteral(" - ") + CR.TgtOwner + QLatin1Char(':') +
               CR.TgtName;
    return CR.SrcOwner + QLatin1Char(' ') + CR.SrcName;
}

} // namespace

// True means the templates are loaded and DataProject(CurPMItem) is not null. FillDataReport and
// the Print methods dereference the project on the strength of that, so they must not run after a
// false.
bool TBasePrint::SetupDataCompare(bool Summary) {
    if (!CurPMItem || !CurPMItem->RunProject) {
        SetErrorMsg(QStringLiteral("Unexpected error, no data compare available to print"));
        return false;
    }
    if (!SetupTemplate(TReportTemplate::DataCompareSum)) return false;
    // Only the detail report fills FSubReport; a summary writes no table pages and does without
    // the second template.
    if (!Summary && !ReadTemplate(TReportTemplate::DataCompareDetail, FSubReport)) return false;
    if (!DataProject(CurPMItem)) {
        SetErrorMsg(QStringLiteral("Unexpected error, no data compare available to print"));
        return false;
    }
    return true;
}

// All three values go in through one arg call, which replaces the markers in a single pass. A
// database name holding "%2" therefore stays as it is.
QString TBasePrint::DataInfo() const {
    return QStringLiteral("Source Database %1<br>\r\nTarget Database %2<br>\r\nGenerated on %3<br>")
        .arg(HtmlEscape(CurPMItem->Source), HtmlEscape(CurPMItem->Target), HtmlEscape(ScriptTimeStamp()));
}

// Builds the index table and, unless Summary is set, writes each table's page on the way, since
// the link needs the page's file name. After an error the index returned is cut short, so the
// caller has to test HasError before using it.
QString TBasePrint::SetDataResults(bool Summary) {
    TDataCompareProject* Project = DataProject(CurPMItem);
    if (!Project) return QString();
    QString Index = QStringLiteral(
        "<table cellspacing=\"0\" cellpadding=\"0\" border=\"0\" >\r\n<thead><tr><td>Source Owner</td><td>Source "
        "Name</td><td>Identical</td><td>In Source</td><td>Different</td><td>In Target</td><td>Target "
        "Name</td><td>Target Owner</td></tr></thead><tbody>\r\n");
    // With no result list the index is still a well-formed table, holding just its heading.
    if (TBaseList* Results = Project->DataCompareResults()) {
        for (TPersistent* P : *Results) {
            auto* CR = dynamic_cast<TDC_Result*>(P);
            if (!CR) continue;
            QString Page;
            // The return value is not needed: an empty Page means the table is listed without a
            // link, and only an ErrorMsg ends the loop.
            if (!Summary) SetDataDetails(*CR, Page);
            if (HasError()) break;
            // The name stays plain text unless a page was written. Link and name are then put in
            // by one arg call, so the "%20" of an encoded blank in the link is not taken for a
            // marker.
            QString Name = HtmlEscape(CR->SrcName);
            // The page sits beside the index: a relative link survives a "#" or "?" in the folder.
            if (!Page.isEmpty())
                Name = QStringLiteral("<a href=\"%1\">%2</a>")
                           .arg(HtmlEscape(QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(Page).fileName()))),
                                Name);
            // Appended piece by piece: an outside text holding "%3" must not take a count.
            const QString Cells[] = {HtmlEscape(CR->SrcOwner),       Name,
                                     QString::number(CR->Identical), QString::number(CR->InSource),
                                     QString::number(CR->Different), QString::number(CR->InTarget),
                                     HtmlEscape(CR->TgtName),        HtmlEscape(CR->TgtOwner)};
            Index += QLatin1String(" <tr>");
            for (const QString& C : Cells)
                Index += QLatin1String("<td>") + C + QLatin1String("</td>");
            Index += QLatin1String("</tr>\r\n");
        }
    }
    Index += QStringLiteral("</tbody></table>");
    return Index;
}

bool TBasePrint::PrepareRowGrid() {
    // The model is made for the first table and reused for the later ones, so the pictures are
    // looked at just once per model.
    if (CD) return true;
    bool Ok = true;
    OnMainThread([&] {
        // The model is made before the pictures, so it exists even when a picture cannot be saved
        // and the result is false. datadiff.png is the last one drawn, and its presence stands for
        // all three.
        CD = std::make_unique<TDCRowModel>();
        if (QFileInfo::exists(FReportFolder + QStringLiteral("datadiff.png"))) return;
        for (const char* Name : {"datasrc.png", "datatgt.png", "datadiff.png"})
            if (!DrawReportPicture(QString::fromLatin1(Name)).save(FReportFolder + QString::fromLatin1(Name), "PNG"))
                Ok = false;
    });
    return Ok;
}

// False with an empty ErrorMsg means this table simply gets no page and the report goes on;
// damaged stored rows set ErrorMsg and stop the whole report. FileName is filled only when a page
// is to be linked.
bool TBasePrint::SetDataDetails(TDC_Result& CR, QString& FileName) {
    FileName.clear();
    TDataCompareProject* Project = DataProject(CurPMItem);
    if (!Project) return false;
    PrepareRowGrid();
    TDC_Tables* Tables = Project->MappedTables();
    const int TI = CR.MappedTableIndex;
    // An index outside the mapped tables gives a null table, which leads to the return without a
    // page below.
    CD->Table = Tables && TI >= 0 && TI < Tables->Count() ? Tables->GetItem(TI) : nullptr;
    CD->Result = &CR;
    int Mode = TDCRowModel::ServerModeFor(
        Project->ReadSourceConnection() ? Project->ReadSourceConnection()->ClassName() : QString(),
        Project->ReadTargetConnection() ? Project->ReadTargetConnection()->ClassName() : QString());
    // A table whose stored rows cannot be read is listed without a page.
    if (!CD->Table || !CD->Open(CR.Filename, Mode)) return false;
    CD->SetView(vmStandard, csAll);
    FPageBody.Clear();
    FPageBody.Append("<table style=\"border-collapse:collapse; color: black;\">\r\n");
    const int Cols = CD->columnCount();
    // A rough size per row, to avoid repeated growth: 8 columns give 140 + 40 * 5 = 340 bytes, so
    // 1000 rows reserve 340000. qMax keeps the column part from going negative, and the cast makes
    // the product wider than int.
    FPageBody.Reserve(qsizetype(CD->rowCount()) * (140 + 40 * qMax(Cols - 3, 0)));
    TDC_Data& Data = CD->Data();
    std::vector<int> Stored;
    // No row has -1 cells, so the first row always builds the column map.
    int StoredFor = -1;
    int Rendered = 0;
    // One sweep along the grid's rows; a row that cannot be read fails the report.
    const bool Whole = CD->ReadRowsInOrder([&](const DataCompare::TIndexData& Rec, const TDCRowCells& Row) {
        const int Status = int(Rec.Status);
        // The heading is written with the first row. A table without rows leaves Rendered at 0,
        // which is tested after the sweep.
        if (Rendered++ == 0) {
            FPageBody.Append("<tr >");
            // Column 0 of the grid is left out, here and in the rows below; both loops must start
            // alike or headings and cells drift apart.
            for (int C = 1; C < Cols; ++C) {
                FPageBody.Append("<th style=\"border-right: 1px solid #7CADFE\">");
                if (C == 1)
                    FPageBody.Append("Side");
                else if (C == 2)
                    FPageBody.Append("Status");
                else
                    FPageBody.AppendEscaped(CD->headerData(C, Qt::Horizontal, Qt::DisplayRole).toString());
                FPageBody.Append("</th>");
            }
            FPageBody.Append("</tr>\r\n");
        }
        // The map from grid column to stored cell depends on how many cells a row holds, so it is
        // rebuilt only when that number changes.
        if (int(Row.Cells.size()) != StoredFor) {
            StoredFor = int(Row.Cells.size());
            Stored = CD->StoredCellsOfColumns(StoredFor);
        }
        FPageBody.Append(RowOpening(Status));
        for (int C = 1; C < Cols; ++C) {
            if (C == 1) {
                FPageBody.Append(Status == 1 || Status == 3   ? std::string_view("<td>A</td>")
                                 : Status == 2 || Status == 4 ? std::string_view("<td>B</td>")
                                                              : std::string_view("<td></td>"));
            } else if (C == 2) {
                FPageBody.Append(StatusCell(Status));
            } else {
                // Row values are outside text: they show as written, they never become markup.
                FPageBody.Append("<td>");
                // A column without a stored cell gives -1 and an empty table cell, which keeps the
                // following columns in place.
                const int S = C < int(Stored.size()) ? Stored[size_t(C)] : -1;
                if (S >= 0 && S < StoredFor) {
                    // The limit applies before escaping, so an entity such as "&amp;" is never cut
                    // in half. For ASCII text bytes equal characters, and a 1000 byte value ends
                    // after 256 bytes; other text is decoded first and cut by UTF-16 units.
                    const TZelvoData& Cell = Row.Cells[size_t(S)];
                    if (Data.CellTextIsAscii(Cell))
                        FPageBody.AppendEscapedUtf8(Cell.Value, qMin<qsizetype>(Cell.ActualSz, CellTextLimit));
                    else
                        FPageBody.AppendEscaped(QStringView(Data.CellText(Cell)).left(CellTextLimit));
                }
                FPageBody.Append("</td>");
            }
        }
        FPageBody.Append("</tr>\r\n");
        return true;
    });
    FPageBody.Append("</table>");
    // The error text is taken before the data is closed.
    const QString Damage = Whole ? QString() : CD->Data().ReadError();
    CD->Close();
    if (!Damage.isEmpty()) {
        SetErrorMsg(QStringLiteral("The data report failed: the stored result of %1 is damaged: %2")
                        .arg(CR.DisplayTarget(), Damage));
        return false;
    }
    if (Rendered == 0) return false;

    const QString Title = PageTitle(CR);
    // FPage serves the index as well. That works because FillDataReport clears and fills it only
    // after SetDataResults has written the last table page.
    FPage.Clear();
    FillPlaceholdersUtf8(
        FPage, FSubReport,
        {{QStringLiteral("{%INDEX%}"), TPageValue(FPageBody)},
         {QStringLiteral("{%TITLE%}"), TPageValue(HtmlEscape(Title))},
         {QStringLiteral("{%PAGETITLE%}"), TPageValue(HtmlEscape(QStringLiteral("Data Compare: ") + Title))},
         {QStringLiteral("{%INFO%}"), TPageValue(DataInfo())}},
        Qt::CaseInsensitive);
    // A table's name must not lead the page out of the report folder.
    FileName = MakeReportFilename(QStringLiteral("DCD_"), CleanFileName(CR.DisplayTarget(), false, false));
    if (FileName.isEmpty()) return false;
    if (!FileName.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive)) FileName += QStringLiteral(".html");
    // Listed before the write, so ClearPrintDataDetails also covers a page whose write failed; it
    // skips names that do not exist.
    FDataItemNames.append(FileName);
    QString Error;
    if (!WritePage(FileName, Error)) {
        FileName.clear();
        return false;
    }
    return true;
}

void TBasePrint::ClearPrintDataDetails() {
    for (const QString& Name : std::as_const(FDataItemNames))
        if (QFileInfo::exists(Name)) QFile::remove(Name);
    FDataItemNames.clear();
}

bool TBasePrint::FillDataReport(bool Summary) {
    TDataCompareProject* Project = DataProject(CurPMItem);
    FSchemaData.Clear();
    const QString Title = QStringLiteral("Data Compare for %1").arg(Project->ReadProjectName());
    // Must come before FPage is filled, as the detail pages pass through the same buffer.
    const QString Index = SetDataResults(Summary);
    if (HasError()) {
        // No report that looks whole: the pages written before the damage go too.
        ClearPrintDataDetails();
        return false;
    }
    FPage.Clear();
    FillPlaceholdersUtf8(FPage, FReport,
                         {{QStringLiteral("{%PAGETITLE%}"), HtmlEscape(Title)},
                          {QStringLiteral("{%TITLE%}"), HtmlEscape(Title)},
                          {QStringLiteral("{%INFO%}"), DataInfo()},
                          {QStringLiteral("{%INDEX%}"), Index},
                          {QStringLiteral("{%RESULTS%}"), QString()}});
    // The index gets its name after the detail pages have theirs, just before Save.
    SetReportFilename(Summary ? QStringLiteral("DASum") : QStringLiteral("DC"));
    return Save();
}

bool TBasePrint::WriteDataCompare() {
    if (!SetupDataCompare(false)) return false;
    const QString Name = QStringLiteral("Data Compare %1").arg(DataProject(CurPMItem)->ReadProjectName());
    return Finish(FillDataReport(false), Name, false);
}

bool TBasePrint::PrintDataCompare() {
    if (!SetupDataCompare(false)) return false;
    // Read up front, so the message after the report does not go back to the item.
    const int ID = CurPMItem->ID;
    const QString Name = QStringLiteral("Data Compare %1").arg(DataProject(CurPMItem)->ReadProjectName());
    const bool Ok = Finish(FillDataReport(false), Name, false);
    // Posted only after Finish reported success, and only by a writer that switched the flag on.
    if (Ok && PostsDataReportFinished) PostToAllForms(MakeMessageRec(ZM_DataReportFinished, 0, ID));
    return Ok;
}

bool TBasePrint::PrintDataCompareSummary() {
    if (!SetupDataCompare(true)) return false;
    const QString Name = QStringLiteral("Data Summary %1").arg(DataProject(CurPMItem)->ReadProjectName());
    return Finish(FillDataReport(true), Name, false);
}
