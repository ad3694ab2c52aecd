/*
 * Sorts column kinds into groups, turns kinds into names and back, picks the statement time-out
 * and converts timestamps to day numbers. Both name lookups read one table, so the two directions
 * cannot disagree. The functions keep no state and need no order of calls. The time-out worked out
 * here sets the read and write limits of a MySQL session and later helps its error handling tell a
 * time-out from a lost server.
 */
#include "platform/dac/db_types.h"

#include <QVariant>

#include <algorithm>

namespace {

struct TKindName {
    TDbFieldKind Kind;
    const char* Name;
};

// A new kind needs a row here: without one DbFieldKindName returns an empty string for it and
// DbFieldKindFromName does not find it.
constexpr TKindName KKinds[] = {
    {TDbFieldKind::Unknown, "Unknown"},
    {TDbFieldKind::String, "String"},
    {TDbFieldKind::ExtString, "ExtString"},
    {TDbFieldKind::WideString, "WideString"},
    {TDbFieldKind::ExtWideString, "ExtWideString"},
    {TDbFieldKind::FixedChar, "FixedChar"},
    {TDbFieldKind::FixedWideChar, "FixedWideChar"},
    {TDbFieldKind::Int8, "Int8"},
    {TDbFieldKind::Int16, "Int16"},
    {TDbFieldKind::Int32, "Int32"},
    {TDbFieldKind::Int64, "Int64"},
    {TDbFieldKind::UInt8, "UInt8"},
    {TDbFieldKind::UInt16, "UInt16"},
    {TDbFieldKind::UInt32, "UInt32"},
    {TDbFieldKind::UInt64, "UInt64"},
    {TDbFieldKind::Single, "Single"},
    {TDbFieldKind::Float, "Float"},
    {TDbFieldKind::Extended, "Extended"},
    {TDbFieldKind::Currency, "Currency"},
    {TDbFieldKind::Bcd, "Bcd"},
    {TDbFieldKind::FmtBcd, "FmtBcd"},
    {TDbFieldKind::Date, "Date"},
    {TDbFieldKind::Time, "Time"},
    {TDbFieldKind::DateTime, "DateTime"},
    {TDbFieldKind::SqlTimeStamp, "SqlTimeStamp"},
    {TDbFieldKind::SqlTimeStampOffset, "SqlTimeStampOffset"},
    {TDbFieldKind::Boolean, "Boolean"},
    {TDbFieldKind::Bytes, "Bytes"},
    {TDbFieldKind::VarBytes, "VarBytes"},
    {TDbFieldKind::ExtVarBytes, "ExtVarBytes"},
    {TDbFieldKind::Blob, "Blob"},
    {TDbFieldKind::Memo, "Memo"},
    {TDbFieldKind::WideMemo, "WideMemo"},
    {TDbFieldKind::Variant, "Variant"},
    {TDbFieldKind::Guid, "Guid"},
    {TDbFieldKind::Xml, "Xml"},
};

// Days from 1970-01-01 of a proleptic Gregorian date.
qint64 DaysFromCivil(qint64 y, unsigned m, unsigned d) {
    // The year is made to start in March, so a leap day falls at its end and January and February
    // count to the year before. 1970-01-01 gives y 1969, era 4, yoe 369, doy 306 and doe 135080,
    // and 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    // Integer division cuts toward zero, so negative years are shifted by 399 to round down. That
    // keeps yoe within 0 to 399: y = -1 gives era -1 and yoe 399.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + qint64(doe) - 719468;
}

} // namespace

QString DbFieldKindName(TDbFieldKind kind) {
    for (const auto& k : KKinds)
        if (k.Kind == kind) return QString::fromLatin1(k.Name);
    return QString();
}

// Case is ignored, so "widestring" finds WideString. On failure kind keeps the value the caller
// put in.
bool DbFieldKindFromName(const QString& name, TDbFieldKind& kind) {
    for (const auto& k : KKinds)
        if (name.compare(QLatin1String(k.Name), Qt::CaseInsensitive) == 0) {
            kind = k.Kind;
            return true;
        }
    return false;
}

bool IsDbTextKind(TDbFieldKind kind) {
    switch (kind) {
    case TDbFieldKind::String:
    case TDbFieldKind::ExtString:
    case TDbFieldKind::WideString:
    case TDbFieldKind::ExtWideString:
    case TDbFieldKind::FixedChar:
    case TDbFieldKind::FixedWideChar:
    case TDbFieldKind::Memo:
    case TDbFieldKind::WideMemo:
    case TDbFieldKind::Guid:
    case TDbFieldKind::Xml:
        return true;
    default:
        return false;
    }
}

bool IsDbBinaryKind(TDbFieldKind kind) {
    switch (kind) {
    case TDbFieldKind::Bytes:
    case TDbFieldKind::VarBytes:
    case TDbFieldKind::ExtVarBytes:
    case TDbFieldKind::Blob:
        return true;
    default:
        return false;
    }
}

// Cuts across the two groups above: Blob is also a binary kind, the other three are also text
// kinds.
bool IsDbLargeKind(TDbFieldKind kind) {
    return kind == TDbFieldKind::Blob || kind == TDbFieldKind::Memo || kind == TDbFieldKind::WideMemo ||
           kind == TDbFieldKind::Xml;
}

bool BindsAsInt64(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::UInt:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

double DbTimestampToDateTime(const TDbTimestamp& ts) {
    // 1900-01-01 12:00 lies 2 days after the epoch and gives 2.5; 1899-12-29 06:00 gives -1.25.
    // OffsetMinutes does not enter the result.
    const qint64 days = DaysFromCivil(ts.Year, unsigned(ts.Month), unsigned(ts.Day)) - DaysFromCivil(1899, 12, 30);
    const double secs = ts.Hour * 3600.0 + ts.Minute * 60.0 + ts.Second + ts.Nanosecond / 1e9;
    const double frac = secs / 86400.0;
    // Before the epoch the day count is negative while the time still counts forward within the day.
    return days < 0 ? double(days) - frac : double(days) + frac;
}

// 30 stays 30, 0 becomes 600 and -1 becomes 0, so a result of 0 means no limit and not the
// default.
int DbCommandTimeoutSec(const TDbConnectParams& params) {
    return params.CommandTimeoutSec == 0 ? KDbDefaultCommandTimeoutSec : std::max(params.CommandTimeoutSec, 0);
}
