#include "core/utf8.h"

#include <cstdint>
#include <cstring>

namespace zorvik {
namespace {

constexpr bool is_high(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
constexpr bool is_low(char16_t c) { return c >= 0xDC00 && c < 0xE000; }
constexpr bool is_surrogate(char16_t c) { return c >= 0xD800 && c < 0xE000; }

// Most bodies are mostly ASCII: such runs go eight units at a time.
constexpr std::size_t run = 8;

bool ascii_run(const char16_t *units)
{
    std::uint64_t words[2];
    std::memcpy(words, units, sizeof words);
    return ((words[0] | words[1]) & 0xFF80FF80FF80FF80u) == 0;
}

} // namespace

std::size_t utf8_size(std::u16string_view text)
{
    std::size_t size = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (!is_surrogate(c))
            size += 1 + (c >= 0x80) + (c >= 0x800);
        else if (is_high(c) && i + 1 < n && is_low(text[i + 1])) {
            size += 4;
            ++i;
        } else
            size += 1;
    }
    return size;
}

namespace {

template <bool breaks_as_lf>
char *write(std::u16string_view text, char *out)
{
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        while (i + run <= n && ascii_run(text.data() + i)) {
            for (std::size_t k = 0; k < run; ++k)
                out[k] = char(text[i + k]);
            out += run;
            i += run;
        }
        if (i == n)
            break;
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
        } else if (breaks_as_lf && (c == 0x2028 || c == 0x2029)) {
            *out++ = '\n';
        } else {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

char *write_utf8(std::u16string_view text, char *out) { return write<false>(text, out); }

char *write_utf8_breaks_as_lf(std::u16string_view text, char *out) { return write<true>(text, out); }

} // namespace zorvik
