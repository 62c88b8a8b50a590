#include "core/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorvik {
namespace {

struct Utf8Case {
    const char *name;
    std::u16string text;
    std::string expected;
};

using namespace std::string_literals;

const std::vector<Utf8Case> kCases = {
    {"Empty", u"", ""},
    {"AsciiAndNul", u"a\0b\x7f"s, "a\0b\x7f"s},
    {"TwoBytes", u"\u00A0\u07FF", "\xC2\xA0\xDF\xBF"},
    {"ThreeBytes", u"日本\uFFFF", "\xE6\x97\xA5\xE6\x9C\xAC\xEF\xBF\xBF"},
    {"SurrogatePair", u"😀", "\xF0\x9F\x98\x80"},
    {"LastPlane", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
    {"LineAndParagraphSeparatorsStay", u"\u2028\u2029", "\xE2\x80\xA8\xE2\x80\xA9"},
    {"BreaksBetweenOthers",
     u"\u2027\u2028\u2029\u202A"
     u"0123456789\u2029",
     "\xE2\x80\xA7\xE2\x80\xA8\xE2\x80\xA9\xE2\x80\xAA"
     "0123456789\xE2\x80\xA9"},
    {"LoneHighSurrogate",
     u"a\xD800"
     u"b",
     "a?b"},
    {"LoneLowSurrogate",
     u"a\xDC00"
     u"b",
     "a?b"},
    {"ReversedPair", u"\xDE00\xD83D", "??"},
    {"HighSurrogateAtTheEnd", u"x\xD83D", "x?"},
    {"TwoHighsThenALow", u"\xD83D\xD83D\xDE00", "?\xF0\x9F\x98\x80"},
    // Long runs of ASCII take a faster path; its edges must not move a unit.
    {"AsciiRunsAroundOthers", u"0123456789é0123456789日012345678😀0123456",
     "0123456789\xC3\xA9"
     "0123456789\xE6\x97\xA5"
     "012345678\xF0\x9F\x98\x80"
     "0123456"},
    {"AsciiRunEndingInALoneSurrogate", u"01234567\xD800", "01234567?"},
};

class Utf8Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, WritesExactlyTheExpectedBytes)
{
    const Utf8Case &c = GetParam();
    const std::size_t size = c.expected.size();
    ASSERT_LE(size, utf8_size_bound(c.text.size()));
    std::string out(size + 1, '#');
    const char *end = write_utf8(c.text, out.data());
    EXPECT_EQ(end - out.data(), std::ptrdiff_t(size));
    EXPECT_EQ(out.substr(0, size), c.expected);
    EXPECT_EQ(out.back(), '#'); // nothing past the expected size
}

// A text held in pieces, as the text box holds its body, is written as the
// whole would be, wherever it is cut: between the halves of a pair too, and
// with empty pieces.
TEST_P(Utf8Test, WritesAnyCutIntoPiecesAsTheWhole)
{
    const Utf8Case &c = GetParam();
    const std::u16string_view text = c.text;
    std::string out(c.expected.size() + 1, '#');
    for (std::size_t first = 0; first <= text.size(); ++first) {
        for (std::size_t second = first; second <= text.size(); ++second) {
            const std::u16string_view pieces[] = {text.substr(0, first), text.substr(first, second - first),
                                                  text.substr(second)};
            const char *end = write_utf8(pieces, out.data());
            ASSERT_EQ(std::string_view(out.data(), std::size_t(end - out.data())), c.expected)
                << "cut at " << first << " and " << second;
            ASSERT_EQ(out.back(), '#');
        }
    }
}

// One character by its code, as the readers of references write it: each
// form at both of its ends.
TEST(Utf8, WritesACodeInItsOwnBytes)
{
    const struct {
        char32_t code;
        std::string_view bytes;
    } cases[] = {
        {0, std::string_view("\0", 1)},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto &c : cases) {
        char out[5] = {'#', '#', '#', '#', '#'};
        const char *end = write_utf8(c.code, out);
        EXPECT_EQ(std::string_view(out, std::size_t(end - out)), c.bytes) << std::hex << std::uint32_t(c.code);
        EXPECT_EQ(out[c.bytes.size()], '#');
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8Test, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Utf8Case> &info) { return info.param.name; });

TEST(Utf8, AcceptsWellFormedTextOnly)
{
    const struct {
        std::string_view text;
        bool well_formed;
    } cases[] = {
        {"", true},
        {"ascii", true},
        {"日本語", true},
        {"😀", true},
        {"\u00a0\U0010FFFF", true},
        {"\xff", false},
        {"\xc3", false},             // cut short
        {"\xc0\xaf", false},         // overlong
        {"\xe0\x80\xaf", false},     // overlong
        {"\xed\xa0\x80", false},     // a surrogate
        {"\xf4\x90\x80\x80", false}, // past U+10FFFF
        {"\xe6\x97x", false},        // a continuation byte missing
        // After runs of ASCII read eight bytes at a time.
        {"0123456789abcdef\xff", false},
        {"0123456\xe6\x97\xa5"
         "89abcdef",
         true},
        {"01234567\xf4\x8f\xbf\xbf", true},
        {"0123456789abcde\xe6\x97", false},
        {"01234567\x80"
         "01234567",
         false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(is_utf8(c.text), c.well_formed) << testing::PrintToString(std::string(c.text));
}

// UTF-8 read in pieces, as a paste comes: one table of bytes and the units
// they read as, each row read whole and cut anywhere.
struct ReadCase {
    const char *name;
    std::string bytes;
    std::u16string units;
};

const std::vector<ReadCase> kReadCases = {
    {"Empty", "", u""},
    {"AsciiAndNul", "a\0b\x7f"s, u"a\0b\x7f"s},
    {"EveryLength", "\xC2\xA0\xE6\x97\xA5\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", u"\u00A0日😀\U0010FFFF"},
    {"LeadingByteOrderMarksAreText",
     "\xEF\xBB\xBF\xEF\xBB\xBF"
     "BOM",
     u"\uFEFF\uFEFFBOM"},
    {"BreaksAreLeftToTheirRule", "a\r\nb\xE2\x80\xA8", u"a\r\nb\u2028"},
    // Every byte outside a well-formed sequence is one U+FFFD, as Qt reads it.
    {"InvalidByte",
     "a\xFF"
     "b",
     u"a\uFFFDb"},
    {"LoneContinuationBytes", "\x80\xBF", u"\uFFFD\uFFFD"},
    {"Overlong", "\xC0\xAF\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"SurrogateBytes",
     "a\xED\xA0\x80"
     "b",
     u"a\uFFFD\uFFFD\uFFFDb"},
    {"PastTheLastCodePoint", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"ContinuationMissing", "\xE6\x97x\xF0\x9F\x98y", u"\uFFFD\uFFFDx\uFFFD\uFFFD\uFFFDy"},
    {"CutShortByTheEnd", "a\xF0\x9F\x98", u"a\uFFFD\uFFFD\uFFFD"},
    {"LeadAfterALead", "\xE6\xE6\x97\xA5", u"\uFFFD日"},
    // Runs of eight ASCII bytes take a faster path; its edges move nothing.
    {"AsciiRunsAroundOthers",
     "0123456789\xC3\xA9"
     "0123456789\xE6\x97\xA5"
     "012345678\xF0\x9F\x98\x80"
     "0123456",
     u"0123456789é0123456789日012345678😀0123456"},
    {"AsciiRunBeforeAnInvalidByte",
     "01234567\x80"
     "01234567",
     u"01234567\uFFFD01234567"},
};

// Reads `pieces` one after another, each into room of exactly its bound.
std::u16string read_pieces(const std::vector<std::string_view> &pieces)
{
    utf8_reader reader;
    std::u16string units;
    for (std::string_view piece : pieces) {
        const std::size_t before = units.size();
        units.resize(before + utf8_reader::units_bound(piece.size()));
        units.resize(std::size_t(reader.read(piece, units.data() + before) - units.data()));
    }
    const std::size_t before = units.size();
    units.resize(before + utf8_reader::units_bound(0));
    units.resize(std::size_t(reader.finish(units.data() + before) - units.data()));
    return units;
}

class Utf8ReadTest : public testing::TestWithParam<ReadCase> {};

// Cut once anywhere, twice anywhere, and into single bytes: always the
// units of the whole, a sequence split by a cut included.
TEST_P(Utf8ReadTest, ReadsAnyCutIntoPiecesAsTheWhole)
{
    const ReadCase &c = GetParam();
    const std::string_view bytes = c.bytes;
    EXPECT_EQ(read_pieces({bytes}), c.units);
    for (std::size_t first = 0; first <= bytes.size(); ++first) {
        for (std::size_t second = first; second <= bytes.size(); ++second) {
            ASSERT_EQ(read_pieces({bytes.substr(0, first), bytes.substr(first, second - first), bytes.substr(second)}),
                      c.units)
                << "cut at " << first << " and " << second;
        }
    }
    std::vector<std::string_view> single;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        single.push_back(bytes.substr(i, 1));
    EXPECT_EQ(read_pieces(single), c.units);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8ReadTest, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<ReadCase> &info) { return info.param.name; });

// Well-formed text reads back as the units it was written from.
TEST(Utf8Read, ReadsWhatWasWritten)
{
    for (const Utf8Case &c : kCases) {
        if (c.expected.find('?') == std::string::npos) {
            EXPECT_EQ(read_pieces({c.expected}), c.text) << c.name;
        }
    }
}

} // namespace
} // namespace zorvik
