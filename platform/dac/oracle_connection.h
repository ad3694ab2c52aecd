#pragma once

#include "platform/dac/db_connection.h"
#include "platform/dac/oci_api.h"
#include "platform/dac/oracle_client.h"

#include <QString>

#include <atomic>
#include <mutex>
#include <string>

// Oracle over the Call Interface of the user's own client library, opened at run time (oracle_client.h). The
// environment is UTF-16, so text comes as UTF-16; queries fetch 25 rows at a time; NUMBER arrives with its full
// precision, integers of up to 18 digits as integers; DATE as "YYYY-MM-DD HH:MM:SS"; RAW and BLOB as bytes;
// TIMESTAMP and INTERVAL as text in the session's formats. The server text is an Easy Connect "host:port/service",
// "host:port:SID" or a TNS alias. Options: "ConnectMode" (cmNormal, cmSysOper, cmSysDBA), "AutoCommit",
// "ClientIdentifier", "DateFormat". Every failure raises EDbError with the ORA- code and text.
class TOracleDbConnection : public TDbConnection {
public:
    explicit TOracleDbConnection(TDbConnectParams params);
    ~TOracleDbConnection() override;

    bool Connected() const override { return FLoggedIn; }
    void Cancel() override;
    TDbServerSession ServerSession() const override { return FServerSession; }
    QString ClientVersion() const override;

    // Internal to the provider's queries.
    const oci::TOciApi& Api() const { return *FApi; }
    oci::OCIError* Err() const { return FErr; }
    oci::OCISvcCtx* Svc() const { return FSvc; }
    oci::OCIEnv* Env() const { return FEnv; }
    // Raises the error the last call reported unless it succeeded.
    void Check(oci::sword rc, bool connecting = false);
    // For an execute: also a success with information is read, as a warning of the connection, or as the failure
    // of a stored unit that compiled with errors (ORA-24344).
    void CheckWithInfo(oci::sword rc);
    [[noreturn]] void RaiseError(oci::sword rc, bool connecting = false);
    bool AutoCommit() const;

protected:
    void DoOpen() override;
    void DoClose() override;
    std::unique_ptr<TDbQuery> DoCreateQuery() override;
    qint64 DoExecute(const QString& sql, const QVariantList& params) override;

private:
    void FreeHandles();
    // The first record of the error handle; false when it holds none.
    bool LastError(oci::sb4& code, QString& message) const;

    const oci::TOciApi* FApi = nullptr;
    oci::OCIEnv* FEnv = nullptr;
    oci::OCIError* FErr = nullptr;
    oci::OCIError* FBreakErr = nullptr;
    oci::OCIServer* FServer = nullptr;
    oci::OCISvcCtx* FSvc = nullptr;
    oci::OCISession* FSession = nullptr;
    bool FAttached = false;
    std::atomic<bool> FLoggedIn{false};
    TDbServerSession FServerSession;
    std::mutex FCancelLock;
};

// The code of a stored unit that was created but compiled with errors.
inline constexpr int KCompiledWithErrors = 24344;

// The statement with each '?' parameter mark outside literals, quoted names and comments made ":1", ":2", ...
QString OracleBindMarks(const QString& sql);
// The text of a NUMBER in its variable-length form (a length byte, then the number's bytes), every digit kept.
std::string OracleNumberText(const unsigned char* varnum);
