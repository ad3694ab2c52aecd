// Apart from the engine's other code: the project's declarations and the Oracle model's share enumerator names.
#include "core/project/base_project.h"
#include "oracle/oracle_make_script.h"
#include "oracle/oracle_script_manager.h"

void TOracle_MakeScriptEngine::SetProject(TBaseProject* Value, bool Switched) {
    TServerScriptEngine::SetProject(Value, Switched);
    if (!Value) return;
    Scripter()->WriteCvtTo(ctOracle);
}
