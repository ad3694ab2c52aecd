/*
 * Checks how compare results become a grouped, sortable tree and how the compare form shows it and
 * stores its layout. The plain tests build results by hand, turn them into TResultRecords with
 * FillResultLists and read them through the model, or call the hint, picture and layout helpers
 * directly. The fixture tests at the end load the same mixed set of results into a real form and
 * compare its widgets with the project's layout object. A model is handed the address of the
 * records, so the tests call SetRecords after a fill and before reading rows.
 */
#include "core/model/column.h"
#include "core/settings/system_layout_cfg.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "tests/support/qstring_printer.h"
#include "tests/ui/compare/compare_test_support.h"
#include "ui/compare/compare_result_model.h"
#include "ui/compare/result_delegate.h"
#include "ui/compare/schema_compare_form.h"
#include "widgets/grad_button.h"

#include "ui/compare/result_view.h"
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <gtest/gtest.h>

namespace {

// Tables: two equal, one only in the source, one changed; views: one only in the target, one with only its column
// order different; and a group the target cannot take.
void FillMixed(THandBuilt& H) {
    TCompareResultGroup* T = H.AddGroup("Tables");
    H.Add(T, osSame, "t_same1", "t_same1");
    H.Add(T, osSame, "t_same2", "t_same2");
    H.Add(T, osDeleted, "t_src", "");
    H.Add(T, osModified, "t_mod", "t_mod");
    TCompareResultGroup* V = H.AddGroup("Views");
    H.Add(V, osAdded, "", "v_tgt", otView);
    // osColOrderDiffers is a status of its own, yet it is counted with the equal objects. That
    // makes 3 same, 1 only in the source, 1 only in the target and 1 different.
    H.Add(V, osColOrderDiffers, "v_order", "v_order", otView);
    // The two unsupported groups hold 1 and 2 results. Grouping by object merges them into one
    // group of 3, and a flat list drops them.
    TCompareResultGroup* N1 = H.AddGroup("Sequences", true);
    H.Add(N1, osDeleted, "seq1", "", otSequence);
    TCompareResultGroup* N2 = H.AddGroup("Synonyms", true);
    H.Add(N2, osDeleted, "syn1", "", otSynonym);
    H.Add(N2, osDeleted, "syn2", "", otSynonym);
}

// Lists the names directly under Parent in display order. A row with no source side gives its
// target name, and an index for which RecordAt gives null adds nothing.
QStringList RowNames(const TCompareResultModel& M, const QModelIndex& Parent = {}) {
    QStringList L;
    for (int R = 0; R < M.rowCount(Parent); ++R)
        if (const TResult* Row = M.RecordAt(M.index(R, 0, Parent)))
            L.append(Row->SourceName.isEmpty() ? Row->TargetName : Row->SourceName);
    return L;
}

} // namespace

// Runs the same nine results through all three group styles. The three unsupported ones must stay
// out of the totals in each style, and where they do appear, in a group of their own, they must
// not be selected.
TEST(CompareResultTree, NotSupportedGroupsAreNeverCountedOrSelected) {
    THandBuilt H;
    FillMixed(H);
    TResultRecords Flat;
    FillResultLists(H.Project->CompareResults(), gsNone, Flat);
    EXPECT_EQ(Flat.ResultList.size(), 6u); // the not-supported groups give no flat rows
    EXPECT_EQ(Flat.TotalSame, 3);          // a column order the options ignore is the same
    EXPECT_EQ(Flat.TotalNIT, 1);
    EXPECT_EQ(Flat.TotalNIS, 1);
    EXPECT_EQ(Flat.TotalDiff, 1);

    TResultRecords Objects;
    FillResultLists(H.Project->CompareResults(), gsObjects, Objects);
    // Tables, Views and one merged group: the two unsupported groups do not appear under their own
    // names.
    ASSERT_EQ(Objects.GroupList.size(), 3u);
    const TResultGroup& Merged = *Objects.GroupList[2];
    EXPECT_EQ(Merged.GroupName, "Not Supported Objects");
    EXPECT_TRUE(Merged.NotSupported);
    EXPECT_EQ(Merged.Children, 3);
    EXPECT_EQ(Merged.Total, 3);
    QList<int> IDs;
    for (int I = 0; I < 3; ++I) {
        // A child is addressed by group index and position. The IDs must run 0, 1, 2 across the
        // merged group, although its rows come from two source groups and would otherwise restart
        // at 0 for the synonyms.
        const TResult* R = Objects.Child(2, I);
        ASSERT_TRUE(R);
        IDs.append(R->ID);
        EXPECT_FALSE(R->Selected);
        EXPECT_TRUE(R->NotSupported);
    }
    EXPECT_EQ(IDs, (QList<int>{0, 1, 2}));
    EXPECT_EQ(Objects.GroupList[0]->GroupName, "Tables");
    EXPECT_EQ(Objects.GroupList[0]->Children, 4);
    EXPECT_EQ(Objects.GroupList[0]->Same, 2);
    // Nine results less the three unsupported ones. Grouping changes where rows sit, not what the
    // totals count.
    EXPECT_EQ(Objects.TotalSame + Objects.TotalNIS + Objects.TotalNIT + Objects.TotalDiff, 6);

    TResultRecords Diffs;
    FillResultLists(H.Project->CompareResults(), gsDifferences, Diffs);
    // Grouping by difference gives one group for each outcome and one for unsupported objects. The
    // comparison below fixes their order too, and the next test depends on it when it takes group
    // 3 as the equal one.
    ASSERT_EQ(Diffs.GroupList.size(), 5u);
    QStringList Names;
    for (const auto& G : Diffs.GroupList)
        Names.append(QStringLiteral("%1 %2").arg(G->Total).arg(G->GroupName));
    EXPECT_EQ(Names, (QStringList{"1 Not in Target", "1 Different", "1 Not in Source", "3 Same", "3 Not Supported"}));
}

