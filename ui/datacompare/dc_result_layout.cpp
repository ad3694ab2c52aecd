/*
 * Works out pixel sizes, group style and expand state for a result list from the values passed in,
 * and keeps nothing between calls. The width functions take an array by value and return a changed
 * copy, using the column numbers and smallest widths of TDCResultModel. Spring can only widen
 * columns, while AfterUserResize widens or narrows them around the one the user dragged.
 */
#include "ui/datacompare/dc_result_layout.h"

#include "core/settings/system_layout_cfg.h"

#include <algorithm>
#include <initializer_list>

namespace {
using C = TDCResultModel;

bool IsName(int Column) {
    return Column == C::colSrcName || Column == C::colTgtName;
}
bool IsSpring(int Column) {
    return IsName(Column) || Column == C::colSrcOwner || Column == C::colTgtOwner;
}
} // namespace

int TDCResultLayout::Total(const TWidths& W) {
    int Sum = 0;
    for (int X : W)
        Sum += X;
    return Sum;
}

int TDCResultLayout::ListHeight(int LastList, int LastPanel, int Available) {
    const double Share = LastPanel > 0 ? double(LastList) / LastPanel : 0.5;
    const int Height = int(Share * Available);
    return Height <= 50 ? Available / 2 : Height;
}

TDCResultLayout::TWidths TDCResultLayout::Spring(TWidths W, int ClientWidth) {
    const int Gap = ClientWidth - Total(W);
    if (Gap <= 0) return W;
    const int Springs[4] = {C::colSrcOwner, C::colSrcName, C::colTgtName, C::colTgtOwner};
    int Base = 0;
    // Counting a zero width as 1 keeps Base above zero for the division and lets such a column
    // grow.
    for (int Col : Springs)
        Base += std::max(1, W[size_t(Col)]);
    int Given = 0;
    // Widths of 120, 160, 160 and 120 with a gap of 103 give a Base of 560: 22 for each owner, 29
    // for each name and one pixel left over.
    for (int Col : Springs) {
        const int Part = int(qint64(Gap) * std::max(1, W[size_t(Col)]) / Base);
        W[size_t(Col)] += Part;
        Given += Part;
    }
    // What rounding left over goes to the source name.
    W[C::colSrcName] += Gap - Given;
    return W;
}

TDCResultLayout::TWidths TDCResultLayout::AfterUserResize(TWidths W, int Resized, int ClientWidth) {
    const int Sum = Total(W);
    const auto Change = [&](int Col, int By) {
        if (Col == Resized) return;
        W[size_t(Col)] = std::max(C::MinWidth(Col), W[size_t(Col)] + By);
    };
    if (Sum < ClientWidth) {
        const int Gap = ClientWidth - Sum;
        // Halved, the odd pixel goes to the source name so the list is filled exactly.
        const int Each = IsName(Resized) ? Gap : Gap / 2;
        Change(C::colSrcName, Resized == C::colTgtName ? Gap : Gap - Each);
        Change(C::colTgtName, Each);
    } else if (Sum > ClientWidth) {
        const int Excess = Sum - ClientWidth;
        // Once either owner column is under 100, only the names give up space.
        if (W[C::colSrcOwner] < 100 || W[C::colTgtOwner] < 100) {
            for (int Col : {int(C::colSrcName), int(C::colTgtName)})
                Change(Col, -Excess / 2);
        } else {
            // Change skips the resized column, so if it is one of these four, three share the
            // excess: 120 too many costs 40 each, otherwise 30.
            const int Each = IsSpring(Resized) ? Excess / 3 : Excess / 4;
            for (int Col : {int(C::colSrcOwner), int(C::colSrcName), int(C::colTgtName), int(C::colTgtOwner)})
                Change(Col, -Each);
        }
    }
    return W;
}

bool TDCResultLayout::SetGroupStyle(TCompareLayout& Layout, int NewStyle) {
    if (NewStyle < SettingsTypes::gsNone || NewStyle > SettingsTypes::gsDifferences) return false;
    if (Layout.GroupStyle == NewStyle) return false;
    Layout.GroupStyle = SettingsTypes::TGroupStyle(NewStyle);
    return true;
}

bool TDCResultLayout::ExpandedAfter(int Style, bool Expanded) {
    switch (Style) {
    case 0:
        return true;
    case 1:
        return false;
    case 2:
        return !Expanded;
    default:
        return Expanded;
    }
}
