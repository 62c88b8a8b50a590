/*
 * Checks the arithmetic that places windows, using plain integers and no real window. Dialogs go
 * above or below their owner, the start window near the bottom left, and the preview to the right.
 */
#include "core/placement.h"

#include <gtest/gtest.h>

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

// Above, the top is the owner's top less the dialog's height plus 10: 10000 - 2100 + 10 = 7910.
// That needs an owner's top no smaller than the height. At 2099 against 2100 the dialog goes below
// instead, at 2099 + 2100 + 10 = 4209.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogPlaceTest,
    testing::Values(DialogPlaceCase{"Above", 0, 10000, 2100, {0, 7910}},
                    DialogPlaceCase{"TopEqualToHeightStillAbove", 150, 2100, 2100, {150, 10}},
                    DialogPlaceCase{"OneTwipShortGoesBelow", 150, 2099, 2100, {150, 4209}},
                    DialogPlaceCase{"AtTheScreenTopGoesBelow", 30, 0, 1335, {30, 1345}},
                    DialogPlaceCase{"BelowUsesTheDialogsHeightNotTheOwners", -45, 300, 1000, {-45, 1310}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StartPlace, BottomEdgeSits400AboveTheScreensBottomAtTheLeft)
{
    const WindowPlace place = start_place(12000, 1080);
    EXPECT_EQ(place.left, 0);
    EXPECT_EQ(place.top, 12000 - 1080 - 400);
}

TEST(PreviewPlace, StandsRightOfTheOwnerAndTheDialogsWithoutGoingAboveTheScreen)
{
    struct Case {
        int owner_left, owner_top, clear_width, owner_height, preview_height;
        WindowPlace expected;
    };
    // Left is the owner's left plus the clear width. Level bottom edges give 10000 + 1100 - 5000 =
    // 6100; where that sum is negative, as in 0 + 1100 - 1101 = -1, the owner's top is used.
    const Case cases[] = {
        {0, 10000, 5400, 1100, 5000, {5400, 6100}}, // bottom edges level
        {300, 10000, 5400, 1100, 1100, {5700, 10000}},
        {0, 2000, 5400, 1100, 5000, {5400, 2000}}, // near the top: tops level
        {0, 0, 5400, 1100, 1101, {5400, 0}},
    };
    for (const Case &c : cases) {
        const WindowPlace place =
            preview_place(c.owner_left, c.owner_top, c.clear_width, c.owner_height, c.preview_height);
        EXPECT_EQ(place.left, c.expected.left);
        EXPECT_EQ(place.top, c.expected.top);
    }
}

} // namespace
} // namespace zorvik
