// The schema compare tab's script requests, its dependency switches and the re-create pre-test of modified tables.

#include "compare/script_manager.h"
#include "compare/sync_engine_base.h"
#include "core/base/errors.h"
#include "core/model/compare_results.h"
#include "core/project/base_project.h"
#include "core/project/message_ids.h"
#include "core/project/on_completion.h"
#include "core/project/project_list.h"
#include "ui/compare/schema_compare_form.h"
#include "ui/compare/script_engines.h"
#include "widgets/grad_button.h"
#include "widgets/grad_panel.h"
#include "widgets/msg_dialog.h"
#include "widgets/notes.h"

#include <QAction>
#include <QLabel>

#include <memory>

namespace {

void NothingScripted(TProjectListItem* Item) {
    PostToProjectManager(MakeMessageRec(ZM_CompletionStepDone, 1, Item->ID));
}

// A refresh or a switch while the script runs would read a half-updated target.
void ScriptRunningNote(QWidget* Form, QWidget* Panel) {
    ShowMsgDlg(QStringLiteral("RunScript1"), Form, Panel, QStringLiteral("Script Running"),
               QStringLiteral("A script is currently executing and refreshing the project at this time may not "
                              "read all of the updated details. Either wait for the script to complete or "
                              "terminate the active script"),
               bttOK);
}

} // namespace

// A request ends in one of three ways: a stale compare only reports the step as done, a selection
// goes on to GenSync, and an empty selection writes the no-script log and reports the step as
// done.
void TfSchemaCompare::DoSync(ProjectListTypes::TSyncOnComp OnComp) {
    if (FClosed || Destroying() || FPending || !CurPMItem) return;
    // After a deployment the compare is stale: nothing is scripted until it is compared again.
    if (CurPMItem->Updated) {
        NothingScripted(CurPMItem);
        return;
    }
    // Run, save and print hold back the script display; any other value, socNone included, asks
    // for it.
    CurPMItem->ScriptDisplay = OnComp == socRun || OnComp == socSave || OnComp == socPrint ? ProjectListTypes::sdNever
                                                                                           : ProjectListTypes::sdAlways;
    if (CurrentTotalSelected > 0) {
        GenSync(OnComp);
        return;
    }
    // Only a request without a follow-up action gets the note. The log and the completion message
    // below come in either case, so an On Completion step with nothing selected still ends.
    if (OnComp == socNone)
        ShowNoteMsg(this, QStringLiteral("Please select one or more objects to script"), QPixmap(), 10000, true,
                    nkWarning);
    GenerateNoScriptLog();
    NothingScripted(CurPMItem);
}

// Locks both script actions and hands over to the script tab. The lock has no end here:
// ScriptTabClosed is the counterpart that lifts it.
void TfSchemaCompare::GenSync(ProjectListTypes::TSyncOnComp OnComp) {
    CurPMItem->SOC = OnComp;
    aScript->setEnabled(false);
    aSingleScript->setEnabled(false);
    NoSync = true;
    // Cleared before the script opens, so that a true value found by ScriptTabClosed was set after
    // this point.
    CurPMItem->Updated = false;
    // The builder opens the script tab; without one the project manager is asked.
    if (OnScript)
        OnScript();
    else
        PostToAllForms(MakeMessageRec(ZM_OpenScript, int(OnComp), CurPMItem->ID));
}

// Like DoSync, but with no follow-up action: the note is shown for every empty selection, SOC goes
// back to socNone, and the fallback message carries -1 where GenSync sends the action.
void TfSchemaCompare::SingleScript() {
    if (FClosed || Destroying() || FPending || !CurPMItem) return;
    CurPMItem->ScriptDisplay = ProjectListTypes::sdAlways;
    if (CurrentTotalSelected == 0) {
        ShowNoteMsg(this, QStringLiteral("Please select one or more objects to script"), QPixmap(), 10000, true,
                    nkWarning);
        GenerateNoScriptLog();
        NothingScripted(CurPMItem);
        return;
    }
    CurPMItem->SOC = socNone;
    aScript->setEnabled(false);
    NoSync = true;
    CurPMItem->Updated = false;
    if (OnSingleScript)
        OnSingleScript();
    else
        PostToAllForms(MakeMessageRec(ZM_OpenScript, -1, CurPMItem->ID));
}

void TfSchemaCompare::ScriptTabClosed() {
    if (FPending || FClosed || !CurPMItem) return;
    NoSync = false;
    // After a deployment the actions stay disabled, because DoSync would refuse the stale compare
    // anyway.
    if (!CurPMItem->Updated) {
        aScript->setEnabled(true);
        aSingleScript->setEnabled(true);
    }
    // The two branches exclude each other: closing a socRun script only resets SOC, even with
    // Updated and AutoRefresh both true, and the compare is not reloaded by this call.
    if (CurPMItem->SOC == socRun)
        CurPMItem->SOC = socNone;
    else if (CurPMItem->Updated && (CurPMItem->AutoRefresh || CurPMItem->AsCmdDone))
        // After a deployment the compare reloads itself, without closing the project's other tabs.
        RefreshClick(false);
}

