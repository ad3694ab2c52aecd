/*
 * Drives the filter editor TfDPCntr against a real TFilterList and checks that the list, its joins
 * and the row panels on screen stay in step. The first fixture calls the editor's methods directly
 * with no window, while the second puts the rows panel into a shown host and works it by clicks
 * and key presses. Both share one List that the editor reaches through a pointer, so a test can
 * change one side and read the other. What is typed into a row panel waits there until it is
 * applied, whereas system rows and action changes go straight into the list.
 */
#include "core/settings/filter_list.h"
#include "tests/support/qstring_printer.h"
#include "widgets/drop_panels_cntr.h"

#include "widgets/grad_button.h"
#include "widgets/grad_panel.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class FilterEditor : public testing::Test {
protected:
    // The list's action and the editor's index describe the same choice and are set as a pair:
    // index 0 goes with faExclude and index 1 with faInclude.
    void SetUp() override {
        List.FilterAction = faExclude;
        Editor.CompareFilter = &List;
        Editor.FilterActionIndex = 0;
    }
    // Writes to the list behind the editor's back, so no row panel is made. The count is read
    // after Add, so the first row sees 1 and gets fraNone whatever Join says.
    TFilterItem* TextRow(const QString& Value, TFilterRowAction Join) {
        TFilterItem* F = List.Add();
        F->FilterObject = fioObjectName;
        F->FilterOperator = foContains;
        F->Value = Value;
        F->RowAction = List.Count() == 1 ? fraNone : Join;
        return F;
    }
    // Declared before Editor, so it is destroyed after it and the editor's CompareFilter pointer
    // stays valid for the editor's whole life.
    TFilterList List;
    TfDPCntr Editor;
};

TEST_F(FilterEditor, KindsRowStandsFirstAndFollowsTheAction) {
    TextRow("abc", fraNone);
    // The kinds row goes in at index 0 although the text row was there first. The text row moves
    // to index 1, where it needs a join.
    ASSERT_TRUE(Editor.SetSystemFilter("Tables,Views", SystemKindsRow));
    ASSERT_EQ(List.Count(), 2);
    const TFilterItem* K = List.GetItem(0);
    EXPECT_TRUE(K->SystemFilter);
    EXPECT_EQ(K->FilterObject, fioObjectType);
    EXPECT_EQ(K->Value, "Tables,Views");
    // The value names the kinds to hide. Exclude drops what matches, so the operator is In List;
    // Include keeps what matches, so the same value needs Not In List.
    EXPECT_EQ(K->FilterOperator, foInList);
    // The text row after it gets a join: Or under Exclude.
    EXPECT_EQ(List.GetItem(1)->RowAction, fraOr);
    // K is read again after this call, so the action change has to edit the system row in place
    // and not replace it.
    Editor.ChangeFilterAction(1);
    EXPECT_EQ(List.FilterAction, faInclude);
    EXPECT_EQ(K->FilterOperator, foNotInList);
    // The Or join after switching to Include asks to be changed.
    EXPECT_EQ(Editor.lMsg->text(), "You may wish to change the OR to AND below");
    // isHidden reads the widget's own hide flag, so it gives an answer here although no window is
    // shown. isVisible would be false in either case.
    EXPECT_FALSE(Editor.lMsg->isHidden());
    Editor.lMsgClick();
    EXPECT_EQ(List.GetItem(1)->RowAction, fraAnd);
    // Every kind shown again: the row goes, the text row keeps its join.
    EXPECT_TRUE(Editor.SetSystemFilter("", SystemKindsRow));
    ASSERT_EQ(List.Count(), 1);
    EXPECT_EQ(List.GetItem(0)->Value, "abc");
    EXPECT_FALSE(List.GetItem(0)->SystemFilter);
}

TEST_F(FilterEditor, IncludeToExcludeWithAnAndRowOffersOr) {
    // Both halves of the state are set by hand to start in Include without passing through an
    // action change, which could raise the message itself.
    List.FilterAction = faInclude;
    Editor.FilterActionIndex = 1;
    TextRow("a", fraNone);
    TextRow("b", fraAnd);
    Editor.ChangeFilterAction(0);
    EXPECT_EQ(Editor.lMsg->text(), "You may wish to change the AND to OR below");
    Editor.lMsgClick();
    EXPECT_EQ(List.GetItem(1)->RowAction, fraOr);
    EXPECT_TRUE(Editor.lMsg->isHidden());
}

