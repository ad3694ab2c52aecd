/*
 * Checks the helpers that turn text and bytes into SQL literals for several dialects, and the
 * formatter that builds such texts. They are pure conversions, so each test compares a result with
 * the exact expected string. Several of them return a piece without its outer quotes, which the
 * caller has to supply. The joining operator also picks the dialect: "+" brings CHAR and the T-SQL
 * backslash rule, "||" brings CHR.
 */
#include "core/base/sql_literals.h"
#include "core/base/text_rules.h"

#include <QLocale>

#include <gtest/gtest.h>

TEST(SqlLiterals, QuotingPerDialect) {
    // With the flag set a null string becomes the bare word NULL; for other text the flag adds no
    // outer quotes, as O''Brien shows.
    EXPECT_EQ(EscapeQuotes(QString(), true), QStringLiteral("NULL"));
    EXPECT_EQ(EscapeQuotes(QString(), false), QString());
    EXPECT_EQ(EscapeQuotes(QStringLiteral("O'Brien"), true), QStringLiteral("O''Brien"));
    EXPECT_EQ(QuotedSQLStr(QStringLiteral("it's"), true), QStringLiteral("'it''s'"));
    EXPECT_EQ(QuotedSQLStr(QStringLiteral("it's"), false), QStringLiteral("it''s"));
    // T-SQL drops a backslash together with the line break right after it. Doubling the backslash
    // and adding a second break leaves one of each in the stored value; the backslash before c
    // needs no such care.
    EXPECT_EQ(SQLSvrQuotedStr(QStringLiteral("a\\\r\nb'\\c"), true), QStringLiteral("'a\\\\\r\n\r\nb''\\c'"));
    // The list is cut at the commas alone, so the space stays inside the second item.
    EXPECT_EQ(QuoteCommaList(QStringLiteral("a, b"), QStringLiteral("'")), QStringLiteral("'a',' b'"));
    EXPECT_EQ(QuoteCommaList(QString(), QStringLiteral("'")), QString());
}

TEST(SqlLiterals, MySQLEscapingKeepsEverythingAfterNul) {
    // The NUL sits in the middle to prove that the length is used and not a terminator.
    const QString text = QStringLiteral("a'b\\c\b\t\n\r") + QChar(26) + QChar(0) + QStringLiteral("end\"");
    EXPECT_EQ(MySQLEscape(text), QStringLiteral("a\\'b\\\\c\\b\\t\\n\\r\\Z\\0end\""));
    EXPECT_EQ(MySQLQuotedStr(QStringLiteral("x")), QStringLiteral("'x'"));
}

TEST(SqlLiterals, MakeSQLLiteralJoinsLoneBreaks) {
    bool breaks = false;
    const QString lf = QStringLiteral("a\nb");
    // A lone LF closes the literal, is joined as CHAR(10) and reopens it. With the third argument
    // set, just the reopened part gets an N; the first is left without.
    EXPECT_EQ(MakeSQLLiteral(lf, true, false, QStringLiteral("+"), breaks), QStringLiteral("'a'+CHAR(10)+'b'"));
    EXPECT_TRUE(breaks);
    EXPECT_EQ(MakeSQLLiteral(lf, true, true, QStringLiteral("+"), breaks), QStringLiteral("'a'+CHAR(10)+N'b'"));
    EXPECT_EQ(MakeSQLLiteral(QStringLiteral("a\r\nb"), true, false, QStringLiteral("+"), breaks),
              QStringLiteral("'a\r\nb'"));
    // The flag was true from the call before, so this shows that each call sets it anew. A CR LF
    // pair stays inside the literal and does not count.
    EXPECT_FALSE(breaks);
    // Without outer quotes the result starts by closing a literal the caller opened: put in quotes
    // it reads ''||CHR(13)||'a'''||CHR(10)||''.
    EXPECT_EQ(MakeSQLLiteral(QStringLiteral("\ra'\n"), false, false, QStringLiteral("||"), breaks),
              QStringLiteral("'||CHR(13)||'a'''||CHR(10)||'"));
    EXPECT_TRUE(breaks);
    EXPECT_EQ(MakeSQLLiteral(QString(), true, false, QStringLiteral("+"), breaks), QStringLiteral("''"));
    EXPECT_EQ(MakeSQLLiteral(QString(), false, false, QStringLiteral("+"), breaks), QString());
    // The backslash continuation is T-SQL only; Oracle keeps the backslash as it is.
    EXPECT_EQ(MakeSQLLiteral(QStringLiteral("x\\\r\n"), false, false, QStringLiteral("+"), breaks),
              QStringLiteral("x\\\\\r\n\r\n"));
    EXPECT_EQ(MakeSQLLiteral(QStringLiteral("x\\\r\n"), false, false, QStringLiteral("||"), breaks),
              QStringLiteral("x\\\r\n"));
}

