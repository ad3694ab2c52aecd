#include "tests/support/severing_proxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace {

struct TPair {
    int Client = -1;
    int Server = -1;
    bool Held = false; // made while stalled: nothing of it passes
    bool Free = false; // made while stalled, one of the first HoldAfter: it passes as if nothing stalled
};

void CloseHard(int Fd) {
    if (Fd < 0) return;
    // A reset, not an orderly end: the client sees the link die.
    linger L{1, 0};
    setsockopt(Fd, SOL_SOCKET, SO_LINGER, &L, sizeof L);
    close(Fd);
}

int ConnectTo(const QString& Host, quint16 Port) {
    const int Fd = socket(AF_INET, SOCK_STREAM, 0);
    if (Fd < 0) return -1;
    sockaddr_in A{};
    A.sin_family = AF_INET;
    A.sin_port = htons(Port);
    if (inet_pton(AF_INET, Host.toLatin1().constData(), &A.sin_addr) != 1 ||
        connect(Fd, reinterpret_cast<sockaddr*>(&A), sizeof A) != 0) {
        close(Fd);
        return -1;
    }
    return Fd;
}

// Passes what From has to To; false when either side ended.
bool Pass(int From, int To, qint64& Counted) {
    char Buf[16384];
    const ssize_t N = read(From, Buf, sizeof Buf);
    if (N <= 0) return false;
    for (ssize_t Done = 0; Done < N;) {
        const ssize_t W = write(To, Buf + Done, size_t(N - Done));
        if (W <= 0) return false;
        Done += W;
    }
    Counted += N;
    return true;
}

} // namespace

TSeveringProxy::TSeveringProxy(const QString& TargetHost, quint16 TargetPort)
    : FTargetHost(TargetHost == QLatin1String("localhost") ? QStringLiteral("127.0.0.1") : TargetHost),
      FTargetPort(TargetPort) {
    FListen = socket(AF_INET, SOCK_STREAM, 0);
    if (FListen < 0 || pipe(FWake) != 0) return;
    const int On = 1;
    setsockopt(FListen, SOL_SOCKET, SO_REUSEADDR, &On, sizeof On);
    sockaddr_in A{};
    A.sin_family = AF_INET;
    A.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t Len = sizeof A;
    if (bind(FListen, reinterpret_cast<sockaddr*>(&A), sizeof A) != 0 || listen(FListen, 16) != 0 ||
        getsockname(FListen, reinterpret_cast<sockaddr*>(&A), &Len) != 0)
        return;
    FPort = ntohs(A.sin_port);
    FThread = std::thread([this] { Loop(); });
}

TSeveringProxy::~TSeveringProxy() {
    FStop = true;
    if (FWake[1] >= 0) (void)!write(FWake[1], "x", 1);
    if (FThread.joinable()) FThread.join();
    for (int Fd : {FListen, FWake[0], FWake[1]})
        if (Fd >= 0) close(Fd);
}

void TSeveringProxy::Loop() {
    std::vector<TPair> Pairs;
    const auto SeverAll = [&] {
        for (const TPair& P : Pairs) {
            CloseHard(P.Client);
            CloseHard(P.Server);
        }
        Pairs.clear();
    };
    while (!FStop) {
        // Stalled, the relayed sockets are no longer read: what was sent waits for ever.
        std::vector<pollfd> Fds{{FListen, POLLIN, 0}, {FWake[0], POLLIN, 0}};
        for (const TPair& P : Pairs) {
            const short Wanted = (FStalled && !P.Free) || P.Held ? 0 : POLLIN;
            Fds.push_back({P.Client, Wanted, 0});
            Fds.push_back({P.Server, Wanted, 0});
        }
        // A short turn, so a sever asked from the test's thread takes effect at once.
        if (poll(Fds.data(), Fds.size(), 10) < 0) break;
        if (FCutOpen) {
            SeverAll();
            FStallAfter = 0;
            FStalled = false;
            FCutOpen = false;
            continue;
        }
        if (FSevered) {
            SeverAll();
            if (Fds[0].revents & POLLIN) CloseHard(accept(FListen, nullptr, nullptr));
            continue;
        }
        std::vector<TPair> Kept;
        for (size_t I = 0; I < Pairs.size(); ++I) {
            const short CR = Fds[2 + 2 * I].revents, SR = Fds[3 + 2 * I].revents;
            qint64 Up = 0, Down = 0;
            bool Alive = true;
            const bool Still = (FStalled && !Pairs[I].Free) || Pairs[I].Held;
            if (Still && !((CR | SR) & (POLLHUP | POLLERR))) {
                Kept.push_back(Pairs[I]);
                continue;
            }
            if (Still) Alive = false;
            if (Alive && (CR & POLLIN) && (FSeverOnText.load() || FStallOnText.load())) {
                // the statement that holds the text never reaches the server
                char Peek[65536];
                const ssize_t N = recv(Pairs[I].Client, Peek, sizeof Peek, MSG_PEEK);
                std::lock_guard<std::mutex> Lock(FTextLock);
                if (N > 0 && QByteArray::fromRawData(Peek, int(N)).contains(FSeverText)) {
                    if (FStallOnText.exchange(false)) {
                        FStalled = true;
                    } else {
                        FSeverOnText = false;
                        FSevered = true;
                    }
                    Kept.push_back(Pairs[I]);
                    continue;
                }
            }
            if (Alive && (CR & (POLLIN | POLLHUP | POLLERR))) Alive = Pass(Pairs[I].Client, Pairs[I].Server, Up);
            if (Alive && (SR & POLLIN) && FSeverOnAnswer) {
                // the server's answer is dropped with the link: it ran what it was sent, the client never hears
                FSeverOnAnswer = false;
                FSevered = true;
                Kept.push_back(Pairs[I]);
                continue;
            }
            if (Alive && (SR & (POLLIN | POLLHUP | POLLERR))) Alive = Pass(Pairs[I].Server, Pairs[I].Client, Down);
            FServerBytes += Down;
            if (Alive) {
                Kept.push_back(Pairs[I]);
            } else {
                close(Pairs[I].Client);
                close(Pairs[I].Server);
            }
        }
        Pairs = Kept;
        // New links join after the polled ones, so each pair above read its own poll entries.
        if (Fds[0].revents & POLLIN) {
            const int Client = accept(FListen, nullptr, nullptr);
            const int Server = Client >= 0 ? ConnectTo(FTargetHost, FTargetPort) : -1;
            if (Server < 0) {
                CloseHard(Client);
            } else {
                const bool Hold = FStalled && FConnections >= FHoldAfter;
                Pairs.push_back({Client, Server, Hold, FStalled && !Hold});
                ++FConnections;
                if (Hold) ++FHeld;
            }
        }
        if (FSeverAfter > 0 && FServerBytes >= FSeverAfter) FSevered = true;
        if (FStallAfter > 0 && FServerBytes >= FStallAfter) FStalled = true;
    }
    SeverAll();
}
