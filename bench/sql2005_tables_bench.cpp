// Loads the tables of a SQL Server 2014 database (three partition rows and twelve columns per table) through the
// table and column families over a scripted connection, and reports tables/s. Each family reads one query and
// walks it in step with the ordered Tables list, so the time should grow with the number of rows, never with a
// lookup per row.
//
//   build/bench/sql2005_tables_bench
#include "core/options/options.h"
#include "core/settings/base_connection.h"
#include "platform/dac/scripted_connection.h"
#include "schema/sqlserver/sqlserver_registration.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "sqlserver/connect/sql_physical_connect.h"
#include "sqlserver/load/sql2005_load.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

using TRow = std::vector<std::optional<QByteArray>>;

std::optional<QByteArray> Num(qint64 Value) {
    return QByteArray::number(Value);
}
std::optional<QByteArray> Text(const QString& Value) {
    return Value.toUtf8();
}

TDbFieldDef Def(const char* Name, TDbFieldKind Kind) {
    TDbFieldDef D;
    D.Name = QLatin1String(Name);
    D.Kind = Kind;
    return D;
}

// Two filegroups, so that the table query joins the data spaces and partitions.
TDbFixtureRecord GroupCount() {
    TDbFixtureRecord Groups;
    Groups.Lines << QStringLiteral("Select Count(*) From sys.filegroups WITH (NOLOCK)");
    Groups.Columns << Def("n", TDbFieldKind::Int32);
    Groups.Rows.push_back({Num(2)});
    return Groups;
}

// A loader on a scripted 2014 server; unknown statements answer empty results.
struct TBenchScene {
    TBenchScene() {
        RegisterSQLServerClasses();
        Options.WriteOptionsType(OptionTypes::otSSComp);
        static_cast<TCustomSQLSvrTableOptions*>(Options.ReadTableOptions())->SetIgnoreFileGroups(false);
        Settings.WriteServerName("S");
        Settings.WriteDatabase("D");
        Settings.WriteUseWinAuth(false);
        Settings.WriteUserName("sa");
        Conn = std::make_unique<TSQLPhysicalConnect>([this](const TDbConnectParams& P) {
            auto Db = std::make_unique<TScriptedDbConnection>(TDbScriptMode::Lenient, P);
            Scripted = Db.get();
            return Db;
        });
        Conn->SetConnection(&Settings);
        TDbFixtureRecord Version;
        Version.Lines << QStringLiteral("SELECT SERVERPROPERTY('productversion'), SERVERPROPERTY('edition')");
        Version.Columns << Def("v", TDbFieldKind::WideString) << Def("e", TDbFieldKind::WideString);
        Version.Rows.push_back({Text(QStringLiteral("12.0.6024.0")), Text(QStringLiteral("Enterprise Edition"))});
        Scripted->AddRecord(Version);
        Load = std::make_unique<TSQL2005Load>(Conn.get());
        Load->LoadOptions = &Options;
        Load->WriteSchema(std::make_unique<TSQL2014Schema>());
    }

    TSQLConnection Settings;
    TOptions Options;
    TScriptedDbConnection* Scripted = nullptr;
    std::unique_ptr<TSQLPhysicalConnect> Conn;
    std::unique_ptr<TSQL2005Load> Load;
};

// The statements the families send, as a dry run against empty answers asks them.
struct TStatements {
    QString Tables;
    QString Columns;
};

TStatements AskedStatements() {
    TBenchScene Dry;
    Dry.Scripted->AddRecord(GroupCount());
    Dry.Load->LoadTables();
    Dry.Load->FetchColumns();
    TStatements S;
    for (const QString& Statement : Dry.Scripted->Asked()) {
        if (Statement.startsWith(QLatin1String("Select tbl.object_id, tbl.name"))) S.Tables = Statement;
        if (Statement.startsWith(QLatin1String("Select tbl.object_id, col.column_id"))) S.Columns = Statement;
    }
    return S;
}

