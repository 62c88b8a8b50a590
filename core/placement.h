// Where the windows go, in twips of outer (frame-included) geometry.
#pragma once

#include <span>

namespace zorvik {

struct WindowPlace {
    int left;
    int top;
};

struct WindowRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    constexpr int right() const { return left + width; }
    constexpr int bottom() const { return top + height; }
};

inline constexpr int start_bottom_gap = 400;
inline constexpr int dialog_overlap = 10;

// The main window at start: its bottom edge 400 above the screen's bottom,
// against the left edge.
constexpr WindowPlace start_place(int screen_height, int outer_height)
{
    return {0, screen_height - outer_height - start_bottom_gap};
}

// A dialog above the main window when it fits, overlapping its top edge by 10;
// otherwise below, offset from the main window's top by the dialog's own
// height plus 10.
constexpr WindowPlace dialog_place(int owner_left, int owner_top, int dialog_height)
{
    if (owner_top >= dialog_height)
        return {owner_left, owner_top - dialog_height + dialog_overlap};
    return {owner_left, owner_top + dialog_height + dialog_overlap};
}

// The preview, `width` × `height`, wholly on `screen` (the free part of the
// screen that holds the main window), covering neither the main window
// (`owner`) nor any of `shown` (the dialogs on the screen), `gap` away from
// each, so that windows placed to the nearest pixel never touch. Beside the main
// window and the column its dialogs open in (`column_width` from its left
// edge): to the right, else to the left, its bottom edge level with the main
// window's as far as the screen allows. Where neither side has room, above
// the main window, else below it, clear of the dialogs: its left edge at the
// main window's as far as the screen allows, else beside a dialog. Where
// nothing fits, the first of those places that covers least; a preview
// larger than the screen keeps its top left corner on it.
WindowPlace preview_place(const WindowRect &screen, const WindowRect &owner, int column_width,
                          std::span<const WindowRect> shown, int gap, int width, int height);

} // namespace zorvik
