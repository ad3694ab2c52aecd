#include "ui/compare/script_engines.h"

#include "mysql/mysql_make_script.h"
#include "oracle/oracle_make_script.h"
#include "schema/mysql/mysql_schema.h"
#include "schema/oracle/oracle_schema.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "sqlserver/sync/sync_engine.h"

std::unique_ptr<TMakeScriptEngine> MakeSchemaScriptEngine(const TSchema* Target) {
    // By the schema's class, not its type number: a bare schema reports the SQL Server type, and the SQL Server
    // manager refuses it.
    if (dynamic_cast<const TSQLSvrBaseSchema*>(Target)) return std::make_unique<TSQLSvr_MakeScriptEngine>();
    if (dynamic_cast<const TOracleSchema*>(Target)) return std::make_unique<TOracle_MakeScriptEngine>();
    if (dynamic_cast<const TMySQLSchema*>(Target)) return std::make_unique<TMySQL_MakeScriptEngine>();
    return nullptr;
}

std::unique_ptr<TSchema> MakeEmptySchema(TLoadType Kind) {
    switch (Kind) {
    case ltSQLServer:
        return std::make_unique<TSQLSvrBaseSchema>();
    case ltMySQL:
        return std::make_unique<TMySQLSchema>();
    case ltOracle:
        break;
    }
    return nullptr;
}
