/*
 * Tests filtering, selection, search and the drop-down panels of the schema compare form against
 * results built by hand. The fixture holds a project item with six results; Loaded() builds a form
 * over it, and the cases change the filter list, click or send messages, then read names and flags
 * from the form's records. Filter rows and deselected keys live in the project item, so they can
 * carry over from one form to the next within a case. Short waits let the event loop run a pass
 * that was asked for. Separate tests cover label texts, group row titles and their geometry.
 */
#include "core/project/message_ids.h"
#include "core/settings/filter_list.h"
#include "schema/mysql/mysql_schema.h"
#include "tests/support/qstring_printer.h"
#include "tests/ui/compare/compare_test_support.h"
#include "ui/compare/compare_item_form.h"
#include "ui/compare/compare_result_model.h"
#include "ui/compare/result_delegate.h"
#include "ui/compare/schema_compare_form.h"
#include "widgets/drop_down.h"
#include "widgets/drop_panels_cntr.h"
#include "widgets/grad_button.h"
#include "widgets/grad_panel.h"

#include "ui/compare/result_view.h"
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Six results, four tables and two views. same and cols are never selected, while cols still
// counts as a difference in the selection label; that is why full selection reads 4 Selected of 5.
class CompareFilter : public testing::Test {
protected:
    void SetUp() override {
        TCompareResultGroup* T = H.AddGroup("Tables");
        H.Add(T, osSame, "same", "same");
        H.Add(T, osDeleted, "only_src", "");
        H.Add(T, osModified, "changed", "changed");
        H.Add(T, osColOrderDiffers, "cols", "cols");
        TCompareResultGroup* V = H.AddGroup("Views");
        H.Add(V, osAdded, "", "only_tgt", otView);
        H.Add(V, osModified, "view_b", "view_b", otView);
        // As the compare leaves them: the differences selected.
        for (TCompareResultGroup* G : {T, V})
            for (int I = 0; I < G->GetResultCount(); ++I)
                G->Result(I)->WriteSelected(G->Result(I)->Status != osSame &&
                                            G->Result(I)->Status != osColOrderDiffers);
    }
    // Builds a form over the fixture's item and project; the caller owns it. Settings and item go
    // in first, then the project, and Load runs once the form is shown and no longer pending.
    TfSchemaCompare* Loaded() {
        auto* F = new TfSchemaCompare(&H.Settings);
        F->resize(1100, 700);
        F->SetCurPMItem(H.Item);
        F->SetProject(H.Project.get());
        F->show();
        F->Pending(false);
        F->Load();
        return F;
    }
    // The item's own list, so edits made here count for the next load or ApplyFilter.
    TFilterList* Filter() { return H.Item->FilterList(); }
    TFilterItem* AddItem(TFilterObject Object, TFilterOperator Operator, const QString& Value) {
        TFilterItem* I = Filter()->Add();
        I->FilterObject = Object;
        I->FilterOperator = Operator;
        I->Value = Value;
        // Add() has already run, so a count of 1 means this is the first row, which has nothing to
        // join to; later rows are joined by Or.
        I->RowAction = Filter()->Count() == 1 ? fraNone : fraOr;
        return I;
    }
    // Reads the records in list order, not the tree, so the expected lists depend on the order in
    // SetUp. A target only result has no source name and goes by its target name.
    static QStringList Shown(TfSchemaCompare* F) {
        QStringList Names;
        for (const auto& R : F->Records.ResultList)
            if (R->Visible) Names << (R->SourceName.isEmpty() ? R->TargetName : R->SourceName);
        return Names;
    }
    // Ignores visibility, so rows hidden by a filter are listed too if they are still selected.
    static QStringList Selected(TfSchemaCompare* F) {
        QStringList Names;
        for (const auto& R : F->Records.ResultList)
            if (R->Selected) Names << (R->SourceName.isEmpty() ? R->TargetName : R->SourceName);
        return Names;
    }
    // First record with the name on either side, or null. The names in the fixture are unique.
    static TResult* Row(TfSchemaCompare* F, const QString& Name) {
        for (const auto& R : F->Records.ResultList)
            if (R->SourceName == Name || R->TargetName == Name) return R.get();
        return nullptr;
    }
    // Called first by the cases that add filter rows before Loaded().
    void Persist() { Filter()->Persist = true; }
    // Outlives the forms, which the cases create and destroy within their own bodies.
    THandBuilt H;
};

TEST_F(CompareFilter, WithoutItemsAllShowAndThePreSelectionStillApplies) {
    Persist();
    Filter()->PreSelectAction = saClearCheck;
    std::unique_ptr<TfSchemaCompare> F(Loaded());
    EXPECT_EQ(Shown(F.get()).size(), 6);
    EXPECT_EQ(F->FTotalFiltered, 0);
    // With no filter rows nothing is counted, so the number left after the filter reads 0 and not
    // 6.
    EXPECT_EQ(F->FTotalAfterFilter, 0);
    EXPECT_TRUE(Selected(F.get()).isEmpty());
    EXPECT_EQ(F->lSelected->text(), "None Selected of 5");
    // Selecting again: the row that differs only in column order never takes part.
    Filter()->PreSelectAction = saDoCheck;
    F->ApplyFilter();
    EXPECT_EQ(Selected(F.get()), (QStringList{"only_src", "changed", "only_tgt", "view_b"}));
    // The flag in the underlying compare result is checked here, not the row's own.
    EXPECT_FALSE(Row(F.get(), "cols")->CResult->GetSelected());
}

