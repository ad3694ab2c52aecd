#pragma once

#include "compare/compare_engine.h"
#include "compare/script_environment.h"
#include "core/model/alert_list.h"
#include "core/project/base_project.h"
#include "sqlserver/sync/sync_engine.h"
#include "tests/sqlserver/sync/sync_script_support.h"

#include <gtest/gtest.h>

#include <vector>

// The real pipeline: the project's two schemas compared, every difference selected and scripted by Engine of any
// server kind (one script, or one per entry with Single) under the pinned clock, locale and random source.
inline QString ScriptDifferences(TSchemaCompareProject& Project, TMakeScriptEngine& Engine, bool Single) {
    TCompareEngine Compare(&Project);
    EXPECT_TRUE(Compare.CompareSchemas()) << Compare.ErrorMsg().toStdString();
    std::vector<TResult> Starts = SelectAllDifferences(Project);
    TScriptEnvironmentScope Env(PinnedScriptEnvironment());
    Engine.SetProject(&Project, false);
    Engine.SetDependencyLists();
    Engine.StartResultList = &Starts;
    Engine.PreparePrimary();
    if (Single)
        Engine.GenerateSingleScript();
    else
        Engine.GenerateScript();
    // Only the preparation reads the start list, and it ends here.
    Engine.StartResultList = nullptr;
    return Engine.ScriptText();
}

// The same through the SQL Server engine of its own; the engine's alert texts go to Alerts.
inline QString CompareAndScript(TSchemaCompareProject& Project, bool Single, QStringList& Alerts) {
    TSQLSvr_MakeScriptEngine Engine;
    const QString Text = ScriptDifferences(Project, Engine, Single);
    Alerts.clear();
    for (int I = 0; I < Engine.Alerts()->Count(); ++I)
        Alerts << Engine.Alerts()->AlertItem(I)->Msg;
    return Text;
}
