// What only X11 offers a window: the frame as the window manager states it,
// and the properties that keep a tool window out of the task bar. Elsewhere
// these answer nothing and do nothing.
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

// For a dialog about to be shown: keeps it out of the task bar and, where its
// title is empty, leaves the title bar empty (Qt would show the program's
// name).
void prepareToolWindow(QWidget *window);

} // namespace zorvik::ui
