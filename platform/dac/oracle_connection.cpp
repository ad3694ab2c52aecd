#include "platform/dac/oracle_connection.h"

#include "platform/dac/db_error.h"
#include "platform/dac/db_types.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

using namespace oci;

namespace {

// The answer of a server before 10.2 to a ping, which it does not know.
constexpr sb4 KPingUnknown = 1010;
// The array size of every fetch.
constexpr ub4 KFetchRows = 25;
constexpr oraub8 KLobPiece = 65536;
// LONG and LONG RAW values come piece by piece into buffers grown by this many bytes.
constexpr ub4 KLongPiece = 65536;
// The most bytes the first bind form's 16-bit length can give.
constexpr size_t KShortBindMax = 65535;

const OraText* Utf16(const QString& s) {
    return reinterpret_cast<const OraText*>(s.utf16());
}

ub4 Utf16Bytes(const QString& s) {
    return ub4(s.size()) * 2;
}

bool Ok(sword rc) {
    return rc == OCI_SUCCESS || rc == OCI_SUCCESS_WITH_INFO;
}

// The session is gone after any of these: killed, ended, timed out idle, the line dropped or the instance went down.
bool SessionLostCode(int code) {
    static constexpr int KLost[] = {22,    28,    31,    45,    378,   602,   603,   609,   1012,  1033,
                                    1034,  1041,  1043,  1089,  1092,  2396,  3113,  3114,  3122,  3135,
                                    12152, 12153, 12537, 12547, 12570, 12571, 12583, 27146, 28511, 56600};
    return std::find(std::begin(KLost), std::end(KLost), code) != std::end(KLost);
}

TDbErrorKind KindOfCode(int code, bool connecting) {
    if (code == 1013) return TDbErrorKind::Cancelled;
    // the call timeout ended the round trip (03136 at connect, 12161 mid-packet, 03156 from the timer)
    if (code == 3136 || code == 12161 || code == 3156) return TDbErrorKind::Timeout;
    if (SessionLostCode(code)) return connecting ? TDbErrorKind::Connect : TDbErrorKind::Lost;
    return connecting ? TDbErrorKind::Connect : TDbErrorKind::Other;
}

// The server text as the client takes it: "host:port:SID" has no Easy Connect form, so it becomes a descriptor.
QString ConnectString(const QString& server) {
    static const QRegularExpression Sid(QStringLiteral("^([^:/()]+):(\\d+):([^:/()]+)$"));
    const QRegularExpressionMatch M = Sid.match(server.trimmed());
    if (!M.hasMatch()) return server.trimmed();
    return QStringLiteral("(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=%1)(PORT=%2))(CONNECT_DATA=(SID=%3)))")
        .arg(M.captured(1), M.captured(2), M.captured(3));
}

// Room for the longest text of a NUMBER: a sign, 63 base-100 digits before the point or 64 zero pairs and 20
// digits after it.
constexpr int KNumberTextMax = 176;

// Writes the decimal text of a variable-length NUMBER (its length byte first) into out; the characters written.
// Read for every NUMBER value of a fetch, so it builds the text in place.
int WriteOracleNumber(const unsigned char* varnum, char* out) {
    const int len = varnum[0];
    const unsigned char* p = varnum + 1;
    if (len <= 0) return 0;
    if (len == 1 && p[0] == 0x80) {
        out[0] = '0';
        return 1;
    }
    const bool positive = (p[0] & 0x80) != 0;
    const int exponent = (positive ? (p[0] & 0x7F) : (~p[0] & 0x7F)) - 65;
    int digits[21]; // base 100, the first one weighing 100^exponent
    int n = 0;
    for (int i = 1; i < len && n < 21; ++i) {
        if (!positive && p[i] == 102) break;
        digits[n++] = positive ? p[i] - 1 : 101 - p[i];
    }
    char* o = out;
    if (!positive) *o++ = '-';
    if (exponent < 0) {
        *o++ = '0';
    } else {
        bool started = false; // leading zeros are left out, the last one of the whole part is not
        for (int i = 0; i <= exponent; ++i) {
            const int d = i < n ? digits[i] : 0;
            const char high = char('0' + d / 10), low = char('0' + d % 10);
            if (started || high != '0') {
                *o++ = high;
                started = true;
            }
            if (started || low != '0' || i == exponent) {
                *o++ = low;
                started = true;
            }
        }
    }
    char* const point = o;
    *o++ = '.';
    for (int i = exponent; i < -1; ++i) {
        *o++ = '0';
        *o++ = '0';
    }
    for (int i = std::max(0, exponent + 1); i < n; ++i) {
        *o++ = char('0' + digits[i] / 10);
        *o++ = char('0' + digits[i] % 10);
    }
    while (o > point + 1 && o[-1] == '0')
        --o;
    if (o == point + 1) o = point;
    return int(o - out);
}

// Two decimal digits of v at out.
void WriteTwoDigits(int v, char* out) {
    out[0] = char('0' + v / 10 % 10);
    out[1] = char('0' + v % 10);
}

// One bound parameter, kept alive until the statement has run.
struct TBound {
    std::string Data;
    sb2 Indicator = 0;
    ub4 Length = 0;
    ub2 ShortLength = 0;
};

OCIStmt* PrepareStatement(TOracleDbConnection& conn, const QString& sql, const QVariantList& params,
                          std::vector<TBound>& bound) {
    const TOciApi& api = conn.Api();
    void* handle = nullptr;
    conn.Check(api.OCIHandleAlloc(conn.Env(), &handle, OCI_HTYPE_STMT, 0, nullptr));
    auto* stmt = static_cast<OCIStmt*>(handle);
    // the text without parameters goes as it is: a '?' inside PL/SQL source stays a '?'
    const QString text = params.isEmpty() ? sql : OracleBindMarks(sql);
    const sword rc = api.OCIStmtPrepare(stmt, conn.Err(), Utf16(text), Utf16Bytes(text), OCI_NTV_SYNTAX, OCI_DEFAULT);
    if (!Ok(rc)) {
        api.OCIHandleFree(stmt, OCI_HTYPE_STMT);
        conn.RaiseError(rc);
    }
    bound.assign(size_t(params.size()), TBound());
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        TBound& b = bound[size_t(i)];
        ub2 type = SQLT_CHR;
        if (!v.isValid() || v.isNull()) {
            b.Indicator = -1;
        } else if (BindsAsInt64(v)) {
            const qint64 n = v.toLongLong();
            b.Data.assign(reinterpret_cast<const char*>(&n), sizeof n);
            type = SQLT_INT;
        } else {
            switch (v.typeId()) {
            case QMetaType::Double:
            case QMetaType::Float: {
                const double d = v.toDouble();
                b.Data.assign(reinterpret_cast<const char*>(&d), sizeof d);
                type = SQLT_FLT;
                break;
            }
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                b.Data.assign(bytes.constData(), size_t(bytes.size()));
                type = SQLT_BIN;
                break;
            }
            case QMetaType::QDateTime:
            case QMetaType::QDate: {
                const QDateTime t = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
                const int y = t.date().year();
                const unsigned char dat[7] = {
                    static_cast<unsigned char>(y / 100 + 100),        static_cast<unsigned char>(y % 100 + 100),
                    static_cast<unsigned char>(t.date().month()),     static_cast<unsigned char>(t.date().day()),
                    static_cast<unsigned char>(t.time().hour() + 1),  static_cast<unsigned char>(t.time().minute() + 1),
                    static_cast<unsigned char>(t.time().second() + 1)};
                b.Data.assign(reinterpret_cast<const char*>(dat), 7);
                type = SQLT_DAT;
                break;
            }
            default: {
                const QString s = v.toString();
                b.Data.assign(reinterpret_cast<const char*>(s.utf16()), size_t(s.size()) * 2);
            }
            }
        }
        b.Length = ub4(b.Data.size());
        OCIBind* bind = nullptr;
        sword brc = OCI_SUCCESS;
        if (api.OCIBindByPos2) {
            brc = api.OCIBindByPos2(stmt, &bind, conn.Err(), ub4(i + 1), b.Data.data(), sb8(b.Data.size()), type,
                                    &b.Indicator, &b.Length, nullptr, 0, nullptr, OCI_DEFAULT);
        } else {
            // a client before 12.1 binds with a 16-bit length only: a longer value would be cut
            if (b.Data.size() > KShortBindMax) {
                api.OCIHandleFree(stmt, OCI_HTYPE_STMT);
                throw EDbError(TDbErrorKind::Other,
                               QStringLiteral("Parameter %1 is %2 bytes long; the Oracle client in use binds at most "
                                              "%3. Install a client of 12.1 or later.")
                                   .arg(i + 1)
                                   .arg(b.Data.size())
                                   .arg(KShortBindMax));
            }
            b.ShortLength = ub2(b.Data.size());
            brc = api.OCIBindByPos(stmt, &bind, conn.Err(), ub4(i + 1), b.Data.data(), sb4(b.Data.size()), type,
                                   &b.Indicator, &b.ShortLength, nullptr, 0, nullptr, OCI_DEFAULT);
        }
        if (!Ok(brc)) {
            api.OCIHandleFree(stmt, OCI_HTYPE_STMT);
            conn.RaiseError(brc);
        }
    }
    return stmt;
}

