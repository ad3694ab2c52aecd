// Two MySQL models of 2,000 and of 20,000 tables (20 columns, 2 indexes and a foreign key each; every hundredth
// table of the target changed) are saved as snapshot files; each run reads both snapshots back, compares them
// and writes the synchronisation script, and reports the three times and the memory beside each other.
// The goals, all in the counters of one row:
//   compare_per_read   the compare within 0.5x of reading both snapshots
//   script_per_compare the script within 1x of the compare
//   peak_per_models    peak memory of compare and script within 2x of what the two models take
//   *_growth           (20,000-table row) each time within 11x of the 2,000-table row's
// At 20,000 tables the two models no longer fit the cache, so every walk over them (the read too) grows by 8-15x
// in wall time from one run to the next on a shared machine: take the median of a few runs, and instruction
// counts (valgrind callgrind with --toggle-collect on the phase) for the steady figure. The script's create pass
// looks steps up by source, table, target and name instead of meeting every pair; the referring-key index is
// still sorted (n log n).
// Snapshots this large are read on several threads (core/persist). BM_CompareEachRead holds the models of a
// one-thread and of a threaded read in one process and compares and scripts them in turn; goal: the threaded
// read's model no slower (compare_threaded_per_one, script_threaded_per_one at most 1.0 within the noise).
// Last figures of BM_ReadCompareScript, 5 processes alternating with the code before (compare results and groups from
// slot pools whose large blocks a thread made ahead, lists in huge pages past 262,144 items, members read at offsets
// taken from one object, the queue's index of regions) on a shared machine, 20,000 tables: compare 407-449 ms against
// 234-266 ms, read both 1,014-1,359 against 982-1,391 ms, so compare_per_read 0.33-0.43 (0.19-0.24 before);
// compare_growth 8.6-11.1x (median 10.8x, over 11x in one of five) against 7.5-9.9x; script_growth 9.7-13.0x
// against 9.1-12.6x and read_growth 10.8-11.4x against 10.1-14.7x, which move with the machine alike;
// peak_per_models 1.24-1.28 against 1.21-1.28; script_per_compare 0.04. With the results' slot pools put back alone,
// 2 processes: compare 337-358 ms, compare_growth 9.3-9.9x. At 2,000 tables peak_per_models swings 2.1-5.3 from run
// to run with and without the pools (1.3-1.6 before): the heap keeps pages malloc_trim does not give back, which
// weigh more beside small models.
// Run: build-bench/bench/schema_scale_bench

#include "bench/mysql_script.h"
#include "bench/peak_memory.h"
#include "bench/schema_model_builder.h"
#include "compare/compare_engine.h"
#include "core/options/options.h"
#include "core/persist/pxml_map_list.h"
#include "core/project/base_project.h"
#include "core/settings/file_schema.h"
#include "schema/mysql/mysql_schema.h"
#include "startup/startup.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <limits>
#include <malloc.h>
#include <map>
#include <memory>

namespace {

struct TSnapshots {
    QTemporaryDir Dir;
    QString Source, Target;
};

// The snapshot files of one size, written once per process.
const TSnapshots& SnapshotsOf(int Tables) {
    static std::map<int, std::unique_ptr<TSnapshots>> Made;
    std::unique_ptr<TSnapshots>& Files = Made[Tables];
    if (Files) return *Files;
    static const bool Registered = [] {
        RegisterAllLibraries();
        return true;
    }();
    (void)Registered;
    Files = std::make_unique<TSnapshots>();
    Files->Source = Files->Dir.filePath(QStringLiteral("source.xml"));
    Files->Target = Files->Dir.filePath(QStringLiteral("target.xml"));
    for (const bool Target : {false, true}) {
        TFileSchema Header;
        Header.LoadType = ltMySQL;
        Header.WriteSchema(
            bench::BuildSchema(TMySQLSchema::StaticClass(), Target ? bench::ChangeOnePercent : nullptr, Tables)
                .release());
        Header.Save(Target ? Files->Target : Files->Source);
    }
    return *Files;
}

double Seconds(std::chrono::steady_clock::time_point From) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - From).count();
}

// The schema a snapshot holds, taken from its header; null when the file could not be read.
TSchema* ReadSnapshot(const QString& File) {
    TFileSchema Header;
    if (!Header.Load(File)) return nullptr;
    TSchema* Schema = Header.ReadSchema();
    Header.WriteSchema(nullptr);
    return Schema;
}

std::unique_ptr<TSchemaCompareProject> NewProject() {
    auto Project = std::make_unique<TSchemaCompareProject>();
    Project->WriteSourceType(QStringLiteral("TMySQLConnection"));
    Project->WriteTargetType(QStringLiteral("TMySQLConnection"));
    Project->ReadOptions()->WriteOptionsType(otMySQLComp);
    return Project;
}

bool Compare(TSchemaCompareProject& Project) {
    TCompareEngine Engine(&Project);
    return Engine.CompareSchemas();
}

struct TScript {
    qsizetype Chars = 0;
    int Steps = 0;
};
TScript WriteScript(TSchemaCompareProject& Project) {
    TScript Script;
    Script.Chars = bench::MySQLScriptOf(Project, &Script.Steps).size();
    return Script;
}

