/*
 * Checks the two forms a colour takes, a packed number with red in the lowest byte and a six-digit
 * code in red, green, blue order, and the ways between them. mix_hex and pack_color start from
 * components, swatch_hex turns a packed number into a code, and the read functions take text a
 * user typed. The palette is compared with a table laid out like the dialog.
 */
#include "core/color.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>

namespace zorvik {
namespace {

struct MixCase {
    int r, g, b;
    const char *code;
};

class MixHexTest : public testing::TestWithParam<MixCase> {};

// The cases include components below 16, which need a leading zero: 10, 171, 205 gives "0AABCD".
TEST_P(MixHexTest, GivesUpperCasePairsInRedGreenBlueOrder)
{
    const MixCase &c = GetParam();
    EXPECT_EQ(mix_hex(c.r, c.g, c.b), c.code);
    // Packing the same components and converting back must agree with the mixer.
    EXPECT_EQ(swatch_hex(pack_color(c.r, c.g, c.b)), c.code);
}

INSTANTIATE_TEST_SUITE_P(Codes, MixHexTest,
                         testing::Values(MixCase{255, 255, 255, "FFFFFF"}, MixCase{0, 0, 0, "000000"},
                                         MixCase{15, 16, 0, "0F1000"}, MixCase{10, 171, 205, "0AABCD"},
                                         MixCase{10, 255, 255, "0AFFFF"}, MixCase{1, 2, 3, "010203"},
                                         MixCase{192, 64, 0, "C04000"}));

// Out-of-range values are clamped, not wrapped: -1 becomes 00, while 256 and 1000 become FF.
// Wrapping would turn 256 into 00, and when packing it would spill into the next colour's byte.
TEST(MixHex, ClampsComponentsOutsideTheSliderRange)
{
    EXPECT_EQ(mix_hex(-1, 256, 1000), "00FFFF");
    EXPECT_EQ(pack_color(-5, 300, 0), 0x00FF00u);
}

TEST(PackColor, PutsRedInTheLowestByte)
{
    EXPECT_EQ(pack_color(255, 0, 0), 255u);
    EXPECT_EQ(pack_color(0, 255, 0), 255u * 256u);
    EXPECT_EQ(pack_color(0, 0, 255), 255u * 65536u);
    // 255 + 128 * 256 is 0x0080FF, which reads backwards next to the code "FF8000".
    EXPECT_EQ(pack_color(255, 128, 0), 0x0080FFu);
}

TEST(SwatchHex, ReordersTheStoredBytesToRedGreenBlue)
{
    EXPECT_EQ(swatch_hex(255), "FF0000");
    EXPECT_EQ(swatch_hex(255u * 65536u), "0000FF");
    EXPECT_EQ(swatch_hex(0xFFFFFFu), "FFFFFF");
    EXPECT_EQ(swatch_hex(0x0080FFu), "FF8000");
    EXPECT_EQ(swatch_hex(0), "000000");
    EXPECT_EQ(swatch_hex(0xFF000000u), "000000"); // the top byte is not part of the colour
}

// The palette as the colour dialog shows it: index and code, row by row.
// clang-format off
constexpr std::pair<int, const char *> paletteRows[4][8] = {
    {{0, "FFFFFF"}, {1, "FFC0C0"}, {2, "FFE0C0"}, {4, "FFFFC0"}, {5, "C0FFC0"}, {6, "C0FFFF"}, {9, "C0C0FF"}, {10, "FFC0FF"}},
    {{3, "C0C0C0"}, {12, "FF8080"}, {14, "FFC080"}, {15, "FFFF80"}, {16, "80FF80"}, {17, "80FFFF"}, {18, "8080FF"}, {19, "FF80FF"}},
    {{7, "808080"}, {11, "FF0000"}, {20, "FF8000"}, {21, "FFFF00"}, {22, "00FF00"}, {23, "00FFFF"}, {24, "0000FF"}, {25, "FF00FF"}},
    {{8, "404040"}, {13, "C00000"}, {26, "C04000"}, {27, "C0C000"}, {28, "00C000"}, {29, "00C0C0"}, {30, "0000C0"}, {31, "C000C0"}},
};
// clang-format on

TEST(Palette, HoldsEachIndexOnceAtItsCellWithItsCode)
{
    // Collects the indices met so far. A repeated one fails at the insert, and the size check at
    // the end shows that the table is as long as the palette.
    std::set<int> seen;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 8; ++column) {
            const auto [index, code] = paletteRows[row][column];
            // Adds the index to the failure messages of this round, since the loop would otherwise
            // not tell which cell was wrong.
            SCOPED_TRACE(index);
            EXPECT_TRUE(seen.insert(index).second);
            EXPECT_EQ(palette[index].row, row);
            EXPECT_EQ(palette[index].column, column);
            EXPECT_EQ(swatch_hex(palette[index].fill), code);
            // swatch_hex ignores the top byte, so the comparison of codes would not notice a stray
            // value there.
            EXPECT_EQ(palette[index].fill >> 24, 0u);
        }
    }
    EXPECT_EQ(seen.size(), palette.size());
}