TEST_F(CompareFilter, ExcludingTablesHidesThemAndCountsThem) {
    Persist();
    Filter()->FilterAction = faExclude;
    AddItem(fioObjectType, foInList, "Tables");
    std::unique_ptr<TfSchemaCompare> F(Loaded());
    EXPECT_EQ(Shown(F.get()), (QStringList{"only_tgt", "view_b"}));
    // Four tables hidden and two views left make up the six.
    EXPECT_EQ(F->FTotalFiltered, 4);
    EXPECT_EQ(F->FTotalAfterFilter, 2);
    EXPECT_EQ(F->lFilter->text(), "4 objects filtered from results");
    // The tree holds only the shown rows.
    const QModelIndex Tables = F->Model->index(0, 0);
    // The emptied group keeps its row, so Views is still at index 1.
    EXPECT_EQ(F->Model->rowCount(Tables), 0);
    EXPECT_EQ(F->Model->rowCount(F->Model->index(1, 0)), 2);
}

TEST_F(CompareFilter, EachLookInReadsItsOwnText) {
    Persist();
    Filter()->FilterAction = faInclude;
    struct TCase {
        TFilterObject Look;
        TFilterOperator Operator;
        const char* Value;
        QStringList Shown;
    };
    const QStringList All{"same", "only_src", "changed", "cols", "only_tgt", "view_b"};
    // fioObject sees owner and name joined by a dot, so dbo.view finds view_b; fioObjectName sees
    // the bare name, so the text only must stand at its start.
    const TCase Cases[] = {
        {fioObject, foStartsWith, "dbo.view", {"view_b"}},
        {fioObjectName, foStartsWith, "only", {"only_src", "only_tgt"}},
        {fioSchemaName, foEqual, "dbo", All},
        {fioSchemaName, foEqual, "hr", {}},
        // A data row that tests no "contains" looks at the name and the owner.
        {fioData, foEqual, "changed", {"changed"}},
    };
    for (const TCase& C : Cases) {
        // The list outlives the form of the previous round, so its row is removed first.
        Filter()->Clear();
        AddItem(C.Look, C.Operator, C.Value);
        std::unique_ptr<TfSchemaCompare> F(Loaded());
        EXPECT_EQ(Shown(F.get()), C.Shown) << C.Value;
    }
}

TEST_F(CompareFilter, ATargetOnlyResultIsJudgedOnTargetValues) {
    Persist();
    Filter()->FilterAction = faInclude;
    // only_tgt has an empty source name, so the match can come from the target alone.
    AddItem(fioObjectName, foEqual, "only_tgt");
    std::unique_ptr<TfSchemaCompare> F(Loaded());
    EXPECT_EQ(Shown(F.get()), QStringList{"only_tgt"});
    Filter()->GetItem(0)->Value = "only_src";
    // The pass judges hidden rows again too, otherwise only_src could not come back.
    F->ApplyFilter();
    EXPECT_EQ(Shown(F.get()), QStringList{"only_src"});
}

TEST_F(CompareFilter, SelectionActionHidesNothingAndChangesOnlyRowsMatchingOnBothSides) {
    Persist();
    Filter()->FilterAction = faSelection;
    // Deselects what matches: view_b loses its tick, and no row is hidden.
    Filter()->PostSelectAction = saClearCheck;
    AddItem(fioObjectName, foStartsWith, "view");
    std::unique_ptr<TfSchemaCompare> F(Loaded());
    EXPECT_EQ(Shown(F.get()).size(), 6);
    EXPECT_EQ(Selected(F.get()), (QStringList{"only_src", "changed", "only_tgt"}));
}

TEST_F(CompareFilter, FindBoxTextKeepsMatchingRowsAndClearingShowsAllAgain) {
    std::unique_ptr<TfSchemaCompare> F(Loaded());
    // With deep search off the find box looks at objects, which is what its filter row must show
    // below.
    F->mDeepSearch->setChecked(false);
    F->eFind->setText("only");
    QTest::keyClick(F->eFind, Qt::Key_Return);
    // Lets the pass that the key started run.
    QTest::qWait(20);
    EXPECT_EQ(Shown(F.get()), (QStringList{"only_src", "only_tgt"}));
    ASSERT_EQ(RemoteFilterIndex(*Filter()), 0);
    EXPECT_EQ(Filter()->GetItem(0)->FilterObject, fioObject);
    EXPECT_EQ(F->lFilter->text(), "4 objects filtered from results");
    // Shift+Enter looks in object names only even with deep search ticked.
    F->mDeepSearch->setChecked(true);
    F->eFind->setText("changed");
    QTest::keyClick(F->eFind, Qt::Key_Return, Qt::ShiftModifier);
    QTest::qWait(20);
    QTest::keyClick(F->eFind, Qt::Key_Right);
    EXPECT_EQ(Filter()->GetItem(0)->FilterObject, fioObject);
    EXPECT_EQ(Shown(F.get()), QStringList{"changed"});
    // The new search took over the find box's row; it did not add a second one.
    EXPECT_EQ(Filter()->Count(), 1);
    F->eFindRightButtonClick();
    QTest::qWait(20);
    EXPECT_EQ(F->eFind->text(), "");
    EXPECT_EQ(Filter()->Count(), 0);
    EXPECT_EQ(Shown(F.get()).size(), 6);
}

