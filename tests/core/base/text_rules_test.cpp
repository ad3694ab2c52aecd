#include "core/base/string_list.h"
#include "core/base/text_rules.h"

#include <gtest/gtest.h>

TEST(TextRules, CaseFoldsOnlyAToZ) {
    EXPECT_TRUE(SameText(u"Create VIEW", u"cReAtE view"));
    EXPECT_FALSE(SameText(u"\u00C9t\u00E9", u"\u00E9t\u00E9")); // É and é stay different
    EXPECT_FALSE(SameText(u"ab", u"abc"));
    EXPECT_EQ(LowerCase(u"\u00C0BC\u0130I"), QStringLiteral("\u00C0bc\u0130i"));
    EXPECT_EQ(UpperCase(u"stra\u00DFe"), QStringLiteral("STRA\u00DFE"));
    EXPECT_LT(CompareText(u"ABC", u"abd"), 0);
    EXPECT_EQ(CompareText(u"ABC", u"abc"), 0);
    EXPECT_GT(CompareText(u"abc", u"AB"), 0);
    // Folding goes to lower case: A becomes a (0x61), which sorts after '_' (0x5F).
    EXPECT_LT(CompareText(u"_", u"A"), 0);
    EXPECT_TRUE(StartsText(u"CREATE", u"create table"));
    EXPECT_TRUE(EndsText(u"Index", u"TSQL2008INDEX"));
    EXPECT_EQ(IndexOfText(u"AS", u"create view v as select"), 14);
    EXPECT_EQ(IndexOfText(u"zz", u"abc"), -1);
}

// The in-place form must agree with the list search over the lower-case copy, runs of entries included.
TEST(TextRules, CommaListIgnoringCaseMatchesTheLowerCaseSearch) {
    const QStringView Lists[] = {u",char,nchar,varchar2,", u",number,", u",a,,b,", u",timestamp with time zone,", u","};
    const QStringView Values[] = {u"CHAR",
                                  u"nChar",
                                  u"char,nchar",
                                  u"CHAR,NCHAR,",
                                  u"har",
                                  u"varchar",
                                  u"",
                                  u"a,",
                                  u",b",
                                  u"NUMBER ",
                                  u"Timestamp WITH time zone",
                                  u"\u0130",
                                  u"number",
                                  u"varchar2,x"};
    for (QStringView List : Lists)
        for (QStringView Value : Values)
            EXPECT_EQ(InCommaListText(List, Value), InCommaList(List, LowerCase(Value)))
                << List.toString().toStdString() << " / " << Value.toString().toStdString();
    EXPECT_TRUE(InCommaListText(u",char,nchar,", u"NCHAR"));
    EXPECT_FALSE(InCommaListText(u",char,nchar,", u"CHA"));
}

TEST(TextRules, WithoutBracketsDropsEverySquareBracketAndNothingElse) {
    const std::pair<QString, QString> Cases[] = {{"[int]", "int"},
                                                 {"[varchar] (50)", "varchar (50)"},
                                                 {"nvarchar(max)", "nvarchar(max)"},
                                                 {"[a]]b[", "ab"},
                                                 {"", ""},
                                                 {"[]", ""},
                                                 {"[d\u00e9j\u00e0]", "d\u00e9j\u00e0"}};
    for (const auto& [In, Out] : Cases)
        EXPECT_EQ(WithoutBrackets(In), Out) << In.toStdString();
    // A shared text is left as it was.
    const QString Shared = "[x]";
    const QString Copy = Shared;
    EXPECT_EQ(WithoutBrackets(Copy), "x");
    EXPECT_EQ(Copy, "[x]");
}

TEST(TextRules, LocaleCompareIgnoresCaseOnlyWhenAsked) {
    EXPECT_EQ(LocaleCompareText(u"Table", u"table"), 0);
    EXPECT_NE(LocaleCompareStr(u"Table", u"table"), 0);
    EXPECT_LT(LocaleCompareText(u"apple", u"Banana"), 0);
}

TEST(TextRules, EightBitFormIsWindows1252) {
    const QString text = QStringLiteral("a\u20AC\u00E9\u0160\u2122\u0081");
    const QByteArray bytes = ToAnsi(text);
    EXPECT_EQ(bytes, QByteArray("a\x80\xE9\x8A\x99\x81"));
    EXPECT_EQ(FromAnsi(bytes), text);
    EXPECT_EQ(ToAnsi(u"\u4E2D\u0080"), QByteArray("??"));
    EXPECT_EQ(TrimBlanksAndControls(u"\t x y \r\n"), QStringLiteral("x y"));
}

TEST(StringList, SortedListFindsAndDropsDuplicatesByItsRule) {
    TStringList list;
    list.SetSorted(true);
    for (const char* s : {"beta", "Alpha", "ALPHA", "gamma"})
        list.Add(QString::fromLatin1(s));
    EXPECT_EQ(list.Lines(), (QStringList{"Alpha", "beta", "gamma"}));
    int index = -1;
    EXPECT_TRUE(list.Find(QStringLiteral("GAMMA"), index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(list.Find(QStringLiteral("delta"), index));
    EXPECT_EQ(index, 2);
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf(QStringLiteral("alpha")), -1);
    list.SetDuplicates(dupError);
    EXPECT_THROW(list.Add(QStringLiteral("beta")), EZelvoError);
    EXPECT_EQ(list.Text(), QStringLiteral("Alpha\r\nbeta\r\ngamma\r\n"));
}

TEST(StringList, ExtendedListSortsByLocale) {
    TStringListEx list;
    list.AddStrings({QStringLiteral("f"), QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("e")});
    list.SetSorted(true);
    // Unlike code-unit order, B sorts between a and e.
    EXPECT_EQ(list.Lines(), (QStringList{"a", "B", "e", "f"}));
    EXPECT_EQ(list.IndexOf(QStringLiteral("b")), 1);
}
