/*
 * Holds the object lists of one database schema, finds objects in them, links them after a load
 * and puts their children in a stable order for comparing. Lookups pick a list by object kind and
 * scan it by name and owner. SetFK runs once tables and types are loaded, turning the ids and
 * names in foreign keys and columns into pointers to objects in these lists. BaseListLoop reaches
 * the lists through their published properties, and the Cvt functions turn stored codes and
 * ordinals into text.
 */
#include "core/model/base_schema.h"

#include "core/base/errors.h"
#include "core/base/text_rules.h"
#include "core/model/base_table.h"
#include "core/model/catalog.h"
#include "core/model/column.h"
#include "core/model/constraint.h"
#include "core/model/general_definition.h"
#include "core/model/generic_hooks.h"
#include "core/model/permission.h"

#include <QHash>

namespace {

std::unique_ptr<TBaseList> NewList(const char* Name, TClassRef StoreClass, bool Dictionary = false) {
    auto L = std::make_unique<TBaseList>(QString::fromLatin1(Name), StoreClass);
    // Switched on while the list is still empty, because the dictionary does not file items added
    // before it.
    if (Dictionary) L->WriteUseHashList(true);
    return L;
}

template <class T>
void SortEach(const TBaseList* List, TBaseList* (T::*Children)() const, TBaseList::TCompare Compare) {
    // Only the child list of each item is sorted; List keeps its own order. Items that are not a T
    // are passed over.
    for (TPersistent* Item : *List)
        if (auto* O = As<T>(Item)) (O->*Children)()->Sort(Compare);
}

} // namespace

TBaseSchema::TBaseSchema()
    : FCatalogs(NewList("Catalogs", TCatalog::StaticClass())),
      FTables(NewList("Tables", TBaseTable::StaticClass(), true)),
      FViews(NewList("Views", TBaseView::StaticClass(), true)),
      FProcedures(NewList("Procedures", TStoredProcedure::StaticClass())),
      FFunctions(NewList("Functions", TUserFunction::StaticClass())),
      FUDTs(NewList("User Defined Types", TUDT::StaticClass())), FUsers(NewList("Users", TBaseUser::StaticClass())),
      FRoles(NewList("Roles", TRole::StaticClass())), FSynonyms(NewList("Synonyms", TSynonym::StaticClass())),
      FSequences(NewList("Sequences", TBaseSequence::StaticClass(), true)),
      FDDLTriggers(NewList("DDL Triggers", TTrigger::StaticClass())) {
    // The data map list comes from the dialect mapper; a model built without it has none.
    const TMapperHooks& Mapper = MapperHooks();
    // Both hooks are required, so no map list is made that could not be released again.
    if (Mapper.NewDataMapList && Mapper.FreeDataMapList) {
        FOwnFuncMapList = NewDataMapList();
        TSchema::FuncMapList = FOwnFuncMapList.get();
        if (GenericModelHooks().SetDataMapListOwner)
            GenericModelHooks().SetDataMapListOwner(FOwnFuncMapList.get(), this);
    }
}

TBaseSchema::~TBaseSchema() {
    // The list belongs to FOwnFuncMapList, which is destroyed after this body and before the
    // TSchema part, so the pointer is cleared while the list still exists.
    TSchema::FuncMapList = nullptr;
}

// ---- lookups

TBaseList* TBaseSchema::GetSearchList(TObjectType ValueType) const {
    // Kinds without a case, such as sequences and synonyms, give null, which FindSchemaObject
    // passes on as not found.
    switch (ValueType) {
    case otTable:
        return ReadTables();
    case otView:
        return ReadViews();
    case otSP:
        return FProcedures.get();
    case otFunction:
        return FFunctions.get();
    case otUDT:
        return FUDTs.get();
    case otUser:
        return FUsers.get();
    case otRole:
        return FRoles.get();
    default:
        return nullptr;
    }
}

