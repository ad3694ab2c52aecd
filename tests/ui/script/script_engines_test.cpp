// The script tab over each server kind's engine: two models compared by the compare engine and scripted through
// the tab's own start list.

#include "compare/compare_engine.h"
#include "core/base/errors.h"
#include "core/model/compare_results.h"
#include "core/project/base_project.h"
#include "core/project/message_ids.h"
#include "core/project/on_completion.h"
#include "core/project/project_list.h"
#include "core/settings/system_settings.h"
#include "startup/startup.h"
#include "tests/support/sqlserver_model_builder.h"
#include "tests/ui/script/oracle_models.h"
#include "ui/script/script_tab.h"
#include "widgets/editor/zelvo_edit.h"
#include "widgets/grad_button.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Use builds a compared run and hands it to Item, and a test then loads a form from that item. Use
// has to come before Load, since the item holds no run of these schemas until then.
class ScriptTabEngines : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllLibraries(); }

    // The project takes the schemas; Kind names both sides' connection class.
    void Use(TSchema* Source, TSchema* Target, const QString& Kind, TOptionsType Options) {
        auto P = std::make_unique<TSchemaCompareProject>();
        P->WriteProjectName("Engines");
        P->WriteSourceType(Kind);
        P->WriteTargetType(Kind);
        P->ReadOptions()->WriteOptionsType(Options);
        P->SetSourceSchema(Source);
        P->SetTargetSchema(Target);
        // The engine works on the project by plain pointer, so the project stays in P until the
        // comparison is over and then passes to the item. The object itself does not move, so the
        // pointer still holds when the engine is destroyed.
        TCompareEngine Compare(P.get());
        // A failed comparison returns from Use at this line, which leaves the item with whatever
        // run it had before.
        ASSERT_TRUE(Compare.CompareSchemas()) << Compare.ErrorMsg().toStdString();
        Item->RunProject = std::move(P);
    }

    TSystemSettings Settings;
    TProjectList List;
    // Members are destroyed in reverse order: the form goes first, then the list that made the
    // item, then the settings whose address the form was given.
    TProjectListItem* Item = List.Add();
    TfSvrSync Form{&Settings};
};

TEST_F(ScriptTabEngines, SqlServerModelsScriptThroughTheTab) {
    // Two empty databases: nothing differs, and the tab still shows the engine's frame.
    Use(SqlModel::NewSchema(sv10, "SRC", "Dev").release(), SqlModel::NewSchema(sv10, "PROD1", "Sales").release(),
        "TSQLConnection", otSSComp);
    Form.Load(Item);
    EXPECT_TRUE(Form.pResults->isHidden());
    EXPECT_FALSE(Form.ScriptText().contains("Internal Script Error"));

    // A table only in the source is created in the target.
    auto Source = SqlModel::NewSchema(sv10, "SRC", "Dev");
    TSQLTable* T = SqlModel::AddTable(*Source, "dbo", "Orders");
    SqlModel::AddColumn(T, "id", "int", 0, false);
    Use(Source.release(), SqlModel::NewSchema(sv10, "PROD1", "Sales").release(), "TSQLConnection", otSSComp);
    // The second run gets a tab of its own, because Use has replaced the run that Form was loaded
    // with.
    TfSvrSync Second{&Settings};
    Second.Load(Item);
    EXPECT_TRUE(Second.ScriptText().contains("CREATE TABLE [dbo].[Orders]")) << Second.ScriptText().toStdString();
    EXPECT_TRUE(Second.bSync->isEnabled());
}

