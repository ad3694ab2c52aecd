// Single items of tables and other objects, and the column comparisons of the SQL Server script manager.

#include "sqlserver/sync/sql_script_manager.h"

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
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "sqlserver/script/script_object_lists.h"
#include "sqlserver/script/sql_script.h"
#include "sqlserver/script/sql_table_script.h"
#include "sqlserver/script/sql_writer_support.h"
#include "sqlserver/sync/column_change.h"

namespace {

// Gives the alerts an empty name when there is no table, because both reporting paths in this code
// can be reached with a null parent.
QString Owned(const TBaseObject* Table) {
    return Table ? Table->DisplayName() : QString();
}

} // namespace

// Clears the script buffers first, so text left from an earlier call must have been taken before
// this one. A drop works from the target pair alone, because the item to remove exists there; the
// other modes hand both sides on.
void TSQLScriptManager::DescribeRawTableItemScript(TBasicObject* SourceSchemaObject, TBasicObject* TargetSchemaObject,
                                                   TBaseObject* SourceTableObject, TBaseObject* TargetTableObject,
                                                   TScriptMode Mode, TDescription Action) {
    AddTrace(3860);
    ClearAllScripts();
    // A TIndex can also be a TConstraint, so it is excluded here and goes on to the create path
    // even with this action.
    if (Mode != sDrop && Action == tdDropConstraintLater) {
        // A constraint that must go after the other steps: the source side names it.
        if (auto* C = dynamic_cast<TConstraint*>(SourceSchemaObject); C && !dynamic_cast<TIndex*>(C)) {
            DescribeDropConstraintScript(C);
            return;
        }
    }
    if (Mode == sDrop)
        DescribeTableItemDrop(TargetSchemaObject, TargetTableObject, Action);
    else
        DescribeTableItemCreate(SourceSchemaObject, TargetSchemaObject, SourceTableObject, TargetTableObject, Mode,
                                Action);
}

// Picks the drop text by the runtime class of the item. The order of the casts matters: foreign
// keys and indexes are tested before TConstraint, or the general constraint branch could take them
// first. A null item returns without an alert, while an item of an unhandled class raises one.
void TSQLScriptManager::DescribeTableItemDrop(TBasicObject* Item, TBaseObject* Table, TDescription Action) {
    if (!Item) return;
    // SQL Server restricts schema changes on memory-optimised tables inside a user transaction, so
    // the flag is set whichever branch follows, even one that writes nothing.
    if (IsMemoryOptimised(Table)) StopTransaction = true;
    // With ItRedo set, the extended properties of the dropped item are queued as well. The foreign
    // key, index, constraint and trigger branches call this after their drop text.
    auto RedoProps = [&] {
        if (ItRedo) QueueItemExtProps(Item, Table);
    };
    // The table is passed instead of the item: a table has at most one full-text index, so the
    // table alone identifies it.
    if (dynamic_cast<TFullTextIndex*>(Item)) {
        DescribeDropFullTextScript(Table);
    } else if (auto* Col = dynamic_cast<TColumn*>(Item); Col && Table) {
        auto W = CreateScriptObject(Table, 0);
        PrepareTextWriter(W.get());
        if (auto* T = dynamic_cast<TSQLSvrTableScript*>(W.get())) {
            // The action decides how much goes: tdDropDefault and tdDropRule leave the column in
            // place, and every other value, tdNone included, drops the column with its data.
            if (Action == tdDropDefault)
                T->DescribeDropDefault(Col, false);
            else if (Action == tdDropRule)
                T->DescribeDropRule(Col);
            else
                T->DescribeColumnDrop(Col);
        }
        AssignAllScripts(W.get(), true);
    } else if (dynamic_cast<TForeignKey*>(Item)) {
        DescribeFKDrop(Item);
        RedoProps();
    } else if (auto* Index = dynamic_cast<TIndex*>(Item); Index && Table) {
        auto W = CreateScriptObject(Table, 0);
        // The dependency check runs before the drop text is made. The drop itself comes from
        // DescribeDropIndexScript and not from this writer.
        W->CheckForDependAction(Index, dsDropping);
        DescribeDropIndexScript(Index);
        RedoProps();
    } else if (dynamic_cast<TConstraint*>(Item)) {
        DescribeDropConstraintScript(Item);
        RedoProps();
    } else if (dynamic_cast<TTrigger*>(Item)) {
        DescribeDropTriggerScript(Item);
        RedoProps();
    } else if (auto* Prop = dynamic_cast<TExtendedProperty*>(Item)) {
        NewDropScript(Prop, Table, tdDropProperty);
    } else if (auto* Perm = dynamic_cast<TPermission*>(Item)) {
        // With GenScriptAs at 2006 the permission is passed over silently; it does not reach the
        // alert below.
        if (GenScriptAs != 2006) NewDropScript(Perm, Table, tdDropPerm);
    } else if (dynamic_cast<TFullTextColumn*>(Item) && Table) {
        // A null source with the item as target turns the shared full-text column method into a
        // drop.
        DescribeFullTextColumns(nullptr, Item, Table);
    } else {
        ReportUnscriptedItem(Item, Table, true);
    }
    if (IsMemoryOptimised(Table)) StopTransaction = true;
}

