// The assembly of a manager's queued steps into one script.

#include "compare/script_manager.h"

#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/catalog.h"
#include "core/model/column.h"
#include "core/model/constraint.h"
#include "core/model/general_definition.h"
#include "core/model/permission.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/settings/system_settings.h"

#include <algorithm>
#include <initializer_list>

namespace {

// A linear search is enough here, as the sets are short literal lists. An empty set would give
// false.
bool In(TDescription Value, std::initializer_list<TDescription> Set) {
    return std::find(Set.begin(), Set.end(), Value) != Set.end();
}

// The cast is unchecked, so every list passed in must hold TDependItem objects and Index must lie
// in 0..Count-1.
TDependItem* StepAt(TBaseList* List, int Index) {
    return static_cast<TDependItem*>(List->Items(Index));
}

// A null object yields an empty name, which lets the key sorting and placing code name a missing
// source or target without testing for it first.
QString NameOf(const TBasicObject* Obj) {
    return Obj ? Obj->DisplayName() : QString();
}

// The dynamic_cast of a null pointer gives null, so steps without an object simply answer false.
bool IsDBTrigger(const TBasicObject* Obj) {
    const auto* T = dynamic_cast<const TTrigger*>(Obj);
    return T && T->TriggerOwner == toDB;
}

bool IsPropertyDrop(const TDependItem* D) {
    return D && In(D->DropAction, {tdDropProperty, tdReallyDropProperty});
}

// A stable sort by a text key, so steps of equal names keep their queue order.
template <class F> void SortStepsByName(TBaseList* List, F Key) {
    // Each key is built once and kept beside its pointer, so the sort compares stored strings
    // instead of asking for names at every comparison.
    std::vector<std::pair<QString, TPersistent*>> Items;
    Items.reserve(size_t(List->Count()));
    for (TPersistent* P : *List)
        Items.emplace_back(Key(static_cast<TDependItem*>(P)), P);
    std::stable_sort(Items.begin(), Items.end(),
                     [](const auto& A, const auto& B) { return A.first.compare(B.first, Qt::CaseInsensitive) < 0; });
    // Ownership is switched off while the list is emptied, because the very same pointers are
    // added back below. Clearing an owning list would lose the steps. The old setting is restored
    // before the refill.
    const bool Owns = List->OwnsObjects;
    List->OwnsObjects = false;
    List->Clear();
    List->OwnsObjects = Owns;
    for (const auto& Item : Items)
        List->Add(Item.second);
}

// Looking the step up again makes a stale index harmless: a step that is no longer in the list is
// left alone.
void RemoveStep(TBaseList* List, TDependItem* Step) {
    const int Index = List->IndexOf(Step);
    if (Index >= 0) List->Delete(Index);
}

} // namespace

// Moves the step at Index to the key list if either side is a foreign key. On true the next step
// has slid into Index, so callers must not advance. Both FirstPass and AssembleSteps call it, the
// second time for keys still found in the queue after sorting.
bool TScriptManager::ExtractFKs(int Index) {
    TDependItem* D = StepAt(FDependentList, Index);
    if (!dynamic_cast<TForeignKey*>(D->SrcDepend) && !dynamic_cast<TForeignKey*>(D->TgtDepend)) return false;
    // A key leaves the queue here and so misses the describing loop of AssembleSteps; its create
    // is described now instead, before the final text is written.
    if (D->IsCreateStep()) Describe(D, false);
    FDependentList->Extract(D);
    FDependFKs->Add(D);
    return true;
}

// Works like ExtractFKs, with the same rule that Index stays put on true. The steps come back
// through PlaceCatalogSteps, once both lists are sorted by dependencies.
bool TScriptManager::ExtractCats(int Index) {
    TDependItem* D = StepAt(FDependentList, Index);
    if (!dynamic_cast<TCatalog*>(D->SrcDepend) && !dynamic_cast<TCatalog*>(D->TgtDepend)) return false;
    FDependentList->Extract(D);
    FDependCats->Add(D);
    return true;
}

// Cancels steps that FindDI makes pointless, by deleting them or by blanking their actions. True
// means something changed, and FirstPass then runs the same step again until nothing changes. Each
// rule removes the state that triggered it, so the repetition ends.
bool TScriptManager::KillDropRecreate(TDependItem* FindDI) {
    bool Changed = false;
    // These drops take an object out of the way for a while or touch only part of it, so a
    // re-creation of the same target still has work to do and must not be deleted.
    const bool Exempt = In(FindDI->DropAction, {tdDropRefreshView, tdDisableTrigger, tdDropTblChange, tdStopIndexVer,
                                                tdDropSchemaBoundView}) ||
                        FindDI->CreateAction == tdEnableTrigger;
    TBasicObject* Target = FindDI->TgtDepend;
    for (int J = 0; J < FDependentList->Count();) {
        TDependItem* P = StepAt(FDependentList, J);
        if (P == FindDI) {
            ++J;
            continue;
        }
        // A step counts as related when it acts on the dropped object itself or on something that
        // belongs to it. With a null Target nothing matches; otherwise two steps without targets
        // would look alike.
        const bool SameTarget = Target && (P->TgtDepend == Target || P->TgtTable == Target);
        // A re-creation of something that is dropped anyway.
        if (!Exempt && P->IsDropStep() && P->IsCreateStep() && P->CreateAction != tdAlterUpUDT && SameTarget) {
            // J is not advanced, since the next step has moved into this position. The deletion
            // may also shift FindDI itself to the left, which is why the caller looks up its index
            // again.
            FDependentList->Delete(J);
            Changed = true;
            continue;
        }
        if (FindDI->DropAction == tdDropSchemaBoundView && !FindDI->IsCreateStep() &&
            P->DropAction == tdDropSchemaBoundView && P->CreateAction == tdCreateSchemaBoundView && SameTarget) {
            // Blanking both actions leaves an idle entry in the queue; AssembleSteps deletes such
            // entries when it splits the steps.
            P->DropAction = tdNone;
            P->CreateAction = tdNone;
            Changed = true;
        }
        if (FindDI->DropAction == tdDropComputedColumn && P->CreateAction == tdDropColumn && Target &&
            P->TgtDepend == Target) {
            // FindDI already drops the column, so the separate column drop has nothing left to do,
            // and a column that is going away must not be created again by FindDI either.
            P->CreateAction = tdNone;
            FindDI->CreateAction = tdNone;
            return true;
        }
        if (FindDI->DropAction == tdDropComputedColumn && FindDI->IsCreateStep() && P->DropAction == tdDropTable &&
            FindDI->TgtTable && P->TgtDepend == FindDI->TgtTable) {
            // The whole table is dropped, which takes the computed column with it. Just the drop
            // half is cancelled; the create half of FindDI stays.
            FindDI->DropAction = tdNone;
            return true;
        }
        ++J;
    }
    return Changed;
}

