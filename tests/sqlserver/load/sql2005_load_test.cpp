/*
 * Checks the 2005+ loader from connection to finished schema, with each test running on a scripted
 * server instead of a real one. Most of the tests build a scene, add the small database's fixtures
 * and call LoadSchema or LoadDataSchema, then compare the schema, error text, alerts or statements
 * sent with what the version and options call for. Failures are scripted ahead of the fixtures,
 * because the earlier record answers. Tests that need a definitions writer install it through a
 * scope object, since the hook outlives a single loader and must be gone before the next test. The
 * last test skips the load and resolves temporal tables on a schema built by hand.
 */
#include "sqlserver/load/sql2005_load.h"

#include "core/settings/map_list.h"
#include "schema/mapper/data_map_list.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "tests/sqlserver/load/sql2005_load_support.h"

#include "platform/dac/recording_connection.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Prefixes for Asked. This one ends at the first comma, before the run of spaces that the full
// statement carries there. KExtProbe also serves as the base of a complete statement when a test
// makes that probe fail.
const QString KXtpProbe = QStringLiteral("SELECT DatabasePropertyEx(Db_Name(), 'IsXTPSupported'),");
const QString KExtProbe = QStringLiteral("Select Count(*) From sys.extended_properties");

// Installs a definitions writer for one test and takes it away again.
struct TDefsHookScope {
    // The destructor installs an empty hook rather than the earlier one, so two scopes must not be
    // nested. Declare the scope after whatever its lambda captures; it is then destroyed first and
    // the hook never outlives those objects.
    explicit TDefsHookScope(TSQLScriptDefsHook Hook) { InstallSQLScriptDefsHook(std::move(Hook)); }
    ~TDefsHookScope() { InstallSQLScriptDefsHook({}); }
};

struct TLevelCase {
    const char* Name;
    TSQLServerVersion Version;
    const char* SchemaClass; // null: the load fails with Error
    const char* Error;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TLevelCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TLevelCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class Sql2005DriverLevel : public testing::TestWithParam<TLevelCase> {};

TEST_P(Sql2005DriverLevel, BothLoadsMakeTheSchemaClassOfTheLevel) {
    const TLevelCase& C = GetParam();
    for (const bool DataLoad : {false, true}) {
        // A fresh scene for each kind of load keeps schema, alerts and recorded statements of the
        // first from leaking into the second.
        TSql2005Scene Scene(C.Version);
        Scene.UseSmallDatabase();
        const bool Loaded = DataLoad ? Scene.Load->LoadDataSchema() : Scene.Load->LoadSchema();
        // A refused version must leave no schema behind, not even a partial one, and must give the
        // same error text in both kinds of load.
        if (!C.SchemaClass) {
            EXPECT_FALSE(Loaded);
            EXPECT_EQ(Scene.Load->ErrorMsg(), C.Error);
            EXPECT_EQ(Scene.Load->Schema(), nullptr);
            continue;
        }
        // Has to be an ASSERT: the lines below dereference the schema, which is null after a
        // failed load. The alerts are printed because they tell which part of the load failed.
        ASSERT_TRUE(Loaded) << Scene.Alerts().join(u'\n').toStdString() << Scene.Load->ErrorMsg().toStdString();
        EXPECT_EQ(Scene.Load->Schema()->ClassName(), C.SchemaClass) << (DataLoad ? "data load" : "schema load");
        EXPECT_EQ(Scene.Load->Schema()->ServerName, "S");
        EXPECT_EQ(Scene.Load->Schema()->DatabaseName, "D");
    }
}

// Error is compared only where SchemaClass is null, so the empty texts of the other rows are never
// checked. sv7 and sv8 are recognised but refused by this loader, hence a different message from
// the unknown server's.
const TLevelCase KLevelCases[] = {
    {"Unknown", svNA, nullptr, "Unknown database server"},
    {"Sql7", sv7, nullptr, "Invalid database loader"},
    {"Sql2000", sv8, nullptr, "Invalid database loader"},
    {"Sql2005", sv9, "TSQL2005Schema", ""},
    {"Azure", svAZ, "TSQLAzureSchema", ""},
    {"Sql2008", sv10, "TSQL2008Schema", ""},
    {"Azure12", svAZ12, "TSQLAzure12Schema", ""},
    {"Sql2012", sv11, "TSQL2012Schema", ""},
    {"Sql2014", sv14, "TSQL2014Schema", ""},
    {"Sql2016", sv16, "TSQL2016Schema", ""},
    {"Sql2017", sv17, "TSQL2017Schema", ""},
    {"Sql2019", sv19, "TSQL2019Schema", ""},
};

// The name becomes the test's suffix, as in
// Levels/Sql2005DriverLevel.BothLoadsMakeTheSchemaClassOfTheLevel/Azure12. GoogleTest requires
// such names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Levels, Sql2005DriverLevel, testing::ValuesIn(KLevelCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(Sql2005DriverState, OnlyOnlineStatesLoad) {
    // States 0, 8 and 9 must load; the others must fail with the error text. Testing 7 and 10 as
    // well pins both ends of the range 8 to 9.
    for (const int State : {0, 1, 5, 7, 8, 9, 10}) {
        TSql2005Scene Scene(sv16, 0, State);
        Scene.UseSmallDatabase();
        const bool Online = State == 0 || State == 8 || State == 9;
        EXPECT_EQ(Scene.Load->LoadSchema(), Online) << State;
        EXPECT_EQ(Scene.Load->ErrorMsg(), Online ? "" : "Database is not online") << State;
    }
}

