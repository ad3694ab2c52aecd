/*
 * Builds HTML pages for schema compares and schema trees and saves them with the pictures they
 * use. A print reads its template through SetupTemplate, gathers rows in the shared buffers
 * FCompareBody or FSchemaData while the index text is made, fills the placeholders into FPage,
 * picks a file name and ends in Save and Finish, which pass the outcome to CurPMItem. Load has to
 * come first, since it sets CurPMItem and the prints stop with an error without it. The escape
 * helpers keep database names from being read as markup or script.
 */
#include "reports/base_print.h"

#include "compare/script_environment.h"
#include "compare/script_manager.h"
#include "core/model/base_schema.h"
#include "core/model/compare_results.h"
#include "core/model/schema_alerts.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "core/project/base_project.h"
#include "core/project/message_bus.h"
#include "core/project/message_ids.h"
#include "core/project/on_completion.h"
#include "core/project/project_list.h"
#include "core/project/project_types.h"
#include "core/settings/system_settings.h"
#include "platform/os/whole_file.h"
#include "reports/html_sql_export.h"
#include "ui/datacompare/dc_row_model.h"
#include "widgets/editor/text_compare_engine.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QUrl>
#include <algorithm>

namespace {

const QString ReportCRLF = QStringLiteral("\r\n");

// An object missing on one side arrives here as empty text, and its cell still has to hold
// something to keep the column.
void AppendCell(THtmlBuffer& Out, const QString& Text) {
    if (Text.isEmpty())
        Out.Append("&nbsp;");
    else
        Out.AppendEscaped(Text);
}

// An empty file and a failed open both return an empty string, so the caller has to look at Error
// to tell them apart. Error is not cleared here and must be empty on entry.
QString ReadAll(const QString& FileName, QString& Error) {
    QFile F(FileName);
    if (!F.open(QIODevice::ReadOnly)) {
        Error = F.errorString();
        return QString();
    }
    QByteArray Data = F.readAll();
    // A byte-order mark of a user's copy is not part of the page.
    if (Data.startsWith("\xEF\xBB\xBF")) Data.remove(0, 3);
    return QString::fromUtf8(Data);
}

// A template copy is new: created here and written in place, without waiting for the disk (a copy lost to a
// crash reads back empty and is written again). A copy another print made meanwhile stands.
bool WriteCopy(const QString& FileName, const QString& Text, QString& Error) {
    QFile F(FileName);
    // NewOnly makes the open fail when the name exists, so two prints cannot both write the copy.
    // The exists() check then separates that case, which counts as success, from a folder that
    // cannot be written.
    if (!F.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (F.exists()) return true;
        Error = F.errorString();
        return false;
    }
    const QByteArray Bytes = Text.toUtf8();
    if (WriteAllTo(F, Bytes.constData(), Bytes.size(), Error) && FlushWhole(F, Error)) {
        F.close();
        // Closing can still fail to write, so the device's error is looked at once more after
        // close() and before success is reported.
        if (F.error() == QFileDevice::NoError) return true;
        Error = F.errorString();
    }
    F.close();
    // A half-written copy would have a size above zero and pass HasCopy in the next print, so it
    // is removed.
    F.remove();
    return false;
}

// The folder's copy of a template, when there is one to use: an empty copy holds nothing to fill.
bool HasCopy(const QString& FileName) {
    const QFileInfo Info(FileName);
    return Info.exists() && Info.size() > 0;
}

// A name this print has just created (empty, known to nobody else) is written in place: no copy to rename and no
// wait for the disk. Any other name may hold an earlier report, which is replaced whole or not at all.
bool WriteReportFile(const QString& FileName, bool Fresh, const THtmlBuffer& Text, QString& Error) {
    // Fresh is true when MakeReportFilename created this very name. A failure on this path leaves
    // the partial file behind, and WritePage removes it.
    if (Fresh) {
        QFile F(FileName);
        if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            Error = F.errorString();
            return false;
        }
        if (!Text.WriteTo(F, Error) || !FlushWhole(F, Error)) return false;
        F.close();
        if (F.error() == QFileDevice::NoError) return true;
        Error = F.errorString();
        return false;
    }
    QSaveFile F(FileName);
    if (!F.open(QIODevice::WriteOnly)) {
        Error = F.errorString();
        return false;
    }
    // When WriteTo fails, the commit is skipped and the QSaveFile's destructor drops the new file,
    // so an earlier report stays as it was.
    return Text.WriteTo(F, Error) && CommitWholeFile(F, Error);
}

// AddGroupObjects puts the row's number after this prefix: row 4 of a group "Tables" gets the id
// "Tab4", and its arrow picture "Tab4_arrow".
QString IdPrefix(const QString& GroupName) {
    return GroupName.isEmpty() ? QStringLiteral("XXX") : GroupName.left(3);
}

// The statuses are seen from the target: osAdded is an object the source lacks, osDeleted one the
// target lacks. A status without a case of its own is shown as equal.
QString StatusPicture(int Status) {
    switch (Status) {
    case osAdded:
        return QStringLiteral("<img src=\"insrc.png\" alt=\"Object not in Source\">");
    case osDeleted:
        return QStringLiteral("<img src=\"intgt.png\" alt=\"Object not in Target\">");
    case osModified:
        return QStringLiteral("<img src=\"diff.png\" alt=\"Objects are different\">");
    case osColOrderDiffers:
        return QStringLiteral("<img src=\"equal.png\" alt=\"Objects are the same with Cols out of sequence\">");
    default:
        return QStringLiteral("<img src=\"equal.png\" alt=\"Objects are the same\">");
    }
}

// InitNameInTree stores these keys and NameInTree looks them up, so both must build them here.
// Lower case makes the match ignore case: "DBO" and "Orders" give "dbo;orders".
QString Key(const QString& Owner, const QString& Name) {
    return (Owner + QLatin1Char(';') + Name).toLower();
}

// A null object, or one that is not a TBaseObject, fails the cast and gives an empty text. That
// lets AddGroupObjects ask for the missing side of a result without a check of its own;
// ObjectOwner and ObjectName work the same way.
QString ObjectKind(const TSchema* Schema, const TBasicObject* Object) {
    const auto* B = dynamic_cast<const TBaseObject*>(Object);
    return B && Schema ? Schema->CvtObjectType(B->ObjectType, false, true) : QString();
}

QString ObjectOwner(const TBasicObject* Object) {
    const auto* B = dynamic_cast<const TBaseObject*>(Object);
    return B ? B->ReadOwner() : QString();
}

QString ObjectName(const TBasicObject* Object) {
    const auto* B = dynamic_cast<const TBaseObject*>(Object);
    return B ? B->ReadName() : QString();
}

} // namespace

