/*
 * Presents a list of table compare results as a Qt table model, with sorting, filtering, searching
 * and selection marks. FRows maps each row to a position in the result list, and FHidden holds a
 * filter flag for the same row, so the two must keep the same length and order. SetResults fills
 * both, Sort reorders them together and ApplyFilter rewrites only the flags. Painting goes through
 * data to the static cell functions, while the toggles write to the result objects and then emit
 * dataChanged so that views read them again. The remaining static functions do column geometry,
 * convert the saved layout text and word the log lines.
 */
#include "ui/datacompare/dc_result_model.h"

#include "core/model/base_list.h"
#include "core/model/data_compare_result.h"
#include "core/project/data_compare_project.h"

#include <QRegularExpression>
#include <algorithm>

const std::array<int, TDCResultModel::ColumnCount> TDCResultModel::DesignWidths = {40, 120, 160, 65,  90,
                                                                                   88, 90,  160, 120, 85};

namespace {

// headerData indexes this array by section, so the captions must stand in column order.
const char* const Captions[TDCResultModel::ColumnCount] = {"Type",         "Source Owner", "Source Name", "Identical",
                                                           "In Source",    "Different",    "In Target",   "Target Name",
                                                           "Target Owner", "Options"};

QString Plural(qint64 N) {
    return N == 1 ? QString() : QStringLiteral("s");
}

// Supplies the end of the noun together with its verb: 1 gives "Table has", 0 or 3 gives "Tables
// have".
QString Has(qint64 N) {
    return N == 1 ? QStringLiteral(" has") : QStringLiteral("s have");
}

// Both sides are lowered first, so names that differ only in case compare as equal and the stable
// sort in Sort leaves them in their earlier order.
int CompareText(const QString& A, const QString& B) {
    return QString::localeAwareCompare(A.toLower(), B.toLower());
}

qint64 CountOf(const TDC_Result& R, int Column) {
    switch (Column) {
    case TDCResultModel::colIdentical:
        return R.Identical;
    case TDCResultModel::colInSource:
        return R.InSource;
    case TDCResultModel::colDifferent:
        return R.Different;
    case TDCResultModel::colInTarget:
        return R.InTarget;
    default:
        return 0;
    }
}

// How many of the rows counted by CountOf are picked for the same column. Identical rows have no
// picked count, so colIdentical falls to 0 here although CountOf knows it.
qint64 SelectedOf(const TDC_Result& R, int Column) {
    switch (Column) {
    case TDCResultModel::colInSource:
        return R.InSrcTotal;
    case TDCResultModel::colDifferent:
        return R.DiffSelTotal;
    case TDCResultModel::colInTarget:
        return R.InTgtTotal;
    default:
        return 0;
    }
}

// The on/off flag of a whole class of rows, as opposed to the picked count from SelectedOf. MarkOf
// needs both to tell a full, an empty and a partial selection apart.
bool SelOf(const TDC_Result& R, int Column) {
    switch (Column) {
    case TDCResultModel::colInSource:
        return R.GetInSourceSel();
    case TDCResultModel::colDifferent:
        return R.GetDiffSel();
    case TDCResultModel::colInTarget:
        return R.GetInTargetSel();
    default:
        return false;
    }
}

QString NameOf(const TDC_Result& R, int Column) {
    switch (Column) {
    case TDCResultModel::colSrcOwner:
        return R.SrcOwner;
    case TDCResultModel::colSrcName:
        return R.SrcName;
    case TDCResultModel::colTgtName:
        return R.TgtName;
    case TDCResultModel::colTgtOwner:
        return R.TgtOwner;
    default:
        return {};
    }
}

} // namespace

TDCResultModel::TDCResultModel(QObject* Parent) : QAbstractTableModel(Parent) {
    for (int C = 0; C < ColumnCount; ++C)
        FAligns[size_t(C)] = C >= colIdentical && C <= colInTarget ? Qt::AlignRight : Qt::AlignLeft;
    FAligns[colType] = FAligns[colOptions] = Qt::AlignLeft;
}

