#include "compare/sync_engine_base.h"

#include "compare/script_manager.h"
#include "core/base/shared_routines.h"
#include "core/base/usage_trace.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/model/constraint.h"
#include "core/model/general_definition.h"
#include "core/model/permission.h"
#include "core/project/message_bus.h"

#include <algorithm>

namespace {

const QString DBSchemaScript = QStringLiteral("TSQLSvrDBSchemaScript");

bool IsDBSchema(const TBaseObject* O) {
    return O && O->ScriptClass() == DBSchemaScript;
}

// An object without a loaded ID cannot be found in the dependency lists.
bool HasID(const TBaseObject* O) {
    return O && O->ID != 0;
}

bool AnyChange(const TCompareResult* R) {
    return R->ColumnModified || R->ConstraintModified || R->IndexModified || R->CheckConstraintModified ||
           R->DefinitionModified;
}

bool Taken(const TCompareResult* R) {
    return R->GetSelected() || R->ScriptSelected;
}

bool IsKind(const TBasicObject* O, std::initializer_list<TObjectType> Kinds) {
    const auto* B = As<TBaseObject>(O);
    return B && std::find(Kinds.begin(), Kinds.end(), B->ObjectType) != Kinds.end();
}

template <class F> void ForEachPropertyResult(TCompareResult* R, F&& Fn) {
    if (!R->Properties()) return;
    for (TPersistent* P : *R->Properties())
        if (auto* G = As<TCompareResultGroup>(P))
            for (int I = 0; I < G->GetResultCount(); ++I)
                if (TCompareResult* Sub = G->Result(I)) Fn(Sub);
}

// A sorted list of owners, each with the result that brought it.
using TOwnerList = std::vector<std::pair<QString, TCompareResult*>>;

void AddOwner(TOwnerList& List, const QString& Owner, TCompareResult* R) {
    const auto At =
        std::upper_bound(List.begin(), List.end(), Owner, [](const QString& A, const auto& B) { return A < B.first; });
    List.insert(At, {Owner, R});
}

} // namespace

// The working lists of one CreateNeedList call.
class TNeedListBuilder {
public:
    explicit TNeedListBuilder(TMakeScriptEngine& Engine) : E(Engine) {}

    void Run(TCompareResults* Results);

private:
    void IdentityWalk(TCompareResult* R);
    void ChangeWalk(TCompareResult* R);
    void Mark(TCompareResult* R);
    void AddNeededCreate(TCompareResult* R);
    void AddDependentChanges(TCompareResult* R);
    void AddSchemaNeeds();
    void CloseNeedList();
    template <class F> void ForEachTopResult(TCompareResults* Results, F&& Fn) {
        for (TPersistent* P : *Results->ResultGroups())
            if (auto* G = As<TCompareResultGroup>(P))
                for (int I = 0; I < G->GetResultCount(); ++I)
                    if (TCompareResult* R = G->Result(I)) Fn(R);
    }

    TMakeScriptEngine& E;
    TResultByID TargetIDs;
    QMap<QString, TCompareResult*> SourceNames, TargetNames;
    TOwnerList NeededOwners, DependentOwners;
};

void TNeedListBuilder::Mark(TCompareResult* R) {
    R->ScriptSelected = true;
    R->GenStatus = R->Status;
    R->GenRecreate = false;
    auto Item = std::make_unique<TMakeItem>();
    Item->Result = R;
    Item->Status = R->Status;
    Item->FromDepend = true;
    const TBasicObject* O = R->Source ? R->Source : R->Target;
    const auto* B = As<TBaseObject>(O);
    Item->ObjectKind = B ? int(B->ObjectType) : 99;
    Item->Sequence = int(E.FNeedList.size());
    E.FNeedList.push_back(std::move(Item));
}

void TNeedListBuilder::IdentityWalk(TCompareResult* R) {
    const auto* T = As<TBaseObject>(R->Target);
    if (R->Status != osSame || !HasID(T)) return;
    E.FTargetList.insert(T->IDAsStr(), R);
    ForEachPropertyResult(R, [this](TCompareResult* Sub) { IdentityWalk(Sub); });
}

