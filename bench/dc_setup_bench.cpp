// The data compare set-up page over 20,000 pairs: showing the list to its first painted page and one search pass,
// against sorting the same pairs by name.
#include "bench/widget_bench_main.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "core/project/project_list.h"
#include "core/settings/settings_registration.h"
#include "ui/dcsetup/data_selection.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTreeView>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

struct TPage {
    TPage() {
        RegisterSettingsClasses();
        // The project is held by a raw pointer only while it is filled; Item.EditProject takes it
        // over below, before the page is loaded with both.
        auto* P = new TDataCompareProject;
        P->WriteUpdateMode(2);
        P->ShownSettings = true;
        for (int I = 0; I < 20000; ++I) {
            TDCTable* T = P->MappedTables()->Add();
            T->SrcOwner = T->TgtOwner = QStringLiteral("dbo");
            // 7919 shares no factor with 20000, so the products modulo 20000 hit each number once:
            // the names are unique but out of order (I = 1, 2, 3 give T07919, T15838, T03757).
            // Padding to five digits makes text order equal number order.
            T->SrcTable = T->TgtTable = QStringLiteral("T%1").arg((I * 7919) % 20000, 5, 10, QLatin1Char('0'));
            T->SrcPos = T->TgtPos = I;
            T->IndexName = QStringLiteral("PK_%1").arg(I);
            T->Include = true;
            // Pairs 0, 3, 6 and so on are left unselected, which is 6,667 of the 20,000.
            T->WriteSelected(I % 3 != 0);
            for (const char* N : {"id", "name", "note"}) {
                TDCColumn* C = T->MappedCols()->Add();
                C->SrcCol = C->TgtCol = QString::fromLatin1(N);
                C->Selected = true;
            }
        }
        Item.EditProject.reset(P);
        Page.resize(1200, 700);
        Page.Load({&Item, P, nullptr, nullptr});
        Page.show();
        // Handles the events that showing the page has queued, so that they do not fall into the
        // first timed loop.
        QApplication::processEvents();
    }
    TProjectListItem Item;
    TfDataSelection Page;
};

// Made once and never freed: its widgets must not outlive the application object at exit.
TPage& Shared() {
    static TPage* P = new TPage;
    return *P;
}

void BM_SortListByName(benchmark::State& State) {
    TPage& P = Shared();
    TDC_Tables* Tables =
        P.Item.EditProject ? static_cast<TDataCompareProject*>(P.Item.EditProject.get())->MappedTables() : nullptr;
    // The direction flips after each pass, so a pass has to turn the whole list round instead of
    // finding it already sorted.
    bool Up = true;
    for (auto _ : State) {
        Tables->SortList(SettingsTypes::mssName, Up);
        Up = !Up;
    }
}
BENCHMARK(BM_SortListByName)->Unit(benchmark::kMillisecond);

// The reference of the sort's goal (within 3x): std::sort of the same names, turned the same way each pass.
void BM_StdSortOfTheSameNames(benchmark::State& State) {
    TPage& P = Shared();
    TDC_Tables* Tables = static_cast<TDataCompareProject*>(P.Item.EditProject.get())->MappedTables();
    // The names are copied in the order the shared list has at this moment, and sorting them
    // leaves the list itself alone.
    std::vector<QString> Names;
    for (int I = 0; I < Tables->Count(); ++I)
        Names.push_back(Tables->Item<TDCTable>(I)->SrcTable);
    bool Up = true;
    for (auto _ : State) {
        if (Up)
            std::sort(Names.begin(), Names.end(), [](const QString& A, const QString& B) { return A.compare(B) < 0; });
        else
            std::sort(Names.begin(), Names.end(), [](const QString& A, const QString& B) { return A.compare(B) > 0; });
        Up = !Up;
        benchmark::DoNotOptimize(Names.data());
    }
}
BENCHMARK(BM_StdSortOfTheSameNames)->Unit(benchmark::kMillisecond);

void BM_SetDisplayAndPaint(benchmark::State& State) {
    TPage& P = Shared();
    // The image has the size of the viewport, and rendering into it paints at once, inside the
    // timed loop, instead of waiting for a paint event.
    QImage Image(P.Page.vtMapped->viewport()->size(), QImage::Format_RGB32);
    for (auto _ : State) {
        P.Page.SetDisplay();
        P.Page.vtMapped->viewport()->render(&Image);
        benchmark::DoNotOptimize(Image.bits());
    }
}
BENCHMARK(BM_SetDisplayAndPaint)->Unit(benchmark::kMillisecond);

void BM_SearchPass(benchmark::State& State) {
    TPage& P = Shared();
    // Ten of the 20,000 table names begin with this text, T19990 to T19999.
    P.Page.eFilter->setText(QStringLiteral("T1999"));
    for (auto _ : State)
        P.Page.ApplySearch(true);
    // The page is shared, so the search is emptied and applied once more, outside the timing, for
    // the benchmarks that follow.
    P.Page.eFilter->clear();
    P.Page.ApplySearch(true);
}
BENCHMARK(BM_SearchPass)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
