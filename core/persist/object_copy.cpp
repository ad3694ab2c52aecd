#include "core/persist/object_copy.h"

#include "core/meta/collection.h"
#include "core/model/alert_list.h"
#include "core/model/base_list.h"
#include "core/model/basic_object.h"
#include "core/model/schema.h"
#include "core/persist/property_walk.h"

namespace {

bool IsValueKind(TPropKind Kind) {
    switch (Kind) {
    case TPropKind::Integer:
    case TPropKind::Boolean:
    case TPropKind::Enumeration:
    case TPropKind::Float:
    case TPropKind::Int64:
    case TPropKind::Text:
    case TPropKind::Variant:
        return true;
    default:
        return false;
    }
}

bool IsOrdinal(TPropKind Kind) {
    return Kind == TPropKind::Integer || Kind == TPropKind::Boolean || Kind == TPropKind::Enumeration;
}

void CopyValue(const TPropInfo& From, const TPersistent* Source, const TPropInfo& To, TPersistent* Target) {
    if (IsOrdinal(From.Kind()) && IsOrdinal(To.Kind()))
        To.SetOrd(Target, From.GetOrd(Source));
    else
        To.Set(Target, From.Get(Source));
}

// The alerts of Owner when it is a schema container: the level where a failed object can be left out whole.
TAlertList* SchemaAlertsOf(TPersistent* Owner) {
    auto* schema = IsSchemaContainer(Owner) ? dynamic_cast<TSchema*>(Owner) : nullptr;
    return schema ? schema->SchemaAlerts() : nullptr;
}

// An object that fails to copy or convert must neither end the walk (the rest of the list would be lost without
// a word) nor stay half made. Below a schema the error goes up to the object that holds the list, so that object
// fails whole; at the schema the failed object is left out and said in an alert.
void DropFailedItem(TBaseList* Target, TPersistent* Added, const TPersistent* Source, TAlertList* Alerts,
                    const std::exception& Error) {
    if (Added) Target->Remove(Added);
    if (!Alerts) throw;
    const auto* object = dynamic_cast<const TBasicObject*>(Source);
    const QString name = object ? object->DisplayName() : Source->ClassName();
    Alerts->AddAlert(esBad, QStringLiteral("Conversion"),
                     QStringLiteral("%1 was left out: %2").arg(name, QString::fromUtf8(Error.what())), -1, name, false);
}

void CopyCollection(const TCollection* Source, TCollection* Target) {
    for (int i = 0; i < Source->Count(); ++i)
        CopyObjectProperties(Source->Items(i), Target->Add());
    CopyObjectProperties(Source, Target);
}

void CopyList(const TBaseList* Source, TBaseList* Target, TPersistent* TargetOwner) {
    TAlertList* alerts = SchemaAlertsOf(TargetOwner);
    for (TPersistent* item : *Source) {
        if (!item) continue;
        TPersistent* added = nullptr;
        try {
            std::unique_ptr<TPersistent> copy = TBaseList::GetNewObject(item->ClassType());
            if (!copy) break;
            CopyObjectProperties(item, copy.get());
            added = copy.release();
            Target->AddItem(added);
            CallHook(added, "SetTableView", {TargetOwner, const_cast<TPersistent*>(item)});
        } catch (const std::exception& e) {
            DropFailedItem(Target, added, item, alerts, e);
        }
    }
}

void CopyObjectProperty(const TPropInfo& From, const TPersistent* Source, const TPropInfo& To, TPersistent* Target) {
    TPersistent* src = From.GetObject(Source);
    TPersistent* dst = To.GetObject(Target);
    if (!src) return;
    if (const auto* srcCollection = dynamic_cast<const TCollection*>(src)) {
        if (auto* dstCollection = AsCollection(dst)) CopyCollection(srcCollection, dstCollection);
        return;
    }
    if (const auto* srcList = dynamic_cast<const TBaseList*>(src)) {
        if (auto* dstList = AsList(dst)) CopyList(srcList, dstList, Target);
        return;
    }
    if (!dst) dst = CreatePropertyObject(Target, To, src->ClassType());
    if (dst) CopyObjectProperties(src, dst);
}

void ConvertList(const TBaseList* Source, TBaseList* Target, TPersistent* TargetOwner, bool InCompatMode,
                 TDataMapList* FuncMapList) {
    TAlertList* alerts = SchemaAlertsOf(TargetOwner);
    for (TPersistent* item : *Source) {
        if (!item) continue;
        TPersistent* added = nullptr;
        try {
            std::unique_ptr<TPersistent> obj = TBaseList::GetNewObject(Target->StoreClass());
            if (!obj) break;
            if (auto* basic = dynamic_cast<TBasicObject*>(obj.get())) basic->InCompatMode = InCompatMode;
            if (!ConvertObjectProperties(item, obj.get(), InCompatMode, FuncMapList)) continue; // discarded
            added = obj.release();
            Target->AddItem(added);
            CallHook(added, "SetTableView", {TargetOwner, const_cast<TPersistent*>(item)});
            if (auto* basic = dynamic_cast<TBasicObject*>(added); basic && basic->AbortCopy) Target->Remove(added);
        } catch (const std::exception& e) {
            DropFailedItem(Target, added, item, alerts, e);
        }
    }
}

void ConvertObjectProperty(const TPropInfo& From, const TPersistent* Source, const TPropInfo& To, TPersistent* Target,
                           bool InCompatMode, TDataMapList* FuncMapList) {
    TPersistent* src = From.GetObject(Source);
    TPersistent* dst = To.GetObject(Target);
    if (!src) return;
    if (const auto* srcCollection = dynamic_cast<const TCollection*>(src)) {
        if (auto* dstCollection = AsCollection(dst)) {
            for (int i = 0; i < srcCollection->Count(); ++i)
                ConvertObjectProperties(srcCollection->Items(i), dstCollection->Add(), InCompatMode, FuncMapList);
            CopyObjectProperties(srcCollection, dstCollection);
        }
        return;
    }
    if (const auto* srcList = dynamic_cast<const TBaseList*>(src)) {
        if (auto* dstList = AsList(dst)) ConvertList(srcList, dstList, Target, InCompatMode, FuncMapList);
        return;
    }
    if (!dst) dst = CreatePropertyObject(Target, To, src->ClassType());
    if (!dst) return;
    ConvertObjectProperties(src, dst, InCompatMode, FuncMapList);
    auto* basic = dynamic_cast<TBasicObject*>(dst);
    // A refused object leaves the property empty; the setter frees the object it held.
    if (basic && basic->AbortCopy && To.Writable()) To.SetObject(Target, nullptr);
}

} // namespace

