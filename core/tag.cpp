#include "core/tag.h"

#include "core/utf8.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace zorvik {
namespace {

// Blanks as the user sees them: a browser ends an unquoted attribute value at
// a blank, and the ideographic space, though no blank to it, looks like one
// to a user who types it between two words.
std::size_t blank_length(std::string_view text, std::size_t at)
{
    constexpr std::string_view ideographic_space = "\u3000";
    if (text[at] == ' ' || text[at] == '\t' || text[at] == '\f')
        return 1;
    return text.substr(at, ideographic_space.size()) == ideographic_space ? ideographic_space.size() : 0;
}

// Where an unquoted value would be cut short: at a line break or the tag's
// end anywhere, or at a blank with something after it. Blanks before the
// face are skipped by the browser and blanks after it end the value where
// the face ends, so those leave it whole.
bool cut_unquoted(std::string_view text)
{
    if (text.find_first_of("\n\r>") != std::string_view::npos)
        return true;
    bool seen_face = false, blank_after_face = false;
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t blank = blank_length(text, i)) {
            blank_after_face = seen_face;
            i += blank;
            continue;
        }
        if (blank_after_face)
            return true;
        seen_face = true;
        ++i;
    }
    return false;
}

// "Arial Black" or 'Arial Black', typed with its quotes: already one value.
bool is_one_quoted_value(std::string_view text)
{
    if (text.size() < 2 || (text.front() != '"' && text.front() != '\'') || text.back() != text.front())
        return false;
    return text.substr(1, text.size() - 2).find(text.front()) == std::string_view::npos;
}

// A browser skips the blanks before a value; where a face is nothing else,
// it would take the attribute after it (the SIZE) for the face.
bool takes_the_next_attribute(std::string_view face, bool attribute_follows)
{
    return attribute_follows && face.find_first_not_of(" \t\f") == std::string_view::npos;
}

// A face that a browser would cut short, or read together with the SIZE
// after it, is quoted; any other face (one word, blanks alone or at its
// ends, one value the user quoted already) stays exactly as typed.
std::string face_fragment(std::string_view face, bool attribute_follows)
{
    if (face.empty() || face == face_placeholder)
        return {};
    std::string fragment = " FACE=";
    if (is_one_quoted_value(face) || !(cut_unquoted(face) || takes_the_next_attribute(face, attribute_follows)))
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
    const std::string size = size_fragment(inputs.size);
    return {
        join({"<FONT", state.color, face_fragment(inputs.face, !size.empty()), size, ">", when(inputs.bold, "<B>"),
              when(inputs.italic, "<I>"), when(inputs.underline, "<U>"), motion.open, motion.direction,
              motion.behaviour, motion.speed, motion.width, motion.open_end}),
        join({motion.close, when(inputs.underline, "</U>"), when(inputs.italic, "</I>"), when(inputs.bold, "</B>"),
              "</FONT>", when(inputs.line_break, "<BR>")}),
    };
}

std::string make_tag(const TagInputs &inputs, const TagState &state)
{
    const TagFrame frame = tag_frame(inputs, state);
    return join({frame.before, inputs.body, frame.after});
}

std::size_t tag_utf8_bound(const TagFrame &frame, std::size_t body_units)
{
    return frame.before.size() + utf8_size_bound(body_units) + frame.after.size();
}

char *write_tag_utf8(const TagFrame &frame, std::u16string_view body, char *out)
{
    return write_tag_utf8(frame, std::span(&body, 1), out);
}

char *write_tag_utf8(const TagFrame &frame, std::span<const std::u16string_view> body, char *out)
{
    out = std::copy(frame.before.begin(), frame.before.end(), out);
    out = write_utf8(body, out);
    return std::copy(frame.after.begin(), frame.after.end(), out);
}

} // namespace zorvik
