#include "platform/dac/db_connection.h"

#include "platform/dac/db_error.h"
#include "platform/dac/db_in_flight.h"

TDbConnection::TDbConnection(TDbConnectParams params) : FParams(std::move(params)) {}

TDbConnection::~TDbConnection() {
    // Derived destructors have closed the connection; queries that outlive it can no longer run.
    const auto queries = FQueries;
    for (TDbQuery* q : queries)
        q->FConnection = nullptr;
    FQueries.clear();
}

void TDbConnection::SetParams(const TDbConnectParams& params) {
    Close();
    FParams = params;
}

void TDbConnection::Open() {
    if (Connected()) return;
    DoOpen();
}

void TDbConnection::Close() {
    const auto queries = FQueries;
    for (TDbQuery* q : queries)
        q->Close();
    FWireOwner = nullptr;
    DoClose();
}

void TDbConnection::Reopen() {
    Close();
    Open();
}

std::unique_ptr<TDbQuery> TDbConnection::CreateQuery() {
    return DoCreateQuery();
}

qint64 TDbConnection::Execute(const QString& sql, const QVariantList& params) {
    EnsureOpen();
    ClaimWire(nullptr);
    const TDbInFlightScope InFlight(*this, sql);
    return DoExecute(sql, params);
}

QString TDbConnection::Description() const {
    QString s = FParams.Server;
    if (FParams.Port) s += QLatin1Char(':') + QString::number(FParams.Port);
    if (!FParams.Database.isEmpty()) s += QLatin1Char('/') + FParams.Database;
    if (FParams.IntegratedLogin)
        s += QStringLiteral(" (integrated login)");
    else if (!FParams.User.isEmpty())
        s += QStringLiteral(" as ") + FParams.User;
    return s;
}

QStringList TDbConnection::ReadServerSession(const QString& sql) {
    try {
        auto q = CreateQuery();
        q->SQL() << sql;
        q->Open();
        QStringList values;
        for (int i = 0; !q->Eof() && i < q->FieldCount(); ++i)
            values << q->Field(i).AsString();
        return values;
    } catch (const EDbError&) {
        // A driver of another server (SQLite's, in tests) or a login that may not read the view: there is just no
        // session to look at.
        return {};
    }
}

void TDbConnection::EnsureOpen() {
    if (Connected()) return;
    if (!FAutoConnect) throw EDbError(TDbErrorKind::Other, QStringLiteral("The connection is not open"));
    Open();
}

void TDbConnection::ClaimWire(TDbQuery* query) {
    if (FWireOwner && FWireOwner != query) FWireOwner->BufferRest();
    FWireOwner = query;
}

void TDbConnection::ReleaseWire(TDbQuery* query) {
    if (FWireOwner == query) FWireOwner = nullptr;
}
