#include "platform/base/errors.h"

#include <QtGlobal>
#include <new>

EZelvoError::EZelvoError(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}

void LogSkipped(const char* what, const std::exception& error) noexcept {
    try {
        qWarning("Skipped %s: %s", what, error.what());
    } catch (const std::bad_alloc&) {
        // A warning that cannot be formatted has nowhere else to go.
    }
}

void LogSkipped(const char* what, const std::exception_ptr& error) noexcept {
    try {
        if (error) std::rethrow_exception(error);
        qWarning("Skipped %s", what);
    } catch (const std::exception& E) {
        LogSkipped(what, E);
    } catch (...) {
        // Whatever else was thrown has no text to give.
        try {
            qWarning("Skipped %s: an error of unknown type", what);
        } catch (const std::bad_alloc&) {
            // As above: nowhere else to go.
        }
    }
}
