/*
 * Runs one job for a form on a worker thread and reports the outcome back on the main thread.
 * Control goes from run to Execute, which creates the physical connections, performs the one
 * action chosen and ends with EventBackToMain; a data load reports through DoData while it runs
 * instead. The actions leave their outcome in shared fields such as FReturnValue, FErrorMsg,
 * LastConnectStatus and Schema, which the closing report reads. Calls to the caller's methods pass
 * through FCalls, which keeps their order and which Terminate cancels. FPhysicalLock covers
 * swapping the connections and the loader against stops from other threads, FDataLock the waiting
 * of a paused compare, and FTraceLock the trace.
 */
#include "jobs/load_thread.h"

#include "compare/complex_depend_analysis.h"
#include "connect/base_load.h"
#include "connect/base_physical_connect.h"
#include "connect/load_kinds.h"
#include "core/base/errors.h"
#include "core/model/alert_list.h"
#include "core/model/base_list.h"
#include "core/model/schema.h"
#include "core/options/load_options.h"
#include "core/options/options.h"
#include "core/project/closing_flags.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "core/settings/base_connection.h"
#include "core/settings/file_schema.h"
#include "core/settings/map_list.h"
#include "core/settings/system_settings.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

// A null connection counts as not a file, so LoadSchema then takes the server path, where
// ConnectionTest reports the missing object.
bool IsFileConnection(const TBaseConnection* C) {
    return dynamic_cast<const TSnapshotConnection*>(C) != nullptr;
}

// A snapshot (or backup, or folder) connection is copied by its own class; a server connection by its load type.
std::unique_ptr<TBaseConnection> CopyConnection(const TBaseConnection* Source) {
    if (!Source) return nullptr;
    std::unique_ptr<TBaseConnection> copy;
    if (IsFileConnection(Source)) {
        // Made by class name, so that a descendant stays what it is. The cast is tested before
        // release: an object that is no connection remains with made and is freed there, copy
        // stays empty and the throw below follows.
        std::unique_ptr<TPersistent> made = CreateObjectByName(Source->ClassName());
        if (auto* c = dynamic_cast<TBaseConnection*>(made.get())) {
            made.release();
            copy.reset(c);
        }
    } else {
        switch (Source->LoadType()) {
        case ltOracle:
            copy = std::make_unique<TOracleConnection>();
            break;
        case ltMySQL:
            copy = std::make_unique<TMySQLConnection>();
            break;
        // Any load type other than Oracle and MySQL is copied as a SQL Server connection.
        default:
            copy = std::make_unique<TSQLConnection>();
            break;
        }
    }
    if (!copy) throw EZelvoError(QStringLiteral("Cannot copy the connection of class %1").arg(Source->ClassName()));
    copy->Assign(Source);
    copy->IsTarget = Source->IsTarget;
    // The copy belongs to the worker alone, so it must not point back to the owner of the
    // original.
    if (auto* snap = dynamic_cast<TSnapshotConnection*>(copy.get())) snap->WriteOwner(nullptr);
    return copy;
}

// Null when the method was published with another signature or holds an empty function; callers
// test for it and leave the call out.
template <class T> const T* MethodAs(const TPublishedMethod& M) {
    const T* f = std::get_if<T>(&M);
    return f && *f ? f : nullptr;
}

} // namespace

// Runs on the creating thread. The worker keeps copies, so the form may change or free its own
// connections while the job runs. A null TgtConnection gives a worker with one side; a connection
// class that cannot be made throws out of here.
TLoadThread::TLoadThread(const TBaseConnection* Connection, const TBaseConnection* TgtConnection) {
    Trace(TgtConnection ? 1655 : 1654);
    SysSettings = std::make_unique<TSystemSettings>();
    Trace(1680);
    FConnection = CopyConnection(Connection);
    FTgtConnection = CopyConnection(TgtConnection);
    // The end reaches the control unit on the main thread; a worker freed first takes its queued call along.
    connect(
        this, &QThread::finished, this,
        [this] {
            if (OnTerminate) OnTerminate(this);
        },
        Qt::QueuedConnection);
}

// Terminate must come before the wait: it wakes a worker that waits for the main thread or in
// Pause, which could otherwise never end while the main thread sits here. EndThread comes last
// because it frees objects that run still uses.
TLoadThread::~TLoadThread() {
    Trace(1664);
    Terminate();
    // The control unit only frees ended workers; this is the last guard against freeing a running one, and a wait
    // the hard end of a quiet close may cut.
    {
        const TWorkerWait Waiting;
        wait();
    }
    EndThread();
}

// The flags are shared with the caller and outlive it, so the main thread can test FCallerAlive
// before it touches the raw FCaller. The stop flag is that of the current request:
// ClearStopRequest gives the caller a new one, and a later stop then no longer reaches this
// worker.
void TLoadThread::SetCaller(TJobCaller* Value) {
    FCaller = Value;
    FCallerAlive = Value ? Value->AliveFlag() : nullptr;
    FCallerStop = Value ? Value->StopRequestFlag() : nullptr;
}

void TLoadThread::Trace(qint32 Code) {
    // Restart and the stops trace from the main thread while the worker runs.
    std::lock_guard guard(FTraceLock);
    THLog.append(Code);
    // Only the newest 500 codes are kept: the 501st pushes out the first.
    if (THLog.size() > 500) THLog.removeFirst();
}

TTraceList TLoadThread::TraceCopy() {
    std::lock_guard guard(FTraceLock);
    return THLog;
}

// Goes through Trace code by code, so the lock and the limit of 500 hold for codes taken from a
// loader or a connection too.
void TLoadThread::MoveTraceFrom(TTraceList& Codes) {
    TTraceList moved;
    MoveTrace(Codes, moved);
    for (qint32 c : moved)
        Trace(c);
}

bool TLoadThread::Stopping() const {
    return Terminated() || ProgramClosing();
}

void TLoadThread::SetErrorMsg(const QString& Value) {
    Trace(1679);
    FErrorMsg = Value;
}

