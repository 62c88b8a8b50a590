/*
 * Turns elapsed milliseconds into the blink's visibility and a marquee's position by integer
 * arithmetic alone, keeping no state between calls.
 */
#include "core/animation.h"

#include <algorithm>

namespace zorvik {

bool blink_shown(long long elapsed_ms)
{
    // The remainder keeps the dividend's sign: -1 gives -1, which becomes 999 below, in the hidden
    // half.
    const long long phase = elapsed_ms % blink_period_ms;
    return (phase < 0 ? phase + blink_period_ms : phase) < blink_period_ms / 2;
}

long long marquee_steps(long long elapsed_ms) { return std::max(0LL, elapsed_ms) / marquee_step_ms; }

long long marquee_offset(const MarqueeSettings &marquee, int box_width, int content_width, long long steps)
{
    const long long w = box_width, c = content_width;
    const long long travelled = std::max(0LL, steps) * std::max(0, marquee.amount);
    const bool left = marquee.direction == MarqueeDirection::left;
    switch (marquee.behaviour) {
    case MarqueeBehaviour::scroll: {
        // From just beyond the near edge until it has left by the far one.
        const long long span = w + c;
        const long long along = span > 0 ? travelled % span : 0;
        return left ? w - along : -c + along;
    }
    case MarqueeBehaviour::slide: return left ? std::max(w - travelled, 0LL) : std::min(-c + travelled, w - c);
    case MarqueeBehaviour::alternate: {
        const long long low = std::min(0LL, w - c), high = std::max(0LL, w - c);
        const long long range = high - low;
        // Equal widths leave no distance to cover, and the remainder below would divide by zero.
        if (range == 0)
            return low;
        // One cycle is there and back: widths 100 and 40 give range 60, so 66 pixels travelled
        // fold to 54 and a left marquee stands at 6.
        const long long t = travelled % (2 * range);
        const long long along = t <= range ? t : 2 * range - t;
        return left ? high - along : low + along;
    }
    }
    return 0;
}

} // namespace zorvik
