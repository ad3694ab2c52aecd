/*
 * Checks TSQLTokenizer and the two functions that hide literals in SQL text before it is shown.
 * The tokenizer reads UTF-16 from a stream through a buffer of limited size, and its tokens,
 * joined in order, give the source back. Most tests therefore run one text with the normal buffer
 * and with tiny ones and compare tokens and positions. MaskSqlLiterals replaces literals, numbers
 * and comment text by '...' within a length limit, and MaskSqlSecrets does so only for statements
 * that name a password. Both depend on the dialect, since quotes, comments and escapes differ
 * between servers.
 */
#include "core/base/text_rules.h"
#include "core/sql/sql_tokenizer.h"
#include "tests/support/qstring_printer.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Kind is one of the tokenizer's token kinds or, for a symbol, its character code, such as 45 for
// a minus sign.
struct TTok {
    int Kind;
    QString Text;
    bool operator==(const TTok&) const = default;
};

// GoogleTest finds this overload by the argument's type and uses it in failure messages, where it
// would otherwise print raw bytes.
void PrintTo(const TTok& t, std::ostream* os) {
    *os << "{" << t.Kind << ", \"" << t.Text.toStdString() << "\"}";
}

// The bytes are copied as they lie in memory, two for each UTF-16 unit, without a byte order mark.
QByteArray Utf16(const QString& s) {
    return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
}

// Both vectors run in parallel, with one position for each token. Positions count UTF-16 units
// from the start of the text, and a byte order mark is not counted.
struct TRun {
    std::vector<TTok> Tokens;
    std::vector<qint64> Positions;
};

// Runs a whole text through a new tokenizer. A limit of 0 keeps the tokenizer's own buffer size,
// and prefix puts raw bytes, such as a byte order mark, ahead of the text.
TRun Tokenize(const QString& text, TLangType lang = ltSQLSvr, bool quotedIdentifier = false, int limit = 0,
              QByteArray prefix = {}) {
    // Declared before the tokenizer, which reads from it by pointer, so it is destroyed after it.
    QBuffer stream;
    stream.setData(prefix + Utf16(text));
    stream.open(QIODevice::ReadOnly);
    auto lex = std::make_unique<TSQLTokenizer>();
    if (limit) lex->SetBufferLimit(limit);
    lex->Initialize(&stream, tsNormal);
    // The dialect has to be in place before the first NextToken, because it decides what the
    // characters mean: #temp is a name for SQL Server but starts a comment in MySQL.
    lex->FLanguage = lang;
    lex->FQuotedIdentifier = quotedIdentifier;
    TRun run;
    // The bound ends the loop, and so lets the test fail, if the tokenizer never reports the end
    // of the text.
    for (int guard = 0; guard < 100000; ++guard) {
        const int kind = lex->NextToken();
        // The end token is not recorded, so an empty text gives an empty run.
        if (kind == tkEOF) break;
        run.Tokens.push_back({kind, lex->TokenString()});
        run.Positions.push_back(lex->TokenPosition());
    }
    return run;
}

std::vector<TTok> Toks(const QString& text, TLangType lang = ltSQLSvr, bool quotedIdentifier = false) {
    return Tokenize(text, lang, quotedIdentifier).Tokens;
}

// Comment pieces of one kind that follow each other are one comment for comparison.
std::vector<TTok> JoinComments(const std::vector<TTok>& tokens) {
    std::vector<TTok> r;
    for (const TTok& t : tokens) {
        // Only comments may come in pieces, so only they are joined. Two equal symbols side by
        // side, as in ||, stay two tokens, and a line comment never merges with a block comment.
        if (!r.empty() && r.back().Kind == t.Kind && (t.Kind == tkLineComment || t.Kind == tkBlockComment))
            r.back().Text += t.Text;
        else
            r.push_back(t);
    }
    return r;
}

// One text with the exact tokens expected for it. QuotedIdentifier decides whether double quotes
// enclose a name or a string.
struct TCase {
    const char* Name;
    QString Text;
    TLangType Lang;
    bool QuotedIdentifier;
    std::vector<TTok> Expected;
};

// Without this, a failing case would be listed by the bytes of the structure instead of its name.
void PrintTo(const TCase& R, std::ostream* Os) {
    *Os << R.Name;
}

class SqlTokenizerStreams : public testing::TestWithParam<TCase> {};

