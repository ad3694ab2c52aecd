#pragma once

// How a worker reports back: the requesting form publishes its callbacks by method name, and the worker has each
// call run on the main thread while it waits.

#include "core/project/message_bus.h"
#include "core/project/process_events.h"

#include <QHash>
#include <QString>

#include <condition_variable>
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

private:
    QHash<QString, TPublishedMethod> FMethods;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// The main-thread calls of one worker. Cancel drops every call not yet run, wakes a worker waiting for one, and
// makes all later calls do nothing. Held by shared_ptr: a queued call keeps it alive.
class TMainThreadCalls : public std::enable_shared_from_this<TMainThreadCalls> {
public:
    // Runs Fn on the main thread and waits for it; inline when already there. False when Fn did not run (the
    // calls were cancelled, the program closes, or there is no application) or threw: the exception goes to the
    // error handler (PostError).
    bool Run(const std::function<void()>& Fn);
    void Cancel();
    bool Cancelled() const;

private:
    static bool RunGuarded(const std::function<void()>& Fn);
    struct TCall {
        bool Running = false;
        bool Done = false;
        bool Ran = false;
    };
    mutable std::mutex FLock;
    std::condition_variable FWake;
    bool FCancelled = false;
};
