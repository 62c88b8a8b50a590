// Where the windows go, in twips of outer (frame-included) geometry.
#pragma once

namespace zorvik {

struct WindowPlace {
    int left;
    int top;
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

// The preview to the right of the main window and of where the dialogs open
// above or below it (`clear_width` from the main window's left edge), its
// bottom edge level with the main window's; level with its top instead where
// the preview would reach above the screen.
constexpr WindowPlace preview_place(int owner_left, int owner_top, int clear_width, int owner_height,
                                    int preview_height)
{
    const int top = owner_top + owner_height - preview_height;
    return {owner_left + clear_width, top >= 0 ? top : owner_top};
}

} // namespace zorvik
