/*
 * Runs a statement on a connection and walks its rows forward, turning the raw bytes of the
 * current row into typed values. Open claims the connection's wire, has the provider's DoOpen
 * start the statement and fetches the first row; Next then fetches from the server or, once the
 * result is buffered, takes rows from FStore. Either way FCells describes the current row, and
 * TDbField reads through it, so a field follows the query rather than keeping a value. The wire is
 * given back at the end of the rows, on Close and on errors. The typed readers share the text
 * parsers at the top, which report failure by result, and the readers turn that into EDbError.
 */
#include "platform/dac/db_query.h"

#include "platform/base/errors.h"
#include "platform/dac/db_connection.h"
#include "platform/dac/db_error.h"
#include "platform/dac/db_in_flight.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Accepts the text only when from_chars consumes all of it: "12" passes, while "12.0" stops at the
// point and fails, which leaves AsInt64 to try it as a double. from_chars takes no leading '+', so
// that is cut first. On failure value may already hold the leading digits, so callers must not use
// it.
bool ParseInt64(std::string_view s, qint64& value) {
    s = Trimmed(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

bool ParseUInt64(std::string_view s, quint64& value) {
    s = Trimmed(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

// from_chars ignores the locale, so the decimal separator is the point on every machine. It also
// reads "inf" and "nan" as numbers; a caller that needs a finite value has to check.
bool ParseDouble(std::string_view s, double& value) {
    s = Trimmed(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

// Reads n digits; false when fewer are there.
bool Digits(std::string_view& s, int n, int& value) {
    if (int(s.size()) < n) return false;
    value = 0;
    for (int i = 0; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        value = value * 10 + (s[i] - '0');
    }
    // The view moves on only after all n digits were good; on failure s stays where it was, though
    // value may be changed.
    s.remove_prefix(n);
    return true;
}

// As many digits as there are (at least one).
bool SomeDigits(std::string_view& s, int& value) {
    int n = 0;
    while (n < int(s.size()) && s[n] >= '0' && s[n] <= '9')
        ++n;
    // Nine digits at most, so the number fits an int: 999999999 does, while ten digits could
    // overflow.
    return n > 0 && n < 10 && Digits(s, n, value);
}

// Reads H:MM with optional seconds and fraction from the front of s and leaves the rest to the
// caller. The hour may have more than two digits and is not limited to 23, so a duration such as
// 100:30:00 gets through; whoever needs a time of day must reduce it.
bool ParseTime(std::string_view& s, TDbTimestamp& ts) {
    if (!SomeDigits(s, ts.Hour) || s.empty() || s.front() != ':') return false;
    s.remove_prefix(1);
    if (!Digits(s, 2, ts.Minute)) return false;
    if (!s.empty() && s.front() == ':') {
        s.remove_prefix(1);
        if (!Digits(s, 2, ts.Second)) return false;
    }
    if (!s.empty() && (s.front() == '.' || s.front() == ',')) {
        s.remove_prefix(1);
        int n = 0;
        long long ns = 0;
        while (!s.empty() && s.front() >= '0' && s.front() <= '9') {
            // Digits past the ninth are consumed but dropped, so a longer fraction neither
            // overflows nor leaves text behind that would fail the parse.
            if (n < 9) {
                ns = ns * 10 + (s.front() - '0');
                ++n;
            }
            s.remove_prefix(1);
        }
        // Scales the fraction to nanoseconds: ".5" gives ns = 5 after one digit, and eight more
        // steps make it 500000000.
        for (; n < 9; ++n)
            ns *= 10;
        ts.Nanosecond = int(ns);
    }
    return true;
}

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS[.fffffffff]]" with an optional " +HH:MM" offset, or a time alone.
bool ParseTimestamp(std::string_view s, TDbTimestamp& ts) {
    s = Trimmed(s);
    ts = TDbTimestamp();
    const auto colon = s.find(':');
    const auto dash = s.find('-', 1);
    // A colon with no dash before it means a time alone. It gets the date 1899-12-30, day zero of
    // AsDateTime, so that only the fraction of a day counts there.
    if (colon != std::string_view::npos && (dash == std::string_view::npos || dash > colon)) {
        ts.Year = 1899;
        ts.Month = 12;
        ts.Day = 30;
        return ParseTime(s, ts) && Trimmed(s).empty();
    }
    if (!Digits(s, 4, ts.Year) || s.empty() || s.front() != '-') return false;
    s.remove_prefix(1);
    if (!Digits(s, 2, ts.Month) || s.empty() || s.front() != '-') return false;
    s.remove_prefix(1);
    if (!Digits(s, 2, ts.Day)) return false;
    if (!s.empty() && (s.front() == ' ' || s.front() == 'T')) {
        s.remove_prefix(1);
        if (!ParseTime(s, ts)) return false;
    }
    s = Trimmed(s);
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        const int sign = s.front() == '-' ? -1 : 1;
        s.remove_prefix(1);
        int h = 0, m = 0;
        if (!Digits(s, 2, h)) return false;
        // The colon and the minutes are optional: "+05:30", "+0530" and "+05" are all read. The
        // sign covers hours and minutes together, so "-05:30" becomes -330.
        if (!s.empty() && s.front() == ':') s.remove_prefix(1);
        if (!s.empty() && !Digits(s, 2, m)) return false;
        ts.OffsetMinutes = sign * (h * 60 + m);
    }
    if (!Trimmed(s).empty()) return false;
    // MySQL's zero dates have no calendar day; they read as the earliest day its date type holds.
    if (ts.Year == 0 && ts.Month == 0 && ts.Day == 0) {
        ts.Year = 100;
        ts.Month = 1;
        ts.Day = 1;
    }
    // A date with only some parts zero keeps the others: "2020-00-00" reads as 2020-01-01. The
    // wholly zero date was replaced just before, so it does not get here with zeros.
    if (ts.Month == 0) ts.Month = 1;
    if (ts.Day == 0) ts.Day = 1;
    return ts.Month <= 12 && ts.Day <= 31;
}

bool IsDateKind(TDbFieldKind kind) {
    return kind == TDbFieldKind::Date || kind == TDbFieldKind::Time || kind == TDbFieldKind::DateTime ||
           kind == TDbFieldKind::SqlTimeStamp || kind == TDbFieldKind::SqlTimeStampOffset;
}

// Does not return, which is why the readers that end with this call have no return value after it.
[[noreturn]] void ConversionError(const QString& value, const char* what) {
    throw EDbError(TDbErrorKind::Other, QStringLiteral("'%1' is not a valid %2 value").arg(value, QLatin1String(what)));
}

} // namespace

// ---- TDbField

const TDbFieldDef& TDbField::Def() const {
    return FQuery->FDefs.at(FIndex);
}

void TDbField::NoCurrentRow() {
    throw EDbError(TDbErrorKind::Other, QStringLiteral("The query has no current row"));
}

bool TDbField::TextEquals(std::string_view Value) const {
    const TDbCell& c = Cell();
    if (c.Null) return false;
    const auto Length = qint64(Value.size());
    switch (Encoding()) {
    case TDbCellEncoding::Utf8:
        return c.Size == Length && std::memcmp(c.Data, Value.data(), Value.size()) == 0;
    case TDbCellEncoding::Utf16:
        if (c.Size != 2 * Length) return false;
        for (qint64 i = 0; i < Length; ++i) {
            char16_t u;
            // Copied rather than read through a cast pointer, since the provider's bytes need not
            // be aligned for char16_t.
            std::memcpy(&u, c.Data + 2 * i, 2);
            if (u != char16_t(quint8(Value[size_t(i)]))) return false;
        }
        return true;
    case TDbCellEncoding::Binary:
        break;
    }
    // Binary values are compared by their hexadecimal text: the bytes 0A FF equal "0AFF", not
    // "0aff".
    return AsString() == QLatin1StringView(Value.data(), Value.size());
}

bool TDbField::TextEquals(QStringView Value) const {
    const TDbCell& c = Cell();
    if (c.Null) return false;
    switch (Encoding()) {
    case TDbCellEncoding::Utf8: {
        // ASCII bytes decode one to one; other bytes go through the decoder. A text decodes to at most as many
        // units as it has bytes, so a shorter value cannot match.
        if (c.Size < Value.size()) return false;
        // Sizes that differ settle nothing until the bytes are known to be ASCII. "café" has five
        // bytes and four units, so the loop runs on to the first byte of é and then compares the
        // decoded text. For "abcd" against "abc" no such byte turns up, and the answer is false.
        const bool SameSize = c.Size == Value.size();
        for (qint64 i = 0; i < c.Size; ++i) {
            const auto b = quint8(c.Data[i]);
            if (b >= 0x80) return AsString() == Value;
            if (SameSize && char16_t(b) != Value[i].unicode()) return false;
        }
        return SameSize;
    }
    case TDbCellEncoding::Utf16:
        // An odd byte count cannot be compared whole; AsString drops the last odd byte, so the
        // comparison goes through it.
        if (c.Size % 2 != 0) break;
        return c.Size == 2 * Value.size() && std::memcmp(c.Data, Value.utf16(), size_t(c.Size)) == 0;
    case TDbCellEncoding::Binary:
        break;
    }
    return AsString() == Value;
}

// Gives the cell's bytes as narrow text for the parsers. UTF-16 units outside ASCII become '?',
// which none of the parsers accepts, so such a value fails to convert instead of passing as a
// number. Callers deal with NULL before they come here.
std::string TDbField::NumberText() const {
    const TDbCell& c = Cell();
    if (Encoding() == TDbCellEncoding::Utf16) {
        std::string s;
        s.resize(c.Size / 2);
        for (qint64 i = 0; i < c.Size / 2; ++i) {
            char16_t u;
            std::memcpy(&u, c.Data + 2 * i, 2);
            s[i] = u < 128 ? char(u) : '?';
        }
        return s;
    }
    return std::string(c.Data, c.Size);
}

QString TDbField::AsString() const {
    const TDbCell& c = Cell();
    if (c.Null) return QString();
    switch (Encoding()) {
    case TDbCellEncoding::Utf8:
        return QString::fromUtf8(c.Data, c.Size);
    case TDbCellEncoding::Utf16: {
        QString s(c.Size / 2, Qt::Uninitialized);
        std::memcpy(s.data(), c.Data, (c.Size / 2) * 2);
        return s;
    }
    case TDbCellEncoding::Binary:
        return QString::fromLatin1(QByteArray::fromRawData(c.Data, c.Size).toHex().toUpper());
    }
    return QString();
}

qint64 TDbField::AsInt64() const {
    const TDbCell& c = Cell();
    if (c.Null) return 0;
    if (Encoding() == TDbCellEncoding::Binary) {
        // Bit values: a big-endian number of up to eight bytes.
        quint64 v = 0;
        // Only the last eight bytes count, as the lowest ones stand at the end. The bytes 01 02
        // give 1 * 256 + 2 = 258.
        for (qint64 i = std::max<qint64>(0, c.Size - 8); i < c.Size; ++i)
            v = (v << 8) | quint8(c.Data[i]);
        return qint64(v);
    }
    // UTF-8 digits are read in place; UTF-16 ones are narrowed first
    const std::string wide = Encoding() == TDbCellEncoding::Utf16 ? NumberText() : std::string();
    const std::string_view s =
        Encoding() == TDbCellEncoding::Utf16 ? std::string_view(wide) : std::string_view(c.Data, size_t(c.Size));
    qint64 v = 0;
    if (ParseInt64(s, v)) return v;
    double d = 0;
    // Reached by text such as "12.7" or "1e3", cut toward zero: 12.7 gives 12 and -12.7 gives -12.
    // The limit, just under the largest qint64, keeps the cast in range; infinities and NaN are
    // refused too. Whole numbers that fit were returned above without passing through a double, so
    // they keep all their digits.
    if (ParseDouble(s, d) && std::isfinite(d) && std::fabs(d) < 9.2e18) return qint64(std::trunc(d));
    const auto t = Trimmed(s);
    if (t.size() == 4 && QByteArray(t.data(), 4).compare("true", Qt::CaseInsensitive) == 0) return 1;
    if (t.size() == 5 && QByteArray(t.data(), 5).compare("false", Qt::CaseInsensitive) == 0) return 0;
    ConversionError(AsString(), "integer");
}

quint64 TDbField::AsUInt64() const {
    const TDbCell& c = Cell();
    if (c.Null) return 0;
    // Values above the qint64 range, such as 18446744073709551615, must be parsed here, since
    // AsInt64 would refuse them. Binary cells skip this step because a byte can look like a digit:
    // 0x35 is 53, but as text it would read as 5.
    if (Encoding() != TDbCellEncoding::Binary) {
        quint64 v = 0;
        if (ParseUInt64(NumberText(), v)) return v;
    }
    return quint64(AsInt64());
}

int TDbField::AsInteger() const {
    const qint64 v = AsInt64();
    if (v < INT_MIN || v > INT_MAX) ConversionError(AsString(), "32-bit integer");
    return int(v);
}

double TDbField::AsFloat() const {
    const TDbCell& c = Cell();
    if (c.Null) return 0;
    // AsDateTime sends other kinds back here, but never a date kind, so the two methods cannot
    // call each other endlessly.
    if (IsDateKind(Kind())) return AsDateTime();
    if (Encoding() == TDbCellEncoding::Binary) return double(AsInt64());
    const std::string s = NumberText();
    double d = 0;
    if (ParseDouble(s, d)) return d;
    const auto t = Trimmed(s);
    if (t.size() == 4 && QByteArray(t.data(), 4).compare("true", Qt::CaseInsensitive) == 0) return 1;
    if (t.size() == 5 && QByteArray(t.data(), 5).compare("false", Qt::CaseInsensitive) == 0) return 0;
    ConversionError(AsString(), "floating point");
}

bool TDbField::AsBoolean() const {
    const TDbCell& c = Cell();
    if (c.Null) return false;
    if (Encoding() == TDbCellEncoding::Binary) {
        // Any bit set in any byte makes the value true, whatever its length; an empty binary value
        // is false.
        for (qint64 i = 0; i < c.Size; ++i)
            if (c.Data[i]) return true;
        return false;
    }
    const std::string s = NumberText();
    const auto t = Trimmed(s);
    if (t.size() == 4 && QByteArray(t.data(), 4).compare("true", Qt::CaseInsensitive) == 0) return true;
    if (t.size() == 5 && QByteArray(t.data(), 5).compare("false", Qt::CaseInsensitive) == 0) return false;
    double d = 0;
    // Any number other than zero is true: "2" and "0.5" are, "0.00" is not.
    if (ParseDouble(s, d)) return d != 0;
    ConversionError(AsString(), "Boolean");
}

TDbTimestamp TDbField::AsTimestamp() const {
    const TDbCell& c = Cell();
    if (c.Null) return TDbTimestamp();
    TDbTimestamp ts;
    if (!ParseTimestamp(NumberText(), ts)) ConversionError(AsString(), "date and time");
    return ts;
}

double TDbField::AsDateTime() const {
    const TDbCell& c = Cell();
    if (c.Null) return 0;
    // Text columns are parsed as dates as well; other kinds are taken as a number that already
    // counts days.
    if (!IsDateKind(Kind()) && !IsDbTextKind(Kind())) return AsFloat();
    return DbTimestampToDateTime(AsTimestamp());
}

QByteArray TDbField::AsBytes() const {
    const TDbCell& c = Cell();
    if (c.Null) return QByteArray();
    return QByteArray(c.Data, c.Size);
}

TDbFieldKind TDbField::VariantKind() const {
    // Rows read ahead into memory keep no base type.
    if (Kind() != TDbFieldKind::Variant || IsNull() || FQuery->FFromStore) return TDbFieldKind::Unknown;
    return FQuery->DoVariantKind(FIndex);
}

// Picks the reader by the column's kind, or for a sql_variant column by the base type of the value
// itself. Where that type is not known, as in buffered rows, the value comes out as text. Decimal
// kinds leave as double; AsString keeps their digits as delivered.
QVariant TDbField::AsVariant() const {
    if (IsNull()) return QVariant();
    TDbFieldKind kind = Kind();
    if (kind == TDbFieldKind::Variant) {
        kind = VariantKind();
        if (kind == TDbFieldKind::Unknown) return AsString();
    }
    switch (kind) {
    case TDbFieldKind::Int8:
    case TDbFieldKind::Int16:
    case TDbFieldKind::Int32:
    case TDbFieldKind::Int64:
    case TDbFieldKind::UInt8:
    case TDbFieldKind::UInt16:
    case TDbFieldKind::UInt32:
        return QVariant(qlonglong(AsInt64()));
    case TDbFieldKind::UInt64:
        return QVariant(qulonglong(AsUInt64()));
    case TDbFieldKind::Single:
    case TDbFieldKind::Float:
    case TDbFieldKind::Extended:
    case TDbFieldKind::Currency:
    case TDbFieldKind::Bcd:
    case TDbFieldKind::FmtBcd:
        return QVariant(AsFloat());
    case TDbFieldKind::Boolean:
        return QVariant(AsBoolean());
    case TDbFieldKind::Date: {
        const TDbTimestamp ts = AsTimestamp();
        return QVariant(QDate(ts.Year, ts.Month, ts.Day));
    }
    case TDbFieldKind::Time: {
        const TDbTimestamp ts = AsTimestamp();
        // QTime holds only hours 0 to 23, so an hour of 25 becomes 1. Nanoseconds are cut to whole
        // milliseconds.
        return QVariant(QTime(ts.Hour % 24, ts.Minute, ts.Second, ts.Nanosecond / 1000000));
    }
    case TDbFieldKind::DateTime:
    case TDbFieldKind::SqlTimeStamp:
    case TDbFieldKind::SqlTimeStampOffset: {
        const TDbTimestamp ts = AsTimestamp();
        return QVariant(QDateTime(QDate(ts.Year, ts.Month, ts.Day),
                                  QTime(ts.Hour % 24, ts.Minute, ts.Second, ts.Nanosecond / 1000000)));
    }
    case TDbFieldKind::Bytes:
    case TDbFieldKind::VarBytes:
    case TDbFieldKind::ExtVarBytes:
    case TDbFieldKind::Blob:
        return QVariant(AsBytes());
    default:
        return QVariant(AsString());
    }
}

void TDbField::ReadPieces(const std::function<bool(const char*, qint64)>& sink, qint64 pieceSize) const {
    const TDbCell& c = Cell();
    // A piece size of zero would never advance the loop, so nothing is delivered for it.
    if (c.Null || pieceSize <= 0) return;
    // The last piece takes what remains: 150000 bytes in pieces of 65536 come as 65536, 65536 and
    // 18928. An empty value does not call the sink at all.
    for (qint64 at = 0; at < c.Size; at += pieceSize)
        if (!sink(c.Data + at, std::min(pieceSize, c.Size - at))) return;
}

// ---- TDbQuery

TDbQuery::TDbQuery(TDbConnection& connection) : FConnection(&connection) {
    // The connection keeps a plain pointer to the query, which the destructor must take out again.
    connection.FQueries.insert(this);
}

TDbQuery::~TDbQuery() {
    // Derived destructors close; here only the connection forgets the query.
    if (FConnection) {
        FConnection->ReleaseWire(this);
        FConnection->FQueries.erase(this);
    }
}

void TDbQuery::SetText(const QString& text) {
    FSQL.clear();
    FSQL.append(text);
}

QString TDbQuery::Text() const {
    return FSQL.join(QLatin1Char('\n'));
}

void TDbQuery::Open() {
    // Closing first lets an open query be opened again, with its SQL and parameters kept.
    Close();
    // Detach clears FConnection when the connection goes away before the query.
    if (!FConnection) throw EDbError(TDbErrorKind::Other, QStringLiteral("The query's connection no longer exists"));
    FConnection->EnsureOpen();
    FConnection->ClaimWire(this);
    FOwnsWire = true;
    // Up to its first row: a read the server must sort waits here.
    const QString Sql = Text();
    // Lives until Open returns or raises, so for a buffered query it covers the reading of all
    // rows as well.
    const TDbInFlightScope InFlight(*FConnection, Sql);
    try {
        FDefs.clear();
        FEncodings.clear();
        DoOpen(Sql, FParams, FDefs, FEncodings);
        // Set before the first fetch because BufferRest does nothing on a query that is not
        // active.
        FActive = true;
        FRecNo = 0;
        FCells.assign(FDefs.size(), TDbCell());
        FTrimmed.clear();
        for (int i = 0; i < FDefs.size(); ++i) {
            const TDbFieldKind k = FDefs[i].Kind;
            const bool shortText = k == TDbFieldKind::String || k == TDbFieldKind::ExtString ||
                                   k == TDbFieldKind::WideString || k == TDbFieldKind::ExtWideString ||
                                   k == TDbFieldKind::FixedChar || k == TDbFieldKind::FixedWideChar;
            // The column's own FixedLength decides which of the two trim settings applies. The
            // list is made once here, so Fetch visits only the columns to be trimmed.
            if (shortText && (FDefs[i].FixedLength ? FTrimFixedChar : FTrimVarChar)) FTrimmed.push_back(i);
        }
        FEof = FDefs.isEmpty() || !Fetch(FCells);
        // Without a first row the statement ends at once and the wire is free, but the query stays
        // active, so its column definitions can be read until Close. That Close runs DoClose a
        // second time; providers must bear the repetition.
        if (FEof) {
            DoClose();
            FConnection->ReleaseWire(this);
        } else if (FFetchMode == TDbFetchMode::Buffered) {
            BufferRest();
        } else {
            FStreamInFlight = std::make_unique<TDbStreamInFlight>(*FConnection, Sql);
        }
    } catch (...) {
        // After a failure in BufferRest the query has already been closed once, so DoClose and
        // ReleaseWire may both run again here.
        DoClose();
        FConnection->ReleaseWire(this);
        FActive = false;
        FEof = true;
        throw;
    }
}

void TDbQuery::Close() {
    if (!FActive) return;
    FStreamInFlight.reset();
    DoClose();
    if (FConnection) FConnection->ReleaseWire(this);
    FActive = false;
    FEof = true;
    FFromStore = false;
    FStore.clear();
    FCurrent = TStoredRow();
    FCells.clear();
    FDefs.clear();
    FEncodings.clear();
}

void CloseQuietly(TDbQuery* query) noexcept {
    if (!query) return;
    try {
        query->Close();
    } catch (...) {
        // Teardown: the caller's outcome stands whatever the close reports.
        LogSkipped("closing a query", std::current_exception());
    }
}

void TDbQuery::Next() {
    if (!FActive || FEof) return;
    // Counts the step off the last row too: with three rows RecNo is 0, 1 and 2 on them and 3 at
    // Eof.
    ++FRecNo;
    if (FFromStore) {
        if (FStore.empty()) {
            FEof = true;
            return;
        }
        // The move can change where the row's bytes lie, as short strings are held inside the
        // string object, so the cells must be pointed at FCurrent again before anything reads
        // them.
        FCurrent = std::move(FStore.front());
        FStore.pop_front();
        UseStoredRow();
        return;
    }
    try {
        // The statement counts as in flight only around the fetch; the time the caller spends on a
        // row is not the server's.
        if (FStreamInFlight) FStreamInFlight->Waiting(true);
        const bool Fetched = Fetch(FCells);
        if (FStreamInFlight) FStreamInFlight->Waiting(false);
        if (!Fetched) {
            FEof = true;
            FStreamInFlight.reset();
            // FConnection is set while the query is active, since Detach closes the query before
            // clearing it.
            FConnection->ReleaseWire(this);
        }
    } catch (...) {
        // A failed fetch leaves no usable row or columns: the query is closed, also dropping its
        // in-flight entry, and the error goes on to the caller.
        Close();
        throw;
    }
}

// A linear search that gives the first of several columns with the same name; a loop over many
// rows does better to look the index up once beforehand.
int TDbQuery::FindField(const QString& name) const {
    for (int i = 0; i < FDefs.size(); ++i)
        if (FDefs[i].Name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void TDbQuery::FieldOutOfRange(int index) {
    throw EDbError(TDbErrorKind::Other, QStringLiteral("Field index %1 out of range").arg(index));
}

TDbField TDbQuery::FieldByName(const QString& name) const {
    const int i = FindField(name);
    if (i < 0) throw EDbError(TDbErrorKind::Other, QStringLiteral("Field '%1' not found").arg(name));
    return TDbField(this, i);
}

// Packs a row into one string plus the end offset of each column. The cells "ab", NULL and "cde"
// give Data "abcde" and Ends 2, 2, 5. Nulls is kept apart because NULL and empty text both add no
// bytes.
void TDbQuery::StoreRow(const std::vector<TDbCell>& cells, TStoredRow& row) {
    row.Data.clear();
    row.Ends.resize(cells.size());
    row.Nulls.resize(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        row.Nulls[i] = cells[i].Null;
        if (!cells[i].Null) row.Data.append(cells[i].Data, cells[i].Size);
        row.Ends[i] = qint64(row.Data.size());
    }
}

bool TDbQuery::Fetch(std::vector<TDbCell>& cells) {
    if (!DoFetch(cells)) return false;
    for (const int i : FTrimmed) {
        // Trimming only shortens the cell's Size and leaves the provider's bytes untouched.
        TDbCell& c = cells[i];
        if (c.Null) continue;
        // A UTF-16 blank is the byte pair 20 00, so the size drops by two at a time: "ab" with two
        // blanks goes from 8 bytes to 4. Only blanks are cut, not tabs or line ends.
        if (FEncodings[i] == TDbCellEncoding::Utf16)
            while (c.Size >= 2 && c.Data[c.Size - 2] == ' ' && c.Data[c.Size - 1] == 0)
                c.Size -= 2;
        else
            while (c.Size > 0 && c.Data[c.Size - 1] == ' ')
                --c.Size;
    }
    return true;
}

// Undoes StoreRow without copying: each column starts where the one before it ended. The cells
// point into FCurrent and hold only until it is changed.
void TDbQuery::UseStoredRow() {
    qint64 start = 0;
    for (size_t i = 0; i < FCells.size(); ++i) {
        FCells[i].Null = FCurrent.Nulls[i];
        FCells[i].Data = FCurrent.Data.data() + start;
        FCells[i].Size = FCurrent.Ends[i] - start;
        start = FCurrent.Ends[i];
    }
}

void TDbQuery::BufferRest() {
    if (!FActive || FFromStore) return;
    try {
        if (!FEof) {
            // The current row is saved before the next fetch, which may overwrite the provider's
            // bytes that FCells points to.
            StoreRow(FCells, FCurrent);
            std::vector<TDbCell> cells(FCells.size());
            while (Fetch(cells)) {
                FStore.emplace_back();
                StoreRow(cells, FStore.back());
            }
            // From here Next takes its rows from FStore, and the cells of the current row move
            // from the provider's memory to FCurrent, so the wire can be given up without losing
            // them.
            FFromStore = true;
            UseStoredRow();
        }
    } catch (...) {
        // A failure part way drops the rows already stored as well, so a caller never sees a
        // shortened result as a complete one.
        Close();
        throw;
    }
    FConnection->ReleaseWire(this);
}

void TDbQuery::Detach() {
    // Must come before the pointer is cleared, because Close gives the wire back through
    // FConnection. Afterwards Open raises an error and the destructor leaves the connection alone.
    Close();
    FConnection = nullptr;
}
