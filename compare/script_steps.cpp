/*
 * Keeps a queue of script steps and puts them into the order in which they are written. A step
 * pairs a source and a target object with one drop and one create action; NewScript queues it
 * unless an equal one is there. Look-ups go through an index by object, built on first need and
 * rebuilt when the queue no longer matches it. OrderByPhase spreads a list over the rows of a
 * fixed phase table by the action of one side, then has a dependency sorter order each phase.
 * Without a queue, look-ups report no match.
 */
#include "compare/script_steps.h"

#include "compare/depend_sorter.h"
#include "core/model/base_object.h"
#include "core/model/permission.h"

#include <QMetaEnum>
#include <algorithm>
#include <array>
#include <bit>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// The row number is the phase, so the order of the rows is the order of the script: tdDropRefFK in
// row 16 comes before tdDropTable in row 31, and tdCreateRefFK in row 49 after tdRecreateTable in
// row 46. The order within a row has no effect. An empty row only keeps the numbers after it in
// place.
const std::vector<std::vector<TDescription>>& PhaseActions() {
    static const std::vector<std::vector<TDescription>> Table = {
        /*  0 */ {tdStopDDLTrigger, tdDropSecPolicy, tdEarlyDropRole},
        /*  1 */ {tdCreateRole},
        /*  2 */ {tdAlterAuth},
        /*  3 */ {tdAlterCommon, tdAlterDBChangeTrack},
        /*  4 */ {tdDropDDLTrigger, tdDropAllProps},
        /*  5 */ {tdDropProperty, tdReallyDropProperty},
        /*  6 */ {tdDropPerm},
        /*  7 */ {tdDropAllTriggers},
        /*  8 */ {tdDropAllIndexes},
        /*  9 */ {tdDropAllFKs},
        /* 10 */ {tdDropSecXMLIndex},
        /* 11 */ {tdDropXMLIndex},
        /* 12 */ {tdDropViewSecIndex},
        /* 13 */ {tdSearchListOff},
        /* 14 */ {tdDropFullTextVIndex, tdDropFullTextIndex},
        /* 15 */ {tdDropFullTextIndexCol},
        /* 16 */ {tdDropRefFK},
        /* 17 */ {tdDropViewIndex, tdDropTblChange},
        /* 18 */ {},
        /* 19 */ {tdDropConstraint},
        /* 20 */ {tdUnbindDefault, tdDropDefault},
        /* 21 */ {tdUnbindRule},
        /* 22 */ {tdUnBindUDT},
        /* 23 */ {tdDropSpatialIndex, tdDropIndex, tdDropPK},
        /* 24 */ {tdDropViewTrigger, tdDropTrigger},
        /* 25 */ {tdDropSchemaBoundView, tdDropView, tdDropTmpView},
        /* 26 */ {},
        /* 27 */ {tdDropDependObject},
        /* 28 */ {tdDropRule},
        /* 29 */ {},
        /* 30 */ {},
        /* 31 */
        {tdDropSequence, tdDropComputedColumn, tdAlterDownUDT, tdDropRefreshView, tdStopIndexVer, tdDropTableItem,
         tdDropTable, tdDropUDT, tdDropSPLItem, tdDropSBFunc, tdDropObject, tdDropColumn, tdDropObjectItem},
        /* 32 */ {tdDropService},
        /* 33 */ {tdDropContract, tdDropQueue},
        /* 34 */ {tdDropMessageType, tdDropAssembly, tdDropPackBody},
        /* 35 */ {tdDropCatalog, tdDropPackage},
        /* 36 */ {tdDisableTrigger},
        /* 37 */ {tdFixColsForDropSchemaCol},
        /* 38 */ {tdDropSchemaCollection},
        /* 39 */ {tdSetFileStream},
        /* 40 */ {tdCreateSchema, tdCreateSpecialSchema, tdRecreateTableNoEnc},
        /* 41 */ {tdCreateAssembly, tdAlterAssembly, tdCreateCMK, tdCreateCEK},
        /* 42 */ {tdCreatePartition},
        /* 43 */ {tdCreateSchemaCollection},
        /* 44 */ {tdCreateMessageType},
        /* 45 */ {tdRetColsForDropCollect},
        /* 46 */
        {tdCreateSequence,
         tdCreateUDTObject,
         tdCreateEarlyArchiveObject,
         tdRecreateTable,
         tdCreateColumn,
         tdAlterColumn,
         tdUpdateTableCreates,
         tdAlterTableItem,
         tdAlterTableItemEx,
         tdAlterAutoInc,
         tdAlterCharset,
         tdAlterCollat,
         tdAlterAllThree,
         tdCreateTablePK,
         tdCreateTableItem,
         tdAlterObjectItem,
         tdAlterOraConstraint,
         tdCreateObjectItem,
         tdCreatePackage,
         tdCreatePackBody,
         tdAlterDefObject,
         tdCreateObject,
         tdCreateQueue,
         tdCreateService,
         tdCreateConstraints,
         tdCreateView,
         tdCreateSPLItem,
         tdAlterObject,
         tdAlterDefView,
         tdAlterUDTObject,
         tdUpdateTableDrops,
         tdCreateSchemaBoundView,
         tdCreateAllIndexes,
         tdCreateXMLIndex,
         tdCreatePXMLIndex,
         tdCreateSecXMLIndex,
         tdCreateSecSecXMLIndex,
         tdStartIndexVer},
        /* 47 */ {tdCreateArchiveObject},
        /* 48 */ {tdCreateTrigger, tdCreateViewTrigger, tdCreateTriggers},
        /* 49 */ {tdCreateRefFK, tdNoCheckCreateRefFK},
        /* 50 */ {tdCreateChecks},
        /* 51 */ {tdCreateRule},
        /* 52 */ {tdAlterRoleMember},
        /* 53 */ {tdDropCEK, tdDropCMK, tdAlterUpUDT},
        /* 54 */ {tdCreateDefault, tdBindDefault, tdBindRule, tdReBind},
        /* 55 */ {tdCreateViewIndex, tdCreateSecViewIndex},
        /* 56 */ {tdCreateExtProps, tdAlterExtProp, tdCreateExtProp},
        /* 57 */ {tdCreatePerms, tdCreateSecPolicy, tdAlterPerm, tdCreatePerm, tdCreateAuth},
        /* 58 */ {tdEnableTrigger},
        /* 59 */ {tdCreateCatalog, tdAlterCatalog},
        /* 60 */ {tdCreateFullTextIndex, tdAlterFullTextIndex},
        /* 61 */ {tdCreateFullTextIndexCol},
        /* 62 */ {tdDropConstraintLater, tdDropPartitionLater},
        /* 63 */ {tdDropPartitionFLater},
        /* 64 */ {tdDropRole},
        /* 65 */ {tdDropSchemaCollectionLater},
        /* 66 */ {tdDropSchema},
        /* 67 */ {tdDropUser},
        /* 68 */ {tdStartDDLTrigger},
    };
    return Table;
}

