#pragma once

#include <QVariant>
#include <memory>

#include "core/model/catalog.h"
#include "core/model/general_definition.h"
#include "schema/sqlserver/sqlserver_base.h"

class TSQLLogin : public TSQLBaseObject {
    Q_GADGET
    ZELVO_CLASS(TSQLLogin)

public:
    QString NoCompareList() const override;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrLoginScript"); }
};

class TSQL2005Login : public TSQLLogin {
    Q_GADGET
    ZELVO_CLASS(TSQL2005Login)
    Q_PROPERTY(GenericTypes::TUserType LoginType MEMBER LoginType)
    Q_PROPERTY(QString Language MEMBER Language)
    Q_PROPERTY(QString Certificate MEMBER Certificate)
    Q_PROPERTY(QString AsymmetricKey MEMBER AsymmetricKey)
    Q_PROPERTY(bool Disabled MEMBER Disabled)
    Q_PROPERTY(QString Credential MEMBER Credential)
    Q_PROPERTY(QString CredentialIdentity MEMBER CredentialIdentity)
    Q_PROPERTY(int CredentialID MEMBER CredentialID)
    Q_PROPERTY(bool PolicyChecked MEMBER PolicyChecked)
    Q_PROPERTY(bool ExpirationChecked MEMBER ExpirationChecked)
    Q_PROPERTY(QString Password MEMBER Password)
    ZELVO_MEMBERS(TSQL2005Login, TSQLLogin, LoginType, Language, Certificate, AsymmetricKey, Disabled, Credential,
                  CredentialIdentity, CredentialID, PolicyChecked, ExpirationChecked, Password)

public:
    TSQL2005Login() { ObjectType = otLogin; }

    TUserType LoginType = utSQL;
    QString Language;
    QString Certificate;
    QString AsymmetricKey;
    bool Disabled = false;
    QString Credential;
    QString CredentialIdentity;
    int CredentialID = 0;
    bool PolicyChecked = false;
    bool ExpirationChecked = false;
    QString Password;

    QString NoCompareList() const override;
    int Get_ObjectScriptPosition() const override { return 1; }
    // A login loaded from a server has no password; scripts create it with the temporary one.
    void GeneratePassword();
};

class TSQLUser : public TBaseUser {
    Q_GADGET
    ZELVO_CLASS(TSQLUser)
    Q_PROPERTY(TSQLLogin* Login READ ReadLogin)
    Q_PROPERTY(TBaseList* Properties READ ReadPropertyList)
    Q_PROPERTY(TBaseList* Permissions READ ReadPermissionList)

public:
    TSQLUser();
    ~TSQLUser() override;

    TSQLLogin* ReadLogin() const { return FLogin.get(); }
    TBaseList* ReadPropertyList() const { return Properties(); }
    TBaseList* ReadPermissionList() const { return Permissions(); }
    QString NoCompareList() const override;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrUserScript"); }

protected:
    std::unique_ptr<TSQLLogin> FLogin;
};

class TSQL2005User : public TBaseUser {
    Q_GADGET
    ZELVO_CLASS(TSQL2005User)
    Q_PROPERTY(TSQL2005Login* Login READ ReadLogin)
    Q_PROPERTY(GenericTypes::TUserType UserType MEMBER UserType)
    Q_PROPERTY(QString Certificate MEMBER Certificate)
    Q_PROPERTY(QString AsymmetricKey MEMBER AsymmetricKey)
    Q_PROPERTY(QString DefaultSchema MEMBER DefaultSchema)
    ZELVO_MEMBERS(TSQL2005User, TBaseUser, UserType, Certificate, AsymmetricKey, DefaultSchema)

public:
    TSQL2005User();
    ~TSQL2005User() override;

    TSQL2005Login* ReadLogin() const { return FLogin.get(); }
    QString ScriptClass() const override { return QStringLiteral("TSQLSvr2005UserScript"); }

protected:
    std::unique_ptr<TSQL2005Login> FLogin;
};

class TSQLRole : public TRole {
    Q_GADGET
    ZELVO_CLASS(TSQLRole)
    Q_PROPERTY(TBaseList* Properties READ ReadPropertyList)
    Q_PROPERTY(TBaseList* Permissions READ ReadPermissionList)

public:
    TSQLRole();
    TBaseList* ReadPropertyList() const { return Properties(); }
    TBaseList* ReadPermissionList() const { return Permissions(); }
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrRoleScript"); }
};

