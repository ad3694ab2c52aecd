/*
 * Holds the project list in memory and keeps its XML file consistent while several writers share
 * it. TProjectListItem and TProjectList look after entries, IDs, names, order and groups.
 * MergeProjectLists compares three states of the list (last read or written, the owner's, the
 * file's), and FollowMerge carries the outcome into the owner's live entries.
 * TXMLProjectList::Save does this under the file lock, runs a step left for it, then writes. Its
 * backup list, base groups, base servers and file digest are the state from which the next save
 * works out who changed what.
 */
#include "core/project/project_list.h"

#include "core/base/errors.h"
#include "core/base/main_thread.h"
#include "core/base/shared_routines.h"
#include "core/base/text_rules.h"
#include "core/persist/object_copy.h"
#include "core/project/closing_flags.h"
#include "core/project/list_lock.h"
#include "core/settings/project_groups.h"
#include "core/settings/system_settings.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The password checks below treat these kinds as needing none, whatever the stored ask flags say.
bool IsFileSource(TConnectType Type) {
    return Type == SettingsTypes::ctSnapshot || Type == SettingsTypes::ctBackup || Type == SettingsTypes::ctFolder;
}

// Reads the value of the first element named Wanted from Pos on, the way older tools scan project files.
bool ScanElement(const QString& Text, int& Pos, const QString& Wanted, QString& Value) {
    // A single pass over the characters, not an XML parse: attributes count as part of the tag's
    // text, so a tag with attributes does not match Wanted. Pos is left behind the end tag where
    // the scan stopped, which lets a second call go on from there. Value is untouched when nothing
    // is found.
    QString tag, collected;
    bool inTag = false, endTag = false, wantedOpen = false, found = false;
    int starts = 0;
    for (; Pos < Text.size(); ++Pos) {
        const QChar c = Text.at(Pos);
        // Line breaks are dropped everywhere, so a value spread over two lines comes out joined.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) continue;
        if (c == QLatin1Char('<')) {
            // The next opening bracket ends the value, whether it starts the end tag or a nested
            // element.
            if (wantedOpen) {
                Value = collected;
                found = true;
                wantedOpen = false;
            }
            inTag = true;
            endTag = false;
            tag.clear();
            continue;
        }
        // A slash marks an end tag just as the first character; later in the tag it is collected
        // like other text.
        if (inTag && c == QLatin1Char('/') && tag.isEmpty()) {
            endTag = true;
            continue;
        }
        if (inTag && c == QLatin1Char('>')) {
            inTag = false;
            if (endTag) {
                // The scan goes on to an end tag before it returns. Once more than 30 start tags
                // have passed without a match, it gives up at the next end tag instead of reading
                // the whole file.
                if (found || starts > 30) {
                    ++Pos;
                    return found;
                }
            } else {
                ++starts;
                wantedOpen = tag == Wanted;
                collected.clear();
            }
            continue;
        }
        if (inTag)
            tag += c;
        else
            collected += c;
    }
    return found;
}

} // namespace

// TProjectListItem

TProjectListItem::TProjectListItem()
    : FFilterList(std::make_unique<TFilterList>()), FDataFilterList(std::make_unique<TFilterList>()),
      FSpareFilters(std::make_unique<TFilterList>()), FSpareDataFilters(std::make_unique<TFilterList>()) {}

TProjectListItem::~TProjectListItem() = default;

// Noting a save time also marks the item saved, which clears its new, changed and unwritten marks.
void TProjectListItem::WriteLastSaved(double Value) {
    FLastSaved = Value;
    WriteSaved(true);
}

// Setting false leaves the other three flags alone; setting true clears them. Code that copies
// those flags therefore has to set them after this call, as Assign does with IsChanged and
// Unwritten.
void TProjectListItem::WriteSaved(bool Value) {
    FSaved = Value;
    if (Value) {
        IsNew = false;
        IsChanged = false;
        Unwritten = false;
    }
}

// The stored flag itself is not changed by a file source, so it applies again when the item goes
// back to a server.
bool TProjectListItem::ReadAskSrcPassword() const {
    return FAskSrcPassword && !IsFileSource(SourceType);
}

bool TProjectListItem::ReadAskTgtPassword() const {
    return FAskTgtPassword && !IsFileSource(TargetType);
}

// An action with ID 99 also raises EnditAll. A later value, or null, does not lower it again, and
// neither does ResetVariables.
void TProjectListItem::WriteNextOnCom(TCompleteItem* Value) {
    FNextOnCom = Value;
    if (Value && Value->ActionID == 99) EnditAll = true;
}

TTabType TProjectListItem::TabType() const {
    switch (ProjectType) {
    case ptSchemaCompare:
        return ttSchemaCompare;
    case ptDataCompare:
        return ttDataCompare;
    case ptSchemaView:
        return ttSchemaView;
    case ptSnapshot:
        return ttSnapshot;
    default:
        return ttNA;
    }
}

// Null for an item outside a project list, so the callers here test the result before using it.
TProjectList* TProjectListItem::ReadProjectList() const {
    return dynamic_cast<TProjectList*>(Collection());
}

// The first two characters of ScriptDisplayCfg hold the size, so "12" followed by flags gives 12
// and a blank followed by 8 gives 8. A shorter or unreadable text gives 9.
int TProjectListItem::ReadScriptFontSize() const {
    if (ScriptDisplayCfg.size() < 2) return 9;
    bool ok = false;
    const int v = ScriptDisplayCfg.left(2).trimmed().toInt(&ok);
    return ok ? v : 9;
}

void TProjectListItem::WriteScriptFontSize(int Value) {
    // A short text first gets two blanks, so that there are two characters to replace. The size is
    // put in as exactly two characters, 8 as a blank and 8, because the flags behind it are found
    // by position.
    if (ScriptDisplayCfg.size() < 2) ScriptDisplayCfg += QStringLiteral("  ");
    const QString text = QString::number(uint(Value)).rightJustified(2, QLatin1Char(' '));
    ScriptDisplayCfg.replace(0, 2, text.left(2));
}

// Positions count from 1 over the whole text, the two size characters included, so 3 is the first
// position behind the size. One past the end reads as false.
bool TProjectListItem::GetScriptFlag(int Position) const {
    return Position >= 1 && Position <= ScriptDisplayCfg.size() &&
           ScriptDisplayCfg.at(Position - 1) == QLatin1Char('Y');
}

void TProjectListItem::SetScriptFlag(int Position, bool Value) {
    if (Position < 1) return;
    // Pads up to the position and cuts nothing off: setting position 5 on "12" gives "12", two
    // blanks and Y.
    ScriptDisplayCfg = ScriptDisplayCfg.leftJustified(Position, QLatin1Char(' '));
    ScriptDisplayCfg[Position - 1] = Value ? QLatin1Char('Y') : QLatin1Char(' ');
}

void TProjectListItem::Assign(const TPersistent* Source) {
    const auto* s = As<TProjectListItem>(Source);
    if (!s) return;
    // An item that already has an ID keeps it through the copy; one still at -1 takes the
    // source's. Unwritten likewise stays the item's own, since it tells whether this entry is in
    // the file, not the source.
    const int ownID = ID;
    const bool OwnUnwritten = Unwritten;
    CopyObjectProperties(s, this);
    if (ownID != -1) ID = ownID;
    IsNew = s->IsNew;
    IsDup = s->IsDup;
    // Marking the item saved clears Unwritten and IsChanged, so both are written after it.
    WriteSaved(s->FSaved);
    Unwritten = OwnUnwritten;
    IsChanged = s->IsChanged;
    Running = s->Running;
    Loading = s->Loading;
    Comparing = s->Comparing;
    StartedRun = s->StartedRun;
    ItemStatus = s->ItemStatus;
    AlertMsg = s->AlertMsg;
    AlertMsgTarget = s->AlertMsgTarget;
    CompareCfgID = s->CompareCfgID;
}

