#include "core/utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace zorvik {
namespace {

constexpr bool is_high(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
constexpr bool is_low(char16_t c) { return c >= 0xDC00 && c < 0xE000; }
constexpr bool is_surrogate(char16_t c) { return c >= 0xD800 && c < 0xE000; }

// Most bodies are mostly ASCII: such runs go eight units at a time.
constexpr std::size_t run = 8;

// Reads sixteen bytes, so the caller must have eight units left. The mask covers bits 7 to 15 of
// each unit: 0x007F passes, 0x0080 and 0x3042 do not.
bool ascii_run(const char16_t *units)
{
    std::uint64_t words[2];
    std::memcpy(words, units, sizeof words);
    return ((words[0] | words[1]) & 0xFF80FF80FF80FF80u) == 0;
}

// The forms of UTF-8 by their length, for a code known to take that many
// bytes: the conversion of a whole text knows it from the unit's range.
char *write_two(char32_t code, char *out)
{
    out[0] = char(0xC0 | (code >> 6));
    out[1] = char(0x80 | (code & 0x3F));
    return out + 2;
}

char *write_three(char32_t code, char *out)
{
    out[0] = char(0xE0 | (code >> 12));
    out[1] = char(0x80 | ((code >> 6) & 0x3F));
    out[2] = char(0x80 | (code & 0x3F));
    return out + 3;
}

char *write_four(char32_t code, char *out)
{
    out[0] = char(0xF0 | (code >> 18));
    out[1] = char(0x80 | ((code >> 12) & 0x3F));
    out[2] = char(0x80 | ((code >> 6) & 0x3F));
    out[3] = char(0x80 | (code & 0x3F));
    return out + 4;
}

// For each lead byte: the length of its sequence (0: not a lead byte) and the
// range of the byte after it, which rules out overlong forms, surrogates and
// anything past U+10FFFF.
struct Lead {
    unsigned char length, low, high;
};
constexpr std::array<Lead, 256> leads = [] {
    std::array<Lead, 256> table{};
    for (int b = 0xC2; b <= 0xDF; ++b)
        table[std::size_t(b)] = {2, 0x80, 0xBF};
    for (int b = 0xE0; b <= 0xEF; ++b)
        table[std::size_t(b)] = {3, 0x80, 0xBF};
    // E0 80 80 would be an overlong form of U+0000, and ED A0 80 would be the surrogate U+D800.
    table[0xE0].low = 0xA0;
    table[0xED].high = 0x9F;
    for (int b = 0xF0; b <= 0xF4; ++b)
        table[std::size_t(b)] = {4, 0x80, 0xBF};
    table[0xF0].low = 0x90;
    table[0xF4].high = 0x8F;
    return table;
}();

// What the bytes from `p` on hold, `p` being no ASCII byte: the length of
// the well-formed sequence they start, 0 where none starts there, and -1
// where the bytes up to `end` could begin one that `end` cut short.
int sequence_at(const unsigned char *p, const unsigned char *end)
{
    const Lead lead = leads[*p];
    if (lead.length == 0)
        return 0;
    const std::size_t have = std::size_t(end - p);
    if (have >= 2 && (p[1] < lead.low || p[1] > lead.high))
        return 0;
    for (std::size_t k = 2; k < lead.length && k < have; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return 0;
    }
    return have < lead.length ? -1 : lead.length;
}

char16_t *write_sequence(const unsigned char *p, int length, char16_t *out)
{
    if (length == 2) {
        *out++ = char16_t((p[0] & 0x1F) << 6 | (p[1] & 0x3F));
    } else if (length == 3) {
        *out++ = char16_t((p[0] & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
    } else {
        const char32_t code = char32_t((p[0] & 0x07) << 18 | (p[1] & 0x3F) << 12 | (p[2] & 0x3F) << 6 | (p[3] & 0x3F));
        *out++ = char16_t(0xD800 + ((code - 0x10000) >> 10));
        *out++ = char16_t(0xDC00 + (code & 0x3FF));
    }
    return out;
}

constexpr char16_t replacement = 0xFFFD;

} // namespace

bool is_utf8(std::string_view text)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const auto *const end = p + text.size();
    while (p < end) {
        // ASCII runs eight bytes at a time.
        std::uint64_t word;
        while (end - p >= 8 && (std::memcpy(&word, p, 8), (word & 0x8080808080808080u) == 0))
            p += 8;
        while (p < end && *p < 0x80)
            ++p;
        if (p == end)
            break;
        const Lead lead = leads[*p];
        // The length is compared with what is left before p[1] is read, so a sequence cut short at
        // the end is refused without reading past it.
        if (lead.length == 0 || end - p < lead.length || p[1] < lead.low || p[1] > lead.high)
            return false;
        for (int k = 2; k < lead.length; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
        }
        p += lead.length;
    }
    return true;
}

char *write_utf8(char32_t code, char *out)
{
    if (code < 0x80) {
        *out = char(code);
        return out + 1;
    }
    return code < 0x800 ? write_two(code, out) : code < 0x10000 ? write_three(code, out) : write_four(code, out);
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
            out = write_two(c, out);
            ++in;
        } else if (!is_surrogate(c)) {
            out = write_three(c, out);
            ++in;
        } else if (is_high(c) && end - in >= 2 && is_low(in[1])) {
            out = write_four(0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(in[1]) - 0xDC00), out);
            in += 2;
        } else {
            *out++ = '?';
            ++in;
        }
    }
    return out;
}

