#include "ui/projects/ui_projects_registration.h"

#include "shell/project_manager_form.h"
#include "ui/projects/project_manager.h"

void RegisterUIProjectsLibrary() {
    RegisterProjectManagerForm([](TTabManager* TabMgr, TSystemSettings* Settings) -> TProjectManagerForm* {
        return new TfProjectManager(TabMgr, Settings);
    });
}
