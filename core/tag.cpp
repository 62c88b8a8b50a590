#include "core/tag_state.h"

#include <initializer_list>
#include <string_view>

namespace zorvik {
namespace {

constexpr int kChecked = 1;

bool has_white_space(std::string_view text)
{
    constexpr std::string_view ideographic_space = "\u3000";
    return text.find_first_of(" \t") != std::string_view::npos
        || text.find(ideographic_space) != std::string_view::npos;
}

// A browser reads an unquoted attribute value only up to the first blank, so
// a face of several words is quoted; one word stays exactly as typed.
std::string face_fragment(const std::string &face)
{
    if (!has_white_space(face))
        return " FACE=" + face;
    std::string fragment = " FACE=\"";
    fragment.reserve(fragment.size() + face.size() + 1);
    for (char c : face) {
        if (c == '"')
            fragment += "&quot;";
        else
            fragment += c;
    }
    fragment += '"';
    return fragment;
}

void set_pair(bool on, std::string &open, std::string &close, const char *open_text,
              const char *close_text)
{
    open = on ? open_text : "";
    close = on ? close_text : "";
}

} // namespace

std::string Make_Tag(const TagInputs &inputs, TagState &state)
{
    state.ff = inputs.face.empty() || inputs.face == kFacePlaceholder ? std::string()
                                                                       : face_fragment(inputs.face);
    state.fs = inputs.size.empty() || inputs.size == kSizePlaceholder ? std::string()
                                                                       : " SIZE=" + inputs.size;
    set_pair(inputs.bold == kChecked, state.ba, state.bz, "<B>", "</B>");
    set_pair(inputs.italic == kChecked, state.ia, state.iz, "<I>", "</I>");
    set_pair(inputs.underline == kChecked, state.ua, state.uz, "<U>", "</U>");
    state.br = inputs.line_break == kChecked ? "<BR>" : "";

    const std::initializer_list<std::string_view> pieces = {
        "<FONT", state.fc, state.ff, state.fs, ">",
        state.ba, state.ia, state.ua, state.ma, state.md, state.mb, state.ms, state.mw, state.mm,
        inputs.body,
        state.mz, state.uz, state.iz, state.bz, "</FONT>", state.br,
    };
    std::size_t length = 0;
    for (std::string_view piece : pieces)
        length += piece.size();
    std::string tag;
    tag.reserve(length);
    for (std::string_view piece : pieces)
        tag.append(piece);
    return tag;
}

} // namespace zorvik
