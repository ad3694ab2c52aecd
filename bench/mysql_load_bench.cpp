// Loads a MariaDB database of 2,000 tables (12 columns, 3 indexes, a foreign key and a check constraint each)
// and 200 views through the MySQL schema loader, and reports tables/s. Every family is one catalog query, so
// the time should grow with the number of objects, not with one round trip per table.
//
// It needs a MariaDB server and reads the same variables as the tests (ZELVO_MARIADB_HOST, _PORT, _USER,
// _PASSWORD). The user must be allowed to create a database; zelvo_bench_load is built on the first run and kept
// for later ones. For example, with a server started as scripts/test.sh does:
//
//   export ZELVO_MARIADB_HOST=127.0.0.1 ZELVO_MARIADB_PORT=3306 ZELVO_MARIADB_USER=zelvo
//   export ZELVO_MARIADB_PASSWORD=...
//   build/bench/mysql_load_bench
#include "core/settings/base_connection.h"
#include "mysql/mysql_library.h"
#include "mysql/mysql_load.h"
#include "mysql/mysql_physical_connect.h"
#include "platform/dac/db_connection_factory.h"
#include "schema/mysql/mysql_registration.h"
#include "schema/mysql/mysql_schema.h"
#include "tests/platform/dac_test_support.h"
#include "tests/support/mariadb_env.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int KTables = 2000;
constexpr int KViews = 200;
const QString KDatabase = QStringLiteral("zelvo_bench_load");

TMariaDbTestServer GServer;

void EnsureDatabase() {
    TDbConnectParams p = MariaDbParams(GServer);
    p.Database.clear();
    auto c = CreateDbConnection(p);
    c->Open();
    c->Execute(QStringLiteral("CREATE DATABASE IF NOT EXISTS %1").arg(KDatabase));
    c->Execute(QStringLiteral("USE %1").arg(KDatabase));
    auto q = c->CreateQuery();
    q->SetText(
        QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '%1'").arg(KDatabase));
    q->Open();
    const qint64 Have = q->Field(0).AsInt64();
    q->Close();
    if (Have == KTables + KViews) return;
    std::fprintf(stderr, "Building %s with %d tables and %d views...\n", qPrintable(KDatabase), KTables, KViews);
    c->Execute(QStringLiteral("DROP DATABASE %1").arg(KDatabase));
    c->Execute(QStringLiteral("CREATE DATABASE %1").arg(KDatabase));
    c->Execute(QStringLiteral("USE %1").arg(KDatabase));
    for (int I = 0; I < KTables; ++I) {
        QString Sql = QStringLiteral("CREATE TABLE t%1 (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, parent INT, "
                                     "name VARCHAR(100) DEFAULT 'none', code CHAR(8) NOT NULL DEFAULT '', "
                                     "amount DECIMAL(12,2) DEFAULT 0.00, created DATETIME DEFAULT CURRENT_TIMESTAMP, "
                                     "flags BIT(8), note TEXT, kind ENUM('a','b','c') DEFAULT 'a', qty INT UNSIGNED, "
                                     "total INT AS (qty * 2) VIRTUAL, ratio DOUBLE CHECK (ratio >= 0), "
                                     "UNIQUE KEY uq_code (code), KEY ix_name (name(20), created)")
                          .arg(I);
        if (I > 0)
            Sql += QStringLiteral(", CONSTRAINT fk_t%1 FOREIGN KEY (parent) REFERENCES t%2 (id)").arg(I).arg(I - 1);
        c->Execute(Sql + QStringLiteral(") ENGINE=InnoDB"));
    }
    for (int I = 0; I < KViews; ++I)
        c->Execute(QStringLiteral("CREATE VIEW v%1 AS SELECT id, name FROM t%1 WHERE amount > 0").arg(I));
}

void BM_LoadSchema(benchmark::State& State) {
    RegisterMySQLClasses();
    // the load fills the compare definitions through the script writers
    RegisterMySQLLibrary();
    TMySQLConnection Settings;
    Settings.WriteServerName(GServer.Host);
    Settings.Port = int(GServer.Port);
    Settings.WriteUserName(GServer.User);
    Settings.WritePassword(GServer.Password);
    Settings.WriteDatabase(KDatabase);
    for (auto _ : State) {
        TMySQLPhysicalConnect Physical;
        Physical.SetConnection(&Settings);
        TMySQLLoad Load(&Physical);
        if (!Load.LoadSchema() || Load.MySQLSchema()->Tables()->Count() != KTables) {
            State.SkipWithError("the load failed");
            return;
        }
    }
    State.counters["tables/s"] = benchmark::Counter(double(KTables), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LoadSchema)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    const auto Server = MariaDbTestServer();
    if (!Server) {
        std::fprintf(stderr, "No MariaDB server: set ZELVO_MARIADB_HOST, _PORT, _USER and _PASSWORD.\n");
        return 1;
    }
    GServer = *Server;
    EnsureDatabase();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
