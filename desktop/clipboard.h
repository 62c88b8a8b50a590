// The system clipboard.
#pragma once

#include "desktop/pasted_text.h"

#include <QByteArray>
#include <QClipboard>

#include <functional>
#include <optional>

class QMimeData;
class QObject;

namespace zorvik::ui {

// Replaces whatever the clipboard held with `utf8`, as plain text only: the
// clipboard serves these bytes to every reader as they are, with no
// conversion per request.
void putOnClipboard(const QByteArray &utf8);

// The bytes this program's own owner serves on the clipboard now; nullopt when it serves none.
std::optional<QByteArray> clipboardServedHere();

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
