/*
 * Adds an object's triggers to its own script, each written by a separate trigger writer whose
 * lines are then copied over.
 */
#include "core/model/base_schema.h"
#include "sqlserver/script/sql_code_script.h"
#include "sqlserver/script/sql_script.h"

void TSQLSvrScript::DescribeTrigger(TBasicObject* AObject) {
    if (!AObject) return;
    auto W = NewSubWriter<TSQLSvrTriggerScript>(AObject);
    W->IncludeAddionalObjects = IncludeAddionalObjects;
    // GenEmbeddedTrigger writes one hint for the whole group, so single triggers bring none.
    W->ShowHints = false;
    W->Describe();
    AddAllStrs(W.get(), true, false);
}

void TSQLSvrScript::GenEmbeddedTrigger(TBasicObject* AObject) {
    if (!IncludeTriggerinTable) return;
    const auto* Schema = dynamic_cast<const TBaseSchema*>(ReadSchema());
    auto* Obj = dynamic_cast<TBaseObject*>(AObject);
    if (!Schema || !Obj) return;
    // A missing or empty list ends here, before the hint, so no heading stands alone.
    TBaseList* Triggers = Schema->TriggersForObject(Obj);
    if (!Triggers || Triggers->Count() == 0) return;
    if (ShowHints) AddStr(QStringLiteral("-- Triggers"), teNo, ttStd);
    for (TPersistent* T : *Triggers)
        DescribeTrigger(dynamic_cast<TBasicObject*>(T));
}
