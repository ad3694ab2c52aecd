#pragma once

#include "core/model/base_object.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"

#include <QDateTime>
#include <cmath>

// Small pieces the object writers of many kinds share.
namespace SqlWriterSupport {

inline const TSQLSvrCompareOptions* CompareOptionsOf(const TOptions* Options) {
    return Options ? dynamic_cast<const TSQLSvrCompareOptions*>(Options->ReadCompareOptions()) : nullptr;
}

// AUTHORIZATION is written for an object with a principal, under SQL Server compare options that keep it.
inline bool WantsAuthorization(const TOptions* Options, const TBaseObject* Obj) {
    const TSQLSvrCompareOptions* C = CompareOptionsOf(Options);
    return C && !C->IgnoreAuthorization() && Obj && !Obj->Principal.isEmpty();
}

// A date-time kept as days since 1899-12-30, as the wall clock it stands for; invalid when it cannot be a date.
// The count is laid out in UTC so no local offset or daylight-saving shift moves the time of day.
inline QDateTime DateTimeOfDays(double Days) {
    if (!std::isfinite(Days) || std::fabs(Days) > 3000000.0) return QDateTime();
    // Before the epoch the fraction still counts forward from the day's start.
    const double Whole = std::trunc(Days);
    const qint64 MSecs = qint64(Whole) * 86400000 + std::llround(std::fabs(Days - Whole) * 86400000.0);
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC).addMSecs(MSecs);
}

// Sets a writer setting for one scope and puts the old value back at its end.
template <class T> class TValueScope {
public:
    TValueScope(T& Value, T Scoped) : FValue(Value), FWas(Value) { Value = Scoped; }
    ~TValueScope() { FValue = FWas; }
    TValueScope(const TValueScope&) = delete;
    TValueScope& operator=(const TValueScope&) = delete;

private:
    T& FValue;
    T FWas;
};

} // namespace SqlWriterSupport