void TNeedListBuilder::ChangeWalk(TCompareResult* R) {
    if ((R->Status == osDeleted || R->Status == osModified) && As<TBaseObject>(R->Source)) {
        const auto* S = As<TBaseObject>(R->Source);
        if (IsDBSchema(S)) SourceNames.insert(S->DisplayName(), R);
        if (!HasID(S)) return;
        if (!E.FGenList.contains(S->IDAsStr())) E.FGenList.insert(S->IDAsStr(), R);
        if (const auto* T = As<TBaseObject>(R->Target)) {
            if (!HasID(T)) return;
            if (!TargetIDs.contains(T->IDAsStr())) TargetIDs.insert(T->IDAsStr(), R);
        } else if (R->Target) {
            return;
        }
    } else if (E.AllowDrops && R->Status == osAdded && HasID(As<TBaseObject>(R->Target))) {
        const auto* T = As<TBaseObject>(R->Target);
        if (IsDBSchema(T)) TargetNames.insert(T->DisplayName(), R);
        if (!TargetIDs.contains(T->IDAsStr())) TargetIDs.insert(T->IDAsStr(), R);
    } else {
        return;
    }
    ForEachPropertyResult(R, [this](TCompareResult* Sub) { ChangeWalk(Sub); });
}

void TNeedListBuilder::AddNeededCreate(TCompareResult* R) {
    AddTrace(8707);
    const auto* S = As<TBaseObject>(R->Source);
    if (!S) return;
    QStringList Needed;
    for (TPersistent* P : *E.FSourceDepList) {
        const auto* D = As<TDependency>(P);
        if (!D) continue;
        const QString ID = IsDBSchema(S) ? (D->ReferencingName == S->Principal ? D->RefingAsStr() : QString())
                                         : (D->ReferencingID == S->ID ? D->RefedAsStr() : QString());
        if (!ID.isEmpty() && !Needed.contains(ID)) Needed << ID;
    }
    for (const QString& ID : Needed) {
        if (E.FTargetList.contains(ID)) continue;
        TCompareResult* G = E.FGenList.value(ID);
        if (!G || (G->Status != osDeleted && !G->ForceTableRecreate && !AnyChange(G)) || Taken(G)) continue;
        Mark(G);
        if (const auto* GS = As<TBaseObject>(G->Source)) AddOwner(NeededOwners, GS->ReadOwner(), G);
    }
    AddOwner(NeededOwners, S->ReadOwner(), R);
    if (R->Status != osModified) return;
    const auto* T = As<TBaseObject>(R->Target);
    if (!T) return;
    for (TPersistent* P : *E.FTargetDepList) {
        const auto* D = As<TDependency>(P);
        if (!D || D->ReferencingID != T->ID || E.FTargetList.contains(D->RefedAsStr())) continue;
        TCompareResult* G = TargetIDs.value(D->RefedAsStr());
        if (!G || Taken(G) || !AnyChange(G)) continue;
        Mark(G);
        if (const auto* GT = As<TBaseObject>(G->Target)) AddOwner(DependentOwners, GT->ReadOwner(), G);
    }
}

void TNeedListBuilder::AddDependentChanges(TCompareResult* R) {
    const auto* T = As<TBaseObject>(R->Target);
    if (!T) return;
    for (TPersistent* P : *E.FTargetDepList) {
        const auto* D = As<TDependency>(P);
        if (!D || D->ReferencedID != T->ID || E.FTargetList.contains(D->RefingAsStr())) continue;
        TCompareResult* G = TargetIDs.value(D->RefingAsStr());
        if (!G || Taken(G)) continue;
        Mark(G);
        if (const auto* GT = As<TBaseObject>(G->Target)) AddOwner(DependentOwners, GT->ReadOwner(), G);
    }
}

void TNeedListBuilder::AddSchemaNeeds() {
    auto Side = [this](const TSchema* Schema, TOwnerList& Owners, const QMap<QString, TCompareResult*>& Names,
                       bool Source) {
        const TBaseList* Deps = Schema ? Schema->SchemaDependList() : nullptr;
        if (!Deps || Owners.empty()) return;
        QString Last;
        for (TPersistent* P : *Deps) {
            const auto* D = As<TDependency>(P);
            if (!D) continue;
            const QString Referenced = D->ReferencedName.toLower();
            // By index: a needed schema's own needs may add owners.
            for (size_t I = 0; I < Owners.size(); ++I) {
                const QString Owner = Owners[I].first.toLower();
                if (Referenced != Owner || Owner == Last) continue;
                TCompareResult* G = Names.value(D->ReferencedName);
                if (!G) continue;
                Last = Owner;
                if (Taken(G) || (Source && G->Status == osSame)) continue;
                Mark(G);
                AddNeededCreate(G);
            }
        }
    };
    Side(E.SourceSchema, NeededOwners, SourceNames, true);
    Side(E.TargetSchema, DependentOwners, TargetNames, false);
}

