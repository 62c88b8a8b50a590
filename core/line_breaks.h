// The text box keeps one kind of line break: CR LF, a lone CR and the Unicode
// line and paragraph separators all become LF; everything else is kept. The
// window applies it to what is pasted or set, the command line to its body.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zorvik {

std::string pasted_text(std::string_view text);
// The same in place, for a body too large to hold twice.
void make_pasted(std::string &text);

// The same over UTF-16 units in place; returns how many units are left.
std::size_t make_pasted(char16_t *units, std::size_t size);
// Where the first unit make_pasted changes stands, or `size`: a caller whose
// text may be shared writes it only from there.
std::size_t first_break(const char16_t *units, std::size_t size);

} // namespace zorvik
