// A stand-in for the Oracle client library, built for tests only: it exports the entry points the Oracle provider
// opens, with the same C signatures, and answers statements from replay fixtures instead of a server, so that a
// load runs through the provider's handles, defines, fetch loop, LOB reads and conversions.
//
// Environment, read when a session begins:
//   ZELVO_OCI_DOUBLE_FIXTURES   fixture files, separated by ';' (unset: the listener is not there, ORA-12541)
//   ZELVO_OCI_DOUBLE_PASSWORD   when set, any other password is refused with ORA-01017
//   ZELVO_OCI_DOUBLE_DROP_AFTER the line drops (ORA-03113) when the session has handed out this many rows
//   ZELVO_OCI_DOUBLE_SERVER_VERSION the server's version; before 10.2 a ping answers ORA-01010, as such a server
//                               knows no ping
//   ZELVO_OCI_DOUBLE_STATUS_FAILS when set, the server handle's status cannot be read
// Built with ZELVO_OCI_DOUBLE_PARTIAL it leaves out OCILobRead2, as a client too old for the provider would. Built
// with ZELVO_OCI_DOUBLE_CRASHES_IN set to 1, 2 or 3 it ends its process by a fault in its second OCIEnvNlsCreate, in
// OCIServerAttach or in OCIErrorGet, as a client damaged where only a connect reaches does.
//
// Where the real library is stricter than a replay it is here too. The database's character set is taken as a
// multibyte one that is not Unicode: a column of character semantics ("type=VARCHAR2 CHAR") describes four bytes a
// character, and a national column (type=NVARCHAR2, NCHAR or NCLOB) is sized in characters with CHAR_USED 0, and
// read without the national form loses every character past Latin-1 to an inverted question mark. LONG columns
// (type=LONG or LONG RAW, and the dictionary's own: a memo named TEXT, TRIGGER_BODY, SEARCH_CONDITION or
// DATA_DEFAULT) are cut to a plain define's buffer, so only a dynamic define reads them whole; a piece callback that
// answers other than OCI_CONTINUE ends the fetch with ORA-24343. Named types (type=SYS.XMLTYPE or any owner.name),
// BFILE, JSON, VECTOR and BOOLEAN refuse a define (ORA-00932), and a fetch with no define at all is refused
// (ORA-24374). The first bind form reads a 16-bit length. A statement recorded with the error code 24344 (or the
// warning 24347) is run and answers success with information, as a unit that compiled with errors does. The server
// handle's status reads not connected once the line is gone. The CLOBs of statements that call DBMS_METADATA are
// temporary: one left unfreed when its locator takes the next row, or is freed itself, counts in
// ZelvoOciDoubleLeakedLobs. A freed temporary LOB's locator still answers TRUE to OCILobIsTemporary, and a second
// free fails (ORA-22275), as clients before 21c answer. And the library needs libzelvonnz.so, found beside it only, as
// a client's own libraries are.
#include "platform/dac/db_error.h"
#include "platform/dac/oci_api.h"
#include "platform/dac/scripted_connection.h"

#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace oci;

namespace {

struct THandle {
    explicit THandle(ub4 type) : Type(type) {}
    virtual ~THandle() = default;
    ub4 Type;
};

struct TErr : THandle {
    TErr() : THandle(OCI_HTYPE_ERROR) {}
    sb4 Code = 0;
    QString Text;
};

struct TSvc;

struct TServer : THandle {
    TServer() : THandle(OCI_HTYPE_SERVER) {}
    QString Link;
    bool Attached = false;
    const TSvc* Svc = nullptr; // the service context it serves
};

struct TSession : THandle {
    TSession() : THandle(OCI_HTYPE_SESSION) {}
    QString User, Password, ClientId;
};

struct TAnswers;

struct TSvc : THandle {
    TSvc() : THandle(OCI_HTYPE_SVCCTX) {}
    TServer* Server = nullptr;
    TSession* Session = nullptr;
    std::shared_ptr<TAnswers> Db;
    bool Dead = false;
    bool KnowsPing = true;
    qint64 Served = 0;
    qint64 DropAfter = -1;
};

struct TDefine : THandle {
    TDefine(char* value, sb4 size, ub2 dty, sb2* ind, ub2* len, ub2* code)
        : THandle(OCI_HTYPE_DEFINE), Value(value), Size(size), Dty(dty), Ind(ind), Len(len), Code(code) {}
    char* Value = nullptr;
    sb4 Size = 0;
    ub2 Dty = 0;
    sb2* Ind = nullptr;
    ub2* Len = nullptr;
    ub2* Code = nullptr;
    ub1 Form = SQLCS_IMPLICIT;
    bool National = false; // the column's
    bool Dynamic = false;
    void* Context = nullptr;
    OCICallbackDefine Callback = nullptr;
};

struct TBindValue {
    char* Value = nullptr;
    sb8 Size = 0;
    ub2 Dty = 0;
    sb2* Ind = nullptr;
    ub2* Len = nullptr;  // the first bind form's
    ub4* Len4 = nullptr; // the second's
};

// One column of a recorded answer as a define of one external type receives it: every row's bytes whole, back to
// back (a define's buffer may take fewer of them).
struct TPreparedColumn {
    std::string Bytes;
    std::vector<size_t> Ends; // per row
    std::vector<bool> Nulls;
    std::map<size_t, EDbError> Errors; // rows whose value has no form of this type
    bool TemporaryLobs = false;        // LOBs made by the statement
};

// A record's rows for one set of defines, by column (empty for a column without a define).
struct TPrepared {
    std::vector<TPreparedColumn> Columns;
};

struct TParam : THandle {
    TParam() : THandle(OCI_DTYPE_PARAM) {}
    ub2 Type = 0, Size = 0, Chars = 0;
    sb2 Precision = 0;
    sb1 Scale = 0;
    ub1 Form = SQLCS_IMPLICIT;
    ub1 CharUsed = 0;
    std::u16string Name, TypeName, TypeOwner;
};

// What every session asks once it has begun; the server answers it by itself, and its row counts in no line drop.
const QString KSessionIdQuery = QStringLiteral(
    "SELECT SID, SERIAL#, SYS_CONTEXT('USERENV', 'INSTANCE') FROM V$SESSION WHERE SID = SYS_CONTEXT('USERENV', 'SID')");

struct TStmt : THandle {
    TStmt() : THandle(OCI_HTYPE_STMT) {}
    ~TStmt() override {
        for (TBindValue* b : Binds)
            delete b;
        for (TDefine* d : Defines)
            delete d;
    }
    QString Text;
    bool Select = false;
    std::vector<TBindValue*> Binds;
    std::vector<TDefine*> Defines;
    // the answer of the executed select, read from row Row on
    const TDbFixtureRecord* Record = nullptr;
    std::shared_ptr<TAnswers> Answers; // the server that gave it, kept as long as the statement reads
    QVariantList Params;
    const TPrepared* Prepared = nullptr; // for the defines made
    size_t Row = 0;
    TSvc* Svc = nullptr;
    ub4 Fetched = 0;
    ub4 RowCount = 0;
    bool SessionId = false; // the KSessionIdQuery
};

struct TLob : THandle {
    TLob() : THandle(OCI_DTYPE_LOB) {}
    // the value as the server holds it, UTF-16 for character LOBs
    const char* Data = nullptr;
    size_t Size = 0;
    bool Chars = false;
    bool National = false;
    bool Temporary = false; // made by the statement
    bool Freed = false;
};

std::atomic<long> LeakedLobs{0};

// A temporary LOB's locator takes another value or goes: the LOB it held stays on the server until the session ends.
void Overwrite(TLob& lob) {
    if (lob.Temporary && !lob.Freed) ++LeakedLobs;
    lob.Temporary = lob.Freed = false;
}

bool NationalType(const QString& native) {
    return native == u"NVARCHAR2" || native == u"NCHAR" || native == u"NCLOB";
}

bool LongColumn(const TDbFieldDef& d) {
    if (d.NativeType == u"LONG" || d.NativeType == u"LONG RAW") return true;
    static const QStringList Dictionary = {QStringLiteral("TEXT"), QStringLiteral("TRIGGER_BODY"),
                                           QStringLiteral("SEARCH_CONDITION"), QStringLiteral("DATA_DEFAULT")};
    return d.NativeType.isEmpty() && (d.Kind == TDbFieldKind::Memo || d.Kind == TDbFieldKind::WideMemo) &&
           Dictionary.contains(d.Name.toUpper());
}

// National text as the database's character set keeps it.
void LoseOutsideLatin1(char* utf16, size_t bytes) {
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        char16_t c;
        std::memcpy(&c, utf16 + i, 2);
        if (c > 0xFF) {
            c = 0xBF;
            std::memcpy(utf16 + i, &c, 2);
        }
    }
}