// Names are compared without regard to case and the item's own name does not count. An item
// outside a list may take any name.
bool TProjectListItem::AllowProjectName(const QString& AName) const {
    const TProjectList* list = ReadProjectList();
    if (!list) return true;
    for (int i = 0; i < list->Count(); ++i) {
        const TProjectListItem* e = list->GetItem(i);
        if (e != this && e->ProjectName.compare(AName, Qt::CaseInsensitive) == 0) return false;
    }
    return true;
}

// Takes one more than the highest number in use: "Untitled 1" and "Untitled 4" lead to "Untitled
// 5", and the gap is not filled. Names such as "Untitled draft" are passed over because no number
// follows the prefix.
bool TProjectListItem::SetUntitledName() {
    int highest = 0;
    static const QString prefix = QStringLiteral("Untitled ");
    if (const TProjectList* list = ReadProjectList())
        for (int i = 0; i < list->Count(); ++i) {
            const QString& n = list->GetItem(i)->ProjectName;
            if (!n.startsWith(prefix, Qt::CaseInsensitive)) continue;
            bool ok = false;
            const int v = n.mid(prefix.size()).trimmed().toInt(&ok);
            if (ok) highest = std::max(highest, v);
        }
    ProjectName = prefix + QString::number(highest + 1);
    return true;
}

// Looks for a name that is free on disk, in the folder and with the extension of OrgFile; the
// names in the list are not asked. "Sales" tries Sales_Copy, then Sales_Copy2, Sales_Copy3 and so
// on. An empty result means that the names up to number 98 are taken.
QString TProjectListItem::CreateDupName(const QString& AName, const QString& OrgFile) const {
    const QFileInfo org(OrgFile);
    const QString folder = WithDelimiter(org.path());
    const QString ext = org.suffix().isEmpty() ? QString() : QLatin1Char('.') + org.suffix();
    const int at = AName.lastIndexOf(QLatin1String("_Copy"), -1, Qt::CaseInsensitive);
    QString base = AName;
    int number = 0; // 0: the first candidate has no number
    // The 5 is the length of "_Copy". With at most two characters behind it the name counts as a
    // copy already, so "Sales_Copy7" goes back to Sales and starts at Sales_Copy2 instead of
    // growing a second "_Copy".
    if (at >= 0 && AName.size() - (at + 5) <= 2) {
        base = AName.left(at);
        number = 2;
    }
    for (;;) {
        const QString candidate = base + QStringLiteral("_Copy") + (number ? QString::number(number) : QString());
        if (!QFile::exists(folder + candidate + ext)) return candidate;
        number = number ? number + 1 : 2;
        if (number > 98) return {};
    }
}

// Splits at the first colon, as ExtractDB does: "srv:Sales" gives srv here and Sales there.
// Without a colon both return the whole text.
QString TProjectListItem::ExtractServer(const QString& Value) {
    const int i = Value.indexOf(QLatin1Char(':'));
    return i < 0 ? Value : Value.left(i);
}

QString TProjectListItem::ExtractDB(const QString& Value) {
    const int i = Value.indexOf(QLatin1Char(':'));
    return i < 0 ? Value : Value.mid(i + 1);
}

QString TProjectListItem::ProjectPath() const {
    return WithDelimiter(QFileInfo(ProjectFilename).path());
}

// Points the item at a file of the same name that already exists in NewPath. Nothing is moved on
// disk, and on false the item keeps its old path.
bool TProjectListItem::ChangeProjectPath(const QString& NewPath) {
    if (ProjectFilename.trimmed().isEmpty() || !QDir(NewPath).exists()) return false;
    const QString candidate = WithDelimiter(NewPath) + QFileInfo(ProjectFilename).fileName();
    if (!QFileInfo(candidate).isFile()) return false;
    ProjectFilename = candidate;
    return true;
}

// Besides testing, this corrects ProjectFilename when the file turns up under another path. It
// tries the exact name, then the name with underscores for blanks in the same folder, then the
// default folder.
bool TProjectListItem::TestProjectFileName(const QString& DefaultPath) {
    if (ProjectFilename.trimmed().isEmpty()) return false;
    const QFileInfo info(ProjectFilename);
    if (info.isFile()) return true;
    QString underscored = info.fileName();
    underscored.replace(QLatin1Char(' '), QLatin1Char('_'));
    const QString candidate = WithDelimiter(info.path()) + underscored;
    if (underscored != info.fileName() && QFileInfo(candidate).isFile()) {
        ProjectFilename = candidate;
        return true;
    }
    // The default folder is tried when the file's own folder is gone. While that folder exists, a
    // file absent from it counts as missing, so a file of the same name elsewhere is not picked up
    // by mistake.
    if (QDir(info.path()).exists() || !QDir(DefaultPath).exists()) return false;
    const QString atDefault = WithDelimiter(DefaultPath) + info.fileName();
    if (!QFileInfo(atDefault).isFile()) return false;
    ProjectFilename = atDefault;
    return true;
}

// With an open project this does more than answer: if the connection needs a password, the item's
// is written into it, so that a true result leaves the connection ready to use. Without an open
// project the ask flag decides.
bool TProjectListItem::HasSourcePassword() {
    if (IsFileSource(SourceType)) return true;
    if (RunProject) {
        TBaseConnection* c = RunProject->ReadSourceConnection();
        if (c && !IsFileSource(c->ConnectType()) && c->NeedsPassword()) {
            if (SourcePassword.isEmpty()) return false;
            c->WritePassword(SourcePassword);
        }
        return true;
    }
    return !(FAskSrcPassword && SourcePassword.isEmpty());
}

bool TProjectListItem::HasTargetPassword() {
    if (IsFileSource(TargetType) || ProjectType == ptSchemaView) return true;
    // A run project of another class leaves compare null, and the answer then comes from the
    // item's ask flag as if no project were open.
    auto* compare = RunProject ? As<TSchemaCompareProject>(RunProject.get()) : nullptr;
    if (compare) {
        TBaseConnection* c = compare->ReadTargetConnection();
        if (c && !IsFileSource(c->ConnectType()) && c->NeedsPassword()) {
            if (TargetPassword.isEmpty()) return false;
            c->WritePassword(TargetPassword);
        }
        return true;
    }
    return !(FAskTgtPassword && TargetPassword.isEmpty());
}

void TProjectListItem::TakeProjectDetails(const TBaseProject& Project) {
    ProjectType = Project.ProjectType();
    const TOnCompletion* List = Project.OnCompletion();
    // A completion list counts when it is switched on and has at least one action.
    HasOnCompletion = List && List->Active && List->Count() > 0;
    const auto Take = [](const TBaseConnection* C, QString& Shown, TConnectType& Type, QString& Password, bool& Ask) {
        // A missing connection leaves the item's earlier values for that side in place.
        if (!C) return;
        Shown = C->DisplayName();
        // Just the kind is guarded: when it cannot be told, the password and the ask flag below
        // are still taken over.
        try {
            Type = C->ConnectType();
        } catch (const EZelvoError& E) {
            // A connection of no kind of its own keeps the item's.
            LogSkipped("the connection kind of a project list item", E);
        }
        Password = C->ReadPassword();
        Ask = C->NeedsPassword();
    };
    Take(Project.ReadSourceConnection(), Source, SourceType, SourcePassword, FAskSrcPassword);
    // The target needs both the class and a project that says it compares; otherwise the item's
    // target fields are left alone.
    if (const auto* Compare = As<TSchemaCompareProject>(&Project); Compare && Project.IsCompareProject())
        Take(Compare->ReadTargetConnection(), Target, TargetType, TargetPassword, FAskTgtPassword);
}

