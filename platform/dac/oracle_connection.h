#pragma once

#include "platform/dac/db_connection.h"

#include <QStringList>

// No Oracle client can be installed on this system: the provider exists so that Oracle sides fail at open
// with a clear message instead of somewhere deep in a load.
class TOracleDbConnection : public TDbConnection {
public:
    explicit TOracleDbConnection(TDbConnectParams params);
    ~TOracleDbConnection() override;
    bool Connected() const override { return false; }
    void Cancel() override {}

protected:
    void DoOpen() override;
    void DoClose() override {}
    std::unique_ptr<TDbQuery> DoCreateQuery() override;
    qint64 DoExecute(const QString& sql, const QVariantList& params) override;
};

// The text of the error every Oracle open raises.
QString OracleClientMissingMessage();
// True once a client library backs the provider; none is built, so Oracle sides get no connection.
bool OracleClientAvailable();
// The installed Oracle client homes; they decide between client and direct mode.
QStringList OracleClientHomes();
