// Numbers read from text, each reading named for what it reads: the number a
// person types into a dialog, and the numbers of HTML attributes as browsers
// read them. Only ASCII digits count, in every locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zorvik {

constexpr bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// The value of a hexadecimal digit in either case; -1 for any other character.
int hex_digit(char c);

// The digits in `base` (10 or 16) that `text` begins with: their value, held
// at `cap` once it is reached, and how many there are (0: none).
struct DigitRun {
    std::uint32_t value = 0;
    std::size_t length = 0;
};
DigitRun leading_digits(std::string_view text, unsigned base, std::uint32_t cap);

// The number a text begins with, read the same in every locale: leading
// blanks (space, tab), an optional sign, decimal digits with an optional
// fraction and exponent; whatever follows is ignored. A text that does not
// begin with a number reads as 0. A value too large for a double reads as
// infinity, one too small as 0.
double leading_number(std::string_view text);

// A non-negative integer as HTML reads one (SCROLLAMOUNT): leading blanks
// skipped, an optional '+', decimal digits, whatever follows ignored, the
// value held at 1,000,000. Nothing where no digit comes where one belongs
// ("-1", "+", "abc").
std::optional<int> html_non_negative_integer(std::string_view text);

// A length as HTML reads one (WIDTH): leading blanks skipped, decimal digits
// with an optional fraction (the whole part held at 1,000,000), then '%' for
// a share of the page and anything else for pixels. Nothing where no digit
// leads (".5", "abc").
struct HtmlLength {
    double value = 0;
    bool percent = false;
    bool operator==(const HtmlLength &) const = default;
};
std::optional<HtmlLength> html_length(std::string_view text);

} // namespace zorvik
