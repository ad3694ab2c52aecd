/*
 * Runs the keyword-driven TDependencyExtract over SQL texts and checks the names it lists. Most
 * syntax is covered by the table kCases, whose rows are run one by one through ProcessObject and
 * ExpectLists. The separate tests cover the shared keyword table, very deep nesting, error
 * conversion, case folding, reuse of one extractor and names that cross the tokenizer's buffer
 * limit. The word helpers of DependText are compared with Qt's own case-insensitive comparison.
 */
#include "compare/keyword_depend_extract.h"
#include "core/sql/sql_tokenizer.h"
#include "tests/compare/depend_extract_cases.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

namespace {

class DependExtractCases : public ::testing::TestWithParam<TExtractCase> {};

TEST_P(DependExtractCases, ListsTheReferencedObjects) {
    const TExtractCase& c = GetParam();
    // Each row gets its own extractor, so no row can see names or CTEs left by another.
    TDependencyExtract extract(c.Cvt);
    EXPECT_TRUE(extract.ProcessObject(true, QString::fromUtf8(c.Script)));
    ExpectLists(extract, c);
}

// After the script come tables, functions, data types and columns; indexes default to empty. Order
// counts: JoinAliases expects "dbo.T2,dbo.T1", since the joined table is recorded before the one
// it is joined to. Names the script itself defines, such as a CTE, are left out, but only up to
// the end of the statement: in StatementEndClearsCte the second cte counts as a table. Built-in
// types and functions are left out too. The row's name becomes part of the test name, so it must
// be unique and made of letters and digits.
const TExtractCase kCases[] = {
    {"Empty", ctSqlSvr, "", "", "", "", ""},
    {"BracketedName", ctSqlSvr, "SELECT * FROM [dbo].[Orders]", "dbo.Orders", "", "", ""},
    {"TempInsertedDeleted", ctSqlSvr, "SELECT * FROM #tmp; SELECT * FROM inserted; SELECT a FROM deleted", "", "", "",
     ""},
    {"Cte", ctSqlSvr, "WITH cte AS (SELECT 1 AS n) SELECT n FROM cte", "", "", "", ""},
    {"CteWithColumns", ctSqlSvr, "WITH cte (n) AS (SELECT 1) SELECT n FROM cte JOIN dbo.T t ON t.n = cte.n", "dbo.T",
     "", "", ""},
    {"SameNameOnce", ctSqlSvr, "SELECT * FROM Orders; SELECT * FROM ORDERS", "Orders", "", "", ""},
    {"BuiltInDeclare", ctSqlSvr, "DECLARE @x int", "", "", "", ""},
    {"CastToUserType", ctSqlSvr, "SELECT CAST(x AS dbo.Money2) FROM t", "t", "", "dbo.Money2", ""},
    {"CastToSizedType", ctSqlSvr, "SELECT CAST(x AS varchar(20)), y FROM t", "t", "", "", ""},
    {"ConvertType", ctSqlSvr, "SELECT CONVERT(dbo.Money2, x) FROM t", "t", "", "dbo.Money2", ""},
    {"OperatorsSeparate", ctSqlSvr, "SELECT a + b FROM t WHERE a = 'x' AND b > 1", "t", "", "", ""},
    {"JoinAliases", ctSqlSvr, "SELECT a FROM dbo.T1 t JOIN dbo.T2 u ON t.id = u.id", "dbo.T2,dbo.T1", "", "", ""},
    {"InsertSelect", ctSqlSvr, "INSERT INTO dbo.T (a, b) SELECT x FROM dbo.S", "dbo.T,dbo.S", "", "", ""},
    {"ExecProcedure", ctSqlSvr, "EXEC dbo.usp_Load 1, 2", "", "dbo.usp_Load", "", ""},
    {"ExecIntoVariable", ctSqlSvr, "EXEC @rc = dbo.usp_Load", "", "", "", ""},
    {"UserFunction", ctSqlSvr, "SELECT dbo.fn_Total(x) FROM t", "t", "dbo.fn_Total", "", ""},
    {"NestedCall", ctSqlSvr, "SELECT dbo.f(dbo.g(x), 1) FROM t", "t", "dbo.f,dbo.g", "", ""},
    {"BuiltInAndMethod", ctSqlSvr, "SELECT getdate(), col.ToString() FROM t", "t", "", "", ""},
    {"TriggerHeader", ctSqlSvr,
     "CREATE TRIGGER tr ON dbo.T FOR INSERT, UPDATE AS\nBEGIN\n UPDATE dbo.Audit SET n = 1 FROM inserted i\nEND",
     "dbo.T,dbo.Audit", "", "", ""},
    {"TableHint", ctSqlSvr, "SELECT * FROM t WITH (NOLOCK) WHERE a = 1", "t", "", "", ""},
    {"DeclareTableType", ctSqlSvr, "DECLARE @t dbo.TableType", "", "", "dbo.TableType", ""},
    {"NextValue", ctSqlSvr, "SELECT NEXT VALUE FOR dbo.Seq1", "dbo.Seq1", "", "", ""},
    {"SecurityPolicy", ctSqlSvr,
     "CREATE SECURITY POLICY dbo.p ADD FILTER PREDICATE dbo.fn_pred(owner) ON dbo.T WITH (STATE = ON)", "dbo.T",
     "dbo.fn_pred", "", ""},
    {"StatementEndClearsCte", ctSqlSvr, "WITH cte AS (SELECT 1 AS n) SELECT n FROM cte;\nGO\nSELECT * FROM cte", "cte",
     "", "", ""},
    {"ProcedureParameters", ctSqlSvr, "CREATE PROCEDURE dbo.p @a dbo.IdList READONLY AS SELECT * FROM dbo.T", "dbo.T",
     "", "dbo.IdList", ""},
    {"ViewBody", ctSqlSvr, "CREATE VIEW dbo.v AS SELECT a FROM dbo.T1 UNION SELECT a FROM dbo.T2", "dbo.T2,dbo.T1", "",
     "", ""},
    {"UpdateFrom", ctSqlSvr, "UPDATE dbo.T SET a = dbo.fn(b) WHERE c = 1", "dbo.T", "dbo.fn", "", ""},
    {"DeleteFrom", ctSqlSvr, "DELETE FROM dbo.T WHERE x = 1", "dbo.T", "", "", ""},
    {"MergeUsing", ctSqlSvr,
     "MERGE INTO dbo.T AS t USING dbo.S AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET t.a = s.a;", "dbo.S,dbo.T", "",
     "", ""},
    {"Truncate", ctSqlSvr, "TRUNCATE TABLE dbo.T", "dbo.T", "", "", ""},
    {"OpenQueryIgnored", ctSqlSvr, "SELECT * FROM OPENQUERY(srv, 'SELECT * FROM x')", "", "", "", ""},
    {"CreateType", ctSqlSvr, "CREATE TYPE dbo.Code FROM varchar(10)", "", "", "", ""},
    {"TableVariable", ctSqlSvr, "DECLARE @t TABLE (a int, b dbo.Money2); SELECT a FROM @t", "", "", "dbo.Money2", ""},
    {"FunctionParameters", ctSqlSvr,
     "CREATE FUNCTION dbo.f (@a dbo.Money2) RETURNS int AS BEGIN RETURN (SELECT COUNT(*) FROM dbo.T) END", "dbo.T", "",
     "dbo.Money2", ""},
    {"IndexHintInCte", ctSqlSvr, "SELECT * FROM dbo.T WITH (INDEX(ix_a)) WHERE a = 1", "dbo.T", "", "", ""},
    {"ExecOnTwoLines", ctSqlSvr, "EXEC [A].[P1]\nEXEC [A].[P2]", "", "A.P1,A.P2", "", ""},
    {"ExecuteAsOwner", ctSqlSvr, "CREATE PROCEDURE dbo.p WITH EXECUTE AS OWNER\nAS\nSELECT a FROM dbo.T", "dbo.T", "",
     "", ""},
    {"FunctionExecuteAsOwner", ctSqlSvr,
     "CREATE FUNCTION dbo.f (@a int) RETURNS int WITH EXECUTE AS OWNER\nAS\nBEGIN RETURN (SELECT COUNT(*) FROM dbo.T) "
     "END",
     "dbo.T", "", "", ""},
    {"TableVariableColumnTypes", ctSqlSvr, "DECLARE @t TABLE (N NVARCHAR(50), M int); SELECT N FROM @t", "", "", "",
     ""},
};

INSTANTIATE_TEST_SUITE_P(DependExtract, DependExtractCases, ::testing::ValuesIn(kCases), CaseName);
// Stores pointers to the rows of kCases, which stay valid because the array is static. This runs
// during static initialization, whose order across source files is not fixed, so the full list can
// be relied on only once main has started.
const TExtractCaseList kListed(kCases);

TEST(DependExtract, KeywordTableHas330Entries) {
    TDependencyExtract extract;
    ASSERT_NE(extract.KeywordTable(), nullptr);
    EXPECT_EQ(extract.KeywordTable()->Count(), 330);
    // The lookup ignores case, so keywords need no folding before they are looked up.
    EXPECT_TRUE(extract.KeywordTable()->Contains(u"SeLeCt"));
    EXPECT_FALSE(extract.KeywordTable()->Contains(u"isjson"));
    // The table is built once and shared.
    TDependencyExtract other;
    // Equal pointers, not equal contents: a table built per extractor would fail here.
    EXPECT_EQ(extract.KeywordTable(), other.KeywordTable());
}

TEST(DependExtract, DeepNestingStopsDispatchingAndThePassCompletes) {
    // Deep enough to exhaust a usual stack if every level took a frame: at just 100 bytes each,
    // 300000 levels need about 30 MB. The brackets are balanced, so the nesting is the only
    // unusual thing about the text.
    constexpr int depth = 300000;
    QString script = QStringLiteral("SELECT ");
    for (int i = 0; i < depth; ++i)
        script += QStringLiteral("dbo.f(");
    script += u'x';
    for (int i = 0; i < depth; ++i)
        script += u')';
    script += QStringLiteral(" FROM dbo.Last");
    TDependencyExtract extract;
    EXPECT_TRUE(extract.ProcessObject(true, script));
    // The same function is named at each level, and repeated names are recorded once, so one entry
    // remains however many levels were read.
    EXPECT_EQ(extract.FFunctions.Lines(), QStringList{QStringLiteral("dbo.f")});
}

TEST(DependExtract, AFailedPassBecomesAPlainErrorWithItsMessage) {
    // RunPass takes the pass as a callable, so a plain throw can stand in for a failing tokenizer.
    // A std::exception must come out as an EZelvoError that carries its what() text.
    const auto pass = [] { DependText::RunPass([] { throw std::runtime_error("tokenizer gave up"); }); };
    try {
        pass();
        // Reached only if RunPass swallowed the exception, which would make a failed pass look
        // like a complete one.
        FAIL() << "no error";
    } catch (const EZelvoError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("tokenizer gave up"));
    }
}

