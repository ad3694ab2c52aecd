#pragma once

// A data compare project over two in-code SQL Server schemas, mapped by the real mapper:
//   dbo.Orders  a, b (key PK_Orders), c varchar, t text; the same on both sides
//   dbo.Wide    id (key PK_Wide), p, q, r on the source; id, p2, q2 on the target
//   dbo.NoKey   x, y without a key on both sides
//   dbo.OnlySrc in the source only; dbo.OnlyTgt in the target only

#include "core/options/options.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "core/settings/settings_registration.h"
#include "datacompare/data_mapper.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "tests/support/sqlserver_model_builder.h"

#include <memory>

struct TDCSetupWorld {
    // The classes the project and schemas need, before any member is made.
    struct TRegister {
        TRegister() { RegisterSettingsClasses(); }
    } Registered;

    TDCSetupWorld() {
        Project.ReadOptions()->WriteOptionsType(otSSDataComp);
        Project.WriteSourceType(QStringLiteral("TSQLConnection"));
        Project.WriteTargetType(QStringLiteral("TSQLConnection"));
        auto Src = SqlModel::NewSchema(sv9);
        auto Tgt = SqlModel::NewSchema(sv9);
        for (TSQLSvrBaseSchema* S : {Src.get(), Tgt.get()}) {
            TSQLTable* O = SqlModel::AddTable(*S, QStringLiteral("dbo"), QStringLiteral("Orders"));
            SqlModel::AddColumn(O, QStringLiteral("a"), QStringLiteral("int"), 4, false);
            SqlModel::AddColumn(O, QStringLiteral("b"), QStringLiteral("int"), 4, false);
            SqlModel::AddColumn(O, QStringLiteral("c"), QStringLiteral("varchar"), 20);
            SqlModel::AddColumn(O, QStringLiteral("t"), QStringLiteral("text"), 16);
            AddKey(O, QStringLiteral("PK_Orders"), {QStringLiteral("a"), QStringLiteral("b")});
            TSQLTable* W = SqlModel::AddTable(*S, QStringLiteral("dbo"), QStringLiteral("Wide"));
            SqlModel::AddColumn(W, QStringLiteral("id"), QStringLiteral("int"), 4, false);
            const bool Source = S == Src.get();
            const QStringList Extra = Source ? QStringList{"p", "q", "r"} : QStringList{"p2", "q2"};
            for (const QString& N : Extra)
                SqlModel::AddColumn(W, N, QStringLiteral("int"), 4);
            AddKey(W, QStringLiteral("PK_Wide"), {QStringLiteral("id")});
            TSQLTable* N = SqlModel::AddTable(*S, QStringLiteral("dbo"), QStringLiteral("NoKey"));
            SqlModel::AddColumn(N, QStringLiteral("x"), QStringLiteral("int"), 4);
            SqlModel::AddColumn(N, QStringLiteral("y"), QStringLiteral("varchar"), 10);
            TSQLTable* Only = SqlModel::AddTable(*S, QStringLiteral("dbo"),
                                                 Source ? QStringLiteral("OnlySrc") : QStringLiteral("OnlyTgt"));
            SqlModel::AddColumn(Only, QStringLiteral("id"), QStringLiteral("int"), 4, false);
        }
        Project.SetSourceDataSchema(Src.release());
        Project.SetTargetDataSchema(Tgt.release());
    }
    static void AddKey(TBaseTable* Table, const QString& Name, const QStringList& Columns) {
        auto* C = SqlModel::NewItem<TConstraint>(Table->Constraints());
        C->ConstraintName = Name;
        C->ConstraintType = ctPrimary;
        C->InTable = Table;
        for (const QString& N : Columns)
            SqlModel::NewItem<TConstraintCol>(C->Columns())->ColName = N;
    }
    // Maps both schemas as a schema arrival does.
    void Map() {
        Mapper = std::make_unique<TDC_DataMapper>(&Project);
        Mapper->Map(true);
        Project.MappedTables()->MarkNewInclude(0);
    }
    int Row(const QString& Name) const {
        for (int I = 0; I < Project.MappedTables()->Count(); ++I)
            if (Project.MappedTables()->GetItem(I)->SrcTable == Name) return I;
        return -1;
    }
    TDCTable* Pair(const QString& Name) const {
        const int I = Row(Name);
        return I < 0 ? nullptr : Project.MappedTables()->GetItem(I);
    }
    int ColRow(const QString& Table, const QString& Column) const {
        const TDC_Columns* C = Pair(Table)->MappedCols();
        for (int I = 0; I < C->Count(); ++I)
            if (C->GetItem(I)->SrcCol == Column) return I;
        return -1;
    }
    // "name:pos" of the mapped columns in order.
    QString Keys(const QString& Table) const {
        QStringList R;
        const TDC_Columns* C = Pair(Table)->MappedCols();
        for (int I = 0; I < C->Count(); ++I)
            R << C->GetItem(I)->SrcCol + u':' + QString::number(C->GetItem(I)->IndexPos);
        return R.join(u',');
    }

    // Project lives in Holder until a list item takes it over.
    std::unique_ptr<TDataCompareProject> Holder = std::make_unique<TDataCompareProject>();
    TDataCompareProject& Project = *Holder;
    std::unique_ptr<TDC_DataMapper> Mapper;
};
