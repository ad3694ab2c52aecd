/*
 * Tests the writer and the reader of the file pair that holds compare results: a row file with the
 * cell values, and an index file with a header followed by one fixed-size record per stored row.
 * TWriterFixture writes rows through TDCResultFiles into a temp folder, and the tests then look at
 * the raw bytes, compare hex dumps with golden files or read the pair back with TDCResultReader.
 * WriteChains produces the standard 13-record pair, which the damage, bit-flip and fuzz tests
 * alter on disk before reading it again. TShortLayer stands in for the file system to make chosen
 * writes fall short. The patch offsets in the damage tables are tied to the header and record
 * layouts and to the rows WriteChains writes, so a change to either moves them.
 */
#include "datacompare/dc_result_files.h"

#include "compare/script_environment.h"
#include "core/model/data_compare_result.h"
#include "datacompare/cell_value_text.h"
#include "tests/support/fuzz_mutations.h"
#include "tests/support/golden.h"
#include "tests/support/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using DataCompare::TDataHeader;
using DataCompare::TIndexData;

namespace {

// The header needs a marker of its own for "no such record", because 0 is a real answer there: in
// IdenticalRowsNotStored the first target-only row is record 0. In the links between records 0
// ends the chain instead.
constexpr quint32 NoRecord = 0xFFFFFFFFu;
// 192 bytes for the header and 64 for a record, as the expected text "192 + 64" spells out, so the
// 13 records of WriteChains make an index file of 192 + 13 * 64 = 1024 bytes.
constexpr int HeaderBytes = sizeof(TDataHeader);
constexpr int RecordBytes = sizeof(TIndexData);

// The cells of one row with their value bytes; addresses stay put while cells are added.
class TTestRow {
public:
    TTestRow& Add(quint8 Code, const QByteArray& Value, quint8 Status = 0, quint8 N0 = 0, quint8 N1 = 0) {
        // The value is stored first, so that the cell can point into the row's own copy of the
        // bytes. Sz and ActualSz both take the byte count, so a text of four UTF-16 characters has
        // size 8.
        FValues.push_back(Value);
        TZelvoData& C = FCells.emplace_back();
        C.ValType = Code;
        C.Status = Status;
        C.ActualSz = qint32(Value.size());
        C.NumForm[0] = N0;
        C.NumForm[1] = N1;
        // The non-const data() detaches the stored array from the caller's, so this pointer stays
        // good after the caller's temporary is gone. A deque does not move its elements when it
        // grows at the end, which keeps the pointers of earlier cells valid too.
        C.Value = FValues.back().data();
        C.Sz = C.ActualSz;
        return *this;
    }
    TTestRow& Int(qint32 V, quint8 Status = 0) {
        return Add(9, QByteArray(reinterpret_cast<const char*>(&V), 4), Status);
    }
    TTestRow& Text(const QString& V, quint8 Status = 0) {
        return Add(3, QByteArray(reinterpret_cast<const char*>(V.utf16()), V.size() * 2), Status);
    }
    // The list holds pointers into this row, so the row has to outlive every use of the list.
    TZelvoDataList List() {
        TZelvoDataList L;
        for (TZelvoData& C : FCells)
            L.push_back(&C);
        return L;
    }

private:
    std::deque<QByteArray> FValues;
    std::deque<TZelvoData> FCells;
};

// A file that cannot be opened gives the same empty array as an empty file, so callers check the
// size before they take structures out of the result.
QByteArray ReadAll(const QString& Path) {
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// The assertion needs a void function and leaves only this helper; the calling test goes on after
// a failure here. The destructor of F flushes and closes the file, so a reader opened after the
// call sees the new bytes.
void WriteAllBytes(const QString& Path, const QByteArray& Bytes) {
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
    F.write(Bytes);
}

// Sixteen bytes to a line behind a six-digit hex offset, which lets a golden mismatch be traced to
// a field. The 192-byte header fills twelve lines, the last of them starting with 0000b0.
QString HexDump(const QByteArray& Bytes) {
    QString Out;
    for (qsizetype i = 0; i < Bytes.size(); i += 16) {
        Out += QStringLiteral("%1:").arg(i, 6, 16, QLatin1Char('0'));
        for (qsizetype j = i; j < qMin(i + 16, Bytes.size()); ++j)
            Out += QStringLiteral(" %1").arg(quint8(Bytes[j]), 2, 16, QLatin1Char('0'));
        Out += QLatin1Char('\n');
    }
    return Out;
}

// Both files go into one golden text, so a change in either one, or in how the index refers to the
// row file, shows up in the same comparison.
QString DumpPair(const QString& RowFile) {
    return QStringLiteral("index file\n") + HexDump(ReadAll(DCIndexFileName(RowFile))) + QStringLiteral("row file\n") +
           HexDump(ReadAll(RowFile));
}

// A writer over a temp folder with a result, as the engine sets one up per table.
struct TWriterFixture {
    explicit TWriterFixture(qint64 BufferSize = TDCResultFiles::DefaultBufferSize) : Files(BufferSize) {
        Files.TempFolder = Dir.path();
        Result.SrcName = QStringLiteral("T");
        Files.CurrentResult = &Result;
        Path = Dir.filePath(QStringLiteral("DC_Zelvo_Tmp1_T.Tmp"));
    }
    bool Write(TTestRow& Row, qint8 Status, qint8 Side) {
        return Files.WriteRow(Row.List(), Status, Side, Offset, RowNo);
    }
    // Declared ahead of Files so that it is destroyed after it: the folder goes only when the
    // writer working in it is gone.
    QTemporaryDir Dir;
    TDCResultFiles Files;
    TDC_Result Result;
    QString Path;
    qint64 Offset = 0;
    qint64 RowNo = 0;
};

// Identical rows 0 to 4, the first row only in the source as record 5, a changed pair as records 6 and 7, an
// identical row carrying the last record of each class, then one of each class again.
void WriteChains(TWriterFixture& F) {
    F.Files.StoreIdenticalData = true;
    F.Files.SelectSource = true;
    F.Files.SelectDiff = true;
    ASSERT_TRUE(F.Files.CreateStreamFiles(F.Path));
    // The lambda must return void for ASSERT_TRUE to compile, and a failure inside leaves only the
    // lambda. Changed marks just the third cell, the only one in which the two halves of a pair
    // differ.
    auto Row = [&](qint32 Key, const QString& Text, qint32 Value, qint8 Status, qint8 Side, bool Changed = false) {
        TTestRow R;
        R.Int(Key).Text(Text).Int(Value, Changed ? ZelvoCellChanged : 0);
        ASSERT_TRUE(F.Write(R, Status, Side));
    };
    for (int k = 1; k <= 5; ++k)
        Row(k, QStringLiteral("same"), k * 10, dcsIdentical, 1);
    Row(6, QStringLiteral("src"), 60, dcsInSource, 1);
    Row(7, QStringLiteral("pair"), 70, dcsDiffSource, 1, true);
    Row(7, QStringLiteral("pair"), 71, dcsDiffTarget, 2, true);
    Row(8, QStringLiteral("same"), 80, dcsIdentical, 1);
    Row(9, QStringLiteral("tgt"), 90, dcsInTarget, 2);
    Row(10, QStringLiteral("src"), 100, dcsInSource, 1);
    Row(11, QString(), 110, dcsDiffSource, 1, true);
    Row(11, QString(), 111, dcsDiffTarget, 2, true);
    // Bit 2 lands in the second Info byte as 0x04, because the first byte holds the result flag;
    // ChainsAndCounts checks both.
    SetInfoBit(F.Files.Header.Info, 2);
    // The totals count compared rows, not records. A differing row is stored as two records, so 6
    // + 2 + 1 + 2 * 2 gives the 13 records of the index file.
    F.Result.Identical = 6;
    F.Result.InSource = 2;
    F.Result.InTarget = 1;
    F.Result.Different = 2;
    // The header is finished while the streams are still open and after the last row, since it
    // carries the totals and the first record of each class. The argument ends up in LoadType as
    // 11.
    ASSERT_TRUE(F.Files.FinishHeader(1 + 10));
    F.Files.CloseStreams();
    EXPECT_FALSE(F.Files.TableFailed());
}

TIndexData RecordAt(const QByteArray& Index, int N) {
    TIndexData R;
    // Copied out because a byte array promises no alignment for the structure. Record 5 starts at
    // 192 + 5 * 64 = 512; Index must reach past the end of record N, as there is no bounds check.
    std::memcpy(&R, Index.constData() + HeaderBytes + RecordBytes * N, sizeof(R));
    return R;
}

TDataHeader HeaderOf(const QByteArray& Index) {
    TDataHeader H;
    std::memcpy(&H, Index.constData(), sizeof(H));
    return H;
}

// Keeps the order in which the alerts were raised and drops the other levels, so a test can demand
// exactly one fatal alert while alerts of another level are present.
QStringList AlertTexts(const TAlertList& Alerts, TErrorState Level) {
    QStringList Out;
    for (int i = 0; i < Alerts.Count(); ++i)
        if (Alerts.AlertItem(i)->AlertType == Level) Out << Alerts.AlertItem(i)->Msg;
    return Out;
}

TEST(DCResultFiles, NoStoredRowIsHeaderOnly) {
    TWriterFixture F;
    ASSERT_TRUE(F.Files.CreateStreamFiles(F.Path));
    // Twelve identical rows were counted but none was written. The header has to report stored
    // records, so its totals stay 0 and the reader accepts a pair with nothing in it.
    F.Result.Identical = 12;
    ASSERT_TRUE(F.Files.FinishHeader(0));
    F.Files.CloseStreams();
    const QByteArray Index = ReadAll(DCIndexFileName(F.Path));
    ASSERT_EQ(Index.size(), 192);
    const TDataHeader H = HeaderOf(Index);
    for (const qint64 Rows : H.TotalRows)
        EXPECT_EQ(Rows, 0);
    for (const qint32 First : H.FirstDiff)
        EXPECT_EQ(quint32(First), NoRecord);
    // 99 is the flag a new header starts with, as the name test shows right after creation; with
    // no row stored, finishing the header leaves it there. WriteChains, which stores rows, ends
    // with 1.
    EXPECT_EQ(H.Info[0], 99);
    EXPECT_GOLDEN(QStringLiteral("datacompare"), QStringLiteral("no_rows.txt"), DumpPair(F.Path));
    TDCResultReader Reader;
    QString Error;
    ASSERT_TRUE(Reader.Open(F.Path, Error)) << Error.toStdString();
    EXPECT_EQ(Reader.RecordCount(), 0u);
}

// The same bytes whether every row is written at once, links reach records already flushed, or all is buffered.
class DCResultFilesBuffer : public ::testing::TestWithParam<qint64> {};

TEST_P(DCResultFilesBuffer, ChainsAndCounts) {
    TWriterFixture F(GetParam());
    WriteChains(F);
    const QByteArray Index = ReadAll(DCIndexFileName(F.Path));
    // Asserted, not just expected, because RecordAt below copies from fixed positions without a
    // check of its own.
    ASSERT_EQ(Index.size(), HeaderBytes + RecordBytes * 13);
    const TDataHeader H = HeaderOf(Index);
    EXPECT_EQ(H.LoadType, 11);
    // The slots are identical, source only, target only, then the source and target halves of the
    // differing pairs. The last two are equal because the halves are stored together.
    EXPECT_EQ(H.TotalRows[0], 6);
    EXPECT_EQ(H.TotalRows[1], 2);
    EXPECT_EQ(H.TotalRows[2], 1);
    EXPECT_EQ(H.TotalRows[3], 2);
    EXPECT_EQ(H.TotalRows[4], 2);
    // These slots run source only, target only, different, and hold record numbers: 5, 9 and 6 are
    // the first records of those classes in the order WriteChains adds them.
    EXPECT_EQ(H.FirstDiff[0], 5);
    EXPECT_EQ(H.FirstDiff[1], 9);
    EXPECT_EQ(H.FirstDiff[2], 6);
    EXPECT_EQ(H.Info[0], 1);
    EXPECT_EQ(H.Info[1], 0x04);
    const TIndexData R0 = RecordAt(Index, 0), R5 = RecordAt(Index, 5), R6 = RecordAt(Index, 6), R7 = RecordAt(Index, 7),
                     R8 = RecordAt(Index, 8), R10 = RecordAt(Index, 10);
    // Record 0 is an identical row and still leads to the first record of each class. Those rows
    // come later, so the writer has to go back and fill these links in, which is why the test runs
    // with several buffer sizes.
    EXPECT_EQ(R0.Next_Miss, 5u);
    EXPECT_EQ(R0.Next_Diff, 6u);
    EXPECT_EQ(R0.Next_Add, 9u);
    EXPECT_EQ(R5.Prev_Miss, 0u);
    EXPECT_EQ(R5.Next_Miss, 10u);
    EXPECT_EQ(R10.Prev_Miss, 5u);
    EXPECT_EQ(R6.Status, 3);
    EXPECT_EQ(R7.Status, 4);
    EXPECT_EQ(R7.ID, 7u);
    EXPECT_EQ(R7.Side, 2);
    // The two halves of a pair are neighbours in one chain, so the difference chain steps 6, 7,
    // 11, 12 and a walk along it meets the source half before the target half.
    EXPECT_EQ(R6.Next_Diff, 7u);
    EXPECT_EQ(R7.Prev_Diff, 6u);
    EXPECT_EQ(R7.Next_Diff, 11u);
    // Here an identical row points back: record 8 names 7 and 5, the latest difference and
    // source-only records before it. Next_Add is 0 because the first target-only row, record 9,
    // had not been written yet.
    EXPECT_EQ(R8.Next_Diff, 7u);
    EXPECT_EQ(R8.Next_Miss, 5u);
    EXPECT_EQ(R8.Next_Add, 0u);
    EXPECT_EQ(R8.Prev_Diff + R8.Prev_Miss + R8.Prev_Add, 0u);
    // Selection follows the class switches. WriteChains turns on SelectSource and SelectDiff, so
    // records 5 and 6 are selected, while the identical record 0 and the target-only record 9 are
    // not.
    EXPECT_TRUE(R5.Selected);
    EXPECT_TRUE(R6.Selected);
    EXPECT_FALSE(R0.Selected);
    EXPECT_FALSE(RecordAt(Index, 9).Selected);
    // EndOfRec is the offset just past the row, so for the last record it equals the length of the
    // row file. The reader relies on this to notice a row file that is too short or too long.
    EXPECT_EQ(qint64(RecordAt(Index, 12).EndOfRec), QFileInfo(F.Path).size());
    // All three buffer sizes are compared with the same golden file, which is what proves that
    // buffering never changes the bytes.
    EXPECT_GOLDEN(QStringLiteral("datacompare"), QStringLiteral("chains.txt"), DumpPair(F.Path));
}

// A size of 100 holds one 64-byte record but not two, so links have to be patched into records
// that have already left the buffer.
INSTANTIATE_TEST_SUITE_P(Sizes, DCResultFilesBuffer, ::testing::Values(0, 100, TDCResultFiles::DefaultBufferSize),
                         [](const ::testing::TestParamInfo<qint64>& I) { return "Buffer" + std::to_string(I.param); });

TEST(DCResultFiles, CellsWrittenAndReadBack) {
    TWriterFixture F;
    ASSERT_TRUE(F.Files.CreateStreamFiles(F.Path));
    const double Tenth = 0.1;
    TTestRow Only;
    // A null cell and an empty one both have size 0; only the status tells them apart, and the
    // checks after reading back make sure that this difference survives. The binary value is given
    // its length explicitly because it starts with a zero byte, which would otherwise end it.
    Only.Add(3, QByteArray(), ZelvoCellNull)
        .Add(1, QByteArray())
        .Add(28, QByteArray("\x00\x0A\xFF", 3))
        .Add(1, QByteArray("a\xF0\x9F\x98\x80"))
        .Add(16, QByteArray(reinterpret_cast<const char*>(&Tenth), 8), 0, 255, 255);
    ASSERT_TRUE(F.Write(Only, dcsInSource, 1));
    TTestRow Src, Tgt;
    Src.Int(1).Text(QStringLiteral("a"), ZelvoCellChanged);
    Tgt.Int(1).Text(QStringLiteral("b"), ZelvoCellChanged);
    ASSERT_TRUE(F.Write(Src, dcsDiffSource, 1));
    ASSERT_TRUE(F.Write(Tgt, dcsDiffTarget, 2));
    SetInfoBit(F.Files.Header.Info, 1);
    F.Files.StoreInSourceData = true;
    F.Files.StoreDiffData = true;
    F.Result.InSource = 1;
    F.Result.Different = 1;
    ASSERT_TRUE(F.Files.FinishHeader(0));
    F.Files.CloseStreams();
    EXPECT_GOLDEN(QStringLiteral("datacompare"), QStringLiteral("cells.txt"), DumpPair(F.Path));

    TDCResultReader Reader;
    QString Error;
    ASSERT_TRUE(Reader.Open(F.Path, Error)) << Error.toStdString();
    ASSERT_EQ(Reader.RecordCount(), 3u);
    // Rec and Row are used again for later records. Row goes from five cells to two below, so a
    // read has to replace the earlier cells and not add to them.
    TIndexData Rec;
    TDCRowCells Row;
    ASSERT_TRUE(Reader.ReadRecord(0, Rec, Error)) << Error.toStdString();
    ASSERT_TRUE(Reader.ReadRow(Rec, Row, Error)) << Error.toStdString();
    ASSERT_EQ(Row.Cells.size(), 5u);
    EXPECT_TRUE(ZelvoCellIsNull(Row.Cells[0]));
    EXPECT_FALSE(ZelvoCellIsNull(Row.Cells[1]));
    EXPECT_EQ(qint32(Row.Cells[1].ActualSz), 0);
    QStringList Texts;
    for (const TZelvoData& C : Row.Cells) {
        Texts << CellValueText(C, true, true, DCServerModePlain, Error);
        EXPECT_TRUE(Error.isEmpty()) << Error.toStdString();
    }
    EXPECT_EQ(Texts, (QStringList{QString(), QString(), QStringLiteral("0x000AFF"),
                                  QString::fromUtf8("a\xF0\x9F\x98\x80"), QStringLiteral("0.1")}));
    EXPECT_EQ(Row.Cells[4].NumForm[0], 255);
    EXPECT_EQ(Row.Cells[4].NumForm[1], 255);
    // Record 2 is the target half of the pair and links back to its source half, record 1.
    ASSERT_TRUE(Reader.ReadRecord(2, Rec, Error)) << Error.toStdString();
    EXPECT_EQ(Rec.Prev_Diff, 1u);
    ASSERT_TRUE(Reader.ReadRow(Rec, Row, Error)) << Error.toStdString();
    ASSERT_EQ(Row.Cells.size(), 2u);
    EXPECT_EQ(Row.Cells[0].Status, 0);
    EXPECT_EQ(Row.Cells[1].Status, ZelvoCellChanged);
    EXPECT_EQ(CellValueText(Row.Cells[1], true, true, DCServerModePlain, Error), QStringLiteral("b"));
}

TEST(DCResultFiles, IdenticalRowsNotStored) {
    TWriterFixture F;
    F.Files.StoreIdenticalData = false;
    ASSERT_TRUE(F.Files.CreateStreamFiles(F.Path));
    TTestRow Row;
    Row.Int(4);
    ASSERT_TRUE(F.Write(Row, dcsInTarget, 2));
    // The header must not count these three rows, as none of them is in the files. A total of 3
    // would no longer match the single record, and the reader refuses a pair whose counts and
    // length disagree.
    F.Result.Identical = 3;
    F.Result.InTarget = 1;
    ASSERT_TRUE(F.Files.FinishHeader(2 + 20));
    F.Files.CloseStreams();
    const TDataHeader H = HeaderOf(ReadAll(DCIndexFileName(F.Path)));
    EXPECT_EQ(H.TotalRows[0], 0);
    EXPECT_EQ(H.TotalRows[2], 1);
    EXPECT_EQ(H.FirstDiff[1], 0);
    EXPECT_GOLDEN(QStringLiteral("datacompare"), QStringLiteral("identical_not_stored.txt"), DumpPair(F.Path));
    TDCResultReader Reader;
    QString Error;
    EXPECT_TRUE(Reader.Open(F.Path, Error)) << Error.toStdString();
}

TScriptEnvironment FixedRandom(int Value) {
    TScriptEnvironment Env;
    // A constant in place of the random number makes the file name predictable, and it makes each
    // new attempt at a taken name arrive at the same name again.
    Env.Random = [Value](int) { return Value; };
    return Env;
}

TEST(DCResultFiles, NamesReplaceBadCharactersAndAreOwnerOnly) {
    TScriptEnvironmentScope Scope(FixedRandom(7));
    TWriterFixture F;
    // This call creates both files, not just a name: the row file and the index file exist
    // afterwards, and the header is already set up. The slash and the quote each become an
    // underscore.
    const QString Path = F.Files.MakeStreamFileName(QStringLiteral("a/b'c"));
    EXPECT_EQ(Path, F.Dir.filePath(QStringLiteral("DC_Zelvo_Tmp7_a_b_c.Tmp")));
    EXPECT_TRUE(QFileInfo::exists(F.Dir.filePath(QStringLiteral("DC_Zelvo_Tmp7_a_b_c.qmr"))));
    struct stat St;
    ASSERT_EQ(::stat(QFile::encodeName(Path).constData(), &St), 0);
    EXPECT_EQ(St.st_mode & 0777, 0600u);
    EXPECT_EQ(F.Files.Header.Info[0], 99);
}

TEST(DCResultFiles, LongNameOfFourByteCharactersIsCut) {
    TScriptEnvironmentScope Scope(FixedRandom(9999));
    TWriterFixture F;
    // 128 characters of four bytes make 512 bytes, well over the 255 that a file name may have.
    // Prefix and suffix take 17 + 4 bytes, so at most 58 whole characters fit: 17 + 58 * 4 + 4 =
    // 253.
    const QString Table = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(128);
    const QString Path = F.Files.MakeStreamFileName(Table);
    ASSERT_FALSE(Path.isEmpty()) << AlertTexts(F.Files.DataAlerts, esFatal).join('\n').toStdString();
    const QByteArray Name = QFileInfo(Path).fileName().toUtf8();
    EXPECT_LE(Name.size(), 255);
    EXPECT_TRUE(Name.startsWith("DC_Zelvo_Tmp9999_\xF0\x9F\x98\x80"));
    // The cut must fall between characters. Each of these is two units in a QString and four bytes
    // in the file name, so a cut by units or bytes could leave half a character before the suffix.
    EXPECT_TRUE(Name.endsWith("\xF0\x9F\x98\x80.Tmp"));
    EXPECT_TRUE(QFileInfo::exists(DCIndexFileName(Path)));
}

TEST(DCResultFiles, TakenNamesAreNeverReplaced) {
    TScriptEnvironmentScope Scope(FixedRandom(3));
    // Either file of the pair being taken is enough to reject the name. In the index file case a
    // row file made on the way would be left behind alone, so the folder state is compared as a
    // whole.
    for (const char* Taken : {"DC_Zelvo_Tmp3_t.Tmp", "DC_Zelvo_Tmp3_t.qmr"}) {
        SCOPED_TRACE(Taken);
        TWriterFixture F;
        WriteAllBytes(F.Dir.filePath(QString::fromLatin1(Taken)), "stale");
        const auto Before = FolderState(F.Dir.path());
        EXPECT_TRUE(F.Files.MakeStreamFileName(QStringLiteral("t")).isEmpty());
        EXPECT_EQ(FolderState(F.Dir.path()), Before);
        EXPECT_EQ(AlertTexts(F.Files.DataAlerts, esBad),
                  QStringList{QStringLiteral("After three attempts I cannot create a unique filename for t.\r\nTry "
                                             "closing SQL Zelvo and delete all files starting with DC_Zelvo_Tmp in "
                                             "the %1 Temp folder.\r\nAlso ensure the Temp folder is a valid folder")
                                  .arg(F.Dir.path())});
    }
}

TEST(DCResultFiles, MissingTempFolderIsMadeOwnerOnly) {
    TScriptEnvironmentScope Scope(FixedRandom(1));
    TWriterFixture F;
    F.Files.TempFolder = F.Dir.filePath(QStringLiteral("sub"));
    EXPECT_FALSE(F.Files.MakeStreamFileName(QStringLiteral("t")).isEmpty());
    struct stat St;
    ASSERT_EQ(::stat(QFile::encodeName(F.Files.TempFolder).constData(), &St), 0);
    // The execute bits are needed to enter a folder, hence 0700 here against 0600 for the files.
    EXPECT_EQ(St.st_mode & 0777, 0700u);
}

// A file layer whose writes to one file fall short the K-th time, after which they fail as on a full disk.
class TShortLayer : public TDCFileLayer {
public:
    // Names the write that is to fall short: row data, an index record, or the index header, which
    // is told from the records by its offset 0.
    enum TWhich { Row, Record, Header };
    TShortLayer(TWhich W, int K) : FWhich(W), FK(K) {}
    // The files are told apart by order of creation: the first descriptor is taken as the row
    // file, the next as the index file. A writer that created them the other way round would turn
    // the cases upside down.
    int CreateExclusive(const QByteArray& Path) override {
        const int Fd = TDCFileLayer::CreateExclusive(Path);
        (FRowFd < 0 ? FRowFd : FIndexFd) = Fd;
        return Fd;
    }
    qint64 Write(int Fd, const char* Data, qint64 Size) override {
        // Once the disk counts as full, writes to both files fail, whichever one was hit first.
        // The offset -1 tells Fail that this is an append and not a positioned write.
        if (Fd == FRowFd && (FFull || FWhich == Row)) return Fail(Fd, Data, Size, -1);
        return TDCFileLayer::Write(Fd, Data, Size);
    }
    qint64 PWrite(int Fd, const char* Data, qint64 Size, qint64 Offset) override {
        if (Fd == FIndexFd && (FFull || (FWhich == Record && Offset > 0) || (FWhich == Header && Offset == 0)))
            return Fail(Fd, Data, Size, Offset);
        return TDCFileLayer::PWrite(Fd, Data, Size, Offset);
    }
    // The free space reported to the writer; the default -1 means that the amount is unknown.
    qint64 Available = -1;
    qint64 BytesAvailable(const QString&) override { return Available; }

private:
    qint64 Fail(int Fd, const char* Data, qint64 Size, qint64 Offset) {
        // The count rises only until the K-th matching write. With K = 3 the first two pass
        // through unchanged, the third is cut, and from then on the first test is true and leads
        // to ENOSPC.
        if (FFull || ++FCount < FK) {
            if (FFull) {
                errno = ENOSPC;
                return -1;
            }
            return Offset < 0 ? TDCFileLayer::Write(Fd, Data, Size) : TDCFileLayer::PWrite(Fd, Data, Size, Offset);
        }
        FFull = true;
        // A short write is no error by itself: it returns a smaller count and leaves errno alone.
        // A request for 192 bytes stores 96 and returns 96, so the writer has to compare the count
        // with what it asked for.
        const qint64 Half = Size / 2;
        return Offset < 0 ? TDCFileLayer::Write(Fd, Data, Half) : TDCFileLayer::PWrite(Fd, Data, Half, Offset);
    }
    TWhich FWhich;
    int FK;
    int FCount = 0;
    bool FFull = false;
    int FRowFd = -1;
    int FIndexFd = -1;
};

struct TShortCase {
    const char* Name;
    TShortLayer::TWhich Which;
    int K;
    // Row on which WriteRow fails; -1 when the rows are written and the finish fails.
    int FailingRow;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the structure.
void PrintTo(const TShortCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class DCResultFilesShortWrite : public ::testing::TestWithParam<TShortCase> {};

TEST_P(DCResultFilesShortWrite, FailsTheTable) {
    const TShortCase& C = GetParam();
    // Declared before the fixture so that it outlives Files, which is handed its address.
    TShortLayer Layer(C.Which, C.K);
    // With a buffer of 0 each row goes to disk at once, so a failing write can be tied to the row
    // that caused it.
    TWriterFixture F(0);
    F.Files.SetFileLayer(&Layer);
    ASSERT_TRUE(F.Files.CreateStreamFiles(F.Path));
    int FailedAt = -1;
    for (int k = 0; k < 4; ++k) {
        TTestRow Row;
        Row.Int(k).Text(QStringLiteral("row"));
        // The loop goes on after the failure and keeps only the first failing row. The later calls
        // check that a table that has failed does not raise a second fatal alert.
        if (!F.Write(Row, dcsInSource, 1) && FailedAt < 0) FailedAt = k;
    }
    EXPECT_EQ(FailedAt, C.FailingRow);
    F.Result.InSource = 4;
    EXPECT_FALSE(F.Files.FinishHeader(0));
    F.Files.CloseStreams();
    EXPECT_TRUE(F.Files.TableFailed());
    const QStringList Fatal = AlertTexts(F.Files.DataAlerts, esFatal);
    ASSERT_EQ(Fatal.size(), 1);
    const QString File = C.Which == TShortLayer::Row ? F.Path : DCIndexFileName(F.Path);
    // The doubled backslash is meant: the message carries a backslash and the letter n, not a line
    // break.
    EXPECT_TRUE(Fatal[0].startsWith(QStringLiteral("Cannot save data to %1|Error attempting to save data for compare "
                                                   "display\\n")
                                        .arg(File)))
        << Fatal[0].toStdString();
    if (C.Which == TShortLayer::Header) {
        EXPECT_EQ(AlertTexts(F.Files.DataAlerts, esBad),
                  QStringList{QStringLiteral("Header data write failed for T|Write error %1").arg(ENOSPC)});
    }
    TDCResultReader Reader;
    QString Error;
    // A failed table must not pass for a finished one. The error names the index file even when it
    // was the row file that fell short.
    EXPECT_FALSE(Reader.Open(F.Path, Error));
    EXPECT_TRUE(Error.contains(DCIndexFileName(F.Path))) << Error.toStdString();
}

// K counts writes of the chosen kind. The header is written once at creation and again at the
// finish, so K = 2 lets all rows through and fails FinishHeader, while K = 1 would already fail
// the creation.
const TShortCase ShortCases[] = {
    {"FirstRowBlock", TShortLayer::Row, 1, 0},
    {"ThirdRowBlock", TShortLayer::Row, 3, 2},
    {"SecondIndexRecord", TShortLayer::Record, 2, 1},
    {"FinishedHeader", TShortLayer::Header, 2, -1},
};

INSTANTIATE_TEST_SUITE_P(Writes, DCResultFilesShortWrite, ::testing::ValuesIn(ShortCases),
                         [](const ::testing::TestParamInfo<TShortCase>& I) { return std::string(I.param.Name); });

TEST(DCResultFiles, InitialHeaderShortWriteFailsCreation) {
    TShortLayer Layer(TShortLayer::Header, 1);
    TWriterFixture F;
    F.Files.SetFileLayer(&Layer);
    EXPECT_FALSE(F.Files.CreateStreamFiles(F.Path));
    EXPECT_EQ(AlertTexts(F.Files.DataAlerts, esFatal).size(), 1);
}

TEST(DCResultFiles, FreeSpace) {
    // Nothing is written in this test; the layer serves only to report a chosen amount of free
    // space.
    TShortLayer Layer(TShortLayer::Row, 1000);
    TWriterFixture F;
    F.Files.SetFileLayer(&Layer);
    // Exactly 5 MB is enough, and an unknown amount (-1) does not stop the compare or raise an
    // alert. One byte less is refused and shown as 4 mb, because the figure is rounded down.
    Layer.Available = 5 * 1048576;
    EXPECT_TRUE(F.Files.CheckFreeSpace());
    Layer.Available = -1;
    EXPECT_TRUE(F.Files.CheckFreeSpace());
    EXPECT_EQ(F.Files.DataAlerts.Count(), 0);
    Layer.Available = 5 * 1048576 - 1;
    EXPECT_FALSE(F.Files.CheckFreeSpace());
    EXPECT_EQ(AlertTexts(F.Files.DataAlerts, esFatal),
              QStringList{QStringLiteral("Your data store %1 does not have enough space to proceed. Space available "
                                         "is only 4 mb.")
                              .arg(F.Dir.path())});
}

// --- the checked reader

struct TChainFiles {
    // WriteChains also closes the streams, so a test can damage and reopen the files as soon as
    // this object exists.
    TChainFiles() : F(0) { WriteChains(F); }
    TWriterFixture F;
    QString Index() const { return DCIndexFileName(F.Path); }
};

// The type given at the call sets how many bytes are replaced, so Patch<qint64> overwrites a whole
// counter. memcpy also allows offsets that are not aligned for T, such as the cell size at At +
// 14.
template <typename T> void Patch(QByteArray& Bytes, qsizetype At, T Value) {
    std::memcpy(Bytes.data() + At, &Value, sizeof(T));
}

struct TDamageCase {
    const char* Name;
    bool IndexFile;
    std::function<void(QByteArray&)> Damage;
    // The file the error names and a phrase of it.
    bool ErrorNamesIndex;
    const char* Phrase;
};

void PrintTo(const TDamageCase& C, std::ostream* Os) {
    *Os << C.Name;
}

// The damage leaves the stored check values as they were, so each phrase shows that the specific
// rule is reported and not merely a failed check. Counters start at byte 8, first records at 48
// and the result flag is byte 60. CountsShort turns the 6 identical rows into 5, a sum of 12
// against 13 records; 13 as a record number is one past the last, 12.
const TDamageCase OpenCases[] = {
    {"IndexLength", true, [](QByteArray& B) { B.append('x'); }, true, "192 + 64"},
    {"IndexCutInHeader", true, [](QByteArray& B) { B.truncate(100); }, true, "192 + 64"},
    {"CountsShort", true, [](QByteArray& B) { Patch<qint64>(B, 8, 5); }, true, "did not finish"},
    {"CountNegative", true, [](QByteArray& B) { Patch<qint64>(B, 16, -1); }, true, "counts"},
    {"Unfinished", true, [](QByteArray& B) { std::memset(B.data() + 8, 0, 40); }, true, "did not finish"},
    {"FirstDiffPastEnd", true, [](QByteArray& B) { Patch<quint32>(B, 52, 13); }, true, "first record 13"},
    {"LastChainPastEnd", true, [](QByteArray& B) { Patch<quint32>(B, HeaderBytes + RecordBytes * 12 + 40, 13); }, true,
     "points at 13"},
    {"LastIdWrong", true, [](QByteArray& B) { Patch<quint32>(B, HeaderBytes + RecordBytes * 12, 3); }, true,
     "number 3"},
    {"UnknownResultFlag", true, [](QByteArray& B) { B[60] = 7; }, true, "result flag"},
    {"UnknownServerKinds", true, [](QByteArray& B) { B[0] = 33; }, true, "server kinds"},
    {"RowFileCut", false, [](QByteArray& B) { B.chop(1); }, false, "shorter than the end"},
    {"RowFileLonger", false, [](QByteArray& B) { B.append('x'); }, false, "is not the end"},
    // The layout before the checks: no header check, records of 56 bytes without theirs.
    {"EarlierFormat", true,
     [](QByteArray& B) {
         QByteArray Old = B.left(HeaderBytes);
         Patch<quint32>(Old, offsetof(TDataHeader, Check), 0);
         // Thirteen records of 56 bytes take 728, which is no multiple of 64. The length alone
         // would make the file look damaged, but the error must recognise the earlier layout and
         // say so.
         for (qsizetype At = HeaderBytes; At < B.size(); At += RecordBytes) {
             QByteArray Rec = B.mid(At, 56);
             Patch<quint32>(Rec, offsetof(TIndexData, RowCheck), 0);
             Old += Rec;
         }
         B = Old;
     },
     true, "earlier version without checks"},
};

class DCResultFilesOpen : public ::testing::TestWithParam<TDamageCase> {};

TEST_P(DCResultFilesOpen, RefusesDamagedPair) {
    const TDamageCase& C = GetParam();
    TChainFiles Files;
    const QString Damaged = C.IndexFile ? Files.Index() : Files.F.Path;
    QByteArray Bytes = ReadAll(Damaged);
    C.Damage(Bytes);
    WriteAllBytes(Damaged, Bytes);
    TDCResultReader Reader;
    QString Error;
    EXPECT_FALSE(Reader.Open(Files.F.Path, Error));
    // A refused pair must not leave the reader half open.
    EXPECT_FALSE(Reader.Active());
    EXPECT_TRUE(Error.contains(C.ErrorNamesIndex ? Files.Index() : Files.F.Path)) << Error.toStdString();
    EXPECT_TRUE(Error.contains(QLatin1String(C.Phrase))) << Error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Damage, DCResultFilesOpen, ::testing::ValuesIn(OpenCases),
                         [](const ::testing::TestParamInfo<TDamageCase>& I) { return std::string(I.param.Name); });

// At start the program sweeps what earlier runs left in its temp folder, only files of its own pattern; a copy that
// starts while this one holds the folder sweeps nothing.
TEST(DCResultFiles, AHeldTempFolderIsSweptOnlyByTheFirstCopy) {
    QTemporaryDir Dir;
    const QString Folder = Dir.filePath(QStringLiteral("Temp/"));
    ASSERT_TRUE(QDir().mkpath(Folder));
    for (const char* Name : {"DC_Zelvo_Tmp5_t.Tmp", "DC_Zelvo_Tmp5_t.qmr", "notes.txt"}) {
        QFile F(Folder + QLatin1String(Name));
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    }
    QString Error;
    // The true asks for the sweep. The lock taken here is kept after the call, and the probes
    // below depend on that.
    ASSERT_TRUE(HoldResultFolder(Folder, true, Error)) << Error.toStdString();
    EXPECT_EQ(QDir(Folder).entryList({QStringLiteral("DC_*")}, QDir::Files), QStringList());
    EXPECT_TRUE(QFileInfo::exists(Folder + QStringLiteral("notes.txt")));
    // flock belongs to the open file, not to the process, so a second open in the same process
    // competes for the lock just as another running copy would.
    const int Other = ::open(QFile::encodeName(Folder + QStringLiteral("Zelvo_Temp.lock")).constData(), O_RDWR);
    ASSERT_GE(Other, 0);
    EXPECT_NE(::flock(Other, LOCK_EX | LOCK_NB), 0) << "a starting copy would sweep the files of this one";
    // Sharing has to stay possible, so that several copies can use the folder at once; only the
    // exclusive lock is denied.
    EXPECT_EQ(::flock(Other, LOCK_SH | LOCK_NB), 0);
    ::close(Other);
    // A missing folder is made owner-only; a file where the folder should be is refused.
    const QString Fresh = Dir.filePath(QStringLiteral("a/b/"));
    ASSERT_TRUE(HoldResultFolder(Fresh, false, Error)) << Error.toStdString();
    EXPECT_EQ(QFileInfo(Fresh).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
    EXPECT_FALSE(HoldResultFolder(Folder + QStringLiteral("notes.txt"), false, Error));
    EXPECT_FALSE(Error.isEmpty());
}

// The last copy to end takes the folder's lock file with it; while another running copy holds the folder it stays,
// and a copy that holds the folder after it went makes it again.
TEST(DCResultFiles, TheLastCopyToEndTakesTheLockFileWithIt) {
    QTemporaryDir Dir;
    const QString Folder = Dir.filePath(QStringLiteral("Temp/"));
    const QString Lock = Folder + QStringLiteral("Zelvo_Temp.lock");
    QString Error;
    ASSERT_TRUE(HoldResultFolder(Folder, true, Error)) << Error.toStdString();
    const int Other = ::open(QFile::encodeName(Lock).constData(), O_RDWR);
    ASSERT_GE(Other, 0);
    ASSERT_EQ(::flock(Other, LOCK_SH | LOCK_NB), 0);
    // Releasing must not remove the file while another descriptor holds a shared lock on it. If it
    // did, the next copy would lock a new file and not see that the folder is in use.
    ReleaseResultFolders();
    EXPECT_TRUE(QFileInfo::exists(Lock)) << "another copy still holds the folder";
    ::close(Other);
    // Round 0 starts with the lock file that the release above left in place, round 1 with none,
    // so both taking over an existing file and making a new one are covered.
    for (int Round = 0; Round < 2; ++Round) {
        ASSERT_TRUE(HoldResultFolder(Folder, true, Error)) << Error.toStdString();
        EXPECT_TRUE(QFileInfo::exists(Lock)) << Round;
        ReleaseResultFolders();
        EXPECT_FALSE(QFileInfo::exists(Lock)) << Round;
    }
}

TEST(DCResultFiles, MissingFileIsNamed) {
    TChainFiles Files;
    QFile::remove(Files.F.Path);
    TDCResultReader Reader;
    QString Error;
    EXPECT_FALSE(Reader.Open(Files.F.Path, Error));
    EXPECT_TRUE(Error.contains(Files.F.Path)) << Error.toStdString();
}

// Damage in the middle is found by the read that meets it, and only by that read.
const TDamageCase ReadCases[] = {
    {"RecordId", true, [](QByteArray& B) { Patch<quint32>(B, HeaderBytes + RecordBytes * 4, 9); }, true, "number 9"},
    {"RecordStatus", true, [](QByteArray& B) { B[HeaderBytes + RecordBytes * 4 + 16] = 5; }, true, "status 5"},
    {"RecordSide", true, [](QByteArray& B) { B[HeaderBytes + RecordBytes * 4 + 24] = 3; }, true, "side 3"},
    {"RecordStartPastEnd", true, [](QByteArray& B) { Patch<qint64>(B, HeaderBytes + RecordBytes * 4 + 8, 1 << 20); },
     true, "outside"},
    {"RecordStartNegative", true, [](QByteArray& B) { Patch<qint64>(B, HeaderBytes + RecordBytes * 4 + 8, -8); }, true,
     "outside"},
    {"ChainBackwards", true, [](QByteArray& B) { Patch<quint32>(B, HeaderBytes + RecordBytes * 5 + 32, 2); }, true,
     "backwards"},
};

TEST(DCResultFiles, RecordAndRowReadsCheckWhatTheyRead) {
    for (const TDamageCase& C : ReadCases) {
        SCOPED_TRACE(C.Name);
        TChainFiles Files;
        QByteArray Bytes = ReadAll(Files.Index());
        C.Damage(Bytes);
        WriteAllBytes(Files.Index(), Bytes);
        TDCResultReader Reader;
        QString Error;
        // Opening must succeed in these cases: it looks at the header and the last record, and the
        // damage sits in record 4 or 5.
        ASSERT_TRUE(Reader.Open(Files.F.Path, Error)) << Error.toStdString();
        TIndexData Rec;
        EXPECT_TRUE(Reader.ReadRecord(3, Rec, Error));
        // The name is wrapped in a std::string so that the text is compared and not the pointers.
        // The damaged link is in record 5; the other cases change record 4.
        EXPECT_FALSE(Reader.ReadRecord(C.Name == std::string("ChainBackwards") ? 5 : 4, Rec, Error));
        EXPECT_TRUE(Error.contains(Files.Index())) << Error.toStdString();
        EXPECT_TRUE(Error.contains(QLatin1String(C.Phrase))) << Error.toStdString();
    }
}

TEST(DCResultFiles, RowReadsCheckTheirCells) {
    TChainFiles Files;
    const QByteArray Original = ReadAll(Files.F.Path);
    // Record 4's row: three cells, of 4, 8 and 4 value bytes.
    const TIndexData Rec4 = RecordAt(ReadAll(Files.Index()), 4);
    // A cell has a head of 8 bytes, with the type at 0, the status at 1 and the size at 2, and
    // then its value. The cells of this row start at 0, 12 and 28, and the row ends at 40.
    const qsizetype At = qsizetype(Rec4.Start);
    struct TCellDamage {
        const char* Name;
        std::function<void(QByteArray&, TIndexData&)> Damage;
        const char* Phrase;
    };
    // The second value starts at 20, so a size of 21 ends at 41, one byte past the row. Ending the
    // row 8 bytes early, at 32, cuts the third head, which covers 28 to 36; ending it 15 early, at
    // 25, cuts the second value. Type 8 takes 2 bytes, so the 4 stored for type 9 no longer fit
    // it.
    const TCellDamage Cases[] = {
        {"UnknownValType", [&](QByteArray& B, TIndexData&) { B[At + 12] = char(200); }, "unknown value type 200"},
        {"NegativeSize", [&](QByteArray& B, TIndexData&) { Patch<qint32>(B, At + 14, -1); }, "size -1"},
        {"SizePastRow", [&](QByteArray& B, TIndexData&) { Patch<qint32>(B, At + 14, 21); }, "size 21"},
        {"UnknownCellStatus", [&](QByteArray& B, TIndexData&) { B[At + 1] = 4; }, "unknown status 4"},
        {"CutHead", [&](QByteArray&, TIndexData& R) { R.EndOfRec -= 8; }, "cut inside its head"},
        {"CutValue", [&](QByteArray&, TIndexData& R) { R.EndOfRec -= 15; }, "size 8, past the end"},
        {"SizeAgainstType", [&](QByteArray& B, TIndexData&) { B[At] = 8; }, "holds 4 bytes where 2 are expected"},
        {"ValueChanged", [&](QByteArray& B, TIndexData&) { B[At + 8] = char(B[At + 8] ^ 1); }, "match its check"},
    };
    for (const TCellDamage& C : Cases) {
        SCOPED_TRACE(C.Name);
        QByteArray Bytes = Original;
        // The two cut cases alter only this copy in memory. It goes straight to ReadRow, which
        // therefore has to check the bounds of the record it is handed.
        TIndexData Rec = Rec4;
        C.Damage(Bytes, Rec);
        WriteAllBytes(Files.F.Path, Bytes);
        TDCResultReader Reader;
        QString Error;
        ASSERT_TRUE(Reader.Open(Files.F.Path, Error)) << Error.toStdString();
        TDCRowCells Row;
        EXPECT_FALSE(Reader.ReadRow(Rec, Row, Error));
        EXPECT_TRUE(Row.Cells.empty());
        EXPECT_TRUE(Error.contains(Files.F.Path)) << Error.toStdString();
        EXPECT_TRUE(Error.contains(QLatin1String(C.Phrase))) << Error.toStdString();
        TIndexData Other;
        // One bad row must not spoil the reader: the row before it still reads, into the same Row
        // object that the failed call left empty.
        ASSERT_TRUE(Reader.ReadRecord(3, Other, Error));
        EXPECT_TRUE(Reader.ReadRow(Other, Row, Error)) << Error.toStdString();
    }
}

// Everything a reader gives back from a pair, or the first error; two reads agree when their texts do.
QString ReadBack(const QString& RowFile) {
    TDCResultReader Reader;
    QString Error;
    // The prefix cannot be mistaken for a successful result, which starts with the hex digits of
    // the header.
    if (!Reader.Open(RowFile, Error)) return QStringLiteral("error ") + Error;
    const TDataHeader& H = Reader.Header();
    // The header and records go in as raw bytes, so even a byte that belongs to no field is part
    // of the comparison.
    QString Out = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(&H), sizeof(H)).toHex());
    for (quint32 N = 0; N < Reader.RecordCount(); ++N) {
        TIndexData Rec;
        TDCRowCells Row;
        if (!Reader.ReadRecord(N, Rec, Error) || !Reader.ReadRow(Rec, Row, Error))
            return QStringLiteral("error ") + Error;
        Out += QLatin1Char('\n') +
               QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(&Rec), sizeof(Rec)).toHex());
        for (const TZelvoData& C : Row.Cells)
            Out += QStringLiteral(" %1/%2/%3/%4:%5")
                       .arg(C.ValType)
                       .arg(C.Status)
                       .arg(C.NumForm[0])
                       .arg(C.NumForm[1])
                       .arg(QString::fromLatin1(QByteArray(C.Value, C.ActualSz).toHex()));
    }
    return Out;
}

void FlipBit(const QString& Path, qint64 At, int Bit) {
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::ReadWrite));
    ASSERT_TRUE(F.seek(At));
    char C = 0;
    ASSERT_TRUE(F.getChar(&C));
    // The exclusive or makes the function its own inverse: a second call with the same arguments
    // restores the file. The new seek is needed because reading moved the position on by one.
    C = char(C ^ (1 << Bit));
    ASSERT_TRUE(F.seek(At));
    ASSERT_TRUE(F.putChar(C));
}

