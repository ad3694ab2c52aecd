/*
 * Checks free helper functions for widgets: hit testing, focus checks, property cloning, key
 * state, popup placement and clipped tree text. The hit and focus tests share a small window that
 * is really shown, because screen coordinates and visibility mean nothing before that. Popup
 * placement is table-driven against a made-up work area, so its numbers don't depend on the screen
 * of the machine. The key hook is global state, so the test that sets it also clears it.
 */
#include "widgets/control_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// A window with a panel that holds an edit box, shown so that screen positions are real.
struct TPanelWindow {
    // The edit sits at (10, 10) in a panel at (20, 20), so it covers window pixels x 30 to 149 and
    // y 30 to 53. The points used in the tests rely on these numbers.
    TPanelWindow() {
        Window.setGeometry(100, 100, 400, 300);
        Panel = new QFrame(&Window);
        Panel->setGeometry(20, 20, 300, 200);
        Edit = new QLineEdit(Panel);
        Edit->setGeometry(10, 10, 120, 24);
        Window.show();
    }
    QPoint Screen(QWidget* W, QPoint At) const { return W->mapToGlobal(At); }
    QWidget Window;
    QFrame* Panel;
    QLineEdit* Edit;
};

TEST(ControlHelpers, ControlAtPointFindsTheInnermostEnabledControl) {
    TPanelWindow W;
    EXPECT_EQ(ControlAtPoint(W.Screen(W.Edit, {5, 5}), &W.Window), W.Edit);
    // Right and bottom edges are outside.
    EXPECT_EQ(ControlAtPoint(W.Screen(W.Edit, {120, 5}), &W.Window), W.Panel);
    EXPECT_EQ(ControlAtPoint(W.Screen(W.Panel, {250, 150}), &W.Window), W.Panel);
    // A disabled control is passed over and its parent is found instead, so the same point now
    // gives the panel.
    W.Edit->setEnabled(false);
    EXPECT_EQ(ControlAtPoint(W.Screen(W.Edit, {5, 5}), &W.Window), W.Panel);
    W.Edit->setEnabled(true);
    W.Edit->hide();
    // (15, 15) in the panel is still inside the edit's rectangle, which shows that a hidden
    // control is skipped too.
    EXPECT_EQ(ControlAtPoint(W.Screen(W.Panel, {15, 15}), &W.Window), W.Panel);
    // The panel ends at (320, 220) in the window, so this point hits only the root, and the root
    // itself is not reported.
    EXPECT_EQ(ControlAtPoint(W.Screen(&W.Window, {390, 290}), &W.Window), nullptr);
    EXPECT_EQ(ControlAtPoint({0, 0}, nullptr), nullptr);
}

TEST(ControlHelpers, CanFocusOnlyOnAShownWindow) {
    TPanelWindow W;
    EXPECT_TRUE(CanFocusOnVisibleForm(W.Edit));
    EXPECT_FALSE(CanFocusOnVisibleForm(W.Panel)); // a frame takes no focus
    W.Edit->setEnabled(false);
    EXPECT_FALSE(CanFocusOnVisibleForm(W.Edit));
    W.Edit->setEnabled(true);
    W.Window.hide();
    EXPECT_FALSE(CanFocusOnVisibleForm(W.Edit));
    EXPECT_FALSE(CanFocusOnVisibleForm(nullptr));
}

TEST(ControlHelpers, ClonedCheckBoxKeepsItsCaptionAndTakesTheRest) {
    QWidget Host;
    QCheckBox Template("Template caption", &Host);
    Template.setObjectName("cbTemplate");
    Template.setGeometry(12, 34, 150, 22);
    Template.setChecked(true);
    Template.setToolTip("template tip");
    int Clicks = 0;
    // The handler is keyed by the signal's name, which is how the copy below can carry it over to
    // the clone.
    SetControlEvent(&Template, "clicked()", [&Clicks] { ++Clicks; });

    QCheckBox Clone("Own caption", &Host);
    Clone.setObjectName("cbClone");
    CopyControlProperties(&Template, &Clone);
    EXPECT_EQ(Clone.geometry(), QRect(12, 34, 150, 22));
    EXPECT_TRUE(Clone.isChecked());
    EXPECT_EQ(Clone.text(), "Own caption");
    EXPECT_EQ(Clone.objectName(), "cbClone");
    EXPECT_EQ(Clone.toolTip(), "");
    Clone.click();
    EXPECT_EQ(Clicks, 1);
    // Setting the event again replaces it rather than adding a second call.
    SetControlEvent(&Clone, "clicked()", [&Clicks] { Clicks += 10; });
    // The total goes from 1 to 11. Had the first handler stayed connected as well, it would be 12.
    Clone.click();
    EXPECT_EQ(Clicks, 11);
}

