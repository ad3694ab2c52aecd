#pragma once

#include "connect/base_load.h"
#include "core/base/model_types.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TBaseList;
class TDbQuery;
class TOraclePhysicalConnect;
class TOracleSchema;
class TOracleTable;
class TOracleIndex;
class TOracleTrigger;
class TOracleConstraintCol;
struct TOracleRead;

// Fills the definition texts of a loaded Oracle schema; the Oracle script manager registers it.
using TOracleFillSchemaDefs = std::function<void(TSchema* ASchema, TOptions* ALoadOptions, TMapList* AMapList)>;
void SetOracleFillSchemaDefs(TOracleFillSchemaDefs Fill);

class TOracleLoad;

// One step of a load: its place in each entry point (0: not run there) and the method that runs it. A step
// without a method belongs to a family whose loader is not built into this program: it reads nothing and
// answers true. Steps whose result is not tested never end the load.
struct TOracleLoadStep {
    const char* Name;
    int SchemaPos;
    int DataPos;
    bool (TOracleLoad::*Run)();
    bool ResultTested;
};

// Reads the data dictionary of one Oracle server into an Oracle schema model of the server's level, family by
// family in one fixed order, through the shared query of its physical connection.
//
// One loader serves one load on one worker thread; StopLoad may be set from the controlling thread.
class TOracleLoad : public TLoad {
public:
    explicit TOracleLoad(TBasePhysicalConnect* APhysicalConnect);
    ~TOracleLoad() override;

    void WriteOpenConnection_Results(const QString& Value) override;
    bool ReadIsSupported() const override;
    bool OpenConnection(TBaseConnection* Connect) override;
    bool CloseConnection() override;
    // Both answer false when the load did not complete (no permission check, no connection, a failing family, a
    // stop), with ErrorMsg saying why; the schema then holds what was read.
    bool LoadSchema() override;
    bool LoadDataSchema() override;
    bool FillSchemaDefs(TSchema* ASchema, TOptions* ALoadOptions, TMapList* AMapList) override;
    bool SortSchema();

    // The steps of both entry points, in the order of LoadSchema.
    static const std::vector<TOracleLoadStep>& Steps();
    // The steps of one entry point, in its order.
    static std::vector<const TOracleLoadStep*> StepsOf(bool ForData);

    // The database's compatibility level; the server version when it cannot be read. Nothing in a load reads it.
    TOracleVersion DBCompatLevel();
    // Schema names as Oracle string literals joined by commas.
    const QString& SchemaFilter() const { return FSchemaFilter; }
    // A list of well-formed string literals is kept; anything else is a comma list whose items are quoted.
    void WriteSchemaFilter(const QString& Value);
    QString LocalHomes() const { return QString(); }
    TOracleSchema* OracleSchema() const;
    TOracleVersion ServerVersion() const;

    // The base's PhysicalConnect as its Oracle class; not owned.
    TOraclePhysicalConnect* PhysicalConnect = nullptr;
    // Working lists of the key, index and foreign key families; none owns its items but ConstraintDependencies.
    std::unique_ptr<TBaseList> ForeignKeys;
    std::unique_ptr<TBaseList> Constraints;
    std::unique_ptr<TBaseList> ConstraintDependencies;
    std::unique_ptr<TBaseList> IndexDependencies;
    std::unique_ptr<TBaseList> Indexes;
    QString ForeignKeyConstraints;
    QString ConstraintIndexes;
    bool IgnoreAll = false;
    bool IgnoreOwners = false;

private:
    bool RunLoad(bool ForData);
    // The schema to fill, made by server version (ForData: always the base class) when none was handed in.
    bool PrepareSchema(bool ForData);
    bool Failed(const QString& Message);

