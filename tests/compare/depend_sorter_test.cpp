/*
 * Checks the order that TDependSorter gives to create and drop steps. TBucketRig holds the steps,
 * the dependency list and the alerts; a test adds views and dependencies, calls Sort and compares
 * the names in their new order. Creates must follow what they reference, and drops must precede
 * it. The tests go from two views through cycles and repeated objects to seeded random graphs, and
 * two of them look at the reference lists directly.
 */
#include "compare/depend_sorter.h"

#include "script_fixture.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <algorithm>

namespace {

// One phase bucket of view steps over a dependency list, ordered the way OrderByPhase orders it.
struct TBucketRig {
    // Declared first and so destroyed last, because the steps hold pointers to the views made
    // here.
    TModelPool Pool;
    TBaseList Deps{QStringLiteral("Deps"), TDependency::StaticClass()};
    TBaseList Steps{QStringLiteral("Steps"), TDependItem::StaticClass()};
    TAlertList Alerts;
    bool IsDrop = false;

    // IsDrop must be set before the first call: it decides whether the view becomes the target
    // side with a drop action or the source side with a create action, and Sort and Names read the
    // same flag.
    TDependItem* Add(const QString& Name) {
        auto* D = new TDependItem;
        auto* View = Pool.Named<TBaseView>(Name);
        if (IsDrop) {
            D->TgtDepend = View;
            D->DropAction = tdDropView;
        } else {
            D->SrcDepend = View;
            D->CreateAction = tdCreateView;
        }
        // Taken before the step is added, so IDs count from 0 in the order of adding.
        D->ID = Steps.Count();
        Steps.Add(D);
        return D;
    }
    // Uses a new sorter on each call, while Steps keeps its sorted order and Alerts adds up. The
    // direction and the reference list are set before Scan, and Scan2 then works on the steps that
    // Scan has left.
    QStringList Sort() {
        TDependSorter Sorter;
        Sorter.UseAlertList(&Alerts);
        Sorter.WriteIsDrop(IsDrop);
        Sorter.GenerateReferenceList(&Deps);
        Sorter.Scan(&Steps, &Deps);
        Sorter.Scan2(Steps);
        return Names();
    }
    QStringList Names() const {
        QStringList R;
        for (TPersistent* P : Steps)
            R << static_cast<TDependItem*>(P)->DisplayName(IsDrop);
        return R;
    }
};

TEST(DependSorter, CreatesFollowWhatTheyReferenceAndDropsPrecedeIt) {
    for (const bool IsDrop : {false, true}) {
        TBucketRig R;
        R.IsDrop = IsDrop;
        R.Add("V1");
        R.Add("V2");
        AddDependency(R.Deps, "V1", "V2");
        EXPECT_EQ(R.Sort(), IsDrop ? QStringList({"V1", "V2"}) : QStringList({"V2", "V1"})) << IsDrop;
        // Puts the pair into the wrong order before sorting again: creates go from V2, V1 to V1,
        // V2, and drops from V1, V2 to V2, V1. The result must not depend on the starting order.
        R.Steps.Move(1, 0);
        EXPECT_EQ(R.Sort(), IsDrop ? QStringList({"V1", "V2"}) : QStringList({"V2", "V1"})) << IsDrop;
    }
}

TEST(DependSorter, NamesMatchWithoutRegardToCase) {
    TBucketRig R;
    R.Add("dbo.V1");
    R.Add("dbo.V2");
    AddDependency(R.Deps, "DBO.v1", "Dbo.V2");
    EXPECT_EQ(R.Sort(), (QStringList{"dbo.V2", "dbo.V1"}));
}

TEST(DependSorter, ACycleWarnsOnceAndKeepsEveryStepOnce) {
    TBucketRig R;
    R.Add("V1");
    R.Add("V2");
    AddDependency(R.Deps, "V1", "V2");
    AddDependency(R.Deps, "V2", "V1");
    QStringList Order = R.Sort();
    // In a cycle neither order is right, so the names are sorted to check only that no step was
    // lost or doubled.
    std::sort(Order.begin(), Order.end());
    EXPECT_EQ(Order, (QStringList{"V1", "V2"}));
    ASSERT_EQ(R.Alerts.Count(), 1);
    const TAlertListItem* A = R.Alerts.AlertItem(0);
    EXPECT_EQ(A->AlertType, esWarning);
    EXPECT_EQ(A->Header, "Circular Reference");
    EXPECT_TRUE(A->Msg.startsWith("Potential dependency circular reference in V")) << A->Msg.toStdString();
    EXPECT_EQ(A->ObjectType, -1);
}

TEST(DependSorter, TwoStepsOfOneObjectStayTogether) {
    TBucketRig R;
    R.Add("V1");
    R.Add("V1");
    R.Add("V3");
    R.Add("V2");
    AddDependency(R.Deps, "V1", "V2");
    // V2 moves ahead of both V1 steps, which stay side by side, and the unrelated V3 comes after
    // them.
    EXPECT_EQ(R.Sort(), (QStringList{"V2", "V1", "V1", "V3"}));
}

TEST(DependSorter, TheReferenceListDoesNotFollowDefaultsBelowTheFirstLevel) {
    TBaseList Deps(QStringLiteral("Deps"), TDependency::StaticClass());
    AddDependency(Deps, "A", "B");
    AddDependency(Deps, "B", "C", dtDefault);
    AddDependency(Deps, "B", "D");
    TDependSorter Sorter;
    Sorter.GenerateReferenceList(&Deps);
    ASSERT_NE(Sorter.FindReference("A"), nullptr);
    // A reaches D through B, but not C, because the link from B to C is a default and lies below
    // A's first level. B's own list does hold C, as it is a direct reference there, listed after
    // D.
    EXPECT_EQ(Sorter.FindReference("A")->Referencing, "B,D,");
    EXPECT_EQ(Sorter.FindReference("b")->Referencing, "D,C,");
}

TEST(DependSorter, AReferenceIsMatchedAsAWholeName) {
    TDependReference R;
    R.Add(QStringLiteral("dbo.AV1"));
    R.Add(QStringLiteral("x.V2"));
    // Differs from the entry before it only in case and is therefore not added again.
    R.Add(QStringLiteral("X.v2"));
    EXPECT_EQ(R.Referencing, "dbo.AV1,x.V2,");
    // V1 is the tail of "dbo.AV1", so a plain substring search would wrongly find it. The empty
    // name below would be found by such a search as well.
    EXPECT_FALSE(R.References("V1"));
    EXPECT_TRUE(R.References("DBO.av1"));
    EXPECT_TRUE(R.References("x.V2"));
    EXPECT_FALSE(R.References(""));
}

struct TRandomRow {
    int Seed;
    int Views;
    bool IsDrop;
};
void PrintTo(const TRandomRow& Row, std::ostream* Os) {
    *Os << Row.Seed << (Row.IsDrop ? " drop" : " create");
}

class DependSorterRandom : public testing::TestWithParam<TRandomRow> {};

// Random acyclic sets: view i may reference views below i; steps come in random order.
TEST_P(DependSorterRandom, EveryCreateFollowsAndEveryDropPrecedesWhatItReferences) {
    const TRandomRow Row = GetParam();
    // One seeded generator feeds both the shuffle and the edges, so a row repeats its case. An
    // extra draw before the edges would change the whole graph.
    QRandomGenerator Random(quint32(Row.Seed));
    TBucketRig R;
    R.IsDrop = Row.IsDrop;
    QList<int> Order;
    for (int I = 0; I < Row.Views; ++I)
        Order << I;
    std::shuffle(Order.begin(), Order.end(), Random);
    for (int I : Order)
        R.Add(QStringLiteral("V%1").arg(I));
    QList<std::pair<int, int>> Edges;
    for (int I = 1; I < Row.Views; ++I)
        for (int J = 0; J < I; ++J)
            if (Random.bounded(100) < 20) {
                // About one in five of the possible pairs becomes an edge: 6 views have 15 pairs,
                // 40 views have 780. J stays below I, so no cycle can arise.
                Edges.append({I, J});
                AddDependency(R.Deps, QStringLiteral("V%1").arg(I), QStringLiteral("V%1").arg(J));
            }
    const QStringList Result = R.Sort();
    ASSERT_EQ(Result.size(), Row.Views);
    // The graph has no cycle, so a circular reference warning here would be a false one.
    EXPECT_EQ(R.Alerts.Count(), 0);
    for (const auto& [Referencing, Referenced] : Edges) {
        // The list is searched for whole entries, so V1 does not match V10.
        const qsizetype From = Result.indexOf(QStringLiteral("V%1").arg(Referencing));
        const qsizetype To = Result.indexOf(QStringLiteral("V%1").arg(Referenced));
        if (Row.IsDrop)
            EXPECT_LT(From, To) << "V" << Referencing << " before V" << Referenced;
        else
            EXPECT_GT(From, To) << "V" << Referencing << " after V" << Referenced;
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, DependSorterRandom,
                         testing::Values(TRandomRow{1, 6, false}, TRandomRow{2, 6, true}, TRandomRow{3, 12, false},
                                         TRandomRow{4, 12, true}, TRandomRow{5, 25, false}, TRandomRow{6, 25, true},
                                         TRandomRow{7, 40, false}, TRandomRow{8, 40, true}),
                         [](const auto& Info) {
                             return "Seed" + std::to_string(Info.param.Seed) + (Info.param.IsDrop ? "Drop" : "Create");
                         });

} // namespace
