// Loads a dictionary made in code (2,000 tables of 20 columns, a LOB column each, a primary key and three indexes
// per table, a foreign key in every third, 100 tables of 50 partitions, 500 views with their columns, 1,000
// procedures of 200 source lines) through the Oracle schema loader over a scripted connection, and walks the same
// answers with bare data-access queries that read every value as text. The loader should stay within twice the
// bare walk: each family is one query read front to back, with its rows attached by key. BM_LoadAgainstWalk times
// both in turns within each iteration, for a ratio that the load of a shared machine sways less.
//
// The same load also runs through the Oracle provider over the client library double of the tests (the answers
// written to a fixture file it serves), so the provider's handles, defines, 25-row fetches, LOB reads and number
// and date conversions are timed against the replay driver: BM_ClientAgainstReplay's "ratio" should stay within
// 1.5. Both time the load alone; the double readies its answers in one load before, whose model must equal the
// replay's. That ratio is the provider's own cost over the double, which answers in memory: it says nothing of a
// real client, whose time goes to its round trips to the server (fewer with the prefetch of rows and LOB lengths the
// provider sets), so it shows no goal met on a real server.
//
//   build-bench/bench/oracle_load_bench
#include "core/settings/base_connection.h"
#include "oracle/oracle_load.h"
#include "oracle/oracle_physical_connect.h"
#include "platform/dac/db_query.h"
#include "platform/dac/scripted_connection.h"
#include "schema/mapper/mapper_registration.h"
#include "schema/oracle/oracle_registration.h"
#include "schema/oracle/oracle_schema.h"
#include "tests/support/oci_double_scope.h"
#include "tests/support/snapshot_round_trip.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace {

constexpr int KTables = 2000;
constexpr int KColumns = 20;
constexpr int KViews = 500;
constexpr int KViewColumns = 5;
constexpr int KPartitionedTables = 100;
constexpr int KPartitions = 50;
constexpr int KProcedures = 1000;
constexpr int KSourceLines = 200;

using TRow = std::vector<std::optional<QByteArray>>;

TDbFieldDef Def(const char* Name, TDbFieldKind Kind = TDbFieldKind::WideString) {
    TDbFieldDef D;
    D.Name = QLatin1String(Name);
    D.Kind = Kind;
    return D;
}

std::optional<QByteArray> V(const QString& Text) {
    return Text.toUtf8();
}

std::optional<QByteArray> V(const char* Text) {
    return Text ? std::optional<QByteArray>(QByteArray(Text)) : std::nullopt;
}

QString TableName(int I) {
    return QStringLiteral("T%1").arg(I, 4, 10, QLatin1Char('0'));
}

TDbFixtureRecord Record(const QString& Statement, QList<TDbFieldDef> Columns, std::vector<TRow> Rows) {
    TDbFixtureRecord R;
    R.Lines = {Statement};
    R.Columns = std::move(Columns);
    R.Rows = std::move(Rows);
    return R;
}