TEST(ControlHelpers, KeyStateComesFromTheHookInTests) {
    SetKeyStateHook([](int Key) { return Key == Qt::Key_Home; });
    EXPECT_TRUE(IsKeyDown(Qt::Key_Home));
    EXPECT_FALSE(IsKeyDown(Qt::Key_End));
    SetKeyStateHook(nullptr);
    // Offscreen there is no keyboard: nothing is held.
    EXPECT_FALSE(IsKeyDown(Qt::Key_Home));
    EXPECT_FALSE(IsKeyDown(Qt::Key_Shift));
}

struct TPopupRow {
    const char* Name;
    QRect Cell;
    QSize Popup;
    QPoint Expected;
};

void PrintTo(const TPopupRow& Row, std::ostream* Os) {
    *Os << Row.Name;
}

// A work area that does not start at the screen's corner (a panel on the left and on top).
const QRect CWork(60, 30, 1860, 1010);

// The work area ends at x 60 + 1860 = 1920 and y 30 + 1010 = 1040. A popup starts at the cell's
// top left corner and keeps 5 pixels from the left, top and right and 10 from the bottom. In the
// last row the bottom limit alone would give 1040 - 1200 - 10 = -170, so the top limit must win:
// 30 + 5 = 35.
const TPopupRow CPopupRows[] = {
    {"FitsWhereTheCellIs", {300, 400, 100, 18}, {200, 150}, {300, 400}},
    {"NearTheBottomMovesUp", {300, 950, 100, 18}, {200, 150}, {300, 1040 - 150 - 10}},
    {"NearTheRightMovesLeft", {1800, 400, 100, 18}, {200, 150}, {1920 - 200 - 5, 400}},
    {"NeverAboveOrLeftOfTheWorkArea", {0, 0, 100, 18}, {200, 150}, {65, 35}},
    {"TallerThanTheWorkAreaStaysAtTheTop", {300, 500, 100, 18}, {200, 1200}, {300, 35}},
};

class ControlHelpersPopup : public testing::TestWithParam<TPopupRow> {};

TEST_P(ControlHelpersPopup, StaysInTheWorkArea) {
    const TPopupRow& Row = GetParam();
    EXPECT_EQ(PopupRectInWorkArea(Row.Cell, Row.Popup, CWork), QRect(Row.Expected, Row.Popup));
}

INSTANTIATE_TEST_SUITE_P(Rows, ControlHelpersPopup, testing::ValuesIn(CPopupRows),
                         [](const testing::TestParamInfo<TPopupRow>& Info) { return std::string(Info.param.Name); });

TEST(ControlHelpers, ClippedTextAndPopupOfATreeRow) {
    QStandardItemModel Model;
    for (int I = 0; I < 5; ++I)
        Model.appendRow(new QStandardItem(QStringLiteral("row %1").arg(I)));
    QTreeView Tree;
    Tree.setModel(&Model);
    Tree.setGeometry(200, 200, 300, 200);
    Tree.show();
    const QModelIndex Row = Model.index(2, 0);
    const int Width = Tree.visualRect(Row).width();
    const QFontMetrics FM = Tree.fontMetrics();
    // Grows the text until one more character would pass the limit, so the test holds for whatever
    // font is in use.
    QString Text;
    while (FM.horizontalAdvance(Text + "x") <= Width - 11)
        Text += "x";
    // Exactly fitting in the cell less 11 pixels is not clipped; one character more is.
    EXPECT_FALSE(IsNodeTextClipped(&Tree, Row, Text));
    EXPECT_TRUE(IsNodeTextClipped(&Tree, Row, Text + "xx"));
    // Without a tree there is no cell to measure, and the answer is then clipped.
    EXPECT_TRUE(IsNodeTextClipped(nullptr, Row, "x"));

    const QRect Popup = PopupRectForNode(&Tree, Row, {120, 80});
    // visualRect is in viewport coordinates. Mapping it through the tree itself would miss the
    // offset of the header and frame.
    const QPoint CellTop = Tree.viewport()->mapToGlobal(Tree.visualRect(Row).topLeft());
    EXPECT_EQ(Popup, QRect(CellTop, QSize(120, 80)));
}

} // namespace
