#include "shell/reg_details.h"

#include "core/base/shared_routines.h"
#include "core/base/usage_trace.h"
#include "core/crypto/hash_manager.h"
#include "core/project/message_bus.h"
#include "core/project/message_ids.h"
#include "core/settings/system_settings.h"
#include "platform/os/settings_store.h"
#include "platform/os/whole_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QThread>
#include <QUrl>
#include <QUuid>
#include <cryptopp/aes.h>
#include <cryptopp/modes.h>
#include <cstdio>

#ifndef ZELVO_VERSION
#define ZELVO_VERSION "6.0"
#endif

namespace {

// Our product identifier: the RipeMD-128 digest of a fixed GUID text.
constexpr char kProductGuid[] = "5d0c9f3e-7a41-4b2e-9c68-1f3a2e7d4b90";

QString TrimmedFolder(const QString& Path) {
    return WithDelimiter(Path.trimmed());
}

QString UserName() {
    QString Name = qEnvironmentVariable("USER");
    if (Name.isEmpty()) Name = qEnvironmentVariable("USERNAME");
    return Name;
}

} // namespace

TRegDetails::TRegDetails(const QString& AppName, TSettingsStore* Store, TSystemSettings* Settings)
    : FAppName(AppName), FStore(Store), FSettings(Settings) {}

TRegDetails::~TRegDetails() {
    WebAccessRunning(true);
    WebAccess.reset();
}

QString TRegDetails::Folder(const QString& Stored) {
    return TrimmedFolder(Stored).left(255);
}

void TRegDetails::WriteZelvoProjectFolder(const QString& Value) {
    StdRegInfo.ProjectFolder = TrimmedFolder(Value).left(255);
    FProjectFolder = StdRegInfo.ProjectFolder;
}

void TRegDetails::LoadStdRegInfo() {
    StdRegInfo = TV6RegData();
    FNoRegEntry = !FStore || (!FStore->ValueExists(kProgramKey, kAppLocationValue) &&
                              !FStore->ValueExists(kProgramKey, kProjectFolderValue));
    if (FNoRegEntry) return;
    StdRegInfo.AppFolder = FStore->ReadString(kProgramKey, kAppLocationValue).left(255);
    StdRegInfo.ProjectFolder = FStore->ReadString(kProgramKey, kProjectFolderValue).left(255);
}

bool TRegDetails::LoadFolderDetails() {
    AddTrace(7201);
    MachineAppData = TrimmedFolder(CommonAppDataFolder());
    UserAppData = TrimmedFolder(LocalAppDataFolder());
    MyDocFolder = TrimmedFolder(DocumentsFolder());
    LoadStdRegInfo();
    TV6RegData& R = StdRegInfo;
    R.AppFolder = TrimmedFolder(R.AppFolder);
    if (R.AppFolder.isEmpty()) R.AppFolder = TrimmedFolder(ProgramFilesFolder()) + QStringLiteral("SQL Zelvo V6/");
    R.ProjectFolder = TrimmedFolder(R.ProjectFolder);
    if (R.ProjectFolder.isEmpty()) R.ProjectFolder = MyDocFolder + QStringLiteral("SQL QRVSM/");
    R.TmpDataFolder = TrimmedFolder(R.TmpDataFolder);
    if (R.TmpDataFolder.isEmpty()) R.TmpDataFolder = UserAppData + QStringLiteral("SQL QRVSM/Temp/");
    if (R.ReportFolder.trimmed().isEmpty()) R.ReportFolder = R.ProjectFolder + QStringLiteral("Reports/");
    if (R.ScriptFolder.trimmed().isEmpty()) R.ScriptFolder = R.ProjectFolder + QStringLiteral("Script/");
    FProjectFolder = R.ProjectFolder;
    return !(MachineAppData.isEmpty() && UserAppData.isEmpty() && MyDocFolder.isEmpty());
}

