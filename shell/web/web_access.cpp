#include "shell/web/web_access.h"

#include "core/settings/system_settings.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>
#include <curl/curl.h>
#include <memory>

namespace {

struct TCurlHandle {
    CURL* H = curl_easy_init();
    ~TCurlHandle() {
        if (H) curl_easy_cleanup(H);
    }
};

struct TSList {
    curl_slist* L = nullptr;
    void Add(const QByteArray& Line) { L = curl_slist_append(L, Line.constData()); }
    ~TSList() { curl_slist_free_all(L); }
};

struct TMime {
    curl_mime* M = nullptr;
    ~TMime() { curl_mime_free(M); }
};

size_t AppendBody(char* Data, size_t Size, size_t Count, void* Target) {
    static_cast<QByteArray*>(Target)->append(Data, qsizetype(Size * Count));
    return Size * Count;
}

size_t CountHeader(char*, size_t Size, size_t Count, void* Target) {
    ++*static_cast<int*>(Target);
    return Size * Count;
}

int XferInfo(void* Thread, curl_off_t DlTotal, curl_off_t DlNow, curl_off_t UlTotal, curl_off_t UlNow) {
    // A POST mostly uploads; report the larger side.
    const bool Upload = UlTotal > DlTotal;
    return static_cast<TThreadWeb*>(Thread)->Progress(Upload ? UlTotal : DlTotal, Upload ? UlNow : DlNow);
}

// The error buffer and the progress callback every action sets.
void WatchTransfer(CURL* H, char* ErrorBuffer, TThreadWeb* Thread) {
    curl_easy_setopt(H, CURLOPT_ERRORBUFFER, ErrorBuffer);
    curl_easy_setopt(H, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(H, CURLOPT_XFERINFOFUNCTION, XferInfo);
    curl_easy_setopt(H, CURLOPT_XFERINFODATA, Thread);
}

void EnsureCurlGlobal() {
    static const bool Done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)Done;
}

QString HostOnly(const QString& Site) {
    const QUrl Url(QStringLiteral("https://") + Site);
    return Url.host().isEmpty() ? Site : Url.host();
}

QString CurlErrorText(CURLcode Code, const char* Buffer) {
    const QString Detail = QString::fromUtf8(Buffer).trimmed();
    return Detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(Code)) : Detail;
}

} // namespace

// ---- TThreadWeb

TThreadWeb::TThreadWeb(TWebAccess* Owner) : FOwner(Owner) {
    EnsureCurlGlobal();
}

TThreadWeb::~TThreadWeb() {
    FCancel = true;
    if (FThread.joinable()) FThread.join();
}

void TThreadWeb::Start() {
    if (FThread.joinable()) FThread.join(); // the previous action has ended: Started() was checked by the owner
    FFinished = false;
    FCancel = false;
    FLastTotal = FLastCurrent = -1;
    FStarted = true;
    FThread = std::jthread([this] { Execute(); });
}

void TThreadWeb::Execute() {
    switch (WebAction) {
    case waDetectZelvo:
        DetectZelvo();
        break;
    case waSendFeedback:
        SendFeedback();
        break;
    case waSendEmail:
        SendMail();
        break;
    case waGetAPage:
        break;
    }
    FStarted = false;
    FFinished = true;
    QMetaObject::invokeMethod(
        FOwner, [Owner = FOwner] { Owner->ThreadTerminated(); }, Qt::QueuedConnection);
}

int TThreadWeb::Progress(qint64 Total, qint64 Current) {
    if (FCancel) return 1;
    if (FReportProgress && (Total != FLastTotal || Current != FLastCurrent)) {
        FLastTotal = Total;
        FLastCurrent = Current;
        QMetaObject::invokeMethod(
            FOwner, [Owner = FOwner, Total, Current] { Owner->WebProgress(Total, Current); }, Qt::QueuedConnection);
    }
    return 0;
}

TCurlOptions TThreadWeb::HttpOptions() const {
    TCurlOptions Options = FOptions;
    Options.UseProxy = FUseProxy;
    Options.ProxyServer = FProxyServer;
    Options.ProxyPort = FProxyPort;
    Options.ProxyUser = FProxyUser;
    Options.ProxyPassword = FProxyPassword;
    Options.ProxyAuthType = FProxyAuthType;
    return Options;
}

QString TThreadWeb::CannotConnect(const QString& Reason) const {
    return QStringLiteral("Cannot connect to ") + HostOnly(FWebSite) +
           QStringLiteral(".\r\nPlease confirm you can reach our web site via a browser. If you use a proxy for web "
                          "access please configure the proxy in System Settings.\r\n") +
           Reason;
}

