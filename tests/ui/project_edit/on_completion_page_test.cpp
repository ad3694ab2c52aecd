/*
 * Checks the on-completion list and the page that edits it, first through free functions on a bare
 * list, then through the page's own widgets, and last with a run against a MariaDB server. The
 * page fixture owns one schema compare project, and results are mostly read from that project's
 * list rather than from the widgets. A details panel is opened with ChangeValue(row), filled
 * through its widgets and written back by CloseDetails, so checks on a stored item come after that
 * call. The server test saves a project from the page, drops it from memory and runs the saved
 * file, with a small message receiver starting the step that follows each finished one.
 */
#include "core/persist/property_walk.h"
#include "core/project/base_project.h"
#include "core/project/data_compare_project.h"
#include "core/project/message_ids.h"
#include "core/project/on_completion.h"
#include "core/project/process_events.h"
#include "core/project/project_list.h"
#include "core/settings/system_settings.h"
#include "mysql/mysql_library.h"
#include "shell/on_completion.h"
#include "startup/startup.h"
#include "tests/mysql/mysql_test_db.h"
#include "tests/shell/shell_test_support.h"
#include "tests/shell/tab_test_support.h"
#include "ui/compare/ui_compare_registration.h"
#include "ui/project_edit/on_completion_page.h"
#include "ui/script/ui_script_registration.h"
#include "widgets/drop_down.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// The project manager's part of the list: the next step after each one.
class TStepper : public TMessageReceiver {
public:
    // Keeps references, so the tab manager and the project list must outlive the stepper. The
    // server test declares it after the harness that holds both, which makes it go first.
    TStepper(TTabManager& AMgr, TProjectList& AList)
        : TMessageReceiver(QStringLiteral("fProjectManager")), Mgr(AMgr), List(AList) {}
    // Messages other than ZM_CompletionStepDone fall through without effect.
    void HandleMessage(TMessageRec& M) override {
        if (M.Msg == ZM_CompletionStepDone) CompletionStepDone(Mgr, List, M);
    }
    TTabManager& Mgr;
    TProjectList& List;
};

// Gives the action numbers in list order, so one comparison covers both the content and the
// sequence.
QList<int> Ids(const TOnCompletion& L) {
    QList<int> R;
    for (int i = 0; i < L.Count(); ++i)
        R << L.GetItem(i)->ActionID;
    return R;
}

// Appends to what the list already holds and sets nothing but the action number; other fields keep
// the values Add gave them.
void Fill(TOnCompletion& L, const std::vector<int>& Actions) {
    for (int A : Actions)
        L.Add()->ActionID = A;
}

struct TResortCase {
    const char* Name;
    std::vector<int> Actions;
    bool Suggested;
};
// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// the type. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const TResortCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class OnCompletionEditorResort : public testing::TestWithParam<TResortCase> {};

TEST_P(OnCompletionEditorResort, SuggestsOnlyOutOfSequenceListsAndTheReSortSettlesThem) {
    TOnCompletion L;
    Fill(L, GetParam().Actions);
    EXPECT_EQ(SuggestReSort(L), GetParam().Suggested);
    // Taken before the reorder, to show that sorting neither drops nor adds an action.
    const int Count = L.Count();
    FinalReorder(L);
    EXPECT_EQ(L.Count(), Count);
    EXPECT_FALSE(SuggestReSort(L)) << "a re-sorted list is never suggested again";
}

