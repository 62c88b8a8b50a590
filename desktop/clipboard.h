// The system clipboard.
#pragma once

#include <QByteArray>

#include <optional>

namespace zorvik::ui {

// Replaces whatever the clipboard held with `utf8`, as plain text only: the
// clipboard serves these bytes to every reader as they are, with no
// conversion per request.
void putOnClipboard(const QByteArray &utf8);

// The bytes this program's own owner serves on the clipboard now; nullopt when it serves none.
std::optional<QByteArray> clipboardServedHere();

} // namespace zorvik::ui
