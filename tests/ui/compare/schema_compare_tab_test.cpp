/*
 * Drives a schema compare tab over hand-built compare results and checks its captions, counters,
 * overlay, messages, shortcuts, toolbar sizes and notes. The usual path is to build results in the
 * fixture, make a form from them, show it, call Pending(false) to put it in its waiting state and
 * Load to fill it. Calls that block in a nested event loop, such as PMSelected or FormCloseQuery
 * with a script running, are answered by a single-shot timer started just before them. Forms made
 * in one test share its settings, item and project, so what one form writes is seen by the next.
 */
#include "core/model/alert_list.h"
#include "core/project/closing_flags.h"
#include "core/project/message_ids.h"
#include "core/settings/filter_list.h"
#include "shell/remember_dialog.h"
#include "tests/shell/tab_test_support.h"
#include "tests/support/covered_controls.h"
#include "tests/support/qstring_printer.h"
#include "tests/ui/compare/compare_test_support.h"
#include "ui/compare/alerts_form.h"
#include "ui/compare/compare_display.h"
#include "ui/compare/compare_result_model.h"
#include "ui/compare/schema_compare_form.h"
#include "ui/compare/ui_compare_registration.h"
#include "widgets/dimmer.h"
#include "widgets/drop_down.h"
#include "widgets/editor/zelvo_cmp_panel.h"
#include "widgets/grad_button.h"
#include "widgets/grad_panel.h"
#include "widgets/msg_dialog.h"
#include "widgets/notes.h"

#include "ui/compare/result_view.h"
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs the event loop in waits of 5 ms until Done holds or Ms milliseconds have passed, so timers
// and queued messages get their turn while a test waits.
bool PumpUntil(const std::function<bool()>& Done, int Ms = 5000) {
    QElapsedTimer T;
    T.start();
    while (!Done() && T.elapsed() < Ms)
        QTest::qWait(5);
    // Done is asked once more after the loop, so a condition that came true during the last wait
    // still counts as success at the time limit.
    return Done();
}

// A bus receiver that counts what it is sent.
class TCounter : public TMessageReceiver {
public:
    TCounter() : TMessageReceiver(QStringLiteral("Counter")) {}
    // Keeps the numbers and not the record, which belongs to the sender and need not outlive the
    // call.
    void HandleMessage(TMessageRec& M) override { Got.append({int(M.Msg), int(M.LParam)}); }
    int Count(int Msg) const {
        int N = 0;
        for (const auto& G : Got)
            N += G.first == Msg;
        return N;
    }
    QList<QPair<int, int>> Got;
};

// A new fixture is made for every test, so settings changed through H do not leak from one test to
// the next.
class SchemaCompareTab : public testing::Test {
protected:
    // Returns a form with its item and project set but neither shown, pending nor loaded. Without
    // a Parent the caller owns it and holds it in a unique_ptr, or in a QPointer when the test
    // itself deletes it. With a Parent, Qt's parent ownership frees it.
    TfSchemaCompare* NewForm(QWidget* Parent = nullptr) {
        auto* F = new TfSchemaCompare(&H.Settings, Parent);
        F->resize(1100, 700);
        F->SetCurPMItem(H.Item);
        F->SetProject(H.Project.get());
        return F;
    }
    // Two equal rows, one row found in the source alone, one modified and one found in the target
    // alone, spread over two groups. The counters therefore read 2, 1, 1 and 1, which the tests
    // below rely on.
    void FillDifferent() {
        TCompareResultGroup* T = H.AddGroup("Tables");
        H.Add(T, osSame, "same", "same");
        H.Add(T, osDeleted, "only_src", "");
        H.Add(T, osModified, "changed", "changed");
        TCompareResultGroup* V = H.AddGroup("Views");
        H.Add(V, osAdded, "", "only_tgt", otView);
        H.Add(V, osSame, "v", "v", otView);
    }
    THandBuilt H;
};

} // namespace

