// Running a project list item and the callbacks of its run, all on the main thread.

#include "compare/compare_engine.h"
#include "core/base/errors.h"
#include "core/base/log_file.h"
#include "core/base/usage_trace.h"
#include "core/crypto/stored_password.h"
#include "core/model/alert_list.h"
#include "core/model/base_table.h"
#include "core/model/compare_results.h"
#include "core/model/schema.h"
#include "core/options/base_options.h"
#include "core/project/closing_flags.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "core/project/message_ids.h"
#include "core/project/on_completion.h"
#include "core/project/process_events.h"
#include "core/project/project_factory.h"
#include "core/project/project_list.h"
#include "core/project/save_queue.h"
#include "core/settings/base_connection.h"
#include "core/settings/project_groups.h"
#include "core/settings/system_settings.h"
#include "jobs/control_unit.h"
#include "jobs/load_thread.h"
#include "platform/dac/oracle_client.h"
#include "shell/on_completion.h"
#include "shell/project_manager_link.h"
#include "shell/reg_details.h"
#include "shell/run_tab.h"
#include "shell/tab_manager.h"
#include "widgets/sound.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTabBar>

namespace {
// The list item's times are day counts, as the project list sorts and stores them.
double NowValue() {
    return NowAsDays();
}

// The message carries the item's ID instead of its pointer, so a form that handles it has to look
// the item up and can find it gone.
void PostRunState(const TProjectListItem* Item, int Code = 0) {
    PostToAllForms(MakeMessageRec(ZM_RunState, Code, Item->ID));
}

// The data compare and data script callbacks report the run state through this one; the start of a
// run, the schema load and the shared progress handler use PostRunState.
void SendRunState(const TProjectListItem* Item) {
    BroadcastToForms(MakeMessageRec(ZM_RunState, 0, Item->ID), false);
}

// Why a side cannot run: a snapshot side names the file that is not there.
QString IncompleteSideText(const TBaseConnection* Conn, const QString& Side) {
    const QString Text = Side + QStringLiteral(" Connection Details are not complete");
    const auto* Snapshot = dynamic_cast<const TSnapshotConnection*>(Conn);
    // The file is named only when it explains the failure: for a connection that is no snapshot, a
    // snapshot without a filename, or a file that does exist, the general text stands alone.
    if (!Snapshot || Snapshot->ReadFilename().isEmpty() || QFileInfo::exists(Snapshot->ReadFilename())) return Text;
    return Text + QStringLiteral(": the snapshot file %1 does not exist").arg(Snapshot->ReadFilename());
}

// The compare that follows a command-line history run's deployment (the project manager asks for it).
bool IsRecompareAfterDeploy(const TProjectListItem* Item) {
    // Three steps depend on this test: RunProjectItem carries the deployment's error counts over,
    // LoadSchemaProcess does not repeat the leftover warnings, and it stores the number of
    // remaining differences as the outcome of the run.
    return Item->RunStyle == rsRefreshSchema && Item->AsCmdDone;
}

// Objects that are not the same, as the compare tab counts them (a difference the options ignore is none).
int DifferentObjects(TCompareResults* Results) {
    int Different = 0;
    if (!Results || !Results->ResultGroups()) return 0;
    // Groups marked as not supported are left out of the sum. With two supported groups of 3 and 2
    // different objects and an unsupported one of 4, the result is 5. CalcTotals comes before the
    // read so that TotalDifferent is current when it is added.
    for (TPersistent* Item : *Results->ResultGroups())
        if (auto* G = dynamic_cast<TCompareResultGroup*>(Item); G && !G->NotSupportedGroup) {
            G->CalcTotals();
            Different += G->TotalDifferent;
        }
    return Different;
}

// A rejected login: the stored password of that side is forgotten, so the next run asks again.
bool IsLoginFailure(const QString& Msg) {
    // The test looks for case-sensitive fragments anywhere in the text, so a prefix or a server
    // name around them does no harm. They are the wording of SQL Server, the wording of MySQL and
    // the error number of Oracle.
    return Msg.contains(QLatin1String("Login failed for user")) ||
           Msg.contains(QLatin1String("Access denied for user")) || Msg.contains(QLatin1String("ORA-01017"));
}
} // namespace

// Gives up what is left of the run before: its item state, its script tabs and its loaded project.
// The result is false on every path and RunProjectItem does not read it. When the program is
// closing, only the run times and the run code are recorded.
bool TTabManager::BaseRunStart(TProjectListItem* Item) {
    // The card records every run that started, also one that fails before it reaches a server.
    Item->StartedRun = Item->LastRun = NowValue();
    Item->LastRunCode = 0;
    if (ProgramClosing()) return false;
    ResetItemState(Item, false);
    PostRunState(Item);
    if (Item->RunProject) {
        // Each pass closes one script tab and searches again until FindTab gives a negative ID. A
        // refused close, or a tab still listed after CloseTab, must end the loop, because the same
        // tab would be found again without end. Refresh runs leave the script tabs open.
        if (Item->RunStyle == rsNormal)
            for (int ID = FindTab(Item, ttScript, false, true); ID >= 0; ID = FindTab(Item, ttScript, false, true))
                if (!CloseTab(ID) || IndexOfID(ID) >= 0) break;
        // Every run reads its project afresh, a file run by its path too: a kept one would compare with the
        // schemas of the run before.
        TControlUnit::KillRunProject(std::move(Item->RunProject));
    }
    return false;
}

