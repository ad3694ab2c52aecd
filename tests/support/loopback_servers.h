#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <functional>

// Servers for network tests. Each listens on 127.0.0.1 only and runs on the test's main thread, so a test keeps the
// event loop turning (WaitFor) while the code under test works on its own thread.

// Certificates made once per process with openssl in a temporary folder: a CA, a server certificate for 127.0.0.1
// signed by it, and a self-signed one for 127.0.0.1. Empty Error when they are ready.
struct TTestCertificates {
    QString Error;
    QString CAFile;
    QString ServerCert;
    QString ServerKey;
    QString SelfCert;
    QString SelfKey;
};
const TTestCertificates& TestCertificates();

// Turns the event loop until Done() or the time is up; returns Done().
bool WaitFor(const std::function<bool()>& Done, int TimeoutMs = 20000);

struct THttpRequestRec {
    QByteArray Method;
    QByteArray Path;
    QList<QPair<QByteArray, QByteArray>> Headers;
    QByteArray Body;
    QByteArray Header(const QByteArray& Name) const;
};

// An HTTPS server answering every request with Status and Answer.
class TLoopbackHttpsServer : public QTcpServer {
public:
    explicit TLoopbackHttpsServer(bool SelfSigned = false);
    bool Start(); // listens on a free port of 127.0.0.1
    QString Site() const { return QStringLiteral("127.0.0.1:%1").arg(serverPort()); }

    int Status = 200;
    QByteArray Answer = "ok";
    bool NeverAnswer = false; // accept and read, but never answer
    QList<THttpRequestRec> Requests;
    int Handshakes = 0;

protected:
    void incomingConnection(qintptr Descriptor) override;

private:
    bool FSelfSigned;
};

// An HTTP proxy for CONNECT to 127.0.0.1 only; with User set it asks for Basic authentication.
class TLoopbackProxy : public QTcpServer {
public:
    bool Start();
    QByteArray User;
    QByteArray Password;
    int Connections = 0;
    QList<QByteArray> Authorizations; // the Proxy-Authorization values seen
    int Tunnels = 0;

protected:
    void incomingConnection(qintptr Descriptor) override;
};

// An SMTP server: implicit TLS from the first byte, or plain with STARTTLS offered or not. It takes every
// authentication and records every message.
class TLoopbackSmtpServer : public QTcpServer {
public:
    struct TMail {
        QByteArray From;
        QList<QByteArray> Rcpt;
        QByteArray Data;
        bool Encrypted = false;
        QByteArray Auth; // the AUTH exchange, decoded
    };
    TLoopbackSmtpServer(bool ImplicitTLS, bool OfferStartTLS, bool SelfSigned = false);
    bool Start();

    QList<TMail> Mails;
    int Connections = 0;
    QByteArray Transcript; // every line the client sent, AUTH included

protected:
    void incomingConnection(qintptr Descriptor) override;

private:
    bool FImplicitTLS;
    bool FOfferStartTLS;
    bool FSelfSigned;
};
