/*
 * Checks the SQL converter from single expressions up to whole definitions: function rewriting,
 * owner and name replacement, views and routines, and the removal of features for another server
 * version. Two case tables feed parameterized tests that build a new parser for each case. The
 * ProcessObject tests instead reuse one parser and read ProcessedScript after each call, so a run
 * has to replace the result of the one before. The tests at the end cover buffer borders, errors
 * raised during a run, deep nesting and very long routines.
 */
#include "schema/mapper/map_parser.h"

#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

// Shared by both case tables. Name becomes the test name without an index behind it, so it must be
// unique within its table.
struct TConvertCase {
    const char* Name;
    TCvtType From;
    TCvtType To;
    const char* Text;
    const char* Expected;
};

void PrintTo(const TConvertCase& R, std::ostream* Os) {
    *Os << R.Name;
}

// Replaces the characters GoogleTest refuses in test names. Two names that differ only in such
// characters would end up the same and be rejected.
std::string CaseName(const char* name) {
    std::string s = name;
    for (char& c : s)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
}

class DefaultConversion : public testing::TestWithParam<TConvertCase> {};

TEST_P(DefaultConversion, RewritesFunctions) {
    const TConvertCase& c = GetParam();
    TMapParser parser;
    EXPECT_EQ(parser.CvtForDefault(QString::fromUtf8(c.Text), c.From, c.To), QString::fromUtf8(c.Expected));
}

// A plus becomes || only between strings, so 1 + 2 stays. A known date_format pattern selects the
// style number, '%Y%m%d' giving 112; an unlisted pattern yields no style, and a missing one yields
// 112. instr and CHARINDEX take their arguments in opposite order, and each argument moves with
// its own blanks, hence the blank after the opening bracket. A call without its closing bracket
// stays as written, and a semicolon inside a call ends the output there.
const TConvertCase kDefaultCases[] = {
    {"isnull", ctSqlSvr, ctMySQL, "ISNULL(a, 0)", "IFNULL(a, 0)"},
    {"nested_ceiling", ctSqlSvr, ctOracle, "ceiling(ceiling(x))", "CEIL(CEIL(x))"},
    {"getdate_no_brackets", ctSqlSvr, ctOracle, "GETDATE()", "SYSDATE"},
    {"newid", ctSqlSvr, ctOracle, "newid()", "SYS_GUID()"},
    {"concat_strings", ctSqlSvr, ctOracle, "'a' + 'b'", "'a' || 'b'"},
    {"add_numbers", ctSqlSvr, ctOracle, "1 + 2", "1 + 2"},
    {"oracle_concat", ctOracle, ctSqlSvr, "'a' || 'b'", "'a' + 'b'"},
    {"date_format_112", ctMySQL, ctSqlSvr, "date_format(d, '%Y%m%d')", "CONVERT(varchar(25),d, 112)"},
    {"date_format_106", ctMySQL, ctSqlSvr, "date_format(d, '%d %b %Y')", "CONVERT(varchar(25),d, 106)"},
    {"date_format_unlisted", ctMySQL, ctSqlSvr, "date_format(d, '%Y-%m-%d')", "CONVERT(varchar(25),d)"},
    {"date_format_no_pattern", ctMySQL, ctSqlSvr, "date_format(d)", "CONVERT(varchar(25),d, 112)"},
    {"utf8_introducer", ctMySQL, ctSqlSvr, "_utf8'abc'", "N'abc'"},
    {"latin1_introducer", ctMySQL, ctSqlSvr, "_latin1'abc'", "'abc'"},
    {"instr_order", ctMySQL, ctSqlSvr, "instr(s, 'x')", "CHARINDEX( 'x',s)"},
    {"insert_is_stuff", ctMySQL, ctSqlSvr, "insert(s,1,2,'x')", "STUFF(s,1,2,'x')"},
    {"nvl_mysql", ctOracle, ctMySQL, "nvl(a,b)", "ifnull(a,b)"},
    {"sys_guid", ctOracle, ctSqlSvr, "sys_guid()", "NEWID()"},
    {"sysdate", ctOracle, ctSqlSvr, "sysdate", "getdate()"},
    // rules that cannot give valid SQL leave the call as written
    {"replace_kept", ctSqlSvr, ctMySQL, "replace(a,'x','y')", "replace(a,'x','y')"},
    {"power_kept", ctSqlSvr, ctOracle, "power(a,2)", "power(a,2)"},
    {"datediff_kept", ctSqlSvr, ctOracle, "datediff(day,a,b)", "datediff(day,a,b)"},
    {"decode_kept", ctOracle, ctSqlSvr, "decode(a,b,c,d)", "decode(a,b,c,d)"},
    {"left_kept", ctSqlSvr, ctOracle, "left(s,n)", "left(s,n)"},
    {"hex_kept", ctMySQL, ctSqlSvr, "hex(x)", "hex(x)"},
    {"unknown_function", ctSqlSvr, ctMySQL, "foo(a)", "foo(a)"},
    {"not_a_call", ctSqlSvr, ctOracle, "left join", "left join"},
    {"cut_off_call", ctSqlSvr, ctMySQL, "isnull(a", "isnull(a"},
    {"semicolon_ends", ctSqlSvr, ctMySQL, "isnull(a;b", "isnull(a"},
    {"no_rules_between_same_dialect", ctSqlSvr, ctSqlSvr, "isnull(a,0)", "isnull(a,0)"},
};

