#pragma once

// The object details of the schema view: an object's SQL text, its property grids and a data page that runs a query
// on the worker. The same form serves as a query tab (SetQuery, False) and a text panel (SetQuery, True).

#include "core/base/model_types.h"
#include "core/project/message_bus.h"
#include "ui/schemaview/data_rows.h"
#include "ui/schemaview/props_list.h"
#include "widgets/msg_dialog.h"
#include "widgets/notes.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QAction;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QTableView;
class QTextEdit;
class QTimer;
class QToolButton;
class QTreeWidget;
class QVBoxLayout;
class TBaseObject;
class TBaseSchema;
class TFilterList;
class TfZoomDetail;
class TOptions;
class TProjectListItem;
class TSchemaViewHost;
class TScriptManager;
class TSystemSettings;
class TViewLayout;
class TZelvoEdit;

// Tab IDs of the details form.
enum TDetailTab { dtSQL, dtColumns, dtIndexes, dtForeignKeys, dtConstraints, dtTriggers, dtFullText, dtData };
enum TDetailKind { dkTable, dkView, dkOther };

// The property grid's rows by the form's display mode.
class TPropGridModel : public QAbstractTableModel {
public:
    explicit TPropGridModel(class TfSchemaDetails* Form);
    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
    void Reset(int Rows, int Cols);

private:
    TfSchemaDetails* FForm;
    int FRows = 0, FCols = 0;
};

// The result grid: the shown run's rows up to a row count the form sets at the 100th row and at the end.
class TDataGridModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
    // The full value of a cell, empty beyond the run's data.
    QString FullValue(int Row, int Col) const;
    void Reset(TDataRows* Rows, int RowCount, int ColCount);
    void SetRowCount(int RowCount);
    TDataRows* Rows() const { return FRows; }

private:
    TDataRows* FRows = nullptr;
    int FRowCount = 0, FColCount = 0;
};

// The data grid's header: the shared gradient face under the captions.
class TGradientHeader : public QHeaderView {
public:
    explicit TGradientHeader(QWidget* Parent);

protected:
    void paintSection(QPainter* Painter, const QRect& Rect, int LogicalIndex) const override;
};

class TfSchemaDetails : public QWidget, public TMessageReceiver {
    Q_OBJECT
    Q_PROPERTY(TGridDisplayMode CurrentDisplayMode READ CurrentDisplayMode)

public:
    explicit TfSchemaDetails(QWidget* Parent = nullptr);
    ~TfSchemaDetails() override;

    void HandleMessage(TMessageRec& Message) override;

    // Object details (role 1).
    void SetScriptMgr(TBaseSchema* Schema, TOptions* Options);
    void SetObject(TBaseObject* Value);
    void SetTable();
    void SetOtherNonTable();
    // Query tab (AsTextOnly false) and text panel (true).
    void SetQuery(const QString& Qry, bool AsTextOnly);
    void SetLayout();
    void SaveLayout();
    void SetSQLViewLayout();
    void SetFilterHighlight();
    void SetSearchHighlight(const QString& Value, bool UseRegEx, bool IgnoreCase);
    void SetSearchPanel(bool ForceToTop, int SearchType);
    TZelvoEdit* GetWhatSQL() const;
    void DlgSubsResult(QObject* Sender, const QString& AName, int AModalResult);
    TGridDisplayMode CurrentDisplayMode() const { return FCurrentDisplayMode; }
    bool IsReplaceActiveForTab() const;
    void WriteReplaceActiveForTab(bool Value);
    // The shown tab's ID; -1 with the tab bar hidden.
    int SelectedTabID() const;
    int TabIndexOfID(int ID) const;
    bool TabShown(int ID) const;
    void SelectTab(int ID);

    // Property grid.
    void SetGrid(TGridDisplayMode GridDisplayMode);
    void ShowHideProps(bool Hide);
    void GridFocusChanged(int Row);
    void FindInGrid(const QString& Text, bool Backwards, bool MatchCase, bool WholeWord);

