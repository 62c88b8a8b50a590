/*
 * Paints the program's icon in code on a 64-unit grid, scaled to the pixel size asked for, and
 * gathers three such paintings into one QIcon.
 */
#include "windows/icon.h"

#include <QPainter>
#include <QPixmap>

namespace zorvik::ui {

// A tag bracket pair over a colour bar: the same drawing as the installed SVG.
QPixmap programIconPixmap(int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap holds undefined pixels, which would show outside the rounded corners.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Everything below is in grid units: at size 32 the scale is 0.5, so the 6-unit pen draws 3
    // pixels wide.
    painter.scale(size / 64.0, size / 64.0);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2B, 0x4C, 0x7E));
    painter.drawRoundedRect(QRectF(4, 4, 56, 56), 10, 10);

    const QColor bars[] = {QColor(0xFF, 0x40, 0x40), QColor(0xFF, 0xC0, 0x20), QColor(0x30, 0xC0, 0x60)};
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(bars[i]);
        // The bars start at 14, 26 and 38 and end at 50, spanning the brackets' outer points.
        painter.drawRect(QRectF(14 + i * 12, 44, 12, 6));
    }

    QPen pen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF({QPointF(24, 14), QPointF(14, 26), QPointF(24, 38)}));
    painter.drawPolyline(QPolygonF({QPointF(40, 14), QPointF(50, 26), QPointF(40, 38)}));
    painter.drawLine(QPointF(35, 14), QPointF(29, 38));
    return pixmap;
}

QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48})
        icon.addPixmap(programIconPixmap(size));
    return icon;
}

} // namespace zorvik::ui