TEST(Palette, DarkOrangeStoresRedInTheLowestByte)
{
    // Entry 26 is "C04000", stored as 0x0040C0. With the bytes the other way round it would come
    // out as a blue.
    EXPECT_EQ(palette[26].fill, pack_color(192, 64, 0));
    EXPECT_EQ(palette[20].fill, 0x0080FFu);
}

TEST(ColorFragment, IsThePrefixFollowedByTheCode)
{
    EXPECT_EQ(color_fragment("C04000"), " COLOR=#C04000");
    // The prefix " COLOR=#" has 8 characters, counting the leading blank, and the code always adds
    // 6.
    EXPECT_EQ(color_fragment(mix_hex(10, 255, 255)).size(), std::size_t{8 + 6});
}

struct CodeCase {
    const char *name;
    const char *text;
    const char *code; // nullptr: no colour code
};

class ReadColorCodeTest : public testing::TestWithParam<CodeCase> {};

// Runs both readers on the same text: they must accept and refuse the same input, and an accepted
// value must convert back to the same code.
TEST_P(ReadColorCodeTest, ReadsTypedOrPastedCodes)
{
    const CodeCase &c = GetParam();
    const std::optional<std::string> code = read_color_code(c.text);
    const std::optional<ColorValue> value = read_color_value(c.text);
    if (c.code) {
        EXPECT_EQ(code, std::optional<std::string>(c.code)) << c.text;
        // Stops this case when there is no value, because the next line dereferences it.
        ASSERT_TRUE(value) << c.text;
        EXPECT_EQ(swatch_hex(*value), c.code) << c.text;
    } else {
        EXPECT_EQ(code, std::nullopt) << c.text;
        EXPECT_EQ(value, std::nullopt) << c.text;
    }
}

// Three digits count only after a hash, each one doubled: "#1aF" gives "11AAFF", while "1AF" is
// refused. Blanks are dropped around a code but not inside it. The last argument names each test
// after its case, so those names must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadColorCodeTest,
    testing::Values(CodeCase{"SixDigitsWithHash", "#1D486C", "1D486C"}, CodeCase{"SixDigitsBare", "1D486C", "1D486C"},
                    CodeCase{"SmallLetters", "#1d486c", "1D486C"}, CodeCase{"MixedCase", "aBcDeF", "ABCDEF"},
                    CodeCase{"ThreeDigitsDoubled", "#1aF", "11AAFF"}, CodeCase{"ThreeZeros", "#000", "000000"},
                    CodeCase{"PastedWithBlanksAndLineFeed", "  #FF8000\n", "FF8000"},
                    CodeCase{"TabsAround", "\t0affff\t", "0AFFFF"}, CodeCase{"Empty", "", nullptr},
                    CodeCase{"HashAlone", "#", nullptr}, CodeCase{"ThreeDigitsWithoutHash", "1AF", nullptr},
                    CodeCase{"FiveDigits", "#12345", nullptr}, CodeCase{"SevenDigits", "#1234567", nullptr},
                    CodeCase{"FourDigits", "#1234", nullptr}, CodeCase{"NotHexadecimal", "#GG0000", nullptr},
                    CodeCase{"LastDigitNotHexadecimal", "12345G", nullptr}, CodeCase{"BlankInside", "#12 456", nullptr},
                    CodeCase{"TwoHashes", "##123456", nullptr}, CodeCase{"ColourName", "red", nullptr},
                    CodeCase{"FullWidthDigits", "＃１２３４５６", nullptr},
                    CodeCase{"CssFunction", "rgb(1,2,3)", nullptr}),
    [](const testing::TestParamInfo<CodeCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace zorvik