void TProjectListItem::ResetVariables() {
    // Read before the next line clears the switch. DidSwitch is not lowered here, so it still
    // tells after the reset that a switch was active.
    if (FSwitchActive) DidSwitch = true;
    FSwitchActive = SkipRequested = Printing = Emailing = GeneratingScript = DataScripting = Scripting = false;
    Updated = DataUpdated = false;
    FNextOnCom = nullptr;
}

// The selection is kept by exception: IsUnselected is false for an object until its name is put in
// here.
void TProjectListItem::AddUnSelected(const QString& ObjName) {
    FUnSelected.insert(ObjName);
}

void TProjectListItem::RemoveUnselected(const QString& ObjName) {
    FUnSelected.remove(ObjName);
}

bool TProjectListItem::IsUnselected(const QString& ObjName) const {
    return FUnSelected.contains(ObjName);
}

// Uses the list's Delete and not Forget, so the project file can go with the entry. An item
// outside a list is left alone.
void TProjectListItem::Delete() {
    if (TProjectList* list = ReadProjectList()) list->Delete(Index());
}

// TProjectListSettings

bool TProjectListSettings::Flag(int Position) const {
    // Positions count from 1; one outside the text reads as not set.
    return Position >= 1 && Position <= DisplayFilter.size() && DisplayFilter.at(Position - 1) == QLatin1Char('X');
}

void TProjectListSettings::SetFlag(int Position, bool Value) {
    // Position must be 1 or more. The text is padded when too short: setting position 3 on "X"
    // gives X, a blank and X.
    DisplayFilter = DisplayFilter.leftJustified(Position, QLatin1Char(' '));
    DisplayFilter[Position - 1] = Value ? QLatin1Char('X') : QLatin1Char(' ');
}

void TProjectListSettings::Assign(const TPersistent* Source) {
    if (const auto* s = As<TProjectListSettings>(Source)) {
        DisplayFilter = s->DisplayFilter;
        SortValue = s->SortValue;
        TextFilter = s->TextFilter;
        LastActive = s->LastActive;
    }
}

// TProjectList

TProjectList::TProjectList()
    : TBaseCollection(TProjectListItem::StaticClass()), FSysLayout(std::make_unique<TSystemLayoutCfg>()),
      FSettings(std::make_unique<TProjectListSettings>()) {
    FSettings->SortValue = 4;
    // Six blanks mean that none of the flags is set.
    FSettings->DisplayFilter = QString(6, QLatin1Char(' '));
}

TProjectList::~TProjectList() = default;

// One callback for all lists of the process, handed out by reference so that it can be replaced.
// While it is empty, Delete removes entries but leaves their files. It is not locked, hence the
// main thread check.
std::function<bool()>& TProjectList::AllowDelete() {
    Q_ASSERT(OnMainThread());
    static std::function<bool()> fn;
    return fn;
}

namespace {

// Temporary entries count up from here: far above any ID a list gives its listed entries.
constexpr int CFirstTemporaryID = 1 << 30;

// Layouts refer to a project by its ID, so they have to follow when an entry gets a new one.
template <class TLayouts> void MoveLayouts(TLayouts* Layouts, int OldID, int NewID) {
    for (int I = 0; I < Layouts->Count(); ++I)
        if (Layouts->GetItem(I)->LayoutID == OldID) Layouts->GetItem(I)->LayoutID = NewID;
}

// The first ID from From up to Last (both within 0..INT_MAX) that Taken lacks, else from First on; -1 when none.
int FirstFree(int First, int From, int Last, const std::function<bool(int)>& Taken) {
    // Counted in 64 bits because Last may be INT_MAX: an int would overflow on the step past it
    // and the loop would not end.
    for (qint64 ID = std::max(First, From); ID <= Last; ++ID)
        if (!Taken(int(ID))) return int(ID);
    // The range above is spent, so the numbers below From are tried, which may find one that a
    // deleted entry has freed.
    for (int ID = First; ID < From && ID <= Last; ++ID)
        if (!Taken(ID)) return ID;
    return -1;
}

} // namespace

int NextListedID(int Highest, const std::function<bool(int ID)>& Taken) {
    // Counting goes on after the highest ID: 7 leads to 8, and -1 for an empty list to 0. At the
    // last listed number, just below the temporary ones, it starts over from 0 and relies on Taken
    // to skip those in use.
    const int From = Highest < CFirstTemporaryID - 1 ? std::max(Highest, -1) + 1 : 0;
    const int ID = FirstFree(0, From, CFirstTemporaryID - 1, Taken);
    if (ID < 0) throw EZelvoError(QStringLiteral("The project list has no free ID left."));
    return ID;
}

// FHighestID is the starting point, so an ID once recorded there still counts after its entry is
// gone. Temporary entries are left out, as their numbers would push the listed IDs into the
// temporary range.
int TProjectList::HighestID() const {
    int Highest = FHighestID;
    for (int I = 0; I < Count(); ++I)
        if (!GetItem(I)->IsTemporary) Highest = std::max(Highest, GetItem(I)->ID);
    return Highest;
}

std::function<bool(int)> TProjectList::TakenIDs() const {
    // Past the highest listed ID only a temporary entry may hold one: the entries are gathered when a lower one is
    // asked about (a range spent) or a temporary one.
    auto Own = std::make_shared<QSet<int>>();
    // The function works on a snapshot: Highest is taken now and the entries once, at the first
    // question that needs them. Ask for a new function after the list has changed, and do not keep
    // one longer than the list, whose pointer it holds.
    return [this, Own, Highest = HighestID(), Gathered = false](int ID) mutable {
        if (IDHeldElsewhere && IDHeldElsewhere(ID)) return true;
        if (ID > Highest && ID < CFirstTemporaryID) return false;
        if (!Gathered) {
            for (int I = 0; I < Count(); ++I)
                Own->insert(GetItem(I)->ID);
            Gathered = true;
        }
        return Own->contains(ID);
    };
}

TProjectListItem* TProjectList::Add() {
    // The ID comes first because getting one can throw, and the list then has no half-made entry.
    const int ID = ReserveID ? ReserveID() : NextListedID(HighestID(), TakenIDs());
    auto* item = static_cast<TProjectListItem*>(TBaseCollection::Add());
    item->DisplayPos = Count() - 1;
    item->ID = ID;
    // With ReserveID the number has been asked for elsewhere while the entry itself is new;
    // CopyItems keeps such an entry out of the file until the mark is cleared.
    item->Unwritten = bool(ReserveID);
    WriteHighestID(ID);
    // Called once the item is in the list, because the names of the other entries decide the
    // number.
    item->SetUntitledName();
    return item;
}

TProjectListItem* TProjectList::AddTemporary() {
    int After = CFirstTemporaryID - 1;
    for (int I = 0; I < Count(); ++I)
        if (GetItem(I)->IsTemporary) After = std::max(After, GetItem(I)->ID);
    // Starts behind the highest temporary ID, the first one being 1 << 30. At INT_MAX the search
    // starts again from the beginning of the temporary range, which also avoids overflowing After
    // + 1.
    const int ID = FirstFree(CFirstTemporaryID, After == INT_MAX ? CFirstTemporaryID : After + 1, INT_MAX, TakenIDs());
    if (ID < 0) throw EZelvoError(QStringLiteral("The project list has no free ID left."));
    auto* item = static_cast<TProjectListItem*>(TBaseCollection::Add());
    item->DisplayPos = Count() - 1;
    // WriteHighestID is not called here, unlike in Add, so temporary numbers leave the count of
    // listed IDs alone.
    item->ID = ID;
    item->IsTemporary = true;
    item->SetUntitledName();
    return item;
}

