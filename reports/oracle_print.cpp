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
    ScriptManager.reset();
    try {
        auto M = std::make_unique<TOracleScriptManager>(Source, Target, false);
        ConfigureScriptManager(*M, Source, Target, Options);
        M->FShowExtended = true;
        M->FShowProperties = true;
        ScriptManager = std::move(M);
    } catch (const std::exception& E) {
        SetErrorMsg(QString::fromUtf8(E.what()));
        return false;
    }
    return true;
}
