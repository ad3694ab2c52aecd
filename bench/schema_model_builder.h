#pragma once

// The in-memory model the benchmarks share: TableCount tables (or a given count) of 20 columns, 2 indexes and a
// foreign key each, made of the item classes the schema's lists store (plain core classes for TBaseSchema, the
// server level's own for a server schema class).

#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/model/constraint.h"

#include <functional>
#include <memory>

namespace bench {

constexpr int TableCount = 20000;
constexpr int ColumnsPerTable = 20;

// Texts as a loader makes them: each one read fresh, none shared.
inline QString Text(const char* Prefix, int N) {
    return QString::fromLatin1(Prefix) + QString::number(N);
}

template <class T> T* NewItem(TBaseList* List) {
    std::unique_ptr<TPersistent> Obj = TBaseList::GetNewObject(List->StoreClass());
    auto* Item = dynamic_cast<T*>(Obj.get());
    if (!Item) return nullptr;
    List->Add(Obj.release());
    return Item;
}

inline TConstraintCol* KeyColumn(TBaseList* List, const QString& Name) {
    auto* C = NewItem<TConstraintCol>(List);
    C->ColName = Name;
    return C;
}

// One table in a hundred: a column type, a nullability and an index column change.
inline void ChangeOnePercent(TBaseTable* Table, int N) {
    if (N % 100 != 0) return;
    auto* Col = As<TColumn>(Table->Columns()->Items(5));
    Col->WriteDataType(QStringLiteral("bigint"));
    Col->Nullable = !Col->Nullable;
    As<TConstraintCol>(As<TIndex>(Table->Indexes()->Items(1))->Columns()->Items(1))->ColName =
        QStringLiteral("Column4");
}

// Alter, when given, changes each table after it is built (the benchmarks make a changed copy this way).
inline std::unique_ptr<TBaseSchema> BuildSchema(TClassRef SchemaClass = TBaseSchema::StaticClass(),
                                                const std::function<void(TBaseTable*, int)>& Alter = {},
                                                int Count = TableCount) {
    std::unique_ptr<TPersistent> Made = SchemaClass->Create();
    std::unique_ptr<TBaseSchema> Schema(dynamic_cast<TBaseSchema*>(Made.get()));
    if (!Schema) return nullptr;
    Made.release();
    TBaseList* Tables = Schema->Tables();
    for (int T = 0; T < Count; ++T) {
        std::unique_ptr<TPersistent> TableObj = TBaseList::GetNewObject(Tables->StoreClass());
        auto* Table = dynamic_cast<TBaseTable*>(TableObj.get());
        if (!Table) return nullptr;
        Table->ID = T + 100;
        Table->WriteOwner(QString::fromLatin1("dbo"));
        Table->WriteName(Text("Table", T));
        Table->SetFileGroup(QString::fromLatin1("PRIMARY"));
        for (int C = 0; C < ColumnsPerTable; ++C) {
            auto* Col = NewItem<TColumn>(Table->Columns());
            Col->ColName = Text("Column", C);
            Col->ColPos = C + 1;
            Col->ID = C + 1;
            Col->WriteDataType(QString::fromLatin1(C % 2 ? "varchar" : "int"));
            Col->BaseType = Col->DataType();
            Col->SetRawSize(C % 2 ? 50 : 4);
            Col->Nullable = C > 0;
            Col->Collation = QString::fromLatin1(C % 2 ? "Latin1_General_CI_AS" : "");
            Col->InTable = Table;
        }
        auto* PK = NewItem<TIndex>(Table->Indexes());
        PK->WriteIndexName(Text("PK_Table", T));
        PK->IndexType = itPrimary;
        PK->IsUnique = PK->IsClustered = true;
        KeyColumn(PK->Columns(), QString::fromLatin1("Column0"));
        auto* IX = NewItem<TIndex>(Table->Indexes());
        IX->WriteIndexName(Text("IX_Table", T));
        IX->IndexType = itIndex;
        KeyColumn(IX->Columns(), QString::fromLatin1("Column1"));
        KeyColumn(IX->Columns(), QString::fromLatin1("Column2"));
        auto* FK = NewItem<TForeignKey>(Table->ForeignKeys());
        FK->KeyName = Text("FK_Table", T);
        FK->RefTableID = 100 + (T + 1) % Count;
        KeyColumn(FK->Columns(), QString::fromLatin1("Column3"));
        KeyColumn(FK->References(), QString::fromLatin1("Column0"));
        if (Alter) Alter(Table, T);
        Tables->AddDict(Table->ReadName(), Table);
        TableObj.release();
    }
    Schema->SetFK(nullptr);
    return Schema;
}

} // namespace bench
