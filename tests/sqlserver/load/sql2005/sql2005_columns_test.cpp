/*
 * Runs the column load against scripted server answers and checks the columns, alerts and progress
 * lines it leaves behind. A scene is built for one server version, then given its fixture and its
 * tables, and only then asked to fetch, since the columns are filed under tables that must already
 * be there. The type name lookup is tested on its own, without a scene.
 */
#include "sqlserver/load/sql2005/sql2005_columns.h"

#include "tests/sqlserver/load/sql2005/sql2005_tables_support.h"

#include <gtest/gtest.h>

namespace {

TEST(Sql2005TablesColumns, TypeNamesCoverTheSystemTypesOnly) {
    EXPECT_EQ(SQLSystemTypeName(34), "image");
    EXPECT_EQ(SQLSystemTypeName(56), "int");
    EXPECT_EQ(SQLSystemTypeName(231), "nvarchar");
    EXPECT_EQ(SQLSystemTypeName(256), "sysname");
    // The neighbours of known ids matter here: 33 lies just below image (34), 57 just above int
    // (56) and 257 just above sysname (256), so a lookup by range instead of by exact id would
    // show.
    for (const int Other : {-1, 0, 33, 57, 240, 257, 258})
        EXPECT_EQ(SQLSystemTypeName(Other), "") << Other;
}

TEST(Sql2005TablesColumns, FiltersAndReplicationSettingsGoToTheServer) {
    TTablesScene X(sv14);
    X.Options.ReadTableOptions()->SetIgnoreReplicationSettings(true);
    X.S.Conn->WriteColFilter(QStringLiteral("rowguid"));
    // The filter text is asked for after the filter is written, then takes the place of
    // {COLFILTER} in the fixture, so that the scripted query carries the same text as the one the
    // loader builds.
    const QString Filter = X.S.Conn->GetColFilterQuery(QStringLiteral("Col.Name"));
    ASSERT_FALSE(Filter.isEmpty());
    X.UseWith("columns_filters_sv14.fixture", QStringLiteral("{COLFILTER}"), Filter);
    X.AddTable(101, QStringLiteral("Orders"));
    TSQLTable* Tracked = X.AddTable(102, QStringLiteral("Tracked"));
    ASSERT_TRUE(X.Load->FetchColumns()) << X.Alerts().join(u'\n').toStdString();
    EXPECT_EQ(X.Table(0)->Columns()->Count(), 0);
    ASSERT_EQ(Tracked->Columns()->Count(), 2);
    EXPECT_EQ(X.Column(Tracked, 1)->ColName, "Extra");
    EXPECT_EQ(X.Progress, QStringList({"Loading Columns 1", "Loading Columns 0", "Columns Loaded 1"}));
}

TEST(Sql2005TablesColumns, AFailedCountLeavesTheNullFormsAndTheLoadGoesOn) {
    TTablesScene X(sv14);
    X.UseTables("columns_count_fails_sv14.fixture");
    TSQLTable* Tracked = X.AddTable(102, QStringLiteral("Tracked"));
    EXPECT_TRUE(X.Load->FetchColumns()) << X.Alerts().join(u'\n').toStdString();
    EXPECT_EQ(Tracked->Columns()->Count(), 2);
    EXPECT_TRUE(X.Alerts().isEmpty());
}

TEST(Sql2005TablesColumns, AFailureFilesTheStageAndHandsTheNoticeOn) {
    QStringList Notices;
    InstallLoadNoticeHook([&](const QString& Caption, const QString& Msg) { Notices << Caption + u'|' + Msg; });
    TTablesScene X(sv14);
    X.UseTables("columns_fail_sv14.fixture");
    X.AddTable(102, QStringLiteral("Tracked"));
    EXPECT_FALSE(X.Load->FetchColumns());
    // The hook holds a reference to the local Notices, so it is taken out before the first ASSERT,
    // which can return from the test early and would leave the hook with a dead list.
    InstallLoadNoticeHook({});
    ASSERT_EQ(X.Alerts().size(), 1);
    EXPECT_TRUE(X.Alerts().at(0).startsWith("Within:Columns - ")) << X.Alerts().at(0).toStdString();
    EXPECT_TRUE(X.Alerts().at(0).endsWith("Query timeout expired 7")) << X.Alerts().at(0).toStdString();
    EXPECT_EQ(X.Load->SchemaAlerts()->AlertItem(0)->AlertType, esBad);
    ASSERT_EQ(Notices.size(), 1);
    EXPECT_TRUE(Notices.at(0).startsWith("Alert|Error at 7, Cmd Timeout: ")) << Notices.at(0).toStdString();
    EXPECT_TRUE(Notices.at(0).contains(", FR:"));
    EXPECT_TRUE(Notices.at(0).endsWith("\r\nQuery timeout expired")) << Notices.at(0).toStdString();
    EXPECT_EQ(X.Progress.last(), "Columns Loaded 1");
}

} // namespace
