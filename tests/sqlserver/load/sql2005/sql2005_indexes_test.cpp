/*
 * Loads indexes and unique constraints from scripted answers and checks which owner, list and
 * class each one ends up in. The owners, which are tables, a view and a table type, are put in
 * place first, then the options are set, and a single fetch fills them all. Primary keys and other
 * indexes go to the index list of the owner, unique constraints to its constraint list. The
 * parameterised suites vary the options and the server level around this same path.
 */
#include "tests/sqlserver/load/sql2005/sql2005_indexes_support.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The sv14 database of indexes/indexes_sv14.fixture with its owners put in place by hand.
struct TIndexScene : TIndexesScene {
    // The options are left alone here, so a test can still change them between building the scene
    // and fetching.
    TIndexScene() : TIndexesScene(sv14) {
        Orders = AddTableWithColumns(101, QStringLiteral("Orders"), {"Id", "Day", "Code", "Note", "Doc"});
        Hot = AddTable(102, QStringLiteral("Hot"));
        // The flag must be set before the fetch, because the locks and filegroups of the indexes
        // on this table are read differently for it.
        Hot->IsMemoryOpt = true;
        View = AddView(500, QStringLiteral("V"));
        // The table type owns indexes too; they land in the table inside the type, which ReadTable
        // gives.
        Type = AddTableType(259, 300);
        Use("indexes/indexes_sv14.fixture");
    }
    TSQL2014Table* Orders;
    TSQL2014Table* Hot;
    TSQLView* View;
    TSQL2008UDT* Type;
};

TEST(Sql2005Indexes, FilesKeysConstraintsAndIndexesWithTheirOwners) {
    TIndexScene X;
    ASSERT_TRUE(X.Load->FetchIndexesAndConstraints()) << X.Alerts().join(u'\n').toStdString();

    // The order is that of loading, and other tests pick indexes by these positions.
    // UQ_Orders_Code is missing because it goes to the constraints, and ODD_Orders because its
    // kind is unknown.
    EXPECT_EQ(Names(*X.Orders->Indexes()), QStringList({"PK_Orders", "IX_Orders_Day", "XML_Orders", "XMLS_Orders",
                                                        "SXML_Orders", "SXMLS_Orders", "SXMLO_Orders", "XMLZ_Orders"}));
    auto* PK = X.Orders->Indexes()->Item<TSQL2014Index>(0);
    ASSERT_NE(PK, nullptr);
    EXPECT_EQ(PK->ClassType(), TSQL2014Index::StaticClass());
    EXPECT_EQ(PK->IndexType, itPrimary);
    EXPECT_TRUE(PK->IsPrimaryKey);
    EXPECT_TRUE(PK->IsClustered);
    EXPECT_EQ(PK->FillFactor, 90);
    EXPECT_EQ(PK->InTableView, X.Orders);
    EXPECT_EQ(ColNames(*PK->Columns()), QStringList({"Id", "Day"}));
    // On a partitioned index the partition scheme takes the place of the filegroup, and the
    // partitioning column is kept beside it.
    EXPECT_EQ(PK->PartitionCol, "Day");
    EXPECT_EQ(PK->GetIndexGroup(), "PS_Orders");

    ASSERT_EQ(X.Orders->Constraints()->Count(), 1);
    auto* UQ = X.Orders->Constraints()->Item<TSQL2005Constraint>(0);
    ASSERT_NE(UQ, nullptr);
    EXPECT_EQ(UQ->ConstraintName, "UQ_Orders_Code");
    EXPECT_EQ(UQ->ConstraintType, ctUnique);
    EXPECT_TRUE(UQ->SystemGeneratedName);
    EXPECT_EQ(ColNames(*UQ->Columns()), QStringList({"Code"}));
    EXPECT_EQ(UQ->PartitionCol, "Day");

    auto* IX = X.Orders->Indexes()->Item<TSQL2014Index>(1);
    EXPECT_EQ(IX->IndexType, itIndex);
    EXPECT_FALSE(IX->IsPrimaryKey);
    // An included column is kept apart from the key: Note is listed here, so the key of this index
    // has one column, Day, and not two.
    EXPECT_EQ(IX->Included, QStringList({"Note"}));
    ASSERT_EQ(IX->Columns()->Count(), 1);
    EXPECT_EQ(IX->Columns()->Item<TConstraintCol>(0)->SortDir, sdDesc);
    EXPECT_EQ(IX->FilterDefinition, "([Day]>'2020')");
    // A NULL filegroup is the default one.
    EXPECT_EQ(IX->GetIndexGroup(), "");
    EXPECT_EQ(IX->DefaultFileGroup, "PRIMARY");

    auto* XML = X.Orders->Indexes()->Item<TSQL2014Index>(2);
    auto* XMLS = X.Orders->Indexes()->Item<TSQL2014Index>(3);
    auto* XMLZ = X.Orders->Indexes()->Item<TSQL2014Index>(7);
    EXPECT_EQ(XML->IndexType, itPXML);
    EXPECT_EQ(XMLS->IndexType, itXML);
    // A secondary XML index refers to its primary by name and keeps the kind of path it serves.
    EXPECT_EQ(XMLS->XMLPrimaryIndex, "XML_Orders");
    EXPECT_EQ(XMLS->XMLSecondaryType, "PATH");
    // A secondary link of XML index kind 0 is read as a primary XML index.
    EXPECT_EQ(XMLZ->IndexType, itPXML);

    // The index of an unknown kind is left out with one warning instead of passing as a primary key.
    const QStringList Alerts = X.Alerts();
    ASSERT_EQ(Alerts.size(), 1);
    EXPECT_EQ(Alerts.at(0),
              "Within:ODD_Orders - Index ODD_Orders of Orders has the unknown index type 9 and is left out");
    EXPECT_EQ(X.Load->SchemaAlerts()->AlertItem(0)->AlertType, esWarning);

    // The hash index keeps its bucket count; the filtered-out table 200 gets nothing and raises nothing.
    EXPECT_EQ(Names(*X.Hot->Indexes()), QStringList({"PK_Hot", "HX_Hot"}));
    EXPECT_EQ(X.Hot->Indexes()->Item<TSQL2014Index>(1)->IndexType, itHashIndex);
    EXPECT_EQ(X.Hot->Indexes()->Item<TSQL2014Index>(1)->Bucket_count, 1024);

    EXPECT_EQ(Names(*X.View->Indexes()), QStringList({"IX_View"}));
    EXPECT_EQ(X.View->Indexes()->Item<TSQLIndex>(0)->InTableView, X.View);
    // The table type follows the same split as a table: its primary key is an index, its unique
    // constraint a constraint.
    TUDTTable* TypeTable = X.Type->ReadTable();
    EXPECT_EQ(Names(*TypeTable->Indexes()), QStringList({"PK_Type"}));
    ASSERT_EQ(TypeTable->Constraints()->Count(), 1);
    EXPECT_EQ(TypeTable->Constraints()->Item<TConstraint>(0)->ConstraintName, "UQ_Type");
}