int FindPropIndexByName(const TPersistent* Target, QStringView Name) {
    if (!Target) return -1;
    const auto& props = Target->ClassType()->Props();
    for (size_t i = 0; i < props.size(); ++i)
        if (props[i].Name() == Name) return static_cast<int>(i);
    return -1;
}

bool CopyObjectProperties(const TPersistent* Source, TPersistent* Target) {
    if (!Source || !Target) return true;
    const auto& from = Source->ClassType()->Props();
    const auto& to = Target->ClassType()->Props();
    const size_t n = std::min(from.size(), to.size());
    for (size_t i = 0; i < n; ++i) {
        const TPropInfo& sp = from[i];
        const TPropInfo& tp = to[i];
        if (sp.Name() != tp.Name() || !sp.Stored() || !tp.Stored()) continue;
        const bool srcObject = sp.Kind() == TPropKind::Object;
        if (!sp.Writable() && !srcObject) continue;
        if (IsValueKind(sp.Kind()) && IsValueKind(tp.Kind())) {
            CopyValue(sp, Source, tp, Target);
        } else if (sp.Kind() == TPropKind::StringList && tp.Kind() == TPropKind::StringList) {
            QStringList lines = tp.Get(Target).toStringList();
            lines += sp.Get(Source).toStringList();
            tp.Set(Target, lines);
        } else if (srcObject && tp.Kind() == TPropKind::Object) {
            CopyObjectProperty(sp, Source, tp, Target);
        }
    }
    if (IsSchemaContainer(Source) && IsSchemaContainer(Target))
        CallHook(Target, "SetFK", {const_cast<TPersistent*>(Source)});
    return true;
}

bool ConvertObjectProperties(const TPersistent* Source, TPersistent* Target, bool InCompatMode,
                             TDataMapList* FuncMapList) {
    if (!Source || !Target) return true;
    const auto* srcBasic = dynamic_cast<const TBasicObject*>(Source);
    auto* dstBasic = dynamic_cast<TBasicObject*>(Target);
    const auto& from = Source->ClassType()->Props();
    const auto& to = Target->ClassType()->Props();
    size_t j = 0;
    for (size_t i = 0; i < from.size(); ++i) {
        const TPropInfo& sp = from[i];
        // Past the target's last property the name still finds its counterpart wherever it stands.
        if (j >= to.size() || to[j].Name() != sp.Name()) {
            const int k = FindPropIndexByName(Target, sp.Name());
            if (k < 0) {
                if (sp.Kind() == TPropKind::Text && srcBasic && dstBasic)
                    dstBasic->TransUnkStr(sp.GetText(Source), sp.Name(), Source);
                continue;
            }
            j = static_cast<size_t>(k);
        }
        const TPropInfo& tp = to[j];
        if (!sp.Stored() || !tp.Stored()) {
            ++j;
            continue;
        }
        const bool srcOk = sp.Writable() || sp.Kind() == TPropKind::Object;
        const bool dstOk = tp.Writable() || tp.Kind() == TPropKind::Object;
        if (!srcOk || !dstOk) continue;

        switch (sp.Kind()) {
        case TPropKind::Integer:
        case TPropKind::Boolean:
        case TPropKind::Enumeration: {
            const int value = static_cast<int>(sp.GetOrd(Source));
            tp.SetOrd(Target, dstBasic ? dstBasic->TransInt(value, sp.Name(), Source, FuncMapList) : value);
            break;
        }
        case TPropKind::Text: {
            const QString value = sp.GetText(Source);
            tp.Set(Target, srcBasic && dstBasic ? dstBasic->TransStr(value, sp.Name(), Source, FuncMapList) : value);
            break;
        }
        case TPropKind::Variant: {
            const QVariant value = sp.Get(Source);
            tp.Set(Target,
                   srcBasic && dstBasic ? dstBasic->TransVariant(value, sp.Name(), Source, FuncMapList) : value);
            break;
        }
        case TPropKind::Float:
        case TPropKind::Int64:
            tp.Set(Target, sp.Get(Source));
            break;
        case TPropKind::Object:
            if (tp.Kind() == TPropKind::Object)
                ConvertObjectProperty(sp, Source, tp, Target, InCompatMode, FuncMapList);
            break;
        default:
            break;
        }
        if (dstBasic && dstBasic->AbortCopy) return false;
        ++j;
    }
    if (IsSchemaContainer(Source) && IsSchemaContainer(Target))
        CallHook(Target, "SetFK", {const_cast<TPersistent*>(Source)});
    return true;
}
