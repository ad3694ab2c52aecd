/*
 * Drives the compare panel through keys, wheel, menu handlers and the find dialog, then reads back
 * its editors, markers and engine rows. The fixture fills both texts, shows the panel and calls
 * Compare, which pads the two editors with fillers so that one row index fits both. Row indexes
 * count from 0, but LastDiffFound and ShowLine count from 1, hence the + 1 in the checks. Copy and
 * find work on the focused editor, so the window is activated and focus set before they are
 * called.
 */
#include "widgets/editor/zelvo_cmp_panel.h"

#include "widgets/sound.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Two 40-line procedure definitions: a changed word, a deleted line, two added lines.
QStringList Definition(bool Target) {
    QStringList L;
    L << "CREATE PROCEDURE dbo.usp_Orders"
      << "  @CustomerID int,"
      << "  @Since datetime"
      << "AS"
      << "BEGIN"
      << "  SET NOCOUNT ON;";
    // The sides differ in four aligned rows: the comment line at index 10, the DECLARE at 19 and
    // the two inserted lines at 29 and 30. That makes 41 rows, the left's 39 lines plus 2 fillers
    // or the right's 40 plus 1.
    for (int I = 0; I < 30; ++I) {
        if (I == 4) L << (Target ? "  -- orders of the last year only" : "  -- orders of all years");
        if (I == 12 && !Target) L << "  DECLARE @Unused int;";
        L << QStringLiteral("  SELECT o.OrderID, o.Total%1 FROM dbo.Orders o WHERE o.CustomerID = @CustomerID;").arg(I);
        if (I == 20 && Target)
            L << "  IF @@ROWCOUNT = 0 RETURN 1;"
              << "  PRINT 'none';";
    }
    L << "END";
    while (L.size() > 40)
        L.removeLast();
    return L;
}

class ZelvoCmpPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Panel.resize(900, 500);
        Panel.LeftText = Definition(false);
        Panel.RightText = Definition(true);
        Panel.IgnoreCase = false;
        Panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Panel));
        // Compare reads the texts and the option, so it runs after they are set, and after the
        // window has its real size.
        Panel.Compare();
    }

    int Row(TRowKind Kind, int From = 0) const {
        const auto& Rows = Panel.Engine().Rows();
        for (int I = From; I < int(Rows.size()); ++I)
            if (Rows[size_t(I)].Kind == Kind) return I;
        return -1;
    }

    TZelvoCmpPanel Panel;
};

TEST_F(ZelvoCmpPanelTest, RowsFillersMarkersImagesGraphAndButtons) {
    EXPECT_EQ(Panel.DiffCount(), 4);
    const int Modified = Row(rkModified), Deleted = Row(rkDeleted), Added = Row(rkAdded);
    ASSERT_GE(Modified, 0);
    ASSERT_GE(Deleted, 0);
    ASSERT_GE(Added, 0);
    EXPECT_EQ(Panel.EditorLeft->lines(), Panel.EditorRight->lines());
    // Fillers face the lines of one side only.
    EXPECT_TRUE(Panel.EditorRight->text(Deleted).trimmed().isEmpty());
    EXPECT_EQ(Panel.EditorLeft->text(Deleted).trimmed(), "DECLARE @Unused int;");
    EXPECT_TRUE(Panel.EditorLeft->text(Added).trimmed().isEmpty());
    // Markers: text side (0), left filler (1), right filler (2); the caret row (0) is darker (+ 4) only when it
    // differs.
    EXPECT_EQ(Panel.RowMarker(Panel.EditorLeft, Modified), 0);
    EXPECT_EQ(Panel.RowMarker(Panel.EditorRight, Deleted), 2);
    EXPECT_EQ(Panel.RowMarker(Panel.EditorLeft, Deleted), 0);
    EXPECT_EQ(Panel.RowMarker(Panel.EditorLeft, Added), 1);
    EXPECT_EQ(Panel.RowMarker(Panel.EditorRight, Added), 0);
    // Row 0 holds the caret but is the same on both sides, so it gets no marker at all.
    EXPECT_EQ(Panel.RowMarker(Panel.EditorLeft, 0), -1);
    // The changed words only.
    EXPECT_EQ(Panel.EditorLeft->IndicatorTexts(TZelvoEdit::IndWordDiff), QStringList({" all years"}));
    EXPECT_EQ(Panel.EditorRight->IndicatorTexts(TZelvoEdit::IndWordDiff), QStringList({" the last year only"}));
    EXPECT_TRUE(Panel.GraphVisible());
    EXPECT_TRUE(Panel.DiffNextBtn()->isVisible());
    EXPECT_TRUE(Panel.DiffPrevBtn()->isVisible());

    // The centre column shows an image on the modified row (in view) and none on a same row.
    QWidget* Mid = Panel.findChild<QWidget*>(QStringLiteral("FPanelMid"));
    ASSERT_NE(Mid, nullptr);
    const QImage Shot = Mid->grab().toImage();
    const int H = Panel.EditorLeft->RowHeight();
    // Row R covers the pixels from R * H up to (R + 1) * H while the editors stand at top row 0.
    // One pixel off the background colour counts as an image.
    auto Marked = [&](int R) {
        for (int Y = R * H; Y < (R + 1) * H; ++Y)
            for (int X = 0; X < Shot.width(); ++X)
                if (Shot.pixelColor(X, Y) != Panel.CenterColor()) return true;
        return false;
    };
    EXPECT_TRUE(Marked(Modified));
    EXPECT_FALSE(Marked(1));
    Panel.grab().save(QStringLiteral("text_compare_panel.png"));
}

