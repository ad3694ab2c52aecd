/*
 * Drives the data compare results tab through GoogleTest: a real form is filled from result rows
 * built in memory, then its counters, filters, search, layout, scripting, reports and bulk export
 * are checked. Most tests add rows, load the form, and then call its handlers or broadcast
 * messages to it, because the counts, the log and the alert list are made while loading. Outgoing
 * messages are caught by named recorders, usually created after loading so that traffic from the
 * load is not counted. Posted messages take effect after the event queue has run, so the checks on
 * them come after a pump. Column widths, hit zones and log lines are also tested as plain
 * functions on numbers.
 */
#include "core/model/alert_list.h"
#include "core/model/base_list.h"
#include "core/model/data_compare_result.h"
#include "core/model/schema.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "core/project/message_ids.h"
#include "core/project/on_completion.h"
#include "core/project/process_events.h"
#include "core/project/project_list.h"
#include "core/settings/filter_list.h"
#include "core/settings/system_layout_cfg.h"
#include "core/settings/system_settings.h"
#include "startup/startup.h"
#include "ui/compare/alerts_form.h"
#include "ui/datacompare/bulk_data_export.h"
#include "ui/datacompare/data_compare_form.h"
#include "ui/datacompare/dc_item.h"
#include "ui/datacompare/dc_result_model.h"
#include "widgets/dimmer.h"
#include "widgets/drop_down.h"
#include "widgets/grad_button.h"
#include "widgets/grad_panel.h"
#include "widgets/msg_dialog.h"
#include "widgets/new_splitter.h"
#include "widgets/notes.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Keeps every message it receives as a triple of message, WParam and LParam, in order of arrival.
// The name given to the constructor is the receiver's address: messages meant for the project
// manager are caught by a recorder named fProjectManager.
class TRecorder : public TMessageReceiver {
public:
    explicit TRecorder(const QString& Name) : TMessageReceiver(Name) {}
    void HandleMessage(TMessageRec& M) override { Got.append({int(M.Msg), int(M.WParam), int(M.LParam)}); }
    int Count(int Msg) const {
        int N = 0;
        for (const auto& G : Got)
            if (G[0] == Msg) ++N;
        return N;
    }
    // Order and duplicates are kept, so comparing the whole list checks how often a message came
    // and in what sequence as well as its values.
    QList<int> WParams(int Msg) const {
        QList<int> W;
        for (const auto& G : Got)
            if (G[0] == Msg) W << G[1];
        return W;
    }
    QList<QList<int>> Got;
};

// Runs five rounds because handling one posted message or layout event can post the next. The
// number is a fixed bound: a chain that takes longer would not be finished when the checks start.
void Pump() {
    for (int I = 0; I < 5; ++I)
        QApplication::processEvents();
}

// The log is read as UTF-16 in the machine's byte order, two bytes to a character, and byte order
// marks are removed wherever they stand. A file that cannot be opened gives an empty string, so a
// missing log shows up as a failed text check.
QString ReadLog(const QString& File) {
    QFile F(File);
    if (!F.open(QIODevice::ReadOnly)) return {};
    const QByteArray B = F.readAll();
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(B.constData()), B.size() / 2).remove(QChar(0xFEFF));
}

// Results written in memory: the list needs no stored files.
class TTabFixture : public testing::Test {
protected:
    // The result list starts empty and is filled by Add. The ID 5 is what messages carry as LParam
    // to say which project item they belong to, so broadcasts in the tests pass Item.ID.
    void SetUp() override {
        RegisterAllLibraries();
        Project.WriteProjectName("Tab");
        Project.SetTargetDataSchema(new TSchema);
        Project.SetDataCompareResults(std::make_unique<TBaseList>());
        Item.ID = 5;
        Item.ProjectName = "Tab";
        Item.Source = "src";
        Item.Target = "tgt";
    }
    // Ends the notes still on display while the form exists, since TearDown runs before the
    // fixture's members are destroyed. Otherwise a note from one test could still be showing when
    // the next one starts.
    void TearDown() override {
        for (TClearPanel* P : ShowingNotes())
            P->EndDisplay();
    }
    // Makes a table with the same owner and name on both sides and the four row counts in the
    // order identical, in source, different, in target. Completed is set so the table counts as
    // fully read; a test of a failed read clears it afterwards. Rows must be added before Load to
    // be counted by the form.
    TDC_Result* Add(const QString& Owner, const QString& Name, qint64 Same, qint64 InSrc, qint64 Diff, qint64 InTgt) {
        auto* R = new TDC_Result;
        R->SrcOwner = R->TgtOwner = Owner;
        R->SrcName = R->TgtName = Name;
        R->Identical = Same;
        R->InSource = InSrc;
        R->Different = Diff;
        R->InTarget = InTgt;
        R->Completed = true;
        Project.DataCompareResults()->Add(R);
        return R;
    }
    // The form gets its size, project and item before Load, which works from them. A second call
    // builds a new form and then destroys the old one, so a reference returned by an earlier call
    // is no longer valid, while the results in Project carry over.
    TfDataCompare& Load() {
        Form = std::make_unique<TfDataCompare>(&Settings);
        Form->resize(1000, 600);
        Form->show();
        Form->SetTabID(1);
        Form->SetProject(&Project);
        Form->SetCurPMItem(&Item);
        Form->Pending(false);
        Form->Load();
        Pump();
        return *Form;
    }
    // Call it before Load when the log of the run itself is wanted, because that is written during
    // loading. The file lies in the fixture's temporary folder and disappears with it.
    TOnCompletion* LogOn() {
        TOnCompletion* OC = Project.OnCompletion();
        OC->Active = OC->ActiveLog = true;
        OC->ActualLogFilename = Dir.filePath("dc_log.txt");
        Item.PreventOnComp = true;
        return OC;
    }

    // The order of these members matters. They are destroyed from last to first, so Form goes
    // while the item, project and settings it holds pointers to still exist, and the folder with
    // the log goes last.
    QTemporaryDir Dir;
    TSystemSettings Settings;
    TDataCompareProject Project;
    TProjectListItem Item;
    std::unique_ptr<TfDataCompare> Form;
};

using DataCompareTab = TTabFixture;
using DCItemPanel = TTabFixture;
using DCResultActions = TTabFixture;
using BulkExport = TTabFixture;

// Table a has 5 equal rows, 3 in source and 2 different, b has 4 equal rows, c has 1 row in
// target. Each counter's text is a number of tables and its hint a number of rows.
TEST_F(DataCompareTab, CountersAndHintsSumTheTables) {
    Add("s", "a", 5, 3, 2, 0);
    Add("s", "b", 4, 0, 0, 0);
    Add("s", "c", 0, 0, 0, 1);
    TfDataCompare& F = Load();
    // This counter mixes two things: its text counts the tables without differences, here just b,
    // while its hint adds the rows of the three difference classes, 3 + 2 + 1 = 6. The 5 + 4 = 9
    // equal rows are found in Totals.TotSame.
    EXPECT_EQ(F.iSum->text(), " 1");
    EXPECT_EQ(F.iAdded->text(), " 1");
    EXPECT_EQ(F.iDiff->text(), " 1");
    EXPECT_EQ(F.iDelete->text(), " 1");
    EXPECT_EQ(F.iSum->toolTip(), "Rows: 6");
    EXPECT_EQ(F.iAdded->toolTip(), "Rows: 3");
    EXPECT_EQ(F.iDiff->toolTip(), "Rows: 2");
    EXPECT_EQ(F.iDelete->toolTip(), "Rows: 1");
    EXPECT_EQ(F.TotalDiffs, 6);
    EXPECT_EQ(F.Totals.TotSame, 9);
    EXPECT_EQ(F.Total, 3);
    EXPECT_EQ(F.Caption(), "DC: Tab");
    // The list's rows are a line of text with room around it, not the bare font height.
    EXPECT_GE(F.vtResults->visualRect(F.Model->index(0, 2)).height(), F.vtResults->fontMetrics().height() + 8);
}

// An empty result list must still load: the counters read zero instead of staying blank, and the
// detail part is hidden because there is no table to show in it.
TEST_F(DataCompareTab, NoTablesShowZeroAndNoGrid) {
    TfDataCompare& F = Load();
    EXPECT_EQ(F.Total, 0);
    EXPECT_EQ(F.iSum->text(), " 0");
    EXPECT_EQ(F.iAdded->toolTip(), "Rows: 0");
    EXPECT_EQ(F.CD, nullptr);
    EXPECT_TRUE(F.pDetails->isHidden());
}

