#include "core/model/server_kind.h"

#include "core/base/text_rules.h"
#include "core/meta/published.h"

TModelServerKind ModelServerKind(const TPersistent* Obj) {
    if (!Obj) return TModelServerKind::None;
    const QString Name = Obj->ClassName();
    if (StartsText(u"TMySQL", Name)) return TModelServerKind::MySQL;
    if (StartsText(u"TOra", Name)) return TModelServerKind::Oracle;
    if (StartsText(u"TSQL", Name)) return TModelServerKind::SQLServer;
    return TModelServerKind::None;
}

bool IsOtherModelClass(const TPersistent* Self, const TPersistent* Source) {
    return Source && Self && Source->ClassType() != Self->ClassType();
}
