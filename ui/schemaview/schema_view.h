#pragma once

// The tab of a schema view project: the object tree of one loaded schema on the left and, on the right, a tab bar
// with the selected object's details, ad-hoc query tabs and a shared text tab. Filters, search, snapshots, reports,
// dependency lists, the refresh script of views over "*", replication scripts and the migration text start here.

#include "core/project/message_bus.h"
#include "shell/run_tab.h"
#include "ui/schemaview/schema_view_host.h"
#include "widgets/notes.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QToolButton;
class TAlertList;
class TBaseList;
class TBaseObject;
class TBaseProject;
class TBaseSchema;
class TComplexDependAnalysis;
class TFilterList;
class TPanelDropButton;
class TProjectListItem;
class TSystemSettings;
class TViewLayout;
class TfAlerts;
class TfDimmer;
class TfSchemaDetails;
class TfSchemaTree;
class TfSInfoItem;

// Tags of the right-hand tabs.
enum TSchemaViewTabTag { svtQuery = 0, svtDetails = 1, svtText = 2 };

constexpr int ZM_ApplyFilterMsg = 35073; // WParam 0 apply the filters, 1 find the object named in Text

class TfSchemaView : public QWidget, public IRunTab, public TMessageReceiver, public TSchemaViewHost {
    Q_OBJECT

public:
    explicit TfSchemaView(TSystemSettings* Settings, QWidget* Parent = nullptr);
    ~TfSchemaView() override;

    // IRunTab
    void SetTabID(int ID) override { TabID = ID; }
    void SetProject(TBaseProject* Value) override { Project = Value; }
    void SetCurPMItem(TProjectListItem* Item) override { CurPMItem = Item; }
    void Pending(bool AsRefresh) override;
    void Load() override;
    QString Caption() const override { return FCaption; }
    QString Hint() const override { return FHint; }

    // TSchemaViewHost
    TBaseObject* GetDropObject() override;
    QString CalcDropNodeText() override;

    void HandleMessage(TMessageRec& Message) override;

    bool IsReady() const;
    void CalcCaption();
    void NodeSelected(QObject* Sender, const QString& ItemName, TBaseObject* ItemObject, int Node);
    void ShowGroupLevel(const QString& ItemName);
    void BuildObjectDisplay(const QString& ObjectName, const QString& ItemFilter);
    QString GetParentText(int Node) const;

    // Filters and search.
    void AddFilterClick(bool ShiftDown);
    void ClearFindClick();
    void SetRegEx(bool Down);
    void SearchClick(bool ShiftDown);
    void ApplyFilters();
    void FindObject(const QString& Name);

    // Tabs.
    void NewQry(const QString& Qry);
    void NewTxtPanel(const QString& Title, const QString& TxtData);
    void UpdateTxtPanel(int TagValue, const QString& Title, const QString& TxtData);
    void TabBarTabSelected(int Index);
    void TabBarDblClick();
    bool CloseTab(int Index);
    int TabTag(int Index) const;
    TfSchemaDetails* TabPage(int Index) const;

    void RefreshSchema(bool FromUser);
    bool PrintSchemaTree(bool AsOnComp);
    bool PrintSchemaItem();
    void SnapshotClick();
    bool SaveSnapshot(const QString& FileName, bool WithNotes);
    void LockForOnComp(bool DoRelease);
    bool FormCloseQuery();

    // Actions (view_actions.cpp, migration text).
    void GenerateDependsList();
    void GenerateStarViewList();
    // Appends the refresh script of Obj: Style 1 a view, 2 a function.
    void GenScriptOfStyle(int Style, TBaseObject* Obj, QString& Result);
    void GenerateArticles();
    void MakeLaravelTable();

    // Set by the tab manager; not owned.
    TBaseProject* Project = nullptr;
    TBaseSchema* Schema = nullptr;
    TProjectListItem* CurPMItem = nullptr;
    int TabID = 0;
    TSystemSettings* FSettings = nullptr;

