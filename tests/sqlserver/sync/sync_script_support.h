#pragma once

// What a synchronisation script test needs around the engine: a fixed environment, and the start list of a
// compare run with every difference selected.

#include "compare/script_environment.h"
#include "compare/sync_engine_base.h"
#include "core/model/base_object.h"
#include "core/model/compare_results.h"
#include "core/project/base_project.h"

#include <QDateTime>
#include <QLocale>
#include <vector>

// A clock, locale and random source that give the same script on every run.
inline TScriptEnvironment PinnedScriptEnvironment() {
    TScriptEnvironment Env;
    Env.Now = [] { return QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)); };
    Env.Locale = [] { return QLocale(QLocale::English, QLocale::UnitedKingdom); };
    Env.Random = [](int) { return 42; };
    return Env;
}

// One selected start record for each result of the project's compare that is not the same on both sides.
inline std::vector<TResult> SelectAllDifferences(TSchemaCompareProject& Project) {
    std::vector<TResult> Starts;
    if (!Project.CompareResults()) return Starts;
    for (TPersistent* G : *Project.CompareResults()->ResultGroups()) {
        auto* Group = dynamic_cast<TCompareResultGroup*>(G);
        for (int I = 0; Group && I < Group->GetResultCount(); ++I) {
            TCompareResult* R = Group->Result(I);
            const auto* Obj = dynamic_cast<const TBaseObject*>(R->Source ? R->Source : R->Target);
            if (R->Status == osSame || !Obj) continue;
            TResult Rec;
            Rec.TypeImgID = Obj->ObjectType;
            Rec.Status = R->Status;
            Rec.Selected = true;
            Rec.CResult = R;
            Starts.push_back(Rec);
        }
    }
    return Starts;
}
