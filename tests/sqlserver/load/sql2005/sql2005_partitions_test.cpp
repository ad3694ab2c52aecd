/*
 * Drives the partition function and partition scheme loaders against scripted catalog answers and
 * checks what they leave behind. A test builds a scene for one server version, calls a Fetch
 * method, then reads the schema's lists, the alerts and the statements that were sent. The scene
 * given no fixture stands for a server where statements fail. Filters have to be set before the
 * fetch, and list counts are asserted before items are taken by index.
 */
#include "sqlserver/load/sql2005_load.h"

#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "tests/sqlserver/load/sql2005/sql2005_catalogs_support.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Gives null unless there is exactly one parameter, so the caller's ASSERT_NE stops the test both
// on a lost parameter and on a doubled one. The function pointer itself is not checked, which is
// why the caller asserts the list count first.
TSQLParamColumn* OnlyParam(TPartitionFunction* Function) {
    if (Function->ReadParams()->Count() != 1) return nullptr;
    return Function->ReadParams()->Item<TSQLParamColumn>(0);
}

TEST(Sql2005ObjectsPartitions, BoundariesAreWrittenByTheirBaseType) {
    TCatalogScene Scene(sv16, "partition_functions.fixture");
    ASSERT_TRUE(Scene.Load->FetchPartitionFunctions());
    TBaseList* List = Scene.Schema()->ReadPartitionFunctions();
    ASSERT_EQ(List->Count(), 5); // rows of the shipped function 1 are passed over
    auto* Orders = List->Item<TPartitionFunction>(0);
    EXPECT_TRUE(Orders->RightBoundary);
    EXPECT_GT(Orders->Modified, 43000.0);
    // Boundaries are kept as one string joined by a comma and a blank; integers are written bare.
    EXPECT_EQ(Orders->RangeList, "1, 100, 1000");
    auto* Names = List->Item<TPartitionFunction>(1);
    EXPECT_FALSE(Names->RightBoundary);
    // A null boundary becomes the bare word NULL, while text gets the N prefix and has its inner
    // quotes doubled: O'Brien turns into N'O''Brien'.
    EXPECT_EQ(Names->RangeList, "NULL, N'O''Brien'");
    // Dates are quoted like text. One boundary is expected with the date alone, the other with its
    // time down to three decimals.
    EXPECT_EQ(List->Item<TPartitionFunction>(2)->RangeList, "N'2020-01-31', N'2020-01-31 10:20:30.000'");
    // The value that is no binary leaves with its separator.
    EXPECT_EQ(List->Item<TPartitionFunction>(3)->RangeList, "0x0AFF, 0x10");
    // The function whose parameter type is refused still takes its place in the list, just without
    // boundaries.
    EXPECT_TRUE(List->Item<TPartitionFunction>(4)->RangeList.isEmpty());
    // The whole list is compared, so an additional alert or a changed order fails as well.
    EXPECT_EQ(
        Scene.Alerts(),
        QStringList({"Within:pfCodes - Cannot convert a range value for Partition function pfCodes. Value ignored",
                     "Within:pfNotes - Parameters of type text for Partition functions are not valid"}));
}

TEST(Sql2005ObjectsPartitions, ParametersTakeTheirTypeNames) {
    TCatalogScene Scene(sv16, "partition_functions.fixture");
    ASSERT_TRUE(Scene.Load->FetchPartitionFunctions());
    TBaseList* List = Scene.Schema()->ReadPartitionFunctions();
    ASSERT_EQ(List->Count(), 5);
    TSQLParamColumn* Alias = OnlyParam(List->Item<TPartitionFunction>(0));
    ASSERT_NE(Alias, nullptr);
    // For an alias type DataType carries the alias name and BaseType the system type beneath it;
    // precision 10 and size 4 are those of int.
    EXPECT_EQ(Alias->DataType(), "OrderNumber");
    EXPECT_EQ(Alias->BaseType, "int");
    EXPECT_EQ(Alias->Precision, 10);
    EXPECT_EQ(Alias->RawSize(), 4);
    EXPECT_FALSE(Alias->ReturnParam);
    // A partition function's parameter has a type but no name, so an empty ColName is right here.
    EXPECT_TRUE(Alias->ColName.isEmpty());
    TSQLParamColumn* Text = OnlyParam(List->Item<TPartitionFunction>(1));
    ASSERT_NE(Text, nullptr);
    EXPECT_EQ(Text->DataType(), "nvarchar");
    EXPECT_EQ(Text->Collation, "Latin1_General_CI_AS");
    EXPECT_EQ(Text->RawSize(), 100);
    // Without a type row the name comes from the system type table.
    TSQLParamColumn* Date = OnlyParam(List->Item<TPartitionFunction>(2));
    ASSERT_NE(Date, nullptr);
    EXPECT_EQ(Date->DataType(), "datetime");
    // With no type row to point to, UDTType is expected to be -1.
    EXPECT_EQ(Date->UDTType, -1);
    EXPECT_EQ(Date->Scale, 3);
    EXPECT_TRUE(Date->Collation.isEmpty());
    // A type partitioning refuses stays, with the warning of the other test.
    TSQLParamColumn* Notes = OnlyParam(List->Item<TPartitionFunction>(4));
    ASSERT_NE(Notes, nullptr);
    EXPECT_EQ(Notes->BaseType, "text");
}

