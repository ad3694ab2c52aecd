/*
 * Follows a project run from the tab manager's Command, through the callbacks its workers report
 * to, up to the result tab or the failure text. The earlier tests mostly call those callbacks by
 * hand with made-up results, while the MariaDB ones load from a real server. The fixture shares
 * one saved item, recorders for the messages on the bus, and a harness whose fake run form counts
 * what it is given. Some messages arrive within a call and others are queued, so a test either
 * checks at once or pumps events until they are there.
 */
#include "core/base/usage_trace.h"
#include "core/model/alert_list.h"
#include "core/model/base_list.h"
#include "core/model/compare_results.h"
#include "core/model/schema.h"
#include "core/project/base_project.h"
#include "core/project/data_compare_project.h"
#include "core/project/message_ids.h"
#include "core/project/on_completion.h"
#include "core/project/process_events.h"
#include "core/project/project_factory.h"
#include "core/settings/base_connection.h"
#include "core/settings/project_groups.h"
#include "jobs/control_unit.h"
#include "mysql/mysql_library.h"
#include "shell/on_completion.h"
#include "startup/startup.h"
#include "tests/mysql/mysql_test_db.h"
#include "tests/shell/shell_test_support.h"
#include "tests/shell/tab_test_support.h"
#include "widgets/sound.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A schema that says when it goes.
class TWatchedSchema : public TSchema {
public:
    // The flag belongs to the test and must outlive the schema, whose destructor writes through
    // the pointer.
    explicit TWatchedSchema(bool* Freed) : FFreed(Freed) {}
    ~TWatchedSchema() override { *FFreed = true; }

private:
    bool* FFreed;
};

// A run over a temporary project folder, with a run tab builder that records, and the bus seen as the project
// manager and the main window see it.
class RunFixture : public testing::Test {
protected:
    // Googletest runs this once for each suite built on the fixture, so one process may register
    // the libraries several times.
    static void SetUpTestSuite() {
        RegisterAllLibraries();
        RegisterMySQLLibrary();
    }
    void SetUp() override {
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs without
        // its folder.
        ASSERT_TRUE(Dir.isValid());
        H.Settings.WriteProjectFolder(Dir.path() + "/");
        H.RunBuilder(ttSchemaCompare);
        H.RunBuilder(ttSchemaView);
        // Counting in place of starting the list lets a test tell a run that reached its On
        // Completion stage (1) from one that ended before it (0).
        H.Mgr->OnStartOnCompletion = [this](TProjectListItem*) { ++OnCompletions; };
        // A saved item: closing its run tab keeps it in the list.
        Item = H.AddSavedMySQLItem("Road", Dir.filePath("Road.wkf"));
    }
    // Queued work gets its turn here, while the manager, the item and the recorders still exist.
    void TearDown() override { PumpFor(20); }

    // Road.wkf, its sides set by Fill.
    void SaveRoad(const std::function<void(TMySQLConnection&, TMySQLConnection&)>& Fill) {
        // The assertions below return from this helper alone; a test that calls it goes on with
        // the failure recorded.
        QString Error;
        ASSERT_TRUE(SaveMySQLCompareProject(Dir.path(), "Road", Fill, Error)) << Error.toStdString();
        ASSERT_TRUE(QFile::exists(Dir.filePath("Road.wkf")));
    }
    // The item running as the callbacks expect it, with a compare tab open.
    void StartFake(std::unique_ptr<TBaseProject> P, TTabType Kind = ttSchemaCompare) {
        // The item's kind is taken from the project itself, so the two agree before the tab is
        // opened. Running is set last, as the callbacks are about to be called by hand and no
        // worker sets it.
        Item->RunProject = std::move(P);
        Item->ProjectType = Item->RunProject->ProjectType();
        H.Mgr->NewTab(Kind, Item);
        Item->Running = true;
    }

    // The item's data run at its On Completion step Save Synchronize Script.
    TOnCompletion* DataRunAtItsSaveStep() {
        // No tab is opened here, so a test that needs the data script tab must add it. The
        // returned list comes from the project just set on the item, so use it while that project
        // stays in place.
        Item->ProjectType = ptDataCompare;
        Item->RunProject = std::make_unique<TDataCompareProject>();
        TOnCompletion* List = Item->RunProject->OnCompletion();
        List->Active = true;
        TCompleteItem* Save = List->Add();
        Save->ActionID = 1;
        Item->WriteNextOnCom(Save);
        return List;
    }

    // Members go in reverse order: the harness before the recorders it reports to, and the folder
    // after everything that may hold a path into it.
    QTemporaryDir Dir;
    TBusRecorder PM{"fProjectManager"};
    TBusRecorder Master{"TestMaster"};
    TTabHarness H;
    // A plain pointer to an entry of the harness's list; deleting that entry leaves it dangling.
    TProjectListItem* Item = nullptr;
    int OnCompletions = 0;
};

using ProjectRun = RunFixture;
using ProjectRunMariaDB = RunFixture;

// SetUp names Road.wkf without writing it, so the command meets a missing file.
TEST_F(ProjectRun, MissingProjectFileEndsBeforeAnyTab) {
    H.Mgr->Command(ttSchemaCompare, Item);
    EXPECT_EQ(Item->AlertMsg, "Cannot find the project " + Dir.filePath("Road.wkf") + ".");
    EXPECT_EQ(Item->ItemStatus, psLoadFailed);
    EXPECT_EQ(Item->DataItemStatus, psLoadFailed);
    // One tab is what the bar holds before a run; a run tab would make it two.
    EXPECT_EQ(H.Bar.count(), 1);
    ASSERT_TRUE(PumpUntil([&] { return PM.Count(ZM_RunState, 4) == 1; }));
    EXPECT_FALSE(Item->Running);
    // The failure reaches the project manager by the item's ID: a command-line run waits for it.
    ASSERT_TRUE(PumpUntil([&] { return PM.Got.contains(QList<int>{ZM_RunEnded, 0, Item->ID}); }));
}