// Clears the running flags and brings the project's editor forward, or asks the project manager to
// open it when no edit tab exists. It records no failure status or reason itself, so each caller
// follows it with a call that does.
void TTabManager::Abort(TProjectListItem* Item) {
    AddTrace(759);
    Item->Running = Item->DataRunning = false;
    if (ProgramClosing()) return;
    Item->WarnInEdit = true;
    CancelRun = true;
    // Nobody is there to fix a quiet run's project: the failure is its answer.
    if (QuietMode()) return;
    if (const int ID = FindTab(Item, ttProjectEdit); ID >= 0) {
        SelectTab(ID);
    } else {
        TMessageRec M = MakeMessageRec(ZM_EditProject, 0, Item->ID);
        SendToProjectManager(M);
    }
}

// While the program is closing, the tab is left alone but the item is still failed. The leading ::
// on the last call is needed, since the name of this member hides the free function.
void TTabManager::FailItemRun(TProjectListItem* Item, const QString& Why, TItemStatus Status, TTabType Kind,
                              int StateCode) {
    // The run's tab stays and shows why.
    if (Kind != ttNA && !ProgramClosing()) {
        ShowRunFailure(Item, Kind, Why);
        PostToAllForms(MakeMessageRec(ZM_ClearErrTab, 0, 0));
    }
    ::FailItemRun(*Item, Why, Status, StateCode);
}

