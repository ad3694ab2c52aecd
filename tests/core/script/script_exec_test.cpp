/*
 * Pins down how TScriptExec2 cuts SQL Server, Oracle and MySQL scripts into batches and prints,
 * and how its handlers steer a run. A table of scripts goes through RunScript, and the recorded
 * events are compared in order with the expected ones. The other tests drive the runner directly
 * to check grouping limits, errors, stopping, reloading and line breaks. Handlers are set and the
 * text loaded before ProcessScript, which raises the events before it returns; its result is false
 * when nothing was loaded or a handler stopped the run. Tests that set no language get the SQL
 * Server rules.
 */
#include "core/script/script_exec.h"

#include "core/base/errors.h"
#include "tests/core/script/script_exec_support.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

struct TSplitCase {
    // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* Name;
    TLoadType Lang;
    const char* Script;
    // An empty list is a real expectation: a blank script must raise nothing.
    std::vector<const char*> Events;
};

void PrintTo(const TSplitCase& c, std::ostream* os) {
    *os << c.Name;
}

const TSplitCase kSplitCases[] = {
    // SQL Server
    {"go_lines_and_repeat_count", ltSQLServer, "select 1\ngo\nselect 2\nGO 5", {"Q@1 select 1", "Q@3 select 2"}},
    {"go_in_string_comment_or_brackets",
     ltSQLServer,
     "select 'go' -- go\nselect [go]\ngo",
     {"Q@2 select 'go' -- go\nselect [go]"}},
    {"go_only_as_first_word_of_its_line",
     ltSQLServer,
     "select x.go\nfrom t go\n  go\nselect 2",
     {"Q@2 select x.go\nfrom t go", "Q@3 select 2"}},
    {"begin_transaction_opens_no_block",
     ltSQLServer,
     "BEGIN TRANSACTION\nINSERT INTO t VALUES (1)\nCOMMIT\nGO\nBEGIN TRAN\nDELETE FROM t\nCOMMIT\nGO",
     {"B@3 BEGIN TRANSACTION\nINSERT INTO t VALUES (1)\nCOMMIT", "B@7 BEGIN TRAN\nDELETE FROM t\nCOMMIT"}},
    {"open_begin_swallows_go", ltSQLServer, "IF 1=1 BEGIN\nPRINT 'x'\nGO", {"B@2 IF 1=1 BEGIN\nPRINT 'x'\nGO"}},
    {"end_with_semicolon_closes_its_block",
     ltSQLServer,
     "IF 1=1\nBEGIN\n  SELECT 1;\nEND;\nGO\nselect 2",
     {"B@4 IF 1=1\nBEGIN\n  SELECT 1;\nEND;", "Q@5 select 2"}},
    {"procedure_is_one_batch",
     ltSQLServer,
     "CREATE PROCEDURE p AS BEGIN SELECT 1; SELECT 2; END\nGO 2\nselect 3",
     {"B@1 CREATE PROCEDURE p AS BEGIN SELECT 1; SELECT 2; END", "Q@2 select 3"}},
    {"statements_after_a_semicolon_still_run",
     ltSQLServer,
     "INSERT INTO t VALUES (1); INSERT INTO t VALUES (2);",
     {"B@0 INSERT INTO t VALUES (1)", "B@0 INSERT INTO t VALUES (2)"}},
    {"print_texts",
     ltSQLServer,
     "PRINT 'a' + 'b';\nPRINT N'abc'\nPRINT 'It''s'\nGO",
     {"P@0 a + b", "P@1 abc", "P@2 Its"}},
    {"print_then_statement",
     ltSQLServer,
     "PRINT 'Loading'\nINSERT INTO t VALUES (1)",
     {"P@0 Loading", "B@1 INSERT INTO t VALUES (1)"}},
    {"print_keeps_the_statements_before_it",
     ltSQLServer,
     "SET NOCOUNT ON\nPRINT 'start'\nUPDATE t SET a = 1\nGO",
     {"P@1 start", "B@3 SET NOCOUNT ON\nUPDATE t SET a = 1"}},
    {"go_after_a_print_ends_the_batch_before_it",
     ltSQLServer,
     "SET NOCOUNT ON\nPRINT 'creating v'\nGO\nCREATE VIEW v AS SELECT 1 AS a\nGO",
     {"B@2 SET NOCOUNT ON", "P@1 creating v", "B@4 CREATE VIEW v AS SELECT 1 AS a"}},
    {"zelvoexec_runs_as_query", ltSQLServer, "zelvoexec p\ngo", {"Q@1 exec p"}},
    {"with_statement_runs",
     ltSQLServer,
     "WITH c AS (SELECT 1 AS a)\nSELECT a FROM c\nGO",
     {"Q@2 WITH c AS (SELECT 1 AS a)\nSELECT a FROM c"}},
    {"tab_and_form_feed_copied", ltSQLServer, "select\t1\f2\ngo", {"Q@1 select\t1\f2"}},
    {"comment_only_script", ltSQLServer, "-- just a note", {"B@0 -- just a note"}},
    {"blank_script", ltSQLServer, "  \n\t\n", {}},
    // Oracle
    {"oracle_semicolon_then_slash_line",
     ltOracle,
     "DROP TABLE t;\n/\nSELECT a / b FROM t;",
     {"B@0 DROP TABLE t", "Q@2 SELECT a / b FROM t"}},
    {"oracle_table_without_semicolon", ltOracle, "CREATE TABLE t (a NUMBER);", {"B@0 CREATE TABLE t (a NUMBER)"}},
    {"oracle_procedure_ends_at_slash",
     ltOracle,
     "CREATE OR REPLACE PROCEDURE p IS BEGIN x := 4 / 2; END; /\n  /  \nCREATE TABLE u (b NUMBER);",
     {"B@1 CREATE OR REPLACE PROCEDURE p IS BEGIN x := 4 / 2; END; /", "B@2 CREATE TABLE u (b NUMBER)"}},
    {"oracle_aggregate_ends_at_semicolon",
     ltOracle,
     "CREATE FUNCTION f (x NUMBER) RETURN NUMBER AGGREGATE USING t_impl;\nSELECT 1 FROM dual;",
     {"B@0 CREATE FUNCTION f (x NUMBER) RETURN NUMBER AGGREGATE USING t_impl", "Q@1 SELECT 1 FROM dual"}},
    {"oracle_java_routine_waits_for_slash",
     ltOracle,
     "CREATE FUNCTION g RETURN NUMBER AS LANGUAGE JAVA NAME 'x.y';\n/",
     {"B@1 CREATE FUNCTION g RETURN NUMBER AS LANGUAGE JAVA NAME 'x.y';"}},
    {"oracle_anonymous_block", ltOracle, "BEGIN\n  NULL;\nEND;\n/", {"B@3 BEGIN\n  NULL;\nEND;"}},
    {"oracle_set_line_dropped", ltOracle, "SET DEFINE OFF\nDROP TABLE t;", {"B@1 DROP TABLE t"}},
    {"oracle_two_statements_on_a_line",
     ltOracle,
     "DELETE FROM t; DELETE FROM u;",
     {"B@0 DELETE FROM t", "B@0 DELETE FROM u"}},
    {"oracle_statement_terminators_left_out",
     ltOracle,
     "DROP TABLE t ;\nDELETE FROM t;\nDROP PROCEDURE p;",
     {"B@0 DROP TABLE t", "B@1 DELETE FROM t", "B@2 DROP PROCEDURE p"}},
    {"oracle_lines_counted_after_a_string_over_lines",
     ltOracle,
     "COMMENT ON TABLE t IS 'a\nb\nc';\nDROP TABLE t;\nDROP TABLE u;",
     {"B@2 COMMENT ON TABLE t IS 'a\nb\nc'", "B@3 DROP TABLE t", "B@4 DROP TABLE u"}},
    {"oracle_remark_is_its_line",
     ltOracle,
     "rem It's done.\nINSERT INTO t VALUES (1);\nREMARK if you do not enter a tablespace\nrem end of the script\n"
     "INSERT INTO t VALUES (2);",
     {"P@0 It's done.", "B@1 INSERT INTO t VALUES (1)", "P@2 if you do not enter a tablespace", "P@3 end of the script",
      "B@4 INSERT INTO t VALUES (2)"}},
    {"oracle_statements_that_are_no_plsql_end_at_semicolon",
     ltOracle,
     "ALTER SESSION SET CURRENT_SCHEMA = app;\nCREATE USER u IDENTIFIED BY p;\nALTER TYPE t COMPILE;\n"
     "CREATE EDITIONABLE VIEW v AS SELECT 1 AS a FROM dual;\nDROP TABLE t;",
     {"B@0 ALTER SESSION SET CURRENT_SCHEMA = app", "B@1 CREATE USER u IDENTIFIED BY p", "B@2 ALTER TYPE t COMPILE",
      "B@3 CREATE EDITIONABLE VIEW v AS SELECT 1 AS a FROM dual", "B@4 DROP TABLE t"}},
    {"oracle_plsql_units_end_at_slash",
     ltOracle,
     "CREATE OR REPLACE TYPE t AS OBJECT (a NUMBER, MEMBER FUNCTION f RETURN NUMBER);\n/\n"
     "CREATE OR REPLACE TYPE BODY t AS MEMBER FUNCTION f RETURN NUMBER IS BEGIN RETURN 1; END; END;\n/\n"
     "CREATE EDITIONABLE PACKAGE p AS PROCEDURE q; END;\n/",
     {"B@1 CREATE OR REPLACE TYPE t AS OBJECT (a NUMBER, MEMBER FUNCTION f RETURN NUMBER);",
      "B@3 CREATE OR REPLACE TYPE BODY t AS MEMBER FUNCTION f RETURN NUMBER IS BEGIN RETURN 1; END; END;",
      "B@5 CREATE EDITIONABLE PACKAGE p AS PROCEDURE q; END;"}},
    {"oracle_client_commands_are_not_sent",
     ltOracle,
     "PROMPT Creating t's table\nDEFINE ts = users\n@@setup.sql\n@ other.sql\nSPOOL out.log\n"
     "WHENEVER SQLERROR EXIT 1\nACCEPT x PROMPT 'Value? '\nDROP TABLE t;\nSHOW ERRORS",
     {"P@0 Creating t's table", "P@1 client command not run: DEFINE ts = users",
      "P@2 client command not run: @@setup.sql", "P@3 client command not run: @ other.sql",
      "P@4 client command not run: SPOOL out.log", "P@5 client command not run: WHENEVER SQLERROR EXIT 1",
      "P@6 client command not run: ACCEPT x PROMPT 'Value? '", "B@7 DROP TABLE t",
      "P@8 client command not run: SHOW ERRORS"}},
    {"oracle_command_after_a_statement_and_a_remark",
     ltOracle,
     "SELECT 1 FROM dual;\nrem x\nPrompt p\nSELECT 2 FROM dual;\nREM y\nSPOOL off\nREMARK z\nDESC t",
     {"Q@0 SELECT 1 FROM dual", "P@1 x", "P@2 p", "Q@3 SELECT 2 FROM dual", "P@4 y",
      "P@5 client command not run: SPOOL off", "P@6 z", "P@7 client command not run: DESC t"}},
    {"oracle_hyphen_continues_a_command",
     ltOracle,
     "HOST echo a -\n  b\nCOL name -\nFORMAT a20 -\nHEADING 'N'\nPROMPT one -\ntwo\nSET LINESIZE 200 -\n PAGESIZE 0\n"
     "DROP TABLE t;",
     {"P@0 client command not run: HOST echo a b", "P@2 client command not run: COL name FORMAT a20 HEADING 'N'",
      "P@5 one two", "B@9 DROP TABLE t"}},
    {"oracle_shortened_and_rarer_commands",
     ltOracle,
     "describe hr.emp\nho ls\nPRO short\nVAR n NUMBER\nTIMING START t\nBREAK ON a\nCOMPUTE SUM OF b ON a\n"
     "TTITLE 'x'\nSTARTUP\nA , c\nCOPY FROM u/p@db TO v/\"q@w\"@db2 CREATE t USING SELECT 1 FROM dual\n"
     "COMMIT;",
     {"P@0 client command not run: describe hr.emp", "P@1 client command not run: ho ls", "P@2 short",
      "P@3 client command not run: VAR n NUMBER", "P@4 client command not run: TIMING START t",
      "P@5 client command not run: BREAK ON a", "P@6 client command not run: COMPUTE SUM OF b ON a",
      "P@7 client command not run: TTITLE 'x'", "P@8 client command not run: STARTUP",
      "P@9 client command not run: A , c",
      "P@10 client command not run: COPY FROM u/***@db TO v/***@db2 CREATE t USING SELECT 1 FROM dual", "B@11 COMMIT"}},
    {"oracle_execute_runs_as_a_block",
     ltOracle,
     "EXEC dbms_stats.gather_table_stats('HR', -\n  'EMP');\nexecute p\nSELECT 1 FROM dual;",
     {"B@1 BEGIN dbms_stats.gather_table_stats('HR', 'EMP'); END;", "B@2 BEGIN p; END;", "Q@3 SELECT 1 FROM dual"}},
    {"oracle_xquery_runs_to_its_slash_line",
     ltOracle,
     "XQUERY for $i in (1, 2)\nreturn $i\n/\nDROP TABLE t;",
     {"P@0 client command not run: XQUERY for $i in (1, 2)\nreturn $i", "B@3 DROP TABLE t"}},
    {"oracle_command_words_inside_statements_stay",
     ltOracle,
     "SELECT a\nFROM t\nSTART WITH a = 1\nCONNECT BY PRIOR a = b;\nCOMMENT ON TABLE t IS 'x';",
     {"Q@3 SELECT a\nFROM t\nSTART WITH a = 1\nCONNECT BY PRIOR a = b", "B@4 COMMENT ON TABLE t IS 'x'"}},
    // MySQL
    {"mysql_slash_delimiter",
     ltMySQL,
     "DELIMITER //\nCREATE PROCEDURE p()\nBEGIN\n  SELECT 1;\nEND//\nDELIMITER ;\nSELECT * FROM t;",
     {"B@4 CREATE PROCEDURE p()\nBEGIN\n  SELECT 1;\nEND", "Q@6 SELECT * FROM t"}},
    {"mysql_dollar_delimiter",
     ltMySQL,
     "DELIMITER $$\nCREATE PROCEDURE p() BEGIN SELECT 1; END$$\nCREATE FUNCTION f() RETURNS INT RETURN 1$$\n"
     "DELIMITER ;\nCALL p();",
     {"B@1 CREATE PROCEDURE p() BEGIN SELECT 1; END", "B@2 CREATE FUNCTION f() RETURNS INT RETURN 1", "B@4 CALL p();"}},
    {"mysql_second_delimiter_of_another_length",
     ltMySQL,
     "DELIMITER $$\nSELECT 1$$\nDELIMITER $$$\nSELECT 2$$$\nDELIMITER ;\nSELECT 3;",
     {"B@1 SELECT 1", "B@3 SELECT 2", "Q@5 SELECT 3"}},
    {"mysql_procedure_without_delimiter",
     ltMySQL,
     "CREATE PROCEDURE p() BEGIN SELECT 1; END;\nSELECT 2;",
     {"B@0 CREATE PROCEDURE p() BEGIN SELECT 1; END;", "Q@1 SELECT 2"}},
    {"mysql_definer_before_procedure",
     ltMySQL,
     "CREATE DEFINER=`root`@`%` PROCEDURE p() BEGIN IF 1 THEN SELECT 1; END IF; END;",
     {"B@0 CREATE DEFINER=`root`@`%` PROCEDURE p() BEGIN IF 1 THEN SELECT 1; END IF; END;"}},
    {"mysql_with_statement_runs",
     ltMySQL,
     "WITH c AS (SELECT 1 AS a) SELECT a FROM c;",
     {"Q@0 WITH c AS (SELECT 1 AS a) SELECT a FROM c"}},
    {"mysql_show_is_query", ltMySQL, "SHOW TABLES;", {"Q@0 SHOW TABLES"}},
    {"mysql_select_of_a_literal_prints",
     ltMySQL,
     "SELECT 'Step 1 done';\n-- note\nSELECT 'a', 'b';",
     {"P@0 SELECT Step 1 done;", "Q@2 -- note\nSELECT 'a', 'b'"}},
    {"mysql_select_inside_a_statement",
     ltMySQL,
     "SET @a = (SELECT 1);\nSELECT @a;",
     {"B@0 SET @a = (SELECT 1)", "Q@1 SELECT @a"}},
    {"mysql_delimiter_word_with_semicolon", ltMySQL, "DELIMITER;\nSELECT 1;", {"B@0 DELIMITER;", "Q@1 SELECT 1"}},
    {"mysql_lines_counted_after_a_string_over_lines",
     ltMySQL,
     "INSERT INTO t VALUES (1, 'a\nb\nc');\nUPDATE t SET a = 'x\ny';\nDROP TABLE t;",
     {"B@2 INSERT INTO t VALUES (1, 'a\nb\nc')", "B@4 UPDATE t SET a = 'x\ny';", "B@5 DROP TABLE t;"}},
    {"mysql_table_and_column_comments_start_nothing",
     ltMySQL,
     "CREATE TABLE t (a INT) COMMENT 'abc';\nDROP TABLE t;\nALTER TABLE t ADD COLUMN c int COMMENT 'plain';\n"
     "ALTER TABLE t COMMENT 'c';\nUPDATE t SET comment = 1;",
     {"B@0 CREATE TABLE t (a INT) COMMENT 'abc';", "B@1 DROP TABLE t;",
      "B@2 ALTER TABLE t ADD COLUMN c int COMMENT 'plain';", "B@3 ALTER TABLE t COMMENT 'c';",
      "B@4 UPDATE t SET comment = 1;"}},
    {"mysql_client_commands_are_not_sent",
     ltMySQL,
     "source setup.sql\n\\. other.sql\nSELECT 1;",
     {"P@0 client command not run: source setup.sql", "P@1 client command not run: \\. other.sql", "Q@2 SELECT 1"}},
    // a session whose mode takes backslashes as plain characters: a text may end in one
    {"mysql_backslashes_follow_the_mode_the_script_sets",
     ltMySQL,
     "SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_BACKSLASH_ESCAPES';\nDELIMITER $$\nCREATE TRIGGER g BEFORE INSERT ON "
     "t "
     "FOR EACH ROW SET NEW.a = '\\'$$\nDELIMITER ;\nUPDATE t SET a = 'c:\\';\n-- back\nSET SQL_MODE=@OLD_SQL_MODE;\n"
     "UPDATE t SET a = 'it\\'s';\nDROP TABLE t;",
     {"B@0 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_BACKSLASH_ESCAPES';",
      "B@2 CREATE TRIGGER g BEFORE INSERT ON t FOR EACH ROW SET NEW.a = '\\'", "B@4 UPDATE t SET a = 'c:\\';",
      "B@6 -- back\nSET SQL_MODE=@OLD_SQL_MODE;", "B@7 UPDATE t SET a = 'it\\'s';", "B@8 DROP TABLE t;"}},
    {"mysql_statements_and_comment_after_semicolon",
     ltMySQL,
     "INSERT INTO t VALUES (1); INSERT INTO t VALUES (2); -- done\n# end",
     {"B@0 INSERT INTO t VALUES (1)", "B@0 INSERT INTO t VALUES (2)", "B@1 # end"}},
};

