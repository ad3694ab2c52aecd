/*
 * Tests the compare engine on rows built in memory, then the scripts that the MySQL, SQL Server
 * and Oracle writers make from its stored results. A test maps its tables with AddTable and calls
 * Run, which gives a new engine two TRowsReader objects and compares; Result and Stored read the
 * outcome. The script fixtures derive from the engine fixture: their Script passes a copy of the
 * map and the engine's results to a project of its own, so the tests look at Result before they
 * call it. The rows of each side have to be given in ascending key order, unless the test is about
 * the failure.
 */
#include "compare/script_environment.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/constraint.h"
#include "core/model/general_definition.h"
#include "core/project/data_compare_project.h"
#include "datacompare/dc_engine.h"
#include "datacompare/mysql_data_script.h"
#include "datacompare/oracle_data_script.h"
#include "datacompare/sqlsvr_data_script.h"
#include "schema/mysql/mysql_registration.h"
#include "schema/mysql/mysql_schema.h"
#include "schema/mysql/mysql_table.h"
#include "startup/startup.h"
#include "tests/datacompare/dc_oracle_target.h"
#include "tests/datacompare/dc_script_golden.h"
#include "tests/support/oci_double_scope.h"

#include "core/model/alert_list.h"
#include "core/model/base_list.h"
#include "core/model/data_compare_result.h"
#include "core/options/data_compare_options.h"
#include "core/options/data_script_options.h"
#include "core/options/options.h"
#include "core/project/dc_table.h"
#include "core/script/script_exec.h"
#include "core/settings/base_connection.h"
#include "core/settings/system_settings.h"
#include "oracle/oracle_physical_connect.h"
#include "tests/support/qstring_printer.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

using DataCompare::TIndexData;

// One cell as a reader would deliver it. Code is the value type, and a null still needs the code
// of its column, because the first row decides the column types.
struct TV {
    int Code = 9;
    bool Null = false;
    QByteArray Bytes;
    quint8 NumForm0 = 0;
};

TV Int(qint32 V) {
    return {9, false, QByteArray(reinterpret_cast<const char*>(&V), 4)};
}
TV Txt(const char* S) {
    return {1, false, QByteArray(S)};
}
TV Num(const char* S) {
    return {2, false, QByteArray(S), 1};
}
TV Null(int Code) {
    return {Code, true, {}};
}
// Adds LowByteDelta to the first byte in memory, which is the lowest one on a little-endian
// machine. For 1.5 that byte is 0, so a delta of 9 makes it 9 and nothing carries into the next
// byte.
TV Dbl(double V, int LowByteDelta = 0) {
    QByteArray B(reinterpret_cast<const char*>(&V), 8);
    B[0] = char(quint8(B[0]) + LowByteDelta);
    return {16, false, B};
}

using TRow = std::vector<TV>;

// A reader of rows written in the test, in the order given.
class TRowsReader : public TBaseDataReader {
public:
    // First copies Rows and not the parameter, which has been moved from by then. This depends on
    // Rows being declared before First, as members are built in the order of their declaration.
    explicit TRowsReader(std::vector<TRow> R) : Rows(std::move(R)), First(Rows) {}
    std::vector<TRow> Rows;
    // Rows of the table "u", when given; other tables read the first rows.
    std::optional<std::vector<TRow>> ForU;
    std::vector<TRow> First;
    size_t At = 0;
    bool Opened = false;
    bool ValidateConnection() override { return true; }
    bool Prepare(TDCTable* T) override {
        TBaseDataReader::Prepare(T);
        // One reader serves all tables of a run, so each Prepare chooses the rows again and starts
        // at the top. The source name decides on both sides, which works because AddTable gives
        // both the same name.
        Rows = T->SrcTable == QLatin1String("u") && ForU ? *ForU : First;
        At = 0;
        Opened = true;
        std::vector<TZelvoData> Heads;
        // Without rows there is nothing to take the width from, so the reader reports Columns
        // cells of code 9. The default of 2 fits the usual table of AddTable.
        const size_t Width = Rows.empty() ? Columns : Rows[0].size();
        for (size_t I = 0; I < Width; ++I) {
            TZelvoData H;
            // The types come from the first row alone, and later rows are read under them. A first
            // row with a null key is therefore written as Null(9) when the keys below it are
            // integers.
            H.ValType = quint8(Rows.empty() ? 9 : Rows[0][I].Code);
            H.NumForm[0] = Rows.empty() ? 0 : Rows[0][I].NumForm0;
            if (H.ValType == 16) H.NumForm[1] = 255;
            H.Sz = 8;
            Heads.push_back(H);
        }
        AllocateCells(Heads);
        return true;
    }
    // Also true before Prepare and after Close, so that Next does not move a reader that has no
    // table open.
    bool Eof() const override { return !Opened || At >= Rows.size(); }
    void Next() override {
        if (!Eof()) ++At;
    }
    bool Close() override {
        Opened = false;
        return false;
    }
    // Reads the row at At and must not be called at Eof, since the index is not tested. It returns
    // 8 for each cell plus the size that SetCellBytes left in ActualSz: an integer and a text of
    // one letter make 8 + 4 + 8 + 1 = 21.
    qint64 FillRecData() override {
        qint64 Size = 0;
        for (int I = 0; I < CellCount(); ++I) {
            const TV& V = Rows[At][size_t(I)];
            TZelvoData& C = Cell(I);
            Size += 8;
            C.Status = V.Null ? ZelvoCellNull : 0;
            SetCellBytes(C, I, V.Bytes.constData(), V.Bytes.size());
            Size += C.ActualSz;
        }
        return Size;
    }
    // Codes 1 to 4 and 31 count as text; the integers (9) and doubles (16) of these tests do not.
    bool KnownStrTypes(int Code) const override { return (Code >= 1 && Code <= 4) || Code == 31; }
    size_t Columns = 2;
};

struct TStored {
    int Status;
    std::vector<QByteArray> Values;
    std::vector<bool> Changed;
};