// Every single-bit flip of either file is an error of some read, never a read that succeeds with other values.
TEST(DCResultFiles, NoFlippedBitReadsBackAsOtherValues) {
    TChainFiles Files;
    const QString Whole = ReadBack(Files.F.Path);
    ASSERT_FALSE(Whole.startsWith(QLatin1String("error"))) << Whole.toStdString();
    int Flips = 0;
    for (const QString& Path : {Files.Index(), Files.F.Path}) {
        const qint64 Size = QFileInfo(Path).size();
        for (qint64 At = 0; At < Size; ++At)
            for (int Bit = 0; Bit < 8; ++Bit) {
                FlipBit(Path, At, Bit);
                const QString Read = ReadBack(Files.F.Path);
                // Restored before the assertion, so that each flip is tested alone and a failure
                // leaves the files whole.
                FlipBit(Path, At, Bit);
                ++Flips;
                ASSERT_TRUE(Read.startsWith(QLatin1String("error ")))
                    << QFileInfo(Path).fileName().toStdString() << " byte " << At << " bit " << Bit << " reads back "
                    << (Read == Whole ? "unchanged" : "changed");
            }
    }
    // The index file accounts for 8 * 1024 = 8192 flips. A higher count proves that the loop went
    // on into the row file.
    EXPECT_GT(Flips, 8 * (HeaderBytes + 13 * RecordBytes));
    EXPECT_EQ(ReadBack(Files.F.Path), Whole);
}