TEST_F(SchemaCompareTab, WaitsDimmedWithTheRunMessageThenShowsTheResult) {
    FillDifferent();
    std::unique_ptr<TfSchemaCompare> F(NewForm());
    F->show();
    F->Pending(false);
    ASSERT_TRUE(F->DimForm);
    EXPECT_EQ(F->DimForm->WaitText(), "Waiting for compare results...");
    EXPECT_FALSE(F->bSync->isEnabled());
    EXPECT_TRUE(F->vtResults->isHidden());
    EXPECT_TRUE(F->iSum->isHidden());
    H.Item->Running = true;
    H.Item->UpdateMsg = "Loading tables";
    // The message carries the item's ID and not the text. The form takes the text from the item's
    // UpdateMsg, which is why that is set first.
    TMessageRec M = MakeMessageRec(ZM_RunState, 0, H.Item->ID);
    F->HandleMessage(M);
    EXPECT_EQ(F->DimForm->WaitText(), "Loading tables");
    // Same item, new text, but another ID in the message. Had the form not compared the ID it
    // would now show "not for us".
    TMessageRec Other = MakeMessageRec(ZM_RunState, 0, H.Item->ID + 1);
    H.Item->UpdateMsg = "not for us";
    F->HandleMessage(Other);
    EXPECT_EQ(F->DimForm->WaitText(), "Loading tables");

    H.Item->Running = false;
    F->Load();
    EXPECT_FALSE(F->DimForm);
    EXPECT_TRUE(F->bSync->isEnabled());
    EXPECT_EQ(F->Caption(), "SC: src - tgt");
    // The counter texts begin with a space. The 2 comes from the table "same" and the view "v", so
    // the counters add up over the groups.
    EXPECT_EQ(F->iSum->text(), " 2");
    EXPECT_EQ(F->iAdded->text(), " 1");
    EXPECT_EQ(F->iDiff->text(), " 1");
    EXPECT_EQ(F->iDelete->text(), " 1");
    EXPECT_EQ(F->bDirection->toolTip(), "Change compare and scripting direction");
    EXPECT_EQ(F->lProject->text(), "Schema Compare: Hand");
    EXPECT_EQ(F->iSource->toolTip(), "MySQL Source");
    EXPECT_EQ(F->iTarget->toolTip(), "MySQL Target");
    EXPECT_TRUE(F->bAlerts->isHidden());
    // The first row is focused and its definitions follow a timer interval later.
    const TResult* Focused = F->Model->RecordAt(F->vtResults->currentIndex());
    ASSERT_TRUE(Focused);
    EXPECT_EQ(Focused->SourceName, "same");
    ASSERT_TRUE(PumpUntil([&] { return F->DisplayBuilds == 1; }));
    ASSERT_TRUE(F->CD);
    EXPECT_FALSE(F->CD->isHidden());

    // Writing the setting does not touch the open tab in this test; RefreshTabCaption applies it.
    // With the project name in the caption, source and target remain readable in the hint.
    H.Settings.WriteTabDisplay(tnsProject);
    F->RefreshTabCaption();
    EXPECT_EQ(F->Caption(), "SC: Hand");
    EXPECT_EQ(F->Hint(), "Schema Compare: src - tgt");
}

// Rows exist but none needs a script: the direction button is disabled and says why, and nothing
// is selected.
TEST_F(SchemaCompareTab, EqualSchemasHaveNothingToScript) {
    TCompareResultGroup* T = H.AddGroup("Tables");
    H.Add(T, osSame, "a", "a");
    H.Add(T, osColOrderDiffers, "b", "b");
    std::unique_ptr<TfSchemaCompare> F(NewForm());
    F->show();
    F->Pending(false);
    F->Load();
    EXPECT_EQ(F->bDirection->toolTip(), "Schema equal - Nothing to script");
    EXPECT_FALSE(F->bDirection->isEnabled());
    EXPECT_EQ(F->iSum->text(), " 2"); // the column order the options ignore counts as equal
    for (TGradButton* B : {F->iAdded, F->iDiff, F->iDelete})
        EXPECT_EQ(B->text(), " 0");
    EXPECT_EQ(F->CurrentTotalSelected, 0);
}

TEST_F(SchemaCompareTab, LoadFilterAddsTheAlertAndShowsTheAlertsButton) {
    FillDifferent();
    // The filter is stored in the project before Load, so the loaded tab already has its one
    // warning and the button that drops it down.
    H.Project->WriteObjectLoadFilter("<filter/>");
    std::unique_ptr<TfSchemaCompare> F(NewForm());
    F->show();
    F->Pending(false);
    F->Load();
    EXPECT_FALSE(F->bAlerts->isHidden());
    ASSERT_TRUE(F->fAlerts);
    EXPECT_EQ(F->fAlerts->VisibleTexts(), QStringList{"This project has filters applied to schema load"});
    EXPECT_EQ(F->fAlerts->lWarning->text(), "1 Warning");
    EXPECT_EQ(F->bAlerts->DropDownPanel(), F->fAlerts->dpAlerts);
}

