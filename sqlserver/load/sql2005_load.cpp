// The 2005+ load driver: the schema of the level, the schema-wide facts, the families in table order, the end of
// the load (sorting, object map names, definitions) and the two operations that belong to the driver.

#include "sqlserver/load/sql2005_load.h"

#include "core/base/errors.h"
#include "core/model/alert_list.h"
#include "core/options/options.h"
#include "core/settings/base_connection.h"
#include "platform/dac/db_query.h"
#include "schema/mapper/data_map_list.h"
#include "schema/sqlserver/sqlserver_registration.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "sqlserver/connect/sql_physical_connect.h"

namespace {

const QString KSchemaGeneration = QStringLiteral("Schema Generation");

// Both Azure levels are declared before sv11, so they give false here, svAZ12 included.
bool IsFrom2012(TSQLServerVersion V) {
    return V >= sv11;
}

// The states 1 to 7 and 10 stop a load. Others pass, so 0, 8 and 9 give false.
bool NotOnline(int State) {
    return (State >= 1 && State <= 7) || State == 10;
}

// Gives null both for a null schema and for one of another class, so a single test of the result
// covers the two cases.
template <class T> T* SchemaAs(TSchema* S) {
    return dynamic_cast<T*>(S);
}

} // namespace

TSQL2005Load::TSQL2005Load(TBasePhysicalConnect* APhysicalConnect) : TSQLLoad(APhysicalConnect) {
    Trace(3101);
    FTotalFileGroups = 0;
    FTotalUTT = 0;
}

TSQL2005Load::~TSQL2005Load() {
    Trace(3102);
}

// Makes the schema object for the server's level, unless one is already set. True does not promise
// a schema: a level with no class, or a class of another kind, leaves it null, and so LoadSchema
// and LoadDataSchema test it again with a cast.
bool TSQL2005Load::CreateLevelSchema(bool ForSchemaLoad) {
    if (Schema()) return true;
    const TSQLServerVersion Version = ServerVersion();
    if (Version == svNA) {
        WriteErrorMsg(QStringLiteral("Unknown database server"));
        return false;
    }
    if (Version == sv7 || Version == sv8) {
        WriteErrorMsg(QStringLiteral("Invalid database loader"));
        return false;
    }
    RegisterSQLServerClasses();
    if (TClassRef Class = SQLServerSchemaClass(Version)) {
        std::unique_ptr<TPersistent> Made = Class->Create();
        // Made keeps ownership until the cast has succeeded, so an object of another class is
        // freed at the end of the block. After the release, New is wrapped again at once and the
        // loader owns it, while the raw pointer is still used to fill in the fields.
        if (auto* New = dynamic_cast<TSQLSvrBaseSchema*>(Made.get())) {
            (void)Made.release();
            WriteSchema(std::unique_ptr<TSchema>(New));
            const TBaseConnection* Settings = PhysicalConnect->ConnectInfo();
            New->ServerName = Settings ? Settings->ReadServerName() : QString();
            New->DatabaseName = Settings ? Settings->ReadDatabase() : QString();
            // Set for a full schema load alone; LoadDataSchema records the level in FSchemaVersion
            // instead.
            if (ForSchemaLoad) New->ServerVersion = PhysicalConnect->ActualVersion;
            if (Version != svAZ && Version != svAZ12) {
                New->FDefaultFilePath = PhysicalConnect->ReadDefaultFilePath();
                New->FDefaultLogPath = PhysicalConnect->ReadDefaultLogPath();
            }
        }
    }
    return true;
}

// Finds out whether the extended properties can be queried at all. The count is never read; what
// matters is whether the query throws, which sets the ignore flag and lets the load go on. svAZ
// sets the flag without asking.
void TSQL2005Load::ProbeExtendedProperties() {
    auto* S = SchemaAs<TSQLSvrBaseSchema>(Schema());
    if (!S) return;
    if (ServerVersion() == svAZ) {
        S->FIgnoreExtendedProperties = true;
        return;
    }
    try {
        OpenQ({QStringLiteral("Select Count(*) From sys.extended_properties WITH (NOLOCK)")});
    } catch (const std::exception& E) {
        LogSkipped("probing the extended properties", E);
        S->FIgnoreExtendedProperties = true;
    }
    CloseQ();
}

// Needs a schema to be set, since it is used without a test. No row or a NULL name leaves
// DatabaseFilename as it was, while a failed query writes a fallback text and does not end the
// load.
void TSQL2005Load::ReadDatabaseFilename() {
    try {
        TDbQuery* Query = OpenQ({QStringLiteral("Select physical_name From sys.database_files WHERE file_id=1")});
        if (!Query->Eof() && !Query->Field(0).IsNull()) Schema()->DatabaseFilename = Query->Field(0).AsString();
    } catch (const std::exception& E) {
        LogSkipped("reading the database file name", E);
        Schema()->DatabaseFilename = QStringLiteral("Unknown filename");
    }
    CloseQ();
}

