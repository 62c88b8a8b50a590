#include "core/tag.h"

#include <initializer_list>
#include <string_view>

namespace zorvik {
namespace {

bool has_white_space(std::string_view text)
{
    constexpr std::string_view ideographic_space = "\u3000";
    return text.find_first_of(" \t") != std::string_view::npos
        || text.find(ideographic_space) != std::string_view::npos;
}

// A browser reads an unquoted attribute value only up to the first blank, so
// a face of several words is quoted; one word stays exactly as typed.
std::string face_fragment(std::string_view face)
{
    if (face.empty() || face == face_placeholder)
        return {};
    std::string fragment = " FACE=";
    if (!has_white_space(face))
        return fragment.append(face);
    fragment += '"';
    for (char c : face) {
        if (c == '"')
            fragment += "&quot;";
        else
            fragment += c;
    }
    fragment += '"';
    return fragment;
}

std::string size_fragment(std::string_view size)
{
    if (size.empty() || size == size_placeholder)
        return {};
    return std::string(" SIZE=").append(size);
}

std::string_view when(Check check, std::string_view text) { return check == Check::on ? text : std::string_view(); }

std::string join(std::initializer_list<std::string_view> pieces)
{
    std::size_t length = 0;
    for (std::string_view piece : pieces)
        length += piece.size();
    std::string joined;
    joined.reserve(length);
    for (std::string_view piece : pieces)
        joined.append(piece);
    return joined;
}

} // namespace

TagFrame tag_frame(const TagInputs &inputs, const TagState &state)
{
    const Motion &motion = state.motion;
    return {
        join({"<FONT", state.color, face_fragment(inputs.face), size_fragment(inputs.size), ">",
              when(inputs.bold, "<B>"), when(inputs.italic, "<I>"), when(inputs.underline, "<U>"),
              motion.open, motion.direction, motion.behaviour, motion.speed, motion.width, motion.open_end}),
        join({motion.close, when(inputs.underline, "</U>"), when(inputs.italic, "</I>"), when(inputs.bold, "</B>"),
              "</FONT>", when(inputs.line_break, "<BR>")}),
    };
}

std::string make_tag(const TagInputs &inputs, const TagState &state)
{
    const TagFrame frame = tag_frame(inputs, state);
    return join({frame.before, inputs.body, frame.after});
}

} // namespace zorvik
