#pragma once

// The schema compare tab: its waiting state, the result tree with its info panel, count buttons and toolbar, and the
// definitions of the focused object below a splitter.

#include "core/project/message_bus.h"
#include "core/project/project_list.h"
#include "core/settings/settings_types.h"
#include "shell/run_tab.h"
#include "ui/compare/compare_result_model.h"
#include "widgets/report_port.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QRegularExpression;
class QTimer;
class TResultView;
class TCompareLayout;
class TCompareResult;
class TfCompareDisplay;
class TFilterList;
class TGradButton;
class TGradPanel;
class TPanelDropButton;
class TProjectListItem;
class TResultDelegate;
class TSchemaCompareProject;
class TScriptManager;
class TSplitterBox;
class TSystemSettings;
class TfAlerts;
class TfCompareItem;
class TfDimmer;

// The remote text row of a filter list (the row that mirrors the find box): its index, -1 without one.
int RemoteFilterIndex(const TFilterList& List);
QString RemoteFilterText(const TFilterList& List);
// Makes Value the remote row (operator 0 contains, a regular expression when the list forces them); an empty list
// first switches to Include.
void SetRemoteTextFilter(TFilterList& List, const QString& Value, TFilterObject Object, bool CaseSensitive);
void ClearRemoteFilter(TFilterList& List);

// A result row as the reports name it: by its source object, or its target object when it has no source.
TReportRow ReportRowOf(const TResult& R);

class TfSchemaCompare : public QWidget, public IRunTab, public TMessageReceiver {
    Q_OBJECT
public:
    explicit TfSchemaCompare(TSystemSettings* Settings, QWidget* Parent = nullptr);
    ~TfSchemaCompare() override;

    // IRunTab.
    void SetTabID(int ID) override { TabID = ID; }
    void SetProject(TBaseProject* AProject) override;
    void SetCurPMItem(TProjectListItem* Item) override { CurPMItem = Item; }
    void Pending(bool AsRefresh) override;
    void Load() override;
    QString Caption() const override { return FCaption; }
    QString Hint() const override { return FHint; }

    void HandleMessage(TMessageRec& Message) override;
    bool IsOwnMessage(const TMessageRec& Message) const;

    // The first-time help when the tab is selected: its answer, 0 when the tab closed meanwhile, 2 when the program
    // closes, -1 when it was not shown.
    int PMSelected();
    void ShowFilter();
    void ShowDisplay();
    bool FormCloseQuery();
    void FormClose();

    void RefreshTabCaption();
    // Tells the tab's owner that Caption and Hint changed (a project saved or regrouped).
    std::function<void()> OnCaptionChanged;
    // Script (F9): the builder opens the item's script tab.
    std::function<void()> OnScript;
    // Script requests, dependency switches and the re-create pre-test (compare_scripts.cpp).
    void DoSync(ProjectListTypes::TSyncOnComp OnComp) override;
    void GenSync(ProjectListTypes::TSyncOnComp OnComp);
    void ScriptTabClosed();
    // Single (Shift+F9): the builder opens the single-object script tab.
    void SingleScript();
    std::function<void()> OnSingleScript;
    // Refresh (F5): the builder runs the project again (from the action also closing its other tabs).
    void RefreshClick(bool FromAction);
    std::function<void(bool FromAction)> OnRefresh;
    void DependClick(bool IgnoreButton);
    void UpdateDependButtons();
    void PretestModifiedTables();
    void DirectionClick();
    void DoneSwitch() override;
    // Shows the normal or the reversed-direction row and the count hints of the direction.
    void SetSwitchDisplay();
    void LayoutSwitchRow();
    // The direction switch: the builder has the tab manager compare the swapped project again.
    std::function<void()> OnSwitch;
    void SetInfoLayout();
    void SetStatus();
    void MakeFirstFocusNode(bool Force);
    void StartFocusTimer();
    void FocusTimerTick();
    void ShowFocusedDefinition(const QModelIndex& Row);

    // The result tree.
    void UseProjectLayout();
    void Fill();
    void GoSort(int HitCol, bool Desc, bool FromClick);
    void ExpandContract(int Style);
    void ChangeGroupStyle(int NewStyle);
    void SaveLayout(bool CheckAuto);
    void SetLayout();
    void SetEvenColumns();
    void CopyGroupItemsToClip();
    QString GetDefinitionText(const TCompareResult* Result, bool Source);
    void HeaderClick(int Column);
    void HeaderRightClick(int Column);
    int TreeClientWidth() const;
    void SpringColumns(int Delta);

