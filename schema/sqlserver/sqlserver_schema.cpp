/*
 * Holds the behaviour of the SQL Server schema containers: which class each level's lists store,
 * how loaded lists are sorted, how objects are looked up, and the repairs made after a load or
 * conversion. Constructors run from the base down, and a later ChangeStoreClass or SetLevel call
 * replaces an earlier one, so a level states only what differs from its parent. Lookups mostly ask
 * the parent first and add their own kinds when it finds nothing. Column types are bound to user
 * types by ID, and SetFK completes catalogs and schemas that a converted source lacks.
 */
#include "schema/sqlserver/sqlserver_schema.h"

#include "core/base/errors.h"
#include "core/model/catalog.h"
#include "core/model/constraint.h"
#include "core/model/permission.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_rules.h"
#include "schema/sqlserver/sqlserver_security.h"
#include "schema/sqlserver/sqlserver_table.h"

namespace {

// StoreClass is the class the list is created for; a constructor further down the hierarchy may
// still change it. Visible is false just for the Database Properties and File Spaces lists.
std::unique_ptr<TBaseList> NewList(const char* Name, TClassRef StoreClass, bool Visible = true) {
    auto List = std::make_unique<TBaseList>(QString::fromLatin1(Name), StoreClass);
    List->IsVisible = Visible;
    return List;
}

// Both ends of a range belong to it, so a single ID is written as a pair of equal numbers, such as
// {14, 14}.
bool InRanges(int ID, std::initializer_list<std::pair<int, int>> Ranges) {
    for (const auto& [From, To] : Ranges)
        if (ID >= From && ID <= To) return true;
    return false;
}

int CompareTriggerNameOwner(const TPersistent* Item1, const TPersistent* Item2) {
    return TBaseList::SortNameOwner(Item1, Item2);
}

// Uses the enum's ordinal as an index into Texts, so the texts must stand in the order of the
// enum's values, starting at 0. A value added in the middle of an enum needs its text at the same
// place, or the later ones shift. An ordinal outside the list gives an empty string instead of
// reading past its end.
template <class E> QString EnumText(E Value, std::initializer_list<const char*> Texts) {
    const int Ord = int(Value);
    if (Ord < 0 || Ord >= int(Texts.size())) return QString();
    return QString::fromLatin1(Texts.begin()[Ord]);
}

} // namespace

// ---- TSQLSvrBaseSchema

TSQLSvrBaseSchema::TSQLSvrBaseSchema()
    : FProperties(NewList("Database Properties", TSQLDatabaseProperties::StaticClass(), false)),
      FDefaults(NewList("Defaults", TSQLDefault::StaticClass())), FRules(NewList("Rules", TSQLRule::StaticClass())),
      FDiagrams(NewList("Diagrams", TDiagram::StaticClass())), FPublisherInfo(std::make_unique<TSQLRepPublish>()) {
    // These lists belong to TBaseSchema and exist by the time this body runs, so just their store
    // class is set. The classes here are the starting point for all levels; the constructors of
    // derived schemas run afterwards and put their own classes in place.
    Tables()->ChangeStoreClass(TSQL2000Table::StaticClass());
    Views()->ChangeStoreClass(TSQLView::StaticClass());
    Procedures()->ChangeStoreClass(TSQLStoredProcedure::StaticClass());
    Functions()->ChangeStoreClass(TSQLUserFunction::StaticClass());
    UDTs()->ChangeStoreClass(TSQLUDT::StaticClass());
    Users()->ChangeStoreClass(TSQLUser::StaticClass());
    Roles()->ChangeStoreClass(TSQLRole::StaticClass());
    Synonyms()->ChangeStoreClass(TSQLSynonym::StaticClass());
    DDLTriggers()->ChangeStoreClass(TSQLTrigger::StaticClass());
    Catalogs()->ChangeStoreClass(TSQLCatalog::StaticClass());
}

TSQLSvrBaseSchema::~TSQLSvrBaseSchema() = default;

bool TSQLSvrBaseSchema::ObjectIDPartofSchema(int ID) const {
    // IDs 3 and 13 fall in the gaps and are refused. Derived classes replace this set instead of
    // extending it, so their ranges must repeat what they want to keep from here.
    return InRanges(ID, {{0, 2}, {4, 12}, {14, 14}});
}