TEST(Sql2005DriverCompat, AnOlderLevelWarnsInTheSchemaLoadAndConvertsTheDataLoad) {
    // Version sv16 has level 130 of its own, so 100 makes the database older than its server and
    // maps to sv10. The schema load keeps the 2016 class and only records the difference; the data
    // load below ends with a 2008 schema instead.
    TSql2005Scene Scene(sv16, 100);
    Scene.UseSmallDatabase();
    ASSERT_TRUE(Scene.Load->LoadSchema());
    auto* S = dynamic_cast<TSQLSvrBaseSchema*>(Scene.Load->Schema());
    EXPECT_EQ(S->ClassName(), "TSQL2016Schema");
    EXPECT_TRUE(S->InCompatMode);
    EXPECT_EQ(S->FCompatSchemaVersion, sv10);
    int Warnings = 0;
    for (int I = 0; I < Scene.Load->SchemaAlerts()->Count(); ++I) {
        const TAlertListItem* A = Scene.Load->SchemaAlerts()->AlertItem(I);
        // Other alerts are allowed here; only those filed for the object "Schema" count, and
        // exactly one is expected.
        if (A->ObjectName != QLatin1String("Schema")) continue;
        ++Warnings;
        EXPECT_EQ(A->AlertType, esWarning);
        EXPECT_EQ(A->Msg,
                  "Within:Schema - D is configured as a SQL Server 2008 database instead of SQL Server 2016 database");
    }
    EXPECT_EQ(Warnings, 1);

    TSql2005Scene Data(sv16, 100);
    Data.UseSmallDatabase();
    ASSERT_TRUE(Data.Load->LoadDataSchema());
    EXPECT_EQ(Data.Load->Schema()->ClassName(), "TSQL2008Schema");
    // Converted with what was loaded: the schemas and the default filegroup made it across.
    auto* Converted = dynamic_cast<TSQL2008Schema*>(Data.Load->Schema());
    // The count and the path below stem from the fixtures, so a change to that data has to be
    // repeated here.
    EXPECT_EQ(Converted->ReadSchemas()->Count(), 6);
    EXPECT_EQ(Converted->DatabaseFilename, "C:\\Data\\D.mdf");
}

TEST(Sql2005DriverProbes, FactsComeFromTheProbes) {
    TSql2005Scene Scene(sv16);
    Scene.UseSmallDatabase();
    ASSERT_TRUE(Scene.Load->LoadSchema());
    auto* S = dynamic_cast<TSQL2016Schema*>(Scene.Load->Schema());
    EXPECT_FALSE(S->FIgnoreExtendedProperties);
    EXPECT_TRUE(S->ReadAllowMemoryBased());
    EXPECT_FALSE(S->FIsPublisher); // NULL
    EXPECT_TRUE(S->FIsSubscriber);
    EXPECT_EQ(S->DatabaseFilename, "C:\\Data\\D.mdf");
    // Collation, change tracking, FileTablesDIR and FileTablesState come from the sys.databases
    // row that the scene's constructor scripts, not from a fixture file.
    EXPECT_EQ(S->DatabaseCollation(), "Latin1_General_CI_AS");
    EXPECT_TRUE(S->FChangeTrackDB);
    EXPECT_EQ(S->FileTablesDIR, "FileDir");
    EXPECT_EQ(S->FileTablesState, 2);
    EXPECT_EQ(S->ServerVersion, "13.0.5026.0");
    EXPECT_EQ(S->FDefaultFilePath, "D:\\SQLData\\");
    EXPECT_EQ(S->FDefaultLogPath, "E:\\SQLLogs\\");
    EXPECT_FALSE(Scene.Load->IgnoreOwners());
}

