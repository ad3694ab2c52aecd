#include "tests/jobs/jobs_test_support.h"

#include "core/project/base_project.h"
#include "core/project/project_list.h"
#include "mysql/mysql_library.h"
#include "tests/mysql/mysql_test_db.h"

#include <gtest/gtest.h>

namespace {

class LoadThreadMariaDB : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllLibraries(); }
    void SetUp() override { RegisterMySQLLibrary(); }

    bool WaitAll() {
        return PumpUntil([&] { return AllEnded(CU); }, 60000);
    }

    TRecordingCaller Caller;
    TControlUnit CU{nullptr};
};

TEST_F(LoadThreadMariaDB, ListsDatabasesWithoutInformationSchemaOrGivesTheTestsError) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb db(server);
    Caller.PublishDBEvent(QStringLiteral("LoadDatabases"));
    const QVector<TEventRec> events{MakeEventRec(etiDBList, QStringLiteral("LoadDatabases"))};
    TMySQLConnection good;
    db.Fill(good);
    TMySQLConnection bad;
    db.Fill(bad);
    bad.WritePassword(QStringLiteral("not-the-password"));

    ASSERT_TRUE(CU.Command(taLoadDatabases, nullptr, &good, &Caller, nullptr, events));
    ASSERT_TRUE(WaitAll());
    ASSERT_TRUE(CU.Command(taLoadDatabases, nullptr, &bad, &Caller, nullptr, events));
    ASSERT_TRUE(WaitAll());

    ASSERT_EQ(Caller.Calls.size(), 2);
    const QStringList names = Caller.Calls[0].Msg.split(QLatin1Char(','));
    EXPECT_EQ(Caller.Calls[0].ConnectStatus, csOK);
    EXPECT_TRUE(names.contains(db.Name()));
    EXPECT_FALSE(names.contains(QStringLiteral("information_schema"), Qt::CaseInsensitive));
    EXPECT_EQ(Caller.Calls[1].ConnectStatus, csError);
    EXPECT_FALSE(Caller.Calls[1].Msg.isEmpty());
    EXPECT_FALSE(Caller.Calls[1].Msg.contains(db.Name())) << "a list instead of the error";
}

struct TScriptAnswer {
    const char* Name;
    TDataStatus OnError;
    bool SecondBatchRuns;
    TDataStatus End;
};

void PrintTo(const TScriptAnswer& C, std::ostream* os) {
    *os << C.Name;
}

class LoadThreadMariaDBScript : public LoadThreadMariaDB, public testing::WithParamInterface<TScriptAnswer> {};

TEST_P(LoadThreadMariaDBScript, RowsArriveInOrderAndTheAnswerDecidesTheNextBatch) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb db(server);
    TMySQLConnection conn;
    db.Fill(conn);
    conn.ObjectQuery = QStringLiteral("CREATE TABLE lt_one (id INT);\n"
                                      "INSERT INTO lt_missing VALUES (1);\n"
                                      "CREATE TABLE lt_two (id INT);\n");
    QStringList rows;
    Caller.Publish(QStringLiteral("LoadData"),
                   TZelvoDataEvent([&](void*, const QString& Msg, TDataStatus& Status, int) {
                       rows << QString::number(Status) + u'|' + Msg;
                       if (Status == dsError) Status = GetParam().OnError;
                   }));

    ASSERT_TRUE(CU.Command(taLoadData, nullptr, &conn, &Caller, nullptr,
                           {MakeEventRec(etiLoadData, QStringLiteral("LoadData")),
                            MakeEventRec(etiLoadDataMsg, QStringLiteral("LoadDataMsgEvent"))}));
    ASSERT_TRUE(WaitAll());

    ASSERT_GE(rows.size(), 3) << rows.join(u'\n').toStdString();
    EXPECT_EQ(rows[0], QStringLiteral("%1|Command executed").arg(dsExecute));
    EXPECT_TRUE(rows[1].startsWith(QString::number(dsError) + u'|')) << rows[1].toStdString();
    EXPECT_TRUE(rows[1].contains(QStringLiteral("(Line:2)"))) << rows[1].toStdString();
    EXPECT_TRUE(rows.last().startsWith(QString::number(GetParam().End) + u'|')) << rows.last().toStdString();
    EXPECT_EQ(rows.size(), GetParam().SecondBatchRuns ? 4 : 3);
    if (GetParam().SecondBatchRuns)
        EXPECT_NO_THROW(db.Exec(QStringLiteral("SELECT COUNT(*) FROM lt_two")));
    else
        EXPECT_ANY_THROW(db.Exec(QStringLiteral("SELECT COUNT(*) FROM lt_two")));
}

INSTANTIATE_TEST_SUITE_P(Answers, LoadThreadMariaDBScript,
                         testing::Values(TScriptAnswer{"GoOn", dsError, true, dsDone},
                                         TScriptAnswer{"PleaseStop", dsPleaseStop, false, dsStopped}),
                         [](const testing::TestParamInfo<TScriptAnswer>& I) { return std::string(I.param.Name); });

