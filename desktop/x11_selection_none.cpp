#include "desktop/x11_selection.h"

namespace zorvik::ui {

bool clipboardManagerRuns() { return false; }

qsizetype clipboardManagerTransferLimit() { return 0; }

bool clipboardManagerSaved(int) { return false; }

quint32 clipboardOwnerWindow() { return 0; }

quint32 clipboardOwnedHere() { return 0; }

void takeClipboardStamped(const std::function<void()> &take) { take(); }

quint32 clipboardTakenAt() { return 0; }

Handover takeClipboardFrom(quint32, quint32, const std::function<void()> &) { return Handover::failed; }

void ignoreForgedSelectionClears() {}

} // namespace zorvik::ui
