/*
 * Registers a callback that answers a definitions request with a short-lived TSQLScriptManager,
 * built over the request's schema with no target, set up from the request and then told to fill in
 * the definitions.
 */
#include "sqlserver/sync/sql_script_defs.h"

#include "core/model/schema.h"
#include "core/settings/map_list.h"
#include "sqlserver/load/sql_load.h"
#include "sqlserver/sync/sql_script_manager.h"

void InstallSQLScriptDefs() {
    InstallSQLScriptDefsHook([](const TSQLScriptDefsRequest& R) {
        // Raises for a schema that is not SQL Server: the loader reports the failure.
        TSQLScriptManager Manager(R.Schema, nullptr);
        // The settings go in first, because FillDefinitions runs last with whatever the manager
        // holds by then.
        Manager.GenScriptMode = ScriptTypes::gsmCompare;
        Manager.ScriptHintMode = ScriptTypes::hmNone;
        Manager.WriteOptions(R.Options);
        if (R.MapList) Manager.AssignMapList(R.MapList);
        Manager.ShowExtended = R.ShowExtended;
        Manager.ShowProperties = R.ShowProperties;
        Manager.IncludeAddionalObjects = R.IncludeAddionalObjects;
        Manager.FillDefinitions(R.Schema, R.UseMappedDef);
    });
}
