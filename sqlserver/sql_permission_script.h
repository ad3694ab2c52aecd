#pragma once

#include "sqlserver/sql_script.h"

// GRANT, DENY and REVOKE statements of one object's permissions.

class TSQLSvrPermissionScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrPermissionScript)
};
