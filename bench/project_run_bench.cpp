// A schema compare run of two generated 2,000-table MariaDB databases: through the tab manager's Command to the
// shown result, and the same two loads through the control unit plus the compare, with nothing in between. The
// run adds its progress posts (11033 per progress text) and tab work; the two should stay within 1.2x, so what
// the run adds per progress text must not grow with the schema.
//
// It needs a MariaDB server and reads the same variables as the tests (ZELVO_MARIADB_HOST, _PORT, _USER,
// _PASSWORD). zelvo_bench_run_src and zelvo_bench_run_tgt are built on the first run and kept for later ones:
//
//   build/bench/project_run_bench
//
// On a busy machine wall times drift more than the two differ: run the two alternately, or count instructions,
// each under callgrind and once with --benchmark_filter=NONE for the set-up both share:
//
//   valgrind --tool=callgrind build/bench/project_run_bench --benchmark_filter=BM_RunThroughCommand
#include "bench/mariadb_bench_support.h"
#include "compare/compare_engine.h"
#include "core/model/schema.h"
#include "core/project/base_project.h"
#include "core/project/message_bus.h"
#include "core/settings/base_connection.h"
#include "jobs/control_unit.h"
#include "mysql/mysql_library.h"
#include "platform/dac/db_connection_factory.h"
#include "startup/startup.h"
#include "tests/platform/dac_test_support.h"
#include "tests/shell/tab_test_support.h"
#include "widgets/html_view.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// ZELVO_BENCH_TABLES changes it, to see how the two grow with the schema.
int GTables = 2000;
TMariaDbTestServer GServer;
QTemporaryDir* GDir = nullptr;

const QString KSrc = QStringLiteral("zelvo_bench_run_src");
const QString KTgt = QStringLiteral("zelvo_bench_run_tgt");