// Takes an item through its project file, its options and the details of each side, then opens or
// refreshes its tab and hands the run to the control unit. The results arrive later in
// LoadSchemaProcess or LoadDataProcess. False means the run stopped before that handover; true
// does not mean success, as it is also returned when the control unit refused or an exception was
// caught.
bool TTabManager::RunProjectItem(TTabType /*Kind*/, TProjectListItem* Item) {
    AddTrace(760);
    if (!Item || ProgramClosing()) return false;
    try {
        // The compare after a history run's deployment reads its project afresh: what the deployment counted for
        // the exit code goes over to it.
        int DeployErrors = 0, DataDeployErrors = 0;
        // The counts have to be read before BaseRunStart, which gives the old project away
        // together with its On Completion data. For any other kind of run both stay 0.
        if (const TOnCompletion* Was = Item->RunProject ? Item->RunProject->OnCompletion() : nullptr;
            Was && IsRecompareAfterDeploy(Item)) {
            DeployErrors = Was->LastErrorCount;
            DataDeployErrors = Was->LastDErrorCount;
        }
        BaseRunStart(Item);
        // A run that cannot start: the list shows why and the project manager hears of it.
        const auto Failed = [this, Item](const QString& Alert, int Code) {
            // The fixed false lets a check end the whole method with "return Failed(...)". ttNA is
            // passed because this run has not opened a tab yet that could show the text.
            FailItemRun(Item, Alert, psLoadFailed, ttNA, Code);
            return false;
        };
        if (!Item->RunProject) {
            Item->UpdateMsg.clear();
            Item->AlertMsg.clear();
            const QString Folder = FSettings ? FSettings->ReadProjectFolder() : QString();
            // QDir::filePath returns an absolute filename unchanged, so an item that holds a full
            // path is not searched for below the project folder; a relative name is joined to that
            // folder.
            const QString Full = QDir(Folder).filePath(Item->ProjectFilename);
            // The file is tested only when FindQueuedProject has nothing under the full path, so a
            // queued project is not turned away because its file is not there.
            if (!FindQueuedProject(Full) && !Item->TestProjectFileName(Folder))
                return Failed(QStringLiteral("Cannot find the project %1.").arg(Item->ProjectFilename), 4);
            std::unique_ptr<TBaseProject> Project;
            try {
                // A temporary item is opened from the item itself, the others from path and
                // project type. Both calls fill Project and return a status: psLoadFailed is
                // answered just below, and any other status except psNone stops the run at the
                // check after that.
                Item->ItemStatus = Item->IsTemporary ? OpenFileRunProject(*Item, Project)
                                                     : OpenProjectFile(QDir(Folder).filePath(Item->ProjectFilename),
                                                                       Item->ProjectType, Project);
            } catch (const std::exception& E) {
                // A file that cannot be read says so, rather than "not defined" below.
                LogSkipped("reading a project file", E);
                return Failed(
                    QStringLiteral("Cannot read the project %1. Try Edit and Save the project.").arg(Item->ProjectName),
                    4);
            }
            Item->RunProject = std::move(Project);
            // A file that is there but cannot be read says so, rather than "not defined" below.
            if (Item->ItemStatus == psLoadFailed) {
                // Whatever was read before the load failed is dropped here, so the item does not
                // keep a half-read project.
                Item->RunProject.reset();
                Abort(Item);
                return Failed(
                    QStringLiteral("Cannot read the project %1. Try Edit and Save the project.").arg(Item->ProjectName),
                    4);
            }
        }
        TBaseProject* P = Item->RunProject.get();
        // Three cases end here. No project gives psMissing, a project without options gives
        // psLoadFailed and its own text, and a project with options but a status other than psNone
        // fails with that status and the "not defined" text.
        if (!P || !P->OptionsIfAny() || Item->ItemStatus != psNone) {
            QString Why = QStringLiteral("The project was not defined.");
            TItemStatus Status = Item->ItemStatus;
            if (!P) {
                Status = psMissing;
            } else if (!P->OptionsIfAny()) {
                Why = QStringLiteral(
                    "The Project has no options. Try Edit and Save the project.\r\nThis may be caused by an invalid "
                    "project file or major application change to the project data.");
                Status = psLoadFailed;
            }
            Abort(Item);
            FailItemRun(Item, Why, Status, ttNA, 4);
            return false;
        }
        TBaseConnection* Src = P->ReadSourceConnection();
        if (!Src) {
            // The flags are set by hand instead of through Abort: WarnInEdit stays as it was and
            // no editor is brought forward.
            CancelRun = true;
            Item->Running = Item->DataRunning = false;
            return Failed(QStringLiteral("Cannot read the project %1 specifically %2 failed. Try Edit and Save the "
                                         "project.")
                              .arg(Item->ProjectName, QStringLiteral("Source Connection")),
                          5);
        }
        // P, Src and the Conn inside CheckSide all point into the project that this gives away, so
        // nothing may use them afterwards. CheckSide therefore calls it last, after the failure
        // text has been built from Conn.
        const auto Drop = [Item] { TControlUnit::KillRunProject(std::move(Item->RunProject)); };
        // One side's password from the list item or the command line, its details, and the list's display name.
        const auto CheckSide = [&](TBaseConnection* Conn, bool AskPassword, QString& Password, const QString& CliPass,
                                   bool (TProjectListItem::*HasPassword)(), QString& Shown, const QString& Side,
                                   int Code) {
            // A password already in the list item wins; the one from the command line is decoded
            // only when the item has none. Password refers to the item's own field, so the decoded
            // value is also what the HasPassword check further down sees. Without AskPassword the
            // connection keeps the password it was read with.
            if (Conn && AskPassword) {
                if (Password.isEmpty() && !CliPass.isEmpty()) Password = DecodePassword(CliPass);
                Conn->WritePassword(Password);
            }
            // Validation comes after the password has been written, so it judges the connection as
            // it will be used. A null connection, possible for the target, takes the same way out
            // as an incomplete one.
            if (!Conn || !Conn->Validate(true)) {
                Abort(Item);
                Failed(IncompleteSideText(Conn, Side), Code);
                Drop();
                return false;
            }
            // Code + 1 tells a missing password from incomplete details: 11 against 10 for the
            // source, 22 against 21 for the target.
            if (!(Item->*HasPassword)()) {
                Failed(Side + QStringLiteral(" Password missing."), Code + 1);
                Drop();
                return false;
            }
            // Shown refers to the item's Source or Target, so the assignment updates the list's
            // name in place. The note appears only when the two names differ, and once they are
            // equal the next run is silent.
            if (Conn->ConnectType() < 3 && Conn->DisplayName() != Shown) {
                Shown = Conn->DisplayName();
                Note(QStringLiteral("Run Project %1 details are different to those shown in the project list. The "
                                    "project list has been updated")
                         .arg(Side.toLower()),
                     10000, nkInfo);
            }
            return true;
        };
        if (!CheckSide(Src, Item->ReadAskSrcPassword(), Item->SourcePassword, CLIData().SrcPass,
                       &TProjectListItem::HasSourcePassword, Item->Source, QStringLiteral("Source"), 10))
            return false;
        // The target is looked at only after the source has passed, so a run reports one side's
        // problem at a time. A project that is not a compare has no target to check.
        if (auto* Cmp = dynamic_cast<TSchemaCompareProject*>(P); Cmp && P->IsCompareProject()) {
            if (!CheckSide(Cmp->ReadTargetConnection(), Item->ReadAskTgtPassword(), Item->TargetPassword,
                           CLIData().TgtPass, &TProjectListItem::HasTargetPassword, Item->Target,
                           QStringLiteral("Target"), 21))
                return false;
        }
        P->ProjectID = Item->ID;
        P->WriteGroupID(Item->ProjectGroupID);
        if (TOnCompletion* OC = P->OnCompletion()) {
            // The compare counters and the list of done steps start afresh with each run, while
            // the deployment counts take the values saved at the top. After a deployment with 2
            // errors, the compare that follows starts with LastErrorCount 2 and LastCompFail 0.
            OC->WantStop = false;
            OC->LastErrorCount = DeployErrors;
            OC->LastDErrorCount = DataDeployErrors;
            OC->LastCompFail = OC->LastCompError = 0;
            OC->ResetDoneList();
        }
        bool Refreshed = false;
        // A refresh needs the tab of the earlier run and reports whether it could use it; a normal
        // run opens its own tab. Refreshed stays false for a normal run, which is why the start
        // condition below also tests for rsNormal.
        if (Item->RunStyle == rsRefreshSchema)
            Refreshed = RefreshTab(Item->TabType(), Item);
        else if (Item->RunStyle == rsRefreshData)
            Refreshed = RefreshTab(ttDataCompare, Item);
        else
            NewTab(Item->TabType(), Item);
        // The failure to create a tab is read from this flag, not from a return value. RunStyle
        // goes back to normal first, so that a refresh that failed here does not mark the next run
        // as a refresh.
        if (TabFailed) {
            Item->RunStyle = rsNormal;
            ResetItemState(Item, true);
            FailItemRun(Item,
                        QStringLiteral(
                            "Cannot create the tab. Possibly too many resources in use, restart with less tabs open."),
                        psInternalFail, ttNA);
            return false;
        }
        Item->Loading = true;
        Item->Comparing = false;
        AddTrace(762);
        const bool IsData = P->ProjectType() == ptDataCompare;
        // Exactly one of the two flags is set, and it has to happen before the control unit gets
        // the run: LoadSchemaProcess drops what arrives without Running, and LoadDataProcess what
        // arrives without DataRunning.
        Item->DataRunning = IsData;
        Item->Running = !IsData;
        if (ProgramClosing()) return false;
        P->BeginOnCompletion();
        const TTabType RunKind = IsData ? ttDataCompare : Item->TabType();
        if (Item->RunStyle == rsNormal || Refreshed) {
            ChangeTabState(Item, true, RunKind);
            // Each event is paired with the name of the method of this class that takes it. The
            // first of each pair delivers the result, the second the progress texts; a method that
            // is renamed needs its string changed too.
            const bool Sent =
                IsData
                    ? FControlUnit->Command(taDataRunProject, Item, static_cast<TBaseProject*>(nullptr), this, nullptr,
                                            {MakeEventRec(etiLoadProjectData, QStringLiteral("LoadDataProcess")),
                                             MakeEventRec(etiLoadDataMsg, QStringLiteral("DCMsgEvent"))})
                    : FControlUnit->Command(taSchemaRunProject, Item, static_cast<TBaseProject*>(nullptr), this,
                                            nullptr,
                                            {MakeEventRec(etiLoadSchema, QStringLiteral("LoadSchemaProcess")),
                                             MakeEventRec(etiLoadMessage, QStringLiteral("LoadMessage"))});
            if (!Sent) {
                // The control unit's reason, where it gave one, is what the user needs to hear.
                const QString Why = FControlUnit->LastError;
                Item->RunStyle = rsNormal;
                ResetItemState(Item, true);
                // Only a compare tab is told to show the reason. For a schema run with another tab
                // type, ttNA leaves the tab alone and only the item is failed.
                const bool Kill = IsData || Item->TabType() == ttSchemaCompare;
                FailItemRun(Item,
                            Why.isEmpty() ? QStringLiteral("Could not run the project at this time. Try restarting SQL "
                                                           "Zelvo or creating a new project")
                                          : Why,
                            psInternalFail, Kill ? RunKind : ttNA);
            }
        } else {
            // A refresh without its compare tab has nothing to refresh into.
            Item->RunStyle = rsNormal;
            ResetItemState(Item, true);
            EndRunAsFailed(Item->ID, QStringLiteral("The compare tab to refresh is no longer open."));
        }
    } catch (const std::exception&) {
        // The run is not retried; the error is reported, the run ends as failed and the program goes on.
        PostSilentError(QStringLiteral("Run Project"), std::current_exception());
        EndRunAsFailed(Item->ID, QStringLiteral("Run Project failed: ") + ExceptionText(std::current_exception()));
    }
    return true;
}

