#include "ui/schemaview/ui_schemaview_registration.h"

#include "shell/tab_builders.h"
#include "shell/tab_manager.h"
#include "ui/schemaview/schema_view.h"

#include <QPointer>

void RegisterUISchemaViewLibrary() {
    RegisterTabBuilder(ttSchemaView, [](TTabManager& Manager, TTabItem& Item, TProjectListItem*, int) {
        auto* Form = new TfSchemaView(Manager.SystemSettings());
        Item.Form = Form;
        Item.CanClose = [Form] { return Form->FormCloseQuery(); };
        // The tab is looked up by its ID each time: the item may go before the form does.
        Form->OnCaptionChanged = [Manager = QPointer<TTabManager>(&Manager), Form] {
            TTabItem* T = Manager ? Manager->GetTab(Form->TabID) : nullptr;
            if (!T || T->Form != Form) return;
            Manager->SetCaption(Form->Caption(), Form->Hint(), T);
            Manager->UpdateCaption(T);
        };
        // Stand-in for the project manager's 11043 (the item's script, print and data script tabs) and 11039.
        Form->OnRefresh = [Manager = QPointer<TTabManager>(&Manager), Form](bool FromUser) {
            if (!Manager || !Form->CurPMItem) return;
            if (FromUser) Manager->CloseItemTabsBut(Form->CurPMItem, Form, {ttScript, ttPrint, ttDataScript});
            Manager->Command(ttSchemaView, Form->CurPMItem);
        };
    });
}
