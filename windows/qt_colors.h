// Colours as Qt holds them.
#pragma once

#include "core/color.h"

#include <QColor>

namespace zorvik::ui {

QColor buttonFaceColor();
QColor toQColor(ColorValue value);
// Black or white, whichever reads better on `background`.
QColor captionColorOn(const QColor &background);

} // namespace zorvik::ui
