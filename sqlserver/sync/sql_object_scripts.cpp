// Whole objects of the SQL Server script manager: create, drop, drop and create, alter, items asked for by
// themselves, schema-bound views and the DDL-trigger steps around a script.

#include "sqlserver/sync/sql_script_manager.h"

#include "core/base/usage_trace.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/catalog.h"
#include "core/model/column.h"
#include "core/model/constraint.h"
#include "core/model/general_definition.h"
#include "core/model/permission.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_security.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "sqlserver/script/script_object_lists.h"
#include "sqlserver/script/sql_code_script.h"
#include "sqlserver/script/sql_script.h"
#include "sqlserver/script/sql_table_script.h"

namespace {

// Writers for whole objects: guards and GO in scripts, full text for display.
void SetObjectFlags(TSQLSvrScript& W, bool Scripter, THintMode Hints) {
    // Shared by DescribeCreateObject and DescribeAlterObject. Scripter splits the flags into two
    // opposite groups: true turns on the existence guards and turns off inline extended
    // properties, false does the reverse for plain display. The hint mode sets at most one of
    // ShowHints and ShowPrint, so hints come out as comments, as prints or not at all.
    W.IncludeTriggerinTable = true;
    W.ShowHints = Hints == hmAsComment;
    W.ShowPrint = Hints == hmAsPrint;
    W.WithGO = true;
    W.ScriptWithMapping = true;
    W.AddExistsDrops = Scripter;
    W.AddNotExistCheck = Scripter;
    W.ShowExtended = !Scripter;
    W.ShowProperties = !Scripter;
}

// True for scalar and table CLR functions and also for aggregates. A null or any other class gives
// false. DescribeAlterObject uses it to send these functions through drop and create instead of
// ALTER.
bool IsClrFunction(const TBasicObject* Obj) {
    const auto* F = dynamic_cast<const TUserFunction*>(Obj);
    return F && (F->FunctionType == ftCLRScalar || F->FunctionType == ftCLRTable || F->FunctionType == ftAggregate);
}

} // namespace

// Chooses the writer path by class first and ObjectType second. Anything that is not a
// TBaseObject, such as a column or an index, goes to DescribeItemAsCreate. A TBaseTable whose
// ObjectType is not otTable is treated as a whole object, not as a table. The texts returned by
// the three methods are dropped here, because the result is already in the manager through
// AssignAllScripts and the queued steps.
void TSQLScriptManager::DescribeScriptAsCreate(TBasicObject* SchemaObject, bool AddNewScriptItems) {
    AddTrace(3840);
    if (!SchemaObject) return;
    auto* Named = dynamic_cast<TBaseObject*>(SchemaObject);
    if (!Named)
        DescribeItemAsCreate(SchemaObject);
    else if (Named->ObjectType != otTable || !dynamic_cast<TBaseTable*>(Named))
        DescribeCreateObject(SchemaObject);
    else
        DescribeCreateTable(SchemaObject, AddNewScriptItems);
}