INSTANTIATE_TEST_SUITE_P(Functions, DefaultConversion, testing::ValuesIn(kDefaultCases),
                         [](const auto& info) { return CaseName(info.param.Name); });

TEST(MapParser, MySqlToOracleRewritesNoFunction) {
    TMapParser parser;
    // The same call has a rule from MySQL to SQL Server, so the rules belong to a pair of dialects
    // and not to the source alone.
    EXPECT_EQ(parser.CvtForDefault("date_format(d, '%Y')", ctMySQL, ctOracle), "date_format(d, '%Y')");
}

TEST(MapParser, ConvertForMapMapsOwners) {
    TMapName names;
    TMapNameItem* pair = names.Add();
    pair->SrcName = "dbo";
    pair->TgtName = "sales";
    TMapParser parser;
    // A bare owner that is mapped comes back in brackets, while the table name after it keeps the
    // form it was written in.
    EXPECT_EQ(parser.ConvertForMap("select * from dbo.t1", ctSqlSvr, false, &names, nullptr),
              "select * from [sales].t1");
    EXPECT_EQ(parser.ConvertForMap("select * from [dbo].[t1]", ctSqlSvr, false, &names, nullptr),
              "select * from [sales].[t1]");
    // hr has no entry in the map and stays. The dbo inside the string literal is data, not an
    // owner, and must not change.
    EXPECT_EQ(parser.ConvertForMap("select * from hr.t1 where 'dbo.x' = a", ctSqlSvr, false, &names, nullptr),
              "select * from hr.t1 where 'dbo.x' = a");
    // no owner map: the text stays as written
    EXPECT_EQ(parser.ConvertForMap("select * from [dbo].[t1]", ctSqlSvr, false, nullptr, nullptr),
              "select * from [dbo].[t1]");
    // The quote character follows the dialect passed in, backticks here.
    EXPECT_EQ(parser.ConvertForMap("select * from `dbo`.t", ctMySQL, false, &names, nullptr),
              "select * from `sales`.t");
}

