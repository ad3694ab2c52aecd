/*
 * Implements the map of a data compare: table pairs, each with its mapped, key and unmapped
 * columns. The mapped columns are the source from which a table derives the rest: CalcIndexCols
 * copies the key columns out of them, GetIndexCols then turns those into positions among the
 * active columns, and GetActiveColumns builds a mask that IsActiveColumn reads. Copies are deep,
 * item by item. Sorting tables goes through keys read once per sort, while columns are compared in
 * place.
 */
#include "core/project/dc_table.h"

#include "core/base/shared_routines.h"
#include "core/base/text_rules.h"
#include "core/model/base_list.h"
#include "core/model/constraint.h"
#include "core/persist/object_copy.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// Reduces a 64-bit difference to the int a comparer returns. A plain cast would not do: 4294967296
// cut to 32 bits is 0, which would read as equal.
int Sign(qint64 v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

} // namespace

// TDCColumn

QString TDCColumn::ReadSrcType() const {
    return WithoutBrackets(FSrcType);
}

QString TDCColumn::ReadTgtType() const {
    return WithoutBrackets(FTgtType);
}

// Decides whether the column may be part of a key. The names are searched as substrings of the
// lower-cased source type, so "text" also stops ntext, "variant" stops sql_variant and "(max)"
// stops varchar(max).
bool TDCColumn::ReadAllowedInIndex() const {
    if (SrcNotScriptable || TgtNotScriptable) return false;
    const QString t = ReadSrcType().toLower();
    for (const char* bad : {"text", "image", "variant", "xml", "(max)"})
        if (t.contains(QLatin1String(bad))) return false;
    return true;
}

void TDCColumn::Assign(const TPersistent* Source) {
    const auto* s = As<TDCColumn>(Source);
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    // Properties are copied in one go and the fields below by hand. A new field that is no
    // property needs its own line here, or copies of a column lose it.
    CopyObjectProperties(s, this);
    IsNew = s->IsNew;
    Lost = s->Lost;
    OriginalColPos = s->OriginalColPos;
    // Goes through the getter, so the copy holds the type as WithoutBrackets returns it, not the
    // stored text.
    FSrcType = s->ReadSrcType();
    FTgtType = s->ReadTgtType();
    SrcBaseType = s->SrcBaseType;
    TgtBaseType = s->TgtBaseType;
    IgnoreCompare = s->IgnoreCompare;
    SrcComputed = s->SrcComputed;
    TgtComputed = s->TgtComputed;
    SrcNotScriptable = s->SrcNotScriptable;
    TgtNotScriptable = s->TgtNotScriptable;
    IsSrcIdentity = s->IsSrcIdentity;
    IsTgtIdentity = s->IsTgtIdentity;
    IsSrcUnicode = s->IsSrcUnicode;
    IsTgtUnicode = s->IsTgtUnicode;
    IsSrcGUID = s->IsSrcGUID;
    IsTgtGUID = s->IsTgtGUID;
    IsSrcClr = s->IsSrcClr;
    IsTgtClr = s->IsTgtClr;
    IsSrcIgnoreType = s->IsSrcIgnoreType;
    IsTgtIgnoreType = s->IsTgtIgnoreType;
    IsSrcAllowNull = s->IsSrcAllowNull;
    IsTgtAllowNull = s->IsTgtAllowNull;
    SrcOwner = s->SrcOwner;
    TgtOwner = s->TgtOwner;
}

// TDC_Columns

void TDC_Columns::Assign(const TPersistent* Source) {
    const auto* s = As<TDC_Columns>(Source);
    if (!s) {
        TBaseCollection::Assign(Source);
        return;
    }
    AutoUpdate = s->AutoUpdate;
    Undefined = s->Undefined;
    // Adds to the items already here: assigning 3 columns to a collection of 2 leaves 5.
    // TDC_Tables::Assign clears first instead.
    for (int i = 0; i < s->Count(); ++i)
        Add()->Assign(s->GetItem(i));
}

int TDC_Columns::ActiveCount() const {
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i)->Active()) ++n;
    return n;
}

int TDC_Columns::SelectedCount() const {
    int n = 0;
    for (int i = 0; i < Count(); ++i) {
        const TDCColumn* c = GetItem(i);
        // A key column counts even when it is not selected. Of an active selected column, an
        // active unselected one at key position 0 and an inactive selected one, 2 count here;
        // TDCTable::SelectedMappedCols ignores Active and gives 3.
        if (c->Active() && (c->Selected || c->IndexPos >= 0)) ++n;
    }
    return n;
}

