// The tab manager's On Completion steps: each item of a run's list is performed here or handed to the run tab, and
// every step ends with 11075 so that the project manager hands out the next one.

#include "shell/on_completion.h"

#include "core/base/log_file.h"
#include "core/base/usage_trace.h"
#include "core/model/compare_results.h"
#include "core/model/row_transport.h"
#include "core/project/base_project.h"
#include "core/project/closing_flags.h"
#include "core/project/message_ids.h"
#include "core/project/on_completion.h"
#include "core/project/process_events.h"
#include "core/project/project_list.h"
#include "core/settings/base_connection.h"
#include "core/settings/system_settings.h"
#include "jobs/control_unit.h"
#include "shell/project_manager_link.h"
#include "shell/run_tab.h"
#include "shell/tab_manager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <memory>

namespace {
// False for a missing list or one whose ActiveLog is off, so callers may pass on the result of
// ListOf unchecked and their log lines are then simply dropped.
bool OpenLog(TOnCompletion* List) {
    return List && List->ActiveLog && CreateLogFile(List->GetLogFilename(), true, true);
}

// One line in its own open and close of the log.
void LogLine(TOnCompletion* List, const QString& Text) {
    if (OpenLog(List)) WriteLogLine(Text, true);
}

// The item's ID travels as the message's last number, which receivers read as LParam; the WParam
// stays 0.
void SendStatus(int ItemID, const QString& Text) {
    BroadcastToForms(MakeTextMessage(ZM_CompletionStatus, 0, ItemID, Text), false);
}

void PostToForms(int Msg, int WParam, int ItemID) {
    PostToAllForms(MakeMessageRec(Msg, WParam, ItemID));
}

// Null when there is no item or when its run project has been freed, as after a Close Tab step.
// The list belongs to the run project, so fetch it again after anything that may close a tab.
TOnCompletion* ListOf(const TProjectListItem* Item) {
    return Item && Item->RunProject ? Item->RunProject->OnCompletion() : nullptr;
}

// An error reaches the worker's callback in two ways: as the status dsError, or as an ordinary
// execute or print row whose second column holds the text 1. A row with fewer than two columns
// counts as no error.
bool IsErrorRow(TDataStatus Status, const TRowData* Row) {
    if (Status == dsError) return true;
    return (Status == dsExecute || Status == dsPrint || Status == dsBatchPrint) && Row && Row->ColData.size() > 1 &&
           Row->ColData[1].Text == u"1";
}
} // namespace

// Maps the list's counters to the process exit code; the order of the tests is the order of
// precedence. Two script errors followed by a failed run give 10, not -1, and a clean run with
// five counted differences gives 1.
int QuietExitCode(const TOnCompletion& List) {
    // A script that reported errors keeps its code even when the run failed after it: a pipeline must know that
    // statements ran and some failed, whatever came next.
    if (List.LastErrorCount > 0) return 10;
    if (List.LastDErrorCount > 0) return 20;
    // Reached only without script errors, so a failed run with LastDErrorCount at 3 has already
    // returned 20.
    if (List.LastCompFail > 0) return -1;
    return List.LastCompError > 0 ? 1 : 0;
}

// Picks the code that matters more, in the precedence of QuietExitCode rather than by number: 1
// against 10 gives 10, and 20 against -1 gives 20. Codes of equal rank keep A, so the first one
// reported stands.
int StrongerExitCode(int A, int B) {
    const auto Rank = [](int Code) { return Code == 10 ? 4 : Code == 20 ? 3 : Code < 0 ? 2 : Code > 0 ? 1 : 0; };
    return Rank(B) > Rank(A) ? B : A;
}

// Marks the run as failed in the list and in the item. LastCompFail makes StartOnCompletion refuse
// to start the steps and QuietExitCode report a failure; WantStop makes PerformOnComplete stop at
// the next ordinary step. Without a list the item is still marked, but nothing is logged.
void FailItemRun(TProjectListItem& Item, const QString& Why, TItemStatus Status, int StateCode) {
    if (TOnCompletion* List = ListOf(&Item)) {
        List->LastCompFail = 1;
        List->WantStop = true;
        LogLine(List,
                (Item.NextOnCom() ? QStringLiteral("On Completion step failed - ") : QStringLiteral("Run failed - ")) +
                    Why);
    }
    Item.AlertMsg = Why;
    Item.ItemStatus = Item.DataItemStatus = Status;
    Item.Running = Item.DataRunning = false;
    // The state above is set even while the program closes; just the messages to the forms are
    // held back.
    if (ProgramClosing()) return;
    PostToForms(ZM_RunState, StateCode, Item.ID);
    PostToForms(ZM_RunEnded, 0, Item.ID);
}

// Flattens the reason to one line, because it becomes both a log line and the item's alert, and
// puts the name of the current step in front.
void FailCompletionStep(TProjectListItem& Item, const QString& Reason) {
    QString Why = Reason.trimmed();
    // The pair must be replaced before the single line feed, or a carriage return would stay
    // behind. A reason of two lines, "Refused" and "Login failed", becomes "Refused: Login
    // failed".
    Why.replace(QStringLiteral("\r\n"), QStringLiteral(": ")).replace(u'\n', QStringLiteral(": "));
    if (const TCompleteItem* Step = Item.NextOnCom())
        Why = CompletionActionName(Step->ActionID) + QStringLiteral(": ") + Why;
    FailItemRun(Item, Why);
}

