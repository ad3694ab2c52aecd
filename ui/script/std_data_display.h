#pragma once

// The script view of the script tab: the SQL editor above the rows of its run, with the editor's and the grid's
// find, the comment toggle, saving the script and the rows, and the run's end: counts, flags, run log and error
// log.

#include "core/project/message_bus.h"
#include "widgets/msg_dialog.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QsciPrinter;
class QLabel;
class QMimeData;
class QLineEdit;
class QMenu;
class QProgressBar;
class QSplitter;
class QTableView;
class QTimer;
class TBaseConnection;
class TBaseScriptOptions;
class TGradButton;
class TIdleInhibitor;
class TProjectListItem;
class TResultRows;
class TSchema;
class TSystemSettings;
class TZelvoEdit;

enum TSaveStyle { ssText, ssHTML };

class TfStdDataDisplay : public QWidget, public TMessageReceiver {
    Q_OBJECT

public:
    explicit TfStdDataDisplay(TSystemSettings* Settings, QWidget* Parent = nullptr);
    ~TfStdDataDisplay() override;

    // A script held in memory; nothing without a schema.
    void Load(TSchema* ASchema, const QString& SQL);
    // A script file, shown in the editor's file-backed mode; false when it cannot be shown.
    bool LoadFromFile(TSchema* ASchema, const QString& Filename);
    // Runs the editor's text (or the script file) on the side the script updates, or on the item's temporary
    // connection; false when no run started (a note says why).
    bool RunQuery(bool UseTempCon);
    bool Running() const { return FRunning; }
    // Asks the run to stop at the worker's next call.
    void SetStop(bool Value);
    bool Stop() const { return FStop; }
    // The connection a run uses: the temporary one, else the updated side (the source when switched).
    TBaseConnection* RunConnection(bool UseTempCon) const;

    // FName empty asks for a name; ".sql" is added to a name without extension. Text goes out in the file format of
    // the script's server kind (a SQL Server script as UTF-16 with its mark, or as UTF-8 when the save dialog's
    // UTF-8 choice was taken); a file-backed script is copied byte for byte.
    bool SaveScript(const QString& FName);
    // The selected range as RTF with the highlighter's colours (save and copy).
    QString SelectedRtf() const;
    // The whole script to the default printer (AutoSend), else through the print dialog; false when nothing was
    // printed (a note says why a print failed).
    bool PrintScript(bool AutoSend);
    // Where prints go without a dialog; tests print to a PDF file.
    QsciPrinter* PrintTo = nullptr;
    // The grid's lines as they are saved; empty for an empty grid.
    QStringList GridLines(TSaveStyle Style, bool IncHeader, bool ErrorsOnly) const;
    // UTF-8; a note tells the outcome.
    bool SaveGridToFile(const QString& Filename, TSaveStyle Style, bool IncHeader, bool ErrorsOnly,
                        bool OwnerOnly = false);
    // With the filter only error rows show; "There are no errors" covers an empty grid.
    void FilterErrors(bool ApplyFilter);
    void ShowOnlySQL();
    // "Calculating Pages" with its bar, while the file view counts a large file's pages.
    void SetLoading(bool IsOn);
    void LoadingPagesDone();
    bool PagesLoaded = false;
    void ShowSQLAndMore();
    void LockResultPanel(bool Lock);

    // The grid's find: the next (or previous) row whose text holds eDataFind's text; Find Previous that finds
    // nothing marks the box red until tMsg2 fires.
    bool FindInGrid(bool Forward);
    // The editor's find by the search switches; nothing found marks the box and shows "Not Found" until
    // tMsgTimer fires.
    bool FindInEditor(bool Forward);
    // Replace (bReplace, Ctrl+H, Ctrl+R): the find-and-replace dialog, then one by one or all; the number replaced.
    int ReplaceText();
    // The replace dialog's and the per-match question's answers; tests give them. Empty: the dialogs.
    std::function<int(QString& Find, QString& With, TDFindOptions& Options)> AskReplaceText;
    std::function<int(const QString& Found, const QString& With)> AskReplaceMatch;
    TDFindOptions RepOptions = 0;
    // Puts "--" before each line, or takes it away.
    void ToggleComment();
    // The selection, or the word at the caret, into the find box.
    void TakeFindWord();
    // The selection, or the whole script, to the clipboard; false when the clipboard did not take it (a note says
    // why).
    bool ScriptCopy();
    // The editor's copy and cut (keys and menu): the display puts the selection on the clipboard itself, and a cut
    // takes the text away only once the clipboard has it. False when nothing went to the clipboard.
    bool CopySelection(bool Cut);
    // The grid's selected rows (Ctrl+C, "Copy Selection"), as the text export writes them.
    bool CopyRows();
    // Selections over more lines than this in the file-backed view get the note to export instead.
    static constexpr int KLargeCopyLines = 700000000 / 256;
    static bool IsLargeCopy(int FirstLine, int LastLine) { return LastLine - FirstLine > KLargeCopyLines; }
    // Puts the data on the clipboard; false with the reason when the clipboard would not take it. Tests replace it.
    std::function<bool(QMimeData* Data, QString& Error)> WriteClipboard;