// Sorts the given list itself by source owner and then source name, so that row and list position
// start out equal. Later sorts move only FRows. Code that reorders the list behind the model's
// back would make the rows point at other results. A null list leaves the model empty.
void TDCResultModel::SetResults(TBaseList* Results) {
    beginResetModel();
    FResults = Results;
    FRows.clear();
    if (FResults) {
        FResults->Sort([](const TPersistent* A, const TPersistent* B) {
            auto* X = dynamic_cast<const TDC_Result*>(A);
            auto* Y = dynamic_cast<const TDC_Result*>(B);
            if (!X || !Y) return 0;
            const int C = CompareText(X->SrcOwner, Y->SrcOwner);
            return C != 0 ? C : CompareText(X->SrcName, Y->SrcName);
        });
        for (int I = 0; I < FResults->Count(); ++I)
            FRows.push_back(I);
    }
    FHidden.assign(FRows.size(), false);
    FTotalFiltered = 0;
    // No column counts as sorted yet, so the first SortBy on any sortable column goes ascending.
    FSortColumn = -1;
    FSortDesc = false;
    endResetModel();
}

void TDCResultModel::InitialSelection(const TDataCompareProject& P) {
    using S = TDataCompareProject;
    const bool None = P.GetSelectionFlag(S::Selection_CheckNone);
    for (int Row = 0; Row < Total(); ++Row)
        if (TDC_Result* R = Result(Row)) {
            // Everything is switched on first and then cleared by flag, so a result's earlier
            // selection doesn't survive. With only Selection_RCDiff set, the source and target
            // classes stay on and the different class goes off; Selection_CheckNone clears all
            // three.
            R->WriteInSourceSel(true);
            R->WriteDiffSel(true);
            R->WriteInTargetSel(true);
            if (None || P.GetSelectionFlag(S::Selection_RCSource)) R->WriteInSourceSel(false);
            if (None || P.GetSelectionFlag(S::Selection_RCDiff)) R->WriteDiffSel(false);
            if (None || P.GetSelectionFlag(S::Selection_RCTarget)) R->WriteInTargetSel(false);
        }
    AllChanged();
}

// Turns a row into its result through FRows. It returns null for a missing list or an index
// outside it, which is why callers test the pointer before use.
TDC_Result* TDCResultModel::Result(int Row) const {
    const int I = ResultIndex(Row);
    return FResults && I >= 0 && I < FResults->Count() ? FResults->Item<TDC_Result>(I) : nullptr;
}

// The reverse of the row mapping, found by a linear search. It gives -1 for a list position that
// no row shows, and the answer holds only until the next sort.
int TDCResultModel::RowOfIndex(int Index) const {
    const auto It = std::find(FRows.begin(), FRows.end(), Index);
    return It == FRows.end() ? -1 : int(It - FRows.begin());
}

TDCTotals TDCResultModel::CalcTotals(const TBaseList* Results) {
    TDCTotals T;
    for (int I = 0; Results && I < Results->Count(); ++I) {
        auto* R = Results->Item<TDC_Result>(I);
        if (!R) continue;
        ++T.Tables;
        // One table can count in several of these. With 2 source-only, 3 different, 0 target-only
        // and 10 identical rows it adds to NumInSrc and NumDiff, not to NumSame, and brings 5 to
        // TotalDiffs.
        if (R->InSource > 0) ++T.NumInSrc;
        if (R->InTarget > 0) ++T.NumInTgt;
        if (R->Different > 0) ++T.NumDiff;
        // A table without rows on either side has no differences, so it counts as the same too.
        if (R->InSource + R->Different + R->InTarget == 0) ++T.NumSame;
        T.TotInSrc += R->InSource;
        T.TotDiff += R->Different;
        T.TotInTgt += R->InTarget;
        T.TotSame += R->Identical;
    }
    T.TotalDiffs = T.TotInSrc + T.TotDiff + T.TotInTgt;
    return T;
}

