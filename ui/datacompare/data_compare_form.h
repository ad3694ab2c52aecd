#pragma once

// The data compare tab: the list of compared tables with their counts and row-class selections, result filters and
// search, and below it the row grid of the focused table. Its actions (script request, exports, reports, run log)
// are in dc_result_actions.cpp.

#include "core/project/message_bus.h"
#include "core/project/project_list.h"
#include "shell/run_tab.h"
#include "ui/datacompare/dc_result_layout.h"
#include "ui/datacompare/dc_result_model.h"
#include "widgets/notes.h"
#include "widgets/report_port.h"

#include <QHeaderView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTabBar;
class QTimer;
class TCompareLayout;
class TDataCompareProject;
class TDC_Result;
class TFilterList;
class TGradButton;
class TGradPanel;
class TPanelDropButton;
class TSplitterBox;
class TSystemSettings;
class TfAlerts;
class TfBulkDataExport;
class TfDCItem;
class TfDataCmp;
class TfDimmer;

namespace DataCompareMsg {
// An export request from the item panel (WParam the row class, 4 the bulk export).
constexpr int Export = 11058;
} // namespace DataCompareMsg

// Marks, type and option icons of the table list.
class TDCResultDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int IconSize = 16;
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    // Rows high enough for the class pictures and a line of text with room around it.
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    static void PaintMark(QPainter* Painter, const QRect& Box, int Mark);
};

// Check-all and uncheck-all pictures on the class columns, the caption after them, the sort arrow at the right.
class TDCResultHeader : public QHeaderView {
public:
    explicit TDCResultHeader(QWidget* Parent = nullptr) : QHeaderView(Qt::Horizontal, Parent) {}
    int SortColumn = -1;
    bool SortDesc = false;
    // The columns with check-all pictures.
    int FirstCheck = 4, LastCheck = 6;

protected:
    void paintSection(QPainter* Painter, const QRect& Rect, int LogicalIndex) const override;
};

class TfDataCompare : public QWidget, public IRunTab, public TMessageReceiver {
    Q_OBJECT
public:
    explicit TfDataCompare(TSystemSettings* Settings, QWidget* Parent = nullptr);
    ~TfDataCompare() override;

    // IRunTab.
    void SetTabID(int ID) override { TabID = ID; }
    void SetProject(TBaseProject* AProject) override;
    void SetCurPMItem(TProjectListItem* Item) override { CurPMItem = Item; }
    void Pending(bool AsRefresh) override;
    void Load() override;
    void DoSync(ProjectListTypes::TSyncOnComp OnComp) override;
    QString Caption() const override { return FCaption; }
    QString Hint() const override { return FHint; }

    void HandleMessage(TMessageRec& Message) override;

    // What the builder wires to the tab manager; without them the tab sends the messages.
    std::function<void()> OnCaptionChanged;
    // Refresh: closes the project's other tabs when asked from the button, then runs the project again.
    std::function<void(bool FromAction)> OnRefresh;
    // Opens the data script tab (message 11057).
    std::function<void(ProjectListTypes::TSyncOnComp OnComp)> OnDataScript;
    // The folder dialog ("SQL Zelvo Data Export"): the chosen folder, empty when cancelled; tests answer it.
    std::function<QString(const QString& StartFolder)> ChooseFolder;

    // The list.
    TDC_Result* CurrentResult(int Row) const { return Model->Result(Row); }
    int FocusedRow() const;
    void FocusRow(int Row);
    void CalcTotals();
    void SetStatus(bool Layout = false);
    void SetInfoLayout();
    void ApplyFilter();
    // Filter 1 In Source, 2 In Target, 3 Different, 4 only identical, from its button's down state.
    void FilterClick(int Filter);
    void MakeFirstFocusNode(bool Force);
    void DisplayCompare(int Row);
    void FindText(const QString& Text, int Features);
    void DoFind(bool Backward, bool Clear);
    void SetLayout();
    void SaveLayout();
    void SetEvenColumns();
    int ListClientWidth() const;
    // The list wider than its columns: the owner and name columns take the gap.
    void SpringColumns();
    // The results panel was resized: the list keeps its height share.
    void KeepListShare();
    // Published for a layout change: the list filled again, the group style, the expand state, the layout kept.
    void ChangeLayout(int Mode);
    void ChangeGroupStyle(int NewStyle);
    void ExpandContract(int Style);
    void SaveLayoutToDisk(bool MakeDefault);
    void ToggleCell(int Row, int Column, int Icon = 0);
    void SetAllSelection(int AType, bool Value);
    // Action 0 the selected rows, 3 or 4 the visible rows.
    void CheckSelectedRows(int Action);
    // A header release X pixels from the column's left edge.
    void HeaderClick(int Column, int X);
    // The option icon under a point of the list's viewport (1-3), 0 none.
    int OptionIconAt(const QPoint& At) const;
    void LockForOmComp(bool DoRelease);
    void RefreshClick(bool FromAction);
    bool FormCloseQuery();
    void FormClose();
    void RefreshTabCaption();
    void RecalTabs();

