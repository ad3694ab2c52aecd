#include "core/base/errors.h"
#include "core/project/base_project.h"
#include "core/project/project_list.h"
#include "core/settings/system_settings.h"
#include "ui/script/script_tab.h"
#include "widgets/grad_button.h"

#include <QLabel>
#include <QSplitter>
#include <gtest/gtest.h>

namespace {

struct TScriptTabFixture {
    TSystemSettings Settings;
    TProjectList List;
    TProjectListItem* Item = List.Add();
    TfSvrSync Form{&Settings};
};

TEST(ScriptTab, NothingToScriptWithoutARunningCompareOrItsSchemas) {
    TScriptTabFixture F;
    F.Form.Load(F.Item);
    EXPECT_EQ(F.Form.pResults->text(), "Nothing to script");
    EXPECT_FALSE(F.Form.pResults->isHidden());
    EXPECT_TRUE(F.Form.MainSplit->isHidden());
    EXPECT_FALSE(F.Form.bSync->isEnabled());

    // A compare whose schemas are not loaded scripts nothing either.
    F.Item->RunProject = std::make_unique<TSchemaCompareProject>();
    F.Form.Load(F.Item);
    EXPECT_FALSE(F.Form.pResults->isHidden());
    EXPECT_FALSE(F.Form.bSync->isEnabled());
    EXPECT_FALSE(F.Form.Run());
}

TEST(ScriptTab, AnotherProjectKindIsAnError) {
    TScriptTabFixture F;
    F.Item->RunProject = std::make_unique<TSchemaViewProject>();
    try {
        F.Form.Load(F.Item);
        FAIL() << "no error";
    } catch (const EZelvoError& E) {
        EXPECT_STREQ(E.what(), "Unknown Schema Project Type in Script Generation");
    }
}

} // namespace

#include "core/model/alert_list.h"
#include "core/model/schema.h"
#include "core/project/data_compare_project.h"
#include "core/project/message_ids.h"
#include "core/project/on_completion.h"
#include "core/settings/system_layout_cfg.h"
#include "startup/startup.h"
#include "ui/compare/alerts_form.h"
#include "ui/script/std_data_display.h"
#include "widgets/editor/zelvo_edit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A compare of two bare schemas: the display only needs a project and connections to name.
void UseBareCompare(TProjectListItem* Item, const QString& Folder) {
    // ctest runs each test alone: the connection kinds must be known here, not by an earlier test.
    RegisterAllLibraries();
    auto P = std::make_unique<TDataCompareProject>();
    P->WriteProjectName("Nightly");
    P->WriteFilePath(Folder + "/");
    P->WriteSourceType("TMySQLConnection");
    P->WriteTargetType("TMySQLConnection");
    P->ReadSourceConnection()->WriteServerName("src-host");
    P->ReadTargetConnection()->WriteServerName("tgt-host");
    P->Notes = QStringList{"Table t has no key: rows are matched on all columns", "2 rows skipped"};
    Item->RunProject = std::move(P);
}

TEST(ScriptTab, DataScriptTabShowsItsFileAndTheNotes) {
    TScriptTabFixture F;
    QTemporaryDir Dir;
    UseBareCompare(F.Item, Dir.path());
    const QString File = Dir.filePath("Nightly_data.sql");
    QFile Out(File);
    ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
    Out.write("INSERT INTO t VALUES (1);\n");
    Out.close();
    F.Form.resize(900, 600);
    F.Form.show();
    F.Form.Pending(F.Item);
    EXPECT_TRUE(F.Form.FPending);
    F.Form.DataScriptFilename = File;
    F.Form.Load(F.Item, {}, false, true);
    EXPECT_FALSE(F.Form.FPending);
    EXPECT_TRUE(F.Form.SQLDetail->FScriptFromFile);
    EXPECT_TRUE(F.Form.SQLDetail->DataSQL->VirtualMode());
    EXPECT_EQ(F.Form.lScriptFile->text(), "Script File: " + File);
    EXPECT_TRUE(F.Form.lScriptFile->isVisibleTo(&F.Form));
    EXPECT_EQ(F.Form.bSaveScript->text(), "Show");
    EXPECT_TRUE(F.Form.bNotes->isVisibleTo(&F.Form));
    EXPECT_TRUE(F.Form.bAutoDelete->isVisibleTo(&F.Form));
    EXPECT_EQ(F.Form.bAutoDelete->Down(), F.Item->AutoDeleteDS);
    // The notes are the alerts, shown on request.
    ASSERT_TRUE(F.Form.fAlerts);
    EXPECT_FALSE(F.Form.pAlert->isVisibleTo(&F.Form));
    QTest::mouseClick(F.Form.bNotes, Qt::LeftButton);
    EXPECT_TRUE(F.Form.pAlert->isVisibleTo(&F.Form));
    // Show opens the file's folder.
    QString Shown;
    F.Form.ShowFileInFolder = [&](const QString& Name) { Shown = Name; };
    QTest::mouseClick(F.Form.bSaveScript, Qt::LeftButton);
    EXPECT_EQ(Shown, File);
    QTest::mouseClick(F.Form.bAutoDelete, Qt::LeftButton);
    EXPECT_EQ(F.Item->AutoDeleteDS, F.Form.bAutoDelete->Down());

    // A file that is gone: "Script display failed".
    TfSvrSync Lost{&F.Settings};
    Lost.DataScriptFilename = Dir.filePath("gone.sql");
    Lost.Load(F.Item, {}, false, true);
    EXPECT_EQ(Lost.pResults->text(), "Script display failed");
}

