// The clipboard's X11 side, for clipboard.cpp: the program's own owner on a
// thread of its own, and the guard over Qt's selection code. Elsewhere, and
// where the program has no X connection of its own, these do nothing and say
// so.
#pragma once

#include "desktop/served_clipboard.h"

#include <QByteArray>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace zorvik::ui::x11 {

// False where the program does not serve the clipboard itself.
bool serveText(const QByteArray &utf8);
std::optional<QByteArray> serveWritten(qsizetype bound, const std::function<qsizetype(char *)> &write);
std::optional<QByteArray> servedText();

void guardQtSelections();
std::optional<ServedClipboard> servedToKeep();
void stopServing();

} // namespace zorvik::ui::x11
