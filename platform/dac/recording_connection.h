#pragma once

#include "platform/dac/db_connection.h"
#include "platform/dac/db_fixture.h"

#include <QString>

// Passes everything to a real connection and writes what it answered to a fixture file, one record per
// statement, so that scripted tests can be captured from real servers. Rows are recorded as the caller reads
// them; a query closed early records the rows read so far.
class TRecordingDbConnection : public TDbConnection {
public:
    // Starts the fixture file afresh; raises EDbError when it cannot be written.
    TRecordingDbConnection(std::unique_ptr<TDbConnection> inner, const QString& fixturePath);
    ~TRecordingDbConnection() override;

    TDbConnection& Inner() const { return *FInner; }
    bool Connected() const override { return FInner->Connected(); }
    void Cancel() override { FInner->Cancel(); }
    QString ServerVersion() const override { return FInner->ServerVersion(); }
    QString ClientVersion() const override { return FInner->ClientVersion(); }
    QString Description() const override { return FInner->Description(); }

    // Internal to the recording queries.
    void Write(const TDbFixtureRecord& record);

protected:
    // Settings given to the recorder after it was made reach the real connection when it opens.
    void DoOpen() override {
        FInner->SetParams(Params());
        FInner->Open();
    }
    void DoClose() override { FInner->Close(); }
    std::unique_ptr<TDbQuery> DoCreateQuery() override;
    qint64 DoExecute(const QString& sql, const QVariantList& params) override;

private:
    std::unique_ptr<TDbConnection> FInner;
    QString FPath;
};
