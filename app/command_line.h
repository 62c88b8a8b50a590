// The command line: every input of the main window as an option, read into
// the same core inputs the window fills, so that both build one tag. Standard
// C++ only, so that --print never starts Qt.
#pragma once

#include "core/tag.h"

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace zorvik::command_line {

enum class Action {
    start_window,    // no argument at all: the window
    print,           // --print: the tag on standard output
    copy,            // --copy: the tag on the clipboard
    help,            // --help or -h
    serve_clipboard, // --serve-clipboard, alone: the program's own clipboard keeper
};

// As a fresh window holds them: the placeholders in the face and size boxes.
inline TagInputs fresh_inputs()
{
    TagInputs inputs;
    inputs.face = face_placeholder;
    inputs.size = size_placeholder;
    return inputs;
}

struct Request {
    Action action = Action::start_window;
    TagInputs inputs = fresh_inputs();
    TagState state;
    bool body_from_stdin = true; // no body argument (or "-")
};

struct Parsed {
    Request request;
    std::string error; // one line without the program's name; empty when the line is good
};

// The arguments after the program's name. A body argument is already as the
// text box would hold it.
Parsed parse(std::span<const std::string_view> args);

// Reads the body from `in` when the request has none, and writes the tag to
// `out`. Returns the exit status: 0, 2 for a body that is not UTF-8, 1 when
// reading or writing fails; says why on standard error.
int print_tag(Request request, std::FILE *in, std::FILE *out);

// The body from `in` as for print_tag, when the request has none. Returns 0,
// or the exit status with a line on standard error.
int read_body(Request &request, std::FILE *in);

// In Japanese and English.
extern const std::string_view help_text;

// Writes help_text to `out`. Returns 0, or 1 when writing fails (said on
// standard error).
int print_help(std::FILE *out);

} // namespace zorvik::command_line