void TDC_Columns::SortByOrgPos() {
    CustomSort(
        [](TBaseCollection* L, int A, int B) {
            return Sign(qint64(L->Item<TDCColumn>(A)->OriginalColPos) - L->Item<TDCColumn>(B)->OriginalColPos);
        },
        true);
}

void TDC_Columns::SortList(TMapColSortStyle Style, bool Ascending) {
    CustomSort(
        [Style](TBaseCollection* L, int A, int B) {
            const TDCColumn* a = L->Item<TDCColumn>(A);
            const TDCColumn* b = L->Item<TDCColumn>(B);
            switch (Style) {
            case mcssName:
            case mcssTgtName:
                return a->SrcCol.compare(b->SrcCol);
            case mcssPos:
                return Sign(qint64(a->OriginalColPos) - b->OriginalColPos);
            case mcssIndPos:
                // Ascending, columns with a negative IndexPos, which are outside the key, come
                // before key position 0. Equal positions fall back to the original column order.
                if (a->IndexPos != b->IndexPos) return Sign(qint64(a->IndexPos) - b->IndexPos);
                return Sign(qint64(a->OriginalColPos) - b->OriginalColPos);
            }
            return 0;
        },
        Ascending);
}

// TDCTable

void TDCTable::WriteSelected(bool Value) {
    FSelected = Value;
    // Selecting a table also includes it; deselecting leaves Include as it was.
    if (Value) Include = true;
}

void TDCTable::Assign(const TPersistent* Source) {
    // Each field is copied by its own line, so a field added to the class has to be added here
    // too.
    const auto* s = As<TDCTable>(Source);
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    // The column collections append on Assign; a table copy replaces its columns.
    FMappedCols.Clear();
    FIndexCols.Clear();
    FUnMappedCols.Clear();
    FMappedCols.Assign(&s->FMappedCols);
    FIndexCols.Assign(&s->FIndexCols);
    FUnMappedCols.Assign(&s->FUnMappedCols);
    UnusedCols = s->UnusedCols;
    IdentInsIsON = s->IdentInsIsON;
    CompareState = s->CompareState;
    SrcNotAvail = s->SrcNotAvail;
    TgtNotAvail = s->TgtNotAvail;
    TgtHasPK = s->TgtHasPK;
    NewMap = s->NewMap;
    SrcTable = s->SrcTable;
    SrcOwner = s->SrcOwner;
    SrcPos = s->SrcPos;
    TgtTable = s->TgtTable;
    TgtOwner = s->TgtOwner;
    TgtPos = s->TgtPos;
    MapState = s->MapState;
    FSelected = s->FSelected;
    SrcFilter = s->SrcFilter;
    TgtFilter = s->TgtFilter;
    IsSrcView = s->IsSrcView;
    IsTgtView = s->IsTgtView;
    IsUpdatable = s->IsUpdatable;
    HasCustomIndex = s->HasCustomIndex;
    IndexName = s->IndexName;
    Include = s->Include;
    VisColSizes = s->VisColSizes;
    VisColSizesSBS = s->VisColSizesSBS;
    LastColCount = s->LastColCount;
    IndexPositions = s->IndexPositions;
}

// Rebuilds the key columns as copies, so a later change to a mapped column shows there only after
// another call. With active A at key position 1, inactive B outside the key and active C at key
// position 0, the result is C, A; with ReallocPos, A gets original position 0 and C gets 1.
void TDCTable::CalcIndexCols(bool ReallocPos) {
    FIndexCols.Clear();
    int active = 0;
    for (int i = 0; i < FMappedCols.Count(); ++i) {
        TDCColumn* c = FMappedCols.GetItem(i);
        // Renumbers before the copy below, so the key column carries the new position as well.
        if (ReallocPos && c->Active()) c->OriginalColPos = active++;
        // Key positions count from 0: the first key column is in the key too.
        if (c->IndexPos >= 0) FIndexCols.Add()->Assign(c);
    }
    FIndexCols.SortList(mcssIndPos, true);
}

// Relies on FIndexCols as CalcIndexCols left it. Inactive columns take no position: for mapped A,
// inactive B and C with the key C, A, it appends 1 and then 0. A key column that is inactive in
// the map appends nothing.
void TDCTable::GetIndexCols() {
    for (int k = 0; k < FIndexCols.Count(); ++k) {
        const TDCColumn* key = FIndexCols.GetItem(k);
        int pos = 0;
        for (int i = 0; i < FMappedCols.Count(); ++i) {
            const TDCColumn* c = FMappedCols.GetItem(i);
            if (!c->Active()) continue;
            if (c->SrcCol == key->SrcCol && c->TgtCol == key->TgtCol) {
                IndexPositions.append(pos);
                break;
            }
            ++pos;
        }
    }
}