// Null drops the list. Otherwise the content goes into a list of the worker's own, since the
// loader and the dependency analysis are given a pointer to it and the caller's list may be gone
// by then.
void TLoadThread::SetMapList(const TMapList* Value) {
    Trace(1681);
    if (!Value) {
        FMapList.reset();
        return;
    }
    if (!FMapList) FMapList = std::make_unique<TMapList>();
    FMapList->Assign(Value);
}

bool TLoadThread::DataLoadActive() const {
    return FDataLoadActive.load();
}

// The interruption is requested before the two wake-ups, so a woken worker finds the request in
// place. FDataLock is taken for the notification so that it cannot fall between Pause testing its
// condition and going to sleep, where it would be lost.
void TLoadThread::Terminate() {
    requestInterruption();
    FCalls->Cancel();
    std::lock_guard guard(FDataLock);
    FDataEvent.notify_all();
}

// Lets a paused compare go on. It is ignored until FHasDataEvent is set, as LoadData does. The
// signal stays set until Pause consumes it, so one that arrives just before the wait is not lost.
void TLoadThread::Restart() {
    Trace(1677);
    std::lock_guard guard(FDataLock);
    if (!FHasDataEvent) return;
    FDataSignalled = true;
    FDataEvent.notify_all();
}

// Only raises flags; the compare or the loader ends when it next looks at them. The lock keeps
// CreateLoader from replacing FLoad in between.
void TLoadThread::StopLoad() {
    std::lock_guard guard(FPhysicalLock);
    if (FDataCompare) FDataCompare->StopCompare = true;
    if (FLoad) FLoad->StopLoad = true;
}

// Leaves 2 in FReturnValue when there is no connection to stop and 1 when the stop was passed on.
// A data load that is still running writes its own result over this at its end.
void TLoadThread::StopDataLoad() {
    std::lock_guard guard(FPhysicalLock);
    FReturnValue = 2;
    if (PhysicalConnect) {
        PhysicalConnect->WriteStopDataLoad(true);
        if (FDataCompare) FDataCompare->StopCompare = true;
        FReturnValue = 1;
    }
}

// Cancels on both sides, leaving out a side without connection info and a kind that offers no
// cancel. The lock is held throughout, so FreePhysicalConnects cannot take a connection away
// during the call.
void TLoadThread::CancelStatement() {
    std::lock_guard guard(FPhysicalLock);
    for (TBasePhysicalConnect* p : {PhysicalConnect.get(), TgtPhysicalConnect.get()}) {
        if (!p || !p->ConnectInfo()) continue;
        const TLoadKind* kind = FindLoadKind(p->ConnectInfo()->LoadType());
        if (kind && kind->CancelStatement) kind->CancelStatement(*p);
    }
}

void TLoadThread::EndThread() {
    Trace(1666);
    try {
        // The compare goes before FDataProject, which lends it its tables. A schema that no
        // receiver took is freed here as well.
        FDataCompare.reset();
        LoadOptions.reset();
        SysSettings.reset();
        Schema.reset();
        FDataScript.reset();
        FDataProject.reset();
        {
            std::lock_guard guard(FPhysicalLock);
            FLoad.reset();
        }
        FMapList.reset();
        FConnection.reset();
        FTgtConnection.reset();
    } catch (...) {
        // Freeing: the thread's result is delivered already.
        LogSkipped("freeing a finished load", std::current_exception());
    }
}

// Null for a missing connection, an unknown load type or a kind that cannot create one;
// ConnectionTest later turns that into an error message. The new connection knows its worker
// through InThread and starts with a copy of the trace so far.
std::unique_ptr<TBasePhysicalConnect> TLoadThread::CreatePhysicalConnect(TBaseConnection* Connect) {
    if (!Connect) return nullptr;
    const TLoadKind* kind = FindLoadKind(Connect->LoadType());
    if (!kind || !kind->CreatePhysicalConnect) return nullptr;
    std::unique_ptr<TBasePhysicalConnect> p = kind->CreatePhysicalConnect();
    if (!p) return nullptr;
    p->InThread = this;
    p->THLog = TraceCopy();
    return p;
}

// The pointers are moved out under the lock and closed after it is released. A slow close then
// does not hold up a stop or a cancel from the main thread, which simply finds no connection any
// more.
void TLoadThread::FreePhysicalConnects() noexcept {
    Trace(1665);
    std::unique_ptr<TBasePhysicalConnect> src, tgt;
    {
        std::lock_guard guard(FPhysicalLock);
        src = std::move(PhysicalConnect);
        tgt = std::move(TgtPhysicalConnect);
    }
    try {
        if (src) src->CloseConnection();
        if (tgt) tgt->CloseConnection();
    } catch (...) {
        // Teardown: the run's result stands whatever closing the connections says.
        LogSkipped("closing a load's connections", std::current_exception());
    }
}

// The connections are freed whether Execute returned or threw. An exception that leaves Execute
// also cuts short its closing report, so the failure then stands only in FReturnValue and
// FErrorMsg.
void TLoadThread::run() {
    try {
        Execute();
    } catch (const std::exception& E) {
        FErrorMsg = ExceptionText(E);
        FReturnValue = 0;
    } catch (...) {
        // The thread's entry: nothing may escape it; the run fails.
        LogSkipped("the rest of a load run", std::current_exception());
        FReturnValue = 0;
    }
    FreePhysicalConnects();
}

void TLoadThread::Execute() {
    Trace(1667);
    {
        // Both sides are created before the lock is taken, and only the swap happens under it: a
        // stop sees either no connections or finished ones, and never waits for their creation.
        std::unique_ptr<TBasePhysicalConnect> src = CreatePhysicalConnect(FConnection.get());
        std::unique_ptr<TBasePhysicalConnect> tgt = CreatePhysicalConnect(FTgtConnection.get());
        std::lock_guard guard(FPhysicalLock);
        PhysicalConnect = std::move(src);
        TgtPhysicalConnect = std::move(tgt);
    }
    switch (FThread_Action) {
    case taTestConnect:
        ConnectionTest(false);
        break;
    case taLoadDatabases:
        LoadDatabases();
        break;
    case taLoadServers:
        LoadServers();
        break;
    case taLoadSchemaNames:
        LoadSchemaNames();
        break;
    case taServerDefaults:
        ServerDefaults();
        break;
    case taLoadSchema:
        LoadSchema();
        break;
    case taLoadDataSchema:
        LoadDataSchema();
        break;
    case taLoadData:
        LoadData();
        break;
    case taDataRunProject:
        DataRunProject();
        break;
    case taGenDataScript:
        GenDataScript();
        break;
    default:
        break;
    }
    // A data load has told its receivers of its end through DoData already. The other actions
    // report once here, with whatever result they left, unless the worker was terminated.
    if (FThread_Action != taLoadData && !Terminated()) EventBackToMain();
}

