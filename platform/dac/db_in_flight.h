#pragma once

// The statements the program's connections have at their servers now, so that the watch over a quiet run can tell a
// long, healthy statement from a run that hangs. TDbConnection::Execute and TDbQuery::Open enter theirs for as long
// as they wait.

#include "platform/dac/db_types.h"

#include <QString>
#include <vector>

class TDbConnection;

struct TDbStatementInFlight {
    quint64 Key = 0; // one per statement entered
    TDbConnectParams Params;
    QString Sql;
    // The server's id of the session that runs it; 0 where the kind gives none.
    quint64 ServerSession = 0;
    // Milliseconds it has waited so far.
    qint64 WaitedMs = 0;
};

std::vector<TDbStatementInFlight> DbStatementsInFlight();

// Asks the statement's server, on a connection of its own and within TimeoutSec, whether it answers and, where the
// kind tells it, whether the statement's session still runs a statement. False with the reason in Why.
bool DbStatementStillRuns(const TDbStatementInFlight& Statement, int TimeoutSec, QString& Why);

// Enters one statement of a connection for its lifetime.
class TDbInFlightScope {
public:
    TDbInFlightScope(const TDbConnection& Connection, const QString& Sql);
    ~TDbInFlightScope();
    TDbInFlightScope(const TDbInFlightScope&) = delete;
    TDbInFlightScope& operator=(const TDbInFlightScope&) = delete;

private:
    quint64 FKey;
};
