#include "core/model/compare_results.h"
#include "core/model/data_compare_result.h"
#include "core/project/base_project.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "core/project/message_bus.h"
#include "core/project/message_ids.h"
#include "core/project/process_events.h"
#include "core/project/project_factory.h"
#include "core/project/project_list.h"
#include "core/project/save_queue.h"
#include "core/settings/base_connection.h"
#include "core/settings/project_groups.h"
#include "core/settings/system_settings.h"
#include "mysql/mysql_library.h"
#include "shell/command_line.h"
#include "shell/project_manager_link.h"
#include "shell/tab_builders.h"
#include "shell/tab_manager.h"
#include "startup/startup.h"
#include "tests/mysql/mysql_test_db.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/covered_controls.h"
#include "ui/compare/ui_compare_registration.h"
#include "ui/connect/connect_kinds.h"
#include "ui/connect/data_source.h"
#include "ui/connect/mysql_connect.h"
#include "ui/connect/new_database.h"
#include "ui/datacompare/data_compare_form.h"
#include "ui/datacompare/ui_datacompare_registration.h"
#include "ui/project_edit/connect_page.h"
#include "ui/project_edit/edit_project.h"
#include "ui/project_edit/ui_project_edit_registration.h"
#include "ui/projects/data_skip.h"
#include "ui/projects/project_card.h"
#include "ui/projects/project_filter.h"
#include "ui/projects/project_import.h"
#include "ui/projects/project_item.h"
#include "ui/projects/project_manager.h"
#include "ui/projects/project_scanner.h"
#include "ui/projects/ui_projects_registration.h"
#include "ui/script/ui_script_registration.h"
#include "widgets/drop_down.h"
#include "widgets/msg_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QLockFile>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

void ClearCommandLine() {
    SetAutomationMode(true);
    while (!CLIRunList().isEmpty())
        RemoveCLIItem(CLIRunList().first());
    ResetCommandLineState();
    SetAutomationMode(false);
}

// Hears one message sent to every form.
class TMessageLog : public TMessageReceiver {
public:
    explicit TMessageLog(int AMsg) : TMessageReceiver(QStringLiteral("fMessageLog")), Msg(AMsg) {}
    void HandleMessage(TMessageRec& M) override {
        if (M.Msg != Msg) return;
        Seen.push_back({M.WParam, M.LParam});
        Texts << M.Text;
    }
    int Msg;
    std::vector<std::pair<qintptr, qintptr>> Seen;
    QStringList Texts;
};

// A tab manager whose runs are recorded instead of loaded (unless Real).
class TRecordingTabs : public TTabManager {
public:
    TRecordingTabs(TSystemSettings* S, QList<std::pair<TTabType, QString>>& ACommands)
        : TTabManager(S, nullptr), Commands(ACommands) {}
    bool RunProjectItem(TTabType Kind, TProjectListItem* Item) override {
        if (Real) return TTabManager::RunProjectItem(Kind, Item);
        Commands.append({Kind, Item ? Item->ProjectName : QString()});
        return true;
    }
    QList<std::pair<TTabType, QString>>& Commands;
    bool Real = false;
};

// Typed as a user types it.
void Type(QLineEdit* Edit, const QString& Text) {
    Edit->setFocus();
    Edit->selectAll();
    QTest::keyClick(Edit, Qt::Key_Delete);
    QTest::keyClicks(Edit, Text);
}

// One side of the editor: MySQL picked, then server, port, user, password, Save Password and database typed.
bool FillMySQLSide(TDataSourcePage* Side, const TMariaDbTestServer& Server, const QString& Database) {
    auto* Page = dynamic_cast<TfConnectPage*>(Side);
    if (!Page) return false;
    TfDataSource* DS = Page->DataSource;
    const int At = DS->cbType->findData(ItemCodeOfKind(SettingsTypes::ctMySQL));
    if (At < 0) return false;
    DS->cbType->setCurrentIndex(At);
    auto* My = qobject_cast<TfMySQLConnect*>(DS->ActiveConnectForm());
    if (!My) return false;
    Type(My->cbServer, Server.Host);
    Type(My->ePort, QString::number(Server.Port));
    Type(My->eUser, Server.User);
    Type(My->ePassword, Server.Password);
    if (!My->cbSave->isChecked()) My->cbSave->click();
    Type(My->cbDatabase, Database);
    return true;
}

// The manager as the program makes it: the tab manager's first tab over a temporary project folder, with the run
// kinds recorded (or, for the road, the real compare tab).
class ProjectManager : public testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterAllLibraries();
        RegisterMySQLLibrary();
    }
    void SetUp() override {
        ClearCommandLine();
        ASSERT_TRUE(Dir.isValid());
        Settings.WriteProjectFolder(Dir.path() + "/");
        Settings.WriteProjectListFilename("SZSS_ProjectList.xml");
        RegisterUIProjectsLibrary();
        for (TTabType K : {ttProjectEdit, ttProjectDup})
            RegisterTabBuilder(K, [this](TTabManager& M, TTabItem& T, TProjectListItem* P, int) {
                Commands.append({T.TabType, P ? P->ProjectName : QString()});
                T.Form = new QWidget;
                T.ProjectItem = P;
                M.SetCaption(P ? P->ProjectName : QStringLiteral("Tab"), QString(), &T);
            });
        Bar.resize(1100, 30);
        Mgr = std::make_unique<TRecordingTabs>(&Settings, Commands);
        Mgr->SetMainTabBar(&Bar);
        Mgr->SetTabHost(&Host);
        Mgr->ShowNote = [this](const QString& T, int, TNoteKind) { Notes.append(T); };
        // The main window's part of a close.
        QObject::connect(&Bar, &QTabBar::tabCloseRequested, [this](int I) {
            if (Mgr->RequestCloseTab(I)) Mgr->InternalCloseTab(I);
        });
        Mgr->Command(ttProjectMgr, nullptr);
        PM = dynamic_cast<TfProjectManager*>(Mgr->ProjectManager());
        ASSERT_TRUE(PM);
        PM->ShowNote = [this](const QString& T, int, TNoteKind K) {
            Notes.append(T);
            Kinds.append(K);
        };
        PM->Confirm = [this](const QString& T) {
            Questions.append(T);
            return Answer;
        };
        PM->Runs().AltHeld = [] { return false; };
        Host.resize(1100, 640);
        PM->resize(1100, 640);
    }
    void TearDown() override {
        for (int I = Bar.count() - 1; Mgr && I > 0; --I)
            if (Mgr->RequestCloseTab(I)) Mgr->InternalCloseTab(I);
        Mgr.reset();
        for (int K = ttProjectMgr; K <= ttSingleScript; ++K)
            RegisterTabBuilder(TTabType(K), {});
        RegisterProjectManagerForm({});
        ClearCommandLine();
    }
    TProjectListItem* Add(const QString& Name, TProjectType Type, int Group, const QString& Src = "srv:db1",
                          const QString& Tgt = "srv:db2") {
        TProjectListItem* I = PM->ProjectList()->Add();
        I->ProjectName = Name;
        I->ProjectType = Type;
        I->ProjectGroupID = Group;
        I->Source = Src;
        I->Target = Tgt;
        I->SourceType = I->TargetType = SettingsTypes::ctMySQL;
        I->ProjectFilename = Dir.filePath(Name + ".wkf");
        I->IsNew = false;
        I->WriteSaved(true);
        return I;
    }
    TProjectGroup* AddGroup(int ID, const QString& Name) {
        TProjectGroup* G = PM->ProjectGroups()->Add();
        G->GroupID = ID;
        G->GroupName = Name;
        return G;
    }
    void Focus(TProjectListItem* Item) {
        PM->FocusNode(Item);
        ASSERT_EQ(PM->FocusedItem(), Item);
    }
    QString ListFile() const { return Dir.filePath("SZSS_ProjectList.xml"); }

    QTemporaryDir Dir;
    TSystemSettings Settings;
    QTabBar Bar;
    QStackedWidget Host;
    std::unique_ptr<TRecordingTabs> Mgr;
    TfProjectManager* PM = nullptr;
    QList<std::pair<TTabType, QString>> Commands;
    QStringList Notes, Questions;
    QList<TNoteKind> Kinds; // of the manager's own notes
    bool Answer = true;
};

TEST_F(ProjectManager, LoadsTheListAndKeepsGroupsServersSettingsAndHistoryThroughASave) {
    EXPECT_THROW(PM->LoadList(QString()), std::exception);
    // No file: one default group and no projects.
    PM->LoadList(ListFile());
    ASSERT_EQ(PM->ProjectGroups()->Count(), 1);
    EXPECT_EQ(PM->ProjectGroups()->GetItem(0)->GroupName, "(Default)");
    EXPECT_EQ(PM->ProjectCount(), 0);

    AddGroup(4, "Nightly");
    TProjectListItem* Shop = Add("Shop", ptSchemaCompare, 4);
    TProjectListItem* Gone = Add("Gone", ptDataCompare, 0);
    PM->Servers()->Add()->WriteServerName("db.example.test");
    PM->ProjectList()->ProjectSettings()->SortValue = 2;
    PM->Runs().AddHistory(*Shop);
    PM->Runs().AddHistory(*Gone);
    PM->SaveProjectStuff(false, false);
    ASSERT_TRUE(QFile::exists(ListFile()));
    // The history of a project no longer listed goes at the next load.
    PM->ProjectList()->Delete(Gone->Index());
    PM->SaveProjectStuff(false, true);

    PM->ResetProjectList();
    EXPECT_EQ(PM->ProjectCount(), 0);
    PM->LoadList(ListFile());
    EXPECT_EQ(PM->ProjectCount(), 1);
    EXPECT_EQ(PM->ProjectGroups()->Count(), 2);
    EXPECT_EQ(PM->Servers()->Count(), 1);
    EXPECT_EQ(PM->ProjectList()->ProjectSettings()->SortValue, 2);
    ASSERT_EQ(PM->History().Count(), 1);
    EXPECT_EQ(PM->History().GetItem(0)->HistoryName, "Shop");
}

// The list and the history are written each whatever became of the other, and a file that could not be written is
// named in the note; a quiet run would then not end with 0.
TEST_F(ProjectManager, AListOrHistoryThatCannotBeWrittenLeavesTheOtherWrittenAndIsNamed) {
    struct TCase {
        const char* Blocked;
        const char* Written;
        const char* Said;
    };
    const TCase Cases[] = {{"SZSS_ProjectList.xml", "ZelvoProjectHistory.xml", "The project list was not saved: "},
                           {"ZelvoProjectHistory.xml", "SZSS_ProjectList.xml", "The run history was not saved: "}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Blocked);
        PM->ResetProjectList();
        Add("Shop", ptSchemaCompare, 0);
        PM->Runs().AddHistory(*PM->ProjectList()->GetItem(0));
        QFile::remove(Dir.filePath(Case.Blocked));
        QFile::remove(Dir.filePath(Case.Written));
        // A folder where the file goes: no write can replace it.
        ASSERT_TRUE(QDir(Dir.path()).mkdir(Case.Blocked));
        Notes.clear();
        SetListSaveFailed(false);
        PM->SaveProjectStuff(false, true);
        EXPECT_TRUE(QFileInfo(Dir.filePath(Case.Written)).isFile());
        QFile Written(Dir.filePath(Case.Written));
        ASSERT_TRUE(Written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(Written.readAll().contains("Shop"));
        ASSERT_EQ(Notes.size(), 1) << Notes.join('\n').toStdString();
        EXPECT_TRUE(Notes[0].contains(Case.Said + QString("Cannot write \"") + Dir.filePath(Case.Blocked)))
            << Notes[0].toStdString();
        EXPECT_FALSE(Notes[0].contains(Case.Written)) << Notes[0].toStdString();
        EXPECT_TRUE(ListSaveFailed());
        QDir(Dir.filePath(Case.Blocked)).removeRecursively();
    }
    SetListSaveFailed(false);
}

// Another writer holds the list's lock: the window's save returns at once rather than wait on the window's thread,
// is tried again while the window goes on, and writes once the lock is free; a lock held past the wait is said once.
TEST_F(ProjectManager, ASaveThatFindsTheLockTakenNeverWaitsAndIsTriedAgain) {
    const auto Listed = [this](const char* Name) {
        QFile In(ListFile());
        return In.open(QIODevice::ReadOnly) && In.readAll().contains(Name);
    };
    PM->LoadList(ListFile());
    Add("Shop", ptSchemaCompare, 0);
    PM->SaveProjectStuff(false, true);
    ASSERT_TRUE(Listed("Shop"));
    // A new entry's ID is reserved in the file as it is made, so the entries are made before the lock is taken.
    Add("Sales", ptSchemaCompare, 0);
    QLockFile Held(ListFile() + ".lock");
    ASSERT_TRUE(Held.tryLock(0));
    Notes.clear();
    PM->SaveProjectStuff(false, true);
    EXPECT_FALSE(Listed("Sales"));
    EXPECT_TRUE(Notes.isEmpty()) << Notes.join('\n').toStdString();
    bool Handled = false;
    QTimer::singleShot(0, [&] { Handled = true; });
    EXPECT_TRUE(PumpUntil([&] { return Handled; }, 1000));
    Held.unlock();
    EXPECT_TRUE(PumpUntil([&] { return Listed("Sales"); }, 5000));
    EXPECT_TRUE(Notes.isEmpty()) << Notes.join('\n').toStdString();

    PM->LockWait = std::chrono::milliseconds(300);
    Add("Stock", ptSchemaCompare, 0);
    ASSERT_TRUE(Held.tryLock(0));
    PM->SaveProjectStuff(false, true);
    EXPECT_TRUE(PumpUntil([&] { return !Notes.isEmpty(); }, 5000));
    PumpUntil([] { return false; }, 300);
    ASSERT_EQ(Notes.size(), 1) << Notes.join('\n').toStdString();
    EXPECT_TRUE(Notes[0].contains("The project list " + ListFile() + " is being written by another program"))
        << Notes[0].toStdString();
    EXPECT_TRUE(Notes[0].contains("the changes are kept for the next save")) << Notes[0].toStdString();
    Held.unlock();
    PM->SaveProjectStuff(false, true);
    EXPECT_TRUE(Listed("Stock"));
    SetListSaveFailed(false);
}