TEST(SqlLiterals, UnistrSplitsLongEscapeTexts) {
    const QString op = QStringLiteral("||");
    EXPECT_EQ(MakeUnistrLiteral(QStringLiteral("a\nb\rc\r\nd"), op, true, false),
              QStringLiteral("a'||CHR(10)||'b'||CHR(13)||'c\r\nd"));
    // The last argument makes a CR LF pair be joined by codes too, where it is otherwise kept as
    // it is.
    EXPECT_EQ(MakeUnistrLiteral(QStringLiteral("c\r\nd"), op, false, true), QStringLiteral("c'||CHR(13)||CHR(10)||'d"));
    // One character outside the plain range turns the whole text into escapes, line breaks
    // included, and the result then brings its own quotes.
    EXPECT_EQ(MakeUnistrLiteral(QStringLiteral("\u0100\r\n"), op, true, false),
              QStringLiteral("UNISTR('\\0100\\000D\\000A')"));
    EXPECT_EQ(MakeUnistrLiteral(QStringLiteral("\u0100\r\n"), op, true, true),
              QStringLiteral("UNISTR('\\0100\\000D\\000A')"));
    // The caller doubled the quote; the escape text holds it once.
    EXPECT_EQ(MakeUnistrLiteral(QStringLiteral("\u0100''"), op, true, false), QStringLiteral("UNISTR('\\0100\\0027')"));
    EXPECT_EQ(MakeUnistrLiteral(QStringLiteral("\u0100"), op, false, false), QStringLiteral("\u0100"));

    // 400 characters at five each, such as \0061, make exactly 2000, which still fits one call;
    // the 10 more are UNISTR(' and ').
    const QString four00 = QString(399, u'a') + QChar(0x4E2D);
    const QString one = MakeUnistrLiteral(four00, op, true, false);
    EXPECT_EQ(one.count(QStringLiteral("UNISTR(")), 1);
    EXPECT_EQ(one.size(), 2000 + 10);

    // Longer text is cut into parts of 399 characters, 1995 when escaped: 399 + 399 + 202 = 1000.
    // The first join has no spaces around the operator, the later one has.
    const QString thousand(1000, QChar(0x4E2D));
    const QString three = MakeUnistrLiteral(thousand, op, true, false);
    const QString esc = QStringLiteral("\\4E2D");
    const QString expected = QStringLiteral("UNISTR('%1')||UNISTR('%2') || UNISTR('%3')")
                                 .arg(esc.repeated(399), esc.repeated(399), esc.repeated(202));
    EXPECT_EQ(three, expected);
}

