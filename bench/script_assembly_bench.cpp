// Ordering and assembling the script steps of large schemas.

#include "compare/script_manager.h"
#include "core/model/general_definition.h"
#include "core/model/permission.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <algorithm>
#include <bit>
#include <chrono>
#include <memory>
#include <span>
#include <sys/mman.h>
#include <sys/resource.h>
#include <vector>

namespace {

// Views that each reference up to three views made before them, in a shuffled queue order.
struct TViewSet {
    std::vector<std::unique_ptr<TBaseView>> Views;
    TBaseList Deps{QStringLiteral("Deps"), TDependency::StaticClass()};
    QList<int> Order;

    explicit TViewSet(int Count) {
        QRandomGenerator Random(7);
        for (int I = 0; I < Count; ++I) {
            Views.push_back(std::make_unique<TBaseView>());
            Views.back()->WriteName(QStringLiteral("V%1").arg(I));
            Views.back()->WriteOwner(QStringLiteral("dbo"));
            Order << I;
            for (int K = 0; I > 0 && K < 3; ++K) {
                auto* D = new TDependency;
                D->ReferencingName = QStringLiteral("dbo.V%1").arg(I);
                D->ReferencedName = QStringLiteral("dbo.V%1").arg(Random.bounded(I));
                Deps.Add(D);
            }
        }
        std::shuffle(Order.begin(), Order.end(), Random);
    }
};

// A dialect that writes one line a step.
class TLineManager : public TScriptManager {
public:
    using TScriptManager::Describe;
    void Describe(TDependItem* D, bool IsDrop) override { Script() << (IsDrop ? D->TargetName() : D->SourceName()); }
};

void BM_OrderByPhase(benchmark::State& State) {
    TViewSet Set(int(State.range(0)));
    TDepender Depender;
    Depender.WriteSourceDependents(&Set.Deps);
    for (auto _ : State) {
        State.PauseTiming();
        TBaseList Steps(QStringLiteral("Steps"), TDependItem::StaticClass());
        for (int I : Set.Order) {
            auto* D = new TDependItem;
            D->SrcDepend = Set.Views[size_t(I)].get();
            D->CreateAction = I % 2 ? tdCreateView : tdCreateSchemaBoundView;
            D->ID = Steps.Count();
            Steps.Add(D);
        }
        State.ResumeTiming();
        Depender.OrderByPhase(&Steps, false);
        benchmark::DoNotOptimize(Steps.Count());
    }
    State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_OrderByPhase)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_GoMakeScripts(benchmark::State& State) {
    TViewSet Set(int(State.range(0)));
    for (auto _ : State) {
        State.PauseTiming();
        TBaseList Queue(QStringLiteral("Queue"), TDependItem::StaticClass());
        TLineManager Manager;
        Manager.WriteDependentList(&Queue);
        Manager.WriteSourceDependents(&Set.Deps);
        Manager.UseTargetDependents(&Set.Deps);
        for (int I : Set.Order) {
            TBaseView* V = Set.Views[size_t(I)].get();
            if (I % 3 == 0)
                Manager.NewScript(V, V, V, V, tdDropView, tdCreateView, false);
            else
                Manager.NewCreateScript(V, V, tdCreateView);
        }
        State.ResumeTiming();
        Manager.GoMakeScripts();
        benchmark::DoNotOptimize(Manager.Script().size());
    }
    State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_GoMakeScripts)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The machine's speed at fresh memory written, the queue's most common work: a mapping of 1 MB of its own, one write
// a page, given back untimed.
double ControlMicros() {
    constexpr size_t Bytes = size_t(1) << 20;
    const auto Start = std::chrono::steady_clock::now();
    void* P = mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (P == MAP_FAILED) return 0;
    auto* Page = static_cast<volatile char*>(P);
    for (size_t I = 0; I < Bytes; I += 4096)
        Page[I] = char(I >> 12);
    const double Micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - Start).count();
    munmap(P, Bytes);
    return Micros;
}

