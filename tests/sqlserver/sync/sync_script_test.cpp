// Whole synchronisation scripts: two models compared by the compare engine and scripted by the SQL Server engine
// and manager, against golden files.

#include "sqlserver/sync/sync_engine.h"

#include "compare/compare_engine.h"
#include "compare/complex_depend_analysis.h"
#include "compare/script_environment.h"
#include "core/model/alert_list.h"
#include "core/model/general_definition.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/project/base_project.h"
#include "core/settings/file_schema.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "startup/startup.h"
#include "tests/sqlserver/sync/compared_script.h"
#include "tests/sqlserver/sync/step_rig.h"
#include "tests/support/golden.h"
#include "tests/support/sqlserver_model_builder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace SqlModel;

namespace {

// A small sales database: Customers, Orders with a key to Customers, a view over Orders and a procedure over the
// view. Ids are set so the dependency list can name them.
struct TSalesModel {
    TSQLTable* Customers = nullptr;
    TSQLTable* Orders = nullptr;
    TSQLView* View = nullptr;
    TSQLStoredProcedure* Procedure = nullptr;
};

TSQL2008Column* AddColumn(TSQLTable* T, const char* Name, const char* Type, bool Nullable) {
    auto* C = NewItem<TSQL2008Column>(T->Columns());
    C->ColName = Name;
    C->WriteDataType(Type);
    C->BaseType = Type;
    C->Nullable = Nullable;
    C->InTable = T;
    return C;
}

// What the load does after reading a schema: find which object depends on which.
void Analyse(TSchema* S) {
    TOptions Options;
    Options.WriteOptionsType(otSSView);
    TComplexDependAnalysis Analysis;
    EXPECT_TRUE(Analysis.Load(S, &Options, nullptr)) << Analysis.ErrMsg().toStdString();
}

const char* const ViewText = "CREATE VIEW [dbo].[vOrders]\r\nAS\r\nSELECT id, customer_id FROM dbo.Orders";

TSalesModel AddSales(TSQLSvrBaseSchema& S, bool WithProcedure, const QString& ViewDefinition = ViewText) {
    TSalesModel M;
    M.Customers = AddTable(S, "dbo", "Customers");
    M.Customers->ID = 1;
    AddColumn(M.Customers, "id", "int", false);
    AddColumn(M.Customers, "name", "nvarchar", true)->SetRawSize(100);
    AddIndex(M.Customers, "PK_Customers", itPrimary, {"id"});

    M.Orders = AddTable(S, "dbo", "Orders");
    M.Orders->ID = 2;
    AddColumn(M.Orders, "id", "int", false);
    AddColumn(M.Orders, "customer_id", "int", true);
    AddIndex(M.Orders, "PK_Orders", itPrimary, {"id"});
    TForeignKey* K = TStepRig::AddCustomerKey(M.Orders);
    K->RefTable = M.Customers;
    K->RefTableID = 1;

    M.View = NewItem<TSQLView>(S.Views());
    M.View->WriteOwner("dbo");
    M.View->WriteName("vOrders");
    M.View->ID = 3;
    M.View->Definition = ViewDefinition;
    M.View->HasExtDef = true;

    if (WithProcedure) {
        M.Procedure = NewItem<TSQLStoredProcedure>(S.Procedures());
        M.Procedure->WriteOwner("dbo");
        M.Procedure->WriteName("GetOrders");
        M.Procedure->ID = 4;
        M.Procedure->Definition = "CREATE PROCEDURE [dbo].[GetOrders]\r\nAS\r\nSELECT id FROM dbo.vOrders";
        M.Procedure->HasExtDef = true;
    }
    return M;
}

class SqlSyncScript : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllLibraries(); }
    void SetUp() override {
        UseSchemas(NewSchema(sv10, "SRC", "Dev").release(), NewSchema(sv10, "PROD1", "Sales").release());
    }

    void UseSchemas(TSchema* S, TSchema* T) {
        Project = std::make_unique<TSchemaCompareProject>();
        Project->WriteSourceType("TSQLConnection");
        Project->WriteTargetType("TSQLConnection");
        Project->ReadOptions()->WriteOptionsType(otSSComp);
        Source = dynamic_cast<TSQLSvrBaseSchema*>(S);
        Target = dynamic_cast<TSQLSvrBaseSchema*>(T);
        Project->SetSourceSchema(S);
        Project->SetTargetSchema(T);
    }

    // Compares, starts from every difference and scripts it; a second run must give the same text.
    QString Script() {
        Analyse(Source);
        Analyse(Target);
        const QString First = RunOnce();
        EXPECT_EQ(RunOnce(), First) << "a second run gives the same text";
        return First;
    }

    QString RunOnce() { return CompareAndScript(*Project, false, Alerts); }

    std::unique_ptr<TSchemaCompareProject> Project;
    TSQLSvrBaseSchema* Source = nullptr;
    TSQLSvrBaseSchema* Target = nullptr;
    QStringList Alerts;
};

