#pragma once

// The single gate through which forms ask for long operations: each request becomes one or two worker threads,
// kept in a list until the control unit goes. Every operation here runs on the main thread.

#include "core/meta/published.h"
#include "core/project/process_events.h"

#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class QObject;
class TBaseConnection;
class TBaseProject;
class TJobCaller;
class TLoadThread;
class TOptions;
class TProjectListItem;
class TSystemSettings;

class TControlUnit : public TPersistent {
public:
    // Settings: the program's settings, copied into every worker; may be null (defaults).
    explicit TControlUnit(QObject* AOwner, const TSystemSettings* Settings = nullptr);
    ~TControlUnit() override;

    bool Command(TCUAction Action, TProjectListItem* ProjectItem, TBaseConnection* Connection, TJobCaller* Caller,
                 TPersistent* Applier, const QVector<TEventRec>& Events);
    bool Command(TCUAction Action, TProjectListItem* ProjectItem, TBaseProject* Project, TJobCaller* Caller,
                 TPersistent* Applier, const QVector<TEventRec>& Events);
    bool Validate(const TBaseConnection* Connection, QString& ErrMsg);
    bool StopThreadforProject(int ProjectItemID, bool Wait);
    int KillThread(TLoadThread* AThread, bool Force);
    void KillAnyThreadForTab(const TProjectListItem* AProjectItem);
    // Frees the object on a thread of its own, so the main thread does not wait for it.
    static void KillRunProject(std::unique_ptr<TPersistent> Ptr);
    void RestartThread();
    void GoShutDown();
    void CleanUpThreads();
    int FindThreadIndex(const TLoadThread* AThread) const;
    int CountDataLoads(int ProjectItemID) const;
    bool OraPreLoad(const TBaseConnection* Connection);

    int Count() const { return int(LoadList.size()); }
    TLoadThread* Thread(int Index) const { return LoadList.at(size_t(Index)).get(); }

    std::vector<std::unique_ptr<TLoadThread>> LoadList;
    TLoadThread* LoaderThread = nullptr;
    int NewThreadID = -1;
    QObject* Owner = nullptr;
    TBaseConnection* FConnection = nullptr;
    // Why the last Command failed; also the project item's alert when it had one.
    QString LastError;

private:
    // Takes the exception in flight as the failure of a Command.
    bool Failed(TProjectListItem* ProjectItem);
    int NewLoadThread(const TBaseConnection* Connection, TCUAction Action, bool IsTarget,
                      const QVector<TEventRec>& Events, TJobCaller* Caller, TPersistent* Applier);
    int NewProjectThread(const TBaseConnection* Connection, TCUAction Action, bool IsTarget,
                         const QVector<TEventRec>& Events, TJobCaller* Caller, TPersistent* Applier, int ProjectItemID,
                         const TOptions* Options);
    int NewDualThread(const TBaseConnection* Source, const TBaseConnection* Target, TCUAction Action,
                      const QVector<TEventRec>& Events, TJobCaller* Caller, TPersistent* Applier, int ProjectItemID,
                      const TOptions* Options);
    int AddThread(std::unique_ptr<TLoadThread> Thread, TCUAction Action, const QVector<TEventRec>& Events,
                  TJobCaller* Caller, TPersistent* Applier);
    bool RunSchemaProject(TProjectListItem* Item, TBaseProject* Project, TJobCaller* Caller, TPersistent* Applier,
                          const QVector<TEventRec>& Events);
    bool RunDataProject(TProjectListItem* Item, TBaseProject* Project, TJobCaller* Caller, TPersistent* Applier,
                        const QVector<TEventRec>& Events);
    bool RunDataScript(TProjectListItem* Item, TBaseProject* Project, TJobCaller* Caller, TPersistent* Applier,
                       const QVector<TEventRec>& Events);
    void ThreadDone(TLoadThread* Sender);

    const TSystemSettings* FSettings = nullptr;
    bool FOraPreLoaded = false;
};

// The program-wide entry points of the one control unit; empty while there is none.
using TControlUnitCommand = std::function<bool(TCUAction, TProjectListItem*, TBaseConnection*, TJobCaller*,
                                               TPersistent*, const QVector<TEventRec>&)>;
using TControlUnitValidate = std::function<bool(const TBaseConnection*, QString&)>;
TControlUnitCommand& ControlUnitCommand();
TControlUnitValidate& ControlUnitValidate();

// The Oracle address test, registered by the Oracle library; none registered means nothing to test.
using TOraclePreLoadTest = std::function<bool(const TBaseConnection&)>;
void SetOraclePreLoadTest(TOraclePreLoadTest Test);
