#include "core/project/base_project.h"
#include "core/project/message_bus.h"
#include "core/project/message_ids.h"
#include "core/project/project_factory.h"
#include "core/project/project_list.h"
#include "core/project/save_queue.h"
#include "core/settings/map_list.h"
#include "core/settings/project_groups.h"
#include "core/settings/system_settings.h"
#include "startup/startup.h"
#include "tests/ui/project_edit/test_data_source.h"
#include "ui/connect/connect_kinds.h"
#include "ui/connect/mysql_connect.h"
#include "ui/connect/new_database.h"
#include "ui/project_edit/connect_page.h"
#include "ui/project_edit/edit_project.h"
#include "ui/project_edit/map_and_filter.h"
#include "ui/project_edit/project_edit_rules.h"
#include "ui/project_edit/schema_filter.h"
#include "ui/project_edit/ui_project_edit_registration.h"
#include "widgets/drop_down.h"
#include "widgets/msg_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSet>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class TRecorder : public TMessageReceiver {
public:
    TRecorder() : TMessageReceiver(QStringLiteral("fRecorder")) {}
    void HandleMessage(TMessageRec& M) override { Got << int(M.Msg); }
    QList<int> Got;
};

void Pump() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// ---- the window-free rules

struct TNameRow {
    const char* Name;
    QString Typed;
    int Taken; // names "Shop", "Shop_1" .. "Shop_<Taken - 1>" belong to other items
    bool Accepted;
    QString Result;
    QString Error;
};

void PrintTo(const TNameRow& R, std::ostream* Os) {
    *Os << R.Name;
}

class NameCheck : public ::testing::TestWithParam<TNameRow> {};

TEST_P(NameCheck, RefusesBlanksAndAdjustsClashes) {
    const TNameRow& R = GetParam();
    QSet<QString> Others;
    for (int i = 0; i < R.Taken; ++i)
        Others << (i == 0 ? QStringLiteral("shop") : QStringLiteral("shop_%1").arg(i));
    const TNameCheck C = CheckProjectName(R.Typed, QStringLiteral("Old name"), QStringLiteral("Item name"),
                                          [&](const QString& N) { return !Others.contains(N.toLower()); });
    EXPECT_EQ(C.Accepted, R.Accepted);
    EXPECT_EQ(C.Name, R.Result);
    EXPECT_EQ(C.Error, R.Error);
}

