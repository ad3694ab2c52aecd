/*
 * Sets up a MySQL schema so that its lists work with the MySQL model classes, and keeps those
 * lists sorted, cleared and complete after a copy. The constructor assigns the item classes, on
 * which the casts in the other methods depend. SortTables orders the parts inside each table
 * before the base class sorts the tables. SetFK runs the base step first and then carries over
 * login details and trigger details from the source schema.
 */
#include "schema/mysql/mysql_schema.h"

#include "core/model/permission.h"
#include "schema/mysql/mysql_code.h"
#include "schema/mysql/mysql_table.h"

#include <QHash>

TMySQLSchema::TMySQLSchema()
    : FProperties(std::make_unique<TBaseList>(QStringLiteral("Database Properties"), TExtendedProperty::StaticClass())),
      FEngines(std::make_unique<TBaseList>(QStringLiteral("Engine Properties"), TMySQLEngines::StaticClass())) {
    FProperties->IsVisible = false;
    Tables()->ChangeStoreClass(TMySQLTable::StaticClass());
    Views()->ChangeStoreClass(TMySQLView::StaticClass());
    Procedures()->ChangeStoreClass(TMySQLStoredProcedure::StaticClass());
    Functions()->ChangeStoreClass(TMySQLUserFunction::StaticClass());
    Users()->ChangeStoreClass(TMySQLUser::StaticClass());
    for (TBaseList* L : {Tables(), Views(), Procedures(), Functions()})
        L->WriteUseHashList(true);
}

TMySQLSchema::~TMySQLSchema() = default;

bool TMySQLSchema::ObjectIDPartofSchema(int ID) const {
    switch (ID) {
    case otTable:
    case otView:
    case otSP:
    case otFunction:
    case otUDT:
    case otUser:
        return true;
    default:
        return false;
    }
}

void TMySQLSchema::SortTables() {
    // Items that are not a TBaseTable are passed over; their parts stay unsorted.
    for (TPersistent* Item : *Tables()) {
        auto* Table = As<TBaseTable>(Item);
        if (!Table) continue;
        Table->Indexes()->Sort(&TMySQLIndex::SortIndex);
        Table->FullTextIndexes()->Sort(&TMySQLFullTextIndex::SortFullText);
        Table->Triggers()->SortNameOwnerList();
    }
    TBaseSchema::SortTables();
}

bool TMySQLSchema::ClearLists() {
    // When the base class refuses to clear, the properties stay as well and the caller gets false.
    if (!TBaseSchema::ClearLists()) return false;
    FProperties->Clear();
    return true;
}

QStringList TMySQLSchema::GetSchemaList() const {
    QStringList R = TBaseSchema::GetSchemaList();
    // A filled SchemasList replaces the base list instead of adding to it: "a,b" gives the two
    // names a and b. Blanks around a comma stay part of the names.
    if (!SchemasList.isEmpty()) R = SchemasList.split(u',');
    return R;
}

void TMySQLSchema::SetFK(TPersistent* SourceObject) {
    TBaseSchema::SetFK(SourceObject);
    auto* Source = dynamic_cast<TMySQLSchema*>(SourceObject);
    if (!Source) return;
    // These login fields are not among the class's ZELVO_MEMBERS, so they are assigned by hand,
    // and before the trigger step, which may return early.
    LoginUser = Source->LoginUser;
    CanSetDefiner = Source->CanSetDefiner;
    DefinerPrivilege = Source->DefinerPrivilege;
    SystemUserDefiners = Source->SystemUserDefiners;
    if (!Source->Tables() || !Tables()) return;
    // The key is table name, a null character, then trigger name. The separator keeps table "a"
    // with trigger "bc" apart from table "ab" with trigger "c". The pointers belong to the source
    // schema and are used only within this call.
    QHash<QString, const TMySQLTrigger*> Loaded;
    for (TPersistent* T : *Source->Tables())
        if (auto* Table = dynamic_cast<TBaseTable*>(T); Table && Table->Triggers())
            for (TPersistent* O : *Table->Triggers())
                if (auto* Tr = dynamic_cast<const TMySQLTrigger*>(O))
                    Loaded.insert(Table->ReadName() + QChar(0) + Tr->ReadName(), Tr);
    if (Loaded.isEmpty()) return;
    for (TPersistent* T : *Tables())
        if (auto* Table = dynamic_cast<TBaseTable*>(T); Table && Table->Triggers())
            for (TPersistent* O : *Table->Triggers())
                if (auto* Tr = dynamic_cast<TMySQLTrigger*>(O))
                    if (const TMySQLTrigger* From = Loaded.value(Table->ReadName() + QChar(0) + Tr->ReadName())) {
                        // A trigger without a namesake in the source keeps its own values.
                        Tr->SqlMode = From->SqlMode;
                        Tr->CreateStatement = From->CreateStatement;
                        Tr->ActionOrder = From->ActionOrder;
                        Tr->Definer = From->Definer;
                        Tr->CharacterSetClient = From->CharacterSetClient;
                        Tr->CollationConnection = From->CollationConnection;
                    }
}
