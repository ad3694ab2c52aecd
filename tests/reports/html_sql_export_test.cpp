/*
 * Checks the SQL highlighter against a slow model built on the tokenizer, and the HTML buffer
 * against Qt's own encoding. TokenizerHtml splits a text token by token and joins neighbours of
 * one class; ExportHtml runs the real export, and the two results must agree byte for byte. Fixed
 * cases cover known edge cases and random texts cover combinations nobody listed. A few results
 * are also written out by hand, since the model alone could share a mistake with the export. A
 * change to the word lists or classes of the export needs the same change in the model.
 */
#include "reports/html_buffer.h"
#include "reports/html_sql_export.h"
#include "tests/support/qstring_printer.h"

#include <QBuffer>
#include <QSet>
#include <gtest/gtest.h>

#include <random>

namespace {

// The highlighting as the tokenizer itself splits the text, token by token: what the one-pass export must match.
QString TokenizerHtml(const QString& Text, TLangType Language, bool Bare) {
    // The words are in lower case because ClassOf lowers a token before looking it up. The set is
    // built once, as the random test alone can call this function 18000 times.
    static const QSet<QString> Reserved = [] {
        QSet<QString> W;
        for (const char* K :
             {"add",        "after",   "all",     "alter",   "and",        "as",       "asc",       "auto_increment",
              "before",     "begin",   "between", "by",      "cascade",    "case",     "character", "charset",
              "check",      "collate", "column",  "comment", "constraint", "create",   "cross",     "database",
              "declare",    "default", "definer", "delete",  "desc",       "distinct", "drop",      "each",
              "else",       "end",     "engine",  "exists",  "foreign",    "for",      "from",      "full",
              "function",   "grant",   "group",   "having",  "if",         "in",       "index",     "inner",
              "insert",     "into",    "is",      "join",    "key",        "left",     "like",      "limit",
              "not",        "null",    "on",      "or",      "order",      "outer",    "primary",   "procedure",
              "references", "replace", "return",  "returns", "right",      "row",      "schema",    "select",
              "set",        "table",   "then",    "trigger", "union",      "unique",   "unsigned",  "update",
              "use",        "using",   "values",  "view",    "when",       "where",    "while",     "with"})
            W.insert(QString::fromLatin1(K));
        return W;
    }();
    static const QSet<QString> Types = [] {
        QSet<QString> T;
        for (const char* K : {"bigint",  "binary",   "bit",       "blob",     "bool",      "boolean",    "char",
                              "date",    "datetime", "decimal",   "double",   "enum",      "float",      "int",
                              "integer", "json",     "longblob",  "longtext", "mediumint", "mediumtext", "nchar",
                              "numeric", "nvarchar", "real",      "smallint", "text",      "time",       "timestamp",
                              "tinyint", "tinytext", "varbinary", "varchar",  "year"})
            T.insert(QString::fromLatin1(K));
        return T;
    }();
    // Maps a token kind to the class name used in the span. A kind not listed here counts as a
    // symbol, so a new kind in the tokenizer shows up as one until it is added.
    auto ClassOf = [](char16_t Kind, const QString& Token) -> QString {
        switch (Kind) {
        case tkString:
        case tkHexString:
        case tkNationalString:
            return "string";
        case tkInteger:
        case tkFloat:
        case tkHexNumber:
            return "number";
        case tkLineComment:
        case tkBlockComment:
            return "comment";
        case tkVariable:
        case tkSystemVariable:
            return "variable";
        case tkQuotedName:
            return "delimitedidentifier";
        case tkWord: {
            // QString lowers by Unicode rules, not just ASCII: the Kelvin sign U+212A becomes a
            // plain k, so a word made of it and "ey" is looked up as "key" and found reserved.
            const QString L = Token.toLower();
            return Reserved.contains(L) ? "reservedword" : Types.contains(L) ? "datatype" : "identifier";
        }
        default:
            return "symbol";
        }
    };
    // Works on one character at a time, so the ampersand of an entity just written is never
    // escaped again.
    auto Escape = [](const QString& S) {
        QString R;
        for (const QChar C : S)
            R += C == u'&'    ? QStringLiteral("&amp;")
                 : C == u'<'  ? QStringLiteral("&lt;")
                 : C == u'>'  ? QStringLiteral("&gt;")
                 : C == u'"'  ? QStringLiteral("&quot;")
                 : C == u'\'' ? QStringLiteral("&#39;")
                              : QString(C);
        return R;
    };
    QString Html;
    // Blank text skips the tokenizer and leaves Html empty, so its white space is not kept.
    if (!Text.trimmed().isEmpty()) {
        QBuffer Stream;
        // The tokenizer reads UTF-16 from a byte stream, hence two bytes for each unit. The
        // explicit length keeps a zero character inside the text from ending it early.
        Stream.setData(QByteArray(reinterpret_cast<const char*>(Text.utf16()), Text.size() * 2));
        Stream.open(QIODevice::ReadOnly);
        auto Lex = std::make_unique<TSQLTokenizer>();
        Lex->Initialize(&Stream, tsNormal);
        Lex->FLanguage = Language;
        QString Class, Run;
        // Writes the collected run as one span under the current class and does nothing if the run
        // is empty. It has to be called before Class changes, or the old run would get the new
        // class.
        auto Flush = [&] {
            if (!Run.isEmpty()) Html += "<span class=\"sql1-" + Class + "\">" + Escape(Run) + "</span>";
            Run.clear();
        };
        char16_t Kind = Lex->NextToken();
        for (; Kind != tkEOF; Kind = Lex->NextToken()) {
            const QString Token = Lex->TokenString();
            // White space ends a run and stands outside the spans, so "a b" becomes two identifier
            // spans with a bare space between them.
            if (Kind == tkWhiteSpace) {
                Flush();
                Class.clear();
                Html += Escape(Token);
                continue;
            }
            const QString C = ClassOf(Kind, Token);
            // Neighbouring tokens of one class share a span: two symbols side by side give one
            // span, while a symbol after a word starts a new one.
            if (C != Class) Flush();
            Class = C;
            Run += Token;
        }
        // The tokenizer gives up on a "$" or "@" that ends the text; the export shows it as a word or a variable.
        if (!Lex->IsBufferEnd()) {
            const QString Rest = Text.right(1);
            const QString C = Rest == "@" ? QStringLiteral("variable") : QStringLiteral("identifier");
            if (C != Class) Flush();
            Class = C;
            Run += Rest;
        }
        Flush();
    }
    // Only the bare form needs a filler for blank text, a non-breaking space; the wrapped form
    // keeps its empty block.
    if (Bare) return Html.isEmpty() ? QStringLiteral("&nbsp;") : Html;
    return "<pre><code>" + Html + "</code></pre>";
}

// As the report file holds it: UTF-8.
QByteArray ExportHtml(const QString& Text, TLangType Language, bool Bare) {
    // A new exporter for each call, so no state can pass from one text or language to the next.
    THtmlSqlExport Export;
    Export.Language = Language;
    Export.IgnorePre = Bare;
    THtmlBuffer Out;
    Export.ExportTo(Text, Out);
    return Out.ToByteArray();
}

constexpr TLangType Languages[] = {ltSQLSvr, ltMYSQL, ModelTypes::ltOracle};

struct TSplitCase {
    const char* Name;
    const char16_t* Text;
};

// GoogleTest finds this overload through the argument's type and prints the case name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const TSplitCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class HtmlSqlExportSplits : public testing::TestWithParam<TSplitCase> {};

// Every language, bare and wrapped: the same spans as the tokenizer's own split.
TEST_P(HtmlSqlExportSplits, AsTheTokenizer) {
    const QString Text = QString::fromUtf16(GetParam().Text);
    for (const TLangType Language : Languages)
        for (const bool Bare : {true, false})
            EXPECT_EQ(ExportHtml(Text, Language, Bare), TokenizerHtml(Text, Language, Bare).toUtf8())
                << "language " << int(Language) << (Bare ? " bare" : " wrapped");
}

// Among the cases are strings and comments that never close, doubled and backslashed quotes,
// numbers that break off (1.e5, 12e), Unicode line separators and words in mixed case. A new case
// needs a name of its own, as the name becomes part of the test's name.
const TSplitCase SplitCases[] = {
    {"Empty", u""},
    {"Blanks", u" \t\r\n"},
    {"Create", u"CREATE TABLE [dbo].[t] (id int NOT NULL, v nvarchar(20) DEFAULT N'x''y')"},
    {"Numbers", u"1 12 1.5 1e5 1.e5 1e+5 2E-3 0x1F 12abc 12e 12a $1 $1.5 $x 1.5e10"},
    {"Variables", u"@a @@rowcount @ x @"},
    {"TrailingDollar", u"select $"},
    {"Comments", u"-- line\r\nx /* a /* nested */ still */ y # hash\nz"},
    {"OpenComment", u"a /* never closed"},
    {"OpenString", u"a 'never closed"},
    {"Quotes", u"'it''s' \"q\"\"q\" `b``c` [a]]b] x'0A' N\"n\""},
    {"Backslashes", u"'a\\'b' \"c\\\"d\" 'e\\"},
    {"LineSeparator", u"'a\u2028b' -- c\u2028d [e\u2028f] x"},
    {"Markup", u"<b>&amp;</b> '<script>' \"&\""},
    {"ControlCharacters", u"a\u0001b\u000Ec\u000Fd\u0000e '\u0000' /*\u0000*/"},
    {"Unicode", u"caf\u00E9 \u00E9t\u00E9 \u0661\u0662 \u212Aey \u0130NDEX \U0001F600 x"},
    {"LoneSurrogates", u"\xD83D a \xDE00 '\xD83D'"},
    {"ByteOrderMark", u"\uFEFFselect 1"},
    {"ReversedMark", u"\uFFFEselect"},
    {"OnlyMark", u"\uFEFF"},
    {"Keywords", u"Select AUTO_INCREMENT Auto_Increment bigint VARCHAR tinytext foo_bar"},
    {"NonBreakingSpace", u"a\u00A0b\u3000c"},
};

// GoogleTest wants these names unique and made of letters and digits, so a case name can't hold
// blanks or dashes.
INSTANTIATE_TEST_SUITE_P(Cases, HtmlSqlExportSplits, testing::ValuesIn(SplitCases),
                         [](const testing::TestParamInfo<TSplitCase>& Info) { return std::string(Info.param.Name); });

// Random texts from the pieces the rules turn on, against the tokenizer.
TEST(HtmlSqlExport, RandomTextsSplitAsTheTokenizer) {
    // Single marks are enough to build the longer forms by chance: two "-" start a line comment,
    // "/" and "*" open a block, "N" and a quote start a national string. The zero character and
    // the lone surrogates are made from QChar, because a narrow literal can't carry them into a
    // QString.
    const QString Pieces[] = {"a",
                              "N",
                              "x",
                              "e",
                              "E",
                              "0",
                              "7",
                              ".",
                              "+",
                              "-",
                              "/",
                              "*",
                              "#",
                              "$",
                              "@",
                              "'",
                              "\"",
                              "`",
                              "[",
                              "]",
                              "\\",
                              " ",
                              "\n",
                              "\r",
                              "\t",
                              "<",
                              "&",
                              "select",
                              "INT",
                              "\u2028",
                              "é",
                              "\u0661",
                              "\u212A",
                              QString(QChar(0)),
                              QString(QChar(0xD83D)),
                              QString(QChar(0xDE00)),
                              "\U0001F600",
                              "\uFEFF",
                              "\u00A0",
                              "0x"};
    // The fixed seed repeats the same texts on each run. The engine's numbers are set by the
    // standard but the distributions are not, so another standard library may pick other texts.
    std::mt19937 Random(73);
    std::uniform_int_distribution<int> Length(0, 24), Pick(0, int(std::size(Pieces)) - 1);
    int Failures = 0;
    // Stops starting new texts after five failures to keep the log short. One text is still tried
    // in each of the three languages, so up to seven can be reported.
    for (int Case = 0; Case < 6000 && Failures < 5; ++Case) {
        QString Text;
        // Length counts pieces, not characters, and may be 0, so the empty text is tried as well.
        for (int N = Length(Random); N > 0; --N)
            Text += Pieces[Pick(Random)];
        for (const TLangType Language : Languages) {
            const QByteArray Want = TokenizerHtml(Text, Language, true).toUtf8();
            const QByteArray Got = ExportHtml(Text, Language, true);
            if (Got != Want) {
                ++Failures;
                // The text is printed as hex because it may hold control characters. A lone
                // surrogate shows as 3f, the "?" that UTF-8 encoding puts in its place; no piece
                // holds a real question mark.
                ADD_FAILURE() << "language " << int(Language) << " text " << Text.toUtf8().toHex().toStdString()
                              << "\n got " << Got.toStdString() << "\nwant " << Want.toStdString();
            }
        }
    }
}

TEST(HtmlSqlExport, LastDollarOrAtIsKept) {
    // Written out by hand, because TokenizerHtml treats these endings specially and so can't vouch
    // for them on its own.
    EXPECT_EQ(ExportHtml("a $", ltSQLSvr, true),
              "<span class=\"sql1-identifier\">a</span> <span class=\"sql1-identifier\">$</span>");
    EXPECT_EQ(ExportHtml("@", ltMYSQL, true), "<span class=\"sql1-variable\">@</span>");
}

TEST(HtmlSqlExport, BlankTextIsASpaceOrAnEmptyBlock) {
    EXPECT_EQ(ExportHtml(" \t", ltSQLSvr, true), "&nbsp;");
    EXPECT_EQ(ExportHtml("", ltSQLSvr, false), "<pre><code></code></pre>");
}

// The buffer writes what QString::toUtf8 writes, lone surrogates as "?", and the five marks as entities.
TEST(HtmlBuffer, EncodesAsQtAndEscapesTheMarks) {
    // The "z" keeps the two surrogates apart; side by side they would form one valid character
    // instead of two lone halves.
    const QString Text = QStringLiteral("a\u00E9\u20AC\U0001F600<&>\"'") + QChar(0xD800) + "z" + QChar(0xDC00);
    THtmlBuffer Plain, Escaped;
    Plain.Append(Text);
    Escaped.AppendEscaped(Text);
    EXPECT_EQ(Plain.ToByteArray(), Text.toUtf8());
    QString Marks = Text;
    // The ampersand must be replaced first, or those in the other four entities would be escaped a
    // second time.
    Marks.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("\"", "&quot;").replace("'", "&#39;");
    EXPECT_EQ(Escaped.ToByteArray(), Marks.toUtf8());
    THtmlBuffer Bytes;
    // This overload takes UTF-8 bytes with their length: "x<y & 'z'" is 9 bytes long.
    Bytes.AppendEscapedUtf8("x<y & 'z'", 9);
    Bytes.AppendNumber(-42);
    EXPECT_EQ(Bytes.ToByteArray(), "x&lt;y &amp; &#39;z&#39;-42");
    // A buffer moved from is empty and takes text again.
    THtmlBuffer Moved(std::move(Bytes));
    // The 9 bytes grow to 24, as "<" becomes 4 bytes, "&" 5 and each apostrophe 5; "-42" adds 3,
    // which makes 27.
    EXPECT_EQ(Moved.Size(), 27);
    // Reading Bytes after the move is intended: being empty and usable again is a promise of the
    // buffer, more than C++ asks of a moved-from object.
    EXPECT_TRUE(Bytes.IsEmpty());
    Bytes.Append("ok");
    EXPECT_EQ(Bytes.ToByteArray(), "ok");
}

} // namespace
