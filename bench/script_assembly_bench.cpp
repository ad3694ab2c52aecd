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

// Queuing as the engine does it (TQueueRun), each size in runs of its own. Goals: the instructions per step flat from
// 10k to 1M steps (each tenfold within 11x in instructions), and 100k steps within 12x of 10k in wall time; no wall
// goal at 1M, as no user's script has a million steps. The index is one flat open-addressed table. In wall time each
// queue faults its memory in afresh (faults_per_1k_steps), and the shared machine has spells in which the same queue
// takes 1.5-1.8x as long (control_us, taken as each run starts, is then well above its usual figure): compare sizes
// within one process. Last figures, 3 processes alternating with the code before (a table per megabyte of the memory
// the keys point into, with a directory, a recent-region cache, a filter and a batch of pending keys; steps from a
// slot pool whose large blocks a thread made ahead; the list in huge pages), on a shared machine: 10k 1.62 ms
// against 1.56-1.71 ms, 100k 15.7-16.9 against 12.0-14.8 ms, 1M 240-286 against 92-149 ms; 100k/10k 9.7-10.4x
// against 7.7-8.7x. Instructions (valgrind --tool=callgrind, collecting in the queue's three calls) per step at
// 10k/100k/1M: 1263/985/934 against 1085/976/945, so 7.8x and 9.5x per tenfold.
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

// The same queue with the objects taken in no order of the memory they were made in.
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
// size pays page faults the others do not. A fourth measure makes the ten 100k queues of other views kept side by
// side, so that each writes fresh memory as the 1M queue must. Last figures, in the sitting above: growth_100k_10k
// 8.2-9.5x (10.3-10.8x before); growth_1m_100k 23-26x (10.1-11.3x before), where one table of a million keys is
// reached at random in main memory, past the cache: no goal holds it.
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
