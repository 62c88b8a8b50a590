/*
 * Decides from two neighbouring characters alone whether a line may break between them; '-' and
 * '?' have their own exception lists, and other characters allow a break only before an opening
 * bracket.
 */
#include "core/browser_breaks.h"

#include "core/number_text.h"
#include "core/web_text.h"

#include <string_view>

namespace zorvik {

bool browser_breaks_between(char before, char after)
{
    // As measured in Chromium, whose rule for ASCII differs from Unicode's.
    if (before == '-')
        return after != '$' && after != '!' && after != ')' && after != ',' && after != '.' && after != '/'
               && after != ':' && after != ';' && after != '?' && after != ']' && after != '}'
               && !is_ascii_digit(after);
    if (before == '?')
        return after != '!' && after != '"' && after != '\'' && after != ')' && after != ',' && after != '.'
               && after != '/' && after != ':' && after != ';' && after != '?' && after != ']' && after != '}';
    // '>' before '<' passes all the tests, while a letter, a digit or '/' holds the bracket, so
    // "T<" and "/<" stay whole.
    const std::string_view opening = "(<[{", no_break_before_opening = "$'(/<@[^_`{";
    return opening.find(after) != std::string_view::npos && !is_ascii_letter(before) && !is_ascii_digit(before)
           && no_break_before_opening.find(before) == std::string_view::npos;
}

} // namespace zorvik
