#pragma once

// "&Table Selection", the page of data compare projects in the project editor: the project's table pairs with
// their selection, key, column count and filter state. It has the worker load both data schemas, maps them and
// opens the editors of the mapping; everything it changes goes straight into the edited project.

#include "jobs/job_caller.h"
#include "ui/project_edit/edit_page.h"

#include <QPoint>
#include <QSet>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QAction;
class QModelIndex;
class QProgressBar;
class QPushButton;
class QTreeView;
class TDataCompareProject;
class TDC_DataMapper;
class TDCTable;
class TDropDownPanel;
class TfDataColSelection;
class TfDataObjectMap;
class TfDataSelItem;
class TfDataSettings;
class TfDataTblList;
class TfEditProject;
class TDCPairModel;
class TDCPairHeader;

enum TLoadMode { lmDefault, lmObjects, lmCols, lmIndex };

class TfDataSelection : public TEditPage, public TJobCaller {
public:
    explicit TfDataSelection(QWidget* Parent = nullptr);
    ~TfDataSelection() override;

    // Throws "Edit List or Project nil at data schema load" or "Edit Project is not a compare project at load data".
    void Load(const TEditPageContext& Context) override;
    void NowShow() override;
    void GoSetFocus() override;
    void SetConnectChanged(bool Value) override;
    void SetDBChanged(bool Active);
    void HandleMessage(TMessageRec& Message) override;
    void GetSchemaConnectComplete(int ProjectItemID, TPersistent* NewItem, int Side, const QString& Msg);

    void LoadSchema();
    void LoadObjects(TLoadMode LM);
    void SetDefault();
    void SetDisplay();
    void SavePastchecked();
    void HideNotIncluded();
    void SetInfo();
    void SizeCols();
    void SwitchToManual();
    void ToggleSelection();
    void SelectTables(int Style);
    // A click on the list's header at X of the header.
    void HeaderClick(int Column, int X);
    // The list's rows that the search and owner filter leave visible.
    void ApplySearch(bool FromEnter);
    void OwnerFilterClosed();
    // A press in the list at the cell, X within the cell.
    void ListPress(int Row, int Column, int XInCell);
    void ResetMapping();

    void bObjectMappingClick();
    void bColSelectionClick();
    void bSortSelectionClick();
    void GoIndexMap();
    void bFiltersClick();
    void bRefreshClick();
    void bSettingsClick();
    void OnDropDownClose();
    void OnFilterDropDownClose();
    void DlgResult(QObject* Sender, const QString& AName, int AModalResult);

    int FocusedRow() const;
    void SetFocusedRow(int Row);
    bool RowVisible(int Row) const;
    TDCTable* RowTable(int Row) const;
    // The block dialog shown now, or null.
    QWidget* ShownDialog() const { return FShownDialog; }

    // The editor's connection check; replaced by tests that have no editor.
    std::function<bool()> ValidateConnections;
    // Messages to the project editor; by default handed to the hosting editor.
    std::function<void(int Msg, int WParam)> SendToEditor;
    // The system setting AutoCheckDM; from the editor's settings when it has them.
    bool AutoCheckDM = false;

    TProjectListItem* FProjectListItem = nullptr;
    TDataCompareProject* FProject = nullptr;
    std::unique_ptr<TDC_DataMapper> Mapper;
    bool FReceivedSrc = false, FReceivedTgt = false, FWaitingForIndex = false;
    TDropDownPanel* FDropPanel = nullptr;
    QString FActiveOwnerFilter;
    bool FActiveSelectFilter = false;
    QSet<QString> PastChecked;
    int FMapNewCount = 0;
    QPoint CBPoint{-1, -1};
    TfDataSelItem* fDataSel = nullptr;
    TfDataColSelection* fDataColSel = nullptr;
    TfDataObjectMap* fDataObjMap = nullptr;
    TfDataTblList* fDataTblList = nullptr;
    TfDataSettings* fDataSettings = nullptr;
    TfEditProject* PPForm = nullptr;
    bool Loaded = false, Running = false;
    TLoadMode LoadMode = lmDefault;
    bool FirstTime = false, DoneAutoAlert = false;
    // Schema requests sent since the page was made.
    int RequestCount = 0;
    // The last note the page showed.
    QString LastNoteText;

    QLabel* lTitle = nullptr;
    QLabel* lDBChanged = nullptr;
    QPushButton* bObjectMapping = nullptr;
    QPushButton* bSortSelection = nullptr;
    QPushButton* bColSelection = nullptr;
    QPushButton* bFilters = nullptr;
    QPushButton* bRefresh = nullptr;
    QPushButton* bFilter = nullptr;
    QPushButton* bSettings = nullptr;
    QLineEdit* eFilter = nullptr;
    QAction* aSearch = nullptr;
    QAction* mCaseSensitive = nullptr;
    QLabel* lUnmap = nullptr;
    QLabel* lKeys = nullptr;
    QLabel* lCols = nullptr;
    QWidget* pLoad = nullptr;
    QLabel* lLoad = nullptr;
    QProgressBar* gWait = nullptr;
    QTreeView* vtMapped = nullptr;
    TDCPairModel* FModel = nullptr;
    TDCPairHeader* FHeader = nullptr;

protected:
    void resizeEvent(QResizeEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void ShowLoadPanel(const QString& Text, bool Animate);
    void StopAnimation();
    void FillEditors();
    void MarkInclude();
    void ShowDialog(QWidget* Dialog);
    void CloseDialog(QWidget* Dialog);
    QWidget* BlockHost() const;
    void RequestSides();
    void DropAtFocused(QWidget* Panel);
    void RepaintRow(int Row);
    void RebuildList();
    void ShowNote(const QString& Msg);
    bool FSearchOn = false;
    int FSortColumn = -1;
    bool FAscending = true;
    QWidget* FShownDialog = nullptr;
};
