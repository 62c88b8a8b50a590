/*
 * Checks the text of the FONT element built from what the user typed and ticked and from the
 * colour and motion fragments kept in a TagState. A table of cases goes through make_tag, and
 * again through tag_frame, whose two halves must give the same text when the body is put between
 * them. Further tests write the tag straight from UTF-16 into a buffer, and repeat presses to show
 * that the result depends on the arguments alone.
 */
#include "core/color.h"
#include "core/tag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvik {
namespace {

struct MakeTagCase {
    const char *name;
    TagInputs inputs;
    TagState fragments; // what the dialogs left in the state before the press
    // A std::string and not a C string, because one case expects a NUL inside the tag.
    std::string expected;
};

// Takes the bare code, such as FF8000, and lets color_fragment build the attribute, which the tag
// then shows as COLOR=#FF8000. The motion fragments stay empty.
TagState with_color(std::string code)
{
    TagState state;
    state.color = color_fragment(code);
    return state;
}

TagState with_marquee()
{
    TagState state;
    // The order is that of Motion's fields: open, direction, behaviour, speed, width, open_end,
    // close. Each attribute brings its own leading blank and the ">" is a fragment of its own, so
    // an attribute left empty leaves no gap in the tag.
    state.motion = {"<MARQUEE", " DIRECTION=left", " BEHAVIOR=slide", " SCROLLAMOUNT=5", " WIDTH=50%",
                    ">",        "</MARQUEE>"};
    return state;
}

constexpr Check off = Check::off, on = Check::on, greyed = Check::greyed;
// These must stay above kCases: objects of one source file are initialized from top to bottom, and
// the table copies both strings while it is being built.
const std::string face_text(face_placeholder), size_text(size_placeholder);

// The four checks stand in the order bold, italic, underline, line break, the same as in every
// braced TagInputs below. With both placeholders in place neither FACE nor SIZE is written.
TagInputs defaults(std::string body = "") { return {face_text, size_text, off, off, off, off, std::move(body)}; }

TagInputs with_face(std::string face)
{
    TagInputs inputs = defaults("x");
    inputs.face = std::move(face);
    return inputs;
}

// A face is put in quotes when it has a blank between words, a line break or a ">", and a quote
// inside it becomes &quot; only then: a"b stays as typed, while My "Best" Font is escaped. A face
// already inside one matching pair of quotes is left alone. Blanks alone need quotes only before a
// size, and U+3000 not even there, since HTML does not count it as a blank. The NUL case gives its
// lengths because a C string would end at the NUL: 6 + 3 + 7 = 16 bytes.
const std::vector<MakeTagCase> kCases = {
    {"AllDefaultsGiveAnEmptyFontElement", defaults(), {}, "<FONT></FONT>"},
    {"EmptyFaceAndSizeAreLikeThePlaceholders", {"", "", off, off, off, off, "x"}, {}, "<FONT>x</FONT>"},
    {"FaceOfOneWordIsCopiedUnquoted", with_face("Arial"), {}, "<FONT FACE=Arial>x</FONT>"},
    {"PlaceholderWithTrailingBlankIsAFace", with_face("テキストの種類 "), {}, "<FONT FACE=テキストの種類 >x</FONT>"},
    // A browser skips blanks before a value and ends it at the blanks after,
    // so a face with blanks alone or only at its ends is whole unquoted.
    {"FaceOfOneBlankIsWrittenAsTyped", with_face(" "), {}, "<FONT FACE= >x</FONT>"},
    // Unquoted, a browser would read "SIZE=3" as the face.
    {"FaceOfBlanksBeforeASizeIsQuoted",
     {" \t", "3", off, off, off, off, "x"},
     {},
     "<FONT FACE=\" \t\" SIZE=3>x</FONT>"},
    {"FaceOfAnIdeographicSpaceBeforeASizeIsWrittenAsTyped",
     {"\u3000", "3", off, off, off, off, "x"},
     {},
     "<FONT FACE=\u3000 SIZE=3>x</FONT>"},
    {"FaceWithBlanksAtItsEndsIsWrittenAsTyped",
     with_face(" \tArial \u3000"),
     {},
     "<FONT FACE= \tArial \u3000>x</FONT>"},
    {"FaceWithBlanksBetweenWordsAndAtItsEndsIsQuoted",
     with_face(" Arial Black "),
     {},
     "<FONT FACE=\" Arial Black \">x</FONT>"},
    {"LineBreakAtTheEndOfAFaceIsQuoted", with_face("Arial\n"), {}, "<FONT FACE=\"Arial\n\">x</FONT>"},
    {"FaceWithBlanksIsQuoted", with_face("DejaVu Sans"), {}, "<FONT FACE=\"DejaVu Sans\">x</FONT>"},
    {"FaceWithTabIsQuoted", with_face("a\tb"), {}, "<FONT FACE=\"a\tb\">x</FONT>"},
    {"FaceWithIdeographicSpaceIsQuoted",
     with_face("ＭＳ\u3000ゴシック"),
     {},
     "<FONT FACE=\"ＭＳ\u3000ゴシック\">x</FONT>"},
    {"FullWidthFaceWithoutBlanksStaysUnquoted", with_face("ＭＳゴシック"), {}, "<FONT FACE=ＭＳゴシック>x</FONT>"},
    {"QuoteInsideQuotedFaceIsEscaped",
     with_face("My \"Best\" Font"),
     {},
     "<FONT FACE=\"My &quot;Best&quot; Font\">x</FONT>"},
    {"QuoteInOneWordFaceStaysAsTyped", with_face("a\"b"), {}, "<FONT FACE=a\"b>x</FONT>"},
    {"FaceQuotedByTheUserIsUsedAsTyped", with_face("\"Arial Black\""), {}, "<FONT FACE=\"Arial Black\">x</FONT>"},
    {"FaceInSingleQuotesIsUsedAsTyped", with_face("'Arial Black'"), {}, "<FONT FACE='Arial Black'>x</FONT>"},
    {"QuotedOneWordFaceIsUsedAsTyped", with_face("\"Arial\""), {}, "<FONT FACE=\"Arial\">x</FONT>"},
    {"QuotedFaceMayHoldTheTagsEnd", with_face("\"a>b\""), {}, "<FONT FACE=\"a>b\">x</FONT>"},
    {"TwoQuotedValuesAreQuotedAgain",
     with_face("\"Arial\" \"Black\""),
     {},
     "<FONT FACE=\"&quot;Arial&quot; &quot;Black&quot;\">x</FONT>"},
    {"QuoteOnOneSideOnlyIsQuotedAgain", with_face("\"Arial Black"), {}, "<FONT FACE=\"&quot;Arial Black\">x</FONT>"},
    {"MismatchedQuotesAreQuotedAgain", with_face("\"Arial Black'"), {}, "<FONT FACE=\"&quot;Arial Black'\">x</FONT>"},
    {"LoneQuoteStaysAsTyped", with_face("\""), {}, "<FONT FACE=\">x</FONT>"},
    {"FaceWithLineFeedIsQuoted", with_face("a\nb"), {}, "<FONT FACE=\"a\nb\">x</FONT>"},
    {"FaceWithCarriageReturnIsQuoted", with_face("a\rb"), {}, "<FONT FACE=\"a\rb\">x</FONT>"},
    {"FaceWithTheTagsEndIsQuoted", with_face("a>b"), {}, "<FONT FACE=\"a>b\">x</FONT>"},
    {"SizeIsCopiedUnchanged", {face_text, "+2", off, off, off, off, "x"}, {}, "<FONT SIZE=+2>x</FONT>"},
    {"SizeTextIsNotTrimmed", {face_text, " 3 ", off, off, off, off, "x"}, {}, "<FONT SIZE= 3 >x</FONT>"},
    {"HalfWidthPlaceholderOnlyIsTheSizePlaceholder",
     {face_text, "サイズ", off, off, off, off, "x"},
     {},
     "<FONT SIZE=サイズ>x</FONT>"},
    {"StylesNestBoldItalicUnderline",
     {face_text, size_text, on, on, on, off, "x"},
     {},
     "<FONT><B><I><U>x</U></I></B></FONT>"},
    {"GreyedChecksCountAsUnchecked", {face_text, size_text, greyed, greyed, greyed, greyed, "x"}, {}, "<FONT>x</FONT>"},
    {"OnlyOnCounts", {face_text, size_text, off, on, greyed, greyed, "x"}, {}, "<FONT><I>x</I></FONT>"},
    {"LineBreakStandsAfterTheFontElement",
     {face_text, size_text, on, off, off, on, "x"},
     {},
     "<FONT><B>x</B></FONT><BR>"},
    {"AttributesInOrderColourFaceSize",
     {"Arial", "5", off, off, off, off, "x"},
     with_color("FF8000"),
     "<FONT COLOR=#FF8000 FACE=Arial SIZE=5>x</FONT>"},
    {"MarqueeSitsInsideUnderlineAroundTheBody",
     {face_text, size_text, on, on, on, on, "x"},
     with_marquee(),
     "<FONT><B><I><U><MARQUEE DIRECTION=left BEHAVIOR=slide SCROLLAMOUNT=5 WIDTH=50%>x</MARQUEE>"
     "</U></I></B></FONT><BR>"},
    {"BodyLineBreaksAndNonAsciiAreCopiedUnchanged",
     defaults("一行目\r\n二行目 😀\r\n"),
     {},
     "<FONT>一行目\r\n二行目 😀\r\n</FONT>"},
    {"BodyWithNulIsCopiedWhole", defaults(std::string("a\0b", 3)), {}, std::string("<FONT>a\0b</FONT>", 16)},
    {"BodyIsNotEscaped", defaults("<b>&amp;</b>"), {}, "<FONT><b>&amp;</b></FONT>"},
};

class MakeTagTest : public testing::TestWithParam<MakeTagCase> {};

TEST_P(MakeTagTest, AssemblesTheExpectedText)
{
    // Held by const reference, so both calls below read the very same fragments.
    const TagState &state = GetParam().fragments;
    EXPECT_EQ(make_tag(GetParam().inputs, state), GetParam().expected);
    // The frame is what the window writes around a body it converts itself.
    const TagFrame frame = tag_frame(GetParam().inputs, state);
    EXPECT_EQ(frame.before + GetParam().inputs.body + frame.after, GetParam().expected);
}

// GoogleTest makes the test's name from this string, so a new case needs a unique name of plain
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, MakeTagTest, testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The window holds its body in UTF-16 and writes the tag from it in one pass.
TEST(MakeTag, WritesTheTagAroundAUtf16BodyAsMakeTagDoes)
{
    // The lone surrogate's literal is split in two because a hex escape takes in all hex digits
    // that follow, and the "b" would become part of it.
    const struct {
        std::u16string_view body;
        std::string_view utf8;
    } cases[] = {
        {u"", ""},
        {u"plain text", "plain text"},
        {u"一行目\n二行目 😀", "一行目\n二行目 😀"},
        {u"a\xD800"
         u"b",
         "a?b"}, // a lone surrogate, as Qt writes it
    };
    TagInputs inputs;
    inputs.face = "Arial";
    inputs.bold = Check::on;
    TagState state;
    state.color = " COLOR=#FF0000";
    // One frame serves all the bodies. It is taken while inputs.body is still empty, so it can
    // depend only on the face, the bold check and the colour.
    const TagFrame frame = tag_frame(inputs, state);
    for (const auto &c : cases) {
        // One byte more than the bound is allocated and filled with "#". The writer returns the
        // end of what it wrote, which must lie within the bound, and the extra byte must still be
        // "#" afterwards. Both checks come before the resize, which would cut that byte off.
        std::string bytes(tag_utf8_bound(frame, c.body.size()) + 1, '#');
        const char *end = write_tag_utf8(frame, c.body, bytes.data());
        ASSERT_LE(std::size_t(end - bytes.data()), bytes.size() - 1);
        EXPECT_EQ(bytes.back(), '#');
        bytes.resize(std::size_t(end - bytes.data()));
        // The UTF-8 form is set only now, for make_tag, which serves as the reference for the
        // bytes written from UTF-16.
        inputs.body = c.utf8;
        EXPECT_EQ(bytes, make_tag(inputs, state)) << c.utf8;
        // The same body in two pieces, as the text box may hold it.
        const std::u16string_view body = c.body;
        // The cut falls at half the units, rounded down: the three units with the lone surrogate
        // become "a" and the surrogate with its "b", so the second piece starts with the
        // surrogate. The empty body gives two empty pieces.
        const std::u16string_view halves[] = {body.substr(0, body.size() / 2), body.substr(body.size() / 2)};
        std::string pieced(tag_utf8_bound(frame, body.size()), '#');
        pieced.resize(std::size_t(write_tag_utf8(frame, halves, pieced.data()) - pieced.data()));
        EXPECT_EQ(pieced, bytes) << c.utf8;
    }
}

// The dialogs' fragments are theirs: the press reads them from a state it
// cannot change (this compiles only while make_tag takes it so).
TEST(MakeTag, ReadsTheDialogsFragmentsWithoutChangingThem)
{
    TagState dialogs = with_marquee();
    dialogs.color = " COLOR=#000000";
    const TagState &state = dialogs;
    EXPECT_EQ(make_tag({"Arial", "3", on, on, on, on, "x"}, state),
              "<FONT COLOR=#000000 FACE=Arial SIZE=3><B><I><U><MARQUEE DIRECTION=left BEHAVIOR=slide "
              "SCROLLAMOUNT=5 WIDTH=50%>x</MARQUEE></U></I></B></FONT><BR>");
}

// Each press computes face, size, styles and line break afresh from its own
// inputs: nothing of an earlier press is carried into the next, and pressing
// again with the same inputs gives the same text.
TEST(MakeTag, APressCarriesNothingOfTheOneBefore)
{
    const TagState state = with_color("0AFFFF");
    const TagInputs everything{"Arial", "7", on, on, on, on, "twice"};
    const std::string first = make_tag(everything, state);
    EXPECT_EQ(first, "<FONT COLOR=#0AFFFF FACE=Arial SIZE=7><B><I><U>twice</U></I></B></FONT><BR>");
    // Only the colour may remain, as it comes from the state and not from the inputs. A face, size
    // or <BR> here would have leaked from the press above.
    EXPECT_EQ(make_tag(defaults("twice"), state), "<FONT COLOR=#0AFFFF>twice</FONT>");
    EXPECT_EQ(make_tag({"", "", greyed, greyed, greyed, greyed, ""}, TagState{}), "<FONT></FONT>");
    // The same inputs are pressed again after two different presses, so text piling up between
    // calls would show as well.
    EXPECT_EQ(make_tag(everything, state), first);
}

TEST(TagState, StartsWithNoColourAndEveryMotionFragmentEmpty)
{
    const TagState state;
    EXPECT_TRUE(state.color.empty());
    const Motion &m = state.motion;
    // The fragments are listed by hand, so one added to Motion has to be added here too. The cases
    // with an empty state rely on this start: a fragment with text in it would turn up inside
    // their FONT element.
    for (const std::string *fragment : {&m.open, &m.direction, &m.behaviour, &m.speed, &m.width, &m.open_end, &m.close})
        EXPECT_TRUE(fragment->empty());
}

} // namespace
} // namespace zorvik
