// The project manager's rows: each is painted from the project card filled with its project. Filling the card and
// painting its shown controls (texts laid out once and kept) costs less than rendering the card as a widget, and a
// screen of rows repaints in a few milliseconds.
#include "bench/widget_bench_main.h"
#include "core/project/project_list.h"
#include "core/settings/project_groups.h"
#include "ui/projects/project_item.h"
#include "ui/projects/project_manager.h"

#include <QImage>
#include <QPainter>
#include <QTreeView>
#include <benchmark/benchmark.h>

namespace {

void FillList(TProjectList& List, int Count) {
    for (int I = 0; I < Count; ++I) {
        TProjectListItem* P = List.Add();
        P->ProjectName = QStringLiteral("Project %1").arg(I);
        P->ProjectType = TProjectType(I % 3);
        P->ProjectGroupID = I % 5;
        P->Source = QStringLiteral("server%1:source_db_%1").arg(I);
        P->Target = QStringLiteral("server%1:target_db_%1").arg(I);
        P->SourceType = P->TargetType = SettingsTypes::ctMySQL;
        P->LastRun = I % 4 == 0 ? 0 : 46000 + I;
        P->Favourite = I % 7 == 0 ? 1 : 0;
        if (I % 9 == 0) {
            P->ItemStatus = psCntFailed;
            P->AlertMsg = QStringLiteral("Cannot connect to server%1 | 2005").arg(I);
        }
        P->IsNew = false;
    }
}

// One row: the card filled with the project, its shown controls painted.
void BM_FillAndPaintCard(benchmark::State& State) {
    TProjectList List;
    TProjectGroups Groups;
    FillList(List, 9);
    TfProjectItem Card(List, Groups);
    Card.SetProjectItemSizes(1100);
    QImage Image(1100, 84, QImage::Format_ARGB32_Premultiplied);
    QPainter P(&Image);
    int I = 0;
    TCardRowState Row;
    for (auto _ : State) {
        TProjectListItem* Item = List.GetItem(I++ % List.Count());
        Row.Focused = I % 5 == 0;
        Card.SetProjectItem(*Item, Row);
        Card.PaintCard(P, QRect(0, 0, 1100, TfProjectItem::CalcNodeHeight(*Item)));
    }
}
BENCHMARK(BM_FillAndPaintCard);
// Fixed counts for instruction counts under callgrind.
BENCHMARK(BM_FillAndPaintCard)->Name("BM_FillAndPaintCard/fixed")->Iterations(200);

// The same row rendered as the card widget itself: what painting from its controls saves.
void BM_RenderCardWidget(benchmark::State& State) {
    TProjectList List;
    TProjectGroups Groups;
    FillList(List, 9);
    TfProjectItem Card(List, Groups);
    Card.SetProjectItemSizes(1100);
    QImage Image(1100, 84, QImage::Format_ARGB32_Premultiplied);
    int I = 0;
    for (auto _ : State) {
        TProjectListItem* Item = List.GetItem(I++ % List.Count());
        Card.SetProjectItem(*Item, TCardRowState());
        Card.gpItem->render(&Image);
    }
}
BENCHMARK(BM_RenderCardWidget);
BENCHMARK(BM_RenderCardWidget)->Name("BM_RenderCardWidget/fixed")->Iterations(200);

// A screen of the manager's tree (about twelve rows of 200 projects in five groups) painted.
void BM_ManagerScreen(benchmark::State& State) {
    TfProjectManager PM(nullptr, nullptr);
    for (int G = 1; G < 5; ++G) {
        TProjectGroup* Group = PM.ProjectGroups()->Add();
        Group->GroupID = G;
        Group->GroupName = QStringLiteral("Group %1").arg(G);
    }
    TProjectGroup* Default = PM.ProjectGroups()->Add();
    Default->GroupID = 0;
    Default->GroupName = QStringLiteral("(Default)");
    FillList(*PM.ProjectList(), 200);
    PM.resize(1100, 640);
    PM.RefreshProjectList();
    PM.show();
    QImage Image(PM.vEd->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : State)
        PM.vEd->viewport()->render(&Image);
}
BENCHMARK(BM_ManagerScreen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
