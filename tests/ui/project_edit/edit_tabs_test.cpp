#include "core/project/project_list.h"
#include "startup/startup.h"
#include "tests/shell/tab_test_support.h"
#include "ui/project_edit/edit_page.h"
#include "ui/project_edit/edit_project.h"
#include "ui/project_edit/ui_project_edit_registration.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The tab manager with the editor's own builders, as the program registers them.
class EditTabs : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllLibraries();
        Saved = DataSourcePageFactory();
        ASSERT_TRUE(Dir.isValid());
        H.Settings.WriteProjectFolder(Dir.path() + "/");
        RegisterUIProjectEditLibrary();
    }
    void TearDown() override { DataSourcePageFactory() = Saved; }
    TfEditProject* EditorOf(TProjectListItem* Item) {
        TTabItem* T = H.Mgr->GetTab(H.Mgr->FindTab(Item, ttProjectEdit));
        return T ? dynamic_cast<TfEditProject*>(T->Form) : nullptr;
    }

    QTemporaryDir Dir;
    TTabHarness H;
    std::function<TDataSourcePage*(QWidget*)> Saved;
};

TEST_F(EditTabs, EditDuplicateAndAFailedImport) {
    TProjectListItem* A = H.AddItem("Shop");
    H.Mgr->Command(ttProjectEdit, A);
    TfEditProject* Editor = EditorOf(A);
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->CurPMItem, A);
    EXPECT_EQ(H.Mgr->GetTab(H.Mgr->FindTab(A, ttProjectEdit))->TabHint, "Project never saved");

    // A duplicate is a new entry of the list with its own editor tab; the source keeps its tab.
    const int Before = H.PM.List.Count();
    H.Mgr->Command(ttProjectDup, A);
    ASSERT_EQ(H.PM.List.Count(), Before + 1);
    TProjectListItem* Dup = H.PM.List.GetItem(Before);
    ASSERT_TRUE(Dup);
    EXPECT_TRUE(Dup->IsDup);
    EXPECT_NE(Dup->ProjectName, A->ProjectName);
    EXPECT_EQ(Dup->LastRun, 0);
    TTabItem* DupTab = H.Mgr->GetTab(H.Mgr->FindTab(Dup, ttProjectEdit));
    ASSERT_TRUE(DupTab);
    EXPECT_EQ(DupTab->TabType, ttProjectEdit);
    EXPECT_EQ(DupTab->TabHint, "Creating duplicate of Shop");
    EXPECT_TRUE(EditorOf(A));

    // A file that does not import: its entry goes and no tab is left, shown or hidden.
    TProjectListItem* Bad = H.AddItem("Broken");
    Bad->ProjectFilename = QDir(Dir.path()).filePath("missing.wkf");
    const int Count = H.PM.List.Count();
    const int Tabs = H.Bar.count();
    H.Mgr->Command(ttProjectImport, Bad);
    EXPECT_EQ(H.PM.List.Count(), Count - 1);
    EXPECT_EQ(H.PM.Deleted.size(), 1);
    EXPECT_EQ(H.Bar.count(), Tabs);
}

} // namespace
