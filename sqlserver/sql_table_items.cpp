// Single items of tables and other objects, and the column comparisons of the SQL Server script manager.

#include "sqlserver/sql_script_manager.h"

#include "core/base/usage_trace.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/model/constraint.h"
#include "core/model/general_definition.h"
#include "core/model/permission.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "sqlserver/column_change.h"
#include "sqlserver/sql_script.h"

namespace {

// The cast answers null for a null pointer and for a class that is no TSQL2008Table, so callers
// pass their table unchecked and get false.
bool IsMemoryOptimised(const TBasicObject* Obj) {
    const auto* T = dynamic_cast<const TSQL2008Table*>(Obj);
    return T && T->IsMemoryOpt;
}

// An item without a table still gets an alert text, with an empty place where the table's name
// would stand.
QString Owned(const TBaseObject* Table) {
    return Table ? Table->DisplayName() : QString();
}

} // namespace

// Writes one item of a table into the manager's scripts. A drop reads the target pair, a create or
// alter the source pair. The casts are tried in turn: extended property, permission, then index
// with its table; what fits none of them ends in the alert at the bottom, so a step is not lost
// silently.
void TSQLScriptManager::DescribeRawTableItemScript(TBasicObject* SourceSchemaObject, TBasicObject* TargetSchemaObject,
                                                   TBaseObject* SourceTableObject, TBaseObject* TargetTableObject,
                                                   TScriptMode Mode, TDescription Action) {
    AddTrace(3860);
    ClearAllScripts();
    TBasicObject* Item = Mode == sDrop ? TargetSchemaObject : SourceSchemaObject;
    TBaseObject* Table = Mode == sDrop ? TargetTableObject : SourceTableObject;
    // The scripts are already cleared here, so a missing item leaves nothing from the call before.
    if (!Item) return;
    // SQL Server refuses changes to memory-optimised tables inside a user transaction, so the flag
    // is raised before the kind of item is even looked at.
    if (IsMemoryOptimised(Table)) StopTransaction = true;
    if (auto* Prop = dynamic_cast<TExtendedProperty*>(Item)) {
        if (Mode == sDrop)
            NewDropScript(Prop, Table, tdDropProperty);
        else
            DescribePropsScript(SourceTableObject, Prop, Mode);
        return;
    }
    if (auto* Perm = dynamic_cast<TPermission*>(Item)) {
        // With GenScriptAs at 2006 a permission ends here, with no text and no alert.
        if (GenScriptAs == 2006) return;
        if (Mode == sDrop)
            NewDropScript(Perm, Table, tdDropPerm);
        else
            DescribePermScript(SourceTableObject, Perm, Mode);
        return;
    }
    // An index also needs its table, whose name and owner go into the CREATE text; without one it
    // falls through to the alert.
    auto* Index = dynamic_cast<TIndex*>(Item);
    if (Index && Table) {
        if (Mode == sDrop) {
            DescribeDropIndexScript(Index);
        } else if (Mode == sAlter) {
            // An altered index is replaced: the target's index goes first, because two indexes on
            // one table cannot share a name. Item is the source's index in this mode, so the drop
            // takes the target object explicitly.
            NewDropScript(TargetSchemaObject, TargetTableObject, tdDropTableItem);
            NewScript(Index, SourceTableObject, TargetSchemaObject, TargetTableObject, tdNone, tdCreateTableItem,
                      false);
        } else {
            auto W = CreateScriptObject(Table, 0);
            W->ShowPrint = W->ScriptWithMapping = true;
            W->DoShowPrint(QStringLiteral("Index %1 on %2").arg(Index->IndexName(), W->PrintObjectName(Table)), false);
            if (IsMemoryOptimised(Table))
                W->DescribeMemIndex(Index, false);
            else
                W->AddStr(W->DescribeIndex(Index, Table->ReadName(), Table->ReadOwner(), false, 0, false), teGO);
            // The writer dies at the end of this block, so its text must reach the manager here.
            // The index's extended properties follow through a call of their own, on this create
            // path alone.
            AssignAllScripts(W.get(), false);
            QueueItemExtProps(Index, Table);
        }
        // Set once more after the branches, so the flag stands whatever the writer calls above did
        // to it.
        if (IsMemoryOptimised(Table)) StopTransaction = true;
        return;
    }
    // No writer text for this item yet: say so rather than lose the step.
    AddAlert(esBad, QStringLiteral("Table item not scripted"),
             QStringLiteral("%1 of class %2 on table %3 could not be scripted.")
                 .arg(Item->DisplayName(), Item->ClassName(), Owned(Table)),
             -1, Item->DisplayName(), Mode == sDrop);
    Q_UNUSED(Action);
}

