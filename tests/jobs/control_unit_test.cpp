#include "tests/jobs/jobs_test_support.h"

#include "core/base/errors.h"
#include "core/project/base_project.h"
#include "core/project/project_list.h"
#include "core/settings/map_list.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

class ControlUnitTest : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllLibraries(); }
    void TearDown() override { SetProgramClosing(false); }

    TRecordingCaller Caller;
    TControlUnit CU{nullptr};
};

struct TValidateCase {
    const char* Name;
    const char* Class;
    QString Server, User;
    bool WinAuth;
    bool Valid;
    QString Msg;
};

void PrintTo(const TValidateCase& C, std::ostream* os) {
    *os << C.Name;
}

class ControlUnitValidation : public ControlUnitTest, public testing::WithParamInterface<TValidateCase> {};

TEST_P(ControlUnitValidation, ChecksServerAndUser) {
    const TValidateCase& c = GetParam();
    std::unique_ptr<TPersistent> made = CreateObjectByName(QString::fromLatin1(c.Class));
    auto* conn = dynamic_cast<TBaseConnection*>(made.get());
    ASSERT_NE(conn, nullptr);
    conn->WriteServerName(c.Server);
    conn->WriteUserName(c.User);
    if (auto* sql = dynamic_cast<TSQLConnection*>(conn)) sql->WriteUseWinAuth(c.WinAuth);
    QString msg = QStringLiteral("stale");
    EXPECT_EQ(CU.Validate(conn, msg), c.Valid);
    EXPECT_EQ(msg, c.Msg);
    // The program-wide entry point reaches the same check.
    ASSERT_TRUE(ControlUnitValidate());
    EXPECT_EQ(ControlUnitValidate()(conn, msg), c.Valid);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlUnitValidation,
    testing::Values(
        TValidateCase{"NoServer",
                      "TMySQLConnection",
                      {},
                      QStringLiteral("u"),
                      false,
                      false,
                      QStringLiteral("Server Name not defined")},
        TValidateCase{"SqlLoginWithoutUser",
                      "TSQLConnection",
                      QStringLiteral("s"),
                      {},
                      false,
                      false,
                      QStringLiteral("User Name not defined")},
        TValidateCase{"WindowsLoginWithoutUser", "TSQLConnection", QStringLiteral("s"), {}, true, true, {}},
        TValidateCase{"MySQLWithoutUser",
                      "TMySQLConnection",
                      QStringLiteral("s"),
                      {},
                      false,
                      false,
                      QStringLiteral("User Name not defined")},
        TValidateCase{"OracleWithoutUser",
                      "TOracleConnection",
                      QStringLiteral("s"),
                      {},
                      false,
                      false,
                      QStringLiteral("User Name not defined")},
        TValidateCase{"MySQLComplete", "TMySQLConnection", QStringLiteral("s"), QStringLiteral("u"), false, true, {}}),
    [](const testing::TestParamInfo<TValidateCase>& I) { return std::string(I.param.Name); });

std::unique_ptr<TSchemaCompareProject> MySQLProject(bool WithTarget) {
    auto p = std::make_unique<TSchemaCompareProject>();
    p->WriteSourceType(QStringLiteral("TMySQLConnection"));
    p->ReadSourceConnection()->WriteServerName(QStringLiteral("s"));
    p->ReadSourceConnection()->WriteDatabase(QStringLiteral("shop"));
    if (WithTarget) {
        p->WriteTargetType(QStringLiteral("TMySQLConnection"));
        p->ReadTargetConnection()->WriteServerName(QStringLiteral("t"));
        p->ReadTargetConnection()->WriteDatabase(QStringLiteral("shop_test"));
    }
    return p;
}

TEST_F(ControlUnitTest, TwoMySQLSidesMapSourceToTargetDatabaseAndTheTargetLoadsWithoutTheMap) {
    TFakeKind kind(ltMySQL);
    auto project = MySQLProject(true);
    TProjectListItem item;

    ASSERT_TRUE(CU.Command(taSchemaRunProject, &item, project.get(), &Caller, nullptr, SchemaRunEvents()));

    TMapList* map = project->ReadMapList();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->ReadActive());
    ASSERT_EQ(map->Count(), 1);
    const auto* pair = static_cast<const TMapItem*>(map->Items(0));
    EXPECT_EQ(pair->ReadSourceName(), u"shop");
    EXPECT_EQ(pair->ReadTargetName(), u"shop_test");
    ASSERT_EQ(CU.Count(), 2);
    ASSERT_NE(CU.Thread(0)->MapList(), nullptr);
    EXPECT_EQ(CU.Thread(0)->MapList()->Count(), 1);
    ASSERT_NE(CU.Thread(1)->MapList(), nullptr);
    EXPECT_EQ(CU.Thread(1)->MapList()->Count(), 0);
    EXPECT_TRUE(CU.Thread(1)->IsTarget());
    EXPECT_EQ(project->RunAction, raLoadTargetSchema);
    EXPECT_TRUE(PumpUntil([&] { return AllEnded(CU); }));
}

