#include "core/line_breaks.h"

#include "core/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zorvik {
namespace {

using namespace std::string_literals;

std::string utf8(std::u16string_view text)
{
    std::string bytes(utf8_size_bound(text.size()), '\0');
    bytes.resize(std::size_t(write_utf8(text, bytes.data()) - bytes.data()));
    return bytes;
}

// One table for both forms the rule is kept in: the command line's bytes and
// the text box's units.
TEST(PastedText, KeepsOneKindOfLineBreakAsTheTextBoxDoes)
{
    const struct {
        std::u16string text, kept;
    } cases[] = {
        {u"a\r\nb", u"a\nb"},
        {u"a\rb", u"a\nb"},
        {u"a\r\r\nb", u"a\n\nb"},
        {u"a\n\rb", u"a\n\nb"},
        {u"end\r", u"end\n"},
        {u"a\u2028b\u2029c", u"a\nb\nc"},
        {u"a\ufdd0b\ufdd1c\ufdd2", u"a\ufdd0b\ufdd1c\ufdd2"}, // noncharacters are text too
        {u"a\0b\tc\v"s, u"a\0b\tc\v"s},
        {u"日本語😀\u00a0", u"日本語😀\u00a0"},
        {u"\ufeff\ufeffBOM", u"\ufeff\ufeffBOM"}, // the body as offered, byte for byte
        {u"→…\u2028\r", u"→…\n\n"},               // E2 leads more than the separators
        {u"\r\n\r\n\r", u"\n\n\n"},
        {u"\r\n\u2029\u2028\r\n", u"\n\n\n\n"},
        {u"a long run of plain text before a break\r\nand after it",
         u"a long run of plain text before a break\nand after it"},
    };
    for (const auto &c : cases) {
        const std::string text = utf8(c.text), kept = utf8(c.kept);
        EXPECT_EQ(pasted_text(text), kept) << text;
        std::string in_place(text);
        make_pasted(in_place);
        EXPECT_EQ(in_place, kept) << text;
        std::u16string units = c.text;
        units.resize(make_pasted(units.data(), units.size()));
        EXPECT_EQ(units, c.kept) << text;
        // Up to the first break the text is kept as it is, and the break is not.
        const auto differs = std::mismatch(c.text.begin(), c.text.end(), c.kept.begin(), c.kept.end()).first;
        EXPECT_EQ(first_break(c.text.data(), c.text.size()), std::size_t(differs - c.text.begin())) << text;
    }
}

// Every short text of the bytes that matter, against the rule read one byte
// at a time.
TEST(PastedText, AgreesWithTheRuleOnEveryShortText)
{
    const auto rule = [](std::string_view text) {
        std::string kept;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const std::string_view rest = text.substr(i);
            if (rest.starts_with("\r\n") || rest.starts_with("\u2028") || rest.starts_with("\u2029")) {
                kept += '\n';
                i += rest[0] == '\r' ? 1 : 2;
            } else {
                kept += rest[0] == '\r' ? '\n' : rest[0];
            }
        }
        return kept;
    };
    constexpr std::string_view alphabet("a\r\n\xE2\x80\xA8\xA9", 7);
    for (std::size_t length = 0; length <= 6; ++length) {
        std::size_t count = 1;
        for (std::size_t i = 0; i < length; ++i)
            count *= alphabet.size();
        for (std::size_t n = 0; n < count; ++n) {
            std::string text;
            for (std::size_t i = 0, rest = n; i < length; ++i, rest /= alphabet.size())
                text += alphabet[rest % alphabet.size()];
            ASSERT_EQ(pasted_text(text), rule(text)) << testing::PrintToString(text);
        }
    }
}

// The rule over a text that comes in pieces, as a paste does: wherever the
// text is cut, the units kept and the line starts noted are those of the
// whole, a CR and the LF after it in two pieces being one break.
TEST(PastedBreaks, KeepsAnyCutIntoPiecesAsTheWholeAndNotesEachLineStart)
{
    const struct {
        std::u16string text, kept;
        std::vector<std::size_t> starts;
    } cases[] = {
        {u"", u"", {}},
        {u"no break at all", u"no break at all", {}},
        {u"a\r\nb", u"a\nb", {2}},
        {u"a\rb\nc", u"a\nb\nc", {2, 4}},
        {u"\r\r\n\n", u"\n\n\n", {1, 2, 3}},
        {u"x\u2028y\u2029", u"x\ny\n", {2, 4}},
        {u"end\r", u"end\n", {4}},
        {u"\n\u2027\u202A\x0B\x0E", u"\n\u2027\u202A\x0B\x0E", {1}}, // neighbours of the breaks stay
        {u"four units\r\nat a time\r\n\r\nthe rest", u"four units\nat a time\n\nthe rest", {11, 21, 22}},
    };
    const auto keep = [](const std::vector<std::u16string_view> &pieces, std::vector<std::size_t> &starts) {
        pasted_breaks breaks;
        std::u16string kept;
        for (std::u16string_view piece : pieces) {
            std::u16string units(piece);
            units.resize(breaks.apply(units.data(), units.size()));
            kept += units;
        }
        EXPECT_EQ(breaks.size(), kept.size());
        starts = breaks.line_starts();
        return kept;
    };
    for (const auto &c : cases) {
        const std::u16string_view text = c.text;
        for (std::size_t first = 0; first <= text.size(); ++first) {
            for (std::size_t second = first; second <= text.size(); ++second) {
                std::vector<std::size_t> starts;
                ASSERT_EQ(
                    keep({text.substr(0, first), text.substr(first, second - first), text.substr(second)}, starts),
                    c.kept)
                    << utf8(c.text) << ", cut at " << first << " and " << second;
                ASSERT_EQ(starts, c.starts) << utf8(c.text) << ", cut at " << first << " and " << second;
            }
        }
    }
}

} // namespace
} // namespace zorvik
