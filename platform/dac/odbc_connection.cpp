/*
 * Runs SQL over ODBC: it builds the connection string, opens the link, binds parameters, reads
 * rows into text or byte cells and turns driver diagnostics into EDbError. Queries and DoExecute
 * both go through BindParams, then SetRunning, then SQLExecDirectW, and report failures through
 * RaiseError, which throws on each call. A query describes its columns once on opening, and
 * ClassifyColumn's choice of C type then steers how ReadColumn fetches them. The connection keeps
 * the running statement under a lock so that Cancel can reach it from another thread.
 */
#include "platform/dac/odbc_connection.h"

#include "platform/dac/db_types.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Seconds for a login when the parameters give no positive timeout.
constexpr int KDefaultConnectTimeout = 180;
// SQL Server's own type codes as the driver reports them.
constexpr SQLSMALLINT KSsVariant = -150;
constexpr SQLSMALLINT KSsUdt = -151;
constexpr SQLSMALLINT KSsXml = -152;
constexpr SQLSMALLINT KSsTime2 = -154;
constexpr SQLSMALLINT KSsTimestampOffset = -155;
// Column attribute: the base type of the current sql_variant value.
constexpr SQLUSMALLINT KCaSsVariantType = 1215;

// The pointer lasts only as long as s is neither changed nor destroyed. The text is
// zero-terminated, so callers may pass SQL_NTS, and the cast relies on SQLWCHAR being 16 bits
// wide.
const SQLWCHAR* W(const QString& s) {
    return reinterpret_cast<const SQLWCHAR*>(s.utf16());
}

