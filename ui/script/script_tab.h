#pragma once

// The script tab: a schema compare's sync script, a data compare's script file or a new database's script in the
// hosted display, run on the updated side with its result rows below.

#include "core/model/compare_results.h"
#include "core/project/message_bus.h"
#include "core/project/project_types.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QSplitter;
class QTableView;
class TAlertList;
class TBaseConnection;
class TBaseProject;
class TCompareLayout;
class TfAlerts;
class TfDimmer;
class TfRemberDlg;
class TfStdDataDisplay;
class TGradButton;
class TMakeScriptEngine;
class TProjectListItem;
class TResultRows;
class TSchema;
class TSchemaCompareProject;
class TSystemSettings;
class TZelvoEdit;

class TfSvrSync : public QWidget, public TMessageReceiver {
    Q_OBJECT

public:
    explicit TfSvrSync(TSystemSettings* Settings, QWidget* Parent = nullptr);
    ~TfSvrSync() override;

    // The data script tab waits for its file under "Waiting for script...".
    void Pending(TProjectListItem* Item);
    // Builds the script: of the item's running compare ("Nothing to script" without one), of its new database
    // (AsNewDB), or from DataScriptFilename (AsDataScript). IsSelected tells the compare tab's choice; empty
    // selects every difference.
    void Load(TProjectListItem* Item, std::function<bool(const TCompareResult*)> IsSelected = {}, bool AsNewDB = false,
              bool AsDataScript = false);
    // Execute: the confirmation unless hidden, then the run on the updated side.
    void RunScript();
    // Starts the run without asking; false when nothing started.
    bool Run();
    // Runs the shown script on the item's temporary connection (a new database not shown first).
    bool RunFromTmp();
    // On Completion: saves to the next On Completion item's save name (false with the reason in Error); prints to
    // the default printer.
    bool SaveSchemaScript(QString& Error);
    bool PrintSchemaScript();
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
    // The alerts area: shown with the engine's alerts, its height remembered on the layout.
    void ShowAlerts();
    void ShowAlertList(const TAlertList* Alerts);
    void ClearAlertDisplay();

    TProjectListItem* CurPMItem = nullptr;
    int FItemID = -1;
    TSchemaCompareProject* Project = nullptr;
    bool FAsNewDB = false, FPending = false;
    QString DataScriptFilename;
    TCompareLayout* CompareLayout = nullptr;
    int TabID = 0;
    std::function<void()> OnCaptionChanged;
    // Set by the builder: stop the run's worker, and close this tab.
    std::function<void()> OnStopRun, OnCloseTab;
    // Shows a file's folder; the builder's default opens it in the desktop's file manager.
    std::function<void(const QString& Filename)> ShowFileInFolder;

    QWidget* PM = nullptr;
    TGradButton *bSync = nullptr, *bCopyScript = nullptr, *bSaveScript = nullptr, *bPrintScript = nullptr;
    TGradButton *bAutoRefresh = nullptr, *bAutoDelete = nullptr, *bNotes = nullptr;
    QAction *aRunScript = nullptr, *aPrintScript = nullptr;
    QLabel *lServer = nullptr, *lDatabase = nullptr, *lScriptFile = nullptr, *pResults = nullptr;
    QWidget *pBase = nullptr, *pAlert = nullptr;
    QSplitter* MainSplit = nullptr;
    TfStdDataDisplay* SQLDetail = nullptr;
    TfAlerts* fAlerts = nullptr;
    // The display's parts, under the names the tab has always used.
    TZelvoEdit* seScript = nullptr;
    QTableView* grResults = nullptr;
    QLabel* lErrors = nullptr;
    TResultRows* Rows = nullptr;
    QPointer<TfRemberDlg> ConfirmDlg;
    QPointer<TfDimmer> DimForm;

protected:
    void closeEvent(QCloseEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // The script file's line, its path shortened in the middle to the room it has.
    void ElideScriptFile();
    QString FScriptFileText;
    void MakeAlerts();
    void ScriptSchema(const std::function<bool(const TCompareResult*)>& IsSelected);
    void ScriptData();
    void ScriptNewDatabase();
    void GenStartResultList(const std::function<bool(const TCompareResult*)>& IsSelected);
    void FinalizeDisplay();
    void SetButtonsForRun(bool Running);
    void Stop();
    void CloseAnswer(int ModalResult);
    void SaveClick();
    void PrintClick(bool AutoSend);
    void WriteRunLogLines(const QStringList& Lines);

    TSystemSettings* FSettings = nullptr;
    std::vector<TResult> ResultList;
    std::unique_ptr<TMakeScriptEngine> MakeScript;
    std::unique_ptr<TSchema> TmpSchema;
    // The project of a new database's script when the item has no edit project.
    std::unique_ptr<TBaseProject> FNewDBProject;
    std::unique_ptr<TAlertList> FAlertList;
    QString FCaption, FHint, FToken;
    bool FClosed = false, FConfirmCloseTab = false;
};
