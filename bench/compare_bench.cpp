// Compares two 20,000-table SQL Server 2016 models (columns, indexes and foreign keys each), once identical and
// once with every hundredth table changed, and reports the compare time beside the time to build both models in
// the same run, and the peak memory.

#include "bench/schema_model_builder.h"
#include "compare/compare_engine.h"
#include "core/options/options.h"
#include "core/project/base_project.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "startup/startup.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <sys/resource.h>

namespace {

void Register() {
    static const bool Done = [] {
        RegisterAllLibraries();
        return true;
    }();
    (void)Done;
}

double Seconds(std::chrono::steady_clock::time_point From) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - From).count();
}

void CompareModels(benchmark::State& State, bool Changed) {
    Register();
    double Build = 0, Compare = 0;
    int Differences = 0;
    for (auto _ : State) {
        State.PauseTiming();
        auto Project = std::make_unique<TSchemaCompareProject>();
        Project->WriteSourceType(QStringLiteral("TSQLConnection"));
        Project->WriteTargetType(QStringLiteral("TSQLConnection"));
        Project->ReadOptions()->WriteOptionsType(otSSComp);
        const auto BuildStart = std::chrono::steady_clock::now();
        std::unique_ptr<TBaseSchema> Source = bench::BuildSchema(TSQL2016Schema::StaticClass());
        std::unique_ptr<TBaseSchema> Target =
            bench::BuildSchema(TSQL2016Schema::StaticClass(), Changed ? bench::ChangeOnePercent : nullptr);
        Build += Seconds(BuildStart);
        Project->SetSourceSchema(Source.release());
        Project->SetTargetSchema(Target.release());
        State.ResumeTiming();

        const auto CompareStart = std::chrono::steady_clock::now();
        TCompareEngine Engine(Project.get());
        Engine.SetStopConvert(true);
        if (!Engine.CompareSchemas()) State.SkipWithError("the compare failed");
        Compare += Seconds(CompareStart);

        State.PauseTiming();
        Differences = 0;
        for (TPersistent* Item : *Project->CompareResults()->ResultGroups()) {
            auto* G = As<TCompareResultGroup>(Item);
            G->CalcTotals();
            Differences += G->TotalDifferent;
        }
        Project.reset();
        State.ResumeTiming();
    }
    rusage Usage{};
    getrusage(RUSAGE_SELF, &Usage);
    const double Runs = double(State.iterations());
    State.counters["build_both_ms"] = 1000.0 * Build / Runs;
    State.counters["compare_ms"] = 1000.0 * Compare / Runs;
    State.counters["compare_per_build"] = Compare / Build;
    State.counters["differences"] = Differences;
    State.counters["peak_rss_MB"] = double(Usage.ru_maxrss) / 1024.0;
}

void BM_CompareIdentical(benchmark::State& State) {
    CompareModels(State, false);
}
BENCHMARK(BM_CompareIdentical)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_CompareOnePercentChanged(benchmark::State& State) {
    CompareModels(State, true);
}
BENCHMARK(BM_CompareOnePercentChanged)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