// SortTables asks for this comparer once per run, which lets a level change the index order
// without repeating the whole sort.
TBaseList::TCompare TSQLSvrBaseSchema::IndexComparer() const {
    return &TIndex::SortIndex;
}

// Sorts the parts inside the tables, not the table list itself. Items that are not a TBaseTable
// are passed over.
void TSQLSvrBaseSchema::SortTables() {
    const TBaseList::TCompare IndexSort = IndexComparer();
    for (TPersistent* Item : *Tables()) {
        auto* Table = dynamic_cast<TBaseTable*>(Item);
        if (!Table) continue;
        // SortColsByName chooses between the two column orders for all tables alike.
        Table->Columns()->Sort(SortColsByName ? &TColumn::SortColumnName : &TColumn::SortColumn);
        Table->Indexes()->Sort(IndexSort);
        Table->Triggers()->Sort(&CompareTriggerNameOwner);
        Table->Constraints()->Sort(&TConstraint::SortConstraint);
        Table->ForeignKeys()->Sort(&TForeignKey::ForeignKeySort);
        Table->Properties()->Sort(&TExtendedProperty::SortProperty);
        Table->Permissions()->Sort(&TSQLPermission::SortPermission);
        // Full-text columns sit one level deeper than the other parts, inside the index, so they
        // need a loop of their own.
        for (TPersistent* FTItem : *Table->FullTextIndexes())
            if (auto* FTI = dynamic_cast<TFullTextIndex*>(FTItem))
                FTI->FullTextColumns()->Sort(&TSQLFullTextColumn::SortFTColumn);
    }
}

void TSQLSvrBaseSchema::SortViews() {
    for (TPersistent* Item : *Views()) {
        auto* View = dynamic_cast<TBaseView*>(Item);
        if (!View) continue;
        // View indexes use TIndex::SortIndex directly, so an override of IndexComparer changes the
        // order for tables only.
        View->Indexes()->Sort(&TIndex::SortIndex);
        View->Triggers()->Sort(&CompareTriggerNameOwner);
    }
}

// When the inherited clearing returns false, the lists added by this class are left untouched and
// the caller gets false as well.
bool TSQLSvrBaseSchema::ClearLists() {
    if (!TBaseSchema::ClearLists()) return false;
    FProperties->Clear();
    FDefaults->Clear();
    FRules->Clear();
    FDiagrams->Clear();
    return true;
}

int TSQLSvrBaseSchema::ListImageIndex(const QString& ListName) const {
    return TBaseSchema::ListImageIndex(ListName);
}

// The list returned is the object's own, not a copy, so changes made through it reach the table or
// view. Other kinds of object give null.
TBaseList* TSQLSvrBaseSchema::TriggersForObject(TBaseObject* Find) const {
    if (auto* Table = dynamic_cast<TSQLTable*>(Find)) return Table->Triggers();
    if (auto* View = dynamic_cast<TSQLView*>(Find)) return View->Triggers();
    return nullptr;
}

// Columns arrive with the numeric ID of their user type. This looks the ID up among the UDTs and
// writes the type's name and owner into the column. A column with ID 257, say, takes the name and
// owner of the UDT whose ID is 257. The UDTs must therefore be loaded before this runs. An ID that
// matches no UDT leaves the column as it was.
bool TSQLSvrBaseSchema::AssignUDTToObjects(bool KeepUDT) {
    for (TPersistent* Item : *Tables()) {
        auto* Table = dynamic_cast<TBaseTable*>(Item);
        if (!Table) continue;
        for (TPersistent* ColItem : *Table->Columns()) {
            auto* Col = dynamic_cast<TColumn*>(ColItem);
            // A negative UDTType means that the column has no user type to look up.
            if (!Col || Col->UDTType < 0) continue;
            for (TPersistent* UDTItem : *UDTs()) {
                auto* Type = dynamic_cast<TUDT*>(UDTItem);
                if (Type && Type->ID == Col->UDTType) {
                    Col->WriteDataType(Type->ReadName());
                    Col->UDTOwner = Type->ReadOwner();
                    // Without KeepUDT the column gets only the name and owner, with no link to the
                    // type object.
                    if (KeepUDT) Col->UDT = Type;
                    break;
                }
            }
        }
    }
    return true;
}

