#include "reports/mysql_print.h"

#include "core/model/schema.h"
#include "mysql/mysql_script_manager.h"
#include "reports/html_sql_export.h"

TMySQLPrint::TMySQLPrint() {
    Export->Language = ltMYSQL;
}

TMySQLPrint::~TMySQLPrint() = default;

void TMySQLPrint::PrepareScriptManager(TSchema* Source, TSchema* Target, TOptions* Options) {
    auto M = std::make_unique<TMySQLScriptManager>(Source, Target, false);
    if (Options) M->WriteOptions(Options);
    M->ScriptHintMode = hmAsComment;
    M->GenScriptMode = gsmDisplay;
    M->FShowExtended = true;
    M->FShowProperties = true;
    // Both sides are written for the older server so that the lines compare like for like.
    if (Target && Source && Target->SchemaLevel() < Source->SchemaLevel()) M->GenScriptAs = Target->SchemaLevel();
    ScriptManager = std::move(M);
}