TEST_F(ZelvoCmpPanelTest, BothEditorsKeepOneTopRow) {
    // At a height of 200 the 41 rows no longer fit, which leaves room to scroll to row 12.
    Panel.resize(900, 200);
    QApplication::processEvents();
    Panel.EditorLeft->SetTopRow(12);
    QApplication::processEvents();
    EXPECT_EQ(Panel.EditorRight->TopRow(), 12);
    Panel.EditorRight->SetTopRow(3);
    QApplication::processEvents();
    EXPECT_EQ(Panel.EditorLeft->TopRow(), 3);

    QWidget* View = Panel.EditorLeft->viewport();
    const QPointF At(20, 20);
    QWheelEvent Wheel(At, View->mapToGlobal(At), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(View, &Wheel);
    QApplication::processEvents();
    EXPECT_GT(Panel.EditorLeft->TopRow(), 3);
    EXPECT_EQ(Panel.EditorRight->TopRow(), Panel.EditorLeft->TopRow());
}

TEST_F(ZelvoCmpPanelTest, CtrlDownAndUpStepThroughTheDifferences) {
    int Beeps = 0;
    // The sound hook is global: a counter takes its place here, and the last line puts the kept
    // one back for later cases.
    const auto Kept = ZelvoSound;
    ZelvoSound = [&Beeps](TSoundKind) { ++Beeps; };
    Panel.activateWindow();
    Panel.EditorLeft->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Panel));
    Panel.EditorLeft->setCursorPosition(0, 0);
    // From the top, the first difference is the modified row at index 10, so LastDiffFound and
    // ShowLine become 11.
    QTest::keyClick(Panel.EditorLeft, Qt::Key_Down, Qt::ControlModifier);
    const int First = Row(rkModified);
    EXPECT_EQ(Panel.LastDiffFound(), First + 1);
    EXPECT_EQ(Panel.ShowLine(), First + 1);
    // The framed row has marker 3 instead of 0, and 4 is added because the caret has moved onto it
    // and it differs.
    EXPECT_EQ(Panel.RowMarker(Panel.EditorLeft, First), 3 + 4);
    EXPECT_EQ(Panel.EditorLeft->CaretLine(), First);
    QTest::keyClick(Panel.EditorLeft, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_GT(Panel.LastDiffFound(), First + 1);
    QTest::keyClick(Panel.EditorLeft, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Panel.LastDiffFound(), First + 1);
    // Before the first row: a beep, nothing moves.
    Panel.EditorLeft->setCursorPosition(0, 0);
    QTest::keyClick(Panel.EditorLeft, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Beeps, 1);
    EXPECT_EQ(Panel.LastDiffFound(), First + 1);
    // The frame ends with its timer.
    QMetaObject::invokeMethod(Panel.Timer(), "timeout");
    EXPECT_EQ(Panel.ShowLine(), -1);
    ZelvoSound = Kept;
}

