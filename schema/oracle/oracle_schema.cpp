/*
 * Sets up the lists of an Oracle database model and keeps them ordered, linked and cleared. The
 * constructor makes the Oracle-only lists and fits the inherited ones with Oracle item classes.
 * Once the lists are filled, SetFK turns the owner and name texts in foreign keys and columns into
 * pointers to tables and types, and SortTables puts the lists inside each table in a fixed order.
 * Triggers and NestedTables are lookups that own nothing, so clearing and destruction must treat
 * them apart from the owning lists. OracleSchemaClass picks the container class for a server
 * version.
 */
#include "schema/oracle/oracle_schema.h"

#include "core/base/errors.h"
#include "core/base/text_rules.h"
#include "schema/oracle/oracle_code.h"
#include "schema/oracle/oracle_column.h"
#include "schema/oracle/oracle_keys.h"
#include "schema/oracle/oracle_security.h"
#include "schema/oracle/oracle_storage.h"
#include "schema/oracle/oracle_table.h"

namespace {

// With Owned false the list only files objects that something else frees, as Triggers and
// NestedTables do; setting it to true for those two would free their items twice.
std::unique_ptr<TBaseList> NewList(const char* Name, TClassRef Class, bool Owned, bool Dictionary,
                                   bool Visible = true) {
    auto List = std::make_unique<TBaseList>(QString::fromLatin1(Name), Class);
    List->OwnsObjects = Owned;
    List->WriteUseHashList(Dictionary);
    List->IsVisible = Visible;
    return List;
}

// Adapts a list that the base schema already holds. A null Class keeps the item class it has,
// which is how Catalogs and DDLTriggers are passed.
void SetItems(TBaseList* List, TClassRef Class, bool Dictionary) {
    if (Class) List->ChangeStoreClass(Class);
    List->WriteUseHashList(Dictionary);
}

// True when the position sort would exchange nothing: no hidden column and positions strictly rising, the order
// the catalogue gives them in. Ties or hidden columns go through the sort, which may move them.
bool InPositionOrder(const TBaseList& Columns) {
    // The start value is never compared, since the first column passes at any position. Positions
    // 1, 2, 4 give true; 1, 2, 2 give false at the third column. An empty list gives true, so it
    // is not sorted either.
    int Last = 0;
    for (int I = 0; I < Columns.Count(); ++I) {
        const auto* Column = As<TColumn>(Columns.Items(I));
        if (!Column || Column->HiddenColumn || (I > 0 && Column->ColPos <= Last)) return false;
        Last = Column->ColPos;
    }
    return true;
}

// The sort moves nothing in a list that already rises strictly, as the catalogue mostly hands lists over: one
// pass of compares instead of the sort's many (the index compare builds two texts each time).
void SortUnlessRising(TBaseList& List, TBaseList::TCompare Compare) {
    // Starting at 1 leaves empty and one-item lists alone. For A, C, B the pair C, B compares
    // above zero, so the whole list is sorted once and the scan ends; an equal pair leads to the
    // sort as well.
    for (int I = 1; I < List.Count(); ++I)
        if (Compare(List.Items(I - 1), List.Items(I)) >= 0) {
            List.Sort(Compare);
            return;
        }
}

} // namespace