// The table turned both ways: Sets tells which actions a phase holds, PhaseOf which phase an
// action has, so neither question searches the rows.
struct TPhaseTable {
    std::array<TDescriptionSet, PhaseCount> Sets;
    std::array<int, DescriptionCount> PhaseOf;
    TPhaseTable() {
        // -1 stands for an action without a row; OrderByPhase puts the steps of such actions last.
        PhaseOf.fill(-1);
        const auto& Actions = PhaseActions();
        // Rows are read by index, so the table needs at least PhaseCount of them.
        for (int Phase = 0; Phase < PhaseCount; ++Phase)
            for (TDescription Action : Actions[size_t(Phase)]) {
                Sets[size_t(Phase)].set(size_t(Action));
                // The first row wins: an action listed in rows 5 and 9 would be in both sets but
                // have phase 5.
                if (PhaseOf[size_t(Action)] < 0) PhaseOf[size_t(Action)] = Phase;
            }
    }
};

const TPhaseTable& Phases() {
    // Built once, on the first call, and only read afterwards, so the references PhaseSet hands
    // out stay valid.
    static const TPhaseTable Table;
    return Table;
}

// The cast gives null for a null object as well as for one that is no TBaseObject; the name is
// empty in both cases.
QString NameOf(const TBasicObject* Obj) {
    const auto* Named = dynamic_cast<const TBaseObject*>(Obj);
    return Named ? Named->DisplayName() : QString();
}