// Handles item classes that have their own script methods first and returns from them; the rest
// share one table writer, whose text is assigned at the end. A missing item or table returns
// without an alert.
void TSQLScriptManager::DescribeTableItemCreate(TBasicObject* Item, TBasicObject* TargetItem, TBaseObject* Table,
                                                TBaseObject* TargetTable, TScriptMode Mode, TDescription Action) {
    if (!Item || !Table) return;
    // Set ahead of the early returns below, which do not reach the same test at the end.
    if (IsMemoryOptimised(Table)) StopTransaction = true;
    const bool Alter = Mode == sAlter;
    if (auto* Prop = dynamic_cast<TExtendedProperty*>(Item)) {
        DescribePropsScript(Table, Prop, Mode);
        return;
    }
    if (auto* Perm = dynamic_cast<TPermission*>(Item)) {
        if (GenScriptAs != 2006) DescribePermScript(Table, Perm, Mode);
        return;
    }
    // An altered index is queued as two steps, the target's drop and then the source's create,
    // since ALTER INDEX cannot change the key columns. In create mode the index goes on to the
    // writer branch further down.
    if (auto* Index = dynamic_cast<TIndex*>(Item); Index && Alter) {
        NewDropScript(TargetItem, TargetTable, tdDropTableItem);
        NewScript(Index, Table, TargetItem, TargetTable, tdNone, tdCreateTableItem, false);
        return;
    }
    if (dynamic_cast<TFullTextIndex*>(Item)) {
        DescribeFullTextIndexItem(Table, TargetItem, Alter, false);
        return;
    }
    if (dynamic_cast<TFullTextColumn*>(Item)) {
        // The target column is handed over in alter mode alone, so a create is not treated as a
        // change of an existing column.
        DescribeFullTextColumns(Item, Alter ? TargetItem : nullptr, Table);
        return;
    }
    auto W = CreateScriptObject(Table, 0);
    W->IncludeTriggerinTable = true;
    W->ShowHints = ScriptHintMode == hmAsComment;
    W->ShowPrint = ScriptHintMode == hmAsPrint;
    W->ShowExtended = W->WithGO = W->ScriptWithMapping = W->AddNotExistCheck = true;
    W->AddExistsDrops = false;
    // T is null when the writer is not a table writer. The index branch works without it; foreign
    // keys, constraints and rule bindings need it and otherwise end in the alert.
    auto* T = dynamic_cast<TSQLSvrTableScript*>(W.get());
    // Passed on inverted to AssignAllScripts: the index and constraint branches set it and so pass
    // false, while foreign keys and rules pass true.
    bool Append = false;
    // The table given as its own item stands for a change of table properties. The callee assigns
    // the text itself, hence the return.
    if (Item == Table) {
        DescribeTablePropertyItem(*W, dynamic_cast<TBaseObject*>(TargetTable), Action);
        return;
    }
    if (auto* Key = dynamic_cast<TForeignKey*>(Item); Key && T) {
        // SQL Server has no statement that redefines an existing key, so an alter drops the old
        // one first, in the same writer. If the target item is not a foreign key, just the create
        // is written.
        if (auto* Old = dynamic_cast<TForeignKey*>(TargetItem); Alter && Old) T->DescribeDropFK(Old);
        T->DescribeFK(Key, false);
        QueueItemExtProps(Key, Table);
    } else if (auto* Index = dynamic_cast<TIndex*>(Item)) {
        // Turns printing on whatever ScriptHintMode says, so the index message below does not
        // depend on the hint setting made above.
        W->ShowPrint = W->ScriptWithMapping = true;
        W->DoShowPrint(QStringLiteral("Index %1 on %2").arg(Index->IndexName(), W->PrintObjectName(Table)), false);
        // Indexes of memory-optimised tables cannot be made with CREATE INDEX. Their method writes
        // into the writer itself, while DescribeIndex returns text that still has to be added.
        if (IsMemoryOptimised(Table))
            W->DescribeMemIndex(Index, false);
        else
            W->AddStr(W->DescribeIndex(Index, Table->ReadName(), Table->ReadOwner(), false, 0, false), teGO);
        Append = true;
        QueueItemExtProps(Index, Table);
    } else if (auto* C = dynamic_cast<TConstraint*>(Item); C && T) {
        // As with foreign keys, a changed constraint is replaced: the old one must be gone before
        // the new one is added, or an equal name would collide.
        if (auto* Old = dynamic_cast<TConstraint*>(TargetItem); Alter && Old) T->DescribeDropConstraint(Old);
        W->DoShowPrint(QStringLiteral("Constraint %1 on %2").arg(C->ConstraintName, W->PrintObjectName(Table)), false);
        const QString Text = W->DescribeConstraint(C, Table->ReadName(), Table->ReadOwner(), false, true);
        // The constraint text can arrive in the Constraints list or as the return value. The list
        // wins, so the statement is not added twice; if both are empty, nothing is added.
        if (!W->Constraints.isEmpty())
            W->AddStrs(W->Constraints, teGO);
        else if (!Text.isEmpty())
            W->AddStr(Text, teGO);
        QueueItemExtProps(C, Table);
        // Rule binding is the one column action handled here. A column with another action falls
        // through to the alert.
        Append = true;
    } else if (auto* Col = dynamic_cast<TColumn*>(Item); Col && T && Action == tdBindRule) {
        // A column can have one rule bound at a time, so the target's rule is queued for unbinding
        // when there is a target column to alter.
        if (Alter && TargetItem) NewDropScript(TargetItem, TargetTable, tdUnbindRule);
        T->DescribeRule(Col);
    } else if (dynamic_cast<TTrigger*>(Item)) {
        // A trigger gets a writer of its own, and the table writer made above is dropped unused.
        // AsAlter has to be set before Describe, which writes the text.
        auto Trig = CreateScriptObject(Item, 7);
        PrepareTextWriter(Trig.get());
        Trig->AsAlter = Alter;
        Trig->Describe();
        AssignAllScripts(Trig.get(), true);
        return;
    } else {
        ReportUnscriptedItem(Item, Table, false);
        return;
    }
    AssignAllScripts(W.get(), !Append);
    if (IsMemoryOptimised(Table)) StopTransaction = true;
}