// Takes an ID and not a pointer, because callers reach it after waits or exceptions during which
// the item may have been removed. With the item gone or the program closing it does nothing.
void TTabManager::EndRunAsFailed(int ProjectItemID, const QString& Why) {
    TProjectListItem* Item = FindItem(ProjectItemID);
    if (!Item || ProgramClosing()) return;
    FailItemRun(Item, Why, psInternalFail, ttNA);
}

bool TTabManager::RunLoadedProject(TTabType /*Kind*/, TBaseProject* /*Project*/) {
    AddTrace(758);
    // A project request needs a list item; none reaches here from a command.
    return false;
}

// LastRun moves from the start of the run to the moment of the failure, while StartedRun keeps the
// start, so the two together still tell how long the failed run took.
void TTabManager::FailSchemaRun(TProjectListItem* Item, const QString& Why, TTabType Kind) {
    Item->LastRun = NowValue();
    Item->CloseSchemaTab = true;
    CancelRun = true;
    FailItemRun(Item, Why, psLoadFailed, Kind);
}

// The ID is copied first because Item may not be read once KillTab has waited. A caller has to
// replace its own pointer with the result and stop when that is null, as the failure path of
// GenDataScriptProcess does.
TProjectListItem* TTabManager::KillRunTab(TProjectListItem* Item, TTabType Kind) {
    const int ID = Item->ID;
    // The wait inside may free the item, or the manager.
    if (!KillTab(Item, Kind)) return nullptr;
    return FindItem(ID);
}

