/*
 * Sends requests and mails through TWebAccess to loopback HTTPS, proxy and SMTP servers, then
 * compares what the servers recorded with what the request object reports. A request only starts
 * when the send call returns true; its result arrives later through the completion callback, so a
 * test waits for the fixture's flag before it reads FHasError or FReturnedPage. A server has to be
 * started before its site or port is handed to the fixture or the mail settings. The tests at the
 * end call the option, address and header helpers directly and need no server.
 */
#include "shell/web/web_access.h"

#include "core/settings/system_settings.h"
#include "tests/support/loopback_servers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The tests search error texts and captured stderr for these two strings, so each has to be a text
// that would not turn up there by chance.
constexpr char kProxyPassword[] = "pr0xy-S3cret";
constexpr char kMailPassword[] = "m4il-S3cret";

// A request object aimed at a loopback server, trusting the test CA.
struct TAccessFixture {
    TWebAccess Access;
    // Nothing resets this flag, so a fixture serves one request: after a second one, Wait would
    // see the old completion and return at once.
    bool Completed = false;
    // Counts the callbacks, because the flag alone could not show a completion that is reported
    // twice.
    int CompletedCount = 0;

    // Site may be empty for mail tests, where the host comes from the settings. With TrustCA
    // false, CAFile keeps its default and the test CA stays unknown to the request.
    explicit TAccessFixture(const QString& Site, bool TrustCA = true) {
        Access.FWebSite = Site;
        Access.FFeedbackWebPage = QStringLiteral("service/post");
        Access.FOptions.ConnectTimeout = 5;
        Access.FOptions.RequestTimeout = 10;
        if (TrustCA) Access.FOptions.CAFile = TestCertificates().CAFile;
        // The callback holds the fixture's address, so the fixture must not be copied or moved
        // while a request can still complete.
        Access.FOnWebCompleted = [this](TWebAccess*) {
            Completed = true;
            ++CompletedCount;
        };
    }
    bool Wait(int TimeoutMs = 20000) {
        return WaitFor([this] { return Completed; }, TimeoutMs);
    }
};

class WebAccess : public testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so missing certificates show
    // up as one clear message instead of a row of connection errors.
    void SetUp() override { ASSERT_TRUE(TestCertificates().Error.isEmpty()) << TestCertificates().Error.toStdString(); }
};

TEST_F(WebAccess, PostSendsTheFieldsInOrderAndFillsTheAnswer) {
    TLoopbackHttpsServer Server;
    ASSERT_TRUE(Server.Start());
    Server.Answer = "status:thanks";
    TAccessFixture F(Server.Site());
    // Each entry is split at its first equals sign and only the value is escaped: in "comment=a
    // b&c=d" the value is "a b&c=d" and goes out as a%20b%26c%3Dd. An empty value keeps its name
    // and equals sign.
    ASSERT_TRUE(F.Access.SendToClientSQLZelvo({"ident=abc", "action=7", "comment=a b&c=d", "empty="}));
    ASSERT_TRUE(F.Wait());
    EXPECT_FALSE(F.Access.FHasError) << F.Access.FReturnedPage.toStdString();
    EXPECT_EQ(F.Access.FReturnedPage, "status:thanks");
    ASSERT_EQ(Server.Requests.size(), 1);
    const THttpRequestRec& R = Server.Requests[0];
    EXPECT_EQ(R.Method, "POST");
    EXPECT_EQ(R.Path, "/service/post");
    EXPECT_EQ(R.Body, "ident=abc&action=7&comment=a%20b%26c%3Dd&empty=");
    EXPECT_EQ(R.Header("User-Agent"), "SQLZelvo");
    EXPECT_EQ(F.CompletedCount, 1);
}

TEST_F(WebAccess, HttpErrorStatusIsAnError) {
    TLoopbackHttpsServer Server;
    ASSERT_TRUE(Server.Start());
    Server.Status = 500;
    Server.Answer = "broken";
    TAccessFixture F(Server.Site());
    ASSERT_TRUE(F.Access.SendToClientSQLZelvo({"a=1"}));
    ASSERT_TRUE(F.Wait());
    EXPECT_TRUE(F.Access.FHasError);
    // The status replaces the server's own answer: the body "broken" does not reach FReturnedPage.
    EXPECT_EQ(F.Access.FReturnedPage, "Connection Error 500");
}

