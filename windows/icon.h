#pragma once

#include <QIcon>
#include <QPixmap>

namespace zorvik::ui {

// The program's icon at the sizes a window's title and task bar show (16,
// 32 and 48 pixels); the installed SVG and 256-pixel PNG serve larger ones.
QIcon programIcon();

// The same drawing at any size, for the installed icons.
QPixmap programIconPixmap(int size);

} // namespace zorvik::ui
