/*
 * Knows no frame and drops the callback, so nothing is ever reported.
 */
#include "desktop/x11_frame.h"

namespace zorvik::ui {

std::optional<QMargins> statedFrame(const QWidget *) { return std::nullopt; }

bool framesOnlyStated() { return false; }

void watchStatedFrames(std::function<void(QWidget *)>) {}

} // namespace zorvik::ui
