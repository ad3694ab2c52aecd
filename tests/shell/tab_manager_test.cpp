/*
 * Tests the tab manager on a harness with a bare tab bar, a project list and recorded notes in
 * place of the main window. Tests register builders, which make the form for a kind of tab, then
 * give the manager commands and look at positions, captions and IDs. An ID stays with its tab
 * while its index can shift, and the project manager's tab has ID 0. Errors from tab work arrive
 * as messages, so a test that expects one creates a recorder first and pumps the event loop. The
 * last test closes a tab underneath a modal dialog.
 */
#include "core/base/errors.h"
#include "core/project/base_project.h"
#include "core/project/data_compare_project.h"
#include "core/project/message_ids.h"
#include "tests/shell/project_manager_stand_in.h"
#include "tests/shell/shell_test_support.h"
#include "tests/shell/tab_test_support.h"

#include "shell/project_manager_form.h"
#include "shell/remember_dialog.h"
#include "widgets/drop_down.h"
#include "widgets/grad_button.h"
#include "widgets/grad_panel.h"
#include "widgets/msg_dialog.h"

#include <QAction>
#include <QDir>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(TabManager, FindTabNeedsTwoTabsAndMatchesByKind) {
    TTabHarness H;
    TProjectListItem* A = H.AddItem("A");
    TProjectListItem* B = H.AddItem("B");
    H.PlainBuilder(ttProjectEdit);
    ASSERT_EQ(H.Bar.count(), 1);
    // Only the project manager's tab: nothing is found for any item or kind.
    EXPECT_EQ(H.Mgr->FindTab(A, ttProjectEdit), -1);
    // No item and all three switches on is the widest search there is. It still gives -1, so the
    // project manager's tab is not offered as a match.
    EXPECT_EQ(H.Mgr->FindTab(nullptr, ttProjectEdit, true, true, true), -1);

    H.Mgr->Command(ttProjectEdit, A);
    ASSERT_EQ(H.Bar.count(), 2);
    // The index 1 is only a position. The ID is what FindTab returns and what SelectTab and
    // CloseTab take, with -1 for no tab.
    const int ID = TTabManager::IDOf(&H.Bar, 1);
    EXPECT_GT(ID, 0);
    EXPECT_EQ(H.Mgr->FindTab(A, ttProjectEdit), ID);
    EXPECT_EQ(H.Mgr->FindTab(A, ttSchemaCompare), -1);
    EXPECT_EQ(H.Mgr->FindTab(A, ttSchemaCompare, true), ID); // any type takes the editor
    // The switches widen the kind of tab, not the owner: A's editor is open, but it is no match
    // for B.
    EXPECT_EQ(H.Mgr->FindTab(B, ttProjectEdit, true, true, true), -1);
    EXPECT_EQ(H.Bar.currentIndex(), 1); // the new tab is selected
    EXPECT_EQ(TTabManager::IDOf(&H.Bar, 0), 0);
}

// The start-up alerts stand at positions 0 and 2, with others between and after them. Removing s1
// moves s2 to position 1, so the removal has to cope with shifting indexes, and l1, l2 and l3 must
// keep their order.
TEST(TabManager, ResetAlertsOfOneTypeKeepsTheRestInOrder) {
    TTabHarness H;
    H.Mgr->AddAlert("s1", atStartup);
    H.Mgr->AddAlert("l1", atLoadProject);
    H.Mgr->AddAlert("s2", atStartup);
    H.Mgr->AddAlert("l2", atLoadProject);
    H.Mgr->AddAlert("l3", atLoadProject);
    H.Mgr->ResetAlerts(atStartup);
    EXPECT_EQ(H.Mgr->AlertTexts(), QStringList({"l1", "l2", "l3"}));
    // All remaining alerts go into one note, one per line, and not into a note each.
    H.Mgr->ShowAlerts();
    EXPECT_EQ(H.Notes, QStringList({"l1\nl2\nl3"}));
    H.Mgr->ResetAlerts(atLoadProject);
    H.Notes.clear();
    H.Mgr->ShowAlerts();
    EXPECT_TRUE(H.Notes.isEmpty()); // an empty list shows nothing
}

// Qt sends currentChanged only when the index really changes. Command has already selected the
// tab, so both SelectTab calls below ask for the current one, and the manager itself has to make
// the signal come out again. Two calls therefore have to give two signals.
TEST(TabManager, SelectingTheSelectedTabRunsTheSelectionAgain) {
    TTabHarness H;
    H.PlainBuilder(ttProjectEdit);
    H.Mgr->Command(ttProjectEdit, H.AddItem("A"));
    const int ID = TTabManager::IDOf(&H.Bar, 1);
    int Selections = 0;
    QObject::connect(&H.Bar, &QTabBar::currentChanged, [&](int) { ++Selections; });
    EXPECT_TRUE(H.Mgr->SelectTab(ID));
    EXPECT_TRUE(H.Mgr->SelectTab(ID));
    EXPECT_EQ(Selections, 2);
    EXPECT_EQ(H.Bar.currentIndex(), 1);
    // FindTab gives -1 when there is no tab, so its result can be handed straight to SelectTab,
    // which answers false. An ID that is not on the bar, such as 999, is treated the same.
    EXPECT_FALSE(H.Mgr->SelectTab(-1));
    EXPECT_FALSE(H.Mgr->SelectTab(999));
}