// The page pictures: drawn here, 16 by 16 (9 by 9 for the plus and minus buttons).
QImage DrawReportPicture(const QString& Name) {
    const bool Small = Name == QLatin1String("plus.png") || Name == QLatin1String("minus.png");
    QImage Img(Small ? 9 : 16, Small ? 9 : 16, QImage::Format_ARGB32);
    Img.fill(Qt::transparent);
    QPainter P(&Img);
    P.setRenderHint(QPainter::Antialiasing);
    const QColor Blue(0x3E, 0x9E, 0xFF);
    if (Small) {
        P.setPen(QColor(0x80, 0x80, 0x80));
        P.setBrush(Qt::white);
        // A one-pixel pen makes the outline one pixel larger than the size given, so 8 by 8 fills
        // the 9 by 9 image. Its middle is at 4, where both strokes cross.
        P.drawRect(0, 0, 8, 8);
        P.setPen(Qt::black);
        P.drawLine(2, 4, 6, 4);
        // The minus button is the same box with the upright stroke left out.
        if (Name == QLatin1String("plus.png")) P.drawLine(4, 2, 4, 6);
        return Img;
    }
    P.setPen(Qt::NoPen);
    if (Name == QLatin1String("arrow.png")) {
        P.setBrush(Blue);
        P.drawPolygon(QPolygonF({QPointF(5, 3), QPointF(12, 8), QPointF(5, 13)}));
    } else if (Name == QLatin1String("arrowdown.png")) {
        P.setBrush(Blue);
        P.drawPolygon(QPolygonF({QPointF(3, 5), QPointF(13, 5), QPointF(8, 12)}));
    } else if (Name == QLatin1String("equal.png")) {
        P.setBrush(QColor(0x30, 0xA0, 0x30));
        P.drawRect(3, 5, 10, 2);
        P.drawRect(3, 9, 10, 2);
    } else if (Name == QLatin1String("insrc.png")) {
        P.setBrush(QColor(0xE0, 0x80, 0x00));
        P.drawPolygon(QPolygonF({QPointF(13, 3), QPointF(4, 8), QPointF(13, 13)}));
    } else if (Name == QLatin1String("intgt.png")) {
        P.setBrush(QColor(0x20, 0x70, 0xD0));
        P.drawPolygon(QPolygonF({QPointF(3, 3), QPointF(12, 8), QPointF(3, 13)}));
    } else if (Name == QLatin1String("datasrc.png")) {
        P.setBrush(QColor(0x2E, 0xA0, 0x44));
        P.drawPolygon(QPolygonF({QPointF(3, 3), QPointF(12, 8), QPointF(3, 13)}));
    } else if (Name == QLatin1String("datatgt.png")) {
        P.setBrush(QColor(0xE0, 0x80, 0x00));
        P.drawPolygon(QPolygonF({QPointF(13, 3), QPointF(4, 8), QPointF(13, 13)}));
    } else if (Name == QLatin1String("datadiff.png")) {
        P.setBrush(QColor(0x20, 0x70, 0xD0));
        P.drawRect(3, 4, 10, 2);
        P.drawRect(3, 10, 10, 2);
        P.setPen(QPen(QColor(0x20, 0x70, 0xD0), 1.5));
        P.drawLine(QPointF(11, 2), QPointF(5, 14));
    } else {
        // Names without a branch above, "diff.png" among them, get a red exclamation mark: a bar
        // from row 2 to 9 and a dot at rows 12 and 13.
        P.setBrush(QColor(0xD0, 0x30, 0x30));
        P.drawRect(7, 2, 2, 8);
        P.drawRect(7, 12, 2, 2);
    }
    return Img;
}

// Text is appended to what Out already holds. Both kinds of quote are escaped because the pages
// put names into attributes of either kind, such as id="..." and id='..._arrow' in AddTreeGroup.
void AppendHtmlEscaped(QString& Out, QStringView Text) {
    // Most texts hold nothing to escape: they go in as one piece.
    qsizetype From = 0;
    for (qsizetype I = 0; I < Text.size(); ++I) {
        const char16_t U = Text[I].unicode();
        if (U != '&' && U != '<' && U != '>' && U != '"' && U != '\'') continue;
        // The run since the last escaped character goes in before the entity. For "a<b" that is
        // "a", then "&lt;", and the "b" follows after the loop.
        Out += Text.mid(From, I - From);
        switch (U) {
        case '&':
            Out += QLatin1String("&amp;");
            break;
        case '<':
            Out += QLatin1String("&lt;");
            break;
        case '>':
            Out += QLatin1String("&gt;");
            break;
        case '"':
            Out += QLatin1String("&quot;");
            break;
        // Only the apostrophe is left here, as the test above has let no other character through.
        default:
            Out += QLatin1String("&#39;");
        }
        From = I + 1;
    }
    Out += Text.mid(From);
}

QString HtmlEscape(const QString& Text) {
    QString R;
    AppendHtmlEscaped(R, Text);
    return R;
}

QString JsEscape(const QString& Text) {
    QString R;
    for (const QChar C : Text) {
        const char16_t U = C.unicode();
        if ((U >= 'a' && U <= 'z') || (U >= 'A' && U <= 'Z') || (U >= '0' && U <= '9') || U == '_' || U == '-' ||
            U == '.' || U == ' ')
            R += C;
        else
            R += QStringLiteral("\\u%1").arg(uint(U), 4, 16, QLatin1Char('0'));
    }
    return R;
}

