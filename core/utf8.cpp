#include "core/utf8.h"

namespace zorvik {
namespace {

constexpr bool is_high(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
constexpr bool is_low(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

} // namespace

std::size_t utf8_size(std::u16string_view text)
{
    std::size_t size = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (c < 0x80)
            size += 1;
        else if (c < 0x800)
            size += 2;
        else if (is_high(c) && i + 1 < n && is_low(text[i + 1])) {
            size += 4;
            ++i;
        } else if (is_high(c) || is_low(c))
            size += 1;
        else
            size += 3;
    }
    return size;
}

char *write_utf8(std::u16string_view text, char *out)
{
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (c < 0x80) {
            *out++ = char(c);
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (is_high(c) && i + 1 < n && is_low(text[i + 1])) {
            const char32_t code = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[++i]) - 0xDC00);
            *out++ = char(0xF0 | (code >> 18));
            *out++ = char(0x80 | ((code >> 12) & 0x3F));
            *out++ = char(0x80 | ((code >> 6) & 0x3F));
            *out++ = char(0x80 | (code & 0x3F));
        } else if (is_high(c) || is_low(c)) {
            *out++ = '?';
        } else {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace zorvik