TEST_F(SchemaCompareTab, NoResultsSayItInThePanel) {
    // Null results are a valid input: Load hides the tree, shows a caption in its place and leaves
    // the counter at 0. A missing item, in the next test, makes it throw instead.
    H.Project->SetCompareResults(nullptr);
    std::unique_ptr<TfSchemaCompare> F(NewForm());
    F->show();
    F->Pending(false);
    F->Load();
    EXPECT_TRUE(F->vtResults->isHidden());
    EXPECT_EQ(F->lResultsCaption->text(), "No Compare Results Available");
    EXPECT_EQ(F->iSum->text(), " 0");
}

TEST_F(SchemaCompareTab, LoadWithoutAnItemThrows) {
    // Built directly and not through NewForm, which would set the item.
    std::unique_ptr<TfSchemaCompare> F(new TfSchemaCompare(&H.Settings));
    EXPECT_THROW(F->Load(), std::exception);
}

TEST_F(SchemaCompareTab, WalkingTwentyRowsInsideOneIntervalBuildsTheDisplayOnce) {
    TCompareResultGroup* T = H.AddGroup("Tables");
    // The number is padded to two digits, giving t00 to t24, so order by name and order by number
    // agree.
    for (int I = 0; I < 25; ++I)
        H.Add(T, osModified, QString("t%1").arg(I, 2, 10, QChar('0')), QString("t%1").arg(I, 2, 10, QChar('0')));
    std::unique_ptr<TfSchemaCompare> F(NewForm());
    F->show();
    F->Pending(false);
    F->Load();
    ASSERT_TRUE(PumpUntil([&] { return F->DisplayBuilds == 1; }));
    // Load focuses a row and causes a build of its own. That one is waited for and cleared here,
    // so the count below belongs to the walk alone.
    F->DisplayBuilds = 0;
    const QModelIndex Tables = F->Model->index(0, 0);
    // No events run between these steps, so the display timer cannot fire before the last row is
    // reached. Rows count from 0 under the group, so row 20 is t20.
    for (int R = 1; R <= 20; ++R)
        F->vtResults->setCurrentIndex(F->Model->index(R, 0, Tables));
    // Long enough for the timer to fire, and for a wrongly queued second build to show up as a
    // count of 2.
    QTest::qWait(150);
    EXPECT_EQ(F->DisplayBuilds, 1);
    const TResult* Row = F->Model->RecordAt(F->vtResults->currentIndex());
    ASSERT_TRUE(Row);
    EXPECT_EQ(Row->SourceName, "t20");
}

TEST_F(SchemaCompareTab, ShortcutsReachOnlyTheSelectedTab) {
    FillDifferent();
    QStackedWidget Stack;
    Stack.resize(1100, 700);
    TfSchemaCompare* A = NewForm(&Stack);
    TfSchemaCompare* B = NewForm(&Stack);
    Stack.addWidget(A);
    Stack.addWidget(B);
    Stack.setCurrentWidget(A);
    Stack.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Stack));
    // Both tabs are loaded, so B's silence below comes from its being hidden in the stack and not
    // from its still waiting.
    for (TfSchemaCompare* F : {A, B}) {
        F->Pending(false);
        F->Load();
    }
    Stack.activateWindow();
    A->vtResults->setFocus();
    QSignalSpy ScriptA(A->aScript, &QAction::triggered), ScriptB(B->aScript, &QAction::triggered);
    QSignalSpy RefreshA(A->aRefresh, &QAction::triggered), PrintA(A->aPrint, &QAction::triggered);
    QSignalSpy EditA(A->aEdit, &QAction::triggered), SingleA(A->aSingleScript, &QAction::triggered);
    // Qt reports no focus widget when the application has no active window; the keys then go to
    // the tree of the selected tab.
    QWidget* Focus = QApplication::focusWidget() ? QApplication::focusWidget() : A->vtResults;
    // A script request disables the script actions until its script tab closes.
    QTest::keyClick(Focus, Qt::Key_F9, Qt::ShiftModifier);
    // Without this call the last key, F9, would meet a disabled action and SingleA would stay at
    // 0.
    A->ScriptTabClosed();
    QTest::keyClick(Focus, Qt::Key_F5);
    QTest::keyClick(Focus, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(Focus, Qt::Key_E, Qt::ControlModifier);
    QTest::keyClick(Focus, Qt::Key_F9);
    EXPECT_EQ(ScriptA.count(), 1);
    EXPECT_EQ(RefreshA.count(), 1);
    EXPECT_EQ(PrintA.count(), 1);
    EXPECT_EQ(EditA.count(), 1);
    EXPECT_EQ(SingleA.count(), 1);
    EXPECT_EQ(ScriptB.count(), 0);
}

