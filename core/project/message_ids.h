#pragma once

#include "core/project/message_bus.h"

// The numbers of the messages between forms. Unless a comment says otherwise, LParam is the ID of the project list
// item concerned, and a handler that works per item ignores messages for other items (IsForItem).
// Texts and objects travel in TMessageRec::Text and TMessageRec::Object, never as pointers in WParam or LParam.

// Run and tab machinery.
constexpr int ZM_ProjectSaved = 11026;    // a project was saved or regrouped: refresh captions
constexpr int ZM_SaveProjectList = 11030; // LParam -1: the server list changed
constexpr int ZM_EditFormChanged = 11031; // handled by the tab manager only
constexpr int ZM_RunState = 11033;        // WParam 0 or a run failure code
constexpr int ZM_SaveSettings = 11034;    // WParam 0 plain, 1 and 2 project folder changed, 99 project list only
constexpr int ZM_StartUp = 11035;         // start-up step 1, to the main window itself
constexpr int ZM_OpenScript = 11036;      // WParam the script choice, -1 the single-object script
constexpr int ZM_TabActivated = 11037;    // LParam 0
constexpr int ZM_RunAgain = 11039;
constexpr int ZM_ReportBuilt = 11040; // WParam a report kind, unused by the receiver
constexpr int ZM_RunEnded = 11042;
constexpr int ZM_CloseItemTabs = 11043;      // WParam 0 all, 1 running, 2 all but the sender's, 3 selected, 4 scripts
constexpr int ZM_OpenNewDatabaseTab = 11044; // to the project manager, from the new-database dialog
constexpr int ZM_DatabaseCreated = 11045;    // Text: the error, empty on success
constexpr int ZM_EditProject = 11046;
constexpr int ZM_SendFeedback = 11048; // LParam 0
constexpr int ZM_OpenHelp = 11049;     // LParam 0 from the main window, 1 from the MySQL connection panel
constexpr int ZM_ShowNote = 11051;     // Text: the note, shown for 12000 ms
constexpr int ZM_OpenDataScript = 11057;
constexpr int ZM_ScriptTabClosed = 11059;
constexpr int ZM_ShowAlerts = 11062; // start-up step 3, to the main window itself
constexpr int ZM_StopScript = 11064;
constexpr int ZM_ScriptingState = 11065;
constexpr int ZM_ScriptFinished = 11066;     // WParam the number of errors
constexpr int ZM_Error = WM_ZELVO_ERROR;     // 11073: Error holds the record
constexpr int ZM_CompletionStepDone = 11075; // LParam -1 when a command-line run ended
constexpr int ZM_GotoTab = 11078;            // WParam a negated tab kind (jump), a kind (associate), -99 run kind
constexpr int ZM_SchemaTreeReport = 11079;   // WParam 0 source, 1 target
constexpr int ZM_DetailReport = 11080;
constexpr int ZM_SummaryReport = 11081;
constexpr int ZM_DataReport = 11082;
constexpr int ZM_ViewSnapshot = 11083;
constexpr int ZM_SourceSnapshot = 11084;
constexpr int ZM_TargetSnapshot = 11085;
constexpr int ZM_CompletionDone = 11089;
constexpr int ZM_StartProjectMgr = 11094; // start-up step 2, to the main window itself
constexpr int ZM_RefreshExtText = 11095;
constexpr int ZM_ClearErrTab = 11096;
constexpr int ZM_BulkExport = 11098;
constexpr int ZM_SwitchDirection = 11100;
constexpr int ZM_FocusObjectKind = 11103; // Text: the object kind's display name
constexpr int ZM_CopyScript = 11104;
constexpr int ZM_TabClosing = 11106; // WParam the closing tab's kind
constexpr int ZM_SendEmail = 11107;  // WParam the item's ID; Object: the TEmail
constexpr int ZM_FilterPanel = 11108;
constexpr int ZM_DisplayOptions = 11109;
constexpr int ZM_EditorSaved = 11110;
constexpr int ZM_CompletionStatus = 11111; // Text: the status text
constexpr int ZM_DropReportData = 11112;

// Dialogs, overlays, web answers and the main window.
constexpr int ZM_CloseOverlay = 12024;
constexpr int ZM_RepaintOverlay = 12025;
constexpr int ZM_ServiceReachable = 12049; // WParam 1 answered, 0 not
constexpr int ZM_WebReturned = 12050;      // WParam the request kind, negated on error; Text: answer or error
constexpr int ZM_BetaDone = 12051;
constexpr int ZM_EmailSent = 12052; // WParam 11 or -11; LParam the item's ID; Text: the error
constexpr int ZM_DialogDone = 12053;
constexpr int ZM_ChangeAppEv = 12054; // LParam 1 for a print or help tab
constexpr int ZM_CloseAllTabs = 12056;
constexpr int ZM_ResortGroups = 12057;
constexpr int ZM_MainResized = 31025;
constexpr int ZM_RunFilter = 35072;
constexpr int ZM_DropRepaint = 1911;
constexpr int ZM_DropClose = 1912;

// A per-item handler's test: the message concerns this item.
inline bool IsForItem(const TMessageRec& Message, int ItemID) {
    return Message.LParam == ItemID;
}

// A message that carries a text by value.
inline TMessageRec MakeTextMessage(int Msg, qintptr WParam, qintptr LParam, const QString& Text) {
    TMessageRec M = MakeMessageRec(Msg, WParam, LParam);
    M.Text = Text;
    return M;
}
