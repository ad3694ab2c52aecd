/*
 * Forwards program start-up to the libraries: one function calls their registration functions in a
 * fixed order, the other hands a single settings pointer to the two libraries that take it.
 */
#include "startup/startup.h"

#include "compare/script_manager.h"
#include "core/model/model_registration.h"
#include "core/options/options.h"
#include "core/project/project_registration.h"
#include "core/settings/settings_registration.h"
#include "datacompare/datacompare_library.h"
#include "mysql/mysql_library.h"
#include "schema/mapper/mapper_registration.h"
#include "schema/mysql/mysql_registration.h"
#include "schema/oracle/oracle_registration.h"
#include "schema/sqlserver/sqlserver_registration.h"
#include "sqlserver/load/sqlserver_library.h"
#include "sqlserver/sync/sql_writer_registry.h"

void RegisterAllLibraries() {
    RegisterModelLibrary();
    RegisterOptionsLibrary();
    RegisterSettingsLibrary();
    RegisterProjectLibrary();
    RegisterMapperLibrary();
    RegisterSQLServerClasses();
    RegisterMySQLClasses();
    RegisterOracleClasses();
    RegisterSQLServerScriptClasses();
    RegisterSQLServerLibrary();
    RegisterMySQLLibrary();
    RegisterDataCompareLibrary();
}

// Both libraries receive the same pointer, so one call with null resets the two together and
// neither goes on reading settings the other has let go.
void InstallSystemSettings(const TSystemSettings* Settings) {
    InstallProjectLibrarySettings(Settings);
    InstallScriptSettings(Settings);
}