TEST_F(SchemaCompareTab, FilterAndDisplayMessagesDoNothingWhilePending) {
    FillDifferent();
    std::unique_ptr<TfSchemaCompare> F(NewForm());
    F->show();
    TDropPanel Filters, Display;
    F->bFilter->SetDropDownPanel(&Filters);
    F->bDisplayOptions->SetDropDownPanel(&Display);
    F->Pending(false);
    // These messages toggle. The same record is sent once while pending, where it must do nothing,
    // and after Load the filter message opens the panel the first time and closes it the second
    // time.
    TMessageRec F4 = MakeMessageRec(ZM_FilterPanel, 0, H.Item->ID);
    TMessageRec CtrlD = MakeMessageRec(ZM_DisplayOptions, 0, H.Item->ID);
    F->HandleMessage(F4);
    F->HandleMessage(CtrlD);
    EXPECT_FALSE(F->bFilter->IsPanelVisible());
    EXPECT_FALSE(F->bDisplayOptions->IsPanelVisible());
    F->Load();
    F->HandleMessage(F4);
    EXPECT_TRUE(F->bFilter->IsPanelVisible());
    F->HandleMessage(F4);
    EXPECT_FALSE(F->bFilter->IsPanelVisible());
    F->HandleMessage(CtrlD);
    EXPECT_TRUE(F->bDisplayOptions->IsPanelVisible());
    // Closed by hand because the panels are locals declared after F and so are destroyed before
    // it.
    F->bDisplayOptions->HidePanel();
}

// Edit Project, its button and Ctrl+E, asks the project manager for the project's editor, as the data compare does:
// not while the tab waits for its result, nor without a project item.
TEST_F(SchemaCompareTab, EditProjectAsksForTheEditorOnceTheResultShows) {
    FillDifferent();
    // Takes the project manager's name on the bus, so requests meant for it are recorded here.
    TBusRecorder PM{"fProjectManager"};
    std::unique_ptr<TfSchemaCompare> F(NewForm());
    F->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(F.get()));
    F->Pending(false);
    F->aEdit->trigger();
    // Gives a queued message time to arrive; a count of 0 read at once would prove nothing.
    QTest::qWait(20);
    EXPECT_EQ(PM.Count(ZM_EditProject), 0);
    F->Load();
    F->activateWindow();
    QTest::mouseClick(F->bEditProject, Qt::LeftButton);
    QTest::keyClick(F->vtResults, Qt::Key_E, Qt::ControlModifier);
    QTest::qWait(20);
    // One request from the button and one from Ctrl+E. The count stays at 2 after the item is
    // taken away below.
    EXPECT_EQ(PM.Count(ZM_EditProject), 2);
    ASSERT_FALSE(PM.Got.isEmpty());
    EXPECT_EQ(PM.Got.back()[2], H.Item->ID);
    F->SetCurPMItem(nullptr);
    F->aEdit->trigger();
    QTest::qWait(20);
    EXPECT_EQ(PM.Count(ZM_EditProject), 2);
}