TEST(TabManager, HiddenTabKeepsItsFormInTheUnseenList) {
    TTabHarness H;
    H.PlainBuilder(ttDataScript, true);
    TProjectListItem* A = H.AddItem("A");
    // NewTab returns 0 for a tab that is not to be shown as well as for one that failed. The two
    // flags tell the cases apart: here CancelTabShow is set and TabFailed is not.
    EXPECT_EQ(H.Mgr->NewTab(ttDataScript, A), 0);
    EXPECT_TRUE(H.Mgr->CancelTabShow);
    EXPECT_FALSE(H.Mgr->TabFailed);
    EXPECT_EQ(H.Bar.count(), 1);
    ASSERT_EQ(H.Mgr->UnseenTabItems().size(), 1u);
    // The form was built and is kept alive by its entry in the unseen list, so work on it can go
    // on without a tab. The entry stays until ClearUnseenTabs drops it.
    EXPECT_NE(H.Mgr->UnseenTabItems().front()->Form, nullptr);
    EXPECT_EQ(H.Mgr->FindInUnseen(A, true), H.Mgr->UnseenTabItems().front().get());
    H.Mgr->ClearUnseenTabs();
    EXPECT_TRUE(H.Mgr->UnseenTabItems().empty());
}

// Nothing is registered for ttSnapshot, so no form can be made. The bar must be left with just the
// project manager's tab, and the reason goes out as an error message.
TEST(TabManager, KindWithoutBuilderIsAFormFailure) {
    TTabHarness H;
    TBusRecorder Master("TestMaster");
    EXPECT_EQ(H.Mgr->NewTab(ttSnapshot, H.AddItem("A")), 0);
    EXPECT_TRUE(H.Mgr->TabFailed);
    EXPECT_EQ(H.Bar.count(), 1);
    // The error comes through the event loop and is not there yet when NewTab returns.
    ASSERT_TRUE(PumpUntil([&] { return !Master.Errors.isEmpty(); }));
    EXPECT_EQ(Master.Errors.front(), "Cannot create a new tab - form failure");
}

TEST(TabManager, ResizeTabsShortensOnlyTheLongCaptions) {
    TTabHarness H;
    // 400 pixels are too few for the six tabs opened here, so ResizeTabs has to shorten something.
    H.Bar.resize(400, 30);
    H.PlainBuilder(ttProjectEdit);
    const QString Long = QString("A very long project name indeed").repeated(2);
    H.Mgr->Command(ttProjectEdit, H.AddItem(Long));
    for (const char* N : {"B", "C", "D", "E"})
        H.Mgr->Command(ttProjectEdit, H.AddItem(N));
    H.Mgr->ResizeTabs();
    const QString Cut = H.Bar.tabText(1);
    // Long has 62 characters. Half of that times 1.25 is 38.75, cut to 38, and less 1 leaves 37
    // characters of the name before the two dots.
    EXPECT_EQ(Cut, Long.left(int(Long.length() / 2 * 1.25) - 1) + "..");
    EXPECT_EQ(H.Bar.tabText(2), "B");
    // A resize can come many times. If a shortened caption were shortened again, it would lose
    // more of the name with each one.
    H.Mgr->ResizeTabs();
    EXPECT_EQ(H.Bar.tabText(1), Cut); // shortened captions stay as they are
}

TEST(TabManager, ClosingABusyScriptTabThatIsNotSelectedOnlySelectsIt) {
    TTabHarness H;
    H.PlainBuilder(ttScript);
    H.PlainBuilder(ttProjectEdit);
    TProjectListItem* A = H.AddItem("A");
    // A script tab needs a schema compare run on its item; without this line the test would not
    // get its tab.
    A->RunProject = std::make_unique<TSchemaCompareProject>();
    H.Mgr->Command(ttScript, A);
    ASSERT_EQ(H.Bar.count(), 2);
    const int ScriptID = TTabManager::IDOf(&H.Bar, 1);
    A->Scripting = true;
    H.Mgr->SelectTab(0);
    // True does not mean that the tab is gone. The request counts as handled although it only
    // brought the busy tab to the front, so the number of tabs has to be checked as well.
    EXPECT_TRUE(H.Mgr->CloseTab(ScriptID));
    EXPECT_EQ(H.Bar.count(), 2);
    EXPECT_EQ(H.Bar.currentIndex(), 1);
    // Selected now, the same request closes it.
    A->Scripting = false;
    EXPECT_TRUE(H.Mgr->CloseTab(ScriptID));
    EXPECT_EQ(H.Bar.count(), 1);
}