class DCEngine : public testing::Test {
protected:
    void SetUp() override {
        Settings.WriteTempfolder(Dir.path());
        Options.WriteOptionsType(otMySQLDataComp);
        // Both case options are set off here, so that texts and keys differ by case unless a test
        // asks otherwise.
        Options.ReadDataCompareOptions()->SetIgnoreCase(false);
        Options.ReadDataCompareOptions()->SetIgnoreKeyCase(false);
    }
    // A table keyed by its first column, comparing the rest.
    TDCTable* AddTable(const QString& Name, int Columns = 2, int KeyColumn = 0) {
        TDCTable* T = Tables.Add();
        T->SrcTable = T->TgtTable = Name;
        T->WriteSelected(true);
        for (int I = 0; I < Columns; ++I) {
            TDCColumn* C = T->MappedCols()->Add();
            // Both sides get the same name, c0, c1 and so on. These are the names that the
            // expected scripts below contain.
            C->SrcCol = C->TgtCol = QStringLiteral("c%1").arg(I);
            C->Selected = true;
            // The key column alone gets a place in the key. The others are selected and are
            // compared as values.
            if (I == KeyColumn) C->IndexPos = 0;
        }
        return T;
    }
    TDataStatus Run(std::vector<TRow> Src, std::vector<TRow> Tgt, bool WithOptions = true) {
        // The map keeps the states of the run before, as a project's does: the engine starts them anew.
        E = std::make_unique<TBaseDCEngine>(0);
        auto S = std::make_unique<TRowsReader>(std::move(Src));
        auto T = std::make_unique<TRowsReader>(std::move(Tgt));
        // Rows for the table u are taken from the members, so a test sets SrcU and TgtU before
        // Run. Without them u reads the same rows as the first table.
        S->ForU = SrcU;
        T->ForU = TgtU;
        SrcRows = S.get();
        E->SetSrcReader(std::move(S));
        E->SetTgtReader(std::move(T));
        // A null pointer is a case of its own: the engine then compares without regard to case, as
        // a test below shows.
        E->SetLoadOptions(WithOptions ? &Options : nullptr);
        E->SetSysSettings(&Settings);
        E->Tables = &Tables;
        E->StoreIdenticalData = StoreIdentical;
        // Time stands still unless a test moves Clock in its Progress handler. This is what makes
        // the progress texts the same in each run.
        E->TickClock = [this] { return Clock; };
        E->OnProcess = Progress;
        return E->Compare();
    }
    TDC_Result* Result(int I = 0) { return E->DataResults()->Item<TDC_Result>(I); }
    // Reads a result file back in stored order and, on the way, leaves its header in Header, so a
    // test that checks Header calls this first. A null comes out as the text NULL, which a real
    // text of that spelling would equal.
    std::vector<TStored> Stored(int I = 0) {
        std::vector<TStored> Out;
        TDCResultReader R;
        QString Error;
        // EXPECT and not ASSERT, since a gtest assertion that returns can only stand in a function
        // without a return value.
        EXPECT_TRUE(R.Open(Result(I)->Filename, Error)) << Error.toStdString();
        for (quint32 N = 0; N < R.RecordCount(); ++N) {
            TIndexData Rec;
            TDCRowCells Row;
            EXPECT_TRUE(R.ReadRecord(N, Rec, Error) && R.ReadRow(Rec, Row, Error)) << Error.toStdString();
            TStored S{Rec.Status, {}, {}};
            for (const TZelvoData& C : Row.Cells) {
                S.Values.push_back(ZelvoCellIsNull(C) ? QByteArray("NULL") : QByteArray(C.Value, C.ActualSz));
                S.Changed.push_back((C.Status & ZelvoCellChanged) != 0);
            }
            Out.push_back(S);
        }
        Header = R.Header();
        return Out;
    }
    QString AlertText() {
        QString S;
        for (int I = 0; I < E->Alerts().Count(); ++I)
            S += E->Alerts().AlertItem(I)->Msg + u'\n';
        return S;
    }

    // Declared first and so destroyed last: the folder is still there when the engine goes. For
    // the same reason E stands after the settings, options and map whose addresses it is given.
    QTemporaryDir Dir;
    TSystemSettings Settings;
    TOptions Options;
    TDC_Tables Tables;
    std::unique_ptr<TBaseDCEngine> E;
    TRowsReader* SrcRows = nullptr;
    bool StoreIdentical = true;
    qint64 Clock = 1000;
    TDataProgress Progress;
    std::optional<std::vector<TRow>> SrcU, TgtU;
    DataCompare::TDataHeader Header;
};

