#include "core/crypto/stored_password.h"
#include "core/project/base_project.h"
#include "core/project/on_completion.h"
#include "core/project/process_events.h"
#include "core/project/project_factory.h"
#include "core/project/project_list.h"
#include "core/settings/base_connection.h"
#include "core/settings/project_groups.h"
#include "core/settings/system_settings.h"
#include "mysql/mysql_library.h"
#include "platform/dac/db_types.h"
#include "shell/command_line.h"
#include "shell/project_runner.h"
#include "shell/tab_manager.h"
#include "startup/startup.h"
#include "ui/projects/project_runs.h"

#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Records what the runs ask of the tab manager.
class TRecordingRunner : public IProjectRunner {
public:
    bool RunCommand(TTabType Kind, TProjectListItem* Item) override {
        Runs.append({Kind, Item});
        return Accept;
    }
    void PerformStep(TProjectListItem* Item, TCompleteItem* Next, int) override { Steps.append({Item, Next}); }
    void CloseQuiet(int ExitCode) override { Closes.append(ExitCode); }

    QList<std::pair<TTabType, TProjectListItem*>> Runs;
    QList<std::pair<TProjectListItem*, TCompleteItem*>> Steps;
    QList<int> Closes;
    bool Accept = true;
};

// The open runs are only changed in automation.
void ClearCommandLine() {
    SetAutomationMode(true);
    while (!CLIRunList().isEmpty())
        RemoveCLIItem(CLIRunList().first());
    ResetCommandLineState();
}

class ProjectRuns : public testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterAllLibraries();
        RegisterMySQLLibrary();
    }
    void SetUp() override {
        ClearCommandLine();
        Runs.AltHeld = [this] { return Alt; };
        Runs.ErrorOut = [this](const QString& T) { Errors.append(T); };
        Runs.ShowNote = [this](const QString& T) { Notes.append(T); };
        Runs.NeedPassword = [this](TProjectListItem* I) { Editors.append(I); };
    }
    void TearDown() override { ClearCommandLine(); }
    TProjectListItem* AddItem(const QString& Name, bool WithProject = true) {
        TProjectListItem* I = List.Add();
        I->ProjectName = Name;
        I->ProjectType = ptSchemaCompare;
        I->SourceType = I->TargetType = SettingsTypes::ctMySQL;
        I->Source = Name + "_src";
        I->Target = Name + "_tgt";
        if (WithProject) {
            auto P = std::make_unique<TSchemaCompareProject>();
            P->WriteProjectName(Name);
            P->WriteSourceType("TMySQLConnection");
            P->WriteTargetType("TMySQLConnection");
            P->ReadSourceConnection()->WriteSavePassword(true);
            P->ReadTargetConnection()->WriteSavePassword(true);
            I->RunProject = std::move(P);
        }
        return I;
    }
    void Parse(QStringList Args) {
        Args.prepend("SQLQRV_SM");
        ParseCommandLine(Args);
    }
    QStringList RunNames() const {
        QStringList Names;
        for (const auto& R : Runner.Runs)
            Names.append(R.second->ProjectName);
        return Names;
    }

    TRecordingRunner Runner;
    TProjectList List;
    THistoryList History;
    TProjectRuns Runs{Runner, List, History};
    bool Alt = false;
    QStringList Errors, Notes;
    QList<TProjectListItem*> Editors;
};

TEST_F(ProjectRuns, CommandLineNamesMatchIgnoringCaseAndMissingNamesAreReported) {
    AddItem("Shop");
    AddItem("Stock");
    AddItem("Other");
    Parse({"shop", "STOCK", "Nowhere", "/Q"});
    EXPECT_EQ(Runs.GoCmdLine(), 2);
    EXPECT_EQ(RunNames(), QStringList({"Shop", "Stock"}));
    EXPECT_EQ(Runner.Runs[0].first, ttSchemaCompare);
    EXPECT_EQ(CLIRunList().size(), 2);
    EXPECT_TRUE(Runner.Runs[0].second->DoDefaultLog);
    EXPECT_EQ(Errors, QStringList({"Project Nowhere not found"}));
    EXPECT_TRUE(Notes.isEmpty());
    EXPECT_TRUE(Runner.Closes.isEmpty()) << "the runs are still open";
}

