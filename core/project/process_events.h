#pragma once

// What worker threads are asked to do and how they report back, and the state of a command-line run.

#include "core/base/model_types.h"
#include "core/model/row_transport.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TPersistent;
class TProjectListItem;

enum TCUAction {
    taTestConnect,
    taLoadDatabases,
    taLoadServers,
    taLoadSchemaNames,
    taSchemaRunProject,
    taDataRunProject,
    taLoadSchema,
    taLoadData,
    taStopData,
    taComplexDepend,
    taServerDefaults,
    taLoadDataSchema,
    taGenDataScript,
    taFreeObject,
    taListObjects
};

enum TEventTypeItem {
    etiConnect,
    etiDBList,
    etiServerList,
    etiSchemaList,
    etiLoadSchema,
    etiRunProject,
    etiLoadData,
    etiLoadProjectData,
    etiLoadMessage,
    etiLoadDataMsg,
    etiComplexDepend,
    etiServerDefaults,
    etiLoadDataSchema,
    etiGenDataScript
};

enum TConnectStatus { csOK, csError, csNotSupported, csUnknown };
enum TRunStatus { rsOK, rsError, rsNotSupported, rsUnknown, rsConnecting, rsProgress, rsConnectDone, rsCancel };
enum TConnectSide { csiSource, csiTarget };

// What a failure says when its worker gave no message.
const QString& NoMessageText();
// Why a run failed on one side, as every road of every project kind says it: "In Source: " or "In Target: " and the
// trimmed message, or NoMessageText() for an empty one; said of both sides ("In Source and Target: ") where the
// failure is both sides' (Shared): the one Oracle client that two Oracle sides load.
QString SideFailureText(TConnectSide Side, const QString& Msg, bool Shared = false);

// Callbacks of the calling form, called on the main thread.
using TConnectEvent = std::function<void(TPersistent* CallForm, TConnectStatus Status, const QString& Msg)>;
using TDBEvent = std::function<void(TPersistent* CallForm, const QString& DBList, TConnectStatus Status)>;
using TLoadComplete = std::function<void(int ProjectItemID, TPersistent* NewItem, TConnectSide Side, TRunStatus Status,
                                         const QString& Msg, TErrorState ErrorState)>;
using TDataLoadComplete =
    std::function<void(int ProjectItemID, TPersistent* NewItem, TPersistent* TableMap, TPersistent* NewSchema,
                       TConnectSide Side, TRunStatus Status, const QString& Msg, TErrorState ErrorState)>;
using TLoadMessage = std::function<void(int ProjectItemID, TConnectSide Side, TRunStatus Status, const QString& Msg,
                                        int CurPos, int Total)>;
using TLoadMessageEvent = std::function<void(const QString& Msg, int CurRec, int TotalRec, TRunStatus Status)>;
using TZelvoDataEvent =
    std::function<void(void* Data, const QString& ErrorMsg, TDataStatus& Status, int RowsProcessed)>;
using TLoadDataMsgEvent = std::function<void(QString& Msg, int CurRec, int TotalRec, TDataStatus& Status,
                                             int RowsProcessed, int ProjectItemID)>;

struct TEventRec {
    TEventTypeItem EventType = etiConnect;
    QString EventName; // the form's method to call
};

TEventRec MakeEventRec(TEventTypeItem EventType, const QString& EventName);

// Server, user, password and database overrides of both sides from the command line.
struct TCLI_Data {
    QString SrcServer, TgtServer, SrcUser, TgtUser, SrcPass, TgtPass, SrcDB, TgtDB;
};

// Command-line run state; the main thread fills and reads it.
TCLI_Data& CLIData();
// Project names and project file paths given on the command line (quotes removed, case kept). Main thread only, as
// is the run list.
QStringList& CLIProjectNames();
// Safe from any thread.
bool CommandLineMode();
void SetCommandLineMode(bool Value);
// The run is driven by the command line; the same flag as CommandLineMode.
inline bool AutomationMode() {
    return CommandLineMode();
}
inline void SetAutomationMode(bool Value) {
    SetCommandLineMode(Value);
}
// /A: run every checked project.
bool RunCheckedProjects();
void SetRunCheckedProjects(bool Value);
// /R: command-line runs are history runs.
bool HistoryRunMode();
void SetHistoryRunMode(bool Value);
// /Q: hidden window (with automation), close when done, no notes.
bool QuietMode();
void SetQuietMode(bool Value);
// /M:n: the monitor for the main window; -1 keeps the stored one.
int MonitorOverride();
void SetMonitorOverride(int Value);
// Seconds a quiet run may go without progress before it is ended (the program entry sets it from the machine
// settings); 0 or less: no watchdog.
int QuietRunTimeout();
void SetQuietRunTimeout(int Seconds);
// Set once the project list or the run history could not be written: a quiet run then never exits 0.
bool ListSaveFailed();
void SetListSaveFailed(bool Value);
// The project list entries whose command-line runs have not finished.
void AddCLIItem(TProjectListItem* Item);
bool IsCLIItem(const TProjectListItem* Item);
void RemoveCLIItem(const TProjectListItem* Item);
const QList<TProjectListItem*>& CLIRunList();
