/*
 * Opens, selects and closes the shell's tabs for the project items they show. Command is the
 * entry: it jumps to an existing tab, refuses when too many are open, or makes a new one, whose
 * form GenTab gets from a registered builder. GenTab and ShowHelpTab report through TabFailed and
 * CancelTabShow, which Command reads before selecting. Worker results arrive through callbacks
 * published by name in the constructor. InternalCloseTab keeps a fixed order: stop workers,
 * release the project, close the tab, then drop an unsaved item.
 */
#include "shell/tab_manager.h"

#include "core/base/errors.h"
#include "core/base/usage_trace.h"
#include "core/project/base_project.h"
#include "core/project/closing_flags.h"
#include "core/project/message_ids.h"
#include "core/project/on_completion.h"
#include "core/project/project_list.h"
#include "core/project/save_queue.h"
#include "core/settings/system_settings.h"
#include "jobs/control_unit.h"
#include "shell/help_form.h"
#include "shell/on_completion.h"
#include "shell/project_manager_form.h"
#include "shell/project_manager_link.h"
#include "shell/run_tab.h"
#include "shell/tab_builders.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QStackedWidget>
#include <QTabBar>

#include <cmath>

namespace {
// The busy cursor while a command runs, restored however it ends.
class TBusyCursor {
public:
    // Qt keeps override cursors on a stack, so the nested instance in ShowHelpTab only adds a
    // layer to Command's. Without a GUI application there is no cursor to set.
    TBusyCursor() {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    }
    ~TBusyCursor() {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) QGuiApplication::restoreOverrideCursor();
    }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// OpenTabs appears only in the texts with a %1. Kinds without a case of their own, ttHelp and
// ttPrint among them, get the general text.
QString FailureText(TTabType Kind, int OpenTabs) {
    switch (Kind) {
    case ttProjectMgr:
        return QStringLiteral("The project manager create process failed. Try rebooting your computer");
    case ttProjectEdit:
    case ttProjectDup:
    case ttProjectImport:
        return QStringLiteral("Failed to create a new edit project tab");
    case ttSchemaCompare:
        return QStringLiteral("Failed to create a new scompare tab - tabs active %1").arg(OpenTabs);
    case ttSchemaView:
        return QStringLiteral("Failed to create a new view tab - tabs active %1").arg(OpenTabs);
    case ttDataCompare:
        return QStringLiteral("Failed to create a new dcompare tab - tabs active %1").arg(OpenTabs);
    case ttScript:
    case ttSingleScript:
    case ttNewDB:
        return QStringLiteral("Failed to create a new script tab - tabs active %1").arg(OpenTabs);
    case ttDataScript:
        return QStringLiteral("Failed to create a new datascript tab - tabs active %1").arg(OpenTabs);
    default:
        return QStringLiteral("Cannot create a new tab - form failure");
    }
}
} // namespace

// Each Publish ties a name to a callback. Jobs are started with the name, not the function, so a
// renamed entry must be changed in the MakeEventRec calls as well. The lambdas hold a bare this,
// which is why the destructor stops the workers itself.
TTabManager::TTabManager(TSystemSettings* Settings, QObject* Owner)
    : TBaseTabManager(Settings, Owner), TJobCaller(QStringLiteral("TabManager")) {
    AddTrace(721);
    Publish(QStringLiteral("LoadSchemaProcess"),
            TLoadComplete([this](int ID, TPersistent* New, TConnectSide Side, TRunStatus Status, const QString& Msg,
                                 TErrorState State) { LoadSchemaProcess(ID, New, Side, Status, Msg, State); }));
    Publish(QStringLiteral("LoadMessage"),
            TLoadMessage([this](int ID, TConnectSide Side, TRunStatus Status, const QString& Msg, int Cur, int Total) {
                LoadMessage(ID, Side, Status, Msg, Cur, Total);
            }));
    Publish(QStringLiteral("LoadScriptMessage"),
            TLoadMessage([this](int ID, TConnectSide Side, TRunStatus Status, const QString& Msg, int Cur, int Total) {
                LoadScriptMessage(ID, Side, Status, Msg, Cur, Total);
            }));
    Publish(QStringLiteral("LoadDataProcess"),
            TDataLoadComplete([this](int ID, TPersistent* New, TPersistent* Map, TPersistent* Schema, TConnectSide Side,
                                     TRunStatus Status, const QString& Msg, TErrorState State) {
                LoadDataProcess(ID, New, Map, Schema, Side, Status, Msg, State);
            }));
    Publish(QStringLiteral("DCMsgEvent"),
            TLoadDataMsgEvent([this](QString& Msg, int Cur, int Total, TDataStatus& Status, int Rows, int ID) {
                DCMsgEvent(Msg, Cur, Total, Status, Rows, ID);
            }));
    Publish(QStringLiteral("GenDataScriptProcess"),
            TLoadComplete([this](int ID, TPersistent* New, TConnectSide Side, TRunStatus Status, const QString& Msg,
                                 TErrorState State) { GenDataScriptProcess(ID, New, Side, Status, Msg, State); }));
    Publish(QStringLiteral("LoadData"), TZelvoDataEvent([this](void* Data, const QString& Msg, TDataStatus& Status,
                                                               int Rows) { LoadData(Data, Msg, Status, Rows); }));
}

