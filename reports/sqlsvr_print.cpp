#include "reports/sqlsvr_print.h"

#include "core/model/schema.h"
#include "reports/html_sql_export.h"
#include "sqlserver/sync/sql_script_manager.h"

#include <exception>

TSQLSvrPrint::TSQLSvrPrint() {
    Export->Language = ltSQLSvr;
    PostsDataReportFinished = true;
}

TSQLSvrPrint::~TSQLSvrPrint() = default;

bool TSQLSvrPrint::PrepareScriptManager(TSchema* Source, TSchema* Target, TOptions* Options) {
    return MakeScriptManager<TSQLScriptManager>(Source, Target, Options,
                                                [](TSQLScriptManager& M) { M.ShowExtended = M.ShowProperties = true; });
}