// An item that is missing or is no TBaseObject goes by the name of its table. A TBaseObject keeps
// its own display name even if that is empty.
QString SideName(const TBasicObject* Item, const TBaseObject* Table) {
    if (dynamic_cast<const TBaseObject*>(Item)) return NameOf(Item);
    return Table ? Table->DisplayName() : QString();
}

int CompareOrdinal(int A, int B) {
    // Compares instead of subtracting, because the difference of two ints can overflow.
    return A < B ? -1 : (A > B ? 1 : 0);
}

// Orders by the numeric value of the action, which is not its phase. Steps with the same action go
// by ID, so their order does not hang on how the sort treats equal items.
int SortByDrop(const TPersistent* Item1, const TPersistent* Item2) {
    const auto* A = static_cast<const TDependItem*>(Item1);
    const auto* B = static_cast<const TDependItem*>(Item2);
    const int R = CompareOrdinal(A->DropAction, B->DropAction);
    return R ? R : CompareOrdinal(A->ID, B->ID);
}

int SortByCreate(const TPersistent* Item1, const TPersistent* Item2) {
    const auto* A = static_cast<const TDependItem*>(Item1);
    const auto* B = static_cast<const TDependItem*>(Item2);
    const int R = CompareOrdinal(A->CreateAction, B->CreateAction);
    return R ? R : CompareOrdinal(A->ID, B->ID);
}

// A parent that is no TBaseObject becomes null here, and the step then counts as having no table
// on that side.
TBaseObject* AsOwner(TBasicObject* Obj) {
    return dynamic_cast<TBaseObject*>(Obj);
}

} // namespace

// Gives the enumerator's name for the actions in Named and the plain number for the others. A
// value out of range also comes back as digits, so -1 gives "-1".
QString DescriptionToText(TDescription Action) {
    static const TDescriptionSet Named = [] {
        TDescriptionSet S;
        for (int I = tdNone; I <= tdTrigger; ++I)
            S.set(size_t(I));
        for (TDescription D : {tdStopDDLTrigger,
                               tdDropAllProps,
                               tdDropProperty,
                               tdDropPerm,
                               tdDropXMLIndex,
                               tdDropFullTextIndex,
                               tdDropRefFK,
                               tdDropSchemaBoundView,
                               tdDropConstraint,
                               tdUnbindDefault,
                               tdDropDefault,
                               tdUnBindUDT,
                               tdDropComputedColumn,
                               tdAlterDownUDT,
                               tdDropView,
                               tdDropRule,
                               tdDropIndex,
                               tdDropPK,
                               tdDropTrigger,
                               tdDropTableItem,
                               tdDropTable,
                               tdDropUDT,
                               tdDropObject,
                               tdDropColumn,
                               tdCreateUDTObject,
                               tdRecreateTable,
                               tdCreateColumn,
                               tdAlterColumn,
                               tdUpdateTableCreates,
                               tdAlterTableItem,
                               tdCreateTableItem,
                               tdAlterDefObject,
                               tdCreateObject,
                               tdCreateConstraints,
                               tdAlterObject,
                               tdAlterUDTObject,
                               tdCreateTrigger,
                               tdCreateViewTrigger,
                               tdCreateRefFK,
                               tdCreateTriggers,
                               tdCreateChecks,
                               tdUpdateTableDrops,
                               tdAlterUpUDT,
                               tdBindRule,
                               tdCreateSchemaBoundView,
                               tdCreateExtProps,
                               tdCreatePerms,
                               tdAlterExtProp,
                               tdAlterPerm,
                               tdReBind,
                               tdCreateFullTextIndex,
                               tdCreateExtProp,
                               tdCreatePerm,
                               tdStartDDLTrigger})
            S.set(size_t(D));
        return S;
    }();
    // The range is tested first, so the set is not asked for a position it does not have.
    if (int(Action) < 0 || int(Action) >= DescriptionCount || !Named.test(size_t(Action)))
        return QString::number(int(Action));
    // This text differs from the enumerator in the case of its last letter, so the meta-enum
    // cannot supply it.
    if (Action == tdDropPK) return QStringLiteral("tdDropPk");
    return QString::fromLatin1(QMetaEnum::fromType<TDescription>().valueToKey(Action));
}

