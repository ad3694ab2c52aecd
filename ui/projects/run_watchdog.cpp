#include "ui/projects/run_watchdog.h"

#include "core/project/message_ids.h"
#include "core/sql/sql_tokenizer.h"
#include "jobs/job_caller.h"

#include <algorithm>
#include <mutex>
#include <thread>

namespace {

// The messages a run in progress sends: its state, its On Completion steps, its scripts and reports.
bool IsRunMessage(int Msg) {
    switch (Msg) {
    case ZM_RunState:
    case ZM_RunEnded:
    case ZM_RunAgain:
    case ZM_OpenScript:
    case ZM_OpenDataScript:
    case ZM_ScriptingState:
    case ZM_ScriptFinished:
    case ZM_ScriptTabClosed:
    case ZM_CompletionStepDone:
    case ZM_CompletionDone:
    case ZM_CompletionStatus:
    case ZM_ReportBuilt:
    case ZM_BulkExport:
    case ZM_SendEmail:
    case ZM_EmailSent:
        return true;
    default:
        return Msg >= ZM_SchemaTreeReport && Msg <= ZM_TargetSnapshot;
    }
}

TLangType LanguageOf(TDbProvider Provider) {
    switch (Provider) {
    case TDbProvider::MySql:
        return ltMYSQL;
    case TDbProvider::Oracle:
        return ltOracle;
    case TDbProvider::SqlServer:
        break;
    }
    return ltSQLSvr;
}

} // namespace

// One check of the statements in flight: each is asked on a thread of its own, which may outlive the watchdog
// (a server that hangs holds its thread until the probe's own bounds end it), so the answers live here; the
// program's end waits for such a thread, or ends without destroying what it uses (DbProbesEnded).
struct TRunWatchdog::TCheck {
    struct TAnswer {
        bool Done = false;
        bool Runs = false;
        QString Why;
    };
    std::vector<TDbStatementInFlight> Statements;
    std::mutex Lock;
    std::vector<TAnswer> Answers;
    QElapsedTimer Clock;
    quint64 Progress = 0; // the watchdog's count when it began
};

TRunWatchdog::TRunWatchdog(int TimeoutMs, std::function<void(const QString&)> Stalled, TProbe Probe, int CheckBoundMs)
    : TMessageReceiver(QStringLiteral("RunWatchdog")), FTimeoutMs(TimeoutMs), FStalled(std::move(Stalled)),
      FProbe(std::move(Probe)), FCheckBoundMs(std::max(CheckBoundMs, 1)), FCalls(MainThreadCallsRun()) {
    if (!FProbe)
        FProbe = [](const TDbStatementInFlight& S, int TimeoutSec, int NoLimitSec, QString& Why) {
            return DbStatementStillRuns(S, TimeoutSec, NoLimitSec, Why);
        };
    FSince.start();
    // A tenth of the time-out, at most a second: the run ends close to its time-out, and looking costs nothing.
    FTimer.setInterval(std::clamp(TimeoutMs / 10, 10, 1000));
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Check(); });
    FTimer.start();
}

TRunWatchdog::~TRunWatchdog() = default;

void TRunWatchdog::HandleMessage(TMessageRec& Message) {
    if (!IsRunMessage(Message.Msg)) return;
    FSince.restart();
    ++FProgress;
}

void TRunWatchdog::Check() {
    if (const quint64 Calls = MainThreadCallsRun(); Calls != FCalls) {
        FCalls = Calls;
        FSince.restart();
        ++FProgress;
    }
    if (FFired) return;
    if (FCheck) {
        // The run moved on while its servers were asked: it is healthy, whatever they answer.
        if (FCheck->Progress != FProgress) {
            FCheck.reset();
            return;
        }
        EndCheck();
        return;
    }
    if (FSince.elapsed() < FTimeoutMs) return;
    std::vector<TDbStatementInFlight> InFlight = DbStatementsInFlight();
    if (InFlight.empty()) {
        Fire(QString());
        return;
    }
    StartCheck(std::move(InFlight));
}

void TRunWatchdog::StartCheck(std::vector<TDbStatementInFlight> InFlight) {
    auto C = std::make_shared<TCheck>();
    C->Statements = std::move(InFlight);
    C->Answers.resize(C->Statements.size());
    C->Progress = FProgress;
    C->Clock.start();
    // The probe's own bounds only end its thread: the check ends at its bound, and a server that answers no
    // sooner is named as one that did not answer.
    const int ProbeSec = (FCheckBoundMs + 999) / 1000 + 5;
    const int NoLimitSec = std::max(1, FTimeoutMs / 1000);
    // Each thread is counted from here, so the program's end knows of it even before it runs.
    for (size_t I = 0; I < C->Statements.size(); ++I)
        std::thread([C, I, Probe = FProbe, ProbeSec, NoLimitSec, Out = std::make_unique<TDbProbeCount>()] {
            QString Why;
            const bool Runs = Probe(C->Statements[I], ProbeSec, NoLimitSec, Why);
            std::lock_guard<std::mutex> Guard(C->Lock);
            C->Answers[I] = {true, Runs, Why};
        }).detach();
    FCheck = std::move(C);
}

void TRunWatchdog::EndCheck() {
    TCheck& C = *FCheck;
    std::vector<TCheck::TAnswer> Answers;
    {
        std::lock_guard<std::mutex> Guard(C.Lock);
        const bool AllDone =
            std::all_of(C.Answers.begin(), C.Answers.end(), [](const TCheck::TAnswer& A) { return A.Done; });
        if (!AllDone && C.Clock.elapsed() < FCheckBoundMs) return;
        Answers = C.Answers;
    }
    const std::vector<TDbStatementInFlight> Now = DbStatementsInFlight();
    QString Doing;
    for (size_t I = 0; I < Answers.size() && Doing.isEmpty(); ++I) {
        const TDbStatementInFlight& S = C.Statements[I];
        if (Answers[I].Done && Answers[I].Runs) continue;
        // A statement whose answer came while the server was asked was healthy after all.
        if (std::none_of(Now.begin(), Now.end(), [&](const TDbStatementInFlight& N) { return N.Key == S.Key; }))
            continue;
        const QString Why =
            Answers[I].Done ? Answers[I].Why
                            : QStringLiteral("the server did not answer within %1 s").arg((FCheckBoundMs + 999) / 1000);
        const QString Side = SideOf ? SideOf(S.Params) : QString();
        // Its literals stay out of the message: a statement may carry a password or the user's data.
        Doing = QStringLiteral("the statement in flight%1 for %2 s, \"%3\": %4")
                    .arg(Side.isEmpty() ? QString() : QStringLiteral(" on the ") + Side)
                    .arg(S.WaitedMs / 1000)
                    .arg(MaskSqlLiterals(S.Sql, LanguageOf(S.Params.Provider), 200), Why);
    }
    FCheck.reset();
    // Every statement in flight still runs at its server: the run waits on them, and is healthy.
    if (Doing.isEmpty()) {
        FSince.restart();
        return;
    }
    Fire(Doing);
}

int TRunWatchdog::LeftOfBoundMs() const {
    return int(std::max<qint64>(0, qint64(FTimeoutMs) + FCheckBoundMs - FSince.elapsed()));
}

void TRunWatchdog::Fire(const QString& Doing) {
    FFired = true;
    FTimer.stop();
    if (FStalled) FStalled(Doing);
}