namespace {

// The first occurrence of each key in Template, in the order they stand; overlapping keys: the earlier one wins.
template <class TValue>
std::vector<std::pair<qsizetype, const std::pair<QString, TValue>*>>
FindPlaceholders(const QString& Template, const std::vector<std::pair<QString, TValue>>& Values,
                 Qt::CaseSensitivity Case) {
    std::vector<std::pair<qsizetype, const std::pair<QString, TValue>*>> Found;
    for (const auto& V : Values) {
        const qsizetype At = Template.indexOf(V.first, 0, Case);
        if (At >= 0) Found.emplace_back(At, &V);
    }
    // Values come in the caller's order, while the fill walks the template once from front to back
    // and needs them by position.
    std::sort(Found.begin(), Found.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    return Found;
}

} // namespace

// Fills in one pass over the template and does not search the inserted values again, so a database
// called "{%INDEX%}" appears as that text. A key that stands twice in the template is filled at
// its first place, and the second stays as it is.
QString FillPlaceholders(const QString& Template, const std::vector<std::pair<QString, QString>>& Values,
                         Qt::CaseSensitivity Case) {
    const auto Found = FindPlaceholders(Template, Values, Case);
    // The keys are not subtracted, so this is an upper bound: the string does not have to grow
    // while it is filled.
    qsizetype Size = Template.size();
    for (const auto& F : Found)
        Size += F.second->second.size();
    QString R;
    R.reserve(Size);
    qsizetype From = 0;
    for (const auto& [At, V] : Found) {
        // This key starts inside the one just replaced, so its text is already gone from the
        // output.
        if (At < From) continue;
        R += QStringView(Template).mid(From, At - From);
        R += V->second;
        From = At + V->first.size();
    }
    R += QStringView(Template).mid(From);
    return R;
}

// The same walk as FillPlaceholders, writing into a buffer. Out is appended to, not emptied, so a
// caller that wants a page by itself clears it first, as the prints do with FPage.
void FillPlaceholdersUtf8(THtmlBuffer& Out, const QString& Template,
                          const std::vector<std::pair<QString, TPageValue>>& Values, Qt::CaseSensitivity Case) {
    const auto Found = FindPlaceholders(Template, Values, Case);
    qsizetype Size = Out.Size() + Template.size();
    // The total is a hint for Reserve and not a limit, since Text.size() counts UTF-16 units and a
    // character may need more bytes than that.
    for (const auto& F : Found)
        Size += F.second->second.Html ? F.second->second.Html->Size() : F.second->second.Text.size();
    Out.Reserve(Size);
    qsizetype From = 0;
    for (const auto& [At, V] : Found) {
        if (At < From) continue;
        Out.Append(QStringView(Template).mid(From, At - From));
        // A value is either a finished buffer or a text. Neither is escaped here: the caller has
        // done that while building it.
        if (V->second.Html)
            Out.Append(*V->second.Html);
        else
            Out.Append(V->second.Text);
        From = At + V->first.size();
    }
    Out.Append(QStringView(Template).mid(From));
}

// These are the names of the user's copies in the report folder. Changing one would leave the
// existing copy unread and have a new one written beside it.
QString TemplateFileName(TReportTemplate Kind) {
    switch (Kind) {
    case TReportTemplate::SchemaCompare:
        return QStringLiteral("SchemaCompareTemplate.html");
    case TReportTemplate::SchemaCompareSum:
        return QStringLiteral("SchemaCompareSumTemplate.html");
    case TReportTemplate::SchemaTree:
        return QStringLiteral("SchemaTreeTemplate.html");
    case TReportTemplate::DataCompareSum:
        return QStringLiteral("DataCompareSumTemplate.html");
    case TReportTemplate::DataCompareDetail:
        return QStringLiteral("DataCompareDetailTemplate.html");
    }
    return QString();
}

// The built-in originals, which ReadTemplate falls back on when the folder has no usable copy. A
// new kind needs an entry here and in TemplateFileName.
QString TemplateResourceName(TReportTemplate Kind) {
    switch (Kind) {
    case TReportTemplate::SchemaCompare:
        return QStringLiteral(":/reports/schema_compare.html");
    case TReportTemplate::SchemaCompareSum:
        return QStringLiteral(":/reports/schema_compare_sum.html");
    case TReportTemplate::SchemaTree:
        return QStringLiteral(":/reports/schema_tree.html");
    case TReportTemplate::DataCompareSum:
        return QStringLiteral(":/reports/data_compare_sum.html");
    case TReportTemplate::DataCompareDetail:
        return QStringLiteral(":/reports/data_compare_detail.html");
    }
    return QString();
}

TBasePrint::TBasePrint() : Export(std::make_unique<THtmlSqlExport>()) {
    // By default the checked state of a result plays no part, so ResultPasses does not ask for
    // GetSelected until someone turns this off.
    PrintOptions.IgnoreChecked = true;
}

TBasePrint::~TBasePrint() {
    ReleaseRowGrid();
}

void TBasePrint::ReleaseRowGrid() {
    CD.reset();
}

// Sets the item that later steps read the run, the project name and the save name from, and that
// Finish writes the outcome to. The lists and text of an earlier print are dropped here.
void TBasePrint::Load(TProjectListItem* Item) {
    CurPMItem = Item;
    ConstantList.clear();
    FSchemaData.Clear();
    // An earlier failure does not hold back the next report.
    ErrorMsg.clear();
}

// Without a script manager or an object the text is empty. AddObjectBlock then leaves the object
// out of the page, and AddGroupObjects takes that side as having no lines.
QString TBasePrint::Describe(TBasicObject* Object) {
    return ScriptManager && Object ? ScriptManager->Describe(Object) : QString();
}

// Accepts any schemas here and sets up nothing. A false result makes RunSchemaCompare and
// PrintSchemaTree return before any row is built.
bool TBasePrint::PrepareScriptManager(TSchema*, TSchema*, TOptions*) {
    return true;
}

void TBasePrint::ConfigureScriptManager(TScriptManager& M, TSchema* Source, TSchema* Target, TOptions* Options) {
    // The options go in first, so that the two modes set below hold whatever the options contain.
    if (Options) M.WriteOptions(Options);
    M.ScriptHintMode = hmAsComment;
    M.GenScriptMode = gsmDisplay;
    // Both sides are written for the older server so that the lines compare like for like.
    if (Target && Source && Target->SchemaLevel() < Source->SchemaLevel()) M.GenScriptAs = Target->SchemaLevel();
}

// The result goes into a file name, hence CleanFileName. A print without an item, or with an
// unnamed project, uses "NotDefined".
QString TBasePrint::ProjectName() const {
    const QString Name = CurPMItem ? CurPMItem->ProjectName : QString();
    return CleanFileName(Name.isEmpty() ? QStringLiteral("NotDefined") : Name, false, false);
}

// Picks the page's file in one of two ways. A save name from the completion step is used as it is
// given and may name an existing report; otherwise a random name is tried and created on the spot.
// FCreatedName records the second case, and WritePage and Finish tell the two apart by it.
QString TBasePrint::MakeReportFilename(const QString& Prefix, const QString& Suffix) {
    const TSystemSettings* S = ScriptSettings();
    const QString ProjectFolder = CurPMItem && !CurPMItem->ProjectFilename.isEmpty()
                                      ? QFileInfo(CurPMItem->ProjectFilename).absolutePath()
                                      : QString();
    TCompleteItem* Next = CurPMItem ? CurPMItem->NextOnCom() : nullptr;
    QString Result;
    // Cleared up front, or a name created for an earlier print could pass for this print's own
    // file.
    FCreatedName.clear();
    const QString SaveName = Next ? Next->GetSaveName(false) : QString();
    if (!SaveName.isEmpty()) {
        const QString Folder =
            S && !ProjectFolder.isEmpty() ? S->CheckOutputFolder(ProjectFolder, SaveName, 1) : FReportFolder;
        // Only the last part of the save name is kept; the folder comes from CheckOutputFolder or
        // is the report folder.
        Result = Folder + QFileInfo(SaveName).fileName() + Suffix;
        // A save name "daily" becomes "daily.html", while "daily.htm" stays as it is.
        if (QFileInfo(Result).suffix().isEmpty()) Result += QStringLiteral(".html");
    } else {
        QString Folder =
            S && !ProjectFolder.isEmpty() ? S->CheckOutputFolder(ProjectFolder, QString(), 1) : FReportFolder;
        if (!Folder.isEmpty() && !Folder.endsWith(QLatin1Char('/'))) Folder += QLatin1Char('/');
        // Taken names are never replaced: the name is created here, exclusively, and the next try follows.
        QString Tried;
        Result.clear();
        // A thousand taken names end the search with an empty Result, which Save reports. The
        // limit keeps a full folder from holding the print forever.
        for (int Try = 0; Try < 1000 && Result.isEmpty(); ++Try) {
            // One pass: a name holding "%2" must not take the random digits.
            Tried = QStringLiteral("%1%2%3%4_%5.html")
                        .arg(Folder, Prefix, ProjectName(), Suffix,
                             QStringLiteral("%1").arg(ScriptRandom(999999), 6, 10, QLatin1Char(' ')));
            QFile F(Tried);
            // F closes at the end of each try, so a created file stays behind empty and holds the
            // name until WritePage opens it again.
            if (F.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                Result = FCreatedName = Tried;
            else if (!F.exists())
                Result = Tried; // the folder cannot be written: Save tells
        }
    }
    // The completion step learns the name really used, which may differ from the one it asked for.
    if (Next) Next->ActualFileName = Result;
    return Result;
}

bool TBasePrint::WritePage(const QString& FileName, QString& Error) {
    // Save has turned an empty name away by now, so an empty FileName cannot match an empty
    // FCreatedName.
    const bool Fresh = FileName == FCreatedName;
    // The page names its pictures relatively: saved outside the report folder, it needs them beside it.
    const QString Folder = QFileInfo(FileName).absolutePath() + QLatin1Char('/');
    // The page is written first, the pictures after it. In the report folder itself they are not
    // checked again, as SetupTemplate sees to that folder; elsewhere just the missing ones are
    // added, so pictures already there are kept.
    if (WriteReportFile(FileName, Fresh, FPage, Error) &&
        (Folder == FReportFolder || WritePictures(Folder, FPictures, true, Error)))
        return true;
    // The file that held the name was ours alone: it goes again rather than stay half written.
    if (Fresh) QFile::remove(FileName);
    return false;
}

bool TBasePrint::Save() {
    QString Error;
    // MakeReportFilename gives an empty name when all its tries were taken. That case has no
    // system error to show, so it has a message of its own.
    if (PrintFileName.isEmpty()) {
        SetErrorMsg(QStringLiteral("Cannot save report to %1").arg(FReportFolder) + ReportCRLF +
                    QStringLiteral("Every report name tried is taken"));
        return false;
    }
    if (!WritePage(PrintFileName, Error)) {
        SetErrorMsg(QStringLiteral("Cannot save report to %1").arg(PrintFileName) + ReportCRLF + Error);
        return false;
    }
    return true;
}

// Passes the outcome of Save to the item and returns it. ExecSummary matters on failure alone:
// there it marks the whole run as failed, unless the print is itself an On Completion step.
bool TBasePrint::Finish(bool Saved, const QString& Name, bool ExecSummary) {
    if (!CurPMItem) return Saved;
    if (Saved) {
        CurPMItem->FileToPrint = PrintFileName;
        // Tells whether the file was created by this print under a random name, as against a name
        // the user chose, which may have held an earlier report.
        CurPMItem->OwnPrintFile = !PrintFileName.isEmpty() && PrintFileName == FCreatedName;
        CurPMItem->PrintName = Name;
        return true;
    }
    // The message was set by Save, so Finish has to run before anything clears ErrorMsg.
    CurPMItem->AlertMsg = ErrorMsg;
    // An On Completion step fails its run itself, once.
    const bool EndsRun = ExecSummary && !AsOnCompEvent;
    if (EndsRun) CurPMItem->ItemStatus = psInternalFail;
    // The forms are told after the item's fields are set, so whoever reacts to the message finds
    // the new state.
    PostToAllForms(MakeMessageRec(EndsRun ? ZM_RunEnded : ZM_RunState, 0, CurPMItem->ID));
    return false;
}

// Folder must end in a slash, since the names are joined to it directly. It stops at the first
// failure and leaves the pictures written so far. With OnlyMissing a picture of that name is kept,
// whatever it shows; without it, each one is replaced.
bool TBasePrint::WritePictures(const QString& Folder, const QStringList& Names, bool OnlyMissing, QString& Error) {
    for (const QString& N : Names) {
        if (OnlyMissing && QFileInfo::exists(Folder + N)) continue;
        QByteArray Png;
        QBuffer Out(&Png);
        // The picture is encoded in memory first, so a drawing that fails does not touch the file
        // already there.
        if (!Out.open(QIODevice::WriteOnly) || !DrawReportPicture(N).save(&Out, "PNG")) {
            Error = QStringLiteral("Cannot draw %1").arg(N);
            return false;
        }
        if (QString Why; !WriteWholeFile(Folder + N, Png, Why)) {
            Error = QStringLiteral("Cannot write %1: %2").arg(Folder + N, Why);
            return false;
        }
    }
    return true;
}

// Finds the report folder, reads the template into FReport and lists in FPictures what the page
// will need. WritePage uses FReportFolder and FPictures later, so this has to run before any page
// is saved.
bool TBasePrint::SetupTemplate(TReportTemplate Kind) {
    const TSystemSettings* S = ScriptSettings();
    QString Folder = S ? S->ReadReportfolder() : QString();
    // The project folder stands in when no report folder is set.
    if (Folder.isEmpty() && S) Folder = S->ReadProjectFolder();
    // Without settings Folder is still empty, so this return also covers a null S, which the code
    // below uses unchecked.
    if (Folder.isEmpty() || !QFileInfo(Folder).isDir()) {
        SetErrorMsg(QStringLiteral("Cannot configure report folder"));
        return false;
    }
    // The trailing slash is needed twice: names are joined to the folder directly, and WritePage
    // compares it with a path built the same way.
    FReportFolder = QDir::cleanPath(Folder) + QLatin1Char('/');
    // Removing the copies before Had is read makes the templates count as missing, so they are
    // written anew from the built-in ones together with their pictures.
    if (S->ResetReports())
        for (auto K : {TReportTemplate::SchemaTree, TReportTemplate::SchemaCompare, TReportTemplate::SchemaCompareSum})
            QFile::remove(FReportFolder + TemplateFileName(K));
    // A template copied to the folder anew brings its pictures.
    const bool Had = HasCopy(FReportFolder + TemplateFileName(Kind));
    if (!ReadTemplate(Kind, FReport)) return false;
    // These two kinds use eight pictures, the four for buttons and arrows and four for the compare
    // status. The others get by with the first four.
    const bool Eight = Kind == TReportTemplate::SchemaCompare || Kind == TReportTemplate::DataCompareSum;
    FPictures = QStringList{QStringLiteral("minus.png"), QStringLiteral("plus.png"), QStringLiteral("arrow.png"),
                            QStringLiteral("arrowdown.png")};
    if (Eight)
        FPictures << QStringLiteral("equal.png") << QStringLiteral("insrc.png") << QStringLiteral("intgt.png")
                  << QStringLiteral("diff.png");
    QString Error;
    if (Had || WritePictures(FReportFolder, FPictures, false, Error)) {
        // The data pages' row pictures, which the report folder gets with its first row page.
        if (Kind == TReportTemplate::DataCompareSum)
            FPictures << QStringLiteral("datasrc.png") << QStringLiteral("datatgt.png")
                      << QStringLiteral("datadiff.png");
        return true;
    }
    SetErrorMsg(QStringLiteral("Loading the Report template failed. Error:%1").arg(Error));
    return false;
}

// Success is judged by Error staying empty. Into may hold text even when the result is false, for
// instance when the built-in template was read but its copy could not be saved.
bool TBasePrint::ReadTemplate(TReportTemplate Kind, QString& Into) {
    // The folder copy as the user left it, else our own, saved as the copy.
    const QString Copy = FReportFolder + TemplateFileName(Kind);
    QString Error;
    if (HasCopy(Copy)) {
        Into = ReadAll(Copy, Error);
    } else {
        // An empty copy has to go first: WriteCopy takes an existing file as good and would leave
        // it empty.
        QFile::remove(Copy);
        Into = ReadAll(TemplateResourceName(Kind), Error);
        if (Error.isEmpty()) WriteCopy(Copy, Into, Error);
    }
    if (!Error.isEmpty()) {
        SetErrorMsg(QStringLiteral("Loading the Report template failed. Error:%1").arg(Error));
        return false;
    }
    return true;
}

// A true result promises RunSchemaCompare that the run is a schema compare and that SrcSchema,
// TgtSchema and CompareResults are set, so the code after it uses them without checks.
bool TBasePrint::SetupSchemaCompare(bool Summary) {
    const auto* Project = CurPMItem ? dynamic_cast<TSchemaCompareProject*>(CurPMItem->RunProject.get()) : nullptr;
    if (!CurPMItem || !CurPMItem->RunProject) {
        SetErrorMsg(QStringLiteral("Unexpected error, no schema available to print"));
        return false;
    }
    if (!SetupTemplate(Summary ? TReportTemplate::SchemaCompareSum : TReportTemplate::SchemaCompare)) return false;
    if (!Project) return false;
    SrcSchema = Project->SourceSchema();
    TgtSchema = Project->TargetSchema();
    CompareResults = Project->CompareResults();
    if (!SrcSchema || !TgtSchema || !CompareResults) {
        SetErrorMsg(QStringLiteral("Unexpected error, no schema available to print"));
        return false;
    }
    return true;
}

// Collects the schema's object lists with their names, in the order the loop gives them, which
// becomes the order of the index. The lists are sorted in place and kept as pointers, so the
// schema has to outlive the print.
void TBasePrint::AddSchemaLists(TBaseSchema* Schema) {
    ConstantList.clear();
    if (!Schema) return;
    Schema->BaseListLoop(
        [this](TBaseList* L, void*, void*) {
            if (L) {
                L->SortOwnerNameList();
                ConstantList.emplace_back(L->ListName, L);
            }
            return true;
        },
        nullptr, nullptr);
}

// Prepares the filter that ResultPasses and NameInTree apply. A given Row narrows the report to
// that row; otherwise all of Rows count. With IgnoreFilters set, both sets stay empty and
// FFilterRows is false, which lets everything pass.
void TBasePrint::InitNameInTree(const TReportRows* Rows, const TReportRow* Row) {
    SearchList.clear();
    SearchResults.clear();
    FFilterRows = !PrintOptions.IgnoreFilters;
    if (!FFilterRows || !Rows) return;
    auto Add = [this](const TReportRow& R) {
        SearchList.insert(Key(R.Owner, R.Name));
        // A row may come without a result of its own, and then its name alone is what can be
        // matched.
        if (R.Result) SearchResults.insert(R.Result);
    };
    if (Row)
        Add(*Row);
    else
        for (const TReportRow& R : *Rows)
            Add(R);
}

// Objects that are not a TBaseObject have no owner and name to look up, so the filter lets them
// through.
bool TBasePrint::NameInTree(const TBasicObject* Object) const {
    if (!FFilterRows || !dynamic_cast<const TBaseObject*>(Object)) return true;
    return SearchList.contains(Key(ObjectOwner(Object), ObjectName(Object)));
}

// Result must not be null; AddGroupObjects checks that before it calls.
bool TBasePrint::ResultPasses(const TCompareResult* Result) const {
    if (!PrintOptions.IgnoreChecked && !Result->GetSelected()) return false;
    if (!FFilterRows || SearchResults.contains(Result)) return true;
    // Once any row has brought its result, membership decides and names are not asked. Otherwise a
    // result that shares a name with a listed row would slip in.
    if (!SearchResults.isEmpty()) return false;
    // Matching by name asks for each side that exists: with both present, both names must be
    // listed, while an object on one side needs just its own.
    return (!Result->Source || NameInTree(Result->Source)) && (!Result->Target || NameInTree(Result->Target));
}

// Returns the index table and, unless Summary is set, fills FCompareBody with the object rows on
// the way, so it has to run before the page is put together. The totals start at zero here and
// grow in AddIndexRow.
QString TBasePrint::CompareIndex(bool Summary) {
    TotalDiff = TotalNIS = TotalNIT = TotalSame = 0;
    FCompareBody.Clear();
    QString Index = QStringLiteral(
        "<table cellspacing=\"0\" cellpadding=\"0\" border=\"0\">\r\n<thead><tr><th>Object Type</th><th "
        "class=\"tdi\">Identical</th><th class=\"tdi\">Not in Target</th><th class=\"tdi\">Different</th><th "
        "class=\"tdir\">Not in Source</th></tr></thead>\r\n<tbody>\r\n");
    for (const auto& [Name, List] : ConstantList)
        if (!AddIndexRow(Name, Summary, Index))
            Index += QStringLiteral("<tr><td>%1</td><td class=\"tdi\">&nbsp;</td><td class=\"tdi\">&nbsp;</td><td "
                                    "class=\"tdi\">&nbsp;</td><td class=\"tdi\">&nbsp;</td></tr>\r\n")
                         .arg(HtmlEscape(Name));
    Index += QStringLiteral("<tr class=\"indextotal\"><td>Total</td><td class=\"tdi\">%1</td><td class=\"tdi\">%2</td>"
                            "<td class=\"tdi\">%3</td><td class=\"tdi\">%4</td></tr>\r\n</tbody></table>")
                 .arg(TotalSame)
                 .arg(TotalNIT)
                 .arg(TotalDiff)
                 .arg(TotalNIS);
    return Index;
}

// Adds the line for the group whose type matches Name and returns true. False means no line was
// added: there is no such group, it is empty or not supported, or none of its rows passed the
// filter.
bool TBasePrint::AddIndexRow(const QString& Name, bool Summary, QString& Index) {
    TBaseList* Groups = CompareResults ? CompareResults->ResultGroups() : nullptr;
    if (!Groups) return false;
    for (TPersistent* P : *Groups) {
        auto* G = dynamic_cast<TCompareResultGroup*>(P);
        if (!G || G->GetResultCount() == 0 || G->NotSupportedGroup) continue;
        if (QString::compare(G->ObjectType, Name, Qt::CaseInsensitive) != 0) continue;
        // The totals have to be worked out before they are read below. They are the group's own
        // figures, not a count of the rows written.
        G->CalcTotals();
        // Comes before the sums, so a group without a passing row adds nothing to the totals. A
        // summary skips the rows altogether.
        if (!Summary && !AddGroupObjects(G)) return false;
        TotalSame += G->TotalSame;
        TotalNIT += G->TotalNotInTarget;
        TotalDiff += G->TotalModified;
        TotalNIS += G->TotalNotInSource;
        // All five values go in with one call, so a name holding "%2" is not mistaken for a place
        // to fill.
        Index += QStringLiteral("<tr><td>%1</td><td class=\"tdi\">%2</td><td class=\"tdi\">%3</td><td "
                                "class=\"tdi\">%4</td><td class=\"tdi\">%5</td></tr>\r\n")
                     .arg(HtmlEscape(Name), QString::number(G->TotalSame), QString::number(G->TotalNotInTarget),
                          QString::number(G->TotalModified), QString::number(G->TotalNotInSource));
        return true;
    }
    return false;
}

// Writes one table with a row for each result that passes and, unless NoScriptData is set, a
// hidden row with both definitions below it. Returns false, with FCompareBody as it was, when no
// result passes.
bool TBasePrint::AddGroupObjects(TCompareResultGroup* Group) {
    const QString Prefix = IdPrefix(Group->ObjectType);
    // The group's heading goes before its rows, and again when no row passes.
    const qsizetype Start = FCompareBody.Size();
    FCompareBody.Append("<h2>");
    FCompareBody.AppendEscaped(Group->ObjectType);
    FCompareBody.Append(
        "</h2>\r\n<table cellspacing=\"0\" cellpadding=\"0\" border=\"0\" style=\"border-left: 1px solid "
        "#7CADFE;border-right: 1px solid #7CADFE;\">\r\n <thead><tr><th style=\"width:14px\">&nbsp;</th><th "
        "style=\"width:75px\">Type</th><th style=\"text-align: right;width:15%\""
        ">Source Owner</th><th style=\"text-align: right; width: 24%;\">Source Name</th><th "
        "style=\"width:2%\">&nbsp;</th><th style=\"text-align: left; width: 25%;\">Target Name</th><th "
        "style=\"text-align: left;width:24%\">Target Owner</th></tr></thead>\r\n <tbody>\r\n");
    bool Any = false;
    for (int i = 0; i < Group->GetResultCount(); ++i) {
        TCompareResult* R = Group->Result(i);
        if (!R || !ResultPasses(R)) continue;
        Any = true;
        // The number is the place in the whole group and not among the rows shown, so ids may have
        // gaps when a filter is on: results 0 and 3 give "Tab0" and "Tab3".
        const QString Id = Prefix + QString::number(i);
        THtmlBuffer& B = FCompareBody;
        B.Append(" <tr>\r\n");
        if (!NoScriptData) {
            B.Append("  <td class=\"schemarow\" style=\"padding: 5px;\"><img id=\"");
            B.AppendEscaped(Id);
            B.Append("_arrow\" src=\"arrow.png\" style=\"cursor: pointer;\" onclick=\"ToggleDisplay('");
            B.Append(JsEscape(Id));
            B.Append("', 1)\"></td>\r\n");
        } else {
            B.Append("  <td class=\"schemarow\" style=\"padding: 5px;\">&nbsp;</td>\r\n");
        }
        if (R->Source || R->Target) {
            B.Append("  <td class=\"schemarow\" style=\"padding:5px;\">");
            // The kind is asked of the schema the object belongs to, the source first and the
            // target when there is no source object.
            AppendCell(B, R->Source ? ObjectKind(SrcSchema, R->Source) : ObjectKind(TgtSchema, R->Target));
            B.Append("</td>\r\n");
        }
        for (const QString& Text : {ObjectOwner(R->Source), ObjectName(R->Source)}) {
            B.Append("  <td class=\"schemarow\" style=\"text-align: right; padding: 5px;\">");
            AppendCell(B, Text);
            B.Append("</td>\r\n");
        }
        B.Append("  <td class=\"schemarow\" style=\"text-align: center; padding: 5px;\">");
        B.Append(StatusPicture(R->Status));
        B.Append("</td>\r\n  <td class=\"schemarow\" style=\"text-align: left; padding: 5px;\">");
        AppendCell(B, ObjectName(R->Target));
        B.Append("</td>\r\n  <td class=\"schemarowfr\" style=\"text-align: left; padding: 5px;\">");
        AppendCell(B, ObjectOwner(R->Target));
        B.Append("</td>\r\n </tr>\r\n");
        if (!NoScriptData) {
            const QString L = R->Source ? Describe(R->Source) : QString();
            const QString Rt = R->Target ? Describe(R->Target) : QString();
            // Splitting an empty text would give one empty line, so a missing object is turned
            // into no lines at all.
            QStringList LL = L.isEmpty() ? QStringList() : L.split(QLatin1Char('\n'));
            QStringList RL = Rt.isEmpty() ? QStringList() : Rt.split(QLatin1Char('\n'));
            for (QString& S : LL)
                S.remove(QLatin1Char('\r'));
            for (QString& S : RL)
                S.remove(QLatin1Char('\r'));
            if (!DefCompare) DefCompare = std::make_unique<TTextCompareEngine>();
            // Both SideLines calls must follow this Compare, as AddDefinitionRows pairs the two
            // lists by position.
            DefCompare->Compare(LL, RL);
            FLeftLines = DefCompare->SideLines(LL, true);
            FRightLines = DefCompare->SideLines(RL, false);
            AddDefinitionRows(Id, R->Status);
        }
    }
    if (!Any) {
        // Takes back the heading and the table's start, which were written before it was known
        // whether a row would follow.
        FCompareBody.Truncate(Start);
        return false;
    }
    FCompareBody.Append(" </tbody>\r\n</table>\r\n");
    return true;
}

// Writes the row that the arrow of AddGroupObjects opens: it starts hidden, and its id is the one
// passed to ToggleDisplay. Lines with the same index in FLeftLines and FRightLines stand side by
// side.
void TBasePrint::AddDefinitionRows(const QString& Id, int Status) {
    if (FLeftLines.isEmpty()) return;
    THtmlBuffer& B = FCompareBody;
    B.Append(" <tr class=\"schemaobj\" id=\"");
    B.AppendEscaped(Id);
    B.Append("\" style=\"display: none;\"><td class=\"schemafarleft\" colspan=7>\r\n <table cellspacing=\"0\" "
             "cellpadding=\"0\" border=\"0\">\r\n");
    // Export is shared with AddObjectBlock, which needs the opposite setting, so each of them sets
    // it before exporting.
    Export->IgnorePre = true;
    for (qsizetype k = 0; k < FLeftLines.size(); ++k) {
        const QString& L = FLeftLines.at(k);
        const bool HasRight = k < FRightLines.size();
        const QString& R = HasRight ? FRightLines.at(k) : L;
        // A line without a partner matches an empty one.
        const bool Same = HasRight ? L == R : L.isEmpty();
        // The side without an object gets no pre element: the left one for osAdded and the right
        // one for osDeleted, with the closing tags chosen by the same test.
        B.Append(Status == osAdded ? std::string_view(" <tr><td class=\"schemasrc\">")
                                   : std::string_view(" <tr><td class=\"schemasrc\"><pre>"));
        Export->ExportTo(L, B);
        B.Append(Status == osAdded ? std::string_view("</td>\r\n") : std::string_view("</pre></td>\r\n"));
        // With the object on one side alone, a mark on each line would say nothing new, so the
        // middle cell stays blank.
        if (Status == osAdded || Status == osDeleted)
            B.Append(" <td class=\"schemacenter\" style=\"padding-left:5px; padding-right:5px;\">&nbsp;</td>\r\n");
        else
            B.Append(Same ? std::string_view(" <td class=\"schemacenter\" style=\"padding-left:2px; "
                                             "padding-right:8px;\"><img src=\"equal.png\"></td>\r\n")
                          : std::string_view(" <td class=\"schemacenter\" style=\"padding-left:2px; "
                                             "padding-right:8px;\"><img src=\"diff.png\"></td>\r\n"));
        B.Append(Status == osDeleted ? std::string_view(" <td class=\"schematgt\">")
                                     : std::string_view(" <td class=\"schematgt\"><pre>"));
        if (HasRight)
            Export->ExportTo(R, B);
        else
            B.Append("&nbsp;");
        B.Append(Status == osDeleted ? std::string_view("</td>\r\n </tr>\r\n")
                                     : std::string_view("</pre></td>\r\n </tr>\r\n"));
    }
    B.Append(" </table></td></tr>\r\n");
}

// Needs both schemas, which SetupSchemaCompare has made sure of. The result is ready markup: each
// name and line is escaped here, because the fill no longer does it.
QString TBasePrint::CompareInfo() const {
    QString Info =
        QStringLiteral("Source Database %1 %2<br>\r\nTarget Database %3 %4<br>\r\nGenerated on %5<br>")
            .arg(HtmlEscape(SrcSchema->ServerName), HtmlEscape(SrcSchema->DatabaseName),
                 HtmlEscape(TgtSchema->ServerName), HtmlEscape(TgtSchema->DatabaseName), HtmlEscape(ScriptTimeStamp()));
    // A side read without some of its objects: the report's reader must not take a missing object for a drop.
    for (const QString& Line : CriticalAlertLines(SrcSchema, TgtSchema))
        Info += QStringLiteral("\r\n") + HtmlEscape(Line) + QStringLiteral("<br>");
    return Info;
}

bool TBasePrint::RunSchemaCompare(const TReportRows& Rows, const TReportRow* Row, int Kind) {
    // Kind: 0 the compare report (a summary without definitions under NoScriptData), 1 summary, 2 executive summary.
    const bool Summary = Kind != 0;
    if (!SetupSchemaCompare(Summary)) return false;
    // Not null, as SetupSchemaCompare has returned true for this same run.
    auto* Project = dynamic_cast<TSchemaCompareProject*>(CurPMItem->RunProject.get());
    // The summaries show no definitions and so carry no options, which leaves the compare engine
    // at its defaults.
    TOptions* Options = Kind == 0 ? Project->OptionsIfAny() : nullptr;
    if (!PrepareScriptManager(SrcSchema, TgtSchema, Options)) return false;
    // The definition lines align under the run's own compare switches.
    DefCompare = std::make_unique<TTextCompareEngine>();
    if (const TBaseCompareOptions* CO = Options ? Options->ReadCompareOptions() : nullptr) {
        DefCompare->IgnoreCase = CO->IgnoreScriptCase();
        DefCompare->IgnoreSpaces = CO->IgnoreSpaces();
        DefCompare->IgnoreTabs = CO->IgnoreTabs();
    }
    AddSchemaLists(dynamic_cast<TBaseSchema*>(SrcSchema));
    FSchemaData.Clear();
    // The filter has to be in place before CompareIndex, which asks it about each row.
    InitNameInTree(&Rows, Row);
    const QString RunName = Project->ReadProjectName();
    const QString Title = Kind == 2      ? QStringLiteral("Schema Compare Executive Summary for %1").arg(RunName)
                          : NoScriptData ? QStringLiteral("Compare Summary for %1").arg(RunName)
                                         : QStringLiteral("Schema Compare for %1").arg(RunName);
    // Fills FCompareBody as well, which is added to Values further down.
    const QString Index = CompareIndex(Summary);
    std::vector<std::pair<QString, TPageValue>> Values{{QStringLiteral("{%PAGETITLE%}"), HtmlEscape(Title)},
                                                       {QStringLiteral("{%TITLE%}"), HtmlEscape(Title)},
                                                       {QStringLiteral("{%INFO%}"), CompareInfo()},
                                                       {QStringLiteral("{%INDEX%}"), Index}};
    // The summary template gets no rows, and FCompareBody is empty then.
    if (!Summary) Values.emplace_back(QStringLiteral("{%RESULTS%}"), FCompareBody);
    FPage.Clear();
    FillPlaceholdersUtf8(FPage, FReport, Values);
    const bool SumName = Kind == 1 || (Kind == 0 && NoScriptData);
    // The prefix shows the kind of report in the file's name: "SCESum" for the executive summary,
    // "SCSum" for a report without definitions, "SC" for the full one. This comes before Save,
    // which reads PrintFileName.
    SetReportFilename(Kind == 2 ? QStringLiteral("SCESum") : SumName ? QStringLiteral("SCSum") : QStringLiteral("SC"));
    const QString Name = Kind == 2      ? QStringLiteral("Executive Summary %1").arg(RunName)
                         : Kind == 1    ? QStringLiteral("Summary %1").arg(RunName)
                         : NoScriptData ? QStringLiteral("Compare Summary %1").arg(RunName)
                                        : QStringLiteral("Compare %1").arg(RunName);
    // Only the executive summary can end the run when saving fails; for the others Finish posts a
    // change of state.
    return Finish(Save(), Name, Kind == 2);
}

bool TBasePrint::PrintSchemaCompare(const TReportRows& Rows, const TReportRow* Row) {
    return RunSchemaCompare(Rows, Row, 0);
}

bool TBasePrint::PrintSchemaCompareSummary(const TReportRows& Rows) {
    return RunSchemaCompare(Rows, nullptr, 1);
}

bool TBasePrint::PrintSchemaExecSummary(const TReportRows& Rows) {
    return RunSchemaCompare(Rows, nullptr, 2);
}

// Adds one object to FSchemaData: a link line that opens it and a block with its definition. Null,
// an object of another type, or one without text adds nothing, so AddTreeGroup can pass on the
// result of its cast unchecked.
void TBasePrint::AddObjectBlock(TBasicObject* Object, const QString& Kind) {
    auto* B = dynamic_cast<TBaseObject*>(Object);
    if (!B) return;
    const QString Text = Describe(Object).trimmed();
    if (Text.isEmpty()) return;
    const QString N = B->DisplayName();
    // Objects of two kinds may share a name: the kind keeps their ids apart (list names hold no ".").
    const QString Id = Kind + QLatin1Char('.') + N + QStringLiteral("_Zelvo");
    // One object printed alone needs no link, and its block is opened outright because nothing
    // else on the page would open it.
    if (!SingleObject)
        FSchemaData.Append(QStringLiteral("<a href=\"#%1\" onclick=\"ToggleDisplay('%2',0)\"><img id=\"%3_btn\" "
                                          "class=\"toggle\" src=\"plus.png\">%4</a><br>\r\n")
                               .arg(HtmlEscape(QString::fromLatin1(QUrl::toPercentEncoding(Id))), JsEscape(Id),
                                    HtmlEscape(Id), HtmlEscape(N)));
    FSchemaData.Append(QStringLiteral("<div id=\"%1\" class=\"def\" %2>")
                           .arg(HtmlEscape(Id), SingleObject ? QStringLiteral("style=\"display: block\"") : QString()));
    Export->IgnorePre = false;
    Export->ExportTo(QString(Text).remove(QLatin1Char('\r')), FSchemaData);
    FSchemaData.Append("</div>\r\n");
}

// The heading's script call, its arrow and the block around the objects share the list's name as
// their id, and the index links in TreeIndexAndObjects point to it too. List must not be null,
// which AddSchemaLists sees to.
void TBasePrint::AddTreeGroup(const QString& Name, TBaseList* List) {
    FSchemaData.Append(QStringLiteral("<h2 onclick=\"ToggleDisplay('%1',1)\"><img id='%2_arrow' src=\"arrow.png\" "
                                      "class=\"togglearrow\">%3</h2>\r\n<div id=\"%2\" class=\"primaryobj\">\r\n")
                           .arg(JsEscape(Name), HtmlEscape(Name), HtmlEscape(Name)));
    for (TPersistent* P : *List)
        AddObjectBlock(dynamic_cast<TBasicObject*>(P), Name);
    FSchemaData.Append("</div>\r\n");
}

// Returns the index and writes the objects into FSchemaData in the same walk, so PrintSchemaTree
// has to call it before it fills the page.
QString TBasePrint::TreeIndexAndObjects() {
    if (SingleObject) {
        const QString Kind = ObjectKind(SrcSchema, SingleObject);
        AddObjectBlock(const_cast<TBaseObject*>(SingleObject), Kind);
        return QStringLiteral("Schema Object Type: %1<br><h2>Detail</h2>").arg(HtmlEscape(Kind));
    }
    QString Cells;
    int n = 0;
    for (const auto& [Name, List] : ConstantList) {
        // The row is broken before a cell and not after one, so six lists do not leave an empty
        // row behind; the seventh opens the second row.
        if (n > 0 && n % 6 == 0) Cells += QStringLiteral("</tr><tr>");
        ++n;
        // An empty list is named without a link, as no block is written for it to lead to.
        if (List->Count() == 0) {
            Cells += QStringLiteral("<td>%1</td>").arg(HtmlEscape(Name));
            continue;
        }
        Cells +=
            QStringLiteral("<td><a href=\"#%1\" onclick=\"ToggleDisplay('%2', 1)\">%3 (%4)</a></td>")
                .arg(HtmlEscape(QString::fromLatin1(QUrl::toPercentEncoding(Name))), JsEscape(Name), HtmlEscape(Name))
                .arg(List->Count());
        AddTreeGroup(Name, List);
    }
    // Fills up the last row to six cells: eight lists get four blanks, six get none. With no lists
    // at all, the second test makes one row of six blanks.
    while (n % 6 != 0 || n == 0) {
        Cells += QStringLiteral("<td>&nbsp;</td>");
        ++n;
    }
    return QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\" border=\"0\"><tr>") + Cells +
           QStringLiteral(
               "</tr></table><br><a href=\"#\" onclick=\"return ProcessAll(true)\">Expand All</a>&nbsp;&nbsp;<a "
               "href=\"#\" onclick=\"return ProcessAll(false)\">Collapse All</a><br>");
}

// Prints the whole schema, or Object alone when one is given. UseTarget has an effect only when
// the run is a schema compare; any other run shows its source schema.
bool TBasePrint::PrintSchemaTree(bool UseTarget, const TBaseObject* Object) {
    if (!CurPMItem || !CurPMItem->RunProject) {
        SetErrorMsg(QStringLiteral("Unexpected error, no schema available to print"));
        return false;
    }
    if (!SetupTemplate(TReportTemplate::SchemaTree)) return false;
    TBaseProject* Run = CurPMItem->RunProject.get();
    auto* Compare = dynamic_cast<TSchemaCompareProject*>(Run);
    SrcSchema = UseTarget && Compare ? Compare->TargetSchema() : Run->SourceSchema();
    if (!SrcSchema) {
        SetErrorMsg(QStringLiteral("Unexpected error, no schema available to print"));
        return false;
    }
    // One schema stands on both sides, since nothing is compared here.
    if (!PrepareScriptManager(SrcSchema, SrcSchema, nullptr)) return false;
    FSchemaData.Clear();
    // Set before TreeIndexAndObjects, which chooses between the single page and the full tree by
    // it.
    SingleObject = Object;
    ConstantList.clear();
    if (!Object) AddSchemaLists(dynamic_cast<TBaseSchema*>(SrcSchema));
    if (Object) {
        // The single object's page has no index caption.
        const qsizetype At = FReport.indexOf(QStringLiteral("<h2>Index</h2>"), 0, Qt::CaseInsensitive);
        // The caption has 4 + 5 + 5 = 14 characters. FReport is read again by each SetupTemplate,
        // so the cut does not carry over to the next print.
        if (At >= 0) FReport.remove(At, 14);
    }
    const QString PageTitle =
        Object ? Object->DisplayName() + QLatin1Char(' ') : QStringLiteral("%1 Schema").arg(SrcSchema->DatabaseName);
    const QString Title =
        Object ? Object->DisplayName() : QStringLiteral("%1 on %2").arg(SrcSchema->DatabaseName, SrcSchema->ServerName);
    const QString Index = TreeIndexAndObjects();
    FPage.Clear();
    FillPlaceholdersUtf8(
        FPage, FReport,
        {{QStringLiteral("{%PAGETITLE%}"), HtmlEscape(PageTitle)},
         {QStringLiteral("{%TITLE%}"), HtmlEscape(Title)},
         {QStringLiteral("{%INFO%}"), QStringLiteral("Generated on %1<br>").arg(HtmlEscape(ScriptTimeStamp()))},
         {QStringLiteral("{%INDEX%}"), Index},
         {QStringLiteral("{%OBJECTS%}"), FSchemaData}});
    // The object belongs to the caller, so no pointer to it is kept once the page is built.
    SingleObject = nullptr;
    SetReportFilename(QString());
    return Finish(Save(), QStringLiteral("%1.%2").arg(SrcSchema->ServerName, SrcSchema->DatabaseName), false);
}
