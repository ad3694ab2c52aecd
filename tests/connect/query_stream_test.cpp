/*
 * Runs OpenQuery and ExecuteQuery of the base connection and records what the receiver is handed:
 * header, rows, status codes and order. Most tests use a MariaDB server with a temporary table of
 * 50 rows; the answers to a failed command are tested on a scripted connection. Time comes from a
 * clock the tests move, and hooks on the clock and on each row let them stop, fail or slow a
 * stream at an exact row.
 */
#include "core/settings/base_connection.h"
#include "platform/dac/scripted_connection.h"
#include "tests/connect/load_frame_support.h"
#include "tests/platform/dac_test_support.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// 150 numbered rows without a table.
const QString KCountTo150 =
    QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 150) SELECT n FROM s");

// A test calls Open first, then changes Settings or the hooks in Events as it needs, and only then
// runs a query.
class LoadFrameStream : public testing::Test {
protected:
    void Open(const TMariaDbTestServer& Server) {
        Db = CreateDbConnection(MariaDbParams(Server));
        Db->Open();
        // a session table: test processes run side by side on one server
        Db->Execute(
            "CREATE TEMPORARY TABLE lf_rows (id INT PRIMARY KEY, name VARCHAR(20), price DECIMAL(10,2), born DATE, "
            "data VARBINARY(4)) CHARACTER SET utf8mb4");
        QStringList Values;
        // Row 2 is NULL in every column but its key. The others repeat their number, so row 7 is
        // 7, 'n7', 7.25 and a date and bytes shared by all.
        for (int I = 1; I <= 50; ++I)
            Values << (I == 2 ? QStringLiteral("(2, NULL, NULL, NULL, NULL)")
                              : QStringLiteral("(%1, 'n%1', %1.25, '2020-01-02', X'01AB')").arg(I));
        Db->Execute("INSERT INTO lf_rows VALUES " + Values.join(','));
        // IFNULL replaces the helper's default because ISNULL takes a single argument in MariaDB,
        // and the filter clause passes two.
        Conn = std::make_unique<TDacPhysicalConnect>(*Db, "IFNULL");
        Conn->SetConnection(&Settings);
        Events.Attach(*Conn);
        // The answer is Now, so time stands still until a test moves it. Ticks is not raised here:
        // a handler that wants a count raises it through the reference.
        Conn->Clock = [this] {
            if (OnClock) OnClock(Ticks);
            return Now;
        };
    }

    // Conn keeps a reference to this connection, so Db is declared first and is destroyed after
    // it.
    std::unique_ptr<TDbConnection> Db;
    std::unique_ptr<TDacPhysicalConnect> Conn;
    TBaseConnection Settings;
    TDataEvents Events;
    qint64 Now = 0;
    int Ticks = 0;
    // Called on each reading of the clock with the number of earlier readings.
    std::function<void(int&)> OnClock;
};

TEST_F(LoadFrameStream, StreamsTheHeaderThenEveryRow) {
    ZELVO_REQUIRE_MARIADB(Server);
    Open(Server);
    ASSERT_TRUE(Conn->OpenQuery("SELECT id, name, price, born, data FROM lf_rows ORDER BY id"));
    EXPECT_FALSE(Conn->DataLoadActive);
    ASSERT_EQ(Events.Headers.size(), 1);
    // One header, then the 50 rows; OpenQuery itself sends no completion event.
    EXPECT_EQ(Events.Order, 'H' + QString(50, 'R'));
    const TRowHeader& H = Events.Headers[0];
    EXPECT_EQ(H.SQLConnect, "base connect");
    ASSERT_EQ(H.ColHeader.size(), 5);
    EXPECT_EQ(H.ColHeader[1].ColPos, 1);
    EXPECT_EQ(H.ColHeader[1].ColName, "name");
    EXPECT_EQ(H.ColHeader[1].ColType, int(TDbFieldKind::WideString));
    EXPECT_EQ(H.ColHeader[1].ColSize, 20);
    // For price DECIMAL(10,2) this is the precision, 10, not the 2 digits after the point.
    EXPECT_EQ(H.ColHeader[2].ColDecimal, 10);
    EXPECT_EQ(H.ColHeader[2].DisplayWidth, -1);
    EXPECT_EQ(Events.Rows[0].Cells, QStringList({"1", "n1", "1.25", "2020-01-02", "01AB"}));
    // NULL reaches the receiver as the text "(null)" for every column type.
    EXPECT_EQ(Events.Rows[1].Cells, QStringList({"2", "(null)", "(null)", "(null)", "(null)"}));
    EXPECT_EQ(Events.Rows[0].Status, 2);
    EXPECT_EQ(Events.Rows[0].RowsProcessed, 0);
    // A stop is checked for every row; the trace keeps one mark of it per stream.
    EXPECT_EQ(Conn->THLog.count(1834), 1);
    ASSERT_TRUE(Conn->OpenQuery("SELECT id FROM lf_rows"));
    EXPECT_EQ(Conn->THLog.count(1834), 2);
}