TEST(MapParser, DefinitionNameFixUp) {
    TMapParser parser;
    // Only the last part of the name is replaced; the owner in front of it stays.
    EXPECT_EQ(parser.DefinitionNameFixUp("CREATE PROCEDURE dbo.OldName AS SELECT 1", "NewName", ""),
              "CREATE PROCEDURE dbo.NewName AS SELECT 1");
    // The quoted name contains a blank and still counts as one word, and the new name takes over
    // its brackets.
    EXPECT_EQ(parser.DefinitionNameFixUp("CREATE VIEW [dbo].[Old View] AS SELECT 1", "NewView", ""),
              "CREATE VIEW [dbo].[NewView] AS SELECT 1");
    // The short form proc is recognized too, and the line break that ends the name is kept.
    EXPECT_EQ(parser.DefinitionNameFixUp("create proc Old\r\n@a int AS SELECT @a", "P2", ""),
              "create proc P2\r\n@a int AS SELECT @a");
    EXPECT_EQ(parser.DefinitionNameFixUp("CREATE TRIGGER tr ON t AFTER INSERT AS SELECT 1", "tr2", ""),
              "CREATE TRIGGER tr2 ON t AFTER INSERT AS SELECT 1");
    // Here the name ends at a bracket with no blank between, so the parameter list must not be
    // taken as part of it.
    EXPECT_EQ(parser.DefinitionNameFixUp("CREATE FUNCTION f(@a int) RETURNS int AS BEGIN RETURN 1 END", "g", ""),
              "CREATE FUNCTION g(@a int) RETURNS int AS BEGIN RETURN 1 END");
    // Without a CREATE there is no name to replace, and the text comes back as it was.
    EXPECT_EQ(parser.DefinitionNameFixUp("SELECT 1", "x", ""), "SELECT 1");
    // Nothing follows the name here, and such a text is returned unchanged.
    EXPECT_EQ(parser.DefinitionNameFixUp("CREATE VIEW v", "x", ""), "CREATE VIEW v");
}

TEST(MapParser, HasStar) {
    TMapParser parser;
    EXPECT_FALSE(parser.HasStar("select a from t", ctSqlSvr));
    // The star of count(*) counts just like that of a select list.
    EXPECT_TRUE(parser.HasStar("select count(*) from t", ctSqlSvr));
    EXPECT_TRUE(parser.HasStar("select * from t", ctMySQL));
    // Stars in comments and, below, in string literals are not part of the query, so they must not
    // count.
    EXPECT_FALSE(parser.HasStar("select a /* * */ from t", ctSqlSvr));
    EXPECT_FALSE(parser.HasStar("select '*' from t", ctSqlSvr));
}

// A fixture of its own keeps the two tables apart. GoogleTest runs the tests of a fixture with
// every table instantiated for it, so a shared one would send whole definitions to CvtForDefault
// as well.
class DefinitionConversion : public testing::TestWithParam<TConvertCase> {};

TEST_P(DefinitionConversion, Converts) {
    const TConvertCase& c = GetParam();
    TMapParser parser;
    // No owner map and no schema list are passed, so owners stay and only their quotes change, as
    // in [dbo] to `dbo`.
    EXPECT_EQ(parser.CvtSrcToTgtDef(QString::fromUtf8(c.Text), c.From, c.To, nullptr, nullptr),
              QString::fromUtf8(c.Expected));
}

