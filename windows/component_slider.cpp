/*
 * Handles the stepping keys of a horizontal scroll bar itself, turning them into slider actions,
 * and leaves other keys to QScrollBar. Painting is the base class's too, with the focus ring drawn
 * over it.
 */
#include "windows/component_slider.h"

#include "windows/focus_ring.h"

#include <QKeyEvent>
#include <QPainter>

namespace zorvik::ui {

ComponentSlider::ComponentSlider(QWidget *parent) : QScrollBar(Qt::Horizontal, parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void ComponentSlider::keyPressEvent(QKeyEvent *event)
{
    SliderAction action = SliderNoAction;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: action = SliderSingleStepSub; break;
    case Qt::Key_Right:
    case Qt::Key_Down: action = SliderSingleStepAdd; break;
    case Qt::Key_PageUp: action = SliderPageStepSub; break;
    case Qt::Key_PageDown: action = SliderPageStepAdd; break;
    case Qt::Key_Home: action = SliderToMinimum; break;
    case Qt::Key_End: action = SliderToMaximum; break;
    default: break;
    }
    // With Ctrl or Alt held, even a mapped key goes to the base class; Shift does not stop the
    // mapping.
    if (action == SliderNoAction || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QScrollBar::keyPressEvent(event);
        return;
    }
    // triggerAction() keeps the value between minimum and maximum, so a step down at the minimum
    // changes nothing.
    triggerAction(action);
    event->accept();
}

void ComponentSlider::paintEvent(QPaintEvent *event)
{
    QScrollBar::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        drawFocusRing(painter, rect());
    }
}

} // namespace zorvik::ui
