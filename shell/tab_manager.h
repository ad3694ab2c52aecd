#pragma once

// The program's tab manager: what each tab kind opens, the limit on open tabs, running a project list item and the
// callbacks of its run.

#include "jobs/job_caller.h"
#include "shell/base_tab_manager.h"
#include "shell/project_runner.h"

#include <QDateTime>

class TBaseProject;
class TProjectManagerForm;
class IProjectManagerLink;

class TTabManager : public TBaseTabManager, public TJobCaller, public IProjectRunner {
    Q_OBJECT
public:
    TTabManager(TSystemSettings* Settings, QObject* Owner);
    ~TTabManager() override;

    void HandleMessage(TMessageRec& Message) override;
    // Message 11031: the editor tab of the item with ID PID takes the project's name and last-saved time.
    void DoEditFormChanged(int PID, bool Saved);
    // "Project Last Changed " and the item's last-saved time, or "Project never saved".
    static QString LastChangedHint(const TProjectListItem& Item);

    // Opens or runs what Kind names; for ttHelp Other is the help page ID. Always true.
    bool Command(TTabType Kind, TProjectListItem* Item, TBaseProject* Project = nullptr, int Other = 0);
    void GenTab(TTabType Kind, TTabItem& Item, TProjectListItem* ProjectItem, int Other) override;
    int GetImgIndex(TTabType Kind) const override;
    void ChangeTabState(TProjectListItem* Item, bool Active, TTabType Kind) override;
    void ResetItemState(TProjectListItem* Item, bool Full) override;
    void InternalCloseTab(int Index) override;
    bool RefreshTab(TTabType Kind, TProjectListItem* Item);
    bool CloseAssociate(int TabID);
    void SelectAssociate(int TabID) override;
    TTabItem* FindInUnseen(const TProjectListItem* Item, bool DataScriptOnly) const;

    // The project manager's runs.
    bool RunCommand(TTabType Kind, TProjectListItem* Item) override { return Command(Kind, Item); }
    void PerformStep(TProjectListItem* Item, TCompleteItem* Next, int FromTabType) override {
        PerformOnComplete(Item, Next, FromTabType);
    }
    void CloseQuiet(int Code) override;

    void ShowHelpTab(TTabItem& Item, TProjectListItem* ProjectItem, int HelpID);
    // The maker's addresses by name, from the machine settings.
    std::function<QString(const QString&)> MakerAddress;

    TProjectManagerForm* CreateProjectManagerTab();
    // Selects the project manager's tab; without it (or without a tab bar) the program quits.
    bool ShowProjectManager();
    // How the program is told to quit when it cannot go on (exit code -1); QCoreApplication::exit by default.
    std::function<void(int)> Terminate;
    TProjectManagerForm* ProjectManager() const { return FProjectManager; }
    // The project manager as the run sees it; the form by default.
    void SetProjectManagerLink(IProjectManagerLink* Link) { FPMLink = Link; }
    IProjectManagerLink* PMLink() const { return FPMLink; }

    // The run of a project list item and its callbacks.
    virtual bool RunProjectItem(TTabType Kind, TProjectListItem* Item);
    bool RunLoadedProject(TTabType Kind, TBaseProject* Project);
    void LoadSchemaProcess(int ProjectItemID, TPersistent* NewItem, TConnectSide Side, TRunStatus Status,
                           const QString& Msg, TErrorState ErrorState);
    void LoadMessage(int ProjectItemID, TConnectSide Side, TRunStatus Status, const QString& Msg, int CurPos,
                     int Total);
    void LoadScriptMessage(int ProjectItemID, TConnectSide Side, TRunStatus Status, const QString& Msg, int CurPos,
                           int Total);
    void LoadDataProcess(int ProjectItemID, TPersistent* NewItem, TPersistent* TableMap, TPersistent* NewSchema,
                         TConnectSide Side, TRunStatus Status, const QString& Msg, TErrorState ErrorState);
    void DCMsgEvent(QString& Msg, int CurRec, int TotalRec, TDataStatus& Status, int RowsProcessed, int ProjectItemID);
    void GenDataScriptProcess(int ProjectItemID, TPersistent* NewItem, TConnectSide Side, TRunStatus Status,
                              const QString& Msg, TErrorState ErrorState);
    void ShowRunResult(TProjectListItem* Item);
    // Compares again after the user swapped the compare's direction (message 11100 at the project manager).
    void SwitchActiveProject(TProjectListItem* Item);
    // The tables a paused data compare skips, taken over until the worker asks for them; then the worker resumes.
    void ResumeDataCompare(TProjectListItem* Item, std::unique_ptr<QStringList> DataList);
    bool HoldsSkipList() const { return FSkipList != nullptr; }