// Cancels property, permission and key steps that the drop in FindDI covers. It changes actions
// but never the list itself, so the range loop over the queue is not disturbed. True makes
// FirstPass visit FindDI again.
bool TScriptManager::KillDropEP_or_Perm(TDependItem* FindDI) {
    // These actions remove no object that could take properties or permissions along, so they
    // cancel nothing.
    if (In(FindDI->DropAction, {tdNone, tdStopDDLTrigger, tdDropProperty, tdDropPerm})) return false;
    bool Changed = false;
    for (TPersistent* Item : *FDependentList) {
        auto* P = static_cast<TDependItem*>(Item);
        if (P == FindDI) continue;
        if (FindDI->DropAction == tdDropRefFK && !FindDI->IsCreateStep()) {
            // A key dropped for good silences every other step that has it as target or source.
            // Testing for a remaining action matters: a blanked step would otherwise report a
            // change on each visit and FirstPass would never move on.
            if (FindDI->TgtDepend && (P->TgtDepend == FindDI->TgtDepend || P->SrcDepend == FindDI->TgtDepend) &&
                (P->IsDropStep() || P->IsCreateStep())) {
                P->DropAction = tdNone;
                P->CreateAction = tdNone;
                Changed = true;
            }
        } else if (FindDI->DropAction != tdDropSchemaBoundView && In(P->DropAction, {tdDropProperty, tdDropPerm}) &&
                   FindDI->TgtTable && P->TgtTable == FindDI->TgtTable) {
            // Dropping the object drops its properties and permissions; a re-creation still creates them.
            P->DropAction = tdNone;
            Changed = true;
        }
    }
    return Changed;
}

// Takes out of CreateList the extended properties with the same owner name and owner type as the
// one being dropped, on the same table. It does nothing unless the target is an extended property
// with a table.
void TScriptManager::StopCreate(TDependItem* FindDI) {
    const auto* Prop = dynamic_cast<const TExtendedProperty*>(FindDI->TgtDepend);
    if (!Prop || !FindDI->TgtTable) return;
    const Qt::CaseSensitivity CS = FIgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int J = 0; J < CreateList->Count();) {
        TDependItem* P = StepAt(CreateList.get(), J);
        const auto* Other = dynamic_cast<const TExtendedProperty*>(P->SrcDepend);
        if (Other && Other->OwnerName == Prop->OwnerName && Other->OwnerType == Prop->OwnerType && P->SrcTable &&
            P->SrcTable->ReadName().compare(FindDI->TgtTable->ReadName(), CS) == 0)
            CreateList->Delete(J);
        else
            ++J;
    }
}

// Removes from CreateList everything that concerns the target of FindDI: steps that point to it
// directly, and steps whose source item or source table has the same class and name. The name test
// is needed because source side objects never share a pointer with their target side counterparts.
void TScriptManager::RemoveFromCreate(TDependItem* FindDI) {
    TBasicObject* X = FindDI->TgtDepend;
    if (!X) return;
    const Qt::CaseSensitivity CS = FIgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString XName = CachedName(X);
    auto SameKind = [&](const TBasicObject* Obj) {
        return Obj && Obj->ClassType() == X->ClassType() && CachedName(Obj).compare(XName, CS) == 0;
    };
    for (int J = 0; J < CreateList->Count();) {
        TDependItem* P = StepAt(CreateList.get(), J);
        if (P->TgtDepend == X || P->TgtTable == X || SameKind(P->CreateSourceItem()) ||
            SameKind(P->CreateSourceTable()))
            CreateList->Delete(J);
        else
            ++J;
    }
}

// Deletes the steps that share both target and drop action with FindDI. Equal adds FindDI itself,
// which matters when it has no target and the other test cannot match it.
void TScriptManager::DropFromCreate(TDependItem* FindDI, bool Equal) {
    for (int J = 0; J < CreateList->Count();) {
        TDependItem* P = StepAt(CreateList.get(), J);
        if ((Equal && P == FindDI) ||
            (FindDI->TgtDepend && P->TgtDepend == FindDI->TgtDepend && P->DropAction == FindDI->DropAction))
            CreateList->Delete(J);
        else
            ++J;
    }
}

