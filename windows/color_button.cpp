#include "windows/color_button.h"

#include "windows/color_names.h"
#include "windows/focus_ring.h"
#include "windows/qt_colors.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace zorvik::ui {

ColorButton::ColorButton(QWidget *parent) : QPushButton(parent) {}

void ColorButton::setColor(const QColor &color)
{
    chosen = color;
    describe();
    update();
}

void ColorButton::clearColor()
{
    chosen.reset();
    describe();
    update();
}

void ColorButton::describe()
{
    if (plainName.isEmpty())
        plainName = accessibleName();
    setAccessibleName(chosen ? plainName + QLatin1Char(' ') + colorDescription(*chosen) : plainName);
}

QColor ColorButton::face() const { return chosen.value_or(palette().color(QPalette::Button)); }

void ColorButton::paintEvent(QPaintEvent *event)
{
    if (!chosen) {
        QPushButton::paintEvent(event);
        return;
    }
    const QColor color = *chosen;
    // The style's bevel washes a face colour out with a gradient; the colour
    // itself goes inside its frame, with the caption drawn on it.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    QRect faceRect = rect().adjusted(2, 2, -2, -2);
    if (isDown() || isChecked())
        faceRect.adjust(1, 1, 0, 0);
    painter.fillRect(faceRect, color);
    if (isDown()) {
        painter.setPen(color.darker(160));
        painter.drawRect(faceRect.adjusted(0, 0, -1, -1));
    }
    QColor caption = captionColorOn(color);
    if (!isEnabled()) {
        // Greyed out, but still readable on its face.
        caption.setAlphaF(0.45);
    }
    painter.setPen(caption);
    painter.setFont(font());
    painter.drawText(faceRect, Qt::AlignCenter | Qt::TextShowMnemonic, text());
    if (hasFocus())
        drawFocusRing(painter, faceRect);
}

} // namespace zorvik::ui
