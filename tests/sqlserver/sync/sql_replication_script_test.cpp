/*
 * Fills a source schema with publisher data by hand and checks the replication scripts that the
 * manager writes from it. Subscriptions and articles are added to the publisher info, a Describe
 * call turns them into text, and the result is read from the pre, main and post scripts, either by
 * counting procedure calls or against a golden file. The names carry an apostrophe on purpose, so
 * quoting shows up in the golden texts.
 */
#include "tests/sqlserver/script/sql_table_fixture.h"

#include "schema/sqlserver/sqlserver_replication.h"
#include "sqlserver/sync/sql_script_manager.h"

using namespace SqlTableFixture;

namespace {

// The base holds the schemas and options and is built before Manager, which takes raw pointers to
// them; it is also destroyed after Manager, so those pointers stay valid throughout.
struct TReplicationRig : TTableRig {
    TSQLScriptManager Manager;

    TReplicationRig() : TTableRig(2008), Manager(Source.get(), Target.get()) {
        Manager.WriteOptions(Options.get());
        Source->FIsPublisher = true;
        // Info dereferences this pointer without a check, so it has to be filled before AddSub or
        // AddArticle is called.
        Source->FPublisherInfo = std::make_unique<TSQLRepPublish>();
        Source->DatabaseName = QStringLiteral("Sales");
    }
    TSQLRepPublish& Info() { return *Source->FPublisherInfo; }

    // The subscriber is the same for all additions; a test that needs another one changes SubName
    // on the returned item, as the test with two subscribers does.
    TSQLRepSubs* AddSub(const QString& Pub, const QString& Db) {
        auto* S = NewItem<TSQLRepSubs>(Info().ReadSubscriptions());
        S->PubName = Pub;
        S->SubName = QStringLiteral("SUBSRV");
        S->Dest_DB = Db;
        S->Sync_Type = 1;
        return S;
    }
    TSQLRepArticle* AddArticle(const QString& Name, int IdentOption) {
        auto* A = NewItem<TSQLRepArticle>(Info().ReadArticles());
        A->PubName = QStringLiteral("Pub'A");
        A->ArtName = Name;
        A->Source_Table_Schema = QStringLiteral("dbo");
        A->Source_Table = Name;
        A->Dest_Table = Name;
        A->Dest_Owner = QStringLiteral("dbo");
        A->AType = 1;
        A->Ident_Range_Option = IdentOption;
        A->PubID_Range = 10000;
        A->IDent_Range = 1000;
        A->Threshold = 80;
        return A;
    }
    // The two marker lines show in the golden file which of the three scripts a statement landed
    // in, since the split decides when it runs.
    QString All() {
        return JoinLines(Manager.PreScript()) + QStringLiteral("-- [main]\r\n") + JoinLines(Manager.Script()) +
               QStringLiteral("-- [post]\r\n") + JoinLines(Manager.PostScript());
    }
};

} // namespace

TEST(SqlReplicationScripts, SubscriptionsOncePerPublicationAndDatabase) {
    TReplicationRig Rig;
    Rig.AddSub(QStringLiteral("Pub'A"), QStringLiteral("Copy"));
    Rig.AddSub(QStringLiteral("Pub'A"), QStringLiteral("Copy"));
    Rig.AddSub(QStringLiteral("PubB"), QStringLiteral("Copy"));
    TCaseLog L;
    const QString Created = Rig.Manager.DescribeCreateSubs(false);
    EXPECT_EQ(Created, JoinLines(Rig.Manager.Script()));
    // Three entries give two calls: the first two agree in publication, subscriber and database
    // and collapse into one, and PubB adds the second.
    EXPECT_EQ(Created.count(QLatin1String("sp_addsubscription")), 2);
    EXPECT_EQ(JoinLines(Rig.Manager.PostScript()).count(QLatin1String("sp_startpublication_snapshot")), 2);
    L.Add("create subscriptions", Rig.All());
    Rig.Manager.DescribeDropSubs(false);
    L.Add("drop subscriptions", Rig.All());
    EXPECT_GOLDEN("sqlserver", "replication/subscriptions.sql", L.Text);
}