TOracleSchema::TOracleSchema()
    : FSchemas(NewList("Schemas", TOraDBSchema::StaticClass(), true, false)),
      FPackages(NewList("Packages", TOraclePackage::StaticClass(), true, true)),
      FPackageBodies(NewList("Package Bodies", TOraclePackageBody::StaticClass(), true, true)),
      FMaterializedViews(NewList("Materialized Views", TOracleMaterializedView::StaticClass(), true, false)),
      FMaterializedViewLogs(NewList("Materialized View Logs", TOracleMaterializedViewLog::StaticClass(), true, false)),
      FDBLinks(NewList("DB Links", TOracleDBLink::StaticClass(), true, true, false)),
      FClusters(NewList("Clusters", TOracleCluster::StaticClass(), true, true)),
      FTriggers(NewList("Triggers", TOracleTrigger::StaticClass(), false, true)),
      FNestedTables(NewList("NestedTables", TOracleColumn::StaticClass(), false, true)),
      FQueues(NewList("Queues", TOracleQueue::StaticClass(), true, true)) {
    // Catalogs holds the tablespaces in this model, so it takes their name, the same text that
    // ListImageIndex has an image for.
    Catalogs()->ListName = QStringLiteral("Tablespaces");
    Catalogs()->IsVisible = false;
    SetItems(Catalogs(), nullptr, true);
    // SetFK files the tables in this list's dictionary and finds referenced tables through it.
    SetItems(Tables(), TOracleTable::StaticClass(), true);
    SetItems(Views(), TOracleView::StaticClass(), true);
    SetItems(Procedures(), TOracleStoredProcedure::StaticClass(), true);
    SetItems(Functions(), TOracleUserFunction::StaticClass(), true);
    SetItems(UDTs(), TOracleUDT::StaticClass(), true);
    SetItems(Users(), TOracleUser::StaticClass(), false);
    SetItems(Roles(), TOracleRole::StaticClass(), false);
    SetItems(Synonyms(), TOracleSynonym::StaticClass(), false);
    SetItems(Sequences(), TOracleSequence::StaticClass(), true);
    SetItems(DDLTriggers(), nullptr, false);
}

TOracleSchema::~TOracleSchema() {
    // The lookups go first, so that freeing them frees none of the triggers and columns they file.
    FTriggers.reset();
    FNestedTables.reset();
}

QString TOracleSchema::NoCompareList() const {
    return TBasicObject::NoCompareList() + QStringLiteral(" Triggers,");
}

// Java, DB links and XML schema collections give the same text with or without AsDisplay; types
// not handled here get the inherited text.
QString TOracleSchema::CvtObjectType(TObjectType Value, bool AsPlural, bool AsDisplay) const {
    const QString Plural = AsPlural ? QStringLiteral("s") : QString();
    switch (Value) {
    case otUDT:
        // The plural goes inside the display text, giving "Types (User Defined)"; without
        // AsDisplay the result is "type" even when a plural is asked for.
        return AsDisplay ? QStringLiteral("Type%1 (User Defined)").arg(Plural) : QStringLiteral("type");
    case otXMLSchemaCollection:
        return QStringLiteral("XML Schema Collection") + Plural;
    case otDBLink:
        return QStringLiteral("DB Link") + Plural;
    case otJava:
        return QStringLiteral("Java") + Plural;
    default:
        return TBaseSchema::CvtObjectType(Value, AsPlural, AsDisplay);
    }
}

bool TOracleSchema::ObjectIDPartofSchema(int ID) const {
    // Compared unsigned: every negative value is out of range.
    switch (unsigned(ID)) {
    case otTable:
    case otView:
    case otSP:
    case otFunction:
    case otUDT:
    case otUser:
    case otRole:
    case otDDLTrigger:
    case otSchema:
    case otSequence:
    case otPackage:
    case otIndex:
    case otMaterializedView:
    case otMaterializedViewLog:
    case otLogin:
        return true;
    default:
        return false;
    }
}

// Every name is followed by a comma, the last one included; keep that form when adding a name.
QString TOracleSchema::OwnerNameList() const {
    return QStringLiteral("Owner,OwnerOwner,ParentOwner,SchemaName,CollectionOwner,UDTOwner,SuperOwner,ElementOwner,"
                          "TableOwner,ClusterOwner,TypeOwner,ConsTypeOwner,ScopedOwner,DomainOwner,IndexOwner,"
                          "InTableOwner,RefConstraintOwner,RefTableOwner,OutTableOwner,User,Grantor,Tablespace,");
}