    // Data page.
    void RunQuery();
    void HideQueryResults();
    void StopAllData();
    bool AnyActiveDataRows() const;
    bool AnyFailedDataRows() const;
    void ExecQuery(bool UseTarget);
    void StepQuery(TStepData* StepInfo, bool UseTarget);
    void InitDataDisplay(const QString& Msg, int DataItem);
    void GenerateDataHeader(bool DoResize);
    void UpdateData(bool DoResize);
    void ShowDataDisplay(int Mode);
    void ClearErrorMsg();
    void SetErrorMsg(void* Sender, const QString& Msg, int RowsProcessed, TDataStatus& Status, void* PtrRowData);
    void SetCompleteMsg(void* Sender, const QString& Msg, int RowsProcessed, TDataStatus& Status, void* PtrRowData);
    void SetPrintMsg(void* Sender, const QString& Msg, int RowsProcessed, TDataStatus& Status, void* PtrRowData);
    void RefreshData(bool ForceReload);
    void PruneDataList();
    int IndexOfDataRows(TBaseObject* LoadObject) const;
    void StartFocusTimer();
    void CopyCell();
    void CopySelectedRows();
    void ZoomCell();
    void ApplyLimitClick();
    void CancelLoadClick();
    // The query of the Data tab of a view or file table, names quoted in the schema's dialect.
    QString SelectAllText(TBaseObject* Obj) const;

    // Editor commands.
    void DoFind(bool Backwards);
    void DoReplace(bool Advance);
    void ReplaceClick();
    void ToggleComment(TZelvoEdit* Editor);
    void DuplicateLine(TZelvoEdit* Editor);
    void MoveUp(TZelvoEdit* Editor);
    void MoveDown(TZelvoEdit* Editor);
    void PasteInto(TZelvoEdit* Editor);
    void ImportFile(const QString& FileName);
    static QString ReadFileText(const QString& FileName, bool AsHex, int LineLen);
    // Empty name: the save dialog. False when nothing was saved.
    bool SaveScript(const QString& FName);
    QString DefaultSaveName() const;
    QString GetAutoCompList() const;
    static QString MemberList(const QString& Prefix, const QString& Items);
    static QString GetPrevToken(TZelvoEdit* Ed, int Line, int Index);
    void DropNode(bool ShiftDown);
    // The entries the completion offers at the editor's caret; Typed gets the part of the word already typed.
    QStringList CompletionList(TZelvoEdit* Editor, QString* Typed) const;
    void ShowCompletion(TZelvoEdit* Editor);
    void SetFindState(bool NotFound);
    void SetTextSize(int Size);

    // Controls (other parts of the schema view and the tests address them by name).
    QTabBar* TabBar = nullptr;
    QStackedWidget* PageList = nullptr;
    QWidget *pSQL = nullptr, *pData = nullptr, *pColumns = nullptr;
    TZelvoEdit *SQLText = nullptr, *DataSQL = nullptr, *seTrigger = nullptr;
    QSplitter *Split = nullptr, *Splitter = nullptr;
    QWidget *pResults = nullptr, *pBase = nullptr;
    QLabel *lRows = nullptr, *LNumRows = nullptr, *lNoResults = nullptr;
    QLineEdit* eRows = nullptr;
    QProgressBar* PB = nullptr;
    QToolButton *bApplyLimit = nullptr, *bCancel = nullptr, *bRefresh = nullptr, *bActions = nullptr;
    QTableView* vtData = nullptr;
    TDataGridModel* DataModel = nullptr;
    QTextEdit* mMsg = nullptr;
    QTableView* Grid = nullptr;
    TPropGridModel* GridModel = nullptr;
    QTreeWidget* vtProps = nullptr;
    QWidget *pSmallPanel = nullptr, *pActions = nullptr, *pTop = nullptr;
    QLineEdit* eFind = nullptr;
    QPushButton *bNext = nullptr, *bPrev = nullptr, *bReplace = nullptr, *bSQLAction = nullptr;
    QLabel *lSearchMsg = nullptr, *lRO = nullptr, *lLoading = nullptr;
    QMenu *popTextActions = nullptr, *popSearch = nullptr, *pDataActions = nullptr;
    QAction *aCaseSensitive = nullptr, *aWholeWords = nullptr, *aWrapSearch = nullptr, *aAllowRegEx = nullptr;
    QAction *aKeepFilter = nullptr, *aSpecialChars = nullptr;
    QAction *aUndo = nullptr, *aRedo = nullptr, *aCut = nullptr, *aPaste = nullptr, *aToggleComment = nullptr;
    QAction *aImport = nullptr, *aToggleBookmark = nullptr, *aGotoBookmark = nullptr;
    QAction *aCopyCell = nullptr, *aCopyRows = nullptr, *aClearClip = nullptr, *aAppendClip = nullptr;
    QAction* aIncHead = nullptr;
    QTimer *FocusTimer = nullptr, *MsgTimer = nullptr, *SrchTimer = nullptr;

