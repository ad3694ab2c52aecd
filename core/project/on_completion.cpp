/*
 * Expands the file-name templates of the actions a project performs after a run, resolves the
 * log's name and hands the actions out one at a time. An item asks its owning collection to expand
 * a template; the collection takes names from its parent project and folders from a process-wide
 * table of callbacks, which the main thread fills beforehand. The cursor walks an active list by
 * setting Done on its items, so ResetDoneList has to run before the same list can be walked again.
 */
#include "core/project/on_completion.h"

#include "core/base/main_thread.h"
#include "core/base/shared_routines.h"
#include "core/base/text_rules.h"
#include "core/crypto/hash_manager.h"
#include "core/project/project_types.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

namespace {

// Draws from the process-wide generator, seeded once, so items made in the same instant still differ.
int DrawRandom() {
    // The bound is exclusive: the number runs from 0 to 9998.
    return int(QRandomGenerator::global()->bounded(9999));
}

// Calling an empty std::function throws, so a folder that was not installed becomes an empty text
// here.
QString CallFolder(const std::function<QString()>& Fn) {
    return Fn ? Fn() : QString();
}

QString ServerDBText(const QString& Server, const QString& Database) {
    // Both names go into one arg() call, which substitutes in a single pass; with chained calls, a
    // "%2" inside a server name would be taken for the second placeholder.
    return QStringLiteral("%1_%2").arg(CleanFileName(Server, false, true), CleanFileName(Database, false, true));
}

// A folder macro: "%f/" (or the "%f\" of older templates) as a whole, so the result has one delimiter.
void ReplaceFolderMacro(QString& R, QChar Macro, const QString& Folder) {
    const QString withDelim = WithDelimiter(Folder);
    const QString token = QStringLiteral("%") + Macro;
    // The forms with a delimiter must go first: with the folder "/home/p", "%f/x.sql" becomes
    // "/home/p/x.sql", whereas replacing the bare "%f" first would leave the template's own slash
    // behind as a second one.
    R.replace(token + QLatin1Char('/'), withDelim, Qt::CaseInsensitive);
    R.replace(token + QLatin1Char('\\'), withDelim, Qt::CaseInsensitive);
    R.replace(token, withDelim, Qt::CaseInsensitive);
}

QString StripExtension(const QString& Name) {
    const int dot = Name.lastIndexOf(QLatin1Char('.'));
    // A dot in first position does not start an extension, so ".sql" stays whole, while
    // "shop.v2.sql" gives "shop.v2".
    if (dot <= 0) return Name;
    return Name.left(dot);
}

bool HasFolder(const QString& Name) {
    return Name.contains(QLatin1Char('/'));
}

bool HasExtension(const QString& Name) {
    // Only the last part of a path counts, and any text after its last dot is an extension:
    // "db.prod" has one and gets no default added.
    return !QFileInfo(Name).suffix().isEmpty();
}

} // namespace

namespace {
TCompletionFolders GCompletionFolders;
TScriptDigestAffixes GScriptDigestAffixes;
} // namespace

const TCompletionFolders& CompletionFolders() {
    return GCompletionFolders;
}

TCompletionFolders& EditCompletionFolders() {
    // There is no lock around the table, and Q_ASSERT checks the thread only in builds with
    // assertions enabled, so callers must keep to the main thread themselves.
    Q_ASSERT(OnMainThread());
    return GCompletionFolders;
}

const TScriptDigestAffixes& ScriptDigestAffixes() {
    return GScriptDigestAffixes;
}

TScriptDigestAffixes& EditScriptDigestAffixes() {
    Q_ASSERT(OnMainThread());
    return GScriptDigestAffixes;
}

// TCompleteItem

TCompleteItem::TCompleteItem() : FRandomNum(DrawRandom()) {
    const QString stamp =
        QString::number(FRandomNum) + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmsszzz"));
    OCID = NameHash(stamp);
}

