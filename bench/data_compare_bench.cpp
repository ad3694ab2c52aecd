// Compares two 1,000,000-row MariaDB tables (1% differ: a third changed, a third only on each side) with the data
// compare engine storing every class, beside streaming both tables one after the other through the data-access
// layer reading every field, and beside pt-table-sync --print on the same pair when it is installed. Reports
// times and peak memory at 100,000 and 1,000,000 rows.
//
// It needs a MariaDB server and reads the same variables as the tests (see bench/dac_stream_bench.cpp). The two
// tables are created and filled on the first run and kept for later ones.
#include "bench/mariadb_bench_support.h"
#include "bench/peak_memory.h"
#include "core/model/alert_list.h"
#include "core/model/base_list.h"
#include "core/model/data_compare_result.h"
#include "core/options/data_compare_options.h"
#include "core/options/options.h"
#include "core/project/dc_table.h"
#include "core/settings/base_connection.h"
#include "core/settings/settings_registration.h"
#include "core/settings/system_settings.h"
#include "datacompare/dc_engine.h"
#include "datacompare/mysql_data_reader.h"
#include "mysql/mysql_library.h"
#include "mysql/mysql_physical_connect.h"
#include "platform/dac/db_connection_factory.h"
#include "platform/dac/db_error.h"
#include "tests/platform/dac_test_support.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int KRows = 1000000;
TMariaDbTestServer GServer;

// Source: every id but those with id % 300 = 200; target: every id but id % 300 = 100, and the rows with
// id % 300 = 0 changed.
void EnsureTables() {
    auto c = CreateDbConnection(MariaDbParams(GServer));
    c->Open();
    for (const char* T : {"dcb_src", "dcb_tgt"})
        c->Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (id INT PRIMARY KEY, name VARCHAR(64), amount "
                                  "DECIMAL(12,2), created DATETIME, note TEXT) CHARACTER SET utf8mb4")
                       .arg(QLatin1String(T)));
    auto q = c->CreateQuery();
    q->SetText("SELECT (SELECT COUNT(*) FROM dcb_src), (SELECT COUNT(*) FROM dcb_tgt)");
    q->Open();
    const qint64 src = q->Field(0).AsInt64(), tgt = q->Field(1).AsInt64();
    q->Close();
    const qint64 want = KRows - KRows / 300;
    if (src == want && tgt == want) return;
    std::fprintf(stderr, "Filling dcb_src and dcb_tgt with %d rows...\n", KRows);
    c->Execute("TRUNCATE TABLE dcb_src");
    c->Execute("TRUNCATE TABLE dcb_tgt");
    const QString Row = QStringLiteral("seq, CONCAT('customer name ', seq), seq * 1.25, '2020-01-01' + INTERVAL seq "
                                       "SECOND, REPEAT(CHAR(65 + seq % 26), 20 + seq % 80)");
    c->Execute(
        QStringLiteral("INSERT INTO dcb_src SELECT %1 FROM seq_1_to_%2 WHERE seq % 300 <> 200").arg(Row).arg(KRows));
    c->Execute(
        QStringLiteral("INSERT INTO dcb_tgt SELECT %1 FROM seq_1_to_%2 WHERE seq % 300 <> 100").arg(Row).arg(KRows));
    c->Execute("UPDATE dcb_tgt SET note = CONCAT(note, 'x') WHERE id % 300 = 0");
}

void BM_TwoStreams(benchmark::State& state) {
    const qint64 limit = state.range(0);
    auto c = CreateDbConnection(MariaDbParams(GServer));
    c->Open();
    auto q = c->CreateQuery();
    long peak = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        ResetPeakRss();
        for (const char* T : {"dcb_src", "dcb_tgt"}) {
            q->SetText(QStringLiteral("SELECT id, name, amount, created, note FROM %1 WHERE id <= %2 ORDER BY id")
                           .arg(QLatin1String(T))
                           .arg(limit));
            q->Open();
            qint64 sum = 0;
            qsizetype chars = 0;
            for (; !q->Eof(); q->Next()) {
                sum += q->Field(0).AsInteger();
                chars += q->Field(1).AsString().size();
                chars += q->Field(2).AsString().size();
                chars += q->Field(3).AsString().size();
                chars += q->Field(4).AsString().size();
                ++rows;
            }
            q->Close();
            benchmark::DoNotOptimize(sum);
            benchmark::DoNotOptimize(chars);
        }
        peak = std::max(peak, PeakRssKb());
    }
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
    state.counters["peak_rss_MB"] = double(peak) / 1024.0;
}