// Rows are not awaited: a dsPleaseStop answered to one of them still ends the receiver's part there, and the end
// comes as dsStopped. A stop the caller requests first has the worker await its next delivery, so the statement
// after it never runs.
TEST_F(LoadThreadMariaDB, AStopAnsweredToAQueuedRowLeavesOnlyTheStoppedEnd) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb db(server);
    TMySQLConnection conn;
    db.Fill(conn);
    for (int I = 0; I < 200; ++I)
        conn.ObjectQuery += QStringLiteral("DO %1;\n").arg(I);
    QList<TDataStatus> seen;
    Caller.Publish(QStringLiteral("LoadData"), TZelvoDataEvent([&](void*, const QString&, TDataStatus& Status, int) {
                       seen << Status;
                       if (seen.size() == 5) Status = dsPleaseStop;
                   }));
    const QVector<TEventRec> events{MakeEventRec(etiLoadData, QStringLiteral("LoadData"))};
    ASSERT_TRUE(CU.Command(taLoadData, nullptr, &conn, &Caller, nullptr, events));
    ASSERT_TRUE(WaitAll());
    EXPECT_EQ(seen, (QList<TDataStatus>{dsExecute, dsExecute, dsExecute, dsExecute, dsExecute, dsStopped}));

    conn.ObjectQuery = QStringLiteral("DO SLEEP(1);\nCREATE TABLE lt_after_stop (id INT);\n");
    seen.clear();
    Caller.Publish(QStringLiteral("LoadData"), TZelvoDataEvent([&](void*, const QString&, TDataStatus& Status, int) {
                       seen << Status;
                       if (Status != dsDone && Status != dsStopped) Status = dsPleaseStop;
                   }));
    Caller.ClearStopRequest();
    ASSERT_TRUE(CU.Command(taLoadData, nullptr, &conn, &Caller, nullptr, events));
    Caller.RequestStop();
    ASSERT_TRUE(WaitAll());
    EXPECT_EQ(seen, (QList<TDataStatus>{dsExecute, dsStopped}));
    EXPECT_ANY_THROW(db.Exec(QStringLiteral("SELECT COUNT(*) FROM lt_after_stop")));
}

TEST_F(LoadThreadMariaDB, SchemaRunOnTwoFixtureDatabasesDeliversTwoMySQLSchemas) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb source(server), target(server);
    ASSERT_EQ(source.RunFixture(QStringLiteral("load_fixture.sql")), QString());
    ASSERT_EQ(target.RunFixture(QStringLiteral("load_fixture.sql")), QString());
    TSchemaCompareProject project;
    project.WriteSourceType(QStringLiteral("TMySQLConnection"));
    project.WriteTargetType(QStringLiteral("TMySQLConnection"));
    source.Fill(*static_cast<TMySQLConnection*>(project.ReadSourceConnection()));
    target.Fill(*static_cast<TMySQLConnection*>(project.ReadTargetConnection()));
    TProjectListItem item;
    Caller.PublishLoadComplete(QStringLiteral("LoadSchemaProcess"));

    ASSERT_TRUE(CU.Command(taSchemaRunProject, &item, &project, &Caller, nullptr, SchemaRunEvents()));
    ASSERT_TRUE(WaitAll());

    ASSERT_EQ(Caller.Calls.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Caller.Calls[i].Status, rsOK) << Caller.Calls[i].Msg.toStdString();
        ASSERT_NE(Caller.Items[i], nullptr);
        EXPECT_EQ(Caller.Items[i]->ClassName(), u"TMySQLSchema");
    }
}

TEST_F(LoadThreadMariaDB, KillThreadCancelsAStatementTheServerIsRunning) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb db(server);
    TMySQLConnection conn;
    db.Fill(conn);
    conn.ObjectQuery = QStringLiteral("SELECT SLEEP(120);\n");
    std::atomic<bool> connected{false};
    Caller.Publish(QStringLiteral("LoadDataMsgEvent"),
                   TLoadDataMsgEvent([&](QString& Msg, int, int, TDataStatus&, int, int) {
                       if (Msg.startsWith(QStringLiteral("Connected to"))) connected = true;
                   }));
    ASSERT_TRUE(CU.Command(taLoadData, nullptr, &conn, &Caller, nullptr,
                           {MakeEventRec(etiLoadDataMsg, QStringLiteral("LoadDataMsgEvent"))}));
    ASSERT_TRUE(PumpUntil([&] { return connected.load(); }));
    // Give the statement time to reach the server.
    QThread::msleep(300);

    EXPECT_EQ(CU.KillThread(CU.Thread(0), false), 1);

    EXPECT_TRUE(CU.Thread(0)->Finished());
}

} // namespace