QString TDependItem::SourceName() const {
    return SideName(SrcDepend, SrcTable);
}

QString TDependItem::TargetName() const {
    return SideName(TgtDepend, TgtTable);
}

TDepender::TDepender() {
    FHasStopDDLTrigger = false;
    FRemovedStartDDL = false;
    FCvtTo = ctSqlSvr;
    // While the base is being constructed, the virtual call runs this class's version; the
    // override in TScriptManager is not reached from here.
    WriteIsMemType(0);
}

TDepender::~TDepender() = default;

void TDepender::UseAlertList(TAlertList* Value) {
    // Null leaves the present list in use, so this call cannot take a list away.
    if (Value) FAlerts = Value;
}

// A step is found under each object it names, which never changes once queued; the actions may, so every hit is
// checked on the step itself. A look-up by no object at all scans the queue.
struct TDepender::TStepIndex {
    // List, Count and Last record the queue as it was when the index was last brought up to date;
    // Current compares them with the queue of the moment.
    const TBaseList* List = nullptr;
    int Count = -1;
    const TPersistent* Last = nullptr;
    // Per object its newest entry, in one open-addressed table (a power of two, at most half full): a look-up reads
    // one run of slots rather than a node. Entries chain to the older ones of their object.
    struct TSlot {
        // Null marks a free slot, which is why null objects are never entered.
        const void* Key = nullptr;
        int Newest = -1;
    };
    std::vector<TSlot> Slots;
    // Counts distinct objects, not steps, and decides when the table grows.
    size_t Used = 0;
    // 64 less the number of index bits: a table of 64 slots has 58, which leaves the top six bits
    // of the product. The initial 64 stands only while there are no slots.
    int Shift = 64;
    // The number beside each step is the next older entry of the same object, or -1 at the end of
    // the chain.
    std::vector<std::pair<TDependItem*, int>> Entries;

