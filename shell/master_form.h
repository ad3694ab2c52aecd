#pragma once

#include "core/project/message_bus.h"
#include "shell/error_handler.h"
#include "widgets/new_button.h"
#include "widgets/notes.h"
#include "widgets/tab_painter.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabBar;
class QTimer;
class TDropDownPanel;
class TRegDetails;
class TfGeneral;
class TSystemSettings;
class TfSysSettings;
class TTabManager;
class IUserPrompt;

// The main window: the row of top-level tabs, the base panel that shows the selected tab's form, the Options, Help
// and Feedback buttons, the keys that work across tabs, the start-up steps, the error handler and the orderly close.
// It hosts and routes; the tabs do the work.
class TfMaster : public QWidget, public TMessageReceiver {
    Q_OBJECT
public:
    explicit TfMaster(IUserPrompt* Prompt, QWidget* Parent = nullptr);
    ~TfMaster() override;

    // Takes the settings and the application details; sets the default bounds on the window's monitor.
    void BaseConfig(std::unique_ptr<TSystemSettings> Settings, std::unique_ptr<TRegDetails> RegDetail);
    TSystemSettings* Settings() const { return FSettings.get(); }
    TRegDetails* RegDetail() const { return FRegDetail.get(); }
    void SetTabManager(std::unique_ptr<TTabManager> Manager);
    TTabManager* TabMgr() const { return FTabMgr.get(); }

    // Places the window on the stored monitor with the stored bounds, then shows it (maximised when stored so).
    void ShowMainWindow();

    void HandleMessage(TMessageRec& Message) override;
    // Queued to this window directly, not through the bus: runs while the program closes too.
    void PostToSelf(int Msg, qintptr WParam = 0, qintptr LParam = 0);

    // The application's exception event.
    void HandleError(const QString& Text);
    TErrorHandler& ErrorHandler() { return FErrorHandler; }

    // Closes tabs from the last down; true when a tab refused (it is then selected).
    bool CloseAllTabs();
    // Before every tab closes: the tabs holding work are asked about, Lead and Ending around the named ones; false
    // when the user kept any of them.
    bool AskBeforeClosingAll(const QString& Lead, const QString& Ending);
    // Closes every tab but the project manager's; true when a tab refused.
    bool CloseOtherTabs();
    bool CheckLowRes(bool WithMsg);
    // A colour depth of 23 bits or less warns once: the switch is stored with the settings.
    static bool LowColourCheck(int Depth, TSystemSettings* Settings);
    // A note in the top-right corner; none in quiet mode.
    void ShowNote(const QString& Text, int Ms, TNoteKind Kind = nkResult);
    const QStringList& ShownNotes() const { return FShownNotes; }
    QString BaseCaption() const;
    // Ends the program with the code: the close is forced.
    void Terminate(int Code);
    // Closes the program with the code as the user's own close does: every tab holding work is asked before any
    // closes; false when the program stays open.
    bool RequestClose(int Code);
    int ExitCode() const { return FExitCode; }
    // Called when the window has closed, with the exit code.
    std::function<void(int)> OnClosed;

    // "Check for Updates" and the start-up check; the answer arrives as 12050 with 8 or -8.
    void CheckForUpdates();
    // Preferences: the system settings dialog, window-modal; it frees itself when closed.
    TfSysSettings* ShowSysSettings();
    void StartBackgroundUpdateCheck();
    bool VersionCheckPending() const { return FVersionCheckPending; }

    void bOptionsClick();
    void bHelpClick();
    void bFeedbackClick();
    // The release notes and the about box, dimmed and modal over the base panel; their result.
    int ShowReleaseNotes();
    int ShowAbout();
    TfGeneral* FeedbackForm() const { return FFeedback; }
    void CycleTabs(bool Forward);
    const QList<int>& TabHistory() const { return FTabHistory; }

    QFrame* gpTabPanel;
    TTabBarPainter* tbMaster;
    TNewButton* bOptions;
    TNewButton* bHelp;
    TNewButton* bFeedback;
    QMenu* pAppOptions;
    QFrame* pBasePanel;

    bool FirstTimeActions = true;
    // Set while a close request asks the tabs and closes them.
    bool TriedShutDown = false;
    bool FTabSelActive = true;
    bool FNoSelect = false;
    bool FStartedPM = false;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    void SaveSystemSettings(qintptr WParam);
    void WebReturned(const TMessageRec& Message);
    void SZStartUp();
    void StartProjectMgr();
    void ShowAlerts();
    void ShowAlert(const QString& Text, TNoteKind Kind);
    void SetBaseCaption(const QString& Text);
    void FormKeyDown(QKeyEvent* Event);
    void FormKeyUp(QKeyEvent* Event);
    // Closes the form's dropped panels; the names of their buttons.
    QStringList HideDropPanels(QWidget* Form);
    void tbMasterTabSelected(int Index);
    bool tbMasterTabCloseQuery(int Index);
    void tbMasterTabClosed(int Index);
    void TabListTimerTick();
    void PushTabHistory(int ID);
    void SelectTabID(int ID);
    int SelectedID() const;
    bool FormCloseQuery();
    void FormClose();

    IUserPrompt* FPrompt;
    std::unique_ptr<TSystemSettings> FSettings;
    std::unique_ptr<TRegDetails> FRegDetail;
    TfGeneral* FFeedback = nullptr;
    TDropDownPanel* FFeedbackDrop = nullptr;
    void SendFeedback();
    std::unique_ptr<TTabManager> FTabMgr;
    TErrorHandler FErrorHandler;
    QStackedWidget* FTabHost;
    QLabel* FBaseCaption;
    QTimer* TabListTimer;
    QList<int> InternalTabList;
    bool FTimerEnabled = false;
    bool TabListLocked = false;
    bool TabSelecting = false;
    QList<int> FTabHistory;
    bool FLockTabHistory = false;
    bool FCtrlDown = false;
    int FLastKey = 0;
    bool FKeyHandled = false;
    struct TSeenKey {
        const void* Event = nullptr;
        quint64 Time = 0;
        int Key = 0;
        int Type = 0;
        bool operator==(const TSeenKey&) const = default;
    };
    TSeenKey FLastSeenKey;
    int FTabHistoryID = 0;
    int LastSelTab = -1;
    int FSelectedIndex = -1;
    bool FReverting = false;
    bool FForceTabChange = false;
    bool FForceClose = false;
    bool FDestroying = false;
    bool FClosed = false;
    bool FOwnsSaveQueue = false;
    int FExitCode = 0;
    QStringList FShownNotes;
    bool FVersionCheckPending = false;
    bool FRunningBackgroundCheck = false;
};
