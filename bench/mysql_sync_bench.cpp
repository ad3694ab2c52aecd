// Builds two MariaDB databases of 2,000 generated tables (keys, a foreign key in every third table, views,
// routines, triggers; every seventh table differs) and reports, in one run, the load of both plus the compare
// beside `mariadb-dump --no-data` of both, and the run of the synchronisation script beside the mariadb client
// running it. The goal: load and compare within the time of the two dumps.
//
// BM_RunSyncScript judges its own end state: after its run it reloads both databases and compares them again,
// and reports the statements that failed ("error rows") and the differences left ("left"); both should be 0.
// The objects still differing are listed on stderr.
//
// It needs a MariaDB server and reads the same variables as the tests (ZELVO_MARIADB_HOST, _PORT, _USER,
// _PASSWORD); the user must be allowed to create databases. ZELVO_BENCH_TABLES makes the databases smaller for a
// quick run. For example, with a server started as scripts/test.sh does:
//
//   export ZELVO_MARIADB_HOST=127.0.0.1 ZELVO_MARIADB_PORT=3306 ZELVO_MARIADB_USER=zelvo
//   export ZELVO_MARIADB_PASSWORD=...
//   build/bench/mysql_sync_bench
#include "bench/mariadb_bench_support.h"
#include "bench/mysql_script.h"
#include "compare/compare_engine.h"
#include "core/model/compare_results.h"
#include "core/model/row_transport.h"
#include "core/options/options.h"
#include "core/project/base_project.h"
#include "core/settings/base_connection.h"
#include "mysql/mysql_library.h"
#include "mysql/mysql_load.h"
#include "mysql/mysql_physical_connect.h"
#include "platform/dac/db_connection_factory.h"
#include "schema/mysql/mysql_registration.h"
#include "schema/mysql/mysql_schema.h"
#include "tests/platform/dac_test_support.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

const QString KSource = QStringLiteral("zelvo_bench_sync_src");
const QString KTarget = QStringLiteral("zelvo_bench_sync_tgt");
int GTables = 2000;
TMariaDbTestServer GServer;
QString GScript;

// One database of the pair; Target makes every seventh table differ.
void BuildDatabase(const QString& Name, bool Target) {
    TDbConnectParams p = MariaDbParams(GServer);
    p.Database.clear();
    auto c = CreateDbConnection(p);
    c->Open();
    c->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(Name));
    c->Execute(QStringLiteral("CREATE DATABASE %1").arg(Name));
    c->Execute(QStringLiteral("USE %1").arg(Name));
    for (int I = 0; I < GTables; ++I) {
        const bool Differs = Target && I % 7 == 0;
        QString Sql = QStringLiteral("CREATE TABLE t%1 (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, parent INT, "
                                     "name VARCHAR(%2) DEFAULT 'none', code CHAR(8) NOT NULL DEFAULT '', "
                                     "amount DECIMAL(12,2) DEFAULT 0.00, note TEXT, %3"
                                     "UNIQUE KEY uq_code (code), KEY ix_name (name(20))")
                          .arg(I)
                          .arg(Differs ? 50 : 100)
                          .arg(Differs ? QString() : QStringLiteral("qty INT, "));
        if (I > 0 && I % 3 == 0)
            Sql += QStringLiteral(", CONSTRAINT fk_t%1 FOREIGN KEY (parent) REFERENCES t%2 (id)").arg(I).arg(I - 1);
        c->Execute(Sql + QStringLiteral(") ENGINE=InnoDB"));
        c->Execute(QStringLiteral("INSERT INTO t%1 (name, code) VALUES ('a', 'a%1'), ('b', 'b%1')").arg(I));
    }
    for (int I = 0; I < GTables / 10; ++I) {
        c->Execute(QStringLiteral("CREATE VIEW v%1 AS SELECT id, name FROM t%1 WHERE amount %2 0")
                       .arg(I)
                       .arg(Target && I % 7 == 0 ? u">=" : u">"));
        c->Execute(QStringLiteral("CREATE PROCEDURE p%1() SELECT COUNT(*) FROM t%1 WHERE id > %2")
                       .arg(I)
                       .arg(Target && I % 7 == 0 ? 1 : 0));
        c->Execute(QStringLiteral("CREATE TRIGGER tr%1 BEFORE INSERT ON t%1 FOR EACH ROW SET NEW.amount = %2")
                       .arg(I)
                       .arg(Target && I % 7 == 0 ? 2 : 1));
    }
}

void FillSettings(TMySQLConnection& Settings, const QString& Database) {
    Settings.WriteServerName(GServer.Host);
    Settings.Port = int(GServer.Port);
    Settings.WriteUserName(GServer.User);
    Settings.WritePassword(GServer.Password);
    Settings.WriteDatabase(Database);
}

