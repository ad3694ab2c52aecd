/*
 * Turns requests to load, compare or script a database into TLoadThread workers and sees them
 * through to their end. A Command builds a worker through one of the New...Thread helpers, all of
 * which end in AddThread, then fills in options, filters and project data, and only then calls
 * start(). LoadList owns the workers, and a worker's index in it is how the helpers hand it back
 * to their callers. A worker that ends reports through ThreadDone but stays in the list until
 * CleanUpThreads or the destructor frees it. Failures are kept in LastError, and the stopping
 * methods wait for a bounded time only.
 */
#include "jobs/control_unit.h"

#include "core/base/errors.h"
#include "core/base/usage_trace.h"
#include "core/model/base_list.h"
#include "core/model/data_compare_result.h"
#include "core/model/schema.h"
#include "core/options/options.h"
#include "core/persist/object_copy.h"
#include "core/project/base_project.h"
#include "core/project/closing_flags.h"
#include "core/project/data_compare_project.h"
#include "core/project/message_bus.h"
#include "core/project/project_list.h"
#include "core/settings/base_connection.h"
#include "core/settings/map_list.h"
#include "core/settings/system_settings.h"
#include "jobs/load_thread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

// Once per program run, however many control units and Oracle requests there are.
std::atomic<bool> GOraPreLoaded{false};

// Built on first call, so a test can be registered during another source file's static
// initialisation, whatever order the files are initialised in.
std::mutex& OraLock() {
    static std::mutex lock;
    return lock;
}

TOraclePreLoadTest& OraTest() {
    static TOraclePreLoadTest test;
    return test;
}

// Null stays null, which leaves the worker without options. Otherwise the worker owns its copy, so
// later edits to the source object do not reach a running load.
std::unique_ptr<TOptions> CopyOptions(const TOptions* Source) {
    if (!Source) return nullptr;
    auto copy = std::make_unique<TOptions>();
    copy->Assign(Source);
    return copy;
}

// True when the thread has ended or was never started, false when Ms milliseconds ran out first.
bool WaitFor(TLoadThread* T, int Ms) {
    // A worker may be stuck in a server call: the hard end of a quiet close may cut this wait.
    const TWorkerWait Waiting;
    return T->wait(QDeadlineTimer(Ms));
}

// The unit the program-wide entry points call; a unit clears them only while they are its own.
TControlUnit* GBoundUnit = nullptr;

const char* const KNoTarget = "Cannot run this project at this time. If this error persists try restarting SQL Zelvo. "
                              "Error in target connection data.";

} // namespace

// Calling the returned function while it is empty raises std::bad_function_call, so a caller has
// to test it first.
TControlUnitCommand& ControlUnitCommand() {
    static TControlUnitCommand entry;
    return entry;
}

TControlUnitValidate& ControlUnitValidate() {
    static TControlUnitValidate entry;
    return entry;
}

void SetOraclePreLoadTest(TOraclePreLoadTest Test) {
    std::lock_guard guard(OraLock());
    OraTest() = std::move(Test);
}

// The newest unit takes over both entry points. They capture this, so the unit must stay at its
// address while bound. The settings are kept by pointer and read again for each new worker, so
// they must outlive the unit.
TControlUnit::TControlUnit(QObject* AOwner, const TSystemSettings* Settings) : Owner(AOwner), FSettings(Settings) {
    AddTrace(1612);
    ControlUnitCommand() = [this](TCUAction A, TProjectListItem* I, TBaseConnection* C, TJobCaller* Caller,
                                  TPersistent* Applier,
                                  const QVector<TEventRec>& E) { return Command(A, I, C, Caller, Applier, E); };
    ControlUnitValidate() = [this](const TBaseConnection* C, QString& ErrMsg) { return Validate(C, ErrMsg); };
    GBoundUnit = this;
}

