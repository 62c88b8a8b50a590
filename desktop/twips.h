// Units and window geometry: twips onto Qt's pixels, and the outer (frame
// included) geometry of top-level windows.
#pragma once

#include <QMargins>
#include <QRect>

#include <functional>

class QWidget;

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
QRect px(const QRect &twips);

// Outer geometry of a top-level window, frame included, in twips.
struct OuterGeometry {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The window manager's frame around a top-level window, in twips: at a scale
// other than 1 a frame edge can be a fraction of a pixel. On X11 it is known
// only once the window has been mapped; until then it is the last frame seen
// on this window, or none.
QMargins frameTwips(const QWidget *window);
OuterGeometry outerGeometry(const QWidget *window);
void moveOuter(QWidget *window, int left, int top);
void setOuterWidth(QWidget *window, int width);

// Runs `apply` now, and once more when the frame becomes known (or changes)
// after the window is shown, so that geometry computed from the outer size
// comes out right once the window manager has framed the window.
void applyWithFrame(QWidget *window, std::function<void()> apply);

int screenHeight(const QWidget *window); // twips

} // namespace zorvik::ui