// One queue of the views as the engine makes it: a look-up of the object in the queue, the step, and the same step
// again (the dependents of several changes name it), all through the scripter's own calls.
struct TQueueRun {
    std::unique_ptr<TBaseList> Queue = std::make_unique<TBaseList>(QStringLiteral("Queue"), TDependItem::StaticClass());
    std::unique_ptr<TLineManager> Manager = std::make_unique<TLineManager>();

    void Fill(std::span<const std::unique_ptr<TBaseView>> Views) {
        Manager->WriteDependentList(Queue.get());
        for (const auto& View : Views) {
            TBaseView* V = View.get();
            if (Manager->ObjInActionList(V, nullptr, true) >= 0) continue;
            Manager->NewScript(V, nullptr, V, nullptr, tdDropView, tdCreateView, false);
            Manager->NewScript(V, nullptr, V, nullptr, tdDropView, tdCreateView, false);
            benchmark::DoNotOptimize(Manager->ObjExistsForAction(V, tdCreateView));
        }
        benchmark::DoNotOptimize(Queue->Count());
    }
};

std::vector<std::unique_ptr<TBaseView>> MakeViews(int Count) {
    std::vector<std::unique_ptr<TBaseView>> Views;
    for (int I = 0; I < Count; ++I) {
        Views.push_back(std::make_unique<TBaseView>());
        Views.back()->WriteName(QStringLiteral("V%1").arg(I));
    }
    return Views;
}

