// The system clipboard. On X11 the program serves it itself, from a thread
// of its own: it answers at once whatever the program is doing, Qt's own
// waits for the clipboard included.
#pragma once

#include "desktop/pasted_text.h"
#include "desktop/served_clipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QtGlobal>

#include <functional>
#include <optional>

class QMimeData;
class QObject;

namespace zorvik::ui {

// Replaces whatever the clipboard held with `utf8`, as plain text only: the
// clipboard serves these bytes to every reader as they are, sharing them, with
// no conversion per request but for Latin-1 (STRING).
void putOnClipboard(const QByteArray &utf8);

// The same for a text that `write` writes from the pointer it is given on (at
// most `bound` bytes), returning how many it wrote: straight into the memory
// the clipboard serves from, which the next text reuses once nothing else
// holds it. Returns the text, sharing those bytes.
QByteArray putOnClipboard(qsizetype bound, const std::function<qsizetype(char *)> &write);

// The bytes this program's own owner serves on the clipboard now; nullopt when it serves none.
std::optional<QByteArray> clipboardServedHere();

// At the start, with the application object: a copy made through Qt (in a
// field, by Ctrl+C) is served by the program's own owner from then on, and no
// request that Qt's own clipboard code would mishandle reaches it.
void watchClipboard();

// What the program still serves on the clipboard as it ends, for its keeper.
std::optional<ServedClipboard> clipboardToKeep();

// At the end, once the keeper has taken the clipboard over: the program's own
// owner stops, and Qt lets go of the primary selection, so that nothing waits
// for a clipboard manager as the application object goes.
void stopServingClipboard();

// What the clipboard, or the primary selection, offers as text, as a paste
// takes it, read with the event loop running meanwhile: `done` gets it once,
// at once where nothing has to be waited for (this returning null), else
// while the reading returned lives. The reading is a child of `context` and
// goes with it, `done` uncalled.
QObject *clipboardText(QClipboard::Mode mode, QObject *context, std::function<void(PastedText)> done);

// Whether the clipboard offers text, as a Paste command asks before it is
// offered.
bool clipboardHasText();

// What a drop offers as text, read as a paste reads it.
PastedText droppedText(const QMimeData *data);

} // namespace zorvik::ui
