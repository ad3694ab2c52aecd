/*
 * Builds a table's child lists and answers questions about its columns, indexes, constraints and
 * leftover rows. Owning lists hold the children; three further lists only gather pointers to them
 * and are refilled on each read, so their contents last until the next read. The rebuild methods
 * work together: HoldsColumnsOf compares the columns of two tables, RowKeyColumns picks what
 * identifies a row, RowMissingCondition turns that into SQL, and RebuildLeftoverNote words the
 * outcome from the counts and flags set on the object.
 */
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

// Names as literals: every table and view makes a dozen lists, and a literal's text is not copied.
std::unique_ptr<TBaseList> NewList(const QString& Name, TClassRef StoreClass, bool Owning = true) {
    // Pass Owning as false for a list that gathers objects another list already owns; otherwise
    // two lists would claim the same object.
    auto L = std::make_unique<TBaseList>(Name, StoreClass);
    L->OwnsObjects = Owning;
    return L;
}

} // namespace

// ---- TBaseColumnObject

TBaseColumnObject::TBaseColumnObject()
    : FColumns(NewList(QStringLiteral("Columns"), TColumn::StaticClass())),
      FIndexes(NewList(QStringLiteral("Indexes"), TIndex::StaticClass())) {}

TBaseColumnObject::~TBaseColumnObject() = default;

// The comparison is exact, so a name differing from the default only in case is returned as it
// stands. SetFileGroup stores the raw value, so a later change of DefaultFileGroup changes the
// result.
QString TBaseColumnObject::GetFileGroup() const {
    return FFileGroup == DefaultFileGroup ? QString() : FFileGroup;
}

// ---- TBaseTable

TBaseTable::TBaseTable()
    : FConstraints(NewList(QStringLiteral("Constraints"), TConstraint::StaticClass())),
      FCheckConstraints(NewList(QStringLiteral("CheckConstraints"), TConstraint::StaticClass())),
      FCombinedConstraints(NewList(QStringLiteral("Combined Constraints"), TConstraint::StaticClass(), false)),
      FForeignKeys(NewList(QStringLiteral("Foreign Keys"), TForeignKey::StaticClass())),
      FProperties(NewList(QStringLiteral("Properties"), TExtendedProperty::StaticClass())),
      FPermissions(NewList(QStringLiteral("Permissions"), TPermission::StaticClass())),
      FFullTextIndexes(NewList(QStringLiteral("FullText Indexes"), TBasicObject::StaticClass())),
      FColList(NewList(QStringLiteral("ColList"), TColumn::StaticClass(), false)),
      FTriggers(NewList(QStringLiteral("Triggers"), TTrigger::StaticClass())),
      FIndexList(NewList(QStringLiteral("PK_IndexList"), TIndex::StaticClass(), false)) {
    ObjectType = otTable;
}

TBaseTable::~TBaseTable() = default;

// Every call refills and returns the same list, so don't call this again while looping over an
// earlier result.
TBaseList* TBaseTable::ReadColList() {
    FColList->Clear();
    for (TPersistent* Col : *Columns())
        FColList->Add(Col);
    return FColList.get();
}

// Only unique and primary constraints are taken from the constraint list, ahead of the plain
// indexes. Clearing first keeps repeated reads from piling up duplicates.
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

// Matches on the property's OwnerName, the sub-object it belongs to, not on the property's own
// name.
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

// With IgnoreCase, both sides are lowered, the wanted name just once before the loop. If two
// columns differ only in case, the first in list order wins.
TColumn* TBaseTable::GetAColumn(const QString& AColName, bool IgnoreCase) const {
    const QString Wanted = IgnoreCase ? LowerCase(AColName) : AColName;
    for (TPersistent* Item : *Columns())
        if (auto* Col = As<TColumn>(Item); Col && (IgnoreCase ? LowerCase(Col->ColName) : Col->ColName) == Wanted)
            return Col;
    return nullptr;
}

