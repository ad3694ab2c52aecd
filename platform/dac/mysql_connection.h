#pragma once

#include "platform/dac/db_connection.h"

#include <QByteArray>

#include <atomic>
#include <mutex>

struct st_mysql;

// MySQL and MariaDB over the MariaDB client library. Streaming queries read unbuffered, so a large table never
// sits in memory; Cancel kills the running statement from a second, short-lived session.
class TMySqlDbConnection : public TDbConnection {
public:
    explicit TMySqlDbConnection(TDbConnectParams params);
    ~TMySqlDbConnection() override;

    bool Connected() const override { return FDb != nullptr; }
    void Cancel() override;
    TDbServerSession ServerSession() const override { return {FThreadId, 0, 0, QString()}; }
    QString ServerVersion() const override; // the full text, "10.11.6-MariaDB-0+deb12u1" for example
    QString ClientVersion() const override;

    // Internal to the provider's queries.
    st_mysql* Handle() const { return FDb; }
    // Raises the error the session reports, with its kind.
    [[noreturn]] void RaiseError(bool connecting = false);
    // Runs the statement text with the parameters put in as literals.
    void RunStatement(const QString& sql, const QVariantList& params);
    // Reads and frees any results after the current one, so the session is ready for the next statement.
    void DrainResults();
    bool CancelRequested() const { return FCancelRequested; }
    void MarkWait();
    [[noreturn]] void RaiseCancelled();

protected:
    void DoOpen() override;
    void DoClose() override;
    std::unique_ptr<TDbQuery> DoCreateQuery() override;
    qint64 DoExecute(const QString& sql, const QVariantList& params) override;

private:
    QByteArray BindParams(const QByteArray& sql, const QVariantList& params) const;

    st_mysql* FDb = nullptr;
    std::atomic<unsigned long> FThreadId{0};
    std::atomic<bool> FCancelRequested{false};
    std::mutex FCancelLock;
    qint64 FWaitStart = 0; // when the session last began to wait for the server
};
