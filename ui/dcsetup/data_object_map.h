#pragma once

// The table and view pairs of a data compare project: "Mapped and Unmapped Tables and Views" pairs, unpairs,
// auto-pairs and includes by hand; the table list "Select Tables" shows the same pairs with the unpaired objects
// read-only, for projects that hide the mapping. Every change goes straight into the project through the mapper.

#include "widgets/msg_dialog.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDataCompareProject;
class TDC_DataMapper;
class TDC_Tables;
class TDCTable;

class TfDataObjectMap : public QWidget {
public:
    explicit TfDataObjectMap(QWidget* Parent = nullptr) : TfDataObjectMap(Parent, false) {}
    ~TfDataObjectMap() override;

    void PreLoad();
    void Load(int TableNumber);
    void ShowMapped();
    void ShowUnmapped();
    // 1 includes, 2 excludes, 0 reverses, over the selected rows.
    void ChangeSelect(int NewState);
    void ConfigSelectOptions(int Num);
    void AutoFind();

    // The user's actions.
    void MapClicked();
    void RemoveMapClicked();
    void ClearAllClicked();
    // "Auto Map", "Guess", "Clear Auto": the mapper's count.
    int AutoMapClicked();
    int GuessClicked();
    int ClearAutoClicked();
    void ApplyFilter(bool FromEnter);
    // The check picture above the grid, released at X.
    void CheckPictureUp(int X);
    void HeaderClicked(int Column);
    void NewObjChosen(int Index);
    // Throws "Internal error - not dlg event" without a callback.
    void Done();
    // The pair of a grid row.
    TDCTable* RowTable(int Row) const;
    bool RowVisible(int Row) const;

    TDataCompareProject* Project = nullptr;
    TDC_Tables* MappedTables = nullptr;
    QWidget* DataSel = nullptr;
    std::unique_ptr<TDC_DataMapper> Mapper;
    TDlgEvent FOnResult;
    bool Filled = false, ShowAni = false;
    // The system setting AutoCheckDM, given by the set-up page.
    bool AutoCheckDM = false;

    QLabel* lTitle = nullptr;
    QLabel* lHint = nullptr;
    QLabel* lChecked = nullptr;
    QLabel* lLoading = nullptr;
    QProgressBar* gWait = nullptr;
    QLineEdit* eFilter = nullptr;
    QAction* mCaseSensitive = nullptr;
    QAction* aSearch = nullptr;
    QComboBox* cbNewObj = nullptr;
    QPushButton* iCheckNoCheck = nullptr;
    QTreeWidget* vtMap = nullptr;
    QWidget* pLists = nullptr;
    QLabel* lSrcList = nullptr;
    QLabel* lTgtList = nullptr;
    QListWidget* lbSource = nullptr;
    QListWidget* lbTarget = nullptr;
    QCheckBox* cbAutoFind = nullptr;
    QPushButton* bMap = nullptr;
    QPushButton* bRemoveMap = nullptr;
    QPushButton* bClearAll = nullptr;
    QPushButton* bAutoMap = nullptr;
    QPushButton* bClearAuto = nullptr;
    QPushButton* bGuess = nullptr;
    QPushButton* bDone = nullptr;

    // Column widths for the grid's client width.
    void SizeCols();

protected:
    TfDataObjectMap(QWidget* Parent, bool ListMode);
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    const bool FListMode;

private:
    void FillRow(QTreeWidgetItem* It, TDCTable* T);
    void ApplySelectionRule(TDCTable* T);
    void Rebuild();
    void ListClicked(bool Source);
    bool FFilterOn = false;
    int FSortColumn = -1;
    bool FAscending = true;
};

class TfDataTblList : public TfDataObjectMap {
public:
    explicit TfDataTblList(QWidget* Parent = nullptr) : TfDataObjectMap(Parent, true) {}
};
