#include "reports/oracle_print.h"

#include "core/model/schema.h"
#include "oracle/oracle_script_manager.h"
#include "reports/html_sql_export.h"

#include <exception>

TOraclePrint::TOraclePrint() {
    Export->Language = ModelTypes::ltOracle;
}

TOraclePrint::~TOraclePrint() = default;

bool TOraclePrint::PrepareScriptManager(TSchema* Source, TSchema* Target, TOptions* Options) {
    return MakeScriptManager<TOracleScriptManager>(
        Source, Target, Options, [](TOracleScriptManager& M) { M.FShowExtended = M.FShowProperties = true; });
}
