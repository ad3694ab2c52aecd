/*
 * Gives loaders a steady millisecond clock, a capped list of trace codes and the text of an
 * exception.
 */
#include "connect/load_support.h"

#include "core/base/errors.h"

#include <chrono>

qint64 SteadyTickMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void AddLoadTrace(TTraceList& Log, qint32 Code) noexcept {
    constexpr qsizetype KMaxCodes = 500;
    try {
        // At 500 entries one goes first (500 - 500 + 1), so the append brings the list back to
        // 500.
        if (Log.size() >= KMaxCodes) Log.remove(0, Log.size() - KMaxCodes + 1);
        Log.append(Code);
    } catch (const std::bad_alloc&) {
        // a trace must never end the operation it traces
    }
}

QString ExceptionText(const std::exception& E) {
    if (const auto* Z = dynamic_cast<const EZelvoError*>(&E)) return Z->Message();
    return QString::fromLocal8Bit(E.what());
}
