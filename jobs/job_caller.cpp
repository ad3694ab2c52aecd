#include "jobs/job_caller.h"

#include <QCoreApplication>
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

bool TMainThreadCalls::RunGuarded(const std::function<void()>& Fn) {
    try {
        Fn();
        return true;
    } catch (...) {
        // the error handler shows it; the worker takes the call as failed and keeps what it offered
        PostError(QStringLiteral("A main-thread call failed"), std::current_exception());
        return false;
    }
}

bool TMainThreadCalls::Run(const std::function<void()>& Fn) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || Cancelled()) return false;
    if (QThread::currentThread() == app->thread()) {
        if (ProgramClosing()) return false;
        return RunGuarded(Fn);
    }
    auto call = std::make_shared<TCall>();
    // The waiter outlives the queued call only through the shared state; Fn stays valid while the worker waits.
    const std::function<void()>* fn = &Fn;
    QMetaObject::invokeMethod(
        app,
        [self = shared_from_this(), call, fn]() {
            TMainThreadCalls& me = *self;
            {
                std::lock_guard guard(me.FLock);
                if (me.FCancelled || call->Done || ProgramClosing()) {
                    call->Done = true;
                    me.FWake.notify_all();
                    return;
                }
                call->Running = true;
            }
            const bool ran = RunGuarded(*fn);
            std::lock_guard guard(me.FLock);
            call->Running = false;
            call->Done = true;
            call->Ran = ran;
            me.FWake.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(FLock);
    FWake.wait(lock, [&] { return call->Done || (FCancelled && !call->Running); });
    // A cancelled call that never started must not start later: its function is gone with this frame.
    call->Done = true;
    return call->Ran;
}

void TMainThreadCalls::Cancel() {
    std::lock_guard guard(FLock);
    FCancelled = true;
    FWake.notify_all();
}

bool TMainThreadCalls::Cancelled() const {
    std::lock_guard guard(FLock);
    return FCancelled;
}
