#include "core/base/usage_trace.h"

#include <QMutex>
#include <algorithm>
#include <array>
#include <atomic>

namespace {

constexpr int CTraceLimit = 500;

// The last CTraceLimit codes, oldest first; a ring, since a trace is taken per column on large schemas. Adding takes
// no lock and no read-modify-write (a slot and two stores), as codes come several times per described column:
// writers racing each other may share a slot and a reader racing a writer may see one code late, which a trace
// can bear.
struct TTraceRing {
    std::array<std::atomic<qint32>, CTraceLimit> Codes{};
    std::atomic<quint64> Next{0}; // codes added since the start
    quint64 Base = 0;             // Next at the last Clear; under the lock
    void Add(qint32 Code) {
        const quint64 N = Next.load(std::memory_order_relaxed);
        Next.store(N + 1, std::memory_order_relaxed);
        Codes[size_t(N % CTraceLimit)].store(Code, std::memory_order_relaxed);
    }
    TTraceList List() const {
        const quint64 End = Next.load(std::memory_order_acquire);
        const quint64 Begin = std::max(Base, End > quint64(CTraceLimit) ? End - CTraceLimit : 0);
        TTraceList L;
        L.reserve(qsizetype(End - Begin));
        for (quint64 I = Begin; I < End; ++I)
            L.append(Codes[size_t(I % CTraceLimit)].load(std::memory_order_relaxed));
        return L;
    }
    void Clear() { Base = Next.load(std::memory_order_acquire); }
};

// The trace lists live for the whole program, so they are never freed before a late worker writes.
struct TTraces {
    QMutex Lock;
    TTraceRing Usage;
    TTraceList Thread;
    TTraceList Debug;
};

TTraces& Traces() {
    static TTraces* Instance = new TTraces;
    return *Instance;
}

std::atomic<bool> GReportingError{false};

} // namespace

void AddTrace(qint32 Code) noexcept {
    if (GReportingError.load(std::memory_order_relaxed)) return;
    Traces().Usage.Add(Code);
}

void AddThreadTrace(const TTraceList& Codes) noexcept {
    try {
        TTraces& T = Traces();
        QMutexLocker Lock(&T.Lock);
        T.Thread.append(Codes);
    } catch (const std::bad_alloc&) {
        // A trace that cannot grow is dropped: tracing never ends its caller.
    }
}

void MoveTrace(TTraceList& Source, TTraceList& Dest) noexcept {
    try {
        const qsizetype N = std::min<qsizetype>(Source.size(), 100);
        Dest.append(Source.mid(0, N));
        Source.clear();
    } catch (const std::bad_alloc&) {
        // A trace that cannot grow is dropped: tracing never ends its caller.
    }
}

void MoveTraceToDebug(TTraceList& Source) noexcept {
    TTraces& T = Traces();
    QMutexLocker Lock(&T.Lock);
    MoveTrace(Source, T.Debug);
}

QString TraceListToText(const TTraceList& List, int Limit) {
    QString Text;
    int Written = 0;
    for (qsizetype I = List.size() - 1; I >= 0 && Written < Limit; --I, ++Written) {
        Text += QString::number(List[I]);
        Text += QLatin1Char(',');
    }
    return Text;
}

QString TraceToText() {
    TTraces& T = Traces();
    QMutexLocker Lock(&T.Lock);
    return TraceListToText(T.Usage.List(), 102);
}

QString ThreadTraceToText() {
    TTraces& T = Traces();
    QMutexLocker Lock(&T.Lock);
    return TraceListToText(T.Thread, 102);
}

QString DebugTraceToText() {
    TTraces& T = Traces();
    QMutexLocker Lock(&T.Lock);
    return TraceListToText(T.Debug, 202);
}

void SetReportingError(bool Value) noexcept {
    GReportingError.store(Value);
}

bool ReportingError() noexcept {
    return GReportingError.load();
}

void ClearTraces() noexcept {
    TTraces& T = Traces();
    QMutexLocker Lock(&T.Lock);
    T.Usage.Clear();
    T.Thread.clear();
    T.Debug.clear();
}