// Parameters are renamed together with their uses in the body: @p becomes at_p for MySQL and
// Oracle, and a plain a becomes @a for SQL Server. A column that shares the name stays, so a = @a
// gives a = at_a. A SQL Server body without BEGIN gets a BEGIN and END pair, and so does a MySQL
// function made of a single RETURN. SCHEMABINDING, TOP and the MySQL characteristics are dropped.
// Towards SQL Server, END WHILE and END IF shrink to END, and DO and THEN turn into BEGIN.
const TConvertCase kDefinitionCases[] = {
    {"view_ss_to_mysql", ctSqlSvr, ctMySQL, "CREATE VIEW [dbo].[v] WITH SCHEMABINDING AS SELECT [a] FROM [dbo].[t]",
     "CREATE VIEW `dbo`.`v` AS SELECT `a` FROM `dbo`.`t`"},
    {"view_top_dropped", ctSqlSvr, ctMySQL, "CREATE VIEW v AS SELECT TOP 5 a FROM t",
     "CREATE VIEW v AS SELECT a FROM t"},
    {"view_mysql_layout", ctMySQL, ctSqlSvr, "CREATE VIEW v AS select a,b from t",
     "CREATE VIEW v AS\r\nselect a,\r\n b\r\nfrom t"},
    {"view_oracle_to_mysql", ctOracle, ctMySQL, "CREATE OR REPLACE VIEW v AS SELECT nvl(a,0) FROM t",
     "CREATE VIEW v AS SELECT ifnull(a,0) FROM t"},
    {"view_to_oracle", ctSqlSvr, ctOracle, "CREATE VIEW [dbo].[v] AS SELECT [a] FROM [dbo].[t];",
     "\"dbo\".\"v\" SELECT \"a\" FROM \"dbo\".\"t\""},
    {"line_comment_mysql", ctSqlSvr, ctMySQL, "--x\r\nCREATE VIEW v AS SELECT 1", "-- x\r\nCREATE VIEW v AS SELECT 1"},
    {"proc_mysql_to_ss", ctMySQL, ctSqlSvr, "CREATE PROCEDURE p(IN a INT, OUT b VARCHAR(10)) BEGIN SELECT a; END",
     "CREATE PROCEDURE p @a int,@b varchar(10) OUT AS BEGIN SELECT @a; END"},
    {"func_mysql_to_ss", ctMySQL, ctSqlSvr, "CREATE FUNCTION f(a INT) RETURNS INT DETERMINISTIC RETURN a+1",
     "CREATE FUNCTION f(@a int) RETURNS int\r\nBEGIN\r\nRETURN @a+1\r\nEND\r\n"},
    {"proc_ss_to_mysql", ctSqlSvr, ctMySQL, "CREATE PROCEDURE p @p int AS SELECT @p",
     "CREATE PROCEDURE p(at_p int(11))\r\nBEGIN SELECT at_p\r\nEND\r\n"},
    {"declare_ss_to_mysql", ctSqlSvr, ctMySQL,
     "CREATE PROCEDURE p AS BEGIN DECLARE @x nvarchar(10); SET @x = ISNULL(@x, 'a'); END",
     "CREATE PROCEDURE p() BEGIN DECLARE at_x varchar(10); SET at_x = IFNULL(at_x, 'a'); END"},
    {"proc_oracle_to_ss", ctOracle, ctSqlSvr,
     "CREATE OR REPLACE PROCEDURE p(a IN NUMBER, b IN OUT VARCHAR2) IS BEGIN b := nvl(a, 0); END;",
     "CREATE PROCEDURE p @a numeric,@b varchar(max) OUT AS BEGIN @b := isnull(@a, 0); END;"},
    {"func_oracle_to_mysql", ctOracle, ctMySQL, "CREATE FUNCTION f(a IN NUMBER) RETURN NUMBER IS BEGIN RETURN a; END;",
     "CREATE FUNCTION f(at_a decimal(53)) RETURN NUMBER IS BEGIN RETURN at_a; END;"},
    {"proc_ss_to_oracle", ctSqlSvr, ctOracle,
     "CREATE PROCEDURE dbo.p @a int, @b varchar(10) OUTPUT AS SELECT @a = len(@b)",
     "PROCEDURE dbo.p (at_a number,at_b OUT varchar2(10)) AS \r\nBEGIN SELECT at_a = LENGTH(at_b)\r\nEND\r\n"},
    {"column_named_like_parameter", ctSqlSvr, ctMySQL, "CREATE PROCEDURE p @a int AS SELECT a FROM t WHERE a = @a",
     "CREATE PROCEDURE p(at_a int(11))\r\nBEGIN SELECT a FROM t WHERE a = at_a\r\nEND\r\n"},
    {"mysql_characteristics", ctMySQL, ctSqlSvr,
     "CREATE PROCEDURE p(IN a INT) SQL SECURITY DEFINER COMMENT 'x' BEGIN WHILE a > 0 DO SET a = a - 1; END WHILE; END",
     "CREATE PROCEDURE p @a int  AS  BEGIN WHILE @a > 0 BEGIN\r\n SET @a = @a - 1; END; END"},
    {"if_mysql_to_ss", ctMySQL, ctSqlSvr, "CREATE PROCEDURE p(a INT) BEGIN IF a > 0 THEN SELECT 1; END IF; END",
     "CREATE PROCEDURE p @a int AS BEGIN IF @a > 0\r\nBEGIN\r\n SELECT 1; END; END"},
};

