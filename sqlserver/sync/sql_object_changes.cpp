/*
 * Turns compare results into queued script steps that bring a SQL Server target in line with its
 * source. Most methods take one TCompareResult, look at its definition flag, its list of modified
 * fields and its sub-results, and hand drop and create actions to the script manager in FScripter.
 * ScriptModifiedObject is the general path: the function, diagram and schema methods end in it,
 * and it goes on to ScriptModifiedUDT for some types. Other methods search the target schema for
 * tables, columns and views that use an object, so that those uses are released as well.
 * Dependents that need an entry of their own are appended to FMakeList.
 */
#include "sqlserver/sync/sync_engine.h"

#include "compare/script_manager.h"
#include "core/base/errors.h"
#include "core/base/shared_routines.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/catalog.h"
#include "core/model/column.h"
#include "core/model/compare_results.h"
#include "core/model/general_definition.h"
#include "core/model/permission.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/options/table_options.h"
#include "core/sql/def_convert.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_security.h"
#include "schema/sqlserver/sqlserver_table.h"

namespace {

// Every sub-result of R's property groups, in order.
template <class F> void EachSubResult(const TCompareResult* R, F&& Visit) {
    // A null result, or one without property groups, visits nothing. Entries that are not groups
    // and null results inside a group are passed over, so callbacks may use both arguments without
    // a check.
    if (!R || !R->Properties()) return;
    for (TPersistent* GP : *R->Properties())
        if (auto* G = As<TCompareResultGroup>(GP))
            for (int I = 0; I < G->GetResultCount(); ++I)
                if (TCompareResult* C = G->Result(I)) Visit(G, C);
}

// ModFieldsList holds field names that each end in a comma, such as "Principal,Enabled,".
// Splitting it and comparing whole entries keeps one name from matching inside a longer one; the
// comparison is case-sensitive.
bool FieldModified(const TCompareResult* R, const char* Field) {
    return R->ModFieldsList.split(u',', Qt::SkipEmptyParts).contains(QString::fromLatin1(Field));
}

} // namespace

void TSQLSvr_MakeScriptEngine::QueuePropertyAndPermissionChanges(TCompareResult* R) {
    TScriptManager* M = FScripter.get();
    TBasicObject* S = R->Source;
    TBasicObject* T = R->Target;
    // Sub-results other than extended properties and permissions are ignored here. The class is
    // read from whichever side exists, since an added or deleted item may have just one.
    EachSubResult(R, [&](TCompareResultGroup*, TCompareResult* C) {
        const bool Ext = As<TExtendedProperty>(C->Source ? C->Source : C->Target) != nullptr;
        const bool Perm = As<TPermission>(C->Source ? C->Source : C->Target) != nullptr;
        if (!Ext && !Perm) return;
        // The status is seen from the target: osAdded means the item exists there and not in the
        // source, so it is dropped, while osDeleted means the target lacks it, so it is created
        // from the source.
        switch (C->Status) {
        case osAdded:
            M->NewDropScript(C->Target, T, Ext ? tdDropProperty : tdDropPerm);
            break;
        case osDeleted:
            M->NewCreateScript(C->Source, S, Ext ? tdCreateExtProp : tdCreatePerm);
            break;
        case osModified:
            // An extended property is altered from its source value alone, whereas a permission
            // step is given both sides.
            if (Ext)
                M->NewCreateScript(C->Source, S, tdAlterExtProp);
            else
                M->NewScript(C->Source, S, C->Target, T, tdNone, tdAlterPerm, false);
            break;
        default:
            break;
        }
    });
}

// Decides between altering and recreating a function, then leaves the steps to
// ScriptModifiedObject. A source function of a CLR kind is recreated whatever else changed; a
// changed header or the drop-and-recreate option has the same effect.
void TSQLSvr_MakeScriptEngine::ScriptModifiedFunction(TCompareResult* R) {
    try {
        const auto* SF = As<TUserFunction>(R->Source);
        const auto* TF = As<TUserFunction>(R->Target);
        bool Header = SF && TF && (SF->FunctionType == ftCLRScalar || SF->FunctionType == ftCLRTable);
        // The header comparison runs only when it can still matter: the definition differs, both
        // sides are functions and the CLR test has not already decided.
        if (!Header && R->DefinitionModified && SF && TF) {
            TDefConvert Convert;
            Convert.IgnoreCase = Convert.IgnoreComments = Convert.IgnoreCRLF = Convert.IgnoreTabs =
                Convert.IgnoreWhiteSpace = Convert.StrictDefinitionCompare = true;
            Header = Convert.CompareFunctionHeader(SF->Definition, TF->Definition);
        }
        // Missing options are no error: the decision then rests on the function itself.
        const TBaseScriptOptions* O = Options() ? Options()->ReadScriptOptions() : nullptr;
        ScriptModifiedObject(R, (O && O->DropAndRecreateObjects()) || Header);
    } catch (const std::exception& E) {
        // The entry keeps the steps queued before the failure.
        LogSkipped("scripting a modified function", E);
    }
}

void TSQLSvr_MakeScriptEngine::ScriptModifiedSequence(TCompareResult* R) {
    if (FieldModified(R, "StartValue"))
        FScripter->NewScript(R->Source, nullptr, R->Target, nullptr, tdNone, tdAlterDefObject, false);
    else
        FScripter->NewScript(R->Source, nullptr, R->Target, nullptr, tdDropSequence, tdCreateSequence, false);
}

