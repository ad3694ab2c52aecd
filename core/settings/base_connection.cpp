#include "core/settings/base_connection.h"

#include "core/base/errors.h"
#include "core/base/shared_routines.h"
#include "core/base/sql_literals.h"
#include "core/settings/file_schema.h"

#include <QFileInfo>

using enum SettingsTypes::TConnectType;

namespace {

bool Blank(const QString& S) {
    return S.trimmed().isEmpty();
}

template <class T> void TrackChange(T& Field, const T& Value, bool& Changed) {
    if (Field != Value) Changed = true;
    Field = Value;
}

QString ServerAndDatabase(const QString& Server, const QString& Database) {
    return Database.isEmpty() ? Server : QStringLiteral("%1:%2").arg(Server, Database);
}

} // namespace

// --- base

TBaseConnection::TBaseConnection() = default;
TBaseConnection::~TBaseConnection() = default;

void TBaseConnection::Assign(const TPersistent* Source) {
    const auto* S = As<TBaseConnection>(Source);
    if (!S) return;
    FServerName = S->FServerName;
    FUserName = S->FUserName;
    FPassword = S->FPassword;
    FSavePassword = S->FSavePassword;
    FLastErrorMsg = S->FLastErrorMsg;
    IsTarget = S->IsTarget;
    FSchemaToInclude = S->ReadSchemaToInclude();
    ObjectQuery = S->ObjectQuery;
    MaxRecords = S->MaxRecords;
    StartFrom = S->StartFrom;
    CreateInfo = S->CreateInfo;
    DM_Undefined = S->DM_Undefined;
    FLoadType = S->ReadLoadType();
    QueryFileName = S->QueryFileName;
    KeptFolder = S->KeptFolder;
    ExecScriptAction = S->ExecScriptAction;
    WarnUnchangedRows = S->WarnUnchangedRows;
    FEncrypt = S->FEncrypt;
    ConnectionTimeOut = S->ConnectionTimeOut;
    CommandTimeout = S->CommandTimeout;
    ActualVersion = S->ActualVersion;
}

QString TBaseConnection::ReadSchemaToInclude() const {
    if (Blank(FSchemaToInclude)) return QString();
    FSchemaToInclude.remove(QLatin1Char('\''));
    return QuoteCommaList(FSchemaToInclude, QStringLiteral("'"));
}

QString TBaseConnection::CleanSchemaToInclude() const {
    return QString(FSchemaToInclude).remove(QLatin1Char('\''));
}

TConnectType TBaseConnection::ConnectType() const {
    throw EZelvoError(QStringLiteral("Abstract Error"));
}

QString TBaseConnection::ConnectTypeAsStr() const {
    throw EZelvoError(QStringLiteral("Abstract Error"));
}

bool TBaseConnection::Validate(bool) const {
    return true;
}

void TBaseConnection::WriteServerName(const QString& Value) {
    TrackChange(FServerName, Value, FHasConnectChanged);
}

void TBaseConnection::WriteUserName(const QString& Value) {
    TrackChange(FUserName, Value, FHasConnectChanged);
}

void TBaseConnection::WriteDatabase(const QString& Value) {
    TrackChange(FDatabase, Value, FHasConnectChanged);
}

QStringList TBaseConnection::TakePasswords() {
    QStringList Saved{FPassword};
    FPassword.clear();
    return Saved;
}

void TBaseConnection::RestorePasswords(const QStringList& Saved) {
    if (!Saved.isEmpty()) FPassword = Saved.at(0);
}

// --- SQL Server

TSQLConnection::TSQLConnection() {
    FLoadType = ltSQLServer;
}

void TSQLConnection::Assign(const TPersistent* Source) {
    TBaseConnection::Assign(Source);
    const auto* S = As<TSQLConnection>(Source);
    if (!S) return;
    FUseWinAuth = S->FUseWinAuth;
    FDatabase = S->FDatabase;
    IsAzure = S->IsAzure;
    FLoadSystemDatabases = S->FLoadSystemDatabases;
    FDriverType = S->FDriverType;
    TrustServerCertificate = S->TrustServerCertificate;
}

QString TSQLConnection::DisplayName() const {
    return ServerAndDatabase(FServerName, FDatabase);
}

