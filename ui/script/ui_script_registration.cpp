#include "ui/script/ui_script_registration.h"

#include "core/base/errors.h"
#include "core/project/project_list.h"
#include "jobs/control_unit.h"
#include "shell/tab_builders.h"
#include "shell/tab_manager.h"
#include "ui/compare/schema_compare_form.h"
#include "ui/script/result_rows.h"
#include "ui/script/script_tab.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

#include <unordered_set>

namespace {

// The form and its hooks into the manager, common to every script kind.
TfSvrSync* NewScriptForm(TTabManager& Manager, TTabItem& Item, TProjectListItem* ProjectItem) {
    auto* Form = new TfSvrSync(Manager.SystemSettings());
    Item.Form = Form;
    Item.CanClose = [Form] { return Form->FormCloseQuery(); };
    // A script shown and never run is work the tab holds.
    Item.HoldsWork = [Form] {
        return !Form->ScriptText().trimmed().isEmpty() && Form->Rows && Form->Rows->Rows().isEmpty() &&
               !Form->Rows->Running();
    };
    Form->TabID = Item.TabID;
    Form->OnCaptionChanged = [Manager = QPointer<TTabManager>(&Manager), Form] {
        TTabItem* T = Manager ? Manager->GetTab(Form->TabID) : nullptr;
        if (!T || T->Form != Form) return;
        Manager->SetCaption(Form->Caption(), Form->Hint(), T);
        Manager->UpdateCaption(T);
    };
    Form->OnStopRun = [Manager = QPointer<TTabManager>(&Manager), ProjectItem] {
        if (Manager && Manager->ControlUnit() && ProjectItem)
            Manager->ControlUnit()->StopThreadforProject(ProjectItem->ID, false);
    };
    Form->OnCloseTab = [Manager = QPointer<TTabManager>(&Manager), Form] {
        if (!Manager) return;
        const int I = Manager->IndexOfID(Form->TabID);
        if (I >= 0 && Manager->RequestCloseTab(I)) Manager->InternalCloseTab(I);
    };
    // The folder opens in the desktop's file manager; selecting the file in it is not asked of every desktop.
    Form->ShowFileInFolder = [](const QString& Filename) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(Filename).absolutePath()));
    };
    return Form;
}

void BuildScriptTab(TTabManager& Manager, TTabItem& Item, TProjectListItem* ProjectItem) {
    TfSvrSync* Form = NewScriptForm(Manager, Item, ProjectItem);
    // The compare tab's choice of results: a result is scripted when its row there is selected.
    std::function<bool(const TCompareResult*)> IsSelected;
    if (TTabItem* C = Manager.GetTab(Manager.FindTab(ProjectItem, ttSchemaCompare)))
        if (auto* Compare = qobject_cast<TfSchemaCompare*>(C->Form)) {
            auto Chosen = std::make_shared<std::unordered_set<const TCompareResult*>>();
            for (const auto& R : Compare->Records.ResultList)
                if (R->Selected && R->CResult) Chosen->insert(R->CResult);
            IsSelected = [Chosen](const TCompareResult* R) { return Chosen->count(R) > 0; };
        }
    Form->Load(ProjectItem, IsSelected);
    Manager.SetCaption(Form->Caption(), Form->Hint(), &Item);
}

void BuildNewDBTab(TTabManager& Manager, TTabItem& Item, TProjectListItem* ProjectItem) {
    TfSvrSync* Form = NewScriptForm(Manager, Item, ProjectItem);
    Form->Load(ProjectItem, {}, true, false);
    Manager.SetCaption(Form->Caption(), Form->Hint(), &Item);
    // Create (not Preview) runs the script at once; its tab stays hidden unless the run asks for it.
    const auto Display = ProjectItem ? ProjectItem->ScriptDisplay : ProjectListTypes::sdAlways;
    if (Display == ProjectListTypes::sdOnError || Display == ProjectListTypes::sdNever)
        if (!Form->RunFromTmp()) Manager.CancelTabShow = true;
}

// Waits under its overlay until the worker has written the file.
void BuildDataScriptTab(TTabManager& Manager, TTabItem& Item, TProjectListItem* ProjectItem) {
    TfSvrSync* Form = NewScriptForm(Manager, Item, ProjectItem);
    Form->Pending(ProjectItem);
    const QPointer<TfSvrSync> Self(Form);
    Item.OnScriptFile = [Self, Manager = QPointer<TTabManager>(&Manager), ProjectItem](const QString& Filename) {
        if (!Self) return;
        Self->DataScriptFilename = Filename;
        Self->Load(ProjectItem, {}, false, true);
        if (Self->OnCaptionChanged) Self->OnCaptionChanged();
    };
}

} // namespace

void RegisterUIScriptLibrary() {
    RegisterTabBuilder(ttScript, [](TTabManager& Manager, TTabItem& Item, TProjectListItem* ProjectItem, int) {
        BuildScriptTab(Manager, Item, ProjectItem);
    });
    RegisterTabBuilder(ttSingleScript, [](TTabManager& Manager, TTabItem& Item, TProjectListItem* ProjectItem, int) {
        BuildScriptTab(Manager, Item, ProjectItem);
    });
    RegisterTabBuilder(ttNewDB, [](TTabManager& Manager, TTabItem& Item, TProjectListItem* ProjectItem, int) {
        BuildNewDBTab(Manager, Item, ProjectItem);
    });
    RegisterTabBuilder(ttDataScript, [](TTabManager& Manager, TTabItem& Item, TProjectListItem* ProjectItem, int) {
        BuildDataScriptTab(Manager, Item, ProjectItem);
    });
}
