/*
 * Runs whole SQL scripts through a connection and checks what its caller gets back. A script is
 * split into batches, each is sent to the database, and headers, rows and the end of the run reach
 * a TDataEvents recorder, whose Order string keeps one letter per event: H, R and C. The recorder
 * can also answer a row, which is how a test stops or pauses a run from inside. The first tests
 * use canned answers, the later ones a MariaDB server. ProcessScriptBlock and ProcessScriptFile
 * return true here even when a run fails, so the outcome is read from ErrorMsg.
 */
#include "core/script/script_exec.h"
#include "core/settings/base_connection.h"
#include "platform/dac/db_error.h"
#include "platform/dac/scripted_connection.h"
#include "tests/connect/load_frame_support.h"
#include "tests/platform/dac_test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <ostream>

namespace {

// Two results around a GO line, a failing UPDATE in the third batch and a good one after it.
const char* const KBatchesFixture = R"(query
  SELECT 1 AS a
columns
  a Int32
rows
  1
end
query
  SELECT 2 AS b
columns
  b Int32
rows
  2
end
query
  UPDATE t SET a = 1
error Other "Invalid object name 't'."
end
query
  UPDATE u SET a = 2
affected 1
end
)";

const QString KBatches = QStringLiteral("SELECT 1 AS a\ngo\nSELECT 2 AS b\nGO\nUPDATE t SET a = 1\ngo\n"
                                        "UPDATE u SET a = 2\ngo\n");

// The base connection that also tells which DML buffer the splitter of its run got.
class TProbeConnect : public TDacPhysicalConnect {
public:
    using TDacPhysicalConnect::TDacPhysicalConnect;
    // Called for each batch while the splitter is alive, so its buffer size can be copied here; a
    // run that sends no batch leaves DMLBuffer at 0.
    void DoRunScript(void* Sender, const QString& Script, bool Select, bool& Continue, int RowsProcessed,
                     QString& ErrMsg) override {
        DMLBuffer = FScriptExec->MaxDMLBuffer;
        TDacPhysicalConnect::DoRunScript(Sender, Script, Select, Continue, RowsProcessed, ErrMsg);
    }
    // With FailCreate set it throws before a query exists, so the failure comes from outside any
    // statement and nothing is asked of the database.
    std::unique_ptr<TDbQuery> CreateQuery() override {
        if (FailCreate) throw EDbError(TDbErrorKind::Lost, "Communication link failure");
        return TDacPhysicalConnect::CreateQuery();
    }
    int DMLBuffer = 0;
    bool FailCreate = false;
};

// Db and Settings are declared before Conn because Conn refers to both: they are built first and
// destroyed after it. A test adds its own fixtures or callbacks before it starts the run.
class LoadFrameScript : public testing::Test {
protected:
    LoadFrameScript() {
        Db.AddFixture(KBatchesFixture);
        Conn.SetConnection(&Settings);
        Events.Attach(Conn);
    }
    TScriptedDbConnection Db{TDbScriptMode::Strict};
    TSQLConnection Settings;
    TProbeConnect Conn{Db};
    TDataEvents Events;
};

// Order reads as two results of one row each (HR, HR), then a row for the failed UPDATE, a row for
// the good one and the closing C. A failed command is therefore reported as a row and does not end
// the run.
TEST_F(LoadFrameScript, RunsEveryBatchAndGoesOnAfterAFailedCommand) {
    EXPECT_TRUE(Conn.ProcessScriptBlock(KBatches));
    EXPECT_EQ(Events.Order, "HRHRRRC");
    // ASSERT rather than EXPECT, as the lines below index into the list and would read past its
    // end.
    ASSERT_EQ(Events.Headers.size(), 2);
    EXPECT_EQ(Events.Headers[0].ColHeader[0].ColName, "a");
    EXPECT_EQ(Events.Headers[1].ColHeader[0].ColName, "b");
    EXPECT_EQ(Events.Rows[0].Cells, QStringList{"1"});
    const TDataEvents::TRow& Failed = Events.Rows[2];
    EXPECT_EQ(Failed.Status, dsError);
    // the line is the one of the batch's GO; the statement is shown as the splitter sent it
    ASSERT_EQ(Failed.Cells.size(), 2);
    // The cell holds the server's message with the line added, then the statement on a new line
    // after "In:".
    EXPECT_EQ(Failed.Cells[0].trimmed().toStdString(), "Invalid object name 't'. (Line:6)\r\nIn: UPDATE t SET a = 1");
    // The second cell is the kind of the row: "0" for a plain message, "1" for an error and, in
    // the server tests below, "2" for a warning.
    EXPECT_EQ(Failed.Cells[1], "1");
    EXPECT_EQ(Events.Rows[3].Cells, QStringList({"Command executed", "0"}));
    EXPECT_EQ(Db.Asked().last(), "UPDATE u SET a = 2");
    // the last command worked: nothing is left in ErrorMsg
    EXPECT_EQ(Conn.ErrorMsg(), "");
    EXPECT_FALSE(Db.Connected());
}

