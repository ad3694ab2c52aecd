/*
 * Checks how a type map list is filled, either from built-in rows or from comma-separated text,
 * and how it then finds the row for a source type and rewrites default expressions. The case table
 * runs through MapType, which repeats the caller's lookup sequence; the other tests read row
 * fields and counts directly. The direction given at load decides which rows and default rules
 * apply, so a list is loaded before it is queried.
 */
#include "schema/mapper/data_map_list.h"

#include "core/base/errors.h"

#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

// The caller's pattern: MapSrc, CheckSx, then InternalType or NewName + InternalSz.
QString MapType(TDataMapList& list, const QString& type) {
    TDataItemMap* row = nullptr;
    // A miss returns the source text unchanged, so a case whose Expected equals its Source, such
    // as money, passes whether or not a row was found.
    if (!list.MapSrc(type, row)) return type;
    // CheckSx has to run before the two Internal fields are read, because they hold the outcome
    // for the size of this lookup.
    row->CheckSx();
    // A filled InternalType replaces the whole result. Otherwise name and size are joined with
    // nothing between them, so the brackets must already be part of one of them.
    return row->InternalType.isEmpty() ? row->NewName + row->InternalSz : row->InternalType;
}

struct TTypeCase {
    TDataMapType Direction;
    const char* Source;
    const char* Expected;
};

// GoogleTest finds this by argument lookup and prints the source type instead of a byte dump of
// the struct.
void PrintTo(const TTypeCase& R, std::ostream* Os) {
    *Os << R.Source;
}

class DataMapTypes : public testing::TestWithParam<TTypeCase> {};

TEST_P(DataMapTypes, MapsWithSizeRules) {
    const TTypeCase& c = GetParam();
    TDataMapList list;
    // The rows follow from the direction; tests below pass another resource name and still get a
    // filled list.
    list.MapfromResource("SQLSVRResource", c.Direction);
    EXPECT_EQ(MapType(list, QString::fromUtf8(c.Source)), QString::fromUtf8(c.Expected)) << c.Source;
}

// The cases pair a size inside the target's limit with one beyond it: for fmtSSOR nvarchar(100)
// keeps its size as nvarchar2(100), while nvarchar(5000) turns into NCLOB with no size. The first
// case also shows that letter case and blanks around the brackets do not hinder a match.
const TTypeCase kTypeCases[] = {
    {fmtSSMY, "VarChar ( max )", "longtext"},
    {fmtSSMY, "varchar(100)", "varchar(100)"},
    {fmtSSMY, "nvarchar(max)", "longtext"},
    {fmtSSMY, "int", "int(11)"},
    {fmtSSMY, "decimal(10,2)", "decimal(10,2)"},
    // over the char limit the larger type keeps the source size (not char(-2))
    {fmtSSMY, "char(300)", "varchar(300)"},
    {fmtSSMY, "char(10)", "char(10)"},
    {fmtSSOR, "nvarchar(5000)", "NCLOB"},
    {fmtSSOR, "nvarchar(100)", "nvarchar2(100)"},
    // max becomes the large type (not varchar2(max))
    {fmtSSOR, "varchar(max)", "CLOB"},
    {fmtSSOR, "varbinary(max)", "BLOB"},
    {fmtSSOR, "binary(3000)", "BLOB"},
    {fmtSSOR, "bigint", "number(19)"},
    {fmtMYSS, "int(11)", "int"},
    {fmtMYSS, "bit", "varbinary(8)"},
    {fmtMYSS, "text", "nvarchar(max)"},
    {fmtMYSS, "varchar(9000)", "varchar(max)"},
    {fmtMYSS, "money", "money"},
    {fmtORSS, "timestamp with timezone", "datetimeoffset"},
    {fmtORSS, "number(60)", "numeric(53)"},
    {fmtORSS, "clob", "varchar(max)"},
    {fmtORMY, "char(300)", "varchar(300)"},
    {fmtORMY, "number(10,2)", "decimal(53)"},
    {fmtMYOR, "bit", "raw(8)"},
    {fmtMYOR, "varchar(5000)", "CLOB"},
    {fmtMYOR, "varchar(200)", "varchar2(200)"},
};

// Indexed by the numeric value of TDataMapType, so the order must follow the enum. A new direction
// needs an entry here, or the lookup reads past the end.
const char* const kDirectionNames[] = {"MYSS", "SSMY", "SSOR", "ORSS", "ORMY", "MYOR"};

INSTANTIATE_TEST_SUITE_P(Maps, DataMapTypes, testing::ValuesIn(kTypeCases),
                         [](const testing::TestParamInfo<TTypeCase>& info) {
                             // The index at the end keeps names unique, which GoogleTest demands.
                             // Case 8 becomes SSOR_nvarchar_100__8: both brackets turn into
                             // underscores, then the separator and the index follow.
                             std::string name =
                                 std::string(kDirectionNames[info.param.Direction]) + "_" + info.param.Source;
                             // GoogleTest takes only letters, digits and underscores in test
                             // names. The cast matters because isalnum is undefined for negative
                             // char values.
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name + "_" + std::to_string(info.index);
                         });

