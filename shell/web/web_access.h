#pragma once

#include "core/meta/published.h"
#include "core/settings/settings_types.h" // TWebActions
#include "shell/web/curl_request.h"

#include <QObject>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class TEmail;
class TSystemSettings;
class TWebAccess;

// What a request is for; the value travels in the result messages.
enum TWebActionType { watErrMsg = 0, watVerCheck = 8, watFeedback = 9, watProgressFeedback = 10, watSendEmail = 11 };

using TWebProg = std::function<void(QObject* Sender, qint64 Total, qint64 Current, bool& Cancel)>;

// One feedback message.
class TFeedbackData : public TPersistent {
    Q_GADGET
    ZELVO_CLASS(TFeedbackData)
    Q_PROPERTY(QString ScreenCap MEMBER ScreenCap)
    Q_PROPERTY(bool SendImage MEMBER SendImage)
    Q_PROPERTY(int FeedBackType MEMBER FeedBackType)
    Q_PROPERTY(QString Email MEMBER Email)
    Q_PROPERTY(QString Comment MEMBER Comment)
    Q_PROPERTY(bool AllowContact MEMBER AllowContact)
    Q_PROPERTY(bool Sent MEMBER Sent)

public:
    QString ScreenCap; // lower-case hexadecimal of a JPEG picture, or empty
    bool SendImage = false;
    int FeedBackType = 0;
    QString Email;
    QString Comment;
    bool AllowContact = false;
    bool Sent = false;
};

// The worker of one TWebAccess: performs one action with libcurl, then reports on the main thread. It touches only
// its own fields and its copies of the settings and the e-mail.
class TThreadWeb {
public:
    explicit TThreadWeb(TWebAccess* Owner);
    ~TThreadWeb(); // asks a running action to stop and waits for it
    TThreadWeb(const TThreadWeb&) = delete;
    TThreadWeb& operator=(const TThreadWeb&) = delete;

    void Start();
    void Cancel() { FCancel = true; }
    bool Started() const { return FStarted; }
    bool Finished() const { return FFinished; }
    bool Suspended() const { return !FThread.joinable(); }

    bool FDetectedZelvo = false;
    QString FReturnedPage;
    bool FUseSSL = true;
    std::atomic<bool> FWaitingtoDetect = false;
    std::atomic<bool> FStarted = false;
    QStringList WebData;
    int FProxyPort = 0;
    QString FProxyPassword;
    QString FProxyUser;
    bool FUseProxy = false;
    QString FErrorMsg;
    bool FFatalError = false;
    QString FProxyServer;
    QString FWebSite;
    QString FFeedbackWebPage;
    bool FReportProgress = false; // forward progress to the owner's OnWebProgress
    std::unique_ptr<TSystemSettings> FSysSettings;
    std::unique_ptr<TEmail> FEmail;
    int FProxyAuthType = 0;
    TWebActions WebAction = waDetectZelvo;
    TCurlOptions FOptions; // time-outs and the extra certificate file; the proxy is filled from the fields above

    // The libcurl progress callback; also where Cancel is seen.
    int Progress(qint64 Total, qint64 Current);

private:
    void Execute();
    void DetectZelvo();
    void SendFeedback();
    void SendMail();
    TCurlOptions HttpOptions() const;
    QString CannotConnect(const QString& Reason) const;

    TWebAccess* FOwner;
    std::jthread FThread;
    std::atomic<bool> FFinished = false;
    std::atomic<bool> FCancel = false;
    qint64 FLastTotal = -1;
    qint64 FLastCurrent = -1;
};

// One request to the web service or one e-mail, on its own thread. Used from the main thread only.
class TWebAccess : public QObject {
    Q_OBJECT

public:
    explicit TWebAccess(QObject* Parent = nullptr);
    ~TWebAccess() override;

    // Each returns false when the thread stays busy and the request is not started.
    bool DetectSQLZelvo();
    bool SendToClientSQLZelvo(const QStringList& WebData);
    bool SendEmail(const TEmail& Email, const TSystemSettings& SystemSettings);
    void CancelRequest();
    bool Started() const { return THWeb->Started(); }
    bool Finished() const { return THWeb->Finished(); }

    QString FReturnedPage;
    bool FWaitingtoDetect = false;
    bool FWaitingonFeedback = false;
    std::unique_ptr<TThreadWeb> THWeb;
    bool FDetectedZelvo = false;
    std::function<void(TWebAccess* Sender)> FOnWebCompleted;
    int FProxyPort = 0;
    QString FProxyPassword;
    QString FProxyUser;
    QString FProxyServer;
    bool FUseProxy = false;
    QString FWebSite;
    QString FFeedbackWebPage;
    TWebActionType FActionType = watErrMsg;
    bool FHasError = false;
    TWebProg FOnWebProgress;
    int FProxyAuthType = 0;
    TWebActions WebAction = waDetectZelvo;
    TCurlOptions FOptions; // time-outs and the extra certificate file

private:
    friend class TThreadWeb;
    bool StartAction(TWebActions Action);
    bool WaitThreadIdle() const;
    void WebProgress(qint64 Total, qint64 Current);
    void ThreadTerminated();
};

// Opens an http or https address in the user's browser; anything else is refused.
bool OpenURLInBrowser(const QString& URL);