bool TSQL2005Load::FillDefinitions() {
    if (FillSchemaDefs(Schema(), LoadOptions, MapList())) return true;
    // A schema without its definitions would compare and script as empty objects: the load fails instead.
    AddAlert(QStringLiteral("The object definitions could not be written"), esBad, KSchemaGeneration);
    WriteErrorMsg(QStringLiteral("Failure during schema processing for loader"));
    return false;
}

// Takes the families in list order: stop test, gate, run, trace. A family that fails ends the run
// only if its Ends is set; otherwise its false is dropped and the next one follows. True therefore
// means that the run reached its end, not that each family loaded.
bool TSQL2005Load::RunFamilies(const std::vector<TSQL2005Family>& Families) {
    for (const TSQL2005Family& F : Families) {
        if (F.StopTest && StopLoad.load()) return false;
        // The facts are gathered afresh for each family, because HasTables and HasViews change as
        // earlier families fill the schema. Gathered once before the loop, they would shut out
        // families that depend on tables or views.
        if (F.Gate(CurrentFacts())) {
            const bool Loaded = (this->*F.Run)();
            if (!Loaded && F.Ends) return false;
        }
        // Also written for a family whose gate was closed; a zero writes nothing.
        if (F.TraceAfter) Trace(F.TraceAfter);
    }
    return true;
}

// Takes a snapshot that copes with missing parts: without a connection, table options or a schema,
// the facts that depend on them keep false or their default.
TSQL2005FamilyFacts TSQL2005Load::CurrentFacts() {
    TSQL2005FamilyFacts Facts;
    Facts.Version = ServerVersion();
    Facts.IsAzure = PhysicalConnect && PhysicalConnect->ReadIsAzure();
    Facts.LoadSystemDatabases = LoadSystemDatabases();
    const auto* Table =
        LoadOptions ? dynamic_cast<const TCustomSQLSvrTableOptions*>(LoadOptions->ReadTableOptions()) : nullptr;
    Facts.IgnoreStatistics = Table && Table->IgnoreStatistics();
    if (auto* S = SchemaAs<TBaseSchema>(Schema())) {
        Facts.HasTables = S->Tables()->Count() > 0;
        Facts.HasViews = S->Views()->Count() > 0;
    }
    // Needs both the publisher flag and the publisher information, so the flag alone does not make
    // the database count as a publisher.
    if (auto* S = SchemaAs<TSQLSvrBaseSchema>(Schema())) Facts.IsPublisher = S->FIsPublisher && S->FPublisherInfo;
    return Facts;
}