TEST(DependExtract, NamesMetAgainInAnyCaseAreRecordedOnceInTheirFirstForm) {
    // Enough names to grow the seen-name set several times; the non-ASCII ones fold as QString does
    // (the Kelvin sign folds to "k").
    QString script;
    QStringList expected;
    for (int i = 0; i < 300; ++i) {
        script += QStringLiteral("SELECT * FROM dbo.Tab%1;\n").arg(i);
        expected += QStringLiteral("dbo.Tab%1").arg(i);
    }
    // The upper-case repeats come after all 300 first forms, so each has to be found in a set that
    // has already grown. None of them adds to the expected list.
    for (int i = 0; i < 300; ++i)
        script += QStringLiteral("SELECT * FROM DBO.TAB%1;\n").arg(i);
    script += QStringLiteral("SELECT * FROM dbo.\u00C4rger; SELECT * FROM DBO.\u00E4RGER;\n"
                             "SELECT * FROM dbo.\u212Aey; SELECT * FROM dbo.key;\n");
    // Only the first spelling of each pair is expected. The plain "dbo.key" is dropped because the
    // Kelvin sign form came before it.
    expected += QStringLiteral("dbo.\u00C4rger");
    expected += QStringLiteral("dbo.\u212Aey");
    TDependencyExtract extract;
    extract.ProcessObject(true, script);
    EXPECT_EQ(extract.FTables.Lines(), expected);
}