ub2 StatementType(TOracleDbConnection& conn, OCIStmt* stmt) {
    ub2 type = 0;
    conn.Check(conn.Api().OCIAttrGet(stmt, OCI_HTYPE_STMT, &type, nullptr, OCI_ATTR_STMT_TYPE, conn.Err()));
    return type;
}

// How one select-list column is fetched; Skipped: a kind without a text form, not defined and read as NULL.
enum class TFetchAs { Text, Number, Date, Binary, Double, Lob, Skipped };

// One row's LONG or LONG RAW value as the dynamic define's pieces fill it.
struct TLongRow {
    std::string Data;
    ub4 Used = 0;  // bytes of the pieces before the last
    ub4 Piece = 0; // room of the last piece, then the bytes written to it
};

struct TColumn {
    TFetchAs As = TFetchAs::Text;
    ub2 Dty = SQLT_CHR;
    sb4 Width = 0; // bytes of one row's value
    ub1 CharsetForm = SQLCS_IMPLICIT;
    bool Long = false;
    bool CharLob = false;
    OCIDefine* Define = nullptr; // owned by the statement
    std::vector<TLongRow> LongRows;
    // written by each fetch before it is read: left uninitialised, as clearing a wide column's 25 rows costs more
    // than the rows of most statements
    std::unique_ptr<char[]> Buffer;
    std::vector<OCILobLocator*> Lobs;
    // the row's temporary LOB was asked after and freed: a freed locator may still read as temporary, and a second
    // free fails
    bool LobSettled[KFetchRows] = {};
    sb2 Ind[KFetchRows] = {};
    ub2 Len[KFetchRows] = {};
    ub2 Code[KFetchRows] = {};
    std::string Value; // the current row's value when it is converted
    QString Name;
    QString Failure; // why a LONG piece could not be taken
};