// The filter clause runs as built, a quote in an entry included.
TEST_F(LoadFrameStream, TheFilterClauseRunsOnTheServer) {
    ZELVO_REQUIRE_MARIADB(Server);
    Open(Server);
    Db->Execute("CREATE TEMPORARY TABLE lf_names (name VARCHAR(20))");
    Db->Execute("INSERT INTO lf_names VALUES ('O''Brien'), ('O''Briens'), ('tmp_1'), ('Smith'), (NULL)");
    Conn->WriteObjFilter("O'Brien%, tmp%, {Table}");
    // O'Brien% drops both O'Brien and O'Briens, tmp% drops tmp_1, and {Table} adds no condition.
    // The NULL name stays because IFNULL turns it into an empty text; a bare NULL NOT LIKE would
    // yield NULL and lose the row. MariaDB sorts NULL first.
    ASSERT_TRUE(
        Conn->OpenQuery("SELECT name FROM lf_names WHERE " + Conn->GetObjFilterQuery("name", "") + " ORDER BY name"));
    ASSERT_EQ(Events.Rows.size(), 2);
    EXPECT_EQ(Events.Rows[0].Cells, QStringList{"(null)"});
    EXPECT_EQ(Events.Rows[1].Cells, QStringList{"Smith"});
}

struct TLimitCase {
    const char* Name;
    int MaxRecords;
    int Rows;
};

