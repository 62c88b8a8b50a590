#include "core/number_text.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace zorvik {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

} // namespace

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
    for (; pos < text.size() && is_digit(text[pos]); ++pos, ++digits) {
        if (text[pos] != '0')
            significant = true;
        if (significant)
            ++order;
    }
    if (pos < text.size() && text[pos] == '.') {
        std::size_t after = pos + 1;
        for (; after < text.size() && is_digit(text[after]); ++after, ++digits) {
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
        for (; after < text.size() && is_digit(text[after]); ++after, ++exponent_digits) {
            if (exponent < 1'000'000'000'000'000)
                exponent = exponent * 10 + (text[after] - '0');
        }
        if (exponent_digits > 0) {
            pos = after;
            order += exponent_negative ? -exponent : exponent;
        }
    }

    double value = 0.0;
    const char *first = text.data() + start;
    const auto [end, error] = std::from_chars(first, text.data() + pos, value);
    if (error == std::errc::result_out_of_range)
        value = order > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    else if (error != std::errc{} || end == first)
        return 0.0;
    return negative ? -value : value;
}

} // namespace zorvik