TEST_F(ProjectRun, DamagedProjectFileSaysItCannotBeRead) {
    QFile F(Dir.filePath("Road.wkf"));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    // The text stops inside a tag, so the file is found and opened but cannot be parsed, which
    // gives another message than a missing one.
    F.write("<?xml version=\"1.0\"?><SchemaCompareProject><Proj");
    F.close();
    H.Mgr->Command(ttSchemaCompare, Item);
    EXPECT_EQ(Item->AlertMsg, "Cannot read the project Road. Try Edit and Save the project.");
    EXPECT_EQ(Item->ItemStatus, psLoadFailed);
    EXPECT_FALSE(Item->RunProject);
    EXPECT_EQ(H.Bar.count(), 1);
    ASSERT_TRUE(PumpUntil([&] { return PM.Count(ZM_RunState, 4) == 1; }));
    EXPECT_EQ(PM.Count(ZM_EditProject), 1);
}

TEST_F(ProjectRun, EmptySourceServerAsksForTheEditor) {
    SaveRoad([](TMySQLConnection& S, TMySQLConnection& T) {
        // The target is complete and both passwords are set, so the empty source server is the one
        // thing left to complain about.
        S.WriteServerName("");
        T.WriteServerName("localhost");
        T.WriteUserName("u");
        T.WriteDatabase("d");
    });
    Item->SourcePassword = Item->TargetPassword = "pw";
    H.Mgr->Command(ttSchemaCompare, Item);
    EXPECT_EQ(Item->AlertMsg, "Source Connection Details are not complete");
    EXPECT_EQ(Item->ItemStatus, psLoadFailed);
    EXPECT_FALSE(Item->RunProject);
    EXPECT_TRUE(Item->WarnInEdit);
    EXPECT_EQ(H.Bar.count(), 1);
    EXPECT_EQ(PM.Count(ZM_EditProject), 1); // sent: there at once
    ASSERT_TRUE(PumpUntil([&] { return PM.Count(ZM_RunState, 10) == 1; }));
    ASSERT_TRUE(PumpUntil([&] { return PM.Got.contains(QList<int>{ZM_RunEnded, 0, Item->ID}); }));

    // Quiet, nobody could use the editor: the run fails and nothing waits for a form.
    SetQuietMode(true);
    H.Mgr->Command(ttSchemaCompare, Item);
    // Put back straight after the call, before any check, because the mode is shared by the whole
    // process.
    SetQuietMode(false);
    EXPECT_EQ(Item->AlertMsg, "Source Connection Details are not complete");
    // Still the one request from the first command: the quiet one added none.
    EXPECT_EQ(PM.Count(ZM_EditProject), 1);
}

TEST_F(ProjectRun, RefreshWhoseTabClosedEndsAsFailedWithoutARun) {
    SaveRoad([](TMySQLConnection& S, TMySQLConnection& T) {
        // Both sides are complete, so the run gets past the check for missing details and stops at
        // the missing tab. No worker is started, so nothing connects to this port.
        for (TMySQLConnection* C : {&S, &T}) {
            C->WriteServerName("127.0.0.1");
            C->Port = 1;
            C->WriteUserName("u");
            C->WriteDatabase("d");
        }
    });
    Item->SourcePassword = Item->TargetPassword = "pw";
    Item->RunStyle = rsRefreshSchema;
    H.Mgr->Command(ttSchemaCompare, Item);
    // The style returns to normal even though the refresh failed; otherwise the next ordinary run
    // of the item would still count as a refresh.
    EXPECT_EQ(Item->RunStyle, rsNormal);
    EXPECT_FALSE(Item->Running);
    EXPECT_FALSE(Item->RunProject);
    EXPECT_EQ(H.Mgr->ControlUnit()->Count(), 0);
    EXPECT_EQ(H.Bar.count(), 1);
    // A command-line run waits for the end: it hears it, with the reason.
    EXPECT_EQ(Item->AlertMsg, "The compare tab to refresh is no longer open.");
    ASSERT_TRUE(PumpUntil([&] { return PM.Got.contains(QList<int>{ZM_RunEnded, 0, Item->ID}); }));
}