class ScriptExecSplit : public testing::TestWithParam<TSplitCase> {};

// The lists are compared whole, so order matters as much as text. A PRINT in the middle of a batch
// comes before the batch around it: "P@1 start", then "B@3" with both statements. When go follows
// the PRINT, the batch before it comes first: "B@2", then "P@1".
TEST_P(ScriptExecSplit, GivesTheBatchesAndPrints) {
    const TSplitCase& c = GetParam();
    const TScriptLog log = RunScript(c.Lang, QString::fromUtf8(c.Script));
    QStringList expected;
    for (const char* e : c.Events)
        expected << QString::fromUtf8(e);
    EXPECT_EQ(log.Events, expected);
    // True also for the blank script and for client commands that are not run: those are reported
    // as prints and do not count as a failure.
    EXPECT_TRUE(log.Result);
}

// The names are given by the cases, so a failing one can be picked out by name instead of by
// index.
INSTANTIATE_TEST_SUITE_P(Dialects, ScriptExecSplit, testing::ValuesIn(kSplitCases),
                         [](const testing::TestParamInfo<TSplitCase>& info) { return std::string(info.param.Name); });

// Counts the statements of each batch of a script of INSERTs written without semicolons, after head.
std::vector<int> DMLGroups(int statements, int maxBuffer, const QString& head = QString()) {
    QString script = head;
    // There is no go and no semicolon between the statements, so any cut is the runner's own
    // doing.
    for (int i = 0; i < statements; ++i)
        script += QStringLiteral("INSERT INTO t VALUES (%1)\n").arg(i);
    std::vector<int> groups;
    TScriptExec2 exec;
    exec.OnRunScript = [&](TScriptExec2*, const QString& text, bool, bool&, int, QString&) {
        // The word occurs once in each statement and not in the head that is used, so counting it
        // counts statements.
        groups.push_back(int(text.count(QStringLiteral("INSERT"))));
        if (maxBuffer > 0) {
            // The limit may be overshot by the statement that crosses it. The longest one in the
            // run of 40 has 26 characters with its line break, so 40 leaves room for one but not
            // for two.
            EXPECT_LT(text.size(), maxBuffer + 40);
        }
    };
    // A maxBuffer of 0 keeps the runner's default size.
    if (maxBuffer > 0) exec.MaxDMLBuffer = maxBuffer;
    exec.Load(script);
    EXPECT_TRUE(exec.ProcessScript());
    return groups;
}