// Compares one drop with all others in DropList. The result is 0 to keep F, 1 to remove F, and 2
// when other steps were deleted on the way, so F may have moved. After 2 the caller finds F again
// and repeats the call; a removal that was due is then reported as 1, because nothing is deleted
// the second time.
int TScriptManager::FindTgtDrop(TDependItem* F) {
    if (F->DropAction == tdReallyDropProperty) StopCreate(F);
    bool ViewRule = false;
    if (dynamic_cast<TBaseView*>(F->TgtDepend) && In(F->DropAction, {tdDropView, tdDropObject}) && !F->IsCreateStep()) {
        // A view that is dropped for good must not have anything created on it later, so its
        // creates go before the drops are compared.
        RemoveFromCreate(F);
        ViewRule = true;
    }
    bool Deleted = false;
    bool Switch = false;
    // Once steps were deleted, both helpers answer 2, so the caller never relies on an old index.
    // Without a deletion, Remove gives 1 and Stop gives 0.
    const auto Remove = [&] { return Deleted ? 2 : 1; };
    const auto Stop = [&] { return Deleted ? 2 : 0; };
    TBasicObject* X = F->TgtDepend;
    const bool XIsTrigger = dynamic_cast<TTrigger*>(X) != nullptr;
    const bool XIsDBTrigger = IsDBTrigger(X);
    for (int J = 0; J < DropList->Count();) {
        TDependItem* P = StepAt(DropList.get(), J);
        if (P == F) {
            ++J;
            continue;
        }
        const bool Same = X && P->TgtDepend == X;
        const bool SameTable = F->TgtTable && P->TgtTable == F->TgtTable;
        // Two steps that are the same in target, drop and create: F goes and P stays, so one copy
        // survives whichever is met first.
        if (Same && P->DropAction == F->DropAction && P->CreateAction == F->CreateAction) return Remove();
        if (Same && P->DropAction == tdDropTableItem && !P->IsCreateStep()) return Remove();
        if (Same && ((F->DropAction == tdDropIndex && In(P->DropAction, {tdDropSpatialIndex, tdDropIndex, tdDropPK})) ||
                     (F->DropAction == tdDropXMLIndex && P->DropAction == tdDropXMLIndex) ||
                     (F->DropAction == tdDropSecXMLIndex && P->DropAction == tdDropSecXMLIndex))) {
            // With equal create halves F is redundant. With different ones both creates are still
            // wanted but the index can be dropped only once, so P gives up its drop and F keeps
            // it.
            if (P->CreateAction == F->CreateAction) return Remove();
            P->DropAction = tdNone;
            return Stop();
        }
        if (XIsTrigger && In(F->DropAction, {tdDropAllTriggers, tdDropTrigger, tdDropObject}) && Same &&
            P->DropAction == tdDisableTrigger) {
            // Disabling a trigger that is about to be dropped is wasted work, so that drop action
            // is blanked.
            P->DropAction = tdNone;
            return Stop();
        }
        if (XIsDBTrigger && F->DropAction == tdDropObject && FHasStopDDLTrigger) {
            // Database triggers are dropped at the end, after the DDL triggers are started again.
            if (std::find(DDLList.begin(), DDLList.end(), F) == DDLList.end()) DDLList.push_back(F);
            return Remove();
        }
        // A plain drop of the same object exists while F wants to drop and re-create it: the plain
        // drop wins. The listed exceptions are bindings, refreshes and type changes, which do not
        // remove the object.
        if (Same && P->IsDropStep() &&
            !In(P->DropAction, {tdDropSchemaBoundView, tdUnbindDefault, tdUnbindRule, tdDropRefreshView}) &&
            !In(F->DropAction, {tdUnbindDefault, tdDropDefault, tdAlterDownUDT}) && !P->IsCreateStep() &&
            F->IsCreateStep())
            return Remove();
        if (Same && F->DropAction == tdDropSchemaBoundView && In(P->DropAction, {tdDropRefreshView, tdDropView}))
            return Remove();
        if (Same && SameTable && P->DropAction == tdDropDefault && F->DropAction == tdUnbindDefault) {
            // Dropping the default and unbinding it meet on one column. One step is enough: P
            // becomes the unbind and F is removed, along with the creates that belong to the
            // target.
            RemoveFromCreate(F);
            P->DropAction = tdUnbindDefault;
            return 1;
        }
        // Dropping a full-text index removes its columns too, so a separate column drop on the
        // same table is not needed.
        if (SameTable && P->DropAction == tdDropFullTextIndex && F->DropAction == tdDropFullTextIndexCol) return 1;
        // Here F is the plain drop and P the re-creation with the same drop action. P is blanked
        // entirely, which is the mirror image of the case above where F is the one that
        // re-creates.
        if (Same && SameTable && P->DropAction == F->DropAction && !F->IsCreateStep() && P->IsCreateStep()) {
            P->DropAction = tdNone;
            P->CreateAction = tdNone;
        }
        if (Same && SameTable && F->DropAction == tdDropDependObject && P->DropAction == tdDropObject) {
            // Both steps would drop the object. F keeps the drop, P loses it, and F no longer
            // re-creates the object since P drops it as an object of its own.
            P->DropAction = tdNone;
            F->CreateAction = tdNone;
        }
        if (ViewRule) {
            // Everything hanging off a dropped view goes with it.
            if ((Same || (X && P->TgtTable == X)) &&
                !(!P->IsCreateStep() && In(P->DropAction, {tdDropFullTextVIndex, tdDropSchemaBoundView}))) {
                DropList->Delete(J);
                Deleted = true;
                continue;
            }
        } else {
            // F acts on a view, or on something inside a view, that another step drops for good,
            // so F has nothing left to act on.
            if (!P->IsCreateStep() && dynamic_cast<TBaseView*>(P->TgtDepend) &&
                In(P->DropAction, {tdDropView, tdDropObject}) &&
                !In(F->DropAction, {tdDropFullTextVIndex, tdDropSchemaBoundView}) &&
                (P->TgtDepend == X || P->TgtDepend == F->TgtTable))
                return Remove();
            if (F->DropAction == tdDropRefFK && P->DropAction == tdDropRefFK && Same) {
                if (P->CreateAction == F->CreateAction) {
                    DropList->Delete(J);
                    Deleted = true;
                    continue;
                }
                // The key is re-created by one step and merely dropped or changed as a table item
                // by the other. The latter is kept: F goes if it is the one that re-creates, and P
                // is deleted in the opposite case below.
                if (In(F->CreateAction, {tdCreateRefFK, tdNoCheckCreateRefFK}) &&
                    In(P->CreateAction, {tdNone, tdDropTableItem, tdAlterTableItem, tdCreateTableItem}))
                    return Remove();
                if (In(F->CreateAction, {tdNone, tdDropTableItem, tdAlterTableItem}) &&
                    In(P->CreateAction, {tdCreateRefFK, tdNoCheckCreateRefFK})) {
                    DropList->Delete(J);
                    Deleted = true;
                    continue;
                }
            }
            if (!Switch && X && !F->IsCreateStep() &&
                !In(F->DropAction, {tdNone, tdDropSchemaBoundView, tdUnBindUDT, tdAlterDownUDT})) {
                // J is left as it is, so the same P passes through the loop body again with Switch
                // set. The flag is set once per call, which keeps this from repeating without end.
                Switch = true;
                continue;
            }
            if (Switch) {
                if (F->DropAction == tdDropDefault &&
                    !In(P->DropAction, {tdDropRefFK, tdUnbindDefault, tdUnBindUDT, tdAlterDownUDT, tdDropUDT}) &&
                    P->IsCreateStep() && ((P->TgtDepend && P->TgtDepend == X) || (X && P->TgtTable == X))) {
                    // The default is dropped for good, so a step that would re-create something on
                    // the same target is taken out of both lists. CreateList must be handled
                    // first, while P is still at hand.
                    DropFromCreate(P, true);
                    DropList->Delete(J);
                    Deleted = true;
                    continue;
                }
            } else if (!P->IsCreateStep() && dynamic_cast<TBaseTable*>(P->TgtDepend) &&
                       In(P->DropAction, {tdDropTable, tdDropObject}) &&
                       !In(F->DropAction, {tdNone, tdDropSchemaBoundView, tdUnBindUDT, tdAlterDownUDT}) &&
                       (P->TgtDepend == X || P->TgtDepend == F->TgtTable)) {
                return Remove();
            }
        }
        ++J;
    }
    return Stop();
}

// Builds lookup tables over CreateList so that FindCreate need not compare every pair of steps.
// The tables hold positions, so CreateList must not change until the pass is over; deletions are
// noted in FCreate.Deleted instead.
void TScriptManager::IndexCreateList() {
    FCreate = TCreateIndex();
    const int Count = CreateList->Count();
    FCreate.Steps.reserve(size_t(Count));
    FCreate.Names.reserve(size_t(Count));
    FCreate.Deleted.assign(size_t(Count), 0);
    for (int J = 0; J < Count; ++J) {
        TDependItem* P = StepAt(CreateList.get(), J);
        FCreate.Steps.push_back(P);
        const TBasicObject* Item = P->CreateSourceItem();
        // A pointer into FNameCache is stored, not a copy, so the cache must not be cleared while
        // the index is in use. A step without a source item gets null and takes no part in the
        // name rules.
        const TCachedName* Name = Item ? &CachedEntry(Item) : nullptr;
        FCreate.Names.push_back(Name);
        if (P->SrcDepend) FCreate.BySource[P->SrcDepend].push_back(J);
        // A null SrcTable is filed as well, since the file stream rule in FindCreate compares
        // tables without asking whether they are set.
        FCreate.ByTable[P->SrcTable].push_back(J);
        if (!Name) continue;
        if (P->TgtDepend) FCreate.ByTarget[P->TgtDepend].push_back(J);
        // A name goes into one group at most. Names that are not plain have no usable key and are
        // offered to every name search; the others are split into keys and table items, the two
        // kinds that can cancel each other.
        if (!Name->Plain)
            FCreate.OtherNames.push_back(J);
        else if (In(P->CreateAction, {tdCreateRefFK, tdNoCheckCreateRefFK}))
            FCreate.KeyNames[Name->Key].push_back(J);
        else if (In(P->CreateAction, {tdNone, tdDropTableItem, tdAlterTableItem, tdCreateTableItem}))
            FCreate.ItemNames[Name->Key].push_back(J);
    }
}

