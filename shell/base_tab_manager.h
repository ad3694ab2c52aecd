#pragma once

// The relation between the main window's tabs and their forms: creating, finding, selecting, killing and closing
// tabs, tabs built without being shown, captions and hints, and the alerts shown at start-up and load.

#include "core/project/project_types.h"
#include "widgets/notes.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QStackedWidget;
class QTabBar;
class QWidget;
class TCompleteItem;
class TControlUnit;
class TProjectList;
class TProjectListItem;
class TSystemSettings;

// One tab (or a form built without its tab). Destroying it does not free the form.
struct TTabItem {
    int TabID = 0; // the project manager's tab is 0
    TTabType TabType = ttNA;
    TProjectListItem* ProjectItem = nullptr;
    QWidget* Form = nullptr;
    QString TabCaption, TabHint;
    bool Pending = false;
    bool Closing = false;
    // The run of this tab failed: its page says why until the next run starts in it.
    bool Failed = false;
    int ReportType = -1;
    // A stand-in for a tab form that asks its user before closing (edits not saved).
    std::function<bool()> CanClose;
    // True while the form holds work that closing it would lose (edits not saved, a script not run).
    std::function<bool()> HoldsWork;
    // For a form whose close asks about its own work (or saves it): the same question, closing nothing. A close of
    // every tab asks it of each such tab before any tab closes, and CanClose is not asked again.
    std::function<bool()> AskBeforeClose;
    bool CloseAnswered = false;
    // A data script tab's form takes its generated file here.
    std::function<void(const QString& Filename)> OnScriptFile;
};

enum TAlertType { atStartup, atLoadProject };

inline bool IsRunKind(TTabType T) {
    return T == ttSchemaCompare || T == ttSchemaView || T == ttDataCompare;
}
inline bool IsScriptKind(TTabType T) {
    return T == ttScript || T == ttDataScript || T == ttSingleScript;
}
inline bool IsOutputKind(TTabType T) {
    return IsScriptKind(T) || T == ttPrint;
}

class TBaseTabManager : public QObject {
    Q_OBJECT
public:
    // Tab tags: 1 the project manager, 20 a running project, 21 a running script, 0 any other.
    static constexpr int CProjectMgrTag = 1;
    static constexpr int CRunTag = 20;
    static constexpr int CScriptTag = 21;

    TBaseTabManager(TSystemSettings* Settings, QObject* Owner);
    ~TBaseTabManager() override;

    void SetMainTabBar(QTabBar* TabBar) { FTabBar = TabBar; }
    QTabBar* MainTabBar() const { return FTabBar; }
    // The page stack inside the main window's base panel that shows the selected tab's form.
    void SetTabHost(QStackedWidget* Host) { FHost = Host; }
    // The main window, which holds the selected tab's actions while the tab is shown.
    void SetMasterActionMan(QWidget* Host) { FActionHost = Host; }
    TSystemSettings* SystemSettings() const { return FSettings; }
    TControlUnit* ControlUnit() const { return FControlUnit.get(); }
    void SetMasterProjectList(TProjectList* List) { FMasterProjectList = List; }
    TProjectList* MasterProjectList() const { return FMasterProjectList; }

    virtual void ResetItemState(TProjectListItem* Item, bool Full);
    virtual void ChangeTabState(TProjectListItem* Item, bool Active, TTabType Kind);
    virtual bool IsPM(TTabType Kind) const { return Kind == ttProjectMgr; }
    virtual int GetImgIndex(TTabType Kind) const;
    // Builds the form of Item's kind; sets CancelTabShow to keep it hidden, TabFailed on failure.
    virtual void GenTab(TTabType Kind, TTabItem& Item, TProjectListItem* ProjectItem, int Other) = 0;
    // Performs one On Completion item of a run; Next may be null (the program closes). FromTabType is not used.
    virtual void PerformOnComplete(TProjectListItem* /*ProjectItem*/, TCompleteItem* /*Next*/, int /*FromTabType*/) {}

