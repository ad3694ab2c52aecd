/*
 * Runs statements on a MySQL or MariaDB session and streams their rows. The connection owns the
 * handle; a query sends its text through RunStatement, which puts the parameters in as literals,
 * then describes the columns and hands out rows one by one from an unbuffered result. The session
 * takes no new statement until that result and those after it are read, so queries and DoExecute
 * both drain what is left. Errors the session reports go through RaiseError, which sorts them by
 * kind and closes a session that is lost or timed out. Cancel works beside a running statement: it
 * sets an atomic flag and kills from a second session.
 */
#include "platform/dac/mysql_connection.h"

#include "platform/base/errors.h"
#include "platform/dac/db_error.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <errmsg.h>
#include <mysql.h>
#include <mysqld_error.h>

#include <charconv>
#include <cmath>
#include <ctime>

namespace {

constexpr int KDefaultConnectTimeout = 180;
// DescribeField compares a column's charsetnr with this, because BLOB and TEXT, or BINARY and
// CHAR, arrive under the same type code.
constexpr unsigned KBinaryCharset = 63;

// A coarse clock is enough to tell a time-out from a lost server, and cheap enough to read for every row.
qint64 NowMs() {
    timespec ts{};
    // A monotonic clock does not follow changes of the wall clock, so the difference of two
    // readings is a true waiting time.
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Lets a unique_ptr own a handle until the session is up, so a failed connect or an exception
// still frees it.
struct TMysqlCloser {
    void operator()(MYSQL* m) const { mysql_close(m); }
};

// Sets up a session handle with the connection's settings; the caller connects it.
MYSQL* NewHandle(const TDbConnectParams& p) {
    // The caller owns the returned handle and must close it, even when connecting fails.
    MYSQL* db = mysql_init(nullptr);
    if (!db) throw EDbError(TDbErrorKind::Connect, QStringLiteral("The MySQL client library could not be initialised"));
    const unsigned connectTimeout = unsigned(p.ConnectTimeoutSec > 0 ? p.ConnectTimeoutSec : KDefaultConnectTimeout);
    mysql_optionsv(db, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
    // 0 means no limit; the read and write options are then left unset.
    const int cmd = DbCommandTimeoutSec(p);
    if (cmd > 0) {
        // A time-out means the server did not answer for this long, not that a long stream took long.
        const unsigned t = unsigned(cmd);
        mysql_optionsv(db, MYSQL_OPT_READ_TIMEOUT, &t);
        mysql_optionsv(db, MYSQL_OPT_WRITE_TIMEOUT, &t);
    }
    mysql_optionsv(db, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // A reader that stops to compare rows must not have its stream cut by the server after a minute.
    mysql_optionsv(db, MYSQL_INIT_COMMAND, "SET SESSION net_write_timeout = 3600");
    const QByteArray app = p.ApplicationName.toUtf8();
    if (!app.isEmpty()) mysql_optionsv(db, MYSQL_OPT_CONNECT_ATTR_ADD, "program_name", app.constData());
    if (p.Encrypt) {
        const QByteArray key = p.SslKey.toUtf8(), cert = p.SslCert.toUtf8(), ca = p.SslCa.toUtf8(),
                         cipher = p.SslCipher.toUtf8();
        // Empty settings are passed as null, which the library takes as not set, rather than as an
        // empty file name.
        mysql_ssl_set(db, key.isEmpty() ? nullptr : key.constData(), cert.isEmpty() ? nullptr : cert.constData(),
                      ca.isEmpty() ? nullptr : ca.constData(), nullptr,
                      cipher.isEmpty() ? nullptr : cipher.constData());
        const my_bool enforce = 1;
        // With enforcement on, connecting fails when the server offers no TLS, instead of going on
        // in plain text.
        mysql_optionsv(db, MYSQL_OPT_SSL_ENFORCE, &enforce);
        const my_bool verify = p.TrustServerCertificate ? 0 : 1;
        mysql_optionsv(db, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &verify);
    }
    return db;
}

// On false the reason stays in the handle, so the caller must read it before closing.
// CLIENT_MULTI_RESULTS lets a CALL return several results, which is why results are drained after
// a statement.
bool ConnectHandle(MYSQL* db, const TDbConnectParams& p) {
    const QByteArray host = p.Server.toUtf8(), user = p.User.toUtf8(), pass = p.Password.toUtf8(),
                     name = p.Database.toUtf8(), socket = p.Options.value(QStringLiteral("Socket")).toUtf8();
    return mysql_real_connect(db, host.isEmpty() ? nullptr : host.constData(), user.constData(), pass.constData(),
                              name.isEmpty() ? nullptr : name.constData(), p.Port,
                              socket.isEmpty() ? nullptr : socket.constData(), CLIENT_MULTI_RESULTS) != nullptr;
}

// Hex digits need no escaping, so any byte can be carried: the bytes 01 AB become X'01ab', and an
// empty array becomes X'', which is not NULL.
void AppendHex(QByteArray& out, const QByteArray& bytes) {
    out += "X'";
    out += bytes.toHex();
    out += '\'';
}

// Kind, native name, size, precision and scale of a result column.
TDbFieldDef DescribeField(const MYSQL_FIELD& f, TDbCellEncoding& enc) {
    TDbFieldDef d;
    d.Name = QString::fromUtf8(f.name, int(f.name_length));
    const bool isUnsigned = f.flags & UNSIGNED_FLAG;
    const bool isBinary = f.charsetnr == KBinaryCharset;
    enc = TDbCellEncoding::Utf8;
    // utf8mb4 results: declared length counts bytes, four a character.
    const int chars = int(f.length / 4);
    // Shared by the integer columns: the unsigned flag picks between the two kinds. YEAR passes
    // the same kind twice, so the flag makes no difference there.
    auto number = [&](TDbFieldKind s, TDbFieldKind u, const char* name) {
        d.Kind = isUnsigned ? u : s;
        d.NativeType = QString::fromLatin1(name);
        d.Size = int(f.length);
        d.Precision = int(f.length);
    };
    switch (f.type) {
    case MYSQL_TYPE_TINY:
        number(TDbFieldKind::Int8, TDbFieldKind::UInt8, "tinyint");
        break;
    case MYSQL_TYPE_SHORT:
        number(TDbFieldKind::Int16, TDbFieldKind::UInt16, "smallint");
        break;
    case MYSQL_TYPE_INT24:
        number(TDbFieldKind::Int32, TDbFieldKind::UInt32, "mediumint");
        break;
    case MYSQL_TYPE_LONG:
        number(TDbFieldKind::Int32, TDbFieldKind::UInt32, "int");
        break;
    case MYSQL_TYPE_LONGLONG:
        number(TDbFieldKind::Int64, TDbFieldKind::UInt64, "bigint");
        break;
    case MYSQL_TYPE_YEAR:
        number(TDbFieldKind::Int16, TDbFieldKind::Int16, "year");
        break;
    case MYSQL_TYPE_FLOAT:
        d.Kind = TDbFieldKind::Single;
        d.NativeType = QStringLiteral("float");
        d.Precision = int(f.length);
        // A column declared without a number of decimals reports 31 or more here, which is a mark
        // and not a scale, so it becomes 0.
        d.Scale = f.decimals >= 31 ? 0 : int(f.decimals);
        break;
    case MYSQL_TYPE_DOUBLE:
        d.Kind = TDbFieldKind::Float;
        d.NativeType = QStringLiteral("double");
        d.Precision = int(f.length);
        d.Scale = f.decimals >= 31 ? 0 : int(f.decimals);
        break;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        // Decimals arrive as floating point; their exact text stays readable through AsString.
        d.Kind = TDbFieldKind::Float;
        d.NativeType = QStringLiteral("decimal");
        d.Scale = int(f.decimals);
        // The length counts characters, including a decimal point when there are decimals and a
        // sign unless the column is unsigned. DECIMAL(10,2) reports 12, and 12 - 1 - 1 gives 10.
        d.Precision = int(f.length) - (f.decimals > 0 ? 1 : 0) - (isUnsigned ? 0 : 1);
        d.Size = d.Precision;
        break;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
        d.Kind = TDbFieldKind::Date;
        d.NativeType = QStringLiteral("date");
        break;
    case MYSQL_TYPE_TIME:
    case MYSQL_TYPE_TIME2:
        d.Kind = TDbFieldKind::Time;
        d.NativeType = QStringLiteral("time");
        d.Scale = int(f.decimals);
        break;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_DATETIME2:
        d.Kind = TDbFieldKind::DateTime;
        d.NativeType = QStringLiteral("datetime");
        d.Scale = int(f.decimals);
        break;
    case MYSQL_TYPE_TIMESTAMP:
    case MYSQL_TYPE_TIMESTAMP2:
        d.Kind = TDbFieldKind::DateTime;
        d.NativeType = QStringLiteral("timestamp");
        d.Scale = int(f.decimals);
        break;
    case MYSQL_TYPE_BIT:
        d.Kind = TDbFieldKind::VarBytes;
        d.NativeType = QStringLiteral("bit");
        // The length of a BIT column is in bits and is rounded up to whole bytes: BIT(10) gives a
        // size of 2 and keeps 10 as its precision.
        d.Size = int((f.length + 7) / 8);
        d.Precision = int(f.length);
        enc = TDbCellEncoding::Binary;
        break;
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
        if (isBinary) {
            d.Kind = TDbFieldKind::Blob;
            d.NativeType = QStringLiteral("blob");
            // A LONGBLOB reports 4294967295, which does not fit an int, so the size is capped at
            // INT_MAX.
            d.Size = int(std::min<unsigned long>(f.length, INT_MAX));
            enc = TDbCellEncoding::Binary;
        } else {
            d.Kind = TDbFieldKind::WideMemo;
            d.NativeType = QStringLiteral("text");
            d.Size = int(std::min<unsigned long>(f.length / 4, INT_MAX));
        }
        break;
    case MYSQL_TYPE_JSON:
        d.Kind = TDbFieldKind::WideMemo;
        d.NativeType = QStringLiteral("json");
        d.Size = int(std::min<unsigned long>(f.length / 4, INT_MAX));
        break;
    case MYSQL_TYPE_GEOMETRY:
        d.Kind = TDbFieldKind::Blob;
        d.NativeType = QStringLiteral("geometry");
        d.Size = int(std::min<unsigned long>(f.length, INT_MAX));
        enc = TDbCellEncoding::Binary;
        break;
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_VARCHAR:
    case MYSQL_TYPE_ENUM:
    case MYSQL_TYPE_SET:
    default:
        // ENUM and SET columns are sent with a string type code and show only in the flags, so the
        // flags are tested before the character set and the char or varchar choice.
        if (f.flags & ENUM_FLAG) {
            d.Kind = TDbFieldKind::WideString;
            d.NativeType = QStringLiteral("enum");
            d.Size = chars;
        } else if (f.flags & SET_FLAG) {
            d.Kind = TDbFieldKind::WideString;
            d.NativeType = QStringLiteral("set");
            d.Size = chars;
        } else if (isBinary && f.type != MYSQL_TYPE_NULL) {
            d.Kind = f.type == MYSQL_TYPE_STRING ? TDbFieldKind::Bytes : TDbFieldKind::VarBytes;
            d.FixedLength = f.type == MYSQL_TYPE_STRING;
            d.NativeType = f.type == MYSQL_TYPE_STRING ? QStringLiteral("binary") : QStringLiteral("varbinary");
            d.Size = int(f.length);
            enc = TDbCellEncoding::Binary;
        } else {
            d.Kind = TDbFieldKind::WideString;
            d.NativeType = f.type == MYSQL_TYPE_STRING ? QStringLiteral("char") : QStringLiteral("varchar");
            d.FixedLength = f.type == MYSQL_TYPE_STRING;
            if (f.type == MYSQL_TYPE_NULL) d.NativeType = QStringLiteral("null");
            d.Size = chars;
        }
        break;
    }
    return d;
}

// Streams one statement's rows. While FRes is set the session is busy with this result, so another
// statement on the same connection has to wait until the rows are read to the end or the query is
// closed.
class TMySqlDbQuery : public TDbQuery {
public:
    explicit TMySqlDbQuery(TMySqlDbConnection& c) : TDbQuery(c), FConn(c) {}
    // Close is called here because the DoClose override can be reached only while this class still
    // exists; from the base destructor the call would no longer arrive here.
    ~TMySqlDbQuery() override { Close(); }

protected:
    void DoOpen(const QString& text, const QVariantList& params, QList<TDbFieldDef>& defs,
                std::vector<TDbCellEncoding>& encodings) override {
        FConn.RunStatement(text, params);
        MYSQL* db = FConn.Handle();
        // Results without columns (row counts of statements before the row set) are skipped.
        while (mysql_field_count(db) == 0) {
            // With no row set at all FRes stays null and defs stays empty, and DoFetch then
            // reports the end at once.
            if (!mysql_more_results(db)) return;
            const int r = mysql_next_result(db);
            if (r > 0) FConn.RaiseError();
            if (r < 0) return;
        }
        // Unbuffered: rows stay with the server until fetched, so a large table is not collected
        // in memory first.
        FRes = mysql_use_result(db);
        if (!FRes) FConn.RaiseError();
        const unsigned n = mysql_num_fields(FRes);
        const MYSQL_FIELD* fields = mysql_fetch_fields(FRes);
        encodings.resize(n);
        for (unsigned i = 0; i < n; ++i)
            defs.append(DescribeField(fields[i], encodings[i]));
    }

    bool DoFetch(std::vector<TDbCell>& cells) override {
        if (!FRes) return false;
        // Taken anew for each row, so the time-out test in RaiseError measures the wait for this
        // row and not the age of the stream.
        FConn.MarkWait();
        const MYSQL_ROW row = mysql_fetch_row(FRes);
        if (!row) {
            MYSQL* db = FConn.Handle();
            // A null row means either the end of the rows or a failure; only the error number
            // tells which.
            if (mysql_errno(db)) {
                // The result is freed and cleared before RaiseError, since that may close the
                // session and always throws. DoClose then finds nothing left to free.
                mysql_free_result(FRes);
                FRes = nullptr;
                FConn.RaiseError();
            }
            mysql_free_result(FRes);
            FRes = nullptr;
            FConn.DrainResults();
            // A killed statement can end its rows early without an error, which would look like a
            // complete result. The flag turns that end into a cancellation.
            if (FConn.CancelRequested()) FConn.RaiseCancelled();
            return false;
        }
        // Lengths are needed because binary cells may contain zero bytes, so the data cannot be
        // measured as a C string.
        const unsigned long* lengths = mysql_fetch_lengths(FRes);
        const size_t n = cells.size();
        for (size_t i = 0; i < n; ++i) {
            TDbCell& c = cells[i];
            // Points into the library's row buffer without copying. The bytes hold only until the
            // next fetch or until the result is freed, so a cell that is needed longer must be
            // copied. Both arrays are indexed by cell, so cells must not outnumber the columns.
            c.Data = row[i];
            c.Null = row[i] == nullptr;
            c.Size = qint64(lengths[i]);
        }
        return true;
    }

    void DoClose() override {
        if (!FRes) return;
        // Freeing an unbuffered result reads what the server still sends; the session then takes statements.
        mysql_free_result(FRes);
        FRes = nullptr;
        if (FConn.Connected()) {
            try {
                FConn.DrainResults();
            } catch (const EDbError& E) {
                // Closing never raises; a session that cannot drain fails its next statement with the server's word.
                LogSkipped("draining the session on close", E);
            }
        }
    }

private:
    // Used on closing, also from the destructor, so the connection must outlive its queries.
    TMySqlDbConnection& FConn;
    MYSQL_RES* FRes = nullptr;
};

} // namespace

TMySqlDbConnection::TMySqlDbConnection(TDbConnectParams params) : TDbConnection(std::move(params)) {}

TMySqlDbConnection::~TMySqlDbConnection() {
    Close();
}

void TMySqlDbConnection::DoOpen() {
    const TDbConnectParams& p = Params();
    std::unique_ptr<MYSQL, TMysqlCloser> db(NewHandle(p));
    if (!ConnectHandle(db.get(), p)) {
        // The handle is lent to FDb so that RaiseError can read its error text. It is taken back
        // before the exception leaves, because the unique_ptr still owns the handle and closes it;
        // RaiseError does not close it while connecting.
        FDb = db.get();
        try {
            RaiseError(true);
        } catch (...) {
            FDb = nullptr;
            throw;
        }
    }
    FDb = db.release();
    // The id that KILL QUERY names. Cancel does nothing while it is 0, so it is set only once the
    // session is up.
    FThreadId = mysql_thread_id(FDb);
}

void TMySqlDbConnection::DoClose() {
    // Cancel tests FDb under the same lock, so it sees the session either open or gone and never
    // halfway.
    std::lock_guard<std::mutex> lock(FCancelLock);
    if (FDb) mysql_close(FDb);
    FDb = nullptr;
    FThreadId = 0;
}

std::unique_ptr<TDbQuery> TMySqlDbConnection::DoCreateQuery() {
    return std::make_unique<TMySqlDbQuery>(*this);
}

QString TMySqlDbConnection::ServerVersion() const {
    return FDb ? QString::fromUtf8(mysql_get_server_info(FDb)) : QString();
}

QString TMySqlDbConnection::ClientVersion() const {
    return QString::fromUtf8(mysql_get_client_info());
}

void TMySqlDbConnection::RaiseError(bool connecting) {
    // Code, state and text are copied first, because the session may be closed further down before
    // the exception is thrown.
    const unsigned code = FDb ? mysql_errno(FDb) : 0;
    const QString state = FDb ? QString::fromLatin1(mysql_sqlstate(FDb)) : QString();
    QString msg = FDb ? QString::fromUtf8(mysql_error(FDb)) : QStringLiteral("Unknown MySQL error");
    msg = DbHideSecret(msg, Params().Password);
    TDbErrorKind kind = TDbErrorKind::Other;
    // Reading the flag also clears it, so one cancel accounts for one error and does not colour
    // the next.
    const bool cancelled = FCancelRequested.exchange(false);
    if (connecting) {
        // The order of the tests matters: a failure to connect is reported as such whatever its
        // code, and an interruption counts as cancelled only when Cancel was called here. A kill
        // from elsewhere stays Other.
        kind = TDbErrorKind::Connect;
    } else if (code == ER_QUERY_INTERRUPTED || (cancelled && code == ER_CONNECTION_KILLED)) {
        kind = cancelled ? TDbErrorKind::Cancelled : TDbErrorKind::Other;
    } else if (code == ER_STATEMENT_TIMEOUT || code == 3024 /* MySQL: maximum statement execution time */) {
        kind = TDbErrorKind::Timeout;
    } else if (code == ER_CONNECTION_KILLED) {
        kind = TDbErrorKind::Lost;
    } else if (code == CR_SERVER_LOST || code == CR_SERVER_GONE_ERROR || code == CR_ERR_NET_READ) {
        const int t = DbCommandTimeoutSec(Params());
        // The client library reports its read time-out as a lost server; the wait tells the two apart.
        kind = (t > 0 && NowMs() - FWaitStart >= qint64(t) * 1000 - 250) ? TDbErrorKind::Timeout : TDbErrorKind::Lost;
        if (cancelled) kind = TDbErrorKind::Cancelled;
    } else if (cancelled && code == 0) {
        kind = TDbErrorKind::Cancelled;
    }
    if (!connecting && (kind == TDbErrorKind::Lost || kind == TDbErrorKind::Timeout)) {
        // The session is gone; the next use opens a new one.
        std::lock_guard<std::mutex> lock(FCancelLock);
        mysql_close(FDb);
        // FDb cannot be null at this point: without a handle the code is 0, which leads to neither
        // of the two kinds. The lock keeps Cancel from testing FDb while it changes.
        FDb = nullptr;
        FThreadId = 0;
    }
    if (kind == TDbErrorKind::Timeout && code != ER_STATEMENT_TIMEOUT)
        msg = QStringLiteral("The server did not answer within the command time-out (%1 s): %2")
                  .arg(DbCommandTimeoutSec(Params()))
                  .arg(msg);
    throw EDbError(kind, msg, state, int(code));
}

void TMySqlDbConnection::RunStatement(const QString& sql, const QVariantList& params) {
    if (!FDb) throw EDbError(TDbErrorKind::Lost, QStringLiteral("The connection to the server is closed"));
    QByteArray text = sql.toUtf8();
    // Binding comes before anything is sent, so a wrong number of values throws and leaves the
    // session as it was. It needs the open session for escaping, hence the test of FDb first.
    if (!params.isEmpty()) text = BindParams(text, params);
    // A cancel left over from an earlier statement must not end this one.
    FCancelRequested = false;
    MarkWait();
    if (mysql_real_query(FDb, text.constData(), static_cast<unsigned long>(text.size())) != 0) RaiseError();
    // Some statements end early without an error when killed (SLEEP answers 1); a cancel still ends them.
    if (FCancelRequested) {
        if (MYSQL_RES* res = mysql_use_result(FDb)) mysql_free_result(res);
        DrainResults();
        RaiseCancelled();
    }
}

// RunStatement calls this before sending and DoFetch before each row; RaiseError subtracts the
// stored time from the current one.
void TMySqlDbConnection::MarkWait() {
    FWaitStart = NowMs();
}

void TMySqlDbConnection::RaiseCancelled() {
    // Cleared so that the next statement or fetch does not report the same cancel again.
    FCancelRequested = false;
    throw EDbError(TDbErrorKind::Cancelled, QStringLiteral("The statement was cancelled"));
}

// May throw, and may close the session through RaiseError, so callers must not rely on the handle
// after a failure.
void TMySqlDbConnection::DrainResults() {
    if (!FDb) return;
    while (mysql_more_results(FDb)) {
        const int r = mysql_next_result(FDb);
        if (r > 0) RaiseError();
        if (r < 0) break;
        // Freeing an unbuffered result reads its remaining rows; a result without columns gives
        // null and needs no freeing.
        if (MYSQL_RES* res = mysql_use_result(FDb)) mysql_free_result(res);
    }
}

qint64 TMySqlDbConnection::DoExecute(const QString& sql, const QVariantList& params) {
    RunStatement(sql, params);
    // -1 means no count: the statement returned rows, or the library had no number to give. Only
    // the first result is counted; those after it are drained.
    qint64 affected = -1;
    // A statement that returns rows after all: they are read and dropped.
    if (MYSQL_RES* res = mysql_use_result(FDb)) {
        while (mysql_fetch_row(res)) {
        }
        // The error number is read before the result is freed, because freeing works on the same
        // session.
        const bool failed = mysql_errno(FDb) != 0;
        mysql_free_result(res);
        if (failed) RaiseError();
    } else if (mysql_field_count(FDb) != 0) {
        RaiseError();
    } else {
        const my_ulonglong n = mysql_affected_rows(FDb);
        affected = n == my_ulonglong(-1) ? -1 : qint64(n);
    }
    DrainResults();
    return affected;
}

// Meant to run while another thread waits in a statement, so it does not touch that session's
// handle, which serves one call at a time. It works from the thread id and a copy of the settings.
void TMySqlDbConnection::Cancel() {
    const unsigned long id = FThreadId;
    if (!id) return;
    // Set before the kill is sent, so that the interrupted statement already finds the flag when
    // its error or early end arrives.
    FCancelRequested = true;
    TDbConnectParams p;
    {
        // Held only for the test and the copy. Connecting the second session can take seconds, and
        // DoClose must not wait for that.
        std::lock_guard<std::mutex> lock(FCancelLock);
        if (!FDb) return;
        p = Params();
    }
    // Short limits of its own keep a cancel from hanging for the connection's full time-outs when
    // the server does not answer.
    p.ConnectTimeoutSec = 15;
    p.CommandTimeoutSec = 15;
    try {
        std::unique_ptr<MYSQL, TMysqlCloser> side(NewHandle(p));
        if (!ConnectHandle(side.get(), p)) return;
        // KILL QUERY ends the statement and leaves the session open, where a plain KILL would end
        // the session too.
        const QByteArray kill = "KILL QUERY " + QByteArray::number(qulonglong(id));
        mysql_real_query(side.get(), kill.constData(), static_cast<unsigned long>(kill.size()));
    } catch (const EDbError& E) {
        // Nothing more can be done from here; the statement runs on.
        LogSkipped("cancelling the statement", E);
    }
}

// Copies the statement and replaces each ? outside quotes and comments with a literal. "a = ? AND
// b = '?'" with the value 5 becomes "a = 5 AND b = '?'". Values are taken in the order of the
// markers, and their count must match exactly.
QByteArray TMySqlDbConnection::BindParams(const QByteArray& sql, const QVariantList& params) const {
    QByteArray out;
    out.reserve(sql.size() + 16 * params.size());
    qsizetype next = 0;
    const qsizetype n = sql.size();
    auto literal = [&](const QVariant& v) {
        // Only a null variant becomes NULL; an empty string is written as '' and an empty byte
        // array as X''.
        if (!v.isValid() || v.isNull()) {
            out += "NULL";
            return;
        }
        switch (v.typeId()) {
        case QMetaType::Bool:
            out += v.toBool() ? "1" : "0";
            return;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::Long:
            out += QByteArray::number(v.toLongLong());
            return;
        // Unsigned types have a branch of their own because values above the signed 64-bit maximum
        // would turn negative in toLongLong.
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::UShort:
        case QMetaType::ULong:
            out += QByteArray::number(v.toULongLong());
            return;
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = v.toDouble();
            if (!std::isfinite(d))
                throw EDbError(TDbErrorKind::Other, QStringLiteral("A parameter holds a value that is not a number"));
            char buf[32];
            // Writes the shortest text that reads back as the same double, with a point whatever
            // the locale; 32 characters are enough for that. A float is widened first, so 0.1f is
            // written as 0.10000000149011612.
            const auto r = std::to_chars(buf, buf + sizeof buf, d);
            out.append(buf, r.ptr - buf);
            return;
        }
        case QMetaType::QByteArray:
            AppendHex(out, v.toByteArray());
            return;
        case QMetaType::QDate:
            out += '\'' + v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + '\'';
            return;
        case QMetaType::QTime:
            out += '\'' + v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1() + '\'';
            return;
        case QMetaType::QDateTime:
            out += '\'' + v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1() + '\'';
            return;
        default: {
            const QByteArray s = v.toString().toUtf8();
            // In the worst case each byte is escaped to two, and the library adds a terminating
            // zero. The open session is passed because the escaping depends on its character set.
            QByteArray esc(s.size() * 2 + 1, Qt::Uninitialized);
            const unsigned long len =
                mysql_real_escape_string(FDb, esc.data(), s.constData(), static_cast<unsigned long>(s.size()));
            out += '\'';
            out.append(esc.constData(), qsizetype(len));
            out += '\'';
        }
        }
    };
    qsizetype i = 0;
    // Start of the text not yet copied. Text is copied in one piece when a marker is found, and
    // the rest after the loop.
    qsizetype from = 0;
    while (i < n) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '`') {
            ++i;
            while (i < n) {
                // A backslash hides the next character, so the quote in 'it\'s ?' does not end the
                // string. Inside backticks it is an ordinary character.
                if (sql[i] == '\\' && c != '`') {
                    i += 2;
                    continue;
                }
                if (sql[i] == c) {
                    // A doubled quote stands for one quote character, and the string goes on after
                    // it.
                    if (i + 1 < n && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == '#' ||
                   (c == '-' && i + 2 < n && sql[i + 1] == '-' && (sql[i + 2] == ' ' || sql[i + 2] == '\t'))) {
            while (i < n && sql[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const qsizetype end = sql.indexOf("*/", i + 2);
            // A comment that is not closed runs to the end of the statement.
            i = end < 0 ? n : end + 2;
        } else if (c == '?') {
            if (next >= params.size())
                throw EDbError(TDbErrorKind::Other,
                               QStringLiteral("The statement has more parameter markers than the %1 values given")
                                   .arg(params.size()));
            out.append(sql.constData() + from, i - from);
            literal(params[next++]);
            ++i;
            from = i;
        } else {
            ++i;
        }
    }
    // An unclosed quote or a final backslash can carry i past the end, so it is limited to n: the
    // text 'a without its closing quote has n = 2 and leaves i at 3.
    out.append(sql.constData() + from, std::min(i, n) - from);
    // Too many markers have already thrown in the loop, so what is caught here is values left
    // over.
    if (next != params.size())
        throw EDbError(TDbErrorKind::Other,
                       QStringLiteral("The statement has %1 parameter markers but %2 values were given")
                           .arg(next)
                           .arg(params.size()));
    return out;
}