QString TOracleSchema::BrackCalcList() const {
    return QStringLiteral("DefaultValue,ComputedValue,FilterDefinition,");
}

QString TOracleSchema::ObjectNameList() const {
    return QStringLiteral("ColName,Name,Owner,DatabaseName,Column,ActionName,User,RuleName,RuleOwner,CollectionName,"
                          "CollectionOwner,UDTOwner,ConstraintName,IndexName,KeyName,");
}

// Orders the lists within each table; the table list itself keeps its order, and items that are
// not TOracleTable are passed over.
void TOracleSchema::SortTables() {
    for (TPersistent* Item : *Tables()) {
        auto* Table = As<TOracleTable>(Item);
        if (!Table) continue;
        // Sorting by name runs each time, while sorting by position is skipped when
        // InPositionOrder shows the columns already rise.
        if (SortColsByName)
            Table->Columns()->Sort(&TColumn::SortColumnName);
        else if (!InPositionOrder(*Table->Columns()))
            Table->Columns()->Sort(&TOracleColumn::SortColumn);
        SortUnlessRising(*Table->Indexes(), &TIndex::SortIndex);
        for (TPersistent* I : *Table->Indexes())
            if (auto* Index = As<TOracleIndex>(I))
                SortUnlessRising(*Index->Partitions(), &TOraclePartition::SortColumn);
        Table->Triggers()->SortNameOwnerList();
        SortUnlessRising(*Table->Partitions(), &TOraclePartition::SortColumn);
        SortUnlessRising(*Table->Constraints(), &TConstraint::SortConstraint);
        SortUnlessRising(*Table->ForeignKeys(), &TForeignKey::ForeignKeySort);
        SortUnlessRising(*Table->Properties(), &TExtendedProperty::SortProperty);
        SortUnlessRising(*Table->Permissions(), &TOraclePermission::SortPermission);
    }
}

bool TOracleSchema::ClearLists() {
    // When the base schema returns false, the Oracle lists and both lookups stay filled and the
    // caller gets false too.
    if (!TBaseSchema::ClearLists()) return false;
    for (TBaseList* L : {FPackages.get(), FPackageBodies.get(), FMaterializedViews.get(), FMaterializedViewLogs.get(),
                         FDBLinks.get(), FClusters.get()})
        if (L) L->Clear();
    // The lookups would otherwise point at the triggers and columns of the tables just freed.
    FTriggers->Clear();
    FNestedTables->Clear();
    return true;
}

// The base schema's answer wins; the table below is used only when that answer is negative. The
// names must match exactly, case included, and a name found in neither place returns the base's
// negative value.
int TOracleSchema::ListImageIndex(const QString& ListName) const {
    const int Inherited = TBaseSchema::ListImageIndex(ListName);
    if (Inherited >= 0) return Inherited;
    static const std::pair<const char16_t*, int> Images[] = {
        {u"Schemas", 23},        {u"Tablespaces", 11}, {u"Sequences", 30},          {u"Packages", 31},
        {u"Package Bodies", 48}, {u"Java", 47},        {u"Materialized Views", 36}, {u"Materialized View Logs", 37},
        {u"DB Links", 45},       {u"Clusters", 40},
    };
    for (const auto& [Name, Image] : Images)
        if (ListName == QStringView(Name)) return Image;
    return Inherited;
}

// Returns the list held by the table or view itself, not the schema-wide Triggers lookup. Other
// objects, and null when As finds no match, give a null list that the caller has to expect.
TBaseList* TOracleSchema::TriggersForObject(TBaseObject* Find) const {
    if (auto* Table = As<TOracleTable>(Find)) return Table->Triggers();
    if (auto* View = As<TOracleView>(Find)) return View->Triggers();
    return nullptr;
}

