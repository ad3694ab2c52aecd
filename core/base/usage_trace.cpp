#include "core/base/usage_trace.h"

#include <QMutex>
#include <array>
#include <atomic>

namespace {

constexpr int CTraceLimit = 500;

// The last CTraceLimit codes, oldest first; a ring, since a trace is taken per column on large schemas.
struct TTraceRing {
    std::array<qint32, CTraceLimit> Codes{};
    int Head = 0;
    int Count = 0;
    void Add(qint32 Code) {
        Codes[size_t((Head + Count) % CTraceLimit)] = Code;
        if (Count < CTraceLimit)
            ++Count;
        else
            Head = (Head + 1) % CTraceLimit;
    }
    TTraceList List() const {
        TTraceList L;
        L.reserve(Count);
        for (int I = 0; I < Count; ++I)
            L.append(Codes[size_t((Head + I) % CTraceLimit)]);
        return L;
    }
    void Clear() { Head = Count = 0; }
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
    try {
        TTraces& T = Traces();
        QMutexLocker Lock(&T.Lock);
        T.Usage.Add(Code);
    } catch (...) {
        // A trace must never take its caller down.
    }
}

void AddThreadTrace(const TTraceList& Codes) noexcept {
    try {
        TTraces& T = Traces();
        QMutexLocker Lock(&T.Lock);
        T.Thread.append(Codes);
    } catch (...) {
    }
}

void MoveTrace(TTraceList& Source, TTraceList& Dest) noexcept {
    try {
        const qsizetype N = std::min<qsizetype>(Source.size(), 100);
        Dest.append(Source.mid(0, N));
        Source.clear();
    } catch (...) {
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