TDbFixtureRecord Answer(const QString& Statement) {
    if (Statement.startsWith(u"Select version")) return Record(Statement, {Def("version")}, {{V("19.0.0.0.0")}});
    if (Statement.startsWith(u"Select tbls.table_name")) {
        QList<TDbFieldDef> Cols;
        for (int I = 0; I < 49; ++I)
            Cols << Def("c", I >= 8 && I <= 11 ? TDbFieldKind::FmtBcd : TDbFieldKind::WideString);
        std::vector<TRow> Rows;
        for (int T = 0; T < KTables; ++T) {
            TRow Row(49);
            Row[0] = V(TableName(T));
            Row[1] = V("SCOTT");
            Row[3] = V("USERS");
            Row[8] = V("10");
            Row[9] = V("40");
            Row[12] = V("65536");
            Row[19] = V("YES");
            Row[29] = V("NO");
            Row[31] = V("DEFAULT");
            Row[48] = V("NO");
            Rows.push_back(std::move(Row));
        }
        return Record(Statement, Cols, std::move(Rows));
    }
    if (Statement.startsWith(u"Select cols.owner, cols.table_name")) {
        QList<TDbFieldDef> Cols;
        for (int I = 0; I < 23; ++I)
            Cols << Def("c", (I == 2 || (I >= 7 && I <= 10)) ? TDbFieldKind::FmtBcd : TDbFieldKind::WideString);
        std::vector<TRow> Rows;
        for (int T = 0; T < KTables; ++T)
            for (int C = 1; C <= KColumns; ++C) {
                TRow Row(23);
                Row[0] = V("SCOTT");
                Row[1] = V(TableName(T));
                Row[2] = V(QString::number(C));
                Row[3] = V(QStringLiteral("COL%1").arg(C));
                Row[5] = V(C == KColumns ? "CLOB" : C % 2 ? "NUMBER" : "VARCHAR2");
                Row[7] = V("22");
                Row[10] = V("20");
                Row[11] = V("B");
                Row[12] = V("Y");
                Row[14] = V("NO");
                Row[15] = V("NO");
                Rows.push_back(std::move(Row));
            }
        return Record(Statement, Cols, std::move(Rows));
    }
    if (Statement.startsWith(u"Select l.owner")) {
        QList<TDbFieldDef> Cols;
        for (int I = 0; I < 20; ++I)
            Cols << Def("c", I >= 6 && I <= 9 ? TDbFieldKind::FmtBcd : TDbFieldKind::WideString);
        std::vector<TRow> Rows;
        for (int T = 0; T < KTables; ++T) {
            TRow Row(20);
            Row[0] = V("SCOTT");
            Row[1] = V(TableName(T));
            Row[2] = V(QStringLiteral("COL%1").arg(KColumns));
            Row[3] = V("SYS_LOB0000000001C00020$$");
            Row[4] = V("USERS");
            Row[6] = V("8192");
            Row[10] = V("NO");
            Row[15] = V("YES");
            Rows.push_back(std::move(Row));
        }
        return Record(Statement, Cols, std::move(Rows));
    }
    if (Statement.startsWith(u"Select vws.view_name")) {
        QList<TDbFieldDef> Cols;
        for (int I = 0; I < 12; ++I)
            Cols << Def("c", I == 2 ? TDbFieldKind::DateTime : TDbFieldKind::WideString);
        std::vector<TRow> Rows;
        for (int I = 0; I < KViews; ++I) {
            TRow Row(12);
            Row[0] = V(QStringLiteral("V%1").arg(I, 4, 10, QLatin1Char('0')));
            Row[1] = V("SCOTT");
            Row[2] = V("2020-01-02 03:04:05");
            Row[3] = V("select col1, col2 from t0001");
            Row[10] = V("VALID");
            Rows.push_back(std::move(Row));
        }
        return Record(Statement, Cols, std::move(Rows));
    }
    if (Statement.startsWith(u"SELECT vcols.owner")) {
        std::vector<TRow> Rows;
        for (int I = 0; I < KViews; ++I)
            for (int C = 1; C <= KViewColumns; ++C)
                Rows.push_back({V("SCOTT"), V(QStringLiteral("V%1").arg(I, 4, 10, QLatin1Char('0'))),
                                V(QStringLiteral("COL%1").arg(C)), V(QString::number(C)), V("NO")});
        return Record(Statement,
                      {Def("owner"), Def("table_name"), Def("column_name"), Def("column_id", TDbFieldKind::FmtBcd),
                       Def("hidden_column")},
                      std::move(Rows));
    }
    if (Statement.startsWith(u"SELECT cons.owner")) {
        QList<TDbFieldDef> Cols;
        for (int I = 0; I < 17; ++I)
            Cols << Def("c", I == 12 ? TDbFieldKind::FmtBcd : TDbFieldKind::WideString);
        std::vector<TRow> Rows;
        for (int T = 0; T < KTables; ++T) {
            TRow Row(17);
            Row[0] = V("SCOTT");
            Row[1] = V(TableName(T));
            Row[2] = V(QStringLiteral("PK_") + TableName(T));
            Row[3] = V("P");
            Row[5] = V("ENABLED");
            Row[6] = V("USER NAME");
            Row[9] = V("VALIDATED");
            Row[11] = V("COL1");
            Row[12] = V("1");
            Row[13] = V("SCOTT");
            Row[14] = V(QStringLiteral("PK_") + TableName(T));
            Rows.push_back(std::move(Row));
        }
        return Record(Statement, Cols, std::move(Rows));
    }
    if (Statement.startsWith(u"Select inds.owner")) {
        QList<TDbFieldDef> Cols;
        for (int I = 0; I < 45; ++I)
            Cols << Def("c",
                        (I == 19 || I == 22 || I == 23 || I == 29) ? TDbFieldKind::FmtBcd : TDbFieldKind::WideString);
        std::vector<TRow> Rows;
        for (int T = 0; T < KTables; ++T)
            for (const QString& Name : {QStringLiteral("IX1_"), QStringLiteral("IX2_"), QStringLiteral("PK_")}) {
                TRow Row(45);
                Row[0] = V("SCOTT");
                Row[1] = V(Name + TableName(T));
                Row[2] = V("NORMAL");
                Row[3] = V("SCOTT");
                Row[4] = V(TableName(T));
                Row[5] = V("TABLE");
                Row[6] = V("N");
                Row[7] = V(Name == u"PK_" ? "UNIQUE" : "NONUNIQUE");
                Row[8] = V("VALID");
                Row[11] = V("USERS");
                Row[16] = V("SCOTT");
                Row[17] = V(TableName(T));
                Row[18] = V(Name == u"IX2_" ? "COL2" : "COL1");
                Row[19] = V("1");
                Row[20] = V("ASC");
                Row[22] = V("2");
                Row[23] = V("255");
                Row[29] = V("10");
                Row[33] = V("YES");
                Row[38] = V("NO");
                Rows.push_back(std::move(Row));
            }
        return Record(Statement, Cols, std::move(Rows));
    }
    if (Statement.startsWith(u"Select cons.owner")) {
        QList<TDbFieldDef> Cols;
        for (int I = 0; I < 14; ++I)
            Cols << Def("c", I == 11 ? TDbFieldKind::FmtBcd : TDbFieldKind::WideString);
        std::vector<TRow> Rows;
        for (int T = 3; T < KTables; T += 3) {
            TRow Row(14);
            Row[0] = V("SCOTT");
            Row[1] = V(TableName(T));
            Row[2] = V(QStringLiteral("FK_") + TableName(T));
            Row[3] = V("SCOTT");
            Row[4] = V(QStringLiteral("PK_") + TableName(0));
            Row[9] = V("VALIDATED");
            Row[10] = V("COL1");
            Row[11] = V("1");
            Row[12] = V("NO ACTION");
            Row[13] = V("ENABLED");
            Rows.push_back(std::move(Row));
        }
        std::sort(Rows.begin(), Rows.end(), [](const TRow& A, const TRow& B) { return *A[2] < *B[2]; });
        return Record(Statement, Cols, std::move(Rows));
    }
    if (Statement.startsWith(u"Select p.table_owner, p.table_name, p.partition_name")) {
        QList<TDbFieldDef> Cols;
        for (int I = 0; I < 30; ++I)
            Cols << Def("c", (I == 3 || I == 25) ? TDbFieldKind::FmtBcd : TDbFieldKind::WideString);
        std::vector<TRow> Rows;
        for (int T = 0; T < KPartitionedTables; ++T)
            for (int P = 1; P <= KPartitions; ++P) {
                TRow Row(30);
                Row[0] = V("SCOTT");
                Row[1] = V(TableName(T));
                Row[2] = V(QStringLiteral("P%1").arg(P));
                Row[3] = V(QString::number(P));
                Row[6] = V("USERS");
                Row[7] = V("NO");
                Row[16] = V("YES");
                Row[23] = V(QString::number(P * 1000));
                Row[25] = V("10");
                Rows.push_back(std::move(Row));
            }
        return Record(Statement, Cols, std::move(Rows));
    }
    if (Statement.startsWith(u"Select objs.object_type")) {
        std::vector<TRow> Rows;
        for (int I = 0; I < KProcedures; ++I)
            Rows.push_back({V("PROCEDURE"), V("SCOTT"), V(QStringLiteral("P%1").arg(I, 4, 10, QLatin1Char('0'))),
                            V("VALID"), V("2020-01-02 03:04:05")});
        return Record(Statement,
                      {Def("object_type"), Def("owner"), Def("object_name"), Def("status"),
                       Def("last_ddl_time", TDbFieldKind::DateTime)},
                      std::move(Rows));
    }
    if (Statement.startsWith(u"Select s.type")) {
        std::vector<TRow> Rows;
        for (int I = 0; I < KProcedures; ++I)
            for (int Line = 1; Line <= KSourceLines; ++Line)
                Rows.push_back({V("PROCEDURE"), V("SCOTT"), V(QStringLiteral("P%1").arg(I, 4, 10, QLatin1Char('0'))),
                                V(QStringLiteral("  x := x + %1; -- a line of the procedure body\n").arg(Line)),
                                V(QString::number(Line))});
        return Record(Statement,
                      {Def("type"), Def("owner"), Def("name"), Def("text", TDbFieldKind::WideMemo),
                       Def("line", TDbFieldKind::FmtBcd)},
                      std::move(Rows));
    }
    return Record(Statement, {Def("c")}, {});
}