TEST_F(WebAccess, ClosedPortCannotConnect) {
    quint16 Port = 0;
    {
        // Port 0 lets the system pick a free port. The probe closes at the end of this block, so
        // nothing listens on that port when the request is made.
        QTcpServer Probe;
        ASSERT_TRUE(Probe.listen(QHostAddress::LocalHost, 0));
        Port = Probe.serverPort();
    }
    TAccessFixture F(QStringLiteral("127.0.0.1:%1").arg(Port));
    ASSERT_TRUE(F.Access.SendToClientSQLZelvo({"a=1"}));
    ASSERT_TRUE(F.Wait());
    EXPECT_TRUE(F.Access.FHasError);
    // The message names the host without its port, and only its beginning is compared.
    EXPECT_TRUE(F.Access.FReturnedPage.startsWith("Cannot connect to 127.0.0.1.\r\nPlease confirm"))
        << F.Access.FReturnedPage.toStdString();
}

TEST_F(WebAccess, SilentServerEndsAtTheTimeOutOrByCancel) {
    TLoopbackHttpsServer Server;
    ASSERT_TRUE(Server.Start());
    Server.NeverAnswer = true;
    {
        TAccessFixture F(Server.Site());
        // The time-out is far below the wait that follows, so the request has to end by itself for
        // the wait to succeed.
        F.Access.FOptions.RequestTimeout = 1;
        ASSERT_TRUE(F.Access.SendToClientSQLZelvo({"a=1"}));
        ASSERT_TRUE(F.Wait(15000)) << "the request hangs past its time-out";
        EXPECT_TRUE(F.Access.FHasError);
        EXPECT_TRUE(F.Access.FReturnedPage.contains("Cannot connect to 127.0.0.1."));
    }
    {
        TAccessFixture F(Server.Site());
        // A long time-out leaves CancelRequest as the only thing that can end this request within
        // the wait below.
        F.Access.FOptions.RequestTimeout = 60;
        ASSERT_TRUE(F.Access.SendToClientSQLZelvo({"a=1"}));
        // The server is shared with the block above, whose request is the first of the two.
        // Waiting for the second proves that this one is under way before the refusals and the
        // cancel are checked.
        ASSERT_TRUE(WaitFor([&] { return Server.Requests.size() == 2; }));
        EXPECT_TRUE(F.Access.Started());
        EXPECT_FALSE(F.Access.SendToClientSQLZelvo({"b=2"})) << "a second request while one runs";
        EXPECT_FALSE(F.Access.DetectSQLZelvo());
        F.Access.CancelRequest();
        ASSERT_TRUE(F.Wait(15000));
        EXPECT_TRUE(F.Access.FHasError);
        EXPECT_EQ(F.Access.FReturnedPage, "The request was cancelled.");
        EXPECT_EQ(F.CompletedCount, 1);
        // Still two: neither of the refused calls reached the server.
        EXPECT_EQ(Server.Requests.size(), 2);
    }
}

TEST_F(WebAccess, ProgressReachesTheMainThreadAndCanCancel) {
    TLoopbackHttpsServer Server;
    ASSERT_TRUE(Server.Start());
    Server.NeverAnswer = true;
    TAccessFixture F(Server.Site());
    F.Access.FOptions.RequestTimeout = 60;
    const Qt::HANDLE Main = QThread::currentThreadId();
    int Calls = 0;
    qint64 LastTotal = 0;
    bool OnMain = true;
    F.Access.FOnWebProgress = [&](QObject* Sender, qint64 Total, qint64, bool& Cancel) {
        // The result is accumulated, so a single call on another thread or with another sender
        // leaves OnMain false for good.
        OnMain = OnMain && QThread::currentThreadId() == Main && Sender == &F.Access;
        LastTotal = qMax(LastTotal, Total);
        // The first call lets the request go on and the second cancels it. As the server never
        // answers, the request cannot finish before that.
        Cancel = ++Calls >= 2;
    };
    // The 5000 letters need no escaping, so with "payload=" the body has 5008 bytes and the
    // reported total must reach at least 5000.
    ASSERT_TRUE(F.Access.SendToClientSQLZelvo({"payload=" + QString(5000, 'x')}));
    ASSERT_TRUE(F.Wait(15000));
    EXPECT_TRUE(OnMain);
    EXPECT_GE(Calls, 2);
    EXPECT_GE(LastTotal, 5000);
    EXPECT_EQ(F.Access.FReturnedPage, "The request was cancelled.");
}

