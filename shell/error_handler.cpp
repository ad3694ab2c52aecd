#include "shell/error_handler.h"

#include "core/base/errors.h"
#include "core/base/usage_trace.h"
#include "core/project/message_bus.h"

#include <cmath>

namespace {

constexpr int CErrorReportID = 99;

} // namespace

qint64 SecondsBetween(double Later, double Earlier) {
    // A few microseconds of slack, so 15 s read back from day fractions are not 14.
    return qint64(std::floor(std::fabs(Later - Earlier) * 86400.0 + 1e-6));
}

TErrorHandler::TErrorHandler(TErrorHandlerHooks Hooks) : FHooks(std::move(Hooks)) {}

void TErrorHandler::GenericError(const QString& Msg) noexcept {
    try {
        if (FHooks.Closing && FHooks.Closing()) return;
        ++TotalErrorCount;
        const double Now = FHooks.Now();
        if (TotalErrorCount > CMaxErrors) {
            // Errors keep coming: the run failed, whatever the interval.
            if (FHooks.Terminate) FHooks.Terminate(-1);
            return;
        }
        if (FReportedOnce && SecondsBetween(Now, LastErrorTime) < CMinSeconds) return;
        if (FHooks.SetNextCheck) FHooks.SetNextCheck(Now);
        LastErrorTime = Now;
        FReportedOnce = true;
        SetReportingError(true);
        if (Msg.contains(QLatin1String("out of system resources"), Qt::CaseInsensitive) ||
            Msg.contains(QLatin1String("out of resources"), Qt::CaseInsensitive)) {
            if (FHooks.ShowBox) FHooks.ShowBox(QStringLiteral("Too many tabs open. Try closing one or more tabs."));
        }
        if (Msg.contains(QLatin1String("clipboard"), Qt::CaseInsensitive) && FHooks.ShowNote) {
            try {
                FHooks.ShowNote(Msg, 10000);
            } catch (const std::exception& E) {
                // The note is extra: the report below still goes.
                LogSkipped("showing the clipboard note", E);
            }
        }
        if (FHooks.HaveReporter && FHooks.HaveReporter()) {
            FHooks.SendError(Msg, CErrorReportID, false, QStringLiteral("Hidden"));
            SetReportingError(false);
        } else if (FHooks.ShowErrorForm) {
            FHooks.ShowErrorForm(Msg);
        } else {
            SetReportingError(false);
        }
    } catch (...) {
        // Reporting an error never raises one: the hooks are other code, and a failure here has no one to go to.
        LogSkipped("reporting an error", std::current_exception());
        SetReportingError(false);
    }
}

void TErrorHandler::HandleErr(const TErrorRec& Rec) noexcept {
    try {
        if (Rec.Silent && FHooks.HaveReporter && FHooks.HaveReporter()) {
            FHooks.SendError(Rec.EMsg, CErrorReportID, false, QStringLiteral("Hidden"));
            return;
        }
        GenericError(Rec.EMsg);
    } catch (const std::exception& E) {
        // The error report itself failed: stderr is all that is left.
        std::fprintf(stderr, "An error could not be reported: %s\n", E.what());
    }
}

void TErrorHandler::ErrorFormDone(const QString& Text, bool AllowContact, const QString& Email) noexcept {
    try {
        AddTrace(146);
        if (FHooks.SendError) FHooks.SendError(Text, 0, AllowContact, Email);
    } catch (const std::exception& E) {
        // The error report itself failed: stderr is all that is left.
        std::fprintf(stderr, "An error report could not be sent: %s\n", E.what());
    }
    SetReportingError(false);
}
