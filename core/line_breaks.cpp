#include "core/line_breaks.h"

#include <algorithm>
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

} // namespace

std::size_t first_break(const char16_t *units, std::size_t size)
{
    return std::size_t(std::find_if(units, units + size, is_break_start) - units);
}

// Breaks are rare in a pasted text: the units up to the first one are not
// written at all.
std::size_t make_pasted(char16_t *units, std::size_t size)
{
    char16_t *const end = units + size;
    char16_t *out = units + first_break(units, size);
    const char16_t *in = out;
    while (in != end) {
        const char16_t c = *in++;
        if (c == u'\r') {
            *out++ = u'\n';
            if (in != end && *in == u'\n')
                ++in;
        } else {
            *out++ = is_break_start(c) ? u'\n' : c;
        }
    }
    return std::size_t(out - units);
}

} // namespace zorvik
