#pragma once

#include "platform/dac/db_query.h"
#include "platform/dac/db_types.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <set>
#include <utility>

// The server's name of a session, by which another connection finds it again: MySQL's connection id (unique while
// the server runs), SQL Server's session_id with its login_time (an id is given again once its session ends),
// Oracle's SID with its SERIAL# and its instance (a SID is given again, and is one per instance of a cluster).
struct TDbServerSession {
    quint64 Id = 0;       // 0: the kind or the login gives none
    quint64 Serial = 0;   // Oracle's SERIAL#
    quint64 Instance = 0; // Oracle's INST_ID
    QString LoginTime;    // SQL Server's, as CONVERT(varchar(23), login_time, 121) writes it
    bool operator==(const TDbServerSession&) const = default;
};

// A connection to one database server, for example:
//
//   auto db = CreateDbConnection(params); // (db_connection_factory.h) nothing is opened yet; the first statement
//   connects auto q = db->CreateQuery(); q->SQL() << "SELECT name, object_id FROM sys.objects" << "WHERE type = ?";
//   q->Params() = {QStringLiteral("U")};
//   for (q->Open(); !q->Eof(); q->Next())
//       use(q->FieldByName("name").AsString(), q->Field(1).AsInteger());
//
// Every failure raises EDbError. Used by one thread at a time, except Cancel, which any thread may call
// while a statement runs. Several queries may be open at once: when a statement needs the connection while a
// streaming query is mid-walk, that query first reads the rest of its rows into memory.
class TDbConnection {
public:
    virtual ~TDbConnection();
    TDbConnection(const TDbConnection&) = delete;
    TDbConnection& operator=(const TDbConnection&) = delete;

    const TDbConnectParams& Params() const { return FParams; }
    void SetParams(const TDbConnectParams& params); // closes an open connection first

    void Open(); // raises EDbError (kind Connect when the server cannot be reached or refuses the login)
    void Close();
    void Reopen();
    virtual bool Connected() const = 0;
    // Queries and commands open a closed connection by themselves (on by default).
    void SetAutoConnect(bool value) { FAutoConnect = value; }
    bool AutoConnect() const { return FAutoConnect; }

    std::unique_ptr<TDbQuery> CreateQuery();
    // Runs a statement that returns no rows; the number of rows it touched, or -1 when the server does not say.
    qint64 Execute(const QString& sql, const QVariantList& params = {});
    // Asks the server to stop the statement that is running now; safe from any thread.
    virtual void Cancel() = 0;

    // The session at the server, for a look at it from another connection; no Id where the kind gives none.
    virtual TDbServerSession ServerSession() const { return {}; }
    virtual QString ServerVersion() const { return QString(); }
    virtual QString ClientVersion() const { return QString(); }
    // The connection for logs and traces: server, port, database and user, never the password.
    virtual QString Description() const;

    // What the server said of statements that succeeded all the same, oldest first; taking them clears them.
    QStringList TakeWarnings() { return std::exchange(FWarnings, {}); }
    void AddWarning(const QString& warning) { FWarnings << warning; }

protected:
    explicit TDbConnection(TDbConnectParams params);

    virtual void DoOpen() = 0;
    virtual void DoClose() = 0;
    virtual std::unique_ptr<TDbQuery> DoCreateQuery() = 0;
    virtual qint64 DoExecute(const QString& sql, const QVariantList& params) = 0;

    // Opens when closed and auto-connect is on; raises when it stays closed.
    void EnsureOpen();
    // The values of the first row of a question about the session, read once it is open; none where the server
    // cannot answer it.
    QStringList ReadServerSession(const QString& sql);

private:
    friend class TDbQuery;
    // A statement is about to use the connection: a streaming query holding it buffers its rest.
    void ClaimWire(TDbQuery* query);
    void ReleaseWire(TDbQuery* query);

    TDbConnectParams FParams;
    bool FAutoConnect = true;
    TDbQuery* FWireOwner = nullptr;
    std::set<TDbQuery*> FQueries;
    QStringList FWarnings;
};