// The mark of a class cell has four values: -1 for no rows, 0 for none selected, 1 for all
// selected and 2 for a part. The cell text shows the plain count until the selection is partial.
TEST_F(DataCompareTab, SelectedCountsShowTheirPartOfTheClass) {
    TDC_Result* R = Add("s", "a", 0, 10, 4, 0);
    TfDataCompare& F = Load();
    EXPECT_EQ(TDCResultModel::CellText(*R, TDCResultModel::colInSource), "10");
    EXPECT_EQ(TDCResultModel::MarkOf(*R, TDCResultModel::colInSource), 1);
    // Sets the selected count directly, as if 3 of the 10 rows were picked in the detail grid.
    // With 3 below 10 the text becomes "3 (10)" and the mark changes from 1 to 2.
    R->InSrcTotal = 3;
    EXPECT_EQ(TDCResultModel::CellText(*R, TDCResultModel::colInSource), "3 (10)");
    EXPECT_EQ(TDCResultModel::CellHint(*R, TDCResultModel::colInSource), "3 out of possible 10");
    EXPECT_EQ(TDCResultModel::MarkOf(*R, TDCResultModel::colInSource), 2);
    // A class without rows has no mark, and a click changes nothing.
    EXPECT_EQ(TDCResultModel::MarkOf(*R, TDCResultModel::colInTarget), -1);
    // The table has no rows in target, so the state is remembered first and compared after the
    // click; whatever the flag was, it has to stay.
    const bool Before = R->GetInTargetSel();
    F.ToggleCell(0, TDCResultModel::colInTarget);
    EXPECT_EQ(R->GetInTargetSel(), Before);
    // All 4 different rows were selected, so one toggle takes the class off: the flag clears, the
    // selected count drops to 0 and the mark becomes 0, not -1, because the rows are still there.
    F.ToggleCell(0, TDCResultModel::colDifferent);
    EXPECT_FALSE(R->GetDiffSel());
    EXPECT_EQ(R->DiffSelTotal, 0);
    EXPECT_EQ(TDCResultModel::MarkOf(*R, TDCResultModel::colDifferent), 0);
    // Object pictures and hints.
    R->ObjectType = 2;
    EXPECT_EQ(TDCResultModel::CellHint(*R, TDCResultModel::colType), "View Object");
    R->ObjectType = 1;
    EXPECT_EQ(TDCResultModel::CellHint(*R, TDCResultModel::colType), "Table Object");
}

// Every table has equal rows as well, so the test also shows that filter 4 hides a table by its
// lack of differences and not by the presence of equal rows.
TEST_F(DataCompareTab, ResultFiltersHideTablesAndSayHowMany) {
    Add("s", "insrc", 1, 2, 0, 0);
    Add("s", "intgt", 1, 0, 0, 2);
    Add("s", "diff", 1, 0, 2, 0);
    Add("s", "same", 3, 0, 0, 0);
    TfDataCompare& F = Load();
    struct {
        TGradButton* Button;
        int Filter;
        const char* Hidden;
    } Cases[] = {{F.iAdded, 1, "insrc"}, {F.iDelete, 2, "intgt"}, {F.iDiff, 3, "diff"}, {F.iSum, 4, "same"}};
    for (const auto& C : Cases) {
        // FilterClick gets just the filter number, so the button has to be in its new state before
        // the call. Calling it again with the button up takes the filter off.
        C.Button->setChecked(true);
        F.FilterClick(C.Filter);
        EXPECT_EQ(F.FTotalFiltered, 1) << C.Hidden;
        // Hidden tables stay in the model and in Total; a filter just marks their rows. The loop
        // therefore visits all four and expects exactly one to be hidden.
        for (int R = 0; R < F.Model->Total(); ++R)
            EXPECT_EQ(F.Model->IsHidden(R), F.Model->Result(R)->SrcName == C.Hidden) << C.Hidden;
        EXPECT_EQ(F.lFilter->text(), "1 object filtered from results");
        // The strip is 41 px high while it carries the filter text and goes back to 30 when
        // nothing is filtered.
        EXPECT_EQ(F.gpInfo->height(), 41);
        C.Button->setChecked(false);
        F.FilterClick(C.Filter);
    }
    EXPECT_EQ(F.FTotalFiltered, 0);
    EXPECT_EQ(F.gpInfo->height(), 30);
    EXPECT_TRUE(Item.DataFilterList()->Persist);
    // The filters add up. Two switched on hide two tables and give the plural text; with all four
    // on, the four hidden tables equal the total and the wording changes altogether.
    F.iAdded->setChecked(true);
    F.FilterClick(1);
    F.iDelete->setChecked(true);
    F.FilterClick(2);
    EXPECT_EQ(F.lFilter->text(), "2 objects filtered from results");
    F.iDiff->setChecked(true);
    F.FilterClick(3);
    F.iSum->setChecked(true);
    F.FilterClick(4);
    EXPECT_EQ(F.lFilter->text(), "Everything has been filtered out");
    EXPECT_EQ(F.CD, nullptr);
    // The switches are the item's: the next load starts with them.
    EXPECT_EQ(Item.DataFilterList()->GetItem(0)->ResultFilterItems, "1111");
}

// A search starts after the given row and comes to that row last, so searching from row 2 for a
// pattern that row 2 matches moves on to row 3. Letter case is ignored unless ffCaseSensitive is
// passed.
TEST_F(DataCompareTab, FindMatchesNamesByExpressionAndWraps) {
    Add("sales", "orders", 1, 0, 0, 0);
    Add("sales", "order_items", 1, 0, 0, 0);
    Add("hr", "[weird", 1, 0, 0, 0);
    Add("hr", "people", 1, 0, 0, 0);
    TfDataCompare& F = Load();
    TDCResultModel& M = *F.Model;
    // Turns "not found" (-1) into an empty string, so a failed search shows as a wrong name
    // instead of reading a row that does not exist.
    const auto Name = [&](int Row) { return Row < 0 ? QString() : M.Result(Row)->SrcName; };
    // Rows are sorted by owner and name: [weird, people, order_items, orders.
    EXPECT_EQ(Name(M.FindText(0, "ord.*s$", 0)), "order_items");
    EXPECT_EQ(Name(M.FindText(2, "ord.*s$", 0)), "orders");
    // From the last row the walk wraps to the first.
    EXPECT_EQ(Name(M.FindText(3, "ORD", 0)), "order_items");
    EXPECT_EQ(M.FindText(3, "ORD", ffCaseSensitive), -1);
    // Backwards from row 3 the walk passes order_items at row 2 and stops at people, row 1.
    EXPECT_EQ(Name(M.FindText(3, "peo", ffPRevious)), "people");
    // Not an expression: the text is looked for as it stands.
    EXPECT_EQ(Name(M.FindText(3, "[wei", 0)), "[weird");
    // Owners count unless the schema name is ignored.
    EXPECT_EQ(Name(M.FindText(0, "sales", 0)), "order_items");
    EXPECT_EQ(M.FindText(0, "sales", ffIgnoreName), -1);
    // Text of nothing but blanks counts as no search, although as an expression it would be valid.
    EXPECT_EQ(M.FindText(0, "  ", 0), -1);
    F.FocusRow(0);
    // With row 0 in focus the search passes order_items, which does not contain "orders", and
    // lands on row 3. The option to ignore the owner is read from the menu action.
    F.bFind->setText("orders");
    F.mIgnoreSchemaName->setChecked(true);
    F.DoFind(false, false);
    EXPECT_EQ(Name(F.FocusedRow()), "orders");
    EXPECT_TRUE(F.bFindOptions->isVisible());
    EXPECT_EQ(F.mIgnoreSchemaName->text(), "&Ignore Schema Name");
    // The second argument ends the search: the text is emptied and the options button, visible
    // while there is something to find, goes away.
    F.DoFind(false, true);
    EXPECT_TRUE(F.bFind->text().isEmpty());
    EXPECT_FALSE(F.bFindOptions->isVisible());
}

