/*
 * Drives the grid form over a small stored result with clicks, key presses, menu actions and
 * direct calls. Results are checked at three levels: what the model and widgets show, the counters
 * kept in Result, and the records on file. A check passes from the model's setData through the
 * form's indexer to the index file, so a test calls the indexer's Finish before it reads records
 * back through a reader of its own. Tests that look at stored options attach a layout object and
 * call Load again, as Load is where the form takes those options over.
 */
#include "ui/datacompare/data_cmp_form.h"

#include "core/settings/system_layout_cfg.h"
#include "tests/ui/datacompare/dc_grid_fixture.h"
#include "ui/datacompare/zoom_data.h"
#include "widgets/msg_dialog.h"
#include "widgets/new_button.h"
#include "widgets/new_edit.h"
#include "widgets/notes.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QTest>

namespace {

using DataCompare::TIndexData;

// The grid form over the fixture's result; the form's model is pointed at the fixture's table.
class GridInteraction : public GridTest::TGridFixture {
protected:
    // The base SetUp has to run first, as it supplies the table, the result and the path used
    // here. The form gets its tables, result and options before Load, and MappedTableIndex 0 picks
    // the one table just added. If the last assertion fails, googletest skips the test body, so no
    // test runs on a form that did not load.
    void SetUp() override {
        TGridFixture::SetUp();
        Tables.Add()->Assign(&Table);
        Result.Filename = Path;
        Result.MappedTableIndex = 0;
        Form.MappedTables = &Tables;
        Form.CurrentResult = &Result;
        Form.StoreIdenticalData = true;
        Form.resize(900, 300);
        Form.show();
        Form.Load();
        ASSERT_EQ(Form.LoadError(), QString());
    }
    // Opens the file anew on each call, so the answer is what has been written and not what the
    // model holds in memory. Call the indexer's Finish first, or a check may still be on its way
    // to the file. EXPECT is used because ASSERT cannot stand in a function that returns a value;
    // after a failed read the caller goes on with whatever Rec holds, and the test is already
    // marked as failed.
    TIndexData Stored(qint64 N) {
        TDC_Data D;
        TIndexData Rec;
        EXPECT_TRUE(D.Open(Path, true));
        EXPECT_TRUE(D.GetIndex(N, &Rec, true, true));
        return Rec;
    }

