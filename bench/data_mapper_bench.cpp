// Maps two SQL Server 2016 models of 2,000 tables (20 columns each, every tenth table 300) from nothing, then
// refreshes the stored map with a new mapper as a run does, and reports both times beside the time to build the
// two models in the same run, and the time the script managers alone take to describe every column.

#include "bench/schema_model_builder.h"
#include "compare/script_steps.h"
#include "core/options/options.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "datacompare/data_mapper.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "sqlserver/sync/sql_script_manager.h"
#include "startup/startup.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <sys/resource.h>

namespace {

constexpr int Tables = 2000;
constexpr int WideColumns = 300;

void Register() {
    static const bool Done = [] {
        RegisterAllLibraries();
        return true;
    }();
    (void)Done;
}

// Every tenth table is wide.
void Widen(TBaseTable* Table, int N) {
    if (N % 10 != 0) return;
    for (int C = bench::ColumnsPerTable; C < WideColumns; ++C) {
        auto* Col = bench::NewItem<TColumn>(Table->Columns());
        Col->ColName = bench::Text("Column", C);
        Col->ColPos = C + 1;
        Col->ID = C + 1;
        Col->WriteDataType(QString::fromLatin1(C % 2 ? "varchar" : "int"));
        Col->BaseType = Col->DataType();
        Col->SetRawSize(C % 2 ? 50 : 4);
        Col->Nullable = true;
        Col->InTable = Table;
    }
}

double Seconds(std::chrono::steady_clock::time_point From) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - From).count();
}

void BM_MapAndRefresh(benchmark::State& State) {
    Register();
    double Build = 0, Map = 0, Refresh = 0;
    int Pairs = 0, Selected = 0;
    for (auto _ : State) {
        State.PauseTiming();
        auto Project = std::make_unique<TDataCompareProject>();
        Project->WriteSourceType(QStringLiteral("TSQLConnection"));
        Project->WriteTargetType(QStringLiteral("TSQLConnection"));
        Project->ReadOptions()->WriteOptionsType(otSSDataComp);
        const auto BuildStart = std::chrono::steady_clock::now();
        std::unique_ptr<TBaseSchema> Source = bench::BuildSchema(TSQL2016Schema::StaticClass(), Widen, Tables);
        std::unique_ptr<TBaseSchema> Target = bench::BuildSchema(TSQL2016Schema::StaticClass(), Widen, Tables);
        Build += Seconds(BuildStart);
        Project->SetSourceDataSchema(static_cast<TSchema*>(Source.release()));
        Project->SetTargetDataSchema(static_cast<TSchema*>(Target.release()));
        State.ResumeTiming();

        const auto MapStart = std::chrono::steady_clock::now();
        {
            TDC_DataMapper Mapper(Project.get());
            if (!Mapper.Map(true)) State.SkipWithError("the first map failed");
        }
        Map += Seconds(MapStart);
        const auto RefreshStart = std::chrono::steady_clock::now();
        {
            TDC_DataMapper Mapper(Project.get());
            Mapper.WriteRunning(true);
            Mapper.SetSrcMapNotAvail();
            if (!Mapper.Map(true)) State.SkipWithError("the refresh failed");
            Selected = Mapper.NumMappedSelected();
        }
        Refresh += Seconds(RefreshStart);

        State.PauseTiming();
        Pairs = Project->MappedTables()->Count();
        Project.reset();
        State.ResumeTiming();
    }
    if (Pairs != Tables || Selected != Tables) State.SkipWithError("not every table was paired and selected");
    rusage Usage{};
    getrusage(RUSAGE_SELF, &Usage);
    const double Runs = double(State.iterations());
    State.counters["build_both_ms"] = 1000.0 * Build / Runs;
    State.counters["map_ms"] = 1000.0 * Map / Runs;
    State.counters["refresh_ms"] = 1000.0 * Refresh / Runs;
    State.counters["map_per_build"] = Map / Build;
    State.counters["refresh_per_build"] = Refresh / Build;
    State.counters["pairs"] = Pairs;
    State.counters["peak_rss_MB"] = double(Usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_MapAndRefresh)->Unit(benchmark::kMillisecond)->Iterations(3);

// What the script managers alone take: every column's type text and select expression on both sides, as the first
// listing asks for them. A map from nothing cannot take less.
void BM_DescribeColumns(benchmark::State& State) {
    Register();
    double Build = 0, Describe = 0;
    for (auto _ : State) {
        State.PauseTiming();
        TOptions Options;
        Options.WriteOptionsType(otSSDataComp);
        const auto BuildStart = std::chrono::steady_clock::now();
        std::unique_ptr<TBaseSchema> Sides[2] = {bench::BuildSchema(TSQL2016Schema::StaticClass(), Widen, Tables),
                                                 bench::BuildSchema(TSQL2016Schema::StaticClass(), Widen, Tables)};
        Build += Seconds(BuildStart);
        State.ResumeTiming();

        const auto DescribeStart = std::chrono::steady_clock::now();
        for (auto& Side : Sides) {
            TSQLScriptManager Manager(Side.get(), nullptr);
            Manager.WriteOptions(&Options);
            Manager.GenScriptMode = gsmCompare;
            Manager.ScriptHintMode = hmNone;
            for (TPersistent* T : *Side->Tables())
                for (TPersistent* C : *As<TBaseTable>(T)->Columns()) {
                    Manager.WithBrackets = false;
                    benchmark::DoNotOptimize(Manager.Describe(As<TColumn>(C), tdDataType));
                    Manager.WithBrackets = true;
                    benchmark::DoNotOptimize(Manager.Describe(As<TColumn>(C), tdSelectColumn));
                }
        }
        Describe += Seconds(DescribeStart);
    }
    const double Runs = double(State.iterations());
    State.counters["build_both_ms"] = 1000.0 * Build / Runs;
    State.counters["describe_ms"] = 1000.0 * Describe / Runs;
    State.counters["describe_per_build"] = Describe / Build;
}
BENCHMARK(BM_DescribeColumns)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