// The header has two picture zones of 16 px with a gap between them: x from 0 to 15 gives 1, x
// from 18 to 33 gives 2. Any other position counts as a click on the title and sorts.
TEST_F(DataCompareTab, HeaderPicturesSelectAClassAndOtherClicksSort) {
    EXPECT_EQ(TDCResultModel::HeaderHit(0), 1);
    EXPECT_EQ(TDCResultModel::HeaderHit(15), 1);
    EXPECT_EQ(TDCResultModel::HeaderHit(16), 0);
    EXPECT_EQ(TDCResultModel::HeaderHit(18), 2);
    EXPECT_EQ(TDCResultModel::HeaderHit(33), 2);
    EXPECT_EQ(TDCResultModel::HeaderHit(34), 0);
    // Two of the counts do not fit in 32 bits. Cut to a signed 32-bit number, 4,000,000,000 would
    // become -294,967,296 and mid would sort before small.
    TDC_Result* Big = Add("s", "big", 5'000'000'000LL, 2, 0, 0);
    TDC_Result* Small = Add("s", "small", 3, 2, 0, 0);
    TDC_Result* Mid = Add("s", "mid", 4'000'000'000LL, 2, 0, 0);
    TfDataCompare& F = Load();
    // x = 20 falls on the second picture, which takes the class off in every table; x = 5 below
    // falls on the first, which selects it again.
    F.HeaderClick(TDCResultModel::colInSource, 20);
    for (TDC_Result* R : {Big, Small, Mid})
        EXPECT_FALSE(R->GetInSourceSel());
    F.HeaderClick(TDCResultModel::colInSource, 5);
    for (TDC_Result* R : {Big, Small, Mid})
        EXPECT_TRUE(R->GetInSourceSel());
    // A narrow class column widens before the sort.
    F.Header->resizeSection(TDCResultModel::colInSource, 60);
    // x = 50 lies beyond both pictures but inside the 60 px section, so it is a title click and
    // brings the width up to 112.
    F.HeaderClick(TDCResultModel::colInSource, 50);
    EXPECT_EQ(F.Header->sectionSize(TDCResultModel::colInSource), 112);
    // 64-bit counts sort as numbers, and a second click reverses.
    F.HeaderClick(TDCResultModel::colIdentical, 40);
    EXPECT_EQ(F.Model->Result(0), Small);
    EXPECT_EQ(F.Model->Result(1), Mid);
    EXPECT_EQ(F.Model->Result(2), Big);
    // The same column again turns the order round, so the largest count comes to row 0.
    F.HeaderClick(TDCResultModel::colIdentical, 40);
    EXPECT_EQ(F.Model->Result(0), Big);
    EXPECT_TRUE(F.Model->SortDescending());
}

TEST_F(DataCompareTab, EvenColumnsAndLayoutTexts) {
    // 1201 usable: names 20% (240), owners 10% (120); half the 23 px still free goes to each name.
    const auto W = TDCResultModel::EvenColumns(1221);
    EXPECT_EQ(W[TDCResultModel::colSrcName], 240 + 11);
    EXPECT_EQ(W[TDCResultModel::colTgtName], 240 + 11);
    EXPECT_EQ(W[TDCResultModel::colSrcOwner], 120);
    EXPECT_EQ(W[TDCResultModel::colTgtOwner], 120);
    // Narrower: 15% and 8%, and the shortfall goes to the names.
    const auto N = TDCResultModel::EvenColumns(900);
    // Of 900 px, 880 are usable, and 8% of that is 70.4, cut to 70.
    EXPECT_EQ(N[TDCResultModel::colSrcOwner], 70);
    int Sum = 0;
    for (int X : N)
        Sum += X;
    // The free pixels are split in two halves, so an odd one is lost, as with 23 giving 11 and 11.
    // The total may therefore miss the width by one pixel.
    EXPECT_LE(std::abs(Sum - 900), 1);

    Add("s", "a", 1, 1, 1, 1);
    TfDataCompare& F = Load();
    TCompareLayout* L = F.CompareLayout;
    ASSERT_TRUE(L);
    // Ten digits move the columns; a reversed order, then the design order back.
    L->ColumnsOrder = "9876543210";
    // One letter for each column: C centres, L aligns left, R aligns right. Column 0 is centred
    // here, which is checked below through the model.
    L->ColumnsAlign = "CLLRRRRLLL";
    // The third entry is not a number. The first is still applied as 50, so one unreadable width
    // does not throw away the whole list.
    L->ColumnsWidths = "50,100,x,70,95,95,95,100,100,90,";
    F.SetLayout();
    EXPECT_EQ(F.Header->visualIndex(0), 9);
    EXPECT_EQ(F.Header->visualIndex(9), 0);
    EXPECT_EQ(F.Header->sectionSize(0), 50);
    EXPECT_EQ(F.Model->ColumnAlign(0), Qt::AlignHCenter);
    F.SaveLayout();
    // Saving reads the order and alignment back from the header and the model, so applying a
    // layout and saving it has to give the same strings.
    EXPECT_EQ(L->ColumnsOrder, "9876543210");
    EXPECT_EQ(L->ColumnsAlign, "CLLRRRRLLL");
    L->ColumnsOrder = "0123456789";
    F.SetLayout();
    for (int C = 0; C < 10; ++C)
        EXPECT_EQ(F.Header->visualIndex(C), C);
    // Nine digits: order, widths and alignment stay.
    L->ColumnsOrder = "987654321";
    L->ColumnsWidths = "77,77,77,77,77,77,77,77,77,77,";
    L->ColumnsAlign = "RRRRRRRRRR";
    // A layout is taken as a whole or not at all. The short order string also blocks the valid
    // widths and alignment: column 0 keeps 50 px instead of 77, and column 1 stays left instead of
    // right.
    F.SetLayout();
    EXPECT_EQ(F.Header->visualIndex(0), 0);
    EXPECT_EQ(F.Header->sectionSize(0), 50);
    EXPECT_EQ(F.Model->ColumnAlign(1), Qt::AlignLeft);
}

TEST_F(DataCompareTab, OptionIconsToggleTheirBitsWithTheirHints) {
    // The icons start at x = 5, 26 and 47, which is a step of 21: the icon size 16 plus a 5 px
    // gap. So 4 is left of the first icon and 23 falls between the first and the second.
    EXPECT_EQ(TDCResultModel::OptionIconAt(4, 16), 0);
    EXPECT_EQ(TDCResultModel::OptionIconAt(5, 16), 1);
    EXPECT_EQ(TDCResultModel::OptionIconAt(23, 16), 0);
    EXPECT_EQ(TDCResultModel::OptionIconAt(26, 16), 2);
    EXPECT_EQ(TDCResultModel::OptionIconAt(47, 16), 3);
    TDC_Result* R = Add("s", "a", 1, 1, 1, 1);
    TfDataCompare& F = Load();
    EXPECT_EQ(TDCResultModel::CellHint(*R, TDCResultModel::colOptions, 1),
              "Foreign keys remain unchanged\r\nClick to disable FKs");
    // The last argument is the icon number, which picks the option to flip. The hint tells the
    // present state and what the next click will do, so both halves change together.
    F.ToggleCell(0, TDCResultModel::colOptions, 1);
    EXPECT_TRUE(R->Options.testFlag(dcsoNoFK));
    EXPECT_EQ(TDCResultModel::CellHint(*R, TDCResultModel::colOptions, 1),
              "Foreign keys will be disabled prior to update\r\nClick to keep FKs");
    F.ToggleCell(0, TDCResultModel::colOptions, 2);
    F.ToggleCell(0, TDCResultModel::colOptions, 3);
    // Each icon owns one bit, so after one click on each of the three the value is 1 + 2 + 4 = 7.
    EXPECT_EQ(int(R->Options), 7);
    EXPECT_EQ(TDCResultModel::CellHint(*R, TDCResultModel::colOptions, 2),
              "DML Triggers are disabled prior to update\r\nClick to keep Triggers active");
    F.ToggleCell(0, TDCResultModel::colOptions, 3);
    EXPECT_EQ(TDCResultModel::CellHint(*R, TDCResultModel::colOptions, 3),
              "Indexes & Constraints remain unchanged\r\nClick to drop/recreate all");
    // The hit rectangles are those the delegate paints.
    const QRect Cell = F.vtResults->visualRect(F.Model->index(0, TDCResultModel::colOptions));
    // x = 28 from the left edge of the cell is 2 px inside the second icon, which starts at 26.
    // This goes through real list coordinates, not just the static arithmetic.
    EXPECT_EQ(F.OptionIconAt(QPoint(Cell.left() + 5 + 21 + 2, Cell.center().y())), 2);
    // While a script is written the list is read-only.
    F.ScriptingActive = true;
    F.ToggleCell(0, TDCResultModel::colInSource);
    EXPECT_EQ(F.LastNote, "While generating the script the results are read-only");
    EXPECT_TRUE(R->GetInSourceSel());
}

// The dialogs here wait for an answer in their own event loop. That is why each reply is queued
// with a zero timer before the call that opens the dialog: it runs from inside that loop.
TEST_F(DataCompareTab, ADataScriptRunningStopsRefreshAndAsksBeforeClosing) {
    Add("s", "a", 1, 1, 0, 0);
    TfDataCompare& F = Load();
    TRecorder Bus("Recorder");
    Item.DataScripting = true;
    QString Title;
    QTimer::singleShot(0, [&] {
        if (auto* D = qobject_cast<TfMsgDialog*>(OpenDialog("RunScript1"))) Title = D->lMsgDlgTitle->text();
        // Takes the dialog away after its title was read, which lets RefreshClick return. The
        // refresh is dropped: the run style stays normal and no ZM_RunAgain goes out.
        UnregisterDialog("RunScript1");
    });
    F.RefreshClick(true);
    EXPECT_EQ(Title, "Script Running");
    EXPECT_EQ(Item.RunStyle, rsNormal);
    EXPECT_EQ(Bus.Count(ZM_RunAgain), 0);
    // No keeps the tab and the script.
    QTimer::singleShot(0, [] { qobject_cast<TfMsgDialog*>(OpenDialog("CloseScript2"))->bMsgDlgB4->click(); });
    EXPECT_FALSE(F.FormCloseQuery());
    EXPECT_EQ(Bus.Count(ZM_StopScript), 0);
    // The third button allows closing and sends ZM_StopScript once; the fourth, used before, kept
    // the tab and sent nothing. The recorder is not cleared in between, so a count of 1 covers
    // both answers.
    QTimer::singleShot(0, [] { qobject_cast<TfMsgDialog*>(OpenDialog("CloseScript2"))->bMsgDlgB3->click(); });
    EXPECT_TRUE(F.FormCloseQuery());
    EXPECT_EQ(Bus.Count(ZM_StopScript), 1);
    EXPECT_EQ(Item.RunStyle, rsNormal);
}

TEST_F(DataCompareTab, SelectAllAndNoneAndTheSpaceKey) {
    TDC_Result* A = Add("s", "a", 1, 2, 3, 4);
    TDC_Result* B = Add("s", "b", 1, 2, 0, 0);
    TfDataCompare& F = Load();
    F.bDeselectAll->click();
    for (TDC_Result* R : {A, B})
        EXPECT_FALSE(R->GetInSourceSel() || R->GetDiffSel() || R->GetInTargetSel());
    F.bSelectAll->click();
    EXPECT_TRUE(A->GetInSourceSel() && A->GetDiffSel() && A->GetInTargetSel());
    F.FocusRow(1);
    // Acts on the rows selected in the list, and FocusRow(1) has just made that row b. Its In
    // Source class goes off while table a keeps its own.
    F.CheckSelectedRows(0);
    EXPECT_FALSE(B->GetInSourceSel());
    EXPECT_TRUE(A->GetInSourceSel());
    // The initial selection follows the project's switches.
    Project.SetSelectionFlag(TDataCompareProject::Selection_RCTarget, true);
    Load();
    EXPECT_TRUE(A->GetInSourceSel());
    // Table a still had its target rows selected when the second load began, so the cleared flag
    // shows that loading sets the selection anew from the project.
    EXPECT_FALSE(A->GetInTargetSel());
}

// The panel is used on its own, without the results form. It needs its item set before the clicks,
// because the requests carry that item's ID as LParam.
TEST_F(DCItemPanel, ButtonsSendTheirExportRequests) {
    TfDCItem Panel;
    Panel.CurPMItem = &Item;
    TRecorder Bus("Recorder");
    for (QPushButton* B :
         {Panel.bAllRows, Panel.bInSrcRows, Panel.bInTgtRows, Panel.bDiffRows, Panel.bBulk, Panel.bAllDiff})
        B->click();
    // The WParam says what to export: 0 all rows, 1 in source, 2 in target, 3 different, 4 the
    // bulk dialog, 5 all differences. The bulk export iterators below use the same numbers for the
    // row classes.
    EXPECT_EQ(Bus.WParams(DataCompareMsg::Export), (QList<int>{0, 1, 2, 3, 4, 5}));
    for (const auto& G : Bus.Got)
        EXPECT_EQ(G[2], Item.ID);
    // Without a report builder neither report is made, so no print tab is asked for.
    Panel.bSummary->click();
    EXPECT_EQ(Bus.Count(ZM_ReportBuilt), 0);
}

TEST_F(DCItemPanel, ConversionErrorsBecomeAlertsAndShowTheAlertsButton) {
    TDC_Result* R = Add("s", "a", 1, 0, 0, 0);
    TfDataCompare& Plain = Load();
    EXPECT_TRUE(Plain.bAlerts->isHidden());
    EXPECT_EQ(Plain.fDCItems->GroupErrors->Count(), 0);
    // The errors hold a backslash followed by n, not a line break; the alert text turns that pair
    // into a real CR LF. The form is loaded again because the alerts are collected during loading,
    // and from then on Plain refers to a destroyed form.
    R->ConvertError = {"row 4\\ncannot convert", "row 9"};
    TfDataCompare& F = Load();
    ASSERT_TRUE(F.fDCItems->GroupErrors);
    ASSERT_EQ(F.fDCItems->GroupErrors->Count(), 2);
    const TAlertListItem* First = F.fDCItems->GroupErrors->AlertItem(0);
    EXPECT_EQ(First->Header, "Conversion Error");
    EXPECT_EQ(First->Msg, "row 4\r\ncannot convert");
    EXPECT_FALSE(F.bAlerts->isHidden());
    ASSERT_TRUE(F.fAlerts);
}

// A table with equal rows alone leaves nothing to script. The action must still log the fact and
// report the step as done, or an On Completion run would wait for a script that is not coming.
TEST_F(DCResultActions, NothingToScriptWritesItsLogAndGoesOn) {
    Add("s", "a", 1, 0, 0, 0);
    LogOn();
    TfDataCompare& F = Load();
    TRecorder PM("fProjectManager");
    TRecorder Bus("Recorder");
    F.aScript->trigger();
    Pump();
    EXPECT_EQ(F.LastNote, "Please select one or more objects to script");
    EXPECT_EQ(Bus.Count(ZM_CompletionDone), 1);
    EXPECT_EQ(PM.Count(ZM_CompletionStepDone), 1);
    EXPECT_EQ(Bus.Count(ZM_OpenDataScript), 0);
    const QString Log = ReadLog(Dir.filePath("dc_log.txt"));
    EXPECT_TRUE(Log.contains("Data Compare Complete with...")) << Log.toStdString();
    EXPECT_TRUE(Log.contains("1 Table has a total of 0 differences"));
    EXPECT_TRUE(Log.contains("Data Compare Project: Tab has nothing to script"));
    // From On Completion: the same without the note.
    F.LastNote.clear();
    // Called directly, as a step of On Completion does it, so nobody is there to read a note. The
    // recorders go on counting, which is why the totals are now 2.
    F.DoSync(socShow);
    Pump();
    EXPECT_TRUE(F.LastNote.isEmpty());
    EXPECT_EQ(Bus.Count(ZM_CompletionDone), 2);
    EXPECT_EQ(PM.Count(ZM_CompletionStepDone), 2);
}

// Asking for a script first closes the item's script tabs and then opens the data script, with the
// requested style passed on as WParam. From then on the tab is read-only.
TEST_F(DCResultActions, AScriptRequestClosesScriptTabsAndOpensTheDataScript) {
    Add("s", "a", 1, 2, 0, 0);
    TfDataCompare& F = Load();
    TRecorder Bus("Recorder");
    F.DoSync(socShow);
    Pump();
    EXPECT_EQ(Bus.WParams(ZM_CloseItemTabs), QList<int>{4});
    EXPECT_EQ(Bus.WParams(ZM_OpenDataScript), QList<int>{int(socShow)});
    EXPECT_TRUE(F.ScriptingActive);
    EXPECT_EQ(F.lFilter->text(), "Script active - Read Only Mode");
    EXPECT_FALSE(F.bSync->isEnabled());
    EXPECT_FALSE(F.NoSync);
    // A deploy with a script already written closes no tabs and keeps Script off.
    Bus.Got.clear();
    Item.ScriptFilename = Dir.filePath("x.sql");
    // With a script file already known, running it must not close the tabs. Script display is set
    // to sdNever, since this request runs the script instead of showing it.
    F.DoSync(socRun);
    Pump();
    EXPECT_EQ(Bus.Count(ZM_CloseItemTabs), 0);
    EXPECT_TRUE(F.NoSync);
    EXPECT_EQ(Item.ScriptDisplay, sdNever);
}

TEST_F(DCResultActions, TheClosedScriptTabFramesScriptAndDeletesTheFileOnly) {
    Add("s", "a", 1, 2, 0, 0);
    TfDataCompare& F = Load();
    // The script name is a link to a folder: only the link goes.
    const QString Target = Dir.filePath("keep");
    ASSERT_TRUE(QDir().mkpath(Target));
    QFile Kept(Target + "/inside.txt");
    ASSERT_TRUE(Kept.open(QIODevice::WriteOnly));
    Kept.close();
    const QString Link = Dir.filePath("script.sql");
    ASSERT_TRUE(QFile::link(Target, Link));
    Item.ScriptFilename = Link;
    // Turns on removal of the script file when its tab closes. DataUpdated says the script has
    // changed data, and with AutoRefresh off the tab can just ask for a refresh through the frame
    // and the hint.
    Item.AutoDeleteDS = true;
    Item.DataUpdated = true;
    Item.AutoRefresh = false;
    F.ScriptingActive = true;
    BroadcastToForms(MakeMessageRec(ZM_ScriptTabClosed, 0, Item.ID), false);
    EXPECT_TRUE(F.bSync->ShowFrame());
    EXPECT_TRUE(F.bSync->toolTip().startsWith("Scripts have run and refresh is required."));
    EXPECT_FALSE(F.ScriptingActive);
    EXPECT_TRUE(Item.ScriptFilename.isEmpty());
    // Looks at the name itself and not at what it points to, so this tells whether the link is
    // gone. The next check shows that the folder behind it was not emptied.
    EXPECT_FALSE(QFileInfo(Link).isSymLink());
    EXPECT_TRUE(QFile::exists(Target + "/inside.txt"));
    // With AutoRefresh the project runs again.
    TRecorder PM("fProjectManager");
    // Set again so that the second close meets the same condition as the first, with AutoRefresh
    // as the one difference. The request to run again is posted and needs the pump.
    Item.DataUpdated = true;
    Item.AutoRefresh = true;
    BroadcastToForms(MakeMessageRec(ZM_ScriptTabClosed, 0, Item.ID), false);
    Pump();
    EXPECT_EQ(PM.Count(ZM_RunAgain), 1);
    EXPECT_EQ(Item.RunStyle, rsRefreshData);
}

// A table whose read failed fails the run; it and a table the run left out stand in the log with their alerts.
TEST_F(DCResultActions, AFailedTableFailsTheRunAndTheLogNamesItsAlerts) {
    Add("s", "a", 1, 0, 0, 0);
    // The table has equal rows and no differences, so whatever fails this run comes from the read
    // error and not from what was compared.
    TDC_Result* Broken = Add("s", "big", 5, 0, 0, 0);
    Broken->Completed = false;
    TDCTable* T = Project.MappedTables()->Add();
    T->SrcTable = T->TgtTable = "a";
    T = Project.MappedTables()->Add();
    T->SrcTable = T->TgtTable = "big";
    T->CompareState = TCompareState::csError;
    // Ties each result to its mapped table by position: "a" was mapped first and gets 0, "big"
    // second and gets 1, whose state is the error.
    Project.DataCompareResults()->Item<TDC_Result>(0)->MappedTableIndex = 0;
    Broken->MappedTableIndex = 1;
    TAlertList Alerts;
    Alerts.AddAlert(esFatal, QString(), "Read failure at record 9 for Target big\r\nLost connection to server");
    Alerts.AddAlert(esWarning, QString(),
                    "The table nokey was not compared: it has no primary key or unique index "
                    "on either side.");
    // The alerts must be on the target schema before Load, because the log that names them is
    // written there.
    Project.TargetDataSchema()->WriteSchemaAlerts(&Alerts);
    TOnCompletion* OC = LogOn();
    Load();
    // A failed read counts under LastCompFail. LastCompError stays 0, as no differences were
    // found.
    EXPECT_EQ(OC->LastCompFail, 1);
    EXPECT_EQ(OC->LastCompError, 0);
    const QString Log = ReadLog(Dir.filePath("dc_log.txt"));
    EXPECT_TRUE(Log.contains("Alert: Read failure at record 9 for Target big")) << Log.toStdString();
    EXPECT_TRUE(Log.contains("Alert: The table nokey was not compared: it has no primary key")) << Log.toStdString();
}

// A quiet run's standard error names the tables it left out and why; the target's other alerts, and those of a
// table that was compared, stay in the log.
TEST_F(DCResultActions, AQuietRunNamesOnlyTheTablesLeftOutOnStandardError) {
    Add("s", "a", 1, 0, 0, 0);
    // Mapping "a" marks it as a compared table. An alert for a table that is not mapped counts as
    // one left out.
    TDCTable* T = Project.MappedTables()->Add();
    T->SrcTable = T->TgtTable = "a";
    Project.DataCompareResults()->Item<TDC_Result>(0)->MappedTableIndex = 0;
    TAlertList Alerts;
    // Of these five alerts the first two name tables that are not mapped, so they go to standard
    // error. The third belongs to the compared table "a", the fourth to a view and the fifth to no
    // named object; these three stay out of it.
    Alerts.AddAlert(esWarning, QString(), "The table nokey was not compared: it has no primary key.", otTable, "nokey");
    Alerts.AddAlert(esWarning, QString(), "The table/view gone was ignored during compare", otTable, "gone");
    Alerts.AddAlert(esBad, QString(), "Field Compare Error: a cell of a", otTable, "a");
    Alerts.AddAlert(esWarning, QString(), "The view v refers to a missing table", otView, "v");
    Alerts.AddAlert(esBad, QString(), "The create statement of trigger tr could not be read: denied");
    Project.TargetDataSchema()->WriteSchemaAlerts(&Alerts);
    TOnCompletion* OC = LogOn();
    // Quiet mode is a setting of the whole process, so it is switched off again right after the
    // load, before the checks. Capturing has to start before Load, since that is when the warnings
    // are written.
    SetQuietMode(true);
    testing::internal::CaptureStderr();
    Load();
    const QString Err = QString::fromStdString(testing::internal::GetCapturedStderr());
    SetQuietMode(false);
    EXPECT_EQ(OC->LastCompFail, 0);
    // Keeps the lines with the project prefix, so other output on standard error does not disturb
    // the comparison. The order of the alerts is kept.
    EXPECT_EQ(Err.split('\n', Qt::SkipEmptyParts).filter("Project "),
              QStringList({"Project Tab: warning: The table nokey was not compared: it has no primary key.",
                           "Project Tab: warning: The table/view gone was ignored during compare"}))
        << Err.toStdString();
    const QString Log = ReadLog(Dir.filePath("dc_log.txt"));
    EXPECT_TRUE(Log.contains("Alert: The create statement of trigger tr could not be read")) << Log.toStdString();
}

TEST_F(DCResultActions, CompareLogCountsTablesWithPlurals) {
    Add("s", "a", 0, 0, 1, 0);
    TOnCompletion* OC = LogOn();
    Item.PreventOnComp = true;
    Load();
    // Differences not deployed count as a compare's, not as errors of a data script that never ran.
    EXPECT_EQ(OC->LastCompError, 1);
    EXPECT_EQ(OC->LastDErrorCount, 0);
    EXPECT_EQ(OC->LastCompFail, 0);
    const QString Log = ReadLog(Dir.filePath("dc_log.txt"));
    EXPECT_TRUE(Log.contains("Data Compare Project: Tab ")) << Log.toStdString();
    EXPECT_TRUE(Log.contains("Source: src, Target: tgt "));
    EXPECT_TRUE(Log.contains("1 Table has a combined total of 1 difference\r\n")) << Log.toStdString();
    EXPECT_TRUE(Log.contains("1 Table has 1 Different row\r\n"));
    EXPECT_TRUE(Log.contains("0 Tables have 0 In Source only rows"));
    EXPECT_TRUE(Log.contains("No tables have equal rows or one or more tables are empty"));
    // The last log line depends on three numbers. With NumSame above 0 it names the equal tables
    // and their 7 rows; with 0 it speaks of one or more tables; with a single table it says "One
    // table" and uses the singular for 1 row.
    TDCTotals T;
    T.Tables = 3;
    T.TotSame = 7;
    T.NumSame = 1;
    EXPECT_EQ(TDCResultModel::CompareLogLines(T).last(), "1 table is the same and combined 7 rows are equal");
    T.NumSame = 0;
    EXPECT_EQ(TDCResultModel::CompareLogLines(T).last(), "One or more tables combined have 7 rows that are equal");
    T.Tables = 1;
    T.TotSame = 1;
    EXPECT_EQ(TDCResultModel::CompareLogLines(T).last(), "One table has 1 row that are equal");
}

TEST_F(DCResultActions, NoReportBuilderMakesNoReport) {
    Add("s", "a", 1, 0, 0, 0);
    TfDataCompare& F = Load();
    TRecorder PM("fProjectManager");
    // Both print calls answer false, and the broadcast below still has to report its step as done,
    // so a run without reports moves on.
    EXPECT_FALSE(F.PrintDataCompareSummary());
    EXPECT_FALSE(F.PrintDataCompare());
    BroadcastToForms(MakeMessageRec(ZM_DataReport, 0, Item.ID), false);
    Pump();
    EXPECT_EQ(PM.Count(ZM_CompletionStepDone), 1);
}

// Table a has in source and different rows, b has none and c has equal and in target rows. The
// dialog does no export itself: it signals the start and then hands out one table and row class
// for each call until nothing is left.
TEST_F(BulkExport, TheIteratorsHandOutTablesAndClasses) {
    Add("s", "a", 0, 3, 2, 0);
    Add("s", "b", 0, 0, 0, 0);
    Add("s", "c", 1, 0, 0, 4);
    TfBulkDataExport Dlg;
    Dlg.Load(Project.DataCompareResults(), Dir.path());
    EXPECT_EQ(Dlg.size(), QSize(800, 570));
    QList<int> Results;
    Dlg.FOnResult = [&](QObject*, const QString&, int R) { Results << R; };
    // Stands for a cancelled folder choice. An empty path must not start the export, so no result
    // is signalled.
    Dlg.ChooseFolder = [](const QString&) { return QString(); };
    Dlg.bExportClick();
    EXPECT_TRUE(Results.isEmpty());
    Dlg.ChooseFolder = [&](const QString&) { return Dir.path(); };
    Dlg.bExportClick();
    EXPECT_EQ(Results, QList<int>{0});
    QList<QPair<int, int>> Items;
    for (;;) {
        // Set to -1 before every call, so a call that hands out nothing ends the loop.
        int Index = -1, AType = -1, Style = 0;
        Dlg.GetCurrentExportItem(Index, AType, Style);
        if (Index < 0 || AType < 0) break;
        EXPECT_EQ(Style, 1);
        Items << qMakePair(Index, AType);
    }
    // The classes holding rows come first and 0, all rows, closes the table. Table a gives 1, 3
    // and 0, b at index 1 gives nothing, and c gives 2 and 0.
    EXPECT_EQ(Items, (QList<QPair<int, int>>{{0, 1}, {0, 3}, {0, 0}, {2, 2}, {2, 0}}));
    // Result 0 was signalled when the export started and 1 when the iterator ran out.
    EXPECT_EQ(Results, (QList<int>{0, 1}));
    // In Source off in the header: no In Source item.
    Dlg.Model->SetAll(TBulkExportModel::colInSource, false);
    // The export starts afresh with the changed marks, so the iterator begins again at the first
    // table.
    Dlg.bExportClick();
    Items.clear();
    for (;;) {
        int Index = -1, AType = -1, Style = 0;
        Dlg.GetCurrentExportItem(Index, AType, Style);
        if (Index < 0 || AType < 0) break;
        Items << qMakePair(Index, AType);
    }
    EXPECT_FALSE(Items.contains(qMakePair(0, 1)));
    // On Completion: one item per table holding rows of the set.
    Dlg.Load(Project.DataCompareResults(), QString());
    QList<int> NotEqual;
    for (;;) {
        int Index = -1, AType = -1;
        // 5 asks for all differences, with one answer for each table instead of one for each
        // class. Table b has no rows in that set and is skipped, which leaves 0 and 2.
        Dlg.GetCurrentExportItemForOnCom(Index, AType, 5);
        if (Index < 0) break;
        NotEqual << Index;
    }
    EXPECT_EQ(NotEqual, (QList<int>{0, 2}));
    // Without a handler the start is an internal error.
    TfBulkDataExport Bare;
    Bare.Load(Project.DataCompareResults(), QString());
    Bare.ChooseFolder = [&](const QString&) { return Dir.path(); };
    // FOnResult was not set on this dialog, so even with a folder chosen there is nobody to signal
    // the start to. It must end in an error text and not call an empty function.
    Bare.bExport->click();
    EXPECT_EQ(Bare.LastError, "Internal error - not dlg event");
}

TEST_F(BulkExport, AFolderThatCannotBeMadeIsLoggedAndTheStepsGoOn) {
    Add("s", "a", 0, 1, 0, 0);
    TOnCompletion* OC = LogOn();
    TCompleteItem* C = OC->Add();
    C->BulkExportStyle = 2;
    // An ordinary file takes the place where a parent folder would be needed, so "file/sub" cannot
    // be created whatever rights the test runs with.
    QFile Blocker(Dir.filePath("file"));
    ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
    Blocker.close();
    C->ItemName = Dir.filePath("file/sub");
    // Names the step that the broadcast below will carry out; its ItemName is the target folder.
    // The failure goes to the log and the step is still reported as done.
    Item.WriteNextOnCom(C);
    Load();
    TRecorder PM("fProjectManager");
    BroadcastToForms(MakeMessageRec(ZM_BulkExport, 0, Item.ID), false);
    Pump();
    EXPECT_EQ(PM.Count(ZM_CompletionStepDone), 1);
    const QString Log = ReadLog(Dir.filePath("dc_log.txt"));
    EXPECT_TRUE(Log.contains("Bulk Data Export failed: " + Dir.filePath("file/sub") + "/ cannot be created"))
        << Log.toStdString();
}

} // namespace

namespace {

// A report builder whose answers the test sets.
class TFakeDataReport : public IReportBuilder {
public:
    // The answer and the counters are static because the form creates the builder through the
    // factory, so the test has no object of its own to ask.
    static inline bool Answer = true;
    // These counts last for the whole process and are not reset, which is why the test compares
    // Details with a value taken just before the call.
    static inline int Summaries = 0, Details = 0, Clears = 0;
    void Load(TProjectListItem*) override {}
    bool PrintSchemaCompare(const TReportRows&, const TReportRow*) override { return false; }
    bool PrintSchemaExecSummary(const TReportRows&) override { return false; }
    bool PrintSchemaTree(bool, const TBaseObject*) override { return false; }
    bool PrintDataCompareSummary() override {
        ++Summaries;
        return Answer;
    }
    bool PrintDataCompare() override {
        ++Details;
        return Answer;
    }
    void ClearPrintDataDetails() override { ++Clears; }
};

TEST_F(DCResultActions, ReportsGoThroughTheReportBuilder) {
    Add("s", "a", 1, 1, 0, 0);
    // The builder is found by schema type, and the form picks it up while loading, so registering
    // must come before Load.
    RegisterReportBuilder(int(Project.TargetDataSchema()->SchemaType()),
                          [] { return std::make_unique<TFakeDataReport>(); });
    TfDataCompare& F = Load();
    ASSERT_TRUE(F.Print);
    TRecorder Bus("Recorder");
    TRecorder PM("fProjectManager");
    F.fDCItems->bSummary->click();
    // The summary sets print type 8 and the detail report 9. The number sent with ZM_ReportBuilt
    // is the tab to open and not the print type.
    EXPECT_EQ(Item.PrintType, 8);
    EXPECT_EQ(Bus.WParams(ZM_ReportBuilt), QList<int>{9});
    // A report that gives no data must not open a tab: the count stays at 1 and the dimmed cover
    // is taken away.
    TFakeDataReport::Answer = false;
    F.fDCItems->bDetails->click();
    EXPECT_EQ(Item.PrintType, 9);
    EXPECT_EQ(Bus.Count(ZM_ReportBuilt), 1);
    EXPECT_FALSE(F.DimForm);
    // On Completion: the step's print action picks the report; the next step follows either way.
    TOnCompletion* OC = Project.OnCompletion();
    TCompleteItem* C = OC->Add();
    C->PrintAction = paDataDetail;
    // The step is changed further down without being written again. The item refers to the same
    // object, so the later HideTab and PrintAction take effect.
    Item.WriteNextOnCom(C);
    TFakeDataReport::Answer = true;
    const int Details = TFakeDataReport::Details;
    BroadcastToForms(MakeMessageRec(ZM_DataReport, 0, Item.ID), false);
    Pump();
    EXPECT_EQ(TFakeDataReport::Details, Details + 1);
    EXPECT_EQ(Bus.Count(ZM_ReportBuilt), 2);
    EXPECT_EQ(PM.Count(ZM_CompletionStepDone), 1);
    // With the tab hidden the report is made without announcing it, so the count stays at 2 while
    // the step is done. ZM_DataReportFinished then announces it and brings the count to 3.
    C->HideTab = true;
    C->PrintAction = paData;
    BroadcastToForms(MakeMessageRec(ZM_DataReport, 0, Item.ID), false);
    Pump();
    EXPECT_EQ(Bus.Count(ZM_ReportBuilt), 2);
    EXPECT_EQ(PM.Count(ZM_CompletionStepDone), 2);
    BroadcastToForms(MakeMessageRec(ZM_DataReportFinished, 0, Item.ID), false);
    EXPECT_EQ(Bus.Count(ZM_ReportBuilt), 3);
    BroadcastToForms(MakeMessageRec(ZM_DropReportData, 0, Item.ID), false);
    EXPECT_EQ(TFakeDataReport::Clears, 1);
    // An empty factory takes the fake out again; tests that expect no report builder would
    // otherwise find it.
    RegisterReportBuilder(int(Project.TargetDataSchema()->SchemaType()), {});
}

// On Completion is active before Load, so the tab opens with its sync button disabled and the
// status label showing, until ZM_CompletionDone gives both back.
TEST_F(DCResultActions, ScriptDoneAndStatusTextsShowWhileOnCompletionRuns) {
    Add("s", "a", 1, 1, 0, 0);
    Project.OnCompletion()->Active = true;
    TfDataCompare& F = Load();
    EXPECT_TRUE(F.DispOnComp);
    EXPECT_FALSE(F.bSync->isEnabled());
    EXPECT_FALSE(F.lDoingOC->isHidden());
    // The WParam is the number of errors and decides between singular and plural. These broadcasts
    // are handled before the call returns, so no pump stands between them and the checks.
    BroadcastToForms(MakeMessageRec(ZM_ScriptFinished, 2, Item.ID), false);
    EXPECT_EQ(F.lDoingOC->text(), "Running On Completion - Execute done (2 errors)");
    BroadcastToForms(MakeMessageRec(ZM_ScriptFinished, 1, Item.ID), false);
    EXPECT_EQ(F.lDoingOC->text(), "Running On Completion - Execute done (1 error)");
    BroadcastToForms(MakeTextMessage(ZM_CompletionStatus, 0, Item.ID, "Sending Email"), false);
    EXPECT_EQ(F.lDoingOC->text(), "Sending Email");
    BroadcastToForms(MakeMessageRec(ZM_CompletionDone, 0, Item.ID), false);
    EXPECT_FALSE(F.DispOnComp);
    EXPECT_TRUE(F.bSync->isEnabled());
    EXPECT_TRUE(F.lDoingOC->isHidden());
}

} // namespace

namespace {

TEST_F(DCResultActions, AnAutomatedRefreshLogsAndLetsTheRunEnd) {
    Add("s", "a", 1, 1, 0, 0);
    TOnCompletion* OC = LogOn();
    // On Completion is off here, so it is DoDefaultLog that gets the log written.
    OC->Active = false;
    Item.DoDefaultLog = true;
    Item.RunStyle = rsRefreshData;
    Item.AsCmdDone = true;
    SetAutomationMode(true);
    // Created before Load, unlike in most tests, because the messages under test are sent by the
    // load itself.
    TRecorder PM("fProjectManager");
    Load();
    // The mode belongs to the whole process and is reset before any check, so a failing ASSERT
    // cannot leave it on for later tests.
    SetAutomationMode(false);
    Pump();
    EXPECT_TRUE(ReadLog(Dir.filePath("dc_log.txt")).contains("1 Table has a combined total of 1 difference"));
    EXPECT_FALSE(OC->AppendLog);
    // An ASSERT, since the next lines index the list. The tabs must close before the step is
    // reported as done, and that report carries -1 instead of an item ID.
    ASSERT_EQ(PM.Got.size(), 2);
    EXPECT_EQ(PM.Got[0], (QList<int>{ZM_CloseItemTabs, 1, Item.ID}));
    EXPECT_EQ(PM.Got[1], (QList<int>{ZM_CompletionStepDone, 0, -1}));
}

} // namespace

namespace {

using C = TDCResultModel;

// The new height is Available * LastList / LastPanel, so 300 of 400 in 200 px gives 150. Taking
// half when no share is known also avoids dividing by a panel height of zero.
TEST(DCResultLayout, TheListKeepsItsHeightShare) {
    struct {
        int LastList, LastPanel, Available, Want;
    } Cases[] = {
        {100, 400, 800, 200}, // a quarter stays a quarter
        {0, 0, 300, 150},     // no share known: half
        {10, 400, 800, 400},  // a share of 50 px or less: half
        {300, 400, 200, 150}, // smaller panel, same share
    };
    for (const auto& T : Cases)
        EXPECT_EQ(TDCResultLayout::ListHeight(T.LastList, T.LastPanel, T.Available), T.Want)
            << T.LastList << "/" << T.LastPanel << " of " << T.Available;
}

// The columns other than owners and names add up to 43 + 65 + 95 + 93 + 90 + 92 = 478, so the
// total is 478 + 2 * (Owner + Name). The right side mirrors the left: name first, then owner.
TDCResultLayout::TWidths Widths(int Owner, int Name) {
    TDCResultLayout::TWidths W{43, Owner, Name, 65, 95, 93, 90, Name, Owner, 92};
    return W;
}

TEST(DCResultLayout, SpringColumnsTakeTheGapAndUserResizesRebalance) {
    // Widening: the four name columns share the gap by their widths; the rest keep theirs.
    const auto S = TDCResultLayout::Spring(Widths(60, 120), 1000);
    EXPECT_EQ(TDCResultLayout::Total(S), 1000);
    EXPECT_EQ(S[C::colInSource], 95);
    EXPECT_GT(S[C::colSrcName], 120);
    // The gap is 1000 - 838 = 162 px. Shared by width, a 120 px name takes twice as much as a 60
    // px owner, about 54 against 27.
    EXPECT_GT(S[C::colSrcName] - 120, S[C::colSrcOwner] - 60);
    // The columns are already wider than 500 px, so there is no gap to share and nothing shrinks.
    EXPECT_EQ(TDCResultLayout::Spring(Widths(60, 120), 500), Widths(60, 120));

    // Total 838 (owners 60, names 120) in a 900 px list: 62 px free.
    auto W = TDCResultLayout::AfterUserResize(Widths(60, 120), C::colIdentical, 900);
    // The 62 free pixels are split between the two names: 120 + 31 = 151.
    EXPECT_EQ(W[C::colSrcName], 151);
    EXPECT_EQ(W[C::colTgtName], 151);
    W = TDCResultLayout::AfterUserResize(Widths(60, 120), C::colSrcName, 900);
    // The name the user has just resized keeps its width, so the other one takes all 62 px: 120 +
    // 62 = 182.
    EXPECT_EQ(W[C::colSrcName], 120);
    EXPECT_EQ(W[C::colTgtName], 182);
    // 38 px too wide with a narrow owner: half from each name other than the resized one.
    W = TDCResultLayout::AfterUserResize(Widths(60, 120), C::colOptions, 800);
    // 838 - 800 = 38 px too many, 19 from each name: 120 - 19 = 101. The owners at 60 give
    // nothing.
    EXPECT_EQ(W[C::colSrcName], 101);
    EXPECT_EQ(W[C::colTgtOwner], 60);
    // Owners of 100 or more: a quarter (other column) or a third (a name column) from each of the four.
    W = TDCResultLayout::AfterUserResize(Widths(150, 200), C::colOptions, 1000);
    EXPECT_EQ(TDCResultLayout::Total(Widths(150, 200)), 1178);
    // 1178 - 1000 = 178 px too many; a quarter is 44.5, cut to 44.
    EXPECT_EQ(W[C::colSrcOwner], 150 - 44);
    EXPECT_EQ(W[C::colTgtName], 200 - 44);
    W = TDCResultLayout::AfterUserResize(Widths(150, 200), C::colTgtOwner, 1000);
    EXPECT_EQ(W[C::colTgtOwner], 150);
    // The resized owner is left out, so the other three give a third each: 178 / 3 is 59 after
    // cutting.
    EXPECT_EQ(W[C::colSrcOwner], 150 - 59);
    // Never below the smallest widths: the list scrolls instead.
    W = TDCResultLayout::AfterUserResize(Widths(100, 110), C::colIdentical, 400);
    // The total of 898 is 498 px too wide. A quarter, 124, is more than an owner or a name has, so
    // the smallest widths hold and the columns stay wider than the list.
    EXPECT_EQ(W[C::colSrcName], C::MinNameWidth);
    EXPECT_EQ(W[C::colSrcOwner], C::MinOwnerWidth);
    const auto N = C::EvenColumns(640);
    EXPECT_EQ(N[C::colSrcName], C::MinNameWidth);
    EXPECT_EQ(N[C::colTgtOwner], C::MinOwnerWidth);
}

// SetGroupStyle answers true when the style has changed. Setting the current style or a number out
// of range, such as 3 or -1, answers false and leaves the layout alone.
TEST(DCResultLayout, GroupStyleAndExpandState) {
    TCompareLayout L;
    L.GroupStyle = SettingsTypes::gsNone;
    EXPECT_FALSE(TDCResultLayout::SetGroupStyle(L, 0));
    EXPECT_TRUE(TDCResultLayout::SetGroupStyle(L, 2));
    EXPECT_EQ(L.GroupStyle, SettingsTypes::gsDifferences);
    EXPECT_FALSE(TDCResultLayout::SetGroupStyle(L, 3));
    EXPECT_FALSE(TDCResultLayout::SetGroupStyle(L, -1));
    EXPECT_EQ(L.GroupStyle, SettingsTypes::gsDifferences);
    // Tried from both states: 0 expands, 1 collapses, 2 flips, and an unknown number such as 7
    // keeps what was there.
    for (bool Was : {false, true}) {
        EXPECT_TRUE(TDCResultLayout::ExpandedAfter(0, Was));
        EXPECT_FALSE(TDCResultLayout::ExpandedAfter(1, Was));
        EXPECT_EQ(TDCResultLayout::ExpandedAfter(2, Was), !Was);
        EXPECT_EQ(TDCResultLayout::ExpandedAfter(7, Was), Was);
    }
}

int ColumnTotal(const TfDataCompare& F) {
    int Sum = 0;
    for (int Col = 0; Col < C::ColumnCount; ++Col)
        Sum += F.Header->sectionSize(Col);
    return Sum;
}

TEST_F(DataCompareTab, AResizeKeepsTheListShareAndFillsTheWidth) {
    for (int I = 0; I < 6; ++I)
        Add("owner", QStringLiteral("table_%1").arg(I), 1, 1, 0, 0);
    TfDataCompare& F = Load();
    // The user drags the splitter to give the list a quarter.
    const int Panel = F.pResults->height() - F.gpInfo->height();
    F.MainSplit->setSizes({Panel / 4, Panel - Panel / 4});
    Pump();
    // QSplitter does not emit this signal for setSizes, so it is sent by hand; the form learns the
    // user's new share from it.
    emit F.MainSplit->splitterMoved(Panel / 4, 1);
    // The share is measured and not taken as 0.25, because the splitter handle and minimum heights
    // can shift the sizes a little.
    const double Share = double(F.vtResults->height()) / Panel;
    F.resize(1000, 900);
    Pump();
    const int Taller = F.pResults->height() - F.gpInfo->height();
    // If the panel had not grown, the next check would hold without any resize being handled.
    ASSERT_GT(Taller, Panel);
    EXPECT_NEAR(double(F.vtResults->height()) / Taller, Share, 0.02);

    // Narrow, the names stay readable and the list scrolls; wide again, the columns fill it.
    F.resize(640, 900);
    Pump();
    EXPECT_GE(F.Header->sectionSize(C::colSrcName), C::MinNameWidth);
    EXPECT_GE(F.Header->sectionSize(C::colSrcOwner), C::MinOwnerWidth);
    F.resize(1221, 900);
    Pump();
    EXPECT_EQ(ColumnTotal(F), F.ListClientWidth());
    EXPECT_GT(F.Header->sectionSize(C::colSrcName), C::MinNameWidth + 50);
    // The user widens a column: the other names give way, the list stays filled.
    F.Header->resizeSection(C::colIdentical, 150);
    // Resizing a header section from code emits the same signal as a drag, so the rebalancing
    // runs. The changed column keeps its 150 px, and up to 3 px may be lost to cutting when the
    // rest is shared out.
    EXPECT_EQ(F.Header->sectionSize(C::colIdentical), 150);
    EXPECT_NEAR(ColumnTotal(F), F.ListClientWidth(), 3);
}

TEST_F(DataCompareTab, TheProjectNameIsNotCutByLongSides) {
    Item.Source = "127.0.0.1:zt_9562_3d43fd21ca1c";
    Item.Target = "127.0.0.1:zt_9562_77ba7edc7063";
    Project.WriteProjectName("Road");
    Add("s", "a", 1, 1, 0, 0);
    TfDataCompare& F = Load();
    F.resize(1221, 700);
    Pump();
    EXPECT_TRUE(F.lProject->isVisible());
    EXPECT_EQ(F.lProject->text(), "Data Compare: Road");
    // At least the width the label asks for, so the text is shown in full even with long source
    // and target names beside it.
    EXPECT_GE(F.lProject->width(), F.lProject->sizeHint().width());
    // The sides stay clear of the name and inside the strip.
    EXPECT_GT(F.iSource->x(), F.lProject->geometry().right());
    EXPECT_LE(F.iTarget->geometry().right(), F.gpInfo->width());
}

TEST_F(DataCompareTab, AGroupStyleChangeFillsTheListAgainWithoutRepeatingTheRun) {
    Add("s", "a", 1, 1, 0, 0);
    Add("s", "b", 2, 0, 0, 0);
    TOnCompletion* OC = LogOn();
    // As On Completion is off, the log comes from the default logging, written once by Load. It is
    // read before the style change and compared afterwards.
    OC->Active = false;
    Item.DoDefaultLog = true;
    TfDataCompare& F = Load();
    const QString Log = ReadLog(Dir.filePath("dc_log.txt"));
    ASSERT_TRUE(Log.contains("Data Compare Results"));
    F.iSum->setChecked(true);
    // Table b has just equal rows and is hidden, which leaves the filtered count at 1 for the
    // refill to preserve.
    F.FilterClick(4);
    ASSERT_EQ(F.FTotalFiltered, 1);
    TDC_Result* A = F.Model->Result(0);
    ASSERT_EQ(A->SrcName, "a");
    // Changes the selection made by the load, so that the refill can be seen not to set it back.
    F.ToggleCell(0, C::colInSource);
    ASSERT_FALSE(A->GetInSourceSel());
    F.ChangeGroupStyle(1);
    Pump();
    EXPECT_EQ(F.CompareLayout->GroupStyle, SettingsTypes::gsObjects);
    // Total counts the hidden row too, so 2 with one filtered means that the list was filled again
    // and the filter applied again.
    EXPECT_EQ(F.Model->Total(), 2);
    EXPECT_EQ(F.FTotalFiltered, 1);
    EXPECT_EQ(F.FocusedRow(), F.Model->FirstVisible());
    // The user's selection stays.
    EXPECT_FALSE(A->GetInSourceSel());
    EXPECT_EQ(A->InSrcTotal, 0);
    // The run's log is not written again for a new look of the same result.
    EXPECT_EQ(ReadLog(Dir.filePath("dc_log.txt")), Log);
    // The same style again changes nothing; the layout is kept by SaveLayoutToDisk.
    F.ChangeGroupStyle(1);
    F.ExpandContract(2);
    F.Header->resizeSection(C::colOptions, 120);
    F.SaveLayoutToDisk(false);
    // Widths are stored as text with a comma after each one, so the new width is found as "120,".
    EXPECT_TRUE(F.CompareLayout->ColumnsWidths.contains("120,"));
}

} // namespace

namespace {

TEST_F(BulkExport, TheDialogStaysCentredOverTheResults) {
    Add("s", "a", 1, 1, 0, 0);
    TfDataCompare& F = Load();
    // The same number that the panel's bulk button sends; it opens the export dialog.
    F.ExportRequest(4);
    ASSERT_TRUE(F.fBulkData);
    Pump();
    F.resize(1400, 900);
    Pump();
    // The main window's resize broadcast places it again: centred, 80% wide at most 800, 90% high at most 570.
    F.fBulkData->move(0, 0);
    PostToAllForms(MakeMessageRec(ZM_MainResized, 0, 0));
    Pump();
    const QRect R = F.pResults->geometry(), D = F.fBulkData->geometry();
    EXPECT_EQ(D.width(), std::min(800, int(R.width() * 0.8)));
    EXPECT_EQ(D.height(), std::min(570, int(R.height() * 0.9)));
    // Halving an odd width loses a pixel, so the two centres may differ by one.
    EXPECT_LE(std::abs(D.center().x() - R.center().x()), 1);
    EXPECT_LE(std::abs(D.center().y() - R.center().y()), 1);
}

} // namespace