// Choosing the sorted column again flips the direction, and another column starts ascending. The
// type and options columns are outside the range and leave the order as it is.
void TDCResultModel::SortBy(int Column) {
    if (Column < colSrcOwner || Column > colTgtOwner) return;
    Sort(Column, Column == FSortColumn ? !FSortDesc : false);
}

void TDCResultModel::Sort(int Column, bool Descending) {
    if (Column < colSrcOwner || Column > colTgtOwner) return;
    FSortColumn = Column;
    FSortDesc = Descending;
    // Each row travels with its hidden flag. Sorting FRows alone would leave the flags at their
    // old places and hide the wrong tables.
    std::vector<std::pair<int, bool>> Pairs;
    for (size_t I = 0; I < FRows.size(); ++I)
        Pairs.emplace_back(FRows[I], FHidden[I]);
    const auto Less = [&](const std::pair<int, bool>& A, const std::pair<int, bool>& B) {
        auto* X = FResults->Item<TDC_Result>(A.first);
        auto* Y = FResults->Item<TDC_Result>(B.first);
        if (!X || !Y) return false;
        const bool IsCount = Column >= colIdentical && Column <= colInTarget;
        if (IsCount) {
            const qint64 P = CountOf(*X, Column), Q = CountOf(*Y, Column);
            // Descending swaps the comparison instead of reversing the finished order, so rows
            // with equal values keep their previous order in both directions.
            return Descending ? P > Q : P < Q;
        }
        const int C = CompareText(NameOf(*X, Column), NameOf(*Y, Column));
        return Descending ? C > 0 : C < 0;
    };
    layoutAboutToBeChanged();
    std::stable_sort(Pairs.begin(), Pairs.end(), Less);
    for (size_t I = 0; I < Pairs.size(); ++I) {
        FRows[I] = Pairs[I].first;
        FHidden[I] = Pairs[I].second;
    }
    layoutChanged();
}

// Each flag hides a kind of table: F[0] those with source-only rows, F[1] target-only, F[2]
// different and F[3] those without differences. One match is enough, so a table with 5 source-only
// and 2 different rows goes when either F[0] or F[2] is set. All flags are worked out anew, which
// lets rows from an earlier filter come back. No signal is emitted; the caller gets the number
// hidden.
int TDCResultModel::ApplyFilter(const std::array<bool, 4>& F) {
    FTotalFiltered = 0;
    for (int Row = 0; Row < Total(); ++Row) {
        const TDC_Result* R = Result(Row);
        const bool Hide = R && ((F[0] && R->InSource > 0) || (F[1] && R->InTarget > 0) || (F[2] && R->Different > 0) ||
                                (F[3] && R->InSource + R->Different + R->InTarget == 0));
        FHidden[size_t(Row)] = Hide;
        if (Hide) ++FTotalFiltered;
    }
    return FTotalFiltered;
}

int TDCResultModel::FirstVisible() const {
    for (int Row = 0; Row < Total(); ++Row)
        if (!FHidden[size_t(Row)]) return Row;
    return -1;
}

