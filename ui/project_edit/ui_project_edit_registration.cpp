#include "ui/project_edit/ui_project_edit_registration.h"

#include "core/project/project_list.h"
#include "core/settings/system_settings.h"
#include "shell/project_manager_link.h"
#include "shell/tab_builders.h"
#include "shell/tab_manager.h"
#include "ui/project_edit/connect_page.h"
#include "ui/project_edit/edit_project.h"
#include "ui/project_edit/on_completion_page.h"
#include "ui/project_edit/project_edit_rules.h"
#include "ui/project_edit/project_options.h"

#include <QPointer>

namespace {

// The editor step every edit kind starts with.
TfEditProject* NewEditor(TTabManager& Manager, TTabItem& Item) {
    auto* Form = new TfEditProject;
    Item.Form = Form;
    Item.CanClose = [Form] { return Form->FormCloseQuery(); };
    Item.HoldsWork = [Form] { return Form->HasUnsavedEdits(); };
    Item.AskBeforeClose = [Form] { return Form->AskBeforeClose(); };
    Form->OnAsking = [Manager = QPointer<TTabManager>(&Manager), Form] {
        if (Manager) Manager->ShowTabNow(Form->TabID);
    };
    Form->Settings = Manager.SystemSettings();
    Form->TabID = Item.TabID;
    if (IProjectManagerLink* PM = Manager.PMLink()) {
        Form->GroupList = PM->ProjectGroups();
        Form->ServerList = PM->Servers();
    }
    Form->UnderListLock = [Manager = QPointer<TTabManager>(&Manager)](const std::function<bool()>& Write,
                                                                      QString& Error) {
        IProjectManagerLink* PM = Manager ? Manager->PMLink() : nullptr;
        return PM ? PM->SaveUnderListLock(Write, Error) : Write();
    };
    return Form;
}

// A copy made for editing starts as never run and never saved.
void ClearRunState(TProjectListItem* Item) {
    // Marked saved on the way, the entry is still one the list file does not hold.
    const bool Unwritten = Item->Unwritten;
    Item->IsDup = false;
    Item->LastRun = Item->StartedRun = 0;
    Item->WriteLastSaved(0);
    Item->WriteSaved(false);
    Item->Unwritten = Unwritten;
    Item->Running = Item->DataRunning = false;
}

void BuildEditTab(TTabManager& Manager, TTabItem& Item, TProjectListItem* ProjectItem) {
    TfEditProject* Form = NewEditor(Manager, Item);
    Item.ProjectItem = ProjectItem;
    const TSystemSettings* S = Manager.SystemSettings();
    Form->Load(ProjectItem, DefaultEditProjectType(S ? S->ReadDefaultProjectType() : 0), true);
    Manager.SetCaption(Form->windowTitle(), ProjectItem ? TTabManager::LastChangedHint(*ProjectItem) : QString(),
                       &Item);
}

void BuildDupTab(TTabManager& Manager, TTabItem& Item, TProjectListItem* Source) {
    IProjectManagerLink* PM = Manager.PMLink();
    TProjectList* List = PM ? PM->ProjectList() : nullptr;
    if (!Source || !List) throw std::runtime_error("There is no project to duplicate");
    TfEditProject* Form = NewEditor(Manager, Item);
    TProjectListItem* New = List->Add();
    New->Assign(Source);
    New->SetUntitledName();
    ClearRunState(New);
    New->IsDup = true;
    Form->DuplicateProject(Source, New);
    Item.ProjectItem = New;
    Item.TabType = ttProjectEdit;
    Manager.SetCaption(Form->windowTitle(), QStringLiteral("Creating duplicate of ") + Source->ProjectName, &Item);
    PM->FocusNode(New);
    Form->Save(false);
}

void BuildImportTab(TTabManager& Manager, TTabItem& Item, TProjectListItem* ProjectItem) {
    if (!ProjectItem) throw std::runtime_error("There is no project to import");
    TfEditProject* Form = NewEditor(Manager, Item);
    ClearRunState(ProjectItem);
    IProjectManagerLink* PM = Manager.PMLink();
    if (!Form->ImportProject(ProjectItem)) {
        // The entry made for the file goes again, and with it the editor: there is nothing to show later.
        Form->CurPMItem = nullptr;
        Item.Form = nullptr;
        Item.CanClose = nullptr;
        Item.HoldsWork = nullptr;
        Item.AskBeforeClose = nullptr;
        delete Form;
        if (PM) PM->DeleteProjectItem(ProjectItem->Index());
        Manager.CancelTabShow = true;
        return;
    }
    Item.ProjectItem = ProjectItem;
    Manager.SetCaption(Form->windowTitle(), QStringLiteral("Importing ") + ProjectItem->ProjectName, &Item);
    if (PM) PM->FocusNode(ProjectItem);
}

} // namespace

void RegisterUIProjectEditLibrary() {
    DataSourcePageFactory() = [](QWidget* Parent) -> TDataSourcePage* { return new TfConnectPage(Parent); };
    RegisterProjectOptionsPage();
    RegisterOnCompletionPage();
    RegisterTabBuilder(ttProjectEdit, [](TTabManager& Manager, TTabItem& Item, TProjectListItem* ProjectItem, int) {
        BuildEditTab(Manager, Item, ProjectItem);
    });
    RegisterTabBuilder(ttProjectDup, [](TTabManager& Manager, TTabItem& Item, TProjectListItem* ProjectItem, int) {
        BuildDupTab(Manager, Item, ProjectItem);
    });
    RegisterTabBuilder(ttProjectImport, [](TTabManager& Manager, TTabItem& Item, TProjectListItem* ProjectItem, int) {
        BuildImportTab(Manager, Item, ProjectItem);
    });
}