// Closing goes in two steps. KillTab disables the tab, lists its ID and leaves the project
// manager's tab selected; ClearActiveKill then removes it from the bar. Between the two the tab
// still counts and still has its index.
TEST(TabManager, KilledTabIsDisabledUntilTheKillListIsCleared) {
    TTabHarness H;
    H.PlainBuilder(ttProjectEdit);
    TProjectListItem* A = H.AddItem("A");
    H.Mgr->Command(ttProjectEdit, A);
    const int ID = TTabManager::IDOf(&H.Bar, 1);
    H.Mgr->KillTab(A, ttProjectEdit);
    EXPECT_FALSE(H.Bar.isTabEnabled(1));
    EXPECT_EQ(H.Mgr->ActiveKillTabs(), QList<int>{ID});
    EXPECT_EQ(H.Bar.currentIndex(), 0);
    H.Mgr->ClearActiveKill();
    EXPECT_EQ(H.Bar.count(), 1);
    EXPECT_TRUE(H.Mgr->ActiveKillTabs().isEmpty());
}

TEST(TabManager, ErrorsOfTabWorkReachTheErrorHandlerAndTheWorkGoesOn) {
    // A run form whose result cannot be shown.
    class TBrokenRunForm : public TFakeRunForm {
    public:
        // ShowRunResult calls this when it shows a finished run, so the exception comes up in the
        // middle of the manager's own work.
        void Load() override { throw EZelvoError(QStringLiteral("load broke")); }
    };
    TTabHarness H;
    TBusRecorder Master("TestMaster");
    RegisterTabBuilder(ttSchemaCompare,
                       [](TTabManager&, TTabItem& T, TProjectListItem*, int) { T.Form = new TBrokenRunForm; });
    H.PlainBuilder(ttProjectEdit);
    TProjectListItem* A = H.AddItem("A");
    A->RunProject = std::make_unique<TSchemaCompareProject>();
    H.Mgr->NewTab(ttSchemaCompare, A);
    H.Mgr->ShowRunResult(A);
    // A form that cannot answer its close query does not keep its tab.
    H.Mgr->Command(ttProjectEdit, A);
    TTabItem* Edit = H.Mgr->GetTab(H.Mgr->FindTab(A, ttProjectEdit));
    // FindTab may have given -1, and the lines below need a real tab entry.
    ASSERT_TRUE(Edit);
    Edit->CanClose = []() -> bool { throw EZelvoError(QStringLiteral("query broke")); };
    // RequestCloseTab takes an index, hence the way back from the ID. An exception in the close
    // query counts as a yes; if it counted as a no, a broken form could never be closed.
    EXPECT_TRUE(H.Mgr->RequestCloseTab(H.Mgr->IndexOfID(Edit->TabID)));
    // Both errors must arrive, in the order they happened. Each starts with the name of the work
    // that failed, followed by the text of the exception.
    ASSERT_TRUE(PumpUntil([&] { return Master.Errors.size() == 2; }));
    EXPECT_EQ(Master.Errors, QStringList({"Show Run Result\r\nload broke", "Tab Close Query\r\nquery broke"}));
}

TEST(TabCommands, EditorChangeMessageRenamesTheEditorTab) {
    TTabHarness H;
    H.PlainBuilder(ttProjectEdit);
    TProjectListItem* A = H.AddItem("Alpha");
    TProjectListItem* B = H.AddItem("Beta");
    H.Mgr->Command(ttProjectEdit, A);
    H.Mgr->Command(ttProjectEdit, B);
    A->ProjectName = "Alpha Renamed";
    // 5 January 2026, 14:07, as a day count.
    A->WriteLastSaved(double(QDate(1899, 12, 30).daysTo(QDate(2026, 1, 5))) + (14 * 60 + 7) / 1440.0);
    // The message names the item by its ID, and the manager finds the editor tab from that. It is
    // handled during the broadcast, so the captions can be read without running the event loop.
    BroadcastToForms(MakeMessageRec(ZM_EditFormChanged, 1, A->ID), false);
    BroadcastToForms(MakeMessageRec(ZM_EditFormChanged, 0, B->ID), false);
    const int IA = H.Mgr->IndexOfID(H.Mgr->FindTab(A, ttProjectEdit));
    const int IB = H.Mgr->IndexOfID(H.Mgr->FindTab(B, ttProjectEdit));
    EXPECT_EQ(H.Bar.tabText(IA), "Edit Alpha Renamed");
    // The stored value is 46027 days after 30 December 1899 plus 847/1440 of a day, about 0.588.
    // That reads back as 14:07 on 5 January 2026 and is shown on a 12-hour clock.
    EXPECT_EQ(H.Bar.tabToolTip(IA), "Project Last Changed 05-Jan-2026 02:07 pm");
    EXPECT_EQ(H.Bar.tabText(IB), "Edit Beta");
    // Nothing was written as the last save of Beta, so the tip has a text of its own and no date
    // counted from zero.
    EXPECT_EQ(H.Bar.tabToolTip(IB), "Project never saved");
    // An item without an editor tab changes no tab.
    TProjectListItem* C = H.AddItem("Gamma");
    BroadcastToForms(MakeMessageRec(ZM_EditFormChanged, 1, C->ID), false);
    EXPECT_EQ(H.Bar.count(), 3);
    EXPECT_EQ(H.Bar.tabText(0), "Project Manager");
}