TEST_F(DCEngine, MergesOneSidedIdenticalAndChangedRowsInKeyOrder) {
    AddTable(QStringLiteral("t"), 3);
    ASSERT_EQ(Run({{Int(1), Txt("a"), Txt("x")}, {Int(2), Txt("b"), Txt("y")}, {Int(3), Txt("c"), Txt("z")}},
                  {{Int(2), Txt("b"), Txt("y")}, {Int(3), Txt("c"), Txt("Z")}, {Int(4), Txt("d"), Txt("w")}}),
              dsDone)
        << AlertText().toStdString();
    const TDC_Result& R = *Result();
    EXPECT_EQ(R.InSource, 1);
    EXPECT_EQ(R.Identical, 1);
    EXPECT_EQ(R.Different, 1);
    EXPECT_EQ(R.InTarget, 1);
    EXPECT_TRUE(R.Completed);
    EXPECT_EQ(Tables.GetItem(0)->CompareState, TCompareState::csDone);
    const auto S = Stored();
    ASSERT_EQ(S.size(), 5u);
    // Key 1 is only in the source (1), key 2 is equal (0), key 3 differs by z against Z and is
    // stored as its source half (3) and target half (4), and key 4 is only in the target (2). Four
    // keys thus make five records.
    const int Statuses[] = {1, 0, 3, 4, 2};
    for (size_t I = 0; I < 5; ++I)
        EXPECT_EQ(S[I].Status, Statuses[I]) << I;
    // Only the differing cell of both halves is marked, and only its bit.
    EXPECT_EQ(S[2].Changed, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(S[3].Changed, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(S[3].Values[2], "Z");
    EXPECT_FALSE(InfoBitSet(Header.Info, 0));
    EXPECT_FALSE(InfoBitSet(Header.Info, 1));
    // The header marks each column that differed in some row, by its place in the table. Only the
    // third column did, so only bit 2 is set.
    EXPECT_TRUE(InfoBitSet(Header.Info, 2));
    EXPECT_EQ(Header.Info[0], 1);
    EXPECT_EQ(Header.LoadType, 0);
}

TEST_F(DCEngine, IdenticalTablesKeepTheUnchangedMark) {
    AddTable(QStringLiteral("t"));
    ASSERT_EQ(Run({{Int(1), Txt("a")}, {Int(2), Txt("b")}}, {{Int(1), Txt("a")}, {Int(2), Txt("b")}}), dsDone);
    EXPECT_EQ(Result()->Identical, 2);
    const auto S = Stored();
    ASSERT_EQ(S.size(), 2u);
    EXPECT_EQ(S[0].Status, 0);
    // Without a changed row the first byte of Info stays at 99, where the test above, with a
    // change, finds 1.
    EXPECT_EQ(Header.Info[0], 99);
}

TEST_F(DCEngine, NullKeysComeFirstAndMatchEachOther) {
    AddTable(QStringLiteral("t"));
    // The two null keys match and their rows are identical. After them 1 is lower than 2, so it is
    // found only in the source, and 2 only in the target.
    ASSERT_EQ(Run({{Null(9), Txt("n")}, {Int(1), Txt("a")}}, {{Null(9), Txt("n")}, {Int(2), Txt("b")}}), dsDone)
        << AlertText().toStdString();
    const auto S = Stored();
    ASSERT_EQ(S.size(), 3u);
    EXPECT_EQ(S[0].Status, 0);
    EXPECT_EQ(S[0].Values[0], "NULL");
    EXPECT_EQ(S[1].Status, 1);
    EXPECT_EQ(S[2].Status, 2);
}

TEST_F(DCEngine, KeyCaseFollowsIgnoreKeyCase) {
    AddTable(QStringLiteral("t"));
    ASSERT_EQ(Run({{Txt("abc"), Txt("1")}}, {{Txt("ABC"), Txt("1")}}), dsDone);
    auto S = Stored();
    ASSERT_EQ(S.size(), 2u);
    // Capital letters have lower codes than small ones, A being 65 and a being 97. The target row
    // is therefore passed first, as one without a partner.
    EXPECT_EQ(S[0].Status, 2) << "ABC sorts first";
    EXPECT_EQ(S[1].Status, 1);
    // With key case ignored the same two rows become one pair. The options object is shared
    // between the runs, so the second Run sees the new value.
    Options.ReadDataCompareOptions()->SetIgnoreKeyCase(true);
    ASSERT_EQ(Run({{Txt("abc"), Txt("1")}}, {{Txt("ABC"), Txt("1")}}), dsDone);
    EXPECT_EQ(Result()->Identical, 1);
}

TEST_F(DCEngine, NumberTextKeysOrderByValue) {
    AddTable(QStringLiteral("t"));
    // As text, 10.50 would sort before 9 and the source would seem out of order. By value the
    // order is -1, 9, 10.5, and 10.50 and 10.5 are one key, which leaves one row on each side
    // alone.
    ASSERT_EQ(Run({{Num("9"), Txt("a")}, {Num("10.50"), Txt("b")}}, {{Num("-1"), Txt("z")}, {Num("10.5"), Txt("b")}}),
              dsDone)
        << AlertText().toStdString();
    const TDC_Result& R = *Result();
    EXPECT_EQ(R.InTarget, 1);
    EXPECT_EQ(R.InSource, 1);
    EXPECT_EQ(R.Identical, 1);
}

TEST_F(DCEngine, DoublesWithinNineUnitsOfTheLowestByteAreEqual) {
    AddTable(QStringLiteral("t"));
    // The first pair differs by 9 in the lowest byte and still counts as equal; the second differs
    // by 10 and is changed.
    ASSERT_EQ(Run({{Int(1), Dbl(1.5)}, {Int(2), Dbl(1.5)}}, {{Int(1), Dbl(1.5, 9)}, {Int(2), Dbl(1.5, 10)}}), dsDone);
    EXPECT_EQ(Result()->Identical, 1);
    EXPECT_EQ(Result()->Different, 1);
}

// A DATE (day number) against a DATETIME (milliseconds) compares by value: midnight is the same day.
TEST_F(DCEngine, ADateAndADateTimeCompareByValue) {
    AddTable(QStringLiteral("t"));
    // Code 21 holds the day as a four-byte number and code 23 the milliseconds as a double, both
    // counted from the same start.
    const auto Day = [](qint32 D) { return TV{21, false, QByteArray(reinterpret_cast<const char*>(&D), 4)}; };
    const auto At = [](double Ms) { return TV{23, false, QByteArray(reinterpret_cast<const char*>(&Ms), 8)}; };
    constexpr qint32 D = 737425; // 2020-01-01
    // 737425 * 86,400,000 is 63,713,520,000,000, which a double holds exactly, so the one
    // millisecond added in row 2 is not lost. Row 3 sets the next day against this midnight and
    // differs by a whole day.
    constexpr double Midnight = double(D) * 86400000.0;
    ASSERT_EQ(Run({{Int(1), Day(D)}, {Int(2), Day(D)}, {Int(3), Day(D + 1)}},
                  {{Int(1), At(Midnight)}, {Int(2), At(Midnight + 1)}, {Int(3), At(Midnight)}}),
              dsDone)
        << AlertText().toStdString();
    EXPECT_EQ(Result()->Identical, 1);
    EXPECT_EQ(Result()->Different, 2);
}

TEST_F(DCEngine, AnEmptySourceLeavesEveryTargetRowOnlyInTheTarget) {
    AddTable(QStringLiteral("t"));
    ASSERT_EQ(Run({}, {{Int(1), Txt("a")}, {Int(2), Txt("b")}}), dsDone);
    EXPECT_EQ(Result()->InTarget, 2);
    EXPECT_EQ(Result()->InSource + Result()->Identical + Result()->Different, 0);
}

TEST_F(DCEngine, WithoutOptionsTextsCompareWithoutCase) {
    AddTable(QStringLiteral("t"));
    // The keys k and K have to match as well. If only the values were compared without case, there
    // would be two one-sided rows instead of one pair.
    ASSERT_EQ(Run({{Txt("k"), Txt("Value")}}, {{Txt("K"), Txt("vALUE")}}, false), dsDone) << AlertText().toStdString();
    EXPECT_EQ(Result()->Identical, 1);
}

TEST_F(DCEngine, CodePointOrderPutsFullWidthBeforeEmoji) {
    // In UTF-16 the emoji starts with the unit D83D, which is lower than FF01, so a comparison by
    // units would turn the order round. By code point FF01 is lower than 1F600.
    EXPECT_LT(TBaseDCEngine::CompareTexts(QStringLiteral("\uFF01"), QStringLiteral("\U0001F600"), true), 0);
    EXPECT_LT(TBaseDCEngine::CompareTexts(QStringLiteral("B"), QStringLiteral("_x"), true), 0);
    // The underscore is 95, between the capitals (65 to 90) and the small letters (97 to 122), so
    // B, _x and a are in ascending order.
    EXPECT_LT(TBaseDCEngine::CompareTexts(QStringLiteral("_x"), QStringLiteral("a"), true), 0);
    EXPECT_LT(TBaseDCEngine::CompareTexts(QStringLiteral("z"), QStringLiteral("z "), true), 0);
    EXPECT_EQ(TBaseDCEngine::CompareTexts(QStringLiteral("ABC"), QStringLiteral("abc"), false), 0);
}

TEST_F(DCEngine, KeysOutOfOrderOrRepeatedFailTheTableNamingThem) {
    AddTable(QStringLiteral("t"));
    AddTable(QStringLiteral("u"));
    // u gets one good row on both sides, as the rows given to Run are meant to break t.
    SrcU = TgtU = std::vector<TRow>{{Int(1), Txt("a")}};
    // A merge needs keys that rise strictly, so a repeated key fails the table just as a falling
    // one does. The failure stays with the table: it becomes an alert and a state, and the run
    // itself ends as dsDone.
    ASSERT_EQ(Run({{Int(1), Txt("a")}, {Int(1), Txt("b")}}, {{Int(1), Txt("a")}}), dsDone);
    EXPECT_EQ(Tables.GetItem(0)->CompareState, TCompareState::csError);
    EXPECT_FALSE(Result(0)->Completed);
    EXPECT_TRUE(AlertText().contains(QStringLiteral("key (1) follows key (1)"))) << AlertText().toStdString();
    // The next table still runs.
    EXPECT_EQ(Tables.GetItem(1)->CompareState, TCompareState::csDone);
}

TEST_F(DCEngine, APlainValueCellBeforeTheKeyDoesNotShiftIt) {
    // The key is the second column but the third cell, because c0 delivers two cells. If the key
    // were looked up by column number, the plain text of c0 would be compared in its place.
    TDCTable* T = AddTable(QStringLiteral("t"), 2, 1);
    T->MappedCols()->GetItem(0)->SrcOC = T->MappedCols()->GetItem(0)->TgtOC = true;
    // Cells: c0 converted, c0 plain, c1 (the key).
    ASSERT_EQ(Run({{Txt("x"), Txt("x"), Int(1)}, {Txt("y"), Txt("y"), Int(2)}},
                  {{Txt("q"), Txt("q"), Int(2)}, {Txt("z"), Txt("z"), Int(3)}}),
              dsDone)
        << AlertText().toStdString();
    // Keys 1 and 2 meet keys 2 and 3: 1 is only in the source, 2 is on both sides with y against
    // q, and 3 is only in the target.
    EXPECT_EQ(Result()->InSource, 1);
    EXPECT_EQ(Result()->Different, 1);
    EXPECT_EQ(Result()->InTarget, 1);
}

TEST_F(DCEngine, ProgressTextsUnderAFixedClock) {
    AddTable(QStringLiteral("t"));
    std::vector<TRow> Rows;
    for (int I = 1; I <= 8; ++I)
        Rows.push_back({Int(I), Txt("v")});
    QStringList Texts;
    Progress = [&](const QString& Msg, int, int, TDataStatus&) {
        Texts << Msg;
        // Each message moves the clock by half a second, which gives the 0.5s in each of the timed
        // texts.
        Clock += 500;
    };
    ASSERT_EQ(Run(Rows, Rows), dsDone);
    // The row counts add up both sides: eight pairs are 16 rows, and a step of 4 rows is two
    // pairs.
    const QStringList Expected = {
        QStringLiteral("Opening 1 of 1 - t "),
        QStringLiteral("Opening 1 of 1 - Target: t "),
        QStringLiteral("Comparing t @ 0 rows, Processing 1 of 1"),
        QStringLiteral("Comparing t @ 4 rows, Processing 1 of 1|Last 4 records in 0.5s with unknown total "
                       "remaining,taken 1 second"),
        QStringLiteral("Comparing t @ 8 rows, Processing 1 of 1|Last 4 records in 0.5s with unknown total "
                       "remaining,taken 1 second"),
        QStringLiteral("Comparing t @ 12 rows, Processing 1 of 1|Last 4 records in 0.5s with unknown total "
                       "remaining,taken 2 seconds"),
        QStringLiteral("Comparing t @ 16 rows, Processing 1 of 1|Last 4 records in 0.5s with unknown total "
                       "remaining,taken 2 seconds"),
        // The pass's own end: 100 of a total of 100 counts as a step of 84 rows.
        QStringLiteral("Completed compare of t @ 100%, Processing 1 of 1|Last 84 records in 0.5s with 0 left,not long "
                       "to go now"),
        QStringLiteral("Completed compare of t @ 100%, Processing 1 of 1"),
    };
    EXPECT_EQ(Texts, Expected);
}

TEST_F(DCEngine, AStopMidTableEndsTheRunAsStopped) {
    AddTable(QStringLiteral("t"));
    std::vector<TRow> Rows;
    for (int I = 1; I <= 20; ++I)
        Rows.push_back({Int(I), Txt("v")});
    Progress = [&](const QString& Msg, int Cur, int, TDataStatus& St) {
        // Cur counts the rows of both sides, so the stop is asked for after about four pairs of
        // the twenty. The table ends in error with the rows counted so far and without the mark of
        // completion.
        if (Msg.startsWith(QLatin1String("Comparing")) && Cur >= 8) St = dsStopped;
        Clock += 500;
    };
    EXPECT_EQ(Run(Rows, Rows), dsStopped);
    EXPECT_EQ(Tables.GetItem(0)->CompareState, TCompareState::csError);
    EXPECT_FALSE(Result()->Completed);
    EXPECT_LT(Result()->Identical, 20);
}

TEST_F(DCEngine, ATableSkippedDuringItsPassStaysSkippedAndIncomplete) {
    AddTable(QStringLiteral("t"));
    AddTable(QStringLiteral("u"));
    std::vector<TRow> Rows;
    for (int I = 1; I <= 20; ++I)
        Rows.push_back({Int(I), Txt("v")});
    bool Asked = false;
    Progress = [&](const QString& Msg, int Cur, int, TDataStatus&) {
        Clock += 500;
        if (!Asked && Msg.startsWith(QLatin1String("Comparing t")) && Cur >= 8) {
            // Set before the table list is changed, so that the request is made once, although
            // messages of t may still follow.
            Asked = true;
            EXPECT_EQ(E->ActiveTables(), QStringLiteral("0:.t,0:.u"));
            // Each entry is a state, a colon and the owner and name, the owner being empty here.
            // Giving t the state 3 abandons it during its pass, and u keeps 0 and runs.
            E->UpdateTables(QStringLiteral("3:.t,0:.u"));
        }
    };
    ASSERT_EQ(Run(Rows, Rows), dsDone);
    EXPECT_EQ(Tables.GetItem(0)->CompareState, TCompareState::csAbandon);
    EXPECT_FALSE(Result(0)->Completed);
    EXPECT_GT(Result(0)->Identical, 0);
    EXPECT_LT(Result(0)->Identical, 20);
    EXPECT_EQ(Tables.GetItem(1)->CompareState, TCompareState::csDone);
    // SrcU and TgtU are not set, so u reads the same twenty rows as t and compares them to the
    // end.
    EXPECT_EQ(Result(1)->Identical, 20);
}

TEST_F(DCEngine, ATableWithMoreCellsThanTheBitmapMarksIsNotCompared) {
    AddTable(QStringLiteral("wide"), 1025);
    AddTable(QStringLiteral("u"));
    SrcU = TgtU = std::vector<TRow>{{Int(1), Txt("a")}};
    // No rows are needed for t: the table is refused for the number of its mapped columns,
    // although the reader itself would report two.
    ASSERT_EQ(Run({}, {}), dsDone);
    EXPECT_EQ(Tables.GetItem(0)->CompareState, TCompareState::csError);
    EXPECT_TRUE(AlertText().contains(QStringLiteral("The table wide has 1025 columns to compare")))
        << AlertText().toStdString();
    EXPECT_EQ(Tables.GetItem(1)->CompareState, TCompareState::csDone);
}

TEST_F(DCEngine, SetUpFailuresAreFatal) {
    Settings.WriteTempfolder(QString());
    // One engine goes through all the steps. Each step supplies what the one before lacked and
    // meets the next lack: first the temp folder, then the map, then the readers. Unlike the
    // failure of one table, these end Compare with dsError and a text in FatalErrorMsg.
    E = std::make_unique<TBaseDCEngine>(0);
    E->SetSysSettings(&Settings);
    EXPECT_EQ(E->Compare(), dsError);
    EXPECT_EQ(E->FatalErrorMsg, QStringLiteral("The temp folder has not been defined. See system settings"));
    Settings.WriteTempfolder(Dir.path());
    EXPECT_EQ(E->Compare(), dsError);
    EXPECT_TRUE(E->FatalErrorMsg.startsWith(QLatin1String("Table mapping failed.")));
    AddTable(QStringLiteral("t"));
    E->Tables = &Tables;
    EXPECT_EQ(E->Compare(), dsError);
    EXPECT_EQ(E->FatalErrorMsg, QStringLiteral("Source or Target reader not found"));
}

// The data script of a compare made here, written by the MySQL writer.
class DCScript : public DCEngine {
protected:
    // Builds a project around the results of the last Run and returns the script as text. Adjust
    // is called when the map and the results are in place and before the engine gets the project,
    // so it can change either.
    QString Script(const std::function<void(TDataCompareProject&)>& Adjust = {}) {
        RegisterAllLibraries();
        TDataCompareProject P;
        P.WriteTargetType(QStringLiteral("TMySQLConnection"));
        P.CreateOptions();
        auto* Map = new TDC_Tables;
        // The project gets a copy, so the fixture's own map stays usable after the project has
        // gone.
        Map->Assign(&Tables);
        P.SetMap(Map);
        P.SetDataCompareResults(E->TakeResults());
        if (Adjust) Adjust(P);
        // Declared after the project whose address it receives, and so destroyed before it.
        TMySQL_Data_MakeScriptEngine Engine;
        Engine.FScriptFileName = Dir.filePath(QStringLiteral("out.sql"));
        Engine.SetProject(&P, false);
        Engine.GenerateScript();
        EXPECT_EQ(Engine.FErrorMsg, QString());
        QFile F(Engine.FScriptFileName);
        if (!F.open(QIODevice::ReadOnly)) return QStringLiteral("<no file>");
        // A MySQL script is UTF-8 without a mark, with LF line ends.
        const QByteArray B = F.readAll();
        EXPECT_FALSE(B.startsWith("\xEF\xBB\xBF") || B.startsWith("\xFF\xFE") || B.contains("\r\n"));
        return QString::fromUtf8(B);
    }
    static QStringList Statements(const QString& Text) {
        QStringList Out;
        // Drops comment lines and SET lines, which leaves the statements a test is about. An empty
        // line is not dropped and would show as an empty entry.
        for (const QString& L : Text.split(QStringLiteral("\n")))
            if (!L.startsWith(QLatin1String("--")) && !L.startsWith(QLatin1String("SET "))) Out << L;
        return Out;
    }
};

TEST_F(DCScript, ThreeClassesAreThreeBlocksAndANullKeyIsIsNull) {
    TDCTable* T = AddTable(QStringLiteral("t"));
    for (int I = 0; I < 2; ++I)
        T->MappedCols()->GetItem(I)->WriteTgtType(QStringLiteral("int"));
    // The null key and key 1 differ in c1 and become updates that write the source's values, 1 and
    // 5. Key 2 is only in the source and is inserted, key 3 only in the target and is deleted.
    ASSERT_EQ(Run({{Null(9), Int(1)}, {Int(1), Int(5)}, {Int(2), Int(7)}},
                  {{Null(9), Int(4)}, {Int(1), Int(6)}, {Int(3), Int(8)}}),
              dsDone);
    const QStringList S = Statements(Script());
    const QString Done = QStringLiteral("SELECT 'Data Update of t on . has completed';");
    // Without MySQL options the blocks have no transaction statements.
    const QStringList Want = {
        QStringLiteral("SELECT 'Deleting 1 rows from t';"), QStringLiteral("DELETE from `t` WHERE `c0`=3;"), Done,
        QStringLiteral("SELECT 'Updating 2 rows into t';"), QStringLiteral("UPDATE `t` SET `c1`=1 WHERE `c0` IS NULL;"),
        QStringLiteral("UPDATE `t` SET `c1`=5 WHERE `c0`=1;"), Done,
        QStringLiteral("SELECT 'Inserting 1 rows into t';"), QStringLiteral("INSERT INTO `t` (`c0`,`c1`) VALUES(2,7);"),
        Done,
        // The tail, which a stopped run goes on at, first leaves any open block.
        QStringLiteral("ROLLBACK;")};
    EXPECT_EQ(S, Want) << S.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DCScript, NothingSelectedGivesOnlyTheFrame) {
    AddTable(QStringLiteral("t"));
    ASSERT_EQ(Run({{Int(1), Int(5)}}, {{Int(1), Int(6)}, {Int(3), Int(8)}}), dsDone);
    const QString Text = Script([](TDataCompareProject& P) {
        for (int I = 0; I < P.DataCompareResults()->Count(); ++I) {
            auto* R = P.DataCompareResults()->Item<TDC_Result>(I);
            // The rows are still in the result file, but with all three totals of selected rows at
            // zero none of them is scripted.
            R->InSrcTotal = R->DiffSelTotal = R->InTgtTotal = 0;
        }
    });
    EXPECT_EQ(Statements(Text), QStringList({QStringLiteral("ROLLBACK;")})) << Text.toStdString();
}

TEST_F(DCScript, AnIncompleteTableIsNotScripted) {
    AddTable(QStringLiteral("t"));
    ASSERT_EQ(Run({{Int(1), Int(5)}}, {{Int(3), Int(8)}}), dsDone);
    // Were the result complete, key 1 would be inserted and key 3 deleted. The flag alone keeps
    // both statements out.
    const QString Text =
        Script([](TDataCompareProject& P) { P.DataCompareResults()->Item<TDC_Result>(0)->Completed = false; });
    EXPECT_FALSE(Text.contains(QLatin1String("INSERT"))) << Text.toStdString();
    EXPECT_FALSE(Text.contains(QLatin1String("DELETE"))) << Text.toStdString();
}

TEST_F(DCScript, TheIndexPassKeepsTheCompareKeysIndexAndUniqueOnes) {
    AddTable(QStringLiteral("t"), 3);
    ASSERT_EQ(Run({{Int(1), Int(5), Int(7)}, {Int(2), Int(6), Int(8)}}, {{Int(1), Int(4), Int(7)}}), dsDone);
    const QString Text = Script([](TDataCompareProject& P) {
        RegisterMySQLClasses();
        auto* Schema = new TMySQLSchema;
        auto* T = new TMySQLTable;
        T->WriteName(QStringLiteral("t"));
        T->ObjectType = otTable;
        T->ParentSchema = Schema;
        Schema->Tables()->AddDict(QStringLiteral("t"), T);
        // Three indexes, one for each rule: on the compare key, on a plain column, and a unique
        // one. Only the plain one may be dropped and made again.
        for (const auto& [Name, Col, Unique] :
             {std::tuple{"ix_c0", "c0", false}, std::tuple{"ix_c1", "c1", false}, std::tuple{"uq_c2", "c2", true}}) {
            auto* I = new TMySQLIndex;
            I->WriteIndexName(QString::fromLatin1(Name));
            I->IndexType = itIndex;
            I->IsUnique = Unique;
            I->InTableView = T;
            auto* C = new TMySQLConstraintCol;
            C->ColName = QString::fromLatin1(Col);
            I->Columns()->Add(C);
            T->Indexes()->Add(I);
        }
        P.SetTargetDataSchema(Schema);
        // Added to the options of this table's result, not to those of the project, and keeping
        // the flags already there.
        P.DataCompareResults()->Item<TDC_Result>(0)->Options |= dcsoNoIndexCon;
    });
    const QStringList S = Statements(Text);
    // ix_c0 holds the compare key: without it every statement would scan the table.
    EXPECT_EQ(S.first(), QStringLiteral("DROP INDEX `ix_c1` ON `t`;")) << Text.toStdString();
    EXPECT_EQ(S.count(QStringLiteral("CREATE INDEX `ix_c1` ON `t` (`c1`);")), 1) << Text.toStdString();
    EXPECT_FALSE(Text.contains(QLatin1String("ix_c0"))) << Text.toStdString();
    EXPECT_FALSE(Text.contains(QLatin1String("uq_c2"))) << Text.toStdString();
}

// The engine's own cases through the SQL Server writer: foreign-key order, identity changes, rows with nothing
// to set, NULL keys, the block end and the file name.
class DCSqlServerEngineScript : public DCEngine {
protected:
    // With an empty File the engine chooses the name itself in the script folder, and Written
    // receives it. Without options the project has none at all, which is not the same as having
    // the defaults.
    QByteArray Script(TSchema* Target, const QString& File = QString(), QString* Written = nullptr,
                      bool WithOptions = true, const std::function<void(TDataCompareProject&)>& Adjust = {}) {
        RegisterAllLibraries();
        // Fixes the time and the locale for as long as Clock lives, which is to the end of this
        // function. The golden file is compared with the script, so a date of the day would make
        // it differ.
        TScriptEnvironmentScope Clock(
            {[] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)); }, [] { return QLocale::c(); }, {}});
        TDataCompareProject P;
        P.WriteSourceType(QStringLiteral("TSQLConnection"));
        P.WriteTargetType(QStringLiteral("TSQLConnection"));
        if (WithOptions) P.CreateOptions();
        auto* Map = new TDC_Tables;
        Map->Assign(&Tables);
        P.SetMap(Map);
        P.SetDataCompareResults(E->TakeResults());
        P.SetTargetDataSchema(Target);
        if (Adjust) Adjust(P);
        TSQLSvr_Data_MakeScriptEngine Engine;
        Engine.FScriptFileName = File;
        Settings.WriteScriptfolder(Dir.path());
        Engine.FSysSettings = &Settings;
        Engine.SetProject(&P, false);
        Engine.GenerateScript();
        EXPECT_EQ(Engine.FErrorMsg, QString());
        if (Written) *Written = Engine.FScriptFileName;
        return ReadScriptBytes(Engine.FScriptFileName);
    }
    // Builds a target schema of dbo tables. In each pair of Keys the first table holds the foreign
    // key and the second is the one it refers to. A pair whose first table is not in Names adds
    // nothing.
    static TSchema* Target(const QStringList& Names, const QList<std::pair<QString, QString>>& Keys) {
        auto* S = new TBaseSchema;
        S->ServerName = QStringLiteral("S");
        S->DatabaseName = QStringLiteral("D");
        for (const QString& N : Names) {
            auto* T = new TBaseTable;
            T->WriteOwner(QStringLiteral("dbo"));
            T->WriteName(N);
            S->Tables()->Add(T);
        }
        for (const auto& [From, To] : Keys)
            for (TPersistent* O : *S->Tables())
                if (auto* T = dynamic_cast<TBaseTable*>(O); T->ReadName() == From) {
                    auto* K = new TForeignKey;
                    K->KeyName = QStringLiteral("FK_%1_%2").arg(From, To);
                    K->FKTable = T;
                    K->RefTableOwner = QStringLiteral("dbo");
                    K->RefTableName = To;
                    T->ForeignKeys()->Add(K);
                }
        return S;
    }
    TDCTable* Add(const QString& Name) {
        TDCTable* T = AddTable(Name);
        T->SrcOwner = T->TgtOwner = QStringLiteral("dbo");
        for (int I = 0; I < 2; ++I) {
            T->MappedCols()->GetItem(I)->TgtBaseType = QStringLiteral("int");
            T->MappedCols()->GetItem(I)->WriteTgtType(QStringLiteral("int"));
        }
        return T;
    }
};