// Is called for each side of a compare, first with a connecting notice and then with the loaded
// schema or the failure. The order of the sides does not matter: the call that brings the second
// schema also runs the compare and shows the result. A project that is no compare is finished by
// its single schema.
void TTabManager::LoadSchemaProcess(int ProjectItemID, TPersistent* NewItem, TConnectSide Side, TRunStatus Status,
                                    const QString& Msg, TErrorState ErrorState) {
    AddTrace(736);
    // The receiver owns what it is handed and frees what it does not keep.
    std::unique_ptr<TPersistent> Owned(NewItem);
    // What arrives is treated either as a list of alerts or as a schema, never as both. An object
    // that is neither leaves both pointers null and is freed through Owned.
    auto* Alerts = ErrorState == esPassingAlerts ? dynamic_cast<TAlertList*>(NewItem) : nullptr;
    auto* Schema = Alerts ? nullptr : dynamic_cast<TSchema*>(NewItem);
    if (PMGone() || ProgramClosing()) return;
    TProjectListItem* Item = FindItem(ProjectItemID);
    // A result that comes in after the run has ended, for instance the other side's after a
    // failure has cleared Running, is dropped here and freed by Owned.
    if (!Item || !Item->Running) return;
    const TTabType Kind = Item->TabType();
    auto* P = Item->RunProject.get();
    if (!P) {
        FailSchemaRun(
            Item, QStringLiteral("Run Project has been lost in transit.|Sorry, this is likely an application error"),
            ttSchemaCompare);
        return;
    }
    if (Status == rsConnecting) {
        Item->ItemStatus = psNone;
        Item->Connecting = true;
        PostRunState(Item);
        return;
    }
    Item->Connecting = false;
    const bool Target = Side == csiTarget;
    if (Status != rsOK) {
        const TAlertList* List = Alerts ? Alerts : (Schema ? Schema->SchemaAlerts() : nullptr);
        // The newest alert is taken as the reason: of three alerts, the one at index 2. Msg serves
        // only when there is no alert, be it in a list of its own or attached to the schema.
        const QString Text = List && List->Count() > 0 ? List->AlertItem(List->Count() - 1)->Msg : Msg;
        // both sides of one kind load the one Oracle client: its failure is both sides'
        const auto* Compare = dynamic_cast<const TSchemaCompareProject*>(P);
        const bool BothSides =
            Compare && IsOracleClientFailure(Text) && Compare->ReadSourceType() == Compare->ReadTargetType();
        // A text already in AlertMsg, such as the one LoadMessage stores on an error, is kept in
        // front. An earlier text A and a new failure B read "A + B".
        const QString Why = (Item->AlertMsg.isEmpty() ? QString() : Item->AlertMsg + QStringLiteral(" + ")) +
                            SideFailureText(Side, Text, BothSides);
        if (IsLoginFailure(Text)) (Target ? Item->TargetPassword : Item->SourcePassword).clear();
        FailSchemaRun(Item, Why, Kind);
        return;
    }
    // A project with one schema is finished by this load. A compare keeps Running set until both
    // schemas have been compared, because the other side's result would otherwise be dropped at
    // the check above.
    if (!P->IsCompareProject()) {
        Item->LastRun = NowValue();
        Item->Running = false;
        ChangeTabState(Item, false, Kind);
    } else {
        Item->ItemStatus = psLoadDone;
        Item->UpdateMsg = Target ? QStringLiteral("Target Load Complete") : QStringLiteral("Source Load Complete");
    }
    PostRunState(Item);
    if (!Schema) {
        FailSchemaRun(Item,
                      Target ? QStringLiteral("Target Load complete - schema not defined")
                             : QStringLiteral("Source Load failed - schema not defined"),
                      Kind);
        return;
    }
    auto* Cmp = dynamic_cast<TSchemaCompareProject*>(P);
    // Owned and Schema point to the same object. The project takes it over in the next step, so
    // Owned has to let go here or the schema would be freed on return while the project still
    // points to it.
    Owned.release();
    if (Target && Cmp)
        Cmp->SetTargetSchema(Schema);
    else
        P->SetSourceSchema(Schema);
    if (!Cmp || !P->IsCompareProject()) {
        AddTrace(737);
        // Showing the result can wait on a dialog, in which the manager or the item may be
        // destroyed. Self detects the first, and the new search by ID detects the second, so
        // neither this nor Item is touched unchecked.
        const QPointer<QObject> Self(this);
        ShowRunResult(Item);
        if (!Self) return;
        if ((Item = FindItem(ProjectItemID))) Item->RunStyle = rsNormal;
        return;
    }
    // The first of the two schemas ends here, with the run still marked as loading; the compare
    // starts when the other one has arrived.
    if (!Cmp->SourceSchema() || !Cmp->TargetSchema()) return;
    Item->Loading = false;
    Item->Comparing = true;
    PostRunState(Item);
    if (TOptions* O = P->OptionsIfAny()) {
        // One side at the given level is enough to switch an option on, and having neither
        // switches it off again. A source at 2013 against a target at another level, not 2006,
        // sets the second option and clears the first. This comes before the engine is created, so
        // the compare runs with the options set for these two schemas.
        O->SetAzureActive(Cmp->SourceSchema()->SchemaLevel() == 2006 || Cmp->TargetSchema()->SchemaLevel() == 2006);
        O->SetAzure12Active(Cmp->SourceSchema()->SchemaLevel() == 2013 || Cmp->TargetSchema()->SchemaLevel() == 2013);
    }
    bool Ok = false;
    QString Error;
    try {
        TCompareEngine Engine(Cmp);
        Ok = Engine.CompareSchemas();
        if (!Ok) Error = Engine.ErrorMsg();
    } catch (const std::exception&) {
        // A compare that throws has failed as one that says so.
        Error = ExceptionText(std::current_exception());
        PostErrorReport(QStringLiteral("Schema Compare"), std::current_exception());
    }
    if (ProgramClosing()) return;
    Item->Comparing = false;
    Item->Running = false;
    Item->LastRun = NowValue();
    AddTrace(737);
    if (!Ok) {
        // A failed compare shows no result and starts no On Completion.
        Item->RunStyle = rsNormal;
        Item->CloseSchemaTab = true;
        FailItemRun(Item, QStringLiteral("Schema Compare failed: ") + Error, psLoadFailed, ttSchemaCompare);
        return;
    }
    // a leftover kept for rows its table lacks waits for the user: a quiet run says so each time, once (the compare
    // after a deployment finds what the first one said)
    if (QuietMode() && !IsRecompareAfterDeploy(Item))
        if (const TAlertList* A = Cmp->TargetSchema()->SchemaAlerts())
            for (int I = 0; I < A->Count(); ++I)
                if (const TAlertListItem* Alert = A->AlertItem(I);
                    Alert->Header == TBaseTable::RebuildLeftoverHeader()) {
                    // The text up to and including the first " - " is cut off, three characters
                    // from Cut. "dbo.T - rows kept" has the separator at 5, so the text from 8 on
                    // remains: "rows kept". A message without the separator is written whole.
                    const qsizetype Cut = Alert->Msg.indexOf(QLatin1String(" - "));
                    WriteRunError(SystemSettings(),
                                  QStringLiteral("Project %1: %2")
                                      .arg(Item->RunName(), Cut < 0 ? Alert->Msg : Alert->Msg.mid(Cut + 3)));
                }
    ChangeTabState(Item, false, ttSchemaCompare);
    if (TOnCompletion* OC = P->OnCompletion(); OC && IsRecompareAfterDeploy(Item)) {
        // What the deployment left is the run's outcome.
        OC->LastCompError = DifferentObjects(Cmp->CompareResults());
        if (CreateLogFile(OC->GetLogFilename(), true, true))
            WriteLogLine(QStringLiteral("Compare after deployment: %1 Different").arg(OC->LastCompError), true);
    }
    Item->AlertMsg = QStringLiteral("Schema Compare Complete");
    PostRunState(Item);
    const QPointer<QObject> Self(this);
    ShowRunResult(Item);
    // The result form may have waited on a dialog.
    if (!Self) return;
    // RunStyle is reset last because ShowRunResult reads it to decide whether On Completion
    // starts. Reset earlier, a refresh would pass for a normal run and start the list.
    if ((Item = FindItem(ProjectItemID))) Item->RunStyle = rsNormal;
}

