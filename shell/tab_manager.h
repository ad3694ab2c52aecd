#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QStackedWidget;
class QTabBar;
class QWidget;
class TSystemSettings;
class TfProjectManager;

// One top-level tab: its ID (the project manager's is 0), kind, project list item and form.
struct TTabItem {
    int ID = 0;
    int TabKind = 0;
    int ProjectItemID = -1;
    QWidget* Form = nullptr;
    // A stand-in for a tab form that asks its user before closing (edits not saved).
    std::function<bool()> CanClose;
};

// What the main window needs of the tab manager until the tab kinds are built: the project manager tab, plain tabs
// for what is not built yet, closing, the selected tab's form in the base panel, and the start-up alerts.
class TTabManager : public QObject {
    Q_OBJECT
public:
    static constexpr int CProjectMgrKind = 0;
    static constexpr int CStubKind = -1;
    // Tab tags: 1 the project manager, 20 a running project, 21 a running script, 0 any other.
    static constexpr int CProjectMgrTag = 1;

    TTabManager(TSystemSettings* Settings, QObject* Owner);
    ~TTabManager() override;

    void SetMainTabBar(QTabBar* TabBar) { FTabBar = TabBar; }
    QTabBar* MainTabBar() const { return FTabBar; }
    // The page stack inside the main window's base panel that shows the selected tab's form.
    void SetTabHost(QStackedWidget* Host) { FHost = Host; }

    TfProjectManager* CreateProjectManagerTab();
    TfProjectManager* ProjectManager() const { return FProjectManager; }
    // A tab that says that Caption is not built yet; an open one is selected again. Returns its index.
    int OpenStubTab(const QString& Caption);

    TTabItem* ItemAt(int Index) const;
    int IndexOfID(int ID) const;
    static int TagOf(const QTabBar* TabBar, int Index);
    static int IDOf(const QTabBar* TabBar, int Index);

    bool RequestCloseTab(int Index);
    void InternalCloseTab(int Index);
    // Shows the selected tab's form; counts the updates.
    void UpdateTabDetail(int FromID, int ToID);
    int UpdateCount() const { return FUpdateCount; }
    void ClearUnseenTabs() {}
    void ClearKillList() { FKillList.clear(); }
    void RemoveFromKillList(int ID) { FKillList.removeAll(ID); }

    void AddStartupAlert(const QString& Text) { FStartupAlerts.append(Text); }
    void ShowStartupAlerts(const std::function<void(const QString&)>& Show);
    const QStringList& ShownAlerts() const { return FShownAlerts; }

    std::function<void(const QString&, int)> ShowNote;

private:
    int AddTab(const QString& Caption, std::unique_ptr<TTabItem> Item, int Tag);

    TSystemSettings* FSettings;
    QTabBar* FTabBar = nullptr;
    QStackedWidget* FHost = nullptr;
    TfProjectManager* FProjectManager = nullptr;
    std::vector<std::unique_ptr<TTabItem>> FItems;
    int FNextID = 1;
    int FUpdateCount = 0;
    QList<int> FKillList;
    QStringList FStartupAlerts;
    QStringList FShownAlerts;
};
