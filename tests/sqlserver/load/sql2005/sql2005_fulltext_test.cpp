/*
 * Loads full-text indexes from scripted answers and checks that they reach the table or view that
 * owns them, along with their columns. The owners are added by id before the fetch, and an index
 * whose owner is not among them is passed over in silence. Settings that a server level does not
 * have stay at their empty values, which the Azure case checks against the fuller sv14 one.
 */
#include "tests/sqlserver/load/sql2005/sql2005_indexes_support.h"

#include <gtest/gtest.h>

namespace {

TEST(Sql2005IndexesFullText, IndexesGoToTheirTableOrViewWithTheirColumns) {
    TIndexesScene X(sv14);
    TSQL2014Table* Orders = X.AddTable(101, QStringLiteral("Orders"));
    TSQL2014Table* Lines = X.AddTable(102, QStringLiteral("Lines"));
    TSQLView* View = X.AddView(500, QStringLiteral("V"));
    X.Use("indexes/fulltext_sv14.fixture");
    ASSERT_TRUE(X.Load->FetchFullTextIndexes()) << X.Alerts().join(u'\n').toStdString();

    ASSERT_EQ(Orders->FullTextIndexes()->Count(), 1);
    auto* Index = Orders->FullTextIndexes()->Item<TSQL2012FullTextIndex>(0);
    ASSERT_NE(Index, nullptr);
    EXPECT_EQ(Index->Catalog, "Cat");
    EXPECT_EQ(Index->UniqueIndex, "PK_Orders");
    EXPECT_TRUE(Index->Active);
    EXPECT_EQ(Index->TrackChanges, tcAuto);
    // No stoplist id: the stoplist is off.
    EXPECT_TRUE(Index->StopListOff);
    EXPECT_EQ(Index->Stoplist, "");
    EXPECT_EQ(Index->GetFileGroup(), "FG2");
    EXPECT_EQ(Index->SearchPropertyList, "SPL");
    ASSERT_EQ(Index->FullTextColumns()->Count(), 2);
    auto* Note = Index->FullTextColumns()->Item<TSQLFullTextColumn>(0);
    auto* Doc = Index->FullTextColumns()->Item<TSQLFullTextColumn>(1);
    EXPECT_EQ(Note->ColName, "Note");
    // The column links back to the very index object that holds it and repeats the catalog name of
    // that index.
    EXPECT_EQ(Note->FullTextIndex, Index);
    EXPECT_EQ(Note->Catalog, "Cat");
    EXPECT_TRUE(Note->Semantics);
    EXPECT_EQ(Note->TypeCol, "");
    // Ext is the column that gives the document type for Doc; Note has none, so its TypeCol stays
    // empty.
    EXPECT_EQ(Doc->TypeCol, "Ext");
    EXPECT_EQ(Doc->Language, 0);
    EXPECT_FALSE(Doc->Semantics);

    auto* Other = Lines->FullTextIndexes()->Item<TSQL2012FullTextIndex>(0);
    EXPECT_EQ(Other->TrackChanges, tcOff);
    EXPECT_FALSE(Other->StopListOff);
    EXPECT_EQ(Other->Stoplist, "SL");
    EXPECT_EQ(Other->GetFileGroup(), "");
    EXPECT_EQ(Other->FullTextColumns()->Item<TSQLFullTextColumn>(0)->Language, 1031);

    // A table keeps a list of full-text indexes, a view a single one behind a pointer. The pointer
    // is checked with ASSERT because the lines below go through it.
    ASSERT_NE(View->ReadFullTextIndex(), nullptr);
    EXPECT_EQ(View->ReadFullTextIndex()->TrackChanges, tcManual);
    EXPECT_EQ(View->ReadFullTextIndex()->FullTextColumns()->Count(), 1);

    // The index of table 200, left out of the load, passes without an alert.
    EXPECT_TRUE(X.Alerts().isEmpty());
    EXPECT_EQ(X.Progress, QStringList({"Loading Full-Text Indexes 0", "Loading Full-Text Indexes 2"}));
}

TEST(Sql2005IndexesFullText, AzureV12IndexesKeepNoStoplistOrFilegroup) {
    TIndexesScene X(svAZ12);
    TSQL2014Table* Orders = X.AddTable(101, QStringLiteral("Orders"));
    X.Use("indexes/fulltext_svAZ12.fixture");
    ASSERT_TRUE(X.Load->FetchFullTextIndexes()) << X.Alerts().join(u'\n').toStdString();
    ASSERT_EQ(Orders->FullTextIndexes()->Count(), 1);
    // The item is fetched as the base type because its exact class is what the next line tests:
    // this level gives the 2008 class, where sv14 gives the 2012 one.
    auto* Index = Orders->FullTextIndexes()->Item<TSQLFullTextIndex>(0);
    EXPECT_EQ(Index->ClassType(), TSQL2008FullTextIndex::StaticClass());
    EXPECT_FALSE(static_cast<TSQL2008FullTextIndex*>(Index)->StopListOff);
    EXPECT_EQ(static_cast<TSQL2008FullTextIndex*>(Index)->FDefaultFileGroup, "");
    ASSERT_EQ(Index->FullTextColumns()->Count(), 1);
    EXPECT_FALSE(Index->FullTextColumns()->Item<TSQLFullTextColumn>(0)->Semantics);
}

TEST(Sql2005IndexesFullText, AFailureFilesItsAlert) {
    TIndexesScene X(sv14);
    X.AddTable(101, QStringLiteral("T"));
    // No fixture is set, so the query fails; the alert is filed under the stage name.
    EXPECT_FALSE(X.Load->FetchFullTextIndexes());
    ASSERT_EQ(X.Alerts().size(), 1);
    EXPECT_TRUE(X.Alerts().at(0).startsWith("Within:Full Text Indexes - ")) << X.Alerts().at(0).toStdString();
}

} // namespace
