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

// On X11 the frame is known only as the window manager states it: Qt's own
// figure there is the size of the window the manager put around ours, which
// may hold a shadow (weston's Xwayland) or nothing of a frame at all.
bool framesOnlyStated();

// Calls `changed` with the window whenever the window manager states its
// frame anew; Qt passes that on as no event of its own.
void watchStatedFrames(std::function<void(QWidget *window)> changed);

} // namespace zorvik::ui
