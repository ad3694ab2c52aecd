// The script view's two costs: a long script run through the display and the control unit against the test
// server (beside the mariadb client on the same file), and kept rows reaching the grid without a server (beside
// building the row list alone).

#include "bench/mariadb_bench_support.h"
#include "bench/widget_bench_main.h"
#include "core/model/schema.h"
#include "core/project/project_list.h"
#include "core/settings/base_connection.h"
#include "core/settings/system_settings.h"
#include "jobs/control_unit.h"
#include "startup/startup.h"
#include "tests/mysql/mysql_test_db.h"
#include "ui/script/result_rows.h"
#include "ui/script/std_data_display.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>

#include <vector>

namespace {

// ZELVO_BENCH_ROWS gives a smaller run for profiling.
const int KRows =
    qEnvironmentVariableIsSet("ZELVO_BENCH_ROWS") ? qEnvironmentVariableIntValue("ZELVO_BENCH_ROWS") : 100000;

// About 500 bytes a statement: 100,000 of them make some 50 MB.
QString WriteInserts(const QString& Folder, int Count) {
    const QString Name = Folder + QStringLiteral("/inserts.sql");
    QFile F(Name);
    if (!F.open(QIODevice::WriteOnly)) return QString();
    const QByteArray Filler(440, 'x');
    for (int I = 0; I < Count; ++I)
        F.write(QByteArray("INSERT INTO bench_rows (id, txt) VALUES (") + QByteArray::number(I) + ", '" + Filler +
                "');\n");
    return Name;
}

struct TServerRig {
    TMariaDbTestServer Server;
    std::unique_ptr<TMySQLTestDb> Db;
    QTemporaryDir Dir;
    QString File;
    bool Ready = false;

    TServerRig() {
        if (!FindBenchServer(Server)) return;
        RegisterAllLibraries();
        Db = std::make_unique<TMySQLTestDb>(Server);
        File = WriteInserts(Dir.path(), KRows);
        Ready = !File.isEmpty();
    }
    void Reset() {
        Db->Exec(QStringLiteral("DROP TABLE IF EXISTS bench_rows"));
        Db->Exec(QStringLiteral("CREATE TABLE bench_rows (id INT PRIMARY KEY, txt VARCHAR(500))"));
    }
};

TServerRig& Rig() {
    static TServerRig R;
    return R;
}

void BM_ScriptFileThroughTheDisplay(benchmark::State& State) {
    TServerRig& R = Rig();
    if (!R.Ready) {
        State.SkipWithError("no test server");
        return;
    }
    TSystemSettings Settings;
    TControlUnit Unit(nullptr, &Settings);
    TProjectList List;
    TProjectListItem* Item = List.Add();
    auto Conn = std::make_unique<TMySQLConnection>();
    R.Db->Fill(*Conn);
    Item->TmpConnect = Conn.get();
    TSchema Schema;
    for (auto _ : State) {
        State.PauseTiming();
        R.Reset();
        TfStdDataDisplay Display(&Settings);
        Display.CurPMItem = Item;
        Display.resize(900, 600);
        Display.show();
        Display.LoadFromFile(&Schema, R.File);
        State.ResumeTiming();
        // The program's own event loop waits for the worker; a polling loop would spin.
        QEventLoop Wait;
        Display.OnRunDone = [&Wait] { Wait.quit(); };
        if (Display.RunQuery(true) && Display.Running()) Wait.exec();
        State.counters["errors"] = Display.ActiveDataRows->ErrorCount();
    }
}
BENCHMARK(BM_ScriptFileThroughTheDisplay)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The yardstick: the mariadb client on the same file.
void BM_ScriptFileThroughTheClient(benchmark::State& State) {
    TServerRig& R = Rig();
    if (!R.Ready) {
        State.SkipWithError("no test server");
        return;
    }
    for (auto _ : State) {
        State.PauseTiming();
        R.Reset();
        QProcess Client;
        QStringList Args{QStringLiteral("--no-defaults"), QStringLiteral("-h"), R.Server.Host, QStringLiteral("-P"),
                         QString::number(R.Server.Port),  QStringLiteral("-u"), R.Server.User};
        if (!R.Server.SslCa.isEmpty()) Args << QStringLiteral("--ssl-ca=") + R.Server.SslCa;
        Args << R.Db->Name();
        // The password through the environment, never on the command line.
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.insert(QStringLiteral("MYSQL_PWD"), R.Server.Password);
        Client.setProcessEnvironment(Env);
        Client.setStandardInputFile(R.File);
        State.ResumeTiming();
        Client.start(QStringLiteral("mariadb"), Args);
        Client.waitForFinished(-1);
        if (Client.exitCode() != 0) State.SkipWithError(Client.readAllStandardError().constData());
    }
}
BENCHMARK(BM_ScriptFileThroughTheClient)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// What the worker hands over: one row per statement.
std::vector<TRowData> RowList(int Count) {
    std::vector<TRowData> Rows(static_cast<size_t>(Count));
    for (int I = 0; I < Count; ++I)
        Rows[size_t(I)].ColData = {{QStringLiteral("Command executed (Line:%1)").arg(I + 1)}, {QStringLiteral("0")}};
    return Rows;
}

void BM_BuildRowList(benchmark::State& State) {
    for (auto _ : State)
        benchmark::DoNotOptimize(RowList(KRows));
}
BENCHMARK(BM_BuildRowList)->Unit(benchmark::kMillisecond);

void BM_KeptRowsIntoTheGrid(benchmark::State& State) {
    TSystemSettings Settings;
    TSchema Schema;
    TfStdDataDisplay Display(&Settings);
    Display.resize(900, 600);
    Display.show();
    Display.Load(&Schema, QStringLiteral("SELECT 1;"));
    Display.ShowSQLAndMore();
    for (auto _ : State) {
        std::vector<TRowData> Rows = RowList(KRows);
        Display.ActiveDataRows->StartRun();
        for (TRowData& Row : Rows) {
            TDataStatus Status = dsExecute;
            Display.ActiveDataRows->LoadData(&Row, QString(), Status, 0);
        }
        TDataStatus Done = dsDone;
        Display.ActiveDataRows->LoadData(nullptr, QString(), Done, 0);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(Display.vtResults->model()->rowCount());
    }
}
BENCHMARK(BM_KeptRowsIntoTheGrid)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
