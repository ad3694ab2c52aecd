#pragma once

// The data compare row grid: one table's stored result in a grid view over TDCRowModel, painted by its delegate,
// with the tool bar of search, view and difference navigation.

#include "ui/datacompare/dc_grid_view.h"
#include "ui/datacompare/dc_row_model.h"

#include <QStyledItemDelegate>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class TCompareLayout;
class TDataCompareProject;
class TDC_Tables;
class TNewButton;
class TNewEdit;
class TfZoomData;
class QAction;
class QMenu;

// Row and cell colours come from the model; the delegate adds the hatching of absent values.
class TDCGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override;

public:
    // Lines in #DBDBDB and #A3A3A3 every 4 pixels from the top.
    static void Hatch(QPainter* Painter, const QRect& Rect);
    static void PaintStatus(QPainter* Painter, const QRect& Rect, const QModelIndex& Index);
};

class TfDataCmp : public QWidget {
    Q_OBJECT

public:
    explicit TfDataCmp(QWidget* Parent = nullptr);
    ~TfDataCmp() override;

    // Set before Load; not owned.
    TDataCompareProject* Project = nullptr;
    TDC_Result* CurrentResult = nullptr;
    // The mapped tables the result's index refers to; the project's when null.
    TDC_Tables* MappedTables = nullptr;
    TCompareLayout* CompareLayout = nullptr;
    bool StoreDiffData = true, StoreInSourceData = true, StoreInTargetData = true, StoreIdenticalData = false;
    // 0 all rows, 1 different, 2 only in source, 3 only in target.
    int CurPageIndex = 0;
    TViewMode ViewMode = vmStandard;
    std::function<bool()> IsScripting;
    TRecalcTabs OnRecalcTabs;
    // Set while OnRecalcTabs reports a row check: the host refreshes its counters only.
    bool RefreshTabsOnly = false;
    // The host's results panel the zoom dims, and its lock panel; the grid's parent when not set.
    QWidget* ZoomHost = nullptr;
    QWidget* LckPanel = nullptr;
    // Where handler failures go ("Data Display Error in " + place + ": " + message); the grid shows nothing.
    std::function<void(const QString& Text, bool Flag)> GeneralErrorHandler;

    void Load();
    const QString& LoadError() const { return FLoadError; }
    void RefreshView(int Index);
    void CloseData();
    static bool FilesExist(const QString& FileName);
    void ChangeView();
    void SetDisplayOnlyDiff(bool Down);
    // The next (or previous) row that is not identical, highlighted; false when there is none.
    bool GoNextDiff(bool Forward = true);
    // Ctrl+click on a column with differences: the next changed row whose value differs in Col (its target half in
    // the standard view).
    bool GoNextDiffCol(int Col);
    // Searches the rows after the focused one (before it when Backwards) for Text (a regular expression); false,
    // with the search box red for SearchTimer's interval, when nothing matches or the pattern is not valid.
    bool RunSearch(const QString& Text, bool CaseSensitive, bool Backwards = false);
    void RunFilter(const QString& Text);
    void ClearFilter();
    // The find buttons: a search (upwards for Find Previous) or the filter, by the mode chosen in the search box's
    // menu.
    void FindDownClick(bool Backwards = false);
    // The search box's clear button: hides itself (ending a running search) and, in filter mode, clears the filter.
    void FindRightButtonClick();
    // The search box's menu: search or filter mode (ByUser: chosen in the menu, which also stores the options).
    void SetSearchMode(bool ByUser);
    void SetFilterMode(bool ByUser);
    void ToggleCaseSensitive();
    void ToggleAutoFit();
    // Checks or unchecks every row of a class (0 all, 1 only in source, 2 only in target, 3 changed).
    void ChangeSelection(int AType, bool Selected);
    void AlertClick();
    TNewEdit* FindBox() const { return FFind; }
    QMenu* SearchMenu() const { return FPop; }
    QMenu* OptionsMenu() const { return FPopOptions; }
    QAction *mSearch = nullptr, *mFilter = nullptr, *mCase = nullptr, *mAutoFit = nullptr;
    bool Searching() const { return FSearching; }
    QTimer SearchTimer;

    // Stored widths: digits up to each ",", spaces skipped, up to the first item that is not a whole number.
    static std::vector<int> LoadColSize(const QString& Text);
    // Every column's width as "%d,".
    QString GetColSizes() const;
    void SaveColSizes();
    void SetColW();
    // Font size of the grid: Delta points more (0 back to 8), stored in the layout with the three switches.
    void ChangeFontSize(int Delta);
    bool AutoFit = false, FilterMode = false, CaseSensitive = false;
    void ApplyLayoutOptions();
    void StoreLayoutOptions();

    TDCRowModel* Model() const { return FModel.get(); }
    TDCGridView* Grid() const { return FGrid; }
    TIndexer* Indexer() const { return FIndexer.get(); }
    TNewButton* DiffColButton() const { return FDiffCol; }
    TNewButton *bFindDown = nullptr, *bPrev = nullptr, *bOptions = nullptr, *bSelect = nullptr, *bDeselect = nullptr,
               *bAlert = nullptr;
    // The highlighted row and its colour; -1 when none.
    int HighlightRow() const { return FHighlightRow; }
    QColor HighlightColour() const { return FHighlightColour; }
    void Highlight(int Row, const QColor& Colour, int Ms);
    // Opens the value zoom of a cell (the focused one by default); null when the cell opens none.
    TfZoomData* ZoomData(int Row = -1, int Col = -1);
    TfZoomData* Zoom() const { return FZoom; }
    TDCZoom OnZoom;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void ApplyColumns();
    TDCTable* CurrentTable() const;
    void BuildMenus();
    void ShowZoomMessage();
    void DlgSubsResult();
    // Where the zoom is shown and dimmed: the given host, else the parent, else the form.
    QWidget* ZoomHostWidget();
    // Now: deleted at once (the form is going), else after the events that closed it.
    void CloseZoom(bool Now);
    void ReportError(const QString& Place, const QString& Message);
    // Runs a handler, reporting what it throws under Place.
    template <class F> void Guard(const QString& Place, F&& Handler) {
        try {
            Handler();
        } catch (const std::exception& E) {
            ReportError(Place, QString::fromUtf8(E.what()));
        }
    }
    void RecalcTabs(bool TabsOnly);

    std::unique_ptr<TDCRowModel> FModel;
    std::unique_ptr<TIndexer> FIndexer;
    TDCGridView* FGrid = nullptr;
    TNewEdit* FFind = nullptr;
    TNewButton *FDiffCol = nullptr, *FChangeView = nullptr, *FNextDiff = nullptr, *FPrevDiff = nullptr;
    QMenu *FPop = nullptr, *FPopOptions = nullptr;
    bool FSearching = false;
    QString FLoadError;
    int FHighlightRow = -1;
    QColor FHighlightColour;
    QTimer FHighlightTimer;
    TfZoomData* FZoom = nullptr;
};
