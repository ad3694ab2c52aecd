#include "platform/dac/db_in_flight.h"

#include "platform/dac/db_connection.h"
#include "platform/dac/db_connection_factory.h"
#include "platform/dac/db_error.h"

#include <QElapsedTimer>
#include <map>
#include <mutex>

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

bool DbStatementStillRuns(const TDbStatementInFlight& Statement, int TimeoutSec, QString& Why) {
    TDbConnectParams P = Statement.Params;
    P.ConnectTimeoutSec = P.CommandTimeoutSec = TimeoutSec;
    try {
        auto Db = CreateDbConnection(P);
        auto Q = Db->CreateQuery();
        if (P.Provider == TDbProvider::MySql && Statement.ServerSession != 0) {
            Q->SQL() << QStringLiteral("SELECT COMMAND FROM information_schema.PROCESSLIST WHERE ID = %1")
                            .arg(Statement.ServerSession);
            Q->Open();
            if (Q->Eof()) {
                Why = QStringLiteral("the server no longer has the statement's session");
                return false;
            }
            const QString Command = Q->Field(0).AsString();
            if (Command.compare(QLatin1String("Sleep"), Qt::CaseInsensitive) == 0) {
                Why = QStringLiteral("the server has finished the statement, yet its answer never arrived");
                return false;
            }
            // A session shows these for the moment it takes to go away.
            if (Command.compare(QLatin1String("Quit"), Qt::CaseInsensitive) == 0 ||
                Command.compare(QLatin1String("Killed"), Qt::CaseInsensitive) == 0) {
                Why = QStringLiteral("the statement's session is ending at the server");
                return false;
            }
            return true;
        }
        Q->SQL() << (P.Provider == TDbProvider::Oracle ? QStringLiteral("SELECT 1 FROM DUAL")
                                                       : QStringLiteral("SELECT 1"));
        Q->Open();
        return true;
    } catch (const EDbError& E) {
        Why = QStringLiteral("the server does not answer: ") + E.ServerMessage();
        return false;
    }
}