TEST_F(ProjectRuns, NothingRunQuietClosesWithMinusOneOnlyWhenSomethingWasAsked) {
    AddItem("Shop");
    Parse({"Nowhere", "/Q"});
    EXPECT_EQ(Runs.GoCmdLine(), 0);
    EXPECT_EQ(Errors, QStringList({"Project Nowhere not found"}));
    EXPECT_EQ(Runner.Closes, QList<int>({-1}));

    // /A with nothing checked has nothing to do: a clean close at once.
    Runner.Closes.clear();
    ClearCommandLine();
    Parse({"/A", "/Q"});
    EXPECT_EQ(Runs.GoCmdLine(), 0);
    EXPECT_EQ(Runner.Closes, QList<int>({0}));

    // Not quiet: a note, the program stays.
    Runner.Closes.clear();
    ClearCommandLine();
    Parse({"Nowhere"});
    Runs.GoCmdLine();
    EXPECT_EQ(Notes, QStringList({"Project Nowhere not found"}));
    EXPECT_TRUE(Runner.Closes.isEmpty());
}

TEST_F(ProjectRuns, RunCheckedRunsCheckedRowsWithoutThePasswordEditor) {
    TProjectListItem* A = AddItem("A", false);
    TProjectListItem* B = AddItem("B", false);
    AddItem("C", false);
    A->Selected = B->Selected = true;
    A->WriteAskSrcPassword(true); // no password known: a row run would open the editor
    Parse({"/A", "/Q"});
    EXPECT_EQ(Runs.GoCmdLine(), 2);
    EXPECT_EQ(RunNames(), QStringList({"A", "B"}));
    EXPECT_TRUE(Editors.isEmpty());
}

TEST_F(ProjectRuns, WkfArgumentNamingAListedProjectRunsFromTheList) {
    TProjectListItem* Shop = AddItem("Shop.wkf");
    Parse({"shop.WKF", "/Q", "/SS:elsewhere"});
    EXPECT_EQ(Runs.GoCmdLine(), 1);
    ASSERT_EQ(Runner.Runs.size(), 1);
    EXPECT_EQ(Runner.Runs[0].second, Shop);
    EXPECT_EQ(List.Count(), 1) << "nothing imported";
    EXPECT_TRUE(Errors.isEmpty());
    // Overrides reach project files only.
    EXPECT_EQ(Shop->RunProject->ReadSourceConnection()->ReadServerName(), QString());
}

TEST_F(ProjectRuns, ProjectFileTakesTheOverridesAndDecipheredPassword) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    {
        TSchemaCompareProject P;
        P.WriteFilePath(Dir.path());
        P.WriteProjectName("Other");
        P.WriteSourceType("TMySQLConnection");
        P.WriteTargetType("TMySQLConnection");
        P.CreateOptions();
        P.ReadSourceConnection()->WriteServerName("filehost");
        P.ReadSourceConnection()->WriteDatabase("src");
        P.ReadTargetConnection()->WriteServerName("filehost");
        P.ReadTargetConnection()->WriteDatabase("tgt");
        ASSERT_TRUE(P.SaveProject()) << P.ProcessError.toStdString();
    }
    const QString File = Dir.filePath("Other.wkf");
    ASSERT_TRUE(QFileInfo(File).isFile());
    TProjectListItem* Listed = AddItem("Shop");
    bool Ok = false;
    const QString Stored = EncodePassword("s3cret", 0, &Ok);
    ASSERT_TRUE(Ok);
    ASSERT_TRUE(Stored.startsWith('!'));
    Parse({File, "/Q", "/SS:dbhost", "/SP:" + Stored, "/TS:dbhost", "/TD:tgt2", "/TP:typed!"});
    EXPECT_EQ(Runs.GoCmdLine(), 1) << Errors.join("; ").toStdString();
    ASSERT_EQ(Runner.Runs.size(), 1);
    TProjectListItem* Temp = Runner.Runs[0].second;
    EXPECT_TRUE(Temp->IsTemporary);
    EXPECT_EQ(Temp->ProjectName, "Other");
    // Each run of the file opens it afresh with the overrides, as the run does.
    std::unique_ptr<TBaseProject> Project;
    ASSERT_EQ(OpenFileRunProject(*Temp, Project), psNone);
    TBaseConnection* Src = Project->ReadSourceConnection();
    TBaseConnection* Tgt = static_cast<TSchemaCompareProject*>(Project.get())->ReadTargetConnection();
    EXPECT_EQ(Src->ReadServerName(), "dbhost");
    EXPECT_EQ(Src->ReadDatabase(), "src") << "a database not given stays the file's";
    EXPECT_EQ(Src->ReadPassword(), "s3cret");
    EXPECT_EQ(Tgt->ReadServerName(), "dbhost");
    EXPECT_EQ(Tgt->ReadDatabase(), "tgt2");
    EXPECT_EQ(Tgt->ReadPassword(), "typed!");
    EXPECT_EQ(Temp->Source, Src->DisplayName());
    // The item has the file's kinds, as the list shows them.
    EXPECT_EQ(Temp->SourceType, SettingsTypes::ctMySQL);
    EXPECT_EQ(Temp->TargetType, SettingsTypes::ctMySQL);
    EXPECT_TRUE(IsCLIItem(Temp));
    EXPECT_EQ(Listed->RunProject->ReadSourceConnection()->ReadServerName(), QString());
}

