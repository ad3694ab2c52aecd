/*
 * Exercises free helper routines for name hashes, GUID order, dates, streams, XML text, parameters
 * and plain text by comparing results with fixed values. The tests share no state, so they can run
 * in any order; the file lookup works in a temporary folder that is removed afterwards. Many
 * expectations pin down results a caller could misread, such as 0 for a date that does not parse
 * or the whole input for a parameter that is not found. The last two tests drive one quick sort in
 * both of its forms, first with compare and exchange callbacks on positions, then on a collection
 * whose items stay in place while their contents move.
 */
#include "core/base/shared_routines.h"
#include "core/meta/collection.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(SharedRoutines, NameHashesReproduceStoredValues) {
    // An empty name still has a nonzero hash, so 0 cannot be taken as the hash of "no name".
    EXPECT_EQ(AnsiNameHash(QString()), 50462976);
    EXPECT_EQ(AnsiNameHash(QStringLiteral("abc")), 559235737);
    EXPECT_EQ(NameHash(QStringLiteral("abc")), 1276538628);
    // Equal hashes therefore do not prove equal names; code that needs certainty has to compare
    // the texts as well.
    EXPECT_EQ(NameHash(QStringLiteral("abd")), 1276538628); // the last character takes no part
    EXPECT_EQ(NameHash(QStringLiteral("Z")), 'Z');
    // With two characters the first one does count, so these differ although both end in b.
    EXPECT_NE(NameHash(QStringLiteral("ab")), NameHash(QStringLiteral("bb")));
    // A trailing surrogate pair is hashed, a broken one is an error.
    EXPECT_NE(NameHash(QStringLiteral("a\U0001F600")), NameHash(QStringLiteral("a\U0001F601")));
    // The high surrogate is followed by x instead of its low half. The next line covers the
    // opposite case, a low surrogate with no high one before it.
    EXPECT_THROW(NameHash(QString(QChar(0xD800)) + u'x'), EConvertError);
    EXPECT_THROW(NameHash(u'x' + QString(QChar(0xDC00)) + u'y'), EConvertError);

    // The wanted hash sits between two unrelated numbers, so the expected index 1 cannot come from
    // a search that just reports the first or last entry.
    const QList<int> hashes = {7, AnsiNameHash(QStringLiteral("dbo.T\u00E9")), 9};
    EXPECT_TRUE(ListHasNameHash(hashes, QStringLiteral("dbo.T\u00E9")));
    EXPECT_EQ(IndexOfNameHash(hashes, QStringLiteral("dbo.T\u00E9")), 1);
    // The accent matters: plain e gives another hash than the accented letter, and a miss is
    // reported as -1.
    EXPECT_EQ(IndexOfNameHash(hashes, QStringLiteral("dbo.Te")), -1);
    // Characters outside Windows-1252 hash as '?', as their 8-bit form does.
    EXPECT_EQ(AnsiNameHash(QStringLiteral("\u4E2D")), AnsiNameHash(QStringLiteral("?")));
}