TEST(Sql2005Indexes, MemoryOptimisedTablesKeepNoFilegroupAndFixedLocks) {
    TIndexScene X;
    ASSERT_TRUE(X.Load->FetchIndexesAndConstraints());
    auto* PK = X.Hot->Indexes()->Item<TSQL2014Index>(0);
    // On a memory-optimised table the locks are fixed values: the primary key reads with both
    // allowed, the unique constraint with neither. Both have an empty group, and the index has no
    // default filegroup either, where IX_Orders_Day of the disk table gets PRIMARY.
    EXPECT_TRUE(PK->AllowRowLocks);
    EXPECT_TRUE(PK->AllowPageLocks);
    EXPECT_EQ(PK->GetIndexGroup(), "");
    EXPECT_EQ(PK->DefaultFileGroup, "");
    auto* UQ = X.Hot->Constraints()->Item<TSQL2005Constraint>(0);
    EXPECT_FALSE(UQ->AllowRowLocks);
    EXPECT_FALSE(UQ->AllowPageLocks);
    EXPECT_EQ(UQ->GetConstraintGroup(), "");
}

TEST(Sql2005Indexes, SecondarySelectiveXMLIndexesCopyTheirPrimarysPath) {
    TIndexScene X;
    ASSERT_TRUE(X.Load->FetchIndexesAndConstraints());
    // The positions follow the list checked in the first test: 4 is SXML_Orders, 5 is SXMLS_Orders
    // and 6 is SXMLO_Orders.
    auto* Primary = X.Orders->Indexes()->Item<TSQL2014Index>(4);
    auto* Secondary = X.Orders->Indexes()->Item<TSQL2014Index>(5);
    auto* Orphan = X.Orders->Indexes()->Item<TSQL2014Index>(6);
    ASSERT_EQ(Primary->ReadXMLPaths()->Count(), 2);
    EXPECT_EQ(Primary->XML_URI, "urn:o");
    // The primary has two paths and the secondary takes over just the one it is built on, the path
    // with id 2, with its type, length and singleton flag.
    ASSERT_EQ(Secondary->ReadXMLPaths()->Count(), 1);
    auto* Path = Secondary->ReadXMLPaths()->Item<TSQLXMLPath>(0);
    EXPECT_EQ(Path->PathID, 2);
    EXPECT_EQ(Path->Path, "/o:order/name");
    EXPECT_EQ(Path->DataType, "nvarchar");
    EXPECT_EQ(Path->MaxLen, 100);
    EXPECT_TRUE(Path->IsSingleton);
    // Its link names an index that is no selective primary.
    EXPECT_EQ(Orphan->ReadXMLPaths()->Count(), 0);
}

