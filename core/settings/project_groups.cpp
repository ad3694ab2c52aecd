/*
 * Maintains the project groups, the remembered servers and the run history, and merges two
 * writers' copies of a list. A merge indexes the three lists by key, copies Mine's items into a
 * fresh list together with the other side's changes, appends what only Disk holds, and assigns the
 * result back to Mine. Weighed decides which properties take part, so comparing and copying agree
 * on them. Groups are told apart by an id that stays with them, servers by kind, name and
 * database.
 */
#include "core/settings/project_groups.h"

#include "core/base/text_rules.h"
#include "core/meta/published.h"

#include <QDateTime>

#include <algorithm>
#include <limits>

// Uses local time: whole days come from the date, the fraction from the milliseconds of the day
// over 86400000, so noon on 1900-01-01 gives 2.5.
double NowAsDays() {
    const QDateTime Now = QDateTime::currentDateTime();
    const double Days = double(QDate(1899, 12, 30).daysTo(Now.date()));
    return Days + double(Now.time().msecsSinceStartOfDay()) / 86400000.0;
}

// --- groups

void TProjectGroup::Assign(const TPersistent* Source) {
    const auto* S = As<TProjectGroup>(Source);
    if (!S) return TCollectionItem::Assign(Source);
    GroupID = S->GroupID;
    GroupName = S->GroupName;
    Description = S->Description;
    Expanded = S->Expanded;
    Favourite = S->Favourite;
    Active = S->Active;
    Placeholder = S->Placeholder;
    DisplayPosition = S->DisplayPosition;
}

TProjectGroup* TProjectGroups::Add() {
    // The ID is fetched before the group is made, so a ReserveID that throws leaves the list as it
    // was.
    const int ID = ReserveID ? ReserveID() : NextGroupID();
    TProjectGroup* Group = AddKnown(ID);
    WriteHighestID(ID);
    return Group;
}

TProjectGroup* TProjectGroups::AddKnown(int GroupID) {
    auto* Group = static_cast<TProjectGroup*>(TBaseCollection::Add());
    Group->GroupID = GroupID;
    // The new group is already counted, so this is its own index, the last one.
    Group->DisplayPosition = Count() - 1;
    return Group;
}

int TProjectGroups::HighestID() const {
    // Starts from the stored mark, so a recorded ID still counts after its group is gone. A fresh
    // empty list gives -1, from which NextGroupID makes 1.
    int Highest = FHighestID;
    for (int I = 0; I < Count(); ++I)
        Highest = std::max(Highest, GetItem(I)->GroupID);
    return Highest;
}

void TProjectGroups::Assign(const TPersistent* Source) {
    TBaseCollection::Assign(Source);
    // Uses HighestID() rather than the source's stored mark, so IDs that only its items show are
    // included too.
    if (const auto* S = As<TProjectGroups>(Source)) WriteHighestID(S->HighestID());
}

// DisplayPosition is not a published property, so after loading it is set from the list order.
// Sort falls back on it for equal names.
void TProjectGroups::Loaded() {
    for (int I = 0; I < Count(); ++I)
        GetItem(I)->DisplayPosition = I;
}

int TProjectGroups::ActiveCount() const {
    int N = 0;
    for (int I = 0; I < Count(); ++I)
        if (GetItem(I)->Active) ++N;
    return N;
}

int TProjectGroups::IDPosInList(int Value) const {
    for (int I = 0; I < Count(); ++I)
        if (GetItem(I)->GroupID == Value) return I;
    return -1;
}

int TProjectGroups::IndexOf(const QString& Name) const {
    for (int I = 0; I < Count(); ++I)
        if (SameText(GetItem(I)->GroupName, Name)) return I;
    return -1;
}

// Appends to the list without clearing it, so a caller wanting only the groups passes an empty
// one.
void TProjectGroups::ListSet(TNamedIDList* List) const {
    if (!List) return;
    for (int I = 0; I < Count(); ++I)
        List->append({GetItem(I)->GroupName, GetItem(I)->GroupID});
}

bool TProjectGroups::MenuNeedsEntries(int MenuCount, const QString& FirstCaption) const {
    if (Count() == 0) return false;
    // The menu counts as up to date when it has as many entries as there are groups and its first
    // caption is the first group's name.
    return !(MenuCount == Count() && FirstCaption == GetItem(0)->GroupName);
}

