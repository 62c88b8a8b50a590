/*
 * Checks where windows are put, in twips: a dialog above or below its owner, the main window at
 * the start, and the preview beside, above or below the main window. The functions get positions
 * and sizes as plain numbers and return a left and top edge, so no window is needed. Preview cases
 * also state the screen, the dialogs already shown and a gap to keep.
 */
#include "core/placement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvik {
namespace {

struct DialogPlaceCase {
    const char *name;
    int owner_left, owner_top, dialog_height;
    WindowPlace expected;
};

class DialogPlaceTest : public testing::TestWithParam<DialogPlaceCase> {};

TEST_P(DialogPlaceTest, GoesAboveWhenItFitsElseBelow)
{
    const DialogPlaceCase &c = GetParam();
    const WindowPlace place = dialog_place(c.owner_left, c.owner_top, c.dialog_height);
    EXPECT_EQ(place.left, c.expected.left);
    EXPECT_EQ(place.top, c.expected.top);
}

// Above, the top is the owner's top minus the dialog's height plus 10: 10000 - 2100 + 10 = 7910.
// That place is taken while the owner's top is at least the height, so 2100 still goes above and
// 2099 does not. Below, the height is added instead: 2099 + 2100 + 10 = 4209. The left edge is the
// owner's, even when negative.
INSTANTIATE_TEST_SUITE_P(Cases, DialogPlaceTest,
                         testing::Values(DialogPlaceCase{"Above", 0, 10000, 2100, {0, 7910}},
                                         DialogPlaceCase{"TopEqualToHeightStillAbove", 150, 2100, 2100, {150, 10}},
                                         DialogPlaceCase{"OneTwipShortGoesBelow", 150, 2099, 2100, {150, 4209}},
                                         DialogPlaceCase{"AtTheScreenTopGoesBelow", 30, 0, 1335, {30, 1345}},
                                         DialogPlaceCase{
                                             "BelowUsesTheDialogsHeightNotTheOwners", -45, 300, 1000, {-45, 1310}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(StartPlace, BottomEdgeSits400AboveTheScreensBottomAtTheLeft)
{
    const WindowPlace place = start_place(12000, 1080);
    EXPECT_EQ(place.left, 0);
    // This gives 10520, and with the height of 1080 the bottom edge lies at 11600.
    EXPECT_EQ(place.top, 12000 - 1080 - 400);
}

struct PreviewPlaceCase {
    const char *name;
    WindowRect screen, owner;
    // The width kept free for dialogs, counted from the owner's left edge. The preview starts to
    // the right of the wider of the two: an owner 4000 wide with a column of 4500 puts it at 4500.
    int column_width;
    std::vector<WindowRect> shown;
    // The gap is the distance kept from the owner and from the shown dialogs; width and height are
    // the preview's own.
    int gap, width, height;
    WindowPlace expected;
};

class PreviewPlaceTest : public testing::TestWithParam<PreviewPlaceCase> {};

// Whatever place it finds, a preview that fits on the screen lies on it.
TEST_P(PreviewPlaceTest, StandsBesideElseAboveOrBelowOnTheScreenCoveringNothing)
{
    const PreviewPlaceCase &c = GetParam();
    const WindowPlace place = preview_place(c.screen, c.owner, c.column_width, c.shown, c.gap, c.width, c.height);
    EXPECT_EQ(place.left, c.expected.left);
    EXPECT_EQ(place.top, c.expected.top);
    // A preview larger than the screen cannot lie on it, so for that case only the expected corner
    // is checked.
    if (c.width <= c.screen.width && c.height <= c.screen.height) {
        EXPECT_GE(place.left, c.screen.left);
        EXPECT_GE(place.top, c.screen.top);
        EXPECT_LE(place.left + c.width, c.screen.right());
        EXPECT_LE(place.top + c.height, c.screen.bottom());
    }
}

// Twips of a 1366x768 screen at scale 1 (20490 x 11520), and of 1024x768 at
// scale 2 (7680 x 5760 of the program's twips), with the windows' sizes there.
constexpr WindowRect wide{0, 0, 20490, 11520};
constexpr WindowRect narrow{0, 0, 7680, 5760};
constexpr WindowRect second{20490, 0, 20490, 11520}; // right of the first
// Its bottom edge is at 10710, so a preview 3975 high with its bottom level with it has its top at
// 6735.
constexpr WindowRect main_low{0, 9660, 5430, 1050};
// It ends at the screen's right edge, which leaves no room on that side. The preview goes to 15060
// - 6330 = 8730 on the left, or to 8715 with a gap of 15.
constexpr WindowRect main_at_right{20490 - 5430, 4000, 5430, 1050};
// A preview 6330 wide fits on neither side of it. Above it the top is 4500 - 3975 = 525, while
// below it only 210 twips are left.
constexpr WindowRect main_narrow{0, 4500, 5430, 1050}; // half of the scaled screen's width
// Stands over main_narrow, so a preview above the window has to clear it as well: one 2000 high
// goes to 2700 - 2000 = 700, and one 3000 wide fits beside it at 4410.
constexpr WindowRect colour_above{0, 2700, 4410, 1815};

// The sides are tried in the order right, left, above, below. Near the top a level bottom would
// mean 2050 - 3975 = -1925, so the top is held at 0. A place on the neighbouring screen does not
// count as free. Where nothing is free, the preview moves to the screen's right edge, 7680 - 6330
// = 1350, and covers 3060 twips of the dialog's width instead of all 4410.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewPlaceTest,
    testing::Values(
        PreviewPlaceCase{"RightOfTheDialogsColumnBottomsLevel", wide, main_low, 4500, {}, 0, 6330, 3975, {5430, 6735}},
        PreviewPlaceCase{
            "RightOfAColumnWiderThanTheWindow", wide, {0, 9660, 4000, 1050}, 4500, {}, 0, 6330, 3975, {4500, 6735}},
        PreviewPlaceCase{
            "NearTheTopItsTopHeldOnTheScreen", wide, {300, 1000, 5430, 1050}, 4500, {}, 0, 6330, 3975, {5730, 0}},
        PreviewPlaceCase{"AtTheScreensRightEdgeLeftOfTheWindow",
                         wide,
                         main_at_right,
                         4500,
                         {},
                         0,
                         6330,
                         3975,
                         {20490 - 5430 - 6330, 1075}},
        PreviewPlaceCase{"OnTheScreenThatHoldsTheWindow",
                         second,
                         {20490, 9660, 5430, 1050},
                         4500,
                         {},
                         0,
                         6330,
                         3975,
                         {20490 + 5430, 6735}},
        PreviewPlaceCase{"NotLeftOntoAnotherScreen",
                         {20490, 0, 9000, 11520},
                         {20490, 9660, 5430, 1050},
                         4500,
                         {},
                         0,
                         6330,
                         3975,
                         {20490, 9660 - 3975}},
        PreviewPlaceCase{"NoRoomBesideAboveTheWindow", narrow, main_narrow, 4500, {}, 0, 6330, 3975, {0, 525}},
        PreviewPlaceCase{"AboveTheShownDialogToo", narrow, main_narrow, 4500, {colour_above}, 0, 6330, 2000, {0, 700}},
        PreviewPlaceCase{"AboveTheWindowBesideTheShownDialog",
                         narrow,
                         main_narrow,
                         4500,
                         {colour_above},
                         0,
                         3000,
                         3975,
                         {4410, 525}},
        PreviewPlaceCase{"BelowWhereAboveHasNoRoom", narrow, {0, 300, 5430, 1050}, 4500, {}, 0, 6330, 3975, {0, 1350}},
        PreviewPlaceCase{"BelowTheShownDialogToo",
                         narrow,
                         {0, 300, 5430, 1050},
                         4500,
                         {{0, 2125, 4410, 1815}},
                         0,
                         6330,
                         1500,
                         {0, 3940}},
        PreviewPlaceCase{
            "APixelFromTheWindow", wide, main_at_right, 4500, {}, 15, 6330, 3975, {20490 - 5430 - 15 - 6330, 1075}},
        PreviewPlaceCase{
            "APixelFromTheShownDialog", narrow, main_narrow, 4500, {colour_above}, 15, 3000, 3975, {4425, 510}},
        PreviewPlaceCase{
            "NowhereFreeTheLeastCovered", narrow, main_narrow, 4500, {colour_above}, 0, 6330, 3975, {1350, 525}},
        PreviewPlaceCase{"LargerThanTheScreenAtItsCorner", narrow, main_narrow, 4500, {}, 0, 9000, 7000, {0, 0}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace zorvik