// At the program's close a save that finds the lock held past its wait is said where the user reads it before the
// window goes, not in a note that goes with it, and says the change is lost.
TEST_F(ProjectManager, ASaveThatFailsAtTheCloseIsSaidInTheWindow) {
    PM->LoadList(ListFile());
    Add("Shop", ptSchemaCompare, 0);
    PM->SaveProjectStuff(false, true);
    QStringList Told;
    PM->ShowAtClose = [&](const QString& T) { Told.append(T); };
    PM->LockWait = std::chrono::milliseconds(200);
    Add("Sales", ptSchemaCompare, 0);
    QLockFile Held(ListFile() + ".lock");
    ASSERT_TRUE(Held.tryLock(0));
    Notes.clear();
    SetProgramClosing(true);
    PM->CloseSave();
    SetProgramClosing(false);
    ASSERT_EQ(Told.size(), 1);
    EXPECT_TRUE(Told[0].contains("The project list " + ListFile() + " is being written by another program"))
        << Told[0].toStdString();
    EXPECT_TRUE(Told[0].contains("the changes are lost")) << Told[0].toStdString();
    EXPECT_TRUE(Notes.isEmpty()) << Notes.join('\n').toStdString();
    EXPECT_TRUE(ListSaveFailed());
    SetListSaveFailed(false);
}

TEST_F(ProjectManager, ADamagedHistoryOrLayoutFileIsSetAsideAndTheListStillLoads) {
    Add("Shop", ptSchemaCompare, 0);
    PM->SaveProjectStuff(false, false);
    const QString History = Dir.filePath("ZelvoProjectHistory.xml");
    const QString Layouts = Dir.filePath("SystemCfg.xml");
    for (const QString& F : {History, Layouts}) {
        QFile Out(F);
        ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
        Out.write("<History><HistoryItems><HistoryItem><PID>1</P");
    }
    PM->ResetProjectList();
    Notes.clear();
    Kinds.clear();
    PM->LoadList(ListFile());
    EXPECT_EQ(PM->ProjectCount(), 1);
    EXPECT_EQ(PM->History().Count(), 0);
    EXPECT_EQ(PM->ProjectList()->SysLayout()->CompareLayoutsList()->Count(), 0);
    ASSERT_EQ(Notes.size(), 2) << Notes.join('\n').toStdString();
    EXPECT_TRUE(Notes[0].startsWith(Layouts + " could not be read and was set aside as " + Layouts + ".damaged;"))
        << Notes[0].toStdString();
    EXPECT_TRUE(Notes[1].startsWith(History + " could not be read and was set aside as " + History + ".damaged;"))
        << Notes[1].toStdString();
    EXPECT_TRUE(Notes[1].contains("the history starts empty"));
    EXPECT_EQ(Kinds, (QList<TNoteKind>{nkError, nkError}));
    EXPECT_FALSE(QFile::exists(History));
    EXPECT_TRUE(QFile::exists(History + ".damaged"));
    EXPECT_TRUE(QFile::exists(Layouts + ".damaged"));
    // A second damaged copy does not take the first one's place.
    QFile::copy(History + ".damaged", History);
    PM->ResetProjectList();
    PM->LoadList(ListFile());
    EXPECT_TRUE(QFile::exists(History + ".damaged2"));
}

