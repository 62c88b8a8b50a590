// libFuzzer harness over the tag composition: the colour codes, Set_Motion,
// Make_Tag and Leading_Number, each held against rules restated here
// independently of the library's own code.
//
// Input: fields separated by '|'; missing fields are empty and the last one,
// the body, takes everything that is left, separators included.
//   flags | colour | direction | behaviour | speed | width | face | size | body
// flags, one character each, all optional:
//   [0] motion option: 'b' blink, 'm' marquee, 'x' both, anything else neither
//   [1..4] check states of bold, italic, underline, line break: character - '0'
//   [5], [6] when present, an earlier marquee confirmation picks direction
//           item [5] % 3 and behaviour item [6] % 4 (0 is the placeholder)
// colour: empty for none; one character picks palette swatch (byte % 32);
//   otherwise "r,g,b" as decimal integers, mixed with Mix_Hex.
#include "core/tag_state.h"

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
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace zorvik;

constexpr char kSeparator = '|';
constexpr std::size_t kFieldCount = 9;

void check(bool ok, const char *what)
{
    if (ok)
        return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

std::vector<std::string> split_fields(std::string_view data)
{
    std::vector<std::string> fields;
    while (fields.size() + 1 < kFieldCount) {
        const std::size_t end = data.find(kSeparator);
        if (end == std::string_view::npos)
            break;
        fields.emplace_back(data.substr(0, end));
        data.remove_prefix(end + 1);
    }
    fields.emplace_back(data);
    fields.resize(kFieldCount);
    return fields;
}

// --- Leading_Number ---------------------------------------------------------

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
    if (pos < text.size() && text[pos] == '.') {
        std::size_t after = pos + 1, fraction = 0;
        for (; after < text.size() && is_digit(text[after]); ++after)
            ++fraction;
        if (digits + fraction > 0)
            pos = after;
        digits += fraction;
    }
    if (digits == 0)
        return 0.0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::size_t after = pos + 1;
        if (after < text.size() && (text[after] == '+' || text[after] == '-'))
            ++after;
        if (after < text.size() && is_digit(text[after])) {
            while (after < text.size() && is_digit(text[after]))
                ++after;
            pos = after;
        }
    }
    const std::string number(text.substr(start, pos - start));
    return std::strtod(number.c_str(), nullptr);
}

// Reads `text` from a heap block of exactly its size, so that a read past the
// end is caught by the address sanitizer rather than landing on a terminator.
double read_exact(std::string_view text)
{
    const std::unique_ptr<char[]> block(new char[std::max<std::size_t>(text.size(), 1)]);
    std::memcpy(block.get(), text.data(), text.size());
    return Leading_Number(std::string_view(block.get(), text.size()));
}

void check_leading_number(std::string_view text)
{
    const double value = read_exact(text);
    check(!std::isnan(value), "Leading_Number gave NaN");

    const double expected = reference_number(text);
    if (std::fabs(expected) < DBL_MIN)
        check(value == 0.0 || value == expected, "Leading_Number of a tiny number is neither 0 nor exact");
    else
        check(value == expected, "Leading_Number differs from strtod on the same leading number");

    // Only the leading number counts: a letter after the text changes nothing.
    check(read_exact(std::string(text) + "x") == value, "Leading_Number depends on what follows the number");
    if (!text.empty() && (is_digit(text[0]) || text[0] == '.')) {
        check(read_exact("-" + std::string(text)) == -value, "Leading_Number with a minus sign is not the negation");
        check(read_exact("+" + std::string(text)) == value, "Leading_Number with a plus sign differs");
    }
}

// --- colour -----------------------------------------------------------------

std::string reference_code(int r, int g, int b)
{
    char code[7];
    std::snprintf(code, sizeof code, "%02X%02X%02X", static_cast<unsigned>(std::clamp(r, 0, 255)),
                  static_cast<unsigned>(std::clamp(g, 0, 255)), static_cast<unsigned>(std::clamp(b, 0, 255)));
    return code;
}