// Takes the entry out and leaves its project file on disk, whatever AllowDelete says. An index out
// of range does nothing.
void TProjectList::Forget(int Index) {
    if (Index >= 0 && Index < Count()) TBaseCollection::Delete(Index);
}

// Moves what this list keeps by ID along with the entry: the last active project and both kinds of
// layouts. NewID must be free, which is not checked here. Holders outside the list have to be told
// by the caller, as FollowMerge does through its callback.
void TProjectList::Renumber(TProjectListItem* Item, int NewID) {
    const int OldID = Item->ID;
    Item->ID = NewID;
    WriteHighestID(NewID);
    if (FSettings->LastActive == OldID) FSettings->LastActive = NewID;
    MoveLayouts(FSysLayout->CompareLayoutsList(), OldID, NewID);
    MoveLayouts(FSysLayout->ViewLayouts(), OldID, NewID);
}

void TProjectList::Delete(int Index) {
    if (Index < 0 || Index >= Count()) return;
    const TProjectListItem* e = GetItem(Index);
    // The file goes when a callback is set and agrees, the entry is not temporary and the file
    // exists. This comes before the entry is deleted, while its file name can still be read.
    if (AllowDelete() && AllowDelete()() && !e->IsTemporary && QFileInfo(e->ProjectFilename).isFile())
        QFile::remove(e->ProjectFilename);
    TBaseCollection::Delete(Index);
}

void TProjectList::Exchange(int Index1, int Index2) {
    TBaseCollection::Exchange(Index1, Index2);
}

void TProjectList::Sort(TSortStyle SortStyle, bool Ascending) {
    // Read once, so that all comparisons of one sort use the same moment.
    const double now = NowAsDays();
    // Favourites sort by rank; 0 means no favourite and goes behind them as the largest number.
    const auto rank = [](const TProjectListItem* e) { return e->Favourite == 0 ? INT_MAX : e->Favourite; };
    // A project that has not run counts as run now, which puts it at the recent end.
    const auto runDate = [now](const TProjectListItem* e) { return e->LastRun == 0 ? now : e->LastRun; };
    const auto cmp = [](auto a, auto b) { return a < b ? -1 : (a > b ? 1 : 0); };
    const int dir = Ascending ? 1 : -1;
    // CustomSort applies its own direction to the whole result; the keys that always ascend undo it.
    CustomSort(
        [&](TBaseCollection* L, int A, int B) {
            const auto* a = L->Item<TProjectListItem>(A);
            const auto* b = L->Item<TProjectListItem>(B);
            int r = 0;
            // In a descending sort a result of 1 becomes -1 here, and CustomSort turns it back
            // into 1.
            const auto up = [&](int v) { return v * dir; }; // ascending whatever the direction
            // Sorted by run date, the groups keep ascending order in both directions; sorted by
            // name, the next line lets them follow the chosen direction.
            if (SortStyle == ssGroupRunDate) r = up(cmp(a->ProjectGroupID, b->ProjectGroupID));
            if (!r && SortStyle == ssGroupName) r = cmp(a->ProjectGroupID, b->ProjectGroupID);
            // Favourites go ahead of the run date and the name, but stay within their group in the
            // two grouped styles.
            if (!r) r = up(cmp(rank(a), rank(b)));
            if (!r && (SortStyle == ssGroupRunDate || SortStyle == ssRunDate)) r = cmp(runDate(a), runDate(b));
            if (!r && (SortStyle == ssGroupName || SortStyle == ssProjectName))
                r = a->ProjectName.toLower().compare(b->ProjectName.toLower());
            // Ties go by ID, which every writer of the list shares, so each window shows one order.
            if (!r) r = up(cmp(a->ID, b->ID));
            if (!r) r = up(cmp(a->DisplayPos, b->DisplayPos));
            return r;
        },
        Ascending);
}

// Takes the order of the file as the display order, and stores the highest ID found so that it
// outlasts the entry holding it.
void TProjectList::Loaded() {
    for (int i = 0; i < Count(); ++i)
        GetItem(i)->DisplayPos = i;
    FHighestID = HighestID();
}

TProjectListItem* TProjectList::FindByID(int ProjectID) const {
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i)->ID == ProjectID) return GetItem(i);
    return nullptr;
}

// Case does not matter, and the first match in list order is returned.
TProjectListItem* TProjectList::FindByName(const QString& AProjectName) const {
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i)->ProjectName.compare(AProjectName, Qt::CaseInsensitive) == 0) return GetItem(i);
    return nullptr;
}

// NodeIndex can restart in each group (see SetIndex), so the group is needed to tell entries
// apart; -1 accepts any group and returns the first match.
TProjectListItem* TProjectList::FindByGroupIndex(int GroupID, int NodeIndex) const {
    for (int i = 0; i < Count(); ++i) {
        const TProjectListItem* e = GetItem(i);
        if (e->NodeIndex == NodeIndex && (GroupID == -1 || e->ProjectGroupID == GroupID)) return GetItem(i);
    }
    return nullptr;
}

int TProjectList::CountInGroup(int GroupID) const {
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i)->ProjectGroupID == GroupID) ++n;
    return n;
}

int TProjectList::RunningCount() const {
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i)->Running) ++n;
    return n;
}

// A GroupID of -1 reaches the entries of all groups.
void TProjectList::SetSelect(int GroupID, bool Action) {
    for (int i = 0; i < Count(); ++i)
        if (GroupID == -1 || GetItem(i)->ProjectGroupID == GroupID) GetItem(i)->Selected = Action;
}

void TProjectList::SetIndex(bool WithGroups, const TProjectGroups* ProjectGroups) {
    // Without groups the node index is simply the position in the list.
    if (!WithGroups || !ProjectGroups) {
        for (int i = 0; i < Count(); ++i)
            GetItem(i)->NodeIndex = i;
        return;
    }
    // Numbers each group's entries from 0 in list order: entries of groups A, B, A get 0, 0, 1. An
    // entry whose group is not in ProjectGroups keeps the index it had.
    for (int g = 0; g < ProjectGroups->Count(); ++g) {
        int n = 0;
        for (int i = 0; i < Count(); ++i)
            if (GetItem(i)->ProjectGroupID == ProjectGroups->GetItem(g)->GroupID) GetItem(i)->NodeIndex = n++;
    }
}

// Marks the groups in use as active and adds a placeholder for a group ID that entries name but
// the list of groups lacks. After each addition the pass starts again, so that entries naming the
// same ID find the placeholder.
void TProjectList::SetActiveGroups(TProjectGroups* AProjectGroup) {
    if (!AProjectGroup) return;
    bool hadNoID = false;
    for (bool again = true; again;) {
        again = false;
        for (int i = 0; i < Count() && !again; ++i) {
            TProjectListItem* e = GetItem(i);
            e->DisplayPos = i;
            if (e->ID == -1) hadNoID = true;
            TProjectGroup* group = nullptr;
            for (int g = 0; g < AProjectGroup->Count(); ++g)
                if (AProjectGroup->GetItem(g)->GroupID == e->ProjectGroupID) group = AProjectGroup->GetItem(g);
            if (!group) {
                // Added under the ID the entry already names, so the entry does not have to
                // change.
                TProjectGroup* added = AProjectGroup->AddKnown(e->ProjectGroupID);
                added->GroupName = QStringLiteral("Unknown Group");
                added->Placeholder = true;
                again = true;
            } else {
                group->Active = true;
            }
        }
    }
    // Left until the passes are done; the groups do not depend on the entries' IDs.
    if (hadNoID) FIXNewID();
}