TTabManager::~TTabManager() {
    AddTrace(724);
    SetDestroying();
    // Workers stop while the callbacks they deliver into still exist.
    FControlUnit.reset();
}

void TTabManager::HandleMessage(TMessageRec& Message) {
    // 11045 (a database was created) needs nothing here.
    if (Message.Msg == ZM_EditFormChanged) DoEditFormChanged(int(Message.LParam), Message.WParam == 1);
    HandleOnCompMessage(Message);
}

// A stamp of 45000.25 gives day 45000, which is 15 March 2023, and 0.25 * 86400000 = 21600000 ms,
// so the hint ends in "15-Mar-2023 06:00 am". The C locale keeps month names the same on every
// machine.
QString TTabManager::LastChangedHint(const TProjectListItem& Item) {
    if (Item.LastSaved() <= 0) return QStringLiteral("Project never saved");
    // Day counts from 1899-12-30, the time of day as the fraction.
    const double Days = std::floor(Item.LastSaved());
    const QDateTime At(
        QDate(1899, 12, 30).addDays(qint64(Days)),
        QTime::fromMSecsSinceStartOfDay(int(std::lround((Item.LastSaved() - Days) * 86400000.0)) % 86400000));
    return QStringLiteral("Project Last Changed ") + QLocale::c().toString(At, QStringLiteral("dd-MMM-yyyy hh:mm ap"));
}

// Does nothing when the project is not in the list or has no edit tab. The caption is taken from
// the list item, so that must already hold the new name.
void TTabManager::DoEditFormChanged(int PID, bool /*Saved*/) {
    AddTrace(725);
    try {
        TProjectListItem* Item = FindItem(PID);
        TTabItem* T = Item ? GetTab(FindTab(Item, ttProjectEdit)) : nullptr;
        if (!T) return;
        T->TabCaption = QStringLiteral("Edit ") + Item->ProjectName;
        T->TabHint = LastChangedHint(*Item);
        UpdateCaption(T);
        FTabBar->update();
    } catch (const std::exception&) {
        PostSilentError(QStringLiteral("Edit Form Changed"), std::current_exception());
    }
}

bool TTabManager::PMGone() const {
    return FPMLink && FPMLink->IsDestroying();
}

// Searches the linked project manager's list, or FMasterProjectList while no link is set. Null
// means an unknown ID or no list, so Command can use it to learn whether an item still exists.
TProjectListItem* TTabManager::FindItem(int ID) const {
    TProjectList* L = FPMLink ? FPMLink->ProjectList() : FMasterProjectList;
    return L ? L->FindByID(ID) : nullptr;
}

int TTabManager::GetImgIndex(TTabType Kind) const {
    switch (Kind) {
    case ttProjectEdit:
    case ttProjectDup:
        return 15;
    case ttSchemaCompare:
        return 34;
    case ttSchemaView:
        return 36;
    case ttDataCompare:
        return 40;
    case ttScript:
    case ttDataScript:
    case ttSingleScript:
    case ttNewDB:
        return 41;
    case ttPrint:
        return 52;
    default:
        return TBaseTabManager::GetImgIndex(Kind);
    }
}