TEST_F(WebAccess, ReachabilityCheckSendsHead) {
    TLoopbackHttpsServer Server;
    ASSERT_TRUE(Server.Start());
    TAccessFixture F(Server.Site());
    ASSERT_TRUE(F.Access.DetectSQLZelvo());
    ASSERT_TRUE(F.Wait());
    EXPECT_TRUE(F.Access.FDetectedZelvo);
    ASSERT_EQ(Server.Requests.size(), 1);
    EXPECT_EQ(Server.Requests[0].Method, "HEAD");
}

// Peer and host are verified: only a certificate from a trusted CA passes.
TEST_F(WebAccess, HttpsVerifiesTheServerCertificate) {
    struct TRow {
        const char* Name;
        bool SelfSigned;
        bool TrustCA;
        bool Detected;
    };
    // The last row trusts the test CA and still fails, because a self-signed certificate was not
    // issued by that CA.
    for (const TRow& Row :
         {TRow{"CA-signed, CA trusted", false, true, true}, TRow{"CA-signed, CA unknown", false, false, false},
          TRow{"self-signed", true, true, false}}) {
        SCOPED_TRACE(Row.Name);
        TLoopbackHttpsServer Server(Row.SelfSigned);
        ASSERT_TRUE(Server.Start());
        TAccessFixture F(Server.Site(), Row.TrustCA);
        ASSERT_TRUE(F.Access.DetectSQLZelvo());
        ASSERT_TRUE(F.Wait());
        EXPECT_EQ(F.Access.FDetectedZelvo, Row.Detected);
        // A rejected certificate ends the connection during the TLS handshake, before an HTTP
        // request is sent, so the server records none.
        EXPECT_EQ(Server.Requests.size(), Row.Detected ? 1 : 0);
    }
}

// Sets an environment variable for the length of a scope; the destructor removes it, so later
// tests do not see the proxy address.
struct TEnvScope {
    QByteArray Name;
    explicit TEnvScope(const char* AName, const QByteArray& Value) : Name(AName) { qputenv(AName, Value); }
    ~TEnvScope() { qunsetenv(Name.constData()); }
};

TEST_F(WebAccess, ProxyOfTheEnvironmentIsNeverUsed) {
    TLoopbackHttpsServer Server;
    TLoopbackProxy Proxy;
    ASSERT_TRUE(Server.Start() && Proxy.Start());
    const QByteArray ProxyUrl = "http://127.0.0.1:" + QByteArray::number(Proxy.serverPort());
    // libcurl reads these variables by default, in both spellings. They have to be set before the
    // request starts.
    TEnvScope Https("https_proxy", ProxyUrl), All("ALL_PROXY", ProxyUrl), Upper("HTTPS_PROXY", ProxyUrl);
    TAccessFixture F(Server.Site());
    ASSERT_TRUE(F.Access.SendToClientSQLZelvo({"a=1"}));
    ASSERT_TRUE(F.Wait());
    EXPECT_FALSE(F.Access.FHasError) << F.Access.FReturnedPage.toStdString();
    // This count is the real proof, since a request tunnelled through the proxy could succeed as
    // well.
    EXPECT_EQ(Proxy.Connections, 0);
    EXPECT_EQ(Server.Requests.size(), 1);
}

TEST_F(WebAccess, BasicProxyGetsTheCredentialsAndTunnels) {
    TLoopbackHttpsServer Server;
    TLoopbackProxy Proxy;
    ASSERT_TRUE(Server.Start() && Proxy.Start());
    Proxy.User = "proxyuser";
    Proxy.Password = kProxyPassword;
    // Both rounds share one proxy and one server, with the right password first. The checks after
    // the loop depend on that order and on the totals of both rounds.
    for (const bool RightPassword : {true, false}) {
        SCOPED_TRACE(RightPassword ? "right password" : "wrong password");
        TAccessFixture F(Server.Site());
        F.Access.FUseProxy = true;
        F.Access.FProxyServer = QStringLiteral("127.0.0.1");
        F.Access.FProxyPort = Proxy.serverPort();
        F.Access.FProxyUser = QStringLiteral("proxyuser");
        // The wrong password ends with the right one, so the searches for a leaked password below
        // work in both rounds.
        F.Access.FProxyPassword = RightPassword ? QString(kProxyPassword) : QStringLiteral("wrong-") + kProxyPassword;
        // Type 1 is Basic, as the recorded authorization header shows.
        F.Access.FProxyAuthType = 1;
        // Capturing starts before the request and ends after its completion, so that whatever is
        // logged in between is searched.
        testing::internal::CaptureStderr();
        ASSERT_TRUE(F.Access.SendToClientSQLZelvo({"a=1"}));
        ASSERT_TRUE(F.Wait());
        const std::string Err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(F.Access.FHasError, !RightPassword) << F.Access.FReturnedPage.toStdString();
        EXPECT_FALSE(F.Access.FReturnedPage.contains(kProxyPassword));
        EXPECT_EQ(Err.find(kProxyPassword), std::string::npos);
    }
    EXPECT_EQ(Proxy.Authorizations.value(0), "Basic " + QByteArray("proxyuser:").append(kProxyPassword).toBase64());
    // One tunnel and one server request for two rounds: the refused login got no further than the
    // proxy.
    EXPECT_EQ(Proxy.Tunnels, 1);
    EXPECT_EQ(Server.Requests.size(), 1);
}

