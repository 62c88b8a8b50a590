// How a browser of the days of FONT, BLINK and MARQUEE reads an inline
// fragment such as make_tag writes: the page the preview shows, as the pieces
// of text, each with its style, the line breaks, and the settings of each
// marquee; its tags, attributes and character references. How the effects
// move is in core/animation.h. Nothing is drawn here.
#pragma once

#include "core/animation.h"
#include "core/color.h"
#include "core/face_list.h"
#include "core/font_values.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvik {

struct TextStyle {
    std::vector<std::string> faces;          // as the FONT tag lists them, first first (see FaceList)
    GenericFace generic = GenericFace::none; // where no face of the list is there; none: the page's own face
    int size = normal_font_size;
    std::optional<ColorValue> color; // none: the page's text colour
    bool bold = false, italic = false, underline = false;
    bool blink = false;
    int marquee = -1; // index into PreviewPage::marquees, -1 outside any
    bool operator==(const TextStyle &) const = default;
};

// A piece of text in one style, its blanks collapsed as a browser shows
// them, or a line break (BR) with no text.
struct TextRun {
    std::string text;
    TextStyle style;
    bool line_break = false;
    bool operator==(const TextRun &) const = default;
};

struct PreviewPage {
    std::vector<TextRun> runs;
    std::vector<MarqueeSettings> marquees;
};

// The page that `html` gives. Known elements: FONT (COLOR, FACE and SIZE, as
// core/font_values.h and core/face_list.h read them), B, STRONG, I, EM, U,
// BLINK, MARQUEE (DIRECTION, BEHAVIOR, SCROLLAMOUNT, WIDTH) and BR; other
// tags are read and not shown, character references are decoded.
PreviewPage read_page(std::string_view html);

// The same for a text of which only `head` and `tail` are read: `head` is
// read as if the text ended there (an unfinished tag at its end is dropped),
// then `tail` follows with the elements still open.
PreviewPage read_page(std::string_view head, std::string_view tail);

} // namespace zorvik
