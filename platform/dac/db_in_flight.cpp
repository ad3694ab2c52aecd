#include "platform/dac/db_in_flight.h"

#include "platform/dac/db_connection.h"
#include "platform/dac/db_connection_factory.h"
#include "platform/dac/db_error.h"

#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>

namespace {

struct TEntry {
    TDbStatementInFlight Statement;
    qint64 StartMs = 0;
    // A streamed read between two waits for a row: the program, not the server, has it.
    bool Idle = false;
};

struct TRegistry {
    std::mutex Lock;
    std::map<quint64, TEntry> Entries;
    quint64 NextKey = 1;
    QElapsedTimer Clock;
    TRegistry() { Clock.start(); }
};

// Never destroyed: a worker still waiting on its server when the program ends leaves its statement after that.
TRegistry& Registry() {
    static TRegistry* const R = new TRegistry;
    return *R;
}

// The threads out asking the servers, which the program's end waits for.
struct TProbes {
    std::mutex Lock;
    std::condition_variable Ended;
    int Out = 0;
};

TProbes& Probes() {
    static TProbes* const P = new TProbes;
    return *P;
}

// Set while this thread asks a server about statements: its own questions are no statements of the run.
thread_local int tlAsking = 0;

struct TAskingScope {
    TAskingScope() { ++tlAsking; }
    ~TAskingScope() { --tlAsking; }
    TAskingScope(const TAskingScope&) = delete;
    TAskingScope& operator=(const TAskingScope&) = delete;
};

} // namespace

TDbProbeCount::TDbProbeCount() {
    TProbes& P = Probes();
    std::lock_guard<std::mutex> Guard(P.Lock);
    ++P.Out;
}

TDbProbeCount::~TDbProbeCount() {
    TProbes& P = Probes();
    std::lock_guard<std::mutex> Guard(P.Lock);
    if (--P.Out == 0) P.Ended.notify_all();
}

bool DbProbesEnded(int WithinMs) {
    TProbes& P = Probes();
    std::unique_lock<std::mutex> Guard(P.Lock);
    return P.Ended.wait_for(Guard, std::chrono::milliseconds(std::max(WithinMs, 0)), [&] { return P.Out == 0; });
}

namespace {

quint64 Enter(const TDbConnection& Connection, const QString& Sql, bool Idle) {
    if (tlAsking) return 0;
    TRegistry& R = Registry();
    TEntry E{{0, Connection.Params(), Sql, Connection.ServerSession(), 0}, 0, Idle};
    std::lock_guard<std::mutex> Guard(R.Lock);
    E.StartMs = R.Clock.elapsed();
    const quint64 Key = E.Statement.Key = R.NextKey++;
    R.Entries.emplace(Key, std::move(E));
    return Key;
}

void Leave(quint64 Key) {
    if (Key == 0) return;
    TRegistry& R = Registry();
    std::lock_guard<std::mutex> Guard(R.Lock);
    R.Entries.erase(Key);
}

} // namespace

TDbInFlightScope::TDbInFlightScope(const TDbConnection& Connection, const QString& Sql)
    : FKey(Enter(Connection, Sql, false)) {}

TDbInFlightScope::~TDbInFlightScope() {
    Leave(FKey);
}

TDbStreamInFlight::TDbStreamInFlight(const TDbConnection& Connection, const QString& Sql)
    : FKey(Enter(Connection, Sql, true)) {}

TDbStreamInFlight::~TDbStreamInFlight() {
    Leave(FKey);
}

void TDbStreamInFlight::Waiting(bool Value) {
    if (FKey == 0) return;
    TRegistry& R = Registry();
    std::lock_guard<std::mutex> Guard(R.Lock);
    const auto It = R.Entries.find(FKey);
    if (It == R.Entries.end()) return;
    It->second.Idle = !Value;
    if (Value) It->second.StartMs = R.Clock.elapsed();
}

std::vector<TDbStatementInFlight> DbStatementsInFlight() {
    TRegistry& R = Registry();
    std::lock_guard<std::mutex> Guard(R.Lock);
    std::vector<TDbStatementInFlight> Out;
    Out.reserve(R.Entries.size());
    const qint64 Now = R.Clock.elapsed();
    for (const auto& [Key, E] : R.Entries) {
        if (E.Idle) continue;
        Out.push_back(E.Statement);
        Out.back().WaitedMs = Now - E.StartMs;
    }
    return Out;
}

