#pragma once

#include "sqlserver/sql_load.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TBaseList;
class TBaseTable;
class TSQL2005Load;
class TSQL2008Table;
class TSQLColumn;
class TSQLDefinition;

// What the gates of the family table look at, read afresh before each family runs.
struct TSQL2005FamilyFacts {
    TSQLServerVersion Version = svNA;
    bool IsAzure = false;
    bool LoadSystemDatabases = false;
    // SQL Server table options with IgnoreStatistics set.
    bool IgnoreStatistics = false;
    bool HasTables = false;
    bool HasViews = false;
    // The schema is a publisher and has its publication facts.
    bool IsPublisher = false;
};

// One row of a load's family table: which family, when it runs, and whether its false ends the load.
struct TSQL2005Family {
    using TGate = bool (*)(const TSQL2005FamilyFacts&);
    const char* Name;
    bool (TSQL2005Load::*Run)();
    TGate Gate;
    // False: the result is not looked at.
    bool Ends = true;
    // The driver tests StopLoad before the family.
    bool StopTest = true;
    // Breadcrumb recorded once the family has run (or was gated off); 0 for none.
    qint32 TraceAfter = 0;
};

// How one 2005+ family reads its catalog query. Families fill one and hand it with a row reader to RunFamily.
struct TSQLFamilyQuery {
    // Breadcrumb recorded on entry; 0 records none.
    qint32 Code = 0;
    // The family switch ("{Name}" in the object filter); empty for a family that cannot be switched off.
    QString FamilyName;
    QString AlertName;
    // Empty: no progress report and no stop test in the row loop.
    QString ProgressText;
    int Total = 1;
    // Progress at every even 0-based row index instead of every even object counter from 1.
    bool ProgressAtEvenIndex = false;
    // A statement answering the number of objects: 0 ends the family, otherwise it is the progress total.
    QString CountSQL;
    QStringList Lines;
    // Object filter columns; an empty name column asks for no filter.
    QString FilterName;
    QString FilterOwner;
    QString FilterPrefix = QStringLiteral(" WHERE ");
    QString OrderBy;
    // The result after a caught failure.
    bool FailResult = false;
    // A loop that ran to its end reports the progress total out of itself once more.
    bool FinalProgress = false;
    // The row reader moves the query past the rows it read itself.
    bool ReaderMoves = false;
    // False: a caught failure files no alert.
    bool FailAlert = true;
};

// The schema loader of SQL Server 2005 to 2019 and Azure SQL Database, reading the sys catalog views.
//
// Its families are declared here and built in files by concern (sql2005_*.cpp); the order and gates of both loads
// are one table each (SchemaFamilies, DataFamilies). Runs on one worker thread; StopLoad may be set from another.
class TSQL2005Load : public TSQLLoad {
public:
    explicit TSQL2005Load(TBasePhysicalConnect* APhysicalConnect);
    ~TSQL2005Load() override;

    bool LoadSchema() override;
    bool LoadDataSchema() override;
    // Has the script manager write every object's definition; false when it could not.
    bool FillSchemaDefs(TSchema* ASchema, TOptions* ALoadOptions, TMapList* AMapList) override;
    // Completes the history table and period columns of system-versioned tables; false when that failed.
    bool ResolveTemporalTables();

    // The families of both loads, in load order with their gates.
    static const std::vector<TSQL2005Family>& SchemaFamilies();
    static const std::vector<TSQL2005Family>& DataFamilies();
    // The names of the families that run for fixed facts, in order.
    static QStringList FamilySequence(const std::vector<TSQL2005Family>& Families, const TSQL2005FamilyFacts& Facts);

    // Option predicates of the families: no options load everything and ignore nothing.
    bool WantCheckConstraints() const;
    bool WantIndexesAndConstraints() const;
    bool WantForeignKeys() const;
    bool WantAnyIndexesAndConstraints() const;
    bool IgnoresIndexesAndConstraints() const;
    bool IgnoresDataCompression() const;
    bool IgnoresFileGroups() const;
    // Appends the clause that keeps shipped and tool-support objects of the aliased catalog view out.
    void AddSystemObjectFilter(const QString& Alias);
    // Hands a family's failure text to the notice hook and returns at once; the family's alert keeps the text.
    void ThreadShowMsg(const QString& Msg);