// A view that differs in column order alone must look like an equal object: listed with them, with
// no check box state to change and no hint on the select column.
TEST(CompareResultTree, ColumnOrderOnlySitsUnderSameAndCannotBeSelected) {
    THandBuilt H;
    FillMixed(H);
    TResultRecords Diffs;
    FillResultLists(H.Project->CompareResults(), gsDifferences, Diffs);
    TCompareResultModel M;
    // The tester checks the model's index and parent rules when it is created and again on the
    // model's signals. Being attached before SetRecords, it also covers the reset, and Fatal mode
    // aborts the run at the first broken rule.
    QAbstractItemModelTester Tester(&M, QAbstractItemModelTester::FailureReportingMode::Fatal);
    M.SetRecords(&Diffs, H.Project->SourceSchema(), H.Project->TargetSchema());
    const QModelIndex Same = M.index(3, 0);
    EXPECT_EQ(M.data(Same).toString(), "3 Same (None Selected of 1)");
    EXPECT_EQ(RowNames(M, Same), (QStringList{"t_same1", "t_same2", "v_order"}));
    // Index 2 under the group is v_order. The roles are read from the select column, where the
    // check mark belongs.
    const QModelIndex Order = M.index(2, rcSelect, Same);
    EXPECT_FALSE(M.data(Order, TCompareResultModel::SelectedRole).toBool());
    EXPECT_FALSE(M.data(Order, TCompareResultModel::SelectableRole).toBool());
    EXPECT_EQ(M.data(Order, Qt::ToolTipRole), QVariant());
    // Without grouping the group no longer groups: the not-supported ones are gone.
    Diffs.Clear();
    FillResultLists(H.Project->CompareResults(), gsNone, Diffs);
    // The records were cleared and refilled in place, so the model has to be given them again
    // before any index is used. The rows are now top-level ones and have no parent.
    M.SetRecords(&Diffs, H.Project->SourceSchema(), H.Project->TargetSchema());
    EXPECT_EQ(M.rowCount(), 6);
    EXPECT_FALSE(M.parent(M.index(0, 0)).isValid());
}

// A schema marked SystemObject is dropped whichever side it is on: R1 has it as source, R3 as
// target. Only the pair of "app" schemas is left.
TEST(CompareResultTree, SystemSchemaResultsGoAtTheFirstFill) {
    THandBuilt H;
    TCompareResultGroup* G = H.AddGroup("Schemas");
    TDBSchema Sys, Own, Other;
    Sys.WriteName("sys");
    Sys.SystemObject = true;
    Own.WriteName("app");
    Other.WriteName("app");
    auto* R1 = new TCompareResult;
    R1->Source = &Sys;
    R1->Status = osDeleted;
    // No status is set here. The total checked at the end shows that the default counts as the
    // same.
    auto* R2 = new TCompareResult;
    R2->Source = &Own;
    R2->Target = &Other;
    auto* R3 = new TCompareResult;
    R3->Target = &Sys;
    R3->Status = osAdded;
    for (TCompareResult* R : {R1, R2, R3})
        G->Results()->Add(R);
    TResultRecords Rec;
    FillResultLists(H.Project->CompareResults(), gsNone, Rec);
    ASSERT_EQ(Rec.ResultList.size(), 1u);
    EXPECT_EQ(Rec.ResultList[0]->SourceName, "app");
    // The group itself has shrunk from 3 results to 1, so the fill removes system schemas from the
    // compare results and does not merely leave them out of the list. Later fills no longer meet
    // them.
    EXPECT_EQ(G->GetResultCount(), 1);
    EXPECT_EQ(Rec.TotalSame, 1);
}

