/*
 * Draws two nested one-pixel outlines, black around white, and leaves the painter's state as it
 * was.
 */
#include "windows/focus_ring.h"

#include <QPainter>

namespace zorvik::ui {

void drawFocusRing(QPainter &painter, const QRect &rect)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1));
    // The pen adds a pixel: a width of 10 is drawn as 9 to cover 10.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(rect.adjusted(1, 1, -2, -2));
    painter.restore();
}

} // namespace zorvik::ui
