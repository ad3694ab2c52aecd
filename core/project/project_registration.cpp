/*
 * Passes registration and settings on to the projects first and the project list second, handing
 * over the settings pointer unchanged, null included.
 */
#include "core/project/project_registration.h"

#include "core/project/base_project.h"
#include "core/project/project_factory.h"
#include "core/project/project_list.h"

void RegisterProjectLibrary() {
    RegisterProjectClasses();
    RegisterProjectListClasses();
}

void InstallProjectLibrarySettings(const TSystemSettings* Settings) {
    InstallProjectSettings(Settings);
    InstallProjectListSettings(Settings);
}
