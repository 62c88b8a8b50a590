#pragma once

#include <QIcon>

namespace zorvik::ui {

// The program's icon at the sizes a window's title and task bar show; the
// installed SVG serves every larger one.
QIcon programIcon();

} // namespace zorvik::ui
