// What Qt's clipboard does not say about the X11 selections. Elsewhere these
// answer as if no X server were there.
#pragma once

#include <QByteArray>

#include <optional>

namespace zorvik::ui {

// What the clipboard (or with `primary` the primary selection) offers as
// UTF8_STRING, byte for byte, fetched by the program itself: Qt reads it into
// a QString that has lost a leading U+FEFF. Empty when the owner has sent no
// piece for `timeoutMs`, whatever else happens meanwhile; nullopt when it offers no UTF8_STRING, when the
// program owns the selection itself, or off X11: Qt's own data then holds.
std::optional<QByteArray> selectionUtf8(bool primary, int timeoutMs);

} // namespace zorvik::ui
