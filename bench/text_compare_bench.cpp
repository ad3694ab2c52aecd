// Side-by-side compare of two SQL texts of 10,000 and 100,000 lines (every 50th line changed by a word, every 200th
// deleted, every 300th inserted, a 2,000-line block moved): a plain line-hash pass over both texts beside the
// compare engine and the compare panel. The engine should stay within 5x of the hash pass and the panel within 12x;
// ten times the lines should cost at most twelve times as much.
#include "bench/widget_bench_main.h"
#include "compare/line_diff.h"
#include "widgets/editor/text_compare_engine.h"
#include "widgets/editor/zelvo_cmp_panel.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <map>

namespace {

QString SqlLine(int I) {
    return QStringLiteral("  SELECT o.OrderID, o.Total%1, c.Name FROM dbo.Orders o JOIN dbo.Customers c ON c.ID = %2;")
        .arg(I)
        .arg(I % 977);
}

struct TTexts {
    QStringList Left, Right;
};

const TTexts& Texts(int Lines) {
    static std::map<int, TTexts> Cache;
    auto It = Cache.find(Lines);
    if (It != Cache.end()) return It->second;
    TTexts T;
    for (int I = 0; I < Lines; ++I)
        T.Left << SqlLine(I);
    const int MoveFrom = Lines / 5, MoveTo = Lines / 2;
    QStringList Moved;
    for (int I = 0; I < Lines; ++I) {
        if (I >= MoveFrom && I < MoveFrom + 2000) {
            Moved << T.Left.at(I);
            continue;
        }
        if (I % 200 == 199) continue;
        QString L = T.Left.at(I);
        if (I % 50 == 0) L.replace(QStringLiteral("JOIN"), QStringLiteral("LEFT JOIN"));
        T.Right << L;
        if (I % 300 == 299) T.Right << QStringLiteral("  -- inserted note %1").arg(I);
        if (I == MoveTo) T.Right << Moved;
    }
    return Cache.emplace(Lines, std::move(T)).first->second;
}

void BM_HashPass(benchmark::State& State) {
    const TTexts& T = Texts(int(State.range(0)));
    for (auto _ : State) {
        quint32 Sum = 0;
        for (const QStringList* L : {&T.Left, &T.Right})
            for (const QString& S : *L)
                Sum += HashBuffer(0xFFFFFFFFu, S.utf16(), int(S.size() * 2));
        benchmark::DoNotOptimize(Sum);
    }
}

void BM_Engine(benchmark::State& State) {
    const TTexts& T = Texts(int(State.range(0)));
    TTextCompareEngine E;
    for (auto _ : State) {
        E.Compare(T.Left, T.Right);
        benchmark::DoNotOptimize(E.DiffCount());
    }
    State.counters["diffs"] = E.DiffCount();
    State.counters["rows"] = double(E.Rows().size());
}

void BM_Panel(benchmark::State& State) {
    const TTexts& T = Texts(int(State.range(0)));
    TZelvoCmpPanel Panel;
    Panel.resize(1000, 600);
    Panel.show();
    QApplication::processEvents();
    Panel.LeftText = T.Left;
    Panel.RightText = T.Right;
    for (auto _ : State) {
        Panel.Compare();
        benchmark::DoNotOptimize(Panel.DiffCount());
    }
}

BENCHMARK(BM_HashPass)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Panel)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
