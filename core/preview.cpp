#include "core/preview.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace zorvik {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && is_space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_space(text.back()))
        text.remove_suffix(1);
    return text;
}

void append_utf8(std::string &out, char32_t c)
{
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

struct NamedReference {
    std::string_view name;
    char32_t code;
};
// The references every browser of the time knew, also without their ';'.
constexpr std::array<NamedReference, 8> named_references = {{
    {"amp", U'&'}, {"lt", U'<'}, {"gt", U'>'}, {"quot", U'"'},
    {"nbsp", 0xA0}, {"copy", 0xA9}, {"reg", 0xAE}, {"apos", U'\''},
}};

// Decodes the character reference at text[at] == '&' into `out`; returns how
// many bytes it took, 0 when it is no reference (the '&' then stands as it is).
std::size_t decode_reference(std::string_view text, std::size_t at, std::string &out)
{
    std::size_t i = at + 1;
    if (i < text.size() && text[i] == '#') {
        ++i;
        const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
        if (hex)
            ++i;
        const std::size_t digits_from = i;
        char32_t value = 0;
        for (; i < text.size() && (hex ? hex_digit(text[i]) >= 0 : is_digit(text[i])); ++i)
            value = std::min<char32_t>(0x110000, value * (hex ? 16 : 10) + char32_t(hex_digit(text[i])));
        if (i == digits_from)
            return 0;
        if (i < text.size() && text[i] == ';')
            ++i;
        append_utf8(out, value);
        return i - at;
    }
    for (const NamedReference &ref : named_references) {
        if (text.substr(i, ref.name.size()) == ref.name) {
            i += ref.name.size();
            if (i < text.size() && text[i] == ';')
                ++i;
            append_utf8(out, ref.code);
            return i - at;
        }
    }
    return 0;
}

std::string decoded(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '&') {
            if (const std::size_t used = decode_reference(text, i, out)) {
                i += used;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

struct Attribute {
    std::string name, value;
};

struct Tag {
    bool end = false;
    std::string name;
    std::vector<Attribute> attributes;

    const std::string *attribute(std::string_view wanted) const
    {
        // The first of several attributes of one name is the one that counts.
        for (const Attribute &a : attributes) {
            if (a.name == wanted)
                return &a.value;
        }
        return nullptr;
    }
};

// Reads a tag from text[at] == '<' on; nothing when the text ends inside it.
// `at` is left after the tag.
std::optional<Tag> read_tag(std::string_view text, std::size_t &at)
{
    std::size_t i = at + 1;
    Tag tag;
    if (text[i] == '/') {
        tag.end = true;
        ++i;
    }
    while (i < text.size() && !is_space(text[i]) && text[i] != '/' && text[i] != '>')
        tag.name += lower(text[i++]);
    for (;;) {
        while (i < text.size() && (is_space(text[i]) || text[i] == '/'))
            ++i;
        if (i >= text.size()) {
            at = text.size();
            return std::nullopt;
        }
        if (text[i] == '>') {
            at = i + 1;
            return tag;
        }
        Attribute attribute;
        // A '=' that starts a name is part of it.
        attribute.name += lower(text[i++]);
        while (i < text.size() && !is_space(text[i]) && text[i] != '/' && text[i] != '>' && text[i] != '=')
            attribute.name += lower(text[i++]);
        std::size_t j = i;
        while (j < text.size() && is_space(text[j]))
            ++j;
        if (j < text.size() && text[j] == '=') {
            i = j + 1;
            while (i < text.size() && is_space(text[i]))
                ++i;
            std::size_t from = i;
            if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
                const char quote = text[i];
                from = ++i;
                while (i < text.size() && text[i] != quote)
                    ++i;
                if (i >= text.size()) {
                    at = text.size();
                    return std::nullopt;
                }
                attribute.value = decoded(text.substr(from, i - from));
                ++i;
            } else {
                while (i < text.size() && !is_space(text[i]) && text[i] != '>')
                    ++i;
                attribute.value = decoded(text.substr(from, i - from));
            }
        }
        tag.attributes.push_back(std::move(attribute));
    }
}

// Skips a comment or declaration from text[at] == '<' ('<!' or '<?').
std::size_t skip_markup(std::string_view text, std::size_t at)
{
    if (text.substr(at, 4) == "<!--") {
        const std::size_t end = text.find("-->", at + 4);
        return end == std::string_view::npos ? text.size() : end + 3;
    }
    const std::size_t end = text.find('>', at);
    return end == std::string_view::npos ? text.size() : end + 1;
}

std::optional<int> read_non_negative(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && is_space(text[i]))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    if (i >= text.size() || !is_digit(text[i]))
        return std::nullopt;
    long long value = 0;
    for (; i < text.size() && is_digit(text[i]); ++i)
        value = std::min<long long>(1'000'000, value * 10 + (text[i] - '0'));
    return int(value);
}

MarqueeSettings marquee_settings(const Tag &tag)
{
    MarqueeSettings marquee;
    if (const std::string *direction = tag.attribute("direction"); direction && lowered(*direction) == "right")
        marquee.direction = MarqueeDirection::right;
    if (const std::string *behaviour = tag.attribute("behavior")) {
        const std::string name = lowered(*behaviour);
        if (name == "slide")
            marquee.behaviour = MarqueeBehaviour::slide;
        else if (name == "alternate")
            marquee.behaviour = MarqueeBehaviour::alternate;
    }
    if (const std::string *amount = tag.attribute("scrollamount"))
        marquee.amount = read_non_negative(*amount).value_or(marquee.amount);
    if (const std::string *width = tag.attribute("width")) {
        // A length: digits with an optional fraction, then '%' for a share of
        // the page, anything else for pixels.
        std::string_view text = *width;
        std::size_t i = 0;
        while (i < text.size() && is_space(text[i]))
            ++i;
        double value = 0;
        const std::size_t from = i;
        for (; i < text.size() && is_digit(text[i]); ++i)
            value = std::min(1e6, value * 10 + (text[i] - '0'));
        if (i > from) {
            if (i < text.size() && text[i] == '.') {
                double scale = 0.1;
                for (++i; i < text.size() && is_digit(text[i]); ++i, scale /= 10)
                    value += (text[i] - '0') * scale;
            }
            marquee.width = value;
            marquee.width_is_percent = i < text.size() && text[i] == '%';
        }
    }
    return marquee;
}

// The tokens of a CSS value that a font-family list may hold; anything else
// makes the list invalid.
class FamilyTokens {
public:
    enum class Kind { end, blank, comma, word, quoted, invalid };
    struct Token {
        Kind kind = Kind::end;
        std::string text; // a word or a quoted name, its escapes read
    };

    explicit FamilyTokens(std::string_view value) : text(value) {}

    Token next()
    {
        skipComments();
        if (at >= text.size())
            return {};
        const char c = text[at];
        if (is_space(c)) {
            while (at < text.size() && is_space(text[at])) {
                ++at;
                skipComments();
            }
            return {Kind::blank, {}};
        }
        if (c == ',') {
            ++at;
            return {Kind::comma, {}};
        }
        if (c == '"' || c == '\'')
            return quoted(c);
        if (startsWord())
            return word();
        return {Kind::invalid, {}};
    }

private:
    static bool isNameStart(char c) { return is_letter(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80; }
    static bool isName(char c) { return isNameStart(c) || is_digit(c) || c == '-'; }
    static bool isNewline(char c) { return c == '\n' || c == '\r' || c == '\f'; }

    void skipComments()
    {
        while (text.substr(at, 2) == "/*") {
            const std::size_t close = text.find("*/", at + 2);
            at = close == std::string_view::npos ? text.size() : close + 2;
        }
    }

    bool escapeAt(std::size_t i) const { return i < text.size() && text[i] == '\\' && !(i + 1 < text.size() && isNewline(text[i + 1])); }

    bool startsWord() const
    {
        const char c = text[at];
        if (isNameStart(c) || escapeAt(at))
            return true;
        return c == '-' && at + 1 < text.size() && (isNameStart(text[at + 1]) || text[at + 1] == '-' || escapeAt(at + 1));
    }

    // After a backslash: a character by its hexadecimal code, or the
    // character itself.
    void readEscape(std::string &out)
    {
        ++at;
        if (at >= text.size()) {
            append_utf8(out, 0xFFFD);
            return;
        }
        if (hex_digit(text[at]) < 0) {
            out += text[at++];
            return;
        }
        char32_t code = 0;
        for (int digits = 0; digits < 6 && at < text.size() && hex_digit(text[at]) >= 0; ++digits)
            code = code * 16 + char32_t(hex_digit(text[at++]));
        if (at < text.size() && is_space(text[at]))
            ++at;
        append_utf8(out, code);
    }

    Token word()
    {
        Token token{Kind::word, {}};
        while (at < text.size()) {
            if (escapeAt(at))
                readEscape(token.text);
            else if (isName(text[at]))
                token.text += text[at++];
            else
                break;
        }
        // A word followed by '(' is a function, no name.
        if (at < text.size() && text[at] == '(')
            return {Kind::invalid, {}};
        return token;
    }

    Token quoted(char quote)
    {
        Token token{Kind::quoted, {}};
        ++at;
        while (at < text.size() && text[at] != quote) {
            if (isNewline(text[at]))
                return {Kind::invalid, {}}; // a quoted name cut by a line break is no name
            if (text[at] == '\\') {
                if (at + 1 < text.size() && isNewline(text[at + 1])) {
                    at += text.substr(at + 1, 2) == "\r\n" ? 3 : 2;
                    continue;
                }
                if (at + 1 >= text.size()) {
                    ++at;
                    break;
                }
                readEscape(token.text);
                continue;
            }
            token.text += text[at++];
        }
        if (at < text.size())
            ++at;
        return token;
    }

    std::string_view text;
    std::size_t at = 0;
};

struct GenericName {
    std::string_view name;
    GenericFace face;
};
constexpr std::array<GenericName, 5> generic_names = {{
    {"serif", GenericFace::serif}, {"sans-serif", GenericFace::sans_serif}, {"monospace", GenericFace::monospace},
    {"cursive", GenericFace::cursive}, {"fantasy", GenericFace::fantasy},
}};

GenericFace generic_face(std::string_view word)
{
    const std::string name = lowered(word);
    for (const GenericName &generic : generic_names) {
        if (name == generic.name)
            return generic.face;
    }
    return GenericFace::none;
}

// The words CSS keeps for itself, which name no face.
bool reserved_word(std::string_view word)
{
    const std::string name = lowered(word);
    for (std::string_view reserved : {"inherit", "initial", "unset", "revert", "revert-layer", "default"}) {
        if (name == reserved)
            return true;
    }
    return false;
}

} // namespace

std::optional<FaceList> read_face_list(std::string_view value)
{
    using Kind = FamilyTokens::Kind;
    std::vector<FamilyTokens::Token> tokens;
    for (FamilyTokens reader(value);;) {
        FamilyTokens::Token token = reader.next();
        if (token.kind == Kind::invalid)
            return std::nullopt;
        if (token.kind == Kind::end)
            break;
        if (token.kind != Kind::blank)
            tokens.push_back(std::move(token));
    }
    FaceList list;
    bool ended = false; // by a generic family: what follows is never used
    for (std::size_t i = 0;;) {
        if (i >= tokens.size())
            return std::nullopt; // an empty value, or a comma with no name after it
        std::string name;
        GenericFace generic = GenericFace::none;
        if (tokens[i].kind == Kind::quoted) {
            name = std::move(tokens[i++].text);
        } else if (tokens[i].kind == Kind::word && (generic = generic_face(tokens[i].text)) != GenericFace::none) {
            ++i; // a generic family stands alone
        } else if (tokens[i].kind == Kind::word) {
            const std::size_t first = i;
            for (; i < tokens.size() && tokens[i].kind == Kind::word; ++i) {
                if (!name.empty())
                    name += ' ';
                name += tokens[i].text;
            }
            if (i == first + 1 && reserved_word(name))
                return std::nullopt;
        } else {
            return std::nullopt;
        }
        if (!ended) {
            if (generic != GenericFace::none) {
                list.generic = generic;
                ended = true;
            } else {
                list.names.push_back(std::move(name));
            }
        }
        if (i == tokens.size())
            return list;
        if (tokens[i].kind != Kind::comma)
            return std::nullopt;
        ++i;
    }
}

bool same_measure_faces(std::string_view a, std::string_view b)
{
    // Each group: faces drawn to the same widths, the second and later made
    // to stand in for the first.
    static constexpr std::string_view groups[][6] = {
        {"Arial", "Arimo", "Liberation Sans"},
        {"Times New Roman", "Tinos", "Liberation Serif"},
        {"Courier New", "Cousine", "Liberation Mono"},
        {"Symbol", "Symbol Neu"},
        {"MS PGothic", "ＭＳ Ｐゴシック", "Noto Sans CJK JP", "IPAPGothic", "MotoyaG04Gothic"},
        {"MS Gothic", "ＭＳ ゴシック", "Noto Sans Mono CJK JP", "IPAGothic", "MotoyaG04GothicMono"},
        {"MS PMincho", "ＭＳ Ｐ明朝", "Noto Serif CJK JP", "IPAPMincho", "MotoyaG04Mincho"},
        {"MS Mincho", "ＭＳ 明朝", "Noto Serif CJK JP", "IPAMincho", "MotoyaG04MinchoMono"},
        {"SimSun", "宋体", "Noto Serif CJK SC", "MSung GB18030", "Song ASC"},
        {"NSimSun", "新宋体", "Noto Serif CJK SC", "MSung GB18030", "N Song ASC"},
        {"SimHei", "黑体", "Noto Sans CJK SC", "MYingHeiGB18030", "MYingHeiB5HK"},
        {"PMingLiU", "新細明體", "Noto Serif CJK TC", "MSung B5HK"},
        {"MingLiU", "細明體", "Noto Serif CJK TC", "MSung B5HK"},
        {"PMingLiU_HKSCS", "新細明體_HKSCS", "Noto Serif CJK TC", "MSung B5HK"},
        {"MingLiU_HKSCS", "細明體_HKSCS", "Noto Serif CJK TC", "MSung B5HK"},
        {"Cambria", "Caladea"},
        {"Calibri", "Carlito"},
    };
    // A face may stand in several groups (Noto Serif CJK JP): the first one
    // that names it counts, as it does in the browsers.
    const auto group_of = [](std::string_view face) -> int {
        const std::string name = lowered(face);
        for (std::size_t g = 0; g < std::size(groups); ++g) {
            for (std::string_view member : groups[g]) {
                if (!member.empty() && lowered(member) == name)
                    return int(g);
            }
        }
        return -1;
    };
    const int group = group_of(a);
    return group >= 0 && group == group_of(b);
}

namespace {

class PageReader {
public:
    // Reads `text` to its end; an unfinished tag at the end is dropped.
    void read(std::string_view text)
    {
        std::size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '<' && i + 1 < text.size()) {
                const char next = text[i + 1];
                if (is_letter(next) || (next == '/' && i + 2 < text.size() && is_letter(text[i + 2]))) {
                    if (std::optional<Tag> tag = read_tag(text, i))
                        apply(*tag);
                    continue;
                }
                if (next == '!' || next == '?' || (next == '/' && i + 2 < text.size() && text[i + 2] == '>')) {
                    i = skip_markup(text, i);
                    continue;
                }
            }
            if (c == '&') {
                std::string reference;
                if (const std::size_t used = decode_reference(text, i, reference)) {
                    for (char byte : reference)
                        put(byte);
                    i += used;
                    continue;
                }
            }
            if (is_space(c))
                spacePending = !atLineStart;
            else
                put(c);
            ++i;
        }
    }

    PreviewPage finish()
    {
        spacePending = false;
        return std::move(page);
    }

private:
    struct Open {
        std::string name;
        TextStyle style;
    };

    const TextStyle &style() const { return open.empty() ? plain : open.back().style; }

    void put(char c)
    {
        if (spacePending) {
            spacePending = false;
            put(' ');
        }
        std::vector<TextRun> &runs = page.runs;
        if (runs.empty() || runs.back().line_break || runs.back().style != style())
            runs.push_back({{}, style(), false});
        runs.back().text += c;
        atLineStart = false;
    }

    // A line ends here, and its trailing blank with it.
    void endLine()
    {
        spacePending = false;
        atLineStart = true;
    }

    void push(const std::string &name, TextStyle style) { open.push_back({name, std::move(style)}); }

    void apply(const Tag &tag)
    {
        const std::string &name = tag.name;
        const bool known = name == "font" || name == "b" || name == "strong" || name == "i" || name == "em"
            || name == "u" || name == "blink" || name == "marquee";
        if (tag.end) {
            if (!known)
                return;
            // Closes the nearest open element of that name and all inside it.
            for (std::size_t at = open.size(); at-- > 0;) {
                if (open[at].name == name) {
                    if (name == "marquee" && open[at].style.marquee != style_outside_marquee(at))
                        endLine();
                    open.resize(at);
                    return;
                }
            }
            return;
        }
        if (name == "br") {
            page.runs.push_back({{}, style(), true});
            endLine();
            return;
        }
        if (!known)
            return;
        TextStyle next = style();
        if (name == "font") {
            if (const std::string *color = tag.attribute("color")) {
                if (const std::optional<ColorValue> value = read_legacy_color(*color))
                    next.color = value;
            }
            if (const std::string *face = tag.attribute("face")) {
                if (std::optional<FaceList> list = read_face_list(*face)) {
                    next.faces = std::move(list->names);
                    next.generic = list->generic;
                }
            }
            if (const std::string *size = tag.attribute("size"))
                next.size = read_font_size(*size).value_or(next.size);
        } else if (name == "b" || name == "strong") {
            next.bold = true;
        } else if (name == "i" || name == "em") {
            next.italic = true;
        } else if (name == "u") {
            next.underline = true;
        } else if (name == "blink") {
            next.blink = true;
        } else if (name == "marquee" && next.marquee < 0) {
            // A marquee is a box of its own: its text starts at its left edge.
            next.marquee = int(page.marquees.size());
            page.marquees.push_back(marquee_settings(tag));
            endLine();
        }
        push(name, std::move(next));
    }

    int style_outside_marquee(std::size_t at) const { return at == 0 ? -1 : open[at - 1].style.marquee; }

    PreviewPage page;
    std::vector<Open> open;
    TextStyle plain;
    bool atLineStart = true;
    bool spacePending = false;
};

