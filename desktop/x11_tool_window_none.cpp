/*
 * Where there is no X11, the window is left just as Qt made it.
 */
#include "desktop/x11_tool_window.h"

namespace zorvik::ui {

void setToolWindowProperties(QWidget *) {}

} // namespace zorvik::ui