const QString kAdjusted = QStringLiteral("Duplicate names are not allowed - name was adjusted");
INSTANTIATE_TEST_SUITE_P(EditProject, NameCheck,
                         ::testing::Values(TNameRow{"Blanks", "   ", 0, false, "Old name",
                                                    "The project name must contain some Alphanumeric characters"},
                                           TNameRow{"Free", "Shop", 0, true, "Shop", ""},
                                           TNameRow{"Clash", "Shop", 1, false, "Shop_1", kAdjusted},
                                           TNameRow{"NextFree", "Shop", 4, false, "Shop_4", kAdjusted},
                                           TNameRow{"Twentieth", "Shop", 20, false, "Shop_20", kAdjusted},
                                           TNameRow{"TwentyFirst", "Shop", 21, false, "Old name",
                                                    "Duplicate names are not allowed - name not stored"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(EditProjectLayout, CentrePanelAndGaps) {
    EXPECT_EQ(EditCenterWidth(900), 884);
    EXPECT_EQ(EditCenterWidth(1500), 1425);
    EXPECT_EQ(EditCenterWidth(1800), 1620);
    EXPECT_EQ(EditCenterWidth(2000), 1700);
    EXPECT_EQ(EditCenterHeight(1200), 990);
    EXPECT_EQ(EditCenterHeight(800), 760);
    EXPECT_EQ(DataSourceGap(1000), 40);
    EXPECT_EQ(DataSourceGap(824), 40);
    EXPECT_EQ(DataSourceGap(820), 18);
    EXPECT_EQ(DataSourceGap(787), 4);
}

TEST(EditProjectLayout, DefaultKindFromTheSettings) {
    EXPECT_EQ(DefaultEditProjectType(2), ptDataCompare);
    EXPECT_EQ(DefaultEditProjectType(3), ptSchemaView);
    EXPECT_EQ(DefaultEditProjectType(0), ptSchemaCompare);
    EXPECT_EQ(DefaultEditProjectType(7), ptSchemaCompare);
}

// ---- the form

class EditProject : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterAllLibraries();
        InstallTestDataSource();
    }

    void SetUp() override {
        Settings.WriteProjectFolder(Dir.path());
        Groups.Add()->GroupID = 0;
        TProjectGroup* G = Groups.Add();
        G->GroupID = 3;
        G->GroupName = QStringLiteral("Shops");
        Item = List.Add();
        Item->ProjectName = QStringLiteral("Untitled 1");
        Item->IsNew = true;
        Editor.Settings = &Settings;
        Editor.GroupList = &Groups;
        Editor.Ask = [this](const QString& Name, const QString&, const QString& Msg) {
            Asked << Name + u':' + Msg;
            return Answer;
        };
        Editor.AskSave = [this](const QString& Name, const QString&, const QString& Msg) {
            Asked << Name + u':' + Msg;
            return SaveAnswer;
        };
        Editor.Note = nullptr;
        Editor.resize(1200, 800);
    }

    TTestDataSource* Src() const { return static_cast<TTestDataSource*>(Editor.Source); }
    TTestDataSource* Tgt() const { return static_cast<TTestDataSource*>(Editor.Target); }

    QTemporaryDir Dir;
    TSystemSettings Settings;
    TProjectGroups Groups;
    TProjectList List;
    TProjectListItem* Item = nullptr;
    TfEditProject Editor;
    QStringList Asked;
    bool Answer = true;
    int SaveAnswer = mrNo;
};

TEST_F(EditProject, TabsPerKindAndKindChangeKeepsValues) {
    ASSERT_TRUE(Editor.Load(Item, ptSchemaCompare, true));
    EXPECT_EQ(Editor.VisibleTabCaptions(),
              (QStringList{"&Connection", "&Map && Filter", "Project &Options", "On Comp&letion"}));
    ASSERT_TRUE(Src() && Tgt());
    Src()->Type("srv1", 1433, "sa", "pw", "db1", true);
    Editor.SetConnection(true);
    Editor.cbProjectType->setCurrentIndex(Editor.cbProjectType->findData(int(ptDataCompare)));
    EXPECT_EQ(Editor.ProjectType(), ptDataCompare);
    EXPECT_EQ(Editor.VisibleTabCaptions(),
              (QStringList{"&Connection", "&Table Selection", "&Map && Filter", "Project &Options", "On Comp&letion"}));
    ASSERT_TRUE(Editor.Project()->ReadSourceConnection());
    EXPECT_EQ(Editor.Project()->ReadSourceConnection()->ReadServerName(), u"srv1");
    EXPECT_EQ(Item->EditProject.get(), Editor.Project());
    Editor.cbProjectType->setCurrentIndex(Editor.cbProjectType->findData(int(ptSchemaView)));
    EXPECT_EQ(Editor.VisibleTabCaptions(),
              (QStringList{"&Connection", "Schema &Filter", "Project &Options", "On Comp&letion"}));
    EXPECT_EQ(Editor.Target, nullptr);
    EXPECT_EQ(Editor.Project()->ReadSourceConnection()->ReadServerName(), u"srv1");
}

TEST_F(EditProject, KindChangeOfAnActiveProject) {
    ASSERT_TRUE(Editor.Load(Item, ptSchemaCompare, true));
    CreateProjectOfType(ptSchemaCompare, Item->RunProject);
    Item->ProjectType = ptSchemaCompare;
    Item->Running = true;
    Editor.cbProjectType->setCurrentIndex(Editor.cbProjectType->findData(int(ptSchemaView)));
    EXPECT_EQ(Editor.ProjectType(), ptSchemaCompare);
    EXPECT_EQ(Editor.cbProjectType->currentData().toInt(), int(ptSchemaCompare));
    EXPECT_TRUE(Editor.LastNote.startsWith("This project is currently running"));
    Item->Running = false;
    Answer = false;
    Editor.cbProjectType->setCurrentIndex(Editor.cbProjectType->findData(int(ptSchemaView)));
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_TRUE(Asked[0].startsWith("ChangeProj:This project is active in a tab"));
    EXPECT_EQ(Editor.ProjectType(), ptSchemaCompare);
    Answer = true;
    Editor.cbProjectType->setCurrentIndex(Editor.cbProjectType->findData(int(ptSchemaView)));
    EXPECT_EQ(Editor.ProjectType(), ptSchemaView);
}

TEST_F(EditProject, NameCheckOnTheForm) {
    TProjectListItem* Other = List.Add();
    Other->ProjectName = QStringLiteral("Shop sync");
    ASSERT_TRUE(Editor.Load(Item, ptSchemaCompare, true));
    Editor.eProjectName->setText("   ");
    EXPECT_FALSE(Editor.CheckName());
    EXPECT_EQ(Editor.eProjectName->text(), u"Untitled 1");
    EXPECT_EQ(Editor.ProjectNameError(), u"The project name must contain some Alphanumeric characters");
    Editor.eProjectName->setText("shop SYNC");
    EXPECT_FALSE(Editor.CheckName());
    EXPECT_EQ(Editor.Project()->ReadProjectName(), u"shop SYNC_1");
    Editor.eProjectName->setText("Nightly");
    EXPECT_TRUE(Editor.CheckName());
    EXPECT_TRUE(Editor.ProjectNameError().isEmpty());
}

TEST_F(EditProject, SaveWritesAtOnceOrQueues) {
    TRecorder Rec;
    ASSERT_TRUE(Editor.Load(Item, ptSchemaCompare, true));
    Editor.eProjectName->setText("Nightly");
    ASSERT_TRUE(Editor.Save(false));
    Pump();
    const QString File = QDir(Dir.path()).filePath("Nightly.wkf");
    EXPECT_TRUE(QFile::exists(File));
    EXPECT_EQ(Item->ProjectFilename, File);
    EXPECT_GT(Item->LastSaved(), 40000.0);
    EXPECT_TRUE(Rec.Got.contains(ZM_EditorSaved));
    // Every save that reached the disk has the list written (the new name and file).
    EXPECT_TRUE(Rec.Got.contains(ZM_ProjectSaved));

    // With auto save on, an unchanged name and no run, the background saver gets it (kind 1).
    Settings.WriteAutoSaveProject(true);
    Editor.Project()->SaveProject(); // the name change is written
    CreateSaveQueue();
    Rec.Got.clear();
    Editor.cbProjectGroup->setCurrentIndex(Editor.cbProjectGroup->findData(3));
    ASSERT_TRUE(Editor.Save(false));
    Pump();
    EXPECT_EQ(QueuedSaveCount(Editor.Project()), 1);
    EXPECT_TRUE(Rec.Got.contains(ZM_ProjectSaved));
    EXPECT_TRUE(Rec.Got.contains(ZM_EditorSaved));
    EXPECT_EQ(Item->ProjectGroupID, 3);
    // A run always writes at once.
    ASSERT_TRUE(Editor.Save(true));
    EXPECT_EQ(QueuedSaveCount(Editor.Project()), 1);
    FreeSaveQueue();
}

TEST_F(EditProject, LeavingTheConnectionPageNeedsValidConnections) {
    ASSERT_TRUE(Editor.Load(Item, ptSchemaCompare, true));
    Editor.show();
    EXPECT_FALSE(Editor.SelectTabID(etMapAndFilter));
    EXPECT_EQ(Editor.CurrentTabID(), int(etConnection));
    EXPECT_EQ(Editor.LastNote, u"Please finalize the connection details first");
    Src()->Type("srv1", 0, "sa", "pw", "db1", true);
    Tgt()->Type("srv2", 0, "sa", "pw", "db2", true);
    EXPECT_TRUE(Editor.SelectTabID(etMapAndFilter));
    EXPECT_TRUE(Editor.MapAndFilter);
}

TEST_F(EditProject, CopyAndSwap) {
    ASSERT_TRUE(Editor.Load(Item, ptSchemaCompare, true));
    Src()->Type("srv1", 0, "sa", "pw", "db1", true);
    Editor.Copy();
    EXPECT_EQ(Tgt()->Connection()->ReadServerName(), u"srv1");
    EXPECT_TRUE(Tgt()->Connection()->IsTarget);
    Tgt()->Type("srv2", 0, "sa", "pw", "db2", true);
    TTestDataSource* Left = Src();
    Editor.Swap();
    // Equal kinds: the connections change places, the panels stay.
    EXPECT_EQ(Src(), Left);
    EXPECT_EQ(Src()->Connection()->ReadServerName(), u"srv2");
    EXPECT_EQ(Editor.Project()->ReadSourceConnection()->ReadServerName(), u"srv2");

    // Different kinds: the panels move, an active map list swaps its sides.
    Tgt()->LoadSide(Editor.Project(), Item, nullptr, dsmTarget, SettingsTypes::ctMySQL, nullptr);
    Tgt()->Type("my1", 3306, "root", "pw", "shop", true);
    TMapList* Map = Editor.Project()->ReadMapList();
    Map->WriteActive(true);
    TMapItem* M = Map->Add();
    M->WriteSourceName("dbo");
    M->WriteTargetName("shop");
    TTestDataSource* Right = Tgt();
    Editor.Swap();
    EXPECT_EQ(Src(), Right);
    EXPECT_EQ(Tgt(), Left);
    EXPECT_EQ(Src()->Mode(), dsmSource);
    EXPECT_EQ(Editor.Project()->ReadSourceType(), u"TMySQLConnection");
    EXPECT_EQ(Map->GetItem(0)->ReadSourceName(), u"shop");
    EXPECT_LT(Src()->x(), Tgt()->x());
}

TEST_F(EditProject, TestValidationAndEscape) {
    ASSERT_TRUE(Editor.Load(Item, ptSchemaCompare, true));
    Editor.TestSide(false);
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_EQ(Asked[0], u"epvalerr:Cannot validate your Source Connection\r\n\r\nServer Name not defined");
    EXPECT_FALSE(Editor.RunningTestSrc);

    // A test that never answers (no control unit would fail at once; this one waits).
    Src()->Type("srv1", 0, "sa", "pw", "db1", true);
    Src()->Testing = true;
    Editor.RunningTestSrc = true;
    QTest::keyClick(&Editor, Qt::Key_Escape);
    Pump();
    EXPECT_EQ(Src()->lStatus->text(), u"Canceled by user");
    EXPECT_FALSE(Editor.RunningTestSrc);
}

TEST_F(EditProject, DuplicateOfAProjectThatDoesNotLoad) {
    TProjectListItem* Old = List.Add();
    Old->ProjectName = QStringLiteral("Gone");
    Old->ProjectFilename = QDir(Dir.path()).filePath("Gone.wkf");
    Old->IsNew = false;
    Item->IsDup = true;
    Item->ProjectName = QStringLiteral("Untitled 2");
    Editor.DuplicateProject(Old, Item);
    EXPECT_EQ(Item->AlertMsg, u"Cannot load the project, duplicated the basic details only");
    ASSERT_TRUE(Editor.Project());
    EXPECT_EQ(Editor.Project()->ReadProjectName(), u"Untitled 2");
}

TEST_F(EditProject, DuplicateNamesTheCopy) {
    const QString Stored = WriteStoredCompareProject(Dir.path(), "Shop sync", "TSQLConnection", "srv1");
    ASSERT_FALSE(Stored.isEmpty());
    TProjectListItem* Old = List.Add();
    Old->ProjectName = QStringLiteral("Shop sync");
    Old->ProjectFilename = Stored;
    Old->ProjectType = ptSchemaCompare;
    Old->IsNew = false;
    Item->IsDup = true;
    // The new entry starts as a copy of the old one, file name and all.
    Item->ProjectFilename = Old->ProjectFilename;
    Editor.DuplicateProject(Old, Item);
    EXPECT_EQ(Item->ProjectName, u"Shop sync_Copy");
    EXPECT_EQ(Editor.Project()->ReadSourceConnection()->ReadServerName(), u"srv1");
    EXPECT_EQ(Editor.Project()->ProjectID, Item->ID);

    // The copy is written at once; renamed and saved again, it leaves no "_Copy" file behind, and the project it
    // was copied from keeps its file.
    const auto Files = [&] { return QDir(Dir.path()).entryList({"*.wkf"}, QDir::Files, QDir::Name); };
    ASSERT_TRUE(Editor.Save(false));
    const QString CopyFile = QFileInfo(Editor.Project()->FullFileName()).fileName();
    EXPECT_EQ(Files(), QStringList({"Shop sync.wkf", CopyFile}));
    Editor.eProjectName->setText("Shop nightly");
    ASSERT_TRUE(Editor.Save(false));
    EXPECT_EQ(Item->ProjectName, u"Shop nightly");
    EXPECT_EQ(Files(), QStringList({"Shop nightly.wkf", "Shop sync.wkf"}));
    EXPECT_EQ(Item->ProjectFilename, QDir(Dir.path()).filePath("Shop nightly.wkf"));
}

TEST_F(EditProject, VersionFiveImportSavesAsCurrentProject) {
    const QString V5 = QDir(Dir.path()).filePath("Legacy.hzn");
    QFile F(V5);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("<Project><Connections>"
            "<LItem><ServerName>ora1</ServerName><User>scott</User><ServiceName>ORCL</ServiceName></LItem>"
            "<LItem><ServerName>ora2</ServerName><User>scott</User><ServiceName>ORCL</ServiceName></LItem>"
            "</Connections></Project>");
    F.close();
    Item->IsV5Import = true;
    Item->ProjectType = ptSchemaCompare;
    Item->ProjectFilename = V5;
    ASSERT_TRUE(Editor.ImportProject(Item));
    const QString Saved = QDir(Dir.path()).filePath("Legacy.wkf");
    EXPECT_TRUE(QFile::exists(Saved));
    EXPECT_EQ(Item->ProjectFilename, Saved);
    EXPECT_EQ(Item->ProjectName, u"Legacy");
    EXPECT_EQ(Item->SourceType, SettingsTypes::ctOracle);
    EXPECT_EQ(Item->TargetType, SettingsTypes::ctOracle);
    EXPECT_EQ(List.FindByName("Legacy"), Item);

    Item->ProjectFilename = QDir(Dir.path()).filePath("absent.jvl");
    EXPECT_FALSE(Editor.ImportProject(Item));
    EXPECT_TRUE(Editor.LastNote.endsWith(" - is this a valid SQL Zelvo project?"));
}

} // namespace

