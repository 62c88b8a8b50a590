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

// The window that owns the clipboard now; 0 when none does or where this is
// not known.
quint32 clipboardOwnerWindow();

} // namespace zorvik::ui
