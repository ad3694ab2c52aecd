/*
 * Turns the selected results of a schema comparison into an ordered queue of work items and
 * answers questions about how that queue will affect tables, columns, indexes and other objects.
 * SetProject supplies both schemas, SetDependencyLists copies their dependency entries, and
 * PreparePrimary filters the start results, raises alerts and sorts the queue. The lookup methods
 * then match objects across the two sides by name and mapped owner, reading the queue, the schemas
 * and the compare options. Alerts go to the scripter when it has a list for them and otherwise to
 * the engine's own list. Several methods only give a fixed answer or do nothing at this level.
 */
#include "compare/sync_engine_base.h"

#include "compare/script_manager.h"
#include "core/base/shared_routines.h"
#include "core/base/usage_trace.h"
#include "core/model/alert_list.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/model/constraint.h"
#include "core/model/permission.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "core/project/base_project.h"
#include "core/project/data_compare_project.h"
#include "core/settings/map_list.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

std::unique_ptr<TBaseList> NamedList(const char* Name, bool Owns) {
    auto L = std::make_unique<TBaseList>(QString::fromLatin1(Name));
    L->OwnsObjects = Owns;
    return L;
}

bool SameText(const QString& A, const QString& B) {
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// The table or view an index or column belongs to; null for other items.
TBaseObject* TableOfItem(const TBasicObject* Item) {
    if (const auto* I = dynamic_cast<const TIndex*>(Item)) return I->InTableView;
    if (const auto* C = dynamic_cast<const TColumn*>(Item)) return C->InTable;
    return nullptr;
}

// The name must match exactly, case included. Null covers a missing result, a result without
// properties and no matching group, so callers need just one test.
TCompareResultGroup* FindGroup(const TCompareResult* R, const QString& Name) {
    if (!R || !R->Properties()) return nullptr;
    for (TPersistent* P : *R->Properties())
        if (auto* G = dynamic_cast<TCompareResultGroup*>(P); G && G->ObjectType == Name) return G;
    return nullptr;
}

// The group's own flag settles it at once; otherwise a single result that is not osSame is enough.
// An unmodified group with no results counts as having no differences.
bool GroupHasDifferences(const TCompareResultGroup* G) {
    if (G->Modified) return true;
    for (int I = 0; I < G->GetResultCount(); ++I)
        if (const TCompareResult* R = G->Result(I); R && R->Status != osSame) return true;
    return false;
}

// The group holds Index as the source (or target) of an identical result.
bool HoldsSameIndex(const TCompareResultGroup* G, const TBasicObject* Index, bool AsSource) {
    // Compares pointers, not names: Index must be the very object the comparison worked on, and an
    // equal copy is not found.
    for (int I = 0; I < G->GetResultCount(); ++I) {
        const TCompareResult* R = G->Result(I);
        if (R && R->Status == osSame && (AsSource ? R->Source : R->Target) == Index) return true;
    }
    return false;
}

} // namespace

// The dependency copies are created with OwnsObjects off because SetDependencyLists fills them
// with the very entries the schemas' own lists hold.
TMakeScriptEngine::TMakeScriptEngine()
    : FSourceDepList(NamedList("Copy of Source Dep List", false)),
      FTargetDepList(NamedList("Copy of Target Dep List", false)),
      FSourceSubDepList(NamedList("A sub source dependency list", true)),
      FTargetSubDepList(NamedList("A sub target dependency list", true)),
      FDependentList(NamedList("List of Dropped Dependents", true)),
      FNewSchemaList(NamedList("List of New Needed Schema", false)) {
    AddTrace(8703);
}

TMakeScriptEngine::~TMakeScriptEngine() {
    AddTrace(8709);
    // The scripter reads the queue and the alerts: it goes first.
    FScripter.reset();
    FreeWorkItems();
}

// Takes ownership and destroys the previous scripter. Passing null is allowed: alerts then go to
// FAlerts and Generate_DBCreateScript returns an empty string.
void TMakeScriptEngine::WriteScripter(std::unique_ptr<TScriptManager> Value) {
    FScripter = std::move(Value);
}

TOptions* TMakeScriptEngine::Options() const {
    return FProject ? FProject->ReadOptions() : nullptr;
}

// A missing project, options object or compare options all give false, so owners count unless the
// option can be read and is set.
bool TMakeScriptEngine::IgnoreOwners() const {
    const TOptions* O = Options();
    const TBaseCompareOptions* C = O ? O->ReadCompareOptions() : nullptr;
    return C && C->IgnoreOwners();
}

bool TMakeScriptEngine::IgnoreObjectNameCase() const {
    const TOptions* O = Options();
    const TBaseCompareOptions* C = O ? O->ReadCompareOptions() : nullptr;
    return C && C->IgnoreObjectNameCase();
}

