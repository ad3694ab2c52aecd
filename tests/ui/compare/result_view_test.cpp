/*
 * Checks how TResultView places, finds, walks, selects and scrolls rows, using a small two-level
 * model whose texts name their place: "g0r3" is row 3 of group 0. The fixture shows the view and
 * measures one row, and the tests state positions as multiples of that height. Opening or closing
 * a group shifts what lies below it, so the tests change the open groups and then check that
 * visualRect, indexAt and the content height agree.
 */
#include "ui/compare/result_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Three groups of 5, 0 and 4 rows, two columns.
class ResultView : public testing::Test {
protected:
    void SetUp() override {
        Model.setColumnCount(2);
        const int Sizes[] = {5, 0, 4};
        for (int G = 0; G < 3; ++G) {
            auto* Group = new QStandardItem(QStringLiteral("g%1").arg(G));
            for (int R = 0; R < Sizes[G]; ++R)
                Group->appendRow({new QStandardItem(QStringLiteral("g%1r%2").arg(G).arg(R)), new QStandardItem("x")});
            Model.appendRow({Group, new QStandardItem});
        }
        View.setModel(&Model);
        // With uniform rows a child is as high as a group, which is what lets a single measured
        // RowHeight serve for both.
        View.setUniformRowHeights(true);
        View.setSelectionBehavior(QAbstractItemView::SelectRows);
        View.setSelectionMode(QAbstractItemView::ExtendedSelection);
        View.resize(300, 400);
        View.show();
        // Row rectangles are read only after the window is up, since the layout depends on its
        // real size.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&View));
        RowHeight = View.visualRect(Group(0)).height();
        ASSERT_GT(RowHeight, 0);
    }
    QModelIndex Group(int G) const { return Model.index(G, 0); }
    QModelIndex Child(int G, int R) const { return Model.index(R, 0, Group(G)); }
    // X 5 lies in the first column. Where there is no row the index is invalid and the text empty.
    QString TextAt(int Y) const { return View.indexAt(QPoint(5, Y)).data().toString(); }
    // Sends one key and names the row that is current afterwards; the same name again means the
    // key did not move.
    QString Move(int Key) {
        QTest::keyClick(&View, Qt::Key(Key));
        return View.currentIndex().data().toString();
    }

    // Declared before the view so that it is destroyed after it.
    QStandardItemModel Model;
    TResultView View;
    int RowHeight = 0;
};

TEST_F(ResultView, OpeningAGroupMovesTheLaterRowsAndIndexAtFindsEveryRow) {
    EXPECT_EQ(View.ContentHeight(), 3 * RowHeight);
    EXPECT_FALSE(View.visualRect(Child(0, 0)).isValid());
    // The later group is opened first, so opening group 0 has to push down one that is already
    // open.
    View.expand(Group(2));
    View.expand(Group(0));
    EXPECT_TRUE(View.isExpanded(Group(0)));
    // 3 groups + 5 + 0 + 4 children = 12 rows.
    EXPECT_EQ(View.ContentHeight(), 12 * RowHeight);
    const QStringList Order{"g0", "g0r0", "g0r1", "g0r2", "g0r3", "g0r4", "g1", "g2", "g2r0", "g2r1", "g2r2", "g2r3"};
    for (int I = 0; I < Order.size(); ++I)
        EXPECT_EQ(TextAt(I * RowHeight + RowHeight / 2), Order[I]) << I;
    // g0 and its five children take rows 0 to 5, g1 is 6, g2 is 7 and its children are 8 to 11.
    EXPECT_EQ(View.visualRect(Child(2, 3)).top(), 11 * RowHeight);
    EXPECT_EQ(View.indexAt(QPoint(View.header()->sectionPosition(1) + 2, RowHeight + 1)), Model.index(0, 1, Group(0)));
    EXPECT_FALSE(View.indexAt(QPoint(5, 12 * RowHeight + 1)).isValid());
    View.collapse(Group(0));
    EXPECT_EQ(TextAt(RowHeight + 1), "g1");
    // With g0 closed, rows 0 to 2 are the groups and g2's first child follows at 3.
    EXPECT_EQ(View.visualRect(Child(2, 0)).top(), 3 * RowHeight);
    // A spanned row answers its first column everywhere along it.
    View.setFirstColumnSpanned(1, QModelIndex(), true);
    EXPECT_EQ(View.indexAt(QPoint(View.header()->sectionPosition(1) + 2, RowHeight + 1)), Group(1));
}

TEST_F(ResultView, KeysWalkAcrossGroupsAndLeftRightCloseAndOpen) {
    View.expand(Group(0));
    View.setCurrentIndex(Child(0, 4));
    EXPECT_EQ(Move(Qt::Key_Down), "g1");
    EXPECT_EQ(Move(Qt::Key_Down), "g2");
    EXPECT_EQ(Move(Qt::Key_Down), "g2"); // the last row
    // The first Right opens the closed group and stays on it; the second steps to its first child.
    // Left undoes this in reverse: from a child to its group, then closing the group.
    EXPECT_EQ(Move(Qt::Key_Right), "g2");
    EXPECT_TRUE(View.isExpanded(Group(2)));
    EXPECT_EQ(Move(Qt::Key_Right), "g2r0");
    EXPECT_EQ(Move(Qt::Key_End), "g2r3");
    EXPECT_EQ(Move(Qt::Key_Left), "g2");
    EXPECT_EQ(Move(Qt::Key_Left), "g2");
    EXPECT_FALSE(View.isExpanded(Group(2)));
    EXPECT_EQ(Move(Qt::Key_Up), "g1");
    // Up from g1 enters the open g0 at its last child, not at the group row.
    EXPECT_EQ(Move(Qt::Key_Up), "g0r4");
    EXPECT_EQ(Move(Qt::Key_Home), "g0");
}