namespace {

// What the server shows of a session.
enum class TSessionState { Runs, Finished, Ending, Gone, Restarted, Unseen };

// The first value of the statement's one row about the session; none where the server has no such session.
std::optional<QString> SessionValue(TDbConnection& Probe, const QString& Sql) {
    auto Q = Probe.CreateQuery();
    Q->SQL() << Sql;
    Q->Open();
    if (Q->Eof()) return std::nullopt;
    return Q->Field(0).AsString();
}

bool IsOneOf(const QString& Value, std::initializer_list<QLatin1String> Words) {
    return std::any_of(Words.begin(), Words.end(),
                       [&](QLatin1String W) { return Value.compare(W, Qt::CaseInsensitive) == 0; });
}

// A connection id is given once in a server's life; a server up for less time than the statement has waited gives
// its ids anew.
TSessionState MySqlSession(TDbConnection& Probe, const TDbServerSession& Session, qint64 WaitedMs) {
    auto Up = Probe.CreateQuery();
    Up->SQL() << QStringLiteral("SHOW GLOBAL STATUS LIKE 'Uptime'");
    Up->Open();
    // Whole seconds: the server has been up for less than one more.
    if (!Up->Eof() && (Up->Field(1).AsString().toLongLong() + 1) * 1000 <= WaitedMs) return TSessionState::Restarted;
    Up->Close();
    const std::optional<QString> Command = SessionValue(
        Probe, QStringLiteral("SELECT COMMAND FROM information_schema.PROCESSLIST WHERE ID = %1").arg(Session.Id));
    if (!Command) return TSessionState::Gone;
    if (IsOneOf(*Command, {QLatin1String("Sleep")})) return TSessionState::Finished;
    // A session shows these for the moment it takes to go away.
    if (IsOneOf(*Command, {QLatin1String("Quit"), QLatin1String("Killed")})) return TSessionState::Ending;
    return TSessionState::Runs;
}

TSessionState SqlServerSession(TDbConnection& Probe, const TDbServerSession& Session) {
    // Without VIEW SERVER STATE the views show the login's current session only, so another looks gone. A
    // session_id is given again once its session ends: one of another login time is another session.
    auto Q = Probe.CreateQuery();
    Q->SQL() << QStringLiteral("SELECT HAS_PERMS_BY_NAME(NULL, NULL, 'VIEW SERVER STATE'), "
                               "(SELECT CONVERT(varchar(23), login_time, 121) FROM sys.dm_exec_sessions "
                               "WHERE session_id = %1), "
                               "(SELECT TOP 1 status FROM sys.dm_exec_requests WHERE session_id = %1)")
                    .arg(Session.Id);
    Q->Open();
    if (Q->Eof() || Q->Field(0).AsInteger() != 1) return TSessionState::Unseen;
    if (Q->Field(1).IsNull() || Q->Field(1).AsString() != Session.LoginTime) return TSessionState::Gone;
    return Q->Field(2).IsNull() ? TSessionState::Finished : TSessionState::Runs;
}

TSessionState OracleSession(TDbConnection& Probe, const TDbServerSession& Session) {
    // Asked of every instance: behind a cluster's listener the probe may land on another, where the SID is another
    // session's or none. A SID is given again once its session ends, with another SERIAL#.
    auto Q = Probe.CreateQuery();
    Q->SQL() << QStringLiteral("SELECT STATUS, SERIAL# FROM GV$SESSION WHERE INST_ID = %1 AND SID = %2")
                    .arg(Session.Instance)
                    .arg(Session.Id);
    Q->Open();
    if (Q->Eof() || Q->Field(1).AsString().toULongLong() != Session.Serial) return TSessionState::Gone;
    const QString Status = Q->Field(0).AsString();
    if (IsOneOf(Status, {QLatin1String("ACTIVE")})) return TSessionState::Runs;
    if (IsOneOf(Status, {QLatin1String("KILLED"), QLatin1String("SNIPED")})) return TSessionState::Ending;
    return TSessionState::Finished;
}

bool LinkFailed(const EDbError& E) {
    return E.Kind() == TDbErrorKind::Connect || E.Kind() == TDbErrorKind::Lost || E.Kind() == TDbErrorKind::Timeout;
}

} // namespace