// Null means either no schema or a schema of another class, so callers have to test the result
// even after SetProject.
TBaseSchema* TMakeScriptEngine::SourceBase() const {
    return dynamic_cast<TBaseSchema*>(SourceSchema);
}

TBaseSchema* TMakeScriptEngine::TargetBase() const {
    return dynamic_cast<TBaseSchema*>(TargetSchema);
}

// An alert lands in one list only. Those raised before a scripter with an alert list is attached
// stay in FAlerts and are not moved over later.
void TMakeScriptEngine::AddAlert(TErrorState Level, const QString& Header, const QString& Detail, int ObjectType,
                                 const QString& ObjectName, bool Drop) {
    if (FScripter && FScripter->Alerts()) {
        FScripter->AddAlert(Level, Header, Detail, ObjectType, ObjectName, Drop);
        return;
    }
    if (!FAlerts) FAlerts = std::make_unique<TAlertList>();
    FAlerts->AddAlert(Level, Header, Detail, ObjectType, ObjectName, Drop);
}

// An existing list is emptied rather than replaced, so pointers to it stay valid.
void TMakeScriptEngine::CreateAlerts() {
    if (FAlerts)
        FAlerts->Clear();
    else
        FAlerts = std::make_unique<TAlertList>();
}

// Clearing would lose what PreparePrimary reported before the run, so its saved alerts are put
// back straight afterwards. PreparePrimary therefore has to come first.
void TMakeScriptEngine::StartRunAlerts() {
    CreateAlerts();
    if (FPreparedAlerts) FAlerts->AddList(FPreparedAlerts.get());
}

void TMakeScriptEngine::WriteAlerts(const TAlertList* Value) {
    AddTrace(8717);
    // Null leaves the current alerts as they are, while an empty list clears them.
    if (!Value) return;
    CreateAlerts();
    FAlerts->AddList(Value);
}

void TMakeScriptEngine::SetProject(TBaseProject* Value, bool) {
    AddTrace(8719);
    FProject = Value;
    if (!Value) return;
    SourceSchema = Value->SourceSchema();
    // Only a schema comparison has a target schema. For other projects TargetSchema becomes null
    // and the target lookups find nothing.
    auto* Compare = dynamic_cast<TSchemaCompareProject*>(Value);
    TargetSchema = Compare ? Compare->TargetSchema() : nullptr;
}

// Needs SetProject first, as it returns without copying when either schema is missing. Only
// pointers are copied, so the entries must outlive these lists.
void TMakeScriptEngine::SetDependencyLists() {
    AddTrace(8718);
    if (!FProject || !FProject->SourceSchema() || !TargetSchema) return;
    auto CopyInto = [](TBaseList* To, const TBaseList* From) {
        if (!From || From->Count() == 0) return;
        To->Clear();
        for (TPersistent* P : *From)
            To->Add(P);
    };
    CopyInto(FSourceDepList.get(), FProject->SourceSchema()->ComplexDependencyList());
    CopyInto(FTargetDepList.get(), TargetSchema->ComplexDependencyList());
}

void TMakeScriptEngine::GenerateScript() {
    AddTrace(8710);
    ClearForGeneration();
}

void TMakeScriptEngine::GenerateSingleScript() {
    ClearForGeneration();
}

// The case option is read again here, so a changed setting reaches IgnoreNCase with the next
// generation. The two NoTrans texts are not touched; PreparePrimary empties those.
void TMakeScriptEngine::ClearForGeneration() {
    FScript.clear();
    FPreScript.clear();
    FPostScript.clear();
    IgnoreNCase = IgnoreObjectNameCase();
}

QString TMakeScriptEngine::ScriptText() {
    return QString();
}

QString TMakeScriptEngine::Generate_DBCreateScript(const QString& Details) {
    AddTrace(8711);
    if (!FScripter) return QString();
    // Must be set before the description is built, and it stays off for whatever the scripter does
    // afterwards.
    FScripter->BasicMode = false;
    return FScripter->Describe_CreateDB(Details);
}

