/*
 * Checks the tokens TBufferredLex cuts from a text and the node tree TLoadXML builds through such
 * a lexer. The lexer tests turn a text into a list of kind, text and ending, and compare it for a
 * stream read whole and for a file read in small blocks, since block borders must not change the
 * result. The language and block size are set before Initialize, and tokens are then drawn until
 * kind 0. The loader tests open a file, adjust the settings, call LoadXML and follow the node
 * links from TopNode.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include "core/base/bufferred_lex.h"
#include "core/base/errors.h"
#include "core/persist/load_xml.h"

namespace {

struct TTok {
    int Kind;
    QString Text;
    TTokenBreak Ends;
    // Lets whole token vectors be compared at once; a difference in the ending alone is enough to
    // fail.
    bool operator==(const TTok&) const = default;
};

// GoogleTest uses this operator to show readable tokens when two vectors differ.
std::ostream& operator<<(std::ostream& os, const TTok& t) {
    return os << "{" << t.Kind << ",\"" << t.Text.toStdString() << "\"," << int(t.Ends) << "}";
}

std::vector<TTok> Drain(TBufferredLex& lex) {
    std::vector<TTok> out;
    // The bound turns a lexer that does not reach its end into a failed comparison instead of a
    // hang. Texts used here must stay below 10000 tokens.
    for (int guard = 0; guard < 10000; ++guard) {
        const int kind = lex.NextToken();
        if (kind == 0) break;
        // The text and the ending belong to the token just read, so both are taken before the next
        // NextToken call.
        out.push_back({kind, lex.TokenString(), lex.EndsWith()});
    }
    return out;
}

// QString counts 16-bit units, hence two bytes for each. The bytes are in the host's order and
// carry no byte order mark; the mark FF FE put in front elsewhere fits a little-endian host.
QByteArray Utf16(const QString& s) {
    return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
}

std::vector<TTok> FromString(const QString& text, TLoadType lang = ltSQLServer) {
    QByteArray bytes = Utf16(text);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // No encoding is passed, so the lexer reads the stream whole and works out the encoding from
    // the bytes.
    TBufferredLex lex(&buffer);
    lex.WriteLanguage(lang);
    lex.Initialize();
    return Drain(lex);
}

// The same text from a file in blocks of BlockSize bytes.
std::vector<TTok> FromFile(const QByteArray& fileBytes, TTextEncoding encoding, qint64 skip, quint32 blockSize,
                           TLoadType lang = ltSQLServer) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("t.txt")));
    file.open(QIODevice::WriteOnly);
    file.write(fileBytes);
    file.close();
    file.open(QIODevice::ReadOnly);
    // The lexer starts at the file's current position, so the caller passes the length of the byte
    // order mark to step over: 3 for UTF-8, 2 for UTF-16.
    file.seek(skip);
    TBufferredLex lex(&file, encoding);
    lex.SetMaxBufferSize(blockSize);
    lex.WriteLanguage(lang);
    lex.Initialize();
    return Drain(lex);
}

struct TLexCase {
    const char* Name;
    const char16_t* Text;
    TLoadType Lang;
    std::vector<TTok> Want;
};

// Found by GoogleTest for the parameter type, so a failing case is reported by its name.
void PrintTo(const TLexCase& R, std::ostream* Os) {
    *Os << R.Name;
}

// A separator directly after a token is not a token of its own but that token's ending. In "a, b"
// the comma ends a; the blank then has no token to attach to and comes out as kind 7 with empty
// text and the ending tbSpace. The language changes the result: "#t" is a comment in MySQL and a
// word in SQL Server, and "1abc" is one token in MySQL but a number and a word in SQL Server.
const TLexCase kCases[] = {
    {"Comma", u"a,b", ltSQLServer, {{2, "a", tbComma}, {2, "b", tbNone}}},
    {"CommaBlank", u"a, b", ltSQLServer, {{2, "a", tbComma}, {7, "", tbSpace}, {2, "b", tbNone}}},
    {"CrLfAfterWord", u"ab\r\ncd", ltSQLServer, {{2, "ab", tbCRLF}, {2, "cd", tbNone}}},
    {"InlineComment", u"--x\r\ny", ltSQLServer, {{8, "--x", tbCRLF}, {2, "y", tbNone}}},
    {"Minus", u"-x", ltSQLServer, {{45, "-", tbNone}, {2, "x", tbNone}}},
    {"HashMySQL", u"#t\nx", ltMySQL, {{8, "#t", tbCRLF}, {2, "x", tbNone}}},
    {"HashSqlServer", u"#t", ltSQLServer, {{2, "#t", tbNone}}},
    {"Variables", u"@@v @v @ ", ltSQLServer, {{11, "@@v", tbSpace}, {10, "@v", tbSpace}, {2, "@", tbSpace}}},
    {"DigitWordMySQL", u"1abc", ltMySQL, {{14, "1abc", tbNone}}},
    {"DigitWord", u"1abc", ltSQLServer, {{4, "1", tbNone}, {2, "abc", tbNone}}},
    {"NumberWordMySQL", u"12abc", ltMySQL, {{4, "12", tbNone}, {2, "abc", tbNone}}},
    {"Hex", u"0x1F 5x3", ltSQLServer, {{12, "0x1F", tbSpace}, {12, "5x3", tbNone}}},
    {"Numbers",
     u"1.5 1.5e3 1e+5 1.2.3;",
     ltSQLServer,
     {{5, "1.5", tbSpace}, {5, "1.5e3", tbSpace}, {5, "1e+5", tbSpace}, {5, "1.2.3", tbSemiColon}}},
    {"Strings",
     u"'it''s' N'x' \"q\"",
     ltSQLServer,
     {{3, "'it''s'", tbSpace}, {3, "N'x'", tbSpace}, {3, "\"q\"", tbNone}}},
    {"MySQLEscape", u"'a\\'b' `c`", ltMySQL, {{3, "'a\\'b'", tbSpace}, {14, "`c`", tbNone}}},
    {"Brackets", u"[a b](x)", ltSQLServer, {{14, "[a b]", tbOpenBracket}, {2, "x", tbCloseBracket}}},
    {"BlockComment", u"/* a * b */x", ltSQLServer, {{9, "/* a * b */", tbNone}, {2, "x", tbNone}}},
    {"Slash", u"a/b", ltSQLServer, {{2, "a", tbNone}, {2, "/", tbNone}, {2, "b", tbNone}}},
    {"Angles", u"<a>", ltSQLServer, {{15, "<", tbNone}, {2, "a", tbNone}, {16, ">", tbNone}}},
    {"LineSeparator", u"ab\u2028c", ltSQLServer, {{2, "ab", tbNone}, {7, "", tbNone}, {2, "c", tbNone}}},
    {"Unicode", u"straße Ωmega", ltSQLServer, {{2, "straße", tbSpace}, {2, "Ωmega", tbNone}}},
    {"LoneCR", u"a\rb", ltSQLServer, {{2, "a\r", tbNone}, {2, "b", tbNone}}},
};