TEST_F(DCSqlServerEngineScript, OrderIdentityChangesNothingToSetAndNullKeysAsTheGolden) {
    // The tables are mapped in the order C2, C1, P, so that the expected order can only come from
    // the foreign keys and not from the map.
    Add(QStringLiteral("C2"));
    // Its only other column cannot be written on the target: its updates have nothing to set.
    Add(QStringLiteral("C1"))->MappedCols()->GetItem(1)->TgtNotScriptable = true;
    // A changed identity column: the row is deleted and inserted again, not updated.
    Add(QStringLiteral("P"))->MappedCols()->GetItem(1)->IsTgtIdentity = true;
    // The three tables read the same rows, so each has two changed pairs, one insert and one
    // delete, and they differ only in how their columns are marked.
    ASSERT_EQ(Run({{Null(9), Int(1)}, {Int(1), Int(5)}, {Int(2), Int(7)}},
                  {{Null(9), Int(4)}, {Int(1), Int(6)}, {Int(3), Int(8)}}),
              dsDone);
    for (int I = 0; I < E->DataResults()->Count(); ++I)
        E->DataResults()->Item<TDC_Result>(I)->Options = {};
    // Both C tables reference P, C2's key first: the order becomes P, C1, C2.
    const QByteArray Bytes =
        Script(Target({QStringLiteral("C2"), QStringLiteral("C1"), QStringLiteral("P")},
                      {{QStringLiteral("C2"), QStringLiteral("P")}, {QStringLiteral("C1"), QStringLiteral("P")}}),
               Dir.filePath(QStringLiteral("cases.sql")));
    const QString Answer = CompareScriptWithGolden(QStringLiteral("sqlsvr_engine_cases.sql"), Bytes);
    EXPECT_TRUE(Answer.isEmpty()) << Answer.toStdString();
}