// ---- e-mail

struct TMailRow {
    const char* Name;
    bool ImplicitServer;
    bool OfferStartTLS;
    bool SelfSigned;
    // Passed on unchanged to the settings. The rows use 0 for none, 1 for implicit, 2 for
    // required, 3 for explicit, and 7 as a value that is not known.
    int TLSMode;
    const char* Password;
    bool Sent;
    // Compared only for rows that are sent, as there is no recorded mail otherwise.
    bool Encrypted;
    // False means the mail must be refused before a connection to the server is opened.
    bool Connects;
};

// GoogleTest finds this overload by its name and prints the row's name in messages; without it the
// raw bytes of the struct would be shown.
void PrintTo(const TMailRow& Row, std::ostream* Os) {
    *Os << Row.Name;
}

class WebAccessMail : public testing::TestWithParam<TMailRow> {};

std::unique_ptr<TSystemSettings> MailSettings(quint16 Port, int TLSMode, const QString& Password) {
    auto Settings = std::make_unique<TSystemSettings>();
    TSystemSettings& S = *Settings;
    S.WriteEmail_Host(QStringLiteral("127.0.0.1"));
    S.WriteEmail_Port(Port);
    S.WriteEmail_User(QStringLiteral("mailer"));
    S.WriteEmail_password(Password);
    S.WriteEmail_Sender(QStringLiteral("zelvo@example.test"));
    S.WriteEmail_TLS(TLSMode);
    S.WriteConnectionTimeOut(5);
    S.WriteCommandTimeout(10);
    return Settings;
}

TEST_P(WebAccessMail, SendsWithTheTLSModeOrFails) {
    ASSERT_TRUE(TestCertificates().Error.isEmpty());
    const TMailRow& Row = GetParam();
    TLoopbackSmtpServer Server(Row.ImplicitServer, Row.OfferStartTLS, Row.SelfSigned);
    ASSERT_TRUE(Server.Start());
    // The braces matter: with parentheses this line would declare a function instead of a fixture.
    TAccessFixture F{QString()};
    TEmail Mail;
    Mail.ToList = QStringLiteral("to@example.test");
    Mail.Subject = QStringLiteral("Row");
    Mail.Body = QStringLiteral("Body");
    Mail.ProjectItemID = 42;
    testing::internal::CaptureStderr();
    // The settings object is destroyed at the end of this statement, so SendEmail has to take what
    // it needs before it returns.
    ASSERT_TRUE(F.Access.SendEmail(Mail, *MailSettings(Server.serverPort(), Row.TLSMode, Row.Password)));
    ASSERT_TRUE(F.Wait());
    const std::string Err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(F.Access.FHasError, !Row.Sent) << F.Access.FReturnedPage.toStdString();
    ASSERT_EQ(Server.Mails.size(), Row.Sent ? 1 : 0);
    if (Row.Sent) {
        // A sent mail answers with its ProjectItemID as text, which lets the receiver of the
        // completion tell which item it belongs to.
        EXPECT_EQ(F.Access.FReturnedPage, "42");
        EXPECT_EQ(Server.Mails[0].Encrypted, Row.Encrypted);
        if (*Row.Password) {
            EXPECT_TRUE(Server.Mails[0].Auth.contains(Row.Password));
        }
    } else {
        EXPECT_FALSE(F.Access.FReturnedPage.isEmpty()) << "a failure without an error text";
    }
    EXPECT_EQ(Server.Connections > 0, Row.Connects);
    // Skipped for an empty password, because every text contains the empty string and the check
    // would fail.
    if (*Row.Password) {
        EXPECT_FALSE(F.Access.FReturnedPage.contains(Row.Password));
        EXPECT_EQ(Err.find(Row.Password), std::string::npos);
    }
}

