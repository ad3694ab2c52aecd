#pragma once

// One side of a project: where its schema or rows come from. Connections hold no open server link; the loaders
// read them. Every class is created by its class name (the project file names it).

#include "core/base/model_types.h"
#include "core/meta/published.h"
#include "core/settings/settings_types.h"

#include <memory>

class QObject;
class TFileSchema;

class TBaseConnection : public TPersistent {
    Q_GADGET
    ZELVO_CLASS(TBaseConnection)
    Q_PROPERTY(QString ServerName READ ReadServerName WRITE WriteServerName)
    Q_PROPERTY(QString UserName READ ReadUserName WRITE WriteUserName)
    Q_PROPERTY(QString Password READ ReadPassword WRITE WritePassword)
    Q_PROPERTY(bool SavePassword READ ReadSavePassword WRITE WriteSavePassword)
    Q_PROPERTY(QString SchemaToInclude READ ReadSchemaToInclude WRITE WriteSchemaToInclude)
    Q_PROPERTY(ModelTypes::TLoadType LoadType READ ReadLoadType WRITE WriteLoadType)
    Q_PROPERTY(bool Encrypt READ ReadEncrypt WRITE WriteEncrypt)
    Q_PROPERTY(int ConnectionTimeOut MEMBER ConnectionTimeOut)
    Q_PROPERTY(int CommandTimeout MEMBER CommandTimeout)
    Q_PROPERTY(QString ActualVersion MEMBER ActualVersion)

public:
    TBaseConnection();
    ~TBaseConnection() override;

    void Assign(const TPersistent* Source) override;

    virtual QString ReadSchemaToInclude() const;
    virtual bool ReadNeedsPassword() const { return !FSavePassword; }
    virtual TLoadType ReadLoadType() const { return FLoadType; }
    virtual void WriteLoadType(TLoadType Value) { FLoadType = Value; }
    virtual QString FmtDisplayName() const { return DisplayName(); }
    virtual QString DisplayName() const { return FServerName; }
    virtual QString ShortDisplayName() const { return FServerName; }
    // Throws for the base and the file-based kinds, which have no kind of their own.
    virtual TConnectType ConnectType() const;
    virtual QString ConnectTypeAsStr() const;
    // Never throws: false for incomplete settings.
    virtual bool Validate(bool Full) const;

    QString ReadServerName() const { return FServerName; }
    void WriteServerName(const QString& Value);
    QString ReadUserName() const { return FUserName; }
    void WriteUserName(const QString& Value);
    QString ReadPassword() const { return FPassword; }
    void WritePassword(const QString& Value) { FPassword = Value; }
    bool ReadSavePassword() const { return FSavePassword; }
    void WriteSavePassword(bool Value) { FSavePassword = Value; }
    void WriteSchemaToInclude(const QString& Value) { FSchemaToInclude = Value; }
    QString CleanSchemaToInclude() const;
    bool ReadEncrypt() const { return FEncrypt; }
    void WriteEncrypt(bool Value) { FEncrypt = Value; }
    bool ReadHasConnectChanged() const { return FHasConnectChanged; }
    void WriteHasConnectChanged(bool Value) { FHasConnectChanged = Value; }
    QString ReadDatabase() const { return FDatabase; }
    void WriteDatabase(const QString& Value);

    bool NeedsPassword() const { return ReadNeedsPassword(); }
    TLoadType LoadType() const { return ReadLoadType(); }
    QString SchemaToInclude() const { return ReadSchemaToInclude(); }
    const QString& LastErrorMsg() const { return FLastErrorMsg; }
    void WriteLastErrorMsg(const QString& Value) { FLastErrorMsg = Value; }
    QString ClearPassword() const { return FPassword; }
    QString ActualPassword() const { return FPassword; }
    void WriteActualPassword(const QString& Value) { FPassword = Value; }
    virtual QString LeftBracket() const { return QString(); }
    virtual QString RightBracket() const { return QString(); }

