/*
 * Checks leading_number, which reads a decimal number from the start of a text and ignores what
 * follows it. The table covers ordinary and malformed texts, and the two tests after it the ends
 * of the double range and independence from the process locale.
 */
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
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

// Blanks and tabs before the number are skipped, but a line feed or ideographic space is not. An
// exponent counts only if it has digits, so "3e+" reads as 3. A text with no number gives 0, which
// a caller cannot tell from a real zero.
INSTANTIATE_TEST_SUITE_P(
    Texts, LeadingNumberTest,
    testing::Values(NumberCase{"", 0}, NumberCase{"50", 50}, NumberCase{"50%", 50}, NumberCase{"  \t7", 7},
                    NumberCase{"+8", 8}, NumberCase{"-3", -3}, NumberCase{"2.5", 2.5}, NumberCase{".5", 0.5},
                    NumberCase{"5.", 5}, NumberCase{"1e2", 100}, NumberCase{"1E+2x", 100},
                    NumberCase{"25e-1", 2.5}, NumberCase{"3e", 3}, NumberCase{"3e+", 3}, NumberCase{"4.5.6", 4.5},
                    NumberCase{"1 0", 1}, NumberCase{"abc", 0}, NumberCase{"x5", 0}, NumberCase{"-", 0},
                    NumberCase{"+.", 0}, NumberCase{".", 0}, NumberCase{"e5", 0}, NumberCase{"\n5", 0},
                    NumberCase{"\u30005", 0}, NumberCase{"５０", 0}, NumberCase{"0x10", 0},
                    NumberCase{"inf", 0}, NumberCase{"nan", 0}, NumberCase{"- 5", 0}, NumberCase{"+-5", 0},
                    NumberCase{"000000000000000000000000000042", 42}, NumberCase{"0.0000", 0},
                    NumberCase{"1e-400", 0}));

TEST(LeadingNumber, HugeValuesReadAsInfinity)
{
    EXPECT_EQ(leading_number("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(leading_number("-1e99999999999999999999"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(leading_number(std::string(400, '9')), std::numeric_limits<double>::infinity());
    EXPECT_EQ(leading_number("0." + std::string(400, '0') + "1"), 0.0);
    // About 1.1e399 before the exponent and 1.1e389 after it, still far above the largest double.
    EXPECT_EQ(leading_number(std::string(400, '1') + "e-10"), std::numeric_limits<double>::infinity());
    // More digits than an exponent cap would cover must not turn a tiny value huge.
    EXPECT_EQ(leading_number("1" + std::string(20'000'000, '0') + "e-30000000"), 0.0);
}

TEST(LeadingNumber, IgnoresTheProcessLocale)
{
    // A locale whose decimal separator is a comma must not change the reading.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale returns null and changes nothing, so the second name is tried only when
    // the first is not installed.
    const bool switched = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8");
    EXPECT_DOUBLE_EQ(leading_number("2.5"), 2.5);
    EXPECT_DOUBLE_EQ(leading_number("2,5"), 2);
    // Restored before the skip, which returns from the test at once; otherwise later tests would
    // run under the changed locale.
    std::setlocale(LC_ALL, saved.c_str());
    if (!switched)
        GTEST_SKIP() << "no comma-decimal locale is installed";
}

} // namespace
} // namespace zorvik
