// The thin layer over Qt that the three windows share: twips, outer window
// geometry, screen, fonts, system colours and the clipboard.
#pragma once

#include "core/tag_state.h"

#include <QColor>
#include <QMargins>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class QAbstractButton;
class QFont;
class QComboBox;
class QWidget;

namespace zorvik::ui {

// 15 twips make one pixel at 96 dpi; Qt's device-independent pixels already
// scale with the screen, so twips map onto them directly.
inline constexpr int kTwipsPerPixel = 15;
// Rounds to the nearest pixel, so that a 10-twip overlap is still one pixel.
constexpr int Px(int twips)
{
    return (twips >= 0 ? twips + kTwipsPerPixel / 2 : twips - kTwipsPerPixel / 2) / kTwipsPerPixel;
}
constexpr int Twips(int px) { return px * kTwipsPerPixel; }

// The program's look, set once before any window is made: the Fusion style,
// so that a button's face colour shows on every desktop, and a Japanese
// interface font at the size the fixed layout was drawn for.
void Use_Program_Look();

// The core's UTF-8 text as a QString.
inline QString Text_Of(const std::string &utf8) { return QString::fromStdString(utf8); }

// A control at its place in its window's client area, in twips.
void Place(QWidget *control, int left, int top, int width, int height);

// What a screen reader says of a control; a tooltip also describes it.
void Describe(QWidget *control, const QString &name, const QString &tooltip = {});

// Outer geometry of a top-level window, frame included, in twips.
struct Outer {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The window manager's frame around a top-level window, in pixels. On X11 it
// is known only once the window has been mapped; until then it is the last
// frame seen on this window, or none.
QMargins Frame_Margins(const QWidget *window);
Outer Outer_Geometry(const QWidget *window);
void Move_Outer(QWidget *window, int left, int top);
void Set_Outer_Width(QWidget *window, int width);

// Runs `apply` now, and once more when the frame becomes known (or changes)
// after the window is shown, so that geometry computed from the outer size
// comes out right once the window manager has framed the window.
void Apply_With_Frame(QWidget *window, std::function<void()> apply);

// For a dialog about to be shown: keeps it out of the task bar and, where its
// title is empty, leaves the title bar empty (Qt would show the program's
// name). Only X11 has these properties; elsewhere nothing happens.
void Prepare_Tool_Window(QWidget *window);

int Screen_Height(const QWidget *window); // twips

QStringList Installed_Font_Families(); // sorted for display

// Family names as the user picks them: each once, without Qt's foundry
// suffix, in the order of a Japanese collation.
QStringList Font_Names_For_Display(QStringList families);

// Those of `families` that are installed, in the same order.
QStringList Installed_Only(const QStringList &families);

// A Japanese face by name, with installed gothic faces of the same widths
// standing in for it where it is missing.
QFont Japanese_Font(const QString &face, qreal points);

QColor Button_Face_Color();
QColor To_QColor(ColorValue value);
void Set_Face_Color(QAbstractButton *button, const QColor &color);
QColor Face_Color(const QAbstractButton *button);

// Replaces whatever the clipboard held with `text` as plain text only.
void Put_On_Clipboard(const QString &text);

// An editable combo box that keeps typed text exactly as typed: nothing is
// added to the list on Return and nothing is completed inline.
void Make_Typed_Combo(QComboBox *combo, const QStringList &items, const QString &text);

} // namespace zorvik::ui