    // Empties every password the connection holds (the user's and any proxy or tunnel password) and answers what
    // was there, for a file saved without passwords; RestorePasswords puts them back.
    virtual QStringList TakePasswords();
    virtual void RestorePasswords(const QStringList& Saved);

    int ConnectionTimeOut = 0;
    int CommandTimeout = 0;
    QString ActualVersion = QStringLiteral("Not Detected");
    bool IsTarget = false;
    TExecScriptAction ExecScriptAction = esaRunQuery;
    // A data script runs: its one-row UPDATE or DELETE that changes no row is reported as a warning.
    bool WarnUnchangedRows = false;
    QString ObjectQuery;
    QString QueryFileName;
    // Where a run of ObjectQuery keeps the statements that restore what it took off, should it end before them;
    // not stored.
    QString KeptFolder;
    int MaxRecords = -1;
    int StartFrom = 1;
    bool IsSlowConnect = false;
    int FetchRows = 1;
    int OvrCmdTimeout = 800;
    QString CreateInfo;
    bool DM_Undefined = false;
    bool UseExternDLL = false;

protected:
    QString FServerName;
    QString FUserName;
    QString FPassword;
    bool FSavePassword = false;
    mutable QString FSchemaToInclude;
    TLoadType FLoadType = ltSQLServer;
    bool FEncrypt = false;
    bool FHasConnectChanged = false;
    QString FDatabase;
    QString FLastErrorMsg;
};

class TSQLConnection : public TBaseConnection {
    Q_GADGET
    ZELVO_CLASS(TSQLConnection)
    Q_PROPERTY(bool UseWinAuth READ ReadUseWinAuth WRITE WriteUseWinAuth)
    Q_PROPERTY(bool IsAzure MEMBER IsAzure)
    Q_PROPERTY(QString Database READ ReadDatabase WRITE WriteDatabase)
    Q_PROPERTY(SettingsTypes::TADODriverType DriverType READ ReadDriverType WRITE WriteDriverType)
    Q_PROPERTY(bool LoadSystemDatabases READ ReadLoadSystemDatabases WRITE WriteLoadSystemDatabases)
    Q_PROPERTY(bool TrustServerCertificate MEMBER TrustServerCertificate)

public:
    TSQLConnection();
    void Assign(const TPersistent* Source) override;

    bool ReadNeedsPassword() const override { return !(FUseWinAuth || FSavePassword); }
    TLoadType ReadLoadType() const override { return ltSQLServer; }
    QString DisplayName() const override;
    QString ShortDisplayName() const override { return FDatabase; }
    TConnectType ConnectType() const override { return SettingsTypes::ctSQLServer; }
    QString ConnectTypeAsStr() const override { return QStringLiteral("SQL Server"); }
    bool Validate(bool Full) const override;
    QString LeftBracket() const override { return QStringLiteral("["); }
    QString RightBracket() const override { return QStringLiteral("]"); }

    bool ReadUseWinAuth() const { return FUseWinAuth; }
    void WriteUseWinAuth(bool Value) { FUseWinAuth = Value; }
    TADODriverType ReadDriverType() const { return FDriverType; }
    void WriteDriverType(TADODriverType Value) { FDriverType = Value; }
    bool ReadLoadSystemDatabases() const { return FLoadSystemDatabases; }
    void WriteLoadSystemDatabases(bool Value) { FLoadSystemDatabases = Value; }

    bool IsAzure = false;
    // An encrypted session accepts the server's certificate unchecked; off, so the certificate is checked.
    bool TrustServerCertificate = false;

private:
    bool FUseWinAuth = true;
    TADODriverType FDriverType = adtUnknown;
    bool FLoadSystemDatabases = false;
};