int parse_int(std::string_view text)
{
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The colour fragment the colour dialog would write for this field.
std::string colour_fragment(const std::string &field)
{
    if (field.empty())
        return "";
    std::string code;
    if (field.size() == 1) {
        const PaletteSwatch &swatch = kPalette[static_cast<unsigned char>(field[0]) % kPaletteSize];
        const int r = static_cast<int>(swatch.fill & 0xFF), g = static_cast<int>((swatch.fill >> 8) & 0xFF),
                  b = static_cast<int>((swatch.fill >> 16) & 0xFF);
        check(swatch.fill >> 24 == 0, "palette fill has a top byte");
        code = Swatch_Hex(swatch.fill);
        check(code == reference_code(r, g, b), "Swatch_Hex of a palette fill is not RRGGBB");
        check(Pack_Color(r, g, b) == swatch.fill, "Pack_Color does not rebuild a palette fill");
        check(Mix_Hex(r, g, b) == code, "Mix_Hex and Swatch_Hex disagree on a palette colour");
    } else {
        const std::size_t first = field.find(','), second = field.find(',', first + (first != std::string::npos));
        const std::string_view view(field);
        const int r = parse_int(view.substr(0, first));
        const int g = first == std::string::npos ? 0 : parse_int(view.substr(first + 1, second - first - 1));
        const int b = second == std::string::npos ? 0 : parse_int(view.substr(second + 1));
        code = Mix_Hex(r, g, b);
        check(code == reference_code(r, g, b), "Mix_Hex is not the clamped RRGGBB");
        const ColorValue packed = Pack_Color(r, g, b);
        check(packed == static_cast<ColorValue>(std::clamp(r, 0, 255)) + 256u * static_cast<ColorValue>(std::clamp(g, 0, 255))
                  + 65536u * static_cast<ColorValue>(std::clamp(b, 0, 255)),
              "Pack_Color is not r + 256 g + 65536 b");
        check(Swatch_Hex(packed) == code, "Swatch_Hex of a packed colour differs from Mix_Hex");
    }
    const std::string fragment = kColorPrefix + code;
    check(fragment.size() == 14, "colour fragment is not the prefix and six digits");
    return fragment;
}

// --- motion -----------------------------------------------------------------

std::string motion_of(const TagState &s) { return s.ma + s.md + s.mb + s.ms + s.mw + s.mm + s.mz; }
std::string computed_of(const TagState &s)
{
    return s.ff + '\x1f' + s.fs + '\x1f' + s.ba + s.bz + s.ia + s.iz + s.ua + s.uz + s.br;
}

bool one_of(const std::string &text, std::initializer_list<const char *> values)
{
    return std::any_of(values.begin(), values.end(), [&](const char *v) { return text == v; });
}

// Opening and closing parts always come in matching pairs.
void check_pairs(const TagState &s)
{
    check(one_of(s.ma, {"", "<BLINK>", "<MARQUEE"}), "ma is not one of its values");
    check((s.ma == "<BLINK>") == (s.mz == "</BLINK>"), "<BLINK> without </BLINK> or the reverse");
    check((s.ma == "<MARQUEE") == (s.mz == "</MARQUEE>"), "<MARQUEE without </MARQUEE> or the reverse");
    check((s.ma == "<MARQUEE") == (s.mm == ">"), "<MARQUEE without its closing > or the reverse");
    if (s.ma != "<MARQUEE")
        check(s.md.empty() && s.mb.empty() && s.ms.empty() && s.mw.empty(), "marquee attributes without a marquee");
    else
        check(s.mw.rfind(" WIDTH=", 0) == 0, "a marquee without its WIDTH");
    check(one_of(s.md, {"", " DIRECTION=left", " DIRECTION=right"}), "md is not one of its values");
    check(one_of(s.mb, {"", " BEHAVIOR=alternate", " BEHAVIOR=scroll", " BEHAVIOR=slide"}),
          "mb is not one of its values");
    check((s.ba == "<B>") == (s.bz == "</B>") && one_of(s.ba, {"", "<B>"}), "bold parts do not pair");
    check((s.ia == "<I>") == (s.iz == "</I>") && one_of(s.ia, {"", "<I>"}), "italic parts do not pair");
    check((s.ua == "<U>") == (s.uz == "</U>") && one_of(s.ua, {"", "<U>"}), "underline parts do not pair");
}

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

void check_width(const std::string &width, const std::string &mw)
{
    const double w = Leading_Number(width);
    if (!(w > 0 && w <= 100)) {
        check(mw == " WIDTH=100%", "a width outside (0, 100] did not fall back to 100%");
        return;
    }
    const bool as_typed = mw == " WIDTH=" + width + "%";
    const bool percent_kept = !width.empty() && width.back() == '%' && mw == " WIDTH=" + width;
    check(as_typed || percent_kept, "a width inside (0, 100] is not copied as typed");
}

void run_motion(const MotionInputs &inputs, TagState &state)
{
    const TagState before = state;
    const auto caption = Set_Motion(inputs, state);
    check(state.fc == before.fc && computed_of(state) == computed_of(before),
          "Set_Motion touched a fragment that is not its own");
    check_pairs(state);

    if (inputs.blink) {
        check(caption && *caption == kBlinkCaption, "blink caption");
        check(motion_of(state) == "<BLINK></BLINK>", "blink fragments");
    } else if (inputs.marquee) {
        check(caption && *caption == kMarqueeCaption, "marquee caption");
        check(state.ma == "<MARQUEE" && state.mm == ">" && state.mz == "</MARQUEE>", "marquee frame");
        check_choice(inputs.direction, "方向", {{"←", " DIRECTION=left"}, {"→", " DIRECTION=right"}}, before.md,
                     state.md, "direction fragment");
        check_choice(inputs.behaviour, "動き",
                     {{"往復", " BEHAVIOR=alternate"}, {"連続", " BEHAVIOR=scroll"}, {"止まる", " BEHAVIOR=slide"}},
                     before.mb, state.mb, "behaviour fragment");
        check(state.ms == (inputs.speed.empty() ? "" : " SCROLLAMOUNT=" + inputs.speed), "speed fragment");
        check_width(inputs.width, state.mw);
    } else {
        check(!caption, "a caption with neither option");
        check(motion_of(state).empty(), "motion fragments left with neither option");
    }
}

// --- Make_Tag ---------------------------------------------------------------

bool has_blank(const std::string &text)
{
    return text.find_first_of(" \t") != std::string::npos || text.find("\u3000") != std::string::npos;
}

std::string quoted(const std::string &text)
{
    std::string out = "\"";
    for (char c : text)
        out += c == '"' ? std::string("&quot;") : std::string(1, c);
    return out + '"';
}

void check_make_tag(const TagInputs &inputs, TagState &state)
{
    const TagState before = state;
    const std::string tag = Make_Tag(inputs, state);

    check(state.fc == before.fc && motion_of(state) == motion_of(before),
          "Make_Tag touched the colour or motion fragments");
    check_pairs(state);

    if (inputs.face.empty() || inputs.face == kFacePlaceholder)
        check(state.ff.empty(), "a FACE for an empty or placeholder face");
    else
        check(state.ff == " FACE=" + inputs.face || (has_blank(inputs.face) && state.ff == " FACE=" + quoted(inputs.face)),
              "the face is not carried as typed (or quoted, when it holds blanks)");
    check(state.fs == (inputs.size.empty() || inputs.size == kSizePlaceholder ? "" : " SIZE=" + inputs.size),
          "size fragment");
    check(state.ba == (inputs.bold == 1 ? "<B>" : ""), "bold follows state 1 only");
    check(state.ia == (inputs.italic == 1 ? "<I>" : ""), "italic follows state 1 only");
    check(state.ua == (inputs.underline == 1 ? "<U>" : ""), "underline follows state 1 only");
    check(state.br == (inputs.line_break == 1 ? "<BR>" : ""), "line break follows state 1 only");

    const std::string prefix = "<FONT" + state.fc + state.ff + state.fs + ">" + state.ba + state.ia + state.ua
        + state.ma + state.md + state.mb + state.ms + state.mw + state.mm;
    const std::string suffix = state.mz + state.uz + state.iz + state.bz + "</FONT>" + state.br;
    check(tag.rfind("<FONT", 0) == 0, "the tag does not begin with <FONT");
    check(tag.size() == prefix.size() + inputs.body.size() + suffix.size(), "the tag has the wrong length");
    check(tag.compare(0, prefix.size(), prefix) == 0, "the opening parts are not in place");
    check(tag.compare(prefix.size(), inputs.body.size(), inputs.body) == 0, "the body is not one slice in place");
    check(tag.compare(prefix.size() + inputs.body.size(), suffix.size(), suffix) == 0,
          "the closing parts are not in place");

    const TagState first = state;
    check(Make_Tag(inputs, state) == tag, "a second press gives another text");
    check(computed_of(state) == computed_of(first), "a second press changes the fragments");
}

int check_state(const std::string &flags, std::size_t index)
{
    return index < flags.size() ? flags[index] - '0' : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::vector<std::string> f = split_fields(std::string_view(reinterpret_cast<const char *>(data), size));
    const std::string &flags = f[0];

    for (std::size_t i = 0; i < kFieldCount; ++i)
        check_leading_number(f[i]);

    TagState state;
    state.fc = colour_fragment(f[1]);

    if (flags.size() > 6) {
        static constexpr const char *kDirectionItems[] = {"方向", "←", "→"};
        static constexpr const char *kBehaviourItems[] = {"動き", "往復", "連続", "止まる"};
        MotionInputs earlier;
        earlier.marquee = true;
        earlier.direction = kDirectionItems[static_cast<unsigned char>(flags[5]) % 3];
        earlier.behaviour = kBehaviourItems[static_cast<unsigned char>(flags[6]) % 4];
        run_motion(earlier, state);
    }

    MotionInputs motion;
    const char option = flags.empty() ? '\0' : flags[0];
    motion.blink = option == 'b' || option == 'x';
    motion.marquee = option == 'm' || option == 'x';
    motion.direction = f[2];
    motion.behaviour = f[3];
    motion.speed = f[4];
    motion.width = f[5];
    run_motion(motion, state);

    const TagInputs inputs{f[6],
                           f[7],
                           check_state(flags, 1),
                           check_state(flags, 2),
                           check_state(flags, 3),
                           check_state(flags, 4),
                           f[8]};
    check_make_tag(inputs, state);
    return 0;
}