// The inherited step runs first; the loop after it only completes full-text indexes that still
// carry the CvtFromMySQLCatalog marker as their catalog.
void TSQLSvrBaseSchema::SetFK(TPersistent* SourceObject) {
    TBaseSchema::SetFK(SourceObject);
    // Full-text indexes converted from MySQL get a catalog and the primary key as their key index.
    for (TPersistent* Item : *Tables()) {
        auto* Table = dynamic_cast<TSQLTable*>(Item);
        if (!Table || Table->FullTextIndexes()->Count() == 0) continue;
        // Only the first full-text index of a table is examined.
        auto* FTI = dynamic_cast<TSQLFullTextIndex*>(Table->FullTextIndexes()->Items(0));
        if (!FTI || FTI->Catalog != CvtFromMySQLCatalog) continue;
        QString CatalogName;
        // An existing catalog is reused. The one created below is found here for the next table,
        // so several converted tables share a single CvtCatalog.
        if (Catalogs()->Count() > 0)
            if (auto* First = dynamic_cast<TBaseObject*>(Catalogs()->Items(0))) CatalogName = First->ReadName();
        // A SQL Server full-text index needs a unique key index, and the table's primary key
        // serves as that index.
        FTI->UniqueIndex = Table->FindPKName();
        if (FTI->UniqueIndex.isEmpty()) {
            FTI->Catalog.clear();
            break;
        }
        if (CatalogName.isEmpty()) {
            auto* Catalog = new TSQLCatalog();
            Catalog->WriteName(QStringLiteral("CvtCatalog"));
            Catalog->Principal = QStringLiteral("dbo");
            Catalogs()->AddItem(Catalog);
            CatalogName = Catalog->ReadName();
        }
        // Replacing the marker also means that a second run skips this index.
        FTI->Catalog = CatalogName;
    }
}

// The inherited answer wins; the switch adds the kinds that the SQL Server levels share. A null
// result means that this class has no list for the kind.
TBaseList* TSQLSvrBaseSchema::GetSearchList(TObjectType ValueType) const {
    if (TBaseList* List = TBaseSchema::GetSearchList(ValueType)) return List;
    switch (ValueType) {
    case otDefault:
        return FDefaults.get();
    case otRule:
        return FRules.get();
    case otCatalog:
        return Catalogs();
    case otDiagram:
        return FDiagrams.get();
    case otDDLTrigger:
        return DDLTriggers();
    default:
        return nullptr;
    }
}

TBaseObject* TSQLSvrBaseSchema::FindAnyObject(const TBaseObject* Value, bool IgnoreCase,
                                              const QString& MapOwnerName) const {
    // The general kinds are tried first, then the five below in the order given, and the search
    // ends at the first hit.
    if (TBaseObject* Found = TBaseSchema::FindAnyObject(Value, IgnoreCase, MapOwnerName)) return Found;
    for (TObjectType Kind : {otDefault, otRule, otCatalog, otDiagram, otDDLTrigger})
        if (TBaseObject* Found = FindSchemaObject(Value, Kind, IgnoreCase, MapOwnerName)) return Found;
    return nullptr;
}

// Serves tables only: any other ObjType gives null, even if an object of that kind has the ID.
TBaseObject* TSQLSvrBaseSchema::GetObjectByID(int AID, TObjectType ObjType) const {
    if (ObjType != otTable) return nullptr;
    for (TPersistent* Item : *Tables())
        if (auto* Table = dynamic_cast<TBaseObject*>(Item); Table && Table->ID == AID) return Table;
    return nullptr;
}

QString TSQLSvrBaseSchema::CvtTrackChanges(TTrackChanges Value) {
    return EnumText(Value, {"Manual", "Auto", "Off"});
}

QString TSQLSvrBaseSchema::CvtLockEscalation(TLockEscalation Value) {
    return EnumText(Value, {"Not Defined", "Table", "Disable", "Auto"});
}

QString TSQLSvrBaseSchema::CvtDataCompression(TDataCompression Value) {
    return EnumText(Value, {"None", "Row", "Page", "Columnstore", "Columnstore_Archive"});
}

// Ordinal 0 has an empty text, so it reads the same as a value outside the list.
QString TSQLSvrBaseSchema::CvtSpatialIndexType(TSpatialIndexType Value) {
    return EnumText(Value, {"", "Geometry", "Geography"});
}

QString TSQLSvrBaseSchema::CvtGridLevel(TGridLevel Value) {
    return EnumText(Value, {"Not Defined", "Low", "Medium", "High"});
}

