#pragma once

#include <QVariant>
#include <memory>

#include "core/model/general_definition.h"
#include "core/model/catalog.h"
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
    Q_PROPERTY(GenericTypes::TUserType LoginType MEMBER FLoginType)
    Q_PROPERTY(QString Language MEMBER FLanguage)
    Q_PROPERTY(QString Certificate MEMBER FCertificate)
    Q_PROPERTY(QString AsymmetricKey MEMBER FAsymmetricKey)
    Q_PROPERTY(bool Disabled MEMBER FDisabled)
    Q_PROPERTY(QString Credential MEMBER FCredential)
    Q_PROPERTY(QString CredentialIdentity MEMBER FCredentialIdentity)
    Q_PROPERTY(int CredentialID MEMBER FCredentialID)
    Q_PROPERTY(bool PolicyChecked MEMBER FPolicyChecked)
    Q_PROPERTY(bool ExpirationChecked MEMBER FExpirationChecked)
    Q_PROPERTY(QString Password MEMBER FPassword)

public:
    TSQL2005Login() { ObjectType = otLogin; }

    TUserType FLoginType = utSQL;
    QString FLanguage;
    QString FCertificate;
    QString FAsymmetricKey;
    bool FDisabled = false;
    QString FCredential;
    QString FCredentialIdentity;
    int FCredentialID = 0;
    bool FPolicyChecked = false;
    bool FExpirationChecked = false;
    QString FPassword;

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
    Q_PROPERTY(SQLServerTypes::TAlgorithmType AlgorithmType MEMBER FAlgorithmType)
    Q_PROPERTY(int KeyLength MEMBER FKeyLength)
    Q_PROPERTY(QString KeyGUID MEMBER FKeyGUID)
    Q_PROPERTY(double Created MEMBER FCreated)

public:
    TSymmetricKey() { ObjectType = otSymmetricKey; }

    TAlgorithmType FAlgorithmType = atRC2;
    int FKeyLength = 0;
    QString FKeyGUID;
    double FCreated = 0;

    QString ScriptClass() const override { return QStringLiteral("TSQLSvrSymmetricKeyScript"); }
    int Get_ObjectScriptPosition() const override { return 1; }
};

class TAsymmetricKey : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TAsymmetricKey)
    Q_PROPERTY(SQLServerTypes::TEncryptionType EncryptionType MEMBER FEncryptionType)
    Q_PROPERTY(QVariant ThumbprintStream READ ReadThumbprintStream WRITE WriteThumbprintStream)
    Q_PROPERTY(QString Thumbprint MEMBER FThumbprint)
    Q_PROPERTY(SQLServerTypes::TAlgorithmType AlgorithmType MEMBER FAlgorithmType)
    Q_PROPERTY(int KeyLength MEMBER FKeyLength)

public:
    TAsymmetricKey() { ObjectType = otAsymmetricKey; }

    TEncryptionType FEncryptionType = etNone;
    QByteArray FThumbprintStream;
    QString FThumbprint;
    TAlgorithmType FAlgorithmType = atRSA512;
    int FKeyLength = 0;

    QVariant ReadThumbprintStream() const { return QVariant(FThumbprintStream); }
    void WriteThumbprintStream(const QVariant& Value) { FThumbprintStream = Value.toByteArray(); }
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrAsymmetricKeyScript"); }
    int Get_ObjectScriptPosition() const override { return 1; }
};

class TCertificate : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TCertificate)
    Q_PROPERTY(SQLServerTypes::TEncryptionType EncryptionType MEMBER FEncryptionType)
    Q_PROPERTY(bool Active MEMBER FActive)
    Q_PROPERTY(QString Issuer MEMBER FIssuer)
    Q_PROPERTY(QString SerialNumber MEMBER FSerialNumber)
    Q_PROPERTY(QString Subject MEMBER FSubject)
    Q_PROPERTY(double StartDate MEMBER FStartDate)
    Q_PROPERTY(double ExpiryDate MEMBER FExpiryDate)
    Q_PROPERTY(QVariant ThumbprintStream READ ReadThumbprintStream WRITE WriteThumbprintStream)
    Q_PROPERTY(QString Thumbprint MEMBER FThumbprint)

public:
    TCertificate() { ObjectType = otCertificate; }

    TEncryptionType FEncryptionType = etNone;
    bool FActive = false;
    QString FIssuer;
    QString FSerialNumber;
    QString FSubject;
    double FStartDate = 0;
    double FExpiryDate = 0;
    QByteArray FThumbprintStream;
    QString FThumbprint;

    QVariant ReadThumbprintStream() const { return QVariant(FThumbprintStream); }
    void WriteThumbprintStream(const QVariant& Value) { FThumbprintStream = Value.toByteArray(); }
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrCertificateScript"); }
    int Get_ObjectScriptPosition() const override { return 1; }
};

class TColumnMasterKey : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TColumnMasterKey)
    Q_PROPERTY(QString ProviderName MEMBER FProviderName)
    Q_PROPERTY(QString KeyPath MEMBER FKeyPath)

public:
    TColumnMasterKey() { ObjectType = otMasterKey; }
    QString FProviderName;
    QString FKeyPath;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrMasterKeyScript"); }
};

class TColumnEncKeyValues : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TColumnEncKeyValues)
    Q_PROPERTY(QString EncName MEMBER FEncName)
    Q_PROPERTY(QString EncValue MEMBER FEncValue)
    Q_PROPERTY(QString MasterName MEMBER FMasterName)

public:
    TColumnEncKeyValues() { ObjectType = otColumnKey; }
    QString FEncName;
    QString FEncValue;
    QString FMasterName;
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
    Q_PROPERTY(QString PredicateValue MEMBER FPredicateValue)
    Q_PROPERTY(int PredicateType MEMBER FPredicateType)
    Q_PROPERTY(int PredicteOper MEMBER FPredicteOper)
    Q_PROPERTY(QString BoundName MEMBER FBoundName)
    Q_PROPERTY(QString BoundOwner MEMBER FBoundOwner)

public:
    QString FPredicateValue;
    int FPredicateType = 0;  // 0 filter, 1 block
    int FPredicteOper = 0;   // block operation 1-4
    QString FBoundName;
    QString FBoundOwner;

    QString TypeName() const;
    QString OperName() const;
};

class TSQLSecurityPolicy : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TSQLSecurityPolicy)
    Q_PROPERTY(QString PolicyType MEMBER FPolicyType)
    Q_PROPERTY(bool IsEnabled MEMBER FIsEnabled)
    Q_PROPERTY(bool IsNFR MEMBER FIsNFR)
    Q_PROPERTY(bool UsesDBCollation MEMBER FUsesDBCollation)
    Q_PROPERTY(bool IsSchemBinding MEMBER FIsSchemBinding)
    Q_PROPERTY(TBaseList* Predicates READ ReadPredicates)

public:
    TSQLSecurityPolicy();
    QString FPolicyType;
    bool FIsEnabled = false;
    bool FIsNFR = false;
    bool FUsesDBCollation = false;
    bool FIsSchemBinding = false;
    std::unique_ptr<TBaseList> FPredicates;

    TBaseList* ReadPredicates() const { return FPredicates.get(); }
    QString ScriptClass() const override { return QStringLiteral("TSQLSecurityPolicyScript"); }
};
