/*
 * Holds the outcome of a schema compare as a tree: results contain groups, groups contain single
 * results, and a result can hold further groups for its child lists. Two separate counts are made
 * over it. TCompareResults counts differences directly from the results, split by selection, while
 * CalcTotals fills a group's stored totals, which stay stale until it is called again.
 */
#include "core/model/compare_results.h"

namespace {

// A pair that compared equal still counts when its GenStatus is something else, for example osSame
// with GenStatus osModified. A pure column order difference never counts, whatever its GenStatus.
bool CountsAsDifference(const TCompareResult* R) {
    return R && R->Status != osColOrderDiffers && (R->Status != osSame || R->GenStatus != osSame);
}

} // namespace

// ---- TCompareResults

TCompareResults::TCompareResults()
    : FResultGroups(std::make_unique<TBaseList>(QString(), TCompareResultGroup::StaticClass())) {}

TCompareResults::~TCompareResults() = default;

bool TCompareResults::HasDifference() const {
    for (TPersistent* Item : *FResultGroups) {
        auto* Group = As<TCompareResultGroup>(Item);
        if (!Group || Group->NotSupportedGroup) continue;
        for (TPersistent* R : *Group->Results())
            if (CountsAsDifference(As<TCompareResult>(R))) return true;
    }
    return false;
}

// Counts just the differences whose selection equals Selected, so the two public totals add up to
// all counted differences. Only the top-level groups are visited; groups nested in a result's
// Properties are not.
int TCompareResults::CountDifferences(bool Selected) const {
    int Total = 0;
    for (TPersistent* Item : *FResultGroups) {
        auto* Group = As<TCompareResultGroup>(Item);
        if (!Group || Group->NotSupportedGroup) continue;
        for (TPersistent* Item2 : *Group->Results()) {
            auto* R = As<TCompareResult>(Item2);
            if (CountsAsDifference(R) && R->GetSelected() == Selected) ++Total;
        }
    }
    return Total;
}

int TCompareResults::TotalSelected() const {
    return CountDifferences(true);
}

int TCompareResults::TotalNotSelected() const {
    return CountDifferences(false);
}

bool TCompareResults::ClearList() {
    if (!FResultGroups) return false;
    // Empties the list but keeps the list object, so a pointer obtained from ResultGroups stays
    // valid.
    FResultGroups->Clear();
    return true;
}

// ---- TCompareResultGroup

TCompareResultGroup::TCompareResultGroup()
    : FResults(QStringLiteral("CompareResults"), TCompareResult::StaticClass()) {}

TCompareResultGroup::~TCompareResultGroup() = default;

TCompareResult* TCompareResultGroup::Result(int Index) const {
    return FResults.Item<TCompareResult>(Index);
}

// Starts from zero, so it can be repeated after the results change. One osSame, one
// osColOrderDiffers, one osAdded and two osModified give TotalSame 2, TotalNotInSource 1,
// TotalModified 2 and TotalDifferent 3. GenStatus plays no part here.
void TCompareResultGroup::CalcTotals() {
    TotalDifferent = TotalNotInTarget = TotalNotInSource = TotalSame = TotalModified = 0;
    for (TPersistent* Item : FResults) {
        auto* R = As<TCompareResult>(Item);
        if (!R) continue;
        switch (R->Status) {
        // A table whose columns differ only in an order the options leave out is equal in every count.
        case osSame:
        case osColOrderDiffers:
            ++TotalSame;
            break;
        case osAdded:
            ++TotalNotInSource;
            break;
        case osDeleted:
            ++TotalNotInTarget;
            break;
        case osModified:
            ++TotalModified;
            break;
        default:
            break;
        }
        if (R->Status != osSame && R->Status != osColOrderDiffers) ++TotalDifferent;
    }
}

// ---- TCompareResult

TCompareResult::TCompareResult()
    : FOwnProperties(QString(), TCompareResultGroup::StaticClass()), FProperties(&FOwnProperties) {}

TCompareResult::~TCompareResult() = default;

// Null switches back to this result's own list and clears IsACopy. The shared list is held by bare
// pointer, so its owner must outlive this copy or the sharing must be ended first.
void TCompareResult::ShareProperties(TBaseList* OwnerProperties) {
    FProperties = OwnerProperties ? OwnerProperties : &FOwnProperties;
    IsACopy = OwnerProperties != nullptr;
}

// Source, Target and ResultParent are copied as pointers, so both results refer to the same
// objects. The child groups are not taken over; ShareProperties gives a copy access to them.
void TCompareResult::Assign(const TPersistent* ASource) {
    const auto* S = As<TCompareResult>(ASource);
    if (!S) return;
    ScriptSelected = S->ScriptSelected;
    GenStatus = S->GenStatus;
    GenRecreate = S->GenRecreate;
    ForceTableRecreate = S->ForceTableRecreate;
    ResultParent = S->ResultParent;
    Status = S->Status;
    Source = S->Source;
    Target = S->Target;
    WriteSelected(S->GetSelected());
    ColumnModified = S->ColumnModified;
    ConstraintModified = S->ConstraintModified;
    IndexModified = S->IndexModified;
    CheckConstraintModified = S->CheckConstraintModified;
    SubPropertyModified = S->SubPropertyModified;
    DefinitionModified = S->DefinitionModified;
    ForceDropCreate = S->ForceDropCreate;
    ModFieldsList = S->ModFieldsList;
}

QString TCompareResult::StatusName() const {
    switch (Status) {
    case osSame:
        return QStringLiteral("Equal");
    case osAdded:
        return QStringLiteral("Not in Source");
    case osDeleted:
        return QStringLiteral("Not in Target");
    case osModified:
        return QStringLiteral("Modified");
    case osColOrderDiffers:
        return QStringLiteral("Column order Different");
    }
    // Reached only by a value outside the enumeration; without a default case the compiler can
    // warn when a new status lacks a name.
    return QString();
}

// The codes follow the order of TObjectStatus, from osSame as 0 to osColOrderDiffers as 4, so
// reordering that enumeration would shift the captions. The wording differs from StatusName: code
// 0 reads "Same" here and "Equal" there.
QString ResultStatusText(int Status) {
    switch (Status) {
    case 0:
        return QStringLiteral("Same");
    case 1:
        return QStringLiteral("Not in Source");
    case 2:
        return QStringLiteral("Not in Target");
    case 3:
        return QStringLiteral("Different");
    case 4:
        return QStringLiteral("Cols Different");
    default:
        return QStringLiteral("ERROR - NO STATUS");
    }
}
