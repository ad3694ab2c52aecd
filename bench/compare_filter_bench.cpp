// The filter pass of the compare tab over 100,000 result rows against TFilterList.Eval over the same value sets
// outside the tree: the pass should cost little beyond the evaluation itself.
#include "core/settings/filter_list.h"
#include "tests/ui/compare/compare_test_support.h"
#include "ui/compare/schema_compare_form.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct TBig {
    explicit TBig(int Rows) {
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
        TFilterItem* Kinds = L->Add();
        Kinds->SystemFilter = true;
        Kinds->FilterObject = fioObjectType;
        Kinds->FilterOperator = foInList;
        Kinds->Value = QStringLiteral("Views");
        TFilterItem* Text = L->Add();
        Text->FilterObject = fioObjectName;
        Text->FilterOperator = foContains;
        Text->Value = QStringLiteral("77");
        Text->RowAction = fraOr;
        Form = std::make_unique<TfSchemaCompare>(&H.Settings);
        Form->resize(1100, 700);
        Form->SetCurPMItem(H.Item);
        Form->SetProject(H.Project.get());
        Form->show();
        Form->Pending(false);
        Form->Load();
        // The pass yields to the event loop only every 20 ms, as in the program.
    }
    THandBuilt H;
    std::unique_ptr<TfSchemaCompare> Form;
};

void BM_FilterPass(benchmark::State& State) {
    TBig B(int(State.range(0)));
    for (auto _ : State)
        B.Form->ApplyFilter();
    State.counters["filtered"] = B.Form->FTotalFiltered;
}

// The same value sets, evaluated outside the tree.
void BM_EvalOnly(benchmark::State& State) {
    TBig B(int(State.range(0)));
    TFilterList* L = B.H.Item->FilterList();
    TSchema* Src = B.H.Project->SourceSchema();
    int Hidden = 0;
    for (auto _ : State) {
        Hidden = 0;
        TFilterCompareValues S, T;
        for (const auto& Row : B.Form->Records.ResultList) {
            TFilterList::EmptySearchValues(S);
            TFilterList::EmptySearchValues(T);
            for (auto [Obj, V] : {std::pair{Row->CResult->Source, &S}, std::pair{Row->CResult->Target, &T}}) {
                auto* O = static_cast<TBaseObject*>(Obj);
                V->ObjectType = Src->CvtObjectType(O->ObjectType, true, true);
                V->Name = O->DisplayName();
                V->SchemaName = O->ReadOwner();
                V->ObjectName = O->ReadName();
                V->Active = true;
            }
            S.Result = T.Result = int(Row->CResult->Status) + 1;
            Hidden += L->Eval(S) && L->Eval(T);
        }
        benchmark::DoNotOptimize(Hidden);
    }
    State.counters["filtered"] = Hidden;
}

BENCHMARK(BM_FilterPass)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvalOnly)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