TEST_F(FilterEditor, ResultsBeforeKindsAndResultFlags) {
    ASSERT_TRUE(Editor.SetSystemFilter("Same,Different", SystemResultsRow));
    // Set second, yet it lands behind the results row: the place depends on which system row it
    // is, not on the order of the calls.
    ASSERT_TRUE(Editor.SetSystemFilter("Tables", SystemKindsRow));
    ASSERT_EQ(List.Count(), 2);
    const TFilterItem* R = List.GetItem(0);
    EXPECT_EQ(R->FilterObject, fioResult);
    EXPECT_EQ(List.GetItem(1)->FilterObject, fioObjectType);
    EXPECT_TRUE(R->GetResultFilter(1));
    EXPECT_FALSE(R->GetResultFilter(2));
    EXPECT_FALSE(R->GetResultFilter(3));
    EXPECT_TRUE(R->GetResultFilter(4));
    // Equal rows hidden, the others shown.
    TFilterCompareValues V;
    // Views is not in the kinds row's "Tables", so only the results row can match. Eval gives the
    // bare match, and under Exclude a match means hidden: result 1 is in the list and gives true,
    // result 2 gives false.
    V.ObjectType = "Views";
    V.Result = 1;
    EXPECT_TRUE(List.Eval(V));
    V.Result = 2;
    EXPECT_FALSE(List.Eval(V));
    EXPECT_TRUE(Editor.SetSystemFilter("", SystemResultsRow));
    EXPECT_EQ(List.Count(), 1);
}

TEST_F(FilterEditor, ThreeSystemRowsAllFollowTheAction) {
    Editor.SetSystemFilter("Tables", SystemKindsRow);
    Editor.SetSystemFilter("Same", SystemResultsRow);
    Editor.SetSystemFilter("DBO", SystemOwnersRow);
    // System rows change their joins along with the operator, with no message to accept. Excluding
    // "A or B or C" equals including "not A and not B and not C", so Or has to become And when the
    // operators are negated.
    Editor.ChangeFilterAction(1);
    for (int I = 0; I < 3; ++I) {
        EXPECT_EQ(List.GetItem(I)->FilterOperator, foNotInList) << I;
        EXPECT_EQ(List.GetItem(I)->RowAction, I == 0 ? fraNone : fraAnd) << I;
    }
    Editor.ChangeFilterAction(0);
    for (int I = 0; I < 3; ++I) {
        EXPECT_EQ(List.GetItem(I)->FilterOperator, foInList) << I;
        EXPECT_EQ(List.GetItem(I)->RowAction, I == 0 ? fraNone : fraOr) << I;
    }
    // A hidden owner stays hidden under Include.
    Editor.ChangeFilterAction(1);
    TFilterCompareValues V;
    V.ObjectType = "Views";
    V.SchemaName = "DBO";
    // Views and result 4 pass the kinds and results rows, so the owner decides: true and true and
    // false is false for DBO, and true for HR. Under Include a false Eval means hidden.
    V.Result = 4;
    EXPECT_FALSE(List.Eval(V));
    V.SchemaName = "HR";
    EXPECT_TRUE(List.Eval(V));
}

TEST_F(FilterEditor, RemoteRowAndItsIndexAfterDeletes) {
    TextRow("a", fraNone);
    EXPECT_EQ(Editor.GetRemoteID(), -1);
    EXPECT_TRUE(Editor.SetRemoteTextFilter("find me", fioObject, foContains));
    EXPECT_EQ(Editor.GetRemoteID(), 1);
    EXPECT_EQ(Editor.GetRemoteFilter(), "find me");
    // Joined as a new row under Exclude.
    EXPECT_EQ(List.GetItem(1)->RowAction, fraOr);
    // A second remote filter rewrites the row already there, so the count stays at 2.
    Editor.SetRemoteTextFilter("again", fioData, foContains);
    EXPECT_EQ(List.Count(), 2);
    EXPECT_EQ(List.GetItem(1)->FilterObject, fioData);
    // The remote row slides from index 1 to 0, so the editor's stored index has to follow. Being
    // first now, the row also loses its Or.
    Editor.DeleteCompareFilter(0);
    EXPECT_EQ(Editor.GetRemoteID(), 0);
    EXPECT_EQ(List.GetItem(0)->RowAction, fraNone);
    Editor.SetForceRegEx(true);
    EXPECT_TRUE(List.ForceRegEx);
    // With regular expressions forced, the foContains passed here is overridden and the row is
    // stored as foRegEx.
    Editor.SetRemoteTextFilter("^a", fioObject, foContains);
    EXPECT_EQ(List.GetItem(0)->FilterOperator, foRegEx);
    Editor.ClearRemoteFilter();
    EXPECT_EQ(Editor.GetRemoteID(), -1);
    EXPECT_EQ(List.Count(), 0);
}

