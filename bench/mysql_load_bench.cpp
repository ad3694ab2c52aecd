// Loads a MariaDB database of 2,000 tables (12 columns, 3 indexes, a foreign key and a check constraint each)
// and 200 views through the MySQL schema loader, and reports tables/s. Every family is one catalog query, so
// the time should grow with the number of objects, not with one round trip per table.
//
// BM_LoadSmallDatabase loads a database of 3 tables alone on the server (/0) and beside another database of
// 4,400 tables (/1): every catalog query is filtered by the database on each catalog table it reads, so /1 should
// stay within 1.5x of /0. The /0 case drops the other bench databases first (BM_LoadSchema builds its own again).
//
// BM_LoadBesideDump loads a database of 20,000 tables (20 columns, 2 indexes and a foreign key each) and runs
// `mariadb-dump --no-data` of the same database in each iteration. Goal: load_per_dump at most 0.1.
//
// BM_LoadTriggers loads a database of 1,000 tables with two triggers each, by the schema load (/0) and by the
// data compare's load (/1), and reports triggers/s. Only the data compare's load asks for each trigger's create
// statement. Figures of a shared, busy machine, the program with a SHOW CREATE TRIGGER per trigger in every load and
// the one without it in the schema load alternated in one sitting, four processes each: /0 403-513 ms before,
// 204-253 ms after; /1 302-505 ms before, 340-505 ms after.
//
// It needs a MariaDB server and reads the same variables as the tests (ZELVO_MARIADB_HOST, _PORT, _USER,
// _PASSWORD). The user must be allowed to create a database; zelvo_bench_load is built on the first run and kept
// for later ones. For example, with a server started as scripts/test.sh does:
//
//   export ZELVO_MARIADB_HOST=127.0.0.1 ZELVO_MARIADB_PORT=3306 ZELVO_MARIADB_USER=zelvo
//   export ZELVO_MARIADB_PASSWORD=...
//   build/bench/mysql_load_bench
#include "bench/mariadb_bench_support.h"
#include "core/settings/base_connection.h"
#include "mysql/mysql_library.h"
#include "mysql/mysql_load.h"
#include "mysql/mysql_physical_connect.h"
#include "platform/dac/db_connection.h"
#include "platform/dac/db_connection_factory.h"
#include "schema/mysql/mysql_registration.h"
#include "schema/mysql/mysql_schema.h"
#include "tests/platform/dac_test_support.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int KTables = 2000;
constexpr int KViews = 200;
const QString KDatabase = QStringLiteral("zelvo_bench_load");
constexpr int KOtherTables = 4400;
const QString KSmall = QStringLiteral("zelvo_bench_load_small");
const QString KOther = QStringLiteral("zelvo_bench_load_other");
constexpr int KLargeTables = 20000;
const QString KLarge = QStringLiteral("zelvo_bench_load_large");
constexpr int KTriggerTables = 1000;
const QString KTriggers = QStringLiteral("zelvo_bench_load_triggers");

TMariaDbTestServer GServer;

std::unique_ptr<TDbConnection> AdminConnection() {
    TDbConnectParams p = MariaDbParams(GServer);
    p.Database.clear();
    auto c = CreateDbConnection(p);
    c->Open();
    return c;
}

qint64 TableCount(TDbConnection& c, const QString& Database) {
    auto q = c.CreateQuery();
    q->SetText(
        QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '%1'").arg(Database));
    q->Open();
    const qint64 Have = q->Field(0).AsInt64();
    q->Close();
    return Have;
}

// Three tables with keys between them, as a small application database has.
void EnsureSmall(TDbConnection& c) {
    if (TableCount(c, KSmall) == 3) return;
    c.Execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(KSmall));
    c.Execute(QStringLiteral("CREATE DATABASE %1").arg(KSmall));
    c.Execute(QStringLiteral("USE %1").arg(KSmall));
    c.Execute(QStringLiteral("CREATE TABLE a (id INT NOT NULL PRIMARY KEY, name VARCHAR(40), KEY ix_name (name))"));
    c.Execute(QStringLiteral("CREATE TABLE b (id INT NOT NULL PRIMARY KEY, aid INT, "
                             "CONSTRAINT fk_b_a FOREIGN KEY (aid) REFERENCES a (id))"));
    c.Execute(QStringLiteral("CREATE TABLE c (id INT NOT NULL PRIMARY KEY, bid INT, qty INT CHECK (qty >= 0), "
                             "CONSTRAINT fk_c_b FOREIGN KEY (bid) REFERENCES b (id))"));
}

