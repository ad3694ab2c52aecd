/*
 * Declares the column page and the state its handlers share. The owner fills in the project, the
 * table list, the bracket strings and FOnResult, then calls PreLoad, Load and the user actions,
 * and Done reports back. FndTable, MappedCols and Unmapped point into the pair chosen by the last
 * Load.
 */
#pragma once

// "Col Selection": the columns of one table pair: which are compared, each side's select expression, and which
// source and target columns pair up. Every edit goes straight into the project's pair.

#include "widgets/msg_dialog.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class TDataCompareProject;
class TDC_Columns;
class TDC_DataMapper;
class TDC_Tables;
class TDCColumn;
class TDCTable;
class TDropDownPanel;
class TDropPanel;
class TfDataSelItem;
class TZelvoEdit;

class TfDataColSelection : public QWidget {
public:
    explicit TfDataColSelection(QWidget* Parent = nullptr);
    // Defined in the source file because Mapper's unique_ptr needs the complete TDC_DataMapper
    // type to delete it.
    ~TfDataColSelection() override;

    void PreLoad();
    // Throws "Internal error - no mapping data available" without MappedTables.
    void Load(int TableNumber);
    void ShowMapped();
    void ShowUnmapped();
    void ResizeToFit();
    void SizeCols();

    // The user's actions.
    void MapSelected();
    void SourceDoubleClicked(int Row);
    void TargetDoubleClicked(int Row);
    void RemoveMap();
    void ClearAllMapped();
    void AutoMap();
    void ReSort();
    void SelectAll(bool On);
    void CellClicked(int Row, int Column);
    void HeaderClicked(int Column);
    void CopyConvert(bool ToOpposite);
    void dpConvertClose();
    // Throws "Internal error - not dlg event" without a callback.
    void Done();

    // Project and MappedTables are not owned and must outlive their use here; MappedTables has to
    // be set before Load.
    TDataCompareProject* Project = nullptr;
    TDC_Tables* MappedTables = nullptr;
    std::unique_ptr<TDC_DataMapper> Mapper;
    TDCTable* FndTable = nullptr;
    TDC_Columns* MappedCols = nullptr;
    TDC_Columns* Unmapped = nullptr;
    // The column open in the conversion editor, null when none is. EditSrc tells which side is
    // being edited and means something only while this is set.
    TDCColumn* ActiveEditCol = nullptr;
    bool EditSrc = false;
    // Passed with the column name to build the texts of the two conversion cells.
    QString FSrcLeftBracket, FSrcRightBracket, FTgtLeftBracket, FTgtRightBracket;
    TfDataSelItem* fDataSel = nullptr;
    TDropDownPanel* DropPanel = nullptr;
    TDlgEvent FOnResult;
    bool DoneChange = false, Filled = false, ShowAni = false;

    QLabel* lTitle = nullptr;
    QLabel* lHelp = nullptr;
    QLabel* lLoading = nullptr;
    QProgressBar* gWait = nullptr;
    QWidget* pCols = nullptr;
    QWidget* pUnmap = nullptr;
    QTreeWidget* vtMapCols = nullptr;
    QListWidget* lbSource = nullptr;
    QListWidget* lbTarget = nullptr;
    QPushButton* bMap = nullptr;
    QPushButton* bRemoveMap = nullptr;
    QPushButton* bClearAll = nullptr;
    QPushButton* bAutoMap = nullptr;
    QPushButton* bGuess = nullptr;
    QPushButton* bReSort = nullptr;
    QPushButton* iSelectAll = nullptr;
    QPushButton* iSelectNone = nullptr;
    QPushButton* bDone = nullptr;

    TDropPanel* dpConvert = nullptr;
    QLabel* lConvertTitle = nullptr;
    TZelvoEdit* eConvert = nullptr;
    QCheckBox* cbOnlyCompare = nullptr;
    QPushButton* bCopyTo = nullptr;
    QPushButton* bCopyFrom = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void FillRow(int Row);
    // The header column sorted by, or -1 when no header sort is in force.
    int FSortColumn = -1;
    bool FAscending = true;
};