// Returns true on every path, including a refused tab and a caught exception, so the result does
// not tell whether a tab was opened.
bool TTabManager::Command(TTabType Kind, TProjectListItem* Item, TBaseProject* Project, int Other) {
    AddTrace(717);
    try {
        // Comes before the limit check, so an existing tab can still be reached when the bar is
        // full.
        if (JumpTab(Item, Kind)) return true;
        // With MaxTabs at 10, a command still opens the eleventh tab when 10 are in the bar; with
        // 11 it is refused.
        if (FTabBar && FSettings && FTabBar->count() > FSettings->MaxTabs) {
            const QDateTime At = Now();
            const QDateTime Last = QDateTime::fromMSecsSinceEpoch(qint64(FSettings->LastMaxTabs));
            // Whole minutes are compared: 299 s gives 4 and stays quiet, 300 s gives 5 and shows
            // the note again. Each refusal renews the time, shown or not, so repeated tries less
            // than five minutes apart stay quiet after the first.
            if (!FSettings->HitMaxTabs || Last.secsTo(At) / 60 >= 5)
                Note(QStringLiteral("You have reached the limit of Tabs that can be open at one time."), 10000,
                     nkWarning);
            FSettings->HitMaxTabs = true;
            FSettings->LastMaxTabs = double(At.toMSecsSinceEpoch());
            return true;
        }
        const TBusyCursor Busy;
        switch (Kind) {
        case ttProjectMgr:
        case ttProjectEdit:
        case ttProjectDup:
        case ttProjectImport: {
            const int Index = NewTab(Kind, Item);
            ResizeTabs();
            // Both flags may be set while the tab is being made; selecting only when they are
            // clear leaves the user on the present tab after a failure.
            if (!TabFailed && !CancelTabShow) SelectTab(IDOf(FTabBar, Index));
            break;
        }
        case ttSchemaCompare:
        case ttSchemaView:
        case ttDataCompare:
        case ttNA:
            if (Item) {
                // Clears choices left by an earlier run: an old sdOnError or sdNever would make
                // the script case below keep its tab out of view.
                Item->SOC = socNone;
                Item->ScriptDisplay = sdAlways;
                RunProjectItem(Kind, Item);
            } else {
                RunLoadedProject(Kind, Project);
            }
            break;
        case ttScript:
        case ttPrint:
        case ttNewDB:
        case ttSingleScript: {
            const int Index = NewTab(Kind, Item, Other);
            // Three outcomes: a quiet item whose show was cancelled leaves the selection alone; a
            // quiet item otherwise goes to tab ID 0, the project manager; any other item gets its
            // new tab shown, unless that failed or was cancelled.
            const bool Quiet = Item && (Item->ScriptDisplay == sdOnError || Item->ScriptDisplay == sdNever);
            if (!(Quiet && CancelTabShow)) {
                if (Quiet)
                    SelectTab(0);
                else if (!TabFailed && !CancelTabShow)
                    SelectTab(IDOf(FTabBar, Index));
            }
            ResizeTabs();
            break;
        }
        case ttHelp: {
            const int Index = NewTab(Kind, Item, Other);
            ResizeTabs();
            if (!TabFailed && !CancelTabShow) SelectTab(IDOf(FTabBar, Index));
            break;
        }
        case ttDataScript:
            NewTab(Kind, Item, Other);
            if (!Item) break;
            // Set before pending events run, because InternalCloseTab tests this flag to decide
            // whether a closing script tab has a worker to stop.
            Item->GeneratingScript = true;
            // Pending events may delete the item, so its ID is saved first and the pointer looked
            // up again afterwards. Going on with the old pointer could touch freed memory.
            if (const int ID = Item->ID; !ProcessPending() || !(Item = FindItem(ID))) return true;
            FControlUnit->Command(taGenDataScript, Item, static_cast<TBaseProject*>(nullptr), this, nullptr,
                                  {MakeEventRec(etiGenDataScript, QStringLiteral("GenDataScriptProcess")),
                                   MakeEventRec(etiLoadMessage, QStringLiteral("LoadScriptMessage"))});
            if ((Item->ScriptDisplay == sdOnError || Item->ScriptDisplay == sdNever) && CancelTabShow) break;
            ResizeTabs();
            break;
        default:
            break;
        }
    } catch (const std::exception&) {
        PostSilentError(QStringLiteral("Tab Command"), std::current_exception());
    }
    return true;
}