struct NamedColor {
    std::string_view name;
    ColorValue rgb; // written RRGGBB
};
constexpr std::array<NamedColor, 17> named_colors = {{
    {"black", 0x000000}, {"silver", 0xC0C0C0}, {"gray", 0x808080}, {"white", 0xFFFFFF},
    {"maroon", 0x800000}, {"red", 0xFF0000}, {"purple", 0x800080}, {"fuchsia", 0xFF00FF},
    {"green", 0x008000}, {"lime", 0x00FF00}, {"olive", 0x808000}, {"yellow", 0xFFFF00},
    {"navy", 0x000080}, {"blue", 0x0000FF}, {"teal", 0x008080}, {"aqua", 0x00FFFF},
    {"orange", 0xFFA500},
}};

} // namespace

std::optional<int> read_font_size(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && is_space(text[i]))
        ++i;
    int sign = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        sign = text[i++] == '+' ? 1 : -1;
    if (i >= text.size() || !is_digit(text[i]))
        return std::nullopt;
    long long value = 0;
    for (; i < text.size() && is_digit(text[i]); ++i)
        value = std::min<long long>(100, value * 10 + (text[i] - '0'));
    if (sign != 0)
        value = normal_font_size + sign * value;
    return int(std::clamp<long long>(value, 1, 7));
}