// The compare result is -1, 0 or 1, and the groups are weighed from the last to the first, so it
// differs from comparing the texts from left to right.
TEST(SharedRoutines, UniqueIdentifierOrderIsTheServers) {
    const QString a = QStringLiteral("00000000-0000-0000-0000-000000000001");
    const QString b = QStringLiteral("FFFFFFFF-0000-0000-0000-000000000000");
    // As text b is far greater, but its last group is all zeros while that of a ends in 1, so a
    // wins before the FFFFFFFF is looked at.
    EXPECT_EQ(CompareUniqueIdentifier(a, b), 1); // the last twelve digits decide first
    EXPECT_EQ(CompareUniqueIdentifier(b, a), -1);
    // Enclosing braces are ignored, so both spellings are the same identifier.
    EXPECT_EQ(
        CompareUniqueIdentifier(u"{6F9619FF-8B86-D011-B42D-00C04FC964FF}", u"6F9619FF-8B86-D011-B42D-00C04FC964FF"), 0);
    // Lower-case hexadecimal digits count with their value.
    EXPECT_EQ(CompareUniqueIdentifier(u"6f9619ff-8b86-d011-b42d-00c04fc964ff", u"6F9619FF-8B86-D011-B42D-00C04FC964FF"),
              0);
    // The digit a counts as 10 and so beats 9.
    EXPECT_EQ(CompareUniqueIdentifier(u"00000000-0000-0000-0000-00000000000a", u"00000000-0000-0000-0000-000000000009"),
              1);
    // Group 4 before group 3, group 3 by its second byte first, group 1 by its last byte first.
    EXPECT_EQ(CompareUniqueIdentifier(u"00000000-0000-0001-0100-000000000000", u"00000000-0000-0100-0000-000000000000"),
              1);
    // In group 3 the second bytes are 01 and 00, so 0001 ranks above 0100, the reverse of their
    // numeric order.
    EXPECT_EQ(CompareUniqueIdentifier(u"00000000-0000-0001-0000-000000000000", u"00000000-0000-0100-0000-000000000000"),
              1);
    // The last bytes of group 1 are 00 and 01, which makes 01000000 the smaller one.
    EXPECT_EQ(CompareUniqueIdentifier(u"01000000-0000-0000-0000-000000000000", u"00000001-0000-0000-0000-000000000000"),
              -1);
    // Texts that are no GUID sort first, consistently.
    EXPECT_EQ(CompareUniqueIdentifier(u"", a), -1);
    // Two equal malformed texts must compare as 0, or a sort would see a value that differs from
    // itself.
    EXPECT_EQ(CompareUniqueIdentifier(u"{short}", u"{short}"), 0);
}

// Dates are expected as day numbers counted from 1899-12-30 with the time as a fraction of a day;
// 2019-05-07 is day 43592.
TEST(SharedRoutines, DatePatternParser) {
    const QString pattern = QStringLiteral("YYYY-MM-DD");
    EXPECT_DOUBLE_EQ(StrToDateTimeByPattern(QStringLiteral("2019-05-07"), pattern), 43592.0);
    // Month 13 does not exist and the failure is reported as 0, not as an exception.
    EXPECT_EQ(StrToDateTimeByPattern(QStringLiteral("2019-13-07"), pattern), 0);
    // A result of 0 is thus ambiguous: a caller cannot tell this valid date from a text that
    // failed to parse.
    EXPECT_EQ(StrToDateTimeByPattern(QStringLiteral("1899-12-30"), pattern), 0); // the zero date itself
    // The pattern puts the day first, so 7/5 is 7 May. 1:30 PM becomes 13.5 hours, which adds
    // 0.5625 to the day number.
    EXPECT_DOUBLE_EQ(StrToDateTimeByPattern(QStringLiteral("7/5/2019 1:30 PM"), QStringLiteral("d/M/yyyy h:nn AMPM")),
                     43592.0 + 13.5 / 24);
    // lower-case m means minutes
    EXPECT_DOUBLE_EQ(StrToDateTimeByPattern(QStringLiteral("2019-05-07 10:15"), QStringLiteral("yyyy-MM-dd hh:mm")),
                     43592.0 + (10 * 60 + 15) / 1440.0);
    EXPECT_DOUBLE_EQ(StrToDateTimeByPattern(QStringLiteral("07 May 2019"), QStringLiteral("DD MMM YYYY")), 43592.0);
    // Twelve o'clock is the special case of the 12-hour clock: 12:00 PM stays 12 and gives .5,
    // while 12:30 AM becomes half an hour after midnight.
    const QString clock = QStringLiteral("YYYY-MM-DD HH:NN AMPM");
    EXPECT_DOUBLE_EQ(StrToDateTimeByPattern(QStringLiteral("2019-05-07 12:00 PM"), clock), 43592.5);
    EXPECT_DOUBLE_EQ(StrToDateTimeByPattern(QStringLiteral("2019-05-07 12:30 AM"), clock), 43592.0 + 0.5 / 24);
    // The shorter AP marker reads a single letter, so P turns 01:00 into 13:00.
    EXPECT_DOUBLE_EQ(
        StrToDateTimeByPattern(QStringLiteral("2019-05-07 01:00 P"), QStringLiteral("YYYY-MM-DD HH:NN AP")),
        43592.0 + 13.0 / 24);
}

