#pragma once

// The statements the program's connections have at their servers now, so that the watch over a quiet run can tell a
// long, healthy statement from a run that hangs. TDbConnection::Execute and TDbQuery::Open enter theirs for as long
// as they wait.

#include "platform/dac/db_connection.h"
#include "platform/dac/db_types.h"

#include <QString>
#include <vector>

struct TDbStatementInFlight {
    quint64 Key = 0; // one per statement entered
    TDbConnectParams Params;
    QString Sql;
    // The session that runs it at the server; no Id where the kind gives none.
    TDbServerSession ServerSession;
    // Milliseconds it has waited so far.
    qint64 WaitedMs = 0;
};

std::vector<TDbStatementInFlight> DbStatementsInFlight();

// Asks the statement's server on Probe, a connection of its own, whether it answers and whether the statement's
// session still runs a request: MySQL in its process list (a server up for less time than the statement has waited
// was restarted under it), SQL Server in sys.dm_exec_requests, Oracle in GV$SESSION, each by the whole name of the
// session. Where the connection gave no session or the login may not read those views, the statement counts as
// running until it has waited its command timeout, or NoLimitSec where it has none; Why then says so. False with
// the reason in Why. The asking thread enters none of its own statements, here or in the list.
bool DbStatementStillRuns(const TDbStatementInFlight& Statement, TDbConnection& Probe, int NoLimitSec, QString& Why);
// The same on a new connection of the statement's parameters, which may take TimeoutSec to connect and to answer.
bool DbStatementStillRuns(const TDbStatementInFlight& Statement, int TimeoutSec, int NoLimitSec, QString& Why);

// Held by a thread that asks the servers from its start to its end, so the program's end knows it is out.
class TDbProbeCount {
public:
    TDbProbeCount();
    ~TDbProbeCount();
    TDbProbeCount(const TDbProbeCount&) = delete;
    TDbProbeCount& operator=(const TDbProbeCount&) = delete;
};
// Waits up to WithinMs for every thread that holds a TDbProbeCount to end; false when one is still out, held by a
// server that does not answer: the program then ends without destroying what that thread may still use.
bool DbProbesEnded(int WithinMs);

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

// Enters a streamed read's statement for its lifetime, counted in flight only while it waits for a row: a read the
// server stalls half way is named as the statement it is.
class TDbStreamInFlight {
public:
    TDbStreamInFlight(const TDbConnection& Connection, const QString& Sql);
    ~TDbStreamInFlight();
    TDbStreamInFlight(const TDbStreamInFlight&) = delete;
    TDbStreamInFlight& operator=(const TDbStreamInFlight&) = delete;
    // A wait for the next row begins (true) or ended.
    void Waiting(bool Value);

private:
    quint64 FKey;
};
