#pragma once

// The drop-down panels of one table pair that the set-up page pops up under its buttons: the row key, the row
// filters, the owner filter of the pair list, and two panels of save toggles and record selection boxes.

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class TDataCompareProject;
class TDC_Columns;
class TDC_DataMapper;
class TDCTable;
class TDropPanel;
class TFilterList;
class TfDPCntr;
class TZelvoEdit;

class TfDataSelItem : public QWidget {
public:
    explicit TfDataSelItem(QWidget* Parent = nullptr);
    ~TfDataSelItem() override;

    void PreLoad();
    void Load(int TableNumber);
    void LoadFilter(int TableNumber);
    void dpFilterDone();
    void SetFilterTxt(int Mode);
    void InitFilterMgr();
    void RefreshFilterMgr();
    void SizeCols();
    void ShowMapped() {}

    // The user's actions on the key panel.
    void PosClicked(int Row);
    void cbSortChange(int Index);
    void HeaderClicked(int Column);
    // Completion in a filter editor: the offered and inserted lists for the text before the caret.
    void Complete(bool Source, const QString& Before, const QString& Current, QStringList& Offered,
                  QStringList& Inserted) const;
    // Opens the completion list in the editor at its caret; "." and Ctrl+Space open it.
    void ShowCompletion(TZelvoEdit* Editor);
    // The chosen entry: the inserted list's entry of that index replaces the text being completed.
    void CodeCompletion(TZelvoEdit* Editor, int Index);
    void CopyFilter();
    // The save toggles and record selection boxes.
    void DataSaveClicked();
    void ObjSelectionClicked(QCheckBox* Box);

    TDataCompareProject* Project = nullptr;
    std::unique_ptr<TDC_DataMapper> Mapper;
    TDCTable* FndTable = nullptr;
    TDC_Columns* MappedCols = nullptr;
    QString ACSrcList, ACTgtList;
    std::unique_ptr<TFilterList> DCompareFilter;
    TfDPCntr* fFilterTree = nullptr;
    bool DoneChange = false;
    bool Filled = false;
    bool FTestingCheck = false;

    TDropPanel* dpIndexMap = nullptr;
    TDropPanel* dpFilter = nullptr;
    TDropPanel* dpOwnerFilter = nullptr;
    TDropPanel* dpDataSave = nullptr;
    TDropPanel* dpObjSelection = nullptr;

    QLabel* lSortTitle = nullptr;
    QComboBox* cbSort = nullptr;
    QTreeWidget* vtMapCols = nullptr;
    QWidget* pLoading = nullptr;
    QProgressBar* gWait = nullptr;

    QLabel* lFilterTitle = nullptr;
    QLabel* lFilterHelp = nullptr;
    TZelvoEdit* eSrcWhere = nullptr;
    TZelvoEdit* eTgtWhere = nullptr;
    QPushButton* bCopy = nullptr;

    QWidget* pOFilter = nullptr;
    QCheckBox* cbHideSelected = nullptr;

    QPushButton* bIdentical = nullptr;
    QPushButton* bInSource = nullptr;
    QPushButton* bDifferent = nullptr;
    QPushButton* bInTarget = nullptr;
    QLabel* lNoScript = nullptr;
    QCheckBox* cbRemInSrc = nullptr;
    QCheckBox* cbRemDiff = nullptr;
    QCheckBox* cbRemInTgt = nullptr;
    QCheckBox* cbCheckAll = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QPointer<QWidget> FMapColsViewport;
    void FillGrid();
    bool TakePair(int TableNumber);
    int FSortColumn = -1;
    bool FAscending = true;
    QStringList FOffered, FInserted;
    int FCurrentLength = 0;
};
