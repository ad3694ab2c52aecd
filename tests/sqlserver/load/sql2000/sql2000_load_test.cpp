/*
 * Checks the driver around the loading families: their order, the facts it records about server
 * and database, and how it ends when something stops or fails. LoadSchema and LoadDataSchema are
 * run on scripted scenes, and the tests look at the schema, the alerts, the error message and the
 * statements sent. A load that fails or is stopped must leave no schema behind. Failing probes for
 * optional facts, in contrast, only leave default values.
 */
#include "core/base/errors.h"
#include "platform/dac/db_error.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "tests/sqlserver/load/sql2000/sql2000_load_support.h"

#include <gtest/gtest.h>

namespace {

// Installs a definitions writer for one test and takes it away again.
struct TDefsHook {
    // The hook is installed outside the scene and would stay for later tests. The destructor
    // clears it even when a failed ASSERT leaves the test early.
    explicit TDefsHook(TSQLScriptDefsHook Hook) { InstallSQLScriptDefsHook(std::move(Hook)); }
    ~TDefsHook() { InstallSQLScriptDefsHook({}); }
};

// Null when the loader holds no schema, as after a failed load, so use it only after a successful
// one.
TSQLSvrBaseSchema* SvrSchema(const TSql2000Scene& Scene) {
    return dynamic_cast<TSQLSvrBaseSchema*>(Scene.Load->Schema());
}

TEST(Sql2000LoadDriver, BothLoadsRunTheirFamiliesInOrder) {
    // The order carries meaning: columns need their tables, and FetchUDTs comes after FetchColumns
    // because it names the columns that have a user type.
    EXPECT_EQ(TSQLLoad::StepNames2000(false),
              QStringList({"FetchCatalogs", "LoadTables", "FetchColumns", "FetchFullTextIndexes", "FetchConstraints",
                           "FetchViews", "FetchProcedures", "FetchFunctions", "FetchTriggers", "FetchUDTs",
                           "FetchUsers", "FetchRoles", "FetchIndexes", "FetchForeignKeys", "FetchDependencies",
                           "FetchProperties", "FetchPermissions", "FetchDiagrams", "SortSchema"}));
    // The shorter run leaves out full-text indexes, procedures, functions, properties, permissions
    // and diagrams. The families that remain keep their relative order.
    EXPECT_EQ(TSQLLoad::StepNames2000(true),
              QStringList({"FetchCatalogs", "LoadTables", "FetchColumns", "FetchConstraints", "FetchViews",
                           "FetchTriggers", "FetchUDTs", "FetchUsers", "FetchRoles", "FetchIndexes", "FetchForeignKeys",
                           "FetchDependencies", "SortSchema"}));
}

TEST(Sql2000LoadDriver, A2000DatabaseLoadsWithItsFacts) {
    TSql2000Scene Scene;
    Scene.UseSmallDatabase();
    ASSERT_TRUE(Scene.Load->LoadSchema()) << Scene.Alerts().join(u'\n').toStdString();
    TSQLSvrBaseSchema* S = SvrSchema(Scene);
    EXPECT_EQ(S->ClassName(), "TSQL2000Schema");
    EXPECT_EQ(S->ServerName, "S");
    EXPECT_EQ(S->DatabaseName, "D");
    EXPECT_EQ(S->ServerVersion, Scene.S.Conn->ServerVerAsTxt(sv8));
    EXPECT_FALSE(S->InCompatMode);
    EXPECT_FALSE(S->FIgnoreExtendedProperties);
    EXPECT_EQ(S->DatabaseFilename, "C:\\Data\\D.mdf");
    EXPECT_EQ(S->FSchemaVersion, sv8);
    // Server and database are both at level 80 here, so the two versions agree and InCompatMode
    // stays false.
    EXPECT_EQ(S->FCompatSchemaVersion, sv8);
    EXPECT_TRUE(Scene.Alerts().isEmpty()) << Scene.Alerts().join(u'\n').toStdString();
    // The connection is closed when the load ends.
    EXPECT_FALSE(Scene.S.Scripted->Connected());
}

TEST(Sql2000LoadDriver, A2000DatabaseAtLevel70WarnsOnceAndStaysA2000Schema) {
    // A 2000 server whose database reports level 70.
    TSql2000Scene Scene(sv8, 70);
    Scene.UseSmallDatabase();
    ASSERT_TRUE(Scene.Load->LoadSchema());
    // The database's level comes first and the server's second. Comparing the whole alert list
    // below also proves that the warning comes once.
    const QString Expected = QStringLiteral("Within:Schema - D is configured as a %1 database instead of %2 database")
                                 .arg(Scene.S.Conn->ServerVerAsTxt(sv7), Scene.S.Conn->ServerVerAsTxt(sv8));
    EXPECT_EQ(Scene.Alerts(), QStringList{Expected});
    EXPECT_EQ(Scene.Load->SchemaAlerts()->AlertItem(0)->AlertType, esWarning);
    EXPECT_TRUE(SvrSchema(Scene)->InCompatMode);
    // Only the compatibility version drops to sv7; the schema class still follows the server.
    EXPECT_EQ(SvrSchema(Scene)->FCompatSchemaVersion, sv7);
    EXPECT_EQ(Scene.Load->Schema()->ClassName(), "TSQL2000Schema");
}

TEST(Sql2000LoadDriver, A70ServerIgnoresPropertiesAndFileNameWithoutAsking) {
    TSql2000Scene Scene(sv7);
    Scene.UseSmallDatabase();
    ASSERT_TRUE(Scene.Load->LoadSchema()) << Scene.Alerts().join(u'\n').toStdString();
    // On 7.0 the flag is set without a query, whereas a 2000 server is asked first.
    EXPECT_TRUE(SvrSchema(Scene)->FIgnoreExtendedProperties);
    EXPECT_TRUE(SvrSchema(Scene)->DatabaseFilename.isEmpty());
    EXPECT_FALSE(Scene.Asked("Select Count(*) From sysproperties"));
    EXPECT_FALSE(Scene.Asked("Select filename From sysfiles"));
    // A 7.0 database is at its server's level: no compatibility warning.
    EXPECT_TRUE(Scene.Alerts().isEmpty()) << Scene.Alerts().join(u'\n').toStdString();
    EXPECT_EQ(SvrSchema(Scene)->Tables()->Count(), 1);
}

TEST(Sql2000LoadDriver, FailingProbesLeaveTheLoadGoing) {
    TSql2000Scene Scene;
    // Both failures are registered before the small database, which has a working answer for the
    // file name.
    Scene.S.Fail({"Select Count(*) From sysproperties WITH (NOLOCK)"});
    Scene.S.Fail({"Select filename From sysfiles WHERE fileid = 1"});
    Scene.UseSmallDatabase();
    ASSERT_TRUE(Scene.Load->LoadSchema());
    EXPECT_TRUE(SvrSchema(Scene)->FIgnoreExtendedProperties);
    // A failed query leaves this placeholder text, while a 7.0 server, which is not asked, leaves
    // the name empty.
    EXPECT_EQ(SvrSchema(Scene)->DatabaseFilename, "Unknown filename");
    EXPECT_TRUE(Scene.Alerts().isEmpty());
}

// Asks for a stop once the columns are read.
class TStopAfterColumns : public TSQLLoad {
public:
    using TSQLLoad::TSQLLoad;
    bool FetchColumns() override {
        const bool Loaded = TSQLLoad::FetchColumns();
        // The flag is raised after the columns were read and their result is still returned. So
        // the driver itself must notice the stop between two families; no family reports a
        // failure.
        StopLoad = true;
        return Loaded;
    }
};

TEST(Sql2000LoadDriver, AStopBetweenFamiliesEndsWithoutSchema) {
    TSql2000Scene Scene;
    Scene.UseSmallDatabase();
    Scene.Load = std::make_unique<TStopAfterColumns>(Scene.S.Conn.get());
    // The replacement loader starts without the scene's options.
    Scene.Load->LoadOptions = &Scene.Options;
    EXPECT_FALSE(Scene.Load->LoadSchema());
    EXPECT_EQ(Scene.Load->Schema(), nullptr);
    // This statement belongs to a later family, so its absence shows that the run ended at the
    // stop. A requested stop is no error and raises no alert.
    EXPECT_FALSE(Scene.Asked("Select sysobjects.id, sysobjects.name as objectname"));
    EXPECT_TRUE(Scene.Alerts().isEmpty());
}

TEST(Sql2000LoadDriver, AFailingDefinitionWriterFailsTheLoad) {
    // The exception must not leave LoadSchema: the loader turns it into a false result, drops the
    // schema and reports it.
    const TDefsHook Hook([](const TSQLScriptDefsRequest&) { throw EZelvoError(QStringLiteral("writer broke")); });
    TSql2000Scene Scene;
    Scene.UseSmallDatabase();
    EXPECT_FALSE(Scene.Load->LoadSchema());
    EXPECT_EQ(Scene.Load->Schema(), nullptr);
    // The alert carries the phase and the exception's own text, while ErrorMsg below holds only a
    // general sentence.
    EXPECT_EQ(Scene.Alerts(), QStringList{"Within:Schema Generation (2000) - writer broke"});
    EXPECT_EQ(Scene.Load->SchemaAlerts()->AlertItem(0)->AlertType, esBad);
    EXPECT_EQ(Scene.Load->ErrorMsg(), "Failure during schema processing for loader");
}

TEST(Sql2000LoadDriver, TheDefinitionWriterGetsTheLoadedSchema) {
    // Both start with the opposite of what is expected, so the checks fail if the hook is never
    // called.
    TSchema* Written = nullptr;
    bool MappedDef = true;
    // The lambda writes to the locals above by reference. Hook is declared after them and is
    // therefore gone before they are.
    const TDefsHook Hook([&](const TSQLScriptDefsRequest& R) {
        Written = R.Schema;
        MappedDef = R.UseMappedDef;
    });
    TSql2000Scene Scene;
    Scene.UseSmallDatabase();
    ASSERT_TRUE(Scene.Load->LoadSchema());
    // The writer is given the loader's own schema object and not a copy.
    EXPECT_EQ(Written, Scene.Load->Schema());
    EXPECT_FALSE(MappedDef);
}

TEST(Sql2000LoadDriver, ADataLoadWithoutOptionsFails) {
    TSql2000Scene Scene;
    Scene.UseSmallDatabase();
    // Takes back the options the scene had set; the data load must report their absence as an
    // alert.
    Scene.Load->LoadOptions = nullptr;
    EXPECT_FALSE(Scene.Load->LoadDataSchema());
    EXPECT_EQ(Scene.Load->Schema(), nullptr);
    EXPECT_EQ(Scene.Alerts(), QStringList{"Within:Schema Generation for data (2000) - No options set for 2000 loader"});
    EXPECT_EQ(Scene.Load->ErrorMsg(), "Failure during schema processing for data loader");
}

TEST(Sql2000LoadDriver, ADataLoadSkipsThePropertyProbeAndTheWarning) {
    // The same setup that draws a warning from LoadSchema. A data load raises none and leaves
    // InCompatMode false.
    TSql2000Scene Scene(sv8, 70);
    Scene.UseSmallDatabase();
    ASSERT_TRUE(Scene.Load->LoadDataSchema()) << Scene.Alerts().join(u'\n').toStdString();
    EXPECT_TRUE(SvrSchema(Scene)->FIgnoreExtendedProperties);
    EXPECT_FALSE(SvrSchema(Scene)->InCompatMode);
    EXPECT_FALSE(Scene.Asked("Select Count(*) From sysproperties"));
    EXPECT_TRUE(Scene.Alerts().isEmpty());
}

TEST(Sql2000LoadDriver, SwitchingTablesOffLeavesEveryLaterFamilyWithoutTables) {
    TSql2000Scene Scene;
    Scene.UseSmallDatabase();
    // With no tables loaded the column query is pointless too, so neither statement may be sent,
    // yet the load still succeeds.
    Scene.S.Conn->WriteObjFilter("{Table}");
    ASSERT_TRUE(Scene.Load->LoadSchema());
    EXPECT_EQ(SvrSchema(Scene)->Tables()->Count(), 0);
    EXPECT_FALSE(Scene.Asked("Select sysobjects.id, sysobjects.name, User_Name"));
    EXPECT_FALSE(Scene.Asked("Select sysobjects.id, syscolumns.colid"));
    // The stand-alone defaults and rules still load.
    EXPECT_EQ(SvrSchema(Scene)->ReadDefaults()->Count(), 1);
}

TEST(Sql2000LoadDriver, AConnectionThatDoesNotOpenEndsTheLoad) {
    TSql2000Scene Scene;
    // No fixture is registered, because a failed opening ends the load before a statement is
    // needed.
    Scene.S.Scripted->FailOpenWith(EDbError(TDbErrorKind::Connect, QStringLiteral("Login failed")));
    EXPECT_FALSE(Scene.Load->LoadSchema());
    EXPECT_EQ(Scene.Load->Schema(), nullptr);
    // Only the presence of a message is required here, not its wording.
    EXPECT_FALSE(Scene.Load->ErrorMsg().isEmpty());
}

} // namespace