class TOracleDbQuery : public TDbQuery {
public:
    explicit TOracleDbQuery(TOracleDbConnection& c) : TDbQuery(c), FConn(c) {}
    ~TOracleDbQuery() override { Close(); }

protected:
    void DoOpen(const QString& text, const QVariantList& params, QList<TDbFieldDef>& defs,
                std::vector<TDbCellEncoding>& encodings) override {
        const TOciApi& api = FConn.Api();
        std::vector<TBound> bound;
        FStmt = PrepareStatement(FConn, text, params, bound);
        const bool select = StatementType(FConn, FStmt) == OCI_STMT_SELECT;
        const ub4 mode = !select && FConn.AutoCommit() ? OCI_COMMIT_ON_SUCCESS : OCI_DEFAULT;
        if (select) {
            // the first fetch's rows come back with the execute: one round trip fewer a statement
            ub4 prefetch = KFetchRows;
            FConn.Check(
                api.OCIAttrSet(FStmt, OCI_HTYPE_STMT, &prefetch, sizeof prefetch, OCI_ATTR_PREFETCH_ROWS, FConn.Err()));
        }
        FConn.CheckWithInfo(
            api.OCIStmtExecute(FConn.Svc(), FStmt, FConn.Err(), select ? 0 : 1, 0, nullptr, nullptr, mode));
        if (!select) {
            Free();
            return;
        }
        ub4 count = 0;
        FConn.Check(api.OCIAttrGet(FStmt, OCI_HTYPE_STMT, &count, nullptr, OCI_ATTR_PARAM_COUNT, FConn.Err()));
        FColumns.clear();
        FColumns.resize(count);
        encodings.resize(count);
        QStringList skipped;
        for (ub4 i = 0; i < count; ++i) {
            TColumn& c = FColumns[i];
            TDbFieldDef d = Describe(i + 1, c);
            encodings[i] = c.As == TFetchAs::Text || (c.As == TFetchAs::Lob && c.CharLob) ? TDbCellEncoding::Utf16
                           : c.As == TFetchAs::Binary || c.As == TFetchAs::Lob            ? TDbCellEncoding::Binary
                                                                                          : TDbCellEncoding::Utf8;
            if (c.As == TFetchAs::Skipped)
                skipped << QStringLiteral("%1 of type %2").arg(d.Name, d.NativeType);
            else
                Define(i + 1, c);
            defs.append(d);
        }
        // a fetch without a single define is refused by the client: rows that cannot be read are no empty result
        if (count > 0 && skipped.size() == qsizetype(count))
            throw EDbError(TDbErrorKind::Other,
                           QStringLiteral("No column of the query has a text form here, so its rows cannot be read: "
                                          "the column %1")
                               .arg(skipped.join(QStringLiteral(", the column "))));
        for (const QString& column : skipped)
            FConn.AddWarning(
                QStringLiteral("The column %1 has no text form here and is left out (read as NULL)").arg(column));
        FRow = FRows = 0;
        FLast = false;
    }

    bool DoFetch(std::vector<TDbCell>& cells) override {
        if (!FStmt) return false;
        if (FRow >= FRows) {
            if (FLast || !FetchBatch()) {
                Free();
                return false;
            }
        }
        for (size_t i = 0; i < cells.size(); ++i)
            ReadValue(FColumns[i], FRow, cells[i]);
        ++FRow;
        return true;
    }