TEST(ScriptExecDML, GroupsStatementsUpToTheLimits) {
    // With the default limits 1200 statements fall into three batches, and 502 + 501 + 197 is 1200
    // again. The last group is sent at the end of the script without a delimiter.
    EXPECT_EQ(DMLGroups(1200, 0), (std::vector<int>{502, 501, 197}));
    // A variable lives only in its batch: a batch that declares one goes whole.
    EXPECT_EQ(DMLGroups(1200, 0, QStringLiteral("DECLARE @seen TABLE (n int)\n")), (std::vector<int>{1200}));
    // Forty statements of 25 or 26 characters come to 1030. As each batch must stay under 240, at
    // least five are needed; the exact split is left open.
    const std::vector<int> small = DMLGroups(40, 200);
    ASSERT_GT(small.size(), 4u);
    int total = 0;
    for (int n : small)
        total += n;
    // The sum shows that no statement was lost or sent twice at a cut.
    EXPECT_EQ(total, 40);
}

// The two refusals differ: with nothing loaded the call quietly answers false, but with a script
// loaded and no OnRunScript it raises.
TEST(ScriptExecRun, RefusesToRunWithoutLoadOrHandler) {
    TScriptExec2 exec;
    EXPECT_FALSE(exec.ProcessScript());
    exec.Load(QStringLiteral("select 1"));
    // Caught by hand because the message is checked as well as the type. FAIL covers the case
    // where nothing is raised.
    try {
        exec.ProcessScript();
        FAIL() << "no exception";
    } catch (const EZelvoError& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("OnRunScript must be set before TScriptExec.ProcessScript can be called."));
    }
    // Finish has to bear being called after a run that raised, and a second time in a row.
    exec.Finish();
    exec.Finish();
}