void AddCatalog(TScriptedDbConnection& Db, const TStatements& S, int Tables) {
    Db.AddRecord(GroupCount());

    TDbFixtureRecord T;
    T.Lines << S.Tables;
    for (const char* Name :
         {"object_id", "name", "owner", "principal", "modify_date", "tablegroup", "textimagegroup", "partitioncol"})
        T.Columns << Def(Name, QByteArray(Name) == "object_id" ? TDbFieldKind::Int32 : TDbFieldKind::WideString);
    T.Columns[4].Kind = TDbFieldKind::DateTime;
    T.Columns << Def("IsMSShipped", TDbFieldKind::Boolean) << Def("filestream", TDbFieldKind::WideString)
              << Def("data_compression", TDbFieldKind::UInt8) << Def("partition_number", TDbFieldKind::Int32)
              << Def("lock_escalation", TDbFieldKind::UInt8)
              << Def("is_track_columns_updated_on", TDbFieldKind::Boolean)
              << Def("is_memory_optimized", TDbFieldKind::Boolean) << Def("durability", TDbFieldKind::UInt8)
              << Def("durability_desc", TDbFieldKind::WideString);
    for (int I = 1; I <= Tables; ++I)
        for (int P = 1; P <= 3; ++P)
            T.Rows.push_back({Num(1000 + I), Text(QStringLiteral("Table%1").arg(I)), Text(QStringLiteral("dbo")),
                              std::nullopt, Text(QStringLiteral("2020-01-02 03:04:05")),
                              Text(QStringLiteral("PS_Main")), Text(QStringLiteral("PRIMARY")), Num(2), Num(0),
                              std::nullopt, Num(P == 1 ? 2 : 1), Num(P), Num(0), std::nullopt, Num(0), Num(0),
                              Text(QStringLiteral("SCHEMA_AND_DATA"))});
    Db.AddRecord(T);

    TDbFixtureRecord C;
    C.Lines << S.Columns;
    for (int N = 0; N < 33; ++N)
        C.Columns << Def("c", N == 2 || N == 8 || N == 12 || N == 22 ? TDbFieldKind::WideString : TDbFieldKind::Int32);
    for (int I = 1; I <= Tables; ++I)
        for (int Col = 1; Col <= 12; ++Col) {
            TRow R(33);
            R[0] = Num(1000 + I);
            R[1] = Num(Col);
            R[2] = Text(QStringLiteral("Column%1").arg(Col));
            R[3] = Num(Col % 2 ? 56 : 231);
            R[4] = R[3];
            R[5] = Num(Col % 2 ? 4 : 100);
            R[6] = Num(Col % 2 ? 10 : 0);
            R[7] = Num(0);
            if (Col % 2 == 0) R[8] = Text(QStringLiteral("Latin1_General_CI_AS"));
            for (const int N : {9, 10, 11, 13, 14, 15, 16, 23, 26, 27, 29, 30, 31, 32})
                R[size_t(N)] = Num(0);
            if (Col == 1) R[12] = Text(QStringLiteral("(1, 1)"));
            R[28] = Text(QString());
            C.Rows.push_back(std::move(R));
        }
    Db.AddRecord(C);
}

void BM_Sql2005TablesAndColumns(benchmark::State& State) {
    const int Tables = int(State.range(0));
    const TStatements S = AskedStatements();
    if (S.Tables.isEmpty() || S.Columns.isEmpty()) {
        State.SkipWithError("the families asked no table or column query");
        return;
    }
    for (auto _ : State) {
        State.PauseTiming();
        TBenchScene Scene;
        AddCatalog(*Scene.Scripted, S, Tables);
        State.ResumeTiming();
        const bool Loaded = Scene.Load->LoadTables() && Scene.Load->FetchColumns();
        State.PauseTiming();
        if (!Loaded || static_cast<TSQLSvrBaseSchema*>(Scene.Load->Schema())->Tables()->Count() != Tables)
            State.SkipWithError("the load failed");
        State.ResumeTiming();
    }
    State.counters["tables/s"] =
        benchmark::Counter(double(Tables) * double(State.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_Sql2005TablesAndColumns)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
