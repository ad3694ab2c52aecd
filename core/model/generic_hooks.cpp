#include "core/model/generic_hooks.h"

namespace {

TGenericModelHooks& Hooks() {
    static TGenericModelHooks H;
    return H;
}

} // namespace

void InstallGenericModelHooks(const TGenericModelHooks& H) {
    Hooks() = H;
}

const TGenericModelHooks& GenericModelHooks() {
    return Hooks();
}
