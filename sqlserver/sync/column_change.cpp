/*
 * Works out how two columns differ, as a set of bits, and sorts a table's queued column changes
 * into groups ready for scripting. The bit function only reads its arguments and keeps no state.
 * The grouping first orders the caller's list with CompareChangeItems, then moves the matching
 * items out of it; from then on the groups own them, and what does not match stays in the list.
 */
#include "sqlserver/sync/column_change.h"

#include "compare/script_manager.h"
#include "core/base/shared_routines.h"
#include "core/model/base_list.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/options/options.h"
#include "core/options/table_options.h"
#include "core/settings/map_list.h"
#include "schema/sqlserver/sqlserver_column.h"

#include <algorithm>

using namespace ColumnBits;

namespace {

bool Same(const QString& A, const QString& B, bool IgnoreCase) {
    return A.compare(B, IgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

// A default counts as present when one of its three parts is filled. With names ignored the name
// is blank, so a default known by its name alone counts as absent.
struct TDefault {
    QString Name, Value, Owner;
    bool Any() const { return !Name.isEmpty() || !Value.isEmpty() || !Owner.isEmpty(); }
};

TDefault DefaultOf(const TColumn* C, bool IgnoreNames) {
    return {IgnoreNames ? QString() : C->ReadDefaultName(), C->DefaultValue, C->ReadDefaultOwner()};
}

// A pair of flags: the first bit when only the source has it, the second when only the target has it.
unsigned PairBits(bool Source, bool Target, unsigned SourceBit, unsigned TargetBit) {
    if (Source == Target) return 0;
    return Source ? SourceBit : TargetBit;
}

} // namespace

// A missing column gives 0. Defaults, collation and the not-for-replication flag are compared only
// under SQL Server table options that do not ignore them; rules, names and the remaining flags are
// compared without options too.
unsigned SQLColumnBindingBits(const TColumn* Source, const TColumn* Target, const TOptions* Options,
                              const TMapList* MapList, bool IgnoreCase) {
    if (!Source || !Target) return 0;
    unsigned Bits = 0;
    const auto* Table = dynamic_cast<const TCustomSQLSvrTableOptions*>(Options ? Options->ReadTableOptions() : nullptr);

    if (Table && !Table->IgnoreDefaults()) {
        const TDefault S = DefaultOf(Source, Table->IgnoreDefaultNames());
        const TDefault T = DefaultOf(Target, Table->IgnoreDefaultNames());
        const bool Equal = Same(S.Value, T.Value, IgnoreCase) && Same(S.Name, T.Name, IgnoreCase) &&
                           Same(S.Owner, T.Owner, IgnoreCase);
        // A value in brackets is a bound default object rather than a constraint.
        if (!Equal) {
            // Nothing in the source means removal, something on both sides a change, something in
            // the source alone an addition. For example ((0)) against ((1)) gives cbChangeDefault,
            // 64, while [dbo].[Zero] against nothing gives cbAddDefaultObject, 4.
            if (!S.Any())
                Bits |= T.Value.startsWith(u'[') ? cbUnbindDefault : cbDropDefault;
            else if (T.Any())
                Bits |= S.Value.startsWith(u'[') ? cbChangeDefaultObject : cbChangeDefault;
            else
                Bits |= S.Value.startsWith(u'[') ? cbAddDefaultObject : cbAddDefault;
        }
    }
    if (!Same(Source->RuleName, Target->RuleName, IgnoreCase) ||
        !Same(Source->RuleOwner, Target->RuleOwner, IgnoreCase))
        Bits |= (!Source->RuleName.isEmpty() || !Source->RuleOwner.isEmpty()) ? cbBindRule : cbDropRule;
    // Column names are compared exactly even with IgnoreCase, so Id against ID is a rename.
    if (!Source->ColName.isEmpty() && !Target->ColName.isEmpty() && Source->ColName != Target->ColName)
        Bits |= cbRename;
    Bits |= PairBits(Source->GUIDCol, Target->GUIDCol, cbAddRowGuid, cbDropRowGuid);
    if (Table && !Table->IgnoreReplicationSettings() && !Table->IgnoreNotForReplication())
        Bits |= PairBits(Source->NotForReplication, Target->NotForReplication, cbAddNotForRepl, cbDropNotForRepl);

    const auto* S2005 = dynamic_cast<const TSQL2005Column*>(Source);
    const auto* T2005 = dynamic_cast<const TSQL2005Column*>(Target);
    if (S2005 && T2005) {
        // Owners compare in the target's names: a source owner maps forward.
        const QString SourceOwner =
            MapList ? MapList->MappedTargetValue(S2005->CollectionOwner, IgnoreCase) : S2005->CollectionOwner;
        // Both bits can be set together: two different named collections give 1048576 + 2097152 =
        // 3145728, one bit for each side that has a collection.
        if (!Same(S2005->CollectionName, T2005->CollectionName, IgnoreCase) ||
            !Same(SourceOwner, T2005->CollectionOwner, IgnoreCase)) {
            if (!S2005->CollectionName.isEmpty()) Bits |= cbSourceCollection;
            if (!T2005->CollectionName.isEmpty()) Bits |= cbTargetCollection;
        }
    }
    const auto* S2008 = dynamic_cast<const TSQL2008Column*>(Source);
    const auto* T2008 = dynamic_cast<const TSQL2008Column*>(Target);
    if (S2008 && T2008) {
        Bits |= PairBits(S2008->IsSparse, T2008->IsSparse, cbAddSparse, cbDropSparse);
        Bits |= PairBits(S2008->IsFilestream, T2008->IsFilestream, cbAddFilestream, cbDropFilestream);
        Bits |= PairBits(S2008->IsColumnSet, T2008->IsColumnSet, cbAddColumnSet, cbDropColumnSet);
        if (!Same(S2008->MaskFunction, T2008->MaskFunction, IgnoreCase))
            Bits |= S2008->IsMasked ? cbMaskSource : cbMaskTarget;
    }
    if (Table && !Table->IgnoreCollation() && !Same(Source->Collation, Target->Collation, IgnoreCase))
        Bits |= cbCollation;
    return Bits;
}

// The higher action sorts first. Both items must be TChangeItem objects, as the casts are
// unchecked. Drops compare equal among themselves, which leaves their order to the stable sort.
int CompareChangeItems(const TPersistent* Item1, const TPersistent* Item2) {
    const auto* A = static_cast<const TChangeItem*>(Item1);
    const auto* B = static_cast<const TChangeItem*>(Item2);
    if (A->Action != B->Action) return A->Action > B->Action ? -1 : 1;
    const auto* SA = dynamic_cast<const TColumn*>(A->SrcItem);
    const auto* SB = dynamic_cast<const TColumn*>(B->SrcItem);
    if ((A->Action == 1 || A->Action == 2) && SA && SB) return SA->ColPos - SB->ColPos;
    return 0;
}

std::vector<TColumnChangeGroup> TakeColumnChangeGroups(TBaseList& Alter, const TBaseTable* SourceTable,
                                                       const TBaseTable* TargetTable, bool ColumnsIndividually) {
    std::vector<TColumnChangeGroup> Groups;
    if (Alter.Count() == 0) return Groups;
    // A stable order: equal items keep the order they were queued in.
    std::vector<TPersistent*> Sorted(Alter.begin(), Alter.end());
    std::stable_sort(Sorted.begin(), Sorted.end(),
                     [](const TPersistent* A, const TPersistent* B) { return CompareChangeItems(A, B) < 0; });
    for (int I = 0; I < int(Sorted.size()); ++I)
        Alter.Move(Alter.IndexOf(Sorted[size_t(I)]), I);

    // The target table decides when both the caller and the item have one; the source table is
    // compared only otherwise.
    auto Matches = [&](const TChangeItem* C) {
        if (TargetTable && C->TgtTable) return C->TgtTable == TargetTable;
        return SourceTable && C->SrcTable == SourceTable;
    };
    // Ownership is switched off so that Delete merely unlinks an item. The unique_ptr in the group
    // owns it by then, and a list that still freed it would leave that pointer dangling.
    const bool WasOwning = Alter.OwnsObjects;
    Alter.OwnsObjects = false;
    // Each round takes its action and table from the first matching item and removes at least that
    // item, so the loop ends.
    for (;;) {
        TChangeItem* First = nullptr;
        for (TPersistent* P : Alter)
            if (auto* C = static_cast<TChangeItem*>(P); Matches(C)) {
                First = C;
                break;
            }
        if (!First) break;
        TColumnChangeGroup G;
        G.Action = First->Action;
        G.Table = First->Action == 3 ? First->TgtTable : First->SrcTable;
        // The index moves on only past an item that stays, because Delete shifts the next one into
        // the same place.
        for (int I = 0; I < Alter.Count();) {
            auto* C = static_cast<TChangeItem*>(Alter.Items(I));
            const TBaseTable* Own = C->Action == 3 ? C->TgtTable : C->SrcTable;
            if (C->Action != G.Action || Own != G.Table) {
                ++I;
                continue;
            }
            G.Items.emplace_back(C);
            Alter.Delete(I);
        }
        // Computed columns may use the others: they come last.
        std::stable_partition(G.Items.begin(), G.Items.end(), [](const std::unique_ptr<TChangeItem>& C) {
            const auto* S = dynamic_cast<const TColumn*>(C->SrcItem);
            return !((C->Action == 1 || C->Action == 2) && S && S->Computed);
        });
        // These are plain pointers to the source's columns, for adds alone; the group does not own
        // them.
        if (G.Action == 1 && !ColumnsIndividually)
            for (const auto& C : G.Items)
                if (auto* S = dynamic_cast<TColumn*>(C->SrcItem)) G.Added.push_back(S);
        Groups.push_back(std::move(G));
    }
    Alter.OwnsObjects = WasOwning;
    return Groups;
}