// Covers three outcomes of one failing batch: without an error handler the exception leaves
// ProcessScript, with one the run goes on, and with one that answers false it ends.
TEST(ScriptExecRun, AnErrorOfABatchPropagatesOrGoesToTheErrorHandler) {
    const QString script = QStringLiteral("select 1\ngo\nselect 2\ngo\n");
    TScriptExec2 exec;
    QStringList ran;
    exec.OnRunScript = [&](TScriptExec2*, const QString& text, bool, bool&, int, QString&) {
        ran << LogText(text);
        // Only the first batch fails, judged by the length of ran, which is why ran is cleared
        // before each new run.
        if (ran.size() == 1) throw std::runtime_error("boom");
    };
    exec.Load(script);
    // The exception arrives with its own type, and the second batch is not run.
    EXPECT_THROW(exec.ProcessScript(), std::runtime_error);
    EXPECT_EQ(ran, QStringList{QStringLiteral("select 1")});

    QStringList errors;
    exec.OnScriptError = [&](TScriptExec2*, const QString& message, const QString& statement, bool& cont, int rows) {
        errors << QStringLiteral("%1|%2|%3|%4").arg(message, LogText(statement)).arg(cont ? 1 : 0).arg(rows);
    };
    ran.clear();
    // The script is loaded afresh after the exception, without a Finish in between.
    exec.Load(script);
    EXPECT_TRUE(exec.ProcessScript());
    EXPECT_EQ(ran, (QStringList{QStringLiteral("select 1"), QStringLiteral("select 2")}));
    // The fields are the exception's text, the statement, the value of cont on entry and the line.
    // cont arrives as true, so a handler that leaves it alone continues. This line counts from 1:
    // the go on the second line gives 2 here, where a batch event would say 1.
    EXPECT_EQ(errors, QStringList{QStringLiteral("boom|select 1|1|2")});

    // An error handler answering false ends the run.
    exec.OnScriptError = [](TScriptExec2*, const QString&, const QString&, bool& cont, int) { cont = false; };
    ran.clear();
    exec.Load(script);
    EXPECT_FALSE(exec.ProcessScript());
    EXPECT_EQ(ran, QStringList{QStringLiteral("select 1")});
}