// Returns true when F is covered by another step and must leave CreateList. It can also mark other
// steps as deleted when F covers them. Candidates come from the index or, for names and triggers
// the index cannot serve, from a full scan; both ways go through the same rules in list order.
bool TScriptManager::FindCreate(TDependItem* F) {
    const Qt::CaseSensitivity CS = FIgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    auto AddDDL = [this](TDependItem* D) {
        if (std::find(DDLList.begin(), DDLList.end(), D) == DDLList.end()) DDLList.push_back(D);
    };
    const bool FIsDBTrigger = FHasStopDDLTrigger && IsDBTrigger(F->CreateSourceItem());
    // An extended property is left out of the name comparison; it is matched by source and table
    // alone.
    const bool NameRule = F->TgtDepend && !dynamic_cast<TExtendedProperty*>(F->TgtDepend);
    const TCachedName FEntry = NameRule ? CachedEntry(F->TgtDepend) : TCachedName();
    // What depends on F alone is worked out once, before the loop meets the steps.
    const bool FOnTable = F->SrcTable && In(F->CreateAction, {tdCreateColumn, tdAlterColumn, tdCreateTablePK,
                                                              tdCreateTableItem, tdAlterUpUDT});
    const bool FAltersItem = In(F->CreateAction, {tdAlterTableItem, tdAlterExtProp});
    const bool FAltersObject = In(F->CreateAction, {tdAlterObjectItem, tdAlterDefObject});
    // Only steps sharing F's source, table or name can pair with it. A database trigger stops at the first other
    // step, and a name that is not ASCII may equal any other: those meet the steps one by one.
    const bool Scan = FIsDBTrigger || (NameRule && !FEntry.Plain);
    // The buffer lives in FCreate so that its storage is reused by the next call instead of being
    // allocated for each step.
    std::vector<int>& Found = FCreate.Found;
    Found.clear();
    if (!Scan) {
        int Groups = 0;
        auto Take = [&Found, &Groups](const auto& Map, const auto& Key) {
            auto It = Map.find(Key);
            if (It == Map.end()) return;
            Found.insert(Found.end(), It->second.begin(), It->second.end());
            ++Groups;
        };
        // Each group fetched here serves one or more rules of the loop below. A new rule there
        // that pairs steps by anything else needs its own lookup, or it will work in the full scan
        // and be missed otherwise.
        if (F->SrcDepend) Take(FCreate.BySource, F->SrcDepend);
        if (FOnTable) Take(FCreate.BySource, static_cast<const TBasicObject*>(F->SrcTable));
        if ((!F->SrcDepend && !F->UseTarget && F->SrcTable) || F->CreateAction == tdSetFileStream)
            Take(FCreate.ByTable, F->SrcTable);
        if (NameRule) {
            // Same-named steps pair only as the same step on the same target, or as a key and a table item.
            Take(FCreate.ByTarget, F->TgtDepend);
            if (In(F->CreateAction, {tdCreateRefFK, tdNoCheckCreateRefFK})) Take(FCreate.ItemNames, FEntry.Key);
            if (In(F->CreateAction, {tdNone, tdDropTableItem, tdAlterTableItem})) Take(FCreate.KeyNames, FEntry.Key);
            // A name with letters outside ASCII may still equal F's name under Qt's case folding,
            // so these steps are candidates whatever their key says.
            if (!FCreate.OtherNames.empty()) {
                Found.insert(Found.end(), FCreate.OtherNames.begin(), FCreate.OtherNames.end());
                ++Groups;
            }
        }
        // Several groups can contain the same position and are joined in no order. Groups 2, 5 and
        // 3, 5 become 2, 3, 5, the order a full scan would use. A single group is already
        // ascending, as IndexCreateList filled it from front to back.
        if (Groups > 1) {
            std::sort(Found.begin(), Found.end());
            Found.erase(std::unique(Found.begin(), Found.end()), Found.end());
        }
    }
    auto DeleteAt = [this](int J) { FCreate.Deleted[size_t(J)] = 1; };
    const int Count = Scan ? int(FCreate.Steps.size()) : int(Found.size());
    for (int I = 0; I < Count; ++I) {
        const int J = Scan ? I : Found[size_t(I)];
        // Skipping deleted steps is what keeps one of two equal steps alive: the first is removed
        // because of the second, and the second must no longer see the first.
        if (FCreate.Deleted[size_t(J)]) continue;
        TDependItem* P = FCreate.Steps[size_t(J)];
        if (P == F) continue;
        const bool SameSrc = F->SrcDepend && P->SrcDepend == F->SrcDepend;
        // The same source, table and action make F a plain duplicate. The next rule does the same
        // for steps that have no source item and are described by their table alone.
        if (F->SrcDepend && F->SrcTable && SameSrc && P->SrcTable == F->SrcTable && P->CreateAction == F->CreateAction)
            return true;
        if (!F->SrcDepend && !F->UseTarget && F->SrcTable && P->SrcTable == F->SrcTable &&
            P->CreateAction == F->CreateAction)
            return true;
        // Re-creating the table writes all its columns and items, so a separate step for one of
        // them on that table is not needed.
        if (FOnTable && P->CreateAction == tdRecreateTable && P->SrcDepend == F->SrcTable) return true;
        // From here on a create covers an alter of the same source: the object is written in its
        // new form anyway, and altering it afterwards would add nothing.
        if (SameSrc && FAltersItem && P->CreateAction == tdCreateExtProp) return true;
        if (SameSrc && P->SrcTable == F->SrcTable && F->CreateAction == tdCreateViewIndex &&
            P->CreateAction == tdCreateSecViewIndex)
            return true;
        if (SameSrc && F->CreateAction == tdAlterPerm && P->CreateAction == tdCreatePerm) return true;
        if (SameSrc && FAltersObject && In(P->CreateAction, {tdCreateObjectItem, tdCreateObject})) return true;
        if (F->CreateAction == tdSetFileStream && P->CreateAction == tdSetFileStream && P->SrcTable == F->SrcTable &&
            P->TgtTable == F->TgtTable)
            return true;
        if (SameSrc && F->CreateAction == tdCreateSchemaBoundView && P->CreateAction == tdAlterDefView) return true;
        // With DDL triggers stopped, the first other step that survives decides. F leaves
        // CreateList in every case, and the trigger steps gathered in DDLList are written last by
        // AssembleSteps.
        if (FIsDBTrigger) {
            // Database triggers are created at the end, once the DDL triggers run again.
            if (IsDBTrigger(P->SrcDepend)) {
                if (P->CreateAction == tdStartDDLTrigger) {
                    DeleteAt(J);
                    // AssembleSteps writes DDLList when this flag is set, so the flag has to be
                    // raised with the removal of the start step.
                    FRemovedStartDDL = true;
                } else {
                    AddDDL(P);
                }
                if (F->CreateAction != tdStartDDLTrigger) AddDDL(F);
            } else {
                AddDDL(F);
            }
            return true;
        }
        const TCachedName* Kept = FCreate.Names[size_t(J)];
        if (NameRule && Kept && SameName(FEntry, *Kept, CS)) {
            // The same action on the same target, with a drop on at least one side: P goes and F
            // stays, so the loop carries on looking for further copies.
            if (P->CreateAction == F->CreateAction && P->TgtDepend == F->TgtDepend &&
                (F->IsDropStep() || P->IsDropStep())) {
                DeleteAt(J);
                continue;
            }
            // A key being created and a table item of the same name cancel each other in favor of
            // the key's counterpart: F is removed if it creates the key, and P is deleted if it
            // does.
            if (In(F->CreateAction, {tdCreateRefFK, tdNoCheckCreateRefFK}) &&
                In(P->CreateAction, {tdNone, tdDropTableItem, tdAlterTableItem, tdCreateTableItem}))
                return true;
            if (In(F->CreateAction, {tdNone, tdDropTableItem, tdAlterTableItem}) &&
                In(P->CreateAction, {tdCreateRefFK, tdNoCheckCreateRefFK})) {
                DeleteAt(J);
                continue;
            }
        }
    }
    return false;
}

