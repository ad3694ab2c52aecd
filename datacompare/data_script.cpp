#include "datacompare/data_script.h"

#include "core/project/data_compare_project.h"
#include "core/settings/base_connection.h"
#include "datacompare/mysql_data_script.h"
#include "datacompare/oracle_data_script.h"
#include "datacompare/sqlsvr_data_script.h"

bool TDataScript::Load() {
    ScriptFilename.clear();
    ErrorMsg.clear();
    TBaseConnection* Target = Project ? Project->ReadTargetConnection() : nullptr;
    if (!Target) {
        ErrorMsg = QStringLiteral("The data script needs a project with a target connection.");
        return false;
    }
    std::unique_ptr<TData_MakeScriptEngine> Engine;
    switch (Target->LoadType()) {
    case ltMySQL:
        Engine = std::make_unique<TMySQL_Data_MakeScriptEngine>();
        break;
    case ltOracle:
        Engine = std::make_unique<TOracle_Data_MakeScriptEngine>();
        break;
    case ltSQLServer:
        Engine = std::make_unique<TSQLSvr_Data_MakeScriptEngine>();
        break;
    default:
        ErrorMsg = QStringLiteral("Data scripts cannot be written for a target of this server kind.");
        return false;
    }
    Engine->FProgress = OnProcess;
    Engine->FSysSettings = FSysSettings;
    Engine->SetProject(Project, false);
    Engine->GenerateScript();
    ErrorMsg = Engine->FErrorMsg;
    ScriptFilename = ErrorMsg.isEmpty() ? Engine->FScriptFileName : QString();
    return ErrorMsg.isEmpty();
}

void RegisterDataScript() {
    TDataWorkFactory Factory = DataWorkFactory();
    Factory.CreateScript = [](TDataCompareProject& Project,
                              const TSystemSettings& Settings) -> std::unique_ptr<TDataScriptWork> {
        return std::make_unique<TDataScript>(Project, Settings);
    };
    SetDataWorkFactory(std::move(Factory));
}
