#pragma once

// The guard of a quiet command-line run: nobody watches it, so a run that hangs would hold a scheduler or a pipeline
// for ever. Every run message on the bus and every worker call that reaches the main thread counts as progress;
// when none came for the time-out, Stalled is called once. Main thread only.

#include "core/project/message_bus.h"

#include <QElapsedTimer>
#include <QTimer>
#include <functional>

class TRunWatchdog : public TMessageReceiver {
public:
    TRunWatchdog(int TimeoutMs, std::function<void()> Stalled);

    void HandleMessage(TMessageRec& Message) override;

private:
    void Check();

    int FTimeoutMs;
    std::function<void()> FStalled;
    QTimer FTimer;
    QElapsedTimer FSince;
    quint64 FCalls = 0;
    bool FFired = false;
};
