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

// Asks the statement's server on Probe, a connection of its own, whether it answers and whether the statement's
// session still runs a request: MySQL in its process list, SQL Server in sys.dm_exec_requests, Oracle in
// V$SESSION. Where the connection gave no session id or the login may not read those views, the statement counts
// as running until it has waited its command timeout, or NoLimitSec where it has none; Why then says so. False
// with the reason in Why.
bool DbStatementStillRuns(const TDbStatementInFlight& Statement, TDbConnection& Probe, int NoLimitSec, QString& Why);
// The same on a new connection of the statement's parameters, which may take TimeoutSec to connect and to answer.
bool DbStatementStillRuns(const TDbStatementInFlight& Statement, int TimeoutSec, int NoLimitSec, QString& Why);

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