// Works out from the load alerts of Side which object lists are incomplete. Each name is returned
// once, in order of first appearance. Families, which may be null, additionally receives the names
// that came from a failed live load, so the caller can tell the two sources apart.
QStringList SkippedLists(const TSchema* Side, QStringList* Families) {
    QStringList Lists;
    const TAlertList* Alerts = Side ? Side->SchemaAlerts() : nullptr;
    if (!Alerts) return Lists;
    // Captures the text between the quotes: a message containing of "Tables" was skipped yields
    // Tables. Being static, the pattern is built only once.
    static const QRegularExpression ListOf(QStringLiteral("of \"([^\"]*)\" was skipped"));
    for (int I = 0; I < Alerts->Count(); ++I) {
        const TAlertListItem* A = Alerts->AlertItem(I);
        // Stays empty when a snapshot message does not fit the pattern. The empty name is still
        // added, so the caller learns that something is missing even though the kind is unknown.
        QString List;
        if (A->Header == u"Load family failed") {
            // a live load names the family it could not read
            List = A->ObjectName;
            if (Families && !Families->contains(List)) *Families << List;
        } else if (A->Header == u"Snapshot object skipped") {
            const QRegularExpressionMatch M = ListOf.match(A->Msg);
            if (M.hasMatch()) List = M.captured(1);
        } else {
            continue;
        }
        if (!Lists.contains(List)) Lists << List;
    }
    return Lists;
}

// Builds FMakeList from StartResultList in three stages: find out what the source failed to load,
// turn each selected result that may be scripted into an item, then sort. Items are appended and
// the queue is not emptied here, so FreeWorkItems has to run before a repeat.
void TMakeScriptEngine::PreparePrimary() {
    AddTrace(8714);
    if (FPreparedAlerts) FPreparedAlerts->Clear();
    // Records each alert twice: once for the current list and once in FPreparedAlerts, from which
    // StartRunAlerts restores it after clearing the current list.
    const auto Raise = [this](TErrorState Level, const QString& Header, const QString& Detail) {
        AddAlert(Level, Header, Detail);
        if (!FPreparedAlerts) FPreparedAlerts = std::make_unique<TAlertList>();
        FPreparedAlerts->AddAlert(Level, Header, Detail);
    };
    // Only a missing list is fatal. An empty one passes and simply yields no items.
    if (!StartResultList) {
        Raise(esFatal, QStringLiteral("No script data defined"),
              QStringLiteral("Cannot generate script because there is no data to script"));
        return;
    }
    FPostNoTransScript.clear();
    FPostScript.clear();
    FPreNoTransScript.clear();
    FPreScript.clear();
    FScript.clear();
    if (!FProject) return;

    const bool AzureTarget = TargetSchema && TargetSchema->SchemaLevel() == 2006;
    // A source read without some objects would have the target's copies of them dropped. Only a top-level list
    // tells the kind; an item of an inner list (a table's columns) leaves no drop and no table change safe.
    // A live load's failed family of no list of its own (certificates, permissions) drops nothing either.
    QStringList Families;
    const QStringList Skipped = SkippedLists(SourceSchema, &Families);
    bool AnyKind = false, AnyDrop = false;
    QList<int> SkippedKinds;
    // Sorts each skipped name into one of three cases. A name equal to a source list's ListName
    // blocks drops of that kind only; a failed family matching no list sets AnyDrop and blocks all
    // drops; anything else sets AnyKind, the strictest case. With no usable source schema no name
    // can match a list.
    for (const QString& List : Skipped) {
        bool Known = false;
        for (const TObjectType Kind : {otTable, otView, otSP, otFunction, otUDT, otUser, otRole, otCatalog, otSynonym})
            if (const TBaseList* L = KindList(SourceBase(), Kind); L && !List.isEmpty() && L->ListName == List) {
                SkippedKinds << int(Kind);
                Known = true;
            }
        if (Known) continue;
        if (Families.contains(List))
            AnyDrop = true;
        else
            AnyKind = true;
    }
    if (!Skipped.isEmpty())
        Raise(esFatal, QStringLiteral("Source incomplete"),
              QStringLiteral("The source was read without some of its objects (%1): no target object of those kinds "
                             "is dropped.")
                  .arg(Skipped.join(QStringLiteral(", "))));
    int Sequence = 0;
    for (const TResult& Start : *StartResultList) {
        if (Start.NotSupported || !Start.Selected) continue;
        TCompareResult* R = Start.CResult;
        // The status is seen from the target: osAdded means the object exists only there and is to
        // be dropped, while osDeleted means it exists only in the source and is to be created.
        const bool Drop = Start.Status == osAdded;
        // With AnyKind, every drop and every table item except a creation is held back: a modified
        // table is blocked, a modified view is not. Without it, only drops are held back, either
        // all of them or those of the skipped kinds, and a modified table goes through.
        const bool Guarded = AnyKind ? (Drop || (Start.Status != osDeleted && Start.TypeImgID == int(otTable)))
                                     : (Drop && (AnyDrop || SkippedKinds.contains(Start.TypeImgID)));
        if (!Skipped.isEmpty() && Guarded) {
            // The target side is preferred because a drop has its object there. Without a result
            // the message carries an empty name.
            const TBasicObject* O = R ? (R->Target ? R->Target : R->Source) : nullptr;
            Raise(esFatal, QStringLiteral("Not scripted"),
                  QStringLiteral("%1 is not scripted: the source was read without some objects of its kind.")
                      .arg(O ? O->DisplayName() : QString()));
            continue;
        }
        // Looks only at tables about to be created. One primary key or clustered index is enough;
        // otherwise an alert is raised, but the table is still queued.
        if (AzureTarget && Start.Status == osDeleted && R) {
            if (auto* Table = dynamic_cast<TBaseTable*>(R->Source)) {
                bool Keyed = false;
                for (TPersistent* P : *Table->Indexes())
                    if (auto* I = dynamic_cast<TIndex*>(P); I && (I->IsPK() || I->IsClustered)) Keyed = true;
                if (!Keyed)
                    Raise(esBad, QStringLiteral("No Clustered index (Primary Key) on table"),
                          QStringLiteral("Table %1 does not have a clustered index and Azure requires tables to "
                                         "have a clustered index prior to inserting data.")
                              .arg(Table->DisplayName()));
            }
        }
        auto Item = std::make_unique<TMakeItem>();
        Item->ObjectKind = Start.TypeImgID;
        Item->Status = Start.Status;
        Item->Recreate = Start.ForceRecreate;
        Item->FromDepend = Start.FromDepend;
        Item->Result = R;
        // Counts only the items that reach the queue, and later keeps equally placed ones in the
        // order of the start list.
        Item->Sequence = Sequence++;
        if (Item->Status == osAdded) {
            const TObjectType Kind = TObjectType(Item->ObjectKind);
            // Drops run first, in group 0, except for types, users, roles and schemas. Those wait
            // in group 2, after the creations and changes of group 1, since other objects may
            // still use them until then.
            Item->OrderGroup = (Kind == otUDT || Kind == otUser || Kind == otRole || Kind == otSchema) ? 2 : 0;
            // Negated so that drops run in reverse script order: positions 10 and 30 become -10
            // and -30, and the object at 30 is dropped first.
            Item->OrderPosition = (R && R->Target) ? -R->Target->Get_ObjectScriptPosition() : 0;
        } else if (Item->Status == osDeleted || Item->Status == osModified || Item->Status == osColOrderDiffers) {
            Item->OrderGroup = 1;
            Item->OrderPosition = (R && R->Source) ? R->Source->Get_ObjectScriptPosition() : 0;
            // A negative script position moves a creation or change in among the early drops. At
            // -5 it follows a drop keyed -30 and precedes one keyed -3.
            if (Item->OrderPosition < 0) Item->OrderGroup = 0;
        }
        FMakeList.push_back(std::move(Item));
    }
    AddTrace(8715);
    // Compares group, then position, then sequence. As sequence numbers differ within one run, the
    // order is fully determined.
    std::stable_sort(FMakeList.begin(), FMakeList.end(), [](const auto& A, const auto& B) {
        if (A->OrderGroup != B->OrderGroup) return A->OrderGroup < B->OrderGroup;
        if (A->OrderPosition != B->OrderPosition) return A->OrderPosition < B->OrderPosition;
        return A->Sequence < B->Sequence;
    });
}

