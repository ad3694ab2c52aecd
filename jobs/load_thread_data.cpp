// The data compare run and the data script on the worker.

#include "jobs/load_thread.h"

#include "connect/base_load.h"
#include "connect/base_physical_connect.h"
#include "core/base/errors.h"
#include "core/model/alert_list.h"
#include "core/model/base_list.h"
#include "core/model/schema.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "core/settings/base_connection.h"
#include "core/settings/system_settings.h"
#include "platform/dac/oracle_client.h"

#include <mutex>
#include <optional>

namespace {

TCvtTo CvtOf(TLoadType Kind) {
    switch (Kind) {
    case ltOracle:
        return cvtOracle;
    case ltMySQL:
        return cvtMySQL;
    default:
        return cvtSQLSvr;
    }
}

std::mutex& FactoryLock() {
    static std::mutex lock;
    return lock;
}

TDataWorkFactory& Factory() {
    static TDataWorkFactory factory;
    return factory;
}

bool Switch(const TDataCompareProject& P, int Index) {
    return Index < P.InitialSelection.size() && P.InitialSelection.at(Index) == QLatin1Char('X');
}

int SelectedTables(const TDC_Tables* Tables) {
    int n = 0;
    for (int i = 0; Tables && i < Tables->Count(); ++i)
        if (Tables->GetItem(i)->ReadSelected()) ++n;
    return n;
}

} // namespace

void ReaderConversions(TLoadType Source, TLoadType Target, TCvtTo& SourceCvt, TCvtTo& TargetCvt) {
    TargetCvt = CvtOf(Source);
    SourceCvt = Source == Target ? cvtNone : CvtOf(Target);
}

void SetDataWorkFactory(TDataWorkFactory Value) {
    std::lock_guard guard(FactoryLock());
    Factory() = std::move(Value);
}

const TDataWorkFactory& DataWorkFactory() {
    std::lock_guard guard(FactoryLock());
    return Factory();
}

void TLoadThread::FailDataRun(const QString& Msg) {
    FErrorMsg = Msg;
    FReturnValue = 0;
}

// Why the data run failed on Side; the failure of the one Oracle client that both sides of that kind load is both
// sides'.
QString TLoadThread::DataSideFailure(TConnectSide Side, const QString& Msg) const {
    const bool Shared = FConnection && FTgtConnection && FConnection->LoadType() == FTgtConnection->LoadType() &&
                        IsOracleClientFailure(Msg.trimmed());
    return SideFailureText(Side, Msg, Shared);
}

bool TLoadThread::LoadDataSide(bool Target) {
    TBasePhysicalConnect* phys = Target ? TgtPhysicalConnect.get() : PhysicalConnect.get();
    TBaseConnection* conn = Target ? FTgtConnection.get() : FConnection.get();
    const auto failed = [&](const QString& Msg) {
        FailDataRun(DataSideFailure(Target ? csiTarget : csiSource, Msg));
        return false;
    };
    if (!CreateLoader(Target)) return failed(FErrorMsg);
    EventMessage(Target ? QStringLiteral("Loading target schema...") : QStringLiteral("Loading source schema..."),
                 rsProgress, 1, 0, 0);
    if (!FLoad->LoadDataSchema()) return failed(LoaderFailure(*FLoad));
    if (Terminated()) return false;
    std::unique_ptr<TSchema> loaded = FLoad->TakeSchema();
    if (!loaded) return failed(FLoad->ErrorMsg());
    if (Target) {
        EventMessage(QStringLiteral("Mapping Schema..."), rsProgress, 1, 0, 0);
        Schema = std::move(loaded);
        DependencyAnalysis();
        EventMessage(QStringLiteral("Mapping Schema Complete..."), rsProgress, 1, 0, 0);
        if (Terminated()) return false;
        loaded = std::move(Schema);
    }
    if (conn->LoadType() == ltMySQL) phys->Set_MaxPacket();
    loaded->MaxPacketSize = phys->MaxPacketSize;
    // Triggers an earlier run took off and could not put back: a file restores them, once they are all back it goes.
    if (Target && SysSettings && loaded->SchemaAlerts())
        for (const QString& Warning : phys->SeeToKeptFiles(SysSettings->ReadScriptfolder()))
            loaded->SchemaAlerts()->AddAlert(esWarning, QStringLiteral("Triggers"), Warning, otTrigger);
    if (Target)
        FDataProject->SetTargetDataSchema(loaded.release());
    else
        FDataProject->SetSourceDataSchema(loaded.release());
    MoveTraceFrom(FLoad->THLog);
    std::lock_guard guard(FPhysicalLock);
    FLoad.reset();
    return true;
}

