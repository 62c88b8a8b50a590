// What Qt's clipboard does not say about the X11 selections. Elsewhere these
// answer as if no X server were there.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <functional>
#include <optional>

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

// The window of this program's own that owns the clipboard, by the X server's
// answer; 0 when none does. Qt records the clipboard as the program's before
// it asks for it, so its own record holds even when another owner won.
quint32 clipboardOwnedHere();

enum class Handover {
    taken,  // this process owns the clipboard now
    gone,   // `from` no longer owned it: someone took it in the meantime
    failed, // `from` owned it, but taking it failed
};

// Runs `take` (which asks Qt for the clipboard) at a time known to the
// program, kept for clipboardTakenAt().
void takeClipboardStamped(const std::function<void()> &take);

// The server's time at which takeClipboardStamped last took the clipboard; 0
// when not known.
quint32 clipboardTakenAt();

// Runs `take` (which asks for the clipboard) only while `from` still owns
// the clipboard, with the X server grabbed from the question to the answer,
// so that no other program can take the clipboard in between and lose what
// it put there to an older copy. The clipboard is taken at `time`, when
// `from` took it (0: not known), so that a copy another program stamped later
// wins over it even when its request comes after this one.
Handover takeClipboardFrom(quint32 from, quint32 time, const std::function<void()> &take);

// From here on a SelectionClear counts only when the X server sent it: any
// client can send one, and Qt would drop the clipboard's contents for it
// while still the owner.
void ignoreForgedSelectionClears();

} // namespace zorvik::ui