    // Filtering, search and selection.
    // The result list's filter settings changed: the pass runs from the event loop.
    void bFilterClosed();
    // Message 35072: one pass with the Cancel button shown.
    void FilterPass();
    void ApplyFilter();
    // The find box's text as the remote text filter (object names only when ObjectNamesOnly or no deep search).
    void bAddFilterClick(bool ObjectNamesOnly);
    void eFindRightButtonClick();
    void FindText(const QString& Text, bool Backwards, bool Deep, bool CaseSensitive, bool SkipOwners);
    bool TextMatches(const QString& Value, const QString& Text, bool CaseSensitive,
                     const QRegularExpression* Pattern) const;
    // Message 11103: focuses, from the focused row on, the first result row of the kind.
    void JumpToObjectType(const QString& Kind);
    void WantCheckRow(TResult* Row, int Column, int Action);
    // Action: 0 toggles the selected rows, 3/4 the visible rows, 5/6 the visible children of Group, 7/8 all rows.
    void CheckSelectedRows(int Action, const QModelIndex& Group = {});
    void DisplayTotalChecked();
    void ReinstateUnSelected();
    // A click at X pixels from the selection column's left edge of its header.
    void SelectHeaderClick(int X, bool Ctrl);
    void bCheckClick(bool Ctrl);
    void bUnCheckClick(bool Ctrl);
    // A click on group row Group at a point of the tree's viewport: the part it hit (TGroupPart).
    int GroupRowClick(const QModelIndex& Group, const QPoint& At, Qt::KeyboardModifiers Modifiers);
    // The pass is polled between rows; tests may set it to run the event loop at every row.
    int FilterYieldMs = 20;

    // Snapshots, reports, the run and compare logs and the On Completion steps (compare_oncomp.cpp).
    bool SaveSnapshot(bool IsSource, const QString& FileName, bool ShowNotes);
    bool PrintSchemaCompare(const TReportRow* Row);
    bool PrintSchemaCompareSummary(const TReportRow* Row);
    bool PrintSchemaExecSummary();
    bool PrintSchemaTree(bool UseTarget);
    // The result tree's visible rows in its order, as the report builder takes them.
    TReportRows ReportRows() const;
    // The report builder for the project's server kind, made on first use; none when no writer is registered.
    IReportBuilder* ReportBuilder();
    void GenerateLog();
    void GenerateNoScriptLog();
    void bLogClick();
    void LockForOmComp(bool DoRelease);
    // True when Message was one of the On Completion requests or answers.
    bool HandleOnCompMessage(const TMessageRec& Message);
    // The save dialog: the chosen file, empty when cancelled; tests answer it.
    std::function<QString(const QString& Proposed, const QString& Filter, const QString& DefaultExt)> ChooseSaveFile;
    // Made on the first report for the schemas' server kind; null while none is registered.
    std::unique_ptr<IReportBuilder> Print;
    // Why the last report was not made.
    QString ReportError;

    TSchemaCompareProject* Project = nullptr;
    TProjectListItem* CurPMItem = nullptr;
    int TabID = 0;
    TCompareLayout* CompareLayout = nullptr;
    TFilterList* CompareFilter = nullptr;
    TResultRecords Records;
    int FTotalFiltered = 0, FTotalAfterFilter = 0, CurrentTotalSelected = 0;
    TfAlerts* fAlerts = nullptr;
    TfCompareItem* CompareItem = nullptr;
    // A count button: its result button in the filter panel, then the pass.
    void iAddedClick(TGradButton* CountButton);
    QPointer<TfDimmer> DimForm;
    std::unique_ptr<TScriptManager> SMSource, SMTarget;
    bool FPending = false, FWaitingRefresh = false, FSaveLayoutOff = true, FUpdatingLayout = false;
    bool NoSync = false, Filtering = false, CancelFilter = false, IsOnCompletion = false, DispOnComp = false;
    bool GrayOwners = false, FActiveSearch = false, ChangingFocus = false, ReFocus = false;
    int FCurDirIndex = 0;
    QString FToken;
    int FLastKnownFormHeight = 0, FLastKnownSplitterPos = 0, FLastKnownWidth = 0;
    int FSessionColZeroSize = 140;
    int ActiveSortCol = 0, ActiveSortDir = 0;
    // The table option's value kept while a definition is described.
    bool ShowLockEscalation = false;
    // Set when the form has closed: what a nested wait comes back to must not touch it.
    bool FClosed = false;
    // The columns, the split and the info panel were laid out at the size the shown tab has since the last load.
    bool FLayoutAtSize = false;
    // The first-time help was due while the tab waited: it shows over the result.
    bool FTipsAfterLoad = false;
    // How often the definition display was built (the focus timer's work).
    int DisplayBuilds = 0;