// Looks for the next visible row after From, or before it when searching back, and wraps around at
// the ends. Returns -1 for blank text or when nothing matches.
int TDCResultModel::FindText(int From, const QString& Text, int Features) const {
    QString Value = Text.trimmed();
    if (Value.isEmpty() || Total() == 0) return -1;
    const bool Case = Features & ffCaseSensitive;
    if (!Case) Value = Value.toLower();
    const QRegularExpression Pattern(Value, Case ? QRegularExpression::NoPatternOption
                                                 : QRegularExpression::CaseInsensitiveOption);
    // Text that is no expression is looked for as it stands.
    const bool Plain = !Pattern.isValid();
    const auto Matches = [&](const QString& Name) {
        if (Plain) return (Case ? Name : Name.toLower()).contains(Value);
        return Pattern.match(Name).hasMatch();
    };
    const bool Back = Features & ffPRevious;
    const int N = Total();
    // The loop steps before it looks, so an invalid From starts on the far end: forward then tests
    // row 0 first, backward the last row.
    int Start = From < 0 || From >= N ? (Back ? 0 : N - 1) : From;
    int Row = Start;
    for (int Step = 0; Step < N; ++Step) {
        // With 5 rows and From 3, forward visits 4, 0, 1, 2, 3 and backward 2, 1, 0, 4, 3. The
        // start row comes last, so a sole match is found again. Adding N keeps the remainder from
        // going negative at row 0.
        Row = Back ? (Row - 1 + N) % N : (Row + 1) % N;
        if (FHidden[size_t(Row)]) continue;
        const TDC_Result* R = Result(Row);
        if (!R) continue;
        if (Matches(R->SrcName) || Matches(R->TgtName)) return Row;
        // The two names are tested in any case; ffIgnoreName leaves out the owners.
        if (!(Features & ffIgnoreName) && (Matches(R->SrcOwner) || Matches(R->TgtOwner))) return Row;
    }
    return -1;
}

// Numbers the selectable classes 1 source, 2 target and 3 different, which isn't their column
// order. SetAllSelection takes the same numbers, and 0 marks a column without a selection.
int TDCResultModel::ClassOfColumn(int Column) {
    return Column == colInSource ? 1 : Column == colDifferent ? 3 : Column == colInTarget ? 2 : 0;
}

// Flips the class flag under a cell. Returns false and changes nothing when the column has no
// class or its count is 0, the same cells for which MarkOf shows no mark.
bool TDCResultModel::ToggleClass(int Row, int Column) {
    TDC_Result* R = Result(Row);
    if (!R || ClassOfColumn(Column) == 0 || CountOf(*R, Column) == 0) return false;
    if (Column == colInSource) R->WriteInSourceSel(!R->GetInSourceSel());
    if (Column == colDifferent) R->WriteDiffSel(!R->GetDiffSel());
    if (Column == colInTarget) R->WriteInTargetSel(!R->GetInTargetSel());
    RowChanged(Row);
    return true;
}

// Icon is the number from OptionIconAt, so its 0 for a miss is ignored here. The exclusive or
// flips one option and leaves the other two as they were.
void TDCResultModel::ToggleOption(int Row, int Icon) {
    TDC_Result* R = Result(Row);
    if (!R || Icon < 1 || Icon > 3) return;
    const TDC_ScriptOption Bit = Icon == 1 ? dcsoNoFK : Icon == 2 ? dcsoNoTrigger : dcsoNoIndexCon;
    R->Options ^= Bit;
    RowChanged(Row);
}

// AType 0 covers all classes, otherwise it is a ClassOfColumn number, with 4 treated like 3. The
// filter flags aren't consulted, so hidden rows change as well.
void TDCResultModel::SetAllSelection(int AType, bool Value) {
    for (int Row = 0; Row < Total(); ++Row)
        if (TDC_Result* R = Result(Row)) {
            if (AType == 0 || AType == 1) R->WriteInSourceSel(Value);
            if (AType == 0 || AType == 2) R->WriteInTargetSel(Value);
            if (AType == 0 || AType == 3 || AType == 4) R->WriteDiffSel(Value);
        }
    AllChanged();
}

void TDCResultModel::RowChanged(int Row) {
    if (Row >= 0 && Row < Total()) emit dataChanged(index(Row, 0), index(Row, ColumnCount - 1));
}

void TDCResultModel::AllChanged() {
    // An empty model has no last row to build an index from, so nothing is emitted.
    if (Total() > 0) emit dataChanged(index(0, 0), index(Total() - 1, ColumnCount - 1));
}