// One setting of the two options, with the partitions that the primary key of Orders must keep
// under it.
struct TPartitionCase {
    const char* Name;
    bool IgnoreFileGroups;
    bool IgnoreDataCompression;
    // Compression and partition number of each entry of the key.
    QList<QPair<TDataCompression, int>> Entries;
};
// GoogleTest finds this by argument lookup and prints the case name in a failure, instead of the
// raw bytes of the struct.
void PrintTo(const TPartitionCase& C, std::ostream* Os) {
    *Os << C.Name;
}

// Empty on purpose: it only ties the parameter type to the suite, and each case builds its own
// scene in the test body.
class Sql2005IndexesPartitions : public testing::TestWithParam<TPartitionCase> {};

TEST_P(Sql2005IndexesPartitions, KeepEachKeyColumnOnceAndThePartitionsTheOptionsAllow) {
    const TPartitionCase& C = GetParam();
    TIndexScene X;
    // The options act while the rows are read, so they must be set before the fetch.
    X.SQLTableOptions()->SetIgnoreFileGroups(C.IgnoreFileGroups);
    X.SQLTableOptions()->SetIgnoreDataCompression(C.IgnoreDataCompression);
    ASSERT_TRUE(X.Load->FetchIndexesAndConstraints());
    auto* PK = X.Orders->Indexes()->Item<TSQL2014Index>(0);
    // The key has two columns and two partitions, yet each column must appear once, whatever the
    // options drop.
    EXPECT_EQ(ColNames(*PK->Columns()), QStringList({"Id", "Day"}));
    QList<QPair<TDataCompression, int>> Entries;
    for (TPersistent* Item : *PK->ReadPartitions()) {
        auto* P = static_cast<TSQLTablePartition*>(Item);
        Entries << qMakePair(P->Compression, P->Partition);
    }
    EXPECT_EQ(Entries, C.Entries);
    EXPECT_EQ(PK->GetIndexGroup(), C.IgnoreFileGroups ? "" : "PS_Orders");
}

// The fixture has partition 1 with page compression and partition 2 with none. With no option set
// both are kept. Without filegroups only the compressed partition 1 still matters, and once
// compression is ignored as well nothing is left to keep.
INSTANTIATE_TEST_SUITE_P(Options, Sql2005IndexesPartitions,
                         testing::Values(TPartitionCase{"EveryPartition", false, false, {{dcPage, 1}, {dcNone, 2}}},
                                         TPartitionCase{"FirstCompressedWithoutFilegroups", true, false, {{dcPage, 1}}},
                                         TPartitionCase{"NoneWithoutCompression", true, true, {}}),
                         [](const testing::TestParamInfo<TPartitionCase>& I) { return std::string(I.param.Name); });

// One setting of the two ignore options, with the index names and the number of constraints that
// Orders must keep.
struct TIgnoreCase {
    const char* Name;
    bool IgnoreIndexes;
    bool IgnoreAll;
    QStringList OrdersIndexes;
    int OrdersConstraints;
};
void PrintTo(const TIgnoreCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class Sql2005IndexesIgnore : public testing::TestWithParam<TIgnoreCase> {};

// Ignoring indexes spares the primary key, ignoring all takes it too. The unique constraint stays
// in both cases.
TEST_P(Sql2005IndexesIgnore, KeepsOnlyWhatTheOptionsLeave) {
    const TIgnoreCase& C = GetParam();
    TIndexScene X;
    X.Options.ReadTableOptions()->SetIgnoreIndexesAndConstraints(C.IgnoreIndexes);
    X.Options.ReadTableOptions()->SetIgnoreAllIndexesAndConstraints(C.IgnoreAll);
    ASSERT_TRUE(X.Load->FetchIndexesAndConstraints());
    EXPECT_EQ(Names(*X.Orders->Indexes()), C.OrdersIndexes);
    EXPECT_EQ(X.Orders->Constraints()->Count(), C.OrdersConstraints);
    // The table type keeps its constraint in both cases, so the options for tables do not empty
    // it.
    EXPECT_EQ(X.Type->ReadTable()->Constraints()->Count(), 1);
}

// The last argument turns a case into a test name, so the names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Options, Sql2005IndexesIgnore,
                         testing::Values(TIgnoreCase{"IndexesIgnored", true, false, {"PK_Orders"}, 1},
                                         TIgnoreCase{"AllIgnored", false, true, {}, 1}),
                         [](const testing::TestParamInfo<TIgnoreCase>& I) { return std::string(I.param.Name); });