void TProjectGroups::MakeFavourite(int Index) {
    if (Index < 0 || Index >= Count()) return;
    // Ranks start at 1, as 0 means no favourite. With two favourites present, a third group gets
    // rank 3.
    int N = 0;
    for (int I = 0; I < Count(); ++I)
        if (GetItem(I)->Favourite > 0) ++N;
    GetItem(Index)->Favourite = N + 1;
}

void TProjectGroups::ClearFavourite(int Index) {
    if (Index < 0 || Index >= Count()) return;
    TProjectGroup* Group = GetItem(Index);
    // Closes the gap the group leaves: of ranks 1, 2 and 3, clearing 2 turns 3 into 2.
    for (int I = 0; I < Count(); ++I)
        if (GetItem(I)->Favourite > Group->Favourite) --GetItem(I)->Favourite;
    // Reset only after the loop, which compares the others with the old rank.
    Group->Favourite = 0;
}

void TProjectGroups::Sort(TGroupSortStyle SortStyle, bool Ascending) {
    const Qt::CaseSensitivity CS = CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    auto ByName = [CS](const TProjectGroup* A, const TProjectGroup* B) {
        int R = CS == Qt::CaseSensitive ? QString::compare(A->GroupName, B->GroupName, Qt::CaseSensitive)
                                        : CompareText(A->GroupName, B->GroupName);
        // Groups of equal name keep their display order, which makes the result definite.
        if (R == 0) R = A->DisplayPosition - B->DisplayPosition;
        return R;
    };
    // A group that is no favourite ranks behind all favourites: ranks 2, 0 and 1 sort ascending as
    // 1, 2, 0.
    auto Rank = [](const TProjectGroup* G) {
        return G->Favourite == 0 ? std::numeric_limits<int>::max() : G->Favourite;
    };
    CustomSort(
        [&](TBaseCollection* List, int I1, int I2) {
            const auto* A = List->Item<TProjectGroup>(I1);
            const auto* B = List->Item<TProjectGroup>(I2);
            if (SortStyle == gssFavName) {
                const int RA = Rank(A), RB = Rank(B);
                if (RA != RB) return RA < RB ? -1 : 1;
            }
            const int R = ByName(A, B);
            return R < 0 ? -1 : (R > 0 ? 1 : 0);
        },
        Ascending);
}

// --- servers

void TServerListItem::CopyItem(const TServerListItem* Source) {
    if (!Source) return;
    FServerClass = Source->FServerClass;
    DatabaseName = Source->DatabaseName;
    FPassword = Source->FPassword;
    FUserName = Source->FUserName;
    FServerName = Source->FServerName;
    Favourite = Source->Favourite;
}

void TServerListItem::Assign(const TPersistent* Source) {
    const auto* S = As<TServerListItem>(Source);
    if (!S) return TCollectionItem::Assign(Source);
    // CopyItem leaves out the port and the save flag, so a full copy adds them here.
    CopyItem(S);
    FPort = S->FPort;
    FSavePassword = S->FSavePassword;
}

TServerListItem* TServerList::Add() {
    return static_cast<TServerListItem*>(TCollection::Add());
}

TServerListItem* TServerList::Insert(int Index) {
    return static_cast<TServerListItem*>(TCollection::Insert(Index));
}

// Returns the first entry of that name and server class, whatever its database, or -1.
int TServerList::IndexOf(const QString& ServerName, TServerClass ServerClass, bool IgnoreCase) const {
    const QString Want = IgnoreCase ? LowerCase(ServerName) : ServerName;
    for (int I = 0; I < Count(); ++I) {
        const TServerListItem* S = GetItem(I);
        if (S->ReadServerClass() != ServerClass) continue;
        if ((IgnoreCase ? LowerCase(S->ReadServerName()) : S->ReadServerName()) == Want) return I;
    }
    return -1;
}

void TServerList::Import(const QString& CommaServerList, TServerClass AsServerClass) {
    for (const QString& Raw : CommaServerList.split(QLatin1Char(','))) {
        const QString Name = Raw.trimmed();
        // Entries added earlier in this loop are seen by IndexOf too, so repeats within the text
        // are dropped: "A, a,,B" adds only A and B to an empty list.
        if (Name.isEmpty() || IndexOf(Name, AsServerClass, true) >= 0) continue;
        TServerListItem* S = Add();
        S->WriteServerClass(AsServerClass);
        S->WriteServerName(Name);
    }
}

