#pragma once

// A TCP relay on 127.0.0.1 in front of a server, on a thread of its own, for planting a lost connection: a program
// connects to Port() instead of the server and its bytes are passed through both ways until the relay is severed.
// Severed, every relayed connection is reset at once and new ones are refused, as a killed server link looks to the
// client; stalled, the connections stay open and nothing more passes, as a server that hangs. A connection made
// while it is stalled is held (see HoldAfter): it stays unanswered after the relay resumes, while the others go on. It
// carries TLS as it carries any bytes.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

class TSeveringProxy {
public:
    TSeveringProxy(const QString& TargetHost, quint16 TargetPort);
    ~TSeveringProxy();
    TSeveringProxy(const TSeveringProxy&) = delete;
    TSeveringProxy& operator=(const TSeveringProxy&) = delete;

    // 0 when the relay could not listen.
    quint16 Port() const { return FPort; }
    // Severs by itself once the server has sent this many bytes over all connections (0: never).
    void SeverAfter(qint64 ServerBytes) { FSeverAfter = ServerBytes; }
    // Stalls by itself once the server has sent this many bytes (0: never).
    void StallAfter(qint64 ServerBytes) { FStallAfter = ServerBytes; }
    void Sever() { FSevered = true; }
    // Resets every connection open now, as Sever does, and goes on relaying the ones made after, no longer stalled:
    // a link lost and back at once.
    void CutOpen() { FCutOpen = true; }
    // The link is back: new connections pass again.
    void Mend() { FSevered = false; }
    // Severs when the server next answers, the answer not passed on.
    void SeverOnAnswer() { FSeverOnAnswer = true; }
    // Severs when the client next sends these bytes (a statement, on a link without TLS), before they pass.
    void SeverOnClientText(const QByteArray& Text) {
        std::lock_guard<std::mutex> Lock(FTextLock);
        FSeverText = Text;
        FSeverOnText = true;
    }
    void Stall() { FStalled = true; }
    // Stalls when the client next sends these bytes, which stay unsent.
    void StallOnClientText(const QByteArray& Text) {
        std::lock_guard<std::mutex> Lock(FTextLock);
        FSeverText = Text;
        FStallOnText = true;
    }
    // A connection made while stalled is held only once this many were made before it; earlier ones pass as if
    // nothing stalled. A run's own connects, made in parallel, may fall into a stall; a probe's come after them.
    void HoldAfter(int Connections) { FHoldAfter = Connections; }
    // Lets the connections made before the stall go on.
    void Resume() {
        FStallAfter = 0;
        FStalled = false;
    }
    // The connections made while stalled, held unanswered.
    int Held() const { return FHeld; }
    bool Severed() const { return FSevered; }
    bool Stalled() const { return FStalled; }
    qint64 ServerBytes() const { return FServerBytes; }
    int Connections() const { return FConnections; }

private:
    void Loop();

    QString FTargetHost;
    quint16 FTargetPort = 0;
    quint16 FPort = 0;
    int FListen = -1;
    int FWake[2] = {-1, -1};
    std::atomic<bool> FStop = false, FSevered = false, FStalled = false, FCutOpen = false, FSeverOnAnswer = false,
                      FSeverOnText = false, FStallOnText = false;
    std::mutex FTextLock;
    QByteArray FSeverText;
    std::atomic<qint64> FSeverAfter = 0, FStallAfter = 0, FServerBytes = 0;
    std::atomic<int> FConnections = 0, FHeld = 0, FHoldAfter = 0;
    std::thread FThread;
};