// /SS: of a project file: host:port for the kinds whose connection has a port; SQL Server's own forms stay whole.
struct TServerCase {
    const char* Name;
    const char* Type;
    const char* Given;
    const char* Server;
    int Port; // -1: a kind without a port
};
void PrintTo(const TServerCase& C, std::ostream* Os) {
    *Os << C.Type << " /SS:" << C.Given;
}
const TServerCase CServerCases[] = {
    {"MySQLHostPort", "TMySQLConnection", "db1:3307", "db1", 3307},
    {"MySQLBracketedAddress", "TMySQLConnection", "[::1]:3308", "::1", 3308},
    {"MySQLHostOnly", "TMySQLConnection", "db1", "db1", 3306},
    {"MySQLNoNumber", "TMySQLConnection", "db1:port", "db1:port", 3306},
    {"MySQLPortOutOfRange", "TMySQLConnection", "db1:70000", "db1:70000", 3306},
    {"OracleHostPort", "TOracleConnection", "ora1:1522", "ora1", 1522},
    {"SQLServerCommaPort", "TSQLConnection", "sql1,1433", "sql1,1433", -1},
    {"SQLServerInstance", "TSQLConnection", "sql1\\inst", "sql1\\inst", -1},
    {"SQLServerColonStays", "TSQLConnection", "sql1:1433", "sql1:1433", -1},
};

class ServerOverride : public ProjectRuns, public testing::WithParamInterface<TServerCase> {};

TEST_P(ServerOverride, SetsServerAndPort) {
    const TServerCase& C = GetParam();
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    {
        TSchemaCompareProject P;
        P.WriteFilePath(Dir.path());
        P.WriteProjectName("Other");
        P.WriteSourceType(C.Type);
        P.WriteTargetType(C.Type);
        P.CreateOptions();
        ASSERT_TRUE(P.SaveProject()) << P.ProcessError.toStdString();
    }
    Parse({Dir.filePath("Other.wkf"), "/Q", QStringLiteral("/SS:") + C.Given});
    ASSERT_EQ(Runs.GoCmdLine(), 1) << Errors.join("; ").toStdString();
    std::unique_ptr<TBaseProject> Project;
    ASSERT_EQ(OpenFileRunProject(*Runner.Runs[0].second, Project), psNone);
    TBaseConnection* Src = Project->ReadSourceConnection();
    EXPECT_EQ(Src->ReadServerName(), C.Server);
    if (auto* My = dynamic_cast<TMySQLConnection*>(Src)) {
        EXPECT_EQ(My->Port, C.Port);
    } else if (auto* Ora = dynamic_cast<TOracleConnection*>(Src)) {
        EXPECT_EQ(Ora->Port, C.Port);
    }
}

INSTANTIATE_TEST_SUITE_P(ProjectRuns, ServerOverride, testing::ValuesIn(CServerCases),
                         [](const testing::TestParamInfo<TServerCase>& I) { return std::string(I.param.Name); });

TEST_F(ProjectRuns, FileThatDoesNotImportIsReported) {
    QTemporaryDir Dir;
    const QString File = Dir.filePath("Broken.wkf");
    {
        QFile F(File);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("not a project");
    }
    Parse({File, "/Q"});
    EXPECT_EQ(Runs.GoCmdLine(), 0);
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].contains("not appear to be valid")) << Errors[0].toStdString();
    EXPECT_EQ(Runner.Closes, QList<int>({-1}));
}

