#include "sqlserver/sync/sql_definition_manager.h"

#include "compare/model_conversion.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "sqlserver/sync/sql_script_manager.h"

namespace {

std::unique_ptr<TScriptManager> MakeDefinitionManager(TSchema* Schema, TOptions* Options, const QString&) {
    auto M = std::make_unique<TSQLScriptManager>(Schema, nullptr);
    M->WriteOptions(Options);
    if (const auto* S = As<TSQLSvrBaseSchema>(Schema); S && (S->FSchemaVersion == svAZ || S->FSchemaVersion == svAZ12))
        M->GenScriptAs = S->SchemaLevel();
    // Compare texts carry no comments and no batch ends; the engine puts the options back afterwards.
    if (TScriptOptions* SO = Options ? Options->ReadScriptOptions() : nullptr) {
        SO->SetAddComments(false);
        SO->SetAddGO(false);
    }
    if (M->GenScriptAs == 2000) M->SpecialFeature = 1;
    M->ShowExtended = false;
    M->ShowProperties = false;
    M->IncludeAddionalObjects = false;
    return M;
}

} // namespace

void RegisterSQLServerDefinitionManager() {
    RegisterDefinitionManager(ltSQLServer, MakeDefinitionManager);
}