void BM_Compare(benchmark::State& state) {
    const qint64 limit = state.range(0);
    QTemporaryDir dir;
    TSystemSettings settings;
    settings.WriteTempfolder(dir.path());
    TOptions options;
    options.WriteOptionsType(otMySQLDataComp);
    options.ReadDataCompareOptions()->SetIgnoreCase(false);
    TMySQLConnection conn;
    conn.WriteServerName(GServer.Host);
    conn.Port = int(GServer.Port);
    conn.WriteUserName(GServer.User);
    conn.WritePassword(GServer.Password);
    conn.WriteDatabase(GServer.Database);
    long peak = 0;
    qint64 rows = 0, differ = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TDC_Tables tables;
        TDCTable* t = tables.Add();
        t->SrcTable = QStringLiteral("dcb_src");
        t->TgtTable = QStringLiteral("dcb_tgt");
        t->SrcFilter = t->TgtFilter = QStringLiteral("id <= %1").arg(limit);
        t->WriteSelected(true);
        for (const char* name : {"id", "name", "amount", "created", "note"}) {
            TDCColumn* col = t->MappedCols()->Add();
            col->SrcCol = col->TgtCol = QLatin1String(name);
            col->Selected = true;
        }
        t->MappedCols()->GetItem(0)->IndexPos = 0;
        TMySQLPhysicalConnect src, tgt;
        TBaseDCEngine engine;
        auto s = std::make_unique<TMySQLDataReader>();
        auto g = std::make_unique<TMySQLDataReader>();
        s->PhysConnect = &src;
        s->Connection = &conn;
        g->PhysConnect = &tgt;
        g->Connection = &conn;
        engine.SetSrcReader(std::move(s));
        engine.SetTgtReader(std::move(g));
        engine.SetLoadOptions(&options);
        engine.SetSysSettings(&settings);
        engine.Tables = &tables;
        ResetPeakRss();
        state.ResumeTiming();
        if (engine.Compare() != dsDone) {
            state.SkipWithError("the compare failed");
            break;
        }
        state.PauseTiming();
        const auto* r = engine.DataResults()->Item<TDC_Result>(0);
        rows += r->Identical + r->InSource + r->InTarget + 2 * r->Different;
        differ = r->InSource + r->InTarget + r->Different;
        peak = std::max(peak, PeakRssKb());
        QFile::remove(r->Filename);
        QFile::remove(DCIndexFileName(r->Filename));
        state.ResumeTiming();
    }
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
    state.counters["differ"] = double(differ);
    state.counters["peak_rss_MB"] = double(peak) / 1024.0;
}

void BM_PtTableSync(benchmark::State& state) {
    // The password goes into a defaults file of this user only, never onto the command line.
    QTemporaryDir dir;
    const QString cnf = dir.filePath(QStringLiteral("my.cnf"));
    {
        QFile f(cnf);
        f.open(QIODevice::WriteOnly);
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        f.write("[client]\npassword=" + GServer.Password.toUtf8() + "\n");
    }
    const std::string dsn = QStringLiteral("F=%1,h=%2,P=%3,u=%4,D=%5")
                                .arg(cnf, GServer.Host)
                                .arg(GServer.Port)
                                .arg(GServer.User, GServer.Database)
                                .toStdString();
    std::vector<std::string> args = {"pt-table-sync", "--print", dsn + ",t=dcb_src", dsn + ",t=dcb_tgt"};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawnp(&pid, "pt-table-sync", &actions, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("pt-table-sync is not installed");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 2)) {
            state.SkipWithError("pt-table-sync failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

// The smaller runs show that memory does not grow with the row count.
BENCHMARK(BM_TwoStreams)->Arg(KRows / 10)->Arg(KRows)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Compare)->Arg(KRows / 10)->Arg(KRows)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PtTableSync)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (!FindBenchServer(GServer, "ZELVO_MARIADB_HOST, _PORT, _USER, _PASSWORD and _DATABASE (see the top of "
                                  "bench/dac_stream_bench.cpp)"))
        return 1;
    RegisterSettingsClasses();
    RegisterMySQLLibrary();
    try {
        EnsureTables();
    } catch (const EDbError& e) {
        std::fprintf(stderr, "Cannot prepare the benchmark tables: %s\n", e.what());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
