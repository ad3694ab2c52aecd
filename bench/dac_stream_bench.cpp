// Streams a 2,000,000-row MariaDB table through the data-access layer, reading every field, side by side with
// the mariadb command-line client writing the same SELECT to /dev/null, and reports rows/s and peak memory.
//
// It needs a MariaDB server and reads the same variables as the tests (ZELVO_MARIADB_HOST, _PORT, _USER,
// _PASSWORD, _DATABASE). The user must be allowed to create a table in the database; the table is created and
// filled on the first run and kept for later ones. For example, with a server started as scripts/test.sh does:
//
//   export ZELVO_MARIADB_HOST=127.0.0.1 ZELVO_MARIADB_PORT=3306 ZELVO_MARIADB_USER=zelvo
//   export ZELVO_MARIADB_PASSWORD=... ZELVO_MARIADB_DATABASE=zelvo_test
//   build/bench/dac_stream_bench
#include "bench/mariadb_bench_support.h"
#include "bench/peak_memory.h"
#include "platform/dac/db_connection_factory.h"
#include "platform/dac/db_error.h"
#include "tests/platform/dac_test_support.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int KRows = 2000000;
const char* const KSelect = "SELECT id, name, amount, created, note FROM dac_bench_rows";

TMariaDbTestServer GServer;

void EnsureTable() {
    auto c = CreateDbConnection(MariaDbParams(GServer));
    c->Open();
    c->Execute("CREATE TABLE IF NOT EXISTS dac_bench_rows (id INT PRIMARY KEY, name VARCHAR(64), "
               "amount DECIMAL(12,2), created DATETIME, note TEXT) CHARACTER SET utf8mb4");
    auto q = c->CreateQuery();
    q->SetText("SELECT COUNT(*) FROM dac_bench_rows");
    q->Open();
    const qint64 have = q->Field(0).AsInt64();
    q->Close();
    if (have == KRows) return;
    std::fprintf(stderr, "Filling dac_bench_rows with %d rows...\n", KRows);
    c->Execute("TRUNCATE TABLE dac_bench_rows");
    c->Execute(QStringLiteral("INSERT INTO dac_bench_rows SELECT seq, CONCAT('customer name ', seq), seq * 1.25, "
                              "'2020-01-01' + INTERVAL seq SECOND, REPEAT(CHAR(65 + seq % 26), 20 + seq % 80) "
                              "FROM seq_1_to_%1")
                   .arg(KRows));
}

void BM_LayerStream(benchmark::State& state) {
    const qint64 limit = state.range(0);
    auto c = CreateDbConnection(MariaDbParams(GServer));
    c->Open();
    auto q = c->CreateQuery();
    q->SetText(QString::fromLatin1(KSelect) + QStringLiteral(" LIMIT %1").arg(limit));
    qint64 rows = 0;
    long peak = 0;
    for (auto _ : state) {
        ResetPeakRss();
        q->Open();
        qint64 sum = 0;
        double amount = 0, created = 0;
        qsizetype chars = 0;
        for (; !q->Eof(); q->Next()) {
            sum += q->Field(0).AsInteger();
            chars += q->Field(1).AsString().size();
            amount += q->Field(2).AsFloat();
            created += q->Field(3).AsDateTime();
            chars += q->Field(4).AsString().size();
            ++rows;
        }
        q->Close();
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(amount);
        benchmark::DoNotOptimize(created);
        benchmark::DoNotOptimize(chars);
        peak = std::max(peak, PeakRssKb());
    }
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
    state.counters["peak_rss_MB"] = double(peak) / 1024.0;
}

void BM_MariaDbClient(benchmark::State& state) {
    const std::string host = GServer.Host.toStdString(), port = std::to_string(GServer.Port),
                      user = GServer.User.toStdString(), db = GServer.Database.toStdString(),
                      sql = std::string(KSelect) + " LIMIT " + std::to_string(state.range(0));
    // The password goes through the environment, never the command line that ps shows.
    setenv("MYSQL_PWD", GServer.Password.toUtf8().constData(), 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {
        "mariadb", "--no-defaults", "--quick", "-N", "-B", "-h", host, "-P", port, "-u", user, "-D", db, "-e", sql};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    long peak = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawnp(&pid, "mariadb", &actions, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the mariadb client");
            break;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the mariadb client failed");
            break;
        }
        peak = std::max(peak, usage.ru_maxrss);
        rows += state.range(0);
    }
    posix_spawn_file_actions_destroy(&actions);
    unsetenv("MYSQL_PWD");
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
    state.counters["peak_rss_MB"] = double(peak) / 1024.0;
}

// The smaller run shows that memory does not grow with the row count.
BENCHMARK(BM_LayerStream)->Arg(KRows / 10)->Arg(KRows)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MariaDbClient)->Arg(KRows)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (!FindBenchServer(GServer, "ZELVO_MARIADB_HOST, _PORT, _USER, _PASSWORD and _DATABASE (see the top of "
                                  "bench/dac_stream_bench.cpp)"))
        return 1;
    try {
        EnsureTable();
    } catch (const EDbError& e) {
        std::fprintf(stderr, "Cannot prepare the benchmark table: %s\n", e.what());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