    bool CancelRun = false;
    bool DataCancelRun = false;
    // The clock of the tab limit.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };
    // On Completion (on_completion.cpp).
    void PerformOnComplete(TProjectListItem* ProjectItem, TCompleteItem* Next, int FromTabType) override;
    // A shown run's result: starts its list, or ends a command-line run.
    void StartOnCompletion(TProjectListItem* ProjectItem, TTabType TabType, QWidget* Form);
    void SendOnCompEmail(int ProjectItemID);
    void ExecOnCompScript(TProjectListItem* ProjectItem, TCompleteItem* Next);
    // The worker's rows of an On Completion script, published as "LoadData".
    void LoadData(void* Data, const QString& ErrorMsg, TDataStatus& Status, int RowsProcessed);
    // Replaces StartOnCompletion when set (tests of the run count the starts).
    std::function<void(TProjectListItem*)> OnStartOnCompletion;
    // The main window's CloseAllTabs (true when a tab refused); a quiet run's close goes through it and Terminate.
    std::function<bool()> CloseAllTabs;
    // The main window's close as the user's own, with the exit code; false when the user kept the program open.
    std::function<bool(int Code)> RequestClose;
    // The exit code a quiet run ends with; Terminate is handed it.
    int ExitCode = 0;
    // One turn of an On Completion script's wait; busy flags are looked at every BusyPollMs.
    int ScriptTurnMs = 1000;
    int BusyPollMs = 25;
    // Turns waited by the last script execution.
    int ScriptWaitTurns = 0;
    bool ExecLogging = false, RunningScript = false, RunHasError = false;

private:
    bool BaseRunStart(TProjectListItem* Item);
    void Abort(TProjectListItem* Item);
    // A load of a schema run that failed: the compare tab closes and the run fails with Why.
    void FailSchemaRun(TProjectListItem* Item, const QString& Why, TTabType Kind);
    void FailDataRun(TProjectListItem* Item, const QString& Alert);
    // A run that cannot go on ends as failed with Why, its tab left as it is.
    void EndRunAsFailed(int ProjectItemID, const QString& Why);
    // The failed run's tab of Kind (ttNA: none) shows Why, then the run fails as the free FailItemRun fails it.
    void FailItemRun(TProjectListItem* Item, const QString& Why, TItemStatus Status, TTabType Kind, int StateCode = 0);
    // KillTab, then the item again: null when it or the manager went during the wait.
    TProjectListItem* KillRunTab(TProjectListItem* Item, TTabType Kind);
    // Both progress callbacks: Apply changes the item's state, then 11033 is posted and pending messages run.
    void TakeProgress(int ProjectItemID, const std::function<void(TProjectListItem&)>& Apply, const QString& Heading);
    TProjectListItem* FindItem(int ID) const;
    bool PMGone() const;
    void Quit();
    void RunNextProject(TProjectListItem* ProjectItem, TCompleteItem* Next, bool Run);
    void CloseProgram(TProjectListItem* ProjectItem);
    // Waits on the event loop until Done or the turns are used up (negative: no limit); false when the manager
    // went or the program closes meanwhile.
    bool WaitTurns(const std::function<bool()>& Done, int Turns, int TurnMs);
    bool WaitNotBusy(TProjectListItem*& ProjectItem);
    void OnCompStepDone(int ItemID, const QString& Why);
    // The item whose deployment step is out: its script tab's result continues the list.
    int FSyncItemID = -1;
    QString FScriptError;
    // 11066 of a deployment that an On Completion step asked for ends that step.
    void HandleOnCompMessage(const TMessageRec& Message);

    TProjectManagerForm* FProjectManager = nullptr;
    IProjectManagerLink* FPMLink = nullptr;
    std::unique_ptr<QStringList> FSkipList;
};
