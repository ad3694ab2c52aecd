/*
 * Runs synchronisations end to end: two databases are loaded from a test server, compared and
 * scripted, the script is run on the target, and the pair is loaded and compared again to see that
 * nothing differs. TSync keeps one project with its results and its script engine, so results have
 * to be there, from Compare or put in by hand, before Script finds something to write. RunScript
 * and Value each set up a connection of their own, so checks read what the server holds. Later
 * tests follow the rebuild of a table through strict copies, cut connections and rows left behind
 * by an interrupted run. A few suites work on objects in memory alone and need no server.
 */
#include "mysql/mysql_library.h"
#include "mysql/mysql_make_script.h"
#include "mysql/mysql_script_manager.h"
#include "mysql/mysql_script_writers.h"

#include "compare/compare_engine.h"
#include "core/model/compare_results.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/project/base_project.h"
#include "core/settings/base_connection.h"
#include "core/settings/map_list.h"
#include "mysql/mysql_load.h"
#include "mysql/mysql_physical_connect.h"
#include "platform/dac/db_connection.h"
#include "platform/dac/db_query.h"
#include "schema/mysql/mysql_code.h"
#include "schema/mysql/mysql_registration.h"
#include "schema/mysql/mysql_schema.h"
#include "schema/mysql/mysql_table.h"
#include "tests/mysql/mysql_test_db.h"
#include "tests/support/qstring_printer.h"
#include "tests/support/severing_proxy.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <tuple>

namespace {

// Records the queued steps before the manager writes them (writing clears them).
class TRecordingManager : public TMySQLScriptManager {
public:
    using TMySQLScriptManager::TMySQLScriptManager;
    // Notes each step as drop action, slash, create action, for example
    // tdDropObject/tdCreateObject. The list is emptied first, so a second run of one manager does
    // not add to the first.
    void GoMakeScripts() override {
        Steps.clear();
        for (TPersistent* P : *DependentList()) {
            auto* D = static_cast<TDependItem*>(P);
            Steps << QStringLiteral("%1/%2").arg(DescriptionToText(D->DropAction), DescriptionToText(D->CreateAction));
        }
        // Has to come after the loop; called earlier, it would leave nothing to record.
        TMySQLScriptManager::GoMakeScripts();
    }
    QStringList Steps;
};

// A project over two MySQL schemas, the compare and the engine's script.
struct TSync {
    // Callers release their schemas into this constructor, so from here on the project is what
    // holds them.
    TSync(TMySQLSchema* Source, TMySQLSchema* Target) {
        // Set before anything reads the options, so that the compare and the scripter both work
        // with the MySQL kind.
        Project.ReadOptions()->WriteOptionsType(otMySQLComp);
        Project.SetSourceSchema(Source);
        Project.SetTargetSchema(Target);
        // two MySQL sides: the source database maps onto the target one
        TMapItem* Map = Project.ReadMapList()->Add();
        Map->WriteSourceName(Source->DatabaseName);
        Map->WriteTargetName(Target->DatabaseName);
        Map->ObjectType = mtSchema;
    }

    // The engine lives for this call alone. The results stay with the project, where Differences
    // and Script read them, and on failure the message is copied out before the engine goes.
    bool Compare() {
        TCompareEngine Engine(&Project);
        if (!Engine.CompareSchemas()) {
            Error = Engine.ErrorMsg();
            return false;
        }
        return true;
    }

    // Also false when there are no results, so it means something only after a Compare that
    // returned true.
    bool HasDifference() const { return Project.CompareResults() && Project.CompareResults()->HasDifference(); }
    // The results that differ, with their changed properties.
    std::string Differences() const {
        QString R;
        if (TCompareResults* Results = Project.CompareResults())
            for (TPersistent* G : *Results->ResultGroups())
                for (TPersistent* P : *static_cast<TCompareResultGroup*>(G)->Results()) {
                    auto* C = static_cast<TCompareResult*>(P);
                    if (C->Status == osSame) continue;
                    // An object that exists on one side only has just one of the two pointers, so
                    // the name comes from whichever is set.
                    const TBasicObject* O = C->Source ? C->Source : C->Target;
                    // A space follows the name, so a case can look for "v " and not be satisfied
                    // by a longer name that merely begins with v. Changed properties follow on
                    // lines indented by two spaces.
                    R += QStringLiteral("%1 %2: %3\n").arg(O->DisplayName()).arg(int(C->Status)).arg(C->ModFieldsList);
                    for (TPersistent* SG : *C->Properties())
                        for (TPersistent* SP : *static_cast<TCompareResultGroup*>(SG)->Results()) {
                            auto* Sub = static_cast<TCompareResult*>(SP);
                            if (Sub->Status == osSame) continue;
                            const TBasicObject* SO = Sub->Source ? Sub->Source : Sub->Target;
                            R += QStringLiteral("  %1 %2: %3\n")
                                     .arg(SO->DisplayName())
                                     .arg(int(Sub->Status))
                                     .arg(Sub->ModFieldsList);
                        }
                }
        return R.toStdString();
    }

    // Every difference selected.
    QString Script() {
        // Chooses the results that differ, sets up a new engine with a new recording manager and
        // returns its text. Because the list is emptied and the engine replaced, it can be called
        // again on the same compare.
        Starts.clear();
        if (TCompareResults* Results = Project.CompareResults())
            for (TPersistent* G : *Results->ResultGroups())
                for (TPersistent* P : *static_cast<TCompareResultGroup*>(G)->Results()) {
                    auto* R = static_cast<TCompareResult*>(P);
                    if (R->Status == osSame) continue;
                    // A result may refer to something that is no TBaseObject; it is still
                    // selected, with 99 in place of a type.
                    auto* Obj = dynamic_cast<TBaseObject*>(R->Source ? R->Source : R->Target);
                    TResult Rec;
                    Rec.TypeImgID = Obj ? int(Obj->ObjectType) : 99;
                    Rec.Status = R->Status;
                    Rec.Selected = true;
                    Rec.CResult = R;
                    Starts.push_back(Rec);
                }
        // Replaces the engine of an earlier call, after which the old Manager pointer must not be
        // used.
        Engine = std::make_unique<TMySQL_MakeScriptEngine>();
        auto M = std::make_unique<TRecordingManager>(Project.SourceSchema(), Project.TargetSchema());
        // Taken before the move below, which hands the manager to the engine; the tests read the
        // recorded steps through this pointer.
        Manager = M.get();
        M->WriteOptions(Project.ReadOptions());
        M->ScriptHintMode = hmAsPrint;
        M->GenScriptMode = gsmScripter;
        Engine->WriteScripter(std::move(M));
        Engine->SetProject(&Project, false);
        // The engine gets the address of the member, so the list must be complete here and must
        // stay in place while the script is written.
        Engine->StartResultList = &Starts;
        // Both calls need the scripter, the project and the list set above, and the preparation
        // has to come before the writing.
        Engine->PreparePrimary();
        Engine->GenerateScript();
        return Engine->ScriptText();
    }

