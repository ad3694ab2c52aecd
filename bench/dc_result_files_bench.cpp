// Writing and reading back a stored data compare result against one plain buffered stream of the same bytes.
#include "core/model/data_compare_result.h"
#include "datacompare/dc_result_files.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <deque>
#include <sys/resource.h>

using DataCompare::TIndexData;

namespace {

// Five cells: a key, a 64-bit number, a double, a short text and a small number.
struct TBenchRow {
    // The cells are bound to the members of this object once, here, and Set later changes only the
    // numbers behind them. A copied row would therefore still point at the fields of the row it
    // was copied from, so rows are used in place.
    TBenchRow() {
        const char16_t Text[] = u"row value";
        // The literal takes 20 bytes, nine characters and a terminator of two bytes each.
        // TextBytes is 18 long, so the copy stops after the ninth character and the terminator is
        // left out.
        std::memcpy(TextBytes, Text, sizeof(TextBytes));
        // Codes, Values and Sizes run in parallel: entry i of the three describes cell i, so a new
        // cell needs an entry in each, a larger loop bound and a larger Cells array.
        const quint8 Codes[5] = {9, 10, 16, 3, 9};
        char* Values[5] = {reinterpret_cast<char*>(&Key), reinterpret_cast<char*>(&Big), reinterpret_cast<char*>(&Real),
                           TextBytes, reinterpret_cast<char*>(&Small)};
        const qint32 Sizes[5] = {4, 8, 8, qint32(sizeof(TextBytes)), 4};
        for (int i = 0; i < 5; ++i) {
            Cells[i].ValType = Codes[i];
            Cells[i].ActualSz = Sizes[i];
            Cells[i].Value = Values[i];
            List.push_back(&Cells[i]);
        }
    }
    // The values depend on N alone, so two calls with the same N give the same bytes. Both halves
    // of a changed pair thus carry equal cells and differ only in the status and side they are
    // written with.
    void Set(qint64 N) {
        Key = qint32(N);
        Big = N * 1000003;
        Real = double(N) / 7;
        Small = qint32(N % 97);
    }
    qint32 Key = 0;
    qint64 Big = 0;
    double Real = 0;
    char TextBytes[18];
    qint32 Small = 0;
    TZelvoData Cells[5];
    TZelvoDataList List;
};

// Every hundredth row is a changed pair, so the Diff chain is linked; the others are identical rows.
template <typename F> void ForEachRow(qint64 Rows, F&& Emit) {
    // A changed row is emitted twice, so there are more records than rows: 100,000 rows give
    // 99,000 identical records and 1,000 pairs, 101,000 records in all.
    for (qint64 n = 0; n < Rows; ++n) {
        if (n % 100 == 99) {
            Emit(n, dcsDiffSource, 1);
            Emit(n, dcsDiffTarget, 2);
        } else {
            Emit(n, dcsIdentical, 1);
        }
    }
}

// On Linux the value is in kB. It is the high-water mark of the whole process and never falls, so
// a benchmark that runs later also reports whatever an earlier one reached.
long PeakRssKb() {
    rusage Usage;
    getrusage(RUSAGE_SELF, &Usage);
    return Usage.ru_maxrss;
}

// Returns an empty path when the stream files cannot be created, and Written then keeps the value
// the caller gave it. On success Written is the number of records, not of rows.
QString WriteResult(const QString& Folder, qint64 Rows, qint64& Written) {
    TDCResultFiles Files;
    TDC_Result Result;
    Files.CurrentResult = &Result;
    Files.StoreIdenticalData = true;
    Files.StoreDiffData = true;
    const QString Path = Folder + QStringLiteral("/DC_Zelvo_Tmp1_bench.Tmp");
    // The file name is fixed, so a second call with the same folder meets the files of the first.
    // Both the row file and its index are removed, as the two belong together.
    QFile::remove(Path);
    QFile::remove(DCIndexFileName(Path));
    if (!Files.CreateStreamFiles(Path)) return QString();
    TBenchRow Row;
    qint64 Offset = 0, RowNo = 0;
    ForEachRow(Rows, [&](qint64 n, qint8 Status, qint8 Side) {
        Row.Set(n);
        Files.WriteRow(Row.List, Status, Side, Offset, RowNo);
    });
    // Integer division agrees with the n % 100 == 99 test of ForEachRow: 250 rows give 2 changed
    // pairs (rows 99 and 199) and 248 identical rows. Change both together.
    Result.Identical = Rows - Rows / 100;
    Result.Different = Rows / 100;
    Files.FinishHeader(0);
    Files.CloseStreams();
    Written = RowNo;
    return Path;
}

void BM_WriteRows(benchmark::State& State) {
    QTemporaryDir Dir;
    qint64 Written = 0;
    for (auto _ : State)
        WriteResult(Dir.path(), State.range(0), Written);
    State.SetItemsProcessed(State.iterations() * Written);
    State.counters["peak_rss_kb"] = double(PeakRssKb());
}

// The same bytes through two stdio streams: a row block and an index record per row.
void BM_WritePlainStream(benchmark::State& State) {
    QTemporaryDir Dir;
    const QByteArray RowPath = QFile::encodeName(Dir.filePath(QStringLiteral("plain.Tmp")));
    const QByteArray IndexPath = QFile::encodeName(Dir.filePath(QStringLiteral("plain.qmr")));
    qint64 Written = 0;
    for (auto _ : State) {
        FILE* Rows = std::fopen(RowPath.constData(), "wb");
        FILE* Index = std::fopen(IndexPath.constData(), "wb");
        DataCompare::TDataHeader Header;
        std::fwrite(&Header, sizeof(Header), 1, Index);
        TBenchRow Row;
        // The five values take 4 + 8 + 8 + 18 + 4 = 42 bytes, and a cell head comes before each.
        // The copies below do not check the room, so a wider row needs a larger block.
        char Block[256];
        qint64 Offset = 0, RowNo = 0;
        ForEachRow(State.range(0), [&](qint64 n, qint8 Status, qint8 Side) {
            Row.Set(n);
            size_t Len = 0;
            for (const TZelvoData* C : Row.List) {
                // The head is copied straight from the start of the TZelvoData object, which
                // relies on its head fields lying there in stored order.
                std::memcpy(Block + Len, C, ZelvoCellHeadSize);
                std::memcpy(Block + Len + ZelvoCellHeadSize, C->Value, size_t(C->ActualSz));
                Len += ZelvoCellHeadSize + size_t(C->ActualSz);
            }
            std::fwrite(Block, 1, Len, Rows);
            TIndexData Rec;
            Rec.ID = quint32(RowNo++);
            Rec.Start = Offset;
            Rec.Status = Status;
            Rec.Side = Side;
            // Offset moves on between the two assignments, so Start is the first byte of the row
            // and EndOfRec is one past its last. EndOfRec keeps only the low 32 bits of that
            // position.
            Offset += qint64(Len);
            Rec.EndOfRec = quint32(Offset);
            std::fwrite(&Rec, sizeof(Rec), 1, Index);
        });
        std::fclose(Rows);
        std::fclose(Index);
        Written = RowNo;
    }
    State.SetItemsProcessed(State.iterations() * Written);
}

void BM_ReadRows(benchmark::State& State) {
    QTemporaryDir Dir;
    qint64 Written = 0;
    // The files are written before the timed loop, so only reading is measured. The memory counter
    // at the end still includes this write, being the peak of the process.
    const QString Path = WriteResult(Dir.path(), State.range(0), Written);
    qint64 Sum = 0;
    for (auto _ : State) {
        // A new reader is opened in each iteration, so the cost of opening is part of the measured
        // time.
        TDCResultReader Reader;
        QString Error;
        if (!Reader.Open(Path, Error)) {
            State.SkipWithError(Error.toStdString().c_str());
            break;
        }
        TIndexData Rec;
        TDCRowCells Row;
        // ReadRow needs the record that ReadRecord has just filled, hence the order of the two
        // calls. A record that fails adds nothing to Sum and the loop goes on with the next.
        for (quint32 n = 0; n < Reader.RecordCount(); ++n)
            if (Reader.ReadRecord(n, Rec, Error) && Reader.ReadRow(Rec, Row, Error)) Sum += Row.Cells[0].ActualSz;
    }
    benchmark::DoNotOptimize(Sum);
    State.SetItemsProcessed(State.iterations() * Written);
    State.counters["peak_rss_kb"] = double(PeakRssKb());
}

// The same files read through two stdio streams, record by record and row by row.
void BM_ReadPlainStream(benchmark::State& State) {
    QTemporaryDir Dir;
    qint64 Written = 0;
    const QString Path = WriteResult(Dir.path(), State.range(0), Written);
    qint64 Sum = 0;
    for (auto _ : State) {
        FILE* Rows = std::fopen(QFile::encodeName(Path).constData(), "rb");
        FILE* Index = std::fopen(QFile::encodeName(DCIndexFileName(Path)).constData(), "rb");
        DataCompare::TDataHeader Header;
        std::fread(&Header, sizeof(Header), 1, Index);
        TIndexData Rec;
        char Block[256];
        // Rows is read without seeking, so this relies on the row blocks lying back to back from
        // byte 0 in the order of the index.
        while (std::fread(&Rec, sizeof(Rec), 1, Index) == 1) {
            // Subtracting in 32 bits gives the right length even where EndOfRec has wrapped: a row
            // of 50 bytes at 4294967290 ends at 4294967340, stored as 44, and 44 - 4294967290
            // modulo 2^32 is 50 again.
            const size_t Len = Rec.EndOfRec - quint32(Rec.Start);
            // The length comes from the file, so it is checked against the block before the read
            // fills it. A short read also ends the loop.
            if (Len > sizeof(Block) || std::fread(Block, 1, Len, Rows) != Len) break;
            Sum += Block[2];
        }
        std::fclose(Rows);
        std::fclose(Index);
    }
    benchmark::DoNotOptimize(Sum);
    State.SetItemsProcessed(State.iterations() * Written);
}

BENCHMARK(BM_WriteRows)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePlainStream)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRows)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPlainStream)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
