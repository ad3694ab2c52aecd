/*
 * Checks how stored procedures and their numbered copies are loaded. FetchProcedures fills the
 * schema's list, and FetchNumberedProcedures then hangs the copies on the procedures already
 * there, so it has to run second. The server version decides which class is created and whether
 * numbered copies are asked for at all. Settings and filters are written before the fixture is put
 * to use and the fetches run.
 */
#include "tests/sqlserver/load/sql2005/sql2005_code_support.h"

#include <gtest/gtest.h>

namespace {

// Index is the place in the loaded list, not the procedure's id. It is not checked here, so tests
// assert the count first.
TSQLStoredProcedure* Procedure(const TCodeScene& X, int Index) {
    return X.Schema()->Procedures()->Item<TSQLStoredProcedure>(Index);
}

TEST(Sql2005CodeProcedures, PlainEncryptedOwnerlessAndNumbered) {
    TCodeScene X(sv14);
    X.UseCode("procedures_sv14.fixture");
    ASSERT_TRUE(X.Load->FetchProcedures()) << X.Alerts().join(u'\n').toStdString();
    ASSERT_TRUE(X.Load->FetchNumberedProcedures()) << X.Alerts().join(u'\n').toStdString();
    EXPECT_TRUE(X.Alerts().isEmpty()) << X.Alerts().join(u'\n').toStdString();
    ASSERT_EQ(X.Schema()->Procedures()->Count(), 3);

    // The cast doubles as a check that version sv14 creates the 2014 class, the one that is asked
    // for NativeCompile here.
    auto* Plain = dynamic_cast<TSQL2014StoredProcedure*>(Procedure(X, 0));
    ASSERT_NE(Plain, nullptr);
    EXPECT_EQ(Plain->ID, 301);
    EXPECT_EQ(Plain->Principal, "Ann");
    EXPECT_TRUE(Plain->Quoted);
    EXPECT_FALSE(Plain->AnsiNulls);
    EXPECT_TRUE(Plain->NativeCompile);
    EXPECT_TRUE(Plain->HasExtDef);
    EXPECT_EQ(Plain->ParentSchema, X.Schema());
    EXPECT_EQ(Plain->Definition, "CREATE PROCEDURE dbo.Plain AS SELECT 1");
    // The type follows from the copies: a procedure that received some turns to ptNumbered, while
    // 304 without any stays ptSQL.
    EXPECT_EQ(Plain->ProcedureType, ptNumbered);
    TBaseList* Numbered = Plain->ReadNumberedProcedures();
    ASSERT_EQ(Numbered->Count(), 2);
    // A copy's id is its number within the group, not an object id: 3 belongs to the text
    // dbo.Plain;3.
    EXPECT_EQ(Numbered->Item<TSQLStoredProcedure>(0)->ID, 2);
    EXPECT_EQ(Numbered->Item<TSQLStoredProcedure>(1)->ID, 3);
    EXPECT_EQ(Numbered->Item<TSQLStoredProcedure>(1)->Definition, "CREATE PROCEDURE dbo.Plain;3 AS SELECT 3");
    EXPECT_EQ(Numbered->Item<TSQLStoredProcedure>(1)->ProcedureType, ptNumbered);

    TSQLStoredProcedure* Hidden = Procedure(X, 1);
    // An encrypted procedure has no readable text, so a fixed remark takes its place; the flag is
    // what tells it apart.
    EXPECT_EQ(Hidden->Definition, "-- Procedure is Encrypted");
    EXPECT_TRUE(Hidden->Encrypted);
    ASSERT_EQ(Hidden->ReadNumberedProcedures()->Count(), 1);
    EXPECT_TRUE(Hidden->ReadNumberedProcedures()->Item<TSQLStoredProcedure>(0)->Encrypted);

    // The ownerless 303 is left out; 304 has no numbered copies.
    EXPECT_EQ(Procedure(X, 2)->ID, 304);
    EXPECT_EQ(Procedure(X, 2)->ProcedureType, ptSQL);
    EXPECT_FALSE(Procedure(X, 2)->NativeCompile);
    // Progress counts rows read, not procedures kept: it reaches 4 although only three are in the
    // list, as the ownerless one was read too.
    EXPECT_EQ(X.Progress, QStringList({"Loading Procedures 2", "Loading Procedures 4", "Procedures Loaded 1",
                                       "Loading Numbered Procedures 0", "Loading Numbered Procedures 2"}));
}

TEST(Sql2005CodeProcedures, SystemProceduresReplicationAndARefusedNumberedView) {
    TCodeScene X(sv11);
    X.S.Settings.WriteLoadSystemDatabases(true);
    X.Options.ReadTableOptions()->SetIgnoreReplicationSettings(true);
    X.UseCode("procedures_system_sv11.fixture");
    ASSERT_TRUE(X.Load->FetchProcedures()) << X.Alerts().join(u'\n').toStdString();
    // The refusal is no error: the procedures keep no numbered copies.
    EXPECT_TRUE(X.Load->FetchNumberedProcedures());
    EXPECT_TRUE(X.Alerts().isEmpty()) << X.Alerts().join(u'\n').toStdString();
    ASSERT_EQ(X.Schema()->Procedures()->Count(), 2);
    // At sv11 the older class is created, so the version rather than the data picks it.
    EXPECT_EQ(Procedure(X, 0)->ClassName(), "TSQL2005StoredProcedure");
    EXPECT_TRUE(Procedure(X, 0)->SystemObject);
    EXPECT_FALSE(Procedure(X, 1)->SystemObject);
    EXPECT_EQ(Procedure(X, 1)->ProcedureType, ptSQL);
}

TEST(Sql2005CodeProcedures, AzureReadsNoNumberedProcedures) {
    TCodeScene X(svAZ12);
    // Must come before GetObjFilterQuery below, which builds its clause from this filter. The
    // clause replaces {FILTER} in the fixture, so the scripted statement agrees with the one the
    // loader sends.
    X.S.Conn->WriteObjFilter(QStringLiteral("Pl%"));
    X.UseCodeWith("procedures_filter_azure12.fixture", QStringLiteral("{FILTER}"),
                  X.S.Conn->GetObjFilterQuery(QStringLiteral("p.name"), QStringLiteral("s.name")));
    ASSERT_TRUE(X.Load->FetchProcedures()) << X.Alerts().join(u'\n').toStdString();
    EXPECT_TRUE(X.Load->FetchNumberedProcedures());
    ASSERT_EQ(X.Schema()->Procedures()->Count(), 1);
    EXPECT_EQ(Procedure(X, 0)->ClassName(), "TSQLAzureStoredProcedure");
    // Success on Azure means that the numbered query was never sent, not that it came back empty.
    EXPECT_FALSE(X.Asked(QStringLiteral("Select np.")));
}

TEST(Sql2005CodeProcedures, TheSwitchLeavesTheNumberedWalkNothingAndAFailureEndsTheFamily) {
    {
        TCodeScene X(sv14);
        X.S.Conn->WriteObjFilter(QStringLiteral("\"{Stored Procedure}\""));
        X.UseCode("procedures_sv14.fixture");
        EXPECT_TRUE(X.Load->FetchProcedures());
        EXPECT_TRUE(X.Load->FetchNumberedProcedures());
        EXPECT_EQ(X.Schema()->Procedures()->Count(), 0);
        EXPECT_FALSE(X.Asked(QStringLiteral("Select p.")));
        // The switch covers the main query only. The numbered query still runs, and its rows find
        // no procedure to join, which is no error.
        EXPECT_TRUE(X.Asked(QStringLiteral("Select np.")));
    }
    TCodeScene X(sv14);
    EXPECT_FALSE(X.Load->FetchProcedures());
    EXPECT_EQ(X.AlertsOf(esBad, QStringLiteral("Procedures")).size(), 1) << X.Alerts().join(u'\n').toStdString();
    // The closing progress line appears even when the query has failed.
    EXPECT_EQ(X.Progress.last(), "Procedures Loaded 1");
}

} // namespace