// The dialog decides the result of FormCloseQuery. No gives false and sends no stop message; Yes
// gives true and sends one ZM_StopScript. No is tried first, so the running count reads 0 and then
// 1.
TEST_F(SchemaCompareTab, ClosingWhileAScriptRunsAsksFirst) {
    FillDifferent();
    std::unique_ptr<TfSchemaCompare> F(NewForm());
    F->show();
    F->Pending(false);
    F->Load();
    TCounter Bus;
    H.Item->Scripting = true;
    for (const bool Yes : {false, true}) {
        // FormCloseQuery does not return while its dialog is open, so the answer has to be
        // scheduled beforehand. Yes is captured by value, as the loop variable may be gone when
        // the timer fires.
        QTimer::singleShot(50, [Yes] {
            if (auto* D = qobject_cast<TfMsgDialog*>(OpenDialog(QStringLiteral("CloseScript2"))))
                (Yes ? D->bMsgDlgB3 : D->bMsgDlgB4)->click();
        });
        EXPECT_EQ(F->FormCloseQuery(), Yes);
        EXPECT_EQ(Bus.Count(ZM_StopScript), Yes ? 1 : 0);
    }
    H.Item->Scripting = false;
    // No timer is set to answer here, so the call must return without asking.
    EXPECT_TRUE(F->FormCloseQuery());
}

// ---- the first-time help ----

TEST_F(SchemaCompareTab, FirstTimeHelpShowsOnceAndRemembersTheBox) {
    // PMSelected reports how the help ended: 1 when OK was pressed, -1 when there was no help to
    // show, 0 when the tab was closed and 2 when the program is closing. The next two tests cover
    // 0 and 2.
    FillDifferent();
    H.Settings.DoneFirstSchema = false;
    H.Settings.WriteHideFirstSchema(false);
    std::unique_ptr<TfSchemaCompare> F(NewForm());
    F->resize(1000, 650);
    F->show();
    F->Pending(false);
    F->Load();
    QString Name;
    bool Ticked = false;
    QTimer::singleShot(50, [&] {
        // Copied while the box is open, because the form clears FToken before PMSelected returns.
        Name = F->FToken;
        auto* D = qobject_cast<TfRemberDlg*>(OpenDialog(Name));
        ASSERT_TRUE(D);
        // The box sits on its own panel over the darkened tab, its checkbox labelled.
        ASSERT_TRUE(D->parentWidget());
        EXPECT_EQ(D->parentWidget()->objectName(), "pDimModal");
        EXPECT_EQ(D->cbNoShow->text(), "Do not show again");
        EXPECT_TRUE(D->cbNoShow->isVisible());
        // As the user sees it once the fade has run: the tab darkened, not black.
        QTest::qWait(400);
        const QImage Shot = F->grab().toImage();
        // Samples a point near the bottom left corner, away from the box. Grey runs from 0 to 255,
        // so the bounds tell a darkened tab from a black one and from one left bright.
        const int Behind = qGray(Shot.pixel(5, Shot.height() - 5));
        EXPECT_GT(Behind, 30) << "the tab behind is black";
        EXPECT_LT(Behind, 160) << "the tab behind is not dimmed";
        Shot.save("first_schema_tips.png");
        // The box starts ticked. It is read first and then unticked, so the test sees both the
        // default and that the user's choice is the one stored.
        Ticked = D->cbNoShow->isChecked();
        D->cbNoShow->setChecked(false);
        D->bOK->click();
    });
    EXPECT_EQ(F->PMSelected(), 1);
    EXPECT_TRUE(Name.startsWith("warndlg"));
    bool Number = false;
    // Cuts off the seven letters of "warndlg". toLongLong gives 0 for text that is no number,
    // which would pass this comparison, so Number is checked as well.
    EXPECT_LT(Name.mid(7).toLongLong(&Number), 1000000000);
    EXPECT_TRUE(Number);
    EXPECT_TRUE(Ticked);
    EXPECT_TRUE(H.Settings.DoneFirstSchema);
    EXPECT_FALSE(H.Settings.HideFirstSchema());
    EXPECT_TRUE(F->FToken.isEmpty());
    std::unique_ptr<TfSchemaCompare> Second(NewForm());
    Second->show();
    Second->Pending(false);
    Second->Load();
    // HideFirstSchema is still false, so DoneFirstSchema alone is enough to keep the help from a
    // second form.
    EXPECT_EQ(Second->PMSelected(), -1);
}