INSTANTIATE_TEST_SUITE_P(Definitions, DefinitionConversion, testing::ValuesIn(kDefinitionCases),
                         [](const auto& info) { return CaseName(info.param.Name); });

} // namespace

namespace {

// Returned by value. Callers keep it in a local variable because the parser takes a pointer to it.
TMapName SalesMap() {
    TMapName names;
    TMapNameItem* pair = names.Add();
    pair->SrcName = "dbo";
    pair->TgtName = "sales";
    return names;
}

// Options for one RunProcessObject call. The defaults describe a SQL Server script with no owner
// changes, so a test sets only what it is about. Map and Schemas are borrowed and must outlive the
// call.
struct TObjectRun {
    TCvtType Lang = ctSqlSvr;
    TMapName* Map = nullptr;
    bool IgnoreOwner = false;
    bool IgnoreAll = false;
    QString ExpectedOwner;
    QString ExpectedName;
    const QStringList* Schemas = nullptr;
    int Strip = 0;
    bool IncObjType = false;
};

QString RunProcessObject(TMapParser& parser, const QString& text, const TObjectRun& r, bool* hasCreate = nullptr) {
    bool created = false;
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return a string. After a failure the caller still compares whatever script the parser holds.
    EXPECT_TRUE(parser.ProcessObject(r.Lang, true, text, r.Map, r.IgnoreOwner, r.IgnoreAll, r.ExpectedOwner,
                                     r.ExpectedName, r.Schemas, r.Strip, created, QString(), r.IncObjType));
    if (hasCreate) *hasCreate = created;
    return parser.ProcessedScript;
}

TEST(MapParser, ProcessObjectMapsOwners) {
    TMapParser parser;
    TMapName names = SalesMap();
    TObjectRun run;
    run.Map = &names;
    bool created = false;
    // The map applies to the created object's name and to the table it reads, and both keep their
    // brackets.
    EXPECT_EQ(RunProcessObject(parser, "CREATE VIEW [dbo].[v] AS SELECT * FROM [dbo].[t]", run, &created),
              "CREATE VIEW [sales].[v] AS SELECT * FROM [sales].[t]");
    EXPECT_TRUE(created);
    // hr is not in the map, so the text stays, and a script without CREATE reports created as
    // false.
    EXPECT_EQ(RunProcessObject(parser, "select * from hr.t", run, &created), "select * from hr.t");
    EXPECT_FALSE(created);

    const QStringList schemas{"dbo"};
    TObjectRun ignore;
    // With only IgnoreOwner set, the listed owner disappears from the name being created, while
    // the reference dbo.t in the body keeps it.
    ignore.IgnoreOwner = true;
    ignore.Schemas = &schemas;
    EXPECT_EQ(RunProcessObject(parser, "CREATE VIEW dbo.v AS SELECT * FROM dbo.t", ignore),
              "CREATE VIEW v AS SELECT * FROM dbo.t");
}

TEST(MapParser, ProcessObjectLayoutTriggersAndOracleSources) {
    TMapParser parser;
    TObjectRun mysql;
    mysql.Lang = ctMySQL;
    // Each column goes on its own line and FROM starts a new one. The blank before from stays in
    // front of the line break, which the view_mysql_layout case does not show.
    EXPECT_EQ(RunProcessObject(parser, "select a,b from t", mysql), "select a,\r\nb \r\nfrom t");

    TObjectRun trigger;
    // For a trigger the expected owner goes to the table after ON, not to the trigger name: t
    // becomes [sales].[t].
    trigger.ExpectedOwner = "sales";
    EXPECT_EQ(RunProcessObject(parser, "CREATE TRIGGER tr ON t AFTER INSERT AS SELECT 1", trigger),
              "CREATE TRIGGER tr ON [sales].[t] AFTER INSERT AS SELECT 1");
    // DATABASE after ON is a scope and not a table, so it must not get an owner.
    EXPECT_EQ(RunProcessObject(parser, "CREATE TRIGGER tr ON DATABASE FOR DROP_TABLE AS SELECT 1", trigger),
              "CREATE TRIGGER tr ON DATABASE FOR DROP_TABLE AS SELECT 1");

    TObjectRun named;
    named.ExpectedOwner = "sales";
    named.ExpectedName = "p";
    // The owner is added to the created name only. The column p in the body has the same spelling
    // and must stay as it is.
    EXPECT_EQ(RunProcessObject(parser, "CREATE PROCEDURE p AS SELECT p FROM t", named),
              "CREATE PROCEDURE sales.p AS SELECT p FROM t");

    TObjectRun oracle;
    oracle.Lang = ctOracle;
    // Without IncObjType the leading word PROCEDURE is cut, but the blank after it remains, so the
    // result starts with a blank.
    EXPECT_EQ(RunProcessObject(parser, "PROCEDURE p IS BEGIN NULL; END;", oracle), " p IS BEGIN NULL; END;");
    oracle.IncObjType = true;
    EXPECT_EQ(RunProcessObject(parser, "PROCEDURE p IS BEGIN NULL; END;", oracle), "PROCEDURE p IS BEGIN NULL; END;");
}

TEST(MapParser, ProcessObjectV2) {
    TMapParser parser;
    TMapName names = SalesMap();
    bool created = false;
    ASSERT_TRUE(parser.ProcessObjectV2(ctSqlSvr, true, "CREATE PROCEDURE p AS SELECT * FROM dbo.t", &names, false,
                                       false, "", "", nullptr, 0, created, "", false, true));
    // The unqualified p gets [dbo], and this added owner is not mapped, while the dbo written
    // before t becomes [sales].
    EXPECT_EQ(parser.ProcessedScript, "CREATE PROCEDURE [dbo].p AS SELECT * FROM [sales].t");
    EXPECT_TRUE(created);
    ASSERT_TRUE(parser.ProcessObjectV2(ctSqlSvr, true, "CREATE OR ALTER VIEW [dbo].[v] AS SELECT 1", &names, false,
                                       false, "", "", nullptr, 0, created, "", false, true));
    // OR ALTER between CREATE and the object type has to be skipped to reach the name, and it is
    // kept in the output.
    EXPECT_EQ(parser.ProcessedScript, "CREATE OR ALTER VIEW [sales].[v] AS SELECT 1");
    // index names take no schema
    ASSERT_TRUE(parser.ProcessObjectV2(ctSqlSvr, true, "CREATE INDEX ix ON dbo.t (a)", nullptr, false, false, "", "",
                                       nullptr, 0, created, "", false, true));
    EXPECT_EQ(parser.ProcessedScript, "CREATE INDEX ix ON dbo.t (a)");
    ASSERT_TRUE(parser.ProcessObjectV2(ctSqlSvr, true,
                                       "CREATE TRIGGER tr ON t AFTER INSERT NOT FOR REPLICATION AS SELECT 1", nullptr,
                                       false, false, "", "", nullptr, 1, created, "", false, false));
    // NOT FOR REPLICATION is removed, but the blanks on both sides of it stay, which explains the
    // two blanks before AS.
    EXPECT_EQ(parser.ProcessedScript, "CREATE TRIGGER tr ON t AFTER INSERT  AS SELECT 1");
    const QStringList schemas{"dbo"};
    ASSERT_TRUE(parser.ProcessObjectV2(ctSqlSvr, true, "CREATE VIEW v AS SELECT a FROM db1.dbo.t", nullptr, true, true,
                                       "", "", &schemas, 0, created, "", false, false));
    // The listed owner is dropped from the middle of a three-part name together with one dot, so
    // db1.dbo.t becomes db1.t and the database part stays.
    EXPECT_EQ(parser.ProcessedScript, "CREATE VIEW v AS SELECT a FROM db1.t");
}

TEST(MapParser, RemoveFuncProcFeatures) {
    TMapParser parser;
    // Two of the three options are removed along with their commas. EXECUTE AS OWNER survives, so
    // WITH has to stay. ATOMIC and its bracketed settings go as a unit, leaving a plain BEGIN.
    EXPECT_EQ(parser.RemoveFuncProcFeatures(
                  "CREATE PROCEDURE p WITH NATIVE_COMPILATION, SCHEMABINDING, EXECUTE AS OWNER AS BEGIN ATOMIC WITH "
                  "(TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english') SELECT 1 END",
                  osProc, sv14, sv10),
              "CREATE PROCEDURE p WITH EXECUTE AS OWNER AS BEGIN SELECT 1 END");
    // Once the only option is gone, WITH must go too, since a WITH directly before AS would not be
    // valid.
    EXPECT_EQ(
        parser.RemoveFuncProcFeatures("CREATE PROCEDURE p WITH NATIVE_COMPILATION AS SELECT 1", osProc, sv14, sv10),
        "CREATE PROCEDURE p AS SELECT 1");
    // READONLY is dropped on the step from sv10 to sv9, and the blank before it stays in front of
    // the closing bracket.
    EXPECT_EQ(parser.RemoveFuncProcFeatures("CREATE FUNCTION f(@t dbo.tt READONLY) RETURNS int AS BEGIN RETURN 1 END",
                                            osFunc, sv10, sv9),
              "CREATE FUNCTION f(@t dbo.tt ) RETURNS int AS BEGIN RETURN 1 END");
    // The same step leaves RECOMPILE alone, so the options are judged one by one and the clause is
    // not dropped as a whole.
    EXPECT_EQ(parser.RemoveFuncProcFeatures("CREATE PROCEDURE p WITH RECOMPILE AS SELECT 1", osProc, sv10, sv9),
              "CREATE PROCEDURE p WITH RECOMPILE AS SELECT 1");
}

} // namespace