    TSchemaCompareProject Project;
    // A member and not a local of Script, because the engine goes on pointing at it after the
    // call.
    std::vector<TResult> Starts;
    // Declared after Project and Starts and so destroyed before them; it holds pointers to both.
    std::unique_ptr<TMySQL_MakeScriptEngine> Engine;
    // Borrowed from the engine. Null before the first Script and valid until the next one.
    TRecordingManager* Manager = nullptr;
    // The reason Compare returned false; empty otherwise.
    QString Error;
};

// Loads one test database.
std::unique_ptr<TMySQLSchema> LoadDb(const TMySQLTestDb& Db, QString& Alerts) {
    // The loader gives the general schema type, so ownership is released and taken up again under
    // the MySQL type. A null result stays null, and the caller finds the reason in Alerts.
    std::unique_ptr<TSchema> S = Db.LoadSchema(Alerts);
    return std::unique_ptr<TMySQLSchema>(static_cast<TMySQLSchema*>(S.release()));
}

// Runs a script on a database through the script splitter; the error rows it reported.
QString RunScript(const TMySQLTestDb& Db, const QString& Script) {
    // Settings and connection belong to this call, so a script does not share a session with the
    // checks that follow it.
    TMySQLConnection Settings;
    Db.Fill(Settings);
    TMySQLPhysicalConnect Physical;
    Physical.SetConnection(&Settings);
    QString Errors;
    // The runner reports through this callback. A row of two columns with 1 in the second is an
    // error, and its first column is the text; other rows, such as the answers to the script's
    // SELECT lines, are passed over.
    Physical.OnDataLoad = [&](void*, PRowData Row, int, TDataStatus&) {
        if (Row->ColData.size() == 2 && Row->ColData[1].Text == u"1") Errors += Row->ColData[0].Text + u'\n';
    };
    // The tests take an empty return as a run without errors, so it is compared with an empty
    // string.
    Physical.ProcessScriptBlock(Script);
    return Errors;
}

// One value of a query on a database.
QString Value(const TMariaDbTestServer& Server, const TMySQLTestDb& Db, const QString& Sql) {
    TMySQLConnection Settings;
    Db.Fill(Settings);
    TMySQLPhysicalConnect Physical;
    Physical.SetConnection(&Settings);
    Q_UNUSED(Server);
    // Returned as text and not as a failure, so the caller's comparison fails and shows the
    // reason.
    if (!Physical.OpenConnection(&Settings)) return QStringLiteral("(no connection)");
    TDbQuery* Q = Physical.Q();
    Q->SetText(Sql);
    Q->Open();
    // First column of the first row. A query without rows gives an empty string.
    const QString R = Q->Eof() ? QString() : Q->Field(0).AsString();
    Q->Close();
    return R;
}

class MySQLSyncTest : public testing::Test {
protected:
    // Each suite below derives from this fixture, so the registration runs once for each of them.
    static void SetUpTestSuite() {
        RegisterMySQLClasses();
        RegisterMySQLLibrary();
    }
};

// Adds nothing to its base; it gives the tests that need a server a suite name apart from the
// in-memory steps.
class MySQLRoundTrip : public MySQLSyncTest {};

// Rows of a table over the columns both sides share: count and checksum.
QString RowPrint(const TMariaDbTestServer& Server, const TMySQLTestDb& Db, const QString& Table,
                 const QStringList& Columns) {
    // Quoted names keep the query whole when a column is called by a reserved word or holds an odd
    // character.
    QStringList Quoted;
    for (const QString& C : Columns)
        Quoted << MySQLBackQuoted(C);
    // BIT_XOR does not depend on the order of the rows, so a table whose rows were copied in
    // another order prints the same. An empty table prints 0:0.
    return Value(Server, Db,
                 QStringLiteral("SELECT CONCAT(COUNT(*), ':', COALESCE(BIT_XOR(CRC32(CONCAT_WS('|', %1))), 0)) FROM %2")
                     .arg(Quoted.join(u','), MySQLBackQuoted(Table)));
}

// The columns rows are measured over, per target table: those the source shares, generated columns aside.
std::map<QString, QStringList> SharedColumns(const TMySQLSchema& S, const TMySQLSchema& T) {
    // Worked out once before the script runs and used for the prints before and after it.
    // Measuring all columns instead would change the print as soon as the sync adds one.
    std::map<QString, QStringList> Shared;
    for (TPersistent* P : *T.Tables()) {
        auto* TT = static_cast<TMySQLTable*>(P);
        auto* ST = dynamic_cast<TMySQLTable*>(S.Tables()->GetDict(TT->ReadName()));
        // A table the source lacks may be dropped by the sync, so its rows are not measured.
        if (!ST) continue;
        for (TPersistent* C : *TT->Columns()) {
            auto* Col = static_cast<TMySQLColumn*>(C);
            // The entry is made with the first column that qualifies, so a table that shares none
            // gets no entry and no query over an empty list.
            if (!Col->Computed && ST->GetAColumn(Col->ColName, false)) Shared[TT->ReadName()] << Col->ColName;
        }
    }
    return Shared;
}

std::map<QString, QString> RowPrints(const TMariaDbTestServer& Server, const TMySQLTestDb& Db,
                                     const std::map<QString, QStringList>& Shared) {
    // Keyed by table name, so two results can be compared as a whole and a failure shows which
    // table changed.
    std::map<QString, QString> Prints;
    for (const auto& [Table, Cols] : Shared)
        Prints[Table] = RowPrint(Server, Db, Table, Cols);
    return Prints;
}

// Both sides loaded into a sync of their own; null when a load failed.
std::unique_ptr<TSync> LoadSync(const TMySQLTestDb& Src, const TMySQLTestDb& Tgt, QString& Alerts) {
    // Both sides are loaded before either is checked, so Alerts holds the messages of both.
    auto S = LoadDb(Src, Alerts);
    auto T = LoadDb(Tgt, Alerts);
    if (!S || !T) return nullptr;
    return std::make_unique<TSync>(S.release(), T.release());
}

// The casts hold because this file builds a TSync from MySQL schemas only.
std::map<QString, QStringList> SharedColumns(TSync& Sync) {
    return SharedColumns(*static_cast<TMySQLSchema*>(Sync.Project.SourceSchema()),
                         *static_cast<TMySQLSchema*>(Sync.Project.TargetSchema()));
}

// One way real schemas differ: the target is brought in line with the source and must then compare equal.
struct TRoundTripCase {
    const char* Name;
    // Both scripts go through the splitter and may therefore use DELIMITER for trigger and routine
    // bodies.
    const char* Source;
    const char* Target;
    // a line of the first compare's differences
    const char* Difference;
    // a query on the synced target and its value
    const char* Check;
    // Compared with the first column of the first row that Check returns, as text.
    const char* Expected;
};

void PrintTo(const TRoundTripCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class MySQLRoundTripCases : public MySQLSyncTest, public testing::WithParamInterface<TRoundTripCase> {};

// The full circle: the first compare has to show the expected difference, the script has to run
// without an error, the rows have to print as before, and a second load has to find nothing left
// to do.
TEST_P(MySQLRoundTripCases, ComparesRunsCleanAndReloadsEqual) {
    ZELVO_REQUIRE_MARIADB(Server);
    const TRoundTripCase& C = GetParam();
    TMySQLTestDb Src(Server), Tgt(Server);
    ASSERT_EQ(RunScript(Src, QString::fromUtf8(C.Source)), QString());
    ASSERT_EQ(RunScript(Tgt, QString::fromUtf8(C.Target)), QString());
    QString Alerts;
    const std::unique_ptr<TSync> First = LoadSync(Src, Tgt, Alerts);
    ASSERT_TRUE(First) << Alerts.toStdString();
    // Taken from the models as first loaded. The script may add columns to the target, and these
    // are to stay out of both prints.
    const std::map<QString, QStringList> Shared = SharedColumns(*First);
    const std::map<QString, QString> Before = RowPrints(Server, Tgt, Shared);

    ASSERT_TRUE(First->Compare()) << First->Error.toStdString();
    EXPECT_NE(First->Differences().find(C.Difference), std::string::npos) << First->Differences();
    const QString Script = First->Script();
    // Stops here on an error, as the checks below would only repeat it; the script goes into the
    // message.
    ASSERT_EQ(RunScript(Tgt, Script).toStdString(), "") << Script.toStdString();
    EXPECT_EQ(RowPrints(Server, Tgt, Shared), Before);
    EXPECT_EQ(Value(Server, Tgt, QString::fromUtf8(C.Check)), QString::fromUtf8(C.Expected));

    // Loaded again from the server, because the models of the first sync still describe the target
    // before the script.
    const std::unique_ptr<TSync> Second = LoadSync(Src, Tgt, Alerts);
    ASSERT_TRUE(Second) << Alerts.toStdString();
    ASSERT_TRUE(Second->Compare()) << Second->Error.toStdString();
    EXPECT_FALSE(Second->HasDifference()) << Second->Differences() << Script.toStdString();
}

// Several cases are here for an order the server enforces. An AUTO_INCREMENT column must be in a
// key at all times, so its primary key cannot be dropped in one statement and added in the next.
// An index that a foreign key needs cannot be dropped while nothing replaces it. In the generated
// column case the expected EXTRA list has two empty entries for id and v, then VIRTUAL GENERATED,
// INVISIBLE for g and STORED GENERATED for s.
const TRoundTripCase KRoundTripCases[] = {
    {"TriggerBody",
     "CREATE TABLE book (id INT NOT NULL PRIMARY KEY, title VARCHAR(20));\n"
     "CREATE TABLE gone (id INT, title VARCHAR(20));\n"
     "DELIMITER $$\n"
     "CREATE TRIGGER trg_del AFTER DELETE ON book FOR EACH ROW\n"
     "BEGIN\n  DELETE FROM gone WHERE id = old.id AND title = old.title;\nEND$$\n"
     "DELIMITER ;\n",
     "CREATE TABLE book (id INT NOT NULL PRIMARY KEY, title VARCHAR(20));\n"
     "CREATE TABLE gone (id INT, title VARCHAR(20));\n"
     "INSERT INTO book VALUES (1, 'a'), (2, 'b');\n"
     "DELIMITER $$\n"
     "CREATE TRIGGER trg_del AFTER DELETE ON book FOR EACH ROW\n"
     "BEGIN\n  DELETE FROM gone WHERE id = old.id;\nEND$$\n"
     "DELIMITER ;\n",
     "trg_del",
     "SELECT INSTR(ACTION_STATEMENT, 'title = old.title') > 0 FROM INFORMATION_SCHEMA.TRIGGERS "
     "WHERE TRIGGER_SCHEMA = DATABASE() AND TRIGGER_NAME = 'trg_del'",
     "1"},
    {"ViewSelectListQualifiers",
     "CREATE TABLE a (id INT NOT NULL PRIMARY KEY, title VARCHAR(20));\n"
     "CREATE TABLE b (id INT NOT NULL PRIMARY KEY, title VARCHAR(20));\n"
     "CREATE VIEW v AS SELECT a.id AS AID, a.title, b.id AS BID, b.title AS BTITLE FROM a JOIN b ON b.id = a.id;\n",
     "CREATE TABLE a (id INT NOT NULL PRIMARY KEY, title VARCHAR(20));\n"
     "CREATE TABLE b (id INT NOT NULL PRIMARY KEY, title VARCHAR(20));\n"
     "INSERT INTO a VALUES (1, 'x'); INSERT INTO b VALUES (1, 'y');\n"
     "CREATE VIEW v AS SELECT a.id AS AID, a.title FROM a JOIN b ON b.id = a.id;\n",
     "v ", "SELECT CONCAT(AID, title, BID, BTITLE) FROM v", "1x1y"},
    {"PrimaryKeyOfAutoIncrementTable",
     "CREATE TABLE ai (id INT NOT NULL AUTO_INCREMENT, k INT NOT NULL, v INT, PRIMARY KEY (id, k));\n"
     "INSERT INTO ai (k, v) VALUES (1, 1), (2, 2);\n",
     "CREATE TABLE ai (id INT NOT NULL AUTO_INCREMENT, k INT NOT NULL, v INT, PRIMARY KEY (id));\n"
     "INSERT INTO ai (k, v) VALUES (1, 1), (2, 2);\n",
     "PRIMARY",
     "SELECT GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) FROM INFORMATION_SCHEMA.STATISTICS "
     "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'ai' AND INDEX_NAME = 'PRIMARY'",
     "id,k"},
    {"IndexASameTableForeignKeyNeeds",
     "CREATE TABLE p (id INT NOT NULL PRIMARY KEY);\n"
     "CREATE TABLE c (id INT NOT NULL PRIMARY KEY, pid INT, v INT, KEY k (pid, v),\n"
     "  CONSTRAINT fk_p FOREIGN KEY (pid) REFERENCES p (id));\n",
     "CREATE TABLE p (id INT NOT NULL PRIMARY KEY);\n"
     "CREATE TABLE c (id INT NOT NULL PRIMARY KEY, pid INT, v INT, KEY k (pid),\n"
     "  CONSTRAINT fk_p FOREIGN KEY (pid) REFERENCES p (id));\n"
     "INSERT INTO p VALUES (1); INSERT INTO c VALUES (1, 1, 1), (2, NULL, 2);\n",
     "k ",
     "SELECT GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) FROM INFORMATION_SCHEMA.STATISTICS "
     "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'c' AND INDEX_NAME = 'k'",
     "pid,v"},
    {"ExtraOfSeveralWordsAndInvisibleGenerated",
     "CREATE TABLE inv (id INT UNSIGNED NOT NULL AUTO_INCREMENT INVISIBLE, v INT, PRIMARY KEY (id));\n"
     "CREATE TABLE gen (id INT NOT NULL PRIMARY KEY, v INT, g INT AS (v * 2) VIRTUAL INVISIBLE,\n"
     "  s INT AS (v + 1) STORED);\n",
     "CREATE TABLE gen (id INT NOT NULL PRIMARY KEY, v INT);\n"
     "INSERT INTO gen VALUES (1, 1), (2, 5);\n",
     "inv",
     "SELECT GROUP_CONCAT(EXTRA ORDER BY ORDINAL_POSITION) FROM INFORMATION_SCHEMA.COLUMNS "
     "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'gen'",
     ",,VIRTUAL GENERATED, INVISIBLE,STORED GENERATED"},
    {"OnUpdateChange",
     "CREATE TABLE cm (id INT NOT NULL PRIMARY KEY,\n"
     "  ts TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP, tu TIMESTAMP NULL DEFAULT NULL ON UPDATE "
     "CURRENT_TIMESTAMP);\n",
     "CREATE TABLE cm (id INT NOT NULL PRIMARY KEY,\n"
     "  ts TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP, tu TIMESTAMP NULL DEFAULT NULL);\n"
     "INSERT INTO cm (id) VALUES (1), (2);\n",
     "cm",
     "SELECT GROUP_CONCAT(EXTRA ORDER BY ORDINAL_POSITION SEPARATOR '|') FROM INFORMATION_SCHEMA.COLUMNS "
     "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'cm'",
     "||on update current_timestamp()"},
    {"IndexSortOrder", "CREATE TABLE srt (id INT NOT NULL PRIMARY KEY, b INT, d INT, KEY idx (d, b DESC));\n",
     "CREATE TABLE srt (id INT NOT NULL PRIMARY KEY, b INT, d INT, KEY idx (d, b));\n"
     "INSERT INTO srt VALUES (1, 1, 1);\n",
     "srt",
     "SELECT GROUP_CONCAT(COLLATION ORDER BY SEQ_IN_INDEX) FROM INFORMATION_SCHEMA.STATISTICS "
     "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'srt' AND INDEX_NAME = 'idx'",
     "A,D"},
    {"RoutineAndTriggerOwnSqlMode",
     "CREATE TABLE m (id INT NOT NULL PRIMARY KEY, v INT);\n"
     "SET @zelvo_mode = @@SQL_MODE; SET SQL_MODE = 'STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO';\n"
     "DELIMITER $$\n"
     "CREATE PROCEDURE p_strict() BEGIN SELECT 2; END$$\n"
     "CREATE TRIGGER trg_strict BEFORE INSERT ON m FOR EACH ROW BEGIN SET NEW.v = 2; END$$\n"
     "DELIMITER ;\n"
     "SET SQL_MODE = @zelvo_mode;\n",
     "CREATE TABLE m (id INT NOT NULL PRIMARY KEY, v INT);\n"
     "INSERT INTO m VALUES (1, 1);\n"
     "DELIMITER $$\n"
     "CREATE PROCEDURE p_strict() BEGIN SELECT 1; END$$\n"
     "CREATE TRIGGER trg_strict BEFORE INSERT ON m FOR EACH ROW BEGIN SET NEW.v = 1; END$$\n"
     "DELIMITER ;\n",
     "p_strict",
     "SELECT CONCAT((SELECT SQL_MODE FROM INFORMATION_SCHEMA.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() AND "
     "ROUTINE_NAME = 'p_strict'), '|', (SELECT SQL_MODE FROM INFORMATION_SCHEMA.TRIGGERS WHERE TRIGGER_SCHEMA = "
     "DATABASE() AND TRIGGER_NAME = 'trg_strict'))",
     "STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO|STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO"},
};

// The suite is instantiated twice, here and with the comment cases below; the two prefixes keep
// the test names apart.
INSTANTIATE_TEST_SUITE_P(RealSchemas, MySQLRoundTripCases, testing::ValuesIn(KRoundTripCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A column COMMENT ending a statement: the splitter must end the statement after the quoted comment.
const TRoundTripCase KCommentCases[] = {
    {"AddedColumnWithComment", "CREATE TABLE t (id INT NOT NULL PRIMARY KEY, d INT, c INT COMMENT 'plain');\n",
     "CREATE TABLE t (id INT NOT NULL PRIMARY KEY);\nINSERT INTO t VALUES (1);\n", "t",
     "SELECT COLUMN_COMMENT FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 't' "
     "AND COLUMN_NAME = 'c'",
     "plain"},
    {"ChangedColumnComment", "CREATE TABLE cm (id INT NOT NULL PRIMARY KEY, c INT COMMENT 'new');\n",
     "CREATE TABLE cm (id INT NOT NULL PRIMARY KEY, c INT COMMENT 'old');\nINSERT INTO cm VALUES (1, 1);\n", "cm",
     "SELECT COLUMN_COMMENT FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'cm' "
     "AND COLUMN_NAME = 'c'",
     "new"},
};

INSTANTIATE_TEST_SUITE_P(Runner, MySQLRoundTripCases, testing::ValuesIn(KCommentCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(MySQLRoundTrip, SyncedTargetComparesEqualAndKeepsItsRows) {
    ZELVO_REQUIRE_MARIADB(Server);
    TMySQLTestDb Src(Server), Tgt(Server);
    // An empty string means the fixture ran; the assertion stops the test before it compares
    // half-filled databases.
    ASSERT_EQ(Src.RunFixture(QStringLiteral("roundtrip_src.sql")), QString());
    ASSERT_EQ(Tgt.RunFixture(QStringLiteral("roundtrip_tgt.sql")), QString());
    QString Alerts;
    const std::unique_ptr<TSync> Sync = LoadSync(Src, Tgt, Alerts);
    ASSERT_TRUE(Sync) << Alerts.toStdString();
    TSync& First = *Sync;
    const std::map<QString, QStringList> Shared = SharedColumns(First);
    const std::map<QString, QString> Before = RowPrints(Server, Tgt, Shared);

    ASSERT_TRUE(First.Compare()) << First.Error.toStdString();
    ASSERT_TRUE(First.HasDifference());
    const QString Script = First.Script();
    // A copy, because the second call of Script below replaces the manager these come from.
    const QStringList Steps = First.Manager->Steps;
    // a collation change re-creates the table; a column added to a full-text index re-creates the index
    EXPECT_TRUE(Steps.contains(QStringLiteral("tdNone/") + DescriptionToText(tdRecreateTable)));
    EXPECT_TRUE(Steps.contains(QStringLiteral("tdDropFullTextIndex/tdCreateFullTextIndex")));
    // a second script of the same compare is the same, its time stamp aside
    auto Timeless = [](QString Text) {
        // The text is taken by value, as remove edits the string it is called on.
        return Text.remove(QRegularExpression(QStringLiteral("-- Generated by [^\r\n]*")));
    };
    // Writing a script must not change the models or the results, or a second one from the same
    // compare would come out different.
    EXPECT_EQ(Timeless(First.Script()), Timeless(Script));
    ASSERT_EQ(RunScript(Tgt, Script).toStdString(), "") << Script.toStdString();

    EXPECT_EQ(RowPrints(Server, Tgt, Shared), Before);
    EXPECT_EQ(Value(Server, Tgt,
                    QStringLiteral("SELECT AUTO_INCREMENT FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_SCHEMA = "
                                   "DATABASE() AND TABLE_NAME = 'ai'")),
              QStringLiteral("1000"));
    const QString ViewDef = Value(Server, Tgt,
                                  QStringLiteral("SELECT VIEW_DEFINITION FROM INFORMATION_SCHEMA.VIEWS WHERE "
                                                 "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'v_def'"));
    // The server stores a view with the database in front of its tables. The target's name has to
    // be there and the source's must not, or the view would read the other database.
    EXPECT_TRUE(ViewDef.contains(MySQLBackQuoted(Tgt.Name()) + u'.')) << ViewDef.toStdString();
    EXPECT_FALSE(ViewDef.contains(MySQLBackQuoted(Src.Name()))) << ViewDef.toStdString();

    const std::unique_ptr<TSync> Reloaded = LoadSync(Src, Tgt, Alerts);
    ASSERT_TRUE(Reloaded) << Alerts.toStdString();
    TSync& Second = *Reloaded;
    ASSERT_TRUE(Second.Compare()) << Second.Error.toStdString();
    EXPECT_FALSE(Second.HasDifference()) << Second.Differences();
    const QString Again = Second.Script();
    // Reads the manager made by the call above. With equal sides no step is queued, although the
    // script still has its frame.
    EXPECT_EQ(Second.Manager->Steps, QStringList()) << Again.toStdString();
    // the second script is its frame only
    for (const char* Word : {"ALTER ", "CREATE ", "DROP ", "INSERT "})
        EXPECT_FALSE(Again.contains(QString::fromUtf8(Word), Qt::CaseInsensitive)) << Again.toStdString();
    // The frame alone has to run without an error too.
    EXPECT_EQ(RunScript(Tgt, Again), QString());
    // the view over a join keeps its qualifiers, and the routine its own SQL mode
    EXPECT_EQ(Value(Server, Tgt, QStringLiteral("SELECT COUNT(CID) FROM v_join")), QStringLiteral("2"));
    // The server keeps with a routine the SQL mode it was created under. The script's frame sets
    // four modes, so a single one here shows that the routine was not created under the frame's.
    EXPECT_EQ(Value(Server, Tgt,
                    QStringLiteral("SELECT SQL_MODE FROM INFORMATION_SCHEMA.ROUTINES WHERE ROUTINE_SCHEMA = "
                                   "DATABASE() AND ROUTINE_NAME = 'p_strict'")),
              QStringLiteral("STRICT_ALL_TABLES"));
}

TEST_F(MySQLRoundTrip, RowBreakingANewUniqueKeyIsReportedAndKept) {
    ZELVO_REQUIRE_MARIADB(Server);
    TMySQLTestDb Src(Server), Tgt(Server);
    Src.Exec(QStringLiteral("CREATE TABLE u (id INT NOT NULL PRIMARY KEY, v INT, UNIQUE KEY uq_v (v))"));
    Tgt.Exec(QStringLiteral("CREATE TABLE u (id INT NOT NULL PRIMARY KEY, v INT)"));
    // Both rows hold 5 in v, so the server has to refuse the unique key the script adds.
    Tgt.Exec(QStringLiteral("INSERT INTO u VALUES (1, 5), (2, 5)"));
    QString Alerts;
    auto S = LoadDb(Src, Alerts);
    auto T = LoadDb(Tgt, Alerts);
    ASSERT_TRUE(S && T) << Alerts.toStdString();
    TSync Sync(S.release(), T.release());
    ASSERT_TRUE(Sync.Compare()) << Sync.Error.toStdString();
    const QString Errors = RunScript(Tgt, Sync.Script());
    // The error has to name the place in the script and the key, so the user can find the rows
    // behind it.
    EXPECT_TRUE(Errors.contains(QStringLiteral("(Line:"))) << Errors.toStdString();
    EXPECT_TRUE(Errors.contains(QStringLiteral("uq_v"))) << Errors.toStdString();
    // Neither row may be removed to make the key fit.
    EXPECT_EQ(Value(Server, Tgt, QStringLiteral("SELECT COUNT(*) FROM u")), QStringLiteral("2"));
}

// Engine steps over two in-memory schemas, one compare result at a time.
class MySQLSyncSteps : public MySQLSyncTest {
protected:
    // TSync makes its map entry before these names are set, so they do not reach it. That does not
    // matter here: the tests of this suite put their results in by hand and do not call Compare.
    MySQLSyncSteps() : Sync(new TMySQLSchema, new TMySQLSchema) {
        Source()->DatabaseName = QStringLiteral("s");
        Target()->DatabaseName = QStringLiteral("t");
    }
    TMySQLSchema* Source() { return static_cast<TMySQLSchema*>(Sync.Project.SourceSchema()); }
    TMySQLSchema* Target() { return static_cast<TMySQLSchema*>(Sync.Project.TargetSchema()); }
    // The steps a single modified pair queues.
    QStringList StepsOf(TObjectType Kind, TBasicObject* S, TBasicObject* T) {
        // Stands in for a compare: one group with one pair, marked as modified in its definition.
        // Source and target are the objects the test has already filed in the two schemas.
        auto Results = std::make_unique<TCompareResults>();
        auto* Group = new TCompareResultGroup;
        Results->ResultGroups()->Add(Group);
        auto* R = new TCompareResult;
        R->Status = osModified;
        R->Source = S;
        R->Target = T;
        R->DefinitionModified = true;
        Group->Results()->Add(R);
        // Takes the place of the results of an earlier call, so only this pair is scripted.
        Sync.Project.SetCompareResults(std::move(Results));
        Q_UNUSED(Kind);
        // The returned text is dropped here; a test that needs it asks the engine, which keeps it.
        Sync.Script();
        return Sync.Manager->Steps;
    }
    // Makes an object of the wanted class, files it in the list under its name and returns it, so
    // the test can fill in what the two sides differ by.
    template <class T> T* Add(TBaseList* List, const QString& Name, TObjectType Kind) {
        auto* O = new T;
        O->WriteName(Name);
        O->ObjectType = Kind;
        List->AddDict(Name, O);
        return O;
    }
    TSync Sync;
};

TEST_F(MySQLSyncSteps, ModifiedProcedureWithDropAndRecreateIsDroppedAndCreatedInOneStep) {
    // Has to be set before StepsOf, which writes the script with the options as they are then.
    Sync.Project.ReadOptions()->ReadScriptOptions()->SetDropAndRecreateObjects(true);
    auto* S = Add<TMySQLStoredProcedure>(Source()->Procedures(), QStringLiteral("p"), otSP);
    auto* T = Add<TMySQLStoredProcedure>(Target()->Procedures(), QStringLiteral("p"), otSP);
    S->Definition = QStringLiteral("CREATE PROCEDURE `p`() SELECT 2");
    T->Definition = QStringLiteral("CREATE PROCEDURE `p`() SELECT 1");
    // One step carries both actions, so nothing can be ordered between the drop and the create.
    EXPECT_EQ(StepsOf(otSP, S, T), QStringList{QStringLiteral("tdDropObject/tdCreateObject")});
    const QString Script = Sync.Engine->ScriptText();
    // SELECT 2 is the body of the source's procedure, so the drop has to come before the new
    // definition.
    EXPECT_LT(Script.indexOf(QStringLiteral("DROP PROCEDURE IF EXISTS `p`")),
              Script.indexOf(QStringLiteral("SELECT 2")))
        << Script.toStdString();
}

TEST_F(MySQLSyncSteps, AutoIncrementOnlyChangeIsOneAlter) {
    auto* S = Add<TMySQLTable>(Source()->Tables(), QStringLiteral("t"), otTable);
    auto* T = Add<TMySQLTable>(Target()->Tables(), QStringLiteral("t"), otTable);
    // The counter is all that differs, 100 against 5. The source's value goes over in a single
    // ALTER, with no rebuild of the table.
    S->AutoInc = 100;
    T->AutoInc = 5;
    EXPECT_EQ(StepsOf(otTable, S, T), QStringList{QStringLiteral("tdNone/") + DescriptionToText(tdAlterAutoInc)});
    EXPECT_TRUE(Sync.Engine->ScriptText().contains(QStringLiteral("ALTER TABLE `t` AUTO_INCREMENT = 100;")))
        << Sync.Engine->ScriptText().toStdString();
}

// With empty results the script is the frame alone. MySQL commits on its own at statements such as
// ALTER TABLE, so a transaction around them could not take them back.
TEST_F(MySQLSyncSteps, ScriptHoldsTheFrameAndNoTransactions) {
    Sync.Project.SetCompareResults(std::make_unique<TCompareResults>());
    const QString Script = Sync.Script();
    EXPECT_TRUE(Script.contains(QStringLiteral("\r\nSET @OLD_ZELVO_SQLMODE=@@SQL_MODE"))) << Script.toStdString();
    EXPECT_TRUE(Script.endsWith(QStringLiteral("SET SQL_MODE=@OLD_ZELVO_SQLMODE;\r\n"))) << Script.toStdString();
    EXPECT_FALSE(Script.contains(QStringLiteral("TRANSACTION"), Qt::CaseInsensitive));
}

// The re-creation script of table r of a loaded test database, copying columns id and v from the expression
// Copy gives for each.
QString RecreateScriptOfR(const TMySQLTestDb& Db, const std::function<QString(const QString&)>& Copy) {
    QString Alerts;
    auto T = LoadDb(Db, Alerts);
    // Null when the load failed or the database has no table r; both end in the text returned
    // below.
    auto* Table = T ? static_cast<TMySQLTable*>(T->Tables()->GetDict(QStringLiteral("r"))) : nullptr;
    if (!Table) return QStringLiteral("(no table r) ") + Alerts;
    // Holds the column list of the copy, which the engine fills in a full run; here it is filled
    // by hand so that a test can choose the expressions.
    TBaseList Insert(QStringLiteral("InsertColumns"), TInsertColumn::StaticClass());
    for (const char* Name : {"id", "v"}) {
        auto* I = new TInsertColumn;
        I->SourceName = QString::fromUtf8(Name);
        // TargetName carries the expression the copy selects and SourceName the column it fills.
        I->TargetName = Copy(I->SourceName);
        I->IsTargetDefined = true;
        Insert.Add(I);
    }
    // One loaded schema serves as both sides, so the table is rebuilt into its own shape and only
    // the copy decides the outcome.
    TMySQLTableScript W(T.get(), T.get(), Table);
    W.GenScriptMode = gsmScripter;
    // Borrowed by the writer, so the list has to live until the script text has been read.
    W.FInsertColumns = &Insert;
    // A text in place of a script, which the checks of the caller then fail on.
    if (!W.DescribeAsReCreate(Table)) return QStringLiteral("(no re-creation)");
    return W.ScriptAsText();
}

TEST_F(MySQLRoundTrip, FailedCopyOfARecreatedTableKeepsTheOldTable) {
    ZELVO_REQUIRE_MARIADB(Server);
    TMySQLTestDb Tgt(Server);
    Tgt.Exec(QStringLiteral("CREATE TABLE r (id INT NOT NULL PRIMARY KEY, v INT)"));
    Tgt.Exec(QStringLiteral("INSERT INTO r VALUES (1, 1), (2, 2)"));
    // the copy names a column the old table lacks, so the INSERT fails
    const QString Script = RecreateScriptOfR(Tgt, [](const QString&) { return QStringLiteral("`missing`"); });
    const QString Errors = RunScript(Tgt, Script);
    EXPECT_TRUE(Errors.contains(QStringLiteral("missing"))) << Errors.toStdString();
    // Until the copy succeeds the rows exist in r alone, so both must still be there after it
    // failed.
    EXPECT_EQ(Value(Server, Tgt, QStringLiteral("SELECT COUNT(*) FROM r")), QStringLiteral("2"));
}

// The alerts the engine raised while it wrote the script, one a line.
QString EngineAlerts(const TSync& Sync) {
    // Gathers two lists, the engine's own and its script manager's, as alerts are raised in both
    // places.
    QString R;
    // Either list may be null; the loop below then passes it over.
    for (const TAlertList* List :
         {Sync.Engine->Alerts(), Sync.Engine->Scripter() ? Sync.Engine->Scripter()->Alerts() : nullptr})
        for (int I = 0; List && I < List->Count(); ++I)
            R += List->AlertItem(I)->Header + QStringLiteral(": ") + List->AlertItem(I)->Msg + u'\n';
    return R;
}

// The messages of a schema's alerts, one a line.
QString AlertsSaid(const TAlertList* List) {
    // Gives an empty text for a null list.
    QString R;
    for (int I = 0; List && I < List->Count(); ++I)
        R += List->AlertItem(I)->Msg + u'\n';
    return R;
}

// One column change that makes the table re-created (a new collation), with rows the new column may refuse.
struct TCopyCase {
    const char* Name;
    // OldColumn and NewColumn are whole definitions, set as they are into CREATE TABLE, and both
    // name the column c.
    const char* OldColumn;
    const char* NewColumn;
    // An SQL literal the old column takes but the new one would have to change or refuse.
    const char* LossyValue;
    const char* LossyText; // the old value as the old table keeps it
    const char* LosslessValue;
    const char* LosslessText; // the same value as the new column holds it
    // A part of the alert the engine has to raise while it writes the script, before a row is
    // touched.
    const char* Alert;
};

void PrintTo(const TCopyCase& C, std::ostream* Os) {
    *Os << C.Name;
}

// In strict mode the server itself refuses a string that is too long and a NULL for a NOT NULL
// column. A lost scale it merely rounds: 99.9999 would become 100.00 in DECIMAL(10,2), so the copy
// needs a guard of its own for that case. The value 12.5 loses nothing and reads 12.50 afterwards.
const TCopyCase KCopyCases[] = {
    {"ValueLongerThanTheNewSize", "c VARCHAR(10) NULL", "c VARCHAR(5) NULL", "'abcdefghij'", "abcdefghij", "'abc'",
     "abc", "will truncate data for column \"c\""},
    {"NullIntoANewNotNull", "c INT NULL", "c INT NOT NULL", "NULL", "", "7", "7", "is now Not Null"},
    {"LostScale", "c DECIMAL(10,4) NULL", "c DECIMAL(10,2) NULL", "99.9999", "99.9999", "12.5", "12.50",
     "has a change of precision"},
};

class MySQLStrictCopy : public MySQLSyncTest, public testing::WithParamInterface<TCopyCase> {
protected:
    // Syncs the old table with the given row to the new shape; the run's errors.
    QString SyncWith(const TMariaDbTestServer& Server, TMySQLTestDb& Src, TMySQLTestDb& Tgt, const char* Value,
                     QString& Alerts) {
        Q_UNUSED(Server);
        const TCopyCase& C = GetParam();
        Src.Exec(QStringLiteral("CREATE TABLE r (id INT NOT NULL PRIMARY KEY, %1) COLLATE utf8mb4_bin")
                     .arg(QString::fromUtf8(C.NewColumn)));
        Tgt.Exec(QStringLiteral("CREATE TABLE r (id INT NOT NULL PRIMARY KEY, %1) COLLATE utf8mb4_general_ci")
                     .arg(QString::fromUtf8(C.OldColumn)));
        // Row 1 holds the value under test. Row 2 is there to show that its neighbour is kept or
        // copied with it.
        Tgt.Exec(QStringLiteral("INSERT INTO r VALUES (1, %1), (2, NULL)").arg(QString::fromUtf8(Value)));
        // For a NOT NULL column the NULL in row 2 would fail the copy by itself, and the lossless
        // case could not succeed, so it gets a 3.
        if (QByteArray(C.NewColumn).contains("NOT NULL")) Tgt.Exec(QStringLiteral("UPDATE r SET c = 3 WHERE id = 2"));
        QString LoadAlerts;
        auto S = LoadDb(Src, LoadAlerts);
        auto T = LoadDb(Tgt, LoadAlerts);
        // Failures come back as error text, so a test that expects no errors shows the reason.
        if (!S || !T) return QStringLiteral("load failed: ") + LoadAlerts;
        Sync = std::make_unique<TSync>(S.release(), T.release());
        if (!Sync->Compare()) return QStringLiteral("compare failed: ") + Sync->Error;
        Script = Sync->Script();
        // Collected before the script runs: the alerts come from writing it, not from running it.
        Alerts = EngineAlerts(*Sync);
        return RunScript(Tgt, Script);
    }
    // Kept in the fixture, with the script, so the tests can look at both after SyncWith has
    // returned.
    std::unique_ptr<TSync> Sync;
    QString Script;
};

// The copy runs strict: a row it would change fails it, the old table and its rows stay, and the alert came first.
TEST_P(MySQLStrictCopy, ARowTheNewColumnWouldChangeFailsTheCopyAndKeepsTheOldTable) {
    ZELVO_REQUIRE_MARIADB(Server);
    TMySQLTestDb Src(Server), Tgt(Server);
    QString Alerts;
    const QString Errors = SyncWith(Server, Src, Tgt, GetParam().LossyValue, Alerts);
    // Shows that the sync took the way of a rebuild. With a plain ALTER the checks below would say
    // nothing about the copy.
    ASSERT_TRUE(Script.contains(QStringLiteral("INSERT INTO `Tmp_zelvo_xxx_r`"))) << Script.toStdString();
    EXPECT_TRUE(Alerts.contains(QString::fromUtf8(GetParam().Alert))) << Alerts.toStdString();
    EXPECT_TRUE(Errors.contains(QStringLiteral("(Line:"))) << Errors.toStdString() << Script.toStdString();
    EXPECT_EQ(Value(Server, Tgt, QStringLiteral("SELECT COUNT(*) FROM r")), QStringLiteral("2"));
    // The case with NULL expects an empty text here.
    EXPECT_EQ(Value(Server, Tgt, QStringLiteral("SELECT CAST(c AS CHAR) FROM r WHERE id = 1")),
              QString::fromUtf8(GetParam().LossyText));
    // The old collation proves that r is still the old table and that no swap took place.
    EXPECT_EQ(Value(Server, Tgt,
                    QStringLiteral("SELECT TABLE_COLLATION FROM INFORMATION_SCHEMA.TABLES WHERE "
                                   "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'r'")),
              QStringLiteral("utf8mb4_general_ci"));
}

TEST_P(MySQLStrictCopy, LosslessRowsKeepEveryValue) {
    ZELVO_REQUIRE_MARIADB(Server);
    TMySQLTestDb Src(Server), Tgt(Server);
    QString Alerts;
    const QString Errors = SyncWith(Server, Src, Tgt, GetParam().LosslessValue, Alerts);
    // The same definitions as in the lossy test, so the alert may be raised here too; what counts
    // is that the run has no error.
    EXPECT_EQ(Errors, QString()) << Script.toStdString();
    EXPECT_EQ(Value(Server, Tgt, QStringLiteral("SELECT COUNT(*) FROM r")), QStringLiteral("2"));
    EXPECT_EQ(Value(Server, Tgt, QStringLiteral("SELECT CAST(c AS CHAR) FROM r WHERE id = 1")),
              QString::fromUtf8(GetParam().LosslessText));
    // The new collation proves that the rebuilt table has taken the place of the old one.
    EXPECT_EQ(Value(Server, Tgt,
                    QStringLiteral("SELECT TABLE_COLLATION FROM INFORMATION_SCHEMA.TABLES WHERE "
                                   "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'r'")),
              QStringLiteral("utf8mb4_bin"));
}

INSTANTIATE_TEST_SUITE_P(Cases, MySQLStrictCopy, testing::ValuesIn(KCopyCases),
                         [](const testing::TestParamInfo<TCopyCase>& I) { return std::string(I.param.Name); });

// A renamed column is copied under the server's own quoting, whatever its name holds.
TEST_F(MySQLRoundTrip, RenamedColumnWithQuotesInItsNameIsCopiedOnReCreation) {
    ZELVO_REQUIRE_MARIADB(Server);
    TMySQLTestDb Src(Server), Tgt(Server);
    // The names hold a closing bracket, a quote and a doubled backquote, each of which can break a
    // name that is quoted in the wrong way. In the target the second column lacks the x at its
    // end, which makes it the renamed one.
    Src.Exec(QStringLiteral("CREATE TABLE r (`i]d'` INT NOT NULL PRIMARY KEY, `na``me]x` VARCHAR(20), "
                            "KEY `k]``'` (`na``me]x`)) COLLATE utf8mb4_bin"));
    Tgt.Exec(QStringLiteral("CREATE TABLE r (`i]d'` INT NOT NULL PRIMARY KEY, `na``me]` VARCHAR(20)) "
                            "COLLATE utf8mb4_general_ci"));
    Tgt.Exec(QStringLiteral("INSERT INTO r VALUES (1, 'one'), (2, 'two')"));
    QString Alerts;
    auto S = LoadDb(Src, Alerts);
    auto T = LoadDb(Tgt, Alerts);
    ASSERT_TRUE(S && T) << Alerts.toStdString();
    TSync Sync(S.release(), T.release());
    ASSERT_TRUE(Sync.Compare()) << Sync.Error.toStdString();
    const QString Script = Sync.Script();
    // An opening bracket before the name would be the quoting of SQL Server, which MySQL does not
    // read.
    EXPECT_FALSE(Script.contains(QStringLiteral("[na"))) << Script.toStdString();
    EXPECT_EQ(RunScript(Tgt, Script), QString()) << Script.toStdString();
    // The values show that the column was renamed with its contents; one dropped and added anew
    // would hold NULL in both rows.
    EXPECT_EQ(Value(Server, Tgt, QStringLiteral("SELECT GROUP_CONCAT(`na``me]x` ORDER BY `i]d'`) FROM r")),
              QStringLiteral("one,two"));
    // In LIKE an underscore stands for any character, so it is escaped here. No temporary table
    // may be left after a run without errors.
    EXPECT_EQ(Value(Server, Tgt,
                    QStringLiteral("SELECT COUNT(*) FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_SCHEMA "
                                   "= DATABASE() AND TABLE_NAME LIKE 'Tmp\\_zelvo%'")),
              QStringLiteral("0"));
}

// A copy that failed left its temporary table; the next re-creation drops it and runs.
TEST_F(MySQLRoundTrip, LeftoverTemporaryTableOfAFailedCopyIsDroppedByTheNextReCreation) {
    ZELVO_REQUIRE_MARIADB(Server);
    TMySQLTestDb Tgt(Server);
    Tgt.Exec(QStringLiteral("CREATE TABLE r (id INT NOT NULL PRIMARY KEY, v INT)"));
    Tgt.Exec(QStringLiteral("INSERT INTO r VALUES (1, 1), (2, 2)"));
    // The leftover has no column v, so a copy into it could not work: the script has to drop it
    // and create its own.
    Tgt.Exec(QStringLiteral("CREATE TABLE `Tmp_zelvo_xxx_r` (id INT)"));
    const QString Script = RecreateScriptOfR(Tgt, [](const QString& Name) { return MySQLBackQuoted(Name); });
    EXPECT_EQ(RunScript(Tgt, Script), QString()) << Script.toStdString();
    // 1 and 2 make 3, so both rows went through the copy with their values.
    EXPECT_EQ(Value(Server, Tgt, QStringLiteral("SELECT SUM(v) FROM r")), QStringLiteral("3"));
}

// The copy expression of a decimal column: only a narrower one alerts, and only a lost scale needs the guard the
// strict copy refuses (strict mode rounds a scale without an error).
struct TPrecisionCase {
    const char* Name;
    // Precision counts all digits and scale those after the point: (10,2) leaves eight before it
    // and (10,4) six.
    int OldPrecision, OldScale, NewPrecision, NewScale;
    const char* Expression;
    bool Alert;
};

void PrintTo(const TPrecisionCase& C, std::ostream* Os) {
    *Os << C.Name;
}

// The guard compares the rounded value with the old one by <=>, which treats two NULLs as equal.
// For a new scale of 2, 1.2500 and NULL are copied, while 1.2345 yields the text 'lost scale',
// which strict mode refuses for a decimal column. FewerIntegerDigits goes from eight digits before
// the point to six; it alerts but needs no guard, as a number out of range is refused by the
// server.
const TPrecisionCase KPrecisionCases[] = {
    {"Wider", 10, 2, 12, 4, "`amo``]unt`", false},
    {"Same", 10, 2, 10, 2, "`amo``]unt`", false},
    {"FewerDigits", 10, 2, 8, 2, "`amo``]unt`", true},
    {"SmallerScale", 10, 4, 10, 2, "IF(ROUND(`amo``]unt`, 2) <=> `amo``]unt`, `amo``]unt`, 'lost scale')", true},
    {"FewerIntegerDigits", 10, 2, 10, 4, "`amo``]unt`", true},
};

class MySQLCopyPrecision : public MySQLSyncTest, public testing::WithParamInterface<TPrecisionCase> {};

TEST_P(MySQLCopyPrecision, OnlyANarrowingCopyAlertsAndOnlyALostScaleIsGuarded) {
    const TPrecisionCase& C = GetParam();
    TMySQL_MakeScriptEngine Engine;
    // Comes first, as ColumnCopyExpression adds to the list made here and the loop at the end
    // reads it.
    Engine.CreateAlerts();
    TMySQLColumn New, Old;
    // The tuples carry pointers, so the loop fills the two columns themselves and not copies of
    // them.
    for (auto [Col, P, S] :
         {std::tuple{&New, C.NewPrecision, C.NewScale}, std::tuple{&Old, C.OldPrecision, C.OldScale}}) {
        // The name holds a backquote and a bracket, so each case checks the quoting inside the
        // expression as well.
        Col->ColName = QStringLiteral("amo`]unt");
        Col->BaseType = QStringLiteral("decimal");
        Col->Precision = P;
        Col->Scale = S;
    }
    // Gives its result in the TargetName of the new column, where the copy later reads it.
    Engine.ColumnCopyExpression(&New, &Old);
    EXPECT_EQ(New.TargetName, QString::fromUtf8(C.Expression));
    // Counts the precision alerts alone, so an alert of another kind does not disturb a case.
    int Alerts = 0;
    for (int I = 0; I < Engine.Alerts()->Count(); ++I)
        if (Engine.Alerts()->AlertItem(I)->Header.startsWith(u"Change of precision")) ++Alerts;
    EXPECT_EQ(Alerts, C.Alert ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Decimals, MySQLCopyPrecision, testing::ValuesIn(KPrecisionCases),
                         [](const testing::TestParamInfo<TPrecisionCase>& I) { return std::string(I.param.Name); });

// A runner that calls a hook before it sends each statement; the hook may cut the link.
class TCutRunner : public TMySQLPhysicalConnect {
public:
    // The hook gets the number of statements sent before this one, so 0 stands for the first.
    bool ExecuteQuery(const QString& Query, int ScriptRowPos) override {
        if (BeforeStatement) BeforeStatement(Sent);
        // Raised before the statement runs, so one that fails counts too. The cut test relies on
        // this when it expects Cut + 1.
        ++Sent;
        return TMySQLPhysicalConnect::ExecuteQuery(Query, ScriptRowPos);
    }
    // May be left empty; the runner then behaves like its base class.
    std::function<void(int)> BeforeStatement;
    int Sent = 0;
};

// Source and target of a rebuild: a new collation for r, which a child table's key refers to.
void MakeRebuildPair(TMySQLTestDb& Src, TMySQLTestDb& Tgt) {
    // Both databases get the same two tables, and only the collation differs. The foreign key of c
    // makes the rebuild harder, since r is referred to while it is being replaced.
    for (auto [Db, Collation] : {std::pair{&Src, "utf8mb4_bin"}, std::pair{&Tgt, "utf8mb4_general_ci"}}) {
        Db->Exec(QStringLiteral("CREATE TABLE r (id INT NOT NULL PRIMARY KEY, v VARCHAR(10), KEY kv (v)) "
                                "ENGINE=InnoDB COLLATE %1")
                     .arg(QString::fromLatin1(Collation)));
        Db->Exec(QStringLiteral("CREATE TABLE c (id INT NOT NULL PRIMARY KEY, r_id INT, CONSTRAINT fk_c_r FOREIGN "
                                "KEY (r_id) REFERENCES r (id)) ENGINE=InnoDB"));
    }
    Tgt.Exec(QStringLiteral("INSERT INTO r VALUES (1, 'one'), (2, 'two'), (3, 'three'), (4, 'four'), (5, 'five')"));
    // The child rows point at the first and the last row of r, so a copy that stopped early would
    // leave a reference with nothing behind it.
    Tgt.Exec(QStringLiteral("INSERT INTO c VALUES (10, 1), (20, 5)"));
}

// The target after a run: r's rows, c's rows and the tables a rebuild leaves, as one text.
QString TargetRows(const TMariaDbTestServer& Server, const TMySQLTestDb& Tgt) {
    // Three parts with a bar between them. The last counts tables that carry the naming of a
    // rebuild, whether they begin with Tmp or Old, and has to be 0 once all is in order.
    return Value(Server, Tgt, QStringLiteral("SELECT GROUP_CONCAT(id, '=', v ORDER BY id) FROM r")) + u'|' +
           Value(Server, Tgt, QStringLiteral("SELECT GROUP_CONCAT(id, '>', r_id ORDER BY id) FROM c")) + u'|' +
           Value(Server, Tgt,
                 QStringLiteral("SELECT COUNT(*) FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_SCHEMA = DATABASE() AND "
                                "TABLE_NAME LIKE '%\\_zelvo\\_xxx\\_%'"));
}

// What TargetRows gives for the rows of MakeRebuildPair when none is lost and no table of a
// rebuild is left.
const QString KSyncedRows = QStringLiteral("1=one,2=two,3=three,4=four,5=five|10>1,20>5|0");

// A statement whose answer was lost may still run at the server: the next run's load would read the catalog from
// before it ends. Waits, within 20 s, until no other session runs a statement in the target.
void WaitForTheCutStatement(const TMariaDbTestServer& Server, const TMySQLTestDb& Tgt) {
    // Value asks over a connection of its own, which CONNECTION_ID() leaves out. Sessions that
    // sleep or have been killed run nothing and are not waited for.
    const QString Busy = QStringLiteral("SELECT COUNT(*) FROM INFORMATION_SCHEMA.PROCESSLIST WHERE DB = DATABASE() AND "
                                        "ID <> CONNECTION_ID() AND COMMAND NOT IN ('Sleep', 'Killed')");
    QElapsedTimer Waited;
    Waited.start();
    // When the time is up the function just returns, and the checks that follow decide the test.
    while (Value(Server, Tgt, Busy) != u"0" && Waited.elapsed() < 20000)
        QThread::msleep(20);
}

// A cut of the link before each statement of a rebuild in turn, and an answer lost after each: the run ends at
// that statement, and the next run brings the pair in line with every row kept.
TEST_F(MySQLRoundTrip, ACutAtAnyStatementOfARebuildEndsTheRunAndTheNextRunKeepsEveryRow) {
    ZELVO_REQUIRE_MARIADB(Server);
    // The inner loop has no upper bound, as the number of statements shows only when a run gets
    // through without being cut; the break below ends it.
    for (const bool AnswerLost : {false, true})
        for (int Cut = 0;; ++Cut) {
            SCOPED_TRACE(testing::Message() << (AnswerLost ? "answer lost at " : "cut before ") << Cut);
            // New databases for each cut, because the run before left its target somewhere between
            // the two states.
            TMySQLTestDb Src(Server), Tgt(Server);
            MakeRebuildPair(Src, Tgt);
            QString Alerts;
            auto Sync = LoadSync(Src, Tgt, Alerts);
            ASSERT_TRUE(Sync && Sync->Compare()) << Alerts.toStdString();
            const QString Script = Sync->Script();
            // Makes sure that the script holds a rebuild, as cuts in any other script would prove
            // nothing here.
            ASSERT_TRUE(Script.contains(QStringLiteral("Tmp_zelvo_xxx_r"))) << Script.toStdString();

            // The script runs through this relay, while loading and checking go straight to the
            // server and are not cut.
            TSeveringProxy Relay(Server.Host, quint16(Server.Port));
            ASSERT_NE(Relay.Port(), 0);
            TMySQLConnection Settings;
            Tgt.Fill(Settings);
            // The numeric form keeps the client on TCP. Given the name localhost, MySQL clients on
            // Unix use the socket file and would pass the relay by.
            Settings.WriteServerName(QStringLiteral("127.0.0.1"));
            Settings.Port = Relay.Port();
            TCutRunner Runner;
            Runner.SetConnection(&Settings);
            QString Errors;
            // The same reading of error rows as in RunScript, which cannot be used here because
            // the run needs the cutting runner.
            Runner.OnDataLoad = [&](void*, PRowData Row, int, TDataStatus&) {
                if (Row->ColData.size() == 2 && Row->ColData[1].Text == u"1") Errors += Row->ColData[0].Text + u'\n';
            };
            Runner.BeforeStatement = [&](int Sent) {
                // Acts once in a run, before the statement whose number is Cut, counted from 0.
                if (Sent != Cut) return;
                // With the answer lost the server has received the statement and may have carried
                // it out, though the runner sees a failure. With a plain cut it does not arrive.
                if (AnswerLost)
                    Relay.SeverOnAnswer();
                else
                    Relay.Sever();
            };
            Runner.ProcessScriptBlock(Script);
            // With 12 statements, Cut 11 still meets the last one, while Cut 12 finds 12 sent and
            // ends the loop. The lower bound on Cut below keeps the loop from passing when the
            // runner sent next to nothing.
            if (Runner.Sent <= Cut) {
                // past the last statement: nothing was cut, and the run synced the pair
                EXPECT_GT(Cut, 5);
                EXPECT_EQ(Errors, QString());
                EXPECT_EQ(TargetRows(Server, Tgt), KSyncedRows);
                break;
            }
            // The statement that met the cut is counted, and none may follow it: a later DROP sent
            // over a new connection could remove the only copy of the rows.
            EXPECT_EQ(Runner.Sent, Cut + 1) << "a statement ran after the connection was lost";
            // the first statement opens the connection: cut before it, the connection is never made
            EXPECT_TRUE(Errors.contains(Cut == 0 ? QStringLiteral("The connection to the server could not be opened at "
                                                                  "line")
                                                 : QStringLiteral("The connection to the server was lost at line")))
                << Errors.toStdString();
            EXPECT_TRUE(Runner.ErrorMsg().contains(QStringLiteral("no later statement ran")))
                << Runner.ErrorMsg().toStdString();

            WaitForTheCutStatement(Server, Tgt);
            QString Again;
            // The target is now in whatever state the cut left, so the pair is loaded and compared
            // anew and the old script is not used again.
            auto Next = LoadSync(Src, Tgt, Again);
            ASSERT_TRUE(Next && Next->Compare()) << Again.toStdString();
            const QString Rerun = Next->Script();
            EXPECT_EQ(RunScript(Tgt, Rerun), QString()) << Rerun.toStdString();
            // Wherever the cut run left the rows, in r, in the copy or in the old table, they have
            // to be back in r with no table of the rebuild remaining.
            EXPECT_EQ(TargetRows(Server, Tgt), KSyncedRows) << Rerun.toStdString();
            QString Last;
            // A third load, to see that the schema agrees as well as the rows.
            auto Final = LoadSync(Src, Tgt, Last);
            ASSERT_TRUE(Final && Final->Compare());
            EXPECT_FALSE(Final->HasDifference()) << Final->Differences();
        }
}

// What an earlier, cut rebuild left: the only rows of r in its copy, or in the old table set aside, while r is
// missing or empty. The compare says so; the script puts the rows back into r and drops the leftover only then.
struct TLeftoverCase {
    const char* Name;
    // A name with Tmp is the filled copy, one with Old the former table that the swap set aside.
    const char* Leftover;
    // True when r exists but is empty, false when it is missing; the expected alert words the two
    // differently.
    bool TableThere;
};

void PrintTo(const TLeftoverCase& C, std::ostream* Os) {
    *Os << C.Name;
}

const TLeftoverCase KLeftoverCases[] = {
    {"CopyWhileTheTableIsMissing", "Tmp_zelvo_xxx_r", false},
    {"CopyWhileTheTableIsEmpty", "Tmp_zelvo_xxx_r", true},
    {"OldTableWhileTheTableIsMissing", "Old_zelvo_xxx_r", false},
};

class MySQLInterruptedRebuild : public MySQLSyncTest, public testing::WithParamInterface<TLeftoverCase> {};

TEST_P(MySQLInterruptedRebuild, TheCompareSaysSoAndTheScriptPutsTheRowsBack) {
    ZELVO_REQUIRE_MARIADB(Server);
    const TLeftoverCase& C = GetParam();
    TMySQLTestDb Src(Server), Tgt(Server);
    MakeRebuildPair(Src, Tgt);
    // The child goes first, because its foreign key would keep the server from dropping r.
    Tgt.Exec(QStringLiteral("DROP TABLE c"));
    Tgt.Exec(QStringLiteral("CREATE TABLE `%1` (id INT NOT NULL PRIMARY KEY, v VARCHAR(10), KEY kv (v)) "
                            "ENGINE=InnoDB COLLATE utf8mb4_bin")
                 .arg(QString::fromLatin1(C.Leftover)));
    // Takes over the five rows while r still has them; after the next statement the leftover is
    // the only place that does.
    Tgt.Exec(QStringLiteral("INSERT INTO `%1` SELECT * FROM r").arg(QString::fromLatin1(C.Leftover)));
    Tgt.Exec(QStringLiteral("DROP TABLE r"));
    if (C.TableThere)
        Tgt.Exec(QStringLiteral("CREATE TABLE r (id INT NOT NULL PRIMARY KEY, v VARCHAR(10), KEY kv (v)) "
                                "ENGINE=InnoDB COLLATE utf8mb4_bin"));
    // Comes back without its foreign key, so the sync has that key to add besides the rows to
    // restore, and it can be added only when rows 1 and 5 are in r again.
    Tgt.Exec(QStringLiteral("CREATE TABLE c (id INT NOT NULL PRIMARY KEY, r_id INT) ENGINE=InnoDB"));
    Tgt.Exec(QStringLiteral("INSERT INTO c VALUES (10, 1), (20, 5)"));

    QString Alerts;
    auto Sync = LoadSync(Src, Tgt, Alerts);
    ASSERT_TRUE(Sync && Sync->Compare()) << Alerts.toStdString();
    // where the table is missing, only the compare can tell that the source's table made it
    const QString Said = AlertsSaid(Sync->Project.TargetSchema()->SchemaAlerts());
    // The alert has to name the leftover, the number of rows and the state of r, so the user knows
    // before the script runs.
    EXPECT_TRUE(Said.contains(QStringLiteral("%1 holds 5 rows of r left by an interrupted synchronisation, which is %2")
                                  .arg(QString::fromLatin1(C.Leftover), C.TableThere ? u"empty" : u"missing")))
        << Said.toStdString();
    const QString Script = Sync->Script();
    // A plain drop would run even when the rows had not gone back. The leftover still has to be
    // gone at the end, which the 0 in KSyncedRows checks.
    EXPECT_FALSE(Script.contains(QStringLiteral("DROP TABLE `%1`;").arg(QString::fromLatin1(C.Leftover))))
        << Script.toStdString();
    EXPECT_EQ(RunScript(Tgt, Script), QString()) << Script.toStdString();
    EXPECT_EQ(TargetRows(Server, Tgt), KSyncedRows) << Script.toStdString();
    QString Last;
    auto Final = LoadSync(Src, Tgt, Last);
    ASSERT_TRUE(Final && Final->Compare());
    EXPECT_FALSE(Final->HasDifference()) << Final->Differences();
}

// The pair loaded and compared; null, with the reason on the test's output, where that failed.
std::unique_ptr<TSync> ComparedSync(const TMySQLTestDb& Src, const TMySQLTestDb& Tgt) {
    QString Alerts;
    auto Sync = LoadSync(Src, Tgt, Alerts);
    // A null sync means that the load failed, with its reason in Alerts; otherwise the compare
    // failed and Error tells why.
    if (!Sync || !Sync->Compare()) {
        // Records the failure without leaving the function, so null can be returned; the callers
        // assert on it and stop.
        ADD_FAILURE() << Alerts.toStdString() << (Sync ? Sync->Error.toStdString() : std::string());
        return nullptr;
    }
    return Sync;
}

// Rows written into the table after the compare stay as they are: the leftover's rows go back beside them, by key.
// A row that cannot go back keeps the leftover, and a further sync keeps it too, saying how many rows its table
// lacks: nothing is dropped while it holds a row its table lacks.
TEST_F(MySQLRoundTrip, ALeftoverStaysWhenItsRowsCannotAllGoBack) {
    ZELVO_REQUIRE_MARIADB(Server);
    // In the first round the later row has a value of its own, and all three rows fit. In the
    // second it takes 'one', which the unique key uv allows once, so row 1 of the leftover cannot
    // go back.
    for (const bool Clash : {false, true}) {
        SCOPED_TRACE(Clash ? "a row that cannot go back" : "rows written since the compare");
        TMySQLTestDb Src(Server), Tgt(Server);
        Src.Exec(QStringLiteral("CREATE TABLE r (id INT NOT NULL PRIMARY KEY, v VARCHAR(10), UNIQUE KEY uv (v))"));
        Tgt.Exec(QStringLiteral("CREATE TABLE r (id INT NOT NULL PRIMARY KEY, v VARCHAR(10), UNIQUE KEY uv (v))"));
        // Has the columns of r but not its unique key; the clash can therefore show only when the
        // rows return to r.
        Tgt.Exec(QStringLiteral("CREATE TABLE `Tmp_zelvo_xxx_r` (id INT NOT NULL PRIMARY KEY, v VARCHAR(10))"));
        Tgt.Exec(QStringLiteral("INSERT INTO `Tmp_zelvo_xxx_r` VALUES (1, 'one'), (2, 'two')"));
        auto Sync = ComparedSync(Src, Tgt);
        ASSERT_TRUE(Sync);
        const QString Script = Sync->Script();
        // Written after the script was made, so the script cannot know of the row and has to cope
        // with it when it runs.
        Tgt.Exec(Clash ? QStringLiteral("INSERT INTO r VALUES (7, 'one')")
                       : QStringLiteral("INSERT INTO r VALUES (7, 'seven')"));
        // The errors are not looked at, as the round with the clash may report some; the contents
        // of the two tables decide.
        RunScript(Tgt, Script);
        const QString Leftovers = QStringLiteral("SELECT COUNT(*) FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_SCHEMA = "
                                                 "DATABASE() AND TABLE_NAME = 'Tmp_zelvo_xxx_r'");
        if (!Clash) {
            EXPECT_EQ(Value(Server, Tgt, QStringLiteral("SELECT GROUP_CONCAT(id, v ORDER BY id) FROM r")),
                      QStringLiteral("1one,2two,7seven"))
                << Script.toStdString();
            EXPECT_EQ(Value(Server, Tgt, Leftovers), QStringLiteral("0"));
            continue;
        }
        EXPECT_EQ(Value(Server, Tgt, QStringLiteral("SELECT COUNT(*) FROM `Tmp_zelvo_xxx_r`")), QStringLiteral("2"))
            << Script.toStdString();
        // Row 2 of the leftover would have fitted, yet r holds 7 alone: the rows go back together
        // or not at all.
        EXPECT_EQ(Value(Server, Tgt, QStringLiteral("SELECT GROUP_CONCAT(id) FROM r")), QStringLiteral("7"));
        // the next sync: r holds a row, the leftover two that r lacks
        auto Next = ComparedSync(Src, Tgt);
        ASSERT_TRUE(Next);
        const QString Said = AlertsSaid(Next->Project.TargetSchema()->SchemaAlerts());
        // r is no longer empty, so the alert now counts the rows it lacks, here both.
        EXPECT_TRUE(Said.contains(QStringLiteral("Tmp_zelvo_xxx_r holds 2 rows of r left by an interrupted "
                                                 "synchronisation, 2 of them not in r: it is kept")))
            << Said.toStdString();
        const QString Rerun = Next->Script();
        // The second sync must not take a filled r for proof that the leftover is no longer
        // needed.
        EXPECT_FALSE(Rerun.contains(QStringLiteral("DROP TABLE `Tmp_zelvo_xxx_r`"))) << Rerun.toStdString();
        RunScript(Tgt, Rerun);
        EXPECT_EQ(Value(Server, Tgt, QStringLiteral("SELECT GROUP_CONCAT(id, v ORDER BY id) FROM `Tmp_zelvo_xxx_r`")),
                  QStringLiteral("1one,2two"));
    }
}

// A table of the rebuild's naming that lacks a key or NOT NULL column of the table it names is the user's: its rows
// stay where they are, and no alert speaks of it.
TEST_F(MySQLRoundTrip, AUsersTableThatMerelyHasALeftoversNameIsNotTakenForOne) {
    ZELVO_REQUIRE_MARIADB(Server);
    TMySQLTestDb Src(Server), Tgt(Server);
    for (TMySQLTestDb* Db : {&Src, &Tgt})
        Db->Exec(
            QStringLiteral("CREATE TABLE language (language_id INT NOT NULL PRIMARY KEY, name CHAR(20) NOT NULL)"));
    // Has neither language_id nor name, the key and NOT NULL columns of language, so it cannot be
    // a copy of that table.
    Tgt.Exec(QStringLiteral("CREATE TABLE `Tmp_zelvo_xxx_language` (id INT, txt VARCHAR(10))"));
    Tgt.Exec(QStringLiteral("INSERT INTO `Tmp_zelvo_xxx_language` VALUES (1, 'mine'), (2, 'too')"));
    // Carries the prefix too, but neither database has a table called notes.
    Tgt.Exec(QStringLiteral("CREATE TABLE `Tmp_zelvo_xxx_notes` (id INT NOT NULL PRIMARY KEY, txt VARCHAR(10))"));
    Tgt.Exec(QStringLiteral("INSERT INTO `Tmp_zelvo_xxx_notes` VALUES (1, 'a')"));
    auto Sync = ComparedSync(Src, Tgt);
    ASSERT_TRUE(Sync);
    const QString Said = AlertsSaid(Sync->Project.TargetSchema()->SchemaAlerts());
    EXPECT_FALSE(Said.contains(QStringLiteral("interrupted"))) << Said.toStdString();
    // The mark for a table taken to be a leftover must be on none of the target's tables, whatever
    // the alerts say.
    for (TPersistent* P : *static_cast<TMySQLSchema*>(Sync->Project.TargetSchema())->Tables())
        EXPECT_FALSE(static_cast<TMySQLTable*>(P)->FRebuildLeftover)
            << static_cast<TMySQLTable*>(P)->ReadName().toStdString();
    const QString Script = Sync->Script();
    // Such a statement would move the user's rows into a table they do not belong to.
    EXPECT_FALSE(Script.contains(QStringLiteral("INSERT INTO `language`"))) << Script.toStdString();
    RunScript(Tgt, Script);
    EXPECT_EQ(Value(Server, Tgt, QStringLiteral("SELECT COUNT(*) FROM language")), QStringLiteral("0"));
}

// An empty table that needs a rebuild, beside an old table set aside whose rows cannot go back (too long for it):
// no rebuild starts while that table holds them, and neither this run nor the next drops it.
TEST_F(MySQLRoundTrip, NoRebuildStartsWhileAKeptLeftoverOfItsTableIsThere) {
    ZELVO_REQUIRE_MARIADB(Server);
    TMySQLTestDb Src(Server), Tgt(Server);
    // The collation calls for a rebuild, and v takes three characters on both sides.
    Src.Exec(QStringLiteral("CREATE TABLE r (id INT NOT NULL PRIMARY KEY, v VARCHAR(3)) COLLATE utf8mb4_bin"));
    Tgt.Exec(QStringLiteral("CREATE TABLE r (id INT NOT NULL PRIMARY KEY, v VARCHAR(3)) COLLATE utf8mb4_general_ci"));
    Tgt.Exec(QStringLiteral("CREATE TABLE `Old_zelvo_xxx_r` (id INT NOT NULL PRIMARY KEY, v VARCHAR(10))"));
    // 'one' and 'two' would fit into r, but 'three', 'four' and 'five' are too long for it, so the
    // rows cannot all go back.
    Tgt.Exec(QStringLiteral("INSERT INTO `Old_zelvo_xxx_r` VALUES (1, 'one'), (2, 'two'), (3, 'three'), (4, 'four'), "
                            "(5, 'five')"));
    // The second run starts from what the first one left, so a leftover that is merely dropped one
    // run later is caught too.
    for (int Run = 0; Run < 2; ++Run) {
        SCOPED_TRACE(Run);
        auto Sync = ComparedSync(Src, Tgt);
        ASSERT_TRUE(Sync);
        const QString Script = Sync->Script();
        EXPECT_FALSE(Script.contains(QStringLiteral("DROP TABLE IF EXISTS `Old_zelvo_xxx_r`"))) << Script.toStdString();
        // The rebuild swaps its tables by RENAME TABLE, so without one in the script no rebuild
        // takes place.
        EXPECT_FALSE(Script.contains(QStringLiteral("RENAME TABLE"))) << Script.toStdString();
        RunScript(Tgt, Script);
        EXPECT_EQ(Value(Server, Tgt, QStringLiteral("SELECT GROUP_CONCAT(id, v ORDER BY id) FROM `Old_zelvo_xxx_r`")),
                  QStringLiteral("1one,2two,3three,4four,5five"));
    }
}

// A long table name is cut in its leftover's name, which ends in the start of a digest of the whole name: the
// compare finds the source's table by it, and the rows come back when the script creates it.
TEST_F(MySQLRoundTrip, TheLeftoverOfALongNamedMissingTableIsFoundByItsDigest) {
    ZELVO_REQUIRE_MARIADB(Server);
    TMySQLTestDb Src(Server), Tgt(Server);
    // 60 characters, which the prefix of 14 brings to 74, ten over the limit for a table name.
    const QString Long = QStringLiteral("t") + QString(59, u'x');
    const QString Leftover = TMySQLTableScript::RecreateTableName(Long);
    // The full 64 characters show that the name was cut; a name that fitted whole would not test
    // the digest.
    ASSERT_EQ(Leftover.size(), 64);
    Src.Exec(QStringLiteral("CREATE TABLE `%1` (id INT NOT NULL PRIMARY KEY, v VARCHAR(10))").arg(Long));
    // The target has the leftover alone. Its cut name does not hold the whole of the table's name,
    // so that has to be found from the source's side.
    Tgt.Exec(QStringLiteral("CREATE TABLE `%1` (id INT NOT NULL PRIMARY KEY, v VARCHAR(10))").arg(Leftover));
    Tgt.Exec(QStringLiteral("INSERT INTO `%1` VALUES (1, 'one'), (2, 'two')").arg(Leftover));
    auto Sync = ComparedSync(Src, Tgt);
    ASSERT_TRUE(Sync);
    const QString Said = AlertsSaid(Sync->Project.TargetSchema()->SchemaAlerts());
    // The alert gives the long name in full, which it can only have from the source.
    EXPECT_TRUE(Said.contains(QStringLiteral("%1 holds 2 rows of %2 left by an interrupted synchronisation, which is "
                                             "missing")
                                  .arg(Leftover, Long)))
        << Said.toStdString();
    const QString Script = Sync->Script();
    EXPECT_EQ(RunScript(Tgt, Script), QString()) << Script.toStdString();
    EXPECT_EQ(Value(Server, Tgt, QStringLiteral("SELECT GROUP_CONCAT(id, v ORDER BY id) FROM `%1`").arg(Long)),
              QStringLiteral("1one,2two"));
    // Once its rows are back in the created table, the leftover has to be gone.
    EXPECT_EQ(Value(Server, Tgt,
                    QStringLiteral("SELECT COUNT(*) FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                   "AND TABLE_NAME = '%1'")
                        .arg(Leftover)),
              QStringLiteral("0"));
}

// A rebuild for a new collation cut after its copy was filled: the copy's text keys are compared in the table's
// collation, its rows are all in the table, and the next sync drops it and rebuilds the table.
TEST_F(MySQLRoundTrip, ACopyInANewCollationWhoseRowsAreAllInItsTableIsDropped) {
    ZELVO_REQUIRE_MARIADB(Server);
    TMySQLTestDb Src(Server), Tgt(Server);
    Src.Exec(
        QStringLiteral("CREATE TABLE r (code VARCHAR(10) NOT NULL PRIMARY KEY, v INT) COLLATE utf8mb4_unicode_ci"));
    Tgt.Exec(
        QStringLiteral("CREATE TABLE r (code VARCHAR(10) NOT NULL PRIMARY KEY, v INT) COLLATE utf8mb4_general_ci"));
    Tgt.Exec(QStringLiteral("INSERT INTO r VALUES ('a', 1), ('b', 2)"));
    // The state between the filled copy and the swap: the copy already has the new collation,
    // while r still has the old one and all its rows.
    Tgt.Exec(QStringLiteral("CREATE TABLE `Tmp_zelvo_xxx_r` (code VARCHAR(10) NOT NULL PRIMARY KEY, v INT) COLLATE "
                            "utf8mb4_unicode_ci"));
    Tgt.Exec(QStringLiteral("INSERT INTO `Tmp_zelvo_xxx_r` SELECT * FROM r"));
    auto Sync = ComparedSync(Src, Tgt);
    ASSERT_TRUE(Sync);
    const auto* Copy = static_cast<TMySQLTable*>(
        static_cast<TMySQLSchema*>(Sync->Project.TargetSchema())->Tables()->GetDict(QStringLiteral("Tmp_zelvo_xxx_r")));
    ASSERT_NE(Copy, nullptr);
    // Counts the leftover's rows that its table lacks, and 0 lets the sync drop it. Comparing text
    // columns of two collations without naming one makes the server report an illegal mix, so the
    // count depends on the keys being compared in one collation.
    EXPECT_EQ(Copy->FRowsLacking, 0);
    const QString Script = Sync->Script();
    EXPECT_EQ(RunScript(Tgt, Script), QString()) << Script.toStdString();
    EXPECT_EQ(Value(Server, Tgt, QStringLiteral("SELECT GROUP_CONCAT(code, v ORDER BY code) FROM r")),
              QStringLiteral("a1,b2"));
    // Two answers in one text: the new collation of r, then the number of tables with a rebuild's
    // naming, which has to be 0.
    EXPECT_EQ(
        Value(Server, Tgt,
              QStringLiteral("SELECT CONCAT(TABLE_COLLATION, (SELECT COUNT(*) FROM INFORMATION_SCHEMA.TABLES "
                             "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME LIKE '%\\_zelvo\\_xxx\\_%')) "
                             "FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'r'")),
        QStringLiteral("utf8mb4_unicode_ci0"));
}

// The swap's old table is dropped only by the run whose swap ran: one planted after the compare makes the RENAME
// fail, and it keeps its rows.
TEST_F(MySQLRoundTrip, TheSwapDropsNoOldTableItDidNotSetAside) {
    ZELVO_REQUIRE_MARIADB(Server);
    TMySQLTestDb Src(Server), Tgt(Server);
    MakeRebuildPair(Src, Tgt);
    auto Sync = ComparedSync(Src, Tgt);
    ASSERT_TRUE(Sync);
    // Written while no old table exists, so nothing in the text can be aimed at the one created
    // next.
    const QString Script = Sync->Script();
    Tgt.Exec(QStringLiteral("CREATE TABLE `Old_zelvo_xxx_r` (id INT NOT NULL PRIMARY KEY, v VARCHAR(10))"));
    Tgt.Exec(QStringLiteral("INSERT INTO `Old_zelvo_xxx_r` VALUES (8, 'eight'), (9, 'nine')"));
    // The swap wants to rename r to this name and finds it taken, which is the error looked for
    // here.
    EXPECT_TRUE(RunScript(Tgt, Script).contains(QStringLiteral("already exists"))) << Script.toStdString();
    EXPECT_EQ(Value(Server, Tgt, QStringLiteral("SELECT GROUP_CONCAT(id ORDER BY id) FROM `Old_zelvo_xxx_r`")),
              QStringLiteral("8,9"));
    // As the swap did not take place, r is still the old table with its five rows.
    EXPECT_EQ(Value(Server, Tgt, QStringLiteral("SELECT COUNT(*) FROM r")), QStringLiteral("5"));
}

INSTANTIATE_TEST_SUITE_P(Cases, MySQLInterruptedRebuild, testing::ValuesIn(KLeftoverCases),
                         [](const testing::TestParamInfo<TLeftoverCase>& I) { return std::string(I.param.Name); });

} // namespace
