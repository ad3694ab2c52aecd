// Builds an in-memory schema of 20,000 tables (20 columns, 2 indexes and a foreign key each), walks every published
// property of every object once, and reports the heap the model takes per column.

#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/model/constraint.h"
#include "core/model/generic_registration.h"
#include "core/model/model_registration.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

namespace {

constexpr int TableCount = 20000;
constexpr int ColumnsPerTable = 20;

// Texts as a loader makes them: each one read fresh, none shared.
QString Text(const char* Prefix, int N) {
    return QString::fromLatin1(Prefix) + QString::number(N);
}

TConstraintCol* KeyColumn(const QString& Name) {
    auto* C = new TConstraintCol;
    C->ColName = Name;
    return C;
}

std::unique_ptr<TBaseSchema> BuildSchema() {
    auto Schema = std::make_unique<TBaseSchema>();
    TBaseList* Tables = Schema->Tables();
    for (int T = 0; T < TableCount; ++T) {
        auto* Table = new TBaseTable;
        Table->ID = T + 100;
        Table->WriteOwner(QString::fromLatin1("dbo"));
        Table->WriteName(Text("Table", T));
        Table->SetFileGroup(QString::fromLatin1("PRIMARY"));
        for (int C = 0; C < ColumnsPerTable; ++C) {
            auto* Col = new TColumn;
            Col->ColName = Text("Column", C);
            Col->ColPos = C + 1;
            Col->ID = C + 1;
            Col->WriteDataType(QString::fromLatin1(C % 2 ? "varchar" : "int"));
            Col->BaseType = Col->DataType();
            Col->SetRawSize(C % 2 ? 50 : 4);
            Col->Nullable = C > 0;
            Col->Collation = QString::fromLatin1(C % 2 ? "Latin1_General_CI_AS" : "");
            Col->InTable = Table;
            Table->Columns()->Add(Col);
        }
        auto* PK = new TIndex;
        PK->WriteIndexName(Text("PK_Table", T));
        PK->IndexType = itPrimary;
        PK->IsUnique = PK->IsClustered = true;
        PK->Columns()->Add(KeyColumn(QString::fromLatin1("Column0")));
        Table->Indexes()->Add(PK);
        auto* IX = new TIndex;
        IX->WriteIndexName(Text("IX_Table", T));
        IX->IndexType = itIndex;
        IX->Columns()->Add(KeyColumn(QString::fromLatin1("Column1")));
        IX->Columns()->Add(KeyColumn(QString::fromLatin1("Column2")));
        Table->Indexes()->Add(IX);
        auto* FK = new TForeignKey;
        FK->KeyName = Text("FK_Table", T);
        FK->RefTableID = 100 + (T + 1) % TableCount;
        FK->Columns()->Add(KeyColumn(QString::fromLatin1("Column3")));
        FK->References()->Add(KeyColumn(QString::fromLatin1("Column0")));
        Table->ForeignKeys()->Add(FK);
        Tables->AddDict(Table->ReadName(), Table);
    }
    Schema->SetFK(nullptr);
    return Schema;
}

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
