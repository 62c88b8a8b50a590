#include "core/preview.h"

#include "core/motion.h"
#include "core/tag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvik {
namespace {

// Starts from the default style, so a row names just the fields that should differ. A plain
// function pointer is enough because the lambdas capture nothing.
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
    // An empty MotionInputs has neither option set and leaves the motion fragments empty, so rows
    // without motion get no extra tag.
    set_motion(c.motion, state.motion);
    const std::string html = make_tag(c.inputs, state);
    EXPECT_EQ(read_page(html).runs, c.runs) << html;
}

TagInputs body(
    std::string text, void (*change)(TagInputs &) = [](TagInputs &) {})
{
    TagInputs inputs{std::string(face_placeholder),
                     std::string(size_placeholder),
                     Check::off,
                     Check::off,
                     Check::off,
                     Check::off,
                     std::move(text)};
    change(inputs);
    return inputs;
}

// A break is a run of its own, with no text and the default style, not a line feed inside a
// neighbouring run.
const TextRun lineBreak{{}, {}, true};

INSTANTIATE_TEST_SUITE_P(
    Tags, ReadPageTest,
    testing::Values(
        PageCase{"Plain", body("こんにちは"), "", {}, {{"こんにちは", {}}}},
        PageCase{"EmptyBodyShowsNothing", body(""), "", {}, {}},
        PageCase{"Colour", body("x"), "1D486C", {}, {{"x", styled([](TextStyle &s) {
                                                          s.color = pack_color(0x1D, 0x48, 0x6C);
                                                      })}}},
        PageCase{"BoldItalicUnderline",
                 body("x", [](TagInputs &i) { i.bold = i.italic = i.underline = Check::on; }),
                 "",
                 {},
                 {{"x", styled([](TextStyle &s) { s.bold = s.italic = s.underline = true; })}}},
        PageCase{"GreyedCountsAsOff", body("x", [](TagInputs &i) { i.bold = Check::greyed; }), "", {}, {{"x", {}}}},
        PageCase{"SizeAbsolute", body("x", [](TagInputs &i) { i.size = "6"; }), "", {}, {{"x", styled([](TextStyle &s) {
                                                                                              s.size = 6;
                                                                                          })}}},
        PageCase{
            "SizeRelative", body("x", [](TagInputs &i) { i.size = "-2"; }), "", {}, {{"x", styled([](TextStyle &s) {
                                                                                          s.size = 1;
                                                                                      })}}},
        PageCase{"SizeNotASizeKeepsNormal", body("x", [](TagInputs &i) { i.size = "大"; }), "", {}, {{"x", {}}}},
        PageCase{
            "FaceOfOneWord", body("x", [](TagInputs &i) { i.face = "Arial"; }), "", {}, {{"x", styled([](TextStyle &s) {
                                                                                              s.faces = {"Arial"};
                                                                                          })}}},
        PageCase{"FaceWithBlankQuoted",
                 body("x", [](TagInputs &i) { i.face = "ＭＳ ゴシック"; }),
                 "",
                 {},
                 {{"x", styled([](TextStyle &s) { s.faces = {"ＭＳ ゴシック"}; })}}},
        PageCase{"FaceList",
                 body("x", [](TagInputs &i) { i.face = "Nowhere,Arial"; }),
                 "",
                 {},
                 {{"x", styled([](TextStyle &s) {
                       s.faces = {"Nowhere", "Arial"};
                   })}}},
        PageCase{"FaceListWithTheTagsEndIsDropped",
                 body("x", [](TagInputs &i) { i.face = "Foo>Bar, Liberation Mono"; }),
                 "",
                 {},
                 {{"x", {}}}},
        PageCase{"DroppedFaceListKeepsTheFaceAround",
                 body("<FONT FACE='Foo&quot;Bar, Arial'>x</FONT>", [](TagInputs &i) { i.face = "Arial Black"; }),
                 "",
                 {},
                 {{"x", styled([](TextStyle &s) { s.faces = {"Arial Black"}; })}}},
        PageCase{"GenericFamilyEndsTheList",
                 body("x", [](TagInputs &i) { i.face = "'ＭＳ 明朝', serif, Arial"; }),
                 "",
                 {},
                 {{"x", styled([](TextStyle &s) {
                       s.faces = {"ＭＳ 明朝"};
                       s.generic = GenericFace::serif;
                   })}}},
        PageCase{"LineBreakAfterTheText",
                 body("x", [](TagInputs &i) { i.line_break = Check::on; }),
                 "",
                 {},
                 {{"x", {}}, lineBreak}},
        PageCase{"BlanksAndLineFeedsCollapse", body("  a \n\n  b  "), "", {}, {{"a b", {}}}},
        PageCase{"IdeographicSpaceStays", body("a\u3000\u3000b"), "", {}, {{"a\u3000\u3000b", {}}}},
        PageCase{"ReferencesDecoded",
                 body("&lt;B&gt; &amp;amp &#x41;&#66;&nbsp;&bogus;"),
                 "",
                 {},
                 {{"<B> &amp AB\u00A0&bogus;", {}}}},
        PageCase{"ReferencesToNoCharacterShowTheReplacement",
                 body("&#0;&#xD800;&#x110000;&#99999999999;"),
                 "",
                 {},
                 {{"\uFFFD\uFFFD\uFFFD\uFFFD", {}}}},
        PageCase{"MarkupInTheBodyApplies",
                 body("a<b>b</b><br>c<!-- no --><x>d"),
                 "",
                 {},
                 {{"a", {}}, {"b", styled([](TextStyle &s) { s.bold = true; })}, lineBreak, {"cd", {}}}},
        PageCase{"LoneLessThanStays", body("1 < 2"), "", {}, {{"1 < 2", {}}}},
        PageCase{"Blink", body("x"), "", MotionInputs{true, false, "", "", "", ""}, {{"x", styled([](TextStyle &s) {
                                                                                          s.blink = true;
                                                                                      })}}},
        PageCase{"Marquee",
                 body(" x"),
                 "",
                 MotionInputs{false, true, "→", "往復", "3", "50"},
                 {{"x", styled([](TextStyle &s) { s.marquee = 0; })}}}),
    [](const testing::TestParamInfo<PageCase> &info) { return std::string(info.param.name); });

TEST(ReadPage, ReadsTheMarqueeAsTheMotionDialogWroteIt)
{
    struct Case {
        MotionInputs inputs;
        MarqueeSettings settings;
    };
    // An unreadable speed gives the default of 6, but a typed 0 stays 0. The last field says
    // whether the width is a percentage. For "5px" the dialog still adds its percent sign, giving
    // "5px%"; the sign does not directly follow the number, so the width reads as a plain 5.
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
        // Stops this test if it fails, because the next line indexes the list.
        ASSERT_EQ(page.marquees.size(), 1u) << html;
        EXPECT_EQ(page.marquees[0], c.settings) << html;
    }
}

TEST(ReadPage, ATailAfterACutBodyIsStillRead)
{
    // The body is cut inside a tag of its own: the closing tags after it
    // still end the bold text, and the line break still follows.
    const PreviewPage page = read_page("<FONT><B>abc<I", "</B></FONT><BR>");
    // The unfinished tag leaves no trace: its characters are not shown and the text does not turn
    // italic.
    const std::vector<TextRun> runs = {{"abc", styled([](TextStyle &s) { s.bold = true; })}, lineBreak};
    EXPECT_EQ(page.runs, runs);
}

} // namespace
} // namespace zorvik