// Tries the light route first. With an unchanged definition, the enabled state and extended
// properties get steps of their own, and the method ends there if the enabled state is the only
// modified field. Otherwise the trigger is dropped and created.
void TSQLSvr_MakeScriptEngine::ScriptModifiedDDLTrigger(TCompareResult* R) {
    try {
        const auto* S = As<TTrigger>(R->Source);
        const auto* T = As<TTrigger>(R->Target);
        if (!R->DefinitionModified && S && T) {
            // The source state decides the direction: a trigger enabled in the source and disabled
            // in the target gets the enable step.
            if (S->Enabled != T->Enabled)
                FScripter->NewScript(R->Source, nullptr, R->Target, nullptr, tdNone,
                                     S->Enabled ? tdEnableTrigger : tdDisableTrigger, false);
            EachSubResult(R, [this, R](TCompareResultGroup*, TCompareResult* C) {
                if (!As<TExtendedProperty>(C->Source ? C->Source : C->Target)) return;
                if (C->Status == osAdded) FScripter->NewDropScript(C->Target, R->Target, tdDropProperty);
                if (C->Status == osDeleted) FScripter->NewCreateScript(C->Source, R->Source, tdCreateExtProp);
                if (C->Status == osModified) FScripter->NewCreateScript(C->Source, R->Source, tdAlterExtProp);
            });
            // The whole list is compared, not searched. "Enabled," returns here, but
            // "Enabled,Quoted," goes on to the drop and create below.
            if (R->ModFieldsList == u"Enabled,") return;
        }
        FScripter->NewScript(R->Source, nullptr, R->Target, nullptr, tdDropTrigger, tdCreateTrigger, false);
    } catch (const std::exception& E) {
        // The entry keeps the steps queued before the failure.
        LogSkipped("scripting a modified DDL trigger", E);
    }
}

// Queues a step for the first difference that matches, in the order of the branches. Membership is
// considered only when no field is listed as modified, and permissions only when none of the
// earlier branches applied.
void TSQLSvr_MakeScriptEngine::ModifiedRole(TCompareResult* R) {
    const auto* S = As<TRole>(R->Source);
    const auto* T = As<TRole>(R->Target);
    auto Step = [this, R](TDescription Drop, TDescription Create) {
        FScripter->NewScript(R->Source, nullptr, R->Target, nullptr, Drop, Create, false);
    };
    if (!S || !T) {
        Step(tdNone, tdAlterDefObject);
    } else if (R->ModFieldsList.isEmpty() && S->Users() != T->Users()) {
        Step(tdNone, tdAlterRoleMember);
    } else if (S->DefaultSchema != T->DefaultSchema) {
        Step(tdNone, tdAlterCommon);
    } else if (FieldModified(R, "Principal") && S->Principal != T->Principal) {
        Step(tdAlterAuth, tdNone);
    } else if (R->SubPropertyModified) {
        CheckAndScriptForPermissionChanges(R);
    }
}

// Works on pairs of TSQL2005User; two TSQLUser objects, or a pair of mixed classes, queue nothing.
// The logins are handled first, then the user gets exactly one of three treatments: its permission
// differences, its changed definition, or a full replacement of its permissions.
void TSQLSvr_MakeScriptEngine::ScriptModifiedUser(TCompareResult* R) {
    if (As<TSQLUser>(R->Source) && As<TSQLUser>(R->Target)) return;
    auto* S = As<TSQL2005User>(R->Source);
    auto* T = As<TSQL2005User>(R->Target);
    if (!S || !T) return;
    TScriptManager* M = FScripter.get();
    // The logins are compared only if both users have one. A difference in one of these fields, or
    // a source login without a name facing a named one, queues a drop of the target login.
    if (TSQL2005Login* SL = S->ReadLogin(), *TL = T->ReadLogin(); SL && TL) {
        const bool Differs = SL->LoginType != TL->LoginType || SL->Language != TL->Language ||
                             SL->Disabled != TL->Disabled || SL->Certificate != TL->Certificate ||
                             SL->AsymmetricKey != TL->AsymmetricKey || SL->Credential != TL->Credential ||
                             SL->CredentialIdentity != TL->CredentialIdentity ||
                             SL->ExpirationChecked != TL->ExpirationChecked || SL->Password != TL->Password ||
                             SL->CredentialID != TL->CredentialID;
        if ((SL->DisplayName().isEmpty() && !TL->DisplayName().isEmpty()) || Differs)
            M->NewDropScript(TL, nullptr, tdDropObject);
    }
    // The callback runs once for each sub-result, so a group with five changed permissions would
    // queue the step five times. The flag limits it to one and also ends the method early.
    bool Handled = false;
    EachSubResult(R, [&](TCompareResultGroup* G, TCompareResult*) {
        if (Handled || G->ObjectType != u"Permissions") return;
        // The totals are computed on demand and must be refreshed before they are read on the next
        // line.
        G->CalcTotals();
        if (G->TotalNotInTarget + G->TotalNotInSource + G->TotalModified == 0) return;
        M->NewScript(S, nullptr, T, nullptr, tdNone, tdCreatePerms, false);
        Handled = true;
    });
    if (Handled) return;
    if (R->DefinitionModified) {
        M->NewScript(S, nullptr, T, nullptr, tdAlterObject, tdNone, false);
        return;
    }
    // Reached when neither the permissions nor the definition account for the change. Each target
    // permission is dropped, then the source user's permissions are created as a whole.
    for (TPersistent* P : *T->Permissions())
        if (auto* Perm = As<TPermission>(P)) M->NewScript(nullptr, nullptr, Perm, T, tdDropPerm, tdNone, false);
    M->NewScript(S, S, nullptr, nullptr, tdNone, tdCreatePerms, false);
}

