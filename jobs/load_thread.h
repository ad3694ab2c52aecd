#pragma once

// The worker thread behind every request of the control unit: it works on its own copies of the connections,
// runs one action and reports back through the caller's published methods, each run on the main thread.

#include "core/base/usage_trace.h"
#include "core/meta/published.h"
#include "core/project/process_events.h"
#include "jobs/data_work.h"
#include "jobs/job_caller.h"

#include <QStringList>
#include <QThread>
#include <QVector>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class TAlertList;
class TBaseConnection;
class TBasePhysicalConnect;
class TDataCompareProject;
class TLoad;
class TMapList;
class TOptions;
class TSchema;
class TSystemSettings;
struct TLoadKind;

// A text list handed over as a result: schema names, the notes of a data script.
class TTextResult : public TPersistent {
public:
    QStringList Lines;
};

// A failed loader's message: its own, else the text of its last alert (kept as its message).
QString LoaderFailure(TLoad& Load);

// A delivery that is not awaited: the worker's header or row taken over, with what the receiver is told.
struct TDataDelivery {
    TDataStatus Status = dsRow;
    int RowsProcessed = 0;
    bool HasRow = false;
    QString Msg;
    TRowData Row;
    std::unique_ptr<TRowHeader> Header;
};

// Where the deliveries of a data load go; shared with the deliveries queued for the main thread.
struct TDataTarget {
    TJobCaller* Caller = nullptr;
    std::shared_ptr<const bool> Alive;
    QStringList Names;
    // A receiver answered dsPleaseStop; read by the worker at its next delivery.
    std::atomic<bool> StopAnswered{false};
    // The caller asked for a stop: the next delivery awaits its answer.
    std::shared_ptr<const std::atomic<bool>> StopRequest;
    // The batch queued for the main thread that later deliveries still join; taken (null) once the main thread
    // starts on it. Guarded by Lock.
    std::mutex Lock;
    std::shared_ptr<std::vector<TDataDelivery>> Open;
    // Deliveries queued and not yet handed on: a worker far ahead waits for the main thread.
    std::atomic<int> Pending{0};
};

class TLoadThread : public QThread {
public:
    // Copies of the connections (either may be null); the thread is configured, then started.
    explicit TLoadThread(const TBaseConnection* Connection, const TBaseConnection* TgtConnection = nullptr);
    ~TLoadThread() override;

    // Frees everything the worker kept. Runs on the main thread when the worker has ended; again harmlessly.
    void EndThread();
    // Ends the pause of a data compare.
    void Restart();
    void StopLoad();
    void StopDataLoad();
    // Asks the worker to end: flags it, drops its queued main-thread calls and wakes a wait for one.
    void Terminate();
    bool Terminated() const { return isInterruptionRequested(); }
    bool Finished() const { return isFinished(); }
    // Cancels the statement a physical connection is running.
    void CancelStatement();

    TCUAction Thread_Action() const { return FThread_Action; }
    void WriteThread_Action(TCUAction Value) { FThread_Action = Value; }
    const QString& ErrorMsg() const { return FErrorMsg; }
    void SetErrorMsg(const QString& Value);
    int ThreadID() const { return FThreadId; }
    void WriteThreadID(int Value) { FThreadId = Value; }
    bool LoadIsAtAnEnd() const { return FLoadIsAtAnEnd.load(); }
    bool IsTarget() const { return FIsTarget; }
    void WriteIsTarget(bool Value) { FIsTarget = Value; }
    const QString& ColFilter() const { return FColFilter; }
    void WriteColFilter(const QString& Value) { FColFilter = Value; }
    const QString& ObjFilter() const { return FObjFilter; }
    void WriteObjFilter(const QString& Value) { FObjFilter = Value; }
    TMapList* MapList() const { return FMapList.get(); }
    // Null clears the worker's list; otherwise the worker keeps its own copy.
    void SetMapList(const TMapList* Value);
    bool WantDependAnal() const { return FWantDependAnal; }
    void WriteWantDependAnal(bool Value) { FWantDependAnal = Value; }
    int ReturnValue() const { return FReturnValue.load(); }
    TBaseConnection* Connection() const { return FConnection.get(); }
    TBaseConnection* TgtConnection() const { return FTgtConnection.get(); }
    // Read once the worker has ended.
    const TTraceList& TraceList() const { return THLog; }
    TTraceList& DebugList() { return DebugLog; }
    bool DataLoadActive() const;

    // Main thread, before the start.
    void SetCaller(TJobCaller* Value);
    TJobCaller* Caller() const { return FCaller; }