// Key presses that reach a control's parent.
class TKeySpy : public QObject {
public:
    QList<int> Keys;
    // Returning false lets the event carry on, so watching changes nothing. Qt hands a key press
    // to the parent only if the child ignores it, so an empty Keys means the value box kept them
    // all.
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::KeyPress) Keys << static_cast<QKeyEvent*>(Event)->key();
        return false;
    }
};

// The rows panel in a shown window, as a host shows it.
class FilterEditorRows : public FilterEditor {
protected:
    // The base SetUp has to be called by hand, or the editor would have no list to write to.
    void SetUp() override {
        FilterEditor::SetUp();
        auto* L = new QVBoxLayout(&Host);
        Editor.pFilterResults->setParent(&Host);
        L->addWidget(Editor.pFilterResults);
        Host.resize(600, 300);
        Host.show();
    }
    // Types a value but does not apply it. The reference points into CalcItems, and the tests use
    // it only until the next call that adds or removes rows.
    const TFilterRowPanel& NewRow(const QString& Value) {
        Editor.bTextFilter->click();
        const TFilterRowPanel& R = Editor.CalcItems.back();
        QTest::keyClicks(R.eValue, Value);
        return R;
    }
    // As a member of the derived class it is destroyed before Editor, and as the new parent it
    // takes the rows panel with it.
    QWidget Host;
};