void EnsureOther(TDbConnection& c) {
    if (TableCount(c, KOther) == KOtherTables) return;
    std::fprintf(stderr, "Building %s with %d tables...\n", qPrintable(KOther), KOtherTables);
    c.Execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(KOther));
    c.Execute(QStringLiteral("CREATE DATABASE %1").arg(KOther));
    c.Execute(QStringLiteral("USE %1").arg(KOther));
    for (int I = 0; I < KOtherTables; ++I) {
        QString Sql = QStringLiteral("CREATE TABLE o%1 (id INT NOT NULL PRIMARY KEY, parent INT, name VARCHAR(40), "
                                     "KEY ix_name (name)")
                          .arg(I);
        if (I > 0)
            Sql += QStringLiteral(", CONSTRAINT fk_o%1 FOREIGN KEY (parent) REFERENCES o%2 (id)").arg(I).arg(I - 1);
        c.Execute(Sql + QStringLiteral(") ENGINE=InnoDB"));
    }
}

void EnsureLarge(TDbConnection& c) {
    if (TableCount(c, KLarge) == KLargeTables) return;
    std::fprintf(stderr, "Building %s with %d tables...\n", qPrintable(KLarge), KLargeTables);
    c.Execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(KLarge));
    c.Execute(QStringLiteral("CREATE DATABASE %1").arg(KLarge));
    c.Execute(QStringLiteral("USE %1").arg(KLarge));
    QString Columns;
    for (int C = 2; C < 20; ++C)
        Columns += C % 3 ? QStringLiteral("c%1 VARCHAR(50), ").arg(C) : QStringLiteral("c%1 INT NOT NULL, ").arg(C);
    for (int I = 0; I < KLargeTables; ++I) {
        QString Sql = QStringLiteral("CREATE TABLE t%1 (id INT NOT NULL PRIMARY KEY, parent INT, %2"
                                     "KEY ix_c2 (c2), KEY ix_c3 (c3, c4)")
                          .arg(I)
                          .arg(Columns);
        if (I > 0)
            Sql += QStringLiteral(", CONSTRAINT fk_t%1 FOREIGN KEY (parent) REFERENCES t%2 (id)").arg(I).arg(I - 1);
        c.Execute(Sql + QStringLiteral(") ENGINE=InnoDB"));
    }
}

void EnsureTriggers(TDbConnection& c) {
    if (TableCount(c, KTriggers) == KTriggerTables) return;
    std::fprintf(stderr, "Building %s with %d tables and %d triggers...\n", qPrintable(KTriggers), KTriggerTables,
                 2 * KTriggerTables);
    c.Execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(KTriggers));
    c.Execute(QStringLiteral("CREATE DATABASE %1").arg(KTriggers));
    c.Execute(QStringLiteral("USE %1").arg(KTriggers));
    for (int I = 0; I < KTriggerTables; ++I) {
        c.Execute(QStringLiteral("CREATE TABLE t%1 (id INT NOT NULL PRIMARY KEY, note VARCHAR(40), changed DATETIME) "
                                 "ENGINE=InnoDB")
                      .arg(I));
        c.Execute(QStringLiteral("CREATE TRIGGER t%1_bi BEFORE INSERT ON t%1 FOR EACH ROW SET NEW.note = "
                                 "CONCAT('new ', NEW.id)")
                      .arg(I));
        c.Execute(
            QStringLiteral("CREATE TRIGGER t%1_bu BEFORE UPDATE ON t%1 FOR EACH ROW SET NEW.changed = NOW()").arg(I));
    }
}