char *write_utf8(std::span<const std::u16string_view> pieces, char *out)
{
    char16_t pending = 0;
    for (std::u16string_view chars : pieces) {
        if (chars.empty())
            continue;
        // An empty piece was skipped above, so a pair may span it. If the front is no low
        // surrogate, only the pending unit is passed on, which becomes '?', and the front stays in
        // the piece.
        if (pending) {
            const char16_t pair[] = {pending, chars.front()};
            const bool joins = is_low(chars.front());
            out = write_utf8(std::u16string_view(pair, joins ? 2 : 1), out);
            if (joins)
                chars.remove_prefix(1);
            pending = 0;
        }
        if (!chars.empty() && is_high(chars.back())) {
            pending = chars.back();
            chars.remove_suffix(1);
        }
        out = write_utf8(chars, out);
    }
    // No piece is left to complete the pair, so this writes '?'.
    if (pending)
        out = write_utf8(std::u16string_view(&pending, 1), out);
    return out;
}

char16_t *utf8_reader::read(std::string_view piece, char16_t *out)
{
    const auto *p = reinterpret_cast<const unsigned char *>(piece.data());
    const auto *const end = p + piece.size();
    if (held_count > 0) {
        // The bytes held and the first of this piece, read as one: a
        // sequence that begins among the held bytes ends within three more.
        unsigned char joined[max_held + 3];
        const std::size_t taken = std::min<std::size_t>(3, piece.size());
        std::memcpy(joined, held, held_count);
        if (taken > 0)
            std::memcpy(joined + held_count, p, taken);
        const unsigned char *const joined_end = joined + held_count + taken;
        const unsigned char *at = joined;
        while (at < joined + held_count) {
            const int length = sequence_at(at, joined_end);
            if (length < 0) {
                // Still cut short: this piece was too short to finish it.
                held_count = std::size_t(joined_end - at);
                std::memmove(held, at, held_count);
                return out;
            }
            if (length == 0) {
                *out++ = replacement;
                ++at;
            } else {
                out = write_sequence(at, length, out);
                at += length;
            }
        }
        p += at - (joined + held_count);
        held_count = 0;
    }
    while (p != end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            // Sixteen bytes at a time, then eight, then one by one.
            std::uint64_t words[2];
            while (end - p >= 16 && (std::memcpy(words, p, 16), ((words[0] | words[1]) & 0x8080808080808080u) == 0)) {
                for (std::size_t k = 0; k < 2 * run; ++k)
                    out[k] = p[k];
                out += 2 * run;
                p += 2 * run;
            }
            while (end - p >= 8 && (std::memcpy(words, p, 8), (words[0] & 0x8080808080808080u) == 0)) {
                for (std::size_t k = 0; k < run; ++k)
                    out[k] = p[k];
                out += run;
                p += run;
            }
            while (p != end && *p < 0x80)
                *out++ = *p++;
            continue;
        }
        // Two and three bytes, all of Japanese text but its ASCII, straight.
        const Lead lead = leads[b];
        if (end - p >= 3 && lead.length == 3 && p[1] >= lead.low && p[1] <= lead.high && (p[2] & 0xC0) == 0x80) {
            out = write_sequence(p, 3, out);
            p += 3;
            continue;
        }
        if (end - p >= 2 && lead.length == 2 && (p[1] & 0xC0) == 0x80) {
            out = write_sequence(p, 2, out);
            p += 2;
            continue;
        }
        const int length = sequence_at(p, end);
        if (length < 0) {
            held_count = std::size_t(end - p);
            std::memcpy(held, p, held_count);
            break;
        }
        if (length == 0) {
            *out++ = replacement;
            ++p;
        } else {
            out = write_sequence(p, length, out);
            p += length;
        }
    }
    return out;
}

char16_t *utf8_reader::finish(char16_t *out)
{
    for (; held_count > 0; --held_count)
        *out++ = replacement;
    return out;
}

} // namespace zorvik
