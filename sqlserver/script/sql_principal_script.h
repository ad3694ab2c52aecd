/*
 * Declares the writers that turn schemas, logins, users and roles into T-SQL text. Each takes over
 * the constructors and text gathering of TSQLSvrScript, directly or through the role writer, and
 * overrides Describe for its own kind of object. Where a class leaves a method such as
 * DescribeDrop alone, the inherited version runs.
 */
#pragma once

#include "sqlserver/script/sql_script.h"

// The declarations need only pointers to these types; code that uses their members has to include
// the full definitions.
class TSQL2005Login;
class TSQL2005User;
class TRole;

// Database schemas, logins, users and roles with their members.

class TSQLSvrDBSchemaScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrDBSchemaScript)

public:
    using TSQLSvrScript::TSQLSvrScript;

    bool Describe() override;
    bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
    bool GetDependentItems(QStringList& ADependList, bool IgnoreFK) override;
    // The general version writes ON Object::, and a schema does not belong to that securable
    // class.
    QString Describe_AlterAuth() override;
};

class TSQLSvrLoginScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrLoginScript)

public:
    using TSQLSvrScript::TSQLSvrScript;

    bool Describe() override;
    QString DescribeCertificateLogin(TSQL2005Login* Login);
    QString DescribeKeyLogin(TSQL2005Login* Login);
    QString DescribeSQLLogin(TSQL2005Login* Login);
    QString DescribeWindowsLogin(TSQL2005Login* Login);
};

class TSQLSvrUserScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrUserScript)

public:
    using TSQLSvrScript::TSQLSvrScript;

    bool Describe() override;
    bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
};

// There is no DescribeDrop here: the inherited one serves this kind and guards the DROP of a
// TSQL2005User with form 11, DATABASE_PRINCIPAL_ID.
class TSQLSvr2005UserScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2005UserScript)

public:
    using TSQLSvrScript::TSQLSvrScript;

    bool Describe() override;
    bool DescribeAlter(TBasicObject* SchemaTargetObject, int SpecialAction) override;
    bool DescribeAlterUser(TBasicObject* Target, bool PermsOnly);
    QString DescribeAlterUserText(TSQL2005User* User);
    QString DescribeCertificateUser(TSQL2005User* User);
    QString DescribeKeyUser(TSQL2005User* User);
    QString DescribeSQLUser(TSQL2005User* User);

private:
    bool UsersIgnored() const;
    void DescribeLoginFirst(TSQL2005User* User);
    void DescribeCreateForm(TSQL2005User* User);
    void DescribeUserDependents(TSQL2005User* User);
};

class TSQLSvrRoleScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrRoleScript)

public:
    using TSQLSvrScript::TSQLSvrScript;

    bool Describe() override;
    bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
    QString Describe_AlterAuth() override;
    QString Describe_Common_Alter() override;
    bool Describe_AlterRoleUsers(TBasicObject* SchemaTargetObject);
    bool Describe_DropRoleUsers(TRole* Item);
    bool Describe_RoleUsers(TRole* Item);

protected:
    bool RolesIgnored() const;
    void DescribeMembers(TRole* Item, bool Add);
};

// Builds on TSQLSvrRoleScript, so the authorization, member and ignore methods declared there
// serve this class too, and a change to them affects both.
class TSQLSvr2005RoleScript : public TSQLSvrRoleScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2005RoleScript)

public:
    using TSQLSvrRoleScript::TSQLSvrRoleScript;

    bool Describe() override;
    bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
};
