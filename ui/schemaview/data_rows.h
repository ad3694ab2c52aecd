#pragma once

// One query run of the schema view: the worker's header and rows, received on the main thread and owned here. The
// worker reaches it by the published names "LoadData" and "LoadDataMsgEvent"; once freed it receives nothing.

#include "core/model/row_transport.h"
#include "jobs/job_caller.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TBaseConnection;
class TBaseObject;
class TProjectListItem;

using TDataRowsEvent = std::function<void(class TDataRows* Sender)>;
// The time a run ended is read from this clock; tests put their own in.
using TDataClock = std::function<QDateTime()>;

class TDataRows : public TJobCaller {
public:
    TDataRows(TProjectListItem* APMItem, TBaseObject* ALoadObject);
    ~TDataRows() override;

    void HandleMessage(TMessageRec&) override {}

    // MaxRows -1: no limit. False when no request was sent (no project item, no password, a failure); the reason
    // went to OnNote.
    bool RunQuery(const QString& Qry, int MaxRows);
    // A run on the given connection with a limit of 10 rows.
    bool ExecQuery(const QString& Qry, TBaseConnection* Connection);
    void LoadData(void* Data, const QString& ErrorMsg, TDataStatus& Status, int RowsProcessed);
    void LoadDataMsgEvent(QString& Msg, int CurRec, int TotalRec, TDataStatus& Status, int RowsProcessed,
                          int ProjectItemID);
    // Detaches the form: no further events, the run counts as not loading.
    void Stopping();
    void Clear();
    // Stepwise runs are not done here.
    void StepQuery(const QString&, const std::function<void()>&) {}

    bool LoadCompleted() const { return FLoadCompleted; }
    QDateTime LastLoaded() const { return FLastLoaded; }
    bool LoadStarted() const { return FLoadStarted; }
    bool LoadedHeader() const { return FLoadedHeader; }
    bool HasExecMsg() const { return FHasExecMsg; }
    bool HasError() const { return FHasError; }
    int RowCount() const { return int(RowList.size()); }
    // The limit the last request carried; -1 none.
    int MaxRows() const { return FMaxRows; }

    TDataRowsEvent OnDone, OnHeader, OnRowUpdate, OnStopped;
    TDataExecuteEvent OnDataExecute;
    TDataPrintEvent OnDataPrint;
    TDataErrorEvent OnDataError;
    // A text for the user (a note of the form).
    std::function<void(const QString&)> OnNote;
    TDataClock Clock;

    std::vector<std::unique_ptr<TRowData>> RowList;
    std::unique_ptr<TRowHeader> PHeader;
    TProjectListItem* CurPMItem = nullptr;
    TBaseObject* LoadObject = nullptr;
    bool StopLoad = false;
    // Sets StopLoad and tells the worker, which then awaits the answer of its next delivery.
    void RequestStopLoad() {
        StopLoad = true;
        RequestStop();
    }

private:
    bool Send(const QString& Qry, int MaxRows, TBaseConnection* Connection);
    void EndRun();

    bool FLoadCompleted = false;
    QDateTime FLastLoaded;
    bool FLoadStarted = false;
    bool FLoadedHeader = false;
    bool FHasExecMsg = false;
    bool FHasError = false;
    int FMaxRows = -1;
    int FRowsInSet = 0;
};

// The state of a stepwise run of the query editor's text.
class TStepData {
public:
    std::function<void(void* Sender, bool HasError, int RowsDone)> OnStep;
    int StartLine = 1;
    bool AtEOQ = false;
    int EndLine = -1;
    bool ReadNext = false;
    bool Active = false;
    TBaseConnection* AConnection = nullptr;
    // The statements of the text, split at its GO lines, and the next one to run.
    QStringList Statements;
    int NextStatement = 0;
};