int font_size_pixels(int size)
{
    constexpr int pixels[] = {10, 13, 16, 18, 24, 32, 48};
    return pixels[std::clamp(size, 1, 7) - 1];
}

std::optional<ColorValue> read_legacy_color(std::string_view text)
{
    text = trimmed(text);
    if (text.empty())
        return std::nullopt;
    const std::string name = lowered(text);
    if (name == "transparent")
        return std::nullopt;
    for (const NamedColor &named : named_colors) {
        if (name == named.name)
            return pack_color(int(named.rgb >> 16), int((named.rgb >> 8) & 0xFF), int(named.rgb & 0xFF));
    }
    if (text.size() == 4 && text[0] == '#' && hex_digit(text[1]) >= 0 && hex_digit(text[2]) >= 0
        && hex_digit(text[3]) >= 0)
        return pack_color(hex_digit(text[1]) * 17, hex_digit(text[2]) * 17, hex_digit(text[3]) * 17);

    // One character per code point; a character beyond the first 65536 counts
    // as two zeros, as it did in the browsers' sixteen-bit strings.
    std::string digits;
    for (std::size_t i = 0; i < text.size() && digits.size() < 128;) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (c >= 0xF0)
            digits += "00";
        else
            digits += hex_digit(char(c)) >= 0 || (i == 0 && c == '#') ? char(c) : '0';
        i += length;
    }
    digits.resize(std::min<std::size_t>(digits.size(), 128));
    if (!digits.empty() && digits[0] == '#')
        digits.erase(0, 1);
    while (digits.empty() || digits.size() % 3 != 0)
        digits += '0';
    std::size_t length = digits.size() / 3;
    std::array<std::string, 3> parts;
    for (std::size_t k = 0; k < 3; ++k)
        parts[k] = digits.substr(k * length, length);
    if (length > 8) {
        for (std::string &part : parts)
            part.erase(0, length - 8);
        length = 8;
    }
    while (length > 2 && parts[0][0] == '0' && parts[1][0] == '0' && parts[2][0] == '0') {
        for (std::string &part : parts)
            part.erase(0, 1);
        --length;
    }
    int component[3];
    for (std::size_t k = 0; k < 3; ++k) {
        int value = 0;
        for (std::size_t d = 0; d < std::min<std::size_t>(length, 2); ++d)
            value = value * 16 + hex_digit(parts[k][d]);
        component[k] = value;
    }
    return pack_color(component[0], component[1], component[2]);
}

