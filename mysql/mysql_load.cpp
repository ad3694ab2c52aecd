/*
 * Runs a whole MySQL load: opens the connection, checks it, reads the families in a fixed order
 * into one schema, sorts it and fills the compare definitions. LoadSchema and LoadDataSchema drive
 * the family loaders, and a false from one of them ends the chain. The catalog queries share the
 * one query object of PhysicalConnect, so a result must be read out before the next is opened.
 * Tables come first, because column, index, key and trigger rows are attached to tables already in
 * the schema.
 */
#include "mysql/mysql_load.h"

#include "core/base/errors.h"
#include "core/model/alert_list.h"
#include "core/options/compare_options.h"
#include "core/options/load_options.h"
#include "core/options/options.h"
#include "core/settings/base_connection.h"
#include "mysql/mysql_physical_connect.h"
#include "mysql/mysql_script_manager.h"
#include "platform/dac/db_connection.h"
#include "platform/dac/db_query.h"
#include "schema/mapper/data_map_list.h"
#include "schema/mysql/mysql_schema.h"
#include "schema/mysql/mysql_table.h"

namespace {

const QString KLoadSchema = QStringLiteral("MySQL Load Schema");

} // namespace

// A connection of another class leaves PhysicalConnect null; the loader is still built, and
// OpenConnection and PrepareSchema report it later.
TMySQLLoad::TMySQLLoad(TBasePhysicalConnect* APhysicalConnect) : TLoad(APhysicalConnect) {
    PhysicalConnect = dynamic_cast<TMySQLPhysicalConnect*>(APhysicalConnect);
    if (PhysicalConnect) ConnectInfo = PhysicalConnect->LocalConnectInfo();
}

TMySQLLoad::~TMySQLLoad() = default;

bool TMySQLLoad::ReadIsSupported() const {
    return PhysicalConnect && PhysicalConnect->IsSupported();
}

TMySQLVersion TMySQLLoad::ServerVersion() const {
    return PhysicalConnect ? PhysicalConnect->GetServerVersion() : svMyNA;
}

TMySQLSchema* TMySQLLoad::MySQLSchema() const {
    return dynamic_cast<TMySQLSchema*>(Schema());
}

// The steps are tried in order and the first that fails sets Error, so an empty Error at the end
// means the connection is open. A failure is both written as the error message and added as a
// fatal alert.
bool TMySQLLoad::OpenConnection(TBaseConnection* Connect) {
    QString Error;
    if (!TLoad::OpenConnection(Connect)) {
        Error = QStringLiteral("No connection settings were given");
    } else if (!dynamic_cast<TMySQLConnection*>(Connect)) {
        Error = MySQLWrongClassMessage();
    } else if (!PhysicalConnect) {
        Error = QStringLiteral("Internal Error - Database connection not created");
    } else if (!PhysicalConnect->OpenConnection(Connect)) {
        Error = PhysicalConnect->ErrorMsg();
        if (Error.isEmpty()) Error = QStringLiteral("Cannot connect to server at this time.");
    }
    if (Error.isEmpty()) return true;
    WriteErrorMsg(Error);
    AddAlert(Error, esFatal, QString());
    return false;
}

// A std::exception ends here as an alert and false, so LoadSchema can call this on its way out,
// even from its catch block, without a second one escaping.
bool TMySQLLoad::CloseConnection() {
    try {
        if (PhysicalConnect) PhysicalConnect->CloseConnection();
    } catch (const std::exception& E) {
        const QString Error = QStringLiteral("Failure during Load Close|Error : %1").arg(ExceptionText(E));
        WriteErrorMsg(Error);
        AddAlert(Error, esInternal, QString());
        return false;
    }
    return true;
}