TEST(DataMapList, RowCountsAndFixedRows) {
    // These totals pin the built-in rows, so adding or removing a row for a direction means
    // changing its number here.
    const std::pair<TDataMapType, int> counts[] = {{fmtMYSS, 46}, {fmtSSMY, 35}, {fmtSSOR, 36},
                                                   {fmtORSS, 43}, {fmtORMY, 46}, {fmtMYOR, 46}};
    for (const auto& [direction, count] : counts) {
        TDataMapList list;
        list.MapfromResource("x", direction);
        EXPECT_EQ(list.Count(), count) << direction;
        EXPECT_EQ(list.DataMapType(), direction);
    }
    TDataMapList list;
    list.MapfromResource("x", fmtMYOR);
    TDataItemMap* row = nullptr;
    ASSERT_TRUE(list.MapSrc("BIGINT", row));
    EXPECT_EQ(row->NewPrec, 19); // number(10,0) would overflow
    EXPECT_EQ(row->NewScale, 0);
    // row still points at the BIGINT row from the lookup above, so the null check below proves
    // that a miss clears the pointer.
    ASSERT_TRUE(list.MapSrc("datetime2", row) == false);
    EXPECT_EQ(row, nullptr);
}

TEST(DataMapList, LoadingADirectionTwiceDoesNotDoubleRows) {
    TDataMapList list;
    list.MapfromResource("x", fmtORSS);
    list.MapfromResource("x", fmtORSS);
    EXPECT_EQ(list.Count(), 43);
    EXPECT_EQ(list.DefaultCount(), 3);
    list.MapfromResource("x", fmtSSMY);
    // Another direction adds its rows to those already loaded, 43 + 35 = 78, while DataMapType
    // reports the direction loaded last.
    EXPECT_EQ(list.Count(), 43 + 35);
    EXPECT_EQ(list.DataMapType(), fmtSSMY);
}

TEST(DataMapList, MapFromListSyntax) {
    // The long row fills source, new name, two flags, MaxValue, NewMaxSz, NewMaxType, NewPrec and
    // NewScale, in that order for all but the flags, whose equal values hide which comes first.
    // The row for aa stops after two fields.
    TDataMapList list;
    // apostrophes and line feeds are skipped; fields past the ninth are dropped; rows sort by source
    list.MapFromList("zz,ZZ,1,1, 10,5,big,3,4,extra\r\n'aa',AA\r", fmtMYSS);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item(0)->SrcName, "aa");
    // -2 is what NewPrec holds when the row leaves the field out.
    EXPECT_EQ(list.Item(0)->NewPrec, -2);
    const TDataItemMap* zz = list.Item(1);
    EXPECT_TRUE(zz->WantSize);
    EXPECT_TRUE(zz->HasMaxSz);
    // The text has a blank before 10, which the integer conversion has to accept.
    EXPECT_EQ(zz->MaxValue, 10);
    EXPECT_EQ(zz->NewMaxSz, "5");
    EXPECT_EQ(zz->NewMaxType, "big");
    EXPECT_EQ(zz->NewPrec, 3);
    EXPECT_EQ(zz->NewScale, 4);

    // a text without a final line break keeps its last row
    TDataMapList single;
    single.MapFromList("a,b", fmtMYSS);
    EXPECT_EQ(single.Count(), 1);

    // '*' rows match by containment
    TDataMapList star;
    star.MapFromList("*char,text\r", fmtMYSS);
    // nchar is not equal to char but contains it, which is enough for a row whose source starts
    // with a star.
    EXPECT_EQ(MapType(star, "nchar"), "text");
}

TEST(DataMapList, MalformedIntegerFieldRaises) {
    TDataMapList list;
    try {
        list.MapFromList("a,b,1,1,x1\r", fmtMYSS);
        FAIL() << "no error";
    } catch (const EZelvoError& e) {
        EXPECT_EQ(e.Message(), "'x1' is not a valid integer value");
    }
    // The bad value sits in the fifth field, after the names and flags were read, yet no
    // half-filled row stays in the list.
    EXPECT_EQ(list.Count(), 0);
}

TEST(DataMapList, DefaultRewrites) {
    TDataMapList ora;
    ora.MapfromResource("x", fmtORSS);
    EXPECT_EQ(ora.CvtDefault("  SYSDATE "), "sysdatetime()");
    // The whole expression is replaced, not just the word inside it; otherwise the result would be
    // to_char(sysdatetime()).
    EXPECT_EQ(ora.CvtDefault("to_char(sysdate)"), "sysdatetime()");
    EXPECT_EQ(ora.CvtDefault("sys_guid()"), "(newid())");
    EXPECT_EQ(ora.CvtDefault("user"), "user_name()");
    // whole words outside literals only
    EXPECT_EQ(ora.CvtDefault("'sysdate'"), "'sysdate'");
    EXPECT_EQ(ora.CvtDefault("username"), "username");
    // The doubled apostrophe does not end the literal, so user still counts as quoted text. Only
    // the outer blanks are trimmed.
    EXPECT_EQ(ora.CvtDefault(" 'it''s user' "), "'it''s user'");
    EXPECT_EQ(ora.CvtDefault("0"), "0");

    TDataMapList my;
    my.MapfromResource("x", fmtORMY);
    EXPECT_EQ(my.CvtDefault("CURRENT_TIMESTAMP"), "now()");
    EXPECT_EQ(my.CvtDefault("current_date"), "now()");

    TDataMapList none;
    none.MapfromResource("x", fmtSSMY);
    // For fmtSSMY getdate() is trimmed but not rewritten.
    EXPECT_EQ(none.CvtDefault(" getdate() "), "getdate()");
}

TEST(DataMapList, MapNamesReferenceIsNotOwnedWhenReplaced) {
    // Lives on the stack, so a list that deleted it would corrupt memory.
    TMapName external;
    external.Add()->SrcName = "dbo";
    {
        TDataMapList list;
        EXPECT_NE(list.MapNames(), nullptr);
        list.SetMapNames(&external);
        EXPECT_EQ(list.MapNames(), &external);
    }
    // The list is destroyed by now, so these reads show that it left the replaced map alone.
    EXPECT_EQ(external.Count(), 1);
    EXPECT_EQ(external.GetItem(0)->SrcName, "dbo");
}

} // namespace