// Tells whether an entry of DDLList is already covered by another one. Names are compared rather
// than pointers, as a drop and a create of one trigger refer to objects from different sides.
bool TScriptManager::DupDDL(TDependItem* FindDI) {
    if (FindDI->CreateAction == tdStartDDLTrigger)
        for (const TDependItem* D : DDLList)
            if (In(D->CreateAction, {tdDisableTrigger, tdDropObject})) return true;
    const Qt::CaseSensitivity CS = FIgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString Name = CachedName(FindDI->CreateSourceItem());
    for (const TDependItem* D : DDLList) {
        if (D == FindDI) {
            // Meeting FindDI itself before any match means it is the first of its kind and still
            // to be written. Once it has been written, the search goes on through the rest of the
            // list.
            if (!FindDI->CreateDependencyDone) return false;
            continue;
        }
        // A drop matches any step of the same name, while two other steps match only when their
        // actions are equal.
        if (D->CreateSourceItem() && CachedName(D->CreateSourceItem()).compare(Name, CS) == 0 &&
            (D->CreateAction == FindDI->CreateAction || D->CreateAction == tdDropObject ||
             FindDI->CreateAction == tdDropObject))
            return true;
    }
    return false;
}

// Raises an alert for a dropped table or a dropped column. Other steps pass silently.
void TScriptManager::WarnDataLoss(TDependItem* Step) {
    if (Step->DropAction == tdDropTable) {
        // The dropped table is on the target side whichever side the step creates from.
        auto* Table = dynamic_cast<TBaseTable*>(Step->TgtDepend);
        if (!Table) Table = dynamic_cast<TBaseTable*>(Step->TgtTable);
        if (Table)
            AddAlert(esBad, QStringLiteral("Droppping Table"),
                     QStringLiteral("DROP Table %1 may cause loss of data").arg(Table->DisplayName()), 0, QString(),
                     false);
    } else if (Step->CreateAction == tdDropColumn) {
        // UseTarget says which side the step describes, so the column must be read from that side.
        const auto* Column = dynamic_cast<const TColumn*>(Step->UseTarget ? Step->TgtDepend : Step->SrcDepend);
        // A computed column without stored input of its own loses no data when dropped, so it
        // raises no alert.
        if (Column && !Column->Computed)
            AddAlert(esBad, QStringLiteral("Droppping Column"),
                     QStringLiteral("%1 is DROPPING COLUMN \"%2\" and data may be lost.")
                         .arg(Column->InTable ? Column->InTable->DisplayName() : QString(), Column->ColName),
                     -1, QString(), false);
    }
}

// Puts the stop of index versioning ahead of a computed column drop on the same table. For a list
// C, X, S with C and S on one table, S moves to the front and gives S, C, X. C is then visited
// again at its new position, so a second stop for that table is moved as well.
void TScriptManager::StopVersioningFirst(TBaseList* ADropList) {
    for (int I = 0; I < ADropList->Count(); ++I) {
        const TDependItem* D = StepAt(ADropList, I);
        if (D->DropAction != tdDropComputedColumn || !D->TgtTable) continue;
        for (int J = I + 1; J < ADropList->Count(); ++J) {
            const TDependItem* P = StepAt(ADropList, J);
            if (P->TgtTable == D->TgtTable && P->DropAction == tdStopIndexVer) {
                ADropList->Move(J, I);
                break;
            }
        }
    }
}

// Puts the catalog steps kept aside by ExtractCats into both lists. Creates go to the front, since
// other objects can depend on a catalog. A step that drops and creates is entered in both lists.
void TScriptManager::PlaceCatalogSteps(TBaseList* ACreateList, TBaseList* ADropList) {
    int Pos = -1;
    for (TPersistent* Item : *FDependCats) {
        auto* C = static_cast<TDependItem*>(Item);
        if (C->IsDropStep()) {
            // The position is worked out at the first catalog drop and kept for the rest. It lies
            // behind the last full-text index drop, because a catalog still in use by an index
            // cannot be dropped.
            if (Pos < 0) {
                Pos = 0;
                for (int K = 0; K < ADropList->Count(); ++K)
                    if (In(StepAt(ADropList, K)->DropAction,
                           {tdDropFullTextVIndex, tdDropFullTextIndex, tdDropFullTextIndexCol}))
                        Pos = K + 1;
            }
            ADropList->Insert(std::min(Pos, ADropList->Count()), C);
        }
        if (C->IsCreateStep()) ACreateList->Insert(0, C);
    }
}

// Inserts one drop per key into ADropList. It relies on FDependFKs being sorted by target name,
// with plain drops ahead of re-creations, so that equal names are neighbors and the plain drop
// comes first.
void TScriptManager::PlaceForeignKeyDrops(TBaseList* ADropList) {
    const Qt::CaseSensitivity CS = FIgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    auto IsKeyDrop = [](const TDependItem* D) {
        return D->IsDropStep() && dynamic_cast<const TForeignKey*>(D->TgtDepend);
    };
    // A key is dropped once: the first step in name order keeps the drop.
    for (int K = 0; K < FDependFKs->Count(); ++K) {
        const TDependItem* S = StepAt(FDependFKs.get(), K);
        if (!IsKeyDrop(S)) continue;
        for (int J = 0; J < FDependFKs->Count(); ++J) {
            TDependItem* O = StepAt(FDependFKs.get(), J);
            if (J != K && O->TgtDepend == S->TgtDepend) O->DropAction = tdNone;
        }
    }
    // The keys go right behind the first run of property drops, or to the front when there is
    // none. In a list T, P1, P2, X with two property drops, First is 1 and Pos becomes 3, so a key
    // lands before X.
    int Pos = 0;
    int First = 0;
    while (First < ADropList->Count() && !IsPropertyDrop(StepAt(ADropList, First)))
        ++First;
    if (First < ADropList->Count()) {
        Pos = First;
        while (Pos < ADropList->Count() && IsPropertyDrop(StepAt(ADropList, Pos)))
            ++Pos;
    }
    // HavePrev marks that Prev holds a real name, so the first key is not mistaken for a repeat
    // when its name is empty.
    bool HavePrev = false;
    QString Prev;
    for (int K = 0; K < FDependFKs->Count(); ++K) {
        TDependItem* S = StepAt(FDependFKs.get(), K);
        if (!IsKeyDrop(S)) continue;
        const QString Name = NameOf(S->TgtDepend);
        if (!HavePrev || Name.compare(Prev, CS) != 0) {
            // Pos stays fixed, so each key is put in front of the one before it and the keys end
            // up in reverse name order.
            ADropList->Insert(Pos, S);
            Prev = Name;
            HavePrev = true;
        }
        if (!S->IsCreateStep()) continue;
        // Followers with the same name are passed over, up to and including the first one that
        // creates nothing, as their key has been dealt with.
        while (K + 1 < FDependFKs->Count()) {
            const TDependItem* N = StepAt(FDependFKs.get(), K + 1);
            if (NameOf(N->TgtDepend).compare(Name, CS) != 0) break;
            ++K;
            if (!N->IsCreateStep()) break;
        }
    }
}

