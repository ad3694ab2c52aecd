// The cost of the HTML reports beside the compares they report, one run each:
// - two 10,000-row MariaDB tables differing in every row (a third changed, a third only on each side) compared by
//   the data compare engine, then the data compare report with its detail page (goal: within 1.5x the compare);
// - two in-code SQL Server models of 10,000 tables, every one changed, compared by the schema compare engine, then
//   the schema compare report with every definition (goal: within 3x the compare).
//
// The data half needs a MariaDB server and reads the same variables as the tests (see bench/dac_stream_bench.cpp);
// without one only the schema half runs. The two tables are created and filled on the first run and kept.
#include "bench/mariadb_bench_support.h"
#include "bench/schema_model_builder.h"
#include "compare/compare_engine.h"
#include "compare/script_manager.h"
#include "core/model/base_list.h"
#include "core/model/compare_results.h"
#include "core/model/data_compare_result.h"
#include "core/options/data_compare_options.h"
#include "core/options/options.h"
#include "core/project/base_project.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "core/project/project_list.h"
#include "core/settings/base_connection.h"
#include "core/settings/system_settings.h"
#include "datacompare/dc_engine.h"
#include "datacompare/mysql_data_reader.h"
#include "mysql/mysql_physical_connect.h"
#include "platform/dac/db_connection_factory.h"
#include "platform/dac/db_error.h"
#include "reports/mysql_print.h"
#include "reports/reports_registration.h"
#include "reports/sqlsvr_print.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "startup/startup.h"
#include "tests/platform/dac_test_support.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {

constexpr int KRows = 10000;
constexpr int KObjects = 10000;
TMariaDbTestServer GServer;
bool GHaveServer = false;

double Seconds(std::chrono::steady_clock::time_point From) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - From).count();
}

// id % 3 = 0 on both sides with another note, 1 only in the source, 2 only in the target.
void EnsureTables() {
    auto c = CreateDbConnection(MariaDbParams(GServer));
    c->Open();
    for (const char* T : {"rpb_src", "rpb_tgt"})
        c->Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (id INT PRIMARY KEY, name VARCHAR(64), amount "
                                  "DECIMAL(12,2), note VARCHAR(200)) CHARACTER SET utf8mb4")
                       .arg(QLatin1String(T)));
    auto q = c->CreateQuery();
    q->SetText("SELECT (SELECT COUNT(*) FROM rpb_src), (SELECT COUNT(*) FROM rpb_tgt)");
    q->Open();
    const qint64 src = q->Field(0).AsInt64(), tgt = q->Field(1).AsInt64();
    q->Close();
    const qint64 changed = (KRows + 2) / 3;
    if (src == changed + (KRows + 1) / 3 && tgt == changed + KRows / 3) return;
    c->Execute("TRUNCATE TABLE rpb_src");
    c->Execute("TRUNCATE TABLE rpb_tgt");
    const QString Row =
        QStringLiteral("seq, CONCAT('customer <name> & ', seq), seq * 1.25, REPEAT(CHAR(65 + seq % 26), "
                       "20 + seq % 60)");
    c->Execute(
        QStringLiteral("INSERT INTO rpb_src SELECT %1 FROM seq_0_to_%2 WHERE seq % 3 <> 2").arg(Row).arg(KRows - 1));
    c->Execute(
        QStringLiteral("INSERT INTO rpb_tgt SELECT %1 FROM seq_0_to_%2 WHERE seq % 3 <> 1").arg(Row).arg(KRows - 1));
    c->Execute("UPDATE rpb_tgt SET note = CONCAT(note, 'x') WHERE id % 3 = 0");
}

struct TReportRun {
    QTemporaryDir Reports, Temp;
    TSystemSettings Settings;
    TProjectList List;
    TProjectListItem* Item = nullptr;
    TReportRun() {
        Settings.WriteReportfolder(Reports.path());
        Settings.WriteTempfolder(Temp.path());
        InstallScriptSettings(&Settings);
        Item = List.Add();
        Item->ID = 1;
        Item->ProjectName = QStringLiteral("Bench");
    }
    ~TReportRun() { InstallScriptSettings(nullptr); }
};

