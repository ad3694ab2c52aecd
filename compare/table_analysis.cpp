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
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/options/table_options.h"

namespace {

bool Differs(TCompareResultGroup* G) {
    if (!G) return false;
    G->CalcTotals();
    return G->TotalNotInTarget + G->TotalNotInSource + G->TotalModified > 0;
}

TColumn* SrcCol(const TCompareResult* R) {
    return R ? As<TColumn>(R->Source) : nullptr;
}

TColumn* TgtCol(const TCompareResult* R) {
    return R ? As<TColumn>(R->Target) : nullptr;
}

bool IsTimestampType(const QString& Type) {
    return Type.compare(u"timestamp", Qt::CaseInsensitive) == 0;
}

void MarkTable(TBaseTable* T) {
    if (T) T->WriteIsSchemaMapped(true);
}

enum TQueueMode { qmDropOnly, qmCreateOnly, qmSplit };

} // namespace

// The column matching of one ProcessColumns call, over the engine's working state.
class TColumnAnalysis {
public:
    TColumnAnalysis(TMakeScriptEngine& Engine, TCompareResultGroup* OrderProps, TCompareResultGroup* NameProps)
        : E(Engine), ColOrderProps(OrderProps), ColNameProps(NameProps) {}

    void MatchColumnResult(TCompareResult* C);
    bool TryAutoMapColumn(TCompareResult* C, bool NoAdd);
    void AutoMapDroppedColumns();

private:
    bool NamesEqual(const TColumn* A, const TColumn* B) const {
        return LowerCaseIf(A->ColName, E.WantIgnoreCase) == LowerCaseIf(B->ColName, E.WantIgnoreCase);
    }
    void Add(TCompareResult* R) { E.ColResGroup->Results()->Add(R); }
    TCompareResult* Copy(const TCompareResult* R) {
        auto Made = std::make_unique<TCompareResult>();
        Made->Assign(R);
        E.TmpRes = Made.get();
        E.HoldList.push_back(std::move(Made));
        return E.TmpRes;
    }
    void QueueColumnResult(TCompareResult* R, TQueueMode Mode);
    bool MatchByName(TCompareResult* C, bool TargetSide);
    bool ColumnResultIsMapped(const TCompareResult* C, bool FromSource) {
        const TColumn* Col = FromSource ? SrcCol(C) : TgtCol(C);
        if (!Col) return false;
        const int I = E.Table_FindCol(ColNameProps, Col->ColName, !FromSource, true);
        return I >= 0 && ColNameProps->Result(I)->IsMapped;
    }
    // The column forces a re-creation of its table instead of a rename.
    void ForceRecreate(TColumn* S, TColumn* T) {
        if (E.FScripter && S->InTable) E.FScripter->ChangeScript(S->InTable);
        S->IsRecreate = true;
        MarkTable(As<TBaseTable>(S->InTable));
        MarkTable(As<TBaseTable>(T->InTable));
        E.WantReCreate = true;
    }

    TMakeScriptEngine& E;
    TCompareResultGroup* ColOrderProps;
    TCompareResultGroup* ColNameProps;
};

void TColumnAnalysis::QueueColumnResult(TCompareResult* R, TQueueMode Mode) {
    if (Mode == qmDropOnly && R->Target) {
        TCompareResult* C = Copy(R);
        C->Source = nullptr;
        C->Status = osAdded;
        Add(C);
    } else if (Mode == qmCreateOnly && R->Source) {
        TCompareResult* C = Copy(R);
        C->Target = nullptr;
        C->Status = osDeleted;
        Add(C);
    } else if (R->Source && R->Target) {
        TCompareResult* C = Copy(R);
        C->Status = osDeleted;
        R->Status = osAdded;
        Add(R);
        Add(C);
    } else if (Mode == qmSplit && (R->Source || R->Target)) {
        Add(R);
    }
}