// The steps run inside a lambda, so each early return false ends in the same cleanup at the
// bottom. The order matters: schema object, database facts, schemas and catalogs, families,
// sorting, map names, definitions. A failure at any of these returns throws the whole schema away.
bool TSQL2005Load::LoadSchema() {
    Trace(3103);
    bool Result = false;
    try {
        Result = [this] {
            if (!CreateLevelSchema(true)) return false;
            auto* S = SchemaAs<TSQLSvrBaseSchema>(Schema());
            if (!S) {
                const TBaseConnection* Settings = PhysicalConnect ? PhysicalConnect->ConnectInfo() : nullptr;
                AddAlert(QStringLiteral("Database %1 on %2 is not supported")
                             .arg(Settings ? Settings->ReadDatabase() : QString(),
                                  Settings ? Settings->ReadServerName() : QString()),
                         esFatal, QStringLiteral("Schema"));
                return false;
            }
            if (StopLoad.load()) return false;
            const TSQLServerVersion Version = ServerVersion();
            TSQLServerVersion CompatLevel = PhysicalConnect->ReadDBCompatLevel();
            // First-generation Azure has no level to read: its database is as the server, not incompatible.
            if (CompatLevel == svNA) CompatLevel = Version;
            S->FCompatSchemaVersion = CompatLevel;
            // Tested before this method opens its first query, so a database in one of these
            // states ends with a clear message and not with a query error.
            if (NotOnline(PhysicalConnect->DatabaseState())) {
                WriteErrorMsg(QStringLiteral("Database is not online"));
                return false;
            }
            // A mismatch is a warning and the load goes on. An sv16 server with a database at
            // sv11, for example, adds the alert and sets InCompatMode.
            if (Version != CompatLevel) {
                AddAlert(QStringLiteral("%1 is configured as a %2 database instead of %3 database")
                             .arg(S->DatabaseName, PhysicalConnect->ServerVerAsTxt(CompatLevel),
                                  PhysicalConnect->ServerVerAsTxt(Version)),
                         esWarning, QStringLiteral("Schema"));
                S->InCompatMode = true;
            }
            ProbeExtendedProperties();
            // One row brings three properties: 0 memory-optimised support, 1 publisher, 2
            // subscriber. A failure here is logged, turns the memory-based setting off and does
            // not end the load.
            try {
                TDbQuery* Query = OpenQ({QStringLiteral(
                    "SELECT DatabasePropertyEx(Db_Name(), 'IsXTPSupported'),        DatabasePropertyEx(Db_Name(), "
                    "'IsPublished'),        DatabasePropertyEx(Db_Name(), 'IsSubscribed');")});
                if (!Query->Eof()) {
                    S->WriteAllowMemoryBased(ColBool(0));
                    S->FIsPublisher = ColBool(1);
                    S->FIsSubscriber = ColBool(2);
                }
            } catch (const std::exception& E) {
                LogSkipped("reading the memory-optimised setting", E);
                S->WriteAllowMemoryBased(false);
            }
            CloseQ();
            // svAZ alone is kept out, so svAZ12 reads its file name, collation and data spaces
            // here, which LoadDataSchema does not do for it.
            if (Version != svAZ) {
                ReadDatabaseFilename();
                if (auto* S2008 = SchemaAs<TSQL2008Schema>(S)) S2008->FChangeTrackDB = PhysicalConnect->ChangeTrackDB();
                S->WriteDatabaseCollation(PhysicalConnect->ReadDatabaseCollation());
                if (!IgnoresFileGroups()) FetchDataSpaces();
            } else {
                S->DatabaseFilename.clear();
            }
            // Both tests are needed: the cast gives access to the fields, and the level test keeps
            // out svAZ12 even if its schema class derives from TSQL2012Schema.
            if (auto* S2012 = SchemaAs<TSQL2012Schema>(S); S2012 && IsFrom2012(Version)) {
                S2012->FileTablesDIR = PhysicalConnect->FSDirectoryName();
                S2012->FileTablesState = PhysicalConnect->NonTransAccess();
            }
            const auto* Compare =
                LoadOptions ? dynamic_cast<const TSQLSvrCompareOptions*>(LoadOptions->ReadCompareOptions()) : nullptr;
            // Set before the schemas and families are fetched, so it holds for all of them. A
            // target loader sets the flag without an alert, so a compare of a source with a target
            // does not warn twice.
            if (Compare && Compare->IgnoreOwners()) {
                FIgnoreOwners = true;
                if (!IsTarget)
                    AddAlert(QStringLiteral("Schema/Owners are ignored. Duplicate objects may occur and scripts may "
                                            "not deploy as expected."),
                             esWarning, KSchemaGeneration);
            }
            if (!FetchSchemas()) return false;
            if (Version != svAZ && !FetchCatalogs()) return false;
            Trace(3104);
            // With StopLoad set, the || ends the test early and CancelProcess is not called.
            if (StopLoad.load() || CancelProcess(QStringLiteral("Starting Load with Tables"), 0, 1)) return false;
            if (!RunFamilies(SchemaFamilies())) return false;
            if (StopLoad.load() || CancelProcess(QStringLiteral("Loaded now preparing schema"), 0, 1)) return false;
            if (!SortSchema()) return false;
            if (StopLoad.load()) return false;
            // This inner try gives failures of the last steps their own alert and error message;
            // the outer catch handles whatever the earlier steps throw.
            try {
                Trace(3109);
                CopyMapNames();
                if (!FillDefinitions()) return false;
                if (StopLoad.load() || CancelProcess(QStringLiteral("Schema Load Complete"), 0, 1)) return false;
            } catch (const std::exception& E) {
                AddAlert(ExceptionText(E), esBad, KSchemaGeneration);
                WriteErrorMsg(QStringLiteral("Failure during schema processing for loader"));
                return false;
            }
            Trace(3111);
            return true;
        }();
    } catch (const std::exception& E) {
        AddAlert(ExceptionText(E), esBad, QStringLiteral("Schema Loader"));
        Result = false;
    }
    // Success, early return and exception all come through here. On failure WriteSchema(nullptr)
    // drops the partly filled schema, so pointers into it must not be used afterwards, and a later
    // load starts with a new one.
    CloseQ();
    if (!Result) WriteSchema(nullptr);
    return Result;
}

