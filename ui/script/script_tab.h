#pragma once

// The script tab of a schema compare: the engine's sync script in the editor, run on the updated side with its
// result rows below.

#include "core/model/compare_results.h"
#include "core/project/message_bus.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QSplitter;
class QTableView;
class TfRemberDlg;
class TGradButton;
class TMakeScriptEngine;
class TProjectListItem;
class TResultRows;
class TSchemaCompareProject;
class TSystemSettings;
class TZelvoEdit;
class TBaseConnection;

class TfSvrSync : public QWidget, public TMessageReceiver {
    Q_OBJECT

public:
    explicit TfSvrSync(TSystemSettings* Settings, QWidget* Parent = nullptr);
    ~TfSvrSync() override;

    // Builds the script of the item's running compare; "Nothing to script" without one. IsSelected tells the
    // compare tab's choice; empty selects every difference.
    void Load(TProjectListItem* Item, std::function<bool(const TCompareResult*)> IsSelected = {});
    // Execute: the confirmation unless hidden, then the run on the updated side.
    void RunScript();
    // Starts the run without asking.
    bool Run();
    bool FormCloseQuery();
    // 11064 asks the run to stop, 11066 ends it, 11037 focuses the editor.
    void HandleMessage(TMessageRec& Message) override;
    void FormClose();

    QString Caption() const { return FCaption; }
    QString Hint() const { return FHint; }
    // The connection the script updates: the target, the source when switched.
    TBaseConnection* UpdatedConnection() const;
    QString ScriptText() const;
    // Caret to the script line (1-based) and centred.
    void GoToLine(int Line);

    TProjectListItem* CurPMItem = nullptr;
    int FItemID = -1;
    TSchemaCompareProject* Project = nullptr;
    int TabID = 0;
    std::function<void()> OnCaptionChanged;
    // Set by the builder: stop the run's worker, and close this tab.
    std::function<void()> OnStopRun, OnCloseTab;

    QWidget* PM = nullptr;
    TGradButton *bSync = nullptr, *bCopyScript = nullptr;
    QAction* aRunScript = nullptr;
    QLabel *lServer = nullptr, *lDatabase = nullptr, *pResults = nullptr, *lErrors = nullptr;
    QSplitter* MainSplit = nullptr;
    TZelvoEdit* seScript = nullptr;
    QTableView* grResults = nullptr;
    TResultRows* Rows = nullptr;
    QPointer<TfRemberDlg> ConfirmDlg;

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    void ScriptSchema(const std::function<bool(const TCompareResult*)>& IsSelected);
    void GenStartResultList(const std::function<bool(const TCompareResult*)>& IsSelected);
    void FinalizeDisplay();
    void RunFinished();
    void RowActivated(int Row);
    void Stop();
    void CloseAnswer(int ModalResult);

    TSystemSettings* FSettings = nullptr;
    std::vector<TResult> ResultList;
    std::unique_ptr<TMakeScriptEngine> MakeScript;
    QString FCaption, FHint, FToken;
    bool FClosed = false, FConfirmCloseTab = false;
};
