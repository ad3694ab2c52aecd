// Builds two Oracle models of 2,000 tables in code (keys, a foreign key in every third table, views, procedures;
// every seventh table differs), then times their compare and the synchronisation script of the compared pair.
// The goal: the script within twice the time of the compare. ZELVO_BENCH_TABLES makes the models smaller.
#include "oracle/oracle_library.h"
#include "oracle/oracle_script_manager.h"
#include "tests/oracle/oracle_sync_rig.h"
#include "tests/support/oracle_model_builder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

// An unset variable, text that atoi reads as 0 and a negative number all fall back to 2000. Each
// Build asks again, so the two models have equal counts as long as the environment stays the same.
int Tables() {
    const char* Env = std::getenv("ZELVO_BENCH_TABLES");
    const int N = Env ? std::atoi(Env) : 0;
    return N > 0 ? N : 2000;
}

// Precision also carries the length of character types: NAME passes 100, which becomes both
// Precision and the raw size. With 0 or less, Precision, Scale and the raw size stay as AddColumn
// left them.
TOracleColumn* Column(TOracleTable* T, const char* Name, const char* Type, int Precision, int Scale, bool Nullable) {
    TOracleColumn* C = OraModel::AddColumn(T, QString::fromUtf8(Name), QString::fromUtf8(Type), Nullable);
    if (Precision > 0) {
        C->Precision = Precision;
        C->Scale = Scale;
        C->SetRawSize(Precision);
    }
    return C;
}

// Both sides get the same names in the same order; Target only switches on the differences. Tables
// come first because foreign keys look up an earlier table by its position.
std::unique_ptr<TOracleSchema> Build(bool Target) {
    auto Schema = OraModel::NewSchema();
    const QString Hr = QStringLiteral("HR");
    const int N = Tables();
    QList<TBaseDefinition*> Code;
    for (int I = 0; I < N; ++I) {
        // Differs holds for 0, 7, 14 and so on, so 286 of 2,000 target tables have NAME at 50
        // instead of 100 and no QTY.
        const bool Differs = Target && I % 7 == 0;
        auto* T = OraModel::AddTable(*Schema, Hr, QStringLiteral("T%1").arg(I));
        T->ObjectType = otTable;
        Column(T, "ID", "NUMBER", 10, 0, false);
        Column(T, "PARENT", "NUMBER", 10, 0, true);
        Column(T, "NAME", "VARCHAR2", Differs ? 50 : 100, 0, true)->DefaultValue = QStringLiteral("'none'");
        Column(T, "CODE", "CHAR", 8, 0, false);
        Column(T, "AMOUNT", "NUMBER", 12, 2, true);
        if (!Differs) Column(T, "QTY", "NUMBER", 10, 0, true);
        OraModel::AddKey(T, QStringLiteral("T%1_PK").arg(I), ctPrimary, {QStringLiteral("ID")},
                         QStringLiteral("T%1_PK").arg(I));
        OraModel::AddKey(T, QStringLiteral("T%1_UK").arg(I), ctUnique, {QStringLiteral("CODE")});
        OraModel::AddIndex(T, QStringLiteral("T%1_IX").arg(I), itIndex, {QStringLiteral("NAME")});
        if (I > 0 && I % 3 == 0) {
            auto* K = OraModel::NewItem<TOracleForeignKey>(T->ForeignKeys());
            K->KeyName = QStringLiteral("T%1_FK").arg(I);
            K->FKTable = T;
            K->RefTable = static_cast<TOracleTable*>(Schema->Tables()->Items(I - 1));
            K->Validated = true;
            // One column goes into each list, so PARENT pairs with the referenced table's ID.
            for (auto [List, Name] : {std::pair{K->Columns(), "PARENT"}, std::pair{K->References(), "ID"}}) {
                auto* C = new TConstraintCol;
                C->ColName = QString::fromUtf8(Name);
                List->Add(C);
            }
        }
    }
    for (int I = 0; I < N / 10; ++I) {
        const bool Differs = Target && I % 7 == 0;
        auto* V = OraModel::AddObject<TOracleView>(Schema->Views(), Hr, QStringLiteral("V%1").arg(I));
        V->Definition = QStringLiteral("select id, name from t%1 where amount %2 0").arg(I).arg(Differs ? ">=" : ">");
        auto* P = OraModel::AddObject<TOracleStoredProcedure>(Schema->Procedures(), Hr, QStringLiteral("P%1").arg(I));
        P->Definition =
            QStringLiteral("PROCEDURE p%1 IS\nBEGIN\n  UPDATE t%1 SET amount = %2;\nEND;").arg(I).arg(Differs ? 2 : 1);
        Code << V << P;
    }
    // a load marks stored source and fills the compare definitions
    for (TBaseDefinition* D : Code)
        D->HasExtDef = true;
    auto Options = OraModel::CompareOptions();
    // Runs last, once every object exists and HasExtDef is set on the views and procedures.
    MakeOracleDefinitionManager(Schema.get(), Options.get())->FillDefinitions(Schema.get(), false);
    return Schema;
}

void BM_CompareSchemas(benchmark::State& State) {
    RegisterOracleLibrary();
    for (auto _ : State) {
        State.PauseTiming();
        // A fresh pair is built for each iteration with the clock stopped, so no compare starts
        // from an already compared pair.
        OraSync::TSync Sync(Build(false).release(), Build(true).release());
        State.ResumeTiming();
        if (!Sync.Compare()) State.SkipWithError(Sync.Error.toStdString().c_str());
    }
}
BENCHMARK(BM_CompareSchemas)->Unit(benchmark::kMillisecond);

void BM_GenerateScript(benchmark::State& State) {
    RegisterOracleLibrary();
    // Building and comparing happen once, before the loop; each iteration then scripts the same
    // compared pair.
    OraSync::TSync Sync(Build(false).release(), Build(true).release());
    if (!Sync.Compare()) {
        State.SkipWithError(Sync.Error.toStdString().c_str());
        return;
    }
    qsizetype Size = 0;
    for (auto _ : State) {
        const OraSync::TRun Run = Sync.Script();
        if (!Run.Error.isEmpty()) {
            State.SkipWithError(Run.Error.toStdString().c_str());
            break;
        }
        // Keeps the length of the last successful script, which the counter reports beside the
        // time.
        Size = Run.Script.size();
    }
    State.counters["script chars"] = double(Size);
}
BENCHMARK(BM_GenerateScript)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
