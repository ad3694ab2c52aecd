#pragma once

// The data compare engine, table mapper and data script as the worker drives them. The data compare library
// registers the real ones; without it a data run fails with a clear message.

#include "core/base/model_types.h"
#include "core/model/row_transport.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class TAlertList;
class TBaseConnection;
class TBaseList;
class TBasePhysicalConnect;
class TDataCompareProject;
class TDC_Tables;
class TOptions;
class TSystemSettings;

// What a row reader converts its values to.
enum TCvtTo { cvtNone, cvtSQLSvr, cvtOracle, cvtMySQL };

// The target reader converts to the source's kind; the source reader to the target's kind when they differ.
void ReaderConversions(TLoadType Source, TLoadType Target, TCvtTo& SourceCvt, TCvtTo& TargetCvt);

// Progress of data work; the answer comes back in Status.
using TDataProgress = std::function<void(const QString& Msg, int CurRec, int TotalRec, TDataStatus& Status)>;

class TDataCompareWork {
public:
    virtual ~TDataCompareWork() = default;
    // Comma list of the mapped tables with their states.
    virtual QString ActiveTables() = 0;
    // Entries "state:table"; state 3 skips a table not yet compared, 0 takes the mark back.
    virtual void UpdateTables(const QString& Answer) = 0;
    // The final status; dsError with FatalErrorMsg on failure.
    virtual TDataStatus Compare() = 0;
    // The results; the engine no longer owns them.
    virtual std::unique_ptr<TBaseList> TakeResults() = 0;

    TCvtTo SourceCvt = cvtNone;
    TCvtTo TargetCvt = cvtNone;
    // Lent by the project while the compare runs.
    TDC_Tables* Tables = nullptr;
    bool StoreDiffData = true, StoreInSourceData = true, StoreInTargetData = true, StoreIdenticalData = true;
    bool SelectAll = false, SelectSource = true, SelectTarget = true, SelectDifference = true;
    std::atomic<bool> StopCompare{false};
    TDataProgress OnProcess;
    QString FatalErrorMsg;
    // Alerts of the compare, handed to the target schema; may be null.
    TAlertList* DataAlerts = nullptr;
};

class TDataMapperWork {
public:
    virtual ~TDataMapperWork() = default;
    virtual void SetSrcMapNotAvail() = 0;
    // Maps the project's tables (Update: refresh the mapped ones); false when a table is missing and the project
    // stops on missing tables.
    virtual bool Map(bool Update) = 0;

    // The tables a run cannot compare and leaves out, each with why; the run alerts and logs them. SkippedTables
    // holds the name of each, in the same order.
    QStringList Skipped, SkippedTables;
};

class TDataScriptWork {
public:
    virtual ~TDataScriptWork() = default;
    // Writes the data script; throws on failure.
    virtual bool Load() = 0;

    QString ScriptFilename;
    QString ErrorMsg;
    TDataProgress OnProcess;
};

struct TDataWorkFactory {
    // On the worker's project copy, with the readers of both sides attached to their physical connections.
    std::function<std::unique_ptr<TDataCompareWork>(TDataCompareProject& Project, TBasePhysicalConnect& Source,
                                                    TBaseConnection& SourceConnect, TBasePhysicalConnect& Target,
                                                    TBaseConnection& TargetConnect, TOptions* LoadOptions,
                                                    const TSystemSettings& Settings)>
        CreateEngine;
    std::function<std::unique_ptr<TDataMapperWork>(TDataCompareProject& Project)> CreateMapper;
    std::function<std::unique_ptr<TDataScriptWork>(TDataCompareProject& Project, const TSystemSettings& Settings)>
        CreateScript;
};

void SetDataWorkFactory(TDataWorkFactory Factory);
const TDataWorkFactory& DataWorkFactory();