// The enabled state of bRefresh is a gate for calls from code too: while the button is disabled,
// the reload from ScriptTabClosed also does nothing.
void TfSchemaCompare::RefreshClick(bool FromAction) {
    if (FClosed || Destroying() || FPending || !CurPMItem || !bRefresh->isEnabled()) return;
    if (CurPMItem->Scripting) {
        ScriptRunningNote(this, PM);
        return;
    }
    // A refresh already under way is the one run.
    if (CurPMItem->RunStyle == ProjectListTypes::rsRefreshSchema) return;
    // Set before any callback or broadcast, since the test above uses the same value to turn away
    // a second call made while this one is still at work.
    CurPMItem->RunStyle = ProjectListTypes::rsRefreshSchema;
    HideDisplay();
    // The rows go before the reload is requested, so the view does not go on showing results that
    // are about to be replaced.
    Model->SetRecords(nullptr, nullptr, nullptr);
    FDisplayStale = true;
    if (OnRefresh) {
        OnRefresh(FromAction);
        return;
    }
    // The item's tabs are closed before the new run is announced, and only when the user asked for
    // the refresh. A handler in OnRefresh gets the same flag and has to make this distinction
    // itself.
    if (FromAction) BroadcastToForms(MakeMessageRec(ZM_CloseItemTabs, 2, CurPMItem->ID), false);
    BroadcastToForms(MakeMessageRec(ZM_RunAgain, 0, CurPMItem->ID), false);
}

// One handler serves both switches. The button is flipped first and the project item copies its
// new state, so the two agree after each click.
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
    // The caption tells the effect, not the button's position: pressed means that dependents are
    // ignored, hence "Depend OFF".
    bIgnoreDep->setText(bIgnoreDep->Down() ? QStringLiteral("Depend OFF") : QStringLiteral("Depend ON"));
    bAllowDrops->setToolTip(bAllowDrops->Down() ? QStringLiteral("Dependent Drops ARE Active")
                                                : QStringLiteral("Dependent Drops NOT Active"));
}

// Runs the script engine over each modified table just to learn whether it would be dropped and
// created again. The answer lands in ForceDropCreate, which StatusPictures turns into an extra
// picture in the status column.
void TfSchemaCompare::PretestModifiedTables() {
    if (!Project || !Project->SourceSchema() || !Project->CompareResults() || !CurPMItem) return;
    const bool Switched = CurPMItem->SwitchActive();
    // A switched project holds its schemas swapped already: the source schema is always the model.
    TSchema* From = Project->SourceSchema();
    TSchema* To = Project->TargetSchema();
    std::unique_ptr<TMakeScriptEngine> Engine = MakeSchemaScriptEngine(From);
    if (!Engine || !From || !To) return;
    // The pre-test only marks pictures: a side its engine refuses leaves the tree as it is.
    try {
        // The engine needs its project and alerts before the first table is tested. If either call
        // throws, the method returns before any flag is touched, and earlier marks stay as they
        // were.
        Engine->SetProject(Project, Switched);
        Engine->CreateAlerts();
    } catch (const std::exception& E) {
        LogSkipped("pre-testing the modified tables", E);
        return;
    }
    for (TPersistent* G : *Project->CompareResults()->ResultGroups()) {
        auto* Group = static_cast<TCompareResultGroup*>(G);
        if (Group->GetResultCount() == 0 || Group->ObjectType.compare(u"Tables", Qt::CaseInsensitive) != 0) continue;
        for (TPersistent* P : *Group->Results()) {
            auto* R = static_cast<TCompareResult*>(P);
            if (R->Status != osModified) continue;
            // Each table is tested on its own: no answer carries over.
            bool ReCreate = false;
            // A failure costs one table only: it is logged, the table counts as not re-created,
            // and the loop goes on with the next.
            try {
                Engine->ScriptModifiedTable(R, ReCreate, true);
            } catch (const std::exception& E) {
                LogSkipped("pre-testing a modified table", E);
                ReCreate = false;
            }
            // Written for false as well, which removes a mark left by an earlier pre-test.
            R->ForceDropCreate = ReCreate;
        }
        // The first table group that has results ends the search; an empty one was skipped above
        // and does not.
        break;
    }
}

// Only asks for the switch. The direction index and the stored flag change later, in DoneSwitch.
// Unlike RefreshClick, this also refuses once the target has been updated.
void TfSchemaCompare::DirectionClick() {
    if (FClosed || Destroying() || FPending || !CurPMItem || CurPMItem->Updated || !bRefresh->isEnabled() ||
        !bDirection->isEnabled())
        return;
    if (CurPMItem->Scripting) {
        ScriptRunningNote(this, PM);
        return;
    }
    HideDisplay();
    Model->SetRecords(nullptr, nullptr, nullptr);
    FDisplayStale = true;
    // The model was emptied first, so the view has no rows left when the schemas and records
    // behind the compare are released.
    SMSource.reset();
    SMTarget.reset();
    Records.Clear();
    if (OnSwitch)
        OnSwitch();
    else
        BroadcastToForms(MakeMessageRec(ZM_SwitchDirection, 0, CurPMItem->ID), false);
}

