/*
 * Checks how TDefConvert brings the source text of database objects into a normal form for
 * comparing, and how it turns a CREATE text into one that alters the object. Options set on the
 * converter decide which blanks, letter cases, names and clauses drop out of Convert, and
 * by-products of a run are left in FoundObjectName, WithValues and FEOF. CompareConvert and
 * CompareFunctionHeader return true when two texts differ. Tests reuse one converter for many
 * texts, so an option stays on until it is reset. The last test covers the factory and the
 * registry behind it.
 */
#include "core/sql/def_convert.h"

#include <gtest/gtest.h>

namespace {
// Latin-1 maps each byte to one character, so the byte \xC9 becomes U+00C9; read as UTF-8 that
// lone byte would be malformed.
QString S(const char* s) {
    return QString::fromLatin1(s);
}
} // namespace

TEST(DefConvert, WithoutTokenizingOptionsTheTextStays) {
    TDefConvert c;
    EXPECT_EQ(c.Convert(S("CREATE  VIEW [V]")), S("CREATE  VIEW [V]"));
    c.IgnoreCase = true;
    c.HasOwnerMapping = true;
    c.StrictDefinitionCompare = true;
    // IgnoreCase lowers CREATE and [V] but leaves U+00C9 a capital, and the double blank stays
    // because none of the options set here starts the tokenizing.
    EXPECT_EQ(c.Convert(S("CREATE  VIEW [V] -- \xC9")), QStringLiteral("create  view [v] -- \u00C9"));
    EXPECT_EQ(c.FoundObjectName, QString());
    // The options are published, so the compare engine can set them from its options by name.
    const TPropInfo* lang = TDefConvert::StaticClass()->FindProp(u"Lang");
    ASSERT_NE(lang, nullptr);
    EXPECT_TRUE(lang->SetOrd(&c, TDefConvert::LangOracle));
    EXPECT_EQ(c.Lang, 2);
    // A published property added to or taken from the class changes this count.
    EXPECT_EQ(TDefConvert::StaticClass()->Props().size(), 16u);
}

TEST(DefConvert, NormalFormDropsTheObjectName) {
    TDefConvert c;
    c.IgnoreWhiteSpace = true;
    c.IgnoreCase = true;
    // The name dbo.p is cut out of the text and put into FoundObjectName, so two objects that
    // differ only in name give the same normal form.
    EXPECT_EQ(c.Convert(S("CREATE PROCEDURE dbo.p AS SELECT 1")), S("createprocedureasselect1"));
    EXPECT_EQ(c.FoundObjectName, S("dbo.p"));
    EXPECT_TRUE(c.FEOF);
    c.StrictDefinitionCompare = true;
    // A strict compare keeps the name in the text, and FoundObjectName is emptied rather than left
    // at dbo.p from the run before.
    EXPECT_EQ(c.Convert(S("CREATE PROCEDURE dbo.p AS SELECT 1")), S("createproceduredbo.passelect1"));
    EXPECT_EQ(c.FoundObjectName, QString());
    // The rows below share this converter and need the name dropped again.
    c.StrictDefinitionCompare = false;

    struct TRow {
        const char* Def;
        const char* Result;
        const char* Name;
    };
    // The object kind can be several words: in the first row the name is s, not SPECIFICATION, and
    // the later a stays. In the fourth row the name stops at the blank after [dbo], so .[v]
    // remains, and the string 'A B' loses its blank and its capitals like other text. In the last
    // row the line feed survives, because IgnoreCRLF is off.
    const TRow rows[] = {
        {"CREATE SERVER AUDIT SPECIFICATION s FOR SERVER AUDIT a", "createserverauditspecificationforserveraudita",
         "s"},
        {"CREATE SERVER AUDIT a TO FILE", "createserveraudittofile", "a"},
        {"CREATE XML SCHEMA COLLECTION [x y] AS N'<a/>'", "createxmlschemacollectionasn'<a/>'", "[x y]"},
        // The name runs up to the next whitespace; comments before it are skipped.
        {"CREATE /* c */ VIEW\r\n  [dbo] . [v] AS SELECT 'A B'", "createview.[v]asselect'ab'", "[dbo]"},
        {"CREATE VIEW [dbo].[v]\r\nAS SELECT 1", "createview\nasselect1", "[dbo].[v]"},
    };
    for (const TRow& row : rows) {
        EXPECT_EQ(c.Convert(S(row.Def)), S(row.Result)) << row.Def;
        EXPECT_EQ(c.FoundObjectName, S(row.Name)) << row.Def;
    }
}