TEST(Sql2005DriverProbes, TheDatabasePropertiesProbeKeepsItsLayout) {
    // Declared first so that it is destroyed last: the folder is removed only after the connection
    // that records into it is gone.
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("probe.fixture"));
    TSQLConnection Settings;
    Settings.WriteServerName("S");
    Settings.WriteDatabase("D");
    TScriptedDbConnection* Scripted = nullptr;
    // Recorded statements keep their text as sent, where the scripted answers only compare collapsed text.
    TSQLPhysicalConnect Conn([&](const TDbConnectParams& P) {
        // The scripted connection is wrapped in the recorder, which takes ownership of it. The raw
        // pointer must be taken before the move, as it is the only way left to add answers
        // afterwards.
        auto Inner = std::make_unique<TScriptedDbConnection>(TDbScriptMode::Lenient, P);
        Scripted = Inner.get();
        return std::make_unique<TRecordingDbConnection>(std::move(Inner), Path);
    });
    Conn.SetConnection(&Settings);
    // Proves that SetConnection has already run the factory; the AddFixture call below would
    // otherwise go through a null pointer.
    ASSERT_NE(Scripted, nullptr);
    const TSqlLevel L = SqlLevel(sv16);
    // Only the version query gets a scripted answer, enough for the loader to recognise a 2016
    // server. The other statements are left to the lenient mode.
    Scripted->AddFixture(QStringLiteral("query\n  SELECT SERVERPROPERTY('productversion'), SERVERPROPERTY('edition')\n"
                                        "columns\n  v WideString\n  e WideString\nrows\n  \"%1\" \"%2\"\nend\n")
                             .arg(QLatin1String(L.Product), QLatin1String(L.Edition)));
    TOptions Options;
    Options.WriteOptionsType(OptionTypes::otSSComp);
    TSQL2005Load Load(&Conn);
    Load.LoadOptions = &Options;
    // The result is ignored on purpose: the test is about the text of one statement, not about
    // whether the load succeeds with so few answers.
    Load.LoadSchema();
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    QStringList Probes;
    // Keeps only the recorded statements that mention IsPublished. Comparing the whole list then
    // checks two things at once: the probe is sent exactly once, and its runs of spaces are
    // unchanged.
    for (const TDbFixtureRecord& R : ParseDbFixture(QString::fromUtf8(File.readAll()), Path))
        if (R.Lines.join(u' ').contains(QLatin1String("IsPublished"))) Probes << R.Lines.join(u'\n');
    EXPECT_EQ(Probes, QStringList{"SELECT DatabasePropertyEx(Db_Name(), 'IsXTPSupported'),        "
                                  "DatabasePropertyEx(Db_Name(), 'IsPublished'),        DatabasePropertyEx(Db_Name(), "
                                  "'IsSubscribed');"});
}

TEST(Sql2005DriverProbes, FailingProbesFallBack) {
    TSql2005Scene Scene(sv16);
    // These failures are registered before the fixtures, so they answer instead of the good rows
    // that UseSmallDatabase adds for the same probes.
    Scene.S.Fail({KExtProbe + QStringLiteral(" WITH (NOLOCK)")});
    Scene.S.Fail({QStringLiteral("Select physical_name From sys.database_files WHERE file_id=1")});
    Scene.S.Fail({QStringLiteral("SELECT DatabasePropertyEx(Db_Name(), 'IsXTPSupported'),        "
                                 "DatabasePropertyEx(Db_Name(), 'IsPublished'),        DatabasePropertyEx(Db_Name(), "
                                 "'IsSubscribed');")});
    Scene.UseSmallDatabase();
    ASSERT_TRUE(Scene.Load->LoadSchema());
    auto* S = dynamic_cast<TSQL2016Schema*>(Scene.Load->Schema());
    // Each failed probe has its own fallback and none ends the load: extended properties are
    // ignored, memory-based tables are not allowed, and the file name becomes a fixed text.
    EXPECT_TRUE(S->FIgnoreExtendedProperties);
    EXPECT_FALSE(S->ReadAllowMemoryBased());
    EXPECT_EQ(S->DatabaseFilename, "Unknown filename");
}

