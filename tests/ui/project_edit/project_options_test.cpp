/*
 * Checks the options page from its text helpers up to a compare on a MariaDB server whose result
 * depends on one option. The page shows a project's options as a tree of nodes; a change goes from
 * the node's text into the project's options object, and the tests read both ends to see that they
 * agree. In the fixture the message, question and file dialogs are replaced by callbacks, so a
 * test sets the chosen file beforehand and reads the notes afterwards. Global defaults and
 * completion folders are shared within the process, so tests that alter them put them back.
 */
#include "core/options/options.h"
#include "core/project/base_project.h"
#include "core/project/on_completion.h"
#include "core/settings/base_connection.h"
#include "mysql/mysql_library.h"
#include "startup/startup.h"
#include "tests/mysql/mysql_test_db.h"
#include "tests/shell/shell_test_support.h"
#include "tests/shell/tab_test_support.h"
#include "ui/compare/schema_compare_form.h"
#include "ui/compare/ui_compare_registration.h"
#include "ui/project_edit/project_options.h"
#include "ui/project_edit/ui_project_edit_registration.h"
#include "widgets/grad_button.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

struct TCaptionCase {
    const char* Name;
    const char* Caption;
};
void PrintTo(const TCaptionCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class ProjectOptionsCaption : public testing::TestWithParam<TCaptionCase> {};

// Captions are derived from the option names themselves, so these cases fix the splitting rules.
TEST_P(ProjectOptionsCaption, SplitsTheNameIntoWords) {
    EXPECT_EQ(OptionCaption(QString::fromLatin1(GetParam().Name)), QString::fromLatin1(GetParam().Caption));
}

// A capital after a lower-case letter starts a word, and a run of capitals stays together:
// "SQLServerVersion" splits only before "Version". An underscore becomes a blank or, at the end,
// disappears. "aBc" stays whole, and of two underscores the first is kept.
INSTANTIATE_TEST_SUITE_P(ProjectOptions, ProjectOptionsCaption,
                         testing::Values(TCaptionCase{"IgnoreCRLF", "Ignore CRLF"},
                                         TCaptionCase{"Default_AutoDelete", "Default Auto Delete"},
                                         TCaptionCase{"SQLServerVersion", "SQLServer Version"},
                                         TCaptionCase{"aBc", "aBc"}, TCaptionCase{"Keep__Two", "Keep_ Two"},
                                         TCaptionCase{"Ignore_tabs", "Ignore tabs"}, TCaptionCase{"End_", "End"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Texts step through closed cycles, of two or, for None, Header Only and All, of three. A text
// that belongs to no cycle comes back unchanged.
TEST(ProjectOptions, ValueTextsCycle) {
    const std::pair<const char*, const char*> Steps[] = {{"Yes", "No"},
                                                         {"No", "Yes"},
                                                         {"None", "Header Only"},
                                                         {"Header Only", "All"},
                                                         {"All", "None"},
                                                         {"Column Position", "Column Name"},
                                                         {"Column Name", "Column Position"},
                                                         {"Other", "Other"}};
    for (auto [From, To] : Steps)
        EXPECT_EQ(NextEnumText(QString::fromLatin1(From)), QString::fromLatin1(To)) << From;
    // Known identifiers get a readable text; one without a translation, such as "otSSView", is
    // shown as it is.
    EXPECT_EQ(EnumDisplayText("oiHeader"), u"Header Only");
    EXPECT_EQ(EnumDisplayText("scColumnName"), u"Column Name");
    EXPECT_EQ(EnumDisplayText("otSSView"), u"otSSView");
}

class ProjectOptionsPage : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllLibraries(); }
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        // Must be copied before the next line replaces the folder callback, since TearDown
        // restores from this copy.
        SavedFolders = CompletionFolders();
        // The callback captures the fixture, so it must not stay in the shared folders after the
        // test. TearDown takes it out.
        EditCompletionFolders().ProjectFolder = [this] { return Dir.path(); };
        // Both connection types are set before CreateOptions, and the options then come out as the
        // MySQL compare kind, which the assertion confirms.
        Project.WriteSourceType(QStringLiteral("TMySQLConnection"));
        Project.WriteTargetType(QStringLiteral("TMySQLConnection"));
        Project.CreateOptions();
        ASSERT_EQ(Project.ReadOptions()->OptionsType(), otMySQLComp);
        Page.Note = [this](const QString& M, TNoteKind) { Notes << M; };
        // Answers yes to every question and keeps its name, so a test can tell which questions
        // were asked.
        Page.Ask = [this](const QString& Name, const QString&, const QString&) {
            Asked << Name;
            return true;
        };
        // Serves saving and loading alike, so Chosen has to be set before either call.
        Page.ChooseFile = [this](bool) { return Chosen; };
        Page.resize(900, 640);
        Page.Load(TEditPageContext{nullptr, &Project, Project.ReadSourceConnection(), nullptr});
        Page.NowShow();
    }
    void TearDown() override { EditCompletionFolders() = SavedFolders; }

    // A missing name is reported as a failure and null is returned. Callers use the node straight
    // away, so they must pass the name of an option that is in the tree.
    TOptionNode* Node(const char* Name) {
        TOptionNode* N = Page.Tree().Find(QString::fromLatin1(Name));
        EXPECT_TRUE(N) << Name;
        return N;
    }
    QString Value(const char* Name) { return TOptionTree::ValueText(*Node(Name)); }
    // Reads the project's options object and not the tree, so it shows whether a change on the
    // page was really written through.
    bool CRLF() { return Project.ReadOptions()->ReadCompareOptions()->IgnoreCRLF(); }

    QTemporaryDir Dir;
    TCompletionFolders SavedFolders;
    TSchemaCompareProject Project;
    TfProjectOptions Page;
    QStringList Notes, Asked;
    QString Chosen;
};

TEST_F(ProjectOptionsPage, ShowsTheMySQLCompareTreeAndWritesCyclesBack) {
    const QStringList Rows = Page.VisibleRows();
    // Each row is the caption, a tab and the value. A group has no value, so its row ends with the
    // tab.
    EXPECT_TRUE(Rows.contains(QStringLiteral("Compare Options\t")));
    EXPECT_TRUE(Rows.contains(QStringLiteral("Ignore CRLF\t") + (CRLF() ? "Yes" : "No")));
    EXPECT_FALSE(Page.Tree().Find(QStringLiteral("OptionsType")));
    EXPECT_TRUE(Page.VT->isExpanded(Page.IndexOf(Node("CompareOptions"))));

    // Remembered so that the test holds whatever the default is: the first change flips the value
    // and the Space key flips it back.
    const bool Was = CRLF();
    Page.ChangeValue(Node("IgnoreCRLF"));
    EXPECT_EQ(CRLF(), !Was);
    // Space on the focused node does the same.
    Page.show();
    Page.VT->setCurrentIndex(Page.IndexOf(Node("IgnoreCRLF")));
    // The key is handled by the tree for its current node, so that node is selected and the tree
    // focused first.
    Page.VT->setFocus();
    QTest::keyClick(Page.VT, Qt::Key_Space);
    EXPECT_EQ(CRLF(), Was);
    EXPECT_EQ(Page.mHelp->toPlainText(), Node("IgnoreCRLF")->Data.HelpText);
}

TEST_F(ProjectOptionsPage, LinksActOnlyInTheirDirection) {
    TOptionNode* CRLFNode = Node("IgnoreCRLF");
    // Replaces the node's links for this test. A plain name follows when the option is switched to
    // Yes, a name ending in ! when it is switched to No; the comma at the end adds no link.
    CRLFNode->Data.LinkedList = QStringLiteral("IgnoreTabs,IgnoreSpaces!,");
    TBaseCompareOptions* C = Project.ReadOptions()->ReadCompareOptions();
    // Writes a value through the tree directly instead of through ChangeValue, to set up a
    // starting point without cycling.
    auto Set = [&](const char* Name, bool On) {
        TOptionNode* N = Node(Name);
        N->Data.StrResult = On ? "Yes" : "No";
        Page.Tree().WriteBack(*N, false);
    };
    Set("IgnoreCRLF", false);
    Set("IgnoreTabs", false);
    Set("IgnoreSpaces", true);
    Page.ChangeValue(CRLFNode); // Yes: the positive link follows, the negative one does not
    EXPECT_TRUE(C->IgnoreCRLF());
    EXPECT_TRUE(C->IgnoreTabs());
    EXPECT_TRUE(C->IgnoreSpaces());
    EXPECT_EQ(Value("IgnoreTabs"), u"Yes");
    // Sets the positive link to No so that the next change can show that it stays there.
    // IgnoreSpaces is still Yes from the start and has to turn to No.
    Set("IgnoreTabs", false);
    Page.ChangeValue(CRLFNode); // No: only the negative link
    EXPECT_FALSE(C->IgnoreCRLF());
    EXPECT_FALSE(C->IgnoreTabs());
    EXPECT_FALSE(C->IgnoreSpaces());
    EXPECT_EQ(Value("IgnoreSpaces"), u"No");
}

TEST_F(ProjectOptionsPage, ANonNumberLeavesAnIntegerAsItWas) {
    TOptionNode* N = Page.Tree().Find(QStringLiteral("IndentSpaces"));
    ASSERT_TRUE(N);
    // Without a list of choices the option is edited as text, so ChangeValue opens the editor
    // instead of moving to the next value.
    ASSERT_TRUE(N->Data.OptionsList.isEmpty());
    TScriptOptions* S = Project.ReadOptions()->ReadScriptOptions();
    const int Was = S->IndentSpaces();
    Page.show();
    Page.ChangeValue(N);
    ASSERT_EQ(Page.TextEditNode, N);
    EXPECT_EQ(Page.lTxtTitle->text(), u"Edit Indent Spaces");
    Page.eTxt->setText(QStringLiteral("four"));
    // The edit is accepted, but "four" is no number, so both the option and the text shown in the
    // node keep the earlier value. The same steps with "7" do change it.
    Page.CloseTextEdit(true);
    EXPECT_EQ(S->IndentSpaces(), Was);
    EXPECT_EQ(TOptionTree::ValueText(*N), QString::number(Was));
    Page.ChangeValue(N);
    Page.eTxt->setText(QStringLiteral("7"));
    Page.CloseTextEdit(true);
    EXPECT_EQ(S->IndentSpaces(), 7);
}

TEST_F(ProjectOptionsPage, FilterKeepsMatchingOptionsAndTheirGroups) {
    // Typed in lower case, yet it has to match "Ignore CRLF", and the group above the match has to
    // stay so that the match can be seen.
    Page.bFind->setText(QStringLiteral("crlf"));
    QTest::keyClick(Page.bFind, Qt::Key_Return);
    const QStringList Rows = Page.VisibleRows();
    EXPECT_TRUE(Rows.contains(QStringLiteral("Compare Options\t")));
    // The tab in the prefix ends the caption, so a longer caption that starts the same way does
    // not count.
    EXPECT_TRUE(std::any_of(Rows.begin(), Rows.end(), [](const QString& R) { return R.startsWith("Ignore CRLF\t"); }));
    EXPECT_FALSE(std::any_of(Rows.begin(), Rows.end(), [](const QString& R) { return R.startsWith("Ignore Tabs\t"); }));
    // The filter hides rows in the view and leaves the nodes in the tree, which is why Node still
    // finds the hidden option.
    EXPECT_TRUE(Page.VT->isRowHidden(Node("IgnoreTabs")->Row(), Page.IndexOf(Node("CompareOptions"))));
    Page.ApplyFilter(QString());
    EXPECT_FALSE(Page.VT->isRowHidden(Node("IgnoreTabs")->Row(), Page.IndexOf(Node("CompareOptions"))));
}

TEST_F(ProjectOptionsPage, SaveAndLoadRoundTripUnderTheirRootAndRefuseAnotherKind) {
    const bool Was = CRLF();
    Chosen = Dir.filePath("mine.xml");
    Page.ChangeValue(Node("IgnoreCRLF"));
    Page.SaveOptions();
    QFile F(Chosen);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    EXPECT_TRUE(F.readAll().contains("<SQLZelvoOptions>"));
    // Turns the option back after saving, so that loading has something to change. Starting from
    // No, the file holds Yes, the page goes back to No and the load brings Yes.
    Page.ChangeValue(Node("IgnoreCRLF"));
    EXPECT_EQ(CRLF(), Was);
    Page.LoadOptions();
    EXPECT_EQ(CRLF(), !Was);
    EXPECT_EQ(Value("IgnoreCRLF"), Was ? u"No" : u"Yes");

    // A file of SQL Server compare options changes nothing and names both kinds.
    TOptions Other;
    // Gives the second set of options another kind, so the file saved from its page has the right
    // root but does not fit the MySQL project.
    Other.WriteOptionsType(otSSComp);
    TfProjectOptions OtherPage;
    OtherPage.ChooseFile = [&](bool) { return Dir.filePath("ss.xml"); };
    OtherPage.Load();
    OtherPage.SetOptions(&Other);
    OtherPage.SaveOptions();
    Chosen = Dir.filePath("ss.xml");
    Page.LoadOptions();
    EXPECT_EQ(CRLF(), !Was);
    // The valid save and load before this raised no note, so the single one comes from the refused
    // file.
    ASSERT_EQ(Notes.size(), 1);
    EXPECT_TRUE(Notes[0].contains(TOptions::OptionTypeAsText(otMySQLComp))) << Notes[0].toStdString();
    EXPECT_TRUE(Notes[0].contains(QStringLiteral("The loaded options are ") + TOptions::OptionTypeAsText(otSSComp)));
    // A damaged file is a note, not a crash.
    QFile Bad(Dir.filePath("bad.xml"));
    ASSERT_TRUE(Bad.open(QIODevice::WriteOnly));
    // The text breaks off inside a tag and is not well-formed XML. Loading it must add one more
    // note and leave the options untouched.
    Bad.write("<SQLZelvoOptions><Compare");
    Bad.close();
    Chosen = Bad.fileName();
    Page.LoadOptions();
    EXPECT_EQ(Notes.size(), 2);
    EXPECT_EQ(CRLF(), !Was);
}

// Revert goes back to the saved global defaults and not to the value the project started with.
// Starting from No: Yes is made the default, the page returns to No, and Revert gives Yes.
TEST_F(ProjectOptionsPage, MakeGlobalDefaultIsWhereNewProjectsStartAndRevertReturnsThere) {
    const bool Was = CRLF();
    Page.ChangeValue(Node("IgnoreCRLF"));
    Page.MakeGlobalDefault();
    EXPECT_EQ(Asked, QStringList{"ImportLegacy3"});
    EXPECT_EQ(Notes, QStringList{"Global options have been saved"});
    const QString File = Dir.filePath(TOptions::GlobalFileName(otMySQLComp));
    EXPECT_TRUE(File.endsWith("Zelvo_GO_MYComp.xml") || File.contains("Zelvo_GO_")) << File.toStdString();
    EXPECT_TRUE(QFile::exists(File));

    // A new project of the kind starts from it.
    TOptions Fresh;
    // The kind selects the file and the folder says where it lies, so both are set before the
    // defaults are loaded.
    Fresh.WriteOptionsType(otMySQLComp);
    Fresh.SetExternalFolder(Dir.path());
    Fresh.LoadDefaults();
    EXPECT_EQ(Fresh.ReadCompareOptions()->IgnoreCRLF(), !Was);

    Page.ChangeValue(Node("IgnoreCRLF"));
    EXPECT_EQ(CRLF(), Was);
    Page.Revert();
    EXPECT_EQ(CRLF(), !Was);
    EXPECT_EQ(Value("IgnoreCRLF"), Was ? u"No" : u"Yes");

    // Put the cached defaults back for the other tests of this binary.
    Page.ChangeValue(Node("IgnoreCRLF"));
    Page.MakeGlobalDefault();
}

TEST_F(ProjectOptionsPage, Screenshot) {
    Page.resize(820, 720);
    Page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Page));
    Page.VT->setCurrentIndex(Page.IndexOf(Node("IgnoreCRLF")));
    Page.VT->scrollTo(Page.IndexOf(Node("IgnoreCRLF")));
    QTest::qWait(50);
    // Selecting the node must have filled the help text, otherwise the picture would show an empty
    // help box.
    EXPECT_FALSE(Page.mHelp->toPlainText().isEmpty());
    Page.grab().save(QStringLiteral("project_options.png"));
}