// ---- layouts ----

struct TEvenCase {
    // Also serves as the suffix of the generated test name, so it must be unique in the list and
    // hold only letters, digits and underscores.
    const char* Name;
    int Client;
    // Expected widths in column order: type, source owner, source name, status, select, target
    // owner, target name.
    QList<int> Widths;
    // The widths of owner columns with nothing in them; -1 for a column with owners.
    int SourceOwner = -1, TargetOwner = -1;
};
// Makes a failing case print its name; without this, googletest would dump the bytes of the
// struct.
void PrintTo(const TEvenCase& C, std::ostream* Os) {
    *Os << C.Name;
}
class EvenColumns : public testing::TestWithParam<TEvenCase> {};

TEST_P(EvenColumns, AddUpToTheClientWidth) {
    const TEvenCase& C = GetParam();
    // 140 is the full width of the type column. The cases show it cut to 40 at a client width of
    // 1024 and kept at 1025.
    const QList<int> W = EvenColumnWidths(C.Client, 140, C.SourceOwner, C.TargetOwner);
    EXPECT_EQ(W, C.Widths);
    int Sum = 0;
    for (int V : W)
        Sum += V;
    // Rounding toward zero may leave a pixel or two.
    EXPECT_LE(qAbs(Sum - C.Client), 3);
}

// The status and select columns keep 40 each in every case. In W1280NoOwners the owner columns
// shrink from 184 to 90 and each name column grows from 347 to 440. In W300NoSourceOwner the empty
// source owner keeps its 90, so the target owner is squeezed to 6 while both names stay equal at
// 42.
INSTANTIATE_TEST_SUITE_P(CompareResultTree, EvenColumns,
                         testing::Values(TEvenCase{"W800", 800, {40, 117, 223, 40, 40, 117, 223}},
                                         TEvenCase{"W1024", 1024, {40, 150, 302, 40, 40, 150, 302}},
                                         TEvenCase{"W1025", 1025, {140, 136, 267, 40, 40, 136, 267}},
                                         TEvenCase{"W1280", 1280, {140, 184, 347, 40, 40, 184, 347}},
                                         // The name columns share what empty owner columns leave.
                                         TEvenCase{"W1280NoOwners", 1280, {140, 90, 440, 40, 40, 90, 440}, 90, 90},
                                         // Too little room: an empty owner column keeps its width.
                                         TEvenCase{"W300NoSourceOwner", 300, {40, 90, 42, 40, 40, 6, 42}, 90}),
                         [](const testing::TestParamInfo<TEvenCase>& I) { return std::string(I.param.Name); });