TEST_F(DCSqlServerEngineScript, ABlockEndsAfterTheRowThatPasses65536Characters) {
    TDCTable* T = Add(QStringLiteral("t"));
    T->MappedCols()->GetItem(1)->TgtBaseType = QStringLiteral("varchar");
    T->MappedCols()->GetItem(1)->WriteTgtType(QStringLiteral("varchar(8000)"));
    std::vector<TRow> Src;
    const QByteArray Long(2000, 'v');
    // At about 2,046 characters each, 31 rows make 63,426 and 32 make 65,472. The opening lines of
    // the block add what is missing to 65,536, so the limit is passed within the 32nd row.
    for (int I = 1; I <= 40; ++I)
        Src.push_back({Int(I), Txt(Long.constData())});
    ASSERT_EQ(Run(Src, {}), dsDone);
    const QStringList L =
        ScriptText(Script(Target({}, {}), Dir.filePath(QStringLiteral("long.sql")))).split(QStringLiteral("\r\n"));
    const qsizetype Sent = L.indexOf(QStringLiteral("PRINT N'Sent 32 block of rows to D'"));
    ASSERT_GT(Sent, 0) << L.filter(QStringLiteral("PRINT")).join(u'\n').toStdString();
    // Rows of 2,046 characters after the block's opening lines: the 32nd passes 65,536, and the block ends after
    // it, not before.
    EXPECT_TRUE(L[Sent - 3].startsWith(QLatin1String("INSERT INTO [dbo].[t] ([c0],[c1]) VALUES(32,")))
        << L[Sent - 3].left(60).toStdString();
    EXPECT_EQ(L[Sent - 2], QStringLiteral("GO"));
    EXPECT_EQ(L[Sent + 3], QStringLiteral("DECLARE @UnchangedRows TABLE (n int)"));
    EXPECT_TRUE(L[Sent + 4].startsWith(QLatin1String("INSERT INTO [dbo].[t] ([c0],[c1]) VALUES(33,")))
        << L[Sent + 4].left(60).toStdString();
    // The eight rows that remain come to about 16,000 characters, far from a second limit, so
    // there is one such line.
    EXPECT_EQ(L.filter(QStringLiteral("PRINT N'Sent")).size(), 1);
}