// SQL_NO_DATA counts as not ok here, so callers for whom an empty result is normal must test for
// it first.
bool Ok(SQLRETURN rc) {
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

// Quotes a connection string value. Braces are needed when it holds a separator, a brace or an
// equals sign, or has white space at either end; a closing brace inside is doubled, so a}b becomes
// {a}}b}. With always set, a plain value is braced too.
QString Braced(const QString& value, bool always) {
    static const QRegularExpression special(QStringLiteral("[;{}=]|^\\s|\\s$"));
    if (!always && !value.contains(special)) return value;
    QString v = value;
    v.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

// The kind, fetched as which C type, for a column the driver describes.
struct TOdbcColumn {
    TDbFieldKind Kind = TDbFieldKind::Unknown;
    SQLSMALLINT CType = SQL_C_WCHAR;
};

// Maps a driver's type to the program's kind and to the C type SQLGetData is asked for. A size of
// 0 is how an unbounded column is described, so varchar(max) becomes Memo while varchar(8000)
// stays String; the wide limit is 4000 because those characters take two bytes. The type name
// matters just for money and datetime2, which share their SQL type with other columns.
TOdbcColumn ClassifyColumn(SQLSMALLINT sqlType, const QString& typeName, SQLULEN size) {
    const QString t = typeName.toLower();
    switch (sqlType) {
    case SQL_CHAR:
    case SQL_VARCHAR:
        return {size == 0 || size > 8000 ? TDbFieldKind::Memo : TDbFieldKind::String, SQL_C_WCHAR};
    case SQL_LONGVARCHAR:
        return {TDbFieldKind::Memo, SQL_C_WCHAR};
    case SQL_WCHAR:
    case SQL_WVARCHAR:
        return {size == 0 || size > 4000 ? TDbFieldKind::WideMemo : TDbFieldKind::WideString, SQL_C_WCHAR};
    case SQL_WLONGVARCHAR:
        return {TDbFieldKind::WideMemo, SQL_C_WCHAR};
    case SQL_GUID:
        // Integers, bits and GUIDs come as narrow text, so ReadColumn needs no separate branch for
        // them.
        return {TDbFieldKind::Guid, SQL_C_CHAR};
    case SQL_BIT:
        return {TDbFieldKind::Boolean, SQL_C_CHAR};
    case SQL_TINYINT:
        return {TDbFieldKind::UInt8, SQL_C_CHAR};
    case SQL_SMALLINT:
        return {TDbFieldKind::Int16, SQL_C_CHAR};
    case SQL_INTEGER:
        return {TDbFieldKind::Int32, SQL_C_CHAR};
    case SQL_BIGINT:
        return {TDbFieldKind::Int64, SQL_C_CHAR};
    case SQL_REAL:
        return {TDbFieldKind::Single, SQL_C_DOUBLE};
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return {TDbFieldKind::Float, SQL_C_DOUBLE};
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        // Fetched as text so that no digit is lost; typed reads still give floating point.
        return {t.contains(QLatin1String("money")) ? TDbFieldKind::Currency : TDbFieldKind::Float, SQL_C_CHAR};
    case SQL_TYPE_DATE:
    case SQL_DATE:
        return {TDbFieldKind::Date, SQL_C_TYPE_DATE};
    case SQL_TYPE_TIME:
    case SQL_TIME:
    case KSsTime2:
        return {TDbFieldKind::Time, SQL_C_CHAR};
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
        return {t == QLatin1String("datetime2") ? TDbFieldKind::SqlTimeStamp : TDbFieldKind::DateTime,
                SQL_C_TYPE_TIMESTAMP};
    case KSsTimestampOffset:
        return {TDbFieldKind::SqlTimeStampOffset, SQL_C_CHAR};
    case SQL_BINARY:
        return {TDbFieldKind::Bytes, SQL_C_BINARY};
    case SQL_VARBINARY:
        return {size == 0 || size > 8000 ? TDbFieldKind::Blob : TDbFieldKind::VarBytes, SQL_C_BINARY};
    case SQL_LONGVARBINARY:
        return {TDbFieldKind::Blob, SQL_C_BINARY};
    case KSsUdt:
        return {TDbFieldKind::VarBytes, SQL_C_BINARY};
    case KSsVariant:
        return {TDbFieldKind::Variant, SQL_C_WCHAR};
    case KSsXml:
        return {TDbFieldKind::Xml, SQL_C_WCHAR};
    default:
        // An unknown type is still readable, as the wide text the driver converts it to.
        return {TDbFieldKind::WideString, SQL_C_WCHAR};
    }
}

// Parameter values kept alive until the statement has run.
struct TBoundParam {
    std::string Data;
    // Length of Data in bytes without the terminator, or SQL_NULL_DATA. The driver reads it
    // through its address when the statement executes.
    SQLLEN Indicator = 0;
};

// Binds the values in order to markers 1, 2 and so on. SQLBindParameter stores addresses and
// copies nothing, so bound must stay alive and unchanged until the execution is over.
void BindParams(TOdbcDbConnection& conn, SQLHSTMT stmt, const QVariantList& params, std::vector<TBoundParam>& bound) {
    // The vector gets its full size before the first bind. Growing it later would move the
    // elements and leave the driver with stale addresses of Data and Indicator.
    bound.assign(params.size(), TBoundParam());
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        TBoundParam& b = bound[i];
        SQLSMALLINT cType = SQL_C_WCHAR, sqlType = SQL_WVARCHAR;
        SQLULEN colSize = 0;
        if (!v.isValid() || v.isNull()) {
            // A null still needs a valid type and a column size above zero, so it goes as a
            // one-character varchar whose indicator carries the null.
            cType = SQL_C_CHAR;
            sqlType = SQL_VARCHAR;
            colSize = 1;
            b.Data.assign(1, '\0');
            b.Indicator = SQL_NULL_DATA;
        } else if (BindsAsInt64(v)) {
            const qint64 n = v.toLongLong();
            b.Data.assign(reinterpret_cast<const char*>(&n), sizeof n);
            cType = SQL_C_SBIGINT;
            sqlType = SQL_BIGINT;
            b.Indicator = sizeof n;
        } else {
            switch (v.typeId()) {
            case QMetaType::Double:
            case QMetaType::Float: {
                const double d = v.toDouble();
                b.Data.assign(reinterpret_cast<const char*>(&d), sizeof d);
                cType = SQL_C_DOUBLE;
                sqlType = SQL_DOUBLE;
                colSize = 15;
                b.Indicator = sizeof d;
                break;
            }
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                b.Data.assign(bytes.constData(), bytes.size());
                cType = SQL_C_BINARY;
                // 8000 bytes is the limit of a plain varbinary; longer values go as the long type.
                // An empty array still declares a size of 1, while its indicator of 0 gives the
                // true length.
                sqlType = bytes.size() > 8000 ? SQL_LONGVARBINARY : SQL_VARBINARY;
                colSize = std::max<SQLULEN>(1, bytes.size());
                b.Indicator = bytes.size();
                break;
            }
            default: {
                QString s;
                if (v.typeId() == QMetaType::QDateTime)
                    s = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
                else if (v.typeId() == QMetaType::QDate)
                    s = v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
                else if (v.typeId() == QMetaType::QTime)
                    s = v.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
                else
                    s = v.toString();
                // Sizes here are in different units: "abc" gives 8 bytes of data with the
                // terminator, a column size of 3 characters and an indicator of 6 bytes.
                b.Data.assign(reinterpret_cast<const char*>(s.utf16()), size_t(s.size()) * 2);
                b.Data.append(2, '\0');
                sqlType = s.size() > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
                colSize = std::max<SQLULEN>(1, s.size());
                b.Indicator = SQLLEN(s.size()) * 2;
            }
            }
        }
        const SQLRETURN rc = SQLBindParameter(stmt, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, cType, sqlType, colSize, 0,
                                              b.Data.data(), SQLLEN(b.Data.size()), &b.Indicator);
        if (!Ok(rc)) conn.RaiseError(SQL_HANDLE_STMT, stmt);
    }
}