void TCompleteItem::Assign(const TPersistent* Source) {
    const auto* s = As<TCompleteItem>(Source);
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    ActionID = s->ActionID;
    PrintAction = s->PrintAction;
    ItemName = s->ItemName;
    ErrorAction = s->ErrorAction;
    LogAction = s->LogAction;
    ErrorThreshold = s->ErrorThreshold;
    EmailTo = s->EmailTo;
    EmailCC = s->EmailCC;
    EmailBCC = s->EmailBCC;
    Subject = s->Subject;
    Body = s->Body;
    AttachmentList = s->AttachmentList;
    // With the drawn number copied, "%1" expands to the same text for the copy as for its source.
    FRandomNum = s->FRandomNum;
    HideTab = s->HideTab;
    BulkExportStyle = s->BulkExportStyle;
    BulkExportMode = s->BulkExportMode;
    ExecScript = s->ExecScript;
    RunState = s->RunState;
    ExecScriptHash = s->ExecScriptHash;
    ExecScriptState = s->ExecScriptState;
    ExecScriptOnSrc = s->ExecScriptOnSrc;
    ExecScriptWait = s->ExecScriptWait;
    ExecAlways = s->ExecAlways;
    // The copy counts as pending even if a cursor has already handed out its source.
    Done = false;
}

int TCompleteItem::GetActionID() const {
    return ActionID == 99 ? 20 : ActionID;
}

TOnCompletion* TCompleteItem::OnComp() const {
    return dynamic_cast<TOnCompletion*>(Collection());
}

// An item outside a TOnCompletion has nobody to expand macros, so it gets the template back
// unchanged. The number for "%1" comes from ACompItem, not from this item.
QString TCompleteItem::CalcFileName(const QString& Value, TCompleteItem* ACompItem, bool BlankSchemaInfo,
                                    bool NoFileStrip) const {
    TOnCompletion* owner = OnComp();
    return owner ? owner->CalcFileName(Value, ACompItem, BlankSchemaInfo, NoFileStrip) : Value;
}

QString TCompleteItem::GetSaveName(bool BlankName) {
    return CalcFileName(ItemName, this, BlankName, false);
}

// DefaultExt is given without its dot, unlike in CheckForFolder. With the script folder "/s", the
// name "out" and the extension "sql", the result is "/s/out.sql"; a name that already has a slash
// keeps its own folder.
QString TCompleteItem::GetFullSaveName(const QString& DefaultExt) {
    QString r = CalcFileName(ItemName, this, false, false);
    if (!HasFolder(r)) r = WithDelimiter(CallFolder(CompletionFolders().ScriptFolder)) + r;
    if (!HasExtension(r)) r += QLatin1Char('.') + DefaultExt;
    return r;
}

QString TCompleteItem::BulkStyle() const {
    switch (BulkExportStyle) {
    case 1:
        return QStringLiteral("Not Equal");
    case 2:
        return QStringLiteral("In Src");
    case 3:
        return QStringLiteral("Different");
    case 4:
        return QStringLiteral("In Tgt");
    default:
        return {};
    }
}

QString TCompleteItem::BulkDetails() {
    if (ActionID != 14 || ItemName.isEmpty()) return {};
    return QStringLiteral("Save All %1 rows to %2").arg(BulkStyle(), WithDelimiter(GetSaveName(false)));
}

QString TCompleteItem::GetHashScript() const {
    if (ExecScript.trimmed().isEmpty()) return {};
    const TScriptDigestAffixes& a = ScriptDigestAffixes();
    THashManager hash;
    hash.SelectHashClass(THashClass::hcRipeMD256);
    // Trimming only decides whether there is a script; the digest covers the untrimmed text, so an
    // added blank changes it. A different hash class, affix or digest format would no longer match
    // the digests in stored projects.
    hash.CalcBytes(ToAnsi(a.Prefix + ExecScript + a.Suffix));
    return hash.FormatDigest(3);
}

// TOnCompletion

TOnCompletion::TOnCompletion(TCompletionParent* ParentProject)
    : TBaseCollection(TCompleteItem::StaticClass()), FParent(ParentProject), FRandomLog(QString::number(DrawRandom())) {
}