TEST_F(CompareFilter, CancelEndsThePassAndTheRestKeepTheirVisibility) {
    Persist();
    Filter()->FilterAction = faExclude;
    // Hides only_src, cols and only_tgt, the three names with an o.
    AddItem(fioObjectName, foContains, "o");
    std::unique_ptr<TfSchemaCompare> F(Loaded());
    ASSERT_EQ(Shown(F.get()), (QStringList{"same", "changed", "view_b"}));
    // No name holds zzz, so a complete pass would show all six rows; one that stays hidden proves
    // the pass stopped early.
    Filter()->GetItem(0)->Value = "zzz";
    // Zero makes the pass give way to the event loop at each row, so the timer gets its turns at
    // known points.
    F->FilterYieldMs = 0;
    int Turns = 0;
    QTimer Cancel;
    QObject::connect(&Cancel, &QTimer::timeout, [&] {
        // The pass's own first wait, then its wait before the first row, then cancel before the second row.
        if (++Turns == 2) F->CancelFilter = true;
    });
    Cancel.start(0);
    F->ApplyFilter();
    Cancel.stop();
    const QStringList After = Shown(F.get());
    EXPECT_TRUE(After.contains("same"));
    // Later rows stay hidden as the last pass left them.
    EXPECT_FALSE(After.contains("only_tgt"));
}

TEST_F(CompareFilter, ATabClosedDuringThePassIsLeftAlone) {
    Persist();
    AddItem(fioObjectName, foContains, "o");
    // The timer deletes the form in the middle of the pass. QPointer turns null at that moment, so
    // the last check can see it and a further timer turn cannot delete twice.
    QPointer<TfSchemaCompare> F(Loaded());
    F->FilterYieldMs = 0;
    int Turns = 0;
    QTimer Close;
    QObject::connect(&Close, &QTimer::timeout, [&] {
        if (++Turns == 3 && F) delete F.data();
    });
    Close.start(0);
    // Called directly; after the deletion it must return without touching the form.
    F->FilterPass();
    Close.stop();
    EXPECT_TRUE(F.isNull());
}

TEST_F(CompareFilter, SearchWrapsOnlyFromTheLastVisibleRow) {
    std::unique_ptr<TfSchemaCompare> F(Loaded());
    F->mDeepSearch->setChecked(false);
    // Empty when the current index has no record.
    const auto Focused = [&] {
        const TResult* R = F->Model->RecordAt(F->vtResults->currentIndex());
        return R ? (R->SourceName.isEmpty() ? R->TargetName : R->SourceName) : QString();
    };
    F->vtResults->setCurrentIndex(F->Model->IndexOf(Row(F.get(), "same")));
    // Upper case finds only_src because the fourth argument, match case, is off. The fifth keeps
    // owners out of the match.
    F->FindText("ONLY", false, false, false, true);
    EXPECT_EQ(Focused(), "only_src");
    // Goes on from the row just found and does not stay on it.
    F->FindText("only", false, false, false, true);
    EXPECT_EQ(Focused(), "only_tgt");
    // From a middle row forwards without a later match: nothing changes.
    F->vtResults->setCurrentIndex(F->Model->IndexOf(Row(F.get(), "changed")));
    F->FindText("same", false, false, false, true);
    EXPECT_EQ(Focused(), "changed");
    // From the last row forwards: starts again at the first.
    F->vtResults->setCurrentIndex(F->Model->IndexOf(Row(F.get(), "view_b")));
    F->FindText("same", false, false, false, true);
    EXPECT_EQ(Focused(), "same");
    F->FindText("view", true, false, false, true);
    EXPECT_EQ(Focused(), "view_b");
    // Owners match unless skipped.
    F->FindText("dbo", false, false, false, false);
    EXPECT_EQ(Focused(), "same");
    // Case-sensitive: no match, nothing changes.
    F->FindText("SAME", false, false, true, true);
    EXPECT_EQ(Focused(), "same");
    // The button switches regular expressions on for later searches; ^view_.$ fits view_b and no
    // other name here.
    F->bRegEx->click();
    F->FindText("^view_.$", true, false, false, true);
    EXPECT_EQ(Focused(), "view_b");
}

TEST_F(CompareFilter, JumpToAKindFocusesItsFirstRow) {
    std::unique_ptr<TfSchemaCompare> F(Loaded());
    // The message carries the kind as text, so the schema is asked for it and the wording is not
    // repeated here.
    const QString Kind = H.Project->SourceSchema()->CvtObjectType(otView, false, true);
    TMessageRec M = MakeMessageRec(ZM_FocusObjectKind, 0, 0);
    M.Text = Kind;
    F->HandleMessage(M);
    EXPECT_EQ(F->Model->RecordAt(F->vtResults->currentIndex()), Row(F.get(), "only_tgt"));
}