// A message for an item that is no longer in the list is ignored. An exception is reported
// silently under Heading, so a progress text that cannot be taken does not end the run.
void TTabManager::TakeProgress(int ProjectItemID, const std::function<void(TProjectListItem&)>& Apply,
                               const QString& Heading) {
    AddTrace(735);
    if (PMGone() || ProgramClosing()) return;
    try {
        TProjectListItem* Item = FindItem(ProjectItemID);
        if (!Item) return;
        Apply(*Item);
        PostRunState(Item);
        // The post reaches the forms at once; nothing here is touched after the wait.
        ProcessPending();
    } catch (const std::exception&) {
        PostSilentError(Heading, std::current_exception());
    }
}

// Only records what the load says. An error marks the item as failed and stores its text, but the
// run itself is ended by LoadSchemaProcess, which puts that text in front of its own.
void TTabManager::LoadMessage(int ProjectItemID, TConnectSide /*Side*/, TRunStatus Status, const QString& Msg,
                              int /*CurPos*/, int /*Total*/) {
    TakeProgress(
        ProjectItemID,
        [&](TProjectListItem& Item) {
            switch (Status) {
            case rsError:
                Item.ItemStatus = psLoadFailed;
                Item.AlertMsg = Msg;
                break;
            // Connecting stays set until the connection is reported as done here, or until
            // LoadSchemaProcess receives a status other than connecting, whichever comes first.
            case rsConnecting:
                Item.UpdateMsg = Msg;
                Item.Connecting = true;
                break;
            case rsProgress:
                Item.UpdateMsg = Msg;
                break;
            case rsConnectDone:
                Item.Connecting = false;
                Item.UpdateMsg = Msg;
                break;
            default:
                break;
            }
        },
        QStringLiteral("Load Message"));
}

// Only progress changes the item. With any other status its text stays as it was, but the run
// state is posted all the same.
void TTabManager::LoadScriptMessage(int ProjectItemID, TConnectSide /*Side*/, TRunStatus Status, const QString& Msg,
                                    int /*CurPos*/, int /*Total*/) {
    TakeProgress(
        ProjectItemID,
        [&](TProjectListItem& Item) {
            if (Status == rsProgress) Item.UpdateMsg = Msg;
        },
        QStringLiteral("Load Script Message"));
}

// Works on the schemas the project already holds and starts no load, so the engine runs directly
// in this call. An item without a project, or one that is being scripted, is left untouched.
void TTabManager::SwitchActiveProject(TProjectListItem* Item) {
    AddTrace(6195);
    if (!Item || !Item->RunProject || Item->Scripting) return;
    try {
        // A data compare project derives from the schema compare one but has no direction to switch.
        auto* Cmp = dynamic_cast<TSchemaCompareProject*>(Item->RunProject.get());
        if (!Cmp || Cmp->ProjectType() != ptSchemaCompare) return;
        Cmp->Switch();
        bool Ok = false;
        QString Error;
        try {
            TCompareEngine Engine(Cmp);
            Engine.SetStopConvert(false);
            Ok = Engine.CompareSchemas();
            if (!Ok) Error = Engine.ErrorMsg();
        } catch (const std::exception&) {
            Error = ExceptionText(std::current_exception());
            PostSilentError(QStringLiteral("Switch Active Project"), std::current_exception());
        }
        if (ProgramClosing()) return;
        Item->Comparing = false;
        if (!Ok) {
            Item->CloseSchemaTab = true;
            FailItemRun(Item, QStringLiteral("Schema switch failed: ") + Error, psLoadFailed, ttSchemaCompare);
            return;
        }
        // The tab is looked for only after the compare, and its form is told that the switch is
        // done. If the tab has gone, or its form is no run tab, the project stays switched and
        // nothing is shown.
        if (TTabItem* T = GetTab(FindTab(Item, ttSchemaCompare)))
            if (auto* Run = dynamic_cast<IRunTab*>(T->Form)) Run->DoneSwitch();
    } catch (const std::exception&) {
        PostSilentError(QStringLiteral("Switch Active Project"), std::current_exception());
    }
}

// Hands the finished project to the form of the run's tab, then sets the caption, the selection
// and the sound, and starts On Completion last. Both kinds of run end here, so the tab has to
// exist already; without it the run is failed.
void TTabManager::ShowRunResult(TProjectListItem* Item) {
    AddTrace(718);
    if (!Item || ProgramClosing()) return;
    // The ID is taken now because Item may be gone by the time a failure has to be reported.
    const int ID = Item->ID;
    const QString TabGone = QStringLiteral("The run's tab is no longer open, so its result cannot be shown.");
    try {
        TTabItem* T = GetTab(FindTab(Item, Item->TabType()));
        if (!T || !T->Form) {
            if (Item->RunProject) TControlUnit::KillRunProject(std::move(Item->RunProject));
            SelectTab(0);
            EndRunAsFailed(ID, TabGone);
            return;
        }
        T->Pending = false;
        auto* Run = dynamic_cast<IRunTab*>(T->Form);
        if (Run) {
            // The form gets its tab ID, project and item before Load, which works with them. The
            // project is passed as a plain pointer and still belongs to the item.
            Run->SetTabID(T->TabID);
            Run->SetProject(Item->RunProject.get());
            Run->SetCurPMItem(Item);
            const QPointer<QObject> Self(this);
            const QPointer<QWidget> Form(T->Form);
            const int TabID = T->TabID;
            Run->Load();
            // Loading may wait on a dialog, during which the tab, the item or the manager can go.
            if (!Self) return;
            // T may point to a tab that was removed during Load, so it is not read again. The tab
            // is searched by its saved ID, and only when its form still exists.
            T = Form ? GetTab(TabID) : nullptr;
            if (!T || !T->Form) {
                EndRunAsFailed(ID, TabGone);
                return;
            }
            if (!(Item = FindItem(ID))) return;
        }
        AddTrace(719);
        if (Run) {
            SetCaption(Run->Caption(), Run->Hint(), T);
            UpdateCaption(T);
        }
        const TTabItem* Sel = FTabBar ? ItemAt(FTabBar->currentIndex()) : nullptr;
        // The result comes forward only when no tab is selected, the one with ID 0 is, or the
        // item's own editor is. A user working in any other tab stays there.
        if (!Sel || Sel->TabID == 0 || (Sel->ProjectItem == Item && Sel->TabType == ttProjectEdit)) SelectTab(T->TabID);
        ResizeTabs();
        if (Item->RunProject) SoundDoneTones(Item->RunProject->SoundOnDone, sodCompare);
        // A normal run starts its On Completion list, and so does the compare after a command-line
        // deployment. Other refreshes do not, or every refresh would repeat the steps of the run.
        if (Item->RunStyle == rsNormal || (Item->RunStyle == rsRefreshSchema && Item->AsCmdDone)) {
            if (OnStartOnCompletion)
                OnStartOnCompletion(Item);
            else
                StartOnCompletion(Item, T->TabType, T->Form);
        }
    } catch (const std::exception&) {
        PostSilentError(QStringLiteral("Show Run Result"), std::current_exception());
        EndRunAsFailed(ID,
                       QStringLiteral("Showing the run's result failed: ") + ExceptionText(std::current_exception()));
    }
}