bool TRegDetails::SaveStdRegInfo() {
    return FStore && FStore->WriteString(kProgramKey, kAppLocationValue, StdRegInfo.AppFolder) &&
           FStore->WriteString(kProgramKey, kProjectFolderValue, StdRegInfo.ProjectFolder);
}

void TRegDetails::ZelvoSnapSetup() {
    for (const QString& F : {ZelvoProjectFolder(), ZelvoScriptFolder()})
        if (!F.isEmpty()) QDir().mkpath(F);
    if (FStore && !FStore->ValueExists(kProgramKey, kProjectFolderValue)) SaveStdRegInfo();
}

void TRegDetails::WriteDefaultFolders(TSystemSettings& Settings) const {
    Settings.WriteProjectFolder(StdRegInfo.ProjectFolder);
    Settings.WriteTempfolder(StdRegInfo.TmpDataFolder);
    Settings.WriteScriptfolder(StdRegInfo.ScriptFolder);
    Settings.WriteReportfolder(StdRegInfo.ReportFolder);
    Settings.WriteLogFolder(StdRegInfo.ProjectFolder);
}

bool TRegDetails::RecordProjectFolder(const QString& Folder) {
    if (!FStore) return false;
    if (FStore->ValueExists(kProgramKey, kProjectFolderValue)) return true;
    // App Location stays the configurator's: it installs the program where that value points.
    return FStore->WriteString(kProgramKey, kProjectFolderValue, TrimmedFolder(Folder));
}

QString TRegDetails::StoreFileName() const {
    return FStore ? FStore->FileName() : QString();
}

QString TRegDetails::GetProductName(bool WithVersion) {
    return WithVersion ? QStringLiteral("SQL Zelvo ") + QStringLiteral(ZELVO_VERSION) : QStringLiteral("SQL Zelvo");
}

QString TRegDetails::AppVersion() {
    return QStringLiteral("QRVSM-") + QStringLiteral(ZELVO_VERSION);
}

QString TRegDetails::DiagnosticText() {
    return QStringLiteral("Trace: ") + TraceToText() + QStringLiteral("\nThreads: ") + ThreadTraceToText() +
           QStringLiteral("\nDebug: ") + DebugTraceToText();
}

QString ErrorLogFileName(const TSystemSettings* Settings) {
    const QString Folder = Settings ? Settings->ReadLogFolder() : QString();
    return IncludeTrailingPathDelimiter(Folder.isEmpty() ? QDir::tempPath() : Folder) +
           QStringLiteral("SQLZelvoErrors.log");
}

void WriteRunError(const TSystemSettings* Settings, const QString& Text) {
    std::fprintf(stderr, "%s\n", Text.toLocal8Bit().constData());
    std::fflush(stderr);
    AppendErrorLog(ErrorLogFileName(Settings), Text);
}

void AppendErrorLog(const QString& LogFile, const QString& Text) {
    // It holds the statements that failed: a new log is its owner's alone.
    QString Ignored;
    CreateNewFile(LogFile, Ignored, true);
    QFile Log(LogFile);
    if (Log.open(QIODevice::Append | QIODevice::Text))
        Log.write((QDateTime::currentDateTime().toString(Qt::ISODate) + u' ' + Text + u'\n').toUtf8());
}

QString TRegDetails::ErrorLogFileName() const {
    return ::ErrorLogFileName(FSettings);
}

// ---- the web service

TRegDetails::TWebService TRegDetails::ReadWebService() const {
    TWebService W;
    if (!FStore) return W;
    const QUrl Url(FStore->ReadString(kProgramKey, kWebServiceUrlValue).trimmed(), QUrl::StrictMode);
    // Only https: the reports carry the usage trace and the install identifier.
    if (!Url.isValid() || Url.scheme().toLower() != QLatin1String("https") || Url.host().isEmpty()) return W;
    QStringList Actions;
    for (const QString& A : FStore->ReadString(kProgramKey, kWebServiceActionsValue).split(QLatin1Char(',')))
        Actions << A.trimmed();
    const QString Key = FStore->ReadString(kProgramKey, kWebServiceIDKeyValue);
    if (Actions.size() != 3 || Actions.contains(QString()) || Key.isEmpty()) return W;
    W.Site = Url.port() > 0 ? QStringLiteral("%1:%2").arg(Url.host()).arg(Url.port()) : Url.host();
    W.Page = Url.path(QUrl::FullyEncoded).mid(1);
    if (Url.hasQuery()) W.Page += QLatin1Char('?') + Url.query(QUrl::FullyEncoded);
    W.Actions = Actions;
    W.IDKey = Key;
    return W;
}

