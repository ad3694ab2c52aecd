#include "core/model/permission.h"

#include "core/model/server_kind.h"

#include "core/base/shared_routines.h"
#include "core/base/text_rules.h"
#include "core/model/generic_text.h"

using namespace GenericText;

// ---- TPermission

QString TPermission::NoCompareList() const {
    static const QString List = TBasicObject::NoCompareList() + QStringLiteral(" ID,");
    return List;
}

QString TPermission::ActionAsString() const {
    switch (Action) {
    case 26:
        return QStringLiteral("REFERENCES");
    case 178:
        return QStringLiteral("CREATE FUNCTION");
    case 193:
        return QStringLiteral("SELECT");
    case 195:
        return QStringLiteral("INSERT");
    case 196:
        return QStringLiteral("DELETE");
    case 197:
        return QStringLiteral("UPDATE");
    case 198:
        return QStringLiteral("CREATE TABLE");
    case 207:
        return QStringLiteral("CREATE VIEW");
    case 222:
        return QStringLiteral("CREATE PROCEDURE");
    case 224:
        return QStringLiteral("EXECUTE");
    case 233:
        return QStringLiteral("CREATE DEFAULT");
    case 236:
        return QStringLiteral("CREATE RULE");
    default:
        return QString();
    }
}

QString TPermission::ProtectTypeAsString() const {
    switch (ProtectType) {
    case 204:
        return QStringLiteral("Grant With Grant");
    case 205:
        return QStringLiteral("Grant");
    case 206:
        return QStringLiteral("Deny");
    default:
        return QString();
    }
}

int TPermission::SortPermission(const TPersistent* Item1, const TPersistent* Item2) {
    const auto* A = As<TPermission>(Item1);
    const auto* B = As<TPermission>(Item2);
    if (!A || !B) return 0;
    auto Key = [](const TPermission* P) {
        return P->User + u' ' + P->ActionName + u' ' + QString::number(P->ProtectType) + u' ' + P->Column;
    };
    return LocaleCompareText(Key(A), Key(B));
}

// ---- TExtendedProperty

QString TExtendedProperty::Get_SortValue() const {
    return OwnerName + u' ' + OwnerType + u' ' + PropName;
}

QString TExtendedProperty::NoCompareList() const {
    static const QString List = TBasicObject::NoCompareList() + QStringLiteral(" TypeDesc, ");
    return List;
}

QString TExtendedProperty::TransStr(const QString& Value, const QString& APropName, const TPersistent* ObjClass,
                                    TDataMapList* AFuncMapList) {
    QString R = TBasicObject::TransStr(Value, APropName, ObjClass, AFuncMapList);
    if (!IsOracleModel(ObjClass)) return R;
    // An Oracle comment becomes the description property; one on the object itself names it as the sub-object.
    if (SameText(APropName, u"PropName")) {
        if (!SameText(OwnerType, u"Column")) {
            OwnerName = Parent;
            Parent.clear();
            ParentType.clear();
        }
        return QStringLiteral("MS_Description");
    }
    if (SameText(APropName, u"PropValue")) return CRLFLineBreaks(RemoveDoubleQuotes(R));
    return RemoveDoubleQuotes(R);
}

QVariant TExtendedProperty::TransVariant(const QVariant& Value, const QString& APropName, const TPersistent* ObjClass,
                                         TDataMapList* AFuncMapList) {
    QVariant R = TBasicObject::TransVariant(Value, APropName, ObjClass, AFuncMapList);
    if (IsOracleModel(ObjClass) && SameText(APropName, u"PropValue"))
        return CRLFLineBreaks(RemoveDoubleQuotes(R.toString()));
    return R;
}

int TExtendedProperty::SortProperty(const TPersistent* Item1, const TPersistent* Item2) {
    const auto* A = As<TExtendedProperty>(Item1);
    const auto* B = As<TExtendedProperty>(Item2);
    if (!A || !B) return 0;
    auto Key = [](const TExtendedProperty* P) {
        return P->OwnerName + u' ' + P->TypeDesc + u' ' + P->OwnerType + u' ' + P->PropName;
    };
    return LocaleCompareText(Key(A), Key(B));
}

// ---- dependency sorts

namespace {

int CompareInt(int A, int B) {
    return A < B ? -1 : (A > B ? 1 : 0);
}

int SortDependencyID(const TPersistent* Item1, const TPersistent* Item2) {
    const auto* A = As<TDependency>(Item1);
    const auto* B = As<TDependency>(Item2);
    const int R = CompareInt(A ? A->ReferencingID : 0, B ? B->ReferencingID : 0);
    return R != 0 ? R : CompareInt(A ? A->ReferencedID : 0, B ? B->ReferencedID : 0);
}

int SortDependencyName(const TPersistent* Item1, const TPersistent* Item2) {
    const auto* A = As<TDependency>(Item1);
    const auto* B = As<TDependency>(Item2);
    const QString Empty;
    const int R = QString::compare(A ? A->ReferencingName : Empty, B ? B->ReferencingName : Empty);
    if (R != 0) return R < 0 ? -1 : 1;
    const int R2 = QString::compare(A ? A->ReferencedName : Empty, B ? B->ReferencedName : Empty);
    return R2 < 0 ? -1 : (R2 > 0 ? 1 : 0);
}

} // namespace

void SortDependencyIDList(TBaseList* AList) {
    if (AList) AList->Sort(&SortDependencyID);
}

void SortDependencyNameList(TBaseList* AList) {
    if (AList) AList->Sort(&SortDependencyName);
}
