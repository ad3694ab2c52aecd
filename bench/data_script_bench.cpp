// The data synchronisation script on the data compare bench pair (1,000,000 rows, 1% differ: a third changed, a
// third only on each side): the compare, then the writing of the script for every differing row, then its run on
// the target through the script runner beside the mariadb client running the same script converted to UTF-8.
// Goal: the script written within twice the compare's time.
//
// It needs a MariaDB server and reads the same variables as the tests (see bench/dac_stream_bench.cpp). The pair
// is the one bench/data_compare_bench.cpp fills (created here when missing); the runs change a copy of the target,
// made again before each run.
#include "bench/mariadb_bench_support.h"
#include "bench/peak_memory.h"
#include "core/model/base_list.h"
#include "core/model/base_schema.h"
#include "core/model/data_compare_result.h"
#include "core/model/row_transport.h"
#include "core/options/data_compare_options.h"
#include "core/options/options.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "core/settings/base_connection.h"
#include "core/settings/settings_registration.h"
#include "core/settings/system_settings.h"
#include "datacompare/dc_engine.h"
#include "datacompare/mysql_data_reader.h"
#include "datacompare/mysql_data_script.h"
#include "mysql/mysql_library.h"
#include "mysql/mysql_physical_connect.h"
#include "platform/dac/db_connection_factory.h"
#include "platform/dac/db_error.h"
#include "startup/startup.h"
#include "tests/platform/dac_test_support.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

constexpr int KRows = 1000000;
TMariaDbTestServer GServer;

// The pair of bench/data_compare_bench.cpp: source without id % 300 = 200, target without id % 300 = 100 and with
// the rows id % 300 = 0 changed.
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

// The target the scripts change: a fresh copy of dcb_tgt.
void FreshTarget() {
    auto c = CreateDbConnection(MariaDbParams(GServer));
    c->Open();
    c->Execute("DROP TABLE IF EXISTS dcs_tgt");
    c->Execute("CREATE TABLE dcs_tgt LIKE dcb_tgt");
    c->Execute("INSERT INTO dcs_tgt SELECT * FROM dcb_tgt");
}

void FillConnection(TMySQLConnection& conn) {
    conn.WriteServerName(GServer.Host);
    conn.Port = int(GServer.Port);
    conn.WriteUserName(GServer.User);
    conn.WritePassword(GServer.Password);
    conn.WriteDatabase(GServer.Database);
}

// One compare of dcb_src against dcs_tgt, its results handed to a data compare project.
struct TRun {
    QTemporaryDir Dir;
    TSystemSettings Settings;
    TDataCompareProject Project;
    TMySQLConnection Conn;

    TRun() {
        FillConnection(Conn);
        Settings.WriteTempfolder(Dir.path());
        Project.WriteSourceType(QStringLiteral("TMySQLConnection"));
        Project.WriteTargetType(QStringLiteral("TMySQLConnection"));
        Project.CreateOptions();
        Project.ReadOptions()->ReadDataCompareOptions()->SetIgnoreCase(false);
        auto* Schema = new TBaseSchema;
        Schema->DatabaseName = GServer.Database;
        Project.SetTargetDataSchema(Schema);
    }
    // The compare; false when it failed.
    bool Compare(qint64& Differ) {
        auto* tables = new TDC_Tables;
        TDCTable* t = tables->Add();
        t->SrcTable = QStringLiteral("dcb_src");
        t->TgtTable = QStringLiteral("dcs_tgt");
        t->WriteSelected(true);
        for (const char* name : {"id", "name", "amount", "created", "note"}) {
            TDCColumn* col = t->MappedCols()->Add();
            col->SrcCol = col->TgtCol = QLatin1String(name);
            col->Selected = true;
        }
        t->MappedCols()->GetItem(0)->IndexPos = 0;
        t->MappedCols()->GetItem(0)->TgtBaseType = QStringLiteral("int");
        t->MappedCols()->GetItem(1)->TgtBaseType = QStringLiteral("varchar");
        t->MappedCols()->GetItem(2)->TgtBaseType = QStringLiteral("decimal");
        t->MappedCols()->GetItem(3)->TgtBaseType = QStringLiteral("datetime");
        t->MappedCols()->GetItem(4)->TgtBaseType = QStringLiteral("text");
        TMySQLPhysicalConnect src, tgt;
        TBaseDCEngine engine;
        auto s = std::make_unique<TMySQLDataReader>();
        auto g = std::make_unique<TMySQLDataReader>();
        s->PhysConnect = &src;
        s->Connection = &Conn;
        g->PhysConnect = &tgt;
        g->Connection = &Conn;
        engine.SetSrcReader(std::move(s));
        engine.SetTgtReader(std::move(g));
        engine.SetLoadOptions(Project.ReadOptions());
        engine.SetSysSettings(&Settings);
        engine.Tables = tables;
        if (engine.Compare() != dsDone) return false;
        const auto* r = engine.DataResults()->Item<TDC_Result>(0);
        Differ = r->InSource + r->InTarget + r->Different;
        Project.SetMap(tables);
        Project.SetDataCompareResults(engine.TakeResults());
        return true;
    }
    // The script of every differing row; empty when it failed.
    QString Script() {
        TMySQL_Data_MakeScriptEngine engine;
        engine.FScriptFileName = Dir.filePath(QStringLiteral("sync.sql"));
        QFile::remove(engine.FScriptFileName);
        engine.SetProject(&Project, false);
        engine.GenerateScript();
        return engine.FErrorMsg.isEmpty() ? engine.FScriptFileName : QString();
    }
};

