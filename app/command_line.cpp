/*
 * Turns the program's arguments into a Request and does the part of the work that needs only
 * standard streams. parse lets read_arguments fill a Said through the options table, then check
 * weighs the options against each other, and only a line that passed both reaches request_from,
 * which builds the inputs and state of the tag. The first error ends this chain with one line of
 * text. A body that was not given as an argument is read later by read_body, which print_tag calls
 * before it writes anything.
 */
#include "app/command_line.h"

#include "core/color.h"
#include "core/line_breaks.h"
#include "core/motion.h"
#include "core/number_text.h"
#include "core/utf8.h"

#include <cerrno>
#include <cstring>
#include <optional>

namespace zorvik::command_line {
namespace {

// Everything the line said, before the rules between options are checked.
struct Said {
    bool print = false, copy = false, help = false;
    // An empty optional means the option was not given, which is not the same as an empty value:
    // --face= stores an empty string, and that replaces the placeholder.
    std::optional<std::string> face, size, swatch, color;
    bool bold = false, italic = false, underline = false, line_break = false;
    bool blink = false, marquee = false;
    std::optional<std::string> direction, behaviour, speed, width;
    std::string first_tag_argument; // as the error line names it
    std::string_view first_marquee_option;
    // A view into the arguments given to parse, not a copy.
    std::optional<std::string_view> body;
    bool unknown_argument = false;
};

// What an option is for: where the tag goes (or the help), a choice of the
// tag, or a setting of the marquee.
enum class Role { where, tag, marquee };

// Each option fills one field: a switch or a text.
struct Option {
    std::string_view name;
    Role role;
    bool Said::*flag = nullptr;
    std::optional<std::string> Said::*text = nullptr;
};

// read_arguments takes a null flag to mean that text is set, so each row needs exactly one of the
// two. A new option needs a row here, a field in Said, its use in request_from and a line in
// help_text.
constexpr Option options[] = {
    {"--print", Role::where, &Said::print},
    {"--copy", Role::where, &Said::copy},
    {"--help", Role::where, &Said::help},
    {"-h", Role::where, &Said::help},
    {"--face", Role::tag, nullptr, &Said::face},
    {"--size", Role::tag, nullptr, &Said::size},
    {"--bold", Role::tag, &Said::bold},
    {"--italic", Role::tag, &Said::italic},
    {"--underline", Role::tag, &Said::underline},
    {"--line-break", Role::tag, &Said::line_break},
    {"--swatch", Role::tag, nullptr, &Said::swatch},
    {"--color", Role::tag, nullptr, &Said::color},
    {"--blink", Role::tag, &Said::blink},
    {"--marquee", Role::tag, &Said::marquee},
    {"--direction", Role::marquee, nullptr, &Said::direction},
    {"--behaviour", Role::marquee, nullptr, &Said::behaviour},
    {"--speed", Role::marquee, nullptr, &Said::speed},
    {"--width", Role::marquee, nullptr, &Said::width},
};

// "--face=Arial" names --face as well as "--face Arial" does.
const Option *find_option(std::string_view arg)
{
    // Without a "=" find returns npos and substr keeps the whole argument. The match is exact, so
    // an abbreviation such as --fac finds nothing.
    const std::string_view name = arg.substr(0, arg.find('='));
    for (const Option &option : options) {
        if (option.name == name)
            return &option;
    }
    return nullptr;
}

// One or two decimal digits and nothing else, naming a swatch.
std::optional<int> swatch_number(std::string_view text)
{
    const DigitRun digits = leading_digits(text, 10, 99);
    // 7 and 07 both name swatch 7, while 007 is too long and 7a has text after its digits. The
    // last test keeps the result a valid index into palette, which request_from relies on.
    if (text.empty() || text.size() > 2 || digits.length != text.size() || digits.value >= palette.size())
        return std::nullopt;
    return int(digits.value);
}

// An argument as an error line shows it: in quotes, cut short, and with its
// control characters escaped, so that the line stays one line.
std::string quoted(std::string_view text)
{
    constexpr std::size_t shown_characters = 40;
    std::string shown = "'";
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // In UTF-8 a byte of the form 10xxxxxx continues a character, so only the other bytes are
        // counted and the cut never splits a character. Of 41 characters the first 40 are shown;
        // the first byte of the 41st finds the count at 40 and becomes the dots.
        const bool continues_a_character = (c & 0xC0) == 0x80;
        if (!continues_a_character && characters++ == shown_characters) {
            shown += "...";
            break;
        }
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            // Room for the backslash, the x, two hex digits and the terminating null: byte 0x1B
            // becomes \x1b.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            shown += escaped;
        } else {
            shown += char(c);
        }
    }
    return shown + "'";
}

