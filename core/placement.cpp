/*
 * Finds a spot for the preview by listing candidate places in order of preference and trying each
 * in turn. The first that lies on the screen and covers nothing is returned at once. Every other
 * one is pushed back onto the screen and measured by the area it covers, and the smallest area
 * wins if no candidate fits as it stands.
 */
#include "core/placement.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace zorvik {
namespace {

// The start of a span of `size` at `wanted`, moved as little as it takes to
// lie within [low, high); its low end wins where it cannot.
constexpr int held_within(int wanted, int size, int low, int high)
{
    // In [0, 1000), a span of 300 wanted at 900 moves to 700; one of 1200 would move to -200, so
    // the low end holds it at 0.
    return std::max(low, std::min(wanted, high - size));
}

// Strict on both sides: spans that merely touch do not cross, which agrees with overlap giving 0
// for shared edges.
constexpr bool across(const WindowRect &a, int left, int width) { return a.left < left + width && left < a.right(); }

constexpr long long overlap(const WindowRect &a, const WindowRect &b)
{
    const long long wide = std::min(a.right(), b.right()) - std::max(a.left, b.left);
    const long long high = std::min(a.bottom(), b.bottom()) - std::max(a.top, b.top);
    return wide > 0 && high > 0 ? wide * high : 0;
}

} // namespace

WindowPlace preview_place(const WindowRect &screen, const WindowRect &owner, int column_width,
                          std::span<const WindowRect> shown, int gap, int width, int height)
{
    const auto widened = [gap](const WindowRect &window) {
        return WindowRect{window.left - gap, window.top - gap, window.width + 2 * gap, window.height + 2 * gap};
    };
    // Windows are grown by the gap on every side, so the tests below need only ask for zero
    // overlap to keep the distance.
    const WindowRect around = widened(owner);
    std::vector<WindowRect> kept{around};
    std::vector<int> lefts{held_within(owner.left, width, screen.left, screen.right())};
    for (const WindowRect &window : shown) {
        kept.push_back(widened(window));
        lefts.push_back(kept.back().right());
        lefts.push_back(kept.back().left - width);
    }

    std::vector<WindowPlace> places;
    const int beside_top = held_within(owner.bottom() - height, height, screen.top, screen.bottom());
    places.push_back({owner.left + std::max(column_width, owner.width) + gap, beside_top});
    places.push_back({owner.left - gap - width, beside_top});
    // Above or below: at the main window's left edge, else beside a dialog
    // that stands in the way.
    for (const bool above : {true, false}) {
        for (const int left : lefts) {
            // Starts at the main window's edge and moves out past each window that crosses this
            // span. With the grown main window's top at 4900 and a dialog's at 2900, a preview
            // 2000 high gets its top at 900.
            int edge = above ? around.top : around.bottom();
            for (const WindowRect &window : kept) {
                if (across(window, left, width))
                    edge = above ? std::min(edge, window.top) : std::max(edge, window.bottom());
            }
            places.push_back({left, above ? edge - height : edge});
        }
    }

    // Where kept windows overlap each other, the shared part counts once for each of them.
    const auto covered = [&kept](const WindowRect &preview) {
        long long area = 0;
        for (const WindowRect &window : kept)
            area += overlap(preview, window);
        return area;
    };
    WindowPlace best = places.front();
    long long least = std::numeric_limits<long long>::max();
    for (const WindowPlace &place : places) {
        const WindowRect preview{place.left, place.top, width, height};
        const bool on_screen = preview.left >= screen.left && preview.top >= screen.top
                               && preview.right() <= screen.right() && preview.bottom() <= screen.bottom();
        if (on_screen && covered(preview) == 0)
            return place;
        // Moving a place onto the screen may put it over a window, so the area is measured after
        // the move.
        const WindowRect held{held_within(place.left, width, screen.left, screen.right()),
                              held_within(place.top, height, screen.top, screen.bottom()), width, height};
        // The strict comparison keeps the earlier place when two cover equally much. Even an area
        // of 0 does not end the search here, since a later place may fit without being moved.
        if (const long long area = covered(held); area < least) {
            least = area;
            best = {held.left, held.top};
        }
    }
    return best;
}

} // namespace zorvik
