// The objects a SQL Server change takes down with it: security policies and routines bound to a re-created table,
// routines using a re-created type, and the XML indexes of a column whose schema collection changes.

#include "sqlserver/sync/sync_engine.h"

#include "compare/script_manager.h"
#include "core/base/shared_routines.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/model/compare_results.h"
#include "core/model/general_definition.h"
#include "core/model/permission.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_security.h"
#include "schema/sqlserver/sqlserver_table.h"

#include <algorithm>

namespace {

// Security policies exist from 2016 and on Azure at version 12.
TBaseList* PolicyList(TSchema* Schema) {
    if (auto* S = As<TSQL2016Schema>(Schema)) return S->ReadSecurityPolicy();
    if (auto* S = As<TSQLAzure12Schema>(Schema)) return S->ReadSecurityPolicy();
    return nullptr;
}

bool SameText(const QString& A, const QString& B) {
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// The policies with a predicate bound to Obj. A disabled policy is still schema bound and blocks the drop of its
// table, so it is taken too; its create keeps it disabled.
std::vector<TSQLSecurityPolicy*> PoliciesBoundTo(TBaseList* Policies, const TBaseObject* Obj) {
    std::vector<TSQLSecurityPolicy*> Found;
    if (!Policies || !Obj) return Found;
    for (TPersistent* P : *Policies) {
        auto* Policy = As<TSQLSecurityPolicy>(P);
        if (!Policy || !Policy->ReadPredicates()) continue;
        for (TPersistent* PP : *Policy->ReadPredicates())
            if (const auto* Pred = As<TSQLSecurityPredicates>(PP);
                Pred && SameText(Pred->BoundName, Obj->ReadName()) && SameText(Pred->BoundOwner, Obj->ReadOwner())) {
                Found.push_back(Policy);
                break;
            }
    }
    return Found;
}

TBaseObject* ByID(TBaseList* List, int ID) {
    if (!List) return nullptr;
    for (TPersistent* P : *List)
        if (auto* O = As<TBaseObject>(P); O && O->ID == ID) return O;
    return nullptr;
}

bool IsXMLIndex(const TIndex* I) {
    return As<TSQL2005Index>(I) && (I->IndexType == itPXML || I->IndexType == itXML);
}

} // namespace

void TSQLSvr_MakeScriptEngine::CheckForSecurityPolicy(TBaseObject* SourceObject, TBaseObject* TargetObject) {
    if (!SourceObject || !TargetObject || !FScripter) return;
    TBaseList* TargetPolicies = PolicyList(TargetSchema);
    if (!TargetPolicies) return;
    const std::vector<TSQLSecurityPolicy*> Bound = PoliciesBoundTo(TargetPolicies, TargetObject);
    if (Bound.empty()) return;
    for (TSQLSecurityPolicy* Policy : Bound)
        FScripter->NewScript(nullptr, nullptr, Policy, TargetSchema, tdDropSecPolicy, tdNone, false);
    for (TSQLSecurityPolicy* Policy : PoliciesBoundTo(PolicyList(SourceSchema), SourceObject))
        FScripter->NewScript(Policy, SourceSchema, nullptr, nullptr, tdNone, tdCreateSecPolicy, false);
}

bool TSQLSvr_MakeScriptEngine::DependObjectCheck(TBaseObject* SourceObject, TBaseObject* TargetObject,
                                                 bool CheckSchemaBound) {
    std::vector<const TBaseObject*> Visited;
    CheckDependents(SourceObject, TargetObject, CheckSchemaBound, Visited);
    return false;
}

void TSQLSvr_MakeScriptEngine::CheckDependents(TBaseObject* SourceObject, TBaseObject* TargetObject,
                                               bool CheckSchemaBound, std::vector<const TBaseObject*>& Visited) {
    const TBaseSchema* Source = SourceBase();
    const TBaseSchema* Target = TargetBase();
    if (!SourceObject || !TargetObject || !Source || !Target || !FScripter || !FTargetDepList) return;
    if (std::find(Visited.begin(), Visited.end(), TargetObject) != Visited.end()) return;
    Visited.push_back(TargetObject);
    const bool Fold = IgnoreObjectNameCase();
    auto SameName = [Fold](const TBaseObject* A, const TBaseObject* B) {
        return LowerCaseIf(A->DisplayName(), Fold) == LowerCaseIf(B->DisplayName(), Fold);
    };
    // Every source object of List named as Dependent gets Dependent's drop and its own create.
    auto Rescript = [&](TBaseList* List, TBaseObject* Dependent, auto&& Accept, bool Recurse) {
        if (!List) return;
        for (TPersistent* P : *List) {
            auto* S = As<TBaseObject>(P);
            if (!S || !SameName(S, Dependent) || !Accept(S)) continue;
            FScripter->NewScript(S, nullptr, Dependent, nullptr, tdDropObjectItem, tdCreateObjectItem, false);
            if (Recurse) CheckDependents(S, Dependent, false, Visited);
        }
    };
    auto Any = [](const TBaseObject*) { return true; };
    std::vector<int> IDs;
    for (TPersistent* P : *FTargetDepList)
        if (const auto* D = As<TDependency>(P); D && D->ReferencedID == TargetObject->ID)
            IDs.push_back(D->ReferencingID);
    TBaseList* TargetPolicies = PolicyList(TargetSchema);
    TBaseList* SourcePolicies = PolicyList(SourceSchema);

    if (const auto* Mem = As<TSQL2008Table>(TargetObject); Mem && Mem->IsMemoryOpt)
        for (int ID : IDs) {
            if (TBaseObject* Proc = ByID(Target->Procedures(), ID)) Rescript(Source->Procedures(), Proc, Any, false);
            if (TBaseObject* Func = ByID(Target->Functions(), ID)) Rescript(Source->Functions(), Func, Any, false);
        }
    for (int ID : IDs) {
        if (TBaseObject* Func = ByID(Target->Functions(), ID)) {
            auto Bound = [CheckSchemaBound](const TBaseObject* S) {
                const auto* F = As<TUserFunction>(S);
                return !CheckSchemaBound || (F && F->SchemaBound);
            };
            Rescript(Source->Functions(), Func, Bound, true);
        }
        // Only user functions can be schema-bound dependents.
        if (TBaseObject* Policy = ByID(TargetPolicies, ID); Policy && !CheckSchemaBound)
            Rescript(SourcePolicies, Policy, Any, true);
    }
    if (const auto* Versioned = As<TSQL2008Table>(TargetObject); Versioned && Versioned->TemporalType == 2)
        if (TBaseObject* Table = GetNeededObject(TargetObject, false, 1, 2))
            FScripter->NewScript(nullptr, nullptr, nullptr, Table, tdStopIndexVer, tdNone, false);
}

TBaseObject* TSQLSvr_MakeScriptEngine::DropUDTRoutines(TBaseObject* TgtType) {
    TBaseObject* Last = nullptr;
    if (!TgtType || !FScripter || !TargetSchema || !TargetSchema->ComplexDependencyList()) return Last;
    TScriptManager* M = FScripter.get();
    for (TPersistent* P : *TargetSchema->ComplexDependencyList()) {
        const auto* D = As<TDependency>(P);
        if (!D || D->ReferencedID != TgtType->ID) continue;
        TBaseObject* O = FindObjectByDependencyID(D, false, false);
        const bool IsFunction = As<TUserFunction>(O) != nullptr;
        if (!IsFunction && !As<TStoredProcedure>(O)) continue;
        Last = O;
        const TObjectType Kind = IsFunction ? otFunction : otSP;
        if (IsFunction) DropDependentFuncItems(As<TUserFunction>(O));
        const TMakeItem* Item = FindMakeItem(O, Kind, false);
        const bool Kept = NotDroppedInMakeList(O, Kind, false);
        if (Item && Item->Result && (Item->Result->GetSelected() || Item->Result->ScriptSelected)) {
            M->NewDropScript(O, nullptr, tdDropObject);
            if (Kept && Item->Result->Source) M->NewCreateScript(Item->Result->Source, nullptr, tdCreateObject);
            continue;
        }
        M->NewDropScript(O, nullptr, tdDropDependObject);
        if (!Kept) continue;
        // A function only in the target is put back as it was; a procedure needs its source.
        TBaseObject* S = FindSourceObject(O, Kind);
        if (!S && IsFunction) S = O;
        if (S) M->NewCreateScript(S, nullptr, tdCreateObject);
    }
    return Last;
}

void TSQLSvr_MakeScriptEngine::ScriptColumnXMLIndexes(TColumn* Column, TBaseObject* Table) {
    auto* T = As<TBaseTable>(Table);
    if (!Column || !T || !FScripter) return;
    const bool Fold = IgnoreObjectNameCase();
    const QString Bracketed = u'[' + LowerCaseIf(Column->ColName, Fold) + u']';
    auto* Src = As<TBaseTable>(SourceTableOf(T));
    // Only the XML indexes on the column depend on its type; dropping a primary XML index takes its secondary
    // indexes with it, so those are only created again.
    auto Secondary = [](const TSQL2005Index* I) {
        return !I->XMLSecondaryType.isEmpty() || !I->XMLPrimaryIndex.isEmpty();
    };
    QStringList Primaries;
    for (TPersistent* P : *T->Indexes()) {
        auto* I = As<TSQL2005Index>(P);
        if (IsXMLIndex(I) && !Secondary(I) &&
            LowerCaseIf(I->DisplayColumns(nullptr, true, true), Fold).contains(Bracketed))
            Primaries << I->IndexName().toLower();
    }
    for (TPersistent* P : *T->Indexes()) {
        auto* I = As<TSQL2005Index>(P);
        if (!IsXMLIndex(I)) continue;
        if (!Secondary(I)) {
            if (Primaries.contains(I->IndexName().toLower()))
                FScripter->NewScript(nullptr, nullptr, I, T, tdDropXMLIndex, tdCreatePXMLIndex, true);
            continue;
        }
        if (!Primaries.contains(I->XMLPrimaryIndex.toLower()) &&
            !LowerCaseIf(I->DisplayColumns(nullptr, true, true), Fold).contains(Bracketed))
            continue;
        const TDescription Drop = Primaries.contains(I->XMLPrimaryIndex.toLower()) ? tdNone : tdDropSecXMLIndex;
        // A secondary index the source no longer has is not created again.
        const TDescription Create = SourceHasXMLIndex(I, Src) ? tdCreateSecXMLIndex : tdNone;
        if (Drop != tdNone || Create != tdNone) FScripter->NewScript(nullptr, nullptr, I, T, Drop, Create, true);
    }
}