TEST_F(SchemaCompareTab, TabClosedWhileTheHelpWaitsGetsZeroAndIsNotTouched) {
    FillDifferent();
    H.Settings.DoneFirstSchema = false;
    // The form is deleted while its own PMSelected is still on the stack, so PMSelected must not
    // use its members after the wait. The QPointer turns null on deletion and lets the test see
    // it.
    QPointer<TfSchemaCompare> F = NewForm();
    F->show();
    F->Pending(false);
    F->Load();
    QTimer::singleShot(50, [&] {
        F->close();
        delete F.data();
    });
    EXPECT_EQ(F->PMSelected(), 0);
    EXPECT_TRUE(F.isNull());
    // Help that was never confirmed does not count as done.
    EXPECT_FALSE(H.Settings.DoneFirstSchema);
}

TEST_F(SchemaCompareTab, ProgramClosingWhileTheHelpWaitsGivesTwo) {
    FillDifferent();
    H.Settings.DoneFirstSchema = false;
    std::unique_ptr<TfSchemaCompare> F(NewForm());
    F->show();
    F->Pending(false);
    F->Load();
    QTimer::singleShot(50, [&] {
        // The flag is set before the dialog is unregistered, as the unregistering ends the wait
        // and the flag must already tell closing the program (2) from closing the tab (0).
        SetProgramClosing(true);
        UnregisterDialog(F->FToken);
    });
    const int Result = F->PMSelected();
    // The flag is global to the program, so it is reset before the checks and does not reach later
    // tests.
    SetProgramClosing(false);
    EXPECT_EQ(Result, 2);
    EXPECT_FALSE(H.Settings.DoneFirstSchema);
}

TEST_F(SchemaCompareTab, LoadAndRefreshStopWhenTheTabGoesDuringTheirWait) {
    FillDifferent();
    // Freed while Load lets pending messages run.
    QPointer<TfSchemaCompare> Freed = NewForm();
    Freed->show();
    Freed->Pending(false);
    // A zero timer fires as soon as Load lets events run, that is, inside Load. On return, Load
    // must not touch the freed form.
    QTimer::singleShot(0, [&] { delete Freed.data(); });
    Freed->Load();
    EXPECT_TRUE(Freed.isNull());
    // Closed while Load waits: nothing is filled.
    std::unique_ptr<TfSchemaCompare> Closed(NewForm());
    Closed->show();
    Closed->Pending(false);
    QTimer::singleShot(0, [&] { Closed->close(); });
    Closed->Load();
    EXPECT_EQ(Closed->Model->rowCount(), 0);
    EXPECT_TRUE(Closed->Records.ResultList.empty());
    // Freed while a refresh waits.
    QPointer<TfSchemaCompare> Refreshed = NewForm();
    Refreshed->show();
    Refreshed->Pending(false);
    Refreshed->Load();
    QTimer::singleShot(0, [&] { delete Refreshed.data(); });
    // Pending(true) also lets events run, so a refresh needs the same care as Load.
    Refreshed->Pending(true);
    EXPECT_TRUE(Refreshed.isNull());
}

TEST_F(SchemaCompareTab, RefreshWaitsDimmedAndDropsTheOldRows) {
    FillDifferent();
    std::unique_ptr<TfSchemaCompare> F(NewForm());
    F->show();
    F->Pending(false);
    F->Load();
    ASSERT_GT(F->Model->rowCount(), 0);
    // Unlike Pending(false), this has its own wait text, empties the model and lets go of the
    // project.
    F->Pending(true);
    ASSERT_TRUE(F->DimForm);
    EXPECT_EQ(F->DimForm->WaitText(), "Refreshing Compare...");
    EXPECT_EQ(F->Model->rowCount(), 0);
    EXPECT_FALSE(F->Project);
    EXPECT_TRUE(F->FWaitingRefresh);
    // The refresh cleared the form's project, so it must be set again before Load can show rows.
    F->SetProject(H.Project.get());
    F->Load();
    EXPECT_GT(F->Model->rowCount(), 0);
    EXPECT_FALSE(F->FWaitingRefresh);
}

// One width with the buttons visible at it: State is the value expected from OtherToolState,
// Compact the one from CompactDependButtons.
struct TToolRow {
    const char* Name;
    int W;
    bool Alerts, Log;
    int State;
    bool Compact;
};
// GoogleTest finds this by overload and prints the row's name in a failure instead of its raw
// bytes.
void PrintTo(const TToolRow& R, std::ostream* Os) {
    *Os << R.Name;
}
class SchemaCompareToolbar : public testing::TestWithParam<TToolRow> {};

