/*
 * Passes the static class descriptors of the MySQL schema, its tables, its code objects and their
 * parts to RegisterClasses in a single list.
 */
#include "schema/mysql/mysql_registration.h"

#include "schema/mysql/mysql_code.h"
#include "schema/mysql/mysql_schema.h"
#include "schema/mysql/mysql_table.h"

void RegisterMySQLClasses() {
    // Item classes such as TMySQLConstraintCol have their own entries beside the classes whose
    // lists hold them, so a new item class needs one too.
    RegisterClasses({
        TMySQLFullTextColumn::StaticClass(),
        TMySQLFullTextIndex::StaticClass(),
        TMySQLTable::StaticClass(),
        TMySQLColumn::StaticClass(),
        TMySQLView::StaticClass(),
        TMySQLIndex::StaticClass(),
        TMySQLStoredProcedure::StaticClass(),
        TMySQLUserFunction::StaticClass(),
        TMySQLUser::StaticClass(),
        TMySQLPermission::StaticClass(),
        TMySQLSchema::StaticClass(),
        TMySQLConstraintCol::StaticClass(),
        TMySQLConstraint::StaticClass(),
        TMySQLForeignKey::StaticClass(),
        TMySQLEngines::StaticClass(),
        TMySQLTablePartition::StaticClass(),
        TMySQLTrigger::StaticClass(),
    });
}