TEST_F(CompareFilter, SelectAndDeselectVisibleRowsOrAllWithCtrl) {
    Persist();
    Filter()->FilterAction = faExclude;
    AddItem(fioObjectType, foInList, "Views");
    std::unique_ptr<TfSchemaCompare> F(Loaded());
    // The hidden views still count, both in the 4 and in the 5.
    EXPECT_EQ(F->lSelected->text(), "4 Selected of 5");
    // False stands for a click without Ctrl: just the visible tables change, so 4 becomes 2.
    F->bUnCheckClick(false);
    EXPECT_EQ(Selected(F.get()), (QStringList{"only_tgt", "view_b"}));
    EXPECT_EQ(F->lSelected->text(), "2 Selected of 5");
    F->bUnCheckClick(true);
    EXPECT_EQ(F->lSelected->text(), "None Selected of 5");
    F->bCheckClick(false);
    EXPECT_EQ(Selected(F.get()), (QStringList{"only_src", "changed"}));
    // With Ctrl the hidden views are selected too. That gives 4 and not 5, because cols stays out.
    F->bCheckClick(true);
    EXPECT_EQ(F->CurrentTotalSelected, 4);
    // Header parts: between them nothing happens.
    F->SelectHeaderClick(18, false);
    EXPECT_EQ(F->CurrentTotalSelected, 4);
    // At 33 the visible rows are deselected: two tables go, two hidden views stay.
    F->SelectHeaderClick(33, false);
    EXPECT_EQ(F->CurrentTotalSelected, 2);
    // A group row's visible children.
    F->CheckSelectedRows(5, F->Model->index(0, 0));
    EXPECT_EQ(F->CurrentTotalSelected, 4);
    // The column-order row never changes.
    F->WantCheckRow(Row(F.get(), "cols"), rcSelect, 0);
    EXPECT_FALSE(Row(F.get(), "cols")->Selected);
}

TEST_F(CompareFilter, SpaceTogglesTheSelectedRowsAndCtrlFGoesToFind) {
    std::unique_ptr<TfSchemaCompare> F(Loaded());
    F->vtResults->setCurrentIndex(F->Model->IndexOf(Row(F.get(), "changed")));
    F->vtResults->setFocus();
    QTest::keyClick(F->vtResults, Qt::Key_Space);
    EXPECT_FALSE(Row(F.get(), "changed")->Selected);
    QTest::keyClick(F->vtResults, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(F->eFind->hasFocus());
    // The application would otherwise still see Ctrl held.
    QTest::keyClick(F->eFind, Qt::Key_A);
}

TEST_F(CompareFilter, ADeselectedRowStaysDeselectedWhenTheProjectLoadsAgain) {
    {
        std::unique_ptr<TfSchemaCompare> F(Loaded());
        // rcSelect toggles the tick: here it takes it off, and the second call further down puts
        // it back and removes the stored key.
        F->WantCheckRow(Row(F.get(), "changed"), rcSelect, 0);
        EXPECT_FALSE(Row(F.get(), "changed")->Selected);
    }
    std::unique_ptr<TfSchemaCompare> F(Loaded());
    // A new form over the same item; the deselection comes from the key the item kept.
    EXPECT_FALSE(Row(F.get(), "changed")->Selected);
    EXPECT_TRUE(Row(F.get(), "view_b")->Selected);
    EXPECT_EQ(F->lSelected->text(), "3 Selected of 5");
    F->WantCheckRow(Row(F.get(), "changed"), rcSelect, 0);
    EXPECT_FALSE(H.Item->IsUnselected(UnselectedKey(*Row(F.get(), "changed"))));
}

TEST(CompareSelection, LabelTextsAndKeys) {
    struct TCase {
        int R, C, S;
        const char* Text;
        bool Grey;
    };
    // The numbers are results, differing ones and selected ones, in that order: 5, 3, 2 reads 2
    // Selected of 3. No results give no text, and results without differences give the equal text.
    for (const TCase& T : std::initializer_list<TCase>{{0, 0, 0, "", false},
                                                       {4, 0, 0, "4 Objects are Equal", true},
                                                       {5, 3, 3, "All 3 Selected", true},
                                                       {5, 3, 0, "None Selected of 3", false},
                                                       {5, 3, 2, "2 Selected of 3", false}}) {
        // Starts at the opposite value, so the check fails if the function leaves it alone.
        bool Grey = !T.Grey;
        EXPECT_EQ(SelectionLabelText(T.R, T.C, T.S, &Grey), T.Text);
        EXPECT_EQ(Grey, T.Grey) << T.Text;
    }
    // Names that would join alike without a separator keep two keys.
    TResult A, B;
    A.SourceName = "ab";
    A.SourceOwner = "c";
    B.SourceName = "a";
    B.SourceOwner = "bc";
    EXPECT_NE(UnselectedKey(A), UnselectedKey(B));
    THandBuilt H;
    H.Item->AddUnSelected(UnselectedKey(A));
    EXPECT_TRUE(H.Item->IsUnselected(UnselectedKey(A)));
    EXPECT_FALSE(H.Item->IsUnselected(UnselectedKey(B)));
}

} // namespace