std::unique_ptr<TRun> GRun;
QString GScript;

// The compared pair and its script, made once for the runs.
bool Prepared() {
    if (GRun && !GScript.isEmpty()) return true;
    FreshTarget();
    GRun = std::make_unique<TRun>();
    qint64 differ = 0;
    if (!GRun->Compare(differ)) return false;
    GScript = GRun->Script();
    return !GScript.isEmpty();
}

void BM_Compare(benchmark::State& state) {
    FreshTarget();
    long peak = 0;
    qint64 differ = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TRun run;
        ResetPeakRss();
        state.ResumeTiming();
        if (!run.Compare(differ)) {
            state.SkipWithError("the compare failed");
            break;
        }
        peak = std::max(peak, PeakRssKb());
    }
    state.counters["differ"] = double(differ);
    state.counters["peak_rss_MB"] = double(peak) / 1024.0;
}

void BM_WriteScript(benchmark::State& state) {
    if (!Prepared()) {
        state.SkipWithError("the compare or the script failed");
        return;
    }
    long peak = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        ResetPeakRss();
        const QString file = GRun->Script();
        if (file.isEmpty()) {
            state.SkipWithError("the script failed");
            break;
        }
        peak = std::max(peak, PeakRssKb());
        bytes = QFileInfo(file).size();
    }
    state.counters["script_MB"] = double(bytes) / 1048576.0;
    state.counters["peak_rss_MB"] = double(peak) / 1024.0;
}

void BM_RunScript(benchmark::State& state) {
    if (!Prepared()) {
        state.SkipWithError("the compare or the script failed");
        return;
    }
    TMySQLConnection conn;
    FillConnection(conn);
    int errors = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FreshTarget();
        TMySQLPhysicalConnect physical;
        physical.SetConnection(&conn);
        physical.OnDataLoad = [&](void*, PRowData Row, int, TDataStatus&) {
            if (Row->ColData.size() == 2 && Row->ColData[1].Text == u"1") ++errors;
        };
        state.ResumeTiming();
        physical.ProcessScriptFile(GScript);
    }
    if (errors) state.SkipWithError("the script run reported errors");
}

void BM_ClientRun(benchmark::State& state) {
    if (!Prepared()) {
        state.SkipWithError("the compare or the script failed");
        return;
    }
    // The client reads UTF-8; the password goes into a defaults file of this user only, never onto the command line.
    QTemporaryDir dir;
    const QString utf8 = dir.filePath(QStringLiteral("sync-utf8.sql"));
    const QString cnf = dir.filePath(QStringLiteral("my.cnf"));
    {
        QFile in(GScript), out(utf8), f(cnf);
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::WriteOnly);
        out.write(QString(QStringDecoder(QStringDecoder::Utf16LE).decode(in.readAll().mid(2))).toUtf8());
        f.open(QIODevice::WriteOnly);
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        f.write("[client]\npassword=" + GServer.Password.toUtf8() + "\n");
    }
    std::vector<std::string> args = {"mariadb",
                                     "--defaults-extra-file=" + cnf.toStdString(),
                                     "-h",
                                     GServer.Host.toStdString(),
                                     "-P",
                                     std::to_string(GServer.Port),
                                     "-u",
                                     GServer.User.toStdString(),
                                     GServer.Database.toStdString()};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string input = utf8.toStdString();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        state.PauseTiming();
        FreshTarget();
        state.ResumeTiming();
        pid_t pid = 0;
        if (posix_spawnp(&pid, "mariadb", &actions, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("the mariadb client is not installed");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the mariadb client failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

BENCHMARK(BM_Compare)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteScript)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RunScript)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClientRun)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (!FindBenchServer(GServer, "ZELVO_MARIADB_HOST, _PORT, _USER, _PASSWORD and _DATABASE (see the top of "
                                  "bench/dac_stream_bench.cpp)"))
        return 1;
    RegisterAllLibraries();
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
    GRun.reset();
    return 0;
}