// Either rebuilds the type together with the columns that use it, or changes only its bound
// default or rule. Property and permission changes are queued last on both routes. Both sides must
// exist, and a null one raises EZelvoError, which this method does not catch.
void TSQLSvr_MakeScriptEngine::ScriptModifiedUDT(TCompareResult* R, bool ReCreate) {
    auto* S = As<TSQLUDT>(R ? R->Source : nullptr);
    auto* T = As<TUDT>(R ? R->Target : nullptr);
    if (!S || !T) throw EZelvoError(QStringLiteral("Cannot have null UDTs for alter script"));
    TScriptManager* M = FScripter.get();
    // These differences force a rebuild because SQL Server has no statement that alters a type in
    // place. A caller's false is therefore only a wish: a type going from nullable to not nullable
    // is rebuilt anyway.
    ReCreate = ReCreate || S->BaseType != T->BaseType || S->RawSize() != T->RawSize() || S->Nullable != T->Nullable ||
               S->Assembly != T->Assembly || S->AssemblyClass != T->AssemblyClass || S->UDTType != T->UDTType ||
               (R->DefinitionModified &&
                (int(S->UDTType) == 1 || int(S->UDTType) == 2 || int(T->UDTType) == 1 || int(T->UDTType) == 2));
    if (ReCreate) {
        // SQL Server refuses to drop a type while a rule is bound to it, so the unbind step is
        // queued ahead of the drop.
        if (!T->RuleName.isEmpty()) M->NewDropScript(T, T, tdUnbindRule);
        M->NewDropScript(T, nullptr, tdDropUDT);
        DropUDTRoutines(T);
        M->NewCreateScript(S, nullptr, tdCreateUDTObject);
        const TBaseSchema* Target = TargetBase();
        const TBaseSchema* Source = SourceBase();
        // Tells whether a column is declared with the given type. Name and owner must both match,
        // ignoring case, and a UDTType of -1 excludes the column before the names are looked at.
        auto Typed = [](const TColumn* C, const TUDT* U) {
            return C->UDTType != -1 && C->DataType().compare(U->ReadName(), Qt::CaseInsensitive) == 0 &&
                   C->UDTOwner.compare(U->ReadOwner(), Qt::CaseInsensitive) == 0;
        };
        // Columns hold on to the type as well. Each target column that uses it is moved down from
        // the type and, where the source table still has it, up to the new one.
        if (Target)
            for (TPersistent* TP : *Target->Tables()) {
                auto* Table = As<TBaseTable>(TP);
                if (!Table) continue;
                TBaseTable* SrcTable = nullptr;
                // The table's counterpart is found by display name, with case respected. Without
                // one, SrcTable stays null and the columns below get no alter step.
                if (Source)
                    for (TPersistent* SP : *Source->Tables())
                        if (auto* X = As<TBaseTable>(SP); X && X->DisplayName() == Table->DisplayName()) {
                            SrcTable = X;
                            break;
                        }
                bool Touched = false;
                for (TPersistent* CP : *Table->Columns()) {
                    auto* C = As<TColumn>(CP);
                    if (!C || !Typed(C, T)) continue;
                    Touched = true;
                    TColumn* SC = nullptr;
                    if (SrcTable)
                        for (TPersistent* SCP : *SrcTable->Columns())
                            if (auto* X = As<TColumn>(SCP); X && Typed(X, S)) {
                                SC = X;
                                break;
                            }
                    // Computed columns built on this column go first, since SQL Server does not
                    // alter a column that a computed column depends on.
                    DropComputedColumnsUsing(C->ColName, Table, true);
                    // The leading bracket separates a bound default object from an inline value:
                    // "[dbo].[Zero]" is unbound here, while "((0))" is not.
                    if (C->DefaultValue.startsWith(u'[')) M->NewDropScript(C, Table, tdUnbindDefault);
                    if (!SC) continue;
                    // Only a source column that passes this check is moved up to the new type and
                    // has its default bound again; otherwise the column is just taken off the old
                    // type.
                    if (CheckSourceSubItem(SC, SrcTable)) {
                        M->NewScript(SC, SrcTable, C, Table, tdAlterDownUDT, tdAlterUpUDT, false);
                        if (SC->DefaultValue.startsWith(u'[')) M->NewCreateScript(SC, SrcTable, tdBindDefault);
                    } else {
                        M->NewScript(SC, SrcTable, C, Table, tdAlterDownUDT, tdNone, false);
                    }
                }
                // Done once for each affected table rather than for each column, after all its
                // columns are queued, because schema-bound views depend on the table as a whole.
                if (Touched) {
                    M->SchemaBoundCheck(Table);
                    CheckForSchemaBoundPermDrops();
                }
            }
        QueueTargetDependents(T, false);
        if (!T->ReadDefaultName().isEmpty()) M->NewDropScript(T, T, tdUnBindUDT);
    } else if ((T->ReadDefaultName() != S->ReadDefaultName() || T->ReadDefaultOwner() != S->ReadDefaultOwner()) &&
               S->ReadDefaultName().isEmpty()) {
        // The source has no default, so there is nothing to bind in its place and the target's is
        // simply dropped. The rule branch below works the same way.
        M->NewScript(nullptr, nullptr, T, nullptr, tdDropDefault, tdNone, false);
    } else if ((T->RuleName != S->RuleName || T->RuleOwner != S->RuleOwner) && S->RuleName.isEmpty()) {
        M->NewScript(nullptr, nullptr, T, nullptr, tdDropRule, tdNone, false);
    } else if (T->ReadDefaultName() != S->ReadDefaultName() || T->ReadDefaultOwner() != S->ReadDefaultOwner() ||
               T->RuleName != S->RuleName || T->RuleOwner != S->RuleOwner) {
        // What remains is a default or rule that exists in the source but differs in name or owner
        // from the target's, so it is set from the source.
        M->NewScript(S, nullptr, T, nullptr, tdNone, tdAlterUDTObject, false);
    }
    QueuePropertyAndPermissionChanges(R);
}