TControlUnit::~TControlUnit() {
    AddTrace(1613);
    // Unbinding comes before the shutdown because KillThread can process events there, and a
    // handler run by them must not send a new Command into a unit that is going away. A unit that
    // a newer one has replaced leaves the newer one's entries alone.
    if (GBoundUnit == this) {
        ControlUnitCommand() = nullptr;
        ControlUnitValidate() = nullptr;
        GBoundUnit = nullptr;
    }
    try {
        GoShutDown();
    } catch (...) {
        // A destructor never raises: the threads are stopped below whatever shutting down reports.
        LogSkipped("shutting the threads down", std::current_exception());
    }
    for (std::unique_ptr<TLoadThread>& t : LoadList) {
        // The callback holds this unit's address, so a thread that outlives the unit must not be
        // able to call it.
        t->OnTerminate = nullptr;
        // Still running after the bounded waits: no thread can be ended safely, so it is left to the exit.
        if (t->isRunning()) (void)t.release();
    }
    // Entries released above are null by now, so this frees just the threads that have stopped.
    // Destroying a QThread that still runs would abort the program.
    LoadList.clear();
}

// Takes ownership of the worker and returns its index without starting it. The callback is set
// here, before any start(), so even a very short run reports its end.
int TControlUnit::AddThread(std::unique_ptr<TLoadThread> Thread, TCUAction Action, const QVector<TEventRec>& Events,
                            TJobCaller* Caller, TPersistent* Applier) {
    Thread->WriteThread_Action(Action);
    Thread->SetCaller(Caller);
    Thread->Applier = Applier;
    Thread->Events = Events;
    Thread->OnTerminate = [this](TLoadThread* T) { ThreadDone(T); };
    LoadList.push_back(std::move(Thread));
    // The index of the entry just added: with three workers already listed the size is now 4 and
    // the new ID is 3. It is a position, so it holds only until CleanUpThreads erases an earlier
    // entry.
    NewThreadID = int(LoadList.size()) - 1;
    LoaderThread = LoadList.back().get();
    LoaderThread->WriteThreadID(NewThreadID);
    return NewThreadID;
}

// Returns the index of a worker that is not started yet, or -2 when the program is closing or
// creation raised. LastError is set only in the second case, so callers test for a negative index.
int TControlUnit::NewLoadThread(const TBaseConnection* Connection, TCUAction Action, bool IsTarget,
                                const QVector<TEventRec>& Events, TJobCaller* Caller, TPersistent* Applier) {
    AddTrace(1625);
    if (ProgramClosing()) return -2;
    try {
        auto t = std::make_unique<TLoadThread>(Connection);
        if (FSettings) t->SysSettings->Assign(FSettings);
        t->WriteIsTarget(IsTarget);
        // Priming runs here on the calling thread, before the worker exists in the list, so the
        // worker's own open comes after it.
        if (Connection && Connection->LoadType() == ltOracle && !GOraPreLoaded) OraPreLoad(Connection);
        return AddThread(std::move(t), Action, Events, Caller, Applier);
    } catch (const std::exception&) {
        // The caller reports LastError.
        LastError = ExceptionText(std::current_exception());
        NewThreadID = -2;
        return -2;
    }
}

// Adds the project's ID and options to a worker from NewLoadThread, and so gets the same Oracle
// priming and the same -2 on failure.
int TControlUnit::NewProjectThread(const TBaseConnection* Connection, TCUAction Action, bool IsTarget,
                                   const QVector<TEventRec>& Events, TJobCaller* Caller, TPersistent* Applier,
                                   int ProjectItemID, const TOptions* Options) {
    AddTrace(1603);
    const int idx = NewLoadThread(Connection, Action, IsTarget, Events, Caller, Applier);
    if (idx < 0) return idx;
    TLoadThread* t = Thread(idx);
    t->ProjectItemID = ProjectItemID;
    t->LoadOptions = CopyOptions(Options);
    return idx;
}

