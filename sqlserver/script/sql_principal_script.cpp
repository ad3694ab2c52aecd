#include "sqlserver/script/sql_principal_script.h"

#include "core/model/base_schema.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_security.h"
#include "sqlserver/script/sql_object_support.h"

#include <memory>

using namespace SqlObjectText;

namespace {

bool AuthorizationWanted(const TOptions* Options) {
    const TSQLSvrCompareOptions* C = SQLCompareOpts(Options);
    return C && !C->IgnoreAuthorization();
}

bool IsAzure(int Level) {
    return Level == 2006 || Level == 2013;
}

// A writer of class T for Origin's object and settings, its sections appended to Origin's section by section.
template <class T, class F> bool Delegate(TSQLSvrScript& Origin, TBasicObject* Object, F Call) {
    auto Writer = std::make_unique<T>(Origin.ReadSchema(), Origin.ScriptMgr(), Origin.MapList(), Object,
                                      Origin.ReadTargetSchema());
    Writer->WriteOptions(Origin.Options());
    Writer->SetItems(&Origin);
    Writer->GenScriptMode = Origin.GenScriptMode;
    Writer->GenScriptAs = Origin.GenScriptAs;
    Writer->WithGO = Origin.WithGO;
    Writer->ShowHints = Origin.ShowHints;
    Writer->ShowPrint = Origin.ShowPrint;
    Writer->CurrentSetMode = Origin.CurrentSetMode;
    Writer->UseAlertList(Origin.Alerts());
    const bool Result = Call(*Writer);
    Origin.AddAllStrs(Writer.get(), true, true);
    return Result;
}

QString SchemaNameOf(const TDBSchema* Schema) {
    return Schema->SchemaName.isEmpty() ? Schema->ReadName() : Schema->SchemaName;
}

} // namespace

// ---- schemas

bool TSQLSvrDBSchemaScript::Describe() {
    ClearAllScript();
    auto* Schema = dynamic_cast<TDBSchema*>(FScriptObject);
    if (!Schema) return false;
    const QString Name = SchemaNameOf(Schema);
    const TBaseCompareOptions* C = CompareOpts(FOptions);
    if (Name.compare(QLatin1String("dbo"), Qt::CaseInsensitive) != 0 || !(C && C->IgnoreDBO())) {
        if (ShowHints) AddStr(QStringLiteral("-- Schema"));
        DoShowPrint(QStringLiteral("%1 Schema").arg(Name), false);
        QString Text = QStringLiteral("CREATE SCHEMA ") + QuoteName(Name);
        if (!Schema->Principal.isEmpty() && AuthorizationWanted(FOptions))
            Text += CRLF + QStringLiteral("  AUTHORIZATION ") + QuoteName(MapValue(Schema->Principal, true));
        // CREATE SCHEMA must be alone in its batch, so the guarded form runs it through sp_executesql.
        AddStr(GuardedDefinition(Name, Text, 8), teGO);
    }
    if (ShowExtended && Want_ExtProperties()) DescribeExtendedProperties(Schema->Properties());
    if (ShowProperties && GenScriptAs != 2006) DescribePermissions();
    return true;
}

bool TSQLSvrDBSchemaScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
    auto* Schema = dynamic_cast<TDBSchema*>(SchemaTargetObject ? SchemaTargetObject : FScriptObject);
    if (!Schema) return false;
    const QString Name = SchemaNameOf(Schema);
    const TSchema* KindSchema = FSchema ? FSchema : FTargetSchema;
    const QString Kind =
        KindSchema ? KindSchema->CvtObjectType(Schema->ObjectType, false, true) : QStringLiteral("Schema");
    DoShowPrint(QStringLiteral("Dropping %1 %2").arg(Kind, Name), true);
    if (Schema->IsSystem) {
        const QString Why =
            QStringLiteral("Dropping System Schema is not recommended and is unlikely to work. The code "
                           "has been commented out and is shown for your reference");
        TBaseScript::AddStr(ShowPrint ? QStringLiteral("PRINT N'") + Why + u'\'' : QStringLiteral("-- ") + Why);
        TBaseScript::AddStr(QStringLiteral("-- DROP %1 %2").arg(Kind.toUpper(), CommentText(Name)));
        if (WithGO) TBaseScript::AddStr(QStringLiteral("-- GO"));
        return true;
    }
    QString Guard = DescribeIfExists(Name, false, 8, QString());
    if (!Guard.isEmpty()) Guard += CRLF;
    AddStr(Guard + QStringLiteral("DROP %1 %2").arg(Kind.toUpper(), BracketName(Name)), teGO);
    return true;
}