// One server level: its fixture, the class its indexes must have, the index names in order and the
// group of the primary key.
struct TLevelCase {
    TSQLServerVersion Version;
    const char* Fixture;
    // The exact class is compared, so an index built as a parent or child class of this one fails
    // the test.
    TClassRef Class;
    QStringList Indexes;
    const char* Group;
};
void PrintTo(const TLevelCase& C, std::ostream* Os) {
    *Os << C.Fixture;
}

class Sql2005IndexesLevels : public testing::TestWithParam<TLevelCase> {};

// The fixtures hold each level's query; the server-made name of the unique constraint sits at its own position.
TEST_P(Sql2005IndexesLevels, ReadTheLevelsQueryIntoItsClass) {
    const TLevelCase& C = GetParam();
    TIndexesScene X(C.Version);
    TSQL2014Table* Table = X.AddTable(101, QStringLiteral("T"));
    X.AddTableType(259, 300);
    // The temporary byte array lives until the end of this statement, so the pointer is good for
    // the whole of the call but must not be stored in a variable first.
    X.Use((QStringLiteral("indexes/") + QLatin1String(C.Fixture)).toUtf8().constData());
    ASSERT_TRUE(X.Load->FetchIndexesAndConstraints()) << X.Alerts().join(u'\n').toStdString();
    EXPECT_EQ(Names(*Table->Indexes()), C.Indexes);
    auto* PK = Table->Indexes()->Item<TSQLIndex>(0);
    EXPECT_EQ(PK->ClassType(), C.Class);
    EXPECT_EQ(PK->GetIndexGroup(), C.Group);
    // Only the sv19 case expects TSQL2019Index, so the cast is made for that level alone.
    if (C.Version == sv19) {
        EXPECT_TRUE(static_cast<TSQL2019Index*>(PK)->Optimize_for_sequential_key);
    }
    ASSERT_EQ(Table->Constraints()->Count(), 1);
    EXPECT_TRUE(Table->Constraints()->Item<TConstraint>(0)->SystemGeneratedName);
    EXPECT_TRUE(X.Alerts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Levels, Sql2005IndexesLevels,
    testing::Values(TLevelCase{sv9, "levels_sv9.fixture", TSQL2005Index::StaticClass(), {"PK_T", "XML_T"}, ""},
                    // No XML indexes on the first Azure level.
                    TLevelCase{svAZ, "levels_svAZ.fixture", TSQLAZIndex::StaticClass(), {"PK_T"}, "primary"},
                    TLevelCase{sv10, "levels_sv10.fixture", TSQL2008Index::StaticClass(), {"PK_T", "XML_T"}, ""},
                    TLevelCase{sv19, "levels_sv19.fixture", TSQL2019Index::StaticClass(), {"PK_T", "XML_T"}, ""}),
    [](const testing::TestParamInfo<TLevelCase>& I) {
        // Cuts the level out of the fixture name: levels_ has 7 characters, and in
        // levels_sv9.fixture the dot is at 10, so 10 - 7 = 3 characters from position 7 give sv9.
        // The dot itself may not appear in a test name.
        return std::string(I.param.Fixture).substr(7, std::string(I.param.Fixture).find('.') - 7);
    });

TEST(Sql2005Indexes, AStopKeepsWhatWasReadAndAFailureFilesItsAlert) {
    {
        TIndexScene X;
        // A stop and a failure both answer false. The alerts tell them apart: a stop files none, a
        // failing query files one under the stage name.
        X.StopAt = 1;
        EXPECT_FALSE(X.Load->FetchIndexesAndConstraints());
        EXPECT_EQ(X.Orders->Indexes()->Count(), 0);
        EXPECT_TRUE(X.Alerts().isEmpty());
    }
    // The plain scene sets no fixture, so here the query itself fails.
    TIndexesScene X(sv14);
    X.AddTable(101, QStringLiteral("T"));
    EXPECT_FALSE(X.Load->FetchIndexesAndConstraints());
    ASSERT_EQ(X.Alerts().size(), 1);
    EXPECT_TRUE(X.Alerts().at(0).startsWith("Within:Indexes, Constraints - ")) << X.Alerts().at(0).toStdString();
}

} // namespace