bool TColumnAnalysis::MatchByName(TCompareResult* C, bool TargetSide) {
    TCompareResult* R = E.GetCompResult(ColNameProps, C, TargetSide);
    if (R && R->IsMapped) return true;
    TColumn* RS = SrcCol(R);
    TColumn* RT = TgtCol(R);
    if (RS && RT) {
        if (NamesEqual(RS, RT)) {
            R->IsMapped = true;
            if (R->Status != osSame) {
                if (RS->Computed || RT->Computed)
                    QueueColumnResult(R, qmSplit);
                else
                    Add(R);
            }
            return true;
        }
        if (TargetSide && C->IsMapped) {
            E.HasDropCol = true;
            QueueColumnResult(R, qmDropOnly);
            return true;
        }
        return false;
    }
    TColumn* CS = SrcCol(C);
    TColumn* CT = TgtCol(C);
    if (!CS || !CT) return false;
    if (!TargetSide) {
        if (E.FindCol(CS, As<TBaseTable>(CT->InTable))) {
            // The column moved: only a re-creation keeps the order.
            E.WantReCreate = true;
            if (R) R->IsMapped = true;
            return true;
        }
        return false;
    }
    if (R && RT && !RS && !R->IsMapped) {
        if (ColumnResultIsMapped(C, true) || !TryAutoMapColumn(C, true)) {
            E.HasDropCol = true;
            QueueColumnResult(R, qmDropOnly);
            R->IsMapped = true;
            return true;
        }
        R->IsMapped = true;
        return false;
    }
    return false;
}

void TColumnAnalysis::MatchColumnResult(TCompareResult* C) {
    if (C->IsMapped) return;
    TColumn* S = SrcCol(C);
    TColumn* T = TgtCol(C);
    if (S && T && NamesEqual(S, T)) {
        if (C->Status != osSame) {
            if (S->Computed || T->Computed)
                QueueColumnResult(C, qmSplit);
            else
                Add(C);
        }
        C->IsMapped = true;
        return;
    }
    if (MatchByName(C, false)) C->IsMapped = true;
    if (MatchByName(C, true) && !C->IsMapped) {
        if (C->Source) QueueColumnResult(C, qmCreateOnly);
        C->IsMapped = true;
        return;
    }
    if (C->IsMapped) return;
    if (S && T) {
        if (S->Computed || T->Computed || !TryAutoMapColumn(C, false)) QueueColumnResult(C, qmSplit);
    } else {
        E.HasDropCol = C->Status == osAdded;
        Add(C);
    }
    C->IsMapped = true;
}

bool TColumnAnalysis::TryAutoMapColumn(TCompareResult* C, bool NoAdd) {
    TColumn* S = SrcCol(C);
    TColumn* T = TgtCol(C);
    if (!S || !T || NamesEqual(S, T) || !C->ModFieldsList.contains(u"ColName,") ||
        !E.DataTypesMatch(S->DataType(), S->BaseType, T->DataType(), T->BaseType))
        return false;
    if (!E.Table_Mappable(ColNameProps, C)) {
        ForceRecreate(S, T);
        return false;
    }
    if (S->Computed || T->Computed) return false;
    if (S->RawSize() < T->RawSize() || S->Identity != T->Identity) {
        ForceRecreate(S, T);
        return false;
    }
    if (E.FindCol(S, As<TBaseTable>(T->InTable)) || E.FindCol(T, As<TBaseTable>(S->InTable))) return false;
    const TOptions* O = E.Options();
    const TScriptOptions* SO = O ? O->ReadScriptOptions() : nullptr;
    if (!SO || !SO->AllowAutoMap()) return false;
    if (!NoAdd) Add(C);
    S->IsSchemaMapped = T->IsSchemaMapped = true;
    S->ReverseName = T->ColName;
    T->ReverseName = S->ColName;
    MarkTable(As<TBaseTable>(S->InTable));
    MarkTable(As<TBaseTable>(T->InTable));
    E.AlertList << (S->InTable ? QStringLiteral("Column %1 in %2 was automatically mapped to %3 and will be renamed")
                                     .arg(S->ColName, S->InTable->DisplayName(), T->ColName)
                               : QStringLiteral("Column %1 was automatically mapped to %2 and will be renamed")
                                     .arg(S->ColName, T->ColName));
    return true;
}