void TNeedListBuilder::CloseNeedList() {
    TScriptManager* Scripter = E.Scripter();
    if (!Scripter) return;
    // By index: marking appends items that are expanded later in the same walk.
    for (size_t I = 0; I < E.FNeedList.size(); ++I) {
        TMakeItem* Item = E.FNeedList[I].get();
        if (Item->Done || !Item->Result || !Item->Result->Source) continue;
        Item->Done = true;
        QStringList Items;
        Scripter->GetDependentItems(Item->Result->Source, Items, false);
        for (const QString& ID : Items) {
            if (E.FTargetList.contains(ID)) continue;
            TCompareResult* G = E.FGenList.value(ID);
            if (G && !Taken(G)) Mark(G);
        }
    }
}

void TNeedListBuilder::Run(TCompareResults* Results) {
    AddTrace(8708);
    E.FTargetList.clear();
    E.FGenList.clear();
    if (!Results || !Results->ResultGroups()) return;
    ForEachTopResult(Results, [this](TCompareResult* R) {
        IdentityWalk(R);
        ChangeWalk(R);
    });
    ForEachTopResult(Results, [this](TCompareResult* R) {
        if (R->Status == osDeleted && R->Source) {
            if (R->GetSelected() || (R->ScriptSelected && IsKind(R->Source, {otUDT}))) AddNeededCreate(R);
        } else if (R->Status == osModified && R->Source && R->Target && (R->ForceTableRecreate || AnyChange(R))) {
            if (R->GetSelected() || (R->ScriptSelected && IsKind(R->Source, {otTable, otUDT}))) {
                if (R->DefinitionModified || !IsKind(R->Source, {otView, otSP, otFunction})) AddNeededCreate(R);
                AddDependentChanges(R);
            }
        } else if (E.AllowDrops && R->Status == osAdded && R->Target && Taken(R)) {
            AddDependentChanges(R);
        }
    });
    AddSchemaNeeds();
    CloseNeedList();
}

void TMakeScriptEngine::CreateNeedList(TCompareResults* ResultsList) {
    TNeedListBuilder(*this).Run(ResultsList);
}

bool TMakeScriptEngine::CheckAndScriptForPermissionChanges(TCompareResult* ResValue) {
    if (!ResValue || !FScripter || !ResValue->Properties()) return true;
    for (TPersistent* P : *ResValue->Properties()) {
        auto* G = As<TCompareResultGroup>(P);
        if (!G || G->ObjectType != u"Permissions") continue;
        for (int I = 0; I < G->GetResultCount(); ++I) {
            const TCompareResult* Perm = G->Result(I);
            if (!Perm) continue;
            switch (Perm->Status) {
            case osAdded:
                FScripter->NewScript(ResValue->Source, nullptr, Perm->Target, ResValue->Target, tdDropPerm, tdNone,
                                     false);
                break;
            case osModified:
                FScripter->NewScript(Perm->Source, ResValue->Source, Perm->Target, ResValue->Target, tdNone,
                                     tdAlterPerm, false);
                break;
            case osDeleted:
                FScripter->NewScript(Perm->Source, ResValue->Source, ResValue->Target, nullptr, tdNone, tdCreatePerm,
                                     false);
                break;
            default:
                break;
            }
        }
    }
    return true;
}

void TMakeScriptEngine::DependentsFailed(const QString& What, const TBaseObject* Object) {
    // the steps queued so far stay; the script may fail at a drop or leave a stale object
    AddAlert(esFatal, QStringLiteral("Dependents not found"),
             QStringLiteral("Finding %1 that depend on %2 failed (%3): the script may be incomplete.")
                 .arg(What, Object ? Object->DisplayName() : QString(), ExceptionText(std::current_exception())),
             -1, Object ? Object->DisplayName() : QString(), false);
}

bool TMakeScriptEngine::DependViews(TBaseObject* TargetObject, TBaseList* ViewList) {
    if (!ViewList) return false;
    try {
        ViewList->Clear();
        const TBaseSchema* Target = TargetBase();
        if (!TargetObject || !Target) return false;
        QStringList IDs;
        ListTargetDependents(TargetObject, &IDs, false);
        for (const QString& ID : IDs)
            for (TPersistent* P : *Target->Views())
                if (auto* V = As<TBaseObject>(P); V && V->IDAsStr() == ID) {
                    ViewList->Add(V);
                    break;
                }
        return ViewList->Count() > 0;
    } catch (const std::exception&) {
        DependentsFailed(QStringLiteral("the views"), TargetObject);
        return false;
    }
}