#include "schema/mapper/mapper_registration.h"

#include "core/model/mapper_hooks.h"

namespace {

TEST(MapperRegistration, CoreCreatesTheMapperThroughItsHooks) {
    // Has to come first, because NewMapParser and NewDataMapList reach the mapper through hooks
    // that this call sets.
    RegisterMapperClasses();
    TMapParserPtr parser = NewMapParser();
    ASSERT_NE(parser, nullptr);
    EXPECT_TRUE(parser->NiceMySQL);
    EXPECT_FALSE(parser->ForceQuote);
    TDataMapListPtr list = NewDataMapList();
    ASSERT_NE(list, nullptr);
    // A new list holds no rows until a direction or a text is loaded.
    EXPECT_EQ(list->Count(), 0);
}

} // namespace

namespace {

TEST(MapParser, WordsCutByABufferRefillAreJoined) {
    // the tokenizer's buffer holds 0x40000 characters; put a function name across its end
    const QString pad(0x40000 - 3, u' ');
    TMapParser parser;
    // Read as two words, isn and ull would match no function rule. The ceiling call shows that the
    // text after the border is still converted.
    EXPECT_EQ(parser.CvtForDefault(pad + "isnull(a,0) + ceiling(x)", ctSqlSvr, ctMySQL), pad + "IFNULL(a,0) + CEIL(x)");
}

TEST(MapParser, OwnersInTheSchemaListAreDroppedAcrossKinds) {
    const QStringList schemas{"db1"};
    TMapParser parser;
    // db1 is in the list and loses its place before t, while db2 is not listed and stays before u.
    EXPECT_EQ(parser.CvtSrcToTgtDef("CREATE VIEW v AS SELECT a FROM db1.t JOIN db2.u ON 1=1", ctMySQL, ctSqlSvr,
                                    nullptr, &schemas),
              "CREATE VIEW v AS\r\nSELECT a\r\nFROM t JOIN db2.u ON 1=1");
    // Here the owner is mapped and requoted in the same run: [dbo] first means sales and is then
    // written with backticks.
    TMapName names = SalesMap();
    EXPECT_EQ(
        parser.CvtSrcToTgtDef("CREATE VIEW [dbo].[v] AS SELECT [a] FROM [dbo].[t]", ctSqlSvr, ctMySQL, &names, nullptr),
        "CREATE VIEW `sales`.`v` AS SELECT `a` FROM `sales`.`t`");
}

} // namespace

