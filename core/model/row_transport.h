#pragma once

// The row transport of data loads: what a physical connection hands to its data loader, for all server kinds.

#include <QString>
#include <QVector>
#include <functional>

enum TDataStatus {
    dsError,
    dsHeader,
    dsRow,
    dsDone,
    dsStopped,
    dsExecute,
    dsPrint,
    dsPleaseStop,
    dsPause,
    dsBreak,
    dsBreakList,
    dsBreakInfo,
    dsSuspendTable,
    dsBatchPrint
};

// One column of a result.
struct TDataHeader {
    qint32 ColPos = 0;
    QString ColName;
    qint32 ColType = 0;
    qint32 ColSize = 0;
    qint32 ColDecimal = 0;
    qint32 DisplayWidth = 0;
};

struct TRowHeader {
    QVector<TDataHeader> ColHeader;
    QString SQLConnect;
};
using PHeaderData = TRowHeader*;

struct TColData {
    QString Text;
};

struct TRowData {
    QVector<TColData> ColData;
    qint32 Status = 0;
    qint32 RowNum = 0;
};
using PRowData = TRowData*;

// Sender is the object that raises the event.
using TDataLoadEvent = std::function<void(void* Sender, PRowData Data, int RowsProcessed, TDataStatus& Status)>;
using TDataHeaderEvent = std::function<void(void* Sender, PHeaderData Header, TDataStatus& Status)>;
using TDataExecuteEvent =
    std::function<void(void* Sender, const QString& Msg, int RowsProcessed, TDataStatus& Status, void* PtrRowData)>;
using TDataPrintEvent = std::function<void(void* Sender, const QString& Statement, int RowsProcessed,
                                           TDataStatus& Status, void* PtrRowData)>;
using TDataErrorEvent = std::function<void(void* Sender, const QString& ErrorMsg, int RowsProcessed,
                                           TDataStatus& Status, void* PtrRowData)>;
using TDataLoadCompleteEvent =
    std::function<void(void* Sender, int RowsProcessed, TDataStatus& Status, void* PtrRowData)>;