// The letters that OnCompAttachments puts before a report's file name when it has to work the name
// out: out.html with paData is looked for as DCout.html. Other print actions add nothing.
QString ReportPrefix(int PrintAction) {
    switch (PrintAction) {
    case paCompSchema:
        return QStringLiteral("SCSum");
    case paCoSchemaDetail:
        return QStringLiteral("SC");
    case paData:
        return QStringLiteral("DC");
    case paDataDetail:
        return QStringLiteral("DA");
    default:
        return {};
    }
}

QString CompletionActionName(int ActionID) {
    // The position in this array is the ActionID, so a new name may only be added at the end;
    // inserting one would rename the actions after it in the logs and alerts.
    static const char* const Names[] = {"Display Synchronize Script",
                                        "Save Synchronize Script",
                                        "Execute Synchronize Script",
                                        "Generate Compare Report",
                                        "Generate Schema Report",
                                        "Generate Data Report",
                                        "Email File",
                                        "Email Script Log",
                                        "Run Project after Compare",
                                        "Run Project after Script",
                                        "Save Snapshot",
                                        "Save Source as Snapshot",
                                        "Save Target as Snapshot",
                                        "Close Tab",
                                        "Bulk Data Export",
                                        "Execute a Script"};
    if (ActionID == 20 || ActionID == 99) return QStringLiteral("Close SQL Zelvo");
    if (ActionID >= 0 && ActionID < int(std::size(Names))) return QString::fromLatin1(Names[ActionID]);
    return QStringLiteral("Reserved for future");
}

// Turns the step's comma-separated attachment list into paths of existing files. An entry is a
// plain file name, {0} for the run's log, or a name with {N} for the output of the list item whose
// OCID is N. An entry that leads to no file is left out without an error, so the mail still goes.
QStringList OnCompAttachments(TOnCompletion& List, const TCompleteItem& EmailItem, const TSystemSettings& Settings,
                              const QString& ProjectFolder) {
    QStringList Files;
    for (QString Entry : QStringList(EmailItem.AttachmentList.split(u',', Qt::SkipEmptyParts))) {
        Entry = Entry.trimmed();
        // An entry that begins with a quote loses every quote in it, not just the outer pair.
        if (Entry.startsWith(u'"')) Entry.remove(u'"');
        QString Name, DefaultExt;
        bool Plain = true;
        if (const int Open = Entry.indexOf(u'{'); Open >= 0) {
            const int Close = Entry.indexOf(u'}', Open + 1);
            // A brace that is not closed, or with nothing between the braces, drops the whole
            // entry.
            if (Close < 0 || Entry.mid(Open + 1, Close - Open - 1).trimmed().isEmpty()) continue;
            bool IsNumber = false;
            const int N = Entry.mid(Open + 1, Close - Open - 1).trimmed().toInt(&IsNumber);
            // Braces around something other than a number of 0 or more are no reference: Plain
            // stays true and the entry, braces included, is treated as a file name further down.
            if (IsNumber && N >= 0) {
                Plain = false;
                const QString Base = Entry.left(Open).trimmed();
                if (N == 0) {
                    // Without an active log there is nothing to attach for {0}.
                    if (!List.ActiveLog) continue;
                    Name = List.GetLogFilename();
                    DefaultExt = QStringLiteral(".txt");
                } else {
                    // N is compared with the OCID, not with the position in the list; the first
                    // match wins, and an unknown number drops the entry.
                    TCompleteItem* Ref = nullptr;
                    for (int i = 0; i < List.Count() && !Ref; ++i)
                        if (List.GetItem(i)->OCID == N) Ref = List.GetItem(i);
                    if (!Ref) continue;
                    DefaultExt = QStringLiteral(".sql");
                    // The name under which the step really wrote its file is preferred. Otherwise
                    // it is worked out from the text before the brace, which can miss the file if
                    // the name holds a part that changes between calls.
                    if (!Ref->ActualFileName.isEmpty()) {
                        Name = Ref->ActualFileName;
                    } else {
                        const QString Expanded = Ref->CalcFileName(Base, Ref, false, false);
                        const bool IsReport = Ref->ActionID >= 3 && Ref->ActionID <= 5;
                        const QString Prefix = IsReport ? ReportPrefix(Ref->PrintAction) : QString();
                        if (IsReport) DefaultExt = QStringLiteral(".html");
                        // The prefix belongs between the folder and the bare file name, so the
                        // expanded name is split and only its last part is used.
                        Name = Settings.CheckOutputFolder(ProjectFolder, Expanded, 1) + Prefix +
                               QFileInfo(Expanded).fileName();
                    }
                }
            }
        }
        if (Plain) {
            const QString Expanded = List.CalcFileName(Entry, nullptr, false, false);
            Name = Settings.CheckOutputFolder(ProjectFolder, Expanded, 2) + QFileInfo(Expanded).fileName();
        }
        // The first existing file wins: the name with the default extension, then the same name
        // with .xml. A plain entry has an empty default extension.
        if (QString F = List.CheckForFolder(Name, DefaultExt); QFileInfo(F).isFile())
            Files.append(F);
        else if (F = List.CheckForFolder(Name, QStringLiteral(".xml")); QFileInfo(F).isFile())
            Files.append(F);
    }
    return Files;
}

