// The system clipboard.
#pragma once

class QByteArray;

namespace zorvik::ui {

// Replaces whatever the clipboard held with `utf8`, as plain text only: the
// clipboard serves these bytes to every reader as they are, with no
// conversion per request.
void putOnClipboard(const QByteArray &utf8);

} // namespace zorvik::ui