// Compares two tables of the 2008 class and writes the properties that differ. It returns without
// text or alert when the writer or its object is of another class, so callers cannot take an empty
// result as proof of equality.
void TSQLScriptManager::DescribeTablePropertyItem(TSQLSvrScript& Writer, TBaseObject* TargetTable,
                                                  TDescription Action) {
    auto* W = dynamic_cast<TSQLSvr2005TableScript*>(&Writer);
    auto* Source = dynamic_cast<TSQL2008Table*>(Writer.ReadScriptObject());
    if (!W || !Source) return;
    auto* Target = dynamic_cast<TSQL2008Table*>(TargetTable);
    if (Action == tdAlterTableItemEx && Target) {
        AssignAllScripts(W, true);
        if (Source->ChangesTrack != Target->ChangesTrack || Source->ChangesTrackColumn != Target->ChangesTrackColumn) {
            // Reached when both sides track changes but the target alone tracks columns. For
            // example, source on without columns and target on with columns gives two statements:
            // tracking off, then on.
            if (Source->ChangesTrack && !Source->ChangesTrackColumn && Target->ChangesTrack) {
                // Column tracking cannot be switched alone: off first, then on again without it.
                {
                    // Changes the shared source table for the length of this block. The old value
                    // must be back before the next call, or that call would see tracking as off
                    // too.
                    SqlWriterSupport::TValueScope<bool> Off(Source->ChangesTrack, false);
                    W->DescribeOtherTableProperties(true);
                }
                W->DescribeOtherTableProperties(false);
            } else {
                // One statement is enough for the other differences, for example when tracking is
                // on in the source and off in the target.
                W->DescribeOtherTableProperties(true);
            }
        }
        // Tested apart from change tracking, so a table that differs in both gets both statements.
        if (Source->LockEscalation != Target->LockEscalation) W->DescribeTableProperties(true);
    } else {
        // Without tdAlterTableItemEx or a comparable target, the source properties are written
        // with no comparison.
        W->DescribeTableProperties(true);
    }
    AssignAllScripts(W, true);
    if (IsMemoryOptimised(Target)) StopTransaction = true;
}