TEST(Sql2005ObjectsPartitions, SchemesListTheirFileGroupsInDestinationOrder) {
    TCatalogScene Scene(sv16, "partition_schemes.fixture");
    ASSERT_TRUE(Scene.Load->FetchPartitionSchemes());
    TBaseList* List = Scene.Schema()->ReadPartitionSchemes();
    ASSERT_EQ(List->Count(), 2);
    auto* Orders = List->Item<TPartitionScheme>(0);
    EXPECT_EQ(Orders->ID, 65601);
    EXPECT_EQ(Orders->FunctionName, "pfOrders");
    // A file group is repeated for each partition it serves, so the names must not be reduced to
    // distinct ones. Three boundaries such as 1, 100, 1000 cut a table into four partitions, which
    // need four destinations.
    EXPECT_EQ(Orders->FileGroups, "PRIMARY, PRIMARY, PRIMARY, PRIMARY");
    auto* Names = List->Item<TPartitionScheme>(1);
    // A null function name costs an alert but not the scheme: it stays in the list with its file
    // groups.
    EXPECT_TRUE(Names->FunctionName.isEmpty());
    EXPECT_EQ(Names->FileGroups, "Names1, Names2");
    EXPECT_EQ(Scene.Alerts(), QStringList{"Within:Value Assign - FunctionName is Null in psNames"});
}

TEST(Sql2005ObjectsPartitions, FailuresAreAlertedAndEndTheLoad) {
    TCatalogScene Scene(sv16); // every statement fails
    EXPECT_FALSE(Scene.Load->FetchPartitionFunctions());
    EXPECT_FALSE(Scene.Load->FetchPartitionSchemes());
    // One alert per family: the second fetch still runs after the first has failed and reports its
    // own.
    ASSERT_EQ(Scene.Alerts().size(), 2);
    EXPECT_TRUE(Scene.Alerts().at(0).startsWith("Within:Partition Functions - "));
    EXPECT_TRUE(Scene.Alerts().at(1).startsWith("Within:Partition Schemes - "));
}

TEST(Sql2005ObjectsPartitions, TheFamilySwitchesLoadNothing) {
    TCatalogScene Scene(sv16, "partition_functions.fixture");
    Scene.S.Conn->WriteObjFilter(QStringLiteral("{PartitionFunctions}, {PartitionScheme}"));
    // A family switched off by the filter counts as success, so the result is true although
    // nothing was asked.
    EXPECT_TRUE(Scene.Load->FetchPartitionFunctions());
    EXPECT_TRUE(Scene.Load->FetchPartitionSchemes());
    EXPECT_FALSE(Scene.Asked(QStringLiteral("SELECT function_id")));
    EXPECT_FALSE(Scene.Asked(QStringLiteral("SELECT s.data_space_id")));
    EXPECT_EQ(Scene.Schema()->ReadPartitionFunctions()->Count(), 0);
    EXPECT_TRUE(Scene.Alerts().isEmpty());
}

// One server level, with whether its main queries are expected to filter on is_system=0.
struct TPartitionLevelCase {
    const char* Name;
    TSQLServerVersion Version;
    bool SystemMark;
};

// GoogleTest finds this overload through the namespace of the type, so it has to stay beside the
// struct; without it a failing case would print as raw bytes.
void PrintTo(const TPartitionLevelCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class Sql2005ObjectsPartitionLevels : public testing::TestWithParam<TPartitionLevelCase> {};

// An empty database asks only the main queries; shipped objects carry their mark from 2012 and Azure v12 on.
TEST_P(Sql2005ObjectsPartitionLevels, MainQueriesOnly) {
    const TPartitionLevelCase& C = GetParam();
    TCatalogScene Scene(C.Version, "empty.fixture");
    ASSERT_TRUE(Scene.Load->FetchPartitionFunctions());
    ASSERT_TRUE(Scene.Load->FetchPartitionSchemes());
    // Counted because the checks sit inside a loop: if neither main query were sent, the loop
    // alone would pass.
    int Main = 0;
    for (const QString& Statement : Scene.S.Scripted->Asked()) {
        if (!Statement.startsWith(QLatin1String("SELECT function_id")) &&
            !Statement.startsWith(QLatin1String("SELECT s.data_space_id")))
            continue;
        ++Main;
        // Comparing with SystemMark tests both directions: the filter must be there on the newer
        // levels and must be absent on the older ones.
        EXPECT_EQ(Statement.contains(QLatin1String("is_system=0")), C.SystemMark) << Statement.toStdString();
    }
    EXPECT_EQ(Main, 2);
    // The follow-up queries are skipped once the main query has brought no rows.
    EXPECT_FALSE(Scene.Asked(QStringLiteral("Select p.function_id")));
    EXPECT_FALSE(Scene.Asked(QStringLiteral("Select dds.partition_scheme_id")));
    EXPECT_EQ(Scene.Schema()->ReadPartitionFunctions()->Count(), 0);
    EXPECT_EQ(Scene.Schema()->ReadPartitionSchemes()->Count(), 0);
}

// Azure is listed twice because its two levels differ: svAZ goes without the filter, svAZ12 has
// it.
const TPartitionLevelCase KPartitionLevels[] = {
    {"Sql2005", sv9, false},   {"Sql2008", sv10, false}, {"Azure", svAZ, false},
    {"Azure12", svAZ12, true}, {"Sql2012", sv11, true},  {"Sql2019", sv19, true},
};

INSTANTIATE_TEST_SUITE_P(Levels, Sql2005ObjectsPartitionLevels, testing::ValuesIn(KPartitionLevels),
                         [](const testing::TestParamInfo<TPartitionLevelCase>& I) {
                             // The name becomes part of the test's name, so it must be unique in
                             // the table and hold only letters, digits or underscores.
                             return std::string(I.param.Name);
                         });

} // namespace