// One worker that holds both connections, for work that needs the two sides together. Either may
// be null: RunDataScript passes none at all.
int TControlUnit::NewDualThread(const TBaseConnection* Source, const TBaseConnection* Target, TCUAction Action,
                                const QVector<TEventRec>& Events, TJobCaller* Caller, TPersistent* Applier,
                                int ProjectItemID, const TOptions* Options) {
    AddTrace(1602);
    if (ProgramClosing()) return -2;
    try {
        auto t = std::make_unique<TLoadThread>(Source, Target);
        if (FSettings) t->SysSettings->Assign(FSettings);
        t->WriteIsTarget(false);
        t->ProjectItemID = ProjectItemID;
        t->LoadOptions = CopyOptions(Options);
        return AddThread(std::move(t), Action, Events, Caller, Applier);
    } catch (const std::exception&) {
        // The caller reports LastError.
        LastError = ExceptionText(std::current_exception());
        NewThreadID = -2;
        return -2;
    }
}

bool TControlUnit::Command(TCUAction Action, TProjectListItem* ProjectItem, TBaseConnection* Connection,
                           TJobCaller* Caller, TPersistent* Applier, const QVector<TEventRec>& Events) {
    AddTrace(1601);
    LastError.clear();
    try {
        // A stop request with a data load under way is met here without a new worker. It returns
        // false with LastError empty, so false alone does not mean that something failed. With no
        // load running, the request goes on and gets a worker like other actions.
        if (Action == taStopData && ProjectItem && CountDataLoads(ProjectItem->ID) > 0) {
            StopThreadforProject(ProjectItem->ID, false);
            return false;
        }
        FConnection = Connection;
        if (ProgramClosing()) return false;
        const int idx = NewLoadThread(Connection, Action, Connection && Connection->IsTarget, Events, Caller, Applier);
        // Raised rather than returned, so that the handler below also puts the text on the project
        // item.
        if (idx < 0)
            throw EZelvoError(LastError.isEmpty() ? QStringLiteral("Bad thread creation")
                                                  : QStringLiteral("Bad thread creation: ") + LastError);
        TLoadThread* t = Thread(idx);
        // -1 marks a worker without a project item. The methods that stop or count by project
        // compare this ID, so it must be set before the worker starts.
        t->ProjectItemID = ProjectItem ? ProjectItem->ID : -1;
        // The edited project's options win here and the run project's are the fallback. The
        // overload that takes a project picks the other way round, run project first.
        if (ProjectItem && ProjectItem->EditProject && ProjectItem->EditProject->OptionsIfAny()) {
            TBaseProject* edit = ProjectItem->EditProject.get();
            // Only a schema load for data work takes the filters and the map list; other actions
            // get the options alone.
            if (Action == taLoadDataSchema) {
                t->WriteObjFilter(edit->ObjectLoadFilter);
                t->WriteColFilter(edit->ColumnLoadFilter);
                t->SetMapList(edit->ReadMapList());
            }
            t->LoadOptions = CopyOptions(edit->OptionsIfAny());
        } else if (ProjectItem && ProjectItem->RunProject && ProjectItem->RunProject->OptionsIfAny()) {
            t->LoadOptions = CopyOptions(ProjectItem->RunProject->OptionsIfAny());
        }
        // Last on purpose: the worker may read its filters and options as soon as it runs, and
        // nothing guards them against a later change.
        t->start();
        return true;
    } catch (const std::exception&) {
        return Failed(ProjectItem);
    }
}

// Handles the three project actions and answers false for others. False with LastError empty means
// that the program is closing, there is no project to run, or the action is not one of these.
bool TControlUnit::Command(TCUAction Action, TProjectListItem* ProjectItem, TBaseProject* Project, TJobCaller* Caller,
                           TPersistent* Applier, const QVector<TEventRec>& Events) {
    AddTrace(1609);
    LastError.clear();
    if (ProgramClosing()) return false;
    if (!Project && ProjectItem)
        Project = ProjectItem->RunProject ? ProjectItem->RunProject.get() : ProjectItem->EditProject.get();
    if (!Project) return false;
    try {
        switch (Action) {
        case taSchemaRunProject:
            return RunSchemaProject(ProjectItem, Project, Caller, Applier, Events);
        case taDataRunProject:
            return RunDataProject(ProjectItem, Project, Caller, Applier, Events);
        case taGenDataScript:
            return RunDataScript(ProjectItem, Project, Caller, Applier, Events);
        default:
            return false;
        }
    } catch (const std::exception&) {
        return Failed(ProjectItem);
    }
}