namespace {

TEST_F(EditProject, DataCompareInfoAndAutoSaveOnClose) {
    ASSERT_TRUE(Editor.Load(Item, ptDataCompare, true));
    EXPECT_EQ(Editor.lDCInfo->text(), u"Data Compare Project is set to Automatic");
    EXPECT_FALSE(Editor.pDCSettings->isHidden());

    Settings.WriteAutoSaveProject(true);
    Editor.eProjectName->setText("Closing");
    EXPECT_TRUE(Editor.FormCloseQuery());
    EXPECT_TRUE(QFile::exists(QDir(Dir.path()).filePath("Closing.wkf")));

    EXPECT_TRUE(Asked.isEmpty());

    // Switched off for this project: closing asks, and Discard saves nothing.
    Editor.FormClosing = false;
    QTest::mouseClick(Editor.lAutoSave, Qt::LeftButton);
    EXPECT_EQ(Editor.lAutoSave->text(), u"Auto Save OFF");
    Editor.eProjectName->setText("Closing again");
    EXPECT_TRUE(Editor.FormCloseQuery());
    EXPECT_EQ(Asked.size(), 1);
    EXPECT_FALSE(QFile::exists(QDir(Dir.path()).filePath("Closing again.wkf")));
}

// Without auto save, closing asks only when the project differs from its file: Cancel keeps the tab and the edit,
// Save writes it, Discard leaves the file as it was; the program's close asks the same.
TEST_F(EditProject, ClosingAnEditedProjectAsks) {
    ASSERT_TRUE(Editor.Load(Item, ptSchemaCompare, true));
    Src()->Type("srv1", 0, "sa", "pw", "db1", true);
    Tgt()->Type("srv2", 0, "sa", "pw", "db2", true);
    Editor.eProjectName->setText("Kept");
    ASSERT_TRUE(Editor.Save(false));
    const QString File = QDir(Dir.path()).filePath("Kept.wkf");
    const auto FileText = [&File] {
        QFile F(File);
        return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()) : QString();
    };
    // Opened again and only looked through: nothing to ask.
    Item->IsNew = false;
    Item->ProjectFilename = File;
    ASSERT_TRUE(Editor.Load(Item, ptSchemaCompare, true));
    for (const int Tab : {etMapAndFilter, etProjectOptions, etOnCompletion, etConnection})
        Editor.SelectTabID(Tab);
    EXPECT_FALSE(Editor.HasUnsavedEdits());
    EXPECT_TRUE(Editor.FormCloseQuery());
    EXPECT_TRUE(Asked.isEmpty());