struct TTimes {
    double Read = 0, Compare = 0, Script = 0;
};
std::map<int, TTimes> GTimes; // per table count, for the growth counters

void BM_ReadCompareScript(benchmark::State& State) {
    const int Tables = int(State.range(0));
    const TSnapshots& Files = SnapshotsOf(Tables);
    TTimes Sum;
    double PeakPerModels = 0;
    qsizetype ScriptChars = 0;
    int Steps = 0;
    for (auto _ : State) {
        malloc_trim(0);
        const long Base = CurrentRssKb();
        auto Project = NewProject();

        auto Start = std::chrono::steady_clock::now();
        TSchema* Source = ReadSnapshot(Files.Source);
        TSchema* Target = ReadSnapshot(Files.Target);
        Sum.Read += Seconds(Start);
        if (!Source || !Target) {
            State.SkipWithError("a snapshot could not be read");
            return;
        }
        Project->SetSourceSchema(Source);
        Project->SetTargetSchema(Target);
        malloc_trim(0); // what the reads freed is not part of the models
        const long Models = CurrentRssKb() - Base;
        ResetPeakRss();

        Start = std::chrono::steady_clock::now();
        if (!Compare(*Project)) {
            State.SkipWithError("the compare failed");
            return;
        }
        Sum.Compare += Seconds(Start);

        Start = std::chrono::steady_clock::now();
        const TScript Script = WriteScript(*Project);
        ScriptChars = Script.Chars;
        Sum.Script += Seconds(Start);
        Steps = Script.Steps;
        PeakPerModels = std::max(PeakPerModels, double(PeakRssKb() - Base) / double(std::max(1L, Models)));
    }
    const double Runs = double(State.iterations());
    const TTimes Mean{Sum.Read / Runs, Sum.Compare / Runs, Sum.Script / Runs};
    GTimes[Tables] = Mean;
    State.counters["read_both_ms"] = 1000 * Mean.Read;
    State.counters["compare_ms"] = 1000 * Mean.Compare;
    State.counters["script_ms"] = 1000 * Mean.Script;
    State.counters["compare_per_read"] = Mean.Compare / Mean.Read;
    State.counters["script_per_compare"] = Mean.Script / Mean.Compare;
    State.counters["peak_per_models"] = PeakPerModels;
    State.counters["differing"] = Steps;
    State.counters["script_chars"] = double(ScriptChars);
    if (Tables > 2000 && GTimes.count(2000)) {
        const TTimes& Small = GTimes[2000];
        State.counters["read_growth"] = Mean.Read / Small.Read;
        State.counters["compare_growth"] = Mean.Compare / Small.Compare;
        State.counters["script_growth"] = Mean.Script / Small.Script;
    }
}

// The models of a read on one thread and of a read on several, both held in one process and compared and
// scripted in turn, so both meet the same heap and machine: the threaded read's model must be no slower.
void BM_CompareEachRead(benchmark::State& State) {
    const TSnapshots& Files = SnapshotsOf(int(State.range(0)));
    std::unique_ptr<TSchemaCompareProject> Projects[2];
    for (int Threaded = 0; Threaded < 2; ++Threaded) {
        TPXMLMapList::SetThreadedFrom(Threaded ? 0 : std::numeric_limits<qint64>::max());
        Projects[Threaded] = NewProject();
        TSchema* Source = ReadSnapshot(Files.Source);
        TSchema* Target = ReadSnapshot(Files.Target);
        Projects[Threaded]->SetSourceSchema(Source);
        Projects[Threaded]->SetTargetSchema(Target);
        if (!Source || !Target) {
            TPXMLMapList::SetThreadedFrom(TPXMLMapList::kThreadedFrom);
            State.SkipWithError("a snapshot could not be read");
            return;
        }
    }
    TPXMLMapList::SetThreadedFrom(TPXMLMapList::kThreadedFrom);
    double CompareMs[2] = {}, ScriptMs[2] = {};
    int Turn = 0;
    for (auto _ : State) {
        for (int Side : {Turn % 2, 1 - Turn % 2}) {
            auto Start = std::chrono::steady_clock::now();
            if (!Compare(*Projects[Side])) {
                State.SkipWithError("the compare failed");
                return;
            }
            CompareMs[Side] += 1000 * Seconds(Start);
            Start = std::chrono::steady_clock::now();
            WriteScript(*Projects[Side]);
            ScriptMs[Side] += 1000 * Seconds(Start);
        }
        ++Turn;
    }
    const double Runs = double(State.iterations());
    State.counters["compare_one_ms"] = CompareMs[0] / Runs;
    State.counters["compare_threaded_ms"] = CompareMs[1] / Runs;
    State.counters["compare_threaded_per_one"] = CompareMs[1] / CompareMs[0];
    State.counters["script_one_ms"] = ScriptMs[0] / Runs;
    State.counters["script_threaded_ms"] = ScriptMs[1] / Runs;
    State.counters["script_threaded_per_one"] = ScriptMs[1] / ScriptMs[0];
}

} // namespace

// The small size first: the large row's growth counters divide by its times.
BENCHMARK(BM_ReadCompareScript)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CompareEachRead)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK_MAIN();