// One statement handle from DoOpen until the rows run out or the query is closed. FColumns,
// FBuffers, FVariantKinds and FScales run parallel, indexed by column from 0, while ODBC counts
// columns from 1.
class TOdbcDbQuery : public TDbQuery {
public:
    explicit TOdbcDbQuery(TOdbcDbConnection& c) : TDbQuery(c), FConn(c) {}
    // Close has to run here: once the base destructor starts, a virtual call no longer reaches
    // this class's DoClose and the statement would stay allocated.
    ~TOdbcDbQuery() override { Close(); }

protected:
    void DoOpen(const QString& text, const QVariantList& params, QList<TDbFieldDef>& defs,
                std::vector<TDbCellEncoding>& encodings) override {
        SQLHSTMT stmt = nullptr;
        if (!Ok(SQLAllocHandle(SQL_HANDLE_STMT, FConn.Handle(), &stmt)))
            FConn.RaiseError(SQL_HANDLE_DBC, FConn.Handle());
        // Stored before the first step that can throw, so that Free can still find the handle
        // after a failed open.
        FStmt = stmt;
        SQLSetStmtAttr(stmt, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(intptr_t(FConn.CommandTimeout())), 0);
        std::vector<TBoundParam> bound;
        BindParams(FConn, stmt, params, bound);
        // Registered before the execution starts, because SQLExecDirectW blocks and Cancel can
        // stop just a statement it knows of.
        FConn.SetRunning(stmt);
        SQLRETURN rc = SQLExecDirectW(stmt, const_cast<SQLWCHAR*>(W(text)), SQL_NTS);
        if (!Ok(rc) && rc != SQL_NO_DATA) FConn.RaiseError(SQL_HANDLE_STMT, stmt);
        // Row counts and other results without columns before the first row set are skipped.
        for (;;) {
            SQLSMALLINT n = 0;
            if (!Ok(SQLNumResultCols(stmt, &n))) FConn.RaiseError(SQL_HANDLE_STMT, stmt);
            if (n > 0) break;
            rc = SQLMoreResults(stmt);
            // The batch ended without a row set; defs gets no columns.
            if (rc == SQL_NO_DATA) return;
            if (!Ok(rc)) FConn.RaiseError(SQL_HANDLE_STMT, stmt);
        }
        SQLSMALLINT n = 0;
        SQLNumResultCols(stmt, &n);
        FColumns.assign(n, TOdbcColumn());
        FBuffers.assign(n, std::string());
        FVariantKinds.assign(n, TDbFieldKind::Unknown);
        FScales.assign(n, 0);
        encodings.resize(n);
        for (SQLSMALLINT i = 0; i < n; ++i) {
            SQLWCHAR name[256] = {};
            SQLSMALLINT nameLen = 0, sqlType = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            if (!Ok(SQLDescribeColW(stmt, SQLUSMALLINT(i + 1), name, 255, &nameLen, &sqlType, &size, &digits,
                                    &nullable)))
                FConn.RaiseError(SQL_HANDLE_STMT, stmt);
            SQLWCHAR typeName[128] = {};
            SQLSMALLINT typeLen = 0;
            // This call counts its buffer and the returned length in bytes, hence typeLen / 2
            // below, whereas SQLDescribeColW above counts characters.
            SQLColAttributeW(stmt, SQLUSMALLINT(i + 1), SQL_DESC_TYPE_NAME, typeName, sizeof typeName, &typeLen,
                             nullptr);
            TDbFieldDef d;
            d.Name = QString::fromUtf16(reinterpret_cast<const char16_t*>(name), std::min<int>(nameLen, 255));
            d.NativeType = QString::fromUtf16(reinterpret_cast<const char16_t*>(typeName), typeLen / 2);
            FColumns[i] = ClassifyColumn(sqlType, d.NativeType, size);
            d.Kind = FColumns[i].Kind;
            d.FixedLength = sqlType == SQL_CHAR || sqlType == SQL_WCHAR || sqlType == SQL_BINARY;
            // The driver's size is unsigned and may exceed an int, so it is capped at INT_MAX.
            d.Size = int(std::min<SQLULEN>(size, INT_MAX));
            if (sqlType == SQL_DECIMAL || sqlType == SQL_NUMERIC || sqlType == SQL_FLOAT || sqlType == SQL_REAL ||
                sqlType == SQL_DOUBLE) {
                d.Precision = d.Size;
                d.Scale = digits;
            } else if (d.Kind == TDbFieldKind::Time || d.Kind == TDbFieldKind::DateTime ||
                       d.Kind == TDbFieldKind::SqlTimeStamp || d.Kind == TDbFieldKind::SqlTimeStampOffset) {
                d.Scale = digits;
            }
            encodings[i] = FColumns[i].CType == SQL_C_WCHAR    ? TDbCellEncoding::Utf16
                           : FColumns[i].CType == SQL_C_BINARY ? TDbCellEncoding::Binary
                                                               : TDbCellEncoding::Utf8;
            // Kept for ReadColumn, which cuts the fraction of a timestamp to this many digits.
            FScales[i] = d.Scale;
            defs.append(d);
        }
    }

