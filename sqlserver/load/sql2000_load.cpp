// The 7.0/2000 load driver: the schema, the schema-wide facts, the steps of both loads in order, the end of the
// load (sorting, object map names, definitions).

#include "sqlserver/load/sql_load.h"

#include "core/base/errors.h"
#include "core/model/alert_list.h"
#include "core/options/options.h"
#include "core/settings/base_connection.h"
#include "platform/dac/db_connection.h"
#include "platform/dac/db_error.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_registration.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "sqlserver/connect/sql_physical_connect.h"

namespace {

using L = TSQLLoad;

// What differs between the schema load and the data load.
struct TLoadTexts {
    // Load2000 traces this before it looks at the connection, so a load that fails to connect has
    // been traced as well.
    qint32 Code;
    // Heading of the alert raised when building the definitions throws; DefsError then goes to
    // WriteErrorMsg. An exception from an earlier part of the load is reported under LoadAlert and
    // writes no such message.
    const char* DefsAlert;
    const char* DefsError;
    const char* LoadAlert;
};

const TLoadTexts KSchemaLoad{1929, "Schema Generation (2000)", "Failure during schema processing for loader",
                             "Schema Loader (2000)"};
const TLoadTexts KDataLoad{1913, "Schema Generation for data (2000)",
                           "Failure during schema processing for data loader", "Data Schema Loader"};

} // namespace

// Load2000 runs the entries in list order and StepNames2000 reports them in the same order. The
// third value says whether the data load runs the step too. SortSchema has to stay last, because
// Load2000 recognises the last entry by its position and leaves out the stop test there.
const std::vector<TSQLLoad::TStep2000>& TSQLLoad::Steps2000() {
    static const std::vector<TStep2000> Steps{
        {"FetchCatalogs", &L::FetchCatalogs, true},
        {"LoadTables", &L::LoadTables, true},
        {"FetchColumns", &L::FetchColumns, true},
        {"FetchFullTextIndexes", &L::FetchFullTextIndexes, false},
        {"FetchConstraints", &L::FetchConstraints, true},
        {"FetchViews", &L::FetchViews, true},
        {"FetchProcedures", &L::FetchProcedures, false},
        {"FetchFunctions", &L::FetchFunctions, false},
        {"FetchTriggers", &L::FetchTriggers, true},
        {"FetchUDTs", &L::FetchUDTs, true},
        {"FetchUsers", &L::FetchUsers, true},
        {"FetchRoles", &L::FetchRoles, true},
        {"FetchIndexes", &L::FetchIndexes, true},
        {"FetchForeignKeys", &L::FetchForeignKeys, true},
        {"FetchDependencies", &L::FetchDependencies, true},
        {"FetchProperties", &L::FetchProperties, false},
        {"FetchPermissions", &L::FetchPermissions, false},
        {"FetchDiagrams", &L::FetchDiagrams, false},
        {"SortSchema", &L::SortSchema, true},
    };
    return Steps;
}

// With DataLoad set, the six entries marked false drop out, so 13 of the 19 names come back;
// otherwise all 19 do.
QStringList TSQLLoad::StepNames2000(bool DataLoad) {
    QStringList Names;
    for (const TStep2000& Step : Steps2000())
        if (!DataLoad || Step.Data) Names << QLatin1String(Step.Name);
    return Names;
}

bool TSQLLoad::LoadSchema() {
    return Load2000(false);
}

bool TSQLLoad::LoadDataSchema() {
    return Load2000(true);
}

