#pragma once

// The guard of a quiet command-line run: nobody watches it, so a run that hangs would hold a scheduler or a pipeline
// for ever. Every run message on the bus and every worker call that reaches the main thread counts as progress;
// when none came for the time-out, Stalled is called once. A statement at the server is no hang: while every one in
// flight still runs there, as asked on a connection of its own, the wait goes on. The servers are asked on threads
// of their own, all at once, and the whole check takes at most CheckBoundMs while the run's events go on; progress
// during a check ends it. Stalled is told the statement that no longer runs or did not answer, its literals masked,
// or nothing when none was in flight. Main thread only.

#include "core/project/message_bus.h"
#include "platform/dac/db_in_flight.h"

#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>

class TRunWatchdog : public TMessageReceiver {
public:
    // Asks whether a statement still runs, taking up to TimeoutSec to connect and to answer; NoLimitSec bounds a
    // statement whose server cannot tell.
    using TProbe =
        std::function<bool(const TDbStatementInFlight& Statement, int TimeoutSec, int NoLimitSec, QString& Why)>;

    TRunWatchdog(int TimeoutMs, std::function<void(const QString& Doing)> Stalled, TProbe Probe = {},
                 int CheckBoundMs = 10000);
    ~TRunWatchdog() override;

    void HandleMessage(TMessageRec& Message) override;

    // The side ("Source", "Target") whose connection a statement's parameters are, named in the message; empty
    // where none is known.
    std::function<QString(const TDbConnectParams& Params)> SideOf;
    // What is left, once Stalled is called, of the time-out and the check's bound together: the run is to end
    // within them.
    int LeftOfBoundMs() const;

private:
    struct TCheck;

    void Check();
    void StartCheck(std::vector<TDbStatementInFlight> InFlight);
    void EndCheck();
    void Fire(const QString& Doing);

    int FTimeoutMs;
    std::function<void(const QString&)> FStalled;
    TProbe FProbe;
    int FCheckBoundMs;
    std::shared_ptr<TCheck> FCheck; // the server check under way
    quint64 FProgress = 0;          // run events and worker calls seen
    QTimer FTimer;
    QElapsedTimer FSince;
    quint64 FCalls = 0;
    bool FFired = false;
};