    Editor.FormClosing = false;
    Tgt()->Type("srv2", 0, "sa", "pw", "db3", true);
    EXPECT_TRUE(Editor.HasUnsavedEdits());
    const QString Before = FileText();
    SaveAnswer = mrCancel;
    EXPECT_FALSE(Editor.FormCloseQuery());
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_TRUE(Asked[0].startsWith("SaveEdits:The project Kept has changes that are not saved."))
        << Asked[0].toStdString();
    EXPECT_FALSE(Editor.FormClosing);
    EXPECT_EQ(Tgt()->eDatabase->text(), "db3");
    EXPECT_EQ(FileText(), Before);

    SaveAnswer = mrNo;
    SetProgramClosing(true);
    const bool Discarded = Editor.FormCloseQuery();
    SetProgramClosing(false);
    EXPECT_TRUE(Discarded);
    EXPECT_EQ(Asked.size(), 2);
    EXPECT_EQ(FileText(), Before);

    Editor.FormClosing = false;
    SaveAnswer = mrYes;
    EXPECT_TRUE(Editor.FormCloseQuery());
    EXPECT_TRUE(FileText().contains("db3"));
    EXPECT_FALSE(Editor.HasUnsavedEdits());
}

} // namespace

namespace {

TEST_F(EditProject, SchemaFilterChecksReachTheSavedProject) {
    ASSERT_TRUE(Editor.Load(Item, ptSchemaView, true));
    Src()->Type("srv1", 0, "sa", "pw", "db1", true);
    auto* View = dynamic_cast<TSchemaViewProject*>(Editor.Project());
    ASSERT_TRUE(View);
    View->SchemaFilterActive = true;
    ASSERT_TRUE(Editor.SelectTabID(etSchemaFilter));
    ASSERT_TRUE(Editor.SchemaFilter);
    Editor.SchemaFilter->GetSchemaConnectComplete(Item->ID, "dbo,sales,hr", 0, QString(), csOK, csiSource);
    Editor.SchemaFilter->lbSchemaList->item(1)->setCheckState(Qt::Checked);
    ASSERT_TRUE(Editor.Save(false));
    EXPECT_EQ(View->ReadSourceConnection()->SchemaToInclude().remove(u'\''), u"sales");
    EXPECT_TRUE(Editor.TabMarked(etSchemaFilter));
    // Switched off, the saved project loads every schema.
    Editor.SchemaFilter->cbFilter->click();
    ASSERT_TRUE(Editor.Save(false));
    EXPECT_TRUE(View->ReadSourceConnection()->SchemaToInclude().isEmpty());
    EXPECT_FALSE(Editor.TabMarked(etSchemaFilter));
}

} // namespace