bool TSQLSvrDBSchemaScript::GetDependentItems(QStringList& ADependList, bool) {
    auto* Schema = dynamic_cast<TDBSchema*>(FScriptObject);
    if (!Schema) return true;
    const QString Name = SchemaNameOf(Schema);
    if (Name.compare(QLatin1String("dbo"), Qt::CaseInsensitive) != 0) ADependList << Name;
    if (!Schema->Principal.isEmpty()) ADependList << Schema->Principal;
    return true;
}

QString TSQLSvrDBSchemaScript::Describe_AlterAuth() {
    ClearAllScript();
    auto* Schema = dynamic_cast<TDBSchema*>(FScriptObject);
    if (!Schema || !AuthorizationWanted(FOptions) || Schema->Principal.isEmpty()) return QString();
    const QString Name = SchemaNameOf(Schema);
    DoShowPrint(QStringLiteral("Alter %1 Schema Authorization").arg(Name), true);
    const QString Text = QStringLiteral("ALTER AUTHORIZATION ON SCHEMA::%1 TO %2")
                             .arg(QuoteName(Name), QuoteName(MapValue(Schema->Principal, true)));
    AddStr(Text, teGO);
    return Text;
}

// ---- logins

bool TSQLSvrLoginScript::Describe() {
    ClearAllScript();
    auto* Login = dynamic_cast<TSQL2005Login*>(FScriptObject);
    if (!Login) return false;
    const QString Name = Login->ReadName();
    if (Login->Credential.isEmpty() && Name.isEmpty()) return true;
    if (ShowHints) AddStr(QStringLiteral("-- Login"));
    DoShowPrint(QStringLiteral("%1 Login").arg(Login->DisplayName()), false);
    if (!Login->Credential.isEmpty()) {
        TBaseScript::AddStr(QStringLiteral("if not exists(select * from sys.credentials where name = N'%1')")
                                .arg(Lit(Login->Credential)));
        AddStr(QStringLiteral("%1CREATE CREDENTIAL %2 WITH IDENTITY = N'%3'")
                   .arg(ISpaces(), QuoteName(Login->Credential), Lit(Login->CredentialIdentity)),
               teGO);
    }
    if (Name.isEmpty()) return true;
    if (!IsAzure(GenScriptAs))
        TBaseScript::AddStr(
            QStringLiteral("if not exists (select * from sys.server_principals where name = N'%1')").arg(Lit(Name)));
    switch (Login->LoginType) {
    case utSQL:
        TBaseScript::AddStr(QStringLiteral("/* The Login is created with a temporary password - please change. */"));
        AddStr(DescribeSQLLogin(Login), teGO);
        break;
    case utWinUser:
    case utWinGroup:
        AddStr(DescribeWindowsLogin(Login), teGO);
        break;
    case utCert:
        AddStr(DescribeCertificateLogin(Login), teGO);
        break;
    case utKey:
        AddStr(DescribeKeyLogin(Login), teGO);
        break;
    }
    return true;
}

