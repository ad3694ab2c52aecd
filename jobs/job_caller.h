#pragma once

// How a worker reports back: the requesting form publishes its callbacks by method name, and the worker has each
// call run on the main thread, in the order made; it waits for those whose answer it needs.

#include "core/project/message_bus.h"
#include "core/project/process_events.h"

#include <QHash>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <variant>

using TPublishedMethod = std::variant<TConnectEvent, TDBEvent, TLoadComplete, TDataLoadComplete, TLoadMessage,
                                      TZelvoDataEvent, TLoadDataMsgEvent>;

// A form that asks the control unit for work. Its methods are found by name on the main thread; a caller that
// is gone or being destroyed receives nothing.
class TJobCaller : public TMessageReceiver {
public:
    explicit TJobCaller(QString AName);
    ~TJobCaller() override;

    void Publish(const QString& MethodName, TPublishedMethod Method);
    // Main thread only. Null when the name is not published.
    const TPublishedMethod* FindMethod(const QString& MethodName) const;
    // Goes false when the caller is destroyed; read on the main thread only.
    std::shared_ptr<const bool> AliveFlag() const { return FAlive; }
    // A stop the caller asks of the worker of its current request: that worker awaits the answer of its next
    // delivery instead of running ahead of it. A new request starts without it.
    void RequestStop() { FStopRequest->store(true); }
    void ClearStopRequest() { FStopRequest = std::make_shared<std::atomic<bool>>(false); }
    std::shared_ptr<const std::atomic<bool>> StopRequestFlag() const { return FStopRequest; }

private:
    QHash<QString, TPublishedMethod> FMethods;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
    std::shared_ptr<std::atomic<bool>> FStopRequest = std::make_shared<std::atomic<bool>>(false);
};

// How many worker calls have run on the main thread so far, a sign of life of the running jobs. Any thread.
quint64 MainThreadCallsRun();

// The main-thread calls of one worker, run in the order they were made. Cancel drops every call not yet run, wakes
// a worker waiting for one, and makes all later calls do nothing. Held by shared_ptr: a queued call keeps it alive.
class TMainThreadCalls : public std::enable_shared_from_this<TMainThreadCalls> {
public:
    // Runs Fn on the main thread after the calls queued before it and waits for it; inline when already there.
    // False when Fn did not run (the calls were cancelled, the program closes, or there is no application) or
    // threw: the exception goes to the error handler (PostError).
    bool Run(const std::function<void()>& Fn);
    // Queues Fn behind the calls before it and returns without waiting for it; only a worker far ahead of the main
    // thread waits for room. False when the calls are cancelled or there is no application.
    bool Post(std::function<void()> Fn);
    void Cancel();
    bool Cancelled() const;

    // Calls kept waiting before Post makes its worker wait; a slice of the main thread's time spent on them before
    // it lets its other events in.
    static constexpr int KMaxQueued = 10000;
    static constexpr int KSliceMs = 40;

private:
    static bool RunGuarded(const std::function<void()>& Fn);
    struct TCall {
        bool Running = false;
        bool Done = false;
        bool Ran = false;
    };
    struct TEntry {
        std::function<void()> Fn;
        // A waiting call: its function stays with the waiter, its state here.
        const std::function<void()>* WaitFn = nullptr;
        std::shared_ptr<TCall> Call;
    };
    // Under FLock: has the main thread drain the queue unless it is already asked to.
    void ScheduleLocked();
    // Main thread: runs queued calls one by one; Sliced, for a slice of time, leaving the rest to a next turn.
    void Drain(bool Sliced);

    mutable std::mutex FLock;
    std::condition_variable FWake;
    std::deque<TEntry> FQueue;
    bool FDrainPosted = false;
    bool FCancelled = false;
};