    bool DoFetch(std::vector<TDbCell>& cells) override {
        // Free has cleared the handle after the last row, so further calls keep answering false.
        if (!FStmt) return false;
        const SQLRETURN rc = SQLFetch(FStmt);
        if (rc == SQL_NO_DATA) {
            // The rest of the batch runs now; its errors belong to this statement.
            for (;;) {
                const SQLRETURN more = SQLMoreResults(FStmt);
                if (more == SQL_NO_DATA) break;
                if (!Ok(more)) FConn.RaiseError(SQL_HANDLE_STMT, FStmt);
            }
            Free();
            return false;
        }
        if (!Ok(rc)) FConn.RaiseError(SQL_HANDLE_STMT, FStmt);
        for (size_t i = 0; i < cells.size(); ++i) {
            // Columns are read from left to right, since many drivers let SQLGetData move only
            // forward within a row. The variant's base type is asked for after its value because
            // the attribute describes the current value.
            ReadColumn(int(i), cells[i]);
            if (FColumns[i].Kind == TDbFieldKind::Variant) {
                // Drivers that know the attribute tell the value's base type; others leave it unknown.
                SQLLEN base = 0;
                // A null value, a failed call or a base of 0 gives Unknown. The size of 1 passed
                // to ClassifyColumn keeps a varchar base a String; a size of 0 would make it a
                // Memo.
                FVariantKinds[i] = !cells[i].Null &&
                                           Ok(SQLColAttributeW(FStmt, SQLUSMALLINT(i + 1), KCaSsVariantType, nullptr, 0,
                                                               nullptr, &base)) &&
                                           base != 0
                                       ? ClassifyColumn(SQLSMALLINT(base), QString(), 1).Kind
                                       : TDbFieldKind::Unknown;
            }
        }
        return true;
    }

    void DoClose() override { Free(); }

    TDbFieldKind DoVariantKind(int index) const override { return FVariantKinds.at(index); }

private:
    void Free() {
        if (!FStmt) return;
        // The order matters: Cancel uses the handle under the same lock, so once it is
        // unregistered no SQLCancel can hit a freed statement.
        FConn.SetRunning(nullptr);
        SQLFreeHandle(SQL_HANDLE_STMT, FStmt);
        FStmt = nullptr;
    }