// Appends one create per key name. FDependFKs must be sorted by source name by now, and ADropList
// must already hold its final drops, since they decide which tables are gone.
void TScriptManager::PlaceForeignKeyCreates(TBaseList* ACreateList, TBaseList* ADropList) {
    const Qt::CaseSensitivity CS = FIgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    auto TableDropped = [ADropList](const TBaseObject* Table) {
        if (!Table) return false;
        for (TPersistent* Item : *ADropList) {
            const auto* D = static_cast<const TDependItem*>(Item);
            // A table that is dropped and created again does not count, because its keys have to
            // come back.
            if (D->IsDropStep() && !D->IsCreateStep() && D->TgtDepend == Table) return true;
        }
        return false;
    };
    std::vector<TDependItem*> Appended;
    bool HavePrev = false;
    QString Prev;
    for (int K = FDependFKs->Count() - 1; K >= 0; --K) {
        TDependItem* S = StepAt(FDependFKs.get(), K);
        // A key of a table that is dropped for good is not created again.
        if (!S->IsCreateStep() || TableDropped(S->TgtTable)) continue;
        const QString Name = NameOf(S->SrcDepend);
        if (S->IsDropStep() && dynamic_cast<const TForeignKey*>(S->SrcDepend)) {
            // Walking backwards, a re-created key skips its neighbors of the same name until one
            // without a drop has been passed, so that the name is added once.
            while (K - 1 >= 0) {
                const TDependItem* N = StepAt(FDependFKs.get(), K - 1);
                if (NameOf(N->SrcDepend).compare(Name, CS) != 0) break;
                --K;
                if (!N->IsDropStep()) break;
            }
        }
        if (!dynamic_cast<const TForeignKey*>(S->SrcDepend)) continue;
        if (HavePrev && Name.compare(Prev, CS) == 0) continue;
        ACreateList->Add(S);
        Appended.push_back(S);
        Prev = Name;
        HavePrev = true;
    }
    // The key's own create writes its extended property; a separate one would write it twice.
    for (TDependItem* E : Appended) {
        if (E->CreateAction != tdCreateExtProps) continue;
        const auto* Table = dynamic_cast<const TBaseTable*>(E->SrcTable);
        if (!Table) continue;
        // The table is asked for the property of each key by name. If another appended key has a
        // property with the same owner name, the separate property step is blanked.
        const TExtendedProperty* Own = Table->GetExtendedProperty(NameOf(E->SrcDepend));
        if (!Own) continue;
        for (const TDependItem* A : Appended) {
            if (A == E || A->CreateAction == tdCreateExtProps || A->SrcTable != E->SrcTable) continue;
            const TExtendedProperty* Other = Table->GetExtendedProperty(NameOf(A->SrcDepend));
            if (Other && Other->OwnerName == Own->OwnerName) {
                E->CreateAction = tdNone;
                break;
            }
        }
    }
}

// Returns the display name of an object with a key for quick lookup, computing both once per
// object. A null object gets a shared empty entry. The cache is keyed by address and is emptied at
// the start and end of each assembly, so entries never outlive the objects of a run.
const TScriptManager::TCachedName& TScriptManager::CachedEntry(const TBasicObject* Obj) {
    static const TCachedName None;
    if (!Obj) return None;
    auto It = FNameCache.find(Obj);
    if (It != FNameCache.end()) return It->second;
    TCachedName Entry{Obj->DisplayName()};
    size_t Key = size_t(Entry.Name.size());
    for (const QChar C : std::as_const(Entry.Name)) {
        char16_t U = C.unicode();
        if (U >= 0x80) {
            // other letters may fold to ASCII ones: such a name is always compared as text
            Entry.Plain = false;
            break;
        }
        // Case is folded even when names are case sensitive: the key just narrows the candidates
        // and SameName decides. "AB" and "ab" start from their length 2 and both give 2*31+97=159,
        // then 159*31+98=5027.
        if (U >= u'A' && U <= u'Z') U += u'a' - u'A';
        Key = Key * 31 + U;
    }
    Entry.Key = Key;
    return FNameCache.emplace(Obj, std::move(Entry)).first->second;
}

// Empties the script block of the current step. OverrideClear is lowered just for this call and is
// raised again afterwards, for the time in which steps are described.
void TScriptManager::ClearBlock() {
    OverrideClear = false;
    ClearAllScripts();
    OverrideClear = true;
}

void TScriptManager::StartTrans(QStringList& AddTo) {
    // The first call with false serves as a test for any text at all; the text to write comes from
    // the second call with true.
    if (Describe_Start_Trans(false).isEmpty()) return;
    const QString Text = Describe_Start_Trans(true);
    if (!Text.trimmed().isEmpty()) AddTo.append(SplitLines(Text));
}

// Appends one block to a collected script and adds the transaction text around it. A null AddList
// asks for the transaction text alone, as CloseGroup does, while an empty one means there is
// nothing to write and returns at once.
void TScriptManager::AddToItem(QStringList& CoreList, const QStringList* AddList, int ListType, int PreCount,
                               bool DoStopTrans, bool NeedTrans) {
    Q_UNUSED(PreCount);
    if (AddList && AddList->isEmpty()) return;
    auto AppendText = [](QStringList& To, const QString& Text) {
        if (!Text.trimmed().isEmpty()) To.append(SplitLines(Text));
    };
    auto AppendLines = [&] {
        if (AddList) CoreList.append(*AddList);
    };
    // In single script mode the whole script shares one transaction, which FinishAssembly opens,
    // so the three middle blocks are appended without any text of their own.
    const int Kind = SingleScriptMode && ListType < 4 ? 0 : ListType;
    switch (Kind) {
    case 0:
        AppendLines();
        break;
    case 1:
    case 2:
    case 3:
        if (DoStopTrans && Kind == 2) {
            ++HasStoppedTrans;
            AppendText(CoreList, Describe_Pause_Running_Trans(true));
        }
        // A transaction is opened only if none is running, so blocks that follow each other can
        // share it.
        if (!DoStopTrans && FTransactionCount == 0 && !Describe_Top_Running_Trans(false).isEmpty()) {
            AppendText(CoreList, Describe_Top_Running_Trans(true));
            HasStoppedTrans = 0;
        }
        AppendLines();
        // Within a group the closing text is held back, and HasGroupTrans remembers that it is
        // still owed. The last member of the group, or CloseGroup, writes it.
        if (IsGroupTrans) HasGroupTrans = true;
        if (!DoStopTrans && !IsGroupTrans && !Describe_Bot_Running_Trans(false).isEmpty())
            AppendText(CoreList, Describe_Bot_Running_Trans(true));
        if (NeedTrans || !IsGroupTrans) HasGroupTrans = false;
        break;
    case 4:
        if (AddList && !AddList->isEmpty()) {
            // These lines must run outside a transaction, so one that is still open is ended
            // first.
            if (FTransactionCount > 0) AppendText(CoreList, Describe_Bot_Running_Trans(true));
            AppendLines();
        }
        break;
    case 5:
        if (DoStopTrans && FTotalTrans > 0) AppendText(CoreList, Describe_Pause_Running_Trans(true));
        AppendLines();
        break;
    default:
        break;
    }
}

// Moves the block just described into the collected scripts and clears it for the next step. The
// stop flag is read once, so all five parts are treated alike.
void TScriptManager::DoTrans() {
    const bool DoStopTrans = StopTransaction;
    AddToItem(APreTransScript, &FPreNoTransScript, 0, 0, DoStopTrans, false);
    AddToItem(APreScript, &FPreScript, 1, int(APreScript.size()), DoStopTrans, false);
    AddToItem(AScript, &FScript, 2, int(AScript.size() + APreScript.size()), DoStopTrans, false);
    AddToItem(APostScript, &FPostScript, 3, int(APostScript.size() + AScript.size()), DoStopTrans, false);
    AddToItem(APostTransScript, &FPostNoTransScript, 4, 0, DoStopTrans, false);
    ClearBlock();
}

