#include "core/tag_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvik {
namespace {

struct MakeTagCase {
    const char *name;
    TagInputs inputs;
    TagState fragments; // what the dialogs left in the state before the press
    std::string expected;
};

TagState with_color(std::string code)
{
    TagState state;
    state.fc = kColorPrefix + code;
    return state;
}

TagState with_marquee()
{
    TagState state;
    state.ma = "<MARQUEE";
    state.md = " DIRECTION=left";
    state.mb = " BEHAVIOR=slide";
    state.ms = " SCROLLAMOUNT=5";
    state.mw = " WIDTH=50%";
    state.mm = ">";
    state.mz = "</MARQUEE>";
    return state;
}

TagInputs defaults(std::string body = "")
{
    return {kFacePlaceholder, kSizePlaceholder, 0, 0, 0, 0, std::move(body)};
}

TagInputs with_face(std::string face)
{
    TagInputs inputs = defaults("x");
    inputs.face = std::move(face);
    return inputs;
}

const std::vector<MakeTagCase> kCases = {
    {"AllDefaultsGiveAnEmptyFontElement", defaults(), {}, "<FONT></FONT>"},
    {"EmptyFaceAndSizeAreLikeThePlaceholders", {"", "", 0, 0, 0, 0, "x"}, {}, "<FONT>x</FONT>"},
    {"FaceOfOneWordIsCopiedUnquoted", with_face("Arial"), {}, "<FONT FACE=Arial>x</FONT>"},
    {"PlaceholderWithTrailingBlankIsAFace", with_face("テキストの種類 "), {},
     "<FONT FACE=\"テキストの種類 \">x</FONT>"},
    {"FaceOfOneBlankIsQuoted", with_face(" "), {}, "<FONT FACE=\" \">x</FONT>"},
    {"FaceWithBlanksIsQuoted", with_face("DejaVu Sans"), {}, "<FONT FACE=\"DejaVu Sans\">x</FONT>"},
    {"FaceWithTabIsQuoted", with_face("a\tb"), {}, "<FONT FACE=\"a\tb\">x</FONT>"},
    {"FaceWithIdeographicSpaceIsQuoted", with_face("ＭＳ\u3000ゴシック"), {},
     "<FONT FACE=\"ＭＳ\u3000ゴシック\">x</FONT>"},
    {"FullWidthFaceWithoutBlanksStaysUnquoted", with_face("ＭＳゴシック"), {},
     "<FONT FACE=ＭＳゴシック>x</FONT>"},
    {"QuoteInsideQuotedFaceIsEscaped", with_face("My \"Best\" Font"), {},
     "<FONT FACE=\"My &quot;Best&quot; Font\">x</FONT>"},
    {"QuoteInOneWordFaceStaysAsTyped", with_face("a\"b"), {}, "<FONT FACE=a\"b>x</FONT>"},
    {"SizeIsCopiedUnchanged", {kFacePlaceholder, "+2", 0, 0, 0, 0, "x"}, {}, "<FONT SIZE=+2>x</FONT>"},
    {"SizeTextIsNotTrimmed", {kFacePlaceholder, " 3 ", 0, 0, 0, 0, "x"}, {}, "<FONT SIZE= 3 >x</FONT>"},
    {"HalfWidthPlaceholderOnlyIsTheSizePlaceholder", {kFacePlaceholder, "サイズ", 0, 0, 0, 0, "x"}, {},
     "<FONT SIZE=サイズ>x</FONT>"},
    {"StylesNestBoldItalicUnderline", {kFacePlaceholder, kSizePlaceholder, 1, 1, 1, 0, "x"}, {},
     "<FONT><B><I><U>x</U></I></B></FONT>"},
    {"GreyedChecksCountAsUnchecked", {kFacePlaceholder, kSizePlaceholder, 2, 2, 2, 2, "x"}, {},
     "<FONT>x</FONT>"},
    {"OnlyStateOneCounts", {kFacePlaceholder, kSizePlaceholder, 0, 1, -1, 3, "x"}, {},
     "<FONT><I>x</I></FONT>"},
    {"LineBreakStandsAfterTheFontElement", {kFacePlaceholder, kSizePlaceholder, 1, 0, 0, 1, "x"}, {},
     "<FONT><B>x</B></FONT><BR>"},
    {"AttributesInOrderColourFaceSize", {"Arial", "5", 0, 0, 0, 0, "x"}, with_color("FF8000"),
     "<FONT COLOR=#FF8000 FACE=Arial SIZE=5>x</FONT>"},
    {"MarqueeSitsInsideUnderlineAroundTheBody", {kFacePlaceholder, kSizePlaceholder, 1, 1, 1, 1, "x"},
     with_marquee(),
     "<FONT><B><I><U><MARQUEE DIRECTION=left BEHAVIOR=slide SCROLLAMOUNT=5 WIDTH=50%>x</MARQUEE>"
     "</U></I></B></FONT><BR>"},
    {"BodyLineBreaksAndNonAsciiAreCopiedUnchanged", defaults("一行目\r\n二行目 😀\r\n"), {},
     "<FONT>一行目\r\n二行目 😀\r\n</FONT>"},
    {"BodyWithNulIsCopiedWhole", defaults(std::string("a\0b", 3)), {}, std::string("<FONT>a\0b</FONT>", 16)},
    {"BodyIsNotEscaped", defaults("<b>&amp;</b>"), {}, "<FONT><b>&amp;</b></FONT>"},
};

class MakeTagTest : public testing::TestWithParam<MakeTagCase> {};

TEST_P(MakeTagTest, AssemblesTheExpectedText)
{
    TagState state = GetParam().fragments;
    EXPECT_EQ(Make_Tag(GetParam().inputs, state), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MakeTagTest, testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MakeTag, WritesTheNineComputedFragmentsAndLeavesTheDialogsOnes)
{
    TagState state = with_marquee();
    state.fc = " COLOR=#000000";
    const TagState before = state;
    Make_Tag({"Arial", "3", 1, 1, 1, 1, "x"}, state);

    EXPECT_EQ(state.ff, " FACE=Arial");
    EXPECT_EQ(state.fs, " SIZE=3");
    EXPECT_EQ(state.ba + state.bz + state.ia + state.iz + state.ua + state.uz, "<B></B><I></I><U></U>");
    EXPECT_EQ(state.br, "<BR>");
    EXPECT_EQ(state.fc, before.fc);
    EXPECT_EQ(state.ma + state.md + state.mb + state.ms + state.mw + state.mm + state.mz,
              before.ma + before.md + before.mb + before.ms + before.mw + before.mm + before.mz);

    // A later press with everything off empties the computed fragments again.
    Make_Tag(defaults(), state);
    EXPECT_EQ(state.ff + state.fs + state.ba + state.bz + state.ia + state.iz + state.ua + state.uz
                  + state.br,
              "");
}

TEST(MakeTag, PressingTwiceGivesTheSameText)
{
    TagState state = with_color("0AFFFF");
    const TagInputs inputs{"Arial", "7", 1, 0, 1, 1, "twice"};
    const std::string first = Make_Tag(inputs, state);
    EXPECT_EQ(Make_Tag(inputs, state), first);
}

TEST(TagState, StartsWithAllSeventeenFragmentsEmpty)
{
    const TagState state;
    for (const std::string *fragment :
         {&state.ba, &state.bz, &state.ff, &state.fs, &state.mb, &state.md, &state.mm, &state.ma, &state.ms,
          &state.mz, &state.ia, &state.iz, &state.ua, &state.uz, &state.mw, &state.br, &state.fc})
        EXPECT_TRUE(fragment->empty());
}

} // namespace
} // namespace zorvik