class TOracleConnection : public TBaseConnection {
    Q_GADGET
    ZELVO_CLASS(TOracleConnection)
    Q_PROPERTY(int Port MEMBER Port)
    Q_PROPERTY(int Role READ ReadRole WRITE WriteRole)
    Q_PROPERTY(SettingsTypes::TOraConnectType ConnectStyle READ ReadConnectStyle WRITE WriteConnectStyle)
    Q_PROPERTY(QString ServiceName READ ReadServiceName WRITE WriteServiceName)
    Q_PROPERTY(bool NameAsSID READ ReadNameAsSID WRITE WriteNameAsSID)
    Q_PROPERTY(int AuthType MEMBER AuthType)
    Q_PROPERTY(bool UseProxy MEMBER UseProxy)
    Q_PROPERTY(int ProxyType MEMBER ProxyType)
    Q_PROPERTY(QString ProxyClient MEMBER ProxyClient)
    Q_PROPERTY(QString ProxyPassword MEMBER ProxyPassword)
    Q_PROPERTY(QString NetworkAlias MEMBER NetworkAlias)
    Q_PROPERTY(QString InfoFromOracle MEMBER InfoFromOracle)

public:
    TOracleConnection();
    void Assign(const TPersistent* Source) override;

    // Like the other server kinds: a password that is not saved is asked for.
    bool ReadNeedsPassword() const override { return !FSavePassword; }
    TLoadType ReadLoadType() const override { return ltOracle; }
    QString DisplayName() const override;
    QString ShortDisplayName() const override { return FServiceName; }
    TConnectType ConnectType() const override { return SettingsTypes::ctOracle; }
    QString ConnectTypeAsStr() const override { return QStringLiteral("Oracle"); }
    bool Validate(bool Full) const override;
    QString LeftBracket() const override { return QStringLiteral("\""); }
    QString RightBracket() const override { return QStringLiteral("\""); }
    QStringList TakePasswords() override;
    void RestorePasswords(const QStringList& Saved) override;

    int ReadRole() const { return FRole; }
    void WriteRole(int Value);
    TOraConnectType ReadConnectStyle() const { return FConnectStyle; }
    void WriteConnectStyle(TOraConnectType Value);
    QString ReadServiceName() const { return FServiceName; }
    void WriteServiceName(const QString& Value);
    bool ReadNameAsSID() const { return FNameAsSID; }
    void WriteNameAsSID(bool Value);

    int Port = 1521;
    int AuthType = 0;
    bool UseProxy = false;
    int ProxyType = 0;
    QString ProxyClient;
    QString ProxyPassword;
    QString NetworkAlias;
    QString InfoFromOracle;
    QString SystemSchemaFilter;

private:
    int FRole = 0;
    TOraConnectType FConnectStyle = octBasic;
    QString FServiceName;
    bool FNameAsSID = false;
};

class TMySQLConnection : public TBaseConnection {
    Q_GADGET
    ZELVO_CLASS(TMySQLConnection)
    Q_PROPERTY(QString Database READ ReadDatabase WRITE WriteDatabase)
    Q_PROPERTY(int Port MEMBER Port)
    Q_PROPERTY(bool LoadSystemDatabases MEMBER LoadSystemDatabases)
    Q_PROPERTY(bool UseExternDLL MEMBER UseExternDLL)
    Q_PROPERTY(bool UseEmbedded MEMBER UseEmbedded)
    Q_PROPERTY(bool UseSSL MEMBER UseSSL)
    Q_PROPERTY(QString CA MEMBER CA)
    Q_PROPERTY(QString Cert MEMBER Cert)
    Q_PROPERTY(QString SSLKey MEMBER SSLKey)
    Q_PROPERTY(QString CipherList MEMBER CipherList)
    Q_PROPERTY(bool UseTunnel MEMBER UseTunnel)
    Q_PROPERTY(QString URL MEMBER URL)
    Q_PROPERTY(QString PHost MEMBER PHost)
    Q_PROPERTY(int PPort MEMBER PPort)
    Q_PROPERTY(QString PUser MEMBER PUser)
    Q_PROPERTY(QString PPassword MEMBER PPassword)
    Q_PROPERTY(int AltProtocol MEMBER AltProtocol)

public:
    TMySQLConnection();
    void Assign(const TPersistent* Source) override;

