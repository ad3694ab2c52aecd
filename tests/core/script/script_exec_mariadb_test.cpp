/*
 * Runs a script file through TScriptExec2 against a real MariaDB server, with the batches executed
 * on an open connection. RunOnServer loads the file, sends each batch from the OnRunScript handler
 * and collects errors, prints and rows. The test runs the same file twice, first carrying on after
 * the failing statement and then stopping at it, and compares what is left in the tables. The
 * second run depends on the DROP statements at the head of the script clearing what the first one
 * made.
 */
#include "core/script/script_exec.h"

#include "platform/dac/db_connection_factory.h"
#include "platform/dac/db_error.h"
#include "platform/dac/db_query.h"
#include "tests/platform/dac_test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Line 17 fails: its table does not exist.
const char kScript[] = "-- script run through the splitter\n"                                  //  1
                       "DROP TRIGGER IF EXISTS sx_items_ai;\n"                                 //  2
                       "DROP PROCEDURE IF EXISTS sx_add; DROP FUNCTION IF EXISTS sx_double;\n" //  3
                       "DROP TABLE IF EXISTS sx_log, sx_items;\n"                              //  4
                       "CREATE TABLE sx_items (id INT PRIMARY KEY, name VARCHAR(40)) CHARACTER SET utf8mb4;\n"
                       "CREATE TABLE sx_log (item_id INT, note VARCHAR(40));\n" //  6
                       "INSERT INTO sx_items VALUES (1, 'Zürich'); INSERT INTO sx_items VALUES (2, 'b'); -- two\n"
                       "DELIMITER $$\n"                                                              //  8
                       "CREATE PROCEDURE sx_add(IN p_id INT, IN p_name VARCHAR(40))\n"               //  9
                       "BEGIN\n"                                                                     // 10
                       "  INSERT INTO sx_items VALUES (p_id, p_name);\n"                             // 11
                       "END$$\n"                                                                     // 12
                       "CREATE FUNCTION sx_double(x INT) RETURNS INT DETERMINISTIC RETURN x * 2$$\n" // 13
                       "CREATE TRIGGER sx_items_ai AFTER INSERT ON sx_items FOR EACH ROW\n"          // 14
                       "BEGIN INSERT INTO sx_log VALUES (NEW.id, 'added'); END$$\n"                  // 15
                       "DELIMITER ;\n"                                                               // 16
                       "INSERT INTO sx_missing VALUES (1);\n"                                        // 17
                       "SELECT 'Objects created';\n"                                                 // 18
                       "CALL sx_add(3, 'c');\n"                                                      // 19
                       "SELECT id, sx_double(id) AS d FROM sx_items ORDER BY id;\n";                 // 20

struct TServerRun {
    QStringList Errors; // message start and RowsProcessed of each failed batch
    QStringList Prints;
    QStringList Rows; // rows of the queries
    int Batches = 0;
};

// The handlers refer to run and c, so both must outlive the call to ProcessScript, which raises
// them. The language is set before the file is loaded.
TServerRun RunOnServer(TDbConnection& c, const QString& fileName, bool continueAfterError) {
    TServerRun run;
    TScriptExec2 exec;
    exec.SetLang(ltMySQL);
    exec.OnRunScript = [&](TScriptExec2*, const QString& script, bool select, bool& cont, int rows, QString& err) {
        ++run.Batches;
        try {
            // The runner's own verdict decides the path: a batch flagged as a query is opened and
            // its rows read, any other is only executed. The first two columns are read, so a
            // query in the script must return at least two.
            if (select) {
                auto q = c.CreateQuery();
                q->SQL() << script;
                q->Open();
                for (; !q->Eof(); q->Next())
                    run.Rows << q->Field(0).AsString() + u':' + q->Field(1).AsString();
            } else {
                c.Execute(script);
            }
        } catch (const EDbError& e) {
            // A database error is caught here and does not leave the handler. Its text goes back
            // through err, and cont tells the runner whether to go on.
            err = e.Message();
            // The second mark is 1 if the message names the missing table, so "16@1" means the
            // expected failure at the expected place.
            run.Errors << QStringLiteral("%1@%2").arg(rows).arg(e.Message().contains(QStringLiteral("sx_missing")));
            cont = continueAfterError;
        }
    };
    exec.OnPrint = [&](TScriptExec2*, const QString& text, bool, bool&, int rows) {
        run.Prints << QStringLiteral("%1@%2").arg(text).arg(rows);
    };
    exec.LoadFromFile(fileName);
    exec.ProcessScript();
    exec.Finish();
    return run;
}

