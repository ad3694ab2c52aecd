// Apart from the engine's other code: the project's declarations and the Oracle model's share enumerator names.
#include "core/model/base_object.h"
#include "core/model/compare_results.h"
#include "core/project/base_project.h"
#include "oracle/oracle_make_script.h"
#include "oracle/oracle_script_manager.h"

// The base class is told of every change, a null project included. Only with a project at hand
// does the script manager get Oracle as its conversion target.
void TOracle_MakeScriptEngine::SetProject(TBaseProject* Value, bool Switched) {
    TServerScriptEngine::SetProject(Value, Switched);
    if (!Value) return;
    Scripter()->WriteCvtTo(ctOracle);
}

// A project of another kind, or one without results, leaves FTargetList as it was. Targets whose
// ID is 0 are passed over.
void TOracle_MakeScriptEngine::FileUnchangedTargets() {
    auto* P = dynamic_cast<TSchemaCompareProject*>(FProject);
    if (!P || !P->CompareResults()) return;
    for (TPersistent* G : *P->CompareResults()->ResultGroups())
        if (auto* Group = dynamic_cast<TCompareResultGroup*>(G))
            for (TPersistent* Item : *Group->Results())
                if (auto* R = dynamic_cast<TCompareResult*>(Item); R && R->Status == osSame)
                    if (auto* T = dynamic_cast<TBaseObject*>(R->Target); T && T->ID != 0)
                        FTargetList.insert(T->IDAsStr(), R);
}