// Fills Item with the form for its kind. An exception from a builder stops here: TabFailed is set,
// Item.Form becomes null and the error is posted. The project manager has its own path at the top,
// used when no builder is registered for it.
void TTabManager::GenTab(TTabType Kind, TTabItem& Item, TProjectListItem* ProjectItem, int Other) {
    if (Kind == ttProjectMgr && !FindTabBuilder(Kind)) {
        // The form library's project manager; the shell has none of its own.
        AddTrace(738);
        try {
            const TProjectManagerMaker* Maker = FindProjectManagerMaker();
            if (!Maker) throw EZelvoError(QStringLiteral("No project manager form is registered."));
            FProjectManager = (*Maker)(this, FSettings);
        } catch (const std::exception&) {
            // The program cannot work without it.
            TabFailed = true;
            PostErrorDetail(ExceptionText(std::current_exception()), FailureText(ttProjectMgr, 0));
            Quit();
            return;
        }
        // A link set earlier is kept, and the project list then comes from that link, not from the
        // new form.
        if (!FPMLink) FPMLink = FProjectManager;
        FMasterProjectList = FPMLink->ProjectList();
        Item.Form = FProjectManager;
        SetCaption(QStringLiteral("Project Manager"),
                   QStringLiteral("Showing SQL Zelvo Projects (Quick switch with Alt+0)"), &Item);
        // Without a usable folder the tab still opens, with a 20 second note and no list loaded,
        // so the user can reach the settings.
        const QString Folder = FSettings ? FSettings->ReadProjectFolder() : QString();
        if (Folder.isEmpty() || !QDir(Folder).exists()) {
            Note(QStringLiteral("It looks like your settings are corrupt or undefined. That or your project folder has "
                                "been deleted. SQL Zelvo will not work without a project folder so please reinstall "
                                "or try click the above System Options and Preferences."),
                 20000, nkError);
            return;
        }
        try {
            FProjectManager->LoadList(IncludeTrailingPathDelimiter(Folder) + FSettings->ReadProjectListFilename());
        } catch (const std::exception&) {
            PostError(QStringLiteral("Load Project List"), std::current_exception());
        }
        return;
    }
    try {
        // CloseAssociate and InternalCloseTab find the project through this pointer, so a run tab
        // carries it before its builder is called.
        if (IsRunKind(Kind)) Item.ProjectItem = ProjectItem;
        switch (Kind) {
        case ttScript:
        case ttSingleScript:
        case ttNewDB:
            // A script tab belongs to a project item; a sync script only to a schema compare run.
            if (!ProjectItem) return;
            // A ttNewDB script is placed by the project's edit tab and needs no run. The other two
            // need a RunProject of type ptSchemaCompare; with a data compare run, for example, the
            // throw ends as a posted error with the script tab text.
            if (Kind == ttNewDB) {
                AlignWithTab = FindTab(ProjectItem, ttProjectEdit);
            } else {
                if (!ProjectItem->RunProject || ProjectItem->RunProject->ProjectType() != ptSchemaCompare)
                    throw EZelvoError(QStringLiteral(
                        "internal error - cannot show a script tab for a project that is not a schema compare"));
                AlignWithTab = FindTab(ProjectItem, ttSchemaCompare);
                ProjectItem->AsSingleScript = Kind == ttSingleScript;
            }
            break;
        case ttDataScript:
            AlignWithTab = FindTab(ProjectItem, ttDataCompare);
            break;
        case ttPrint:
            if (ProjectItem) {
                Item.ReportType = ProjectItem->PrintType;
                AlignWithTab = FindTab(ProjectItem, ttSchemaCompare, false, true);
            }
            break;
        default:
            break;
        }
        const TTabBuilder* Builder = FindTabBuilder(Kind);
        if (!Builder && Kind == ttHelp) {
            ShowHelpTab(Item, ProjectItem, Other);
            return;
        }
        // No builder: no form, which the base reports as a form failure.
        if (!Builder) return;
        (*Builder)(*this, Item, ProjectItem, Other);
        if (Item.Form) StandardiseButtons(Item.Form->findChild<QWidget*>(QStringLiteral("PM")));
        // Withdraws the neighbour chosen above, as a tab that is not shown needs no position.
        if (CancelTabShow) AlignWithTab = -1;
        if (IsRunKind(Kind) && Item.Form) {
            if (auto* Run = dynamic_cast<IRunTab*>(Item.Form)) {
                Run->SetTabID(Item.TabID);
                // The form gets a bare pointer. The project item stays the owner until
                // InternalCloseTab hands the project to KillRunProject, so the form must not use
                // it after that.
                Run->SetProject(ProjectItem ? ProjectItem->RunProject.get() : nullptr);
                Run->SetCurPMItem(ProjectItem);
                // A new tab passes false here, while RefreshTab passes true for a tab that already
                // has its form.
                Run->Pending(false);
                SetCaption(Run->Caption(), QStringLiteral("Processing..."), &Item);
            }
            Item.Pending = true;
        }
    } catch (const std::exception&) {
        TabFailed = true;
        if (Item.Form) {
            // Deletion waits for the event loop, since events for the half-built form may still be
            // in progress. The pointer is cleared at once so that nothing uses the form in
            // between.
            Item.Form->deleteLater();
            Item.Form = nullptr;
        }
        PostErrorDetail(ExceptionText(std::current_exception()), FailureText(Kind, FTabBar ? FTabBar->count() : 0));
        // The program cannot work without its project manager.
        if (Kind == ttProjectMgr) Quit();
    }
}