// The counterpart for items of objects in general. A drop is finished first and needs no source
// object; past that point the source object is required. Index changes are built here in one
// writer, while properties and permissions are handed on to NewScript.
void TSQLScriptManager::DescribeRawObjectItemScript(TBasicObject* SourceSchemaObject, TBasicObject* TargetSchemaObject,
                                                    TBaseObject* SourceParentObject, TBaseObject* TargetParentObject,
                                                    TScriptMode Mode, TDescription Action) {
    AddTrace(3861);
    ClearAllScripts();
    if (Mode == sDrop) {
        if (!TargetSchemaObject) return;
        if (dynamic_cast<TIndex*>(TargetSchemaObject)) {
            DescribeDropIndexScript(TargetSchemaObject);
        } else if (auto* Prop = dynamic_cast<TExtendedProperty*>(TargetSchemaObject)) {
            DescribePropsScript(TargetSchemaObject, Prop, sDrop);
        } else {
            // The writer is made for the item itself when it is a TBaseObject or has no known
            // parent, otherwise for the parent. The text dropped is the item's in both cases.
            TBasicObject* For = (dynamic_cast<TBaseObject*>(TargetSchemaObject) || !TargetParentObject)
                                    ? TargetSchemaObject
                                    : TargetParentObject;
            auto W = CreateScriptObject(For, 8);
            PrepareTextWriter(W.get());
            W->DescribeDrop(TargetSchemaObject);
            AssignAllScripts(W.get(), true);
        }
        return;
    }
    if (!SourceSchemaObject) return;
    // Whole objects other than tables are scripted as a create, whether the mode is create or
    // alter. A TSQLTable is held back from this path and runs on to the alert.
    if (dynamic_cast<TBaseObject*>(SourceSchemaObject) && !dynamic_cast<TSQLTable*>(SourceSchemaObject)) {
        DescribeScriptAsCreate(SourceSchemaObject, true);
        return;
    }
    if (auto* Prop = dynamic_cast<TExtendedProperty*>(SourceSchemaObject)) {
        // The drop side is tdNone: an altered property is a single step, told from a new one by
        // the second description alone.
        NewScript(Prop, SourceParentObject, TargetSchemaObject, TargetParentObject, tdNone,
                  Mode == sAlter ? tdAlterExtProp : tdCreateExtProp, false);
        return;
    }
    if (auto* Perm = dynamic_cast<TPermission*>(SourceSchemaObject)) {
        if (GenScriptAs != 2006)
            NewScript(Perm, SourceParentObject, TargetSchemaObject, TargetParentObject, tdNone,
                      Mode == sAlter ? tdAlterPerm : tdCreatePerm, false);
        return;
    }
    auto* Index = dynamic_cast<TIndex*>(SourceSchemaObject);
    if (Index && SourceParentObject) {
        auto W = CreateScriptObject(SourceParentObject, 8);
        W->ShowPrint = W->ScriptWithMapping = true;
        // Shared by the plain create and by the drop-and-create of an altered index, so both give
        // the same print line and CREATE text.
        auto CreateText = [&] {
            W->DoShowPrint(
                QStringLiteral("%1 Index on %2").arg(Index->IndexName(), W->PrintObjectName(SourceParentObject)),
                false);
            W->AddStr(W->DescribeIndex(Index, SourceParentObject->ReadName(), SourceParentObject->ReadOwner(), false, 0,
                                       false),
                      teGO);
        };
        if (Mode == sCreate) {
            CreateText();
        } else if (auto* Target = dynamic_cast<TIndex*>(TargetSchemaObject)) {
            // Equal Disabled flags mean the index is dropped and created again. Source disabled
            // and target enabled writes the disable statement; source enabled and target disabled
            // writes the rebuild. An alter whose target is no index writes nothing.
            if (Index->Disabled == Target->Disabled) {
                W->CurrentSetMode = ttStd;
                W->DescribeDropIndex(Target);
                CreateText();
            } else if (Index->Disabled) {
                // The statement runs against the target, so the target parent's name is preferred;
                // the source parent stands in when no target parent was passed.
                const TBaseObject* P = TargetParentObject ? TargetParentObject : SourceParentObject;
                W->AddStr(W->DescribeDisabledIndex(Target, P->ReadName(), P->ReadOwner(), false, false), teGO);
            } else {
                // Enabled in the source only: a rebuild enables the index again.
                const TBaseObject* P = TargetParentObject ? TargetParentObject : SourceParentObject;
                W->AddStr(QStringLiteral("ALTER INDEX %1 ON %2 REBUILD")
                              .arg(W->QuoteName(Target->IndexName()), W->QualifyName(P->ReadOwner(), P->ReadName())),
                          teGO);
            }
        }
        if (IsMemoryOptimised(SourceParentObject)) StopTransaction = true;
        AssignAllScripts(W.get(), true);
        return;
    }
    AddAlert(esBad, QStringLiteral("Object item not scripted"),
             QStringLiteral("%1 of class %2 on %3 could not be scripted.")
                 .arg(SourceSchemaObject->DisplayName(), SourceSchemaObject->ClassName(), Owned(SourceParentObject)),
             -1, SourceSchemaObject->DisplayName(), false);
    Q_UNUSED(Action);
}