    void DoClose() override { Free(); }

private:
    TDbFieldDef Describe(ub4 pos, TColumn& c) {
        const TOciApi& api = FConn.Api();
        void* param = nullptr;
        FConn.Check(api.OCIParamGet(FStmt, OCI_HTYPE_STMT, FConn.Err(), &param, pos));
        ub2 type = 0, size = 0, chars = 0;
        sb2 precision = 0;
        sb1 scale = 0;
        ub1 form = SQLCS_IMPLICIT;
        ub1 charUsed = 0;
        OraText* name = nullptr;
        ub4 nameBytes = 0;
        const ub4 kind = OCI_DTYPE_PARAM;
        FConn.Check(api.OCIAttrGet(param, kind, &type, nullptr, OCI_ATTR_DATA_TYPE, FConn.Err()));
        FConn.Check(api.OCIAttrGet(param, kind, &size, nullptr, OCI_ATTR_DATA_SIZE, FConn.Err()));
        FConn.Check(api.OCIAttrGet(param, kind, &name, &nameBytes, OCI_ATTR_NAME, FConn.Err()));
        FConn.Check(api.OCIAttrGet(param, kind, &precision, nullptr, OCI_ATTR_PRECISION, FConn.Err()));
        FConn.Check(api.OCIAttrGet(param, kind, &scale, nullptr, OCI_ATTR_SCALE, FConn.Err()));
        api.OCIAttrGet(param, kind, &chars, nullptr, OCI_ATTR_CHAR_SIZE, FConn.Err());
        api.OCIAttrGet(param, kind, &charUsed, nullptr, OCI_ATTR_CHAR_USED, FConn.Err());
        api.OCIAttrGet(param, kind, &form, nullptr, OCI_ATTR_CHARSET_FORM, FConn.Err());
        // The names live in the parameter's own memory: copied before the parameter is freed.
        TDbFieldDef d;
        d.Name = QString::fromUtf16(reinterpret_cast<const char16_t*>(name), qsizetype(nameBytes / 2));
        QString typeName;
        if (type == SQLT_NTY || type == SQLT_REF || type == KInternalRef) {
            OraText* text = nullptr;
            ub4 bytes = 0;
            auto part = [&](ub4 attr) {
                text = nullptr;
                bytes = 0;
                api.OCIAttrGet(param, kind, &text, &bytes, attr, FConn.Err());
                return text ? QString::fromUtf16(reinterpret_cast<const char16_t*>(text), qsizetype(bytes / 2))
                            : QString();
            };
            const QString owner = part(OCI_ATTR_SCHEMA_NAME);
            typeName = part(OCI_ATTR_TYPE_NAME);
            if (!owner.isEmpty()) typeName = owner + u'.' + typeName;
        }
        api.OCIDescriptorFree(param, OCI_DTYPE_PARAM);
        c.Name = d.Name;
        c.CharsetForm = form;
        // a width in characters is the declared one; in bytes it may be four times that on a multibyte database.
        // National columns are sized in characters whatever CHAR_USED says (it reads 0 for them).
        const bool inChars = charUsed || form == SQLCS_NCHAR;
        const int declaredChars = inChars && chars > 0 ? int(chars) : std::max<int>(size, 1);
        const int textChars = std::max<int>({int(chars), int(size), 1});
        auto text = [&](TDbFieldKind kind, int width) {
            d.Kind = kind;
            c.As = TFetchAs::Text;
            c.Dty = SQLT_CHR;
            // a value takes at most two UTF-16 bytes per byte of the server's character set
            c.Width = sb4(width) * 2;
        };
        switch (type) {
        case SQLT_CHR:
            text(TDbFieldKind::WideString, textChars);
            d.NativeType = form == SQLCS_NCHAR ? QStringLiteral("NVARCHAR2") : QStringLiteral("VARCHAR2");
            d.Size = declaredChars;
            break;
        case SQLT_AFC:
            text(TDbFieldKind::FixedWideChar, textChars);
            d.NativeType = form == SQLCS_NCHAR ? QStringLiteral("NCHAR") : QStringLiteral("CHAR");
            d.Size = declaredChars;
            d.FixedLength = true;
            break;
        case SQLT_NUM:
            d.NativeType = QStringLiteral("NUMBER");
            d.Precision = precision;
            d.Scale = scale;
            d.Kind = scale == 0 && precision > 0 && precision <= 9    ? TDbFieldKind::Int32
                     : scale == 0 && precision > 0 && precision <= 18 ? TDbFieldKind::Int64
                                                                      : TDbFieldKind::FmtBcd;
            c.As = TFetchAs::Number;
            c.Dty = SQLT_VNU;
            c.Width = 22;
            break;
        case SQLT_DAT:
            d.NativeType = QStringLiteral("DATE");
            d.Kind = TDbFieldKind::DateTime;
            c.As = TFetchAs::Date;
            c.Dty = SQLT_DAT;
            c.Width = 7;
            break;
        case SQLT_BIN:
            d.NativeType = QStringLiteral("RAW");
            d.Kind = TDbFieldKind::VarBytes;
            d.Size = size;
            c.As = TFetchAs::Binary;
            c.Dty = SQLT_BIN;
            c.Width = std::max<sb4>(size, 1);
            break;
        case SQLT_LNG:
            d.NativeType = QStringLiteral("LONG");
            d.Kind = TDbFieldKind::WideMemo;
            c.As = TFetchAs::Text;
            c.Dty = SQLT_CHR;
            c.Width = SB4MAXVAL;
            c.Long = true;
            break;
        case SQLT_LBI:
            d.NativeType = QStringLiteral("LONG RAW");
            d.Kind = TDbFieldKind::Blob;
            c.As = TFetchAs::Binary;
            c.Dty = SQLT_BIN;
            c.Width = SB4MAXVAL;
            c.Long = true;
            break;
        case SQLT_NTY:
        case SQLT_REF:
        case KInternalRef:
        case SQLT_BFILEE:
        case SQLT_CFILEE:
        case SQLT_RSET:
        case SQLT_CUR:
        case SQLT_JSON:
        case SQLT_VEC:
        case SQLT_BOL:
            // objects, collections, XMLType, REF, BFILE, cursors, JSON, VECTOR and BOOLEAN: a text define is
            // refused for them, so the column stays out rather than the whole query failing
            d.Kind = TDbFieldKind::Unknown;
            d.NativeType = !typeName.isEmpty()   ? typeName
                           : type == SQLT_BFILEE ? QStringLiteral("BFILE")
                           : type == SQLT_CFILEE ? QStringLiteral("CFILE")
                           : type == SQLT_JSON   ? QStringLiteral("JSON")
                           : type == SQLT_VEC    ? QStringLiteral("VECTOR")
                           : type == SQLT_BOL    ? QStringLiteral("BOOLEAN")
                                                 : QStringLiteral("REF CURSOR");
            c.As = TFetchAs::Skipped;
            break;
        case SQLT_IBFLOAT:
        case SQLT_BFLOAT:
        case SQLT_IBDOUBLE:
        case SQLT_BDOUBLE:
            d.NativeType = type == SQLT_IBFLOAT || type == SQLT_BFLOAT ? QStringLiteral("BINARY_FLOAT")
                                                                       : QStringLiteral("BINARY_DOUBLE");
            d.Kind = type == SQLT_IBFLOAT || type == SQLT_BFLOAT ? TDbFieldKind::Single : TDbFieldKind::Float;
            c.As = TFetchAs::Double;
            c.Dty = SQLT_BDOUBLE;
            c.Width = sizeof(double);
            break;
        case SQLT_CLOB:
        case SQLT_BLOB:
            d.NativeType = type == SQLT_BLOB     ? QStringLiteral("BLOB")
                           : form == SQLCS_NCHAR ? QStringLiteral("NCLOB")
                                                 : QStringLiteral("CLOB");
            d.Kind = type == SQLT_BLOB ? TDbFieldKind::Blob : TDbFieldKind::WideMemo;
            c.As = TFetchAs::Lob;
            c.CharLob = type == SQLT_CLOB;
            c.Dty = type;
            c.Width = sizeof(OCILobLocator*);
            break;
        case SQLT_TIMESTAMP:
        case KInternalTimestamp:
        case SQLT_TIMESTAMP_LTZ:
        case KInternalTimestampLtz:
            text(TDbFieldKind::SqlTimeStamp, 64);
            d.NativeType = QStringLiteral("TIMESTAMP");
            d.Scale = scale;
            break;
        case SQLT_TIMESTAMP_TZ:
        case KInternalTimestampTz:
            text(TDbFieldKind::SqlTimeStampOffset, 80);
            d.NativeType = QStringLiteral("TIMESTAMP WITH TIME ZONE");
            d.Scale = scale;
            break;
        case SQLT_INTERVAL_YM:
        case KInternalIntervalYm:
        case SQLT_INTERVAL_DS:
        case KInternalIntervalDs:
            text(TDbFieldKind::WideString, 64);
            d.NativeType = QStringLiteral("INTERVAL");
            break;
        default:
            // ROWID, UROWID and whatever else the server can give as text
            text(TDbFieldKind::WideString, std::max(textChars, 4000));
            d.NativeType = QStringLiteral("VARCHAR2");
            break;
        }
        return d;
    }

