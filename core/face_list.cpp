/*
 * Reads a FACE value in two passes and, separately, tells whether two faces share their measures.
 * The tokenizer walks a view of the value and hands out one token per call, stepping over
 * comments. The reader first collects the tokens, dropping blanks, so that one invalid token
 * rejects the whole value before a name is looked at. The second pass then demands a name or a
 * generic family, a comma, another name and so on to the end. The comparison of faces uses neither
 * pass, only a fixed table of groups.
 */
#include "core/face_list.h"

#include "core/number_text.h"
#include "core/web_text.h"

#include <array>

namespace zorvik {
namespace {

// The tokens of a CSS value that a font-family list may hold; anything else
// makes the list invalid.
class FamilyTokens {
public:
    enum class Kind { end, blank, comma, word, quoted, invalid };
    struct Token {
        Kind kind = Kind::end;
        std::string text; // a word or a quoted name, its escapes read
    };

    // Keeps only a view, so the characters must outlive the reader.
    explicit FamilyTokens(std::string_view value) : text(value) {}

    Token next()
    {
        skipComments();
        if (at >= text.size())
            return {};
        const char c = text[at];
        if (is_html_space(c)) {
            while (at < text.size() && is_html_space(text[at])) {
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
    static bool isNameStart(char c) { return is_ascii_letter(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80; }
    static bool isName(char c) { return isNameStart(c) || is_ascii_digit(c) || c == '-'; }
    static bool isNewline(char c) { return c == '\n' || c == '\r' || c == '\f'; }

    void skipComments()
    {
        while (text.substr(at, 2) == "/*") {
            const std::size_t close = text.find("*/", at + 2);
            // An unclosed comment swallows the rest of the value, and the next token is then the
            // end.
            at = close == std::string_view::npos ? text.size() : close + 2;
        }
    }

    // A backslash at the very end counts as an escape, one before a line break does not.
    bool escapeAt(std::size_t i) const
    {
        return i < text.size() && text[i] == '\\' && !(i + 1 < text.size() && isNewline(text[i + 1]));
    }

    bool startsWord() const
    {
        const char c = text[at];
        if (isNameStart(c) || escapeAt(at))
            return true;
        // A hyphen opens a word only before a character that can start a name, another hyphen or
        // an escape: "-x" is a word, "-5" is invalid.
        return c == '-' && at + 1 < text.size()
               && (isNameStart(text[at + 1]) || text[at + 1] == '-' || escapeAt(at + 1));
    }

    // After a backslash: a character by its hexadecimal code, or the
    // character itself.
    void readEscape(std::string &out)
    {
        ++at;
        if (at >= text.size()) {
            append_character(out, 0xFFFD);
            return;
        }
        if (hex_digit(text[at]) < 0) {
            // One byte suffices even for a longer UTF-8 character: its remaining bytes are 0x80 or
            // above and are then copied as ordinary name characters.
            out += text[at++];
            return;
        }
        // At most six digits count, and one blank after them is dropped as their end: "\41 rial"
        // reads as "Arial". Without the blank, a hexadecimal digit that follows would join the
        // code.
        const DigitRun code = leading_digits(text.substr(at, 6), 16, 0xFFFFFF);
        at += code.length;
        if (at < text.size() && is_html_space(text[at]))
            ++at;
        append_character(out, code.value);
    }

    // Called where startsWord() holds, which makes sure that at least one character is taken and
    // next() moves on.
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
                    // A backslash before a line break joins the lines and adds nothing; CR LF
                    // counts as one break, hence three characters with the backslash.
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
        // A quote left open at the end of the value still yields its name, so there may be no
        // closing quote to step over.
        if (at < text.size())
            ++at;
        return token;
    }

    std::string_view text;
    // Stays within text.size(), since substr() throws for a start beyond it.
    std::size_t at = 0;
};

struct GenericName {
    std::string_view name;
    GenericFace face;
};
constexpr std::array<GenericName, 5> generic_names = {{
    {"serif", GenericFace::serif},
    {"sans-serif", GenericFace::sans_serif},
    {"monospace", GenericFace::monospace},
    {"cursive", GenericFace::cursive},
    {"fantasy", GenericFace::fantasy},
}};

// Asked only about unquoted words, so "serif" in quotes remains the name of a face.
GenericFace generic_face(std::string_view word)
{
    const std::string name = ascii_lowered(word);
    for (const GenericName &generic : generic_names) {
        if (name == generic.name)
            return generic.face;
    }
    return GenericFace::none;
}

// The words CSS keeps for itself, which name no face.
bool reserved_word(std::string_view word)
{
    const std::string name = ascii_lowered(word);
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
            // Only a word standing alone is reserved: "inherit" rejects the value, "Inherit Sans"
            // is a name.
            if (i == first + 1 && reserved_word(name))
                return std::nullopt;
        } else {
            return std::nullopt;
        }
        // Names after a generic family are still parsed, so an invalid one there rejects the
        // value, but they are not kept: "Arial, serif, Foo" gives Arial and serif.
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
        const std::string name = ascii_lowered(face);
        for (std::size_t g = 0; g < std::size(groups); ++g) {
            for (std::string_view member : groups[g]) {
                // Shorter groups are filled up with empty entries, which an empty face would
                // otherwise match.
                if (!member.empty() && ascii_lowered(member) == name)
                    return int(g);
            }
        }
        return -1;
    };
    const int group = group_of(a);
    // Because the first group counts, "IPAMincho" and "Noto Serif CJK JP" do not match: the latter
    // is found in the group of MS PMincho, the former in that of MS Mincho. A face in no group
    // gives -1, so even two equal names are then answered with false.
    return group >= 0 && group == group_of(b);
}

} // namespace zorvik