TEST(Sql2005DriverProbes, FirstAzureAsksNeitherExtendedPropertiesNorFiles) {
    TSql2005Scene Scene(svAZ);
    Scene.UseSmallDatabase();
    ASSERT_TRUE(Scene.Load->LoadSchema());
    auto* S = dynamic_cast<TSQLSvrBaseSchema*>(Scene.Load->Schema());
    EXPECT_TRUE(S->FIgnoreExtendedProperties);
    // Empty, not "Unknown filename": that text belongs to a probe that was sent and failed,
    // whereas here the probe is not sent at all, as the Asked checks below confirm.
    EXPECT_TRUE(S->DatabaseFilename.isEmpty());
    EXPECT_TRUE(S->FDefaultFilePath.isEmpty());
    // No compatibility level to read is no compatibility mode.
    EXPECT_FALSE(S->InCompatMode);
    EXPECT_EQ(S->FCompatSchemaVersion, svAZ);
    EXPECT_EQ(Scene.Load->SchemaAlerts()->Count(), 0) << Scene.Alerts().join(u'\n').toStdString();
    EXPECT_FALSE(Scene.Asked(KExtProbe));
    EXPECT_FALSE(Scene.Asked(QStringLiteral("Select physical_name")));
    EXPECT_FALSE(Scene.Asked(QStringLiteral("select data_space_id")));
    EXPECT_TRUE(Scene.Asked(KXtpProbe));
}

TEST(Sql2005DriverProbes, OwnersAreIgnoredWithAWarningOnTheSourceSideOnly) {
    for (const bool Target : {false, true}) {
        TSql2005Scene Scene(sv16);
        Scene.UseSmallDatabase();
        Scene.Options.ReadCompareOptions()->SetIgnoreOwners(true);
        Scene.Load->IsTarget = Target;
        ASSERT_TRUE(Scene.Load->LoadSchema());
        EXPECT_TRUE(Scene.Load->IgnoreOwners());
        // Counts entries equal to the whole text, so a changed wording shows up as 0 on the source
        // side. IgnoreOwners itself holds on both sides; only the alert depends on IsTarget.
        EXPECT_EQ(Scene.Alerts().count("Within:Schema Generation - Schema/Owners are ignored. Duplicate objects may "
                                       "occur and scripts may not deploy as expected."),
                  Target ? 0 : 1);
    }
}

TEST(Sql2005DriverProbes, IgnoredFileGroupsSkipTheDataSpacesOfTheSchemaLoadOnly) {
    TSql2005Scene Scene(sv16);
    Scene.UseSmallDatabase();
    dynamic_cast<TCustomSQLSvrTableOptions*>(Scene.Options.ReadTableOptions())->SetIgnoreFileGroups(true);
    ASSERT_TRUE(Scene.Load->LoadSchema());
    EXPECT_FALSE(Scene.Asked(QStringLiteral("select data_space_id")));
    // With the data spaces unread, the default filegroup still has a name, PRIMARY, instead of
    // staying empty.
    EXPECT_EQ(dynamic_cast<TSQLSvrBaseSchema*>(Scene.Load->Schema())->FDefaultFileGroup, "PRIMARY");

    TSql2005Scene Data(sv16);
    Data.UseSmallDatabase();
    dynamic_cast<TCustomSQLSvrTableOptions*>(Data.Options.ReadTableOptions())->SetIgnoreFileGroups(true);
    ASSERT_TRUE(Data.Load->LoadDataSchema());
    EXPECT_TRUE(Data.Asked(QStringLiteral("select data_space_id")));
}

TEST(Sql2005DriverStop, AStopAfterTheSortDiscardsTheSchema) {
    TSql2005Scene Scene(sv16);
    Scene.UseSmallDatabase();
    TSQL2005Load* Load = Scene.Load.get();
    // The writer runs late in the load, when the schema is already filled, which makes it a handy
    // place to raise StopLoad at that moment.
    TDefsHookScope Hook([Load](const TSQLScriptDefsRequest&) { Load->StopLoad = true; });
    EXPECT_FALSE(Load->LoadSchema());
    EXPECT_EQ(Load->Schema(), nullptr);
    // False with an empty error text is how a caller tells a requested stop from a failed load.
    EXPECT_TRUE(Load->ErrorMsg().isEmpty());
}

