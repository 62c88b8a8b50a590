// The clipboard after the program has ended. On X11 the clipboard's contents
// live in the program that put them there; a clipboard manager takes them over
// at exit where one runs, and a small process of this same program keeps them
// where none does.
#pragma once

#include <QByteArray>

#include <memory>

class QMimeData;

namespace zorvik::ui {

// Called while the application object still exists, at the end: when the
// program still owns the clipboard and no clipboard manager can take every
// format over, starts the keeper with exactly those formats and bytes, and
// returns once it owns the clipboard, or once it has found that another
// program took the clipboard first. False when it could not (said on standard
// error in one line, with the reason).
bool keepClipboardAfterExit();

// The keeper (`zorvik --serve-clipboard`): reads from standard input the
// program's window that owns the clipboard, the time it took it at and the
// formats, takes the clipboard from that window alone at that time, and exits
// when another program takes the clipboard or the X connection ends. Returns
// the exit status.
int serveClipboard();

// Every format of `data` with its bytes, and back; null for a malformed text.
QByteArray packFormats(const QMimeData &data);
std::unique_ptr<QMimeData> unpackFormats(const QByteArray &packed);

} // namespace zorvik::ui
