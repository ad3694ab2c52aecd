/*
 * Stores one small compare result in files and reads it back through the row reader, the exports
 * and the indexer. SetUp writes seven rows in a fixed order, and the tests name them by position,
 * 0 to 6. Status 1 is a row only in the source, 2 one only in the target, and 3 and 4 are the
 * source and target halves of a changed pair. The temporary folder belongs to one test, so a test
 * may mark or damage the files without touching another.
 */
#include "datacompare/dc_data.h"

#include "core/model/data_compare_result.h"
#include "core/options/data_export_options.h"
#include "tests/support/full_disk.h"
#include "tests/support/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using DataCompare::TIndexData;

// One cell to be stored. Code becomes the value type: here 9 is a four-byte integer, 1 a text and
// 2 a number written as text, for which NumForm0 is 1.
struct TCellSpec {
    int Code;
    bool Null;
    QByteArray Bytes;
    quint8 NumForm0 = 0;
    bool Changed = false;
};

TCellSpec I4(qint32 V) {
    // The length is given because the bytes may hold zeros: on a little-endian machine 1 is 01 00
    // 00 00, and a constructor that looks for the end of a string would stop after the first byte.
    return {9, false, QByteArray(reinterpret_cast<const char*>(&V), 4)};
}
TCellSpec T(const char* S, bool Changed = false) {
    return {1, false, QByteArray(S), 0, Changed};
}
TCellSpec N(const char* S) {
    return {2, false, QByteArray(S), 1};
}
TCellSpec NullText() {
    return {1, true, {}};
}
TCellSpec NullNumber() {
    return {2, true, {}, 1};
}

struct TRowSpec {
    qint8 Status, Side;
    std::vector<TCellSpec> Cells;
};

// One stored table: only in source, changed pairs, only in target, in an order that mixes the classes.
class DCStoredResult : public testing::Test {
protected:
    void SetUp() override {
        // The counts have to agree with the rows below. A changed pair counts once but is stored
        // as two rows, so 2 + 1 + 2 * 2 makes the seven rows.
        Result.InSource = 2;
        Result.InTarget = 1;
        Result.Different = 2;
        Files.TempFolder = Dir.path();
        Files.CurrentResult = &Result;
        Path = Files.MakeStreamFileName(QStringLiteral("t"));
        ASSERT_FALSE(Path.isEmpty());
        const std::vector<TRowSpec> Rows = {
            {1, 1, {I4(1), T("a\"b"), N("1.5")}},
            {3, 1, {I4(2), T("old", true), NullNumber()}},
            {4, 2, {I4(2), T("new", true), NullNumber()}},
            {2, 2, {I4(3), NullText(), N("7")}},
            {1, 1, {I4(4), T("<b>&"), N("2")}},
            {3, 1, {I4(5), T("p", true), N("3")}},
            {4, 2, {I4(5), T("q", true), N("3")}},
        };
        qint64 Offset = 0, RowNo = 0;
        for (const TRowSpec& R : Rows) {
            // Sized once and never grown, since List keeps the address of each element until the
            // row is written.
            std::vector<TZelvoData> Cells(R.Cells.size());
            std::vector<QByteArray> Keep;
            TZelvoDataList List;
            for (size_t I = 0; I < R.Cells.size(); ++I) {
                // Keep holds the bytes that Value points to. When it grows, the arrays move but
                // their heap buffers stay, so the pointers taken for earlier cells remain valid up
                // to WriteRow.
                Keep.push_back(R.Cells[I].Bytes);
                Cells[I].ValType = quint8(R.Cells[I].Code);
                Cells[I].Status =
                    quint8((R.Cells[I].Null ? ZelvoCellNull : 0) | (R.Cells[I].Changed ? ZelvoCellChanged : 0));
                Cells[I].ActualSz = qint32(Keep.back().size());
                Cells[I].NumForm[0] = R.Cells[I].NumForm0;
                Cells[I].Value = Keep.back().data();
                List.push_back(&Cells[I]);
            }
            ASSERT_TRUE(Files.WriteRow(List, R.Status, R.Side, Offset, RowNo));
        }
        // The header is finished after the last row and the streams are closed after that, so that
        // the tests open complete files.
        ASSERT_TRUE(Files.FinishHeader(11));
        Files.CloseStreams();
        Export.SetTextQualifier(1);
        Export.SetNullAs(QStringLiteral("{empty}"));
        Export.SetOutputFormat(2);
        Header = {{QString(), {}}, {QStringLiteral("Side"), {}}, {QStringLiteral("Status"), {}}};
        const char* Names[] = {"id", "name", "amount"};
        for (int I = 0; I < 3; ++I) {
            TDCHeaderEntry E{QString::fromLatin1(Names[I]), {}};
            // The data columns follow the three leading entries, so id is at 3, name at 4 and
            // amount at 5.
            E.Info.OriginalPos = 3 + I;
            Header.push_back(E);
        }
    }
    static QByteArray Read(const QString& File) {
        QFile F(File);
        EXPECT_TRUE(F.open(QIODevice::ReadOnly));
        return F.readAll();
    }
    // Collects the positions of the rows that pass the current restriction. The place in the file
    // is kept in D, so a second walk needs ResetIndex first. The limit of ten ends the loop if Eof
    // never comes, as only seven rows exist.
    std::vector<qint64> Walk(TDC_Data& D) {
        std::vector<qint64> Found;
        TIndexData Rec;
        while (D.GetIndex(0, &Rec, false, false) && !D.Eof && Found.size() < 10)
            Found.push_back(D.LastIndexRow);
        return Found;
    }

