#pragma once

#include "compare/compare_engine.h"
#include "compare/script_environment.h"
#include "core/model/alert_list.h"
#include "core/project/base_project.h"
#include "sqlserver/sync_engine.h"
#include "tests/sqlserver/sync_script_support.h"

#include <gtest/gtest.h>

#include <vector>

// The real pipeline: the project's two schemas compared, every difference selected and scripted by the SQL Server
// engine (one script, or one per entry with Single). The engine's alert texts go to Alerts.
inline QString CompareAndScript(TSchemaCompareProject& Project, bool Single, QStringList& Alerts) {
    TCompareEngine Compare(&Project);
    EXPECT_TRUE(Compare.CompareSchemas()) << Compare.ErrorMsg().toStdString();
    std::vector<TResult> Starts = SelectAllDifferences(Project);
    TScriptEnvironmentScope Env(PinnedScriptEnvironment());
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