    // Creates a tab of Kind; its index, 0 when hidden or failed.
    int NewTab(TTabType Kind, TProjectListItem* ProjectItem, int Other = 0);
    int FindTab(const TProjectListItem* Item, TTabType Kind, bool AnyType = false, bool AnyRunType = false,
                bool OtherRunType = false) const;
    TTabItem* GetTab(int TabID) const;
    TTabItem* ItemAt(int Index) const;
    int IndexOfID(int ID) const;
    static int TagOf(const QTabBar* TabBar, int Index);
    static int IDOf(const QTabBar* TabBar, int Index);
    void SetTag(int Index, int Tag);
    bool JumpTab(TProjectListItem* Item, TTabType Kind);
    // Called when a tab closes: the tab to select instead.
    virtual void SelectAssociate(int TabID) { SelectPrevious(TabID); }
    // Selects the nearest tab to the left of the same item whose kind is Kind; false when there is none.
    bool GotoAssociate(int TabID, TTabType Kind);
    bool SelectTab(int TabID);
    void SelectPrevious(int TabID);
    bool CloseTab(int TabID);
    bool CloseAll(TProjectListItem* Item);
    bool CloseAllRunning(TProjectListItem* Item, bool NotSelf, bool ScriptOnly);
    // A refresh's close of the item's tabs but Keep's (only those of Kinds, when given), each asking as its own close
    // does; Keep's tab is in front again after any question.
    void CloseItemTabsBut(const TProjectListItem* Item, const QWidget* Keep, const QList<TTabType>& Kinds = {});
    // Disables the item's tab of Kind for the main window to close later, and lets pending messages run; false when
    // the manager itself went meanwhile, so the caller touches nothing more.
    bool KillTab(TProjectListItem* Item, TTabType Kind);
    // A failed run: its tab stays enabled where it is, no longer marked running, and its page shows Text over the
    // form; the selection does not move. The next run of the item in the tab, or a new run, takes the page away.
    void ShowRunFailure(TProjectListItem* Item, TTabType Kind, const QString& Text);
    void ClearActiveKill();
    QList<int> ActiveKillTabs() const { return FKillList; }
    void ClearKillList() { FKillList.clear(); }
    void RemoveFromKillList(int ID) { FKillList.removeAll(ID); }
    bool RequestCloseTab(int Index);
    // The captions of the tabs among those IDs holding work that no question of their own keeps, in tab order.
    QStringList TabsHoldingWork(const QList<int>& Among) const;
    // Before a close of every tab, while nothing has closed: a running script keeps them all (its tab comes to the
    // front); Confirm is asked about the tabs TabsHoldingWork names; then each tab that asks for itself answers. A
    // tab that opened while a question waited is asked in the same way. False when any of them refused (that tab is
    // shown); true holds the answers for the close that follows.
    bool AskBeforeClosingAll(const std::function<bool(const QStringList& Named)>& Confirm);
    // The answers of AskBeforeClosingAll no longer hold: the close was called off.
    void ForgetCloseAnswers();
    // Selects the tab and shows its form at once, so that a question it asks is seen over it.
    void ShowTabNow(int TabID);
    // Called by the main window after a tab closed.
    virtual void InternalCloseTab(int Index);
    void ResizeTabs();
    // Shows the selected tab's form; counts the updates.
    void UpdateTabDetail(int FromID, int ToID);
    int UpdateCount() const { return FUpdateCount; }
    void SetCaption(const QString& Caption, const QString& Hint, TTabItem* Item);
    // The common look of a form's button panel: 65 high, its main gradient buttons in the hot and pressed colours.
    void StandardiseButtons(QWidget* PM);
    void UpdateCaption(const TTabItem* Item);

    bool CancelTabShow = false;
    bool TabFailed = false;
    int AlignWithTab = -1; // -1, or the ID of the tab the new one follows
    const std::vector<std::unique_ptr<TTabItem>>& UnseenTabItems() const { return FUnseen; }
    void CloseUnseen(TTabItem* Item);
    void ClearUnseenTabs();

    void AddAlert(const QString& Text, TAlertType Kind, TNoteKind Note = nkError) {
        FAlerts.append({Text, Kind, Note});
    }
    void ResetAlerts() { FAlerts.clear(); }
    void ResetAlerts(TAlertType Kind);
    QStringList AlertTexts() const;
    // Shows every alert of the list as one note.
    void ShowAlerts();
    void AddStartupAlert(const QString& Text, TNoteKind Note = nkError) { AddAlert(Text, atStartup, Note); }
    // The start-up alerts, one by one with their kind, then forgotten.
    void ShowStartupAlerts(const std::function<void(const QString&, TNoteKind)>& Show);
    const QStringList& ShownAlerts() const { return FShownAlerts; }

    std::function<void(const QString&, int, TNoteKind)> ShowNote;

protected:
    // The shell's tests open plain tabs through it.
    friend struct TTabManagerProbe;
    // Lets pending messages run (a nested wait); false when the manager was destroyed meanwhile.
    bool ProcessPending();
    int AddTab(std::unique_ptr<TTabItem> Item, int Tag, bool First);
    // One round of AskBeforeClosingAll over the tabs of IDs.
    bool AskRound(const QList<int>& IDs, const std::function<bool(const QStringList& Named)>& Confirm);
    void SwapActionsBack();
    void SwapActionsIn(QWidget* Form);
    void Note(const QString& Text, int Ms, TNoteKind Kind = nkResult) const;
    void CloseForm(TTabItem& Item);

    TSystemSettings* FSettings;
    QTabBar* FTabBar = nullptr;
    QStackedWidget* FHost = nullptr;
    QPointer<QWidget> FActionHost;
    // The shown tab's actions on the main window, and the form they go back to.
    QList<QPointer<QAction>> FSwapped;
    QPointer<QWidget> FSwappedFrom;
    TProjectList* FMasterProjectList = nullptr;
    std::unique_ptr<TControlUnit> FControlUnit;
    std::vector<std::unique_ptr<TTabItem>> FItems;
    std::vector<std::unique_ptr<TTabItem>> FUnseen;
    int FNextID = 1;
    int FUpdateCount = 0;
    bool FCurrentlyUpdatingTab = false;
    QList<int> FKillList;
    struct TAlert {
        QString Text;
        TAlertType Type;
        TNoteKind Note;
    };
    QList<TAlert> FAlerts;
    QStringList FShownAlerts;
};