QString TSQLSvrLoginScript::DescribeSQLLogin(TSQL2005Login* Login) {
    // A login read from a server has no password: it is created with the site's temporary one.
    Login->GeneratePassword();
    QString Text = QStringLiteral("%1CREATE LOGIN %2 WITH PASSWORD = '%3'")
                       .arg(ISpaces(), QuoteName(Login->ReadName()), Lit(Login->Password));
    if (IsAzure(GenScriptAs)) return Text;
    if (!Login->Language.isEmpty()) Text += QStringLiteral(", DEFAULT_LANGUAGE = ") + QuoteName(Login->Language);
    Text += Login->ExpirationChecked ? QStringLiteral(", CHECK_EXPIRATION = ON")
                                     : QStringLiteral(", CHECK_EXPIRATION = OFF");
    Text += Login->PolicyChecked ? QStringLiteral(", CHECK_POLICY = ON") : QStringLiteral(", CHECK_POLICY = OFF");
    if (!Login->Credential.isEmpty()) Text += QStringLiteral(", CREDENTIAL = ") + QuoteName(Login->Credential);
    return Text;
}

QString TSQLSvrLoginScript::DescribeWindowsLogin(TSQL2005Login* Login) {
    QString Text = QStringLiteral("%1CREATE LOGIN %2 FROM WINDOWS").arg(ISpaces(), QuoteName(Login->ReadName()));
    if (!Login->Language.isEmpty()) Text += QStringLiteral(" WITH DEFAULT_LANGUAGE = ") + QuoteName(Login->Language);
    return Text;
}

QString TSQLSvrLoginScript::DescribeCertificateLogin(TSQL2005Login* Login) {
    return QStringLiteral("%1CREATE LOGIN %2").arg(ISpaces(), QuoteName(Login->ReadName())) +
           QStringLiteral(" FROM CERTIFICATE ") + QuoteName(Login->Certificate);
}

QString TSQLSvrLoginScript::DescribeKeyLogin(TSQL2005Login* Login) {
    return QStringLiteral("%1CREATE LOGIN %2").arg(ISpaces(), QuoteName(Login->ReadName())) +
           QStringLiteral(" FROM ASYMMETRIC KEY ") + QuoteName(Login->AsymmetricKey);
}

// ---- 2000 users

namespace {

QString LoginNameOf(const TBaseUser* User) {
    if (const auto* U = dynamic_cast<const TSQLUser*>(User))
        return U->ReadLogin() ? U->ReadLogin()->ReadName() : QString();
    if (const auto* U = dynamic_cast<const TSQL2005User*>(User))
        return U->ReadLogin() ? U->ReadLogin()->ReadName() : QString();
    return QString();
}

bool UsersIgnoredBy(const TOptions* Options) {
    const TBaseCompareOptions* C = CompareOpts(Options);
    return C && C->IgnoreUsers();
}

} // namespace

bool TSQLSvrUserScript::Describe() {
    ClearAllScript();
    auto* User = dynamic_cast<TBaseUser*>(FScriptObject);
    if (!User || IsAzure(GenScriptAs) || UsersIgnoredBy(FOptions)) return false;
    if (GenScriptMode == gsmScripter && GenScriptAs > 2000 && dynamic_cast<TSQL2005User*>(User)) {
        Delegate<TSQLSvr2005UserScript>(*this, User, [](auto& W) { return W.Describe(); });
        return false;
    }
    if (ShowHints) AddStr(QStringLiteral("-- User"));
    DoShowPrint(QStringLiteral("%1 User").arg(User->DisplayName()), false);
    const QString Login = LoginNameOf(User);
    const QString Account = Login.isEmpty() ? User->ReadName() : Login;
    TBaseScript::AddStr(
        QStringLiteral("if not exists (select * from master.dbo.syslogins where loginname = N'%1')").arg(Lit(Account)));
    const bool Windows = !Login.isEmpty() && Login.contains(u'\\');
    AddStr((Windows ? QStringLiteral("exec sp_grantlogin N'%1'") : QStringLiteral("exec sp_addlogin N'%1'"))
               .arg(Lit(Account)),
           teGO);
    if (Login.isEmpty())
        AddStr(QStringLiteral("exec sp_grantdbaccess N'%1'").arg(Lit(User->ReadName())), teGO);
    else
        AddStr(QStringLiteral("exec sp_grantdbaccess N'%1', N'%2'").arg(Lit(Login), Lit(User->ReadName())), teGO);
    return true;
}