// Returns the text of one whole object and hands the same text to the manager. In scripter mode,
// triggers of views, extended properties and permissions do not belong to the returned text: they
// are queued as steps of their own. An object that is not a TBaseObject gives an empty string and
// queues nothing.
QString TSQLScriptManager::DescribeCreateObject(TBasicObject* Object) {
    AddTrace(3841);
    if (!dynamic_cast<TBaseObject*>(Object)) return QString();
    auto W = CreateScriptObject(Object, 8);
    const bool Scripter = GenScriptMode == gsmScripter;
    SetObjectFlags(*W, Scripter, ScriptHintMode);
    if (Scripter) {
        // The section decides where the text stands relative to the transaction of the final
        // script. Catalogs go after it, logins, users, stoplists and search property lists before
        // it, and roles into the standard section. Any other type keeps the section the writer
        // starts with.
        if (dynamic_cast<TCatalog*>(Object))
            W->CurrentSetMode = ttTranPost;
        else if (dynamic_cast<TSQL2005Login*>(Object) || dynamic_cast<TSQLUser*>(Object) ||
                 dynamic_cast<TSQL2005User*>(Object) || dynamic_cast<TSQLStoplist*>(Object) ||
                 dynamic_cast<TSearchPropertyList*>(Object))
            W->CurrentSetMode = ttTranPre;
        else if (dynamic_cast<TRole*>(Object))
            W->CurrentSetMode = ttStd;
    }
    // Scripter mode has switched inline extended properties off, and the tdCreateExtProps step
    // below leaves triggers out. Without this line a trigger's properties would be in neither
    // place.
    if (dynamic_cast<TTrigger*>(Object)) W->ShowExtended = true;
    W->Describe();
    if (Scripter) {
        auto* View = dynamic_cast<TSQLView*>(Object);
        // The count is tested so that a view without triggers adds no empty step. The same holds
        // for the property and permission steps below.
        if (View && View->Triggers() && View->Triggers()->Count() > 0)
            NewCreateScript(Object, nullptr, tdCreateTriggers);
        const TBaseList* Props = PropertiesOf(Object);
        if (!dynamic_cast<TTrigger*>(Object) && Props && Props->Count() > 0)
            NewCreateScript(Object, nullptr, tdCreateExtProps);
        // Permissions get a step only for classes derived from TGeneralDefinition, even if another
        // object has a permission list.
        const TBaseList* Perms = PermissionsOf(Object);
        if (dynamic_cast<TGeneralDefinition*>(Object) && Perms && Perms->Count() > 0)
            NewCreateScript(Object, nullptr, tdCreatePerms);
    }
    AssignAllScripts(W.get(), true);
    return W->Script().join(QStringLiteral("\r\n"));
}

// Writes the table itself and leaves its foreign keys to Describe_CreateAllFks. The flags do not
// depend on GenScriptMode here, unlike in DescribeCreateObject: extended properties are always
// shown and the not-exists check is always off, while the drop guard is on.
QString TSQLScriptManager::DescribeCreateTable(TBasicObject* Table, bool) {
    AddTrace(3842);
    auto W = CreateScriptObject(Table, 0);
    W->AddNotExistCheck = false;
    W->IncludeTriggerinTable = true;
    W->ShowHints = ScriptHintMode == hmAsComment;
    W->ShowExtended = true;
    W->ShowPrint = ScriptHintMode == hmAsPrint;
    W->WithGO = true;
    W->AddExistsDrops = true;
    W->ScriptWithMapping = true;
    W->Describe();
    // A foreign key can only be created once the table it refers to exists. Queued as separate
    // steps, the keys can be placed after other tables.
    Describe_CreateAllFks(Table);
    AssignAllScripts(W.get(), false);
    return W->Script().join(QStringLiteral("\r\n"));
}

// Queues one tdCreateRefFK step per foreign key with the table as its parent, so a table with
// three keys gives three steps. The returned string is always empty, as the result lies in the
// steps. Anything that is not a TBaseTable is passed over.
QString TSQLScriptManager::Describe_CreateAllFks(TBasicObject* SchemaObject) {
    if (auto* T = dynamic_cast<TBaseTable*>(SchemaObject))
        for (TPersistent* P : *T->ForeignKeys())
            NewCreateScript(static_cast<TBasicObject*>(P), T, tdCreateRefFK);
    return QString();
}

// Takes whole objects only. Unlike DescribeScriptAsCreate it has no path for single columns,
// indexes or constraints: these, and null, return without any text.
void TSQLScriptManager::DescribeScriptAsDrop(TBasicObject* TargetSchemaObject) {
    AddTrace(3843);
    auto* Named = dynamic_cast<TBaseObject*>(TargetSchemaObject);
    if (!Named) return;
    if (dynamic_cast<TBaseTable*>(Named) && Named->ObjectType == otTable)
        DescribeDropTable(Named);
    else
        DescribeDropObject(Named);
}

QString TSQLScriptManager::DescribeDropTable(TBasicObject* Table) {
    auto W = CreateScriptObject(Table, 0);
    W->AddNotExistCheck = true;
    W->IncludeTriggerinTable = true;
    // Drop texts print their messages whatever ScriptHintMode says. The create methods turn prints
    // on only for hmAsPrint.
    W->ShowPrint = true;
    W->ScriptWithMapping = true;
    W->DescribeDrop(Table);
    AssignAllScripts(W.get(), true);
    return W->Script().join(QStringLiteral("\r\n"));
}