// A result with no tab to show it in, and a data script made for an On Completion step that fails, end the run as
// failed with the reason; the step ends too.
TEST_F(ProjectRun, ARunThatCannotGoOnEndsAsFailedWithTheReason) {
    StartFake(std::make_unique<TSchemaCompareProject>());
    ASSERT_TRUE(H.Mgr->CloseTab(H.Mgr->FindTab(Item, ttSchemaCompare)));
    ASSERT_LT(H.Mgr->FindTab(Item, ttSchemaCompare), 0);
    // Closing the tab drops the item's project, so a new one is needed for ShowRunResult to have a
    // result without a tab.
    Item->RunProject = std::make_unique<TSchemaCompareProject>();
    H.Mgr->ShowRunResult(Item);
    EXPECT_EQ(Item->AlertMsg, "The run's tab is no longer open, so its result cannot be shown.");
    EXPECT_EQ(OnCompletions, 0);
    ASSERT_TRUE(PumpUntil([&] { return PM.Got.contains(QList<int>{ZM_RunEnded, 0, Item->ID}); }));

    TOnCompletion* List = DataRunAtItsSaveStep();
    H.PlainBuilder(ttDataScript);
    H.Mgr->NewTab(ttDataScript, Item);
    Item->GeneratingScript = true;
    // The first half already sent one ZM_RunEnded, so the second half is measured from this count
    // and must add exactly one.
    const int Ended = PM.Count(ZM_RunEnded);
    // The text argument depends on the status: with rsError it is the reason, with rsOK the
    // script's file name.
    H.Mgr->GenDataScriptProcess(Item->ID, nullptr, csiSource, rsError, "the stored result is damaged", esNone);
    EXPECT_EQ(Item->AlertMsg, "The data script could not be made: the stored result is damaged");
    EXPECT_EQ(List->LastCompFail, 1);
    EXPECT_TRUE(List->WantStop) << "the rest of the list is skipped";
    ASSERT_TRUE(PumpUntil([&] { return PM.Count(ZM_RunEnded) == Ended + 1 && PM.Count(ZM_CompletionStepDone) == 1; }));
}

// A data script made for its step while its tab is gone: nothing can save, show or deploy it, so the step and the
// run end at once with the reason, not at the watchdog.
TEST_F(ProjectRun, ADataScriptMadeWhileItsTabIsGoneEndsItsStepAndTheRun) {
    // The helper opens no tab, which is the situation under test.
    TOnCompletion* List = DataRunAtItsSaveStep();
    const QString Script = Dir.filePath("made.sql");
    {
        QFile F(Script);
        // Opening for writing creates the file, and its empty content is enough, as the test
        // checks nothing but the name.
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    }
    Item->GeneratingScript = true;
    H.Mgr->GenDataScriptProcess(Item->ID, nullptr, csiSource, rsOK, Script, esNone);
    EXPECT_EQ(Item->AlertMsg,
              "The data script " + Script + " was made, but its tab is no longer open, so its step was not performed.");
    // The item keeps the file name although the step failed, so the script that was made can still
    // be found.
    EXPECT_EQ(Item->ScriptFilename, Script);
    EXPECT_EQ(List->LastCompFail, 1);
    // The failed step becomes the exit code of a command-line run.
    EXPECT_EQ(QuietExitCode(*List), -1);
    ASSERT_TRUE(PumpUntil([&] {
        return PM.Got.contains(QList<int>{ZM_RunEnded, 0, Item->ID}) && PM.Count(ZM_CompletionStepDone) == 1;
    }));
}

TEST_F(ProjectRun, SideArrivingAfterTheOtherFailedIsFreedAndTheFirstAlertKept) {
    StartFake(std::make_unique<TSchemaCompareProject>());
    // The source's failure ends the run at once, without waiting for the target.
    H.Mgr->LoadSchemaProcess(Item->ID, nullptr, csiSource, rsError, "source is down", esFatal);
    EXPECT_EQ(Item->AlertMsg, "In Source: source is down");
    EXPECT_FALSE(Item->Running);
    EXPECT_EQ(Item->RunProject->OnCompletion()->LastCompFail, 1);
    bool Freed = false;
    // The manager takes ownership of the schema even when the run is already over. The flag is
    // checked without pumping, so the schema must go within the call, not by a later event.
    H.Mgr->LoadSchemaProcess(Item->ID, new TWatchedSchema(&Freed), csiTarget, rsOK, "", esNone);
    EXPECT_TRUE(Freed);
    EXPECT_EQ(Item->AlertMsg, "In Source: source is down");
    EXPECT_EQ(H.LastRunForm->Loads, 0);
    // These two messages are queued, unlike the item's fields above, so the test pumps until both
    // have come.
    ASSERT_TRUE(PumpUntil([&] { return PM.Count(ZM_RunEnded) == 1 && PM.Count(ZM_ClearErrTab) == 1; }));
    EXPECT_TRUE(PM.Got.contains(QList<int>{ZM_RunEnded, 0, Item->ID}));
    EXPECT_EQ(OnCompletions, 0);
}

TEST_F(ProjectRun, ErrorProgressTextStaysInFrontOfTheSidesFailure) {
    StartFake(std::make_unique<TSchemaCompareProject>());
    // An error reported as progress sets the alert but does not end the run; the side's own
    // failure follows below.
    H.Mgr->LoadMessage(Item->ID, csiSource, rsError, "network lost", 0, 0);
    EXPECT_EQ(Item->AlertMsg, "network lost");
    auto* Alerts = new TAlertList;
    Alerts->AddAlert(esBad, QString(), "first");
    Alerts->AddAlert(esBad, QString(), "  the last alert  ");
    // With esPassingAlerts the object is an alert list, and its last entry, trimmed, replaces the
    // message text. So "  the last alert  " becomes "In Source: the last alert", which is joined
    // with " + " behind the "network lost" already there, and "ignored" shows up nowhere.
    H.Mgr->LoadSchemaProcess(Item->ID, Alerts, csiSource, rsError, "ignored", esPassingAlerts);
    EXPECT_EQ(Item->AlertMsg, "network lost + In Source: the last alert");
}

