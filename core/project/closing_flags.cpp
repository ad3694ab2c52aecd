#include "core/project/closing_flags.h"

namespace {

thread_local bool TClosing = false;
thread_local bool TCloseRequested = false;

} // namespace

bool ThreadClosing() {
    return TClosing;
}

void SetThreadClosing(bool Value) {
    TClosing = Value;
}

bool ThreadCloseRequested() {
    return TCloseRequested;
}

void SetThreadCloseRequested(bool Value) {
    TCloseRequested = Value;
}
