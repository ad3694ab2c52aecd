/*
 * Loads SQL and CLR triggers and checks that each lands on its parent: the table, the view or the
 * schema's own list of DDL triggers. The scene puts the parents in place first, because the
 * trigger families attach to objects already loaded. Options shape both the statement sent and the
 * values read, so the fixture has a placeholder that each test fills with the exact condition
 * lines it expects. A wrong condition therefore shows up as a failed load and not as a wrong row.
 */
#include "tests/sqlserver/load/sql2005/sql2005_code_support.h"

#include "core/options/compare_options.h"

#include <gtest/gtest.h>

namespace {

// With these options a shipped trigger is left out only at database level: is_ms_shipped 1 with
// parent_class 0 gives 1 and fails the test, while the same flag with parent_class 1 gives 0 and
// stays. The line break and the two spaces are part of the text to match.
const QString KDefaultOptionLines =
    QStringLiteral("And CAST(Case When t.is_ms_shipped = 1 AND t.parent_class = 0 Then 1\n  Else 0 end AS bit) = 0");

// The scene of the trigger fixtures: table 101 and view 201 loaded, table 150 not.
struct TTriggerScene : TCodeScene {
    // The option must be set before the load, which reads it to decide whether the order values
    // are filled.
    explicit TTriggerScene(bool IgnoreOrder) : TCodeScene(sv14) {
        Options.ReadCompareOptions()->SetIgnoreDML_TriggerOrder(IgnoreOrder);
        Orders = AddTable(101, QStringLiteral("Orders"));
        Plain = AddView(201, QStringLiteral("Plain"));
    }
    TSQL2014Trigger* TableTrigger(int Index) const { return Orders->Triggers()->Item<TSQL2014Trigger>(Index); }