// A new user switches "Ignore Collation" with Space on a project whose two databases differ only in one table's
// collation, saves it and runs it on the test server: nothing differs. Back to No, that table differs.
TEST(ProjectOptionsMariaDB, IgnoreCollationSwitchedOnThePageDecidesTheCompare) {
    ZELVO_REQUIRE_MARIADB(Server);
    RegisterAllLibraries();
    RegisterMySQLLibrary();
    QTemporaryDir Dir;
    TTabHarness H;
    H.Settings.WriteProjectFolder(Dir.path() + "/");
    H.Settings.DoneFirstSchema = true;
    RegisterUICompareLibrary();
    TMySQLTestDb Src(Server), Tgt(Server);
    Src.Exec(
        "CREATE TABLE items (id INT PRIMARY KEY, name VARCHAR(40)) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci");
    // The same columns as in the source; the table collation alone differs, so one option decides
    // between no difference and one.
    Tgt.Exec("CREATE TABLE items (id INT PRIMARY KEY, name VARCHAR(40)) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin");
    TSchemaCompareProject P;
    P.WriteFilePath(Dir.path());
    P.WriteProjectName("Road");
    P.WriteSourceType("TMySQLConnection");
    P.WriteTargetType("TMySQLConnection");
    P.CreateOptions();
    Src.Fill(*static_cast<TMySQLConnection*>(P.ReadSourceConnection()));
    Tgt.Fill(*static_cast<TMySQLConnection*>(P.ReadTargetConnection()));
    // The item already points at Road.wkf, the file that P writes when it is saved. No run may
    // come before the first save.
    TProjectListItem* Item = H.AddSavedMySQLItem("Road", Dir.filePath("Road.wkf"));

    TfProjectOptions Page;
    Page.Note = nullptr;
    Page.Load(TEditPageContext{Item, &P, P.ReadSourceConnection(), P.ReadTargetConnection()});
    Page.resize(800, 600);
    Page.show();
    Page.NowShow();
    TOptionNode* Node = Page.Tree().Find(QStringLiteral("IgnoreCollation"));
    ASSERT_TRUE(Node);
    // Presses Space only when the value is not yet the wanted one, so the result does not depend
    // on the default. The project is saved in either case, because the run works from the saved
    // project.
    auto SetWithSpace = [&](const char* Want) {
        Page.VT->setCurrentIndex(Page.IndexOf(Node));
        Page.VT->setFocus();
        if (TOptionTree::ValueText(*Node) != QLatin1String(Want)) QTest::keyClick(Page.VT, Qt::Key_Space);
        EXPECT_EQ(TOptionTree::ValueText(*Node), QLatin1String(Want));
        ASSERT_TRUE(P.SaveProject()) << P.ProcessError.toStdString();
    };
    // The differing items after a run of the saved project.
    auto Run = [&]() -> QString {
        Item->SourcePassword = Item->TargetPassword = Server.Password;
        H.Mgr->Command(ttSchemaCompare, Item);
        TTabItem* T = H.Mgr->GetTab(H.Mgr->FindTab(Item, ttSchemaCompare));
        auto* F = T ? qobject_cast<TfSchemaCompare*>(T->Form) : nullptr;
        if (!F) return QStringLiteral("no compare tab");
        PumpUntil([&] { return !Item->Running; }, 60000);
        // The counts are read from the form's labels before the tabs are closed, as the form
        // belongs to its tab.
        const QString Result =
            Item->AlertMsg + u'|' + F->iAdded->text() + u'|' + F->iDiff->text() + u'|' + F->iDelete->text();
        // Closes the compare tab, from the last index down, so that the second run starts afresh.
        // Tab 0 stays.
        for (int I = H.Bar.count() - 1; I > 0; --I)
            if (H.Mgr->RequestCloseTab(I)) H.Mgr->InternalCloseTab(I);
        PumpFor(20);
        return Result;
    };
    SetWithSpace("Yes");
    EXPECT_TRUE(P.ReadOptions()->ReadTableOptions()->IgnoreCollation());
    // The parts are the alert text and then the added, different and deleted counts. The blank
    // before each number comes from the label text and must match.
    EXPECT_EQ(Run(), u"Schema Compare Complete| 0| 0| 0");
    SetWithSpace("No");
    // The databases are unchanged; after the switch to No the table with the other collation is
    // counted once, as different and not as added or deleted.
    EXPECT_EQ(Run(), u"Schema Compare Complete| 0| 1| 0");
}

} // namespace