// Raises an error alert naming the item, its class and its table. Item must not be null, which
// both callers check first; Table may be.
void TSQLScriptManager::ReportUnscriptedItem(TBasicObject* Item, TBaseObject* Table, bool IsDrop) {
    // No writer text for this item: say so rather than lose the step.
    AddAlert(esBad, QStringLiteral("Table item not scripted"),
             QStringLiteral("%1 of class %2 on table %3 could not be scripted.")
                 .arg(Item->DisplayName(), Item->ClassName(), Owned(Table)),
             -1, Item->DisplayName(), IsDrop);
}

void TSQLScriptManager::DescribeStopwordItem(TSQLStopword* Word, TBaseObject* Stoplist) {
    // Full-text stoplist changes cannot run inside the transaction.
    auto W = CreateScriptObject(Word, 8);
    PrepareTextWriter(W.get());
    W->ShowExtended = W->ShowProperties = false;
    // Must be set before the first text is added, because it selects the section that later text
    // goes to.
    W->CurrentSetMode = ttTranPre;
    // The heading is printed for the first stopword of a final script and the flag is then
    // cleared, so ten words of a list give one heading. Without a stoplist object, the owner name
    // of the word stands in.
    if (AsFinalScript && FirstTimeStopWord) {
        W->DoShowPrint(QStringLiteral("Updating Stop List ") + (Stoplist ? Stoplist->ReadName() : Word->OwnerName),
                       true);
        FirstTimeStopWord = false;
    }
    W->Describe();
    AssignAllScripts(W.get(), true);
}