// Checks which tab takes over when one is about to close. The choice depends on the kind of the
// closing tab, on whose tabs are open and on their order on the bar.
TEST(TabCommands, ClosingTabsSelectTheTabThatBelongsWithThem) {
    TTabHarness H;
    H.PlainBuilder(ttProjectEdit);
    H.PlainBuilder(ttSchemaCompare);
    H.PlainBuilder(ttScript);
    TProjectListItem* A = H.AddItem("A");
    TProjectListItem* B = H.AddItem("B");
    A->RunProject = std::make_unique<TSchemaCompareProject>();
    H.Mgr->Command(ttProjectEdit, A);
    H.Mgr->NewTab(ttSchemaCompare, A);
    H.Mgr->Command(ttScript, A);
    H.Mgr->Command(ttProjectEdit, B);
    const int Edit = H.Mgr->FindTab(A, ttProjectEdit), Cmp = H.Mgr->FindTab(A, ttSchemaCompare);
    const int Script = H.Mgr->FindTab(A, ttScript), EditB = H.Mgr->FindTab(B, ttProjectEdit);
    // The bar now holds the project manager, A's editor, A's compare, A's script and B's editor,
    // at 0 to 4. The expected results below hold only for this order.
    ASSERT_EQ(QList<int>({H.Mgr->IndexOfID(Edit), H.Mgr->IndexOfID(Cmp), H.Mgr->IndexOfID(Script)}),
              QList<int>({1, 2, 3}));
    // Selects the tab, lets SelectAssociate choose the next one and returns that one's ID. Nothing
    // is closed, so the same bar serves every case.
    const auto SelectedAfter = [&](int Closing) {
        H.Mgr->SelectTab(Closing);
        H.Mgr->SelectAssociate(Closing);
        return TTabManager::IDOf(&H.Bar, H.Bar.currentIndex());
    };
    EXPECT_EQ(SelectedAfter(Script), Cmp);   // an output tab: its run tab, not its editor
    EXPECT_EQ(SelectedAfter(Cmp), Edit);     // another tab: the item's rightmost tab that is not an output
    EXPECT_EQ(SelectedAfter(EditB), Script); // none of its own: the tab to its left, of another item
    H.Bar.setTabEnabled(H.Mgr->IndexOfID(Cmp), false);
    EXPECT_EQ(SelectedAfter(Script), 0); // a disabled (closing) tab is not taken; the left one is the item's own
    // Going to the associate walks left only.
    EXPECT_TRUE(H.Mgr->GotoAssociate(Script, ttProjectEdit));
    EXPECT_EQ(TTabManager::IDOf(&H.Bar, H.Bar.currentIndex()), Edit);
    // From the editor at 1 only the project manager's tab lies to the left. The script tab at 3 is
    // on the right and is not found.
    EXPECT_FALSE(H.Mgr->GotoAssociate(Edit, ttScript));
}