QString TSQLSvrBaseSchema::CvtAccessLevel(TAccessLevel Value) {
    return EnumText(Value, {"Safe", "External", "Unsafe"});
}

QString TSQLSvrBaseSchema::CvtAlgorithmType(TAlgorithmType Value) {
    return EnumText(Value, {"RSA512", "RSA1024", "RSA2048", "RC2", "RC4", "DES", "TripleDES", "DESX", "AES128",
                            "AES192", "AES256"});
}

// The texts name what protects a key, and ordinal 0 gives None rather than an empty text.
QString TSQLSvrBaseSchema::CvtEncryptionType(TEncryptionType Value) {
    return EnumText(Value, {"None", "Master", "Password", "Service"});
}

QString TSQLSvrBaseSchema::CvtValidationType(TValidationType Value) {
    return EnumText(Value, {"None", "XML", "Empty"});
}

QString TSQLSvrBaseSchema::CvtSentBy(TSentBy Value) {
    return EnumText(Value, {"Initiator", "Target", "Any"});
}

QString TSQLSvrBaseSchema::CvtScopeType(TScopeType Value) {
    return EnumText(Value, {"Object", "SQL", "Template"});
}

// ---- TSQL2000Schema

TSQL2000Schema::TSQL2000Schema() {
    // Just two store classes differ from those of the base constructor. SetLevel is not called, so
    // both version fields keep their initial sv8.
    UDTs()->ChangeStoreClass(TSQL2000UDT::StaticClass());
    Catalogs()->ChangeStoreClass(TCatalog::StaticClass());
}

// ---- TSQLSvrSchema

TSQLSvrSchema::TSQLSvrSchema()
    : FStoplists(NewList("FullText Stoplists", TSQLStoplist::StaticClass())),
      FPlanGuides(NewList("Plan Guides", TSQLPlanGuide::StaticClass())),
      FBrokerPriorities(NewList("Broker Priorities", TSQLBrokerPriority::StaticClass())),
      FAssemblies(NewList("Assemblies", TAssembly::StaticClass())),
      FXMLSchemaCollections(NewList("XML Schema Collections", TXMLSchemaCollection::StaticClass())),
      FMessageTypes(NewList("Message Types", TMessageType::StaticClass())),
      FContracts(NewList("Contracts", TContract::StaticClass())), FQueues(NewList("Queues", TQueue::StaticClass())),
      FServices(NewList("Services", TService::StaticClass())), FRoutes(NewList("Routes", TRoute::StaticClass())),
      FRemoteServiceBindings(NewList("Remote Service Bindings", TRemoteServiceBinding::StaticClass())),
      FSchemas(NewList("Schemas", TDBSchema::StaticClass())),
      FPartitionFunctions(NewList("Partition Functions", TPartitionFunction::StaticClass())),
      FPartitionSchemes(NewList("Partition Schemes", TPartitionScheme::StaticClass())),
      FCertificates(NewList("Certificates", TCertificate::StaticClass())),
      FAsymmetricKeys(NewList("Asymmetric Keys", TAsymmetricKey::StaticClass())),
      FSymmetricKeys(NewList("Symmetric Keys", TSymmetricKey::StaticClass())),
      FEventNotifications(NewList("Event Notifications", TEventNotification::StaticClass())),
      FFileSpaces(NewList("File Spaces", TSQLFileSpace::StaticClass(), false)),
      FSecurityPolicy(NewList("Security Policy", TSQLSecurityPolicy::StaticClass())),
      FColEncKeys(NewList("Column Enc Key", TColumnEncKey::StaticClass())),
      FColMasterKeys(NewList("Column Master Key", TColumnMasterKey::StaticClass())) {
    // Raises the level from sv8 to sv9 for the whole branch. The 2008 and later classes, and the
    // Azure ones, call SetLevel again in their own constructors.
    SetLevel(sv9);
    // Synonyms, DDL triggers and catalogs are not named here and keep the classes set by the base
    // constructor.
    Tables()->ChangeStoreClass(TSQL2005Table::StaticClass());
    Views()->ChangeStoreClass(TSQL2005View::StaticClass());
    Procedures()->ChangeStoreClass(TSQL2005StoredProcedure::StaticClass());
    Functions()->ChangeStoreClass(TSQL2005UserFunction::StaticClass());
    UDTs()->ChangeStoreClass(TSQL2005UDT::StaticClass());
    Users()->ChangeStoreClass(TSQL2005User::StaticClass());
    Roles()->ChangeStoreClass(TSQL2005Role::StaticClass());
}

