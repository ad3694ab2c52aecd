#include "compare/script_manager.h"
#include "core/base/shared_routines.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/project/base_project.h"
#include "core/project/message_ids.h"
#include "core/settings/base_connection.h"
#include "core/settings/file_schema.h"
#include "core/settings/filter_list.h"
#include "mysql/mysql_library.h"
#include "reports/reports_registration.h"
#include "startup/startup.h"
#include "tests/mysql/mysql_test_db.h"
#include "tests/shell/shell_test_support.h"
#include "tests/shell/tab_test_support.h"
#include "tests/support/qstring_printer.h"
#include "ui/schemaview/schema_details.h"
#include "ui/schemaview/schema_tree.h"
#include "ui/schemaview/schema_view.h"
#include "ui/schemaview/sinfo_item.h"
#include "ui/schemaview/ui_schemaview_registration.h"
#include "widgets/dimmer.h"
#include "widgets/drop_down.h"
#include "widgets/editor/zelvo_edit.h"
#include "widgets/notes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <memory>

namespace {

void Shoot(QWidget* W, const QString& Name) {
    W->grab().save(QDir::currentPath() + "/" + Name);
}

// The node of the object named Name (its plain name), -1 when the tree has none.
int NodeOf(TSchemaTreeModel& M, const QString& Name) {
    for (int N = M.First(); N >= 0; N = M.NextNodeAtLevel(N))
        if (M.Kind(N) == snkObject && M.SchemaObject(N)->ReadName() == Name) return N;
    return -1;
}

QStringList NamesUnder(TSchemaTreeModel& M, const QString& ListName) {
    QStringList R;
    for (int I = 0; I < M.RootCount(); ++I)
        if (M.NodeText(M.Root(I)) == ListName)
            for (int C = 0; C < M.ChildCount(M.Root(I)); ++C)
                R << M.SchemaObject(M.Child(M.Root(I), C))->ReadName();
    return R;
}

// A schema view project of one database run through the tab manager, the real builder, the control unit and the
// loader.
class SchemaViewMariaDB : public testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterAllLibraries();
        RegisterMySQLLibrary();
        RegisterReportsLibrary();
    }
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        H.Settings.WriteProjectFolder(Dir.path() + "/");
        H.Settings.DoneFirstSchema = true;
        H.Settings.WriteReportfolder(Dir.path());
        InstallScriptSettings(&H.Settings);
        RegisterUISchemaViewLibrary();
        Item = H.AddItem("Road", ptSchemaView);
        Item->ProjectFilename = Dir.filePath("Road.wkf");
        Item->SourceType = SettingsTypes::ctMySQL;
        Item->IsNew = false;
        Item->WriteSaved(true);
        H.Host.resize(1280, 800);
    }
    void TearDown() override { PumpFor(20); }

    void MakeRoad(const TMariaDbTestServer& S) {
        FServer = &S;
        Db = std::make_unique<TMySQLTestDb>(S);
        ASSERT_EQ(Db->RunFixture("schema_view.sql"), QString());
        // A function whose body selects "*": the server keeps a routine's text as written.
        Db->Exec("CREATE FUNCTION f_star() RETURNS INT READS SQL DATA "
                 "RETURN (SELECT COUNT(*) FROM (SELECT * FROM customers) t)");
        TSchemaViewProject P;
        P.WriteFilePath(Dir.path());
        P.WriteProjectName("Road");
        P.WriteSourceType("TMySQLConnection");
        P.CreateOptions();
        Db->Fill(*static_cast<TMySQLConnection*>(P.ReadSourceConnection()));
        ASSERT_TRUE(P.SaveProject()) << P.ProcessError.toStdString();
    }
    TfSchemaView* Run(QStringList* Waits = nullptr) {
        Item->SourcePassword = FServer->Password;
        H.Mgr->Command(ttSchemaView, Item);
        TTabItem* T = H.Mgr->GetTab(H.Mgr->FindTab(Item, ttSchemaView));
        if (!T) return nullptr;
        auto* F = qobject_cast<TfSchemaView*>(T->Form);
        if (!F) return nullptr;
        H.Host.addWidget(F);
        H.Host.setCurrentWidget(F);
        H.Host.show();
        if (Waits && F->DimForm) Waits->append(F->DimForm->WaitText());
        PumpUntil([&] { return !Item->Running; }, 60000);
        PumpUntil([&] { return F->ASchemaTree && !F->FPending; }, 5000);
        PumpFor(30);
        return F;
    }
    void Select(TfSchemaView* F, const QString& Name) {
        const int N = NodeOf(*F->ASchemaTree->Model, Name);
        ASSERT_GE(N, 0) << Name.toStdString();
        F->ASchemaTree->FindSchemaNode(N);
        PumpFor(20);
    }

    QTemporaryDir Dir;
    TTabHarness H;
    TBusRecorder PMRecorder{"fProjectManager"};
    TProjectListItem* Item = nullptr;
    const TMariaDbTestServer* FServer = nullptr;
    std::unique_ptr<TMySQLTestDb> Db;
};

} // namespace

