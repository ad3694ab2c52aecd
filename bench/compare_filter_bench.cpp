// The filter pass of the compare tab over 100,000 result rows against TFilterList.Eval over the same value sets
// outside the tree: the pass should cost little beyond the evaluation itself.
// For instruction counts, one benchmark at a time: ZELVO_BENCH_NO_YIELD=1 valgrind --tool=callgrind
// --toggle-collect='*Measured*' compare_filter_bench --benchmark_filter=BM_FilterPass/100000 --benchmark_min_time=0
// (the pass's event-loop yields go by the clock, so they are left out there).
#include "core/settings/filter_list.h"
#include "tests/ui/compare/compare_test_support.h"
#include "ui/compare/schema_compare_form.h"

#include "ui/compare/result_view.h"
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <limits>
#include <map>
#include <memory>

namespace {

struct TBig {
    explicit TBig(int Rows, bool Filtered = true) {
        TCompareResultGroup* T = H.AddGroup("Tables");
        TCompareResultGroup* V = H.AddGroup("Views");
        for (int I = 0; I < Rows; ++I) {
            const QString N = QStringLiteral("object_%1").arg(I);
            const bool View = I % 4 == 0;
            H.Add(View ? V : T, I % 3 == 0 ? osSame : osModified, N, N, View ? otView : otTable);
        }
        TFilterList* L = H.Item->FilterList();
        L->Persist = true;
        L->FilterAction = faExclude;
        if (Filtered) AddFilter(*L);
        Form = std::make_unique<TfSchemaCompare>(&H.Settings);
        Form->resize(1100, 700);
        Form->SetCurPMItem(H.Item);
        Form->SetProject(H.Project.get());
        Form->show();
        Form->Pending(false);
        Form->Load();
        // The pass Load queued runs here, not in the first measured one.
        for (int I = 0; I < 3; ++I)
            QCoreApplication::processEvents();
        // The pass yields to the event loop every 20 ms, as in the program.
        if (qEnvironmentVariableIsSet("ZELVO_BENCH_NO_YIELD")) Form->FilterYieldMs = std::numeric_limits<int>::max();
    }
    // A kinds row hiding Views and an object name row.
    static void AddFilter(TFilterList& L) {
        TFilterItem* Kinds = L.Add();
        Kinds->SystemFilter = true;
        Kinds->FilterObject = fioObjectType;
        Kinds->FilterOperator = foInList;
        Kinds->Value = QStringLiteral("Views");
        TFilterItem* Text = L.Add();
        Text->FilterObject = fioObjectName;
        Text->FilterOperator = foContains;
        Text->Value = QStringLiteral("77");
        Text->RowAction = fraOr;
    }
    THandBuilt H;
    std::unique_ptr<TfSchemaCompare> Form;
};

[[gnu::noinline]] void MeasuredPass(TfSchemaCompare& Form) {
    Form.ApplyFilter();
}

[[gnu::noinline]] int MeasuredEval(TBig& B) {
    TFilterList* L = B.H.Item->FilterList();
    TSchema* Src = B.H.Project->SourceSchema();
    int Hidden = 0;
    TFilterCompareValues S, T;
    // Kind names once per kind, as the pass names them.
    std::map<int, QString> Kinds;
    for (const auto& Row : B.Form->Records.ResultList) {
        TFilterList::EmptySearchValues(S);
        TFilterList::EmptySearchValues(T);
        for (auto [Obj, V] : {std::pair{Row->CResult->Source, &S}, std::pair{Row->CResult->Target, &T}}) {
            auto* O = static_cast<TBaseObject*>(Obj);
            auto [It, New] = Kinds.try_emplace(int(O->ObjectType));
            if (New) It->second = Src->CvtObjectType(O->ObjectType, true, true);
            V->ObjectType = It->second;
            // The texts the list's rows read (a kinds row and an object name row), as the pass writes them.
            V->ObjectName = O->ReadName();
            V->Active = true;
        }
        S.Result = T.Result = int(Row->CResult->Status) + 1;
        // Both sides, as the pass judges both.
        const bool SM = L->Eval(S);
        const bool TM = L->Eval(T);
        Hidden += SM && TM;
    }
    return Hidden;
}

void BM_FilterPass(benchmark::State& State) {
    TBig B(int(State.range(0)));
    for (auto _ : State)
        MeasuredPass(*B.Form);
    State.counters["filtered"] = B.Form->FTotalFiltered;
}

// The same value sets, evaluated outside the tree.
void BM_EvalOnly(benchmark::State& State) {
    TBig B(int(State.range(0)));
    int Hidden = 0;
    for (auto _ : State) {
        Hidden = MeasuredEval(B);
        benchmark::DoNotOptimize(Hidden);
    }
    State.counters["filtered"] = Hidden;
}

// 100 pages spread over the whole tree, each painted: filtered (Arg 1) against unfiltered (Arg 0). Group rows take
// their shown counts from the pass, so a filtered tree should scroll about as fast.
[[gnu::noinline]] void MeasuredScroll(TResultView* Tree, QImage& Page) {
    QScrollBar* Bar = Tree->verticalScrollBar();
    for (int P = 0; P < 100; ++P) {
        Bar->setValue(int(qint64(Bar->maximum()) * P / 99));
        Tree->viewport()->render(&Page);
        benchmark::DoNotOptimize(Page.bits());
    }
}

void BM_ScrollTree(benchmark::State& State) {
    TBig B(100000, State.range(0) != 0);
    QImage Page(B.Form->vtResults->viewport()->size(), QImage::Format_RGB32);
    for (auto _ : State)
        MeasuredScroll(B.Form->vtResults, Page);
    State.counters["shown"] = State.range(0) ? B.Form->FTotalAfterFilter : int(B.Form->Records.ResultList.size());
}

BENCHMARK(BM_FilterPass)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvalOnly)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollTree)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
