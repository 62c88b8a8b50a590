#pragma once

#include <string_view>

namespace zorvik {

// The number a text begins with, read the same in every locale: leading
// blanks (space, tab), an optional sign, decimal digits with an optional
// fraction and exponent; whatever follows is ignored. A text that does not
// begin with a number reads as 0. Only ASCII digits count. A value too large
// for a double reads as infinity, one too small as 0.
double leading_number(std::string_view text);

} // namespace zorvik