    // Fetches one column of the current row into its own buffer and points the cell at it. The
    // cell's data is valid until the next row is read, because the buffer is then reused.
    void ReadColumn(int i, TDbCell& cell) {
        std::string& buf = FBuffers[i];
        const SQLSMALLINT cType = FColumns[i].CType;
        SQLLEN ind = 0;
        if (cType == SQL_C_TYPE_TIMESTAMP || cType == SQL_C_TYPE_DATE) {
            // Dates come as structures and are written in one text form, whatever the driver's own text is.
            SQL_TIMESTAMP_STRUCT ts{};
            SQL_DATE_STRUCT d{};
            const bool stamp = cType == SQL_C_TYPE_TIMESTAMP;
            const SQLRETURN rc = stamp ? SQLGetData(FStmt, SQLUSMALLINT(i + 1), cType, &ts, sizeof ts, &ind)
                                       : SQLGetData(FStmt, SQLUSMALLINT(i + 1), cType, &d, sizeof d, &ind);
            if (!Ok(rc)) FConn.RaiseError(SQL_HANDLE_STMT, FStmt);
            cell.Null = ind == SQL_NULL_DATA;
            char text[40];
            int n = stamp ? std::snprintf(text, sizeof text, "%04d-%02u-%02u %02u:%02u:%02u", ts.year, ts.month, ts.day,
                                          ts.hour, ts.minute, ts.second)
                          : std::snprintf(text, sizeof text, "%04d-%02u-%02u", d.year, d.month, d.day);
            // The fraction is in nanoseconds and is cut, not rounded: 123456700 with scale 3 is
            // first written as .123456700, and the first 4 characters, .123, are appended. With
            // scale 0 not even the point is written.
            const int digits = std::clamp(FScales[i], 0, 9);
            if (stamp && digits > 0) {
                char frac[16];
                std::snprintf(frac, sizeof frac, ".%09u", unsigned(ts.fraction));
                n += std::snprintf(text + n, sizeof text - n, "%.*s", digits + 1, frac);
            }
            buf.assign(text, size_t(n));
        } else if (cType == SQL_C_DOUBLE) {
            double d = 0;
            if (!Ok(SQLGetData(FStmt, SQLUSMALLINT(i + 1), SQL_C_DOUBLE, &d, sizeof d, &ind)))
                FConn.RaiseError(SQL_HANDLE_STMT, FStmt);
            cell.Null = ind == SQL_NULL_DATA;
            buf.resize(32);
            // Writes the shortest text that reads back as the same double, with a point whatever
            // the locale is; 32 characters are enough for it.
            const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), d);
            buf.resize(r.ptr - buf.data());
        } else {
            // Bytes of the terminator the driver adds to each piece: two for wide text, one for
            // narrow, none for binary. It takes up room in the buffer but is not part of the
            // value.
            const size_t term = cType == SQL_C_WCHAR ? 2 : cType == SQL_C_CHAR ? 1 : 0;
            if (buf.capacity() < 256) buf.reserve(256);
            // Starts with all the room that earlier rows left, so a column's buffer seldom has to
            // grow again. The even size keeps a UTF-16 unit from being split between two pieces.
            buf.resize(buf.capacity() & ~size_t(1));
            size_t total = 0;
            cell.Null = false;
            for (;;) {
                const SQLRETURN rc =
                    SQLGetData(FStmt, SQLUSMALLINT(i + 1), cType, buf.data() + total, SQLLEN(buf.size() - total), &ind);
                if (rc == SQL_NO_DATA) break;
                if (!Ok(rc)) FConn.RaiseError(SQL_HANDLE_STMT, FStmt);
                if (ind == SQL_NULL_DATA) {
                    cell.Null = true;
                    break;
                }
                const size_t room = buf.size() - total - term;
                // The indicator tells what was left before this call, not what was copied.
                // SQL_NO_TOTAL is negative and is tested first, as the cast to size_t would turn
                // it into a huge length.
                if (ind == SQL_NO_TOTAL || size_t(ind) > room) {
                    // Truncated: keep what came and fetch the rest into a larger buffer.
                    total += room;
                    // With a 256-byte buffer and 600 bytes of wide text, the first call brings
                    // 254, so need is 254 + 346 + 2 = 602. The next piece then starts at 254, over
                    // the old terminator, and completes the value. When the driver gives no total,
                    // the buffer just doubles.
                    const size_t need = ind == SQL_NO_TOTAL ? buf.size() * 2 : total + (size_t(ind) - room) + term;
                    buf.resize(std::max(need, buf.size() * 2) & ~size_t(1));
                    continue;
                }
                total += size_t(ind);
                break;
            }
            buf.resize(total);
            // The text of a GUID is written in braces, as the program shows and stores it.
            if (!cell.Null && FColumns[i].Kind == TDbFieldKind::Guid && !buf.empty() && buf.front() != '{')
                buf = '{' + buf + '}';
        }
        // Taken last, because growing the buffer or adding braces may move it. A null and an empty
        // text both have size 0; cell.Null tells them apart.
        cell.Data = buf.data();
        cell.Size = cell.Null ? 0 : qint64(buf.size());
    }

    TOdbcDbConnection& FConn;
    SQLHSTMT FStmt = nullptr;
    std::vector<TOdbcColumn> FColumns;
    std::vector<std::string> FBuffers;
    std::vector<TDbFieldKind> FVariantKinds;
    std::vector<int> FScales;
};

