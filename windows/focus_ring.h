#pragma once

#include <QRect>

class QPainter;

namespace zorvik::ui {

// A focus ring of a dark and a light line, plain on any colour beneath it.
void drawFocusRing(QPainter &painter, const QRect &rect);

} // namespace zorvik::ui
