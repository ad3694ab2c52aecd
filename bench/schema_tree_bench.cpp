// The schema view's tree over a MySQL model of 20,000 tables of 20 columns and 2,000 views built in code: the
// tree's Load up to its first page painted offscreen beside SortOwnerNameList over the same lists alone, and a
// name filter pass beside TFilterList::Eval over the same value sets. Each pair should stay within 1.5x.
#include "bench/widget_bench_main.h"
#include "core/settings/filter_list.h"
#include "mysql/mysql_script_manager.h"
#include "schema/mysql/mysql_code.h"
#include "tests/support/mysql_model_builder.h"
#include "ui/schemaview/schema_tree.h"

#include <QTreeView>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct TBigSchema {
    TBigSchema() {
        Schema = MySqlModel::NewSchema("big");
        for (int T = 0; T < 20000; ++T) {
            TMySQLTable* Table = MySqlModel::AddTable(*Schema, QStringLiteral("table_%1").arg(T));
            for (int C = 0; C < 20; ++C)
                MySqlModel::AddColumn(Table, QStringLiteral("col_%1").arg(C), QStringLiteral("int"));
        }
        for (int V = 0; V < 2000; ++V) {
            auto* View = SqlModel::NewItem<TMySQLView>(Schema->Views());
            View->WriteOwner("big");
            View->WriteName(QStringLiteral("view_%1").arg(V));
        }
        SM = std::make_unique<TMySQLScriptManager>(Schema.get(), Schema.get());
        Filter.FilterAction = faInclude;
        TFilterItem* Row = Filter.Add();
        Row->FilterObject = fioObject;
        Row->FilterOperator = foContains;
        Row->Value = QStringLiteral("77");
    }
    std::unique_ptr<TMySQLSchema> Schema;
    std::unique_ptr<TMySQLScriptManager> SM;
    TFilterList Filter;
};

TBigSchema& Big() {
    static TBigSchema B;
    return B;
}

void BM_TreeLoadToFirstPage(benchmark::State& State) {
    TBigSchema& B = Big();
    TfSchemaTree Tree;
    Tree.resize(300, 700);
    Tree.show();
    Tree.Schema = B.Schema.get();
    Tree.ScriptManager = B.SM.get();
    for (auto _ : State) {
        Tree.Load();
        Tree.SchemaTree->expand(Tree.Model->IndexOf(Tree.Model->Root(0)));
        benchmark::DoNotOptimize(Tree.grab());
    }
}
BENCHMARK(BM_TreeLoadToFirstPage)->Unit(benchmark::kMillisecond);

void BM_SortOwnerNameListOnly(benchmark::State& State) {
    TBigSchema& B = Big();
    for (auto _ : State)
        B.Schema->BaseListLoop(
            [](TBaseList* L, void*, void*) {
                L->SortOwnerNameList();
                return true;
            },
            nullptr, nullptr);
}
BENCHMARK(BM_SortOwnerNameListOnly)->Unit(benchmark::kMillisecond);

void BM_TreeFilterPass(benchmark::State& State) {
    TBigSchema& B = Big();
    TSchemaTreeModel M;
    M.Load(B.Schema.get(), B.SM.get());
    for (auto _ : State)
        M.ApplyFilter(&B.Filter);
}
BENCHMARK(BM_TreeFilterPass)->Unit(benchmark::kMillisecond);

void BM_EvalOnly(benchmark::State& State) {
    TBigSchema& B = Big();
    std::vector<TFilterCompareValues> Values;
    for (TBaseList* L : {B.Schema->Tables(), B.Schema->Views()}) {
        TFilterCompareValues V;
        V.ObjectType = L->ListName;
        V.Active = true;
        Values.push_back(V);
        for (TPersistent* P : *L) {
            auto* O = static_cast<TBaseObject*>(P);
            TFilterCompareValues W;
            W.ObjectType = B.Schema->CvtObjectType(O->ObjectType, true, true);
            W.Name = O->DisplayName();
            W.ObjectName = O->ReadName();
            W.SchemaName = O->ReadOwner();
            W.Active = true;
            Values.push_back(W);
        }
    }
    for (auto _ : State)
        for (const TFilterCompareValues& V : Values)
            benchmark::DoNotOptimize(B.Filter.Eval(V));
}
BENCHMARK(BM_EvalOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