// The header as the tab manager sizes it: database names whole with their underscores, the script file's line whole.
TEST(ScriptTab, DataScriptHeaderShowsItsThreeLinesWhole) {
    TScriptTabFixture F;
    QTemporaryDir Dir;
    UseBareCompare(F.Item, Dir.path());
    auto* P = static_cast<TDataCompareProject*>(F.Item->RunProject.get());
    P->ReadSourceConnection()->WriteDatabase("rt_names_src");
    P->ReadTargetConnection()->WriteDatabase("rt_names_tgt");
    const QString File = Dir.filePath("Nightly_rt_names_src_to_rt_names_tgt_data_script_with_a_long_name.sql");
    QFile Out(File);
    ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
    Out.write("INSERT INTO t VALUES (1);\n");
    Out.close();
    // The toolbar's height, as the tab manager sets it for every tab.
    F.Form.PM->setFixedHeight(65);
    F.Form.resize(900, 600);
    F.Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&F.Form));
    F.Form.DataScriptFilename = File;
    F.Form.Load(F.Item, {}, false, true);
    QTest::qWait(50);
    F.Form.grab().save(QDir::currentPath() + "/data_script_header.png");
    for (QLabel* L : {F.Form.lServer, F.Form.lDatabase, F.Form.lScriptFile}) {
        SCOPED_TRACE(L->objectName().toStdString());
        ASSERT_TRUE(L->isVisible());
        // The whole line's height, descenders and all, inside the toolbar.
        EXPECT_GE(L->height(), L->fontMetrics().height());
        EXPECT_TRUE(F.Form.PM->rect().contains(L->geometry()));
    }
    // A path wider than its room keeps both ends; the whole of it is the hint.
    const QLabel* S = F.Form.lScriptFile;
    EXPECT_LE(S->fontMetrics().horizontalAdvance(S->text()), S->width());
    EXPECT_TRUE(S->text().startsWith("Script File: "));
    EXPECT_TRUE(S->text().endsWith("long_name.sql"));
    EXPECT_NE(S->text(), S->toolTip());
    EXPECT_EQ(S->toolTip(), "Script File: " + File);
}

TEST(ScriptTab, AlertsAreaHeightIsRememberedWithinBounds) {
    TScriptTabFixture F;
    QTemporaryDir Dir;
    UseBareCompare(F.Item, Dir.path());
    TCompareLayout* Layout = F.List.SysLayout()->CompareLayoutsList()->GetProjectLayout(F.Item->ID);
    F.Form.CompareLayout = Layout;
    F.Form.MainSplit->show();
    F.Form.pResults->hide();
    TAlertList Alerts;
    Alerts.AddAlert(esBad, "Not scripted", "t is not scripted");
    struct TCase {
        int FormHeight, Remembered, Expected;
    };
    // Remembered when it fits in 80 % of the base panel, else 20 % of the form, never below 45 px.
    for (const TCase& C : {TCase{600, 150, 150}, TCase{600, 560, 120}, TCase{600, 0, 120}, TCase{220, 0, 45}}) {
        F.Form.resize(900, C.FormHeight);
        F.Form.show();
        QTest::qWait(1);
        Layout->ScriptSplitHeight = C.Remembered;
        F.Form.ShowAlertList(&Alerts);
        EXPECT_EQ(F.Form.MainSplit->sizes().value(0), C.Expected) << C.FormHeight << " " << C.Remembered;
    }
    // Moving the splitter remembers the height.
    F.Form.resize(900, 600);
    F.Form.ShowAlertList(&Alerts);
    F.Form.MainSplit->setSizes({200, 300});
    emit F.Form.MainSplit->splitterMoved(200, 1);
    EXPECT_EQ(Layout->ScriptSplitHeight, F.Form.pAlert->height());
    F.Form.ShowAlertList(nullptr);
    EXPECT_FALSE(F.Form.pAlert->isVisibleTo(&F.Form));
}

} // namespace

namespace {

TEST(ScriptTab, NothingToScriptKeepsTheStoredAutoRefresh) {
    TScriptTabFixture F;
    F.Item->AutoRefresh = true;
    F.Item->RunProject = std::make_unique<TSchemaCompareProject>();
    F.Form.Load(F.Item);
    EXPECT_EQ(F.Form.pResults->text(), "Nothing to script");
    EXPECT_TRUE(F.Item->AutoRefresh);
}

} // namespace
