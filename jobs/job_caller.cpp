#include "jobs/job_caller.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QThread>

TJobCaller::TJobCaller(QString AName) : TMessageReceiver(std::move(AName)) {}

TJobCaller::~TJobCaller() {
    *FAlive = false;
}

void TJobCaller::Publish(const QString& MethodName, TPublishedMethod Method) {
    FMethods.insert(MethodName, std::move(Method));
}

const TPublishedMethod* TJobCaller::FindMethod(const QString& MethodName) const {
    auto it = FMethods.constFind(MethodName);
    return it == FMethods.constEnd() ? nullptr : &it.value();
}

namespace {
std::atomic<quint64> GCallsRun = 0;
} // namespace

quint64 MainThreadCallsRun() {
    return GCallsRun;
}

bool TMainThreadCalls::RunGuarded(const std::function<void()>& Fn) {
    ++GCallsRun;
    try {
        Fn();
        return true;
    } catch (...) {
        // Any code of a worker's may run here and nothing may escape into the event loop: the error handler shows
        // it; the worker takes the call as failed and keeps what it offered
        PostError(QStringLiteral("A main-thread call failed"), std::current_exception());
        return false;
    }
}

void TMainThreadCalls::ScheduleLocked() {
    if (FDrainPosted) return;
    FDrainPosted = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [self = shared_from_this()] { self->Drain(true); }, Qt::QueuedConnection);
}

void TMainThreadCalls::Drain(bool Sliced) {
    QElapsedTimer Slice;
    Slice.start();
    for (;;) {
        TEntry E;
        {
            std::lock_guard guard(FLock);
            if (FQueue.empty()) {
                FDrainPosted = false;
                return;
            }
            // Painting, timers and the user's clicks get their turn between slices; the next one is queued.
            if (Sliced && Slice.elapsed() >= KSliceMs) {
                FDrainPosted = false;
                ScheduleLocked();
                return;
            }
            E = std::move(FQueue.front());
            FQueue.pop_front();
            if (FQueue.size() == size_t(KMaxQueued) - 1) FWake.notify_all();
            if (FCancelled || ProgramClosing() || (E.Call && E.Call->Done)) {
                if (E.Call) {
                    E.Call->Done = true;
                    FWake.notify_all();
                }
                continue;
            }
            if (E.Call) E.Call->Running = true;
        }
        // A call that waits for events of its own may run the next ones inside it; they are taken in order.
        const bool Ran = RunGuarded(E.Call ? *E.WaitFn : E.Fn);
        if (E.Call) {
            std::lock_guard guard(FLock);
            E.Call->Running = false;
            E.Call->Done = true;
            E.Call->Ran = Ran;
            FWake.notify_all();
        }
    }
}

bool TMainThreadCalls::Post(std::function<void()> Fn) {
    if (!QCoreApplication::instance()) return false;
    std::unique_lock lock(FLock);
    if (FCancelled) return false;
    // The main thread makes room; on the main thread itself nobody would.
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        FWake.wait(lock, [&] { return FCancelled || FQueue.size() < size_t(KMaxQueued) || ProgramClosing(); });
    if (FCancelled) return false;
    FQueue.push_back(TEntry{std::move(Fn), nullptr, nullptr});
    ScheduleLocked();
    return true;
}

bool TMainThreadCalls::Run(const std::function<void()>& Fn) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || Cancelled()) return false;
    if (QThread::currentThread() == app->thread()) {
        if (ProgramClosing()) return false;
        // what was queued before comes first
        Drain(false);
        return RunGuarded(Fn);
    }
    auto call = std::make_shared<TCall>();
    std::unique_lock lock(FLock);
    // The queued entry reaches Fn only through the shared state, and never once the wait below has ended.
    FQueue.push_back(TEntry{{}, &Fn, call});
    ScheduleLocked();
    FWake.wait(lock, [&] { return call->Done || (FCancelled && !call->Running); });
    call->Done = true;
    return call->Ran;
}
void TMainThreadCalls::Cancel() {
    std::lock_guard guard(FLock);
    FCancelled = true;
    FQueue.clear();
    FWake.notify_all();
}

bool TMainThreadCalls::Cancelled() const {
    std::lock_guard guard(FLock);
    return FCancelled;
}