// Runs inside GenTab's try block. A view that cannot be created is dealt with here by a note and
// both flags, so GenTab posts no second error; an exception from Load goes on to GenTab.
void TTabManager::ShowHelpTab(TTabItem& Item, TProjectListItem* ProjectItem, int HelpID) {
    const TBusyCursor Busy;
    TfHelp* Help = nullptr;
    try {
        const auto Address = [this](const char* Name) {
            return MakerAddress ? MakerAddress(QLatin1String(Name)) : QString();
        };
        Help = new TfHelp(Address("Help Site"), Address("Snapshot Help Page"));
    } catch (const std::exception& E) {
        LogSkipped("creating the help view", E);
        Note(QStringLiteral("Please ensure the Chrome DLLs are in the executable folder. Help cannot be displayed."),
             10000, nkError);
        CancelTabShow = TabFailed = true;
        return;
    }
    // The help page's notes are its load failures.
    Help->ShowNote = [this](const QString& Text, int Ms) { Note(Text, Ms, nkError); };
    StandardiseButtons(Help->findChild<QWidget*>(QStringLiteral("PM")));
    // Stored before Load, because if that throws, GenTab can free the form only through Item.Form.
    Item.Form = Help;
    Item.ProjectItem = ProjectItem;
    Help->Load(ProjectItem, HelpID);
    SetCaption(QStringLiteral("Help"), QStringLiteral("Display help"), &Item);
}

// The base changes the state first. The tab is looked up only afterwards, and without one in the
// bar there is nothing to tag or jump to.
void TTabManager::ChangeTabState(TProjectListItem* Item, bool Active, TTabType Kind) {
    try {
        TBaseTabManager::ChangeTabState(Item, Active, Kind);
        const int Index = IndexOfID(FindTab(Item, Kind));
        if (Index < 0) return;
        if (Active && IsScriptKind(Kind) && TagOf(FTabBar, Index) != CProjectMgrTag) SetTag(Index, CScriptTag);
        if (Active && FSettings && FSettings->ReadAutoJumpToRun() && IsRunKind(Kind)) SelectTab(IDOf(FTabBar, Index));
    } catch (const std::exception&) {
        PostSilentError(QStringLiteral("Change Tab State"), std::current_exception());
    }
}

