#pragma once

#include "shell/web/web_access.h"

#include <QString>
#include <QStringList>
#include <memory>

class TEmail;
class TMessageReceiver;
class TSettingsStore;
class TSystemSettings;

// SQLZelvoErrors.log in the settings' log folder (the temporary folder without one): where errors are appended.
QString ErrorLogFileName(const TSystemSettings* Settings);
// A failure of an unattended run: written to standard error and appended, with the time, to the error log, so what
// a scheduler captured and the log agree.
void WriteRunError(const TSystemSettings* Settings, const QString& Text);
// Text appended, with the time, to the error log LogFile.
void AppendErrorLog(const QString& LogFile, const QString& Text);

// The folder settings of the machine settings; only the folders are read and written.
struct TV6RegData {
    QString AppFolder;
    QString ProjectFolder;
    QString TmpDataFolder;
    QString ReportFolder;
    QString ScriptFolder;
    bool CheckForUpdates = true;
    bool UseProxy = false;
    QString ProxyServer;
    QString UserName;
    QString Password;
    int ProxyPort = 0;
    int DefaultProjectType = 1;
};

// Machine-setting values of the web service; the service is off unless all three are set.
inline constexpr char kWebServiceUrlValue[] = "Web Service URL";         // https://host[:port]/page
inline constexpr char kWebServiceActionsValue[] = "Web Service Actions"; // error,feedback,version-check codes
inline constexpr char kWebServiceIDKeyValue[] = "Web Service ID Key";
inline constexpr char kWebCAFileValue[] = "Web CA File"; // extra trusted certificates for HTTPS and SMTP
inline constexpr char kInstallIDValue[] = "Install ID";  // random, made on first use
// Seconds a quiet run may go without a run event before its watchdog ends it (-1); 1800 when absent.
inline constexpr char kQuietRunTimeoutValue[] = "Quiet Run Timeout";
inline constexpr int kDefaultQuietRunTimeout = 1800;

// The application details: the program's folders from the machine settings, its version, and the requests to the
// web service and e-mails, whose results reach the caller as messages 12049, 12050 and 12052. Main thread only.
class TRegDetails {
public:
    TRegDetails(const QString& AppName, TSettingsStore* Store, TSystemSettings* Settings);
    ~TRegDetails(); // stops a running request

    // The five folders: stored values, else the defaults below the special folders. False when no special
    // folder can be read.
    bool LoadFolderDetails();
    void LoadStdRegInfo();
    bool SaveStdRegInfo();
    // Creates missing project and script folders; writes the stored values when none exist yet.
    void ZelvoSnapSetup();
    // The folders of a settings file not yet written, as the configurator chooses them: reports and scripts in
    // Reports/ and Script/ below the project folder, the error log in the project folder, compare data in the
    // user's data folder.
    void WriteDefaultFolders(TSystemSettings& Settings) const;
    // Writes "Project Folder" when the machine settings hold none; true when they hold one afterwards.
    bool RecordProjectFolder(const QString& Folder);
    // The machine settings file, or empty without a store.
    QString StoreFileName() const;

    const QString& ProjectFolder() const { return FProjectFolder; }
    const QString& AppName() const { return FAppName; }
    QString ZelvoAppFolder() const { return Folder(StdRegInfo.AppFolder); }
    QString ZelvoProjectFolder() const { return Folder(StdRegInfo.ProjectFolder); }
    QString ZelvoReportFolder() const { return Folder(StdRegInfo.ReportFolder); }
    QString ZelvoScriptFolder() const { return Folder(StdRegInfo.ScriptFolder); }
    QString ZelvoTmpDataFolder() const { return Folder(StdRegInfo.TmpDataFolder); }
    void WriteZelvoProjectFolder(const QString& Value);

    static QString GetProductName(bool WithVersion);
    // Product name, "-", version, from the build's constants.
    static QString AppVersion();
    // One of the maker's addresses ("Support Site", "Privacy Page", "Help Site", "Snapshot Help Page") from the
    // machine settings; empty when not set, as there is no built-in one.
    QString MakerAddress(const QString& Name) const;

    // The web service as configured in the machine settings; false (service off) when any part is missing.
    bool WebServiceConfigured() const;
    // The service's address for notes: "https://" and its host.
    QString WebServiceAddress() const;
    bool GenWebAccess();
    // Error report: always to standard error and the local log; to the service only when it is configured.
    void SendError(const QString& Msg, int ErrID, bool AllowContact, const QString& Email);
    void SendFeedback(TFeedbackData& Data, TWebProg Progress, TMessageReceiver* MainWindow);
    // The new-version check; the answer comes as 12050 with 8 or -8. False when it is not sent.
    bool SendVersionCheck(TMessageReceiver* Caller);
    void SendEmail(TMessageReceiver* Caller, const TEmail& Email, const TSystemSettings& Settings);
    void CanConnecToSQLZelvo(TMessageReceiver* Caller);
    // A caller that goes away before its answer arrives.
    void ForgetCaller(TMessageReceiver* Caller);
    bool WebAccessRunning(bool ForceClose);
    void CancelFeedback();
    void ClearError() { FErrorText.clear(); }
    const QString& ErrorText() const { return FErrorText; }
    TWebAccess* CurrentRequest() const { return WebAccess.get(); }

    // The message of a new-version answer: empty, the text after the first ":", or the whole answer.
    static bool IsNewVersionAvailable(const QString& Page, QString& Msg);

    // The form fields of the three requests, in the order the service reads them.
    QStringList ErrorFields(const QString& Msg, int ErrID, bool AllowContact, const QString& Email) const;
    QStringList FeedbackFields(const TFeedbackData& Data) const;
    QStringList VersionCheckFields() const;

    static QByteArray Encrypt(const QString& SourceValue, const QString& Password);
    static QString EncryptTo64(const QString& SourceValue, const QString& Password);
    static QString EncryptToHex(const QString& SourceValue, const QString& Password);

    // Where SendError appends its reports.
    QString ErrorLogFileName() const;
    // What "Copy Text" of the error form appends: the usage, thread and debug traces.
    static QString DiagnosticText();

    TV6RegData StdRegInfo;
    QString MachineAppData;
    QString UserAppData;
    QString MyDocFolder;
    bool FNoRegEntry = true;

private:
    struct TWebService {
        QString Site;
        QString Page;
        QStringList Actions;
        QString IDKey;
    };
    static QString Folder(const QString& Stored);
    TWebService ReadWebService() const;
    QStringList CommonFields(int ActionIndex) const;
    QString InstallID() const;
    void WebAccessDone(TWebAccess* Sender);

    QString FAppName;
    TSettingsStore* FStore;
    TSystemSettings* FSettings;
    QString FProjectFolder;
    QString FErrorText;
    std::unique_ptr<TWebAccess> WebAccess;
    TMessageReceiver* FCaller = nullptr;
};