// Serves two purposes. With Release false it only answers whether a target column uses the
// collection; with Release true it also queues, for each such column, a step that frees it before
// the collection is dropped and restores it afterwards. A null collection or absent target gives
// false.
bool TSQLSvr_MakeScriptEngine::ReleaseSchemaCollection(TBaseObject* Collection, bool Release) {
    const TBaseSchema* Target = TargetBase();
    if (!Collection || !Target) return false;
    // Name and owner are both folded to lower case when the options ignore case, so "Orders" and
    // "orders" then count as the same collection.
    const bool Fold = IgnoreObjectNameCase();
    bool Found = false;
    try {
        for (TPersistent* TP : *Target->Tables()) {
            auto* Table = As<TBaseTable>(TP);
            if (!Table) continue;
            for (TPersistent* CP : *Table->Columns()) {
                auto* C = As<TSQL2005Column>(CP);
                if (!C || LowerCaseIf(C->CollectionName, Fold) != LowerCaseIf(Collection->ReadName(), Fold) ||
                    LowerCaseIf(C->CollectionOwner, Fold) != LowerCaseIf(Collection->ReadOwner(), Fold))
                    continue;
                // A plain question is settled by the first match, before anything is queued.
                if (!Release) return true;
                // Set ahead of the make-list check, so a column counts as a user even when its
                // table is skipped and gets no steps.
                Found = true;
                if (!NotDroppedInMakeList(Table, otTable, false)) continue;
                // The XML indexes are handled before the column, as SQL Server will not change an
                // xml column that still carries one.
                ScriptColumnXMLIndexes(C, Table);
                FScripter->NewScript(C, Collection, C, Collection, tdFixColsForDropSchemaCol, tdRetColsForDropCollect,
                                     true);
            }
        }
    } catch (const std::exception& E) {
        // The search ends; what was found stands.
        LogSkipped("searching the schema collection's users", E);
    }
    return Found;
}

// Detaches the list from the full-text indexes that name it, then drops it. The order matters
// because SQL Server rejects the drop while an index is still associated with the list.
void TSQLSvr_MakeScriptEngine::ScriptDropSearchPropertyList(TCompareResult* R) {
    try {
        auto* T = As<TSearchPropertyList>(R ? R->Target : nullptr);
        const TBaseSchema* Target = TargetBase();
        // Search property lists first appeared in SQL Server 2012, so a target below that level
        // has none to drop.
        if (!T || !Target || Target->SchemaLevel() < 2012) return;
        for (TPersistent* TP : *Target->Tables())
            if (auto* Table = As<TBaseTable>(TP); Table && Table->FullTextIndexes())
                for (TPersistent* FP : *Table->FullTextIndexes())
                    if (auto* F = As<TSQL2012FullTextIndex>(FP); F && F->SearchPropertyList == T->ReadName())
                        FScripter->NewDropScript(F, Table, tdSearchListOff);
        FScripter->NewDropScript(T, nullptr, tdDropObject);
    } catch (const std::exception& E) {
        // The entry keeps the steps queued before the failure.
        LogSkipped("scripting a dropped search property list", E);
    }
}

// Queues the key's own step, then goes through the target tables for columns encrypted with it.
// Such columns are dropped, and added again from the source where a counterpart exists, but only
// when the options allow it; otherwise the tables are collected for one alert.
void TSQLSvr_MakeScriptEngine::AlterCEK(TCompareResult* R, bool IsDropOnly) {
    TScriptManager* M = FScripter.get();
    TBasicObject* T = R->Target;
    if (IsDropOnly)
        M->NewScript(nullptr, nullptr, T, TargetSchema, tdDropCEK, tdNone, false);
    else
        M->NewScript(R->Source, SourceSchema, T, TargetSchema, tdDropCEK, tdCreateCEK, false);
    const TBaseSchema* Target = TargetBase();
    if (!T || !Target) return;
    // Missing options or table options count as no permission, so by default no encrypted column
    // is dropped.
    const TOptions* O = Options();
    const TBaseTableOptions* TO = O ? O->ReadTableOptions() : nullptr;
    // Dropping encrypted columns loses their data, so it needs the option to be on; otherwise the tables that
    // still use the key are named.
    const bool DropColumns = TO && TO->Allow_Encrypt_Drop();
    // Columns name their key without an owner.
    const QString Key = As<TBaseObject>(T) ? As<TBaseObject>(T)->ReadName() : T->DisplayName();
    QStringList Blocked;
    for (TPersistent* TP : *Target->Tables()) {
        auto* Table = As<TBaseTable>(TP);
        if (!Table) continue;
        auto* Src = As<TBaseTable>(SourceTableOf(Table));
        bool ReAdded = false;
        bool Uses = false;
        for (TPersistent* CP : *Table->Columns()) {
            auto* C = As<TSQL2008Column>(CP);
            if (!C || C->ColEncKey.compare(Key, Qt::CaseInsensitive) != 0) continue;
            // Recorded before the permission is tested, so that a table whose columns must stay
            // can still be named in the alert.
            Uses = true;
            if (!DropColumns) continue;
            AddAlert(esFatal, QStringLiteral("Drop Columns"),
                     QStringLiteral("IMPORTANT: Dropping column(s) from %1 due to change in Column Encryption.")
                         .arg(Table->DisplayName()),
                     -1, QString(), true);
            // Every dropped column has its fatal alert raised just before the step is queued, so
            // the data loss is announced for each one.
            M->NewScript(nullptr, nullptr, C, Table, tdDropComputedColumn, tdNone, true);
            // Without a source table, or without a matching column in it, the drop stands alone
            // and nothing is added back.
            if (TColumn* SC = Src ? FindCol(C, Src) : nullptr) {
                SC->NonScriptState = 99;
                SC->Keep = false;
                // Created from its source definition: there is no target item to write it from.
                M->NewScript(SC, Src, nullptr, nullptr, tdNone, tdCreateColumn, false);
                ReAdded = true;
            }
        }
        // Queued once for a table, however many of its columns were added again.
        if (ReAdded) M->NewCreateScript(Src, nullptr, tdUpdateTableCreates);
        if (Uses && !DropColumns) Blocked << Table->DisplayName();
    }
    // All blocked tables share one alert. With two of them the text names both, as in "dbo.A,
    // dbo.B".
    if (!Blocked.isEmpty())
        AddAlert(
            esBad, QStringLiteral("Column Encryption Key In Use"),
            QStringLiteral("Column Encryption Key %1 is still used by columns of %2; allow encrypted columns to be "
                           "dropped to change them.")
                .arg(Key, Blocked.join(QStringLiteral(", "))));
}

