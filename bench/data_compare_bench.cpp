// A data compare of two 1,000,000-row MariaDB tables (1% differ: a third changed, a third only on each side),
// timed as users run it: the whole quiet run of the built program (SQLQRV_SM <project> /Q, no On Completion
// action, so the run writes its log only), beside streaming both tables at once with the mariadb client, which
// is what the run cannot beat. Then the engine's pass alone (no program start, schema loads or mapping), and
// pt-table-sync --print on the same pair when it is installed. Peak memory is the engine's at 100,000 and
// 1,000,000 rows: it must not grow with the rows.
//
// It needs a MariaDB server and reads the same variables as the tests (see bench/dac_stream_bench.cpp). The two
// databases zelvo_bench_dc_src and zelvo_bench_dc_tgt are filled on the first run and kept for later ones.
// ZELVO_BENCH_PROGRAM names another build of the program to time the same run with (an older one, say). On a
// shared machine the figures drift more than programs differ: alternate them in one sitting,
//
//   for i in 1 2 3 4 5; do build-bench/bench/data_compare_bench --benchmark_filter='Both|Quiet'
//     ZELVO_BENCH_PROGRAM=<older build>/shell/SQLQRV_SM build-bench/bench/data_compare_bench
//     --benchmark_filter=Quiet; done
//
// Figures of two such sittings on a shared 15-core machine (load average 18 to 22; Release builds; each figure
// the mean of three runs, the programs in turns): both streams at once 1.32-2.18 s; the quiet run 1.18-2.69 s,
// 0.70-1.32x of the streams of its round (at most 1.06x in the second sitting); the program of main b353ba6
// 1.21-3.36 s and of main 006de3f 1.20-2.94 s in the same rounds (006de3f hung once in its event loop after a
// compare, and was stopped). In a quieter spell (load average 9): both streams 1.22-1.29 s, the quiet run
// 1.09-1.28 s, 006de3f 1.12-1.45 s. The wall times follow the machine more than the programs; the programs' own
// work, counted by callgrind over one quiet run, is 6.48 G instructions, against 8.17 G for b353ba6 and 7.97 G for
// 006de3f: the CRC-32C of each stored row costs 2% of it. The engine's pass alone: 1.20 s for 1,000,000 rows
// (838k rows/s), 30 MB peak at both sizes.
#include "bench/mariadb_bench_support.h"
#include "bench/peak_memory.h"
#include "core/model/alert_list.h"
#include "core/model/base_list.h"
#include "core/model/data_compare_result.h"
#include "core/options/data_compare_options.h"
#include "core/options/options.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "core/project/on_completion.h"
#include "core/project/project_list.h"
#include "core/settings/base_connection.h"
#include "core/settings/project_groups.h"
#include "core/settings/system_settings.h"
#include "datacompare/dc_engine.h"
#include "datacompare/mysql_data_reader.h"
#include "mysql/mysql_library.h"
#include "mysql/mysql_physical_connect.h"
#include "platform/dac/db_connection_factory.h"
#include "platform/dac/db_error.h"
#include "platform/os/settings_store.h"
#include "startup/startup.h"
#include "tests/platform/dac_test_support.h"
#include "tests/support/program_process.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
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
const QString KSrc = QStringLiteral("zelvo_bench_dc_src");
const QString KTgt = QStringLiteral("zelvo_bench_dc_tgt");
const QString KTable = QStringLiteral("dcb");