// Keeps the thread handling events until Done is true, the time is up, the program closes or the
// manager is destroyed. Turns times TurnMs is the limit in milliseconds, so 3 turns of 1000 end
// after 3000; a negative Turns sets no limit. True means only that the caller may go on using the
// manager: a wait that ran out of time returns true as well.
bool TTabManager::WaitTurns(const std::function<bool()>& Done, int Turns, int TurnMs) {
    // Events handled during the wait may destroy this manager; the guarded pointer then turns
    // null, and no member may be touched after that.
    const QPointer<QObject> Self(this);
    const int Poll = std::max(1, std::min(TurnMs, BusyPollMs));
    // Turns are time: the ticks of a loaded machine come late and together.
    QElapsedTimer Clock;
    Clock.start();
    bool Ended = false;
    const auto Finished = [&] {
        // The order matters: Self is tested first because Done usually reads members of the
        // manager.
        return !Self || ProgramClosing() || Done() || (Turns >= 0 && Clock.elapsed() >= qint64(Turns) * TurnMs);
    };
    if (!Finished()) {
        // Callbacks of the worker and posted messages are handled while the thread sleeps between events; a
        // nested loop of its own would end at once once the application was told to quit.
        QTimer Tick;
        Tick.setInterval(Poll);
        // The tick does more than test the condition: it wakes the event loop below, which would
        // otherwise sleep until some unrelated event came. The captured locals outlive the timer,
        // which is destroyed on return.
        QObject::connect(&Tick, &QTimer::timeout, [&] { Ended = Finished(); });
        Tick.start();
        while (!Ended)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // Whole turns that passed, rounded down: 2500 ms at 1000 ms a turn is 2. The lower bound of 1
    // avoids a division by zero.
    if (Self) ScriptWaitTurns = int(Clock.elapsed() / std::max(1, TurnMs));
    return Self && !ProgramClosing();
}

// Waits without a limit until the item is idle. The item may be freed meanwhile, so it is looked
// up again by ID and the caller's pointer is replaced. On false the caller must return without
// using its old pointer.
bool TTabManager::WaitNotBusy(TProjectListItem*& ProjectItem) {
    const int ID = ProjectItem->ID;
    const auto Busy = [this, ID] {
        const TProjectListItem* I = FindItem(ID);
        // An item that no longer exists counts as not busy, which ends the wait; the lookup
        // afterwards then returns false. Emailing is part of the test so that a mail being sent is
        // not cut off by a close.
        return I && (I->Scripting || I->DataScripting || I->Running || I->DataRunning || I->Printing || I->Emailing);
    };
    if (!WaitTurns([&] { return !Busy(); }, -1, BusyPollMs)) return false;
    ProjectItem = FindItem(ID);
    return ProjectItem != nullptr;
}

// Ends a step and, when Why is given, logs it as skipped. A step that neither calls this nor posts
// ZM_CompletionStepDone in another way leaves the list standing.
void TTabManager::OnCompStepDone(int ItemID, const QString& Why) {
    // A step that nothing performs still ends, so that the list and a quiet run go on.
    if (!Why.isEmpty()) {
        AddTrace(753);
        LogLine(ListOf(FindItem(ItemID)), QStringLiteral("On Completion step skipped - ") + Why);
    }
    PostToProjectManager(MakeMessageRec(ZM_CompletionStepDone, 0, ItemID));
}

// Outside a quiet automated run, or when the item has no list, the ExitCode set earlier is used as
// it is.
void TTabManager::CloseProgram(TProjectListItem* ProjectItem) {
    // Every quiet close says how the run went.
    if (AutomationMode() && QuietMode())
        if (const TOnCompletion* List = ListOf(ProjectItem)) ExitCode = QuietExitCode(*List);
    if (Terminate) Terminate(ExitCode);
}

void TTabManager::CloseQuiet(int Code) {
    ExitCode = Code;
    const QPointer<QObject> Self(this);
    // Nobody is there to answer a tab that keeps unsaved work: the quiet run closes anyway.
    if (CloseAllTabs) CloseAllTabs();
    // Closing the tabs can destroy the manager, so Self is tested before the member callback is
    // used. Code comes from the parameter and needs no member.
    if (Self && Terminate) Terminate(Code);
}

// Called at the end of a run to set its list going. It performs no step itself: it posts
// ZM_CompletionStepDone, and CompletionStepDone then fetches the first step in the same way as the
// later ones.
void TTabManager::StartOnCompletion(TProjectListItem* ProjectItem, TTabType /*TabType*/, QWidget* Form) {
    AddTrace(776);
    try {
        if (!ProjectItem || !Form || ProjectItem->PreventOnComp) return;
        TOnCompletion* List = ListOf(ProjectItem);
        // A failed run performs no step: not even a deployment of what it did not compare.
        const bool Failed = ProjectItem->ItemStatus == psLoadFailed || (List && List->LastCompFail > 0);
        // A load failure may be known only from the item's status; copying it to the list lets
        // QuietExitCode see it.
        if (Failed && List) List->LastCompFail = 1;
        if (List && List->Active && !Failed) {
            PostToProjectManager(MakeMessageRec(ZM_CompletionStepDone, 0, ProjectItem->ID));
            return;
        }
        // A history run's deployment ends it, except where the run failed: nothing deploys, and it ends now.
        if (AutomationMode() && !CLIRunList().isEmpty() &&
            (Failed || !(ProjectItem->AsHistory && IsCLIItem(ProjectItem)))) {
            // With no steps to perform, the item leaves the command-line run list here. The
            // message carries -1 instead of an item, and CompletionStepDone ignores negative IDs,
            // so it starts no step.
            RemoveCLIItem(ProjectItem);
            PostToProjectManager(MakeMessageRec(ZM_CompletionStepDone, 0, -1));
        }
    } catch (const std::exception&) {
        PostSilentError(QStringLiteral("On Completion"), std::current_exception());
    }
}

// Starts the project named by the step and moves the list on. The list moves on in every case:
// when Run is false, when no project has that name and when starting it throws.
void TTabManager::RunNextProject(TProjectListItem* ProjectItem, TCompleteItem* Next, bool Run) {
    const int ID = ProjectItem->ID;
    if (Run) {
        try {
            TProjectList* List = FPMLink ? FPMLink->ProjectList() : FMasterProjectList;
            if (TProjectListItem* Found = List ? List->FindByName(Next->ItemName) : nullptr) {
                // The project joins the command-line run list before it starts, so that it is
                // already listed when its run ends.
                if (AutomationMode()) AddCLIItem(Found);
                if (FPMLink) FPMLink->RunProject(Found);
            }
        } catch (const std::exception&) {
            PostSilentError(QStringLiteral("Run Next Project"), std::current_exception());
        }
    }
    // Starting another project can change the project list, so the item is found again by ID
    // instead of through the old pointer.
    if (TProjectListItem* Item = FindItem(ID)) Item->WriteNextOnCom(Next->NextOnCom);
    PostToProjectManager(MakeMessageRec(ZM_CompletionStepDone, 0, ID));
}

// Performs one step, or hands it to the run tab. The order of the checks is part of the behaviour:
// closing the program comes first, then a prevented list, then chained projects that need no tab,
// then Close Tab, and only then the error threshold and the actions that depend on the kind of
// tab. Each wait may free the item, so the pointer is refreshed after it.
void TTabManager::PerformOnComplete(TProjectListItem* ProjectItem, TCompleteItem* Next, int /*FromTabType*/) {
    AddTrace(752);
    if (!ProjectItem) return;
    TOnCompletion* List = ListOf(ProjectItem);
    if (List && !List->Active && AutomationMode() && QuietMode()) CloseProgram(ProjectItem);

    if (ProjectItem->EnditAll || (Next && (Next->ActionID == 20 || Next->ActionID == 99))) {
        // The flag stays on the item, so a later call without a step, as after Close Tab, still
        // leads into this close.
        ProjectItem->EnditAll = true;
        if (!WaitNotBusy(ProjectItem)) return;
        // The exit code is taken before the tabs go: closing a tab may free a new project's item.
        if (TOnCompletion* L = ListOf(ProjectItem)) {
            if (AutomationMode() && QuietMode()) ExitCode = QuietExitCode(*L);
            LogLine(L, QStringLiteral("On Completion ended - closing SQL Zelvo"));
        }
        const QPointer<QObject> Self(this);
        // Nobody is there to answer a quiet run's questions: its close is forced.
        if (AutomationMode() && QuietMode()) {
            if (CloseAllTabs) CloseAllTabs();
            if (Self && Terminate) Terminate(ExitCode);
            return;
        }
        // The window's own close: every tab holding work is asked before any closes, and Cancel keeps them all.
        const int ID = ProjectItem->ID;
        // RequestClose returns true when the program is closing. Otherwise the user kept a tab,
        // and the item is looked up again because some tabs may have gone while the question was
        // open.
        if ((RequestClose && RequestClose(ExitCode)) || !Self) return;
        LogLine(ListOf(FindItem(ID)), QStringLiteral("On Completion: the close was called off; SQL Zelvo stays open"));
        return;
    }
    if (!Next) return;
    // The flag works once: it swallows this step without posting its end, which halts the list,
    // and is cleared for the next run.
    if (ProjectItem->PreventOnComp) {
        ProjectItem->PreventOnComp = false;
        return;
    }
    const int Action = Next->GetActionID();
    const int ID = ProjectItem->ID;
    // Unless the step stops on errors, a chained project runs whatever the list's counters say and
    // even if the run tab is closed. With caStopOnError it goes on to the threshold check and the
    // switches below.
    if ((Action == 8 || Action == 9) && Next->ErrorAction != caStopOnError) {
        RunNextProject(ProjectItem, Next, true);
        return;
    }
    if (!List || !List->Active) return;
    const TTabType RunKind = ProjectItem->TabType();
    TTabItem* T = GetTab(FindTab(ProjectItem, RunKind));
    if (!T || !T->Form) {
        OnCompStepDone(ID, CompletionActionName(Action) + QStringLiteral(": the run tab is not open"));
        return;
    }

    if (Action == 13) {
        // Taken before the wait, because the tab item may be gone after it.
        const int TabID = T->TabID;
        if (!WaitNotBusy(ProjectItem)) return;
        if (ProjectItem->RunProject) {
            // Closing the tab frees the run project and its list: a close of the program that follows is kept as
            // the item's flag, not as a pointer into the freed list.
            const TCompleteItem* After = ProjectItem->RunProject->NextOnCompletion();
            if (After && (After->ActionID == 20 || After->ActionID == 99)) ProjectItem->EnditAll = true;
            ProjectItem->WriteNextOnCom(nullptr);
            // The next step is cleared first, since it points into the list that this call can
            // free; the item itself may go too, hence the new lookup.
            CloseTab(TabID);
            if (!(ProjectItem = FindItem(ID))) return;
            if (ProjectItem->RunProject) ProjectItem->WriteNextOnCom(nullptr);
            ProjectItem->ScriptFilename.clear();
            RemoveCLIItem(ProjectItem);
            // With the run project gone, CompletionStepDone has no list to read and goes on only
            // if EnditAll was set above.
            PostToProjectManager(MakeMessageRec(ZM_CompletionStepDone, 0, ID));
        }
        return;
    }

    // Written before the step starts, because others find the step through the item:
    // FailCompletionStep for its name, SendOnCompEmail for the mail and CompletionEmailSent to
    // match the answer.
    ProjectItem->WriteNextOnCom(Next);
    // The threshold is the number of errors still allowed: with ErrorThreshold 2, two errors let
    // the step run and three stop the list.
    if (List->WantStop || (Next->ErrorAction == caStopOnError && Next->ErrorThreshold < List->RunErrorCount())) {
        // If WantStop was already set, the reason has been reported by whoever set it, so the log
        // and the alert are not written twice.
        if (!List->WantStop) {
            LogLine(List, QStringLiteral("On Completion ended - Error threshold reached."));
            if (!QuietMode()) {
                ProjectItem->AlertMsg = QStringLiteral("Error threshold reached and On Completion stopped");
                ProjectItem->ItemStatus = psInternalFail;
                PostToForms(ZM_RunEnded, 0, ID);
            }
        }
        PostToProjectManager(MakeMessageRec(ZM_CompletionStepDone, 0, ID));
        List->WantStop = true;
        return;
    }
    // The mail step ends later, when CompletionEmailSent gets the answer, not when this call
    // returns.
    if (Action == 6 || Action == 7) {
        SendOnCompEmail(ID);
        return;
    }
    if (Action == 15) {
        ExecOnCompScript(ProjectItem, Next);
        return;
    }

    auto* Run = dynamic_cast<IRunTab*>(T->Form);
    // Hands the script work to the run tab. A form that is no IRunTab cannot do it, so the step is
    // ended as skipped instead of waiting for an answer.
    const auto Sync = [&](ProjectListTypes::TSyncOnComp How, const QString& Text) {
        if (!Run) return OnCompStepDone(ID, CompletionActionName(Action) + QStringLiteral(": the tab makes no script"));
        SendStatus(ID, Text);
        // Set before DoSync, so that HandleOnCompMessage can match the end of the deployment to
        // this step. For showing and saving it is -1, and a script end is then not taken for a
        // deployment by the list.
        FSyncItemID = How == ProjectListTypes::socRun ? ID : -1;
        // The script tab ends showing, saving and printing itself; a run ends at its 11066.
        Run->DoSync(How);
    };
    const auto Skip = [&] {
        OnCompStepDone(ID, CompletionActionName(Action) + QStringLiteral(" is not performed here"));
    };
    if (RunKind == ttSchemaCompare) {
        switch (Action) {
        case 0:
            Sync(ProjectListTypes::socShow, QStringLiteral("On Completion: Preparing to show script"));
            break;
        case 1:
            Sync(ProjectListTypes::socSave, QStringLiteral("On Completion: Saving script"));
            break;
        case 2:
            Sync(ProjectListTypes::socRun, QStringLiteral("On Completion: Deploying sync script"));
            break;
        case 3:
            SendStatus(ID, QStringLiteral("On Completion: Generating report"));
            switch (Next->PrintAction) {
            case paSchemaSrc:
                PostToForms(ZM_SchemaTreeReport, 0, ID);
                break;
            case paCompSchema:
                PostToForms(ZM_SummaryReport, 5, ID);
                break;
            case paCoSchemaDetail:
                PostToForms(ZM_DetailReport, 6, ID);
                break;
            case paScript:
                // No form makes the script's report: no request is posted that nothing would answer.
                OnCompStepDone(ID, QStringLiteral("the script report is not made"));
                break;
            case paSchemaTgt: {
                // The same request as for paSchemaSrc, with a WParam of 1 instead of 0 to ask for
                // the target side.
                TMessageRec M = MakeMessageRec(ZM_SchemaTreeReport, 1, ID);
                BroadcastToForms(M, false);
                break;
            }
            default:
                OnCompStepDone(ID, QStringLiteral("a data report has no schema compare"));
                break;
            }
            break;
        case 8:
        case 9:
            // Only steps with caStopOnError get here, and RunErrorCount was checked above; here
            // failed compares count as well. With threshold 1, one error and LastCompFail 1, 1 is
            // below 2, so the project is not started, but the list still moves on.
            RunNextProject(ProjectItem, Next, !(Next->ErrorThreshold < List->LastCompFail + List->RunErrorCount()));
            break;
        case 11:
        case 12:
            SendStatus(ID, QStringLiteral("On Completion: Saving Snapshot"));
            PostToForms(Action == 11 ? ZM_SourceSnapshot : ZM_TargetSnapshot, 0, ID);
            break;
        default:
            Skip();
        }
    } else if (RunKind == ttSchemaView) {
        // A schema view has one side and no script, so just its own report and its snapshot can be
        // made; other actions end as skipped.
        if (Action == 4 && Next->PrintAction == paSchemaSrc)
            PostToForms(ZM_SchemaTreeReport, 0, ID);
        else if (Action == 10)
            PostToForms(ZM_ViewSnapshot, 0, ID);
        else
            Skip();
    } else if (RunKind == ttDataCompare) {
        switch (Action) {
        case 0:
            Sync(ProjectListTypes::socShow, QStringLiteral("On Completion: Generating data script to display"));
            break;
        case 1:
            Sync(ProjectListTypes::socSave, QStringLiteral("On Completion: Generating data script to save"));
            break;
        case 2:
            Sync(ProjectListTypes::socRun, QStringLiteral("On Completion: Generating data script to deploy"));
            break;
        case 5:
            SendStatus(ID, QStringLiteral("On Completion: Generating data report"));
            // Both print actions send the same request; which of the two was chosen is not in the
            // message. Another print action ends the step here, since no form was asked.
            if (Next->PrintAction == paData || Next->PrintAction == paDataDetail)
                PostToForms(ZM_DataReport, 5, ID);
            else
                OnCompStepDone(ID, QStringLiteral("a data report needs a data print action"));
            break;
        case 8:
            RunNextProject(ProjectItem, Next, !(Next->ErrorThreshold < List->LastCompFail + List->RunErrorCount()));
            break;
        case 14:
            SendStatus(ID, QStringLiteral("On Completion: Running bulk export"));
            PostToForms(ZM_BulkExport, 5, ID);
            break;
        default:
            Skip();
        }
    } else {
        Skip();
    }
}

// Builds the mail and hands it to the forms. It takes an ID instead of a pointer because pending
// events are handled twice on the way, and each time the item may be freed or the list may move
// on.
void TTabManager::SendOnCompEmail(int ProjectItemID) {
    const QPointer<QObject> Self(this);
    if (!ProcessPending() || !Self) return;
    if (ProgramClosing() || !FMasterProjectList) return;
    TProjectListItem* Item = FMasterProjectList->FindByID(ProjectItemID);
    if (!Item || !Item->NextOnCom() || !Item->RunProject) return;
    TCompleteItem* Mail = Item->NextOnCom();
    TBaseProject* P = Item->RunProject.get();
    TOnCompletion* List = P->OnCompletion();
    const auto Skip = [&](const QString& Why) {
        OnCompStepDone(ProjectItemID, QStringLiteral("Email not sent: ") + Why);
    };
    // The difference test applies only to a schema compare that has results; without results the
    // mail is sent even if EmailOnDiff is set.
    if (auto* Cmp = dynamic_cast<TSchemaCompareProject*>(P); Cmp && P->ProjectType() == ptSchemaCompare &&
                                                             Mail->EmailOnDiff && Cmp->CompareResults() &&
                                                             !Cmp->CompareResults()->HasDifference()) {
        Skip(QStringLiteral("the compare found no difference"));
        return;
    }
    // A RunState other than 0 limits the mail to command-line and history runs; in an interactive
    // run the step is skipped and the list goes on.
    if (Mail->RunState != 0 && !AutomationMode() && !HistoryRunMode()) {
        Skip(QStringLiteral("only sent from command-line runs"));
        return;
    }
    SendStatus(ProjectItemID, QStringLiteral("On Completion: Sending Email"));
    if (!ProcessPending() || !Self) return;
    // Mail is still the right step only if the item exists and points to the same step as before
    // the events were handled.
    if (!(Item = FMasterProjectList->FindByID(ProjectItemID)) || Item->NextOnCom() != Mail) return;

    auto Email = std::make_shared<TEmail>();
    Email->ProjectItemID = ProjectItemID;
    Email->ToList = Mail->EmailTo;
    Email->CCList = Mail->EmailCC;
    Email->BCCList = Mail->EmailBCC;
    Email->Subject = Mail->CalcFileName(Mail->Subject, Mail, false, true);
    Email->Body = Mail->Body;
    static const QString Marker = QStringLiteral("<Will Insert Log Here>");
    // Only action 7 puts the log into the body. The log is read before the "Sending Email" line is
    // written, so that line is not in the mail.
    if (Mail->GetActionID() == 7 && List && Email->Body.contains(Marker)) {
        QFile Log(List->GetLogFilename());
        if (Log.exists() && Log.open(QIODevice::ReadOnly)) {
            // The log file is UTF-16 with its byte-order mark.
            const QByteArray Bytes = Log.readAll();
            // fromUtf16 wants the number of 16-bit units, not bytes: a log of 200 bytes has 100.
            const QString Text =
                QString::fromUtf16(reinterpret_cast<const char16_t*>(Bytes.constData()), Bytes.size() / 2);
            Email->Body.replace(Marker, QString(Text).remove(QChar(0xFEFF)), Qt::CaseInsensitive);
        }
    }
    if (List && FSettings)
        Email->Attachments = OnCompAttachments(*List, *Mail, *FSettings, Item->ProjectPath()).join(u',');
    Email->UseHTML = true;
    LogLine(List, QStringLiteral("Sending Email to: %1 ").arg(Email->ToList));
    // Set before the broadcast, because CompletionEmailSent ignores an answer for an item that is
    // not sending, and an answer may come before the broadcast returns.
    Item->Emailing = true;
    TMessageRec M = MakeMessageRec(ZM_SendEmail, ProjectItemID, ProjectItemID);
    M.Object = Email;
    BroadcastToForms(M, false);
}

// Runs the step's script on the source or target connection through the worker. This method starts
// it and may wait; LoadData receives the outcome and writes it to the log.
void TTabManager::ExecOnCompScript(TProjectListItem* ProjectItem, TCompleteItem* Next) {
    const QPointer<QObject> Self(this);
    const int ID = ProjectItem ? ProjectItem->ID : -1;
    if (!ProcessPending() || !Self) return;
    ExecLogging = false;
    RunningScript = false;
    ScriptWaitTurns = 0;
    if (ProgramClosing() || !(ProjectItem = FindItem(ID)) || !ProjectItem->RunProject || !Next || !FMasterProjectList)
        return;
    // Posts the step's end from its destructor, so every return below it moves the list on. It
    // holds just the ID and calls a free function, so it still works if the manager is destroyed
    // during the wait.
    struct TEndStep {
        int ID;
        ~TEndStep() { PostToAllForms(MakeMessageRec(ZM_CompletionStepDone, 0, ID)); }
    } EndStep{ID};
    const QString Script = Next->ExecScript;
    if (Script.trimmed().isEmpty()) return;
    TBaseProject* P = ProjectItem->RunProject.get();
    TOnCompletion* List = P->OnCompletion();
    // The hash is compared only while ExecScriptState is 0; a script whose hash differs from the
    // stored one is then not run.
    const bool Altered = Next->ExecScriptState == 0 && Next->GetHashScript() != Next->ExecScriptHash;
    SendStatus(ID, QStringLiteral("On Completion: Executing script"));
    if (List && List->ActiveLog) CreateLogFile(List->GetLogFilename(), true, true);
    ExecLogging = true;
    // The flag true marks the last line and closes the log, which stays open between the lines
    // from here on.
    const auto Stop = [](const QString& Why) { WriteLogLine(Why, true); };
    if (Altered) {
        Stop(QStringLiteral("Executing script stopped - script altered without permission"));
        return;
    }
    WriteLogLine(QStringLiteral("Begin execute a script"));
    WriteLogLine(QStringLiteral("Script starts with : %1").arg(Script.left(30)));
    if (!Next->ExecAlways && List && List->RunErrorCount() > 0) {
        Stop(QStringLiteral("Executing script stopped due to prior errors and always execute is switched off"));
        return;
    }
    TBaseConnection* Conn = nullptr;
    // A schema view or snapshot has no target, so its script goes to the source whatever
    // ExecScriptOnSrc says.
    if (Next->ExecScriptOnSrc || P->ProjectType() == ptSchemaView || P->ProjectType() == ptSnapshot) {
        if (!(Conn = P->ReadSourceConnection()))
            return Stop(QStringLiteral("Executing script stopped - no source connection"));
        if (!ProjectItem->HasSourcePassword())
            return Stop(QStringLiteral("Executing script stopped - no source password"));
    } else {
        auto* Cmp = dynamic_cast<TSchemaCompareProject*>(P);
        if (!P->IsCompareProject() || !Cmp || !(Conn = Cmp->ReadTargetConnection()))
            return Stop(QStringLiteral("Executing script stopped - no target connection"));
        if (!ProjectItem->HasTargetPassword())
            return Stop(QStringLiteral("Executing script stopped - no target password"));
    }
    // The worker copies the connection with the script in it; the project keeps its own settings.
    const QString SavedQuery = Conn->ObjectQuery;
    const TExecScriptAction SavedAction = Conn->ExecScriptAction;
    const int SavedMax = Conn->MaxRecords;
    Conn->ObjectQuery = Script;
    Conn->ExecScriptAction = esaRunQuery;
    Conn->MaxRecords = 50;
    // Cleared before the start, because LoadData keeps the first error text it gets and a leftover
    // one would be reported for this script.
    RunHasError = false;
    FScriptError.clear();
    bool Started = false;
    if (ControlUnitCommand())
        Started = ControlUnitCommand()(taLoadData, ProjectItem, Conn, this, nullptr,
                                       {MakeEventRec(etiLoadData, QStringLiteral("LoadData")),
                                        MakeEventRec(etiLoadDataMsg, QStringLiteral("LoadDataMsgEvent"))});
    // Put back at once, before the failure return and before the wait, so that no event handled
    // meanwhile finds the script in the project's connection.
    Conn->ObjectQuery = SavedQuery;
    Conn->ExecScriptAction = SavedAction;
    Conn->MaxRecords = SavedMax;
    if (!Started) {
        WriteLogLine(QStringLiteral("Executing script failed"));
        Stop(QStringLiteral("Message: %1").arg(QStringLiteral("The script could not be started")));
        ExecLogging = false;
        return;
    }
    RunningScript = true;
    // A negative ExecScriptWait does not wait: the step ends while the script still runs. 0 waits
    // without a limit, and 5 waits for up to 5 turns of ScriptTurnMs. After a wait that ran out,
    // the list moves on and LoadData still logs the result later.
    if (Next->ExecScriptWait >= 0) {
        const int Turns = Next->ExecScriptWait == 0 ? -1 : Next->ExecScriptWait;
        if (!WaitTurns([this] { return !RunningScript; }, Turns, ScriptTurnMs) || !Self) return;
    }
}

// The worker's callback for the script, called for rows and for the end. Error rows are only
// remembered; the result is written when dsDone or dsStopped arrives.
void TTabManager::LoadData(void* Data, const QString& ErrorMsg, TDataStatus& Status, int /*RowsProcessed*/) {
    if (ProgramClosing()) return;
    const auto* Row = static_cast<const TRowData*>(Data);
    if (IsErrorRow(Status, Row)) {
        RunHasError = true;
        // Only the first error is kept, since later ones often follow from it; the row's first
        // column is preferred to ErrorMsg.
        if (FScriptError.isEmpty())
            FScriptError = Row && !Row->ColData.isEmpty() ? Row->ColData.first().Text : ErrorMsg;
        return;
    }
    // A run the worker stopped (a refused connection) ends as one that failed.
    if (Status != dsDone && Status != dsStopped) return;
    if (Status == dsStopped) RunHasError = true;
    // This is what ends the wait in ExecOnCompScript.
    RunningScript = false;
    WriteLogLine(QStringLiteral("Finished execute a script"));
    if (ExecLogging) {
        if (RunHasError) {
            WriteLogLine(QStringLiteral("Executing script failed"));
            WriteLogLine(QStringLiteral("Message: %1").arg(FScriptError.isEmpty() ? ErrorMsg : FScriptError), true);
        } else {
            WriteLogLine(QStringLiteral("Executing script complete without reported errors"), true);
        }
        ExecLogging = false;
    }
}

namespace {

// The exit code's counters after a deployment of the item's script with Errors errors.
void CountDeployment(TProjectListItem* Item, TOnCompletion* List, int Errors) {
    // Data and schema deployments have separate counters because QuietExitCode tells them apart:
    // two errors give 20 for a data compare and 10 otherwise.
    if (Item->RunProject && Item->RunProject->ProjectType() == ptDataCompare)
        List->LastDErrorCount = Errors;
    else
        List->LastErrorCount = Errors;
    // The differences the compare counted are deployed: a clean deployment leaves none to report as the exit code.
    if (Errors == 0) List->LastCompError = 0;
}

} // namespace

// Takes the end of a script deployment, with the item in LParam and the number of errors in
// WParam, and counts it for the exit code. It does not move the list on.
void TTabManager::HandleOnCompMessage(const TMessageRec& Message) {
    if (Message.Msg != ZM_ScriptFinished) return;
    if (Message.LParam != FSyncItemID || FSyncItemID < 0) {
        // A history run deploys without a list step; its deployment counts for the exit code all the same.
        TProjectListItem* Item = FindItem(int(Message.LParam));
        TOnCompletion* List = ListOf(Item);
        if (Item && List && !List->Active && Item->SOC == ProjectListTypes::socHistoryRun)
            CountDeployment(Item, List, int(Message.WParam));
        return;
    }
    // Cleared at once, so that a second end message for the same item is not counted as this
    // step's deployment.
    FSyncItemID = -1;
    TProjectListItem* Item = FindItem(int(Message.LParam));
    TOnCompletion* List = ListOf(Item);
    if (!List || !List->Active) return;
    CountDeployment(Item, List, int(Message.WParam));
    LogLine(List, QStringLiteral("Sync script deployed (%1 %2)")
                      .arg(Message.WParam)
                      .arg(Message.WParam == 1 ? QStringLiteral("error") : QStringLiteral("errors")));
    // The result display ends the step with its own 11075 once the run is over: a second one here moved the list
    // on twice, so a later step started while an earlier one still ran.
}

// The turning point of the list: each ZM_CompletionStepDone comes here, and the next step is
// fetched and performed until none is left. The item is found by ID because it may have been freed
// since the message was posted.
void CompletionStepDone(TTabManager& TabMgr, TProjectList& List, const TMessageRec& Message) {
    if (Message.LParam < 0 || ProgramClosing()) return;
    TProjectListItem* Item = List.FindByID(int(Message.LParam));
    if (!Item) return;
    // After Close Tab the list went with the run project; only closing the program may follow.
    if (!Item->RunProject) {
        if (Item->EnditAll) TabMgr.PerformOnComplete(Item, nullptr, int(Message.WParam));
        return;
    }
    if (TCompleteItem* Next = Item->RunProject->NextOnCompletion()) {
        TabMgr.PerformOnComplete(Item, Next, int(Message.WParam));
        return;
    }
    // No step is left: the list is ended and the item's step pointer cleared before the forms are
    // told, so that they find the item without a current step.
    Item->RunProject->EndOnCompletion();
    Item->WriteNextOnCom(nullptr);
    PostToForms(ZM_CompletionDone, 0, Item->ID);
}

// Takes the answer to a mail step and moves the list on. A failed mail is logged but does not stop
// the list or change the counters behind the exit code.
void CompletionEmailSent(TTabManager& /*TabMgr*/, TProjectList& List, const TMessageRec& Message) {
    TProjectListItem* Item = List.FindByID(int(Message.LParam));
    if (!Item) return;
    const bool WasSending = Item->Emailing;
    Item->Emailing = false;
    const TCompleteItem* Step = Item->NextOnCom();
    // An answer counts only if the item was sending and its current step is still a mail step; a
    // late or repeated one would otherwise move the list on twice.
    if (!WasSending || !Step || (Step->GetActionID() != 6 && Step->GetActionID() != 7)) return;
    if (Message.WParam < 0) LogLine(ListOf(Item), QStringLiteral("Email failed: %1").arg(Message.Text));
    PostToProjectManager(MakeMessageRec(ZM_CompletionStepDone, 0, Item->ID));
}
