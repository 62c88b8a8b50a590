/*
 * Holds the readers of old HTML font sizes and colours to tables of texts and expected values,
 * where std::nullopt stands for a text that gives no value. Pixel sizes are checked by their
 * order, with only size 3 tied to a number.
 */
#include "core/font_values.h"

#include <gtest/gtest.h>

#include <optional>

namespace zorvik {
namespace {

struct SizeCase {
    const char *text;
    std::optional<int> size;
};

TEST(ReadFontSize, ReadsSizesAsBrowsersDo)
{
    // A sign makes the number relative to 3: "+1" gives 4, "-1" gives 2, and "+9" comes to 12,
    // which is held at 7.
    const SizeCase cases[] = {
        {"1", 1},
        {"3", 3},
        {"7", 7},
        {"0", 1},
        {"8", 7},
        {"99999999999", 7},
        {"+1", 4},
        {"+4", 7},
        {"+9", 7},
        {"-2", 1},
        {"-1", 2},
        {"+0", 3},
        {" 5", 5},
        {"5px", 5},
        {"2.5", 2},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"- 1", std::nullopt},
        {"ｻｲｽﾞ", std::nullopt},
        {"５", std::nullopt},
    };
    for (const SizeCase &c : cases)
        EXPECT_EQ(read_font_size(c.text), c.size) << c.text;
}

TEST(FontSizePixels, GrowsFromSmallestToLargestWithThreeNormal)
{
    EXPECT_EQ(font_size_pixels(3), 16);
    for (int size = 2; size <= 7; ++size)
        EXPECT_GT(font_size_pixels(size), font_size_pixels(size - 1)) << size;
    EXPECT_EQ(font_size_pixels(0), font_size_pixels(1));
    EXPECT_EQ(font_size_pixels(9), font_size_pixels(7));
}

struct ColorCase {
    const char *text;
    std::optional<ColorValue> color;
};

TEST(ReadLegacyColor, ReadsCodesNamesAndOtherTexts)
{
    // "#FF00" is filled up with zeros to FF, 00, 00. "#123456789" splits into 123, 456 and 789,
    // and the first two digits of each are kept. In "chucknorris" the letters that are no hex
    // digits count as 0.
    const ColorCase cases[] = {
        {"#FF8000", pack_color(255, 128, 0)},
        {"#1d486c", pack_color(0x1D, 0x48, 0x6C)},
        {"FF8000", pack_color(255, 128, 0)},
        {"#F80", pack_color(255, 136, 0)},
        {"red", pack_color(255, 0, 0)},
        {" Navy ", pack_color(0, 0, 128)},
        {"#FF00", pack_color(255, 0, 0)},
        {"chucknorris", pack_color(0xC0, 0, 0)},
        {"#123456789", pack_color(0x12, 0x45, 0x78)},
        {"", std::nullopt},
        {"transparent", std::nullopt},
    };
    for (const ColorCase &c : cases)
        EXPECT_EQ(read_legacy_color(c.text), c.color) << c.text;
}

} // namespace
} // namespace zorvik
