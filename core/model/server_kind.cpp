#include "core/model/server_kind.h"

#include "core/base/text_rules.h"
#include "core/meta/published.h"

#include <array>

namespace {

TModelServerKind KindOfClass(const QString& Name) {
    if (StartsText(u"TMySQL", Name)) return TModelServerKind::MySQL;
    if (StartsText(u"TOra", Name)) return TModelServerKind::Oracle;
    if (StartsText(u"TSQL", Name)) return TModelServerKind::SQLServer;
    return TModelServerKind::None;
}

} // namespace

TModelServerKind ModelServerKind(const TPersistent* Obj) {
    if (!Obj) return TModelServerKind::None;
    // Asked per table and column of large models, and a model holds a handful of classes: the answers of the last
    // few classes are kept.
    struct TKnown {
        TClassRef Class = nullptr;
        TModelServerKind Kind = TModelServerKind::None;
    };
    thread_local std::array<TKnown, 8> Known;
    thread_local size_t Next = 0;
    const TClassRef Class = Obj->ClassType();
    for (const TKnown& K : Known)
        if (K.Class == Class) return K.Kind;
    const TModelServerKind Kind = KindOfClass(Class->ClassName());
    Known[Next++ % Known.size()] = {Class, Kind};
    return Kind;
}

bool IsOtherModelClass(const TPersistent* Self, const TPersistent* Source) {
    return Source && Self && Source->ClassType() != Self->ClassType();
}