bool TRegDetails::WebServiceConfigured() const {
    return !ReadWebService().Site.isEmpty();
}

QString TRegDetails::WebServiceAddress() const {
    return QStringLiteral("https://") + ReadWebService().Site;
}

bool TRegDetails::GenWebAccess() {
    if (WebAccess && WebAccess->Started() && !WebAccess->Finished()) return false;
    WebAccess.reset();
    WebAccess = std::make_unique<TWebAccess>();
    WebAccess->FOnWebCompleted = [this](TWebAccess* Sender) { WebAccessDone(Sender); };
    if (FSettings) {
        if (FSettings->ReadHTTP_Proxy_Active()) {
            WebAccess->FUseProxy = true;
            WebAccess->FProxyServer = FSettings->ReadHTTP_Proxy();
            WebAccess->FProxyUser = FSettings->ReadHTTP_User();
            WebAccess->FProxyPassword = FSettings->ReadHTTP_Password();
            WebAccess->FProxyPort = FSettings->ReadHTTP_Port();
            WebAccess->FProxyAuthType = FSettings->ReadHTTP_Proxy_Type();
        }
        if (FSettings->ReadConnectionTimeOut() > 0)
            WebAccess->FOptions.ConnectTimeout = FSettings->ReadConnectionTimeOut();
        if (FSettings->ReadCommandTimeout() > 0) WebAccess->FOptions.RequestTimeout = FSettings->ReadCommandTimeout();
    }
    if (FStore) WebAccess->FOptions.CAFile = FStore->ReadString(kProgramKey, kWebCAFileValue).trimmed();
    const TWebService W = ReadWebService();
    WebAccess->FWebSite = W.Site;
    WebAccess->FFeedbackWebPage = W.Page;
    return true;
}

QString TRegDetails::InstallID() const {
    if (!FStore) return QString();
    QString ID = FStore->ReadString(kProgramKey, kInstallIDValue);
    if (ID.isEmpty()) {
        ID = QUuid::createUuid().toString(QUuid::WithoutBraces);
        FStore->WriteString(kProgramKey, kInstallIDValue, ID);
    }
    return ID;
}

QStringList TRegDetails::CommonFields(int ActionIndex) const {
    const TWebService W = ReadWebService();
    const QString ID = InstallID();
    const QString UserDigest =
        QString::fromLatin1(THashManager::DigestOf(THashClass::hcRipeMD128, (ID + UserName()).toUtf8()).toHex());
    const QString Ident =
        QString::fromLatin1(THashManager::DigestOf(THashClass::hcRipeMD128, QByteArray(kProductGuid)).toHex());
    return {QStringLiteral("ident=") + Ident, QStringLiteral("action=") + W.Actions.value(ActionIndex),
            QStringLiteral("ID=") + EncryptToHex(ID, W.IDKey),
            QStringLiteral("UserID=") + EncryptToHex(UserDigest, W.IDKey)};
}

QStringList TRegDetails::ErrorFields(const QString& Msg, int ErrID, bool AllowContact, const QString& Email) const {
    return CommonFields(0) + QStringList{QStringLiteral("errmsg=") + Msg,
                                         QStringLiteral("errid=") + QString::number(ErrID),
                                         QStringLiteral("EM=") + Email,
                                         QStringLiteral("version=") + AppVersion(),
                                         QStringLiteral("comment=") + TraceToText(),
                                         QStringLiteral("AC=") + (AllowContact ? "yes" : "no")};
}