void TfSchemaCompare::SetSwitchDisplay() {
    // The index is 0 for the normal direction and 1 for the reversed one. It decides which of the
    // two widget sets is visible; the other set is hidden in the same pass.
    const bool Reversed = FCurDirIndex == 1;
    for (QWidget* W : std::initializer_list<QWidget*>{lSource, iSource, lTarget, iTarget, bDirection})
        W->setVisible(!Reversed);
    for (QWidget* W :
         std::initializer_list<QWidget*>{lSSource, iSSource, lSTarget, iSTarget, lWarnSwitch, ISWarn, bSDirection})
        W->setVisible(Reversed);
    // The reversed widgets have no content of their own, so the normal ones must be up to date
    // before this runs. DoneSwitch therefore calls Load first.
    if (Reversed) {
        // The normal labels already carry the snapshot dates.
        iSSource->setPixmap(iSource->pixmap());
        iSSource->setToolTip(iSource->toolTip());
        iSTarget->setPixmap(iTarget->pixmap());
        iSTarget->setToolTip(iTarget->toolTip());
        lSTarget->setText(lTarget->text());
        lSSource->setText(lSource->text());
    }
    const QString NotInSource = QStringLiteral("Number of objects not in the source\r\nClick to filter and hide this "
                                               "difference type.\r\nNot In Source objects will be dropped from the "
                                               "target.");
    iDelete->setToolTip(Reversed ? NotInSource + QStringLiteral("\r\nDon't forget Source is the database that will "
                                                                "be changed!!")
                                 : NotInSource);
    iAdded->setToolTip(QStringLiteral("Number of objects not in the target\r\nClick to filter and hide this "
                                      "difference type.\r\nNot In Target objects will be added to the target."));
    SetInfoLayoutSizes();
}

// Lays out two rows of 25 pixels in the 50 pixel panel. The upper one reads target picture, target
// label, button, source label, source picture; the lower one holds the warning.
void TfSchemaCompare::LayoutSwitchRow() {
    gpInfo->setFixedHeight(50);
    const int W = gpInfo->width(), H = 25;
    bSDirection->move(bDirection->pos());
    lSTarget->adjustSize();
    lSSource->adjustSize();
    iSTarget->resize(16, 16);
    iSSource->resize(16, 16);
    // Both labels give up width to keep 32 pixels beside the pictures.
    lSTarget->resize(std::min(lSTarget->width(), std::max(0, bSDirection->x() - 6 - 32)), lSTarget->height());
    lSSource->resize(std::min(lSSource->width(), std::max(0, W - bSDirection->geometry().right() - 6 - 32)),
                     lSSource->height());
    // Positions grow outwards from the button. With the button at x 400 and a label 150 wide, the
    // label starts at 244 and its picture at 218.
    lSTarget->move(bSDirection->x() - 6 - lSTarget->width(), (H - lSTarget->height()) / 2);
    iSTarget->move(lSTarget->x() - 26, (H - 16) / 2);
    lSSource->move(bSDirection->geometry().right() + 6, (H - lSSource->height()) / 2);
    iSSource->move(lSSource->geometry().right() + 6, (H - 16) / 2);
    lWarnSwitch->adjustSize();
    // The warning is centred between the outer edges of the two pictures, not in the panel: edges
    // at 218 and 601 give 409, so a label 200 wide starts at 309 and its picture at 283.
    const int Middle = (iSTarget->x() + iSSource->geometry().right()) / 2;
    lWarnSwitch->move(Middle - lWarnSwitch->width() / 2, H + (H - lWarnSwitch->height()) / 2);
    ISWarn->resize(16, 16);
    ISWarn->move(lWarnSwitch->x() - 10 - 16, H + (H - 16) / 2);
}

// Completes a switch by flipping the direction, so the same call serves the way there and the way
// back.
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
    // Comes after the index and the stored flag have changed, so that whatever the load reads from
    // them is the new direction.
    Load();
    // The switched compare is in: an On Completion list waits no longer on it.
    const TOnCompletion* List = Project ? Project->OnCompletion() : nullptr;
    if (List && List->Active) {
        LockForOmComp(true);
        SetInfoLayout();
        if (!CurPMItem->Updated) {
            // Enabled after the lock, so the script action ends up usable whatever the lock did to
            // it. A deployed compare is left out, as in ScriptTabClosed.
            aScript->setEnabled(true);
            bSingleScript->setEnabled(false);
        }
    }
    SetSwitchDisplay();
}