TEST_F(FilterEditorRows, AddTypeAndEnterAppliesARowAndEnterAndEscapeStopInTheValue) {
    Editor.NoFiltersMsg();
    EXPECT_FALSE(Editor.lNoFilter->isHidden());
    EXPECT_EQ(Editor.lNoFilter->text(), "No filters defined");
    Editor.bTextFilter->click();
    ASSERT_EQ(Editor.CalcItems.size(), 1u);
    const TFilterRowPanel& R = Editor.CalcItems[0];
    EXPECT_TRUE(Editor.lNoFilter->isHidden());
    EXPECT_EQ(R.Panel->objectName(), "pCalcItem0");
    EXPECT_EQ(R.eValue->objectName(), "eValue0");
    EXPECT_EQ(R.cbLookIn->currentText(), "Look in Object Name");
    EXPECT_EQ(R.cbOperator->currentText(), "Contains");
    EXPECT_EQ(R.eValue->placeholderText(), "Filter Value");
    EXPECT_FALSE(R.bApply->isHidden());
    EXPECT_TRUE(R.cbRowAction->isHidden());
    // The template's settings come with the copy.
    EXPECT_EQ(R.Panel->height(), 55);
    EXPECT_EQ(R.cbOperator->width(), Editor.pBase->findChild<QComboBox*>("cbOperator")->width());
    // A blank value writes nothing.
    EXPECT_FALSE(Editor.SetCompareFilter(QString(), 0, false));
    EXPECT_EQ(List.Count(), 0);
    TKeySpy Spy;
    R.Panel->installEventFilter(&Spy);
    QTest::keyClicks(R.eValue, "abc");
    // Escape comes before Return to show that it neither clears the text nor leaves the box: "abc"
    // is still there to be applied.
    QTest::keyClick(R.eValue, Qt::Key_Escape);
    QTest::keyClick(R.eValue, Qt::Key_Return);
    EXPECT_TRUE(Spy.Keys.isEmpty());
    ASSERT_EQ(List.Count(), 1);
    const TFilterItem* F = List.GetItem(0);
    EXPECT_EQ(F->Value, "abc");
    EXPECT_EQ(F->FilterObject, fioObject);
    EXPECT_EQ(F->FilterOperator, foContains);
    EXPECT_TRUE(F->IgnoreCase);
    EXPECT_FALSE(F->SystemFilter);
    EXPECT_TRUE(R.bApply->isHidden());
    EXPECT_TRUE(Editor.FilterChanged);
    // A second row applied without touching its join: Or under Exclude, And under Include.
    const TFilterRowPanel& S = NewRow("def");
    EXPECT_FALSE(S.cbRowAction->isHidden());
    S.bApply->click();
    ASSERT_EQ(List.Count(), 2);
    EXPECT_EQ(List.GetItem(1)->RowAction, fraOr);
    Editor.ChangeFilterAction(1);
    const TFilterRowPanel& U = NewRow("ghi");
    U.bApply->click();
    ASSERT_EQ(List.Count(), 3);
    EXPECT_EQ(List.GetItem(2)->RowAction, fraAnd);
    // Frees index 2 again, so the row added next is the third one and the count returns to 3.
    Editor.DeleteCompareFilter(2);
    // Another look-in and operator, limited to one kind.
    Editor.pBase->findChild<QComboBox*>("cbApplyTo")->addItem("Apply to Views");
    const TFilterRowPanel& T = NewRow("x");
    // Enum values serve as selector indexes here, so the order of the entries has to match the
    // enums.
    T.cbLookIn->setCurrentIndex(fioSchemaName);
    T.cbOperator->setCurrentIndex(foStartsWith);
    // Entry 1 is Or. Include would give And by default, so this shows that an explicit choice
    // wins.
    T.cbRowAction->setCurrentIndex(1);
    T.cbApplyTo->setCurrentIndex(1);
    QTest::keyClick(T.eValue, Qt::Key_Enter);
    ASSERT_EQ(List.Count(), 3);
    EXPECT_EQ(List.GetItem(2)->FilterObject, fioSchemaName);
    EXPECT_EQ(List.GetItem(2)->FilterOperator, foStartsWith);
    EXPECT_EQ(List.GetItem(2)->RowAction, fraOr);
    EXPECT_EQ(List.GetItem(2)->ApplyTo, "Views");
}

TEST_F(FilterEditorRows, DeleteRestacksAndRenumbersTheRows) {
    NewRow("a");
    // With false as the last argument, 0 is a row index and the value comes from that row's own
    // box, as when its apply button is clicked.
    Editor.SetCompareFilter(QString(), 0, false);
    const TFilterRowPanel& Second = NewRow("b");
    Second.bApply->click();
    // The panel pointer is kept because the entry moves from index 1 to 0. The checks below show
    // that the same panel is moved and renamed, not built again.
    TGradPanel* Kept = Second.Panel;
    Editor.CalcItems[0].bDelete->click();
    ASSERT_EQ(Editor.CalcItems.size(), 1u);
    ASSERT_EQ(List.Count(), 1);
    EXPECT_EQ(List.GetItem(0)->Value, "b");
    EXPECT_EQ(List.GetItem(0)->RowAction, fraNone);
    EXPECT_EQ(Editor.CalcItems[0].Panel, Kept);
    EXPECT_EQ(Kept->objectName(), "pCalcItem0");
    EXPECT_EQ(Kept->y(), 2);
    EXPECT_EQ(Editor.CalcItems[0].eValue->objectName(), "eValue0");
    EXPECT_TRUE(Editor.CalcItems[0].cbRowAction->isHidden());
    // A new row not applied goes with its delete button, and the list stays.
    NewRow("c");
    // This row has a panel but no list entry, so deleting by index must not touch the list.
    Editor.CalcItems[1].bDelete->click();
    EXPECT_EQ(Editor.CalcItems.size(), 1u);
    EXPECT_EQ(List.Count(), 1);
    Editor.CalcItems[0].bDelete->click();
    EXPECT_TRUE(Editor.CalcItems.empty());
    EXPECT_FALSE(Editor.lNoFilter->isHidden());
}

