#include "compare/compare_engine.h"

#include "compare/line_diff.h"
#include "core/column.h"
#include "core/errors.h"
#include "core/message_bus.h"
#include "core/options.h"

namespace {

// The names of the visible columns, each with its index in the list.
struct TNameLines {
    QStringList Names;
    std::vector<int> Index;
};

TNameLines VisibleNames(const TBaseList* List) {
    TNameLines L;
    for (int I = 0; I < List->Count(); ++I) {
        const auto* Col = List->Item<TColumn>(I);
        if (!Col || Col->HiddenColumn) continue;
        L.Names.append(Col->ColName);
        L.Index.push_back(I);
    }
    return L;
}

// Inserts an empty line wherever the aligned side shows one, so that line i of both sides is one row.
void PadTo(TNameLines& L, const QStringList& Aligned) {
    for (int I = 0; I < Aligned.size(); ++I) {
        if (I < L.Names.size()) {
            if (Aligned.at(I).trimmed().isEmpty() && !L.Names.at(I).trimmed().isEmpty()) {
                L.Names.insert(I, QString());
                L.Index.insert(L.Index.begin() + I, -1);
            }
        } else {
            L.Names.append(QString());
            L.Index.push_back(-1);
        }
    }
}

} // namespace

bool TCompareEngine::AlignColumns(TBaseList* S, TBaseList* T, bool ByName, TCompareResultGroup* Results, bool& Differs,
                                  bool& RecreateFlag, bool& HasColumnDiff, TCompareResult* Owner) {
    Differs = false;
    TNameLines L1 = VisibleNames(S), L2 = VisibleNames(T);
    if (ProgramClosing()) return false;
    {
        TDiff Diff;
        if (Diff.ExecuteStrings(&L1.Names, &L2.Names, ObjectNameCase())) {
            QStringList A, B;
            Diff.BuildSideBySide(A, B);
            PadTo(L1, A);
            PadTo(L2, B);
            const qsizetype N1 = L1.Names.size(), N2 = L2.Names.size();
            if (N1 > 1 && N2 > 1 && L1.Names.at(N1 - 2).isEmpty() && L2.Names.at(N2 - 1).isEmpty()) {
                L1.Names.removeAt(N1 - 2);
                L1.Index.erase(L1.Index.begin() + (N1 - 2));
                L2.Names.removeAt(N2 - 1);
                L2.Index.pop_back();
            }
        }
    }
    // Compared by name, two columns of different names are no pair: each stands alone on its own row.
    if (ByName) {
        const bool Fold = ObjectNameCase();
        for (qsizetype I = 0; I < L1.Names.size() && I < L2.Names.size(); ++I) {
            const QString& A = L1.Names.at(I);
            const QString& B = L2.Names.at(I);
            if (A.trimmed().isEmpty() || B.trimmed().isEmpty() ||
                A.compare(B, Fold ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0)
                continue;
            L2.Names.insert(I, QString());
            L2.Index.insert(L2.Index.begin() + I, -1);
            L1.Names.insert(I + 1, QString());
            L1.Index.insert(L1.Index.begin() + I + 1, -1);
            ++I;
        }
    }
    for (qsizetype I = 0; I < L1.Names.size(); ++I) {
        auto R = std::make_unique<TCompareResult>();
        R->ResultParent = Owner;
        if (!L1.Names.at(I).trimmed().isEmpty()) R->Source = S->Item<TColumn>(L1.Index[size_t(I)]);
        if (I < L2.Names.size() && !L2.Names.at(I).trimmed().isEmpty())
            R->Target = T->Item<TColumn>(L2.Index[size_t(I)]);
        bool Ok;
        if (ByName) {
            auto* SC = As<TColumn>(R->Source);
            auto* TC = As<TColumn>(R->Target);
            const int SP = SC ? SC->ColPos : 0, TP = TC ? TC->ColPos : 0;
            if (SC) SC->ColPos = 0;
            if (TC) TC->ColPos = 0;
            Ok = CompareObjects(R.get(), QString());
            if (SC) SC->ColPos = SP;
            if (TC) TC->ColPos = TP;
        } else {
            Ok = CompareObjects(R.get(), QString());
            if (!R->ColumnModified) R->ColumnModified = R->Status != osSame;
        }
        if (!Ok) return false;
        if (R->ForceTableRecreate) RecreateFlag = true;
        if (R->Status != osSame) HasColumnDiff = Differs = true;
        Results->Results()->Add(R.release());
    }
    return true;
}

bool TCompareEngine::CompareColumns(TBaseList* SourceCols, TBaseList* TargetCols, bool& PositionDiffers,
                                    bool& NameDiffers, bool& RecreateFlag, bool& HasColumnDiff, TCompareResult* Owner) {
    PositionDiffers = NameDiffers = false;
    try {
        auto* Positional = new TCompareResultGroup;
        Positional->ObjectType = SourceCols->ListName;
        Owner->Properties()->Add(Positional);
        auto* ByName = new TCompareResultGroup;
        ByName->ObjectType = SourceCols->ListName;
        ByName->ColNamesList = true;
        Owner->Properties()->Add(ByName);
        if (ProgramClosing()) return false;
        if (!AlignColumns(SourceCols, TargetCols, false, Positional, PositionDiffers, RecreateFlag, HasColumnDiff,
                          Owner))
            return false;
        if (PositionDiffers) {
            SourceCols->Sort(&TColumn::SortColumnName);
            TargetCols->Sort(&TColumn::SortColumnName);
            const bool Ok =
                AlignColumns(SourceCols, TargetCols, true, ByName, NameDiffers, RecreateFlag, HasColumnDiff, Owner);
            const TBaseTableOptions* TO = TableOptionsOf();
            if (!TO || TO->SortColumnsBy() != scColumnName) {
                SourceCols->Sort(&TColumn::SortColumn);
                TargetCols->Sort(&TColumn::SortColumn);
            }
            if (!Ok) return false;
        }
        return true;
    } catch (const EZelvoError& E) {
        FErrorMsg = E.Message();
    } catch (const std::exception& E) {
        FErrorMsg = QString::fromUtf8(E.what());
    }
    return false;
}
