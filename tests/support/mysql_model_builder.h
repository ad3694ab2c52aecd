/*
 * Builds a model from the top down: NewSchema hands the caller the owning pointer, AddTable puts a
 * table into that schema, and AddColumn and AddIndex fill the table. Tables point back to the
 * schema, so it has to outlive their use.
 */
#pragma once

// In-code MySQL models: a schema with tables, columns and keys of the classes the MySQL loader creates.

#include "core/model/base_list.h"
#include "core/model/constraint.h"
#include "schema/mysql/mysql_registration.h"
#include "schema/mysql/mysql_schema.h"
#include "schema/mysql/mysql_table.h"
#include "tests/support/sqlserver_model_builder.h"

#include <QStringList>
#include <memory>

namespace MySqlModel {

inline std::unique_ptr<TMySQLSchema> NewSchema(const QString& Database = QStringLiteral("sales")) {
    RegisterMySQLClasses();
    auto Schema = std::make_unique<TMySQLSchema>();
    Schema->DatabaseName = Database;
    return Schema;
}

inline TMySQLTable* AddTable(TMySQLSchema& Schema, const QString& Name) {
    auto* Table = SqlModel::NewItem<TMySQLTable>(Schema.Tables());
    // The owner is read from the schema here, so DatabaseName must be set before tables are added.
    Table->WriteOwner(Schema.DatabaseName);
    Table->WriteName(Name);
    Table->ParentSchema = &Schema;
    return Table;
}

inline TMySQLColumn* AddColumn(TBaseTable* Table, const QString& Name, const QString& Type, bool Nullable = true) {
    auto* Column = SqlModel::NewItem<TMySQLColumn>(Table->Columns());
    Column->ColName = Name;
    // Counted after NewItem, so the column includes itself: the first gets 1, the second 2.
    Column->ColPos = Table->Columns()->Count();
    Column->WriteDataType(Type);
    Column->BaseType = Type;
    Column->Nullable = Nullable;
    Column->InTable = Table;
    return Column;
}

inline TMySQLIndex* AddIndex(TBaseTable* Table, const QString& Name, TIndexType Type, const QStringList& Columns,
                             bool Unique = false) {
    auto* Index = SqlModel::NewItem<TMySQLIndex>(Table->Indexes());
    Index->WriteIndexName(Name);
    Index->IndexType = Type;
    // A primary key is unique even when Unique is left false.
    Index->IsUnique = Unique || Type == itPrimary;
    Index->InTableView = Table;
    // Names are stored in key order and not looked up among the table's columns.
    for (const QString& C : Columns)
        SqlModel::NewItem<TConstraintCol>(Index->Columns())->ColName = C;
    return Index;
}

} // namespace MySqlModel
