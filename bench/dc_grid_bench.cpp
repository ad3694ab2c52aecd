// The data compare grid's model over a stored result of 100,000 and 1,000,000 rows (every tenth a changed pair),
// against one buffered sequential read of the whole index file.

#include "core/model/data_compare_result.h"
#include "core/project/dc_table.h"
#include "datacompare/dc_result_files.h"
#include "ui/datacompare/dc_row_model.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

struct TStored {
    QTemporaryDir Dir;
    TDCTable Table;
    TDC_Result Result;
    QString Path;
};

TStored& Stored(qint64 Rows) {
    static std::map<qint64, std::unique_ptr<TStored>> Cache;
    auto& S = Cache[Rows];
    if (S) return *S;
    S = std::make_unique<TStored>();
    for (const char* Name : {"id", "name"}) {
        TDCColumn* C = S->Table.MappedCols()->Add();
        C->SrcCol = C->TgtCol = QString::fromLatin1(Name);
        C->Selected = true;
        C->IndexPos = QByteArray(Name) == "id" ? 0 : -1;
    }
    TDCResultFiles Files;
    Files.TempFolder = S->Dir.path();
    Files.CurrentResult = &S->Result;
    Files.StoreIdenticalData = true;
    S->Path = Files.MakeStreamFileName(QStringLiteral("t"));
    qint64 Offset = 0, RowNo = 0;
    const QByteArray Text("some text of a row");
    for (qint64 K = 0; RowNo < Rows; ++K) {
        const qint32 Key = qint32(K);
        TZelvoData Cells[2];
        Cells[0].ValType = 9;
        Cells[0].ActualSz = 4;
        Cells[0].Value = reinterpret_cast<char*>(const_cast<qint32*>(&Key));
        Cells[1].ValType = 1;
        Cells[1].ActualSz = qint32(Text.size());
        Cells[1].Value = const_cast<char*>(Text.constData());
        TZelvoDataList List{&Cells[0], &Cells[1]};
        if (K % 9 == 0) {
            Files.WriteRow(List, 3, 1, Offset, RowNo);
            Files.WriteRow(List, 4, 2, Offset, RowNo);
            ++S->Result.Different;
        } else {
            Files.WriteRow(List, 0, 1, Offset, RowNo);
            ++S->Result.Identical;
        }
    }
    Files.FinishHeader(11);
    Files.CloseStreams();
    return *S;
}

void BM_ReadIndexSequentially(benchmark::State& State) {
    TStored& S = Stored(State.range(0));
    const QString Index = S.Path.left(S.Path.lastIndexOf('.')) + ".qmr";
    for (auto _ : State) {
        QFile F(Index);
        F.open(QIODevice::ReadOnly);
        qint64 Sum = 0;
        while (!F.atEnd())
            Sum += F.read(1 << 20).size();
        benchmark::DoNotOptimize(Sum);
    }
}

void BM_OpenFirstPageAndLastRow(benchmark::State& State) {
    TStored& S = Stored(State.range(0));
    for (auto _ : State) {
        TDCRowModel M;
        M.Table = &S.Table;
        M.Result = &S.Result;
        M.Open(S.Path, 0);
        M.SetView(vmStandard, csAll);
        for (int R = 0; R < 40; ++R)
            benchmark::DoNotOptimize(M.CellText(R, 4));
        benchmark::DoNotOptimize(M.CellText(M.rowCount() - 1, 4));
    }
}

void BM_DifferentViewToItsEnd(benchmark::State& State) {
    TStored& S = Stored(State.range(0));
    for (auto _ : State) {
        TDCRowModel M;
        M.Table = &S.Table;
        M.Result = &S.Result;
        M.Open(S.Path, 0);
        M.SetView(vmStandard, csDiff);
        benchmark::DoNotOptimize(M.CellText(M.rowCount() - 1, 4));
    }
}

} // namespace

BENCHMARK(BM_ReadIndexSequentially)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFirstPageAndLastRow)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DifferentViewToItsEnd)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