void TColumnAnalysis::AutoMapDroppedColumns() {
    TBaseList* L = E.ColResGroup->Results();
    int I = 0;
    while (I < L->Count()) {
        TCompareResult* D = E.ColResGroup->Result(I);
        bool Mapped = false;
        if (D && D->Status == osAdded && D->Target) {
            for (int K = 0; K < L->Count() && !Mapped; ++K) {
                TCompareResult* A = E.ColResGroup->Result(K);
                if (!A || A->Status != osDeleted || !SrcCol(A)) continue;
                TCompareResult* X = Copy(D);
                X->Source = A->Source;
                X->ModFieldsList += QStringLiteral(",ColName,");
                X->Status = osModified;
                if (TryAutoMapColumn(X, true)) {
                    L->Extract(A);
                    L->Extract(D);
                    L->Add(X);
                    Mapped = true;
                } else {
                    E.HoldList.pop_back();
                }
            }
        }
        if (!Mapped) ++I;
    }
}

bool TMakeScriptEngine::ScriptModifiedTable(TCompareResult* ResValue, bool& ReCreate, bool CheckOnly) {
    AddTrace(8718);
    bool Result = false;
    DidCreatePK = false;
    ColCheckMode = CheckOnly;
    FResetPos = FDependentList ? FDependentList->Count() : 0;
    if (!ResValue || !ResValue->Source || !ResValue->Target) return false;
    const TOptions* O = Options();
    const TBaseTableOptions* TO = O ? O->ReadTableOptions() : nullptr;
    const bool PreserveOrder = TO && TO->PreserveColumnOrder();
    const bool IgnoreCase = IgnoreObjectNameCase();
    if (ReCreate) {
        ScriptReCreateTable(ResValue, tdRecreateTable);
        return true;
    }
    TCompareResultGroup* ColOrderProps = nullptr;
    TCompareResultGroup* ColNameProps = nullptr;
    bool ColumnsDone = false;
    auto Columns = [&]() {
        ColumnsDone = true;
        if (Differs(ColOrderProps) || Differs(ColNameProps))
            ProcessColumns(ResValue, ColOrderProps, ColNameProps, IgnoreCase, ReCreate);
        return ReCreate;
    };
    TCompareResult* P = nullptr;
    int State = 0;
    if (ResValue->Properties())
        for (TPersistent* GP : *ResValue->Properties()) {
            auto* G = As<TCompareResultGroup>(GP);
            if (!G) continue;
            G->CalcTotals();
            if (G->ObjectType == u"Columns" && !G->ColNamesList) {
                ColOrderProps = G;
                if (PreserveOrder && Differs(G)) {
                    ReCreate = true;
                    if (FScripter) FScripter->ResetDependent(FResetPos);
                    ScriptReCreateTable(ResValue, tdRecreateTable);
                    return true;
                }
                continue;
            }
            if (G->ObjectType == u"Columns") {
                ColNameProps = G;
                continue;
            }
            if (!ColumnsDone && ColOrderProps && ColNameProps && Columns()) return Result;
            if (!Differs(G)) continue;
            for (int I = 0; I < G->GetResultCount(); ++I) {
                TCompareResult* Item = G->Result(I);
                if (!Item) continue;
                switch (Item->Status) {
                case osAdded:
                    Result = TableMod_CheckRemove(Item, ResValue, State);
                    break;
                case osDeleted:
                    Result = TableMod_CheckNew(Item, ResValue, State);
                    if (DidCreatePK) P = Item;
                    break;
                case osModified:
                    Result = TableMod_CheckModified(Item, ResValue, State);
                    break;
                default:
                    break;
                }
            }
        }
    // A table whose groups end with the columns still has its columns analysed.
    if (!ColumnsDone && ColOrderProps && ColNameProps && Columns()) return Result;
    if (P) Result = TableMod_DependFixup(P, ResValue, State);
    return Result;
}