TEST_F(SqlSyncScript, AgainstAnEmptyTargetEveryObjectOnceAfterWhatItReferences) {
    AddSales(*Source, true);
    // A table in a schema of its own: the schema comes first, in one script and in one script per object.
    auto* Schema = NewItem<TDBSchema>(dynamic_cast<TSQLSvrSchema*>(Source)->ReadSchemas());
    ASSERT_NE(Schema, nullptr);
    Schema->WriteName("sales");
    Schema->SchemaName = "sales";
    Schema->ID = 10;
    AddColumn(AddTable(*Source, "sales", "Lines"), "id", "int", false);
    const QString Text = Script();
    EXPECT_GOLDEN("sqlserver", "sync/create_all.sql", Text);
    QStringList SingleAlerts;
    const QString Single = CompareAndScript(*Project, true, SingleAlerts);
    EXPECT_GOLDEN("sqlserver", "sync/create_all_single.sql", Single);
    for (const QString& T : {Text, Single}) {
        ASSERT_GE(T.indexOf("CREATE SCHEMA"), 0) << T.toStdString();
        EXPECT_LT(T.indexOf("CREATE SCHEMA"), T.indexOf("CREATE TABLE [sales].[Lines]"));
        EXPECT_EQ(T.count("[FK_Orders_Customers] FOREIGN KEY"), 1) << "a key created with its table is written once";
    }
    for (const char* Once :
         {"CREATE TABLE [dbo].[Customers]", "CREATE TABLE [dbo].[Orders]", "[FK_Orders_Customers] FOREIGN KEY",
          "CREATE VIEW [dbo].[vOrders]", "CREATE PROCEDURE [dbo].[GetOrders]"})
        EXPECT_EQ(Text.count(Once), 1) << Once;
    const auto At = [&](const char* What) { return Text.indexOf(What); };
    EXPECT_LT(At("CREATE TABLE [dbo].[Customers]"), At("FOREIGN KEY"));
    EXPECT_LT(At("CREATE TABLE [dbo].[Orders]"), At("FOREIGN KEY"));
    EXPECT_LT(At("CREATE TABLE [dbo].[Orders]"), At("CREATE VIEW"));
    EXPECT_LT(At("CREATE VIEW"), At("CREATE PROCEDURE"));
}

TEST_F(SqlSyncScript, AgainstAnEmptySourceTheDropsInReverse) {
    AddSales(*Target, true);
    const QString Text = Script();
    EXPECT_GOLDEN("sqlserver", "sync/drop_all.sql", Text);
    const auto At = [&](const char* What) { return Text.indexOf(What); };
    ASSERT_GE(At("DROP PROCEDURE"), 0) << Text.toStdString();
    // A procedure's reference to a view is resolved when it runs: the view may go first.
    EXPECT_LT(At("DROP VIEW"), At("DROP TABLE [dbo].[Orders]"));
    EXPECT_LT(At("DROP CONSTRAINT [FK_Orders_Customers]"), At("DROP TABLE [dbo].[Customers]"));
}

TEST_F(SqlSyncScript, ChangedViewIsAlteredAndANewProcedureCreated) {
    AddSales(*Source, true, "CREATE VIEW [dbo].[vOrders]\r\nAS\r\nSELECT id, customer_id, 1 AS n FROM dbo.Orders");
    AddSales(*Target, false);
    // Guarded texts: the changed view's ALTER goes through sp_executesql behind its existence test.
    Project->ReadOptions()->ReadScriptOptions()->SetAddNotExistCheck(true);
    const QString Text = Script();
    EXPECT_GOLDEN("sqlserver", "sync/view_and_procedure.sql", Text);
    EXPECT_TRUE(Text.contains("sp_executesql")) << Text.toStdString();
    EXPECT_FALSE(Text.contains("CREATE TABLE"));
    EXPECT_LT(Text.indexOf("ALTER VIEW"), Text.indexOf("CREATE PROCEDURE"));
}

// Two snapshot files stand in for the servers.
TEST_F(SqlSyncScript, SnapshotPairScriptsLikeTheServers) {
    auto Load = [](const char* Name) -> TSchema* {
        TFileSchema Header;
        const QString File = qEnvironmentVariable("ZELVO_TEST_DATA") + "/sqlserver/sync/" + Name;
        EXPECT_TRUE(Header.Load(File)) << Header.ErrorMsg.toStdString();
        TSchema* Schema = Header.ReadSchema();
        Header.WriteSchema(nullptr);
        return Schema;
    };
    TSchema* S = Load("snapshot_source.xml");
    TSchema* T = Load("snapshot_target.xml");
    ASSERT_TRUE(S && T);
    // The file links each key to its table, as the key steps need.
    auto* Orders = dynamic_cast<TBaseTable*>(dynamic_cast<TBaseSchema*>(S)->Tables()->Items(1));
    ASSERT_TRUE(Orders && Orders->ForeignKeys()->Count() == 1);
    EXPECT_EQ(static_cast<TForeignKey*>(Orders->ForeignKeys()->Items(0))->FKTable, Orders);
    UseSchemas(S, T);
    EXPECT_GOLDEN("sqlserver", "sync/snapshot_pair.sql", Script());
}

} // namespace