void TThreadWeb::DetectZelvo() {
    FWaitingtoDetect = true;
    FDetectedZelvo = false;
    FErrorMsg.clear();
    TCurlHandle Curl;
    char ErrorBuffer[CURL_ERROR_SIZE] = {};
    int HeaderLines = 0;
    const QByteArray Url = (QStringLiteral("https://") + FWebSite).toUtf8();
    QString Error;
    if (Curl.H && ApplyCurlOptions(Curl.H, HttpOptions(), Error)) {
        curl_easy_setopt(Curl.H, CURLOPT_URL, Url.constData());
        curl_easy_setopt(Curl.H, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(Curl.H, CURLOPT_USERAGENT, "SQLZelvo");
        curl_easy_setopt(Curl.H, CURLOPT_HEADERFUNCTION, CountHeader);
        curl_easy_setopt(Curl.H, CURLOPT_HEADERDATA, &HeaderLines);
        WatchTransfer(Curl.H, ErrorBuffer, this);
        const CURLcode Code = curl_easy_perform(Curl.H);
        if (Code == CURLE_OK)
            FDetectedZelvo = HeaderLines > 0;
        else
            FErrorMsg = CannotConnect(CurlErrorText(Code, ErrorBuffer));
    } else {
        FErrorMsg = CannotConnect(Error.isEmpty() ? QStringLiteral("The web client cannot start.") : Error);
    }
    FWaitingtoDetect = false;
}

void TThreadWeb::SendFeedback() {
    FErrorMsg.clear();
    FReturnedPage.clear();
    TCurlHandle Curl;
    char ErrorBuffer[CURL_ERROR_SIZE] = {};
    QString Error;
    if (!Curl.H || !ApplyCurlOptions(Curl.H, HttpOptions(), Error)) {
        FFatalError = true;
        FErrorMsg = CannotConnect(Error.isEmpty() ? QStringLiteral("The web client cannot start.") : Error);
        return;
    }
    QByteArray Form;
    for (const QString& Line : WebData) {
        const qsizetype Eq = Line.indexOf(QLatin1Char('='));
        const QString Name = Eq < 0 ? Line : Line.left(Eq);
        const QString Value = Eq < 0 ? QString() : Line.mid(Eq + 1);
        if (!Form.isEmpty()) Form += '&';
        Form += QUrl::toPercentEncoding(Name) + '=' + QUrl::toPercentEncoding(Value);
    }
    QByteArray Body;
    const QByteArray Url = (QStringLiteral("https://") + FWebSite + QLatin1Char('/') + FFeedbackWebPage).toUtf8();
    curl_easy_setopt(Curl.H, CURLOPT_URL, Url.constData());
    curl_easy_setopt(Curl.H, CURLOPT_USERAGENT, "SQLZelvo");
    curl_easy_setopt(Curl.H, CURLOPT_POSTFIELDSIZE, long(Form.size()));
    curl_easy_setopt(Curl.H, CURLOPT_POSTFIELDS, Form.constData());
    curl_easy_setopt(Curl.H, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(Curl.H, CURLOPT_WRITEDATA, &Body);
    WatchTransfer(Curl.H, ErrorBuffer, this);
    const CURLcode Code = curl_easy_perform(Curl.H);
    FReturnedPage = QString::fromUtf8(Body);
    if (Code != CURLE_OK) {
        FFatalError = true;
        FErrorMsg = Code == CURLE_ABORTED_BY_CALLBACK ? QStringLiteral("The request was cancelled.")
                                                      : CannotConnect(CurlErrorText(Code, ErrorBuffer));
        return;
    }
    long Status = 0;
    curl_easy_getinfo(Curl.H, CURLINFO_RESPONSE_CODE, &Status);
    if (Status >= 400) FErrorMsg = QStringLiteral("Connection Error %1").arg(Status);
}

void TThreadWeb::SendMail() {
    FErrorMsg.clear();
    if (!FEmail || !FSysSettings) {
        FErrorMsg = QStringLiteral("There is no email to send.");
        return;
    }
    const TSystemSettings& S = *FSysSettings;
    if (S.ReadEmail_Host().trimmed().isEmpty() || S.ReadEmail_User().trimmed().isEmpty() ||
        S.ReadEmail_Sender().trimmed().isEmpty()) {
        FErrorMsg = QStringLiteral(
            "Please configure the email settings in System Settings before using the send email function.");
        return;
    }
    const QString Password = S.ReadEmail_password();
    TSmtpTarget Target;
    QString Error;
    if (!SmtpTarget(S.ReadEmail_Host(), S.ReadEmail_Port(), S.ReadEmail_TLS(), !Password.isEmpty(), Target, Error)) {
        FErrorMsg = Error;
        return;
    }
    TCurlHandle Curl;
    TCurlOptions Options = FOptions; // never a proxy for e-mail
    if (!Curl.H || !ApplyCurlOptions(Curl.H, Options, Error)) {
        FErrorMsg = Error.isEmpty() ? QStringLiteral("The mail client cannot start.") : Error;
        return;
    }
    char ErrorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray Url = Target.Url.toUtf8();
    const QByteArray User = S.ReadEmail_User().toUtf8();
    const QByteArray Pass = Password.toUtf8();
    const QByteArray From = '<' + S.ReadEmail_Sender().trimmed().toUtf8() + '>';
    curl_easy_setopt(Curl.H, CURLOPT_URL, Url.constData());
    curl_easy_setopt(Curl.H, CURLOPT_USE_SSL, Target.UseSSL);
    if (!Pass.isEmpty()) {
        curl_easy_setopt(Curl.H, CURLOPT_USERNAME, User.constData());
        curl_easy_setopt(Curl.H, CURLOPT_PASSWORD, Pass.constData());
    }
    curl_easy_setopt(Curl.H, CURLOPT_MAIL_FROM, From.constData());

    const TEmail& E = *FEmail;
    TSList Rcpt;
    const QStringList To = SplitAddresses(E.ToList), Cc = SplitAddresses(E.CCList), Bcc = SplitAddresses(E.BCCList);
    for (const QStringList* List : {&To, &Cc, &Bcc})
        for (const QString& Address : *List)
            Rcpt.Add('<' + Address.toUtf8() + '>');
    if (!Rcpt.L) {
        FErrorMsg = QStringLiteral("The email has no recipient.");
        return;
    }
    curl_easy_setopt(Curl.H, CURLOPT_MAIL_RCPT, Rcpt.L);

    TSList Headers;
    Headers.Add(
        "Date: " +
        QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss t")).toLatin1());
    Headers.Add("From: " + MailHeaderValue(S.ReadEmail_Sender().trimmed()));
    if (!To.isEmpty()) Headers.Add("To: " + MailHeaderValue(To.join(QStringLiteral(", "))));
    if (!Cc.isEmpty()) Headers.Add("Cc: " + MailHeaderValue(Cc.join(QStringLiteral(", "))));
    Headers.Add("Subject: " + MailHeaderValue(E.Subject));
    Headers.Add("X-Mailer: SQL Zelvo Mailer");
    curl_easy_setopt(Curl.H, CURLOPT_HTTPHEADER, Headers.L);

    TMime Mime;
    Mime.M = curl_mime_init(Curl.H);
    const QByteArray Body = E.Body.toUtf8();
    if (E.UseHTML) {
        curl_mime* Alt = curl_mime_init(Curl.H);
        curl_mimepart* Plain = curl_mime_addpart(Alt);
        curl_mime_data(Plain, Body.constData(), size_t(Body.size()));
        curl_mime_type(Plain, "text/plain; charset=utf-8");
        curl_mime_encoder(Plain, "quoted-printable");
        curl_mimepart* Html = curl_mime_addpart(Alt);
        curl_mime_data(Html, Body.constData(), size_t(Body.size()));
        curl_mime_type(Html, "text/html; charset=utf-8");
        curl_mime_encoder(Html, "quoted-printable");
        curl_mimepart* Part = curl_mime_addpart(Mime.M);
        curl_mime_subparts(Part, Alt); // the part owns Alt now
        curl_mime_type(Part, "multipart/alternative");
    } else {
        curl_mimepart* Plain = curl_mime_addpart(Mime.M);
        curl_mime_data(Plain, Body.constData(), size_t(Body.size()));
        curl_mime_type(Plain, "text/plain; charset=utf-8");
        curl_mime_encoder(Plain, "quoted-printable");
    }
    for (const QString& Name : SplitAttachments(E.Attachments)) {
        const QFileInfo Info(Name);
        if (!Info.isFile()) continue; // a missing attachment is skipped
        curl_mimepart* Part = curl_mime_addpart(Mime.M);
        // Streamed from the file while sending.
        curl_mime_filedata(Part, Info.absoluteFilePath().toLocal8Bit().constData());
        curl_mime_type(Part, "application/octet-stream");
        curl_mime_encoder(Part, "base64");
    }
    curl_easy_setopt(Curl.H, CURLOPT_MIMEPOST, Mime.M);
    WatchTransfer(Curl.H, ErrorBuffer, this);

    FReturnedPage = QString::number(E.ProjectItemID);
    const CURLcode Code = curl_easy_perform(Curl.H);
    if (Code != CURLE_OK)
        FErrorMsg = Code == CURLE_ABORTED_BY_CALLBACK ? QStringLiteral("Sending the email was cancelled.")
                                                      : CurlErrorText(Code, ErrorBuffer);
}

// ---- TWebAccess

TWebAccess::TWebAccess(QObject* Parent) : QObject(Parent), THWeb(std::make_unique<TThreadWeb>(this)) {}

TWebAccess::~TWebAccess() {
    THWeb.reset(); // stops and waits
}

bool TWebAccess::WaitThreadIdle() const {
    for (int Poll = 0; Poll < 90000; ++Poll) {
        if (!THWeb->Started() || THWeb->Finished() || THWeb->Suspended()) return true;
        std::this_thread::yield();
    }
    return false;
}

bool TWebAccess::StartAction(TWebActions Action) {
    if (THWeb->Started() || !WaitThreadIdle()) return false;
    FReturnedPage.clear();
    FHasError = false;
    WebAction = Action;
    THWeb->WebAction = Action;
    THWeb->FWebSite = FWebSite;
    THWeb->FFeedbackWebPage = FFeedbackWebPage;
    THWeb->FUseProxy = FUseProxy && Action != waSendEmail;
    THWeb->FProxyServer = FProxyServer;
    THWeb->FProxyPort = FProxyPort;
    THWeb->FProxyUser = FProxyUser;
    THWeb->FProxyPassword = FProxyPassword;
    THWeb->FProxyAuthType = FProxyAuthType;
    THWeb->FOptions = FOptions;
    THWeb->FReportProgress = bool(FOnWebProgress);
    THWeb->FErrorMsg.clear();
    THWeb->FReturnedPage.clear();
    THWeb->Start();
    return true;
}

bool TWebAccess::DetectSQLZelvo() {
    FWaitingtoDetect = true;
    const bool Ok = StartAction(waDetectZelvo);
    FWaitingtoDetect = false;
    return Ok;
}

bool TWebAccess::SendToClientSQLZelvo(const QStringList& WebData) {
    if (THWeb->Started()) return false;
    FWaitingonFeedback = true;
    THWeb->WebData = WebData;
    const bool Ok = StartAction(waSendFeedback);
    FWaitingonFeedback = false;
    return Ok;
}

bool TWebAccess::SendEmail(const TEmail& Email, const TSystemSettings& SystemSettings) {
    if (THWeb->Started()) return false;
    FWaitingonFeedback = true;
    THWeb->FEmail = std::make_unique<TEmail>();
    THWeb->FEmail->Assign(&Email);
    THWeb->FSysSettings = std::make_unique<TSystemSettings>();
    THWeb->FSysSettings->Assign(&SystemSettings);
    FOptions.ConnectTimeout =
        SystemSettings.ReadConnectionTimeOut() > 0 ? SystemSettings.ReadConnectionTimeOut() : FOptions.ConnectTimeout;
    FOptions.RequestTimeout =
        SystemSettings.ReadCommandTimeout() > 0 ? SystemSettings.ReadCommandTimeout() : FOptions.RequestTimeout;
    const bool Ok = StartAction(waSendEmail);
    FWaitingonFeedback = false;
    return Ok;
}

void TWebAccess::CancelRequest() {
    THWeb->Cancel();
}

void TWebAccess::WebProgress(qint64 Total, qint64 Current) {
    if (!FOnWebProgress) return;
    bool Cancel = false;
    FOnWebProgress(this, Total, Current, Cancel);
    if (Cancel) THWeb->Cancel();
}

void TWebAccess::ThreadTerminated() {
    if (WebAction == waSendFeedback || WebAction == waSendEmail) {
        FReturnedPage = THWeb->FReturnedPage;
        if (!THWeb->FErrorMsg.isEmpty()) {
            FHasError = true;
            FReturnedPage = THWeb->FErrorMsg;
        }
    } else if (WebAction == waDetectZelvo) {
        FDetectedZelvo = THWeb->FDetectedZelvo;
        FHasError = !THWeb->FErrorMsg.isEmpty();
    }
    THWeb->FEmail.reset();
    THWeb->FSysSettings.reset(); // the copy holds the mail password
    if (FOnWebCompleted) FOnWebCompleted(this);
}

bool OpenURLInBrowser(const QString& URL) {
    const QUrl Url(URL, QUrl::StrictMode);
    const QString Scheme = Url.scheme().toLower();
    if (!Url.isValid() || (Scheme != QLatin1String("http") && Scheme != QLatin1String("https"))) return false;
    return QDesktopServices::openUrl(Url);
}