    // Declared before Form because Form keeps a pointer to it: members are destroyed in reverse
    // order, so the form goes first. Result belongs to the base class and outlives both.
    TDC_Tables Tables;
    TfDataCmp Form;
};

// In this view the row number equals the record number. Row 1 is only in the source, rows 2 and 3
// are the two halves of the changed id 3, row 4 is only in the target, and rows 5 and 6 are the
// halves of the changed id 5.
TEST_F(GridInteraction, ChecksReachTheFileAndCountPerClass) {
    TDCRowModel* M = Form.Model();
    ASSERT_EQ(M->rowCount(), 7);
    // Checking the source half of a changed row checks its target half.
    ASSERT_TRUE(M->setData(M->index(2, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(M->data(M->index(3, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    // State 2 stands for a class with hand-made checks, against 1 after a class-wide one. The
    // total counts changed rows and not records, so the two checked halves add 1.
    EXPECT_EQ(Result.DiffSelState, 2);
    EXPECT_EQ(Result.DiffSelTotal, 1);
    // A multi-selection: every row to the opposite of its own state.
    ASSERT_TRUE(M->ToggleRows({1, 2, 4}));
    // Rows 1 and 4 were unchecked and become checked, while row 2 was checked and becomes
    // unchecked. That takes the changed total from 1 back to 0.
    EXPECT_EQ(M->data(M->index(1, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(M->data(M->index(2, 0), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(M->data(M->index(4, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(Result.DiffSelTotal, 0);
    Form.Indexer()->Finish();
    EXPECT_EQ(Form.Indexer()->FailedWrites(), 0);
    // ManualSelect is 2 for a row checked by hand and 1 for one unchecked by hand. Record 3 was
    // not in the toggled list, yet it must read as unchecked by hand because it follows its source
    // half, record 2.
    for (auto [N, Selected] : std::vector<std::pair<qint64, bool>>{{1, true}, {2, false}, {3, false}, {4, true}}) {
        const TIndexData Rec = Stored(N);
        EXPECT_EQ(Rec.Selected, Selected) << N;
        EXPECT_EQ(Rec.ManualSelect, Selected ? 2 : 1) << N;
    }
}

// The state is set on Result directly, without the model. HadManual asks for old hand-made marks
// in the class to be cleared before the next one is written, and it must be down again afterwards
// so that the clearing is not repeated.
TEST_F(GridInteraction, AfterAClassWideSelectTheClassIsClearedFirst) {
    Result.WriteDiffSel(true);
    Result.HadManual = true;
    TDCRowModel* M = Form.Model();
    ASSERT_TRUE(M->setData(M->index(5, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(Result.HadManual);
    Form.Indexer()->Finish();
    // The other changed row keeps the class's selection; only the row unchecked reads otherwise.
    EXPECT_TRUE(Stored(2).Selected);
    // ManualSelect 0 means no mark of its own: the record carries the selection of its class.
    // Records 5 and 6 are the halves of one changed row, so unchecking row 5 clears both.
    EXPECT_EQ(Stored(2).ManualSelect, 0);
    EXPECT_FALSE(Stored(5).Selected);
    EXPECT_FALSE(Stored(6).Selected);
    // Only the changed class was touched.
    EXPECT_FALSE(Stored(1).Selected);
}

// The callback is asked when the check is made. A refusal must come before any counting, so the
// source-only total stays at 0.
TEST_F(GridInteraction, RefusedWhileTheHostScripts) {
    Form.IsScripting = [] { return true; };
    TDCRowModel* M = Form.Model();
    EXPECT_FALSE(M->setData(M->index(1, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(Result.InSrcTotal, 0);
}

// The tool bar is reached as the parent of one known button, and findChildren also looks into
// nested widgets. Buttons without text are skipped, since several of them would otherwise count as
// duplicates of the empty caption. The final expectation keeps the test from passing on a bar
// where no captions were found.
TEST_F(GridInteraction, NoTwoToolBarButtonsShareACaption) {
    QStringList Seen;
    for (const QAbstractButton* B : Form.bFindDown->parentWidget()->findChildren<QAbstractButton*>()) {
        if (B->text().isEmpty()) continue;
        EXPECT_FALSE(Seen.contains(B->text())) << B->text().toStdString();
        Seen << B->text();
    }
    EXPECT_TRUE(Seen.contains("Find Next") && Seen.contains("Find Previous"));
}

TEST_F(GridInteraction, ColumnsShowTheirCaptionAndValuesAndTheHeaderOffersTheOptionsMenu) {
    TDCRowModel* M = Form.Model();
    const QFontMetrics Metrics(Form.Grid()->font());
    // Columns 0 to 2 are the generated Inc, Side and Status, so the compared table's own columns
    // start at 3.
    for (int C = 3; C < M->columnCount(); ++C) {
        if (Form.Grid()->isColumnHidden(C)) continue;
        const int Width = Form.Grid()->columnWidth(C);
        EXPECT_GE(Width, Metrics.horizontalAdvance(M->HeaderList()[size_t(C)].Caption) + 24) << C;
        // A long value takes up to half the grid; the zoom shows it whole.
        for (int R = 0; R < M->rowCount(); ++R)
            EXPECT_GE(Width,
                      std::min(Metrics.horizontalAdvance(M->CellText(R, C)) + 6, Form.Grid()->viewport()->width() / 2))
                << C << " " << R;
    }
    QHeaderView* Header = Form.Grid()->horizontalHeader();
    // A header view receives its mouse and context menu events through its viewport, so the event
    // is sent there. sendEvent returns only after the handler has run, which means the menu has to
    // open without blocking for the visibility check to be reached.
    QContextMenuEvent Click(QContextMenuEvent::Mouse, QPoint(40, 5), Header->mapToGlobal(QPoint(40, 5)));
    QApplication::sendEvent(Header->viewport(), &Click);
    ASSERT_TRUE(Form.OptionsMenu()->isVisible());
    QStringList Items;
    for (const QAction* A : Form.OptionsMenu()->actions())
        if (!A->isSeparator()) Items << A->text();
    EXPECT_TRUE(Items.contains("Auto Fit Column Headings") && Items.contains("Increase Font Size"));
    Form.OptionsMenu()->hide();
}

TEST_F(GridInteraction, SearchFindsHighlightsAndFailsRed) {
    // Row 2 holds "old" in column b/b2, and the search ignores case here, so "^OL" matches it.
    ASSERT_TRUE(Form.RunSearch("^OL", false));
    EXPECT_EQ(Form.Grid()->currentIndex().row(), 2);
    EXPECT_EQ(Form.HighlightRow(), 2);
    EXPECT_EQ(Form.HighlightColour(), QColor(0xADF30A));
    // Find Previous walks up from the focused row, past none below it.
    Form.Grid()->setCurrentIndex(Form.Model()->index(6, 3));
    Form.FindBox()->setText("^OL");
    QTest::mouseClick(Form.bPrev, Qt::LeftButton);
    EXPECT_EQ(Form.Grid()->currentIndex().row(), 2);
    // Row 2 is the only match and is already current. The search neither counts the current row as
    // a hit nor wraps round to it, so it fails and leaves the focus in place.
    EXPECT_FALSE(Form.RunSearch("^OL", false, true));
    EXPECT_EQ(Form.Grid()->currentIndex().row(), 2);
    // Case-sensitive: no match; a bad pattern finds nothing.
    EXPECT_FALSE(Form.RunSearch("^OL", true));
    EXPECT_EQ(Form.FindBox()->NormalColor(), QColor(0xFFD7D7));
    EXPECT_EQ(Form.FindBox()->BorderColor(), QColor(Qt::red));
    EXPECT_TRUE(Form.SearchTimer.isActive());
    EXPECT_EQ(Form.SearchTimer.interval(), 6000);
    // Shortens the wait from 6 seconds to 1 ms. The failed search on the next line must leave this
    // interval alone, as a return to 6000 would outlast the 5000 ms allowed below.
    Form.SearchTimer.setInterval(1);
    EXPECT_FALSE(Form.RunSearch("(", false));
    // The box turns white again when its timer ends, however late a loaded machine runs it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Form.FindBox()->NormalColor() == QColor(Qt::white); }, 5000));
    EXPECT_EQ(Form.FindBox()->BorderColor(), QColor(128, 128, 128));
}

// A row present on one side only is a difference too, so the first stop is row 1, before the
// changed row 2. Going back from row 1 leaves just row 0, which is identical, so the call returns
// false.
TEST_F(GridInteraction, DifferenceNavigationAndItsHighlight) {
    ASSERT_TRUE(Form.GoNextDiff());
    EXPECT_EQ(Form.Grid()->currentIndex().row(), 1);
    EXPECT_EQ(Form.HighlightColour(), QColor(0x0DF2C5));
    ASSERT_TRUE(Form.GoNextDiff());
    EXPECT_EQ(Form.Grid()->currentIndex().row(), 2);
    ASSERT_TRUE(Form.GoNextDiff(false));
    EXPECT_EQ(Form.Grid()->currentIndex().row(), 1);
    EXPECT_FALSE(Form.GoNextDiff(false));
    // A focus move ends the highlight.
    Form.Grid()->setCurrentIndex(Form.Model()->index(5, 3));
    EXPECT_EQ(Form.HighlightRow(), -1);
}

TEST_F(GridInteraction, DisplayOnlyDiffInBothModes) {
    auto Shown = [&] {
        QStringList L;
        for (int C = 3; C < Form.Model()->columnCount(); ++C)
            if (!Form.Grid()->isColumnHidden(C)) L << Form.Model()->HeaderList()[size_t(C)].Caption;
        return L;
    };
    // With the button down the standard view keeps the key column next to the one that differs, so
    // a row can still be told by its id.
    EXPECT_EQ(Shown(), (QStringList{"id", "a", "c", "b/b2", "n"}));
    Form.DiffColButton()->setChecked(true);
    EXPECT_EQ(Shown(), (QStringList{"id", "b/b2"}));
    Form.DiffColButton()->setChecked(false);
    Form.ChangeView();
    EXPECT_FALSE(Form.DiffColButton()->isChecked());
    // Side by side has just two generated columns in front, so the key's source half is column 2
    // and the loop, starting at 3, never looks at it. The absence of "id" here and below therefore
    // says nothing about whether the grid hides it. The two "b/b2" entries are the source and
    // target halves; a column without differences shows one half.
    EXPECT_EQ(Shown(), (QStringList{"a", "c", "b/b2", "b/b2", "n"}));
    Form.DiffColButton()->setChecked(true);
    EXPECT_EQ(Shown(), (QStringList{"b/b2", "b/b2"}));
}

} // namespace

namespace {

// A number counts only once a comma closes it, so "12,13" gives just 12. Blanks around a number
// are ignored, and a part that is not a number adds no width.
TEST(GridWidths, LoadColSizeTable) {
    const std::pair<const char*, std::vector<int>> Cases[] = {
        {"35,37,60,", {35, 37, 60}}, {" 35, 37 ,60,", {35, 37, 60}}, {"12,a,", {12}}, {"", {}}, {"12,13", {12}}};
    for (const auto& [Text, Want] : Cases)
        EXPECT_EQ(TfDataCmp::LoadColSize(QString::fromLatin1(Text)), Want) << Text;
}

// Same fixture under a suite name of its own, for the tests of widths and the stored layout.
class GridLayout : public GridInteraction {};

TEST_F(GridLayout, StoredWidthsApplyOnlyWhenTheyFitAndTheFloorIs75) {
    Form.resize(300, 200);
    Form.RefreshView(0);
    EXPECT_EQ(Form.Grid()->columnWidth(4), 75);
    QString Widths;
    for (int C = 0; C < Form.Model()->columnCount(); ++C)
        Widths += QStringLiteral("%1,").arg(40 + C);
    // Tries an exact list, one with a width too many and one with a width too few. The text ends
    // in a comma, so its last section is empty: dropping the last two sections of "40,...,47,"
    // leaves "40,...,46", and the comma added closes the 46. Only the exact list applies, giving
    // column 4 its 40 + 4 = 44, which shows that the floor of 75 does not lift stored widths.
    for (const QString& Stored : {Widths, Widths + "99,", Widths.section(',', 0, -3) + ","}) {
        Tables.GetItem(0)->VisColSizes = Stored;
        Form.RefreshView(0);
        const bool Fits = TfDataCmp::LoadColSize(Stored).size() == size_t(Form.Model()->columnCount());
        EXPECT_EQ(Form.Grid()->columnWidth(4), Fits ? 44 : 75) << Stored.toStdString();
    }
    // The view change stores the widths of the mode it leaves.
    Tables.GetItem(0)->VisColSizes = Widths;
    Form.RefreshView(0);
    Form.ChangeView();
    // The widths applied from the text are read back from the grid, so the stored text must come
    // out the same, closing comma included.
    EXPECT_EQ(Tables.GetItem(0)->VisColSizes, Widths);
}

TEST_F(GridLayout, FontSizeAndSwitchesGoToTheLayout) {
    TCompareLayout Layout;
    Layout.FontSize = 10;
    Layout.SetDCOption(3, true);
    Form.CompareLayout = &Layout;
    Form.Load();
    EXPECT_EQ(Form.Grid()->font().pointSize(), 10);
    EXPECT_TRUE(Form.CaseSensitive);
    Form.ChangeFontSize(1);
    EXPECT_EQ(Layout.FontSize, 11);
    Form.ChangeFontSize(-1);
    Form.ChangeFontSize(-1);
    EXPECT_EQ(Layout.FontSize, 9);
    // An argument of 0 returns to the default size of 8 and is not a step. The size has gone 10,
    // 11, 10, 9 before this.
    Form.ChangeFontSize(0);
    EXPECT_EQ(Layout.FontSize, 8);
    Form.AutoFit = true;
    Form.StoreLayoutOptions();
    // One digit per option, counted from 1: auto-fit on, filter mode off, case sensitive on.
    EXPECT_EQ(Layout.DCOptions, QStringLiteral("101"));
}

} // namespace

namespace {

// The commas in the pattern tie it to a whole value inside the joined row text. It leaves the rows
// with ids 2 and 4, whose column a holds "src" and "tgt".
TEST_F(GridInteraction, FilterKeepsMatchingRowsAndSaysWhenNoneIsLeft) {
    // The row matches as comma text of its values.
    Form.RunFilter(",(src|tgt),");
    TDCRowModel* M = Form.Model();
    ASSERT_EQ(M->rowCount(), 2);
    EXPECT_EQ(M->CellText(0, 3), QStringLiteral("2"));
    EXPECT_EQ(M->CellText(1, 3), QStringLiteral("4"));
    // A record tab change keeps the filter.
    Form.RefreshView(2);
    EXPECT_EQ(M->rowCount(), 1);
    Form.RefreshView(0);
    Form.RunFilter("nothing like it");
    EXPECT_EQ(M->rowCount(), 0);
    // An empty grid has two messages: one for rows hidden by a filter and one for a view without
    // data. Clearing the filter must bring the second one back, or a later empty view would blame
    // a filter.
    EXPECT_EQ(Form.Grid()->EmptyText, QStringLiteral("Your filter criteria has hidden all objects."));
    Form.ClearFilter();
    EXPECT_EQ(M->rowCount(), 7);
    EXPECT_EQ(Form.Grid()->EmptyText, QStringLiteral("No data found"));
}

} // namespace

namespace {

TEST_F(GridInteraction, AClassWideCheckWritesTheClassOnly) {
    TDCRowModel* M = Form.Model();
    // A hand-made check in another class survives.
    ASSERT_TRUE(M->setData(M->index(1, 0), Qt::Checked, Qt::CheckStateRole));
    // The 3 names the class by its status, the changed rows. The total becomes the full size of
    // the class at once, and the rows read as checked before the indexer has finished.
    ASSERT_TRUE(M->ChangeSelection(3, true));
    EXPECT_TRUE(Result.GetDiffSel());
    EXPECT_EQ(Result.DiffSelState, 1);
    EXPECT_EQ(Result.DiffSelTotal, Result.Different);
    for (int R : {2, 3, 5, 6})
        EXPECT_EQ(M->data(M->index(R, 0), Qt::CheckStateRole).toInt(), Qt::Checked) << R;
    EXPECT_EQ(M->data(M->index(1, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(M->data(M->index(4, 0), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // The next hand-made check in the class is a change of its own.
    ASSERT_TRUE(M->setData(M->index(5, 0), Qt::Unchecked, Qt::CheckStateRole));
    // One exception made by hand moves the state from 1 to 2. From then on a record's own mark
    // counts before the class flag, so records 5 and 6 end unselected while 2 and 3 stay selected.
    EXPECT_EQ(Result.DiffSelState, 2);
    Form.Indexer()->Finish();
    EXPECT_TRUE(Stored(1).Selected);
    EXPECT_TRUE(Stored(2).Selected);
    EXPECT_TRUE(Stored(3).Selected);
    EXPECT_FALSE(Stored(4).Selected);
    EXPECT_FALSE(Stored(5).Selected);
    EXPECT_FALSE(Stored(6).Selected);
}

} // namespace

namespace {

TEST_F(GridInteraction, CtrlClickOnAColumnWithDifferencesFindsTheNextTargetHalf) {
    const int B = 6, A = 4;
    Form.Grid()->setCurrentIndex(Form.Model()->index(0, B));
    const QRect Cell = Form.Grid()->visualRect(Form.Model()->index(0, B));
    // visualRect gives viewport coordinates, so the click goes to the viewport. The jump lands on
    // target halves, rows 3 and then 6, whereas the general difference navigation stops at the
    // source half in row 2.
    QTest::mouseClick(Form.Grid()->viewport(), Qt::LeftButton, Qt::ControlModifier, Cell.center());
    EXPECT_EQ(Form.Grid()->currentIndex().row(), 3);
    EXPECT_EQ(Form.HighlightColour(), QColor(0x0DF2C5));
    ASSERT_TRUE(Form.GoNextDiffCol(B));
    EXPECT_EQ(Form.Grid()->currentIndex().row(), 6);
    EXPECT_FALSE(Form.GoNextDiffCol(B));
    // A column without differences does not move.
    EXPECT_FALSE(Form.GoNextDiffCol(A));
}

} // namespace

namespace {

TEST_F(GridInteraction, SearchBoxMenuSwitchesModesAndStoresThem) {
    TCompareLayout Layout;
    Form.CompareLayout = &Layout;
    Form.Load();
    QStringList Items;
    for (QAction* A : Form.SearchMenu()->actions())
        Items << A->text();
    EXPECT_EQ(Items, (QStringList{"Search", "Filter", "", "Case sensitive"}));
    EXPECT_TRUE(Form.mSearch->isChecked());
    // Filter mode: the find buttons go, Enter filters, the clear button ends the filter.
    Form.mFilter->trigger();
    EXPECT_TRUE(Form.FilterMode);
    EXPECT_FALSE(Form.mSearch->isChecked());
    EXPECT_TRUE(Form.bFindDown->isHidden());
    EXPECT_TRUE(Form.bPrev->isHidden());
    EXPECT_EQ(Form.FindBox()->placeholderText(), QStringLiteral("Filter"));
    EXPECT_TRUE(Layout.GetDCOption(2));
    Form.FindBox()->setText(",(src|tgt),");
    QTest::keyClick(Form.FindBox(), Qt::Key_Return);
    EXPECT_EQ(Form.Model()->rowCount(), 2);
    EXPECT_TRUE(Form.FindBox()->RightButton()->isVisible());
    // The signal is emitted directly in place of a click. It must end the filter and hide the
    // button as well, since the button shows only while there is something to clear.
    emit Form.FindBox()->RightButtonClick();
    EXPECT_FALSE(Form.FindBox()->RightButton()->isVisible());
    EXPECT_EQ(Form.Model()->rowCount(), 7);
    // Back to search: chosen by the user it also ends a filter.
    Form.RunFilter(",src,");
    Form.mSearch->trigger();
    EXPECT_FALSE(Form.FilterMode);
    EXPECT_EQ(Form.Model()->rowCount(), 7);
    EXPECT_FALSE(Form.bFindDown->isHidden());
    EXPECT_EQ(Form.FindBox()->placeholderText(), QStringLiteral("Search text"));
    EXPECT_FALSE(Layout.GetDCOption(2));
    Form.mCase->trigger();
    EXPECT_TRUE(Form.CaseSensitive);
    EXPECT_TRUE(Form.mCase->isChecked());
    EXPECT_TRUE(Layout.GetDCOption(3));
    // The stored filter mode comes back at the next Load.
    Layout.SetDCOption(2, true);
    Form.Load();
    EXPECT_TRUE(Form.mFilter->isChecked());
    EXPECT_TRUE(Form.bFindDown->isHidden());
}

TEST_F(GridInteraction, OptionsMenuFontAndAutoFit) {
    TCompareLayout Layout;
    Form.CompareLayout = &Layout;
    Form.Load();
    QStringList Items;
    for (QAction* A : Form.OptionsMenu()->actions())
        Items << A->text();
    EXPECT_EQ(Items, (QStringList{"Increase Font Size", "Decrease Font Size", "Revert to default", "",
                                  "Zoom Data (Dbl Click)", "", "Auto Fit Column Headings"}));
    // Starts from the default size of 8 so that the next step has a known result of 9. The action
    // indexes below count separators too: 0 increases the size and 2 reverts it.
    Form.ChangeFontSize(0);
    Form.OptionsMenu()->actions()[0]->trigger();
    EXPECT_EQ(Layout.FontSize, 9);
    Form.OptionsMenu()->actions()[2]->trigger();
    EXPECT_EQ(Layout.FontSize, 8);
    Form.mAutoFit->trigger();
    EXPECT_TRUE(Form.AutoFit);
    EXPECT_TRUE(Layout.GetDCOption(1));
    // With auto-fit a column is never narrower than its caption.
    const int Caption = QFontMetrics(Form.Grid()->horizontalHeader()->font()).horizontalAdvance("b/b2") + 24;
    EXPECT_GE(Form.Grid()->columnWidth(6), Caption);
    Form.mAutoFit->trigger();
    EXPECT_FALSE(Layout.GetDCOption(1));
}

TEST_F(GridInteraction, F3SearchesAgainFromTheCurrentRow) {
    // The search matches single cells, so ^ and $ enclose one value, unlike the filter, which sees
    // the joined row. Column b/b2 holds "old" in row 2 and "x" in row 5, and the second F3 has to
    // move on from the row it stands on.
    Form.FindBox()->setText("^(old|x)$");
    Form.Grid()->setFocus();
    QTest::keyClick(Form.Grid(), Qt::Key_F3);
    EXPECT_EQ(Form.Grid()->currentIndex().row(), 2);
    EXPECT_TRUE(Form.FindBox()->RightButton()->isVisible());
    QTest::keyClick(Form.Grid(), Qt::Key_F3);
    EXPECT_EQ(Form.Grid()->currentIndex().row(), 5);
    // An empty text finds nothing and leaves the box as it was.
    EXPECT_FALSE(Form.RunSearch(QString(), false));
    EXPECT_EQ(Form.FindBox()->NormalColor(), QColor(Qt::white));
}

TEST_F(GridInteraction, ButtonsNotesAndTheHostsCounters) {
    EXPECT_EQ(Form.bSelect->text(), QStringLiteral("Select"));
    EXPECT_EQ(Form.bDeselect->text(), QStringLiteral("Deselect"));
    EXPECT_EQ(Form.bDeselect->toolTip(), QStringLiteral("Uncheck selected or all rows"));
    // Each check tells the host, with the counters-only flag up for the call.
    std::vector<bool> Calls;
    Form.OnRecalcTabs = [&](void* Sender, const QString&, const QString&, const QString&, const QString&) {
        EXPECT_EQ(Sender, &Form);
        Calls.push_back(Form.RefreshTabsOnly);
    };
    TDCRowModel* M = Form.Model();
    ASSERT_TRUE(M->setData(M->index(1, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(Form.Grid()->currentIndex().row(), 1);
    Form.bDeselect->click();
    // The single check calls the host with the flag up, while the Deselect button calls it with
    // the flag down. The flag must not stay up after a call, or the host would take a later full
    // refresh for a counters-only one.
    EXPECT_EQ(Calls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Form.RefreshTabsOnly);
    EXPECT_EQ(M->data(M->index(1, 0), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // A multi-selection checked on one of its rows toggles them all.
    Form.Grid()->selectionModel()->select(M->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Form.Grid()->selectionModel()->select(M->index(4, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_TRUE(M->setData(M->index(4, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(M->data(M->index(1, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(M->data(M->index(4, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    // The differing column carries the header picture, the others none.
    EXPECT_FALSE(M->headerData(6, Qt::Horizontal, Qt::DecorationRole).isNull());
    EXPECT_TRUE(M->headerData(4, Qt::Horizontal, Qt::DecorationRole).isNull());
    // A project that does not store identical rows says so.
    Form.StoreIdenticalData = false;
    Form.Load();
    ASSERT_FALSE(Form.bAlert->isHidden());
    Form.bAlert->click();
    bool Noted = false;
    // The loop goes on after the wanted note is found, because each note showing has to be ended
    // here and not left on screen for a later test.
    for (TClearPanel* P : ShowingNotes()) {
        Noted = Noted || P->FMsg.startsWith("This project does not save identical records.");
        P->EndDisplay();
    }
    EXPECT_TRUE(Noted);
}

TEST_F(GridInteraction, ReadFailuresGoToTheErrorSinkOncePerRow) {
    QStringList Errors;
    Form.GeneralErrorHandler = [&](const QString& Text, bool) { Errors << Text; };
    // Record 4's number damaged on file: the checked reader refuses it when the grid binds it.
    {
        // The record's first four bytes are overwritten with 99, at the header size plus four
        // records. The inner block closes the file, so the bytes are written out before the form
        // loads it again.
        QFile F(DCIndexFileName(Path));
        ASSERT_TRUE(F.open(QIODevice::ReadWrite));
        ASSERT_TRUE(F.seek(sizeof(DataCompare::TDataHeader) + 4 * sizeof(DataCompare::TIndexData)));
        const quint32 Wrong = 99;
        ASSERT_EQ(F.write(reinterpret_cast<const char*>(&Wrong), 4), 4);
    }
    Form.Load();
    ASSERT_EQ(Form.LoadError(), QString());
    TDCRowModel* M = Form.Model();
    // Load succeeds because the damage is met only when the row is bound. Two cells of the row are
    // read, yet a single error may arrive, as a failing row is reported once and not per cell.
    EXPECT_TRUE(M->data(M->index(4, 3), Qt::DisplayRole).isNull());
    EXPECT_TRUE(M->data(M->index(4, 4), Qt::DisplayRole).isNull());
    // The reader's reason, naming the index file.
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].startsWith("The stored result is damaged: ")) << Errors[0].toStdString();
    EXPECT_TRUE(Errors[0].contains(DCIndexFileName(Path))) << Errors[0].toStdString();
    EXPECT_FALSE(M->setData(M->index(4, 0), Qt::Checked, Qt::CheckStateRole));
    ASSERT_EQ(Errors.size(), 2);
    EXPECT_TRUE(Errors[1].startsWith("Check Selection Error##At the moment there is a problem recording the checked "
                                     "selection."));
    // The rows around it still show.
    EXPECT_EQ(M->CellText(3, 4), QStringLiteral("p"));
    EXPECT_EQ(M->CellText(5, 4), QStringLiteral("q"));
}

TEST_F(GridInteraction, TheZoomOpensOverTheDimmedHostAndCloses) {
    TfZoomData* Zoom = Form.ZoomData(2, 6);
    ASSERT_TRUE(Zoom);
    // Kept as a copy so that the last check, after Escape, needs no access to the window.
    const QString Name = Zoom->objectName();
    QApplication::processEvents();
    EXPECT_TRUE(OpenDialog(Name));
    EXPECT_TRUE(Zoom->isVisible());
    // Opened from the source half in row 2, the zoom also fetches the value of its partner in row
    // 3.
    EXPECT_EQ(Zoom->Source, QStringLiteral("old"));
    EXPECT_EQ(Zoom->Target, QStringLiteral("new"));
    // Esc closes the overlay and the grid forgets its window.
    QTest::keyClick(Zoom, Qt::Key_Escape);
    EXPECT_FALSE(Form.Zoom());
    EXPECT_FALSE(OpenDialog(Name));
}

} // namespace
