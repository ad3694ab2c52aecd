#pragma once

#include "core/model/generic_types.h"
#include "sqlserver/load/sql_load.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TBaseList;
class TBaseObject;
class TComplexDefinition;
class TBaseTable;
class TDbQuery;
class TPersistent;
class TSQLFullTextIndex;
class TSQL2005Load;
class TDbQuery;
class TSQL2005Login;
class TSQL2005Permission;
class TExtendedProperty;
class TSQLDatabaseProperties;
class TSQLSvrBaseSchema;
class TSQL2008Table;
class TSQLColumn;
class TSQLDefinition;
class TSQLTrigger;
class TSQLUDT;
class TSQL2005Constraint;
class TSQLIndex;
struct TSQLIndexWalk;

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
    // Lines that follow the object filter, before ORDER BY.
    QStringList AfterFilter;
    QString OrderBy;
    // The result and the alert severity after a caught failure.
    bool FailResult = false;
    TErrorState FailState = esBad;
    // A loop that ran to its end reports the progress total out of itself once more.
    bool FinalProgress = false;
    // The row reader moves the query past the rows it read itself.
    bool ReaderMoves = false;
    // False: a caught failure files no alert.
    bool FailAlert = true;
};

// How a family walks one of the schema's id-ordered lists in step with Q's rows, ordered by owner id in column 0.
struct TOwnerWalk {
    QString ProgressText;
    // Progress counts 1 instead of the item's index.
    bool CountOne = false;
    // The owner of the rows for a list item; null passes the item over.
    std::function<TBaseObject*(TPersistent*)> Owner;
    // The row belongs to this walk; none for every row.
    std::function<bool()> InKind;
    // The row ends the walk; none for the end of the rows only.
    std::function<bool()> Ends;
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
    // That clause as lines; none when system objects are loaded.
    QStringList SystemObjectClause(const QString& Alias) const;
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
    // The placeholder text of a view whose definition the server keeps to itself, listing its columns.
    QString BuildEncryptedViewDefinition(int ViewID, const QString& ViewName);
    bool FetchViewColumns() override;
    bool FetchProcedures() override;
    bool FetchNumberedProcedures();
    bool FetchFunctions() override;
    bool FetchCLRFunctions();
    // The head of a CLR module row: id, name, owner, principal, modify_date and the system-object mark.
    void ReadCLRModuleRow(TComplexDefinition& Module);
    bool FetchTriggers() override;
    bool FetchCLRTriggers();
    // The parent kind of a trigger from the IsTable column N: NULL for the database, else table or view.
    TTriggerOwner ReadTriggerOwner(int N);
    // Files the trigger under its parent; false, with the trigger freed, when its parent is not loaded.
    bool FileTrigger(std::unique_ptr<TSQLTrigger> Trigger, int& Cursor);
    bool FetchUDTs() override;
    // Id, name, owner and principal of a type row; the definition emptied.
    void ReadTypeHead(TSQLUDT& Type);

    bool FetchIndexesAndConstraints();
    bool FetchStatistics();
    bool FetchSpatialIndexes();
    bool FetchFullTextIndexes() override;
    bool FetchForeignKeys() override;
    bool FetchFullTextIndexesByID();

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

