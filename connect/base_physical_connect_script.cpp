#include "connect/base_physical_connect.h"

#include "core/base/errors.h"
#include "core/script/script_exec.h"
#include "core/settings/base_connection.h"
#include "platform/dac/db_connection.h"
#include "platform/dac/db_error.h"
#include "platform/dac/db_query.h"
#include "platform/os/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <utility>

namespace {

// The splitter's progress message while it groups DML statements.
const QString KBatchProgress = QStringLiteral("rows of a batch DML statement");

bool GoesOn(int Status) {
    return Status != dsPleaseStop && Status != dsPause;
}

// The comment lines a batch starts with; the statement after them is not copied.
QStringList LeadingComments(QStringView Script) {
    QStringList Lines;
    qsizetype At = 0;
    while (At < Script.size()) {
        qsizetype End = Script.indexOf(u'\n', At);
        if (End < 0) End = Script.size();
        const QStringView Line = Script.mid(At, End - At).trimmed();
        At = End + 1;
        if (Line.isEmpty()) continue;
        if (!Line.startsWith(u"--")) break;
        Lines << Line.toString();
    }
    return Lines;
}

// A short batch's statement without its comments, trailing semicolon and letter case; empty for a long one.
QString ShortStatement(QStringView Script) {
    if (Script.size() > 400) return QString();
    QStringList Lines;
    for (const QStringView L : Script.split(u'\n')) {
        const QStringView T = L.trimmed();
        if (!T.isEmpty() && !T.startsWith(u"--")) Lines << T.toString();
    }
    QString S = Lines.join(u' ').simplified().toLower();
    if (S.endsWith(u';')) S.chop(1);
    return S.trimmed();
}

// A file of the tail's statements next to the script (or in the temporary folder for a script not read from a
// file), under a name no earlier run took.
QString FreeTailFileName(const QString& ScriptFile) {
    const QFileInfo Script(ScriptFile);
    const QString Folder = ScriptFile.isEmpty() ? QDir::tempPath() : Script.absolutePath();
    const QString Base = ScriptFile.isEmpty() ? QStringLiteral("script") : Script.completeBaseName();
    QString Name = QDir(Folder).filePath(Base + QStringLiteral("_not_run.sql"));
    for (int N = 2; QFileInfo::exists(Name); ++N)
        Name = QDir(Folder).filePath(QStringLiteral("%1_not_run_%2.sql").arg(Base).arg(N));
    return Name;
}

// The statements as a script of the language runs them again: a MySQL statement with semicolons of its own inside
// a DELIMITER pair, a SQL Server batch ended by GO, an Oracle block by a slash.
QString RunnableText(TLoadType Lang, const QStringList& Statements) {
    QString R;
    for (QString S : Statements) {
        if (Lang == ltSQLServer) {
            R += S + QStringLiteral("\nGO\n");
        } else if (Lang == ltOracle) {
            R += S + QStringLiteral("\n/\n");
        } else {
            while (S.endsWith(u';'))
                S = S.chopped(1).trimmed();
            if (!S.contains(u';')) {
                R += S + QStringLiteral(";\n");
                continue;
            }
            QString Delimiter = QStringLiteral("$$");
            for (const char* Other : {"//", ";;", "$$$$", "@@@@"})
                if (S.contains(Delimiter)) Delimiter = QString::fromLatin1(Other);
            R += QStringLiteral("DELIMITER %1\n%2\n%1\nDELIMITER ;\n").arg(Delimiter, S);
        }
    }
    return R;
}

// The triggers the statements create, as they name them.
QStringList TriggersCreated(const QStringList& Statements) {
    static const QRegularExpression Create(
        QStringLiteral(
            R"(\bCREATE\b[^;]*?\bTRIGGER\s+((?:`[^`]*(?:``[^`]*)*`|\[[^\]]*\]|"[^"]*"|[\w$.]+)(?:\.(?:`[^`]*`|\[[^\]]*\]|"[^"]*"|[\w$]+))?))"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList Names;
    for (const QString& S : Statements)
        if (const QRegularExpressionMatch M = Create.match(S); M.hasMatch()) Names << M.captured(1);
    return Names;
}

// What a kept file holds: the statements, after a line that says what they are for.
QByteArray KeptText(TLoadType Lang, const QStringList& Statements) {
    return (QStringLiteral("-- The closing section of a script run that ended before it ran it whole: run it to put "
                           "back what the script took off.\n") +
            RunnableText(Lang, Statements))
        .toUtf8();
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
    RunScript([&](TScriptExec2& Exec) { Exec.LoadFromFile(Filename); }, Filename);
    return true;
}

void TBasePhysicalConnect::RunScript(const std::function<void(TScriptExec2&)>& LoadScript, const QString& ScriptFile) {
    FRunFile = ScriptFile;
    FRunLoad = &LoadScript;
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
        FRun = {};
        QExec = CreateSQL();
        QOpenQry = CreateQuery();
        LoadScript(*FScriptExec);
        FScriptExec->ExecDelimiter = ExecDelim;
        if (TailMissing())
            throw EZelvoError(QStringLiteral("The script %1was cut short: it announces a closing section that is "
                                             "not there. Nothing of it was run")
                                  .arg(ScriptFile.isEmpty() ? QString() : ScriptFile + QLatin1Char(' ')));
        FScriptExec->ProcessScript();
        FScriptExec->Finish();
        FScriptExec.reset();
        ReleaseRunComponents();
        EndLostRun();
        // The tail ran after a stop: the run still ends as stopped.
        if (FRun.Cancelled) FErrorMsg = QStringLiteral("Cancelled by user");
        FRun.KeptNote.reset();
        FRunLoad = nullptr;
        TDataStatus Status = dsDone;
        if (OnDataComplete) OnDataComplete(this, 0, Status, nullptr);
    } catch (const std::exception& E) {
        // the worker tells a failed run by ErrorMsg alone
        FErrorMsg = ExceptionText(E);
        if (FErrorMsg.isEmpty()) FErrorMsg = QStringLiteral("The script run failed");
        if (!FRun.KeptFile.isEmpty()) FErrorMsg += QStringLiteral(". ") + KeptTailMessage();
        FRun.KeptNote.reset();
        FRunLoad = nullptr;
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
            LogSkipped("closing the script run's query", std::current_exception());
        }
        QOpenQry.reset();
    }
    if (QExec) {
        try {
            QExec->Connection().Close();
        } catch (...) {
            // Teardown: the run's outcome is set; the next use opens the connection afresh.
            LogSkipped("closing the script run's connection", std::current_exception());
        }
        QExec.reset();
    }
}

bool TBasePhysicalConnect::StopsRun() {
    if (FRun.InTail) return false;
    if (!FRun.TailAhead) return true;
    FRun.SkipToTail = true;
    return false;
}

void TBasePhysicalConnect::AbandonBlock(int RowsProcessed) {
    FRun.BlockOpen = false;
    FRun.SkipBlock = true;
    QString Failure;
    try {
        QExec->SetText(QStringLiteral("ROLLBACK"));
        QExec->Execute();
    } catch (const std::exception& E) {
        Failure = ExceptionText(E);
    }
    QString Msg = QStringLiteral("The block was rolled back at its first error; its statements up to its end were "
                                 "not run");
    if (!Failure.isEmpty()) {
        Msg = QStringLiteral("The block could not be rolled back: %1").arg(Failure);
    } else if (RollbackLeftChanges()) {
        // MyISAM, or Aria without transactions: the ROLLBACK took nothing back.
        Msg = QStringLiteral("The block stopped at its first error, but its table keeps no transaction: the %1 "
                             "row(s) written before the error stay; its statements up to its end were not run")
                  .arg(FRun.BlockRows);
    }
    int Status = Failure.isEmpty() ? dsPrint : dsError;
    SetExecRow(Msg, Failure.isEmpty() ? 0 : 1, RowsProcessed, Status);
}

void TBasePhysicalConnect::DoRunScript(void*, const QString& Script, bool Select, bool& Continue, int RowsProcessed,
                                       QString& ErrMsg) {
    Trace(1828);
    if (DataLoadFailed) {
        Continue = false;
        return;
    }
    const QStringList Comments = LeadingComments(Script);
    if (Comments.contains(KScriptTailAhead)) FRun.TailAhead = true;
    if (Comments.contains(KScriptTailStart)) {
        FRun.InTail = true;
        FRun.SkipToTail = FRun.SkipBlock = FRun.BlockOpen = false;
    }
    if (FRun.SkipToTail) return;
    // Triggers never dropped are not created again.
    if (FRun.InTail && FRun.NoneDropped && !TriggersCreated({Script}).isEmpty()) return;
    if (FRun.TailLost) {
        // Another session would lack the script's settings: the tail's rest is kept, not run.
        FRun.TailUnrun << Script.trimmed();
        return;
    }
    if (!FRun.InTail && CheckCancelled()) {
        FRun.Cancelled = true;
        Continue = !StopsRun();
        return;
    }
    const QString Word = ShortStatement(Script);
    if (FRun.SkipBlock) {
        if (Word == u"commit") FRun.SkipBlock = false;
        return;
    }
    // A lost session ends the body at its statement; the tail, if any, runs on a new one.
    const auto EndsAtLoss = [&] {
        if (!FRun.SessionLost || FRun.InTail) return false;
        Continue = !FRun.TailAhead ? false : (FRun.SkipToTail = true, true);
        return true;
    };
    FRun.Line = RowsProcessed;
    if (Select) {
        if (!OpenQuery(Script)) FSelects.clear();
        EndsAtLoss();
        return;
    }
    if (!FRun.InTail && FRun.TailAhead && FRun.KeptFile.isEmpty() && !FRun.NoneDropped &&
        Word.startsWith(u"drop trigger") && !KeepTail()) {
        // Without a kept copy of what restores them, the triggers stay: the body ends here, the tail runs.
        FRun.NoneDropped = true;
        Continue = !StopsRun();
        return;
    }
    FErrorMsg.clear();
    Continue = ExecuteQuery(Script, RowsProcessed);
    ErrMsg = FErrorMsg;
    if (FRun.InTail && FErrorMsg.isEmpty()) FRun.Restored << TriggersCreated({Script});
    if (EndsAtLoss()) return;
    if (!FErrorMsg.isEmpty()) {
        // Nothing of a block is kept when part of it failed.
        if (FRun.BlockOpen && !FRun.InTail) AbandonBlock(RowsProcessed);
    } else if (Word == u"start transaction") {
        FRun.BlockOpen = true;
        FRun.BlockRows = 0;
    } else if (FRun.BlockOpen && FLastChanged > 0) {
        FRun.BlockRows += FLastChanged;
    } else if (Word == u"commit" || Word == u"rollback") {
        FRun.BlockOpen = false;
    }
    if (!Continue) Continue = !StopsRun();
}

void TBasePhysicalConnect::DoPrint(void*, const QString& Statement, bool InIfBlock, bool& Continue, int RowsProcessed) {
    Trace(1825);
    if (FRun.SkipToTail || FRun.SkipBlock) return;
    if (!FRun.InTail && CheckCancelled()) {
        FRun.Cancelled = true;
        Continue = !StopsRun();
        return;
    }
    int Status = Statement.contains(KBatchProgress) ? dsBatchPrint : dsPrint;
    // a message inside an IF block is not shown
    if (!InIfBlock) SetExecRow(Statement, 0, RowsProcessed, Status);
    Continue = GoesOn(Status) || !StopsRun();
}

void TBasePhysicalConnect::DoScriptError(void*, const QString& AErrorMsg, const QString&, bool& Continue,
                                         int RowsProcessed) {
    Trace(1829);
    int Status = dsError;
    SetExecRow(AErrorMsg, 1, RowsProcessed, Status);
    Continue = GoesOn(Status) || !StopsRun();
}

bool TBasePhysicalConnect::SessionGone(const std::exception& E) const {
    const auto* D = dynamic_cast<const EDbError*>(&E);
    if (!D) return false;
    switch (D->Kind()) {
    case TDbErrorKind::Lost:
    case TDbErrorKind::Connect:
        return true;
    case TDbErrorKind::Timeout:
        // A provider that keeps its session past a time-out goes on with it.
        return QExec && !QExec->Connection().Connected();
    default:
        return false;
    }
}

void TBasePhysicalConnect::NoteSessionLoss(const std::exception& E, const QString& Statement, int Line) {
    if (!FScriptExec || !SessionGone(E)) return;
    if (FRun.InTail) {
        FRun.TailLost = true;
        FRun.TailUnrun << Statement.trimmed();
        return;
    }
    if (FRun.SessionLost) return;
    FRun.SessionLost = true;
    const auto* D = dynamic_cast<const EDbError*>(&E);
    const bool NeverOpen = D && D->Kind() == TDbErrorKind::Connect;
    FRun.LostAt = QStringLiteral("The connection to the server %1 at line %2: %3. The script stopped there; no later "
                                 "statement ran")
                      .arg(NeverOpen ? QStringLiteral("could not be opened") : QStringLiteral("was lost"))
                      .arg(Line + 1)
                      .arg(ExceptionText(E));
    if (FRun.TailAhead) FRun.LostAt += QStringLiteral(" but its closing section, on a new connection");
    int Status = dsError;
    SetExecRow(FRun.LostAt, 1, Line, Status);
}

void TBasePhysicalConnect::ScanBatches(const std::function<bool(const QString&)>& Each) const {
    TScriptExec2 Scan;
    Scan.OnRunScript = [&](auto*, const QString& Script, bool, bool& Continue, int, QString&) {
        Continue = Each(Script);
    };
    Scan.OnPrint = [](auto*, const QString&, bool, bool&, int) {};
    Scan.OnScriptError = [](auto*, const QString&, const QString&, bool&, int) {};
    Scan.SetLang(FScriptExec->Lang);
    Scan.MaxDMLBuffer = FScriptExec->MaxDMLBuffer;
    (*FRunLoad)(Scan);
    Scan.ExecDelimiter = ExecDelim;
    Scan.ProcessScript();
    Scan.Finish();
}

QStringList TBasePhysicalConnect::TailStatements() const {
    QStringList Tail;
    ScanBatches([&](const QString& Script) {
        if (!Tail.isEmpty() || LeadingComments(Script).contains(KScriptTailStart)) Tail << Script.trimmed();
        return true;
    });
    return Tail;
}

bool TBasePhysicalConnect::TailMissing() const {
    bool First = true, Announced = false, Found = false;
    ScanBatches([&](const QString& Script) {
        const QStringList Comments = LeadingComments(Script);
        if (std::exchange(First, false)) Announced = Comments.contains(KScriptTailAhead);
        Found = Comments.contains(KScriptTailStart);
        return Announced && !Found;
    });
    return Announced && !Found;
}

bool TBasePhysicalConnect::KeepTail() {
    QString Error;
    QString File;
    try {
        FRun.Tail = TailStatements();
        FRun.KeptTriggers = TriggersCreated(FRun.Tail);
        if (FRun.KeptTriggers.isEmpty()) return true;
        File = FreeTailFileName(FRunFile);
        if (WriteWholeFile(File, KeptText(FScriptExec->Lang, FRun.Tail), Error)) {
            FRun.KeptFile = File;
            FRun.KeptNote = std::make_unique<TCutRunNote>(KeptTailMessage().toStdString());
            return true;
        }
    } catch (const std::exception& E) {
        Error = ExceptionText(E);
    }
    int Status = dsError;
    SetExecRow(QStringLiteral("The triggers %1 were not taken off: the statements that restore them could not be "
                              "written to %2 (%3). The script stopped there")
                   .arg(FRun.KeptTriggers.join(u", "), File, Error),
               1, FRun.Line, Status);
    return false;
}

QString TBasePhysicalConnect::KeptTailMessage() const {
    QStringList Missing;
    for (const QString& T : FRun.KeptTriggers)
        if (!FRun.Restored.contains(T)) Missing << T;
    return QStringLiteral("The triggers %1 were not created again: the statements that restore them are kept in %2")
        .arg(Missing.join(u", "), FRun.KeptFile);
}

void TBasePhysicalConnect::EndLostRun() {
    QStringList Unrun = FRun.TailUnrun;
    if (!FRun.KeptFile.isEmpty() && Unrun.isEmpty()) {
        // The tail ran to its end: what a failed create leaves is kept, the triggers created again are not.
        for (const QString& S : FRun.Tail) {
            const QStringList Created = TriggersCreated({S});
            if (!Created.isEmpty() && FRun.Restored.contains(Created.first())) continue;
            Unrun << S;
        }
        if (TriggersCreated(Unrun).isEmpty()) {
            // every trigger is back
            QFile::remove(FRun.KeptFile);
            FRun.KeptFile.clear();
            Unrun.clear();
        }
    }
    if (!FRun.SessionLost && Unrun.isEmpty()) return;
    QString Msg = FRun.SessionLost ? FRun.LostAt : QString();
    if (!Unrun.isEmpty()) {
        const QString File = FRun.KeptFile.isEmpty() ? FreeTailFileName(FRunFile) : FRun.KeptFile;
        const TLoadType Lang = FConnectInfo ? FConnectInfo->LoadType() : ltSQLServer;
        QString Error;
        const bool Kept = WriteWholeFile(File, KeptText(Lang, Unrun), Error);
        const QStringList Triggers = TriggersCreated(Unrun);
        QString What = Triggers.isEmpty()
                           ? QStringLiteral("The script's closing section could not run")
                           : QStringLiteral("The triggers %1 were not created again").arg(Triggers.join(u", "));
        // A kept file that could not be written again still holds the whole tail.
        What += Kept || !FRun.KeptFile.isEmpty()
                    ? QStringLiteral(": the statements that restore them are kept in %1").arg(File)
                    : QStringLiteral(": the statements that restore them could not be written to %1 (%2); they "
                                     "follow:\n%3")
                          .arg(File, Error, RunnableText(Lang, Unrun));
        Msg = Msg.isEmpty() ? What : Msg + QStringLiteral(". ") + What;
        int Status = dsError;
        SetExecRow(What, 1, 0, Status);
    }
    FErrorMsg = Msg;
}