// Drops the bracketed names that the driver layers put in front, so "[FreeTDS][SQL Server]Invalid
// object" becomes "Invalid object". Brackets further on in the text stay.
QString StripVendorPrefix(QString msg) {
    static const QRegularExpression prefix(QStringLiteral("^(\\[[^\\]]*\\])+"));
    return msg.remove(prefix).trimmed();
}

} // namespace

// Assembles key=value pairs, each ended by a semicolon. With forLog the password is replaced by
// asterisks, which is the form Description returns. Without a user name the login is a trusted
// one, even if IntegratedLogin is off.
QString BuildOdbcConnectionString(const TDbConnectParams& p, bool forLog) {
    QStringList parts;
    const QString driver = p.Options.value(QStringLiteral("Driver"), QStringLiteral("FreeTDS"));
    parts << QStringLiteral("Driver=") + Braced(driver, true);
    parts << QStringLiteral("Server=") + Braced(p.Server, false);
    if (p.Port) parts << QStringLiteral("Port=%1").arg(p.Port);
    if (!p.Database.isEmpty()) parts << QStringLiteral("Database=") + Braced(p.Database, false);
    if (p.IntegratedLogin || p.User.isEmpty()) {
        parts << QStringLiteral("Trusted_Connection=Yes");
    } else {
        parts << QStringLiteral("UID=") + Braced(p.User, false);
        parts << QStringLiteral("PWD=") + (forLog ? QStringLiteral("****") : Braced(p.Password, true));
    }
    if (!p.ApplicationName.isEmpty()) parts << QStringLiteral("APP=") + Braced(p.ApplicationName, false);
    if (p.Encrypt) {
        parts << QStringLiteral("Encryption=require");
        if (!p.TrustServerCertificate) {
            // Without a CA of its own the connection names "system", FreeTDS's word for the CA
            // store of the machine.
            parts << QStringLiteral("ca file=") + Braced(p.SslCa.isEmpty() ? QStringLiteral("system") : p.SslCa, false);
            parts << QStringLiteral("check certificate hostname=yes");
        }
    }
    for (auto it = p.Options.cbegin(); it != p.Options.cend(); ++it) {
        if (it.key().compare(QLatin1String("Driver"), Qt::CaseInsensitive) == 0) continue;
        QString key = it.key();
        // Keys cannot be quoted in braces as values can, so characters with a meaning in the
        // connection string are removed from them.
        key.remove(QRegularExpression(QStringLiteral("[;{}=]")));
        parts << key + QLatin1Char('=') + Braced(it.value(), false);
    }
    return parts.join(QLatin1Char(';')) + QLatin1Char(';');
}

// The order of the tests decides. A timeout during login stays Timeout, while other failures
// during login, apart from a cancel, become Connect. On an open link 08S01 means Lost, but the
// remaining 08 states still give Connect: 42000 is thus Connect while connecting and Other
// afterwards.
TDbErrorKind OdbcErrorKind(const QString& state, bool connecting) {
    if (state == QLatin1String("HYT00") || state == QLatin1String("HYT01")) return TDbErrorKind::Timeout;
    if (state == QLatin1String("HY008")) return TDbErrorKind::Cancelled;
    if (state.startsWith(QLatin1String("08")))
        return connecting || state != QLatin1String("08S01") ? TDbErrorKind::Connect : TDbErrorKind::Lost;
    if (connecting || state == QLatin1String("28000") || state.startsWith(QLatin1String("IM")))
        return TDbErrorKind::Connect;
    return TDbErrorKind::Other;
}