TEST_P(SqlTokenizerStreams, GivesTheTokens) {
    const TCase& c = GetParam();
    EXPECT_EQ(Toks(c.Text, c.Lang, c.QuotedIdentifier), c.Expected);
}

// Text of the empty piece that closes a line comment opened by two dashes: "--" and a line feed
// give the comment, this empty piece and then the line feed.
const QString S = QString();

// Expected kinds are written as numbers, so a renumbered token kind shows up here. Number forms
// depend on small details: 1e10 is one float, but 1e+5 splits into 1e, + and 5, because a signed
// exponent is taken only after a point, as in 1.e+5. After fraction digits the exponent is not
// taken, so 1.5e3 gives 1.5 and the word e3. Prefix letters count in one case only: N'abc' is one
// national string, n'abc' a word and a string. A lone $ or @ at the very end gives no token.
INSTANTIATE_TEST_SUITE_P(
    Dialects, SqlTokenizerStreams,
    testing::Values(
        TCase{"DashDashLineFeed", "--\n", ltSQLSvr, false, {{8, "--"}, {8, S}, {7, "\n"}}},
        TCase{"LineCommentThenCode",
              "-- x\r\nselect",
              ltSQLSvr,
              false,
              {{8, "-- x"}, {8, S}, {7, "\r"}, {7, "\n"}, {2, "select"}}},
        TCase{"MinusAlone", "a-b", ltSQLSvr, false, {{2, "a"}, {45, "-"}, {2, "b"}}},
        TCase{"BracketNameWithDoubledClose", "[a]]b] x", ltSQLSvr, false, {{14, "[a]]b]"}, {7, " "}, {2, "x"}}},
        TCase{"StringWithDoubledQuote", "'it''s'", ltSQLSvr, false, {{3, "'it''s'"}}},
        TCase{"MySQLBackslashEscape", "'a\\'b'", ltMYSQL, false, {{3, "'a\\'b'"}}},
        TCase{"SqlServerBackslashIsPlain", "'a\\'b'", ltSQLSvr, false, {{3, "'a\\'"}, {2, "b"}, {3, "'"}}},
        TCase{"HashTempTableSqlServer", "#temp x", ltSQLSvr, false, {{2, "#temp"}, {7, " "}, {2, "x"}}},
        TCase{"HashCommentMySQL", "#temp x\ny", ltMYSQL, false, {{8, "#temp x"}, {7, "\n"}, {2, "y"}}},
        TCase{"HashCommentOracle", "#c", ltOracle, false, {{8, "#c"}}},
        TCase{"Variables", "@@ROWCOUNT @x@y", ltSQLSvr, false, {{11, "@@ROWCOUNT"}, {7, " "}, {10, "@x@y"}}},
        TCase{"HexNumbers", "0x1F 0X1F", ltSQLSvr, false, {{6, "0x1F"}, {7, " "}, {2, "0X1F"}}},
        TCase{"Exponents", "1e10 1e+5", ltSQLSvr, false, {{5, "1e10"}, {7, " "}, {2, "1e"}, {43, "+"}, {4, "5"}}},
        TCase{"Fractions",
              "1.5e3 1.e5 1.e+5 12abc 7.",
              ltSQLSvr,
              false,
              {{5, "1.5"},
               {2, "e3"},
               {7, " "},
               {5, "1.e5"},
               {7, " "},
               {5, "1.e+5"},
               {7, " "},
               {2, "12abc"},
               {7, " "},
               {5, "7."}}},
        TCase{"NationalStrings", "N'abc' n'abc'", ltSQLSvr, false, {{13, "N'abc'"}, {7, " "}, {2, "n"}, {3, "'abc'"}}},
        TCase{"HexStrings", "x'0A' X'0A'", ltMYSQL, false, {{12, "x'0A'"}, {7, " "}, {2, "X"}, {3, "'0A'"}}},
        TCase{"DollarAndAtAtTheEnd", "a $", ltSQLSvr, false, {{2, "a"}, {7, " "}}},
        TCase{"LoneAtAtTheEnd", "@", ltSQLSvr, false, {}},
        TCase{"Money", "$12.50 $x", ltSQLSvr, false, {{5, "$12.50"}, {7, " "}, {2, "$x"}}},
        TCase{"NestedBlockComment", "/* a /* b */ c */x", ltSQLSvr, false, {{9, "/* a /* b */ c */"}, {2, "x"}}},
        TCase{"SlashAlone", "a/b", ltSQLSvr, false, {{2, "a"}, {47, "/"}, {2, "b"}}},
        TCase{"BackQuoteMySQL", "`a b`", ltMYSQL, false, {{14, "`a b`"}}},
        TCase{"BackQuoteOther", "`a b`", ltSQLSvr, false, {{3, "`a b`"}}},
        TCase{"DoubleQuoteAsName", "\"a\"\"b\"", ltOracle, true, {{14, "\"a\"\"b\""}}},
        TCase{"DoubleQuoteAsString", "\"a\"", ltSQLSvr, false, {{3, "\"a\""}}},
        TCase{"UnterminatedString", "'abc", ltSQLSvr, false, {{3, "'abc"}}},
        TCase{"UnicodeWordsAndSpaces",
              "\u00E9t\u00E9\u00A0\u4E2D_1\u2028",
              ltSQLSvr,
              false,
              {{2, "\u00E9t\u00E9"}, {7, "\u00A0"}, {2, "\u4E2D_1"}, {7, "\u2028"}}},
        TCase{"AsciiWordGoingOnInOtherLetters",
              "caf\u00E9 a\u4E2D_b",
              ltSQLSvr,
              false,
              {{2, "caf\u00E9"}, {7, " "}, {2, "a\u4E2D_b"}}},
        TCase{"IntegersGoingOnInOtherDigits",
              "42 7\u0661 9",
              ltSQLSvr,
              false,
              {{4, "42"}, {7, " "}, {4, "7\u0661"}, {7, " "}, {4, "9"}}},
        TCase{"Symbols",
              "(a,b);||\u20AC",
              ltOracle,
              false,
              {{40, "("},
               {2, "a"},
               {44, ","},
               {2, "b"},
               {41, ")"},
               {59, ";"},
               {124, "|"},
               {124, "|"},
               {0x20AC, "\u20AC"}}},
        TCase{"ControlCharsAreWhitespace",
              QStringLiteral("a") + QChar(3) + QChar(0) + u'b',
              ltSQLSvr,
              false,
              {{2, "a"}, {7, QString(QChar(3))}, {7, QString(QChar(0))}, {2, "b"}}}),
    [](const testing::TestParamInfo<TCase>& info) { return std::string(info.param.Name); });