TEST(DCResultFiles, ReadsFollowTheChains) {
    TChainFiles Files;
    TDCResultReader Reader;
    QString Error;
    ASSERT_TRUE(Reader.Open(Files.F.Path, Error)) << Error.toStdString();
    EXPECT_EQ(Reader.RecordCount(), 13u);
    QList<quint32> Miss, Diff;
    TIndexData Rec;
    // Record 0 serves as the head of the chains. No chain leads forward to it, which is why 0 can
    // mark the end.
    ASSERT_TRUE(Reader.ReadRecord(0, Rec, Error));
    for (quint32 N = Rec.Next_Miss; N != 0; N = Rec.Next_Miss) {
        Miss << N;
        ASSERT_TRUE(Reader.ReadRecord(N, Rec, Error)) << Error.toStdString();
    }
    ASSERT_TRUE(Reader.ReadRecord(0, Rec, Error));
    for (quint32 N = Rec.Next_Diff; N != 0; N = Rec.Next_Diff) {
        Diff << N;
        ASSERT_TRUE(Reader.ReadRecord(N, Rec, Error)) << Error.toStdString();
    }
    EXPECT_EQ(Miss, (QList<quint32>{5, 10}));
    EXPECT_EQ(Diff, (QList<quint32>{6, 7, 11, 12}));
    TDCRowCells Row;
    ASSERT_TRUE(Reader.ReadRecord(7, Rec, Error));
    ASSERT_TRUE(Reader.ReadRow(Rec, Row, Error)) << Error.toStdString();
    ASSERT_EQ(Row.Cells.size(), 3u);
    EXPECT_EQ(CellValueText(Row.Cells[1], true, true, DCServerModePlain, Error), QStringLiteral("pair"));
    EXPECT_EQ(CellValueText(Row.Cells[2], true, true, DCServerModePlain, Error), QStringLiteral("71"));
    EXPECT_EQ(Row.Cells[2].Status, ZelvoCellChanged);
    // Record numbers run from 0 to 12, so 13 is the first that must be refused.
    EXPECT_FALSE(Reader.ReadRecord(13, Rec, Error));
}

