/*
 * Checks how FetchIndexes sorts catalog index rows into table indexes, unique constraints, user
 * statistics and view indexes. TIndexScene does without a full load: it opens the connection,
 * hands the loader a small schema built by hand and lets a test run that one family against it.
 * The tests then read the result back through the schema the loader holds. A loader subclass that
 * cancels during the table walk shows that tables and views are two successive passes.
 */
#include "core/model/base_table.h"
#include "core/model/constraint.h"
#include "core/model/general_definition.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "tests/sqlserver/load/sql2000/sql2000_load_support.h"

#include <gtest/gtest.h>

namespace {

// Two loaded tables (the first with a full-text index) and one loaded view; the index rows also name a table
// and a view that are not loaded.
struct TIndexScene {
    // V chooses both the scripted server's level and the fixture: sv7 reads indexes70.fixture, and
    // any other level reads indexes2000.fixture.
    explicit TIndexScene(TSQLServerVersion V = sv8) : Scene(V) {
        Scene.Use(V == sv7 ? "indexes70.fixture" : "indexes2000.fixture");
        // LoadSchema is not called here, so the connection has to be opened by hand before a
        // family can query.
        Scene.Load->OpenConnection(&Scene.S.Settings);
        // The loader takes over the schema, and S below is only a borrowed view of it. A 7.0 scene
        // gets a TSQL2000Schema as well.
        Scene.Load->WriteSchema(std::make_unique<TSQL2000Schema>());
        auto* S = dynamic_cast<TBaseSchema*>(Scene.Load->Schema());
        for (const auto& [ID, Name] : {std::pair{101, "Customers"}, std::pair{205, "Notes"}}) {
            auto Table = std::make_unique<TSQL2000Table>();
            Table->ID = ID;
            Table->WriteName(QLatin1String(Name));
            // The full-text index is added without a key name, so a test can see that loading the
            // primary key fills it in.
            if (ID == 101) Table->FullTextIndexes()->Add(new TSQLFullTextIndex);
            S->Tables()->Add(Table.release());
        }
        auto View = std::make_unique<TSQLView>();
        View->ID = 600;
        View->WriteName(QStringLiteral("VCust"));
        S->Views()->Add(View.release());
    }
    // Positions follow the Add order of the constructor: 0 is Customers, 1 is Notes.
    TBaseTable* Table(int I) const {
        return dynamic_cast<TBaseSchema*>(Scene.Load->Schema())->Tables()->Item<TBaseTable>(I);
    }
    TBaseView* View() const { return dynamic_cast<TBaseSchema*>(Scene.Load->Schema())->Views()->Item<TBaseView>(0); }