TEST(TabManager, OnlyTheShownTabsActionsAreLive) {
    TTabHarness H;
    TBusRecorder Master("TestMaster");
    // The host widget is where the manager puts the actions of the tab being shown.
    H.Mgr->SetMasterActionMan(&H.Host);
    QMap<TProjectListItem*, int> Hits;
    QMap<TProjectListItem*, QAction*> Actions;
    RegisterTabBuilder(ttProjectEdit, [&](TTabManager&, TTabItem& T, TProjectListItem* P, int) {
        T.Form = new QWidget;
        T.ProjectItem = P;
        // Both forms use the same key: only one may be live at a time.
        auto* A = new QAction(T.Form);
        A->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
        // With this context a key works only while the focus is in the widget that holds the
        // action or in a child of it. Moving an action from its form to the host is therefore what
        // turns its key on. Were both actions on the host, Qt would call the key ambiguous and
        // trigger neither.
        A->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        T.Form->addAction(A);
        QObject::connect(A, &QAction::triggered, [&Hits, P] { ++Hits[P]; });
        Actions[P] = A;
    });
    TProjectListItem* A = H.AddItem("A");
    TProjectListItem* B = H.AddItem("B");
    H.Mgr->Command(ttProjectEdit, A);
    H.Mgr->Command(ttProjectEdit, B);
    const int IDA = H.Mgr->FindTab(A, ttProjectEdit), IDB = H.Mgr->FindTab(B, ttProjectEdit);
    // The main window's stand-in, with the focus inside it.
    H.Host.setFocusPolicy(Qt::StrongFocus);
    H.Host.show();
    H.Host.activateWindow();
    // Shortcuts work only in an active window, so without this wait the key presses below could be
    // lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&H.Host));
    H.Host.setFocus();

    // The first ID is the tab being left, the second the one being shown. The actions of the shown
    // form move over to the host, and its own list is empty until the tab is left again.
    H.Mgr->UpdateTabDetail(0, IDA);
    EXPECT_EQ(H.Host.actions(), QList<QAction*>{Actions[A]});
    EXPECT_TRUE(H.Mgr->GetTab(IDA)->Form->actions().isEmpty());
    QTest::keyClick(&H.Host, Qt::Key_K, Qt::ControlModifier);
    H.Mgr->UpdateTabDetail(IDA, IDB);
    EXPECT_EQ(H.Host.actions(), QList<QAction*>{Actions[B]});
    EXPECT_EQ(H.Mgr->GetTab(IDA)->Form->actions(), QList<QAction*>{Actions[A]}); // back on its own form
    QTest::keyClick(&H.Host, Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(&H.Host, Qt::Key_K, Qt::ControlModifier);
    // One press came while A was shown and two while B was. A press that reached the wrong form,
    // or both, would change one of these numbers.
    EXPECT_EQ(Hits.value(A), 1);
    EXPECT_EQ(Hits.value(B), 2);
    // A form that goes takes its actions with it.
    H.Mgr->CloseTab(IDB);
    // The closed form is deleted by a deferred delete event, which is carried out here. The action
    // is a child of the form and dies with it, and Qt then takes it off the host's list.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(H.Host.actions().isEmpty());
    // The tab being left no longer exists at this point. Its ID finds nothing, and the actions of
    // A still have to move to the host.
    H.Mgr->UpdateTabDetail(IDB, IDA);
    EXPECT_EQ(H.Host.actions(), QList<QAction*>{Actions[A]});
    // The wait ends at exactly three messages, the number of UpdateTabDetail calls made above.
    ASSERT_TRUE(PumpUntil([&] { return Master.Count(ZM_ChangeAppEv, 0) == 3; }));
}

// The builder gives the main button a frame and an opaque face, the opposite of what is expected
// below, so those values can only come from the manager. The look is applied while the tab is
// being made; the test itself asks for nothing more.
TEST(TabManager, ButtonPanelsGetTheCommonLook) {
    TTabHarness H;
    RegisterTabBuilder(ttProjectEdit, [](TTabManager&, TTabItem& T, TProjectListItem* P, int) {
        T.Form = new QWidget;
        T.ProjectItem = P;
        auto* PM = new TGradPanel(T.Form);
        PM->setObjectName("PM");
        auto* Main = new TGradButton(PM);
        Main->setObjectName("bMain");
        Main->IsMainButton = true;
        Main->SetShowFrame(true);
        Main->SetTransparent(false);
        auto* Drop = new TPanelDropButton(PM);
        Drop->setObjectName("bDrop");
        Drop->IsMainButton = true;
        auto* Plain = new TGradButton(PM);
        Plain->setObjectName("bPlain");
        Plain->setFixedHeight(22);
    });
    H.Mgr->Command(ttProjectEdit, H.AddItem("A"));
    QWidget* Form = H.Mgr->ItemAt(1)->Form;
    auto* PM = Form->findChild<QWidget*>("PM");
    auto* Main = Form->findChild<TGradButton*>("bMain");
    // Found through its base class, since a TPanelDropButton is a TGradButton as well.
    auto* Drop = Form->findChild<TGradButton*>("bDrop");
    auto* Plain = Form->findChild<TGradButton*>("bPlain");
    EXPECT_EQ(PM->height(), 65);
    EXPECT_EQ(Main->geometry().top(), 4);
    // Top 4 and height 58 end at 62, which leaves 3 pixels free at the bottom of the 65 pixel
    // panel.
    EXPECT_EQ(Main->height(), 58);
    EXPECT_FALSE(Main->ShowFrame());
    EXPECT_TRUE(Main->Transparent());
    EXPECT_EQ(Main->font().pixelSize(), 15);
    EXPECT_EQ(Main->ButtonHotColor.StartColor(), QColor(255, 253, 235));
    EXPECT_EQ(Main->ButtonHotColor.EndColor(), ColorFromBGR(5888767));
    EXPECT_EQ(Main->ButtonDownColor.MidColorFrom(), ColorFromBGR(9561087));
    EXPECT_EQ(Main->ButtonDownColor.MidPosition(), 50);
    EXPECT_EQ(Main->ButtonHotColor.Border(), QColor(219, 206, 153));
    EXPECT_NE(Main->ButtonColor.StartColor(), QColor(0, 128, 0));
    // Only a drop button takes the green face.
    EXPECT_EQ(Drop->ButtonColor.StartColor(), QColor(0, 128, 0));
    EXPECT_EQ(Drop->ButtonColor.MidColorTo(), QColor(0, 128, 0));
    EXPECT_EQ(Drop->ButtonColor.MidPosition(), 0);
    EXPECT_EQ(Plain->height(), 22); // not a main button: left alone
}

// Covers the one tab the program cannot do without. The first half loads it from a missing and
// from an existing folder, the second makes it fail in three ways, each of which must record an
// error and ask to quit.
TEST(TabCommands, WithoutItsProjectManagerTheProgramQuitsSayingWhy) {
    TBusRecorder Master("TestMaster");
    TSystemSettings Settings;
    QList<int> Quits;
    QStringList Notes;
    // Builds a manager on the given bar. Terminate and ShowNote only record, so a quit does not
    // end the test process. The display time is added to the text of the note, which is how the
    // 20000 is checked below.
    const auto Manager = [&](QTabBar* Bar) {
        auto M = std::make_unique<TTabManager>(&Settings, nullptr);
        M->SetMainTabBar(Bar);
        M->Terminate = [&Quits](int Code) { Quits.append(Code); };
        M->ShowNote = [&Notes](const QString& T, int Ms, TNoteKind) { Notes.append(T + " " + QString::number(Ms)); };
        return M;
    };
    // Each bar is declared before the manager that works on it and so outlives it.
    QTabBar Bar;
    // The stand-in form over a project folder that is not there: the settings note, no list loaded.
    Settings.WriteProjectFolder(QDir::tempPath() + "/zelvo-no-such-folder/");
    auto Stub = Manager(&Bar);
    Stub->Command(ttProjectMgr, nullptr);
    ASSERT_TRUE(Stub->ProjectManager());
    EXPECT_EQ(dynamic_cast<TfProjectManagerStandIn&>(*Stub->ProjectManager()).ListChanges(), 0);
    ASSERT_EQ(Notes.size(), 1);
    EXPECT_TRUE(Notes[0].startsWith("It looks like your settings are corrupt or undefined.")) << Notes[0].toStdString();
    EXPECT_TRUE(Notes[0].endsWith(" 20000"));
    EXPECT_TRUE(Stub->ShowProjectManager());
    EXPECT_EQ(Bar.currentIndex(), 0);
    // An existing folder: the list is loaded.
    QTabBar Bar2;
    Settings.WriteProjectFolder(QDir::tempPath() + "/");
    auto Loaded = Manager(&Bar2);
    Loaded->Command(ttProjectMgr, nullptr);
    EXPECT_EQ(dynamic_cast<TfProjectManagerStandIn&>(*Loaded->ProjectManager()).ListChanges(), 1);
    EXPECT_TRUE(Quits.isEmpty());

    // A project manager that cannot be made, one that is gone, no tab bar: each says why and the program quits.
    RegisterTabBuilder(ttProjectMgr, [](TTabManager&, TTabItem&, TProjectListItem*, int) {
        throw EZelvoError(QStringLiteral("no memory"));
    });
    QTabBar Bar3;
    auto Failing = Manager(&Bar3);
    Failing->Command(ttProjectMgr, nullptr);
    // The tab for the form that could not be made must not stay on the bar.
    EXPECT_EQ(Bar3.count(), 0);
    EXPECT_FALSE(Failing->ShowProjectManager());
    EXPECT_FALSE(Manager(nullptr)->ShowProjectManager());
    // The registration is not tied to one manager and would outlast this test, so the throwing
    // builder is replaced by an empty one.
    RegisterTabBuilder(ttProjectMgr, {});
    // One quit each for the failed Command, for ShowProjectManager without a project manager, and
    // for the manager without a tab bar. The three error texts below come in the same order.
    EXPECT_EQ(Quits, QList<int>({-1, -1, -1}));
    ASSERT_TRUE(PumpUntil([&] { return Master.Errors.size() == 3; }));
    EXPECT_EQ(Master.Errors, QStringList({"no memory\r\n\r\nThe project manager create process failed. Try "
                                          "rebooting your computer",
                                          "The project manager no longer exists. SQL Zelvo will close.",
                                          "The project master has not been defined"}));
}

// ---- commands ----

TEST(TabCommands, TabLimitNotesOnceInFiveMinutesAndJumpsStillWork) {
    TTabHarness H;
    H.PlainBuilder(ttProjectEdit);
    QDateTime Clock = QDateTime(QDate(2026, 1, 5), QTime(9, 0));
    // The manager asks this function for the time, so moving Clock lets minutes pass without
    // waiting.
    H.Mgr->Now = [&] { return Clock; };
    // The loop opens 20 tabs and the bar then holds 21, so the project manager's tab does not
    // count towards the limit.
    H.Settings.MaxTabs = 20;
    QList<TProjectListItem*> Items;
    for (int I = 0; I < 20; ++I) {
        Items.append(H.AddItem(QString("P%1").arg(I)));
        H.Mgr->Command(ttProjectEdit, Items.last());
    }
    ASSERT_EQ(H.Bar.count(), 21);
    EXPECT_TRUE(H.Notes.isEmpty());
    TProjectListItem* More = H.AddItem("More");
    const QString Limit = "You have reached the limit of Tabs that can be open at one time.";
    // A refusal still returns true. That it was refused shows only in the note and in the
    // unchanged number of tabs.
    EXPECT_TRUE(H.Mgr->Command(ttProjectEdit, More));
    EXPECT_EQ(H.Notes, QStringList{Limit});
    EXPECT_EQ(H.Bar.count(), 21);
    Clock = Clock.addSecs(4 * 60 + 59);
    H.Mgr->Command(ttProjectEdit, More);
    EXPECT_EQ(H.Notes.size(), 1); // within 5 minutes of the last refusal: silent
    // The refusals come at 9:00:00, 9:04:59 and 9:09:59. The second is one second too early for a
    // new note; the third comes five full minutes after the second and gets one.
    Clock = Clock.addSecs(5 * 60);
    H.Mgr->Command(ttProjectEdit, More);
    EXPECT_EQ(H.Notes.size(), 2);
    // The limit is checked before the builder is called, so the three refused commands made no
    // form that would have to be thrown away.
    EXPECT_EQ(H.Builds, 20);
    // An open tab is still reached.
    H.Mgr->Command(ttProjectEdit, Items[3]);
    EXPECT_EQ(H.Mgr->ItemAt(H.Bar.currentIndex())->ProjectItem, Items[3]);
    EXPECT_EQ(H.Notes.size(), 2);
}

TEST(TabCommands, SecondRunCommandJumpsToTheOpenTab) {
    TTabHarness H;
    H.RunBuilder(ttSchemaCompare);
    TProjectListItem* A = H.AddItem("A");
    H.Mgr->NewTab(ttSchemaCompare, A);
    ASSERT_EQ(H.Bar.count(), 2);
    ASSERT_TRUE(H.LastRunForm);
    EXPECT_EQ(H.LastRunForm->Item, A);
    // NewTab told the run form once that its result is still to come, and the tip of the tab says
    // the same.
    EXPECT_EQ(H.LastRunForm->Pendings, 1);
    EXPECT_EQ(H.Bar.tabToolTip(1), "Processing...");
    EXPECT_EQ(H.Bar.tabText(1), "Compare A");
    H.Mgr->SelectTab(0);
    // Command looks for an open run tab of the item before it starts anything. It finds the one
    // made above and selects it, so a second click neither builds a form nor starts a run.
    EXPECT_TRUE(H.Mgr->Command(ttSchemaCompare, A));
    EXPECT_EQ(H.Builds, 1);
    EXPECT_EQ(H.Bar.currentIndex(), 1);
    EXPECT_EQ(A->StartedRun, 0); // no run was started
}

// A script tab is made only for a schema compare run. The type of the run is checked before the
// builder is called, so Builds stays 0. Command returns true here too, and the failure shows in
// TabFailed.
TEST(TabCommands, ScriptTabOfADataCompareRunIsAnInternalError) {
    TTabHarness H;
    TBusRecorder Master("TestMaster");
    H.PlainBuilder(ttScript);
    TProjectListItem* A = H.AddItem("A", ptDataCompare);
    A->RunProject = std::make_unique<TDataCompareProject>();
    EXPECT_TRUE(H.Mgr->Command(ttScript, A));
    EXPECT_TRUE(H.Mgr->TabFailed);
    EXPECT_EQ(H.Bar.count(), 1);
    EXPECT_EQ(H.Builds, 0);
    ASSERT_TRUE(PumpUntil([&] { return !Master.Errors.isEmpty(); }));
    // The text of the inner error comes first, then a blank line and the manager's own line. The 1
    // at its end is the number of tabs, here only the project manager's.
    EXPECT_EQ(Master.Errors.front(), "internal error - cannot show a script tab for a project that is not a schema "
                                     "compare\r\n\r\nFailed to create a new script tab - tabs active 1");
}

TEST(TabCommands, ClosingTheEditorOfANeverSavedItemDeletesIt) {
    TTabHarness H;
    H.PlainBuilder(ttProjectEdit);
    TProjectListItem* Old = H.AddItem("Old");
    // Marks this item as saved, so closing its editor must leave it in the list. New stays as
    // AddItem made it.
    Old->IsNew = false;
    Old->WriteSaved(true);
    TProjectListItem* New = H.AddItem("New");
    H.Mgr->Command(ttProjectEdit, Old);
    H.Mgr->Command(ttProjectEdit, New);
    // Created after the tabs were opened, so it sees only the messages of the closing.
    TBusRecorder Rec("Recorder");
    H.Mgr->CloseTab(H.Mgr->FindTab(New, ttProjectEdit));
    // New was added second and is recorded as 1. The list then holds only Old, which must still be
    // there after its own editor is closed.
    EXPECT_EQ(H.PM.Deleted, QList<int>{1});
    EXPECT_EQ(H.PM.List.Count(), 1);
    EXPECT_EQ(Rec.Count(ZM_TabClosing, ttProjectEdit), 1);
    H.Mgr->CloseTab(H.Mgr->FindTab(Old, ttProjectEdit));
    EXPECT_EQ(H.PM.Deleted.size(), 1);
    EXPECT_EQ(H.Bar.count(), 1);
}

TEST(TabCommands, DataScriptNeverShownOpensNothingVisible) {
    TTabHarness H;
    RegisterTabBuilder(ttDataScript, [](TTabManager& M, TTabItem& T, TProjectListItem* P, int) {
        T.Form = new QWidget;
        T.ProjectItem = P;
        // The builder decides from the item that nothing is to be shown and tells the manager
        // through the flag. The item can be null, hence the test before its field is read.
        if (P && P->ScriptDisplay == sdNever) M.CancelTabShow = true;
    });
    TProjectListItem* A = H.AddItem("A", ptDataCompare);
    A->ScriptDisplay = sdNever;
    H.Mgr->Command(ttDataScript, A);
    EXPECT_EQ(H.Bar.count(), 1);
    EXPECT_EQ(H.Bar.currentIndex(), 0);
    EXPECT_EQ(H.Mgr->UnseenTabItems().size(), 1u);
    // The script is still being generated although no tab shows it; the form works on from the
    // unseen list.
    EXPECT_TRUE(A->GeneratingScript);
}

TEST(TabCommands, ScriptTabFollowsItsCompareTabAndIsTaggedWhileRunning) {
    TTabHarness H;
    H.RunBuilder(ttSchemaCompare);
    H.PlainBuilder(ttScript);
    H.PlainBuilder(ttProjectEdit);
    TProjectListItem* A = H.AddItem("A");
    TProjectListItem* B = H.AddItem("B");
    A->RunProject = std::make_unique<TSchemaCompareProject>();
    H.Mgr->NewTab(ttSchemaCompare, A);
    H.Mgr->Command(ttProjectEdit, B);
    H.Mgr->Command(ttScript, A);
    ASSERT_EQ(H.Bar.count(), 4);
    // Before the command the bar held the project manager, A's compare and B's editor. The script
    // tab goes in directly behind its compare tab at 2 and moves B's editor to 3, where a tab
    // added at the end would have stood.
    EXPECT_EQ(H.Mgr->ItemAt(2)->TabType, ttScript);
    EXPECT_EQ(H.Bar.currentIndex(), 2);
    H.Mgr->ChangeTabState(A, true, ttScript);
    // The state is set for one kind of tab of the item at a time. The script tag goes on and off
    // independently of the run tag, and 0 means that nothing is running.
    EXPECT_EQ(TTabManager::TagOf(&H.Bar, 2), TTabManager::CScriptTag);
    H.Mgr->ChangeTabState(A, true, ttSchemaCompare);
    EXPECT_EQ(TTabManager::TagOf(&H.Bar, 1), TTabManager::CRunTag);
    H.Mgr->ChangeTabState(A, false, ttSchemaCompare);
    EXPECT_EQ(TTabManager::TagOf(&H.Bar, 1), 0);
    // Closing the compare tab's associates takes the script tab with it.
    EXPECT_TRUE(H.Mgr->CloseAssociate(H.Mgr->FindTab(A, ttSchemaCompare)));
    EXPECT_EQ(H.Mgr->FindTab(A, ttScript), -1);
    // The tab whose associates are closed stays open itself.
    EXPECT_NE(H.Mgr->FindTab(A, ttSchemaCompare), -1);
}

} // namespace

