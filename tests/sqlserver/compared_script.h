#pragma once

#include "compare/compare_engine.h"
#include "compare/script_environment.h"
#include "core/model/alert_list.h"
#include "core/project/base_project.h"
#include "sqlserver/sync_engine.h"
#include "tests/sqlserver/pinned_environment.h"

#include <gtest/gtest.h>

#include <vector>

// The real pipeline: the project's two schemas compared, every difference selected and scripted by the SQL Server
// engine (one script, or one per entry with Single). The engine's alert texts go to Alerts.
inline QString CompareAndScript(TSchemaCompareProject& Project, bool Single, QStringList& Alerts) {
    TCompareEngine Compare(&Project);
    EXPECT_TRUE(Compare.CompareSchemas()) << Compare.ErrorMsg().toStdString();
    std::vector<TResult> Starts;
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
    TScriptEnvironmentScope Env(PinnedEnvironment());
    TSQLSvr_MakeScriptEngine Engine;
    Engine.SetProject(&Project, false);
    Engine.SetDependencyLists();
    Engine.StartResultList = &Starts;
    Engine.PreparePrimary();
    if (Single)
        Engine.GenerateSingleScript();
    else
        Engine.GenerateScript();
    Alerts.clear();
    for (int I = 0; I < Engine.Alerts()->Count(); ++I)
        Alerts << Engine.Alerts()->AlertItem(I)->Msg;
    return Engine.ScriptText();
}