// Modes 2 and 3 both fail after connecting when the server offers no STARTTLS, rather than going
// on in plain text. Mode 0 with a password and the unknown mode fail without connecting at all.
const TMailRow kMailRows[] = {
    {"implicit", true, false, false, 1, kMailPassword, true, true, true},
    {"required", false, true, false, 2, kMailPassword, true, true, true},
    {"explicit", false, true, false, 3, kMailPassword, true, true, true},
    {"explicit_without_starttls", false, false, false, 3, kMailPassword, false, false, true},
    {"required_without_starttls", false, false, false, 2, kMailPassword, false, false, true},
    {"implicit_self_signed", true, false, true, 1, kMailPassword, false, false, true},
    {"explicit_self_signed", false, true, true, 3, kMailPassword, false, false, true},
    {"none_with_password", false, true, false, 0, kMailPassword, false, false, false},
    {"none_without_password", false, false, false, 0, "", true, false, true},
    {"unknown_mode", false, true, false, 7, kMailPassword, false, false, false},
};

// The row names become part of the test names, so they have to be unique and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Modes, WebAccessMail, testing::ValuesIn(kMailRows),
                         [](const testing::TestParamInfo<TMailRow>& Info) { return std::string(Info.param.Name); });

TEST_F(WebAccess, MailCarriesHeadersBodiesAndAttachments) {
    TLoopbackSmtpServer Server(false, true);
    ASSERT_TRUE(Server.Start());
    QTemporaryDir Dir;
    for (const char* Name : {"a.txt", "b.txt"}) {
        QFile File(Dir.filePath(Name));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(QByteArray("content of ") + Name);
    }
    TEmail Mail;
    Mail.ToList = QStringLiteral("One <one@example.test>; two@example.test");
    Mail.CCList = QStringLiteral("cc@example.test");
    Mail.BCCList = QStringLiteral("hidden@example.test");
    Mail.Subject = QStringLiteral("Run finished");
    Mail.Body = QStringLiteral("<b>done</b>");
    Mail.UseHTML = true;
    // The list mixes both separators, and missing.txt is never created: a file that is not there
    // is left out and the mail is still sent.
    Mail.Attachments = Dir.filePath("a.txt") + "; " + Dir.filePath("b.txt") + "," + Dir.filePath("missing.txt");
    Mail.ProjectItemID = 7;
    TAccessFixture F{QString()};
    ASSERT_TRUE(F.Access.SendEmail(Mail, *MailSettings(Server.serverPort(), 3, kMailPassword)));
    ASSERT_TRUE(F.Wait());
    ASSERT_FALSE(F.Access.FHasError) << F.Access.FReturnedPage.toStdString();
    ASSERT_EQ(Server.Mails.size(), 1);
    const TLoopbackSmtpServer::TMail& M = Server.Mails[0];
    EXPECT_EQ(M.From, "<zelvo@example.test>");
    // Recipients follow in the order To, Cc, Bcc, with the display name of the first address
    // removed.
    EXPECT_EQ(M.Rcpt, (QList<QByteArray>{"<one@example.test>", "<two@example.test>", "<cc@example.test>",
                                         "<hidden@example.test>"}));
    EXPECT_TRUE(M.Data.contains("From: zelvo@example.test\r\n"));
    EXPECT_TRUE(M.Data.contains("To: one@example.test, two@example.test\r\n"));
    EXPECT_TRUE(M.Data.contains("Cc: cc@example.test\r\n"));
    EXPECT_FALSE(M.Data.contains("hidden@example.test")) << "Bcc belongs to the envelope only";
    EXPECT_TRUE(M.Data.contains("Subject: Run finished\r\n"));
    EXPECT_TRUE(M.Data.contains("X-Mailer: SQL Zelvo Mailer"));
    EXPECT_TRUE(M.Data.contains("multipart/alternative"));
    EXPECT_TRUE(M.Data.contains("text/plain"));
    EXPECT_TRUE(M.Data.contains("text/html"));
    // The body appears twice, once for each alternative part, so the plain text part carries the
    // markup unchanged.
    EXPECT_EQ(M.Data.count("<b>done</b>"), 2);
    EXPECT_TRUE(M.Data.contains("filename=\"a.txt\""));
    EXPECT_TRUE(M.Data.contains("filename=\"b.txt\""));
    EXPECT_FALSE(M.Data.contains("missing.txt"));
    EXPECT_TRUE(M.Data.contains(QByteArray("content of a.txt").toBase64()));
    EXPECT_EQ(F.Access.FReturnedPage, "7");
}