void BM_DataCompareReport(benchmark::State& State) {
    if (!GHaveServer) {
        State.SkipWithError("no MariaDB server");
        return;
    }
    TMySQLConnection Conn;
    Conn.WriteServerName(GServer.Host);
    Conn.Port = int(GServer.Port);
    Conn.WriteUserName(GServer.User);
    Conn.WritePassword(GServer.Password);
    Conn.WriteDatabase(GServer.Database);
    TOptions Options;
    Options.WriteOptionsType(otMySQLDataComp);
    Options.ReadDataCompareOptions()->SetIgnoreCase(false);
    double Compare = 0, Print = 0;
    qint64 Rows = 0;
    for (auto _ : State) {
        TReportRun Run;
        auto Tables = std::make_unique<TDC_Tables>();
        TDCTable* T = Tables->Add();
        T->SrcTable = QStringLiteral("rpb_src");
        T->TgtTable = QStringLiteral("rpb_tgt");
        T->WriteSelected(true);
        for (const char* Name : {"id", "name", "amount", "note"}) {
            TDCColumn* Col = T->MappedCols()->Add();
            Col->SrcCol = Col->TgtCol = QLatin1String(Name);
            Col->Selected = true;
        }
        T->MappedCols()->GetItem(0)->IndexPos = 0;
        TMySQLPhysicalConnect Src, Tgt;
        TBaseDCEngine Engine;
        auto S = std::make_unique<TMySQLDataReader>();
        auto G = std::make_unique<TMySQLDataReader>();
        S->PhysConnect = &Src;
        S->Connection = &Conn;
        G->PhysConnect = &Tgt;
        G->Connection = &Conn;
        Engine.SetSrcReader(std::move(S));
        Engine.SetTgtReader(std::move(G));
        Engine.SetLoadOptions(&Options);
        Engine.SetSysSettings(&Run.Settings);
        Engine.Tables = Tables.get();
        const auto CompareStart = std::chrono::steady_clock::now();
        if (Engine.Compare() != dsDone) {
            State.SkipWithError("the compare failed");
            break;
        }
        Compare += Seconds(CompareStart);
        auto Project = std::make_unique<TDataCompareProject>();
        Project->WriteProjectName(QStringLiteral("Bench"));
        Project->SetMap(Tables.release());
        Project->SetDataCompareResults(Engine.TakeResults());
        const auto* R = Project->DataCompareResults()->Item<TDC_Result>(0);
        Rows = R->Identical + R->InSource + R->InTarget + 2 * R->Different;
        Run.Item->RunProject = std::move(Project);

        TMySQLPrint Writer;
        Writer.Load(Run.Item);
        const auto PrintStart = std::chrono::steady_clock::now();
        if (!Writer.PrintDataCompare() || Writer.DataItemNames().size() != 1) {
            State.SkipWithError(("the report failed: " + Writer.ErrorMsg).toStdString().c_str());
            break;
        }
        Print += Seconds(PrintStart);
    }
    const double Runs = double(State.iterations());
    State.counters["compare_ms"] = 1000.0 * Compare / Runs;
    State.counters["report_ms"] = 1000.0 * Print / Runs;
    State.counters["report_per_compare"] = Print / Compare;
    State.counters["page_rows"] = double(Rows);
}

// Every table changed: a column type and its nullability.
void ChangeAll(TBaseTable* Table, int) {
    auto* Col = As<TColumn>(Table->Columns()->Items(5));
    Col->WriteDataType(QStringLiteral("bigint"));
    Col->Nullable = !Col->Nullable;
}

void BM_SchemaCompareReport(benchmark::State& State) {
    double Compare = 0, Print = 0;
    int Differences = 0;
    for (auto _ : State) {
        TReportRun Run;
        auto Project = std::make_unique<TSchemaCompareProject>();
        Project->WriteProjectName(QStringLiteral("Bench"));
        Project->WriteSourceType(QStringLiteral("TSQLConnection"));
        Project->WriteTargetType(QStringLiteral("TSQLConnection"));
        Project->ReadOptions()->WriteOptionsType(otSSComp);
        Project->SetSourceSchema(bench::BuildSchema(TSQL2016Schema::StaticClass(), nullptr, KObjects).release());
        Project->SetTargetSchema(bench::BuildSchema(TSQL2016Schema::StaticClass(), ChangeAll, KObjects).release());
        TSchemaCompareProject* P = Project.get();
        Run.Item->RunProject = std::move(Project);
        const auto CompareStart = std::chrono::steady_clock::now();
        {
            TCompareEngine Engine(P);
            Engine.SetStopConvert(true);
            if (!Engine.CompareSchemas()) {
                State.SkipWithError("the compare failed");
                break;
            }
        }
        Compare += Seconds(CompareStart);
        Differences = 0;
        for (TPersistent* Item : *P->CompareResults()->ResultGroups()) {
            auto* G = As<TCompareResultGroup>(Item);
            G->CalcTotals();
            Differences += G->TotalDifferent;
        }

        TSQLSvrPrint Writer;
        Writer.PrintOptions.IgnoreFilters = true;
        Writer.Load(Run.Item);
        const auto PrintStart = std::chrono::steady_clock::now();
        if (!Writer.PrintSchemaCompare({}, nullptr)) {
            State.SkipWithError(("the report failed: " + Writer.ErrorMsg).toStdString().c_str());
            break;
        }
        Print += Seconds(PrintStart);
    }
    const double Runs = double(State.iterations());
    State.counters["compare_ms"] = 1000.0 * Compare / Runs;
    State.counters["report_ms"] = 1000.0 * Print / Runs;
    State.counters["report_per_compare"] = Print / Compare;
    State.counters["differences"] = Differences;
}

BENCHMARK(BM_DataCompareReport)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SchemaCompareReport)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    RegisterAllLibraries();
    RegisterReportsLibrary();
    GHaveServer = FindBenchServer(GServer, "ZELVO_MARIADB_HOST, _PORT, _USER, _PASSWORD and _DATABASE (see the top of "
                                           "bench/dac_stream_bench.cpp)");
    if (GHaveServer) {
        try {
            EnsureTables();
        } catch (const EDbError& e) {
            std::fprintf(stderr, "Cannot prepare the benchmark tables: %s\n", e.what());
            GHaveServer = false;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