    TSQLTable* Orders;
    TSQLView* Plain;
};

// The parameter is the value of the option that ignores trigger order.
class Sql2005CodeTriggerOrder : public testing::TestWithParam<bool> {};

// Whether or not the order is read, every event of a trigger counts, its first row's too.
TEST_P(Sql2005CodeTriggerOrder, EventsParentsAndOrder) {
    const bool IgnoreOrder = GetParam();
    TTriggerScene X(IgnoreOrder);
    X.UseCodeWith("triggers_sv14.fixture", QStringLiteral("{OPTIONS}"), KDefaultOptionLines);
    ASSERT_TRUE(X.Load->FetchTriggers()) << X.Alerts().join(u'\n').toStdString();
    EXPECT_TRUE(X.Alerts().isEmpty()) << X.Alerts().join(u'\n').toStdString();

    ASSERT_EQ(X.Schema()->DDLTriggers()->Count(), 1);
    auto* Ddl = X.Schema()->DDLTriggers()->Item<TSQL2014Trigger>(0);
    EXPECT_EQ(Ddl->TriggerOwner, toDB);
    EXPECT_EQ(Ddl->ObjectType, otDDLTrigger);
    EXPECT_EQ(Ddl->ReadOwner(), "");
    // The insert, update and delete flags belong to triggers on tables and views, so they stay off
    // on a DDL trigger.
    EXPECT_FALSE(Ddl->IsInsert || Ddl->IsUpdate || Ddl->IsDelete);

    // The first of these triggers has several event rows, yet it makes one object whose flags are
    // the sum of them.
    ASSERT_EQ(X.Orders->Triggers()->Count(), 2);
    TSQL2014Trigger* Ins = X.TableTrigger(0);
    EXPECT_EQ(Ins->ID, 602);
    EXPECT_EQ(Ins->TriggerOwner, toTable);
    EXPECT_EQ(Ins->TriggerType, ttSQL);
    EXPECT_EQ(Ins->ReadOwner(), "dbo");
    EXPECT_EQ(Ins->OwnerName, "Orders");
    EXPECT_TRUE(Ins->HasExtDef);
    EXPECT_TRUE(Ins->Enabled);
    EXPECT_TRUE(Ins->IsInsert && Ins->IsUpdate && Ins->IsDelete);
    // The server's text stands, though the trigger was renamed.
    EXPECT_EQ(Ins->Definition, "CREATE TRIGGER dbo.OldIns ON dbo.Orders FOR INSERT, UPDATE, DELETE AS PRINT 2");
    // The order is the first row's.
    EXPECT_EQ(Ins->FIsFirst, !IgnoreOrder);
    EXPECT_FALSE(Ins->FIsLast);
    // The event group is read together with the order, so ignoring the order leaves both group
    // fields at their empty values.
    EXPECT_EQ(Ddl->FGroupType, IgnoreOrder ? 0 : 10018);
    EXPECT_EQ(Ddl->FGroupTypeDesc, IgnoreOrder ? "" : "DDL_TABLE_EVENTS");

    TSQL2014Trigger* Off = X.TableTrigger(1);
    EXPECT_FALSE(Off->Enabled);
    EXPECT_TRUE(Off->Encrypted);
    // An encrypted trigger has no readable text, so a fixed comment stands in for the definition.
    // Its events and its enabled state still load.
    EXPECT_EQ(Off->Definition, "-- Trigger is encrypted");
    EXPECT_TRUE(Off->IsInsert);

    ASSERT_EQ(X.Plain->Triggers()->Count(), 1);
    auto* ViewTrigger = X.Plain->Triggers()->Item<TSQL2014Trigger>(0);
    // The parent kind is told apart from a table's, and the trigger goes to the view's own list.
    EXPECT_EQ(ViewTrigger->TriggerOwner, toView);
    EXPECT_TRUE(ViewTrigger->IsInsteadOf);
    EXPECT_TRUE(ViewTrigger->IsInsert);
    // Counted per trigger, not per event row.
    EXPECT_EQ(X.Progress, QStringList({"Loading Triggers 2", "Loading Triggers 4"}));
}

INSTANTIATE_TEST_SUITE_P(Order, Sql2005CodeTriggerOrder, testing::Bool(), [](const testing::TestParamInfo<bool>& I) {
    return std::string(I.param ? "OrderIgnored" : "OrderRead");
});

TEST(Sql2005CodeTriggers, ReplicationShippedAndInsteadOfSettingsGoToTheServer) {
    TTriggerScene X(false);
    X.Options.ReadTableOptions()->SetIgnoreReplicationSettings(true);
    X.Options.ReadCompareOptions()->SetIgnoreINSTEAD_Triggers(true);
    // The options become conditions in the statement, and the server does the filtering. The
    // shipped test has also lost its parent_class part, so it now covers shipped triggers at every
    // level.
    X.UseCodeWith("triggers_sv14.fixture", QStringLiteral("{OPTIONS}"),
                  QStringLiteral(" AND t.name NOT like 'sp_MSsync%'\n  And CAST(Case When t.is_ms_shipped = 1 Then 1\n"
                                 "  Else 0 end AS bit) = 0\n  And is_instead_of_trigger = 0"));
    ASSERT_TRUE(X.Load->FetchTriggers()) << X.Alerts().join(u'\n').toStdString();
    // The fixture returns the same rows as before, so this count shows that the statement matched,
    // not that rows were filtered out.
    EXPECT_EQ(X.Orders->Triggers()->Count(), 2);
}

TEST(Sql2005CodeTriggers, ClrTriggersTakeTheirEventsFromOneRow) {
    TTriggerScene X(false);
    X.UseCode("clr_triggers_sv14.fixture");
    ASSERT_TRUE(X.Load->FetchCLRTriggers()) << X.Alerts().join(u'\n').toStdString();
    ASSERT_EQ(X.Orders->Triggers()->Count(), 1);
    auto* Clr = X.Orders->Triggers()->Item<TSQLTrigger>(0);
    // CLR triggers use the base class even on sv14, so they must not be read through TableTrigger,
    // which casts to TSQL2014Trigger.
    EXPECT_EQ(Clr->ClassName(), "TSQLTrigger");
    EXPECT_EQ(Clr->TriggerType, ttCLR);
    EXPECT_TRUE(Clr->IsInsert && Clr->IsUpdate);
    EXPECT_FALSE(Clr->IsDelete);
    // There is no SQL text to hold; the assembly, class and method identify the code instead.
    EXPECT_TRUE(Clr->Definition.isEmpty());
    EXPECT_FALSE(Clr->HasExtDef);
    EXPECT_EQ(Clr->Assembly, "Clr");
    EXPECT_EQ(Clr->AssemblyClass, "Clr.Triggers");
    EXPECT_EQ(Clr->AssemblyMethod, "OnWrite");
    EXPECT_EQ(Clr->OwnerName, "Orders");
    // A null ExecuteAs costs an alert but neither the trigger nor the success of the load.
    EXPECT_EQ(X.Alerts(), QStringList({"Within:Value Assign - ExecuteAs is Null in ClrTrig"}));
}

TEST(Sql2005CodeTriggers, TheSwitchTurnsOffBothAndAFailureEndsTheFamily) {
    {
        TTriggerScene X(false);
        X.S.Conn->WriteObjFilter(QStringLiteral("{Trigger}"));
        EXPECT_TRUE(X.Load->FetchTriggers());
        EXPECT_TRUE(X.Load->FetchCLRTriggers());
        // One filter entry covers both families, and neither sends a statement.
        EXPECT_TRUE(X.S.Scripted->Asked().isEmpty());
    }
    // This scene has no fixture, so each query fails. The second family still runs after the first
    // has failed, and each reports under its own name.
    TTriggerScene X(false);
    EXPECT_FALSE(X.Load->FetchTriggers());
    EXPECT_FALSE(X.Load->FetchCLRTriggers());
    EXPECT_EQ(X.AlertsOf(esBad, QStringLiteral("Triggers")).size(), 1) << X.Alerts().join(u'\n').toStdString();
    EXPECT_EQ(X.AlertsOf(esBad, QStringLiteral("CLR Triggers")).size(), 1);
}

} // namespace
