#include "platform/dac/db_in_flight.h"

#include "platform/dac/db_connection.h"
#include "platform/dac/db_connection_factory.h"
#include "platform/dac/db_error.h"

#include <QElapsedTimer>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>

namespace {

struct TEntry {
    TDbStatementInFlight Statement;
    qint64 StartMs = 0;
};

struct TRegistry {
    std::mutex Lock;
    std::map<quint64, TEntry> Entries;
    quint64 NextKey = 1;
    QElapsedTimer Clock;
    TRegistry() { Clock.start(); }
};

TRegistry& Registry() {
    static TRegistry R;
    return R;
}

} // namespace

TDbInFlightScope::TDbInFlightScope(const TDbConnection& Connection, const QString& Sql) {
    TRegistry& R = Registry();
    TEntry E{{0, Connection.Params(), Sql, Connection.ServerSessionId(), 0}, 0};
    std::lock_guard<std::mutex> Guard(R.Lock);
    E.StartMs = R.Clock.elapsed();
    FKey = E.Statement.Key = R.NextKey++;
    R.Entries.emplace(FKey, std::move(E));
}

TDbInFlightScope::~TDbInFlightScope() {
    TRegistry& R = Registry();
    std::lock_guard<std::mutex> Guard(R.Lock);
    R.Entries.erase(FKey);
}

std::vector<TDbStatementInFlight> DbStatementsInFlight() {
    TRegistry& R = Registry();
    std::lock_guard<std::mutex> Guard(R.Lock);
    std::vector<TDbStatementInFlight> Out;
    Out.reserve(R.Entries.size());
    const qint64 Now = R.Clock.elapsed();
    for (const auto& [Key, E] : R.Entries) {
        Out.push_back(E.Statement);
        Out.back().WaitedMs = Now - E.StartMs;
    }
    return Out;
}

namespace {

// What the server shows of a session.
enum class TSessionState { Runs, Finished, Ending, Gone, Unseen };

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

TSessionState MySqlSession(TDbConnection& Probe, quint64 Session) {
    const std::optional<QString> Command = SessionValue(
        Probe, QStringLiteral("SELECT COMMAND FROM information_schema.PROCESSLIST WHERE ID = %1").arg(Session));
    if (!Command) return TSessionState::Gone;
    if (IsOneOf(*Command, {QLatin1String("Sleep")})) return TSessionState::Finished;
    // A session shows these for the moment it takes to go away.
    if (IsOneOf(*Command, {QLatin1String("Quit"), QLatin1String("Killed")})) return TSessionState::Ending;
    return TSessionState::Runs;
}

TSessionState SqlServerSession(TDbConnection& Probe, quint64 Session) {
    // Without VIEW SERVER STATE the views show the login's current session only, so another looks gone.
    auto Q = Probe.CreateQuery();
    Q->SQL() << QStringLiteral("SELECT HAS_PERMS_BY_NAME(NULL, NULL, 'VIEW SERVER STATE'), "
                               "(SELECT COUNT(*) FROM sys.dm_exec_sessions WHERE session_id = %1), "
                               "(SELECT TOP 1 status FROM sys.dm_exec_requests WHERE session_id = %1)")
                    .arg(Session);
    Q->Open();
    if (Q->Eof() || Q->Field(0).AsInteger() != 1) return TSessionState::Unseen;
    if (Q->Field(1).AsInteger() == 0) return TSessionState::Gone;
    return Q->Field(2).IsNull() ? TSessionState::Finished : TSessionState::Runs;
}

TSessionState OracleSession(TDbConnection& Probe, quint64 Session) {
    const std::optional<QString> Status =
        SessionValue(Probe, QStringLiteral("SELECT STATUS FROM V$SESSION WHERE SID = %1").arg(Session));
    if (!Status) return TSessionState::Gone;
    if (IsOneOf(*Status, {QLatin1String("ACTIVE")})) return TSessionState::Runs;
    if (IsOneOf(*Status, {QLatin1String("KILLED"), QLatin1String("SNIPED")})) return TSessionState::Ending;
    return TSessionState::Finished;
}

bool LinkFailed(const EDbError& E) {
    return E.Kind() == TDbErrorKind::Connect || E.Kind() == TDbErrorKind::Lost || E.Kind() == TDbErrorKind::Timeout;
}

} // namespace

bool DbStatementStillRuns(const TDbStatementInFlight& Statement, TDbConnection& Probe, int NoLimitSec, QString& Why) {
    const TDbProvider Kind = Statement.Params.Provider;
    QString Unseen;
    TSessionState State = TSessionState::Unseen;
    try {
        Probe.Open();
        if (Statement.ServerSession == 0) {
            Unseen = QStringLiteral("the connection gave no session id to ask the server about");
            auto Q = Probe.CreateQuery();
            Q->SQL() << (Kind == TDbProvider::Oracle ? QStringLiteral("SELECT 1 FROM DUAL")
                                                     : QStringLiteral("SELECT 1"));
            Q->Open();
        } else {
            try {
                State = Kind == TDbProvider::SqlServer ? SqlServerSession(Probe, Statement.ServerSession)
                        : Kind == TDbProvider::Oracle  ? OracleSession(Probe, Statement.ServerSession)
                                                       : MySqlSession(Probe, Statement.ServerSession);
            } catch (const EDbError& E) {
                if (LinkFailed(E)) throw;
                Unseen = E.ServerMessage();
            }
            if (State == TSessionState::Unseen)
                Unseen = QStringLiteral("the login may not read %1 (%2)")
                             .arg(Kind == TDbProvider::SqlServer ? QStringLiteral("sys.dm_exec_requests")
                                  : Kind == TDbProvider::Oracle  ? QStringLiteral("V$SESSION")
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
        Why = QStringLiteral("the server has finished the statement, yet its answer never arrived");
        return false;
    case TSessionState::Ending:
        Why = QStringLiteral("the statement's session is ending at the server");
        return false;
    case TSessionState::Gone:
        Why = QStringLiteral("the server no longer has the statement's session");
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