TEST(DependExtract, WordsCompareIgnoringCaseAsQtDoes) {
    // The pairs "a@" and "A`", and "x[" and "x{", differ by 0x20 just as the two cases of a letter
    // do, so a comparison that merely masks that bit would call them equal. The others cover a
    // word that is the start of a longer one, letters outside ASCII and two empty strings.
    const std::pair<QString, QString> pairs[] = {
        {QStringLiteral("select"), QStringLiteral("SeLeCt")}, {QStringLiteral("sel"), QStringLiteral("select")},
        {QStringLiteral("a@"), QStringLiteral("A`")},         {QStringLiteral("x["), QStringLiteral("x{")},
        {QStringLiteral("\u212Aey"), QStringLiteral("KEY")},  {QStringLiteral("\u017Felect"), QStringLiteral("SELECT")},
        {QStringLiteral("\u00E4"), QStringLiteral("\u00C4")}, {QString(), QString()},
    };
    // The expected value is computed by QString::compare, so SameWord may be tuned for speed but
    // must never disagree with Qt.
    for (const auto& [a, b] : pairs)
        EXPECT_EQ(DependText::SameWord(a, b), a.compare(b, Qt::CaseInsensitive) == 0)
            << a.toStdString() << " / " << b.toStdString();
}

// Besides the operators, the tokens hold near misses: a lone first letter, an operator with a
// character too many, other words of two letters, and words in which one letter is replaced by a
// similar or unrelated sign.
TEST(DependExtract, OperatorWordsMatchIgnoringCaseAsQtDoes) {
    // Letters outside ASCII can still fold to an operator word (the Kelvin sign to "k", the long s to "s").
    const QString tokens[] = {QStringLiteral("and"),     QStringLiteral("AnD"),      QStringLiteral("BETWEEN"),
                              QStringLiteral("null"),    QStringLiteral("NULLS"),    QStringLiteral("as"),
                              QStringLiteral("on"),      QStringLiteral("In"),       QStringLiteral("oR"),
                              QStringLiteral("not"),     QStringLiteral("LIKE"),     QStringLiteral("li\u212Ae"),
                              QStringLiteral("o\u0280"), QStringLiteral("a\u00F1d"), QStringLiteral("i["),
                              QStringLiteral("@n"),      QStringLiteral("between1"), QStringLiteral("b")};
    const QString words[] = {QStringLiteral("or"),  QStringLiteral("in"),   QStringLiteral("and"),
                             QStringLiteral("not"), QStringLiteral("like"), QStringLiteral("between")};
    for (const bool withNull : {false, true})
        for (const QString& t : tokens) {
            // "null" counts as an operator only when the caller asks for it, so each token is
            // tried with the flag off and on; "NULLS" must fail both times.
            bool expected = withNull && t.compare(QStringLiteral("null"), Qt::CaseInsensitive) == 0;
            for (const QString& w : words)
                expected = expected || t.compare(w, Qt::CaseInsensitive) == 0;
            EXPECT_EQ(DependText::IsOperator(t, withNull), expected) << t.toStdString() << " / " << withNull;
        }
}

