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
    EXPECT_NE(Seen[0].ServerSession.Id, 0u);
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

// A server that holds every question until the test lets it go, then answers with no rows.
class THoldingConnection : public TScriptedDbConnection {
public:
    using TScriptedDbConnection::TScriptedDbConnection;
    std::atomic<int> Held{0};
    std::atomic<bool> Answer{false};

protected:
    std::unique_ptr<TDbQuery> DoCreateQuery() override { return std::make_unique<THeldQuery>(*this); }

private:
    class THeldQuery : public TDbQuery {
    public:
        explicit THeldQuery(THoldingConnection& C) : TDbQuery(C), FConn(C) {}
        ~THeldQuery() override { Close(); }

    protected:
        void DoOpen(const QString&, const QVariantList&, QList<TDbFieldDef>&, std::vector<TDbCellEncoding>&) override {
            ++FConn.Held;
            while (!FConn.Answer)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        bool DoFetch(std::vector<TDbCell>&) override { return false; }
        void DoClose() override {}

    private:
        THoldingConnection& FConn;
    };
};

// A server whose streamed rows stop after the first until the test lets the rest go.
class TStallingConnection : public TScriptedDbConnection {
public:
    using TScriptedDbConnection::TScriptedDbConnection;
    std::atomic<int> Stalled{0};
    std::atomic<bool> Resume{false};

protected:
    std::unique_ptr<TDbQuery> DoCreateQuery() override { return std::make_unique<TStreamQuery>(*this); }

private:
    class TStreamQuery : public TDbQuery {
    public:
        explicit TStreamQuery(TStallingConnection& C) : TDbQuery(C), FConn(C) {}
        ~TStreamQuery() override { Close(); }

    protected:
        void DoOpen(const QString&, const QVariantList&, QList<TDbFieldDef>& Defs,
                    std::vector<TDbCellEncoding>&) override {
            Defs.append(TDbFieldDef{QStringLiteral("id"), TDbFieldKind::String, {}, 4, 0, 0, false});
            FRow = 0;
        }
        bool DoFetch(std::vector<TDbCell>& Cells) override {
            if (++FRow == 1) {
                Cells[0] = TDbCell{"1", 1, false};
                return true;
            }
            ++FConn.Stalled;
            while (!FConn.Resume)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return false;
        }
        void DoClose() override {}