sword Fail(OCIError* errhp, int code, const QString& text) {
    auto* e = reinterpret_cast<TErr*>(errhp);
    if (e) {
        e->Code = code;
        e->Text = QStringLiteral("ORA-%1: %2").arg(code, 5, 10, QLatin1Char('0')).arg(text);
    }
    return OCI_ERROR;
}

QString FromUtf16(const void* p, ub4 bytes) {
    return QString::fromUtf16(static_cast<const char16_t*>(p), qsizetype(bytes / 2));
}

// The provider's ":1" marks back to the '?' that recorded statements hold.
QString QuestionMarks(const QString& text) {
    static const QRegularExpression Mark(QStringLiteral(":\\d+"));
    return QString(text).replace(Mark, QStringLiteral("?"));
}

// The variable-length NUMBER form of a decimal text.
bool EncodeNumber(const QString& text, unsigned char* out) {
    QString t = text.trimmed();
    bool negative = t.startsWith(u'-');
    if (negative || t.startsWith(u'+')) t.remove(0, 1);
    QString whole = t.section(u'.', 0, 0), fraction = t.section(u'.', 1);
    for (const QChar c : whole + fraction)
        if (!c.isDigit()) return false;
    while (whole.startsWith(u'0'))
        whole.remove(0, 1);
    if (whole.size() % 2) whole.prepend(u'0');
    if (fraction.size() % 2) fraction.append(u'0');
    QString all = whole + fraction;
    int exponent = int(whole.size() / 2) - 1;
    while (all.startsWith(QStringLiteral("00"))) {
        all.remove(0, 2);
        --exponent;
    }
    while (all.endsWith(QStringLiteral("00")))
        all.chop(2);
    if (all.isEmpty()) {
        out[0] = 1;
        out[1] = 0x80;
        return true;
    }
    const int pairs = std::min<int>(int(all.size() / 2), 20);
    int n = 1;
    out[n++] = negative ? static_cast<unsigned char>(~(exponent + 65 + 128) & 0xFF)
                        : static_cast<unsigned char>(exponent + 65 + 128);
    for (int i = 0; i < pairs; ++i) {
        const int d = all.mid(i * 2, 2).toInt();
        out[n++] = static_cast<unsigned char>(negative ? 101 - d : d + 1);
    }
    if (negative && pairs < 20) out[n++] = 102;
    out[0] = static_cast<unsigned char>(n - 1);
    return true;
}