namespace {

TEST(CompareGroupRows, TitlesBySelectionAndFilteredCount) {
    TResultGroup Tables;
    Tables.GroupName = "Tables";
    Tables.Total = 12;
    // Copied with the total of 12, then turned into a group of another type, whose title puts the
    // selection inside the filtered brackets.
    TResultGroup Different = Tables;
    Different.GroupName = "Different";
    Different.GroupType = 1;
    EXPECT_EQ(GroupRowText(Tables, 12, "(3 Selected of 5)"), "12 Tables (3 Selected of 5)");
    // The second argument is the number of shown rows: 12 in total less 10 shown gives 2 filtered.
    EXPECT_EQ(GroupRowText(Tables, 10, "(3 Selected of 5)"), "12 Tables - Filtered 2 objects (3 Selected of 5)");
    EXPECT_EQ(GroupRowText(Tables, 11, ""), "12 Tables - Filtered 1 object");
    EXPECT_EQ(GroupRowText(Different, 10, "(3 Selected of 5)"), "12 Different (Filtered 2 objects: (3 Selected of 5))");

    // Owns the results for the whole test, because Rows hands out plain pointers to them.
    std::vector<std::unique_ptr<TResult>> Owned;
    const auto Rows = [&](std::initializer_list<std::pair<int, bool>> Spec) {
        std::vector<TResult*> L;
        for (const auto& [Status, Selected] : Spec) {
            Owned.push_back(std::make_unique<TResult>());
            Owned.back()->StateImgID = Status;
            Owned.back()->Selected = Selected;
            L.push_back(Owned.back().get());
        }
        return L;
    };
    EXPECT_EQ(GroupSelectionSummary({}), "No Objects");
    // Equal rows do not take part in selection, so a group with nothing else gets no text; an
    // empty group gets its own.
    EXPECT_EQ(GroupSelectionSummary(Rows({{osSame, false}, {osSame, false}})), "");
    // Five rows, one of them equal: the four others are all selected, hence All 4.
    EXPECT_EQ(GroupSelectionSummary(
                  Rows({{osModified, true}, {osAdded, true}, {osDeleted, true}, {osModified, true}, {osSame, false}})),
              "(All 4 Selected)");
    EXPECT_EQ(GroupSelectionSummary(Rows({{osModified, false}, {osAdded, false}})), "(None Selected of 2)");
    EXPECT_EQ(GroupSelectionSummary(Rows({{osModified, true}, {osAdded, false}})), "(1 Selected of 2)");

    // No select pictures on equal or not supported groups.
    TResultGroup Same = Different;
    Same.GroupID = 3;
    TResultGroup NotSupported = Tables;
    NotSupported.NotSupported = true;
    EXPECT_TRUE(GroupShowsChecks(Tables));
    EXPECT_TRUE(GroupShowsChecks(Different));
    EXPECT_FALSE(GroupShowsChecks(Same));
    EXPECT_FALSE(GroupShowsChecks(NotSupported));
    const QFontMetrics M{QFont()};
    EXPECT_TRUE(GroupPartsOf(QRect(0, 0, 600, 24), Same, M).Check.isNull());

    // Count buttons only on kind groups: the sum 15 px from the right, each next one 5 px before the last.
    Tables.Same = 4;
    Tables.NotInSource = 0;
    // Two digits against one in Same, so the difference button must come out wider below.
    Tables.Different = 12;
    Tables.NotInTarget = 3;
    const TGroupParts K = GroupPartsOf(QRect(0, 0, 600, 24), Tables, M);
    EXPECT_EQ(K.SumText, " 4");
    EXPECT_EQ(K.DeleteText, " 0");
    EXPECT_EQ(K.DiffText, " 12");
    EXPECT_EQ(K.AddedText, " 3");
    // QRect::right() is left + width - 1, hence the + 1 to get the true edge, here 585.
    EXPECT_EQ(K.Sum.right() + 1, 600 - 15);
    EXPECT_EQ(K.Delete.right() + 1, K.Sum.left() - 5);
    EXPECT_EQ(K.Diff.right() + 1, K.Delete.left() - 5);
    EXPECT_EQ(K.Added.right() + 1, K.Diff.left() - 5);
    EXPECT_GT(K.Diff.width(), K.Sum.width());
    // The deselect part ends before the leftmost count, and the name ends before the select part.
    EXPECT_LT(K.UnCheck.right(), K.Added.left());
    EXPECT_LT(K.Name.right(), K.Check.left());
    // Clicks pass over them.
    EXPECT_EQ(GroupPartAt(K, K.Diff.center()), gpNone);
    // A not supported group has a single button, showing its number of children.
    NotSupported.Children = 7;
    const TGroupParts N = GroupPartsOf(QRect(0, 0, 600, 24), NotSupported, M);
    EXPECT_EQ(N.SumText, " 7");
    EXPECT_TRUE(N.Added.isNull() && N.Diff.isNull() && N.Delete.isNull());
    const TGroupParts D = GroupPartsOf(QRect(0, 0, 600, 24), Different, M);
    EXPECT_TRUE(D.Sum.isNull() && D.Added.isNull());
}

TEST_F(CompareFilter, GroupRowPartsSelectDeselectToggleAndCopyOnlyWithCtrl) {
    Persist();
    Filter()->FilterAction = faExclude;
    // changed is hidden but stays selected, which the steps below rely on.
    AddItem(fioObjectName, foEqual, "changed");
    std::unique_ptr<TfSchemaCompare> F(Loaded());
    ASSERT_TRUE(F->Model->Grouped());
    const QModelIndex Tables = F->Model->index(0, 0);
    // Three of four rows are shown, yet the selection part covers hidden rows as well: only_src
    // and changed are selected, out of those two and cols.
    EXPECT_EQ(F->Model->data(Tables).toString(), "4 Tables - Filtered 1 object (2 Selected of 3)");
    // Uses the same rectangle and font as the view, so that the centres of the parts are where the
    // click code looks for them.
    const TGroupParts P =
        GroupPartsOf(F->vtResults->visualRect(Tables), *F->Model->GroupAt(Tables), QFontMetrics(F->vtResults->font()));
    EXPECT_EQ(F->GroupRowClick(Tables, P.UnCheck.center(), Qt::NoModifier), gpUnCheck);
    // Only the shown rows of the group: the filtered one keeps its selection.
    EXPECT_EQ(Selected(F.get()), (QStringList{"changed", "only_tgt", "view_b"}));
    EXPECT_EQ(F->GroupRowClick(Tables, P.Check.center(), Qt::NoModifier), gpCheck);
    EXPECT_EQ(Selected(F.get()), (QStringList{"only_src", "changed", "only_tgt", "view_b"}));
    // This part toggles: only_src was selected, so it is deselected now.
    EXPECT_EQ(F->GroupRowClick(Tables, P.Object.center(), Qt::NoModifier), gpObject);
    EXPECT_EQ(Selected(F.get()), (QStringList{"changed", "only_tgt", "view_b"}));
    const bool Open = F->vtResults->isExpanded(Tables);
    F->GroupRowClick(Tables, P.Arrow.center(), Qt::NoModifier);
    EXPECT_NE(F->vtResults->isExpanded(Tables), Open);
    F->vtResults->setCurrentIndex(Tables);
    // A known text, so that a copy shows up as a change.
    QGuiApplication::clipboard()->setText("kept");
    EXPECT_EQ(F->GroupRowClick(Tables, P.Name.center(), Qt::NoModifier), gpName);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
    F->GroupRowClick(Tables, P.Name.center(), Qt::ControlModifier);
    EXPECT_NE(QGuiApplication::clipboard()->text(), "kept");
}

TEST_F(CompareFilter, GroupRowsShowTheirCountsAndTheFocusedOneItsOwnFace) {
    std::unique_ptr<TfSchemaCompare> F(Loaded());
    ASSERT_TRUE(F->Model->Grouped());
    const QModelIndex Tables = F->Model->index(0, 0);
    const QModelIndex Views = F->Model->index(1, 0);
    const TResultGroup* G = F->Model->GroupAt(Tables);
    ASSERT_TRUE(G);
    // same, only in source, changed, column order (counted with the equal ones).
    const TGroupParts P = GroupPartsOf(F->vtResults->visualRect(Tables), *G, QFontMetrics(F->vtResults->font()));
    EXPECT_EQ(P.SumText, QStringLiteral(" %1").arg(G->Same));
    EXPECT_EQ(P.AddedText, " 1");
    EXPECT_EQ(P.DiffText, QStringLiteral(" %1").arg(G->Different));
    EXPECT_EQ(P.DeleteText, " 0");
    F->vtResults->setCurrentIndex(Tables);
    // Clears the selection but keeps the current row, so the focused face is not painted over.
    F->vtResults->clearSelection();
    // The style's own focus frame is left out.
    F->eFind->setFocus();
    // Faces by the stored colour values: focused flat blue, others the light one; the mouse is far away.
    const QImage Shot = F->vtResults->viewport()->grab().toImage();
    const QRect T = F->vtResults->visualRect(Tables);
    const QRect V = F->vtResults->visualRect(Views);
    // Inside the row, clear of a focus frame and of the title.
    const int X = P.Name.right() - 3;
    EXPECT_EQ(Shot.pixelColor(X, T.top() + 4), GroupRowColors(true, false).StartColor());
    EXPECT_EQ(Shot.pixelColor(X, V.top() + 4), GroupRowColors(false, false).StartColor());
    EXPECT_NE(GroupRowColors(false, true).EndColor(), GroupRowColors(false, false).EndColor());
    F->grab().save(QStringLiteral("compare_group_rows.png"));
}

} // namespace