    QPointer<TfSchemaTree> ASchemaTree;
    QPointer<TfSchemaDetails> ASchemaDetails;
    QPointer<TfSInfoItem> SInfoItem;
    QPointer<TfAlerts> fAlerts;
    QPointer<TfDimmer> DimForm;
    std::unique_ptr<TComplexDependAnalysis> CDA;
    TFilterList* SchemaFilter = nullptr;
    TViewLayout* ViewLayout = nullptr;
    TBaseList* ObjectList = nullptr;
    QStringList GroupList;
    std::vector<QStringList> QueryList;
    // The selected query tab's index when the texts were saved, -1 for none.
    int QuerySelected = -1;

    bool FPending = true, InLoad = false, DoingRefresh = false, fSearchActive = false;

    // Controls.
    QWidget *PM = nullptr, *pBase = nullptr, *pLeft = nullptr, *pTree = nullptr, *pSchemaInfo = nullptr,
            *gpInfo = nullptr;
    QLabel *pFilter = nullptr, *pTreeCaption = nullptr, *pInfoCaption = nullptr;
    QToolButton *bSnapshot = nullptr, *bNewQuery = nullptr, *bRunQuery = nullptr, *bRefresh = nullptr,
                *bAlerts = nullptr, *bActions = nullptr, *bAddFilter = nullptr, *bRegEx = nullptr, *bSearch = nullptr,
                *bExpandContract = nullptr, *bFind = nullptr;
    TPanelDropButton *bFilter = nullptr, *bDisplayOptions = nullptr, *bPrint = nullptr;
    QLabel *lBarSplit = nullptr, *lSource = nullptr, *iSource = nullptr, *lDoingOC = nullptr;
    QProgressBar* pbFilter = nullptr;
    QLineEdit* eFind = nullptr;
    QAction* eFindClear = nullptr;
    QSplitter* Splitter = nullptr;
    QTabBar* TabBar = nullptr;
    QStackedWidget* Pages = nullptr;
    QMenu *popFilter = nullptr, *popActions = nullptr;
    QAction *mIgnoreSchema = nullptr, *mDeepSearch = nullptr, *mCase = nullptr;
    QAction *mShowDepends = nullptr, *mStarViews = nullptr, *mReplication = nullptr, *mLaravel = nullptr;
    QAction *aRefreshSchema = nullptr, *aPrintSchema = nullptr, *aNewQry = nullptr, *aRunQuery = nullptr;
    QAction *aNextObject = nullptr, *aPrevObject = nullptr, *aNextChild = nullptr, *aPrevChild = nullptr;
    QAction* aSearchNext = nullptr;

    // The save dialog's answer (tests put their own in); empty: cancelled.
    std::function<QString(const QString& Proposed)> AskSaveName;
    // Held modifier keys (tests put their own in).
    std::function<bool()> CtrlDown, ShiftDown;
    // The refresh the project manager runs: 11043 then 11039 (the registration puts the tab manager's in).
    std::function<void(bool FromUser)> OnRefresh;
    std::function<void()> OnCaptionChanged;
    // The dialog under "RefWarn" (tests answer it): true for Yes.
    std::function<bool(const QString& Msg)> AskRefresh;
    // Transient notes go here as well.
    std::function<void(const QString&)> OnNote;
    QString LastSaveName;
    QString ReportError;

protected:
    void showEvent(QShowEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    void BuildControls();
    void BuildActions();
    void ClearTabs();
    TfSchemaDetails* NewPage(bool WithScripts);
    void ShowPage(QWidget* Page);
    void Note(const QString& Msg, int Ms = 10000, TNoteKind Kind = nkWarning);
    void OnCompPrint();
    void OnCompSnapshot();
    void WriteRunLogHeader();
    void PlaceHeader();
    bool IsCtrl() const;
    bool IsShift() const;

    QString FCaption = QStringLiteral("SV"), FHint = QStringLiteral("Display Schema");
    bool FClosed = false;
    QString FWaitText;
};
