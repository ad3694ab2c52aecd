#pragma once

// The "On Completion" page of the project editor: which actions run after the project and in which order, each
// action's details, whether the list is active, and the run log file. Every edit goes straight into the project's
// completion list.

#include "ui/project_edit/edit_page.h"
#include "ui/project_edit/on_completion_page_rules.h"

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTreeView;
class TBaseProject;
class TCompleteItem;
class TCompletionModel;
class TDropDownPanel;
class TDropPanel;
class TOnCompletion;
class TProjectListItem;

class TfOnCompletion : public TEditPage {
public:
    explicit TfOnCompletion(QWidget* Parent = nullptr);
    ~TfOnCompletion() override;

    void Load(const TEditPageContext& Context) override;
    void Load(TBaseProject* AProject, TProjectListItem* ACurPMItem);
    void NowShow() override {}
    void GoSetFocus() override;

    bool SuggestReSort() const;
    void FinalReorder();
    static int NewOrder(int ActionID) { return ::NewOrder(ActionID); }
    void ValidateOnCom();
    void SetLogHint();
    // The choice list entry of that id is selected; false when the project kind does not offer it.
    bool SelectAction(int ActionID);
    void AddAction();
    void ReplaceAction();
    void DeleteRow();
    void RemoveAll();
    // A drop of the row From onto the row To.
    void MoveRow(int From, int To);
    void SetLogAction(int Index);
    // Opens the details of the action at Row (a click in column 1); actions without details open nothing.
    void ChangeValue(int Row);
    void ShowLogInfo();
    // Closes the open details panel, writing its edits back.
    void CloseDetails();
    // Adds the attachment-combo text as an entry when it was chosen from the list.
    void AddAttachment();
    void FillAttachments();
    void SetPrintList(int Mode, int OldValue);
    void SetBulkList(int OldValue);
    static void SetCommaText(QListWidget* AList, const QString& Value);
    // The grid's two texts per row.
    QStringList GridRows() const;
    QStringList ChoiceNames() const;

    TOnCompletion* List() const;

    TBaseProject* FProject = nullptr;
    TProjectListItem* CurPMItem = nullptr;
    TCompleteItem* FEditing = nullptr;
    QString FHoldTo, fHoldCC, FHoldBCC;
    std::vector<std::unique_ptr<TAFix>> AFixList;
    QWidget* PPForm = nullptr;
    std::function<void(const QString& Msg)> Note;
    QString LastNote;

    QCheckBox* cbActive = nullptr;
    QComboBox* cbType = nullptr;
    QPushButton *bAddObj = nullptr, *bOvrObj = nullptr, *bDelRowObj = nullptr, *bDelAllObj = nullptr,
                *bReSort = nullptr, *bLogFolder = nullptr;
    QComboBox* cbLogAction = nullptr;
    QTreeView* VTComplete = nullptr;
    TDropDownPanel* DropPanel = nullptr;
    TDropPanel* dpEditText = nullptr;
    QLabel* lTxtTitle = nullptr;
    QStackedWidget* pStack = nullptr;
    QWidget *pFile = nullptr, *pEmail = nullptr, *pProject = nullptr, *pBulkExport = nullptr, *pExecScript = nullptr;
    // file panel
    QLineEdit* eFileName = nullptr;
    QListWidget* lbRandom = nullptr;
    QWidget* pReport = nullptr;
    QComboBox* cbReport = nullptr;
    QCheckBox* cbHideTab = nullptr;
    QWidget* pFileError = nullptr;
    QComboBox* cbOnError = nullptr;
    QSpinBox* seThreshold = nullptr;
    // e-mail panel
    QComboBox* cbTo = nullptr;
    QLineEdit* eAddress = nullptr;
    QLineEdit* eSubject = nullptr;
    QPlainTextEdit* mBody = nullptr;
    QComboBox* cbRunState = nullptr;
    QCheckBox* cbEmailOnDiff = nullptr;
    QComboBox* cbAttach = nullptr;
    QPushButton *bAttachAdd = nullptr, *bAttachRemove = nullptr;
    QListWidget* lbAttach = nullptr;
    // project panel
    QListWidget* lbProjects = nullptr;
    QComboBox* cbProjectOnError = nullptr;
    QSpinBox* seProjectThreshold = nullptr;
    // bulk export panel
    QLineEdit* eFolder = nullptr;
    QListWidget* lbExportRandom = nullptr;
    QCheckBox *cbSideBySide = nullptr, *cbHtml = nullptr;
    QComboBox* cbBulkStyle = nullptr;
    // script panel
    QLineEdit* eWait = nullptr;
    QPlainTextEdit* mScript = nullptr;
    QComboBox* cbHashState = nullptr;
    QCheckBox *cbExecOnSrc = nullptr, *cbExecAlways = nullptr;

private:
    void ShowNote(const QString& Msg);
    void Refresh();
    void ShowTextEdit(const QString& Title, QWidget* Panel, QWidget* At);
    void WriteBack();
    void StoreAddress();
    int FocusedRow() const;
    QWidget* BuildFilePanel();
    QWidget* BuildEmailPanel();
    QWidget* BuildProjectPanel();
    QWidget* BuildBulkPanel();
    QWidget* BuildScriptPanel();

    TCompletionModel* FModel = nullptr;
    bool FLogPanel = false;
    bool FClosing = false;
    int FAddressKind = 0;
};

void RegisterOnCompletionPage();
