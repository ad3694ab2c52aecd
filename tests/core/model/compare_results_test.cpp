/*
 * Builds small trees of comparison results in memory and checks how they are counted, copied and
 * described. A TCompareResults holds groups, a group holds results, and a result can hold further
 * groups through its Properties list. The counting tests fill such a tree through AddGroup, change
 * a status or a selection, and then ask the whole tree or one group for its totals. The copying
 * tests cover Assign, which takes over state, and ShareProperties, which lets one result read the
 * groups of another. The first test pins the names and order of the published properties.
 */
#include "core/model/compare_results.h"

#include <gtest/gtest.h>

namespace {

QStringList PropNames(TClassRef Class) {
    QStringList Names;
    for (const TPropInfo& P : Class->Props())
        Names << P.Name();
    return Names;
}

// Adds one group with a result per status, in the order given, so that Result(0) is the first
// status of the list. The returned pointer is borrowed: the tests leave deletion to the lists that
// the objects were added to.
TCompareResultGroup* AddGroup(TCompareResults& Results, std::initializer_list<TObjectStatus> Statuses,
                              bool NotSupported = false) {
    auto* Group = new TCompareResultGroup;
    Group->NotSupportedGroup = NotSupported;
    Results.ResultGroups()->Add(Group);
    for (TObjectStatus S : Statuses) {
        auto* R = new TCompareResult;
        R->Status = S;
        Group->Results()->Add(R);
    }
    return Group;
}

TEST(CompareResults, PublishInFileOrder) {
    EXPECT_EQ(PropNames(TCompareResults::StaticClass()), QStringList{"ResultGroups"});
    EXPECT_EQ(PropNames(TCompareResultGroup::StaticClass()),
              (QStringList{"ObjectType", "ObjectTypeID", "Results", "Modified", "ColNamesList", "NotSupportedGroup"}));
    EXPECT_EQ(PropNames(TCompareResult::StaticClass()),
              (QStringList{"Status", "Source", "Target", "Selected", "ColumnModified", "ConstraintModified",
                           "IndexModified", "CheckConstraintModified", "FKModified", "SubPropertyModified",
                           "DefinitionModified", "ForceDropCreate", "ModFieldsList", "Properties", "StopAutoMap"}));
    EXPECT_EQ(TCompareResult::StaticClass()->FindProp(u"Source")->Kind(), TPropKind::Object);
    EXPECT_EQ(TCompareResult::StaticClass()->FindProp(u"Status")->Kind(), TPropKind::Enumeration);
}

TEST(CompareResults, NewListsAreEmptyAndNamed) {
    TCompareResults Results;
    EXPECT_EQ(Results.ResultGroups()->Count(), 0);
    EXPECT_EQ(Results.ResultGroups()->StoreClass(), TCompareResultGroup::StaticClass());
    EXPECT_FALSE(Results.LogFile);
    TCompareResultGroup Group;
    EXPECT_EQ(Group.Results()->ListName, "CompareResults");
    EXPECT_EQ(Group.Results()->StoreClass(), TCompareResult::StaticClass());
    TCompareResult R;
    EXPECT_EQ(R.Properties()->StoreClass(), TCompareResultGroup::StaticClass());
    EXPECT_EQ(R.Status, osSame);
    EXPECT_FALSE(R.GetSelected());
}

TEST(CompareResults, ColumnOrderOnlyIsNoDifferenceAndCountsAsSame) {
    TCompareResults Results;
    // Two results that differ in column order and one equal result give TotalSame 3 and
    // TotalDifferent 0.
    TCompareResultGroup* Group = AddGroup(Results, {osColOrderDiffers, osColOrderDiffers, osSame});
    EXPECT_FALSE(Results.HasDifference());
    Group->CalcTotals();
    EXPECT_EQ(Group->TotalDifferent, 0);
    EXPECT_EQ(Group->TotalModified, 0);
    EXPECT_EQ(Group->TotalSame, 3);
    EXPECT_FALSE(Group->HasColDifference());
}

TEST(CompareResults, ScriptedStatusMakesASameResultADifference) {
    TCompareResults Results;
    TCompareResultGroup* Group = AddGroup(Results, {osSame, osSame});
    EXPECT_FALSE(Results.HasDifference());
    // Status stays osSame here. GenStatus alone turns the second result into a difference, while
    // the first one still counts as equal, which is why the total below is 1 and not 2.
    Group->Result(1)->GenStatus = osModified;
    EXPECT_TRUE(Results.HasDifference());
    EXPECT_EQ(Results.TotalNotSelected(), 1);
    // Selecting the result moves it from one total to the other, so the two totals still add up to
    // 1.
    Group->Result(1)->WriteSelected(true);
    EXPECT_EQ(Results.TotalSelected(), 1);
    EXPECT_EQ(Results.TotalNotSelected(), 0);
}

TEST(CompareResults, NotSupportedGroupsNeverCount) {
    TCompareResults Results;
    // These three statuses would count as differences in an ordinary group, as the second half of
    // the test shows. The flag on the group is what keeps them out.
    AddGroup(Results, {osAdded, osDeleted, osModified}, true);
    EXPECT_FALSE(Results.HasDifference());
    EXPECT_EQ(Results.TotalSelected() + Results.TotalNotSelected(), 0);

    // The unsupported group stays in the list, so the totals below also prove that it adds nothing
    // beside a group that counts. The added result is selected, the deleted and modified ones are
    // not, and the equal one goes into neither total: 1 and 2.
    TCompareResultGroup* Counted = AddGroup(Results, {osAdded, osDeleted, osModified, osSame});
    Counted->Result(0)->WriteSelected(true);
    EXPECT_TRUE(Results.HasDifference());
    EXPECT_EQ(Results.TotalSelected(), 1);
    EXPECT_EQ(Results.TotalNotSelected(), 2);

    Counted->CalcTotals();
    EXPECT_EQ(Counted->TotalNotInSource, 1);
    EXPECT_EQ(Counted->TotalNotInTarget, 1);
    EXPECT_EQ(Counted->TotalModified, 1);
    // One result missing on either side plus one modified gives 1 + 1 + 1 = 3. The equal result is
    // left out.
    EXPECT_EQ(Counted->TotalDifferent, 3);
    EXPECT_TRUE(Counted->HasColDifference());

    EXPECT_TRUE(Results.ClearList());
    EXPECT_EQ(Results.ResultGroups()->Count(), 0);
}

TEST(CompareResults, AssignCopiesTheComparedStateButNotTheChildGroups) {
    // Source, Target and ResultParent are set to objects on the stack, so a result must treat them
    // as plain links and not delete them.
    TBasicObject Src, Tgt;
    TCompareResult Parent, A;
    A.Status = osModified;
    A.GenStatus = osAdded;
    A.Source = &Src;
    A.Target = &Tgt;
    A.ResultParent = &Parent;
    A.WriteSelected(true);
    // Each flag is set to true because false is what a new result holds: a flag that Assign forgot
    // would go unnoticed otherwise.
    A.ScriptSelected = A.GenRecreate = A.ForceTableRecreate = true;
    A.ColumnModified = A.ConstraintModified = A.IndexModified = A.CheckConstraintModified = true;
    A.SubPropertyModified = A.DefinitionModified = A.ForceDropCreate = true;
    A.ModFieldsList = "Nullable,DataType";
    // These four are set so that the checks on B can show that Assign leaves them behind.
    A.FKModified = A.StopAutoMap = A.IsComputedAlter = A.IsMapped = true;
    A.Properties()->Add(new TCompareResultGroup);

    TCompareResult B;
    B.Assign(&A);
    EXPECT_EQ(B.Status, osModified);
    EXPECT_EQ(B.GenStatus, osAdded);
    EXPECT_EQ(B.Source, &Src);
    EXPECT_EQ(B.Target, &Tgt);
    EXPECT_EQ(B.ResultParent, &Parent);
    EXPECT_TRUE(B.GetSelected() && B.ScriptSelected && B.GenRecreate && B.ForceTableRecreate);
    EXPECT_TRUE(B.ColumnModified && B.ConstraintModified && B.IndexModified && B.CheckConstraintModified);
    EXPECT_TRUE(B.SubPropertyModified && B.DefinitionModified && B.ForceDropCreate);
    EXPECT_EQ(B.ModFieldsList, "Nullable,DataType");
    // IsACopy was not set on A. Its check shows that Assign alone does not mark the receiver as a
    // copy; ShareProperties does that.
    EXPECT_FALSE(B.FKModified || B.StopAutoMap || B.IsComputedAlter || B.IsMapped || B.IsACopy);
    EXPECT_EQ(B.Properties()->Count(), 0);

    // A source of another class is ignored: B keeps the status it was given just before.
    TCompareResultGroup NotAResult;
    B.Status = osSame;
    B.Assign(&NotAResult);
    EXPECT_EQ(B.Status, osSame);
}

TEST(CompareResults, ACopyReadsTheOwnersGroupsAndLeavesThemToIt) {
    auto Owner = std::make_unique<TCompareResult>();
    Owner->Properties()->Add(new TCompareResultGroup);
    {
        TCompareResult Copy;
        Copy.Assign(Owner.get());
        Copy.ShareProperties(Owner->Properties());
        EXPECT_TRUE(Copy.IsACopy);
        EXPECT_EQ(Copy.Properties(), Owner->Properties());
    }
    // Stops the test when the list has been emptied, before Items(0) is read.
    ASSERT_EQ(Owner->Properties()->Count(), 1);
    EXPECT_NE(Owner->Properties()->Items(0), nullptr);
}

TEST(CompareResults, StatusTexts) {
    // One status has two texts: Filter is what ResultStatusText gives and Name is what StatusName
    // gives. They differ for 0, 3 and 4, for example "Different" against "Modified" for 3.
    struct {
        int Status;
        const char* Filter;
        const char* Name;
    } const Cases[] = {
        {0, "Same", "Equal"},
        {1, "Not in Source", "Not in Source"},
        {2, "Not in Target", "Not in Target"},
        {3, "Different", "Modified"},
        {4, "Cols Different", "Column order Different"},
        {7, "ERROR - NO STATUS", ""},
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(ResultStatusText(C.Status), C.Filter) << C.Status;
        TCompareResult R;
        // Writes the number through the published property, which also takes 7, a value that has
        // no status text.
        ASSERT_TRUE(TCompareResult::StaticClass()->FindProp(u"Status")->SetOrd(&R, C.Status));
        EXPECT_EQ(R.StatusName(), C.Name) << C.Status;
    }
    EXPECT_EQ(ResultStatusText(-1), "ERROR - NO STATUS");
}

} // namespace