TEST_F(DCSqlServerEngineScript, WithoutOptionsEveryBlockEndsWithTheCompletionLine) {
    Add(QStringLiteral("t"));
    // Key 3 is deleted, key 1 updated and key 2 inserted, so that each kind of block occurs once.
    ASSERT_EQ(Run({{Int(1), Int(5)}, {Int(2), Int(7)}}, {{Int(1), Int(6)}, {Int(3), Int(8)}}), dsDone);
    const QString Text = ScriptText(Script(Target({}, {}), Dir.filePath(QStringLiteral("plain.sql")), nullptr, false));
    const QStringList L = Text.split(QStringLiteral("\r\n"));
    // Deletes, updates, inserts: three blocks, no transaction, no guard, and no claim of success.
    EXPECT_EQ(L.count(QStringLiteral("PRINT 'Data Update of S.D complete'")), 3) << Text.toStdString();
    EXPECT_FALSE(Text.contains(QLatin1String("TRANSACTION"))) << Text.toStdString();
    EXPECT_FALSE(Text.contains(QLatin1String("NOEXEC"))) << Text.toStdString();
    EXPECT_FALSE(Text.contains(QLatin1String("successful"))) << Text.toStdString();
}

TEST_F(DCSqlServerEngineScript, DatabaseTriggersThatWereOnAreOnAgainAfterTheData) {
    Add(QStringLiteral("t"));
    ASSERT_EQ(Run({{Int(1), Int(5)}}, {}), dsDone);
    TSchema* Schema = Target({}, {});
    // One trigger is on and one off. Only the first may be named in the script after the data,
    // since switching on the second would change the target.
    for (const auto& [Name, On] : {std::pair{"ddl_audit", true}, std::pair{"ddl_off", false}}) {
        auto* T = new TTrigger;
        T->WriteName(QString::fromLatin1(Name));
        T->Enabled = On;
        dynamic_cast<TBaseSchema*>(Schema)->DDLTriggers()->Add(T);
    }
    const QStringList L =
        ScriptText(Script(Schema, Dir.filePath(QStringLiteral("ddl.sql")), nullptr, true, [](TDataCompareProject& P) {
            dynamic_cast<TSQLSvrDataScriptOptions*>(P.ReadOptions()->ReadDataScriptOptions())
                ->SetDisableDataDDLTriggers(true);
        })).split(QStringLiteral("\r\n"));
    const qsizetype Data = L.indexOf(QStringLiteral("INSERT INTO [dbo].[t] ([c0],[c1]) VALUES(1,5)"));
    ASSERT_GT(Data, 0) << L.join(u'\n').toStdString();
    EXPECT_LT(L.indexOf(QStringLiteral("DISABLE TRIGGER ALL ON DATABASE")), Data);
    EXPECT_GT(L.indexOf(QStringLiteral("ENABLE TRIGGER [ddl_audit] ON DATABASE")), Data);
    // One that was off before the script stays off.
    EXPECT_FALSE(L.join(u'\n').contains(QLatin1String("ddl_off")));
}