// ---- connection and lists

bool TLoadThread::ConnectionTest(bool Target) {
    // Opens one side and leaves the outcome in FReturnValue (1 or 0), LastConnectStatus and
    // FErrorMsg; the returned value repeats the first. The two early returns for a missing object
    // set only the message and 0, and leave LastConnectStatus as it was.
    Trace(1684);
    FErrorMsg.clear();
    FReturnValue = 0;
    TBasePhysicalConnect* phys = Target ? TgtPhysicalConnect.get() : PhysicalConnect.get();
    TBaseConnection* conn = Target ? FTgtConnection.get() : FConnection.get();
    if (!phys) {
        SetErrorMsg(QStringLiteral("No Physical Connection Object"));
        return false;
    }
    if (!conn) {
        SetErrorMsg(QStringLiteral("No Connection Object"));
        return false;
    }
    try {
        // The schema filter and the settings of the kind must be in place before OpenConnection
        // uses the connection.
        if (auto* ora = dynamic_cast<TOracleConnection*>(conn))
            ora->SystemSchemaFilter = SysSettings->OracleSettings()->SystemSchemaFilter;
        if (const TLoadKind* kind = FindLoadKind(conn->LoadType()); kind && kind->ApplySettings)
            kind->ApplySettings(*phys, *conn, *SysSettings);
        if (!Terminated())
            EventMessage(QStringLiteral("Connecting to ") + conn->ReadServerName(), rsConnecting, 1, 5, -1);
        if (phys->OpenConnection(conn)) {
            FErrorMsg.clear();
            // An open connection can still fail here. With an error text from the physical
            // connection the status is csError and that text is kept; without one it is
            // csNotSupported with a general message. The message that the server was reached is
            // sent in both cases, because the connection did open.
            if (phys->IsSupported()) {
                FReturnValue = 1;
                LastConnectStatus = csOK;
            } else {
                FReturnValue = 0;
                LastConnectStatus = csNotSupported;
                if (!phys->ErrorMsg().isEmpty()) {
                    FErrorMsg = phys->ErrorMsg();
                    LastConnectStatus = csError;
                } else {
                    FErrorMsg = QStringLiteral("This database server version is not supported");
                }
            }
            EventMessage(QStringLiteral("Connected to ") + conn->ReadServerName(), rsConnectDone, 2, 5, -1);
        } else {
            FReturnValue = 0;
            LastConnectStatus = csError;
            FErrorMsg = phys->ErrorMsg();
        }
    } catch (const std::exception& E) {
        FReturnValue = 0;
        LastConnectStatus = csError;
        FErrorMsg = ExceptionText(E);
    }
    Trace(1685);
    MoveTraceFrom(phys->THLog);
    return FReturnValue == 1;
}

namespace {

// The database set aside while a test connects to the server only, put back on every way out.
class TDatabaseAside {
public:
    // Acts for SQL Server and MySQL only. With another load type or a null connection FHeld stays
    // false and the destructor does nothing, so FConnection is never followed when null.
    explicit TDatabaseAside(TBaseConnection* C) : FConnection(C) {
        if (!C || (C->LoadType() != ltSQLServer && C->LoadType() != ltMySQL)) return;
        FHeld = true;
        FDatabase = C->ReadDatabase();
        C->WriteDatabase(QString());
    }
    ~TDatabaseAside() {
        if (FHeld) FConnection->WriteDatabase(FDatabase);
    }

private:
    TBaseConnection* FConnection;
    QString FDatabase;
    bool FHeld = false;
};

} // namespace

// A list read after a successful connection test: the physical connection's error replaces the list.
void TLoadThread::ListResult(QString& List) {
    // The error text alone decides: an empty list without an error is a success with csOK and 1.
    // PhysicalConnect must exist, which each caller has either tested itself or learned from a
    // passed ConnectionTest.
    const bool failed = !PhysicalConnect->ErrorMsg().isEmpty();
    if (failed) List = PhysicalConnect->ErrorMsg();
    LastConnectStatus = failed ? csError : csOK;
    FReturnValue = failed ? 0 : 1;
}

void TLoadThread::LoadDatabases() {
    Trace(1671);
    DatabaseList.clear();
    if (!PhysicalConnect) {
        FReturnValue = 0;
        return;
    }
    // Must stand before ConnectionTest and lives to the end of the method, so the list too is read
    // without a database chosen.
    TDatabaseAside aside(FConnection.get());
    if (!ConnectionTest(false)) {
        DatabaseList = FErrorMsg;
        return;
    }
    const TLoadKind* kind = FindLoadKind(FConnection->LoadType());
    // For Oracle, or a kind without such a list, DatabaseList stays empty, and ListResult still
    // calls that a success if the connection holds no error.
    if (kind && kind->DatabaseList && FConnection->LoadType() != ltOracle)
        DatabaseList = kind->DatabaseList(*PhysicalConnect);
    ListResult(DatabaseList);
}

// Unlike the other lists this one opens no connection: the physical object is asked for servers
// without logging on to one, and LastConnectStatus comes from ListResult alone.
void TLoadThread::LoadServers() {
    Trace(1676);
    ServerList.clear();
    if (!PhysicalConnect || !FConnection) {
        FReturnValue = 0;
        return;
    }
    const TLoadKind* kind = FindLoadKind(FConnection->LoadType());
    if (kind && kind->ServerList && FConnection->LoadType() == ltSQLServer)
        ServerList = kind->ServerList(*PhysicalConnect);
    ListResult(ServerList);
}