TEST(Sql2005DriverStop, AFailingSequenceFamilyDoesNotEndTheLoad) {
    TSql2005Scene Scene(sv11);
    Scene.S.Fail({QStringLiteral("SELECT s.object_id, s.name, ss.name as owner,")}, "Invalid object name");
    // UseSmallDatabase loads this fixture again; the failing record stays ahead of both copies.
    Scene.Use("sequences.fixture");
    Scene.UseSmallDatabase();
    // The failing record comes first, so it answers: the family's alert is filed and the load goes on.
    EXPECT_TRUE(Scene.Load->LoadSchema());
    EXPECT_NE(Scene.Load->Schema(), nullptr);
}

TEST(Sql2005DriverStop, AFailingSchemaFamilyEndsTheLoad) {
    TSql2005Scene Scene(sv11);
    // The same kind of failure as in the test above, but in the schemas query, and here the load
    // returns false and drops the schema. The alert remains and names the family that failed.
    Scene.S.Fail({QStringLiteral("Select s.schema_id, s.name, dp.name as owner From sys.schemas s WITH (NOLOCK) Left "
                                 "Join sys.database_principals dp WITH (NOLOCK) On s.principal_id = dp.principal_id "
                                 "Order By s.name")});
    Scene.UseSmallDatabase();
    EXPECT_FALSE(Scene.Load->LoadSchema());
    EXPECT_EQ(Scene.Load->Schema(), nullptr);
    EXPECT_TRUE(Scene.Alerts().contains("Within:Schemas - Invalid object name"));
}

TEST(Sql2005DriverDefinitions, TheWriterGetsTheOptionsMapListAndFlags) {
    TSql2005Scene Scene(sv16);
    Scene.UseSmallDatabase();
    TMapList Maps;
    Scene.Load->WriteMapList(&Maps);
    Scene.Options.ReadScriptOptions()->SetAddComments(true);
    Scene.Options.ReadScriptOptions()->SetAddGO(true);
    Scene.Options.ReadCompareOptions()->SetIgnoreOwners(true);
    TSQLScriptDefsRequest Seen;
    int Calls = 0;
    // The request is copied so that it can be checked once the load has returned; the counter
    // catches a writer called twice.
    TDefsHookScope Hook([&](const TSQLScriptDefsRequest& R) {
        Seen = R;
        ++Calls;
    });
    ASSERT_TRUE(Scene.Load->LoadSchema());
    EXPECT_EQ(Calls, 1);
    // The writer works on the very schema the loader keeps, so what it changes there is visible to
    // the caller afterwards. Options and map list are likewise passed on by address.
    EXPECT_EQ(Seen.Schema, Scene.Load->Schema());
    EXPECT_EQ(Seen.Options, &Scene.Options);
    EXPECT_EQ(Seen.MapList, &Maps);
    // One true flag among the three is enough to fail this check.
    EXPECT_FALSE(Seen.ShowExtended || Seen.ShowProperties || Seen.IncludeAddionalObjects);
    EXPECT_TRUE(Seen.UseMappedDef);
    // Both were set to true above. The load switches them off in the caller's own options object
    // and leaves them off, so a caller that needs them later has to set them again.
    EXPECT_FALSE(Scene.Options.ReadScriptOptions()->AddComments());
    EXPECT_FALSE(Scene.Options.ReadScriptOptions()->AddGO());
}

TEST(Sql2005DriverDefinitions, AFailingWriterFailsTheLoad) {
    for (const bool DataLoad : {false, true}) {
        TSql2005Scene Scene(sv16);
        Scene.UseSmallDatabase();
        // The exception must not escape from the load: it turns into a false result, a null
        // schema, a general error text and an alert.
        TDefsHookScope Hook([](const TSQLScriptDefsRequest&) { throw EZelvoError(QStringLiteral("no writer")); });
        EXPECT_FALSE(DataLoad ? Scene.Load->LoadDataSchema() : Scene.Load->LoadSchema());
        EXPECT_EQ(Scene.Load->Schema(), nullptr);
        EXPECT_EQ(Scene.Load->ErrorMsg(), "Failure during schema processing for loader");
        // Earlier alerts may exist, so only the last is examined; the writer's failure is expected
        // to be the final entry.
        const TAlertListItem* Last = Scene.Load->SchemaAlerts()->AlertItem(Scene.Load->SchemaAlerts()->Count() - 1);
        EXPECT_EQ(Last->AlertType, esBad);
        EXPECT_EQ(Last->ObjectName, "Schema Generation");
    }
}

