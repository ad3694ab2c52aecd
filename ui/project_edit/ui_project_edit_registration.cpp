#include "ui/project_edit/ui_project_edit_registration.h"

#include "ui/project_edit/connect_page.h"

void RegisterUIProjectEditLibrary() {
    DataSourcePageFactory() = [](QWidget* Parent) -> TDataSourcePage* { return new TfConnectPage(Parent); };
}
