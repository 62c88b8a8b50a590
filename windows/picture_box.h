#pragma once

#include <QColor>
#include <QFrame>

class QAccessibleInterface;

namespace zorvik::ui {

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

// A picture box's description, for the program's one accessibility factory;
// null for any other object.
QAccessibleInterface *accessiblePictureBox(const QString &className, QObject *object);

} // namespace zorvik::ui
