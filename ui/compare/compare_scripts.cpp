// The schema compare tab's script requests, its dependency switches and the re-create pre-test of modified tables.

#include "compare/sync_engine_base.h"
#include "core/model/compare_results.h"
#include "core/project/base_project.h"
#include "core/project/message_ids.h"
#include "core/project/project_list.h"
#include "mysql/mysql_make_script.h"
#include "mysql/mysql_script_manager.h"
#include "schema/mysql/mysql_schema.h"
#include "ui/common/grad_button.h"
#include "ui/common/grad_panel.h"
#include "ui/common/msg_dialog.h"
#include "ui/common/notes.h"
#include "ui/compare/schema_compare_form.h"

#include <QAction>

#include <memory>

namespace {

// The engine of the schema's server kind, ready to script; null for a kind without one here.
std::unique_ptr<TMakeScriptEngine> EngineFor(TSchema* From, TSchema* To) {
    if (dynamic_cast<TMySQLSchema*>(From)) {
        auto Engine = std::make_unique<TMySQL_MakeScriptEngine>();
        Engine->WriteScripter(std::make_unique<TMySQLScriptManager>(From, To));
        return Engine;
    }
    // The SQL Server and Oracle engines join once the script tab drives them too.
    return nullptr;
}

void NothingScripted(TProjectListItem* Item) {
    PostToProjectManager(MakeMessageRec(ZM_CompletionStepDone, 1, Item->ID));
}

} // namespace

void TfSchemaCompare::DoSync(ProjectListTypes::TSyncOnComp OnComp) {
    if (FClosed || Destroying() || FPending || !CurPMItem) return;
    // After a deployment the compare is stale: nothing is scripted until it is compared again.
    if (CurPMItem->Updated) {
        NothingScripted(CurPMItem);
        return;
    }
    CurPMItem->ScriptDisplay = OnComp == socRun || OnComp == socSave || OnComp == socPrint ? ProjectListTypes::sdNever
                                                                                           : ProjectListTypes::sdAlways;
    if (CurrentTotalSelected > 0) {
        GenSync(OnComp);
        return;
    }
    if (OnComp == socNone) ShowNoteMsg(this, QStringLiteral("Please select one or more objects to script"));
    GenerateNoScriptLog();
    NothingScripted(CurPMItem);
}

void TfSchemaCompare::GenSync(ProjectListTypes::TSyncOnComp OnComp) {
    CurPMItem->SOC = OnComp;
    aScript->setEnabled(false);
    aSingleScript->setEnabled(false);
    NoSync = true;
    CurPMItem->Updated = false;
    // The builder opens the script tab; without one the project manager is asked.
    if (OnScript)
        OnScript();
    else
        PostToAllForms(MakeMessageRec(ZM_OpenScript, int(OnComp), CurPMItem->ID));
}

void TfSchemaCompare::ScriptTabClosed() {
    if (FPending || FClosed || !CurPMItem) return;
    NoSync = false;
    if (!CurPMItem->Updated) {
        aScript->setEnabled(true);
        aSingleScript->setEnabled(true);
    }
    if (CurPMItem->SOC == socRun) CurPMItem->SOC = socNone;
}

void TfSchemaCompare::DependClick(bool IgnoreButton) {
    if (FClosed || Destroying() || FPending || !CurPMItem) return;
    TGradButton* B = IgnoreButton ? bIgnoreDep : bAllowDrops;
    B->SetDown(!B->Down());
    if (IgnoreButton)
        CurPMItem->IgnoreDependents = B->Down();
    else
        CurPMItem->AllowDependDrops = B->Down();
    UpdateDependButtons();
}

void TfSchemaCompare::UpdateDependButtons() {
    bIgnoreDep->setText(bIgnoreDep->Down() ? QStringLiteral("Depend OFF") : QStringLiteral("Depend ON"));
    bAllowDrops->setToolTip(bAllowDrops->Down() ? QStringLiteral("Dependent Drops ARE Active")
                                                : QStringLiteral("Dependent Drops NOT Active"));
}

void TfSchemaCompare::PretestModifiedTables() {
    if (!Project || !Project->SourceSchema() || !Project->CompareResults() || !CurPMItem) return;
    const bool Switched = CurPMItem->SwitchActive();
    // A switched project holds its schemas swapped already: the source schema is always the model.
    TSchema* From = Project->SourceSchema();
    TSchema* To = Project->TargetSchema();
    std::unique_ptr<TMakeScriptEngine> Engine = EngineFor(From, To);
    if (!Engine || !From || !To) return;
    Engine->SetProject(Project, Switched);
    Engine->CreateAlerts();
    for (TPersistent* G : *Project->CompareResults()->ResultGroups()) {
        auto* Group = static_cast<TCompareResultGroup*>(G);
        if (Group->GetResultCount() == 0 || Group->ObjectType.compare(u"Tables", Qt::CaseInsensitive) != 0) continue;
        for (TPersistent* P : *Group->Results()) {
            auto* R = static_cast<TCompareResult*>(P);
            if (R->Status != osModified) continue;
            // Each table is tested on its own: no answer carries over.
            bool ReCreate = false;
            try {
                Engine->ScriptModifiedTable(R, ReCreate, true);
            } catch (const std::exception&) {
                ReCreate = false;
            }
            R->ForceDropCreate = ReCreate;
        }
        break;
    }
}

void TfSchemaCompare::DirectionClick() {
    if (FClosed || Destroying() || FPending || !CurPMItem || CurPMItem->Updated || !bRefresh->isEnabled() ||
        !bDirection->isEnabled())
        return;
    if (CurPMItem->Scripting) {
        ShowMsgDlg(QStringLiteral("RunScript1"), this, PM, QStringLiteral("Script Running"),
                   QStringLiteral("A script is currently executing and refreshing the project at this time may not "
                                  "read all of the updated details. Either wait for the script to complete or "
                                  "terminate the active script"),
                   bttOK);
        return;
    }
    HideDisplay();
    Model->SetRecords(nullptr, nullptr, nullptr);
    FDisplayStale = true;
    SMSource.reset();
    SMTarget.reset();
    Records.Clear();
    if (OnSwitch)
        OnSwitch();
    else
        BroadcastToForms(MakeMessageRec(ZM_SwitchDirection, 0, CurPMItem->ID), false);
}

void TfSchemaCompare::DoneSwitch() {
    if (FClosed || !CurPMItem) return;
    if (FCurDirIndex == 0) {
        FCurDirIndex = 1;
        CurPMItem->WriteSwitchActive(true);
    } else {
        FCurDirIndex = 0;
        CurPMItem->WriteSwitchActive(false);
        CurPMItem->DidSwitch = false;
    }
    Load();
}