// The names travel in DatabaseList, one to a line, and EventBackToMain splits them for
// etiSchemaList. PhysicalConnect needs no test of its own, as ConnectionTest fails without it.
void TLoadThread::LoadSchemaNames() {
    Trace(1674);
    DatabaseList.clear();
    if (!ConnectionTest(false)) {
        DatabaseList = FErrorMsg;
        return;
    }
    DatabaseList = PhysicalConnect->SchemaList();
    ListResult(DatabaseList);
}

void TLoadThread::ServerDefaults() {
    Trace(1675);
    Defaults.clear();
    if (!PhysicalConnect) {
        FReturnValue = 0;
        return;
    }
    TDatabaseAside aside(FConnection.get());
    if (!ConnectionTest(false)) {
        // The field now holds an error text instead of the defaults; the receiver tells the two
        // apart by the LastConnectStatus sent with it.
        Defaults = FErrorMsg;
        return;
    }
    const TLoadKind* kind = FindLoadKind(FConnection->LoadType());
    if (kind && kind->ServerDefaults) Defaults = kind->ServerDefaults(*PhysicalConnect);
    ListResult(Defaults);
}

// ---- schema loads

bool TLoadThread::CreateLoader(bool Target) {
    // Callers connect first, because the kind chooses the loader class from the physical
    // connection. An unknown kind, a missing creator and a creator that returns null all end in
    // the same message, which names the loader class or, when that is empty, the connection type.
    Trace(1657);
    TBasePhysicalConnect* phys = Target ? TgtPhysicalConnect.get() : PhysicalConnect.get();
    TBaseConnection* conn = Target ? FTgtConnection.get() : FConnection.get();
    if (!phys || !conn) {
        SetErrorMsg(QStringLiteral("No Physical Connection Object"));
        return false;
    }
    const TLoadKind* kind = FindLoadKind(conn->LoadType());
    const QString loaderClass = kind && kind->LoaderClass ? kind->LoaderClass(*phys) : QString();
    std::unique_ptr<TLoad> load = kind && kind->CreateLoad ? kind->CreateLoad(*phys, loaderClass) : nullptr;
    if (!load) {
        SetErrorMsg(QStringLiteral("No schema loader for %1")
                        .arg(loaderClass.isEmpty() ? conn->ConnectTypeAsStr() : loaderClass));
        return false;
    }
    // Applies only when a SQL Server connection meets SQL Server load options; otherwise the
    // connection keeps the setting it was copied with.
    if (auto* sql = dynamic_cast<TSQLConnection*>(conn); sql && LoadOptions)
        if (auto* o = dynamic_cast<TSQLSvrLoadOptions*>(LoadOptions->LoadOptions()))
            sql->WriteLoadSystemDatabases(o->LoadSystemObjects());
    phys->WriteObjFilter(FObjFilter);
    phys->WriteColFilter(FColFilter);
    // The loader only borrows the options and the map list, so both must stay in place while it
    // works; EndThread frees them after the thread has ended.
    load->LoadOptions = LoadOptions.get();
    load->WriteMapList(FMapList.get());
    // A worker that loads just a target does so through its first connection: Target is false
    // then, and FIsTarget still marks the loader as the target side.
    load->IsTarget = Target || FIsTarget;
    load->THLog = TraceCopy();
    // The loader is prepared without the lock and published under it, since StopLoad may look at
    // FLoad from the main thread at any moment.
    std::lock_guard guard(FPhysicalLock);
    FLoad = std::move(load);
    return true;
}

// Prefers the loader's own error. When that is empty the newest alert stands in, the one at index
// 2 of three, and is written back to the loader too. With neither, the result is empty.
QString LoaderFailure(TLoad& Load) {
    const TAlertList* alerts = Load.SchemaAlerts();
    if (Load.ErrorMsg().isEmpty() && alerts && alerts->Count() > 0)
        Load.WriteErrorMsg(alerts->AlertItem(alerts->Count() - 1)->Msg);
    return Load.ErrorMsg();
}

void TLoadThread::LoadSchema() {
    Trace(1673);
    if (IsFileConnection(FConnection.get())) {
        SnapshotLoad();
        return;
    }
    FDataLoadActive = true;
    try {
        // Needs no else branch: a failed ConnectionTest has set FReturnValue, LastConnectStatus
        // and FErrorMsg itself.
        if (!Terminated() && ConnectionTest(false)) {
            if (!CreateLoader(false)) {
                FReturnValue = 0;
            } else {
                if (FConnection->LoadType() == ltMySQL) PhysicalConnect->Set_MaxPacket();
                FLoad->OnProcess = [this](const QString& Msg, int Cur, int Total, TRunStatus Status) {
                    EventMessage(Msg, Status, 1, Cur, Total);
                };
                EventMessage(QStringLiteral("Starting Schema Load..."), rsProgress, 1, 0, 0);
                // A stop during the load takes the else branch even if the loader succeeded: the
                // result becomes 0 and the schema stays with the loader.
                if (FLoad->LoadSchema() && !Terminated()) {
                    EventMessage(QStringLiteral("Completed Schema Load..."), rsProgress, 1, 0, 0);
                    FReturnValue = 1;
                    // May be null although the load succeeded. FReturnValue stays 1 then, and
                    // EventBackToMain hands over the loader's alerts in place of a schema.
                    Schema = FLoad->TakeSchema();
                    if (Schema) {
                        if (FLoad->SchemaAlerts()) {
                            // A third list, because the schema's own alerts have to be read before
                            // the merged ones are written over them. The loader's alerts come
                            // first.
                            TAlertList merged;
                            merged.AddList(FLoad->SchemaAlerts());
                            if (Schema->SchemaAlerts()) merged.AddList(Schema->SchemaAlerts());
                            Schema->WriteSchemaAlerts(&merged);
                        }
                        // The analysis overwrites FReturnValue. If it fails, a schema that loaded
                        // well is reported as an error and EventBackToMain does not hand it over.
                        if (FWantDependAnal) {
                            EventMessage(QStringLiteral("Mapping Schema..."), rsProgress, 1, 0, 0);
                            DependencyAnalysis();
                            EventMessage(QStringLiteral("Mapping Schema Complete..."), rsProgress, 1, 0, 0);
                        }
                        // Copied now because the connection is freed at the end of the run, while
                        // the schema goes on to its receiver.
                        Schema->MaxPacketSize = PhysicalConnect->MaxPacketSize;
                    }
                } else {
                    FErrorMsg = LoaderFailure(*FLoad);
                    FReturnValue = 0;
                }
            }
        }
    } catch (const std::exception& E) {
        // FLoad is still null when the exception came before CreateLoader had finished.
        if (FLoad) FLoad->WriteErrorMsg(ExceptionText(E));
        FErrorMsg = ExceptionText(E);
        FReturnValue = 0;
    }
    // Reached after success, failure and a caught exception alike, so DataLoadActive cannot stay
    // true after the method.
    FDataLoadActive = false;
    if (PhysicalConnect) {
        MoveTraceFrom(PhysicalConnect->THLog);
        PhysicalConnect->CloseConnection();
    }
    if (FLoad) MoveTraceFrom(FLoad->THLog);
}