// Source: every id but those with id % 300 = 200; target: every id but id % 300 = 100, and the rows with
// id % 300 = 0 changed.
void EnsureTables() {
    auto c = CreateDbConnection(MariaDbParams(GServer));
    c->Open();
    for (const QString& Db : {KSrc, KTgt}) {
        c->Execute(QStringLiteral("CREATE DATABASE IF NOT EXISTS %1").arg(Db));
        c->Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1.dcb (id INT PRIMARY KEY, name VARCHAR(64), amount "
                                  "DECIMAL(12,2), created DATETIME, note TEXT) CHARACTER SET utf8mb4")
                       .arg(Db));
    }
    auto q = c->CreateQuery();
    q->SetText(QStringLiteral("SELECT (SELECT COUNT(*) FROM %1.dcb), (SELECT COUNT(*) FROM %2.dcb)").arg(KSrc, KTgt));
    q->Open();
    const qint64 src = q->Field(0).AsInt64(), tgt = q->Field(1).AsInt64();
    q->Close();
    if (src == KRows - KRows / 300 && tgt == KRows - KRows / 300 - 1) return;
    std::fprintf(stderr, "Filling %s.dcb and %s.dcb with %d rows...\n", qPrintable(KSrc), qPrintable(KTgt), KRows);
    const QString Row = QStringLiteral("seq, CONCAT('customer name ', seq), seq * 1.25, '2020-01-01' + INTERVAL seq "
                                       "SECOND, REPEAT(CHAR(65 + seq % 26), 20 + seq % 80)");
    for (const QString& Db : {KSrc, KTgt}) {
        c->Execute(QStringLiteral("TRUNCATE TABLE %1.dcb").arg(Db));
        c->Execute(QStringLiteral("INSERT INTO %1.dcb SELECT %2 FROM seq_1_to_%3 WHERE seq % 300 <> %4")
                       .arg(Db, Row)
                       .arg(KRows)
                       .arg(Db == KSrc ? 200 : 100));
    }
    c->Execute(QStringLiteral("UPDATE %1.dcb SET note = CONCAT(note, 'x') WHERE id % 300 = 0").arg(KTgt));
}

// A home for the program as a user's: machine settings, system settings, the project list and the data compare
// project "Bench" over both databases with its password saved and no On Completion action.
bool MakeHome(const TProgramHome& Home) {
    const QString Projects = Home / QStringLiteral("Projects/");
    if (!QDir().mkpath(Projects) || !QDir().mkpath(Home / QStringLiteral("Logs"))) return false;
    if (!TSettingsStore(Home.MachineSettingsFile())
             .WriteString(QLatin1String(kProgramKey), QLatin1String(kProjectFolderValue), Projects))
        return false;
    TSystemSettings S;
    S.WriteProjectFolder(Projects);
    S.WriteLogFolder(Home / QStringLiteral("Logs/"));
    S.WriteScriptfolder(Projects);
    S.WriteReportfolder(Projects);
    S.WriteTempfolder(Home / QStringLiteral(".local/share/SQL QRVSM/Temp/"));
    S.WriteStartupMsgState(2);
    S.WriteShowStartupNotice(false);
    S.DoneFirstSchema = true;
    S.WriteHideStructureWarning(true);
    S.WriteHideDataWarning(true);
    if (!S.Save()) return false;
    TDataCompareProject P;
    P.WriteFilePath(Projects);
    P.WriteProjectName(QStringLiteral("Bench"));
    P.WriteSourceType(QStringLiteral("TMySQLConnection"));
    P.WriteTargetType(QStringLiteral("TMySQLConnection"));
    P.CreateOptions();
    auto* Src = static_cast<TMySQLConnection*>(P.ReadSourceConnection());
    auto* Tgt = static_cast<TMySQLConnection*>(P.ReadTargetConnection());
    for (TMySQLConnection* C : {Src, Tgt}) {
        C->WriteServerName(GServer.Host);
        C->Port = int(GServer.Port);
        C->WriteUserName(GServer.User);
        C->WritePassword(GServer.Password);
        C->WriteSavePassword(true);
    }
    Src->WriteDatabase(KSrc);
    Tgt->WriteDatabase(KTgt);
    P.OnCompletion()->Active = false;
    if (!P.SaveProject()) return false;
    TProjectList List;
    TProjectListItem* I = List.Add();
    I->ProjectName = QStringLiteral("Bench");
    I->ProjectFilename = Projects + QStringLiteral("Bench.wkf");
    I->ProjectType = ptDataCompare;
    I->SourceType = I->TargetType = SettingsTypes::ctMySQL;
    I->Source = KSrc;
    I->Target = KTgt;
    I->WriteAskSrcPassword(false);
    I->WriteAskTgtPassword(false);
    I->IsNew = false;
    I->WriteSaved(true);
    TProjectGroups Groups;
    TProjectGroup* G = Groups.Add();
    G->GroupID = 0;
    G->GroupName = QStringLiteral("(Default)");
    TServerList Servers;
    TXMLProjectList X;
    X.WriteFilename(Projects + QStringLiteral("SZSS_ProjectList.xml"));
    return X.Save(&List, &Groups, &Servers);
}