TSQLSvrSchema::~TSQLSvrSchema() = default;

// Gives the display name of an object kind, using the base name where there is one and adding the
// newer kinds otherwise. The third argument is ignored: the base is always asked with true. An
// unknown kind gives an empty string.
QString TSQLSvrSchema::CvtObjectType(TObjectType Value, bool AsPlural, bool) const {
    const QString Generic = TSQLSvrBaseSchema::CvtObjectType(Value, AsPlural, true);
    if (!Generic.isEmpty()) return Generic;
    QString Text;
    switch (Value) {
    case otAssembly:
    case otAssemblyFile:
        // Assembly returns at once because its plural is irregular; the other kinds leave the
        // switch and get a plain s.
        return AsPlural ? QStringLiteral("Assemblies") : QStringLiteral("Assembly");
    case otXMLSchemaCollection:
        Text = QStringLiteral("XML Schema Collection");
        break;
    case otRemoteServiceBinding:
        Text = QStringLiteral("Remote Service Binding");
        break;
    case otAsymmetricKey:
        Text = QStringLiteral("Asymmetric Key");
        break;
    case otSymmetricKey:
        Text = QStringLiteral("Symmetric Key");
        break;
    case otEventNotification:
        Text = QStringLiteral("Event Notification");
        break;
    case otStoplist:
        Text = QStringLiteral("FullText Stoplist");
        break;
    case otPlanGuide:
        Text = QStringLiteral("Plan Guide");
        break;
    case otFileTable:
        Text = QStringLiteral("File Table");
        break;
    default:
        return Generic;
    }
    return AsPlural ? Text + QLatin1Char('s') : Text;
}

bool TSQLSvrSchema::ObjectIDPartofSchema(int ID) const {
    // Compared with the base set this adds 13 and 15 to 29, while 3 stays out.
    return InRanges(ID, {{0, 2}, {4, 29}});
}

QString TSQLSvrSchema::OwnerNameList() const {
    // Every name, the last one included, is followed by a comma; keep that form when adding one.
    return QStringLiteral(
        "Owner,OwnerOwner,ParentOwner,SchemaName,CollectionOwner,DefaultOwner,RuleOwner,UDTOwner,Principal,");
}

// Tidies objects read from a snapshot once the inherited cleanup is done. It drops view full-text
// indexes that have no catalog and cuts one trailing GO line from the definitions of views,
// procedures, functions and user types. Only EZelvoError is caught and logged; any other exception
// reaches the caller.
void TSQLSvrSchema::SnapshotLoad_Cleanup() {
    try {
        TSQLSvrBaseSchema::SnapshotLoad_Cleanup();
        for (TPersistent* Item : *Views()) {
            auto* View = dynamic_cast<TSQLView*>(Item);
            // An index without a catalog cannot be placed, so the view is left with no full-text
            // index at all.
            if (View && View->ReadFullTextIndex() && View->ReadFullTextIndex()->Catalog.isEmpty())
                View->WriteFullTextIndex(nullptr);
        }
        for (TBaseList* List : std::initializer_list<TBaseList*>{Views(), Procedures(), Functions(), UDTs()})
            for (TPersistent* Item : *List)
                if (auto* Def = dynamic_cast<TBaseDefinition*>(Item); Def && !Def->Definition.isEmpty())
                    Def->Definition = StripTrailingGo(Def->Definition);
    } catch (const EZelvoError& E) {
        // A snapshot that cannot be tidied keeps its objects as read.
        LogSkipped("tidying the snapshot's definitions", E);
    }
}

void TSQLSvrSchema::SortViews() {
    TSQLSvrBaseSchema::SortViews();
    for (TPersistent* Item : *Views())
        if (auto* View = dynamic_cast<TBaseView*>(Item)) View->Triggers()->Sort(&CompareTriggerNameOwner);
}

