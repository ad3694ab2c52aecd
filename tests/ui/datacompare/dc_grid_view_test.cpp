// The row grid's own view over a large model: rows placed by arithmetic must still select, scroll and move the
// cursor as a table view does, at row counts where one entry per row would cost megabytes.

#include "ui/datacompare/dc_grid_view.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class TManyRows : public QAbstractTableModel {
public:
    int Rows = 3'000'000;
    int rowCount(const QModelIndex& = {}) const override { return Rows; }
    int columnCount(const QModelIndex& = {}) const override { return 3; }
    QVariant data(const QModelIndex& I, int Role) const override {
        return Role == Qt::DisplayRole ? QVariant(QStringLiteral("%1:%2").arg(I.row()).arg(I.column())) : QVariant();
    }
    void SetRows(int N) {
        beginResetModel();
        Rows = N;
        endResetModel();
    }
};

struct DCGridView : testing::Test {
    TManyRows Model;
    TDCGridView View;
    void SetUp() override {
        View.setSelectionBehavior(QAbstractItemView::SelectRows);
        View.setSelectionMode(QAbstractItemView::ExtendedSelection);
        View.setModel(&Model);
        View.resize(400, 300);
        View.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&View));
    }
    QPoint CellCentre(int Row, int Col) const { return View.visualRect(Model.index(Row, Col)).center(); }
};

TEST_F(DCGridView, TheLastRowOfMillionsIsReachedAndHitWhereItIsPainted) {
    View.scrollToBottom();
    const int Last = Model.Rows - 1;
    const QRect R = View.visualRect(Model.index(Last, 1));
    ASSERT_TRUE(View.viewport()->rect().contains(R)) << R.y();
    EXPECT_EQ(View.indexAt(R.center()), Model.index(Last, 1));
    // Rows below the last hit nothing.
    EXPECT_FALSE(View.indexAt(QPoint(R.center().x(), R.bottom() + 2 * View.rowHeight())).isValid());
    // The first row is far above the viewport, not wrapped round into it.
    EXPECT_LT(View.visualRect(Model.index(0, 0)).bottom(), 0);
}

TEST_F(DCGridView, ClicksSelectWholeRowsAndShiftExtends) {
    QTest::mouseClick(View.viewport(), Qt::LeftButton, {}, CellCentre(2, 1));
    EXPECT_EQ(View.currentIndex(), Model.index(2, 1));
    QTest::mouseClick(View.viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCentre(5, 0));
    const QModelIndexList Rows = View.selectionModel()->selectedRows();
    EXPECT_EQ(Rows.size(), 4);
    for (int R = 2; R <= 5; ++R)
        EXPECT_TRUE(View.selectionModel()->isRowSelected(R, {})) << R;
    QTest::mouseClick(View.viewport(), Qt::LeftButton, Qt::ControlModifier, CellCentre(3, 2));
    EXPECT_FALSE(View.selectionModel()->isRowSelected(3, {}));
    EXPECT_EQ(View.selectionModel()->selectedRows().size(), 3);
}

TEST_F(DCGridView, KeysMoveTheCursorAndKeepItInView) {
    View.setFocus();
    View.setCurrentIndex(Model.index(0, 0));
    QTest::keyClick(&View, Qt::Key_Down);
    EXPECT_EQ(View.currentIndex().row(), 1);
    QTest::keyClick(&View, Qt::Key_PageDown);
    const int Page = View.viewport()->height() / View.rowHeight();
    EXPECT_EQ(View.currentIndex().row(), 1 + Page);
    QTest::keyClick(&View, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(View.currentIndex().row(), Model.Rows - 1);
    EXPECT_TRUE(View.viewport()->rect().contains(View.visualRect(View.currentIndex())));
    // End and Home without Ctrl stay on the row, as in a table view.
    EXPECT_EQ(View.currentIndex().column(), 2);
    QTest::keyClick(&View, Qt::Key_Home);
    EXPECT_EQ(View.currentIndex(), Model.index(Model.Rows - 1, 0));
    QTest::keyClick(&View, Qt::Key_Right);
    EXPECT_EQ(View.currentIndex().column(), 1);
    // A hidden column is stepped over.
    View.setColumnHidden(2, true);
    QTest::keyClick(&View, Qt::Key_Right);
    EXPECT_EQ(View.currentIndex().column(), 1);
    QTest::keyClick(&View, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(View.currentIndex(), Model.index(0, 0));
    EXPECT_EQ(View.verticalScrollBar()->value(), 0);
}

TEST_F(DCGridView, AResetToFewerRowsClampsTheScrollAndWidthsFollowTheHeader) {
    View.scrollToBottom();
    Model.SetRows(5);
    EXPECT_EQ(View.verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(View.indexAt(CellCentre(4, 0)).isValid());
    View.setColumnWidth(1, 123);
    EXPECT_EQ(View.columnWidth(1), 123);
    EXPECT_EQ(View.horizontalHeader()->sectionSize(1), 123);
    EXPECT_EQ(View.visualRect(Model.index(0, 2)).left(), View.columnWidth(0) + 123);
    // Columns wider than the view scroll; hiding them shortens the horizontal range at once.
    View.setColumnWidth(2, 2000);
    const int Wide = View.horizontalScrollBar()->maximum();
    EXPECT_GT(Wide, 0);
    View.setColumnHidden(2, true);
    EXPECT_LT(View.horizontalScrollBar()->maximum(), Wide);
    EXPECT_FALSE(View.visualRect(Model.index(0, 2)).isValid());
    Model.SetRows(0);
    View.EmptyText = QStringLiteral("nothing");
    EXPECT_FALSE(View.grab().isNull());
}

} // namespace