std::unique_ptr<TMySQLSchema> Load(const QString& Database) {
    TMySQLConnection Settings;
    FillSettings(Settings, Database);
    TMySQLPhysicalConnect Physical;
    Physical.SetConnection(&Settings);
    TMySQLLoad Loader(&Physical);
    if (!Loader.LoadSchema()) return nullptr;
    return std::unique_ptr<TMySQLSchema>(static_cast<TMySQLSchema*>(Loader.TakeSchema().release()));
}

// Loads both sides and compares them; the project holds the result.
bool LoadAndCompare(TSchemaCompareProject& Project) {
    auto S = Load(KSource);
    auto T = Load(KTarget);
    if (!S || !T) return false;
    Project.ReadOptions()->WriteOptionsType(otMySQLComp);
    Project.SetSourceSchema(S.release());
    Project.SetTargetSchema(T.release());
    TCompareEngine Engine(&Project);
    return Engine.CompareSchemas();
}

void BM_LoadAndCompareBoth(benchmark::State& State) {
    for (auto _ : State) {
        TSchemaCompareProject Project;
        if (!LoadAndCompare(Project)) {
            State.SkipWithError("the load or the compare failed");
            return;
        }
    }
}
BENCHMARK(BM_LoadAndCompareBoth)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DumpBothNoData(benchmark::State& State) {
    for (auto _ : State)
        for (const QString& Db : {KSource, KTarget})
            if (!RunClient(GServer, QStringLiteral("mariadb-dump"),
                           ClientArgs(GServer) << QStringLiteral("--no-data") << Db)) {
                State.SkipWithError("mariadb-dump failed");
                return;
            }
}
BENCHMARK(BM_DumpBothNoData)->Unit(benchmark::kMillisecond)->UseRealTime();

// The results of a compare that still differ; their names go to stderr.
int Differences(TSchemaCompareProject& Project) {
    int Left = 0;
    for (TPersistent* G : *Project.CompareResults()->ResultGroups())
        for (TPersistent* P : *static_cast<TCompareResultGroup*>(G)->Results()) {
            auto* R = static_cast<TCompareResult*>(P);
            if (R->Status == osSame) continue;
            ++Left;
            const TBasicObject* O = R->Source ? R->Source : R->Target;
            std::fprintf(stderr, "left after the sync: %s (%s)\n", qPrintable(O->DisplayName()),
                         qPrintable(R->ModFieldsList));
        }
    return Left;
}

void BM_RunSyncScript(benchmark::State& State) {
    int Errors = 0;
    for (auto _ : State) {
        State.PauseTiming();
        BuildDatabase(KTarget, true);
        TMySQLConnection Settings;
        FillSettings(Settings, KTarget);
        TMySQLPhysicalConnect Physical;
        Physical.SetConnection(&Settings);
        Errors = 0;
        Physical.OnDataLoad = [&](void*, PRowData Row, int, TDataStatus&) {
            if (Row->ColData.size() == 2 && Row->ColData[1].Text == u"1") {
                ++Errors;
                std::fprintf(stderr, "error row: %s\n", qPrintable(Row->ColData[0].Text));
            }
        };
        State.ResumeTiming();
        Physical.ProcessScriptBlock(GScript);
    }
    TSchemaCompareProject Project;
    if (!LoadAndCompare(Project)) {
        State.SkipWithError("the reload or the compare after the sync failed");
        return;
    }
    State.counters["error rows"] = Errors;
    State.counters["left"] = Differences(Project);
}
BENCHMARK(BM_RunSyncScript)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_ClientRunsSyncScript(benchmark::State& State) {
    for (auto _ : State) {
        State.PauseTiming();
        BuildDatabase(KTarget, true);
        State.ResumeTiming();
        if (!RunClient(GServer, QStringLiteral("mariadb"), ClientArgs(GServer) << KTarget, GScript)) {
            State.SkipWithError("the mariadb client failed");
            return;
        }
    }
}
BENCHMARK(BM_ClientRunsSyncScript)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (!FindBenchServer(GServer)) return 1;
    if (const int N = qEnvironmentVariableIntValue("ZELVO_BENCH_TABLES"); N > 0) GTables = N;
    RegisterMySQLClasses();
    RegisterMySQLLibrary();
    std::fprintf(stderr, "Building %s and %s with %d tables each...\n", qPrintable(KSource), qPrintable(KTarget),
                 GTables);
    BuildDatabase(KSource, false);
    BuildDatabase(KTarget, true);
    {
        TSchemaCompareProject Project;
        if (!LoadAndCompare(Project)) {
            std::fprintf(stderr, "The load or the compare failed.\n");
            return 1;
        }
        GScript = bench::MySQLScriptOf(Project);
    }
    if (const QString Out = qEnvironmentVariable("ZELVO_BENCH_SCRIPT_OUT"); !Out.isEmpty()) {
        QFile F(Out);
        if (F.open(QIODevice::WriteOnly)) F.write(GScript.toUtf8());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