TBaseObject* TBaseSchema::FindActualSchemaObject(const TBaseObject* Value, const TBaseList* SrchList, bool IgnoreCase,
                                                 const QString& MapOwnerName) const {
    if (!Value || !SrchList) return nullptr;
    // A given MapOwnerName replaces the owner of Value, so an object of one owner can be looked up
    // under another; the candidates keep their own owners.
    const QString Owner = MapOwnerName.isEmpty() ? Value->ReadOwner() : MapOwnerName;
    const QString Name = Value->ReadName();
    // Lower-casing A to Z on both sides and comparing exactly is SameText.
    auto Same = [IgnoreCase](const QString& A, const QString& B) { return IgnoreCase ? SameText(A, B) : A == B; };
    for (TPersistent* Item : *SrchList) {
        auto* Candidate = As<TBaseObject>(Item);
        // The name is tested first on purpose: ReadOwner may run the owner hook, which can rewrite
        // the candidate's stored owner, and this way it runs only for candidates whose name
        // already matches. The first match in list order wins.
        if (Candidate && Same(Candidate->ReadName(), Name) && Same(Candidate->ReadOwner(), Owner)) return Candidate;
    }
    return nullptr;
}

TBaseObject* TBaseSchema::FindSchemaObject(const TBaseObject* Value, TObjectType ValueType, bool IgnoreCase,
                                           const QString& MapOwnerName) const {
    const TBaseList* List = GetSearchList(ValueType);
    return List ? FindActualSchemaObject(Value, List, IgnoreCase, MapOwnerName) : nullptr;
}

TBaseObject* TBaseSchema::FindTable(const TBaseObject* Value, bool IgnoreCase, const QString& MapOwnerName) const {
    return FindSchemaObject(Value, otTable, IgnoreCase, MapOwnerName);
}

TBaseObject* TBaseSchema::FindAnyObject(const TBaseObject* Value, bool IgnoreCase, const QString&) const {
    // The order decides between kinds that share a name and owner: a table is returned before a
    // view, a view before a procedure. Each step scans a whole list, so a miss costs seven scans.
    for (TObjectType Kind : {otTable, otView, otSP, otFunction, otUDT, otUser, otRole})
        if (TBaseObject* Found = FindSchemaObject(Value, Kind, IgnoreCase, QString())) return Found;
    return nullptr;
}

TBaseList* TBaseSchema::TriggersForObject(TBaseObject* Find) const {
    auto* Table = As<TBaseTable>(Find);
    // Anything that is not a table, null included, has no trigger list here.
    return Table ? Table->Triggers() : nullptr;
}

bool TBaseSchema::AssignTriggers(TBaseObject*, TBaseList*) {
    return true;
}

bool TBaseSchema::ObjectIDPartofSchema(int ID) const {
    // The unsigned cast lets one comparison reject negative ids as well: 0, 1 and 2 pass, while -1
    // becomes 4294967295 and fails.
    return quint32(ID) <= 2;
}

// ---- link-up after a load

bool TBaseSchema::AssignUDTToObjects(bool KeepUDT) {
    // The first type of each id, as a search in list order finds it.
    QHash<int, TUDT*> ByID;
    for (TPersistent* Item : *FUDTs)
        if (auto* Type = As<TUDT>(Item); Type && !ByID.contains(Type->ID)) ByID.insert(Type->ID, Type);
    for (TPersistent* T : *ReadTables()) {
        auto* Table = As<TBaseTable>(T);
        if (!Table) continue;
        for (TPersistent* C : *Table->Columns()) {
            auto* Col = As<TColumn>(C);
            // A negative UDTType means the column has no user defined type. An id from 0 up that
            // no type carries leaves the column's UDT as it was.
            if (!Col || Col->UDTType < 0) continue;
            TUDT* Type = ByID.value(Col->UDTType, nullptr);
            if (Type && KeepUDT) Col->UDT = Type;
        }
    }
    return true;
}

