#include "core/persist/password_stash.h"

#include "core/meta/collection.h"
#include "core/meta/published.h"
#include "core/model/base_list.h"
#include "core/persist/property_walk.h"

#include <QSet>
#include <functional>

namespace {

void Walk(TPersistent* Obj, QSet<const TPersistent*>& Seen,
          const std::function<void(TPersistent*, const TPropInfo&)>& Visit) {
    if (!Obj || Seen.contains(Obj)) return;
    Seen.insert(Obj);
    if (TCollection* C = AsCollection(Obj))
        for (int I = 0; I < C->Count(); ++I)
            Walk(C->Items(I), Seen, Visit);
    if (TBaseList* L = AsList(Obj))
        for (TPersistent* Item : *L)
            Walk(Item, Seen, Visit);
    for (const TPropInfo& Prop : Obj->ClassType()->Props()) {
        if (!Prop.Stored()) continue;
        if (Prop.Kind() == TPropKind::Object)
            Walk(Prop.GetObject(Obj), Seen, Visit);
        else
            Visit(Obj, Prop);
    }
}

} // namespace

void TPasswordStash::Take(TPersistent* Root) {
    QSet<const TPersistent*> Seen;
    Walk(Root, Seen, [this](TPersistent* Obj, const TPropInfo& Prop) {
        if (Prop.Kind() != TPropKind::Text || !Prop.Writable() || !IsPasswordProperty(Prop)) return;
        const QString Value = Prop.GetText(Obj);
        if (Value.isEmpty()) return;
        FEntries.push_back({Obj, &Prop, Value});
        Prop.SetText(Obj, QString());
    });
}

void TPasswordStash::Restore() {
    for (const TEntry& E : FEntries)
        E.Prop->SetText(E.Obj, E.Value);
    FEntries.clear();
}