// A script with every kind of token, several of them long enough to cross tiny buffers.
QString SampleScript() {
    // The same text is read under several dialects, so its parts change meaning: #temp turns the
    // rest of its line into a comment for MySQL, and the nested comment ends earlier where
    // comments do not nest.
    return QStringLiteral("CREATE PROCEDURE [dbo].[Long]]Name] @param1 int = 0x1AF, @@x AS\r\n"
                          "/* outer /* nested comment */ still comment */ -- line comment here\n"
                          "SELECT N'national ''quoted'' text', x'0A0B', 'plain string that is long', 1.5e3, 42, 1e10,\n"
                          "       \"double quoted\" FROM #temp WHERE a-b/2 > $1.25 -- trailing\n"
                          "-- x\n"
                          "select identifier_with_a_rather_long_name_to_cross_buffers;\r\n");
}

} // namespace

TEST(SqlTokenizer, TinyBufferGivesTheSameTokensAndPositions) {
    const QString text = SampleScript();
    for (TLangType lang : {ltSQLSvr, ltOracle, ltMYSQL}) {
        const TRun whole = Tokenize(text, lang);
        QString joined;
        for (const TTok& t : whole.Tokens)
            joined += t.Text;
        // Every character must come back exactly once. This holds for whole before it serves as
        // the yardstick for the small buffers, hence the assertion that stops the test.
        ASSERT_EQ(joined, text);
        // Nearly all the longer tokens exceed the smallest limits, and the uneven sizes move the
        // refills to different places in the text.
        for (int limit : {4, 5, 7, 16, 61}) {
            const TRun small = Tokenize(text, lang, false, limit);
            // A refill may cut a comment into pieces, so comments are joined on both sides; any
            // other token has to come out whole and equal.
            EXPECT_EQ(JoinComments(small.Tokens), JoinComments(whole.Tokens))
                << "limit " << limit << " lang " << int(lang);
            // The pieces are checked here before joining, so each part of a cut comment must carry
            // its own position and not that of the comment's start.
            for (size_t i = 0; i < small.Tokens.size(); ++i)
                ASSERT_EQ(text.mid(small.Positions[i], small.Tokens[i].Text.size()), small.Tokens[i].Text)
                    << "token " << i << " limit " << limit;
        }
    }
}