    QTemporaryDir Dir;
    TDC_Result Result;
    TDCResultFiles Files{0};
    QString Path;
    TBaseDataExportOptions Export;
    std::vector<TDCHeaderEntry> Header;
};

TEST_F(DCStoredResult, ClassChainsWithAndWithoutTargetHalves) {
    TDC_Data D;
    ASSERT_TRUE(D.Open(Path, true));
    EXPECT_EQ(D.TotalRows(), 7);
    TIndexData Rec;
    EXPECT_FALSE(D.GetIndex(7, &Rec, false, false));
    D.RestrictToType = true;
    D.RestrictValue = 3;
    EXPECT_EQ(Walk(D), (std::vector<qint64>{1, 2, 5, 6}));
    D.ResetIndex();
    D.IgnoreTargetDiff = true;
    // Leaving out the target halves drops rows 2 and 6 and keeps 1 and 5. The flag stays on for
    // the walks below, where it changes nothing for one-sided rows.
    EXPECT_EQ(Walk(D), (std::vector<qint64>{1, 5}));
    D.ResetIndex();
    D.RestrictValue = 1;
    EXPECT_EQ(Walk(D), (std::vector<qint64>{0, 4}));
    D.ResetIndex();
    D.RestrictValue = 2;
    EXPECT_EQ(Walk(D), (std::vector<qint64>{3}));
}

TEST_F(DCStoredResult, RowsSideBySideAndCellStates) {
    TDC_Data D;
    ASSERT_TRUE(D.Open(Path, true));
    qint64 Row = 1;
    ASSERT_TRUE(D.GetSideBySideRowByNumberFiltered(Row, 0));
    // The texts alternate between source and target for each column. Row 1 is the source half and
    // brings its partner, row 2, with it. State 1 marks the changed name and 3 the nulls.
    EXPECT_EQ(D.DRecord.Texts, (QStringList{"2", "2", "old", "new", "(Null)", "(Null)"}));
    EXPECT_EQ(D.DRecord.States, (QList<int>{0, 0, 1, 1, 3, 3}));
    Row = 3;
    ASSERT_TRUE(D.GetSideBySideRowByNumberFiltered(Row, 0));
    // A one-sided row fills the first place of each pair, even when it comes from the target, and
    // leaves the second empty.
    EXPECT_EQ(D.DRecord.Texts, (QStringList{"3", QString(), "(Null)", QString(), "7", QString()}));
}

