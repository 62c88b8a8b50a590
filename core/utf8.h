// UTF-8: the check that bytes are text, UTF-16 text to UTF-8 bytes in one
// pass, into a buffer sized beforehand, so that a body of many megabytes is
// converted once and never copied again, and UTF-8 bytes read into UTF-16 as
// they come, piece by piece.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace zorvik {

// Well-formed UTF-8 only: no overlong form, no surrogate, nothing past
// U+10FFFF, no sequence cut short.
bool is_utf8(std::string_view text);

// Writes `text` as UTF-8 from `out` on and returns the end of what it wrote.
// A surrogate without its partner has no UTF-8 form; it is written as '?',
// as Qt writes it.
char *write_utf8(std::u16string_view text, char *out);
// The same for a text held in pieces: a pair split between two pieces is
// written whole.
char *write_utf8(std::span<const std::u16string_view> pieces, char *out);

// Writes the one to four bytes of `code`, a Unicode scalar value (at most
// U+10FFFF, no surrogate), from `out` on and returns the end of what it wrote.
char *write_utf8(char32_t code, char *out);

// No text of `units` UTF-16 units takes more bytes than this, so a buffer of
// this size can be written in one pass without counting first.
constexpr std::size_t utf8_size_bound(std::size_t units) { return 3 * units; }

// UTF-8 that comes in pieces, which may cut a sequence anywhere, read into
// UTF-16 units as each piece comes: the units are those of the whole text
// read at once. Every byte that is not part of a well-formed sequence becomes
// one U+FFFD, as Qt reads such bytes; a leading U+FEFF is text like any other.
class utf8_reader {
public:
    // No piece gives more units than this: each byte gives at most one, and
    // a sequence the piece before cut short is finished or replaced here.
    static constexpr std::size_t units_bound(std::size_t piece) { return piece + max_held; }

    // Writes the units of the next piece from `out` on and returns the end
    // of what it wrote.
    char16_t *read(std::string_view piece, char16_t *out);
    // After the last piece: a sequence cut short by the end of the text, one
    // U+FFFD for each of its bytes.
    char16_t *finish(char16_t *out);

private:
    static constexpr std::size_t max_held = 3;
    unsigned char held[max_held] = {};
    std::size_t held_count = 0;
};

} // namespace zorvik