void TOnCompletion::Assign(const TPersistent* Source) {
    const auto* s = As<TOnCompletion>(Source);
    if (!s) {
        TBaseCollection::Assign(Source);
        return;
    }
    TBaseCollection::Assign(Source);
    Active = s->Active;
    ActiveLog = s->ActiveLog;
    AppendLog = s->AppendLog;
    LogFileName = s->LogFileName;
    // If the source has already resolved its log name, GetLogFilename on the copy returns that
    // same file instead of expanding the template again.
    ActualLogFilename = s->ActualLogFilename;
}

QString TOnCompletion::CalcFileName(const QString& Value, const TCompleteItem* ACompItem, bool BlankSchemaInfo,
                                    bool NoFileStrip) {
    QString r = Value;
    if (r.isEmpty()) return r;
    if (FParent) {
        QString fn = FParent->CompletionFilename();
        if (HasFolder(fn)) fn = QFileInfo(fn).fileName();
        if (!NoFileStrip) fn = CleanFileName(fn, true, false);
        // The setter is called only on a real change. The name is then read back, so that "%p"
        // follows what the parent now reports.
        if (fn != FParent->CompletionFilename()) FParent->SetCompletionFilename(fn);
        fn = FParent->CompletionFilename();
        const QString p = StripExtension(fn);
        r.replace(QStringLiteral("%p"), p.isEmpty() ? QStringLiteral("Unknown") : p, Qt::CaseInsensitive);

        static const QString noServer = QStringLiteral("NoServer_NoDB");
        QString a, b, server, db;
        // The target text must be built before the source is queried, because both queries fill
        // the same server and db variables.
        if (FParent->SchemaServerDB(true, server, db)) b = ServerDBText(server, db);
        // The source connection is asked only when the source side holds no schema. A missing
        // target takes over the source's text.
        if (FParent->SchemaServerDB(false, server, db) || FParent->SourceConnectionServerDB(server, db)) {
            a = server.isEmpty() && db.isEmpty() ? noServer : ServerDBText(server, db);
            if (b.isEmpty()) b = a;
        } else {
            a = noServer;
        }
        if (!a.isEmpty() || BlankSchemaInfo) r.replace(QStringLiteral("%a"), a, Qt::CaseInsensitive);
        // With neither a target nor a source, b is empty: "%b" then stays in the name, or is
        // removed when BlankSchemaInfo is set. "%a" becomes "NoServer_NoDB" in that case.
        if (!b.isEmpty() || BlankSchemaInfo) r.replace(QStringLiteral("%b"), b, Qt::CaseInsensitive);
    }
    const TCompletionFolders& folders = CompletionFolders();
    // The folder callbacks are arguments, so the installed ones run on every expansion of a
    // non-empty template, even if it holds no folder macro.
    ReplaceFolderMacro(r, QLatin1Char('f'), CallFolder(folders.ProjectFolder));
    ReplaceFolderMacro(r, QLatin1Char('r'), CallFolder(folders.ReportFolder));
    ReplaceFolderMacro(r, QLatin1Char('t'), CallFolder(folders.ScriptFolder));
    ReplaceFolderMacro(r, QLatin1Char('o'),
                       folders.DocumentsFolder ? folders.DocumentsFolder()
                                               : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // Without an item, as for the log name, the collection's own number is used, which stays the
    // same for the life of the list.
    r.replace(QStringLiteral("%1"), ACompItem ? QString::number(ACompItem->RandomNum()) : FRandomLog);
    static const struct {
        const char* Macro;
        const char* Format;
    } clock[] = {{"%d", "dd"}, {"%m", "MM"}, {"%y", "yyyy"}, {"%h", "HH"}, {"%n", "mm"}, {"%s", "ss"}, {"%z", "zzz"}};
    for (const auto& c : clock) {
        const QString macro = QLatin1String(c.Macro);
        if (r.contains(macro, Qt::CaseInsensitive))
            r.replace(macro, QDateTime::currentDateTime().toString(QLatin1String(c.Format)), Qt::CaseInsensitive);
    }
    return r;
}

// Expands no macros, and expects DefaultExt to include its dot, as in ".sql".
QString TOnCompletion::CheckForFolder(const QString& Value, const QString& DefaultExt) const {
    QString r = Value;
    if (!HasFolder(r)) r = WithDelimiter(CallFolder(CompletionFolders().ScriptFolder)) + r;
    if (!HasExtension(r)) r += DefaultExt.isEmpty() ? QStringLiteral(".txt") : DefaultExt;
    return r;
}

QString TOnCompletion::GetLogFilename() {
    if (!ActualLogFilename.isEmpty()) return ActualLogFilename;
    QString name;
    if (!LogFileName.isEmpty())
        name = CalcFileName(LogFileName, nullptr, false, false);
    else if (FParent)
        name = QStringLiteral("SQLZelvoLog_") + FParent->CompletionProjectName();
    else
        name = QStringLiteral("SQLZelvoLog.txt");
    const QString projectFolder = FParent ? FParent->CompletionFilePath() : QString();
    const TCompletionFolders& folders = CompletionFolders();
    const QString folder = folders.LogFolder ? folders.LogFolder(projectFolder, name) : projectFolder;
    // Any folder in the expanded name is dropped here: "logs/run" ends up as "run.txt" in the
    // chosen log folder.
    QString r = WithDelimiter(folder) + QFileInfo(name).fileName();
    if (!HasExtension(r)) r += QStringLiteral(".txt");
    // Keeping the result matters for templates with clock macros, which would otherwise name a
    // different file on later calls.
    ActualLogFilename = r;
    return r;
}

bool TOnCompletion::HasExecScript() const {
    for (int i = 0; i < Count(); ++i)
        if (!GetItem(i)->ExecScript.trimmed().isEmpty()) return true;
    return false;
}

void TOnCompletion::ResetDoneList() {
    for (int i = 0; i < Count(); ++i)
        GetItem(i)->Done = false;
}

void TOnCompletion::Sort(const TBaseCollectionSortCompare& Compare) {
    CustomSort(Compare, true);
}

// TCompletionCursor

bool TCompletionCursor::BeginOnCompletion(TOnCompletion* List) {
    // A cursor that already has a list refuses another one and keeps the first.
    if (FCurrent || !List || !List->Active) return false;
    FCurrent = List;
    return true;
}

TCompleteItem* TCompletionCursor::NextOnCompletion() {
    if (!FCurrent) return nullptr;
    const auto isLast = [](int id) { return id == 13 || id == 20 || id == 99; };
    int chosen = -1;
    // The first pass skips the closing actions and the second takes what remains: actions 13, 5,
    // 99 are handed out as 5, 13, 99. The raw ActionID is tested, so both 20 and 99 have to be
    // listed.
    for (int i = 0; i < FCurrent->Count() && chosen < 0; ++i)
        if (!FCurrent->GetItem(i)->Done && !isLast(FCurrent->GetItem(i)->ActionID)) chosen = i;
    for (int i = 0; i < FCurrent->Count() && chosen < 0; ++i)
        if (!FCurrent->GetItem(i)->Done) chosen = i;
    if (chosen < 0) return nullptr;
    TCompleteItem* item = FCurrent->GetItem(chosen);
    item->NextOnCom = chosen + 1 < FCurrent->Count() ? FCurrent->GetItem(chosen + 1) : nullptr;
    // Done is set on handing out, not on finishing, so an action that fails is not offered again.
    item->Done = true;
    return item;
}

// Looks without marking anything. The result is -1 both without a list and when every item is
// done.
int TCompletionCursor::NextOnCompleteID() const {
    if (!FCurrent) return -1;
    for (int i = 0; i < FCurrent->Count(); ++i)
        if (!FCurrent->GetItem(i)->Done) return FCurrent->GetItem(i)->ActionID;
    return -1;
}

void RegisterCompletionClasses() {
    RegisterClasses({TCompleteItem::StaticClass(), TOnCompletion::StaticClass()});
}
