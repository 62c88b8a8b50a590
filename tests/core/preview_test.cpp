#include "core/preview.h"

#include "core/motion.h"
#include "core/tag.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zorvik {

void PrintTo(const FaceList &list, std::ostream *out)
{
    for (const std::string &name : list.names)
        *out << '[' << name << "] ";
    *out << "generic " << int(list.generic);
}

namespace {

struct SizeCase {
    const char *text;
    std::optional<int> size;
};

TEST(ReadFontSize, ReadsSizesAsBrowsersDo)
{
    const SizeCase cases[] = {
        {"1", 1},     {"3", 3},     {"7", 7},     {"0", 1},      {"8", 7},        {"99999999999", 7},
        {"+1", 4},    {"+4", 7},    {"+9", 7},    {"-2", 1},     {"-1", 2},       {"+0", 3},
        {" 5", 5},    {"5px", 5},   {"2.5", 2},   {"abc", std::nullopt}, {"", std::nullopt},
        {"+", std::nullopt}, {"- 1", std::nullopt}, {"ｻｲｽﾞ", std::nullopt}, {"５", std::nullopt},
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
    const ColorCase cases[] = {
        {"#FF8000", pack_color(255, 128, 0)}, {"#1d486c", pack_color(0x1D, 0x48, 0x6C)},
        {"FF8000", pack_color(255, 128, 0)},  {"#F80", pack_color(255, 136, 0)},
        {"red", pack_color(255, 0, 0)},       {" Navy ", pack_color(0, 0, 128)},
        {"#FF00", pack_color(255, 0, 0)}, {"chucknorris", pack_color(0xC0, 0, 0)},
        {"#123456789", pack_color(0x12, 0x45, 0x78)}, {"", std::nullopt}, {"transparent", std::nullopt},
    };
    for (const ColorCase &c : cases)
        EXPECT_EQ(read_legacy_color(c.text), c.color) << c.text;
}

TextStyle styled(void (*change)(TextStyle &))
{
    TextStyle style;
    change(style);
    return style;
}

struct PageCase {
    const char *name;
    TagInputs inputs;
    std::string color; // six digits or empty
    MotionInputs motion;
    std::vector<TextRun> runs;
};

class ReadPageTest : public testing::TestWithParam<PageCase> {};

TEST_P(ReadPageTest, ShowsWhatTheTagSays)
{
    const PageCase &c = GetParam();
    TagState state;
    if (!c.color.empty())
        state.color = color_fragment(c.color);
    set_motion(c.motion, state.motion);
    const std::string html = make_tag(c.inputs, state);
    EXPECT_EQ(read_page(html).runs, c.runs) << html;
}

TagInputs body(std::string text, void (*change)(TagInputs &) = [](TagInputs &) {})
{
    TagInputs inputs{std::string(face_placeholder), std::string(size_placeholder), Check::off, Check::off,
                     Check::off, Check::off, std::move(text)};
    change(inputs);
    return inputs;
}

const TextRun lineBreak{{}, {}, true};

INSTANTIATE_TEST_SUITE_P(
    Tags, ReadPageTest,
    testing::Values(
        PageCase{"Plain", body("こんにちは"), "", {}, {{"こんにちは", {}}}},
        PageCase{"EmptyBodyShowsNothing", body(""), "", {}, {}},
        PageCase{"Colour", body("x"), "1D486C", {},
                 {{"x", styled([](TextStyle &s) { s.color = pack_color(0x1D, 0x48, 0x6C); })}}},
        PageCase{"BoldItalicUnderline",
                 body("x", [](TagInputs &i) { i.bold = i.italic = i.underline = Check::on; }), "", {},
                 {{"x", styled([](TextStyle &s) { s.bold = s.italic = s.underline = true; })}}},
        PageCase{"GreyedCountsAsOff", body("x", [](TagInputs &i) { i.bold = Check::greyed; }), "", {}, {{"x", {}}}},
        PageCase{"SizeAbsolute", body("x", [](TagInputs &i) { i.size = "6"; }), "", {},
                 {{"x", styled([](TextStyle &s) { s.size = 6; })}}},
        PageCase{"SizeRelative", body("x", [](TagInputs &i) { i.size = "-2"; }), "", {},
                 {{"x", styled([](TextStyle &s) { s.size = 1; })}}},
        PageCase{"SizeNotASizeKeepsNormal", body("x", [](TagInputs &i) { i.size = "大"; }), "", {}, {{"x", {}}}},
        PageCase{"FaceOfOneWord", body("x", [](TagInputs &i) { i.face = "Arial"; }), "", {},
                 {{"x", styled([](TextStyle &s) { s.faces = {"Arial"}; })}}},
        PageCase{"FaceWithBlankQuoted", body("x", [](TagInputs &i) { i.face = "ＭＳ ゴシック"; }), "", {},
                 {{"x", styled([](TextStyle &s) { s.faces = {"ＭＳ ゴシック"}; })}}},
        PageCase{"FaceList", body("x", [](TagInputs &i) { i.face = "Nowhere,Arial"; }), "", {},
                 {{"x", styled([](TextStyle &s) { s.faces = {"Nowhere", "Arial"}; })}}},
        PageCase{"FaceListWithTheTagsEndIsDropped",
                 body("x", [](TagInputs &i) { i.face = "Foo>Bar, Liberation Mono"; }), "", {}, {{"x", {}}}},
        PageCase{"DroppedFaceListKeepsTheFaceAround",
                 body("<FONT FACE='Foo&quot;Bar, Arial'>x</FONT>", [](TagInputs &i) { i.face = "Arial Black"; }), "",
                 {}, {{"x", styled([](TextStyle &s) { s.faces = {"Arial Black"}; })}}},
        PageCase{"GenericFamilyEndsTheList",
                 body("x", [](TagInputs &i) { i.face = "'ＭＳ 明朝', serif, Arial"; }), "", {},
                 {{"x", styled([](TextStyle &s) {
                       s.faces = {"ＭＳ 明朝"};
                       s.generic = GenericFace::serif;
                   })}}},
        PageCase{"LineBreakAfterTheText", body("x", [](TagInputs &i) { i.line_break = Check::on; }), "", {},
                 {{"x", {}}, lineBreak}},
        PageCase{"BlanksAndLineFeedsCollapse", body("  a \n\n  b  "), "", {}, {{"a b", {}}}},
        PageCase{"IdeographicSpaceStays", body("a\u3000\u3000b"), "", {}, {{"a\u3000\u3000b", {}}}},
        PageCase{"ReferencesDecoded", body("&lt;B&gt; &amp;amp &#x41;&#66;&nbsp;&bogus;"), "", {},
                 {{"<B> &amp AB\u00A0&bogus;", {}}}},
        PageCase{"MarkupInTheBodyApplies", body("a<b>b</b><br>c<!-- no --><x>d"), "", {},
                 {{"a", {}}, {"b", styled([](TextStyle &s) { s.bold = true; })}, lineBreak, {"cd", {}}}},
        PageCase{"LoneLessThanStays", body("1 < 2"), "", {}, {{"1 < 2", {}}}},
        PageCase{"Blink", body("x"), "", MotionInputs{true, false, "", "", "", ""},
                 {{"x", styled([](TextStyle &s) { s.blink = true; })}}},
        PageCase{"Marquee", body(" x"), "", MotionInputs{false, true, "→", "往復", "3", "50"},
                 {{"x", styled([](TextStyle &s) { s.marquee = 0; })}}}),
    [](const testing::TestParamInfo<PageCase> &info) { return std::string(info.param.name); });

struct FaceListCase {
    const char *value;
    std::optional<FaceList> list;
};

TEST(ReadFaceList, ReadsTheValueAsBrowsersReadAFontFamilyList)
{
    using G = GenericFace;
    const std::optional<FaceList> dropped;
    const FaceListCase cases[] = {
        {"Arial", FaceList{{"Arial"}}},
        {" ＭＳ  Ｐゴシック ,Arial", FaceList{{"ＭＳ Ｐゴシック", "Arial"}}},
        {"ＭＳ\u3000ゴシック", FaceList{{"ＭＳ\u3000ゴシック"}}}, // no blank to CSS
        {"\"Arial Black\", 'ＭＳ 明朝'", FaceList{{"Arial Black", "ＭＳ 明朝"}}},
        {"\"a, b\"", FaceList{{"a, b"}}},
        {"Arial /* note */ Black", FaceList{{"Arial Black"}}},
        {"A\\2C B, A\\2C  B, \\31 23", FaceList{{"A,B", "A, B", "123"}}}, // one blank after a code ends it
        {"-x, _y, --z", FaceList{{"-x", "_y", "--z"}}},
        {"Foo, MONOSPACE, Bar", FaceList{{"Foo"}, G::monospace}},
        {"sans-serif", FaceList{{}, G::sans_serif}},
        {"\"serif\"", FaceList{{"serif"}}},
        {"Foo serif", FaceList{{"Foo serif"}}},
        {"initial", dropped},
        {"Foo>Bar, Liberation Mono", dropped},
        {"Foo\"Bar, Liberation Mono", dropped},
        {"Foo.Bar", dropped},
        {"Foo 2", dropped},
        {"3D", dropped},
        {"serif Foo", dropped},
        {"Foo, inherit", dropped},
        {"inherit", dropped},
        {"default", dropped},
        {"Foo,", dropped},
        {",Foo", dropped},
        {"", dropped},
        {" ", dropped},
        {"\"Foo\nBar\"", dropped},
        {"url(x)", dropped},
        {"\"Foo", FaceList{{"Foo"}}}, // a quoted name may end with the value
        {"Foo\\", FaceList{{"Foo\uFFFD"}}},
    };
    for (const FaceListCase &c : cases)
        EXPECT_EQ(read_face_list(c.value), c.list) << c.value;
}

TEST(SameMeasureFaces, PairsTheFacesBrowsersTakeForEachOther)
{
    EXPECT_TRUE(same_measure_faces("Arial", "Liberation Sans"));
    EXPECT_TRUE(same_measure_faces("courier new", "LIBERATION MONO"));
    EXPECT_TRUE(same_measure_faces("ＭＳ 明朝", "IPAMincho"));
    EXPECT_TRUE(same_measure_faces("ＭＳ ゴシック", "IPAGothic"));
    EXPECT_FALSE(same_measure_faces("ＭＳ ゴシック", "IPAPGothic"));
    EXPECT_FALSE(same_measure_faces("Arial", "Liberation Mono"));
    EXPECT_FALSE(same_measure_faces("Arial", "Nimbus Sans"));
    EXPECT_FALSE(same_measure_faces("Monaco", "Monaco"));
    // A face in two groups belongs to the first.
    EXPECT_TRUE(same_measure_faces("ＭＳ Ｐ明朝", "Noto Serif CJK JP"));
    EXPECT_FALSE(same_measure_faces("ＭＳ 明朝", "Noto Serif CJK JP"));
}

TEST(ReadPage, ReadsTheMarqueeAsTheMotionDialogWroteIt)
{
    struct Case {
        MotionInputs inputs;
        MarqueeSettings settings;
    };
    const Case cases[] = {
        {{false, true, "", "", "", ""}, {}},
        {{false, true, "→", "往復", "3", "50"}, {MarqueeDirection::right, MarqueeBehaviour::alternate, 3, 50, true}},
        {{false, true, "←", "止まる", "12", "100"}, {MarqueeDirection::left, MarqueeBehaviour::slide, 12, 100, true}},
        {{false, true, "", "連続", "速い", "20%"}, {MarqueeDirection::left, MarqueeBehaviour::scroll, 6, 20, true}},
        {{false, true, "", "", "0", "5px"}, {MarqueeDirection::left, MarqueeBehaviour::scroll, 0, 5, false}},
    };
    for (const Case &c : cases) {
        TagState state;
        set_motion(c.inputs, state.motion);
        const std::string html = make_tag(body("x"), state);
        const PreviewPage page = read_page(html);
        ASSERT_EQ(page.marquees.size(), 1u) << html;
        EXPECT_EQ(page.marquees[0], c.settings) << html;
    }
}

TEST(ReadPage, ATailAfterACutBodyIsStillRead)
{
    // The body is cut inside a tag of its own: the closing tags after it
    // still end the bold text, and the line break still follows.
    const PreviewPage page = read_page("<FONT><B>abc<I", "</B></FONT><BR>");
    const std::vector<TextRun> runs = {{"abc", styled([](TextStyle &s) { s.bold = true; })}, lineBreak};
    EXPECT_EQ(page.runs, runs);
}

TEST(Blink, ShowsAndHidesTheTextOnceASecond)
{
    EXPECT_TRUE(blink_shown(0));
    EXPECT_TRUE(blink_shown(499));
    EXPECT_FALSE(blink_shown(500));
    EXPECT_FALSE(blink_shown(999));
    EXPECT_TRUE(blink_shown(1000));
    EXPECT_FALSE(blink_shown(1500));
}

TEST(Marquee, StepsAboutTwelveTimesASecond)
{
    EXPECT_EQ(marquee_steps(0), 0);
    EXPECT_EQ(marquee_steps(marquee_step_ms - 1), 0);
    EXPECT_EQ(marquee_steps(marquee_step_ms), 1);
    EXPECT_EQ(marquee_steps(1000), 11);
}

struct OffsetCase {
    const char *name;
    MarqueeDirection direction;
    MarqueeBehaviour behaviour;
    std::vector<std::pair<long long, long long>> offsets; // steps, left edge
};

TEST(Marquee, MovesItsTextByBehaviourAndDirection)
{
    // A box 100 wide, text 40 wide, 10 pixels a step.
    using D = MarqueeDirection;
    using B = MarqueeBehaviour;
    const OffsetCase cases[] = {
        {"ScrollLeftGoesRound", D::left, B::scroll, {{0, 100}, {1, 90}, {10, 0}, {13, -30}, {14, 100}, {15, 90}}},
        {"ScrollRightGoesRound", D::right, B::scroll, {{0, -40}, {1, -30}, {10, 60}, {13, 90}, {14, -40}}},
        {"SlideLeftStopsAtTheLeftEdge", D::left, B::slide, {{0, 100}, {5, 50}, {10, 0}, {11, 0}, {500, 0}}},
        {"SlideRightStopsAtTheRightEdge", D::right, B::slide, {{0, -40}, {5, 10}, {10, 60}, {11, 60}, {500, 60}}},
        {"AlternateLeftBouncesInsideTheBox", D::left, B::alternate, {{0, 60}, {3, 30}, {6, 0}, {7, 10}, {12, 60}, {13, 50}}},
        {"AlternateRightBouncesInsideTheBox", D::right, B::alternate, {{0, 0}, {3, 30}, {6, 60}, {7, 50}, {12, 0}}},
    };
    for (const OffsetCase &c : cases) {
        MarqueeSettings marquee;
        marquee.direction = c.direction;
        marquee.behaviour = c.behaviour;
        marquee.amount = 10;
        for (const auto &[steps, left] : c.offsets)
            EXPECT_EQ(marquee_offset(marquee, 100, 40, steps), left) << c.name << " after " << steps;
    }
}

TEST(Marquee, ASpeedOfNoneStandsStill)
{
    MarqueeSettings marquee;
    marquee.amount = 0;
    EXPECT_EQ(marquee_offset(marquee, 100, 40, 0), marquee_offset(marquee, 100, 40, 50));
}

} // namespace
} // namespace zorvik