TEST(ProjectFilter, FindTextAndTypeSwitches) {
    TProjectList List;
    TProjectListItem* I = List.Add();
    I->ProjectName = "Orders";
    I->Source = "alpha:shop";
    I->Target = "beta:shop";
    I->ProjectType = ptSchemaCompare;
    struct TCase {
        const char* Text;
        bool Match;
    } Cases[] = {
        {"orders", true},  {"ORD", true},      {"alpha /s", true}, {"beta /s", false}, {"orders /s", false},
        {"beta /t", true}, {"alpha/t", false}, {"/t", true},       {"a(b", true},      {"zzz", false},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(MatchesFindText(*I, C.Text), C.Match) << C.Text;
    // A schema view has no target to search.
    I->ProjectType = ptSchemaView;
    EXPECT_FALSE(MatchesFindText(*I, "beta"));

    TProjectListSettings S;
    I->ProjectType = ptSchemaCompare;
    EXPECT_FALSE(HiddenBySettings(*I, S));
    S.WriteCompareFilter(true);
    EXPECT_TRUE(HiddenBySettings(*I, S));
    S.WriteCompareFilter(false);
    S.WriteAllChecked(true);
    EXPECT_TRUE(HiddenBySettings(*I, S));
    I->Selected = true;
    EXPECT_FALSE(HiddenBySettings(*I, S));
    EXPECT_EQ(DetailCaption(10, 10), "Project Details");
    EXPECT_EQ(DetailCaption(3, 10), "Details  (3 shown out of 10)");
}

TEST_F(ProjectManager, TheFindBoxHidesRowsAndTheCaptionCountsProjectsOnly) {
    PM->LoadList(ListFile());
    AddGroup(1, "Shop");
    AddGroup(2, "Stock");
    for (int I = 0; I < 10; ++I)
        Add(QString("P%1").arg(I), I % 3 == 2 ? ptDataCompare : ptSchemaCompare, I % 3, I < 3 ? "alpha:db" : "gamma:db",
            "beta:db");
    PM->RefreshProjectList();
    EXPECT_EQ(PM->ShownProjects(), 10);
    EXPECT_EQ(PM->DetailText(), "Project Details");
    QTest::keyClicks(PM->bFind, "alpha /s");
    EXPECT_EQ(PM->ShownProjects(), 3);
    EXPECT_EQ(PM->DetailText(), "Details  (3 shown out of 10)");
    PM->bFind->setText("a(b");
    EXPECT_EQ(PM->ShownProjects(), 10);
    PM->bFind->clear();
    PM->ProjectList()->ProjectSettings()->WriteDataFilter(true);
    PM->RefreshProjectList();
    EXPECT_EQ(PM->ShownProjects(), 7);
}

TEST_F(ProjectManager, NewEditDuplicateAndDeleteGoThroughTheTabManager) {
    PM->LoadList(ListFile());
    PM->SetGrouping(true);
    AddGroup(3, "Reports");
    TProjectListItem* Shop = Add("Shop", ptSchemaCompare, 3);
    PM->RefreshProjectList();
    Focus(Shop);
    // A new project joins the focused row's group and opens in the editor.
    PM->NewProject();
    ASSERT_EQ(PM->ProjectCount(), 2);
    TProjectListItem* New = PM->ProjectList()->GetItem(PM->ProjectCount() - 1);
    EXPECT_EQ(New->ProjectGroupID, 3);
    EXPECT_TRUE(New->ProjectName.startsWith("Untitled"));
    ASSERT_FALSE(Commands.isEmpty());
    EXPECT_EQ(Commands.last(), std::make_pair(ttProjectEdit, New->ProjectName));
    // A new project is not duplicated.
    Focus(New);
    PM->DupProject();
    EXPECT_EQ(Notes.last(), "Save the new project first and then you can create a duplicate.");
    EXPECT_EQ(Kinds.last(), nkWarning);

    // A temporary project is not edited, a running one not deleted.
    Shop->IsTemporary = true;
    PM->EditProject(Shop);
    EXPECT_EQ(Notes.last(),
              "This project was imported for command line processing and cannot be edited in this session.");
    Shop->IsTemporary = false;
    Shop->Running = true;
    PM->DeleteProject(Shop, true);
    EXPECT_EQ(Notes.last(), "Your project Shop is active. Close the tab and try again");
    EXPECT_EQ(Kinds.last(), nkWarning);
    Shop->Running = false;
    Answer = false;
    PM->DeleteProject(Shop, true);
    EXPECT_EQ(Questions.last(), "Delete Shop project");
    EXPECT_TRUE(PM->ProjectList()->FindByName("Shop"));
    Answer = true;
    PM->DeleteProject(Shop, true);
    EXPECT_FALSE(PM->ProjectList()->FindByName("Shop"));
}

TEST_F(ProjectManager, ExportImportAndTheBulkToolsWorkOnTheManagersList) {
    QString Error;
    ASSERT_TRUE(SaveMySQLCompareProject(
        Dir.path(), "Shop",
        [](TMySQLConnection& S, TMySQLConnection& T) {
            S.WriteServerName("src-host");
            T.WriteServerName("tgt-host");
        },
        Error))
        << Error.toStdString();
    RegisterTabBuilder(ttProjectImport, [this](TTabManager& M, TTabItem& T, TProjectListItem* P, int) {
        Commands.append({T.TabType, P ? P->ProjectName : QString()});
        T.Form = new QWidget;
        T.ProjectItem = P;
        M.SetCaption(P ? P->ProjectName : QStringLiteral("Tab"), QString(), &T);
    });
    PM->LoadList(ListFile());
    TProjectListItem* Shop = Add("Shop", ptSchemaCompare, 0);
    PM->RefreshProjectList();
    Focus(Shop);
    const QString Out = Dir.filePath("out.wkf");
    QStringList ImportNotes;
    PM->PrepareImport = [&](TProjectImport& I) {
        I.ChooseExportFile = [&] { return Out; };
        I.ChooseImportFiles = [&] { return QStringList{Out}; };
        I.Note = [&](const QString& Msg, TNoteKind) { ImportNotes.append(Msg); };
    };
    PM->bExportProject->click();
    ASSERT_TRUE(QFileInfo::exists(Out)) << ImportNotes.join("; ").toStdString();
    EXPECT_EQ(ImportNotes.last(), "Project exported to " + Out);
    // The exported file comes back as a new entry in an import tab.
    PM->bImportProject->click();
    EXPECT_EQ(PM->ProjectCount(), 2) << ImportNotes.join("; ").toStdString();
    ASSERT_FALSE(Commands.isEmpty());
    EXPECT_EQ(Commands.last().first, ttProjectImport);

    // The bulk tools open over the same list and go with the manager.
    ASSERT_TRUE(PM->ShowBulkTools());
    auto* Scanner = static_cast<TfProjectScanner*>(PM->findChild<QWidget*>("fProjectScanner"));
    ASSERT_TRUE(Scanner);
    EXPECT_TRUE(Scanner->isWindow());
    EXPECT_EQ(Scanner->ProjectFolder, Settings.ReadProjectFolder());
    Scanner->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(PM->findChild<QWidget*>("fProjectScanner"));
}

TEST_F(ProjectManager, GroupActionsAskFirstAndSkipRunningProjects) {
    PM->LoadList(ListFile());
    AddGroup(1, "Nightly");
    AddGroup(2, "Empty");
    Add("A", ptSchemaCompare, 1);
    TProjectListItem* B = Add("B", ptSchemaCompare, 1);
    TProjectListItem* C = Add("C", ptSchemaCompare, 0);
    C->Selected = true;
    B->Running = true;
    PM->RefreshProjectList();
    // A group run: the group's projects that are not running, checked or not; not the checked one of another.
    // It never opens the password editor.
    PM->ProjectList()->FindByName("A")->WriteAskSrcPassword(true);
    PM->GroupAction(atRun, 1);
    ASSERT_EQ(Commands.size(), 1);
    EXPECT_EQ(Commands[0].second, "A");
    EXPECT_FALSE(PM->PasswordEditor());
    // The default group, empty, is never deleted; another empty group goes alone after the question.
    PM->ProjectList()->Delete(C->Index());
    PM->GroupAction(atDelete, 0);
    EXPECT_TRUE(Questions.isEmpty());
    EXPECT_EQ(PM->ProjectGroups()->Count(), 3);
    PM->GroupAction(atDelete, 2);
    EXPECT_EQ(Questions.last(), "Delete the group reference?");
    EXPECT_EQ(PM->ProjectGroups()->Count(), 2);
    EXPECT_EQ(PM->ProjectCount(), 2);
    // Deleting a group with projects skips the running one.
    PM->GroupAction(atDelete, 1);
    EXPECT_EQ(Questions.last(), "Delete all projects within the group?");
    EXPECT_FALSE(PM->ProjectList()->FindByName("A"));
    EXPECT_TRUE(PM->ProjectList()->FindByName("B"));
    // Check all marks the shown rows only.
    PM->bFind->setText("zzz");
    PM->MarkShown(true);
    EXPECT_FALSE(B->Selected);
    PM->bFind->clear();
    PM->iAllCheck->click();
    EXPECT_TRUE(B->Selected);
}

TEST_F(ProjectManager, EnterOnARowWithoutAPasswordOpensTheEditorAndRunsOnceAfterIt) {
    PM->LoadList(ListFile());
    TProjectListItem* Shop = Add("Shop", ptSchemaCompare, 0);
    Shop->WriteAskSrcPassword(true);
    Shop->WriteAskTgtPassword(false);
    PM->RefreshProjectList();
    PM->show();
    Focus(Shop);
    PM->vEd->setFocus();
    QTest::keyClick(PM->vEd, Qt::Key_Return);
    EXPECT_TRUE(Commands.isEmpty());
    EXPECT_EQ(Shop->ItemStatus, psNeedPass);
    auto* Panel = PM->PasswordEditor();
    ASSERT_TRUE(Panel);
    ASSERT_TRUE(Panel->SourceEdit());
    EXPECT_EQ(Panel->SourceEdit()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(Panel->TargetEdit());
    // Escape runs nothing.
    QTest::keyClick(Panel->SourceEdit(), Qt::Key_Escape);
    PumpFor(20);
    EXPECT_TRUE(Commands.isEmpty());
    EXPECT_FALSE(PM->Runs().WantedToRun);
    EXPECT_EQ(Shop->ItemStatus, psNone);

    // An accepted empty password runs nothing either.
    QTest::keyClick(PM->vEd, Qt::Key_Return);
    Panel = PM->PasswordEditor();
    ASSERT_TRUE(Panel);
    QTest::keyClick(Panel->SourceEdit(), Qt::Key_Return);
    PumpFor(20);
    EXPECT_TRUE(Commands.isEmpty());

    QTest::keyClick(PM->vEd, Qt::Key_Return);
    Panel = PM->PasswordEditor();
    ASSERT_TRUE(Panel);
    QTest::keyClicks(Panel->SourceEdit(), "s3cret-pw");
    QTest::keyClick(Panel->SourceEdit(), Qt::Key_Return);
    PumpUntil([&] { return !Commands.isEmpty(); }, 1000);
    ASSERT_EQ(Commands.size(), 1);
    EXPECT_EQ(Commands[0], std::make_pair(ttSchemaCompare, QString("Shop")));
    EXPECT_EQ(Shop->SourcePassword, "s3cret-pw");
    // The password stays in memory.
    PM->SaveProjectStuff(false, true);
    QFile F(ListFile());
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    EXPECT_FALSE(F.readAll().contains("s3cret-pw"));
}

QAction* Named(QMenu* Menu, const QString& Name) {
    for (QAction* A : Menu->actions())
        if (A->objectName() == Name) return A;
    return nullptr;
}

TEST_F(ProjectManager, ThePopupFollowsTheStateAndItsSwitchesFilterAndSave) {
    PM->LoadList(ListFile());
    PM->SetGrouping(true);
    AddGroup(5, "Moved");
    TProjectListItem* View = Add("View", ptSchemaView, 0);
    TProjectListItem* Compare = Add("Compare", ptSchemaCompare, 0);
    PM->RefreshProjectList();
    Focus(View);
    PM->PreparePopup();
    QAction* Views = Named(PM->popMenu, "mViews");
    ASSERT_TRUE(Views);
    EXPECT_EQ(Views->text(), "Hide View Projects");
    EXPECT_EQ(Named(PM->popMenu, "mFavourite")->text(), "Mark as Favorite");
    EXPECT_EQ(Named(PM->popMenu, "mChecked")->text(), "Show Only Checked Projects");
    Views->trigger();
    PumpUntil([&] { return PM->ShownProjects() == 1; }, 1000);
    EXPECT_EQ(PM->ShownProjects(), 1);
    EXPECT_TRUE(QFile::exists(ListFile()));
    PM->PreparePopup();
    EXPECT_EQ(Views->text(), "Show View Projects");
    Named(PM->popMenu, "mFavourite")->trigger();
    EXPECT_EQ(View->Favourite, 1);
    // favourites keep ranks: a second one comes after, taking the first out closes the gap
    Focus(Compare);
    Named(PM->popMenu, "mFavourite")->trigger();
    EXPECT_EQ(Compare->Favourite, 2);
    Focus(View);
    Named(PM->popMenu, "mFavourite")->trigger();
    EXPECT_EQ(View->Favourite, 0);
    EXPECT_EQ(Compare->Favourite, 1);

    // "Change Group" moves the project and saves the list.
    PM->ProjectList()->ProjectSettings()->WriteSchemaViewFilter(false);
    PM->RefreshProjectList();
    Focus(View);
    PM->PreparePopup();
    ASSERT_TRUE(PM->mChangeGroup->isEnabled());
    QAction* Moved = nullptr;
    for (QAction* A : PM->mChangeGroup->actions())
        if (A->text() == "Moved") Moved = A;
    ASSERT_TRUE(Moved);
    Moved->trigger();
    EXPECT_EQ(View->ProjectGroupID, 5);
}

TEST_F(ProjectManager, FindAndRunRunsTheOtherKindOnTheSameSides) {
    PM->LoadList(ListFile());
    TProjectListItem* Schema = Add("Schema", ptSchemaCompare, 0, "a:db", "b:db");
    Add("View", ptSchemaView, 0, "a:db", "b:db");
    Add("Other data", ptDataCompare, 0, "a:db", "c:db");
    Add("Data", ptDataCompare, 0, "a:db", "b:db");
    PM->RefreshProjectList();
    Focus(Schema);
    PM->PreparePopup();
    QAction* Run = nullptr;
    for (QAction* A : PM->popMenu->actions())
        if (A->objectName() == "aRun") Run = A;
    ASSERT_TRUE(Run);
    EXPECT_EQ(Run->text(), "Find && Run Matching Data Project");
    Run->trigger();
    ASSERT_EQ(Commands.size(), 1);
    EXPECT_EQ(Commands[0], std::make_pair(ttDataCompare, QString("Data")));
}

TEST_F(ProjectManager, TheHistoryPanelRunsAnEntryAsAHistoryRun) {
    PM->LoadList(ListFile());
    TProjectListItem* Shop = Add("Shop", ptSchemaCompare, 0);
    TProjectListItem* Stock = Add("Stock", ptSchemaCompare, 0);
    PM->RefreshProjectList();
    PM->RunProject(Shop);
    for (int I = 0; I < 3; ++I)
        PM->RunProject(Stock);
    Commands.clear();
    Host.show();
    PM->ShowHistory();
    ASSERT_EQ(PM->vHistory->topLevelItemCount(), 2);
    QStringList Hints;
    for (int I = 0; I < 2; ++I)
        Hints.append(PM->vHistory->topLevelItem(I)->toolTip(2));
    Hints.sort();
    EXPECT_EQ(Hints, (QStringList{"Run 1 time", "Run 3 times"}));
    for (int I = 0; I < 2; ++I)
        if (PM->vHistory->topLevelItem(I)->text(1) == "Shop")
            PM->vHistory->setCurrentItem(PM->vHistory->topLevelItem(I));
    PM->cbAutoExecHistory->setChecked(true);
    PM->bRunHistory->click();
    ASSERT_EQ(Commands.size(), 1);
    EXPECT_EQ(Commands[0].second, "Shop");
    EXPECT_TRUE(Shop->AsHistory);
    EXPECT_EQ(PM->History().FindByID(Shop->ID)->Frequency, 2);
    EXPECT_FALSE(PM->dpHistory->isVisible());
}

QModelIndex IndexOfName(TfProjectManager* PM, const QString& Name) {
    const TProjectListItem* Item = PM->ProjectList()->FindByName(Name);
    const QModelIndexList Found = PM->vEd->model()->match(
        PM->vEd->model()->index(0, 0), RoleProjectID, Item ? Item->ID : -2, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return Found.isEmpty() ? QModelIndex() : Found.first();
}

// The point of the viewport over a control of the card filled for a row.
QPoint Over(TfProjectManager* PM, const QModelIndex& Row, const QWidget* Control) {
    return PM->vEd->visualRect(Row).topLeft() + Control->geometry().center();
}

TEST_F(ProjectManager, AClickActsOnTheCardControlUnderIt) {
    PM->LoadList(ListFile());
    TProjectListItem* Shop = Add("Shop", ptSchemaCompare, 0);
    Shop->WriteAskSrcPassword(false);
    Shop->WriteAskTgtPassword(false);
    TProjectListItem* Other = Add("Other", ptSchemaCompare, 0);
    PM->RefreshProjectList();
    Host.show();
    Focus(Shop);
    // Refreshing the list makes new rows.
    const auto Row = [&] { return IndexOfName(PM, "Shop"); };
    TfProjectItem* Card = PM->fProjectItem;
    Card->SetProjectItemSizes(PM->vEd->visualRect(Row()).width());
    const auto Click = [&](const QWidget* Control) {
        QTest::mouseClick(PM->vEd->viewport(), Qt::LeftButton, {}, Over(PM, Row(), Control));
        PumpFor(20);
    };
    EXPECT_EQ(PM->GetHintText(Over(PM, Row(), Card->iUnchecked)), "Add this project to the selected projects");
    Click(Card->iUnchecked);
    EXPECT_TRUE(Shop->Selected);
    EXPECT_EQ(PM->GetHintText(Over(PM, Row(), Card->iChecked)), "Remove this project from the selected projects");
    Click(Card->iFavourite);
    EXPECT_GT(Shop->Favourite, 0);
    EXPECT_EQ(PM->GetHintText(Over(PM, Row(), Card->iRun)), "Run this project");
    EXPECT_EQ(PM->GetHintText(Over(PM, Row(), Card->lProject)), Shop->ProjectFilename);
    Click(Card->iRun);
    ASSERT_EQ(Commands.size(), 1);
    EXPECT_EQ(Commands[0], std::make_pair(ttSchemaCompare, QString("Shop")));
    // "Skip" shows only while a data compare runs: it asks the compare to pause.
    const QPoint Skip = Over(PM, Row(), Card->lPause);
    QTest::mouseClick(PM->vEd->viewport(), Qt::LeftButton, {}, Skip);
    PumpFor(20);
    EXPECT_FALSE(Shop->SkipRequested);
    Shop->DataRunning = true;
    EXPECT_EQ(PM->GetHintText(Skip), "Override data compare selection and select tables to skip");
    QTest::mouseClick(PM->vEd->viewport(), Qt::LeftButton, {}, Skip);
    PumpFor(20);
    EXPECT_TRUE(Shop->SkipRequested);
    Shop->DataRunning = false;
    // A failed run's close button clears the alert and the row shrinks back.
    Shop->ItemStatus = psCntFailed;
    Shop->AlertMsg = "Cannot connect|2005";
    PM->vEd->doItemsLayout();
    EXPECT_EQ(PM->vEd->visualRect(Row()).height(), 84);
    EXPECT_EQ(PM->GetHintText(Over(PM, Row(), Card->lError)), "Cannot connect\n2005");
    Click(Card->iAlertClose);
    EXPECT_EQ(Shop->ItemStatus, psNone);
    EXPECT_TRUE(Shop->AlertMsg.isEmpty());
    EXPECT_EQ(PM->vEd->visualRect(Row()).height(), 54);
    // The lock of a side whose password is not saved opens the password editor without a run.
    Shop->WriteAskSrcPassword(true);
    Click(Card->iSrcLock);
    ASSERT_TRUE(PM->PasswordEditor());
    QTest::keyClick(PM->PasswordEditor()->SourceEdit(), Qt::Key_Escape);
    PumpFor(20);
    EXPECT_EQ(Commands.size(), 1);
    // Another row's controls take no click until it has the focus.
    const QModelIndex OtherRow = IndexOfName(PM, "Other");
    QTest::mouseClick(PM->vEd->viewport(), Qt::LeftButton, {}, Over(PM, OtherRow, Card->iRun));
    PumpFor(20);
    EXPECT_EQ(PM->FocusedItem(), Other);
    EXPECT_EQ(Commands.size(), 1);
}

// A group card's own buttons: expand, check, run, rename, favourite and delete act on that group only.
TEST_F(ProjectManager, TheGroupCardsButtonsActOnTheirGroup) {
    PM->LoadList(ListFile());
    PM->SetGrouping(true);
    AddGroup(1, "Nightly");
    AddGroup(2, "Reports");
    TProjectListItem* A = Add("A", ptSchemaCompare, 1);
    TProjectListItem* B = Add("B", ptSchemaCompare, 1);
    TProjectListItem* C = Add("C", ptSchemaCompare, 2);
    PM->RefreshProjectList();
    Host.show();
    const auto GroupRow = [&](int ID) {
        for (int R = 0; R < PM->vEd->model()->rowCount(); ++R) {
            const QModelIndex I = PM->vEd->model()->index(R, 0);
            if (I.data(RoleGroupID).toInt() == ID && I.data(RoleProjectID).toInt() < 0) return I;
        }
        return QModelIndex();
    };
    TfProjectItem* Card = PM->fProjectItem;
    const auto Click = [&](int ID, const QWidget* Control) {
        const QModelIndex I = GroupRow(ID);
        PM->vEd->setCurrentIndex(I);
        QTest::mouseClick(PM->vEd->viewport(), Qt::LeftButton, {}, Over(PM, I, Control));
        PumpFor(20);
    };
    Card->SetProjectItemSizes(PM->vEd->visualRect(GroupRow(1)).width());
    PM->vEd->setCurrentIndex(GroupRow(1));
    EXPECT_EQ(PM->GetHintText(Over(PM, GroupRow(1), Card->iGroupRun)), "Run all projects in this group");
    EXPECT_EQ(Card->lGroupName->text(), "Nightly (2)");
    Click(1, Card->iGroupCheck);
    EXPECT_TRUE(A->Selected && B->Selected);
    EXPECT_FALSE(C->Selected);
    Click(1, Card->iGroupUnCheck);
    EXPECT_FALSE(A->Selected || B->Selected);
    Click(1, Card->iGroupRun);
    ASSERT_EQ(Commands.size(), 2);
    EXPECT_EQ(Commands[0].second, "A");
    EXPECT_EQ(Commands[1].second, "B");
    // Collapsing is kept in the group.
    ASSERT_TRUE(PM->vEd->isExpanded(GroupRow(1)));
    Click(1, Card->iGroupDown);
    EXPECT_FALSE(PM->vEd->isExpanded(GroupRow(1)));
    EXPECT_FALSE(PM->ProjectGroups()->GetItem(PM->ProjectGroups()->IDPosInList(1))->Expanded);
    Click(1, Card->iGroupUp);
    EXPECT_TRUE(PM->vEd->isExpanded(GroupRow(1)));
    PM->AskGroupName = [](const QString& Current) { return Current + " runs"; };
    Click(1, Card->lGroupName);
    EXPECT_EQ(PM->ProjectGroups()->GetItem(PM->ProjectGroups()->IDPosInList(1))->GroupName, "Nightly runs");
    // A favourite group sorts first.
    Click(2, Card->iGroupFavourite);
    EXPECT_GT(PM->ProjectGroups()->GetItem(PM->ProjectGroups()->IDPosInList(2))->Favourite, 0);
    EXPECT_EQ(PM->vEd->model()->index(0, 0).data(RoleGroupID).toInt(), 2);
    Click(2, Card->iDeleteGroup);
    EXPECT_EQ(Questions.last(), "Delete all projects within the group?");
    EXPECT_FALSE(PM->ProjectList()->FindByName("C"));
    EXPECT_TRUE(PM->ProjectList()->FindByName("A"));
}

// Space on a group row checks the group; Ctrl+Down moves to the next row of the same level; the popup's delete
// entry names what it deletes.
TEST_F(ProjectManager, KeysAndThePopupOnGroupRows) {
    PM->LoadList(ListFile());
    PM->SetGrouping(true);
    AddGroup(1, "Nightly");
    AddGroup(2, "Empty");
    TProjectListItem* A = Add("A", ptSchemaCompare, 1);
    TProjectListItem* B = Add("B", ptSchemaCompare, 1);
    PM->RefreshProjectList();
    PM->show();
    PM->vEd->setFocus();
    // The groups by name: (Default), Empty, Nightly.
    const QModelIndex Empty = PM->vEd->model()->index(1, 0);
    ASSERT_EQ(Empty.data(RoleGroupID).toInt(), 2);
    PM->vEd->setCurrentIndex(Empty);
    PM->PreparePopup();
    EXPECT_EQ(Named(PM->popMenu, "mDelete")->text(), "Delete Group");
    QTest::keyClick(PM->vEd, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(PM->vEd->currentIndex().data(RoleGroupID).toInt(), 1);
    PM->PreparePopup();
    EXPECT_EQ(Named(PM->popMenu, "mDelete")->text(), "Delete All Projects in Group");
    QTest::keyClick(PM->vEd, Qt::Key_Space);
    EXPECT_TRUE(A->Selected && B->Selected);
    // The last row of its level stays where it is.
    QTest::keyClick(PM->vEd, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(PM->vEd->currentIndex().data(RoleGroupID).toInt(), 1);
    EXPECT_FALSE(PM->FocusedItem());
    Focus(A);
    PM->PreparePopup();
    EXPECT_EQ(Named(PM->popMenu, "mDelete")->text(), "Delete Project");
    QTest::keyClick(PM->vEd, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(PM->FocusedItem(), B);
    QTest::keyClick(PM->vEd, Qt::Key_Space);
    EXPECT_FALSE(B->Selected);
}

// The filter and sort buttons drop the card's panels; their buttons follow and change the list settings.
TEST_F(ProjectManager, TheFilterAndSortPanelsDropAndChangeTheList) {
    PM->LoadList(ListFile());
    PM->SetGrouping(true);
    Add("Beta", ptSchemaCompare, 0);
    Add("Alpha data", ptDataCompare, 0);
    Add("Gamma view", ptSchemaView, 0);
    PM->RefreshProjectList();
    Host.show();
    TfProjectItem* Card = PM->fProjectItem;
    QTest::mouseClick(PM->bFilter, Qt::LeftButton);
    PumpFor(20);
    ASSERT_TRUE(PM->bFilter->PanelForm());
    EXPECT_TRUE(Card->dpFilter->isVisible());
    EXPECT_EQ(Card->bHideGroups->text(), "Project Groups ON");
    Card->bHideData->click();
    EXPECT_TRUE(PM->ProjectList()->ProjectSettings()->ReadDataFilter());
    ASSERT_TRUE(PumpUntil([&] { return PM->ShownProjects() == 2; }, 1000));
    EXPECT_EQ(PM->DetailText(), "Details  (2 shown out of 3)");
    Card->bHideGroups->click();
    EXPECT_FALSE(PM->ProjectList()->ProjectSettings()->ReadGroupsOn());
    EXPECT_EQ(Card->bHideGroups->text(), "Project Groups OFF");
    EXPECT_EQ(PM->vEd->model()->rowCount(), 3);
    PM->bFilter->HidePanel();

    QTest::mouseClick(PM->bSort, Qt::LeftButton);
    PumpFor(20);
    EXPECT_TRUE(Card->pSort->isVisible());
    EXPECT_TRUE(Card->bByRunDateDec->isChecked());
    Card->bByProjNameAsc->click();
    EXPECT_EQ(PM->ProjectList()->ProjectSettings()->SortValue, 2);
    EXPECT_EQ(PM->vEd->model()->index(0, 0).data(RoleProjectID).toInt(),
              PM->ProjectList()->FindByName("Alpha data")->ID);
    Card->bByProjNameDec->click();
    EXPECT_EQ(PM->ProjectList()->ProjectSettings()->SortValue, 3);
    EXPECT_FALSE(Card->bByProjNameAsc->isChecked());
    EXPECT_EQ(PM->vEd->model()->index(0, 0).data(RoleProjectID).toInt(),
              PM->ProjectList()->FindByName("Gamma view")->ID);
    PM->bSort->HidePanel();
    // A reload sets the panels from the saved settings.
    PM->SaveProjectStuff(false, true);
    PM->ResetProjectList();
    PM->LoadList(ListFile());
    EXPECT_TRUE(Card->bHideData->isChecked());
    EXPECT_FALSE(Card->bHideCompare->isChecked());
    EXPECT_TRUE(Card->bByProjNameDec->isChecked());
    EXPECT_TRUE(Card->bHideGroups->isChecked());
}

// The history panel's Save writes the history to a chosen file, Clear empties it, Load brings it back less the
// projects deleted meanwhile; a file that does not read leaves the history as it was.
TEST_F(ProjectManager, TheHistoryPanelSavesClearsAndLoads) {
    PM->LoadList(ListFile());
    TProjectListItem* Shop = Add("Shop", ptSchemaCompare, 0);
    Add("Stock", ptDataCompare, 0);
    PM->RefreshProjectList();
    PM->RunProject(Shop);
    PM->RunProject(PM->ProjectList()->FindByName("Stock"));
    Host.show();
    PM->ShowHistory();
    ASSERT_EQ(PM->vHistory->topLevelItemCount(), 2);
    EXPECT_EQ(PM->vHistory->topLevelItem(0)->toolTip(0) + PM->vHistory->topLevelItem(1)->toolTip(0),
              PM->vHistory->topLevelItem(0)->text(1) == "Shop" ? "Schema CompareData Compare"
                                                               : "Data CompareSchema Compare");
    const QString File = Dir.filePath("saved_history.xml");
    QString Asked = File;
    PM->ChooseHistoryFile = [&](bool) { return Asked; };
    PM->fProjectItem->bSaveHistory->click();
    ASSERT_TRUE(QFile::exists(File));
    PM->fProjectItem->bClearList->click();
    EXPECT_EQ(PM->History().Count(), 0);
    EXPECT_EQ(PM->vHistory->topLevelItemCount(), 0);
    EXPECT_FALSE(PM->fProjectItem->lNoHistory->isHidden());
    PM->DeleteProject(Shop, false);
    PM->fProjectItem->bLoadHistory->click();
    ASSERT_EQ(PM->History().Count(), 1);
    EXPECT_EQ(PM->vHistory->topLevelItem(0)->text(1), "Stock");
    Asked = Dir.filePath("missing.xml");
    EXPECT_FALSE(PM->LoadHistory());
    EXPECT_EQ(PM->History().Count(), 1);
    EXPECT_TRUE(Notes.last().contains("missing.xml"));
    // Delete in the grid drops the entry.
    PM->vHistory->setFocus();
    QTest::keyClick(PM->vHistory, Qt::Key_Delete);
    EXPECT_EQ(PM->History().Count(), 0);
    PM->bHistory->HidePanel();
}

// The editor's part: an edited project is queued with automatic saving on, then its tab is closed.
TBaseProject* QueueEditedProject(TProjectListItem* Item, const QString& File, const QString& Filter) {
    std::unique_ptr<TBaseProject> P;
    if (CreateProjectOfType(ptSchemaCompare, P) != psNone) return nullptr;
    P->WriteProjectName(Item->ProjectName);
    P->WriteFullFileName(File);
    P->WriteObjectLoadFilter(Filter);
    Item->EditProject = std::move(P);
    QueueProjectSave(Item->EditProject.get(), 1, false);
    return Item->EditProject.get();
}

QByteArray FileText(const QString& Name) {
    QFile F(Name);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

TEST_F(ProjectManager, AClosedEditorsQueuedProjectIsWrittenInTheBackgroundAndAtTheClose) {
    CreateSaveQueue();
    PM->LoadList(ListFile());
    TProjectListItem* Shop = Add("Shop", ptSchemaCompare, 0);
    TProjectListItem* Other = Add("Other", ptSchemaCompare, 0);
    PM->RefreshProjectList();
    auto CloseEditor = [&](TProjectListItem* Item) {
        const int Tab = Mgr->IndexOfID(Mgr->FindTab(Item, ttProjectEdit));
        ASSERT_GT(Tab, 0);
        ASSERT_TRUE(Mgr->RequestCloseTab(Tab));
        Mgr->InternalCloseTab(Tab);
    };

    // Nothing is written while the editor is open; its close starts the timer, whose pass writes the file.
    PM->EditProject(Shop);
    ASSERT_TRUE(QueueEditedProject(Shop, Shop->ProjectFilename, "first edit"));
    QTest::qWait(50);
    EXPECT_FALSE(PM->SaveTimer->isActive());
    CloseEditor(Shop);
    EXPECT_FALSE(Shop->EditProject);
    EXPECT_TRUE(PM->SaveTimer->isActive());
    EXPECT_FALSE(QFile::exists(Shop->ProjectFilename));
    // Meanwhile a run or a reopen takes the waiting project, not the file.
    EXPECT_TRUE(FindQueuedProject(Shop->ProjectFilename));
    EXPECT_TRUE(QTest::qWaitFor([&] { return FileText(Shop->ProjectFilename).contains("first edit"); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !PM->ProjectSaver(); }, 5000));
    EXPECT_FALSE(FindQueuedProject(Shop->ProjectFilename));
    EXPECT_TRUE(SaveQueue()->Items().empty());

    // A write that fails says which file and why, and keeps the edits queued for the next pass.
    const QString Away = Dir.filePath("gone/Other.wkf");
    PM->EditProject(Other);
    TBaseProject* Edited = QueueEditedProject(Other, Away, "kept edit");
    CloseEditor(Other);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !Notes.isEmpty() && Notes.last().contains("could not be written"); }, 10000));
    ASSERT_FALSE(Notes.isEmpty());
    EXPECT_TRUE(Notes.last().startsWith("Cannot save project details at this time.")) << Notes.join("|").toStdString();
    EXPECT_TRUE(Notes.last().contains(Away));
    EXPECT_EQ(FindQueuedProject(Away), Edited);
    ASSERT_TRUE(QDir(Dir.path()).mkpath("gone"));

    // The close writes what is still queued (the failed one and a save the timer has not reached) at once.
    PM->EditProject(Shop);
    ASSERT_TRUE(QueueEditedProject(Shop, Shop->ProjectFilename, "second edit"));
    CloseEditor(Shop);
    EXPECT_TRUE(PM->SaveTimer->isActive());
    Mgr.reset();
    delete PM;
    PM = nullptr;
    // The items went with the manager.
    EXPECT_TRUE(FileText(Dir.filePath("Shop.wkf")).contains("second edit"));
    EXPECT_TRUE(FileText(Away).contains("kept edit"));
    EXPECT_TRUE(SaveQueue()->Items().empty());
    FreeSaveQueue();
}

// A save in the editor (a new project's first, then a rename) has the list on disk follow at once, not at the next
// run or the exit: a scheduled run of the new name finds it, and the removed file is no longer listed.
TEST_F(ProjectManager, ASavedRenameIsOnTheListOnDiskAtOnce) {
    RegisterUIProjectEditLibrary();
    Host.show();
    PM->LoadList(ListFile());
    PM->NewProject();
    ASSERT_EQ(Bar.count(), 2);
    auto* Editor = dynamic_cast<TfEditProject*>(Mgr->ItemAt(1)->Form);
    ASSERT_TRUE(Editor);
    Host.setCurrentWidget(Editor);
    Editor->Note = [](QWidget*, const QString&, TNoteKind) {};
    Editor->Ask = [](const QString&, const QString&, const QString&) { return false; };
    const auto Listed = [&](const char* Name) {
        return PumpUntil([&] { return FileText(ListFile()).contains(Name); }, 5000);
    };
    Type(Editor->eProjectName, "Shop sync");
    Editor->eProjectName->clearFocus();
    Editor->bSave->click();
    ASSERT_TRUE(QFile::exists(Dir.filePath("Shop sync.wkf"))) << Editor->LastNote.toStdString();
    EXPECT_TRUE(Listed("Shop sync.wkf")) << FileText(ListFile()).toStdString();
    Type(Editor->eProjectName, "Shop nightly");
    Editor->eProjectName->clearFocus();
    Editor->bSave->click();
    ASSERT_TRUE(QFile::exists(Dir.filePath("Shop nightly.wkf"))) << Editor->LastNote.toStdString();
    EXPECT_FALSE(QFile::exists(Dir.filePath("Shop sync.wkf")));
    EXPECT_TRUE(Listed("Shop nightly.wkf")) << FileText(ListFile()).toStdString();
    EXPECT_FALSE(FileText(ListFile()).contains("Shop sync"));
    Bar.setCurrentIndex(0);
    PumpFor(50);
    PM->grab().save("project_manager_renamed.png");
}

// While the window is open, another writer's save (a quiet run's Last Run, its rename, a project it added and one it
// deleted) shows on the cards when the file changes, with no save of the window's own. A project the window holds
// open in a tab stays. The window's new project took its ID reserved in the file, so the other writer's new one
// takes the next: both show at once, and neither ever moves.
TEST_F(ProjectManager, AnotherWritersSaveShowsOnTheCardsWhileTheWindowIsOpen) {
    {
        TProjectList L;
        for (const char* Name : {"Shop", "Orders", "Old", "Held"}) {
            TProjectListItem* I = L.Add();
            I->ProjectName = Name;
            I->ProjectFilename = Dir.filePath(QString(Name) + ".wkf");
            I->Source = "srv:db1";
            I->Target = "srv:db2";
            I->SourceType = I->TargetType = SettingsTypes::ctMySQL;
            I->WriteSaved(true);
        }
        TXMLProjectList X;
        X.WriteFilename(ListFile());
        ASSERT_TRUE(X.Save(&L, nullptr, nullptr));
    }
    Host.show();
    PM->LoadList(ListFile());
    PM->show();
    ASSERT_EQ(PM->ProjectCount(), 4);
    TProjectListItem* Shop = PM->ProjectList()->FindByName("Shop");
    TProjectListItem* Held = PM->ProjectList()->FindByName("Held");
    Mgr->Command(ttProjectEdit, Held);
    PM->NewProject();
    TProjectListItem* Mine = PM->ProjectList()->FindByName("Untitled 1");
    ASSERT_TRUE(Mine);
    ASSERT_EQ(Mine->ID, 4);
    ASSERT_EQ(Bar.count(), 3);
    PM->Runs().AddHistory(*Mine);

    TXMLProjectList Other;
    Other.WriteFilename(ListFile());
    TProjectList Theirs;
    ASSERT_TRUE(Other.LoadList(&Theirs));
    const double Ran = 46386.75;
    Theirs.FindByName("Shop")->LastRun = Ran;
    TProjectListItem* Renamed = Theirs.FindByName("Orders");
    Renamed->ProjectName = "Orders nightly";
    Renamed->ProjectFilename = Dir.filePath("Orders nightly.wkf");
    Theirs.Delete(Theirs.FindByName("Old")->Index());
    Theirs.Delete(Theirs.FindByName("Held")->Index());
    TProjectListItem* Added = Theirs.Add();
    Added->ProjectName = "Stock";
    Added->ProjectFilename = Dir.filePath("Stock.wkf");
    Added->Source = "srv:stock";
    Added->Target = "srv:stock_copy";
    Added->SourceType = Added->TargetType = SettingsTypes::ctMySQL;
    ASSERT_TRUE(Other.Save(&Theirs, nullptr, nullptr));
    const QByteArray Written = FileText(ListFile());

    ASSERT_TRUE(PumpUntil([&] { return Shop->LastRun == Ran; }, 5000));
    EXPECT_EQ(PM->ProjectList()->FindByName("Shop"), Shop);
    EXPECT_TRUE(PM->ProjectList()->FindByName("Orders nightly"));
    EXPECT_FALSE(PM->ProjectList()->FindByName("Orders"));
    EXPECT_FALSE(PM->ProjectList()->FindByName("Old"));
    EXPECT_EQ(PM->ProjectList()->FindByName("Held"), Held);
    ASSERT_TRUE(PM->ProjectList()->FindByName("Stock"));
    EXPECT_EQ(PM->ProjectList()->FindByName("Stock")->ID, 5);
    EXPECT_EQ(Mine->ID, 4);
    EXPECT_EQ(Mgr->ItemAt(2)->ProjectItem, Mine);
    // Taking them wrote nothing.
    EXPECT_EQ(FileText(ListFile()), Written);

    Mine->WriteSaved(true);
    Mgr->CloseAll(Mine);
    PM->SaveProjectStuff(false, false);
    EXPECT_EQ(PM->ProjectList()->FindByName("Stock")->ID, 5);
    EXPECT_EQ(PM->ProjectList()->FindByName("Untitled 1"), Mine);
    EXPECT_EQ(Mine->ID, 4);
    ASSERT_EQ(PM->History().Count(), 1);
    EXPECT_EQ(PM->History().GetItem(0)->PID, 4);
    EXPECT_EQ(PM->ShownProjects(), 5);
    Focus(Shop);
    PM->CardAt(PM->vEd->visualRect(PM->vEd->currentIndex()).center(), false);
    EXPECT_EQ(PM->fProjectItem->lLastRun->text(),
              "Last Run: " + QLocale().toString(DaysToDateTime(Ran), QLocale::ShortFormat));
    Bar.setCurrentIndex(0);
    PumpFor(50);
    PM->grab().save("project_manager_other_writer.png");
}

// A save of one project that takes another writer's rename shows it in the tree at once, though it asked for no
// refresh: the file's change is taken then, so the watch over the file finds nothing left to show.
TEST_F(ProjectManager, ASaveThatTakesAnotherWritersChangesShowsThemAtOnce) {
    PM->LoadList(ListFile());
    Add("Shop", ptSchemaCompare, 0);
    Add("Orders", ptSchemaCompare, 0);
    PM->SaveProjectStuff(false, false);
    QTest::keyClicks(PM->bFind, "Shop");
    ASSERT_EQ(PM->ShownProjects(), 1);

    TXMLProjectList Other;
    Other.WriteFilename(ListFile());
    TProjectList Theirs;
    ASSERT_TRUE(Other.LoadList(&Theirs));
    Theirs.FindByName("Orders")->ProjectName = "Shop nightly";
    ASSERT_TRUE(Other.Save(&Theirs, nullptr, nullptr));
    PM->SaveProjectStuff(false, true);
    EXPECT_TRUE(PM->ProjectList()->FindByName("Shop nightly"));
    EXPECT_EQ(PM->ShownProjects(), 2);
    PumpFor(300);
    EXPECT_EQ(PM->ShownProjects(), 2);
}

// A project deleted here that another window renamed at about the same time comes back under its new name, and the
// window says why, in either order: their save before the delete's, or after it from the list they read before. A
// delete no other window touched stays, without a word.
TEST_F(ProjectManager, ADeleteAnotherWindowsChangeUndoesIsNoted) {
    PM->ShowNote = [this](const QString& T, int Ms, TNoteKind K) {
        Notes.append(T);
        Kinds.append(K);
        ShowNoteMsg(&Host, T, QPixmap(), Ms, true, K);
    };
    PM->LoadList(ListFile());
    for (const char* Name : {"Shop", "Orders", "Stock"})
        Add(Name, ptSchemaCompare, 0);
    PM->SaveProjectStuff(false, true);
    Host.show();
    const QString Said = " was changed in another window and is kept";
    for (const bool TheirsFirst : {true, false}) {
        SCOPED_TRACE(TheirsFirst ? "their save first" : "the delete first");
        const QString Was = TheirsFirst ? "Shop" : "Orders";
        const QString Now = Was + " nightly";
        TXMLProjectList Other;
        Other.WriteFilename(ListFile());
        TProjectList Theirs;
        ASSERT_TRUE(Other.LoadList(&Theirs));
        const auto Rename = [&] {
            TProjectListItem* R = Theirs.FindByName(Was);
            R->ProjectName = Now;
            R->ProjectFilename = Dir.filePath(Now + ".wkf");
            EXPECT_TRUE(Other.Save(&Theirs, nullptr, nullptr));
        };
        Notes.clear();
        if (TheirsFirst) Rename();
        PM->DeleteProject(PM->ProjectList()->FindByName(Was), false);
        if (!TheirsFirst) Rename();
        ASSERT_TRUE(PumpUntil([&] { return PM->ProjectList()->FindByName(Now); }, 5000));
        EXPECT_FALSE(PM->ProjectList()->FindByName(Was));
        PumpFor(300);
        EXPECT_EQ(Notes.filter(Said), QStringList{Now + Said});
        EXPECT_EQ(Kinds.last(), nkInfo);
        // Shown while the list refreshed, the notes end up on no card.
        for (const TClearPanel* Note : ShowingNotes())
            EXPECT_EQ(ControlsUnder(&Host, Note->geometry()), QStringList()) << Note->FMsg.toStdString();
        if (!TheirsFirst) Host.grab().save(QDir::currentPath() + "/project_manager_delete_kept.png");
    }
    for (TClearPanel* Note : ShowingNotes())
        Note->EndDisplay();

    Notes.clear();
    PM->DeleteProject(PM->ProjectList()->FindByName("Stock"), false);
    TXMLProjectList Other;
    Other.WriteFilename(ListFile());
    TProjectList Theirs;
    ASSERT_TRUE(Other.LoadList(&Theirs));
    Theirs.FindByName("Shop nightly")->LastRun = 46386.75;
    ASSERT_TRUE(Other.Save(&Theirs, nullptr, nullptr));
    ASSERT_TRUE(PumpUntil([&] { return PM->ProjectList()->FindByName("Shop nightly")->LastRun > 0; }, 5000));
    EXPECT_FALSE(PM->ProjectList()->FindByName("Stock"));
    EXPECT_TRUE(Notes.filter(Said).isEmpty()) << Notes.join('\n').toStdString();
}

// The manager's notes ("Check for updates is not set up", a run's word) take space that holds no control: the card's
// History, Run, Edit and Delete, the header's Sort and the rows stay free to click.
TEST_F(ProjectManager, ItsNotesCoverNoControl) {
    PM->LoadList(ListFile());
    for (const char* Name : {"Shop", "Orders", "Stock", "Sales"})
        Add(Name, ptSchemaCompare, 0);
    PM->SetGrouping(true);
    Host.resize(1600, 1000);
    Host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Host));
    Focus(PM->ProjectList()->FindByName("Shop"));
    PumpFor(50);
    SetNoteMainForm(&Host);
    ShowNoteMsg(nullptr, "Check for updates is not set up: no web service is configured", QPixmap(), 10000, true,
                nkInfo);
    ShowNoteMsg(nullptr, "Shop finished: 3 differences", QPixmap(), 10000, true, nkResult);
    PumpFor(200);
    const QList<TClearPanel*> Shown = ShowingNotes();
    ASSERT_EQ(Shown.size(), 2);
    for (const TClearPanel* Note : Shown) {
        EXPECT_TRUE(Host.rect().contains(Note->geometry())) << Note->FMsg.toStdString();
        EXPECT_EQ(ControlsUnder(&Host, Note->geometry()), QStringList()) << Note->FMsg.toStdString();
    }
    Host.grab().save(QDir::currentPath() + "/project_manager_notes.png");
    for (TClearPanel* Note : Shown)
        Note->EndDisplay();
    SetNoteMainForm(nullptr);
}

// The groups switch alone decides the look, at a first start (no list yet) as at every later one, in this window and
// in one started after it over the same files.
TEST_F(ProjectManager, OneSetOfSettingsShowsOneListAtEveryStart) {
    const auto Grouped = [](TfProjectManager* M) {
        return M->vEd->model()->rowCount() > 0 && M->vEd->model()->index(0, 0).data(RoleProjectID).toInt() < 0;
    };
    PM->LoadList(ListFile());
    EXPECT_FALSE(PM->ProjectList()->ProjectSettings()->ReadGroupsOn());
    Add("Shop", ptSchemaCompare, 0);
    Add("Orders", ptSchemaCompare, 0);
    PM->RefreshProjectList();
    EXPECT_FALSE(Grouped(PM));
    EXPECT_EQ(PM->vEd->model()->rowCount(), 2);
    EXPECT_EQ(PM->fProjectItem->bHideGroups->text(), "Project Groups OFF");
    PM->SaveProjectStuff(false, true);
    for (const bool On : {false, true}) {
        SCOPED_TRACE(On ? "switched on" : "as first saved");
        {
            TfProjectManager Later(nullptr, &Settings, nullptr);
            Later.LoadList(ListFile());
            EXPECT_EQ(Grouped(&Later), On);
            EXPECT_EQ(Later.fProjectItem->bHideGroups->text(), On ? "Project Groups ON" : "Project Groups OFF");
        }
        PM->ResetProjectList();
        PM->LoadList(ListFile());
        EXPECT_EQ(Grouped(PM), On);
        PM->SetGrouping(true);
        PM->SaveProjectStuff(false, true);
    }
}

// Two windows started together on a home whose groups switch is on, each opening its first new project at once:
// both show the group rows and the switch as stored, through each other's saves; a window left without groups
// still shows its projects grouped, under the default group.
TEST_F(ProjectManager, TwoWindowsStartedTogetherShowTheGroupsAsStored) {
    const auto Grouped = [](TfProjectManager* M) {
        return M->vEd->model()->rowCount() > 0 && M->vEd->model()->index(0, 0).data(RoleProjectID).toInt() < 0;
    };
    PM->SetGrouping(true);
    PM->SaveProjectStuff(false, true);
    TfProjectManager A(nullptr, &Settings, nullptr), B(nullptr, &Settings, nullptr);
    A.LoadList(ListFile());
    B.LoadList(ListFile());
    A.NewProject();
    B.NewProject();
    for (TfProjectManager* W : {&A, &B}) {
        W->ProjectList()->GetItem(0)->WriteSaved(true);
        W->SaveProjectStuff(false, false);
    }
    PumpFor(300);
    for (TfProjectManager* W : {&A, &B}) {
        EXPECT_EQ(W->ProjectCount(), 2);
        EXPECT_TRUE(Grouped(W));
        EXPECT_EQ(W->fProjectItem->bHideGroups->text(), "Project Groups ON");
    }
    // Groups gone from the window (a list read without them): the switch still decides.
    A.ProjectGroups()->Clear();
    A.RefreshProjectList();
    EXPECT_TRUE(Grouped(&A));
    EXPECT_EQ(A.fProjectItem->bHideGroups->text(), "Project Groups ON");
    EXPECT_EQ(A.vEd->model()->rowCount(QModelIndex(A.vEd->model()->index(0, 0))), 2);
}

TEST_F(ProjectManager, RunMessagesRunTheProjectAndDriveTheTimer) {
    PM->LoadList(ListFile());
    TProjectListItem* Shop = Add("Shop", ptSchemaCompare, 0);
    PM->RefreshProjectList();
    // 11028 from the editor runs it.
    TMessageRec Run = MakeMessageRec(11028, 0, Shop->ID);
    PM->HandleMessage(Run);
    ASSERT_EQ(Commands.size(), 1);
    EXPECT_EQ(PM->ProjectList()->ProjectSettings()->LastActive, Shop->ID);
    Shop->Running = true;
    TMessageRec State = MakeMessageRec(ZM_RunState, 0, Shop->ID);
    PM->HandleMessage(State);
    EXPECT_TRUE(PM->RunTimerActive());
    Shop->Running = false;
    PM->HandleMessage(State);
    EXPECT_FALSE(PM->RunTimerActive());
    // The run's Last Run is in the list file at once, as another window reads it.
    const double Ran = Shop->LastRun = 46386.5;
    PM->HandleMessage(State);
    {
        TXMLProjectList Other;
        Other.WriteFilename(ListFile());
        TProjectList Theirs;
        ASSERT_TRUE(Other.LoadList(&Theirs));
        ASSERT_TRUE(Theirs.FindByName("Shop"));
        EXPECT_EQ(Theirs.FindByName("Shop")->LastRun, Ran);
    }
    // 11043 with WParam 3 closes the selected tab, never the manager's own.
    Mgr->Command(ttProjectEdit, Shop);
    ASSERT_EQ(Bar.count(), 2);
    Bar.setCurrentIndex(1);
    // A run that failed while another tab shows is told in a note of the error's colour.
    Shop->AlertMsg = QStringLiteral("In Target: Access denied");
    TMessageRec Ended = MakeMessageRec(ZM_RunEnded, 0, Shop->ID);
    PM->HandleMessage(Ended);
    ASSERT_FALSE(Notes.isEmpty());
    EXPECT_TRUE(Notes.last().startsWith("Project Shop failed.")) << Notes.last().toStdString();
    EXPECT_EQ(Kinds.last(), nkError);
    TMessageRec CloseSelected = MakeMessageRec(ZM_CloseItemTabs, 3, 0);
    PM->HandleMessage(CloseSelected);
    EXPECT_EQ(Bar.count(), 1);
    PM->HandleMessage(CloseSelected);
    EXPECT_EQ(Bar.count(), 1);
    // A history run in automation is marked done when its result tab closes.
    SetAutomationMode(true);
    Shop->AsHistory = true;
    TMessageRec Closing = MakeMessageRec(ZM_TabClosing, ttSchemaCompare, Shop->ID);
    PM->HandleMessage(Closing);
    EXPECT_TRUE(Shop->AsCmdDone);
    EXPECT_FALSE(Shop->AsHistory);
    SetAutomationMode(false);
}

// The road: a MariaDB project whose passwords are not saved, run by Enter on its row, reaches the compare tab with
// its differences; the screenshots show the card's password editor and the manager after the run.
TEST_F(ProjectManager, EnterOnTheMariaDBRowRunsItToTheCompareTab) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    Src.Exec("CREATE TABLE orders (id INT NOT NULL PRIMARY KEY, total DECIMAL(10,2))");
    Tgt.Exec("CREATE TABLE orders (id INT NOT NULL PRIMARY KEY)");
    QString Error;
    ASSERT_TRUE(SaveMySQLCompareProject(
        Dir.path(), "Shop",
        [&](TMySQLConnection& S, TMySQLConnection& T) {
            Src.Fill(S);
            Tgt.Fill(T);
        },
        Error))
        << Error.toStdString();
    Settings.DoneFirstSchema = true;
    Settings.WriteHideStructureWarning(true);
    RegisterUICompareLibrary();
    Mgr->Real = true;
    PM->LoadList(ListFile());
    AddGroup(1, "Nightly")->Favourite = 1;
    AddGroup(2, "Reports");
    TProjectListItem* Shop =
        Add("Shop", ptSchemaCompare, 1, server.Host + ":" + Src.Name(), server.Host + ":" + Tgt.Name());
    Shop->ProjectFilename = Dir.filePath("Shop.wkf");
    Shop->WriteAskSrcPassword(true);
    Shop->WriteAskTgtPassword(true);
    Shop->Favourite = 1;
    TProjectListItem* Broken = Add("Stock levels", ptSchemaCompare, 1, "warehouse:stock", "warehouse:stock_test");
    Broken->ItemStatus = psCntFailed;
    Broken->AlertMsg = "Cannot connect to warehouse: Unknown server host | 2005";
    TProjectListItem* Busy = Add("Invoices", ptDataCompare, 2, "erp:invoices", "erp:invoices_copy");
    Busy->Running = true;
    Busy->UpdateMsg = "Loading target schema...";
    Add("Catalog view", ptSchemaView, 2, "erp:catalog", "");
    PM->RefreshProjectList();
    PM->show();
    Focus(Shop);
    PM->vEd->setFocus();
    QTest::keyClick(PM->vEd, Qt::Key_Return);
    TProjEdPanel* Panel = PM->PasswordEditor();
    ASSERT_TRUE(Panel);
    ASSERT_TRUE(Panel->SourceEdit() && Panel->TargetEdit());
    QTest::keyClicks(Panel->SourceEdit(), server.Password);
    QTest::keyClicks(Panel->TargetEdit(), server.Password);
    PumpFor(20);
    PM->grab().save(QStringLiteral("project_card_password.png"));
    QTest::keyClick(Panel->TargetEdit(), Qt::Key_Return);

    ASSERT_TRUE(PumpUntil([&] { return Bar.count() == 2; }, 5000)) << Shop->AlertMsg.toStdString();
    ASSERT_TRUE(PumpUntil([&] { return !Shop->Running && Shop->AlertMsg == "Schema Compare Complete"; }, 60000))
        << Shop->AlertMsg.toStdString();
    auto* P = dynamic_cast<TSchemaCompareProject*>(Shop->RunProject.get());
    ASSERT_TRUE(P && P->CompareResults());
    EXPECT_TRUE(P->CompareResults()->HasDifference());
    EXPECT_EQ(Mgr->ItemAt(1)->TabType, ttSchemaCompare);
    EXPECT_EQ(PM->History().FindByID(Shop->ID)->Frequency, 1);
    PumpFor(50);
    PM->grab().save(QStringLiteral("project_manager.png"));
    // The passwords stay in memory only.
    PM->SaveProjectStuff(false, true);
    QFile F(ListFile());
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    EXPECT_FALSE(F.readAll().contains(server.Password.toUtf8()));
}

// The road from the start: New in the manager opens the editor, the user fills both MySQL sides and runs; the
// manager runs it to the compare tab, which shows the differences.
TEST_F(ProjectManager, NewFromTheManagerCreatesAProjectWhoseRunReachesTheCompareTab) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    Src.Exec("CREATE TABLE items (id INT NOT NULL PRIMARY KEY, name VARCHAR(40))");
    Tgt.Exec("CREATE TABLE items (id INT NOT NULL PRIMARY KEY)");
    Settings.DoneFirstSchema = true;
    Settings.WriteHideStructureWarning(true);
    RegisterUIProjectEditLibrary();
    RegisterUICompareLibrary();
    Mgr->Real = true;
    Host.show();
    PM->LoadList(ListFile());
    PM->NewProject();
    ASSERT_EQ(Bar.count(), 2);
    ASSERT_EQ(PM->ProjectCount(), 1);
    auto* Editor = dynamic_cast<TfEditProject*>(Mgr->ItemAt(1)->Form);
    ASSERT_TRUE(Editor);
    Host.setCurrentWidget(Editor);
    EXPECT_EQ(Editor->GroupList, PM->ProjectGroups());
    EXPECT_EQ(Editor->ServerList, PM->Servers());
    Editor->Note = [](QWidget*, const QString&, TNoteKind) {};
    Editor->Ask = [](const QString&, const QString&, const QString&) { return false; };
    TProjectListItem* Item = Editor->CurPMItem;
    ASSERT_EQ(Item, PM->ProjectList()->GetItem(0));
    Type(Editor->eProjectName, "Shop sync");
    Editor->eProjectName->clearFocus();
    ASSERT_TRUE(FillMySQLSide(Editor->Source, server, Src.Name()));
    ASSERT_TRUE(FillMySQLSide(Editor->Target, server, Tgt.Name()));
    Editor->RunEdit();
    EXPECT_TRUE(QFile::exists(Dir.filePath("Shop sync.wkf"))) << Editor->LastNote.toStdString();
    ASSERT_TRUE(PumpUntil([&] { return Bar.count() == 3; }, 5000)) << Item->AlertMsg.toStdString();
    ASSERT_TRUE(PumpUntil([&] { return !Item->Running && Item->AlertMsg == "Schema Compare Complete"; }, 60000))
        << Item->AlertMsg.toStdString();
    auto* P = dynamic_cast<TSchemaCompareProject*>(Item->RunProject.get());
    ASSERT_TRUE(P && P->CompareResults());
    EXPECT_TRUE(P->CompareResults()->HasDifference());
    // The manager listed and saved it.
    PumpFor(50);
    QFile F(ListFile());
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    const QByteArray Text = F.readAll();
    EXPECT_TRUE(Text.contains("Shop sync"));
    EXPECT_FALSE(Text.contains(server.Password.toUtf8()));
}