    void Clear() {
        Slots.clear();
        Used = 0;
        Entries.clear();
    }
    // Returns the slot that holds Key, or the free one where it belongs. The table must not be
    // empty: callers either test for that or grow it first.
    size_t SlotOf(const void* Key) const {
        const size_t Mask = Slots.size() - 1;
        // Fibonacci hashing: the product's top bits spread pointers of any alignment over the table.
        size_t I = size_t((quint64(quintptr(Key)) * 0x9E3779B97F4A7C15ull) >> Shift);
        // Ends even for an unknown key, because at least half of the slots are free. The mask
        // wraps the walk around, which needs a size that is a power of two.
        while (Slots[I].Key && Slots[I].Key != Key)
            I = (I + 1) & Mask;
        return I;
    }
    int NewestOf(const void* Key) const {
        if (Slots.empty()) return -1;
        const TSlot& S = Slots[SlotOf(Key)];
        return S.Key ? S.Newest : -1;
    }
    void SetNewest(const void* Key, int Entry) {
        // Growing moves the slots, so it has to come before the search. With 64 slots, 32 objects
        // fit; at the next call (32 + 1) * 2 = 66 exceeds 64 and the table doubles to 128.
        if ((Used + 1) * 2 > Slots.size()) Grow();
        TSlot& S = Slots[SlotOf(Key)];
        if (!S.Key) {
            S.Key = Key;
            ++Used;
        }
        S.Newest = Entry;
    }
    void Grow() {
        std::vector<TSlot> Old = std::move(Slots);
        const size_t Size = std::max<size_t>(64, Old.size() * 2);
        Slots.assign(Size, TSlot{});
        Shift = 64 - std::countr_zero(Size);
        // A slot's place depends on Shift, so each used one is placed anew. The chains in Entries
        // stay as they are, since slots refer to them by number.
        for (const TSlot& S : Old)
            if (S.Key) Slots[SlotOf(S.Key)] = S;
    }
    void Add(TDependItem* D) {
        const void* Keys[] = {D->SrcDepend, D->TgtDepend, D->SrcTable, D->TgtTable};
        // An object named in two roles, say as source item and as source table, is entered once;
        // otherwise a look-up would meet the same step twice.
        for (int I = 0; I < 4; ++I)
            if (Keys[I] && std::find(Keys, Keys + I, Keys[I]) == Keys + I) {
                // The older entry must be read before SetNewest replaces it. If an object's first
                // step is entry 0 with -1 behind it and its second is entry 4, then entry 4 points
                // to 0 and the look-up reads 4, then 0.
                Entries.emplace_back(D, NewestOf(Keys[I]));
                SetNewest(Keys[I], int(Entries.size()) - 1);
            }
    }
    void Note(const TBaseList* L) {
        List = L;
        Count = L->Count();
        Last = Count > 0 ? L->Items(Count - 1) : nullptr;
    }
    bool Current(const TBaseList* L) const {
        // Takes the same short time for a queue of any length. A reordering that keeps the last
        // step in place passes, and the index still serves, because it holds steps and not
        // positions.
        return List == L && Count == L->Count() && Last == (Count > 0 ? L->Items(Count - 1) : nullptr);
    }
    // Calls Fn for the steps naming Key (every step without one) until it returns true.
    template <class F> bool Any(const TBaseList* L, const void* Key, F&& Fn) const {
        if (!Key) {
            for (int I = 0; I < L->Count(); ++I)
                if (auto* D = L->Item<TDependItem>(I); D && Fn(D)) return true;
            return false;
        }
        // Steps come newest first, so a caller that wants the earliest one must not stop at the
        // first hit.
        for (int E = NewestOf(Key); E >= 0; E = Entries[size_t(E)].second)
            if (Fn(Entries[size_t(E)].first)) return true;
        return false;
    }
};

// FDependentList must be set; the callers test it before they come here.
TDepender::TStepIndex& TDepender::StepIndex() const {
    if (!FStepIndex) FStepIndex = std::make_unique<TStepIndex>();
    TStepIndex& X = *FStepIndex;
    if (!X.Current(FDependentList)) {
        X.Clear();
        for (int I = 0; I < FDependentList->Count(); ++I)
            if (auto* D = FDependentList->Item<TDependItem>(I)) X.Add(D);
        X.Note(FDependentList);
    }
    return X;
}

void TDepender::NewScript(TBasicObject* Source, TBasicObject* SourceParent, TBasicObject* Target,
                          TBasicObject* TargetParent, TDescription DropAction, TDescription CreateAction,
                          bool CreateFromTarget) {
    if (!FDependentList) return;
    TBaseObject* SrcTable = AsOwner(SourceParent);
    TBaseObject* TgtTable = AsOwner(TargetParent);
    TStepIndex& X = StepIndex();
    // An equal step names the same objects in the same roles, so the chain of any one of them is
    // enough to find it. The first that is not null is taken.
    const void* Key = Source     ? static_cast<const void*>(Source)
                      : Target   ? static_cast<const void*>(Target)
                      : SrcTable ? static_cast<const void*>(SrcTable)
                                 : static_cast<const void*>(TgtTable);
    if (X.Any(FDependentList, Key, [&](const TDependItem* D) {
            // All seven values must agree. The same objects with another action, or with the other
            // UseTarget, make a step of their own.
            return D->SrcDepend == Source && D->TgtDepend == Target && D->SrcTable == SrcTable &&
                   D->TgtTable == TgtTable && D->DropAction == DropAction && D->CreateAction == CreateAction &&
                   D->UseTarget == CreateFromTarget;
        }))
        return;
    auto* Item = new TDependItem;
    Item->SrcDepend = Source;
    Item->SrcTable = SrcTable;
    Item->TgtDepend = Target;
    Item->TgtTable = TgtTable;
    Item->DropAction = DropAction;
    Item->CreateAction = CreateAction;
    Item->UseTarget = CreateFromTarget;
    Item->ID = FDependentList->Add(Item);
    // The index is extended along with the queue. Without these two calls the next look-up would
    // find the count changed and rebuild the index for each queued step.
    X.Add(Item);
    X.Note(FDependentList);
}

