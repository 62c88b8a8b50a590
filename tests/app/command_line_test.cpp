/*
 * Checks how the parser turns arguments into a request, and how the output functions report a
 * failed write. For good lines, a table puts the arguments beside a Choices value; the parsed
 * request and the Choices both go through make_tag, and the two tags must be equal. These cases
 * therefore hold the parser to the result of using the core functions directly, without spelling
 * out the tag. A second table pairs bad lines with a piece of the expected message. Single tests
 * cover which action is chosen, and the last one writes to a full device and to a temporary file.
 */
#include "app/command_line.h"

#include "core/color.h"
#include "core/motion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace zorvik::command_line {
namespace {

// What the window holds when the user has made these choices, and the tag
// make_tag builds from it.
struct Choices {
    TagInputs inputs = fresh_inputs();
    std::string color_code; // six digits, or empty
    // Blink and marquee are off, and both lists stand on their placeholders, which give no
    // fragment, so a case names only what it changes.
    MotionInputs motion{false, false, std::string(direction_placeholder), std::string(behaviour_placeholder), "", ""};

    std::string tag() const
    {
        // Starts from an empty state on each call, so a direction that set_motion does not know
        // has no earlier fragment to keep.
        TagState state;
        if (!color_code.empty())
            state.color = color_fragment(color_code);
        set_motion(motion, state.motion);
        return make_tag(inputs, state);
    }
};

// Sets the usual body first and runs the change afterwards, so that a case can replace the body as
// well. A row that leaves it alone must have 本文 among its arguments.
template <class Change>
Choices with(Change change)
{
    Choices choices;
    choices.inputs.body = "本文";
    change(choices);
    return choices;
}

struct PrintCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char *name;
    // The views point into string literals, which last as long as the program. A view of a
    // temporary string would dangle by the time the test runs.
    std::vector<std::string_view> args;
    Choices expected;
};

