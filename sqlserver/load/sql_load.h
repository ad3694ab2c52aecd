#pragma once

#include "connect/base_load.h"
#include "core/base/model_types.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TBaseTable;
class TColumn;
class TConstraintObject;
class TBaseList;
class TBaseObject;
class TDbConnection;
class TDbQuery;
class TExtendedProperty;
class TOptions;
class TSQLPermission;
class TSQLPhysicalConnect;
class TTrigger;

// What a SQL Server loader hands the script manager to write the definition text of every loaded object.
struct TSQLScriptDefsRequest {
    TSchema* Schema = nullptr;
    // The caller's own options, referenced: the manager writes through them.
    TOptions* Options = nullptr;
    TMapList* MapList = nullptr;
    bool ShowExtended = false;
    bool ShowProperties = false;
    bool IncludeAddionalObjects = false;
    // The manager writes in compare mode without hints; FillDefinitions gets UseMappedDef.
    bool UseMappedDef = false;
};
// Writes the definitions; raises when it cannot (a schema that is not SQL Server, a writer failure).
using TSQLScriptDefsHook = std::function<void(const TSQLScriptDefsRequest&)>;
// The script writers install it once at start-up; without one the definitions stay as loaded.
void InstallSQLScriptDefsHook(TSQLScriptDefsHook Hook);
TSQLScriptDefsHook SQLScriptDefsHook();

// Where a loader hands a notice for the user (caption, text); the shell may install one. Called on the worker
// thread, which does not wait for it.
using TLoadNoticeHook = std::function<void(const QString& Caption, const QString& Msg)>;
void InstallLoadNoticeHook(TLoadNoticeHook Hook);
TLoadNoticeHook LoadNoticeHook();

// The SQL Server schema loader: connection, the common object columns, schema class changes, the shared sorting
// and trigger filing. TSQLLoad serves 7.0 and 2000 (and unknown levels), TSQL2005Load every later level.
//
// The loader never frees its physical connection. Families run one after another on the one catalog query Q; a
// family that needs a second query at the same time asks NewQuery and frees it itself.
class TSQLLoad : public TLoad {
public:
    explicit TSQLLoad(TBasePhysicalConnect* APhysicalConnect);
    ~TSQLLoad() override;

    bool ReadIsSupported() const override;
    bool OpenConnection(TBaseConnection* Connect) override;
    bool CloseConnection() override;
    // The 7.0/2000 loads; TSQL2005Load has its own.
    bool LoadSchema() override;
    bool LoadDataSchema() override;
    // Has the script manager write every object's definition; raises without options or when writing fails.
    bool FillSchemaDefs(TSchema* ASchema, TOptions* ALoadOptions, TMapList* AMapList) override;

    // One step of a 7.0/2000 load; Data marks the steps the data load runs too.
    struct TStep2000 {
        const char* Name;
        bool (TSQLLoad::*Run)();
        bool Data;
    };
    // The steps of both 7.0/2000 loads in order, ending with SortSchema.
    static const std::vector<TStep2000>& Steps2000();
    static QStringList StepNames2000(bool DataLoad);

    virtual bool ReadObjectRow(TBaseObject* AObject, const QString& AKind, int ASystemColumn);
    virtual bool FetchCatalogs();
    virtual bool FetchFullTextIndexes();
    virtual bool FetchColumns();
    virtual bool FetchConstraints();
    virtual bool FetchIndexes();
    virtual bool FetchForeignKeys();
    virtual bool FetchViews();
    virtual bool FetchViewColumns();
    virtual bool FetchProcedures();
    virtual bool FetchFunctions();
    virtual bool FetchTriggers();
    virtual bool FetchUDTs();
    virtual bool FetchUsers();
    virtual bool FetchRoles();
    virtual bool FetchDiagrams();
    virtual bool FetchDependencies();
    virtual bool FetchProperties();
    virtual bool FetchPermissions();
    virtual bool LoadTables();
    // Orders the lists both schema generations share; always true.
    virtual bool SortSchema();

    // A second query on the connection; the caller closes and frees it. Null without a SQL Server connection.
    std::unique_ptr<TDbQuery> NewQuery();
    // Replaces Schema by the schema class of AVersion (2016 for every later level); silent on failure, when the
    // schema in place at that moment stays. Callers read Schema again afterwards.
    void ConvertSchemaClass(TSQLServerVersion AVersion);
    // Files a trigger under its table or view by ParentID, walking Cursor forward through the id-ordered list;
    // database triggers go to DDLTriggers. False when it filed nothing.
    bool MapTriggers(TTrigger* ATrigger, int& Cursor);

    TDbConnection* DB() const;
    // The catalog query; reading it under a slow-connection load first makes it fetch row by row.
    TDbQuery* Q();

    bool IgnoreCollationOrder() const { return FIgnoreCollationOrder; }
    void WriteIgnoreCollationOrder(bool Value) { FIgnoreCollationOrder = Value; }
    bool IgnoreOwners() const { return FIgnoreOwners; }
    void WriteIgnoreOwners(bool Value) { FIgnoreOwners = Value; }
    bool IgnoreAll() const { return FIgnoreAll; }
    void WriteIgnoreAll(bool Value) { FIgnoreAll = Value; }