void TMakeScriptEngine::ProcessColumns(TCompareResult* ResValue, TCompareResultGroup* ColOrderProps,
                                       TCompareResultGroup* ColNameProps, bool IgnoreCase, bool& ReCreate) {
    ReCreate = false;
    HoldList.clear();
    AlertList.clear();
    auto Group = std::make_unique<TCompareResultGroup>();
    Group->Results()->OwnsObjects = false;
    if (ColNameProps) {
        Group->ObjectType = ColNameProps->ObjectType;
        Group->ObjectTypeID = ColNameProps->ObjectTypeID;
    }
    ColResGroup = Group.get();
    WantIgnoreCase = IgnoreCase;
    auto* S = ResValue ? As<TBaseTable>(ResValue->Source) : nullptr;
    auto* T = ResValue ? As<TBaseTable>(ResValue->Target) : nullptr;
    if (S && T) {
        const TOptions* O = Options();
        const TScriptOptions* SO = O ? O->ReadScriptOptions() : nullptr;
        TColumnAnalysis Analysis(*this, ColOrderProps, ColNameProps);
        WantReCreate = false;
        HasDropCol = false;
        if (ResValue->StopAutoMap) {
            ReCreate = true;
        } else if (ColOrderProps && ColNameProps) {
            for (TCompareResultGroup* G : {ColOrderProps, ColNameProps})
                for (int I = 0; I < G->GetResultCount(); ++I)
                    if (TCompareResult* R = G->Result(I)) R->IsMapped = false;
            for (int I = 0; I < ColOrderProps->GetResultCount() && !WantReCreate; ++I)
                if (TCompareResult* R = ColOrderProps->Result(I)) Analysis.MatchColumnResult(R);
            ReCreate = WantReCreate;
        }
        if (!WantReCreate && SO && SO->DropAndRecreateTables() && ColResGroup->GetResultCount() > 0) ReCreate = true;
        if (!ReCreate) ReCreate = Table_CheckForReCreate(ResValue, ColResGroup, LargeTypeList(), IgnoreCase);
        if (!ReCreate) {
            if (HasDropCol && SO && SO->AllowAutoMap()) Analysis.AutoMapDroppedColumns();
            for (const QString& Text : AlertList)
                AddAlert(esWarning, QString(), Text);
            for (int I = 0; FScripter && I < ColResGroup->GetResultCount(); ++I) {
                TCompareResult* C = ColResGroup->Result(I);
                if (!C) continue;
                auto* CS = SrcCol(C);
                auto* CT = TgtCol(C);
                switch (C->Status) {
                case osAdded:
                    ScriptColumnDependents(CT, CT, S, T, false, true, false, false, false, false, false, true);
                    FScripter->NewScript(nullptr, nullptr, CT, T, tdNone, tdDropColumn, true);
                    FScripter->NewScript(nullptr, S, nullptr, T, tdNone, tdUpdateTableDrops, false);
                    break;
                case osDeleted:
                    ScriptColumnDependents(CT, CS, S, T, false, false, false, false, false, false, false, false);
                    FScripter->NewScript(CS, S, CT, T, tdNone, tdCreateColumn, false);
                    FScripter->NewScript(nullptr, S, nullptr, T, tdNone, tdUpdateTableCreates, false);
                    break;
                case osModified:
                    if (C->ModFieldsList != u"DefaultValue," && C->ModFieldsList != u"DefaultName,")
                        ScriptColumnDependents(CT, CS, S, T, false, false, true, false, false, false,
                                               C->ModFieldsList.contains(u"ColName,"), true);
                    FScripter->NewScript(CS, S, CT, T, tdNone, tdAlterColumn, false);
                    FScripter->NewScript(nullptr, S, nullptr, T, tdNone, tdUpdateTableCreates, false);
                    break;
                default:
                    break;
                }
            }
        }
        if (ReCreate && !ColCheckMode) {
            if (FScripter) FScripter->ChangeScript(S);
            ScriptReCreateTable(ResValue, tdRecreateTable);
        }
    }
    ColResGroup = nullptr;
    Group.reset();
    TmpRes = nullptr;
    HoldList.clear();
    AlertList.clear();
}