// Looks at the source table and the create action only; a step that has AObject as its target
// table or as its item does not count.
bool TDepender::ObjExistsForAction(const TBaseObject* AObject, TDescription AAction) const {
    if (!FDependentList) return false;
    return StepIndex().Any(FDependentList, AObject,
                           [&](const TDependItem* D) { return D->SrcTable == AObject && D->CreateAction == AAction; });
}

// Returns the lowest position in the queue of a step with AObj on the chosen side, or -1. A null
// AParent accepts every parent.
int TDepender::ObjInActionList(const TBasicObject* AObj, const TBasicObject* AParent, bool InTgt) const {
    if (!FDependentList) return -1;
    int First = -1;
    StepIndex().Any(FDependentList, AObj, [&](const TDependItem* D) {
        if ((InTgt ? D->TgtDepend : D->SrcDepend) != AObj) return false;
        if (AParent && (InTgt ? D->TgtTable : D->SrcTable) != AParent) return false;
        // a step's number is its place when queued; a reordered or shortened queue moved it
        int At = D->ID;
        // If a step was queued as number 5 and one before it has been deleted, position 5 no
        // longer holds it, and the slower IndexOf finds it at 4.
        if (At < 0 || At >= FDependentList->Count() || FDependentList->Items(At) != D) At = FDependentList->IndexOf(D);
        if (At >= 0 && (First < 0 || At < First)) First = At;
        // Returning false keeps the search going, since a step met later may stand earlier in the
        // queue.
        return false;
    });
    return First;
}

// Takes out the steps whose table on either side is AParent, but keeps those that re-create a
// table.
void TDepender::ChangeScript(const TBaseObject* AParent) {
    if (!FDependentList) return;
    // Runs backwards, so a deletion does not shift the positions still to be visited.
    for (int I = FDependentList->Count() - 1; I >= 0; --I) {
        const auto* D = FDependentList->Item<TDependItem>(I);
        if (D && (D->SrcTable == AParent || D->TgtTable == AParent) && D->CreateAction != tdRecreateTable)
            FDependentList->Delete(I);
    }
}

// Cuts the queue back to its first BackToItem steps. A number at or above the count changes
// nothing; zero or less empties the queue.
void TDepender::ResetDependent(int BackToItem) {
    if (!FDependentList) return;
    while (FDependentList->Count() > 0 && FDependentList->Count() > BackToItem)
        FDependentList->Delete(FDependentList->Count() - 1);
}

void TDepender::AddAlert(TErrorState Level, const QString& Header, const QString& Detail, int ObjectType,
                         const QString& ObjectName, bool Drop) noexcept {
    if (FAlerts) FAlerts->AddAlert(Level, Header, Detail, ObjectType, ObjectName, Drop);
}

void TDepender::ClearAlerts() {
    if (FAlerts) FAlerts->Clear();
}

void TDepender::SortSteps(TBaseList* AList, bool ByDrop) {
    if (AList) AList->Sort(ByDrop ? &SortByDrop : &SortByCreate);
}

// Sorts by action value and ID, not by phase, and then the dependency list of the same side: the
// target's for drops, the source's for creates. A missing dependency list does not stop the
// sorting of the steps.
void TDepender::SortUsingDependencies(TBaseList* AList, bool IsDrop) {
    if (!AList) return;
    SortSteps(AList, IsDrop);
    if (TBaseList* Deps = IsDrop ? FTargetDependents : FSourceDependents) SortDependencyIDList(Deps);
}

