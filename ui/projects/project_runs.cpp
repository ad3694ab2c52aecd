/*
 * Starts project runs from the window, the history and the command line, keeps the run history,
 * and brings a command-line run to its exit code. GoCmdLine puts the matching projects on the
 * command-line run list and starts them through the runner. StepDone then performs the On
 * Completion steps one by one and takes the finished item off that list; RunFailed takes off a
 * failed one. CloseWhenDone acts once the list is empty, and a quiet run then closes with a code
 * worked out from FCmdIDs, FCmdFailed and FCmdMissing. RunStalled is the way out when the watchdog
 * finds no progress.
 */
#include "ui/projects/project_runs.h"

#include "core/project/base_project.h"
#include "core/project/closing_flags.h"
#include "core/project/message_bus.h"
#include "core/project/message_ids.h"
#include "core/project/on_completion.h"
#include "core/project/process_events.h"
#include "core/project/project_factory.h"
#include "core/project/project_list.h"
#include "core/settings/base_connection.h"
#include "core/settings/project_groups.h"
#include "shell/on_completion.h"
#include "shell/project_runner.h"
#include "ui/projects/run_watchdog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

// The text counts as a file wherever the extension stands and in any case: "Sales.WKF" does, and
// so does "sales.wkf.bak".
bool HasWkf(const QString& Text) {
    return Text.contains(QLatin1String(".wkf"), Qt::CaseInsensitive);
}

} // namespace

TProjectRuns::TProjectRuns(IProjectRunner& Runner, TProjectList& List, THistoryList& History)
    : FRunner(Runner), FList(List), FHistory(History) {
    // Asks for the keyboard's state at the moment of the call, not the state at the last event
    // handled.
    AltHeld = [] { return (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier) != 0; };
    ErrorOut = [](const QString& Text) { std::fprintf(stderr, "%s\n", Text.toLocal8Bit().constData()); };
}

TProjectRuns::~TProjectRuns() = default;

// A quiet run writes to the error output and shows no note; a callback that is not set drops the
// text.
void TProjectRuns::Report(const QString& Text) {
    if (QuietMode()) {
        if (ErrorOut) ErrorOut(Text);
    } else if (ShowNote) {
        ShowNote(Text);
    }
}

void TProjectRuns::AddHistory(const TProjectListItem& Item) {
    // One entry per project ID: a repeated run refreshes the name, type, description and time of
    // the entry it finds.
    THistoryItem* Entry = FHistory.FindByID(Item.ID);
    if (!Entry) {
        Entry = FHistory.Add();
        Entry->PID = Item.ID;
    }
    Entry->HistoryName = Item.ProjectName;
    Entry->ProjectType = int(Item.ProjectType);
    Entry->ProjectDesc = Item.SourceAndTarget();
    Entry->LastUsed = NowAsDays();
}

void TProjectRuns::UpdateHistoryFreq(const TProjectListItem& Item) {
    // An entry that exists gets only its count raised, so a history run leaves its LastUsed as it
    // was. The second lookup finds the entry AddHistory has just made.
    THistoryItem* Entry = FHistory.FindByID(Item.ID);
    if (!Entry) {
        AddHistory(Item);
        Entry = FHistory.FindByID(Item.ID);
    }
    ++Entry->Frequency;
}

void TProjectRuns::Renumbered(int OldID, int NewID) {
    for (int I = 0; I < FHistory.Count(); ++I)
        if (FHistory.GetItem(I)->PID == OldID) FHistory.GetItem(I)->PID = NewID;
    // CommandLineExitCode looks the projects up by these IDs and skips those it cannot find, so an
    // old ID would drop that run's result from the exit code.
    std::replace(FCmdIDs.begin(), FCmdIDs.end(), OldID, NewID);
}

bool TProjectRuns::RunProject(TProjectListItem* Item, bool AsHistoryRun, bool CheckPassword) {
    if (!Item) return false;
    if (!AsHistoryRun) {
        // Written before the password check: a run still waiting for its passwords is already in
        // the history, while its frequency and LastActive change only once it goes on.
        AddHistory(*Item);
        Item->AsHistory = false;
        // A command-line run always performs its On Completion steps: it ends through them.
        if (!FInCommandLine && AltHeld && AltHeld()) Item->PreventOnComp = true;
    }
    // The first call without both passwords sets WantedToRun, asks for them and starts nothing. A
    // call made while the flag is set passes this check, and the flag is cleared just before the
    // run starts.
    if (CheckPassword && !WantedToRun && !(Item->HasSourcePassword() && Item->HasTargetPassword())) {
        WantedToRun = true;
        Item->ItemStatus = psNeedPass;
        if (NeedPassword) NeedPassword(Item);
        return false;
    }
    FList.ProjectSettings()->LastActive = Item->ID;
    UpdateHistoryFreq(*Item);
    WantedToRun = false;
    return FRunner.RunCommand(Item->TabType(), Item);
}

