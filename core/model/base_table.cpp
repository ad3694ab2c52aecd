#include "core/model/base_table.h"

#include "core/base/shared_routines.h"
#include "core/base/text_rules.h"
#include "core/model/column.h"
#include "core/model/constraint.h"
#include "core/model/general_definition.h"
#include "core/model/generic_text.h"
#include "core/model/permission.h"

using namespace GenericText;

namespace {

std::unique_ptr<TBaseList> NewList(const char* Name, TClassRef StoreClass, bool Owning = true) {
    auto L = std::make_unique<TBaseList>(QString::fromLatin1(Name), StoreClass);
    L->OwnsObjects = Owning;
    return L;
}

} // namespace

// ---- TBaseColumnObject

TBaseColumnObject::TBaseColumnObject()
    : FColumns(NewList("Columns", TColumn::StaticClass())), FIndexes(NewList("Indexes", TIndex::StaticClass())) {}

TBaseColumnObject::~TBaseColumnObject() = default;

QString TBaseColumnObject::GetFileGroup() const {
    return FFileGroup == DefaultFileGroup ? QString() : FFileGroup;
}

// ---- TBaseTable

TBaseTable::TBaseTable()
    : FConstraints(NewList("Constraints", TConstraint::StaticClass())),
      FCheckConstraints(NewList("CheckConstraints", TConstraint::StaticClass())),
      FCombinedConstraints(NewList("Combined Constraints", TConstraint::StaticClass(), false)),
      FForeignKeys(NewList("Foreign Keys", TForeignKey::StaticClass())),
      FProperties(NewList("Properties", TExtendedProperty::StaticClass())),
      FPermissions(NewList("Permissions", TPermission::StaticClass())),
      FFullTextIndexes(NewList("FullText Indexes", TBasicObject::StaticClass())),
      FColList(NewList("ColList", TColumn::StaticClass(), false)),
      FTriggers(NewList("Triggers", TTrigger::StaticClass())),
      FIndexList(NewList("PK_IndexList", TIndex::StaticClass(), false)) {
    ObjectType = otTable;
}

TBaseTable::~TBaseTable() = default;

TBaseList* TBaseTable::ReadColList() {
    FColList->Clear();
    for (TPersistent* Col : *Columns())
        FColList->Add(Col);
    return FColList.get();
}

TBaseList* TBaseTable::ReadIndexList() {
    FIndexList->Clear();
    for (TPersistent* Item : *FConstraints)
        if (auto* C = As<TConstraint>(Item); C && (C->ConstraintType == ctUnique || C->ConstraintType == ctPrimary))
            FIndexList->Add(C);
    for (TPersistent* Index : *Indexes())
        FIndexList->Add(Index);
    return FIndexList.get();
}

TBaseList* TBaseTable::ReadCombinedConstraints() {
    FCombinedConstraints->Clear();
    for (TPersistent* C : *FConstraints)
        FCombinedConstraints->Add(C);
    for (TPersistent* C : *FCheckConstraints)
        FCombinedConstraints->Add(C);
    return FCombinedConstraints.get();
}

QString TBaseTable::GetTextFileGroup() const {
    return FTextFileGroup == DefaultFileGroup ? QString() : FTextFileGroup;
}

TExtendedProperty* TBaseTable::GetExtendedProperty(const QString& SubPropName) const {
    for (TPersistent* Item : *FProperties)
        if (auto* P = As<TExtendedProperty>(Item); P && P->OwnerName == SubPropName) return P;
    return nullptr;
}

TExtPropArray TBaseTable::GetExtendedPropertyList(const QString& SubPropName) const {
    TExtPropArray R;
    for (TPersistent* Item : *FProperties)
        if (auto* P = As<TExtendedProperty>(Item); P && P->OwnerName == SubPropName) R.push_back(P);
    return R;
}

TColumn* TBaseTable::GetAColumn(const QString& AColName, bool IgnoreCase) const {
    const QString Wanted = IgnoreCase ? LowerCase(AColName) : AColName;
    for (TPersistent* Item : *Columns())
        if (auto* Col = As<TColumn>(Item); Col && (IgnoreCase ? LowerCase(Col->ColName) : Col->ColName) == Wanted)
            return Col;
    return nullptr;
}

TIndex* TBaseTable::GetIndexFromColumn(const TColumn* AColumn) const {
    if (!AColumn) return nullptr;
    for (TPersistent* Item : *Indexes()) {
        auto* Index = As<TIndex>(Item);
        if (!Index) continue;
        for (TPersistent* C : *Index->Columns())
            if (auto* Col = As<TBaseColumn>(C); Col && SameText(Col->ColName, AColumn->ColName)) return Index;
    }
    return nullptr;
}

TBasicObject* TBaseTable::GetFTI() const {
    return FFullTextIndexes->Count() > 0 ? As<TBasicObject>(FFullTextIndexes->Items(0)) : nullptr;
}

TIndex* TBaseTable::PK() const {
    for (TPersistent* Item : *Indexes())
        if (auto* Index = As<TIndex>(Item); Index && Index->IsPK()) return Index;
    return nullptr;
}

bool TBaseTable::HasPK() const {
    return Indexes() && PK() != nullptr;
}

void TBaseTable::ClearForeignKeys() {
    try {
        FForeignKeys->Clear();
    } catch (...) {
    }
}

void TBaseTable::SetTableView(TPersistent*, TPersistent*) {}

// ---- full-text indexes

TFullTextIndex::TFullTextIndex() : FFullTextColumns(NewList("FullText Columns", TFullTextColumn::StaticClass())) {}

TFullTextIndex::~TFullTextIndex() = default;

QString TFullTextColumn::NoCompareList() const {
    return TBasicObject::NoCompareList() + QStringLiteral(" Catalog, ");
}
