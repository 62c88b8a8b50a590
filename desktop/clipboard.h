// The system clipboard.
#pragma once

class QByteArray;
class QString;

namespace zorvik::ui {

// Replaces whatever the clipboard held with `text`, as plain text only.
void putOnClipboard(const QString &text);

// The same with text already in UTF-8: the clipboard serves these bytes to
// every reader as they are, with no conversion per request.
void putOnClipboard(const QByteArray &utf8);

} // namespace zorvik::ui
