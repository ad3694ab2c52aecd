/*
 * Runs FetchReplication against scripted server answers and checks what it leaves in the schema's
 * publisher information: publications, articles and subscriptions. A test builds a scene, adjusts
 * the schema, filter or stop flag, calls the fetch, then reads the lists, the alerts and the
 * statements that were asked. Publications come with their articles first and subscriptions after
 * them, so an early error shows in how far the later lists were filled. One test passes the loaded
 * schema on to the script manager to see that the stored values produce the right procedure calls.
 */
#include "sqlserver/load/sql2005_load.h"

#include "schema/sqlserver/sqlserver_replication.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "sqlserver/sync/sql_script_manager.h"
#include "tests/sqlserver/load/sql2005/sql2005_catalogs_support.h"

#include <gtest/gtest.h>

namespace {

// A publishing database of one level; Failing names statements whose first answer is an error.
struct TPublisherScene : TCatalogScene {
    explicit TPublisherScene(const char* Fixture = "replication.fixture", const QStringList& Failing = {})
        : TCatalogScene(sv16) {
        // Failures are registered before the fixture's answers, so the error is what the statement
        // meets first and a repeat of the same statement can still succeed.
        for (const QString& Statement : Failing)
            S.Fail({Statement});
        // A null Fixture leaves the catalogs unanswered, for a test that scripts its own answers.
        if (Fixture) Use((QStringLiteral("catalogs/") + QLatin1String(Fixture)).toUtf8().constData());
        // FetchReplication asks nothing while this flag is false, so the scene sets it for every
        // test and the one that needs it off clears it again.
        Schema()->FIsPublisher = true;
    }
    // Dereferences the pointer unchecked, so it must not be called once a test has reset
    // FPublisherInfo.
    TSQLRepPublish& Info() const { return *Schema()->FPublisherInfo; }
    // Covers both stages of the fetch, the article count and the stored procedure calls. The texts
    // are only the beginnings of statements: the count is really sent with a WITH (NOLOCK) tail.
    bool AskedReplication() const {
        return Asked(QStringLiteral("Select Count(*) From sysextendedarticlesview")) || Asked(QStringLiteral("exec "));
    }
};

// Four ways to have nothing to load: no publisher flag, no information object to fill, the family
// filtered out, and an article count of zero. Each of them is a success, not a failure.
TEST(Sql2005ObjectsReplication, OnlyAPublisherWithItsInformationAsksTheServer) {
    {
        TPublisherScene Scene;
        Scene.Schema()->FIsPublisher = false;
        EXPECT_TRUE(Scene.Load->FetchReplication());
        EXPECT_FALSE(Scene.AskedReplication());
    }
    {
        TPublisherScene Scene;
        // The flag stays true here, so this case depends on the missing information object alone.
        Scene.Schema()->FPublisherInfo.reset();
        EXPECT_TRUE(Scene.Load->FetchReplication());
        EXPECT_FALSE(Scene.AskedReplication());
    }
    {
        TPublisherScene Scene;
        Scene.S.Conn->WriteObjFilter(QStringLiteral("\"{Publisher Articles}\""));
        EXPECT_TRUE(Scene.Load->FetchReplication());
        EXPECT_FALSE(Scene.AskedReplication());
    }
    {
        TPublisherScene Scene(nullptr);
        // The count has to be asked to learn that it is zero, so only the procedure calls are
        // ruled out below.
        Scene.S.Answer({"Select Count(*) From sysextendedarticlesview WITH (NOLOCK)"}, {"c Int64"}, {"0"});
        EXPECT_TRUE(Scene.Load->FetchReplication());
        EXPECT_FALSE(Scene.Asked(QStringLiteral("exec ")));
    }
}

TEST(Sql2005ObjectsReplication, ActivePublicationsTheirArticlesAndSubscriptions) {
    TPublisherScene Scene;
    ASSERT_TRUE(Scene.Load->FetchReplication());
    EXPECT_TRUE(Scene.Alerts().isEmpty());
    TSQLRepPublish& Info = Scene.Info();

    // The inactive publication is left out with its articles and subscriptions.
    ASSERT_EQ(Info.ReadPubs()->Count(), 2);
    EXPECT_FALSE(Scene.Asked(QStringLiteral("exec sp_helparticle @publication=N'OldPub'")));
    EXPECT_FALSE(Scene.Asked(QStringLiteral("exec sp_helpsubscription @publication=N'OldPub'")));
    auto* Sales = Info.ReadPubs()->Item<TSQLRepPubs>(0);
    // The name is kept with its single plain quote; doubling it is left to whoever builds a
    // statement or script from it.
    EXPECT_EQ(Sales->PubName, "Sales'Pub");
    EXPECT_EQ(Sales->Status, 1);
    EXPECT_EQ(Sales->SyncMeth, 3);
    EXPECT_EQ(Sales->Description, "Sales data");
    EXPECT_TRUE(Sales->Allow_Push);
    EXPECT_FALSE(Sales->Allow_Pull);
    auto* Stock = Info.ReadPubs()->Item<TSQLRepPubs>(1);
    EXPECT_EQ(Stock->RepFreq, 1);
    EXPECT_TRUE(Stock->Description.isEmpty());
    EXPECT_TRUE(Stock->Allow_Pull);

    // Articles of all publications share one flat list in publication order: two of Sales'Pub,
    // then one of Stock. PubID and PubName are what tie an article back to its publication.
    ASSERT_EQ(Info.ReadArticles()->Count(), 3);
    auto* Orders = Info.ReadArticles()->Item<TSQLRepArticle>(0);
    EXPECT_EQ(Orders->ID, 11);
    EXPECT_EQ(Orders->PubID, 1);
    EXPECT_EQ(Orders->PubName, "Sales'Pub");
    EXPECT_EQ(Orders->ArtName, "Orders");
    EXPECT_EQ(Orders->Dest_Table, "Orders");
    EXPECT_EQ(Orders->AType, 1);
    EXPECT_EQ(Orders->Status, 25);
    EXPECT_EQ(Orders->Ins_Cmd, "CALL sp_MSins_Orders");
    EXPECT_EQ(Orders->Upd_Cmd, "SCALL sp_MSupd_Orders");
    EXPECT_TRUE(Orders->Creation_Script.isEmpty());
    EXPECT_TRUE(Orders->Vertical_Partition);
    EXPECT_EQ(Orders->Pre_Creation_Cmd, 1);
    // Kept as sixteen hex digits without a prefix; the article script puts 0x in front.
    EXPECT_EQ(Orders->SchemaOptionsStr(), "000000000803509F");
    EXPECT_EQ(Orders->Source_Table_Schema, "dbo");
    EXPECT_EQ(Orders->Source_Table, "Orders");
    EXPECT_TRUE(Orders->AutoID_Range);
    EXPECT_EQ(Orders->PubID_Range, 10000);
    EXPECT_EQ(Orders->IDent_Range, 1000);
    EXPECT_EQ(Orders->Threshold, 80);
    EXPECT_EQ(Orders->Ident_Range_Option, 1);
    EXPECT_TRUE(Orders->Fire_Triggers_On_Snapshot);
    EXPECT_EQ(Info.ReadArticles()->Item<TSQLRepArticle>(1)->Dest_Owner, "Sales");
    auto* Items = Info.ReadArticles()->Item<TSQLRepArticle>(2);
    EXPECT_EQ(Items->ID, 21);
    EXPECT_EQ(Items->PubID, 3);
    EXPECT_EQ(Items->PubName, "Stock");

    // A subscription per publication and destination database: the second article's row adds none, another
    // publication to the same database does.
    ASSERT_EQ(Info.ReadSubscriptions()->Count(), 3);
    auto* First = Info.ReadSubscriptions()->Item<TSQLRepSubs>(0);
    EXPECT_EQ(First->SubName, "SUB1");
    EXPECT_EQ(First->PubName, "Sales'Pub");
    // The subscription keeps the article of the row that created it; the later row for the second
    // article does not replace it.
    EXPECT_EQ(First->ArticleName, "Orders");
    EXPECT_EQ(First->Dest_DB, "SalesCopy");
    EXPECT_EQ(First->Status, 2);
    EXPECT_EQ(First->Sync_Type, 1);
    EXPECT_TRUE(First->Full_Sub);
    // Joined from the subscriber and the destination database: SUB1 and SalesCopy give
    // SUB1:SalesCopy.
    EXPECT_EQ(First->SrvName, "SUB1:SalesCopy");
    EXPECT_TRUE(First->Loopback);
    EXPECT_EQ(First->Login_name, "repl");
    EXPECT_EQ(First->Job_Login_name, "DOM\\agent");
    // Schedule and Expected are matched by position, so a field added to one needs its value in
    // the other and a higher loop bound. The index streamed on failure tells which field differs.
    const int Schedule[] = {First->freq_type,          First->freq_int,         First->freq_rel_int,
                            First->freq_rec_fact,      First->freq_subday,      First->freq_subday_int,
                            First->freq_act_start_day, First->freq_act_end_day, First->freq_act_start_date,
                            First->freq_act_end_date};
    const int Expected[] = {4, 1, 1, 0, 4, 5, 0, 235959, 20200131, 99991231};
    for (int I = 0; I < 10; ++I)
        EXPECT_EQ(Schedule[I], Expected[I]) << I;
    EXPECT_EQ(Info.ReadSubscriptions()->Item<TSQLRepSubs>(1)->PubName, "Stock");
    auto* Unscheduled = Info.ReadSubscriptions()->Item<TSQLRepSubs>(2);
    EXPECT_EQ(Unscheduled->SubName, "O'Hara");
    EXPECT_EQ(Unscheduled->Sub_Type, 1);
    EXPECT_EQ(Unscheduled->SecMode, 1);
    EXPECT_EQ(Unscheduled->DTS_Package_Loc, 1);
    // One sum checks the first and last schedule fields. For the scheduled subscription above it
    // would be 4 + 99991231 = 99991235.
    EXPECT_EQ(Unscheduled->freq_type + Unscheduled->freq_act_end_date, 0);
}

// Ties the loader to its consumer: three loaded subscriptions and three articles must give three
// calls each, with quotes doubled inside the literals, so O'Hara becomes N'O''Hara'.
TEST(Sql2005ObjectsReplication, TheReplicationScriptsReadWhatWasLoaded) {
    TPublisherScene Scene;
    ASSERT_TRUE(Scene.Load->FetchReplication());
    // Declared after Scene and so destroyed before it, which keeps the schema and options it is
    // given by pointer alive for its whole life.
    TSQLScriptManager Manager(Scene.Schema(), nullptr);
    Manager.WriteOptions(&Scene.Options);
    const QString Subs = Manager.DescribeCreateSubs(false);
    EXPECT_EQ(Subs.count(QLatin1String("sp_addsubscription")), 3);
    EXPECT_TRUE(Subs.contains(QLatin1String("@subscriber=N'O''Hara'")));
    const QString Articles = Manager.DescribeCreateArticles(false);
    EXPECT_EQ(Articles.count(QLatin1String("sp_addarticle")), 3);
    EXPECT_TRUE(Articles.contains(QLatin1String("@schema_option = 0x000000000803509F,")));
    EXPECT_TRUE(Articles.contains(QLatin1String("@publication = N'Sales''Pub',")));
}

TEST(Sql2005ObjectsReplication, AStopEndsThePublicationsButTheirSubscriptionsAreRead) {
    TPublisherScene Scene;
    Scene.Load->StopLoad = true;
    EXPECT_FALSE(Scene.Load->FetchReplication());
    // The second publication row and the second subscription row meet the stop.
    EXPECT_EQ(Scene.Info().ReadPubs()->Count(), 1);
    // Both articles of the first publication arrive although the stop was set beforehand, so it
    // takes effect between publication rows and not between article rows.
    EXPECT_EQ(Scene.Info().ReadArticles()->Count(), 2);
    EXPECT_EQ(Scene.Info().ReadSubscriptions()->Count(), 1);
}

// Errors here are neither reported as alerts nor turned into a false result; the only trace is
// what is absent from the lists.
TEST(Sql2005ObjectsReplication, FailuresEndTheFamilySilentlyAndKeepWhatWasRead) {
    {
        TPublisherScene Scene("replication.fixture", {"exec sp_helparticle @publication=N'Stock'"});
        EXPECT_TRUE(Scene.Load->FetchReplication());
        EXPECT_TRUE(Scene.Alerts().isEmpty());
        // Stock is counted although reading its articles failed, so a publication is in the list
        // before its articles are asked for.
        EXPECT_EQ(Scene.Info().ReadPubs()->Count(), 2);
        EXPECT_EQ(Scene.Info().ReadArticles()->Count(), 2);
        EXPECT_EQ(Scene.Info().ReadSubscriptions()->Count(), 0);
        EXPECT_FALSE(Scene.Asked(QStringLiteral("exec sp_helpsubscription")));
    }
    {
        // A subscriber the distributor cannot describe only loses its schedule.
        TPublisherScene Scene("replication.fixture", {"exec sp_helpsubscriberinfo @subscriber=N'SUB1'"});
        EXPECT_TRUE(Scene.Load->FetchReplication());
        ASSERT_EQ(Scene.Info().ReadSubscriptions()->Count(), 3);
        EXPECT_EQ(Scene.Info().ReadSubscriptions()->Item<TSQLRepSubs>(0)->freq_type, 0);
        // The second subscription has its schedule because only the first answer for SUB1 was an
        // error; the subscriber is asked about again for the next subscription.
        EXPECT_EQ(Scene.Info().ReadSubscriptions()->Item<TSQLRepSubs>(1)->freq_type, 4);
    }
}

} // namespace
