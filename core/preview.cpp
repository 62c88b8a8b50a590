/*
 * Reads an HTML fragment in one pass into runs of styled text, line breaks and marquee settings.
 * PageReader splits the input: tags go through read_tag to apply, which keeps a stack of open
 * elements, and characters go to put, which adds them to the last run or starts a new one when the
 * style changes. Blanks are not written when met but remembered, and come out only if more text
 * follows on the same line. The stack and the blank state outlive a call to read, so a text can be
 * given in two parts.
 */
#include "core/preview.h"

#include "core/font_values.h"
#include "core/number_text.h"
#include "core/web_text.h"

#include <array>

namespace zorvik {
namespace {

// Names are compared with their case as written, and none is the beginning of another, so the
// order of the table does not matter.
struct NamedReference {
    std::string_view name;
    char32_t code;
};
// The references every browser of the time knew, also without their ';'.
constexpr std::array<NamedReference, 8> named_references = {{
    {"amp", U'&'},
    {"lt", U'<'},
    {"gt", U'>'},
    {"quot", U'"'},
    {"nbsp", 0xA0},
    {"copy", 0xA9},
    {"reg", 0xAE},
    {"apos", U'\''},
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
        // The cap is one above the last Unicode code point, so an overlong number stays out of
        // range instead of wrapping round to some other character.
        const DigitRun code = leading_digits(text.substr(i), hex ? 16 : 10, 0x110000);
        if (code.length == 0)
            return 0;
        i += code.length;
        if (i < text.size() && text[i] == ';')
            ++i;
        append_character(out, code.value);
        return i - at;
    }
    for (const NamedReference &ref : named_references) {
        if (text.substr(i, ref.name.size()) == ref.name) {
            i += ref.name.size();
            if (i < text.size() && text[i] == ';')
                ++i;
            append_character(out, ref.code);
            return i - at;
        }
    }
    return 0;
}

// Goes over the text once and never rereads its own output: "&amp;lt;" becomes "&lt;", not "<".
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

// Tag and attribute names are stored in ASCII lower case, so lookups must ask for lower-case
// names; values keep their case.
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
    // The caller has checked that a character follows the '<', which lets text[i] be read without
    // a test.
    std::size_t i = at + 1;
    Tag tag;
    if (text[i] == '/') {
        tag.end = true;
        ++i;
    }
    while (i < text.size() && !is_html_space(text[i]) && text[i] != '/' && text[i] != '>')
        tag.name += ascii_lower(text[i++]);
    for (;;) {
        // A '/' between attributes counts as a blank, so "<br/>" reads as "br" with no attributes.
        while (i < text.size() && (is_html_space(text[i]) || text[i] == '/'))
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
        attribute.name += ascii_lower(text[i++]);
        while (i < text.size() && !is_html_space(text[i]) && text[i] != '/' && text[i] != '>' && text[i] != '=')
            attribute.name += ascii_lower(text[i++]);
        // Looks past blanks for a '=' without moving i. "a = b" is thus one attribute, while in "a
        // b" the first ends with an empty value and the second is read in the next round.
        std::size_t j = i;
        while (j < text.size() && is_html_space(text[j]))
            ++j;
        if (j < text.size() && text[j] == '=') {
            i = j + 1;
            while (i < text.size() && is_html_space(text[i]))
                ++i;
            std::size_t from = i;
            if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
                const char quote = text[i];
                from = ++i;
                // A '>' inside quotes belongs to the value. A quote that is never closed takes the
                // rest of the text, and the tag is given up.
                while (i < text.size() && text[i] != quote)
                    ++i;
                if (i >= text.size()) {
                    at = text.size();
                    return std::nullopt;
                }
                attribute.value = decoded(text.substr(from, i - from));
                ++i;
            } else {
                // Unlike in a name, a '/' does not end an unquoted value.
                while (i < text.size() && !is_html_space(text[i]) && text[i] != '>')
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
    // The search starts behind the opening "<!--", so its own dashes cannot serve as the end. An
    // unclosed comment swallows the rest of the text.
    if (text.substr(at, 4) == "<!--") {
        const std::size_t end = text.find("-->", at + 4);
        return end == std::string_view::npos ? text.size() : end + 3;
    }
    const std::size_t end = text.find('>', at);
    return end == std::string_view::npos ? text.size() : end + 1;
}

// Starts from the defaults and replaces only what it can read: a missing attribute, an unknown
// word or a SCROLLAMOUNT such as "abc" leaves its setting alone.
MarqueeSettings marquee_settings(const Tag &tag)
{
    MarqueeSettings marquee;
    if (const std::string *direction = tag.attribute("direction"); direction && ascii_lowered(*direction) == "right")
        marquee.direction = MarqueeDirection::right;
    if (const std::string *behaviour = tag.attribute("behavior")) {
        const std::string name = ascii_lowered(*behaviour);
        if (name == "slide")
            marquee.behaviour = MarqueeBehaviour::slide;
        else if (name == "alternate")
            marquee.behaviour = MarqueeBehaviour::alternate;
    }
    if (const std::string *amount = tag.attribute("scrollamount"))
        marquee.amount = html_non_negative_integer(*amount).value_or(marquee.amount);
    if (const std::string *width = tag.attribute("width")) {
        if (const std::optional<HtmlLength> length = html_length(*width)) {
            marquee.width = length->value;
            marquee.width_is_percent = length->percent;
        }
    }
    return marquee;
}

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
                // A tag needs a letter after '<' or '</'. What matches neither this test nor the
                // one for comments and declarations is shown as text, as in "1 < 2".
                if (is_ascii_letter(next) || (next == '/' && i + 2 < text.size() && is_ascii_letter(text[i + 2]))) {
                    // When the tag is unfinished, read_tag has moved i to the end of the text, so
                    // the loop stops after this.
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
                    // Goes straight to put, past the test for blanks below, so a space written as
                    // "&#32;" is kept and not collapsed.
                    for (char byte : reference)
                        put(byte);
                    i += used;
                    continue;
                }
            }
            // Several blanks in a row set the same flag and so give one space; at the start of a
            // line they give none.
            if (is_html_space(c))
                spacePending = !atLineStart;
            else
                put(c);
            ++i;
        }
    }

    // Moves the page out, so a reader serves for one page only. A blank still pending at the end
    // is never written.
    PreviewPage finish()
    {
        spacePending = false;
        return std::move(page);
    }

