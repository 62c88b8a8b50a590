// libFuzzer harness over the tag composition: the colour codes, set_motion,
// make_tag and leading_number, each held against rules restated here
// independently of the library's own code; and the preview's reading of the
// tag, held against what must hold of any page.
//
// Input: fields separated by '|'; missing fields are empty and the last one,
// the body, takes everything that is left, separators included.
//   flags | colour | direction | behaviour | speed | width | face | size | body
// flags, one character each, all optional:
//   [0] motion option: 'b' blink, 'm' marquee, 'x' both, anything else neither
//   [1..4] check states of bold, italic, underline, line break: '1' on,
//          '2' greyed, anything else off
//   [5], [6] when present, an earlier marquee confirmation picks direction
//           item [5] % 3 and behaviour item [6] % 4 (0 is the placeholder)
// colour: empty for none; one character picks palette swatch (byte % 32);
//   otherwise "r,g,b" as decimal integers, mixed with mix_hex.
#include "core/animation.h"
#include "core/color.h"
#include "core/motion.h"
#include "core/number_text.h"
#include "core/preview.h"
#include "core/tag.h"
#include "invariant.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace zorvik;

constexpr char kSeparator = '|';
constexpr std::size_t kFieldCount = 9;

// Cuts at no more than the first eight separators, so the body may hold '|' itself. The result has
// kFieldCount entries whatever comes in: "b|r" gives "b", "r" and seven empty strings, and empty
// data gives nine empty ones, so the callers index it without a bounds check.
std::vector<std::string> split_fields(std::string_view data)
{
    std::vector<std::string> fields;
    // The + 1 keeps a place for the field added after the loop.
    while (fields.size() + 1 < kFieldCount) {
        const std::size_t end = data.find(kSeparator);
        if (end == std::string_view::npos)
            break;
        fields.emplace_back(data.substr(0, end));
        data.remove_prefix(end + 1);
    }
    fields.emplace_back(data);
    // No more than eight fields come from the loop and one from after it, so this only pads and
    // never drops a field.
    fields.resize(kFieldCount);
    return fields;
}

// --- leading_number ---------------------------------------------------------

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The longest prefix that reads as a number (blanks, sign, digits, fraction,
// exponent), evaluated by strtod in the C locale.
double reference_number(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    const std::size_t start = pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    std::size_t digits = 0;
    for (; pos < text.size() && is_digit(text[pos]); ++pos)
        ++digits;
    // A point counts only with a digit on at least one side: "5." and ".5" are taken to their end,
    // while for "." alone pos stays put and the result is 0.
    if (pos < text.size() && text[pos] == '.') {
        std::size_t after = pos + 1, fraction = 0;
        for (; after < text.size() && is_digit(text[after]); ++after)
            ++fraction;
        if (digits + fraction > 0)
            pos = after;
        digits += fraction;
    }
    // Without a digit there is no number, so "", "-" and "inf" are 0. Given the raw text, strtod
    // would read the last one as infinity.
    if (digits == 0)
        return 0.0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::size_t after = pos + 1;
        if (after < text.size() && (text[after] == '+' || text[after] == '-'))
            ++after;
        // The exponent is taken only when it has a digit: "1e5" is read whole, but for "1e+" pos
        // stays behind the 1 and the value is 1.
        if (after < text.size() && is_digit(text[after])) {
            while (after < text.size() && is_digit(text[after]))
                ++after;
            pos = after;
        }
    }
    // strtod needs a terminated string, and it gets just the scanned part so that it cannot read
    // further than the rules above allow: of "0x10" it sees "0", not sixteen.
    const std::string number(text.substr(start, pos - start));
    return std::strtod(number.c_str(), nullptr);
}

// Reads `text` from a heap block of exactly its size, so that a read past the
// end is caught by the address sanitizer rather than landing on a terminator.
double read_exact(std::string_view text)
{
    // The block has at least one byte, but the view passed on keeps the real size, so an empty
    // text arrives with length 0.
    const std::unique_ptr<char[]> block(new char[std::max<std::size_t>(text.size(), 1)]);
    std::memcpy(block.get(), text.data(), text.size());
    return leading_number(std::string_view(block.get(), text.size()));
}