TEST(DefConvert, SetStatementsOfTheHeaderVanish) {
    TDefConvert c;
    c.IgnoreTabs = true; // any tokenizing option
    // The SET statement goes up to ON, but its line break stays. The header words are joined and
    // lose the name v, while the blanks after AS are kept, since only tabs are ignored.
    EXPECT_EQ(c.Convert(S("SET ANSI_NULLS ON\r\nCREATE VIEW v AS SELECT 1")), S("\r\nCREATEVIEWAS SELECT 1"));
    EXPECT_EQ(c.Convert(S("SET QUOTED_IDENTIFIER OFF\nGO")), S("\nGO"));
    // NOCOUNT is not among the settings that vanish, so this statement stays and only the tab
    // goes.
    EXPECT_EQ(c.Convert(S("SET NOCOUNT ON\r\nSELECT\t1")), S("SET NOCOUNT ON\r\nSELECT1"));
    EXPECT_EQ(c.Convert(S("UPDATE t SET a = 1")), S("UPDATE t SET a = 1"));
}

TEST(DefConvert, WithOptionsCompareAsASet) {
    TDefConvert c;
    c.IgnoreWITHOrder = true;
    c.IgnoreCRLF = true;
    const QString a = S("CREATE VIEW v WITH ENCRYPTION, SCHEMABINDING AS SELECT 1");
    const QString b = S("CREATE VIEW v WITH SCHEMABINDING,\r\n ENCRYPTION\r\nAS SELECT 1");
    // False means no difference: the options match in any order, and IgnoreCRLF takes out the line
    // breaks that only b has.
    EXPECT_FALSE(c.CompareConvert(a, b));
    // WithValues is left over from the second text, b, and holds the raw text between WITH and AS.
    EXPECT_EQ(c.WithValues, S(" SCHEMABINDING,\r\n ENCRYPTION\r\n"));
    // A replaced option counts as a difference, and so does a missing one in the next check, so a
    // subset is not enough.
    EXPECT_TRUE(c.CompareConvert(a, S("CREATE VIEW v WITH VIEW_METADATA, SCHEMABINDING AS SELECT 1")));
    EXPECT_TRUE(c.CompareConvert(a, S("CREATE VIEW v WITH ENCRYPTION AS SELECT 1")));
    // Option order is free, their letter case is not.
    EXPECT_TRUE(c.CompareConvert(a, S("CREATE VIEW v WITH SCHEMABINDING, encryption AS SELECT 1")));
    // The options stay in the text when neither option asks otherwise.
    TDefConvert plain;
    plain.IgnoreTabs = true;
    EXPECT_TRUE(plain.CompareConvert(a, b));
    EXPECT_TRUE(plain.Convert(a).contains(S("WITH ENCRYPTION, SCHEMABINDING")));
    // Comparing a text with itself shows that the differences reported above come from the options
    // and not from the compare.
    EXPECT_FALSE(plain.CompareConvert(a, a));
}

TEST(DefConvert, IgnoredWithEndsAtTheFirstHeaderWord) {
    TDefConvert c;
    c.IgnoreWITH = true;
    // The first AS belongs to EXECUTE AS OWNER, so the clause must run on to the second one, which
    // opens the body.
    EXPECT_EQ(c.Convert(S("CREATE PROCEDURE p WITH EXECUTE AS OWNER AS SELECT 1")), S("CREATEPROCEDUREAS SELECT 1"));
    EXPECT_EQ(c.WithValues, S(" EXECUTE AS OWNER "));
    EXPECT_FALSE(
        c.CompareConvert(S("CREATE PROCEDURE p WITH RECOMPILE AS SELECT 1"), S("CREATE PROCEDURE p AS SELECT 1")));
    // A column named s in the header does not end it early.
    EXPECT_EQ(c.Convert(S("CREATE VIEW v (s, n) WITH SCHEMABINDING AS SELECT 1, 2")),
              S("CREATEVIEW(s, n) AS SELECT 1, 2"));
}

