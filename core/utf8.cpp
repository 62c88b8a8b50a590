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

// Each unit is looked at once: an ASCII unit starts a check for a run of
// eight, anything else goes straight to its own form.
char *write_utf8(std::u16string_view text, char *out)
{
    const char16_t *in = text.data();
    const char16_t *const end = in + text.size();
    while (in != end) {
        const char16_t c = *in;
        if (c < 0x80) {
            while (std::size_t(end - in) >= run && ascii_run(in)) {
                for (std::size_t k = 0; k < run; ++k)
                    out[k] = char(in[k]);
                out += run;
                in += run;
            }
            if (in != end && *in < 0x80)
                *out++ = char(*in++);
        } else if (c < 0x800) {
            out[0] = char(0xC0 | (c >> 6));
            out[1] = char(0x80 | (c & 0x3F));
            out += 2;
            ++in;
        } else if (!is_surrogate(c)) {
            out[0] = char(0xE0 | (c >> 12));
            out[1] = char(0x80 | ((c >> 6) & 0x3F));
            out[2] = char(0x80 | (c & 0x3F));
            out += 3;
            ++in;
        } else if (is_high(c) && end - in >= 2 && is_low(in[1])) {
            const char32_t code = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(in[1]) - 0xDC00);
            out[0] = char(0xF0 | (code >> 18));
            out[1] = char(0x80 | ((code >> 12) & 0x3F));
            out[2] = char(0x80 | ((code >> 6) & 0x3F));
            out[3] = char(0x80 | (code & 0x3F));
            out += 4;
            in += 2;
        } else {
            *out++ = '?';
            ++in;
        }
    }
    return out;
}

} // namespace zorvik