    // Set only for a SQL Server connection; a loader without one fails to open and loads nothing.
    TSQLPhysicalConnect* PhysicalConnect = nullptr;

protected:
    // Typed reads of column N of Q's current row: NULL gives 0, false, empty text or the zero date-time.
    int ColInt(int N);
    bool ColBool(int N);
    QString ColText(int N);
    double ColDateTime(int N);
    // A NULL gives Default and, at esFatal, esBad or esWarning, an alert under "Value Assign" with Msg.
    QString TextOr(int N, const QString& Default, TErrorState AErrorState, const QString& Msg);
    int IntOr(int N, int Default, TErrorState AErrorState, const QString& Msg);
    bool BoolOr(int N, bool Default, TErrorState AErrorState, const QString& Msg);
    double DateTimeOr(int N, double Default, TErrorState AErrorState, const QString& Msg);
    // A NULL keeps Value and files an esBad alert with Msg and no object name; a text that is no integer keeps
    // Value silently.
    void Read64(int N, qint64& Value, const QString& Msg);
    // Only a value that is there replaces Target; one that does not convert is passed over.
    void IfNotNullText(int N, QString& Target);
    void IfNotNullDateTime(int N, double& Target);
    // Closes Query, puts these lines in place of its text and opens it.
    static TDbQuery* OpenQuery(TDbQuery& Query, const QStringList& Lines);
    // OpenQuery on Q.
    TDbQuery* OpenQ(const QStringList& Lines);
    // The load options are SQL Server load options asking for a slow connection.
    bool SlowLoad() const;
    TSQLServerVersion ServerVersion() const;
    bool LoadSystemDatabases() const;
    void CloseQ() noexcept;
    // Hands the loader's object map names to the schema's function map list.
    void CopyMapNames();
    // Sets the caller's script options to write without comments or batch separators (AlsoInternal: the
    // internal ones when there are no script options) and has the definitions hook write them; raises on failure.
    void WriteDefinitions(TSchema* ASchema, TOptions* ALoadOptions, TMapList* AMapList, bool UseMappedDef,
                          bool AlsoInternal);

    // The frame of a family: breadcrumb (0: none), family switch (empty FamilyName: none), Body, and on a failure
    // an alert under AlertName (FailAlert) of FailState and FailResult; Q is closed in every case.
    bool RunFamilyFrame(qint32 Code, const QString& FamilyName, const QString& AlertName,
                        const std::function<bool()>& Body, TErrorState FailState = esBad, bool FailResult = false,
                        bool FailAlert = true);
    // The object filter as one more line with Prefix; nothing when there is no filter.
    // The index or unique constraint at Q's row with its key columns; Q is left on the row after them.
    std::unique_ptr<TConstraintObject> ReadIndex(TBaseObject* AOwner);
    std::unique_ptr<TConstraintObject> ReadUniqueConstraint(TBaseTable* ATable);
    // What differs between the 7.0/2000 code families.
    struct TCodeFamily2000 {
        qint32 Code = 0;
        QString FamilyName;
        QString AlertName;
        // The test on sysobjects.xtype: "= 'V'", "in ('TF', 'FN', 'IF')".
        QString Kind;
        QString Progress;
        // The object query's lines after the owner column, up to the kind line.
        QStringList Lines;
        QString OrderBy = QStringLiteral("Order by sysobjects.id");
        // The list whose definitions are read at one pass afterwards; null for none.
        TBaseList* List = nullptr;
        QString DefsProgress;
        bool FunctionDefs = false;
        // Reads the current row into a new object and files it.
        std::function<void()> ReadRow;
    };
    // A permission of the permission family's current row, with the alerts for a NULL user, action or protect type.
    std::unique_ptr<TSQLPermission> ReadPermissionRow(const QString& UserMsg, const QString& ActionMsg,
                                                      const QString& ProtectMsg);
    // The first object of List whose ID is ID; null when there is none.
    static TBaseObject* ObjectWithID(const TBaseList* List, int ID);
    // The property family's helpers on the current row: the first object of List with the ID in Column, the
    // common fields of a property, and the object that carries the property (null: none loaded).
    TBaseObject* FindObjectByID(TBaseList* List, int Column);
    void InitExtendedProperty(TExtendedProperty& P, const QString& Kind, const QString& OwnerName,
                              const QString& ParentOwner);
    TBaseObject* ReadPropertyOwner(TExtendedProperty& P);
    // Opens CountSQL and reads its number into Total; true when there is nothing to load.
    bool CountIsZero2000(const QString& CountSQL, int& Total);
    // Count, object walk with progress, then the definitions; inside the family frame.
    bool RunCodeFamily2000(const TCodeFamily2000& F);
    // Serves the definitions at Q (object id, text, encrypted; by id and colid) to the id-ordered objects of List.
    bool LoadDefinitions(TBaseList* List, const QString& Msg);
    // Reads one trigger's definition through the trigger family's second query; raises on failure.
    void LoadTriggerDefinition(TDbQuery* Texts, TTrigger* ATrigger);
    // One syscolumns row of the column family into Col; Table names the table in the NULL alerts.
    void ReadColumn2000(TColumn& Col, const QString& Table);
    void AddObjectFilter(QStringList& Lines, const QString& NameColumn, const QString& OwnerColumn,
                         const QString& Prefix);

    bool FIgnoreCollationOrder = false;
    bool FIgnoreOwners = false;
    bool FIgnoreAll = true;

private:
    bool Load2000(bool DataLoad);
};