TEST_P(SchemaCompareToolbar, CompactStateByWidthAndVisibleButtons) {
    const TToolRow& R = GetParam();
    EXPECT_EQ(OtherToolState(R.W, R.Alerts, R.Log), R.State);
    EXPECT_EQ(CompactDependButtons(R.W, R.Alerts, R.Log), R.Compact);
}

// The widths lie close to the steps. With both buttons 1057 is compact and 1058 is not; with
// neither, the step lies between 1007 and 1008. State 0 can go with Compact true, as at 1057, so
// the two results are separate. The names become test names and must stay unique and free of
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Widths, SchemaCompareToolbar,
    testing::Values(TToolRow{"Both879", 879, true, true, 7, true}, TToolRow{"Both975", 975, true, true, 3, true},
                    TToolRow{"Both979", 979, true, true, 2, true}, TToolRow{"Both999", 999, true, true, 1, true},
                    TToolRow{"Both1057", 1057, true, true, 0, true}, TToolRow{"Both1058", 1058, true, true, 0, false},
                    TToolRow{"Alerts909", 909, true, false, 6, true}, TToolRow{"Log959", 959, false, true, 4, true},
                    TToolRow{"Alerts1037", 1037, true, false, 0, true},
                    TToolRow{"Log1038", 1038, false, true, 0, false}, TToolRow{"None885", 885, false, false, 6, true},
                    TToolRow{"None1007", 1007, false, false, 0, true},
                    TToolRow{"None1008", 1008, false, false, 0, false}),
    [](const testing::TestParamInfo<TToolRow>& I) { return std::string(I.param.Name); });

TEST(SchemaCompareTabBuilder, BuildsTheTabThatWaitsAndFollowsASavedProject) {
    TTabHarness Tabs;
    // Must come before NewTab, which needs the builder registered for ttSchemaCompare.
    RegisterUICompareLibrary();
    THandBuilt Hand;
    TCompareResultGroup* G = Hand.AddGroup("Tables");
    Hand.Add(G, osDeleted, "t", "");
    TProjectListItem* Item = Tabs.AddItem("Built");
    Item->Source = "s1";
    Item->Target = "t1";
    // The item takes over the project, and Hand no longer holds it.
    Item->RunProject = std::move(Hand.Project);
    Tabs.Settings.DoneFirstSchema = true;
    const int Index = Tabs.Mgr->NewTab(ttSchemaCompare, Item);
    // Index 1, because the harness already has one tab; that one is left when the count ends at 1.
    ASSERT_EQ(Index, 1);
    TTabItem* T = Tabs.Mgr->ItemAt(1);
    auto* F = qobject_cast<TfSchemaCompare*>(T->Form);
    ASSERT_TRUE(F);
    EXPECT_TRUE(F->FPending);
    // Off screen the tab waits without an overlay; shown, it dims its results area.
    EXPECT_FALSE(F->DimForm);
    Tabs.Host.resize(1000, 600);
    Tabs.Host.addWidget(F);
    Tabs.Host.setCurrentWidget(F);
    Tabs.Host.show();
    ASSERT_TRUE(F->DimForm);
    EXPECT_EQ(F->DimForm->WaitText(), "Waiting for compare results...");
    EXPECT_EQ(F->DimForm->geometry(), F->pResults->rect());
    EXPECT_FALSE(F->bSync->isEnabled());
    EXPECT_EQ(F->TabID, T->TabID);
    EXPECT_EQ(Tabs.Bar.tabText(1), "SC: s1 - t1");
    ASSERT_TRUE(T->CanClose);
    // The manager takes the tab from waiting to filled; the test does not call Load itself.
    Tabs.Mgr->ShowRunResult(Item);
    EXPECT_FALSE(F->FPending);
    // The single row has state osDeleted, a source name and no target name, and it is counted
    // under iAdded.
    EXPECT_EQ(F->iAdded->text(), " 1");
    Tabs.Settings.WriteTabDisplay(tnsProject);
    // The message carries 0 and not the item's ID, yet the tab takes up the new caption, unlike
    // ZM_RunState, which is matched by ID.
    TMessageRec Saved = MakeMessageRec(ZM_ProjectSaved, 0, 0);
    F->HandleMessage(Saved);
    EXPECT_EQ(Tabs.Bar.tabText(1), "SC: Built");
    EXPECT_EQ(Tabs.Bar.tabToolTip(1), "Schema Compare: s1 - t1");
    EXPECT_TRUE(T->CanClose());
    EXPECT_TRUE(Tabs.Mgr->CloseTab(T->TabID));
    EXPECT_EQ(Tabs.Bar.count(), 1);
}

