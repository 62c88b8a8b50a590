#include "core/line_breaks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zorvik {

std::string pasted_text(std::string_view text)
{
    std::string result(text);
    make_pasted(result);
    return result;
}

// Only CR and the lead byte E2 of U+2028 and U+2029 can start a break to
// change, so the text between them is found with memchr and moved in one
// piece; a text with neither is not written at all.
void make_pasted(std::string &text)
{
    char *const data = text.data();
    const std::size_t size = text.size();
    const auto next = [&](char c, std::size_t from) {
        const void *found = std::memchr(data + from, c, size - from);
        return found ? std::size_t(static_cast<const char *>(found) - data) : size;
    };
    std::size_t read = 0, written = 0;
    std::size_t cr = next('\r', 0), e2 = next('\xE2', 0);
    for (;;) {
        const std::size_t stop = std::min(cr, e2);
        if (written != read)
            std::memmove(data + written, data + read, stop - read);
        written += stop - read;
        if (stop == size)
            break;
        if (stop == cr) {
            data[written++] = '\n';
            read = stop + (stop + 1 < size && data[stop + 1] == '\n' ? 2 : 1);
            cr = next('\r', read);
        } else {
            // U+2028 and U+2029 are E2 80 A8 and E2 80 A9.
            const bool separator =
                size - stop >= 3 && data[stop + 1] == '\x80' && (data[stop + 2] == '\xA8' || data[stop + 2] == '\xA9');
            data[written++] = separator ? '\n' : data[stop];
            read = stop + (separator ? 3 : 1);
            e2 = next('\xE2', read);
        }
    }
    text.resize(written);
}

namespace {

bool is_break_start(char16_t c) { return c == u'\r' || c == u'\u2028' || c == u'\u2029'; }

bool is_break_or_feed(char16_t c) { return c == u'\n' || is_break_start(c); }

// Whether eight units may hold a break or a line feed: true for every unit
// below U+000E and for U+2028 and U+2029, four lanes of a word at once.
bool may_break(const char16_t *units)
{
    constexpr std::uint64_t ones = 0x0001000100010001u, highs = 0x8000800080008000u;
    std::uint64_t words[2];
    std::memcpy(words, units, sizeof words);
    std::uint64_t found = 0;
    for (const std::uint64_t four : words) {
        const std::uint64_t separators = (four | ones) ^ (ones * 0x2029);
        found |= ((four - ones * 0x0E) & ~four) | ((separators - ones) & ~separators);
    }
    return (found & highs) != 0;
}

const char16_t *next_break_or_feed(const char16_t *in, const char16_t *end)
{
    for (;;) {
        while (end - in >= 8 && !may_break(in))
            in += 8;
        for (const char16_t *const limit = std::min(end, in + 8); in != limit; ++in) {
            if (is_break_or_feed(*in))
                return in;
        }
        if (in == end)
            return end;
    }
}

// The rule over [units, units + size) in place; `after_cr` says that the
// unit before them was a CR, and says on return whether the last one was.
// `note` is told the place just after each line feed left.
template <class Note>
std::size_t apply_rule(char16_t *units, std::size_t size, bool &after_cr, Note note)
{
    if (size == 0)
        return 0;
    const char16_t *in = units;
    const char16_t *const end = units + size;
    if (after_cr && *in == u'\n')
        ++in;
    after_cr = false;
    char16_t *out = units;
    for (;;) {
        const char16_t *const stop = next_break_or_feed(in, end);
        if (out != in)
            std::memmove(out, in, std::size_t(stop - in) * sizeof *in);
        out += stop - in;
        in = stop;
        if (in == end)
            break;
        const char16_t c = *in++;
        *out++ = u'\n';
        note(std::size_t(out - units));
        if (c == u'\r') {
            if (in == end)
                after_cr = true;
            else if (*in == u'\n')
                ++in;
        }
    }
    return std::size_t(out - units);
}

} // namespace

std::size_t first_break(const char16_t *units, std::size_t size)
{
    return std::size_t(std::find_if(units, units + size, is_break_start) - units);
}

// Breaks are rare in a pasted text: the units up to the first one are not
// written at all.
std::size_t make_pasted(char16_t *units, std::size_t size)
{
    const std::size_t first = first_break(units, size);
    bool after_cr = false;
    return first + apply_rule(units + first, size - first, after_cr, [](std::size_t) {});
}

std::size_t pasted_breaks::apply(char16_t *units, std::size_t size)
{
    const std::size_t base = kept;
    const std::size_t left = apply_rule(units, size, after_cr, [&](std::size_t at) { starts.push_back(base + at); });
    kept += left;
    return left;
}

} // namespace zorvik