// A script tab that starts or ends running tells the manager (11065), which marks that tab; a positive tab kind
// in 11078 goes to the tab of that kind that belongs with the selected one.
TEST_F(ProjectManager, ScriptingStateMarksTheScriptTabAndGotoTabReachesTheAssociatedTab) {
    for (TTabType K : {ttScript, ttDataScript})
        RegisterTabBuilder(K, [](TTabManager& M, TTabItem& T, TProjectListItem* P, int) {
            T.Form = new QWidget;
            T.ProjectItem = P;
            M.SetCaption(QStringLiteral("Script"), QString(), &T);
        });
    PM->LoadList(ListFile());
    TProjectListItem* Shop = Add("Shop", ptSchemaCompare, 0);
    TProjectListItem* Rows = Add("Rows", ptDataCompare, 0);
    Shop->RunProject = std::make_unique<TSchemaCompareProject>();
    Mgr->Command(ttProjectEdit, Shop);
    Mgr->NewTab(ttScript, Shop);
    Mgr->NewTab(ttDataScript, Rows);
    ASSERT_EQ(Bar.count(), 4);
    const int Script = 2, DataScript = 3;
    ASSERT_EQ(Mgr->ItemAt(Script)->TabType, ttScript);
    ASSERT_EQ(Mgr->ItemAt(DataScript)->TabType, ttDataScript);

    const auto State = [this](TProjectListItem* Item) {
        TMessageRec M = MakeMessageRec(ZM_ScriptingState, 0, Item->ID);
        PM->HandleMessage(M);
    };
    Shop->Scripting = true;
    State(Shop);
    EXPECT_EQ(TTabManager::TagOf(&Bar, Script), TTabManager::CScriptTag);
    // a data compare project's data script tab follows its own flag
    Rows->Scripting = true;
    State(Rows);
    EXPECT_EQ(TTabManager::TagOf(&Bar, DataScript), 0);
    Rows->DataScripting = true;
    State(Rows);
    EXPECT_EQ(TTabManager::TagOf(&Bar, DataScript), TTabManager::CScriptTag);
    Shop->Scripting = false;
    State(Shop);
    EXPECT_EQ(TTabManager::TagOf(&Bar, Script), 0);

    Bar.setCurrentIndex(Script);
    TMessageRec Goto = MakeMessageRec(ZM_GotoTab, ttProjectEdit, Shop->ID);
    PM->HandleMessage(Goto);
    EXPECT_EQ(Bar.currentIndex(), 1);
    // nothing of that kind belongs with the selected tab: it stays
    Bar.setCurrentIndex(DataScript);
    PM->HandleMessage(Goto);
    EXPECT_EQ(Bar.currentIndex(), DataScript);
}