TEST_F(SchemaViewMariaDB, TheRoadOfOneDatabase) {
    ZELVO_REQUIRE_MARIADB(server);
    ASSERT_NO_FATAL_FAILURE(MakeRoad(server));
    QStringList Waits;
    TfSchemaView* F = Run(&Waits);
    ASSERT_TRUE(F) << Item->AlertMsg.toStdString();
    ASSERT_TRUE(F->ASchemaTree) << Item->AlertMsg.toStdString();
    ASSERT_FALSE(Waits.isEmpty());
    EXPECT_EQ(Waits.first(), "Waiting for schema results...");
    EXPECT_FALSE(F->DimForm);

    // The tree lists what the server has.
    TSchemaTreeModel& M = *F->ASchemaTree->Model;
    EXPECT_TRUE(M.IsFirstConstants());
    const QStringList Tables = NamesUnder(M, "Tables");
    EXPECT_TRUE(Tables.contains("customers") && Tables.contains("orders") && Tables.contains("big"))
        << Tables.join(",").toStdString();
    EXPECT_TRUE(NamesUnder(M, "Views").contains("v_orders"));
    EXPECT_TRUE(NamesUnder(M, "Procedures").contains("p_total"));
    QStringList Roots;
    for (int I = 0; I < M.RootCount(); ++I)
        Roots << M.NodeText(M.Root(I));
    EXPECT_EQ(Roots, QStringList({"Tables", "Views", "Procedures", "Functions"}));
    EXPECT_EQ(F->lSource->text(), TitleCase(F->Schema->ServerName) + ":" + F->Schema->DatabaseName);
    EXPECT_EQ(H.Bar.tabText(1), F->Caption());
    EXPECT_TRUE(F->Caption().startsWith("SV: "));

    // A table's details, then its Data tab at the row limit.
    ASSERT_NO_FATAL_FAILURE(Select(F, "big"));
    TfSchemaDetails* D = F->ASchemaDetails;
    ASSERT_TRUE(D);
    EXPECT_EQ(D->Details, F->ASchemaTree->GetSchemaObject(F->ASchemaTree->FocusedNode()));
    EXPECT_TRUE(D->SQLText->text().contains("CREATE TABLE")) << D->SQLText->text().toStdString();
    EXPECT_EQ(F->TabBar->tabToolTip(0), "Details of " + M.NodeText(F->ASchemaTree->FocusedNode()));
    D->SelectTab(dtData);
    ASSERT_TRUE(
        PumpUntil([&] { return !D->DataList.empty() && !D->AnyActiveDataRows() && D->ActiveLoads == 0; }, 30000));
    PumpFor(50);
    EXPECT_EQ(D->DataModel->rowCount(), 1000);
    Shoot(F, "schema_view.png");

    // Deep Search for a word only a view's definition has.
    F->eFind->setText("join");
    F->SearchClick(false);
    PumpFor(20);
    TBaseObject* Found = F->ASchemaTree->GetSchemaObject(F->ASchemaTree->FocusedNode());
    ASSERT_TRUE(Found);
    EXPECT_EQ(Found->ReadName(), "v_orders");
    EXPECT_EQ(D->Details, Found);
    F->eFind->clear();

    // Show Depends on a table names the view that reads it.
    ASSERT_NO_FATAL_FAILURE(Select(F, "customers"));
    F->GenerateDependsList();
    int TextTab = -1;
    for (int I = 0; I < F->TabBar->count(); ++I)
        if (F->TabTag(I) == svtText) TextTab = I;
    ASSERT_GE(TextTab, 0);
    EXPECT_EQ(F->TabBar->tabText(TextTab), "Dependency");
    const QString Deps = F->TabPage(TextTab)->DataSQL->text();
    EXPECT_TRUE(Deps.contains("Objects that Depend on")) << Deps.toStdString();
    EXPECT_TRUE(Deps.contains("v_orders")) << Deps.toStdString();

    // Refresh * Views scripts the routine that selects "*".
    const int Before = F->TabBar->count();
    F->GenerateStarViewList();
    ASSERT_EQ(F->TabBar->count(), Before + 1);
    const QString Star = F->TabPage(F->TabBar->count() - 1)->DataSQL->text();
    EXPECT_EQ(F->TabTag(F->TabBar->count() - 1), svtQuery);
    EXPECT_TRUE(Star.contains("f_star")) << Star.toStdString();

    // A table's migration text.
    ASSERT_NO_FATAL_FAILURE(Select(F, "customers"));
    F->MakeLaravelTable();
    const QString Php = F->TabPage(F->TabBar->count() - 1)->DataSQL->text();
    EXPECT_TRUE(Php.contains("Schema::create('customers', function(Blueprint $table) {")) << Php.toStdString();
    EXPECT_TRUE(Php.contains("$table->string('code', 10)->unique();")) << Php.toStdString();
    EXPECT_TRUE(Php.contains("$table->string('name', 40)->nullable()->default('none');")) << Php.toStdString();

    // The snapshot, read back by the snapshot header with the same objects.
    const QString SnapName = Dir.filePath("snap.xml");
    F->AskSaveName = [&](const QString& Proposed) {
        EXPECT_TRUE(QFileInfo(Proposed).fileName().startsWith("Snap_")) << Proposed.toStdString();
        EXPECT_FALSE(QFileInfo(Proposed).fileName().contains(':'));
        return SnapName;
    };
    QStringList Notes;
    F->OnNote = [&](const QString& T) { Notes << T; };
    F->SnapshotClick();
    EXPECT_EQ(Notes.value(0), "Snapshot file " + SnapName + " saved");
    {
        TFileSchema Back;
        ASSERT_TRUE(Back.Load(SnapName)) << Back.ErrorMsg.toStdString();
        auto* S = dynamic_cast<TBaseSchema*>(Back.ReadSchema());
        ASSERT_TRUE(S);
        QStringList Got, Want;
        for (TPersistent* P : *S->Tables())
            Got << static_cast<TBaseObject*>(P)->ReadName();
        for (TPersistent* P : *F->Schema->Tables())
            Want << static_cast<TBaseObject*>(P)->ReadName();
        Got.sort();
        Want.sort();
        EXPECT_EQ(Got, Want);
        EXPECT_EQ(S->Views()->Count(), F->Schema->Views()->Count());
    }

    // Print writes the tree report and asks the project manager for the print tab.
    F->aPrintSchema->trigger();
    EXPECT_EQ(F->ReportError, QString());
    EXPECT_TRUE(QFile::exists(Item->FileToPrint)) << Item->FileToPrint.toStdString();
    EXPECT_EQ(PMRecorder.Count(ZM_ReportBuilt, 1), 1);

    // An exclude filter on the table's name: the status line counts it.
    ASSERT_TRUE(F->SchemaFilter);
    F->eFind->setText("orders");
    F->ShiftDown = [] { return true; };
    F->AddFilterClick(true);
    F->ShiftDown = nullptr;
    PumpFor(20);
    EXPECT_FALSE(F->pFilter->isHidden());
    EXPECT_TRUE(F->pFilter->text().startsWith("Including ")) << F->pFilter->text().toStdString();
    for (TClearPanel* N : ShowingNotes())
        N->EndDisplay();
    F->bFilter->ShowPanel();
    PumpFor(50);
    ASSERT_TRUE(F->bFilter->PanelForm());
    {
        // The panel drops over the tab as a window of its own: drawn into the tab's picture where it shows.
        QPixmap Pic = F->grab();
        QPainter P(&Pic);
        QWidget* Panel = F->bFilter->PanelForm();
        P.drawPixmap(F->mapFromGlobal(Panel->mapToGlobal(QPoint(0, 0))), Panel->grab());
        P.end();
        Pic.save(QDir::currentPath() + "/schema_view_filter.png");
    }
    F->bFilter->HidePanel();
    F->ClearFindClick();
    PumpFor(20);

    // F5 runs the project again and keeps the query texts.
    QStringList Texts;
    for (int I = 0; I < F->TabBar->count(); ++I)
        if (F->TabTag(I) == svtQuery) Texts << F->TabPage(I)->DataSQL->text();
    ASSERT_EQ(Texts.size(), 2);
    // The view shown last may still load its rows: the refresh would ask first.
    ASSERT_TRUE(PumpUntil([&] { return !F->ASchemaDetails->AnyActiveDataRows(); }, 30000));
    QStringList Asked;
    F->AskRefresh = [&](const QString& Msg) {
        Asked << Msg;
        return true;
    };
    F->aRefreshSchema->trigger();
    PumpUntil([&] { return Item->Running; }, 5000);
    PumpUntil([&] { return !Item->Running; }, 60000);
    PumpUntil([&] { return F->ASchemaTree && !F->FPending; }, 5000);
    PumpFor(30);
    QStringList After;
    bool AnyText = false;
    for (int I = 0; I < F->TabBar->count(); ++I) {
        if (F->TabTag(I) == svtQuery) After << F->TabPage(I)->DataSQL->text();
        AnyText = AnyText || F->TabTag(I) == svtText;
    }
    EXPECT_EQ(After, Texts);
    EXPECT_FALSE(AnyText);
    EXPECT_TRUE(Asked.isEmpty()) << Asked.join("|").toStdString();
    EXPECT_GE(NodeOf(*F->ASchemaTree->Model, "customers"), 0);
}