int TSQLSvrSchema::ListImageIndex(const QString& ListName) const {
    const int Inherited = TSQLSvrBaseSchema::ListImageIndex(ListName);
    // A negative number means that the parent knows no image for the list, so the table below is
    // only consulted then.
    if (Inherited >= 0) return Inherited;
    // The keys are the list names given to NewList, so renaming a list there without changing its
    // key here loses its image. The table is built once, on the first call that gets this far.
    static const QHash<QString, int> Images = {{"Assemblies", 15},
                                               {"XML Schema Collections", 16},
                                               {"Message Types", 17},
                                               {"Contracts", 18},
                                               {"Queues", 19},
                                               {"Services", 20},
                                               {"Routes", 21},
                                               {"Remote Service Bindings", 22},
                                               {"Schemas", 23},
                                               {"Partition Functions", 24},
                                               {"Partition Schemes", 25},
                                               {"Certificates", 26},
                                               {"Asymmetric Keys", 27},
                                               {"Symmetric Keys", 28},
                                               {"Event Notifications", 29},
                                               {"Sequences", 30},
                                               {"Packages", 31},
                                               {"FullText Stoplists", 32},
                                               {"Plan Guides", 33},
                                               {"Broker Priorities", 34}};
    // A name missing from the table gives back the parent's negative number.
    return Images.value(ListName, Inherited);
}

TBaseList* TSQLSvrSchema::TriggersForObject(TBaseObject* Find) const {
    if (TBaseList* List = TSQLSvrBaseSchema::TriggersForObject(Find)) return List;
    if (auto* View = dynamic_cast<TSQL2005View*>(Find)) return View->Triggers();
    return nullptr;
}

// Adds the schema names, in lower case, to the inherited ones. System schemas are left out unless
// AllowSysSchema is set, with dbo as the exception that is always listed. With the flag off, a
// user schema Sales gives sales, dbo gives dbo, and a system schema named sys gives nothing.
QStringList TSQLSvrSchema::GetSchemaList() const {
    QStringList Result = TSQLSvrBaseSchema::GetSchemaList();
    for (TPersistent* Item : *FSchemas) {
        auto* Schema = dynamic_cast<TDBSchema*>(Item);
        if (!Schema) continue;
        if (Schema->SchemaName.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0 || AllowSysSchema ||
            !Schema->IsSystem)
            Result << Schema->SchemaName.toLower();
    }
    return Result;
}

// A source of an Oracle class can supply its schemas as the comma-separated SchemasList. They are
// turned into schema objects only if this database has none yet, so loaded schemas are not mixed
// with them and a second call adds nothing.
void TSQLSvrSchema::SetFK(TPersistent* SourceObject) {
    TSQLSvrBaseSchema::SetFK(SourceObject);
    // The test for an empty SchemasList matters because splitting an empty string yields one empty
    // piece, which would become a schema without a name.
    if (FSchemas->Count() == 0 && SourceObject &&
        SourceObject->ClassName().contains(QLatin1String("Oracle"), Qt::CaseInsensitive) && !SchemasList.isEmpty()) {
        // HR,SALES gives two schemas. The pieces are used as they stand, with no trimming of
        // spaces around the commas.
        for (const QString& Name : SchemasList.split(QLatin1Char(','))) {
            auto* Schema = new TDBSchema();
            Schema->WriteName(Name);
            FSchemas->AddItem(Schema);
        }
    }
}

// Synonyms and assemblies are added after the kinds of the parent; other kinds held by this class
// give null here.
TBaseList* TSQLSvrSchema::GetSearchList(TObjectType ValueType) const {
    if (TBaseList* List = TSQLSvrBaseSchema::GetSearchList(ValueType)) return List;
    if (ValueType == otSynonym) return Synonyms();
    if (ValueType == otAssembly) return FAssemblies.get();
    return nullptr;
}

TBaseObject* TSQLSvrSchema::FindAnyObject(const TBaseObject* Value, bool IgnoreCase,
                                          const QString& MapOwnerName) const {
    if (TBaseObject* Found = TSQLSvrBaseSchema::FindAnyObject(Value, IgnoreCase, QString())) return Found;
    // Assemblies come last, once no other kind has matched.
    return FindSchemaObject(Value, otAssembly, IgnoreCase, MapOwnerName);
}

// Value is compared with the ID of the assembly itself; its files are not searched. No match gives
// null.
TAssembly* TSQLSvrSchema::GetAssemblyFromFileID(int Value) const {
    if (!FAssemblies) return nullptr;
    for (TPersistent* Item : *FAssemblies)
        if (auto* Assembly = dynamic_cast<TAssembly*>(Item); Assembly && Assembly->ID == Value) return Assembly;
    return nullptr;
}