    TLoadType ReadLoadType() const override { return ltMySQL; }
    QString DisplayName() const override;
    QString ShortDisplayName() const override { return FDatabase; }
    TConnectType ConnectType() const override { return SettingsTypes::ctMySQL; }
    QString ConnectTypeAsStr() const override { return QStringLiteral("MySQL"); }
    bool Validate(bool Full) const override;
    QString LeftBracket() const override { return QStringLiteral("`"); }
    QString RightBracket() const override { return QStringLiteral("`"); }
    QStringList TakePasswords() override;
    void RestorePasswords(const QStringList& Saved) override;

    int Port = 3306;
    bool LoadSystemDatabases = false;
    bool UseEmbedded = false;
    bool UseSSL = false;
    QString CA;
    QString Cert;
    QString SSLKey;
    QString CipherList;
    bool UseTunnel = false;
    QString URL;
    QString PHost;
    int PPort = 0;
    QString PUser;
    QString PPassword;
    int AltProtocol = 0;
    QString CollationList;
    QString CharSetList;
    QString SSL_Version;
    QString SSL_Cipher;
};

// A schema snapshot file standing in for a server; it owns the header that reads the file.
class TSnapshotConnection : public TBaseConnection {
    Q_GADGET
    ZELVO_CLASS(TSnapshotConnection)
    Q_PROPERTY(QString ConnectionType MEMBER ConnectionType)
    Q_PROPERTY(QString Filename READ ReadFilename WRITE WriteFilename)
    Q_PROPERTY(QString Database READ ReadDatabase WRITE WriteDatabase)

public:
    TSnapshotConnection();
    ~TSnapshotConnection() override;
    void Assign(const TPersistent* Source) override;

    bool ReadNeedsPassword() const override { return false; }
    QString FmtDisplayName() const override;
    QString DisplayName() const override;
    QString ShortDisplayName() const override { return FFilename; }
    TConnectType ConnectType() const override { return SettingsTypes::ctSnapshot; }
    bool Validate(bool Full) const override;

    QString ReadFilename() const { return FFilename; }
    void WriteFilename(const QString& Value) { FFilename = Value; }
    TFileSchema* FileSchema() const { return FFileSchema.get(); }
    QObject* Owner() const { return FOwner; }
    // A new owner frees the current header; a header is then made for the owner and this connection.
    void WriteOwner(QObject* Value);
    // Detaches the loaded schema from the header; the caller has taken it over.
    void ReleaseSchema();
    bool IsFiltered() const;

    QString ConnectionType;
    bool RefreshFileSchema = false;

protected:
    void EnsureFileSchema();
    QString HeaderServerName() const;
    QString HeaderDatabaseName() const;

    QString FFilename;
    QObject* FOwner = nullptr;
    std::unique_ptr<TFileSchema> FFileSchema;
};

class TBackupConnection : public TSnapshotConnection {
    Q_GADGET
    ZELVO_CLASS(TBackupConnection)

public:
    QString DisplayName() const override;
    QString ShortDisplayName() const override { return FServerName; }
    TConnectType ConnectType() const override { return SettingsTypes::ctBackup; }
    bool Validate(bool) const override { return true; }
};

class TFoldersConnection : public TSnapshotConnection {
    Q_GADGET
    ZELVO_CLASS(TFoldersConnection)
    Q_PROPERTY(QString FolderName MEMBER FolderName)

public:
    QString DisplayName() const override;
    QString ShortDisplayName() const override { return FServerName; }
    TConnectType ConnectType() const override { return SettingsTypes::ctFolder; }
    bool Validate(bool) const override { return !FolderName.isEmpty(); }

    QString FolderName;
};

void RegisterConnectionClasses();