private:
    // Holds the complete style in force inside the element, not just what it changed, so closing
    // it needs no undoing: dropping the entry brings back the style beneath.
    struct Open {
        std::string name;
        TextStyle style;
    };

    // The reference may point into the stack and does not survive a push; apply copies it before
    // changing anything.
    const TextStyle &style() const { return open.empty() ? plain : open.back().style; }

    void put(char c)
    {
        // The flag is cleared first, so the inner call cannot recurse again. The blank takes the
        // style of the character after it: in "a <b>b</b>" it is bold.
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
        // Other elements never enter the stack, so their end tags have nothing to close and are
        // ignored.
        const bool known = name == "font" || name == "b" || name == "strong" || name == "i" || name == "em"
                           || name == "u" || name == "blink" || name == "marquee";
        if (tag.end) {
            if (!known)
                return;
            // Closes the nearest open element of that name and all inside it.
            for (std::size_t at = open.size(); at-- > 0;) {
                if (open[at].name == name) {
                    // A marquee inside another shares the outer one's index, so closing the inner
                    // one leaves the index unchanged and does not end the line.
                    if (name == "marquee" && open[at].style.marquee != style_outside_marquee(at))
                        endLine();
                    // Elements opened later go too: after "<b><i>x</b>" the text is neither bold
                    // nor italic.
                    open.resize(at);
                    return;
                }
            }
            return;
        }
        if (name == "br") {
            // The break carries the current style, and with it the index of the marquee it stands
            // in.
            page.runs.push_back({{}, style(), true});
            endLine();
            return;
        }
        if (!known)
            return;
        // Begins as a copy of the surrounding style, so whatever the tag does not set, or sets to
        // something unreadable, is inherited.
        TextStyle next = style();
        if (name == "font") {
            if (const std::string *color = tag.attribute("color")) {
                if (const std::optional<ColorValue> value = read_legacy_color(*color))
                    next.color = value;
            }
            if (const std::string *face = tag.attribute("face")) {
                if (std::optional<FaceList> list = read_face_list(*face)) {
                    // The list and its generic face are replaced together, so a fallback from an
                    // outer FONT never joins the names of an inner one.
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
            // The index was taken from the size before this push, so it names the entry added
            // here: the first marquee gets 0.
            page.marquees.push_back(marquee_settings(tag));
            endLine();
        }
        // Pushed even when nothing changed, as for a FONT without attributes, so that its end tag
        // closes it and not an outer element of the same name.
        push(name, std::move(next));
    }

    // The marquee index around the element at `at`, taken from the entry beneath it; the bottom
    // entry has nothing around it.
    int style_outside_marquee(std::size_t at) const { return at == 0 ? -1 : open[at - 1].style.marquee; }

    PreviewPage page;
    std::vector<Open> open;
    TextStyle plain;
    // True from the beginning, so blanks before the first text are dropped.
    bool atLineStart = true;
    bool spacePending = false;
};

} // namespace

PreviewPage read_page(std::string_view html)
{
    PageReader reader;
    reader.read(html);
    return reader.finish();
}

// One reader takes both parts, so open elements and a pending blank carry over: "<b>one " and
// "two</b>" give a single bold run "one two". A tag cut in two by the split is not joined.
PreviewPage read_page(std::string_view head, std::string_view tail)
{
    PageReader reader;
    reader.read(head);
    reader.read(tail);
    return reader.finish();
}

} // namespace zorvik