class LexCases : public testing::TestWithParam<TLexCase> {};

TEST_P(LexCases, SameTokensWholeAndInTinyBlocks) {
    const TLexCase& c = GetParam();
    const QString text = QString::fromUtf16(c.Text);
    EXPECT_EQ(FromString(text, c.Lang), c.Want);
    const QByteArray utf8 = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    // Blocks of 2 bytes are shorter than some characters: U+2028 takes three bytes in UTF-8, so
    // the lexer must carry an incomplete character over to the next block.
    for (quint32 block : {2u, 3u, 5u, 64u})
        EXPECT_EQ(FromFile(utf8, TTextEncoding::teUtf8, 3, block, c.Lang), c.Want) << "utf8 block " << block;
    const QByteArray utf16 = QByteArray("\xFF\xFE") + Utf16(text);
    for (quint32 block : {2u, 4u, 7u})
        EXPECT_EQ(FromFile(utf16, TTextEncoding::teUtf16, 2, block, c.Lang), c.Want) << "utf16 block " << block;
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Lex, LexCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TLexCase>& info) { return std::string(info.param.Name); });

TEST(BufferredLex, RebuildsTextWithEndings) {
    const QString text = QStringLiteral("select a, b\nfrom t; -- done");
    QString rebuilt;
    QByteArray bytes = Utf16(text);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TBufferredLex lex(&buffer);
    lex.Initialize();
    while (lex.NextToken() != 0)
        rebuilt += lex.TokenString() + TBufferredLex::AddEnding(lex.EndsWith());
    // The source has a bare LF, but both line ends are reported as tbCRLF, so the rebuilt text has
    // CRLF. The blank after the comma returns through the empty token that ends with tbSpace.
    EXPECT_EQ(rebuilt, QStringLiteral("select a, b\r\nfrom t; -- done"));
}