TEST_F(DCStoredResult, CsvExportQuotesTextsDoublesTheQualifierAndAppendsBare) {
    TDC_Data D;
    ASSERT_TRUE(D.Open(Path, true));
    QString File = Dir.filePath(QStringLiteral("out.txt"));
    EXPECT_EQ(D.ExportData(File, 0, 1, &Header, &Export, false), 7) << D.ExportError.toStdString();
    // The name is passed by reference: the export puts its own extension in place of txt and gives
    // the new name back, which the later calls then use.
    EXPECT_EQ(File, Dir.filePath(QStringLiteral("out.csv")));
    const QByteArray Body = "1,\"a\"\"b\",1.5\r\n2,\"old\",\r\n2,\"new\",\r\n3,\"\",7\r\n4,\"<b>&\",2\r\n"
                            "5,\"p\",3\r\n5,\"q\",3\r\n";
    EXPECT_EQ(Read(File), "\xEF\xBB\xBF\"id\",\"name\",\"amount\"\r\n" + Body);
    // Class 2 holds one row. Appended, it comes without a second byte order mark or heading line.
    EXPECT_EQ(D.ExportData(File, 2, 1, &Header, &Export, true), 1);
    EXPECT_EQ(Read(File), "\xEF\xBB\xBF\"id\",\"name\",\"amount\"\r\n" + Body + "3,\"\",7\r\n");
}

// On a disk without room an export fails with the system's reason and leaves the old file as it was.
TEST_F(DCStoredResult, AnExportOnAFullDiskFailsAndKeepsWhatTheFileHeld) {
    TFullDisk Disk;
    ASSERT_TRUE(Disk.IsValid());
    // Planted as csv because the export turns out.txt into that name, so this is the file it would
    // replace.
    const QString Csv = Disk.Plant("out.csv", "the last export\r\n");
    TDC_Data D;
    ASSERT_TRUE(D.Open(Path, true));
    QString File = Disk / "out.txt";
    Disk.Fill();
    EXPECT_EQ(D.ExportData(File, 0, 1, &Header, &Export, false), 0);
    // Room is made again before the checks. The folder listing then shows that no partly written
    // file was left beside the old one.
    Disk.Free();
    EXPECT_TRUE(D.ExportError.contains(Disk.NoRoomText()) && !D.ExportError.isEmpty()) << D.ExportError.toStdString();
    EXPECT_EQ(Read(Csv), "the last export\r\n");
    EXPECT_EQ(QDir(Disk.Path()).entryList(QDir::Files), QStringList{"out.csv"});
}

TEST_F(DCStoredResult, SideBySideExportWritesEachChangedPairOnce) {
    TDC_Data D;
    ASSERT_TRUE(D.Open(Path, true));
    std::vector<TDCHeaderEntry> Side = {{QString(), {}}, {QStringLiteral("Status"), {}}};
    const char* Names[] = {"id", "id", "name", "name", "amount", "amount"};
    for (int I = 0; I < 6; ++I) {
        TDCHeaderEntry E{QString::fromLatin1(Names[I]), {}};
        // This layout has two leading entries and two columns for each value. The pair marked
        // IsIndex is written as one column, which is why the heading below has id once.
        E.Info.OriginalPos = 2 + I;
        E.Info.IsIndex = I < 2;
        Side.push_back(E);
    }
    QString File = Dir.filePath(QStringLiteral("side.csv"));
    Export.SetOutputFormat(1);
    // Another class first, as the caller appends the classes one after the other.
    EXPECT_EQ(D.ExportDataSideMode(File, 1, 1, &Side, &Export, false), 2);
    // Class 3 holds four stored rows, but each pair becomes one line, so two are counted.
    EXPECT_EQ(D.ExportDataSideMode(File, 3, 1, &Side, &Export, true), 2);
    EXPECT_EQ(Read(File), QByteArray("\"id\",\"name\",\"name\",\"amount\",\"amount\"\r\n"
                                     "1,\"a\"\"b\",,1.5,\r\n4,\"<b>&\",,2,\r\n"
                                     "2,\"old\",\"new\",,\r\n5,\"p\",\"q\",3,3\r\n"));
}