QString TSQLScriptManager::DescribeDropObject(TBasicObject* Object) {
    AddTrace(3844);
    if (!dynamic_cast<TBaseObject*>(Object)) return QString();
    // Selects the writer that CreateScriptObject makes. A role, a trigger or another type not
    // tested below stays at 8, the value the create and alter methods pass for every whole object.
    int Kind = 8;
    if (dynamic_cast<TUDT*>(Object))
        Kind = 4;
    else if (dynamic_cast<TBaseView*>(Object))
        Kind = 5;
    else if (dynamic_cast<TUserFunction*>(Object))
        Kind = 6;
    else if (dynamic_cast<TStoredProcedure*>(Object))
        Kind = 3;
    auto W = CreateScriptObject(Object, Kind);
    W->IncludeTriggerinTable = true;
    W->ShowPrint = true;
    W->ScriptWithMapping = true;
    // A catalog is dropped before the transaction although DescribeCreateObject creates it after
    // the transaction, so the two sections must not be unified.
    if (dynamic_cast<TCatalog*>(Object) || dynamic_cast<TSQLStoplist*>(Object) || dynamic_cast<TSQLUser*>(Object) ||
        dynamic_cast<TSearchPropertyList*>(Object))
        W->CurrentSetMode = ttTranPre;
    // Roles go after the transaction: their members may still be in use inside it.
    if (dynamic_cast<TRole*>(Object)) W->CurrentSetMode = ttTranPost;
    W->DescribeDrop(Object);
    AssignAllScripts(W.get(), true);
    QueueItemExtPropDrops(nullptr, Object);
    return W->Script().join(QStringLiteral("\r\n"));
}

// Either side may be null. With only a target this is a plain drop, with only a source a plain
// create, and with both the drop text is produced first.
void TSQLScriptManager::DescribeScriptAsDropCreate(TBasicObject* SourceSchemaObject, TBasicObject* TargetSchemaObject) {
    AddTrace(3845);
    if (TargetSchemaObject) {
        DescribeScriptAsDrop(TargetSchemaObject);
        // Raised only after a drop has run, so the create half can tell that earlier text is
        // already in the manager.
        OverrideClear = true;
    }
    try {
        if (SourceSchemaObject) DescribeScriptAsCreate(SourceSchemaObject, !AsFinalScript);
    } catch (...) {
        // The flag belongs to the manager and outlives this call. It must be lowered on the error
        // path as well, or the next unrelated script would run with it set.
        OverrideClear = false;
        throw;
    }
    OverrideClear = false;
}