// Returns -1 both for a value out of range and for an action that has no row.
int TDepender::FindPhase(TDescription Action) {
    if (int(Action) < 0 || int(Action) >= DescriptionCount) return -1;
    return Phases().PhaseOf[size_t(Action)];
}

const TDescriptionSet& TDepender::PhaseSet(int Phase) {
    // The checked access throws for a phase outside the table, a negative one included.
    return Phases().Sets.at(size_t(Phase));
}

// Rebuilds AList in phase order, by dependency within a phase. Without a dependency list it
// returns early and leaves AList as it was.
void TDepender::OrderByPhase(TBaseList* AList, bool IsDrop) {
    TBaseList* Deps = IsDrop ? FTargetDependents : FSourceDependents;
    if (!AList || !Deps) return;
    TBaseList DepCopy(Deps->ListName, Deps->StoreClass());
    // The copy borrows the dependencies, which still belong in Deps when it goes out of scope.
    DepCopy.OwnsObjects = false;
    for (TPersistent* P : *Deps) {
        DepCopy.Add(P);
        if (FCvtTo == ctOracle)
            if (auto* D = dynamic_cast<TDependency*>(P)) {
                // The copy holds the same objects as Deps, so the quotes disappear from the names
                // there too, and the sorter meets unquoted names through either list.
                D->ReferencingName.remove(u'"');
                D->ReferencedName.remove(u'"');
            }
    }

    std::array<std::vector<TDependItem*>, PhaseCount> Buckets;
    // Steps of no phase (alterations of packages, object refreshes) would otherwise vanish: they go last.
    std::vector<TDependItem*> NoPhase;
    for (TPersistent* P : *AList) {
        auto* D = static_cast<TDependItem*>(P);
        if (!D) continue;
        const TDescription Action = IsDrop ? D->DropAction : D->CreateAction;
        // A step whose action on this side was cleared has nothing to write here.
        if (Action == tdNone) continue;
        const int Phase = FindPhase(Action);
        (Phase < 0 ? NoPhase : Buckets[size_t(Phase)]).push_back(D);
    }
    const bool Owns = AList->OwnsObjects;
    // Ownership is off while the list is emptied, because Clear would otherwise delete the steps
    // that now wait in the buckets. The old setting returns before they are added again.
    AList->OwnsObjects = false;
    AList->Clear();
    AList->OwnsObjects = Owns;

    // One sorter serves all phases, so the reference list is generated once, from the full
    // dependency list.
    TDependSorter Sorter;
    Sorter.UseAlertList(FAlerts);
    Sorter.WriteIsDrop(IsDrop);
    Sorter.WriteCaseSensitive(FCvtTo == ctOracle);
    Sorter.WriteGlobalDependents(Deps);
    Sorter.GenerateReferenceList(Deps);

    std::unordered_set<const TDependItem*> Placed;
    auto Append = [&](TDependItem* D) {
        // A step that turns up twice is added only once, at its first place.
        if (Placed.insert(D).second) AList->Add(D);
    };
    // Dependencies act only inside a bucket. tdCreateView and tdCreateObject share phase 46 and
    // may be interleaved, while tdCreateTrigger in phase 48 follows them whatever depends on it.
    for (const auto& Bucket : Buckets) {
        if (Bucket.empty()) continue;
        TBaseList Copy(QStringLiteral("Bucket"), TDependItem::StaticClass());
        Copy.OwnsObjects = false;
        for (TDependItem* D : Bucket)
            Copy.Add(D);
        Sorter.GoAgain = true;
        Sorter.BuildIsDrop = IsDrop;
        Sorter.Scan(&Copy, &DepCopy);
        Sorter.Scan2(Copy);
        // Read only after both scans, as Copy's order at this point is the order the steps take in
        // AList.
        for (TPersistent* P : Copy)
            Append(static_cast<TDependItem*>(P));
    }
    // These keep the order they had in AList; the sorter does not see them.
    for (TDependItem* D : NoPhase)
        Append(D);
}
