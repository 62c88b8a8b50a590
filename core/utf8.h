// UTF-8: the check that bytes are text, and UTF-16 text to UTF-8 bytes in one
// pass, into a buffer sized beforehand, so that a body of many megabytes is
// converted once and never copied again.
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

} // namespace zorvik
