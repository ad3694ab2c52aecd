#include "core/model/general_definition.h"

#include "core/base/shared_routines.h"
#include "core/base/text_rules.h"
#include "core/model/column.h"
#include "core/model/constraint.h"
#include "core/model/generic_text.h"
#include "core/model/permission.h"

#include <algorithm>

using namespace GenericText;

namespace {

// The entries of Properties whose OwnerName is SubPropName (exact), in list order.
TExtPropArray PropertiesOf(const TBaseList* Properties, const QString& SubPropName) {
    TExtPropArray R;
    for (TPersistent* Item : *Properties)
        if (auto* P = As<TExtendedProperty>(Item); P && P->OwnerName == SubPropName) R.push_back(P);
    return R;
}

} // namespace

// ---- TGeneralDefinition

TGeneralDefinition::TGeneralDefinition()
    : FPermissions(std::make_unique<TBaseList>(QStringLiteral("Permissions"), TPermission::StaticClass())),
      FProperties(std::make_unique<TBaseList>(QStringLiteral("Properties"), TExtendedProperty::StaticClass())) {}

TGeneralDefinition::~TGeneralDefinition() = default;

// ---- TBaseView

TBaseView::TBaseView()
    : FIndexes(std::make_unique<TBaseList>(QStringLiteral("Indexes"), TIndex::StaticClass())),
      FColumns(std::make_unique<TBaseList>(QStringLiteral("VColumns"), TColumn::StaticClass())),
      FTriggers(std::make_unique<TBaseList>(QStringLiteral("Triggers"), TTrigger::StaticClass())) {
    ObjectType = otView;
    Quoted = true;
}

TBaseView::~TBaseView() = default;

TExtendedProperty* TBaseView::GetExtendedProperty(const QString& SubPropName) const {
    for (TPersistent* Item : *Properties())
        if (auto* P = As<TExtendedProperty>(Item); P && P->OwnerName == SubPropName) return P;
    return nullptr;
}

TExtPropArray TBaseView::GetExtendedPropertyList(const QString& SubPropName) const {
    return PropertiesOf(Properties(), SubPropName);
}

TExtPropArray TBaseView::GetExtendedPropertyListForIndexes() const {
    TExtPropArray R;
    for (TPersistent* Item : *FIndexes)
        if (const auto* Index = As<TIndex>(Item)) {
            const TExtPropArray Some = PropertiesOf(Properties(), Index->IndexName());
            R.insert(R.end(), Some.begin(), Some.end());
        }
    return R;
}

QString TBaseView::NoCompareList() const {
    static const QString List = TComplexDefinition::NoCompareList() + QStringLiteral(" Columns, ");
    return List;
}

// ---- routines, triggers, synonyms

TStoredProcedure::TStoredProcedure() {
    ObjectType = otSP;
    Quoted = true;
}

TUserFunction::TUserFunction() {
    ObjectType = otFunction;
    Quoted = true;
}

TTrigger::TTrigger() {
    ObjectType = otTrigger;
    Quoted = true;
}

QString TTrigger::NoCompareList() const {
    static const QString List = TComplexDefinition::NoCompareList() + QStringLiteral(" ParentID, ");
    return List;
}

TSynonym::TSynonym() {
    ObjectType = otSynonym;
}

QString TSynonym::NoCompareList() const {
    static const QString List = TComplexDefinition::NoCompareList() + QStringLiteral(" ReferenceID, ");
    return List;
}

// ---- TUDT

TUDT::TUDT() {
    ObjectType = otUDT;
}

void TUDT::SetRawSize(int Value) {
    FRawSize = Value;
    FSize = QString::number(Value);
}

QString TUDT::NoCompareList() const {
    static const QString List =
        TGeneralDefinition::NoCompareList() + QStringLiteral(" Precision, Scale, RawSize, DefaultID, RuleID,");
    return List;
}

int TUDT::TransInt(int Value, const QString& PropName, const TPersistent* ObjClass, TDataMapList* AFuncMapList) {
    const int R = TGeneralDefinition::TransInt(Value, PropName, ObjClass, AFuncMapList);
    if (PropName == u"UDTType" && Value > 0 && ObjClass) {
        const QString Src = ObjClass->ClassName();
        if (Src == u"TSQL2008UDT" || (Src == u"TSQLUDT" && ClassName() != Src)) AbortCopy = true;
    }
    return R;
}

// ---- users and roles

TBaseUser::TBaseUser() {
    ObjectType = otUser;
}

TRole::TRole() {
    ObjectType = otRole;
}

void TRole::AddUser(const QString& Value) {
    auto Less = [](const QString& A, const QString& B) { return LocaleCompareText(A, B) < 0; };
    const auto At = std::lower_bound(FUsers.begin(), FUsers.end(), Value, Less);
    if (At != FUsers.end() && LocaleCompareText(*At, Value) == 0) return;
    FUsers.insert(At, Value);
}

void TRole::WriteUsers(const QStringList& Value) {
    FUsers.clear();
    for (const QString& U : Value)
        AddUser(U);
}

void TRole::GeneratePassword() {
    if (Password.isEmpty()) Password = GenPassword();
}

QString TRole::NoCompareList() const {
    static const QString List = TGeneralDefinition::NoCompareList() + QStringLiteral(" Password, Definition, ");
    return List;
}

QString TRole::TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                        TDataMapList* AFuncMapList) {
    const QString R = TGeneralDefinition::TransStr(Value, PropName, ObjClass, AFuncMapList);
    // Only the 2005 role class holds a default schema.
    if (ObjClass && PropName == u"DefaultSchema" && ObjClass->ClassName() == u"TSQL2005Role" &&
        ClassName() != u"TSQL2005Role")
        return QString();
    return R;
}

// ---- TBaseXMLSchemaCollection

TBaseXMLSchemaCollection::TBaseXMLSchemaCollection() {
    ObjectType = otXMLSchemaCollection;
}
