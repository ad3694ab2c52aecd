/*
 * Drives the key, filter, column mapping and table mapping forms of the data compare setup and
 * checks both what they display and what they write into the project. A form test builds a
 * TDCSetupWorld, lets Map pair its tables, hands the form the project pointer, loads it for a
 * table row and then works it by clicks or by calling its handlers. Changes land in the pairs of
 * that shared project, so results are read back through Pair and Keys. The two fixtures add the
 * result callback that the mapping forms report to, while rules such as titles, completion and
 * conversion text are called without a form.
 */
#include "tests/ui/dcsetup/dc_setup_world.h"

#include "core/base/errors.h"
#include "core/model/general_definition.h"
#include "core/model/schema.h"
#include "core/options/data_map_options.h"
#include "core/project/project_list.h"
#include "jobs/control_unit.h"
#include "tests/support/qstring_printer.h"
#include "ui/dcsetup/data_col_selection.h"
#include "ui/dcsetup/data_object_map.h"
#include "ui/dcsetup/data_sel_item.h"
#include "ui/dcsetup/data_selection.h"
#include "ui/dcsetup/data_settings.h"
#include "ui/dcsetup/dc_setup_rules.h"
#include "widgets/control_helpers.h"
#include "widgets/drop_down.h"
#include "widgets/editor/zelvo_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <ostream>