TEST(SharedRoutines, EncodingDetectionStreamsAndXmlEscaping) {
    // Pairs the first bytes of a text with the encoding number expected for them.
    struct TRow {
        QByteArray Head;
        int Encoding;
    };
    // The lengths are passed explicitly because a QByteArray built from a bare literal ends at the
    // first zero byte, which would cut the last row down to "a". That row has no byte order mark
    // and is recognised by its zero bytes alone.
    const TRow rows[] = {{QByteArray("\xFF\xFE", 2), 2},
                         {QByteArray("\xEF\xBB\xBFx", 4), 3},
                         {QByteArray("ab", 2), 1},
                         {QByteArray("abcd", 4), 1},
                         {QByteArray("a\0b\0", 4), 0}};
    for (const TRow& row : rows)
        EXPECT_EQ(DetectTextEncoding(row.Head), row.Encoding) << row.Head.toHex().constData();

    QBuffer in;
    in.setData(QByteArray("\x01\x00\xFF", 3));
    in.open(QIODevice::ReadOnly);
    // The position is moved off the start on purpose: the variant must still hold all three bytes,
    // not just the one after position 2.
    in.seek(2);
    const QVariant v = StreamToVariant(in);
    EXPECT_EQ(v.toByteArray(), QByteArray("\x01\x00\xFF", 3));
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    // The old content has 18 bytes. The size of 3 checked below shows that the stream is cut to
    // the new data and not merely overwritten at its front.
    out.write("longer old content");
    VariantToStream(v, out);
    // The stream is left at its start, which is why readAll below needs no seek.
    EXPECT_EQ(out.pos(), 0);
    EXPECT_EQ(out.size(), 3);
    EXPECT_EQ(out.readAll(), QByteArray("\x01\x00\xFF", 3));

    // Carriage return and line feed become numeric references, while both kinds of quote stay as
    // they are.
    EXPECT_EQ(XMLEscape(QStringLiteral("a<b>&\r\n\"'")), QStringLiteral("a&lt;b&gt;&amp;&#13;&#10;\"'"));
    // A zero character ends the text: the c behind it is dropped.
    EXPECT_EQ(XMLEscape(QStringLiteral("ab") + QChar(0) + u'c'), QStringLiteral("ab"));
    // An escaped ampersand followed by #10; is read as one line break, unlike the &amp;lt; case
    // below, which loses one level of escaping.
    EXPECT_EQ(XMLUnescape(QStringLiteral("a&lt;b&amp;#10;c")), QStringLiteral("a<b\nc"));
    // Entity names match in any case, and a semicolon that belongs to no entity is kept.
    EXPECT_EQ(XMLUnescape(QStringLiteral("x;y &AMP; &apos;&quot;&#13;&#10;&gt;")), QStringLiteral("x;y & '\"\r\n>"));
    EXPECT_EQ(XMLUnescape(QStringLiteral("&amp;lt;")), QStringLiteral("&lt;")); // one level only
    // Character 65 is not among the references that are decoded, so the text passes through
    // unchanged.
    EXPECT_EQ(XMLUnescape(QStringLiteral("&#65;")), QStringLiteral("&#65;"));
    const QString roundTrip = QStringLiteral("if a < b && c > d\r\nthen");
    EXPECT_EQ(XMLUnescape(XMLEscape(roundTrip)), roundTrip);
}

