/*
 * Fixed answers for a build without a clipboard manager: false, or zero.
 */
#include "ui/x11_selection.h"

namespace zorvik::ui {

bool clipboardManagerRuns() { return false; }

qsizetype clipboardManagerTransferLimit() { return 0; }

bool clipboardManagerSaved(int) { return false; }

quint32 clipboardOwnerWindow() { return 0; }

} // namespace zorvik::ui