// Writes the queued column changes of one table. TakeColumnChangeGroups moves the matching items
// out of Alter, so the list shrinks and the items are freed with the groups when the loop ends;
// pointers to them must not be kept. Action 2 is an alter, 1 an add, and the remaining action is
// handled as a drop.
void TSQLScriptManager::DescribeTableItems(TBaseList* Alter, TBaseTable* SourceTable, TBaseTable* TargetTable) {
    AddTrace(3862);
    // This return comes before the clearing, so with an empty list the scripts of an earlier call
    // stay as they are.
    if (!Alter || Alter->Count() == 0) return;
    ClearAllScripts();
    const TScriptOptions* O = FOptions ? FOptions->ReadScriptOptions() : nullptr;
    const bool Individually = O && O->ScriptColumnsIndividually();
    bool HeaderWritten = false;
    for (TColumnChangeGroup& G : TakeColumnChangeGroups(*Alter, SourceTable, TargetTable, Individually)) {
        // Remembers where the group's text begins, so that the header can be put above it once it
        // is known that something was written.
        const qsizetype At = FScript.size();
        for (const auto& Item : G.Items) {
            auto* S = dynamic_cast<TColumn*>(Item->SrcItem);
            auto* T = dynamic_cast<TColumn*>(Item->TgtItem);
            if (G.Action == 2)
                DescribeTableColumnAlter(S, T, Item->SrcTable, Item->TgtTable);
            else
                ReportUnwritten(G.Action == 1 ? tdCreateColumn : tdDropColumn, G.Action == 1 ? S : T);
        }
        // One header over the changes of the table, whatever the hint mode.
        if (!HeaderWritten && FScript.size() > At && G.Table) {
            // Both inserts use the same place, so the later one ends up on top: PRINT first, then
            // GO. A quote in the table name is doubled, as in N'Altering Table Day''s', or it
            // would end the literal early.
            FScript.insert(At, QStringLiteral("GO"));
            FScript.insert(At, QStringLiteral("PRINT N'Altering Table %1'")
                                   .arg(G.Table->DisplayName().replace(u'\'', QStringLiteral("''"))));
            HeaderWritten = true;
        }
        if (IsMemoryOptimised(G.Table)) StopTransaction = true;
    }
}