TEST_F(DCSqlServerEngineScript, AnExistingFileGivesTheNameWith_2) {
    Add(QStringLiteral("t"));
    ASSERT_EQ(Run({{Int(1), Int(5)}}, {}), dsDone);
    // The name is taken from the target's database, which is D in Target. An empty file of that
    // name is enough to make the engine choose another.
    QFile Existing(Dir.filePath(QStringLiteral("D.sql")));
    ASSERT_TRUE(Existing.open(QIODevice::WriteOnly));
    Existing.close();
    QString Written;
    Script(Target({}, {}), QString(), &Written);
    EXPECT_EQ(QFileInfo(Written).fileName(), QStringLiteral("D_2.sql"));
}

// The Oracle writer over the same stored results: a table of owner SCOTT with a date and a CLOB column.
class DCOracleScript : public DCEngine {
protected:
    // As in the SQL Server fixture the clock and the locale are fixed for the golden file. Without
    // a Target the project has no schema, so there are no keys, triggers or indexes to switch off.
    QByteArray Script(TSchema* Target = nullptr) {
        RegisterAllLibraries();
        TScriptEnvironmentScope Clock(
            {[] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)); }, [] { return QLocale::c(); }, {}});
        TDataCompareProject P;
        // The rows were read as a MySQL source gives them: UTF-8 texts.
        P.WriteSourceType(QStringLiteral("TMySQLConnection"));
        P.WriteTargetType(QStringLiteral("TOracleConnection"));
        P.CreateOptions();
        auto* Map = new TDC_Tables;
        Map->Assign(&Tables);
        P.SetMap(Map);
        P.SetDataCompareResults(E->TakeResults());
        if (Target) P.SetTargetDataSchema(Target);
        // Set for the first result alone, as the tests of this fixture map one table.
        P.DataCompareResults()->Item<TDC_Result>(0)->Options = dcsoNoFK | dcsoNoTrigger | dcsoNoIndexCon;
        TOracle_Data_MakeScriptEngine Engine;
        Engine.FScriptFileName = Dir.filePath(QStringLiteral("out.sql"));
        Engine.SetProject(&P, false);
        Engine.GenerateScript();
        EXPECT_EQ(Engine.FErrorMsg, QString());
        return ReadScriptBytes(Engine.FScriptFileName);
    }
};

TEST_F(DCOracleScript, DatesUnistrAndLargeObjectsAsTheGolden) {
    TDCTable* T = AddTable(QStringLiteral("EMP"), 4);
    T->SrcOwner = T->TgtOwner = QStringLiteral("SCOTT");
    const char* Names[] = {"ID", "NAME", "HIRED", "NOTES"};
    const char* Types[] = {"number", "varchar2", "date", "clob"};
    for (int I = 0; I < 4; ++I) {
        TDCColumn* C = T->MappedCols()->GetItem(I);
        C->SrcCol = C->TgtCol = QString::fromLatin1(Names[I]);
        C->SrcBaseType = C->TgtBaseType = QString::fromLatin1(Types[I]);
    }
    // The second text is 1499 letters followed by a backslash and a c, 1501 characters in all. The
    // literal test below shows a text of 1500 as one quoted literal.
    const QByteArray A1500(1500, 'a'), B1501 = QByteArray(1499, 'b') + "\\c";
    // Row 1 changes in the name only, its long text being equal on both sides, and row 2 only in
    // the long text. Row 4 is inserted with a time that has no date, and row 3 is deleted.
    ASSERT_EQ(Run({{Int(1), Txt("Zo\xC3\xAB \xCE\xA9"), Txt("2024-01-02 00:00:00"), Txt(A1500.constData())},
                   {Int(2), Txt("b'c"), Txt("2024-01-02 03:04:05"), Txt(B1501.constData())},
                   {Int(4), Txt("new"), Txt("10:11:12"), Null(1)}},
                  {{Int(1), Txt("old"), Txt("2024-01-02 00:00:00"), Txt(A1500.constData())},
                   {Int(2), Txt("b'c"), Txt("2024-01-02 03:04:05"), Txt("short")},
                   {Int(3), Txt("gone"), Null(1), Null(1)}}),
              dsDone);
    const QString Answer = CompareScriptWithGolden(QStringLiteral("oracle_rows.sql"), Script());
    EXPECT_TRUE(Answer.isEmpty()) << Answer.toStdString();
}

// The Oracle runner reads each statement's row count from the client library: a data script's one-row UPDATE or
// DELETE that found no row is a warning with its line.
TEST_F(DCOracleScript, ARowStatementThatChangesNoRowWarnsWithItsLine) {
    TDCTable* T = AddTable(QStringLiteral("EMP"));
    T->SrcOwner = T->TgtOwner = QStringLiteral("SCOTT");
    ASSERT_EQ(Run({{Int(1), Int(5)}, {Int(2), Int(7)}}, {{Int(1), Int(6)}, {Int(2), Int(8)}, {Int(3), Int(1)}}),
              dsDone);
    // The script is made first, as the line numbers and the statements of the fixture file below
    // are taken from its text.
    const QByteArray Bytes = Script();
    const QString File = Dir.filePath(QStringLiteral("run.sql"));
    QFile Out(File);
    ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
    Out.write(Bytes);
    Out.close();
    const QStringList Lines = ScriptText(Bytes).split(QStringLiteral("\n"));
    // Lines are counted from 1 as in the warning text, so a statement that is not in the script
    // gives 0.
    const auto LineOf = [&](const QString& Text) { return Lines.indexOf(Text) + 1; };
    const QString Gone = QStringLiteral("DELETE from SCOTT.EMP WHERE \"c0\"='3';");
    const QString Missed = QStringLiteral("UPDATE SCOTT.EMP SET \"c1\"='5' WHERE \"c0\"='1';");
    const QString Found = QStringLiteral("UPDATE SCOTT.EMP SET \"c1\"='7' WHERE \"c0\"='2';");
    ASSERT_GT(LineOf(Missed), 0) << Lines.join(u'\n').toStdString();
    const QString Fixture = Dir.filePath(QStringLiteral("target.fixture"));
    QFile F(Fixture);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    // The first session setting goes with the script's heading comments, the tail's mark alone.
    const QString First = Lines.mid(0, 5).join(QStringLiteral("\n  ")) + QStringLiteral("\n  ") + Lines[6].chopped(1);
    // Each statement carries its semicolon, so that the loop can cut one character from all alike.
    // Found reports one row and must not be warned about. The session setting and the tail report
    // none, but they are no row statements and stay silent too.
    for (const auto& [Statement, Rows] : {std::pair{Gone, 0}, std::pair{Missed, 0}, std::pair{Found, 1},
                                          std::pair{First + u';', 0}, std::pair{KScriptTailStart + u';', 0}})
        F.write(QStringLiteral("query\n  %1\naffected %2\nend\n").arg(Statement.chopped(1)).arg(Rows).toUtf8());
    F.close();
    // Starts after the fixture file is closed and complete, and has to live as long as the
    // connection below uses the client library.
    TOciDoubleScope Scope(OciDoubleFolder(), {Fixture});
    TOracleConnection Settings;
    Settings.WriteServerName(QStringLiteral("h"));
    Settings.WriteServiceName(QStringLiteral("ORCL"));
    Settings.WriteUserName(QStringLiteral("scott"));
    Settings.WritePassword(QStringLiteral("Very-Secret-Word"));
    // The setting that asks for the warnings; the connection is given it before the file is run.
    Settings.WarnUnchangedRows = true;
    TOraclePhysicalConnect Conn;
    Conn.SetConnection(&Settings);
    QStringList Warned, Errors;
    // The messages of the run arrive as rows of two columns, the text and its kind. Kind 2 is
    // collected as a warning and 1 as an error; rows of another width are passed over.
    Conn.OnDataLoad = [&](void*, PRowData Row, int, TDataStatus&) {
        if (Row->ColData.size() != 2) return;
        if (Row->ColData[1].Text == u"2") Warned << Row->ColData[0].Text;
        if (Row->ColData[1].Text == u"1") Errors << Row->ColData[0].Text;
    };
    Conn.ProcessScriptFile(File);
    EXPECT_EQ(Errors, QStringList());
    EXPECT_EQ(Conn.ErrorMsg(), QString());
    const auto Warning = [&](const QString& S) {
        return QStringLiteral("No row was changed (Line:%1)\r\nIn: %2").arg(LineOf(S)).arg(S.chopped(1));
    };
    // The order is that of the script, the deletes before the updates. Each text names the line
    // where the statement stands and quotes it without its semicolon.
    EXPECT_EQ(Warned, QStringList({Warning(Gone), Warning(Missed)}));
}

