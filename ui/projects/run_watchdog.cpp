#include "ui/projects/run_watchdog.h"

#include "core/project/message_ids.h"
#include "jobs/job_caller.h"
#include "platform/dac/db_in_flight.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// How long the look at a statement's server may take: the main thread waits for it.
constexpr int KProbeTimeoutSec = 10;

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

} // namespace

TRunWatchdog::TRunWatchdog(int TimeoutMs, std::function<void(const QString&)> Stalled)
    : TMessageReceiver(QStringLiteral("RunWatchdog")), FTimeoutMs(TimeoutMs), FStalled(std::move(Stalled)),
      FCalls(MainThreadCallsRun()) {
    FSince.start();
    // A tenth of the time-out, at most a second: the run ends close to its time-out, and looking costs nothing.
    FTimer.setInterval(std::clamp(TimeoutMs / 10, 10, 1000));
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Check(); });
    FTimer.start();
}

void TRunWatchdog::HandleMessage(TMessageRec& Message) {
    if (IsRunMessage(Message.Msg)) FSince.restart();
}

void TRunWatchdog::Check() {
    if (const quint64 Calls = MainThreadCallsRun(); Calls != FCalls) {
        FCalls = Calls;
        FSince.restart();
    }
    if (FFired || FSince.elapsed() < FTimeoutMs) return;
    const std::vector<TDbStatementInFlight> InFlight = DbStatementsInFlight();
    QString Doing;
    for (const TDbStatementInFlight& S : InFlight) {
        QString Why;
        if (DbStatementStillRuns(S, KProbeTimeoutSec, Why)) continue;
        // A statement whose answer came while the server was asked was healthy after all.
        const std::vector<TDbStatementInFlight> Now = DbStatementsInFlight();
        if (std::none_of(Now.begin(), Now.end(), [&](const TDbStatementInFlight& N) { return N.Key == S.Key; }))
            continue;
        // Its literals stay out of the message: a statement may carry a password or the user's data.
        static const QRegularExpression Literal(QStringLiteral("'(?:[^']|'')*'"));
        Doing = QStringLiteral("the statement in flight for %1 s, \"%2\": %3")
                    .arg(S.WaitedMs / 1000)
                    .arg(S.Sql.simplified().replace(Literal, QStringLiteral("'...'")).left(200), Why);
        break;
    }
    // Every statement in flight still runs at its server: the run waits on them, and is healthy.
    if (!InFlight.empty() && Doing.isEmpty()) {
        FSince.restart();
        return;
    }
    FFired = true;
    FTimer.stop();
    if (FStalled) FStalled(Doing);
}