    QTimer* FocusTimer;
    TCompareResultModel* Model;
    TResultDelegate* Delegate;

    TGradPanel* PM;
    TSplitterBox* MainSplit;
    QWidget* pResults;
    QLabel* lResultsCaption;
    TResultView* vtResults;
    TGradPanel* gpInfo;
    QLabel *lProject, *lSource, *iSource, *lTarget, *iTarget, *lSelected, *lFilter, *iFilter, *lDoingOC;
    TGradButton *bDirection, *bExpandContract;
    // The reversed-direction row: the target first, the warning below.
    QLabel *lSSource = nullptr, *iSSource = nullptr, *lSTarget = nullptr, *iSTarget = nullptr;
    QLabel *lWarnSwitch = nullptr, *ISWarn = nullptr;
    TGradButton* bSDirection = nullptr;
    QWidget* pDetails;
    QLabel* lDetailsCaption;
    TfCompareDisplay* CD = nullptr;
    TGradButton *bSync, *bRefresh, *bEditProject, *bSingleScript, *bCheck, *bUnCheck, *bIgnoreDep, *bAllowDrops;
    TGradButton *bSnapshot, *bNext, *bPrev, *bRegEx, *bAddFilter;
    TPanelDropButton *bFilter, *bDisplayOptions, *bPrint, *bAlerts, *bLog, *bApplyFilter;
    QProgressBar* pbFilter;
    TGradButton *iSum, *iAdded, *iDiff, *iDelete;
    QLineEdit* eFind;
    QMenu *popFind, *popSnap;
    QAction *mIgnoreSchemaName, *mDeepSearch, *mCaseSensitive, *mSource, *mTarget;
    QAction *aScript, *aRefresh, *aPrint, *aEdit, *aSingleScript;

protected:
    void closeEvent(QCloseEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BuildControls();
    void BuildToolbar();
    void BuildInfoPanel();
    void ConnectFilterControls();
    void SpanGroupRows();
    bool FilterBlocked() const;
    // The keys and clicks of the find box, the tree and the selection header; true when handled.
    bool FilterEvent(QObject* Watched, QEvent* Event);
    void SetResultControlsVisible(bool Visible);
    void ShowWaitOverlay();
    void SetInfoLayoutSizes();
    // The columns, the split and the info panel as a refresh of the shown tab lays them out.
    void LayoutAtSize();
    void CreateScriptManagers();
    void DisplayCompare(const QString& SourceText, const QString& TargetText, TCompareResult* Result);
    void HideDisplay();
    void FormResize();
    // Compact toolbar buttons on a narrow tab.
    void SetToolStates();
    void ApplySplit();
    // Still the form it was before a nested wait.
    static bool Alive(const QPointer<TfSchemaCompare>& Self);
    void ConnectOnCompControls();
    // After a load: the lock while On Completion runs, and the run log.
    void LoadOnCompletion();
    bool RunReport(int PrintType, const std::function<bool(IReportBuilder&)>& Call);
    void OnCompReport(int Msg, bool UseTarget);
    void OnCompSnapshot(bool IsSource);

    // What the definition display asks of this tab.
    class TDisplayHost;
    std::unique_ptr<TDisplayHost> FDisplayHost;
    // The script managers changed since the display was last given them.
    bool FDisplayStale = true;

    TSystemSettings* FSettings;
    std::unique_ptr<TCompareLayout> FOwnLayout;
    QString FCaption = QStringLiteral("SC");
    QString FWaitText;
    QString FHint;
};