TEST(SqlTokenizer, SkippingBlanksLeavesEveryOtherTokenAndItsPosition) {
    // The added tail puts runs of blanks inside a string and a comment, where SkipBlanks must not
    // touch them, and also at the very end of the text.
    const QString text = SampleScript() + QStringLiteral("  \t\r\n 'a  b'  /* c  d */  x  ");
    // Drops whitespace tokens together with their positions, which keeps the two vectors in step.
    const auto solid = [](const TRun& run) {
        TRun r;
        for (size_t i = 0; i < run.Tokens.size(); ++i)
            if (run.Tokens[i].Kind != tkWhiteSpace) {
                r.Tokens.push_back(run.Tokens[i]);
                r.Positions.push_back(run.Positions[i]);
            }
        return r;
    };
    for (TLangType lang : {ltSQLSvr, ltMYSQL}) {
        for (int limit : {0, 4, 7, 61}) {
            // The reference run uses the same buffer limit, so comments are compared without
            // joining their pieces.
            const TRun expected = solid(Tokenize(text, lang, false, limit));
            QBuffer stream;
            stream.setData(Utf16(text));
            stream.open(QIODevice::ReadOnly);
            auto lex = std::make_unique<TSQLTokenizer>();
            if (limit) lex->SetBufferLimit(limit);
            lex->Initialize(&stream, tsNormal);
            lex->FLanguage = lang;
            TRun run;
            for (int kind = lex->NextToken(); kind != tkEOF; kind = lex->NextToken()) {
                run.Tokens.push_back({kind, lex->TokenString()});
                run.Positions.push_back(lex->TokenPosition());
                // Called only while a whitespace token is current. That token is already in the
                // run, so solid has to be applied to this run as well.
                if (kind == tkWhiteSpace) lex->SkipBlanks();
            }
            const TRun got = solid(run);
            EXPECT_EQ(got.Tokens, expected.Tokens) << "limit " << limit;
            EXPECT_EQ(got.Positions, expected.Positions) << "limit " << limit;
        }
    }
}

TEST(SqlTokenizer, CommentsCarryTheirStateAcrossRefills) {
    QBuffer stream;
    stream.setData(Utf16(QStringLiteral("/* ab /* c */ def */x")));
    stream.open(QIODevice::ReadOnly);
    auto lex = std::make_unique<TSQLTokenizer>();
    lex->SetBufferLimit(6);
    lex->Initialize(&stream, tsNormal);
    EXPECT_EQ(lex->NextToken(), tkBlockComment);
    EXPECT_EQ(lex->TokenString(), QStringLiteral("/* ab "));
    EXPECT_EQ(lex->FState, tsComment);
    QString rest;
    while (lex->NextToken() == tkBlockComment) {
        // A piece either stops at the end of the buffer with more to come, or it is the last one
        // and the state is back to normal.
        EXPECT_TRUE(lex->ReadBufInItem || lex->FState == tsNormal);
        rest += lex->TokenString();
    }
    // The nesting depth survives the refills: the inner close does not end the comment.
    EXPECT_EQ(rest, QStringLiteral("/* c */ def */"));
    // The loop ended by reading one token too many for it, so x is already the current token and
    // is checked without another NextToken.
    EXPECT_EQ(lex->FToken, tkWord);
    EXPECT_EQ(lex->TokenString(), QStringLiteral("x"));
    EXPECT_EQ(lex->FState, tsNormal);
    EXPECT_FALSE(lex->ReadBufInItem);
}

TEST(SqlTokenizer, QuotedTokensAreHeldWholeAcrossRefills) {
    const QString text = QStringLiteral("'abc''defghij' [x]]yz12345] `q\\`r`");
    // With room for four characters, none of the quoted tokens fits: the first has 14. Unlike
    // comments they must still come out as one token each.
    const TRun run = Tokenize(text, ltMYSQL, false, 4);
    const std::vector<TTok> expected = {
        {3, "'abc''defghij'"}, {7, " "}, {14, "[x]]yz12345]"}, {7, " "}, {14, "`q\\`r`"}};
    EXPECT_EQ(run.Tokens, expected);
    // The string fills positions 0 to 13 and the blank 14, so the bracketed name starts at 15
    // whatever refills took place.
    EXPECT_EQ(run.Positions[2], 15);
}