// The error being handled becomes the project item's alert.
bool TControlUnit::Failed(TProjectListItem* ProjectItem) {
    // Works only when called from inside a catch block; elsewhere there is no current exception to
    // take the text from.
    LastError = ExceptionText(std::current_exception());
    if (ProjectItem) ProjectItem->WriteAlertMsg(LastError);
    return false;
}

// Starts one worker for the source and, for a compare project, a second for the target, and waits
// for neither. False does not mean that nothing runs: one side may have been started before or
// after the other failed.
bool TControlUnit::RunSchemaProject(TProjectListItem* Item, TBaseProject* Project, TJobCaller* Caller,
                                    TPersistent* Applier, const QVector<TEventRec>& Events) {
    AddTrace(1605);
    Project->RunAction = raLoadSourceSchema;
    auto* compare = dynamic_cast<TSchemaCompareProject*>(Project);
    TBaseConnection* source = Project->ReadSourceConnection();
    TBaseConnection* target = compare ? compare->ReadTargetConnection() : nullptr;
    const int itemID = Item ? Item->ID : -1;
    TMapList* map = Project->ReadMapList();
    auto* mySource = dynamic_cast<TMySQLConnection*>(source);
    auto* myTarget = dynamic_cast<TMySQLConnection*>(target);
    // Two MySQL sides usually differ in database name, so the names are mapped to each other
    // before the workers receive the list.
    if (Project->IsCompareProject() && map && mySource && myTarget) {
        map->WriteActive(true);
        // The database pair once, however often the project runs.
        bool present = false;
        for (int i = 0; i < map->Count(); ++i) {
            const auto* it = static_cast<const TMapItem*>(map->Items(i));
            present = present || (it->ReadSourceName() == mySource->ReadDatabase() &&
                                  it->ReadTargetName() == myTarget->ReadDatabase());
        }
        // With source shop and target shop_test, the first run adds the pair shop, shop_test and
        // the next run finds it. The comparison is case-sensitive, so Shop would be added as
        // another pair.
        if (!present) {
            TMapItem* it = map->Add();
            it->WriteSourceName(mySource->ReadDatabase());
            it->WriteTargetName(myTarget->ReadDatabase());
        }
    }
    // Makes, configures and starts the worker for one side. Dependency analysis is asked for only
    // when the project compares.
    auto startSide = [&](TBaseConnection* Connection, bool Target) {
        const int idx = NewProjectThread(Connection, taLoadSchema, Target, Events, Caller, Applier, itemID,
                                         Project->OptionsIfAny());
        if (idx < 0) return false;
        TLoadThread* t = Thread(idx);
        t->WriteWantDependAnal(Project->IsCompareProject());
        t->WriteObjFilter(Project->ObjectLoadFilter);
        t->WriteColFilter(Project->ColumnLoadFilter);
        t->SetMapList(map);
        // The target side loads without the map list.
        if (Target && t->MapList()) t->MapList()->WriteActive(false);
        t->start();
        return true;
    };
    bool ok = startSide(source, false);
    if (!Project->IsCompareProject()) return ok;
    // Set as soon as the source worker is started, so this value does not say that the source has
    // finished loading.
    Project->RunAction = raLoadTargetSchema;
    if (!target) {
        LastError = QString::fromLatin1(KNoTarget);
        if (Item) Item->WriteAlertMsg(LastError);
        return false;
    }
    // The target is started whatever became of the source; the order of the operands matters,
    // since ok first would skip the call after a failed source.
    return startSide(target, true) && ok;
}