// Ends a group whose closing text is still owed. IsGroupTrans must be off before the call, or
// AddToItem would hold the text back again. Without an open group it does nothing.
void TScriptManager::CloseGroup() {
    if (!HasGroupTrans) return;
    IsGroupTrans = false;
    AddToItem(AScript, nullptr, 2, 0, false, true);
}

// Writes the steps of CreateList that still have an action. It runs twice: the first run leaves
// extended properties out, and the second writes them once the objects they describe exist. The
// steps of the first run are blanked by then and are skipped.
void TScriptManager::WriteCreateRun(bool SkipExtProps) {
    for (int I = 0; I < CreateList->Count(); ++I) {
        TDependItem* D = StepAt(CreateList.get(), I);
        if (!D->IsDropStep() && !D->IsCreateStep()) continue;
        if (SkipExtProps && In(D->CreateAction, {tdCreateExtProps, tdCreateExtProp})) continue;
        ClearBlock();
        if (In(D->CreateAction, {tdUpdateTableCreates, tdUpdateTableDrops})) {
            try {
                DescribeTableItems(&FAlterList, dynamic_cast<TBaseTable*>(D->SrcTable),
                                   dynamic_cast<TBaseTable*>(D->TgtTable));
            } catch (...) {
                // The row is noted in FScript before the exception goes on, and FinishAssembly
                // keeps that text, so the caller can see where the script broke off.
                FScript = QStringList{QStringLiteral("Error during Describe Table Items - row %1").arg(I)};
                throw;
            }
        } else if (D->IsCreateStep()) {
            Describe(D, false);
        } else {
            Describe(D, true);
        }
        DoTrans();
        // Written once: a second assembly over the same queue writes nothing more.
        D->CreateAction = tdNone;
        D->DropAction = tdNone;
    }
    CloseGroup();
}

// Turns the sorted queue into script text: split into drops and creates, remove what is covered,
// order both lists, place catalogs and keys, then write. The order of these stages matters, as
// each one relies on the lists the previous one left behind.
void TScriptManager::AssembleSteps() {
    // Second pass: split into drops and creates, each described once so the dialect can record what it needs.
    bool MemWarned = false;
    for (int I = 0; I < FDependentList->Count();) {
        TDependItem* D = StepAt(FDependentList, I);
        try {
            if (!D->IsDropStep() && !D->IsCreateStep()) {
                FDependentList->Delete(I);
                continue;
            }
            if (ExtractFKs(I)) continue;
            // A step that drops and creates goes into both lists, which then share the pointer.
            // Blanking an action later through one list is therefore seen through the other.
            if (D->IsDropStep()) {
                if (D->DropAction == tdStopDDLTrigger) FHasStopDDLTrigger = true;
                DropList->Add(D);
                WarnDataLoss(D);
                Describe(D, true);
                if (D->DropAction == tdStopIndexVer) FSeenStopIndexVer = true;
            }
            if (D->IsCreateStep()) {
                CreateList->Add(D);
                WarnDataLoss(D);
                Describe(D, false);
            }
        } catch (...) {
            // FinishAssembly still copies AScript into the result after a failure, so this line
            // shows up in the script.
            AScript.append(QStringLiteral("Error at row %1 ").arg(I));
            throw;
        }
        // Some step has produced text that belongs in a transaction, so the count is raised. The
        // text itself is discarded before the final writing starts.
        if (FTransactionCount == 0 && !AsSingleScript &&
            (!FPreScript.isEmpty() || !FScript.isEmpty() || !FPostScript.isEmpty()))
            FTransactionCount = 1;
        if (!MemWarned && IsMemType() > 0) {
            MemWarned = true;
            AddAlert(esWarning, QStringLiteral("Transactions Disabled"),
                     QStringLiteral("Some scripts require transactions to be disabled."), -1, QString(), false);
        }
        ++I;
    }

    for (int I = 0; I < DropList->Count();) {
        TDependItem* D = StepAt(DropList.get(), I);
        const int Result = FindTgtDrop(D);
        if (Result == 0) {
            ++I;
        } else if (Result == 1) {
            RemoveStep(DropList.get(), D);
        } else {
            const int At = DropList->IndexOf(D);
            I = At >= 0 ? At : std::min(I, DropList->Count());
        }
    }
    // The list stays as it is while the pass runs; the steps it deletes leave it afterwards.
    IndexCreateList();
    for (size_t I = 0; I < FCreate.Steps.size(); ++I)
        if (!FCreate.Deleted[I] && FindCreate(FCreate.Steps[I])) FCreate.Deleted[I] = 1;
    // Deleting from the back keeps the smaller positions equal to those in FCreate.Deleted.
    for (int I = CreateList->Count() - 1; I >= 0; --I)
        if (FCreate.Deleted[size_t(I)]) CreateList->Delete(I);
    FCreate = TCreateIndex();
    ClearAlterList();

    // Dependencies are sorted first and phases afterwards, with the catalogs in between so that
    // they take part in the phase order. Keys are placed only after both, as these calls would
    // otherwise move them again.
    if (DropList->Count() > 1) SortUsingDependencies(DropList.get(), true);
    if (CreateList->Count() > 1) SortUsingDependencies(CreateList.get(), false);
    PlaceCatalogSteps(CreateList.get(), DropList.get());
    if (DropList->Count() > 1) OrderByPhase(DropList.get(), true);
    if (CreateList->Count() > 1) OrderByPhase(CreateList.get(), false);

    SortStepsByName(FDependFKs.get(), [](const TDependItem* D) {
        QString Name = NameOf(D->TgtDepend);
        // A re-created key sorts after a plain drop of the same key, which then keeps the drop.
        if (D->IsDropStep() && D->IsCreateStep()) Name += QStringLiteral("zzz");
        return Name;
    });
    // When keys are all there is, the loop above had no step to raise the count, so it is done
    // here.
    if (FTransactionCount == 0 && !AsSingleScript && DropList->Count() == 0 && CreateList->Count() == 0 &&
        FDependFKs->Count() > 0)
        FTransactionCount = 1;
    PlaceForeignKeyDrops(DropList.get());
    // The drops needed the keys by target name, while the creates need them by source name, hence
    // the second sort between the two calls.
    SortStepsByName(FDependFKs.get(), [](const TDependItem* D) { return NameOf(D->SrcDepend); });
    PlaceForeignKeyCreates(CreateList.get(), DropList.get());
    if (FSeenStopIndexVer) StopVersioningFirst(DropList.get());

    ClearBlock();
    IsGroupTrans = false;
    HasGroupTrans = false;
    // Everything described so far served to collect information. From here on the described text
    // is what ends up in the script.
    AsFinalScript = true;

    // The stop of the DDL triggers has to come before any other statement, so it is taken out and
    // written first. One such step is enough, hence the break. D stays valid after the deletion
    // because CreateList does not own its steps.
    for (int I = 0; I < CreateList->Count(); ++I) {
        TDependItem* D = StepAt(CreateList.get(), I);
        if (D->CreateAction != tdStopDDLTrigger) continue;
        Describe(D, false);
        CreateList->Delete(I);
        DoTrans();
        D->CreateAction = tdNone;
        break;
    }

    for (int I = 0; I < DropList->Count(); ++I) {
        TDependItem* D = StepAt(DropList.get(), I);
        const bool CreateOnly = !D->IsDropStep() && !In(D->CreateAction, {tdUpdateTableCreates, tdUpdateTableDrops});
        // A step that lost its drop and is still to be created is written once, by the create run.
        if (CreateOnly && CreateList->IndexOf(D) >= 0) continue;
        ClearBlock();
        if (In(D->CreateAction, {tdUpdateTableCreates, tdUpdateTableDrops}))
            DescribeTableItems(&FAlterList, dynamic_cast<TBaseTable*>(D->SrcTable),
                               dynamic_cast<TBaseTable*>(D->TgtTable));
        else if (D->IsDropStep())
            Describe(D, true);
        else
            Describe(D, false);
        if (IsPropertyDrop(D)) {
            // A run of property drops shares one transaction block.
            IsGroupTrans = I + 1 < DropList->Count() && IsPropertyDrop(StepAt(DropList.get(), I + 1));
        }
        DoTrans();
        // The drop half is done. A create half is left for the create run, unless the step was
        // written here as a create.
        D->DropAction = tdNone;
        if (CreateOnly) D->CreateAction = tdNone;
    }
    CloseGroup();

    // Column steps must be described before the create runs, because the table-items steps there
    // write from the changes collected here. Blanking them keeps the runs from writing them a
    // second time.
    for (TPersistent* Item : *CreateList) {
        auto* D = static_cast<TDependItem*>(Item);
        if (In(D->CreateAction, {tdDropColumn, tdCreateColumn, tdAlterColumn})) {
            Describe(D, false);
            D->CreateAction = tdNone;
        }
    }
    // The column steps only record their changes; their text is written by the table-items steps.
    ClearBlock();

    WriteCreateRun(true);
    WriteCreateRun(false);
    HasStoppedTrans = 0;

    // Writes the database trigger steps that FindTgtDrop and FindCreate held back. They come after
    // all other objects, when nothing else can set them off.
    if (FHasStopDDLTrigger && FRemovedStartDDL && dynamic_cast<TBaseSchema*>(FTargetSchema)) {
        for (TDependItem* D : DDLList) {
            if (DupDDL(D)) continue;
            ClearBlock();
            Describe(D, false);
            // DupDDL reads this mark, so it has to be set as soon as the step is described.
            D->CreateDependencyDone = true;
            DoTrans();
            D->CreateAction = tdNone;
        }
    }
}