TOdbcDbConnection::TOdbcDbConnection(TDbConnectParams params) : TDbConnection(std::move(params)) {}

TOdbcDbConnection::~TOdbcDbConnection() {
    Close();
}

QString TOdbcDbConnection::Description() const {
    return BuildOdbcConnectionString(Params(), true);
}

int TOdbcDbConnection::CommandTimeout() const {
    return DbCommandTimeoutSec(Params());
}

void TOdbcDbConnection::DoOpen() {
    DoClose(); // the handles of a broken link
    SQLHENV env = nullptr;
    SQLHDBC dbc = nullptr;
    if (!Ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        throw EDbError(TDbErrorKind::Connect, QStringLiteral("The ODBC driver manager could not be initialised"));
    // The version has to be set before a connection handle can be allocated from the environment.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!Ok(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        throw EDbError(TDbErrorKind::Connect, QStringLiteral("The ODBC driver manager could not be initialised"));
    }
    const TDbConnectParams& p = Params();
    const int loginTimeout = p.ConnectTimeoutSec > 0 ? p.ConnectTimeoutSec : KDefaultConnectTimeout;
    // Takes effect only when set before the connect call below.
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(intptr_t(loginTimeout)), 0);
    const QString cs = BuildOdbcConnectionString(p);
    SQLWCHAR out[1024];
    SQLSMALLINT outLen = 0;
    const SQLRETURN rc =
        SQLDriverConnectW(dbc, nullptr, const_cast<SQLWCHAR*>(W(cs)), SQL_NTS, out, 1023, &outLen, SQL_DRIVER_NOPROMPT);
    if (!Ok(rc)) {
        try {
            // The diagnostics live in the connection handle, so they are read first; the handles
            // are freed on the way out and the exception goes on. The members are still null at
            // this point.
            RaiseError(SQL_HANDLE_DBC, dbc, true);
        } catch (...) {
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
            SQLFreeHandle(SQL_HANDLE_ENV, env);
            throw;
        }
    }
    FEnv = env;
    FDbc = dbc;
    auto info = [&](SQLUSMALLINT what) {
        SQLWCHAR buf[256] = {};
        SQLSMALLINT len = 0;
        SQLGetInfoW(dbc, what, buf, sizeof buf, &len);
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(buf), len / 2);
    };
    FServerVersion = info(SQL_DBMS_VER);
    FClientVersion = info(SQL_DRIVER_NAME) + QLatin1Char(' ') + info(SQL_DRIVER_VER);
    // The watch over a quiet run asks the server by it whether the session still runs a statement; a login sees
    // its own session in the view.
    const QStringList session = ReadServerSession(
        QStringLiteral("SELECT session_id, CONVERT(varchar(23), login_time, 121) FROM sys.dm_exec_sessions "
                       "WHERE session_id = @@SPID"));
    FServerSession = {};
    // The server reuses session numbers, so the login time is kept beside the number to tell two
    // sessions apart. Any answer other than two values leaves the record empty.
    if (session.size() == 2) FServerSession = {session[0].toULongLong(), 0, 0, session[1]};
}

// Goes from the inside out: a connection must be disconnected before it is freed, and freed before
// its environment. Clearing the handles makes a second call harmless, which DoOpen relies on.
void TOdbcDbConnection::DoClose() {
    if (FDbc) {
        SQLDisconnect(FDbc);
        SQLFreeHandle(SQL_HANDLE_DBC, FDbc);
    }
    if (FEnv) SQLFreeHandle(SQL_HANDLE_ENV, FEnv);
    FDbc = nullptr;
    FEnv = nullptr;
    FBroken = false;
}

std::unique_ptr<TDbQuery> TOdbcDbConnection::DoCreateQuery() {
    return std::make_unique<TOdbcDbQuery>(*this);
}

