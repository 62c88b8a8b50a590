// The outer (frame included) geometry of top-level windows, in twips, and
// what the window manager is asked of a tool window: the windows' one way to
// the window manager.
#pragma once

#include <QMargins>

#include <functional>

class QObject;
class QWidget;

namespace zorvik::ui {

// Outer geometry of a top-level window, frame included, in twips.
struct OuterGeometry {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The window manager's frame around a top-level window, in twips: at a scale
// other than 1 a frame edge can be a fraction of a pixel. On X11 it is the
// frame the window manager states, known only once the window has been
// mapped; until then it is the last frame seen on this window, or none. A
// window manager that states none is taken to draw none: the window keeps
// its size and lands a frame's width off, where subtracting a guessed frame
// would cut the window's inside.
QMargins frameTwips(const QWidget *window);
OuterGeometry outerGeometry(const QWidget *window);
void moveOuter(QWidget *window, int left, int top);

// Runs `apply` now, and once more when the frame becomes known (or changes)
// after the window is shown, so that geometry computed from the outer size
// comes out right once the window manager has framed the window.
// Each `owner` keeps one rule for the window: its latest.
void applyWithFrame(QWidget *window, const QObject *owner, std::function<void()> apply);

// For a dialog about to be shown: keeps it out of the task bar and, where its
// title is empty, leaves the title bar empty (Qt would show the program's
// name). Only X11 has the properties for it.
void prepareToolWindow(QWidget *window);

// For a window about to be shown that is to open without the focus: Qt asks
// the window manager not to focus it (a user time of 0), which openbox and
// xfwm4 heed; icewm focuses a window mapped over its focused owner all the
// same unless the window takes no input at all. So it takes none until it is
// on the screen; after that a click focuses it as any window.
void takeNoFocusUntilExposed(QWidget *window);

int screenHeight(const QWidget *window); // twips
// The part of the window's screen that panels leave free, in twips.
OuterGeometry screenArea(const QWidget *window);

} // namespace zorvik::ui
