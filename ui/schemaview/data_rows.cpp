#include "ui/schemaview/data_rows.h"

#include "core/project/base_project.h"
#include "core/project/project_list.h"
#include "core/settings/base_connection.h"
#include "jobs/control_unit.h"

#include <exception>
#include <thread>

TDataRows::TDataRows(TProjectListItem* APMItem, TBaseObject* ALoadObject)
    : TJobCaller(QStringLiteral("TDataRows")), Clock([] { return QDateTime::currentDateTime(); }), CurPMItem(APMItem),
      LoadObject(ALoadObject) {
    Publish(QStringLiteral("LoadData"),
            TZelvoDataEvent([this](void* Data, const QString& Msg, TDataStatus& Status, int RowsProcessed) {
                LoadData(Data, Msg, Status, RowsProcessed);
            }));
    Publish(QStringLiteral("LoadDataMsgEvent"),
            TLoadDataMsgEvent([this](QString& Msg, int CurRec, int TotalRec, TDataStatus& Status, int RowsProcessed,
                                     int ProjectItemID) {
                LoadDataMsgEvent(Msg, CurRec, TotalRec, Status, RowsProcessed, ProjectItemID);
            }));
}

TDataRows::~TDataRows() {
    Stopping();
    Clear();
}

void TDataRows::Stopping() {
    OnDone = OnHeader = OnStopped = OnRowUpdate = nullptr;
    FLoadStarted = false;
}

void TDataRows::Clear() {
    // Freeing a large result is a pause of its own; the rows are nobody's but this list's, so another thread does it.
    if (RowList.size() >= 10000) {
        std::thread([Rows = std::move(RowList)]() mutable { Rows.clear(); }).detach();
        RowList.clear();
    } else {
        RowList.clear();
    }
    PHeader.reset();
}

void TDataRows::EndRun() {
    FLoadStarted = false;
    FLoadCompleted = true;
    FLastLoaded = Clock ? Clock() : QDateTime::currentDateTime();
    StopLoad = false;
}

void TDataRows::LoadDataMsgEvent(QString&, int, int, TDataStatus& Status, int, int) {
    if (StopLoad) Status = dsPleaseStop;
}

void TDataRows::LoadData(void* Data, const QString& ErrorMsg, TDataStatus& Status, int RowsProcessed) {
    // The worker's last word after a stop request ends the run; ignored, the run would stay loading for ever.
    if (StopLoad && (Status == dsStopped || Status == dsDone) && !FLoadCompleted) {
        EndRun();
        if (OnStopped) OnStopped(this);
        return;
    }
    if (!StopLoad) {
        switch (Status) {
        case dsError: {
            EndRun();
            FHasError = true;
            auto* Row = static_cast<PRowData>(Data);
            const QString Text = Row && !Row->ColData.isEmpty() ? Row->ColData.first().Text : ErrorMsg;
            TDataStatus S = Status;
            if (OnDataError) OnDataError(this, Text, RowsProcessed, S, Data);
            StopLoad = true;
            break;
        }
        case dsHeader:
            FRowsInSet = 0;
            if (auto* H = static_cast<PHeaderData>(Data)) {
                PHeader = std::make_unique<TRowHeader>(*H);
                FLoadedHeader = true;
                if (OnHeader) OnHeader(this);
            }
            break;
        case dsRow:
            if (auto* Row = static_cast<PRowData>(Data)) {
                // Past the limit the worker hands one row more as its sign of a cut; it is not shown.
                if (FMaxRows >= 0 && FRowsInSet >= FMaxRows) break;
                ++FRowsInSet;
                // The delivery's row is ours from the call on.
                RowList.push_back(std::make_unique<TRowData>(std::move(*Row)));
                if (RowList.size() == 100 && OnRowUpdate) OnRowUpdate(this);
            }
            break;
        case dsDone:
        case dsPleaseStop:
            if (!FLoadCompleted) {
                EndRun();
                if (OnDone) OnDone(this);
            } else if (!RowList.empty() && OnRowUpdate) {
                // Rows of a later statement of a run an execute message ended: shown at their end too.
                OnRowUpdate(this);
            }
            break;
        case dsStopped:
            if (!FLoadCompleted) {
                EndRun();
                if (OnStopped) OnStopped(this);
            }
            break;
        case dsExecute:
            if (!FLoadCompleted) {
                EndRun();
                FHasExecMsg = true;
                auto* Row = static_cast<PRowData>(Data);
                const QString Text = Row && !Row->ColData.isEmpty() ? Row->ColData.first().Text : ErrorMsg;
                TDataStatus S = Status;
                if (OnDataExecute) OnDataExecute(this, Text, RowsProcessed, S, Data);
            }
            break;
        case dsPrint: {
            auto* Row = static_cast<PRowData>(Data);
            const QString Text = Row && !Row->ColData.isEmpty() ? Row->ColData.first().Text : ErrorMsg;
            TDataStatus S = Status;
            if (OnDataPrint) OnDataPrint(this, Text, RowsProcessed, S, Data);
            break;
        }
        default:
            break;
        }
    }
    if (StopLoad) Status = dsPleaseStop;
}

bool TDataRows::Send(const QString& Qry, int MaxRows, TBaseConnection* Connection) {
    if (!Connection || !ControlUnitCommand()) {
        if (OnNote) OnNote(QStringLiteral("There is no connection for this query"));
        return false;
    }
    // The worker takes its own copy of the connection with the query in it.
    const QString SavedQuery = Connection->ObjectQuery;
    const TExecScriptAction SavedAction = Connection->ExecScriptAction;
    const int SavedMax = Connection->MaxRecords;
    Connection->ObjectQuery = Qry;
    Connection->ExecScriptAction = esaRunQuery;
    Connection->MaxRecords = MaxRows;
    FMaxRows = MaxRows;
    FRowsInSet = 0;
    FLoadStarted = true;
    StopLoad = false;
    ClearStopRequest();
    FHasError = false;
    bool Sent = false;
    try {
        Sent = ControlUnitCommand()(taLoadData, CurPMItem, Connection, this, nullptr,
                                    {MakeEventRec(etiLoadData, QStringLiteral("LoadData")),
                                     MakeEventRec(etiLoadDataMsg, QStringLiteral("LoadDataMsgEvent"))});
    } catch (const std::exception& E) {
        if (OnNote) OnNote(QString::fromUtf8(E.what()));
    }
    Connection->ObjectQuery = SavedQuery;
    Connection->ExecScriptAction = SavedAction;
    Connection->MaxRecords = SavedMax;
    if (!Sent) FLoadStarted = false;
    return Sent;
}

bool TDataRows::RunQuery(const QString& Qry, int MaxRows) {
    if (!CurPMItem) return false;
    FHasExecMsg = false;
    TBaseConnection* Conn = CurPMItem->RunProject ? CurPMItem->RunProject->ReadSourceConnection() : nullptr;
    if (!CurPMItem->HasSourcePassword()) {
        if (OnNote) OnNote(QStringLiteral("There is no password for this connection"));
        return false;
    }
    return Send(Qry, MaxRows, Conn);
}

bool TDataRows::ExecQuery(const QString& Qry, TBaseConnection* Connection) {
    if (!CurPMItem) return false;
    FHasExecMsg = false;
    return Send(Qry, 10, Connection);
}