// Runs a whole batch and returns the sum of its row counts: an update of 3 rows, a select and a
// delete of 2 give 5. The result is -1 if no statement reported a count.
qint64 TOdbcDbConnection::DoExecute(const QString& sql, const QVariantList& params) {
    SQLHSTMT stmt = nullptr;
    if (!Ok(SQLAllocHandle(SQL_HANDLE_STMT, FDbc, &stmt))) RaiseError(SQL_HANDLE_DBC, FDbc);
    struct TFree {
        TOdbcDbConnection* Conn;
        SQLHSTMT Stmt;
        // Runs on a throw as well, and unregisters the statement before freeing it for the same
        // reason as in the query's Free.
        ~TFree() {
            Conn->SetRunning(nullptr);
            SQLFreeHandle(SQL_HANDLE_STMT, Stmt);
        }
    } guard{this, stmt};
    SQLSetStmtAttr(stmt, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(intptr_t(CommandTimeout())), 0);
    std::vector<TBoundParam> bound;
    BindParams(*this, stmt, params, bound);
    SetRunning(stmt);
    SQLRETURN rc = SQLExecDirectW(stmt, const_cast<SQLWCHAR*>(W(sql)), SQL_NTS);
    qint64 affected = -1;
    for (;;) {
        if (!Ok(rc) && rc != SQL_NO_DATA) RaiseError(SQL_HANDLE_STMT, stmt);
        SQLSMALLINT cols = 0;
        SQLNumResultCols(stmt, &cols);
        SQLLEN n = -1;
        if (cols == 0 && rc != SQL_NO_DATA && Ok(SQLRowCount(stmt, &n)) && n >= 0)
            affected = (affected < 0 ? 0 : affected) + n;
        // Moving on runs the next statement of the batch; its failure is raised at the top of the
        // loop.
        rc = SQLMoreResults(stmt);
        if (rc == SQL_NO_DATA) break;
    }
    return affected;
}

void TOdbcDbConnection::SetRunning(void* stmt) {
    std::lock_guard<std::mutex> lock(FRunningLock);
    FRunning = stmt;
    // A new statement starts without a pending cancel, so a request that came too late for the
    // previous one cannot mark its errors. Passing null leaves the flag alone.
    if (stmt) FCancelRequested = false;
}

void TOdbcDbConnection::Cancel() {
    // Held across SQLCancel so that the statement cannot be freed meanwhile. The running thread
    // does not hold this lock while it executes, so the call is not blocked by a long statement.
    std::lock_guard<std::mutex> lock(FRunningLock);
    if (!FRunning) return;
    FCancelRequested = true;
    SQLCancel(FRunning);
}

// Must come right after the failed call, since the next ODBC call on the handle discards its
// diagnostics. Collects the distinct messages, picks one state and throws.
void TOdbcDbConnection::RaiseError(short handleType, void* handle, bool connecting) {
    QStringList messages;
    QString state;
    int native = 0;
    for (SQLSMALLINT i = 1;; ++i) {
        SQLWCHAR st[6] = {};
        SQLINTEGER code = 0;
        SQLWCHAR text[1024] = {};
        SQLSMALLINT len = 0;
        const SQLRETURN rc = SQLGetDiagRecW(handleType, handle, i, st, &code, text, 1023, &len);
        if (!Ok(rc)) break;
        const QString s = QString::fromUtf16(reinterpret_cast<const char16_t*>(st), 5);
        const QString m =
            StripVendorPrefix(QString::fromUtf16(reinterpret_cast<const char16_t*>(text), std::min<int>(len, 1023)));
        if (!m.isEmpty() && !messages.contains(m)) messages << m;
        // The first state that is not a mere warning describes the failure.
        if (state.isEmpty() || (state.startsWith(QLatin1String("01")) && !s.startsWith(QLatin1String("01")))) {
            state = s;
            native = int(code);
        }
    }
    if (messages.isEmpty()) messages << QStringLiteral("The ODBC driver reported a failure without a message");
    TDbErrorKind kind = OdbcErrorKind(state, connecting);
    // Drivers report a cancelled statement under various states, so our own request decides. The
    // exchange clears the flag, and one cancel therefore explains one error.
    if (!connecting && FCancelRequested.exchange(false)) kind = TDbErrorKind::Cancelled;
    if (kind == TDbErrorKind::Lost) FBroken = true;
    QString msg = messages.join(QLatin1Char('\n'));
    if (connecting) {
        QString where = Params().Server;
        if (Params().Port) where += QLatin1Char(':') + QString::number(Params().Port);
        msg = QStringLiteral("Cannot connect to %1: %2").arg(where, msg);
    }
    throw EDbError(kind, DbHideSecret(msg, Params().Password), state, native);
}