namespace {

// The dialog is a child of the tab's form, so deleting the form deletes the dialog while
// ShowDimModal is still waiting in it. The call has to come back with 0 and must not touch either
// object afterwards.
TEST(ShellFormsRememberWait, DialogOverAClosingTabEndsWithoutTouchingTheFreedForm) {
    TTabHarness H;
    H.PlainBuilder(ttProjectEdit);
    TProjectListItem* A = H.AddItem("A");
    // A saved item, so closing its editor removes only the tab and not the item.
    A->IsNew = false;
    A->WriteSaved(true);
    H.Mgr->Command(ttProjectEdit, A);
    QWidget* Tab = H.Mgr->ItemAt(1)->Form;
    H.Host.show();
    QPointer<TfRemberDlg> Dlg = new TfRemberDlg(Tab);
    // With delete on close off, the dialog can vanish only together with its parent, which is the
    // case under test.
    Dlg->setAttribute(Qt::WA_DeleteOnClose, false);
    Dlg->Load(rmSchemaScript, false);
    // The timer is set before the blocking call and fires inside the modal loop. Sending the
    // deferred deletes there makes the form go at once, with the dialog still open, and not after
    // the loop has ended.
    QTimer::singleShot(50, [&] {
        H.Mgr->CloseTab(H.Mgr->FindTab(A, ttProjectEdit));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    const int Result = ShowDimModal("SyncRun", Tab, nullptr, Dlg);
    EXPECT_EQ(Result, 0);
    // QPointer turns null when its object is destroyed, so this proves that the dialog went with
    // the form. A plain pointer could not be checked here.
    EXPECT_TRUE(Dlg.isNull());
    EXPECT_EQ(H.Bar.count(), 1);
}

} // namespace