// Each script still has something to run after its first event, so a runner that ignored the
// answer would raise more than one. The cases take different ways through the splitter: plain
// batches, prints, INSERTs, a section with its own delimiter and a PL/SQL block.
TEST(ScriptExecRun, AHandlerAnsweringFalseStopsTheRun) {
    struct TStopCase {
        const char* Name;
        TLoadType Lang;
        const char* Script;
        // Counted from 0 over batches and prints together.
        int StopAt; // the event that answers false
        int Events; // events raised in all
    };
    const TStopCase cases[] = {
        {"batch", ltSQLServer, "select 1\ngo\nselect 2\ngo\nselect 3", 0, 1},
        {"print", ltSQLServer, "PRINT 'a'\nselect 2\ngo\nselect 3", 0, 1},
        {"dml_group", ltSQLServer, "INSERT INTO t VALUES (1)\nCREATE TABLE u (a int)\ngo\nselect 3", 0, 1},
        {"mysql_section", ltMySQL, "DELIMITER $$\nSELECT 1$$\nSELECT 2$$\nDELIMITER ;\nSELECT 3;", 0, 1},
        {"oracle_routine", ltOracle, "BEGIN NULL; END;\n/\nDROP TABLE t;", 0, 1},
    };
    for (const TStopCase& c : cases) {
        // Adds the case's name to any failure message, since all the cases share the same checks.
        SCOPED_TRACE(c.Name);
        int events = 0;
        TScriptExec2 exec;
        exec.OnRunScript = [&](TScriptExec2*, const QString&, bool, bool& cont, int, QString&) {
            // The old value of events is compared and then raised: with StopAt 0 the first event
            // sees 0 and answers false, and events ends at 1. OnPrint uses the same counter.
            cont = events++ != c.StopAt;
        };
        exec.OnPrint = [&](TScriptExec2*, const QString&, bool, bool& cont, int) { cont = events++ != c.StopAt; };
        exec.SetLang(c.Lang);
        exec.Load(QString::fromUtf8(c.Script));
        EXPECT_FALSE(exec.ProcessScript());
        EXPECT_EQ(events, c.Events);
    }
}

