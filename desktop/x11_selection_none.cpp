/*
 * Returns nullopt without waiting, not an empty array, which would mean a transfer that failed.
 */
#include "desktop/x11_selection.h"

namespace zorvik::ui {

std::optional<QByteArray> selectionUtf8(bool, int) { return std::nullopt; }

} // namespace zorvik::ui
