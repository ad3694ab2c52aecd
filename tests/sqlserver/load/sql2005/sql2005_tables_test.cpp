/*
 * Runs the table, system table and table type families one at a time on small row sets that each
 * hold one awkward case, such as no rows, a null name or an unreadable row. Each test builds its
 * own TTablesScene, names a fixture for the scripted connection, calls the loader and then reads
 * the schema, the alerts and the progress texts. Those results vary independently: a bad row
 * leaves an alert on a load that returns true, while a requested stop returns false with no alert.
 */
#include "tests/sqlserver/load/sql2005/sql2005_tables_support.h"

#include <gtest/gtest.h>

namespace {

QString Joined(const QStringList& Texts) {
    return Texts.join(u'\n');
}

// Both progress calls come even when there is no row. The closing figure is 1 with nothing loaded,
// so it is not a count of tables.
TEST(Sql2005TablesRows, ADatabaseWithoutTablesLoadsNone) {
    TTablesScene X(sv11);
    X.UseTables("rows_empty_sv11.fixture");
    EXPECT_TRUE(X.Load->LoadTables());
    EXPECT_EQ(X.Schema()->Tables()->Count(), 0);
    EXPECT_EQ(X.Load->FTotalFileGroups, 1);
    EXPECT_EQ(X.Progress, QStringList({"Loading Tables 1", "Tables Loaded 1"}));
    EXPECT_TRUE(X.Alerts().isEmpty());
}

TEST(Sql2005TablesRows, FamilySwitchesLoadNothing) {
    TTablesScene X(sv14);
    // The filter lists the families to skip, and an entry works with or without quotes around it.
    X.S.Conn->WriteObjFilter(QStringLiteral("{Table}, \"{User Defined Type}\""));
    // Drops whatever was asked while the scene was set up, so that the list shows the two calls
    // below alone. A switched-off family returns true: skipping is not failing.
    X.S.Scripted->ClearAsked();
    EXPECT_TRUE(X.Load->LoadTables());
    EXPECT_TRUE(X.Load->FetchTableTypes());
    EXPECT_TRUE(X.S.Scripted->Asked().isEmpty());
    EXPECT_TRUE(X.Progress.isEmpty());
}

TEST(Sql2005TablesRows, IgnoredFilegroupsLeaveTheDefaultGroupAndNoPartitions) {
    TTablesScene X(sv14);
    static_cast<TCustomSQLSvrTableOptions*>(X.Options.ReadTableOptions())->SetIgnoreFileGroups(true);
    // A nonzero value is planted first, so the zero checked below proves that the load resets the
    // count and does not merely leave it unset.
    X.Load->FTotalFileGroups = 5;
    X.UseTables("rows_ignore_groups_sv14.fixture");
    ASSERT_TRUE(X.Load->LoadTables()) << Joined(X.Alerts()).toStdString();
    EXPECT_EQ(X.Load->FTotalFileGroups, 0);
    ASSERT_EQ(X.Schema()->Tables()->Count(), 1);
    TSQLTable* Orders = X.Table(0);
    EXPECT_EQ(Orders->ReadPartitions()->Count(), 0);
    EXPECT_EQ(Orders->DefaultFileGroup, "PRIMARY");
    // Both name the default filegroup, which the getters show as empty.
    EXPECT_EQ(Orders->GetFileGroup(), "");
    EXPECT_EQ(Orders->GetTextFileGroup(), "");
}

TEST(Sql2005TablesRows, AFailedFilegroupCountKeepsTheCountAndDropsTheJoins) {
    TTablesScene X(sv14);
    X.UseTables("rows_count_fails_sv14.fixture");
    // Failing to count the filegroups is not fatal: the table still loads, the family succeeds and
    // no alert is raised.
    EXPECT_TRUE(X.Load->LoadTables()) << Joined(X.Alerts()).toStdString();
    EXPECT_EQ(X.Load->FTotalFileGroups, 0);
    EXPECT_EQ(X.Schema()->Tables()->Count(), 1);
    EXPECT_TRUE(X.Alerts().isEmpty());
}

TEST(Sql2005TablesRows, ANullNameLoadsAsMinusOneWithOneAlert) {
    TTablesScene X(sv9);
    X.UseTables("rows_null_name_sv9.fixture");
    EXPECT_TRUE(X.Load->LoadTables());
    ASSERT_EQ(X.Schema()->Tables()->Count(), 1);
    EXPECT_EQ(X.Table(0)->ReadName(), "-1");
    EXPECT_EQ(X.Table(0)->ReadOwner(), "dbo");
    EXPECT_EQ(X.Alerts(), QStringList({"Within:Value Assign - Table Name is Null for Table ID 7"}));
    EXPECT_EQ(X.Load->SchemaAlerts()->AlertItem(0)->AlertType, esBad);
}

// A compare must not see the table as missing without being told why.
TEST(Sql2005TablesRows, ATableWhoseRowCannotBeReadIsReportedAndTheWalkGoesOn) {
    TTablesScene X(sv14);
    X.UseTables("rows_unreadable_sv14.fixture");
    // The family succeeds although one table is lost, so the alert is the only sign of the loss.
    EXPECT_TRUE(X.Load->LoadTables());
    ASSERT_EQ(X.Schema()->Tables()->Count(), 1);
    EXPECT_EQ(X.Table(0)->ReadName(), "Tracked");
    // The partition list holds just this table's own row; nothing from the unreadable table before
    // it spills over.
    EXPECT_EQ(X.Table(0)->ReadPartitions()->Count(), 1);
    ASSERT_EQ(X.Alerts().size(), 1);
    // Only the start is compared, because the text after the colon is the reason for the failure.
    EXPECT_TRUE(X.Alerts().at(0).startsWith("Within:Tables - Table ID 101 (Orders) could not be read: "))
        << X.Alerts().at(0).toStdString();
    EXPECT_EQ(X.Load->SchemaAlerts()->AlertItem(0)->AlertType, esBad);
}

TEST(Sql2005TablesRows, SystemTablesJoinTheUserTablesInIDOrder) {
    TTablesScene X(sv10);
    X.S.Settings.WriteLoadSystemDatabases(true);
    X.Schema()->FIgnoreExtendedProperties = true;
    X.UseTables("rows_system_sv10.fixture");
    ASSERT_TRUE(X.Load->LoadTables()) << Joined(X.Alerts()).toStdString();
    // IsMSShipped comes from is_ms_shipped alone.
    EXPECT_TRUE(X.Table(0)->SystemObject);
    // The check of index 0 has to come before this call, which puts table 3 in front of table 101.
    ASSERT_TRUE(X.Load->FetchSystemTables()) << Joined(X.Alerts()).toStdString();
    QList<int> IDs;
    for (TPersistent* Item : *X.Schema()->Tables())
        IDs << static_cast<TSQLTable*>(Item)->ID;
    EXPECT_EQ(IDs, QList<int>({3, 5, 101}));
    TSQLTable* Rowsets = X.TableByID(5);
    EXPECT_EQ(Rowsets->ReadName(), "sysrowsets");
    EXPECT_EQ(Rowsets->ReadOwner(), "sys");
    EXPECT_TRUE(Rowsets->SystemObject);
    // The time 08:09:10 is 29350 seconds, which is about 0.33970 of a day.
    EXPECT_NEAR(Rowsets->Modified, 44354 + (8 * 3600 + 9 * 60 + 10) / 86400.0, 1e-6);
    EXPECT_EQ(Rowsets->ClassName(), "TSQL2008Table");
    EXPECT_EQ(Rowsets->ReadPartitions()->Count(), 0);
    EXPECT_TRUE(X.Alerts().isEmpty());
}

TEST(Sql2005TablesRows, ProgressComesBeforeEverySecondRowAndAStopEndsTheWalk) {
    TTablesScene X(sv9);
    X.UseTables("rows_progress_sv9.fixture");
    EXPECT_TRUE(X.Load->LoadTables());
    // The scene's clock jumps by 1000 on each reading, so the time rule never hides a call. One
    // call comes before the walk and one before row 2; a fourth row would add "Loading Tables 4".
    EXPECT_EQ(X.Progress, QStringList({"Loading Tables 1", "Loading Tables 2", "Tables Loaded 1"}));
    X.Progress.clear();
    X.S.Settings.WriteLoadSystemDatabases(true);
    EXPECT_TRUE(X.Load->FetchSystemTables());
    EXPECT_EQ(X.Progress, QStringList({"Loading System Tables 2"}));
    EXPECT_EQ(X.Schema()->Tables()->Count(), 6);

    TTablesScene Stopped(sv9);
    Stopped.UseTables("rows_progress_sv9.fixture");
    // The second progress call is the one made before row 2, so exactly one table is in the list
    // when the walk ends.
    Stopped.StopAt = 2;
    EXPECT_FALSE(Stopped.Load->LoadTables());
    EXPECT_EQ(Stopped.Schema()->Tables()->Count(), 1);
    EXPECT_TRUE(Stopped.Alerts().isEmpty());
}

TEST(Sql2005TablesRows, TableTypesCarryTheirTables) {
    for (const TSQLServerVersion V : {sv14, svAZ12}) {
        // Names the level in any failure message, since both passes run the same lines.
        SCOPED_TRACE(int(V));
        TTablesScene X(V);
        X.UseTables(V == sv14 ? "types_sv14.fixture" : "types_svAZ12.fixture");
        ASSERT_TRUE(X.Load->FetchTableTypes());
        ASSERT_EQ(X.Schema()->UDTs()->Count(), 2);
        EXPECT_EQ(X.Load->FTotalUTT, 2);
        TSQL2008UDT* First = X.Type(0);
        EXPECT_EQ(First->ID, 259);
        EXPECT_EQ(First->UDTType, utTableType);
        EXPECT_EQ(First->ReadTable()->ID, 201);
        EXPECT_EQ(First->ReadTable()->ReadName(), "TT_A");
        // A null owner becomes an empty text, whereas a null table name becomes "-1". It costs one
        // alert, and the type is still loaded.
        EXPECT_EQ(First->ReadTable()->ReadOwner(), "");
        // Azure 12 selects the flag and keeps it off.
        EXPECT_EQ(First->ReadTable()->IsMemoryOpt, V == sv14);
        EXPECT_EQ(X.Type(1)->ReadTable()->ReadOwner(), "dbo");
        EXPECT_EQ(X.Alerts(), QStringList({"Within:Value Assign - Table Owner is Null for UDT ID 259"}));
    }
}

} // namespace
