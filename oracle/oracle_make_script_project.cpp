// Apart from the engine's other code: the project's declarations and the Oracle model's share enumerator names.
#include "core/project/base_project.h"
#include "oracle/oracle_make_script.h"
#include "oracle/oracle_script_manager.h"

void TOracle_MakeScriptEngine::SetProject(TBaseProject* Value, bool Switched) {
    TMakeScriptEngine::SetProject(Value, Switched);
    if (!Value) return;
    if (!Scripter()) {
        auto M = std::make_unique<TOracleScriptManager>(SourceSchema, TargetSchema);
        M->WriteOptions(Value->ReadOptions());
        M->AssignMapList(Value->ReadMapList());
        M->BasicMode = false;
        M->ScriptHintMode = hmAsPrint;
        M->GenScriptMode = gsmScripter;
        M->AsSingleScript = AsSingleScript;
        WriteScripter(std::move(M));
    }
    Scripter()->WriteCvtTo(ctOracle);
}