bool TSQLConnection::Validate(bool Full) const {
    if (Blank(FServerName) || !(FUseWinAuth || !Blank(FUserName))) return false;
    return !Full || !Blank(FDatabase);
}

// --- Oracle

TOracleConnection::TOracleConnection() {
    FLoadType = ltOracle;
}

void TOracleConnection::Assign(const TPersistent* Source) {
    TBaseConnection::Assign(Source);
    const auto* S = As<TOracleConnection>(Source);
    if (!S) return;
    FNameAsSID = S->FNameAsSID;
    ProxyType = S->ProxyType;
    ProxyPassword = S->ProxyPassword;
    FRole = S->FRole;
    FServiceName = S->FServiceName;
    Port = S->Port;
    ProxyClient = S->ProxyClient;
    UseProxy = S->UseProxy;
    AuthType = S->AuthType;
    FConnectStyle = S->FConnectStyle;
    FSchemaToInclude = S->ReadSchemaToInclude();
    NetworkAlias = S->NetworkAlias;
}

QString TOracleConnection::DisplayName() const {
    if (FConnectStyle == octTNS)
        return !InfoFromOracle.isEmpty() ? InfoFromOracle : QStringLiteral("%1:(Network Alias)").arg(NetworkAlias);
    return ServerAndDatabase(FServerName, FServiceName);
}

bool TOracleConnection::Validate(bool) const {
    switch (FConnectStyle) {
    case octBasic:
    case octManual:
        return Port != 0 && !Blank(FUserName) && !Blank(FPassword) && !Blank(FServiceName) && !Blank(FServerName);
    default:
        return !Blank(NetworkAlias);
    }
}

QStringList TOracleConnection::TakePasswords() {
    QStringList Saved = TBaseConnection::TakePasswords();
    Saved << ProxyPassword;
    ProxyPassword.clear();
    return Saved;
}

void TOracleConnection::RestorePasswords(const QStringList& Saved) {
    TBaseConnection::RestorePasswords(Saved);
    if (Saved.size() > 1) ProxyPassword = Saved.at(1);
}

void TOracleConnection::WriteRole(int Value) {
    TrackChange(FRole, Value, FHasConnectChanged);
}

void TOracleConnection::WriteConnectStyle(TOraConnectType Value) {
    TrackChange(FConnectStyle, Value, FHasConnectChanged);
}

void TOracleConnection::WriteServiceName(const QString& Value) {
    TrackChange(FServiceName, Value, FHasConnectChanged);
}

void TOracleConnection::WriteNameAsSID(bool Value) {
    TrackChange(FNameAsSID, Value, FHasConnectChanged);
}

// --- MySQL

TMySQLConnection::TMySQLConnection() {
    FLoadType = ltMySQL;
}

void TMySQLConnection::Assign(const TPersistent* Source) {
    TBaseConnection::Assign(Source);
    const auto* S = As<TMySQLConnection>(Source);
    if (!S) return;
    FDatabase = S->FDatabase;
    Port = S->Port;
    LoadSystemDatabases = S->LoadSystemDatabases;
    UseExternDLL = S->UseExternDLL;
    CipherList = S->CipherList;
    PPort = S->PPort;
    Cert = S->Cert;
    PPassword = S->PPassword;
    CA = S->CA;
    PHost = S->PHost;
    PUser = S->PUser;
    SSLKey = S->SSLKey;
    UseTunnel = S->UseTunnel;
    UseSSL = S->UseSSL;
    URL = S->URL;
    AltProtocol = S->AltProtocol;
    SSL_Version = S->SSL_Version;
    SSL_Cipher = S->SSL_Cipher;
}

QString TMySQLConnection::DisplayName() const {
    return ServerAndDatabase(FServerName, FDatabase);
}

bool TMySQLConnection::Validate(bool Full) const {
    if (Blank(FServerName) || Blank(FUserName) || Port == 0) return false;
    return !Full || !Blank(FDatabase);
}

QStringList TMySQLConnection::TakePasswords() {
    QStringList Saved = TBaseConnection::TakePasswords();
    Saved << PPassword;
    PPassword.clear();
    return Saved;
}

void TMySQLConnection::RestorePasswords(const QStringList& Saved) {
    TBaseConnection::RestorePasswords(Saved);
    if (Saved.size() > 1) PPassword = Saved.at(1);
}