    // Set by the owner, not owned.
    TProjectListItem* CurPMItem = nullptr;
    TViewLayout* ViewLayout = nullptr;
    TSchemaViewHost* InfoParent = nullptr;
    TFilterList* SchemaFilter = nullptr;
    // The user's settings (tab characters kept in the editors, the zoom's tab width); set before SetScriptMgr.
    const TSystemSettings* Settings = nullptr;
    // Ages of runs are read from this clock; tests put their own in.
    TDataClock Clock;
    // The save dialog's answer; tests put their own in. Empty: cancelled.
    std::function<QString(const QString& SuggestedName)> AskSaveName;
    // Shown notes go here as well (tests read them).
    std::function<void(const QString&)> OnNote;

    TBaseObject* Details = nullptr;
    TBaseSchema* MasterSchema = nullptr;
    std::unique_ptr<TScriptManager> ScriptManager;
    TOptions* FOptions = nullptr;
    TInfoProp PropInfo;
    TPropsList PropList;
    std::vector<std::unique_ptr<TDataRows>> DataList;
    TDataRows* ActiveDataRows = nullptr;
    int ActiveLoads = 0;
    TDataStatus RunStatus = dsDone;
    bool DataFound = false;
    bool DataDisplayIsActive = false;
    bool FirstClip = true;
    QPointer<TfZoomDetail> FZoom;
    int LastGridHeight = 0;
    QString CompData;
    int LastActiveTab = 0;
    bool DoingRefresh = false;
    bool SearchHighlightActive = false;
    bool DoingFocus = false, WantFocus = false;
    bool LastSearchwasReplace = false;
    TDFindOptions RepOptions = 0;
    QString FFindText, FReplaceText, ActiveReplaceDlg;
    // Search options of the editor: match case, whole word, backwards, replace, replace all, prompt.
    bool SrMatchCase = false, SrWholeWord = false, SrBackwards = false, SrReplaceAll = false, SrPrompt = false;
    bool SrRegEx = false;
    // The status text last shown (the label hides it after 6 s).
    QString LastStatus;

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BuildControls();
    void BuildMenus();
    void SetTabsByKind(TDetailKind Kind);
    void TabSelected(int ID);
    void HandleSelectedTab();
    void ShowStatusMsg(const QString& Msg);
    void LoadsDown();
    void DropUnsentRun(TDataRows* Rows);
    // A new run in the list, shown, with the form's handlers; counted as a load.
    TDataRows* NewRun(bool WithPrint);
    void Note(const QString& Msg, TNoteKind Kind = nkError);
    void DataDone(TDataRows* Rows);
    void DataStopped(TDataRows* Rows);
    void SetLimiterLook();
    void PlaceDataSplit();
    void ApplyEditorOptions(TZelvoEdit* Editor);
    bool EditorKey(TZelvoEdit* Editor, QKeyEvent* Key);
    int CalcDataColWidth(int Col) const;
    bool SourceIsFileKind() const;
    int ActiveIndex() const;

    TGridDisplayMode FCurrentDisplayMode = gdmNA;
    bool FReplaceActiveForTab = false;
    QHash<int, bool> FReplaceActive;
    bool FTimerRunning = false, FTimerAgain = false;
    bool FClosing = false;
    QHBoxLayout *FTopLayout = nullptr, *FActionsLayout = nullptr;
    QString FCompletionTyped;
    QAction* FBookmarkActions[10] = {};
    QAction* FGotoActions[10] = {};
};