TEST(DefConvert, TopParentheses) {
    TDefConvert c;
    c.IgnoreTopBracket = true;
    EXPECT_EQ(c.Convert(S("SELECT TOP (5) * FROM t")), c.Convert(S("SELECT TOP 5 * FROM t")));
    // The leading SELECT has no TOP here, and the one in the subquery keeps its parentheses under
    // Convert.
    EXPECT_EQ(c.Convert(S("SELECT [a] FROM (SELECT TOP (5) b FROM c) d")),
              S("SELECT [a] FROM (SELECT TOP (5) b FROM c) d"));

    EXPECT_EQ(c.StripTopBrackets(S("SELECT TOP (10) PERCENT a FROM t")), S("SELECT TOP 10 PERCENT a FROM t"));
    // Just the two parentheses go, so the blanks outside and inside them add up to two on each
    // side of 10, and (b) is left alone.
    EXPECT_EQ(c.StripTopBrackets(S("SELECT TOP ( 10 ) a, (b) FROM t")), S("SELECT TOP  10  a, (b) FROM t"));
    // Expressions keep their parentheses, so the text stays valid.
    EXPECT_EQ(c.StripTopBrackets(S("SELECT TOP (@n) a")), S("SELECT TOP (@n) a"));
    EXPECT_EQ(c.StripTopBrackets(S("SELECT TOP (SELECT COUNT(*) FROM t) a")),
              S("SELECT TOP (SELECT COUNT(*) FROM t) a"));
    // With no closing parenthesis the text comes back unchanged, though it was read to its end, as
    // FEOF shows.
    EXPECT_EQ(c.StripTopBrackets(S("SELECT TOP (1")), S("SELECT TOP (1"));
    EXPECT_TRUE(c.FEOF);
    TDefConvert off;
    // StripTopBrackets does nothing unless IgnoreTopBracket is set.
    EXPECT_EQ(off.StripTopBrackets(S("SELECT TOP (10) a")), S("SELECT TOP (10) a"));
}

TEST(DefConvert, FunctionHeaders) {
    TDefConvert c;
    c.IgnoreCase = c.IgnoreComments = c.IgnoreCRLF = c.IgnoreTabs = c.IgnoreWhiteSpace = true;
    c.StrictDefinitionCompare = true;
    const QString scalar = S("CREATE FUNCTION dbo.f(@a int) RETURNS int AS BEGIN RETURN @a END");
    // The bodies differ, @a against @a + 1, but only the header up to the body is compared, and
    // the options hide its layout and case.
    EXPECT_FALSE(c.CompareFunctionHeader(
        scalar, S("create function dbo.f(@a int)\r\nRETURNS INT\r\nAS\r\nBEGIN -- x\r\n RETURN @a + 1 END")));
    EXPECT_TRUE(c.CompareFunctionHeader(scalar, S("CREATE FUNCTION dbo.f(@a int) RETURNS TABLE AS RETURN SELECT 1 x")));
    EXPECT_TRUE(
        c.CompareFunctionHeader(scalar, S("CREATE FUNCTION dbo.f(@a int) RETURNS bigint AS BEGIN RETURN @a END")));
    EXPECT_FALSE(c.CompareFunctionHeader(S("CREATE FUNCTION f() RETURNS TABLE AS RETURN SELECT 1 x"),
                                         S("CREATE FUNCTION f() RETURNS TABLE AS RETURN SELECT 2 x")));
}