// New Database from the connection panel on the MariaDB test server: the dialog asks the real manager, whose
// new-database tab runs the CREATE DATABASE script there at once.
TEST_F(ProjectManager, NewDatabaseCreatesTheDatabaseThroughTheScriptTab) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Probe(server);
    RegisterUIScriptLibrary();
    PM->LoadList(ListFile());
    TProjectListItem* Shop = Add("Shop", ptSchemaCompare, 0);
    PM->RefreshProjectList();
    TMySQLConnection Connection;
    Probe.Fill(Connection);
    const QString Name = Probe.Name() + "_made";
    // the item does not own the connection: it must not point at it once the test ends
    struct TForget {
        TProjectListItem* I;
        ~TForget() { I->TmpConnect = nullptr; }
    } Forget{Shop};
    TMessageLog Created(ZM_DatabaseCreated);

    auto* Dialog = new TfNewDatabase(PM);
    Dialog->DSConnect = &Connection;
    Dialog->ProjectListItem = Shop;
    Dialog->Load();
    Dialog->eMyDatabase->setText(Name);
    QTest::mouseClick(Dialog->bCreate, Qt::LeftButton);

    ASSERT_TRUE(PumpUntil([&] { return !Created.Seen.empty(); }, 60000));
    EXPECT_EQ(Created.Seen.front().second, Shop->ID);
    EXPECT_TRUE(Created.Texts.front().isEmpty()) << Created.Texts.front().toStdString();
    EXPECT_FALSE(Shop->Scripting);
    // Create runs at once: the script's tab stays hidden, the manager's is selected
    EXPECT_EQ(Mgr->FindTab(Shop, ttNewDB), -1);
    EXPECT_EQ(Bar.currentIndex(), 0);
    EXPECT_NO_THROW(Probe.Exec("CREATE TABLE `" + Name + "`.probe (id INT)"));
    Probe.Exec("DROP DATABASE `" + Name + "`");
}