TEST_F(ProjectRuns, QuietCloseTakesTheCodeFromTheOnCompletionCounters) {
    TProjectListItem* A = AddItem("A");
    TProjectListItem* B = AddItem("B");
    for (TProjectListItem* I : {A, B})
        I->RunProject->OnCompletion()->Active = true;
    B->RunProject->OnCompletion()->LastErrorCount = 2; // B's script failed on the target
    Parse({"A", "B", "/Q"});
    ASSERT_EQ(Runs.GoCmdLine(), 2);

    Runs.StepDone(0, A->ID); // A's list ends: B is still open
    EXPECT_TRUE(Runner.Closes.isEmpty());
    EXPECT_FALSE(IsCLIItem(A));
    Runs.StepDone(0, B->ID);
    EXPECT_EQ(Runner.Closes, QList<int>({10})) << "an active list's script errors set the code";
}

TEST_F(ProjectRuns, StepDonePerformsTheNextStepAndEndedRunsClose) {
    TProjectListItem* A = AddItem("A");
    TOnCompletion* L = A->RunProject->OnCompletion();
    L->Active = true;
    TCompleteItem* Step = L->Add();
    Step->ActionID = 1;
    ASSERT_TRUE(A->RunProject->BeginOnCompletion());
    Parse({"a", "/Q"});
    ASSERT_EQ(Runs.GoCmdLine(), 1);
    Runs.StepDone(0, A->ID);
    ASSERT_EQ(Runner.Steps.size(), 1);
    EXPECT_EQ(Runner.Steps[0].second, Step);
    EXPECT_TRUE(Runner.Closes.isEmpty());

    // The run was taken out of the open runs by the tab manager (an inactive list): -1 closes.
    RemoveCLIItem(A);
    Runs.StepDone(0, -1);
    EXPECT_EQ(Runner.Closes, QList<int>({0}));
}

TEST_F(ProjectRuns, FailedCommandLineRunLeavesTheOpenRunsAndClosesWithMinusOne) {
    TProjectListItem* A = AddItem("A");
    Parse({"A", "/Q"});
    ASSERT_EQ(Runs.GoCmdLine(), 1);
    A->AlertMsg = "Access denied for user 'zelvo'";
    Runs.RunFailed(A->ID);
    EXPECT_FALSE(IsCLIItem(A));
    EXPECT_EQ(Errors, QStringList({"Project A failed: Access denied for user 'zelvo'"}));
    EXPECT_EQ(Runner.Closes, QList<int>({-1}));
}

TEST_F(ProjectRuns, RowRunsAskForAMissingPasswordOnceAndKeepTheHistory) {
    TProjectListItem* A = AddItem("A");
    A->RunProject->ReadSourceConnection()->WriteSavePassword(false);
    EXPECT_FALSE(Runs.RunProject(A, false, true));
    EXPECT_EQ(Editors, QList<TProjectListItem*>({A}));
    EXPECT_EQ(A->ItemStatus, psNeedPass);
    EXPECT_TRUE(Runs.WantedToRun);
    EXPECT_TRUE(Runner.Runs.isEmpty());

    // Enter after the editor: the run goes ahead.
    A->SourcePassword = "typed";
    EXPECT_TRUE(Runs.RunProject(A, false, true));
    EXPECT_EQ(Runner.Runs.size(), 1);
    EXPECT_FALSE(Runs.WantedToRun);
    EXPECT_EQ(List.ProjectSettings()->LastActive, A->ID);

    THistoryItem* H = History.FindByID(A->ID);
    ASSERT_TRUE(H);
    EXPECT_EQ(H->Frequency, 1);
    EXPECT_EQ(H->ProjectDesc, "A_src - A_tgt");
    EXPECT_EQ(H->HistoryName, "A");

    // A history run counts but keeps the date, and does not look at Alt.
    H->LastUsed = 1;
    Alt = true;
    Runs.RunHistory(A->ID, true);
    EXPECT_EQ(H->Frequency, 2);
    EXPECT_EQ(H->LastUsed, 1);
    EXPECT_TRUE(A->AsHistory);
    EXPECT_FALSE(A->PreventOnComp);

    // An ordinary run with Alt held suppresses the On Completion steps.
    Runs.RunProject(A, false, false);
    EXPECT_TRUE(A->PreventOnComp);
    EXPECT_FALSE(A->AsHistory);
    EXPECT_GT(H->LastUsed, 1);
    EXPECT_EQ(H->Frequency, 3);
}