bool TSQLSvrUserScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
    auto* User = dynamic_cast<TBaseUser*>(SchemaTargetObject ? SchemaTargetObject : FScriptObject);
    if (!User || GenScriptAs > 2000 || UsersIgnoredBy(FOptions)) return false;
    if (ShowHints) AddStr(QStringLiteral("-- User"));
    DoShowPrint(QStringLiteral("Drop %1 User").arg(User->DisplayName()), true);
    AddStr(QStringLiteral("exec sp_revokedbaccess N'%1'").arg(Lit(User->ReadName())), teGO);
    return true;
}

// ---- 2005 users

bool TSQLSvr2005UserScript::UsersIgnored() const {
    return UsersIgnoredBy(FOptions);
}

void TSQLSvr2005UserScript::DescribeLoginFirst(TSQL2005User* User) {
    TSQL2005Login* Login = User->ReadLogin();
    if (!Login || Login->DisplayName().isEmpty()) return;
    // The login precedes its user.
    Delegate<TSQLSvrLoginScript>(*this, Login, [](auto& W) {
        W.CurrentSetMode = ttTranPre;
        return W.Describe();
    });
}

void TSQLSvr2005UserScript::DescribeCreateForm(TSQL2005User* User) {
    const TBaseCompareOptions* C = CompareOpts(FOptions);
    QString Text;
    if (C && C->IgnoreUserProperties())
        Text = DescribeSQLUser(User);
    else if (User->UserType == utCert)
        Text = DescribeCertificateUser(User);
    else if (User->UserType == utKey)
        Text = DescribeKeyUser(User);
    else
        Text = DescribeSQLUser(User);
    AddStr(Text, teGO);
}

void TSQLSvr2005UserScript::DescribeUserDependents(TSQL2005User* User) {
    if (GenScriptMode == gsmScripter) return;
    if (ShowExtended && Want_ExtProperties()) DescribeExtendedProperties(User->Properties());
    DescribePermissions();
}

bool TSQLSvr2005UserScript::Describe() {
    ClearAllScript();
    auto* User = dynamic_cast<TSQL2005User*>(FScriptObject);
    if (!User || UsersIgnored()) return true;
    CurrentSetMode = ttTranPre;
    DescribeLoginFirst(User);
    if (ShowHints) AddStr(QStringLiteral("-- User"));
    DoShowPrint(QStringLiteral("%1 User").arg(User->DisplayName()), false);
    DescribeCreateForm(User);
    DescribeUserDependents(User);
    return true;
}

bool TSQLSvr2005UserScript::DescribeAlter(TBasicObject* SchemaTargetObject, int) {
    return DescribeAlterUser(SchemaTargetObject, false);
}

bool TSQLSvr2005UserScript::DescribeAlterUser(TBasicObject* Target, bool PermsOnly) {
    ClearAllScript();
    auto* User = dynamic_cast<TSQL2005User*>(FScriptObject);
    if (!User || UsersIgnored()) return true;
    CurrentSetMode = ttTranPre;
    DescribeLoginFirst(User);
    auto* TargetUser = dynamic_cast<TSQL2005User*>(Target);
    const bool Recreate =
        !(TargetUser && User->UserType == utSQL && !LoginNameOf(User).isEmpty() && !LoginNameOf(TargetUser).isEmpty());
    const TBaseCompareOptions* C = CompareOpts(FOptions);
    if (!(C && C->IgnoreUserProperties()) && !PermsOnly) {
        if (Recreate) {
            TSQLSvrScript::DescribeDrop(Target);
            if (ShowHints) AddStr(QStringLiteral("-- User"));
            DoShowPrint(QStringLiteral("%1 User").arg(User->DisplayName()), false);
            DescribeCreateForm(User);
        } else {
            AddStr(DescribeAlterUserText(User), teGO);
        }
    }
    DescribeUserDependents(User);
    return true;
}