// Two delimiters with nothing between them raise no event, neither an empty batch nor one holding
// the delimiter's own text.
TEST(ScriptExecRun, ABatchThatIsTheDelimiterIsNotSent) {
    EXPECT_EQ(RunScript(ltSQLServer, QStringLiteral("go\ngo\n")).Events, QStringList());
    EXPECT_EQ(RunScript(ltMySQL, QStringLiteral(";\n;\n")).Events, QStringList());
}

// A missing OnPrint is allowed, unlike a missing OnRunScript: the print disappears, is not sent as
// a batch, and the run still succeeds.
TEST(ScriptExecRun, DropsPrintsWithoutAHandlerAndMarksAStrayBracket) {
    TScriptExec2 exec;
    QStringList ran;
    exec.OnRunScript = [&](TScriptExec2*, const QString& text, bool, bool&, int, QString&) { ran << LogText(text); };
    exec.Load(QStringLiteral("PRINT 'a'\nselect ) 1\ngo"));
    EXPECT_TRUE(exec.ProcessScript());
    EXPECT_EQ(ran, QStringList{QStringLiteral("select ) 1")});
    // The unmatched bracket only sets the flag. The batch has still been sent with its text
    // unchanged, so a caller that cares must look at ParseError itself.
    EXPECT_TRUE(exec.ParseError);
}

