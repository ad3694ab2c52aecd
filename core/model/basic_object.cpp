/*
 * Carries the default behaviour of the model's root class: a property-driven copy, pass-through
 * translation hooks and identifier shortening. Assign walks the published properties of the
 * source's class, so what a class publishes decides what is copied. FixUpIdentifier leaves its
 * trace in NameFixed, and TransStr leaves the map list it was given in FuncMapList.
 */
#include "core/model/basic_object.h"

namespace {

bool IsCopiedKind(TPropKind Kind) {
    switch (Kind) {
    case TPropKind::Integer:
    case TPropKind::Boolean:
    case TPropKind::Enumeration:
    case TPropKind::Float:
    case TPropKind::Int64:
    case TPropKind::Text:
        return true;
    default:
        return false;
    }
}

QString FixUpIdentifierText(const QString& AName, bool* Fixed) {
    const qsizetype Len = AName.size();
    if (Fixed) *Fixed = Len > 30;
    if (Len <= 30) return AName;
    // The kept tail ends one character before the last one.
    if (Len <= 35) return AName.left(27) + u'_' + AName.mid(Len - 3, 2);
    // Both cuts give exactly 30 characters: 27 + 1 + 2 for lengths 31 to 35, and 24 + 1 + 5 above
    // that. A 40-character name keeps characters 0 to 23 and 34 to 38.
    return AName.left(24) + u'_' + AName.mid(Len - 6, 5);
}

} // namespace

void TBasicObject::Assign(const TPersistent* Source) {
    if (!Source || !dynamic_cast<const TBasicObject*>(Source)) return;
    TClassRef From = Source->ClassType();
    TClassRef To = ClassType();
    // If the receiver's class inherits from the source's, the source's property descriptors fit
    // both objects and need no lookup by name.
    const bool SameLine = To->InheritsFrom(From);
    for (const TPropInfo& P : From->Props()) {
        if (!P.Stored() || !IsCopiedKind(P.Kind())) continue;
        // A receiver of another class line takes the values of the properties it publishes under the same name.
        const TPropInfo* Target = SameLine ? &P : To->FindProp(P.Name());
        if (!Target || !Target->Writable() || Target->Kind() != P.Kind()) continue;
        if (SameLine)
            P.CopyValue(Source, this);
        else
            Target->Set(this, P.Get(Source));
    }
}

QString TBasicObject::NoCompareList() const {
    static const QString List = QStringLiteral(" Active, MappedTablespace, ");
    return List;
}

QString TBasicObject::DisplayName() const {
    return QStringLiteral("TESTING - Abstract Class call - Object does not have DisplayName :") + ClassName();
}

QString TBasicObject::TransStr(const QString& Value, const QString&, const TPersistent*, TDataMapList* AFuncMapList) {
    FuncMapList = AFuncMapList;
    return Value;
}

int TBasicObject::TransInt(int Value, const QString&, const TPersistent*, TDataMapList*) {
    return Value;
}

void TBasicObject::TransUnkStr(const QString&, const QString&, const TPersistent*) {}

QVariant TBasicObject::TransVariant(const QVariant& Value, const QString&, const TPersistent*, TDataMapList*) {
    return Value;
}

QString TBasicObject::GetDictName(const TBasicObject*) const {
    return QString();
}

QString TBasicObject::FixUpIdentifier(const QString& AName, int) {
    bool Fixed = false;
    QString Result = FixUpIdentifierText(AName, &Fixed);
    // Only ever raised here: a later name that fits leaves the flag from an earlier cut standing.
    if (Fixed) NameFixed = true;
    return Result;
}