TEST_F(FilterEditorRows, RowsNotAppliedAreMarkedUntilTheTimer) {
    NewRow("a");
    Editor.SetCompareFilter(QString(), 0, false);
    EXPECT_FALSE(Editor.NotSetFilters());
    EXPECT_FALSE(Editor.tNotSet->isActive());
    NewRow("never applied");
    // Only new rows and rows changed since they were applied are marked.
    const TFilterRowPanel& First = Editor.CalcItems[0];
    const TFilterRowPanel& Second = Editor.CalcItems[1];
    EXPECT_TRUE(Editor.NotSetFilters());
    EXPECT_EQ(First.Panel->height(), 55);
    EXPECT_TRUE(First.lNotActive->isHidden());
    // A marked row grows from 55 to 70 to make room for the label, and the timer handler shrinks
    // it back.
    EXPECT_EQ(Second.Panel->height(), 70);
    EXPECT_EQ(Second.lNotActive->text(), "This filter has not been applied");
    EXPECT_FALSE(Second.lNotActive->isHidden());
    EXPECT_EQ(Second.Panel->y(), 2 + 55 + 2);
    EXPECT_TRUE(Editor.tNotSet->isActive());
    EXPECT_EQ(Editor.tNotSet->interval(), 5000);
    // Called directly, so the test need not wait for the 5000 interval to run out.
    Editor.tNotSetTimer();
    EXPECT_FALSE(Editor.tNotSet->isActive());
    EXPECT_EQ(Second.Panel->height(), 55);
    EXPECT_TRUE(Second.lNotActive->isHidden());
    // The box now holds "ab" while the list still has "a", so the row counts as not applied and
    // its apply button returns.
    QTest::keyClicks(First.eValue, "b");
    EXPECT_FALSE(First.bApply->isHidden());
    EXPECT_TRUE(Editor.NotSetFilters());
    EXPECT_EQ(First.Panel->height(), 70);
}

TEST_F(FilterEditorRows, SystemRowsAreLockedAndANewRowSurvivesTheirChanges) {
    NewRow("a");
    Editor.SetCompareFilter(QString(), 0, false);
    NewRow("typed, not applied");
    // Three panels now stand over two list rows. The unapplied text exists only in its panel, so
    // it has to be carried over when the system row pushes the others down.
    ASSERT_TRUE(Editor.SetCompareFilter("Tables", SystemKindsRow, true));
    ASSERT_EQ(Editor.CalcItems.size(), 3u);
    const TFilterRowPanel& K = Editor.CalcItems[0];
    EXPECT_FALSE(K.iLock->isHidden());
    EXPECT_TRUE(K.bDelete->isHidden());
    EXPECT_TRUE(K.bApply->isHidden());
    EXPECT_TRUE(K.eValue->isReadOnly());
    EXPECT_FALSE(K.cbOperator->isEnabled());
    EXPECT_EQ(K.eValue->text(), "Tables");
    EXPECT_EQ(K.cbOperator->currentText(), "In List");
    EXPECT_EQ(Editor.CalcItems[1].eValue->text(), "a");
    EXPECT_EQ(Editor.CalcItems[1].cbRowAction->currentText(), "Or");
    EXPECT_EQ(Editor.CalcItems[2].eValue->text(), "typed, not applied");
    EXPECT_FALSE(Editor.CalcItems[2].bApply->isHidden());
    EXPECT_EQ(Editor.CalcItems[2].Panel->objectName(), "pCalcItem2");
    // The action change shows on the system row's selector.
    Editor.ChangeFilterAction(1);
    EXPECT_EQ(K.cbOperator->currentText(), "Not In List");
    // A kind the row is limited to shows again when the rows are rebuilt.
    List.GetItem(1)->ApplyTo = "Views";
    Editor.pBase->findChild<QComboBox*>("cbApplyTo")->addItem("Apply to Views");
    Editor.RefreshCalcList();
    EXPECT_EQ(Editor.CalcItems[1].cbApplyTo->currentText(), "Apply to Views");
    EXPECT_TRUE(Editor.SetCompareFilter("", SystemKindsRow, true));
    ASSERT_EQ(Editor.CalcItems.size(), 2u);
    EXPECT_EQ(Editor.CalcItems[0].eValue->text(), "a");
    Editor.ClearAll();
    EXPECT_TRUE(Editor.CalcItems.empty());
    EXPECT_EQ(List.Count(), 0);
    EXPECT_FALSE(Editor.lNoFilter->isHidden());
}

} // namespace
