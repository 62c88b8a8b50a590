/*
 * Checks the timing and the positions of blinking and moving text. The functions are given elapsed
 * time or a step count and return a state, so the tests need no clock and can ask about any moment
 * directly.
 */
#include "core/animation.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zorvik {
namespace {

// Shown for the first half of each second and hidden for the second half; 500 already belongs to
// the hidden half.
TEST(Blink, ShowsAndHidesTheTextOnceASecond)
{
    EXPECT_TRUE(blink_shown(0));
    EXPECT_TRUE(blink_shown(499));
    EXPECT_FALSE(blink_shown(500));
    EXPECT_FALSE(blink_shown(999));
    EXPECT_TRUE(blink_shown(1000));
    EXPECT_FALSE(blink_shown(1500));
}

// Only whole steps count. Eleven in 1000 ms holds for a step of 84 to 90 ms.
TEST(Marquee, StepsAboutTwelveTimesASecond)
{
    EXPECT_EQ(marquee_steps(0), 0);
    EXPECT_EQ(marquee_steps(marquee_step_ms - 1), 0);
    EXPECT_EQ(marquee_steps(marquee_step_ms), 1);
    EXPECT_EQ(marquee_steps(1000), 11);
}

struct OffsetCase {
    const char *name;
    MarqueeDirection direction;
    MarqueeBehaviour behaviour;
    std::vector<std::pair<long long, long long>> offsets; // steps, left edge
};

TEST(Marquee, MovesItsTextByBehaviourAndDirection)
{
    // A box 100 wide, text 40 wide, 10 pixels a step.
    using D = MarqueeDirection;
    using B = MarqueeBehaviour;
    // Scrolling covers box plus text, 100 + 40 = 140 pixels, so step 14 is back at the start.
    // Alternating has 100 - 40 = 60 pixels of room, so it turns at step 6 and is home at step 12.
    const OffsetCase cases[] = {
        {"ScrollLeftGoesRound", D::left, B::scroll, {{0, 100}, {1, 90}, {10, 0}, {13, -30}, {14, 100}, {15, 90}}},
        {"ScrollRightGoesRound", D::right, B::scroll, {{0, -40}, {1, -30}, {10, 60}, {13, 90}, {14, -40}}},
        {"SlideLeftStopsAtTheLeftEdge", D::left, B::slide, {{0, 100}, {5, 50}, {10, 0}, {11, 0}, {500, 0}}},
        {"SlideRightStopsAtTheRightEdge", D::right, B::slide, {{0, -40}, {5, 10}, {10, 60}, {11, 60}, {500, 60}}},
        {"AlternateLeftBouncesInsideTheBox",
         D::left,
         B::alternate,
         {{0, 60}, {3, 30}, {6, 0}, {7, 10}, {12, 60}, {13, 50}}},
        {"AlternateRightBouncesInsideTheBox", D::right, B::alternate, {{0, 0}, {3, 30}, {6, 60}, {7, 50}, {12, 0}}},
    };
    for (const OffsetCase &c : cases) {
        MarqueeSettings marquee;
        marquee.direction = c.direction;
        marquee.behaviour = c.behaviour;
        marquee.amount = 10;
        for (const auto &[steps, left] : c.offsets)
            EXPECT_EQ(marquee_offset(marquee, 100, 40, steps), left) << c.name << " after " << steps;
    }
}

// Compares two moments with each other, so it holds wherever the text stands.
TEST(Marquee, ASpeedOfNoneStandsStill)
{
    MarqueeSettings marquee;
    marquee.amount = 0;
    EXPECT_EQ(marquee_offset(marquee, 100, 40, 0), marquee_offset(marquee, 100, 40, 50));
}

} // namespace
} // namespace zorvik
