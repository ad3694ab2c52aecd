/*
 * Checks that user statistics and spatial indexes are loaded as index objects into the Indexes()
 * list of the table or view they belong to. The scene puts the owners into the schema first, a
 * fixture supplies the catalog rows, and the fetch under test attaches its results to those
 * owners. Results are then read back through the owners, along with progress texts and alerts.
 */
#include "sqlserver/load/sql2005/sql2005_indexes.h"
#include "tests/sqlserver/load/sql2005/sql2005_indexes_support.h"

#include <gtest/gtest.h>

namespace {

// The owners must exist before a fetch runs, since its results are looked for in their lists.
// Having two tables shows whether a row lands on the right one: Lines must stay empty in the
// statistics test and get its own index in the spatial test.
struct TStatisticsScene : TIndexesScene {
    explicit TStatisticsScene(TSQLServerVersion V = sv14) : TIndexesScene(V) {
        Orders = AddTable(101, QStringLiteral("Orders"));
        Lines = AddTable(102, QStringLiteral("Lines"));
        View = AddView(500, QStringLiteral("V"));
    }
    TSQL2014Table* Orders;
    TSQL2014Table* Lines;
    TSQLView* View;
};

TEST(Sql2005IndexesStatistics, UserStatisticsBecomeIndexesOfTheirTableOrView) {
    TStatisticsScene X;
    X.Use("indexes/statistics_sv14.fixture");
    ASSERT_TRUE(X.Load->FetchStatistics()) << X.Alerts().join(u'\n').toStdString();
    EXPECT_EQ(Names(*X.Orders->Indexes()), QStringList({"ST_A", "ST_B"}));
    auto* A = X.Orders->Indexes()->Item<TSQL2008Index>(0);
    // Compares the exact class, which a successful cast would not prove, since a derived class
    // would pass it too.
    EXPECT_EQ(A->ClassType(), TSQL2008Index::StaticClass());
    EXPECT_EQ(A->IndexType, itIndex);
    // IndexType is the ordinary itIndex, so this flag is what tells statistics from a real index
    // in the same list.
    EXPECT_TRUE(A->Statistic);
    EXPECT_TRUE(A->NoRecompute);
    EXPECT_EQ(A->IndexID, 3);
    EXPECT_EQ(A->InTableView, X.Orders);
    EXPECT_EQ(A->FilterDefinition, "([Day]>'2020')");
    EXPECT_EQ(ColNames(*A->Columns()), QStringList({"Day", "Id"}));
    // Positions count from 1 here, so the second column has 2; the single column of a spatial
    // index below has 0.
    EXPECT_EQ(A->Columns()->Item<TConstraintCol>(1)->ColPos, 2);
    EXPECT_EQ(X.Orders->Indexes()->Item<TSQL2008Index>(1)->FilterDefinition, "");
    EXPECT_EQ(X.Lines->Indexes()->Count(), 0);
    EXPECT_EQ(Names(*X.View->Indexes()), QStringList({"ST_View"}));
    EXPECT_EQ(X.View->Indexes()->Item<TSQLIndex>(0)->InTableView, X.View);
    // Tables are walked before views, which the stop test below relies on.
    EXPECT_EQ(X.Progress, QStringList({"Loading Statistics 0", "Loading View Statistics 0"}));
    EXPECT_TRUE(X.Alerts().isEmpty());
}

// A stop answers false like a failure does, but files no alert, so the two can be told apart.
TEST(Sql2005IndexesStatistics, AStopInTheTableWalkReadsNoViewStatistics) {
    TStatisticsScene X;
    X.Use("indexes/statistics_sv14.fixture");
    X.StopAt = 1;
    EXPECT_FALSE(X.Load->FetchStatistics());
    EXPECT_EQ(X.View->Indexes()->Count(), 0);
    EXPECT_TRUE(X.Alerts().isEmpty());
}

// At sv9 the same fetch creates the older index class, where sv14 creates TSQL2008Index.
TEST(Sql2005IndexesStatistics, TheFirstLevelHasNoFilteredStatistics) {
    TStatisticsScene X(sv9);
    X.Use("indexes/statistics_sv9.fixture");
    ASSERT_TRUE(X.Load->FetchStatistics()) << X.Alerts().join(u'\n').toStdString();
    ASSERT_EQ(X.Orders->Indexes()->Count(), 1);
    EXPECT_EQ(X.Orders->Indexes()->Item<TSQLIndex>(0)->ClassType(), TSQL2005Index::StaticClass());
}

TEST(Sql2005IndexesSpatial, ReadTessellationAndEachTablesOwnStatistics) {
    TStatisticsScene X;
    X.Use("indexes/spatial_sv14.fixture");
    ASSERT_TRUE(X.Load->FetchSpatialIndexes()) << X.Alerts().join(u'\n').toStdString();
    ASSERT_EQ(X.Orders->Indexes()->Count(), 1);
    ASSERT_EQ(X.Lines->Indexes()->Count(), 1);
    auto* Geo = X.Orders->Indexes()->Item<TSQL2008Index>(0);
    EXPECT_EQ(Geo->IndexType, itSpatial);
    EXPECT_EQ(Geo->SpatialIndexType, siGeography);
    EXPECT_EQ(Geo->ReadLvl1Grid(), glLow);
    EXPECT_EQ(Geo->ReadLvl2Grid(), glMedium);
    EXPECT_EQ(Geo->ReadLvl3Grid(), glHigh);
    // A grid level without a density stays glNotSet rather than taking a default.
    EXPECT_EQ(Geo->ReadLvl4Grid(), glNotSet);
    EXPECT_EQ(Geo->CellsPerObject, 16);
    EXPECT_EQ(Geo->BoxXMax, 0.0);
    EXPECT_EQ(Geo->FillFactor, 80);
    EXPECT_TRUE(Geo->PadIndex);
    EXPECT_FALSE(Geo->AllowPageLocks);
    // True here and false for the index on Lines, so the setting cannot have been carried from one
    // table to the other.
    EXPECT_TRUE(Geo->NoRecompute);
    EXPECT_EQ(Geo->GetIndexGroup(), "FG2");
    ASSERT_EQ(Geo->Columns()->Count(), 1);
    EXPECT_EQ(Geo->Columns()->Item<TConstraintCol>(0)->ColName, "Place");
    EXPECT_EQ(Geo->Columns()->Item<TConstraintCol>(0)->ColPos, 0);

    auto* Shape = X.Lines->Indexes()->Item<TSQL2008Index>(0);
    EXPECT_EQ(Shape->IndexName(), "SP_Geo");
    EXPECT_EQ(Shape->SpatialIndexType, siGeometry);
    EXPECT_FALSE(Shape->NoRecompute);
    EXPECT_TRUE(Shape->Disabled);
    // Exact comparison works for these bounds because 0.5, -1.0 and 200.25 have exact binary
    // representations.
    EXPECT_EQ(Shape->BoxXMin, 0.5);
    EXPECT_EQ(Shape->BoxYMin, -1.0);
    EXPECT_EQ(Shape->BoxYMax, 200.25);
    EXPECT_EQ(Shape->CellsPerObject, 0);
}

TEST(Sql2005IndexesSpatial, IgnoredFilegroupsLeaveTheIndexGroupEmpty) {
    TStatisticsScene X;
    // Set before the fetch, because the option decides what is stored while loading. The same
    // fixture gives FG2 without it.
    X.SQLTableOptions()->SetIgnoreFileGroups(true);
    X.Use("indexes/spatial_sv14.fixture");
    ASSERT_TRUE(X.Load->FetchSpatialIndexes());
    auto* Geo = X.Orders->Indexes()->Item<TSQL2008Index>(0);
    EXPECT_EQ(Geo->GetIndexGroup(), "");
    EXPECT_EQ(Geo->DefaultFileGroup, "");
}

// No fixture is used, so the statements have no answers and both fetches fail. Each files one
// alert under its own title, in call order.
TEST(Sql2005IndexesSpatial, FailuresFileTheFamilysAlert) {
    TStatisticsScene X;
    EXPECT_FALSE(X.Load->FetchStatistics());
    EXPECT_FALSE(X.Load->FetchSpatialIndexes());
    ASSERT_EQ(X.Alerts().size(), 2);
    EXPECT_TRUE(X.Alerts().at(0).startsWith("Within:Statistics - ")) << X.Alerts().at(0).toStdString();
    EXPECT_TRUE(X.Alerts().at(1).startsWith("Within:Spatial Indexes - ")) << X.Alerts().at(1).toStdString();
}

// Only the three exact densities map to a level. There is no rounding: 128 lies between 64 and 256
// and still gives glNotSet.
TEST(Sql2005IndexesSpatial, GridDensitiesMapToLevels) {
    EXPECT_EQ(GridDensityToLevel(16), glLow);
    EXPECT_EQ(GridDensityToLevel(64), glMedium);
    EXPECT_EQ(GridDensityToLevel(256), glHigh);
    EXPECT_EQ(GridDensityToLevel(0), glNotSet);
    EXPECT_EQ(GridDensityToLevel(128), glNotSet);
}

} // namespace