TEST(DefConvert, ChangeToAlter) {
    TDefConvert c;
    struct TRow {
        const char* Def;
        bool RemoveSchemaBind;
        const char* Alter;
    };
    // Removal takes the option and one comma but leaves the blanks: with WITH SCHEMABINDING gone,
    // the three blanks around the two words stand before AS. WITH goes only if no other option is
    // left. A WITH after the header's AS opens a query and stays, and so does a header clause that
    // no AS follows. CREATE in a comment or string is not replaced.
    const TRow rows[] = {
        {"CREATE VIEW v WITH SCHEMABINDING AS SELECT 1", true, "ALTER VIEW v   AS SELECT 1"},
        {"CREATE VIEW v WITH SCHEMABINDING AS SELECT 1", false, "ALTER VIEW v WITH SCHEMABINDING AS SELECT 1"},
        {"CREATE VIEW v WITH ENCRYPTION, SCHEMABINDING AS SELECT 1", true, "ALTER VIEW v WITH ENCRYPTION  AS SELECT 1"},
        {"create view v with schemabinding,VIEW_METADATA\r\nas select 1", true,
         "ALTER view v with VIEW_METADATA\r\nas select 1"},
        {"CREATE VIEW v AS WITH c AS (SELECT 1 a) SELECT a FROM c", true,
         "ALTER VIEW v AS WITH c AS (SELECT 1 a) SELECT a FROM c"},
        {"CREATE FUNCTION f(@a AS int) RETURNS int WITH SCHEMABINDING AS BEGIN RETURN 1 END", true,
         "ALTER FUNCTION f(@a AS int) RETURNS int   AS BEGIN RETURN 1 END"},
        {"CREATE FUNCTION f() RETURNS int WITH EXECUTE AS OWNER, SCHEMABINDING AS BEGIN RETURN 1 END", true,
         "ALTER FUNCTION f() RETURNS int WITH EXECUTE AS OWNER  AS BEGIN RETURN 1 END"},
        {"CREATE VIEW v WITH SCHEMABINDING", true, "ALTER VIEW v WITH SCHEMABINDING"},
        {"/* CREATE */ CREATE PROC p AS SELECT 'create'", false, "/* CREATE */ ALTER PROC p AS SELECT 'create'"},
    };
    for (const TRow& row : rows)
        EXPECT_EQ(c.ChangeToAlter(S(row.Def), row.RemoveSchemaBind), S(row.Alter)) << row.Def;
    EXPECT_TRUE(c.FEOF);

    c.Lang = TDefConvert::LangMySQL;
    // For MySQL the word CREATE stays, and the clauses between it and the object kind are dropped.
    EXPECT_EQ(c.ChangeToAlter(S("CREATE DEFINER = x PROCEDURE p"), false), S("CREATE PROCEDURE p"));
    EXPECT_EQ(
        c.ChangeToAlter(S("CREATE ALGORITHM=MERGE\r\n DEFINER=`a`@`%` SQL SECURITY DEFINER VIEW v AS SELECT 1"), false),
        S("CREATE\r\n VIEW v AS SELECT 1"));
    // MySQL text is read with MySQL rules: the escaped quote does not end the string.
    EXPECT_EQ(c.ChangeToAlter(S("CREATE DEFINER='it\\' procedure' PROCEDURE p()"), false), S("CREATE PROCEDURE p()"));
    c.Lang = TDefConvert::LangOracle;
    EXPECT_EQ(c.ChangeToAlter(S("CREATE PROCEDURE p"), false), S("ALTER PROCEDURE p"));
}

TEST(DefConvert, TokensAcrossTheTokenizerBufferStayWhole) {
    TDefConvert c;
    c.IgnoreCRLF = true;
    c.IgnoreCase = true;
    const int boundary = TSQLTokenizer::BufferSize;
    const QString prefix = S("CREATE VIEW v AS SELECT ");
    // Prefix and padding end three characters before the buffer does, so the first fill holds just
    // "Lon" of LongColumnName.
    const QString pad(boundary - 3 - prefix.size(), u' '); // the column name straddles the first refill
    // Longer than a whole buffer, so this comment cannot fit into one fill.
    const QString comment = S("-- comment ") + QString(boundary, u'x');
    const QString def = prefix + pad + S("LongColumnName, 1 ") + comment + S("\r\nFROM t");
    EXPECT_EQ(c.Convert(def), S("createviewas select ") + pad + S("longcolumnname, 1 ") + comment + S("from t"));
    c.IgnoreComments = true;
    EXPECT_EQ(c.Convert(def), S("createviewas select ") + pad + S("longcolumnname, 1 from t"));
}

TEST(DefConvert, ComparersByServerKind) {
    // Without a back end's own comparer: SQL Server's, or a plain one set to the dialect.
    EXPECT_NE(dynamic_cast<TSS_DefConvert*>(CreateDefConvert(ltSQLServer).get()), nullptr);
    EXPECT_EQ(CreateDefConvert(ltMySQL)->Lang, TDefConvert::LangMySQL);
    EXPECT_EQ(CreateDefConvert(ltOracle)->Lang, TDefConvert::LangOracle);

    // An empty subclass is enough, because dynamic_cast tells it from a plain TDefConvert.
    struct TOwnComparer : TDefConvert {};
    RegisterDefConvert(ltOracle, [] { return std::make_unique<TOwnComparer>(); });
    EXPECT_NE(dynamic_cast<TOwnComparer*>(CreateDefConvert(ltOracle).get()), nullptr);
    // Registering nullptr takes the entry back. The registry outlives this test, so the own
    // comparer would otherwise be handed to later callers.
    RegisterDefConvert(ltOracle, nullptr);
    EXPECT_EQ(dynamic_cast<TOwnComparer*>(CreateDefConvert(ltOracle).get()), nullptr);
}