int TMySQLLoad::LowercaseNames() {
    // -1 means not read yet. Only a value that was really read is kept; after a failure the answer
    // is 0 and the next call asks the server again.
    if (FLowerCaseResult != -1) return FLowerCaseResult;
    if (!ConnectInfo || !PhysicalConnect) return 0;
    int Result = 0;
    try {
        if (!PhysicalConnect->DB()->Connected() && !PhysicalConnect->OpenConnection(ConnectInfo)) return 0;
        // "_" escaped: a bare one matches any character
        TDbQuery& Q = OpenCatalog({QStringLiteral("SHOW VARIABLES LIKE 'lower\\_case\\_table\\_names'")}, 0);
        // SHOW VARIABLES gives name and value, so the value is field 1; no row, or text that is
        // not a number, leaves the result at 0.
        if (!Q.Eof() && Q.FieldCount() >= 2) {
            bool Ok = false;
            const int Value = Q.Field(1).AsString().toInt(&Ok);
            if (Ok) FLowerCaseResult = Result = Value;
        }
    } catch (const std::exception& E) {
        LogSkipped("reading lower_case_table_names", E);
        Result = 0;
    }
    // later catalog queries open the connection again by themselves
    PhysicalConnect->CloseConnection();
    return Result;
}

// Reuses the one query, so opening a second catalog query ends the first, and a reference held
// from it shows the new rows. DatabaseParams must equal the number of '?' in Lines: 1 by default,
// 0 for SHOW statements, 2 where two columns are bound.
TDbQuery& TMySQLLoad::OpenCatalog(const QStringList& Lines, int DatabaseParams) {
    TDbQuery& Q = *PhysicalConnect->Q();
    Q.Close();
    Q.SQL() = Lines;
    Q.Params().clear();
    for (int I = 0; I < DatabaseParams; ++I)
        Q.Params().append(DatabaseName());
    Q.Open();
    return Q;
}

// The clause starts with AND, so it can only follow a condition in the caller's WHERE.
QString TMySQLLoad::ObjFilter(const QString& ColName) const {
    const QString Clause = PhysicalConnect->GetObjFilterQuery(ColName, QString());
    return Clause.isEmpty() ? QString() : QStringLiteral(" AND ") + Clause;
}

bool TMySQLLoad::UseOwner() const {
    return LoadOptions && LoadOptions->LoadOptions() && LoadOptions->LoadOptions()->UseMySQLOwner();
}

QString TMySQLLoad::DatabaseName() const {
    const TMySQLSchema* S = MySQLSchema();
    return S ? S->DatabaseName : QString();
}

// A field that is not NULL is returned as it is, even when empty. For NULL the message decides:
// with one, NullCheck reports it; without one, Default comes back silently.
QString TMySQLLoad::Text(TDbQuery& Q, int Index, const QString& NullMsg, const QString& Default) {
    const TDbField F = Q.Field(Index);
    if (!F.IsNull()) return F.AsString();
    if (!NullMsg.isEmpty()) NullCheck(QVariant(), Default, esBad, NullMsg);
    return Default;
}

// Closing the query leaves it free for its next use, and the constant false lets a catch block
// return this call directly.
bool TMySQLLoad::FamilyFailed(const std::exception& E, const QString& Context) {
    AddAlert(ExceptionText(E), esBad, Context);
    CloseQuietly(PhysicalConnect->Q());
    return false;
}

// MariaDB 10.2.7 gives COLUMN_DEFAULT as SQL text: literals quoted, NULL for no default.
bool TMySQLLoad::ReportsDefaultsAsSQL() const {
    return PhysicalConnect->IsMariaDB() && PhysicalConnect->ServerVersionNumber() >= 100207;
}

// GENERATION_EXPRESSION came with MariaDB 10.2.5 and MySQL 5.7.6 (the 6.0 line never had it).
bool TMySQLLoad::HasGeneratedColumns() const {
    const int Number = PhysicalConnect->ServerVersionNumber();
    return PhysicalConnect->IsMariaDB() ? Number >= 100205 : Number >= 50706 && Number < 60000;
}

// INFORMATION_SCHEMA.CHECK_CONSTRAINTS came with MariaDB 10.2.22 and 10.3.10.
bool TMySQLLoad::HasCheckConstraints() const {
    const int Number = PhysicalConnect->ServerVersionNumber();
    // 10.2.22 is 100222 and passes; 10.3.5 is 100305 and fails both parts, although it is the
    // higher number.
    return PhysicalConnect->IsMariaDB() && (Number >= 100310 || (Number >= 100222 && Number < 100300));
}

