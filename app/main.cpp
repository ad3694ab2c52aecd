#include "reports/reports_registration.h"
#include "shell/program_entry.h"
#include "ui/compare/ui_compare_registration.h"
#include "ui/datacompare/ui_datacompare_registration.h"
#include "ui/dcsetup/ui_dcsetup_registration.h"
#include "ui/project_edit/ui_project_edit_registration.h"
#include "ui/projects/ui_projects_registration.h"
#include "ui/schemaview/ui_schemaview_registration.h"
#include "ui/script/ui_script_registration.h"

int main(int argc, char** argv) {
    // The form libraries register their tab builders; the shell links none of them.
    RegisterUICompareLibrary();
    RegisterUIScriptLibrary();
    RegisterUIDataCompareLibrary();
    RegisterUIProjectEditLibrary();
    RegisterUIDCSetupLibrary();
    RegisterUISchemaViewLibrary();
    RegisterUIProjectsLibrary();
    RegisterReportsLibrary();
    return RunProgram(argc, argv);
}