// Reads everything a damaged pair lets through, as the grid, exports and scripts would.
void ReadEverything(const QString& RowFile) {
    TDCResultReader Reader;
    QString Error;
    if (!Reader.Open(RowFile, Error)) {
        EXPECT_FALSE(Error.isEmpty());
        return;
    }
    TIndexData Rec;
    TDCRowCells Row;
    for (quint32 N = 0; N < Reader.RecordCount(); ++N) {
        // Unlike ReadBack this goes on after an error, so the records behind a damaged one are
        // tried as well.
        if (!Reader.ReadRecord(N, Rec, Error)) continue;
        if (!Reader.ReadRow(Rec, Row, Error)) continue;
        for (const TZelvoData& C : Row.Cells)
            for (int Mode : {0, 1, 2})
                CellValueText(C, true, true, Mode, Error);
    }
    // Chains only run forward, so following one ends.
    quint32 Steps = 0;
    for (quint32 N = 0; Reader.ReadRecord(N, Rec, Error) && Rec.Next_Miss != 0; N = Rec.Next_Miss)
        ASSERT_LE(++Steps, Reader.RecordCount());
}

TEST(DCResultFiles, FuzzedGoldensNeverCrash) {
    TChainFiles Chains;
    // Both files are damaged from the same seed, and the trace text names the copy that was being
    // read when a failure occurred.
    const quint32 Seed = FuzzSeed(66);
    const int Count = FuzzCount(120);
    for (const QString& Target : {Chains.Index(), Chains.F.Path}) {
        const QByteArray Original = ReadAll(Target);
        for (const TDamagedCopy& Copy : DamagedCopies(Original, Count, Seed)) {
            SCOPED_TRACE(Copy.What.toStdString());
            WriteAllBytes(Target, Copy.Bytes);
            ReadEverything(Chains.F.Path);
        }
        // The index file has to be whole again before the row file gets its turn, otherwise
        // opening would stop at the index and the damaged rows would never be read.
        WriteAllBytes(Target, Original);
    }
}

} // namespace
