/*
 * Checks the MySQL script text that the writers and the script manager produce, with no server
 * involved: models are built in memory, scripted, and the text is held against literals or a
 * golden file. TModel holds the schema the tables hang from, and small helpers turn a model into
 * text for the tests and for the tables of cases. The fixtures register the MySQL classes and
 * library before the first model of a suite is made. The column change tests keep a source and a
 * target model, queue updates on a manager and let it group them into statements. The last suite
 * checks how a CREATE text is rewritten into ALTER, on plain strings.
 */
#include "compare/model_conversion.h"
#include "mysql/mysql_decoder.h"
#include "mysql/mysql_library.h"
#include "mysql/mysql_script_manager.h"
#include "mysql/mysql_script_writers.h"

#include "core/model/constraint.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "schema/mysql/mysql_code.h"
#include "schema/mysql/mysql_registration.h"
#include "schema/mysql/mysql_schema.h"
#include "schema/mysql/mysql_table.h"
#include "tests/support/golden.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// One column as a plain aggregate, so that a test can write it as a braced list. The order of the
// fields is therefore part of how the specs are written, and a new field belongs at the end.
struct TColSpec {
    const char* Name;
    // The full type as the script shows it, such as int(11), while BaseType holds the bare type
    // name, int.
    const char* DataType;
    const char* BaseType;
    bool Nullable;
    // Holds SQL text with its quotes, so 'x' in single quotes is a string default and a bare 5 is
    // a number.
    const char* Default; // nullptr: none
    // The EXTRA text as the information schema words it, for example auto_increment or VIRTUAL
    // GENERATED; an empty string means no attribute.
    const char* Extra;
};

// A small MySQL model built in memory: tables with columns, keys and triggers.
class TModel {
public:
    TModel() {
        // The view test depends on this name: its definition qualifies the table with `db`, and
        // that qualifier is expected to disappear.
        Schema.DatabaseName = QStringLiteral("db");
        Schema.ServerName = QStringLiteral("srv");
    }

    // Builds a table, fills it through AddColumn and files it in the schema's dictionary under its
    // name. The pointer it returns lets a test go on adding keys, constraints and further columns.
    TMySQLTable* AddTable(const QString& Name, std::initializer_list<TColSpec> Cols, const QString& Engine = "InnoDB") {
        auto* T = new TMySQLTable;
        T->WriteName(Name);
        T->ObjectType = otTable;
        T->Engine = Engine;
        // The table keeps the address of the member, so a model must not be copied or moved once
        // it holds tables.
        T->ParentSchema = &Schema;
        // Positions start at 1 and follow the order of the list, so three specs get 1, 2 and 3.
        int Pos = 1;
        for (const TColSpec& S : Cols)
            AddColumn(T, S)->ColPos = Pos++;
        Schema.Tables()->AddDict(Name, T);
        return T;
    }

    // Appends a column made from the spec. It leaves ColPos alone: AddTable numbers its own
    // columns, and a test that calls this directly sets the position itself where it matters.
    static TMySQLColumn* AddColumn(TMySQLTable* T, const TColSpec& S) {
        auto* C = new TMySQLColumn;
        C->ColName = S.Name;
        C->WriteDataType(S.DataType);
        C->BaseType = S.BaseType;
        C->Nullable = S.Nullable;
        // Kept apart from the text, so that a default of two quote characters, the empty SQL
        // string, is not taken for a column without a default.
        C->HasDefault = S.Default != nullptr;
        if (S.Default) C->DefaultValue = S.Default;
        C->Extra = S.Extra;
        // Derived from the extra text and not given in the spec, so the two cannot disagree in a
        // test.
        C->Identity = C->ExtraHas(QStringLiteral("auto_increment"));
        C->InTable = T;
        T->Columns()->Add(C);
        return C;
    }