void TTabManager::ResetItemState(TProjectListItem* Item, bool Full) {
    TBaseTabManager::ResetItemState(Item, Full);
    // A partial reset writes false here, so it also withdraws a cancel left by an earlier full
    // one.
    CancelRun = Full;
}

// Marks an existing tab as waiting for new results; false tells the caller that the item has no
// tab of this kind to reuse.
bool TTabManager::RefreshTab(TTabType Kind, TProjectListItem* Item) {
    AddTrace(753);
    TTabItem* T = GetTab(FindTab(Item, Kind));
    if (!T) return false;
    if (auto* Run = dynamic_cast<IRunTab*>(T->Form)) Run->Pending(true);
    T->Pending = true;
    return true;
}

// FUnseen keeps ownership, so the pointer is good only until that entry is closed.
TTabItem* TTabManager::FindInUnseen(const TProjectListItem* Item, bool DataScriptOnly) const {
    for (const auto& U : FUnseen)
        if (U->ProjectItem == Item && (!DataScriptOnly || U->TabType == ttDataScript)) return U.get();
    return nullptr;
}

bool TTabManager::CloseAssociate(int TabID) {
    AddTrace(713);
    try {
        const TTabItem* T = GetTab(TabID);
        if (!T || !IsRunKind(T->TabType)) return false;
        // Copied out because the closes below may free T.
        TProjectListItem* Item = T->ProjectItem;
        // The search starts afresh after each close, as removing an entry would upset a running
        // iterator. The loop relies on CloseUnseen taking the entry out of FUnseen; otherwise it
        // would not end.
        while (TTabItem* U = FindInUnseen(Item, false))
            CloseUnseen(U);
        CloseAllRunning(Item, true, false);
        return true;
    } catch (const std::exception&) {
        PostError(QStringLiteral("Close Associate"), std::current_exception());
        return false;
    }
}

// Picks the rightmost fitting tab of the same project. From an output tab, with the edit tab at
// index 1, the schema compare at 2 and a print tab at 3, the loop skips 3 and selects 2. If none
// fits, SelectPrevious decides.
void TTabManager::SelectAssociate(int TabID) {
    AddTrace(764);
    try {
        const TTabItem* T = GetTab(TabID);
        if (!T || !T->ProjectItem) {
            SelectPrevious(TabID);
            return;
        }
        const bool Output = IsOutputKind(T->TabType);
        for (int I = FTabBar->count() - 1; I >= 0; --I) {
            const TTabItem* O = ItemAt(I);
            // Disabled tabs are closing or killed.
            if (!O || O == T || O->Closing || O->ProjectItem != T->ProjectItem || !FTabBar->isTabEnabled(I) ||
                !FTabBar->isTabVisible(I))
                continue;
            const bool Editor =
                O->TabType == ttProjectEdit || O->TabType == ttProjectDup || O->TabType == ttProjectImport;
            // From an output tab, editors and print tabs are passed over; from other tabs, output
            // tabs are.
            if (Output ? (Editor || O->TabType == ttPrint) : IsOutputKind(O->TabType)) continue;
            SelectTab(O->TabID);
            return;
        }
        SelectPrevious(TabID);
    } catch (const std::exception&) {
        PostError(QStringLiteral("Select Associate"), std::current_exception());
    }
}