QString TDCResultModel::CellText(const TDC_Result& R, int Column) {
    switch (Column) {
    case colSrcOwner:
    case colSrcName:
    case colTgtName:
    case colTgtOwner:
        return NameOf(R, Column);
    case colIdentical:
        return QString::number(R.Identical);
    case colInSource:
    case colDifferent:
    case colInTarget: {
        const qint64 N = CountOf(R, Column), S = SelectedOf(R, Column);
        // The picked count is shown only when it differs from the total: 10 of 10 reads "10", 3 of
        // 10 reads "3 (10)".
        return S == N ? QString::number(N) : QStringLiteral("%1 (%2)").arg(S).arg(N);
    }
    default:
        return {};
    }
}

QString TDCResultModel::CellHint(const TDC_Result& R, int Column, int Icon) {
    switch (Column) {
    case colType:
        return R.ObjectType == 2 ? QStringLiteral("View Object") : QStringLiteral("Table Object");
    case colInSource:
    case colDifferent:
    case colInTarget: {
        const qint64 N = CountOf(R, Column), S = SelectedOf(R, Column);
        return S == N ? QString::number(N) : QStringLiteral("%1 out of possible %2").arg(S).arg(N);
    }
    case colOptions:
        switch (Icon) {
        case 1:
            return R.Options.testFlag(dcsoNoFK)
                       ? QStringLiteral("Foreign keys will be disabled prior to update\r\nClick to keep FKs")
                       : QStringLiteral("Foreign keys remain unchanged\r\nClick to disable FKs");
        case 2:
            return R.Options.testFlag(dcsoNoTrigger)
                       ? QStringLiteral("DML Triggers are disabled prior to update\r\nClick to keep Triggers active")
                       : QStringLiteral("DML Triggers remain unchanged\r\nClick to disable Triggers");
        case 3:
            return R.Options.testFlag(dcsoNoIndexCon)
                       ? QStringLiteral("Drop/Recreate Indexes & Constraints where possible\r\nClick to leave all in "
                                        "place")
                       : QStringLiteral("Indexes & Constraints remain unchanged\r\nClick to drop/recreate all");
        default:
            return {};
        }
    default:
        return CellText(R, Column);
    }
}

// Gives -1 for no mark, 0 for off, 1 for on and 2 for partly selected. With 10 rows, 4 picked
// gives 2, while 0 or 10 picked leaves the choice to the class flag.
int TDCResultModel::MarkOf(const TDC_Result& R, int Column) {
    if (ClassOfColumn(Column) == 0) return -1;
    const qint64 N = CountOf(R, Column), S = SelectedOf(R, Column);
    if (N == 0) return -1;
    if (S != 0 && S != N) return 2;
    return SelOf(R, Column) ? 1 : 0;
}

// Splits a header cell by its x offset into two zones ahead of the caption. Pixels 16 and 17 lie
// between them and count as neither.
int TDCResultModel::HeaderHit(int X) {
    if (X >= 0 && X < 16) return 1;
    if (X >= 18 && X < HeaderCaptionLeft) return 2;
    return 0;
}

// Icons of width W stand 5 pixels apart from MarkLeft on. With W at 16 they cover offsets 0 to 15,
// 21 to 36 and 42 to 57; the gaps return 0. The result counts from 1, as ToggleOption and CellHint
// expect.
int TDCResultModel::OptionIconAt(int X, int W) {
    for (int I = 0; I < 3; ++I) {
        const int Left = MarkLeft + I * (W + 5);
        if (X >= Left && X < Left + W) return I + 1;
    }
    return 0;
}

