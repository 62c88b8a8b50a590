/*
 * Unpacks colour values into QColor and works out colours that stay readable on their backgrounds.
 * Relative luminance underlies each choice: contrastRatio compares two of them, and readableOn
 * steps a wanted colour until the ratio suffices on each ground. edgeColor hands it grounds from a
 * palette. No state is kept between calls.
 */
#include "windows/qt_colors.h"

#include <QApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace zorvik::ui {
namespace {

constexpr qreal textContrast = 4.5;

qreal luminance(const QColor &color)
{
    const auto linear = [](qreal c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

// `percent` of the way from `from` to `to`.
QColor mixed(const QColor &from, const QColor &to, int percent)
{
    // Multiplies before dividing, since percent / 100 alone would be 0; 0 to 255 at 5 percent
    // gives 12.
    const auto part = [percent](int a, int b) { return a + (b - a) * percent / 100; };
    return QColor(part(from.red(), to.red()), part(from.green(), to.green()), part(from.blue(), to.blue()));
}

} // namespace

QColor buttonFaceColor() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }

QColor toQColor(ColorValue value)
{
    // Red sits in the lowest byte, so 0x0000FF is pure red.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QColor captionColorOn(const QColor &background)
{
    // Black on anything lighter than the point where both contrasts are equal.
    return luminance(background) > 0.179 ? QColor(Qt::black) : QColor(Qt::white);
}

qreal contrastRatio(const QColor &a, const QColor &b)
{
    const qreal first = luminance(a);
    const qreal second = luminance(b);
    // The larger luminance goes on top, so argument order does not matter.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor readableOn(const QColor &wanted, std::initializer_list<QColor> grounds)
{
    qreal light = 0;
    for (const QColor &ground : grounds)
        light += luminance(ground);
    const QColor away = light / qreal(grounds.size()) > 0.179 ? QColor(Qt::black) : QColor(Qt::white);
    // Starts at 0, so a colour already readable keeps its red, green and blue.
    for (int percent = 0; percent < 100; percent += 5) {
        const QColor candidate = mixed(wanted, away, percent);
        if (std::all_of(grounds.begin(), grounds.end(), [&candidate](const QColor &ground) {
                return contrastRatio(candidate, ground) >= textContrast;
            }))
            return candidate;
    }
    // Returned unchecked: with grounds both dark and light, it may miss textContrast on some.
    return away;
}

QColor edgeColor(const QPalette &palette)
{
    // Styles shade a track a little below the window's colour and a handle a
    // little above the buttons'.
    const QColor window = palette.color(QPalette::Window);
    const QColor button = palette.color(QPalette::Button);
    // Black text on a white window starts at grey 127, about 4.0:1 on white, so it is darkened
    // further.
    return readableOn(mixed(palette.color(QPalette::WindowText), window, 50),
                      {window, palette.color(QPalette::Base), window.darker(115), button.lighter(130)});
}

} // namespace zorvik::ui