void TBaseSchema::SetFK(TPersistent*) {
    try {
        const TBaseList* TableList = ReadTables();
        // First table per id and per exact name and owner: the one a search in list order finds.
        QHash<int, TBaseTable*> ByID;
        // Built once so that each foreign key costs one hash lookup instead of a scan over the
        // tables. Name and owner must match exactly, including case.
        QHash<std::pair<QString, QString>, TBaseTable*> ByName;
        for (TPersistent* Item : *TableList)
            if (auto* Table = As<TBaseTable>(Item)) {
                if (!ByID.contains(Table->ID)) ByID.insert(Table->ID, Table);
                // Name and owner are read through their accessors, so tables are filed under the
                // mapped owner when a hook is installed.
                const std::pair<QString, QString> Key(Table->ReadName(), Table->ReadOwner());
                if (!ByName.contains(Key)) ByName.insert(Key, Table);
            }
        for (TPersistent* Item : *TableList) {
            auto* Table = As<TBaseTable>(Item);
            if (!Table) continue;
            for (TPersistent* K : *Table->ForeignKeys()) {
                auto* Key = As<TForeignKey>(K);
                if (!Key) continue;
                // A key that carries a constraint name is resolved by table name and owner, any
                // other by table id. Either way a table that is not found sets RefTable to null,
                // so running this again never leaves an older link behind.
                if (!Key->RefConstraintName.isEmpty())
                    Key->RefTable = ByName.value({Key->RefTableName, Key->RefTableOwner}, nullptr);
                else
                    Key->RefTable = ByID.value(Key->RefTableID, nullptr);
            }
        }
        // Kept inside the try block, so an EZelvoError raised while linking types ends up in the
        // same alert as one from the keys.
        AssignUDTToObjects(true);
    } catch (const EZelvoError& E) {
        // Keys left unlinked would compare as missing references: the side is marked as not to be trusted.
        SchemaAlerts()->AddAlert(esBad, QStringLiteral("Foreign keys not linked"), E.Message());
    }
}

// ---- maintenance

bool TBaseSchema::ClearLists() {
    // Clearing frees items and raises nothing a caller could step over.
    for (TBaseList* L : {FCatalogs.get(), ReadTables(), ReadViews(), FProcedures.get(), FFunctions.get(), FUDTs.get(),
                         FUsers.get(), FRoles.get(), FSynonyms.get(), FDDLTriggers.get()})
        if (L) L->Clear();
    return true;
}

// The tables stay in their order; only the lists inside each one are sorted, so two loads that
// returned the children differently can be compared position by position.
void TBaseSchema::SortTables() {
    for (TPersistent* Item : *FTables) {
        auto* Table = As<TBaseTable>(Item);
        if (!Table) continue;
        Table->Columns()->Sort(&TColumn::SortColumn);
        Table->Constraints()->Sort(&TConstraint::SortConstraint);
        Table->ForeignKeys()->Sort(&TForeignKey::ForeignKeySort);
        Table->Properties()->Sort(&TExtendedProperty::SortProperty);
        Table->Permissions()->Sort(&TPermission::SortPermission);
        for (TPersistent* F : *Table->FullTextIndexes()) {
            auto* FTI = As<TFullTextIndex>(F);
            // An index without columns has no first item to ask, and Items(0) would throw on it.
            if (!FTI || FTI->FullTextColumns()->Count() == 0) continue;
            // The comparer of the first column's class.
            if (auto* First = As<TFullTextColumn>(FTI->FullTextColumns()->Items(0)))
                FTI->FullTextColumns()->Sort(First->SortFTColumnFunc());
        }
    }
}

void TBaseSchema::SortViews() {
    SortEach<TBaseView>(ReadViews(), &TBaseView::Indexes, &TIndex::SortIndex);
}

void TBaseSchema::SortProcedures() {
    // Orders the procedures themselves, by name and then owner, unlike SortTables and SortViews,
    // which order children.
    FProcedures->SortNameOwnerList();
}

void TBaseSchema::SortPermsAndProps(TBaseList* AList) {
    if (!AList) return;
    SortEach<TGeneralDefinition>(AList, &TGeneralDefinition::Properties, &TExtendedProperty::SortProperty);
    SortEach<TGeneralDefinition>(AList, &TGeneralDefinition::Permissions, &TPermission::SortPermission);
}

bool TBaseSchema::BaseListLoop(const TListProcessFunc& ProcessFunc, void* Item2, void* Item3) {
    // The lists are found through the class's property table, so a list that a derived schema
    // publishes joins the walk without a change here. Item2 and Item3 are handed to the callback
    // untouched.
    for (const TPropInfo& P : ClassType()->Props()) {
        if (!P.Stored() || P.Kind() != TPropKind::Object) continue;
        auto* List = As<TBaseList>(P.GetObject(this));
        // Hidden lists and objects that are not lists are skipped without ending the walk. A
        // callback returning false stops it at once, and the caller gets false.
        if (List && List->IsVisible && !ProcessFunc(List, Item2, Item3)) return false;
    }
    return true;
}

