#pragma once

#include "sqlserver/sql_assembly_script.h"
#include "sqlserver/sql_broker_script.h"
#include "sqlserver/sql_file_space_script.h"
#include "sqlserver/sql_fulltext_script.h"
#include "sqlserver/sql_key_script.h"
#include "sqlserver/sql_other_script.h"
#include "sqlserver/sql_script.h"
#include "sqlserver/sql_storage_script.h"
#include "sqlserver/sql_table_script.h"

// The SQL Server writer classes, created by name from the class registry. Each one writes its object kind once
// its own texts are built; until then it writes what the writer base writes.

class TSQLSvrPropertyScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrPropertyScript)
};

class TSQLSvrPermissionScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrPermissionScript)
};

class TSQLSvrUDTScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrUDTScript)
};

class TSQLSvr2005UDTScript : public TSQLSvrUDTScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2005UDTScript)
};

class TSQLSvr2008UDTScript : public TSQLSvr2005UDTScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2008UDTScript)
};

class TSQLSvrViewScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrViewScript)
};

class TSQLSvr2005ViewScript : public TSQLSvrViewScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2005ViewScript)
};

class TSQLSvrCLRScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrCLRScript)
};

class TSQLSvrSPScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrSPScript)
};

class TSQLSvr2005SPScript : public TSQLSvrSPScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2005SPScript)
};

class TSQLSvrFuncScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrFuncScript)
};

class TSQLSvr2005FuncScript : public TSQLSvrFuncScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2005FuncScript)
};

class TSQLSvrTriggerScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrTriggerScript)
};

class TSQLSvrRuleScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrRuleScript)
};

class TSQLSvrDefaultScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrDefaultScript)
};

class TSQLSvrRoleScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrRoleScript)
};

class TSQLSvr2005RoleScript : public TSQLSvrRoleScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2005RoleScript)
};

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

class TSQLSvr2005UserScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2005UserScript)
};

// Enters the 60 writer classes into the class registry, in their fixed order; later calls change nothing.
void RegisterSQLServerScriptClasses();

// The writer classes in the order they are registered.
std::vector<TClassRef> SQLServerScriptClasses();
