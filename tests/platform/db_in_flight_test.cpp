#include "platform/dac/db_connection_factory.h"
#include "platform/dac/db_error.h"
#include "platform/dac/db_in_flight.h"
#include "platform/dac/scripted_connection.h"
#include "tests/platform/dac_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// The statements of this process that wait on their server, marked by a text no other test sends.
std::vector<TDbStatementInFlight> Marked(const QString& Mark) {
    std::vector<TDbStatementInFlight> Out;
    for (const TDbStatementInFlight& S : DbStatementsInFlight())
        if (S.Sql.contains(Mark)) Out.push_back(S);
    return Out;
}

// A statement waiting at the server is listed, asked about on another connection and still runs; once it has ended
// it is gone; a session that idles or is gone runs nothing.
TEST(DbInFlight, AStatementAtTheServerIsListedAndAskedAbout) {
    ZELVO_REQUIRE_MARIADB(server);
    auto c = CreateDbConnection(MariaDbParams(server));
    c->Open();
    std::atomic<bool> Done{false};
    std::thread Worker([&] {
        c->Execute("SELECT SLEEP(3) /* in flight mark */");
        Done = true;
    });
    std::vector<TDbStatementInFlight> Seen;
    for (int I = 0; I < 200 && Seen.empty(); ++I) {
        Seen = Marked("in flight mark");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_NE(Seen[0].ServerSession, 0u);
    EXPECT_EQ(Seen[0].Params.Password, server.Password) << "the probe logs in as the statement's connection";
    // The server needs a moment to show the statement as running.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    QString Why;
    EXPECT_TRUE(DbStatementStillRuns(Seen[0], 5, 60, Why)) << Why.toStdString();
    Worker.join();
    EXPECT_TRUE(Done);
    EXPECT_TRUE(Marked("in flight mark").empty());

    // The same session, now idle: its statement has ended at the server.
    EXPECT_FALSE(DbStatementStillRuns(Seen[0], 5, 60, Why));
    EXPECT_TRUE(Why.contains("finished")) << Why.toStdString();
    // The session gone (the server lets go of it a moment after the close).
    c->Close();
    for (int I = 0; I < 50 && !Why.contains("no longer has"); ++I) {
        EXPECT_FALSE(DbStatementStillRuns(Seen[0], 5, 60, Why));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(Why.contains("no longer has")) << Why.toStdString();
    // A server that does not answer.
    TDbStatementInFlight Nowhere = Seen[0];
    Nowhere.Params.Server = QStringLiteral("127.0.0.1");
    Nowhere.Params.Port = 1;
    EXPECT_FALSE(DbStatementStillRuns(Nowhere, 2, 60, Why));
    EXPECT_TRUE(Why.startsWith("the server does not answer")) << Why.toStdString();
}

// SQL Server and Oracle are asked by the session id read at connect; a login that may not read the views gets the
// statement's command timeout, or the quiet run's where it has none.
struct TSessionCase {
    const char* Name;
    TDbProvider Provider;
    quint64 Session;
    int CommandTimeoutSec;
    qint64 WaitedMs;
    QString Answer; // the probe's fixture
    bool Runs;
    QString Why; // a part of the reason; empty: none given
};

void PrintTo(const TSessionCase& C, std::ostream* Os) {
    *Os << C.Name;
}

const QString KSqlServerAsk = QStringLiteral(
    "query\n  SELECT HAS_PERMS_BY_NAME(NULL, NULL, 'VIEW SERVER STATE'), (SELECT COUNT(*) FROM sys.dm_exec_sessions "
    "WHERE session_id = 57), (SELECT TOP 1 status FROM sys.dm_exec_requests WHERE session_id = 57)\n");
const QString KSqlServerColumns = QStringLiteral("columns\n  p Int32\n  n Int32\n  status WideString size=30\n");
const QString KOracleAsk = QStringLiteral("query\n  SELECT STATUS FROM V$SESSION WHERE SID = 57\n");
const QString KOracleColumns = QStringLiteral("columns\n  STATUS WideString size=8\n");

QString SqlServerRow(const char* Row) {
    return KSqlServerAsk + KSqlServerColumns + "rows\n  " + Row + "\nend\n";
}
QString OracleRow(const char* Row) {
    return KOracleAsk + KOracleColumns + (Row ? QString("rows\n  ") + Row + "\n" : QString()) + "end\n";
}
QString Fails(const QString& Ask, const char* Error) {
    return Ask + "error " + Error + "\nend\n";
}

class DbStatementSession : public testing::TestWithParam<TSessionCase> {};

TEST_P(DbStatementSession, IsAskedAtItsServer) {
    const TSessionCase& C = GetParam();
    TDbStatementInFlight S;
    S.Key = 1;
    S.Params.Provider = C.Provider;
    S.Params.CommandTimeoutSec = C.CommandTimeoutSec;
    S.ServerSession = C.Session;
    S.WaitedMs = C.WaitedMs;
    TScriptedDbConnection Probe(TDbScriptMode::Strict, S.Params);
    if (C.Answer == "refused")
        Probe.FailOpenWith(EDbError(TDbErrorKind::Connect, "Login timeout expired"));
    else
        Probe.AddFixture(C.Answer);
    QString Why;
    EXPECT_EQ(DbStatementStillRuns(S, Probe, 60, Why), C.Runs) << Why.toStdString();
    if (C.Why.isEmpty())
        EXPECT_TRUE(Why.isEmpty()) << Why.toStdString();
    else
        EXPECT_TRUE(Why.contains(C.Why)) << Why.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DbStatementSession,
    testing::Values(
        TSessionCase{"SqlServerRunning", TDbProvider::SqlServer, 57, 0, 5000, SqlServerRow("1 1 \"suspended\""), true,
                     ""},
        TSessionCase{"SqlServerIdle", TDbProvider::SqlServer, 57, 0, 5000, SqlServerRow("1 1 NULL"), false,
                     "the server has finished the statement"},
        TSessionCase{"SqlServerSessionGone", TDbProvider::SqlServer, 57, 0, 5000, SqlServerRow("1 0 NULL"), false,
                     "no longer has the statement's session"},
        // Without VIEW SERVER STATE another session looks gone: the permission decides.
        TSessionCase{"SqlServerViewNotReadable", TDbProvider::SqlServer, 57, 0, 5000, SqlServerRow("0 0 NULL"), true,
                     "the login may not read sys.dm_exec_requests (it needs VIEW SERVER STATE), so it is given its "
                     "command timeout of 600 s"},
        TSessionCase{"SqlServerViewNotReadablePastItsCommandTimeout", TDbProvider::SqlServer, 57, 30, 31000,
                     SqlServerRow("0 0 NULL"), false, "and it has waited past its command timeout of 30 s"},
        TSessionCase{"SqlServerWithoutTheViews", TDbProvider::SqlServer, 57, -1, 59000,
                     Fails(KSqlServerAsk, "Other code=208 \"Invalid object name 'sys.dm_exec_sessions'.\""), true,
                     "Invalid object name 'sys.dm_exec_sessions'.), so it is given the quiet run's timeout of 60 s"},
        TSessionCase{"SqlServerLinkLostWhileAsked", TDbProvider::SqlServer, 57, 0, 5000,
                     Fails(KSqlServerAsk, "Lost \"Communication link failure\""), false,
                     "the server does not answer: Communication link failure"},
        TSessionCase{"SqlServerDoesNotAnswer", TDbProvider::SqlServer, 57, 0, 5000, "refused", false,
                     "the server does not answer: Login timeout expired"},
        TSessionCase{"OracleActive", TDbProvider::Oracle, 57, 0, 5000, OracleRow("ACTIVE"), true, ""},
        TSessionCase{"OracleInactive", TDbProvider::Oracle, 57, 0, 5000, OracleRow("INACTIVE"), false,
                     "the server has finished the statement"},
        TSessionCase{"OracleKilled", TDbProvider::Oracle, 57, 0, 5000, OracleRow("KILLED"), false, "session is ending"},
        TSessionCase{"OracleSessionGone", TDbProvider::Oracle, 57, 0, 5000, OracleRow(nullptr), false,
                     "no longer has the statement's session"},
        TSessionCase{"OracleViewNotReadable", TDbProvider::Oracle, 57, 0, 5000,
                     Fails(KOracleAsk, "Other code=942 \"ORA-00942: table or view does not exist\""), true,
                     "the login may not read V$SESSION (ORA-00942: table or view does not exist), so it is given its "
                     "command timeout of 600 s"},
        TSessionCase{"OracleViewNotReadableWithoutACommandTimeout", TDbProvider::Oracle, 57, -1, 61000,
                     Fails(KOracleAsk, "Other code=942 \"ORA-00942: table or view does not exist\""), false,
                     "and it has waited past the quiet run's timeout of 60 s"},
        // A session the connection could not name is given the same bound, once the server answers at all.
        TSessionCase{"OracleWithoutASessionId", TDbProvider::Oracle, 0, 20, 21000,
                     "query\n  SELECT 1 FROM DUAL\ncolumns\n  X Int32\nrows\n  1\nend\n", false,
                     "the connection gave no session id to ask the server about, and it has waited past its command "
                     "timeout of 20 s"}),
    [](const testing::TestParamInfo<TSessionCase>& I) { return std::string(I.param.Name); });

} // namespace
