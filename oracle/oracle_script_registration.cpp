/*
 * Makes the Oracle writers, the definition converter and the definition manager reachable for code
 * that knows no more than a class name or the ltOracle key. The writer classes go into the name
 * registry in one pass; the rest is handed over as factories and callbacks that run later, on
 * demand. Each of those calls builds its own object, so nothing is shared between two calls.
 */
#include "oracle/oracle_script_registration.h"

#include "compare/model_conversion.h"
#include "core/model/schema.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "core/sql/def_convert.h"
#include "oracle/oracle_decoder.h"
#include "oracle/oracle_load.h"
#include "oracle/oracle_script_manager.h"
#include "oracle/oracle_script_writers.h"
#include "oracle/oracle_table_script.h"

std::vector<TClassRef> OracleScriptClasses() {
    return {
        TOracleScript::StaticClass(),
        TOracleTableScript::StaticClass(),
        TOracleViewScript::StaticClass(),
        TOracleMaterialViewScript::StaticClass(),
        TOracleUDTScript::StaticClass(),
        TOracleSPScript::StaticClass(),
        TOracleFuncScript::StaticClass(),
        TOracleTriggerScript::StaticClass(),
        TOracleSequenceScript::StaticClass(),
        TOraclePackageScript::StaticClass(),
        TOraclePackageBodyScript::StaticClass(),
        TOraDBSchemaScript::StaticClass(),
        TOracleUserScript::StaticClass(),
        TOracleDBLinkScript::StaticClass(),
        TOracleXMLSchemaCollectionScript::StaticClass(),
        TOracleCatalogScript::StaticClass(),
        TOracleSynonymScript::StaticClass(),
        TOracleRoleScript::StaticClass(),
    };
}

void RegisterOracleScriptClasses() {
    for (TClassRef Class : OracleScriptClasses())
        RegisterClass(Class);
    // the column writer is made by the manager directly, never by name
    SetOracleColumnWriterFactory([] { return std::make_unique<TOracleColumnScript>(); });
    // The converter is reachable in two ways: by class name and through the factory kept under
    // ltOracle.
    RegisterClass(TOracle_DefConvert::StaticClass());
    RegisterDefConvert(ltOracle, [] { return std::make_unique<TOracle_DefConvert>(); });
    RegisterDefinitionManager(ltOracle, [](TSchema* Schema, TOptions* Options, const QString&) {
        return std::unique_ptr<TScriptManager>(MakeOracleDefinitionManager(Schema, Options));
    });
    // The manager lives for this one call; what stays behind is what the fill writes into Schema.
    SetOracleFillSchemaDefs([](TSchema* Schema, TOptions* LoadOptions, TMapList* MapList) {
        auto M = MakeOracleDefinitionManager(Schema, LoadOptions);
        // The map list has to be in place before FillDefinitions starts to write texts.
        M->AssignMapList(MapList);
        // Without load options Compare is null and the flag below is false.
        const TBaseCompareOptions* Compare = LoadOptions ? LoadOptions->ReadCompareOptions() : nullptr;
        M->FillDefinitions(Schema, Compare && Compare->No_Owner_Change());
    });
}
