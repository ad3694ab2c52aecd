/*
 * Checks the text and number rules that the SQL Server schema code applies to types, names,
 * defaults and collations, and the labels and lookups of the replication records. The size texts
 * run from a table: a SizeCase row goes through SQLSizeText and the answer is compared with the
 * row's expected string. The remaining tests feed literal input straight to the rule functions or
 * to records they fill themselves. The temporary login password is program-wide state, so the test
 * that changes it puts the old value back.
 */
#include "schema/sqlserver/sqlserver_rules.h"

#include <gtest/gtest.h>

#include "schema/sqlserver/sqlserver_replication.h"
#include "tests/support/qstring_printer.h"

namespace {

// One row of the size table. In the rows -1 fills a precision or scale the type does not use,
// while a raw size of -1 is real input: a length without a limit.
struct SizeCase {
    const char* Name;
    const char* BaseType;
    int RawSize;
    int Precision;
    int Scale;
    TSizeTextRule Rule;
    const char* Expected;
};

// GoogleTest finds this overload through the argument's type and prints the row's name in a
// failure instead of the raw bytes of the struct.
void PrintTo(const SizeCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class SizeTextTest : public testing::TestWithParam<SizeCase> {};

TEST_P(SizeTextTest, GivesTheSizeTextOfTheLevel) {
    const SizeCase& C = GetParam();
    EXPECT_EQ(SQLSizeText(QString::fromLatin1(C.BaseType), C.RawSize, C.Precision, C.Scale, C.Rule),
              QString::fromLatin1(C.Expected));
}

// The two levels differ only in the first flag. With it a raw size of -1 becomes the largest plain
// length, 4000 for nvarchar and 8000 for varchar; without it -1 is passed through.
const TSizeTextRule Level2005{false, true};
const TSizeTextRule Level2000{true, true};

// Raw sizes count bytes: nchar halves 100 to 50 characters, while varbinary keeps its 16. Decimal
// ignores its 9 bytes and gives "18, 2"; time gives its scale, but an empty text under a
// default-made rule. The row names become part of the test names, so they must be unique and
// without blanks.
INSTANTIATE_TEST_SUITE_P(Sizes, SizeTextTest,
                         testing::Values(SizeCase{"NVarcharMax2005", "nvarchar", -1, -1, -1, Level2005, "-1"},
                                         SizeCase{"NVarcharMax2000", "nvarchar", -1, -1, -1, Level2000, "4000"},
                                         SizeCase{"VarcharMax2005", "varchar", -1, -1, -1, Level2005, "-1"},
                                         SizeCase{"VarcharMax2000", "varchar", -1, -1, -1, Level2000, "8000"},
                                         SizeCase{"NCharHalves", "nchar", 100, -1, -1, Level2005, "50"},
                                         SizeCase{"Decimal", "decimal", 9, 18, 2, Level2005, "18, 2"},
                                         SizeCase{"TimeScale", "time", 5, -1, 7, Level2005, "7"},
                                         SizeCase{"TimeWithoutRuleIsEmpty", "time", 5, -1, 7, TSizeTextRule{}, ""},
                                         SizeCase{"Varbinary", "varbinary", 16, -1, -1, Level2005, "16"},
                                         SizeCase{"IntHasNoSize", "int", 4, -1, -1, Level2005, ""}),
                         [](const testing::TestParamInfo<SizeCase>& Info) { return std::string(Info.param.Name); });

TEST(SQLServerRules, BracketNameDoublesClosingBrackets) {
    EXPECT_EQ(SQLBracketName(QStringLiteral("Order Items")), QStringLiteral("[Order Items]"));
    // Inside brackets a single ] would end the name, so it is doubled: a]b is written [a]]b].
    EXPECT_EQ(SQLBracketName(QStringLiteral("a]b")), QStringLiteral("[a]]b]"));
}

TEST(SQLServerRules, TrailingGoIsStrippedOnlyWithItsLineBreak) {
    EXPECT_EQ(StripTrailingGo(QStringLiteral("SELECT 1\r\nGO\r\n")), QStringLiteral("SELECT 1\r\n"));
    // GO at the very end of the text, with no line break after it, is left alone. When it is cut,
    // the line break before it stays.
    EXPECT_EQ(StripTrailingGo(QStringLiteral("SELECT 1\r\nGO")), QStringLiteral("SELECT 1\r\nGO"));
    EXPECT_EQ(StripTrailingGo(QString()), QString());
}

TEST(SQLServerRules, IndexLevelFromClassName) {
    EXPECT_EQ(IndexLevelFromClassName(QStringLiteral("TSQLIndex")), 2000);
    EXPECT_EQ(IndexLevelFromClassName(QStringLiteral("TSQL2005Index")), 2005);
    // The AZ names hold no year, so they map to fixed levels: AZ to 2006, just above 2005, and
    // AZ12 to 2014. The 12 is not read as a year.
    EXPECT_EQ(IndexLevelFromClassName(QStringLiteral("TSQLAZIndex")), 2006);
    EXPECT_EQ(IndexLevelFromClassName(QStringLiteral("TSQLAZ12Index")), 2014);
    EXPECT_EQ(IndexLevelFromClassName(QStringLiteral("TSQL2019Index")), 2019);
    // A name without the TSQL part falls back to 2000, the same level as the plain TSQLIndex.
    EXPECT_EQ(IndexLevelFromClassName(QStringLiteral("TIndex")), 2000);
}

TEST(SQLServerRules, DowngradeReplacesNewerTypes) {
    // The bracketed length is dropped along with the old type: datetimeoffset(7) becomes a bare
    // datetime.
    EXPECT_EQ(DowngradeSQLDataType(QStringLiteral("datetimeoffset(7)"), 2), QStringLiteral("datetime"));
    EXPECT_EQ(DowngradeSQLDataType(QStringLiteral("date"), 2), QStringLiteral("datetime"));
    EXPECT_EQ(DowngradeSQLDataType(QStringLiteral("geography"), 2), QStringLiteral("varchar"));
    // The second argument decides how far down the type has to go: at 1 xml turns into ntext, at 2
    // it is kept.
    EXPECT_EQ(DowngradeSQLDataType(QStringLiteral("xml"), 1), QStringLiteral("ntext"));
    EXPECT_EQ(DowngradeSQLDataType(QStringLiteral("xml"), 2), QStringLiteral("xml"));
    EXPECT_EQ(DowngradeSQLDataType(QStringLiteral("datetime"), 2), QStringLiteral("datetime"));

    // The last argument names the number that is asked for, since a replaced type changes all
    // three: a datetimeoffset's precision 34 becomes datetime's 23, its scale 7 becomes 3, and the
    // raw size of a date goes from 3 to 8 bytes.
    EXPECT_EQ(
        DowngradeSQLSize(QStringLiteral("datetimeoffset"), QStringLiteral("datetime"), 34, QStringLiteral("Precision")),
        23);
    EXPECT_EQ(
        DowngradeSQLSize(QStringLiteral("datetimeoffset"), QStringLiteral("datetime"), 7, QStringLiteral("Scale")), 3);
    EXPECT_EQ(DowngradeSQLSize(QStringLiteral("date"), QStringLiteral("datetime"), 3, QStringLiteral("RawSize")), 8);
    // The unlimited -1 of a geography becomes a fixed length of 50 for the varchar that takes its
    // place.
    EXPECT_EQ(DowngradeSQLSize(QStringLiteral("geography"), QStringLiteral("varchar"), -1, QStringLiteral("RawSize")),
              50);
    // The same type on both sides means that nothing was replaced, so the size passes through as
    // it is.
    EXPECT_EQ(DowngradeSQLSize(QStringLiteral("int"), QStringLiteral("int"), 4, QStringLiteral("RawSize")), 4);
}

TEST(SQLServerRules, MySQLCollationMarkerComesAfterTheLastUnderscore) {
    EXPECT_EQ(SQLCollationFromMySQL(QStringLiteral("latin1_swedish_ci")), QStringLiteral("Latin1_General_CI_AI"));
    // The part after the last underscore decides. Here that is cs, which gives CS_AI; the as in
    // front of it has no effect.
    EXPECT_EQ(SQLCollationFromMySQL(QStringLiteral("utf8mb4_0900_as_cs")), QStringLiteral("Latin1_General_CS_AI"));
    // bin2 maps to the strictest of the three results, sensitive to both case and accents.
    EXPECT_EQ(SQLCollationFromMySQL(QStringLiteral("utf8mb4_bin2")), QStringLiteral("Latin1_General_CS_AS"));
    EXPECT_TRUE(IsMySQLUnicodeCollation(QStringLiteral("UTF8mb4_general_ci")));
    EXPECT_FALSE(IsMySQLUnicodeCollation(QStringLiteral("latin1_swedish_ci")));
}

TEST(SQLServerRules, EnumRawSizeIsTwiceTheLongestMemberWithItsQuotes) {
    // The longest member is 'bbb', five characters with its quotes, at two bytes each: 10. For
    // 'xy' it is four characters, so 8. The keyword may be enum or SET, in either case.
    EXPECT_EQ(MySQLEnumRawSize(QStringLiteral("enum('a','bbb')")), 10);
    EXPECT_EQ(MySQLEnumRawSize(QStringLiteral("SET('xy')")), 8);
}

TEST(SQLServerRules, MySQLDefaultsGetSQLServerBrackets) {
    // Numbers get two pairs of brackets; text gets one pair and the N prefix of a Unicode literal.
    EXPECT_EQ(MySQLDefaultForSQL(QStringLiteral("0"), QStringLiteral("int")), QStringLiteral("((0))"));
    EXPECT_EQ(MySQLDefaultForSQL(QStringLiteral("'abc'"), QStringLiteral("nvarchar")), QStringLiteral("(N'abc')"));
    // SQL Server has no date of zeros, so it is replaced with 1899-12-30, here without the N
    // prefix.
    EXPECT_EQ(MySQLDefaultForSQL(QStringLiteral("'0000-00-00 00:00:00'"), QStringLiteral("datetime")),
              QStringLiteral("('1899-12-30')"));
    // An empty result leaves the column without a default, as for current_timestamp on a datetime2
    // and for any value tried on a timestamp column.
    EXPECT_EQ(MySQLDefaultForSQL(QStringLiteral("current_timestamp"), QStringLiteral("datetime2")), QString());
    EXPECT_EQ(MySQLDefaultForSQL(QStringLiteral("1"), QStringLiteral("timestamp")), QString());
}

TEST(SQLServerRules, TemporaryLoginPasswordIsASetting) {
    // The password is shared by the whole process. It is kept here and set again at the end, or
    // later tests would see the changed one.
    const QString Default = TempLoginPassword();
    EXPECT_EQ(Default.size(), 9);
    SetTempLoginPassword(QStringLiteral("Other#Pw1"));
    EXPECT_EQ(TempLoginPassword(), QStringLiteral("Other#Pw1"));
    SetTempLoginPassword(Default);
}

TEST(SQLServerReplication, ArticleAndSubscriptionTexts) {
    TSQLRepArticle Article;
    Article.Status = 17;
    // The result is more than a masked bit: 17 (16 + 1) gives 16, but 16 without the lowest bit
    // gives 0.
    EXPECT_EQ(Article.CalcStatus(), 16);
    Article.Status = 16;
    EXPECT_EQ(Article.CalcStatus(), 0);
    // 263 is 256 + 4 + 2 + 1, and the text is put together from parts. 1 alone gives "logbased",
    // so the higher bits add "indexed view" before it and "manualboth" after it.
    Article.AType = 263;
    EXPECT_EQ(Article.CalcType(), QStringLiteral("indexed view logbased manualboth"));
    Article.AType = 1;
    EXPECT_EQ(Article.CalcType(), QStringLiteral("logbased"));
    Article.Pre_Creation_Cmd = 3;
    EXPECT_EQ(Article.PreCreateCmdName(), QStringLiteral("truncate"));
    EXPECT_EQ(Article.IdentRangeOptionAsStr(), QStringLiteral("none"));
    // Eight raw bytes come back as sixteen upper-case hexadecimal digits, with the leading zeros
    // kept.
    Article.Schema_Option = QByteArray::fromHex("00000000080350DF");
    EXPECT_EQ(Article.SchemaOptionsStr(), QStringLiteral("00000000080350DF"));
}

TEST(SQLServerReplication, PublicationLookupsIgnoreCase) {
    TSQLRepPublish Publish;
    TSQLRepPubs* Pub = Publish.AddPubs();
    Pub->PubName = QStringLiteral("SalesPub");
    TSQLRepSubs* Sub = Publish.AddSubscription();
    // The subscription refers to its publication by name alone, here in another case than the
    // publication's own spelling.
    Sub->PubName = QStringLiteral("SALESPUB");
    Sub->Sub_Type = 1;
    EXPECT_EQ(Publish.GetPub(Sub), Pub);
    // The answer comes from the subscriptions: Sub_Type 1 is a pull, and it makes the publication
    // of that name a pull one. A name without a subscription gives false.
    EXPECT_TRUE(Publish.IsPullPublish(QStringLiteral("salespub")));
    EXPECT_FALSE(Publish.IsPullPublish(QStringLiteral("Other")));
    EXPECT_EQ(Sub->SubTypeName(), QStringLiteral("Pull"));
    Publish.ClearSubscriptions();
    // Clearing removes the items but leaves a list that can still be asked for its count.
    EXPECT_EQ(Publish.ReadSubscriptions()->Count(), 0);
}

} // namespace