#include "core/base/text_rules.h"

#include <typeinfo>

namespace {

// Overrides the view step so that it throws in the middle of a conversion, which shows what a
// caller sees when an inner step fails.
class TFailingParser : public TMapParser {
protected:
    bool CvtView(TCvtType, TCvtType) override { throw EConvertError(QStringLiteral("view text is damaged")); }
};

TEST(MapParser, ErrorsComeBackAsPlainErrorsWithTheirMessage) {
    TFailingParser parser;
    try {
        parser.CvtSrcToTgtDef("CREATE VIEW v AS SELECT 1", ctSqlSvr, ctMySQL, nullptr, nullptr);
        FAIL() << "no error";
    } catch (const EZelvoError& e) {
        // The catch clause would also accept a class derived from EZelvoError. Comparing typeid
        // shows that the error arrives as exactly that type and not as the EConvertError thrown
        // inside.
        EXPECT_TRUE(typeid(e) == typeid(EZelvoError));
        EXPECT_EQ(e.Message(), "view text is damaged");
    }
    // the failed run left nothing behind
    EXPECT_EQ(parser.CvtForDefault("isnull(a,0)", ctSqlSvr, ctMySQL), "IFNULL(a,0)");
}

} // namespace

namespace {

TEST(MapParser, DeeplyNestedCallsDoNotExhaustTheStack) {
    // Far above the 200 levels that are converted, so a parser that used a stack frame for each
    // level would be at risk of overflowing here.
    const int depth = 20000;
    QString text;
    for (int i = 0; i < depth; ++i)
        text += "ceiling(";
    text += "x";
    text += QString(depth, u')');
    TMapParser parser;
    const QString result = parser.CvtForDefault(text, ctSqlSvr, ctOracle);
    EXPECT_TRUE(result.startsWith("CEIL(CEIL("));
    // The number of opening brackets equals the depth, so no level was lost, whether it was
    // converted or not.
    EXPECT_EQ(result.count(u'('), depth);
    // Calls nested past 200 levels are left as written.
    EXPECT_EQ(result.count(QStringLiteral("CEIL(")), 200);
    // The two counts add up to the depth: 200 converted calls and 20000 - 200 = 19800 left in
    // lower case.
    EXPECT_EQ(result.count(QStringLiteral("ceiling(")), depth - 200);
    EXPECT_TRUE(result.endsWith("x" + QString(depth, u')')));
}

} // namespace

