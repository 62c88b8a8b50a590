// Controls the windows need beyond what Qt offers as it is, and the table
// each window lays its controls out from.
#pragma once

#include "core/color.h"
#include "core/tag.h"

#include <QCheckBox>
#include <QColor>
#include <QFrame>
#include <QRect>
#include <QStringList>

#include <initializer_list>

class QAbstractButton;
class QComboBox;
class QLabel;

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

// A label whose text starts at the top of its box, so that a text taller than
// the box loses only its bottom.
QLabel *topLabel(QWidget *parent);

// An editable combo box that keeps typed text exactly as typed: nothing is
// added to the list on Return and nothing is completed inline.
QComboBox *typedComboBox(const QStringList &items, QWidget *parent);

// A check box that holds off, on or greyed. A click toggles between off and
// on only; greyed is set by the program. In the graphical look it is drawn as
// a push button that stays down while checked.
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    enum class Look { Standard, Graphical };

    explicit CheckBox(Look look, QWidget *parent = nullptr);

    Check value() const;
    void setValue(Check value);

protected:
    void nextCheckState() override;
    bool hitButton(const QPoint &pos) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    Look look_;
};

// A box filled with one colour, used for swatches and previews. It takes the
// focus and reports a click (mouse, or Space while focused).
class PictureBox : public QFrame {
    Q_OBJECT
public:
    enum class Border { Flat, Sunken };

    explicit PictureBox(Border border, QWidget *parent = nullptr);

    QColor fill() const { return fill_; }
    void setFill(const QColor &fill);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QColor fill_ = Qt::black;
    bool pressed_ = false;
};

QColor buttonFaceColor();
QColor toQColor(ColorValue value);
void setFaceColor(QAbstractButton *button, const QColor &color);
QColor faceColor(const QAbstractButton *button);

} // namespace zorvik::ui
