/*
 * Returns null at once and destroys `done` uncalled, so no fetch starts.
 */
#include "desktop/x11_paste.h"

namespace zorvik::ui {

QObject *fetchSelectionText(bool, QObject *, SelectionTextDone) { return nullptr; }

} // namespace zorvik::ui