TEST_F(ScriptTabEngines, OracleModelsScriptThroughTheTab) {
    Use(NewOracleSchema(false), NewOracleSchema(false), "TOracleConnection", otOraComp);
    Form.Load(Item);
    EXPECT_TRUE(Form.pResults->isHidden());
    EXPECT_FALSE(Form.ScriptText().contains("Internal Script Error"));

    Use(NewOracleSchema(true), NewOracleSchema(false), "TOracleConnection", otOraComp);
    TfSvrSync Second{&Settings};
    Second.Load(Item);
    EXPECT_TRUE(Second.ScriptText().contains("CREATE TABLE")) << Second.ScriptText().toStdString();
    EXPECT_TRUE(Second.ScriptText().contains("ORDERS")) << Second.ScriptText().toStdString();
}

} // namespace
namespace {

TEST_F(ScriptTabEngines, OnlyTheChosenResultsAndWhatTheyNeedAreScripted) {
    auto Source = SqlModel::NewSchema(sv10, "SRC", "Dev");
    // Three differences: Customers is in the source alone, Orders is in both with id as int
    // against bigint, and Gone is in the target alone. The filter below picks Customers by its
    // source name; Gone has no source object, so the null check turns it away before a name is
    // read.
    SqlModel::AddColumn(SqlModel::AddTable(*Source, "dbo", "Orders"), "id", "int", 0, false);
    SqlModel::AddColumn(SqlModel::AddTable(*Source, "dbo", "Customers"), "id", "int", 0, false);
    auto Target = SqlModel::NewSchema(sv10, "PROD1", "Sales");
    SqlModel::AddColumn(SqlModel::AddTable(*Target, "dbo", "Orders"), "id", "bigint", 0, true);
    SqlModel::AddColumn(SqlModel::AddTable(*Target, "dbo", "Gone"), "id", "int", 0, true);
    Use(Source.release(), Target.release(), "TSQLConnection", otSSComp);
    // Some differences stay unselected: the need list is built from the compare results.
    Form.Load(Item,
              [](const TCompareResult* R) { return R->Source && R->Source->DisplayName().contains("Customers"); });
    const QString Text = Form.ScriptText();
    EXPECT_TRUE(Text.contains("CREATE TABLE [dbo].[Customers]")) << Text.toStdString();
    EXPECT_FALSE(Text.contains("[Gone]")) << Text.toStdString();
    EXPECT_FALSE(Text.contains("[Orders]")) << Text.toStdString();
    // The program may free the run before its tabs: closing the tab touches neither.
    Item->RunProject.reset();
    Form.FormClose();
}

TEST_F(ScriptTabEngines, ASchemaOfNoServerKindHasNoEngine) {
    // The connection class and the options are the ones the SQL Server test uses, so the error
    // must come from the schemas, which are plain TSchema objects.
    Use(new TSchema, new TSchema, "TSQLConnection", otSSComp);
    try {
        Form.Load(Item);
        FAIL() << "no error";
    } catch (const EZelvoError& E) {
        EXPECT_STREQ(E.what(), "Unknown Schema Project Type in Script Generation");
    }
}

// Stands in for the project manager: records what is posted to it.
class TManagerStandIn : public TMessageReceiver {
public:
    TManagerStandIn() : TMessageReceiver(QStringLiteral("fProjectManager")) {}
    void HandleMessage(TMessageRec& M) override {
        // Each report adds its parameter, so the list shows both how many steps were reported and
        // with what value.
        if (M.Msg == ZM_CompletionStepDone) Done << int(M.WParam);
    }
    QList<int> Done;
};

TEST_F(ScriptTabEngines, OnCompletionShowAndSaveReportTheStepDone) {
    QTemporaryDir Dir;
    Settings.WriteProjectFolder(Dir.path() + "/");
    TManagerStandIn Manager;
    Use(NewOracleSchema(true), NewOracleSchema(false), "TOracleConnection", otOraComp);
    Item->RunProject->WriteFilePath(Dir.path() + "/");
    // The step's ItemName becomes the file name: deploy is saved as deploy.sql in the project's
    // folder, and the full path comes back in ActualFileName.
    TCompleteItem* Step = Item->RunProject->OnCompletion()->Add();
    Step->ItemName = "deploy";
    Item->WriteNextOnCom(Step);

    Item->SOC = ProjectListTypes::socSave;
    Form.Load(Item);
    const QString Saved = Dir.filePath("deploy.sql");
    ASSERT_TRUE(QFile::exists(Saved));
    EXPECT_EQ(Step->ActualFileName, Saved);
    // The message arrives through the event loop, so the test has to let the loop run before it
    // looks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Manager.Done == QList<int>{1}; }, 1000));

    Item->SOC = ProjectListTypes::socShow;
    TfSvrSync Shown{&Settings};
    Shown.Load(Item);
    // Done still holds the 1 from the save, so the second report makes it 1, 1.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Manager.Done == QList<int>({1, 1}); }, 1000));
}

TEST_F(ScriptTabEngines, ExecuteOnlyWhenTheUpdatedSideIsAServer) {
    auto Source = SqlModel::NewSchema(sv10, "SRC", "Dev");
    SqlModel::AddColumn(SqlModel::AddTable(*Source, "dbo", "Orders"), "id", "int", 0, false);
    Use(Source.release(), SqlModel::NewSchema(sv10, "PROD1", "Sales").release(), "TSQLConnection", otSSComp);
    // The cast holds because Use stored a TSchemaCompareProject. The comparison is already over,
    // so a new type name changes what Load sees of the target without touching the compared
    // schemas.
    auto* P = static_cast<TSchemaCompareProject*>(Item->RunProject.get());
    // A snapshot target cannot run a script; switched, the source is the side that counts.
    P->WriteTargetType("TSnapshotConnection");
    Form.Load(Item);
    EXPECT_FALSE(Form.bSync->isEnabled());
    Item->WriteSwitchActive(true);
    TfSvrSync Switched{&Settings};
    Switched.Load(Item);
    EXPECT_TRUE(Switched.bSync->isEnabled());
    // With the switch on, the labels trade roles: the server line names the target as the origin
    // and the database line names the source as the side to be changed.
    EXPECT_TRUE(Switched.lServer->text().endsWith(" : TARGET")) << Switched.lServer->text().toStdString();
    EXPECT_TRUE(Switched.lDatabase->text().endsWith(" :  SOURCE")) << Switched.lDatabase->text().toStdString();
    EXPECT_TRUE(Switched.Caption().startsWith("Script from ")) << Switched.Caption().toStdString();
}

} // namespace