TEST(SqlLiterals, ChunksAndHexWriters) {
    QString text = QStringLiteral("ab\\c");
    QString chunk;
    // A cut at 3 would leave the backslash last, so one more character is taken: a chunk can be
    // one longer than asked.
    CutChunk(text, 3, chunk);
    EXPECT_EQ(chunk, QStringLiteral("ab\\c"));
    EXPECT_EQ(text, QString());
    text = QStringLiteral("ab\\cd");
    CutChunk(text, 3, chunk);
    EXPECT_EQ(chunk, QStringLiteral("ab\\c"));
    EXPECT_EQ(text, QStringLiteral("d"));

    // Each character gets at least two digits and no more than it needs, so 0x100 gives three and
    // the widths are mixed.
    EXPECT_EQ(StrToHexText(QStringLiteral("A") + QChar(0) + QChar(0x4E2D) + QChar(0x100), false),
              QStringLiteral("41004E2D100"));
    // A backslash and line break follow 128 characters only when more text comes after them;
    // exactly 128 give none.
    const QString wrapped = StrToHexText(QString(129, u'z'), true);
    EXPECT_EQ(wrapped, QStringLiteral("7A").repeated(128) + QStringLiteral("\\\r\n7A"));
    EXPECT_FALSE(StrToHexText(QString(128, u'z'), true).contains(u'\\'));

    QByteArray bytes(129, '\x01');
    bytes[128] = 0;
    EXPECT_EQ(BytesToHexText(bytes, bytes.size(), true),
              QStringLiteral("01").repeated(128) + QStringLiteral("\\\r\n00"));
    // The count limits the output, not the size of the array.
    EXPECT_EQ(BytesToHexText(QByteArray("\xAB\xCD", 2), 1, true), QStringLiteral("AB"));
    EXPECT_EQ(AnsiToHexText(QByteArray("a\0b", 3)), QStringLiteral("610062"));
}

TEST(SqlLiterals, FormatInvariantIgnoresTheLocale) {
    const QLocale saved;
    // German swaps the point and the comma, so a formatter that followed the default locale would
    // fail here. The default is shared by the whole process and has to be put back.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatInvariant(u"%.2f|%n|%m|%f", 1234.5, 1234567.891, -1234.5, 2),
              QStringLiteral("1234.50|1,234,567.89|-$1,234.50|2.00"));
    QLocale::setDefault(saved);

    EXPECT_EQ(FormatInvariant(u"'%s%s(10)%s%s'", "+", "CHAR", "+", "N"), QStringLiteral("'+CHAR(10)+N'"));
    EXPECT_EQ(FormatInvariant(u"%d %5d|%-4d|%.3d %u %x %%", 42, -7, 3, 5, -1, 255),
              QStringLiteral("42    -7|3   |005 4294967295 FF %"));
    // An index also moves the position: after %0:s the plain %s takes argument 1, hence the second
    // b.
    EXPECT_EQ(FormatInvariant(u"%1:s %0:s %s", QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("b a b"));
    // A star takes its width or precision from the arguments, ahead of the value it applies to.
    EXPECT_EQ(FormatInvariant(u"%*d|%.*f|%.2s", 4, 1, 1, 2.26, QStringLiteral("abc")), QStringLiteral("   1|2.3|ab"));
    EXPECT_EQ(FormatInvariant(u"%g %g %g %e", 0.5, 1e20, 123.0, 1.5),
              QStringLiteral("0.5 1E20 123 1.50000000000000E+000"));
    EXPECT_EQ(FormatInvariant(u"%d", qint64(1) << 40), QStringLiteral("1099511627776"));

    // Wrong type, missing argument and unknown letter all throw instead of giving a partial text.
    EXPECT_THROW(FormatInvariant(u"%d", 1.5), EConvertError);
    EXPECT_THROW(FormatInvariant(u"%s", 1), EConvertError);
    EXPECT_THROW(FormatInvariant(u"%s %s", "one"), EConvertError);
    EXPECT_THROW(FormatInvariant(u"%q", 1), EConvertError);
}

TEST(SqlLiterals, FormattedStrTravelsAsPointer) {
    QString* p = NewFormattedStr(u"%d rows in %s", 3, "dbo.T");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(TakeDisposedStr(p), QStringLiteral("3 rows in dbo.T"));
    // A format that fails gives a null pointer here and no exception, and TakeDisposedStr turns
    // null into an empty string.
    EXPECT_EQ(NewFormattedStr(u"%d", "x"), nullptr);
    EXPECT_EQ(TakeDisposedStr(nullptr), QString());
}
