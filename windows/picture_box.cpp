#include "windows/picture_box.h"

#include "windows/accessibility.h"
#include "windows/color_names.h"
#include "windows/focus_ring.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

namespace zorvik::ui {

namespace {

bool describedByFill(const PictureBox *box) { return !box->isPressable() && box->accessibleDescription().isEmpty(); }

// Qt's own description of a frame is a plain border with no action; a swatch
// is a button to press, and every box reports the colour it shows: a box
// that shows a colour chosen or mixed is described by it, which a screen
// reader says, where a swatch is named by its own.
class PictureBoxAccessible final : public QAccessibleWidget {
public:
    explicit PictureBoxAccessible(PictureBox *box) : QAccessibleWidget(box, QAccessible::Graphic) {}

    // Asked each time: a screen reader may have met the box before it was
    // made pressable.
    QAccessible::Role role() const override
    {
        return box()->isPressable() ? QAccessible::Button : QAccessible::Graphic;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        hideIfCutOff(widget(), state);
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value || (t == QAccessible::Description && describedByFill(box())))
            return colorDescription(box()->fill());
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (box()->isPressable())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &action) override
    {
        if (action == pressAction() && box()->isPressable())
            box()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    PictureBox *box() const { return static_cast<PictureBox *>(widget()); }
};

} // namespace

QAccessibleInterface *accessiblePictureBox(const QString &className, QObject *object)
{
    auto *box = qobject_cast<PictureBox *>(object);
    if (!box || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    return new PictureBoxAccessible(box);
}

PictureBox::PictureBox(Border border, QWidget *parent) : QFrame(parent)
{
    if (border == Border::Flat)
        setFrameStyle(QFrame::Box | QFrame::Plain);
    else
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(border == Border::Flat ? 1 : 2);
    setFocusPolicy(Qt::StrongFocus);
}

void PictureBox::setFill(const QColor &fill)
{
    if (fill == fillColor)
        return;
    fillColor = fill;
    update();
    if (QAccessible::isActive() && describedByFill(this)) {
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void PictureBox::click()
{
    if (pressable)
        Q_EMIT clicked();
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before QFrame opens its own, as Qt allows one active
        // painter on a widget at a time. A sunken box of 20 by 20 is filled over 16 by 16, inside
        // its 2 pixel frame.
        QPainter painter(this);
        painter.fillRect(contentsRect(), fillColor);
    }
    QFrame::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        drawFocusRing(painter, contentsRect().adjusted(1, 1, -1, -1));
    }
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        pressed = true;
    QFrame::mousePressEvent(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    // Any release ends the press. Pressing inside, dragging out and letting go there gives no
    // click, since the point lies outside rect().
    const bool wasPressed = std::exchange(pressed, false);
    if (event->button() == Qt::LeftButton && wasPressed && rect().contains(event->position().toPoint()))
        click();
    QFrame::mouseReleaseEvent(event);
}

void PictureBox::keyPressEvent(QKeyEvent *event)
{
    // Holding Space clicks once, as auto-repeats are left out. Keys not used here go on to QFrame,
    // so that the parent can still handle them.
    if (pressable && event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        click();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace zorvik::ui