namespace {

TEST_F(EditProject, LoadsTheItemsFileOrStartsANewProject) {
    TRecorder Rec;
    const QString Stored = WriteStoredCompareProject(Dir.path(), "Stored", "TMySQLConnection", "my1");
    ASSERT_FALSE(Stored.isEmpty());
    Item->IsNew = false;
    Item->ProjectName = "Stored";
    Item->ProjectType = ptSchemaCompare;
    Item->ProjectFilename = Stored;
    ASSERT_TRUE(Editor.Load(Item, ptSchemaCompare, true));
    EXPECT_EQ(Item->ItemStatus, psNone);
    EXPECT_EQ(Editor.eProjectName->text(), u"Stored");
    ASSERT_TRUE(Src());
    EXPECT_EQ(Src()->Connection()->ConnectType(), SettingsTypes::ctMySQL);
    EXPECT_EQ(Src()->eServer->text(), u"my1");
    EXPECT_TRUE(Rec.Got.contains(ZM_RunState));

    Item->ProjectFilename = QDir(Dir.path()).filePath("Vanished.wkf");
    ASSERT_TRUE(Editor.Load(Item, ptSchemaCompare, true));
    EXPECT_EQ(Item->ItemStatus, psMissing);
    EXPECT_EQ(Item->AlertMsg, QStringLiteral("The project file %1 no longer exists").arg(Item->ProjectFilename));
    EXPECT_EQ(Editor.LastNote, u"The project Stored failed to load. A new project has been created.");
    ASSERT_TRUE(Editor.Project());
    EXPECT_EQ(Editor.Project()->ReadProjectName(), u"Stored");
}

} // namespace

