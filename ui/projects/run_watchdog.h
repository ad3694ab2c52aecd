#pragma once

// The guard of a quiet command-line run: nobody watches it, so a run that hangs would hold a scheduler or a pipeline
// for ever. Every run message on the bus and every worker call that reaches the main thread counts as progress;
// when none came for the time-out, Stalled is called once. A statement at the server is no hang: while every one in
// flight still runs there, as asked on a connection of its own, the wait goes on. Stalled is told the statement that
// no longer runs, or nothing when none was in flight. Main thread only.

#include "core/project/message_bus.h"

#include <QElapsedTimer>
#include <QTimer>
#include <functional>

class TRunWatchdog : public TMessageReceiver {
public:
    TRunWatchdog(int TimeoutMs, std::function<void(const QString& Doing)> Stalled);

    void HandleMessage(TMessageRec& Message) override;

private:
    void Check();

    int FTimeoutMs;
    std::function<void(const QString&)> FStalled;
    QTimer FTimer;
    QElapsedTimer FSince;
    quint64 FCalls = 0;
    bool FFired = false;
};