// RunStyle is reset here because the callers return right after this call and do not reach the
// reset at the end of LoadDataProcess.
void TTabManager::FailDataRun(TProjectListItem* Item, const QString& Alert) {
    Item->RunStyle = rsNormal;
    Item->CloseDataTab = true;
    DataCancelRun = true;
    FailItemRun(Item, Alert, psLoadFailed, ttDataCompare);
}

// One call ends a data run and brings the results, the table map and the target schema together.
// DataRunning is cleared on the way, so a second delivery for the same run would be dropped and
// freed.
void TTabManager::LoadDataProcess(int ProjectItemID, TPersistent* NewItem, TPersistent* TableMap,
                                  TPersistent* NewSchema, TConnectSide /*Side*/, TRunStatus Status, const QString& Msg,
                                  TErrorState ErrorState) {
    AddTrace(733);
    // The receiver owns what it is handed and frees what it does not keep.
    std::unique_ptr<TPersistent> OwnedResults(NewItem), OwnedMap(TableMap), OwnedSchema(NewSchema);
    if (PMGone() || ProgramClosing()) return;
    TProjectListItem* Item = FindItem(ProjectItemID);
    if (!Item || !Item->DataRunning) return;
    auto* P = dynamic_cast<TDataCompareProject*>(Item->RunProject.get());
    if (!P) {
        FailDataRun(Item,
                    QStringLiteral("Run Project has been lost in transit.|Sorry, this is likely an application error"));
        return;
    }
    // A fatal error state fails the run even when the status says OK. An empty message is
    // replaced, so that the user is given some text.
    if (Status != rsOK || ErrorState == esFatal) {
        FailDataRun(Item, Msg.isEmpty() ? NoMessageText() : Msg);
        return;
    }
    Item->AlertMsg = QStringLiteral("Data Compare complete");
    Item->LastRun = NowValue();
    Item->DataRunning = false;
    Item->DataItemStatus = psDataCompareDone;
    SendRunState(Item);
    // Each object is released from its pointer only after the cast has shown the right type;
    // anything else is still freed on return. Missing results or a missing map do not fail the
    // run, but a missing target schema does.
    if (auto* Results = dynamic_cast<TBaseList*>(OwnedResults.get())) {
        (void)OwnedResults.release();
        P->SetDataCompareResults(std::unique_ptr<TBaseList>(Results));
    }
    auto* Schema = dynamic_cast<TSchema*>(OwnedSchema.get());
    if (!Schema) {
        FailDataRun(Item, Msg.isEmpty() ? QStringLiteral("Data Compare failed to generate a target schema.") : Msg);
        return;
    }
    (void)OwnedSchema.release();
    P->SetTargetDataSchema(Schema);
    if (auto* Map = dynamic_cast<TDC_Tables*>(OwnedMap.get())) {
        (void)OwnedMap.release();
        P->SetMap(Map);
    }
    AddTrace(734);
    Item->Comparing = false;
    ChangeTabState(Item, false, ttDataCompare);
    // The tab reads the run style in its Load (a refresh writes no compare log and starts no On Completion), so
    // it is reset only once the result is shown.
    const QPointer<QObject> Self(this);
    ShowRunResult(Item);
    if (!Self) return;
    if ((Item = FindItem(ProjectItemID))) Item->RunStyle = rsNormal;
}

// Msg and Status are the caller's own variables and carry the answer back: dsPleaseStop when the
// program closes, dsBreak when a skip was requested, dsExecute together with the chosen tables.
void TTabManager::DCMsgEvent(QString& Msg, int CurRec, int TotalRec, TDataStatus& Status, int /*RowsProcessed*/,
                             int ProjectItemID) {
    AddTrace(723);
    if (ProgramClosing()) {
        Status = dsPleaseStop;
        return;
    }
    TProjectListItem* Item = FindItem(ProjectItemID);
    if (!Item) return;
    switch (Status) {
    case dsRow:
        // The row count is added only when no total is known. CurRec 500 with TotalRec 0 shows
        // "Msg (500)"; with TotalRec 2000, or with CurRec 0, the message appears as it came.
        Item->UpdateMsg = CurRec == 0 || TotalRec != 0 ? Msg : QStringLiteral("%1 (%2)").arg(Msg).arg(CurRec);
        break;
    case dsPrint:
        Item->UpdateMsg = Msg;
        break;
    case dsBreakList:
        // The worker has now answered the request with its list. If the flag stayed set, the test
        // at the end of this method would ask for another break at once.
        Item->SkipRequested = false;
        if (FPMLink && !PMGone()) FPMLink->ShowSkipList(Item, Msg);
        break;
    case dsBreakInfo:
        // The chosen tables go to the worker once, in the comma list the compare handed out.
        if (FSkipList) {
            Msg = FSkipList->join(u',');
            Status = dsExecute;
        } else {
            // With no list waiting, the caller gets an empty text back and Status is not changed
            // to dsExecute.
            Msg.clear();
        }
        FSkipList.reset();
        break;
    default:
        break;
    }
    SendRunState(Item);
    // This comes after the switch so that a pending request overrides the status that arrived or
    // was set above.
    if (Item->SkipRequested) Status = dsBreak;
}