TEST(SqlReplicationScripts, EverySubscriberOfAPublicationKeepsItsSubscription) {
    TReplicationRig Rig;
    Rig.AddSub(QStringLiteral("Pub'A"), QStringLiteral("Copy"));
    Rig.AddSub(QStringLiteral("Pub'A"), QStringLiteral("Copy"))->SubName = QStringLiteral("OTHERSRV");
    const QString Created = Rig.Manager.DescribeCreateSubs(false);
    EXPECT_EQ(Created.count(QLatin1String("sp_addsubscription")), 2);
    EXPECT_TRUE(Created.contains(QLatin1String("@subscriber=N'OTHERSRV'")));
    // The snapshot is started per publication, not per subscriber: two subscriptions to the same
    // publication still give one start.
    EXPECT_EQ(JoinLines(Rig.Manager.PostScript()).count(QLatin1String("sp_startpublication_snapshot")), 1);
}

TEST(SqlReplicationScripts, ArticlesDroppedAfterTheirSubscriptionsAndAddedBack) {
    TReplicationRig Rig;
    Rig.AddSub(QStringLiteral("Pub'A"), QStringLiteral("Copy"));
    Rig.AddArticle(QStringLiteral("Orders"), 1);
    // This article differs from Orders in its identity option and has its own insert command, so
    // the golden file covers both forms.
    Rig.AddArticle(QStringLiteral("Lines"), 2)->Ins_Cmd = QStringLiteral("CALL sp_ins_Lines");
    TCaseLog L;
    Rig.Manager.DescribeDropArticles(false);
    L.Add("drop articles", Rig.All());
    Rig.Manager.DescribeCreateArticles(false);
    L.Add("create articles", Rig.All());
    EXPECT_GOLDEN("sqlserver", "replication/articles.sql", L.Text);
}

TEST(SqlReplicationScripts, AgentsAndLinksKeepPasswordsOut) {
    TReplicationRig Rig;
    NewItem<TSQLRepPubs>(Rig.Info().ReadPubs())->PubName = QStringLiteral("Pub'A");
    auto* Sub = Rig.AddSub(QStringLiteral("Pub'A"), QStringLiteral("Copy"));
    Sub->freq_type = 4;
    Sub->SecMode = 0;
    Sub->Login_name = QStringLiteral("repl");
    Sub->Job_Login_name = QStringLiteral("DOMAIN\\agent");
    Rig.Source->ServerName = QStringLiteral("PUBSRV");
    // The text goes to the manager's script, and the returned string stays empty; the golden check
    // below therefore reads Script.
    EXPECT_EQ(Rig.Manager.DescribeCreateAddAgent(Rig.Source.get(), Sub), QString());
    EXPECT_EQ(Rig.Manager.DescribeCreateSPLink(Rig.Source.get(), Sub), QString());
    EXPECT_GOLDEN("sqlserver", "replication/agent_and_link.sql", JoinLines(Rig.Manager.Script()));
}

TEST(SqlReplicationScripts, NonPublisherGetsOnlyItsComment) {
    TReplicationRig Rig;
    // The publisher info is still filled, so the flag alone has to stop the four calls.
    Rig.Source->FIsPublisher = false;
    using TCall = QString (TSQLScriptManager::*)(bool);
    for (const TCall Call : {&TSQLScriptManager::DescribeDropSubs, &TSQLScriptManager::DescribeDropArticles,
                             &TSQLScriptManager::DescribeCreateArticles, &TSQLScriptManager::DescribeCreateSubs}) {
        // Emptied before each call, so the single line counted below belongs to the call under
        // test.
        Rig.Manager.Script().clear();
        EXPECT_EQ((Rig.Manager.*Call)(false), QString());
        ASSERT_EQ(Rig.Manager.Script().size(), 1);
        EXPECT_TRUE(Rig.Manager.Script().at(0).startsWith(QLatin1String("-- This database is not")));
    }
}