// Destroys the items, so pointers obtained from FindMakeItem or FindTableItem are invalid after
// this call.
void TMakeScriptEngine::FreeWorkItems() {
    AddTrace(8702);
    FMakeList.clear();
    FNeedList.clear();
}

// Makes owners of both sides comparable. If the map turns source owner dev into dbo, source dev
// and target dbo both give "dbo." and match. With owners ignored every key is empty, so names
// alone decide. Without a map the owner is returned as it is, with no dot, so only compare keys
// made under the same settings.
QString TMakeScriptEngine::OwnerKey(const QString& Owner, bool IgnoreCase, bool FromSource) const {
    if (IgnoreOwners()) return QString();
    // Both sides key in the target's names: a source owner maps forward, a target owner stays.
    if (const TMapList* Map = FProject ? FProject->ReadMapList() : nullptr)
        return (FromSource ? Map->MappedTargetValue(Owner, IgnoreCase) : Owner) + u'.';
    return Owner;
}

// Null for a kind without a list here, such as otSchema, as well as for a missing schema.
TBaseList* TMakeScriptEngine::KindList(const TBaseSchema* Schema, TObjectType Kind) {
    if (!Schema) return nullptr;
    switch (Kind) {
    case otTable:
        return Schema->Tables();
    case otView:
        return Schema->Views();
    case otSP:
        return Schema->Procedures();
    case otFunction:
        return Schema->Functions();
    case otUDT:
        return Schema->UDTs();
    case otUser:
        return Schema->Users();
    case otRole:
        return Schema->Roles();
    case otCatalog:
        return Schema->Catalogs();
    case otSynonym:
        return Schema->Synonyms();
    default:
        return nullptr;
    }
}