// Source is the wanted state and Target the existing object. The branches are ordered: ObjectType
// is tested for catalogs and defaults, then the class, and the last branch is left with views,
// procedures and functions that ALTER can handle. Defaults, roles and triggers are only queued as
// steps, so their text does not come from this writer.
QString TSQLScriptManager::DescribeAlterObject(TBasicObject* Source, TBasicObject* Target) {
    AddTrace(3846);
    auto* S = dynamic_cast<TBaseObject*>(Source);
    if (!S) return QString();
    auto W = CreateScriptObject(Source, 8);
    SetObjectFlags(*W, true, ScriptHintMode);
    // SetObjectFlags has just turned both off for scripter mode. An alter shows them inline
    // instead.
    W->ShowExtended = W->ShowProperties = true;
    // One writer serves both halves. Its text is cleared after the drop half has been assigned,
    // since otherwise the drop would be handed over a second time together with the create. The
    // string returned at the end therefore holds only the create half.
    auto DropThenCreate = [&] {
        W->AsAlter = false;
        W->IgnoreClear = false;
        W->DescribeDrop(Target);
        AssignAllScripts(W.get(), true);
        W->ClearAllScript();
        W->Describe();
        AssignAllScripts(W.get(), false);
    };
    if (S->ObjectType == otCatalog) {
        W->AsAlter = true;
        W->IgnoreClear = true;
        W->CurrentSetMode = ttTranPost;
        W->Describe();
        AssignAllScripts(W.get(), true);
    } else if (S->ObjectType == otDefault) {
        NewScript(Source, nullptr, Target, nullptr, tdDropDefault, tdNone, false);
    } else if (dynamic_cast<TDBSchema*>(S)) {
        W->AsAlter = true;
        const auto* T = dynamic_cast<const TBaseObject*>(Target);
        // The writer puts the ALTER AUTHORIZATION text in its section itself.
        if (T && T->Principal != S->Principal)
            W->Describe_AlterAuth();
        else
            W->Describe();
        AssignAllScripts(W.get(), true);
    } else if (dynamic_cast<TRole*>(S)) {
        // A role is never altered: it is dropped early and created again.
        NewDropScript(Target, nullptr, tdEarlyDropRole);
        NewCreateScript(Source, nullptr, tdCreateRole);
    } else if (dynamic_cast<TBaseUser*>(S)) {
        W->DescribeAlter(Target, 0);
        AssignAllScripts(W.get(), true);
        // Permissions are not compared one by one. Each permission of the target is dropped in its
        // own step, then the source's whole list is created in one step. With three on the target
        // and two on the source this queues three drops and one create; an empty source list
        // queues no create.
        if (TBaseList* Perms = PermissionsOf(Target))
            for (TPersistent* P : *Perms)
                NewDropScript(static_cast<TBasicObject*>(P), Target, tdDropPerm);
        if (const TBaseList* Perms = PermissionsOf(Source); Perms && Perms->Count() > 0)
            NewCreateScript(Source, nullptr, tdCreatePerms);
    } else if (dynamic_cast<TBaseSequence*>(S)) {
        W->AsAlter = true;
        W->IgnoreClear = false;
        W->DescribeAlter(Target, 0);
        AssignAllScripts(W.get(), false);
    } else if (dynamic_cast<TTrigger*>(S)) {
        NewDropScript(Target, nullptr, tdDropTrigger);
        NewCreateScript(Source, nullptr, tdCreateTrigger);
    } else if (IsClrFunction(S) || (S->ObjectType != otView && S->ObjectType != otSP && S->ObjectType != otFunction)) {
        // Reached by CLR functions and by every type that is neither a view, a procedure nor a
        // function and has no branch above. A newly supported type lands here until it gets its
        // own branch.
        DropThenCreate();
    } else if (const auto* P = dynamic_cast<const TStoredProcedure*>(S);
               P && (P->ProcedureType == ptCLR || P->ProcedureType == ptNumbered)) {
        DropThenCreate();
    } else {
        const auto* SV = dynamic_cast<const TSQLView*>(S);
        const auto* TV = dynamic_cast<const TSQLView*>(Target);
        // A view that becomes schema bound cannot be altered into it: it is created in full.
        const bool Rebuild = SV && TV && SV->SchemaBound && !TV->SchemaBound;
        const bool Included = W->IncludeAddionalObjects;
        // Only the change from unbound to schema bound rebuilds. If both views are bound, or the
        // source is unbound, Rebuild is false and the text is an ALTER. With Rebuild true, AsAlter
        // and TrueAlter stay off and the additional objects are written too.
        W->AsAlter = !Rebuild;
        if (Rebuild) W->IncludeAddionalObjects = true;
        // Without its alter flag the view writer writes the CREATE text, which fails on a view that exists.
        if (auto* VW = dynamic_cast<TSQLSvrViewScript*>(W.get()); VW && !Rebuild) VW->TrueAlter = true;
        W->Describe();
        AssignAllScripts(W.get(), false);
        W->IncludeAddionalObjects = Included;
        // ALTER leaves the extended properties of a view in place, but a view created anew starts
        // without them. Each one is therefore queued again.
        if (Rebuild)
            if (TBaseList* Props = PropertiesOf(Source))
                for (TPersistent* P : *Props)
                    NewCreateScript(static_cast<TBasicObject*>(P), S, tdCreateExtProp);
    }
    return W->Script().join(QStringLiteral("\r\n"));
}