// One runner can serve several scripts, even in different languages. The handlers are set once and
// still work after Finish and the second Load.
TEST(ScriptExecRun, ReloadsAfterFinish) {
    TScriptExec2 exec;
    QStringList events;
    RecordEvents(exec, events);
    exec.Load(QStringLiteral("select 1"));
    EXPECT_TRUE(exec.ProcessScript());
    exec.Finish();
    exec.SetLang(ltMySQL);
    exec.Load(QStringLiteral("SELECT 2;"));
    EXPECT_TRUE(exec.ProcessScript());
    // The delimiter follows the language: it has become the MySQL semicolon, with nothing left
    // over from the SQL Server run.
    EXPECT_EQ(exec.ExecDelimiter, QStringLiteral(";"));
    EXPECT_EQ(events, (QStringList{QStringLiteral("Q@0 select 1"), QStringLiteral("Q@0 SELECT 2")}));
}

// The handler stores the raw text. LogText, which the other tests use, turns "\r\n" into "\n" and
// would hide a changed line break.
TEST(ScriptExecRun, BatchesKeepTheScriptsOwnLineBreaks) {
    for (const QString& br : {QStringLiteral("\n"), QStringLiteral("\r\n")}) {
        QStringList batches;
        TScriptExec2 exec;
        exec.OnRunScript = [&](TScriptExec2*, const QString& script, bool, bool&, int, QString&) { batches << script; };
        exec.SetLang(ltMySQL);
        exec.Load(
            QStringLiteral("DELIMITER //%1CREATE PROCEDURE p()%1BEGIN%1  SELECT 1;%1END//%1DELIMITER ;%1").arg(br));
        EXPECT_TRUE(exec.ProcessScript());
        // The DELIMITER lines are instructions to the runner and raise no batch, which leaves the
        // procedure alone. ASSERT, because the next check reads the first element.
        ASSERT_EQ(batches.size(), 1);
        EXPECT_EQ(batches[0].trimmed(), QStringLiteral("CREATE PROCEDURE p()%1BEGIN%1  SELECT 1;%1END").arg(br));
    }
}