void TLoadThread::DataRunProject() {
    Trace(1653);
    FReturnValue = 0;
    if (!FDataProject || dynamic_cast<const TSnapshotConnection*>(FConnection.get()) || !FConnection) return;
    // With one login on both sides only the side tells the user which password to fix.
    for (const bool target : {false, true}) {
        if (!ConnectionTest(target)) return FailDataRun(DataSideFailure(target ? csiTarget : csiSource, FErrorMsg));
        FReturnValue = 0;
        if (Terminated()) return;
    }
    Trace(1656);
    if (!PhysicalConnect) return FailDataRun(QStringLiteral("No Source Physical Connection Object"));
    if (!TgtPhysicalConnect) return FailDataRun(QStringLiteral("No Target Physical Connection Object"));
    const TDataWorkFactory& factory = DataWorkFactory();
    if (!factory.CreateEngine || !factory.CreateMapper)
        return FailDataRun(QStringLiteral("Data compare is not available in this build"));
    PhysicalConnect->WriteObjFilter(FObjFilter);
    PhysicalConnect->WriteColFilter(FColFilter);
    TgtPhysicalConnect->WriteObjFilter(FObjFilter);
    TgtPhysicalConnect->WriteColFilter(FColFilter);
    {
        std::unique_ptr<TDataCompareWork> engine =
            factory.CreateEngine(*FDataProject, *PhysicalConnect, *FConnection, *TgtPhysicalConnect, *FTgtConnection,
                                 LoadOptions.get(), *SysSettings);
        if (!engine) return FailDataRun(QStringLiteral("Data compare is not available in this build"));
        ReaderConversions(FConnection->LoadType(), FTgtConnection->LoadType(), engine->SourceCvt, engine->TargetCvt);
        std::lock_guard guard(FPhysicalLock);
        FDataCompare = std::move(engine);
    }
    if (Terminated()) return;
    FDataCompare->OnProcess = [this](const QString& Msg, int Cur, int Total, TDataStatus& Status) {
        Status = DataMessage(Msg, Status, 2, Cur, Total);
    };
    {
        std::lock_guard guard(FDataLock);
        FHasDataEvent = true;
    }
    const bool undefined = FDataProject->Undefined;
    // The side whose load is under way; none once both are loaded.
    std::optional<TConnectSide> loading = csiSource;
    try {
        if (!LoadDataSide(false) || Terminated()) return;
        loading = csiTarget;
        if (!LoadDataSide(true) || Terminated()) return;
        loading.reset();
        FDataProject->Undefined = undefined;
        MapAndCompare();
    } catch (const std::exception& E) {
        FailDataRun(loading ? DataSideFailure(*loading, ExceptionText(E)) : ExceptionText(E));
        FDataProject->SetSourceDataSchema(nullptr);
        FDataProject->SetTargetDataSchema(nullptr);
        FDataCompare->Tables = nullptr;
    }
}

void TLoadThread::MapAndCompare() {
    TDataCompareProject& project = *FDataProject;
    std::unique_ptr<TDataMapperWork> mapper = DataWorkFactory().CreateMapper(project);
    mapper->SetSrcMapNotAvail();
    EventMessage(QStringLiteral("Refreshing mapped items"), rsProgress, 1, 0, 0);
    bool failed = true;
    if (!mapper->Map(true)) {
        FailDataRun(QStringLiteral("Table missing, project set to stop on missing table."));
    } else {
        const int mapped = project.MappedTables() ? project.MappedTables()->Count() : 0;
        if (project.UpdateMode() != 2 && Switch(project, TDataCompareProject::AutoNewTables) && mapped == 0)
            mapper->Map(false);
        project.SetSourceDataSchema(nullptr);
        if (FDataCompare->DataAlerts)
            for (qsizetype i = 0; i < mapper->Skipped.size(); ++i)
                FDataCompare->DataAlerts->AddAlert(esWarning, QString(), mapper->Skipped[i], otTable,
                                                   mapper->SkippedTables.value(i));
        TDC_Tables* tables = project.MappedTables();
        // A run that compares nothing says which tables it left out, and why.
        const QString leftOut = mapper->Skipped.isEmpty() ? QString() : u' ' + mapper->Skipped.join(u' ');
        if (!tables || tables->Count() == 0) {
            FailDataRun(
                (project.ShownSettings
                     ? QStringLiteral("Has the schema changed? Nothing found to Data Compare.")
                     : QStringLiteral("Nothing found to Data Compare. Try editing the project and Select Tables.")) +
                leftOut);
        } else if (SelectedTables(tables) == 0) {
            FailDataRun(QStringLiteral("There are tables available but nothing selected. Edit project.") + leftOut);
        } else if (!Terminated()) {
            TDataCompareWork& engine = *FDataCompare;
            engine.Tables = tables;
            engine.StoreDiffData = project.StoreDiffData;
            engine.StoreInSourceData = project.StoreInSourceData;
            engine.StoreInTargetData = project.StoreInTargetData;
            engine.StoreIdenticalData = project.StoreIdenticalData;
            engine.SelectAll = Switch(project, TDataCompareProject::Selection_CheckAll);
            engine.SelectSource = !Switch(project, TDataCompareProject::Selection_RCSource);
            engine.SelectTarget = !Switch(project, TDataCompareProject::Selection_RCTarget);
            engine.SelectDifference = !Switch(project, TDataCompareProject::Selection_RCDiff);
            EventMessage(QStringLiteral("Starting Compare..."), rsProgress, 1, 0, 0);
            const TDataStatus result = engine.Compare();
            // A stopped compare ends without a result.
            if (result != dsError && !Stopping() && !engine.StopCompare) {
                FReturnValue = 1;
                failed = false;
            } else {
                FailDataRun(Stopping() || engine.StopCompare ? QString() : engine.FatalErrorMsg);
            }
        }
    }
    if (failed) {
        project.SetTargetDataSchema(nullptr);
        FDataCompare->Tables = nullptr;
    }
}

