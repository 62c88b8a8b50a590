/*
 * Runs a pick by filtering the owner's own events. start() installs this object as the owner's
 * event filter and grabs its mouse and keyboard; eventFilter() then consumes that input until a
 * button release or a key ends the pick. These endings call finish() before emitting a signal, so
 * a connected slot can call start() again at once.
 */
#include "windows/color_picker.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace zorvik::ui {

ScreenColorPicker::ScreenColorPicker(QWidget *owner) : QObject(owner), owner(owner) {}

ScreenColorPicker::~ScreenColorPicker()
{
    if (picking)
        finish();
}

void ScreenColorPicker::start()
{
    if (picking || !owner)
        return;
    picking = true;
    owner->installEventFilter(this);
    owner->grabMouse(Qt::CrossCursor);
    owner->grabKeyboard();
}

void ScreenColorPicker::finish()
{
    picking = false;
    // The QPointer turns null once the widget is destroyed, and then there is nothing left to
    // release.
    if (owner) {
        owner->removeEventFilter(this);
        owner->releaseMouse();
        owner->releaseKeyboard();
    }
}

QColor ScreenColorPicker::pixelAt(QPoint global)
{
    QScreen *screen = QGuiApplication::screenAt(global);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // grabWindow() counts from the screen's own corner: on a screen whose left edge is at 1920,
    // global x 2000 becomes 80.
    const QPoint at = global - screen->geometry().topLeft();
    const QPixmap pixel = screen->grabWindow(0, at.x(), at.y(), 1, 1);
    // An empty grab gives an invalid QColor, which picked() can therefore carry.
    if (pixel.isNull())
        return {};
    return pixel.toImage().pixelColor(0, 0);
}

bool ScreenColorPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (!picking || watched != owner)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    // Presses are swallowed and the release decides, so the owner handles neither half of the
    // click.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: return true;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        finish();
        if (mouse->button() == Qt::LeftButton)
            Q_EMIT picked(pixelAt(mouse->globalPosition().toPoint()));
        else
            Q_EMIT cancelled();
        return true;
    }
    // Accepting the override makes the key arrive as a KeyPress below instead of firing a
    // shortcut, such as one bound to Escape.
    case QEvent::ShortcutOverride: event->accept(); return true;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int step = key->modifiers() & Qt::ShiftModifier ? 10 : 1;
        QPoint move;
        switch (key->key()) {
        case Qt::Key_Escape:
            finish();
            Q_EMIT cancelled();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space: {
            const QPoint at = QCursor::pos();
            finish();
            Q_EMIT picked(pixelAt(at));
            return true;
        }
        case Qt::Key_Left: move = {-step, 0}; break;
        case Qt::Key_Right: move = {step, 0}; break;
        case Qt::Key_Up: move = {0, -step}; break;
        case Qt::Key_Down: move = {0, step}; break;
        default: return true;
        }
        QCursor::setPos(QCursor::pos() + move);
        return true;
    }
    case QEvent::KeyRelease: return true;
    default: return QObject::eventFilter(watched, event);
    }
}

} // namespace zorvik::ui