TEST_F(SchemaCompareTab, NarrowTabShrinksTheToolbarButtons) {
    FillDifferent();
    H.Project->WriteObjectLoadFilter("<filter/>");
    std::unique_ptr<TfSchemaCompare> F(NewForm());
    F->resize(1200, 700);
    F->show();
    F->Pending(false);
    F->Load();
    EXPECT_EQ(F->bSingleScript->width(), 47);
    EXPECT_EQ(F->bAlerts->width(), 47);
    EXPECT_EQ(F->bIgnoreDep->height(), 55);
    F->resize(900, 700); // alerts shown, no log: state 6
    // Lets pending layout and resize events run before the sizes are read.
    QApplication::processEvents();
    EXPECT_EQ(F->bSingleScript->width(), 22);
    EXPECT_EQ(F->bAlerts->width(), 22);
    EXPECT_FALSE(F->bAlerts->ShowCaption());
    EXPECT_EQ(F->bIgnoreDep->height(), 24);
    // The owner and name columns spring with the tree.
    int Sum = 0;
    // The columns must fill the tree's client width after the resize; 3 pixels are allowed for
    // rounding.
    for (int C = 0; C < rcColumnCount; ++C)
        Sum += F->vtResults->header()->sectionSize(C);
    EXPECT_LE(qAbs(Sum - F->TreeClientWidth()), 3);
    F->grab().save(QDir::currentPath() + "/schema_compare_narrow.png");
}

// The main window's notes and the tab's own cover no control: the toolbar's find box and counters, and the rows'
// check boxes and counters, stay free to click.
TEST_F(SchemaCompareTab, NotesCoverNoControlOfTheTab) {
    FillDifferent();
    QWidget Window;
    Window.resize(1600, 1000);
    auto* TopRow = new QWidget(&Window);
    TopRow->setGeometry(0, 0, 1600, 30);
    TfSchemaCompare* F = NewForm(&Window);
    F->setGeometry(0, 30, 1600, 970);
    // Tells the notes which window to use and which top row to keep clear.
    SetNoteMainForm(&Window, TopRow);
    Window.show();
    F->Pending(false);
    F->Load();
    // Without a form the note belongs to the main window; the next one belongs to the tab. Both
    // must show at once, so they are tested against the controls together.
    ShowNoteMsg(nullptr, "A note of the main window", QPixmap(), 10000, true, nkInfo);
    ShowNoteMsg(F, "A note of the tab", QPixmap(), 10000, true, nkResult);
    QTest::qWait(200);
    const QList<TClearPanel*> Notes = ShowingNotes();
    ASSERT_EQ(Notes.size(), 2);
    for (const TClearPanel* Note : Notes) {
        // Rectangles are compared in the window's coordinates, since a note and a control may have
        // different parents.
        const QRect At(Note->mapTo(&Window, QPoint(0, 0)), Note->size());
        const std::string Msg = Note->FMsg.toStdString();
        EXPECT_TRUE(Window.rect().contains(At)) << Msg;
        for (const QWidget* W : static_cast<QWidget*>(F->PM)->findChildren<QWidget*>()) {
            // Hidden widgets keep a geometry, so without this a note over an invisible one would
            // fail the test.
            if (!W->isVisible()) continue;
            EXPECT_FALSE(At.intersects(QRect(W->mapTo(&Window, QPoint(0, 0)), W->size())))
                << Msg << " over " << W->objectName().toStdString();
        }
        EXPECT_FALSE(At.intersects(QRect(TopRow->pos(), TopRow->size()))) << Msg;
        EXPECT_EQ(ControlsUnder(&Window, At), QStringList()) << Msg;
    }
    Window.grab().save(QDir::currentPath() + "/compare_tab_notes.png");
    // The notes are ended and the main form is unset while Window still exists, because it is a
    // local and later tests must not be left with a pointer to it.
    for (TClearPanel* Note : Notes)
        Note->EndDisplay();
    SetNoteMainForm(nullptr);
}
