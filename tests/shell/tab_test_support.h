#pragma once

// Fake forms, a fake project manager and a recording bus receiver for the tab manager's tests.

#include "core/project/message_bus.h"
#include "core/project/project_list.h"
#include "core/settings/system_settings.h"
#include "shell/project_manager_link.h"
#include "shell/run_tab.h"
#include "shell/tab_builders.h"
#include "shell/tab_manager.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QWidget>
#include <memory>

// Opens plain tabs that no form library builds.
struct TTabManagerProbe {
    // A tab that says that Caption is not built yet; an open one is selected again. Returns its index.
    static int OpenStubTab(TTabManager& Mgr, const QString& Caption) {
        QTabBar* Bar = Mgr.FTabBar;
        if (!Bar) return -1;
        for (int I = 0; I < Bar->count(); ++I)
            if (Bar->tabText(I) == Caption && TBaseTabManager::TagOf(Bar, I) != TBaseTabManager::CProjectMgrTag) {
                Bar->setCurrentIndex(I);
                return I;
            }
        auto Item = std::make_unique<TTabItem>();
        Item->TabID = Mgr.FNextID++;
        Item->TabType = ttNA;
        Item->TabCaption = Caption;
        auto* Page = new QLabel(Caption + QStringLiteral(" is not built yet."));
        Page->setAlignment(Qt::AlignCenter);
        Page->setObjectName(QStringLiteral("StubTab"));
        Item->Form = Page;
        const int Index = Mgr.AddTab(std::move(Item), 0, false);
        Bar->setCurrentIndex(Index);
        return Index;
    }
};

inline int OpenStubTab(TTabManager* Mgr, const QString& Caption) {
    return TTabManagerProbe::OpenStubTab(*Mgr, Caption);
}

// A run tab that records what the manager tells it.
class TFakeRunForm : public QWidget, public IRunTab {
public:
    void SetTabID(int ID) override { TabID = ID; }
    void SetProject(TBaseProject* P) override { Project = P; }
    void SetCurPMItem(TProjectListItem* I) override { Item = I; }
    void Pending(bool AsRefresh) override {
        ++Pendings;
        LastAsRefresh = AsRefresh;
    }
    void Load() override {
        ++Loads;
        LoadedTabID = TabID;
        LoadedProject = Project;
        if (Item) LoadedRunStyle = Item->RunStyle;
    }
    void DoneSwitch() override { ++Switches; }
    QString Caption() const override { return QStringLiteral("Compare ") + (Item ? Item->ProjectName : QString()); }
    QString Hint() const override { return QStringLiteral("Compared"); }

    int TabID = -1, LoadedTabID = -1, Pendings = 0, Loads = 0, Switches = 0;
    bool LastAsRefresh = false;
    // The item's run style as the tab saw it at its Load.
    ProjectListTypes::TRunStyle LoadedRunStyle = ProjectListTypes::rsNormal;
    TBaseProject* Project = nullptr;
    TBaseProject* LoadedProject = nullptr;
    TProjectListItem* Item = nullptr;
};

class TFakeProjectManager : public IProjectManagerLink {
public:
    TProjectList* ProjectList() override { return &List; }
    bool IsDestroying() const override { return Destroying; }
    void FocusNode(TProjectListItem* /*Item*/) override {}
    void DeleteProjectItem(int Index) override {
        Deleted.append(Index);
        List.Delete(Index);
    }
    void ShowSkipList(TProjectListItem* /*Item*/, const QString& Tables) override { SkipLists.append(Tables); }

    TProjectList List;
    bool Destroying = false;
    QList<int> Deleted;
    QStringList SkipLists;
};

// Records what the bus delivers: named "fProjectManager" to see what is sent to the project manager, and holding
// "Master" to see the posted errors.
class TBusRecorder : public TMessageReceiver {
public:
    explicit TBusRecorder(const QString& Name) : TMessageReceiver(Name) {}
    void HandleMessage(TMessageRec& M) override {
        Got.append({int(M.Msg), int(M.WParam), int(M.LParam)});
        if (M.Msg == WM_ZELVO_ERROR && M.Error) Errors.append(M.Error->EMsg);
    }
    int Count(int Msg, int WParam = -1) const {
        int N = 0;
        for (const auto& G : Got)
            if (G[0] == Msg && (WParam < 0 || G[1] == WParam)) ++N;
        return N;
    }
    QList<QList<int>> Got;
    QStringList Errors;
};

// A tab manager over a tab bar, a page stack, settings and a fake project manager; the main window's close handling
// is stood in for by the tab bar's close request.
class TTabHarness {
public:
    TTabHarness() {
        Bar.resize(900, 30);
        Bar.setTabsClosable(true);
        Mgr = std::make_unique<TTabManager>(&Settings, nullptr);
        Mgr->SetMainTabBar(&Bar);
        Mgr->SetTabHost(&Host);
        Mgr->SetProjectManagerLink(&PM);
        Mgr->SetMasterProjectList(&PM.List);
        Mgr->ShowNote = [this](const QString& T, int, TNoteKind) { Notes.append(T); };
        QObject::connect(&Bar, &QTabBar::tabCloseRequested, [this](int I) {
            if (Mgr->RequestCloseTab(I)) Mgr->InternalCloseTab(I);
        });
        RegisterTabBuilder(ttProjectMgr, [](TTabManager& M, TTabItem& T, TProjectListItem*, int) {
            T.Form = new QWidget;
            M.SetCaption(QStringLiteral("Project Manager"), QString(), &T);
        });
        Mgr->Command(ttProjectMgr, nullptr);
    }
    ~TTabHarness() {
        Mgr.reset();
        for (int K = ttProjectMgr; K <= ttSingleScript; ++K)
            RegisterTabBuilder(TTabType(K), {});
    }

    // A plain form for Kind; Hide keeps the tab hidden. Counts the builds.
    void PlainBuilder(TTabType Kind, bool Hide = false) {
        RegisterTabBuilder(Kind, [this, Hide](TTabManager& M, TTabItem& T, TProjectListItem* P, int) {
            ++Builds;
            T.Form = new QWidget;
            T.ProjectItem = P;
            M.SetCaption(P ? P->ProjectName : QStringLiteral("Tab"), QString(), &T);
            if (Hide) M.CancelTabShow = true;
        });
    }
    void RunBuilder(TTabType Kind) {
        RegisterTabBuilder(Kind, [this](TTabManager&, TTabItem& T, TProjectListItem*, int) {
            ++Builds;
            LastRunForm = new TFakeRunForm;
            T.Form = LastRunForm;
        });
    }
    TProjectListItem* AddItem(const QString& Name, TProjectType Type = ptSchemaCompare) {
        TProjectListItem* I = PM.List.Add();
        I->ProjectName = Name;
        I->ProjectType = Type;
        I->ID = PM.List.Count();
        return I;
    }

    // A saved MySQL compare item over the project file File.
    TProjectListItem* AddSavedMySQLItem(const QString& Name, const QString& File) {
        TProjectListItem* I = AddItem(Name);
        I->ProjectFilename = File;
        I->SourceType = I->TargetType = SettingsTypes::ctMySQL;
        I->IsNew = false;
        I->WriteSaved(true);
        return I;
    }

    TSystemSettings Settings;
    QTabBar Bar;
    QStackedWidget Host;
    TFakeProjectManager PM;
    std::unique_ptr<TTabManager> Mgr;
    QStringList Notes;
    int Builds = 0;
    TFakeRunForm* LastRunForm = nullptr;
};