// Compares the library with reference_number and then with itself on altered texts. The comparison
// is exact, not within a tolerance, and a number too large for a double must come out as strtod
// gives it, as infinity with its sign.
void check_leading_number(std::string_view text)
{
    const double value = read_exact(text);
    check(!std::isnan(value), "leading_number gave NaN");

    const double expected = reference_number(text);
    // Below DBL_MIN lie zero and the subnormal numbers, where the library may round to 0 or keep
    // the value. "1e-310" may therefore give either, but nothing in between.
    if (std::fabs(expected) < DBL_MIN)
        check(value == 0.0 || value == expected, "leading_number of a tiny number is neither 0 nor exact");
    else
        check(value == expected, "leading_number differs from strtod on the same leading number");

    // Only the leading number counts: a letter after the text changes nothing.
    check(read_exact(std::string(text) + "x") == value, "leading_number depends on what follows the number");
    // A sign can be put in front only where the text starts with the number itself. Before " 5" or
    // "-5" it would be followed by a blank or a second sign, and no number would be read. A value
    // of 0 passes too, as -0.0 equals 0.0.
    if (!text.empty() && (is_digit(text[0]) || text[0] == '.')) {
        check(read_exact("-" + std::string(text)) == -value, "leading_number with a minus sign is not the negation");
        check(read_exact("+" + std::string(text)) == value, "leading_number with a plus sign differs");
    }
}

// --- colour -----------------------------------------------------------------

std::string reference_code(int r, int g, int b)
{
    // Six digits and the terminator. Clamping comes first because a value above 255 would print
    // more than two digits and be cut off: 300, -5, 16 gives "FF0010".
    char code[7];
    std::snprintf(code, sizeof code, "%02X%02X%02X", static_cast<unsigned>(std::clamp(r, 0, 255)),
                  static_cast<unsigned>(std::clamp(g, 0, 255)), static_cast<unsigned>(std::clamp(b, 0, 255)));
    return code;
}

