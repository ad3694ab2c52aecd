#include "platform/dac/oracle_connection.h"

#include "platform/dac/db_error.h"

namespace {

class TOracleDbQuery : public TDbQuery {
public:
    explicit TOracleDbQuery(TDbConnection& c) : TDbQuery(c) {}
    ~TOracleDbQuery() override { Close(); }

protected:
    void DoOpen(const QString&, const QVariantList&, QList<TDbFieldDef>&, std::vector<TDbCellEncoding>&) override {
        throw EDbError(TDbErrorKind::Connect, OracleClientMissingMessage());
    }
    bool DoFetch(std::vector<TDbCell>&) override { return false; }
    void DoClose() override {}
};

} // namespace

QString OracleClientMissingMessage() {
    return QStringLiteral("The Oracle client is not available on this system, so Oracle databases cannot be "
                          "reached from here.");
}

bool OracleClientAvailable() {
    return false;
}

QStringList OracleClientHomes() {
    return {};
}

TOracleDbConnection::TOracleDbConnection(TDbConnectParams params) : TDbConnection(std::move(params)) {}

TOracleDbConnection::~TOracleDbConnection() {
    Close();
}

void TOracleDbConnection::DoOpen() {
    throw EDbError(TDbErrorKind::Connect, OracleClientMissingMessage());
}

std::unique_ptr<TDbQuery> TOracleDbConnection::DoCreateQuery() {
    return std::make_unique<TOracleDbQuery>(*this);
}

qint64 TOracleDbConnection::DoExecute(const QString&, const QVariantList&) {
    throw EDbError(TDbErrorKind::Connect, OracleClientMissingMessage());
}
