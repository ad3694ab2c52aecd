#include "core/project/message_ids.h"
#include "platform/dac/scripted_connection.h"
#include "ui/projects/run_watchdog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Servers that take far longer than the check's bound to answer, each asked on a thread of its own; the probes
// outlive the check, so the test lets them go and waits for them before its state goes.
struct THangingServers {
    std::atomic<int> Asked{0}, Answered{0};
    std::atomic<bool> Release{false};

    TRunWatchdog::TProbe Probe() {
        return [this](const TDbStatementInFlight&, int, int, QString&) {
            ++Asked;
            for (int I = 0; I < 3000 && !Release; ++I)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ++Answered;
            return true;
        };
    }
    ~THangingServers() {
        Release = true;
        while (Answered < Asked)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
};

// Runs the event loop until Done or the bound.
void Pump(const std::function<bool()>& Done, int BoundMs) {
    QElapsedTimer Clock;
    Clock.start();
    while (!Done() && Clock.elapsed() < BoundMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Two statements whose servers hang: both are asked at once off the main thread, whose events go on, and the run
// ends at the check's one bound, naming a statement with its literal masked.
TEST(RunWatchdog, AsksEveryServerAtOnceOffTheMainThreadWithinOneBound) {
    THangingServers Servers;
    TScriptedDbConnection A, B;
    const TDbInFlightScope First(A, "UPDATE t SET p = 'zkw' WHERE id = 1");
    const TDbInFlightScope Second(B, "SELECT 1");
    QString Doing;
    bool Stalled = false;
    TRunWatchdog Dog(
        100,
        [&](const QString& D) {
            Stalled = true;
            Doing = D;
        },
        Servers.Probe(), 1000);
    int Ticks = 0;
    QTimer Events;
    Events.setInterval(10);
    QObject::connect(&Events, &QTimer::timeout, [&] {
        if (Servers.Asked > 0) ++Ticks;
    });
    Events.start();

    // Each probe would hang 30 s: one after another they would hold the check a minute.
    Pump([&] { return Stalled; }, 10000);
    ASSERT_TRUE(Stalled);
    EXPECT_EQ(Servers.Asked, 2) << "every statement is asked at once";
    EXPECT_EQ(Servers.Answered, 0);
    EXPECT_GT(Ticks, 20) << "the main thread's events went on during the check";
    EXPECT_TRUE(Doing.contains("\"UPDATE t SET p = '...' WHERE id = '...'\": the server did not answer within 1 s"))
        << Doing.toStdString();
    EXPECT_FALSE(Doing.contains("zkw")) << Doing.toStdString();
}

// Progress while the servers are asked ends the check: the run is healthy, whatever they answer later.
TEST(RunWatchdog, ProgressDuringTheCheckKeepsTheRun) {
    THangingServers Servers;
    TScriptedDbConnection A;
    const TDbInFlightScope First(A, "SELECT 1");
    bool Stalled = false;
    TRunWatchdog Dog(
        300, [&](const QString&) { Stalled = true; }, Servers.Probe(), 500);
    Pump([&] { return Servers.Asked > 0; }, 5000);
    ASSERT_EQ(Servers.Asked, 1);
    TMessageRec Progress;
    Progress.Msg = ZM_RunState;
    Dog.HandleMessage(Progress);
    // Past the bound, and short of a second time-out and its own check.
    Pump([&] { return Stalled; }, 550);
    EXPECT_FALSE(Stalled);
    // Without further progress the next check ends the run.
    Pump([&] { return Stalled; }, 5000);
    EXPECT_TRUE(Stalled);
    EXPECT_EQ(Servers.Asked, 2);
}

// A server that answers at once that the session is idle: the run ends at its time-out, its message names the side
// the statement's connection serves, and the end keeps what is left of the check's bound.
TEST(RunWatchdog, AnIdleSessionEndsTheRunAtItsTimeoutNamingTheSide) {
    TScriptedDbConnection A;
    const TDbInFlightScope First(A, "ALTER TABLE t ADD v INT");
    QString Doing;
    int LeftMs = -1;
    TRunWatchdog* Self = nullptr;
    TRunWatchdog Dog(
        100,
        [&](const QString& D) {
            Doing = D;
            LeftMs = Self->LeftOfBoundMs();
        },
        [](const TDbStatementInFlight&, int, int, QString& Why) {
            Why = "the server is not running it: it finished, or never received it";
            return false;
        },
        2000);
    Self = &Dog;
    Dog.SideOf = [](const TDbConnectParams&) { return QStringLiteral("Target"); };
    Pump([&] { return !Doing.isEmpty(); }, 5000);
    EXPECT_TRUE(Doing.startsWith("the statement in flight on the Target for ")) << Doing.toStdString();
    EXPECT_TRUE(Doing.endsWith("\"ALTER TABLE t ADD v INT\": the server is not running it: it finished, or never "
                               "received it"))
        << Doing.toStdString();
    EXPECT_GT(LeftMs, 1000);
    EXPECT_LE(LeftMs, 2000);
}

} // namespace