// from_chars leaves value alone when it fails, so an empty text, one that starts with a letter, a
// blank or '+', and a number too large for int all give 0. It stops at the first character that
// does not fit: "12abc" is 12.
int parse_int(std::string_view text)
{
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The colour fragment the colour dialog would write for this field.
std::string colour_fragment(const std::string &field)
{
    // No colour means no fragment at all, which leaves the COLOR attribute out of the tag.
    if (field.empty())
        return "";
    std::string code;
    if (field.size() == 1) {
        // The cast keeps the index from going negative where char is signed. With 32 swatches, 'A'
        // (65) picks number 1 and byte 255 picks number 31.
        const Swatch &swatch = palette[static_cast<unsigned char>(field[0]) % palette.size()];
        // A fill holds red in its lowest byte, then green, then blue, the reverse of the order in
        // the written code: 0x0000FF is pure red and is written FF0000.
        const int r = static_cast<int>(swatch.fill & 0xFF), g = static_cast<int>((swatch.fill >> 8) & 0xFF),
                  b = static_cast<int>((swatch.fill >> 16) & 0xFF);
        check(swatch.fill >> 24 == 0, "palette fill has a top byte");
        code = swatch_hex(swatch.fill);
        check(code == reference_code(r, g, b), "swatch_hex of a palette fill is not RRGGBB");
        check(pack_color(r, g, b) == swatch.fill, "pack_color does not rebuild a palette fill");
        check(mix_hex(r, g, b) == code, "mix_hex and swatch_hex disagree on a palette colour");
    } else {
        // Without a comma, first is npos and the second search finds nothing either. For
        // "10,20,30" first is 2, the next search starts at 3, and second is 5.
        const std::size_t first = field.find(','), second = field.find(',', first + (first != std::string::npos));
        const std::string_view view(field);
        const int r = parse_int(view.substr(0, first));
        // With one comma second is npos and the length becomes a huge number, which substr cuts to
        // the end of the text, so "10,20" still gives 20. A missing part is 0.
        const int g = first == std::string::npos ? 0 : parse_int(view.substr(first + 1, second - first - 1));
        // Further commas do no harm to blue, as parse_int stops there: "1,2,3,4" gives 3.
        const int b = second == std::string::npos ? 0 : parse_int(view.substr(second + 1));
        code = mix_hex(r, g, b);
        check(code == reference_code(r, g, b), "mix_hex is not the clamped RRGGBB");
        const ColorValue packed = pack_color(r, g, b);
        // Restated as a sum instead of with shifts: 1, 2, 3 is 1 + 512 + 196608 = 197121. Clamping
        // each part keeps it from spilling into the next one.
        check(packed
                  == static_cast<ColorValue>(std::clamp(r, 0, 255))
                         + 256u * static_cast<ColorValue>(std::clamp(g, 0, 255))
                         + 65536u * static_cast<ColorValue>(std::clamp(b, 0, 255)),
              "pack_color is not r + 256 g + 65536 b");
        check(swatch_hex(packed) == code, "swatch_hex of a packed colour differs from mix_hex");
    }
    const std::string fragment = color_fragment(code);
    check(fragment == " COLOR=#" + code, "colour fragment is not the prefix and the code");
    // The prefix with its leading blank has 8 characters, and 8 + 6 = 14. The blank is what
    // separates the attribute from the text before it.
    check(fragment.size() == 14, "colour fragment is not the prefix and six digits");
    return fragment;
}

// --- motion -----------------------------------------------------------------

std::string motion_of(const Motion &m)
{
    // Joins the fragments in the order in which the tag has them, so that one comparison of the
    // whole also shows that no other fragment is left filled.
    return m.open + m.direction + m.behaviour + m.speed + m.width + m.open_end + m.close;
}

bool one_of(const std::string &text, std::initializer_list<const char *> values)
{
    return std::any_of(values.begin(), values.end(), [&](const char *v) { return text == v; });
}

// Opening and closing parts always come in matching pairs.
void check_pairs(const Motion &m)
{
    // Each comparison of two conditions below fails when just one of them holds, so one line
    // covers both a missing and a stray closing part.
    check(one_of(m.open, {"", "<BLINK>", "<MARQUEE"}), "the motion opening is not one of its values");
    check((m.open == "<BLINK>") == (m.close == "</BLINK>"), "<BLINK> without </BLINK> or the reverse");
    check((m.open == "<MARQUEE") == (m.close == "</MARQUEE>"), "<MARQUEE without </MARQUEE> or the reverse");
    check((m.open == "<MARQUEE") == (m.open_end == ">"), "<MARQUEE without its closing > or the reverse");
    // WIDTH is the one attribute a marquee must have. Direction, behaviour and speed may be empty.
    if (m.open != "<MARQUEE")
        check(m.direction.empty() && m.behaviour.empty() && m.speed.empty() && m.width.empty(),
              "marquee attributes without a marquee");
    else
        check(m.width.rfind(" WIDTH=", 0) == 0, "a marquee without its WIDTH");
    check(one_of(m.direction, {"", " DIRECTION=left", " DIRECTION=right"}), "direction is not one of its values");
    check(one_of(m.behaviour, {"", " BEHAVIOR=alternate", " BEHAVIOR=scroll", " BEHAVIOR=slide"}),
          "behaviour is not one of its values");
}

// Holds a list choice to three outcomes: an empty text or the placeholder clears the fragment, a
// listed item sets its own, and any other text leaves the one from before. With " DIRECTION=left"
// in place, "→" turns it into right, "方向" removes it and "up" keeps left.
void check_choice(const std::string &text, const char *placeholder,
                  std::initializer_list<std::pair<const char *, const char *>> items, const std::string &before,
                  const std::string &after, const char *what)
{
    if (text.empty() || text == placeholder) {
        check(after.empty(), what);
        return;
    }
    for (const auto &[item, fragment] : items) {
        if (text == item) {
            check(after == fragment, what);
            return;
        }
    }
    check(after == before, what);
}

// Takes the number from the library's own leading_number, which the entry point has already
// compared with strtod for this field. An empty width reads as 0 and so must give 100%, as must
// "150".
void check_width(const std::string &width, const std::string &fragment)
{
    const double w = leading_number(width);
    if (!(w > 0 && w <= 100)) {
        check(fragment == " WIDTH=100%", "a width outside (0, 100] did not fall back to 100%");
        return;
    }
    // Two spellings pass for a width that already ends in a percent sign: "50%" may become "
    // WIDTH=50%%" or " WIDTH=50%". For "50" only " WIDTH=50%" will do.
    const bool as_typed = fragment == " WIDTH=" + width + "%";
    const bool percent_kept = !width.empty() && width.back() == '%' && fragment == " WIDTH=" + width;
    check(as_typed || percent_kept, "a width inside (0, 100] is not copied as typed");
}

void run_motion(const MotionInputs &inputs, Motion &motion)
{
    // The copy must be taken before set_motion changes motion in place, since an unlisted
    // direction or behaviour is judged by the earlier fragment.
    const Motion before = motion;
    const MotionKind kind = set_motion(inputs, motion);
    check_pairs(motion);

    // Blink is tested first because it must win when both options are set. Its whole text is
    // compared, so marquee fragments from an earlier call must be gone.
    if (inputs.blink) {
        check(kind == MotionKind::blink, "blink kind");
        check(motion_of(motion) == "<BLINK></BLINK>", "blink fragments");
    } else if (inputs.marquee) {
        check(kind == MotionKind::marquee, "marquee kind");
        check(motion.open == "<MARQUEE" && motion.open_end == ">" && motion.close == "</MARQUEE>", "marquee frame");
        check_choice(inputs.direction, "方向", {{"←", " DIRECTION=left"}, {"→", " DIRECTION=right"}}, before.direction,
                     motion.direction, "direction fragment");
        check_choice(inputs.behaviour, "動き",
                     {{"往復", " BEHAVIOR=alternate"}, {"連続", " BEHAVIOR=scroll"}, {"止まる", " BEHAVIOR=slide"}},
                     before.behaviour, motion.behaviour, "behaviour fragment");
        // Speed is copied without a range check, and unlike direction it never keeps an earlier
        // value: an empty speed clears it.
        check(motion.speed == (inputs.speed.empty() ? "" : " SCROLLAMOUNT=" + inputs.speed), "speed fragment");
        check_width(inputs.width, motion.width);
    } else {
        check(kind == MotionKind::none, "a kind with neither option");
        check(motion_of(motion).empty(), "motion fragments left with neither option");
    }
}

// --- make_tag ---------------------------------------------------------------

// A face a browser would not read as typed without quotes: one holding a
// line break or '>', one with a blank (the ideographic space counted) between
// two other characters, or one of blanks alone before a SIZE.
bool needs_quotes(const std::string &text, bool size_follows)
{
    if (text.find_first_of("\n\r>") != std::string::npos)
        return true;
    // The face without its blanks at either end.
    std::string inner = text;
    // Repeats until a pass removes nothing, because taking off one kind of blank can uncover
    // another: "\t Arial" loses the tab in the first pass and the space in the second.
    for (bool stripped = true; stripped;) {
        stripped = false;
        for (const std::string blank : {" ", "\t", "\f", "\u3000"}) {
            if (inner.rfind(blank, 0) == 0) {
                inner.erase(0, blank.size());
                stripped = true;
            }
            // The length test comes first, as the subtraction would wrap around for a text shorter
            // than the blank.
            if (inner.size() >= blank.size() && inner.compare(inner.size() - blank.size(), blank.size(), blank) == 0) {
                inner.erase(inner.size() - blank.size());
                stripped = true;
            }
        }
    }
    // The ideographic space takes several bytes, so it is searched for as a whole. find_first_of
    // would match any one of its bytes inside other characters.
    if (inner.find_first_of(" \t\f") != std::string::npos || inner.find("\u3000") != std::string::npos)
        return true;
    // Blanks after FACE= are skipped by a browser, so " FACE=  SIZE=3" would make SIZE=3 the face.
    // Without a SIZE the tag ends there and nothing is swallowed.
    return size_follows && text.find_first_not_of(" \t\f") == std::string::npos;
}

// The count of 2 means that the quotes at the ends are the only ones of their kind; one more
// inside would end the value early. The length test keeps a lone quote from passing as both ends.
bool already_quoted(const std::string &text)
{
    for (const char quote : {'"', '\''}) {
        if (text.size() >= 2 && text.front() == quote && text.back() == quote
            && std::count(text.begin(), text.end(), quote) == 2)
            return true;
    }
    return false;
}

std::string quoted(const std::string &text)
{
    std::string out = "\"";
    // A double quote inside would end the value, so it is written as a character reference; other
    // characters are copied.
    for (char c : text)
        out += c == '"' ? std::string("&quot;") : std::string(1, c);
    return out + '"';
}

// A greyed box gives the same as an unchecked one: no element.
std::string when(Check check, const char *text) { return check == Check::on ? text : ""; }

// The tag restated from its rules: the FONT element with colour, face and
// size, bold outside italic outside underline outside the motion, the body,
// the closing parts in reverse and the line break after the whole.
void check_make_tag(const TagInputs &inputs, const TagState &state)
{
    const std::string tag = make_tag(inputs, state);

    std::string face;
    // The size is settled before the face, because whether a SIZE follows decides if a face of
    // blanks alone needs quotes.
    const std::string size = inputs.size.empty() || inputs.size == "ｻｲｽﾞ" ? "" : " SIZE=" + inputs.size;
    if (!inputs.face.empty() && inputs.face != "テキストの種類")
        face = " FACE="
               + (needs_quotes(inputs.face, !size.empty()) && !already_quoted(inputs.face) ? quoted(inputs.face)
                                                                                           : inputs.face);
    const Motion &m = state.motion;
    const std::string prefix = "<FONT" + state.color + face + size + ">" + when(inputs.bold, "<B>")
                               + when(inputs.italic, "<I>") + when(inputs.underline, "<U>") + m.open + m.direction
                               + m.behaviour + m.speed + m.width + m.open_end;
    const std::string suffix = m.close + when(inputs.underline, "</U>") + when(inputs.italic, "</I>")
                               + when(inputs.bold, "</B>") + "</FONT>" + when(inputs.line_break, "<BR>");
    check(tag.rfind("<FONT", 0) == 0, "the tag does not begin with <FONT");
    // With the length fixed, the three comparisons below cover the tag from end to end without a
    // gap, so no extra text can hide between the parts.
    check(tag.size() == prefix.size() + inputs.body.size() + suffix.size(), "the tag has the wrong length");
    check(tag.compare(0, prefix.size(), prefix) == 0, "the opening parts are not in place");
    check(tag.compare(prefix.size(), inputs.body.size(), inputs.body) == 0, "the body is not one slice in place");
    check(tag.compare(prefix.size() + inputs.body.size(), suffix.size(), suffix) == 0,
          "the closing parts are not in place");

    check(make_tag(inputs, state) == tag, "a second press gives another text");
}

Check check_state(const std::string &flags, std::size_t index)
{
    // A flag beyond the end of the field counts as off, so short inputs still give a full set of
    // check states.
    const char c = index < flags.size() ? flags[index] : '0';
    return c == '1' ? Check::on : c == '2' ? Check::greyed : Check::off;
}

} // namespace