TEST_F(ProjectRun, ProgressReachesTheFormsWithinTheCallbackAndWhatGoesMeanwhileIsNotTouched) {
    StartFake(std::make_unique<TSchemaCompareProject>());
    H.Mgr->LoadMessage(Item->ID, csiSource, rsProgress, "Loading tables", 3, 10);
    EXPECT_EQ(Item->UpdateMsg, "Loading tables");
    EXPECT_EQ(PM.Count(ZM_RunState), 1); // delivered before the callback returned
    // A script message with an error status changes neither text, yet it still sends a run state,
    // so the count goes from 1 to 2.
    H.Mgr->LoadScriptMessage(Item->ID, csiSource, rsError, "not a progress text", 0, 0);
    EXPECT_EQ(Item->UpdateMsg, "Loading tables");
    EXPECT_EQ(Item->AlertMsg, "");
    EXPECT_EQ(PM.Count(ZM_RunState), 2);

    // A data script that fails while its item is deleted during the tab's kill: the item is not touched.
    H.PlainBuilder(ttDataScript);
    H.Mgr->NewTab(ttDataScript, Item);
    Item->GeneratingScript = true;
    // Queued, so the deletion waits until events are handled inside the callback below, while it
    // closes the script's tab.
    QMetaObject::invokeMethod(
        qApp, [this] { H.PM.List.Delete(0); }, Qt::QueuedConnection);
    H.Mgr->GenDataScriptProcess(Item->ID, nullptr, csiSource, rsError, "boom", esNone);
    // Nothing was pumped in between, so an empty list proves the deletion happened within the
    // callback. Item dangles from here on, and the test goes on with another one.
    EXPECT_EQ(H.PM.List.Count(), 0);
    // Still 2: a callback whose item has gone reports nothing more about it.
    EXPECT_EQ(PM.Count(ZM_RunState), 2);

    // The manager itself going while progress is taken.
    TProjectListItem* Other = H.AddItem("Other");
    QMetaObject::invokeMethod(
        qApp, [this] { H.Mgr.reset(); }, Qt::QueuedConnection);
    // The queued call empties H.Mgr while LoadMessage is still running, so the manager must look
    // at none of its members after the events are handled. This pointer is not to be used after
    // the call.
    TTabManager* Mgr = H.Mgr.get();
    Mgr->LoadMessage(Other->ID, csiTarget, rsConnecting, "Connecting", 0, 0);
    EXPECT_EQ(Other->UpdateMsg, "Connecting");
    // The manager did go during the call, so the check above is about the case it is meant for.
    EXPECT_FALSE(H.Mgr);
}

TEST_F(ProjectRun, SchemaViewEndsAfterItsOneSide) {
    Item->ProjectType = ptSchemaView;
    StartFake(std::make_unique<TSchemaViewProject>(), ttSchemaView);
    ASSERT_TRUE(H.LastRunForm);
    // One source schema is enough for a view: the run ends here with no target callback to wait
    // for.
    H.Mgr->LoadSchemaProcess(Item->ID, new TSchema, csiSource, rsOK, "", esNone);
    EXPECT_FALSE(Item->Running);
    // The tolerance is one minute, as 1440 minutes make a day and the count is in days.
    EXPECT_NEAR(Item->LastRun, NowAsDays(), 1.0 / 1440); // a day count, as the project list sorts by it
    EXPECT_NE(Item->RunProject->SourceSchema(), nullptr);
    EXPECT_EQ(H.LastRunForm->Loads, 1);
    EXPECT_EQ(H.LastRunForm->LoadedProject, Item->RunProject.get());
    EXPECT_EQ(OnCompletions, 1);
}

// A side read from a damaged snapshot fails the run with the reader's reason: the file and what is wrong with it.
TEST_F(ProjectRun, ADamagedSnapshotSideFailsTheRunWithTheReadersReason) {
    const QString Snapshot = Dir.filePath("side.szs");
    {
        QFile F(Snapshot);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        // The text breaks off inside a closing tag, so the reader fails part of the way through
        // the file.
        F.write("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<Snapshot><ServerName>srv</Serv");
    }
    TSchemaViewProject P;
    P.WriteFilePath(Dir.path());
    P.WriteProjectName("Road");
    // The type has to be written before the connection is read: the static_cast below is unchecked
    // and relies on a TSnapshotConnection being there.
    P.WriteSourceType("TSnapshotConnection");
    P.CreateOptions();
    static_cast<TSnapshotConnection*>(P.ReadSourceConnection())->WriteFilename(Snapshot);
    ASSERT_TRUE(P.SaveProject()) << P.ProcessError.toStdString();
    // The item was added as a MySQL one, so its kind and source type are changed to match the
    // saved project.
    Item->ProjectType = ptSchemaView;
    Item->SourceType = SettingsTypes::ctSnapshot;
    H.Mgr->Command(ttSchemaView, Item);
    // Both conditions are needed, since Running is also false after a run that ended well. A
    // damaged file is noticed by the worker, so the failure comes later than Command.
    ASSERT_TRUE(PumpUntil([&] { return !Item->Running && Item->ItemStatus == psLoadFailed; }, 20000))
        << Item->AlertMsg.toStdString();
    // The alert is built in layers: the side, then the step that failed, then the reader's own
    // text with the file's name.
    EXPECT_TRUE(Item->AlertMsg.startsWith("In Source: Cannot load snapshot: The snapshot file " + Snapshot +
                                          " could not be read. "))
        << Item->AlertMsg.toStdString();
    EXPECT_TRUE(Item->AlertMsg.contains("the file was cut short or damaged")) << Item->AlertMsg.toStdString();
}