TEST_F(ControlUnitTest, MissingTargetConnectionFailsTheRequestWhileTheSourceRunsOn) {
    TFakeKind kind(ltMySQL);
    auto project = MySQLProject(false);
    TProjectListItem item;
    Caller.PublishLoadComplete(QStringLiteral("LoadSchemaProcess"));

    EXPECT_FALSE(CU.Command(taSchemaRunProject, &item, project.get(), &Caller, nullptr, SchemaRunEvents()));

    EXPECT_EQ(item.AlertMsg, u"Cannot run this project at this time. If this error persists try restarting SQL "
                             u"Zelvo. Error in target connection data.");
    ASSERT_TRUE(PumpUntil([&] { return AllEnded(CU); }));
    ASSERT_EQ(Caller.Calls.size(), 1);
    EXPECT_EQ(Caller.Calls[0].Side, csiSource);
    EXPECT_EQ(Caller.Calls[0].Status, rsOK);
}

TEST_F(ControlUnitTest, NoWorkerWhileTheProgramCloses) {
    TFakeKind kind(ltSQLServer);
    auto conn = SqlSide(QStringLiteral("db"));
    auto project = MySQLProject(true);
    SetProgramClosing(true);
    EXPECT_FALSE(CU.Command(taTestConnect, nullptr, conn.get(), &Caller, nullptr, {}));
    EXPECT_FALSE(CU.Command(taSchemaRunProject, nullptr, project.get(), &Caller, nullptr, {}));
    EXPECT_EQ(CU.Count(), 0);
}

TEST_F(ControlUnitTest, StopDataStopsARunningDataLoadElseStartsAnIdleWorker) {
    TFakeKind kind(ltSQLServer);
    TProjectListItem item;
    item.ID = 3;
    auto conn = SqlSide(QStringLiteral("db"));

    EXPECT_TRUE(CU.Command(taStopData, &item, conn.get(), &Caller, nullptr, {}));
    ASSERT_TRUE(PumpUntil([&] { return AllEnded(CU); }));

    kind.Server.BlockInOpen = true;
    ASSERT_TRUE(CU.Command(taLoadData, &item, conn.get(), &Caller, nullptr, {}));
    EXPECT_EQ(CU.CountDataLoads(3), 1);
    EXPECT_FALSE(CU.Command(taStopData, &item, conn.get(), &Caller, nullptr, {}));
    ASSERT_TRUE(PumpUntil([&] { return AllEnded(CU); }));
    EXPECT_EQ(CU.Count(), 2);
    EXPECT_EQ(CU.CountDataLoads(3), 0);
}

TEST_F(ControlUnitTest, OracleAddressTestRunsOncePerProgramRun) {
    int tests = 0;
    SetOraclePreLoadTest([&](const TBaseConnection&) {
        ++tests;
        return true;
    });
    TOracleConnection ora;
    ora.WriteServerName(QStringLiteral("o"));
    EXPECT_TRUE(CU.Command(taTestConnect, nullptr, &ora, &Caller, nullptr, {}));
    EXPECT_TRUE(CU.Command(taTestConnect, nullptr, &ora, &Caller, nullptr, {}));
    TControlUnit second(nullptr);
    EXPECT_TRUE(second.OraPreLoad(&ora));
    EXPECT_EQ(tests, 1);
    ASSERT_TRUE(PumpUntil([&] { return AllEnded(CU); }));
    SetOraclePreLoadTest(nullptr);
}

