#pragma once

// The run side of the project manager without its window: runs from a row or the history, the run history, the
// command-line run and the stepping through a run's On Completion steps. The runs go to the tab manager through
// IProjectRunner.

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class IProjectRunner;
class THistoryList;
class TProjectList;
class TProjectListItem;
class TRunWatchdog;
struct TDbConnectParams;

// Whether a connection's parameters name the server of that name: the whole name (case aside), or an Oracle direct
// address of it ("host:port/service", "host:port:sid").
bool SameServer(const QString& ParamsServer, const QString& ServerName);

// What a run waits in, for the watchdog's message: its On Completion step, its deployment or the making of its
// script, else its last news in quotes (a load's or a compare's step, which a deployment leaves as it was).
QString WaitedStep(const TProjectListItem& Item);

class TProjectRuns {
public:
    TProjectRuns(IProjectRunner& Runner, TProjectList& List, THistoryList& History);
    ~TProjectRuns();

    // Runs one project; false when it did not start. With CheckPassword a project missing a password it needs
    // goes to the password editor first (NeedPassword) unless WantedToRun says the editor was already offered.
    bool RunProject(TProjectListItem* Item, bool AsHistoryRun, bool CheckPassword);
    // A run from the history panel: AutoDep generates and runs the synchronisation script.
    void RunHistory(int ProjectItemID, bool AutoDep);
    // Adds or refreshes the item's history entry (name, type, description, date).
    void AddHistory(const TProjectListItem& Item);
    void UpdateHistoryFreq(const TProjectListItem& Item);
    // A list entry moved to another ID: its history and the command line's runs follow it.
    void Renumbered(int OldID, int NewID);

    // The command-line run over the command-line state; returns how many projects it started.
    int GoCmdLine();
    // Message 11075: the item's next On Completion step, or (ProjectItemID -1) a command-line run ended.
    void StepDone(int WParam, int ProjectItemID);
    // Message 11042 of a command-line run: it leaves the open runs; a quiet run with none left closes.
    void RunFailed(int ProjectItemID);

    // The exit code of the quiet close: -1 when a command-line run failed, or when nothing ran and a name or file
    // given matched nothing; else the worst code of the runs' On Completion counters.
    int CommandLineExitCode() const;

    // The side ("Source", "Target") of the open runs whose connection Params are, the server and database matched
    // whole.
    QString SideOf(const TDbConnectParams& Params) const;

    bool WantedToRun = false;
    // Sampled at the start of an ordinary run: Alt held suppresses its On Completion steps.
    std::function<bool()> AltHeld;
    // The card opens its password editor on the item's row.
    std::function<void(TProjectListItem*)> NeedPassword;
    // A message of a run that is not quiet (a quiet run writes it to ErrorOut).
    std::function<void(const QString&)> ShowNote;
    // A quiet run's messages; stderr by default.
    std::function<void(const QString&)> ErrorOut;

private:
    void Report(const QString& Text);
    void RunTemporary(const QString& FileName);
    void CloseWhenDone();
    // The quiet run's close, bounded: a worker stuck in a server call would hold it up.
    void CloseQuiet(int Code);
    // GraceMs: how long a worker stuck in a server call may hold up the orderly close.
    void CloseQuiet(int Code, int GraceMs);
    // The watchdog found no progress: the run ends with -1 and says which projects were still open and what they
    // waited on (Doing: the statement that no longer runs at its server, when one was in flight).
    void RunStalled(const QString& Doing);
    // A command-line history run that deployed without an On Completion list compares again: its exit code comes
    // from what is left. False when the item is no such run.
    bool RecompareAfterDeploy(TProjectListItem& Item);
    IProjectRunner& FRunner;
    TProjectList& FList;
    THistoryList& FHistory;
    // The projects the command line started, whether one of them failed, and whether a name or file given
    // matched nothing.
    QList<int> FCmdIDs;
    bool FCmdFailed = false, FCmdMissing = false;
    bool FInCommandLine = false;
    std::unique_ptr<TRunWatchdog> FWatchdog;
};
