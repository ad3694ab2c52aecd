#include "core/base/errors.h"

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