// Stops at the first mistake and returns its error line, or an empty string when there was none.
// After a mistake said still holds what came before it, and parse looks there for --help.
std::string read_arguments(std::span<const std::string_view> args, Said &said)
{
    bool options_ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // A lone "-" is too short to be an option and becomes the body, as does an empty argument.
        // After "--" even --bold is taken as a body.
        const bool looks_like_option = !options_ended && arg.size() > 1 && arg.starts_with('-');
        if (!looks_like_option) {
            if (said.body)
                return "more than one body: " + quoted(*said.body) + " and " + quoted(arg)
                       + " (quote a body of several words)";
            said.body = arg;
            if (said.first_tag_argument.empty())
                said.first_tag_argument = "the body " + quoted(arg);
            continue;
        }
        if (arg == "--") {
            options_ended = true;
            // "--" counts as something said, so that check has an argument to name when the line
            // holds nothing else.
            if (said.first_tag_argument.empty())
                said.first_tag_argument = quoted(arg);
            continue;
        }
        const Option *option = find_option(arg);
        if (!option) {
            said.unknown_argument = true;
            return "unknown option " + quoted(arg) + " (zorvik --help lists them)";
        }
        const std::string_view name = option->name;
        const std::size_t equals = arg.find('=');
        // The name comes from the table, so --face=Arial is reported as --face.
        if (option->role != Role::where && said.first_tag_argument.empty())
            said.first_tag_argument = name;
        if (option->role == Role::marquee && said.first_marquee_option.empty())
            said.first_marquee_option = name;
        if (option->flag) {
            // A bare --bold= is refused too, since the "=" alone decides.
            if (equals != std::string_view::npos)
                return std::string(name) + " takes no value";
            said.*option->flag = true;
            continue;
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            // Only the first "=" separates: --face=a=b gives a=b.
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
            // Moving i on keeps the loop from reading the value again as an argument. A single
            // dash is no obstacle: in --face -h the face becomes -h and no help is asked for.
            value = args[++i];
        } else {
            // A value that begins with "--" is most likely the next option; it
            // can still be given as --face=--text.
            return std::string(name) + " needs a value";
        }
        if (!is_utf8(value))
            return std::string(name) + " is not UTF-8 text";
        // The last of repeated options wins, so --size 3 --size 5 leaves 5, whereas a second body
        // is an error.
        said.*option->text = std::string(value);
    }
    return {};
}

// Returns the first broken rule, or an empty string. request_from depends on it: it takes a
// missing --print to mean --copy, and dereferences the swatch number and the colour code without
// testing them again.
std::string check(const Said &said)
{
    if (said.print && said.copy)
        return "--print and --copy cannot be used together";
    if (said.swatch && said.color)
        return "--swatch and --color cannot be used together";
    if (said.blink && said.marquee)
        return "--blink and --marquee cannot be used together";
    if (!said.marquee && !said.first_marquee_option.empty())
        return std::string(said.first_marquee_option) + " needs --marquee";
    if (said.swatch && !swatch_number(*said.swatch))
        return "--swatch takes a number from 0 to " + std::to_string(palette.size() - 1) + ", not "
               + quoted(*said.swatch);
    if (said.color && !read_color_code(*said.color))
        return "--color takes a colour code (RRGGBB, #RRGGBB or #RGB), not " + quoted(*said.color);
    // Something was said, and nothing decides where the tag goes.
    if (!said.print && !said.copy)
        return said.first_tag_argument + " needs --print or --copy";
    // "-" stands for standard input, whose bytes read_body checks once they are there.
    if (said.body && *said.body != "-" && !is_utf8(*said.body))
        return "the body is not UTF-8 text";
    return {};
}