// Queues an unbind for each target column bound to the default and a bind for each source column
// bound to it. A missing side is replaced by the other, so one object is enough to search both
// schemas; with neither, nothing is queued.
void TSQLSvr_MakeScriptEngine::RebindDefault(TBaseObject* SrcDefault, TBaseObject* TgtDefault) {
    if (!SrcDefault) SrcDefault = TgtDefault;
    if (!TgtDefault) TgtDefault = SrcDefault;
    // Columns are matched on the default's name and owner exactly as written, with case respected.
    auto Each = [](const TBaseSchema* Schema, const TBaseObject* Default, auto&& Visit) {
        if (!Schema || !Default) return;
        for (TPersistent* TP : *Schema->Tables())
            if (auto* Table = As<TBaseTable>(TP))
                for (TPersistent* CP : *Table->Columns())
                    if (auto* C = As<TColumn>(CP); C && C->ReadDefaultName() == Default->ReadName() &&
                                                   C->ReadDefaultOwner() == Default->ReadOwner())
                        Visit(C, Table);
    };
    Each(TargetBase(), TgtDefault,
         [this](TColumn* C, TBaseTable* T) { FScripter->NewDropScript(C, T, tdUnbindDefault); });
    Each(SourceBase(), SrcDefault,
         [this](TColumn* C, TBaseTable* T) { FScripter->NewCreateScript(C, T, tdBindDefault); });
}

// Drops the target view's full-text index and, unless only a drop is asked for or there is no
// source view, pairs that with a create from the source. A target view without such an index needs
// no step.
void TSQLSvr_MakeScriptEngine::ScriptViewFullTextIndex(TBaseObject* TgtView, TBaseObject* SrcView, bool DropOnly) {
    const auto* TV = As<TSQL2005View>(TgtView);
    if (!TV || !TV->ReadFullTextIndex()) return;
    const auto* SV = As<TSQL2005View>(SrcView);
    if (!DropOnly && SV)
        FScripter->NewScript(SV->ReadFullTextIndex(), SrcView, TV->ReadFullTextIndex(), TgtView, tdDropFullTextIndex,
                             tdCreateFullTextIndex, false);
    else
        FScripter->NewScript(nullptr, nullptr, TV->ReadFullTextIndex(), TgtView, tdDropFullTextIndex, tdNone, false);
}