void TMakeScriptEngine::DropDependViews(TBaseObject* ATable) {
    if (!FScripter) return;
    try {
        TBaseList Views(QStringLiteral("internal"));
        Views.OwnsObjects = false;
        DependViews(ATable, &Views);
        for (TPersistent* P : Views) {
            auto* V = As<TBaseObject>(P);
            const TMakeItem* Item = V ? FindMakeItem(V, otView, false) : nullptr;
            if (!Item || !Item->Result) continue;
            TBasicObject* S = Item->Result->Source;
            if (Item->Status == osAdded)
                FScripter->NewScript(nullptr, nullptr, V, nullptr, tdDropTmpView, tdNone, true);
            else if (S)
                FScripter->NewScript(S, nullptr, V, nullptr, tdDropTmpView, tdCreateView, false);
            else if (Item->Status != osModified)
                FScripter->NewScript(nullptr, nullptr, V, nullptr, tdDropTmpView, tdCreateView, true);
        }
    } catch (const std::exception&) {
        DependentsFailed(QStringLiteral("the views"), ATable);
    }
}

void TMakeScriptEngine::DropDependentFuncItems(TUserFunction* AFunc) {
    if (!AFunc || !FScripter) return;
    try {
        const TBaseSchema* Target = TargetBase();
        if (!Target) return;
        const QString Call = AFunc->ReadName() + u'(';
        auto Calls = [&Call](QString Text) { return Text.remove(u']').contains(Call); };
        QStringList IDs;
        ListTargetDependents(AFunc, &IDs, false);
        for (const QString& ID : IDs)
            for (TPersistent* TP : *Target->Tables()) {
                auto* T = As<TBaseTable>(TP);
                if (!T || T->IDAsStr() != ID) continue;
                for (TPersistent* CP : *T->Columns()) {
                    auto* C = As<TColumn>(CP);
                    if (!C) continue;
                    TBaseObject* S = SourceTableOf(T);
                    if (!S) break;
                    TColumn* SC = S == T ? nullptr : FindCol(C, As<TBaseTable>(S));
                    if (C->Computed && Calls(C->ComputedValue)) {
                        DropDependViews(T);
                        ScriptColumnDependents(C, SC, S, C->InTable ? C->InTable : T, false, false, true, false, false,
                                               false, false, true);
                        if (SC) {
                            FScripter->NewScript(SC, S, C, T, tdDropComputedColumn, tdCreateColumn, false);
                            FScripter->NewScript(SC, S, nullptr, T, tdNone, tdUpdateTableCreates, false);
                        } else {
                            FScripter->NewScript(nullptr, nullptr, C, T, tdDropComputedColumn, tdNone, true);
                            FScripter->NewScript(nullptr, nullptr, nullptr, T, tdNone, tdUpdateTableCreates, true);
                        }
                    }
                    if (Calls(C->DefaultValue)) {
                        DropDependViews(T);
                        if (SC)
                            FScripter->NewScript(SC, S, C, T, tdDropDefault, tdCreateDefault, false);
                        else
                            FScripter->NewScript(nullptr, nullptr, C, T, tdDropDefault, tdNone, true);
                    }
                }
            }
    } catch (const std::exception&) {
        DependentsFailed(QStringLiteral("the computed columns and defaults"), AFunc);
    }
}

void TMakeScriptEngine::RecreateReferencingFKs(TBaseObject* Table) {
    const TBaseSchema* Source = SourceBase();
    if (!FScripter || !Source || !As<TBaseTable>(Table)) return;
    for (TPersistent* SP : *Source->Tables()) {
        auto* S = As<TBaseTable>(SP);
        if (!S || S == Table) continue;
        for (TPersistent* KP : *S->ForeignKeys()) {
            auto* K = As<TForeignKey>(KP);
            if (K && ForeignKeyRelates(K, Table, true) && NotDroppedInMakeList(S, otTable, true))
                FScripter->NewScript(K, S, K, S, tdNone, tdCreateRefFK, false);
        }
    }
}

