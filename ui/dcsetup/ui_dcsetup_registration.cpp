#include "ui/dcsetup/ui_dcsetup_registration.h"

#include "ui/dcsetup/data_selection.h"
#include "ui/project_edit/edit_page.h"

void RegisterUIDCSetupLibrary() {
    RegisterEditPage(etTableSelection, [](QWidget* Parent) -> TEditPage* { return new TfDataSelection(Parent); });
}