    void Define(ub4 pos, TColumn& c) {
        const TOciApi& api = FConn.Api();
        void* value = nullptr;
        if (c.As == TFetchAs::Lob) {
            c.Lobs.assign(KFetchRows, nullptr);
            for (OCILobLocator*& l : c.Lobs) {
                void* d = nullptr;
                FConn.Check(api.OCIDescriptorAlloc(FConn.Env(), &d, OCI_DTYPE_LOB, 0, nullptr));
                l = static_cast<OCILobLocator*>(d);
            }
            value = c.Lobs.data();
        } else if (c.Long) {
            c.LongRows.assign(KFetchRows, TLongRow());
        } else {
            c.Buffer.reset(new char[size_t(c.Width) * KFetchRows]);
            value = c.Buffer.get();
        }
        c.Define = nullptr;
        FConn.Check(api.OCIDefineByPos(FStmt, &c.Define, FConn.Err(), pos, value, c.Width, c.Dty, c.Ind,
                                       c.Long ? nullptr : c.Len, c.Code, c.Long ? OCI_DYNAMIC_FETCH : OCI_DEFAULT));
        if (c.Long) FConn.Check(api.OCIDefineDynamic(c.Define, FConn.Err(), &c, &TOracleDbQuery::LongPiece));
        // national text converted through the database's character set would lose what that set lacks
        if (c.CharsetForm == SQLCS_NCHAR && (c.As == TFetchAs::Text || c.CharLob)) {
            ub1 form = SQLCS_NCHAR;
            FConn.Check(api.OCIAttrSet(c.Define, OCI_HTYPE_DEFINE, &form, 0, OCI_ATTR_CHARSET_FORM, FConn.Err()));
        }
        if (c.As == TFetchAs::Lob) {
            // each LOB's length comes with its row instead of a round trip of its own
            boolean on = 1;
            api.OCIAttrSet(c.Define, OCI_HTYPE_DEFINE, &on, 0, OCI_ATTR_LOBPREFETCH_LENGTH, FConn.Err());
        }
    }

    // The dynamic define's callback: the next piece of row iter's LONG value goes after the ones before.
    // Each fetch starts a row's pieces at 0, so the piece OCI says this is matters not.
    // Called from the client's C frames, so nothing may leave it by an exception: a failure is told by the answer
    // and kept for the fetch to raise.
    static sb4 LongPiece(void* ctx, OCIDefine*, ub4 iter, void** bufpp, ub4** alenp, ub1*, void** indp, ub2** rcodep) {
        auto& c = *static_cast<TColumn*>(ctx);
        TLongRow& r = c.LongRows[iter];
        r.Used += r.Piece;
        r.Piece = 0;
        try {
            if (r.Data.size() < size_t(r.Used) + KLongPiece) r.Data.resize(size_t(r.Used) + KLongPiece);
        } catch (const std::exception& e) {
            c.Failure = QStringLiteral("The value of column %1 could not be read: there was no memory for more than "
                                       "its first %2 bytes (%3)")
                            .arg(c.Name)
                            .arg(r.Used)
                            .arg(QString::fromLocal8Bit(e.what()));
            return OCI_ERROR;
        }
        r.Piece = KLongPiece;
        *bufpp = r.Data.data() + r.Used;
        *alenp = &r.Piece;
        *indp = &c.Ind[iter];
        *rcodep = &c.Code[iter];
        return OCI_CONTINUE;
    }

    // The next 25 rows; false when there are none.
    bool FetchBatch() {
        const TOciApi& api = FConn.Api();
        FreeTemporaryLobs(true);
        // a NULL value may come without a piece
        for (TColumn& c : FColumns) {
            if (!c.Long) continue;
            for (ub4 i = 0; i < KFetchRows; ++i) {
                c.LongRows[i].Used = c.LongRows[i].Piece = 0;
                c.Ind[i] = -1;
                c.Code[i] = 0;
            }
        }
        for (TColumn& c : FColumns)
            std::fill(std::begin(c.LobSettled), std::end(c.LobSettled), false);
        const sword rc = api.OCIStmtFetch2(FStmt, FConn.Err(), KFetchRows, OCI_FETCH_NEXT, 0, OCI_DEFAULT);
        for (TColumn& c : FColumns)
            if (!c.Failure.isEmpty()) {
                FRows = FRow = 0;
                throw EDbError(TDbErrorKind::Other, std::exchange(c.Failure, QString()));
            }
        if (rc != OCI_NO_DATA && !Ok(rc)) FConn.RaiseError(rc);
        ub4 rows = 0;
        FConn.Check(api.OCIAttrGet(FStmt, OCI_HTYPE_STMT, &rows, nullptr, OCI_ATTR_ROWS_FETCHED, FConn.Err()));
        FLast = rc == OCI_NO_DATA;
        FRows = rows;
        FRow = 0;
        return rows > 0;
    }