namespace {

using CompareItem = CompareFilter;

// CompareItem is another name for the fixture above, so these tests get the same six results under
// their own suite name.
TEST_F(CompareItem, SavedDescendingTypeSortShowsInTheDisplayPanel) {
    H.Layout()->SaveSort = true;
    // The sign gives the direction and the number the column: 2 is Type, minus is descending.
    H.Layout()->ResultsSort = -2;
    std::unique_ptr<TfSchemaCompare> F(Loaded());
    ASSERT_TRUE(F->CompareItem);
    F->CompareItem->SetDisplayGroup(1, H.Layout());
    EXPECT_EQ(F->CompareItem->cbSort->currentText(), "Type");
    EXPECT_TRUE(F->CompareItem->cbDesc->isChecked());
    EXPECT_EQ(F->CompareItem->cbGroup->currentText(), "By Object");
    EXPECT_EQ(F->bDisplayOptions->DropDownPanel(), F->CompareItem->pDisplay);
}

TEST_F(CompareItem, ResultButtonsWriteTheResultsRowAndMirrorTheCounts) {
    std::unique_ptr<TfSchemaCompare> F(Loaded());
    TfCompareItem* I = F->CompareItem;
    // The buttons toggle their status in one shared filter row. Two presses give Same,Different;
    // pressing both again empties the row, and it is removed.
    I->SetResultFilter(I->bSame);
    I->SetResultFilter(I->bDifferent);
    ASSERT_EQ(Filter()->Count(), 1);
    EXPECT_EQ(Filter()->GetItem(0)->Value, "Same,Different");
    EXPECT_TRUE(F->iSum->Down());
    EXPECT_TRUE(F->iDiff->Down());
    EXPECT_FALSE(F->iAdded->Down());
    I->SetResultFilter(I->bSame);
    I->SetResultFilter(I->bDifferent);
    EXPECT_EQ(Filter()->Count(), 0);
    EXPECT_FALSE(F->iSum->Down());
    // A count button filters its status out through the pass (column-order rows count as equal).
    F->iSum->click();
    QTest::qWait(20);
    // same and cols are gone, as both count as equal.
    EXPECT_EQ(Shown(F.get()), (QStringList{"only_src", "changed", "only_tgt", "view_b"}));
    EXPECT_TRUE(I->bSame->Down());
}

TEST_F(CompareItem, ExportProposesTheProjectsNameAndCancelledOrDamagedImportsChangeNothing) {
    H.Item->ProjectName = "Sales";
    std::unique_ptr<TfSchemaCompare> F(Loaded());
    TfCompareItem* I = F->CompareItem;
    QString Proposed;
    // Takes the place of asking the user for a file; an empty name means cancelled.
    I->AskSaveName = [&](const QString& P) {
        Proposed = P;
        return QString();
    };
    EXPECT_FALSE(I->bSaveFilterClick());
    EXPECT_EQ(Proposed, "DCF_Sales.xml");
    AddItem(fioObjectName, foContains, "keep");
    I->AskOpenName = [] { return QString(); };
    EXPECT_FALSE(I->bLoadFilterClick());
    EXPECT_EQ(Filter()->Count(), 1);
    const QString Bad = QDir::temp().filePath("zelvo_bad_filter.xml");
    QFile File(Bad);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    // Not well-formed, so the import must report an error and leave the filter row with keep
    // untouched.
    File.write("<not xml");
    File.close();
    QString Error;
    I->ShowError = [&](const QString& E) { Error = E; };
    I->AskOpenName = [&] { return Bad; };
    EXPECT_FALSE(I->bLoadFilterClick());
    EXPECT_FALSE(Error.isEmpty());
    ASSERT_EQ(Filter()->Count(), 1);
    EXPECT_EQ(Filter()->GetItem(0)->Value, "keep");
    // A good file replaces the filters.
    const QString Good = QDir::temp().filePath("zelvo_good_filter.xml");
    TFilterList Other;
    Other.Add()->Value = "other";
    // Exported by another list, so the file has the real format.
    Other.ExportList(Good);
    I->AskOpenName = [&] { return Good; };
    EXPECT_TRUE(I->bLoadFilterClick());
    ASSERT_EQ(Filter()->Count(), 1);
    EXPECT_EQ(Filter()->GetItem(0)->Value, "other");
    QFile::remove(Bad);
    QFile::remove(Good);
}

TEST_F(CompareItem, SearchOnAnEmptyListIncludesAndThePanelSizeFollowsTheResults) {
    Filter()->FilterAction = faExclude;
    std::unique_ptr<TfSchemaCompare> F(Loaded());
    F->eFind->setText("only");
    F->bAddFilterClick(true);
    // Excluding would hide the very rows that were searched for, so the first search turns the
    // action to include.
    EXPECT_EQ(Filter()->FilterAction, faInclude);
    // A height of 500 gives 475, which is 25 less; 1000 gives 680 and not 975.
    F->CompareItem->ResizeSettings(1000);
    EXPECT_EQ(F->CompareItem->pSettings->height(), 680);
    EXPECT_EQ(F->CompareItem->pOwner->height(), 204);
    F->CompareItem->ResizeSettings(500);
    EXPECT_EQ(F->CompareItem->pSettings->height(), 475);
}

TEST_F(CompareItem, FilterPanelMessageDropsAndClosesThePanel) {
    std::unique_ptr<TfSchemaCompare> F(Loaded());
    // The message names the project item it is meant for; sent twice, it opens and then closes the
    // panel.
    TMessageRec M = MakeMessageRec(ZM_FilterPanel, 0, H.Item->ID);
    F->HandleMessage(M);
    EXPECT_TRUE(F->bFilter->IsPanelVisible());
    F->HandleMessage(M);
    EXPECT_FALSE(F->bFilter->IsPanelVisible());
    TMessageRec D = MakeMessageRec(ZM_DisplayOptions, 0, H.Item->ID);
    F->HandleMessage(D);
    EXPECT_TRUE(F->bDisplayOptions->IsPanelVisible());
}

} // namespace