TEST(BufferredLex, WholeStreamEncoding) {
    // UTF-16 whose second character has a non-zero high byte is still UTF-16; 8-bit text reads as 8-bit.
    EXPECT_EQ(FromString(QString::fromUtf16(u"a\u2028b")),
              (std::vector<TTok>{{2, "a", tbNone}, {7, "", tbNone}, {2, "b", tbNone}}));
    EXPECT_EQ(FromString(QString::fromUtf16(u"x\u0416y z")),
              (std::vector<TTok>{{2, "x\u0416y", tbSpace}, {2, "z", tbNone}}));
    // Seven bytes cannot be whole UTF-16 units, and E9 followed by a blank is not valid UTF-8, so
    // the byte has to be read as the single character é.
    QByteArray ansi("caf\xE9 ok");
    QBuffer buffer(&ansi);
    buffer.open(QIODevice::ReadOnly);
    TBufferredLex lex(&buffer);
    lex.Initialize();
    EXPECT_EQ(Drain(lex), (std::vector<TTok>{{2, QString::fromUtf16(u"caf\u00E9"), tbSpace}, {2, "ok", tbNone}}));
}

TEST(BufferredLex, BufferSizeRules) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("t.txt")));
    file.open(QIODevice::ReadWrite);
    TBufferredLex lex(&file, TTextEncoding::teUtf16);
    EXPECT_EQ(lex.MaxBufferSize(), 0xFFFEu);
    // In UTF-16 an odd size is raised to the next even one, 7 to 8, so that a block does not end
    // in the middle of a unit.
    lex.SetMaxBufferSize(7);
    EXPECT_EQ(lex.MaxBufferSize(), 8u);
    try {
        // A size of 1 is refused and not rounded up to 2.
        lex.SetMaxBufferSize(1);
        ADD_FAILURE();
    } catch (const EZelvoError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Stream buffer size too small"));
    }
    // With IsSingle set the rounding no longer applies, and 7 stays 7.
    lex.SetIsSingle(true);
    lex.SetMaxBufferSize(7);
    EXPECT_EQ(lex.MaxBufferSize(), 7u);

    // A stream read whole ignores the setting.
    QByteArray bytes("abc");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TBufferredLex whole(&buffer);
    whole.SetMaxBufferSize(1);
    whole.Initialize();
    EXPECT_TRUE(whole.IsSingle());
    EXPECT_EQ(Drain(whole), (std::vector<TTok>{{2, "abc", tbNone}}));
}

TEST(BufferredLex, LongTokensAcrossManyBlocks) {
    // A comment and a string longer than a block, with a two-byte character on every boundary.
    const QString longWord = QString(300, QChar(u'é'));
    const QString text = QStringLiteral("/*") + longWord + QStringLiteral("*/ '") + longWord + QStringLiteral("' x");
    const QByteArray utf8 = text.toUtf8();
    // A block comment does not take the following blank as its ending, unlike the string after it,
    // so the blank appears as a separate token.
    const std::vector<TTok> want{
        {9, "/*" + longWord + "*/", tbNone}, {7, "", tbSpace}, {3, "'" + longWord + "'", tbSpace}, {2, "x", tbNone}};
    for (quint32 block : {2u, 3u, 7u, 100u})
        EXPECT_EQ(FromFile(utf8, TTextEncoding::teUtf8, 0, block), want) << block;
}

// --- the streamed loader ---

QString WriteFile(QTemporaryDir& dir, const QByteArray& bytes) {
    // The name is fixed, so a second call with the same directory replaces the file. Leaving the
    // function closes it, which flushes the bytes before a loader opens the path.
    const QString path = dir.filePath(QStringLiteral("x.xml"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

TEST(LoadXML, TreeFromEveryEncoding) {
    const QString xml = QStringLiteral("<?xml version=\"1.0\"?>\r\n<A>\r\n  <B>x</B>\r\n  <C/>\r\n</A>\r\n");
    const QByteArray forms[] = {QByteArray("\xEF\xBB\xBF") + xml.toUtf8(), QByteArray("\xFF\xFE") + Utf16(xml),
                                xml.toLatin1()};
    for (const QByteArray& bytes : forms) {
        QTemporaryDir dir;
        TLoadXML loader;
        loader.LoadFromFile(WriteFile(dir, bytes));
        // The lexer is reachable once LoadFromFile has run, and the size must be set before
        // LoadXML starts reading. Six bytes are three UTF-16 characters, so even the short tags
        // cross a block border.
        loader.Lex()->SetMaxBufferSize(6);
        ASSERT_TRUE(loader.LoadXML());
        PXMLItem a = loader.TopNode;
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->NodeName, QStringLiteral("A"));
        // The line break and indentation between the tags produce no node: the first child of A is
        // B.
        PXMLItem b = a->Child;
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->NodeName, QStringLiteral("B"));
        EXPECT_EQ(b->NodeContent, QStringLiteral("x"));
        EXPECT_EQ(b->Parent, a);
        PXMLItem c = b->Next;
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->NodeName, QStringLiteral("C"));
        EXPECT_EQ(c->Prev, b);
        EXPECT_EQ(c->Next, nullptr);
        EXPECT_TRUE(a->IsClosed && b->IsClosed && c->IsClosed);
        // TopNode is null after this, so the nodes are examined beforehand.
        loader.CleanUp();
        EXPECT_EQ(loader.TopNode, nullptr);
    }
}

