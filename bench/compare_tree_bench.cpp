// The schema compare tab's result tree over 100,000 object pairs against 1,000: opening costs little more than
// building the row records, and scrolling to the end or expanding a 1,000-row group costs about the same on both,
// since rows are read from the records on demand.
#include "bench/widget_bench_main.h"
#include "core/model/base_table.h"
#include "core/model/compare_results.h"
#include "core/model/schema.h"
#include "core/project/base_project.h"
#include "core/project/project_list.h"
#include "core/settings/system_layout_cfg.h"
#include "core/settings/system_settings.h"
#include "ui/compare/compare_result_model.h"
#include "ui/compare/schema_compare_form.h"

#include "ui/compare/result_view.h"
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr TObjectType Kinds[10] = {otTable,   otView, otSP,  otTrigger,  otFunction,
                                   otDefault, otRule, otUDT, otSequence, otSynonym};

// Pairs over Kinds: the first kind holds FirstGroup pairs, the others share the rest; one in five differs, with
// every status among them.
class TBenchCompare {
public:
    TBenchCompare(int Pairs, int FirstGroup) {
        Item = List.Add();
        Item->ID = 1;
        Item->ProjectName = QStringLiteral("Bench");
        Settings.DoneFirstSchema = true;
        Project = std::make_unique<TSchemaCompareProject>();
        Project->SetSourceSchema(new TSchema);
        Project->SetTargetSchema(new TSchema);
        Project->SetCompareResults(std::make_unique<TCompareResults>());
        const int Groups = Pairs == FirstGroup ? 1 : 10;
        int Left = Pairs;
        for (int G = 0; G < Groups; ++G) {
            auto* Group = new TCompareResultGroup;
            Group->ObjectType = QStringLiteral("Kind %1").arg(G);
            Project->CompareResults()->ResultGroups()->Add(Group);
            const int Count = G == 0 ? FirstGroup : (G == Groups - 1 ? Left : (Pairs - FirstGroup) / (Groups - 1));
            Left -= Count;
            for (int I = 0; I < Count; ++I) {
                auto* R = new TCompareResult;
                const int N = I % 20;
                R->Status = N == 0    ? osDeleted
                            : N == 5  ? osAdded
                            : N == 10 ? osModified
                            : N == 15 ? osColOrderDiffers
                                      : osSame;
                const QString Name = QStringLiteral("obj_%1_%2").arg(G).arg(I, 6, 10, QChar(u'0'));
                if (R->Status != osAdded) R->Source = Object(Name, Kinds[G]);
                if (R->Status != osDeleted) R->Target = Object(Name, Kinds[G]);
                Group->Results()->Add(R);
            }
        }
    }
    TBaseObject* Object(const QString& Name, TObjectType Type) {
        auto O = std::make_unique<TBaseTable>();
        O->WriteName(Name);
        O->WriteOwner(QStringLiteral("dbo"));
        O->ObjectType = Type;
        Objects.push_back(std::move(O));
        return Objects.back().get();
    }

    TSystemSettings Settings;
    TProjectList List;
    TProjectListItem* Item = nullptr;
    std::unique_ptr<TSchemaCompareProject> Project;
    std::vector<std::unique_ptr<TBaseObject>> Objects;
};

// A tab loaded over the pairs, its tree on screen (offscreen).
struct TBenchTab {
    TBenchTab(int Pairs, int FirstGroup) : Data(Pairs, FirstGroup), Form(&Data.Settings) {
        Form.resize(1200, 800);
        Form.SetCurPMItem(Data.Item);
        Form.SetProject(Data.Project.get());
        Form.show();
        Form.Pending(false);
        Form.Load();
        QApplication::processEvents();
    }
    void PaintPage() {
        QImage Page(Form.vtResults->viewport()->size(), QImage::Format_RGB32);
        Form.vtResults->viewport()->render(&Page);
        benchmark::DoNotOptimize(Page.bits());
    }
    TBenchCompare Data;
    TfSchemaCompare Form;
};

void BM_FillResultLists(benchmark::State& State) {
    TBenchCompare Data(int(State.range(0)), 1000);
    TResultRecords Records;
    for (auto _ : State) {
        FillResultLists(Data.Project->CompareResults(), gsObjects, Records);
        benchmark::DoNotOptimize(Records.ResultList.data());
    }
}

// Fill, model reset, layout, expand all and the first page painted.
void BM_OpenTree(benchmark::State& State) {
    TBenchTab Tab(int(State.range(0)), 1000);
    for (auto _ : State) {
        Tab.Form.UseProjectLayout();
        Tab.Form.SetLayout();
        Tab.Form.ExpandContract(0);
        Tab.PaintPage();
    }
    State.counters["rows"] = double(Tab.Form.Records.ResultList.size());
}

void BM_ScrollToEndAndPaint(benchmark::State& State) {
    TBenchTab Tab(int(State.range(0)), 1000);
    Tab.Form.ExpandContract(0);
    for (auto _ : State) {
        Tab.Form.vtResults->verticalScrollBar()->setValue(0);
        Tab.Form.vtResults->scrollToBottom();
        Tab.PaintPage();
    }
}

// Out of line, so an instruction count can be taken of it alone (callgrind --toggle-collect='*MeasuredExpand*').
[[gnu::noinline]] void MeasuredExpand(TBenchTab& Tab, const QModelIndex& Group) {
    Tab.Form.vtResults->collapse(Group);
    Tab.Form.vtResults->expand(Group);
    Tab.Form.vtResults->scrollTo(Tab.Form.Model->index(999, 0, Group));
    Tab.PaintPage();
}

// The 1,000-row group collapsed and expanded again, with the page painted.
void BM_ExpandThousandRowGroup(benchmark::State& State) {
    TBenchTab Tab(int(State.range(0)), 1000);
    const QModelIndex Group = Tab.Form.Model->index(0, 0);
    for (auto _ : State)
        MeasuredExpand(Tab, Group);
}

BENCHMARK(BM_FillResultLists)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTree)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollToEndAndPaint)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandThousandRowGroup)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