// Uses a single worker for both sides, unlike the schema run. A project that is not a schema
// compare project gives it a null target.
bool TControlUnit::RunDataProject(TProjectListItem* Item, TBaseProject* Project, TJobCaller* Caller,
                                  TPersistent* Applier, const QVector<TEventRec>& Events) {
    AddTrace(1606);
    Project->RunAction = raCompareData;
    auto* compare = dynamic_cast<TSchemaCompareProject*>(Project);
    const int idx =
        NewDualThread(Project->ReadSourceConnection(), compare ? compare->ReadTargetConnection() : nullptr,
                      taDataRunProject, Events, Caller, Applier, Item ? Item->ID : -1, Project->OptionsIfAny());
    if (idx < 0) return false;
    TLoadThread* t = Thread(idx);
    t->WriteObjFilter(Project->ObjectLoadFilter);
    t->WriteColFilter(Project->ColumnLoadFilter);
    // The worker gets a project object of its own to work on, so its run does not write into the
    // one the main thread holds.
    t->FDataProject = std::make_unique<TDataCompareProject>();
    t->FDataProject->Assign(Project);
    t->SetMapList(Project->ReadMapList());
    t->start();
    return true;
}

// The script is made from compare results already in memory, so the worker gets no connections and
// no separate options. It works on a copy of the project and its results, which the main thread
// can outlive or change.
bool TControlUnit::RunDataScript(TProjectListItem* Item, TBaseProject* Project, TJobCaller* Caller,
                                 TPersistent* Applier, const QVector<TEventRec>& Events) {
    AddTrace(1608);
    Project->RunAction = raGenScript;
    const int idx =
        NewDualThread(nullptr, nullptr, taGenDataScript, Events, Caller, Applier, Item ? Item->ID : -1, nullptr);
    if (idx < 0) return false;
    TLoadThread* t = Thread(idx);
    auto copy = std::make_unique<TDataCompareProject>();
    copy->Assign(Project);
    if (auto* data = dynamic_cast<TDataCompareProject*>(Project)) {
        // The packet limit belongs to the target schema, so it is carried over by hand; without a
        // loaded target schema the copy keeps the value it has.
        if (data->TargetDataSchema()) copy->MaxPacket = data->TargetDataSchema()->MaxPacketSize;
        if (data->DataCompareResults() && copy->DataCompareResults()) {
            for (TPersistent* r : *data->DataCompareResults()) {
                // NewInstance is called on the result itself, so the duplicate has the same class
                // as the original and the property copy finds matching properties.
                std::unique_ptr<TPersistent> dup = r->NewInstance();
                CopyObjectProperties(r, dup.get());
                // The property copy leaves sets out; without these the script would keep the target's triggers,
                // keys and indexes working while it changes the rows.
                if (const auto* from = dynamic_cast<const TDC_Result*>(r))
                    if (auto* to = dynamic_cast<TDC_Result*>(dup.get())) to->Options = from->Options;
                // release() hands the duplicate to the list; until then the unique_ptr frees it
                // should the copying raise.
                copy->DataCompareResults()->Add(dup.release());
            }
        }
    }
    copy->IsDuplicate = true;
    t->FDataProject = std::move(copy);
    t->SetMapList(Project->ReadMapList());
    t->start();
    return true;
}

// Checks only that the needed names are filled in; it neither opens the connection nor looks at
// the password. A null connection is reported as a missing server name, and ErrMsg is emptied on
// success.
bool TControlUnit::Validate(const TBaseConnection* Connection, QString& ErrMsg) {
    AddTrace(1624);
    if (!Connection || Connection->ReadServerName().isEmpty()) {
        ErrMsg = QStringLiteral("Server Name not defined");
        return false;
    }
    const bool noUser = Connection->ReadUserName().isEmpty();
    // With Windows authentication an empty user name is fine. Oracle and MySQL have no such
    // exception below, and other connection kinds pass on the server name alone.
    if (auto* sql = dynamic_cast<const TSQLConnection*>(Connection); sql && !sql->ReadUseWinAuth() && noUser) {
        ErrMsg = QStringLiteral("User Name not defined");
        return false;
    }
    if ((dynamic_cast<const TOracleConnection*>(Connection) || dynamic_cast<const TMySQLConnection*>(Connection)) &&
        noUser) {
        ErrMsg = QStringLiteral("User Name not defined");
        return false;
    }
    ErrMsg.clear();
    return true;
}

