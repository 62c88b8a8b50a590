// The tag being built and the rule that turns the user's choices into the
// HTML text. No window is involved here.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace zorvik {

// A check box's state; only `on` counts as chosen.
enum class Check { off, on, greyed };

// What the main window's controls hold at the moment of the press.
struct TagInputs {
    std::string face;
    std::string size;
    Check bold = Check::off;
    Check italic = Check::off;
    Check underline = Check::off;
    Check line_break = Check::off;
    std::string body;
};

// The seven motion fragments, for example "<MARQUEE", " DIRECTION=left",
// " BEHAVIOR=alternate", " SCROLLAMOUNT=5", " WIDTH=50%", ">", "</MARQUEE>".
struct Motion {
    std::string open, direction, behaviour, speed, width, open_end, close;
    bool operator==(const Motion &) const = default;
};

// What the dialogs chose and what stays from one press to the next.
struct TagState {
    std::string color; // " COLOR=#RRGGBB" or empty
    Motion motion;
    bool operator==(const TagState &) const = default;
};

inline constexpr std::string_view face_placeholder = "テキストの種類";
inline constexpr std::string_view size_placeholder = "ｻｲｽﾞ";

// What stands before and after the body in the tag; `inputs.body` is not
// read. make_tag is before + body + after, so a caller holding a large body
// in another form can write the tag straight into its own buffer.
struct TagFrame {
    std::string before, after;
};
TagFrame tag_frame(const TagInputs &inputs, const TagState &state);

std::string make_tag(const TagInputs &inputs, const TagState &state);

// The tag around a body held as UTF-16 units, written as UTF-8 from `out` on
// in one pass; `out` must hold tag_utf8_bound bytes. Returns the end of what
// was written.
std::size_t tag_utf8_bound(const TagFrame &frame, std::size_t body_units);
char *write_tag_utf8(const TagFrame &frame, std::u16string_view body, char *out);
// The same for a body held in pieces, as the text box holds it.
char *write_tag_utf8(const TagFrame &frame, std::span<const std::u16string_view> body, char *out);

} // namespace zorvik