namespace {

TEST_F(CompareItem, HidingTablesInTheKindListAndClosingThePanelRunsOnePass) {
    // The kinds come from the target server's schema.
    H.Project->SetTargetSchema(new TMySQLSchema);
    std::unique_ptr<TfSchemaCompare> F(Loaded());
    TfDPCntr* E = F->CompareItem->fFilterTree;
    ASSERT_FALSE(E->ButtonsMain.empty());
    ASSERT_EQ(E->ButtonsMain[0].Caption, "Tables");
    F->bFilter->ShowPanel();
    ASSERT_TRUE(F->bFilter->IsPanelVisible());
    // Clears the changed mark, so that the pass on closing is due to the edits that follow.
    F->CompareItem->ClearFilterChanged();
    QTest::qWait(20);
    const QRect Check = E->vtFilter->visualRect(E->vtFilter->model()->index(0, 0));
    // A tick in this list means the kind is hidden, and it becomes a filter row at once.
    QTest::mouseClick(E->vtFilter->viewport(), Qt::LeftButton, {}, Check.center());
    ASSERT_EQ(Filter()->Count(), 1);
    EXPECT_EQ(Filter()->GetItem(0)->Value, H.Project->SourceSchema()->CvtObjectType(otTable, true, true));
    EXPECT_TRUE(E->ButtonsMain[0].Checked);
    // A text row from the panel: Add, type, Enter.
    E->bTextFilter->click();
    // Row 0 holds the hidden kinds, row 1 the new empty text row, which enters the filter list
    // with Enter.
    ASSERT_EQ(E->CalcItems.size(), 2u);
    QTest::keyClicks(E->CalcItems[1].eValue, "view");
    QTest::keyClick(E->CalcItems[1].eValue, Qt::Key_Return);
    ASSERT_EQ(Filter()->Count(), 2);
    EXPECT_EQ(Filter()->GetItem(1)->Value, "view");
    F->eFind->setText("view");
    F->grab().save(QStringLiteral("compare_filter_panel_tab.png"));
    F->bFilter->PanelForm()->grab().save(QStringLiteral("compare_filter_panel_fixture.png"));
    // Closing the panel starts the one pass for both edits.
    F->bFilter->HidePanel();
    QTest::qWait(30);
    // Include: not a table, and the name holds "view".
    EXPECT_EQ(Shown(F.get()), (QStringList{"view_b"}));
    EXPECT_EQ(F->lFilter->text(), "5 objects filtered from results");
    // Initialising again marks the hidden kind once per kind.
    F->CompareItem->InitFilterMgr();
    int Tables = 0;
    for (const auto& K : E->ButtonsMain)
        Tables += K.Kind == otTable;
    EXPECT_EQ(Tables, 1);
    EXPECT_TRUE(E->ButtonsMain[0].Checked);
}

TEST_F(CompareItem, HideAndShowAllKindsAndACompareResultRowFromThePanel) {
    H.Project->SetTargetSchema(new TMySQLSchema);
    std::unique_ptr<TfSchemaCompare> F(Loaded());
    TfDPCntr* E = F->CompareItem->fFilterTree;
    E->bExcludeAll->click();
    ASSERT_EQ(Filter()->Count(), 1);
    for (const auto& K : E->ButtonsMain)
        EXPECT_TRUE(K.Checked) << K.Caption.toStdString();
    // One row holds the kinds as a comma list, so the commas plus one equal the number of kinds.
    EXPECT_EQ(Filter()->GetItem(0)->Value.count(u',') + 1, int(E->ButtonsMain.size()));
    E->bIncludeAll->click();
    EXPECT_EQ(Filter()->Count(), 0);
    // Look in Compare Result is offered to a compare host; "Different" stores 1.
    E->bTextFilter->click();
    const TFilterRowPanel& R = E->CalcItems[0];
    ASSERT_EQ(R.cbLookIn->count(), 6);
    EXPECT_EQ(R.cbApplyTo->itemText(1), "Apply to " + E->KindName(otTable, true));
    R.cbLookIn->setCurrentIndex(fioResult);
    // setCurrentIndex does not raise activated, which Qt keeps for choices by the user, so it is
    // emitted by hand.
    emit R.cbLookIn->activated(fioResult);
    EXPECT_FALSE(R.cbResult->isHidden());
    EXPECT_TRUE(R.eValue->isHidden());
    // The stored value is the index in this box, 1 for Different, not the shown text.
    R.cbResult->setCurrentIndex(1);
    EXPECT_EQ(R.cbResult->currentText(), "Different");
    R.cbOperator->setCurrentIndex(foEqual);
    R.bApply->click();
    ASSERT_EQ(Filter()->Count(), 1);
    EXPECT_EQ(Filter()->GetItem(0)->FilterObject, fioResult);
    EXPECT_EQ(Filter()->GetItem(0)->Value, "1");
    F->CompareItem->SetFilterHeader();
    // Read through E again, not through R, which refers to the row as it was before
    // SetFilterHeader.
    EXPECT_EQ(E->CalcItems[0].cbResult->currentText(), "Different");
    EXPECT_TRUE(E->CalcItems[0].eValue->isHidden());
}

TEST_F(CompareItem, TheFindBoxRowShowsInThePanelAndARowNotAppliedIsMarkedWhenItDrops) {
    std::unique_ptr<TfSchemaCompare> F(Loaded());
    TfDPCntr* E = F->CompareItem->fFilterTree;
    F->eFind->setText("only");
    F->bAddFilterClick(true);
    ASSERT_EQ(E->CalcItems.size(), 1u);
    EXPECT_EQ(E->CalcItems[0].eValue->text(), "only");
    // The find box's row sits at index 0; without such a row the answer is -1.
    EXPECT_EQ(E->GetRemoteID(), 0);
    QTest::qWait(20);
    EXPECT_EQ(Shown(F.get()), (QStringList{"only_src", "only_tgt"}));
    // Adds a row that is never applied, so dropping the panel again must mark it.
    E->bTextFilter->click();
    F->bFilter->HidePanel();
    F->bFilter->ShowPanel();
    EXPECT_EQ(E->CalcItems[1].Panel->height(), 70);
    EXPECT_FALSE(E->CalcItems[1].lNotActive->isHidden());
    // Closing clears the marks; clearing the find box takes the row away.
    F->bFilter->HidePanel();
    EXPECT_TRUE(E->CalcItems[1].lNotActive->isHidden());
    F->eFindRightButtonClick();
    EXPECT_EQ(E->GetRemoteID(), -1);
    // The row that remains is the one not applied, and it still offers its apply button.
    ASSERT_EQ(E->CalcItems.size(), 1u);
    EXPECT_FALSE(E->CalcItems[0].bApply->isHidden());
}

} // namespace
