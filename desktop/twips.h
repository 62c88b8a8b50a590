// Units: twips onto Qt's pixels.
#pragma once

#include <QRect>

namespace zorvik::ui {

// 15 twips make one pixel at 96 dpi; Qt's device-independent pixels already
// scale with the screen, so twips map onto them directly.
inline constexpr int twipsPerPixel = 15;

// Rounds to the nearest pixel, so that a 10-twip overlap is still one pixel.
constexpr int px(int twips)
{
    return (twips >= 0 ? twips + twipsPerPixel / 2 : twips - twipsPerPixel / 2) / twipsPerPixel;
}
constexpr int twips(int px) { return px * twipsPerPixel; }
inline QRect px(const QRect &twips)
{
    return QRect(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height()));
}

} // namespace zorvik::ui
