// Taking a colour from anywhere on the screen: a crosshair, a click takes the
// pixel under it, Escape or a click of another button cancels. The arrow
// keys move the pointer a pixel at a time (ten with Shift) and Return or
// Space take the pixel under it, so that it can be done without a mouse.
#pragma once

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

namespace zorvik::ui {

class ScreenColorPicker : public QObject {
    Q_OBJECT
public:
    explicit ScreenColorPicker(QWidget *owner);
    ~ScreenColorPicker() override;

    // Grabs the mouse and the keyboard for `owner` until a pixel is taken or
    // the pick is cancelled.
    void start();

    // The colour of the screen's pixel at a global position.
    static QColor pixelAt(QPoint global);

Q_SIGNALS:
    void picked(const QColor &color);
    void cancelled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finish();

    QPointer<QWidget> owner;
    bool picking = false;
};

} // namespace zorvik::ui