// Finds or makes the entry for a database on the server at Index. An existing entry for the same
// server, class and database is returned as it is; next, an entry without a database is filled in;
// only then is a copy inserted. An index out of range gives null.
TServerListItem* TServerList::AddDB(int Index, const QString& DBText) {
    if (Index < 0 || Index >= Count()) return nullptr;
    TServerListItem* At = GetItem(Index);
    for (int I = 0; I < Count(); ++I) {
        TServerListItem* S = GetItem(I);
        if (SameText(S->ReadServerName(), At->ReadServerName()) && S->ReadServerClass() == At->ReadServerClass() &&
            SameText(S->DatabaseName, DBText))
            return S;
    }
    if (At->DatabaseName.isEmpty()) {
        At->DatabaseName = DBText;
        return At;
    }
    TServerListItem* Copy = Insert(Index);
    // The insertion moved the original down one place: with Index 2 the copy sits at 2 and its
    // model at 3.
    Copy->CopyItem(GetItem(Index + 1));
    Copy->DatabaseName = DBText;
    return Copy;
}

// An empty list gives 0; a list without favourites gives 1, since its highest rank is 0.
int TServerList::NextFavourite() const {
    if (Count() == 0) return 0;
    int Highest = std::numeric_limits<int>::min();
    for (int I = 0; I < Count(); ++I)
        Highest = std::max(Highest, GetItem(I)->Favourite);
    return Highest + 1;
}

void TServerList::Favourite(int Index) {
    if (Index < 0 || Index >= Count()) return;
    const QString Name = GetItem(Index)->ReadServerName();
    // Taken once before the loop, so all entries of this server name, whatever their class or
    // database, share one rank.
    const int Rank = NextFavourite();
    for (int I = 0; I < Count(); ++I)
        if (SameText(GetItem(I)->ReadServerName(), Name)) GetItem(I)->Favourite = Rank;
}

// Unlike the groups' version, this leaves the other ranks alone, so gaps may remain. NextFavourite
// goes by the highest rank and copes with them.
void TServerList::ClearFavourite(const TServerListItem* Value) {
    if (!Value) return;
    const QString Name = Value->ReadServerName();
    for (int I = 0; I < Count(); ++I)
        if (SameText(GetItem(I)->ReadServerName(), Name)) GetItem(I)->Favourite = 0;
}

void TServerList::Exchange(int Source, int Target) {
    if (Source < 0 || Target < 0 || Source >= Count() || Target >= Count() || Source == Target) return;
    TServerListItem Temp;
    // Swaps values between the items through a temporary; the item objects stay at their indexes,
    // so pointers to them remain in place.
    Temp.CopyItem(GetItem(Source));
    GetItem(Source)->CopyItem(GetItem(Target));
    GetItem(Target)->CopyItem(&Temp);
}

void TServerList::DeleteItem(TServerListItem* Item) {
    // The qualifier is needed because this class's own IndexOf, which searches by name, hides the
    // one that takes an item. An item not in the list is ignored.
    const int I = TCollection::IndexOf(Item);
    if (I >= 0) Delete(I);
}

void TServerList::ClearUnsavedPasswords() {
    for (int I = 0; I < Count(); ++I)
        if (!GetItem(I)->ReadSavePassword()) GetItem(I)->WritePassword(QString());
}

// --- history

void THistoryItem::Assign(const TPersistent* Source) {
    const auto* S = As<THistoryItem>(Source);
    if (!S) return TCollectionItem::Assign(Source);
    PID = S->PID;
    HistoryName = S->HistoryName;
    LastUsed = S->LastUsed;
    Frequency = S->Frequency;
    ProjectType = S->ProjectType;
    ProjectDesc = S->ProjectDesc;
}

THistoryItem* THistoryList::Add() {
    return static_cast<THistoryItem*>(TBaseCollection::Add());
}

THistoryItem* THistoryList::FindByID(int Value) const {
    for (int I = 0; I < Count(); ++I)
        if (GetItem(I)->PID == Value) return GetItem(I);
    return nullptr;
}

THistoryItem* THistoryList::FindByName(const QString& Value) const {
    for (int I = 0; I < Count(); ++I)
        if (SameText(GetItem(I)->HistoryName, Value)) return GetItem(I);
    return nullptr;
}