// Asks each unfinished worker of the project to stop and gives it up to 500 ms, one after another,
// so three stuck workers hold the main thread for 1.5 seconds. One that does not end in time stays
// in LoadList, and the result is true even then.
bool TControlUnit::StopThreadforProject(int ProjectItemID, bool Wait) {
    Q_UNUSED(Wait);
    AddTrace(1623);
    try {
        for (const std::unique_ptr<TLoadThread>& t : LoadList) {
            if (t->ProjectItemID != ProjectItemID || t->Finished()) continue;
            t->StopLoad();
            t->StopDataLoad();
            t->Terminate();
            WaitFor(t.get(), 500);
        }
    } catch (...) {
        // Stopping is teardown: a thread that will not stop is waited on no longer.
        LogSkipped("stopping a project's threads", std::current_exception());
    }
    // Done after the loop, because a handler that adds or frees workers would invalidate the
    // iteration over LoadList.
    QCoreApplication::processEvents();
    return true;
}

// The result is 1 on every path and does not tell whether the thread ended; a caller that needs to
// know asks isRunning(), as the destructor does. Force skips the early return for a worker that
// counts as finished or at its end.
int TControlUnit::KillThread(TLoadThread* AThread, bool Force) {
    AddTrace(1617);
    if (!AThread) return 1;
    if (!Force && (AThread->Finished() || AThread->LoadIsAtAnEnd())) return 1;
    try {
        AThread->StopDataLoad();
        AThread->StopLoad();
        // Ends the wait for a main-thread call and a statement the server is running.
        AThread->Terminate();
        AThread->CancelStatement();
    } catch (...) {
        // Stopping is teardown: the wait below ends the thread either way.
        LogSkipped("stopping a thread", std::current_exception());
    }
    if (!AThread->isRunning()) return 1;
    // At most 150 waits of 500 ms, 75 seconds in all. Events are processed only from round 102,
    // after about 51 seconds, so the window does not respond before that.
    for (int i = 1; i <= 150 && !AThread->Finished(); ++i) {
        if (WaitFor(AThread, 500)) break;
        if (i >= 102) QCoreApplication::processEvents();
    }
    return 1;
}

// Workers already told to terminate are passed over, so a repeated call does not wait for them
// again.
void TControlUnit::KillAnyThreadForTab(const TProjectListItem* AProjectItem) {
    AddTrace(1616);
    if (!AProjectItem) return;
    try {
        for (const std::unique_ptr<TLoadThread>& t : LoadList)
            if (t->ProjectItemID == AProjectItem->ID && !t->Terminated()) KillThread(t.get(), false);
    } catch (...) {
        // Teardown of a closing tab: its threads get a moment to go whatever stopping them raised.
        LogSkipped("stopping a tab's threads", std::current_exception());
        QThread::msleep(100);
    }
}

void TControlUnit::KillRunProject(std::unique_ptr<TPersistent> Ptr) {
    if (!Ptr) return;
    // Ownership moves into the detached thread, so the object's destructor runs off the main
    // thread and at no set time. The caller must keep no pointer into it. The lambda is mutable
    // because reset() changes the captured pointer.
    std::thread([P = std::move(Ptr)]() mutable {
        try {
            P.reset();
        } catch (...) {
            // Freeing on a thread of its own: there is no one left to report to but the log.
            LogSkipped("freeing a finished run's project", std::current_exception());
        }
    }).detach();
}

void TControlUnit::RestartThread() {
    AddTrace(1622);
    for (const std::unique_ptr<TLoadThread>& t : LoadList)
        t->Restart();
}

