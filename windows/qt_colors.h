// Colours as Qt holds them, and the colours the windows draw on their own,
// kept readable on any palette.
#pragma once

#include "core/color.h"

#include <QColor>

#include <initializer_list>

class QPalette;

namespace zorvik::ui {

QColor buttonFaceColor();
QColor toQColor(ColorValue value);
// Black or white, whichever reads better on `background`.
QColor captionColorOn(const QColor &background);

// The contrast of two colours as the web's accessibility rules count it,
// from 1 (none) to 21 (black on white).
qreal contrastRatio(const QColor &a, const QColor &b);

// `wanted` moved toward black where the grounds are light on the whole and
// toward white where they are dark, a twentieth of the way at a time, just
// far enough to keep the contrast of text (4.5:1) on each of `grounds`;
// black or white itself where no step short of it does.
QColor readableOn(const QColor &wanted, std::initializer_list<QColor> grounds);

// The edge the windows draw around a box or a slider's handle: between the
// window's text and its background, as plain on the window as on a field,
// a track or a handle.
QColor edgeColor(const QPalette &palette);

} // namespace zorvik::ui
