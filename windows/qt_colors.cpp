#include "windows/qt_colors.h"

#include <QApplication>
#include <QPalette>

#include <cmath>

namespace zorvik::ui {

QColor buttonFaceColor() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }

QColor toQColor(ColorValue value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QColor captionColorOn(const QColor &background)
{
    // Relative luminance as the contrast rules of the web define it.
    const auto linear = [](qreal c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const qreal luminance = 0.2126 * linear(background.redF()) + 0.7152 * linear(background.greenF())
        + 0.0722 * linear(background.blueF());
    // Black on anything lighter than the point where both contrasts are equal.
    return luminance > 0.179 ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace zorvik::ui
