#include "connect/base_physical_connect.h"

#include "core/script/script_exec.h"
#include "core/settings/base_connection.h"
#include "platform/dac/db_connection.h"
#include "platform/dac/db_query.h"

#include <QFileInfo>

namespace {

// The splitter's progress message while it groups DML statements.
const QString KBatchProgress = QStringLiteral("rows of a batch DML statement");

bool GoesOn(int Status) {
    return Status != dsPleaseStop && Status != dsPause;
}

} // namespace

bool TBasePhysicalConnect::ProcessScriptBlock(const QString& Script) {
    Trace(1826);
    RunScript([&](TScriptExec2& Exec) { Exec.Load(Script); });
    return true;
}

bool TBasePhysicalConnect::ProcessScriptFile(const QString& Filename) {
    Trace(1827);
    if (!QFileInfo(Filename).isFile()) {
        FErrorMsg = QStringLiteral("Script File \"%1\" was not found").arg(Filename);
        return true;
    }
    RunScript([&](TScriptExec2& Exec) { Exec.LoadFromFile(Filename); });
    return true;
}

void TBasePhysicalConnect::RunScript(const std::function<void(TScriptExec2&)>& LoadScript) {
    try {
        FScriptExec = std::make_unique<TScriptExec2>();
        // through the virtual handlers, so a subclass may replace them
        FScriptExec->OnRunScript = [this](auto* Sender, const QString& Script, bool Select, bool& Continue,
                                          int RowsProcessed, QString& ErrMsg) {
            DoRunScript(Sender, Script, Select, Continue, RowsProcessed, ErrMsg);
        };
        FScriptExec->OnPrint = [this](auto* Sender, const QString& Statement, bool InIfBlock, bool& Continue,
                                      int RowsProcessed) {
            DoPrint(Sender, Statement, InIfBlock, Continue, RowsProcessed);
        };
        FScriptExec->OnScriptError = [this](auto* Sender, const QString& Msg, const QString& Statement, bool& Continue,
                                            int RowsProcessed) {
            DoScriptError(Sender, Msg, Statement, Continue, RowsProcessed);
        };
        FScriptExec->SetLang(FConnectInfo ? FConnectInfo->LoadType() : ltSQLServer);
        if (MaxPacketSize > 1024) FScriptExec->MaxDMLBuffer = int(MaxPacketSize * 0.9);
        FSelects.clear();
        QExec = CreateSQL();
        QOpenQry = CreateQuery();
        LoadScript(*FScriptExec);
        FScriptExec->ExecDelimiter = ExecDelim;
        FScriptExec->ProcessScript();
        FScriptExec->Finish();
        FScriptExec.reset();
        ReleaseRunComponents();
        TDataStatus Status = dsDone;
        if (OnDataComplete) OnDataComplete(this, 0, Status, nullptr);
    } catch (const std::exception& E) {
        // the worker tells a failed run by ErrorMsg alone
        FErrorMsg = ExceptionText(E);
        if (FErrorMsg.isEmpty()) FErrorMsg = QStringLiteral("The script run failed");
        FScriptExec.reset();
        ReleaseRunComponents();
    }
}

// The run leaves the connection closed; the data-access layer opens it again on next use.
void TBasePhysicalConnect::ReleaseRunComponents() noexcept {
    if (QOpenQry) {
        try {
            QOpenQry->Close();
            QOpenQry->Connection().Close();
        } catch (...) {
            // Teardown: the run's outcome is set; the next use opens the connection afresh.
        }
        QOpenQry.reset();
    }
    if (QExec) {
        try {
            QExec->Connection().Close();
        } catch (...) {
            // Teardown: the run's outcome is set; the next use opens the connection afresh.
        }
        QExec.reset();
    }
}

void TBasePhysicalConnect::DoRunScript(void*, const QString& Script, bool Select, bool& Continue, int RowsProcessed,
                                       QString& ErrMsg) {
    Trace(1828);
    if (DataLoadFailed) {
        Continue = false;
        return;
    }
    if (CheckCancelled()) {
        Continue = false;
        return;
    }
    if (Select) {
        if (!OpenQuery(Script)) FSelects.clear();
        return;
    }
    FErrorMsg.clear();
    Continue = ExecuteQuery(Script, RowsProcessed);
    ErrMsg = FErrorMsg;
}

void TBasePhysicalConnect::DoPrint(void*, const QString& Statement, bool InIfBlock, bool& Continue, int RowsProcessed) {
    Trace(1825);
    if (CheckCancelled()) {
        Continue = false;
        return;
    }
    int Status = Statement.contains(KBatchProgress) ? dsBatchPrint : dsPrint;
    // a message inside an IF block is not shown
    if (!InIfBlock) SetExecRow(Statement, 0, RowsProcessed, Status);
    Continue = GoesOn(Status);
}

void TBasePhysicalConnect::DoScriptError(void*, const QString& AErrorMsg, const QString&, bool& Continue,
                                         int RowsProcessed) {
    Trace(1829);
    int Status = dsError;
    SetExecRow(AErrorMsg, 1, RowsProcessed, Status);
    Continue = GoesOn(Status);
}