// The worker's first progress call waits for the main thread, which is busy here until the stop.
TEST_F(ControlUnitTest, StopEndsAWorkerWaitingForItsMainThreadCallAndNothingFollows) {
    TFakeKind kind(ltSQLServer);
    Caller.PublishLoadComplete(QStringLiteral("LoadSchemaProcess"));
    Caller.PublishLoadMessage(QStringLiteral("LoadMessage"));
    TProjectListItem item;
    item.ID = 9;
    auto conn = SqlSide(QStringLiteral("db"));
    ASSERT_TRUE(CU.Command(taLoadSchema, &item, conn.get(), &Caller, nullptr, SchemaRunEvents()));
    QThread::msleep(50);

    EXPECT_TRUE(CU.StopThreadforProject(9, true));

    EXPECT_TRUE(CU.Thread(0)->Finished());
    ASSERT_TRUE(PumpUntil([&] { return AllEnded(CU); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(Caller.CountOf(QStringLiteral("LoadSchemaProcess")), 0);
    EXPECT_EQ(Caller.CountOf(QStringLiteral("LoadMessage")), 0);
}

TEST_F(ControlUnitTest, KillThreadEndsAWorkerAndAFreedCallerGetsNothing) {
    TFakeKind kind(ltSQLServer);
    kind.Server.BlockInOpen = true;
    auto caller = std::make_unique<TRecordingCaller>();
    caller->PublishLoadMessage(QStringLiteral("LoadMessage"));
    auto conn = SqlSide(QStringLiteral("db"));
    ASSERT_TRUE(CU.Command(taLoadSchema, nullptr, conn.get(), caller.get(), nullptr, SchemaRunEvents()));
    caller.reset();
    // The queued "Connecting to" call finds its caller gone.
    QCoreApplication::processEvents();

    EXPECT_EQ(CU.KillThread(CU.Thread(0), false), 1);
    EXPECT_TRUE(CU.Thread(0)->Finished());
    EXPECT_EQ(CU.KillThread(nullptr, true), 1);
}

TEST_F(ControlUnitTest, DestroyingTheUnitWithWorkersRunningDoesNotHang) {
    TFakeKind kind(ltSQLServer);
    kind.Server.BlockInOpen = true;
    auto conn = SqlSide(QStringLiteral("db"));
    QElapsedTimer clock;
    {
        TControlUnit unit(nullptr);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(unit.Command(taLoadSchema, nullptr, conn.get(), &Caller, nullptr, {}));
        clock.start();
    }
    // a hang guard, not a speed goal: the waits for the workers are bounded
    EXPECT_LT(clock.elapsed(), 30000);
    // The entry points went with the unit that set them last.
    EXPECT_FALSE(ControlUnitCommand());
}

TEST_F(ControlUnitTest, DestroyingAnOlderUnitKeepsTheNewerOnesEntryPoints) {
    auto older = std::make_unique<TControlUnit>(nullptr);
    {
        TControlUnit newer(nullptr);
        older.reset();
        EXPECT_TRUE(ControlUnitCommand());
        EXPECT_TRUE(ControlUnitValidate());
    }
    EXPECT_FALSE(ControlUnitCommand());
}

// An exception in a main-thread call is no success: the error handler shows it and the worker sees the failure.
TEST(MainThreadCalls, AnExceptionInACallReachesTheErrorHandlerAndFailsTheCall) {
    struct TMaster : TMessageReceiver {
        TMaster() : TMessageReceiver(QStringLiteral("fMaster")) {}
        void HandleMessage(TMessageRec& Message) override {
            if (Message.Error) Errors << Message.Error->EMsg;
            Message.Result = 1;
        }
        QStringList Errors;
    } master;
    auto calls = std::make_shared<TMainThreadCalls>();
    EXPECT_FALSE(calls->Run([] { throw EZelvoError(QStringLiteral("inline call broke")); }));
    std::atomic<int> ran{-1};
    std::thread worker([&] { ran = calls->Run([] { throw EZelvoError(QStringLiteral("queued call broke")); }); });
    EXPECT_TRUE(PumpUntil([&] { return ran != -1; }));
    worker.join();
    EXPECT_EQ(ran, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(master.Errors.size(), 2) << master.Errors.join(u'|').toStdString();
    EXPECT_TRUE(master.Errors.join(u'|').contains(QStringLiteral("inline call broke")));
    EXPECT_TRUE(master.Errors.join(u'|').contains(QStringLiteral("queued call broke")));
}

// Calls a worker posts without waiting and one it waits for reach the main thread in the order made; a worker far
// ahead waits for room; Cancel drops what has not run.
TEST(MainThreadCalls, PostedAndAwaitedCallsKeepTheirOrderAndCancelDropsTheRest) {
    auto calls = std::make_shared<TMainThreadCalls>();
    QStringList order;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int I = 0; I < 3; ++I)
            calls->Post([&order, I] { order << QString::number(I); });
        calls->Run([&] { order << QStringLiteral("awaited"); });
        calls->Post([&order] { order << QStringLiteral("3"); });
        done = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return done.load() && order.size() == 5; }));
    worker.join();
    EXPECT_EQ(order.join(u','), QStringLiteral("0,1,2,awaited,3"));

    int ran = 0;
    done = false;
    std::thread ahead([&] {
        for (int I = 0; I < TMainThreadCalls::KMaxQueued + 5; ++I)
            calls->Post([&ran] { ++ran; });
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(done.load()) << "the worker ran on while the main thread took nothing";
    EXPECT_TRUE(PumpUntil([&] { return done.load() && ran == TMainThreadCalls::KMaxQueued + 5; }));
    ahead.join();

    std::thread late([&] { calls->Post([&order] { order << QStringLiteral("late"); }); });
    late.join();
    calls->Cancel();
    QCoreApplication::processEvents();
    EXPECT_EQ(order.size(), 5);
    EXPECT_FALSE(calls->Post([] {}));
}

TEST_F(ControlUnitTest, FreesARunProjectInTheBackground) {
    struct TTracked : TPersistent {
        std::atomic<bool>* Gone;
        ~TTracked() override { *Gone = true; }
    };
    std::atomic<bool> gone{false};
    auto obj = std::make_unique<TTracked>();
    obj->Gone = &gone;
    TControlUnit::KillRunProject(std::move(obj));
    EXPECT_TRUE(PumpUntil([&] { return gone.load(); }));
    EXPECT_EQ(CU.Count(), 0);
}

} // namespace
