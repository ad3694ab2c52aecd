#pragma once

// In-code SQL Server models for script tests: schemas of any level from 2000 to 2019 and Azure, with tables,
// keys, indexes and file groups of the classes that level loads.

#include "core/model/base_list.h"
#include "core/model/constraint.h"
#include "core/options/options.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_registration.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_table.h"

#include <QStringList>
#include <memory>

namespace SqlModel {

// A new item of the list's own item class, added to the list; null when that class is not T.
template <class T> T* NewItem(TBaseList* List) {
    std::unique_ptr<TPersistent> Obj = TBaseList::GetNewObject(List->StoreClass());
    T* Item = dynamic_cast<T*>(Obj.get());
    if (!Item) return nullptr;
    List->Add(Obj.release());
    return Item;
}

inline std::unique_ptr<TSQLSvrBaseSchema> NewSchema(TSQLServerVersion Level,
                                                    const QString& Server = QStringLiteral("SRV1"),
                                                    const QString& Database = QStringLiteral("Sales")) {
    RegisterSQLServerClasses();
    std::unique_ptr<TPersistent> Obj = SQLServerSchemaClass(Level)->Create();
    std::unique_ptr<TSQLSvrBaseSchema> Schema(dynamic_cast<TSQLSvrBaseSchema*>(Obj.release()));
    Schema->ServerName = Server;
    Schema->DatabaseName = Database;
    return Schema;
}

inline TSQLTable* AddTable(TSQLSvrBaseSchema& Schema, const QString& Owner, const QString& Name) {
    auto* Table = NewItem<TSQLTable>(Schema.Tables());
    Table->WriteOwner(Owner);
    Table->WriteName(Name);
    return Table;
}

// A column of the table's own column class, appended after the others; Size is the raw size.
template <class C = TSQLColumn>
C* AddColumn(TBaseTable* Table, const QString& Name, const QString& Type, int Size = 0, bool Nullable = true) {
    auto* Column = NewItem<C>(Table->Columns());
    Column->ColName = Name;
    Column->ColPos = Table->Columns()->Count();
    Column->WriteDataType(Type);
    Column->BaseType = Type;
    Column->Nullable = Nullable;
    Column->InTable = Table;
    Column->SetRawSize(Size);
    return Column;
}

// A key or index of the table's own index class; Columns are names, "-name" for a descending column.
inline TSQLIndex* AddIndex(TBaseColumnObject* Table, const QString& Name, TIndexType Type, const QStringList& Columns) {
    auto* Index = NewItem<TSQLIndex>(Table->Indexes());
    Index->WriteIndexName(Name);
    Index->IndexType = Type;
    Index->InTableView = Table;
    for (const QString& C : Columns) {
        auto* Col = NewItem<TConstraintCol>(Index->Columns());
        Col->ColName = C.startsWith(u'-') ? C.mid(1) : C;
        Col->SortDir = C.startsWith(u'-') ? sdDesc : sdAsc;
    }
    return Index;
}

inline TSQLFileSpace* AddFileSpace(TSQLSvrBaseSchema& Schema, const QString& Name, const QString& TypeCode,
                                   bool IsDefault = false) {
    auto* Svr = dynamic_cast<TSQLSvrSchema*>(&Schema);
    if (!Svr || !Svr->ReadFileSpaces()) return nullptr;
    auto* Space = NewItem<TSQLFileSpace>(Svr->ReadFileSpaces());
    Space->WriteName(Name);
    Space->TypeCode = TypeCode;
    Space->IsDefault = IsDefault;
    return Space;
}

// The option set of a SQL Server schema compare with its built-in defaults.
inline std::unique_ptr<TOptions> CompareOptions() {
    auto Options = std::make_unique<TOptions>();
    Options->WriteOptionsType(otSSComp);
    return Options;
}

// The schema level a version's schema class reports, for names of test rows.
inline int LevelOf(TSQLServerVersion Version) {
    return NewSchema(Version)->SchemaLevel();
}

} // namespace SqlModel
