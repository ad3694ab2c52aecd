#pragma once

// The start records a script engine takes: every compared object that differs, selected, as the script tab
// hands them over.

#include "core/model/base_object.h"
#include "core/model/compare_results.h"
#include "core/project/base_project.h"

#include <vector>

namespace bench {

inline std::vector<TResult> DifferingStarts(TSchemaCompareProject& Project) {
    std::vector<TResult> Starts;
    for (TPersistent* G : *Project.CompareResults()->ResultGroups())
        for (TPersistent* P : *static_cast<TCompareResultGroup*>(G)->Results()) {
            auto* R = static_cast<TCompareResult*>(P);
            auto* Obj = dynamic_cast<TBaseObject*>(R->Source ? R->Source : R->Target);
            if (R->Status == osSame || !Obj) continue;
            TResult Rec;
            Rec.TypeImgID = int(Obj->ObjectType);
            Rec.Status = R->Status;
            Rec.Selected = true;
            Rec.CResult = R;
            Starts.push_back(Rec);
        }
    return Starts;
}

} // namespace bench
