/*
 * Checks how set_motion turns the motion dialog's choices into the fragments of a Motion, and
 * which MotionKind it reports. A Motion outlives a single call and an unknown direction or
 * behaviour keeps what was there, so the tests call set_motion several times on one object and the
 * order of those calls matters. The results are compared as joined text, as single fragments, or
 * inside a whole tag from make_tag.
 */
#include "core/motion.h"
#include "core/tag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvik {
namespace {

// The seven motion fragments in tag order, joined: easy to read in a failure.
std::string motion_of(const Motion &m)
{
    // The joined text cannot show which fragment holds a piece, so tests about one fragment read
    // that field itself.
    return m.open + m.direction + m.behaviour + m.speed + m.width + m.open_end + m.close;
}

// The two leading flags are blink and marquee, in this order.
MotionInputs marquee(std::string direction, std::string behaviour, std::string speed, std::string width)
{
    return {false, true, std::move(direction), std::move(behaviour), std::move(speed), std::move(width)};
}

struct MotionCase {
    const char *name;
    MotionInputs inputs;
    std::string expected;
};

// A width is used when the number at its start is above 0 and at most 100, and otherwise becomes
// 100. The number only decides: " 50abc" reads as 50, yet is written as typed with a "%" after it.
// A "%" is left out only when the text already ends in one, so "50%" stays and "50%x" becomes
// "50%x%". The speed is not checked, and the blank typed after "fast" stands before the one that
// WIDTH brings.
const std::vector<MotionCase> kCases = {
    {"MarqueeAtPlaceholdersCarriesOnlyTheDefaultWidth", marquee("方向", "動き", "", ""),
     "<MARQUEE WIDTH=100%></MARQUEE>"},
    {"MarqueeWithEmptyTextsIsLikeThePlaceholders", marquee("", "", "", ""), "<MARQUEE WIDTH=100%></MARQUEE>"},
    {"LeftAlternate", marquee("←", "往復", "10", "50"),
     "<MARQUEE DIRECTION=left BEHAVIOR=alternate SCROLLAMOUNT=10 WIDTH=50%></MARQUEE>"},
    {"RightScroll", marquee("→", "連続", "", "100"), "<MARQUEE DIRECTION=right BEHAVIOR=scroll WIDTH=100%></MARQUEE>"},
    {"Slide", marquee("方向", "止まる", "", "1"), "<MARQUEE BEHAVIOR=slide WIDTH=1%></MARQUEE>"},
    {"SpeedIsCopiedAsTyped", marquee("", "", "fast ", ""), "<MARQUEE SCROLLAMOUNT=fast  WIDTH=100%></MARQUEE>"},
    {"WidthZeroFallsBackToFull", marquee("", "", "", "0"), "<MARQUEE WIDTH=100%></MARQUEE>"},
    {"NegativeWidthFallsBackToFull", marquee("", "", "", "-5"), "<MARQUEE WIDTH=100%></MARQUEE>"},
    // Exactly 100 is kept as typed: only the text shows it, not the number.
    {"WidthOfExactlyHundredIsKeptAsTyped", marquee("", "", "", "100.0"), "<MARQUEE WIDTH=100.0%></MARQUEE>"},
    {"WidthOverHundredFallsBackToFull", marquee("", "", "", "101"), "<MARQUEE WIDTH=100%></MARQUEE>"},
    {"WidthJustOverHundredFallsBackToFull", marquee("", "", "", "100.01"), "<MARQUEE WIDTH=100%></MARQUEE>"},
    {"WidthOfLettersFallsBackToFull", marquee("", "", "", "half"), "<MARQUEE WIDTH=100%></MARQUEE>"},
    {"FullWidthDigitsAreNotANumber", marquee("", "", "", "５０"), "<MARQUEE WIDTH=100%></MARQUEE>"},
    {"WidthIsCopiedAsTypedNotAsRead", marquee("", "", "", " 50abc"), "<MARQUEE WIDTH= 50abc%></MARQUEE>"},
    {"FractionalWidthIsKept", marquee("", "", "", "0.5"), "<MARQUEE WIDTH=0.5%></MARQUEE>"},
    {"WidthWithPercentGetsNoSecondOne", marquee("", "", "", "50%"), "<MARQUEE WIDTH=50%></MARQUEE>"},
    {"WidthWithPercentInsideStillGetsOne", marquee("", "", "", "50%x"), "<MARQUEE WIDTH=50%x%></MARQUEE>"},
    {"BlinkClearsTheMarqueeAttributes", {true, false, "←", "往復", "3", "40"}, "<BLINK></BLINK>"},
    {"BlinkIsTestedBeforeMarquee", {true, true, "←", "往復", "3", "40"}, "<BLINK></BLINK>"},
    {"NeitherOptionClearsEverything", {false, false, "←", "往復", "3", "40"}, ""},
};

// Every case runs on a state left by an earlier marquee, so what a case
// clears and what it keeps both show.
class SetMotionTest : public testing::TestWithParam<MotionCase> {};

TEST_P(SetMotionTest, WritesTheMotionFragments)
{
    Motion motion;
    // Fills all seven fragments, so that the calls after it have something to clear.
    set_motion(marquee("←", "往復", "9", "20"), motion);
    const MotionInputs &inputs = GetParam().inputs;
    const bool keeps = inputs.marquee && !inputs.blink;
    set_motion(marquee("", "", "", ""), motion); // a confirmation that clears direction and behaviour

    const MotionKind kind = set_motion(inputs, motion);

    EXPECT_EQ(motion_of(motion), GetParam().expected);
    // Blink is asked first because it wins when both flags are set, as in
    // BlinkIsTestedBeforeMarquee.
    if (inputs.blink)
        EXPECT_EQ(kind, MotionKind::blink);
    else if (keeps)
        EXPECT_EQ(kind, MotionKind::marquee);
    else
        EXPECT_EQ(kind, MotionKind::none);
}

INSTANTIATE_TEST_SUITE_P(Cases, SetMotionTest, testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SetMotion, UnknownDirectionOrBehaviourKeepsThePreviousFragment)
{
    Motion state;
    set_motion(marquee("→", "止まる", "", ""), state);
    // Neither text is known, though the second begins with a known one: the whole text has to
    // match. Both fragments therefore stay as the call before left them.
    set_motion(marquee("up", "往復ｘ", "", ""), state);
    EXPECT_EQ(state.direction, " DIRECTION=right");
    EXPECT_EQ(state.behaviour, " BEHAVIOR=slide");

    // An empty text and the placeholder are not unknown texts: they clear the fragment.
    set_motion(marquee("", "動き", "", ""), state);
    EXPECT_EQ(state.direction + state.behaviour, "");
    // Keeping the previous fragment now means keeping an empty one.
    set_motion(marquee("up", "down", "", ""), state);
    EXPECT_EQ(state.direction + state.behaviour, "");
}

TEST(SetMotion, BlinkAfterMarqueeForgetsTheKeptDirection)
{
    Motion state;
    set_motion(marquee("←", "連続", "", ""), state);
    set_motion({true, false, "", "", "", ""}, state);
    // The unknown texts would bring back "left" and "scroll" if the blink in between had not
    // emptied both fragments.
    set_motion(marquee("up", "down", "", ""), state);
    EXPECT_EQ(motion_of(state), "<MARQUEE WIDTH=100%></MARQUEE>");
}

TEST(SetMotion, MarqueeTagReadsInAttributeOrderInsideTheFontElement)
{
    Motion state;
    set_motion(marquee("←", "止まる", "7", "80"), state);
    // The state's first member is the colour, left empty here, so FONT has no attributes and only
    // the motion fragments show, inside the underline.
    EXPECT_EQ(make_tag({"", "", Check::off, Check::off, Check::on, Check::off, "hi"}, {"", state}),
              "<FONT><U><MARQUEE DIRECTION=left BEHAVIOR=slide SCROLLAMOUNT=7 WIDTH=80%>hi</MARQUEE></U></FONT>");
}

TEST(ClearMotion, EmptiesTheSevenMotionFragments)
{
    Motion state;
    // This marquee sets every fragment, so none can pass by having been empty before the call.
    set_motion(marquee("←", "止まる", "7", "80"), state);
    clear_motion(state);
    EXPECT_EQ(state, Motion{});
}

} // namespace
} // namespace zorvik