// ---- the program's connection panels in the editor

class EditProjectPanels : public EditProject {
protected:
    void SetUp() override {
        RegisterUIProjectEditLibrary();
        EditProject::SetUp();
    }
    void TearDown() override { InstallTestDataSource(); }

    static TfMySQLConnect* MySQLSide(TDataSourcePage* Side) {
        auto* Page = dynamic_cast<TfConnectPage*>(Side);
        if (!Page) return nullptr;
        TfDataSource* DS = Page->DataSource;
        DS->cbType->setCurrentIndex(DS->cbType->findData(ItemCodeOfKind(SettingsTypes::ctMySQL)));
        return qobject_cast<TfMySQLConnect*>(DS->ActiveConnectForm());
    }
    static void Fill(TfMySQLConnect* My, const QString& Server, const QString& Database) {
        My->cbServer->setText(Server);
        My->ePort->setText(QStringLiteral("3307"));
        My->eUser->setText(QStringLiteral("root"));
        My->ePassword->setText(QStringLiteral("pw"));
        My->cbDatabase->setText(Database);
    }
};

TEST_F(EditProjectPanels, CopySwapAndTheProjectsConnections) {
    ASSERT_TRUE(Editor.Load(Item, ptSchemaCompare, true));
    ASSERT_TRUE(dynamic_cast<TfConnectPage*>(Editor.Source));
    TfMySQLConnect* Left = MySQLSide(Editor.Source);
    TfMySQLConnect* Right = MySQLSide(Editor.Target);
    ASSERT_TRUE(Left && Right);
    Fill(Left, "my1", "shop");
    ASSERT_TRUE(Editor.SetConnection(true));
    EXPECT_EQ(Editor.Project()->ReadSourceType(), u"TMySQLConnection");
    EXPECT_EQ(Editor.Project()->ReadSourceConnection()->ReadServerName(), u"my1");

    // Copy: the target panel shows the source's details on a target connection.
    Editor.Copy();
    EXPECT_EQ(Right->cbServer->text(), u"my1");
    EXPECT_EQ(Right->ePort->text(), u"3307");
    EXPECT_TRUE(Editor.Target->Connection()->IsTarget);
    EXPECT_FALSE(Editor.Source->Connection()->IsTarget);

    // Swap of equal kinds: the details change places, the panels stay.
    Right->cbServer->setText(QStringLiteral("my2"));
    Editor.Swap();
    EXPECT_EQ(Left->cbServer->text(), u"my2");
    EXPECT_EQ(Right->cbServer->text(), u"my1");
    EXPECT_EQ(Editor.Project()->ReadSourceConnection()->ReadServerName(), u"my2");
    EXPECT_FALSE(Editor.Source->Connection()->IsTarget);
    EXPECT_TRUE(Editor.Target->Connection()->IsTarget);
}