bool TLoadThread::DeliverDataResult(const QString& MethodName, TRunStatus Status, const QString& Msg) {
    const TConnectSide side = FIsTarget ? csiTarget : csiSource;
    std::unique_ptr<TBaseList> results;
    TPersistent *item = nullptr, *map = nullptr, *schema = nullptr;
    TErrorState es = esFatal;
    if (FDataCompare && Status == rsOK && FDataProject) {
        if (FDataCompare->DataAlerts && FDataCompare->DataAlerts->Count() > 0 && FDataProject->TargetDataSchema()) {
            TAlertList merged;
            if (FDataProject->TargetDataSchema()->SchemaAlerts())
                merged.AddList(FDataProject->TargetDataSchema()->SchemaAlerts());
            merged.AddList(FDataCompare->DataAlerts);
            FDataProject->TargetDataSchema()->WriteSchemaAlerts(&merged);
        }
        results = FDataCompare->TakeResults();
        item = results.get();
        map = FDataProject->MappedTables();
        schema = FDataProject->TargetDataSchema();
        es = esNone;
    }
    const bool called = CallMethod(MethodName, [&](const TPublishedMethod& M) {
        if (auto* f = std::get_if<TDataLoadComplete>(&M); f && *f)
            (*f)(ProjectItemID, item, map, schema, side, Status, Msg, es);
    });
    if (called && Status == rsOK && FDataProject) {
        // Now the receiver's.
        (void)results.release();
        if (FDataProject->MappedTables() == map) (void)FDataProject->ReleaseMappedTables();
        if (FDataProject->TargetDataSchema() == schema) (void)FDataProject->ReleaseTargetSchema();
    }
    if (FDataCompare) FDataCompare->Tables = nullptr;
    FDataProject.reset();
    return called;
}

void TLoadThread::GenDataScript() {
    Trace(1668);
    FReturnValue = 0;
    const TDataWorkFactory& factory = DataWorkFactory();
    if (!FDataProject || !factory.CreateScript) {
        FErrorMsg = QStringLiteral("Data scripts are not available in this build");
        return;
    }
    try {
        FDataScript = factory.CreateScript(*FDataProject, *SysSettings);
        if (!FDataScript) return;
        FDataScript->OnProcess = [this](const QString& Msg, int Cur, int Total, TDataStatus& Status) {
            Status = DataMessage(Msg, Status, 1, Cur, Total);
        };
        FDataScript->Load();
        FReturnValue = 1;
    } catch (const std::exception& E) {
        FErrorMsg = ExceptionText(E);
        FReturnValue = 0;
    }
}

bool TLoadThread::DeliverScriptResult(const QString& MethodName, const QString& Msg) {
    const TConnectSide side = FIsTarget ? csiTarget : csiSource;
    TRunStatus status = rsOK;
    QString msg = Msg;
    if (FReturnValue == 0 || !FDataScript) {
        status = rsError;
    } else if (!FDataScript->ErrorMsg.isEmpty()) {
        status = rsError;
        msg = FDataScript->ErrorMsg;
    }
    std::unique_ptr<TTextResult> notes;
    TErrorState es = esFatal;
    if (status == rsOK) {
        notes = std::make_unique<TTextResult>();
        if (FDataProject) notes->Lines = FDataProject->Notes;
        msg = FDataScript->ScriptFilename;
        es = esNone;
    }
    TPersistent* item = notes.get();
    const bool called = CallMethod(MethodName, [&](const TPublishedMethod& M) {
        if (auto* f = std::get_if<TLoadComplete>(&M); f && *f) (*f)(ProjectItemID, item, side, status, msg, es);
    });
    if (called) (void)notes.release();
    FDataScript.reset();
    FDataProject.reset();
    return called;
}