void TProjectList::MakeFavourite(int Index) {
    if (Index < 0 || Index >= Count()) return;
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i)->Favourite > 0) ++n;
    // The new favourite goes last: with ranks 1 and 2 taken it gets 3.
    GetItem(Index)->Favourite = n + 1;
}

void TProjectList::ClearFavourite(int Index) {
    if (Index < 0 || Index >= Count()) return;
    const int own = GetItem(Index)->Favourite;
    // Closes the gap the entry leaves: with ranks 1, 2 and 3, clearing 2 turns 3 into 2, so
    // MakeFavourite can go on counting ranks.
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i)->Favourite > own) --GetItem(i)->Favourite;
    GetItem(Index)->Favourite = 0;
}

QString TProjectList::GetProjectCommaList(const QString& ExcludeValue) const {
    QStringList names;
    // This comparison minds case, unlike FindByName.
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i)->ProjectName != ExcludeValue) names << GetItem(i)->ProjectName;
    return names.join(QLatin1Char(','));
}

int TProjectList::FIXNewID() {
    // An ID others refer to (the history, layouts, another writer's file) never moves.
    int Given = 0;
    for (int i = 0; i < Count(); ++i)
        if (TProjectListItem* e = GetItem(i); e->ID == -1) {
            // Each number is given before the next entry is looked at, so HighestID and a fresh
            // TakenIDs already know it.
            e->ID = NextListedID(HighestID(), TakenIDs());
            WriteHighestID(e->ID);
            ++Given;
        }
    return Given;
}

void TProjectList::AssignSettings(const TProjectListSettings* From) {
    if (From) FSettings->Assign(From);
}

// Moves filters that are not to be stored into the spare lists, so that the copy made next does
// not have them. Until AfterListSave runs the live lists lack these filters, so the two calls
// belong together with nothing in between that needs them.
void TProjectList::BeforeListSave() {
    for (int i = 0; i < Count(); ++i) {
        TProjectListItem* e = GetItem(i);
        const auto park = [](TFilterList* list, std::unique_ptr<TFilterList>& spare) {
            // A list marked Persist stays where it is and is written with the entry.
            if (list->Persist || list->Count() == 0) return;
            spare->Clear();
            for (int k = 0; k < list->Count(); ++k)
                spare->Add()->Assign(list->Items(k));
            list->Clear();
        };
        park(e->FFilterList.get(), e->FSpareFilters);
        park(e->FDataFilterList.get(), e->FSpareDataFilters);
    }
}

// Puts parked filters back and empties the spares. A list that was not parked has an empty spare
// and gains nothing.
void TProjectList::AfterListSave() {
    for (int i = 0; i < Count(); ++i) {
        TProjectListItem* e = GetItem(i);
        const auto back = [](TFilterList* list, std::unique_ptr<TFilterList>& spare) {
            for (int k = 0; k < spare->Count(); ++k)
                list->Add()->Assign(spare->Items(k));
            spare->Clear();
        };
        back(e->FFilterList.get(), e->FSpareFilters);
        back(e->FDataFilterList.get(), e->FSpareDataFilters);
    }
}

// Makes an entry from a project file by scanning for its name and type; the project itself is not
// opened. With DoAdd false the entry is temporary. CurItem is set when the result is true;
// otherwise ErrMsg holds the reason.
bool TProjectList::ImportV6Project(const QString& Filename, TProjectListItem*& CurItem, QString& ErrMsg, bool DoAdd) {
    try {
        if (!QFileInfo(Filename).isFile()) {
            ErrMsg = QStringLiteral("Cannot locate the import file");
            return false;
        }
        QFile f(Filename);
        // Caught at the end of this function, which turns it into ErrMsg.
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(f.errorString().toStdString());
        const QString text = QString::fromUtf8(f.readAll());
        if (text.size() < 100) {
            ErrMsg = QStringLiteral("The project file does not appear to be valid or is corrupt. The length of the "
                                    "file is less than expected");
            return false;
        }
        // Both scans share this position, so ProjectType is looked for behind ProjectName.
        int pos = 0;
        QString name, type;
        if (!ScanElement(text, pos, QStringLiteral("ProjectName"), name)) {
            // A second scan from the start, just to choose the message: a file that has a Version
            // element gets advice about its extension, another one is questioned as a project.
            int again = 0;
            QString version;
            if (ScanElement(text, again, QStringLiteral("Version"), version))
                ErrMsg = QStringLiteral("An older project should have either an JVL or HZN extension. Try changing "
                                        "the extension and re-import.\\nIf this doesn't help then the file is "
                                        "possibly the wrong type or corrupt.");
            else
                ErrMsg = QStringLiteral("Cannot find the Project Name line - is this a valid SQL Zelvo project?");
            return false;
        }
        // Importing a listed file again returns the entry it already has. The same name with
        // another path is a different project and gets a copy name further down.
        if (TProjectListItem* known = FindByName(name);
            known && known->ProjectFilename.compare(Filename, Qt::CaseInsensitive) == 0) {
            CurItem = known;
            return true;
        }
        if (!ScanElement(text, pos, QStringLiteral("ProjectType"), type)) {
            ErrMsg = QStringLiteral("Cannot find the Project Type line - is this a valid SQL Zelvo project?");
            return false;
        }
        bool ok = false;
        const int projectType = type.trimmed().toInt(&ok);
        if (!ok) {
            ErrMsg = QStringLiteral("Cannot calculate the project type - is this a valid SQL Zelvo project?");
            return false;
        }
        // Added after the name and the type have been read, so a file refused by the checks above
        // leaves the list as it was.
        TProjectListItem* item = DoAdd ? Add() : AddTemporary();
        CurItem = item;
        // A temporary item never joins the list: it keeps its file's name, which its run's messages go by.
        item->ProjectName = !DoAdd || item->AllowProjectName(name) ? name : item->CreateDupName(name, Filename);
        item->ProjectType = TProjectType(projectType);
        item->ProjectFilename = Filename;
        FSettings->LastActive = item->ID;
        return true;
    } catch (const std::exception& e) {
        ErrMsg = QStringLiteral("Cannot import file %1 because %2").arg(Filename, QString::fromUtf8(e.what()));
        return false;
    }
}

// Merging two writers' lists