// The shorter load for comparing data: it runs DataFamilies in place of SchemaFamilies and has no
// online test, schema or catalog fetch of its own, or sorting. It shares the lambda and the
// cleanup pattern with LoadSchema.
bool TSQL2005Load::LoadDataSchema() {
    Trace(3123);
    bool Result = false;
    try {
        Result = [this] {
            if (!CreateLevelSchema(false)) return false;
            auto* S = SchemaAs<TSQLSvrBaseSchema>(Schema());
            if (!S) {
                WriteErrorMsg(QStringLiteral("Unknown database server"));
                return false;
            }
            if (StopLoad.load()) return false;
            const TSQLServerVersion Version = ServerVersion();
            ProbeExtendedProperties();
            // Here both Azure levels skip the file name, collation and data spaces, unlike in
            // LoadSchema, which skips them for svAZ alone.
            if (Version != svAZ && Version != svAZ12) {
                ReadDatabaseFilename();
                S->WriteDatabaseCollation(PhysicalConnect->ReadDatabaseCollation());
                if (!PhysicalConnect->ReadIsAzure()) FetchDataSpaces();
            } else {
                S->DatabaseFilename.clear();
            }
            S->FSchemaVersion = Version;
            if (Version == svAZ12) {
                try {
                    TDbQuery* Query =
                        OpenQ({QStringLiteral("SELECT DatabasePropertyEx(Db_Name(), 'IsXTPSupported');")});
                    // An empty result, a NULL or a number other than 1 all give false.
                    S->WriteAllowMemoryBased(!Query->Eof() && !Query->Field(0).IsNull() && ColInt(0) == 1);
                } catch (const std::exception& E) {
                    LogSkipped("reading the memory-optimised setting", E);
                    S->WriteAllowMemoryBased(false);
                }
                CloseQ();
            }
            if (!RunFamilies(DataFamilies())) return false;
            if (StopLoad.load()) return false;
            const TSQLServerVersion CompatLevel = PhysicalConnect->ReadDBCompatLevel();
            // The conversion may leave a schema of another class in place, so the steps after it
            // go through the loader and no longer use S. It follows the families because it works
            // on the loaded schema.
            if (Version != CompatLevel) ConvertSchemaClass(CompatLevel);
            CopyMapNames();
            if (!FillDefinitions()) return false;
            Trace(3126);
            return true;
        }();
    } catch (const std::exception& E) {
        // The text is stored first, because the alert on the next line reads it back through
        // ErrorMsg().
        WriteErrorMsg(ExceptionText(E));
        AddAlert(ErrorMsg(), esBad, QStringLiteral("Data Schema Loader"));
        Result = false;
    }
    CloseQ();
    if (!Result) WriteSchema(nullptr);
    return Result;
}

// Turns failure into a return value: no options or an exception while writing gives false, and
// FillDefinitions makes the alert from that. Without compare options, owners are not ignored.
bool TSQL2005Load::FillSchemaDefs(TSchema* ASchema, TOptions* ALoadOptions, TMapList* AMapList) {
    if (!ALoadOptions) return false;
    const TBaseCompareOptions* Compare = ALoadOptions->ReadCompareOptions();
    try {
        WriteDefinitions(ASchema, ALoadOptions, AMapList, Compare && Compare->IgnoreOwners(), true);
        return true;
    } catch (const std::exception& E) {
        LogSkipped("reading the schema definitions", E);
        return false;
    }
}

// Links each temporal table to its history table by id. It has to run once the tables are loaded,
// because a history table may come later in the list than the table that names it. Schemas of
// other classes have nothing to link and count as success.
bool TSQL2005Load::ResolveTemporalTables() {
    TSchema* S = Schema();
    if (!SchemaAs<TSQL2016Schema>(S) && !SchemaAs<TSQLAzure12Schema>(S)) return true;
    auto* Svr = SchemaAs<TSQLSvrBaseSchema>(S);
    try {
        for (TPersistent* Item : *Svr->Tables()) {
            auto* Table = dynamic_cast<TSQL2008Table*>(Item);
            if (!Table) continue;
            // An id of 0 or less means no history table. If the id is not found among the loaded
            // tables, the history name and owner stay as they were.
            if (Table->FHistoryTable_ID > 0) {
                if (auto* History = dynamic_cast<TBaseObject*>(Svr->GetObjectByID(Table->FHistoryTable_ID, otTable))) {
                    Table->HistoryTableName = History->ReadName();
                    Table->HistoryTableOwner = History->ReadOwner();
                }
            }
            // The start position stands for the whole period: when it is above 0, both column
            // names are looked up, false asking for the start and true for the end.
            if (Table->FPerColStart > 0) {
                Table->PerColumnStart = Table->GetPeriodCol(false);
                Table->PerColumnEnd = Table->GetPeriodCol(true);
            }
        }
        return true;
    } catch (const std::exception& E) {
        WriteErrorMsg(ExceptionText(E));
        // The load goes on without the temporal links; the alert says why they are missing.
        AddAlert(ErrorMsg(), esBad, QStringLiteral("Temporal Tables"));
        return false;
    }
}