void TLoadThread::SnapshotLoad() {
    AddTrace(1620);
    auto* snap = dynamic_cast<TSnapshotConnection*>(FConnection.get());
    FReturnValue = 0;
    // Without a file name or a file schema the method ends with result 0 and sets no message.
    if (!snap || snap->ReadFilename().isEmpty() || !snap->FileSchema()) return;
    try {
        EventMessage(QStringLiteral("Starting Schema Load from file..."), rsProgress, 1, 0, 0);
        TFileSchema* file = snap->FileSchema();
        if (!file->Load(snap->ReadFilename())) {
            // the reader names the file and what is wrong with it
            SetErrorMsg(file->ErrorMsg.isEmpty() ? QStringLiteral("Cannot load snapshot")
                                                 : QStringLiteral("Cannot load snapshot: ") + file->ErrorMsg);
            return;
        }
        if (Terminated()) return;
        EventMessage(QStringLiteral("Completed Schema Load..."), rsProgress, 1, 0, 0);
        TSchema* loaded = file->ReadSchema();
        if (!loaded) {
            SetErrorMsg(QStringLiteral("Cannot load snapshot, possibly corrupt file."));
            return;
        }
        // The snapshot connection gives up the schema before the worker takes it over; otherwise
        // both would free it.
        snap->ReleaseSchema();
        Schema.reset(loaded);
        Schema->Created = file->Created;
        Schema->SnapshotLoad_Cleanup();
        // Set by hand, since no ConnectionTest runs for a file.
        LastConnectStatus = csOK;
        FReturnValue = 1;
        // A failed analysis turns the result back to 0, but a schema from a file is still handed
        // over: EventBackToMain looks only at whether it exists.
        if (FWantDependAnal) DependencyAnalysis();
    } catch (const std::exception& E) {
        SetErrorMsg(ExceptionText(E));
        FReturnValue = 0;
    }
}

// File connections are turned away with result 0 before any connection is tried. Compared with
// LoadSchema, there is no merging of alerts and no dependency analysis.
void TLoadThread::LoadDataSchema() {
    Trace(1672);
    FReturnValue = 0;
    if (IsFileConnection(FConnection.get())) return;
    FDataLoadActive = true;
    try {
        if (ConnectionTest(false) && CreateLoader(false)) {
            if (FLoad->LoadDataSchema()) {
                Schema = FLoad->TakeSchema();
                FReturnValue = 1;
            } else {
                FErrorMsg = LoaderFailure(*FLoad);
            }
        }
    } catch (const std::exception& E) {
        if (FLoad) FLoad->WriteErrorMsg(ExceptionText(E));
        FErrorMsg = ExceptionText(E);
        FReturnValue = 0;
    }
    FDataLoadActive = false;
    if (PhysicalConnect) MoveTraceFrom(PhysicalConnect->THLog);
    if (FLoad) MoveTraceFrom(FLoad->THLog);
}

namespace {

// Asks the class registry by name. A class that is not registered is passed over, and a schema
// that matches neither name is treated as SQL Server.
TCvtType CvtForSchema(const TSchema& S) {
    if (TClassRef c = FindClass(u"TMySQLSchema"); c && S.InheritsFrom(c)) return ctMySQL;
    if (TClassRef c = FindClass(u"TOracleSchema"); c && S.InheritsFrom(c)) return ctOracle;
    return ctSqlSvr;
}

} // namespace

// Without a schema it returns false and leaves FReturnValue alone; otherwise it overwrites it.
// DependReleased turns true once the analysis has returned, with or without success, and stays
// false if it throws.
bool TLoadThread::DependencyAnalysis() {
    Trace(1652);
    CDAResult = false;
    DependReleased = false;
    if (!Schema) return false;
    TComplexDependAnalysis cda;
    cda.CvtFrom = cda.CvtTo = CvtForSchema(*Schema);
    CDAResult = cda.Load(Schema.get(), LoadOptions.get(), FMapList.get());
    // The lists now hang on the schema.
    DependReleased = true;
    if (CDAResult) {
        FReturnValue = 1;
    } else {
        FReturnValue = 0;
        FErrorMsg = cda.ErrMsg();
    }
    MoveTrace(cda.THLog, DebugLog);
    return CDAResult;
}

// ---- data loads