// The order of 0 and 3 does not matter to the suggestion: {0, 3} and {3, 0} both give false, while
// {6, 0} gives true. The names become part of the test names, so they must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(OnCompletionEditor, OnCompletionEditorResort,
                         testing::Values(TResortCase{"EmailThenDisplay", {6, 0}, true},
                                         TResortCase{"DisplayThenReport", {0, 3}, false},
                                         TResortCase{"ReportThenDisplay", {3, 0}, false},
                                         TResortCase{"ExecuteWithSnapshots", {2, 5, 12, 15, 10, 0}, true},
                                         TResortCase{"CloseBeforeRun", {99, 13, 8, 1}, true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The OCIDs 100 to 104 are given in the starting order {6, 2, 6, 0, 12}. After the sort to {0, 12,
// 2, 6, 6} every OCID must still sit on the action it was given to.
TEST(OnCompletionEditor, ReSortKeepsEveryActionWithItsOCID) {
    TOnCompletion L;
    Fill(L, {6, 2, 6, 0, 12});
    QMap<int, int> ActionOfOCID;
    for (int i = 0; i < L.Count(); ++i) {
        L.GetItem(i)->OCID = 100 + i;
        ActionOfOCID[100 + i] = L.GetItem(i)->ActionID;
    }
    // Both entries with action 6 would satisfy the OCID map even if they swapped places. The
    // address marks the first of them, which must land at index 3, ahead of its twin at index 4.
    L.GetItem(0)->EmailTo = "first@x";
    FinalReorder(L);
    EXPECT_EQ(Ids(L), (QList<int>{0, 12, 2, 6, 6}));
    for (int i = 0; i < L.Count(); ++i)
        EXPECT_EQ(ActionOfOCID.value(L.GetItem(i)->OCID), L.GetItem(i)->ActionID);
    EXPECT_EQ(L.GetItem(3)->EmailTo, u"first@x") << "the two e-mails keep their order";
}

// The refusal is checked from both sides: 99 against a list holding 8, and 9 against a list
// holding 99. An empty note means the action may be added, as with 6.
TEST(OnCompletionEditor, CloseAndRunNextProjectRefuseEachOther) {
    TOnCompletion L;
    Fill(L, {8});
    EXPECT_EQ(CompatibilityNote(L, 99), u"Adding a Close SQL Zelvo command when this project finishes is not "
                                        u"compatible with running another project");
    EXPECT_TRUE(CompatibilityNote(L, 6).isEmpty());
    TOnCompletion C;
    Fill(C, {99});
    EXPECT_EQ(CompatibilityNote(C, 9),
              u"Adding a Run Project command is not compatible with closing SQL Zelvo when this project finishes");
}

struct TTextCase {
    const char* Name;
    int Action;
    const char* ItemName;
    const char* Expected;
};
void PrintTo(const TTextCase& C, std::ostream* Os) {
    *Os << C.Name;
}
class OnCompletionEditorTexts : public testing::TestWithParam<TTextCase> {};

// ItemName doubles as a switch for two actions: "to" with action 6 also fills the address, and a
// non-empty name with action 15 fills in a script of 60 characters, longer than the text the
// column shows.
TEST_P(OnCompletionEditorTexts, DetailsColumn) {
    TOnCompletion L;
    TCompleteItem* I = L.Add();
    I->ActionID = GetParam().Action;
    I->ItemName = QString::fromLatin1(GetParam().ItemName);
    if (GetParam().Action == 6 && I->ItemName == "to") I->EmailTo = "dba@x";
    if (GetParam().Action == 15 && !I->ItemName.isEmpty()) I->ExecScript = QString(60, u's');
    EXPECT_EQ(CompletionDetailText(*I), QString::fromLatin1(GetParam().Expected));
}

// The texts are compared exactly, so the trailing space in entries such as "Define Next Project "
// is part of the expected result.
INSTANTIATE_TEST_SUITE_P(
    OnCompletionEditor, OnCompletionEditorTexts,
    testing::Values(TTextCase{"Display", 0, "", "No Additional Options - Opens new script tab"},
                    TTextCase{"SaveUnset", 1, "", "Set a file name"},
                    TTextCase{"SaveSet", 1, "/tmp/out", "Save as example /tmp/out"},
                    TTextCase{"Execute", 2, "", "No Additional Options - Deploy changes after compare"},
                    TTextCase{"ReportUnset", 4, "", "Define report options"},
                    TTextCase{"EmailUnset", 6, "", "Define email options"},
                    TTextCase{"EmailSet", 6, "to", "Send email to dba@x"},
                    TTextCase{"NextUnset", 9, "", "Define Next Project "},
                    TTextCase{"SnapUnset", 11, "", "Define Snapshot Name "},
                    TTextCase{"CloseTab", 13, "", "No other options required"},
                    TTextCase{"Close", 99, "", "No other options required"},
                    TTextCase{"BulkUnset", 14, "", "Define Bulk Save details "},
                    TTextCase{"ScriptUnset", 15, "", "Define Exec Script details "},
                    TTextCase{"ScriptFirst50", 15, "x", "ssssssssssssssssssssssssssssssssssssssssssssssssss"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(OnCompletionEditor, SmallRules) {
    // Text that is not a number falls back to 60 seconds, while a negative number with blanks
    // around it is accepted as it is.
    EXPECT_EQ(WaitSeconds("abc"), 60);
    EXPECT_EQ(WaitSeconds(" -1 "), -1);
    // The two switches add up: the first contributes 1 and the second 16, so both together give
    // 17.
    EXPECT_EQ(BulkExportModeOf(true, true), 17);
    EXPECT_EQ(BulkExportModeOf(false, true), 16);
    EXPECT_EQ(BulkExportModeOf(true, false), 1);
    // The comma alone separates: the blank in "b c" stays, and the comma at the end adds no empty
    // entry.
    EXPECT_EQ(SetCommaText("a,b c,"), (QStringList{"a", "b c"}));
    TOnCompletion L;
    EXPECT_EQ(LogHint(L), u"Log file not set, default SQLZelvoLog.txt will be used.");
    L.LogFileName = "run.txt";
    EXPECT_EQ(LogHint(L), u"Log file:run.txt");
    // Each combo index must survive the trip into the list's log settings and back.
    for (int I : {0, 1, 2}) {
        ApplyLogCombo(L, I);
        EXPECT_EQ(LogComboIndex(L), I);
    }
    // A QComboBox without a selection has index -1, which has to leave logging off.
    ApplyLogCombo(L, -1);
    EXPECT_FALSE(L.ActiveLog);
    EXPECT_EQ(CompletionActionName(99), u"Close SQL Zelvo");
    EXPECT_EQ(CompletionActionName(16), u"Reserved for future");
}

class OnCompletionPage : public testing::Test {
protected:
    // GoogleTest runs this once, before it builds the first fixture object, so the libraries are
    // registered by the time the project and page members are constructed.
    static void SetUpTestSuite() { RegisterAllLibraries(); }
    void SetUp() override {
        // Collects the page's messages in Notes, so a refusal can be checked by its text.
        Page.Note = [this](const QString& M) { Notes << M; };
        Page.resize(900, 520);
    }
    void LoadOn(TBaseProject* P, TProjectListItem* Item = nullptr) { Page.Load(P, Item); }
    // A failed ASSERT leaves this helper but not the calling test. SelectAction returns false for
    // an action the loaded project kind does not offer, and then nothing is added.
    void Add(int Id) {
        ASSERT_TRUE(Page.SelectAction(Id)) << Id;
        Page.bAddObj->click();
    }
    // Refers to the project's own list, so a change made through the page is visible here without
    // saving.
    TOnCompletion& L() { return *Project.OnCompletion(); }

    // Declared before the page, so it is destroyed after it and the page does not outlive the
    // project it was loaded with.
    TSchemaCompareProject Project;
    TfOnCompletion Page;
    QStringList Notes;
};

TEST_F(OnCompletionPage, OffersTheActionsOfTheProjectKind) {
    TSchemaViewProject View;
    LoadOn(&View);
    EXPECT_EQ(Page.ChoiceNames(), (QStringList{"Generate Schema Report", "Email File", "Run Project after Load",
                                               "Save Snapshot", "Close Tab", "Execute a Script", "Close SQL Zelvo"}));
    Add(8);
    // The row shows the general action name, "after Compare", although the choice for this project
    // kind reads "after Load". A tab separates the action from its details.
    EXPECT_EQ(Page.GridRows(), QStringList{"Run Project after Compare\tDefine Next Project "});
    TSnapProject Snap;
    LoadOn(&Snap);
    EXPECT_EQ(Page.ChoiceNames(), (QStringList{"Email File", "Save Snapshot", "Close SQL Zelvo"}));
    TDataCompareProject Data;
    LoadOn(&Data);
    EXPECT_EQ(Page.cbType->count(), 11);
    EXPECT_EQ(Page.cbType->itemText(8), u"Bulk Data Export");
    // The other projects are locals that end with this test, while the page is a fixture member.
    // Loading the fixture's project last leaves the page on one that lives longer.
    LoadOn(&Project);
    EXPECT_EQ(Page.cbType->count(), 12);
    // Action 14 is the bulk export, which the data compare project offers and the schema compare
    // project does not.
    EXPECT_FALSE(Page.SelectAction(14));
}

TEST_F(OnCompletionPage, AddReplaceDeleteAndTheReSortButton) {
    LoadOn(&Project);
    // A child widget reports isVisible() as false until its window is shown, so the button checks
    // below depend on this.
    Page.show();
    Add(6);
    Add(0);
    EXPECT_TRUE(Page.bReSort->isVisible());
    Page.bReSort->click();
    EXPECT_EQ(Ids(L()), (QList<int>{0, 6}));
    EXPECT_FALSE(Page.bReSort->isVisible());
    Add(8);
    Add(99); // refused
    EXPECT_EQ(Notes.value(0), u"Adding a Close SQL Zelvo command when this project finishes is not compatible with "
                              u"running another project");
    EXPECT_EQ(Ids(L()), (QList<int>{0, 6, 8}));
    // Replace and delete work on the current row, here the entry with action 8 at index 2.
    Page.VTComplete->setCurrentIndex(Page.VTComplete->model()->index(2, 0));
    L().GetItem(2)->ItemName = "Other";
    ASSERT_TRUE(Page.SelectAction(9));
    Page.bOvrObj->click();
    EXPECT_EQ(Ids(L()), (QList<int>{0, 6, 9}));
    EXPECT_EQ(L().GetItem(2)->ItemName, u"Other") << "replace keeps the details";
    // The row stays current after the replacement, so this removes the action 9 just put there.
    Page.bDelRowObj->click();
    EXPECT_EQ(Ids(L()), (QList<int>{0, 6}));
    Page.cbActive->click();
    EXPECT_TRUE(L().Active);
    Page.bDelAllObj->click();
    EXPECT_EQ(L().Count(), 0);
}

// Attachments refer to other steps in two ways: by OCID in braces, or by position as in "File Item
// 0". A move must leave the first kind alone and renumber the second.
TEST_F(OnCompletionPage, ADragShiftsTheRowsAndTheAttachmentsFollow) {
    Fill(L(), {1, 3, 6, 10});
    for (int i = 0; i < 4; ++i)
        L().GetItem(i)->OCID = 10 + i;
    L().GetItem(2)->AttachmentList = ToCommaText({"Report x {11}", "File Item 0: a.sql", "other"});
    LoadOn(&Project);
    // Row 0 goes to the end and the others move up: {1, 3, 6, 10} becomes {3, 6, 10, 1}. The step
    // at index 0 is now at index 3, so "File Item 0" becomes "File Item 3".
    Page.MoveRow(0, 3);
    EXPECT_EQ(Ids(L()), (QList<int>{3, 6, 10, 1}));
    EXPECT_EQ(L().GetItem(3)->OCID, 10) << "the OCID goes with its action";
    // The renumbered entry now stands first, so the order of the attachments is not preserved by a
    // move.
    EXPECT_EQ(FromCommaText(L().GetItem(1)->AttachmentList),
              (QStringList{"File Item 3: a.sql", "Report x {11}", "other"}));
    // Moving a row onto itself, or to index 9 in a list of four, changes nothing.
    Page.MoveRow(3, 3);
    Page.MoveRow(0, 9);
    EXPECT_EQ(Ids(L()), (QList<int>{3, 6, 10, 1}));
}

TEST_F(OnCompletionPage, AttachmentsOnlyFromTheList) {
    Fill(L(), {1, 6});
    L().GetItem(0)->ItemName = "sync";
    L().GetItem(0)->OCID = 4711;
    L().LogFileName = "run";
    LoadOn(&Project);
    Page.SetLogAction(1);
    Page.show();
    Page.ChangeValue(1);
    ASSERT_EQ(Page.FEditing, L().GetItem(1));
    EXPECT_EQ(Page.lTxtTitle->text(), u"Email Details");
    // The choices are the log file and the step before the e-mail; the e-mail step itself at index
    // 1 is not offered.
    ASSERT_EQ(Page.cbAttach->count(), 2);
    EXPECT_EQ(Page.cbAttach->itemText(0), u"Log File:run");
    EXPECT_EQ(Page.cbAttach->itemText(1), u"Item 0: sync");
    // The combo is editable, so arbitrary text can be typed. Text that matches no entry must not
    // reach the attachment list.
    Page.cbAttach->setEditText("/etc/passwd");
    Page.bAttachAdd->click();
    Page.cbAttach->setEditText("Item 0: sync");
    Page.bAttachAdd->click();
    Page.cbAttach->setEditText("Log File:run");
    Page.bAttachAdd->click();
    Page.eAddress->setText("to@x");
    Page.cbTo->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so the
    // signal is sent by hand. The one address field then switches to the CC address, after "to@x"
    // has been kept as EmailTo.
    emit Page.cbTo->activated(1);
    Page.eAddress->setText("cc@x");
    Page.CloseDetails();
    TCompleteItem* E = L().GetItem(1);
    // What follows the colon is stored with an OCID in braces. "Item 0: sync" therefore keeps its
    // leading blank and takes 4711 from the step, while the log file gets 0.
    EXPECT_EQ(FromCommaText(E->AttachmentList), (QStringList{" sync {4711}", "run{0}"}));
    EXPECT_EQ(E->EmailTo, u"to@x");
    EXPECT_EQ(E->EmailCC, u"cc@x");
    EXPECT_EQ(Page.FEditing, nullptr);
}

TEST_F(OnCompletionPage, EachPanelWritesBack) {
    Fill(L(), {3, 14, 15, 8});
    TProjectList Projects;
    TProjectListItem* Me = Projects.Add();
    Me->ProjectName = "Me";
    Projects.Add()->ProjectName = "Next";
    Projects.Add()->ProjectName = "Later";
    // The project's own list entry is passed along so that it can be left out of the choice of
    // next projects further down.
    LoadOn(&Project, Me);
    Page.show();

    Page.ChangeValue(0);
    EXPECT_EQ(Page.lTxtTitle->text(), u"Report Details");
    EXPECT_EQ(Page.cbReport->currentText(), u"Schema Source Details");
    // The characters <, > and | are dropped from the name and the slash stays, which turns this
    // into "rep/orts".
    Page.eFileName->setText("rep/o<r>t|s");
    Page.cbReport->setCurrentIndex(1);
    Page.cbHideTab->setChecked(true);
    Page.cbOnError->setCurrentIndex(2);
    Page.seThreshold->setValue(3);
    Page.CloseDetails();
    TCompleteItem* R = L().GetItem(0);
    EXPECT_EQ(R->ItemName, u"rep/orts");
    EXPECT_EQ(R->PrintAction, paCoSchemaDetail);
    EXPECT_TRUE(R->HideTab);
    EXPECT_EQ(R->ErrorAction, caStopOnError);
    EXPECT_EQ(R->ErrorThreshold, 3);

    Page.ChangeValue(1);
    Page.eFolder->setText("out");
    Page.cbSideBySide->setChecked(true);
    Page.cbHtml->setChecked(true);
    Page.cbBulkStyle->setCurrentIndex(3);
    Page.CloseDetails();
    EXPECT_EQ(L().GetItem(1)->BulkExportMode, 17);
    EXPECT_EQ(L().GetItem(1)->BulkExportStyle, 3);

    Page.ChangeValue(2);
    Page.mScript->setPlainText("SELECT 1");
    // Not a number, so closing the panel stores the default of 60.
    Page.eWait->setText("abc");
    Page.CloseDetails();
    TCompleteItem* S = L().GetItem(2);
    EXPECT_EQ(S->ExecScriptWait, 60);
    // Closing the panel also refreshes the stored hash, which must match one computed from the
    // item as it now stands.
    EXPECT_EQ(S->ExecScriptHash, S->GetHashScript());
    EXPECT_FALSE(S->ExecScriptHash.isEmpty());

    Page.ChangeValue(3);
    QStringList Names;
    for (int i = 0; i < Page.lbProjects->count(); ++i)
        Names << Page.lbProjects->item(i)->text();
    EXPECT_EQ(Names, (QStringList{"Next", "Later"}));
    // Row 1 counts within the shortened list {"Next", "Later"}, so it means "Later" and not the
    // second entry of the project list.
    Page.lbProjects->setCurrentRow(1);
    Page.CloseDetails();
    EXPECT_EQ(L().GetItem(3)->ItemName, u"Later");

    // The log file uses the same name field as the report panel but belongs to the list as a
    // whole, not to a step. Here too the * is dropped and the slash kept.
    Page.ShowLogInfo();
    EXPECT_EQ(Page.lTxtTitle->text(), u"Log File");
    Page.eFileName->setText("logs/ru*n");
    Page.CloseDetails();
    EXPECT_EQ(L().LogFileName, u"logs/run");
    EXPECT_EQ(Page.bLogFolder->toolTip(), u"Log file:logs/run");
}

TEST_F(OnCompletionPage, Screenshot) {
    Project.WriteProjectName("Nightly");
    Fill(L(), {0, 1, 3, 6, 13});
    L().Active = true;
    L().GetItem(1)->ItemName = "%P-sync";
    L().GetItem(2)->ItemName = "%P-report";
    L().GetItem(3)->EmailTo = "dba@example.test";
    L().GetItem(3)->Subject = "Nightly compare";
    L().GetItem(3)->Body = "The nightly compare has finished.";
    L().LogFileName = "nightly_log";
    LoadOn(&Project);
    Page.SetLogAction(1);
    Page.resize(900, 640);
    Page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Page));
    Page.ChangeValue(3);
    Page.cbAttach->setEditText("Item 1: %P-sync");
    Page.bAttachAdd->click();
    QTest::qWait(50);
    // The details drop down in a popup of their own: drawn onto the page where they show.
    QPixmap Shot = Page.grab();
    {
        // The painter lives in a block of its own because it has to finish with the pixmap before
        // that is saved.
        QPainter P(&Shot);
        const QPoint At = Page.mapFromGlobal(Page.DropPanel->mapToGlobal(QPoint(0, 0)));
        // A popup that starts off the picture, or within 100 pixels of its right or bottom edge,
        // is drawn at 200 or 150 instead. In a shot 900 wide, x = 820 is above 800 and becomes
        // 200.
        P.drawPixmap(At.x() < 0 || At.x() > Shot.width() - 100 ? 200 : At.x(),
                     At.y() < 0 || At.y() > Shot.height() - 100 ? 150 : At.y(), Page.DropPanel->grab());
    }
    Shot.save(QStringLiteral("on_completion.png"));
    Page.CloseDetails();
}

// A user enters "Save Synchronize Script" named %P-sync and "Execute Synchronize Script" on the page, saves the
// project and runs it on the test server: the script lands in the script folder and the target is synchronised.
TEST(OnCompletionEditorMariaDB, EnteredStepsRunOnTheServer) {
    ZELVO_REQUIRE_MARIADB(Server);
    RegisterAllLibraries();
    RegisterMySQLLibrary();
    QTemporaryDir Dir;
    TTabHarness H;
    H.Settings.WriteProjectFolder(Dir.path() + "/");
    H.Settings.DoneFirstSchema = true;
    H.Settings.WriteHideStructureWarning(true);
    RegisterUICompareLibrary();
    RegisterUIScriptLibrary();
    // The folders are shared by the whole process, so a copy is kept and put back once the run is
    // over.
    const TCompletionFolders Saved = CompletionFolders();
    const QString Scripts = Dir.filePath("scripts");
    QDir().mkpath(Scripts);
    H.Settings.WriteScriptfolder(Scripts + "/");
    TStepper Stepper(*H.Mgr, H.PM.List);
    QList<int> Exits;
    // Records the exit code instead of ending the test program. The first entry is also the signal
    // that the wait below looks for.
    H.Mgr->Terminate = [&](int Code) { Exits.append(Code); };
    H.Mgr->CloseAllTabs = [] { return false; };

    // The target lacks the name column, so the synchronisation has to add it. Both later checks,
    // the script text and the insert, rest on that difference.
    TMySQLTestDb Src(Server), Tgt(Server);
    Src.Exec("CREATE TABLE items (id INT PRIMARY KEY, name VARCHAR(40))");
    Tgt.Exec("CREATE TABLE items (id INT PRIMARY KEY)");
    TProjectListItem* Item = H.AddItem("Road");
    {
        // The project and its page end with this block, before the run starts, so the run has to
        // work from what SaveProject wrote to disk.
        TSchemaCompareProject P;
        P.WriteFilePath(Dir.path());
        P.WriteProjectName("Road");
        P.WriteSourceType("TMySQLConnection");
        P.WriteTargetType("TMySQLConnection");
        P.CreateOptions();
        Src.Fill(*static_cast<TMySQLConnection*>(P.ReadSourceConnection()));
        Tgt.Fill(*static_cast<TMySQLConnection*>(P.ReadTargetConnection()));

        TfOnCompletion Page;
        Page.Load(&P, Item);
        Page.show();
        Page.cbActive->click();
        ASSERT_TRUE(Page.SelectAction(1));
        Page.bAddObj->click();
        Page.ChangeValue(0);
        // %P stands for the project name, so with "Road" the script is expected as Road-sync.sql.
        Page.eFileName->setText("%P-sync");
        Page.CloseDetails();
        ASSERT_TRUE(Page.SelectAction(2));
        Page.bAddObj->click();
        // Closing the program comes last, so its exit code arrives after the script has been saved
        // and executed.
        ASSERT_TRUE(Page.SelectAction(99));
        Page.bAddObj->click();
        EXPECT_EQ(Page.GridRows().size(), 3);
        ASSERT_TRUE(P.SaveProject()) << P.ProcessError.toStdString();
    }
    Item->ProjectFilename = Dir.filePath("Road.wkf");
    Item->SourceType = Item->TargetType = SettingsTypes::ctMySQL;
    Item->IsNew = false;
    Item->WriteSaved(true);
    Item->SourcePassword = Item->TargetPassword = Server.Password;
    SetAutomationMode(true);
    SetQuietMode(true);
    H.Mgr->Command(ttSchemaCompare, Item);
    // The result is kept rather than asserted at once, so that the modes, folders and tabs are
    // restored even when the wait runs out.
    const bool Ended = PumpUntil([&] { return !Exits.isEmpty(); }, 120000);
    SetAutomationMode(false);
    SetQuietMode(false);
    EditCompletionFolders() = Saved;
    // Goes from the last tab down, because closing one shifts the indexes after it. Tab 0 stays
    // open.
    for (int I = H.Bar.count() - 1; I > 0; --I)
        if (H.Mgr->RequestCloseTab(I)) H.Mgr->InternalCloseTab(I);
    PumpFor(20);
    ASSERT_TRUE(Ended) << Item->AlertMsg.toStdString();
    EXPECT_EQ(Exits, QList<int>{0});
    QFile Script(Scripts + "/Road-sync.sql");
    ASSERT_TRUE(Script.open(QIODevice::ReadOnly)) << QDir(Dir.path()).entryList().join(",").toStdString()
                                                  << H.Notes.join("|").toStdString() << Item->AlertMsg.toStdString();
    // Scripts are written in UTF-16: the ASCII letters with their zero bytes left out.
    EXPECT_TRUE(Script.readAll().replace('\0', "").contains("ADD COLUMN"));
    // The insert names the new column, so it can succeed only if the script was really executed on
    // the target.
    EXPECT_NO_THROW(Tgt.Exec("INSERT INTO items (id, name) VALUES (1, 'synced')"));
}

} // namespace