QString TSQLSvr2005UserScript::DescribeSQLUser(TSQL2005User* User) {
    QString Text = QStringLiteral("CREATE USER ") + QuoteName(User->ReadName());
    if (!UsersIgnored()) {
        const QString Login = LoginNameOf(User);
        Text += Login.isEmpty() ? QStringLiteral(" WITHOUT LOGIN") : QStringLiteral(" FOR LOGIN ") + QuoteName(Login);
    }
    if (!User->DefaultSchema.isEmpty())
        Text += QStringLiteral(" WITH DEFAULT_SCHEMA = ") + QuoteName(User->DefaultSchema);
    return Text;
}

QString TSQLSvr2005UserScript::DescribeCertificateUser(TSQL2005User* User) {
    const QString Login = LoginNameOf(User);
    QString Text = ISpaces() + QStringLiteral("CREATE USER ") + QuoteName(User->ReadName());
    if (Login.isEmpty()) return Text + QStringLiteral(" FOR CERTIFICATE ") + QuoteName(User->Certificate);
    Text += QStringLiteral(" FOR LOGIN ") + QuoteName(Login);
    if (!User->DefaultSchema.isEmpty())
        Text += QStringLiteral(" WITH DEFAULT_SCHEMA = ") + QuoteName(User->DefaultSchema);
    return Text;
}

QString TSQLSvr2005UserScript::DescribeKeyUser(TSQL2005User* User) {
    const QString Login = LoginNameOf(User);
    QString Text = ISpaces() + QStringLiteral("CREATE USER ") + QuoteName(User->ReadName());
    if (Login.isEmpty()) return Text + QStringLiteral(" FOR ASYMMETRIC KEY ") + QuoteName(User->AsymmetricKey);
    Text += QStringLiteral(" FOR LOGIN ") + QuoteName(Login);
    if (!User->DefaultSchema.isEmpty())
        Text += QStringLiteral(" WITH DEFAULT_SCHEMA = ") + QuoteName(User->DefaultSchema);
    return Text;
}

QString TSQLSvr2005UserScript::DescribeAlterUserText(TSQL2005User* User) {
    QString Options = QStringLiteral(" WITH LOGIN = ") + QuoteName(LoginNameOf(User));
    if (!User->DefaultSchema.isEmpty())
        Options += QStringLiteral(", DEFAULT_SCHEMA = ") + QuoteName(User->DefaultSchema);
    return QStringLiteral("ALTER USER ") + QuoteName(User->ReadName()) + Options;
}

// ---- roles

bool TSQLSvrRoleScript::RolesIgnored() const {
    const TBaseCompareOptions* C = CompareOpts(FOptions);
    return C && C->IgnoreRoles();
}

void TSQLSvrRoleScript::DescribeMembers(TRole* Item, bool Add) {
    if (!Item || Item->Users().isEmpty()) return;
    if (ShowHints) AddStr(QStringLiteral("-- Role Members"));
    DoShowPrint(QStringLiteral("%1 Role Members").arg(Item->DisplayName()), false);
    const QString Form = Add ? QStringLiteral("exec sp_addrolemember N'%1', N'%2';")
                             : QStringLiteral("exec sp_droprolemember N'%1', N'%2';");
    for (const QString& Member : Item->Users())
        AddStr(Form.arg(Lit(Item->ReadName()), Lit(Member)), teGO);
}

bool TSQLSvrRoleScript::Describe_RoleUsers(TRole* Item) {
    DescribeMembers(Item, true);
    return true;
}

