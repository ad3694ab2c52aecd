#include "ui/datacompare/ui_datacompare_registration.h"

#include "shell/tab_builders.h"
#include "shell/tab_manager.h"
#include "ui/datacompare/data_compare_form.h"

#include <QPointer>

void RegisterUIDataCompareLibrary() {
    RegisterTabBuilder(ttDataCompare, [](TTabManager& Manager, TTabItem& Item, TProjectListItem*, int) {
        auto* Form = new TfDataCompare(Manager.SystemSettings());
        Item.Form = Form;
        Item.CanClose = [Form] { return Form->FormCloseQuery(); };
        // The tab is looked up by its ID each time: the item may go before the form does.
        Form->OnCaptionChanged = [Manager = QPointer<TTabManager>(&Manager), Form] {
            TTabItem* T = Manager ? Manager->GetTab(Form->TabID) : nullptr;
            if (!T || T->Form != Form) return;
            Manager->SetCaption(Form->Caption(), Form->Hint(), T);
            Manager->UpdateCaption(T);
        };
        // Stand-in for the project manager's 11057.
        Form->OnDataScript = [Manager = QPointer<TTabManager>(&Manager), Form](ProjectListTypes::TSyncOnComp) {
            if (Manager && Form->CurPMItem) Manager->Command(ttDataScript, Form->CurPMItem);
        };
        // Stand-in for the project manager's 11043 (other tabs) and 11039 (run again).
        Form->OnRefresh = [Manager = QPointer<TTabManager>(&Manager), Form](bool FromAction) {
            if (!Manager || !Form->CurPMItem) return;
            if (FromAction) Manager->CloseItemTabsBut(Form->CurPMItem, Form);
            Manager->Command(ttDataCompare, Form->CurPMItem);
        };
    });
}
