/*
 * Runs stub servers for HTTPS, a CONNECT proxy and SMTP inside the test process, listening on the
 * loopback interface only. They work through socket signals, so the test must keep the event loop
 * of their thread running, which WaitFor does while it polls a condition. Every connection has its
 * own socket, owned by its server, and its own buffer, because one read may bring part of a
 * message or more than one. The two TLS servers share one set of certificates, made with the
 * openssl command at first use, and do not start without it. What the clients sent is kept in the
 * servers' fields for the test to inspect.
 */
#include "tests/support/loopback_servers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Succeeds only if the program ends within 60 seconds, normally and with code 0. Dir is the
// working directory, so Args can name files without a path.
bool RunOpenssl(const QString& Dir, const QStringList& Args, QString& Error) {
    QProcess P;
    P.setWorkingDirectory(Dir);
    P.start(QStringLiteral("openssl"), Args);
    if (!P.waitForFinished(60000) || P.exitStatus() != QProcess::NormalExit || P.exitCode() != 0) {
        Error = QStringLiteral("openssl %1 failed: %2")
                    .arg(Args.join(' '), QString::fromLocal8Bit(P.readAllStandardError()));
        return false;
    }
    return true;
}

// Makes a CA, a server certificate signed by it and a separate self-signed one. The runs are
// joined with &&, so the first failure stops the rest and its message stays in Error; the paths
// are filled in only when all of them succeed.
TTestCertificates MakeCertificates() {
    // Static, because the returned paths point into this folder: a local one would delete the
    // files on return.
    static QTemporaryDir Dir;
    TTestCertificates C;
    const QString D = Dir.path();
    QFile Ext(D + QStringLiteral("/server.ext"));
    if (!Ext.open(QIODevice::WriteOnly)) {
        C.Error = QStringLiteral("cannot write in ") + D;
        return C;
    }
    Ext.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
    // Closed before openssl starts, so that the buffered text is in the file when the signing run
    // reads it.
    Ext.close();
    // With -nodes the private keys are stored unencrypted, so no run stops to ask for a passphrase
    // and QSslKey loads them without one.
    const QStringList Key = {QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes")};
    const bool Ok = RunOpenssl(D,
                               QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + Key +
                                   QStringList{"-keyout", "ca.key", "-out", "ca.crt", "-days", "2", "-subj",
                                               "/CN=Loopback Test CA", "-addext", "basicConstraints=critical,CA:TRUE",
                                               "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
                               C.Error) &&
                    RunOpenssl(D,
                               QStringList{QStringLiteral("req")} + Key +
                                   QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"},
                               C.Error) &&
                    RunOpenssl(D,
                               {"x509", "-req", "-in", "server.csr", "-CA", "ca.crt", "-CAkey", "ca.key",
                                "-CAcreateserial", "-out", "server.crt", "-days", "2", "-extfile", "server.ext"},
                               C.Error) &&
                    RunOpenssl(D,
                               QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + Key +
                                   QStringList{"-keyout", "self.key", "-out", "self.crt", "-days", "2", "-subj",
                                               "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
                               C.Error);
    if (!Ok) return C;
    C.CAFile = D + QStringLiteral("/ca.crt");
    C.ServerCert = D + QStringLiteral("/server.crt");
    C.ServerKey = D + QStringLiteral("/server.key");
    C.SelfCert = D + QStringLiteral("/self.crt");
    C.SelfKey = D + QStringLiteral("/self.key");
    return C;
}

QByteArray ReadAll(const QString& Name) {
    QFile F(Name);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Reads the chosen pair from disk for each connection. The key is parsed as RSA, which has to
// agree with the key type MakeCertificates asks for.
QSslConfiguration ServerTls(bool SelfSigned) {
    const TTestCertificates& C = TestCertificates();
    QSslConfiguration Config = QSslConfiguration::defaultConfiguration();
    Config.setLocalCertificate(QSslCertificate(ReadAll(SelfSigned ? C.SelfCert : C.ServerCert)));
    Config.setPrivateKey(QSslKey(ReadAll(SelfSigned ? C.SelfKey : C.ServerKey), QSsl::Rsa));
    Config.setProtocol(QSsl::TlsV1_2OrLater);
    // Asks the client for no certificate; how the client checks the server's is left to the
    // client.
    Config.setPeerVerifyMode(QSslSocket::VerifyNone);
    return Config;
}

// Port 0 lets the system pick a free port, so test runs side by side do not collide; the real one
// is known only after this call.
bool ListenLoopback(QTcpServer& Server) {
    return Server.listen(QHostAddress::LocalHost, 0);
}

} // namespace

// Made once per process. A failure is kept as well: later calls return the same Error and do not
// try again.
const TTestCertificates& TestCertificates() {
    static const TTestCertificates Certificates = MakeCertificates();
    return Certificates;
}

// Handles events between polls so that sockets on this thread can make progress. Done is asked
// once more at the end, so a condition met in the last round still counts; it must therefore bear
// being called again after it has returned true.
bool WaitFor(const std::function<bool()>& Done, int TimeoutMs) {
    QDeadlineTimer Deadline(TimeoutMs);
    while (!Done() && !Deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return Done();
}

// The first match in order of arrival wins. An absent header and one with an empty value give the
// same answer.
QByteArray THttpRequestRec::Header(const QByteArray& Name) const {
    for (const auto& [Key, Value] : Headers)
        if (Key.compare(Name, Qt::CaseInsensitive) == 0) return Value;
    return QByteArray();
}

// ---- HTTPS

TLoopbackHttpsServer::TLoopbackHttpsServer(bool SelfSigned) : FSelfSigned(SelfSigned) {}

// Asking for the certificates here has them made before a client connects, so the openssl runs do
// not use up a client's timeout.
bool TLoopbackHttpsServer::Start() {
    return TestCertificates().Error.isEmpty() && ListenLoopback(*this);
}

// Gives the connection a QSslSocket in place of the plain socket QTcpServer would make. The
// reading lambda sees decrypted bytes and records a request once its head and body are both
// complete.
void TLoopbackHttpsServer::incomingConnection(qintptr Descriptor) {
    auto* Socket = new QSslSocket(this);
    if (!Socket->setSocketDescriptor(Descriptor)) {
        delete Socket;
        return;
    }
    Socket->setSslConfiguration(ServerTls(FSelfSigned));
    auto Buffer = std::make_shared<QByteArray>();
    connect(Socket, &QSslSocket::encrypted, this, [this] { ++Handshakes; });
    connect(Socket, &QSslSocket::disconnected, Socket, &QObject::deleteLater);
    connect(Socket, &QSslSocket::readyRead, this, [this, Socket, Buffer] {
        Buffer->append(Socket->readAll());
        const qsizetype HeadEnd = Buffer->indexOf("\r\n\r\n");
        if (HeadEnd < 0) return;
        THttpRequestRec Rec;
        // Splitting at '\n' leaves a '\r' on the lines, which trimmed() takes off below.
        const QList<QByteArray> Lines = Buffer->left(HeadEnd).split('\n');
        const QList<QByteArray> First = Lines.value(0).trimmed().split(' ');
        Rec.Method = First.value(0);
        Rec.Path = First.value(1);
        for (qsizetype I = 1; I < Lines.size(); ++I) {
            const qsizetype Colon = Lines[I].indexOf(':');
            if (Colon > 0) Rec.Headers.append({Lines[I].left(Colon).trimmed(), Lines[I].mid(Colon + 1).trimmed()});
        }
        // A missing or unreadable length counts as 0. With the head ending at 50 and a length of
        // 10, the request is complete at 50 + 4 + 10 = 64 bytes; until then the next read tries
        // again from the start of the buffer.
        const qsizetype Length = Rec.Header("Content-Length").toLongLong();
        if (Buffer->size() < HeadEnd + 4 + Length) return;
        Rec.Body = Buffer->mid(HeadEnd + 4, Length);
        Buffer->remove(0, HeadEnd + 4 + Length);
        Requests.append(Rec);
        // The request is already recorded, and the connection stays open without an answer, so the
        // client has to run into its own timeout.
        if (NeverAnswer) return;
        QByteArray Reply = "HTTP/1.1 " + QByteArray::number(Status) + " Stub\r\nContent-Type: text/plain\r\n" +
                           "Content-Length: " + QByteArray::number(Answer.size()) + "\r\nConnection: close\r\n\r\n";
        // An answer to HEAD states the length of the body but must not carry it.
        if (Rec.Method != "HEAD") Reply += Answer;
        Socket->write(Reply);
        // Closes only after the pending reply has been written.
        Socket->disconnectFromHost();
    });
    Socket->startServerEncryption();
}

// ---- proxy

bool TLoopbackProxy::Start() {
    return ListenLoopback(*this);
}

// Works in two phases, told apart by Upstream: while it is null, bytes are gathered as the CONNECT
// request; once it is set, they pass through unread in both directions.
void TLoopbackProxy::incomingConnection(qintptr Descriptor) {
    auto* Client = new QTcpSocket(this);
    if (!Client->setSocketDescriptor(Descriptor)) {
        delete Client;
        return;
    }
    ++Connections;
    auto Buffer = std::make_shared<QByteArray>();
    // A shared holder, because the disconnect handler must see the socket that the read handler
    // stores later.
    auto Upstream = std::make_shared<QTcpSocket*>(nullptr);
    connect(Client, &QTcpSocket::disconnected, Client, [Client, Upstream] {
        if (*Upstream) (*Upstream)->disconnectFromHost();
        Client->deleteLater();
    });
    connect(Client, &QTcpSocket::readyRead, this, [this, Client, Buffer, Upstream] {
        if (*Upstream) {
            (*Upstream)->write(Client->readAll());
            return;
        }
        Buffer->append(Client->readAll());
        const qsizetype HeadEnd = Buffer->indexOf("\r\n\r\n");
        if (HeadEnd < 0) return;
        const QList<QByteArray> Lines = Buffer->left(HeadEnd).split('\n');
        const QList<QByteArray> First = Lines.value(0).trimmed().split(' ');
        QByteArray Auth;
        // Matched in lower case but cut from the original line, since base64 depends on case; the
        // header's name and colon are 20 characters.
        for (const QByteArray& Line : Lines)
            if (Line.toLower().startsWith("proxy-authorization:")) Auth = Line.mid(20).trimmed();
        // Recorded before the checks below, so refused attempts are listed too.
        if (!Auth.isEmpty()) Authorizations.append(Auth);
        const QByteArray Target = First.value(1);
        const qsizetype Colon = Target.lastIndexOf(':');
        // Only loopback targets: the tests never reach past this machine.
        if (First.value(0) != "CONNECT" || Target.left(Colon) != "127.0.0.1") {
            Client->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            Client->disconnectFromHost();
            return;
        }
        // An empty User turns the check off. User "u" with password "p" must arrive as "Basic
        // dTpw".
        if (!User.isEmpty() && Auth != "Basic " + (User + ':' + Password).toBase64()) {
            Client->write("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"stub\"\r\n"
                          "Content-Length: 0\r\nConnection: close\r\n\r\n");
            Client->disconnectFromHost();
            return;
        }
        // Bytes that came along with the request already belong to the tunnel and are held until
        // the upstream connection stands.
        const QByteArray Rest = Buffer->mid(HeadEnd + 4);
        Buffer->clear();
        // A child of Client, so both sockets are destroyed together.
        auto* Up = new QTcpSocket(Client);
        *Upstream = Up;
        // The 200 waits for the upstream connection, so Tunnels counts only targets that were
        // really reached.
        connect(Up, &QTcpSocket::connected, Client, [this, Client, Up, Rest] {
            ++Tunnels;
            Client->write("HTTP/1.1 200 Connection established\r\n\r\n");
            if (!Rest.isEmpty()) Up->write(Rest);
        });
        connect(Up, &QTcpSocket::readyRead, Client, [Client, Up] { Client->write(Up->readAll()); });
        connect(Up, &QTcpSocket::disconnected, Client, [Client] { Client->disconnectFromHost(); });
        // A connection that is refused emits no disconnected signal; without this the client would
        // wait for an answer that never comes.
        connect(Up, &QTcpSocket::errorOccurred, Client, [Client] { Client->disconnectFromHost(); });
        Up->connectToHost(QHostAddress::LocalHost, quint16(Target.mid(Colon + 1).toUInt()));
    });
}

// ---- SMTP

TLoopbackSmtpServer::TLoopbackSmtpServer(bool ImplicitTLS, bool OfferStartTLS, bool SelfSigned)
    : FImplicitTLS(ImplicitTLS), FOfferStartTLS(OfferStartTLS), FSelfSigned(SelfSigned) {}

bool TLoopbackSmtpServer::Start() {
    return TestCertificates().Error.isEmpty() && ListenLoopback(*this);
}

namespace {

// What one connection must remember between reads. Mail collects login, sender and recipients
// command by command until the message text completes it.
struct TSmtpSession {
    QByteArray Buffer;
    bool InData = false;
    int AuthStep = 0; // AUTH LOGIN: 1 waits for the user, 2 for the password
    TLoopbackSmtpServer::TMail Mail;
};

} // namespace

// Reads the session line by line: message text comes first, then a pending login answer, then
// commands by their verb. Any login is accepted, and its decoded text is kept in the mail for the
// test to compare.
void TLoopbackSmtpServer::incomingConnection(qintptr Descriptor) {
    auto* Socket = new QSslSocket(this);
    if (!Socket->setSocketDescriptor(Descriptor)) {
        delete Socket;
        return;
    }
    ++Connections;
    Socket->setSslConfiguration(ServerTls(FSelfSigned));
    auto S = std::make_shared<TSmtpSession>();
    connect(Socket, &QSslSocket::disconnected, Socket, &QObject::deleteLater);
    connect(Socket, &QSslSocket::readyRead, this, [this, Socket, S] {
        S->Buffer.append(Socket->readAll());
        // Loops because one read may hold several commands; it leaves when the rest is incomplete
        // or on QUIT.
        for (;;) {
            if (S->InData) {
                const qsizetype End = S->Buffer.indexOf("\r\n.\r\n");
                if (End < 0) return;
                // Keeps the line end before the closing dot. For "Hi\r\n.\r\n" End is 2, so Data
                // is the 4 bytes "Hi\r\n" and all 7 leave the buffer.
                S->Mail.Data = S->Buffer.left(End + 2);
                // Undoes SMTP's dot stuffing, by which a client doubles a dot at the start of a
                // line.
                S->Mail.Data.replace("\r\n..", "\r\n.");
                S->Buffer.remove(0, End + 5);
                S->InData = false;
                S->Mail.Encrypted = Socket->isEncrypted();
                Mails.append(S->Mail);
                // Clears the login as well, so a second mail on the same connection has an empty
                // Auth unless the client logs in again.
                S->Mail = TMail();
                Socket->write("250 Queued\r\n");
                continue;
            }
            const qsizetype Eol = S->Buffer.indexOf("\r\n");
            if (Eol < 0) return;
            const QByteArray Line = S->Buffer.left(Eol);
            S->Buffer.remove(0, Eol + 2);
            // Holds login answers as they were sent, but not the message text, which is taken out
            // above.
            Transcript += Line + '\n';
            const QByteArray Verb = Line.left(Line.indexOf(' ') < 0 ? Line.size() : Line.indexOf(' ')).toUpper();
            // Must come before the verbs, because a login answer is base64 text and no command.
            if (S->AuthStep > 0) {
                S->Mail.Auth += QByteArray::fromBase64(Line) + '\n';
                // Step 1 moves on to 2 and asks for the password; step 2 fails the test, and the
                // login ends.
                if (S->AuthStep++ == 1) {
                    Socket->write("334 UGFzc3dvcmQ6\r\n");
                } else {
                    S->AuthStep = 0;
                    Socket->write("235 Authenticated\r\n");
                }
            } else if (Verb == "EHLO" || Verb == "HELO") {
                QByteArray Reply = "250-loopback\r\n250-AUTH PLAIN LOGIN\r\n";
                // Offered only while the connection is plain, so the EHLO a client repeats after
                // the handshake no longer lists it.
                if (FOfferStartTLS && !Socket->isEncrypted()) Reply += "250-STARTTLS\r\n";
                Socket->write(Reply + "250 SIZE 10000000\r\n");
            } else if (Verb == "STARTTLS" && FOfferStartTLS && !Socket->isEncrypted()) {
                Socket->write("220 Go ahead\r\n");
                // The go-ahead has to leave in plain text before the handshake begins.
                Socket->flush();
                Socket->startServerEncryption();
            } else if (Verb == "AUTH") {
                const QList<QByteArray> Parts = Line.split(' ');
                if (Parts.value(1).toUpper() == "PLAIN" && Parts.size() > 2) {
                    S->Mail.Auth += QByteArray::fromBase64(Parts[2]) + '\n';
                    Socket->write("235 Authenticated\r\n");
                } else if (Parts.value(1).toUpper() == "PLAIN") {
                    // PLAIN sends user and password in one answer, so it starts at the last step:
                    // the next line completes the login.
                    S->AuthStep = 2;
                    Socket->write("334 \r\n");
                } else {
                    // Reached for LOGIN and for any other mechanism named. A user name given with
                    // the command skips the first question.
                    if (Parts.size() > 2) {
                        S->Mail.Auth += QByteArray::fromBase64(Parts[2]) + '\n';
                        S->AuthStep = 2;
                        Socket->write("334 UGFzc3dvcmQ6\r\n");
                    } else {
                        S->AuthStep = 1;
                        Socket->write("334 VXNlcm5hbWU6\r\n");
                    }
                }
            } else if (Verb == "MAIL") {
                // Takes what follows the first colon, brackets and parameters included: "MAIL
                // FROM:<a> SIZE=5" gives "<a> SIZE=5".
                S->Mail.From = Line.mid(Line.indexOf(':') + 1).trimmed();
                Socket->write("250 OK\r\n");
            } else if (Verb == "RCPT") {
                S->Mail.Rcpt.append(Line.mid(Line.indexOf(':') + 1).trimmed());
                Socket->write("250 OK\r\n");
            } else if (Verb == "DATA") {
                // From the next round on, the buffer is read as message text, even if that text
                // came in the same read.
                S->InData = true;
                Socket->write("354 End with .\r\n");
            } else if (Verb == "QUIT") {
                Socket->write("221 Bye\r\n");
                Socket->disconnectFromHost();
                return;
            } else if (Verb == "RSET" || Verb == "NOOP") {
                Socket->write("250 OK\r\n");
            } else {
                Socket->write("502 Not implemented\r\n");
            }
        }
    });
    if (FImplicitTLS) {
        // In SMTP the server speaks first; with TLS from the start, the greeting waits for the
        // handshake to finish.
        connect(Socket, &QSslSocket::encrypted, Socket, [Socket] { Socket->write("220 loopback ESMTP\r\n"); });
        Socket->startServerEncryption();
    } else {
        Socket->write("220 loopback ESMTP\r\n");
    }
}
