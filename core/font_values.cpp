/*
 * Reads the SIZE and COLOR values of FONT leniently, so that most malformed text still gives a
 * result. A size is an optional sign and digits, held to the valid range. A colour is tried as a
 * name, then as a code, then by the legacy rule; the order matters because that last step accepts
 * whatever the earlier ones leave.
 */
#include "core/font_values.h"

#include "core/number_text.h"
#include "core/web_text.h"

#include <algorithm>
#include <array>
#include <string>

namespace zorvik {
namespace {

struct NamedColor {
    std::string_view name;
    ColorValue rgb; // written RRGGBB
};
constexpr std::array<NamedColor, 17> named_colors = {{
    {"black", 0x000000},
    {"silver", 0xC0C0C0},
    {"gray", 0x808080},
    {"white", 0xFFFFFF},
    {"maroon", 0x800000},
    {"red", 0xFF0000},
    {"purple", 0x800080},
    {"fuchsia", 0xFF00FF},
    {"green", 0x008000},
    {"lime", 0x00FF00},
    {"olive", 0x808000},
    {"yellow", 0xFFFF00},
    {"navy", 0x000080},
    {"blue", 0x0000FF},
    {"teal", 0x008080},
    {"aqua", 0x00FFFF},
    {"orange", 0xFFA500},
}};

} // namespace

std::optional<int> read_font_size(std::string_view text)
{
    text = skip_html_spaces(text);
    int sign = 0;
    if (text.starts_with('+') || text.starts_with('-')) {
        sign = text.front() == '+' ? 1 : -1;
        text.remove_prefix(1);
    }
    const DigitRun digits = leading_digits(text, 10, 100);
    if (digits.length == 0)
        return std::nullopt;
    long long value = digits.value;
    // "+1" gives 4, and "-5" gives -2, which the clamp raises to 1; an unsigned "0" also ends as
    // 1.
    if (sign != 0)
        value = normal_font_size + sign * value;
    return int(std::clamp<long long>(value, 1, 7));
}

int font_size_pixels(int size)
{
    constexpr int pixels[] = {10, 13, 16, 18, 24, 32, 48};
    // The clamp keeps the index within the table whatever size is given.
    return pixels[std::clamp(size, 1, 7) - 1];
}

std::optional<ColorValue> read_legacy_color(std::string_view text)
{
    text = html_trimmed(text);
    if (text.empty())
        return std::nullopt;
    const std::string name = ascii_lowered(text);
    if (name == "transparent")
        return std::nullopt;
    for (const NamedColor &named : named_colors) {
        // The table is written with red highest but ColorValue keeps it lowest, so the parts are
        // repacked.
        if (name == named.name)
            return pack_color(int(named.rgb >> 16), int((named.rgb >> 8) & 0xFF), int(named.rgb & 0xFF));
    }
    // A code reads as the colour dialog reads it: the short #RGB too, which
    // the rule below would read otherwise.
    if (const std::optional<ColorValue> code = read_color_value(text))
        return code;

    // One character per code point; a character beyond the first 65536 counts
    // as two zeros, as it did in the browsers' sixteen-bit strings.
    std::string digits;
    for (std::size_t i = 0; i < text.size() && digits.size() < 128;) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (c >= 0xF0)
            digits += "00";
        else
            digits += hex_digit(char(c)) >= 0 || (i == 0 && c == '#') ? char(c) : '0';
        i += length;
    }
    // A character that adds two zeros to 127 digits makes 129.
    digits.resize(std::min<std::size_t>(digits.size(), 128));
    if (!digits.empty() && digits[0] == '#')
        digits.erase(0, 1);
    // "grass" becomes 00a00, is padded to 00a000 and so reads as the colour 00A000; a lone "#"
    // becomes three zeros, black.
    while (digits.empty() || digits.size() % 3 != 0)
        digits += '0';
    std::size_t length = digits.size() / 3;
    std::array<std::string, 3> parts;
    for (std::size_t k = 0; k < 3; ++k)
        parts[k] = digits.substr(k * length, length);
    if (length > 8) {
        for (std::string &part : parts)
            part.erase(0, length - 8);
        length = 8;
    }
    // Zeros that lead all three parts are dropped together, which keeps the parts in proportion:
    // "001002003" splits into 001, 002 and 003 and gives 010203, where the first two digits of
    // each part would have given black.
    while (length > 2 && parts[0][0] == '0' && parts[1][0] == '0' && parts[2][0] == '0') {
        for (std::string &part : parts)
            part.erase(0, 1);
        --length;
    }
    int component[3];
    // A part may be a single digit, which is not doubled: "abc" gives 0A0B0C, whereas "#abc" has
    // already been read as a code.
    for (std::size_t k = 0; k < 3; ++k)
        component[k] = int(leading_digits(std::string_view(parts[k]).substr(0, 2), 16, 0xFF).value);
    return pack_color(component[0], component[1], component[2]);
}

} // namespace zorvik
