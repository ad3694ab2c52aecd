#include "connect/base_physical_connect.h"

#include "core/base/errors.h"
#include "core/script/script_exec.h"
#include "core/settings/base_connection.h"
#include "platform/dac/db_connection.h"
#include "platform/dac/db_error.h"
#include "platform/dac/db_query.h"
#include "platform/os/whole_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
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

// A statement that creates a trigger or switches one on again; the name as written is its first capture.
const QRegularExpression& RestoreExpression() {
    static const QRegularExpression Restore(
        QStringLiteral(
            R"((?:\bCREATE\b[^;]*?\b|^\s*ENABLE\s+)TRIGGER\s+((?:`[^`]*(?:``[^`]*)*`|\[[^\]]*\]|"[^"]*"|[\w$.]+)(?:\.(?:`[^`]*`|\[[^\]]*\]|"[^"]*"|[\w$]+))?))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    return Restore;
}

// The triggers the statements create or switch on again, as they name them.
QStringList TriggersRestored(const QStringList& Statements) {
    QStringList Names;
    for (const QString& S : Statements)
        if (const QRegularExpressionMatch M = RestoreExpression().match(S); M.hasMatch()) Names << M.captured(1);
    return Names;
}

// A statement that takes triggers off for the data (the first is where the tail is kept), or that makes ready a
// trigger's re-creation.
bool TakesTriggersOff(const QString& Word) {
    return Word.startsWith(u"drop trigger") || Word.startsWith(u"disable trigger");
}
bool SetsUpTrigger(const QString& Word) {
    return Word.startsWith(u"set ") || Word.startsWith(u"drop trigger");
}
// What only the run's own session needs: on another, later, it does nothing worth keeping.
bool SessionOnly(const QString& Word) {
    static const char16_t* const Words[] = {u"set ", u"rollback", u"commit", u"select ", u"print ", u"use "};
    return std::any_of(std::begin(Words), std::end(Words), [&](const char16_t* W) { return Word.startsWith(W); });
}

// Statements, a part of Tail in its order, with the statements before and after each trigger's re-creation that
// make it as it was (its settings, the drop of one already there) and restore the session: a cut between them left
// the re-creation alone. Statements not found in Tail come as they are.
QStringList WithTriggerSettings(const QStringList& Tail, const QStringList& Statements) {
    std::vector<bool> Take(size_t(Tail.size()), false);
    qsizetype At = 0;
    for (const QString& S : Statements) {
        const qsizetype Found = Tail.indexOf(S, At);
        if (Found < 0) return Statements;
        Take[size_t(Found)] = true;
        At = Found + 1;
    }
    for (qsizetype I = 0; I < Tail.size(); ++I) {
        if (!Take[size_t(I)] || TriggersRestored({Tail[I]}).isEmpty()) continue;
        for (qsizetype J = I - 1; J >= 0 && SetsUpTrigger(ShortStatement(Tail[J])); --J)
            Take[size_t(J)] = true;
        for (qsizetype J = I + 1; J < Tail.size() && ShortStatement(Tail[J]).startsWith(u"set "); ++J)
            Take[size_t(J)] = true;
    }
    QStringList R;
    for (qsizetype I = 0; I < Tail.size(); ++I)
        if (Take[size_t(I)]) R << Tail[I];
    return R;
}

// A trigger's name as the server knows it: its last part, unquoted.
QString PlainTriggerName(const QString& Name) {
    QString Part;
    QChar Close;
    for (qsizetype I = 0; I < Name.size(); ++I) {
        const QChar C = Name[I];
        if (!Close.isNull()) {
            if (C == Close && Close != u']' && I + 1 < Name.size() && Name[I + 1] == Close) {
                Part += C;
                ++I;
            } else if (C == Close) {
                Close = QChar();
            } else {
                Part += C;
            }
        } else if (C == u'`' || C == u'"') {
            Close = C;
        } else if (C == u'[') {
            Close = u']';
        } else if (C == u'.') {
            Part.clear();
        } else {
            Part += C;
        }
    }
    return Part;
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
        // A script that announces its tail and does not hold it was cut short: run, it would take off what it
        // never puts back.
        FRun.AnnouncedTail = ScanTail(true);
        if (FRun.AnnouncedTail && FRun.AnnouncedTail->isEmpty())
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
    std::exception_ptr Thrown;
    try {
        QExec->SetText(QStringLiteral("ROLLBACK"));
        QExec->Execute();
    } catch (const std::exception& E) {
        Failure = ExceptionText(E);
        Thrown = std::current_exception();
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
    if (!Thrown) return;
    // A link lost here ends the run as anywhere else: a new session would lack the script's settings.
    try {
        std::rethrow_exception(Thrown);
    } catch (const std::exception& E) {
        NoteSessionLoss(E, QStringLiteral("ROLLBACK"), RowsProcessed);
    }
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
    const QString Word = ShortStatement(Script);
    if (FRun.InTail) FRun.SeenTail << Script.trimmed();
    // Triggers never taken off are not created again.
    if (FRun.InTail && FRun.NoneDropped && (!TriggersRestored({Script}).isEmpty() || TakesTriggersOff(Word))) return;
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
    if (!FRun.InTail && FRun.TailAhead && FRun.KeptFile.isEmpty() && !FRun.NoneDropped && TakesTriggersOff(Word) &&
        !KeepTail()) {
        // Without a kept copy of what restores them, the triggers stay: the body ends here, the tail runs.
        FRun.NoneDropped = true;
        Continue = !StopsRun();
        return;
    }
    FErrorMsg.clear();
    Continue = ExecuteQuery(Script, RowsProcessed);
    ErrMsg = FErrorMsg;
    if (FRun.InTail && FErrorMsg.isEmpty()) FRun.Restored << TriggersRestored({Script});
    if (EndsAtLoss()) return;
    if (!FErrorMsg.isEmpty()) {
        // Nothing of a block is kept when part of it failed.
        if (FRun.BlockOpen && !FRun.InTail) {
            AbandonBlock(RowsProcessed);
            if (EndsAtLoss()) return;
        }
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

std::optional<QStringList> TBasePhysicalConnect::ScanTail(bool OnlyAnnounced) const {
    bool First = true, Announced = false;
    QStringList Tail;
    ScanBatches([&](const QString& Script) {
        const QStringList Comments = LeadingComments(Script);
        if (std::exchange(First, false)) Announced = Comments.contains(KScriptTailAhead);
        if (!Tail.isEmpty() || Comments.contains(KScriptTailStart)) Tail << Script.trimmed();
        return Announced || !OnlyAnnounced;
    });
    if (OnlyAnnounced && !Announced) return std::nullopt;
    return Tail;
}

std::optional<QStringList> TBasePhysicalConnect::NamesTheServerGives(const QString& Sql, const QStringList& Names,
                                                                     const char* What) {
    QStringList Present;
    try {
        std::unique_ptr<TDbQuery> Q = CreateQuery();
        const bool WasOpen = Q->Connection().Connected();
        Q->SetText(Sql);
        Q->Open();
        for (; !Q->Eof(); Q->Next())
            if (!Q->Field(0).IsNull())
                if (const QString Name = Q->Field(0).AsString(); Names.contains(Name, Qt::CaseInsensitive))
                    Present << Name;
        Q->Close();
        // as it found it: a script run leaves it closed
        if (!WasOpen) Q->Connection().Close();
    } catch (const std::exception& E) {
        LogSkipped(What, E);
        return std::nullopt;
    }
    return Present;
}

QString TBasePhysicalConnect::ServerIdentity() const {
    return FConnectInfo ? FConnectInfo->ReadServerName() : QString();
}

namespace {

// The line of a kept file that names the database and server it is for.
QString KeptForLine(const QString& Server, const QString& Database) {
    return QStringLiteral("-- For the database %1 on %2").arg(Database, Server);
}

// The triggers a kept file's text restores, in their order, each once.
QStringList TriggersOfKeptText(const QString& Text) {
    QStringList Names;
    for (QRegularExpressionMatchIterator It = RestoreExpression().globalMatch(Text); It.hasNext();)
        if (const QString Name = It.next().captured(1); !Names.contains(Name)) Names << Name;
    return Names;
}

} // namespace

QByteArray TBasePhysicalConnect::KeptText(const QStringList& Statements) const {
    const TLoadType Lang = FConnectInfo ? FConnectInfo->LoadType() : ltSQLServer;
    QStringList All;
    if (const QString Use = UseDatabaseStatement(); !Use.isEmpty()) All << Use;
    All << WithTriggerSettings(FRun.Tail.isEmpty() ? FRun.SeenTail : FRun.Tail, Statements);
    return (QStringLiteral("-- The closing section of a script run that ended before it ran it whole: run it to put "
                           "back what the script took off. It may run again, whatever of it ran before.\n") +
            KeptForLine(ServerIdentity(), FConnectInfo ? FConnectInfo->ReadDatabase() : QString()) + u'\n' +
            RunnableText(Lang, All))
        .toUtf8();
}

QStringList TBasePhysicalConnect::MissingTriggers(const QStringList& Triggers, bool& Asked) {
    QStringList Plain;
    for (const QString& T : Triggers)
        Plain << PlainTriggerName(T);
    const std::optional<QStringList> Present = PresentTriggers(Plain);
    Asked = Present.has_value();
    QStringList Missing;
    for (const QString& T : Triggers)
        if (!Present || !Present->contains(PlainTriggerName(T), Qt::CaseInsensitive)) Missing << T;
    return Missing;
}

QStringList TBasePhysicalConnect::SeeToKeptFiles(const QString& Folder) {
    QStringList Warnings;
    if (Folder.isEmpty() || !FConnectInfo) return Warnings;
    const QString For = KeptForLine(ServerIdentity(), FConnectInfo->ReadDatabase());
    const QDir Dir(Folder);
    for (const QString& Name : Dir.entryList({QStringLiteral("*_not_run*.sql")}, QDir::Files, QDir::Name)) {
        const QString Path = Dir.filePath(Name);
        QFile In(Path);
        if (!In.open(QIODevice::ReadOnly)) continue;
        // What a run keeps is small; a large file of that name is not one.
        const QString Text = QString::fromUtf8(In.read(4 << 20));
        In.close();
        if (Text.section(u'\n', 1, 1).trimmed() != For) continue;
        const QStringList Triggers = TriggersOfKeptText(Text);
        if (Triggers.isEmpty()) continue;
        bool Asked = false;
        const QStringList Missing = MissingTriggers(Triggers, Asked);
        if (Missing.isEmpty()) {
            // every trigger it restores is back
            QFile::remove(Path);
            continue;
        }
        Warnings << QStringLiteral("The triggers %1 that an interrupted data synchronisation took off %2: run %3 to "
                                   "restore them")
                        .arg(Missing.join(u", "),
                             Asked ? QStringLiteral("are still missing") : QStringLiteral("may still be missing"),
                             Path);
    }
    return Warnings;
}

bool TBasePhysicalConnect::WriteNewKeptFile(const QByteArray& Bytes, QString& FileName, QString& Error) const {
    const QFileInfo Script(FRunFile);
    QString Folder = FRunFile.isEmpty() ? (FConnectInfo ? FConnectInfo->KeptFolder : QString()) : Script.absolutePath();
    if (Folder.isEmpty()) Folder = QDir::tempPath();
    // A script not read from a file is named after its run, so that no other run takes or removes its file.
    const QString Base = FRunFile.isEmpty() ? QStringLiteral("script_%1_%2")
                                                  .arg(QDateTime::currentDateTime().toString(u"yyyyMMdd_HHmmss"))
                                                  .arg(QCoreApplication::applicationPid())
                                            : Script.completeBaseName();
    // Created only where no file is: what restores another run's triggers is never written over.
    FileName = CreateFreeFile(
        [&](int N) {
            return QDir(Folder).filePath(N == 1 ? Base + QStringLiteral("_not_run.sql")
                                                : QStringLiteral("%1_not_run_%2.sql").arg(Base).arg(N));
        },
        Error, true);
    if (FileName.isEmpty()) return false;
    if (WriteWholeFile(FileName, Bytes, Error, true)) return true;
    QFile::remove(FileName);
    return false;
}

bool TBasePhysicalConnect::KeepTail() {
    QString Error;
    QString File;
    try {
        // the pass before the run read it already where the script announces it, as generated scripts do
        FRun.Tail = FRun.AnnouncedTail ? *FRun.AnnouncedTail : *ScanTail(false);
        FRun.KeptTriggers = TriggersRestored(FRun.Tail);
        if (FRun.KeptTriggers.isEmpty()) return true;
        if (WriteNewKeptFile(KeptText(FRun.Tail), File, Error)) {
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
    // Said where the server is not asked: at an end that cuts the run.
    return QStringLiteral("The triggers %1 may not have been %2: the statements that restore them are kept in %3")
        .arg(Missing.join(u", "), RestoreWords(), FRun.KeptFile);
}

QString TBasePhysicalConnect::RestoreWords() const {
    // SQL Server's data script switches its triggers off; the others drop and create them.
    return FConnectInfo && FConnectInfo->LoadType() == ltSQLServer ? QStringLiteral("switched on again")
                                                                   : QStringLiteral("created again");
}

void TBasePhysicalConnect::EndLostRun() {
    const QStringList& Tail = FRun.Tail.isEmpty() ? FRun.SeenTail : FRun.Tail;
    // From the statement that could not run on; a tail that ran to its end keeps only the triggers that failed.
    QStringList Unrun = FRun.TailUnrun;
    // Statements a run that took nothing off passed over did not fail.
    if (Unrun.isEmpty() && !FRun.NoneDropped)
        for (const QString& S : Tail)
            if (const QStringList T = TriggersRestored({S}); !T.isEmpty() && !FRun.Restored.contains(T.first()))
                Unrun << S;
    QStringList Triggers = TriggersRestored(Unrun);
    // The server tells which are back (one whose answer was lost, or never taken off); asked only when one may lack.
    bool Asked = false;
    if (!Triggers.isEmpty()) Triggers = MissingTriggers(Triggers, Asked);
    const bool Needed = !Triggers.isEmpty() || std::any_of(Unrun.cbegin(), Unrun.cend(), [](const QString& S) {
        return TriggersRestored({S}).isEmpty() && !SessionOnly(ShortStatement(S)) &&
               !TakesTriggersOff(ShortStatement(S));
    });
    if (!Needed) {
        if (!FRun.KeptFile.isEmpty()) QFile::remove(FRun.KeptFile);
        FRun.KeptFile.clear();
        if (FRun.SessionLost) FErrorMsg = FRun.LostAt;
        return;
    }
    QString File = FRun.KeptFile, Error;
    const QByteArray Text = KeptText(Unrun);
    const bool Kept = File.isEmpty() ? WriteNewKeptFile(Text, File, Error) : WriteWholeFile(File, Text, Error);
    const QString Verb = RestoreWords();
    QString What = Triggers.isEmpty() ? QStringLiteral("The script's closing section could not run")
                   : Asked            ? QStringLiteral("The triggers %1 were not %2").arg(Triggers.join(u", "), Verb)
                           : QStringLiteral("The triggers %1 may not have been %2").arg(Triggers.join(u", "), Verb);
    // A kept file that could not be written again still holds the whole tail.
    What += Kept || !FRun.KeptFile.isEmpty()
                ? QStringLiteral(": the statements that restore them are kept in %1").arg(File)
                : QStringLiteral(": the statements that restore them could not be written to %1 (%2); they "
                                 "follow:\n%3")
                      .arg(File, Error, QString::fromUtf8(Text));
    FRun.KeptFile = File;
    const QString Msg = FRun.SessionLost ? FRun.LostAt + QStringLiteral(". ") + What : What;
    int Status = dsError;
    SetExecRow(What, 1, 0, Status);
    FErrorMsg = Msg;
}
