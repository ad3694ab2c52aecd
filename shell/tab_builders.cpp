/*
 * Keeps one form builder per tab kind in a map created on first use, so registering during static
 * initialisation works in whatever order libraries start.
 */
#include "shell/tab_builders.h"

#include <map>

namespace {
std::map<TTabType, TTabBuilder>& Builders() {
    static std::map<TTabType, TTabBuilder> B;
    return B;
}
} // namespace

void RegisterTabBuilder(TTabType Kind, TTabBuilder Builder) {
    if (Builder)
        Builders()[Kind] = std::move(Builder);
    else
        Builders().erase(Kind);
}

const TTabBuilder* FindTabBuilder(TTabType Kind) {
    const auto It = Builders().find(Kind);
    return It == Builders().end() ? nullptr : &It->second;
}