// Writes one index, constraint, column or foreign key with the writer of its owning table. Other
// classes give an empty string. An index or constraint without a table yields a message in place
// of a statement, while a column or key without one yields nothing.
QString TSQLScriptManager::DescribeItemAsCreate(TBasicObject* Item) {
    AddTrace(3847);
    TBaseObject* Table = nullptr;
    auto* Index = dynamic_cast<TIndex*>(Item);
    auto* Constraint = dynamic_cast<TConstraint*>(Item);
    auto* Column = dynamic_cast<TColumn*>(Item);
    auto* Key = dynamic_cast<TForeignKey*>(Item);
    if (Index)
        Table = Index->InTableView;
    else if (Constraint)
        Table = Constraint->InTable;
    else if (Column)
        Table = Column->InTable;
    else if (Key)
        Table = Key->FKTable;
    else
        return QString();
    QString Result;
    std::unique_ptr<TSQLSvrScript> W;
    if (Table) {
        W = CreateScriptObject(Table, 0);
        W->ShowPrint = true;
        W->ScriptWithMapping = true;
    }
    // Null both when no table was found and when the writer is of another kind. Columns and keys
    // need the table writer, so in either case they end in the empty return below.
    auto* TableWriter = dynamic_cast<TSQLSvrTableScript*>(W.get());
    if (Column && TableWriter) {
        W->DoShowPrint(QStringLiteral("Column %1 on %2").arg(Column->ColName, Table->DisplayName()), false);
        Result = TableWriter->DescribeColumn(Column).trimmed();
    } else if (Key && TableWriter) {
        // DescribeFK leaves its text in the writer, so the result is read back from there instead
        // of from a return value. This is why the key is left out of the append at the end.
        TableWriter->DescribeFK(Key, false);
        Result = W->Script().join(QStringLiteral("\r\n"));
    } else if (Column || Key) {
        return QString();
    } else if (Index && Table) {
        W->DoShowPrint(QStringLiteral("Creating Index %1 on %2").arg(Index->IndexName(), Table->DisplayName()), true);
        Result = W->DescribeIndex(Index, Table->ReadName(), Table->ReadOwner(), false, 0, false);
    } else if (Index) {
        Result = QStringLiteral("Internal Problem: Dont understand who owns this index or even if the index has an "
                                "owner... ") +
                 Index->IndexName();
    } else if (Table) {
        Result = W->DescribeConstraint(Constraint, Table->ReadName(), Table->ReadOwner(), false, true);
        W->AddStrs(W->Constraints, teNone);
    } else {
        Result = QStringLiteral("Internal Problem: Dont understand who owns this constraint or even if the "
                                "constraint has an owner... ") +
                 Constraint->DisplayName();
    }
    AssignAllScripts(W.get(), true);
    // A key's text already stands in the writer's main section, with its GO.
    if (!Result.isEmpty() && !Key) FScript << Result << QStringLiteral("GO");
    return Result;
}

// ---- schema-bound views

TBaseObject* TSQLScriptManager::FindSourceView(TBaseObject* TgtView) {
    const auto* Source = dynamic_cast<const TBaseSchema*>(FSchema);
    if (!TgtView || !Source) return nullptr;
    // Views are matched by display name because object identifiers are assigned by each database
    // and do not agree between source and target. The loop does not stop at a match, so of two
    // equal names the last one is returned.
    TBaseObject* Found = nullptr;
    for (TPersistent* P : *Source->Views())
        if (auto* V = dynamic_cast<TBaseObject*>(P); V && V->DisplayName() == TgtView->DisplayName()) Found = V;
    return Found;
}

// Collects the schema-bound views that are not encrypted, each with the identifiers it refers to
// as a comma-terminated string such as "20,35,". A second pass then widens these strings through
// other views in the list. A null schema leaves the list as it was, and without dependencies the
// views are listed with empty strings.
void TSQLScriptManager::FillSBList(std::vector<std::unique_ptr<TSchemaBoundItem>>& List, const TBaseSchema* Schema,
                                   const TBaseList* Dependencies) {
    if (!Schema) return;
    for (TPersistent* P : *Schema->Views()) {
        auto* V = dynamic_cast<TSQLView*>(P);
        if (!V || !V->SchemaBound || V->Encrypted) continue;
        auto Item = std::make_unique<TSchemaBoundItem>();
        Item->View = V;
        // The list is ordered by the referencing object's identifier.
        if (Dependencies)
            for (TPersistent* DP : *Dependencies) {
                const auto* D = dynamic_cast<const TDependency*>(DP);
                if (!D) continue;
                // Stops early thanks to the ordering. For a view with ID 50 and referencing IDs
                // 30, 50, 50 and 70, the first row is skipped, two are taken and the loop ends at
                // 70. An unordered list would lose rows here.
                if (D->ReferencingID > V->ID) break;
                if (D->ReferencingID == V->ID) Item->ContainsObjects += D->RefedAsStr() + u',';
            }
        List.push_back(std::move(Item));
    }
    // Each item takes over what the schema-bound views it uses depend on.
    for (size_t I = 0; I < List.size(); ++I) {
        // If view 10 refers to view 20 and view 20 refers to table 30, the string of view 10 grows
        // from "20," to "20,30,". A change to table 30 then finds view 10 as well.
        TSchemaBoundItem* Item = List[I].get();
        if (Item->DependencyDone) continue;
        for (size_t J = 0; J < List.size(); ++J) {
            if (J == I) continue;
            const QString Key = List[J]->View->IDAsStr() + u',';
            // The comma put in front makes the test match whole identifiers. Without it "12,"
            // would also be found in "112,".
            if (!(u',' + Item->ContainsObjects).contains(u',' + Key)) continue;
            const QString Theirs = List[J]->ContainsObjects;
            for (const QString& Id : Theirs.split(u',', Qt::SkipEmptyParts))
                if (!(u',' + Item->ContainsObjects).contains(u',' + Id + u',')) Item->ContainsObjects += Id + u',';
        }
        Item->DependencyDone = true;
    }
}