void TMakeScriptEngine::ScriptReCreateTable(TCompareResult* ResValue, TDescription NewAction) {
    auto* S = ResValue ? As<TBaseTable>(ResValue->Source) : nullptr;
    auto* T = ResValue ? As<TBaseTable>(ResValue->Target) : nullptr;
    if (!T || T->Columns()->Count() == 0 || !FScripter) return;
    AddTrace(8715);
    AddAlert(esWarning, QString(),
             QStringLiteral("The Target Table %1 will be recreated and any data is copied to the new table")
                 .arg(T->DisplayName()));
    FScripter->SchemaBoundCheck(T);
    if (S) CheckForSecurityPolicy(S, T);
    CheckForSchemaBoundPermDrops();
    if (const TBaseSchema* Target = TargetBase()) ScriptReferencingFKs(Target->Tables(), T, QString(), 0, false);
    ScriptColumnConstraints(As<TColumn>(T->Columns()->Items(0)), T, S, true, false);
    for (TPersistent* P : *T->Columns())
        if (auto* C = As<TColumn>(P))
            ScriptColumnDependents(C, C, S, T, false, true, false, false, true, true, false, true);
    ScriptTableColumnTypes(T);
    ScriptTableColumnTypes(S);
    DependObjectCheck(S, T, true);
    if (NewAction == tdCreateEarlyArchiveObject)
        if (TBaseObject* Needed = GetNeededObject(T, false, 1, 1))
            FScripter->NewScript(nullptr, nullptr, nullptr, Needed, tdStopIndexVer, tdNone, false);
    if (NewAction == tdRecreateTableNoEnc)
        FScripter->NewScript(S, nullptr, T, nullptr, NewAction, tdNone, false);
    else
        FScripter->NewScript(S, nullptr, T, nullptr, tdNone, NewAction, false);
    RecreateReferencingFKs(S);
    MapRecreateTable(S, T);
}

bool TMakeScriptEngine::Table_CheckForReCreate(TCompareResult* ResValue, TCompareResultGroup* ColResultGroup,
                                               const QString& DTypes, bool IgnoreCase) {
    if (!ColResultGroup) return false;
    int Drops = 0;
    for (int I = 0; I < ColResultGroup->GetResultCount(); ++I) {
        TCompareResult* R = ColResultGroup->Result(I);
        if (Table_RecreateTest(R, DTypes, IgnoreCase)) return true;
        if (R && R->Status == osAdded) ++Drops;
    }
    return Table_AllDelete(ResValue, Drops);
}

bool TMakeScriptEngine::Table_AllDelete(TCompareResult* ResValue, int DropCount) {
    const auto* T = ResValue ? As<TBaseTable>(ResValue->Target) : nullptr;
    if (!T || DropCount < T->Columns()->Count()) return false;
    AddAlert(esBad, QString(),
             QStringLiteral("All columns in Target Table %1 are to be dropped or modified.").arg(T->DisplayName()));
    return true;
}

bool TMakeScriptEngine::Table_RecreateTest(TCompareResult* CheckItem, const QString& DataType_test, bool IgnoreCase) {
    if (!CheckItem) return false;
    const TOptions* O = Options();
    const TBaseTableOptions* TO = O ? O->ReadTableOptions() : nullptr;
    const bool PreserveOrder = TO && TO->PreserveColumnOrder();
    if (CheckItem->ForceTableRecreate) return true;
    if (PreserveOrder && CheckItem->Status == osDeleted) return true;
    if (CheckItem->Status == osSame) return false;
    TColumn* S = SrcCol(CheckItem);
    TColumn* T = TgtCol(CheckItem);
    if (CheckItem->Status == osDeleted)
        return S && !S->Nullable && !S->Computed && !IsTimestampType(S->DataType()) && !S->Identity &&
               S->DefaultValue.isEmpty();
    if (CheckItem->Status == osAdded) return PreserveOrder || (T && T->Identity);
    if (!S || !T) return false;
    auto NotNullAlert = [this, S] {
        if (!S->InTable) return;
        if (!S->DefaultValue.isEmpty())
            AddAlert(esWarning, QString(),
                     QStringLiteral("Column %1 in %2 is now Not Null forcing a Table Create.")
                         .arg(S->ColName, S->InTable->DisplayName()));
        else
            AddAlert(esBad, QString(),
                     QStringLiteral("Column %1 in %2 is now Not Null requiring a Table Create. Any NULL values from "
                                    "target will fail.")
                         .arg(S->ColName, S->InTable->DisplayName()));
    };
    const bool NullChanged = S->Nullable != T->Nullable && NullabilityForcesRecreate();
    if (NullChanged && (IsTimestampType(S->BaseType) || IsTimestampType(T->BaseType))) {
        if (S->InTable && S->Nullable)
            AddAlert(esWarning, QString(),
                     QStringLiteral("Timestamp Column %1 in %2 is has changed forcing a Table Create.")
                         .arg(S->ColName, S->InTable->DisplayName()));
        else
            NotNullAlert();
        return true;
    }
    if (NullChanged && !S->Nullable) {
        NotNullAlert();
        return true;
    }
    if (LowerCaseIf(S->ColName, IgnoreCase) != LowerCaseIf(T->ColName, IgnoreCase)) return false;
    if (CheckItem->ModFieldsList.contains(u"Identity,")) return true;
    if (S->DataType().compare(T->DataType(), Qt::CaseInsensitive) != 0) {
        const QString Type = T->BaseType.isEmpty() ? T->DataType() : T->BaseType;
        if (DataType_test.contains(u',' + Type + u',', Qt::CaseInsensitive) && S->RawSize() != -1) return true;
    }
    return TO && !TO->IgnoreIdentitySettings() && CheckItem->Status == osModified &&
           S->IdentitySettings != T->IdentitySettings;
}

