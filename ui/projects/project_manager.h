#pragma once

// The project manager, the program's first tab: the project list as a tree of groups and project cards, the
// buttons and menu that create, edit, duplicate, delete and run projects, and the receiver of the run messages.

#include "core/project/project_history.h"
#include "core/project/project_list.h"
#include "core/settings/project_groups.h"
#include "shell/project_manager_form.h"
#include "ui/projects/data_skip.h"
#include "ui/projects/project_card.h"
#include "ui/projects/project_item.h"
#include "ui/projects/project_runs.h"

#include <QElapsedTimer>
#include <QPointer>
#include <chrono>
#include <memory>

class QCheckBox;
class QFileSystemWatcher;
class QFrame;
class QLabel;
class QTreeWidget;
class QLineEdit;
class QMenu;
class QModelIndex;
class QPushButton;
class QStandardItemModel;
class QTimer;
class QTreeView;
class TDropPanel;
class TPanelNewButton;
class TSystemSettings;
class TProjectImport;
class TProjectSaver;
class TTabManager;

// The bulk actions over the checked projects or a group's.
enum TActionType { atRun, atEdit, atDelete };

class TfProjectManager : public TProjectManagerForm {
    Q_OBJECT
public:
    TfProjectManager(TTabManager* TabMgr, TSystemSettings* Settings, QWidget* Parent = nullptr);
    ~TfProjectManager() override;

    void HandleMessage(TMessageRec& Message) override;

    TProjectList* ProjectList() override { return &FList; }
    void FocusNode(TProjectListItem* Item) override;
    void DeleteProjectItem(int Index) override;
    void ShowSkipList(TProjectListItem* Item, const QString& Tables) override;
    bool RunProject(TProjectListItem* Item) override;
    TProjectGroups* ProjectGroups() override { return &FGroups; }
    TServerList* Servers() override { return &FServers; }

    int ProjectCount() const override { return FList.Count(); }
    void NewProject() override;
    void LocateLastActive() override;
    void ResetProjectList() override;
    void LoadList(const QString& FileName) override;
    void ChangePathforProjectList() override;
    void GoCmdLine() override;

    // Rebuilds the tree (groups or flat), re-applies the filters and focuses the same project again.
    void RefreshProjectList();
    // Writes the history and the list file; NoList writes the last saved copy with the current groups and servers.
    void SaveProjectStuff(bool NoList, bool NoRefresh);
    TProjectListItem* FocusedItem() const;
    // Import (the open dialog, then an import tab per project) and export of the focused project.
    void ImportProjects();
    void ExportProject(TProjectListItem* Item);
    // Called with each import or export before it asks anything; tests answer its file choosers here.
    std::function<void(TProjectImport&)> PrepareImport;
    bool ShowBulkTools() override;
    // The group of the focused row (a group row's own, or the project's); -1 without one.
    int FocusedGroupID() const;
    void EditProject(TProjectListItem* Item);
    void DupProject();
    // Refuses an active project with a note; Ask puts the question first.
    void DeleteProject(TProjectListItem* Item, bool Ask);
    // GroupID -1: every checked project; else the group's projects, checked or not. Running projects are skipped.
    // Deleting asks first; an empty group (never group 0) is removed itself.
    void GroupAction(TActionType Action, int GroupID);
    // Checks or unchecks every shown project row.
    void MarkShown(bool Selected);
    // A click at a point of the tree's viewport on the focused row: the card control under it acts.
    void DoClick(const QPoint& At);
    // Fills the card for the row at a point of the viewport; the row's rectangle, or an empty one.
    QRect CardAt(const QPoint& At, bool Hot) const;
    // The hint of the card part under a point of the tree's viewport; empty for none.
    QString GetHintText(const QPoint& At) const;
    // "Run": the focused project, through the password check.
    void RunFocused();
    // "Find and Run": the first other project on the same source and target.
    void FindAndRun();
    void ApplyFindText(const QString& Text);
    void SetGrouping(bool On);
    // "Mark Project as Favorite": the focused project's or group's favourite state.
    void ToggleFavourite();
    void ToggleProjectFavourite(TProjectListItem* Item);
    // Pos: the group's place in the group list.
    void ToggleGroupFavourite(int Pos);
    // Writes the list file and applies the display filters again (message 11038).
    void SaveProjectSettings();
    // Fills the popup's captions and its "Change Group" entries for the focused row.
    void PreparePopup();
    // Fills the history panel from the run history, the most recent first, and shows it under its button.
    void ShowHistory();
    void FillHistory();
    void PlaceNoHistoryNote();
    // The history panel's Clear, Load (replaces the history from a chosen file, less deleted projects) and Save.
    void ClearHistory();
    bool LoadHistory();
    bool SaveHistory();
    // The file for the history's Load (Save false) or Save; empty for none. A file dialog by default.
    std::function<QString(bool Save)> ChooseHistoryFile;
    // The sort panel's choice: 0 run date recent first, 1 oldest first, 2 name ascending, 3 descending.
    void SetSort(int Value);
    // The filter and sort panels' buttons follow the list settings.
    void SyncPanels();
    // A group row's own buttons: expand or collapse, rename.
    void ToggleGroupExpanded(int GroupID);
    void RenameGroup(int GroupID);
    // The new name of a group (tests answer it); the program's edit dialog by default. Empty for none.
    std::function<QString(const QString& Current)> AskGroupName;
    // Runs the history panel's selected entry as a history run.
    void RunSelectedHistory();
    int ShownProjects() const;
    QString DetailText() const;
    bool RunTimerActive() const;
    void EnableSaveTimer() override;
    bool SaveUnderListLock(const std::function<bool()>& Write, QString& Error) override;
    // Writes what is queued, drops new projects never saved and writes the list; a failure is said at the close.
    void CloseSave() override;
    // How long a save that must wait (a quiet run's, the close's) waits for another writer's lock, and how long the
    // window tries a save again before it says it failed.
    std::chrono::milliseconds LockWait{10000};
    // The save timer's tick: a background pass over the save queue unless one runs.
    void SaveTimerTick();
    // Writes everything queued now and waits for it (the close); false when a file could not be written.
    bool SaveQueuedNow();
    QTimer* SaveTimer = nullptr;
    TProjectSaver* ProjectSaver() const { return FSaver.get(); }
    TProjectRuns& Runs() { return *FRuns; }
    // The open skip dialog of a paused data compare, or null.
    TfDataSkip* DataSkip() const { return FDataSkip; }
    // The open password editor, or null.
    TProjEdPanel* PasswordEditor() const { return FPanel; }
    THistoryList& History() { return FHistory; }
    const QString& ListFileName() const { return FListFileName; }