// Picks the object that stands for an item, the source side first. FromSource tells the caller
// which side it came from, which OwnerKey needs to map the owner correctly; it is also true when
// null is returned.
TBaseObject* TMakeScriptEngine::ItemObject(const TMakeItem* Item, bool& FromSource) {
    const TCompareResult* R = Item->Result;
    FromSource = true;
    if (!R || (!R->Source && !R->Target)) return nullptr;
    if (!R->Source)
        if (auto* T = dynamic_cast<TBaseObject*>(R->Target)) {
            FromSource = false;
            return T;
        }
    return dynamic_cast<TBaseObject*>(R->Source);
}

// Obj and the queued object may come from different sides, because each owner is keyed according
// to its own origin. Names are compared with case, whatever the compare options say.
TMakeItem* TMakeScriptEngine::FindMakeItem(const TBaseObject* Obj, TObjectType Kind, bool FromSource) {
    if (!Obj) return nullptr;
    const QString Key = OwnerKey(Obj->ReadOwner(), false, FromSource);
    for (const auto& Item : FMakeList) {
        if (Item->ObjectKind != int(Kind)) continue;
        bool ItemFromSource = true;
        const TBaseObject* O = ItemObject(Item.get(), ItemFromSource);
        if (O && O->ReadName() == Obj->ReadName() && OwnerKey(O->ReadOwner(), false, ItemFromSource) == Key)
            return Item.get();
    }
    return nullptr;
}

// True unless a drop of this object is queued and its result is still selected, either by the
// user's choice or by ScriptSelected. A null object counts as not dropped.
bool TMakeScriptEngine::NotDroppedInMakeList(const TBaseObject* Obj, TObjectType Kind, bool FromSource) {
    if (!Obj) return true;
    const QString Key = OwnerKey(Obj->ReadOwner(), false, FromSource);
    for (const auto& Item : FMakeList) {
        const TCompareResult* R = Item->Result;
        // Asks the result rather than the item for the status and selection, so deselecting a
        // result after the queue was built is respected.
        if (!R || R->Status != osAdded || !(R->GetSelected() || R->ScriptSelected)) continue;
        const auto* T = dynamic_cast<const TBaseObject*>(R->Target);
        if (T && T->ObjectType == Kind && T->ReadName() == Obj->ReadName() &&
            OwnerKey(T->ReadOwner(), false, false) == Key)
            return false;
    }
    return true;
}

// False for an object that is not queued. A modified object other than a table counts as changed
// only if its definition was modified; with any other status, everything but osSame counts.
bool TMakeScriptEngine::IsChangedByMakeItem(const TBaseObject* Obj, TObjectType Kind, bool FromSource) {
    const TMakeItem* Item = FindMakeItem(Obj, Kind, FromSource);
    if (!Item || !Item->Result) return false;
    const bool Same = Item->Status == osSame;
    const TCompareResult* R = Item->Result;
    // A table is changed outright if it is recreated, if columns or constraints differ, or if the
    // difference is not confined to sub-properties. Only when none of this holds do the index,
    // check constraint and definition flags below decide, and with all three off the table counts
    // as unchanged.
    if (Kind != otTable || Same || !R->SubPropertyModified || R->ForceTableRecreate || R->ColumnModified ||
        R->ConstraintModified)
        return (Kind != otTable && Item->Status == osModified) ? R->DefinitionModified : !Same;
    // A table whose only changes are sub-properties other than columns and constraints.
    return (R->IndexModified || R->CheckConstraintModified) ? true : R->DefinitionModified;
}

// Only looks at the target as it was loaded; queued creations and drops are not considered. A kind
// without a list gives false.
bool TMakeScriptEngine::ExistsInTarget(const TBaseObject* Obj, TObjectType Kind, bool FromSource) {
    const TBaseList* List = KindList(TargetBase(), Kind);
    if (!Obj || !List) return false;
    const QString Key = OwnerKey(Obj->ReadOwner(), false, FromSource);
    for (TPersistent* P : *List)
        if (const auto* O = dynamic_cast<const TBaseObject*>(P);
            O && O->ReadName() == Obj->ReadName() && OwnerKey(O->ReadOwner(), false, false) == Key)
            return true;
    return false;
}