TEST_F(WebAccess, MailWithoutHostUserOrSenderIsNotSent) {
    TLoopbackSmtpServer Server(false, true);
    ASSERT_TRUE(Server.Start());
    for (const char* Blank : {"host", "user", "sender"}) {
        SCOPED_TRACE(Blank);
        const auto S = MailSettings(Server.serverPort(), 3, kMailPassword);
        // Host and sender are set to spaces and not to an empty text, which shows that blank
        // values count as missing.
        if (QByteArray(Blank) == "host") S->WriteEmail_Host(QStringLiteral("  "));
        if (QByteArray(Blank) == "user") S->WriteEmail_User(QString());
        if (QByteArray(Blank) == "sender") S->WriteEmail_Sender(QStringLiteral(" "));
        TEmail Mail;
        Mail.ToList = QStringLiteral("to@example.test");
        TAccessFixture F{QString()};
        // The call still returns true; the missing setting is reported through the completion
        // callback like any other failure.
        ASSERT_TRUE(F.Access.SendEmail(Mail, *S));
        ASSERT_TRUE(F.Wait());
        EXPECT_TRUE(F.Access.FHasError);
        EXPECT_EQ(F.Access.FReturnedPage, "Please configure the email settings in System Settings before using the "
                                          "send email function.");
    }
    EXPECT_EQ(Server.Connections, 0);
}

// ---- handle options, offline

TEST(CurlRequest, ProxyKindsAndUrl) {
    EXPECT_EQ(CurlProxyAuth(0), 0UL);
    EXPECT_NE(CurlProxyAuth(1), CurlProxyAuth(2));
    EXPECT_NE(CurlProxyAuth(2), CurlProxyAuth(3));
    // An unknown kind gives the same result as 0, no authentication method.
    EXPECT_EQ(CurlProxyAuth(9), 0UL);
    TCurlOptions O;
    O.ProxyServer = QStringLiteral("proxy.local");
    O.ProxyPort = 3128;
    EXPECT_EQ(CurlProxyUrl(O), "") << "not in use";
    O.UseProxy = true;
    EXPECT_EQ(CurlProxyUrl(O), "http://proxy.local:3128");
    O.ProxyServer = QStringLiteral("  ");
    EXPECT_EQ(CurlProxyUrl(O), "");
}

TEST(CurlRequest, SmtpTargets) {
    TSmtpTarget T;
    QString Error;
    ASSERT_TRUE(SmtpTarget(QStringLiteral("mail.local"), 465, 1, true, T, Error));
    EXPECT_EQ(T.Url, "smtps://mail.local:465");
    ASSERT_TRUE(SmtpTarget(QStringLiteral("mail.local"), 587, 3, true, T, Error));
    EXPECT_EQ(T.Url, "smtp://mail.local:587");
    // An IPv6 address is put in brackets, so that its colons are not confused with the one before
    // the port.
    ASSERT_TRUE(SmtpTarget(QStringLiteral("::1"), 25, 0, false, T, Error));
    EXPECT_EQ(T.Url, "smtp://[::1]:25");
    // Mode 0 together with a password is refused here already, which is why the mail row
    // "none_with_password" never connects.
    EXPECT_FALSE(SmtpTarget(QStringLiteral("mail.local"), 25, 0, true, T, Error));
    EXPECT_FALSE(Error.isEmpty());
}

TEST(CurlRequest, ListsSplitAtSemicolonsAndCommas) {
    // Entries are trimmed and blank ones dropped, so the trailing ",, " adds nothing.
    EXPECT_EQ(SplitAttachments(QStringLiteral("a.txt; b.txt,missing.txt ,, ")),
              (QStringList{"a.txt", "b.txt", "missing.txt"}));
    EXPECT_EQ(SplitAddresses(QStringLiteral("A <a@x>; b@y")), (QStringList{"a@x", "b@y"}));
    // The line break becomes one space, so the text after it stays part of the value and cannot
    // start a header line of its own.
    EXPECT_EQ(MailHeaderValue(QStringLiteral("Line\r\nBcc: x@y")), "Line Bcc: x@y");
    // A value with non-ASCII letters is sent as an encoded word, its UTF-8 bytes in Base64, while
    // the plain value above stays readable.
    EXPECT_EQ(MailHeaderValue(QStringLiteral("Grüße")),
              "=?UTF-8?B?" + QStringLiteral("Grüße").toUtf8().toBase64() + "?=");
}

} // namespace