namespace {

using TP = TDataCompareProject;
using namespace DCSetupRules;

// Keeps the entries in list order, so a comparison with the result checks their sequence as well
// as their content.
QStringList Items(const QComboBox* C) {
    QStringList R;
    for (int I = 0; I < C->count(); ++I)
        R << C->itemText(I);
    return R;
}

QStringList Texts(const QListWidget* L) {
    QStringList R;
    for (int I = 0; I < L->count(); ++I)
        R << L->item(I)->text();
    return R;
}

// ---- key and row filter panels

struct TFilterCase {
    const char* Name;
    const char* Typed;
    // Expected for the source and the target filter alike, because the test copies the source text
    // across before it finishes the panel.
    const char* Stored;
};
// GoogleTest finds this overload through the type of its argument and prints the case name in a
// failure. Without it the struct would show up as a dump of its bytes.
void PrintTo(const TFilterCase& C, std::ostream* Os) {
    *Os << C.Name;
}
class DataSelItemFilter : public testing::TestWithParam<TFilterCase> {};

TEST_P(DataSelItemFilter, StoresTheFilterWithoutALeadingWhereKeyword) {
    TDCSetupWorld W;
    W.Map();
    TfDataSelItem Sel;
    Sel.Project = &W.Project;
    Sel.LoadFilter(W.Row(QStringLiteral("Orders")));
    Sel.eSrcWhere->setText(QString::fromUtf8(GetParam().Typed));
    // Only the source editor was typed into. This click carries the text to the target side, so
    // after dpFilterDone both filters of the pair must hold the stripped text.
    Sel.bCopy->click();
    Sel.dpFilterDone();
    EXPECT_EQ(W.Pair(QStringLiteral("Orders"))->SrcFilter, QString::fromUtf8(GetParam().Stored));
    EXPECT_EQ(W.Pair(QStringLiteral("Orders"))->TgtFilter, QString::fromUtf8(GetParam().Stored));
    EXPECT_TRUE(Sel.DoneChange);
}

// The keyword goes in upper, lower or mixed case and after leading blanks, but only as a whole
// word: "whereabouts = 1" stays untouched, while in "Where(a=1)" the bracket ends the word and is
// kept. Blanks at both ends go too, so "  b > 2 " becomes "b > 2", and a lone keyword leaves an
// empty filter.
const TFilterCase FilterCases[] = {
    {"Upper", "WHERE a=1", "a=1"},
    {"LowerSpaced", " where  a = 1", "a = 1"},
    {"WordThatBeginsWithWhere", "whereabouts = 1", "whereabouts = 1"},
    {"Bracketed", "Where(a=1)", "(a=1)"},
    {"KeywordOnly", "where", ""},
    {"NoKeyword", "  b > 2 ", "b > 2"},
};
INSTANTIATE_TEST_SUITE_P(DataSelItem, DataSelItemFilter, testing::ValuesIn(FilterCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct TCompleteCase {
    const char* Name;
    QStringList Names;
    // Before is the text up to the cursor and Current the unfinished name at its end, as in "x =
    // ord.na" with "na".
    const char* Before;
    const char* Current;
    // Offered is what the list shows and Inserted what a choice can put into the text. The two may
    // differ in length: in TypedPrefix three names are offered but only two are insertable.
    QStringList Offered, Inserted;
};
void PrintTo(const TCompleteCase& C, std::ostream* Os) {
    *Os << C.Name;
}
class DataSelItemComplete : public testing::TestWithParam<TCompleteCase> {};

// Runs the completion rule on plain strings, so no editor or project is needed.
TEST_P(DataSelItemComplete, OffersAndInsertsTheNamesOfTheSide) {
    const TCompleteCase& C = GetParam();
    const TCompletion R = DCSetupRules::Complete(C.Names, QString::fromUtf8(C.Before), QString::fromUtf8(C.Current));
    EXPECT_EQ(R.Offered, C.Offered);
    EXPECT_EQ(R.Inserted, C.Inserted);
}

// The qualifier is spelled in two cases on purpose: after "ord." both "ord.id" and "ORD.name" must
// match, while "cust.id" drops out. These lists have to stand above CompleteCases, which copies
// them during initialisation, and objects of one source file are initialised in the order of their
// definition.
const QStringList Dotted = {"ord.id", "ORD.name", "cust.id"};
const QStringList Bracketed = {"[my ord].name", "[my ord].id", "cust"};
// Right after a dot the matching names are both offered and inserted without their qualifier. Once
// a letter follows, the whole list is offered again, but the insertable names stay limited to the
// qualifier. The blank in "[my ord]" must not cut the qualifier short. When nothing fits, as with
// "q.zz", or nothing is typed, both lists hold all names in full.
const TCompleteCase CompleteCases[] = {
    {"AfterADot", Dotted, "x = ord.", "", {"id", "name"}, {"id", "name"}},
    {"TypedPrefix", Dotted, "x = ord.na", "na", Dotted, {"id", "name"}},
    {"SpaceInsideBrackets", Bracketed, "x = [my ord].n", "n", Bracketed, {"name", "id"}},
    {"NoNameBeginsSo", Dotted, "q.zz", "zz", Dotted, Dotted},
    {"NothingTyped", Dotted, "x = ", "", Dotted, Dotted},
};
INSTANTIATE_TEST_SUITE_P(DataSelItem, DataSelItemComplete, testing::ValuesIn(CompleteCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(DataSelItem, CompletionInTheEditorInsertsTheChosenRemainder) {
    TDCSetupWorld W;
    W.Map();
    TfDataSelItem Sel;
    Sel.Project = &W.Project;
    Sel.LoadFilter(W.Row(QStringLiteral("Orders")));
    // The side list is one string of quoted column names separated by commas. Its order fixes the
    // indexes used below: "c" has index 2, counted from zero.
    EXPECT_EQ(Sel.ACSrcList, u"\"a\",\"b\",\"c\",\"t\"");
    Sel.eSrcWhere->setText(QStringLiteral("\"c"));
    Sel.eSrcWhere->setCursorPosition(0, 2);
    Sel.ShowCompletion(Sel.eSrcWhere);
    // The whole side list is offered; choosing "c" inserts its remainder after the typed quote.
    Sel.CodeCompletion(Sel.eSrcWhere, 2);
    EXPECT_EQ(Sel.eSrcWhere->text(), u"\"c\"");
    // An index beyond the end of the list must leave the text as it is.
    Sel.CodeCompletion(Sel.eSrcWhere, 99);
    EXPECT_EQ(Sel.eSrcWhere->text(), u"\"c\"");
}

TEST(DataSelItem, KeyPanelOffersTheTablesKeysAndCustomSort) {
    TDCSetupWorld W;
    W.Map();
    TfDataSelItem Sel;
    Sel.Project = &W.Project;
    Sel.Load(W.Row(QStringLiteral("Orders")));
    EXPECT_EQ(Items(Sel.cbSort), QStringList({"PK_Orders", "Custom Sort"}));
    EXPECT_EQ(Sel.cbSort->currentText(), u"PK_Orders");
    EXPECT_EQ(Sel.lSortTitle->text(), u"Define Sort for dbo.Orders");
    // Loading fills the combo box by program, and that must not count as a change by the user.
    EXPECT_FALSE(Sel.DoneChange);

    Sel.Load(W.Row(QStringLiteral("NoKey")));
    EXPECT_EQ(Items(Sel.cbSort), QStringList({"Custom Sort"}));
    // Without a key nothing is preselected, although "Custom Sort" is offered; the user has to
    // choose it.
    EXPECT_EQ(Sel.cbSort->currentIndex(), -1);

    // A custom key shows "Custom Sort" although an index of the same columns exists.
    W.Pair(QStringLiteral("Orders"))->HasCustomIndex = true;
    Sel.Load(W.Row(QStringLiteral("Orders")));
    EXPECT_EQ(Sel.cbSort->currentText(), u"Custom Sort");
}

// The views are created on both sides before Map runs and are then paired by hand, since Map
// leaves them among the unmapped tables.
TEST(DataSelItem, AViewPairOffersOnlyCustomSort) {
    TDCSetupWorld W;
    W.Project.ReadOptions()->DataMapOptions()->SetIncludeViews(true);
    // Each side needs a view of the same name with a column of the same name and type, so that
    // there is something to pair.
    for (TSchema* Side : {W.Project.SourceDataSchema(), W.Project.TargetDataSchema()}) {
        auto* S = dynamic_cast<TSQLSvrBaseSchema*>(Side);
        ASSERT_TRUE(S);
        auto* V = SqlModel::NewItem<TBaseView>(S->Views());
        V->WriteOwner(QStringLiteral("dbo"));
        V->WriteName(QStringLiteral("vOrders"));
        auto* C = SqlModel::NewItem<TColumn>(V->Columns());
        C->ColName = QStringLiteral("a");
        C->ColPos = 1;
        C->BaseType = QStringLiteral("int");
        C->WriteDataType(QStringLiteral("int"));
    }
    W.Map();
    TDC_Tables* Un = W.Project.UnMappedTables();
    TDCTable *Src = nullptr, *Tgt = nullptr;
    // The unmapped list holds the source and the target view as separate entries, told apart by
    // their flags, so both have to be found before they can be joined.
    for (int I = 0; I < Un->Count(); ++I) {
        if (Un->GetItem(I)->IsSrcView) Src = Un->GetItem(I);
        if (Un->GetItem(I)->IsTgtView) Tgt = Un->GetItem(I);
    }
    ASSERT_TRUE(Src && Tgt);
    ASSERT_TRUE(W.Mapper->AddNewMapEntry(Src, Tgt, true, true, false));
    TDCTable* View = W.Pair(QStringLiteral("vOrders"));
    ASSERT_TRUE(View);
    // Keyed by the view's own index when it was paired.
    View->IndexName = QStringLiteral("IX_vOrders");
    TfDataSelItem Sel;
    Sel.Project = &W.Project;
    Sel.Load(W.Row(QStringLiteral("vOrders")));
    EXPECT_EQ(Items(Sel.cbSort), QStringList({"Custom Sort"}));
    // The pair names an index, but that index is not among the offered entries, so the combo box
    // stays without a selection.
    EXPECT_EQ(Sel.cbSort->currentIndex(), -1);
}

// Follows one pair through three clicks. W.Keys writes each mapped column with its key position,
// counted from 1, and -1 for a column outside the key.
TEST(DataSelItem, PosClicksBuildAndShrinkTheKey) {
    TDCSetupWorld W;
    W.Map();
    TfDataSelItem Sel;
    Sel.Project = &W.Project;
    const QString Orders = QStringLiteral("Orders");
    Sel.Load(W.Row(Orders));
    ASSERT_EQ(W.Keys(Orders), u"a:1,b:2,c:-1,t:-1");

    // A text column cannot be a key column.
    Sel.PosClicked(W.ColRow(Orders, QStringLiteral("t")));
    EXPECT_FALSE(Sel.DoneChange);
    EXPECT_EQ(W.Keys(Orders), u"a:1,b:2,c:-1,t:-1");

    // A key column of the index key goes, the gap closes, the index name stays.
    Sel.PosClicked(W.ColRow(Orders, QStringLiteral("a")));
    EXPECT_TRUE(Sel.DoneChange);
    // Before the click a was 1 and b was 2. With a taken out, b moves up to 1, so the positions
    // stay consecutive.
    EXPECT_EQ(W.Keys(Orders), u"a:-1,b:1,c:-1,t:-1");
    EXPECT_EQ(W.Pair(Orders)->IndexName, u"PK_Orders");
    EXPECT_FALSE(W.Pair(Orders)->HasCustomIndex);

    // The first click outside the key of an index-keyed pair starts a custom key of that column alone.
    Sel.Load(W.Row(Orders));
    Sel.PosClicked(W.ColRow(Orders, QStringLiteral("c")));
    // The click does not append c behind b: the rest of the index key is dropped, b falls from 1
    // to -1, and c starts the new key at 1.
    EXPECT_EQ(W.Keys(Orders), u"a:-1,b:-1,c:1,t:-1");
    EXPECT_TRUE(W.Pair(Orders)->HasCustomIndex);
    EXPECT_EQ(Sel.cbSort->currentText(), u"Custom Sort");
    EXPECT_EQ(Sel.vtMapCols->topLevelItem(W.ColRow(Orders, QStringLiteral("c")))->text(2), u"1");
}

// The target owner is left unset throughout, so the first two titles also show that differing
// owners alone do not bring both names into the title. As soon as the table names differ, the
// owner is left out altogether.
TEST(DataSelItem, TitlesNameBothSidesOnlyWhenTheNamesDiffer) {
    TDCTable T;
    T.SrcOwner = QStringLiteral("dbo");
    T.SrcTable = T.TgtTable = QStringLiteral("Orders");
    EXPECT_EQ(SortTitle(T), u"Define Sort for dbo.Orders");
    EXPECT_EQ(FilterTitle(T), u"Define Filter for dbo.Orders");
    T.TgtTable = QStringLiteral("Orders2");
    EXPECT_EQ(SortTitle(T), u"Define Sort for Orders/Orders2");
    EXPECT_EQ(FilterTitle(T), u"Define Filter for Orders/Orders2");
    EXPECT_EQ(ColumnTitle(T), u"Mapped and Unmapped Columns for Orders/Orders2");
}

// The form works without a project here, because these handlers only touch its own buttons and
// boxes.
TEST(DataSelItem, SaveTogglesAndRecordBoxes) {
    TfDataSelItem Sel;
    // isVisibleTo asks whether the label would show if the panel were visible, so the checks below
    // do not depend on the form itself being on screen.
    Sel.dpDataSave->show();
    for (QPushButton* B : {Sel.bIdentical, Sel.bInSource, Sel.bDifferent}) {
        B->click();
        EXPECT_FALSE(Sel.lNoScript->isVisibleTo(Sel.dpDataSave));
    }
    // The four buttons start out on. After three clicks one kind of record is still saved; this
    // fourth click turns off the last one, and only then does the label appear. Turning any one
    // back on, as the next click does, hides it.
    Sel.bInTarget->click();
    EXPECT_TRUE(Sel.lNoScript->isVisibleTo(Sel.dpDataSave));
    Sel.bDifferent->click();
    EXPECT_FALSE(Sel.lNoScript->isVisibleTo(Sel.dpDataSave));

    Sel.cbRemInSrc->setChecked(true);
    Sel.cbRemDiff->setChecked(true);
    Sel.cbCheckAll->setChecked(true);
    // "Check all" and the single remove boxes exclude each other: ticking it clears them, and
    // ticking one of them clears it again.
    EXPECT_FALSE(Sel.cbRemInSrc->isChecked() || Sel.cbRemDiff->isChecked() || Sel.cbRemInTgt->isChecked());
    Sel.cbRemInTgt->setChecked(true);
    EXPECT_FALSE(Sel.cbCheckAll->isChecked());
}

// ---- column mapping editor

class DataColSelection : public testing::Test {
protected:
    // Wires the editor as its host would. The bracket characters let it recognise a conversion
    // that is just the bare column name, and Done throws unless FOnResult is set.
    void SetUp() override {
        W.Map();
        Cols.Project = &W.Project;
        Cols.MappedTables = W.Project.MappedTables();
        Cols.fDataSel = &Sel;
        Cols.FSrcLeftBracket = Cols.FTgtLeftBracket = QStringLiteral("[");
        Cols.FSrcRightBracket = Cols.FTgtRightBracket = QStringLiteral("]");
        Cols.FOnResult = [this](QObject*, const QString&, int R) { Results << R; };
    }
    // Members are destroyed in reverse order, so Cols goes before the Sel and W it points to. Keep
    // W first.
    TDCSetupWorld W;
    TfDataSelItem Sel;
    TfDataColSelection Cols;
    QList<int> Results;
};

TEST_F(DataColSelection, AFullyMappedPairShowsEmptyListsAndNoChange) {
    Cols.Load(W.Row(QStringLiteral("Orders")));
    EXPECT_EQ(Cols.lbSource->count(), 0);
    EXPECT_EQ(Cols.lbTarget->count(), 0);
    EXPECT_FALSE(Cols.DoneChange);
    EXPECT_EQ(Cols.vtMapCols->topLevelItemCount(), 4);
    EXPECT_EQ(Cols.lTitle->text(), u"Mapped and Unmapped Columns for dbo.Orders");
}

// Wide starts with one mapped column. Selecting three source and two target columns pairs p with
// p2 and q with q2 by position, not by name, and leaves r over.
TEST_F(DataColSelection, MapPairsSelectedItemsInListOrderAndLeavesTheSurplus) {
    const QString Wide = QStringLiteral("Wide");
    Cols.Load(W.Row(Wide));
    ASSERT_EQ(Texts(Cols.lbSource), QStringList({"p (int)", "q (int)", "r (int)"}));
    ASSERT_EQ(Texts(Cols.lbTarget), QStringList({"p2 (int)", "q2 (int)"}));
    // Loading alone already reports a change for this pair, unlike for the fully mapped Orders.
    EXPECT_TRUE(Cols.DoneChange);
    for (QListWidget* L : {Cols.lbSource, Cols.lbTarget})
        for (int I = 0; I < L->count(); ++I)
            L->item(I)->setSelected(true);
    Cols.bMap->click();
    const TDC_Columns* M = W.Pair(Wide)->MappedCols();
    ASSERT_EQ(M->Count(), 3);
    // Entry 0 is the column that was mapped before; the new pairs are appended after it, which
    // makes 1 + 2 = 3.
    EXPECT_EQ(M->GetItem(1)->SrcCol + u'=' + M->GetItem(1)->TgtCol, u"p=p2");
    EXPECT_EQ(M->GetItem(2)->SrcCol + u'=' + M->GetItem(2)->TgtCol, u"q=q2");
    EXPECT_EQ(Texts(Cols.lbSource), QStringList({"r (int)"}));
    // The surplus column stays selected, so it can be paired next without another click.
    EXPECT_TRUE(Cols.lbSource->item(0)->isSelected());
    EXPECT_EQ(Cols.lbTarget->count(), 0);
}

TEST_F(DataColSelection, ADoubleClickWithoutASameNamedTargetPairsNothing) {
    const QString Wide = QStringLiteral("Wide");
    Cols.Load(W.Row(Wide));
    // Row 0 is p. The target list offers only p2 and q2, and a similar name is not enough.
    Cols.SourceDoubleClicked(0);
    EXPECT_EQ(W.Pair(Wide)->MappedCols()->Count(), 1);
    EXPECT_EQ(Cols.lbTarget->count(), 2);
}

// Unmapping works in two stages: RemoveMap renumbers the key at once but leaves the index name
// alone, and Done clears what no longer holds for a pair without a key.
TEST_F(DataColSelection, UnmappingTheLastKeyColumnLeavesThePairKeylessAfterDone) {
    const QString Orders = QStringLiteral("Orders");
    TDCTable* P = W.Pair(Orders);
    P->WriteSelected(true);
    Cols.Load(W.Row(Orders));
    Cols.vtMapCols->topLevelItem(W.ColRow(Orders, QStringLiteral("a")))->setSelected(true);
    Cols.RemoveMap();
    // Unlike a click on the key position, which keeps the column at -1, RemoveMap takes the column
    // out of the list altogether.
    EXPECT_EQ(W.Keys(Orders), u"b:1,c:-1,t:-1");
    EXPECT_EQ(P->IndexName, u"PK_Orders");
    // With a gone, b has moved up to row 0, so this removes the last key column.
    Cols.vtMapCols->topLevelItem(0)->setSelected(true);
    Cols.RemoveMap();
    EXPECT_EQ(W.Keys(Orders), u"c:-1,t:-1");
    Cols.Done();
    EXPECT_TRUE(P->IndexName.isEmpty());
    EXPECT_FALSE(P->HasCustomIndex);
    // The pair was selected at the start; Done deselects it, since its key is gone.
    EXPECT_FALSE(P->ReadSelected());
    EXPECT_EQ(Results, QList<int>({1}));
}

TEST_F(DataColSelection, ConversionCellsAndPanel) {
    const QString Orders = QStringLiteral("Orders");
    const int C = W.ColRow(Orders, QStringLiteral("c"));
    TDCColumn* Col = W.Pair(Orders)->MappedCols()->GetItem(C);
    Col->SrcCvt = QStringLiteral("[c]");
    Col->TgtCvt = QStringLiteral("UPPER([c])");
    Cols.Load(W.Row(Orders));
    // "[c]" only repeats the column's own name, so the source cell stays empty. The target
    // conversion does more than that and is shown as stored.
    EXPECT_EQ(Cols.vtMapCols->topLevelItem(C)->text(0), QString());
    EXPECT_EQ(Cols.vtMapCols->topLevelItem(C)->text(4), u"UPPER([c])");

    Cols.CellClicked(C, 0);
    // The editor works on the mapped column object itself, not on a copy, which is why the results
    // can be read from Col after the panel closes.
    ASSERT_EQ(Cols.ActiveEditCol, Col);
    EXPECT_EQ(Cols.lConvertTitle->text(), u"Source Conversion");
    Cols.eConvert->setText(QStringLiteral("LOWER([c])"));
    Cols.cbOnlyCompare->setChecked(true);
    Cols.dpConvertClose();
    EXPECT_EQ(Col->SrcCvt, u"LOWER([c])");
    // The one check box sets the flag on both sides, although only the source conversion was
    // opened.
    EXPECT_TRUE(Col->SrcOC && Col->TgtOC);
    EXPECT_TRUE(Cols.DoneChange);
    EXPECT_FALSE(Cols.ActiveEditCol);
}

// IgnoreCompare marks the column. A click on its conversion cell must not open the editor, and a
// click in column 2 must not change Selected; neither counts as a change.
TEST_F(DataColSelection, AComputedColumnOpensNothing) {
    const QString Orders = QStringLiteral("Orders");
    const int C = W.ColRow(Orders, QStringLiteral("c"));
    TDCColumn* Col = W.Pair(Orders)->MappedCols()->GetItem(C);
    Col->IgnoreCompare = true;
    const bool Was = Col->Selected;
    Cols.Load(W.Row(Orders));
    Cols.CellClicked(C, 0);
    Cols.CellClicked(C, 2);
    EXPECT_FALSE(Cols.ActiveEditCol);
    EXPECT_EQ(Col->Selected, Was);
    EXPECT_FALSE(Cols.DoneChange);
}

TEST(DataColSelectionErrors, LoadWithoutMappingDataAndDoneWithoutCallback) {
    TfDataColSelection Cols;
    // Written out instead of EXPECT_THROW because the message text is checked as well. FAIL
    // returns from the test, so the check on Done is skipped if Load does not throw.
    try {
        Cols.Load(0);
        FAIL() << "no exception";
    } catch (const EZelvoError& E) {
        EXPECT_STREQ(E.what(), "Internal error - no mapping data available");
    }
    EXPECT_THROW(Cols.Done(), EZelvoError);
}

// Case and outer blanks are ignored, so "[C] " counts as the bare name of column c. The bracket
// pair is a parameter, since other databases quote with backticks, and text that does more than
// name the column comes back unchanged.
TEST(DataColSelectionRules, ConvertTextHidesTheBareBracketedName) {
    EXPECT_EQ(ConvertText(QStringLiteral("[C] "), QStringLiteral("c"), QStringLiteral("["), QStringLiteral("]")),
              QString());
    EXPECT_EQ(ConvertText(QStringLiteral("`c`"), QStringLiteral("c"), QStringLiteral("`"), QStringLiteral("`")),
              QString());
    EXPECT_EQ(
        ConvertText(QStringLiteral("ROUND([c], 1)"), QStringLiteral("c"), QStringLiteral("["), QStringLiteral("]")),
        u"ROUND([c], 1)");
}

// ---- table mapping editor and table list

class DataTableMapping : public testing::Test {
protected:
    void SetUp() override {
        W.Map();
        // The cast gives both elements the same pointer type, which the braced list needs. Both
        // forms work on the same project and report into the same Results list.
        for (TfDataObjectMap* D : {&Map, static_cast<TfDataObjectMap*>(&List)}) {
            D->Project = &W.Project;
            D->MappedTables = W.Project.MappedTables();
            D->FOnResult = [this](QObject*, const QString&, int R) { Results << R; };
        }
    }
    // Compares the full text including case and returns -1 if it is absent. Passed on to
    // setCurrentRow, -1 would clear the current item, so a missing name shows up later as a pair
    // that was not made.
    static int Find(const QListWidget* L, const QString& Text) {
        for (int I = 0; I < L->count(); ++I)
            if (L->item(I)->text() == Text) return I;
        return -1;
    }
    TDCSetupWorld W;
    TfDataObjectMap Map;
    TfDataTblList List;
    QList<int> Results;
};

TEST_F(DataTableMapping, AutomaticModeSaysSoAndStillPairsByHandSelectingAKeylessPair) {
    W.Project.WriteUpdateMode(1);
    Map.Load(0);
    EXPECT_EQ(Map.lChecked->text(), u"Automatic mode active, all available tables will be added.");
    // Counted after Load, so the later checks measure only the pair made by hand.
    const int Before = W.Project.MappedTables()->Count();
    Map.lbSource->setCurrentRow(Find(Map.lbSource, QStringLiteral("dbo.OnlySrc")));
    Map.lbTarget->setCurrentRow(Find(Map.lbTarget, QStringLiteral("dbo.OnlyTgt")));
    Map.MapClicked();
    ASSERT_EQ(W.Project.MappedTables()->Count(), Before + 1);
    TDCTable* New = W.Pair(QStringLiteral("OnlySrc"));
    ASSERT_TRUE(New);
    EXPECT_EQ(New->TgtTable, u"OnlyTgt");
    EXPECT_TRUE(New->Include);
    EXPECT_TRUE(New->ReadSelected());
    // Mapping by hand includes and selects the pair even though it has no key to compare by.
    EXPECT_FALSE(IsKeyed(*New));
    EXPECT_EQ(Find(Map.lbSource, QStringLiteral("dbo.OnlySrc")), -1);
    EXPECT_EQ(Map.vtMap->topLevelItemCount(), Before + 1);

    W.Project.WriteUpdateMode(2);
    Map.Load(0);
    EXPECT_EQ(Map.lChecked->text(), u"Checked Tables are added to project");
}

TEST_F(DataTableMapping, AutoMapFindingNothingChangesNothingAndClearAutoTakesOnlyNewPairs) {
    Map.Load(0);
    const int Rows = Map.vtMap->topLevelItemCount();
    // The fixture's Map call has already paired whatever matches by name, so nothing is left to
    // find.
    EXPECT_EQ(Map.AutoMapClicked(), 0);
    EXPECT_EQ(Map.vtMap->topLevelItemCount(), Rows);
    // The pairs of a stored project are not new; a hand-made one is.
    for (int I = 0; I < W.Project.MappedTables()->Count(); ++I)
        W.Project.MappedTables()->GetItem(I)->NewMap = false;
    Map.lbSource->setCurrentRow(Find(Map.lbSource, QStringLiteral("dbo.OnlySrc")));
    Map.lbTarget->setCurrentRow(Find(Map.lbTarget, QStringLiteral("dbo.OnlyTgt")));
    Map.MapClicked();
    ASSERT_TRUE(W.Pair(QStringLiteral("OnlySrc"))->NewMap);
    // Returns the number of pairs removed. Both tables of the dissolved pair must then be back in
    // their lists.
    EXPECT_EQ(Map.ClearAutoClicked(), 1);
    EXPECT_EQ(Map.vtMap->topLevelItemCount(), Rows);
    EXPECT_GE(Find(Map.lbSource, QStringLiteral("dbo.OnlySrc")), 0);
    EXPECT_GE(Find(Map.lbTarget, QStringLiteral("dbo.OnlyTgt")), 0);
}

TEST_F(DataTableMapping, NewObjectsComboNeedsAnExistingPair) {
    EXPECT_EQ(NewObjectItems(1).first(), u"Found 1 New Object");
    EXPECT_EQ(NewObjectItems(2).first(), u"Found 2 New Objects");
    TDC_Tables* T = W.Project.MappedTables();
    // Exactly one pair is new and the others are old. The combo box needs this mixture: when all
    // pairs are new, as further down, it stays hidden.
    for (int I = 0; I < T->Count(); ++I)
        T->GetItem(I)->NewMap = I == 0;
    Map.Load(0);
    EXPECT_TRUE(Map.cbNewObj->isVisibleTo(&Map));
    EXPECT_EQ(Items(Map.cbNewObj),
              QStringList({"Found 1 New Object", "Check All New Objects", "De-Check All New Objects"}));
    for (int I = 0; I < T->Count(); ++I)
        T->GetItem(I)->NewMap = true;
    Map.Load(0);
    EXPECT_FALSE(Map.cbNewObj->isVisibleTo(&Map));
}

TEST_F(DataTableMapping, TheCheckPictureWithOneRowSelectedSetsEveryVisibleRow) {
    Map.Load(0);
    Map.vtMap->topLevelItem(0)->setSelected(true);
    // A hidden row must keep its state, so row 1 is the only one still included after the first
    // click.
    Map.vtMap->topLevelItem(1)->setHidden(true);
    Map.CheckPictureUp(30);
    const TDC_Tables* T = W.Project.MappedTables();
    for (int I = 0; I < T->Count(); ++I)
        EXPECT_EQ(T->GetItem(I)->Include, I == 1) << I;
    // The argument is the click's horizontal position: 30 cleared the rows and 5 sets them again.
    // Row 1 was never cleared, so now every pair is included.
    Map.CheckPictureUp(5);
    for (int I = 0; I < T->Count(); ++I)
        EXPECT_EQ(T->GetItem(I)->Include, true) << I;
}

TEST_F(DataTableMapping, ATargetOwnerFilterFindsThePairInTheEditorOnly) {
    W.Pair(QStringLiteral("Wide"))->TgtOwner = QStringLiteral("sales");
    for (TfDataObjectMap* D : {&Map, static_cast<TfDataObjectMap*>(&List)}) {
        D->Load(0);
        // The upper case shows that the filter ignores case. The source owner does not match, so
        // only a form that also looks at the target owner can find the pair.
        D->eFilter->setText(QStringLiteral("SALES"));
        D->ApplyFilter(true);
    }
    const int Row = W.Row(QStringLiteral("Wide"));
    EXPECT_TRUE(Map.RowVisible(Row));
    EXPECT_FALSE(List.RowVisible(Row));
    EXPECT_FALSE(Map.RowVisible(W.Row(QStringLiteral("Orders"))));
}

// "ORDERS" against "Orders" counts as the same name and is shown plainly, while "Wide2" is spelled
// out behind the source name.
TEST_F(DataTableMapping, TheTableListNamesTheTargetOnlyWhenItDiffersBeyondCase) {
    W.Pair(QStringLiteral("Orders"))->TgtTable = QStringLiteral("ORDERS");
    W.Pair(QStringLiteral("Wide"))->TgtTable = QStringLiteral("Wide2");
    List.Load(0);
    EXPECT_EQ(List.vtMap->topLevelItem(W.Row(QStringLiteral("Orders")))->text(2), u"Orders");
    EXPECT_EQ(List.vtMap->topLevelItem(W.Row(QStringLiteral("Wide")))->text(2), u"Wide (Mapped to Wide2)");
    EXPECT_EQ(List.lSrcList->text(), u"In Source Only");
    List.Done();
    EXPECT_EQ(Results, QList<int>({1}));
}

TEST_F(DataTableMapping, AutoFindSelectsTheLastTargetOfTheSameName) {
    Map.Load(0);
    // The lists are refilled with made-up names, so their rows no longer stand for tables of the
    // project. Only AutoFind may be used from here on.
    Map.lbSource->clear();
    Map.lbTarget->clear();
    Map.lbSource->addItems({"dbo.T1", "Plain"});
    Map.lbTarget->addItems({"sales.T1", "dbo.T2", "x.T1", "PLAIN"});
    Map.lbSource->setCurrentRow(0);
    Map.AutoFind();
    // The owner is ignored, so "sales.T1" and "x.T1" both match "dbo.T1", and the later one wins.
    EXPECT_EQ(Map.lbTarget->currentItem()->text(), u"x.T1");
    Map.lbSource->setCurrentRow(1);
    Map.AutoFind();
    EXPECT_EQ(Map.lbTarget->currentItem()->text(), u"PLAIN");
}

} // namespace