// Neither side is mapped here, so Obj has to carry its owner as the source spells it.
TBaseObject* TMakeScriptEngine::FindSourceObject(const TBaseObject* Obj, TObjectType Kind) {
    const TBaseList* List = KindList(SourceBase(), Kind);
    if (!Obj || !List) return nullptr;
    const QString Key = OwnerKey(Obj->ReadOwner(), false, false);
    for (TPersistent* P : *List)
        if (auto* O = dynamic_cast<TBaseObject*>(P);
            O && O->ReadName() == Obj->ReadName() && OwnerKey(O->ReadOwner(), false, false) == Key)
            return O;
    return nullptr;
}

// InSource must name the side Dep was read from, because the IDs are matched only against that
// schema's objects. Referenced picks the end of the dependency to resolve.
TBaseObject* TMakeScriptEngine::FindObjectByDependencyID(const TDependency* Dep, bool InSource, bool Referenced) {
    const TBaseSchema* Schema = InSource ? SourceBase() : TargetBase();
    if (!Dep || !Schema) return nullptr;
    const int ID = Referenced ? Dep->ReferencedID : Dep->ReferencingID;
    // Every kind in this loop must be one that KindList handles, as its result is dereferenced
    // without a test.
    for (TObjectType Kind : {otTable, otView, otSP, otFunction, otUDT, otUser, otRole, otSynonym})
        for (TPersistent* P : *KindList(Schema, Kind))
            if (auto* O = dynamic_cast<TBaseObject*>(P); O && O->ID == ID) return O;
    return nullptr;
}

// Unlike FindMakeItem, this looks at the requested side only and passes over items without an
// object there. A found item always has a result, which the two sub-item checks rely on when they
// dereference it.
const TMakeItem* TMakeScriptEngine::FindTableItem(const TBaseObject* Table, bool FromSource) const {
    if (!Table) return nullptr;
    const QString Key = OwnerKey(Table->ReadOwner(), false, FromSource);
    for (const auto& M : FMakeList) {
        const TBasicObject* Side = M->Result ? (FromSource ? M->Result->Source : M->Result->Target) : nullptr;
        const auto* O = dynamic_cast<const TBaseObject*>(Side);
        if (M->ObjectKind == otTable && O && O->ReadName() == Table->ReadName() &&
            OwnerKey(O->ReadOwner(), false, FromSource) == Key)
            return M.get();
    }
    return nullptr;
}

// Decides from the queued table change. Without a queued item the target table itself is searched,
// for columns and indexes only; other items give false. A table that is created, dropped or
// recreated gives false for all its items.
bool TMakeScriptEngine::CheckSourceSubItem(TBasicObject* Item, TBaseObject* Table) {
    const TMakeItem* Found = FindTableItem(Table, true);
    const bool IsColumn = dynamic_cast<TColumn*>(Item);
    const bool IsIndex = dynamic_cast<TIndex*>(Item);
    if (!Found) return IsColumn ? ExistsInTargetTable(Item, 3) : IsIndex ? ExistsInTargetTable(Item, 1) : false;
    const TCompareResult* R = Found->Result;
    if (Found->Status == osAdded || Found->Status == osDeleted || Found->Recreate || R->ForceTableRecreate)
        return false;
    // Without column changes the answer is true for every kind of item; the finer tests below
    // apply only once columns differ.
    if (Found->Status == osSame || !R->ColumnModified) return true;
    if (IsColumn) return !R->ModFieldsList.toLower().contains(static_cast<TColumn*>(Item)->ColName.toLower());
    if (IsIndex) {
        const TCompareResultGroup* G = FindGroup(R, QStringLiteral("Indexes"));
        // True without an index group, when the group differs and this index is not among its
        // identical results, or when the scripter already has an action for the index.
        return !G || (GroupHasDifferences(G) && !HoldsSameIndex(G, Item, true)) ||
               (FScripter && FScripter->ObjInActionList(Item, nullptr, true) >= 0);
    }
    return true;
}

// A target table that is not queued is left alone, so its items give true without a search. There
// is no shortcut here for unchanged columns: any modified table goes on to the column and index
// tests.
bool TMakeScriptEngine::CheckTargetSubItem(TBasicObject* Item, TBaseObject* Table) {
    const TMakeItem* Found = FindTableItem(Table, false);
    if (!Found) return true;
    const TCompareResult* R = Found->Result;
    if (Found->Status == osAdded || Found->Status == osDeleted || Found->Recreate || R->ForceTableRecreate)
        return false;
    if (Found->Status == osSame) return true;
    if (auto* C = dynamic_cast<TColumn*>(Item)) return !R->ModFieldsList.toLower().contains(C->ColName.toLower());
    if (dynamic_cast<TIndex*>(Item)) {
        // The opposite of the source test for a table with changed columns.
        const TCompareResultGroup* G = FindGroup(R, QStringLiteral("Indexes"));
        // Example: the group differs, but this index is in an identical result and the scripter
        // has no action for it. The inner test is then false and the method returns true. A
        // missing group gives false.
        return !(!G || (GroupHasDifferences(G) && !HoldsSameIndex(G, Item, false)) ||
                 (FScripter && FScripter->ObjInActionList(Item, nullptr, true) >= 0));
    }
    return true;
}