bool DbStatementStillRuns(const TDbStatementInFlight& Statement, TDbConnection& Probe, int NoLimitSec, QString& Why) {
    const TAskingScope Asking;
    QElapsedTimer Asked;
    Asked.start();
    const TDbProvider Kind = Statement.Params.Provider;
    QString Unseen;
    TSessionState State = TSessionState::Unseen;
    try {
        Probe.Open();
        if (Statement.ServerSession.Id == 0) {
            Unseen = QStringLiteral("the connection gave no session id to ask the server about");
            auto Q = Probe.CreateQuery();
            Q->SQL() << (Kind == TDbProvider::Oracle ? QStringLiteral("SELECT 1 FROM DUAL")
                                                     : QStringLiteral("SELECT 1"));
            Q->Open();
        } else {
            try {
                State = Kind == TDbProvider::SqlServer ? SqlServerSession(Probe, Statement.ServerSession)
                        : Kind == TDbProvider::Oracle
                            ? OracleSession(Probe, Statement.ServerSession)
                            : MySqlSession(Probe, Statement.ServerSession, Statement.WaitedMs + Asked.elapsed());
            } catch (const EDbError& E) {
                if (LinkFailed(E)) throw;
                Unseen = E.ServerMessage();
            }
            if (State == TSessionState::Unseen)
                Unseen = QStringLiteral("the login may not read %1 (%2)")
                             .arg(Kind == TDbProvider::SqlServer ? QStringLiteral("sys.dm_exec_requests")
                                  : Kind == TDbProvider::Oracle  ? QStringLiteral("GV$SESSION")
                                                                 : QStringLiteral("information_schema.PROCESSLIST"),
                                  Unseen.isEmpty() ? QStringLiteral("it needs VIEW SERVER STATE") : Unseen);
        }
    } catch (const EDbError& E) {
        Why = QStringLiteral("the server does not answer: ") + E.ServerMessage();
        return false;
    }
    switch (State) {
    case TSessionState::Runs:
        return true;
    case TSessionState::Finished:
        // An idle session tells no more: the statement ran and its answer was lost, or it never arrived.
        Why = QStringLiteral("the server is not running it: it finished, or never received it");
        return false;
    case TSessionState::Ending:
        Why = QStringLiteral("the statement's session is ending at the server");
        return false;
    case TSessionState::Gone:
        Why = QStringLiteral("the server no longer has the statement's session");
        return false;
    case TSessionState::Restarted:
        Why = QStringLiteral("the server was restarted after the statement began, so its session is gone");
        return false;
    case TSessionState::Unseen:
        break;
    }
    // Nothing tells whether it still runs: it is given the time its connection allows a statement.
    const int CommandSec = DbCommandTimeoutSec(Statement.Params);
    const int BoundSec = CommandSec > 0 ? CommandSec : NoLimitSec;
    const QString Bound = CommandSec > 0 ? QStringLiteral("its command timeout of %1 s").arg(BoundSec)
                                         : QStringLiteral("the quiet run's timeout of %1 s").arg(BoundSec);
    if (Statement.WaitedMs < qint64(BoundSec) * 1000) {
        Why = QStringLiteral("%1, so it is given %2").arg(Unseen, Bound);
        return true;
    }
    Why = QStringLiteral("%1, and it has waited past %2").arg(Unseen, Bound);
    return false;
}

bool DbStatementStillRuns(const TDbStatementInFlight& Statement, int TimeoutSec, int NoLimitSec, QString& Why) {
    // The probe's connect asks questions of its own (the session's name).
    const TAskingScope Asking;
    TDbConnectParams P = Statement.Params;
    P.ConnectTimeoutSec = P.CommandTimeoutSec = TimeoutSec;
    try {
        auto Db = CreateDbConnection(P);
        return DbStatementStillRuns(Statement, *Db, NoLimitSec, Why);
    } catch (const EDbError& E) {
        Why = QStringLiteral("the server does not answer: ") + E.ServerMessage();
        return false;
    }
}