// A damaged record is no end of the rows: the export fails with the reader's reason and keeps no file that looks
// whole, in either layout, also when the damage is at the first row.
TEST_F(DCStoredResult, AnExportOfADamagedResultFailsAndKeepsNoFile) {
    // The damage of the first pass stays in the file. Record 0 is therefore taken second: it moves
    // the first damaged record to the very start.
    for (const int Record : {3, 0}) {
        {
            // The block closes the file, so the changed byte is written out before the reader
            // opens it.
            QFile F(DCIndexFileName(Path));
            ASSERT_TRUE(F.open(QIODevice::ReadWrite));
            ASSERT_TRUE(F.seek(sizeof(DataCompare::TDataHeader) + Record * sizeof(TIndexData) + 8));
            ASSERT_EQ(F.write("\x5A", 1), 1);
        }
        for (const bool Side : {false, true}) {
            SCOPED_TRACE(testing::Message() << "record " << Record << (Side ? " side by side" : " standard"));
            TDC_Data D;
            // Opening still succeeds, as the damage shows only when the record is read.
            ASSERT_TRUE(D.Open(Path, true));
            QString File = Dir.filePath(QStringLiteral("out.txt"));
            const qint64 Rows = Side ? D.ExportDataSideMode(File, 0, 1, &Header, &Export, false)
                                     : D.ExportData(File, 0, 1, &Header, &Export, false);
            EXPECT_EQ(Rows, 0);
            EXPECT_TRUE(D.ExportError.startsWith(QLatin1String("the stored result is damaged: ")))
                << D.ExportError.toStdString();
            EXPECT_TRUE(D.ExportError.contains(DCIndexFileName(Path))) << D.ExportError.toStdString();
            EXPECT_FALSE(QFile::exists(File));
        }
    }
}

TEST_F(DCStoredResult, HtmlExportEscapesTexts) {
    TDC_Data D;
    ASSERT_TRUE(D.Open(Path, true));
    QString File = Dir.filePath(QStringLiteral("out"));
    Export.SetOutputFormat(1);
    EXPECT_EQ(D.ExportData(File, 1, 2, &Header, &Export, false), 2);
    const QByteArray Html = Read(File);
    EXPECT_TRUE(Html.startsWith("<!DOCTYPE html>\r\n<html>\r\n<head><style>html,body {font-size:10px;margin-bottom"));
    EXPECT_TRUE(Html.contains("<th>Side</th><th>Status</th><th>id</th><th>name</th><th>amount</th>\r\n</tr>"));
    // HTML writes the Side and Status columns, which the CSV text above leaves out, while the
    // nameless first entry gets no cell.
    EXPECT_TRUE(Html.contains("<tr style = \"background-color: #E6F7E8;\"><td>A</td><td>1</td><td>4</td>"
                              "<td>&lt;b&gt;&amp;</td><td>2</td></tr>\r\n"))
        << Html.toStdString();
    EXPECT_TRUE(Html.endsWith("</table></body></html>"));
}

TEST_F(DCStoredResult, SelectionMarksAndTheIndexerWritesEverythingQueued) {
    {
        TDC_Data D;
        ASSERT_TRUE(D.Open(Path, false));
        EXPECT_TRUE(D.WriteSelectChange(0, true, 0, true));
        EXPECT_EQ(D.Test(), 1);
        EXPECT_TRUE(D.WriteSelectChange(0, true, 0, false));
        EXPECT_EQ(D.Test(), 0);
        // The third argument names a class: 0 accepts any record, and 2 refuses row 0, which is
        // only in the source. Row 9 is past the end and is refused too.
        EXPECT_FALSE(D.WriteSelectChange(0, true, 2, true)) << "a record of another class";
        EXPECT_FALSE(D.WriteSelectChange(9, true, 0, true));
    }
    {
        TIndexer Indexer;
        Indexer.start();
        for (qint64 R = 0; R < 7; ++R)
            Indexer.AddItem(Path, R, true, 0, true);
        // Queued after the seven marks and meant to undo those of class 3, which takes in the
        // target halves of status 4 as well. Row 42 does not exist: its failed write is counted,
        // and the calls before it still take effect.
        Indexer.ClearManual(Path, false, 3);
        Indexer.AddItem(Path, 42, true, 0, true);
        Indexer.Finish();
        EXPECT_FALSE(Indexer.IsActive());
        EXPECT_EQ(Indexer.FailedWrites(), 1);
        EXPECT_TRUE(Indexer.LastFailure().contains(QStringLiteral("row 42"))) << Indexer.LastFailure().toStdString();
    }
    TDCResultReader R;
    QString Error;
    ASSERT_TRUE(R.Open(Path, Error)) << Error.toStdString();
    for (quint32 N = 0; N < 7; ++N) {
        TIndexData Rec;
        ASSERT_TRUE(R.ReadRecord(N, Rec, Error));
        const bool Diff = Rec.Status == 3 || Rec.Status == 4;
        // The changed class was cleared; the others keep their manual marks.
        EXPECT_EQ(Rec.ManualSelect, Diff ? 0 : 2) << N;
        EXPECT_EQ(Rec.Selected, !Diff) << N;
    }
}

} // namespace