// Works in two passes: first each running thread is asked to end and gets one second, then those
// still running go through KillThread with its longer wait. Calling it again is harmless to
// threads that have ended.
void TControlUnit::GoShutDown() {
    AddTrace(1615);
    try {
        for (const std::unique_ptr<TLoadThread>& t : LoadList) {
            if (t->Finished() || !t->isRunning()) continue;
            t->Terminate();
            WaitFor(t.get(), 1000);
        }
        // Forced, because without it KillThread would return at once for a worker whose load is at
        // its end but whose thread still runs.
        for (const std::unique_ptr<TLoadThread>& t : LoadList)
            if (t->isRunning()) KillThread(t.get(), true);
    } catch (...) {
        // Teardown at shutdown: a thread that cannot be stopped ends with the process.
        LogSkipped("stopping the threads at shutdown", std::current_exception());
    }
}

// Frees workers that are finished, or were terminated and no longer run. One that was created but
// neither started nor terminated is kept.
void TControlUnit::CleanUpThreads() {
    AddTrace(1604);
    try {
        for (auto it = LoadList.begin(); it != LoadList.end();) {
            if ((*it)->Finished() || ((*it)->Terminated() && !(*it)->isRunning())) {
                // LoaderThread does not own its worker, so it is cleared before the erase frees
                // the object it points to.
                if (LoaderThread == it->get()) LoaderThread = nullptr;
                // Later entries move down: after erasing index 0 of three, the worker numbered 2
                // sits at index 1. FindThreadIndex gives the current place.
                it = LoadList.erase(it);
            } else {
                ++it;
            }
        }
    } catch (...) {
        // Freeing: a thread that fails to go is tried again on the next pass.
        LogSkipped("freeing the finished threads", std::current_exception());
    }
}

// Compares addresses and returns -1 when the worker is not in the list, for example after
// CleanUpThreads has freed it.
int TControlUnit::FindThreadIndex(const TLoadThread* AThread) const {
    AddTrace(1614);
    for (size_t i = 0; i < LoadList.size(); ++i)
        if (LoadList[i].get() == AThread) return int(i);
    return -1;
}

// Counts only unfinished taLoadData workers, including one not started yet. Command relies on this
// to decide whether a stop request has something to stop.
int TControlUnit::CountDataLoads(int ProjectItemID) const {
    AddTrace(1610);
    int n = 0;
    for (const std::unique_ptr<TLoadThread>& t : LoadList)
        if (t->ProjectItemID == ProjectItemID && t->Thread_Action() == taLoadData && !t->Finished()) ++n;
    return n;
}

// Returns true whether priming worked, failed or was not needed, so the result is no sign of a
// reachable server.
bool TControlUnit::OraPreLoad(const TBaseConnection* Connection) {
    if (!Connection || Connection->LoadType() != ltOracle || GOraPreLoaded) return true;
    TOraclePreLoadTest test;
    {
        // The test is copied under the lock and called outside it, so a slow test does not block
        // SetOraclePreLoadTest, and a test that registers another does not deadlock.
        std::lock_guard guard(OraLock());
        test = OraTest();
    }
    try {
        if (test) test(*Connection);
        // Also reached when no test is registered, after which one registered later is not run.
        // The test therefore has to be in place before the first Oracle worker is created.
        GOraPreLoaded = true;
    } catch (const EZelvoError& E) {
        // The client stays unprimed and is tried again; the load's own open reports the connection.
        LogSkipped("priming the Oracle client", E);
    }
    return true;
}

// Gathers the worker's trace and debug lists, then lets it finish. It does not remove the worker
// from LoadList, because Sender is still in use during this call.
void TControlUnit::ThreadDone(TLoadThread* Sender) {
    AddTrace(1621);
    if (!Sender) return;
    try {
        AddThreadTrace(Sender->TraceList());
        MoveTraceToDebug(Sender->DebugList());
        Sender->EndThread();
    } catch (...) {
        // Teardown of a finished thread: its result is delivered already.
        LogSkipped("ending a finished thread", std::current_exception());
    }
}