bool browser_breaks_between(char before, char after)
{
    // As measured in Chromium, whose rule for ASCII differs from Unicode's.
    if (before == '-')
        return after != '$' && after != '!' && after != ')' && after != ',' && after != '.' && after != '/'
            && after != ':' && after != ';' && after != '?' && after != ']' && after != '}' && !is_digit(after);
    if (before == '?')
        return after != '!' && after != '"' && after != '\'' && after != ')' && after != ',' && after != '.'
            && after != '/' && after != ':' && after != ';' && after != '?' && after != ']' && after != '}';
    const std::string_view opening = "(<[{", no_break_before_opening = "$'(/<@[^_`{";
    return opening.find(after) != std::string_view::npos && !is_letter(before) && !is_digit(before)
        && no_break_before_opening.find(before) == std::string_view::npos;
}

PreviewPage read_page(std::string_view html)
{
    PageReader reader;
    reader.read(html);
    return reader.finish();
}

PreviewPage read_page(std::string_view head, std::string_view tail)
{
    PageReader reader;
    reader.read(head);
    reader.read(tail);
    return reader.finish();
}

bool blink_shown(long long elapsed_ms)
{
    const long long phase = elapsed_ms % blink_period_ms;
    return (phase < 0 ? phase + blink_period_ms : phase) < blink_period_ms / 2;
}

long long marquee_steps(long long elapsed_ms) { return std::max(0LL, elapsed_ms) / marquee_step_ms; }

long long marquee_offset(const MarqueeSettings &marquee, int box_width, int content_width, long long steps)
{
    const long long w = box_width, c = content_width;
    const long long travelled = std::max(0LL, steps) * std::max(0, marquee.amount);
    const bool left = marquee.direction == MarqueeDirection::left;
    switch (marquee.behaviour) {
    case MarqueeBehaviour::scroll: {
        // From just beyond the near edge until it has left by the far one.
        const long long span = w + c;
        const long long along = span > 0 ? travelled % span : 0;
        return left ? w - along : -c + along;
    }
    case MarqueeBehaviour::slide:
        return left ? std::max(w - travelled, 0LL) : std::min(-c + travelled, w - c);
    case MarqueeBehaviour::alternate: {
        const long long low = std::min(0LL, w - c), high = std::max(0LL, w - c);
        const long long range = high - low;
        if (range == 0)
            return low;
        const long long t = travelled % (2 * range);
        const long long along = t <= range ? t : 2 * range - t;
        return left ? high - along : low + along;
    }
    }
    return 0;
}

} // namespace zorvik