TEST(DoneTones, SoundWhenTheSettingNamesTheMomentOrAll) {
    int Tones = 0;
    const auto Kept = ZelvoSound;
    // The sound hook is global, so it is replaced by a counter for the test. Other kinds of sound
    // add 0.
    ZelvoSound = [&Tones](TSoundKind Kind) { Tones += Kind == skDoneTones; };
    struct Case {
        TSoundOnDone Setting, Moment;
        bool Sounds;
    };
    // The tones sound when the setting equals the moment or is sodALL: sodALL at sodScriptDone
    // sounds, sodCompare at sodScriptLoad does not. Four of these cases sound, so four tones are
    // expected.
    const Case Cases[] = {{sodNone, sodCompare, false},       {sodALL, sodCompare, true},
                          {sodALL, sodScriptDone, true},      {sodCompare, sodCompare, true},
                          {sodCompare, sodScriptLoad, false}, {sodScriptLoad, sodScriptLoad, true},
                          {sodScriptDone, sodCompare, false}};
    int Expected = 0;
    for (const Case& C : Cases) {
        EXPECT_EQ(SoundDoneTones(C.Setting, C.Moment), C.Sounds) << C.Setting << " at " << C.Moment;
        Expected += C.Sounds;
    }
    // The return values were checked one by one; the total shows that a tone was really played for
    // each true and none for a false.
    EXPECT_EQ(Tones, Expected);
    // The counter refers to a local variable, so the hook must be put back before the test
    // returns.
    ZelvoSound = Kept;
}

TEST_F(ProjectRun, AShownResultSoundsTheDoneTonesTheProjectAsksFor) {
    int Tones = 0;
    const auto Kept = ZelvoSound;
    ZelvoSound = [&Tones](TSoundKind Kind) { Tones += Kind == skDoneTones; };
    Item->ProjectType = ptSchemaView;
    auto Project = std::make_unique<TSchemaViewProject>();
    // A shown schema view counts as the compare moment, so this setting makes it sound once.
    Project->SoundOnDone = sodCompare;
    StartFake(std::move(Project), ttSchemaView);
    ASSERT_TRUE(H.LastRunForm);
    H.Mgr->LoadSchemaProcess(Item->ID, new TSchema, csiSource, rsOK, "", esNone);
    EXPECT_EQ(H.LastRunForm->Loads, 1);
    EXPECT_EQ(Tones, 1);
    ZelvoSound = Kept;
}

TEST_F(ProjectRun, ADataRefreshReachesItsTabAsOneAndStartsNoOnCompletion) {
    // SetUp registers no builder for the data compare tab, so it is added before StartFake opens
    // one.
    H.RunBuilder(ttDataCompare);
    StartFake(std::make_unique<TDataCompareProject>(), ttDataCompare);
    ASSERT_TRUE(H.LastRunForm);
    // The data part of a run is marked by DataRunning, so the schema part must look finished.
    Item->Running = false;
    // Delivers one data result. Both fields are set anew each time because the callback resets the
    // style, as checked below. The list and the schema are handed over with a failure too.
    const auto Deliver = [&](TRunStyle Style, TRunStatus Status) {
        Item->DataRunning = true;
        Item->RunStyle = Style;
        H.Mgr->LoadDataProcess(Item->ID, new TBaseList, nullptr, new TSchema, csiSource, Status, "down",
                               Status == rsOK ? esNone : esFatal);
    };
    Deliver(rsRefreshData, rsOK);
    EXPECT_EQ(H.LastRunForm->Loads, 1);
    // The form is told of the refresh although the item's style is back to normal after the call,
    // so the style has to be read before it is reset.
    EXPECT_EQ(H.LastRunForm->LoadedRunStyle, rsRefreshData);
    EXPECT_EQ(Item->RunStyle, rsNormal);
    EXPECT_EQ(OnCompletions, 0);
    Deliver(rsNormal, rsOK);
    EXPECT_EQ(H.LastRunForm->Loads, 2);
    EXPECT_EQ(H.LastRunForm->LoadedRunStyle, rsNormal);
    // Both deliveries loaded the tab, but the ordinary one alone started On Completion, which
    // takes the count from 0 to 1.
    EXPECT_EQ(OnCompletions, 1);
    // A failed refresh does not leave the item refusing the next one.
    Deliver(rsRefreshData, rsError);
    EXPECT_EQ(Item->RunStyle, rsNormal);
    // Unlike a schema load, this failure carries its text without a side in front.
    EXPECT_EQ(Item->AlertMsg, "down");
}

TEST_F(ProjectRun, SkipListGoesToTheWorkerOnce) {
    Item->ProjectType = ptDataCompare;
    QString Msg = "0:dbo.a,0:dbo.b";
    TDataStatus Status = dsBreakList;
    // Msg and Status work both ways: the compare passes its question in them and reads the answer
    // from them. With dsBreakList it offers its tables, which go to the project manager's skip
    // list.
    H.Mgr->DCMsgEvent(Msg, 0, 0, Status, 0, Item->ID);
    EXPECT_EQ(H.PM.SkipLists, QStringList{"0:dbo.a,0:dbo.b"});
    // The chosen list is kept by the manager until the compare asks for it with dsBreakInfo.
    H.Mgr->ResumeDataCompare(Item, std::make_unique<QStringList>(QStringList{"0:dbo.a", "3:dbo.b"}));
    Msg.clear();
    Status = dsBreakInfo;
    H.Mgr->DCMsgEvent(Msg, 0, 0, Status, 0, Item->ID);
    // Back in the compare's own comma list.
    EXPECT_EQ(Msg, "0:dbo.a,3:dbo.b");
    EXPECT_EQ(Status, dsExecute);
    // The second question finds no list waiting: the text is emptied, so "left over" cannot be
    // taken for an answer, and the status stays dsBreakInfo, which tells the compare to go on
    // waiting.
    Msg = "left over";
    Status = dsBreakInfo;
    H.Mgr->DCMsgEvent(Msg, 0, 0, Status, 0, Item->ID);
    EXPECT_EQ(Msg, "");
    EXPECT_EQ(Status, dsBreakInfo);
    // Rows without a total count show the row number.
    Msg = "Reading dbo.a";
    Status = dsRow;
    // Row 7 with a total of 0 gives "Reading dbo.a (7)".
    H.Mgr->DCMsgEvent(Msg, 7, 0, Status, 0, Item->ID);
    EXPECT_EQ(Item->UpdateMsg, "Reading dbo.a (7)");
    // While the program is closing, any status passed in is answered with dsPleaseStop; here it is
    // still dsRow from the call before. The flag is shared by the process, so it is cleared before
    // the check.
    SetProgramClosing(true);
    H.Mgr->DCMsgEvent(Msg, 0, 0, Status, 0, Item->ID);
    SetProgramClosing(false);
    EXPECT_EQ(Status, dsPleaseStop);
}

