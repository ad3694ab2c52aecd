/*
 * Drives the SQL Server loader's shared steps without a server. A scene holds a scripted
 * connection, the options and a loader for one server level. A test queues a catalog row or puts a
 * schema into the loader, calls one step, then checks the model objects it filled. Refusals show
 * in two places: a false result with ErrorMsg, and entries in SchemaAlerts with their severity.
 */
#include "sqlserver/load/sql_load.h"

#include "core/settings/base_connection.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "schema/sqlserver/sqlserver_types.h"
#include "tests/connect/load_frame_support.h"
#include "tests/sqlserver/load/sql2005_load_support.h"

#include <gtest/gtest.h>

namespace {

// Compared whole with ErrorMsg, so the spelling must stay in step with the loader's message,
// letter for letter.
const QString KWrongKind =
    QStringLiteral("The connection is not a type that is expected. Following an error of this type we recommed either "
                   "check for updates or reinstall.");

// A catalog row of the common object columns: id, name, owner, quoted, ansi nulls, system flag.
void AnswerObjectRow(TSql2005Scene& Scene, const QString& Row) {
    // The answer is found by its statement text, so these words must match the SQL added below.
    // The row's values fill the columns in the order declared here.
    Scene.S.Answer({"select object row"},
                   {"id Int32", "name WideString", "owner WideString", "q Int32", "a Int32", "sys Int32"}, {Row});
    // ReadObjectRow is given no query and reads the loader's own, so the row has to be open on Q()
    // before a test calls it.
    TDbQuery* Q = Scene.Load->Q();
    Q->SQL() << QStringLiteral("select object row");
    Q->Open();
}

TEST(Sql2005DriverCore, ReadObjectRowFillsTheCommonColumns) {
    TSql2005Scene Scene(sv16);
    AnswerObjectRow(Scene, "7 \"v\" \"dbo\" 1 0 1");
    TSQL2005View View;
    // The row has no definition column; the old text is planted to show that reading a row clears
    // it.
    View.Definition = QStringLiteral("old");
    ASSERT_TRUE(Scene.Load->ReadObjectRow(&View, "View", 5));
    EXPECT_EQ(View.ID, 7);
    EXPECT_EQ(View.ReadName(), "v");
    EXPECT_EQ(View.ReadOwner(), "dbo");
    EXPECT_TRUE(View.Definition.isEmpty());
    EXPECT_TRUE(View.Quoted);
    EXPECT_FALSE(View.AnsiNulls);
    EXPECT_TRUE(View.SystemObject);
}

TEST(Sql2005DriverCore, ReadObjectRowOfATypeSetsOnlyTheNames) {
    TSql2005Scene Scene(sv16);
    AnswerObjectRow(Scene, "8 \"Money\" \"dbo\" 1 1 1");
    TSQL2008UDT Type;
    // The row's sys flag is 1, so a value still false afterwards proves that the flag is not
    // copied for a type.
    Type.SystemObject = false;
    ASSERT_TRUE(Scene.Load->ReadObjectRow(&Type, "User Defined Type", 0));
    EXPECT_EQ(Type.ID, 8);
    EXPECT_EQ(Type.ReadName(), "Money");
    EXPECT_FALSE(Type.SystemObject);
    EXPECT_EQ(Scene.Load->SchemaAlerts()->Count(), 0);
}

TEST(Sql2005DriverCore, ANullViewNameFilesOneAlert) {
    TSql2005Scene Scene(sv16);
    AnswerObjectRow(Scene, "9 NULL \"dbo\" 0 0 0");
    TSQL2005View View;
    // A null name does not stop the read: the call succeeds, the name stays empty and one esBad
    // alert is filed, worded with the kind passed in here.
    ASSERT_TRUE(Scene.Load->ReadObjectRow(&View, "View", 5));
    EXPECT_TRUE(View.ReadName().isEmpty());
    EXPECT_EQ(Scene.Alerts(), QStringList{"Within:Value Assign - Name is Null for a View"});
    EXPECT_EQ(Scene.Load->SchemaAlerts()->AlertItem(0)->AlertType, esBad);
}

TEST(Sql2005DriverCore, OpenConnectionRefusesAnotherServerKind) {
    TSql2005Scene Scene(sv16);
    TOracleConnection Oracle;
    EXPECT_FALSE(Scene.Load->OpenConnection(&Oracle));
    EXPECT_EQ(Scene.Load->ErrorMsg(), KWrongKind);
    ASSERT_EQ(Scene.Load->SchemaAlerts()->Count(), 1);
    EXPECT_EQ(Scene.Load->SchemaAlerts()->AlertItem(0)->AlertType, esFatal);
    // A null connection is refused too but files no alert, so the count stays at the one left by
    // the Oracle attempt.
    EXPECT_FALSE(Scene.Load->OpenConnection(nullptr));
    EXPECT_EQ(Scene.Load->SchemaAlerts()->Count(), 1);
}

TEST(Sql2005DriverCore, ALoaderOnAnotherKindOfConnectionFailsCleanly) {
    TScriptedDbConnection Db;
    TDacPhysicalConnect Other(Db);
    TSQLLoad Load(&Other);
    EXPECT_EQ(Load.PhysicalConnect, nullptr);
    // These settings are of the right kind, so the refusal comes from the physical connection that
    // the loader could not take.
    TSQLConnection Settings;
    EXPECT_FALSE(Load.OpenConnection(&Settings));
    EXPECT_EQ(Load.ErrorMsg(), KWrongKind);
    EXPECT_EQ(Load.SchemaAlerts()->AlertItem(0)->AlertType, esFatal);
    // With PhysicalConnect null, these calls must answer false or null instead of reaching through
    // it.
    EXPECT_FALSE(Load.IsSupported());
    EXPECT_FALSE(Load.CloseConnection());
    EXPECT_EQ(Load.Q(), nullptr);
    EXPECT_EQ(Load.NewQuery(), nullptr);
}

TEST(Sql2005DriverCore, ConvertSchemaClassByLevel) {
    RegisterSQLServerClasses();
    // Class is the schema class expected after the conversion. For sv7, sv8 and svNA it is the
    // TSQL2019Schema the loader started with.
    const struct {
        TSQLServerVersion Level;
        const char* Class;
    } Cases[] = {{sv17, "TSQL2016Schema"},      {sv19, "TSQL2016Schema"}, {sv10, "TSQL2008Schema"},
                 {svAZ12, "TSQLAzure12Schema"}, {sv7, "TSQL2019Schema"},  {sv8, "TSQL2019Schema"},
                 {svNA, "TSQL2019Schema"}};
    for (const auto& C : Cases) {
        TSql2005Scene Scene(sv19);
        auto Schema = std::make_unique<TSQL2019Schema>();
        Schema->DatabaseName = QStringLiteral("D");
        Schema->SchemaAlerts()->Add()->Msg = QStringLiteral("raised so far");
        Scene.Load->WriteSchema(std::move(Schema));
        Scene.Load->ConvertSchemaClass(C.Level);
        // Schema() is asked again after the conversion, since a different class means a different
        // object and an earlier pointer could be stale.
        EXPECT_EQ(Scene.Load->Schema()->ClassName(), C.Class) << C.Class;
        EXPECT_EQ(Scene.Load->Schema()->DatabaseName, "D");
        ASSERT_GE(Scene.Load->Schema()->SchemaAlerts()->Count(), 1);
        EXPECT_EQ(Scene.Load->Schema()->SchemaAlerts()->AlertItem(0)->Msg, "raised so far");
    }
}

TEST(Sql2005DriverCore, SortColumnsByNameFollowsTheTableOptions) {
    TSql2005Scene Scene(sv16);
    Scene.Load->WriteSchema(std::make_unique<TSQL2016Schema>());
    auto* S = dynamic_cast<TBaseSchema*>(Scene.Load->Schema());
    Scene.Options.ReadTableOptions()->SetSortColumnsBy(OptionTypes::scColumnName);
    // The qualified name bypasses virtual dispatch, so TSQLLoad's own version runs even if the
    // loader's class overrides it.
    EXPECT_TRUE(Scene.Load->TSQLLoad::SortSchema());
    EXPECT_TRUE(S->SortColsByName);
    // Without load options the step still succeeds, and it resets the flag to false instead of
    // leaving the true set above.
    Scene.Load->LoadOptions = nullptr;
    EXPECT_TRUE(Scene.Load->TSQLLoad::SortSchema());
    EXPECT_FALSE(S->SortColsByName);
}

// Returns a bare pointer because ownership depends on the outcome: tests hold a trigger that will
// be refused in a unique_ptr and release one that will be accepted to the list MapTriggers adds it
// to.
TTrigger* NewTrigger(int ParentID, TTriggerOwner Owner = toTable) {
    auto* T = new TSQL2005Trigger();
    T->ParentID = ParentID;
    T->TriggerOwner = Owner;
    return T;
}

TEST(Sql2005DriverCore, MapTriggersWalksTheParentsForward) {
    TSql2005Scene Scene(sv16);
    Scene.Load->WriteSchema(std::make_unique<TSQL2016Schema>());
    auto* S = dynamic_cast<TBaseSchema*>(Scene.Load->Schema());
    for (const int ID : {10, 20, 30}) {
        auto* T = new TSQL2016Table();
        T->ID = ID;
        T->WriteOwner(QStringLiteral("o%1").arg(ID));
        S->Tables()->Add(T);
    }
    // Cursor is an index into Tables, so 1 starts at the table with id 20. Parent 15 is below
    // that, so the search fails and leaves the cursor where it was.
    int Cursor = 1;
    std::unique_ptr<TTrigger> Lost(NewTrigger(15));
    EXPECT_FALSE(Scene.Load->MapTriggers(Lost.get(), Cursor));
    EXPECT_EQ(Cursor, 1);
    TTrigger* First = NewTrigger(20);
    EXPECT_TRUE(Scene.Load->MapTriggers(First, Cursor));
    EXPECT_EQ(First->ReadOwner(), "o20");
    // A second trigger of the same table must still find it, so a match may not move the cursor
    // past its table.
    TTrigger* Second = NewTrigger(20);
    EXPECT_TRUE(Scene.Load->MapTriggers(Second, Cursor));
    EXPECT_EQ(Cursor, 1);
    TTrigger* Later = NewTrigger(30);
    EXPECT_TRUE(Scene.Load->MapTriggers(Later, Cursor));
    EXPECT_EQ(Cursor, 2);
    EXPECT_EQ(S->Tables()->Item<TBaseTable>(1)->Triggers()->Count(), 2);
    std::unique_ptr<TTrigger> Beyond(NewTrigger(40));
    EXPECT_FALSE(Scene.Load->MapTriggers(Beyond.get(), Cursor));
    // A database trigger goes to the schema's DDLTriggers, though its parent id 0 matches no
    // table.
    TTrigger* Database = NewTrigger(0, toDB);
    EXPECT_TRUE(Scene.Load->MapTriggers(Database, Cursor));
    EXPECT_EQ(S->DDLTriggers()->Count(), 1);
}

TEST(Sql2005DriverCore, SlowLoadsFetchRowByRow) {
    TSql2005Scene Scene(sv16);
    TSQLSvrLoadOptions* Load = dynamic_cast<TSQLSvrLoadOptions*>(Scene.Options.LoadOptions());
    ASSERT_NE(Load, nullptr);
    EXPECT_EQ(Scene.S.Conn->FetchRows(Scene.Load->Q()), 25);
    // Set after the scene is built and a query was already asked for, so the option has to take
    // effect on a loader in use.
    Load->SetSlowConnection(true);
    EXPECT_EQ(Scene.S.Conn->FetchRows(Scene.Load->Q()), 1);
    // The test touched just the load options, yet the connection's settings carry the flag as
    // well.
    EXPECT_TRUE(Scene.S.Settings.IsSlowConnect);
}

} // namespace
