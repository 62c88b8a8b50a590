// What Qt's clipboard does not say about the X11 selections. Elsewhere these
// answer as if no X server were there.
#pragma once

#include <QtGlobal>

namespace zorvik::ui {

// A clipboard manager owns the CLIPBOARD_MANAGER selection; when a program
// that owns the clipboard exits, Qt asks it to save the contents.
bool clipboardManagerRuns();

// The most bytes Qt hands a clipboard manager in one format at exit: it sends
// no incremental transfers then, so a longer format would be lost.
qsizetype clipboardManagerTransferLimit();

// Asks the clipboard manager to save the clipboard's contents now, as the
// clipboard manager protocol has a program do before it exits, and runs the
// event loop meanwhile so that the program answers the manager's requests.
// True once the manager has said that it saved them; false when it refused or
// said nothing within `timeoutMs`.
bool clipboardManagerSaved(int timeoutMs);

// The window that owns the clipboard now; 0 when none does or where this is
// not known.
quint32 clipboardOwnerWindow();

} // namespace zorvik::ui