TEST(DataSkip, OnlyTablesNotYetComparedToggle) {
    struct TCase {
        const char* Entry;
        const char* After;
        bool Changed;
    } Cases[] = {{"0:dbo.orders", "3:dbo.orders", true},  {"3:dbo.orders", "0:dbo.orders", true},
                 {"2:dbo.orders", "2:dbo.orders", false}, {"1:dbo.orders", "1:dbo.orders", false},
                 {"dbo.orders", "dbo.orders", false},     {"0:a:b", "3:a:b", true}};
    for (const TCase& C : Cases) {
        QString E = C.Entry;
        EXPECT_EQ(ToggleSkipEntry(E), C.Changed) << C.Entry;
        EXPECT_EQ(E, C.After) << C.Entry;
    }
    EXPECT_EQ(SkipEntryTable("0:a:b"), "a:b");
    EXPECT_EQ(SkipEntryTable("plain"), "plain");
}

TEST_F(ProjectManager, TheSkipDialogHandsTheEditedListBackOnOKAndNothingOnCancel) {
    PM->LoadList(ListFile());
    PM->show();
    PM->ShowSkipList(nullptr, "2:orders,0:lines,0:stock,plain");
    TfDataSkip* D = PM->DataSkip();
    ASSERT_TRUE(D);
    ASSERT_EQ(D->Grid->count(), 4);
    EXPECT_TRUE(D->Grid->item(3)->text().endsWith("plain"));
    // A click on a compared row changes nothing; twice on one not yet compared brings it back.
    QTest::mouseClick(D->Grid->viewport(), Qt::LeftButton, {}, D->Grid->visualItemRect(D->Grid->item(0)).center());
    D->ToggleRow(2);
    D->ToggleRow(2);
    D->ToggleRow(1);
    D->bOK->click();
    EXPECT_FALSE(PM->DataSkip());
    EXPECT_TRUE(Mgr->HoldsSkipList());

    PM->ShowSkipList(nullptr, "0:orders");
    ASSERT_TRUE(PM->DataSkip());
    PM->DataSkip()->ToggleRow(0);
    PM->DataSkip()->bCancel->click();
    EXPECT_FALSE(Mgr->HoldsSkipList());
    PumpFor(20);
}