// Works in stages. A recreate, or a view whose schema binding changed, replaces the object and
// ends the method. Otherwise each sub-result queues its own step, then a changed definition and a
// changed owner are dealt with. Handled records whether something was queued, and the general
// alter steps near the end run only while it is still false.
void TSQLSvr_MakeScriptEngine::ScriptModifiedObject(TCompareResult* R, bool ReCreate) {
    TBasicObject* S = R->Source;
    TBasicObject* T = R->Target;
    TScriptManager* M = FScripter.get();
    auto Step = [M, S, T](TDescription Drop, TDescription Create) {
        M->NewScript(S, nullptr, T, nullptr, Drop, Create, false);
    };
    // Memory-optimized table types and natively compiled procedures are recreated whatever the
    // caller asked for.
    if (const auto* Type = As<TUDTTable>(S); Type && Type->IsMemoryOpt) ReCreate = true;
    if (const auto* P = As<TSQL2014StoredProcedure>(S); P && P->NativeCompile) ReCreate = true;
    const auto* SV = As<TSQLView>(S);
    const auto* TV = As<TSQLView>(T);
    // A change of schema binding replaces the view outright, so its indexes, triggers and
    // permissions are not scripted one by one here.
    if (!ReCreate && SV && TV && SV->SchemaBound != TV->SchemaBound) {
        Step(tdDropView, tdCreateView);
        return;
    }
    if (ReCreate) {
        // SQL Server will not drop a default that is still bound to columns, so the bindings are
        // queued before the drop.
        if (As<TSQLDefault>(S)) RebindDefault(As<TBaseObject>(S), As<TBaseObject>(T));
        // Items that depend on the function would block its removal, so they go ahead of it. This
        // needs a target schema to search.
        if (auto* F = As<TUserFunction>(T); F && TargetSchema) DropDependentFuncItems(F);
        // Drop and create are queued as two separate steps, unlike the schema binding case above,
        // which pairs them in one.
        Step(tdDropDependObject, tdNone);
        Step(tdNone, tdCreateObject);
        return;
    }
    auto* SObj = As<TBaseObject>(S);
    auto* TObj = As<TBaseObject>(T);
    bool Handled = false;
    EachSubResult(R, [&](TCompareResultGroup*, TCompareResult* C) {
        TBasicObject* CS = C->Source;
        TBasicObject* CT = C->Target;
        const auto* SI = As<TIndex>(CS);
        const auto* TI = As<TIndex>(CT);
        // Each case that queues something reaches the end of the switch and sets Handled. The
        // paths that return early leave it unset, so the later stages can still act on the object.
        switch (C->Status) {
        case osAdded:
            if (!CT) return;
            if (As<TTrigger>(CT) && TV)
                M->NewDropScript(CT, T, tdDropViewTrigger);
            else if (As<TExtendedProperty>(CT))
                M->NewDropScript(CT, T, tdDropProperty);
            else if (As<TPermission>(CT))
                M->NewDropScript(CT, T, tdDropPerm);
            else if (TI && TV) {
                // A full-text index rests on a unique index of its view, so it has to be dropped
                // before that index can go.
                ScriptViewFullTextIndex(TObj, nullptr, true);
                M->NewDropScript(CT, T, TI->IsClustered ? tdDropViewIndex : tdDropViewSecIndex);
            } else if (auto* F = As<TUserFunction>(CT)) {
                // The sub-function's dependents are released first, for the same reason as for a
                // recreated function.
                DropDependentFuncItems(F);
                M->NewDropScript(CT, T, tdDropObjectItem);
            } else if (As<TStoredProcedure>(CT))
                M->NewScript(S, S, T, T, tdDropObject, tdCreateObject, false);
            else
                return;
            break;
        // The order of these tests matters, since the last branch takes whatever is left. A login
        // is matched by its exact class, so an object of a class derived from TSQLLogin ends in
        // the general create step.
        case osDeleted:
            if (!CS) return;
            if (As<TTrigger>(CS) && SV)
                M->NewCreateScript(CS, S, tdCreateViewTrigger);
            else if (As<TSQLFullTextIndex>(CS) && SV)
                M->NewCreateScript(CS, S, tdCreateFullTextIndex);
            else if (As<TExtendedProperty>(CS))
                M->NewCreateScript(CS, S, tdCreateExtProp);
            else if (As<TPermission>(CS))
                M->NewCreateScript(CS, S, tdCreatePerm);
            else if (SI && SV)
                M->NewCreateScript(CS, S, SI->IsClustered ? tdCreateViewIndex : tdCreateSecViewIndex);
            else if (CS->metaObject() == &TSQLLogin::staticMetaObject)
                QueueLoginSchema(CS, SObj, C->Status);
            else
                M->NewCreateScript(CS, S, tdCreateObjectItem);
            break;
        case osModified:
            if (As<TExtendedProperty>(CS))
                M->NewCreateScript(CS, S, tdAlterExtProp);
            else if (As<TPermission>(CS))
                M->NewScript(CS, S, CT, T, tdNone, tdAlterPerm, false);
            else if (SI && SV) {
                // The index is dropped and created again, so the full-text index that may rest on
                // it is replaced with it.
                ScriptViewFullTextIndex(TObj, SObj, false);
                M->NewScript(CS, S, CT, T, SI->IsClustered ? tdDropViewIndex : tdDropViewSecIndex,
                             SI->IsClustered ? tdCreateViewIndex : tdCreateSecViewIndex, false);
            } else if (As<TUserFunction>(CS)) {
                if (auto* F = As<TUserFunction>(CT)) DropDependentFuncItems(F);
                M->NewScript(CS, S, CT, T, tdNone, tdAlterObjectItem, false);
            } else if (As<TAssemblyFile>(CS)) {
                // The alter step belongs to the assembly, not to the file. The check lets an
                // assembly with three changed files avoid a second and third step.
                if (!M->ObjExistsForAction(SObj, tdAlterAssembly))
                    M->NewScript(CS, S, CT, T, tdNone, tdAlterAssembly, false);
            } else if (As<TStoredProcedure>(CS)) {
                // When the parent's own definition or settings changed, the alter step after the
                // loop covers the procedure, so nothing is queued here and Handled stays as it
                // was.
                if (R->DefinitionModified || FieldModified(R, "AnsiNulls") || FieldModified(R, "Quoted") ||
                    !As<TBaseDefinition>(S))
                    return;
                M->NewScript(CS, S, CT, T, tdNone, tdAlterDefObject, false);
            } else if (As<TTrigger>(CS)) {
                M->NewScript(CS, S, CT, T, SV ? tdDropViewTrigger : tdDropTrigger,
                             SV ? tdCreateViewTrigger : tdCreateTrigger, false);
            } else if (As<TSQLLogin>(CS))
                QueueLoginSchema(CS, SObj, C->Status);
            else
                M->NewScript(CS, S, CT, T, tdDropObjectItem, tdCreateObjectItem, false);
            break;
        default:
            return;
        }
        Handled = true;
    });
    // SQL Server stores the ANSI_NULLS and QUOTED_IDENTIFIER settings with a module when it is
    // created or altered, so a change in either is treated like a changed text.
    const bool DefinitionChanged = R->DefinitionModified || FieldModified(R, "AnsiNulls") || FieldModified(R, "Quoted");
    if (DefinitionChanged && As<TBaseDefinition>(S)) {
        if (SV)
            Step(tdNone, tdAlterDefView);
        else if (As<TTrigger>(S))
            Step(tdDropTrigger, tdCreateTrigger);
        else {
            // Altering a function fails while schema-bound objects reference it, so its dependents
            // are released before the alter step.
            if (auto* F = As<TUserFunction>(T); F && TargetSchema) DropDependentFuncItems(F);
            Step(tdNone, tdAlterDefObject);
        }
        Handled = true;
    }
    // The field list alone is not enough: the two owners must really differ before an ownership
    // step is queued.
    if (FieldModified(R, "Principal") && SObj && TObj && SObj->Principal != TObj->Principal) {
        Step(tdNone, tdCreateAuth);
        // An owner change alone needs nothing more than the new owner.
        if (R->ModFieldsList == u"Principal,") Handled = true;
    }
    // Some field changed but no stage above dealt with it, so the object is altered as a whole.
    if (!Handled && !R->ModFieldsList.isEmpty()) {
        Step(tdNone, tdAlterDefObject);
        Handled = true;
    }
    // From here on only differences in sub-properties are left, and both sides must exist to
    // compare them.
    if (Handled || !R->SubPropertyModified || !SObj || !TObj) return;
    const auto* SR = As<TRole>(S);
    const auto* TR = As<TRole>(T);
    // A role gets a step only for a different default schema; if that is equal, nothing is queued.
    if (SR && TR && SObj->ObjectType == otRole) {
        if (SR->DefaultSchema != TR->DefaultSchema) Step(tdNone, tdAlterCommon);
    } else if (As<TSQLUDT>(S)) {
        // Passing false leaves the choice to ScriptModifiedUDT, which still rebuilds the type if
        // its structure differs.
        ScriptModifiedUDT(R, false);
    } else if (!As<TUserFunction>(S)) {
        Step(tdNone, tdAlterDefObject);
    }
}