void TMySQLLoad::ReadDatabaseDefaults() {
    TMySQLSchema* S = MySQLSchema();
    try {
        TDbQuery& Q = OpenCatalog({QStringLiteral("select DEFAULT_CHARACTER_SET_NAME, DEFAULT_COLLATION_NAME FROM "
                                                  "INFORMATION_SCHEMA.SCHEMATA WHERE SCHEMA_NAME = ?")});
        if (!Q.Eof()) {
            // A NULL keeps the schema's present value, and a failed query empties only the
            // collation; neither ends the load.
            if (!Q.Field(0).IsNull()) S->DefaultCharSet = Q.Field(0).AsString();
            if (!Q.Field(1).IsNull()) S->WriteDatabaseCollation(Q.Field(1).AsString());
        }
    } catch (const std::exception& E) {
        LogSkipped("reading the database collation", E);
        S->WriteDatabaseCollation(QString());
    }
    PhysicalConnect->Q()->Close();
}

void TMySQLLoad::ReadEngines() {
    TMySQLSchema* S = MySQLSchema();
    S->DefaultEngine.clear();
    // DefaultEngine has been cleared by now, so a server older than 5.1 leaves it empty and the
    // engine list untouched.
    if (S->SchemaVersion < svMy51) return;
    try {
        TDbQuery& Q =
            OpenCatalog({QStringLiteral("select ENGINE, SUPPORT, TRANSACTIONS FROM INFORMATION_SCHEMA.ENGINES")}, 0);
        for (; !Q.Eof(); Q.Next()) {
            if (Q.Field(1).IsNull()) continue;
            const QString Support = Q.Field(1).AsString().toUpper();
            if (Support != u"YES" && Support != u"DEFAULT") continue;
            auto* Engine = new TMySQLEngines;
            S->Engines()->Add(Engine);
            Engine->EngineName = Q.Field(0).AsString();
            Engine->HasTransactions = Text(Q, 2, QString(), QStringLiteral("NO")).toUpper() == u"YES";
            Engine->IsDefault = Support == u"DEFAULT";
            if (Engine->IsDefault) S->DefaultEngine = Engine->EngineName;
        }
    } catch (const std::exception& Skipped) {
        // engines only inform the table writer's default
        LogSkipped("reading the engines", Skipped);
    }
    PhysicalConnect->Q()->Close();
}

TMySQLSchema* TMySQLLoad::PrepareSchema() {
    if (!ConnectInfo && PhysicalConnect) ConnectInfo = PhysicalConnect->LocalConnectInfo();
    // A schema given beforehand is filled as it is; only a new one takes its names from the
    // connection. Its DatabaseName is what OpenCatalog binds to each '?'.
    if (!Schema()) {
        auto S = std::make_unique<TMySQLSchema>();
        if (ConnectInfo) {
            S->ServerName = ConnectInfo->ReadServerName();
            S->DatabaseName = ConnectInfo->ReadDatabase();
        }
        WriteSchema(std::move(S));
    }
    TMySQLSchema* S = MySQLSchema();
    if (!S) throw EZelvoError(QStringLiteral("The schema to fill is not a MySQL schema"));
    if (!PhysicalConnect) throw EZelvoError(QStringLiteral("Internal Error - Database connection not created"));
    return S;
}

void TMySQLLoad::FinishSchema(TMySQLSchema* S) {
    if (S->FuncMapList) {
        if (MapNames()) S->FuncMapList->SetMapNames(MapNames());
        S->FuncMapList->SchemaList().append(S->DatabaseName);
    }
    FillSchemaDefs(S, LoadOptions, MapList());
}