TEST(DependExtract, AnotherPassStartsFromEmptyLists) {
    TDependencyExtract extract;
    extract.ProcessObject(true, QStringLiteral("SELECT * FROM dbo.A"));
    extract.ProcessObject(true, QStringLiteral("SELECT * FROM dbo.B"));
    // dbo.A from the first pass must be gone, or one definition's references would be credited to
    // the next.
    EXPECT_EQ(extract.FTables.Lines(), QStringList{QStringLiteral("dbo.B")});
    EXPECT_EQ(extract.PopCount(), 1); // only the end-of-text marker
}

TEST(DependExtract, NamesAreReadWhereTheTextPutsThem) {
    // Names are read in place: a byte-order mark before the text and a name the tokenizer's buffer cuts in two
    // (also a bracketed one) must not shift or lose a character. Nested joins record their table first.
    const QString bom = QChar(0xFEFF) + QStringLiteral("SELECT * FROM dbo.Orders o JOIN dbo.Items i ON o.id = i.id");
    TDependencyExtract extract;
    extract.ProcessObject(true, bom);
    EXPECT_EQ(extract.FTables.Lines(), (QStringList{QStringLiteral("dbo.Items"), QStringLiteral("dbo.Orders")}));

    // The plain form has its name 4 characters in and the bracketed one 7, so the padding is
    // worked out for each. The extractor is reused from the pass above.
    for (const QString& cut : {QStringLiteral("dbo.Straddling"), QStringLiteral("[dbo].[Straddling]")}) {
        const QString head = QStringLiteral("SELECT a FROM dbo.T0;\n-- "), from = QStringLiteral("\nSELECT b FROM ");
        // The buffer ends five characters into "Straddling".
        const qsizetype pad = TSQLTokenizer::BufferSize - 5 - head.size() - from.size() - cut.indexOf(u'S');
        // The head has 25 characters and the second query's start 15, so the plain name needs
        // BufferSize - 49 padding characters and the bracketed one BufferSize - 52. The buffer
        // then ends after "Strad", and "dling" follows in the next one. The padding lies in a line
        // comment, so it adds no name.
        const QString script =
            head + QString(pad, u'x') + from + cut + QStringLiteral(" s JOIN dbo.After f ON s.a = f.a");
        // Guards the arithmetic above: if the name no longer crossed the limit, the check below
        // would pass without testing anything.
        ASSERT_EQ(script.indexOf(QStringLiteral("Straddling")), TSQLTokenizer::BufferSize - 5);
        extract.ProcessObject(true, script);
        // The brackets are gone from the recorded name, and the joined dbo.After comes before the
        // table it is joined to.
        EXPECT_EQ(extract.FTables.Lines(), (QStringList{QStringLiteral("dbo.T0"), QStringLiteral("dbo.After"),
                                                        QStringLiteral("dbo.Straddling")}))
            << cut.toStdString();
    }
}

} // namespace