void THistoryList::Sort(bool Ascending) {
    // Read once, so that entries without a date compare equal to each other throughout the sort. A
    // LastUsed of 0 counts as used just now.
    const double Now = NowAsDays();
    auto When = [Now](const THistoryItem* H) { return H->LastUsed == 0 ? Now : H->LastUsed; };
    CustomSort(
        [&](TBaseCollection* List, int I1, int I2) {
            const double A = When(List->Item<THistoryItem>(I1)), B = When(List->Item<THistoryItem>(I2));
            return A < B ? -1 : (A > B ? 1 : 0);
        },
        Ascending);
}

// --- two writers of one list file

namespace {

// Admits plain values that are both stored and writable. Other kinds, such as objects, neither
// count as a difference nor get copied.
bool Weighed(const TPropInfo& Prop) {
    switch (Prop.Kind()) {
    case TPropKind::Integer:
    case TPropKind::Boolean:
    case TPropKind::Enumeration:
    case TPropKind::Set:
    case TPropKind::Int64:
    case TPropKind::Float:
    case TPropKind::Text:
        return Prop.Stored() && Prop.Writable();
    default:
        return false;
    }
}

bool SameValue(const TPropInfo& Prop, const TPersistent& A, const TPersistent& B) {
    if (Prop.Kind() == TPropKind::Float) return Prop.GetFloat(&A) == Prop.GetFloat(&B);
    if (Prop.Kind() == TPropKind::Text) return Prop.GetText(&A) == Prop.GetText(&B);
    // Integers, flags, enumerations, sets and 64-bit values are all read as ordinals. A kind newly
    // admitted by Weighed must be readable here as well.
    return Prop.GetOrd(&A) == Prop.GetOrd(&B);
}

// The three-way rule over items found by a key; Mine's items are copied into Out in Mine's order, then what only
// Disk holds. Clash says whether two items both sides added under one key are two (Mine's then moves, Move gives
// it its new key); Keep whether an item the other side removed stays although unchanged on this side.
template <class TList, class TItem, class TKey>
void MergeByKey(const TList& Base, const TList& Mine, const TList& Disk, TList& Out, const TKey& Key,
                const std::function<bool(const TItem& M, const TItem& D)>& Clash,
                const std::function<void(TItem& Moved)>& Move, const std::function<bool(const TItem&)>& Keep) {
    using K = decltype(Key(*Mine.GetItem(0)));
    // The index points into the lists, which therefore must not change during the merge; results
    // go to Out alone. Where one list repeats a key, its last item is the one found.
    const auto Index = [&](const TList& L) {
        QHash<K, const TItem*> ByKey;
        for (int I = 0; I < L.Count(); ++I)
            ByKey.insert(Key(*L.GetItem(I)), L.GetItem(I));
        return ByKey;
    };
    const auto InBase = Index(Base), InMine = Index(Mine), InDisk = Index(Disk);
    const auto Append = [&](const TItem& From) -> TItem& {
        // Calls the base Add on purpose: TProjectGroups::Add would reserve a new GroupID for every
        // copied group.
        auto* Copy = static_cast<TItem*>(Out.TCollection::Add());
        Copy->Assign(&From);
        return *Copy;
    };
    for (int I = 0; I < Mine.Count(); ++I) {
        const TItem& M = *Mine.GetItem(I);
        const TItem* B = InBase.value(Key(M));
        const TItem* D = InDisk.value(Key(M));
        // Neither side got this key from Base, and the two items are different things. Mine's copy
        // in Out takes a new key, while Mine itself keeps the old one, so the Disk loop can still
        // detect the clash.
        if (!B && D && Clash(M, *D)) {
            Move(Append(M));
        } else if (D) {
            TItem& Copy = Append(M);
            // With no Base item there is nothing to tell who changed what, so Mine's values stand
            // as they are.
            if (B) TakeOthersChanges(Copy, M, *B, *D);
        } else if (!B || !SameStoredValues(M, *B) || Keep(M)) {
            // Added here, or removed there but changed (or still named) here.
            Append(M);
        }
    }
    for (int I = 0; I < Disk.Count(); ++I) {
        const TItem& D = *Disk.GetItem(I);
        const TItem* B = InBase.value(Key(D));
        const TItem* M = InMine.value(Key(D));
        // Already merged in the first loop, except in a clash, where Disk's item still has to be
        // added under the key it holds.
        if (M && (B || !Clash(*M, D))) continue;
        // Removed here and not changed there since.
        if (!M && B && SameStoredValues(D, *B) && !Keep(D)) continue;
        // What gets here was added on Disk, changed there after its removal here, is still kept by
        // Keep, or clashed.
        Append(D);
    }
}

} // namespace