TEST_F(ZelvoCmpPanelTest, DifferencesOnlyZoomAndCopy) {
    QAction Item;
    Item.setCheckable(true);
    Item.setChecked(true);
    Panel.mSetDiff(&Item);
    EXPECT_TRUE(Panel.IsHintVisible());
    EXPECT_EQ(Panel.Engine().Rows().size(), 4u);
    // The gutter numbers the rows as in the full alignment.
    const TCompareRow& Last = Panel.Engine().Rows().back();
    // The four rows shown have indexes 0 to 3, but the last one is the second inserted line, row
    // 30 of the full alignment.
    EXPECT_GT(Last.RowNumber, 3);
    Item.setChecked(false);
    Panel.mSetDiff(&Item);
    EXPECT_FALSE(Panel.IsHintVisible());
    EXPECT_GT(Panel.Engine().Rows().size(), 40u);

    // 3 is the lower bound, so zooming out from it changes nothing. Zoom(2) then gives 5 on the
    // right as well, though the size was set on the left.
    Panel.EditorLeft->SetFontSize(3);
    Panel.Zoom(-1);
    EXPECT_EQ(Panel.EditorLeft->FontSize(), 3);
    Panel.Zoom(2);
    EXPECT_EQ(Panel.EditorRight->FontSize(), 5);
    Panel.ZoomRevert();
    EXPECT_EQ(Panel.EditorLeft->FontSize(), 9);
    EXPECT_EQ(Panel.EditorRight->FontSize(), 9);

    Panel.activateWindow();
    Panel.EditorRight->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Panel));
    Panel.EditorRight->setCursorPosition(2, 1);
    QApplication::clipboard()->clear();
    Panel.mCopy();
    EXPECT_EQ(QApplication::clipboard()->text(), Panel.EditorRight->text());
    EXPECT_FALSE(Panel.EditorRight->hasSelectedText());
    int Line = 0, Index = 0;
    Panel.EditorRight->getCursorPosition(&Line, &Index);
    EXPECT_EQ(Line, 2);
    EXPECT_EQ(Index, 1);
}

TEST(ZelvoCmpPanel, EmptyTextsAndCRLF) {
    TZelvoCmpPanel Panel;
    Panel.Compare();
    EXPECT_EQ(Panel.DiffCount(), 0);
    // The panel is not shown here, so isVisible would be false in any case; isVisibleTo tells
    // whether the button would appear with the panel.
    EXPECT_FALSE(Panel.DiffNextBtn()->isVisibleTo(&Panel));
    Panel.LeftText = QStringList({"a", "b"});
    Panel.RightText = QStringList({"a", "b"});
    Panel.Compare();
    EXPECT_TRUE(Panel.FindCRLFDiff(QStringLiteral("a\r\nb"), QStringLiteral("a\nb")));
    ASSERT_FALSE(Panel.HiddenDiff().empty());
    EXPECT_EQ(Panel.HiddenDiff()[0], 2);
}

} // namespace

namespace {

TEST_F(ZelvoCmpPanelTest, FindSearchesTheFocusedSideAndCloses) {
    Panel.activateWindow();
    Panel.EditorRight->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Panel));
    Panel.EditorRight->setCursorPosition(0, 0);
    Panel.mFind();
    ASSERT_NE(Panel.FindDialog(), nullptr);
    // PRINT occurs in the right text alone, so a match shows that the focused side was searched.
    Panel.FindText()->setText(QStringLiteral("PRINT"));
    Panel.GoFind();
    EXPECT_FALSE(Panel.FindDialog()->isVisible());
    EXPECT_EQ(Panel.EditorRight->selectedText(), "PRINT");
    // Find Next on the focused side: "Total1 " from the top is on row 8.
    Panel.FindText()->setText(QStringLiteral("Total1 "));
    Panel.EditorRight->setCursorPosition(0, 0);
    Panel.EditorRight->setFocus();
    Panel.mFindNext();
    int Line = 0, Index = 0;
    Panel.EditorRight->getCursorPosition(&Line, &Index);
    EXPECT_EQ(Line, 7);
    // A compare empties the search text.
    Panel.Compare();
    EXPECT_TRUE(Panel.FindText()->text().isEmpty());
}

} // namespace

namespace {

TEST_F(ZelvoCmpPanelTest, SyntaxColourOffKeepsRowsAndGutter) {
    Panel.SetShowSyntaxColor(false);
    EXPECT_EQ(Panel.EditorLeft->lexer(), nullptr);
    // Scintilla orders colours as blue, green, red, so 0x808000 is teal. It is read once the lexer
    // is gone, because the gutter must keep its colour without one.
    EXPECT_EQ(
        Panel.EditorLeft->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, long(QsciScintillaBase::STYLE_LINENUMBER)),
        0x808000);
    Panel.SetShowSyntaxColor(true);
    EXPECT_NE(Panel.EditorLeft->lexer(), nullptr);
    EXPECT_EQ(Panel.RowMarker(Panel.EditorLeft, Row(rkModified)), 0);
}

} // namespace
