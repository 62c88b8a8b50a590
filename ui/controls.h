// Controls the windows need beyond what Qt offers as it is.
#pragma once

#include <QCheckBox>
#include <QColor>
#include <QFrame>

class QLabel;

namespace zorvik::ui {

// A label whose text starts at the top of its box, so that a text taller than
// the box loses only its bottom.
QLabel *Top_Label(const QString &caption, QWidget *parent);

// A check box that holds 0 (unchecked), 1 (checked) or 2 (greyed). A click
// toggles between 0 and 1 only; 2 is set by the program. In the graphical
// look it is drawn as a push button that stays down while checked.
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    enum class Look { Standard, Graphical };

    CheckBox(const QString &caption, Look look, QWidget *parent = nullptr);

    int Value() const;
    void Set_Value(int value);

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

    QColor Fill() const { return fill_; }
    void Set_Fill(const QColor &fill);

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

} // namespace zorvik::ui