const std::vector<PrintCase> kPrintCases = {
    {"BodyAlone", {"--print", "本文"}, with([](Choices &) {})},
    {"Face", {"--print", "--face", "Arial", "本文"}, with([](Choices &c) { c.inputs.face = "Arial"; })},
    {"FaceOfTwoWordsInOneArgument", {"--print", "--face=DejaVu Sans", "本文"}, with([](Choices &c) {
         // The blank is part of a single argument, so the parser must not split the value there.
         c.inputs.face = "DejaVu Sans";
     })},
    {"EmptyFace", {"--print", "--face=", "本文"}, with([](Choices &c) { c.inputs.face = ""; })},
    {"Size", {"--print", "--size", "7", "本文"}, with([](Choices &c) { c.inputs.size = "7"; })},
    {"SizeAsTyped", {"--print", "--size", "+2", "本文"}, with([](Choices &c) { c.inputs.size = "+2"; })},
    {"Bold", {"--print", "--bold", "本文"}, with([](Choices &c) { c.inputs.bold = Check::on; })},
    {"Italic", {"--print", "--italic", "本文"}, with([](Choices &c) { c.inputs.italic = Check::on; })},
    {"Underline", {"--print", "--underline", "本文"}, with([](Choices &c) { c.inputs.underline = Check::on; })},
    {"LineBreak", {"--print", "--line-break", "本文"}, with([](Choices &c) { c.inputs.line_break = Check::on; })},
    {"FirstSwatch", {"--print", "--swatch", "0", "本文"}, with([](Choices &c) {
         c.color_code = swatch_hex(palette[0].fill);
     })},
    {"RedSwatch", {"--print", "--swatch", "11", "本文"}, with([](Choices &c) {
         c.color_code = swatch_hex(palette[11].fill);
     })},
    {"LastSwatch", {"--print", "--swatch=31", "本文"}, with([](Choices &c) {
         // 31 is the highest number accepted; 32 is among the bad cases.
         c.color_code = swatch_hex(palette[31].fill);
     })},
    {"MixedColour", {"--print", "--color", "12AB9F", "本文"}, with([](Choices &c) {
         c.color_code = mix_hex(0x12, 0xAB, 0x9F);
     })},
    {"MixedColourInSmallLettersWithHash", {"--print", "--color", "#12ab9f", "本文"}, with([](Choices &c) {
         // The '#' and the small letters must not reach the tag: the result is the same as for
         // 12AB9F.
         c.color_code = mix_hex(0x12, 0xAB, 0x9F);
     })},
    {"MixedColourInThreeDigits", {"--print", "--color", "#1aF", "本文"}, with([](Choices &c) {
         // In the short form each digit stands for a doubled one: 1, a, F becomes 11, AA, FF.
         c.color_code = mix_hex(0x11, 0xAA, 0xFF);
     })},
    {"Blink", {"--print", "--blink", "本文"}, with([](Choices &c) { c.motion.blink = true; })},
    {"MarqueeAlone", {"--print", "--marquee", "本文"}, with([](Choices &c) { c.motion.marquee = true; })},
    {"MarqueeDirection", {"--print", "--marquee", "--direction", "→", "本文"}, with([](Choices &c) {
         c.motion.marquee = true;
         c.motion.direction = "→";
     })},
    {"MarqueeUnknownDirectionAsTheWindowTakesIt",
     {"--print", "--marquee", "--direction", "right", "本文"},
     with([](Choices &c) {
         // "right" is not an item of the list, so the parser accepts it without an error and
         // set_motion leaves the direction empty, which means no DIRECTION in the tag.
         c.motion.marquee = true;
         c.motion.direction = "right";
     })},
    {"MarqueeBehaviour", {"--print", "--marquee", "--behaviour", "止まる", "本文"}, with([](Choices &c) {
         c.motion.marquee = true;
         c.motion.behaviour = "止まる";
     })},
    {"MarqueeSpeed", {"--print", "--marquee", "--speed", "12", "本文"}, with([](Choices &c) {
         c.motion.marquee = true;
         c.motion.speed = "12";
     })},
    {"MarqueeWidth", {"--print", "--marquee", "--width", "50%", "本文"}, with([](Choices &c) {
         c.motion.marquee = true;
         c.motion.width = "50%";
     })},
    {"MarqueeWidthOutOfRange", {"--print", "--marquee", "--width", "150", "本文"}, with([](Choices &c) {
         // The range is not the parser's concern: 150 is passed on, and set_motion turns it into
         // 100%.
         c.motion.marquee = true;
         c.motion.width = "150";
     })},
    {"EverythingAtOnce",
     {"--print",     "--face",       "ＭＳ ゴシック", "--size", "3",         "--bold",      "--italic",
      "--underline", "--line-break", "--swatch",      "20",     "--marquee", "--direction", "←",
      "--behaviour", "往復",         "--speed",       "5",      "--width",   "80",          "本文"},
     with([](Choices &c) {
         c.inputs.face = "ＭＳ ゴシック";
         c.inputs.size = "3";
         c.inputs.bold = c.inputs.italic = c.inputs.underline = c.inputs.line_break = Check::on;
         c.color_code = swatch_hex(palette[20].fill);
         // In order: blink, marquee, direction, behaviour, speed, width. Blink has to stay false,
         // as the parser refuses it together with marquee.
         c.motion = {false, true, "←", "往復", "5", "80"};
     })},
    {"OptionsAfterTheBodyAndLastValueWins",
     {"--print", "本文", "--size", "1", "--size", "2", "--bold"},
     with([](Choices &c) {
         // Of two sizes the later one counts, and options are still read after the body.
         c.inputs.size = "2";
         c.inputs.bold = Check::on;
     })},
    {"BodyThatLooksLikeAnOptionAfterDoubleDash", {"--print", "--italic", "--", "--bold"}, with([](Choices &c) {
         // Behind "--" the text "--bold" is the body, so italic is on and bold stays off.
         c.inputs.italic = Check::on;
         c.inputs.body = "--bold";
     })},
    {"BodyLineBreaksAsPasted", {"--print", "一\r\n二\r三\n"}, with([](Choices &c) { c.inputs.body = "一\n二\n三\n"; })},
    {"EmptyBody", {"--print", "--bold", ""}, with([](Choices &c) {
         // An empty argument is still a body. It must not be taken for a missing one, which would
         // mean reading standard input.
         c.inputs.bold = Check::on;
         c.inputs.body = "";
     })},
};

class PrintTest : public testing::TestWithParam<PrintCase> {};

// Compares the finished tags, not the fields, so the parser must already have put the colour and
// motion fragments into the request's state. The rows all carry a body, hence the check that
// standard input is not used.
TEST_P(PrintTest, BuildsWhatMakeTagBuildsFromTheSameChoices)
{
    const PrintCase &c = GetParam();
    const Parsed parsed = parse(c.args);
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.request.action, Action::print);
    EXPECT_FALSE(parsed.request.body_from_stdin);
    EXPECT_EQ(make_tag(parsed.request.inputs, parsed.request.state), c.expected.tag());
}