namespace {

// The attribute of the ProjectList element that keeps the list's highest ID.
constexpr char CHighestID[] = "HighestID";

// The file is compared by its content and not by its time stamp, so a rewrite with the same bytes
// does not count as a change.
QByteArray Digest(const QByteArray& Bytes) {
    return QCryptographicHash::hash(Bytes, QCryptographicHash::Sha256);
}

// Two entries of one project file are one project, whoever added them.
bool OneProject(const TProjectListItem& A, const TProjectListItem& B) {
    return !A.ProjectFilename.isEmpty() && A.ProjectFilename == B.ProjectFilename;
}

// The listed entries by ID; temporary entries are no writer's but their own.
using TByID = QHash<int, TProjectListItem*>;
// The pointers belong to List: removing an entry makes them stale, and changing an ID leaves the
// index with the old key.
TByID ListedByID(const TProjectList& List) {
    TByID Index;
    Index.reserve(List.Count());
    for (int I = 0; I < List.Count(); ++I)
        if (TProjectListItem* E = List.GetItem(I); !E->IsTemporary) Index.insert(E->ID, E);
    return Index;
}

// A copy of the entry under that ID at the end of To, without giving an ID of To's own.
TProjectListItem* AppendCopy(TProjectList& To, const TProjectListItem& From, int ID) {
    // The base class's Add is called on purpose: TProjectList::Add would ask for a new ID and give
    // an untitled name.
    auto* Copy = static_cast<TProjectListItem*>(To.TCollection::Add());
    Copy->Assign(&From);
    // Set after Assign, whose own rule about which ID survives does not matter here.
    Copy->ID = ID;
    Copy->DisplayPos = To.Count() - 1;
    return Copy;
}

// To holds copies of From's items with their IDs; only those the file holds (not temporary, not unwritten) when asked.
void CopyItems(const TProjectList& From, TProjectList& To, bool FileEntriesOnly) {
    To.Clear();
    for (int I = 0; I < From.Count(); ++I)
        if (const TProjectListItem* E = From.GetItem(I); !(FileEntriesOnly && (E->IsTemporary || E->Unwritten)))
            AppendCopy(To, *E, E->ID);
    // Also counts the entries left out, so that a number given to an unwritten entry is not given
    // again.
    To.WriteHighestID(From.HighestID());
}

} // namespace

// Three-way merge into a new list; the three inputs are only read. Mine's entries come first in
// their order, then those the file alone has. Renumbered records entries of Mine that had to give
// up their ID, NotMine the IDs whose result differs from Mine through the other writer;
// FollowMerge needs both.
TProjectListMerge MergeProjectLists(const TProjectList& Base, const TProjectList& Mine, const TProjectList& Disk,
                                    const std::function<bool(const TProjectListItem&)>& HeldHere) {
    TProjectListMerge Result;
    Result.List = std::make_unique<TProjectList>();
    TProjectList& Out = *Result.List;
    int Highest = std::max({Base.HighestID(), Mine.HighestID(), Disk.HighestID()});
    const TByID InBase = ListedByID(Base), InMine = ListedByID(Mine), InDisk = ListedByID(Disk);
    QSet<int> Given;
    const std::function<bool(int)> MineHolds = Mine.TakenIDs();
    // A number given out here is in none of the three lists yet, so Given remembers it for the
    // next call.
    const auto FreeID = [&] {
        const int ID = NextListedID(Highest, [&](int ID) {
            return Given.contains(ID) || InBase.contains(ID) || InDisk.contains(ID) || MineHolds(ID);
        });
        Given.insert(ID);
        Highest = std::max(Highest, ID);
        return ID;
    };
    for (int I = 0; I < Mine.Count(); ++I) {
        const TProjectListItem* M = Mine.GetItem(I);
        if (M->IsTemporary) continue;
        const TProjectListItem* B = InBase.value(M->ID);
        const TProjectListItem* D = InDisk.value(M->ID);
        // Added here under an ID the file gave out since, its project removed there or not: only a writer without
        // reserved IDs makes that, and the file's use of the ID keeps it (a history or a layout may still name it).
        const bool GivenThere =
            !B && (D ? !OneProject(*M, *D) : !M->Unwritten && M->ID > Base.HighestID() && M->ID <= Disk.HighestID());
        // With base highest 7, an entry added here as 8 may meet another project the file has
        // under 8. The file's keeps 8 and this one moves to the next free number, 9 if nothing
        // else holds it.
        if (GivenThere) {
            const int ID = FreeID();
            Result.Renumbered.insert(M->ID, ID);
            AppendCopy(Out, *M, ID);
        } else if (B && D) {
            TProjectListItem* Copy = AppendCopy(Out, *M, M->ID);
            // Most entries the other writer left as they were.
            if (SameStoredValues(*D, *B)) continue;
            // Tells FollowMerge to take this entry's values back into the owner's list.
            Result.NotMine.insert(M->ID);
            TakeOthersChanges(*Copy, *M, *B, *D);
        } else if (!B || !SameStoredValues(*M, *B) || (HeldHere && HeldHere(*M))) {
            // Added here, or removed there but changed (or held) here since.
            AppendCopy(Out, *M, M->ID);
        }
    }
    for (int I = 0; I < Disk.Count(); ++I) {
        const TProjectListItem* D = Disk.GetItem(I);
        // When both sides have the ID but the base does not, and the projects differ, Mine's entry
        // was renumbered above. The file's entry then still has to be added here under the ID it
        // keeps.
        const TProjectListItem* B = InBase.value(D->ID);
        const TProjectListItem* M = InMine.value(D->ID);
        // Left where it is: merged above, or removed here and not changed there since.
        if ((M && (B || OneProject(*M, *D))) || (!M && B && SameStoredValues(*D, *B))) continue;
        // It comes from the file, so it starts out as saved.
        AppendCopy(Out, *D, D->ID)->WriteSaved(true);
        Result.NotMine.insert(D->ID);
    }
    Out.WriteHighestID(Highest);
    return Result;
}

// Brings the merge into the owner's list in place instead of replacing the list, so entries that
// stay remain the same objects. Renumbering goes first: the removal step compares IDs with the
// merged list and would otherwise take out an entry that had just moved.
void FollowMerge(TProjectList& Mine, const TProjectListMerge& Merge,
                 const std::function<void(int OldID, int NewID)>& Renumbered) {
    {
        // Indexed before the first renumbering, so each old ID still finds its own entry even if
        // another one has moved to that number meanwhile.
        const TByID Before = ListedByID(Mine);
        for (auto It = Merge.Renumbered.cbegin(); It != Merge.Renumbered.cend(); ++It)
            if (TProjectListItem* E = Before.value(It.key())) {
                Mine.Renumber(E, It.value());
                if (Renumbered) Renumbered(It.key(), It.value());
            }
    }
    const TProjectList& Out = *Merge.List;
    const TByID InOut = ListedByID(Out);
    std::vector<char> Gone(size_t(Mine.Count()), 0);
    bool AnyGone = false;
    for (int I = 0; I < Mine.Count(); ++I)
        if (!Mine.GetItem(I)->IsTemporary && !InOut.contains(Mine.GetItem(I)->ID)) {
            Gone[size_t(I)] = 1;
            AnyGone = true;
        }
    // Taken out without deleting their files: another writer removed them.
    if (AnyGone) Mine.ExtractMarked(Gone);
    // Built again after the removal, since the earlier index may point to entries that are gone.
    const TByID InMine = ListedByID(Mine);
    for (int I = 0; I < Out.Count(); ++I) {
        const TProjectListItem* E = Out.GetItem(I);
        // Entries not listed there already have the merged values in Mine.
        if (!Merge.NotMine.contains(E->ID)) continue;
        TProjectListItem* M = InMine.value(E->ID);
        if (!M) {
            AppendCopy(Mine, *E, E->ID);
            continue;
        }
        TakeStoredValues(*M, *E);
    }
    Mine.WriteHighestID(Out.HighestID());
}

// TXMLProjectList

TXMLProjectList::TXMLProjectList()
    : FBackup(std::make_unique<TProjectList>()), FBaseGroups(std::make_unique<TProjectGroups>()),
      FBaseServers(std::make_unique<TServerList>()) {}

TXMLProjectList::~TXMLProjectList() = default;

// What one reading of the file yields, kept together so that the merges of a save work from the
// same bytes.
struct TXMLProjectList::TFileState {
    std::unique_ptr<TProjectList> List = std::make_unique<TProjectList>();
    TProjectGroups Groups;
    TServerList Servers;
};