void TLoadThread::LoadData() {
    Trace(1670);
    if (!PhysicalConnect) {
        FReturnValue = 0;
        return;
    }
    FDataLoadActive = true;
    // The queued deliveries use this shared target and not the worker, so they can still run when
    // the worker is gone. Without a caller no target is made here, and DoData returns at once when
    // there is none.
    if (FCaller) {
        FDataTarget = std::make_shared<TDataTarget>();
        FDataTarget->Caller = FCaller;
        FDataTarget->Alive = FCallerAlive;
        FDataTarget->StopRequest = FCallerStop;
        for (const TEventRec& ev : Events)
            if (ev.EventType == etiLoadData) FDataTarget->Names << ev.EventName;
    }
    const bool Connected = ConnectionTest(false);
    {
        // From here on Restart is heeded.
        std::lock_guard guard(FDataLock);
        FHasDataEvent = true;
    }
    if (!Terminated() && !Connected) {
        // A refused connection is one error row and the end of the run, not an error for every batch.
        const QString Msg = FErrorMsg.isEmpty() ? QStringLiteral("Connection failed") : FErrorMsg;
        // The message goes in the first column and 1 in the second, the mark AwaitsAnswer looks
        // for. The dsStopped delivery with no data then closes the run for the receiver.
        TRowData Row;
        Row.ColData = {{Msg}, {QStringLiteral("1")}};
        TDataStatus Status = dsError;
        DoData(&Row, Status, 0);
        Status = dsStopped;
        DoData(nullptr, Status, 0);
        // Uses the copy in Msg, because delivering dsStopped has cleared FErrorMsg. The result is
        // also written after the deliveries, as a receiver that answers dsPleaseStop makes
        // StopDataLoad change FReturnValue.
        DatabaseList = Msg;
        LastConnectStatus = csError;
        FReturnValue = 0;
    } else if (!Terminated()) {
        TBasePhysicalConnect& p = *PhysicalConnect;
        // The three handlers run on this thread, from inside the script calls below, so the
        // reference to p stays valid. After a stop or a failure rows and headers are dropped, and
        // only the completion still goes out.
        p.OnDataLoad = [this, &p](void*, PRowData Data, int RowsProcessed, TDataStatus& Status) {
            if (!p.StopDataLoad() && !p.DataLoadFailed) DoData(Data, Status, RowsProcessed);
        };
        p.OnDataHeader = [this, &p](void*, PHeaderData Header, TDataStatus& Status) {
            Trace(1663);
            Status = dsHeader;
            // The receiver reads the header (a TRowHeader) during the call.
            if (!p.StopDataLoad() && !p.DataLoadFailed) DoData(Header, Status, 0);
        };
        p.OnDataComplete = [this, &p](void*, int RowsProcessed, TDataStatus& Status, void*) {
            Trace(1659);
            // A load that was stopped or failed ends as dsStopped, any other as dsDone.
            Status = p.StopDataLoad() || p.DataLoadFailed ? dsStopped : dsDone;
            DoData(nullptr, Status, RowsProcessed);
        };
        try {
            p.Set_MaxPacket();
            if (FConnection->ExecScriptAction == esaRunQryFile)
                p.ProcessScriptFile(FConnection->QueryFileName);
            else
                p.ProcessScriptBlock(FConnection->ObjectQuery);
        } catch (const std::exception& E) {
            // Stored on the physical connection, so that thrown errors and those it recorded
            // itself meet in the one test below.
            p.WriteErrorMsg(ExceptionText(E));
        }
        // The flag concerned this run only. A load stopped without an error text goes on to count
        // as successful, with csOK and 1.
        p.WriteStopDataLoad(false);
        if (!p.ErrorMsg().isEmpty()) {
            DatabaseList = p.ErrorMsg();
            LastConnectStatus = csError;
            FReturnValue = 0;
        } else {
            LastConnectStatus = csOK;
            FReturnValue = 1;
        }
    }
    // Every queued delivery has reached its receiver before the worker ends.
    if (FDataTarget && !Terminated()) FCalls->Run([] {});
    FDataLoadActive = false;
    MoveTraceFrom(PhysicalConnect->THLog);
}

namespace {

// Deliveries of one batch, and those queued before a worker waits for the main thread to catch up.
constexpr int KBatchSize = 1000;
// Counts deliveries, because the limit in Post counts calls: 10000 queued calls with full batches
// of 1000 would be ten million rows. This limit is reached at 20 full batches.
constexpr int KMaxPending = 20000;

// Main thread: one delivery to each receiver in turn; what one answers is the status the next one sees.
TDataStatus HandOn(const TDataTarget& T, void* Data, const QString& Msg, TDataStatus Status, int RowsProcessed) {
    // Alive is tested before Caller is touched, as the pointer dangles once the caller is
    // destroyed. The test is repeated for each name because a receiver may destroy the caller
    // while it runs. Names not published, or published with another signature, are passed over.
    for (const QString& Name : T.Names) {
        if (!T.Alive || !*T.Alive || T.Caller->Destroying()) break;
        const TPublishedMethod* m = T.Caller->FindMethod(Name);
        if (!m) continue;
        if (auto* f = MethodAs<TZelvoDataEvent>(*m)) (*f)(Data, Msg, Status, RowsProcessed);
    }
    return Status;
}

// A delivery that decides the course of the run: its answer is awaited (an error may suspend or stop the run, the
// end closes it). Rows, headers and messages go on without waiting.
bool AwaitsAnswer(TDataStatus Status, const TRowData* Row) {
    if (Status == dsError || Status == dsDone || Status == dsStopped) return true;
    // Any other row waits too if its second column is the text 1: a dsPrint row with the columns x
    // and 1 is awaited, one with x and 0 is queued.
    return Status != dsHeader && Row && Row->ColData.size() > 1 && Row->ColData[1].Text == u"1";
}

} // namespace

// Runs on the worker. Passing the stop to the physical connection makes the row and header
// handlers of LoadData drop whatever still comes.
void TLoadThread::ApplyStopAnswer() {
    FStop = true;
    StopDataLoad();
}