// Walks the properties of A's class for both objects, so B must be of the same class.
bool SameStoredValues(const TPersistent& A, const TPersistent& B) {
    for (const TPropInfo& Prop : A.ClassType()->Props())
        if (Weighed(Prop) && !SameValue(Prop, A, B)) return false;
    return true;
}

void TakeOthersChanges(TPersistent& Into, const TPersistent& Mine, const TPersistent& Base, const TPersistent& Other) {
    // Decided for each property: with Base 0 and Mine 0, an Other of 2 is taken; had Mine changed
    // it to 1, the 1 would stay. Fields that are not published, such as DisplayPosition, keep
    // Mine's value.
    for (const TPropInfo& Prop : Into.ClassType()->Props())
        if (Weighed(Prop) && SameValue(Prop, Mine, Base) && !SameValue(Prop, Other, Base))
            Prop.CopyValue(&Other, &Into);
}

void TakeStoredValues(TPersistent& Into, const TPersistent& From) {
    for (const TPropInfo& Prop : Into.ClassType()->Props())
        if (Weighed(Prop) && !SameValue(Prop, Into, From)) Prop.CopyValue(&From, &Into);
}

QHash<int, int> MergeProjectGroups(const TProjectGroups& Base, TProjectGroups& Mine, const TProjectGroups& Disk,
                                   const std::function<bool(int GroupID)>& InUse) {
    // A placeholder is no group of this writer's: the other writer's group of its GroupID replaces it.
    TProjectGroups Own;
    for (int I = 0; I < Mine.Count(); ++I) {
        const TProjectGroup* G = Mine.GetItem(I);
        const int AtDisk = G->Placeholder ? Disk.IDPosInList(G->GroupID) : -1;
        // The base Add again, so that building this working copy reserves no IDs.
        Own.TCollection::Add()->Assign(AtDisk >= 0 ? static_cast<const TPersistent*>(Disk.GetItem(AtDisk)) : G);
    }
    // The 0 keeps new IDs at 1 or above even if all three lists are empty. Counting all three
    // means a moved group cannot land on an ID any of them knows.
    int Highest = std::max({0, Base.HighestID(), Mine.HighestID(), Disk.HighestID()});
    QHash<int, int> Moved;
    TProjectGroups Out;
    MergeByKey<TProjectGroups, TProjectGroup>(
        Base, Own, Disk, Out, [](const TProjectGroup& G) { return G.GroupID; },
        [](const TProjectGroup& M, const TProjectGroup& D) {
            // One GroupID with two names means two groups; names that differ only in case are the
            // same group.
            return !M.Placeholder && !SameText(M.GroupName, D.GroupName);
        },
        [&](TProjectGroup& G) {
            // The old ID has to be recorded before it is overwritten. If the highest is 7 and both
            // sides added a 5 under different names, Mine's becomes 8 and the result maps 5 to 8.
            Moved.insert(G.GroupID, ++Highest);
            G.GroupID = Highest;
        },
        [&](const TProjectGroup& G) { return InUse && InUse(G.GroupID); });
    // Must come before the Assign, which carries the mark over to Mine.
    Out.WriteHighestID(Highest);
    Mine.Assign(&Out);
    return Moved;
}

void MergeServerLists(const TServerList& Base, TServerList& Mine, const TServerList& Disk) {
    TServerList Out;
    MergeByKey<TServerList, TServerListItem>(
        Base, Mine, Disk, Out,
        [](const TServerListItem& S) {
            // Lower case makes "SRV1" and "srv1" one server. The two texts go into a single arg
            // call, so a "%3" inside a server name is not taken for a placeholder.
            return QStringLiteral("%1:%2:%3")
                .arg(int(S.ReadServerClass()))
                .arg(LowerCase(S.ReadServerName()), LowerCase(S.DatabaseName));
        },
        [](const TServerListItem&, const TServerListItem&) { return false; }, [](TServerListItem&) {},
        [](const TServerListItem&) { return false; });
    Mine.Assign(&Out);
}