    void ReadValue(TColumn& c, ub4 row, TDbCell& cell) {
        cell.Data = nullptr;
        cell.Size = 0;
        if (c.As == TFetchAs::Skipped) {
            cell.Null = true;
            return;
        }
        if (c.Long) {
            const TLongRow& r = c.LongRows[row];
            cell.Null = c.Ind[row] == -1;
            cell.Data = r.Data.data();
            cell.Size = cell.Null ? 0 : qint64(r.Used) + r.Piece;
            return;
        }
        cell.Null = c.Ind[row] == -1;
        if (cell.Null) return;
        if (c.Ind[row] != 0 || c.Code[row] == KTruncated)
            throw EDbError(TDbErrorKind::Other,
                           QStringLiteral("The value of column %1 is longer than its buffer of %2 bytes")
                               .arg(c.Name)
                               .arg(c.Width));
        const char* raw = c.As == TFetchAs::Lob ? nullptr : c.Buffer.get() + size_t(c.Width) * row;
        switch (c.As) {
        case TFetchAs::Text:
        case TFetchAs::Binary:
            // read in place: the buffer holds the row until the next fetch
            cell.Data = raw;
            cell.Size = c.Len[row];
            return;
        case TFetchAs::Number:
            c.Value.resize(KNumberTextMax);
            c.Value.resize(size_t(WriteOracleNumber(reinterpret_cast<const unsigned char*>(raw), c.Value.data())));
            break;
        case TFetchAs::Date: {
            const auto* p = reinterpret_cast<const unsigned char*>(raw);
            const int year = (p[0] - 100) * 100 + p[1] - 100;
            if (year < 0 || year > 9999) {
                char text[32];
                const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, p[2], p[3],
                                            p[4] - 1, p[5] - 1, p[6] - 1);
                c.Value.assign(text, size_t(n));
                break;
            }
            // the common case without a format to parse: YYYY-MM-DD HH:MI:SS
            char text[] = "0000-00-00 00:00:00";
            WriteTwoDigits(year / 100, text);
            WriteTwoDigits(year % 100, text + 2);
            WriteTwoDigits(p[2], text + 5);
            WriteTwoDigits(p[3], text + 8);
            WriteTwoDigits(p[4] - 1, text + 11);
            WriteTwoDigits(p[5] - 1, text + 14);
            WriteTwoDigits(p[6] - 1, text + 17);
            c.Value.assign(text, sizeof text - 1);
            break;
        }
        case TFetchAs::Double: {
            double d = 0;
            std::memcpy(&d, raw, sizeof d);
            char text[32];
            const auto r = std::to_chars(text, text + sizeof text, d);
            c.Value.assign(text, r.ptr);
            break;
        }
        case TFetchAs::Lob:
            ReadLob(c, row);
            break;
        case TFetchAs::Skipped:
            return;
        }
        cell.Data = c.Value.data();
        cell.Size = qint64(c.Value.size());
    }

    void ReadLob(TColumn& c, ub4 row) {
        const TOciApi& api = FConn.Api();
        OCILobLocator* lob = c.Lobs[row];
        oraub8 length = 0;
        FConn.Check(api.OCILobGetLength2(FConn.Svc(), FConn.Err(), lob, &length));
        // characters of a CLOB are UTF-16 units here, two bytes each
        const oraub8 unit = c.CharLob ? 2 : 1;
        c.Value.assign(size_t(length * unit), '\0');
        oraub8 done = 0;   // characters or bytes
        oraub8 filled = 0; // bytes
        while (done < length) {
            const oraub8 want = std::min(KLobPiece, length - done);
            oraub8 bytes = c.CharLob ? 0 : want;
            oraub8 chars = c.CharLob ? want : 0;
            if (filled + want * unit > c.Value.size()) c.Value.resize(size_t(filled + want * unit));
            FConn.Check(api.OCILobRead2(FConn.Svc(), FConn.Err(), lob, &bytes, &chars, done + 1,
                                        c.Value.data() + filled, want * unit, OCI_ONE_PIECE, nullptr, nullptr,
                                        c.CharLob ? OCI_UTF16ID : 0, c.CharsetForm));
            const oraub8 got = c.CharLob ? chars : bytes;
            if (got == 0) break;
            done += got;
            filled += bytes;
        }
        c.Value.resize(size_t(filled));
        // a value made for the statement (the DDL functions' CLOBs) lives until freed, not until the row goes
        FreeIfTemporary(c, row, true);
    }

    // Asks once whether the row's LOB is temporary and frees it if so.
    void FreeIfTemporary(TColumn& c, ub4 row, bool raise) {
        if (std::exchange(c.LobSettled[row], true)) return;
        const TOciApi& api = FConn.Api();
        boolean temporary = 0;
        if (!Ok(api.OCILobIsTemporary(FConn.Env(), FConn.Err(), c.Lobs[row], &temporary)) || !temporary) return;
        const sword rc = api.OCILobFreeTemporary(FConn.Svc(), FConn.Err(), c.Lobs[row]);
        if (raise) FConn.Check(rc);
    }

    // Frees the temporary LOBs of the last fetch still held (rows not read, a read that failed): each lives until
    // freed, not until its row goes; one a read freed is not asked again. On closing a failure is left: the session
    // ends them all the same.
    void FreeTemporaryLobs(bool raise) {
        if (!FConn.Connected()) return;
        for (TColumn& c : FColumns) {
            if (c.As != TFetchAs::Lob) continue;
            for (ub4 row = 0; row < FRows && row < c.Lobs.size(); ++row)
                if (c.Ind[row] != -1) FreeIfTemporary(c, row, raise);
        }
    }

    void Free() {
        FreeTemporaryLobs(false);
        FRows = FRow = 0;
        const TOciApi* api = FStmt || !FColumns.empty() ? &FConn.Api() : nullptr;
        for (TColumn& c : FColumns)
            for (OCILobLocator* l : c.Lobs)
                if (l) api->OCIDescriptorFree(l, OCI_DTYPE_LOB);
        FColumns.clear();
        if (FStmt) api->OCIHandleFree(FStmt, OCI_HTYPE_STMT);
        FStmt = nullptr;
    }

    TOracleDbConnection& FConn;
    OCIStmt* FStmt = nullptr;
    std::vector<TColumn> FColumns;
    ub4 FRow = 0;
    ub4 FRows = 0;
    bool FLast = false;
};

} // namespace

QString OracleBindMarks(const QString& sql) {
    QString out;
    out.reserve(sql.size() + 8);
    int n = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar ch = sql[i];
        auto copyUntil = [&](const QString& end) {
            const qsizetype stop = sql.indexOf(end, i + 1);
            const qsizetype last = stop < 0 ? sql.size() : stop + end.size();
            out += QStringView(sql).mid(i, last - i);
            i = last - 1;
        };
        if (ch == u'\'') {
            copyUntil(QStringLiteral("'"));
        } else if (ch == u'"') {
            copyUntil(QStringLiteral("\""));
        } else if (ch == u'-' && i + 1 < sql.size() && sql[i + 1] == u'-') {
            copyUntil(QStringLiteral("\n"));
        } else if (ch == u'/' && i + 1 < sql.size() && sql[i + 1] == u'*') {
            copyUntil(QStringLiteral("*/"));
        } else if (ch == u'?') {
            out += u':' + QString::number(++n);
        } else {
            out += ch;
        }
    }
    return out;
}