void TTabManager::ResumeDataCompare(TProjectListItem* /*Item*/, std::unique_ptr<QStringList> DataList) {
    AddTrace(757);
    // The list has to be in place before the thread restarts, because the worker asks for it
    // through DCMsgEvent once it is running. A null list is allowed and leaves the worker with an
    // empty text.
    FSkipList = std::move(DataList);
    FControlUnit->RestartThread();
}

// Takes the outcome of making a data script. On success Msg is the path of the script file,
// otherwise it is text for the user. A failure closes the script tab, and then either ends the
// waiting On Completion step or becomes the item's alert.
void TTabManager::GenDataScriptProcess(int ProjectItemID, TPersistent* NewItem, TConnectSide /*Side*/,
                                       TRunStatus Status, const QString& Msg, TErrorState /*ErrorState*/) {
    AddTrace(780);
    std::unique_ptr<TPersistent> Owned(NewItem);
    if (PMGone() || ProgramClosing()) return;
    // A script made for an On Completion step that cannot go on fails the run, and its step ends at once.
    const auto FailStep = [this](TProjectListItem* Item, const QString& Why) {
        const TOnCompletion* List = Item->RunProject ? Item->RunProject->OnCompletion() : nullptr;
        // False means that no active list is waiting for this script, so the caller reports the
        // reason in its own way. True means that the run has been failed and the step reported as
        // done, with nothing left to report.
        if (!Item->NextOnCom() || !List || !List->Active) return false;
        if (FSyncItemID == Item->ID) FSyncItemID = -1;
        ::FailItemRun(*Item, Why);
        PostToProjectManager(MakeMessageRec(ZM_CompletionStepDone, 0, Item->ID));
        return true;
    };
    // The tab goes and says why.
    const auto Failed = [this, FailStep](TProjectListItem* Item, const QString& Why) {
        if (!(Item = KillRunTab(Item, ttDataScript))) return;
        PostToAllForms(MakeMessageRec(ZM_ClearErrTab, 0, 0));
        if (FailStep(Item, QStringLiteral("The data script could not be made: ") + Why)) return;
        Item->AlertMsg = Why;
        SendRunState(Item);
    };
    try {
        TProjectListItem* Item = FindItem(ProjectItemID);
        if (!Item || !Item->GeneratingScript) return;
        Item->GeneratingScript = false;
        if (!Item->RunProject) {
            if (KillTab(Item, ttDataScript)) PostToAllForms(MakeMessageRec(ZM_ClearErrTab, 0, 0));
            return;
        }
        if (Status == rsConnecting) {
            Item->UpdateMsg = Msg;
            SendRunState(Item);
            return;
        }
        if (Status != rsOK) {
            Failed(Item, Msg.isEmpty() ? NoMessageText() : Msg);
            return;
        }
        Item->UpdateMsg.clear();
        SendRunState(Item);
        TTabItem* T = GetTab(FindTab(Item, ttDataScript));
        // FindInUnseen is tried before the tab counts as gone. A tab found this way may have no
        // index, which is why IndexOfID is tested before the tab is selected further down.
        if (!T) T = FindInUnseen(Item, true);
        if (!T || !T->Form) {
            // Nothing is left to save, show or deploy the script: its step cannot be performed.
            if (!Msg.isEmpty() && QFileInfo(Msg).isFile()) Item->ScriptFilename = Msg;
            // The path of the script was stored before this, so the file can still be found from
            // the item. The result is not read: without a waiting step there is nothing more to
            // do.
            FailStep(Item, QStringLiteral("The data script %1 was made, but its tab is no longer open, so its step "
                                          "was not performed.")
                               .arg(Msg));
            return;
        }
        if (auto* Notes = dynamic_cast<TTextResult*>(Owned.get()))
            if (auto* P = dynamic_cast<TDataCompareProject*>(Item->RunProject.get())) P->Notes = Notes->Lines;
        // A good status is not enough. Msg must name an existing file, since a folder or an empty
        // path would leave the tab with nothing to load; that case is reported as a failed save.
        if (!Msg.isEmpty() && QFileInfo(Msg).isFile()) {
            Item->ScriptFilename = Msg;
            if (T->OnScriptFile) T->OnScriptFile(Msg);
            ResizeTabs();
            SoundDoneTones(Item->RunProject->SoundOnDone, sodScriptLoad);
            if (IndexOfID(T->TabID) >= 0) SelectTab(T->TabID);
        } else {
            const QString Why = QStringLiteral(
                "Unable to save the script file. Check system options to ensure the script folder still exists");
            Note(Why, 10000, nkError);
            Failed(Item, Why);
        }
    } catch (const std::exception&) {
        const QString Why = ExceptionText(std::current_exception());
        PostError(QStringLiteral("Data Script Process") + Why);
        // The item is searched again by its ID, as the exception may have come after a wait in
        // which it was removed.
        if (TProjectListItem* Item = FindItem(ProjectItemID)) Failed(Item, Why);
    }
}
