#include "platform/dac/db_connection_factory.h"
#include "platform/dac/db_error.h"
#include "platform/dac/db_in_flight.h"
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
    EXPECT_TRUE(DbStatementStillRuns(Seen[0], 5, Why)) << Why.toStdString();
    Worker.join();
    EXPECT_TRUE(Done);
    EXPECT_TRUE(Marked("in flight mark").empty());

    // The same session, now idle: its statement has ended at the server.
    EXPECT_FALSE(DbStatementStillRuns(Seen[0], 5, Why));
    EXPECT_TRUE(Why.contains("finished")) << Why.toStdString();
    // The session gone (the server lets go of it a moment after the close).
    c->Close();
    for (int I = 0; I < 50 && !Why.contains("no longer has"); ++I) {
        EXPECT_FALSE(DbStatementStillRuns(Seen[0], 5, Why));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(Why.contains("no longer has")) << Why.toStdString();
    // A server that does not answer.
    TDbStatementInFlight Nowhere = Seen[0];
    Nowhere.Params.Server = QStringLiteral("127.0.0.1");
    Nowhere.Params.Port = 1;
    EXPECT_FALSE(DbStatementStillRuns(Nowhere, 2, Why));
    EXPECT_TRUE(Why.startsWith("the server does not answer")) << Why.toStdString();
}

} // namespace
