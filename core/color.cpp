#include "core/color.h"

#include "core/number_text.h"

#include <algorithm>

namespace zorvik {
namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

// Components are slider positions; anything outside 0..255 is clamped so
// that a code always has exactly two digits per component.
int component(int value) { return std::clamp(value, 0, 255); }

// High half first, so a byte below 16 keeps its leading zero: 10 is written "0A".
void append_pair(std::string &code, unsigned byte)
{
    code += hex_digits[(byte >> 4) & 0xF];
    code += hex_digits[byte & 0xF];
}

constexpr Swatch swatch(ColorValue rrggbb, int row, int column)
{
    // The table is written as colour codes (RRGGBB); a fill stores red lowest.
    const ColorValue r = (rrggbb >> 16) & 0xFF, g = (rrggbb >> 8) & 0xFF, b = rrggbb & 0xFF;
    // 0xFF8000 splits into r = 0xFF, g = 0x80, b = 0 and is stored as 0x0080FF.
    return {r | (g << 8) | (b << 16), row, column};
}

// What a person types or a paste brings around a code; a form feed is neither.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::optional<ColorValue> read_components(std::string_view text)
{
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    const bool hash = text.starts_with('#');
    if (hash)
        text.remove_prefix(1);
    // Three digits are read only after '#': without it they are too easily a
    // code cut short.
    const std::size_t per_component = text.size() == 6 ? 2 : hash && text.size() == 3 ? 1 : 0;
    // Zero marks a length that is not accepted, such as five digits, or three without '#'.
    if (per_component == 0)
        return std::nullopt;
    int component[3];
    for (std::size_t i = 0; i < 3; ++i) {
        // With one digit per component both indices are the same, so the digit counts twice: the 1
        // of "#1AF" gives 1 * 16 + 1 = 17.
        const int high = hex_digit(text[i * per_component]);
        const int low = hex_digit(text[i * per_component + per_component - 1]);
        // A blank or sign between the digits gives -1 and rejects the whole text; the test must
        // come before the arithmetic.
        if (high < 0 || low < 0)
            return std::nullopt;
        component[i] = high * 16 + low;
    }
    return pack_color(component[0], component[1], component[2]);
}

} // namespace

std::optional<std::string> read_color_code(std::string_view text)
{
    const std::optional<ColorValue> value = read_components(text);
    return value ? std::optional(swatch_hex(*value)) : std::nullopt;
}

std::optional<ColorValue> read_color_value(std::string_view text) { return read_components(text); }

std::string color_fragment(std::string_view hex) { return std::string(" COLOR=#").append(hex); }

ColorValue pack_color(int r, int g, int b)
{
    return static_cast<ColorValue>(component(r)) + 256u * static_cast<ColorValue>(component(g))
           + 65536u * static_cast<ColorValue>(component(b));
}

std::string mix_hex(int r, int g, int b)
{
    std::string code;
    code.reserve(6);
    for (int value : {r, g, b})
        append_pair(code, static_cast<unsigned>(component(value)));
    return code;
}

std::string swatch_hex(ColorValue value)
{
    // The value stores red lowest; the code reads red first.
    return mix_hex(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// The order is the swatch numbering, not the grid's: number 3 sits at row 1, column 0. Moving an
// entry renumbers swatches even if its cell stays the same.
const std::array<Swatch, 32> palette = {
    swatch(0xFFFFFF, 0, 0), swatch(0xFFC0C0, 0, 1), swatch(0xFFE0C0, 0, 2), swatch(0xC0C0C0, 1, 0),
    swatch(0xFFFFC0, 0, 3), swatch(0xC0FFC0, 0, 4), swatch(0xC0FFFF, 0, 5), swatch(0x808080, 2, 0),
    swatch(0x404040, 3, 0), swatch(0xC0C0FF, 0, 6), swatch(0xFFC0FF, 0, 7), swatch(0xFF0000, 2, 1),
    swatch(0xFF8080, 1, 1), swatch(0xC00000, 3, 1), swatch(0xFFC080, 1, 2), swatch(0xFFFF80, 1, 3),
    swatch(0x80FF80, 1, 4), swatch(0x80FFFF, 1, 5), swatch(0x8080FF, 1, 6), swatch(0xFF80FF, 1, 7),
    swatch(0xFF8000, 2, 2), swatch(0xFFFF00, 2, 3), swatch(0x00FF00, 2, 4), swatch(0x00FFFF, 2, 5),
    swatch(0x0000FF, 2, 6), swatch(0xFF00FF, 2, 7), swatch(0xC04000, 3, 2), swatch(0xC0C000, 3, 3),
    swatch(0x00C000, 3, 4), swatch(0x00C0C0, 3, 5), swatch(0x0000C0, 3, 6), swatch(0xC000C0, 3, 7),
};

} // namespace zorvik
