#pragma once

#include <QIcon>

namespace zorvik::ui {

// The program's icon, drawn at the sizes desktops ask for.
QIcon programIcon();

} // namespace zorvik::ui