TEST(SqlTokenizer, ByteOrderMarkIsSkipped) {
    // The two bytes are the little-endian byte order mark. They give no token, and counting starts
    // behind them, which puts c at 3.
    const TRun run = Tokenize(QStringLiteral("ab c"), ltSQLSvr, false, 0, QByteArray("\xFF\xFE", 2));
    ASSERT_EQ(run.Tokens.size(), 3u);
    EXPECT_EQ(run.Tokens[0], (TTok{2, "ab"}));
    EXPECT_EQ(run.Positions[0], 0);
    EXPECT_EQ(run.Positions[2], 3);
}

TEST(SqlTokenizer, HoldSkipAndNumbers) {
    QBuffer stream;
    stream.setData(Utf16(QStringLiteral("a 42 c 1.5")));
    stream.open(QIODevice::ReadOnly);
    auto lex = std::make_unique<TSQLTokenizer>();
    lex->Initialize(&stream, tsNormal);
    EXPECT_EQ(lex->FToken, tkNone);
    EXPECT_EQ(lex->ReadToken(), tkWord);
    // The comparison ignores case: the source holds a small a.
    EXPECT_TRUE(lex->TokenSymbolIs(u"A"));
    lex->NextToken();
    EXPECT_EQ(lex->NextToken(), tkInteger);
    EXPECT_EQ(lex->TokenInteger(), 42);
    EXPECT_EQ(lex->TokenInt64(), 42);
    // Marks the place right behind 42, position 4, to which RevertToHold returns after two more
    // tokens have been read.
    lex->SetHold();
    lex->NextToken();
    lex->NextToken();
    // The current token is the word c, which has no integer value, so the conversion throws
    // instead of returning 0.
    EXPECT_THROW(lex->TokenInteger(), EConvertError);
    lex->RevertToHold();
    EXPECT_EQ(lex->SourcePosition(), 4);
    EXPECT_EQ(lex->NextToken(), tkWhiteSpace);
    // Steps over c and the blank behind it, positions 5 and 6, without making tokens, so the next
    // token starts at 7 with 1.5.
    EXPECT_TRUE(lex->SkipChars(2));
    EXPECT_EQ(lex->NextToken(), tkFloat);
    EXPECT_TRUE(lex->IsBufferEnd());
    // With nothing left to skip the call returns false.
    EXPECT_FALSE(lex->SkipChars(1));
    EXPECT_EQ(lex->NextToken(), tkEOF);
    // Asking again after the end is allowed and gives the end token once more.
    EXPECT_EQ(lex->NextToken(), tkEOF);
}

