/*
 * Checks how a window rectangle is placed on one of several monitors, with made-up monitor lists
 * so that no real screen matters. A table of rows drives one parameterised test through
 * PlaceRectOnMonitor, and each row states the rectangle and both flags expected back. Separate
 * tests cover the default size, stored bounds and the choice of the nearest monitor, including
 * what comes back when the monitor list is empty.
 */
#include "shell/window_placement.h"

#include "core/settings/system_settings.h"
#include "tests/shell/shell_test_support.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

// The work area is 40 pixels shorter than its monitor, so a result shows which of the two was
// used: a height of 1080 comes from the monitor, a centred top of 220 from the work area.
const TMonitor CLeft{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}};
const TMonitor CRight{{1920, 0, 1280, 1024}, {1920, 0, 1280, 984}};

struct TPlaceRow {
    const char* Name;
    QRect Form;
    bool Moved;
    int Index;
    QList<TMonitor> Monitors;
    // Left empty where Index alone picks the target; the one row with an owner pairs it with index
    // -1.
    QRect Owner;
    QRect Expected;
    bool MovedAfter;
    bool Normal;
};

void PrintTo(const TPlaceRow& Row, std::ostream* Os) {
    *Os << Row.Name;
}

// Centring happens inside the work area: (1920 - 800) / 2 = 560 and (1040 - 600) / 2 = 220. The
// second monitor adds its own left edge, 1920 + (1280 - 800) / 2 = 2160. An owner takes the
// monitor's place: 2000 + (1000 - 400) / 2 = 2300.
const TPlaceRow CRows[] = {
    {"MovedCentresOnWorkArea", {100, 100, 800, 600}, true, 0, {CLeft, CRight}, {}, {560, 220, 800, 600}, false, true},
    {"SecondMonitorCentres", {0, 0, 800, 600}, true, 1, {CLeft, CRight}, {}, {2160, 192, 800, 600}, false, true},
    // Reaching the right edge counts as beyond it: the 5-pixel margin applies.
    {"WiderThanMonitor", {0, 0, 3000, 600}, true, 0, {CLeft}, {}, {0, 220, 1915, 600}, false, true},
    {"ExactlyMonitorWidth", {0, 0, 1920, 600}, true, 0, {CLeft}, {}, {0, 220, 1915, 600}, false, true},
    {"TallerThanMonitorNoMargin", {0, 0, 800, 1200}, true, 0, {CLeft}, {}, {560, 0, 800, 1080}, false, true},
    {"CornerInsideStays", {100, 100, 800, 600}, false, 0, {CLeft}, {}, {100, 100, 800, 600}, false, false},
    {"CornerOnFarEdgeStays", {1920, 1080, 800, 600}, false, 0, {CLeft}, {}, {1920, 1080, 800, 600}, false, false},
    {"OutsideIsBroughtBack", {2500, 100, 800, 600}, false, 0, {CLeft}, {}, {560, 220, 800, 600}, false, true},
    {"IndexOutOfRangeGoesToCorner", {300, 300, 800, 600}, true, 5, {CLeft, CRight}, {}, {0, 0, 800, 600}, true, false},
    {"CornerShrinksToMonitorZero", {300, 300, 2500, 1200}, false, 5, {CLeft}, {}, {0, 0, 1920, 1080}, false, false},
    {"NoMonitorClearsMoved", {300, 300, 800, 600}, true, 0, {}, {}, {300, 300, 800, 600}, false, false},
    {"OwnerCentres",
     {0, 0, 400, 300},
     true,
     -1,
     {CLeft, CRight},
     {2000, 100, 1000, 800},
     {2300, 350, 400, 300},
     false,
     true},
};

class WindowPlacement : public testing::TestWithParam<TPlaceRow> {};

TEST_P(WindowPlacement, PlacesByRule) {
    const TPlaceRow& Row = GetParam();
    const TPlacement P = PlaceRectOnMonitor(Row.Form, Row.Moved, Row.Index, Row.Monitors, Row.Owner);
    EXPECT_EQ(P.Rect, Row.Expected);
    EXPECT_EQ(P.Moved, Row.MovedAfter);
    EXPECT_EQ(P.Normal, Row.Normal);
}

// The row name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Rows, WindowPlacement, testing::ValuesIn(CRows),
                         [](const testing::TestParamInfo<TPlaceRow>& Info) { return std::string(Info.param.Name); });

// Default bounds are relative to the monitor, not taken from its right edge.
TEST(WindowPlacementBounds, DefaultIsNinetyPercentCentredOnTheWorkArea) {
    const TBoundsRect B = DefaultBounds(CRight.WorkArea);
    // Right and Bottom hold a width and a height: 90 percent of 1280 is 1152, and 885.6 rounds to
    // 886. Left is then 1920 + (1280 - 1152) / 2 = 1984, and Top (984 - 886) / 2 = 49.
    EXPECT_EQ(B.Right, 1152);
    EXPECT_EQ(B.Bottom, 886);
    EXPECT_EQ(B.Left, 1984);
    EXPECT_EQ(B.Top, 49);
}

TEST(WindowPlacementBounds, StoredBoundsStayOnTheirMonitor) {
    const TBoundsRect Stored{100, 50, 900, 700};
    EXPECT_EQ(StoredBoundsRect(Stored, 0, {CLeft, CRight}, {}), QRect(100, 50, 900, 700));
    // Left of the stored monitor: its left edge, not the first monitor's.
    EXPECT_EQ(StoredBoundsRect(Stored, 1, {CLeft, CRight}, {}), QRect(1920, 50, 900, 700));
    // An unknown monitor: the placement routine's corner stands.
    EXPECT_EQ(StoredBoundsRect(Stored, 7, {CLeft}, {0, 0, 640, 480}), QRect(0, 0, 640, 480));
    EXPECT_EQ(StoredBoundsRect(Stored, 7, {}, {}), QRect(100, 50, 900, 700));
}

TEST(WindowPlacementBounds, NearestMonitorOfAPoint) {
    EXPECT_EQ(NearestMonitor({CLeft, CRight}, {2000, 10}), 1);
    EXPECT_EQ(NearestMonitor({CLeft, CRight}, {-50, 10}), 0);
    EXPECT_EQ(NearestMonitor({CLeft, CRight}, {4000, 2000}), 1);
    // With no monitors the answer is still 0, so it is a usable index only when the list has
    // entries.
    EXPECT_EQ(NearestMonitor({}, {0, 0}), 0);
}

} // namespace