QStringList TRegDetails::FeedbackFields(const TFeedbackData& Data) const {
    QStringList F = CommonFields(1);
    F << QStringLiteral("trc=") + TraceToText() << QStringLiteral("EM=") + Data.Email
      << QStringLiteral("version=") + AppVersion() << QStringLiteral("comment=") + Data.Comment
      << QStringLiteral("FBT=") + QString::number(Data.FeedBackType) << QStringLiteral("version=") + AppVersion();
    if (!Data.ScreenCap.isEmpty())
        F << QStringLiteral("cap=") + Data.ScreenCap
          << QStringLiteral("capsz=") + QString::number(Data.ScreenCap.size() + 1);
    F << QStringLiteral("AC=") + (Data.AllowContact ? "yes" : "no");
    return F;
}

QStringList TRegDetails::VersionCheckFields() const {
    return CommonFields(2) << QStringLiteral("version=") + AppVersion();
}

void TRegDetails::SendError(const QString& Msg, int ErrID, bool AllowContact, const QString& Email) {
    AddTrace(7210);
    QString Report;
    QTextStream Out(&Report);
    Out << QDateTime::currentDateTime().toString(Qt::ISODate) << " error report " << ErrID << ": " << Msg << '\n'
        << "comment: " << TraceToText() << '\n';
    if (AllowContact) Out << "contact: " << Email << '\n';
    std::fputs(Report.toLocal8Bit().constData(), stderr);
    QFile Log(ErrorLogFileName());
    if (Log.open(QIODevice::Append | QIODevice::Text)) Log.write(Report.toUtf8());
    if (!WebServiceConfigured() || !GenWebAccess()) return;
    FCaller = nullptr; // error reports get no answer
    WebAccess->FActionType = watErrMsg;
    WebAccess->SendToClientSQLZelvo(ErrorFields(Msg, ErrID, AllowContact, Email));
}

void TRegDetails::SendFeedback(TFeedbackData& Data, TWebProg Progress, TMessageReceiver* MainWindow) {
    if (!WebServiceConfigured()) {
        if (MainWindow) {
            TMessageRec M = MakeMessageRec(ZM_WebReturned, -watFeedback, 0);
            M.Text = QStringLiteral("Feedback cannot be sent: no web service is configured");
            MainWindow->HandleMessage(M);
        }
        return;
    }
    if (!GenWebAccess()) return;
    FCaller = MainWindow;
    WebAccess->FActionType = watFeedback;
    WebAccess->FOnWebProgress = std::move(Progress);
    if (WebAccess->SendToClientSQLZelvo(FeedbackFields(Data))) Data.Sent = true;
}

bool TRegDetails::SendVersionCheck(TMessageReceiver* Caller) {
    if (!WebServiceConfigured() || !GenWebAccess()) return false;
    FCaller = Caller;
    WebAccess->FActionType = watVerCheck;
    return WebAccess->SendToClientSQLZelvo(VersionCheckFields());
}

void TRegDetails::SendEmail(TMessageReceiver* Caller, const TEmail& Email, const TSystemSettings& Settings) {
    if (!GenWebAccess()) {
        if (Caller) {
            TMessageRec M = MakeMessageRec(ZM_EmailSent, -watSendEmail, 0);
            M.Text = QStringLiteral("Another web request is still running.");
            Caller->HandleMessage(M);
        }
        return;
    }
    FCaller = Caller;
    WebAccess->FActionType = watSendEmail;
    WebAccess->SendEmail(Email, Settings);
}

void TRegDetails::CanConnecToSQLZelvo(TMessageReceiver* Caller) {
    if (!WebServiceConfigured()) {
        // Off: nothing leaves the program.
        if (Caller) {
            TMessageRec M = MakeMessageRec(ZM_ServiceReachable, 0, 0);
            Caller->HandleMessage(M);
        }
        return;
    }
    if (!GenWebAccess()) return;
    FCaller = Caller;
    WebAccess->DetectSQLZelvo();
}