INSTANTIATE_TEST_SUITE_P(Options, PrintTest, testing::ValuesIn(kPrintCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CommandLine, WithoutABodyTheBodyComesFromStandardInput)
{
    // A missing body and a body of "-" mean the same. The first list is spelled out as a vector so
    // that the type of the whole list can be deduced.
    for (const std::vector<std::string_view> &args :
         {std::vector<std::string_view>{"--print", "--bold"}, {"--print", "--bold", "-"}}) {
        const Parsed parsed = parse(args);
        ASSERT_EQ(parsed.error, "");
        EXPECT_TRUE(parsed.request.body_from_stdin);
    }
}

TEST(CommandLine, CopyTakesTheSameOptions)
{
    const std::vector<std::string_view> args = {"--copy", "--underline", "--swatch", "3", "本文"};
    const Parsed parsed = parse(args);
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.request.action, Action::copy);
    EXPECT_EQ(make_tag(parsed.request.inputs, parsed.request.state), with([](Choices &c) {
                                                                         c.inputs.underline = Check::on;
                                                                         c.color_code = swatch_hex(palette[3].fill);
                                                                     }).tag());
}

// A body alone is not enough to start the window: the line with just "x" is among the bad cases.
TEST(CommandLine, OnlyALineWithoutArgumentsStartsTheWindow)
{
    const Parsed parsed = parse(std::vector<std::string_view>{});
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.request.action, Action::start_window);
}

TEST(CommandLine, HelpWinsOverEverythingElse)
{
    using Args = std::vector<std::string_view>;
    // Swatch 99 is outside 0 to 31 and would be an error by itself, but --help after it still
    // decides the action.
    for (const Args &args : {Args{"--help"}, Args{"-h"}, Args{"--print", "--swatch", "99", "--help"}})
        EXPECT_EQ(parse(args).request.action, Action::help);
}

TEST(CommandLine, AnUnknownOptionWinsOverHelp)
{
    using Args = std::vector<std::string_view>;
    // The misspelt option stands once after and once before the help, so the outcome must not
    // depend on the order.
    for (const Args &args : {Args{"--help", "--prnt"}, Args{"--prnt", "--help"}, Args{"-h", "-x"}}) {
        const Parsed parsed = parse(args);
        EXPECT_NE(parsed.error.find("unknown option"), std::string::npos) << args[0] << ' ' << args[1];
    }
}

TEST(CommandLine, ServingModeOnlyAlone)
{
    EXPECT_EQ(parse(std::vector<std::string_view>{"--serve-clipboard"}).request.action, Action::serve_clipboard);
    // Only the presence of an error is checked here; kBadCases has the message for the option
    // followed by a body.
    EXPECT_NE(parse(std::vector<std::string_view>{"--print", "--serve-clipboard"}).error, "");
}

struct BadCase {
    const char *name;
    std::vector<std::string_view> args;
    // Searched for anywhere in the message, so a row can give just the telling part, and a change
    // in the rest of the wording does not break it.
    std::string_view said; // part of the one line the user reads
};