// Describes a fixture column as the server would.
TParam* Describe(const TDbFieldDef& d) {
    auto* p = new TParam;
    p->Name = d.Name.toStdU16String();
    const ub2 width = ub2(d.Size > 0 ? std::min(d.Size, 4000) : 4000);
    const QString native = d.NativeType.toUpper();
    if (LongColumn(d)) {
        p->Type = native == u"LONG RAW" ? SQLT_LBI : SQLT_LNG;
        return p;
    }
    if (native == u"BFILE" || native == u"JSON" || native == u"VECTOR" || native == u"BOOLEAN") {
        p->Type = native == u"BFILE"    ? SQLT_BFILEE
                  : native == u"JSON"   ? SQLT_JSON
                  : native == u"VECTOR" ? SQLT_VEC
                                        : SQLT_BOL;
        return p;
    }
    if (native.contains(u'.')) {
        p->Type = SQLT_NTY;
        p->TypeOwner = native.section(u'.', 0, 0).toStdU16String();
        p->TypeName = native.section(u'.', 1).toStdU16String();
        return p;
    }
    if (native == u"VARCHAR2 CHAR") {
        p->Type = SQLT_CHR;
        p->Chars = width;
        p->Size = ub2(std::min(width * 4, 32767));
        p->CharUsed = 1;
        return p;
    }
    if (NationalType(native)) {
        p->Form = SQLCS_NCHAR;
        if (native == u"NCLOB") {
            p->Type = SQLT_CLOB;
            p->Size = 86;
        } else {
            p->Type = native == u"NCHAR" ? SQLT_AFC : SQLT_CHR;
            p->Chars = width;
            p->Size = ub2(width * 2);
        }
        return p;
    }
    switch (d.Kind) {
    case TDbFieldKind::FixedChar:
    case TDbFieldKind::FixedWideChar:
        p->Type = SQLT_AFC;
        p->Size = p->Chars = width;
        break;
    case TDbFieldKind::Int8:
    case TDbFieldKind::Int16:
    case TDbFieldKind::Int32:
    case TDbFieldKind::Int64:
    case TDbFieldKind::UInt8:
    case TDbFieldKind::UInt16:
    case TDbFieldKind::UInt32:
    case TDbFieldKind::UInt64:
    case TDbFieldKind::Bcd:
    case TDbFieldKind::FmtBcd:
    case TDbFieldKind::Currency:
        p->Type = SQLT_NUM;
        p->Size = 22;
        p->Precision = sb2(d.Precision);
        p->Scale = d.Precision == 0 ? sb1(-127) : sb1(d.Scale);
        break;
    case TDbFieldKind::Single:
    case TDbFieldKind::Float:
    case TDbFieldKind::Extended:
        p->Type = SQLT_IBDOUBLE;
        p->Size = 8;
        break;
    case TDbFieldKind::Date:
    case TDbFieldKind::DateTime:
        p->Type = SQLT_DAT;
        p->Size = 7;
        break;
    case TDbFieldKind::SqlTimeStamp:
        p->Type = SQLT_TIMESTAMP;
        p->Size = 11;
        break;
    case TDbFieldKind::SqlTimeStampOffset:
        p->Type = SQLT_TIMESTAMP_TZ;
        p->Size = 13;
        break;
    case TDbFieldKind::Memo:
    case TDbFieldKind::WideMemo:
    case TDbFieldKind::ExtString:
    case TDbFieldKind::ExtWideString:
        p->Type = SQLT_CLOB;
        p->Size = 86;
        break;
    case TDbFieldKind::Blob:
    case TDbFieldKind::ExtVarBytes:
        p->Type = SQLT_BLOB;
        p->Size = 86;
        break;
    case TDbFieldKind::Bytes:
    case TDbFieldKind::VarBytes:
        p->Type = SQLT_BIN;
        p->Size = ub2(d.Size > 0 ? d.Size : 2000);
        break;
    default:
        p->Type = SQLT_CHR;
        p->Size = p->Chars = width;
        break;
    }
    return p;
}

// The bytes a define of external type dty receives for the current value of f (not NULL), whole.
void Convert(const TDbField& f, ub2 dty, std::string& out) {
    switch (dty) {
    case SQLT_VNU: {
        unsigned char n[22] = {};
        if (!EncodeNumber(f.AsString(), n)) throw EDbError(TDbErrorKind::Other, QStringLiteral("not a number"));
        out.append(reinterpret_cast<const char*>(n), 22);
        return;
    }
    case SQLT_DAT: {
        const TDbTimestamp t = f.AsTimestamp();
        const unsigned char dat[7] = {static_cast<unsigned char>(t.Year / 100 + 100),
                                      static_cast<unsigned char>(t.Year % 100 + 100),
                                      static_cast<unsigned char>(t.Month),
                                      static_cast<unsigned char>(t.Day),
                                      static_cast<unsigned char>(t.Hour + 1),
                                      static_cast<unsigned char>(t.Minute + 1),
                                      static_cast<unsigned char>(t.Second + 1)};
        out.append(reinterpret_cast<const char*>(dat), 7);
        return;
    }
    case SQLT_BDOUBLE: {
        const double v = f.AsFloat();
        out.append(reinterpret_cast<const char*>(&v), sizeof v);
        return;
    }
    case SQLT_BLOB:
    case SQLT_BIN: {
        const QByteArray b = f.AsBytes();
        out.append(b.constData(), size_t(b.size()));
        return;
    }
    default: { // text, CLOB included: UTF-16
        const QString t = f.AsString();
        out.append(reinterpret_cast<const char*>(t.utf16()), size_t(t.size()) * 2);
        return;
    }
    }
}

// Hands a whole value to a dynamic define's callback, piece by piece, into row r.
void PutPieces(const TDefine& d, ub4 r, const char* data, size_t bytes, bool null) {
    size_t done = 0;
    ub1 piece = OCI_FIRST_PIECE;
    do {
        void* buffer = nullptr;
        ub4* length = nullptr;
        void* ind = nullptr;
        ub2* code = nullptr;
        // the client's frames are C: an exception from the callback cannot pass them and ends the program
        const auto call = [&]() noexcept {
            return d.Callback(d.Context, reinterpret_cast<OCIDefine*>(const_cast<TDefine*>(&d)), r, &buffer, &length,
                              &piece, &ind, &code);
        };
        if (call() != OCI_CONTINUE)
            throw EDbError(TDbErrorKind::Other, QStringLiteral("user defined callback error"), QString(), 24343);
        const size_t n = std::min<size_t>(bytes - done, length ? *length : 0);
        if (n) std::memcpy(buffer, data + done, n);
        done += n;
        if (length) *length = ub4(n);
        if (ind) *static_cast<sb2*>(ind) = null ? sb2(-1) : sb2(0);
        if (code) *code = 0;
        piece = OCI_NEXT_PIECE;
        if (n == 0 && done < bytes) throw EDbError(TDbErrorKind::Other, QStringLiteral("a piece without room"));
    } while (done < bytes);
}