bool TSQLSvrRoleScript::Describe_DropRoleUsers(TRole* Item) {
    DescribeMembers(Item, false);
    return true;
}

bool TSQLSvrRoleScript::Describe_AlterRoleUsers(TBasicObject* SchemaTargetObject) {
    if (GenScriptMode == gsmScripter) CurrentSetMode = ttTranPre;
    auto* Target = dynamic_cast<TSQLRole*>(SchemaTargetObject);
    if (!Target) return false;
    // Membership is replaced as a whole.
    Describe_DropRoleUsers(Target);
    if (auto* Source = dynamic_cast<TSQLRole*>(FScriptObject)) Describe_RoleUsers(Source);
    return true;
}

bool TSQLSvrRoleScript::Describe() {
    ClearAllScript();
    auto* Role = dynamic_cast<TSQLRole*>(FScriptObject);
    if (!Role || RolesIgnored()) return false;
    if (GenScriptMode == gsmScripter && GenScriptAs > 2000) {
        Delegate<TSQLSvr2005RoleScript>(*this, Role, [](auto& W) { return W.Describe(); });
        return false;
    }
    if (GenScriptMode == gsmScripter) CurrentSetMode = ttTranPre;
    if (ShowHints) AddStr(QStringLiteral("-- Role"));
    DoShowPrint(QStringLiteral("%1 Role").arg(Role->DisplayName()), false);
    if (Role->AppRole) {
        Role->GeneratePassword();
        AddStr(QStringLiteral("exec sp_addapprole N'%1', '%2'").arg(Lit(Role->ReadName()), Lit(Role->Password)), teGO);
    } else {
        AddStr(QStringLiteral("exec sp_addrole N'%1'").arg(Lit(Role->ReadName())), teGO);
    }
    Describe_RoleUsers(Role);
    if (ShowProperties) DescribePermissions();
    if (ShowExtended && Want_ExtProperties()) DescribeExtendedProperties(Role->Properties());
    return true;
}

bool TSQLSvrRoleScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
    auto* Role = dynamic_cast<TSQLRole*>(SchemaTargetObject ? SchemaTargetObject : FScriptObject);
    if (!Role || RolesIgnored()) return false;
    if (GenScriptMode == gsmScripter && GenScriptAs > 2000) {
        Delegate<TSQLSvr2005RoleScript>(*this, Role, [Role](auto& W) { return W.DescribeDrop(Role); });
        return false;
    }
    DoShowPrint(QStringLiteral("Dropping %1 Role").arg(Role->DisplayName()), true);
    AddStr((Role->AppRole ? QStringLiteral("exec sp_dropapprole N'%1'") : QStringLiteral("exec sp_droprole N'%1'"))
               .arg(Lit(Role->ReadName())),
           teGO);
    return false;
}

QString TSQLSvrRoleScript::Describe_AlterAuth() {
    ClearAllScript();
    auto* Role = dynamic_cast<TSQLRole*>(FScriptObject);
    if (!Role || !AuthorizationWanted(FOptions) || Role->Principal.isEmpty()) return QString();
    DoShowPrint(QStringLiteral("Alter %1 Role Authorization").arg(Role->DisplayName()), true);
    const QString Text = QStringLiteral("ALTER AUTHORIZATION ON ROLE::%1 TO %2")
                             .arg(QuoteName(Role->ReadName()), QuoteName(MapValue(Role->Principal, true)));
    AddStr(Text, teGO);
    return Text;
}

QString TSQLSvrRoleScript::Describe_Common_Alter() {
    ClearAllScript();
    auto* Role = dynamic_cast<TSQLRole*>(FScriptObject);
    if (!Role) return QString();
    TOwnerOverride Override(*this);
    DoShowPrint(QStringLiteral("Alter %1 Role").arg(Role->DisplayName()), true);
    if (Role->Principal.isEmpty()) return QString();
    const QString Text = QStringLiteral("ALTER APPLICATION ROLE %1 WITH DEFAULT_SCHEMA = %2")
                             .arg(QuoteName(Role->ReadName()), QuoteName(MapValue(Role->Principal, true)));
    AddStr(Text, teGO);
    return Text;
}