// Some rows mark a limit. FFF is refused because three digits need the '#', and 007 because of its
// zeros, though 7 is in range. In "--size --bold" the option is not taken as the value. A long
// body is shown up to 40 characters and then "...". The byte 0xff never occurs in UTF-8, and 0xc3
// needs a second byte after it.
const std::vector<BadCase> kBadCases = {
    {"UnknownOption", {"--print", "--bolder", "x"}, "unknown option '--bolder'"},
    {"UnknownShortOption", {"--print", "-b", "x"}, "unknown option '-b'"},
    // Without --print or --copy these once started the window.
    {"MisspeltPrintAlone", {"--prnt", "x"}, "unknown option '--prnt'"},
    {"MisspeltOptionAfterTheBody", {"x", "--bodl"}, "unknown option '--bodl'"},
    {"MisspeltOptionWithAValue", {"--fce=Arial", "x"}, "unknown option '--fce=Arial'"},
    {"OptionInTheWrongCase", {"--Print", "x"}, "unknown option '--Print'"},
    {"QtsPlatformOption", {"-platform", "xcb"}, "unknown option '-platform'"},
    {"QtsPlatformOptionWithTwoDashes", {"--platform", "offscreen"}, "unknown option '--platform'"},
    {"QtsReverseOption", {"-reverse"}, "unknown option '-reverse'"},
    {"BodyAlone", {"x"}, "the body 'x' needs --print or --copy"},
    {"BodyAfterDoubleDashAlone", {"--", "--print"}, "'--' needs --print or --copy"},
    {"ServingModeWithMore", {"--serve-clipboard", "x"}, "unknown option '--serve-clipboard'"},
    {"LongBodyIsCutShort",
     {"--print", "a", "0123456789012345678901234567890123456789tail"},
     "and '0123456789012345678901234567890123456789...'"},
    {"LineBreaksInAnArgumentAreShownEscaped", {"--print", "--b\nold\r\x01", "x"}, "unknown option '--b\\nold\\r\\x01'"},
    {"SwatchPastThePalette", {"--print", "--swatch", "32", "x"}, "--swatch takes a number from 0 to 31, not '32'"},
    {"NegativeSwatch", {"--print", "--swatch=-1", "x"}, "--swatch takes a number"},
    {"SwatchNotANumber", {"--print", "--swatch", "1a", "x"}, "--swatch takes a number"},
    {"SwatchWithLeadingZeros", {"--print", "--swatch", "007", "x"}, "--swatch takes a number"},
    {"ColourNotHexadecimal",
     {"--print", "--color", "GG0000", "x"},
     "--color takes a colour code (RRGGBB, #RRGGBB or #RGB), not 'GG0000'"},
    {"ColourTooShort", {"--print", "--color", "FFF", "x"}, "--color takes a colour code"},
    {"ColourTooLong", {"--print", "--color", "#FF00001", "x"}, "--color takes a colour code"},
    {"MissingValueAtTheEnd", {"--print", "--face"}, "--face needs a value"},
    {"MissingValueBeforeAnOption", {"--print", "--size", "--bold", "x"}, "--size needs a value"},
    {"ValueForAFlag", {"--print", "--bold=yes", "x"}, "--bold takes no value"},
    {"PrintAndCopy", {"--print", "--copy", "x"}, "--print and --copy"},
    {"SwatchAndColour", {"--print", "--swatch", "1", "--color", "000000", "x"}, "--swatch and --color"},
    {"BlinkAndMarquee", {"--print", "--blink", "--marquee", "x"}, "--blink and --marquee"},
    {"MarqueeSettingWithoutMarquee", {"--print", "--blink", "--speed", "3", "x"}, "--speed needs --marquee"},
    {"TagOptionWithoutPrintOrCopy", {"--bold", "x"}, "--bold needs --print or --copy"},
    {"TwoBodies", {"--print", "one", "two"}, "more than one body"},
    {"FaceNotUtf8", {"--print", "--face", "\xff", "x"}, "--face is not UTF-8"},
    {"BodyNotUtf8", {"--print", "a\xc3"}, "the body is not UTF-8"},
};

class BadLineTest : public testing::TestWithParam<BadCase> {};

TEST_P(BadLineTest, SaysWhatIsWrongInOneLine)
{
    const BadCase &c = GetParam();
    const Parsed parsed = parse(c.args);
    EXPECT_NE(parsed.error.find(c.said), std::string::npos) << parsed.error;
    // The message must stay on one line even when an argument holds line breaks, which is why
    // control characters in it are shown escaped.
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Inputs, BadLineTest, testing::ValuesIn(kBadCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A full disk or a closed pipe is a failure, said and given status 1, for the
// help as for the tag.
TEST(Output, AWriteErrorIsStatusOne)
{
    // Captures nothing, so it converts to a plain function pointer and fits the table below beside
    // print_help.
    const auto print_body = [](std::FILE *out) {
        Request request;
        request.action = Action::print;
        request.inputs.body = "本文";
        // Marks the body as given on the line, so the tag is made from the text set above.
        request.body_from_stdin = false;
        return print_tag(request, stdin, out);
    };
    const struct {
        const char *name;
        int (*write)(std::FILE *);
    } writers[] = {{"help", print_help}, {"tag", print_body}};
    for (const auto &w : writers) {
        // On Linux, writing to this device fails as on a full disk. Output is buffered, so the
        // error may show only when the buffer is flushed: a writer has to do that before it
        // returns, as fclose here comes after the status is read.
        std::FILE *full = std::fopen("/dev/full", "w");
        ASSERT_NE(full, nullptr);
        // Capturing starts after the check of the file, so a failed open does not leave it
        // running.
        testing::internal::CaptureStderr();
        EXPECT_EQ(w.write(full), 1) << w.name;
        const std::string said = testing::internal::GetCapturedStderr();
        // rfind from position 0 tests how the message begins. The reason after the colon comes
        // from the system and is not compared.
        EXPECT_EQ(said.rfind("zorvik: cannot write the " + std::string(w.name) + ": ", 0), 0u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        std::fclose(full);

        // The same writers on a working file must give 0. The position above 0 shows that they
        // wrote something and did not merely report success.
        std::FILE *file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(w.write(file), 0) << w.name;
        EXPECT_GT(std::ftell(file), 0) << w.name;
        std::fclose(file);
    }
}

} // namespace
} // namespace zorvik::command_line