TEST(LoadXML, ContentAndAttributes) {
    QTemporaryDir dir;
    const QByteArray xml = "<R><V Class=\"Tbl\"   Mode='a  b'>a&amp;b&lt;c&#13;&#10;d&amp;#10;e, f.g(h)</V><W>   </W>"
                           "<S Class=\"X\" /><Q>it's \"q\" 1.5e3 N x</Q></R>";
    TLoadXML loader;
    loader.LoadFromFile(WriteFile(dir, xml));
    ASSERT_TRUE(loader.LoadXML());
    PXMLItem v = loader.TopNode->Child;
    // Runs of blanks between attributes shrink to one, while the two blanks inside the quoted
    // value stay.
    EXPECT_EQ(v->NodeAttr, QStringLiteral("Class=\"Tbl\" Mode='a  b'"));
    EXPECT_EQ(XMLClassValue(v->NodeAttr), QStringLiteral("Tbl"));
    // "&amp;#10;" is decoded twice, first to "&#10;" and then to a line feed. This is the form
    // TBaseXML writes for line breaks in text. Commas, points and brackets, which the lexer treats
    // as endings, must reappear in place.
    EXPECT_EQ(v->NodeContent, QStringLiteral("a&b<c\r\nd\ne, f.g(h)"));
    EXPECT_EQ(v->Next->NodeContent, QStringLiteral("   ")); // whitespace-only text is kept
    PXMLItem s = v->Next->Next;
    EXPECT_EQ(s->NodeName, QStringLiteral("S"));
    EXPECT_EQ(s->NodeCloseAttr, s->NodeAttr);
    // Quotes, numbers and a lone N are special to an SQL lexer; as element text they must come
    // back unchanged.
    EXPECT_EQ(s->Next->NodeContent, QStringLiteral("it's \"q\" 1.5e3 N x"));
    loader.CleanUp();

    TLoadXML raw;
    // With conversion off the entities stay as they stand in the file, and with ClassAttrOnly
    // NodeAttr holds just the value of Class without its quotes. Both are set before LoadXML
    // builds the nodes.
    raw.SetApplyXMLConvert(false);
    raw.SetClassAttrOnly(true);
    raw.LoadFromFile(WriteFile(dir, xml));
    ASSERT_TRUE(raw.LoadXML());
    EXPECT_EQ(raw.TopNode->Child->NodeContent, QStringLiteral("a&amp;b&lt;c&#13;&#10;d&amp;#10;e, f.g(h)"));
    EXPECT_EQ(raw.TopNode->Child->NodeAttr, QStringLiteral("Tbl"));
}

TEST(LoadXML, MissingFileAndMalformedText) {
    TLoadXML loader;
    // Without a file LoadXML only returns false, whereas a path that cannot be opened throws in
    // LoadFromFile.
    EXPECT_FALSE(loader.LoadXML());
    EXPECT_THROW(loader.LoadFromFile(QStringLiteral("/nonexistent/x.xml")), EZelvoError);
    QTemporaryDir dir;
    loader.LoadFromFile(WriteFile(dir, "<A><B>x</Z><C>unterminated"));
    // Malformed text still yields true and a partial tree. The wrong end tag Z does not close B,
    // so a caller that needs complete input has to look at IsClosed.
    EXPECT_TRUE(loader.LoadXML());
    ASSERT_NE(loader.TopNode, nullptr);
    EXPECT_EQ(loader.TopNode->Child->NodeName, QStringLiteral("B"));
    EXPECT_FALSE(loader.TopNode->Child->IsClosed);
}

} // namespace
