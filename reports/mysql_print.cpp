#include "reports/mysql_print.h"

#include "core/model/schema.h"
#include "mysql/mysql_script_manager.h"
#include "reports/html_sql_export.h"

#include <exception>

TMySQLPrint::TMySQLPrint() {
    Export->Language = ltMYSQL;
}

TMySQLPrint::~TMySQLPrint() = default;

bool TMySQLPrint::PrepareScriptManager(TSchema* Source, TSchema* Target, TOptions* Options) {
    return MakeScriptManager<TMySQLScriptManager>(
        Source, Target, Options, [](TMySQLScriptManager& M) { M.FShowExtended = M.FShowProperties = true; });
}