TEST_F(ProjectRun, LoadedProjectWithoutItemSendsNothing) {
    TSchemaCompareProject P;
    EXPECT_FALSE(H.Mgr->RunLoadedProject(ttSchemaCompare, &P));
    // Command reports true even here, so its result does not tell whether a run started; the empty
    // control unit and the single tab do.
    EXPECT_TRUE(H.Mgr->Command(ttSchemaCompare, nullptr, &P));
    EXPECT_EQ(H.Mgr->ControlUnit()->Count(), 0);
    EXPECT_EQ(H.Bar.count(), 1);
}

// ---- the road on the real server ----

class RoadDatabases {
public:
    explicit RoadDatabases(const TMariaDbTestServer& S) : Src(S), Tgt(S) {}
    // Both scripts run even if the first fails, so the assertion in the test can print the errors
    // of both sides.
    bool Fill() {
        SrcErr = Src.RunFixture("roundtrip_src.sql");
        TgtErr = Tgt.RunFixture("roundtrip_tgt.sql");
        return SrcErr.isEmpty() && TgtErr.isEmpty();
    }
    TMySQLTestDb Src, Tgt;
    QString SrcErr, TgtErr;
};

TEST_F(ProjectRunMariaDB, RoadRunsThroughToTheResult) {
    ZELVO_REQUIRE_MARIADB(server);
    RoadDatabases Db(server);
    ASSERT_TRUE(Db.Fill()) << Db.SrcErr.toStdString() << Db.TgtErr.toStdString();
    SaveRoad([&](TMySQLConnection& S, TMySQLConnection& T) {
        Db.Src.Fill(S);
        Db.Tgt.Fill(T);
    });
    Item->SourcePassword = Item->TargetPassword = server.Password;
    // The manager's own callback, watched on its way.
    QStringList Updates;
    // Published before the command, so that the workers report to this wrapper. It passes
    // everything on first and then records the text the real callback left. The second side
    // overwrites the first one's text, so looking at the item after the run could not show both.
    H.Mgr->Publish("LoadSchemaProcess", TLoadComplete([&](int ID, TPersistent* New, TConnectSide Side,
                                                          TRunStatus Status, const QString& Msg, TErrorState State) {
                       H.Mgr->LoadSchemaProcess(ID, New, Side, Status, Msg, State);
                       Updates.append(Item->UpdateMsg);
                   }));

    H.Mgr->Command(ttSchemaCompare, Item);
    // The run tab opens within Command, at index 1, while the sides are still loading. The checks
    // up to Running therefore see the waiting state: the tooltip, Pending and the run tag.
    ASSERT_EQ(H.Bar.count(), 2) << Item->AlertMsg.toStdString();
    TFakeRunForm* Form = H.LastRunForm;
    ASSERT_TRUE(Form);
    EXPECT_EQ(H.Bar.tabToolTip(1), "Processing...");
    EXPECT_TRUE(H.Mgr->ItemAt(1)->Pending);
    EXPECT_EQ(TTabManager::TagOf(&H.Bar, 1), TTabManager::CRunTag);
    EXPECT_TRUE(Item->Running);

    // The workers' results come in through the event loop, so nothing can finish unless the test
    // pumps. On a timeout the alert is printed.
    ASSERT_TRUE(PumpUntil([&] { return !Item->Running; }, 60000)) << Item->AlertMsg.toStdString();
    EXPECT_EQ(Item->AlertMsg, "Schema Compare Complete");
    EXPECT_TRUE(Updates.contains("Source Load Complete")) << Updates.join("|").toStdString();
    EXPECT_TRUE(Updates.contains("Target Load Complete")) << Updates.join("|").toStdString();
    EXPECT_EQ(Item->ItemStatus, psLoadDone);
    auto* P = dynamic_cast<TSchemaCompareProject*>(Item->RunProject.get());
    ASSERT_TRUE(P);
    ASSERT_TRUE(P->CompareResults());
    EXPECT_TRUE(P->CompareResults()->HasDifference());
    EXPECT_EQ(Form->Loads, 1);
    EXPECT_EQ(Form->LoadedTabID, H.Mgr->ItemAt(1)->TabID);
    EXPECT_EQ(Form->LoadedProject, P);
    EXPECT_EQ(Form->Item, Item);
    // The end of the run clears the marks that were checked above, otherwise the tab would go on
    // looking busy.
    EXPECT_FALSE(H.Mgr->ItemAt(1)->Pending);
    EXPECT_EQ(TTabManager::TagOf(&H.Bar, 1), 0);
    EXPECT_EQ(OnCompletions, 1);

    // The direction switch compares again the other way round and tells the tab.
    const QString SourceDb = P->SourceSchema()->DatabaseName, TargetDb = P->TargetSchema()->DatabaseName;
    H.Mgr->SwitchActiveProject(Item);
    EXPECT_EQ(P->SourceSchema()->DatabaseName, TargetDb);
    EXPECT_EQ(P->TargetSchema()->DatabaseName, SourceDb);
    ASSERT_TRUE(P->CompareResults());
    EXPECT_TRUE(P->CompareResults()->HasDifference());
    EXPECT_EQ(Form->Switches, 1);
    // Not while a script runs.
    Item->Scripting = true;
    // Refused while Scripting is set: the names stay as the first switch left them and the form
    // hears of no second one.
    H.Mgr->SwitchActiveProject(Item);
    EXPECT_EQ(P->SourceSchema()->DatabaseName, TargetDb);
    EXPECT_EQ(Form->Switches, 1);
    EXPECT_EQ(Master.Errors, QStringList());
}

