/*
 * Replaces the key handling of a horizontal QScrollBar and paints over its normal drawing. Keys
 * are turned into slider actions, so stepping, clamping and signals remain QScrollBar's own.
 * Painting adds an outline around the handle and, with focus, a ring; the outline's colour is
 * cached in edge, which changeEvent() empties when the palette changes and the next paint fills
 * again.
 */
#include "windows/component_slider.h"

#include "windows/focus_ring.h"
#include "windows/qt_colors.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionSlider>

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
    // Other keys, and any combination with Ctrl or Alt, keep Qt's behaviour.
    if (action == SliderNoAction || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QScrollBar::keyPressEvent(event);
        return;
    }
    triggerAction(action);
    event->accept();
}

void ComponentSlider::paintEvent(QPaintEvent *event)
{
    QScrollBar::paintEvent(event);
    QPainter painter(this);
    // In a dark palette the style's handle is hardly told from its track.
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    // The contrasts are weighed once for each palette, not at every paint.
    if (!edge.isValid())
        edge = edgeColor(palette());
    painter.setPen(QPen(edge, 1));
    painter.setBrush(Qt::NoBrush);
    // A one pixel pen draws one pixel beyond the given width and height: a handle 20 wide is
    // passed as 19 to keep the outline inside it.
    painter.drawRect(handle.adjusted(0, 0, -1, -1));
    if (hasFocus())
        drawFocusRing(painter, rect());
}

void ComponentSlider::changeEvent(QEvent *event)
{
    QScrollBar::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        edge = QColor();
}

} // namespace zorvik::ui
