#include "shell/on_completion.h"

#include "core/base/log_file.h"
#include "core/model/compare_results.h"
#include "core/model/row_transport.h"
#include "core/project/base_project.h"
#include "core/project/closing_flags.h"
#include "core/project/data_compare_project.h"
#include "core/project/message_ids.h"
#include "core/project/on_completion.h"
#include "core/project/process_events.h"
#include "core/settings/base_connection.h"
#include "jobs/control_unit.h"
#include "mysql/mysql_library.h"
#include "startup/startup.h"
#include "tests/shell/shell_test_support.h"
#include "tests/shell/tab_test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A run tab that records the script requests.
class TSyncRunForm : public TFakeRunForm {
public:
    void DoSync(ProjectListTypes::TSyncOnComp How) override { Syncs.append(int(How)); }
    QList<int> Syncs;
};

// A project manager that records the projects it is asked to run.
class TRunRecorder : public TFakeProjectManager {
public:
    bool RunProject(TProjectListItem* Item) override {
        Ran.append(Item->ProjectName);
        return true;
    }
    QStringList Ran;
};

// What all forms see: the message, its WParam and its text.
class TFormsRecorder : public TBusRecorder {
public:
    TFormsRecorder() : TBusRecorder(QStringLiteral("AnyForm")) {}
    void HandleMessage(TMessageRec& M) override {
        TBusRecorder::HandleMessage(M);
        if (M.Msg == ZM_CompletionStatus) Texts.append(M.Text);
        if (M.Msg == ZM_SendEmail)
            if (auto E = std::dynamic_pointer_cast<TEmail>(M.Object)) Emails.append(E);
    }
    QStringList Texts;
    QList<std::shared_ptr<TEmail>> Emails;
};

class OnCompletionFixture : public testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterAllLibraries();
        RegisterMySQLLibrary();
    }
    void SetUp() override {
        // A window test before may have closed its program, and left its forms to be deleted later: one of them
        // would take the messages to the project manager.
        SetProgramClosing(false);
        SetThreadClosing(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<QWidget*> Strays;
        for (QWidget* W : QApplication::allWidgets())
            if (W->objectName() == "fProjectManager" && !W->parent()) Strays.append(W);
        qDeleteAll(Strays);
        ASSERT_TRUE(Dir.isValid());
        H.Settings.WriteProjectFolder(Dir.path() + "/");
        H.Mgr->SetProjectManagerLink(&Runs);
        H.Mgr->SetMasterProjectList(&Runs.List);
        for (TTabType K : {ttSchemaCompare, ttSchemaView, ttDataCompare})
            RegisterTabBuilder(K, [this](TTabManager&, TTabItem& T, TProjectListItem*, int) {
                Form = new TSyncRunForm;
                T.Form = Form;
            });
        H.Mgr->Terminate = [this](int Code) { Exits.append(Code); };
        H.Mgr->CloseAllTabs = [this] {
            ++TabCloses;
            return false;
        };
        H.Mgr->RequestClose = [this](int Code) {
            Requests.append(Code);
            return !KeepOpen;
        };
        H.Mgr->BusyPollMs = 5;
        H.Mgr->ScriptTurnMs = 20;
        SavedCommand = ControlUnitCommand();
    }
    void TearDown() override {
        // A script left running keeps the one log file open.
        if (H.Mgr->RunningScript) {
            TDataStatus S = dsDone;
            H.Mgr->LoadData(nullptr, {}, S, 0);
        }
        ControlUnitCommand() = SavedCommand;
        SetAutomationMode(false);
        SetQuietMode(false);
        PumpFor(20);
    }

    // A running item of Type whose run tab is open, with an active list logging to the temporary folder.
    TProjectListItem* Start(TProjectType Type = ptSchemaCompare, bool WithTab = true) {
        TProjectListItem* I = Runs.List.Add();
        I->ProjectName = QStringLiteral("Nightly%1").arg(Runs.List.Count());
        I->ProjectType = Type;
        I->ID = 100 + Runs.List.Count();
        // A saved item: closing its run tab keeps it in the list.
        I->IsNew = false;
        I->WriteSaved(true);
        std::unique_ptr<TBaseProject> P;
        if (Type == ptDataCompare)
            P = std::make_unique<TDataCompareProject>();
        else if (Type == ptSchemaView)
            P = std::make_unique<TSchemaViewProject>();
        else
            P = std::make_unique<TSchemaCompareProject>();
        P->WriteProjectName(I->ProjectName);
        List = P->OnCompletion();
        List->Active = true;
        List->ActiveLog = true;
        List->ActualLogFilename = Dir.filePath("oc.log");
        I->RunProject = std::move(P);
        if (WithTab) H.Mgr->NewTab(I->TabType(), I);
        return I;
    }
    TCompleteItem* AddStep(int Action, int OCID = 0) {
        TCompleteItem* C = List->Add();
        C->ActionID = Action;
        C->OCID = OCID;
        return C;
    }
    // A compare project with MySQL sides that keep their passwords.
    void WithConnections(TProjectListItem* I) {
        auto* P = static_cast<TSchemaCompareProject*>(I->RunProject.get());
        P->WriteSourceType(QStringLiteral("TMySQLConnection"));
        P->WriteTargetType(QStringLiteral("TMySQLConnection"));
        P->ReadSourceConnection()->WriteSavePassword(true);
        P->ReadTargetConnection()->WriteSavePassword(true);
    }
    TCompleteItem* ScriptStep(const QString& Script) {
        TCompleteItem* C = AddStep(15);
        C->ExecScript = Script;
        C->ExecScriptHash = C->GetHashScript();
        return C;
    }
    QString Log() const { return ReadUtf16Log(Dir.filePath("oc.log")); }
    int StepsDone() const { return PM.Count(ZM_CompletionStepDone); }

    QTemporaryDir Dir;
    TBusRecorder PM{"fProjectManager"};
    TFormsRecorder Forms;
    TTabHarness H;
    TRunRecorder Runs;
    TSyncRunForm* Form = nullptr;
    TOnCompletion* List = nullptr;
    QList<int> Exits;
    int TabCloses = 0;
    // The window's asked closes, with their codes; KeepOpen answers them as a user who keeps a tab.
    QList<int> Requests;
    bool KeepOpen = false;
    TControlUnitCommand SavedCommand;
};