TEST(SharedRoutines, ParameterParser) {
    const QString params = QStringLiteral("name=\"x y\" class=\"TFoo\" flag");
    // The space inside x y does not split because it is within quotes, and the quotes remain part
    // of the piece.
    EXPECT_EQ(SplitOutsideQuotes(params), (QStringList{"name=\"x y\"", "class=\"TFoo\"", "flag"}));
    // Each space separates, so two in a row leave an empty piece between them.
    EXPECT_EQ(SplitOutsideQuotes(QStringLiteral("a  b")), (QStringList{"a", "", "b"}));
    // Empty input gives a list with one empty piece, not an empty list.
    EXPECT_EQ(SplitOutsideQuotes(QString()), QStringList{QString()});
    // Any quote closes, whichever opened.
    EXPECT_EQ(SplitOutsideQuotes(QStringLiteral("'a \" b' c")), (QStringList{"'a \"", "b' c"}));
    // The name is matched without regard to case, and the quotes around the value are removed.
    EXPECT_EQ(ParamValue(QStringLiteral("CLASS"), params), QStringLiteral("TFoo"));
    EXPECT_EQ(ParamValue(QStringLiteral("name"), params), QStringLiteral("x y"));
    // A name present without a value gives an empty text, which is distinct from the missing name
    // on the next line.
    EXPECT_EQ(ParamValue(QStringLiteral("flag"), params), QString());
    // A missing name returns the whole parameter text, so a caller must compare with its input
    // before using the result as a value.
    EXPECT_EQ(ParamValue(QStringLiteral("size"), params), params);
    EXPECT_EQ(ParamValue(QStringLiteral("v"), QStringLiteral("v=7")), QStringLiteral("7"));
    EXPECT_EQ(ParamValue(QStringLiteral("v"), QString()), QString());
}

