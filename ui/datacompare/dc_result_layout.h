#pragma once

// Sizing and layout decisions of the data compare result list that need no window: the list's height share when the
// tab is resized, the spring and user resize of its columns, the group style and the expand state.

#include "ui/datacompare/dc_result_model.h"

#include <array>

class TCompareLayout;

class TDCResultLayout {
public:
    using TWidths = std::array<int, TDCResultModel::ColumnCount>;

    // The list's height when the results panel (less the info strip) is Available pixels high, keeping the share
    // the list had of LastPanel (its height then LastList); half when no share is known or it would be 50 or less.
    static int ListHeight(int LastList, int LastPanel, int Available);

    // The list grew wider than its columns: the owner and name columns take the gap in proportion to their widths.
    static TWidths Spring(TWidths W, int ClientWidth);

    // The user resized column Resized: the other owner and name columns give or take what the change left over, none
    // below its smallest width (the list then scrolls sideways).
    static TWidths AfterUserResize(TWidths W, int Resized, int ClientWidth);

    // Sets the layout's group style (0, 1 or 2); false when it is already that style or out of range.
    static bool SetGroupStyle(TCompareLayout& Layout, int NewStyle);

    // Whether a top-level row is expanded after ExpandContract style 0 (expand), 1 (collapse) or 2 (toggle).
    static bool ExpandedAfter(int Style, bool Expanded);

    static int Total(const TWidths& W);
};