void TMakeScriptEngine::ScriptReferencingFKs(TBaseList* Tables, TBaseObject* Table, const QString& Name, int Mode,
                                             bool NoCreate) {
    if (!FScripter || !Tables || !Table) return;
    try {
        const bool Fold = IgnoreObjectNameCase();
        const QString Wanted = LowerCaseIf(Name, Fold);
        const TBaseSchema* Source = SourceBase();
        const TBaseSchema* Target = TargetBase();
        const bool SourceSide = Source && Tables == Source->Tables();
        auto TargetHasKey = [Target](const QString& KeyName) {
            if (!Target) return false;
            for (TPersistent* TP : *Target->Tables())
                if (auto* T = As<TBaseTable>(TP))
                    for (TPersistent* KP : *T->ForeignKeys())
                        if (auto* K = As<TForeignKey>(KP); K && K->DisplayName() == KeyName) return true;
            return false;
        };
        for (TPersistent* TP : *Tables) {
            auto* T = As<TBaseTable>(TP);
            if (!T) continue;
            for (TPersistent* KP : *T->ForeignKeys()) {
                auto* K = As<TForeignKey>(KP);
                if (!K || !KeyReferencesTable(K, Table)) continue;
                TDescription Drop = tdDropRefFK;
                const TDescription Create = NoCreate ? tdNone : tdCreateRefFK;
                int Steps = 1;
                if (Mode == 1) {
                    Steps = LowerCaseIf(K->FKIndex, Fold) == Wanted ? 1 : 0;
                } else if (Mode == 2) {
                    Steps = 0;
                    for (TPersistent* RP : *K->References())
                        if (auto* RC = As<TConstraintCol>(RP); RC && LowerCaseIf(RC->ColName, Fold) == Wanted) ++Steps;
                }
                if (Steps == 0) continue;
                if (SourceSide && !TargetHasKey(K->DisplayName())) Drop = tdNone;
                TBaseObject* ST = SourceSide ? T : SourceTableOf(T);
                if (!ST) ST = T;
                TForeignKey* SK = nullptr;
                auto* STable = As<TBaseTable>(ST);
                if (STable && NotDroppedInMakeList(ST, otTable, true))
                    for (TPersistent* SKP : *STable->ForeignKeys())
                        if (auto* F = As<TForeignKey>(SKP);
                            F && LowerCaseIf(F->KeyName, Fold) == LowerCaseIf(K->KeyName, Fold)) {
                            SK = F;
                            break;
                        }
                for (int I = 0; I < Steps; ++I) {
                    if (Mode == 0 && !SK)
                        FScripter->NewScript(nullptr, nullptr, K, T, Drop, tdNone, true);
                    else
                        FScripter->NewScript(SK, SK ? ST : nullptr, K, T, Drop, SK ? Create : tdNone, false);
                }
            }
        }
    } catch (const std::exception&) {
        DependentsFailed(QStringLiteral("the foreign keys"), Table);
    }
}

void TMakeScriptEngine::ScriptColumnDependents(TColumn* Col, TColumn* OtherCol, TBaseObject* SourceTable,
                                               TBaseObject* TargetTable, bool AllKeys, bool DropOnly, bool, bool,
                                               bool SkipConstraints, bool, bool, bool) {
    AddTrace(8717);
    if (!Col || !FScripter) return;
    auto* Table = As<TBaseTable>(Col->InTable ? Col->InTable : TargetTable);
    if (!Table) return;
    const bool Fold = IgnoreObjectNameCase();
    const QString ColName = LowerCaseIf(Col->ColName, Fold);
    if (!DropOnly && (!OtherCol || !SourceTable)) {
        if (!SourceTable)
            if (const TBaseSchema* Source = SourceBase()) {
                const QString TableName = LowerCaseIf(Table->DisplayName(), Fold);
                for (TPersistent* P : *Source->Tables())
                    if (auto* S = As<TBaseTable>(P); S && LowerCaseIf(S->DisplayName(), Fold) == TableName) {
                        SourceTable = S;
                        break;
                    }
            }
        if (!OtherCol)
            if (auto* S = As<TBaseTable>(SourceTable))
                for (TPersistent* P : *S->Columns())
                    if (auto* C = As<TColumn>(P); C && LowerCaseIf(C->ColName, Fold) == ColName) OtherCol = C;
        if (!OtherCol) DropOnly = true;
    }
    for (TPersistent* KP : *Table->ForeignKeys()) {
        auto* K = As<TForeignKey>(KP);
        if (!K) continue;
        for (TPersistent* CP : *K->Columns()) {
            const auto* KC = As<TBasicObject>(CP);
            const auto* KCol = As<TBaseColumn>(CP);
            if (!KC || (!AllKeys && (!KCol || LowerCaseIf(KCol->ColName, Fold) != ColName))) continue;
            if (DropOnly)
                FScripter->NewScript(nullptr, SourceTable, K, TargetTable, tdDropRefFK, tdNone, false);
            else
                FScripter->NewScript(FindForeignKeyByName(K, As<TBaseTable>(SourceTable)), SourceTable, K, TargetTable,
                                     tdDropRefFK, tdCreateRefFK, false);
        }
    }
    if (SkipConstraints) return;
    ScriptColumnConstraints(Col, Table, SourceTable, DropOnly, true);
    if (auto* T = As<TBaseObject>(TargetTable)) FScripter->SchemaBoundCheck(T);
    CheckForSchemaBoundPermDrops();
}