namespace {

TEST(MapParser, LongRoutinesOfSequentialBlocksConvert) {
    // SQL Server IFs open no block of their own: thousands in a row must not nest
    QString text = "CREATE PROCEDURE p @a int AS BEGIN\r\n";
    // Each pass adds a complete statement, so the text is long but its nesting stays flat.
    for (int i = 0; i < 20000; ++i)
        text += "IF @a = 1 SET @a = 2;\r\n";
    text += "END";
    TMapParser parser;
    const QString result = parser.CvtSrcToTgtDef(text, ctSqlSvr, ctMySQL, nullptr, nullptr);
    // The last statement is converted like the first, and the text ends with the END of the
    // source, so no closing words were added for the IFs.
    EXPECT_TRUE(result.endsWith("IF at_a = 1 SET at_a = 2;\r\nEND"));
    // Counting all of them catches a statement lost in the middle, which the check of the ending
    // would miss.
    EXPECT_EQ(result.count("IF at_a = 1"), 20000);

    // MySQL blocks close with END IF; the kind word after END is not a new block
    EXPECT_EQ(parser.CvtSrcToTgtDef("CREATE PROCEDURE p(a INT) BEGIN IF a > 0 THEN SET a = 1; END IF; "
                                    "IF a > 1 THEN SET a = 2; END IF; END",
                                    ctMySQL, ctOracle, nullptr, nullptr),
              "PROCEDURE p(at_a number) AS BEGIN IF at_a > 0 THEN SET at_a = 1; END IF; "
              "IF at_a > 1 THEN SET at_a = 2; END IF; END");
}

} // namespace
