// FACE as today's browsers read it, as CSS reads a font-family list, and the
// faces they take for one another because they are made to the same
// measures.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvik {

// The generic families CSS names, which always find a font.
enum class GenericFace { none, serif, sans_serif, monospace, cursive, fantasy };

// The value of the attribute read as CSS reads a font-family list: names
// quoted or written as words (several words one name, joined by one blank),
// separated by commas, and generic families. `names` holds the names before
// the first generic family, which ends the list, since it always finds a
// font.
struct FaceList {
    std::vector<std::string> names;
    GenericFace generic = GenericFace::none;
    bool operator==(const FaceList &) const = default;
};
// Nothing where a browser drops the value and the text keeps the face it had:
// anything in it that is no name, comma or blank (a '>', a '"' that ends no
// quoted name, a number, a '.'), an empty name, or a word CSS keeps for
// itself ("inherit", "initial") as a name.
std::optional<FaceList> read_face_list(std::string_view value);

// Whether two faces are made to the same measures, so that a browser that
// asks for one takes the other ("Arial" and "Liberation Sans", "ＭＳ 明朝" and
// "IPAMincho"): browsers on Linux accept such a face where fontconfig
// offers it for a name it does not have.
bool same_measure_faces(std::string_view a, std::string_view b);

} // namespace zorvik