void EnsureDatabase() {
    auto c = AdminConnection();
    c->Execute(QStringLiteral("CREATE DATABASE IF NOT EXISTS %1").arg(KDatabase));
    c->Execute(QStringLiteral("USE %1").arg(KDatabase));
    if (TableCount(*c, KDatabase) == KTables + KViews) return;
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

void FillSettings(TMySQLConnection& Settings, const QString& Database) {
    Settings.WriteServerName(GServer.Host);
    Settings.Port = int(GServer.Port);
    Settings.WriteUserName(GServer.User);
    Settings.WritePassword(GServer.Password);
    Settings.WriteDatabase(Database);
}

// Loads a database in each iteration; false when the load fails or misses tables.
bool LoadLoop(benchmark::State& State, const QString& Database, int Tables, bool DataSchema = false) {
    RegisterMySQLClasses();
    // the load fills the compare definitions through the script writers
    RegisterMySQLLibrary();
    TMySQLConnection Settings;
    FillSettings(Settings, Database);
    for (auto _ : State) {
        TMySQLPhysicalConnect Physical;
        Physical.SetConnection(&Settings);
        TMySQLLoad Load(&Physical);
        if (!(DataSchema ? Load.LoadDataSchema() : Load.LoadSchema()) ||
            Load.MySQLSchema()->Tables()->Count() != Tables) {
            State.SkipWithError("the load failed");
            return false;
        }
    }
    return true;
}

void BM_LoadSmallDatabase(benchmark::State& State) {
    {
        auto c = AdminConnection();
        EnsureSmall(*c);
        if (State.range(0) == 0) {
            c->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(KOther));
            c->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(KDatabase));
            c->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(KLarge));
        } else {
            EnsureOther(*c);
        }
    }
    LoadLoop(State, KSmall, 3);
}
BENCHMARK(BM_LoadSmallDatabase)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadSchema(benchmark::State& State) {
    EnsureDatabase();
    if (LoadLoop(State, KDatabase, KTables))
        State.counters["tables/s"] = benchmark::Counter(double(KTables), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LoadSchema)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadTriggers(benchmark::State& State) {
    {
        auto c = AdminConnection();
        EnsureTriggers(*c);
    }
    if (LoadLoop(State, KTriggers, KTriggerTables, State.range(0) == 1))
        State.counters["triggers/s"] =
            benchmark::Counter(double(2 * KTriggerTables), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LoadTriggers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadBesideDump(benchmark::State& State) {
    {
        auto c = AdminConnection();
        EnsureLarge(*c);
    }
    RegisterMySQLClasses();
    RegisterMySQLLibrary();
    TMySQLConnection Settings;
    FillSettings(Settings, KLarge);
    double LoadSeconds = 0, DumpSeconds = 0;
    for (auto _ : State) {
        auto Start = std::chrono::steady_clock::now();
        {
            TMySQLPhysicalConnect Physical;
            Physical.SetConnection(&Settings);
            TMySQLLoad Load(&Physical);
            if (!Load.LoadSchema() || Load.MySQLSchema()->Tables()->Count() != KLargeTables) {
                State.SkipWithError("the load failed");
                return;
            }
        }
        LoadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
        Start = std::chrono::steady_clock::now();
        if (!RunClient(GServer, QStringLiteral("mariadb-dump"),
                       ClientArgs(GServer) << QStringLiteral("--no-data") << KLarge)) {
            State.SkipWithError("mariadb-dump failed");
            return;
        }
        DumpSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    }
    const double Runs = double(State.iterations());
    State.counters["load_ms"] = 1000 * LoadSeconds / Runs;
    State.counters["dump_ms"] = 1000 * DumpSeconds / Runs;
    State.counters["load_per_dump"] = LoadSeconds / DumpSeconds;
}
BENCHMARK(BM_LoadBesideDump)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (!FindBenchServer(GServer)) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
