// A 1 GiB script shown through the file-backed rows: counting all rows and finding a word on the last row should
// each take within 1.5x of a plain read of the file in 2 MiB blocks counting line feeds, the first page within 2x
// of one page's read, and resident memory should grow by less than 64 MiB (counter peak_growth_mib). Skips when
// less than 3 GiB are free.
#include "bench/widget_bench_main.h"
#include "widgets/editor/virtual_file_view.h"

#include <QApplication>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr qint64 FileBytes = qint64(1) << 30;

struct TBigFile {
    std::unique_ptr<QTemporaryDir> Dir;
    QString Path;
    QString Skip;
};

const TBigFile& BigFile() {
    static TBigFile F = [] {
        TBigFile B;
        B.Dir = std::make_unique<QTemporaryDir>();
        if (QStorageInfo(B.Dir->path()).bytesAvailable() < 3 * FileBytes) {
            B.Skip = QStringLiteral("less than 3 GiB free");
            return B;
        }
        B.Path = B.Dir->filePath(QStringLiteral("big_script.sql"));
        QFile Out(B.Path);
        if (!Out.open(QIODevice::WriteOnly)) {
            B.Skip = QStringLiteral("cannot write the script");
            return B;
        }
        QByteArray Block;
        qint64 Written = 0;
        for (qint64 I = 0; Written < FileBytes; ++I) {
            Block += "INSERT INTO dbo.Orders (OrderID, Note) VALUES (" + QByteArray::number(I) + ", 'row text');\n";
            if (Block.size() > (1 << 20)) {
                Written += Out.write(Block);
                Block.clear();
            }
        }
        Written += Out.write(Block + "-- zelvoneedle on the last row\n");
        return B;
    }();
    return F;
}

qint64 StatusKiB(const char* Key) {
    std::ifstream In("/proc/self/status");
    std::string Line;
    while (std::getline(In, Line))
        if (Line.rfind(Key, 0) == 0) return std::stoll(Line.substr(std::strlen(Key)));
    return 0;
}

// Resets the peak to the current size; the growth is read afterwards.
qint64 StartPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
    return StatusKiB("VmRSS:");
}

double PeakGrowthMiB(qint64 StartKiB) {
    return double(StatusKiB("VmHWM:") - StartKiB) / 1024.0;
}

void WaitCount(TVirtualStringList& L) {
    while (L.IsCounting())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// The big file, or null with the bench skipped for the reason it was not made.
const TBigFile* UsableBigFile(benchmark::State& State) {
    const TBigFile& F = BigFile();
    if (F.Skip.isEmpty()) return &F;
    State.SkipWithError(F.Skip.toStdString().c_str());
    return nullptr;
}

void BM_PlainRead(benchmark::State& State) {
    const TBigFile* F = UsableBigFile(State);
    if (!F) return;
    for (auto _ : State) {
        QFile In(F->Path);
        In.open(QIODevice::ReadOnly);
        QByteArray Block(2097152, Qt::Uninitialized);
        qint64 Feeds = 0;
        for (qint64 N; (N = In.read(Block.data(), Block.size())) > 0;)
            Feeds += std::count(Block.cbegin(), Block.cbegin() + N, '\n');
        State.counters["rows"] = double(Feeds);
    }
}

void BM_OnePageRead(benchmark::State& State) {
    const TBigFile* F = UsableBigFile(State);
    if (!F) return;
    for (auto _ : State) {
        QFile In(F->Path);
        In.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(In.read(2097152));
    }
}

void BM_FirstPage(benchmark::State& State) {
    const TBigFile* F = UsableBigFile(State);
    if (!F) return;
    SetVirtualPageSize(DefaultVirtualPageSize);
    for (auto _ : State) {
        auto L = std::make_unique<TVirtualStringList>();
        L->Filename = F->Path;
        L->VirtualLoadFromFile();
        benchmark::DoNotOptimize(L->Line(0));
        State.PauseTiming();
        L.reset();
        State.ResumeTiming();
    }
}

void BM_CountRows(benchmark::State& State) {
    const TBigFile* F = UsableBigFile(State);
    if (!F) return;
    SetVirtualPageSize(DefaultVirtualPageSize);
    const qint64 Start = StartPeak();
    for (auto _ : State) {
        TVirtualStringList L;
        L.Filename = F->Path;
        L.VirtualLoadFromFile();
        WaitCount(L);
        State.counters["rows"] = L.Count();
    }
    State.counters["peak_growth_mib"] = PeakGrowthMiB(Start);
}

void BM_SearchLastRow(benchmark::State& State) {
    const TBigFile* F = UsableBigFile(State);
    if (!F) return;
    TVirtualFileView View;
    View.resize(800, 600);
    View.LoadFromFile(F->Path);
    WaitCount(*View.Lines());
    const qint64 Start = StartPeak();
    for (auto _ : State) {
        View.SetCaret(QPoint(0, 0));
        State.counters["found"] = View.VirtualSearchReplace(QStringLiteral("zelvoneedle"), QString(), vsoMatchCase);
    }
    State.counters["row"] = View.Caret().y();
    State.counters["peak_growth_mib"] = PeakGrowthMiB(Start);
}

BENCHMARK(BM_PlainRead)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OnePageRead)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPage)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountRows)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchLastRow)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