// The skip dialog's road: a data compare of three tables on the test server, paused by "Skip" on its row; the
// second table is marked and OK resumes: it is skipped without a result, the other two are compared.
TEST_F(ProjectManager, SkipOnARunningDataCompareLeavesTheMarkedTableOut) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    for (const TMySQLTestDb* D : {&Src, &Tgt}) {
        auto& Db = const_cast<TMySQLTestDb&>(*D);
        Db.Exec("CREATE TABLE a_first (id INT NOT NULL PRIMARY KEY, v VARCHAR(20))");
        Db.Exec("CREATE TABLE b_second (id INT NOT NULL PRIMARY KEY, v VARCHAR(20))");
        Db.Exec("CREATE TABLE c_third (id INT NOT NULL PRIMARY KEY, v VARCHAR(20))");
        // Enough rows in the first table that the compare is still on it when the skip is asked for.
        Db.Exec("INSERT INTO a_first SELECT seq, 'v' FROM seq_1_to_60000");
        Db.Exec("INSERT INTO b_second VALUES (1, 'x'), (2, 'y')");
        Db.Exec("INSERT INTO c_third VALUES (1, 'p')");
    }
    Tgt.Exec("UPDATE c_third SET v = 'q'");
    std::unique_ptr<TBaseProject> Made;
    ASSERT_EQ(CreateProjectOfType(ptDataCompare, Made), psNone);
    auto* D = dynamic_cast<TDataCompareProject*>(Made.get());
    ASSERT_TRUE(D);
    D->WriteFilePath(Dir.path());
    D->WriteProjectName("Orders data");
    D->WriteSourceType("TMySQLConnection");
    D->WriteTargetType("TMySQLConnection");
    D->CreateOptions();
    Src.Fill(*dynamic_cast<TMySQLConnection*>(D->ReadSourceConnection()));
    Tgt.Fill(*dynamic_cast<TMySQLConnection*>(D->ReadTargetConnection()));
    ASSERT_TRUE(D->SaveProject()) << D->ProcessError.toStdString();
    Settings.WriteTempfolder(Dir.path() + "/");
    Settings.WriteScriptfolder(Dir.path() + "/");
    Settings.WriteReportfolder(Dir.path() + "/");
    Settings.WriteHideDataWarning(true);
    Settings.DoneFirstSchema = true;
    RegisterUIDataCompareLibrary();
    Mgr->Real = true;
    Host.show();
    PM->LoadList(ListFile());
    TProjectListItem* Item =
        Add("Orders data", ptDataCompare, 0, server.Host + ":" + Src.Name(), server.Host + ":" + Tgt.Name());
    Item->SourcePassword = Item->TargetPassword = server.Password;
    PM->RefreshProjectList();
    Focus(Item);
    PM->vEd->setFocus();
    QTest::keyClick(PM->vEd, Qt::Key_Return);
    ASSERT_TRUE(PumpUntil([&] { return Item->DataRunning; }, 5000)) << Item->AlertMsg.toStdString();
    // "Skip" on the running row.
    const QModelIndex Row = IndexOfName(PM, "Orders data");
    PM->fProjectItem->SetProjectItemSizes(PM->vEd->visualRect(Row).width());
    QTest::mouseClick(PM->vEd->viewport(), Qt::LeftButton, {}, Over(PM, Row, PM->fProjectItem->lPause));
    ASSERT_TRUE(PumpUntil([&] { return Item->SkipRequested || PM->DataSkip(); }, 1000));
    ASSERT_TRUE(PumpUntil([&] { return PM->DataSkip() != nullptr; }, 60000)) << Item->AlertMsg.toStdString();
    TfDataSkip* Dialog = PM->DataSkip();
    ASSERT_EQ(Dialog->Grid->count(), 3);
    EXPECT_TRUE(Dialog->Grid->item(1)->text().contains("b_second"));
    Dialog->Grid->setCurrentRow(1);
    QTest::keyClick(Dialog->Grid, Qt::Key_Space);
    Dialog->bOK->click();
    ASSERT_TRUE(PumpUntil([&] { return !Item->DataRunning && !Item->Running; }, 90000)) << Item->AlertMsg.toStdString();
    auto* P = dynamic_cast<TDataCompareProject*>(Item->RunProject.get());
    ASSERT_TRUE(P && P->MappedTables());
    TDC_Tables* Map = P->MappedTables();
    QMap<QString, TCompareState> States;
    for (int I = 0; I < Map->Count(); ++I)
        States[Map->GetItem(I)->SrcTable] = Map->GetItem(I)->CompareState;
    ASSERT_EQ(States.size(), 3);
    EXPECT_EQ(States.value("b_second"), TCompareState::csAbandon);
    EXPECT_EQ(States.value("a_first"), TCompareState::csDone);
    EXPECT_EQ(States.value("c_third"), TCompareState::csDone);
    EXPECT_TRUE(Map->MapTableList().contains("3:")) << Map->MapTableList().toStdString();
    // The compare tab lists results for the two compared tables only.
    const int TabID = Mgr->FindTab(Item, ttDataCompare);
    TTabItem* Tab = TabID >= 0 ? Mgr->GetTab(TabID) : nullptr;
    auto* F = Tab ? qobject_cast<TfDataCompare*>(Tab->Form) : nullptr;
    ASSERT_TRUE(F);
    ASSERT_TRUE(PumpUntil([&] { return !F->FPending && F->Model->Total() > 0; }, 30000));
    QStringList Results;
    for (int R = 0; R < F->Model->Total(); ++R)
        Results << F->Model->Result(R)->SrcName;
    EXPECT_FALSE(Results.join(",").contains("b_second")) << Results.join(",").toStdString();
    EXPECT_TRUE(Results.join(",").contains("a_first"));
    EXPECT_TRUE(Results.join(",").contains("c_third"));
}

TEST(ProjectCard, ZonesFollowTheTreeWidth) {
    const TProjItemSizes S = CalcProjItemSizes(855);
    EXPECT_EQ(S.FirstButtons, 70);
    EXPECT_EQ(S.Project, 175);
    EXPECT_EQ(S.Detail, 385);
    EXPECT_EQ(S.Action, 140);
    EXPECT_EQ(S.ActionButtons, 85);
    EXPECT_FALSE(S.Titles);
    const TProjItemSizes Wide = CalcProjItemSizes(2155);
    EXPECT_EQ(Wide.Project, 300);
    EXPECT_TRUE(Wide.Titles);
    // The card places its controls in the zones.
    TProjectList List;
    TProjectGroups Groups;
    TfProjectItem Card(List, Groups);
    Card.SetProjectItemSizes(855);
    EXPECT_EQ(Card.lProject->x(), 75);
    EXPECT_EQ(Card.lProject->width(), 170);
    EXPECT_EQ(Card.iSource->x(), 70 + 175 + 5);
    EXPECT_EQ(Card.iTarget->x(), 70 + 175 + 385 / 2 + 5);
    EXPECT_EQ(Card.lLastRun->x(), 70 + 175 + 385 + 5);
    EXPECT_EQ(Card.iRun->x(), 770);
    EXPECT_TRUE(Card.lSourceServerTitle->text().isEmpty());
    Card.SetProjectItemSizes(2155);
    EXPECT_EQ(Card.lSourceServerTitle->text(), "Server:");
    EXPECT_EQ(Card.lTargetDatabaseTitle->text(), "Database:");
    EXPECT_EQ(Card.lSourceServer->width(), Card.lTargetServer->width());
}

TEST(ProjectCard, TextSizesFollowTheScreenDensity) {
    for (auto [Ppi, Size] : {std::pair{72, 11}, {96, 11}, {119, 11}, {120, 9}, {121, 8}, {144, 8}})
        EXPECT_EQ(TfProjectItem::CardFontSize(Ppi), Size) << Ppi;
    TProjectList List;
    TProjectGroups Groups;
    TfProjectItem Card(List, Groups);
    Card.SetProjectItemSizes(855);
    // Name and group labels move up for the larger size; the name is as high as its font and 3 px.
    for (auto [Ppi, Top, GroupTop] : {std::tuple{144, 5, 5}, {120, 3, 3}, {96, 5, 4}}) {
        Card.ConfigPageSize(Ppi);
        const int Size = TfProjectItem::CardFontSize(Ppi);
        for (QLabel* L : {Card.lProject, Card.lProjectType, Card.lSourceServer, Card.lTargetDatabaseTitle, Card.lError,
                          Card.lPause, Card.lPGLabel, Card.lGroupName})
            EXPECT_EQ(L->font().pointSize(), Size) << L->objectName().toStdString() << " at " << Ppi;
        EXPECT_TRUE(Card.lProject->font().bold());
        EXPECT_EQ(Card.lProject->y(), Top) << Ppi;
        EXPECT_EQ(Card.lProject->height(), QFontMetrics(Card.lProject->font()).height() + 3);
        EXPECT_EQ(Card.lPGLabel->y(), GroupTop) << Ppi;
        EXPECT_EQ(Card.lGroupName->x(), Card.lPGLabel->geometry().right() + 1 + 4);
        // The placing by zones is kept.
        EXPECT_EQ(Card.lProject->x(), 75);
    }
}