namespace {

// The secret of every statement below: no other text of them holds a lower-case z, k or w.
const QString KSecret = QStringLiteral("zkw");

// Secret is a set of characters, none of which may appear in the output. Cases with numbers name
// their own set and leave out digits that visible names contain: MySqlNumbers uses 34567, because
// t1 and col2 rightly show 1 and 2.
struct TMaskCase {
    const char* Name;
    TLangType Lang;
    QString Sql;
    QString Shown;
    QString Secret = KSecret; // hexadecimal values hide digits of their own
};

void PrintTo(const TMaskCase& R, std::ostream* Os) {
    *Os << R.Name;
}

class MaskSqlLiteralsOf : public testing::TestWithParam<TMaskCase> {};

// Whatever the session's quoting settings, and wherever the statement is cut, no character of a literal shows.
TEST_P(MaskSqlLiteralsOf, ShowsNoCharacterOfALiteral) {
    const TMaskCase& C = GetParam();
    // Compared as standard strings, so a failure prints readable text.
    EXPECT_EQ(MaskSqlLiterals(C.Sql, C.Lang, 200).toStdString(), C.Shown.toStdString());
    // Each prefix is masked too, because a statement may arrive cut anywhere, for instance between
    // the quotes of a literal or inside a doubled quote, where the closing part is missing.
    for (qsizetype Cut = 1; Cut <= C.Sql.size(); ++Cut) {
        const QString Shown = MaskSqlLiterals(C.Sql.left(Cut), C.Lang, 200);
        // Masking can lengthen the text, since a single digit becomes five characters, so the
        // limit has to apply to the result and not to the input.
        EXPECT_LE(Shown.size(), 200);
        // Checking single characters also catches a leak of part of the secret, which a search for
        // the whole word would miss.
        for (QChar Ch : C.Secret)
            ASSERT_FALSE(Shown.contains(Ch)) << "cut at " << Cut << ": " << Shown.toStdString();
    }
}

// A statement that names a password shows with its literals masked; any other as it stands.
TEST(MaskSqlSecrets, MasksTheStatementsThatNameAPassword) {
    struct TCase {
        TLangType Lang;
        QString Sql, Shown;
    };
    // An unquoted Oracle password after IDENTIFIED BY is masked although it reads as a plain word.
    // In the last two rows the word password stands only inside a string or a comment, so the
    // statement comes back untouched, with its double blank, its line feed and its literals.
    const TCase Cases[] = {
        {ltMYSQL, "CREATE USER 'u'@'%' IDENTIFIED BY 'zkw'", "CREATE USER '...'@'...' IDENTIFIED BY '...'"},
        {ltMYSQL, "set password for u = password('zkw')", "set password for u = password('...')"},
        {ltMYSQL, "SET PASSWORD = 'zkw'", "SET PASSWORD = '...'"},
        {ltMYSQL, "ALTER USER u IDENTIFIED VIA ed25519 USING PASSWORD('zkw')",
         "ALTER USER u IDENTIFIED VIA ed25519 USING PASSWORD('...')"},
        {ltOracle, "CREATE USER u IDENTIFIED BY zkw", "CREATE USER u IDENTIFIED BY '...'"},
        {ltSQLSvr, "CREATE LOGIN u WITH PASSWORD = N'zkw'", "CREATE LOGIN u WITH PASSWORD = N'...'"},
        {ltMYSQL, "INSERT INTO t VALUES ('password',  1)", "INSERT INTO t VALUES ('password',  1)"},
        {ltMYSQL, "-- the password\nUPDATE t SET a = 'x'", "-- the password\nUPDATE t SET a = 'x'"},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(MaskSqlSecrets(C.Sql, C.Lang, 500).toStdString(), C.Shown.toStdString());
    // The limit also holds for a statement that has nothing to mask: 600 characters come back as
    // 500.
    EXPECT_EQ(MaskSqlSecrets(QString(600, u'a'), ltMYSQL, 500).size(), 500);
}

// SELECT with its blank takes 7 characters, the name 190 and the next blank 1, so the literal
// starts after 198. Within a limit of 200 only two characters of '...' fit, which is why the cases
// below expect the first 198 characters followed by a quote and one dot.
const QString KLong = QStringLiteral("SELECT ") + QString(190, u'a') + QStringLiteral(" 'zkw zkw zkw'");

// Prefixes such as N, x, q, 0x and _utf8mb4 stay visible and only the value behind them is
// replaced. Runs of blanks and line breaks shrink to one blank. Where a MySQL text can be split
// into literals in more than one way, depending on the session's mode, everything from the
// doubtful quote to the end becomes one '...', as for 'C:\', 'zkw'. Names stay, even in double
// quotes for Oracle, except after IDENTIFIED BY and REPLACE, where they are passwords. Comment
// marks stay while the text between them is masked.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MaskSqlLiteralsOf,
    testing::Values(
        // Without backslash escapes 'it\' ends first, and the rest reads as a literal that runs to the end.
        TMaskCase{"MySqlBackslashEscape", ltMYSQL, "INSERT INTO t VALUES ('it\\'s', 'zkw')",
                  "INSERT INTO t VALUES ('...'"},
        TMaskCase{"MySqlDoubledQuotes", ltMYSQL, "INSERT INTO t VALUES ('it''s', 'zkw', 2)",
                  "INSERT INTO t VALUES ('...', '...', '...')"},
        TMaskCase{"MySqlDoubleQuotesOfTheDefaultMode", ltMYSQL, "CREATE USER u IDENTIFIED BY \"zkw\"",
                  "CREATE USER u IDENTIFIED BY '...'"},
        // Under ANSI_QUOTES "a\" is a name; the default mode reads a string up to the next quote.
        TMaskCase{"MySqlAnsiQuotes", ltMYSQL, "SELECT \"a\\\" , 'zkw' FROM t", "SELECT '...'"},
        TMaskCase{"MySqlNoBackslashEscapes", ltMYSQL, "SELECT 'C:\\', 'zkw', \"x\"", "SELECT '...'"},
        TMaskCase{"MySqlBackQuotedNamesShow", ltMYSQL, "SELECT `it's` FROM t WHERE p = 'zkw'",
                  "SELECT `it's` FROM t WHERE p = '...'"},
        TMaskCase{"MySqlIntroducersAndHexStrings", ltMYSQL, "SELECT _utf8mb4'zkw', x'7a6b77', X'7a'",
                  "SELECT _utf8mb4'...', x'...', X'...'"},
        TMaskCase{"MySqlCutInsideALiteral", ltMYSQL, "INSERT INTO t VALUES ('zkw", "INSERT INTO t VALUES ('...'"},
        TMaskCase{"MySqlLiteralCutAt200", ltMYSQL, KLong, KLong.left(198) + "'."},
        TMaskCase{"SqlServerBracketNameWithAQuote", ltSQLSvr, "SELECT [it's] FROM t WHERE p = N'zkw'",
                  "SELECT [it's] FROM t WHERE p = N'...'"},
        TMaskCase{"SqlServerDoubledQuote", ltSQLSvr, "EXEC sp_addlogin 'u', 'it''s zkw'",
                  "EXEC sp_addlogin '...', '...'"},
        TMaskCase{"SqlServerQuotedIdentifierOff", ltSQLSvr, "SELECT \"zkw\" AS v", "SELECT '...' AS v"},
        TMaskCase{"SqlServerBackslashIsPlain", ltSQLSvr, "SELECT 'C:\\' AS p,\n\t 'zkw'", "SELECT '...' AS p, '...'"},
        TMaskCase{"SqlServerCutInsideALiteral", ltSQLSvr, "SELECT N'zkw", "SELECT N'...'"},
        TMaskCase{"SqlServerLiteralCutAt200", ltSQLSvr, KLong, KLong.left(198) + "'."},
        TMaskCase{"OracleQQuotes", ltOracle, "SELECT q'[it's zkw]', Q'{a}', nq'!zkw'!' FROM DUAL",
                  "SELECT q'...', Q'...', nq'...' FROM DUAL"},
        TMaskCase{"OracleQuotedPassword", ltOracle, "ALTER USER \"U1\" IDENTIFIED BY \"zkw\" ACCOUNT UNLOCK",
                  "ALTER USER \"U1\" IDENTIFIED BY '...' ACCOUNT UNLOCK"},
        TMaskCase{"OraclePlainPassword", ltOracle, "CREATE USER u IDENTIFIED BY zkw",
                  "CREATE USER u IDENTIFIED BY '...'"},
        TMaskCase{"OracleReplacedPassword", ltOracle, "ALTER USER u IDENTIFIED BY zkw REPLACE wkz",
                  "ALTER USER u IDENTIFIED BY '...' REPLACE '...'"},
        TMaskCase{"MySqlReplacedPassword", ltMYSQL, "ALTER USER u IDENTIFIED BY 'zkw' REPLACE 'wkz'",
                  "ALTER USER u IDENTIFIED BY '...' REPLACE '...'"},
        TMaskCase{"OracleReplacedQuotedPassword", ltOracle, "ALTER USER u IDENTIFIED BY \"zkw\" REPLACE \"wkz\"",
                  "ALTER USER u IDENTIFIED BY '...' REPLACE '...'"},
        TMaskCase{"OracleNationalString", ltOracle, "INSERT INTO t VALUES (N'zkw', 'it''s')",
                  "INSERT INTO t VALUES (N'...', '...')"},
        TMaskCase{"OracleCutInsideAQQuote", ltOracle, "SELECT q'<zkw", "SELECT q'...'"},
        TMaskCase{"OracleLiteralCutAt200", ltOracle, KLong, KLong.left(198) + "'."},
        // The data script writes every binary value so; 0X reads as a word to the tokenizer.
        TMaskCase{"MySqlHexValues", ltMYSQL, "INSERT INTO t (a, b) VALUES (0x9876, 0X6789)",
                  "INSERT INTO t (a, b) VALUES (0x'...', 0X'...')", "9876"},
        TMaskCase{"MySqlBitStrings", ltMYSQL, "SELECT B'zkw', b'zkw'", "SELECT B'...', b'...'"},
        TMaskCase{"SqlServerHashedPassword", ltSQLSvr,
                  "CREATE LOGIN u WITH PASSWORD = 0x0200fedcba HASHED, SID = 0x9fa",
                  "CREATE LOGIN u WITH PASSWORD = 0x'...' HASHED, SID = 0x'...'", "abcdef9"},
        TMaskCase{"ByteOrderMarkFirst", ltSQLSvr, QString(QChar(0xFEFF)) + "SELECT 0x9876",
                  QString(QChar(0xFEFF)) + "SELECT 0x'...'", "9876"},
        // MySQL runs the text of an executable comment as SQL.
        TMaskCase{"MySqlExecutableComment", ltMYSQL,
                  "/*!50001 CREATE DEFINER='zkw'@'%' VIEW v AS SELECT 'zkw' */ /*M!100100 SELECT 'zkw' */",
                  "/*!50001 CREATE DEFINER='...'@'...' VIEW v AS SELECT '...' */ /*M!100100 SELECT '...' */"},
        TMaskCase{"OracleCommentsDoNotNest", ltOracle, "SELECT /* a /* b */ 'zkw' */ 1 FROM DUAL",
                  "SELECT /* '...' */ '...' */ '...' FROM DUAL"},
        TMaskCase{"MySqlCommentsDoNotNest", ltMYSQL, "SELECT /* a /* b */ 'zkw' */ 1",
                  "SELECT /* '...' */ '...' */ '...'"},
        // Skipped by an older server, a versioned comment holds one comment of its own.
        TMaskCase{"MySqlSkippedVersionedCommentHoldsOneComment", ltMYSQL, "/*!99999 /* */ ' */ 'zkw' -- '",
                  "/*!99999 /* */ '...'"},
        TMaskCase{"MySqlDashesBeforeAQuoteAreMinusSigns", ltMYSQL, "SELECT 1--'zkw'", "SELECT '...'--'...'"},
        TMaskCase{"MySqlLineCommentsEndAtALineFeed", ltMYSQL, "SELECT 1 -- a\r it's\n, 'zkw'",
                  "SELECT '...' -- '...' , '...'"},
        TMaskCase{"MySqlHashStartsACommentInsideAName", ltMYSQL, "SELECT a#b 'x\n, 'zkw'", "SELECT a#'...' , '...'"},
        // Numbers and what comments hold are the user's data too; names and the statement's words stay.
        TMaskCase{"MySqlNumbers", ltMYSQL, "INSERT INTO t1 (col2) VALUES (4111111111111111, -3.25, 6.02e23, .5, 7E-3)",
                  "INSERT INTO t1 (col2) VALUES ('...', -'...', '...', '...', '...')", "34567"},
        TMaskCase{"SqlServerMoneyAndExponents", ltSQLSvr, "SELECT $31337.25, 7E+3, 8e4 FROM t1",
                  "SELECT $'...', '...', '...' FROM t1", "345678"},
        TMaskCase{"OracleNumbers", ltOracle, "SELECT 31337, 4.5E-3 FROM t1", "SELECT '...', '...' FROM t1", "34578"},
        TMaskCase{"MySqlBitLiterals", ltMYSQL, "SELECT 0b0110, 0B1 FROM t", "SELECT 0b'...', 0B'...' FROM t", "1"},
        TMaskCase{"MySqlComments", ltMYSQL, "SELECT a -- zkw\n FROM t # zkw\n/* zkw */ WHERE b = c",
                  "SELECT a -- '...' FROM t # '...' /* '...' */ WHERE b = c"},
        TMaskCase{"SqlServerComments", ltSQLSvr, "SELECT a -- zkw\n FROM t /* zkw /* zkw */ */ WHERE b = c",
                  "SELECT a -- '...' FROM t /* '...' */ WHERE b = c"},
        TMaskCase{"OracleComments", ltOracle, "SELECT a -- zkw\nFROM t /* zkw */",
                  "SELECT a -- '...' FROM t /* '...' */"},
        TMaskCase{"AnUnendedComment", ltSQLSvr, "SELECT a FROM t /* zkw", "SELECT a FROM t /* '...'"},
        TMaskCase{"MySqlUnendedComment", ltMYSQL, "SELECT a FROM t /* zkw", "SELECT a FROM t /* '...'"}),
    [](const testing::TestParamInfo<TMaskCase>& I) { return std::string(I.param.Name); });

} // namespace
