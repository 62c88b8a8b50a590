// The frame as the window manager states it, which only X11 offers.
// Elsewhere it is never known.
#pragma once

#include <QMargins>

#include <functional>
#include <optional>

class QWidget;

namespace zorvik::ui {

// The frame from _NET_FRAME_EXTENTS: exact as soon as the window manager has
// framed the window, where Qt's own figure may lag behind. In the display's
// pixels, not Qt's scaled ones.
std::optional<QMargins> statedFrame(const QWidget *window);

// Calls `changed` with the window whenever the window manager states its
// frame anew; Qt passes that on as no event of its own.
void watchStatedFrames(std::function<void(QWidget *window)> changed);

} // namespace zorvik::ui