TEST_F(EditProjectPanels, ATestThatCannotStartEndsTheWait) {
    ASSERT_TRUE(Editor.Load(Item, ptSchemaCompare, true));
    Fill(MySQLSide(Editor.Source), "my1", "shop");
    // No control unit: nothing can run the test.
    Editor.TestSide(false);
    Pump();
    EXPECT_FALSE(Editor.RunningTestSrc);
}

TEST_F(EditProjectPanels, TheNewDatabaseDialogShowsOverTheEditor) {
    ASSERT_TRUE(Editor.Load(Item, ptSchemaCompare, true));
    Editor.show();
    TfMySQLConnect* My = MySQLSide(Editor.Source);
    Fill(My, "", "shop");
    QTest::keyClicks(My->cbServer, "my1");
    ASSERT_TRUE(My->bCreateDB->isEnabled());
    bool Shown = false;
    QTimer::singleShot(50, [&] {
        auto* Page = static_cast<TfConnectPage*>(Editor.Source);
        Shown = IsDimModalActive(QString()) && Page->DataSource->NewDatabaseForm &&
                Page->DataSource->NewDatabaseForm->isVisible();
        if (Page->DataSource->NewDatabaseForm) Page->DataSource->NewDatabaseForm->reject();
    });
    My->bCreateDB->click();
    // 11101 is posted: the editor shows the dialog when it arrives.
    QTest::qWait(200);
    EXPECT_TRUE(Shown);
}