TEST(Sql2005DriverDefinitions, WithoutOptionsOrWriter) {
    TSql2005Scene Scene(sv16);
    TSQL2016Schema Schema;
    // Called directly, without a load, so no fixtures are needed. Missing options give a plain
    // false and no alert, unlike the throwing writer above.
    EXPECT_FALSE(Scene.Load->FillSchemaDefs(&Schema, nullptr, nullptr));
    EXPECT_EQ(Scene.Load->SchemaAlerts()->Count(), 0);
    // Without a writer the definitions stay as loaded.
    EXPECT_TRUE(Scene.Load->FillSchemaDefs(&Schema, &Scene.Options, nullptr));
}

TEST(Sql2005DriverMapNames, TheSchemaGetsACopyOfTheLoadersMapNames) {
    TSql2005Scene Scene(sv16);
    Scene.UseSmallDatabase();
    TMapList Maps;
    Maps.WriteActive(true);
    TMapItem* Item = Maps.Add();
    Item->WriteSourceName(QStringLiteral("dbo"));
    Item->WriteTargetName(QStringLiteral("sales"));
    Scene.Load->WriteMapList(&Maps);
    ASSERT_TRUE(Scene.Load->LoadSchema());
    TMapName* Copied = Scene.Load->Schema()->FuncMapList->MapNames();
    // The schema must have a list of its own, not the loader's pointer; the checks below then show
    // that the entry from dbo to sales came along.
    ASSERT_NE(Copied, Scene.Load->MapNames());
    ASSERT_EQ(Copied->Count(), 1);
    EXPECT_EQ(Copied->GetItem(0)->TgtName, "sales");
}

// A 2016 table with its history and period columns as the table family leaves them.
TSQL2008Table* AddTable(TBaseSchema& S, int ID, const QString& Name, const QString& Owner) {
    // The caller sets the history ID and period positions afterwards through the returned pointer,
    // which stays usable after Add. The 2016 object is handed back as its 2008 base, whose fields
    // are enough for that.
    auto* T = new TSQL2016Table();
    T->ID = ID;
    T->WriteName(Name);
    T->WriteOwner(Owner);
    S.Tables()->Add(T);
    return T;
}

TEST(Sql2005DriverTemporal, HistoryByIdAndPeriodColumnsByPosition) {
    TSql2005Scene Scene(sv16);
    auto Owned = std::make_unique<TSQL2016Schema>();
    // The reference is taken before ownership moves to the loader. It stays valid because the move
    // passes on the pointer and leaves the object where it is.
    TSQL2016Schema& S = *Owned;
    Scene.Load->WriteSchema(std::move(Owned));
    TSQL2008Table* Orders = AddTable(S, 10, "Orders", "Sales");
    TSQL2008Table* Archive = AddTable(S, 11, "OrdersHistory", "History");
    TSQL2008Table* Lost = AddTable(S, 12, "Lines", "Sales");
    // 11 is the ID of OrdersHistory, so Orders gets that table's name and its owner, History. No
    // table has the ID 99, so the names of Lines stay empty.
    Orders->FHistoryTable_ID = 11;
    Lost->FHistoryTable_ID = 99; // filtered out of the load
    for (const char* Name : {"Id", "ValidFrom", "ValidTo"}) {
        auto* Col = new TSQL2016Column();
        Col->ColName = QLatin1String(Name);
        // Read before the column is added, so the positions run 1, 2, 3. FPerColStart 2 therefore
        // means ValidFrom and FPerColEnd 3 means ValidTo.
        Col->ColPos = Orders->Columns()->Count() + 1;
        Orders->Columns()->Add(Col);
    }
    Orders->FPerColStart = 2;
    Orders->FPerColEnd = 3;
    // Position 0 matches no column, as positions start at 1, and stands for a table without a
    // period.
    Archive->FPerColStart = 0;
    // Returns true even though the history table of Lines cannot be found: an unresolved ID is not
    // an error.
    EXPECT_TRUE(Scene.Load->ResolveTemporalTables());
    EXPECT_EQ(Orders->HistoryTableName, "OrdersHistory");
    EXPECT_EQ(Orders->HistoryTableOwner, "History");
    EXPECT_EQ(Orders->PerColumnStart, "ValidFrom");
    EXPECT_EQ(Orders->PerColumnEnd, "ValidTo");
    EXPECT_TRUE(Lost->HistoryTableName.isEmpty());
    EXPECT_TRUE(Lost->HistoryTableOwner.isEmpty());
    EXPECT_TRUE(Archive->PerColumnStart.isEmpty());
    EXPECT_TRUE(Archive->PerColumnEnd.isEmpty());
}

} // namespace
