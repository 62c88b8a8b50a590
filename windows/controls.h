// Controls the windows need beyond what Qt offers as it is, and the table
// each window lays its controls out from.
#pragma once

#include "core/color.h"
#include "core/tag.h"

#include <QAccessible>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QRect>
#include <QScrollBar>
#include <QStringList>

#include <initializer_list>
#include <optional>

class QAbstractButton;
class QLabel;
class QPainter;

namespace zorvik::ui {

// One row of a window's control table: the control (made by the row, with
// the window as its parent) and how it stands.
struct ControlRow {
    QWidget *control;
    const char *objectName;
    QRect twips;              // left, top, width, height; a zero size keeps the size of its text
    const char *caption = ""; // UTF-8; the edit text of an editable combo box
    const char *tooltip = "";
    const char *spokenName = ""; // what a screen reader says; empty for Qt's own
};

// Names, places, captions and describes each control of the table.
void layOut(std::initializer_list<ControlRow> rows);

// The layout was measured for a narrower font than the ones installed here:
// a label whose caption is wider than the part of it that shows (up to the
// next control stacked above it, or the window's designed width) gets a
// horizontally condensed font, so that its text shows whole.
void fitLabelCaptions(QWidget *window, int clientWidthPx);

// Assistive technology knows `window` as what it is: Qt's description of a
// plain widget window is a filler.
void setAccessibleRole(QWidget *window, QAccessible::Role role);

// Qt's descriptions of a control report it showing wherever it stands; these
// controls are reported neither visible nor on screen while their window is
// too narrow to show any part of them, and showing again once it shows them.
void reportHiddenWhileCutOff(std::initializer_list<QWidget *> controls);

// A label whose text starts at the top of its box, so that a text taller than
// the box loses only its bottom.
QLabel *topLabel(QWidget *parent);

// An editable combo box that keeps typed text exactly as typed: nothing is
// added to the list on Return and nothing is completed inline. Its list opens
// as wide as its widest item, within the screen.
class TypedComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TypedComboBox(const QStringList &items, QWidget *parent = nullptr);

    void showPopup() override;
};

QComboBox *typedComboBox(const QStringList &items, QWidget *parent);

// A check box that holds off, on or greyed. A click toggles between off and
// on only; greyed is set by the program. In the graphical look it is drawn as
// a push button that stays down while checked.
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    enum class Look { Standard, Graphical };

    explicit CheckBox(Look kind, QWidget *parent = nullptr);

    Check value() const;
    void setValue(Check value);

protected:
    void nextCheckState() override;
    bool hitButton(const QPoint &pos) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    Look look;
};

// A focus ring of a dark and a light line, plain on any colour beneath it.
void drawFocusRing(QPainter &painter, const QRect &rect);

// A box filled with one colour, used for swatches and previews. It takes the
// focus; a pressable box (a swatch) reports a click (mouse, or Space while
// focused) and is a button to assistive technology.
class PictureBox : public QFrame {
    Q_OBJECT
public:
    enum class Border { Flat, Sunken };

    explicit PictureBox(Border border, QWidget *parent = nullptr);

    QColor fill() const { return fillColor; }
    void setFill(const QColor &fill);

    bool isPressable() const { return pressable; }
    void setPressable(bool on) { pressable = on; }
    void click();

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QColor fillColor = Qt::black;
    bool pressable = false;
    bool pressed = false;
};

// A horizontal scroll bar for one colour component. Its keys follow the
// platform's scroll bars (Left and Up one step down, Right and Down one step
// up, Page Up and Page Down ten, Home and End the ends), and it shows its
// focus.
class ComponentSlider : public QScrollBar {
    Q_OBJECT
public:
    explicit ComponentSlider(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

// A push button that shows a chosen colour as its face, solid, with a
// caption that stays legible on it. Without a chosen colour it looks like any
// other button.
class ColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit ColorButton(QWidget *parent = nullptr);

    // Any colour counts as chosen, the button face's own included.
    void setColor(const QColor &color);
    void clearColor();
    std::optional<QColor> color() const { return chosen; }
    // What the button shows: the chosen colour, or the button face.
    QColor face() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void describe();

    std::optional<QColor> chosen;
    QString plainName;
};

QColor buttonFaceColor();
QColor toQColor(ColorValue value);
// Black or white, whichever reads better on `background`.
QColor captionColorOn(const QColor &background);

} // namespace zorvik::ui