// Reads the first column of the first row without testing Eof, so the query must return a row, as
// COUNT(*) does.
int Count(TDbConnection& c, const QString& sql) {
    auto q = c.CreateQuery();
    q->SQL() << sql;
    q->Open();
    return q->Field(0).AsInteger();
}

TEST(ScriptExecMariaDb, RunsAMultiBatchScriptFile) {
    ZELVO_REQUIRE_MARIADB(server);
    auto c = CreateDbConnection(MariaDbParams(server));
    c->Open();
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("run.sql"));
    {
        // The inner block closes the file before the runner opens it.
        QFile f(fileName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kScript); // UTF-8 without a mark
    }

    const TServerRun run = RunOnServer(*c, fileName, true);
    EXPECT_EQ(run.Errors, QStringList{QStringLiteral("16@1")}); // written "(Line:17)" by the connection
    // Selecting a lone literal is reported as a print and is not sent to the server.
    EXPECT_EQ(run.Prints, QStringList{QStringLiteral("SELECT Objects created;@17")});
    // Rows 1 and 2 come from the INSERTs and row 3 from the CALL; the second value is the id
    // doubled by sx_double.
    EXPECT_EQ(run.Rows, (QStringList{QStringLiteral("1:2"), QStringLiteral("2:4"), QStringLiteral("3:6")}));
    // Four drops, two tables, two inserts, three routines, the failing insert, the call and the
    // last query make 14. DELIMITER lines and the print do not count.
    EXPECT_EQ(run.Batches, 14);
    EXPECT_EQ(Count(*c, QStringLiteral("SELECT COUNT(*) FROM sx_items")), 3);
    // The trigger is created after the first two inserts, so it logs only the row added by the
    // procedure.
    EXPECT_EQ(Count(*c, QStringLiteral("SELECT COUNT(*) FROM sx_log WHERE item_id = 3")), 1);
    auto q = c->CreateQuery();
    q->SQL() << QStringLiteral("SELECT name FROM sx_items WHERE id = 1");
    q->Open();
    EXPECT_EQ(q->Field(0).AsString(), QString::fromUtf8("Zürich"));

    // Stopping at the failure leaves the later statements unrun.
    const TServerRun stopped = RunOnServer(*c, fileName, false);
    EXPECT_EQ(stopped.Errors, QStringList{QStringLiteral("16@1")});
    EXPECT_TRUE(stopped.Prints.isEmpty());
    EXPECT_TRUE(stopped.Rows.isEmpty());
    // The run ends before the CALL, so only the two plain inserts are there, and the recreated log
    // table is empty.
    EXPECT_EQ(Count(*c, QStringLiteral("SELECT COUNT(*) FROM sx_items")), 2);
    EXPECT_EQ(Count(*c, QStringLiteral("SELECT COUNT(*) FROM sx_log")), 0);
    c->Execute(QStringLiteral("DROP TRIGGER IF EXISTS sx_items_ai"));
    c->Execute(QStringLiteral("DROP PROCEDURE IF EXISTS sx_add"));
    c->Execute(QStringLiteral("DROP FUNCTION IF EXISTS sx_double"));
    c->Execute(QStringLiteral("DROP TABLE IF EXISTS sx_log, sx_items"));
}

} // namespace