// The statements of a load, found by loading over answers for those already known until no new one is asked.
struct TDictionary {
    std::vector<TDbFixtureRecord> Records;

    TDictionary() {
        QStringList Known;
        for (;;) {
            TOracleConnection Settings;
            Settings.WriteServerName(QStringLiteral("h"));
            Settings.WriteServiceName(QStringLiteral("ORCL"));
            TScriptedDbConnection* Scripted = nullptr;
            TOraclePhysicalConnect Conn([&](const TDbConnectParams& P) {
                auto Db = std::make_unique<TScriptedDbConnection>(TDbScriptMode::Lenient, P);
                Scripted = Db.get();
                return Db;
            });
            for (const QString& S : Known)
                Scripted->AddRecord(Answer(S));
            Conn.SetConnection(&Settings);
            TOracleLoad Load(&Conn);
            Load.LoadSchema();
            bool Grew = false;
            for (const QString& S : Scripted->Asked())
                if (!Known.contains(S)) {
                    Known << S;
                    Grew = true;
                }
            if (!Grew) break;
        }
        for (const QString& S : Known)
            Records.push_back(Answer(S));
    }
};

const TDictionary& Dictionary() {
    static const TDictionary D;
    return D;
}

std::unique_ptr<TScriptedDbConnection> Replay(const TDbConnectParams& P) {
    auto Db = std::make_unique<TScriptedDbConnection>(TDbScriptMode::Strict, P);
    for (const TDbFixtureRecord& R : Dictionary().Records)
        Db->AddRecord(R);
    return Db;
}

