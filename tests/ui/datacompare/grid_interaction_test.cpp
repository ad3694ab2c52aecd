#include "ui/datacompare/data_cmp_form.h"

#include "core/settings/system_layout_cfg.h"
#include "tests/ui/datacompare/dc_grid_fixture.h"
#include "ui/common/new_button.h"
#include "ui/common/new_edit.h"

#include <QHeaderView>
#include <QTest>

namespace {

using DataCompare::TIndexData;

// The grid form over the fixture's result; the form's model is pointed at the fixture's table.
class GridInteraction : public GridTest::TGridFixture {
protected:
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
    TIndexData Stored(qint64 N) {
        TDC_Data D;
        TIndexData Rec;
        EXPECT_TRUE(D.Open(Path, true));
        EXPECT_TRUE(D.GetIndex(N, &Rec, true, true));
        return Rec;
    }

    TDC_Tables Tables;
    TfDataCmp Form;
};

TEST_F(GridInteraction, ChecksReachTheFileAndCountPerClass) {
    TDCRowModel* M = Form.Model();
    ASSERT_EQ(M->rowCount(), 7);
    // Checking the source half of a changed row checks its target half.
    ASSERT_TRUE(M->setData(M->index(2, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(M->data(M->index(3, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(Result.DiffSelState, 2);
    EXPECT_EQ(Result.DiffSelTotal, 1);
    // A multi-selection: every row to the opposite of its own state.
    ASSERT_TRUE(M->ToggleRows({1, 2, 4}));
    EXPECT_EQ(M->data(M->index(1, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(M->data(M->index(2, 0), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(M->data(M->index(4, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(Result.DiffSelTotal, 0);
    Form.Indexer()->Finish();
    EXPECT_EQ(Form.Indexer()->FailedWrites(), 0);
    for (auto [N, Selected] : std::vector<std::pair<qint64, bool>>{{1, true}, {2, false}, {3, false}, {4, true}}) {
        const TIndexData Rec = Stored(N);
        EXPECT_EQ(Rec.Selected, Selected) << N;
        EXPECT_EQ(Rec.ManualSelect, Selected ? 2 : 1) << N;
    }
}

TEST_F(GridInteraction, AfterAClassWideSelectTheClassIsClearedFirst) {
    Result.WriteDiffSel(true);
    Result.HadManual = true;
    TDCRowModel* M = Form.Model();
    ASSERT_TRUE(M->setData(M->index(5, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(Result.HadManual);
    Form.Indexer()->Finish();
    // The other changed row keeps the class's selection; only the row unchecked reads otherwise.
    EXPECT_TRUE(Stored(2).Selected);
    EXPECT_EQ(Stored(2).ManualSelect, 0);
    EXPECT_FALSE(Stored(5).Selected);
    EXPECT_FALSE(Stored(6).Selected);
    // Only the changed class was touched.
    EXPECT_FALSE(Stored(1).Selected);
}

TEST_F(GridInteraction, RefusedWhileTheHostScripts) {
    Form.IsScripting = [] { return true; };
    TDCRowModel* M = Form.Model();
    EXPECT_FALSE(M->setData(M->index(1, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(Result.InSrcTotal, 0);
}

TEST_F(GridInteraction, SearchFindsHighlightsAndFailsRed) {
    ASSERT_TRUE(Form.RunSearch("^OL", false));
    EXPECT_EQ(Form.Grid()->currentIndex().row(), 2);
    EXPECT_EQ(Form.HighlightRow(), 2);
    EXPECT_EQ(Form.HighlightColour(), QColor(0xADF30A));
    // Case-sensitive: no match; a bad pattern finds nothing.
    EXPECT_FALSE(Form.RunSearch("^OL", true));
    EXPECT_EQ(Form.FindBox()->NormalColor(), QColor(0xFFD7D7));
    EXPECT_EQ(Form.FindBox()->BorderColor(), QColor(Qt::red));
    EXPECT_TRUE(Form.SearchTimer.isActive());
    EXPECT_EQ(Form.SearchTimer.interval(), 6000);
    Form.SearchTimer.setInterval(1);
    EXPECT_FALSE(Form.RunSearch("(", false));
    // The box turns white again when its timer ends, however late a loaded machine runs it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Form.FindBox()->NormalColor() == QColor(Qt::white); }, 5000));
    EXPECT_EQ(Form.FindBox()->BorderColor(), QColor(128, 128, 128));
}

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
    EXPECT_EQ(Shown(), (QStringList{"id", "a", "c", "b/b2", "n"}));
    Form.DiffColButton()->setChecked(true);
    EXPECT_EQ(Shown(), (QStringList{"id", "b/b2"}));
    Form.DiffColButton()->setChecked(false);
    Form.ChangeView();
    EXPECT_FALSE(Form.DiffColButton()->isChecked());
    EXPECT_EQ(Shown(), (QStringList{"a", "c", "b/b2", "b/b2", "n"}));
    Form.DiffColButton()->setChecked(true);
    EXPECT_EQ(Shown(), (QStringList{"b/b2", "b/b2"}));
}

} // namespace

namespace {

TEST(GridWidths, LoadColSizeTable) {
    const std::pair<const char*, std::vector<int>> Cases[] = {
        {"35,37,60,", {35, 37, 60}}, {" 35, 37 ,60,", {35, 37, 60}}, {"12,a,", {12}}, {"", {}}, {"12,13", {12}}};
    for (const auto& [Text, Want] : Cases)
        EXPECT_EQ(TfDataCmp::LoadColSize(QString::fromLatin1(Text)), Want) << Text;
}

class GridLayout : public GridInteraction {};

TEST_F(GridLayout, StoredWidthsApplyOnlyWhenTheyFitAndTheFloorIs75) {
    Form.resize(300, 200);
    Form.RefreshView(0);
    EXPECT_EQ(Form.Grid()->columnWidth(4), 75);
    QString Widths;
    for (int C = 0; C < Form.Model()->columnCount(); ++C)
        Widths += QStringLiteral("%1,").arg(40 + C);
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
    Form.ChangeFontSize(0);
    EXPECT_EQ(Layout.FontSize, 8);
    Form.AutoFit = true;
    Form.StoreLayoutOptions();
    EXPECT_EQ(Layout.DCOptions, QStringLiteral("101"));
}

} // namespace

namespace {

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