TEST_F(ResultView, AShiftClickSelectsTheRowsBetweenAcrossGroups) {
    View.expand(Group(0));
    View.expand(Group(2));
    QTest::mouseClick(View.viewport(), Qt::LeftButton, {}, View.visualRect(Child(0, 3)).center());
    QTest::mouseClick(View.viewport(), Qt::LeftButton, Qt::ShiftModifier, View.visualRect(Child(2, 1)).center());
    QStringList Selected;
    for (const QModelIndex& I : View.selectionModel()->selectedRows())
        Selected.append(I.data().toString());
    // The order of the selection is not under test, so the names are sorted. The childless g1 lies
    // between the clicks and belongs to the range.
    Selected.sort();
    EXPECT_EQ(Selected, QStringList({"g0r3", "g0r4", "g1", "g2", "g2r0", "g2r1"}));
    View.selectAll();
    EXPECT_EQ(View.selectionModel()->selectedRows().size(), 12);
}

TEST_F(ResultView, ScrollingToAHiddenRowOpensItsGroupAndOpenGroupsSurviveALayoutChange) {
    // Leaves a viewport of exactly three rows, once the header and the frame's two edges are taken
    // off.
    View.resize(300, 3 * RowHeight + View.header()->height() + 2 * View.frameWidth());
    View.scrollTo(Child(2, 3));
    EXPECT_TRUE(View.isExpanded(Group(2)));
    EXPECT_TRUE(View.viewport()->rect().contains(View.visualRect(Child(2, 3))));
    // The target is the last of 7 rows, so showing it means scrolling to the very end; the bar
    // counts in pixels.
    EXPECT_EQ(View.verticalScrollBar()->value(), View.ContentHeight() - View.viewport()->height());
    // Sorting the groups moves the open one; it stays open where it went.
    Model.sort(0, Qt::DescendingOrder);
    // Descending order puts g2 at row 0 and g0 at row 2, so an open state kept by row number would
    // now sit on the wrong group.
    EXPECT_TRUE(View.isExpanded(Model.index(0, 0)));
    EXPECT_EQ(Model.index(0, 0).data().toString(), "g2");
    EXPECT_FALSE(View.isExpanded(Model.index(2, 0)));
    Model.clear();
    EXPECT_EQ(View.ContentHeight(), 0);
    EXPECT_FALSE(View.indexAt(QPoint(5, 5)).isValid());
}

TEST_F(ResultView, ChildrenTakeTheirOwnHeightUnlessRowsAreUniform) {
    for (int R = 0; R < 5; ++R)
        Model.itemFromIndex(Child(0, R))->setSizeHint(QSize(10, 40));
    View.setUniformRowHeights(false);
    View.expand(Group(0));
    EXPECT_EQ(View.visualRect(Child(0, 1)).top(), RowHeight + 40);
    EXPECT_EQ(View.visualRect(Group(1)).top(), RowHeight + 5 * 40);
    // g0r1 covers the 40 pixels from RowHeight + 40, so offset 39 is its last one.
    EXPECT_EQ(TextAt(RowHeight + 40 + 39), "g0r1");
    View.setUniformRowHeights(true);
    // Back to uniform, g0 and its five children take six equal rows again, without the group being
    // reopened.
    EXPECT_EQ(View.visualRect(Group(1)).top(), 6 * RowHeight);
}

} // namespace

// From the top a focused row that shows stays where it is; one below the view is centred.
TEST_F(ResultView, ShowFromTopCentresOnlyARowTheTopDoesNotShow) {
    View.expandAll();
    View.resize(300, 3 * RowHeight + View.header()->height() + 2 * View.frameWidth());
    QApplication::processEvents();
    const int Shown = View.viewport()->height();
    ASSERT_GE(Shown, 3 * RowHeight);
    // Starts one row down, so that reaching 0 below shows a real scroll to the top.
    View.verticalScrollBar()->setValue(RowHeight);
    // This is the third row, the last one that fits when the view stands at its top.
    View.ShowFromTop(Child(0, 1));
    EXPECT_EQ(View.verticalScrollBar()->value(), 0);
    EXPECT_EQ(View.visualRect(Group(0)).top(), 0);
    // Row 10 of 12 in a three-row view: centring puts the scroll at 9 rows, which is just the
    // largest possible. One row further down could no longer be centred.
    View.ShowFromTop(Child(2, 2));
    EXPECT_EQ(View.visualRect(Child(2, 2)).top(), (Shown - RowHeight) / 2);
    // An invalid index simply means the top.
    View.ShowFromTop(QModelIndex());
    EXPECT_EQ(View.verticalScrollBar()->value(), 0);
}
