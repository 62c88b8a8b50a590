// The system clipboard.
#pragma once

class QString;

namespace zorvik::ui {

// Clears the clipboard, then puts `text` on it as plain text only.
void putOnClipboard(const QString &text);

} // namespace zorvik::ui