// Every tenth table of the target differs by a column, so the compare has work and differences.
void EnsureDatabase(const QString& Name, bool Target) {
    TDbConnectParams P = MariaDbParams(GServer);
    P.Database.clear();
    auto C = CreateDbConnection(P);
    C->Open();
    C->Execute(QStringLiteral("CREATE DATABASE IF NOT EXISTS %1").arg(Name));
    C->Execute(QStringLiteral("USE %1").arg(Name));
    auto Q = C->CreateQuery();
    Q->SetText(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '%1'").arg(Name));
    Q->Open();
    const qint64 Have = Q->Field(0).AsInt64();
    Q->Close();
    if (Have == GTables) return;
    std::fprintf(stderr, "Building %s with %d tables...\n", qPrintable(Name), GTables);
    C->Execute(QStringLiteral("DROP DATABASE %1").arg(Name));
    C->Execute(QStringLiteral("CREATE DATABASE %1").arg(Name));
    C->Execute(QStringLiteral("USE %1").arg(Name));
    for (int I = 0; I < GTables; ++I)
        C->Execute(QStringLiteral("CREATE TABLE t%1 (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, name VARCHAR(%2), "
                                  "code CHAR(8) NOT NULL DEFAULT '', amount DECIMAL(12,2) DEFAULT 0.00, "
                                  "created DATETIME, KEY ix_name (name(20))) ENGINE=InnoDB")
                       .arg(I)
                       .arg(Target && I % 10 == 0 ? 120 : 100));
}

void FillSide(TBaseConnection* C, const QString& Database) {
    auto* M = static_cast<TMySQLConnection*>(C);
    M->WriteServerName(GServer.Host);
    M->Port = int(GServer.Port);
    M->WriteUserName(GServer.User);
    M->WritePassword(GServer.Password);
    M->WriteDatabase(Database);
}

std::unique_ptr<TSchemaCompareProject> MakeProject() {
    auto P = std::make_unique<TSchemaCompareProject>();
    P->WriteFilePath(GDir->path());
    P->WriteProjectName(QStringLiteral("Road"));
    P->WriteSourceType(QStringLiteral("TMySQLConnection"));
    P->WriteTargetType(QStringLiteral("TMySQLConnection"));
    P->CreateOptions();
    FillSide(P->ReadSourceConnection(), KSrc);
    FillSide(P->ReadTargetConnection(), KTgt);
    return P;
}

// Waits on the event loop as the program does: asleep until the workers' calls arrive, not polling (a polling main
// thread takes the processor from the workers it waits for). The tick only bounds the wait.
bool Pump(const std::function<bool()>& Done) {
    QElapsedTimer Clock;
    Clock.start();
    QTimer Tick;
    Tick.start(100);
    while (!Done()) {
        if (Clock.elapsed() > 300000) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void BM_RunThroughCommand(benchmark::State& State) {
    TTabHarness H;
    H.Settings.WriteProjectFolder(GDir->path() + QStringLiteral("/"));
    H.RunBuilder(ttSchemaCompare);
    TProjectListItem* Item = H.AddItem(QStringLiteral("Road"));
    Item->ProjectFilename = GDir->filePath(QStringLiteral("Road.wkf"));
    Item->SourceType = Item->TargetType = SettingsTypes::ctMySQL;
    Item->SourcePassword = Item->TargetPassword = GServer.Password;
    // A saved item: closing its run tab keeps it in the list.
    Item->IsNew = false;
    Item->WriteSaved(true);
    for (auto _ : State) {
        H.Mgr->Command(ttSchemaCompare, Item);
        if (!Pump([&] { return !Item->Running; }) || H.LastRunForm->Loads != 1) {
            State.SkipWithError(qPrintable(QStringLiteral("the run failed: ") + Item->AlertMsg));
            return;
        }
        State.PauseTiming();
        H.Mgr->CloseTab(H.Mgr->FindTab(Item, ttSchemaCompare));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        State.ResumeTiming();
    }
    State.counters["tables/s"] = benchmark::Counter(2.0 * GTables, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RunThroughCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same two loads and the compare, straight through the control unit.
class TLoadsOnly : public TJobCaller {
public:
    TLoadsOnly() : TJobCaller(QStringLiteral("BenchLoads")) {
        Publish(QStringLiteral("LoadSchemaProcess"),
                TLoadComplete(
                    [this](int, TPersistent* New, TConnectSide Side, TRunStatus Status, const QString&, TErrorState) {
                        auto* S = Status == rsOK ? dynamic_cast<TSchema*>(New) : nullptr;
                        if (!S) {
                            delete New;
                            Failed = true;
                            return;
                        }
                        if (Side == csiTarget)
                            Project->SetTargetSchema(S);
                        else
                            Project->SetSourceSchema(S);
                        ++Arrived;
                    }));
        // Progress is taken on the main thread as the run takes it, only without the run's state and posts.
        Publish(QStringLiteral("LoadMessage"),
                TLoadMessage([this](int, TConnectSide, TRunStatus, const QString& Msg, int, int) { LastMsg = Msg; }));
    }
    void HandleMessage(TMessageRec&) override {}
    TSchemaCompareProject* Project = nullptr;
    int Arrived = 0;
    bool Failed = false;
    QString LastMsg;
};

void BM_LoadsAndCompare(benchmark::State& State) {
    TControlUnit CU(nullptr);
    TProjectListItem Item;
    Item.ID = 1;
    TLoadsOnly Caller;
    for (auto _ : State) {
        auto P = MakeProject();
        Caller.Project = P.get();
        Caller.Arrived = 0;
        Caller.Failed = false;
        if (!CU.Command(taSchemaRunProject, &Item, P.get(), &Caller, nullptr,
                        {MakeEventRec(etiLoadSchema, QStringLiteral("LoadSchemaProcess")),
                         MakeEventRec(etiLoadMessage, QStringLiteral("LoadMessage"))}) ||
            !Pump([&] { return Caller.Arrived == 2 || Caller.Failed; }) || Caller.Failed) {
            State.SkipWithError("the loads failed");
            return;
        }
        TCompareEngine Engine(P.get());
        if (!Engine.CompareSchemas()) {
            State.SkipWithError("the compare failed");
            return;
        }
    }
    State.counters["tables/s"] = benchmark::Counter(2.0 * GTables, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LoadsAndCompare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    if (!FindBenchServer(GServer)) return 1;
    if (const int N = qEnvironmentVariableIntValue("ZELVO_BENCH_TABLES"); N > 0) GTables = N;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareHtmlViews();
    QApplication App(argc, argv);
    RegisterAllLibraries();
    RegisterMySQLLibrary();
    QTemporaryDir Dir;
    GDir = &Dir;
    EnsureDatabase(KSrc, false);
    EnsureDatabase(KTgt, true);
    if (!MakeProject()->SaveProject()) {
        std::fprintf(stderr, "Cannot save the project.\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