Request request_from(const Said &said)
{
    Request request;
    request.action = said.print ? Action::print : Action::copy;
    TagInputs &inputs = request.inputs;
    if (said.face)
        inputs.face = *said.face;
    if (said.size)
        inputs.size = *said.size;
    const auto check_of = [](bool chosen) { return chosen ? Check::on : Check::off; };
    inputs.bold = check_of(said.bold);
    inputs.italic = check_of(said.italic);
    inputs.underline = check_of(said.underline);
    inputs.line_break = check_of(said.line_break);
    // An empty body argument is still a body: the tag gets no text and standard input is left
    // alone. For "-" body_from_stdin stays true.
    if (said.body && *said.body != "-") {
        inputs.body = pasted_text(*said.body);
        request.body_from_stdin = false;
    }

    if (said.swatch)
        request.state.color = color_fragment(swatch_hex(palette[std::size_t(*swatch_number(*said.swatch))].fill));
    else if (said.color)
        request.state.color = color_fragment(*read_color_code(*said.color));

    // As the motion dialog holds them until the user changes them.
    MotionInputs motion{
        said.blink, said.marquee, std::string(direction_placeholder), std::string(behaviour_placeholder), "", ""};
    if (said.direction)
        motion.direction = *said.direction;
    if (said.behaviour)
        motion.behaviour = *said.behaviour;
    if (said.speed)
        motion.speed = *said.speed;
    if (said.width)
        motion.width = *said.width;
    // Comes after the settings above have replaced their placeholders, since it works from the
    // finished motion.
    set_motion(motion, request.state.motion);
    return request;
}

} // namespace

Parsed parse(std::span<const std::string_view> args)
{
    Parsed parsed;
    // Has no row in options, so it is accepted only when it is the sole argument.
    if (args.size() == 1 && args[0] == "--serve-clipboard") {
        parsed.request.action = Action::serve_clipboard;
        return parsed;
    }
    // Only a line that says nothing starts the window: a mistyped option
    // must not open it, nor reach Qt as one of its own.
    if (args.empty())
        return parsed;

    Said said;
    parsed.error = read_arguments(args, said);
    // Help wins over a mistake only if it was read before it: --help --bold=1 shows the help,
    // --bold=1 --help the error. An unknown option wins over help in either order.
    if (said.help && !said.unknown_argument) {
        parsed.error.clear();
        parsed.request.action = Action::help;
        return parsed;
    }
    if (parsed.error.empty())
        parsed.error = check(said);
    // On an error the request keeps its default action, start_window, so a caller has to look at
    // error before it acts on the request.
    if (parsed.error.empty())
        parsed.request = request_from(said);
    return parsed;
}