// Counterpart of DescribeRawTableItemScript for items of other objects. It clears the buffers
// first, reads the target side for a drop and the source side otherwise, and returns silently when
// the side it needs is null.
void TSQLScriptManager::DescribeRawObjectItemScript(TBasicObject* SourceSchemaObject, TBasicObject* TargetSchemaObject,
                                                    TBaseObject* SourceParentObject, TBaseObject* TargetParentObject,
                                                    TScriptMode Mode, TDescription Action) {
    AddTrace(3861);
    ClearAllScripts();
    if (Mode == sDrop) {
        if (!TargetSchemaObject) return;
        if (dynamic_cast<TIndex*>(TargetSchemaObject)) {
            DescribeDropIndexScript(TargetSchemaObject);
        } else if (dynamic_cast<TConstraint*>(TargetSchemaObject)) {
            DescribeDropConstraintScript(TargetSchemaObject);
        } else if (dynamic_cast<TTrigger*>(TargetSchemaObject)) {
            DescribeDropTriggerScript(TargetSchemaObject);
        } else if (dynamic_cast<TFullTextIndex*>(TargetSchemaObject)) {
            DescribeDropFullTextScript(TargetParentObject);
        } else if (auto* Prop = dynamic_cast<TExtendedProperty*>(TargetSchemaObject)) {
            DescribePropsScript(TargetSchemaObject, Prop, sDrop);
        } else {
            // A full object gets its own writer, and so does an item without a parent. Another
            // item borrows the writer of its parent, which is then told which item to drop.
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
    // Tested before the general object branch, so a stopword gets the setup that keeps it out of
    // the transaction, whatever its base class.
    if (auto* Word = dynamic_cast<TSQLStopword*>(SourceSchemaObject)) {
        DescribeStopwordItem(Word, SourceParentObject);
        return;
    }
    // Whole objects are scripted as creates even in alter mode. Tables are kept out of this branch
    // and reach the alert at the end.
    if (dynamic_cast<TBaseObject*>(SourceSchemaObject) && !dynamic_cast<TSQLTable*>(SourceSchemaObject)) {
        // The assembly call takes the target parent before the source parent, the reverse of this
        // method's own order.
        if (dynamic_cast<TAssemblyFile*>(SourceSchemaObject) || dynamic_cast<TAssembly*>(SourceSchemaObject))
            DescribeAssemblyFiles(SourceSchemaObject, TargetSchemaObject, TargetParentObject, SourceParentObject);
        else
            DescribeScriptAsCreate(SourceSchemaObject, true);
        return;
    }
    if (dynamic_cast<TFullTextIndex*>(SourceSchemaObject) && SourceParentObject) {
        // In alter mode the full-text index is dropped and then created anew, so the create gets
        // no target to compare with. The drop names the target's parent, or the source's if there
        // is none.
        if (Mode == sAlter) DescribeDropFullTextScript(TargetParentObject ? TargetParentObject : SourceParentObject);
        DescribeFullTextIndexItem(SourceParentObject, nullptr, false, Mode == sAlter);
        return;
    }
    if (auto* Prop = dynamic_cast<TExtendedProperty*>(SourceSchemaObject)) {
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
        // Shared by the create and the drop-and-create paths, so both write the same message and
        // statement.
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
            // Equal Disabled flags mean that the definition itself differs, so the index is
            // replaced. Unequal flags lead to a statement for that state instead: source true and
            // target false writes the disabling text.
            if (Index->Disabled == Target->Disabled) {
                // Selects the section before the drop is written, so that the drop stands in front
                // of the create.
                W->CurrentSetMode = ttStd;
                W->DescribeDropIndex(Target);
                CreateText();
            } else if (Index->Disabled) {
                // The index to disable is the existing one, so the statement uses the target's
                // index name and parent; the source parent fills in when no target parent was
                // given.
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
    // Also reached by an index or full-text index that came without a source parent, since those
    // branches need one for the table name.
    AddAlert(esBad, QStringLiteral("Object item not scripted"),
             QStringLiteral("%1 of class %2 on %3 could not be scripted.")
                 .arg(SourceSchemaObject->DisplayName(), SourceSchemaObject->ClassName(), Owned(SourceParentObject)),
             -1, SourceSchemaObject->DisplayName(), false);
    Q_UNUSED(Action);
}

// Turns a list of column changes into script text, one group after another. Action 1 adds columns
// and action 2 alters them; other values drop them. Without script options, added columns are
// combined.
void TSQLScriptManager::DescribeTableItems(TBaseList* Alter, TBaseTable* SourceTable, TBaseTable* TargetTable) {
    AddTrace(3862);
    if (!Alter || Alter->Count() == 0) return;
    ClearAllScripts();
    const TScriptOptions* O = FOptions ? FOptions->ReadScriptOptions() : nullptr;
    const bool Individually = O && O->ScriptColumnsIndividually();
    bool HeaderWritten = false;
    for (TColumnChangeGroup& G : TakeColumnChangeGroups(*Alter, SourceTable, TargetTable, Individually)) {
        // Remembers where the text of this group starts, so that the header can later be put in
        // front of it and an empty group gets none.
        const qsizetype At = FScript.size();
        // A group without a table has no writer. Its adds and drops are skipped, but alters still
        // run because DescribeTableColumnAlter makes its own writers.
        std::unique_ptr<TSQLSvrScript> W = G.Table ? CreateScriptObject(G.Table, 0) : nullptr;
        auto* T = dynamic_cast<TSQLSvrTableScript*>(W.get());
        if (T) {
            T->ShowPrint = T->ScriptWithMapping = true;
            T->IncludeTriggerinTable = true;
        }
        bool AddWritten = false;
        for (const auto& Item : G.Items) {
            auto* S = dynamic_cast<TColumn*>(Item->SrcItem);
            auto* Tc = dynamic_cast<TColumn*>(Item->TgtItem);
            if (G.Action == 2) {
                DescribeTableColumnAlter(S, Tc, Item->SrcTable, Item->TgtTable);
                continue;
            }
            if (!T) continue;
            // The writer is reused for the whole group and its text is appended after each item;
            // without clearing, earlier statements would be repeated.
            T->ClearAllScript();
            if (G.Action == 1 && Individually) {
                T->DescribeColumnIndAdd(S);
                QueueItemExtProps(S, G.Table);
            } else if (G.Action == 1) {
                // The added columns go in one statement, written with the first add.
                if (AddWritten) continue;
                // With three added columns, the first item writes all three from G.Added and the
                // other two are skipped.
                AddWritten = true;
                TBaseList Added(QStringLiteral("Added"), TColumn::StaticClass());
                // The list borrows the columns. If it owned them, they would be deleted with it at
                // the end of the block.
                Added.OwnsObjects = false;
                for (TColumn* C : G.Added)
                    Added.Add(C);
                T->DescribeColumnAdd(&Added);
                for (TColumn* C : G.Added)
                    QueueItemExtProps(C, G.Table);
            } else {
                T->DescribeColumnDrop(Tc);
            }
            AssignAllScripts(T, false);
        }
        // One header over the changes of the table, whatever the hint mode.
        if (!HeaderWritten && FScript.size() > At && G.Table) {
            // Both lines go in at the same index, so the later insert ends up first: PRINT, then
            // GO, then the changes.
            FScript.insert(At, QStringLiteral("GO"));
            FScript.insert(At, QStringLiteral("PRINT N'Altering Table %1'")
                                   .arg(G.Table->DisplayName().replace(u'\'', QStringLiteral("''"))));
            HeaderWritten = true;
        }
        if (IsMemoryOptimised(G.Table)) StopTransaction = true;
    }
}

// Writes the statements that bring one target column in line with its source. Type changes take
// one full alter; defaults and rules are queued as separate scripts; the remaining differences get
// a statement per flag.
void TSQLScriptManager::DescribeTableColumnAlter(TColumn* Source, TColumn* Target, TBaseTable* SrcTable,
                                                 TBaseTable* TgtTable) {
    using namespace ColumnBits;
    if (!Source || !Source->InTable) return;
    auto Prepared = [&](TBaseObject* Table) {
        auto W = CreateScriptObject(Table, 0);
        W->AddNotExistCheck = W->AddExistsDrops = false;
        W->IncludeTriggerinTable = true;
        W->ShowHints = ScriptHintMode == hmAsComment;
        W->ShowPrint = ScriptHintMode == hmAsPrint;
        W->ShowExtended = W->WithGO = W->ScriptWithMapping = true;
        return W;
    };
    auto SW = Prepared(Source->InTable);
    auto* SrcW = dynamic_cast<TSQLSvrTableScript*>(SW.get());
    std::unique_ptr<TSQLSvrScript> TW;
    TSQLSvrTableScript* TgtW = nullptr;
    if (TgtTable && Target && Target->InTable) {
        TW = Prepared(Target->InTable);
        TgtW = dynamic_cast<TSQLSvrTableScript*>(TW.get());
    }
    if (!SrcW) return;
    // Without a target table there is nothing to compare, so the full alter is written and no
    // binding flags are set.
    const bool Full = !TgtTable || TestColumnType(Source, Target);
    const unsigned Bits = TgtTable ? TestColumnBindings(Source, Target) : 0;
    if (Full) {
        SrcW->AsAlter = true;
        SrcW->DescribeColumnAlter(Source, 0, QString());
    }
    if (Bits & cbDropDefault) NewDropScript(Target, TgtTable, tdDropDefault);
    if (Bits & cbUnbindDefault) NewDropScript(Target, TgtTable, tdUnbindDefault);
    if (Bits & cbDropRule) NewDropScript(Target, TgtTable, tdDropRule);
    if (Bits & (cbChangeDefault | cbAddDefault | cbBindRule)) {
        SrcW->BasicMode = false;
        SrcW->AsAlter = true;
        // A column holds one default at a time, so a changed default, say 1 in the target and 0 in
        // the source, is dropped before the new one is bound.
        if (Bits & cbChangeDefault) {
            NewDropScript(Target, TgtTable, tdDropDefault);
            NewCreateScript(Source, SrcTable, tdBindDefault);
        } else if (Bits & cbBindRule) {
            NewCreateScript(Source, SrcTable, tdBindRule);
        } else {
            NewCreateScript(Source, SrcTable, tdBindDefault);
        }
    }
    if (Bits & (cbChangeDefaultObject | cbAddDefaultObject)) {
        SrcW->BasicMode = false;
        if (Bits & cbChangeDefaultObject) NewDropScript(Target, TgtTable, tdUnbindDefault);
        NewCreateScript(Source, SrcTable, tdBindDefault);
    }
    // The rename starts from the target column and passes the source's name as the new one: target
    // Qty and source Quantity renames Qty to Quantity.
    if ((Bits & cbRename) && TgtW) TgtW->DescribeColumnAlter(Target, 300, Source->ColName);
    if (!Full) {
        struct TStatement {
            unsigned Bit;
            int Mode;
            bool OnTarget;
        };
        // The order of the entries is the order of the statements. With cbAddSparse, cbCollation
        // and cbSourceCollection set, mode 100 is written first and then a single mode 0.
        static const TStatement Statements[] = {
            {cbAddRowGuid, 1, false},     {cbDropRowGuid, 2, true},       {cbAddNotForRepl, 10, false},
            {cbDropNotForRepl, 20, true}, {cbAddSparse, 100, false},      {cbDropSparse, 200, true},
            {cbCollation, 0, false},      {cbSourceCollection, 0, false}, {cbTargetCollection, 0, false},
        };
        bool FullWritten = false;
        for (const TStatement& St : Statements) {
            if (!(Bits & St.Bit)) continue;
            // The collation and collection changes all take the one full alter.
            if (St.Mode == 0) {
                if (FullWritten) continue;
                FullWritten = true;
            }
            // Falls back to the source writer when there is no target writer. The column described
            // is the source's in either case.
            TSQLSvrTableScript* W = St.OnTarget && TgtW ? TgtW : SrcW;
            W->DescribeColumnAlter(Source, St.Mode, QString());
        }
    }
    // The target writer goes first because it holds the rename; the alters in the source writer
    // use the source column and so its new name.
    if (TW) AssignAllScripts(TW.get(), false);
    AssignAllScripts(SW.get(), false);
}

// True means that the column needs a full alter. The general comparison runs first, and its yes is
// final; the checks here can just add further differences. For example, decimal(10,2) against
// decimal(12,2) differs in Precision.
bool TSQLScriptManager::TestColumnType(TColumn* Source, TColumn* Target) {
    if (TScriptManager::TestColumnType(Source, Target)) return true;
    if (!Source || !Target) return false;
    const Qt::CaseSensitivity Case = FIgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (Source->Nullable != Target->Nullable || Source->Computed != Target->Computed) return true;
    if (Source->ComputedValue.compare(Target->ComputedValue, Case) != 0) return true;
    const auto* S = dynamic_cast<const TSQL2005Column*>(Source);
    const auto* T = dynamic_cast<const TSQL2005Column*>(Target);
    // Compared when both sides are 2005 columns; a pair with an older class on one side skips
    // these two properties.
    if (S && T && (S->IsXMLDocument != T->IsXMLDocument || S->UDTOwner.compare(T->UDTOwner, Case) != 0)) return true;
    return Source->Precision != Target->Precision || Source->Scale != Target->Scale;
}

// Joins the general flags with the SQL Server ones, so a difference found by either is kept.
unsigned TSQLScriptManager::TestColumnBindings(TColumn* Source, TColumn* Target) {
    return TScriptManager::TestColumnBindings(Source, Target) |
           SQLColumnBindingBits(Source, Target, FOptions, MapList(), FIgnoreCase);
}