TEST_F(LoadFrameScript, AStopAnswerToAnErrorEndsTheRun) {
    // Only the error row is answered with dsPleaseStop; other rows get dsRow, so both SELECTs
    // still deliver their results.
    Events.Answer = [](const TDataEvents::TRow& R) { return R.Status == dsError ? dsPleaseStop : dsRow; };
    EXPECT_TRUE(Conn.ProcessScriptBlock(KBatches));
    // One R fewer than in the full run: the good UPDATE is never sent, yet C still closes the run.
    // ErrorMsg keeps the failure since no later command succeeded.
    EXPECT_EQ(Events.Order, "HRHRRC");
    EXPECT_FALSE(Db.Asked().contains("UPDATE u SET a = 2"));
    EXPECT_TRUE(Conn.ErrorMsg().startsWith("Invalid object name"));
}

TEST_F(LoadFrameScript, AStopRequestSkipsTheRemainingBatches) {
    // Fires after the very first row, in the middle of the first result. That result still gets
    // its C, and the second SELECT is never asked.
    Events.AfterRow = [this](int) { Conn.WriteStopDataLoad(true); };
    EXPECT_TRUE(Conn.ProcessScriptBlock(KBatches));
    EXPECT_EQ(Events.Order, "HRC");
    EXPECT_EQ(Conn.ErrorMsg(), "Cancelled by user");
    EXPECT_FALSE(Db.Asked().contains("SELECT 2 AS b"));
}

TEST_F(LoadFrameScript, AFailedRowReadSkipsTheRemainingBatches) {
    // Sets the flag straight from the callback, to stand for a read that broke off after one row;
    // the batches behind it are dropped as with a stop request.
    Events.AfterRow = [this](int) { Conn.DataLoadFailed = true; };
    EXPECT_TRUE(Conn.ProcessScriptBlock(KBatches));
    EXPECT_EQ(Events.Order, "HRC");
    EXPECT_FALSE(Db.Asked().contains("SELECT 2 AS b"));
}

// No fixture answers PRINT 'hello', so its row comes from the print handling and not from a query.
// The PRINT inside BEGIN and END stays part of its batch, which is sent whole and yields just
// "Command executed".
TEST_F(LoadFrameScript, PrintsAndBatchProgressBecomeRowsOutsideIfBlocks) {
    Db.AddFixture("query\n  IF 1 = 1 BEGIN PRINT 'inside' END\naffected -1\nend\n");
    EXPECT_TRUE(Conn.ProcessScriptBlock("PRINT 'hello'\ngo\nIF 1 = 1\nBEGIN\n  PRINT 'inside'\nEND\ngo\n"));
    ASSERT_EQ(Events.Rows.size(), 2);
    EXPECT_EQ(Events.Rows[0].Cells[0].trimmed(), "hello");
    EXPECT_EQ(Events.Rows[0].Cells[1], "0");
    EXPECT_EQ(Events.Rows[0].Status, dsPrint);
    EXPECT_EQ(Events.Rows[1].Cells[0], "Command executed");

    // Emptied so that the counts below cover only the direct DoPrint calls.
    Events.Rows.clear();
    bool Continue = true;
    // The third argument marks a text from inside a block: no row is made and Continue is left as
    // it was.
    Conn.DoPrint(nullptr, "in a block", true, Continue, 3);
    EXPECT_TRUE(Continue);
    EXPECT_TRUE(Events.Rows.isEmpty());
    // A progress text gets the status dsBatchPrint instead of dsPrint, and the row count passed in
    // travels with the row.
    Conn.DoPrint(nullptr, "-- Processed 500 rows of a batch DML statement", false, Continue, 3);
    ASSERT_EQ(Events.Rows.size(), 1);
    EXPECT_EQ(Events.Rows[0].Status, dsBatchPrint);
    EXPECT_EQ(Events.Rows[0].RowsProcessed, 3);
    // An answer of dsPause to a print must clear Continue, which is how the splitter learns to
    // halt.
    Events.Answer = [](const TDataEvents::TRow&) { return dsPause; };
    Conn.DoPrint(nullptr, "hello", false, Continue, 3);
    EXPECT_FALSE(Continue);
}

// The check comes before anything is opened: there is not even a closing C, and the message in
// ErrorMsg is the only sign.
TEST_F(LoadFrameScript, AMissingFileRunsNothing) {
    EXPECT_TRUE(Conn.ProcessScriptFile("/no/such/dir/sync.sql"));
    EXPECT_EQ(Conn.ErrorMsg(), "Script File \"/no/such/dir/sync.sql\" was not found");
    EXPECT_EQ(Events.Order, "");
    EXPECT_TRUE(Db.Asked().isEmpty());
}

