#include "compare/compare_engine.h"

#include "compare/line_diff.h"
#include "core/base/prefetch.h"
#include "core/model/column.h"
#include "core/options/options.h"
#include "core/project/message_bus.h"

#include <QVarLengthArray>

#include <algorithm>

namespace {

// The names of the visible columns, each with its index in the list.
struct TNameLines {
    QStringList Names;
    QVarLengthArray<int, 64> Index; // a table's columns fit without a heap block
};

// Only the indexes: the names are copied out when the two lists differ.
TNameLines VisibleColumns(const TBaseList* List) {
    TNameLines L;
    L.Index.reserve(List->Count());
    thread_local TTypeCast<TColumn> AsColumn; // every table's columns are of a few classes
    for (int I = 0; I < List->Count(); ++I) {
        const TColumn* Col = AsColumn(List->Items(I));
        if (Col && !Col->HiddenColumn) L.Index.push_back(I);
    }
    return L;
}

const QString& ColName(const TBaseList* List, int Index) {
    return static_cast<const TColumn*>(List->Items(Index))->ColName;
}

void FillNames(TNameLines& L, const TBaseList* List) {
    L.Names.reserve(qsizetype(L.Index.size()));
    for (int I : L.Index)
        L.Names.append(ColName(List, I));
}

// Empty or only white space; no trimmed copy is made.
bool Blank(const QString& Line) {
    return Line.isEmpty() || (Line.front().isSpace() && QStringView(Line).trimmed().isEmpty());
}

// Inserts an empty line wherever the aligned side shows one, so that line i of both sides is one row.
void PadTo(TNameLines& L, const QStringList& Aligned) {
    for (int I = 0; I < Aligned.size(); ++I) {
        if (I < L.Names.size()) {
            if (Blank(Aligned.at(I)) && !Blank(L.Names.at(I))) {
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
    TNameLines L1 = VisibleColumns(S), L2 = VisibleColumns(T);
    if (ProgramClosing()) return false;
    // Equal name lists align row by row as they are; only differing ones need the line difference.
    const Qt::CaseSensitivity Cs = ObjectNameCase() ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool SameNames = L1.Index.size() == L2.Index.size() &&
                           std::equal(L1.Index.cbegin(), L1.Index.cend(), L2.Index.cbegin(), [&](int A, int B) {
                               const QString &X = ColName(S, A), &Y = ColName(T, B);
                               return SameChars(X, Y) || X.compare(Y, Cs) == 0;
                           });
    if (!SameNames) {
        FillNames(L1, S);
        FillNames(L2, T);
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
    if (ByName && !SameNames) {
        const bool Fold = ObjectNameCase();
        for (qsizetype I = 0; I < L1.Names.size() && I < L2.Names.size(); ++I) {
            const QString& A = L1.Names.at(I);
            const QString& B = L2.Names.at(I);
            if (Blank(A) || Blank(B) || A.compare(B, Fold ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0) continue;
            L2.Names.insert(I, QString());
            L2.Index.insert(L2.Index.begin() + I, -1);
            L1.Names.insert(I + 1, QString());
            L1.Index.insert(L1.Index.begin() + I + 1, -1);
            ++I;
        }
    }
    // A row holds a column unless its line is blank.
    auto ColumnAt = [SameNames](const TNameLines& L, const TBaseList* List, qsizetype I) -> TColumn* {
        if (I >= qsizetype(L.Index.size())) return nullptr;
        const QString& Line = SameNames ? ColName(List, L.Index[size_t(I)]) : L.Names.at(I);
        return Blank(Line) ? nullptr : static_cast<TColumn*>(List->Items(L.Index[size_t(I)]));
    };
    Results->Results()->Reserve(Results->GetResultCount() + int(L1.Index.size()));
    const qsizetype Rows = qsizetype(L1.Index.size());
    TColumn* NextS = ColumnAt(L1, S, 0);
    TColumn* NextT = ColumnAt(L2, T, 0);
    for (qsizetype I = 0; I < Rows; ++I) {
        auto R = std::make_unique<TCompareResult>();
        R->ResultParent = Owner;
        R->Source = NextS;
        R->Target = NextT;
        // The next pair is on its way from memory while this one is compared: a column and its texts.
        NextS = I + 1 < Rows ? ColumnAt(L1, S, I + 1) : nullptr;
        NextT = I + 1 < Rows ? ColumnAt(L2, T, I + 1) : nullptr;
        PrefetchSpan(NextS, kModelObjectSpan);
        PrefetchSpan(NextT, kModelObjectSpan);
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
    } catch (const std::exception&) {
        return Failed(std::current_exception());
    }
}