// Brings one column in line. Drops and unbinds take the target's column and table, binds take the
// source's, and the plain drops come ahead of the binds because a column can hold one default at a
// time.
void TSQLScriptManager::DescribeTableColumnAlter(TColumn* Source, TColumn* Target, TBaseTable* SrcTable,
                                                 TBaseTable* TgtTable) {
    using namespace ColumnBits;
    if (!Source) return;
    // Without a target table there is nothing to compare with: the change counts as a full alter,
    // and Bits stays 0, which keeps the drop steps below from running without a table.
    const bool Full = !TgtTable || TestColumnType(Source, Target);
    const unsigned Bits = TgtTable ? TestColumnBindings(Source, Target) : 0;
    if (Full) ReportUnwritten(tdAlterColumn, Source);
    if (Bits & cbDropDefault) NewDropScript(Target, TgtTable, tdDropDefault);
    if (Bits & cbUnbindDefault) NewDropScript(Target, TgtTable, tdUnbindDefault);
    if (Bits & cbDropRule) NewDropScript(Target, TgtTable, tdDropRule);
    if (Bits & (cbChangeDefault | cbAddDefault | cbBindRule)) {
        // A changed default value needs both steps in this order, since SQL Server rejects a
        // second default on a column.
        if (Bits & cbChangeDefault) {
            NewDropScript(Target, TgtTable, tdDropDefault);
            NewCreateScript(Source, SrcTable, tdBindDefault);
        } else if (Bits & cbBindRule) {
            NewCreateScript(Source, SrcTable, tdBindRule);
        } else {
            NewCreateScript(Source, SrcTable, tdBindDefault);
        }
    }
    // The same order for bound default objects: a change unbinds the old one first, an addition
    // goes straight to the bind.
    if (Bits & (cbChangeDefaultObject | cbAddDefaultObject)) {
        if (Bits & cbChangeDefaultObject) NewDropScript(Target, TgtTable, tdUnbindDefault);
        NewCreateScript(Source, SrcTable, tdBindDefault);
    }
    // The renames and attribute alters are the table writer's column statements.
    const unsigned Statements = cbAddRowGuid | cbDropRowGuid | cbAddNotForRepl | cbDropNotForRepl | cbAddSparse |
                                cbDropSparse | cbCollation | cbSourceCollection | cbTargetCollection;
    // A rename is reported in either case. The other bits are reported only when the full alter
    // above has not already done so; cbAddRowGuid alone, with equal types, gives one report here.
    if ((Bits & cbRename) || (!Full && (Bits & Statements))) ReportUnwritten(tdAlterColumn, Source);
}

// Widens the base test: true means the column needs a full alter. The base class answers first,
// and a missing column after that counts as no difference.
bool TSQLScriptManager::TestColumnType(TColumn* Source, TColumn* Target) {
    if (TScriptManager::TestColumnType(Source, Target)) return true;
    if (!Source || !Target) return false;
    const Qt::CaseSensitivity Case = FIgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (Source->Nullable != Target->Nullable || Source->Computed != Target->Computed) return true;
    if (Source->ComputedValue.compare(Target->ComputedValue, Case) != 0) return true;
    // The XML document flag and the type's owner are compared only when both columns are of the
    // 2005 class; a mixed pair skips them.
    const auto* S = dynamic_cast<const TSQL2005Column*>(Source);
    const auto* T = dynamic_cast<const TSQL2005Column*>(Target);
    if (S && T && (S->IsXMLDocument != T->IsXMLDocument || S->UDTOwner.compare(T->UDTOwner, Case) != 0)) return true;
    // decimal(10,2) against decimal(12,2) gets this far with equal flags and answers true through
    // the precision.
    return Source->Precision != Target->Precision || Source->Scale != Target->Scale;
}

// The two bit sets are joined with OR, so this can add to the base class's findings but not take
// one away.
unsigned TSQLScriptManager::TestColumnBindings(TColumn* Source, TColumn* Target) {
    return TScriptManager::TestColumnBindings(Source, Target) |
           SQLColumnBindingBits(Source, Target, FOptions, MapList(), FIgnoreCase);
}
