#include "core/web_text.h"

#include "core/utf8.h"

namespace zorvik {

std::string ascii_lowered(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = ascii_lower(c);
    return out;
}

std::string_view skip_html_spaces(std::string_view text)
{
    while (!text.empty() && is_html_space(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string_view html_trimmed(std::string_view text)
{
    text = skip_html_spaces(text);
    while (!text.empty() && is_html_space(text.back()))
        text.remove_suffix(1);
    return text;
}

void append_character(std::string &out, char32_t code)
{
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    char bytes[4];
    out.append(bytes, write_utf8(code, bytes));
}

} // namespace zorvik