// Must run before SchemaBoundCheck, which searches the target list and queues nothing while it is
// empty. Both lists are cleared first, so a repeated call does not add views twice, and they must
// be built again when the schemas change.
void TSQLScriptManager::GenerateSchemaBoundRefList() {
    AddTrace(3848);
    ClearSBLists();
    FillSBList(FSourceSBList, dynamic_cast<const TBaseSchema*>(FSchema), FSourceDependents);
    FillSBList(FTargetSBList, dynamic_cast<const TBaseSchema*>(FTargetSchema), FTargetDependents);
}

// SQL Server refuses changes to an object that a schema-bound view depends on. For each target
// view whose string holds the object's identifier, a drop and a later create are queued around the
// change. The lookup uses target identifiers, so FindObject has to come from the target schema.
void TSQLScriptManager::SchemaBoundCheck(TBaseObject* FindObject) {
    AddTrace(3849);
    if (!FindObject) return;
    const QString Key = u',' + FindObject->IDAsStr() + u',';
    for (const auto& Item : FTargetSBList) {
        if (!(u',' + Item->ContainsObjects).contains(Key)) continue;
        TBaseObject* Source = FindSourceView(Item->View);
        // A view that is missing from the source is passed as its own source, so it is created
        // again as it was in the target.
        NewScript(Source ? Source : Item->View, nullptr, Item->View, nullptr, tdDropSchemaBoundView,
                  tdCreateSchemaBoundView, false);
    }
}

void TSQLScriptManager::ClearSBLists() {
    FSourceSBList.clear();
    FTargetSBList.clear();
}

// Does nothing unless the option to disable DDL triggers is on and a target schema is loaded.
// Enabled DDL triggers of the target would fire on the statements of the script.
void TSQLScriptManager::GenerateDDLTrigersDeps() {
    AddTrace(3850);
    const TScriptOptions* O = FOptions ? FOptions->ReadScriptOptions() : nullptr;
    const auto* Target = dynamic_cast<const TBaseSchema*>(FTargetSchema);
    if (!O || !Target || !O->DisableDDLTriggers()) return;
    // One enabled trigger is enough to need a step, so the search ends at the first. Disabled
    // triggers do not count.
    auto FirstEnabled = [](const TBaseSchema* Schema) -> TTrigger* {
        if (!Schema || !Schema->DDLTriggers()) return nullptr;
        for (TPersistent* P : *Schema->DDLTriggers())
            if (auto* T = dynamic_cast<TTrigger*>(P); T && T->Enabled) return T;
        return nullptr;
    };
    // The two steps are decided separately: the stop step by the target's triggers and the start
    // step by the source's. If only the target has an enabled trigger, the script stops triggers
    // and has no start step.
    if (FirstEnabled(Target)) NewScript(nullptr, nullptr, nullptr, nullptr, tdStopDDLTrigger, tdNone, false);
    if (TTrigger* T = FirstEnabled(dynamic_cast<const TBaseSchema*>(FSchema)))
        NewCreateScript(T, nullptr, tdStartDDLTrigger);
}
