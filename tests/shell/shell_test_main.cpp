#include "shell/program_entry.h"
#include "shell/project_manager_form.h"
#include "tests/shell/project_manager_stand_in.h"
#include "widgets/html_view.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef __SANITIZE_ADDRESS__
// Qt WebEngine's engine frees some of its own objects with a mismatched sized delete; the help view's tests would
// stop there in an instrumented build.
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}
#endif

// The shell's own application object, with home and configuration folders of its own, so no test writes into the
// user's documents or machine settings.
int main(int argc, char** argv) {
    QTemporaryDir Home;
    qputenv("HOME", Home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (Home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (Home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_DOCUMENTS_DIR", (Home.path() + QStringLiteral("/Documents")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareHtmlViews();
    TZelvoApplication App(argc, argv);
    // The shell links no form library: its tests stand in for the project manager.
    RegisterProjectManagerForm([](TTabManager* TabMgr, TSystemSettings* Settings) -> TProjectManagerForm* {
        return new TfProjectManagerStandIn(TabMgr, Settings);
    });
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