void TSQLSvr_MakeScriptEngine::QueueLoginSchema(TBasicObject* SubSource, TBaseObject*, TObjectStatus SubStatus) {
    if (SubStatus != osDeleted && SubStatus != osModified) return;
    auto Placeholder = std::make_unique<TSQLDefinition>();
    Placeholder->WriteName(QStringLiteral("NA"));
    // Only an object of exactly the TSQLLogin class supplies an owner; for other classes the owner
    // is left as constructed.
    if (SubSource && SubSource->metaObject() == &TSQLLogin::staticMetaObject)
        Placeholder->WriteOwner(As<TBaseObject>(SubSource) ? As<TBaseObject>(SubSource)->ReadName()
                                                           : SubSource->DisplayName());
    QueueOwnerSchema(Placeholder.get());
    // The engine keeps the placeholder alive after this call. Moving the unique_ptr does not move
    // the object, so the raw pointer passed on the line above stays valid for as long as the list
    // holds it.
    FLoginPlaceholders.push_back(std::move(Placeholder));
}

// A diagram whose stored data or version differs is dropped and created. Its other differences go
// through ScriptModifiedObject in either case, without a forced recreate.
void TSQLSvr_MakeScriptEngine::ScriptModifiedDiagram(TCompareResult* R) {
    try {
        const auto* S = As<TDiagram>(R->Source);
        const auto* T = As<TDiagram>(R->Target);
        if (S && T && (S->DSRefData != T->DSRefData || S->Version != T->Version))
            FScripter->NewScript(R->Source, nullptr, R->Target, nullptr, tdDropObject, tdCreateObject, false);
        ScriptModifiedObject(R, false);
    } catch (const std::exception& E) {
        // The entry keeps the steps queued before the failure.
        LogSkipped("scripting a modified diagram", E);
    }
}

// Both sides must be schemas, or nothing is queued. A recreate needs script options to be present,
// and then either the caller or the option can ask for it.
void TSQLSvr_MakeScriptEngine::ScriptModifiedSchema(TCompareResult* R, bool ReCreate) {
    try {
        if (!As<TDBSchema>(R->Source) || !As<TDBSchema>(R->Target)) return;
        const TBaseScriptOptions* O = Options() ? Options()->ReadScriptOptions() : nullptr;
        ScriptModifiedObject(R, O && (ReCreate || O->DropAndRecreateObjects()));
    } catch (const std::exception& E) {
        // The entry keeps the steps queued before the failure.
        LogSkipped("scripting a modified schema", E);
    }
}

// Recreates the catalog when its file group, its owner or one of its sub-items differs, and alters
// it in place otherwise. A missing target counts as different, but without a source nothing is
// queued.
void TSQLSvr_MakeScriptEngine::ScriptModifiedCatalog(TCompareResult* R) {
    try {
        const auto* S = As<TCatalog>(R->Source);
        const auto* T = As<TCatalog>(R->Target);
        if (!S) return;
        bool Differs = !T || S->GetFileGroup() != T->GetFileGroup() || S->ReadOwner() != T->ReadOwner();
        EachSubResult(R, [&Differs](TCompareResultGroup*, TCompareResult* C) {
            // Once true, Differs stays true, so a later unchanged sub-item cannot undo an earlier
            // difference.
            Differs = Differs || C->Status == osAdded || C->Status == osDeleted || C->Status == osModified;
        });
        if (Differs)
            FScripter->NewScript(R->Source, nullptr, R->Target, nullptr, tdDropObject, tdCreateCatalog, false);
        else
            FScripter->NewScript(R->Source, nullptr, R->Target, nullptr, tdNone, tdAlterObject, false);
    } catch (const std::exception& E) {
        // The entry keeps the steps queued before the failure.
        LogSkipped("scripting a modified catalog", E);
    }
}

// Queues drops for the full-text indexes stored in the catalog, on tables and on views, because
// SQL Server does not drop a catalog that still contains indexes.
void TSQLSvr_MakeScriptEngine::DropCatalogIndexes(TBaseObject* Catalog) {
    const TBaseSchema* Target = TargetBase();
    if (!Catalog || !Target) return;
    for (TPersistent* TP : *Target->Tables()) {
        auto* Table = As<TBaseTable>(TP);
        // SQL Server allows one full-text index for each table, so looking at the first entry is
        // enough. The count is tested before that entry is read.
        auto* F = Table && Table->FullTextIndexes() && Table->FullTextIndexes()->Count() > 0
                      ? As<TFullTextIndex>(Table->FullTextIndexes()->Items(0))
                      : nullptr;
        if (F && F->Catalog == Catalog->ReadName()) FScripter->NewDropScript(F, Table, tdDropFullTextIndex);
    }
    // Full-text indexes on views came with SQL Server 2005, so older targets are finished after
    // the tables.
    if (Target->SchemaLevel() < 2005) return;
    for (TPersistent* VP : *Target->Views())
        if (auto* V = As<TSQL2005View>(VP);
            V && V->ReadFullTextIndex() && V->ReadFullTextIndex()->Catalog == Catalog->ReadName())
            FScripter->NewDropScript(V->ReadFullTextIndex(), V, tdDropFullTextVIndex);
}

// Releases a type from its rule, columns and default so that it can be dropped; the drop itself is
// not queued here. The columns are only moved down, never up to a new type as in
// ScriptModifiedUDT.
void TSQLSvr_MakeScriptEngine::DropUDTUsage(TCompareResult* R) {
    try {
        auto* T = As<TUDT>(R ? R->Target : nullptr);
        const TBaseSchema* Target = TargetBase();
        if (!T) return;
        TScriptManager* M = FScripter.get();
        if (!T->RuleName.isEmpty()) M->NewDropScript(T, nullptr, tdUnbindRule);
        if (Target)
            for (TPersistent* TP : *Target->Tables()) {
                auto* Table = As<TBaseTable>(TP);
                if (!Table) continue;
                for (TPersistent* CP : *Table->Columns()) {
                    auto* C = As<TColumn>(CP);
                    if (!C || C->UDTType == -1 || C->DataType().compare(T->ReadName(), Qt::CaseInsensitive) != 0 ||
                        C->UDTOwner.compare(T->ReadOwner(), Qt::CaseInsensitive) != 0)
                        continue;
                    DropComputedColumnsUsing(C->ColName, Table, true);
                    // The column step is queued only for a table with a distinct source
                    // counterpart, and the views depending on that table are dropped with it.
                    if (TBaseObject* S = SourceTableOf(Table); S && S != Table) {
                        M->NewScript(nullptr, nullptr, C, Table, tdAlterDownUDT, tdNone, false);
                        DropDependViews(Table);
                    }
                }
            }
        if (!T->ReadDefaultName().isEmpty()) M->NewDropScript(T, T, tdUnBindUDT);
    } catch (const std::exception& E) {
        // The entry keeps the steps queued before the failure.
        LogSkipped("dropping the type's usage", E);
    }
}

