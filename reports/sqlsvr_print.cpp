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
    ScriptManager.reset();
    try {
        auto M = std::make_unique<TSQLScriptManager>(Source, Target, false);
        ConfigureScriptManager(*M, Source, Target, Options);
        M->ShowExtended = true;
        M->ShowProperties = true;
        ScriptManager = std::move(M);
    } catch (const std::exception& E) {
        SetErrorMsg(QString::fromUtf8(E.what()));
        return false;
    }
    return true;
}