    bool SortTableList();
    bool MoveClusters();
    bool LoadSchemaList();
    bool LoadTables();
    bool LoadExternalTables(int& Row, int& Total);
    bool LoadColumns();
    // The tables a cut rebuild left, with their rows and their own table's: a leftover that holds the only rows
    // of its table is said, so that nothing drops it.
    bool ReadRebuildLeftovers();
    bool LoadViews();
    bool LoadViewColumns();
    bool LoadConstraints();
    bool LoadIndexes();
    bool LoadForeignKeys();
    bool LoadUDTs();
    bool LoadProcedures();
    bool LoadTriggers();
    bool LoadObjectDefinitions();
    bool LoadUsers();
    // The connected user only, for a connection that may not read the DBA views.
    bool LoadCurrentUser();
    bool LoadRoles();
    bool LoadPermissions();
    bool LoadTablespaces();
    // Files each queue once, whichever pass meets it first.
    bool LoadQueues();
    // Held in the table list until the columns are loaded.
    bool LoadClusters();
    bool LoadLogGroups();
    bool LoadDependencies();
    bool LoadPartitions();
    // One more row or object of the partition family; true when the load must stop.
    bool PartitionProgress(int& Count);
    bool LoadSynonyms();
    bool LoadSequences();
    bool LoadDBLinks();
    bool LoadMaterializedViews();
    bool LoadMaterializedViewLogs();
    bool LoadIndexTypes();
    bool LoadTransformations();
    bool LoadOperators();
    // Hangs the trigger on its table, its view or the schema's DDL triggers; false when none of them is loaded.
    bool MapTrigger(TOracleTrigger* Trigger);

    // The extra condition lines that also let a query return the objects of schemas outside the schema filter
    // that loaded keys depend on: one "Or (...)" line per owner; they fill ForeignKeyConstraints and
    // ConstraintIndexes.
    QStringList BuildExtraConstraintFilter(const QString& OwnerCol, const QString& NameCol);
    QStringList BuildExtraIndexFilter(const QString& OwnerCol, const QString& NameCol);
    // Lead and the object filter, widened by the extra lines as a whole; nothing without an object filter.
    QStringList FilterWithExtra(const QString& Lead, const QString& NameCol, const QString& OwnerCol,
                                const QStringList& Extra) const;
    // The owner (quoted or not) is one of the schema filter's items; an empty filter holds none.
    bool InSchemaFilter(const QString& Owner) const;
    TOracleConstraintCol* ReadIndexColumn(const TOracleRead& R);
    // Links the index to its parent and keys; false when it was freed.
    bool FileIndex(std::unique_ptr<TOracleIndex> Index, std::vector<TOracleIndex*>& Bitmaps);
    bool LoadBitmapJoinColumns(std::vector<TOracleIndex*>& Bitmaps, int& Row, int& Total);

    // The shared query, opened on the lines.
    TDbQuery& OpenCatalog(const QStringList& Lines);
    // " AND " (or Lead) and the object filter on the columns, or nothing.
    QString ObjFilter(const QString& NameCol, const QString& OwnerCol, const QString& Lead) const;
    // " WHERE " and the column filter on the columns, or nothing.
    QString ColFilter(const QString& NameCol, const QString& OwnerCol) const;
    // Progress before rows whose number is a multiple of 10; true when the load must stop. A growing Total
    // takes 1000 more each time the row number reaches it.
    bool RowProgress(const QString& Msg, int Row, int& Total, bool Grows);
    // Ends a family that raised: the shared query closed, an esBad alert under Context, false.
    bool FamilyFailed(const std::exception& E, const QString& Context);
    void AddProperty(TBaseList* Properties, const QString& Parent, const QString& Owner, const QString& Type,
                     const QString& OwnerType, const QString& OwnerName, const QString& Comment);

    QString FSchemaFilter;
    // The filter's literals as the dictionary spells the names.
    QSet<QString> FSchemaFilterItems;
    // The alert of the family that ended the load.
    QString FFailure;
    bool FOverflowSeen = false;
};

// Column reads that take a default for NULL, with an esBad "Value Assign" alert when a message is given. Values
// are read by text, so any numeric kind the driver hands over reads alike.
struct TOracleRead {
    TLoad& Load;
    TDbQuery& Q;

    bool IsNull(int I) const;
    QString Str(int I, const QString& NullMsg = QString(), const QString& Default = QString()) const;
    // Passed through QuoteOracleName.
    QString Name(int I, const QString& NullMsg = QString(), const QString& Default = QString()) const;
    int Int(int I, int Default, const QString& NullMsg = QString()) const;
    qint64 Int64(int I, qint64 Default, const QString& NullMsg = QString()) const;
    // The value equals Value exactly; NULL gives Default.
    bool Is(int I, const char* Value, bool Default = false) const;
    // Whether Str(I) would give Value (NULL reads as the empty text), without making the text.
    bool Reads(int I, const QString& Value) const;
    // Whether the value's bytes are Last (NULL as none); if not, Last takes them. A loop that reads a column's text
    // again only when its bytes change keeps that text equal to what Str(I) gives.
    bool SameBytes(int I, std::string& Last) const;
};