// Releases the working lists and moves the collected scripts into the final ones. It runs after
// success and after failure alike, so it must cope with lists that are only partly processed.
void TScriptManager::FinishAssembly() {
    DropList.reset();
    CreateList.reset();
    FDependFKs.reset();
    FDependCats.reset();
    DDLList.clear();
    FNameCache.clear();
    OverrideClear = false;

    FPreNoTransScript.append(APreTransScript);
    const bool AnyLines = !APreScript.isEmpty() || !AScript.isEmpty() || !APostScript.isEmpty();
    if (!SingleScriptMode && FTotalTrans > 0 && AnyLines) {
        // The opening text has to be in FPreScript before the collected lines are appended below,
        // or the statements would precede their transaction.
        StartTrans(FPreScript);
        --FTransactionCount;
    } else if (SingleScriptMode && AnyLines) {
        // In single script mode the two counts are brought into line first: with no running
        // transaction the total is set to 0, and with a count but no total the total becomes 1 and
        // the count 0.
        if (FTransactionCount == 0 && FTotalTrans > 0) {
            FTotalTrans = 0;
        } else if (FTransactionCount > 0 && FTotalTrans == 0) {
            FTotalTrans = 1;
            FTransactionCount = 0;
        }
        StartTrans(FPreScript);
    }
    if (FTotalTrans < 1 && FTransactionCount > 0) FTransactionCount = 0;
    // Appending rather than assigning keeps text already in the final lists, such as the error row
    // left by WriteCreateRun.
    FPreScript.append(APreScript);
    FScript.append(AScript);
    FPostScript.append(APostScript);
    FPostNoTransScript.append(APostTransScript);
    APreTransScript.clear();
    APreScript.clear();
    AScript.clear();
    APostScript.clear();
    APostTransScript.clear();
}

// Entry point of the assembly. It resets all state of an earlier run, prepares the queue with
// FirstPass, writes it with AssembleSteps and always ends in FinishAssembly. An empty or missing
// queue leaves just cleared scripts.
void TScriptManager::GoMakeScripts() {
    ClearBlock();
    OverrideClear = false;
    if (!FDependentList || FDependentList->Count() == 0) return;

    DropList = std::make_unique<TBaseList>(QStringLiteral("DropList"), TDependItem::StaticClass());
    // Steps are shared between these two lists, so neither may own them; otherwise one deletion
    // would leave a dangling pointer in the other.
    DropList->OwnsObjects = false;
    CreateList = std::make_unique<TBaseList>(QStringLiteral("CreateList"), TDependItem::StaticClass());
    CreateList->OwnsObjects = false;
    DDLList.clear();
    FDependFKs = std::make_unique<TBaseList>(QStringLiteral("Depend FKs"), TDependItem::StaticClass());
    FDependCats = std::make_unique<TBaseList>(QStringLiteral("Depend Cats"), TDependItem::StaticClass());
    FHasStopDDLTrigger = false;
    FRemovedStartDDL = false;
    FSeenStopIndexVer = false;
    FNameCache.clear();
    APreTransScript.clear();
    APreScript.clear();
    AScript.clear();
    APostScript.clear();
    APostTransScript.clear();
    const TScriptOptions* ScriptOptions = FOptions ? FOptions->ReadScriptOptions() : nullptr;
    const TSystemSettings* Settings = ScriptSettings();
    // One transaction for everything needs both transaction options, and it is not used when the
    // settings ask for a script that is not executed.
    SingleScriptMode = ScriptOptions && ScriptOptions->UseTransactions() && ScriptOptions->SingleTransaction() &&
                       !(Settings && Settings->ReadNoExec());
    AsFinalScript = false;

    try {
        FirstPass();
        AssembleSteps();
    } catch (...) {
        // The lists are released and the text collected so far is kept, then the caller still
        // receives the original exception.
        FinishAssembly();
        throw;
    }
    FinishAssembly();
}

void TScriptManager::FirstPass() {
    // Keys and catalogs are placed apart; drops make the steps they supersede redundant.
    for (int I = 0; I < FDependentList->Count();) {
        if (ExtractFKs(I) || ExtractCats(I)) continue;
        TDependItem* D = StepAt(FDependentList, I);
        // Plain drops are the ones that can make other steps redundant. Computed column drops are
        // included even when they re-create, since KillDropRecreate has rules of its own for them.
        if ((D->IsDropStep() && D->DropAction != tdStopDDLTrigger && !D->IsCreateStep()) ||
            D->DropAction == tdDropComputedColumn) {
            // The second check runs only if the first changed nothing. As the step is examined
            // again after any change, it still gets its turn.
            if (KillDropRecreate(D) || KillDropEP_or_Perm(D)) {
                const int At = FDependentList->IndexOf(D);
                I = At >= 0 ? At : std::min(I, FDependentList->Count());
                continue;
            }
        }
        ++I;
    }
    // Sorting comes last, when keys, catalogs and superseded steps no longer influence the order.
    SortSteps(FDependentList, false);
}
