#pragma once

#include "connect/load_support.h"
#include "core/base/model_types.h"
#include "core/project/process_events.h"
#include "schema/mapper/map_parser.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>

class TAlertList;
class TBaseTable;
class TBaseConnection;
class TBasePhysicalConnect;
class TDbField;
class TMapList;
class TMapName;
class TOptions;
class TSchema;

// The abstract schema loader of one side of a run: alerts, NULL checks, throttled progress and the object map
// helpers that every server kind shares. Created, used and freed by one worker thread; StopLoad may be set from
// the controlling thread at any time and is seen at the next CancelProcess. The loader never frees its physical
// connection, options or map list; it owns the schema it builds until SchemaReleased hands it over.
class TLoad {
public:
    explicit TLoad(TBasePhysicalConnect* APhysicalConnect);
    virtual ~TLoad();
    TLoad(const TLoad&) = delete;
    TLoad& operator=(const TLoad&) = delete;

    virtual void WriteOpenConnection_Results(const QString& Value);
    virtual bool ReadIsSupported() const { return false; }
    virtual bool OpenConnection(TBaseConnection* Connect);
    virtual bool CloseConnection() { return true; }
    virtual bool LoadSchema();
    virtual bool LoadDataSchema();
    virtual bool FillSchemaDefs(TSchema* ASchema, TOptions* ALoadOptions, TMapList* AMapList);
    // Progress report and stop test of the row loops: true when the load must stop. Sends at most one event per
    // 20 ms, per 300 ms when Total is above 1; the first call always sends.
    virtual bool CancelProcess(const QString& Msg, int Count, int Total);

    // Default for a NULL value; fatal, bad and warning severities also file an alert under "Value Assign".
    QVariant NullCheck(const QVariant& Value, const QVariant& Default, TErrorState AErrorState,
                       const QString& AErrorMsg);
    // Default for a NULL field, never an alert.
    QVariant NullCheck(const TDbField& Value, const QVariant& Default, TErrorState AErrorState,
                       const QString& AErrorMsg);
    // Default for NULL (alerting as NullCheck does, without an object name) and for a text that is no integer.
    qint64 NullCheck64(const QVariant& Value, qint64 Default, TErrorState AErrorState, const QString& AErrorMsg);
    // Files "Within:<ObjectName> - <Msg>"; unlike TAlertList::AddAlert it keeps repeated messages.
    void AddAlert(const QString& Msg, TErrorState AErrorState, const QString& ObjectName);
    // Says, when it holds rows its table lacks, that the leftover Name of a cut rebuild is kept, and what becomes of
    // its rows.
    void AlertInterruptedRebuild(const TBaseTable& Leftover, const QString& Name);
    // Takes Leftover for what a cut rebuild of Own (null: missing) left, and counts it: Number runs a query of one
    // number (-1 where it failed) on CountSql (the leftover's rows), AnySql (whether Own has a row) and, only where
    // both have rows, LackingSql (the leftover's rows Own lacks by its key).
    static void MeasureRebuildLeftover(TBaseTable& Leftover, const TBaseTable* Own,
                                       const std::function<qint64(const QString&)>& Number, const QString& CountSql,
                                       const QString& AnySql, const QString& LackingSql);
    // The definition rewritten for the active object map; empty when no map applies.
    QString MapDef(const QString& Def, TCvtType DefType, bool UseQuoteDelims, bool IgnoreOwner, bool IgnoreAll,
                   const QString& ExpectedOwner, const QString& ExpectedName);
    QString FixDefName(const QString& Def, const QString& OrgOwner, const QString& NewName);
    // One name pair per map item, in list order; empty for no list.
    static std::unique_ptr<TMapName> CreateMapNames(const TMapList* Value);

    TSchema* Schema() const { return FSchema.get(); }
    // Replaces the schema being built; the previous one, when still owned, is freed.
    void WriteSchema(std::unique_ptr<TSchema> Value);
    // Hands the schema over to the caller (SchemaReleased becomes true).
    std::unique_ptr<TSchema> TakeSchema();
    bool SchemaReleased() const { return FSchemaReleased; }
    // True drops the loader's hold on the schema without freeing it: whoever read Schema now owns it.
    void WriteSchemaReleased(bool Value);
    const QString& ErrorMsg() const { return FErrorMsg; }
    void WriteErrorMsg(const QString& Value);
    bool HasError() const { return FHasError; }
    void WriteHasError(bool Value);
    const QString& OpenConnection_Results() const { return FOpenConnection_Results; }
    bool IsSupported() const { return ReadIsSupported(); }
    TAlertList* SchemaAlerts() const { return FSchemaAlerts.get(); }
    TMapList* MapList() const { return FMapList; }
    void WriteMapList(TMapList* Value);
    TMapName* MapNames() const { return FMapNames.get(); }
    bool MapActive() const;
    const QStringList& SchemaList() const { return FSchemaList; }

    TBasePhysicalConnect* PhysicalConnect;
    TErrorState ErrorState = esNone;
    TOptions* LoadOptions = nullptr;
    std::atomic<bool> StopLoad{false};
    TLoadMessageEvent OnProcess;
    bool IsTarget = false;
    mutable TTraceList THLog;
    TTickClock Clock = SteadyTickMs;

protected:
    void Trace(qint32 Code) const noexcept { AddLoadTrace(THLog, Code); }

    bool FIsSupported = false;
    std::unique_ptr<TMapParser> FMapParser;
    // The database's schema names for the dialect mapper; the server loaders fill it.
    QStringList FSchemaList;

private:
    QString FErrorMsg;
    bool FHasError = false;
    QString FOpenConnection_Results;
    std::unique_ptr<TSchema> FSchema;
    std::unique_ptr<TAlertList> FSchemaAlerts;
    bool FSchemaReleased = false;
    TMapList* FMapList = nullptr;
    std::unique_ptr<TMapName> FMapNames;
    // Tick of the last progress event, 32 bits wide so that differences survive a wrap of the counter.
    quint32 FEventMsgTime = 0;
    bool FEventSent = false;
};
