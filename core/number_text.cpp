/*
 * Turns the start of a text into a number, for dialog fields and HTML attribute values. The HTML
 * readings share leading_digits, which counts the digits apart from their value, so that a caller
 * can tell a missing number from a zero. leading_number goes its own way: it walks the text to
 * find where the number ends, keeping its decimal order as it goes, and only then hands that
 * stretch to from_chars.
 */
#include "core/number_text.h"

#include "core/web_text.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

namespace zorvik {
namespace {

// Small enough for the held value to convert to int, and to double exactly.
constexpr std::uint32_t html_number_cap = 1'000'000;

} // namespace

int hex_digit(char c)
{
    if (is_ascii_digit(c))
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The length goes on counting after the value reaches the cap, so a caller can step over the whole
// run. The product is formed in 64 bits, where a 32-bit cap times the base cannot wrap. "12ab"
// gives 12 with length 2 in base 10, but 4779 with length 4 in base 16.
DigitRun leading_digits(std::string_view text, unsigned base, std::uint32_t cap)
{
    DigitRun run;
    std::uint64_t value = 0;
    for (; run.length < text.size(); ++run.length) {
        const int digit = hex_digit(text[run.length]);
        if (digit < 0 || unsigned(digit) >= base)
            break;
        value = std::min<std::uint64_t>(cap, value * base + unsigned(digit));
    }
    run.value = std::uint32_t(value);
    return run;
}

double leading_number(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;

    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::size_t start = pos; // from_chars takes no '+', so the sign stays outside

    // The decimal order of the first significant digit, kept to tell overflow
    // from underflow when from_chars reports a value out of range.
    long long order = 0;
    bool significant = false;
    std::size_t digits = 0;
    // Whole digits raise the order from the first non-zero one on; zeros after the point lower it
    // while no other digit has come. "0123" gives 3, "0.05" gives -1.
    for (; pos < text.size() && is_ascii_digit(text[pos]); ++pos, ++digits) {
        if (text[pos] != '0')
            significant = true;
        if (significant)
            ++order;
    }
    if (pos < text.size() && text[pos] == '.') {
        std::size_t after = pos + 1;
        for (; after < text.size() && is_ascii_digit(text[after]); ++after, ++digits) {
            if (significant)
                continue;
            if (text[after] != '0')
                significant = true;
            else
                --order;
        }
        if (digits > 0)
            pos = after;
    }
    // Returns before the sign is applied, so "-0" reads as plain 0.
    if (digits == 0 || !significant)
        return 0.0;

    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::size_t after = pos + 1;
        bool exponent_negative = false;
        if (after < text.size() && (text[after] == '+' || text[after] == '-')) {
            exponent_negative = text[after] == '-';
            ++after;
        }
        // Saturates far above any digit count a text in memory can have, so
        // the order's sign stays right.
        long long exponent = 0;
        std::size_t exponent_digits = 0;
        for (; after < text.size() && is_ascii_digit(text[after]); ++after, ++exponent_digits) {
            if (exponent < 1'000'000'000'000'000)
                exponent = exponent * 10 + (text[after] - '0');
        }
        // An 'e' without digits after it stays outside the number: "2em" reads as 2.
        if (exponent_digits > 0) {
            pos = after;
            order += exponent_negative ? -exponent : exponent;
        }
    }

    double value = 0.0;
    const char *first = text.data() + start;
    const auto [end, error] = std::from_chars(first, text.data() + pos, value);
    // "1e400" has order 1 + 400 and becomes infinity; "1e-400" has order 1 - 400 and becomes 0.
    if (error == std::errc::result_out_of_range)
        value = order > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    else if (error != std::errc{} || end == first)
        return 0.0;
    return negative ? -value : value;
}

std::optional<int> html_non_negative_integer(std::string_view text)
{
    text = skip_html_spaces(text);
    if (text.starts_with('+'))
        text.remove_prefix(1);
    const DigitRun digits = leading_digits(text, 10, html_number_cap);
    if (digits.length == 0)
        return std::nullopt;
    return int(digits.value);
}

std::optional<HtmlLength> html_length(std::string_view text)
{
    text = skip_html_spaces(text);
    const DigitRun whole = leading_digits(text, 10, html_number_cap);
    if (whole.length == 0)
        return std::nullopt;
    std::size_t i = whole.length;
    HtmlLength length{double(whole.value)};
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && is_ascii_digit(text[i]); ++i, scale /= 10)
            length.value += (text[i] - '0') * scale;
    }
    // Only a '%' right after the digits counts: "12.5%" is 12 + 5 × 0.1 percent, while "50 %" is
    // 50 pixels.
    length.percent = i < text.size() && text[i] == '%';
    return length;
}

} // namespace zorvik