    private:
        TStallingConnection& FConn;
        int FRow = 0;
    };
};

// A streamed read counts as in flight while it waits for a row, so a read stalled half way is named with its
// statement; between rows, while the program handles them, it is not.
TEST(DbInFlight, AStreamedReadIsInFlightWhileItWaitsForARow) {
    TStallingConnection Server(TDbScriptMode::Lenient, TDbConnectParams{});
    std::atomic<bool> Opened{false}, Go{false};
    std::thread Reader([&] {
        auto Q = Server.CreateQuery();
        Q->SetFetchMode(TDbFetchMode::Stream);
        Q->SQL() << "SELECT id FROM big /* stream mark */";
        Q->Open();
        Opened = true;
        while (!Go)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Q->Next();
        Q->Close();
    });
    for (int I = 0; I < 2000 && !Opened; ++I)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(Opened);
    EXPECT_TRUE(Marked("stream mark").empty()) << "a row in the program's hands";
    Go = true;
    for (int I = 0; I < 2000 && Server.Stalled == 0; ++I)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(Marked("stream mark").size(), 1u) << "the wait for the second row";
    Server.Resume = true;
    Reader.join();
    EXPECT_TRUE(Marked("stream mark").empty());
}

// A probe's own questions are no statements of the run: a later check would ask about them, and a probe that
// outlives its check would stand in the list. The same question asked by any other thread is listed.
TEST(DbInFlight, AProbeEntersNoneOfItsOwnQuestions) {
    TDbStatementInFlight S;
    S.Key = 1;
    S.Params.Provider = TDbProvider::MySql;
    S.ServerSession.Id = 57;
    S.WaitedMs = 5000;
    for (const bool AsProbe : {true, false}) {
        THoldingConnection Server(TDbScriptMode::Lenient, S.Params);
        std::thread Asker([&] {
            if (AsProbe) {
                QString Why;
                DbStatementStillRuns(S, Server, 60, Why);
            } else {
                auto Q = Server.CreateQuery();
                Q->SQL() << "SHOW GLOBAL STATUS LIKE 'Uptime'";
                Q->Open();
            }
        });
        for (int I = 0; I < 2000 && Server.Held == 0; ++I)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(Server.Held, 1);
        EXPECT_EQ(Marked("Uptime").size(), AsProbe ? 0u : 1u) << (AsProbe ? "asked by a probe" : "asked by a worker");
        Server.Answer = true;
        Asker.join();
        EXPECT_TRUE(Marked("Uptime").empty());
    }
}

// Each server is asked by the session's name read at connect: a number given again to another session, an instance
// of a cluster other than the probe's, a server restarted under the statement. A login that may not read the views
// gets the statement's command timeout, or the quiet run's where it has none.
struct TSessionCase {
    const char* Name;
    TDbProvider Provider;
    TDbServerSession Session;
    int CommandTimeoutSec;
    qint64 WaitedMs;
    QString Answer; // the probe's fixture
    bool Runs;
    QString Why; // a part of the reason; empty: none given
};

void PrintTo(const TSessionCase& C, std::ostream* Os) {
    *Os << C.Name;
}

const TDbServerSession KSqlServerSession{57, 0, 0, "2026-12-30 09:15:00.123"};
const TDbServerSession KOracleSession{57, 9, 2, QString()};
const TDbServerSession KMySqlSession{57, 0, 0, QString()};

const QString KSqlServerAsk = QStringLiteral(
    "query\n  SELECT HAS_PERMS_BY_NAME(NULL, NULL, 'VIEW SERVER STATE'), (SELECT CONVERT(varchar(23), login_time, 121) "
    "FROM sys.dm_exec_sessions WHERE session_id = 57), (SELECT TOP 1 status FROM sys.dm_exec_requests WHERE "
    "session_id = 57)\n");
const QString KSqlServerColumns =
    QStringLiteral("columns\n  p Int32\n  login WideString size=23\n  status WideString size=30\n");
const QString KOracleAsk =
    QStringLiteral("query\n  SELECT STATUS, SERIAL# FROM GV$SESSION WHERE INST_ID = 2 AND SID = 57\n");
const QString KOracleColumns = QStringLiteral("columns\n  STATUS WideString size=8\n  SERIAL Int32\n");

QString SqlServerRow(const char* Row) {
    return KSqlServerAsk + KSqlServerColumns + "rows\n  " + Row + "\nend\n";
}
QString OracleRow(const char* Row) {
    return KOracleAsk + KOracleColumns + (Row ? QString("rows\n  ") + Row + "\n" : QString()) + "end\n";
}
// The server up for Uptime seconds, the session doing Command.
QString MySqlRows(const char* Uptime, const char* Command) {
    return QStringLiteral("query\n  SHOW GLOBAL STATUS LIKE 'Uptime'\ncolumns\n  Variable_name WideString size=64\n"
                          "  Value WideString size=64\nrows\n  \"Uptime\" \"%1\"\nend\n"
                          "query\n  SELECT COMMAND FROM information_schema.PROCESSLIST WHERE ID = 57\ncolumns\n"
                          "  COMMAND WideString size=16\nrows\n  \"%2\"\nend\n")
        .arg(Uptime, Command);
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
        TSessionCase{"SqlServerRunning", TDbProvider::SqlServer, KSqlServerSession, 0, 5000,
                     SqlServerRow("1 \"2026-12-30 09:15:00.123\" \"suspended\""), true, ""},
        TSessionCase{"SqlServerIdle", TDbProvider::SqlServer, KSqlServerSession, 0, 5000,
                     SqlServerRow("1 \"2026-12-30 09:15:00.123\" NULL"), false,
                     "the server is not running it: it finished, or never received it"},
        TSessionCase{"SqlServerSessionGone", TDbProvider::SqlServer, KSqlServerSession, 0, 5000,
                     SqlServerRow("1 NULL NULL"), false, "no longer has the statement's session"},
        // The statement's session ended and its number went to one that runs a request of its own.
        TSessionCase{"SqlServerIdGivenToAnotherSession", TDbProvider::SqlServer, KSqlServerSession, 0, 5000,
                     SqlServerRow("1 \"2026-12-30 09:20:41.357\" \"running\""), false,
                     "no longer has the statement's session"},
        // Without VIEW SERVER STATE another session looks gone: the permission decides.
        TSessionCase{"SqlServerViewNotReadable", TDbProvider::SqlServer, KSqlServerSession, 0, 5000,
                     SqlServerRow("0 NULL NULL"), true,
                     "the login may not read sys.dm_exec_requests (it needs VIEW SERVER STATE), so it is given its "
                     "command timeout of 600 s"},
        TSessionCase{"SqlServerViewNotReadablePastItsCommandTimeout", TDbProvider::SqlServer, KSqlServerSession, 30,
                     31000, SqlServerRow("0 NULL NULL"), false, "and it has waited past its command timeout of 30 s"},
        TSessionCase{"SqlServerWithoutTheViews", TDbProvider::SqlServer, KSqlServerSession, -1, 59000,
                     Fails(KSqlServerAsk, "Other code=208 \"Invalid object name 'sys.dm_exec_sessions'.\""), true,
                     "Invalid object name 'sys.dm_exec_sessions'.), so it is given the quiet run's timeout of 60 s"},
        TSessionCase{"SqlServerLinkLostWhileAsked", TDbProvider::SqlServer, KSqlServerSession, 0, 5000,
                     Fails(KSqlServerAsk, "Lost \"Communication link failure\""), false,
                     "the server does not answer: Communication link failure"},
        TSessionCase{"SqlServerDoesNotAnswer", TDbProvider::SqlServer, KSqlServerSession, 0, 5000, "refused", false,
                     "the server does not answer: Login timeout expired"},
        // Behind a cluster's listener the probe may land on another instance: the session is asked on its own.
        TSessionCase{"OracleActiveOnItsOwnInstance", TDbProvider::Oracle, KOracleSession, 0, 5000,
                     OracleRow("ACTIVE 9"), true, ""},
        TSessionCase{"OracleInactive", TDbProvider::Oracle, KOracleSession, 0, 5000, OracleRow("INACTIVE 9"), false,
                     "the server is not running it: it finished, or never received it"},
        // The SID went to another session since, of another SERIAL#.
        TSessionCase{"OracleSidGivenToAnotherSession", TDbProvider::Oracle, KOracleSession, 0, 5000,
                     OracleRow("ACTIVE 10"), false, "no longer has the statement's session"},
        TSessionCase{"OracleKilled", TDbProvider::Oracle, KOracleSession, 0, 5000, OracleRow("KILLED 9"), false,
                     "session is ending"},
        TSessionCase{"OracleSessionGone", TDbProvider::Oracle, KOracleSession, 0, 5000, OracleRow(nullptr), false,
                     "no longer has the statement's session"},
        TSessionCase{"OracleViewNotReadable", TDbProvider::Oracle, KOracleSession, 0, 5000,
                     Fails(KOracleAsk, "Other code=942 \"ORA-00942: table or view does not exist\""), true,
                     "the login may not read GV$SESSION (ORA-00942: table or view does not exist), so it is given its "
                     "command timeout of 600 s"},
        TSessionCase{"OracleViewNotReadableWithoutACommandTimeout", TDbProvider::Oracle, KOracleSession, -1, 61000,
                     Fails(KOracleAsk, "Other code=942 \"ORA-00942: table or view does not exist\""), false,
                     "and it has waited past the quiet run's timeout of 60 s"},
        // A session the connection could not name is given the same bound, once the server answers at all.
        TSessionCase{"OracleWithoutASessionId", TDbProvider::Oracle, TDbServerSession{}, 20, 21000,
                     "query\n  SELECT 1 FROM DUAL\ncolumns\n  X Int32\nrows\n  1\nend\n", false,
                     "the connection gave no session id to ask the server about, and it has waited past its command "
                     "timeout of 20 s"},
        TSessionCase{"MySqlRunning", TDbProvider::MySql, KMySqlSession, 0, 5000, MySqlRows("100", "Query"), true, ""},
        // Restarted, the server gives its connection ids from the first again: 57 is another session now.
        TSessionCase{"MySqlIdGivenAgainByARestartedServer", TDbProvider::MySql, KMySqlSession, 0, 5000,
                     MySqlRows("3", "Query"), false, "the server was restarted after the statement began"},
        TSessionCase{"MySqlIdle", TDbProvider::MySql, KMySqlSession, 0, 5000, MySqlRows("100", "Sleep"), false,
                     "the server is not running it: it finished, or never received it"}),
    [](const testing::TestParamInfo<TSessionCase>& I) { return std::string(I.param.Name); });

} // namespace