QString TBaseTable::RebuildLeftoverNote(const QString& Name) const {
    const QString Base = FRebuildOf.isEmpty() ? QStringLiteral("a table") : FRebuildOf;
    const QString Rows =
        FRowCount < 0 ? QStringLiteral("may hold rows") : QStringLiteral("holds %1 rows").arg(FRowCount);
    // The order of tests matters: a reason to keep the rows outranks everything, and a missing
    // table must be caught before the empty one because FRebuildOfEmpty covers both. With
    // FRowsStay empty, a table that is there and not empty, and FRowsLacking 2, the text ends in
    // "2 of them not in" that table.
    QString Then;
    if (!FRowsStay.isEmpty())
        Then = QStringLiteral(": it is kept, as %1").arg(FRowsStay);
    else if (!FRebuildOfThere)
        Then = QStringLiteral(", which is missing: a script puts them back under its name");
    else if (FRebuildOfEmpty)
        Then = QStringLiteral(", which is empty: a script puts them back into %1").arg(Base);
    else if (FRowsLacking < 0)
        Then = QStringLiteral(", which holds rows: it is kept, as they could not be compared");
    else
        Then = QStringLiteral(", %1 of them not in %2: it is kept until they are put back or it is dropped by hand")
                   .arg(FRowsLacking)
                   .arg(Base);
    // One arg call with all four strings substitutes them in a single pass, so a percent sign
    // followed by a digit inside a name is left alone.
    return QStringLiteral("%1 %2 of %3 left by an interrupted synchronisation%4").arg(Name, Rows, Base, Then);
}

std::optional<int> TBaseTable::RebuildNameHashOf(const QString& Name) {
    try {
        return NameHash(Name);
    } catch (const std::exception&) {
        // a name no rebuild could have hashed
        return std::nullopt;
    }
}

// Falls back to the non-computed columns when there is no primary key, or when none of its columns
// yields a name.
QStringList TBaseTable::RowKeyColumns() const {
    QStringList Names;
    if (const TIndex* Key = Indexes() ? PK() : nullptr)
        for (TPersistent* Item : *Key->Columns())
            if (const auto* C = As<TConstraintCol>(Item); C && !C->ColName.isEmpty()) Names += C->ColName;
    if (!Names.isEmpty()) return Names;
    for (TPersistent* Item : *Columns())
        if (const auto* C = As<TColumn>(Item); C && !C->Computed) Names += C->ColName;
    return Names;
}

QString TBaseTable::RowMissingCondition(const TBaseTable& Leftover, const QString& TableSql, const QString& True,
                                        const std::function<QString(const QString&)>& Same) const {
    QStringList Each;
    // Columns the leftover lacks are skipped, since the condition could not refer to them there.
    // For key columns A and B, both present, the WHERE part is Same(A) AND Same(B).
    for (const QString& Name : RowKeyColumns())
        if (Leftover.GetAColumn(Name, true)) Each += Same(Name);
    // With no shared column the WHERE still needs a term; True then makes the condition hold only
    // if the table has no rows.
    if (Each.isEmpty()) Each += True;
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 zelvo_t WHERE %2)")
        .arg(TableSql, Each.join(QStringLiteral(" AND ")));
}

bool TBaseTable::HoldsColumnsOf(const TBaseTable& Of) const {
    // The key test matters: without a key, RowKeyColumns would return nullable columns too, and
    // those may be absent. If Of has key Id, a NOT NULL Name and a nullable Note, only Id and Name
    // are required. A name listed twice is merely looked up twice.
    QStringList Needed = Of.Indexes() && Of.PK() ? Of.RowKeyColumns() : QStringList();
    for (TPersistent* Item : *Of.Columns())
        if (const auto* C = As<TColumn>(Item); C && !C->Nullable && !C->Computed) Needed += C->ColName;
    for (const QString& Name : Needed)
        if (!GetAColumn(Name, true)) return false;
    return true;
}

// Compares names, not pointers, so a column object from another table works too. The column may
// stand at any position in the index.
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

// Looks only in the index list; a primary key held as a constraint is not found here.
TIndex* TBaseTable::PK() const {
    for (TPersistent* Item : *Indexes())
        if (auto* Index = As<TIndex>(Item); Index && Index->IsPK()) return Index;
    return nullptr;
}

// The list is tested first because PK loops over it without a null check.
bool TBaseTable::HasPK() const {
    return Indexes() && PK() != nullptr;
}

void TBaseTable::ClearForeignKeys() {
    FForeignKeys->Clear();
}

void TBaseTable::SetTableView(TPersistent*, TPersistent*) {}

// ---- full-text indexes

TFullTextIndex::TFullTextIndex()
    : FFullTextColumns(NewList(QStringLiteral("FullText Columns"), TFullTextColumn::StaticClass())) {}

TFullTextIndex::~TFullTextIndex() = default;

// The static string is built on the first call and shared by all instances afterwards, with
// Catalog added to the inherited list.
QString TFullTextColumn::NoCompareList() const {
    static const QString List = TBasicObject::NoCompareList() + QStringLiteral(" Catalog, ");
    return List;
}