bool TMakeScriptEngine::Table_CheckForCompleteColChange(TColumn* Src, TColumn* Tgt, bool& NotTgt, bool& ReCreate,
                                                        bool IgnoreCase) {
    if (!Src && !Tgt) return false;
    if (!Tgt) {
        if (!Src->Nullable && Src->DefaultValue.isEmpty()) ReCreate = true;
        return true;
    }
    if (!Src) return true;
    const bool NamesDiffer = LowerCaseIf(Src->ColName, IgnoreCase) != LowerCaseIf(Tgt->ColName, IgnoreCase);
    if (NamesDiffer) {
        if (Src->DataType() == Tgt->DataType() && Src->RawSize() == Tgt->RawSize()) {
            NotTgt = true;
            return false;
        }
    } else if (Src->DataType() != Tgt->DataType()) {
        if (Src->BaseType != Tgt->BaseType) ReCreate = true;
        return false;
    }
    bool Answer;
    if (Src->Computed != Tgt->Computed) {
        ReCreate = true;
        Answer = true;
    } else {
        Answer = Src->ComputedValue != Tgt->ComputedValue || NamesDiffer;
    }
    if (NamesDiffer && !Src->Nullable && Src->DefaultValue.isEmpty()) {
        ReCreate = true;
        AddAlert(esBad, QStringLiteral("Recreate"),
                 QStringLiteral("Recreating %1, \"%2\" has no default value and is not null.")
                     .arg(Src->InTable ? Src->InTable->DisplayName() : QString(), Src->ColName));
    }
    return Answer;
}

bool TMakeScriptEngine::Table_CheckForChangeInName(TCompareResultGroup* ColNameProps, const QString& AColName,
                                                   bool IgnoreCase) {
    if (!ColNameProps || AColName.isEmpty()) return true;
    const QString Name = LowerCaseIf(AColName, IgnoreCase);
    for (int I = 0; I < ColNameProps->GetResultCount(); ++I) {
        const TCompareResult* R = ColNameProps->Result(I);
        const TColumn* S = SrcCol(R);
        const TColumn* T = TgtCol(R);
        if (R->Status == osSame && S && T && LowerCaseIf(S->ColName, IgnoreCase) == Name &&
            LowerCaseIf(T->ColName, IgnoreCase) == Name)
            return false;
    }
    return true;
}

int TMakeScriptEngine::Table_FindCol(TCompareResultGroup* ColOrderProps, const QString& AColName, bool UseTarget,
                                     bool IgnoreCase) {
    if (!ColOrderProps) return -1;
    const QString Name = LowerCaseIf(AColName, IgnoreCase);
    for (int I = 0; I < ColOrderProps->GetResultCount(); ++I) {
        const TColumn* C = UseTarget ? TgtCol(ColOrderProps->Result(I)) : SrcCol(ColOrderProps->Result(I));
        if (C && LowerCaseIf(C->ColName, IgnoreCase) == Name) return I;
    }
    return -1;
}

bool TMakeScriptEngine::Table_Mappable(TCompareResultGroup* ColNameProps, TCompareResult* CheckItem) {
    const TColumn* S = SrcCol(CheckItem);
    if (!ColNameProps || !S || !TgtCol(CheckItem)) return true;
    for (int I = 0; I < ColNameProps->GetResultCount(); ++I) {
        const TCompareResult* R = ColNameProps->Result(I);
        const TColumn* RS = SrcCol(R);
        const TColumn* RT = TgtCol(R);
        if (RS && RT && RS->ColName == S->ColName && RT->ColName == S->ColName) return false;
    }
    return true;
}