// Other client commands are reported as prints and passed over, but a CONNECT goes to
// OnScriptError, where the handler can stop the statements after it from running on the present
// connection.
TEST(ScriptExecRun, AConnectCommandIsAnErrorWithItsLine) {
    TScriptExec2 exec;
    QStringList events;
    RecordEvents(exec, events);
    exec.OnScriptError = [&](TScriptExec2*, const QString& msg, const QString& statement, bool& Continue, int rows) {
        events << QStringLiteral("E@%1 %2 | %3").arg(rows).arg(msg, statement);
        // Ends the run, so DROP TABLE u raises no event in either script.
        Continue = false;
    };
    exec.SetLang(ltOracle);
    exec.Load(QStringLiteral("DROP TABLE t;\nCONNECT app/secret@db\nDROP TABLE u;"));
    EXPECT_FALSE(exec.ProcessScript());
    // The password is masked in the message and in the statement, so neither shows it in a log.
    // The error line counts from 1, so CONNECT on the second line is E@2, while the batch before
    // it has 0.
    EXPECT_EQ(events,
              (QStringList{QStringLiteral("B@0 DROP TABLE t"),
                           QStringLiteral("E@2 client command not run: CONNECT app/***@db | CONNECT app/***@db")}));

    // After a statement and a remark, shortened, continued, and with a quoted password: never sent.
    events.clear();
    // The hyphen joins the next line to the command with a single space, and the error keeps the
    // line on which the command starts: conn stands on the third line, hence E@3. The quoted
    // password holds a space and must be masked as one piece.
    exec.Load(QStringLiteral("SELECT 1 FROM dual;\nrem x\nconn sys/\"p w\"@db -\n AS SYSDBA\nDROP TABLE u;"));
    EXPECT_FALSE(exec.ProcessScript());
    EXPECT_EQ(events, (QStringList{QStringLiteral("Q@0 SELECT 1 FROM dual"), QStringLiteral("P@1 x"),
                                   QStringLiteral("E@3 client command not run: conn sys/***@db AS SYSDBA | "
                                                  "conn sys/***@db AS SYSDBA")}));
}

} // namespace
