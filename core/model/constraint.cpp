/*
 * Turns index, constraint and foreign key models into column text and sort order, and links each
 * object to its table. DisplayColumns and ColsAsText walk a list of columns and pass over items of
 * another type. SetTableView takes the table to link and an original object, whose dialect decides
 * what a foreign key copies or changes. The sort functions take untyped items and answer 0,
 * meaning equal, when either one is not of the expected class.
 */
#include "core/model/constraint.h"

#include "core/model/server_kind.h"

#include "core/base/shared_routines.h"
#include "core/base/text_rules.h"
#include "core/model/base_table.h"
#include "core/model/generic_text.h"

using namespace GenericText;

namespace {

// Empty text when the value names the default file group.
QString UnlessDefault(const QString& Value, const QString& Default) {
    // The comparison is exact and case-sensitive: with the default "PRIMARY", a value of "primary"
    // is still returned.
    return Value == Default ? QString() : Value;
}

} // namespace

// ---- TConstraintCol

QString TConstraintCol::TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                                 TDataMapList* AFuncMapList) {
    QString R = TBasicObject::TransStr(Value, PropName, ObjClass, AFuncMapList);
    if (!IsOracleModel(ObjClass) || PropName != u"ColName") return R;
    // An Oracle function-based key column carries its expression instead of a name.
    const auto* Src = As<TConstraintCol>(ObjClass);
    // The expression is used only when the base call gave no name. A quoted name such as "CITY"
    // comes back without its quotes, while UPPER("CITY") contains a parenthesis and gives empty
    // text, so a function call is not returned as a column name.
    if (R.isEmpty() && Src && !Src->Expression.isEmpty())
        return Src->Expression.contains(u'(') ? QString() : RemoveDoubleQuotes(Src->Expression);
    return RemoveDoubleQuotes(R);
}

// ---- TConstraintObject

TConstraintObject::TConstraintObject()
    : FColumns(std::make_unique<TBaseList>(QStringLiteral("Constraint Columns"), TConstraintCol::StaticClass())) {}

TConstraintObject::~TConstraintObject() = default;

QString TConstraintObject::DisplayColumns(const TBaseList* AList, bool UseBrackets, bool IgnoreSort) const {
    const TBaseList* List = AList ? AList : FColumns.get();
    if (!List) return QString();
    const QString Left = UseBrackets ? LeftBracket : QString();
    const QString Right = UseBrackets ? RightBracket : QString();
    QString R;
    for (TPersistent* Item : *List) {
        const auto* Col = As<TConstraintCol>(Item);
        if (!Col || Col->ColName.isEmpty()) continue;
        // Empty names are skipped before this point, so they leave no stray comma. With the
        // default brackets, a descending column a]b is written as [a]]b] DESC.
        if (!R.isEmpty()) R += QStringLiteral(", ");
        // An expression is written as it stands.
        if (Col->ColName.contains(u'('))
            R += Col->ColName;
        else if (Right.isEmpty())
            R += Left + Col->ColName;
        else
            // a closing quote inside the name is doubled, as both dialects read it
            R += Left + QString(Col->ColName).replace(Right, Right + Right) + Right;
        if (Col->SortDir == sdDesc && !IgnoreSort) R += QStringLiteral(" DESC");
    }
    return R;
}

// ---- TConstraint

QString TConstraint::GetConstraintGroup() const {
    return UnlessDefault(FConstraintGroup, DefaultFileGroup);
}

QString TConstraint::NoCompareList() const {
    // Built once, on the first call, then shared by all objects. The leading space and the
    // trailing comma and space keep these names apart from whatever is joined on either side.
    static const QString List =
        TConstraintObject::NoCompareList() + QStringLiteral(" ConstraintName, ForceTrusted, ID, ");
    return List;
}

void TConstraint::SetTableView(TPersistent* TableViewObject, TPersistent*) {
    // When the cast fails, the earlier link stays in place.
    if (auto* Owner = As<TBaseObject>(TableViewObject)) InTable = Owner;
}

int TConstraint::SortConstraint(const TPersistent* Item1, const TPersistent* Item2) {
    const auto* A = As<TConstraint>(Item1);
    const auto* B = As<TConstraint>(Item2);
    if (!A || !B) return 0;
    auto Key = [](const TConstraint* C) {
        // The type number is padded to two places, so 2 becomes " 2" and lines up with 10 in a
        // text comparison.
        return QString::asprintf("%2d ", int(C->ConstraintType)) + C->ConstraintName;
    };
    return LocaleCompareText(Key(A), Key(B));
}