bool TDCTable::HasIdentity() const {
    for (int i = 0; i < FMappedCols.Count(); ++i)
        if (FMappedCols.GetItem(i)->Active() && FMappedCols.GetItem(i)->IsTgtIdentity) return true;
    return false;
}

int TDCTable::SelectedMappedCols() const {
    int n = 0;
    for (int i = 0; i < FMappedCols.Count(); ++i)
        if (FMappedCols.GetItem(i)->Selected || FMappedCols.GetItem(i)->IndexPos >= 0) ++n;
    return n;
}

QString TDCTable::GetActiveColumns() {
    QString r;
    for (int i = 0; i < FMappedCols.Count(); ++i) {
        const TDCColumn* c = FMappedCols.GetItem(i);
        if (!c->Active()) continue;
        // A column with both SrcOC and TgtOC takes two places, of which only the second is marked.
        // A plain column followed by such a one gives "X X", so places 0 and 2 are active and 1 is
        // not.
        r += c->SrcOC && c->TgtOC ? QStringLiteral(" X") : QStringLiteral("X");
    }
    FActiveColumns = r;
    return r;
}

bool TDCTable::IsActiveColumn(int ColNum) {
    // The mask is built only when empty. After a change to the active columns, GetActiveColumns
    // has to be called again for the answers here to follow.
    if (FActiveColumns.isEmpty()) GetActiveColumns();
    return ColNum >= 0 && ColNum < FActiveColumns.size() && FActiveColumns.at(ColNum) == QLatin1Char('X');
}

void TDCTable::AddToUnused(const TDCColumn* Column) {
    // A hash is added only once, so RemoveFromUnused can stop after removing one entry.
    if (Column && !IsUnSelectedCol(Column)) UnusedCols.append(AnsiNameHash(Column->SrcCol));
}

bool TDCTable::IsUnSelectedCol(const TDCColumn* Column) const {
    return Column && ListHasNameHash(UnusedCols, Column->SrcCol);
}

void TDCTable::RemoveFromUnused(const TDCColumn* Column) {
    if (!Column) return;
    const int i = IndexOfNameHash(UnusedCols, Column->SrcCol);
    if (i >= 0) UnusedCols.removeAt(i);
}

// Returns the first primary key in the list, without comparing its columns to this table's. The
// list may be null, and null comes back when it has no primary key.
TConstraintObject* TDCTable::FindMatchedPK(const TBaseList* IndexList) {
    if (!IndexList) return nullptr;
    for (int i = 0; i < IndexList->Count(); ++i)
        if (auto* c = IndexList->Item<TConstraintObject>(i); c && c->IsPK()) return c;
    return nullptr;
}

// TDC_Tables

void TDC_Tables::Assign(const TPersistent* Source) {
    const auto* s = As<TDC_Tables>(Source);
    if (!s) {
        TBaseCollection::Assign(Source);
        return;
    }
    AutoUpdate = s->AutoUpdate;
    Undefined = s->Undefined;
    Clear();
    for (int i = 0; i < s->Count(); ++i)
        Add()->Assign(s->GetItem(i));
}

int TDC_Tables::ActiveCount() const {
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i)->ReadSelected()) ++n;
    return n;
}

int TDC_Tables::NewCount() const {
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i)->NewMap) ++n;
    return n;
}

int TDC_Tables::ExistCount() const {
    return Count() - NewCount();
}

// Only proposes tables through Include; AdjustIncluded makes the selection from it. A new table
// that is not selected is included by states 0 and 1 but not by 2, and another state changes
// nothing.
void TDC_Tables::MarkNewInclude(int State) {
    for (int i = 0; i < Count(); ++i) {
        TDCTable* t = GetItem(i);
        switch (State) {
        case 0:
            t->Include = true;
            break;
        case 1:
            t->Include = t->ReadSelected() || t->NewMap;
            break;
        case 2:
            t->Include = t->ReadSelected();
            break;
        default:
            break;
        }
    }
}

void TDC_Tables::AdjustIncluded(int Style) {
    for (int i = 0; i < Count(); ++i) {
        TDCTable* t = GetItem(i);
        // Only ever selects: a table that is not included keeps the selection it has.
        if (t->Include && (Style == 0 || (Style == 1 && t->NewMap))) t->WriteSelected(true);
    }
}