    // Actions (dc_result_actions.cpp).
    void ScriptTabClosed();
    void DoneScript(int Errors);
    void ExportRequest(int AType);
    bool ExportData(int Row, int AType, bool WithAlert, int ExportStyle, const QString& Location);
    bool ExportDataSideBySide(int Row, int AType, bool WithAlert, int ExportStyle, const QString& Location);
    void OnBulkExportResult(QObject* Sender, const QString& Name, int Result);
    void BulkDataByOnComp();
    // The exit code's counters of the compare: its differences (not deployed until a script run clears them) and
    // a table whose compare failed.
    void CountCompare();
    void WriteCompareLog();
    void WriteNothingToScriptLog();
    bool PrintDataCompareSummary();
    bool PrintDataCompare();
    void PrintData();
    void ReportThreadDone();
    void ClearPrintData();

    // A 10 s note; the last one is kept for the tests.
    void Note(const QString& Text, TNoteKind Kind = nkWarning);
    QString LastNote;
    // The last export's rows and file.
    qint64 LastExportRows = 0;
    QString LastExportFile;
    // Tables of the last bulk export that could not be written, with their errors.
    QStringList FailedExports;

    TDataCompareProject* Project = nullptr;
    TProjectListItem* CurPMItem = nullptr;
    int TabID = 0;
    TCompareLayout* CompareLayout = nullptr;
    TFilterList* CompareFilter = nullptr;
    TDCTotals Totals;
    qint64 TotalDiffs = 0;
    int FTotalFiltered = 0, Total = 0;
    int FLastKnownFormHeight = 0, FLastKnownSpliiterPos = 0;
    bool FPending = false, FChangingColSize = false, fCaseSensitive = false, fIgnoreOwner = false;
    bool ChangingFocus = false, DispOnComp = false, ScriptingActive = false, WhenSyncAutoRun = false;
    bool NoSync = false, WaitingforShow = false, FClosed = false, FRelayout = false;
    QString FBulkFolder;
    std::unique_ptr<IReportBuilder> Print;

    TDCResultModel* Model;
    TDCResultDelegate* Delegate;
    TDCResultHeader* Header;
    QTimer* FocusTimer;
    TfDCItem* fDCItems = nullptr;
    TfDataCmp* CD = nullptr;
    TfBulkDataExport* fBulkData = nullptr;
    TfAlerts* fAlerts = nullptr;
    QPointer<TfDimmer> DimForm;

    QWidget* pResults;
    TGradPanel* gpInfo;
    TGradButton* bDirection;
    QLabel *lSource, *lTarget, *iSource, *iTarget, *lProject, *lFilter, *iFilter, *lDoingOC;
    QTreeView* vtResults;
    TSplitterBox* MainSplit;
    QWidget* pDetails;
    QLabel* lDetailsCaption;
    QTabBar* tabRecords;
    TGradPanel* PM;
    TGradButton *bSync, *bRefresh, *bEditProject, *bNext, *bPrevious, *bSelectAll, *bDeselectAll;
    TGradButton *iAdded, *iDiff, *iDelete, *iSum;
    TPanelDropButton *bPrint, *bExport, *bAlerts;
    QLineEdit* bFind;
    QAction *bFindClear, *bFindOptions;
    QMenu* popFind;
    QAction *mIgnoreSchemaName, *mCaseSensitive;
    QLabel *lStatus, *lFilterHint;
    QAction *aScript, *aRefresh, *aEdit, *aPrint;

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BuildControls();
    void SetResultControlsVisible(bool Visible);
    void LoadResultFilterButtons();
    void FocusTimerTick();
    void CloseGrid();
    void PlaceBulkDialog();
    TDCResultLayout::TWidths ColumnWidths() const;
    void ApplyColumnWidths(const TDCResultLayout::TWidths& W);
    void ColumnResized(int Column);
    void ListWidthChanged(int OldWidth);
    bool Live() const { return !FClosed && !Destroying() && !ProgramClosing(); }
    void ExportOne(int Row, int AType, int Style, const QString& Folder, bool SideBySide);
    bool RunExport(int Row, int AType, bool WithAlert, int ExportStyle, const QString& Location, bool SideBySide);

    TSystemSettings* FSettings;
    QString FLastExportError;
    std::unique_ptr<TCompareLayout> FOwnLayout;
    QString FCaption = QStringLiteral("DC");
    QString FHint = QStringLiteral("Comparing data of two databases");
};