class TSQL2005Role : public TSQLRole {
    Q_GADGET
    ZELVO_CLASS(TSQL2005Role)

public:
    QString ScriptClass() const override { return QStringLiteral("TSQLSvr2005RoleScript"); }
    QString TransStr(const QString& Value, const QString&, const TPersistent*, TDataMapList*) override { return Value; }
};

class TSQLCatalog : public TCatalog {
    Q_GADGET
    ZELVO_CLASS(TSQLCatalog)
    Q_PROPERTY(bool AccentSensitive MEMBER AccentSensitive)
    Q_PROPERTY(QString FileGroup READ GetFileGroup WRITE SetFileGroup)
    Q_PROPERTY(TBaseList* Permissions READ ReadPermissionList)
    ZELVO_MEMBERS(TSQLCatalog, TCatalog, AccentSensitive)

public:
    TSQLCatalog();
    TBaseList* ReadPermissionList() const { return Permissions(); }
    QString NoCompareList() const override;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrCatalogScript"); }
};

// ---- keys, certificates, always-encrypted keys, row-level security

class TSymmetricKey : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TSymmetricKey)
    Q_PROPERTY(SQLServerTypes::TAlgorithmType AlgorithmType MEMBER AlgorithmType)
    Q_PROPERTY(int KeyLength MEMBER KeyLength)
    Q_PROPERTY(QString KeyGUID MEMBER KeyGUID)
    Q_PROPERTY(double Created MEMBER Created)
    ZELVO_MEMBERS(TSymmetricKey, TSQLDefinition, AlgorithmType, KeyLength, KeyGUID, Created)

public:
    TSymmetricKey() { ObjectType = otSymmetricKey; }

    TAlgorithmType AlgorithmType = atRC2;
    int KeyLength = 0;
    QString KeyGUID;
    double Created = 0;

    QString ScriptClass() const override { return QStringLiteral("TSQLSvrSymmetricKeyScript"); }
    int Get_ObjectScriptPosition() const override { return 1; }
};

class TAsymmetricKey : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TAsymmetricKey)
    Q_PROPERTY(SQLServerTypes::TEncryptionType EncryptionType MEMBER EncryptionType)
    Q_PROPERTY(QVariant ThumbprintStream READ ReadThumbprintStream WRITE WriteThumbprintStream)
    Q_PROPERTY(QString Thumbprint MEMBER Thumbprint)
    Q_PROPERTY(SQLServerTypes::TAlgorithmType AlgorithmType MEMBER AlgorithmType)
    Q_PROPERTY(int KeyLength MEMBER KeyLength)
    ZELVO_MEMBERS(TAsymmetricKey, TSQLDefinition, EncryptionType, Thumbprint, AlgorithmType, KeyLength)

public:
    TAsymmetricKey() { ObjectType = otAsymmetricKey; }

    TEncryptionType EncryptionType = etNone;
    QByteArray FThumbprintStream;
    QString Thumbprint;
    TAlgorithmType AlgorithmType = atRSA512;
    int KeyLength = 0;

    QVariant ReadThumbprintStream() const { return QVariant(FThumbprintStream); }
    void WriteThumbprintStream(const QVariant& Value) { FThumbprintStream = Value.toByteArray(); }
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrAsymmetricKeyScript"); }
    int Get_ObjectScriptPosition() const override { return 1; }
};

class TCertificate : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TCertificate)
    Q_PROPERTY(SQLServerTypes::TEncryptionType EncryptionType MEMBER EncryptionType)
    Q_PROPERTY(bool Active MEMBER Active)
    Q_PROPERTY(QString Issuer MEMBER Issuer)
    Q_PROPERTY(QString SerialNumber MEMBER SerialNumber)
    Q_PROPERTY(QString Subject MEMBER Subject)
    Q_PROPERTY(double StartDate MEMBER StartDate)
    Q_PROPERTY(double ExpiryDate MEMBER ExpiryDate)
    Q_PROPERTY(QVariant ThumbprintStream READ ReadThumbprintStream WRITE WriteThumbprintStream)
    Q_PROPERTY(QString Thumbprint MEMBER Thumbprint)
    ZELVO_MEMBERS(TCertificate, TSQLDefinition, EncryptionType, Active, Issuer, SerialNumber, Subject, StartDate,
                  ExpiryDate, Thumbprint)

