// Colour codes: the six hexadecimal digits of the colour fragment, from the
// mixer's three components or from a swatch's fill, and the palette.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorvik {

// Red in the lowest byte, then green, then blue; the top byte is 0.
using ColorValue = std::uint32_t;

// Components outside 0..255 are clamped, so a code always has six digits.
ColorValue pack_color(int r, int g, int b);
std::string mix_hex(int r, int g, int b);
std::string swatch_hex(ColorValue value);

// A colour code as a person types or pastes it: six hexadecimal digits RRGGBB
// with or without a leading '#', or '#' and three digits, each standing for
// itself twice as in CSS (#1AF is #11AAFF). Either case; blanks around it are
// ignored. Read into the code's six upper-case digits, as mix_hex writes them.
std::optional<std::string> read_color_code(std::string_view text);
// The same read into the colour's value.
std::optional<ColorValue> read_color_value(std::string_view text);

// " COLOR=#" followed by the code.
std::string color_fragment(std::string_view hex);

// One swatch of the palette: its fill and its cell in the four-by-eight grid
// (row and column from 0).
struct Swatch {
    ColorValue fill;
    int row, column;
};

// Indexed by swatch number.
extern const std::array<Swatch, 32> palette;

} // namespace zorvik
