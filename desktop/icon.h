#pragma once

#include <QIcon>
#include <QPixmap>

namespace zorvik::ui {

// The program's icon at the sizes a window's title and task bar show; the
// installed SVG serves every larger one.
QIcon programIcon();

// The same drawing at any size, for the installed icons.
QPixmap programIconPixmap(int size);

} // namespace zorvik::ui
