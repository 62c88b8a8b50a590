// How a browser of the days of FONT, BLINK and MARQUEE reads an inline
// fragment such as make_tag writes: the pieces of text it shows, each with
// its style, the line breaks, and the settings of each marquee; and how those
// effects move over time. Nothing is drawn here.
#pragma once

#include "core/color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvik {

inline constexpr int normal_font_size = 3;

// FONT SIZE as browsers read it: digits for a size, "+n" and "-n" relative
// to 3, leading blanks skipped and whatever follows the digits ignored, the
// result held to 1..7; nothing when the text holds no digits where they
// belong ("abc", "+", "").
std::optional<int> read_font_size(std::string_view text);

// The pixel size of FONT SIZE 1..7 where the normal size (3) is 16 pixels.
int font_size_pixels(int size);

// COLOR as browsers of the time read it: a colour name, #RGB, or any other
// text through the legacy rule (every character that is no hexadecimal digit
// read as 0, split into three, the trailing digits kept).
std::optional<ColorValue> read_legacy_color(std::string_view text);

enum class MarqueeDirection { left, right };
enum class MarqueeBehaviour { scroll, slide, alternate };

struct MarqueeSettings {
    MarqueeDirection direction = MarqueeDirection::left;
    MarqueeBehaviour behaviour = MarqueeBehaviour::scroll;
    int amount = 6;             // pixels a step
    double width = 100;         // of the page's width, or pixels
    bool width_is_percent = true;
    bool operator==(const MarqueeSettings &) const = default;
};

// The generic families CSS names, which always find a font.
enum class GenericFace { none, serif, sans_serif, monospace, cursive, fantasy };

// FACE as today's browsers read it: the value of the attribute read as CSS
// reads a font-family list: names quoted or written as words (several words
// one name, joined by one blank), separated by commas, and generic
// families. `names` holds the names before the first generic family, which
// ends the list, since it always finds a font.
struct FaceList {
    std::vector<std::string> names;
    GenericFace generic = GenericFace::none;
    bool operator==(const FaceList &) const = default;
};
// Nothing where a browser drops the value and the text keeps the face it had:
// anything in it that is no name, comma or blank (a '>', a '"' that ends no
// quoted name, a number, a '.'), an empty name, or a word CSS keeps for
// itself ("inherit", "initial") as a name.
std::optional<FaceList> read_face_list(std::string_view value);

// Whether two faces are made to the same measures, so that a browser that
// asks for one takes the other ("Arial" and "Liberation Sans", "ＭＳ 明朝" and
// "IPAMincho"): browsers on Linux accept such a face where fontconfig
// offers it for a name it does not have.
bool same_measure_faces(std::string_view a, std::string_view b);

struct TextStyle {
    std::vector<std::string> faces; // as the FONT tag lists them, first first (see FaceList)
    GenericFace generic = GenericFace::none; // where no face of the list is there; none: the page's own face
    int size = normal_font_size;
    std::optional<ColorValue> color; // none: the page's text colour
    bool bold = false, italic = false, underline = false;
    bool blink = false;
    int marquee = -1; // index into PreviewPage::marquees, -1 outside any
    bool operator==(const TextStyle &) const = default;
};

// A piece of text in one style, its blanks collapsed as a browser shows
// them, or a line break (BR) with no text.
struct TextRun {
    std::string text;
    TextStyle style;
    bool line_break = false;
    bool operator==(const TextRun &) const = default;
};

struct PreviewPage {
    std::vector<TextRun> runs;
    std::vector<MarqueeSettings> marquees;
};

// The page that `html` gives. Known elements: FONT (COLOR, FACE, SIZE), B,
// STRONG, I, EM, U, BLINK, MARQUEE (DIRECTION, BEHAVIOR, SCROLLAMOUNT,
// WIDTH) and BR; other tags are read and not shown, character references are
// decoded.
PreviewPage read_page(std::string_view html);

// The same for a text of which only `head` and `tail` are read: `head` is
// read as if the text ended there (an unfinished tag at its end is dropped),
// then `tail` follows with the elements still open.
PreviewPage read_page(std::string_view head, std::string_view tail);

// Whether a browser may break a line of text between two printable ASCII
// characters (neither a blank): only after '-' or '?', and before an opening
// bracket after most punctuation ("</FONT><BR>" breaks before "<BR>", never
// inside "</FONT>").
bool browser_breaks_between(char before, char after);

// Animation, counted from the moment the effect was first shown.
inline constexpr int marquee_step_ms = 85; // about 12 steps a second
inline constexpr int blink_period_ms = 1000;

bool blink_shown(long long elapsed_ms);
long long marquee_steps(long long elapsed_ms);

// Where the left edge of a marquee's content stands, relative to its box's
// left edge, after `steps` steps: scroll goes round from beyond one edge to
// beyond the other; slide comes in and stops at the far edge; alternate goes
// back and forth between the two edges.
long long marquee_offset(const MarqueeSettings &marquee, int box_width, int content_width, long long steps);

} // namespace zorvik