bool TMySQLLoad::LoadSchema() {
    try {
        TMySQLSchema* S = PrepareSchema();
        if (!OpenConnection(ConnectInfo)) {
            CloseConnection();
            return false;
        }
        // The version is set before the families run, since ReadEngines, LoadIndexes and
        // LoadForeignKeys choose what they ask by it.
        FServerVersion = S->SchemaVersion = PhysicalConnect->GetServerVersion();
        if (!PhysicalConnect->Q()) {
            AddAlert(QStringLiteral("Cannot connect to server at this time."), esBad, KLoadSchema);
            CloseConnection();
            return false;
        }
        S->ServerVersion = PhysicalConnect->ServerVerAsTxt(S->SchemaVersion);
        S->SchemasList = PhysicalConnect->SchemaList();
        // ConnectInfo is not null here: OpenConnection has already returned false for a null one.
        if (ConnectInfo->UseSSL && !PhysicalConnect->IsSSLActive()) {
            AddAlert(PhysicalConnect->SSLDisabled
                         ? QStringLiteral("You requested an SSL connection and the server has returned DISABLED. To "
                                          "continue disable SSL.")
                         : QStringLiteral("You requested an SSL connection and the server has returned an empty "
                                          "Cipher value. To continue disable SSL."),
                     esBad, KLoadSchema);
            CloseConnection();
            return false;
        }
        ReadDatabaseDefaults();
        ReadEngines();
        S->LowercaseNames = LowercaseNames();
        GID = 1;
        // the leftovers of a cut rebuild are told by their columns, keys and their table's triggers
        const bool Loaded = LoadTables() && (S->Tables()->Count() == 0 || (LoadColumns() && LoadCheckConstraints())) &&
                            LoadViews() && LoadProcedures() && LoadFunctions() && LoadTriggers(false) &&
                            LoadIndexes() && LoadForeignKeys() && (ReadRebuildLeftovers(), true) && SortSchema();
        // False means cancelled or failed: the families after that point were skipped and no
        // definitions are filled. ReadRebuildLeftovers returns nothing, so the comma with true
        // keeps the chain going after it.
        if (!Loaded) {
            CloseConnection();
            return false;
        }
        FinishSchema(S);
        CloseConnection();
        return true;
    } catch (const std::exception& E) {
        AddAlert(ExceptionText(E), esBad, KLoadSchema);
        CloseConnection();
        return false;
    }
}

// Unlike LoadSchema this reads no routines, engines, database defaults or rebuild leftovers, but
// it asks LoadTriggers for the create statements. The connection is closed once at the end, on
// success and failure alike.
bool TMySQLLoad::LoadDataSchema() {
    bool Result = false;
    try {
        TMySQLSchema* S = PrepareSchema();
        // a failed open shows as the first query's error
        OpenConnection(ConnectInfo);
        FServerVersion = S->SchemaVersion = PhysicalConnect->GetServerVersion();
        Result = LoadTables() && (S->Tables()->Count() == 0 || (LoadColumns() && LoadCheckConstraints())) &&
                 LoadViews() && LoadTriggers(true) && LoadIndexes() && LoadForeignKeys() && SortSchema();
        if (Result) {
            FinishSchema(S);
        }
    } catch (const std::exception& E) {
        AddAlert(ExceptionText(E), esBad, QStringLiteral("My SQL Data Schema"));
        Result = false;
    }
    CloseConnection();
    return Result;
}

// Must run after the families have filled the lists; it returns true so that it can end the chain
// of && calls.
bool TMySQLLoad::SortSchema() {
    TMySQLSchema* S = MySQLSchema();
    S->Tables()->SortNameOwnerList();
    S->SortTables();
    for (TBaseList* List : {S->Views(), S->Procedures(), S->Functions()}) {
        List->SortNameOwnerList();
        S->SortPermsAndProps(List);
    }
    for (TBaseList* List : {S->Users(), S->Roles()}) {
        List->SortNameList();
        S->SortPermsAndProps(List);
    }
    return true;
}

bool TMySQLLoad::FillSchemaDefs(TSchema* ASchema, TOptions* ALoadOptions, TMapList*) {
    if (!dynamic_cast<TMySQLSchema*>(ASchema)) return false;
    // Without options or compare options, the owner flag passed on is false.
    const TBaseCompareOptions* Compare = ALoadOptions ? ALoadOptions->ReadCompareOptions() : nullptr;
    MakeMySQLDefinitionManager(ASchema, ALoadOptions)->FillDefinitions(ASchema, Compare && Compare->No_Owner_Change());
    return true;
}