// Finds a table related to Look through temporal history, in the source or target schema. For kind
// 1, a Look of dbo.OrdersHistory returns the table whose history table has that name and owner.
// Unsupported list or object kinds, and a search without a match, return null.
TBaseObject* TSQLSvr_MakeScriptEngine::GetNeededObject(TBasicObject* LookObject, bool IsSrc, int ListNeeded,
                                                       int ObjectNeeded) {
    const TBaseSchema* Schema = IsSrc ? SourceBase() : TargetBase();
    auto* Look = As<TBaseObject>(LookObject);
    if (!Schema || !Look || ListNeeded != 1) return nullptr;
    if (ObjectNeeded != 1 && ObjectNeeded != 2) return nullptr;
    const auto* Look8 = As<TSQL2008Table>(Look);
    // Kind 2 reads the history name from Look itself, so Look must be a TSQL2008Table. This test
    // also protects the Look8 accesses below.
    if (ObjectNeeded == 2 && !Look8) return nullptr;
    // 1: the system-versioned table whose history table is Look; 2: the first table sharing Look's history table.
    const QString Name = ObjectNeeded == 1 ? Look->ReadName() : Look8->HistoryTableName;
    const QString Owner = ObjectNeeded == 1 ? Look->ReadOwner() : Look8->HistoryTableOwner;
    // The first match in schema order wins. For kind 2 that can be Look itself, as it is not
    // excluded.
    for (TPersistent* P : *Schema->Tables())
        if (auto* T = As<TSQL2008Table>(P); T && T->HistoryTableName.compare(Name, Qt::CaseInsensitive) == 0 &&
                                            T->HistoryTableOwner.compare(Owner, Qt::CaseInsensitive) == 0)
            return T;
    return nullptr;
}

// Keeps a schema-bound view from being created twice, once as a dependent and once by its own make
// entry. It may be called repeatedly, as ScriptModifiedUDT does for each touched table: items
// whose create action is already cleared are skipped.
void TSQLSvr_MakeScriptEngine::CheckForSchemaBoundPermDrops() {
    if (!FScripter || !FScripter->DependentList()) return;
    for (TPersistent* P : *FScripter->DependentList()) {
        auto* D = As<TDependItem>(P);
        if (!D || D->DropAction != tdDropSchemaBoundView || D->CreateAction == tdNone) continue;
        TBasicObject* O = As<TBaseObject>(D->SrcDepend) ? D->SrcDepend : D->TgtDepend;
        auto* V = As<TBaseView>(O);
        // Cleared before the make list is asked and set again only on a yes, so the flag always
        // reflects the latest answer.
        if (V) V->RebuildAll = false;
        // The view's own make entry re-creates it.
        if (IsChangedByMakeItem(As<TBaseObject>(O), otView, true)) {
            if (V) V->RebuildAll = true;
            D->CreateAction = tdNone;
        }
    }
}

// Has two separate modes. With Unbind set, it queues default unbinding on xml columns and acts
// only for an XML schema collection. Otherwise it adds a make entry for the objects that reference
// Obj according to the target's dependency list.
void TSQLSvr_MakeScriptEngine::QueueTargetDependents(TBaseObject* Obj, bool Unbind) {
    const TBaseSchema* Target = TargetBase();
    if (!Obj || !Target || !FScripter) return;
    if (Unbind) {
        if (!As<TXMLSchemaCollection>(Obj)) return;
        for (TPersistent* TP : *Target->Tables())
            if (auto* Table = As<TBaseTable>(TP))
                for (TPersistent* CP : *Table->Columns())
                    if (auto* C = As<TColumn>(CP); C && C->DataType().toLower() == u"xml")
                        FScripter->NewDropScript(C, Table, tdUnbindDefault);
        return;
    }
    if (!FTargetDepList) return;
    QStringList IDs;
    for (TPersistent* P : *FTargetDepList)
        if (auto* D = As<TDependency>(P); D && D->ReferencedID == Obj->ID) IDs << QString::number(D->ReferencingID);
    for (const QString& ID : IDs) {
        TCompareResult* R = FTargetList.value(ID);
        // An object that is already selected for scripting has an entry of its own, and an ID
        // missing from the target list yields null; neither gets another entry.
        if (!R || (R->GetSelected() && R->ScriptSelected)) continue;
        auto Item = std::make_unique<TMakeItem>();
        const auto* T = As<TBaseObject>(R->Target);
        Item->ObjectKind = T ? int(T->ObjectType) : 99;
        // The entry is marked as a modification to be recreated, and FromDepend shows that it
        // comes from a dependency and not from a selection.
        Item->Status = osModified;
        Item->Recreate = true;
        Item->FromDepend = true;
        Item->Result = R;
        Item->OrderGroup = 0;
        // The position is stored negated, so 40 becomes -40 and the usual order among these
        // entries is reversed.
        Item->OrderPosition = T ? -T->Get_ObjectScriptPosition() : 99;
        FMakeList.push_back(std::move(Item));
        // Must follow the push, because the number is the entry's own index: with seven entries
        // before it the size is now eight and Sequence becomes 7.
        FMakeList.back()->Sequence = int(FMakeList.size()) - 1;
    }
}