QStringList TOracleSchema::GetSchemaList() const {
    QStringList R = TBaseSchema::GetSchemaList();
    // A filled SchemasList replaces the user names rather than adding to them: "HR,SCOTT" appends
    // "hr" and "scott" to the inherited names, and Users is not read. Duplicates are not removed.
    if (!SchemasList.isEmpty()) {
        for (const QString& Piece : SchemasList.split(u','))
            R << LowerCase(Piece);
    } else {
        for (TPersistent* Item : *Users())
            if (auto* User = As<TBaseObject>(Item)) R << LowerCase(User->ReadName());
    }
    return R;
}

// Links each column that names a type owner to the loaded type with the same owner and name. A
// column with UDTOwner HR and data type ADDRESS_T gets the type ADDRESS_T owned by HR. With
// KeepUDT false the columns are left as they are.
bool TOracleSchema::AssignUDTToObjects(bool KeepUDT) {
    // without types no column can take one: the walk over every column is spared
    if (UDTs()->Count() == 0) return true;
    for (TPersistent* T : *Tables()) {
        auto* Table = As<TBaseTable>(T);
        if (!Table) continue;
        for (TPersistent* C : *Table->Columns()) {
            auto* Col = As<TColumn>(C);
            if (!Col || Col->UDTOwner.isEmpty()) continue;
            for (TPersistent* U : *UDTs()) {
                auto* Type = As<TUDT>(U);
                // Both texts must match exactly, and the first type that fits ends the search; a
                // column without a match keeps the UDT value it had.
                if (!Type || Type->ReadOwner() != Col->UDTOwner || Type->ReadName() != Col->DataType()) continue;
                if (KeepUDT) Col->UDT = Type;
                break;
            }
        }
    }
    return true;
}

void TOracleSchema::SetFK(TPersistent*) {
    try {
        // All tables are filed before any key is resolved, because a key may refer to a table that
        // comes later in the list, or to its own table. The lookup text is owner, point and name,
        // such as "HR.DEPT", so it finds a table only if DisplayName() has that same form.
        for (TPersistent* T : *Tables())
            if (auto* Table = As<TBaseTable>(T)) Tables()->UpdateDict(Table->DisplayName(), Table);
        for (TPersistent* T : *Tables()) {
            auto* Table = As<TBaseTable>(T);
            if (!Table) continue;
            for (TPersistent* K : *Table->ForeignKeys())
                if (auto* Key = As<TForeignKey>(K))
                    Key->RefTable = As<TBaseTable>(Tables()->GetDict(Key->RefTableOwner + u'.' + Key->RefTableName));
        }
        // Shares the try block with the keys, so an EZelvoError raised while linking them skips
        // the types too. Exceptions of other kinds pass on to the caller.
        AssignUDTToObjects(true);
    } catch (const EZelvoError& E) {
        // The links made so far stay.
        LogSkipped("linking the foreign keys", E);
    }
}

double TOracleSchema::MainServerVersion() const {
    // An empty text, as before a version has been read, ends here with the default.
    if (ServerVersion.size() <= 3) return 8.0;
    // Always read with a point as the decimal separator: the text comes from the server, not the user.
    bool Ok = false;
    // Four characters hold a two-digit main version and one decimal: "19.3.0.0.0" is cut to "19.3"
    // and gives 19.3.
    const double Version = ServerVersion.left(4).toDouble(&Ok);
    return Ok ? Version : 8.0;
}

// Several versions can share a container: svo12, svo18 and svo19 all give TOracle12Schema, whose
// SchemaLevel() is 1200, so the level alone does not tell them apart.
TClassRef OracleSchemaClass(TOracleVersion Version) {
    switch (Version) {
    case svo8i:
        return TOracle8Schema::StaticClass();
    case svo9i:
        return TOracle9Schema::StaticClass();
    case svo10i:
        return TOracle10Schema::StaticClass();
    case svo11i:
    case svo11_2i:
        return TOracle11Schema::StaticClass();
    case svo12:
    case svo18:
    case svo19:
        return TOracle12Schema::StaticClass();
    default:
        return nullptr;
    }
}