void TRegDetails::ForgetCaller(TMessageReceiver* Caller) {
    if (FCaller == Caller) FCaller = nullptr;
}

void TRegDetails::WebAccessDone(TWebAccess* Sender) {
    TMessageReceiver* Caller = FCaller;
    if (!Caller) return;
    switch (Sender->WebAction) {
    case waDetectZelvo: {
        TMessageRec M = MakeMessageRec(ZM_ServiceReachable, Sender->FDetectedZelvo ? 1 : 0, 0);
        Caller->HandleMessage(M);
        break;
    }
    case waSendFeedback: {
        TMessageRec M =
            MakeMessageRec(ZM_WebReturned, Sender->FHasError ? -Sender->FActionType : Sender->FActionType, 0);
        M.Text = Sender->FReturnedPage;
        Caller->HandleMessage(M);
        break;
    }
    case waSendEmail: {
        const qintptr ID = Sender->FHasError ? 0 : Sender->FReturnedPage.toLongLong();
        TMessageRec M = MakeMessageRec(ZM_EmailSent, Sender->FHasError ? -watSendEmail : watSendEmail, ID);
        if (Sender->FHasError) M.Text = Sender->FReturnedPage;
        Caller->HandleMessage(M);
        break;
    }
    case waGetAPage:
        break;
    }
}

bool TRegDetails::WebAccessRunning(bool ForceClose) {
    auto Running = [this] { return WebAccess && WebAccess->Started() && !WebAccess->Finished(); };
    if (!Running() || !ForceClose) return Running();
    for (int Attempt = 0; Attempt < 10001 && Running(); ++Attempt) {
        WebAccess->CancelRequest();
        QThread::msleep(1);
    }
    return Running();
}

void TRegDetails::CancelFeedback() {
    if (WebAccess) WebAccess->CancelRequest();
}

bool TRegDetails::IsNewVersionAvailable(const QString& Page, QString& Msg) {
    const QString Answer = Page.trimmed();
    Msg.clear();
    if (Answer.isEmpty() || Answer.size() > 1024) return false;
    const qsizetype Colon = Answer.indexOf(QLatin1Char(':'));
    Msg = Colon >= 0 ? Answer.mid(Colon + 1) : Answer;
    return !Msg.isEmpty();
}

// ---- cipher

QByteArray TRegDetails::Encrypt(const QString& SourceValue, const QString& Password) {
    AddTrace(7221);
    if (SourceValue.isEmpty()) return QByteArray();
    const QByteArray Key = THashManager::DigestOf(THashClass::hcRipeMD128, Password.toLocal8Bit()).toHex();
    QByteArray Data = SourceValue.toLocal8Bit();
    Data.append(16 - Data.size() % 16, '\0'); // a whole block of zeros when already aligned
    QByteArray Out(Data.size(), '\0');
    CryptoPP::ECB_Mode<CryptoPP::AES>::Encryption Cipher(reinterpret_cast<const CryptoPP::byte*>(Key.constData()),
                                                         size_t(Key.size()));
    Cipher.ProcessData(reinterpret_cast<CryptoPP::byte*>(Out.data()),
                       reinterpret_cast<const CryptoPP::byte*>(Data.constData()), size_t(Data.size()));
    return Out;
}

QString TRegDetails::EncryptTo64(const QString& SourceValue, const QString& Password) {
    return SourceValue.isEmpty() ? SourceValue : QString::fromLatin1(Encrypt(SourceValue, Password).toBase64());
}

QString TRegDetails::EncryptToHex(const QString& SourceValue, const QString& Password) {
    return SourceValue.isEmpty() ? SourceValue : QString::fromLatin1(Encrypt(SourceValue, Password).toHex());
}

QString TRegDetails::MakerAddress(const QString& Name) const {
    return FStore ? FStore->ReadString(QLatin1String(kProgramKey), Name) : QString();
}