TEST(CompareResultTree, LayoutStringsParseWithTheirFallbacks) {
    // An unreadable or empty field before a comma becomes 10, while columns past the last comma
    // get 0. Here "x" and the gap after 200 give 10, and the sixth and seventh columns give 0.
    EXPECT_EQ(ParseColumnWidths("80,x,200,,45,", 7), (QList<int>{80, 10, 200, 10, 45, 0, 0}));
    EXPECT_EQ(ParseColumnWidths("", 3), (QList<int>{0, 0, 0}));
    // A wrong number of digits keeps the columns' own order; a bad digit keeps its index.
    EXPECT_EQ(ParseColumnOrder("6543210", 7), (QList<int>{6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(ParseColumnOrder("654321", 7), (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    // The result need not be a permutation: the bad digit at index 1 falls back to 1, which the
    // first digit already used.
    EXPECT_EQ(ParseColumnOrder("1x23456", 7), (QList<int>{1, 1, 2, 3, 4, 5, 6}));
    // TabsOrder holds each tab identifier's position; the identifier at a position is the digit's index.
    EXPECT_EQ(ParseTabsOrder("201", 3), (QList<int>{1, 2, 0}));
    // With too few digits, a position that no digit names keeps its own index, here 2.
    EXPECT_EQ(ParseTabsOrder("10", 3), (QList<int>{1, 0, 2}));
    EXPECT_EQ(ParseTabsOrder("", 2), (QList<int>{0, 1}));
    // The three steps form a closed cycle, which the right click on a header relies on.
    EXPECT_EQ(NextAlignment(Qt::AlignLeft), Qt::AlignHCenter);
    EXPECT_EQ(NextAlignment(Qt::AlignHCenter), Qt::AlignRight);
    EXPECT_EQ(NextAlignment(Qt::AlignRight), Qt::AlignLeft);
}

// ---- texts, hints, sort ----

TEST(CompareResultTree, ModificationDatesGiveTallRowsAndASecondLine) {
    THandBuilt H;
    TCompareResultGroup* G = H.AddGroup("Tables");
    TCompareResult* Both = H.Add(G, osModified, "a", "a");
    TCompareResult* SrcOnly = H.Add(G, osDeleted, "b", "");
    // Modified is a day number counted from 1899-12-30, with the time of day as the fraction. The
    // cast is needed because a result holds its sides as a more basic type without this field; it
    // is valid here as the helper builds table objects.
    static_cast<TBaseObject*>(Both->Source)->Modified = 46000; // 2025-12-09
    // Zero stands for no known date, so this side must keep a single line even while dates are
    // shown.
    static_cast<TBaseObject*>(Both->Target)->Modified = 0;
    // The .75 is 18:00 and does not show in the text, which has the date alone.
    static_cast<TBaseObject*>(SrcOnly->Source)->Modified = 45000.75;
    TResultRecords Rec;
    FillResultLists(H.Project->CompareResults(), gsNone, Rec);
    TCompareResultModel M;
    M.SetRecords(&Rec, H.Project->SourceSchema(), nullptr);
    TResultDelegate D(&M);
    QStyleOptionViewItem O;
    EXPECT_EQ(D.sizeHint(O, M.index(0, rcSourceName)).height(), 24);
    // Row height follows the model's setting, so the same index now asks for 35 instead of 24
    // pixels.
    M.SetShowModDate(true);
    EXPECT_EQ(D.sizeHint(O, M.index(0, rcSourceName)).height(), 35);
    EXPECT_EQ(M.data(M.index(0, rcSourceName)).toString(), "a\r\nModified: 2025-12-09");
    EXPECT_EQ(M.data(M.index(0, rcTargetName)).toString(), "a");
    EXPECT_EQ(M.data(M.index(1, rcSourceName)).toString(), "b\r\nModified: 2023-03-15");
    // A missing side stays empty and gets no date line.
    EXPECT_EQ(M.data(M.index(1, rcTargetName)).toString(), "");
    EXPECT_EQ(M.data(M.index(0, rcType)).toString(), "Table");
}

// Only the titles trade places; the column indexes keep their meaning. The two untitled columns
// are status and select.
TEST(CompareResultTree, ReversedDirectionSwapsTheTitles) {
    TCompareResultModel M;
    QStringList Normal, Reversed;
    for (int C = 0; C < rcColumnCount; ++C)
        Normal.append(M.headerData(C, Qt::Horizontal).toString());
    M.SetReversed(true);
    for (int C = 0; C < rcColumnCount; ++C)
        Reversed.append(M.headerData(C, Qt::Horizontal).toString());
    EXPECT_EQ(Normal, (QStringList{"Type", "Source Owner", "Source Name", "", "", "Target Owner", "Target Name"}));
    EXPECT_EQ(Reversed, (QStringList{"Type", "Target Owner", "Target Name", "", "", "Source Owner", "Source Name"}));
}

// One status and direction with the hints expected on column 3 (status) and column 4 (select).
struct THintCase {
    const char* Name;
    TObjectStatus Status;
    bool Reversed;
    bool ForceDropCreate;
    const char* Status3;
    const char* Select4;
};
void PrintTo(const THintCase& C, std::ostream* Os) {
    *Os << C.Name;
}
class ResultHints : public testing::TestWithParam<THintCase> {};

// Builds the row by hand instead of filling it from results, so that each status can be paired
// with each direction. A column other than status and select must give no hint.
TEST_P(ResultHints, ByStatusAndDirection) {
    const THintCase& C = GetParam();
    TCompareResult CR;
    CR.Status = C.Status;
    CR.ForceDropCreate = C.ForceDropCreate;
    TResult Row;
    Row.CResult = &CR;
    // The row carries the status as its picture number beside the pointer to the result, so both
    // have to be set to the same status.
    Row.StateImgID = int(C.Status);
    // Equal objects, including those with another column order, are left unselected and are
    // expected to have an empty select hint.
    Row.Selected = C.Status != osSame && C.Status != osColOrderDiffers;
    EXPECT_EQ(ResultHint(Row, rcStatus, C.Reversed, false), C.Status3);
    EXPECT_EQ(ResultHint(Row, rcSelect, C.Reversed, false), C.Select4);
    EXPECT_EQ(ResultHint(Row, rcSourceName, C.Reversed, false), "");
}

// The direction outranks ForceDropCreate: ModifiedReversed sets both and still gets the plain text
// that the source will be altered.
INSTANTIATE_TEST_SUITE_P(
    CompareResultTree, ResultHints,
    testing::Values(
        THintCase{"Same", osSame, false, false, "Source and Target are the same", ""},
        THintCase{"AddedNormal", osAdded, false, false, "Object found in Target only - it will be dropped",
                  "Generate script to drop the object"},
        THintCase{"AddedReversed", osAdded, true, false, "Object in Source and will be DROPPED",
                  "Generate script to drop the object"},
        THintCase{"DeletedNormal", osDeleted, false, false, "Object found in Source only - it will be created",
                  "Generate script to deploy object changes"},
        THintCase{"DeletedReversed", osDeleted, true, false, "Object Not in Source - it will be Created in Source",
                  "Generate script to deploy object changes"},
        THintCase{"Modified", osModified, false, false, "Object found in both: it will be altered or drop/created",
                  "Generate script to change the object"},
        THintCase{"ModifiedDropCreate", osModified, false, true,
                  "Object found in both: This object will be Dropped and Recreated - Any data is copied to new table",
                  "Generate script to change the object"},
        THintCase{"ModifiedReversed", osModified, true, true, "Object found in both - Source will be altered",
                  "Generate script to change the object"},
        THintCase{"ColOrder", osColOrderDiffers, false, false,
                  "Source and Target the same.\r\nHowever the order of columns is different\r\nSee Project options, "
                  "Preserve Column order to change.",
                  ""}),
    [](const testing::TestParamInfo<THintCase>& I) { return std::string(I.param.Name); });

// Adds one condition after another to the same row to show which hint wins: the mapped column
// list, then the same list marked as disabled, then the recreate warning, and last the temporal
// text, which hides all the others.
TEST(CompareResultTree, AutoMapTemporalAndIgnoredHints) {
    TSQL2016Table Src, Tgt;
    Src.WriteIsSchemaMapped(true);
    auto* A = new TColumn;
    A->ColName = "a";
    A->IsSchemaMapped = true;
    A->ReverseName = "old_a";
    Src.Columns()->Add(A);
    TCompareResult CR;
    CR.Status = osModified;
    CR.Source = &Src;
    CR.Target = &Tgt;
    TResult Row;
    Row.CResult = &CR;
    Row.StateImgID = osModified;
    EXPECT_EQ(ResultHint(Row, rcStatus, false, false),
              "Table contains auto mapped columns\r\na maps to old_a\r\nClick to disable");
    CR.StopAutoMap = true;
    EXPECT_EQ(ResultHint(Row, rcStatus, false, false),
              "Auto Map is Disabled\r\nTable contains auto mapped columns\r\na maps to old_a\r\nClick to enable");
    // The column is changed after it was added, and the next hint reflects it, because the text is
    // worked out from the tables on each call. The recreate text replaces the list of mapped
    // columns.
    A->IsRecreate = true;
    EXPECT_EQ(ResultHint(Row, rcStatus, false, false),
              "Table will be recreated - Auto Map is Disabled\r\nSome data may not be copied.\r\nClick to enable");
    // The status cell can hold several pictures in order: the status first, then the state of auto
    // mapping.
    EXPECT_EQ(StatusPictures(Row, false), (QList<TResultPicture>{rpModified, rpAutoMapOff}));
    Row.Special = 1;
    EXPECT_EQ(ResultHint(Row, rcStatus, true, false),
              "Temporal Table difference detected. The script may appear the same however the table will be changed.");
    // The temporal picture takes the first place, where the modified one was.
    EXPECT_EQ(StatusPictures(Row, false).first(), rpTemporal);
    Row.Selected = false;
    EXPECT_EQ(ResultHint(Row, rcSelect, false, false), "Object deployment ignored");
    // The last argument changes only the wording here, adding the exception for dependent objects.
    EXPECT_EQ(ResultHint(Row, rcSelect, false, true), "Object deployment ignored unless a dependent object");

    // The temporal mark of a fill: exactly one side system-versioned.
    THandBuilt H;
    TCompareResultGroup* G = H.AddGroup("Tables");
    auto* R = new TCompareResult;
    R->Status = osModified;
    // Only the target gets a temporal type; the fill must derive Special from the two tables,
    // which the row above had set by hand.
    Tgt.TemporalType = 1;
    R->Source = &Src;
    R->Target = &Tgt;
    G->Results()->Add(R);
    TResultRecords Rec;
    FillResultLists(H.Project->CompareResults(), gsNone, Rec);
    EXPECT_EQ(Rec.ResultList[0]->Special, 1);
}

// A sort code is the column index plus one for codes 3 to 5, and 0 restores the order of the fill.
// Codes 8 and 9 are further codes for the two name columns.
TEST(CompareResultTree, SortCodesOrderRowsAndStatusSortsAsText) {
    THandBuilt H;
    TCompareResultGroup* G = H.AddGroup("Tables");
    H.Add(G, osModified, "b", "b");
    H.Add(G, osSame, "C", "C");
    H.Add(G, osDeleted, "a", "");
    H.Add(G, osAdded, "", "d");
    TResultRecords Rec;
    FillResultLists(H.Project->CompareResults(), gsNone, Rec);
    TCompareResultModel M;
    QAbstractItemModelTester Tester(&M, QAbstractItemModelTester::FailureReportingMode::Fatal);
    M.SetRecords(&Rec, nullptr, nullptr);
    M.SortByCode(3, false);
    // The comparison ignores case: by character code "C" would come before "a" and "b".
    EXPECT_EQ(RowNames(M), (QStringList{"d", "a", "b", "C"})); // the empty source name first
    M.SortByCode(4, false);
    // Same, added, deleted, modified: the numbers of the statuses decide.
    EXPECT_EQ(RowNames(M), (QStringList{"C", "d", "a", "b"})); // 0, 1, 2, 3
    M.SortByCode(4, true);
    EXPECT_EQ(RowNames(M), (QStringList{"b", "a", "d", "C"}));
    M.SortByCode(5, false);
    EXPECT_EQ(RowNames(M), (QStringList{"C", "b", "a", "d"})); // "No" before "Yes", stable
    M.SortByCode(0, false);
    EXPECT_EQ(RowNames(M), (QStringList{"b", "C", "a", "d"}));
    EXPECT_EQ(TCompareResultModel::ColumnOfCode(8), rcSourceName);
    EXPECT_EQ(TCompareResultModel::ColumnOfCode(9), rcTargetName);
}

// ---- on the form ----

class CompareResultTreeForm : public testing::Test {
protected:
    // The order matters: the form gets its list item and project before Load reads them. It is
    // shown at a fixed size first, since the width and height tests need real geometry.
    void SetUp() override {
        FillMixed(H);
        Form = std::make_unique<TfSchemaCompare>(&H.Settings);
        Form->resize(1100, 700);
        Form->show();
        Form->SetCurPMItem(H.Item);
        Form->SetProject(H.Project.get());
        Form->Pending(false);
        Form->Load();
    }
    // Declared before Form so that it is destroyed after it; the form works on the settings, item
    // and project held here.
    THandBuilt H;
    std::unique_ptr<TfSchemaCompare> Form;
};

// The layout stores the sort code plus one, negative for descending. Column 2 is code 3 and is
// stored as -4; code 9 is stored as 10 and marks the target name column in the header.
TEST_F(CompareResultTreeForm, GoSortKeepsTheSignedCodeInTheLayout) {
    H.Layout()->SaveSort = true;
    // With both flags true the first argument is taken as a column index, sorted descending. With
    // both false, as in the later call, it is a sort code, sorted ascending.
    Form->GoSort(rcSourceName, true, true);
    EXPECT_EQ(Form->CompareLayout->ResultsSort, -4);
    EXPECT_EQ(Form->vtResults->header()->sortIndicatorSection(), rcSourceName);
    Form->GoSort(9, false, false);
    EXPECT_EQ(Form->CompareLayout->ResultsSort, 10);
    EXPECT_EQ(Form->vtResults->header()->sortIndicatorSection(), rcTargetName);
    // A header click sorts ascending first, then flips.
    Form->HeaderClick(rcSourceOwner);
    EXPECT_EQ(Form->CompareLayout->ResultsSort, 3);
    Form->HeaderClick(rcSourceOwner);
    EXPECT_EQ(Form->CompareLayout->ResultsSort, -3);
    // The restore at a style change.
    Form->ChangeGroupStyle(2);
    EXPECT_EQ(Form->Model->SortCode(), 2);
    EXPECT_TRUE(Form->Model->SortDescending());
}

// Starting from right alignment, three clicks go left, centre, right. Each must reach the layout
// at once because AutoSave is on.
TEST_F(CompareResultTreeForm, HeaderRightClickCyclesAlignmentAndSavesIt) {
    H.Layout()->AutoSave = true;
    // The default layout right-aligns the source name.
    ASSERT_EQ(Form->Model->Alignment(rcSourceName), Qt::AlignRight);
    Form->HeaderRightClick(rcSourceName);
    EXPECT_EQ(Form->Model->Alignment(rcSourceName), Qt::AlignLeft);
    EXPECT_EQ(H.Layout()->ColumnsAlign.mid(rcSourceName, 1), "L");
    Form->HeaderRightClick(rcSourceName);
    EXPECT_EQ(H.Layout()->ColumnsAlign.mid(rcSourceName, 1), "C");
    Form->HeaderRightClick(rcSourceName);
    EXPECT_EQ(H.Layout()->ColumnsAlign.mid(rcSourceName, 1), "R");
    // The save writes the order and widths along with the alignment. In this default order the
    // last two columns trade places.
    EXPECT_EQ(H.Layout()->ColumnsOrder, "0123465");
    EXPECT_TRUE(H.Layout()->ColumnsWidths.endsWith(','));
}

TEST_F(CompareResultTreeForm, StoredLayoutAppliesOrderAndWidthsOrFallsBackToEvenColumns) {
    TCompareLayout* L = H.Layout();
    const int Client = Form->TreeClientWidth();
    // Widths that add up: kept; the order digits move the columns.
    const QList<int> Fit = EvenColumnWidths(Client, 140);
    QList<int> Mine = {60, 100, 200, 40, 40, 100, 0};
    // The first six widths take 540, and the last column gets whatever remains. The total then
    // equals the client width exactly, which is what makes the stored widths acceptable.
    int Rest = Client;
    for (int I = 0; I < 6; ++I)
        Rest -= Mine[I];
    Mine[6] = Rest;
    QString Widths;
    for (int W : Mine)
        Widths += QString::number(W) + ',';
    L->ColumnsWidths = Widths;
    L->ColumnsOrder = "6543210";
    L->ColumnsAlign = "RRRCCLL";
    Form->SetLayout();
    QHeaderView* Head = Form->vtResults->header();
    // Positions are checked by visual index, while sizes below use the logical one, so moving a
    // column does not change which width it gets.
    EXPECT_EQ(Head->visualIndex(rcType), 6);
    EXPECT_EQ(Head->visualIndex(rcTargetName), 0);
    EXPECT_EQ(Head->sectionSize(rcSourceName), 200);
    EXPECT_EQ(Form->Model->Alignment(rcType), Qt::AlignRight);
    // Widths that do not add up give even columns.
    L->ColumnsWidths = "10,10,10,10,10,10,10,";
    Form->SetLayout();
    for (int C = 0; C < rcColumnCount; ++C)
        EXPECT_EQ(Head->sectionSize(C), Fit[C]) << C;
}

// Copies every row of the focused group whether selected or not: the title counts 1 of 2 selected,
// and both lines arrive. Lines are separated by CRLF with none after the last.
TEST_F(CompareResultTreeForm, CopyGroupItemsListsTheFocusedGroup) {
    Form->ChangeGroupStyle(1);
    const QModelIndex Views = Form->Model->index(1, 0);
    ASSERT_EQ(Form->Model->data(Views).toString(), "2 Views (1 Selected of 2)");
    Form->vtResults->setCurrentIndex(Views);
    Form->CopyGroupItemsToClip();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "Not in Source Target: dbo.v_tgt\r\nSource: dbo.v_order Column order Different Target: dbo.v_order");
}

// Distinguishes no object from an unsuitable one. A result with an empty side, or no result at
// all, gives an empty text; an object that is not a schema object gives the error text.
TEST_F(CompareResultTreeForm, DefinitionOfAnObjectOtherThanASchemaObjectIsAnInternalError) {
    TCompareResult R;
    EXPECT_EQ(Form->GetDefinitionText(&R, true), "");
    struct TPlain : TBasicObject {};
    TPlain P;
    R.Source = &P;
    EXPECT_EQ(Form->GetDefinitionText(&R, true),
              "Internal Error: Cannot calculate the schema definition for this object type");
    EXPECT_EQ(Form->GetDefinitionText(nullptr, true), "");
}

// Applies a stored height, saves it back, then walks down the fallbacks. A difference of 2 pixels
// is allowed where the splitter may round.
TEST_F(CompareResultTreeForm, SplitHeightsRoundTripThroughTheLayout) {
    TCompareLayout* L = H.Layout();
    L->SplitHeight = 300;
    Form->SetLayout();
    // Resizing takes effect through queued layout events, so they must run before a height is
    // read.
    QApplication::processEvents();
    EXPECT_NEAR(Form->vtResults->height(), 300, 2);
    L->AutoSave = true;
    Form->SaveLayout(false);
    EXPECT_NEAR(L->SplitHeight, 300, 2);
    EXPECT_EQ(L->TopHeight, Form->pResults->height());
    // A tree height past three quarters of the window falls back to the area height, then to 70%.
    L->SplitHeight = 690;
    L->TopHeight = 200;
    Form->SetLayout();
    QApplication::processEvents();
    EXPECT_EQ(Form->pResults->height(), 200);
    // With both heights at zero nothing stored is usable, and the area gets about 490 of the 700
    // pixels.
    L->TopHeight = 0;
    L->SplitHeight = 0;
    Form->SetLayout();
    QApplication::processEvents();
    EXPECT_NEAR(Form->pResults->height(), int(Form->height() * 0.7), 2);
}

// Separates the button, which sets all groups alike and records that in the layout, from mode 2,
// which inverts each group on its own.
TEST_F(CompareResultTreeForm, ExpandButtonFlipsTheLayoutsExpandAll) {
    ASSERT_TRUE(H.Layout()->ExpandAll);
    const QModelIndex Tables = Form->Model->index(0, 0);
    const QModelIndex Views = Form->Model->index(1, 0);
    EXPECT_TRUE(Form->vtResults->isExpanded(Tables));
    Form->bExpandContract->click();
    EXPECT_FALSE(H.Layout()->ExpandAll);
    EXPECT_FALSE(Form->vtResults->isExpanded(Tables));
    // Gives the two groups different states, so that the inversion can be told from expanding or
    // collapsing everything.
    Form->vtResults->expand(Views);
    Form->ExpandContract(2);
    EXPECT_TRUE(Form->vtResults->isExpanded(Tables));
    EXPECT_FALSE(Form->vtResults->isExpanded(Views));
    // The layout still said collapsed after the inversion, so this click expands all groups,
    // including the one just closed.
    Form->bExpandContract->click();
    EXPECT_TRUE(H.Layout()->ExpandAll);
    EXPECT_TRUE(Form->vtResults->isExpanded(Views));
}

// With uniform row heights a tree view measures one row and applies its height to all. That holds
// while every row is 24 high, and must be switched off once result rows take 35 and group rows
// stay at 24.
TEST_F(CompareResultTreeForm, ModificationDatesMakeResultRowsTallerThanGroupRows) {
    const QModelIndex Tables = Form->Model->index(0, 0);
    EXPECT_TRUE(Form->vtResults->uniformRowHeights());
    EXPECT_EQ(Form->vtResults->visualRect(Form->Model->index(0, 0, Tables)).height(), 24);
    H.Layout()->ShowModDate = true;
    Form->ChangeGroupStyle(1);
    QApplication::processEvents();
    // Changing the group style rebuilds the model's contents, so the group index is fetched again
    // instead of reusing the earlier one.
    const QModelIndex Again = Form->Model->index(0, 0);
    EXPECT_FALSE(Form->vtResults->uniformRowHeights());
    EXPECT_EQ(Form->vtResults->visualRect(Again).height(), 24);
    EXPECT_EQ(Form->vtResults->visualRect(Form->Model->index(0, 0, Again)).height(), 35);
}