// --- snapshot kinds

TSnapshotConnection::TSnapshotConnection() = default;

TSnapshotConnection::~TSnapshotConnection() {
    if (FFileSchema) FFileSchema->ForgetOwnerSnapshot();
}

void TSnapshotConnection::EnsureFileSchema() {
    if (!FFileSchema)
        FFileSchema = std::make_unique<TFileSchema>(FOwner, [this](ModelTypes::TLoadType T) { WriteLoadType(T); });
}

void TSnapshotConnection::Assign(const TPersistent* Source) {
    TBaseConnection::Assign(Source);
    const auto* S = As<TSnapshotConnection>(Source);
    if (!S) return;
    FFilename = S->FFilename;
    if (!FFileSchema)
        FFileSchema = std::make_unique<TFileSchema>(nullptr, [this](ModelTypes::TLoadType T) { WriteLoadType(T); });
    if (S->FFileSchema) FDatabase = S->FFileSchema->DatabaseName;
    RefreshFileSchema = false;
}

QString TSnapshotConnection::HeaderServerName() const {
    return FFileSchema ? FFileSchema->ServerName : QString();
}

QString TSnapshotConnection::HeaderDatabaseName() const {
    return FFileSchema ? FFileSchema->DatabaseName : QString();
}

QString TSnapshotConnection::DisplayName() const {
    QString Text;
    if (FServerName.isEmpty())
        Text = QStringLiteral("No Snapshot:Check Project");
    else if (!FDatabase.isEmpty())
        Text = QStringLiteral("Snapshot of %1:%2").arg(TitleCase(FServerName), FDatabase);
    else
        Text = QStringLiteral("Snapshot %1:").arg(TitleCase(FServerName));
    if (FFileSchema && FDatabase.isEmpty()) {
        if (HeaderServerName().isEmpty())
            Text = QStringLiteral("Snapshot: No Details");
        else if (HeaderDatabaseName().isEmpty())
            Text = QStringLiteral("Snapshot of %1:Lost Details").arg(TitleCase(FServerName));
        else
            Text = QStringLiteral("Snapshot of %1:%2").arg(TitleCase(FServerName), HeaderDatabaseName());
    }
    return Text;
}

QString TSnapshotConnection::FmtDisplayName() const {
    // Without a header (a connection made outside a project) the display name serves.
    if (!HeaderDatabaseName().isEmpty())
        return QStringLiteral("Snapshot of %1 on %2").arg(HeaderDatabaseName(), TitleCase(FServerName));
    return DisplayName();
}

bool TSnapshotConnection::Validate(bool Full) const {
    if (FFilename.isEmpty()) return false;
    return !Full || QFileInfo::exists(FFilename);
}

void TSnapshotConnection::WriteOwner(QObject* Value) {
    if (Value != FOwner && FFileSchema) {
        FFileSchema->ForgetOwnerSnapshot();
        FFileSchema.reset();
    }
    FOwner = Value;
    EnsureFileSchema();
}

void TSnapshotConnection::ReleaseSchema() {
    if (FFileSchema) FFileSchema->WriteSchema(nullptr);
}

bool TSnapshotConnection::IsFiltered() const {
    return FFileSchema && FFileSchema->IsFiltered;
}

QString TBackupConnection::DisplayName() const {
    if (FFileSchema) return QStringLiteral("Backup of:%1 on %2").arg(HeaderDatabaseName(), TitleCase(FServerName));
    return QStringLiteral("Backup of:%1").arg(TitleCase(FServerName));
}

QString TFoldersConnection::DisplayName() const {
    if (FFileSchema) return QStringLiteral("Folder of:%1 on %2").arg(HeaderDatabaseName(), TitleCase(FServerName));
    return QStringLiteral("Folder of:%1").arg(TitleCase(FServerName));
}

void RegisterConnectionClasses() {
    RegisterClasses({TBaseConnection::StaticClass(), TSQLConnection::StaticClass(), TOracleConnection::StaticClass(),
                     TMySQLConnection::StaticClass(), TSnapshotConnection::StaticClass(),
                     TBackupConnection::StaticClass(), TFoldersConnection::StaticClass(), TFileSchema::StaticClass()});
}