TEST(SharedRoutines, TextRoutines) {
    EXPECT_EQ(DoubleQuoteDoubling(QStringLiteral("a\"b")), QStringLiteral("a\"\"b"));
    // The quote inside is doubled and the whole is then enclosed; DoubleQuoteDoubling above
    // doubles without enclosing.
    EXPECT_EQ(QuoteWithChar(QStringLiteral("it's"), u'\''), QStringLiteral("'it''s'"));
    // The accented letter is 8A in Windows-1252, yet it stays although the set holds that byte.
    // The next line shows the same when the set holds the character itself.
    EXPECT_EQ(RemoveChars(QStringLiteral("`a`.\u0160b"), QLatin1StringView("`\x8A")), QStringLiteral("a.\u0160b"));
    EXPECT_EQ(RemoveChars(QStringLiteral("[a]\u0160"), u"[]\u0160"), QStringLiteral("a\u0160"));
    EXPECT_TRUE(IsDelimitedName(QStringLiteral("[x]")));
    EXPECT_TRUE(IsDelimitedName(QStringLiteral("`x`")));
    EXPECT_FALSE(IsDelimitedName(QString()));
    // Capitals inside a word are lowered, and the double space survives.
    EXPECT_EQ(TitleCase(QStringLiteral("hELLO big  WORLD")), QStringLiteral("Hello Big  World"));
    // Texts without a capital are handed back as they are: the same text either way.
    for (const QString& S :
         {QString(), QStringLiteral("abc_1"), QStringLiteral("aBc"), QStringLiteral("\u00C4b"), QStringLiteral("Z")}) {
        EXPECT_EQ(LowerCaseIf(S, true), LowerCase(S)) << S.toStdString();
        EXPECT_EQ(LowerCaseIf(S, false), S) << S.toStdString();
    }
    // Ten different characters are replaced one for one, the apostrophe among them.
    EXPECT_EQ(ReplaceInvalidFileChars(QStringLiteral("a\\b<c>d:e\"f|g/h*i?j'k"), QStringLiteral("_")),
              QStringLiteral("a_b_c_d_e_f_g_h_i_j_k"));
    // A line feed that already follows a carriage return is left alone, so applying the routine to
    // CRLF text does not double the returns.
    EXPECT_EQ(LFToCRLF(QStringLiteral("\na\r\nb\nc")), QStringLiteral("\r\na\r\nb\r\nc"));
    // A lone return, a lone feed and the pair each count as one break. The reversed pair at the
    // end counts as two.
    EXPECT_EQ(CRLFLineBreaks(QStringLiteral("a\rb\nc\r\nd\n\r")), QStringLiteral("a\r\nb\r\nc\r\nd\r\n\r\n"));
    // Trimming stops at the first character that is not a space, so the tabs and the space between
    // them are kept.
    EXPECT_EQ(TrimSpaces(QStringLiteral("  \ta \t ")), QStringLiteral("\ta \t"));
    EXPECT_EQ(TextBeforeBracket(QStringLiteral(" varchar \t(10)")), QStringLiteral("varchar"));
    // Without a bracket the text comes back untouched, outer spaces included, whereas the line
    // above trims spaces and tabs.
    EXPECT_EQ(TextBeforeBracket(QStringLiteral(" int ")), QStringLiteral(" int "));
    EXPECT_EQ(UnquoteName(QStringLiteral("\"Dbo\".\"T\""), true), QStringLiteral("dbo.t"));
    EXPECT_EQ(StripEnclosing(QStringLiteral("[ab]"), u'[', u']'), QStringLiteral("ab"));
    // Each end is handled by itself: the closing bracket goes even though the opening one is
    // missing.
    EXPECT_EQ(StripEnclosing(QStringLiteral("ab]"), u'[', u']'), QStringLiteral("ab"));
    // A pair with nothing between is kept as it is.
    EXPECT_EQ(StripEnclosing(QStringLiteral("[]"), u'[', u']'), QStringLiteral("[]"));
    EXPECT_EQ(Pluralize(QStringLiteral("Entry"), 2), QStringLiteral("Entries"));
    EXPECT_EQ(Pluralize(QStringLiteral("Table"), 2), QStringLiteral("Tables"));
    EXPECT_EQ(Pluralize(QStringLiteral("Table"), 1), QStringLiteral("Table"));
    // Of the two semicolons one is removed, together with the white space behind it.
    EXPECT_EQ(StripTrailingSemicolon(QStringLiteral("select 1;; \r\n")), QStringLiteral("select 1;"));
    EXPECT_FALSE(HasSpecialChars(QStringLiteral("#t$1.x@_Z")));
    EXPECT_TRUE(HasSpecialChars(QStringLiteral("a b")));
    EXPECT_TRUE(HasSpecialChars(QStringLiteral("\u00E9")));
    EXPECT_FALSE(HasSpecialChars(QString()));
    EXPECT_TRUE(IsNumericText(QStringLiteral("-1.5")));
    // A sign and a decimal point are accepted, an exponent is not.
    EXPECT_FALSE(IsNumericText(QStringLiteral("1e5")));
    EXPECT_FALSE(IsNumericText(QString()));

    // Pairs a text and a length limit with the expected verdict.
    struct THexRow {
        const char* Text;
        int MaxLen;
        bool Hex;
    };
    // The prefix alone passes, but it must have a lower-case x. The limit bounds how far the
    // digits are checked: with 4, a G in fifth place after the prefix is still seen and fails,
    // while a G in sixth place is not looked at and the text passes.
    const THexRow hexRows[] = {{"0x", 4, true},      {"", 4, false},        {"0X12", 4, false},    {"0x1aF", 4, true},
                               {"0x12345", 4, true}, {"0x1234G", 4, false}, {"0x12345G", 4, true}, {"12g", 8, false}};
    for (const THexRow& row : hexRows)
        EXPECT_EQ(IsHexText(QString::fromLatin1(row.Text), row.MaxLen), row.Hex) << row.Text;

    // With true a CRLF pair counts as one line end and the text goes before both characters. With
    // false it goes before the line feed alone, which separates the pair.
    EXPECT_EQ(InsertBeforeLineEnd(QStringLiteral("()"), QStringLiteral("f\n"), true), QStringLiteral("f()\n"));
    EXPECT_EQ(InsertBeforeLineEnd(QStringLiteral("()"), QStringLiteral("f\r\n"), true), QStringLiteral("f()\r\n"));
    EXPECT_EQ(InsertBeforeLineEnd(QStringLiteral("()"), QStringLiteral("f\r\n"), false), QStringLiteral("f\r()\n"));
    EXPECT_EQ(InsertBeforeLineEnd(QStringLiteral("()"), QStringLiteral("f\nx"), false), QStringLiteral("f()\nx"));
    EXPECT_EQ(InsertBeforeLineEnd(QStringLiteral("()"), QStringLiteral("f"), true), QStringLiteral("f()"));

    // Positions count from 1 and 0 means not found. In xabyab the last match begins at the fifth
    // character.
    EXPECT_EQ(LastPosOf(QStringLiteral("."), QStringLiteral(".abc")), 1);
    EXPECT_EQ(LastPosOf(QStringLiteral("ab"), QStringLiteral("xabyab")), 5);
    EXPECT_EQ(LastPosOf(QStringLiteral("ab"), QStringLiteral("ab")), 1);
    EXPECT_EQ(LastPosOf(QStringLiteral("abc"), QStringLiteral("ab")), 0);
    EXPECT_EQ(LastPosOf(QStringLiteral("AB"), QStringLiteral("xab")), 0);

    QString bits = QStringLiteral("keep");
    // A lower-case digit is not recognised and leaves the target as it was. Recognised digits
    // replace the target with four bits, so B (11) gives 1011 and 1 is padded to 0001.
    HexDigitToBits(u'a', bits);
    EXPECT_EQ(bits, QStringLiteral("keep"));
    HexDigitToBits(u'B', bits);
    EXPECT_EQ(bits, QStringLiteral("1011"));
    HexDigitToBits(u'1', bits);
    EXPECT_EQ(bits, QStringLiteral("0001"));
    EXPECT_EQ(FilledAnsiString(3, '\xA0'), QByteArray("\xA0\xA0\xA0"));
}

