// The data compare grid over a stored result of 100,000 and 1,000,000 rows (every tenth a changed pair), against
// one buffered sequential read of the whole index file: the model alone, the grid form painted offscreen, a filter
// pass against the reader's own row test, the grid over the same result with one damaged record, and the peak
// memory of a run in a process of its own.
// Goal: BM_FilterPass within 1.2x of BM_IsFilteredEveryRow at each row count; BM_DamagedRecordGridAnswers (the
// turn of the event loop after the grid met the damage) within one frame (16 ms) at each row count.

#include "bench/peak_memory.h"
#include "bench/widget_bench_main.h"
#include "core/model/data_compare_result.h"
#include "core/project/dc_table.h"
#include "datacompare/dc_result_files.h"
#include "ui/datacompare/data_cmp_form.h"
#include "ui/datacompare/dc_row_model.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace {

void AddColumns(TDCTable& Table) {
    for (const char* Name : {"id", "name"}) {
        TDCColumn* C = Table.MappedCols()->Add();
        C->SrcCol = C->TgtCol = QString::fromLatin1(Name);
        C->Selected = true;
        C->IndexPos = QByteArray(Name) == "id" ? 0 : -1;
    }
}

struct TStored {
    QTemporaryDir Dir;
    TDCTable Table;
    TDC_Result Result;
    QString Path;
};

// Damaged: the target half of the second changed pair (record 11, the Equal view's ninth row) fails its check.
TStored& Stored(qint64 Rows, bool Damaged = false) {
    static std::map<std::pair<qint64, bool>, std::unique_ptr<TStored>> Cache;
    auto& S = Cache[{Rows, Damaged}];
    if (S) return *S;
    S = std::make_unique<TStored>();
    AddColumns(S->Table);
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
    if (Damaged) {
        QFile F(DCIndexFileName(S->Path));
        if (!F.open(QIODevice::ReadWrite) ||
            !F.seek(qint64(sizeof(DataCompare::TDataHeader)) + 11 * qint64(sizeof(DataCompare::TIndexData)) + 8) ||
            F.write("\x5A", 1) != 1)
            std::abort();
    }
    S->Result.Filename = S->Path;
    S->Result.MappedTableIndex = 0;
    return *S;
}

void OpenStored(TDCRowModel& M, TStored& S) {
    M.Table = &S.Table;
    M.Result = &S.Result;
    M.Open(S.Path, 0);
}

// The grid form over a stored result, as the result tab sets it up.
struct TGrid {
    TDC_Tables Tables;
    TDC_Result Result;
    TfDataCmp Form;
    explicit TGrid(const QString& Path, const TDC_Result& Counts) {
        AddColumns(*Tables.Add());
        Result.Identical = Counts.Identical;
        Result.Different = Counts.Different;
        Result.Filename = Path;
        Result.MappedTableIndex = 0;
        Form.MappedTables = &Tables;
        Form.CurrentResult = &Result;
        Form.StoreIdenticalData = true;
        Form.resize(1000, 600);
        Form.show();
        // The program shows the tab before a result loads: the font database and the style's first polish are
        // paid there, once, not by a load.
        benchmark::DoNotOptimize(Form.grab());
    }
    // The first page, then the last row, each painted.
    void PaintFirstAndLast() {
        benchmark::DoNotOptimize(Form.grab());
        Form.Grid()->scrollToBottom();
        benchmark::DoNotOptimize(Form.grab());
    }
};

void BM_ReadIndexSequentially(benchmark::State& State) {
    TStored& S = Stored(State.range(0));
    const QString Index = DCIndexFileName(S.Path);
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
        OpenStored(M, S);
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
        OpenStored(M, S);
        M.SetView(vmStandard, csDiff);
        for (int R = M.rowCount() - 40; R < M.rowCount(); ++R)
            benchmark::DoNotOptimize(M.CellText(R, 4));
    }
}

// Load to the first page painted offscreen, then a jump to the last row painted. Both grabs paint the whole form
// (tool bar, header and about 140 cells): nearly all of the time, and the same at any row count.
void BM_GridLoadPaintedFirstAndLast(benchmark::State& State) {
    TStored& S = Stored(State.range(0));
    TGrid G(S.Path, S.Result);
    for (auto _ : State) {
        G.Form.CurPageIndex = 0;
        G.Form.Load();
        G.PaintFirstAndLast();
    }
}

// The Different record tab shown and scrolled to its end, painted.
void BM_GridDifferentViewPaintedToItsEnd(benchmark::State& State) {
    TStored& S = Stored(State.range(0));
    TGrid G(S.Path, S.Result);
    G.Form.Load();
    for (auto _ : State) {
        G.Form.RefreshView(1);
        G.PaintFirstAndLast();
    }
}

// The grid's filter over every row of the all-rows view, against the reader's row test over every record.
void BM_FilterPass(benchmark::State& State) {
    TStored& S = Stored(State.range(0));
    TDCRowModel M;
    OpenStored(M, S);
    M.SetView(vmStandard, csAll);
    for (auto _ : State) {
        M.SetFilter(QStringLiteral("^,,,1\\d*5,"), false);
        benchmark::DoNotOptimize(M.rowCount());
        M.SetFilter(QString(), false);
    }
}

// The same over the Different view, whose rows are bound along the class chain.
void BM_FilterPassDifferentView(benchmark::State& State) {
    TStored& S = Stored(State.range(0));
    TDCRowModel M;
    OpenStored(M, S);
    M.SetView(vmStandard, csDiff);
    for (auto _ : State) {
        M.SetFilter(QStringLiteral("^,,,1\\d*5,"), false);
        benchmark::DoNotOptimize(M.rowCount());
        M.SetFilter(QString(), false);
    }
}

