/*
 * Runs the Oracle script engine over a project that holds two schemas and hands back what came out
 * as plain strings. The compare results come from Compare or from SetResults, and one of them has
 * to run before Script finds anything to select. Script copies each differing result into a start
 * list, gives the engine a script manager that notes its queued steps, then prepares, generates
 * and collects text, error, steps and alerts. The engine stays alive after the run, so callers can
 * go on using it through Engine.
 */
#include "tests/oracle/oracle_sync_rig.h"

#include "compare/compare_engine.h"
#include "core/model/alert_list.h"
#include "core/model/base_object.h"
#include "core/model/compare_results.h"
#include "core/options/options.h"
#include "core/project/base_project.h"
#include "oracle/oracle_make_script.h"
#include "oracle/oracle_script_manager.h"

#include <vector>

namespace OraSync {

namespace {

// Records the queued steps before the manager writes them (writing clears them).
class TRecordingManager : public TOracleScriptManager {
public:
    using TOracleScriptManager::TOracleScriptManager;
    // Entries are appended, so several calls within one run add up in call order.
    void GoMakeScripts() override {
        for (TPersistent* P : *DependentList()) {
            auto* D = static_cast<TDependItem*>(P);
            Steps << QStringLiteral("%1/%2").arg(DescriptionToText(D->DropAction), DescriptionToText(D->CreateAction));
        }
        TOracleScriptManager::GoMakeScripts();
    }
    QStringList Steps;
};

} // namespace

// Members are destroyed in reverse order: the engine goes first, while the start list and the
// project it points to still exist.
struct TSync::TImpl {
    TSchemaCompareProject Project;
    std::vector<TResult> Starts;
    std::unique_ptr<TOracle_MakeScriptEngine> Engine;
};

TSync::TSync(TSchema* Source, TSchema* Target) : D(std::make_unique<TImpl>()) {
    D->Project.ReadOptions()->WriteOptionsType(otOraComp);
    D->Project.SetSourceSchema(Source);
    D->Project.SetTargetSchema(Target);
}

TSync::~TSync() = default;

TSchema* TSync::Source() const {
    return D->Project.SourceSchema();
}

TSchema* TSync::Target() const {
    return D->Project.TargetSchema();
}

TOptions* TSync::Options() const {
    return D->Project.ReadOptions();
}

void TSync::SetResults(std::unique_ptr<TCompareResults> Results) {
    D->Project.SetCompareResults(std::move(Results));
}

TCompareResults* TSync::Results() const {
    return D->Project.CompareResults();
}

bool TSync::Compare() {
    TCompareEngine Engine(&D->Project);
    if (Engine.CompareSchemas()) return true;
    // Written only on failure, so the text means something only right after a false return.
    Error = Engine.ErrorMsg();
    return false;
}

bool TSync::HasDifference() const {
    return Results() && Results()->HasDifference();
}

TOracle_MakeScriptEngine* TSync::Engine() const {
    return D->Engine.get();
}

// Each call replaces the engine, so a pointer taken from Engine before the call is dangling
// afterwards.
TRun TSync::Script(bool Single) {
    TRun Run;
    D->Starts.clear();
    if (TCompareResults* Results = D->Project.CompareResults())
        for (TPersistent* G : *Results->ResultGroups())
            for (TPersistent* P : *static_cast<TCompareResultGroup*>(G)->Results()) {
                auto* R = static_cast<TCompareResult*>(P);
                if (R->Status == osSame) continue;
                // An object found only in the target has no Source, so the target side supplies
                // the type.
                auto* Obj = dynamic_cast<TBaseObject*>(R->Source ? R->Source : R->Target);
                TResult Rec;
                Rec.TypeImgID = Obj ? int(Obj->ObjectType) : 99;
                Rec.Status = R->Status;
                Rec.Selected = true;
                Rec.CResult = R;
                D->Starts.push_back(Rec);
            }
    D->Engine = std::make_unique<TOracle_MakeScriptEngine>();
    D->Engine->AsSingleScript = Single;
    auto M = std::make_unique<TRecordingManager>(D->Project.SourceSchema(), D->Project.TargetSchema());
    // Ownership moves to the engine below; this raw pointer stays valid as long as that engine
    // lives, which covers reading Steps at the end.
    TRecordingManager* Manager = M.get();
    M->WriteOptions(D->Project.ReadOptions());
    M->ScriptHintMode = hmAsPrint;
    M->GenScriptMode = gsmScripter;
    M->AsSingleScript = Single;
    D->Engine->WriteScripter(std::move(M));
    D->Engine->SetProject(&D->Project, false);
    D->Engine->StartResultList = &D->Starts;
    // as the script tab does
    D->Engine->SetDependencyLists();
    try {
        D->Engine->PreparePrimary();
        if (Single)
            D->Engine->GenerateSingleScript();
        else
            D->Engine->GenerateScript();
        Run.Script = D->Engine->ScriptText();
    } catch (const EZelvoError& E) {
        // Script stays empty in this case, but the steps and alerts gathered so far are still
        // returned.
        Run.Error = E.Message();
    }
    Run.Steps = Manager->Steps;
    if (TAlertList* A = D->Engine->Alerts())
        for (int I = 0; I < A->Count(); ++I)
            if (TAlertListItem* Alert = A->AlertItem(I))
                Run.Alerts << QStringLiteral("%1|%2|%3").arg(int(Alert->AlertType)).arg(Alert->Header, Alert->Msg);
    return Run;
}

} // namespace OraSync