TEST(SharedRoutines, NamesFilesListsAndArrays) {
    EXPECT_EQ(LastTwoNameParts(QStringLiteral("a.b.c.d")), QStringLiteral("c.d"));
    EXPECT_EQ(LastTwoNameParts(QStringLiteral("a.b")), QStringLiteral("a.b"));
    EXPECT_EQ(LastNamePartStripped(QStringLiteral("`db`.`t`"), QLatin1StringView("`")), QStringLiteral("t"));
    EXPECT_EQ(LastNamePartStripped(QStringLiteral("`t`"), u"`"), QStringLiteral("t"));

    // Pairs a class name with the version number read from it.
    struct TVersionRow {
        const char* ClassName;
        int Version;
    };
    // Names without a recognised version fall back to 2000, which includes the 2019 row. AZ12 and
    // Az must be told apart, since they give different versions.
    const TVersionRow versions[] = {{"TSQL2008Index", 2008}, {"TSQLIndex", 2000}, {"TSQLAZ12Index", 2014},
                                    {"TSQLAzIndex", 2006},   {"TIndex", 2000},    {"TSQL2019Table", 2000},
                                    {"TSQL2016", 2016}};
    for (const TVersionRow& row : versions)
        EXPECT_EQ(VersionFromClassName(QString::fromLatin1(row.ClassName)), row.Version) << row.ClassName;

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The slash is added because the folder is joined directly with the file name.
    const QString folder = dir.path() + u'/';
    QFile f(folder + QStringLiteral("my_file.sql"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // This file does not exist in the folder: a name without spaces is returned without that being
    // required.
    EXPECT_EQ(UnderscoredNameInFolder(QStringLiteral("plain.sql"), folder), QStringLiteral("plain.sql"));
    // The path is cut off and the space replaced, and the result counts because my_file.sql was
    // created above. The next name has no such file and gives an empty text.
    EXPECT_EQ(UnderscoredNameInFolder(QStringLiteral("C:\\x\\my file.sql"), folder), QStringLiteral("my_file.sql"));
    EXPECT_EQ(UnderscoredNameInFolder(QStringLiteral("other file.sql"), folder), QString());

    // The search text is the prefix and the list entries are the longer texts, compared without
    // regard to case.
    EXPECT_EQ(IndexOfPrefixed(QStringLiteral("sql"), {QStringLiteral("ora"), QStringLiteral("SQLNCLI")}), 1);
    EXPECT_EQ(IndexOfPrefixed(QStringLiteral("x"), {QStringLiteral("ora")}), -1);

    QList<int> ints = {4};
    EXPECT_TRUE(IntInArray(4, ints));
    DeleteIntArrayItem(ints, 0);
    EXPECT_TRUE(ints.isEmpty());
    QStringList dest = {QStringLiteral("c")};
    // The block is put in front in its own order, not reversed item by item.
    PrependStrings(dest, {QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(dest, (QStringList{"a", "b", "c"}));
    // The result is the character position counted from 0, commas included, so 1 is found at 4. A
    // number that does not occur, such as 5 below, is returned itself.
    EXPECT_EQ(TabOrderIndex(QStringLiteral("2,0,1"), 1), 4);
    EXPECT_EQ(TabOrderIndex(QStringLiteral("201"), 2), 0);
    EXPECT_EQ(TabOrderIndex(QStringLiteral("201"), 5), 5);
    EXPECT_EQ(TabOrderIndex(QStringLiteral("201"), 1), 2);
    EXPECT_TRUE(IsBitSet(0x80000000, 31));
    // 5 is binary 101, so bit 1 is clear; bits count from 0.
    EXPECT_FALSE(IsBitSet(5, 1));
    EXPECT_EQ(DefaultServerKind(), 3);
}

TEST(SharedRoutines, QuickSortCollectionSortsThroughCallbacks) {
    QList<int> items = {5, 3, 9, 1, 5, 0, 7, 2, 8, 6, 4};
    QList<int> expected = items;
    std::sort(expected.begin(), expected.end());
    // Both bounds are inclusive, hence the size minus one. The callbacks receive positions and not
    // values, so they must read the list as it stands at each call.
    QuickSortCollection(
        0, int(items.size()) - 1, [&](int a, int b) { return items[a] - items[b]; },
        [&](int a, int b) { std::swap(items[a], items[b]); });
    EXPECT_EQ(items, expected);
    QList<int> part = {3, 2, 1, 0};
    // Sorting positions 1 to 2 turns 2, 1 into 1, 2 and must leave the 3 and the 0 outside the
    // range alone, although they are out of order.
    QuickSortCollection(
        1, 2, [&](int a, int b) { return part[a] - part[b]; }, [&](int a, int b) { std::swap(part[a], part[b]); });
    EXPECT_EQ(part, (QList<int>{3, 1, 2, 0}));
}

namespace {
// A minimal collection item with one value to sort by.
class TSortItem : public TCollectionItem {
    Q_GADGET
    ZELVO_CLASS(TSortItem)
    Q_PROPERTY(int Value MEMBER Value)

public:
    int Value = 0;
    // Takes over the value from another TSortItem and ignores a source of a different class.
    void Assign(const TPersistent* Source) override {
        if (const auto* s = As<TSortItem>(Source)) Value = s->Value;
    }
};
} // namespace

TEST(SharedRoutines, QuickSortCollectionExchangesItemContents) {
    TCollection items(TSortItem::StaticClass());
    // The value 1 occurs twice, so equal items are covered too.
    for (int v : {4, 1, 3, 1, 0, 2})
        items.Item<TSortItem>(items.Add()->Index())->Value = v;
    // Remembered before sorting to prove afterwards that the same object still stands at position
    // 0, now holding the smallest value.
    const TCollectionItem* first = items.Items(0);
    QuickSortCollection(&items, 0, items.Count() - 1, [](TCollection* c, int a, int b) {
        return c->Item<TSortItem>(a)->Value - c->Item<TSortItem>(b)->Value;
    });
    QList<int> values;
    for (int i = 0; i < items.Count(); ++i)
        values += items.Item<TSortItem>(i)->Value;
    EXPECT_EQ(values, (QList<int>{0, 1, 1, 2, 3, 4}));
    EXPECT_EQ(items.Items(0), first); // contents moved, not the items
    EXPECT_EQ(items.Count(), 6);
}

#include "shared_routines_test.moc"