// Mode 1 or 2 looks for an index and mode 3 for a column, by exact name; other modes find nothing.
// A null item gives true, while an item without a table, or a missing target schema, gives false.
bool TMakeScriptEngine::ExistsInTargetTable(TBasicObject* Item, int Mode) {
    AddTrace(8712);
    if (!Item) return true;
    const TBaseObject* Table = TableOfItem(Item);
    const TBaseSchema* Target = TargetBase();
    if (!Table || !Target) return false;
    const TMapList* Map = FProject ? FProject->ReadMapList() : nullptr;
    for (TPersistent* P : *Target->Tables()) {
        auto* T = dynamic_cast<TBaseTable*>(P);
        if (!T || T->ReadName() != Table->ReadName()) continue;
        // Maps in the opposite direction to OwnerKey: the target owner is turned into the source
        // name, since Table comes from the source. On a mismatch the search goes on, because
        // another owner may have a table of the same name.
        const QString Owner = Map ? Map->MappedValue(T->ReadOwner(), false) : T->ReadOwner();
        if (Owner != Table->ReadOwner()) continue;
        if (Mode == 1 || Mode == 2) {
            // The cast is unchecked, so modes 1 and 2 may be used only with a TIndex.
            const QString& Name = static_cast<const TIndex*>(Item)->IndexName();
            for (TPersistent* IP : *T->Indexes())
                if (auto* I = dynamic_cast<TIndex*>(IP); I && I->IndexName() == Name) return true;
        } else if (Mode == 3) {
            if (const auto* C = dynamic_cast<const TColumn*>(Item))
                for (TPersistent* CP : *T->Columns())
                    if (auto* TC = dynamic_cast<TColumn*>(CP); TC && TC->ColName == C->ColName) return true;
        }
    }
    return false;
}

// Reads the copied target dependencies, so SetDependencyLists must have run and Obj must be a
// target object for its ID to match. List is emptied first, but left alone when Obj is null.
void TMakeScriptEngine::ListTargetDependents(const TBaseObject* Obj, QStringList* List, bool WithNames) {
    if (!Obj || !List) return;
    List->clear();
    for (TPersistent* P : *FTargetDepList)
        if (const auto* D = dynamic_cast<const TDependency*>(P); D && D->ReferencedID == Obj->ID)
            List->append(WithNames ? D->ReferencingName : D->RefingAsStr());
}

// Tables are matched by DisplayName without consulting the owner map. Only the first matching
// table is searched, so a column missing there gives null.
TColumn* TMakeScriptEngine::TargetColumnOf(const TColumn* Col) {
    const TBaseSchema* Target = TargetBase();
    if (!Col || !Col->InTable || !Target) return nullptr;
    const bool Fold = IgnoreObjectNameCase();
    const QString Name = LowerCaseIf(Col->InTable->DisplayName(), Fold);
    for (TPersistent* P : *Target->Tables())
        if (auto* T = dynamic_cast<TBaseTable*>(P); T && LowerCaseIf(T->DisplayName(), Fold) == Name)
            return FindCol(Col, T);
    return nullptr;
}

// Each source owner is mapped forward and compared with the target's owner, folding case if the
// options say so.
TBaseObject* TMakeScriptEngine::SourceTableOf(TBaseObject* TgtTable) {
    if (!TgtTable) return nullptr;
    const bool Fold = IgnoreObjectNameCase();
    const TMapList* Map = FProject ? FProject->ReadMapList() : nullptr;
    const QString Name = LowerCaseIf(TgtTable->ReadName(), Fold);
    const QString Owner = LowerCaseIf(TgtTable->ReadOwner(), Fold);
    if (const TBaseSchema* Source = SourceBase())
        for (TPersistent* P : *Source->Tables()) {
            auto* S = dynamic_cast<TBaseObject*>(P);
            if (!S || LowerCaseIf(S->ReadName(), Fold) != Name) continue;
            const QString Mapped = Map ? Map->MappedTargetValue(S->ReadOwner(), Fold) : S->ReadOwner();
            if (LowerCaseIf(Mapped, Fold) == Owner) return S;
        }
    // With no source counterpart the target table stands for itself as long as no selected drop
    // removes it, so the result can be a target object. Null means the table will be gone.
    return NotDroppedInMakeList(TgtTable, otTable, false) ? TgtTable : nullptr;
}