// --- the preview's reading of the tag ---------------------------------------

void check_preview(const TagInputs &inputs, const TagState &state, std::string_view raw_colour)
{
    const std::string tag = make_tag(inputs, state);
    const PreviewPage page = read_page(tag);
    const PreviewPage split = read_page(tag, "");
    check(split.runs == page.runs && split.marquees == page.marquees, "a tail of nothing changes the page");
    std::string shown;
    for (const TextRun &run : page.runs) {
        check(run.style.size >= 1 && run.style.size <= 7, "sizes stay within 1..7");
        // The size is cast to int to keep the comparison signed: a negative marquee number passes,
        // where an unsigned comparison would turn it into a huge one.
        check(run.style.marquee < int(page.marquees.size()), "runs name existing marquees");
        check(!run.line_break || run.text.empty(), "a line break holds no text");
        check(run.line_break || !run.text.empty(), "no empty text runs");
        // Line breaks carry no text, so shown holds just the characters of the page and can be
        // compared with the body.
        shown += run.text;
    }
    // A body of plain characters, no markup, references or blanks, shows as
    // it is, where no attribute value ends its tag early.
    const auto plain = [](std::string_view text, std::string_view also) {
        return text.find_first_of("<>&\"'") == std::string_view::npos
               && text.find_first_of(also) == std::string_view::npos;
    };
    const Motion &m = state.motion;
    // The face, size, speed and width come from the input and could hold a '>' or a quote that
    // shifts where the body begins. Colour, direction and behaviour need no test, as they can only
    // be fixed texts or hexadecimal digits.
    if (plain(inputs.body, " \t\n\r\f") && plain(inputs.face, "") && plain(inputs.size, "") && plain(m.speed, "")
        && plain(m.width, ""))
        check(shown == inputs.body, "a plain body shows unchanged");
    for (const MarqueeSettings &marquee : page.marquees) {
        for (long long steps : {0LL, 1LL, 7LL, 1000LL, 123456789LL}) {
            // With limits of -40 and 100, a text 40 wide lies just past the left edge or starts
            // just at the right one. The large step counts try positions after many rounds.
            const long long left = marquee_offset(marquee, 100, 40, steps);
            check(left >= -40 && left <= 100, "a marquee's text stays between just outside its edges");
        }
    }
    // This reads the raw field, not the fragment built from it, so most inputs are no colour code
    // and skip the block.
    if (const std::optional<std::string> code = read_color_code(raw_colour)) {
        check(code->size() == 6, "a colour code has six digits");
        for (char c : *code)
            check((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'), "a colour code is upper-case hexadecimal");
        check(read_color_code("#" + *code) == code, "a code reads back as itself");
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::vector<std::string> f = split_fields(std::string_view(reinterpret_cast<const char *>(data), size));
    const std::string &flags = f[0];

    for (std::size_t i = 0; i < kFieldCount; ++i)
        check_leading_number(f[i]);

    TagState state;
    state.color = colour_fragment(f[1]);

    // Both characters are needed, so shorter flags start from an empty motion. The earlier run
    // fills state.motion, which gives the later one fragments to keep, replace or clear.
    if (flags.size() > 6) {
        static constexpr const char *kDirectionItems[] = {"方向", "←", "→"};
        static constexpr const char *kBehaviourItems[] = {"動き", "往復", "連続", "止まる"};
        MotionInputs earlier;
        earlier.marquee = true;
        earlier.direction = kDirectionItems[static_cast<unsigned char>(flags[5]) % 3];
        earlier.behaviour = kBehaviourItems[static_cast<unsigned char>(flags[6]) % 4];
        run_motion(earlier, state.motion);
    }

    MotionInputs motion;
    // 'x' sets both options, a combination for which run_motion expects blink.
    const char option = flags.empty() ? '\0' : flags[0];
    motion.blink = option == 'b' || option == 'x';
    motion.marquee = option == 'm' || option == 'x';
    motion.direction = f[2];
    motion.behaviour = f[3];
    motion.speed = f[4];
    motion.width = f[5];
    // Works on the same state.motion as the earlier run and must come before the tag checks, which
    // read the fragments from state.
    run_motion(motion, state.motion);

    const TagInputs inputs{
        f[6], f[7], check_state(flags, 1), check_state(flags, 2), check_state(flags, 3), check_state(flags, 4), f[8]};
    check_make_tag(inputs, state);
    check_preview(inputs, state, f[1]);
    // libFuzzer expects 0 here; a failed rule is reported through check, not through this value.
    return 0;
}
