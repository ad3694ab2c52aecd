/*
 * Runs SQL scripts through TDependencyExtract2 and checks which tables, functions, types, columns
 * and constraints it reports. Most statement forms are rows of one table, each run by the same
 * parameterized test with a new extractor. The separate tests cover what a single row cannot show:
 * the keyword table, very deep nesting, names repeated in another case, reuse of one extractor,
 * and scripts longer than the tokenizer's buffer. In each of them ProcessObject has to run before
 * the name lists are read.
 */
#include "compare/token_depend_extract.h"
#include "tests/compare/depend_extract_cases.h"

#include <gtest/gtest.h>

namespace {

class DependExtract2Cases : public ::testing::TestWithParam<TExtractCase> {};

TEST_P(DependExtract2Cases, ListsTheReferencedObjects) {
    const TExtractCase& c = GetParam();
    TDependencyExtract2 extract(c.Cvt);
    EXPECT_TRUE(extract.ProcessObject(true, QString::fromUtf8(c.Script)));
    ExpectLists(extract, c);
}

// After the script, a row lists the expected tables, functions, user types and columns, with an
// optional constraint name last. SelectListWhere expects table dbo.Orders, function dbo.fn_tax, no
// type, and columns o.id, o.total and o.state: the alias o stays in the column names but is not a
// table itself. TempAndCte lists cte as a table but leaves out #work. FirstFormKept meets
// [dbo].[Orders] and dbo.orders and expects the single entry dbo.Orders, without brackets and in
// the case seen first.
const TExtractCase kCases[] = {
    {"Empty", ctSqlSvr, "", "", "", "", ""},
    {"SelectListWhere", ctSqlSvr, "SELECT o.id, dbo.fn_tax(o.total) FROM dbo.Orders o WHERE o.state = 1", "dbo.Orders",
     "dbo.fn_tax", "", "o.id,o.total,o.state"},
    {"MethodCallIsColumn", ctSqlSvr, "SELECT a.col.ToString() FROM t", "t", "", "", "a.col"},
    {"QualifiedStar", ctSqlSvr, "SELECT t.* FROM dbo.T t", "dbo.T", "", "", "t.*"},
    {"SizedBuiltInType", ctSqlSvr, "DECLARE @x varchar(20)", "", "", "", ""},
    {"DeclareUserType", ctSqlSvr, "DECLARE @t dbo.TableType", "", "", "dbo.TableType", ""},
    {"TempAndCte", ctSqlSvr, "WITH cte AS (SELECT a FROM dbo.S) SELECT * FROM cte JOIN #work w ON w.a = cte.a",
     "dbo.S,cte", "", "", "a,w.a,cte.a"},
    {"FirstFormKept", ctSqlSvr, "SELECT * FROM [dbo].[Orders]; SELECT * FROM dbo.orders", "dbo.Orders", "", "", ""},
    {"IsNullIsAFunction", ctSqlSvr, "SELECT isnull(a, 0) FROM t", "t", "isnull", "", "a"},
    {"GetDateIsBuiltIn", ctSqlSvr, "SELECT getdate()", "", "", "", ""},
    {"OldStyleHint", ctSqlSvr, "SELECT a FROM dbo.T (NOLOCK)", "dbo.T", "", "", "a"},
    {"TableFunction", ctSqlSvr, "SELECT a FROM dbo.fn_rows()", "", "dbo.fn_rows", "", "a"},
    {"InsertValues", ctSqlSvr, "INSERT INTO dbo.T (a, b) VALUES (1, 2)", "dbo.T", "", "", "a,b"},
    {"DeleteFromWhere", ctSqlSvr, "DELETE FROM dbo.T WHERE x = 1", "dbo.T", "", "", "x"},
    {"DeleteAliasJoin", ctSqlSvr, "DELETE t FROM dbo.T t JOIN dbo.U u ON t.id = u.id", "dbo.U,dbo.T", "", "",
     "t.id,u.id"},
    {"ExecNamedParameter", ctSqlSvr, "EXEC dbo.usp_Load @p = 1", "", "dbo.usp_Load", "", ""},
    {"UntrackedStatements", ctSqlSvr, "CREATE SCHEMA s AUTHORIZATION dbo;\nCREATE ROLE r AUTHORIZATION dbo", "", "", "",
     ""},
    {"BeginTransaction", ctSqlSvr, "BEGIN TRANSACTION\nUPDATE dbo.T SET a = 1\nCOMMIT", "dbo.T", "", "", "a"},
    {"BeginEndBlock", ctSqlSvr, "IF @a = 1 BEGIN SELECT b FROM dbo.T END", "dbo.T", "", "", "b"},
    {"CreateTable", ctSqlSvr, "CREATE TABLE dbo.T (a int, b dbo.Money2)", "dbo.T", "", "dbo.Money2", "a,b"},
    {"PrimaryKeyConstraint", ctSqlSvr, "CREATE TABLE dbo.T (id int, CONSTRAINT PK_T PRIMARY KEY (id))", "dbo.T", "", "",
     "id", "PK_T"},
    {"ProcedureParameterType", ctSqlSvr, "CREATE PROCEDURE dbo.p @a dbo.IdList READONLY AS SELECT x FROM dbo.S",
     "dbo.S", "", "dbo.IdList", "x"},
    {"TriggerTable", ctSqlSvr, "CREATE TRIGGER tr ON dbo.T AFTER INSERT AS SELECT a FROM inserted", "dbo.T,inserted",
     "", "", "a"},
    {"FunctionHeader", ctSqlSvr,
     "CREATE FUNCTION dbo.f (@a dbo.Money2) RETURNS int AS BEGIN RETURN (SELECT COUNT(*) FROM dbo.T) END", "dbo.T", "",
     "dbo.Money2", ""},
    {"OperatorIsNoRealComma", ctSqlSvr, "SELECT a FROM dbo.T WHERE a = dbo.fn(b)", "dbo.T", "dbo.fn", "", "a,b"},
    {"DdlTriggerOnDatabase", ctSqlSvr,
     "CREATE TRIGGER tr ON DATABASE FOR CREATE_TABLE AS INSERT INTO dbo.Audit (e) SELECT EVENTDATA()", "dbo.Audit", "",
     "", "e"},
    {"CreateDatabaseSkipped", ctSqlSvr, "CREATE DATABASE d ON PRIMARY (NAME = x)", "", "", "", ""},
    {"NextValueFor", ctSqlSvr, "SELECT NEXT VALUE FOR dbo.Seq1", "dbo.Seq1", "", "", ""},
    {"SystemTimeKeepsTheTables", ctSqlSvr,
     "SELECT t.a FROM dbo.T FOR SYSTEM_TIME AS OF '2020-01-01' AS t JOIN dbo.U FOR SYSTEM_TIME AS OF '2020-01-01' AS u "
     "ON t.id = u.id",
     "dbo.U,dbo.T", "", "", "t.id,u.id,t.a"},
    {"ForXmlSubqueryInACall", ctSqlSvr, "SELECT STUFF((SELECT ',' + n FROM dbo.A FOR XML PATH('')), 1, 1, '') AS names",
     "dbo.A", "", "", "n"},
    {"KeywordAfterADotIsAName", ctSqlSvr, "SELECT o.type, o.name FROM dbo.T o JOIN dbo.U u ON u.id = o.id",
     "dbo.U,dbo.T", "", "", "o.type,u.id,o.id,o.name"},
    {"NoNamesInvented", ctSqlSvr,
     "SELECT i.name FROM sys.indexes i JOIN dbo.T o ON i.object_id=o.object_id\nWHERE o.temporal_type = 1",
     "dbo.T,sys.indexes", "", "", "i.object_id,o.temporal_type,o.object_id,i.name"},
    {"SecurityPolicy", ctSqlSvr,
     "CREATE SECURITY POLICY dbo.p ADD FILTER PREDICATE dbo.fn_pred(owner) ON dbo.T WITH (STATE = ON)", "dbo.T",
     "dbo.fn_pred", "", ""},
    {"DropTriggerIfExists", ctSqlSvr, "DROP TRIGGER IF EXISTS [Application].[TR_A]", "", "", "", ""},
    {"TypeAsASelectItem", ctSqlSvr, "SELECT type = 'Feature', n FROM dbo.T JOIN dbo.U ON dbo.U.id = dbo.T.id",
     "dbo.U,dbo.T", "", "", "type,dbo.U.id,dbo.T.id,n"},
    {"TypeAsAnAliasAndAColumn", ctSqlSvr, "SELECT t.a AS type, type FROM dbo.T t JOIN dbo.U u ON u.type = t.type",
     "dbo.U,dbo.T", "", "", "t.a,u.type,t.type,type"},
    {"TypeInsideAJsonSubquery", ctSqlSvr,
     "SELECT (SELECT type, name FROM dbo.Items i WHERE i.id = o.id FOR JSON PATH) AS items FROM dbo.Orders o",
     "dbo.Items,dbo.Orders", "", "", "type,i.id,name"},
    {"CreateTypeStillReadsItsBase", ctSqlSvr, "CREATE TYPE dbo.Money2 FROM decimal(18, 2)", "", "", "", ""},
};

INSTANTIATE_TEST_SUITE_P(DependExtract2, DependExtract2Cases, ::testing::ValuesIn(kCases), CaseName);
const TExtractCaseList kListed(kCases);

// The count is exact, so adding or removing a keyword means changing 402 as well. WordTest maps a
// word to the member function that handles it, and a null answer marks an ordinary name: that is
// why isnull can be listed as a function in the cases above.
TEST(DependExtract2, KeywordTableHoldsEachKeywordOnce) {
    TDependencyExtract2 extract;
    ASSERT_NE(extract.KeywordTable(), nullptr);
    EXPECT_EQ(extract.KeywordTable()->Count(), 402);
    EXPECT_EQ(extract.WordTest(u"DATABASE"), &TDependencyExtract2::DatabaseMode);
    EXPECT_EQ(extract.WordTest(u"isnull"), nullptr);
}

// The script opens 2000 calls and closes them all, so the parentheses balance. The pass must still
// return true, report dbo.f as its first function and end with PopCount at 0. Nothing is asserted
// about dbo.Last, so the test makes no promise for names after the deep part.
TEST(DependExtract2, DeepNestingStopsDispatchingAndThePassCompletes) {
    QString script = QStringLiteral("SELECT ");
    for (int i = 0; i < 2000; ++i)
        script += QStringLiteral("dbo.f(");
    script += QStringLiteral("x");
    for (int i = 0; i < 2000; ++i)
        script += u')';
    script += QStringLiteral(" FROM dbo.Last");
    TDependencyExtract2 extract;
    EXPECT_TRUE(extract.ProcessObject(true, script));
    ASSERT_GT(extract.FFunctions.Count(), 0);
    EXPECT_EQ(extract.FFunctions[0], QStringLiteral("dbo.f"));
    EXPECT_EQ(extract.PopCount(), 0);
}

// The second loop repeats the 300 statements with T.C and DBO.TAB in capitals and must add
// nothing. The expected lists therefore hold 302 tables and 300 columns, since SELECT * adds no
// column. The lists are compared in order and by exact spelling, so the form with the Kelvin sign
// is kept and the later dbo.key is absorbed by it.
TEST(DependExtract2, NamesMetAgainInAnyCaseAreRecordedOnceInTheirFirstForm) {
    // Enough names to grow the name sets; the non-ASCII ones fold as QString does (the Kelvin sign folds to "k").
    QString script;
    QStringList tables, columns;
    for (int i = 0; i < 300; ++i) {
        script += QStringLiteral("SELECT t.c%1 FROM dbo.Tab%1 t;\n").arg(i);
        tables += QStringLiteral("dbo.Tab%1").arg(i);
        columns += QStringLiteral("t.c%1").arg(i);
    }
    for (int i = 0; i < 300; ++i)
        script += QStringLiteral("SELECT T.C%1 FROM DBO.TAB%1 t;\n").arg(i);
    script += QStringLiteral("SELECT * FROM dbo.\u00C4rger; SELECT * FROM DBO.\u00E4RGER;\n"
                             "SELECT * FROM dbo.\u212Aey; SELECT * FROM dbo.key;\n");
    tables += QStringLiteral("dbo.\u00C4rger");
    tables += QStringLiteral("dbo.\u212Aey");
    TDependencyExtract2 extract;
    EXPECT_TRUE(extract.ProcessObject(true, script));
    EXPECT_EQ(extract.FTables.Lines(), tables);
    EXPECT_EQ(extract.FColumns.Lines(), columns);
}

// The first script ends inside an open parenthesis, leaving the extractor in the middle of a
// condition. The second pass on the same object must neither inherit that state nor keep column b.
TEST(DependExtract2, AnotherPassStartsAfresh) {
    TDependencyExtract2 extract;
    extract.ProcessObject(true, QStringLiteral("SELECT a FROM dbo.A WHERE (b = 1"));
    extract.ProcessObject(true, QStringLiteral("SELECT a FROM dbo.A; SELECT c FROM dbo.B"));
    EXPECT_EQ(extract.FTables.Lines(), (QStringList{QStringLiteral("dbo.A"), QStringLiteral("dbo.B")}));
    EXPECT_EQ(extract.FColumns.Lines(), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
}

// Tokens are read in place: names on both sides of the tokenizer's buffer refills (and across them) stay whole.
TEST(DependExtract2, DefinitionLongerThanTheTokenizerBufferKeepsEveryName) {
    // Statements run from 29 to 37 characters, about 718,000 in total, which passes the 524,288
    // that the size assertion below demands. Halving the count would give about 348,000 and stop
    // the test there, before it could pass without crossing the refills.
    constexpr int statements = 20000;
    QString script;
    QStringList tables, columns;
    for (int i = 0; i < statements; ++i) {
        script += QStringLiteral("SELECT t.c%1 FROM [dbo].T%1 t;\n").arg(i);
        tables += QStringLiteral("dbo.T%1").arg(i);
        columns += QStringLiteral("t.c%1").arg(i);
    }
    ASSERT_GT(script.size(), 2 * 0x40000);
    TDependencyExtract2 extract;
    EXPECT_TRUE(extract.ProcessObject(true, script));
    EXPECT_EQ(extract.FTables.Lines(), tables);
    EXPECT_EQ(extract.FColumns.Lines(), columns);
}

} // namespace
