#pragma once

#include "sqlserver/script/sql_script.h"

class TSQLPermission;

// GRANT, DENY and REVOKE statements of one object's permissions.
class TSQLSvrPermissionScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrPermissionScript)
    Q_PROPERTY(TBaseList* PermissionList MEMBER PermissionList)
    Q_PROPERTY(bool HasColumns MEMBER HasColumns)

public:
    using TSQLSvrScript::TSQLSvrScript;

    // Not owned: normally the object's own permission list.
    TBaseList* PermissionList = nullptr;
    // Column permissions of one grantee, action and kind that follow each other become one column list.
    bool HasColumns = false;

    bool Describe() override;
    bool DescribeDrop(TBasicObject* SchemaTargetObject) override;

private:
    QString OnClause(const TSQLPermission* P, bool Stored) const;
    bool PermissionsIgnored() const;
};