// Sorts the words inside the stoplists and leaves the order of the stoplists alone.
void TSQLSvrSchema::SortStopLists() {
    for (TPersistent* Item : *FStoplists)
        if (auto* Stoplist = dynamic_cast<TSQLStoplist*>(Item)) Stoplist->SortWords();
}

// ---- TSQL2005Schema and later

TBaseList::TCompare TSQL2005Schema::IndexComparer() const {
    // SortTables picks this up for 2005 and all later numbered levels. The Azure classes descend
    // from TSQLSvrSchema instead and keep the base comparer.
    return &TSQL2005Index::SortIndex;
}

TSQL2008Schema::TSQL2008Schema() {
    SetLevel(sv10);
    // Procedures, users and roles are not named here and keep their 2005 classes.
    Tables()->ChangeStoreClass(TSQL2008Table::StaticClass());
    Views()->ChangeStoreClass(TSQL2008View::StaticClass());
    Functions()->ChangeStoreClass(TSQL2008UserFunction::StaticClass());
    UDTs()->ChangeStoreClass(TSQL2008UDT::StaticClass());
    FQueues->ChangeStoreClass(TSQL2008Queue::StaticClass());
}

bool TSQL2008Schema::ObjectIDPartofSchema(int ID) const {
    // Adds 32 to 34 to the 2005 set; ListImageIndex uses the same numbers for stoplists, plan
    // guides and broker priorities.
    return InRanges(ID, {{0, 2}, {4, 29}, {32, 34}});
}

bool TSQL2008Schema::AssignUDTToObjects(bool KeepUDT) {
    // The columns of ordinary tables are bound first; the inherited result can be ignored because
    // it is true in every case.
    TSQL2005Schema::AssignUDTToObjects(KeepUDT);
    // The table parts of table types bind their columns the same way.
    for (TPersistent* Item : *UDTs()) {
        auto* Type = dynamic_cast<TSQLUDT*>(Item);
        // Only a table type has a table part; other user types have no columns to bind.
        if (!Type || !Type->ReadTable()) continue;
        for (TPersistent* ColItem : *Type->ReadTable()->Columns()) {
            auto* Col = dynamic_cast<TColumn*>(ColItem);
            if (!Col || Col->UDTType < 0) continue;
            // The search covers the same UDT list that the outer loop walks, so a column of a
            // table type can take its type from any UDT, wherever that stands in the list.
            for (TPersistent* UDTItem : *UDTs()) {
                auto* Found = dynamic_cast<TUDT*>(UDTItem);
                if (Found && Found->ID == Col->UDTType) {
                    Col->WriteDataType(Found->ReadName());
                    Col->UDTOwner = Found->ReadOwner();
                    if (KeepUDT) Col->UDT = Found;
                    break;
                }
            }
        }
    }
    return true;
}

TSQL2012Schema::TSQL2012Schema()
    : FSearchPropertyList(NewList("Search Property Lists", TSearchPropertyList::StaticClass())),
      FFileTables(NewList("File Tables", TSQLFileTable::StaticClass())) {
    // Functions, user types and queues keep the 2008 classes; sequences get a store class for the
    // first time in this branch.
    SetLevel(sv11);
    Tables()->ChangeStoreClass(TSQL2012Table::StaticClass());
    Views()->ChangeStoreClass(TSQL2012View::StaticClass());
    Sequences()->ChangeStoreClass(TSequence::StaticClass());
}

TSQL2012Schema::~TSQL2012Schema() = default;

bool TSQL2012Schema::ObjectIDPartofSchema(int ID) const {
    // Adds 30, 43 and 44 to the 2008 set. 31 stays out, as do 35 to 42.
    return InRanges(ID, {{0, 2}, {4, 30}, {32, 34}, {43, 44}});
}

int TSQL2012Schema::ListImageIndex(const QString& ListName) const {
    const int Inherited = TSQL2008Schema::ListImageIndex(ListName);
    // The two names below are new at this level and are reached only when the parents have no
    // image for them.
    if (Inherited >= 0) return Inherited;
    if (ListName == QLatin1String("Search Property Lists")) return 43;
    if (ListName == QLatin1String("File Tables")) return 44;
    return Inherited;
}