TEST_F(ProjectRunMariaDB, WrongTargetPasswordShowsTheFailureInItsTabAndForgetsThePassword) {
    ZELVO_REQUIRE_MARIADB(server);
    RoadDatabases Db(server);
    ASSERT_TRUE(Db.Fill()) << Db.SrcErr.toStdString() << Db.TgtErr.toStdString();
    SaveRoad([&](TMySQLConnection& S, TMySQLConnection& T) {
        Db.Src.Fill(S);
        Db.Tgt.Fill(T);
    });
    Item->SourcePassword = server.Password;
    // The details are complete, so the run starts and opens its tab, and the failure comes from
    // the server.
    Item->TargetPassword = "not-the-password";
    // With this setting the bar moves to the run tab as soon as it opens, so it has to be written
    // before the command.
    H.Settings.WriteAutoJumpToRun(true);
    H.Mgr->Command(ttSchemaCompare, Item);
    ASSERT_EQ(H.Bar.count(), 2);
    EXPECT_EQ(H.Bar.currentIndex(), 1);
    TFakeRunForm* Form = H.LastRunForm;
    ASSERT_TRUE(PumpUntil([&] { return !Item->Running; }, 60000));
    EXPECT_TRUE(Item->AlertMsg.startsWith("In Target: ")) << Item->AlertMsg.toStdString();
    EXPECT_TRUE(Item->AlertMsg.contains("Access denied for user")) << Item->AlertMsg.toStdString();
    // The refused password alone is dropped; the source's was accepted and is kept for the next
    // run.
    EXPECT_EQ(Item->TargetPassword, "");
    EXPECT_EQ(Item->SourcePassword, server.Password);
    EXPECT_EQ(Item->RunProject->OnCompletion()->LastCompFail, 1);
    EXPECT_EQ(Form->Loads, 0);
    EXPECT_EQ(OnCompletions, 0);
    // The tab stays, selected and no longer marked running, its page saying what the project list says.
    EXPECT_TRUE(H.Bar.isTabEnabled(1));
    EXPECT_EQ(H.Bar.currentIndex(), 1);
    EXPECT_EQ(TTabManager::TagOf(&H.Bar, 1), 0);
    EXPECT_TRUE(H.Mgr->ActiveKillTabs().isEmpty());
    const auto* Page = Form->findChild<QLabel*>("RunFailure");
    ASSERT_TRUE(Page);
    // isVisibleTo asks whether the label would show if the form did. isVisible would be false
    // whenever the form's window is not on screen.
    EXPECT_TRUE(Page->isVisibleTo(Form));
    // The page holds the alert in its HTML-escaped form, while the tooltip below has it as it is.
    EXPECT_TRUE(Page->text().contains(Item->AlertMsg.toHtmlEscaped())) << Page->text().toStdString();
    EXPECT_EQ(H.Bar.tabToolTip(1), Item->AlertMsg);
    // Its title is not that of a compare tab of the same pair.
    const QString Title = H.Bar.tabText(1);
    EXPECT_TRUE(Title.endsWith(" (failed)")) << Title.toStdString();
    EXPECT_EQ(Title.count("(failed)"), 1);
    ASSERT_TRUE(PumpUntil([&] { return PM.Count(ZM_RunEnded) >= 1 && PM.Count(ZM_ClearErrTab) >= 1; }));

    // Running it again (with the right password) closes the failed tab and runs in a new one.
    Item->TargetPassword = server.Password;
    H.Mgr->Command(ttSchemaCompare, Item);
    // Still two tabs: the failed one was closed before the new one opened in its place.
    ASSERT_EQ(H.Bar.count(), 2);
    EXPECT_NE(H.LastRunForm, Form);
    EXPECT_FALSE(H.LastRunForm->findChild<QLabel*>("RunFailure"));
    ASSERT_TRUE(PumpUntil([&] { return !Item->Running; }, 60000));
    EXPECT_EQ(Item->AlertMsg, "Schema Compare Complete");
    EXPECT_FALSE(H.Bar.tabText(1).contains("(failed)")) << H.Bar.tabText(1).toStdString();
}