public:
    TCertificate() { ObjectType = otCertificate; }

    TEncryptionType EncryptionType = etNone;
    bool Active = false;
    QString Issuer;
    QString SerialNumber;
    QString Subject;
    double StartDate = 0;
    double ExpiryDate = 0;
    QByteArray FThumbprintStream;
    QString Thumbprint;

    QVariant ReadThumbprintStream() const { return QVariant(FThumbprintStream); }
    void WriteThumbprintStream(const QVariant& Value) { FThumbprintStream = Value.toByteArray(); }
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrCertificateScript"); }
    int Get_ObjectScriptPosition() const override { return 1; }
};

class TColumnMasterKey : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TColumnMasterKey)
    Q_PROPERTY(QString ProviderName MEMBER ProviderName)
    Q_PROPERTY(QString KeyPath MEMBER KeyPath)
    ZELVO_MEMBERS(TColumnMasterKey, TSQLDefinition, ProviderName, KeyPath)

public:
    TColumnMasterKey() { ObjectType = otMasterKey; }
    QString ProviderName;
    QString KeyPath;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrMasterKeyScript"); }
};

class TColumnEncKeyValues : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TColumnEncKeyValues)
    Q_PROPERTY(QString EncName MEMBER EncName)
    Q_PROPERTY(QString EncValue MEMBER EncValue)
    Q_PROPERTY(QString MasterName MEMBER MasterName)
    ZELVO_MEMBERS(TColumnEncKeyValues, TSQLDefinition, EncName, EncValue, MasterName)

public:
    TColumnEncKeyValues() { ObjectType = otColumnKey; }
    QString EncName;
    QString EncValue;
    QString MasterName;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrColEncKeyScript"); }
};

class TColumnEncKey : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TColumnEncKey)
    Q_PROPERTY(TBaseList* Values READ ReadValues)

public:
    TColumnEncKey();
    std::unique_ptr<TBaseList> FValues;
    TBaseList* ReadValues() const { return FValues.get(); }
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrColEncKeyScript"); }
};

class TSQLSecurityPredicates : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TSQLSecurityPredicates)
    Q_PROPERTY(QString PredicateValue MEMBER PredicateValue)
    Q_PROPERTY(int PredicateType MEMBER PredicateType)
    Q_PROPERTY(int PredicteOper MEMBER PredicteOper)
    Q_PROPERTY(QString BoundName MEMBER BoundName)
    Q_PROPERTY(QString BoundOwner MEMBER BoundOwner)
    ZELVO_MEMBERS(TSQLSecurityPredicates, TSQLDefinition, PredicateValue, PredicateType, PredicteOper, BoundName,
                  BoundOwner)

public:
    QString PredicateValue;
    int PredicateType = 0; // 0 filter, 1 block
    int PredicteOper = 0;  // block operation 1-4
    QString BoundName;
    QString BoundOwner;

    QString TypeName() const;
    QString OperName() const;
};

class TSQLSecurityPolicy : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TSQLSecurityPolicy)
    Q_PROPERTY(QString PolicyType MEMBER PolicyType)
    Q_PROPERTY(bool IsEnabled MEMBER IsEnabled)
    Q_PROPERTY(bool IsNFR MEMBER IsNFR)
    Q_PROPERTY(bool UsesDBCollation MEMBER UsesDBCollation)
    Q_PROPERTY(bool IsSchemBinding MEMBER IsSchemBinding)
    Q_PROPERTY(TBaseList* Predicates READ ReadPredicates)
    ZELVO_MEMBERS(TSQLSecurityPolicy, TSQLDefinition, PolicyType, IsEnabled, IsNFR, UsesDBCollation, IsSchemBinding)

public:
    TSQLSecurityPolicy();
    QString PolicyType;
    bool IsEnabled = false;
    bool IsNFR = false;
    bool UsesDBCollation = false;
    bool IsSchemBinding = false;
    std::unique_ptr<TBaseList> FPredicates;

    TBaseList* ReadPredicates() const { return FPredicates.get(); }
    QString ScriptClass() const override { return QStringLiteral("TSQLSecurityPolicyScript"); }
};
