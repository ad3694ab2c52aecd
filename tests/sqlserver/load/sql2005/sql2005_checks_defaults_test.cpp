/*
 * Checks the fetches of defaults, rules and check constraints, which complete tables, columns and
 * table types that are already in the schema. A test either runs the real table, type and column
 * fetches through LoadUpToColumns or adds bare tables and types by ID. Options, settings and
 * filters are set before the fetch they are meant to change.
 */
#include "tests/sqlserver/load/sql2005/sql2005_tables_support.h"

#include <gtest/gtest.h>

namespace {

// The small sv14 database up to its columns, for the families that complete them.
void LoadUpToColumns(TTablesScene& X) {
    X.UseTables("tables_sv14.fixture");
    // The order matters: columns attach to tables and table types, so both have to be loaded
    // first.
    ASSERT_TRUE(X.Load->LoadTables());
    ASSERT_TRUE(X.Load->FetchTableTypes());
    ASSERT_TRUE(X.Load->FetchColumns());
}

TEST(Sql2005TablesDefaults, IgnoredSystemNamesReadAsEmpty) {
    TTablesScene X(sv14);
    // Set before any fetch, so it applies to the column family as well as to the defaults.
    X.Options.ReadTableOptions()->SetIgnoreSystemDefaultNames(true);
    LoadUpToColumns(X);
    ASSERT_TRUE(X.Load->FetchDefaults());
    TSQLColumn* Gen = X.Column(X.TableByID(101), 12);
    EXPECT_TRUE(Gen->DefaultNameIsSys);
    EXPECT_FALSE(Gen->AllowDefaultName);
    // Only the name and owner of a system-named default are blanked; its value stays. Qty below
    // has a name of its own and keeps it.
    EXPECT_EQ(Gen->ReadDefaultName(), "");
    EXPECT_EQ(Gen->ReadDefaultOwner(), "");
    EXPECT_EQ(Gen->DefaultValue, "((1))");
    TSQLColumn* Qty = X.Column(X.TableByID(101), 10);
    EXPECT_TRUE(Qty->AllowDefaultName);
    EXPECT_EQ(Qty->ReadDefaultName(), "DF_Orders_Qty");
}

TEST(Sql2005TablesDefaults, FamilySwitchesSkipDefaultsAndRulesWithTheirCompletion) {
    TTablesScene X(sv14);
    LoadUpToColumns(X);
    // Switched off only after the columns are loaded, so that what the column family wrote can be
    // checked on its own.
    X.S.Conn->WriteObjFilter(QStringLiteral("{Default}, {Rule}"));
    // Drops the statements of the earlier stages; whatever is listed afterwards would come from
    // the two fetches below.
    X.S.Scripted->ClearAsked();
    EXPECT_TRUE(X.Load->FetchDefaults());
    EXPECT_TRUE(X.Load->FetchRules());
    EXPECT_TRUE(X.S.Scripted->Asked().isEmpty());
    EXPECT_EQ(X.Schema()->ReadDefaults()->Count(), 0);
    EXPECT_EQ(X.Schema()->ReadRules()->Count(), 0);
    // The column family's names stay.
    TSQLColumn* Flag = X.Column(X.TableByID(101), 11);
    EXPECT_EQ(Flag->ReadDefaultName(), "DefZero");
    // With the defaults fetch skipped, the value remains the name of the bound default and not its
    // expression.
    EXPECT_EQ(Flag->DefaultValue, "[dbo].[DefZero]");
    EXPECT_EQ(Flag->RuleName, "R_Pos");
}

TEST(Sql2005TablesDefaults, AFailureNamesItsStageAndTheCommandTimeout) {
    TTablesScene X(sv14);
    X.UseTables("defaults_fail_sv14.fixture");
    EXPECT_FALSE(X.Load->FetchDefaults());
    ASSERT_EQ(X.Alerts().size(), 1);
    // The alert ends with the stage and the timeout; a timeout of 30 would give " :2 30". It is
    // read from the connection so the test does not depend on a fixed setting.
    const QString Expected = QStringLiteral(" :2 %1").arg(X.S.Conn->CommandTimeout());
    EXPECT_TRUE(X.Alerts().at(0).startsWith("Within:Defaults - ")) << X.Alerts().at(0).toStdString();
    EXPECT_TRUE(X.Alerts().at(0).contains("Lock request time out period exceeded")) << X.Alerts().at(0).toStdString();
    EXPECT_TRUE(X.Alerts().at(0).endsWith(Expected)) << X.Alerts().at(0).toStdString();
}

// With system objects loaded the families read sys.all_objects and keep shipped objects; the fixture holds the texts.
TEST(Sql2005TablesDefaults, SystemObjectsUseTheAllObjectsForms) {
    TTablesScene X(sv14);
    X.S.Settings.WriteLoadSystemDatabases(true);
    X.UseTables("system_forms_sv14.fixture");
    X.AddTable(100, QStringLiteral("T100"));
    X.AddTableType(259, 300);
    EXPECT_TRUE(X.Load->FetchColumns()) << X.Alerts().join(u'\n').toStdString();
    EXPECT_TRUE(X.Load->FetchDefaults()) << X.Alerts().join(u'\n').toStdString();
    EXPECT_TRUE(X.Load->FetchCheckConstraints()) << X.Alerts().join(u'\n').toStdString();
    // A statement in another form would find no answer in the fixture and file an alert.
    EXPECT_TRUE(X.Alerts().isEmpty());
}

TEST(Sql2005TablesChecks, NotForReplicationChecksAreLeftToTheServer) {
    TTablesScene X(sv14);
    X.Options.ReadTableOptions()->SetIgnoreReplicationSettings(true);
    X.UseTables("checks_norepl_sv14.fixture");
    TSQLTable* Table = X.AddTable(100, QStringLiteral("T100"));
    ASSERT_TRUE(X.Load->FetchCheckConstraints());
    // ASSERT guards the Item call below, which needs the one remaining check.
    ASSERT_EQ(Table->CheckConstraints()->Count(), 1);
    EXPECT_EQ(Table->CheckConstraints()->Item<TConstraint>(0)->CheckClause, "([a]>(0))");
}

// Skipping the checks of a table the load left out must not run on into the table-type rows.
TEST(Sql2005TablesChecks, TableTypeChecksSurviveATableWithoutChecks) {
    TTablesScene X(sv14);
    X.UseTables("checks_types_sv14.fixture");
    TSQLTable* First = X.AddTable(100, QStringLiteral("T100"));
    // Table 500 has no checks. The search for it passes the rows of a table that is not in the
    // schema, and has to stop before the table-type rows or CK_Type would be lost.
    TSQLTable* Last = X.AddTable(500, QStringLiteral("T500"));
    TSQL2008UDT* Type = X.AddTableType(259, 300);
    ASSERT_TRUE(X.Load->FetchCheckConstraints());
    EXPECT_EQ(First->CheckConstraints()->Count(), 1);
    EXPECT_EQ(Last->CheckConstraints()->Count(), 0);
    ASSERT_EQ(Type->ReadTable()->CheckConstraints()->Count(), 1);
    EXPECT_EQ(Type->ReadTable()->CheckConstraints()->Item<TConstraint>(0)->ConstraintName, "CK_Type");
    EXPECT_EQ(X.Progress, QStringList({"Loading Check Constraints 0", "Loading Check Constraints 0"}));
}

TEST(Sql2005TablesChecks, AFailureFilesItsAlert) {
    TTablesScene X(sv14);
    X.UseTables("checks_fail_sv14.fixture");
    X.AddTable(100, QStringLiteral("T100"));
    // A failure returns false even with a table waiting for its checks, and files a single alert
    // under the family name.
    EXPECT_FALSE(X.Load->FetchCheckConstraints());
    ASSERT_EQ(X.Alerts().size(), 1);
    EXPECT_TRUE(X.Alerts().at(0).startsWith("Within:Check Constraints - ")) << X.Alerts().at(0).toStdString();
}

} // namespace