// Puts row `row` of a prepared column into row r of a define.
void Put(const TPreparedColumn& c, size_t row, const TDefine& d, ub4 r) {
    // without an indicator a NULL has nowhere to go
    if (c.Nulls[row] && !d.Ind)
        throw EDbError(TDbErrorKind::Other, QStringLiteral("fetched column value is NULL"), QString(), 1405);
    if (d.Dynamic) {
        if (!d.Callback) throw EDbError(TDbErrorKind::Other, QStringLiteral("a dynamic define without a callback"));
        const size_t start = row == 0 ? 0 : c.Ends[row - 1];
        PutPieces(d, r, c.Bytes.data() + start, c.Nulls[row] ? 0 : c.Ends[row] - start, c.Nulls[row]);
        return;
    }
    char* at = d.Value + size_t(d.Size) * r;
    auto set = [&](sb2 ind, ub2 len, ub2 code) {
        if (d.Ind) d.Ind[r] = ind;
        if (d.Len) d.Len[r] = len;
        if (d.Code) d.Code[r] = code;
    };
    if (c.Nulls[row]) {
        set(-1, 0, 0);
        return;
    }
    if (!c.Errors.empty()) {
        const auto e = c.Errors.find(row);
        if (e != c.Errors.end()) throw e->second;
    }
    const size_t start = row == 0 ? 0 : c.Ends[row - 1];
    const char* data = c.Bytes.data() + start;
    const auto bytes = qsizetype(c.Ends[row] - start);
    switch (d.Dty) {
    case SQLT_VNU:
    case SQLT_DAT:
    case SQLT_BDOUBLE:
        std::memcpy(at, data, size_t(bytes));
        set(0, ub2(bytes), 0);
        return;
    case SQLT_CLOB:
    case SQLT_BLOB: {
        auto* lob = *reinterpret_cast<TLob**>(at);
        Overwrite(*lob);
        lob->Chars = d.Dty == SQLT_CLOB;
        lob->National = d.National;
        lob->Data = data;
        lob->Size = size_t(bytes);
        lob->Temporary = c.TemporaryLobs;
        lob->Freed = false;
        set(0, 0, 0);
        return;
    }
    default: {
        // text takes whole UTF-16 units only
        const auto n = std::min<qsizetype>(bytes, d.Dty == SQLT_BIN ? d.Size : d.Size & ~1);
        std::memcpy(at, data, size_t(n));
        if (d.National && d.Form != SQLCS_NCHAR) LoseOutsideLatin1(at, size_t(n));
        set(n < bytes ? sb2(std::min<qsizetype>(bytes, 32767)) : sb2(0), ub2(n), n < bytes ? KTruncated : 0);
        return;
    }
    }
}

QVariant BoundValue(const TBindValue& b) {
    if (b.Ind && *b.Ind == -1) return QVariant();
    const ub4 len = b.Len4 ? *b.Len4 : b.Len ? *b.Len : ub4(b.Size);
    switch (b.Dty) {
    case SQLT_INT: {
        qint64 v = 0;
        std::memcpy(&v, b.Value, std::min<size_t>(sizeof v, size_t(b.Size)));
        return QVariant(qlonglong(v));
    }
    case SQLT_FLT: {
        double v = 0;
        std::memcpy(&v, b.Value, sizeof v);
        return QVariant(v);
    }
    case SQLT_BIN:
        return QVariant(QByteArray(b.Value, qsizetype(len)));
    default:
        return QVariant(FromUtf16(b.Value, len));
    }
}

// The "server": one per list of fixture files, read once and kept for the process, so that its answers go on in
// file order across the sessions of a load, as the replay driver's do across its reconnections. The rows of each
// answer are converted once for the defines a statement makes, as a server holds its data in its own form already.
struct TAnswers {
    TScriptedDbConnection Db{TDbScriptMode::Strict};
    std::mutex Lock;
    std::map<std::pair<const TDbFixtureRecord*, std::vector<ub2>>, std::unique_ptr<TPrepared>> Prepared;

    // The rows of record r (that answered params) for defines of the external types dtys (0: no define).
    const TPrepared& For(const TDbFixtureRecord* r, const QVariantList& params, const std::vector<ub2>& dtys) {
        std::lock_guard<std::mutex> guard(Lock);
        std::unique_ptr<TPrepared>& p = Prepared[{r, dtys}];
        if (p) return *p;
        // the values are read through the replay driver's own fields, over the record alone without its error
        TScriptedDbConnection one(TDbScriptMode::Strict);
        TDbFixtureRecord rows = *r;
        rows.HasError = false;
        one.AddRecord(rows);
        auto q = one.CreateQuery();
        q->SetText(r->Lines.join(u'\n'));
        q->Params() = params;
        auto prepared = std::make_unique<TPrepared>();
        prepared->Columns.resize(dtys.size());
        for (TPreparedColumn& c : prepared->Columns)
            c.TemporaryLobs = r->Lines.join(u' ').contains(QStringLiteral("DBMS_METADATA"), Qt::CaseInsensitive);
        size_t row = 0;
        for (q->Open(); !q->Eof(); q->Next(), ++row)
            for (size_t i = 0; i < dtys.size(); ++i) {
                if (!dtys[i]) continue;
                TPreparedColumn& c = prepared->Columns[i];
                const TDbField f = q->Field(int(i));
                c.Nulls.push_back(f.IsNull());
                try {
                    if (!f.IsNull()) Convert(f, dtys[i], c.Bytes);
                } catch (const EDbError& e) {
                    c.Errors.emplace(row, e);
                }
                c.Ends.push_back(c.Bytes.size());
            }
        p = std::move(prepared);
        return *p;
    }
};

std::shared_ptr<TAnswers> ServerFor(const QString& fixtures) {
    static std::mutex lock;
    static std::map<QString, std::shared_ptr<TAnswers>> servers;
    std::lock_guard<std::mutex> guard(lock);
    std::shared_ptr<TAnswers>& server = servers[fixtures];
    if (!server) {
        auto answers = std::make_shared<TAnswers>();
        for (const QString& path : fixtures.split(u';', Qt::SkipEmptyParts))
            answers->Db.LoadFixture(path);
        answers->Db.AddFixture(
            QStringLiteral("query\n  %1\ncolumns\n  SID Int32\n  SERIAL Int32\n  INSTANCE WideString "
                           "size=256\nrows\n  1 7 \"1\"\nend\n")
                .arg(KSessionIdQuery),
            QStringLiteral("session id"));
        server = std::move(answers);
    }
    return server;
}

sword DbFailure(OCIError* errhp, TSvc* svc, const EDbError& e) {
    if (e.Kind() == TDbErrorKind::Lost && svc) svc->Dead = true;
    return Fail(errhp, e.NativeCode() ? e.NativeCode() : 942, e.ServerMessage());
}

#ifdef ZELVO_OCI_DOUBLE_CRASHES_IN
// a write to the first page, which is never mapped, read at run time, so that the compiler keeps the fault as it
// stands; not the null pointer itself, which a sanitized build reports before the fault
volatile std::uintptr_t GNowhere = 16;
void CrashIn(int Call) {
    if (Call == ZELVO_OCI_DOUBLE_CRASHES_IN) *reinterpret_cast<volatile int*>(GNowhere) = 1;
}
std::atomic<int> GEnvironments{0};
#else
void CrashIn(int) {}
#endif

} // namespace