// Takes down the project's side of a tab before the base removes the tab itself. An index without
// a tab, or a tab already closing, is ignored.
void TTabManager::InternalCloseTab(int Index) {
    AddTrace(714);
    TTabItem* T = ItemAt(Index);
    if (!T || T->Closing) return;
    try {
        TProjectListItem* Item = T->ProjectItem;
        const TTabType Kind = T->TabType;
        if (Item) {
            // Sent while the run project still exists, so a form can let go of it before it is
            // destroyed.
            TMessageRec M = MakeMessageRec(ZM_TabClosing, Kind, Item->ID);
            BroadcastToForms(M, false);
            if (IsRunKind(Kind)) {
                if (Item->RunProject) {
                    // Workers stop before the objects they deliver into go. The stop lets queued messages run,
                    // and one of them may have closed the run (a failed step's end) and its project meanwhile.
                    FControlUnit->StopThreadforProject(Item->ID, true);
                    if (Item->RunProject) {
                        // The completion list belongs to the run project, so the exit code is
                        // saved on the item before the project is given up.
                        if (const TOnCompletion* List = Item->RunProject->OnCompletion())
                            Item->LastRunCode = QuietExitCode(*List);
                        TControlUnit::KillRunProject(std::move(Item->RunProject));
                    }
                    (Kind == ttDataCompare ? Item->DataRunning : Item->Running) = false;
                    // Sent after the running flag is cleared, and even if the project had already
                    // gone during the stop, so the forms hear of the end in both cases.
                    PostToAllForms(MakeMessageRec(ZM_RunState, 0, Item->ID));
                }
                Item->RunStyle = rsNormal;
                Item->ResetVariables();
            } else if (IsScriptKind(Kind) && (Item->Scripting || Item->DataScripting || Item->GeneratingScript)) {
                // One stop covers whichever script work was under way, so the three flags are
                // cleared together after it.
                FControlUnit->StopThreadforProject(Item->ID, true);
                Item->Scripting = Item->DataScripting = Item->GeneratingScript = false;
            } else if (Kind == ttProjectEdit || Kind == ttProjectDup || Kind == ttProjectImport) {
                // Still waiting to be written: the saver frees it once the file is on disk.
                if (HandToSaveQueue(Item->EditProject)) {
                    if (FPMLink) FPMLink->EnableSaveTimer();
                } else {
                    Item->EditProject.reset();
                }
            }
        }
        // A file run by its path is no new project: its item stays for the run's end.
        const bool NeverSaved =
            Item && Item->IsNew && !Item->IsTemporary && !Item->Saved() &&
            (Kind == ttProjectEdit || Kind == ttProjectDup || Kind == ttProjectImport || IsRunKind(Kind));
        // Read, like NeverSaved, before the base closes the tab, since both depend on the item as
        // it was while open.
        const int ItemIndex = Item ? Item->Index() : -1;
        TBaseTabManager::InternalCloseTab(Index);
        // Comes last, because the tab points at the item until it is closed. A new project whose
        // edit tab is closed unsaved thus leaves the list.
        if (NeverSaved && FPMLink && ItemIndex >= 0) FPMLink->DeleteProjectItem(ItemIndex);
    } catch (const std::exception&) {
        PostError(QStringLiteral("Tab internal close"), std::current_exception());
    }
}

// In the default case control comes back to the caller, as exit only tells the event loop to stop.
// Callers therefore return soon after and must not go on using the missing form.
void TTabManager::Quit() {
    if (Terminate)
        Terminate(-1);
    else
        QCoreApplication::exit(-1);
}

// A missing bar, tab or form is fatal: the error is posted, Quit is called and false returned. An
// exception gives false too but leaves the program running.
bool TTabManager::ShowProjectManager() {
    AddTrace(774);
    try {
        const TTabItem* PM = GetTab(0);
        const QString Lost = !FTabBar ? QStringLiteral("The project master has not been defined")
                             : !PM || !PM->Form
                                 ? QStringLiteral("The project manager no longer exists. SQL Zelvo will close.")
                                 : QString();
        if (!Lost.isEmpty()) {
            PostError(Lost);
            Quit();
            return false;
        }
        return SelectTab(0);
    } catch (const std::exception&) {
        PostErrorDetail(ExceptionText(std::current_exception()), QStringLiteral("ShowProjectManager"));
        return false;
    }
}

// Can be called again: an existing form is returned as it is. After a failed creation the result
// is null, so callers must test it.
TProjectManagerForm* TTabManager::CreateProjectManagerTab() {
    AddTrace(722);
    if (FProjectManager) return FProjectManager;
    Command(ttProjectMgr, nullptr);
    if (FHost && FProjectManager) FHost->setCurrentWidget(FProjectManager);
    return FProjectManager;
}