// Queuing as the engine does it (TQueueRun), each size in runs of its own. Goal: linear in the steps, each tenfold
// within 11x. The instructions per step are flat. In wall time each queue faults its memory in afresh
// (faults_per_1k_steps), and past the last-level cache (1M steps) one table of every key would be reached at random
// in main memory (BM_FileObjectsReference measures that alone): the index keeps a table per megabyte of memory the
// keys point into, so filing objects in the order they were made stays in a few tables in the cache, its filter
// answers the look-ups of new objects, keys reach the tables in batches fetched ahead, and the pool and the large
// tables take huge pages.
// What bounds the ratio is the machine: it has spells, from tens of milliseconds to seconds, in any process and on
// any processor, in which the same queue takes 1.5-1.8x as long (10k about 1.0 or 1.7 ms, 100k 10 or 16 ms, 1M
// 100-140 or 200 ms), so a ratio of two sizes is met or missed by where each lands. Timed in turns with queues in one
// process (windows of 10-20 each), the control above ran 1.2-1.7x as long in nearly every spell, a loop of arithmetic
// 1.05-1.45x, a walk of 512 KB up to 1.2x. Addresses do not cause it (the same with address randomisation off and
// pinned to one processor, and spells come and go within one process at the same addresses), nor huge pages (granted
// to every large block and table in every process looked at), nor page faults (the same count in every process; with
// the heap kept, so that a queue faults nothing, the spells remain: 0.75 or 1.4 ms). control_us, taken as each run
// starts, is about 170-200 us outside a spell and 220-320 us in one; a run in a spell is not comparable with one
// outside. Outside spells each size still moves about 10% from process to process (a walk of 12 MB, the 100k queue's
// footprint, takes 1-10 ms by what other processes hold in the shared cache; the queue moves far less), so the ratios
// centre on the goal rather than clear it: 12 processes outside spells, 100k/10k 8.5-13.8x (median 10.5x), 1M/100k
// 9.5-15.1x (median 10.9x). Since the index's memory and the queue's list of a million are made ahead or in huge
// pages (below), 8 processes alternating with 8 of the code before, in one sitting: 1M steps median 114 -> 99 ms,
// 100k/10k within the goal 6 -> 8 of 8 (median 10.6x -> 9.7x), 1M/100k 3 -> 7 of 8 (median 11.8x -> 10.0x). With a
// table per region in place of one table of every key, 8 processes alternating with 8 of the one table, in a slow
// sitting: 10k 1.76 -> 1.64 ms, 100k 18.1 -> 13.9 ms, 1M 203 -> 142 ms (medians), 100k/10k within the goal 7 -> 8 of
// 8, 1M/100k 5 -> 7 of 8 (8.3-11.8x, median 9.5x, against 7.1-17.9x); the index's instructions the same (+0.7%).
// In a second, slower sitting of 8 processes (100k 17.7-24.8 ms), 1M/100k 7.2-10.3x, within the goal in 8 of 8, and
// 100k/10k 9.5-13.2x, in 2 of 8: the 100k/10k ratio moves with the machine as above, not with the index, whose
// tables stay in the cache at both sizes. On a later machine (15 processors, 32 MB shared cache, control_us about
// 630 us, so a 10k queue's 280 faults are some 0.7 ms of its 1.8), the same code in 32 processes over one sitting:
// 10k 1.6-2.9 ms, 100k 12.9-23.3 ms, 1M 91-154 ms; 100k/10k 5.2-9.7x, 1M/100k 5.8-8.7x, within the goal in every
// one. In turns (below, where a 10k queue faults next to none), 15 processes: growth_100k_10k 10.4-11.2x (median
// 10.6x, over 11x in one), growth_1m_100k 10.1-11.0x (median 10.4x).
void BM_QueueSteps(benchmark::State& State) {
    const auto Views = MakeViews(int(State.range(0)));
    long Faults = 0;
    std::vector<double> Control;
    for (int I = 0; I < 21; ++I)
        Control.push_back(ControlMicros());
    for (auto _ : State) {
        rusage Before{};
        getrusage(RUSAGE_SELF, &Before);
        auto Run = std::make_unique<TQueueRun>();
        Run->Fill(Views);
        rusage After{};
        getrusage(RUSAGE_SELF, &After);
        Faults += After.ru_minflt - Before.ru_minflt;
        // freeing the queue is no part of queuing
        State.PauseTiming();
        Run.reset();
        State.ResumeTiming();
    }
    State.SetItemsProcessed(State.iterations() * State.range(0));
    State.counters["faults_per_1k_steps"] = double(Faults) * 1000 / double(State.iterations() * State.range(0));
    std::nth_element(Control.begin(), Control.begin() + std::ptrdiff_t(Control.size() / 2), Control.end());
    State.counters["control_us"] = Control[Control.size() / 2];
}
BENCHMARK(BM_QueueSteps)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same queue with the objects taken in no order of the memory they were made in. Every region's table is then
// reached at random, as one table of every key was: in the sitting above, against that one table, 10k 1.44 -> 1.52 ms,
// 100k 15.7 -> 17.1 ms, 1M 270 -> 318 ms (medians; each size moved 30-50% from process to process), the cost of
// finding a key's region and of growing hundreds of tables instead of one.
void BM_QueueStepsShuffled(benchmark::State& State) {
    auto Views = MakeViews(int(State.range(0)));
    std::shuffle(Views.begin(), Views.end(), QRandomGenerator(5));
    for (auto _ : State) {
        auto Run = std::make_unique<TQueueRun>();
        Run->Fill(Views);
        State.PauseTiming();
        Run.reset();
        State.ResumeTiming();
    }
    State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_QueueStepsShuffled)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The growth ratios taken in turns: each round times a hundred 10k queues, ten 100k queues and one 1M queue (about
// the same span each, in an order that rotates), and a ratio is the median over the rounds of the ratio within a round.
// A slow spell of the machine then lands on the sizes alike instead of on whichever size it happened to meet, and no
// size pays page faults the others do not: a 10k queue run on its own (above) faults 266 pages a run, here next to
// none. So taken, 100k/10k stood at 10.1-12.9x and 1M/100k over the goal: with a build running beside it 10.5-13.0x
// (median 11.6x; 11.7-14.5x, median 13.3x, before the index's memory and the list were made ahead or in huge pages),
// on a quiet machine 15.2-17.8x.
// What grows is the step index, not the memory the steps are written to. A fourth measure makes the ten 100k queues of
// other views kept side by side, so that each writes fresh memory as the 1M queue must instead of the memory its
// forerunner gave back: growth_1m_100k_kept stays with growth_1m_100k (15.9-17.1x against 16.0-17.3x in three processes
// on a quiet machine; the 100k queue takes as long either way). The one thing a 1M queue has that ten 100k queues have
// not is one index of a million keys: a table of 16 MB written at random once a key and a filter of 1 MB read at random
// once a new key, against 2 MB and 128 KB that stay in the cache. Built with the filing of keys into table and filter
// left out (a measurement only: it then keeps no key once its batch is filed), alternating in 8 processes with the code
// as it is, the 1M queue took 109-130 ms against 198-238 ms and the 100k queue 9.1-14.6 against 10.9-19.0 ms, 1M/100k
// 7.5-12.6x (median 9.4x) against 11.6-18.5x (median 14.1x): the index's reach into main memory was the growth over
// linear. With a table per region, which files objects made one after another in the cache, 8 processes alternating
// with 8 of the one table: growth_1m_100k 10.3-11.3x (median 11.0x) against 10.9-14.1x (11.3x), growth_1m_100k_kept
// 9.1-10.9x (10.1x) against 10.5-13.6x (11.3x), growth_100k_10k 11.0-11.9x (11.1x) against 10.4-12.3x (11.4x).
void BM_QueueGrowth(benchmark::State& State) {
    const auto Views = MakeViews(1000000);
    const std::span<const std::unique_ptr<TBaseView>> All(Views);
    const size_t Sizes[] = {10000, 100000, 1000000, 100000};
    const int Repeats[] = {100, 10, 1, 10};
    constexpr int Kept = 3;
    std::vector<double> Growth100k, Growth1M, Growth1MKept;
    int Round = 0;
    for (auto _ : State) {
        double PerQueue[4] = {};
        for (int K = 0; K < 4; ++K) {
            const int S = (K + Round) % 4;
            double Micros = 0;
            std::vector<std::unique_ptr<TQueueRun>> Runs;
            for (int R = 0; R < Repeats[S]; ++R) {
                Runs.push_back(std::make_unique<TQueueRun>());
                const auto Start = std::chrono::steady_clock::now();
                Runs.back()->Fill(All.subspan(S == Kept ? size_t(R) * Sizes[S] : 0, Sizes[S]));
                Micros += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - Start).count();
                if (S != Kept) {
                    State.PauseTiming();
                    Runs.clear();
                    State.ResumeTiming();
                }
            }
            State.PauseTiming();
            Runs.clear();
            State.ResumeTiming();
            PerQueue[S] = Micros / Repeats[S];
        }
        Growth100k.push_back(PerQueue[1] / PerQueue[0]);
        Growth1M.push_back(PerQueue[2] / PerQueue[1]);
        Growth1MKept.push_back(PerQueue[2] / PerQueue[Kept]);
        ++Round;
    }
    const auto Median = [](std::vector<double> V) {
        std::nth_element(V.begin(), V.begin() + std::ptrdiff_t(V.size() / 2), V.end());
        return V[V.size() / 2];
    };
    State.counters["growth_100k_10k"] = Median(Growth100k);
    State.counters["growth_1m_100k"] = Median(Growth1M);
    State.counters["growth_1m_100k_kept"] = Median(Growth1MKept);
}
BENCHMARK(BM_QueueGrowth)->Iterations(12)->Unit(benchmark::kMillisecond);

// What one flat table of the objects pays: the same objects, each looked up once and filed once in a table of
// pointers twice their number, so the figure is the memory a look-up of a new object reaches at random and nothing
// of the queue.
void BM_FileObjectsReference(benchmark::State& State) {
    const int Count = int(State.range(0));
    std::vector<std::unique_ptr<TBaseView>> Views;
    for (int I = 0; I < Count; ++I)
        Views.push_back(std::make_unique<TBaseView>());
    const size_t Size = std::bit_ceil(size_t(Count) * 2);
    const int Shift = 64 - std::countr_zero(Size);
    for (auto _ : State) {
        std::vector<const void*> Slots(Size, nullptr);
        for (const auto& V : Views) {
            const void* Key = V.get();
            size_t I = size_t((quint64(quintptr(Key)) * 0x9E3779B97F4A7C15ull) >> Shift);
            while (Slots[I] && Slots[I] != Key)
                I = (I + 1) & (Size - 1);
            Slots[I] = Key;
        }
        benchmark::DoNotOptimize(Slots.data());
    }
    State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_FileObjectsReference)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