// Reads the three saved texts back into a layout. Widths are parsed in any case, but positions and
// alignments only when Order has exactly one character per column; otherwise Applied isn't set
// here and the positions stay -1.
TDCListLayout TDCResultModel::ParseLayout(const QString& Order, const QString& Align, const QString& Widths) {
    TDCListLayout L;
    L.Positions.fill(-1);
    L.Widths.fill(0);
    L.Aligns.fill(Qt::Alignment());
    // WidthsText ends with a comma, which yields an empty last part; the loop stops at ColumnCount
    // and doesn't reach it.
    const QStringList Parts = Widths.split(QLatin1Char(','));
    for (int C = 0; C < ColumnCount; ++C) {
        bool Ok = false;
        const int W = C < Parts.size() ? Parts[C].trimmed().toInt(&Ok) : 0;
        // Not a number reads as 10, which no width takes.
        L.Widths[size_t(C)] = Ok ? W : 10;
    }
    if (Order.size() != ColumnCount) return L;
    L.Applied = true;
    for (int C = 0; C < ColumnCount; ++C) {
        const QChar Ch = Order.at(C);
        // A character that is no digit leaves the column at its own number.
        L.Positions[size_t(C)] = Ch.isDigit() ? Ch.digitValue() : C;
        // Lower case letters are accepted. A missing or unknown letter gives an empty alignment,
        // which differs from an explicit left.
        const QChar A = C < Align.size() ? Align.at(C).toUpper() : QChar();
        L.Aligns[size_t(C)] = A == QLatin1Char('R')   ? Qt::AlignRight
                              : A == QLatin1Char('C') ? Qt::AlignHCenter
                              : A == QLatin1Char('L') ? Qt::AlignLeft
                                                      : Qt::Alignment();
    }
    return L;
}

// Writes one digit per column, because ParseLayout goes by the length of the text. The clamp keeps
// a position of -1 or above 9 from adding a second character, so this format can't describe more
// than ten positions.
QString TDCResultModel::OrderText(const std::array<int, ColumnCount>& Positions) {
    QString S;
    for (int P : Positions)
        S += QChar(u'0' + std::clamp(P, 0, 9));
    return S;
}

// Anything neither right nor centred is written as L, so an empty alignment comes back from
// ParseLayout as left.
QString TDCResultModel::AlignText(const std::array<Qt::Alignment, ColumnCount>& Aligns) {
    QString S;
    for (Qt::Alignment A : Aligns)
        S += A & Qt::AlignRight ? u'R' : A & Qt::AlignHCenter ? u'C' : u'L';
    return S;
}

QString TDCResultModel::WidthsText(const std::array<int, ColumnCount>& Widths) {
    QString S;
    for (int W : Widths)
        S += QString::number(W) + u',';
    return S;
}

// The lower limit that EvenColumns and TDCResultLayout::AfterUserResize keep when they narrow a
// column.
int TDCResultModel::MinWidth(int Column) {
    switch (Column) {
    case colSrcOwner:
    case colTgtOwner:
        return MinOwnerWidth;
    case colSrcName:
    case colTgtName:
        return MinNameWidth;
    default:
        return 20;
    }
}

// Gives names and owners a share of the width and the other columns fixed sizes, then corrects the
// names, or all four, to meet ClientWidth. For 1020, Usable is 1000: names get 150, owners 80 and
// the fixed columns 478, in total 938. The missing 82 are split, so each name ends at 191.
std::array<int, TDCResultModel::ColumnCount> TDCResultModel::EvenColumns(int ClientWidth) {
    std::array<int, ColumnCount> W{};
    const int Usable = ClientWidth - 20;
    const bool Wide = Usable > 1200;
    W[colSrcName] = W[colTgtName] = int(Usable * (Wide ? 0.20 : 0.15));
    W[colSrcOwner] = W[colTgtOwner] = int(Usable * (Wide ? 0.10 : 0.08));
    W[colType] = 43;
    W[colIdentical] = 65;
    W[colInSource] = 95;
    W[colDifferent] = 93;
    W[colInTarget] = 90;
    W[colOptions] = 92;
    int Sum = 0;
    for (int X : W)
        Sum += X;
    if (Sum < ClientWidth) {
        const int Half = (ClientWidth - Sum) / 2;
        W[colSrcName] += Half;
        W[colTgtName] += Half;
    } else if (Sum > ClientWidth) {
        const int Quarter = (Sum - ClientWidth) / 4;
        // The fixed columns don't shrink, and the minimum stops these four, so in a narrow window
        // the sum can stay above ClientWidth.
        for (int C : {colSrcOwner, colSrcName, colTgtName, colTgtOwner})
            W[size_t(C)] = std::max(MinWidth(C), W[size_t(C)] - Quarter);
    }
    return W;
}