TSQL2014Schema::TSQL2014Schema() {
    SetLevel(sv14);
    // Tables are the only list that changes its class at this level; the rest comes from 2012 and
    // before.
    Tables()->ChangeStoreClass(TSQL2014Table::StaticClass());
}

void TSQL2014Schema::SortProcedures() {
    Procedures()->Sort(&TSQL2014Schema::SortNameOwner);
}

// Compares name and owner as one lower-case key, so GetOrder of dbo sorts as getorder dbo. The
// name decides first, and the owner separates procedures of the same name. The comparison follows
// the user's locale, so the order can differ between machines.
int TSQL2014Schema::SortNameOwner(const TPersistent* Item1, const TPersistent* Item2) {
    auto* P1 = dynamic_cast<const TSQLStoredProcedure*>(Item1);
    auto* P2 = dynamic_cast<const TSQLStoredProcedure*>(Item2);
    // An item that is not a procedure counts as equal to anything, as there is no key to compare.
    if (!P1 || !P2) return 0;
    return QString::localeAwareCompare((P1->SortName() + QLatin1Char(' ') + P1->SortOWner()).toLower(),
                                       (P2->SortName() + QLatin1Char(' ') + P2->SortOWner()).toLower());
}

bool TSQL2016Schema::ObjectIDPartofSchema(int ID) const {
    // Adds 49 to 51, which are also the image numbers of the three lists that this level
    // publishes.
    return InRanges(ID, {{0, 2}, {4, 30}, {32, 34}, {43, 44}, {49, 51}});
}

int TSQL2016Schema::ListImageIndex(const QString& ListName) const {
    // The three names below are tested whatever the parent returns, so the numbers here take
    // precedence.
    const int Inherited = TSQL2014Schema::ListImageIndex(ListName);
    if (ListName == QLatin1String("Security Policy")) return 51;
    if (ListName == QLatin1String("Column Enc Key")) return 49;
    if (ListName == QLatin1String("Column Master Key")) return 50;
    return Inherited;
}

// ---- Azure

TSQLAzureSchema::TSQLAzureSchema() {
    // Replaces the sv9 set by TSQLSvrSchema. Functions, users and roles keep their 2005 classes.
    SetLevel(svAZ);
    Tables()->ChangeStoreClass(TSQLAzureTable::StaticClass());
    Views()->ChangeStoreClass(TSQLAzureView::StaticClass());
    Procedures()->ChangeStoreClass(TSQLAzureStoredProcedure::StaticClass());
    UDTs()->ChangeStoreClass(TSQLAzureUDT::StaticClass());
}

bool TSQLAzureSchema::ObjectIDPartofSchema(int ID) const {
    // A much smaller set than the parent's: of the IDs from 4 to 29 only 4, 7 to 9, 13 and 23
    // remain.
    return InRanges(ID, {{0, 2}, {4, 4}, {7, 9}, {13, 13}, {23, 23}});
}

TSQLAzure12Schema::TSQLAzure12Schema() {
    SetLevel(svAZ12);
    // The flag still has its initial value true here, so a new schema starts with
    // TSQLAzure12MTable. WriteAllowMemoryBased makes the same choice later, and the two places
    // must name the same pair of classes.
    Tables()->ChangeStoreClass(FAllowMemoryBased ? TSQLAzure12MTable::StaticClass() : TSQLAzure12Table::StaticClass());
    Views()->ChangeStoreClass(TSQLAzure12View::StaticClass());
    Procedures()->ChangeStoreClass(TSQLAzureStoredProcedure::StaticClass());
    UDTs()->ChangeStoreClass(TSQLAzure12UDT::StaticClass());
    Sequences()->ChangeStoreClass(TSequence::StaticClass());
}

QString TSQLAzure12Schema::NoCompareList() const {
    // Starts from the list of TBasicObject, not that of a nearer parent, and keeps the trailing
    // comma so that more names can follow.
    return TBasicObject::NoCompareList() + QStringLiteral(" AllowMemoryBased,");
}

// The flag and the store class of the table list must change together. Storing only the flag would
// leave the list creating tables of the other class.
void TSQLAzure12Schema::WriteAllowMemoryBased(bool Value) {
    TSQLAzureSchema::WriteAllowMemoryBased(Value);
    Tables()->ChangeStoreClass(Value ? TSQLAzure12MTable::StaticClass() : TSQLAzure12Table::StaticClass());
}