using OnCompletion = OnCompletionFixture;

struct TActionCase {
    const char* Name;
    TProjectType Type;
    int Action;
    TCompPrintAction Print;
    int Msg;    // posted or sent to all forms, 0 none
    int WParam; // of Msg
    int Sync;   // the script request, -1 none
    bool Done;  // 11075 at once
    const char* Status;
};
void PrintTo(const TActionCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class OnCompletionActions : public OnCompletionFixture, public testing::WithParamInterface<TActionCase> {};

TEST_P(OnCompletionActions, GoToTheRunTabByKind) {
    const TActionCase& C = GetParam();
    TProjectListItem* I = Start(C.Type);
    TCompleteItem* Step = AddStep(C.Action);
    Step->PrintAction = C.Print;
    H.Mgr->PerformOnComplete(I, Step, 0);
    PumpFor(10);
    EXPECT_EQ(I->NextOnCom(), Step);
    if (C.Msg) {
        EXPECT_EQ(Forms.Count(C.Msg, C.WParam), 1);
    }
    EXPECT_EQ(Form->Syncs, C.Sync < 0 ? QList<int>{} : QList<int>{C.Sync});
    EXPECT_EQ(StepsDone(), C.Done ? 1 : 0);
    EXPECT_EQ(Forms.Texts, *C.Status ? QStringList{QString::fromLatin1(C.Status)} : QStringList{});
    if (C.Done) {
        EXPECT_TRUE(Log().contains("On Completion step skipped - ")) << Log().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, OnCompletionActions,
    testing::Values(TActionCase{"ShowScript", ptSchemaCompare, 0, paSchemaSrc, 0, 0, ProjectListTypes::socShow, false,
                                "On Completion: Preparing to show script"},
                    TActionCase{"SaveScript", ptSchemaCompare, 1, paSchemaSrc, 0, 0, ProjectListTypes::socSave, false,
                                "On Completion: Saving script"},
                    TActionCase{"DeployScript", ptSchemaCompare, 2, paSchemaSrc, 0, 0, ProjectListTypes::socRun, false,
                                "On Completion: Deploying sync script"},
                    TActionCase{"SourceTree", ptSchemaCompare, 3, paSchemaSrc, ZM_SchemaTreeReport, 0, -1, false,
                                "On Completion: Generating report"},
                    TActionCase{"Summary", ptSchemaCompare, 3, paCompSchema, ZM_SummaryReport, 5, -1, false,
                                "On Completion: Generating report"},
                    TActionCase{"Detail", ptSchemaCompare, 3, paCoSchemaDetail, ZM_DetailReport, 6, -1, false,
                                "On Completion: Generating report"},
                    TActionCase{"TargetTree", ptSchemaCompare, 3, paSchemaTgt, ZM_SchemaTreeReport, 1, -1, false,
                                "On Completion: Generating report"},
                    TActionCase{"ScriptReportEnds", ptSchemaCompare, 3, paScript, 0, 0, -1, true,
                                "On Completion: Generating report"},
                    TActionCase{"DataPrintOnCompareEnds", ptSchemaCompare, 3, paData, 0, 0, -1, true,
                                "On Completion: Generating report"},
                    TActionCase{"SourceSnapshot", ptSchemaCompare, 11, paSchemaSrc, ZM_SourceSnapshot, 0, -1, false,
                                "On Completion: Saving Snapshot"},
                    TActionCase{"TargetSnapshot", ptSchemaCompare, 12, paSchemaSrc, ZM_TargetSnapshot, 0, -1, false,
                                "On Completion: Saving Snapshot"},
                    TActionCase{"BulkOnCompareEnds", ptSchemaCompare, 14, paSchemaSrc, 0, 0, -1, true, ""},
                    TActionCase{"ViewReport", ptSchemaView, 4, paSchemaSrc, ZM_SchemaTreeReport, 0, -1, false, ""},
                    TActionCase{"ViewSnapshot", ptSchemaView, 10, paSchemaSrc, ZM_ViewSnapshot, 0, -1, false, ""},
                    TActionCase{"ViewScriptEnds", ptSchemaView, 0, paSchemaSrc, 0, 0, -1, true, ""},
                    TActionCase{"DataShow", ptDataCompare, 0, paSchemaSrc, 0, 0, ProjectListTypes::socShow, false,
                                "On Completion: Generating data script to display"},
                    TActionCase{"DataDeploy", ptDataCompare, 2, paSchemaSrc, 0, 0, ProjectListTypes::socRun, false,
                                "On Completion: Generating data script to deploy"},
                    TActionCase{"DataReport", ptDataCompare, 5, paDataDetail, ZM_DataReport, 5, -1, false,
                                "On Completion: Generating data report"},
                    TActionCase{"DataReportOtherPrintEnds", ptDataCompare, 5, paCompSchema, 0, 0, -1, true,
                                "On Completion: Generating data report"},
                    TActionCase{"Bulk", ptDataCompare, 14, paSchemaSrc, ZM_BulkExport, 5, -1, false,
                                "On Completion: Running bulk export"},
                    TActionCase{"DataSnapshotEnds", ptDataCompare, 11, paSchemaSrc, 0, 0, -1, true, ""}),
    [](const testing::TestParamInfo<TActionCase>& I) { return std::string(I.param.Name); });

TEST_F(OnCompletion, AMissingRunTabEndsTheStepAndSaysWhy) {
    TProjectListItem* I = Start(ptSchemaCompare, false);
    H.Mgr->PerformOnComplete(I, AddStep(11), 0);
    PumpFor(10);
    EXPECT_EQ(StepsDone(), 1);
    EXPECT_EQ(Forms.Count(ZM_SourceSnapshot), 0);
    EXPECT_TRUE(Log().contains("Save Source as Snapshot: the run tab is not open")) << Log().toStdString();
}

TEST_F(OnCompletion, RunProjectFollowsTheErrorAction) {
    TProjectListItem* Next = Runs.List.Add();
    Next->ProjectName = "Follow";
    Next->ID = 7;
    TProjectListItem* I = Start();
    List->LastErrorCount = 3;
    List->LastCompFail = 1;
    // Continue runs the named project whatever the counters say, and passes on to the item after it.
    for (int Action : {8, 9}) {
        TCompleteItem* Step = AddStep(Action);
        Step->ItemName = "FOLLOW";
        Step->ErrorAction = caContinue;
        TCompleteItem* After = AddStep(0);
        Step->NextOnCom = After;
        H.Mgr->PerformOnComplete(I, Step, 0);
        EXPECT_EQ(I->NextOnCom(), After);
    }
    EXPECT_EQ(Runs.Ran, QStringList({"Follow", "Follow"}));

    // On a data compare, stop-on-error with threshold 0 and one data script error does not run it.
    TProjectListItem* D = Start(ptDataCompare);
    List->LastDErrorCount = 1;
    TCompleteItem* Step = AddStep(8);
    Step->ItemName = "Follow";
    Step->ErrorAction = caStopOnError;
    H.Mgr->PerformOnComplete(D, Step, 0);
    PumpFor(10);
    EXPECT_EQ(Runs.Ran.size(), 2);
    EXPECT_EQ(PM.Count(ZM_CompletionStepDone), 3);
}

TEST_F(OnCompletion, ErrorThresholdStopsTheRestOnce) {
    for (bool Quiet : {false, true}) {
        SetQuietMode(Quiet);
        QFile::remove(Dir.filePath("oc.log"));
        Forms.Got.clear();
        PM.Got.clear();
        TProjectListItem* I = Start();
        List->LastErrorCount = 1;
        TCompleteItem* Stop = AddStep(3);
        Stop->ErrorAction = caStopOnError;
        Stop->ErrorThreshold = 0;
        TCompleteItem* Later = AddStep(11);
        H.Mgr->PerformOnComplete(I, Stop, 0);
        H.Mgr->PerformOnComplete(I, Later, 0);
        PumpFor(10);
        EXPECT_EQ(Log().count("On Completion ended - Error threshold reached."), 1) << Quiet;
        EXPECT_EQ(Forms.Count(ZM_RunEnded), Quiet ? 0 : 1);
        EXPECT_EQ(I->ItemStatus, Quiet ? psNone : psInternalFail);
        if (!Quiet) {
            EXPECT_EQ(I->AlertMsg, "Error threshold reached and On Completion stopped");
        }
        EXPECT_EQ(Forms.Count(ZM_SummaryReport) + Forms.Count(ZM_SchemaTreeReport) + Forms.Count(ZM_SourceSnapshot), 0);
        EXPECT_EQ(StepsDone(), 2);
        EXPECT_TRUE(List->WantStop);
    }
}

TEST_F(OnCompletion, PreventOnCompSkipsOneStep) {
    TProjectListItem* I = Start();
    I->PreventOnComp = true;
    H.Mgr->PerformOnComplete(I, AddStep(11), 0);
    PumpFor(10);
    EXPECT_FALSE(I->PreventOnComp);
    EXPECT_EQ(Forms.Count(ZM_SourceSnapshot), 0);
    H.Mgr->PerformOnComplete(I, AddStep(11), 0);
    PumpFor(10);
    EXPECT_EQ(Forms.Count(ZM_SourceSnapshot), 1);
}

TEST_F(OnCompletion, CloseTabAndCloseProgramComeLastAfterTheBusyFlags) {
    TProjectListItem* I = Start();
    TCompleteItem* CloseTab = AddStep(13);
    TCompleteItem* Close = AddStep(20);
    TCompleteItem* Report = AddStep(3);
    ASSERT_TRUE(I->RunProject->BeginOnCompletion());
    EXPECT_EQ(I->RunProject->NextOnCompletion(), Report);
    EXPECT_EQ(I->RunProject->NextOnCompletion(), CloseTab);

    I->Scripting = true;
    I->Emailing = true;
    QTimer::singleShot(30, [I] { I->Scripting = false; });
    QTimer::singleShot(60, [I] { I->Emailing = false; });
    H.Mgr->PerformOnComplete(I, CloseTab, 0);
    EXPECT_FALSE(I->Scripting || I->Emailing);
    EXPECT_LT(H.Mgr->FindTab(I, ttSchemaCompare), 0);
    EXPECT_FALSE(I->RunProject) << "the run project goes with its tab";
    EXPECT_TRUE(I->EnditAll);
    EXPECT_EQ(I->NextOnCom(), nullptr);
    PumpFor(10);
    EXPECT_EQ(StepsDone(), 1);
    EXPECT_EQ(TabCloses, 0);

    // The project manager's next turn closes the program once nothing is busy.
    I->Printing = true;
    QTimer::singleShot(30, [I] { I->Printing = false; });
    CompletionStepDone(*H.Mgr, Runs.List, MakeMessageRec(ZM_CompletionStepDone, 0, I->ID));
    EXPECT_FALSE(I->Printing);
    // As the window's own close: the window asks and closes its tabs.
    EXPECT_EQ(Requests, QList<int>{0});
    EXPECT_EQ(TabCloses, 0);
    EXPECT_EQ(Exits, QList<int>{});
    (void)Close;

    // A user who keeps a tab keeps the program open; a quiet run closes whatever the tabs say.
    KeepOpen = true;
    H.Mgr->CloseAllTabs = [this] {
        ++TabCloses;
        return true;
    };
    H.Mgr->PerformOnComplete(I, nullptr, 0);
    EXPECT_EQ(Requests, QList<int>({0, 0}));
    EXPECT_EQ(Exits, QList<int>{});
    SetAutomationMode(true);
    SetQuietMode(true);
    H.Mgr->PerformOnComplete(I, nullptr, 0);
    EXPECT_EQ(Requests, QList<int>({0, 0}));
    EXPECT_EQ(TabCloses, 1);
    EXPECT_EQ(Exits, QList<int>({0}));
}

TEST_F(OnCompletion, QuietExitCodes) {
    struct TCase {
        int Fail, Comp, Script, Data, Code;
    };
    // The script's errors win over a failure and the compare's differences, the script's over the data script's.
    for (const TCase& C : {TCase{1, 0, 2, 1, 10}, TCase{1, 0, 0, 0, -1}, TCase{0, 4, 0, 0, 1}, TCase{0, 0, 0, 3, 20},
                           TCase{1, 2, 0, 1, 20}, TCase{1, 2, 0, 0, -1}, TCase{0, 3, 2, 1, 10}, TCase{0, 0, 0, 0, 0}}) {
        TOnCompletion L;
        L.LastCompFail = C.Fail;
        L.LastCompError = C.Comp;
        L.LastErrorCount = C.Script;
        L.LastDErrorCount = C.Data;
        EXPECT_EQ(QuietExitCode(L), C.Code) << C.Fail << C.Comp << C.Script << C.Data;
    }
    // A quiet run whose list is not active closes with its code, as does one that ends with Close SQL Zelvo.
    TProjectListItem* I = Start();
    List->Active = false;
    List->LastCompFail = 1;
    List->LastErrorCount = 2;
    List->LastDErrorCount = 1;
    H.Mgr->PerformOnComplete(I, AddStep(11), 0);
    EXPECT_EQ(Exits, QList<int>{}) << "not quiet";
    SetAutomationMode(true);
    SetQuietMode(true);
    H.Mgr->PerformOnComplete(I, AddStep(11), 0);
    EXPECT_EQ(Exits, QList<int>{10});
    List->Active = true;
    List->LastErrorCount = 0;
    List->LastDErrorCount = 0;
    H.Mgr->PerformOnComplete(I, AddStep(20), 0);
    EXPECT_EQ(Exits, QList<int>({10, -1})) << "the failure stands once the script's errors are gone";
}

TEST(QuietExitCode, OfSeveralRunsTheStrongerWins) {
    struct TCase {
        int A, B, Code;
    };
    for (const TCase& C : {TCase{0, 1, 1}, TCase{1, -1, -1}, TCase{-1, 20, 20}, TCase{20, 10, 10}, TCase{10, -1, 10},
                           TCase{-1, 0, -1}, TCase{0, 0, 0}}) {
        EXPECT_EQ(StrongerExitCode(C.A, C.B), C.Code) << C.A << " " << C.B;
        EXPECT_EQ(StrongerExitCode(C.B, C.A), C.Code) << C.B << " " << C.A;
    }
}

TEST_F(OnCompletion, AlteredScriptRunsNothingAndTheListGoesOn) {
    int Requests = 0;
    ControlUnitCommand() = [&](TCUAction, TProjectListItem*, TBaseConnection*, TJobCaller*, TPersistent*,
                               const QVector<TEventRec>&) { return ++Requests > 0; };
    TProjectListItem* I = Start();
    WithConnections(I);
    TCompleteItem* Step = ScriptStep("SELECT 1");
    Step->ExecScript = "DROP TABLE orders";
    H.Mgr->PerformOnComplete(I, Step, 0);
    PumpFor(10);
    EXPECT_EQ(Requests, 0);
    EXPECT_EQ(Forms.Count(ZM_CompletionStepDone), 1);
    EXPECT_TRUE(Log().contains("Executing script stopped - script altered without permission")) << Log().toStdString();
    EXPECT_TRUE(Forms.Texts.contains("On Completion: Executing script"));

    // Another state lets the changed script run.
    Step->ExecScriptState = 1;
    Step->ExecScriptWait = -1;
    H.Mgr->PerformOnComplete(I, Step, 0);
    EXPECT_EQ(Requests, 1);
}

TEST_F(OnCompletion, ScriptStopTexts) {
    struct TCase {
        const char* Text;
        std::function<void(TProjectListItem*, TCompleteItem*)> Set;
    };
    const std::vector<TCase> Cases = {
        {"Executing script stopped due to prior errors and always execute is switched off",
         [this](TProjectListItem* I, TCompleteItem* S) {
             WithConnections(I);
             S->ExecAlways = false;
             List->LastErrorCount = 1;
         }},
        {"Executing script stopped - no target connection", [](TProjectListItem*, TCompleteItem*) {}},
        {"Executing script stopped - no source connection",
         [](TProjectListItem*, TCompleteItem* S) { S->ExecScriptOnSrc = true; }},
        {"Executing script stopped - no target password",
         [this](TProjectListItem* I, TCompleteItem*) {
             WithConnections(I);
             static_cast<TSchemaCompareProject*>(I->RunProject.get())->ReadTargetConnection()->WriteSavePassword(false);
         }},
        {"Executing script stopped - no source password",
         [this](TProjectListItem* I, TCompleteItem* S) {
             WithConnections(I);
             I->RunProject->ReadSourceConnection()->WriteSavePassword(false);
             S->ExecScriptOnSrc = true;
         }},
    };
    int Requests = 0;
    ControlUnitCommand() = [&](TCUAction, TProjectListItem*, TBaseConnection*, TJobCaller*, TPersistent*,
                               const QVector<TEventRec>&) { return ++Requests > 0; };
    for (const TCase& C : Cases) {
        QFile::remove(Dir.filePath("oc.log"));
        TProjectListItem* I = Start();
        TCompleteItem* S = ScriptStep("UPDATE t SET a = 1");
        C.Set(I, S);
        H.Mgr->PerformOnComplete(I, S, 0);
        EXPECT_TRUE(Log().contains(C.Text)) << C.Text << "\n" << Log().toStdString();
        EXPECT_TRUE(Log().contains("Script starts with : UPDATE t SET a = 1")) << C.Text;
    }
    EXPECT_EQ(Requests, 0);
    PumpFor(10);
    EXPECT_EQ(Forms.Count(ZM_CompletionStepDone), int(Cases.size()));
}

// The error gates read one count of the run's errors: the schema script's and the data script's together.
struct TGateCase {
    const char* Name;
    TProjectType Type;
    int Script, Data, Threshold;
    bool Stops;
};
void PrintTo(const TGateCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class OnCompletionGates : public OnCompletionFixture, public testing::WithParamInterface<TGateCase> {};

TEST_P(OnCompletionGates, StopOnErrorRunProjectAndExecuteAScriptCountEveryScriptError) {
    const TGateCase& C = GetParam();
    ControlUnitCommand() = [](TCUAction, TProjectListItem*, TBaseConnection*, TJobCaller*, TPersistent*,
                              const QVector<TEventRec>&) { return true; };
    TProjectListItem* Next = Runs.List.Add();
    Next->ProjectName = "Follow";
    Next->ID = 7;
    const auto Begin = [&] {
        TProjectListItem* I = Start(C.Type);
        List->LastErrorCount = C.Script;
        List->LastDErrorCount = C.Data;
        return I;
    };
    TProjectListItem* I = Begin();
    TCompleteItem* Gate = AddStep(C.Type == ptDataCompare ? 5 : 3);
    Gate->PrintAction = paDataDetail;
    Gate->ErrorAction = caStopOnError;
    Gate->ErrorThreshold = C.Threshold;
    H.Mgr->PerformOnComplete(I, Gate, 0);
    PumpFor(10);
    EXPECT_EQ(Log().contains("On Completion ended - Error threshold reached."), C.Stops) << Log().toStdString();
    EXPECT_EQ(List->WantStop, C.Stops);

    I = Begin();
    TCompleteItem* Run = AddStep(8);
    Run->ItemName = "Follow";
    Run->ErrorAction = caStopOnError;
    Run->ErrorThreshold = C.Threshold;
    H.Mgr->PerformOnComplete(I, Run, 0);
    PumpFor(10);
    EXPECT_EQ(Runs.Ran, C.Stops ? QStringList() : QStringList({"Follow"}));

    QFile::remove(Dir.filePath("oc.log"));
    I = Begin();
    TCompleteItem* Exec = ScriptStep("UPDATE t SET a = 1");
    Exec->ExecAlways = false;
    H.Mgr->PerformOnComplete(I, Exec, 0);
    PumpFor(10);
    EXPECT_EQ(Log().contains("Executing script stopped due to prior errors and always execute is switched off"),
              C.Script + C.Data > 0)
        << Log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(ErrorCounts, OnCompletionGates,
                         testing::Values(TGateCase{"NoErrors", ptDataCompare, 0, 0, 0, false},
                                         TGateCase{"DataScriptErrors", ptDataCompare, 0, 3, 0, true},
                                         TGateCase{"SchemaScriptErrorsOfADataProject", ptDataCompare, 2, 0, 0, true},
                                         TGateCase{"BothUpToTheThreshold", ptDataCompare, 1, 2, 3, false},
                                         TGateCase{"BothPastTheThreshold", ptDataCompare, 1, 3, 3, true},
                                         TGateCase{"SchemaScriptErrors", ptSchemaCompare, 2, 0, 1, true},
                                         TGateCase{"SchemaProjectUpToTheThreshold", ptSchemaCompare, 2, 0, 2, false}),
                         [](const testing::TestParamInfo<TGateCase>& I) { return std::string(I.param.Name); });

TEST_F(OnCompletion, ScriptWaitTurns) {
    // The worker stand-in finishes after Finish turns (never when negative).
    int Finish = -1;
    TBaseConnection* Seen = nullptr;
    QString Query;
    ControlUnitCommand() = [&](TCUAction Action, TProjectListItem*, TBaseConnection* Conn, TJobCaller*, TPersistent*,
                               const QVector<TEventRec>& Events) {
        EXPECT_EQ(Action, taLoadData);
        EXPECT_EQ(Events.size(), 2);
        Seen = Conn;
        Query = Conn->ObjectQuery;
        EXPECT_EQ(Conn->MaxRecords, 50);
        if (Finish >= 0)
            QTimer::singleShot(Finish * H.Mgr->ScriptTurnMs + 5, H.Mgr.get(), [this] {
                TRowData Row;
                Row.ColData = {{QStringLiteral("Duplicate entry")}, {QStringLiteral("1")}};
                TDataStatus S = dsError;
                H.Mgr->LoadData(&Row, {}, S, 0);
                S = dsDone;
                H.Mgr->LoadData(nullptr, {}, S, 0);
            });
        return true;
    };
    TProjectListItem* I = Start();
    WithConnections(I);
    TCompleteItem* S = ScriptStep("SELECT COUNT(*) FROM tgt.t");
    H.Mgr->ScriptTurnMs = 50;

    S->ExecScriptWait = -1;
    Finish = -1;
    H.Mgr->PerformOnComplete(I, S, 0);
    EXPECT_TRUE(H.Mgr->RunningScript);
    EXPECT_EQ(H.Mgr->ScriptWaitTurns, 0);
    EXPECT_EQ(Query, "SELECT COUNT(*) FROM tgt.t");
    EXPECT_TRUE(Seen->ObjectQuery.isEmpty()) << "the project keeps its own query";

    // No limit: the step returns once the worker has finished, however long the machine takes.
    S->ExecScriptWait = 0;
    Finish = 3;
    H.Mgr->PerformOnComplete(I, S, 0);
    EXPECT_FALSE(H.Mgr->RunningScript);
    EXPECT_TRUE(Log().contains("Executing script failed\r\nMessage: Duplicate entry")) << Log().toStdString();

    // A limit of five turns: the step returns with the script still running, five turns' time or more later.
    S->ExecScriptWait = 5;
    Finish = -1;
    H.Mgr->PerformOnComplete(I, S, 0);
    EXPECT_TRUE(H.Mgr->RunningScript);
    EXPECT_GE(H.Mgr->ScriptWaitTurns, 5);
    PumpFor(10);
    EXPECT_EQ(Forms.Count(ZM_CompletionStepDone), 3);
}

TEST_F(OnCompletion, AttachmentsResolveReferencesAndDropMissingFiles) {
    Start();
    QDir(Dir.path()).mkpath("Reports");
    H.Settings.WriteReportfolder(Dir.filePath("Reports"));
    TCompleteItem* Report = AddStep(3, 3);
    Report->PrintAction = paCompSchema;
    TCompleteItem* Mail = AddStep(6, 4);
    const auto Touch = [](const QString& F) {
        QFile File(F);
        return File.open(QIODevice::WriteOnly) && File.write("x") == 1;
    };
    ASSERT_TRUE(Touch(Dir.filePath("Reports/SCSumreport.html")));
    ASSERT_TRUE(Touch(Dir.filePath("readme.txt")));
    ASSERT_TRUE(Touch(Dir.filePath("oc.log")));
    Mail->AttachmentList = "report {3}, {0}, readme.txt, a {x, a {}, missing.txt, \"gone {9}\"";
    EXPECT_EQ(
        OnCompAttachments(*List, *Mail, H.Settings, Dir.path()),
        QStringList({Dir.filePath("Reports/SCSumreport.html"), Dir.filePath("oc.log"), Dir.filePath("readme.txt")}));
    // Only the other extension there: that one; the log only while logging; a negative number is a plain name, which
    // gets the log's extension when it has none.
    QFile::remove(Dir.filePath("Reports/SCSumreport.html"));
    ASSERT_TRUE(Touch(Dir.filePath("Reports/SCSumreport.xml")));
    ASSERT_TRUE(Touch(Dir.filePath("a {-1}.txt")));
    List->ActiveLog = false;
    Mail->AttachmentList = "report {3}, {0}, a {-1}";
    EXPECT_EQ(OnCompAttachments(*List, *Mail, H.Settings, Dir.path()),
              QStringList({Dir.filePath("Reports/SCSumreport.xml"), Dir.filePath("a {-1}.txt")}));
}

TEST_F(OnCompletion, EmailOnDiffWithoutADifferenceSendsNothing) {
    TProjectListItem* I = Start();
    static_cast<TSchemaCompareProject*>(I->RunProject.get())->SetCompareResults(std::make_unique<TCompareResults>());
    TCompleteItem* Mail = AddStep(6);
    Mail->EmailTo = "dba@example.com";
    Mail->EmailOnDiff = true;
    H.Mgr->PerformOnComplete(I, Mail, 0);
    PumpFor(10);
    EXPECT_TRUE(Forms.Emails.isEmpty());
    EXPECT_FALSE(I->Emailing);
    EXPECT_EQ(StepsDone(), 1);
}

TEST_F(OnCompletion, ScriptLogGoesIntoTheBodyAndTheStepEndsAtTheResult) {
    TProjectListItem* I = Start();
    ASSERT_TRUE(CreateLogFile(Dir.filePath("oc.log")));
    ASSERT_TRUE(WriteLogLine("Compare Complete: Located 2 Objects", true));
    TCompleteItem* Mail = AddStep(7);
    Mail->EmailTo = "dba@example.com";
    Mail->Subject = "Run of %p";
    Mail->Body = "<p>Log:</p><Will Insert Log Here><WILL INSERT LOG HERE>";
    H.Mgr->PerformOnComplete(I, Mail, 0);
    ASSERT_EQ(Forms.Emails.size(), 1);
    const TEmail& E = *Forms.Emails.first();
    EXPECT_EQ(E.ToList, "dba@example.com");
    EXPECT_EQ(E.Body.count("Compare Complete: Located 2 Objects"), 2) << E.Body.toStdString();
    EXPECT_FALSE(E.Body.contains("Insert Log", Qt::CaseInsensitive));
    EXPECT_EQ(E.ProjectItemID, I->ID);
    EXPECT_TRUE(I->Emailing);
    EXPECT_TRUE(Log().contains("Sending Email to: dba@example.com ")) << Log().toStdString();
    PumpFor(10);
    EXPECT_EQ(StepsDone(), 0);

    // The project manager's answer to 12052 ends the step, a failure with a log line.
    TMessageRec Sent = MakeTextMessage(ZM_EmailSent, -11, I->ID, "SMTP refused");
    CompletionEmailSent(*H.Mgr, Runs.List, Sent);
    EXPECT_FALSE(I->Emailing);
    PumpFor(10);
    EXPECT_EQ(StepsDone(), 1);
    EXPECT_TRUE(Log().contains("Email failed: SMTP refused")) << Log().toStdString();
}

TEST_F(OnCompletion, TheStepperWalksTheListAndEndsIt) {
    TProjectListItem* I = Start();
    AddStep(11);
    AddStep(12);
    ASSERT_TRUE(I->RunProject->BeginOnCompletion());
    const TMessageRec Step = MakeMessageRec(ZM_CompletionStepDone, 0, I->ID);
    for (int N = 0; N < 3; ++N)
        CompletionStepDone(*H.Mgr, Runs.List, Step);
    PumpFor(10);
    EXPECT_EQ(Forms.Count(ZM_SourceSnapshot), 1);
    EXPECT_EQ(Forms.Count(ZM_TargetSnapshot), 1);
    EXPECT_EQ(Forms.Count(ZM_CompletionDone), 1);
}

TEST_F(OnCompletion, AFailedRunStartsNoStep) {
    TProjectListItem* I = Start();
    AddStep(2);
    H.Mgr->StartOnCompletion(I, ttSchemaCompare, Form);
    PumpFor(10);
    EXPECT_EQ(StepsDone(), 1);
    PM.Got.clear();
    I->ItemStatus = psLoadFailed;
    H.Mgr->StartOnCompletion(I, ttSchemaCompare, Form);
    PumpFor(10);
    EXPECT_EQ(StepsDone(), 0);
    EXPECT_EQ(List->LastCompFail, 1);
    EXPECT_EQ(QuietExitCode(*List), -1);
}

} // namespace