// False means there is nothing to merge: no file, the same bytes as last noted, or a file that
// cannot be read. State is to be used just after true, since it may already be set when the list
// then fails to load.
bool TXMLProjectList::ReadChangedFile(TFileState& Disk, QByteArray& State) const {
    QFile File(Filename());
    if (Filename().isEmpty() || !File.exists()) return false;
    try {
        if (!File.open(QIODevice::ReadOnly))
            throw EZelvoError(QStringLiteral("Cannot open \"%1\": %2").arg(Filename(), File.errorString()));
        const QByteArray Bytes = File.readAll();
        State = Digest(Bytes);
        if (State == FDiskState) return false;
        // A separate reader keeps this object's document and backup out of it; both are still
        // needed as they are.
        TXMLProjectList Reader;
        Reader.WriteFilename(Filename());
        Reader.LoadBytes(Bytes, Filename());
        // These two make EnsureLoaded accept the bytes already loaded instead of reading the file
        // a second time.
        Reader.FLoadedState = State;
        Reader.FLoadedFrom = Filename();
        // Keeps LoadList from copying the entries into a backup that this short-lived reader has
        // no use for.
        Reader.FKeepsNoBackup = true;
        if (!Reader.LoadList(Disk.List.get())) return false;
        Reader.LoadGroups(&Disk.Groups);
        Reader.LoadServers(&Disk.Servers);
        return true;
    } catch (const EZelvoError& E) {
        // A file that cannot be read has nothing to give: this list replaces it.
        LogSkipped("reading the project list another writer left", E);
        return false;
    }
}

void TXMLProjectList::TakeElements(TProjectList* Mine, TProjectGroups* Groups, TServerList* Servers,
                                   const TFileState& Disk) {
    // Group IDs can clash like project IDs. The merge returns the ones it moved, old to new, and
    // the owner's entries are switched to the new numbers below.
    if (Groups) {
        // A group either side's projects name stays, whoever removed it.
        QSet<int> Named;
        for (const TProjectList* Side :
             {static_cast<const TProjectList*>(Mine), static_cast<const TProjectList*>(Disk.List.get())})
            for (int I = 0; Side && I < Side->Count(); ++I)
                Named.insert(Side->GetItem(I)->ProjectGroupID);
        const QHash<int, int> Moved =
            MergeProjectGroups(*FBaseGroups, *Groups, Disk.Groups, [&](int ID) { return Named.contains(ID); });
        for (int I = 0; Mine && I < Mine->Count(); ++I)
            if (TProjectListItem* E = Mine->GetItem(I); Moved.contains(E->ProjectGroupID))
                E->ProjectGroupID = Moved.value(E->ProjectGroupID);
    }
    if (Servers) MergeServerLists(*FBaseServers, *Servers, Disk.Servers);
    // After the merges, which still need the old bases. From here on the file as read is what
    // later changes are measured from.
    FBaseGroups->Assign(&Disk.Groups);
    FBaseServers->Assign(&Disk.Servers);
}

// Merges a changed file into the owner's list, groups and servers, and makes the file as read the
// new backup. The caller must hold the file lock. False means that no changes were taken.
bool TXMLProjectList::TakeFileChanges(TProjectList* Mine, TProjectGroups* Groups, TServerList* Servers) {
    TFileState Disk;
    QByteArray State;
    if (!Mine) return false;
    // What this owner removed since it last read or wrote the file.
    const TByID InMine = ListedByID(*Mine);
    // Noted before the backup is replaced below, because a removal shows just as an entry that the
    // backup has and the owner's list lacks. The set is kept between saves.
    for (int I = 0; I < FBackup->Count(); ++I)
        if (const int ID = FBackup->GetItem(I)->ID; !InMine.contains(ID)) FRemovedHere.insert(ID);
    if (!ReadChangedFile(Disk, State)) return false;
    // Groups come before the entries, so the owner's entries already name their moved groups when
    // the lists are compared.
    TakeElements(Mine, Groups, Servers, Disk);
    const TProjectListMerge Merge = MergeProjectLists(*FBackup, *Mine, *Disk.List, HeldHere);
    // An entry removed here that the other writer changed since comes back, in this save or in a later one.
    QList<int> Kept;
    if (!FRemovedHere.isEmpty()) {
        const TByID InMerged = ListedByID(*Merge.List);
        // Worked out before FollowMerge, while InMine still tells which IDs the owner had.
        for (const int ID : std::as_const(FRemovedHere))
            if (InMerged.contains(ID) && !InMine.contains(ID)) Kept.append(ID);
    }
    FollowMerge(*Mine, Merge, OnRenumbered);
    if (!Kept.isEmpty()) {
        const TByID Followed = ListedByID(*Mine);
        for (const int ID : Kept) {
            // The entry is back, so it no longer counts as removed here; OnKept gets the owner's
            // live entry, not the merged copy.
            FRemovedHere.remove(ID);
            if (const TProjectListItem* Item = Followed.value(ID); Item && OnKept) OnKept(*Item);
        }
    }
    // The file as read is now what both lists started from; the backup's settings stay this list's own.
    Disk.List->AssignSettings(FBackup->ProjectSettings());
    Disk.List->WriteHighestID(FBackup->HighestID());
    FBackup = std::move(Disk.List);
    // Set together with the backup: the digest states which bytes that backup stands for.
    FDiskState = State;
    return true;
}

// Under the lock: take the file's changes, run the pending step, copy what is to be stored, build
// the document, write it, then move the bases on. Changing this order could write over another
// writer's entries or leave the step's changes out of the file.
bool TXMLProjectList::Save(TProjectList* ProjectList, TProjectGroups* ProjectGroups, TServerList* ServerList) {
    const TCloseWriting Writing;
    // Taken out before the first return, so a save that fails early does not leave its step behind
    // for a later, unrelated one.
    const std::function<void(TProjectList&)> Step = std::exchange(FUnderLock, nullptr);
    FTookFileChanges = false;
    FSaveError.clear();
    if (Filename().isEmpty() || !QFileInfo(Filename()).absoluteDir().exists()) return false;
    TListFileLock Lock(Filename());
    FLockBusy = false;
    // The lock object lives until the function returns, which covers reading, merging and writing.
    if (!Lock.Take(LockWait)) {
        FLockBusy = Lock.Busy();
        FSaveError = Lock.Error(QStringLiteral("The project list %1").arg(Filename()), TriedFor);
        return false;
    }
    // What is written: the owner's list after it took the file's changes, temporary entries left out. A save without
    // the owner's list writes the backup with the file's changes in a copy, and the backup and the noted state stay,
    // so the owner's next save still takes those changes into its list.
    auto Written = std::make_unique<TProjectList>();
    if (ProjectList) {
        FTookFileChanges = TakeFileChanges(ProjectList, ProjectGroups, ServerList);
        // Runs when the file's changes are in the list and before the copy is made, so what it
        // changes is written by this same save.
        if (Step) Step(*ProjectList);
        // The filters are parked just while the copy is taken; the owner's list has them back
        // before anything is written.
        ProjectList->BeforeListSave();
        CopyItems(*ProjectList, *Written, true);
        ProjectList->AfterListSave();
        Written->AssignSettings(ProjectList->ProjectSettings());
    } else {
        TFileState Disk;
        QByteArray State;
        if (ReadChangedFile(Disk, State)) {
            TakeElements(nullptr, ProjectGroups, ServerList, Disk);
            // The backup stands for both the base and this side, so it shows no change of its own
            // and the file's differences win.
            Written = std::move(MergeProjectLists(*FBackup, *FBackup, *Disk.List).List);
        } else {
            CopyItems(*FBackup, *Written, false);
        }
        Written->AssignSettings(FBackup->ProjectSettings());
        if (Step) Step(*Written);
    }
    // Without the owner's groups and servers, the file's stay as they are.
    const TProjectGroups* Groups = ProjectGroups ? ProjectGroups : FBaseGroups.get();
    const TServerList* Servers = ServerList ? ServerList : FBaseServers.get();
    NewDocument();
    // Each part is written if those before it succeeded. The highest IDs go in as attributes,
    // because the entries alone cannot show a number that was reserved or whose entry was deleted.
    pugi::xml_node root = IX().append_child("ProjectManager");
    bool ok = CollectionItemSave(QStringLiteral("ProjectList"), QStringLiteral("ProjectListItem"), Written.get(), root);
    if (ok) root.child("ProjectList").append_attribute(CHighestID) = Written->HighestID();
    if (ok) ok = ObjectSave(QStringLiteral("ProjectSettings"), Written->ProjectSettings(), root, false);
    if (ok) ok = CollectionItemSave(QStringLiteral("ProjectGroups"), QStringLiteral("ProjectGroup"), Groups, root);
    if (ok) root.child("ProjectGroups").append_attribute(CHighestID) = Groups->HighestID();
    if (ok) ok = CollectionItemSave(QStringLiteral("ServerList"), QStringLiteral("ServerListItem"), Servers, root);
    if (!ok) {
        // Nothing has reached the disk yet; the partly built document is dropped.
        NewDocument();
        return false;
    }
    QByteArray Bytes;
    // Bytes receives what was written, so the digest noted below needs no second read of the file.
    SaveToFile(Filename(), &Bytes);
    NewDocument();
    if (Groups != FBaseGroups.get()) FBaseGroups->Assign(Groups);
    if (Servers != FBaseServers.get()) FBaseServers->Assign(Servers);
    if (ProjectList) {
        // The copy becomes the backup because it matches the file: it lacks temporary and
        // unwritten entries, which the owner's list may have.
        FBackup = std::move(Written);
        FDiskState = Digest(Bytes);
    }
    return true;
}

