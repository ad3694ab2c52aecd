#pragma once

#include "platform/dac/db_connection.h"
#include "platform/dac/db_error.h"

#include <atomic>
#include <mutex>

// SQL Server over the ODBC driver manager with the FreeTDS driver (the driver's name is the "Driver" option).
// Statements run as default result sets, forward-only and read-only; Cancel uses the driver's own cancel.
class TOdbcDbConnection : public TDbConnection {
public:
    explicit TOdbcDbConnection(TDbConnectParams params);
    ~TOdbcDbConnection() override;

    bool Connected() const override { return FDbc != nullptr && !FBroken; }
    void Cancel() override;
    TDbServerSession ServerSession() const override { return FServerSession; }
    QString ServerVersion() const override { return FServerVersion; }
    QString ClientVersion() const override { return FClientVersion; }
    QString Description() const override;

    // Internal to the provider's queries.
    void* Handle() const { return FDbc; }
    // Raises the diagnostics of a handle as one error; the statement currently cancelled marks Cancelled.
    [[noreturn]] void RaiseError(short handleType, void* handle, bool connecting = false);
    void SetRunning(void* stmt);
    int CommandTimeout() const;

protected:
    void DoOpen() override;
    void DoClose() override;
    std::unique_ptr<TDbQuery> DoCreateQuery() override;
    qint64 DoExecute(const QString& sql, const QVariantList& params) override;

private:
    void* FEnv = nullptr;
    void* FDbc = nullptr;
    bool FBroken = false; // the link to the server failed; the next use connects anew
    QString FServerVersion;
    QString FClientVersion;
    TDbServerSession FServerSession;
    std::mutex FRunningLock;
    void* FRunning = nullptr; // the statement Cancel reaches
    std::atomic<bool> FCancelRequested{false};
};

// The driver's connection string for the parameters. Values that could end an attribute are braced, so no
// server, database, user or password can add attributes of its own. The log form shows the password as ****.
QString BuildOdbcConnectionString(const TDbConnectParams& params, bool forLog = false);

// The kind of an ODBC diagnostic: HYT00/HYT01 time-out, HY008 cancelled, 08S01 lost (connect while
// connecting), other 08 states, 28000 and IM002 connect; anything else other.
TDbErrorKind OdbcErrorKind(const QString& sqlState, bool connecting);