bool TMakeScriptEngine::Table_FixMappedCol(TCompareResultGroup* ColNameProps, TCompareResult* CheckItem) {
    if (!ColNameProps || !CheckItem) return true;
    for (int I = 0; I < ColNameProps->GetResultCount(); ++I) {
        TCompareResult* R = ColNameProps->Result(I);
        if ((CheckItem->Source && R->Source == CheckItem->Source) ||
            (CheckItem->Target && R->Target == CheckItem->Target))
            R->IsMapped = true;
    }
    return true;
}

TCompareResult* TMakeScriptEngine::GetCompResult(TCompareResultGroup* ColNameProps, TCompareResult* CheckItem,
                                                 bool AsTgt) {
    if (!ColNameProps || !CheckItem) return nullptr;
    const TBasicObject* Wanted = AsTgt ? CheckItem->Target : CheckItem->Source;
    if (!Wanted) return nullptr;
    for (int I = 0; I < ColNameProps->GetResultCount(); ++I) {
        TCompareResult* R = ColNameProps->Result(I);
        if (R && (AsTgt ? R->Target : R->Source) == Wanted) return R;
    }
    return nullptr;
}

bool TMakeScriptEngine::TableMod_CheckRemove(TCompareResult* Item, TCompareResult* ResValue, int&) {
    TBasicObject* T = Item ? Item->Target : nullptr;
    if (!T || !FScripter) return false;
    TDescription Drop;
    if (As<TTrigger>(T))
        Drop = tdDropTrigger;
    else if (As<TForeignKey>(T))
        Drop = tdDropRefFK;
    else if (As<TIndex>(T))
        return false;
    else if (As<TConstraint>(T)) {
        if (FScripter->ObjInActionList(T, nullptr, true) >= 0) return false;
        FScripter->NewScript(T, ResValue->Target, nullptr, nullptr, tdNone, tdDropConstraintLater, false);
        return true;
    } else if (As<TExtendedProperty>(T))
        Drop = tdReallyDropProperty;
    else if (As<TPermission>(T))
        Drop = tdDropPerm;
    else
        return false;
    FScripter->NewScript(nullptr, nullptr, T, ResValue->Target, Drop, tdNone, false);
    return true;
}

bool TMakeScriptEngine::TableMod_CheckNew(TCompareResult* Item, TCompareResult* ResValue, int&) {
    TBasicObject* S = Item ? Item->Source : nullptr;
    if (!S || !FScripter) return false;
    TDescription Create;
    if (As<TTrigger>(S))
        Create = tdCreateTrigger;
    else if (As<TForeignKey>(S))
        Create = tdCreateRefFK;
    else if (As<TExtendedProperty>(S))
        Create = tdCreateExtProp;
    else if (As<TPermission>(S))
        Create = tdCreatePerm;
    else
        return false;
    FScripter->NewScript(S, ResValue->Source, nullptr, nullptr, tdNone, Create, false);
    return true;
}

bool TMakeScriptEngine::TableMod_CheckModified(TCompareResult* Item, TCompareResult* ResValue, int&) {
    if (!Item || !As<TTrigger>(Item->Source ? Item->Source : Item->Target) || !FScripter) return false;
    const bool NoGroups = !Item->Properties() || Item->Properties()->Count() == 0;
    if (Item->DefinitionModified || !Item->SubPropertyModified || NoGroups) {
        FScripter->NewScript(nullptr, nullptr, Item->Target, ResValue->Target, tdDropTrigger, tdNone, false);
        FScripter->NewScript(Item->Source, ResValue->Source, nullptr, nullptr, tdNone, tdCreateTrigger, false);
    } else {
        ProcessTableSubItems(Item->Properties(), As<TBaseObject>(ResValue->Source), As<TBaseObject>(ResValue->Target),
                             0);
        if (Item->ModFieldsList.contains(u"Enabled"))
            FScripter->NewScript(Item->Source, ResValue->Source, nullptr, nullptr, tdNone, tdEnableTrigger, false);
    }
    return true;
}