bool TXMLProjectList::SaveWith(TProjectList* ProjectList, TProjectGroups* ProjectGroups, TServerList* ServerList,
                               const std::function<void()>& Step) {
    // Holding Step by reference is enough, since Save below takes this function over and drops it
    // before it returns.
    FUnderLock = [&Step](TProjectList&) {
        if (Step) Step();
    };
    return Save(ProjectList, ProjectGroups, ServerList);
}

// Claims a project ID in the shared file before the entry exists. The save gets no owner's list,
// so unsaved edits of projects are not written; the raised highest ID is what keeps other writers
// off the number. Returns -1 when the save fails.
int TXMLProjectList::ReserveID(const TProjectList& List, TProjectGroups* Groups, TServerList* Servers) {
    int ID = -1;
    FUnderLock = [&](TProjectList& Listed) {
        const std::function<bool(int)> HeldByList = List.TakenIDs();
        // Both lists are asked, as the file may be ahead of the owner or behind: with highest IDs
        // 12 and 11 the search starts at 13.
        ID = NextListedID(std::max(Listed.HighestID(), List.HighestID()),
                          [&](int Candidate) { return HeldByList(Candidate) || Listed.FindByID(Candidate); });
        Listed.WriteHighestID(ID);
    };
    if (!Save(nullptr, Groups, Servers)) return -1;
    // A save without the owner's list leaves the backup alone, so the number is recorded there
    // separately.
    FBackup->WriteHighestID(ID);
    return ID;
}

int TXMLProjectList::ReserveGroupID(TProjectGroups* Groups, TServerList* Servers) {
    if (!Groups) return -1;
    // Stays -1 unless the step has run, which takes place under the lock.
    int ID = -1;
    // The owner's groups took the file's under the lock, its highest GroupID with them.
    FUnderLock = [&](TProjectList&) {
        ID = Groups->NextGroupID();
        Groups->WriteHighestID(ID);
    };
    return Save(nullptr, Groups, Servers) ? ID : -1;
}

bool TXMLProjectList::EnsureLoaded() {
    // The document a save emptied, or one of another file, is read again.
    if (IsLoaded() && IX().document_element() && FLoadedFrom == Filename()) return true;
    QByteArray Bytes;
    if (!LoadFile(Filename(), &Bytes)) return false;
    // Taken from the bytes that were parsed, so it describes this document even if the file
    // changes right afterwards.
    FLoadedState = Digest(Bytes);
    FLoadedFrom = Filename();
    return true;
}

// Fills the list and, unless this is the short-lived reader of ReadChangedFile, notes it as the
// backup for the next merge. ProjectList and FBackup are separate copies, so later edits show up
// as differences.
bool TXMLProjectList::LoadList(TProjectList* ProjectList) {
    if (!ProjectList || !EnsureLoaded()) return false;
    const bool ok = CollectionItemLoad(QStringLiteral("ProjectList"), QStringLiteral("ProjectListItem"), ProjectList);
    bool Number = false;
    const int Highest =
        GetNodeAttrText(IX().document_element(), u"ProjectList", QString::fromLatin1(CHighestID)).toInt(&Number);
    // A file without the attribute, or with one that is no number, leaves the highest ID to be
    // found from the entries.
    if (ok && Number) ProjectList->WriteHighestID(Highest);
    if (ok && !FKeepsNoBackup) {
        CopyItems(*ProjectList, *FBackup, false);
        // With the digest of the loaded document noted, a save that finds the same bytes skips the
        // merge.
        FDiskState = FLoadedState;
    }
    pugi::xml_node settings = GetNode(IX().document_element(), u"ProjectSettings", false);
    // A file without this element leaves the list's settings as they are and does not make the
    // load fail.
    if (settings) {
        ObjectLoad(settings, ProjectList->ProjectSettings());
        FBackup->AssignSettings(ProjectList->ProjectSettings());
    }
    return ok;
}

bool TXMLProjectList::LoadGroups(TProjectGroups* ProjectGroups) {
    if (!ProjectGroups || !EnsureLoaded() ||
        !CollectionItemLoad(QStringLiteral("ProjectGroups"), QStringLiteral("ProjectGroup"), ProjectGroups))
        return false;
    bool Number = false;
    const int Highest =
        GetNodeAttrText(IX().document_element(), u"ProjectGroups", QString::fromLatin1(CHighestID)).toInt(&Number);
    if (Number) ProjectGroups->WriteHighestID(Highest);
    // The base for the next group merge, copied after the highest ID was set so that it has that
    // number too.
    FBaseGroups->Assign(ProjectGroups);
    return true;
}

bool TXMLProjectList::LoadServers(TServerList* ServerList) {
    if (!ServerList || !EnsureLoaded() ||
        !CollectionItemLoad(QStringLiteral("ServerList"), QStringLiteral("ServerListItem"), ServerList))
        return false;
    // Noted after a successful load, so a failed one keeps the earlier base for merging servers.
    FBaseServers->Assign(ServerList);
    return true;
}

TProjectElements MakeProjectElements(TProjectGroups* Groups, TServerList* Servers) {
    return TProjectElements{Groups, Servers};
}

void RegisterProjectListClasses() {
    RegisterClasses(
        {TProjectListItem::StaticClass(), TProjectListSettings::StaticClass(), TProjectList::StaticClass()});
}

// The setting is read at each deletion, so a change takes effect at once. The callback holds the
// plain pointer: Settings must live as long as it is installed, and passing null takes it out
// again.
void InstallProjectListSettings(const TSystemSettings* Settings) {
    if (Settings)
        TProjectList::AllowDelete() = [Settings] { return Settings->ReadAllowDelete(); };
    else
        TProjectList::AllowDelete() = nullptr;
}
