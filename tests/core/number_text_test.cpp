/*
 * Checks four ways of reading a number from the start of a text: leading_number for decimals,
 * leading_digits for a run of digits in a given base, and html_non_negative_integer and
 * html_length for attribute values. They differ on purpose in which blanks, signs, points and
 * exponents they accept, and the tables put the same kinds of text to each. All of them ignore
 * what follows the number; they differ in how they report that there is none.
 */
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace zorvik {
namespace {

struct NumberCase {
    const char *text;
    double value;
};

class LeadingNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(LeadingNumberTest, ReadsTheLeadingDecimalNumber)
{
    EXPECT_DOUBLE_EQ(leading_number(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// Spaces and tabs before the number are skipped, but a line feed or U+3000 ends the reading at 0.
// An exponent counts only with digits after it, so "3e" and "3e+" are 3. "0x10" is the 0 before
// the "x". A text without a number gives 0 too, so a caller cannot tell "abc" from "0".
INSTANTIATE_TEST_SUITE_P(
    Texts, LeadingNumberTest,
    testing::Values(NumberCase{"", 0}, NumberCase{"50", 50}, NumberCase{"50%", 50}, NumberCase{"  \t7", 7},
                    NumberCase{"+8", 8}, NumberCase{"-3", -3}, NumberCase{"2.5", 2.5}, NumberCase{".5", 0.5},
                    NumberCase{"5.", 5}, NumberCase{"1e2", 100}, NumberCase{"1E+2x", 100}, NumberCase{"25e-1", 2.5},
                    NumberCase{"3e", 3}, NumberCase{"3e+", 3}, NumberCase{"4.5.6", 4.5}, NumberCase{"1 0", 1},
                    NumberCase{"abc", 0}, NumberCase{"x5", 0}, NumberCase{"-", 0}, NumberCase{"+.", 0},
                    NumberCase{".", 0}, NumberCase{"e5", 0}, NumberCase{"\n5", 0}, NumberCase{"\u30005", 0},
                    NumberCase{"５０", 0}, NumberCase{"0x10", 0}, NumberCase{"inf", 0}, NumberCase{"nan", 0},
                    NumberCase{"- 5", 0}, NumberCase{"+-5", 0}, NumberCase{"000000000000000000000000000042", 42},
                    NumberCase{"0.0000", 0}, NumberCase{"1e-400", 0}));

TEST(LeadingNumber, HugeValuesReadAsInfinity)
{
    EXPECT_EQ(leading_number("1e400"), std::numeric_limits<double>::infinity());
    // The exponent is too long for a 32-bit integer, so it must be limited and not wrap round, and
    // the sign must survive.
    EXPECT_EQ(leading_number("-1e99999999999999999999"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(leading_number(std::string(400, '9')), std::numeric_limits<double>::infinity());
    EXPECT_EQ(leading_number("0." + std::string(400, '0') + "1"), 0.0);
    // 400 ones are about 1.1e399, and e-10 still leaves 1.1e389, beyond the largest double of
    // about 1.8e308.
    EXPECT_EQ(leading_number(std::string(400, '1') + "e-10"), std::numeric_limits<double>::infinity());
    // More digits than an exponent cap would cover must not turn a tiny value huge.
    EXPECT_EQ(leading_number("1" + std::string(20'000'000, '0') + "e-30000000"), 0.0);
}

TEST(LeadingNumber, IgnoresTheProcessLocale)
{
    // A locale whose decimal separator is a comma must not change the reading.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // setlocale returns null for a locale that is not installed, and then the second is tried. The
    // old name was copied into a string because later calls may overwrite the one setlocale
    // returned.
    const bool switched = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8");
    EXPECT_DOUBLE_EQ(leading_number("2.5"), 2.5);
    EXPECT_DOUBLE_EQ(leading_number("2,5"), 2);
    // The locale belongs to the whole process, so it is put back before GTEST_SKIP, which leaves
    // the test at once.
    std::setlocale(LC_ALL, saved.c_str());
    if (!switched)
        GTEST_SKIP() << "no comma-decimal locale is installed";
}

TEST(LeadingDigits, ReadsTheRunInItsBaseHeldAtTheCap)
{
    // The length counts all digits of the run, leading zeros and those past the cap included:
    // twenty nines give the value 100 and the length 20. A value equal to the cap may thus mean
    // the cap or more, as "100" and "101" show.
    const struct {
        const char *text;
        unsigned base;
        std::uint32_t cap, value;
        std::size_t length;
    } cases[] = {
        {"", 10, 100, 0, 0},
        {"x1", 10, 100, 0, 0},
        {"42;", 10, 100, 42, 2},
        {"0042", 10, 100, 42, 4},
        {"1a", 10, 100, 1, 1},
        {"1aF;", 16, 0x110000, 0x1AF, 3},
        {"100", 10, 100, 100, 3},
        {"101", 10, 100, 100, 3},
        {"99999999999999999999", 10, 100, 100, 20},
        {"fg", 16, 0xFF, 0xF, 1},
        {"110000", 16, 0x110000, 0x110000, 6},
        {"FFFFFFFFFFFF", 16, 0x110000, 0x110000, 12},
        {"５", 10, 100, 0, 0},
    };
    for (const auto &c : cases) {
        const DigitRun run = leading_digits(c.text, c.base, c.cap);
        EXPECT_EQ(run.value, c.value) << c.text << " in base " << c.base;
        EXPECT_EQ(run.length, c.length) << c.text << " in base " << c.base;
    }
}

// SCROLLAMOUNT and WIDTH as browsers read them, which is neither the typed
// number's reading above nor each other's.
TEST(HtmlNumbers, ReadNonNegativeIntegersAndLengths)
{
    // A plus sign is fine for the integer but not for the length. "2.5%" is 2 for one and 2.5
    // percent for the other, and in "20 %" the blank cuts off the percent sign. Neither knows
    // exponents, so "1e2" is 1 where leading_number gives 100.
    const struct {
        const char *text;
        std::optional<int> integer;
        std::optional<HtmlLength> length;
    } cases[] = {
        {"12", 12, HtmlLength{12, false}},
        {" \n\f12px", 12, HtmlLength{12, false}},
        {"+7", 7, std::nullopt},
        {"-7", std::nullopt, std::nullopt},
        {"50%", 50, HtmlLength{50, true}},
        {"2.5%", 2, HtmlLength{2.5, true}},
        {"2.%", 2, HtmlLength{2, true}},
        {"2.5.5", 2, HtmlLength{2.5, false}},
        {"20 %", 20, HtmlLength{20, false}},
        {".5", std::nullopt, std::nullopt},
        {"1e2", 1, HtmlLength{1, false}},
        {"99999999", 1'000'000, HtmlLength{1'000'000, false}},
        {"", std::nullopt, std::nullopt},
        {"速い", std::nullopt, std::nullopt},
        {"\u30005", std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(html_non_negative_integer(c.text), c.integer) << '"' << c.text << '"';
        const std::optional<HtmlLength> length = html_length(c.text);
        EXPECT_EQ(length.has_value(), c.length.has_value()) << '"' << c.text << '"';
        // EXPECT_EQ lets the test go on after a mismatch, so both sides must hold a value before
        // they are read.
        if (length && c.length) {
            EXPECT_DOUBLE_EQ(length->value, c.length->value) << '"' << c.text << '"';
            EXPECT_EQ(length->percent, c.length->percent) << '"' << c.text << '"';
        }
    }
}

} // namespace
} // namespace zorvik
