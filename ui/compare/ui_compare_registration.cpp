/*
 * Registers the builders of two tabs, the schema compare tab and the print tab. Each builder
 * creates its form, puts it in the tab item and routes closing through the form's FormCloseQuery.
 * The forms know nothing of the tab manager: they call std::function members, which are set here
 * to turn a request into a manager command for the form's current project item. The manager is
 * held through a QPointer in those callbacks, so a call after it is gone does nothing.
 */
#include "ui/compare/ui_compare_registration.h"

#include "shell/tab_builders.h"
#include "shell/tab_manager.h"
#include "ui/compare/print_form.h"
#include "ui/compare/schema_compare_form.h"

#include <QPointer>

void RegisterUICompareLibrary() {
    RegisterTabBuilder(ttSchemaCompare, [](TTabManager& Manager, TTabItem& Item, TProjectListItem*, int) {
        auto* Form = new TfSchemaCompare(Manager.SystemSettings());
        Item.Form = Form;
        Item.CanClose = [Form] { return Form->FormCloseQuery(); };
        // The tab is looked up by its ID each time: the item may go before the form does.
        Form->OnCaptionChanged = [Manager = QPointer<TTabManager>(&Manager), Form] {
            TTabItem* T = Manager ? Manager->GetTab(Form->TabID) : nullptr;
            // An ID that now finds another form's tab must not have its caption changed, so the
            // form is compared too.
            if (!T || T->Form != Form) return;
            Manager->SetCaption(Form->Caption(), Form->Hint(), T);
            Manager->UpdateCaption(T);
        };
        Form->OnScript = [Manager = QPointer<TTabManager>(&Manager), Form] {
            if (Manager && Form->CurPMItem) Manager->Command(ttScript, Form->CurPMItem);
        };
        Form->OnSingleScript = [Manager = QPointer<TTabManager>(&Manager), Form] {
            if (Manager && Form->CurPMItem) Manager->Command(ttSingleScript, Form->CurPMItem);
        };
        // Stand-in for the project manager's 11043 (other tabs) and 11039 (run again).
        Form->OnRefresh = [Manager = QPointer<TTabManager>(&Manager), Form](bool FromAction) {
            if (!Manager || !Form->CurPMItem) return;
            // The form passes itself as the tab to keep; the other tabs of the item close before
            // the project runs again.
            if (FromAction) Manager->CloseItemTabsBut(Form->CurPMItem, Form);
            Manager->Command(ttSchemaCompare, Form->CurPMItem);
        };
        Form->OnSwitch = [Manager = QPointer<TTabManager>(&Manager), Form] {
            if (Manager && Form->CurPMItem) Manager->SwitchActiveProject(Form->CurPMItem);
        };
    });
    RegisterTabBuilder(ttPrint, [](TTabManager& Manager, TTabItem& Item, TProjectListItem* ProjectItem, int) {
        auto* Form = new TfPrint;
        Item.Form = Form;
        Item.ProjectItem = ProjectItem;
        Item.CanClose = [Form] { return Form->FormCloseQuery(); };
        // The print tab's notes are its failures.
        Form->ShowNote = [Manager = QPointer<TTabManager>(&Manager)](const QString& Text, int Ms) {
            if (Manager && Manager->ShowNote) Manager->ShowNote(Text, Ms, nkError);
        };
        // ShowNote is set before this call so that notes raised while loading are passed on, and
        // the caption is read after it.
        Form->Load(ProjectItem);
        Manager.SetCaption(Form->windowTitle(), ProjectItem ? ProjectItem->FileToPrint : QString(), &Item);
    });
}