    // The code families' shared reads. The IsMSShipped column of a module query: shipped objects and, unless
    // extended properties are ignored, tool-support objects count as system objects; 0 when none are loaded.
    void AddShippedColumn(QStringList& Lines, const QString& Alias) const;
    // Columns 0 to 6 of a module row (id, name, owner, principal, modify_date, quoted, ansi_nulls); false for a row
    // without an owner, which yields no object. NameMsg takes the id.
    bool ReadModuleHead(TComplexDefinition& Def, const QString& NameMsg);
    // The module text of column N with its name fixed up; false, with Encrypted set, when the server gave none.
    bool ReadModuleDefinition(TComplexDefinition& Def, int N);
    void IfNotNullBool(int N, bool& Target);
    // Walks Q, ordered by object id in column 0, in step with the id-ordered List: Attach takes each row of an
    // item, then Q moves on. Rows of ids not in the list are passed over; a stop sets Result false.
    void WalkByID(const TBaseList& List, const QString& ProgressText, bool& Result,
                  const std::function<void(TBaseObject&)>& Attach);

private:
    // Hands Permission to the first item of List that can hold permissions and has the ID; false when none has.
    bool AttachPermission(std::unique_ptr<TSQL2005Permission>& Permission, const QString& OwnerClass, bool IncludeOwner,
                          TBaseList* List, int ID);
    // Hands Property to the first item of List with the ID; false when none has. An item that cannot hold
    // properties raises.
    bool AttachProperty(TBaseList* List, int ID, std::unique_ptr<TExtendedProperty>& Property, const QString& OwnerName,
                        const QString& TypeDesc, const QString& OwnerType);
    // The current row of Q into P, which the object that takes it owns afterwards; LastType stands in for a NULL
    // type, Database is made on the first database row.
    void ReadPropertyRow(TSQLSvrBaseSchema* S, std::unique_ptr<TExtendedProperty>& P, QString& LastType,
                         TSQLDatabaseProperties*& Database);
    // The current row of the login query L into Login.
    void ReadLoginRow(TDbQuery& L, TSQL2005Login& Login);
    void ReadTablePartitions(TSQL2008Table& Table, bool& Moved);
    // Moves Q past the rows of the table ID after its row failed; Moved tells whether Q left the first row.
    void SkipTableRows(int ID, bool Moved);
    // The current row of Q into a new column of the level's class; Stage follows the reading. A view column's row
    // is the table column's row without the object type and the 2016 columns.
    std::unique_ptr<TSQLColumn> ReadColumnRow(int& Stage, bool ViewRow = false);
    // Tables that cannot hold large values keep no text filegroup.
    void ClearTextFileGroup(TBaseTable* Table);
    // The row of a stand-alone default or rule.
    void ReadBoundObjectRow(TSQLDefinition& Object);
    // Progress and a stop test at every even item; rows of lower owner ids are passed over and ReadRows, which
    // moves Q on, is called while the row is the owner's. False on a stop.
    bool WalkOwners(TBaseList& List, const TOwnerWalk& Walk, const std::function<void(TBaseObject&)>& ReadRows);
    // Readers of the index query: entered on an object's first row, they leave Q on the next object's first row.
    // An index reader that returns none has moved nothing unless Consumed says so.
    std::unique_ptr<TSQLIndex> ReadIndexRow(TBaseObject* Owner, TSQLIndexWalk& W, bool& Consumed);
    std::unique_ptr<TSQL2005Constraint> ReadKeyConstraintRow(TBaseTable* Table, TSQLIndexWalk& W);
    // The partitioning column of a table's index or key, by name where the owner has it.
    void ReadPartitionColumn(TBaseObject* Owner, QString& PartitionCol);
    void ReadSelectiveXMLPaths(TSQLIndexWalk& W);
    // The full-text columns of one index on the family's second query.
    void FetchFullTextColumns(TDbQuery& Columns, TSQLFullTextIndex* Index, int ObjectID);
    // The rows of Q into Into, progress at even counts from FirstCount; the number taken. Stopped on a stop.
    int ReadBoundObjects(const QString& ProgressText, int FirstCount, TBaseList& Into,
                         const std::function<std::unique_ptr<TSQLDefinition>()>& Make, bool& Stopped);

    // Creates the schema of the server's level unless the loader holds one; false with ErrorMsg set otherwise.
    bool CreateLevelSchema(bool ForSchemaLoad);
    void ProbeExtendedProperties();
    void ReadDatabaseFilename();
    bool RunFamilies(const std::vector<TSQL2005Family>& Families);
    // FillSchemaDefs; a failure files the "Schema Generation" alert and ErrorMsg.
    bool FillDefinitions();
};