// Status says what Data is, a header record for dsHeader and a row or null otherwise, and carries
// the answer back. A delivery is either awaited or copied into a batch; in the second case Status
// comes back unchanged and the content of the caller's row has been moved away.
void TLoadThread::DoData(void* Data, TDataStatus& Status, int RowsProcessed) {
    if (Stopping() || isFinished() || !FDataTarget) return;
    auto Target = FDataTarget;
    // A receiver answered a queued delivery with dsPleaseStop: only the end follows, as a stopped one.
    if (Target->StopAnswered.load()) {
        ApplyStopAnswer();
        if (Status != dsDone && Status != dsStopped) {
            Status = dsPleaseStop;
            return;
        }
        Status = dsStopped;
    }
    if (Target->Names.isEmpty()) return;
    // A header is not a TRowData, so Row has to stay null for it; the tests below would otherwise
    // read the wrong type.
    auto* Row = Status == dsHeader ? nullptr : static_cast<PRowData>(Data);
    // The first column becomes the message of this delivery and of later ones, until another such
    // row replaces it or dsStopped clears it.
    if ((Status == dsError || Status == dsExecute || Status == dsPrint) && Row && !Row->ColData.isEmpty())
        FErrorMsg = Row->ColData.first().Text;
    if (Status == dsStopped) {
        Data = Row = nullptr;
        FErrorMsg.clear();
    }
    // What a receiver does once it answered dsPleaseStop to an earlier delivery: only the end reaches it.
    auto Deliver = [Target](void* D, const QString& Msg, TDataStatus St, int Rows) {
        // Tested again on the main thread, because deliveries may have been queued before the
        // answer came. If the tenth row of a batch is answered with dsPleaseStop, the eleventh and
        // those after it are not handed on.
        if (Target->StopAnswered.load()) {
            if (St != dsDone && St != dsStopped) return dsPleaseStop;
            St = dsStopped;
            D = nullptr;
        }
        St = HandOn(*Target, D, St == dsStopped ? QString() : Msg, St, Rows);
        if (St == dsPleaseStop) Target->StopAnswered.store(true);
        return St;
    };
    // Once the caller has asked for a stop, ordinary rows are awaited as well, so the worker
    // cannot run ahead of the answer.
    if (AwaitsAnswer(Status, Row) || (Target->StopRequest && Target->StopRequest->load())) {
        TDataStatus Answer = Status;
        const QString Msg = FErrorMsg;
        // Runs after the batches already queued, so the receiver sees everything in order.
        // Capturing locals by reference is sound because Run returns only after the call has
        // finished or can no longer start; if it never ran, Answer keeps the status sent.
        FCalls->Run([&] { Answer = Deliver(Data, Msg, Status, RowsProcessed); });
        if (Answer == dsPleaseStop) ApplyStopAnswer();
        Status = Answer;
        return;
    }
    // The receiver owns what it is handed from the call on; the worker's records are gone when it returns.
    TDataDelivery Copy;
    Copy.Status = Status;
    Copy.RowsProcessed = RowsProcessed;
    Copy.Msg = FErrorMsg;
    if (Status == dsHeader) {
        if (Data) Copy.Header = std::make_unique<TRowHeader>(*static_cast<PHeaderData>(Data));
    } else if (Row) {
        Copy.Row = std::move(*Row);
        Copy.HasRow = true;
    }
    std::shared_ptr<std::vector<TDataDelivery>> Batch;
    {
        // Joins the batch the main thread has not started on; a full one, or none, starts the next.
        std::lock_guard guard(Target->Lock);
        // Joining cannot disturb the order: an awaited call returns only after the batches before
        // it have run and closed, so the next row starts a new batch behind it.
        if (Target->Open && Target->Open->size() < size_t(KBatchSize)) {
            Target->Open->push_back(std::move(Copy));
        } else {
            Batch = Target->Open = std::make_shared<std::vector<TDataDelivery>>();
            Batch->reserve(KBatchSize);
            Batch->push_back(std::move(Copy));
        }
    }
    // The empty call returns when everything queued before it has run. With 19999 pending, the
    // next delivery makes 20000 and waits here.
    if (Target->Pending.fetch_add(1) + 1 >= KMaxPending) FCalls->Run([] {});
    // The delivery joined a batch whose call is already queued, and that call will take it along.
    if (!Batch) return;
    FCalls->Post([Target, Batch, Deliver] {
        {
            std::lock_guard guard(Target->Lock);
            // Closes the batch to the worker; from here on it no longer grows and can be walked
            // without the lock. If Open is another batch, this one was full and already replaced.
            if (Target->Open == Batch) Target->Open.reset();
        }
        for (TDataDelivery& D : *Batch) {
            // HasRow tells a row without columns from a delivery that carries no data; the latter
            // reaches the receiver as null.
            void* P = D.Header ? static_cast<void*>(D.Header.get()) : D.HasRow ? &D.Row : nullptr;
            Deliver(P, D.Msg, D.Status, D.RowsProcessed);
        }
        Target->Pending.fetch_sub(int(Batch->size()));
    });
}

// ---- reports to the caller

bool TLoadThread::CallMethod(const QString& Name, const std::function<void(const TPublishedMethod&)>& Call) {
    // Waits for the call, so Call may refer to locals of the code that made it. The result is
    // false when there is no caller, it is gone, the name is not published, the callback threw or
    // the calls were cancelled; owners of handed objects rely on this to keep them.
    if (!FCaller) return false;
    bool called = false;
    FCalls->Run([&] {
        if (!FCallerAlive || !*FCallerAlive || FCaller->Destroying()) return;
        const TPublishedMethod* m = FCaller->FindMethod(Name);
        if (!m) return;
        Call(*m);
        // a callback that threw took nothing it was handed
        called = true;
    });
    return called;
}

// The run status is carried as a data status and turned back in DataMessage for TLoadMessage
// receivers. Any answer is dropped.
void TLoadThread::EventMessage(const QString& Msg, int Status, int Mode, int CurPos, int Total) {
    DataMessage(Msg, TDataStatus(Status), Mode, CurPos, Total);
}

TDataStatus TLoadThread::DataMessage(const QString& Msg, TDataStatus Status, int Mode, int CurPos, int Total) {
    if (Stopping()) return Status;
    const TConnectSide side = FIsTarget ? csiTarget : csiSource;
    TDataStatus answer = Status;
    for (const TEventRec& ev : Events) {
        if (ev.EventType == etiLoadMessage) {
            CallMethod(ev.EventName, [&](const TPublishedMethod& M) {
                if (auto* f = MethodAs<TLoadMessage>(M))
                    (*f)(ProjectItemID, side, TRunStatus(Status), Msg, CurPos, Total);
            });
        } else if (ev.EventType == etiLoadDataMsg) {
            QString msg = Msg;
            // Mode 1 shows the message as dsPrint whatever its status. Each receiver gets fresh
            // copies of text and status, which it may change as its answer; with several of them,
            // the last answer is the one returned.
            TDataStatus st = Mode == 1 ? dsPrint : Status;
            CallMethod(ev.EventName, [&](const TPublishedMethod& M) {
                if (auto* f = MethodAs<TLoadDataMsgEvent>(M)) (*f)(msg, CurPos, Total, st, 0, ProjectItemID);
            });
            if (st == dsBreak && FDataCompare) {
                // The tables are offered once the compare has them: a skip asked for while the sides load waits
                // for the compare's first report.
                if (FDataCompare->Tables)
                    Pause(ev.EventName, st);
                else
                    st = Mode == 1 ? dsPrint : Status;
            }
            answer = st;
        }
    }
    return answer;
}

