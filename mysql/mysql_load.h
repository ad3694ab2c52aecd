#pragma once

#include "connect/base_load.h"
#include "schema/mysql/mysql_types.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <vector>

class TDbQuery;
class TMySQLConnection;
class TMySQLForeignKey;
class TMySQLFullTextIndex;
class TMySQLIndex;
class TMySQLPhysicalConnect;
class TMySQLSchema;
class TMySQLTable;
class TMySQLTrigger;

// The default of a column from the catalog's COLUMN_DEFAULT. SQLText: the server gives SQL text (MariaDB 10.2.7
// on), kept as written, the bare word NULL meaning none; older servers give the value, quoted here for the text
// and date kinds.
QString MySQLColumnDefault(const QVariant& CatalogDefault, const QString& BaseType, bool SQLText, bool& HasDefault);

// Reads one MySQL or MariaDB database into a TMySQLSchema: tables with columns, indexes, full-text indexes,
// foreign keys and check constraints, views, procedures, functions and triggers. One query per family over the
// whole database, read forward only; routines and hidden views take one SHOW statement each.
//
// One loader serves one load on one worker thread; StopLoad may be set from the controlling thread.
class TMySQLLoad : public TLoad {
public:
    explicit TMySQLLoad(TBasePhysicalConnect* APhysicalConnect);
    ~TMySQLLoad() override;

    bool ReadIsSupported() const override;
    bool OpenConnection(TBaseConnection* Connect) override;
    bool CloseConnection() override;
    bool LoadSchema() override;
    bool LoadDataSchema() override;
    bool SortSchema();
    // The server's lower_case_table_names, read once; 0 when it cannot be read.
    int LowercaseNames();
    TMySQLVersion ServerVersion() const;
    TMySQLSchema* MySQLSchema() const;
    // Fills every object's compare definition through a MySQL script manager.
    bool FillSchemaDefs(TSchema* ASchema, TOptions* ALoadOptions, TMapList* AMapList) override;

    // The next object ID.
    int GID = 0;
    TMySQLConnection* ConnectInfo = nullptr;
    // The base's PhysicalConnect as its MySQL class; not owned.
    TMySQLPhysicalConnect* PhysicalConnect = nullptr;

private:
    // The schema to fill, made from the description when there is none yet.
    TMySQLSchema* PrepareSchema();
    // Hands the database to the schema's map list and fills the definitions.
    void FinishSchema(TMySQLSchema* S);
    bool LoadTables();
    // The tables a cut rebuild left behind, with their rows and their own table's: a leftover that holds the only
    // rows of its table is said, so that nothing drops it.
    void ReadRebuildLeftovers();
    bool LoadColumns();
    bool LoadCheckConstraints();
    bool LoadViews();
    bool LoadProcedures();
    bool LoadFunctions();
    bool LoadRoutines(bool Functions);
    // With CreateStatements, also each trigger's whole statement and the login's right to name other definers.
    bool LoadTriggers(bool CreateStatements);
    // The login, its right to name other definers, and the definers of Triggers that need SYSTEM_USER as well.
    void ReadDefinerRights(const std::vector<TMySQLTrigger*>& Triggers);
    // False when the trigger was dropped (its table is not loaded).
    bool AddTriggerToTable(TMySQLTrigger* Trigger);
    bool LoadIndexes();
    void ReadIndex(TDbQuery& Q, TMySQLTable* Table, TMySQLIndex* Index);
    void ReadFullTextIndex(TDbQuery& Q, TMySQLTable* Table, TMySQLFullTextIndex* Index);
    bool LoadForeignKeys();
    TMySQLTable* FindTable(const QString& Name) const;
    void ReadDatabaseDefaults();
    void ReadEngines();

    // The catalog query, opened on Lines with the database name bound to every '?'.
    TDbQuery& OpenCatalog(const QStringList& Lines, int DatabaseParams = 1);
    // " AND " and the object filter on ColName, or nothing.
    QString ObjFilter(const QString& ColName) const;
    bool UseOwner() const;
    QString DatabaseName() const;
    // A text column; NULL gives the default and, with a message, an esBad alert.
    QString Text(TDbQuery& Q, int Index, const QString& NullMsg = QString(), const QString& Default = QString());
    // Ends a family that raised: an esBad alert under its context word, false.
    bool FamilyFailed(const std::exception& E, const QString& Context);
    // Numeric version checks inside one level.
    bool ReportsDefaultsAsSQL() const;
    bool HasGeneratedColumns() const;
    bool HasCheckConstraints() const;

    int FLowerCaseResult = -1;
    TMySQLVersion FServerVersion = svMyNA;
};
