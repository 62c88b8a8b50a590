/*
 * Adds to Qt's accessibility descriptions by marking widgets with dynamic properties that the
 * factory reads. The two marking functions install the factory, set the mark and drop a
 * description already made, so that the next query reaches accessibleFor() and finds the mark. A
 * window with marked controls gets one watcher, which announces a possible change on a resize; a
 * control's state is worked out from its place in the window when it is asked for.
 */
#include "windows/accessibility.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QEvent>
#include <QLabel>

namespace zorvik::ui {

namespace {

const char *const accessibleRoleProperty = "zorvikAccessibleRole";
const char *const cutOffProperty = "zorvikHiddenWhileCutOff";
const char *const cutOffWatchedProperty = "zorvikCutOffWatched";

// Only a marked control can count as cut off, and one that shows even partly does not. In a window
// 150 pixels wide, a control 20 pixels wide at x 160 misses the window and is cut off; at x 140 it
// still overlaps by 10 pixels.
bool isCutOff(const QWidget *control)
{
    if (!control->property(cutOffProperty).toBool())
        return false;
    const QWidget *window = control->window();
    return !window->rect().intersects(QRect(control->mapTo(window, QPoint()), control->size()));
}

// Qt's own descriptions of a button, a label, a slider and a frame, with the
// states of a control its window cuts off.
class CutOffAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit CutOffAccessible(QWidget *control) : QAccessibleWidget(control, roleOf(control)) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The value interface is the second base, so the cast must adjust the pointer before it
        // becomes void; a bare `this` would hand out the wrong address.
        if (type == QAccessible::ValueInterface && slider())
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget())) {
            state.pressed = button->isDown();
            state.checkable = button->isCheckable();
            state.checked = button->isChecked();
        }
        hideIfCutOff(widget(), state);
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        // A name set on the widget wins; the caption stands in only while there is none.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            if (const auto *button = qobject_cast<const QAbstractButton *>(widget()))
                return button->text();
            if (const auto *label = qobject_cast<const QLabel *>(widget()))
                return label->text();
        }
        if (kind == QAccessible::Value && slider())
            return QString::number(slider()->value());
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (qobject_cast<const QAbstractButton *>(widget()) && widget()->isEnabled())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &action) override
    {
        auto *button = qobject_cast<QAbstractButton *>(widget());
        if (action == pressAction() && button && button->isEnabled())
            button->click();
        else
            QAccessibleWidget::doAction(action);
    }

    // QAccessibleValueInterface
    QVariant currentValue() const override { return slider()->value(); }
    // The value methods use slider() without a null test, since the cast above offers this
    // interface for sliders alone. setValue() keeps the number within the range and signals a
    // change like any other move.
    void setCurrentValue(const QVariant &value) override { slider()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return slider()->maximum(); }
    QVariant minimumValue() const override { return slider()->minimum(); }
    QVariant minimumStepSize() const override { return slider()->singleStep(); }

private:
    // Static because it runs before the base class is constructed, when widget() cannot be asked
    // yet.
    static QAccessible::Role roleOf(const QWidget *control)
    {
        if (qobject_cast<const QAbstractButton *>(control))
            return QAccessible::Button;
        if (qobject_cast<const QLabel *>(control))
            return QAccessible::StaticText;
        if (qobject_cast<const QAbstractSlider *>(control))
            return QAccessible::ScrollBar;
        return QAccessible::Border;
    }

    QAbstractSlider *slider() const { return qobject_cast<QAbstractSlider *>(widget()); }
};

// Tells assistive technology when a change of its window's width shows or
// cuts off a control.
class CutOffWatcher final : public QObject {
public:
    explicit CutOffWatcher(QWidget *window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && QAccessible::isActive()) {
            // These flags say which states may have changed, not what they are now, so both are
            // set whether controls appear or vanish.
            QAccessible::State changes;
            changes.invisible = true;
            changes.offscreen = true;
            for (QWidget *control : static_cast<QWidget *>(watched)->findChildren<QWidget *>()) {
                if (control->property(cutOffProperty).toBool()) {
                    QAccessibleStateChangeEvent changed(control, changes);
                    QAccessible::updateAccessibility(&changed);
                }
            }
        }
        return false;
    }
};

QAccessibleInterface *accessibleFor(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // Asked for the object's own class first; Qt's classes are asked after.
    if (className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    // An explicit role comes before the cut-off mark: a widget with both gets Qt's description in
    // that role, without the cut-off states.
    if (const QVariant role = widget->property(accessibleRoleProperty); role.isValid())
        return new QAccessibleWidget(widget, QAccessible::Role(role.toInt()));
    if (widget->property(cutOffProperty).toBool())
        return new CutOffAccessible(widget);
    return nullptr;
}

// Qt makes and keeps a description as soon as a widget reports a change,
// such as its name being set: one made before is made afresh.
void describeAfresh(QWidget *widget)
{
    // The query may itself make a description; that one is deleted too, and the next query builds
    // from the current marks.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

void hideIfCutOff(const QWidget *control, QAccessible::State &state)
{
    if (isCutOff(control)) {
        state.invisible = true;
        state.offscreen = true;
    }
}

void installAccessibleFactory()
{
    // The static's initializer runs once, so later calls do not register the factory again.
    static const bool installed = (QAccessible::installFactory(accessibleFor), true);
    Q_UNUSED(installed);
}

void setAccessibleRole(QWidget *window, QAccessible::Role role)
{
    installAccessibleFactory();
    window->setProperty(accessibleRoleProperty, int(role));
    describeAfresh(window);
}

void reportHiddenWhileCutOff(std::initializer_list<QWidget *> controls)
{
    installAccessibleFactory();
    for (QWidget *control : controls) {
        control->setProperty(cutOffProperty, true);
        describeAfresh(control);
        // The window is looked up here and now, so a control must already stand in its window when
        // it is passed in.
        QWidget *window = control->window();
        if (!window->property(cutOffWatchedProperty).toBool()) {
            window->setProperty(cutOffWatchedProperty, true);
            // The window owns the watcher. The property keeps a second one from being added, which
            // would announce each resize twice.
            new CutOffWatcher(window);
        }
    }
}

} // namespace zorvik::ui