extern "C" int ZelvoOciDoubleNeedVersion();

#pragma GCC visibility push(default)
extern "C" {

sword OCIEnvNlsCreate(OCIEnv** envhpp, ub4, void*, void* (*)(void*, size_t), void* (*)(void*, void*, size_t),
                      void (*)(void*, void*), size_t, void**, ub2 charset, ub2 ncharset) {
    // the provider asks for UTF-16 throughout; anything else is a fault of the provider
    if (charset != OCI_UTF16ID || ncharset != OCI_UTF16ID) return OCI_ERROR;
#ifdef ZELVO_OCI_DOUBLE_CRASHES_IN
    if (++GEnvironments == 2) CrashIn(1);
#endif
    *envhpp = reinterpret_cast<OCIEnv*>(new THandle(OCI_HTYPE_ENV));
    return OCI_SUCCESS;
}

sword OCIHandleAlloc(const void* parenth, void** hndlpp, ub4 type, size_t, void**) {
    if (!parenth) return OCI_INVALID_HANDLE;
    switch (type) {
    case OCI_HTYPE_ERROR:
        *hndlpp = new TErr;
        return OCI_SUCCESS;
    case OCI_HTYPE_SERVER:
        *hndlpp = new TServer;
        return OCI_SUCCESS;
    case OCI_HTYPE_SESSION:
        *hndlpp = new TSession;
        return OCI_SUCCESS;
    case OCI_HTYPE_SVCCTX:
        *hndlpp = new TSvc;
        return OCI_SUCCESS;
    case OCI_HTYPE_STMT:
        *hndlpp = new TStmt;
        return OCI_SUCCESS;
    default:
        return OCI_INVALID_HANDLE;
    }
}

sword OCIHandleFree(void* hndlp, ub4 type) {
    auto* h = static_cast<THandle*>(hndlp);
    if (!h || h->Type != type) return OCI_INVALID_HANDLE;
    delete h;
    return OCI_SUCCESS;
}

sword OCIDescriptorAlloc(const void* parenth, void** descpp, ub4 type, size_t, void**) {
    if (!parenth || type != OCI_DTYPE_LOB) return OCI_INVALID_HANDLE;
    *descpp = new TLob;
    return OCI_SUCCESS;
}

sword OCIDescriptorFree(void* descp, ub4 type) {
    if (auto* h = static_cast<THandle*>(descp); h && h->Type == OCI_DTYPE_LOB && type == OCI_DTYPE_LOB)
        Overwrite(*static_cast<TLob*>(h));
    return OCIHandleFree(descp, type);
}

sword OCIAttrSet(void* trgthndlp, ub4 trghndltyp, void* attributep, ub4 size, ub4 attrtype, OCIError* errhp) {
    auto* h = static_cast<THandle*>(trgthndlp);
    if (!h || h->Type != trghndltyp) return OCI_INVALID_HANDLE;
    if (trghndltyp == OCI_HTYPE_SVCCTX) {
        auto* svc = static_cast<TSvc*>(h);
        if (attrtype == OCI_ATTR_SERVER) {
            svc->Server = static_cast<TServer*>(attributep);
            svc->Server->Svc = svc;
        } else if (attrtype == OCI_ATTR_SESSION)
            svc->Session = static_cast<TSession*>(attributep);
        else if (attrtype != OCI_ATTR_CALL_TIMEOUT)
            return Fail(errhp, 24315, QStringLiteral("illegal attribute type"));
        return OCI_SUCCESS;
    }
    if (trghndltyp == OCI_HTYPE_STMT && attrtype == OCI_ATTR_PREFETCH_ROWS) return OCI_SUCCESS;
    if (trghndltyp == OCI_HTYPE_DEFINE) {
        auto* d = static_cast<TDefine*>(h);
        if (attrtype == OCI_ATTR_CHARSET_FORM)
            d->Form = *static_cast<ub1*>(attributep);
        else if (attrtype != OCI_ATTR_LOBPREFETCH_LENGTH)
            return Fail(errhp, 24315, QStringLiteral("illegal attribute type"));
        return OCI_SUCCESS;
    }
    if (trghndltyp == OCI_HTYPE_SESSION) {
        auto* s = static_cast<TSession*>(h);
        const QString value = FromUtf16(attributep, size);
        if (attrtype == OCI_ATTR_USERNAME)
            s->User = value;
        else if (attrtype == OCI_ATTR_PASSWORD)
            s->Password = value;
        else if (attrtype == OCI_ATTR_CLIENT_IDENTIFIER)
            s->ClientId = value;
        else
            return Fail(errhp, 24315, QStringLiteral("illegal attribute type"));
        return OCI_SUCCESS;
    }
    return Fail(errhp, 24315, QStringLiteral("illegal attribute type"));
}

sword OCIAttrGet(const void* trgthndlp, ub4 trghndltyp, void* attributep, ub4* sizep, ub4 attrtype, OCIError* errhp) {
    const auto* h = static_cast<const THandle*>(trgthndlp);
    if (!h || h->Type != trghndltyp) return OCI_INVALID_HANDLE;
    if (trghndltyp == OCI_HTYPE_STMT) {
        const auto* s = static_cast<const TStmt*>(h);
        switch (attrtype) {
        case OCI_ATTR_STMT_TYPE:
            *static_cast<ub2*>(attributep) = s->Select ? OCI_STMT_SELECT : 0;
            return OCI_SUCCESS;
        case OCI_ATTR_PARAM_COUNT:
            *static_cast<ub4*>(attributep) = s->Record ? ub4(s->Record->Columns.size()) : 0;
            return OCI_SUCCESS;
        case OCI_ATTR_ROWS_FETCHED:
            *static_cast<ub4*>(attributep) = s->Fetched;
            return OCI_SUCCESS;
        case OCI_ATTR_ROW_COUNT:
            *static_cast<ub4*>(attributep) = s->RowCount;
            return OCI_SUCCESS;
        }
    } else if (trghndltyp == OCI_HTYPE_SERVER && attrtype == OCI_ATTR_SERVER_STATUS) {
        if (qEnvironmentVariableIsSet("ZELVO_OCI_DOUBLE_STATUS_FAILS"))
            return Fail(errhp, 3114, QStringLiteral("not connected to ORACLE"));
        const auto* s = static_cast<const TServer*>(h);
        *static_cast<ub4*>(attributep) =
            s->Attached && !(s->Svc && s->Svc->Dead) ? OCI_SERVER_NORMAL : OCI_SERVER_NOT_CONNECTED;
        return OCI_SUCCESS;
    } else if (trghndltyp == OCI_DTYPE_PARAM) {
        const auto* p = static_cast<const TParam*>(h);
        switch (attrtype) {
        case OCI_ATTR_DATA_TYPE:
            *static_cast<ub2*>(attributep) = p->Type;
            return OCI_SUCCESS;
        case OCI_ATTR_DATA_SIZE:
            *static_cast<ub2*>(attributep) = p->Size;
            return OCI_SUCCESS;
        case OCI_ATTR_CHAR_SIZE:
            *static_cast<ub2*>(attributep) = p->Chars;
            return OCI_SUCCESS;
        case OCI_ATTR_PRECISION:
            *static_cast<sb2*>(attributep) = p->Precision;
            return OCI_SUCCESS;
        case OCI_ATTR_SCALE:
            *static_cast<sb1*>(attributep) = p->Scale;
            return OCI_SUCCESS;
        case OCI_ATTR_CHARSET_FORM:
            *static_cast<ub1*>(attributep) = p->Form;
            return OCI_SUCCESS;
        case OCI_ATTR_CHAR_USED:
            *static_cast<ub1*>(attributep) = p->CharUsed;
            return OCI_SUCCESS;
        case OCI_ATTR_TYPE_NAME:
        case OCI_ATTR_SCHEMA_NAME: {
            const std::u16string& text = attrtype == OCI_ATTR_TYPE_NAME ? p->TypeName : p->TypeOwner;
            *static_cast<const char16_t**>(attributep) = text.c_str();
            if (sizep) *sizep = ub4(text.size() * 2);
            return OCI_SUCCESS;
        }
        case OCI_ATTR_NAME:
            *static_cast<const char16_t**>(attributep) = p->Name.c_str();
            if (sizep) *sizep = ub4(p->Name.size() * 2);
            return OCI_SUCCESS;
        }
    }
    return Fail(errhp, 24315, QStringLiteral("illegal attribute type"));
}

sword OCIParamGet(const void* hndlp, ub4 htype, OCIError* errhp, void** parmdpp, ub4 pos) {
    const auto* s = static_cast<const TStmt*>(hndlp);
    if (!s || s->Type != htype || htype != OCI_HTYPE_STMT) return OCI_INVALID_HANDLE;
    if (!s->Record || pos < 1 || pos > s->Record->Columns.size())
        return Fail(errhp, 24334, QStringLiteral("no descriptor for this position"));
    *parmdpp = Describe(s->Record->Columns[int(pos) - 1]);
    return OCI_SUCCESS;
}

sword OCIErrorGet(void* hndlp, ub4 recordno, OraText*, sb4* errcodep, OraText* bufp, ub4 bufsiz, ub4 type) {
    CrashIn(3);
    const auto* e = static_cast<const TErr*>(hndlp);
    if (!e || type != OCI_HTYPE_ERROR || e->Type != OCI_HTYPE_ERROR) return OCI_INVALID_HANDLE;
    if (recordno != 1 || e->Code == 0) return OCI_NO_DATA;
    *errcodep = e->Code;
    const qsizetype units = std::min<qsizetype>(e->Text.size(), qsizetype(bufsiz / 2) - 1);
    std::memcpy(bufp, e->Text.utf16(), size_t(units) * 2);
    reinterpret_cast<char16_t*>(bufp)[units] = 0;
    return OCI_SUCCESS;
}

sword OCIServerAttach(OCIServer* srvhp, OCIError* errhp, const OraText* dblink, sb4 dblink_len, ub4) {
    CrashIn(2);
    auto* s = reinterpret_cast<TServer*>(srvhp);
    s->Link = FromUtf16(dblink, ub4(dblink_len));
    if (!qEnvironmentVariableIsSet("ZELVO_OCI_DOUBLE_FIXTURES"))
        return Fail(errhp, 12541, QStringLiteral("TNS:no listener"));
    s->Attached = true;
    return OCI_SUCCESS;
}

sword OCIServerDetach(OCIServer* srvhp, OCIError*, ub4) {
    reinterpret_cast<TServer*>(srvhp)->Attached = false;
    return OCI_SUCCESS;
}

sword OCISessionBegin(OCISvcCtx* svchp, OCIError* errhp, OCISession* usrhp, ub4 credt, ub4) {
    auto* svc = reinterpret_cast<TSvc*>(svchp);
    auto* session = reinterpret_cast<TSession*>(usrhp);
    if (!svc->Server) return Fail(errhp, 24313, QStringLiteral("user already authenticated"));
    if (credt == OCI_CRED_RDBMS && qEnvironmentVariableIsSet("ZELVO_OCI_DOUBLE_PASSWORD") &&
        session->Password != qEnvironmentVariable("ZELVO_OCI_DOUBLE_PASSWORD"))
        return Fail(errhp, 1017, QStringLiteral("invalid username/password; logon denied"));
    try {
        svc->Db = ServerFor(qEnvironmentVariable("ZELVO_OCI_DOUBLE_FIXTURES"));
    } catch (const EDbError& e) {
        return Fail(errhp, 12154, e.ServerMessage());
    }
    svc->Session = session;
    bool ok = false;
    const qint64 drop = qEnvironmentVariableIntValue("ZELVO_OCI_DOUBLE_DROP_AFTER", &ok);
    svc->DropAfter = ok ? drop : -1;
    svc->Served = 0;
    svc->Dead = false;
    const QString version = qEnvironmentVariable("ZELVO_OCI_DOUBLE_SERVER_VERSION");
    const int major = version.section(u'.', 0, 0).toInt(), minor = version.section(u'.', 1, 1).toInt();
    svc->KnowsPing = version.isEmpty() || major > 10 || (major == 10 && minor >= 2);
    return OCI_SUCCESS;
}

sword OCISessionEnd(OCISvcCtx* svchp, OCIError*, OCISession*, ub4) {
    reinterpret_cast<TSvc*>(svchp)->Db.reset();
    return OCI_SUCCESS;
}

sword OCIStmtPrepare(OCIStmt* stmtp, OCIError*, const OraText* stmt, ub4 stmt_len, ub4, ub4) {
    auto* s = reinterpret_cast<TStmt*>(stmtp);
    s->Text = FromUtf16(stmt, stmt_len);
    const QString head = s->Text.trimmed().section(u' ', 0, 0).toUpper();
    s->Select = head.startsWith(u"SELECT") || head == u"WITH";
    return OCI_SUCCESS;
}

sword OCIBindByPos2(OCIStmt* stmtp, OCIBind** bindpp, OCIError*, ub4 position, void* valuep, sb8 value_sz, ub2 dty,
                    void* indp, ub4* alenp, ub2*, ub4, ub4*, ub4) {
    auto* s = reinterpret_cast<TStmt*>(stmtp);
    if (s->Binds.size() < position) s->Binds.resize(position, nullptr);
    delete s->Binds[position - 1];
    s->Binds[position - 1] =
        new TBindValue{static_cast<char*>(valuep), value_sz, dty, static_cast<sb2*>(indp), nullptr, alenp};
    *bindpp = reinterpret_cast<OCIBind*>(s->Binds[position - 1]);
    return OCI_SUCCESS;
}

// The first form: the length a value has is the 16 bits of *alenp.
sword OCIBindByPos(OCIStmt* stmtp, OCIBind** bindpp, OCIError* errhp, ub4 position, void* valuep, sb4 value_sz, ub2 dty,
                   void* indp, ub2* alenp, ub2* rcodep, ub4 maxarr_len, ub4* curelep, ub4 mode) {
    const sword rc = OCIBindByPos2(stmtp, bindpp, errhp, position, valuep, value_sz, dty, indp, nullptr, rcodep,
                                   maxarr_len, curelep, mode);
    reinterpret_cast<TBindValue*>(*bindpp)->Len = alenp;
    return rc;
}

sword OCIStmtExecute(OCISvcCtx* svchp, OCIStmt* stmtp, OCIError* errhp, ub4 iters, ub4, const OCISnapshot*,
                     OCISnapshot*, ub4) {
    auto* svc = reinterpret_cast<TSvc*>(svchp);
    auto* s = reinterpret_cast<TStmt*>(stmtp);
    if (!svc->Db || svc->Dead) return Fail(errhp, 3114, QStringLiteral("not connected to ORACLE"));
    if (s->Select != (iters == 0)) return Fail(errhp, 24333, QStringLiteral("zero iteration count"));
    QVariantList params;
    for (const TBindValue* b : s->Binds)
        params << (b ? BoundValue(*b) : QVariant());
    const QString text = params.isEmpty() ? s->Text : QuestionMarks(s->Text);
    s->Svc = svc;
    try {
        if (s->Select) {
            // matched as the replay driver's queries match: in file order, a record with an error and no rows
            // failing at once
            s->Record = svc->Db->Db.Answer(text, params);
            s->SessionId = CollapseSqlWhitespace(text) == KSessionIdQuery;
            s->Answers = svc->Db;
            s->Params = params;
            s->Prepared = nullptr;
            s->Row = 0;
            if (s->Record && s->Record->HasError && s->Record->Rows.empty()) RaiseDbFixtureError(*s->Record);
        } else if (text.trimmed().startsWith(u"ALTER SESSION", Qt::CaseInsensitive)) {
            // the session settings every connection makes; a server takes them without a word
            s->RowCount = 0;
        } else {
            s->RowCount = ub4(std::max<qint64>(0, svc->Db->Db.Execute(text, params)));
        }
    } catch (const EDbError& e) {
        // a unit that compiled with errors is created all the same, and a warning comes with a statement that ran
        if (e.NativeCode() == 24344 || e.NativeCode() == 24347) {
            Fail(errhp, e.NativeCode(), e.ServerMessage());
            return OCI_SUCCESS_WITH_INFO;
        }
        return DbFailure(errhp, svc, e);
    }
    return OCI_SUCCESS;
}

sword OCIDefineByPos(OCIStmt* stmtp, OCIDefine** defnpp, OCIError* errhp, ub4 position, void* valuep, sb4 value_sz,
                     ub2 dty, void* indp, ub2* rlenp, ub2* rcodep, ub4 mode) {
    auto* s = reinterpret_cast<TStmt*>(stmtp);
    if (!s->Record || position < 1 || position > s->Record->Columns.size())
        return Fail(errhp, 1007, QStringLiteral("variable not in select list"));
    const TDbFieldDef& column = s->Record->Columns[int(position) - 1];
    const std::unique_ptr<TParam> described(Describe(column));
    switch (described->Type) {
    case SQLT_NTY:
    case SQLT_BFILEE:
    case SQLT_JSON:
    case SQLT_VEC:
    case SQLT_BOL:
        return Fail(errhp, 932, QStringLiteral("inconsistent datatypes: expected CHAR got %1").arg(column.NativeType));
    }
    s->Prepared = nullptr;
    if (s->Defines.size() < position) s->Defines.resize(position, nullptr);
    delete s->Defines[position - 1];
    auto* d = new TDefine(static_cast<char*>(valuep), value_sz, dty, static_cast<sb2*>(indp), rlenp, rcodep);
    d->National = described->Form == SQLCS_NCHAR;
    d->Dynamic = (mode & OCI_DYNAMIC_FETCH) != 0;
    s->Defines[position - 1] = d;
    *defnpp = reinterpret_cast<OCIDefine*>(d);
    return OCI_SUCCESS;
}

sword OCIDefineDynamic(OCIDefine* defnp, OCIError* errhp, void* octxp, OCICallbackDefine ocbfp) {
    auto* d = reinterpret_cast<TDefine*>(defnp);
    if (!d || d->Type != OCI_HTYPE_DEFINE) return OCI_INVALID_HANDLE;
    if (!d->Dynamic) return Fail(errhp, 24301, QStringLiteral("null host specified in thread-safe logon"));
    d->Context = octxp;
    d->Callback = ocbfp;
    return OCI_SUCCESS;
}

sword OCIStmtFetch2(OCIStmt* stmtp, OCIError* errhp, ub4 nrows, ub2 orientation, sb4, ub4) {
    auto* s = reinterpret_cast<TStmt*>(stmtp);
    s->Fetched = 0;
    if (orientation != OCI_FETCH_NEXT) return Fail(errhp, 24391, QStringLiteral("invalid fetch operation"));
    if (!s->Record || !s->Svc) return Fail(errhp, 1002, QStringLiteral("fetch out of sequence"));
    TSvc* svc = s->Svc;
    if (svc->Dead) return Fail(errhp, 3114, QStringLiteral("not connected to ORACLE"));
    const TDbFixtureRecord& record = *s->Record;
    if (!record.Columns.isEmpty() && std::none_of(s->Defines.begin(), s->Defines.end(), [](auto* d) { return d; }))
        return Fail(errhp, 24374, QStringLiteral("define not done before fetch or execute and fetch"));
    try {
        if (!s->Prepared) {
            std::vector<ub2> dtys(s->Defines.size(), 0);
            for (size_t i = 0; i < s->Defines.size(); ++i)
                if (s->Defines[i]) dtys[i] = s->Defines[i]->Dty;
            s->Prepared = &s->Answers->For(s->Record, s->Params, dtys);
        }
        // a result without columns has no rows to fetch, as the replay driver's has none
        while (s->Fetched < nrows && !record.Columns.isEmpty() && s->Row < record.Rows.size()) {
            if (!s->SessionId && svc->DropAfter >= 0 && svc->Served >= svc->DropAfter) {
                svc->Dead = true;
                s->Fetched = 0;
                return Fail(errhp, 3113, QStringLiteral("end-of-file on communication channel"));
            }
            for (size_t i = 0; i < s->Defines.size(); ++i)
                if (s->Defines[i]) Put(s->Prepared->Columns[i], s->Row, *s->Defines[i], s->Fetched);
            ++s->Fetched;
            if (!s->SessionId) ++svc->Served;
            // a recorded error comes after the record's last row
            if (++s->Row == record.Rows.size() && record.HasError) RaiseDbFixtureError(record);
        }
    } catch (const EDbError& e) {
        return DbFailure(errhp, svc, e);
    }
    return s->Fetched < nrows ? OCI_NO_DATA : OCI_SUCCESS;
}

sword OCILobGetLength2(OCISvcCtx*, OCIError*, OCILobLocator* locp, oraub8* lenp) {
    const auto* lob = reinterpret_cast<const TLob*>(locp);
    *lenp = oraub8(lob->Chars ? lob->Size / 2 : lob->Size);
    return OCI_SUCCESS;
}

#ifndef ZELVO_OCI_DOUBLE_PARTIAL
sword OCILobRead2(OCISvcCtx*, OCIError* errhp, OCILobLocator* locp, oraub8* byte_amtp, oraub8* char_amtp, oraub8 offset,
                  void* bufp, oraub8 bufl, ub1 piece, void*, OCICallbackLobRead2, ub2, ub1 csfrm) {
    const auto* lob = reinterpret_cast<const TLob*>(locp);
    if (piece != OCI_ONE_PIECE || offset < 1)
        return Fail(errhp, 22923, QStringLiteral("amount of data specified in streaming LOB write is 0"));
    const oraub8 unit = lob->Chars ? 2 : 1;
    const oraub8 total = oraub8(lob->Size) / unit;
    const oraub8 want = lob->Chars ? *char_amtp : *byte_amtp;
    const oraub8 from = offset - 1;
    const oraub8 n = std::min({want, total > from ? total - from : 0, bufl / unit});
    std::memcpy(bufp, lob->Data + from * unit, size_t(n * unit));
    if (lob->National && csfrm != SQLCS_NCHAR) LoseOutsideLatin1(static_cast<char*>(bufp), size_t(n * unit));
    *byte_amtp = n * unit;
    *char_amtp = lob->Chars ? n : 0;
    return OCI_SUCCESS;
}
#endif

sword OCILobIsTemporary(OCIEnv*, OCIError*, OCILobLocator* locp, boolean* is_temporary) {
    *is_temporary = reinterpret_cast<const TLob*>(locp)->Temporary ? 1 : 0;
    return OCI_SUCCESS;
}

sword OCILobFreeTemporary(OCISvcCtx*, OCIError* errhp, OCILobLocator* locp) {
    auto* lob = reinterpret_cast<TLob*>(locp);
    if (!lob->Temporary || lob->Freed) return Fail(errhp, 22275, QStringLiteral("invalid LOB locator specified"));
    lob->Freed = true;
    return OCI_SUCCESS;
}

sword OCIPing(OCISvcCtx* svchp, OCIError* errhp, ub4) {
    const auto* svc = reinterpret_cast<const TSvc*>(svchp);
    if (!svc->Db || svc->Dead) return Fail(errhp, 3114, QStringLiteral("not connected to ORACLE"));
    if (!svc->KnowsPing) return Fail(errhp, 1010, QStringLiteral("invalid OCI operation"));
    return OCI_SUCCESS;
}

// Not the library's: how many temporary LOBs were left unfreed.
long ZelvoOciDoubleLeakedLobs() {
    return LeakedLobs.load();
}

sword OCITransCommit(OCISvcCtx*, OCIError*, ub4) {
    return OCI_SUCCESS;
}

sword OCITransRollback(OCISvcCtx*, OCIError*, ub4) {
    return OCI_SUCCESS;
}

sword OCIBreak(void*, OCIError*) {
    return OCI_SUCCESS;
}

void OCIClientVersion(sword* major_version, sword* minor_version, sword* update_num, sword* patch_num,
                      sword* port_update_num) {
    *major_version = ZelvoOciDoubleNeedVersion();
    *minor_version = 0;
    *update_num = *patch_num = *port_update_num = 0;
}

} // extern "C"
#pragma GCC visibility pop

// Each export has the signature the provider calls it with.
#define ZELVO_OCI_SAME_SIGNATURE(name, ret, params) static_assert(std::is_same_v<decltype(&::name), oci::name##Fn>);
#ifdef ZELVO_OCI_DOUBLE_PARTIAL
sword OCILobRead2(OCISvcCtx*, OCIError*, OCILobLocator*, oraub8*, oraub8*, oraub8, void*, oraub8, ub1, void*,
                  OCICallbackLobRead2, ub2, ub1);
#endif
ZELVO_OCI_ENTRY_POINTS(ZELVO_OCI_SAME_SIGNATURE)
ZELVO_OCI_OPTIONAL_ENTRY_POINTS(ZELVO_OCI_SAME_SIGNATURE)
#undef ZELVO_OCI_SAME_SIGNATURE