void BM_QuietRun(benchmark::State& state) {
    TProgramHome Home;
    if (!Home.IsValid() || !MakeHome(Home)) {
        state.SkipWithError("the program's home cannot be made");
        return;
    }
    const QString Program = qEnvironmentVariable("ZELVO_BENCH_PROGRAM", QStringLiteral(ZELVO_PROGRAM_PATH));
    const QDir Temp(Home / QStringLiteral(".local/share/SQL QRVSM/Temp"));
    for (auto _ : state) {
        const TProgramRun R = RunProgramProcess(ProgramStart(Program, {QStringLiteral("Bench"), QStringLiteral("/Q")},
                                                             Home.Environment(), QString(), 600000));
        // Differences found and none deployed: 1 (20 in programs before that exit code).
        if (!R.Finished || R.Crashed || (R.ExitCode != 1 && R.ExitCode != 20)) {
            state.SkipWithError(qPrintable(QStringLiteral("the run ended with %1: %2").arg(R.ExitCode).arg(R.Err)));
            break;
        }
        // Programs that leave their result files behind would have the next run sweep them.
        state.PauseTiming();
        for (const QString& F : Temp.entryList({QStringLiteral("DC_Zelvo_Tmp*")}, QDir::Files))
            QFile::remove(Temp.filePath(F));
        state.ResumeTiming();
    }
}

// Both ordered reads as the mariadb client streams them, each in a process of its own, over the same wire as the
// program (no TLS).
void BM_BothStreamsAtOnce(benchmark::State& state) {
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("MYSQL_PWD"), GServer.Password);
    for (auto _ : state) {
        QProcess Sides[2];
        for (int I = 0; I < 2; ++I) {
            Sides[I].setProcessEnvironment(Env);
            Sides[I].setStandardOutputFile(QProcess::nullDevice());
            Sides[I].start(QStringLiteral("mariadb"),
                           ClientArgs(GServer) << QStringLiteral("--skip-ssl") << QStringLiteral("--quick")
                                               << QStringLiteral("-N") << QStringLiteral("-e")
                                               << QStringLiteral("SELECT id, name, amount, created, note FROM "
                                                                 "%1.dcb ORDER BY id")
                                                      .arg(I == 0 ? KSrc : KTgt));
        }
        bool Ok = true;
        for (QProcess& P : Sides)
            Ok = P.waitForFinished(-1) && P.exitStatus() == QProcess::NormalExit && P.exitCode() == 0 && Ok;
        if (!Ok) {
            state.SkipWithError("the mariadb client failed");
            break;
        }
    }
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
    conn.WriteDatabase(KSrc);
    long peak = 0;
    qint64 rows = 0, differ = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TDC_Tables tables;
        TDCTable* t = tables.Add();
        t->SrcOwner = KSrc;
        t->TgtOwner = KTgt;
        t->SrcTable = t->TgtTable = KTable;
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
    const std::string dsn =
        QStringLiteral("F=%1,h=%2,P=%3,u=%4").arg(cnf, GServer.Host).arg(GServer.Port).arg(GServer.User).toStdString();
    std::vector<std::string> args = {"pt-table-sync", "--print", dsn + ",D=" + KSrc.toStdString() + ",t=dcb",
                                     dsn + ",D=" + KTgt.toStdString() + ",t=dcb"};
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
BENCHMARK(BM_BothStreamsAtOnce)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuietRun)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Compare)->Arg(KRows / 10)->Arg(KRows)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PtTableSync)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (!FindBenchServer(GServer, "ZELVO_MARIADB_HOST, _PORT, _USER, _PASSWORD and _DATABASE (see the top of "
                                  "bench/dac_stream_bench.cpp)"))
        return 1;
    QCoreApplication App(argc, argv);
    RegisterAllLibraries();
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
