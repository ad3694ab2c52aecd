/*
 * Checks the per-table result of a data comparison, the bitmap that marks columns, and the
 * starting values of the record header. Writing one of the selection flags of a TDC_Result also
 * sets the selected total and the selection state for that outcome, whether it is written directly
 * or through the published property. The bitmap functions turn a column number into a byte and a
 * mask inside a TInfoArr, and columns outside its range are turned away.
 */
#include "core/base/errors.h"
#include "core/model/data_compare_result.h"

#include <gtest/gtest.h>

namespace {

QStringList PropNames(TClassRef Class) {
    QStringList Names;
    for (const TPropInfo& P : Class->Props())
        Names << P.Name();
    return Names;
}

TEST(DataCompareResult, PublishesItsStateInFileOrder) {
    const QStringList Expected = {"ObjectType",  "SrcName",    "SrcOwner",        "TgtName",      "TgtOwner",
                                  "Identical",   "InSource",   "InSourceSel",     "InSrcTotal",   "InSrcSelState",
                                  "Different",   "DiffSel",    "DiffSelTotal",    "DiffSelState", "InTarget",
                                  "InTargetSel", "InTgtTotal", "InTgtSelState",   "Options",      "Errors",
                                  "Completed",   "Filename",   "MappedTableIndex"};
    EXPECT_EQ(PropNames(TDC_Result::StaticClass()), Expected);
    const TPropInfo* Options = TDC_Result::StaticClass()->FindProp(u"Options");
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Kind(), TPropKind::Set);
    EXPECT_EQ(TDC_Result::StaticClass()->FindProp(u"Identical")->Kind(), TPropKind::Int64);
}

TEST(DataCompareResult, SelectingAnOutcomeTakesAllItsRowsAndRemembersAManualPick) {
    TDC_Result R;
    R.Different = 40;
    R.DiffSelState = 2; // the user had picked single rows
    // Selecting the outcome copies its row count into the selected total, so 40 different rows
    // give 40. State 2 is recorded in HadManual before it is replaced by 1.
    R.WriteDiffSel(true);
    EXPECT_TRUE(R.GetDiffSel());
    EXPECT_EQ(R.DiffSelTotal, 40);
    EXPECT_EQ(R.DiffSelState, 1);
    EXPECT_TRUE(R.HadManual);

    // Clearing sets total and state back to 0 but keeps HadManual, so the earlier pick of single
    // rows is still known.
    R.WriteDiffSel(false);
    EXPECT_EQ(R.DiffSelTotal, 0);
    EXPECT_EQ(R.DiffSelState, 0);
    EXPECT_TRUE(R.HadManual);

    // The other outcomes keep their own counts; a state other than 2 leaves HadManual alone.
    TDC_Result S;
    S.InSource = 3;
    S.InTarget = 5;
    S.WriteInSourceSel(true);
    S.WriteInTargetSel(true);
    EXPECT_EQ(S.InSrcTotal, 3);
    EXPECT_EQ(S.InTgtTotal, 5);
    EXPECT_EQ(S.InSrcSelState, 1);
    EXPECT_EQ(S.InTgtSelState, 1);
    EXPECT_FALSE(S.HadManual);
    EXPECT_EQ(S.DiffSelTotal, 0);
}

TEST(DataCompareResult, SelectionWritersRunWhenSetByName) {
    TDC_Result R;
    R.InTarget = 9;
    // Both checks below depend on the writer having run: storing just the flag would leave total
    // and state unchanged.
    ASSERT_TRUE(TDC_Result::StaticClass()->FindProp(u"InTargetSel")->SetOrd(&R, 1));
    EXPECT_EQ(R.InTgtTotal, 9);
    EXPECT_EQ(R.InTgtSelState, 1);
}

TEST(DataCompareResult, DisplayTargetJoinsOwnerOnlyWhenPresent) {
    TDC_Result R;
    R.TgtName = "Orders";
    EXPECT_EQ(R.DisplayTarget(), "Orders");
    R.TgtOwner = "dbo";
    EXPECT_EQ(R.DisplayTarget(), "dbo.Orders");
}

// Byte 0 holds no column bits, so column 0 starts at byte 1. Column 10 is in byte 10 / 8 + 1 = 2
// with mask 1 << (10 % 8) = 4. A negative column still gets a mask, 1.
TEST(InfoBits, AddressColumnsByByteAndMask) {
    EXPECT_EQ(InfoByteIndex(0), 1);
    EXPECT_EQ(InfoByteIndex(8), 2);
    EXPECT_EQ(InfoByteIndex(10), 2);
    EXPECT_EQ(InfoBitMask(7), 128);
    EXPECT_EQ(InfoBitMask(8), 1);
    EXPECT_EQ(InfoBitMask(10), 4);
    EXPECT_EQ(InfoBitMask(-3), 1);
}

TEST(InfoBits, SetAndReadStayInsideTheArray) {
    TInfoArr Info{};
    // Byte 0 lies in front of the column bits. It is set here so that the last check can show that
    // setting and clearing bits left it alone.
    Info[0] = 1;
    EXPECT_TRUE(SetInfoBit(Info, 10));
    // The last column that fits: 1023 / 8 + 1 = 128 and 1 << 7 = 128.
    EXPECT_TRUE(SetInfoBit(Info, 1023));
    EXPECT_EQ(Info[2], 4);
    EXPECT_EQ(Info[128], 128);
    EXPECT_TRUE(InfoBitSet(Info, 10));
    EXPECT_FALSE(InfoBitSet(Info, 11));

    // Columns past the bitmap have no bit: nothing outside bytes 1..128 changes, and they read as clear.
    TInfoArr Before = Info;
    EXPECT_FALSE(SetInfoBit(Info, 1024));
    EXPECT_FALSE(SetInfoBit(Info, 5000));
    EXPECT_FALSE(SetInfoBit(Info, -1));
    EXPECT_EQ(Info, Before);
    // A table with more columns is refused, never compared as partly equal.
    EXPECT_NO_THROW(CheckInfoArrColumns(QStringLiteral("dbo.Wide"), 1024));
    try {
        // Columns count from 0, so 1024 of them end at column 1023 and still fit. One more has no
        // bit, and the error must name the table and its column count.
        CheckInfoArrColumns(QStringLiteral("dbo.Wide"), 1025);
        ADD_FAILURE() << "accepted";
    } catch (const EZelvoError& E) {
        EXPECT_TRUE(E.Message().contains(QLatin1String("dbo.Wide has 1025 columns"))) << E.what();
    }
    EXPECT_FALSE(InfoBitSet(Info, 1024));
    EXPECT_FALSE(InfoBitSet(Info, -1));

    // The third argument false clears the bit.
    SetInfoBit(Info, 10, false);
    EXPECT_FALSE(InfoBitSet(Info, 10));
    EXPECT_EQ(Info[0], 1);
}

TEST(DataCompareRecords, StartEmptyWithNoFirstDifference) {
    // -1 means no difference yet, because 0 could be taken for a real position.
    DataCompare::TDataHeader H;
    EXPECT_EQ(H.FirstDiff[0], -1);
    EXPECT_EQ(H.FirstDiff[2], -1);
    EXPECT_EQ(H.TotalRows[4], 0);
    EXPECT_EQ(H.Info[0], 0);
}

} // namespace