    // Rows measured to their text, lines and wraps (on once a run ends), or one line each (while rows arrive).
    void SetVariableRowHeights(bool Value);
    bool VariableRowHeights() const { return FVariableHeights; }
    // Caret to the script line (1-based), centred.
    void GoToLine(int Line);
    QString Text() const;

    void HandleMessage(TMessageRec& Message) override;
    // Keeps the text size and the switches on the item; a run is asked to stop.
    void FormCloseQuery();

    TProjectListItem* CurPMItem = nullptr;
    TSchema* Schema = nullptr;
    bool FIsSyncStyle = true;
    bool FScriptFromFile = false;
    QString ScriptFilename;
    // The tab's stand-ins: stop the worker of the item; the run ended (after the flags and messages).
    std::function<void()> OnStopRun, OnRunDone;
    // Asks for a save name (Filter, proposed name) and gives the filter chosen in Chosen; tests answer it. Empty:
    // cancelled.
    std::function<QString(const QString& Title, const QString& Filter, const QString& Proposed, QString& Chosen)>
        AskSaveName;

    TZelvoEdit* DataSQL = nullptr;
    QSplitter* Split = nullptr;
    QWidget* pResult = nullptr;
    QTableView* vtResults = nullptr;
    QLabel* pEmpty = nullptr;
    QWidget* pBase = nullptr;
    QLabel* lErrCount = nullptr;
    QLineEdit* eDataFind = nullptr;
    TGradButton *bDataNext = nullptr, *bDataPrev = nullptr, *bErrFilter = nullptr;
    QProgressBar* PB = nullptr;
    QWidget* pActions = nullptr;
    QLineEdit* eFind = nullptr;
    TGradButton *bNext = nullptr, *bPrev = nullptr, *bReplace = nullptr, *bSearchOptions = nullptr;
    QLabel* lSearchMsg = nullptr;
    QAction *mCaseSensitive = nullptr, *mWholeWords = nullptr, *mWrapSearch = nullptr, *mAllowRegEx = nullptr;
    QAction* mDataCaseSensitive = nullptr;
    // The editor's menu (right click, Acti&ons, Ctrl+E).
    QMenu* popTextActions = nullptr;
    TGradButton* bSQLAction = nullptr;
    QAction *mWordWrap = nullptr, *mShowSpecial = nullptr, *mPaste = nullptr;
    // "Toggle Bookmark" and "Goto Bookmark", each with the bookmarks 0 to 9.
    QMenu *mToggleBookmark = nullptr, *mGotoBookmark = nullptr;
    // 5 s each: the editor's and the grid's find box back to normal.
    QTimer *tMsgTimer = nullptr, *tMsg2 = nullptr;
    // 2 s: a page count that takes longer shows "Calculating Pages".
    QTimer* timerLoad = nullptr;
    QLabel* lLoading = nullptr;
    QProgressBar* PBStart = nullptr;
    TResultRows* ActiveDataRows = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BuildTextActions();
    void RunDone();
    void WriteRunLog(bool ErrorLogWritten, const QString& ErrorLog);
    QString ErrorLogName() const;
    // The script options of the run: the data script options for a data compare project.
    const TBaseScriptOptions* RunScriptOptions() const;
    void RowActivated(int Row);
    void MarkBox(QLineEdit* Box, bool Bad);
    void ApplyFilterTo(int First, int Last);
    // Measures the rows in sight that were not measured yet (variable heights only).
    void MeasureRows();
    void UpdateSearchPicture();
    int TextHeight(int Row) const;
    bool PutOnClipboard(QMimeData* Data, const QString& FailText);
    // TextToCopy onto the clipboard; What names the text in the out-of-memory note.
    bool CopyText(const QString& FailText, const QString& What);
    // The selected text of the editor or of the file view; a very large selection of the file view gets its note.
    QString TextToCopy();

    TSystemSettings* FSettings = nullptr;
    bool FReplacing = false, FRunning = false, FStop = false, FFiltered = false, FClosed = false, FTempRun = false,
         FScrollQueued = false, FVariableHeights = false, FMeasuring = false, FRemeasureQueued = false;
    // Rows measured since the heights became variable.
    QSet<int> FMeasured;
    // Held while a run goes, so the machine does not sleep under it.
    std::unique_ptr<TIdleInhibitor> FInhibitor;

public:
    // The name the last save wrote, and why the last save failed.
    QString FSavedName, FSaveError;
};