TEST_F(LoadFrameScript, RunsAScriptFile) {
    QTemporaryDir Dir;
    QFile F(Dir.filePath("run.sql"));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(KBatches.toUtf8());
    // Closed before the run so that the buffered text is on disk when the file is read.
    F.close();
    EXPECT_TRUE(Conn.ProcessScriptFile(F.fileName()));
    EXPECT_EQ(Events.Order, "HRHRRRC");
}

// An unexpected failure must not pass for a good run.
TEST_F(LoadFrameScript, AnUnexpectedFailureIsLeftInErrorMsg) {
    Conn.FailCreate = true;
    EXPECT_TRUE(Conn.ProcessScriptBlock(KBatches));
    EXPECT_EQ(Conn.ErrorMsg(), "Communication link failure");
    EXPECT_EQ(Events.Order, "");
    EXPECT_TRUE(Db.Asked().isEmpty());
}

// MaxPacketSize is what the connection is told, DMLBuffer what the splitter must then get.
struct TPacketCase {
    const char* Name;
    int MaxPacketSize;
    int DMLBuffer;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TPacketCase; without it a failing case would be shown as raw bytes.
void PrintTo(const TPacketCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class LoadFrameScriptPacket : public LoadFrameScript, public testing::WithParamInterface<TPacketCase> {};

TEST_P(LoadFrameScriptPacket, SizesTheDMLBufferToThePacket) {
    Conn.MaxPacketSize = GetParam().MaxPacketSize;
    EXPECT_TRUE(Conn.ProcessScriptBlock("SELECT 1 AS a\n"));
    EXPECT_EQ(Conn.DMLBuffer, GetParam().DMLBuffer);
}

// Above 1024 the buffer is nine tenths of the packet without the fraction: 4096 gives 3686.4, so
// 3686, and 1025 gives 922.5, so 922. At 1024 or less, including -1, it is 4194304; the last two
// cases hold that border.
const TPacketCase KPacketCases[] = {
    {"packet_4096", 4096, 3686},
    {"not_reported", -1, 4194304},
    {"packet_1024", 1024, 4194304},
    {"packet_1025", 1025, 922},
};

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Packets, LoadFrameScriptPacket, testing::ValuesIn(KPacketCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// There is no GO here: the semicolons alone must split the text into two statements, each with its
// own header and row.
TEST(LoadFrameScriptMySql, TwoSelectsStreamTwoResults) {
    ZELVO_REQUIRE_MARIADB(Server);
    auto Db = CreateDbConnection(MariaDbParams(Server));
    TMySQLConnection Settings;
    TDacPhysicalConnect Conn(*Db, "IFNULL");
    Conn.SetConnection(&Settings);
    TDataEvents Events;
    Events.Attach(Conn);
    EXPECT_TRUE(Conn.ProcessScriptBlock("SELECT 1 AS a;\nSELECT 2 AS b, 'x' AS c;\n"));
    EXPECT_EQ(Events.Order, "HRHRC");
    ASSERT_EQ(Events.Headers.size(), 2);
    EXPECT_EQ(Events.Headers[1].ColHeader.size(), 2);
    EXPECT_EQ(Events.Rows[1].Cells, QStringList({"2", "x"}));
    EXPECT_EQ(Conn.ErrorMsg(), "");
    EXPECT_FALSE(Db->Connected());
}

// Script run on the test server by the base connection, its rows in Events; WarnUnchanged as a data script's run
// sets it. Returns the run's ErrorMsg.
QString RunOnServer(const TMariaDbTestServer& Server, const QString& Script, bool WarnUnchanged, TDataEvents& Events) {
    auto Db = CreateDbConnection(MariaDbParams(Server));
    TMySQLConnection Settings;
    Settings.WarnUnchangedRows = WarnUnchanged;
    TDacPhysicalConnect Conn(*Db, "IFNULL");
    Conn.SetConnection(&Settings);
    Events.Attach(Conn);
    EXPECT_TRUE(Conn.ProcessScriptBlock(Script));
    return Conn.ErrorMsg();
}

// A data script's row statement that finds no row to change (a key that differs by case only on a case-sensitive
// target, a row that is gone) is a warning with its line; any other script runs such a statement without a word.
TEST(LoadFrameScriptMySql, ADataScriptRowStatementThatChangesNoRowWarnsWithItsLine) {
    ZELVO_REQUIRE_MARIADB(Server);
    const QString Script =
        QStringLiteral("CREATE TEMPORARY TABLE t (id VARCHAR(5) COLLATE utf8mb4_bin PRIMARY KEY, v INT);\n"
                       "INSERT INTO t VALUES ('a', 1), ('b', 2);\n"
                       "UPDATE t SET v=5 WHERE id='a';\n"
                       "UPDATE t SET v=6 WHERE id='A';\n"
                       "-- the row is gone\n"
                       "DELETE from t WHERE id='c';\n"
                       "DELETE from t WHERE id='b';\n"
                       "UPDATE t SET v=7 WHERE v>100;\n");
    // The same seven statements run twice. As a data script, three match no row and warn, which
    // leaves 4 "Command executed" rows; otherwise all 7 report it.
    for (const bool DataScript : {true, false}) {
        SCOPED_TRACE(DataScript ? "a data script" : "another script");
        TDataEvents Events;
        EXPECT_EQ(RunOnServer(Server, Script, DataScript, Events), "");
        QStringList Warned;
        int Executed = 0;
        for (const TDataEvents::TRow& R : Events.Rows) {
            ASSERT_EQ(R.Cells.size(), 2);
            // "1" would mean that a statement failed, and the warning counts would then prove
            // nothing.
            EXPECT_NE(R.Cells[1], "1") << R.Cells[0].toStdString();
            if (R.Cells[1] == "2") Warned << R.Cells[0];
            if (R.Cells[0] == "Command executed") ++Executed;
        }
        if (!DataScript) {
            EXPECT_EQ(Warned, QStringList());
            EXPECT_EQ(Executed, 7);
            continue;
        }
        // The second warning shows the comment above the DELETE as part of the statement, but its
        // line is 6, that of the DELETE itself.
        EXPECT_EQ(Warned, QStringList({"No row was changed (Line:4)\r\nIn: UPDATE t SET v=6 WHERE id='A';",
                                       "No row was changed (Line:6)\r\nIn: -- the row is gone\nDELETE from t WHERE "
                                       "id='c';",
                                       "No row was changed (Line:8)\r\nIn: UPDATE t SET v=7 WHERE v>100;"}));
        EXPECT_EQ(Executed, 4);
    }
}

// A password in a statement the run writes out (a failure's "In:", a warning of a row statement) is masked there, and
// so in every log and on standard error that show the run's rows.
TEST(LoadFrameScriptMySql, APasswordInAStatementShownIsMasked) {
    // The table stays empty, so both UPDATEs warn, and the two account statements fail on a login
    // that does not exist. With the CREATE left out as "0", four rows remain. The three passwords
    // share the start "zkw", so one search finds any of them.
    ZELVO_REQUIRE_MARIADB(Server);
    const QString Script = QStringLiteral("CREATE TEMPORARY TABLE t (id INT PRIMARY KEY, pw VARCHAR(100));\n"
                                          "UPDATE t SET pw = PASSWORD('zkw1') WHERE id = 1;\n"
                                          "ALTER USER no_such_login@'%' IDENTIFIED BY 'zkw2';\n"
                                          "SET PASSWORD FOR no_such_login@'%' = PASSWORD('zkw3');\n"
                                          "UPDATE t SET pw = 'plain' WHERE id = 2;\n");
    TDataEvents Events;
    const QString ErrorMsg = RunOnServer(Server, Script, true, Events);
    QStringList Shown;
    for (const TDataEvents::TRow& R : Events.Rows)
        if (R.Cells.size() == 2 && R.Cells[1] != "0") Shown << R.Cells[0];
    ASSERT_EQ(Shown.size(), 4) << Shown.join(u'\n').toStdString();
    for (const QString& S : Shown)
        EXPECT_FALSE(S.contains(u"zkw")) << S.toStdString();
    EXPECT_FALSE(ErrorMsg.contains(u"zkw")) << ErrorMsg.toStdString();
    // Masking is not limited to the password: in such a statement the other values go too, even
    // the unquoted 1 after id.
    EXPECT_EQ(Shown[0], "No row was changed (Line:2)\r\nIn: UPDATE t SET pw = PASSWORD('...') WHERE id = '...';");
    // Only the end is compared, since the text before "In:" is the server's own message.
    EXPECT_TRUE(Shown[1].endsWith("\r\nIn: ALTER USER no_such_login@'...' IDENTIFIED BY '...';"))
        << Shown[1].toStdString();
    EXPECT_TRUE(Shown[2].endsWith("\r\nIn: SET PASSWORD FOR no_such_login@'...' = PASSWORD('...');"))
        << Shown[2].toStdString();
    // A statement that names no password shows as it was sent.
    EXPECT_EQ(Shown[3], "No row was changed (Line:5)\r\nIn: UPDATE t SET pw = 'plain' WHERE id = 2;");
}

} // namespace