TEST_F(ProjectRuns, ACommandLineRunWithAltHeldStillStepsThroughItsOnCompletion) {
    TProjectListItem* A = AddItem("Nightly");
    A->Selected = true;
    TOnCompletion* L = A->RunProject->OnCompletion();
    L->Active = true;
    L->Add()->ActionID = 1;
    ASSERT_TRUE(A->RunProject->BeginOnCompletion());
    Alt = true;
    Parse({"/A", "/Q"});
    ASSERT_EQ(Runs.GoCmdLine(), 1);
    EXPECT_FALSE(A->PreventOnComp);
    Runs.StepDone(0, A->ID);
    ASSERT_EQ(Runner.Steps.size(), 1);
    EXPECT_EQ(Runner.Steps[0].first, A);
}

// The tab manager as the runs' runner: the quiet close closes the tabs and ends with the code given.
// The side of a statement's connection: the open run's server and database matched whole, case aside; an Oracle
// direct address names its host with the port and service. One server's name that begins another's is not it.
struct TSideCase {
    const char* Name;
    const char* Server;
    const char* Database;
    const char* Side;
};

void PrintTo(const TSideCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class SideOfStatement : public ProjectRuns, public testing::WithParamInterface<TSideCase> {};

TEST_P(SideOfStatement, IsTheRunsSideOfThatServer) {
    const TSideCase& C = GetParam();
    TProjectListItem* Item = AddItem("Shop");
    auto* P = static_cast<TSchemaCompareProject*>(Item->RunProject.get());
    P->ReadSourceConnection()->WriteServerName("db1");
    P->ReadSourceConnection()->WriteDatabase("shop");
    P->ReadTargetConnection()->WriteServerName("db10");
    P->ReadTargetConnection()->WriteDatabase("shop");
    SetAutomationMode(true);
    AddCLIItem(Item);
    TDbConnectParams Params;
    Params.Server = C.Server;
    Params.Database = C.Database;
    EXPECT_EQ(Runs.SideOf(Params), QString(C.Side));
}

const TSideCase CSideCases[] = {
    {"TheSourceServer", "db1", "shop", "Source"},
    {"TheTargetServerThatBeginsWithTheSources", "db10", "shop", "Target"},
    {"CaseAside", "DB1", "SHOP", "Source"},
    {"AServerBothNamesBegin", "db100", "shop", ""},
    {"APartOfAName", "db", "shop", ""},
    {"AnotherDatabase", "db1", "shop2", ""},
    {"AnOracleDirectAddress", "db1:1521/orcl", "shop", "Source"},
    {"AnOracleDirectAddressOfTheTarget", "db10:1521:orcl", "shop", "Target"},
};
INSTANTIATE_TEST_SUITE_P(ProjectRuns, SideOfStatement, testing::ValuesIn(CSideCases),
                         [](const testing::TestParamInfo<TSideCase>& I) { return std::string(I.param.Name); });

// What a stalled run waited in: a deployment names itself, not the load step its news still shows; a run without
// a deployment keeps its news.
TEST_F(ProjectRuns, AStalledRunNamesItsDeploymentNotItsLastLoadStep) {
    TProjectListItem* Item = AddItem("Shop");
    Item->UpdateMsg = "Target Load Complete";
    EXPECT_EQ(WaitedStep(*Item), "\"Target Load Complete\"");
    Item->Scripting = true;
    EXPECT_EQ(WaitedStep(*Item), "the deployment of its synchronisation script");
    Item->Scripting = false;
    Item->DataScripting = true;
    EXPECT_EQ(WaitedStep(*Item), "the deployment of its data script");
}

TEST(ProjectRunsTabManager, CloseQuietClosesTheTabsWithTheCode) {
    TSystemSettings Settings;
    TTabManager Mgr(&Settings, nullptr);
    QList<int> Exits;
    int TabCloses = 0;
    Mgr.Terminate = [&](int Code) { Exits.append(Code); };
    Mgr.CloseAllTabs = [&] {
        ++TabCloses;
        return true; // a refusing tab: nobody answers it in a quiet run
    };
    IProjectRunner& Runner = Mgr;
    Runner.CloseQuiet(10);
    EXPECT_EQ(TabCloses, 1);
    EXPECT_EQ(Exits, QList<int>({10}));
    EXPECT_EQ(Mgr.ExitCode, 10);
}

} // namespace