TEST(ProjectCard, FillHeightAndTexts) {
    TProjectList List;
    TProjectGroups Groups;
    TfProjectItem Card(List, Groups);
    Card.SetProjectItemSizes(855);
    TProjectListItem* I = List.Add();
    I->ProjectName = "Shop";
    I->ProjectType = ptSchemaCompare;
    I->Source = ":";
    I->Target = "srv:shop";
    TCardRowState Plain;
    Card.SetProjectItem(*I, Plain);
    EXPECT_EQ(TfProjectItem::CalcNodeHeight(*I), 54);
    EXPECT_EQ(Card.lLastRun->text(), "Never Run");
    EXPECT_EQ(Card.lSourceServer->text(), "No Server Defined");
    EXPECT_EQ(Card.lSourceDatabase->text(), "No Database Defined");
    EXPECT_EQ(Card.lTargetServer->text(), "srv");
    EXPECT_EQ(Card.lTargetDatabase->text(), "shop");
    EXPECT_FALSE(Card.lProjectType->text().startsWith("Project Type: "));
    EXPECT_TRUE(Card.iRun->isHidden());
    EXPECT_TRUE(Card.lError->isHidden());
    // Status 2: 84 px, the error fill, the alert up to "|".
    I->ItemStatus = psLoadFailed;
    I->AlertMsg = "Cannot connect to srv | details follow";
    Card.SetProjectItem(*I, Plain);
    EXPECT_EQ(TfProjectItem::CalcNodeHeight(*I), 84);
    EXPECT_EQ(Card.CurrentFill().Start, 0xFBF3AEu);
    EXPECT_FALSE(Card.lError->isHidden());
    EXPECT_EQ(Card.lError->text(), "Cannot connect to srv");
    // The open password editor keeps the card whole above it.
    I->ItemStatus = psNeedPass;
    EXPECT_EQ(TfProjectItem::CalcNodeHeight(*I), 84);
    I->ItemStatus = psNone;
    // A schema view shows no target; the focused row shows its buttons.
    I->ProjectType = ptSchemaView;
    TCardRowState Focused;
    Focused.Focused = true;
    Card.SetProjectItem(*I, Focused);
    EXPECT_TRUE(Card.lTargetServer->isHidden() && Card.iTarget->isHidden() && Card.iTgtLock->isHidden());
    EXPECT_GT(Card.lSourceServer->width(), 300);
    EXPECT_FALSE(Card.iRun->isHidden());
    EXPECT_EQ(Card.CurrentFill().Start, 0xB1D8FEu);
    // A long run message shrinks the text, never below 10 px; a wide card names the type.
    I->Running = true;
    I->UpdateMsg = QString("Comparing a very long list of tables and their columns | 3 of 9");
    Card.SetProjectItem(*I, Plain);
    EXPECT_EQ(Card.lLastRun->text(), "Comparing a very long list of tables and their columns");
    EXPECT_EQ(Card.lLastRun->font().pixelSize(), 10);
    EXPECT_FALSE(Card.PG->isHidden());
    I->UpdateMsg = "Load";
    Card.SetProjectItem(*I, Plain);
    EXPECT_EQ(Card.lLastRun->font().pixelSize(), 13);
    Card.SetProjectItemSizes(2155);
    I->Running = false;
    Card.SetProjectItem(*I, Plain);
    EXPECT_EQ(Card.lProjectType->text(), "Project Type: " + I->ProjectTypeText());
    EXPECT_EQ(Card.lLastRun->text(), "Last Run: Never");
    EXPECT_EQ(TfProjectItem::GetShortErrMsg(" one\r\ntwo\\nthree | rest"), "one two three");
    EXPECT_EQ(TfProjectItem::BreakUpdMsg("Loading | 2"), "Loading");
}

} // namespace

namespace {

// A new project that was never saved has no file: its card leaves the list, on disk too, when its tab closes
// without saving and when the program closes with the tab still open.
TEST_F(ProjectManager, ANewProjectNeverSavedLeavesTheListWhenItsTabClosesAndAtTheClose) {
    RegisterUIProjectEditLibrary();
    Host.show();
    PM->LoadList(ListFile());
    Add("Shop", ptSchemaCompare, 0);
    PM->SaveProjectStuff(false, false);
    // New Project, a few edits, and a connection panel that remembers a server, which writes the list with the card.
    const auto OpenNew = [&]() -> TfEditProject* {
        PM->NewProject();
        auto* Editor = Bar.count() == 2 ? dynamic_cast<TfEditProject*>(Mgr->ItemAt(1)->Form) : nullptr;
        if (!Editor) return nullptr;
        Host.setCurrentWidget(Editor);
        Editor->Note = [](QWidget*, const QString&, TNoteKind) {};
        Type(Editor->eProjectName, "Nightly sync");
        Editor->eProjectName->clearFocus();
        BroadcastToForms(MakeMessageRec(ZM_SaveProjectList, 0, -1), false);
        PumpFor(20);
        return Editor;
    };
    const auto ListedNames = [&] {
        TXMLProjectList XML;
        XML.WriteFilename(ListFile());
        TProjectList Listed;
        QStringList Names;
        if (XML.LoadList(&Listed))
            for (int I = 0; I < Listed.Count(); ++I)
                Names << Listed.GetItem(I)->ProjectName;
        return Names.join('|').toStdString();
    };
    // The file holds no entry of it while it is never saved: a kill now leaves an unused ID, nothing more.
    TfEditProject* Editor = OpenNew();
    ASSERT_TRUE(Editor);
    ASSERT_EQ(ListedNames(), "Shop");

    // Its tab closes, and the user says not to save.
    int Asked = 0;
    Editor->AskSave = [&](const QString&, const QString&, const QString&) {
        ++Asked;
        return mrNo;
    };
    ASSERT_TRUE(Mgr->RequestCloseTab(1));
    Mgr->InternalCloseTab(1);
    EXPECT_EQ(Asked, 1);
    EXPECT_EQ(PM->ProjectCount(), 1);
    EXPECT_EQ(ListedNames(), "Shop");
    // The next start lists Shop alone.
    PM->ResetProjectList();
    PM->LoadList(ListFile());
    ASSERT_EQ(PM->ProjectCount(), 1);
    EXPECT_EQ(PM->ProjectList()->GetItem(0)->ProjectName, "Shop");
    PumpFor(50);
    PM->grab().save("project_list_new_not_saved.png");

    // The program closes with a new project's tab open: the last write of the list leaves its card out.
    Editor = OpenNew();
    ASSERT_TRUE(Editor);
    ASSERT_EQ(ListedNames(), "Shop");
    Mgr.reset();
    delete PM;
    PM = nullptr;
    delete Editor;
    EXPECT_EQ(ListedNames(), "Shop");
}

// What a tab manager asks of its project manager, passed on to it; Before runs once, ahead of the first list-locked
// save, as another window's work that lands between a name being made and its save.
class TInterposedLink : public IProjectManagerLink {
public:
    explicit TInterposedLink(TfProjectManager* AReal) : Real(AReal) {}
    TProjectList* ProjectList() override { return Real->ProjectList(); }
    bool IsDestroying() const override { return Real->IsDestroying(); }
    void FocusNode(TProjectListItem* Item) override { Real->FocusNode(Item); }
    void DeleteProjectItem(int Index) override { Real->DeleteProjectItem(Index); }
    void ShowSkipList(TProjectListItem* Item, const QString& Tables) override { Real->ShowSkipList(Item, Tables); }
    TProjectGroups* ProjectGroups() override { return Real->ProjectGroups(); }
    TServerList* Servers() override { return Real->Servers(); }
    bool SaveUnderListLock(const std::function<bool()>& Write, QString& Error) override {
        if (Before) std::exchange(Before, nullptr)();
        return Real->SaveUnderListLock(Write, Error);
    }
    TfProjectManager* Real;
    std::function<void()> Before;
};

// Two windows over one home duplicate one project and add one each in the order that broke: each window makes its
// names ("Shop_Copy", "Untitled 1") before the other's save of the same names lands. Each keeps a name, a file and
// an ID of its own, and the file as a kill of either leaves it (no close) holds every project of both, once, each
// with its .wkf.
TEST_F(ProjectManager, TwoWindowsDuplicatingAndAddingAtOnceKeepEveryProjectOnce) {
    RegisterUIProjectEditLibrary();
    Host.show();
    PM->LoadList(ListFile());
    const auto OpenEditor = [](TTabManager& M, QTabBar& B) -> TfEditProject* {
        auto* E = dynamic_cast<TfEditProject*>(M.ItemAt(B.count() - 1)->Form);
        if (E) {
            E->Note = [](QWidget*, const QString&, TNoteKind) {};
            E->Ask = [](const QString&, const QString&, const QString&) { return true; };
        }
        return E;
    };
    PM->NewProject();
    TfEditProject* ShopEditor = OpenEditor(*Mgr, Bar);
    ASSERT_TRUE(ShopEditor);
    Type(ShopEditor->eProjectName, "Shop");
    ASSERT_TRUE(ShopEditor->Save(false)) << ShopEditor->LastNote.toStdString();
    ASSERT_TRUE(QFile::exists(Dir.filePath("Shop.wkf")));

    // The second window, started now.
    QTabBar BarB;
    QStackedWidget HostB;
    QList<std::pair<TTabType, QString>> CommandsB;
    TRecordingTabs MgrB(&Settings, CommandsB);
    MgrB.SetMainTabBar(&BarB);
    MgrB.SetTabHost(&HostB);
    MgrB.Command(ttProjectMgr, nullptr);
    auto* PMB = dynamic_cast<TfProjectManager*>(MgrB.ProjectManager());
    ASSERT_TRUE(PMB);
    PMB->ShowNote = [](const QString&, int, TNoteKind) {};
    // Its start read the list.
    HostB.show();
    ASSERT_TRUE(PMB->ProjectList()->FindByName("Shop"));

    // New in both: each window names its new project "Untitled 1" from its own list.
    PM->NewProject();
    TfEditProject* NewA = OpenEditor(*Mgr, Bar);
    PMB->NewProject();
    TfEditProject* NewB = OpenEditor(MgrB, BarB);
    ASSERT_TRUE(NewA && NewB);
    EXPECT_EQ(NewA->eProjectName->text(), "Untitled 1");
    EXPECT_EQ(NewB->eProjectName->text(), "Untitled 1");
    EXPECT_NE(NewA->CurPMItem->ID, NewB->CurPMItem->ID);

    // Duplicate of Shop in both: A's copy is named, then B's whole duplicate lands before A's save.
    TInterposedLink Link(PM);
    Link.Before = [&] {
        PMB->FocusNode(PMB->ProjectList()->FindByName("Shop"));
        PMB->DupProject();
    };
    Mgr->SetProjectManagerLink(&Link);
    Focus(PM->ProjectList()->FindByName("Shop"));
    PM->DupProject();
    Mgr->SetProjectManagerLink(PM);
    TfEditProject* DupA = OpenEditor(*Mgr, Bar);
    TfEditProject* DupB = OpenEditor(MgrB, BarB);
    ASSERT_TRUE(DupA && DupB);
    EXPECT_EQ(DupB->CurPMItem->ProjectName, "Shop_Copy");
    EXPECT_EQ(DupA->CurPMItem->ProjectName, "Shop_Copy2");
    EXPECT_EQ(DupA->eProjectName->text(), "Shop_Copy2");

    // Both new ones saved as named: the second save finds the first's name taken and moves on.
    ASSERT_TRUE(NewB->Save(false)) << NewB->LastNote.toStdString();
    ASSERT_TRUE(NewA->Save(false)) << NewA->LastNote.toStdString();
    EXPECT_EQ(NewB->CurPMItem->ProjectName, "Untitled 1");
    EXPECT_EQ(NewA->CurPMItem->ProjectName, "Untitled 2");

    // The file now, as a kill of either window leaves it.
    TXMLProjectList Reader;
    Reader.WriteFilename(ListFile());
    TProjectList OnDisk;
    ASSERT_TRUE(Reader.LoadList(&OnDisk));
    QStringList Names;
    QSet<int> IDs;
    QSet<QString> Files;
    for (int I = 0; I < OnDisk.Count(); ++I) {
        const TProjectListItem* E = OnDisk.GetItem(I);
        Names << E->ProjectName;
        IDs.insert(E->ID);
        Files.insert(QFileInfo(E->ProjectFilename).fileName());
        EXPECT_TRUE(QFile::exists(E->ProjectFilename)) << E->ProjectFilename.toStdString();
    }
    Names.sort();
    EXPECT_EQ(Names.join(u' ').toStdString(), "Shop Shop_Copy Shop_Copy2 Untitled 1 Untitled 2");
    EXPECT_EQ(IDs.size(), 5);
    EXPECT_EQ(Files.size(), 5);
    for (const QString& F : QDir(Dir.path()).entryList({QStringLiteral("*.wkf")}, QDir::Files))
        EXPECT_TRUE(Files.contains(F)) << F.toStdString();
    // Both windows show all five, each entry under the ID the file gives it.
    for (TfProjectManager* W : {PM, PMB}) {
        ASSERT_TRUE(PumpUntil([&] { return W->ProjectCount() == 5; }, 5000)) << W->ProjectCount();
        for (int I = 0; I < OnDisk.Count(); ++I) {
            const TProjectListItem* Shown = W->ProjectList()->FindByID(OnDisk.GetItem(I)->ID);
            ASSERT_TRUE(Shown) << OnDisk.GetItem(I)->ProjectName.toStdString();
            EXPECT_EQ(Shown->ProjectName, OnDisk.GetItem(I)->ProjectName);
        }
    }
    for (int I = BarB.count() - 1; I > 0; --I)
        if (MgrB.RequestCloseTab(I)) MgrB.InternalCloseTab(I);
}
} // namespace
