// The clipboard after the program. On X11 the clipboard's contents live in
// the program that serves them, so a small process of the program's own, its
// keeper (`zorvik --serve-clipboard`), takes the tag over as the program
// ends: it asks a running clipboard manager to save it and ends as soon as the
// manager has, or anyone else owns the clipboard, or the X session ends.
#pragma once

#include <span>
#include <string_view>

namespace zorvik::app {

// At the end of the window's run, with the application object still there:
// hands what the program still serves on the clipboard to a keeper, and
// returns once the keeper owns it (or has found that another program took the
// clipboard first); then the program's own owner stops. A tag that could not
// be kept is said on standard error in one line.
void keepClipboard();

// For --copy: a keeper takes the clipboard itself for the text given in
// pieces. 0 once the text was on the clipboard (even if a newer copy has
// replaced it since), 1 when it never got there, said in one line.
int copyToClipboard(std::span<const std::string_view> pieces);

// The keeper's own start: reads what keeper_input.h describes, takes the
// clipboard, tells the program on standard output in one byte, and serves the
// clipboard in plain xcb, with no toolkit and no other service. Returns the
// exit status.
int serveClipboard();

} // namespace zorvik::app