void TProjectRuns::RunHistory(int ProjectItemID, bool AutoDep) {
    TProjectListItem* Item = FList.FindByID(ProjectItemID);
    if (!Item) return;
    // Set here and kept, because RunProject clears AsHistory only when it is not called as a
    // history run.
    Item->AsHistory = AutoDep;
    RunProject(Item, true, false);
}

int TProjectRuns::GoCmdLine() {
    FInCommandLine = true;
    // The destructor clears the flag on each way out of the method, an exception included.
    const struct TEnd {
        bool& Flag;
        ~TEnd() { Flag = false; }
    } End{FInCommandLine};
    FCmdIDs.clear();
    FCmdFailed = FCmdMissing = false;
    QStringList Names = CLIProjectNames();
    QStringList Files;
    for (const QString& Name : Names)
        if (HasWkf(Name)) Files.append(Name);
    // Files run in name order whatever their order on the command line.
    std::sort(Files.begin(), Files.end(),
              [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
    QStringList Missing;
    for (const QString& Name : Names)
        if (!HasWkf(Name)) Missing.append(Name);

    // Runs may add temporary items: the walk covers the list as it was.
    QList<TProjectListItem*> Rows;
    for (int I = 0; I < FList.Count(); ++I)
        Rows.append(FList.GetItem(I));
    for (TProjectListItem* Item : Rows) {
        if (Item->Running) continue;
        // The continue at the end of this branch keeps a project that is both checked and named
        // from starting twice.
        if (RunCheckedProjects() && Item->Selected) {
            // The item goes on the list before its run starts: RunFailed ignores items that are
            // not on it, so a run failing at once would otherwise go unnoticed.
            AddCLIItem(Item);
            Item->DoDefaultLog = true;
            FCmdIDs.append(Item->ID);
            RunProject(Item, false, false);
            continue;
        }
        // A match also leaves Files, so a listed project whose name contains ".wkf" is not
        // imported as a file as well. Names itself is not shortened, so two projects of the same
        // name both run.
        const auto Same = [Item](const QString& Name) {
            return Name.compare(Item->ProjectName, Qt::CaseInsensitive) == 0;
        };
        if (std::none_of(Names.begin(), Names.end(), Same)) continue;
        Files.removeIf(Same);
        Missing.removeIf(Same);
        AddCLIItem(Item);
        Item->DoDefaultLog = true;
        if (HistoryRunMode()) Item->AsHistory = true;
        FCmdIDs.append(Item->ID);
        RunProject(Item, true, false);
    }
    FCmdMissing = !Missing.isEmpty();
    for (const QString& Name : Missing)
        Report(QStringLiteral("Project %1 not found").arg(Name));
    for (const QString& File : Files)
        RunTemporary(File);
    // With nothing started, no finished step will come to close the program, so it closes here.
    // Otherwise the time-out, in seconds, becomes the watchdog's milliseconds: 600 gives 600000. A
    // time-out of 0 sets no watchdog.
    if (FCmdIDs.isEmpty() && QuietMode()) {
        CloseQuiet(CommandLineExitCode());
    } else if (QuietMode() && QuietRunTimeout() > 0 && !FWatchdog) {
        FWatchdog = std::make_unique<TRunWatchdog>(QuietRunTimeout() * 1000,
                                                   [this](const QString& Doing) { RunStalled(Doing); });
        FWatchdog->SideOf = [this](const TDbConnectParams& Params) { return SideOf(Params); };
    }
    return int(FCmdIDs.size());
}

void TProjectRuns::RunTemporary(const QString& FileName) {
    TProjectListItem* Item = nullptr;
    QString Error;
    if (!FList.ImportV6Project(FileName, Item, Error, false) || !Item) {
        // A file that is there but cannot be read is a failed load; only one that is not there matched nothing.
        (QFileInfo::exists(FileName) ? FCmdFailed : FCmdMissing) = true;
        Report(Error.isEmpty() ? QStringLiteral("Project %1 not found").arg(FileName)
                               : QStringLiteral("%1: %2").arg(FileName, Error));
        return;
    }
    AddCLIItem(Item);
    Item->DoDefaultLog = true;
    if (HistoryRunMode()) Item->AsHistory = true;
    FCmdIDs.append(Item->ID);
    // Goes straight to the runner, not through RunProject: a temporary project gets no history
    // entry, asks for no password and does not become LastActive.
    FRunner.RunCommand(Item->TabType(), Item);
}

int TProjectRuns::CommandLineExitCode() const {
    // A name that matched nothing counts only when no project ran at all. With A and B named and
    // only A found, the code starts at 0 and A's own result is folded in; with neither found it
    // starts at -1.
    int Code = FCmdFailed || (FCmdMissing && FCmdIDs.isEmpty()) ? -1 : 0;
    for (int ID : FCmdIDs) {
        const TProjectListItem* Item = FList.FindByID(ID);
        if (!Item) continue;
        const TOnCompletion* List = Item->RunProject ? Item->RunProject->OnCompletion() : nullptr;
        Code = StrongerExitCode(Code, List ? QuietExitCode(*List) : Item->LastRunCode);
    }
    return Code;
}

void TProjectRuns::CloseWhenDone() {
    // Called as each item leaves the list, so only the last one gets past this test. Outside quiet
    // mode the window stays open and just automation mode ends.
    if (!AutomationMode() || !CLIRunList().isEmpty()) return;
    if (QuietMode())
        CloseQuiet(CommandLineExitCode());
    else
        SetAutomationMode(false);
}

void TProjectRuns::StepDone(int WParam, int ProjectItemID) {
    // Pending events are handled first and may close the program, hence the test right after. The
    // item is looked up by ID only then, so no pointer is held across those events.
    QCoreApplication::processEvents();
    if (ProgramClosing()) return;
    if (ProjectItemID < 0) {
        CloseWhenDone();
        return;
    }
    TProjectListItem* Item = FList.FindByID(ProjectItemID);
    if (!Item) return;
    if (Item->RunProject) {
        // This return leaves the item on the command-line list, where it would hold up the close;
        // that is why RunProject does not set PreventOnComp during a command-line start.
        if (Item->PreventOnComp) return;
        // One step is started per call, and the end of that step is expected to come back here for
        // the next one.
        if (TCompleteItem* Next = Item->RunProject->NextOnCompletion()) {
            FRunner.PerformStep(Item, Next, WParam);
            return;
        }
        // Returning here keeps the item on the list, so the program does not close while the
        // second compare runs.
        if (RecompareAfterDeploy(*Item)) return;
        Item->RunProject->EndOnCompletion();
        Item->WriteNextOnCom(nullptr);
    } else if (Item->EnditAll) {
        FRunner.PerformStep(Item, nullptr, WParam);
        return;
    }
    // The item must leave the list before CloseWhenDone, which does nothing while the list holds
    // an entry.
    PostToAllForms(MakeMessageRec(ZM_CompletionDone, 0, Item->ID));
    RemoveCLIItem(Item);
    CloseWhenDone();
}

bool TProjectRuns::RecompareAfterDeploy(TProjectListItem& Item) {
    const TOnCompletion* List = Item.RunProject ? Item.RunProject->OnCompletion() : nullptr;
    // Clearing AsHistory and SOC below makes this test fail the next time, so the compare is
    // repeated once and cannot loop. If the runner refuses the command, the false result lets
    // StepDone end the run as usual.
    if (Item.ProjectType != ptSchemaCompare || !IsCLIItem(&Item) || !Item.AsHistory ||
        Item.SOC != ProjectListTypes::socHistoryRun || !Item.Updated || (List && List->Active))
        return false;
    // Marked done, the compare that follows deploys nothing and ends the run (the tab manager's refresh).
    Item.AsHistory = false;
    Item.AsCmdDone = true;
    Item.SOC = ProjectListTypes::socNone;
    Item.RunStyle = ProjectListTypes::rsRefreshSchema;
    return FRunner.RunCommand(Item.TabType(), &Item);
}

QString WaitedStep(const TProjectListItem& Item) {
    // The first state that applies wins, a pending On Completion step before the scripts and those
    // before the last message. An empty result means that nothing is known, and the caller then
    // gives the project's name alone.
    if (const TCompleteItem* Next = Item.NextOnCom())
        return QStringLiteral("the On Completion step %1").arg(CompletionActionName(Next->GetActionID()));
    if (Item.Scripting) return QStringLiteral("the deployment of its synchronisation script");
    if (Item.DataScripting) return QStringLiteral("the deployment of its data script");
    if (Item.GeneratingScript) return QStringLiteral("the making of its script");
    return Item.UpdateMsg.isEmpty() ? QString() : QStringLiteral("\"%1\"").arg(Item.UpdateMsg);
}

// Ends a quiet run that stopped making progress: reports what each open project waited in, then
// closes with -1. The grace is what the watchdog has left, but at least a second: 200 ms left
// gives 1000, 4000 stays 4000, and no watchdog gives 1000.
void TProjectRuns::RunStalled(const QString& Doing) {
    // What each open run waited in: the statement at the server, else its On Completion step or its last news.
    QStringList Open;
    for (const TProjectListItem* Item : CLIRunList()) {
        const QString Step = WaitedStep(*Item);
        Open.append(Step.isEmpty() ? Item->ProjectName
                                   : QStringLiteral("%1, waiting in %2").arg(Item->ProjectName, Step));
    }
    // What the cut run leaves the target without, and the file that puts it back.
    QString Kept;
    for (const std::string& Note : TakeCutRunNotes())
        Kept += QStringLiteral(". ") + QString::fromStdString(Note);
    // The last three texts go in with a single arg call, so a percent sign and digit inside a
    // project name or statement is not taken for a place marker.
    Report(QStringLiteral("The quiet run ended with -1: the run stopped making progress (nothing happened for %1 s; "
                          "still open: %2%3)%4")
               .arg(QuietRunTimeout())
               .arg(Open.join(QStringLiteral("; ")),
                    Doing.isEmpty() ? QString() : QStringLiteral("; waiting on ") + Doing, Kept));
    FCmdFailed = true;
    // The run has waited its time-out and its servers' answer already; the worker stuck in a server call gets no
    // second time-out before the end.
    CloseQuiet(-1, std::max(FWatchdog ? FWatchdog->LeftOfBoundMs() : 0, 1000));
}

bool SameServer(const QString& ParamsServer, const QString& ServerName) {
    // For the server name "dbhost", "dbhost:1521/orcl" matches and "dbhost2:1521/orcl" does not,
    // since the character after the name must be a colon. The size test comes first so that this
    // character exists.
    if (ParamsServer.compare(ServerName, Qt::CaseInsensitive) == 0) return true;
    // An Oracle connection made directly names the host with its port and service.
    return !ServerName.isEmpty() && ParamsServer.size() > ServerName.size() &&
           ParamsServer.at(ServerName.size()) == u':' && ParamsServer.startsWith(ServerName, Qt::CaseInsensitive);
}

QString TProjectRuns::SideOf(const TDbConnectParams& Params) const {
    const auto Same = [&](const TBaseConnection* C) {
        return C && C->ReadDatabase().compare(Params.Database, Qt::CaseInsensitive) == 0 &&
               SameServer(Params.Server, C->ReadServerName());
    };
    QStringList Sides;
    for (const TProjectListItem* Item : CLIRunList()) {
        // Only schema compare projects are asked for their connections; an item with another
        // project, or none open, is passed over.
        const auto* P = dynamic_cast<const TSchemaCompareProject*>(Item->RunProject.get());
        if (!P) continue;
        if (Same(P->ReadSourceConnection()) && !Sides.contains(u"Source")) Sides << QStringLiteral("Source");
        if (Same(P->ReadTargetConnection()) && !Sides.contains(u"Target")) Sides << QStringLiteral("Target");
    }
    // Each side is named once however many runs use it. A match on both gives "Source or the
    // Target", no match gives an empty text.
    return Sides.join(QStringLiteral(" or the "));
}

void TProjectRuns::CloseQuiet(int Code) {
    // The grace follows the time-out within 5 to 30 seconds: 12 gives 12000 ms, 600 gives 30000
    // and 0 gives 5000.
    CloseQuiet(Code, std::clamp(QuietRunTimeout(), 5, 30) * 1000);
}

void TProjectRuns::CloseQuiet(int Code, int GraceMs) {
    // A worker stuck in a server call (a run that failed on one link while another hangs) holds up the orderly
    // close, which waits for it: after a grace the run ends all the same, never while the close writes.
    EndAfterQuietGrace(std::chrono::milliseconds(GraceMs), Code);
    // The rest of the close is guarded up to the end, a wait for a worker aside: a close slower than the grace (the
    // tabs' closing, the run log, clearing results, the probes' wait) is no hang.
    GuardQuietCloseToTheEnd();
    // Comes last, because this close may wait for a worker and both guards must already be in
    // place.
    FRunner.CloseQuiet(Code);
}

void TProjectRuns::RunFailed(int ProjectItemID) {
    TProjectListItem* Item = FList.FindByID(ProjectItemID);
    // An item already off the list is ignored, so a second failure message for the same run is
    // neither reported nor counted again.
    if (!Item || !IsCLIItem(Item)) return;
    // Set before CloseWhenDone, which may work out the exit code at once and must then start from
    // -1.
    FCmdFailed = true;
    RemoveCLIItem(Item);
    const QString& Name = Item->RunName();
    Report(Item->AlertMsg.isEmpty() ? QStringLiteral("Project %1 failed.").arg(Name)
                                    : QStringLiteral("Project %1 failed: %2").arg(Name, Item->AlertMsg));
    CloseWhenDone();
}
