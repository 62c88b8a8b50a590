// The properties that keep a tool window out of the task bar, X11's own.
// Elsewhere this does nothing.
#pragma once

class QWidget;

namespace zorvik::ui {

// Keeps `window` out of the task bar and, where its title is empty, leaves
// the title bar empty (Qt would show the program's name).
void setToolWindowProperties(QWidget *window);

} // namespace zorvik::ui