    // Builds an index from pairs of column name and prefix length, where an empty length means the
    // whole column: {"code", "10"} indexes ten characters of code. Type and Unique are
    // independent, so a primary key is passed as itPrimary together with true.
    static TMySQLIndex* AddIndex(TMySQLTable* T, const QString& Name, TIndexType Type, bool Unique,
                                 std::initializer_list<std::pair<const char*, const char*>> Cols,
                                 const QString& Style = "BTREE") {
        auto* I = new TMySQLIndex;
        I->WriteIndexName(Name);
        I->IndexType = Type;
        I->IsUnique = Unique;
        I->IndexStyle = Style;
        I->InTableView = T;
        for (const auto& [Col, Size] : Cols) {
            auto* C = new TMySQLConstraintCol;
            C->ColName = Col;
            C->Size = Size;
            I->Columns()->Add(C);
        }
        T->Indexes()->Add(I);
        return I;
    }

    // Held by value, so the managers that are given its address must not outlive the model.
    TMySQLSchema Schema;
};

// Joins with a bare line feed. Expected texts therefore show \n between script lines, and \r\n
// only where a line itself holds one.
QString Text(const QStringList& Lines) {
    return Lines.join(QStringLiteral("\n"));
}

// The create text of one table as the synchronisation writes it.
QString ScriptedTable(TModel& M, TMySQLTable* T, TOptions* Options = nullptr) {
    // Only the source side is given; writing a table as new needs no target to compare it with.
    TMySQLScriptManager Manager(&M.Schema, nullptr);
    // Null unless the caller has options of its own, as LowercaseTable does.
    Manager.WriteOptions(Options);
    Manager.GenScriptMode = gsmScripter;
    // The column change tests use hmAsPrint instead and expect lines such as SELECT 'Altering
    // Table t'; here the text is to hold the table's statements alone.
    Manager.ScriptHintMode = hmNone;
    Manager.DescribeScriptAsCreate(T, false);
    return Text(Manager.Script());
}

class MySQLScriptTest : public testing::Test {
protected:
    // GoogleTest runs this once for each suite built on the fixture. MySQLScriptColumns inherits
    // it, so the registration has to bear being repeated in one process.
    static void SetUpTestSuite() {
        RegisterMySQLClasses();
        RegisterMySQLLibrary();
    }
};

// Puts many column and key forms into one table, so that the golden file fixes their order and
// layout together, which the fragment cases further down do not.
TEST_F(MySQLScriptTest, TableMatchesGolden) {
    TModel M;
    TMySQLTable* T =
        M.AddTable(QStringLiteral("Orders"),
                   {{"id", "int(11)", "int", false, nullptr, "auto_increment"},
                    {"code", "varchar(40)", "varchar", false, "'it''s'", ""},
                    {"at", "timestamp", "timestamp", true, nullptr, ""},
                    {"seen", "timestamp", "timestamp", false, "current_timestamp()", "on update current_timestamp()"},
                    {"qty", "int(11)", "int", true, nullptr, ""},
                    {"note", "text", "text", true, "'a\\\\b'", ""},
                    {"twice", "int(11)", "int", true, nullptr, "VIRTUAL GENERATED"}});
    // Item 6 is the seventh column, twice. The indexes here and below depend on the order of the
    // list above.
    auto* Twice = static_cast<TMySQLColumn*>(T->Columns()->Items(6));
    // The spec has no field for a generated column, so the flag and the expression are set on the
    // object.
    Twice->Computed = true;
    Twice->ComputedValue = QStringLiteral("`qty` * 2");
    // The quotes inside the comment make the golden text show how the writer escapes them.
    static_cast<TMySQLColumn*>(T->Columns()->Items(1))->Comment = QStringLiteral("the 'code'");
    T->AutoInc = 7;
    M.AddIndex(T, QStringLiteral("PRIMARY"), itPrimary, true, {{"id", ""}});
    // One key column with a prefix length and one without put both forms into a single index.
    M.AddIndex(T, QStringLiteral("ix_code"), itIndex, true, {{"code", "10"}, {"qty", ""}});
    M.AddIndex(T, QStringLiteral("ix_note"), itIndex, false, {{"note", "20"}});
    // TModel has no helper for check constraints or full-text indexes, so both are filled by hand,
    // including the link back to the table.
    auto* Check = new TMySQLConstraint;
    Check->ConstraintType = ctCheck;
    Check->ConstraintName = QStringLiteral("qty_positive");
    Check->CheckClause = QStringLiteral("`qty` > 0");
    Check->InTable = T;
    T->CheckConstraints()->Add(Check);
    auto* Ft = new TMySQLFullTextIndex;
    Ft->IndexName = QStringLiteral("ft_note");
    Ft->OwnerName = T->ReadName();
    Ft->InTable = T;
    auto* FtCol = new TMySQLFullTextColumn;
    FtCol->ColName = QStringLiteral("note");
    FtCol->Size = QStringLiteral("10");
    Ft->FullTextColumns()->Add(FtCol);
    T->FullTextIndexes()->Add(Ft);
    // Text puts no line feed after the last line, so one is added before the comparison.
    EXPECT_GOLDEN(QStringLiteral("mysql"), QStringLiteral("script_table.golden"), ScriptedTable(M, T) + u'\n');
}