// A wrong password on one side, the same login on both: every kind of project names the side that failed, in its
// card and on its tab.
struct TWrongSideCase {
    // Becomes the last part of the test's name, where googletest accepts letters, digits and
    // underscores and wants no duplicates.
    const char* Name;
    TProjectType Kind;
    TConnectSide Wrong;
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const TWrongSideCase& C, std::ostream* Out) {
    *Out << C.Name;
}

class ProjectRunWrongPassword : public RunFixture, public testing::WithParamInterface<TWrongSideCase> {};

TEST_P(ProjectRunWrongPassword, TheFailureNamesItsSide) {
    ZELVO_REQUIRE_MARIADB(server);
    const TWrongSideCase& C = GetParam();
    TMySQLTestDb Src(server), Tgt(server);
    Src.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY)");
    Tgt.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY)");
    std::unique_ptr<TBaseProject> P;
    ASSERT_EQ(CreateProjectOfType(C.Kind, P), psNone);
    P->WriteFilePath(Dir.path());
    P->WriteProjectName("Road");
    P->WriteSourceType("TMySQLConnection");
    // Null for a kind of project without a target side, and the target steps below are then
    // skipped.
    auto* Cmp = dynamic_cast<TSchemaCompareProject*>(P.get());
    if (Cmp) Cmp->WriteTargetType("TMySQLConnection");
    // The types are written before the options are made and the connections read, because the
    // unchecked casts below count on MySQL connections.
    P->CreateOptions();
    Src.Fill(*static_cast<TMySQLConnection*>(P->ReadSourceConnection()));
    if (Cmp) Tgt.Fill(*static_cast<TMySQLConnection*>(Cmp->ReadTargetConnection()));
    ASSERT_TRUE(P->SaveProject()) << P->ProcessError.toStdString();
    H.RunBuilder(ttDataCompare);
    Item->ProjectType = C.Kind;
    // Both sides first get the right password and then the one named by the case is spoiled, so
    // the failure can come from that side alone.
    Item->SourcePassword = Item->TargetPassword = server.Password;
    (C.Wrong == csiTarget ? Item->TargetPassword : Item->SourcePassword) = "not-the-password";

    // TabType follows the item's kind, which is why ProjectType is set before this call.
    H.Mgr->Command(Item->TabType(), Item);
    ASSERT_EQ(H.Bar.count(), 2) << Item->AlertMsg.toStdString();
    // A data compare has a schema part and a data part, marked by separate flags, and the run is
    // over when both are down.
    ASSERT_TRUE(PumpUntil([&] { return !Item->Running && !Item->DataRunning; }, 60000));
    const QString Side = C.Wrong == csiTarget ? "In Target: " : "In Source: ";
    EXPECT_TRUE(Item->AlertMsg.startsWith(Side + "Access denied for user")) << Item->AlertMsg.toStdString();
    // A second "In " would mean that the healthy side's failure had been joined to the alert as
    // well.
    EXPECT_EQ(Item->AlertMsg.count("In "), 1) << Item->AlertMsg.toStdString();
    const auto* Page = H.LastRunForm->findChild<QLabel*>("RunFailure");
    ASSERT_TRUE(Page);
    EXPECT_TRUE(Page->text().contains(Item->AlertMsg.toHtmlEscaped())) << Page->text().toStdString();
}

// A schema view has just a source, so it has one row where the compares have two.
const TWrongSideCase WrongSideCases[] = {
    {"SchemaCompareSource", ptSchemaCompare, csiSource},
    {"SchemaCompareTarget", ptSchemaCompare, csiTarget},
    {"DataCompareSource", ptDataCompare, csiSource},
    {"DataCompareTarget", ptDataCompare, csiTarget},
    {"SchemaView", ptSchemaView, csiSource},
};

INSTANTIATE_TEST_SUITE_P(Sides, ProjectRunWrongPassword, testing::ValuesIn(WrongSideCases),
                         [](const testing::TestParamInfo<TWrongSideCase>& I) { return std::string(I.param.Name); });

TEST_F(ProjectRunMariaDB, ClosingTheRunTabWhileLoadingStopsTheWorkers) {
    ZELVO_REQUIRE_MARIADB(server);
    RoadDatabases Db(server);
    ASSERT_TRUE(Db.Fill()) << Db.SrcErr.toStdString() << Db.TgtErr.toStdString();
    SaveRoad([&](TMySQLConnection& S, TMySQLConnection& T) {
        Db.Src.Fill(S);
        Db.Tgt.Fill(T);
    });
    Item->SourcePassword = Item->TargetPassword = server.Password;
    H.Mgr->Command(ttSchemaCompare, Item);
    ASSERT_EQ(H.Bar.count(), 2);
    // The form is deleted later by an event, and QPointer turns null when that happens.
    QPointer<TFakeRunForm> Form = H.LastRunForm;
    // Closed without pumping since Command, so the workers are still loading and none of their
    // results has been taken.
    EXPECT_TRUE(H.Mgr->CloseTab(H.Mgr->FindTab(Item, ttSchemaCompare)));
    EXPECT_EQ(H.Bar.count(), 1);
    EXPECT_FALSE(Item->Running);
    EXPECT_FALSE(Item->RunProject);
    EXPECT_TRUE(H.PM.Deleted.isEmpty()); // a saved item stays in the list
    // Time for late results of the stopped workers to arrive. They must not start On Completion or
    // raise an error for a run that is gone.
    PumpFor(300);
    // Deferred deletions wait for control to return to the event loop they were posted from, which
    // a test body never does, so they are sent by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Form.isNull());
    EXPECT_EQ(OnCompletions, 0);
    EXPECT_EQ(Master.Errors, QStringList());
}

} // namespace
