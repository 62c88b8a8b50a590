// Where the windows go, in twips of outer (frame-included) geometry.
#pragma once

namespace zorvik {

struct WindowPlace {
    int left;
    int top;
};

inline constexpr int kStartBottomGap = 400;
inline constexpr int kDialogOverlap = 10;

// The main window at start: its bottom edge 400 above the screen's bottom,
// against the left edge.
constexpr WindowPlace Start_Place(int screen_height, int outer_height)
{
    return {0, screen_height - outer_height - kStartBottomGap};
}

// A dialog above the main window when it fits, overlapping its top edge by 10;
// otherwise below, offset from the main window's top by the dialog's own
// height plus 10.
constexpr WindowPlace Dialog_Place(int owner_left, int owner_top, int dialog_height)
{
    if (owner_top >= dialog_height)
        return {owner_left, owner_top - dialog_height + kDialogOverlap};
    return {owner_left, owner_top + dialog_height + kDialogOverlap};
}

} // namespace zorvik
