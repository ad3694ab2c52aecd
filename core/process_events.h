#pragma once

// What worker threads are asked to do and how they report back, and the state of a command-line run.

#include "core/model_types.h"
#include "core/row_transport.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TPersistent;
class TProjectListItem;

enum TCUAction {
    taTestConnect, taLoadDatabases, taLoadServers, taLoadSchemaNames, taSchemaRunProject, taDataRunProject,
    taLoadSchema, taLoadData, taStopData, taComplexDepend, taServerDefaults, taLoadDataSchema, taGenDataScript,
    taFreeObject, taListObjects
};

enum TEventTypeItem {
    etiConnect, etiDBList, etiServerList, etiSchemaList, etiLoadSchema, etiRunProject, etiLoadData,
    etiLoadProjectData, etiLoadMessage, etiLoadDataMsg, etiComplexDepend, etiServerDefaults, etiLoadDataSchema,
    etiGenDataScript
};

enum TConnectStatus { csOK, csError, csNotSupported, csUnknown };
enum TRunStatus { rsOK, rsError, rsNotSupported, rsUnknown, rsConnecting, rsProgress, rsConnectDone, rsCancel };
enum TConnectSide { csiSource, csiTarget };

// Callbacks of the calling form, called on the main thread.
using TConnectEvent = std::function<void(TPersistent* CallForm, TConnectStatus Status, const QString& Msg)>;
using TDBEvent = std::function<void(TPersistent* CallForm, const QString& DBList, TConnectStatus Status)>;
using TLoadComplete = std::function<void(int ProjectItemID, TPersistent* NewItem, TConnectSide Side,
                                         TRunStatus Status, const QString& Msg, TErrorState ErrorState)>;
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
// Project names given on the command line (lower-cased, quotes removed). Main thread only, as is the run list.
QStringList& CLIProjectNames();
// Safe from any thread.
bool CommandLineMode();
void SetCommandLineMode(bool Value);
// The project list entries whose command-line runs have not finished.
void AddCLIItem(TProjectListItem* Item);
bool IsCLIItem(const TProjectListItem* Item);
void RemoveCLIItem(const TProjectListItem* Item);
const QList<TProjectListItem*>& CLIRunList();