    TSql2000Scene Scene;
};

TEST(Sql2000Indexes, KeysIndexesAndStatisticsGoToTheirOwners) {
    TIndexScene X;
    ASSERT_TRUE(X.Scene.Load->FetchIndexes()) << X.Scene.Alerts().join(u'\n').toStdString();
    TBaseTable* Customers = X.Table(0);
    // The primary key, the plain index and the user statistics share this list. The unique key is
    // kept elsewhere, so it does not count here.
    ASSERT_EQ(Customers->Indexes()->Count(), 3);
    auto* PK = Customers->Indexes()->Item<TSQLIndex>(0);
    EXPECT_EQ(PK->IndexName(), "PK_Cust");
    EXPECT_EQ(PK->IndexType, itPrimary);
    EXPECT_TRUE(PK->IsUnique);
    EXPECT_TRUE(PK->IsClustered);
    EXPECT_EQ(PK->FillFactor, 90);
    EXPECT_TRUE(PK->PadIndex);
    EXPECT_EQ(PK->InTableView, Customers);
    // The scene left UniqueIndex unset; it now carries the name of the table's primary key.
    EXPECT_EQ(Customers->FullTextIndexes()->Item<TSQLFullTextIndex>(0)->UniqueIndex, "PK_Cust");

    auto* Index = Customers->Indexes()->Item<TSQLIndex>(1);
    EXPECT_EQ(Index->IndexType, itIndex);
    EXPECT_TRUE(Index->NoRecompute);
    EXPECT_TRUE(Index->IgnoreDupKey);
    EXPECT_EQ(Index->GetIndexGroup(), "SECOND");
    ASSERT_EQ(Index->Columns()->Count(), 2);
    // Direction is kept per column of the key. List positions start at 0 but ColPos starts at 1,
    // so item 1 has ColPos 2.
    EXPECT_EQ(Index->Columns()->Item<TConstraintCol>(0)->SortDir, sdAsc);
    EXPECT_EQ(Index->Columns()->Item<TConstraintCol>(1)->SortDir, sdDesc);
    EXPECT_EQ(Index->Columns()->Item<TConstraintCol>(1)->ColName, "Code");
    EXPECT_EQ(Index->Columns()->Item<TConstraintCol>(1)->ColPos, 2);

    // User statistics keep none of the index options the catalog reports.
    auto* Stat = Customers->Indexes()->Item<TSQLIndex>(2);
    EXPECT_TRUE(Stat->Statistic);
    EXPECT_FALSE(Stat->IsUnique || Stat->IsClustered || Stat->PadIndex || Stat->NoRecompute || Stat->IgnoreDupKey);
    EXPECT_EQ(Stat->FillFactor, 0);
    EXPECT_TRUE(Stat->GetIndexGroup().isEmpty());

    // A unique key becomes a constraint of the table, with its own fill factor and columns.
    ASSERT_EQ(Customers->Constraints()->Count(), 1);
    auto* Unique = Customers->Constraints()->Item<TSQL2000Constraint>(0);
    EXPECT_EQ(Unique->ConstraintName, "UQ_Code");
    EXPECT_EQ(Unique->ConstraintType, ctUnique);
    // This is the same number as the ID of Customers, not an id of the constraint's own.
    EXPECT_EQ(Unique->ID, 101);
    EXPECT_EQ(Unique->FillFactor, 80);
    EXPECT_EQ(Unique->Columns()->Count(), 1);

    EXPECT_EQ(X.Table(1)->Indexes()->Count(), 0);
    // View indexes come after every table row, for loaded views only.
    ASSERT_EQ(X.View()->Indexes()->Count(), 1);
    EXPECT_EQ(X.View()->Indexes()->Item<TSQLIndex>(0)->IndexName(), "IX_VCust");
    // Rows that name an unloaded table or view are passed over without an alert.
    EXPECT_TRUE(X.Scene.Alerts().isEmpty()) << X.Scene.Alerts().join(u'\n').toStdString();
}

TEST(Sql2000Indexes, A70KeyKeepsNoDirection) {
    TIndexScene X(sv7);
    ASSERT_TRUE(X.Scene.Load->FetchIndexes()) << X.Scene.Alerts().join(u'\n').toStdString();
    auto* PK = X.Table(0)->Indexes()->Item<TSQLIndex>(0);
    // Asserted, because the loop reads items 0 and 1.
    ASSERT_EQ(PK->Columns()->Count(), 2);
    for (int I = 0; I < 2; ++I)
        EXPECT_EQ(PK->Columns()->Item<TConstraintCol>(I)->SortDir, sdNA);
}

// Asks for a stop at the first report of the table walk.
class TStopAtIndexes : public TSQLLoad {
public:
    using TSQLLoad::TSQLLoad;
    // Returning true requests the stop. Other messages go on to the base class, so its own
    // cancelling still works.
    bool CancelProcess(const QString& Msg, int Count, int Total) override {
        return Msg == QLatin1String("Loading Indexes") || TSQLLoad::CancelProcess(Msg, Count, Total);
    }
};

TEST(Sql2000Indexes, AStopInTheTableWalkSkipsTheViews) {
    TIndexScene X;
    // This second loader shares the connection that the scene has already opened.
    auto Load = std::make_unique<TStopAtIndexes>(X.Scene.S.Conn.get());
    // TakeSchema moves the schema out of the scene's loader, so from here on it must be read
    // through Load and not through X.Table or X.View.
    Load->WriteSchema(X.Scene.Load->TakeSchema());
    EXPECT_FALSE(Load->FetchIndexes());
    auto* S = dynamic_cast<TBaseSchema*>(Load->Schema());
    EXPECT_EQ(S->Views()->Item<TBaseView>(0)->Indexes()->Count(), 0);
}

} // namespace