// ---- 2005 roles

bool TSQLSvr2005RoleScript::Describe() {
    ClearAllScript();
    auto* Role = dynamic_cast<TSQL2005Role*>(FScriptObject);
    if (!Role || RolesIgnored()) return false;
    if (ShowHints) AddStr(QStringLiteral("-- Role"));
    DoShowPrint(QStringLiteral("%1 Role").arg(Role->DisplayName()), false);
    const QString Guard = DescribeIfExists(Role->ReadName(), true, 18, QString());
    QStringList Lines;
    if (!Guard.isEmpty()) Lines << Guard;
    if (Role->AppRole && !(GenScriptAs == 2006 && GenScriptMode == gsmScripter)) {
        Role->GeneratePassword();
        Lines << QStringLiteral("CREATE APPLICATION ROLE ") + QuoteName(Role->ReadName());
        Lines << QStringLiteral("WITH PASSWORD = N'%1'").arg(Lit(Role->Password));
        if (!Role->DefaultSchema.isEmpty())
            Lines << QStringLiteral(", DEFAULT_SCHEMA = ") + QuoteName(MapValue(Role->DefaultSchema, true));
    } else {
        // Azure SQL Database has no application roles: it receives a plain role.
        Lines << QStringLiteral("CREATE ROLE ") + QuoteName(Role->ReadName());
        if (!Role->AppRole && AuthorizationWanted(FOptions) && !Role->Principal.isEmpty())
            Lines << QStringLiteral("AUTHORIZATION ") + QuoteName(MapValue(Role->Principal, true));
    }
    TBaseScript::AddStrs(Lines);
    AddGo(nullptr);
    if (!IsAzure(GenScriptAs)) {
        if (ShowHints && !Role->Users().isEmpty()) {
            AddStr(QStringLiteral("-- Role Members"));
            DoShowPrint(QStringLiteral("%1 Role Members").arg(Role->DisplayName()), false);
        }
        for (const QString& Member : Role->Users())
            AddStr(QStringLiteral("exec sp_addrolemember N'%1', N'%2';").arg(Lit(Role->ReadName()), Lit(Member)), teGO);
        if (ShowProperties) DescribePermissions();
    }
    return true;
}

bool TSQLSvr2005RoleScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
    auto* Role = dynamic_cast<TSQL2005Role*>(SchemaTargetObject ? SchemaTargetObject : FScriptObject);
    if (!Role || RolesIgnored()) return false;
    if (GenScriptAs != 2006) {
        // A role must be empty before it can be dropped.
        const TToStringList Previous = CurrentSetMode;
        CurrentSetMode = ttTranPre;
        if (ShowHints && !Role->Users().isEmpty())
            DoShowPrint(QStringLiteral("%1 Role Members").arg(Role->DisplayName()), false);
        for (const QString& Member : Role->Users())
            AddStr(QStringLiteral("exec sp_droprolemember N'%1', N'%2';").arg(Lit(Role->ReadName()), Lit(Member)),
                   teGO);
        CurrentSetMode = Previous;
    }
    if (GenScriptAs != 2000) {
        DoShowPrint(QStringLiteral("Dropping %1 Role").arg(Role->DisplayName()), true);
        QString Guard = DescribeIfExists(Role->ReadName(), false, 18, QString());
        if (!Guard.isEmpty()) Guard += CRLF;
        AddStr(Guard + (Role->AppRole ? QStringLiteral("DROP APPLICATION ROLE ") : QStringLiteral("DROP ROLE ")) +
                   QuoteName(Role->ReadName()),
               teGO);
    }
    return true;
}