QStringList TDCResultModel::CompareLogLines(const TDCTotals& T) {
    QStringList L;
    // Each arg call fills the lowest numbered marker still left, so the calls must follow the
    // order of the numbers.
    L << QStringLiteral("%1 Table%2 a combined total of %3 difference%4")
             .arg(T.Tables)
             .arg(Has(T.Tables))
             .arg(T.TotalDiffs)
             .arg(Plural(T.TotalDiffs));
    L << QStringLiteral("%1 Table%2 %3 In Source only row%4")
             .arg(T.NumInSrc)
             .arg(Has(T.NumInSrc))
             .arg(T.TotInSrc)
             .arg(Plural(T.TotInSrc));
    L << QStringLiteral("%1 Table%2 %3 Different row%4")
             .arg(T.NumDiff)
             .arg(Has(T.NumDiff))
             .arg(T.TotDiff)
             .arg(Plural(T.TotDiff));
    L << QStringLiteral("%1 Table%2 %3 In Target only row%4")
             .arg(T.NumInTgt)
             .arg(Has(T.NumInTgt))
             .arg(T.TotInTgt)
             .arg(Plural(T.TotInTgt));
    // The order of the tests matters. No equal rows at all comes first; then a single table that
    // also has differences; then at least one table without differences; what remains is several
    // tables that all differ somewhere but share equal rows.
    if (T.TotSame == 0)
        L << QStringLiteral("No tables have equal rows or one or more tables are empty");
    else if (T.NumSame == 0 && T.Tables == 1)
        L << QStringLiteral("One table has %1 row%2 that are equal").arg(T.TotSame).arg(Plural(T.TotSame));
    else if (T.NumSame > 0)
        L << QStringLiteral("%1 table%2 the same and combined %3 row%4 equal")
                 .arg(T.NumSame)
                 .arg(T.NumSame == 1 ? QStringLiteral(" is") : QStringLiteral("s are"))
                 .arg(T.TotSame)
                 .arg(T.TotSame == 1 ? QStringLiteral(" is") : QStringLiteral("s are"));
    else
        L << QStringLiteral("One or more tables combined have %1 row%2 that are equal")
                 .arg(T.TotSame)
                 .arg(Plural(T.TotSame));
    return L;
}

QString TDCResultModel::NothingToScriptLine(const TDCTotals& T) {
    return QStringLiteral("%1 Table%2 a total of %3 differences").arg(T.Tables).arg(Has(T.Tables)).arg(T.TotalDiffs);
}

// Filtered rows are still counted, since the filter only sets flags. A valid parent gives 0
// because table cells have no children.
int TDCResultModel::rowCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : Total();
}

int TDCResultModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : ColumnCount;
}

QVariant TDCResultModel::data(const QModelIndex& Index, int Role) const {
    const TDC_Result* R = Index.isValid() ? Result(Index.row()) : nullptr;
    if (!R) return {};
    switch (Role) {
    case Qt::DisplayRole:
        return CellText(*R, Index.column());
    case Qt::ToolTipRole:
        // The hint for the options column depends on the icon under the mouse, which an index
        // can't tell, so none is given here.
        return Index.column() == colOptions ? QVariant() : QVariant(CellHint(*R, Index.column()));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(FAligns[size_t(Index.column())] | Qt::AlignVCenter);
    case MarkRole:
        return MarkOf(*R, Index.column());
    case ResultIndexRole:
        // Hands out the position in the result list, which stays the same when Sort moves the row.
        return ResultIndex(Index.row());
    default:
        return {};
    }
}

QVariant TDCResultModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Orientation != Qt::Horizontal || Section < 0 || Section >= ColumnCount) return {};
    if (Role == Qt::DisplayRole) return QString::fromLatin1(Captions[Section]);
    if (Role == Qt::TextAlignmentRole && ClassOfColumn(Section) != 0)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}
