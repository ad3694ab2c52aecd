// Builds an in-memory schema of 20,000 tables (20 columns, 2 indexes and a foreign key each), walks every published
// property of every object once, and reports the heap the model takes per column.

#include "bench/schema_model_builder.h"
#include "core/model/generic_registration.h"
#include "core/model/model_registration.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

namespace {

using bench::BuildSchema;
using bench::ColumnsPerTable;
using bench::TableCount;
using bench::Text;

// Reads every published property of Obj and of every object its object properties hold.
void Walk(const TPersistent* Obj, qint64& Reads) {
    for (const TPropInfo& P : Obj->ClassType()->Props()) {
        if (P.Kind() != TPropKind::Object) {
            benchmark::DoNotOptimize(P.Get(Obj));
            ++Reads;
            continue;
        }
        const TPersistent* Child = P.GetObject(Obj);
        ++Reads;
        if (!Child) continue;
        if (const auto* List = As<TBaseList>(Child)) {
            for (const TPersistent* Item : *List)
                if (Item) Walk(Item, Reads);
        } else if (P.Name() != u"Source" && P.Name() != u"Target") {
            Walk(Child, Reads);
        }
    }
}

size_t HeapInUse() {
    return mallinfo2().uordblks;
}

void Register() {
    RegisterModelBaseClasses();
    RegisterGenericKinds();
}

void BM_BuildSchema(benchmark::State& State) {
    Register();
    for (auto _ : State) {
        std::unique_ptr<TBaseSchema> Schema = BuildSchema();
        benchmark::DoNotOptimize(Schema.get());
        State.PauseTiming();
        Schema.reset();
        State.ResumeTiming();
    }
    State.counters["tables"] = TableCount;
    State.counters["columns"] = double(TableCount) * ColumnsPerTable;
}
BENCHMARK(BM_BuildSchema)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WalkPublishedProperties(benchmark::State& State) {
    Register();
    std::unique_ptr<TBaseSchema> Schema = BuildSchema();
    qint64 Reads = 0;
    for (auto _ : State) {
        Reads = 0;
        Walk(Schema.get(), Reads);
    }
    State.counters["reads"] = double(Reads);
    State.counters["reads_per_s"] =
        benchmark::Counter(double(Reads) * double(State.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WalkPublishedProperties)->Unit(benchmark::kMillisecond)->Iterations(3);

// Heap per column: a table's columns alone, and the whole schema shared out over its columns.
void BM_MemoryPerColumn(benchmark::State& State) {
    Register();
    for (auto _ : State) {
        const size_t Before = HeapInUse();
        std::unique_ptr<TBaseSchema> Schema = BuildSchema();
        const size_t WholeSchema = HeapInUse() - Before;

        TBaseList Columns(QStringLiteral("Columns"), TColumn::StaticClass());
        const size_t BeforeColumns = HeapInUse();
        constexpr int N = 100000;
        for (int C = 0; C < N; ++C) {
            auto* Col = new TColumn;
            Col->ColName = Text("Column", C % ColumnsPerTable);
            Col->WriteDataType(QString::fromLatin1("varchar"));
            Col->BaseType = Col->DataType();
            Col->SetRawSize(50);
            Columns.Add(Col);
        }
        const size_t ColumnsOnly = HeapInUse() - BeforeColumns;

        rusage Usage{};
        getrusage(RUSAGE_SELF, &Usage);
        State.counters["column_bytes"] = double(ColumnsOnly) / N;
        State.counters["sizeof_TColumn"] = double(sizeof(TColumn));
        State.counters["schema_bytes_per_column"] = double(WholeSchema) / (double(TableCount) * ColumnsPerTable);
        State.counters["peak_rss_MB"] = double(Usage.ru_maxrss) / 1024.0;
    }
}
BENCHMARK(BM_MemoryPerColumn)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