    QVector<TEventRec> Events;
    TPersistent* Applier = nullptr;
    std::unique_ptr<TOptions> LoadOptions;
    std::unique_ptr<TSystemSettings> SysSettings;
    std::unique_ptr<TDataCompareProject> FDataProject;
    int ProjectItemID = -1;
    // Called on the main thread when the worker has ended (the control unit's ThreadDone).
    std::function<void(TLoadThread*)> OnTerminate;

protected:
    void run() override;

private:
    void Execute();
    void Trace(qint32 Code);
    TTraceList TraceCopy();
    void MoveTraceFrom(TTraceList& Codes);
    bool Stopping() const;
    std::unique_ptr<TBasePhysicalConnect> CreatePhysicalConnect(TBaseConnection* Connect);
    void FreePhysicalConnects() noexcept;

    bool ConnectionTest(bool Target);
    void ListResult(QString& List);
    void LoadDatabases();
    void LoadServers();
    void LoadSchemaNames();
    void ServerDefaults();
    bool CreateLoader(bool Target);
    void LoadSchema();
    void SnapshotLoad();
    void LoadDataSchema();
    void LoadData();
    bool DependencyAnalysis();
    void DataRunProject();
    void GenDataScript();

    // Progress to etiLoadMessage and etiLoadDataMsg; mode 1 reports data status dsPrint, mode 2 Status itself.
    void EventMessage(const QString& Msg, int Status, int Mode, int CurPos, int Total);
    TDataStatus DataMessage(const QString& Msg, TDataStatus Status, int Mode, int CurPos, int Total);
    // One delivery of a data load to the etiLoadData receivers, in order. Errors and the end wait for their answer;
    // rows, headers and messages are queued without waiting, and a dsPleaseStop answered to one of them stops the
    // run at the worker's next delivery.
    void DoData(void* Row, TDataStatus& Status, int RowsProcessed);
    void ApplyStopAnswer();
    void EventBackToMain();
    // Runs the caller's published method of that name on the main thread; false when nothing ran.
    bool CallMethod(const QString& Name, const std::function<void(const TPublishedMethod&)>& Call);
    void Pause(const QString& MethodName, TDataStatus& Status);
    bool DeliverDataResult(const QString& MethodName, TRunStatus Status, const QString& Msg);
    bool DeliverScriptResult(const QString& MethodName, const QString& Msg);
    // The data run's steps after the schema loads; false ends the run.
    bool LoadDataSide(bool Target);
    void MapAndCompare();
    void FailDataRun(const QString& Msg);
    QString DataSideFailure(TConnectSide Side, const QString& Msg) const;

    std::unique_ptr<TBaseConnection> FConnection;
    std::unique_ptr<TBaseConnection> FTgtConnection;
    std::unique_ptr<TBasePhysicalConnect> PhysicalConnect;
    std::unique_ptr<TBasePhysicalConnect> TgtPhysicalConnect;
    mutable std::mutex FPhysicalLock; // guards the two physical connections and the loader for stops
    TCUAction FThread_Action = taTestConnect;
    QString FErrorMsg;
    int FThreadId = -1;
    std::unique_ptr<TDataScriptWork> FDataScript;
    TConnectStatus LastConnectStatus = csUnknown;
    QString DatabaseList, Defaults, ServerList;
    std::atomic<bool> FStop{false};
    std::atomic<bool> FLoadIsAtAnEnd{false};
    bool FIsTarget = false;
    QString FColFilter, FObjFilter;
    std::unique_ptr<TMapList> FMapList;
    bool FWantDependAnal = false;
    std::unique_ptr<TLoad> FLoad;
    std::unique_ptr<TDataCompareWork> FDataCompare;
    std::unique_ptr<TSchema> Schema;
    bool DependReleased = false;
    bool CDAResult = false;
    std::mutex FTraceLock;
    TTraceList THLog;
    TTraceList DebugLog;
    std::atomic<int> FReturnValue{0};
    std::atomic<bool> FDataLoadActive{false};
    std::shared_ptr<TMainThreadCalls> FCalls = std::make_shared<TMainThreadCalls>();
    // The data event: the pause of a data compare waits for Restart or a stop.
    std::mutex FDataLock;
    std::condition_variable FDataEvent;
    bool FDataSignalled = false;
    bool FHasDataEvent = false;
    TJobCaller* FCaller = nullptr;
    std::shared_ptr<const bool> FCallerAlive;
    std::shared_ptr<const std::atomic<bool>> FCallerStop;
    std::shared_ptr<TDataTarget> FDataTarget;
};
