/*
 * Checks how views and their columns are loaded from recorded fixtures, with the definition texts,
 * flags, alerts and progress that come out. The view tests call FetchViews and read the views back
 * by position. The column tests put views into the schema by hand first, because FetchViewColumns
 * attaches its rows by ID to views already there. Filters, system-object switches and stop points
 * are set on the scene before the fetch they are meant to influence.
 */
#include "tests/sqlserver/load/sql2005/sql2005_code_support.h"

#include <gtest/gtest.h>

namespace {

TEST(Sql2005CodeViews, PlainEncryptedBlankRenamedAndOwnerless) {
    TCodeScene X(sv14);
    X.UseCode("views_sv14.fixture");
    ASSERT_TRUE(X.Load->FetchViews()) << X.Alerts().join(u'\n').toStdString();
    // The view without an owner yields nothing and says nothing.
    ASSERT_EQ(X.Schema()->Views()->Count(), 4);

    TSQLView* Plain = X.View(0);
    EXPECT_EQ(Plain->ClassName(), "TSQL2012View");
    EXPECT_EQ(Plain->ID, 201);
    EXPECT_EQ(Plain->Principal, "Ann");
    // The whole part counts days and the fraction is the time of day: 03:04:05 is 11045 seconds,
    // and 11045 / 86400 is about 0.1278. The tolerance of 1e-6 day is under a tenth of a second.
    EXPECT_NEAR(Plain->Modified, 43832 + (3 * 3600 + 4 * 60 + 5) / 86400.0, 1e-6);
    EXPECT_TRUE(Plain->Quoted);
    EXPECT_FALSE(Plain->AnsiNulls);
    EXPECT_TRUE(Plain->SchemaBound && Plain->ViewMetadata && Plain->WithCheck && Plain->HasExtDef);
    EXPECT_EQ(Plain->Definition, "CREATE VIEW dbo.Plain AS SELECT 1 AS A");
    EXPECT_FALSE(Plain->Encrypted);
    EXPECT_EQ(Plain->ParentSchema, X.Schema());

    // NULL settings keep what a new view starts with.
    TSQLView* Orders = X.View(1);
    // Comparing with a new object instead of fixed values keeps the test right when the defaults
    // of the class change.
    const TSQL2012View Fresh;
    EXPECT_EQ(Orders->Quoted, Fresh.Quoted);
    EXPECT_EQ(Orders->AnsiNulls, Fresh.AnsiNulls);
    EXPECT_EQ(Orders->SchemaBound, Fresh.SchemaBound);
    EXPECT_TRUE(Orders->Encrypted);
    // With the real text hidden, the load builds a definition from the column names that still has
    // the shape of a view: one NULL per column, the same names in the header and the select list,
    // and CRLF after each line.
    EXPECT_EQ(Orders->Definition, "CREATE VIEW dbo.Orders ([Id],[Total])\r\n"
                                  "WITH ENCRYPTION\r\n"
                                  "AS\r\n"
                                  "SELECT NULL as [Id],NULL as [Total]\r\n"
                                  "-- This view is encrypted and the definition is unknown\r\n");
    // An empty text is a hidden one too; a bracket in a name is doubled and a NULL name passed over.
    TSQLView* Blank = X.View(2);
    EXPECT_TRUE(Blank->Encrypted);
    EXPECT_TRUE(Blank->Definition.startsWith("CREATE VIEW sales.Blank ([a]]b],[c])\r\n"))
        << Blank->Definition.toStdString();
    EXPECT_TRUE(Blank->Definition.contains("SELECT NULL as [a]]b],NULL as [c]\r\n"));

    TSQLView* Renamed = X.View(3);
    EXPECT_EQ(Renamed->Definition, "CREATE VIEW dbo.NewName AS SELECT 2 AS B");
    EXPECT_EQ(X.Alerts(), QStringList({"Within:Schema Generation - NewName was renamed without changing actual "
                                       "definition. This has been auto corrected."}));
    // The name in the text is replaced and the matter is filed as a warning, not as esBad; the
    // load still answers true.
    EXPECT_EQ(X.Load->SchemaAlerts()->AlertItem(0)->AlertType, esWarning);
    EXPECT_EQ(X.Progress, QStringList({"Loading Views 2", "Loading Views 4", "Views Loaded 1"}));
}

TEST(Sql2005CodeViews, ShippedViewsOnlyWhenSystemObjectsAreLoaded) {
    {
        // The inner block ends this scene before the second one is built, so no schema, switch or
        // fixture carries over.
        TCodeScene X(sv14);
        X.S.Settings.WriteLoadSystemDatabases(true);
        X.UseCode("views_system_sv14.fixture");
        ASSERT_TRUE(X.Load->FetchViews()) << X.Alerts().join(u'\n').toStdString();
        ASSERT_EQ(X.Schema()->Views()->Count(), 2);
        EXPECT_TRUE(X.View(0)->SystemObject);
        EXPECT_FALSE(X.View(1)->SystemObject);
    }
    // Extended properties ignored: the shorter mark, and an object filter opens the WHERE clause.
    TCodeScene X(sv14);
    X.S.Settings.WriteLoadSystemDatabases(true);
    X.Schema()->FIgnoreExtendedProperties = true;
    X.S.Conn->WriteObjFilter(QStringLiteral("sys%"));
    // The filter text is taken from the connection and put into the fixture at its marker, so the
    // recorded statement matches whatever wording the connection produces. An empty filter would
    // make the second half prove nothing, hence the fatal check.
    const QString Filter = X.S.Conn->GetObjFilterQuery(QStringLiteral("v.name"), QStringLiteral("s.name"));
    ASSERT_FALSE(Filter.isEmpty());
    X.UseCodeWith("views_system_sv14.fixture", QStringLiteral("{FILTER}"), Filter);
    ASSERT_TRUE(X.Load->FetchViews()) << X.Alerts().join(u'\n').toStdString();
    ASSERT_EQ(X.Schema()->Views()->Count(), 1);
    EXPECT_TRUE(X.View(0)->SystemObject);
}

TEST(Sql2005CodeViews, TheViewSwitchTurnsOffViewsAndTheirColumns) {
    TCodeScene X(sv14);
    X.S.Conn->WriteObjFilter(QStringLiteral("{View}"));
    // The view is added by hand so that the column load has something it could fill; its empty
    // column list then shows that the one switch covers both families.
    X.AddView(201, QStringLiteral("Plain"));
    EXPECT_TRUE(X.Load->FetchViews());
    EXPECT_TRUE(X.Load->FetchViewColumns());
    EXPECT_EQ(X.Schema()->Views()->Count(), 1);
    EXPECT_EQ(X.View(0)->Columns()->Count(), 0);
    EXPECT_FALSE(X.Asked(QStringLiteral("Select")));
}

TEST(Sql2005CodeViews, AFailedQueryEndsTheFamilyWithItsAlert) {
    TCodeScene X(sv14);
    // No fixture is named in this test, so the statement finds no answer and fails.
    EXPECT_FALSE(X.Load->FetchViews());
    // Both failures land in the same alert list, so each is picked out by its severity and family
    // name, not by position.
    ASSERT_EQ(X.AlertsOf(esBad, QStringLiteral("Views")).size(), 1) << X.Alerts().join(u'\n').toStdString();
    X.AddView(201, QStringLiteral("Plain"));
    EXPECT_FALSE(X.Load->FetchViewColumns());
    EXPECT_EQ(X.AlertsOf(esBad, QStringLiteral("View Columns")).size(), 1);
}

struct TViewColumnLevel {
    TSQLServerVersion Version;
    const char* Name;
    const char* ColumnClass;
    // The level reads the sparse flags, the ANSI padding and the XML collection.
    bool Sparse;
    // Also gives the expected ANSI padding of the first column. In the list below svAZ is the one
    // level where it is false.
    bool XML;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type; without it a failing case would be shown as raw bytes.
void PrintTo(const TViewColumnLevel& L, std::ostream* Os) {
    *Os << L.Name;
}

class Sql2005CodeViewColumns : public testing::TestWithParam<TViewColumnLevel> {};

TEST_P(Sql2005CodeViewColumns, ColumnsJoinTheirLoadedViews) {
    const TViewColumnLevel& L = GetParam();
    TCodeScene X(L.Version);
    // Picks the column text the statement has to contain: sv9 gets NULLs under the same names,
    // sv10 and sv19 the real columns. sv10 is named apart from the range starting at sv11, so a
    // level ordered between the two takes the NULL form.
    const bool SparseRead = L.Version == sv10 || L.Version >= sv11;
    X.UseCodeWith("view_columns.fixture", QStringLiteral("{SPARSE}"),
                  SparseRead ? QStringLiteral(", col.is_sparse, col.is_column_set, col.is_filestream")
                             : QStringLiteral(", null as is_sparse, null as is_column_set, null as is_filestream"));
    // The IDs are what the rows are joined on. 201 and 204 have rows in the fixture and 210 has
    // none, which covers a view that ends up without columns.
    TSQLView* V201 = X.AddView(201, QStringLiteral("Plain"));
    TSQLView* V204 = X.AddView(204, QStringLiteral("NewName"));
    TSQLView* V210 = X.AddView(210, QStringLiteral("NoRows"));
    ASSERT_TRUE(X.Load->FetchViewColumns()) << X.Alerts().join(u'\n').toStdString();
    ASSERT_EQ(V201->Columns()->Count(), 5);
    ASSERT_EQ(V204->Columns()->Count(), 1);
    EXPECT_EQ(V210->Columns()->Count(), 0);
    EXPECT_TRUE(X.Alerts().isEmpty());

    // A column of an alias type keeps the type's ID and its base type and leaves its own type name
    // empty. The sysname column after it is the opposite case: it has a type name and the ID -1.
    auto* Alias = V201->Columns()->Item<TSQLColumn>(0);
    EXPECT_EQ(Alias->ClassName(), L.ColumnClass);
    EXPECT_EQ(Alias->ID, 201);
    EXPECT_EQ(Alias->ColPos, 1);
    EXPECT_EQ(Alias->DataType(), "");
    EXPECT_EQ(Alias->UDTType, 257);
    EXPECT_EQ(Alias->BaseType, "nvarchar");
    EXPECT_EQ(Alias->AnsiPadded, L.XML);
    // The cast gives null for a column class not derived from TSQL2008Column. The test then reads
    // that as not sparse, so one line serves all five levels.
    auto* C2008 = dynamic_cast<TSQL2008Column*>(Alias);
    EXPECT_EQ(C2008 && C2008->IsSparse, L.Sparse);

    auto* Who = V201->Columns()->Item<TSQLColumn>(1);
    EXPECT_EQ(Who->DataType(), "sysname");
    EXPECT_EQ(Who->UDTType, -1);
    EXPECT_EQ(Who->BaseType, "nvarchar");
    EXPECT_EQ(Who->Collation, "Latin1_General_CI_AS");

    auto* Doc = V201->Columns()->Item<TSQLColumn>(2);
    auto* Content = V201->Columns()->Item<TSQLColumn>(3);
    // Where the level does not read the XML collection, both the document flag and the collection
    // name stay at their empty values, so the document column looks like the content column.
    EXPECT_EQ(Doc->IsXMLDocument, L.XML);
    EXPECT_EQ(Doc->CollectionName, L.XML ? "Coll" : "");
    EXPECT_FALSE(Content->IsXMLDocument);

    auto* Calc = V201->Columns()->Item<TSQLColumn>(4);
    EXPECT_TRUE(Calc->Computed);
    EXPECT_EQ(Calc->ComputedValue, "([a]+(1))");
    EXPECT_TRUE(Calc->Persisted);
    EXPECT_EQ(X.Progress, QStringList({"Loading View Columns 0", "Loading View Columns 2"}));
}

INSTANTIATE_TEST_SUITE_P(Levels, Sql2005CodeViewColumns,
                         testing::Values(TViewColumnLevel{sv9, "sv9", "TSQL2005Column", false, true},
                                         TViewColumnLevel{svAZ, "svAZ", "TSQLAzureColumn", false, false},
                                         TViewColumnLevel{sv10, "sv10", "TSQL2008Column", true, true},
                                         TViewColumnLevel{svAZ12, "svAZ12", "TSQLAzureColumn", false, true},
                                         TViewColumnLevel{sv19, "sv19", "TSQL2008Column", true, true}),
                         [](const testing::TestParamInfo<TViewColumnLevel>& I) { return std::string(I.param.Name); });

TEST(Sql2005CodeViews, AStopEndsTheColumnWalkAndKeepsWhatWasRead) {
    TCodeScene X(sv14);
    X.UseCodeWith("view_columns.fixture", QStringLiteral("{SPARSE}"),
                  QStringLiteral(", col.is_sparse, col.is_column_set, col.is_filestream"));
    TSQLView* V201 = X.AddView(201, QStringLiteral("Plain"));
    X.AddView(204, QStringLiteral("NewName"));
    TSQLView* V210 = X.AddView(210, QStringLiteral("NoRows"));
    // The stop falls after the first view's five columns were read and before the last view. What
    // the view in between holds is left unchecked on purpose of the two counts below, and a stop
    // files no alert.
    X.StopAt = 2;
    EXPECT_FALSE(X.Load->FetchViewColumns());
    EXPECT_EQ(V201->Columns()->Count(), 5);
    EXPECT_EQ(V210->Columns()->Count(), 0);
    EXPECT_TRUE(X.Alerts().isEmpty());
}

} // namespace