std::string OracleNumberText(const unsigned char* varnum) {
    char text[KNumberTextMax];
    return std::string(text, size_t(WriteOracleNumber(varnum, text)));
}

TOracleDbConnection::TOracleDbConnection(TDbConnectParams params) : TDbConnection(std::move(params)) {}

TOracleDbConnection::~TOracleDbConnection() {
    Close();
}

bool TOracleDbConnection::AutoCommit() const {
    return Params().Options.value(QStringLiteral("AutoCommit")).compare(u"true", Qt::CaseInsensitive) == 0;
}

void TOracleDbConnection::Check(sword rc, bool connecting) {
    if (!Ok(rc)) RaiseError(rc, connecting);
}

bool TOracleDbConnection::LastError(sb4& code, QString& message) const {
    code = 0;
    char16_t text[1024] = {};
    if (!FErr || !FApi ||
        FApi->OCIErrorGet(FErr, 1, nullptr, &code, reinterpret_cast<OraText*>(text), sizeof text, OCI_HTYPE_ERROR) !=
            OCI_SUCCESS)
        return false;
    message = QString::fromUtf16(text).trimmed();
    return true;
}

void TOracleDbConnection::CheckWithInfo(sword rc) {
    if (rc != OCI_SUCCESS_WITH_INFO) return Check(rc);
    sb4 code = 0;
    QString message;
    if (!LastError(code, message) || code == 0) return;
    // a stored unit that compiled with errors is created but invalid: that is a failure of its statement
    if (code == KCompiledWithErrors)
        throw EDbError(TDbErrorKind::Other, DbHideSecret(message, Params().Password), QString(), code);
    AddWarning(DbHideSecret(message, Params().Password));
}

void TOracleDbConnection::RaiseError(sword rc, bool connecting) {
    sb4 code = 0;
    QString message;
    if (LastError(code, message)) {
        // the first record says it
    } else if (rc == OCI_INVALID_HANDLE) {
        message = QStringLiteral("The Oracle client was handed an invalid handle");
    } else {
        message = QStringLiteral("The Oracle client reported an error without a text (code %1)").arg(rc);
    }
    TDbErrorKind kind = KindOfCode(code, connecting);
    // a cancelled call leaves the session usable, or the line went with it: a ping tells which, so that a session
    // is never left half-open. A server before 10.2 knows no ping and answers ORA-01010: it answered all the same.
    if (kind == TDbErrorKind::Cancelled && FLoggedIn && FApi && !Ok(FApi->OCIPing(FSvc, FErr, OCI_DEFAULT))) {
        sb4 pingCode = 0;
        QString pingMessage;
        if (!LastError(pingCode, pingMessage) || pingCode != KPingUnknown) kind = TDbErrorKind::Lost;
    }
    // a session can die with a code of any kind (a call timeout with the server gone too); the client knows when
    // its server is gone, and one whose status cannot be read is taken as gone
    if (!connecting && kind != TDbErrorKind::Lost && FLoggedIn && FApi && FServer) {
        ub4 status = OCI_SERVER_NORMAL;
        if (!Ok(FApi->OCIAttrGet(FServer, OCI_HTYPE_SERVER, &status, nullptr, OCI_ATTR_SERVER_STATUS, FErr)) ||
            status != OCI_SERVER_NORMAL)
            kind = TDbErrorKind::Lost;
    }
    throw EDbError(kind, DbHideSecret(message, Params().Password), QString(), code);
}

