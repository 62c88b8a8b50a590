// What the readers of HTML and CSS share: their blanks, ASCII letters in
// either case (names are compared so, in any locale), and a character given
// by its code.
#pragma once

#include <string>
#include <string_view>

namespace zorvik {

constexpr bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
std::string ascii_lowered(std::string_view text);

// HTML's blanks, which are CSS's too: space, tab, LF, CR and FF.
constexpr bool is_html_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
// `text` without the blanks it begins with.
std::string_view skip_html_spaces(std::string_view text);
// `text` without the blanks at either end.
std::string_view html_trimmed(std::string_view text);

// Appends, as UTF-8, the character a reference or an escape names by its
// code, as HTML and CSS read one: U+FFFD for NUL, a surrogate or anything
// past U+10FFFF.
void append_character(std::string &out, char32_t code);

} // namespace zorvik