void BM_OracleLoadSchema(benchmark::State& State) {
    RegisterMapperClasses();
    RegisterOracleClasses();
    Dictionary();
    TOracleConnection Settings;
    Settings.WriteServerName(QStringLiteral("h"));
    Settings.WriteServiceName(QStringLiteral("ORCL"));
    for (auto _ : State) {
        State.PauseTiming();
        // the recorded answers are copied in before the clock runs, as the bare walk's are: a server holds them
        // already
        std::unique_ptr<TScriptedDbConnection> Ready = Replay(TDbConnectParams{});
        auto Conn = std::make_unique<TOraclePhysicalConnect>([&Ready](const TDbConnectParams& P) {
            if (Ready) return std::move(Ready);
            return Replay(P);
        });
        Conn->SetConnection(&Settings);
        auto Load = std::make_unique<TOracleLoad>(Conn.get());
        State.ResumeTiming();
        if (!Load->LoadSchema()) State.SkipWithError(Load->ErrorMsg().toStdString().c_str());
        benchmark::DoNotOptimize(Load->Schema());
        // freeing the model and the recorded answers is not the load's cost
        State.PauseTiming();
        Load.reset();
        Conn.reset();
        State.ResumeTiming();
    }
    State.counters["tables/s"] = benchmark::Counter(double(KTables), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_OracleLoadSchema)->Unit(benchmark::kMillisecond);

// The same answers read by plain queries, every value as text: the floor the loader is measured against.
qint64 WalkAnswers(TScriptedDbConnection& Db) {
    qint64 Chars = 0;
    for (const TDbFixtureRecord& R : Dictionary().Records) {
        auto Q = Db.CreateQuery();
        Q->SQL() = R.Lines;
        for (Q->Open(); !Q->Eof(); Q->Next())
            for (int I = 0; I < Q->FieldCount(); ++I)
                if (!Q->Field(I).IsNull()) Chars += Q->Field(I).AsString().size();
    }
    return Chars;
}

void BM_BareDacWalk(benchmark::State& State) {
    Dictionary();
    for (auto _ : State) {
        State.PauseTiming();
        auto Db = Replay(TDbConnectParams{});
        State.ResumeTiming();
        benchmark::DoNotOptimize(WalkAnswers(*Db));
        State.PauseTiming();
        Db.reset();
        State.ResumeTiming();
    }
    State.counters["tables/s"] = benchmark::Counter(double(KTables), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BareDacWalk)->Unit(benchmark::kMillisecond);

using TClock = std::chrono::steady_clock;

double SecondsSince(TClock::time_point Start) {
    return std::chrono::duration<double>(TClock::now() - Start).count();
}

// Runs Measured and Floor (each answering the seconds it timed) in every iteration, taking turns at going first, so
// that both meet the same state of a shared machine; the time is Measured's, "ratio" its total over Floor's.
void InTurns(benchmark::State& State, const std::function<double()>& Measured, const std::function<double()>& Floor) {
    double MeasuredSeconds = 0;
    double FloorSeconds = 0;
    bool MeasuredFirst = true;
    for (auto _ : State) {
        double This = 0;
        if (MeasuredFirst) {
            This = Measured();
            FloorSeconds += Floor();
        } else {
            FloorSeconds += Floor();
            This = Measured();
        }
        MeasuredFirst = !MeasuredFirst;
        MeasuredSeconds += This;
        State.SetIterationTime(This);
    }
    State.counters["ratio"] = FloorSeconds > 0 ? MeasuredSeconds / FloorSeconds : 0;
}

TOracleConnection& BenchSettings() {
    RegisterMapperClasses();
    RegisterOracleClasses();
    Dictionary();
    static TOracleConnection Settings;
    Settings.WriteServerName(QStringLiteral("h"));
    Settings.WriteServiceName(QStringLiteral("ORCL"));
    return Settings;
}

// Loads over Conn set to Settings, Load keeping the model; the seconds the load took, without freeing the model or
// ending the session.
double TimedLoad(benchmark::State& State, TOraclePhysicalConnect& Conn, TOracleConnection& Settings,
                 std::optional<TOracleLoad>& Load) {
    Conn.SetConnection(&Settings);
    Load.emplace(&Conn);
    const auto Start = TClock::now();
    if (!Load->LoadSchema()) State.SkipWithError(Load->ErrorMsg().toStdString().c_str());
    benchmark::DoNotOptimize(Load->Schema());
    return SecondsSince(Start);
}

// A connection over the replay driver, its answers copied in before the clock runs.
std::unique_ptr<TOraclePhysicalConnect> ReplayConnect() {
    auto Ready = std::make_shared<std::unique_ptr<TScriptedDbConnection>>(Replay(TDbConnectParams{}));
    return std::make_unique<TOraclePhysicalConnect>([Ready](const TDbConnectParams& P) {
        if (*Ready) return std::move(*Ready);
        return Replay(P);
    });
}

// One load over the replay driver; the seconds it took.
double TimedReplayLoad(benchmark::State& State, TOracleConnection& Settings) {
    const std::unique_ptr<TOraclePhysicalConnect> Conn = ReplayConnect();
    std::optional<TOracleLoad> Load;
    return TimedLoad(State, *Conn, Settings, Load);
}

// A load and a bare walk in each iteration.
void BM_LoadAgainstWalk(benchmark::State& State) {
    TOracleConnection& Settings = BenchSettings();
    InTurns(
        State, [&] { return TimedReplayLoad(State, Settings); },
        [] {
            auto Db = Replay(TDbConnectParams{});
            const auto Start = TClock::now();
            benchmark::DoNotOptimize(WalkAnswers(*Db));
            return SecondsSince(Start);
        });
}
BENCHMARK(BM_LoadAgainstWalk)->Unit(benchmark::kMillisecond)->UseManualTime();

// The dictionary as a fixture file the double serves, and the settings that lead the provider to the double.
struct TClientSide {
    QTemporaryDir Dir;
    QString Path = Dir.filePath(QStringLiteral("dictionary.fixture"));
    std::unique_ptr<TOciDoubleScope> Scope;
    TClientSide() {
        QFile F(Path);
        if (F.open(QIODevice::WriteOnly))
            for (const TDbFixtureRecord& R : Dictionary().Records)
                F.write(FormatDbFixtureRecord(R).toUtf8());
        F.close();
        Scope = std::make_unique<TOciDoubleScope>(OciDoubleFolder(), QStringList{Path});
    }
};

// One load through the client; the seconds it took.
double TimedClientLoad(benchmark::State& State, TOracleConnection& Settings) {
    TOraclePhysicalConnect Conn;
    std::optional<TOracleLoad> Load;
    return TimedLoad(State, Conn, Settings, Load);
}

// One load through the client before the clock runs, as a server holds its data already: the double reads its
// answers at the first session and converts each one's rows when first asked for them. Its model must be the
// replay load's, or the two would not be timed on the same work.
void WarmUp(benchmark::State& State, TOracleConnection& Settings) {
    TOraclePhysicalConnect Client;
    std::optional<TOracleLoad> ClientLoad;
    TimedLoad(State, Client, Settings, ClientLoad);
    const std::unique_ptr<TOraclePhysicalConnect> Replayed = ReplayConnect();
    std::optional<TOracleLoad> ReplayLoad;
    TimedLoad(State, *Replayed, Settings, ReplayLoad);
    const QString Difference = ClientLoad->Schema() && ReplayLoad->Schema()
                                   ? ModelDifference(ReplayLoad->Schema(), ClientLoad->Schema())
                                   : QStringLiteral("no model");
    if (!Difference.isEmpty())
        State.SkipWithError(
            ("The load through the client differs from the replay load: " + Difference).toStdString().c_str());
}

void BM_OracleLoadThroughClient(benchmark::State& State) {
    TOracleConnection& Settings = BenchSettings();
    TClientSide Client;
    WarmUp(State, Settings);
    for (auto _ : State)
        State.SetIterationTime(TimedClientLoad(State, Settings));
    State.counters["tables/s"] = benchmark::Counter(double(KTables), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_OracleLoadThroughClient)->Unit(benchmark::kMillisecond)->UseManualTime();

// A load through the client and one over the replay driver in each iteration.
void BM_ClientAgainstReplay(benchmark::State& State) {
    TOracleConnection& Settings = BenchSettings();
    TClientSide Client;
    WarmUp(State, Settings);
    InTurns(
        State, [&] { return TimedClientLoad(State, Settings); }, [&] { return TimedReplayLoad(State, Settings); });
}
BENCHMARK(BM_ClientAgainstReplay)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