void BM_IsFilteredEveryRow(benchmark::State& State) {
    TStored& S = Stored(State.range(0));
    TDC_Data D;
    D.Open(S.Path, true);
    // The reader as the grid's standard view sets it: the leading non-data entries are part of the row text.
    D.IncNonDataCols = true;
    D.Filter = QStringLiteral("^,,,1\\d*5,");
    for (auto _ : State) {
        qint64 Kept = 0;
        DataCompare::TIndexData Rec;
        for (qint64 N = 0; N < D.TotalRows(); ++N) {
            D.FilterActive = false;
            D.GetIndex(N, &Rec, true, true);
            D.FilterActive = true;
            Kept += D.IsFiltered(Rec);
        }
        benchmark::DoNotOptimize(Kept);
    }
}

// The Equal view anew, its first page read: there it meets the damaged record. The rows it counted before.
int MeetTheDamage(TDCRowModel& M) {
    M.SetView(vmStandard, csEqual);
    const int Counted = M.rowCount();
    for (int R = 0; R < 40; ++R)
        benchmark::DoNotOptimize(M.CellText(R, 4));
    return Counted;
}

// The Equal view's first page meets the damaged record, whose class is unknown, so the view counts its rows to
// grow by it: the time from there until the grid answers again, the next turn of the event loop and the next row.
void BM_DamagedRecordGridAnswers(benchmark::State& State) {
    TDCRowModel M;
    OpenStored(M, Stored(State.range(0), true));
    for (auto _ : State) {
        State.PauseTiming();
        MeetTheDamage(M);
        State.ResumeTiming();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(M.CellText(40, 4));
    }
}

// The same to the end of the count: the turns of the event loop until the view holds the damaged row.
void BM_DamagedRecordCountedToItsEnd(benchmark::State& State) {
    TDCRowModel M;
    OpenStored(M, Stored(State.range(0), true));
    for (auto _ : State) {
        State.PauseTiming();
        const int Counted = MeetTheDamage(M);
        State.ResumeTiming();
        while (M.rowCount() == Counted)
            QCoreApplication::processEvents();
    }
}

// The grid run in a fresh process of its own: load, first page and last row painted, the Different tab scrolled
// to its end painted. Prints the process's peak resident memory in kB.
int GridChild(const QString& Path, qint64 Identical, qint64 Different) {
    TDC_Result Counts;
    Counts.Identical = Identical;
    Counts.Different = Different;
    TGrid G(Path, Counts);
    G.Form.Load();
    G.PaintFirstAndLast();
    G.Form.RefreshView(1);
    G.PaintFirstAndLast();
    std::printf("%ld\n", PeakRssKb());
    return 0;
}

// The model alone in a process of its own: the first page and the last row, then the Different view's last page.
int ModelChild(const QString& Path) {
    TDCTable Table;
    AddColumns(Table);
    TDC_Result Result;
    TDCRowModel M;
    M.Table = &Table;
    M.Result = &Result;
    if (!M.Open(Path, 0)) return 1;
    M.SetView(vmStandard, csAll);
    for (int R = 0; R < 40; ++R)
        benchmark::DoNotOptimize(M.CellText(R, 4));
    benchmark::DoNotOptimize(M.CellText(M.rowCount() - 1, 4));
    M.SetView(vmStandard, csDiff);
    for (int R = M.rowCount() - 40; R < M.rowCount(); ++R)
        benchmark::DoNotOptimize(M.CellText(R, 4));
    std::printf("%ld\n", PeakRssKb());
    return 0;
}

void PeakRss(benchmark::State& State, const char* Mode) {
    TStored& S = Stored(State.range(0));
    long Peak = 0;
    for (auto _ : State) {
        const QString Command = QStringLiteral("'%1' %2 '%3' %4 %5")
                                    .arg(QCoreApplication::applicationFilePath(), QString::fromLatin1(Mode), S.Path)
                                    .arg(S.Result.Identical)
                                    .arg(S.Result.Different);
        FILE* Child = popen(Command.toLocal8Bit().constData(), "r");
        if (!Child) {
            State.SkipWithError("the child process did not start");
            break;
        }
        long Kb = 0;
        if (std::fscanf(Child, "%ld", &Kb) != 1) Kb = 0;
        if (pclose(Child) != 0 || Kb == 0) {
            State.SkipWithError("the child process failed");
            break;
        }
        Peak = std::max(Peak, Kb);
    }
    State.counters["peak_rss_MB"] = double(Peak) / 1024.0;
}

void BM_PeakRssOwnProcess(benchmark::State& State) {
    PeakRss(State, "--grid-child");
}

void BM_PeakRssModelOwnProcess(benchmark::State& State) {
    PeakRss(State, "--model-child");
}

} // namespace

BENCHMARK(BM_ReadIndexSequentially)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFirstPageAndLastRow)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DifferentViewToItsEnd)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridLoadPaintedFirstAndLast)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridDifferentViewPaintedToItsEnd)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterPass)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterPassDifferentView)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsFilteredEveryRow)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DamagedRecordGridAnswers)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DamagedRecordCountedToItsEnd)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakRssOwnProcess)->Arg(100000)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakRssModelOwnProcess)->Arg(100000)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--grid-child") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication App(argc, argv);
        return GridChild(QString::fromLocal8Bit(argv[2]), std::atoll(argv[3]), std::atoll(argv[4]));
    }
    if (argc == 5 && std::strcmp(argv[1], "--model-child") == 0) return ModelChild(QString::fromLocal8Bit(argv[2]));
    return RunWidgetBenchmarks(argc, argv);
}