    // Families. Each answers true when it loaded or was switched off, false on a stop or failure.
    bool LoadTables() override;
    // The current row of Q into a new table of Tables; false, with an alert, when the row could not be read.
    // From 2008 on it moves Q past the table's partition rows. A system table's row has four columns.
    bool ReadTableRow(bool SystemRow);
    bool FetchTableTypes();
    bool FetchSystemTables();
    bool FetchColumns() override;
    bool FetchDefaults();
    bool FetchRules();
    bool FetchCheckConstraints();

    bool FetchViews() override;
    bool FetchViewColumns() override;
    bool FetchProcedures() override;
    bool FetchNumberedProcedures();
    bool FetchFunctions() override;
    bool FetchCLRFunctions();
    bool FetchTriggers() override;
    bool FetchCLRTriggers();
    bool FetchUDTs() override;

    bool FetchIndexesAndConstraints();
    bool FetchStatistics();
    bool FetchSpatialIndexes();
    bool FetchFullTextIndexes() override;
    bool FetchForeignKeys() override;

    bool FetchCatalogs() override;
    // An XML schema collection's text, one tag a line, indented by nesting.
    static QString IndentXMLSchema(const QString& Content);
    bool FetchDiagrams() override;
    bool FetchXMLSchemaCollections();
    bool FetchSynonyms();
    bool FetchAssemblies();
    bool FetchMessageTypes();
    bool FetchContracts();
    bool FetchQueues();
    bool FetchServices();
    bool FetchRoutes();
    bool FetchRemoteServiceBindings();
    bool FetchEventNotifications();
    bool FetchBrokerPriorities();
    bool FetchCertificates();
    bool FetchAsymmetricKeys();
    bool FetchSymmetricKeys();
    bool FetchColumnEncryptionKeys();
    bool FetchSecurityPolicies();
    bool FetchPartitionFunctions();
    bool FetchPartitionSchemes();
    bool FetchStoplists();
    bool FetchPlanGuides();
    bool FetchSearchPropertyLists();
    bool FetchReplication();

    bool FetchUsers() override;
    bool FetchRoles() override;
    bool FetchProperties() override;
    bool FetchPermissions() override;

    bool FetchDataSpaces();
    bool FetchFileTables();
    bool FetchSchemas();
    bool FetchSequences();
    bool SortSchema() override;
    virtual bool FetchSQLDependencies();
    virtual bool FetchExpressionDependencies();

    int FTotalFileGroups = 0;
    int FTotalUTT = 0;

protected:
    // The frame every 2005+ family follows: breadcrumb, family switch, count, query lines, object filter, ORDER BY,
    // row loop with progress, failure alert. ReadObject reads the current row into an object and files it; the
    // frame moves to the next row.
    bool RunFamily(const TSQLFamilyQuery& F, const std::function<void()>& ReadObject);
    // The live facts the family gates read.
    TSQL2005FamilyFacts CurrentFacts();
    TSQLServerVersion ServerVersion() const;
    bool LoadSystemDatabases() const;

private:
    void ReadTablePartitions(TSQL2008Table& Table, bool& Moved);
    // Moves Q past the rows of the table ID after its row failed; Moved tells whether Q left the first row.
    void SkipTableRows(int ID, bool Moved);
    // The current row of Q into a new column of the level's class; Stage follows the reading.
    std::unique_ptr<TSQLColumn> ReadColumnRow(int& Stage);
    // Tables that cannot hold large values keep no text filegroup.
    void ClearTextFileGroup(TBaseTable* Table);
    // The row of a stand-alone default or rule.
    void ReadBoundObjectRow(TSQLDefinition& Object);
    // The rows of Q into Into, progress at even counts from FirstCount; the number taken. Stopped on a stop.
    int ReadBoundObjects(const QString& ProgressText, int FirstCount, TBaseList& Into,
                         const std::function<std::unique_ptr<TSQLDefinition>()>& Make, bool& Stopped);

    // Creates the schema of the server's level unless the loader holds one; false with ErrorMsg set otherwise.
    bool CreateLevelSchema(bool ForSchemaLoad);
    void ProbeExtendedProperties();
    void ReadDatabaseFilename();
    bool RunFamilies(const std::vector<TSQL2005Family>& Families);
    void CopyMapNames();
    // FillSchemaDefs; a failure files the "Schema Generation" alert and ErrorMsg.
    bool FillDefinitions();
    void CloseQ() noexcept;
};