TForeignKey* TMakeScriptEngine::FindForeignKeyByName(const TForeignKey* Key, const TBaseTable* Table) {
    if (!Key || !Table) return nullptr;
    for (TPersistent* P : *Table->ForeignKeys())
        if (auto* F = dynamic_cast<TForeignKey*>(P); F && F->DisplayName() == Key->DisplayName()) return F;
    return nullptr;
}

// ByReference asks whether the key points at Table; otherwise it asks whether Table carries the
// key. Names and owners are compared without case, whatever the options say.
bool TMakeScriptEngine::ForeignKeyRelates(const TForeignKey* Key, const TBaseObject* Table, bool ByReference) {
    if (!Key || !Table) return false;
    if (ByReference) {
        // A key without a referenced name can only be matched by ID, which requires Key and Table
        // to come from the same schema.
        if (Key->RefTableName.isEmpty()) return Key->RefTableID == Table->ID;
        return SameText(Key->RefTableName, Table->ReadName()) && SameText(Key->RefTableOwner, Table->ReadOwner());
    }
    return Key->FKTable && SameText(Key->FKTable->ReadName(), Table->ReadName()) &&
           SameText(Key->FKTable->ReadOwner(), Table->ReadOwner());
}

TColumn* TMakeScriptEngine::FindCol(const TColumn* FC, const TBaseTable* Table) const {
    if (!FC || !Table) return nullptr;
    const bool Fold = IgnoreObjectNameCase();
    const QString Name = LowerCaseIf(FC->ColName, Fold);
    for (TPersistent* P : *Table->Columns())
        if (auto* C = dynamic_cast<TColumn*>(P); C && LowerCaseIf(C->ColName, Fold) == Name) return C;
    return nullptr;
}

bool TMakeScriptEngine::ColumnTypesCompatible(TColumn*, TColumn*) {
    return false;
}
bool TMakeScriptEngine::ColumnTransferable(TColumn*) {
    return true;
}
bool TMakeScriptEngine::GenerateColumnDefault(TColumn*) {
    return false;
}
void TMakeScriptEngine::ColumnCopyExpression(TColumn*, TColumn*) {}

// A raw size of -1 marks a column without a length limit; a null column gives false.
bool TMakeScriptEngine::UnboundedColumn(const TColumn* Col) const {
    return Col && Col->RawSize() == -1;
}
void TMakeScriptEngine::ScriptTableColumnTypes(TBaseObject*) {}
QString TMakeScriptEngine::LargeTypeList() {
    return QString();
}
void TMakeScriptEngine::ScriptColumnConstraints(TColumn*, TBaseObject*, TBaseObject*, bool, bool) {}
void TMakeScriptEngine::ScriptIndexDependents(TIndex*, TBaseObject*, bool, bool, bool, bool) {}
// Only the two type names count and case is ignored, so varchar matches VARCHAR. The unnamed
// arguments have no influence here.
bool TMakeScriptEngine::DataTypesMatch(const QString& SrcDataType, const QString&, const QString& TgtDataType,
                                       const QString&) {
    return SameText(SrcDataType, TgtDataType);
}
TBaseObject* TMakeScriptEngine::LocateTgtObject(TDCTable*) {
    return nullptr;
}

void TMakeScriptEngine::SendProcessMsg(const QString& Msg, int Item, int Total) {
    // The callback is optional; without one, progress messages are dropped.
    if (OnProcess) OnProcess(Msg, Item, Total, rsProgress);
}

// Clears the script state of the group's direct results. NotDroppedInMakeList also reads
// ScriptSelected, so a leftover flag would make a deselected drop count as planned.
void TMakeScriptEngine::ResetSelected(TCompareResultGroup* Group) {
    AddTrace(8716);
    if (!Group || !Group->Results()) return;
    for (int I = 0; I < Group->GetResultCount(); ++I)
        if (TCompareResult* R = Group->Result(I)) {
            R->ScriptSelected = false;
            R->GenStatus = osSame;
            R->GenRecreate = false;
        }
}

// Applies only to data comparisons and takes only the scripter's alerts, not those in FAlerts.
// Messages are appended without their headers, so a second call adds them again.
void TMakeScriptEngine::MergeAlertsToNotes() {
    auto* Data = dynamic_cast<TDataCompareProject*>(FProject);
    const TAlertList* List = FScripter ? FScripter->Alerts() : nullptr;
    if (!Data || !List) return;
    for (int I = 0; I < List->Count(); ++I)
        Data->Notes.append(List->AlertItem(I)->Msg);
}
