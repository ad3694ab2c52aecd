/*
 * Provides script classes for schemas and security principals, with separate 2005 levels for users
 * and roles.
 */
#pragma once

#include "sqlserver/sql_script.h"

// Database schemas, logins, users and roles with their members.

class TSQLSvrDBSchemaScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrDBSchemaScript)
};

class TSQLSvrLoginScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrLoginScript)
};

class TSQLSvrUserScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrUserScript)
};

// Derives from TSQLSvrScript directly, unlike the 2005 role class, so changes to TSQLSvrUserScript
// do not reach it.
class TSQLSvr2005UserScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2005UserScript)
};

class TSQLSvrRoleScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrRoleScript)
};

class TSQLSvr2005RoleScript : public TSQLSvrRoleScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2005RoleScript)
};
