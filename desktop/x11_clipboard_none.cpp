/*
 * Serves no clipboard text: false or nullopt tells the caller so, and the void calls do nothing.
 */
#include "desktop/x11_clipboard.h"

namespace zorvik::ui::x11 {

bool serveText(const QByteArray &) { return false; }
// `write` is never run here, so nothing may depend on its side effects.
std::optional<QByteArray> serveWritten(qsizetype, const std::function<qsizetype(char *)> &) { return std::nullopt; }
std::optional<QByteArray> servedText() { return std::nullopt; }
void guardQtSelections() {}
std::optional<ServedClipboard> servedToKeep() { return std::nullopt; }
void stopServing() {}

} // namespace zorvik::ui::x11
