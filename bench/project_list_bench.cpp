// A save of the project list file at 1,000 and 10,000 projects: one that finds the file as this writer left it
// (BM_OwnSave), and one that first takes another writer's change (BM_MergingSave: the other writer ran a project and
// added one since). Goal: a merging save costs at most about twice an own save, and both grow linearly. Last
// figures, Release on a shared machine (each save ends in an fsync): own 54-81 ms at 1,000 and 620 ms at 10,000,
// merging 127 ms and 1,282 ms (CPU 1.9x and 2.3x the own save); the merge's extra is the read of the other writer's
// file.
// Run: build-bench/bench/project_list_bench

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "core/project/project_factory.h"
#include "core/project/project_list.h"
#include "core/settings/settings_registration.h"

namespace {

struct TWriter {
    explicit TWriter(const QString& File) {
        Xml.WriteFilename(File);
        Xml.LoadList(&List);
    }
    TXMLProjectList Xml;
    TProjectList List;
};

QString StartFile(QTemporaryDir& Dir, int Projects) {
    RegisterSettingsClasses();
    RegisterProjectClasses();
    RegisterProjectListClasses();
    const QString File = Dir.filePath(QStringLiteral("SZSS_ProjectList.xml"));
    TProjectList List;
    for (int I = 0; I < Projects; ++I) {
        TProjectListItem* Item = List.Add();
        Item->ProjectName = QStringLiteral("Project %1").arg(I);
        Item->ProjectFilename = QStringLiteral("/home/user/projects/Project_%1.wkf").arg(I);
        Item->Source = QStringLiteral("server%1:shop").arg(I % 7);
        Item->Target = QStringLiteral("server%1:shop_copy").arg(I % 5);
        Item->WriteSaved(true);
    }
    TXMLProjectList Xml;
    Xml.WriteFilename(File);
    Xml.Save(&List, nullptr, nullptr);
    return File;
}

void BM_OwnSave(benchmark::State& State) {
    QTemporaryDir Dir;
    TWriter Mine(StartFile(Dir, int(State.range(0))));
    int Run = 0;
    for (auto _ : State) {
        Mine.List.GetItem(Run % Mine.List.Count())->LastRun = Run + 1;
        ++Run;
        if (!Mine.Xml.Save(&Mine.List, nullptr, nullptr)) State.SkipWithError("the save failed");
    }
    State.SetComplexityN(State.range(0));
}
BENCHMARK(BM_OwnSave)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_MergingSave(benchmark::State& State) {
    QTemporaryDir Dir;
    const QString File = StartFile(Dir, int(State.range(0)));
    TWriter Mine(File), Other(File);
    int Run = 0;
    for (auto _ : State) {
        State.PauseTiming();
        Other.List.GetItem((Run + 1) % Other.List.Count())->LastRun = Run + 0.5;
        TProjectListItem* Added = Other.List.Add();
        Added->ProjectName = Added->ProjectFilename = QStringLiteral("Other %1").arg(Run);
        Other.Xml.Save(&Other.List, nullptr, nullptr);
        State.ResumeTiming();
        Mine.List.GetItem(Run % Mine.List.Count())->LastRun = Run + 1;
        ++Run;
        if (!Mine.Xml.Save(&Mine.List, nullptr, nullptr) || !Mine.Xml.TookFileChanges())
            State.SkipWithError("the save took no change");
    }
    State.SetComplexityN(State.range(0));
}
BENCHMARK(BM_MergingSave)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