int TConstraint::SortConstraintName(const TPersistent* Item1, const TPersistent* Item2) {
    const auto* A = As<TConstraint>(Item1);
    const auto* B = As<TConstraint>(Item2);
    if (!A || !B) return 0;
    return LocaleCompareText(A->GetCompareName(), B->GetCompareName());
}

// ---- TIndex

QString TIndex::GetIndexGroup() const {
    return UnlessDefault(FIndexGroup, DefaultFileGroup);
}

QString TIndex::ColsAsText() const {
    QString R;
    for (TPersistent* Item : *Columns()) {
        const auto* Col = As<TConstraintCol>(Item);
        if (!Col) continue;
        // An empty name at the start adds nothing and R stays empty, so no comma follows it: the
        // names "", "a", "", "b" give "a,b".
        if (Col->ColName.isEmpty() && !R.isEmpty()) continue;
        if (!R.isEmpty()) R += u',';
        R += Col->ColName;
    }
    return R;
}

QString TIndex::NoCompareList() const {
    static const QString List = TConstraintObject::NoCompareList() + QStringLiteral(" IndexName, ID, IndexID, ");
    return List;
}

void TIndex::SetTableView(TPersistent* TableViewObject, TPersistent*) {
    if (auto* Table = As<TBaseTable>(TableViewObject)) InTableView = Table;
    // For a table named Orders the placeholder becomes PK_Orders. The name goes through the
    // virtual WriteIndexName, so a subclass that overrides it sees the change.
    if (NeedsNameFixup && InTableView && FIndexName == u"PK_%%%%")
        WriteIndexName(QStringLiteral("PK_") + InTableView->ReadName());
    // Cleared whether or not a rename took place, so a later call does not rename unless the flag
    // is set again.
    NeedsNameFixup = false;
}

int TIndex::SortIndex(const TPersistent* Item1, const TPersistent* Item2) {
    const auto* A = As<TIndex>(Item1);
    const auto* B = As<TIndex>(Item2);
    if (!A || !B) return 0;
    auto Key = [](const TIndex* I) {
        // Clustered and unique are written as "0" to sort ahead of "1". A clustered, non-unique
        // index IX_A of type number 1 gets the key " 1 0 1 IX_A".
        return QString::asprintf("%2d %s %s ", int(I->IndexType), I->IsClustered ? "0" : "1", I->IsUnique ? "0" : "1") +
               I->IndexName();
    };
    return LocaleCompareText(Key(A), Key(B));
}

int TIndex::SortIndexName(const TPersistent* Item1, const TPersistent* Item2) {
    const auto* A = As<TIndex>(Item1);
    const auto* B = As<TIndex>(Item2);
    if (!A || !B) return 0;
    return LocaleCompareText(A->IndexName(), B->IndexName());
}

// ---- TForeignKey

TForeignKey::TForeignKey()
    : FReferences(
          std::make_unique<TBaseList>(QStringLiteral("Foreign Key References"), TConstraintCol::StaticClass())) {}

TForeignKey::~TForeignKey() = default;

QString TForeignKey::NoCompareList() const {
    static const QString List =
        TConstraintObject::NoCompareList() + QStringLiteral(" ID, RefTableID, FKIndex, ForceTrusted, ");
    return List;
}

void TForeignKey::SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) {
    // An Oracle key names its referenced table through the constraint it references.
    if (IsOracleModel(OriginalObject)) {
        if (const auto* Src = As<TForeignKey>(OriginalObject)) {
            RefConstraintOwner = Src->RefConstraintOwner;
            RefConstraintName = Src->RefConstraintName;
            // The names are copied as text, and this key's own RefTable pointer is not set here.
            // If the source has no RefTable, RefTableName and RefTableOwner keep their earlier
            // values.
            if (Src->RefTable) {
                RefTableName = Src->RefTable->ReadName();
                RefTableOwner = Src->RefTable->ReadOwner();
            }
        }
    }
    if (auto* Table = As<TBaseTable>(TableViewObject)) FKTable = Table;
    // MySQL's RESTRICT is the other servers' default.
    if (IsMySQLModel(OriginalObject)) {
        // Each action is tested separately, so a key that restricts only updates keeps its delete
        // action.
        if (UpdateAction == raRestrict) UpdateAction = raNone;
        if (DeleteAction == raRestrict) DeleteAction = raNone;
    }
}

int TForeignKey::ForeignKeySort(const TPersistent* Item1, const TPersistent* Item2) {
    const auto* A = As<TForeignKey>(Item1);
    const auto* B = As<TForeignKey>(Item2);
    if (!A || !B) return 0;
    return LocaleCompareText(A->KeyName, B->KeyName);
}