void TOracleDbConnection::DoOpen() {
    const TOracleClient client = OpenOracleClient();
    FApi = client.Api;
    const TOciApi& api = *FApi;
    const TDbConnectParams& p = Params();
    try {
        if (!Ok(api.OCIEnvNlsCreate(&FEnv, OCI_THREADED, nullptr, nullptr, nullptr, nullptr, 0, nullptr, OCI_UTF16ID,
                                    OCI_UTF16ID)) ||
            !FEnv)
            throw EDbError(TDbErrorKind::Connect,
                           QStringLiteral("The Oracle client library %1 could not set up its environment; check "
                                          "ORACLE_HOME and NLS_LANG")
                               .arg(client.Library));
        auto alloc = [&](void** h, ub4 type) {
            if (!Ok(api.OCIHandleAlloc(FEnv, h, type, 0, nullptr)))
                throw EDbError(TDbErrorKind::Connect, QStringLiteral("The Oracle client could not allocate a handle"));
        };
        alloc(reinterpret_cast<void**>(&FErr), OCI_HTYPE_ERROR);
        alloc(reinterpret_cast<void**>(&FBreakErr), OCI_HTYPE_ERROR);
        alloc(reinterpret_cast<void**>(&FServer), OCI_HTYPE_SERVER);
        alloc(reinterpret_cast<void**>(&FSvc), OCI_HTYPE_SVCCTX);
        alloc(reinterpret_cast<void**>(&FSession), OCI_HTYPE_SESSION);
        OCISession* session = FSession;
        const QString link = ConnectString(p.Server);
        Check(api.OCIServerAttach(FServer, FErr, Utf16(link), sb4(Utf16Bytes(link)), OCI_DEFAULT), true);
        FAttached = true;
        Check(api.OCIAttrSet(FSvc, OCI_HTYPE_SVCCTX, FServer, 0, OCI_ATTR_SERVER, FErr), true);
        const bool external = p.IntegratedLogin || p.User.isEmpty();
        if (!external) {
            Check(api.OCIAttrSet(session, OCI_HTYPE_SESSION, const_cast<OraText*>(Utf16(p.User)), Utf16Bytes(p.User),
                                 OCI_ATTR_USERNAME, FErr),
                  true);
            Check(api.OCIAttrSet(session, OCI_HTYPE_SESSION, const_cast<OraText*>(Utf16(p.Password)),
                                 Utf16Bytes(p.Password), OCI_ATTR_PASSWORD, FErr),
                  true);
        }
        const QString id = p.Options.value(QStringLiteral("ClientIdentifier"), p.ApplicationName);
        if (!id.isEmpty())
            Check(api.OCIAttrSet(session, OCI_HTYPE_SESSION, const_cast<OraText*>(Utf16(id)), Utf16Bytes(id),
                                 OCI_ATTR_CLIENT_IDENTIFIER, FErr),
                  true);
        const QString connectMode = p.Options.value(QStringLiteral("ConnectMode"));
        const ub4 mode = connectMode == u"cmSysDBA"    ? OCI_SYSDBA
                         : connectMode == u"cmSysOper" ? OCI_SYSOPER
                                                       : OCI_DEFAULT;
        Check(api.OCISessionBegin(FSvc, FErr, session, external ? OCI_CRED_EXT : OCI_CRED_RDBMS, mode), true);
        Check(api.OCIAttrSet(FSvc, OCI_HTYPE_SVCCTX, session, 0, OCI_ATTR_SESSION, FErr), true);
        {
            std::lock_guard<std::mutex> guard(FCancelLock);
            FLoggedIn = true;
        }
        // a bound on each round trip; clients before 18c know no such bound and keep waiting as before
        const int timeout = DbCommandTimeoutSec(p);
        if (timeout > 0) {
            ub4 ms = ub4(timeout) * 1000;
            api.OCIAttrSet(FSvc, OCI_HTYPE_SVCCTX, &ms, sizeof ms, OCI_ATTR_CALL_TIMEOUT, FErr);
        }
        // text conversions on the server read and write what the rest of the system expects
        const QString dateFormat = p.Options.value(QStringLiteral("DateFormat"), QStringLiteral("YYYY-MM-DD"));
        DoExecute(QStringLiteral("ALTER SESSION SET NLS_DATE_FORMAT = '%1' NLS_NUMERIC_CHARACTERS = '.,' "
                                 "NLS_TIMESTAMP_FORMAT = 'YYYY-MM-DD HH24:MI:SS.FF' NLS_TIMESTAMP_TZ_FORMAT = "
                                 "'YYYY-MM-DD HH24:MI:SS.FF TZH:TZM'")
                      .arg(QString(dateFormat).remove(u'\'')),
                  {});
        // The watch over a quiet run asks the server by it whether the session still runs a statement; a login
        // that may not read V$SESSION gives none.
        const QStringList named =
            ReadServerSession(QStringLiteral("SELECT SID, SERIAL#, SYS_CONTEXT('USERENV', 'INSTANCE') FROM V$SESSION "
                                             "WHERE SID = SYS_CONTEXT('USERENV', 'SID')"));
        FServerSession = {};
        if (named.size() == 3)
            FServerSession = {named[0].toULongLong(), named[1].toULongLong(), named[2].toULongLong(), QString()};
    } catch (...) {
        FreeHandles();
        throw;
    }
}

void TOracleDbConnection::FreeHandles() {
    if (!FApi) return;
    const TOciApi& api = *FApi;
    bool loggedIn = false;
    {
        std::lock_guard<std::mutex> guard(FCancelLock);
        loggedIn = FLoggedIn.exchange(false);
    }
    // a session of a dropped line cannot end cleanly; its handles go all the same
    if (loggedIn) {
        if (!AutoCommit()) api.OCITransRollback(FSvc, FErr, OCI_DEFAULT);
        api.OCISessionEnd(FSvc, FErr, FSession, OCI_DEFAULT);
    }
    if (FSession) api.OCIHandleFree(FSession, OCI_HTYPE_SESSION);
    FSession = nullptr;
    if (FAttached) api.OCIServerDetach(FServer, FErr, OCI_DEFAULT);
    FAttached = false;
    for (auto [handle, type] : {std::pair<void*, ub4>{FSvc, OCI_HTYPE_SVCCTX},
                                {FServer, OCI_HTYPE_SERVER},
                                {FBreakErr, OCI_HTYPE_ERROR},
                                {FErr, OCI_HTYPE_ERROR},
                                {FEnv, OCI_HTYPE_ENV}})
        if (handle) api.OCIHandleFree(handle, type);
    FSvc = nullptr;
    FServer = nullptr;
    FBreakErr = nullptr;
    FErr = nullptr;
    FEnv = nullptr;
}

void TOracleDbConnection::DoClose() {
    FreeHandles();
}

void TOracleDbConnection::Cancel() {
    std::lock_guard<std::mutex> guard(FCancelLock);
    if (FLoggedIn && FApi) FApi->OCIBreak(FSvc, FBreakErr);
}

QString TOracleDbConnection::ClientVersion() const {
    if (!FApi) return QString();
    sword major = 0, minor = 0, update = 0, patch = 0, port = 0;
    FApi->OCIClientVersion(&major, &minor, &update, &patch, &port);
    return QStringLiteral("%1.%2.%3.%4.%5").arg(major).arg(minor).arg(update).arg(patch).arg(port);
}

std::unique_ptr<TDbQuery> TOracleDbConnection::DoCreateQuery() {
    return std::make_unique<TOracleDbQuery>(*this);
}

qint64 TOracleDbConnection::DoExecute(const QString& sql, const QVariantList& params) {
    const TOciApi& api = *FApi;
    std::vector<TBound> bound;
    OCIStmt* stmt = PrepareStatement(*this, sql, params, bound);
    const bool select = StatementType(*this, stmt) == OCI_STMT_SELECT;
    const sword rc = api.OCIStmtExecute(FSvc, stmt, FErr, select ? 0 : 1, 0, nullptr, nullptr,
                                        !select && AutoCommit() ? OCI_COMMIT_ON_SUCCESS : OCI_DEFAULT);
    ub4 rows = 0;
    if (Ok(rc)) api.OCIAttrGet(stmt, OCI_HTYPE_STMT, &rows, nullptr, OCI_ATTR_ROW_COUNT, FErr);
    // the error record must be read before the statement goes
    try {
        CheckWithInfo(rc);
    } catch (...) {
        api.OCIHandleFree(stmt, OCI_HTYPE_STMT);
        throw;
    }
    api.OCIHandleFree(stmt, OCI_HTYPE_STMT);
    return qint64(rows);
}