TEST_F(DCOracleScript, KeysTriggersAndPlainIndexesOfTheTargetAreOffDuringTheData) {
    TDCTable* T = AddTable(QStringLiteral("EMP"));
    T->SrcOwner = T->TgtOwner = QStringLiteral("SCOTT");
    ASSERT_EQ(Run({{Int(1), Int(5)}}, {{Int(1), Int(6)}}), dsDone);
    const QStringList L = ScriptText(Script(NewOracleTargetWithKeyAndTrigger())).split(QStringLiteral("\n"));
    // Gives -1 for a line that is not in the script, which is lower than any position.
    const auto At = [&](const char* Line) { return L.indexOf(QString::fromLatin1(Line)); };
    const qsizetype Data = At("UPDATE SCOTT.EMP SET \"c1\"='5' WHERE \"c0\"='1';");
    ASSERT_GT(Data, 0) << L.join(u'\n').toStdString();
    EXPECT_LT(At("ALTER TABLE \"SCOTT\".\"EMP\" DROP CONSTRAINT \"FK_EMP_DEPT\";"), Data);
    // Needed beside the check above: a missing line gives -1, and that alone would pass as being
    // before the data.
    EXPECT_GT(At("ALTER TABLE \"SCOTT\".\"EMP\" DROP CONSTRAINT \"FK_EMP_DEPT\";"), 0);
    EXPECT_LT(At("ALTER TRIGGER \"SCOTT\".\"EMP_BIU\" DISABLE;"), Data);
    EXPECT_GT(At("ALTER TRIGGER \"SCOTT\".\"EMP_BIU\" DISABLE;"), 0);
    EXPECT_GT(At("ALTER TRIGGER \"SCOTT\".\"EMP_BIU\" ENABLE;"), Data);
    EXPECT_GT(At("ALTER TABLE \"SCOTT\".\"EMP\" ADD CONSTRAINT \"FK_EMP_DEPT\" FOREIGN KEY (\"c1\") REFERENCES "
                 "\"SCOTT\".\"DEPT\" (\"ID\") NOVALIDATE;"),
              Data);
    // The plain index goes off and on; the one that holds the compare key stays.
    EXPECT_LT(At("DROP INDEX \"SCOTT\".\"IX_EMP_C1\";"), Data);
    EXPECT_GT(At("DROP INDEX \"SCOTT\".\"IX_EMP_C1\";"), 0);
    qsizetype Create = -1;
    // Looks for the start of the line only, so what follows the column list is left open. Create
    // stays at -1 if there is no such line, and the check after the loop then fails.
    for (qsizetype I = 0; I < L.size() && Create < 0; ++I)
        if (L[I].startsWith(QLatin1String("CREATE INDEX \"SCOTT\".\"IX_EMP_C1\" ON \"SCOTT\".\"EMP\" (\"c1\")")))
            Create = I;
    EXPECT_GT(Create, Data);
    EXPECT_FALSE(L.join(u'\n').contains(QLatin1String("IX_EMP_C0")));
}

TEST(DCOracleLiterals, ByType) {
    struct TCase {
        const char* Type;
        QString Value;
        QString Literal;
    };
    // Each case is one rule: a decimal comma becomes a point, a quote is doubled, a line feed is
    // joined in as CHR(10), and a character outside ASCII is written by its code. A date gets the
    // mask that fits the parts its text has, and 0x is cut from raw values.
    const TCase Cases[] = {
        {"number", QStringLiteral("12,50"), QStringLiteral("12.50")},
        {"varchar2", QStringLiteral("it's"), QStringLiteral("'it''s'")},
        {"varchar2", QStringLiteral("a\nb"), QStringLiteral("'a'||CHR(10)||'b'")},
        {"nvarchar2", QString::fromUtf8("\xCE\xA9"), QStringLiteral("UNISTR('\\03A9')")},
        {"date", QStringLiteral("2024-01-02 00:00:00"), QStringLiteral("to_date('2024-01-02','YYYY-MM-DD')")},
        {"date", QStringLiteral("2024-01-02 03:04:05"),
         QStringLiteral("to_date('2024-01-02 03:04:05','YYYY-MM-DD HH24:MI:SS')")},
        {"date", QStringLiteral("03:04:05"), QStringLiteral("to_date('03:04:05','HH24:MI:SS')")},
        {"timestamp", QStringLiteral("2024-01-02 03:04:05.25"),
         QStringLiteral("to_timestamp('2024-01-02 03:04:05.25','YYYY-MM-DD HH24:MI:SS.FF')")},
        {"interval day to second", QStringLiteral("+01 02:03:04.000000"), QStringLiteral("'+01 02:03:04.000000'")},
        {"raw", QStringLiteral("0x00FF"), QStringLiteral("hextoraw('00FF')")},
        {"clob", QString(1500, QLatin1Char('x')), QStringLiteral("'") + QString(1500, QLatin1Char('x')) + u'\''},
    };
    for (const TCase& C : Cases) {
        TOracle_Data_MakeScriptEngine E;
        TDCColumn Col;
        Col.TgtCol = QStringLiteral("C");
        Col.TgtBaseType = QString::fromLatin1(C.Type);
        EXPECT_EQ(E.ValueLiteral(C.Value, &Col, false, 0), C.Literal) << C.Type;
    }
    TOracle_Data_MakeScriptEngine E;
    TDCColumn Col;
    Col.TgtBaseType = QStringLiteral("date");
    // A text that is no date fails the row rather than reaching the server as a guess.
    EXPECT_THROW(E.ValueLiteral(QStringLiteral("02/01/2024"), &Col, false, 0), EDataScriptError);
    Col.TgtBaseType = QStringLiteral("number");
    // A number is written without quotes, so a text with anything else in it would become part of
    // the statement. It raises EDataScriptError instead.
    EXPECT_THROW(E.ValueLiteral(QStringLiteral("1;DROP TABLE t"), &Col, false, 0), EDataScriptError);
}

} // namespace