// One statement text and what it must hold.
struct TLineCase {
    const char* Name;
    // Called inside the test and not while the table of cases is built. The table is a global,
    // filled before the suite registers the MySQL classes, so a model must not be made there.
    std::function<QString()> Make;
    const char* Expected;
    bool Contains; // else the text must not hold Expected
};

// GoogleTest finds this through the argument's namespace and prints a case by its name instead of
// by its raw bytes.
void PrintTo(const TLineCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class MySQLScriptLines : public testing::TestWithParam<TLineCase> {
protected:
    // Repeated here because this fixture does not derive from MySQLScriptTest.
    static void SetUpTestSuite() {
        RegisterMySQLClasses();
        RegisterMySQLLibrary();
    }
};

// Expected may stand anywhere in the text, so a case fixes only the fragment it is about. The
// whole text goes into the failure message.
TEST_P(MySQLScriptLines, Writes) {
    const TLineCase& C = GetParam();
    const QString Actual = C.Make();
    if (C.Contains)
        EXPECT_TRUE(Actual.contains(QString::fromUtf8(C.Expected))) << Actual.toStdString();
    else
        EXPECT_FALSE(Actual.contains(QString::fromUtf8(C.Expected))) << Actual.toStdString();
}

// Runs the column writer alone on a table of one column, so a case sees the column's own clause
// with no CREATE TABLE around it.
QString ColumnText(const TColSpec& Spec) {
    TModel M;
    TMySQLTable* T = M.AddTable(QStringLiteral("t"), {Spec});
    TMySQLColumnScript W(&M.Schema, nullptr,
                         T->Columns()->Items(0) ? static_cast<TMySQLColumn*>(T->Columns()->Items(0)) : nullptr);
    W.Describe();
    return W.ScriptAsSingleLine();
}

// The index asks for HASH whatever the engine. The MEMORY case expects USING HASH after the
// columns, and the InnoDB case expects no USING at all.
QString MemoryIndex(const QString& Engine) {
    TModel M;
    TMySQLTable* T = M.AddTable(QStringLiteral("m"), {{"k", "int(11)", "int", false, nullptr, ""}}, Engine);
    M.AddIndex(T, QStringLiteral("ix"), itIndex, false, {{"k", ""}}, QStringLiteral("HASH"));
    return ScriptedTable(M, T);
}

QString LowercaseTable() {
    TModel M;
    TMySQLTable* T = M.AddTable(QStringLiteral("MixedCase"), {{"ColA", "int(11)", "int", false, nullptr, ""}});
    M.AddIndex(T, QStringLiteral("IxA"), itIndex, false, {{"ColA", ""}});
    TOptions Options;
    // The type comes before the cast below, which is unchecked and relies on the script options
    // being of the MySQL kind.
    Options.WriteOptionsType(otMySQLComp);
    static_cast<TMySQLScriptOptions*>(Options.ReadScriptOptions())->SetForceLowercase(true);
    return ScriptedTable(M, T, &Options);
}

// Details is a comma-separated list of four items with NONE for one left out. The cases show the
// database name first, the character set third and the collation fourth; a list of three gives a
// failure line instead of a statement.
QString CreateDb(const QString& Details) {
    TModel M;
    TMySQLScriptManager Manager(&M.Schema, nullptr);
    return Manager.Describe_CreateDB(Details);
}

// Neighbouring cases differ in one thing, so a failure points at one rule of the writer. The two
// lowercase cases share a table: its name is lowered, while the names of the index and the column
// keep their case.
const TLineCase KLineCases[] = {
    {"nullable_timestamp",
     [] {
         // Without explicit_defaults_for_timestamp the server makes a plain timestamp column NOT
         // NULL, so NULL has to be spelled out. The int case below does with DEFAULT NULL alone.
         return ColumnText({"t", "timestamp", "timestamp", true, nullptr, ""});
     },
     "`t` timestamp NULL DEFAULT NULL", true},
    {"nullable_int",
     [] {
         return ColumnText({"i", "int(11)", "int", true, nullptr, ""});
     },
     "`i` int(11) DEFAULT NULL", true},
    {"nullable_with_default",
     [] {
         // DEFAULT 5 does not show that the column may be null, so the clause says NULL as well.
         return ColumnText({"i", "int(11)", "int", true, "5", ""});
     },
     "`i` int(11) NULL DEFAULT 5", true},
    {"empty_string_default",
     [] {
         // Two quote characters are a real default. Taking them for nothing would leave a NOT NULL
         // column without one.
         return ColumnText({"v", "varchar(5)", "varchar", false, "''", ""});
     },
     "NOT NULL DEFAULT ''", true},
    {"auto_increment_once",
     [] {
         // The search minds case: AUTO_INCREMENT in capitals may stand, but the lower-case extra
         // text must not be written beside it a second time.
         return ColumnText({"id", "int(11)", "int", false, nullptr, "auto_increment"});
     },
     "auto_increment", false},
    {"using_hash_on_memory", [] { return MemoryIndex(QStringLiteral("MEMORY")); }, "(`k`) USING HASH", true},
    {"nothing_after_innodb_index", [] { return MemoryIndex(QStringLiteral("InnoDB")); }, "USING", false},
    {"lowercase_table_name", LowercaseTable, "CREATE INDEX `IxA` ON `mixedcase` (`ColA`)", true},
    {"lowercase_keeps_columns", LowercaseTable, "`ColA` int(11) NOT NULL", true},
    {"create_db_none", [] { return CreateDb(QStringLiteral("shop,NONE,NONE,NONE")); }, "CREATE DATABASE `shop`\r\n;",
     true},
    {"create_db_charset", [] { return CreateDb(QStringLiteral("shop,NONE,utf8mb4,utf8mb4_bin")); },
     "CREATE DATABASE `shop`\r\n   DEFAULT CHARACTER SET = utf8mb4\r\n   DEFAULT COLLATE = utf8mb4_bin\r\n;", true},
    {"create_db_three_items", [] { return CreateDb(QStringLiteral("shop,NONE,NONE")); },
     "-- Failed: The Scripter could not find the Database Name", true},
    // EXTRA as MariaDB and MySQL 8 report several attributes: each becomes a clause of its own
    {"extra_several_words",
     [] {
         return ColumnText({"id", "int(10) unsigned", "int", false, nullptr, "auto_increment, INVISIBLE"});
     },
     "`id` int(10) unsigned NOT NULL AUTO_INCREMENT INVISIBLE", true},
    {"extra_default_generated_on_update",
     [] {
         // DEFAULT_GENERATED is a marker MySQL 8 puts into EXTRA and no clause of a column
         // definition, so it has to go while the on update part behind it stays.
         return ColumnText({"ts", "timestamp", "timestamp", false, "current_timestamp()",
                            "DEFAULT_GENERATED on update CURRENT_TIMESTAMP"});
     },
     "NOT NULL DEFAULT current_timestamp() on update CURRENT_TIMESTAMP", true},
    {"extra_default_generated_not_written",
     [] {
         // Looks for the shorter word, so the marker fails the case and so does a GENERATED clause
         // made from it.
         return ColumnText({"ts", "timestamp", "timestamp", false, "current_timestamp()", "DEFAULT_GENERATED"});
     },
     "GENERATED", false},
    {"name_backquotes_doubled",
     [] {
         // Inside a quoted MySQL name a backquote is written twice, or the name would end at it.
         return ColumnText({"a`b", "int(11)", "int", false, nullptr, ""});
     },
     "`a``b`", true},
};

// The case name becomes part of the test name, so it has to be unique and may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Writer, MySQLScriptLines, testing::ValuesIn(KLineCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// MySQL names the primary key PRIMARY whatever the script says, so a CONSTRAINT clause would add
// nothing.
TEST_F(MySQLScriptTest, PrimaryKeyNamedPrimaryHasNoConstraintClause) {
    TModel M;
    TMySQLTable* T = M.AddTable(QStringLiteral("p"), {{"id", "int(11)", "int", false, nullptr, ""}});
    M.AddIndex(T, QStringLiteral("PRIMARY"), itPrimary, true, {{"id", ""}});
    const QString S = ScriptedTable(M, T);
    EXPECT_TRUE(S.contains(QStringLiteral("\n   PRIMARY KEY (`id`)"))) << S.toStdString();
    EXPECT_FALSE(S.contains(QStringLiteral("CONSTRAINT"))) << S.toStdString();
}

// Start and end have to fit together: each mode is saved in a session variable, and the end reads
// the same variables back, the unique checks first and the SQL mode last.
TEST_F(MySQLScriptTest, FrameSavesAndRestoresTheServerModes) {
    TModel M;
    TMySQLScriptManager Manager(&M.Schema, nullptr);
    // NO_AUTO_VALUE_ON_ZERO lets a copied 0 in an auto-increment column stay 0 instead of drawing
    // a new number, and the strict mode turns a value that does not fit into an error.
    EXPECT_EQ(Manager.Describe_Start(),
              QStringLiteral("SET @OLD_ZELVO_SQLMODE=@@SQL_MODE, "
                             "SQL_MODE='STRICT_ALL_TABLES,ALLOW_INVALID_DATES,NO_AUTO_CREATE_USER,"
                             "NO_AUTO_VALUE_ON_ZERO';\r\n"
                             "SET @OLD_ZELVO_UNQCHKS_MODE=@@UNIQUE_CHECKS, UNIQUE_CHECKS=0;\r\n"));
    EXPECT_EQ(Manager.Describe_End(), QStringLiteral("\r\nSELECT 'Script complete';\r\n\r\nSET "
                                                     "UNIQUE_CHECKS=@OLD_ZELVO_UNQCHKS_MODE;\r\nSET "
                                                     "SQL_MODE=@OLD_ZELVO_SQLMODE;"));
}

TEST_F(MySQLScriptTest, ConvertedModelsGetTheirDefinitionsFromACompareManager) {
    TModel M;
    auto* View = new TMySQLView;
    View->WriteName(QStringLiteral("v"));
    View->ObjectType = otView;
    View->Definition = QStringLiteral("select `t`.`a` AS `a` from `db`.`t`");
    View->CheckOption = coLocal;
    M.Schema.Views()->AddDict(QStringLiteral("v"), View);
    // A pointer that may be null, hence the assertion before it is used.
    const TDefinitionManagerFactory* Factory = DefinitionManagerFor(ltMySQL);
    ASSERT_TRUE(Factory);
    (*Factory)(&M.Schema, nullptr, QString())->FillDefinitions(&M.Schema, false);
    // the view reads the database it is in, and keeps its check option
    const std::string Def = View->Definition.toStdString();
    // With `db`. left in, the view would go on reading the source's tables after being created in
    // the target.
    EXPECT_TRUE(View->Definition.startsWith(QStringLiteral("CREATE VIEW `v` AS "))) << Def;
    EXPECT_FALSE(View->Definition.contains(QStringLiteral("`db`."))) << Def;
    EXPECT_TRUE(View->Definition.endsWith(QStringLiteral(" WITH LOCAL CHECK OPTION;"))) << Def;
}

TEST_F(MySQLScriptTest, UnknownStepKindRaisesNoDescriptionFound) {
    TModel M;
    TMySQLTable* T = M.AddTable(QStringLiteral("u"), {{"id", "int(11)", "int", false, nullptr, ""}});
    TMySQLScriptManager Manager(&M.Schema, nullptr);
    try {
        Manager.Describe(T, tdUDT);
        // FAIL returns from the test, so a call that does not throw is reported and cannot pass
        // unnoticed.
        FAIL() << "no exception";
    } catch (const EScriptError& E) {
        EXPECT_EQ(QString::fromUtf8(E.what()), QStringLiteral("No Description found tdUDT"));
    }
}

// Column changes of two tables as the manager groups them.
class MySQLScriptColumns : public MySQLScriptTest {
protected:
    // Queue puts the changes on a new manager, and DescribeTableItems then writes what was queued.
    // Returns all of it as one text.
    QString Changes(const std::function<void(TMySQLScriptManager&)>& Queue) {
        TMySQLScriptManager Manager(&Src.Schema, &Tgt.Schema);
        Manager.GenScriptMode = gsmScripter;
        // Makes each group open with a SELECT 'Altering Table t' line, which the tests use to
        // count groups.
        Manager.ScriptHintMode = hmAsPrint;
        Queue(Manager);
        Manager.DescribeTableItems(&Manager.AlterList(), SrcT, TgtT);
        return Text(Manager.Script());
    }
    // Declared before SrcT and TgtT, because members are initialised in the order of their
    // declaration and those two are made from the models.
    TModel Src, Tgt;
    // Against the target table, id is equal, a differs in length and default, b exists only here
    // and old exists only there. The tests pick the columns by index.
    TMySQLTable* SrcT = Src.AddTable(QStringLiteral("t"), {{"id", "int(11)", "int", false, nullptr, ""},
                                                           {"a", "varchar(10)", "varchar", true, "'x'", ""},
                                                           {"b", "int(11)", "int", true, nullptr, ""}});
    TMySQLTable* TgtT = Tgt.AddTable(QStringLiteral("t"), {{"id", "int(11)", "int", false, nullptr, ""},
                                                           {"a", "varchar(5)", "varchar", true, "'y'", ""},
                                                           {"old", "int(11)", "int", true, nullptr, ""}});
    // The index counts from 0, unlike ColPos, so 2 is the third column.
    TColumn* Col(TMySQLTable* T, int I) { return static_cast<TColumn*>(T->Columns()->Items(I)); }
};

TEST_F(MySQLScriptColumns, TwoAddedColumnsShareOneAlterTable) {
    auto* Extra = TModel::AddColumn(SrcT, {"c", "date", "date", true, nullptr, ""});
    Extra->ColPos = 4;
    const QString S = Changes([&](TMySQLScriptManager& M) {
        // The last argument tells the kind of change: in these tests 1 goes with a source column
        // alone to add it, 3 with a target column alone to drop it, and 2 with both to alter it.
        M.ColumnUpdate(Col(SrcT, 2), nullptr, 1);
        M.ColumnUpdate(Extra, nullptr, 1);
    });
    EXPECT_EQ(S, QStringLiteral("\nSELECT 'Altering Table t';\nALTER TABLE `t`\n   ADD COLUMN `b` int(11) DEFAULT "
                                "NULL,\n   ADD COLUMN `c` date DEFAULT NULL;"));
}

TEST_F(MySQLScriptColumns, ChangesOfSeveralTablesAreWrittenOnce) {
    TMySQLTable* Other = Src.AddTable(QStringLiteral("u"), {{"x", "int(11)", "int", true, nullptr, ""}});
    TMySQLScriptManager Manager(&Src.Schema, &Tgt.Schema);
    Manager.GenScriptMode = gsmScripter;
    Manager.ColumnUpdate(Col(SrcT, 2), nullptr, 1);
    Manager.ColumnUpdate(Col(Other, 0), nullptr, 1);
    // Names table t only, yet the change queued for u is expected to be written in the same pass.
    Manager.DescribeTableItems(&Manager.AlterList(), SrcT, TgtT);
    const QString First = Text(Manager.Script());
    EXPECT_TRUE(First.contains(QStringLiteral("ADD COLUMN `b`")) && First.contains(QStringLiteral("ADD COLUMN `x`")))
        << First.toStdString();
    // the step of the second table finds its change written
    Manager.ClearAllScripts();
    Manager.DescribeTableItems(&Manager.AlterList(), Other, nullptr);
    EXPECT_TRUE(Manager.Script().isEmpty()) << Text(Manager.Script()).toStdString();
}

TEST_F(MySQLScriptColumns, DropComesBeforeAddInGroupsOfTheirOwn) {
    const QString S = Changes([&](TMySQLScriptManager& M) {
        M.ColumnUpdate(Col(SrcT, 2), nullptr, 1);
        M.ColumnUpdate(nullptr, Col(TgtT, 2), 3);
    });
    EXPECT_LT(S.indexOf(QStringLiteral("DROP COLUMN `old`")), S.indexOf(QStringLiteral("ADD COLUMN `b`")));
    // Two lines mean two groups: the drop and the add do not share one ALTER TABLE.
    EXPECT_EQ(S.count(QStringLiteral("SELECT 'Altering Table t'")), 2);
}

TEST_F(MySQLScriptColumns, TypeAndDefaultChangeGivesModifyAndSetDefault) {
    // Column a goes from varchar(5) default 'y' to varchar(10) default 'x', so the type and the
    // default both change and each gets a statement.
    const QString S = Changes([&](TMySQLScriptManager& M) { M.ColumnUpdate(Col(SrcT, 1), Col(TgtT, 1), 2); });
    EXPECT_TRUE(S.contains(QStringLiteral("ALTER TABLE `t`\n    MODIFY COLUMN `a` varchar(10) NULL DEFAULT 'x';")))
        << S.toStdString();
    EXPECT_TRUE(S.contains(QStringLiteral("ALTER TABLE `t` ALTER COLUMN `a` SET DEFAULT 'x';"))) << S.toStdString();
}

TEST_F(MySQLScriptColumns, RenamedColumnIsChangedOnTheTargetTable) {
    // The script runs on the target, so the table name and the old column name have to come from
    // there. CHANGE takes the old name, then the new one with its definition.
    auto* Renamed = Col(TgtT, 2);
    Renamed->ColName = QStringLiteral("b_old");
    TgtT->WriteName(QStringLiteral("t_target"));
    const QString S = Changes([&](TMySQLScriptManager& M) { M.ColumnUpdate(Col(SrcT, 2), Renamed, 2); });
    EXPECT_TRUE(S.contains(QStringLiteral("ALTER TABLE `t_target`\n    CHANGE `b_old` `b` int(11) DEFAULT NULL;")))
        << S.toStdString();
}

// In MySQL, ALTER COLUMN SET DEFAULT does not take a bare CURRENT_TIMESTAMP, so the change has to
// go through MODIFY. That restates the whole column, and an ON UPDATE left out of it would be
// lost.
TEST_F(MySQLScriptColumns, OnUpdateDefaultGoesThroughModify) {
    auto* S0 = static_cast<TMySQLColumn*>(TModel::AddColumn(
        SrcT, {"ts", "timestamp", "timestamp", false, "current_timestamp()", "on update current_timestamp()"}));
    auto* T0 = static_cast<TMySQLColumn*>(TModel::AddColumn(
        TgtT, {"ts", "timestamp", "timestamp", false, "'2000-01-01 00:00:00'", "on update current_timestamp()"}));
    const QString S = Changes([&](TMySQLScriptManager& M) { M.ColumnUpdate(S0, T0, 2); });
    EXPECT_FALSE(S.contains(QStringLiteral("SET DEFAULT"))) << S.toStdString();
    EXPECT_TRUE(S.contains(QStringLiteral("MODIFY COLUMN `ts` timestamp NOT NULL DEFAULT current_timestamp() on "
                                          "update current_timestamp();")))
        << S.toStdString();
}

TEST(MySQLScriptRecreate, TemporaryNameStaysWithinSixtyFourCharactersAndUnique) {
    // Both names have 61 characters, and the prefix of 14 makes 75, over the 64 that MySQL allows.
    // They differ in the last character alone, so plain cutting would give both the same name.
    const QString Long1 = QString(60, u'a') + u'1';
    const QString Long2 = QString(60, u'a') + u'2';
    EXPECT_EQ(TMySQLTableScript::RecreateTableName(QStringLiteral("t")), QStringLiteral("Tmp_zelvo_xxx_t"));
    EXPECT_LE(TMySQLTableScript::RecreateTableName(Long1).size(), 64);
    EXPECT_NE(TMySQLTableScript::RecreateTableName(Long1), TMySQLTableScript::RecreateTableName(Long2));
}

struct TAlterCase {
    const char* Name;
    const char* Input;
    const char* Expected;
};

void PrintTo(const TAlterCase& C, std::ostream* Os) {
    *Os << C.Name;
}

// Has no set-up, as the converter is used on plain strings with no model behind them.
class MySQLScriptDefConvert : public testing::TestWithParam<TAlterCase> {};

TEST_P(MySQLScriptDefConvert, RewritesCreateIntoAlter) {
    TMySQL_DefConvert Convert;
    EXPECT_EQ(Convert.ChangeToAlter(QString::fromUtf8(GetParam().Input), false),
              QString::fromUtf8(GetParam().Expected));
}

// The first CREATE becomes ALTER whatever its case, and later ones in a body or a string stay. A
// line holding only GO loses its two letters but keeps both line breaks when text follows; GO
// stays as the last line, inside a line, or with a comma behind it.
const TAlterCase KAlterCases[] = {
    {"or_replace_view", "CREATE OR REPLACE VIEW `v` AS\r\n  select 1", "ALTER OR REPLACE VIEW `v` AS\r\n  select 1"},
    {"lower_case_keyword", "create procedure p() BEGIN END", "ALTER procedure p() BEGIN END"},
    {"second_create_kept", "CREATE PROCEDURE p() BEGIN CREATE TABLE x (a int); END",
     "ALTER PROCEDURE p() BEGIN CREATE TABLE x (a int); END"},
    {"go_line_removed", "CREATE VIEW v AS select 1\r\nGO\r\nselect 2", "ALTER VIEW v AS select 1\r\n\r\nselect 2"},
    {"final_go_kept", "CREATE VIEW v AS select 1\r\nGO", "ALTER VIEW v AS select 1\r\nGO"},
    {"go_column_kept", "CREATE VIEW v AS select go from t\r\nselect 2", "ALTER VIEW v AS select go from t\r\nselect 2"},
    {"go_with_company_kept", "CREATE VIEW v AS select\r\ngo, b from t\r\n",
     "ALTER VIEW v AS select\r\ngo, b from t\r\n"},
    {"create_in_string_untouched_after_first", "CREATE VIEW v AS select 'create'", "ALTER VIEW v AS select 'create'"},
    {"empty", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Decoder, MySQLScriptDefConvert, testing::ValuesIn(KAlterCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
