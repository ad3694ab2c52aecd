#include "schema/mysql/mysql_schema.h"

#include "core/model/permission.h"
#include "schema/mysql/mysql_code.h"
#include "schema/mysql/mysql_table.h"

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
    try {
        if (!TBaseSchema::ClearLists()) return false;
        FProperties->Clear();
    } catch (...) {
        return false;
    }
    return true;
}

QStringList TMySQLSchema::GetSchemaList() const {
    QStringList R = TBaseSchema::GetSchemaList();
    if (!SchemasList.isEmpty()) R = SchemasList.split(u',');
    return R;
}