// Needs FDataCompare, which DataMessage has tested. The first call offers the table list with
// dsBreakList, then the worker sleeps until Restart or a stop. The second call, with dsBreakInfo,
// collects the answer: on dsExecute the receiver has put the table entries into msg for
// UpdateTables.
void TLoadThread::Pause(const QString& Name, TDataStatus& Status) {
    QString msg = FDataCompare->ActiveTables();
    TDataStatus st = dsBreakList;
    auto call = [&] {
        CallMethod(Name, [&](const TPublishedMethod& M) {
            if (auto* f = MethodAs<TLoadDataMsgEvent>(M)) (*f)(msg, 0, 0, st, 0, ProjectItemID);
        });
    };
    call();
    {
        std::unique_lock lock(FDataLock);
        FDataEvent.wait(lock, [&] { return FDataSignalled || Terminated() || ProgramClosing(); });
        // Consumed here, so that the next pause waits for a Restart of its own.
        FDataSignalled = false;
    }
    if (Stopping()) {
        // A stopped pause ends the compare without a result.
        FDataCompare->StopCompare = true;
        Status = dsPleaseStop;
        return;
    }
    st = dsBreakInfo;
    call();
    if (st == dsExecute) FDataCompare->UpdateTables(msg);
    Status = st;
}

// Reports the finished job to the events in their order. The result is read once at the start, so
// each event sees the same status even if a callback stops the worker meanwhile.
void TLoadThread::EventBackToMain() {
    Trace(1650);
    FLoadIsAtAnEnd = true;
    if (Stopping()) return;
    QString msg = FErrorMsg;
    const TRunStatus status = FReturnValue != 0 ? rsOK : rsError;
    const TConnectSide side = FIsTarget ? csiTarget : csiSource;
    const bool fromFile = IsFileConnection(FConnection.get());
    // A schema (or the alerts in its place) has one owner: later events of the kind get nothing.
    bool schemaHanded = false;
    for (const TEventRec& ev : Events) {
        if (Terminated()) break;
        if (!FCaller) break;
        bool called = false;
        switch (ev.EventType) {
        case etiConnect:
            called = CallMethod(ev.EventName, [&](const TPublishedMethod& M) {
                if (auto* f = MethodAs<TConnectEvent>(M)) (*f)(Applier, LastConnectStatus, msg);
            });
            break;
        case etiDBList:
        case etiServerList:
        case etiServerDefaults: {
            // Refers to the field itself; that holds because CallMethod waits and the fields are
            // cleared only after the call.
            const QString& text = ev.EventType == etiDBList       ? DatabaseList
                                  : ev.EventType == etiServerList ? ServerList
                                                                  : Defaults;
            called = CallMethod(ev.EventName, [&](const TPublishedMethod& M) {
                if (auto* f = MethodAs<TDBEvent>(M)) (*f)(Applier, text, LastConnectStatus);
            });
            break;
        }
        case etiSchemaList: {
            // Stays with the worker until the call has succeeded, so a refused or failing call
            // frees it here. After a failed load the lines hold the error text and the status is
            // rsError; an empty list arrives as one empty line.
            auto names = std::make_unique<TTextResult>();
            names->Lines = DatabaseList.split(QLatin1Char('\n'));
            const TRunStatus st = LastConnectStatus != csOK ? rsError : rsOK;
            TPersistent* item = names.get();
            called = CallMethod(ev.EventName, [&](const TPublishedMethod& M) {
                if (auto* f = MethodAs<TLoadComplete>(M)) (*f)(ProjectItemID, item, side, st, msg, esNone);
            });
            if (called) names.release();
            break;
        }
        case etiLoadSchema:
        case etiLoadDataSchema: {
            TPersistent* item = nullptr;
            std::unique_ptr<TAlertList> alerts;
            // With nothing to hand over the receiver still gets its call, with a null item and
            // esFatal.
            TErrorState es = esFatal;
            if (schemaHanded) {
                // Nothing is left to hand over.
            } else if (fromFile) {
                if (Schema) {
                    item = Schema.get();
                    es = esNone;
                }
            } else if (status == rsOK && FLoad) {
                if (Schema) {
                    item = Schema.get();
                    es = FLoad->ErrorState;
                } else if (ev.EventType == etiLoadSchema && FLoad->SchemaAlerts()) {
                    FLoad->ErrorState = esPassingAlerts;
                    // A copy, since the receiver will own what it gets while the loader keeps its
                    // own list.
                    alerts = std::make_unique<TAlertList>();
                    alerts->AddList(FLoad->SchemaAlerts());
                    item = alerts.get();
                    es = esPassingAlerts;
                }
            }
            called = CallMethod(ev.EventName, [&](const TPublishedMethod& M) {
                if (auto* f = MethodAs<TLoadComplete>(M)) (*f)(ProjectItemID, item, side, status, msg, es);
            });
            // The receiver owns what it was handed; a later event of the kind gets nothing.
            if (called && item) {
                // Given up only after the call has returned, so a callback that threw leaves the
                // schema or the alerts with the worker.
                if (item == Schema.get()) (void)Schema.release();
                if (alerts) (void)alerts.release();
                schemaHanded = true;
            }
            break;
        }
        case etiComplexDepend:
            called = CallMethod(ev.EventName, [&](const TPublishedMethod& M) {
                if (auto* f = MethodAs<TLoadComplete>(M)) (*f)(ProjectItemID, nullptr, side, status, msg, esFatal);
            });
            break;
        case etiLoadProjectData:
            called = DeliverDataResult(ev.EventName, status, msg);
            break;
        case etiGenDataScript:
            called = DeliverScriptResult(ev.EventName, msg);
            break;
        default:
            break;
        }
        if (called) {
            // The texts go to the first event that took its call; later events of this run find
            // the message and the lists empty.
            msg.clear();
            ServerList.clear();
            DatabaseList.clear();
            Defaults.clear();
        }
    }
}