QString TDC_Tables::MapTableList() const {
    QStringList parts;
    for (int i = 0; i < Count(); ++i) {
        const TDCTable* t = GetItem(i);
        if (t->ReadSelected())
            parts << QStringLiteral("%1:%2.%3").arg(int(t->CompareState)).arg(t->SrcOwner, t->SrcTable);
    }
    return parts.join(QLatin1Char(','));
}

namespace {
// Distinct keys have one order however they are sorted, so std::sort finds it and the items move into place in one
// pass. Equal keys keep the order the collection's quicksort gives them, as they always had.
template <class TKey, class TCompare>
void SortTablesByKeys(TDC_Tables& Tables, std::vector<TKey> Keys, TCompare Compare, bool Ascending) {
    const int Dir = Ascending ? 1 : -1;
    std::vector<int> Order(Keys.size());
    std::iota(Order.begin(), Order.end(), 0);
    std::sort(Order.begin(), Order.end(),
              [&](int A, int B) { return Dir * Compare(Keys[size_t(A)], Keys[size_t(B)]) < 0; });
    // Equal keys are neighbours after the sort, so comparing neighbours finds them all. This has
    // to come before the first Exchange, as SortByKeys needs Keys and items still in the same
    // order.
    for (size_t I = 1; I < Order.size(); ++I)
        if (Compare(Keys[size_t(Order[I - 1])], Keys[size_t(Order[I])]) == 0)
            return Tables.SortByKeys(std::move(Keys), Compare, Ascending);
    // Holds: the original index of the item at each place; Where: the place of each original item.
    std::vector<int> Holds(Order.size()), Where(Order.size());
    std::iota(Holds.begin(), Holds.end(), 0);
    std::iota(Where.begin(), Where.end(), 0);
    // Places before K are final, and Where follows the items already pushed aside. Keys 30, 10, 20
    // give Order 1, 2, 0: places 0 and 1 are exchanged, then 1 and 2, and the last item is in
    // place already.
    for (int K = 0; K < int(Order.size()); ++K) {
        const int From = Where[size_t(Order[size_t(K)])];
        if (From == K) continue;
        Tables.Exchange(K, From);
        const int Displaced = Holds[size_t(K)];
        Holds[size_t(From)] = Displaced;
        Where[size_t(Displaced)] = From;
        Holds[size_t(K)] = Order[size_t(K)];
        Where[size_t(Order[size_t(K)])] = K;
    }
}
} // namespace

void TDC_Tables::SortList(TMapSortStyle Style, bool Ascending) {
    // Keys are read once: a header click sorts tens of thousands of pairs.
    const auto Texts = [this](QString TDCTable::*Field) {
        std::vector<QString> Keys;
        Keys.reserve(size_t(Count()));
        for (int I = 0; I < Count(); ++I)
            Keys.push_back(GetItem(I)->*Field);
        return Keys;
    };
    // Compares by character code with case, so Zebra comes before apple.
    const auto ByText = [](const QString& A, const QString& B) { return A.compare(B); };
    switch (Style) {
    case SettingsTypes::mssName:
        return SortTablesByKeys(*this, Texts(&TDCTable::SrcTable), ByText, Ascending);
    case SettingsTypes::mssOwner:
        return SortTablesByKeys(*this, Texts(&TDCTable::SrcOwner), ByText, Ascending);
    case SettingsTypes::mssTgtName:
        return SortTablesByKeys(*this, Texts(&TDCTable::TgtTable), ByText, Ascending);
    case SettingsTypes::mssTgtOwner:
        return SortTablesByKeys(*this, Texts(&TDCTable::TgtOwner), ByText, Ascending);
    case SettingsTypes::mssIndex:
        return SortTablesByKeys(*this, Texts(&TDCTable::IndexName), ByText, Ascending);
    case SettingsTypes::mssPos:
    case SettingsTypes::mssSelected: {
        std::vector<qint64> Keys;
        Keys.reserve(size_t(Count()));
        for (int I = 0; I < Count(); ++I) {
            const TDCTable* T = GetItem(I);
            // Selected gives only the keys 0 and 1, so three or more tables always have equal keys
            // and go through SortByKeys. Ascending puts the unselected ones first.
            Keys.push_back(Style == SettingsTypes::mssPos ? qint64(T->SrcPos) : qint64(T->ReadSelected()));
        }
        return SortTablesByKeys(
            *this, std::move(Keys), [](qint64 A, qint64 B) { return Sign(A - B); }, Ascending);
    }
    }
}

void RegisterDCMapClasses() {
    RegisterClasses(
        {TDCColumn::StaticClass(), TDC_Columns::StaticClass(), TDCTable::StaticClass(), TDC_Tables::StaticClass()});
}