// Both loads run through here. Exceptions from the load itself become alerts and a false result,
// and the schema survives only when the result is true. The connection is closed at the end even
// if the caller had opened it beforehand.
bool TSQLLoad::Load2000(bool DataLoad) {
    const TLoadTexts& Texts = DataLoad ? KDataLoad : KSchemaLoad;
    Trace(Texts.Code);
    if (!DB() || !DB()->Connected()) {
        TBaseConnection* Settings = nullptr;
        if (PhysicalConnect) Settings = DataLoad ? PhysicalConnect->ConnectInfo() : PhysicalConnect->LocalConnectInfo();
        // The data load goes on: its first query fails and says why.
        if (!OpenConnection(Settings) && !DataLoad) return false;
    }
    // Stays false unless the lambda runs to its last line, so an early return and an exception
    // both lead to the schema being dropped below.
    bool Kept = false;
    try {
        // The lambda turns each early return into a value for Kept. A plain return from the method
        // would skip closing the query and the connection and dropping the schema.
        Kept = [&] {
            // A schema that is already set is filled as it stands, keeping its server and database
            // names; only a missing one is created here.
            if (!Schema()) {
                RegisterSQLServerClasses();
                auto New = std::make_unique<TSQL2000Schema>();
                const TBaseConnection* Settings = PhysicalConnect ? PhysicalConnect->ConnectInfo() : nullptr;
                New->ServerName = Settings ? Settings->ReadServerName() : QString();
                New->DatabaseName = Settings ? Settings->ReadDatabase() : QString();
                WriteSchema(std::move(New));
            }
            auto* S = dynamic_cast<TSQLSvrBaseSchema*>(Schema());
            if (!S || !PhysicalConnect) throw EZelvoError(QStringLiteral("The schema is not a SQL Server schema"));
            if (StopLoad.load()) return false;
            const TSQLServerVersion Version = ServerVersion();
            TSQLServerVersion CompatLevel = PhysicalConnect->ReadDBCompatLevel();
            // A 7.0 server has no level to read: its database is at the server's level.
            if (CompatLevel == svNA) CompatLevel = Version;
            S->ServerVersion = PhysicalConnect->ServerVerAsTxt(Version);
            // A server at sv8 with a database at the 7.0 level gets the alert and the flag. The
            // data load skips both, though ConvertSchemaClass further down still runs for it when
            // the levels differ.
            if (!DataLoad && Version != CompatLevel) {
                AddAlert(QStringLiteral("%1 is configured as a %2 database instead of %3 database")
                             .arg(S->DatabaseName, PhysicalConnect->ServerVerAsTxt(CompatLevel),
                                  PhysicalConnect->ServerVerAsTxt(Version)),
                         esWarning, QStringLiteral("Schema"));
                S->InCompatMode = true;
            }
            // Starts as true and is cleared only once the probe query has opened. The count itself
            // is not read: that the table can be queried is the answer.
            S->FIgnoreExtendedProperties = true;
            if (!DataLoad && Version == sv8) {
                try {
                    OpenQ({QStringLiteral("Select Count(*) From sysproperties WITH (NOLOCK)")});
                    S->FIgnoreExtendedProperties = false;
                } catch (const EDbError& E) {
                    // Without sysproperties the server has no extended properties: they stay ignored.
                    LogSkipped("reading sysproperties", E);
                }
                // Placed after the catch so that the query is closed whether the probe succeeded
                // or failed, before the next one is opened.
                CloseQ();
            }
            if (StopLoad.load()) return false;
            const auto* Compare =
                LoadOptions ? dynamic_cast<const TSQLSvrCompareOptions*>(LoadOptions->ReadCompareOptions()) : nullptr;
            if (!DataLoad && Compare && Compare->IgnoreOwners()) {
                FIgnoreOwners = true;
                AddAlert(QStringLiteral("Schema/Owners are ignored. Duplicate objects may occur and scripts may not "
                                        "deploy as expected."),
                         esWarning, QStringLiteral("Schema Generation"));
            }
            // Cleared first because the schema may have been there before this load. For versions
            // other than sv8 the name then stays empty.
            S->DatabaseFilename.clear();
            if (Version == sv8) {
                try {
                    TDbQuery* Query = OpenQ({QStringLiteral("Select filename From sysfiles WHERE fileid = 1")});
                    if (!Query->Eof() && !Query->Field(0).IsNull()) S->DatabaseFilename = ColText(0).trimmed();
                } catch (const std::exception& E) {
                    // A file name that can't be read doesn't end the load: the failure is logged
                    // and a placeholder text is stored.
                    LogSkipped("reading the database file name", E);
                    S->DatabaseFilename = QStringLiteral("Unknown filename");
                }
                CloseQ();
            }
            if (StopLoad.load()) return false;
            // Both versions are stored before the first step runs, so the steps can already read
            // them from the schema.
            S->FSchemaVersion = Version;
            S->FCompatSchemaVersion = CompatLevel;
            const std::vector<TStep2000>& Steps = Steps2000();
            for (size_t I = 0; I < Steps.size(); ++I) {
                const TStep2000& Step = Steps[I];
                if (DataLoad && !Step.Data) continue;
                // Every family but the first is preceded by a stop test; sorting is not.
                if (I > 0 && I + 1 < Steps.size() && StopLoad.load()) return false;
                // A step that returns false ends the load without an alert from here, and the
                // schema built so far is dropped.
                if (!(this->*Step.Run)()) return false;
            }
            // Runs after the steps and before the definitions, so these are written from the
            // converted schema. From here on the code asks Schema() again instead of using S.
            if (Version != CompatLevel) ConvertSchemaClass(CompatLevel);
            try {
                if (DataLoad) {
                    // The options may be missing up to this point, as the tests above allow for
                    // null. The definitions need them, so the data load throws here, and
                    // FillSchemaDefs does the same for the schema load.
                    if (!LoadOptions) throw EZelvoError(QStringLiteral("No options set for 2000 loader"));
                    const TBaseCompareOptions* Options = LoadOptions->ReadCompareOptions();
                    WriteDefinitions(Schema(), LoadOptions, MapList(), Options && Options->No_Owner_Change(), false);
                } else {
                    // The names are copied first, and only then is the map list passed on to the
                    // definitions.
                    CopyMapNames();
                    FillSchemaDefs(Schema(), LoadOptions, MapList());
                }
            } catch (const std::exception& E) {
                AddAlert(ExceptionText(E), esBad, QLatin1String(Texts.DefsAlert));
                WriteErrorMsg(QLatin1String(Texts.DefsError));
                return false;
            }
            // A stop requested during sorting or while the definitions were written is noticed
            // here, and the finished schema is dropped as well.
            return !StopLoad.load();
        }();
    } catch (const std::exception& E) {
        AddAlert(ExceptionText(E), esBad, QLatin1String(Texts.LoadAlert));
        Kept = false;
    }
    CloseQ();
    CloseConnection();
    if (!Kept) WriteSchema(nullptr);
    return Kept;
}

// Missing options are reported by an exception, not by the result, which can only be true. Missing
// compare options are accepted and count as No_Owner_Change being off. The last argument of
// WriteDefinitions is true here and false in the data load.
bool TSQLLoad::FillSchemaDefs(TSchema* ASchema, TOptions* ALoadOptions, TMapList* AMapList) {
    if (!ALoadOptions) throw EZelvoError(QStringLiteral("No options set for loader"));
    const TBaseCompareOptions* Compare = ALoadOptions->ReadCompareOptions();
    WriteDefinitions(ASchema, ALoadOptions, AMapList, Compare && Compare->No_Owner_Change(), true);
    return true;
}
