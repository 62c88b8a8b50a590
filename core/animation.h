// How BLINK and MARQUEE move in a browser of their days: a marquee's
// settings, the steps and the blink counted from the moment the effect was
// first shown, and where a marquee's content stands after so many steps.
// Nothing is drawn here.
#pragma once

namespace zorvik {

enum class MarqueeDirection { left, right };
enum class MarqueeBehaviour { scroll, slide, alternate };

struct MarqueeSettings {
    MarqueeDirection direction = MarqueeDirection::left;
    MarqueeBehaviour behaviour = MarqueeBehaviour::scroll;
    int amount = 6;     // pixels a step
    double width = 100; // of the page's width, or pixels
    bool width_is_percent = true;
    bool operator==(const MarqueeSettings &) const = default;
};

inline constexpr int marquee_step_ms = 85; // about 12 steps a second
inline constexpr int blink_period_ms = 1000;

bool blink_shown(long long elapsed_ms);
long long marquee_steps(long long elapsed_ms);

// Where the left edge of a marquee's content stands, relative to its box's
// left edge, after `steps` steps: scroll goes round from beyond one edge to
// beyond the other; slide comes in and stops at the far edge; alternate goes
// back and forth between the two edges.
long long marquee_offset(const MarqueeSettings &marquee, int box_width, int content_width, long long steps);

} // namespace zorvik