    // The yes/no questions (tests answer them); a message box by default.
    std::function<bool(const QString& Text)> Confirm;

    QTreeView* vEd = nullptr;
    QLineEdit* bFind = nullptr;
    QLabel *lProject = nullptr, *lDetail = nullptr, *lAction = nullptr;
    QPushButton *bNewProject = nullptr, *bDupProject = nullptr, *bImportProject = nullptr, *bExportProject = nullptr;
    QPushButton *bRun = nullptr, *bEdit = nullptr, *bDelete = nullptr;
    QPushButton *iAllCheck = nullptr, *iAllUnCheck = nullptr, *iGroupRun = nullptr, *bEditAll = nullptr,
                *iDeleteGroup = nullptr;
    // Drop the card's filter, sort and history panels.
    TPanelNewButton *bFilter = nullptr, *bSort = nullptr, *bHistory = nullptr;
    // The project card (its panels below are its own).
    TfProjectItem* fProjectItem = nullptr;
    // The history panel: the runs by last use, "Auto Deploy" and Run.
    TDropPanel* dpHistory = nullptr;
    QTreeWidget* vHistory = nullptr;
    QCheckBox* cbAutoExecHistory = nullptr;
    QPushButton* bRunHistory = nullptr;
    QMenu* popMenu = nullptr;
    QMenu* mChangeGroup = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Note(const QString& Text, TNoteKind Kind = nkError);
    void NoteKept(const TProjectListItem& Item);
    void ReportSaveFailure(const QStringList& Errors);
    // A save that found another writer's lock is tried again (Retry), or the tries end.
    void RetryWhenBusy(bool Retry, bool NoList);
    void SetAsideDamaged(const QString& FileName, const QString& Error, const QString& Outcome);
    void LayoutHeader();
    QWidget* pHeader = nullptr;
    QModelIndex IndexOf(const TProjectListItem* Item) const;
    void ApplyFilters();
    void OnPasswords(int ID, bool Accepted, const QString& Source, const QString& Target);
    void OpenPasswordEditor(TProjectListItem* Item);
    void RunStateChanged(TProjectListItem* Item);
    // A run's Last Run reaches the list file at once, so other windows show it.
    void WriteLastRun(const TProjectListItem& Item);
    void RunFailed(TProjectListItem* Item);
    // A script tab of the item started or ended running: its tab shows it.
    void ScriptingStateChanged(TProjectListItem* Item);
    TProjectListItem* ItemAt(const QModelIndex& Index) const;
    // A tab, a run or an editor of this window holds the entry: another writer's removal leaves it listed.
    bool HeldHere(const TProjectListItem& Item) const;
    // Watches the list file while the window is open (a quiet run shows no cards), so another writer's changes show.
    void WatchListFile();
    // The "(Default)" group of GroupID 0, unless the groups have it.
    void AddDefaultGroup();
    void TakeListFileChanges();
    // A new entry's ID (a group's, Group), reserved in the list file; throws EZelvoError when it cannot be.
    int ReserveListID(bool Group);
    QString ListSaveError() const;
    // Saves that cannot be put off (an ID reserved, a new project's first save) wait for the lock.
    void WaitForTheLock();

    QPointer<TTabManager> FTabMgr;
    TSystemSettings* FSettings;
    TProjectList FList;
    TProjectGroups FGroups;
    TServerList FServers;
    TXMLProjectList FXML;
    THistoryList FHistory;
    TXMLProjectHistory FHistoryXML;
    std::unique_ptr<TProjectRuns> FRuns;
    QStandardItemModel* FModel = nullptr;
    TProjectCardDelegate* FDelegate = nullptr;
    QTimer* FRunTimer = nullptr;
    QFileSystemWatcher* FListWatcher = nullptr;
    // A burst of file events is read once.
    QTimer* FListChanged = nullptr;
    std::unique_ptr<TProjectSaver> FSaver;
    void SaveFailed(const QStringList& Errors);
    QPointer<TProjEdPanel> FPanel;
    QPointer<TfDataSkip> FDataSkip;
    std::unique_ptr<QStringList> FSkipList;
    QString FListFileName, FFilterValue;
    bool FWithGroups = false;
    QTimer* FSaveRetry = nullptr;
    // Since when saves found another writer's lock; whether all of them since left the list out.
    QElapsedTimer FLockBusySince;
    bool FRetryNoList = true;
    bool FClosedLogged = false, FInCloseSave = false;
};
