// What a colour is called, for screen readers: a palette colour by its
// Japanese name and its code ("赤 #FF0000"), any other colour by its code.
#pragma once

#include <QColor>
#include <QString>

namespace zorvik::ui {

QString colorCode(const QColor &color); // "#RRGGBB"
QString swatchDescription(int index);
QString colorDescription(const QColor &color);

} // namespace zorvik::ui
