#include "ui/compare/ui_compare_registration.h"

#include "shell/tab_builders.h"
#include "shell/tab_manager.h"
#include "ui/compare/schema_compare_form.h"

void RegisterUICompareLibrary() {
    RegisterTabBuilder(ttSchemaCompare, [](TTabManager& Manager, TTabItem& Item, TProjectListItem*, int) {
        auto* Form = new TfSchemaCompare(Manager.SystemSettings());
        Item.Form = Form;
        Item.CanClose = [Form] { return Form->FormCloseQuery(); };
    });
}
