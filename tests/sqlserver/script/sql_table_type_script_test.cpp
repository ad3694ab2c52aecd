/*
 * Checks the scripts for user-defined table types, on disk and memory-optimised, and for alias
 * types that go through the same writer. A helper builds the type with its inner table and key;
 * the writer is then bound to the models and a script manager before it describes or drops the
 * type. Memory-optimised text must also set the manager's stop flag, because SQL Server does not
 * run such DDL inside a user transaction.
 */
#include "sql_object_fixture.h"

#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "sqlserver/script/sql_table_type_script.h"
#include "sqlserver/sync/sql_script_manager.h"

using namespace SqlObjectFixture;

namespace {

// dbo.OrderLines: a key column and a nullable quantity, the key a hash one where the type is memory-optimised.
std::unique_ptr<TSQL2008UDT> TableType(bool Memory) {
    auto Type = Named<TSQL2008UDT>(QStringLiteral("OrderLines"), QStringLiteral("dbo"));
    // Has to come before ReadTable, whose result is filled in below.
    Type->AddTable(7, QStringLiteral("OrderLines"), QStringLiteral("dbo"), Memory);
    TUDTTable* T = Type->ReadTable();
    for (const auto& [Name, Nullable] : {std::pair{QStringLiteral("LineID"), false}, {QStringLiteral("Qty"), true}}) {
        auto* C = NewItem<TColumn>(T->Columns());
        C->ColName = Name;
        // Counted once the column is in the list, so LineID gets position 1 and Qty position 2.
        C->ColPos = T->Columns()->Count();
        C->WriteDataType(QStringLiteral("int"));
        C->BaseType = QStringLiteral("int");
        C->Nullable = Nullable;
        C->InTable = T;
        C->SetRawSize(4);
    }
    auto* Key = new TSQL2014Index;
    T->Indexes()->Add(Key);
    Key->WriteIndexName(QStringLiteral("PK__OrderLin__1"));
    // Only the index type follows the memory flag. The primary key mark and the bucket count are
    // set in both cases, so the writer has to leave the count out where it does not apply.
    Key->IndexType = Memory ? itHashIndex : itPrimary;
    Key->IsPrimaryKey = true;
    Key->Bucket_count = 128;
    Key->InTableView = T;
    NewItem<TConstraintCol>(Key->Columns())->ColName = QStringLiteral("LineID");
    return Type;
}

struct TTypeRow {
    int Level;
    bool Memory;
};
void PrintTo(const TTypeRow& R, std::ostream* Os) {
    *Os << R.Level << (R.Memory ? " memory" : "");
}

class SqlTypeScriptsTableType : public testing::TestWithParam<TTypeRow> {};

} // namespace

TEST_P(SqlTypeScriptsTableType, ClosesByLevelAndMemory) {
    const TTypeRow& Row = GetParam();
    TTableRig Rig(Row.Level);
    auto Type = TableType(Row.Memory);
    TSQLScriptManager Manager(Rig.Source.get(), Rig.Target.get());
    auto W = Annotated<TSQLSvr2008UDTScript>(Rig, Type.get());
    W->Bind(Rig.Source.get(), &Manager, nullptr, Type.get(), Rig.Target.get());
    ASSERT_TRUE(W->Describe());
    // Memory-optimised table types begin with SQL Server 2014. Of the three rows only {2014, true}
    // gives true; {2012, true} has the flag in the model but must be scripted as a disk type,
    // without stopping the transaction.
    const bool MemoryText = Row.Memory && Row.Level > 2013;
    EXPECT_EQ(Manager.StopTransaction, MemoryText);
    EXPECT_EQ(W->IsMemType(), MemoryText ? 1 : 0);
    EXPECT_GOLDEN("sqlserver",
                  QStringLiteral("other/table_type_%1%2.sql").arg(Row.Level).arg(Row.Memory ? "_memory" : ""),
                  W->ScriptAsText());
}

INSTANTIATE_TEST_SUITE_P(Levels, SqlTypeScriptsTableType,
                         testing::Values(TTypeRow{2014, true}, TTypeRow{2012, true}, TTypeRow{2014, false}),
                         [](const testing::TestParamInfo<TTypeRow>& I) {
                             // The suffix keeps the two 2014 rows apart, as L2014Memory and
                             // L2014Disk.
                             return "L" + std::to_string(I.param.Level) + (I.param.Memory ? "Memory" : "Disk");
                         });

TEST(SqlTypeScripts, MemoryTableTypeDropStopsTheTransaction) {
    TTableRig Rig(2014);
    auto Type = TableType(true);
    TSQLScriptManager Manager(Rig.Source.get(), Rig.Target.get());
    auto W = Annotated<TSQLSvr2008UDTScript>(Rig, Type.get());
    W->Bind(Rig.Source.get(), &Manager, nullptr, Type.get(), Rig.Target.get());
    // Dropping has to set the same flag and memory type as creating does, without Describe having
    // run first.
    ASSERT_TRUE(W->DescribeDrop(Type.get()));
    EXPECT_TRUE(Manager.StopTransaction);
    EXPECT_EQ(W->IsMemType(), 1);
    EXPECT_GOLDEN("sqlserver", "other/table_type_drop.sql", W->ScriptAsText());
}

TEST(SqlTypeScripts, AliasTypesKeepTheEarlierText) {
    TTableRig Rig(2014);
    auto Alias = Named<TSQL2008UDT>(QStringLiteral("Phone"), QStringLiteral("dbo"));
    Alias->BaseType = QStringLiteral("varchar");
    Alias->SetRawSize(20);
    auto W = Annotated<TSQLSvr2008UDTScript>(Rig, Alias.get());
    // For an alias type the result is false although the CREATE TYPE text is written, so a caller
    // cannot take false as an empty script.
    EXPECT_FALSE(W->Describe());
    EXPECT_TRUE(W->ScriptAsText().contains(QStringLiteral("CREATE TYPE [dbo].[Phone] FROM [varchar]")));
}
