// A SELECT of 100,000 rows and 10 columns run from the object details form's data page through the control unit's
// worker (taLoadData) into the result grid, offscreen and without row limit, beside the same query streamed by the
// data-access layer reading every field. Also counts how often the grid's row count changed in a run (at the
// 100th row and at the end: 2).
//
// It needs a MariaDB server and reads the same variables as the tests (ZELVO_MARIADB_HOST, _PORT, _USER,
// _PASSWORD, _DATABASE); the table details_bench_rows is created and filled on the first run and kept.
#include "bench/mariadb_bench_support.h"
#include "bench/widget_bench_main.h"
#include "core/options/options.h"
#include "core/project/base_project.h"
#include "core/project/project_list.h"
#include "core/settings/base_connection.h"
#include "core/settings/system_layout_cfg.h"
#include "jobs/control_unit.h"
#include "mysql/mysql_library.h"
#include "platform/dac/db_connection_factory.h"
#include "platform/dac/db_error.h"
#include "schema/mysql/mysql_schema.h"
#include "startup/startup.h"
#include "tests/platform/dac_test_support.h"
#include "ui/schemaview/schema_details.h"

#include <QEventLoop>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int KRows = 100000;
const char* const KSelect = "SELECT id, c1, c2, c3, c4, c5, c6, c7, c8, c9 FROM details_bench_rows";

TMariaDbTestServer GServer;

void EnsureTable() {
    auto c = CreateDbConnection(MariaDbParams(GServer));
    c->Open();
    c->Execute("CREATE TABLE IF NOT EXISTS details_bench_rows (id INT PRIMARY KEY, c1 VARCHAR(40), c2 INT, "
               "c3 DECIMAL(12,2), c4 DATETIME, c5 VARCHAR(80), c6 BIGINT, c7 DOUBLE, c8 VARCHAR(20), c9 TEXT) "
               "CHARACTER SET utf8mb4");
    auto q = c->CreateQuery();
    q->SetText("SELECT COUNT(*) FROM details_bench_rows");
    q->Open();
    const qint64 have = q->Field(0).AsInt64();
    q->Close();
    if (have == KRows) return;
    std::fprintf(stderr, "Filling details_bench_rows with %d rows...\n", KRows);
    c->Execute("TRUNCATE TABLE details_bench_rows");
    c->Execute(QStringLiteral("INSERT INTO details_bench_rows SELECT seq, CONCAT('name ', seq), seq % 1000, "
                              "seq * 1.25, '2020-01-01' + INTERVAL seq SECOND, REPEAT(CHAR(65 + seq % 26), 40), "
                              "seq * 1000, seq / 7, 'code', REPEAT('t', seq % 50) FROM seq_1_to_%1")
                   .arg(KRows));
}

// Runs the event loop until Done, without sleeping between deliveries.
void WaitFor(const std::function<bool()>& Done) {
    QEventLoop Loop;
    QTimer Poll;
    QObject::connect(&Poll, &QTimer::timeout, [&] {
        if (Done()) Loop.quit();
    });
    Poll.start(1);
    if (!Done()) Loop.exec();
}

void BM_DataPageRun(benchmark::State& state) {
    RegisterAllLibraries();
    RegisterMySQLLibrary();
    TControlUnit CU{nullptr};
    TMySQLSchema Schema;
    TOptions Options;
    Options.WriteOptionsType(otMySQLView);
    TProjectListItem Item;
    Item.ProjectType = ptSchemaView;
    Item.SourceType = SettingsTypes::ctMySQL;
    auto P = std::make_unique<TSchemaViewProject>();
    P->WriteSourceType("TMySQLConnection");
    auto* Conn = static_cast<TMySQLConnection*>(P->ReadSourceConnection());
    Conn->WriteServerName(GServer.Host);
    Conn->Port = int(GServer.Port);
    Conn->WriteUserName(GServer.User);
    Conn->WritePassword(GServer.Password);
    Conn->WriteDatabase(GServer.Database);
    Item.RunProject = std::move(P);
    Item.SourcePassword = GServer.Password;
    TViewLayout Layout;
    Layout.ActiveRowFilter = false;
    TfSchemaDetails Form;
    Form.CurPMItem = &Item;
    Form.ViewLayout = &Layout;
    Form.resize(1000, 700);
    Form.show();
    Form.SetScriptMgr(&Schema, &Options);
    int Changes = 0;
    QObject::connect(Form.DataModel, &QAbstractItemModel::rowsInserted, [&] { ++Changes; });
    QObject::connect(Form.DataModel, &QAbstractItemModel::modelReset, [&] {
        if (Form.DataModel->rowCount() > 0) ++Changes;
    });
    qint64 Rows = 0;
    int LastChanges = 0;
    for (auto _ : state) {
        Form.SetQuery(QString::fromLatin1(KSelect), false);
        Changes = 0;
        Form.RunQuery();
        WaitFor([&] { return Form.ActiveLoads == 0 && !Form.AnyActiveDataRows(); });
        if (Form.AnyFailedDataRows() || Form.DataModel->rowCount() != KRows) {
            state.SkipWithError("the run did not deliver every row");
            break;
        }
        Rows += Form.DataModel->rowCount();
        LastChanges = Changes;
    }
    state.counters["rows/s"] = benchmark::Counter(double(Rows), benchmark::Counter::kIsRate);
    state.counters["row_count_changes"] = LastChanges;
}

void BM_DbQueryStream(benchmark::State& state) {
    auto c = CreateDbConnection(MariaDbParams(GServer));
    c->Open();
    auto q = c->CreateQuery();
    q->SetText(QString::fromLatin1(KSelect));
    qint64 Rows = 0;
    for (auto _ : state) {
        q->Open();
        qsizetype Chars = 0;
        for (; !q->Eof(); q->Next()) {
            for (int I = 0; I < q->FieldCount(); ++I)
                Chars += q->Field(I).AsString().size();
            ++Rows;
        }
        q->Close();
        benchmark::DoNotOptimize(Chars);
    }
    state.counters["rows/s"] = benchmark::Counter(double(Rows), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_DataPageRun)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DbQueryStream)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (!FindBenchServer(GServer, "ZELVO_MARIADB_HOST, _PORT, _USER, _PASSWORD and _DATABASE")) return 1;
    try {
        EnsureTable();
    } catch (const EDbError& e) {
        std::fprintf(stderr, "Cannot prepare the benchmark table: %s\n", e.what());
        return 1;
    }
    return RunWidgetBenchmarks(argc, argv);
}