void PrintTo(const TLimitCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class LoadFrameStreamLimit : public LoadFrameStream, public testing::WithParamInterface<TLimitCase> {};

// One row past the limit, so a receiver can tell a cut result.
TEST_P(LoadFrameStreamLimit, DeliversOneRowPastTheLimit) {
    ZELVO_REQUIRE_MARIADB(Server);
    Open(Server);
    // The settings were attached in Open, and a limit set afterwards still counts for the next
    // query.
    Settings.MaxRecords = GetParam().MaxRecords;
    EXPECT_TRUE(Conn->OpenQuery("SELECT id FROM lf_rows ORDER BY id"));
    EXPECT_EQ(Events.Rows.size(), GetParam().Rows);
}

// A limit of 10 gives 11 rows and 0 gives 1. A limit of -1 means none, and 80 is more than the
// table holds, so both give all 50.
const TLimitCase KLimitCases[] = {{"ten", 10, 11}, {"none", -1, 50}, {"zero", 0, 1}, {"beyond", 80, 50}};

INSTANTIATE_TEST_SUITE_P(Limits, LoadFrameStreamLimit, testing::ValuesIn(KLimitCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A blank statement answers false without any event, so the receiver gets no error row to explain
// it.
TEST_F(LoadFrameStream, ABlankStatementRunsNothing) {
    ZELVO_REQUIRE_MARIADB(Server);
    Open(Server);
    EXPECT_FALSE(Conn->OpenQuery(" \r\n\t"));
    EXPECT_FALSE(Conn->ExecuteQuery("  ", 0));
    EXPECT_EQ(Events.Order, "");
}

// The failure arrives as a single row with no header before it: the text in the first cell, "1" in
// the second. ErrorMsg keeps its earlier value, so the row is the only place to read the error.
TEST_F(LoadFrameStream, AFailingSelectGivesOneErrorRow) {
    ZELVO_REQUIRE_MARIADB(Server);
    Open(Server);
    Conn->WriteErrorMsg("earlier");
    EXPECT_FALSE(Conn->OpenQuery("SELECT nope FROM lf_rows"));
    ASSERT_EQ(Events.Order, "R");
    const TDataEvents::TRow& R = Events.Rows[0];
    ASSERT_EQ(R.Cells.size(), 2);
    EXPECT_TRUE(R.Cells[0].startsWith("Query Failed\r\n"));
    EXPECT_TRUE(R.Cells[0].contains("nope"));
    EXPECT_EQ(R.Cells[1], "1");
    EXPECT_EQ(R.Status, dsError);
    EXPECT_EQ(Conn->ErrorMsg(), "earlier");
    EXPECT_FALSE(Conn->DataLoadActive);
}

TEST_F(LoadFrameStream, RowsAfterTheSlowMarkCarryMode1) {
    ZELVO_REQUIRE_MARIADB(Server);
    Open(Server);
    // every row takes 100 ms: the mark passes before the 22nd row
    Events.AfterRow = [this](int) { Now += 100; };
    ASSERT_TRUE(Conn->OpenQuery("SELECT id FROM lf_rows ORDER BY id"));
    ASSERT_EQ(Events.Rows.size(), 50);
    for (int I = 0; I < 50; ++I)
        EXPECT_EQ(Events.Rows[I].Status, I <= 20 ? 2 : 1) << "row " << I;
}

// Index 99 is the 100th row. The clock jumps far past the slow mark after it, yet rows 101 to 150
// keep status 2: the mode can change only within the first 100 rows.
TEST_F(LoadFrameStream, AMarkPassedOnlyAfterRow100KeepsMode2) {
    ZELVO_REQUIRE_MARIADB(Server);
    Open(Server);
    Events.AfterRow = [this](int Row) {
        if (Row == 99) Now += 5000;
    };
    ASSERT_TRUE(Conn->OpenQuery(KCountTo150));
    ASSERT_EQ(Events.Rows.size(), 150);
    for (const auto& R : Events.Rows)
        EXPECT_EQ(R.Status, 2);
}

TEST_F(LoadFrameStream, AStopDuringARowDropsItAndCancels) {
    ZELVO_REQUIRE_MARIADB(Server);
    Open(Server);
    // the clock is read once at the start and once before each row
    OnClock = [this](int& Reads) {
        // Reading 1 is the start and readings 2 to 6 come before rows 1 to 5. The stop is thus
        // raised just before the fifth row, which is dropped, leaving the header and four rows.
        if (++Reads == 6) Conn->WriteStopDataLoad(true);
    };
    EXPECT_FALSE(Conn->OpenQuery("SELECT id, name FROM lf_rows ORDER BY id"));
    EXPECT_EQ(Events.Order, "HRRRR");
    EXPECT_EQ(Conn->ErrorMsg(), "Cancelled by user");
    EXPECT_FALSE(Conn->DataLoadActive);

    // a stop already asked runs nothing
    Events = TDataEvents();
    Events.Attach(*Conn);
    // The message is emptied so that the text checked below must come from the second call. The
    // stop flag is still up, as OpenQuery does not clear it.
    Conn->WriteErrorMsg("");
    EXPECT_FALSE(Conn->OpenQuery("SELECT id FROM lf_rows"));
    EXPECT_EQ(Events.Order, "");
    EXPECT_EQ(Conn->ErrorMsg(), "Cancelled by user");
}

// The failure flag is looked at after a row is delivered, so a stream that starts with it raised
// still hands over one row: 3 from the first and 1 from the second. Unlike a stop, it leaves
// ErrorMsg empty.
TEST_F(LoadFrameStream, AFailedRowEndsThisStreamAndLaterOnesAfterOneRow) {
    ZELVO_REQUIRE_MARIADB(Server);
    Open(Server);
    Events.AfterRow = [this](int Row) {
        if (Row == 2) Conn->DataLoadFailed = true;
    };
    EXPECT_FALSE(Conn->OpenQuery("SELECT id FROM lf_rows ORDER BY id"));
    EXPECT_EQ(Events.Rows.size(), 3);
    Events.AfterRow = nullptr;
    EXPECT_FALSE(Conn->OpenQuery("SELECT id FROM lf_rows ORDER BY id"));
    EXPECT_EQ(Events.Rows.size(), 4);
    EXPECT_EQ(Conn->ErrorMsg(), "");
}

TEST_F(LoadFrameStream, ExecuteReportsTheCommandAsARow) {
    ZELVO_REQUIRE_MARIADB(Server);
    Open(Server);
    // On success the second argument comes back as RowsProcessed, here 7, and the second cell is
    // "0" for no error.
    EXPECT_TRUE(Conn->ExecuteQuery("UPDATE lf_rows SET name = 'x' WHERE id = 1", 7));
    ASSERT_EQ(Events.Rows.size(), 1);
    EXPECT_EQ(Events.Rows[0].Cells, QStringList({"Command executed", "0"}));
    EXPECT_EQ(Events.Rows[0].Status, dsExecute);
    EXPECT_EQ(Events.Rows[0].RowsProcessed, 7);

    // The statement is 634 characters long, and the message quotes only the first 500. The line
    // shown is the second argument plus one, so 4 gives Line:5, and RowsProcessed is 0 for a
    // failed command.
    const QString Long = "UPDATE lf_missing SET a = 1 WHERE " + QString(600, 'b');
    // A failed command still answers true here, because the receiver did not ask to end the run.
    EXPECT_TRUE(Conn->ExecuteQuery(Long, 4));
    const QString Msg = Conn->ErrorMsg();
    EXPECT_TRUE(Msg.contains("lf_missing"));
    EXPECT_TRUE(Msg.endsWith(" (Line:5)\r\nIn: " + Long.left(500))) << Msg.toStdString();
    ASSERT_EQ(Events.Rows.size(), 2);
    EXPECT_EQ(Events.Rows[1].Cells, QStringList({Msg, "1"}));
    EXPECT_EQ(Events.Rows[1].Status, dsError);
    EXPECT_EQ(Events.Rows[1].RowsProcessed, 0);
    EXPECT_FALSE(Conn->DataLoadActive);
}

struct TAnswerCase {
    const char* Name;
    TDataStatus Answer;
    bool GoesOn;
};

void PrintTo(const TAnswerCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class LoadFrameExecuteAnswer : public testing::TestWithParam<TAnswerCase> {};

// After a failed command only a stop, a pause or a suspended table ends the run.
TEST_P(LoadFrameExecuteAnswer, DecidesWhetherTheRunGoesOn) {
    // The script answers the first statement with an error and the second with 3 affected rows, so
    // no server is needed.
    TScriptedDbConnection Db(TDbScriptMode::Strict);
    Db.AddFixture("query\n  DELETE FROM t\nerror Other \"Permission denied\"\nend\nquery\n  DELETE FROM u\n"
                  "affected 3\nend\n");
    TDacPhysicalConnect Conn(Db);
    TDataEvents Events;
    Events.Attach(Conn);
    // The same answer is given for both commands, which shows that it matters only after a
    // failure.
    Events.Answer = [](const TDataEvents::TRow&) { return GetParam().Answer; };
    EXPECT_EQ(Conn.ExecuteQuery("DELETE FROM t", 0), GetParam().GoesOn);
    EXPECT_EQ(Conn.ErrorMsg(), "Permission denied (Line:1)\r\nIn: DELETE FROM t");
    // a command that worked goes on whatever the answer
    EXPECT_TRUE(Conn.ExecuteQuery("DELETE FROM u", 0));
}

// dsBreak and even dsError let the run go on; only the last three answers end it.
const TAnswerCase KAnswerCases[] = {
    {"row", dsRow, true},      {"break", dsBreak, true},
    {"error", dsError, true},  {"please_stop", dsPleaseStop, false},
    {"pause", dsPause, false}, {"suspend_table", dsSuspendTable, false},
};

INSTANTIATE_TEST_SUITE_P(Answers, LoadFrameExecuteAnswer, testing::ValuesIn(KAnswerCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