int TBaseSchema::ListImageIndex(const QString& ListName) const {
    // The position of a name is its image index, so entries may be appended but not reordered:
    // "Tables" is 0 and "Catalogs" 11. The match is exact and relies on the names given to NewList
    // in the constructor; "Sequences" has no entry and yields -1.
    static const char* const Names[] = {"Tables",
                                        "Views",
                                        "Procedures",
                                        "Triggers",
                                        "Functions",
                                        "Defaults",
                                        "Rules",
                                        "User Defined Types",
                                        "Users",
                                        "Roles",
                                        "Database Properties",
                                        "Catalogs",
                                        "Diagrams",
                                        "Synonyms",
                                        "DDL Triggers"};
    for (int I = 0; I < int(std::size(Names)); ++I)
        if (ListName == QLatin1StringView(Names[I])) return I;
    return -1;
}

// ---- text forms of the enumerations

QString TBaseSchema::CvtActions(int Value) {
    // The codes are sparse, so they are matched one by one rather than through a table: 193 gives
    // Select, and 194, having no case, an empty string.
    switch (Value) {
    case 26:
        return QStringLiteral("References");
    case 178:
        return QStringLiteral("CreateFunction");
    case 193:
        return QStringLiteral("Select");
    case 195:
        return QStringLiteral("Insert");
    case 196:
        return QStringLiteral("Delete");
    case 197:
        return QStringLiteral("Update");
    case 198:
        return QStringLiteral("CreateTable");
    case 207:
        return QStringLiteral("CreateView");
    case 222:
        return QStringLiteral("CreateProcedure");
    case 224:
        return QStringLiteral("Execute");
    case 233:
        return QStringLiteral("CreateDefault");
    case 236:
        return QStringLiteral("CreateRule");
    default:
        return QString();
    }
}

QString TBaseSchema::CvtProtect(int Value) {
    switch (Value) {
    case 204:
        return QStringLiteral("Grant_W_Grant");
    case 205:
        return QStringLiteral("Grant");
    case 206:
        return QStringLiteral("Deny");
    default:
        return QString();
    }
}

namespace {

// The text of an ordinal from a table; empty for a value without an entry.
QString FromTable(int Value, std::initializer_list<const char*> Texts) {
    // The texts stand in the order of the enumeration, so an enumerator inserted in the middle
    // needs its text at the same place. With three texts, 2 gives the last and 3 an empty string;
    // the check must come first because the access below is unchecked.
    if (Value < 0 || Value >= int(Texts.size())) return QString();
    return QString::fromLatin1(Texts.begin()[Value]);
}

} // namespace

QString TBaseSchema::CvtConstraintType(TConstraintType Value) {
    return FromTable(Value, {"Unique", "Check", "Primary"});
}

QString TBaseSchema::CvtFunctionType(TFunctionType Value) {
    return FromTable(Value, {"Inline", "Scalar", "Table", "CLRScalar", "CLRTable", "Aggregate"});
}

QString TBaseSchema::CvtIndexType(TIndexType Value) {
    // Ordinals 2 and 15 both read XML, so the text cannot be turned back into a single index type.
    return FromTable(Value, {"Primary", "Index", "XML", "Function", "Reverse", "Spatial", "Bitmap", "FunctionReverse",
                             "FunctionBitmap", "Cluster", "IOT", "Domain", "ColumnStore", "ClusterColumnStore",
                             "HashIndex", "XML"});
}

QString TBaseSchema::CvtProcedureType(TProcedureType Value) {
    // Ordinals 0 and 2 share the text SQL; only 1 reads CLR.
    return FromTable(Value, {"SQL", "CLR", "SQL"});
}

QString TBaseSchema::CvtReferentialAction(TReferentialAction Value) {
    return FromTable(Value, {"None", "Cascade", "SetNull", "SetDefault"});
}

QString TBaseSchema::CvtSortDirection(TSortDirection Value) {
    // Ordinal 0 is the value without a direction and still gives a text, NA, unlike an ordinal
    // outside the table.
    return FromTable(Value, {"NA", "Asc", "Desc"});
}

QString TBaseSchema::CvtTriggerOwner(TTriggerOwner Value) {
    return FromTable(Value, {"Table", "View", "DB"});
}

QString TBaseSchema::CvtTriggerType(TTriggerType Value) {
    return FromTable(Value, {"SQL", "CLR"});
}

QString TBaseSchema::CvtUDTType(TUDTType Value) {
    return FromTable(Value, {"UserDefined", "CLRType", "TableType"});
}

QString TBaseSchema::CvtUserType(TUserType Value) {
    return FromTable(Value, {"SQL", "WinUser", "WinGroup", "Cert", "Key"});
}