int read_body(Request &request, std::FILE *in)
{
    if (!request.body_from_stdin)
        return 0;
    std::string bytes;
    char buffer[1 << 16];
    std::size_t count;
    // fread returns 0 both at the end of the input and on an error; ferror below tells the two
    // apart.
    while ((count = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        bytes.append(buffer, count);
    if (std::ferror(in)) {
        std::fprintf(stderr, "zorvik: cannot read the body: %s\n", std::strerror(errno));
        return 1;
    }
    if (!is_utf8(bytes)) {
        std::fputs("zorvik: the body is not UTF-8 text\n", stderr);
        return 2;
    }
    // Gives the bytes the same line breaks that pasted_text gives a body argument, so both ways
    // lead to one tag.
    make_pasted(bytes);
    request.inputs.body = std::move(bytes);
    // A second call now returns 0 at once and keeps the body.
    request.body_from_stdin = false;
    return 0;
}

namespace {

// The writers ignore what fwrite returns, because a failed write leaves the stream's error flag
// set. One look here, after the flush has pushed out the buffered rest, covers them all.
int flushed(std::FILE *out, const char *what)
{
    if (std::fflush(out) != 0 || std::ferror(out)) {
        std::fprintf(stderr, "zorvik: cannot write the %s: %s\n", what, std::strerror(errno));
        return 1;
    }
    return 0;
}

} // namespace

int print_help(std::FILE *out)
{
    std::fwrite(help_text.data(), 1, help_text.size(), out);
    return flushed(out, "help");
}

// Takes the request by value because read_body stores the body in it. When that fails, nothing has
// been written to out.
int print_tag(Request request, std::FILE *in, std::FILE *out)
{
    if (const int status = read_body(request, in); status != 0)
        return status;
    // In three pieces, so that a large body is not copied into the tag.
    const TagFrame frame = tag_frame(request.inputs, request.state);
    for (std::string_view piece :
         {std::string_view(frame.before), std::string_view(request.inputs.body), std::string_view(frame.after)})
        std::fwrite(piece.data(), 1, piece.size(), out);
    return flushed(out, "tag");
}

// The swatch range is spelled out here, while check takes it from palette.size(), so a change to
// the palette has to be made in this text as well.
const std::string_view help_text =
    "使い方: zorvik --print [オプション...] [本文]\n"
    "        zorvik --copy  [オプション...] [本文]\n"
    "Usage:  zorvik --print [options...] [body]\n"
    "        zorvik --copy  [options...] [body]\n"
    "\n"
    "ウィンドウと同じタグを作ります。本文を省くと標準入力から読みます。\n"
    "Builds the tag the window would build. Without a body, it is read from standard input.\n"
    "\n"
    "  --print            タグを標準出力に書く / write the tag to standard output\n"
    "  --copy             タグをクリップボードに置く / put the tag on the clipboard\n"
    "  --face TEXT        文字の種類 / font face\n"
    "  --size TEXT        文字の大きさ / size\n"
    "  --bold             太字 / bold\n"
    "  --italic           斜体 / italic\n"
    "  --underline        下線 / underline\n"
    "  --line-break       改行 <BR> / line break\n"
    "  --swatch N         パレットの色 0〜31 / palette swatch 0 to 31\n"
    "  --color CODE       色のコード / colour code: RRGGBB, #RRGGBB or #RGB\n"
    "  --blink            ブリンク / blink\n"
    "  --marquee          マーキー / marquee\n"
    "  --direction TEXT   方向 ← → / direction (with --marquee)\n"
    "  --behaviour TEXT   動き 往復 連続 止まる / behaviour (with --marquee)\n"
    "  --speed TEXT       速さ / speed (with --marquee)\n"
    "  --width TEXT       幅（パーセント） / width in percent (with --marquee)\n"
    "  -h, --help         この説明 / this help\n"
    "\n"
    "本文の改行（CR LF、単独のCR、U+2028、U+2029）は、貼り付けたときと同じくLFになります。\n"
    "Line breaks in the body (CR LF, a lone CR, U+2028 and U+2029) become LF, as when pasted into the window.\n"
    "フォントは、引用符なしでは途中で切れるとき（語と語の間の空白、改行、>）と、\n"
    "空白だけでサイズが続くときだけ引用符で囲みます。\n"
    "A face is quoted only where an unquoted value would be cut short (a blank between words,\n"
    "a line break, >) or, being blanks alone, would take the SIZE after it.\n"
    "終了ステータス: 0 成功、1 表示・入出力の失敗、2 知らない引数・オプションの誤り\n"
    "Exit status: 0 success, 1 display or input/output failure, 2 unknown argument, bad option or value\n";

} // namespace zorvik::command_line
