/*
 * Supplies accessible descriptions for widgets that have been given a role or marked as liable to
 * be cut off by their window. The request travels as dynamic properties on the widget:
 * setAccessibleRole and reportHiddenWhileCutOff set them and discard any description already made,
 * and accessibleWithRoleOrCutOff reads them when Qt next asks for one. Whether a control is cut
 * off is not stored but worked out from the geometry at each state query. A CutOffWatcher on the
 * window reports a state change at each resize, so that clients know to ask again. announce builds
 * on the role property to make its notification widget.
 */
#include "windows/accessibility.h"

#include "windows/control_table.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace zorvik::ui {

namespace {

// An unset property reads as an invalid QVariant, which toBool() turns into false, so unmarked
// widgets need no default.
const char *const accessibleRoleProperty = "zorvikAccessibleRole";
const char *const cutOffProperty = "zorvikHiddenWhileCutOff";
const char *const cutOffWatchedProperty = "zorvikCutOffWatched";
const char *const noticeName = "zorvikNotice";

// Compares both rectangles in the window's coordinates, so a control nested in other widgets is
// judged correctly too. Showing a single pixel is enough to count as shown: a window 150 pixels
// wide covers x 0 to 149, so a control starting at 149 still shows and one starting at 150 is cut
// off.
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
        // Offered for sliders only, which is why the value methods below can use slider() without
        // a null check. The cast matters because the result is a void pointer: with two base
        // classes, a plain `this` would not point at the value interface.
        if (type == QAccessible::ValueInterface && slider())
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // QAccessibleWidget describes a widget of no particular kind, so a button's pressed and
        // checked states have to be added here.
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
        // A name set by the program wins; the visible caption stands in only when there is none.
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
        // The enabled state is tested again because the button may have been disabled since
        // actionNames was read. click() emits the same signals as a user's click, so the connected
        // slots run before this returns.
        auto *button = qobject_cast<QAbstractButton *>(widget());
        if (action == pressAction() && button && button->isEnabled())
            button->click();
        else
            QAccessibleWidget::doAction(action);
    }

    // QAccessibleValueInterface
    QVariant currentValue() const override { return slider()->value(); }
    // The slider bounds the value to its own range, so 300 on a 0 to 255 slider becomes 255, and a
    // change is signalled to the program as any other move is.
    void setCurrentValue(const QVariant &value) override { slider()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return slider()->maximum(); }
    QVariant minimumValue() const override { return slider()->minimum(); }
    QVariant minimumStepSize() const override { return slider()->singleStep(); }

private:
    // Whatever is not a button, label or slider falls through to Border, as the colour dialog's
    // separator frame does.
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

// Qt's description of a line edit cannot be given other states, so a line
// edit its window may cut off gets this one: its text, cursor, selection and
// edits as Qt's own gives them.
class CutOffLineEditAccessible final : public QAccessibleWidget,
                                       public QAccessibleTextInterface,
                                       public QAccessibleEditableTextInterface {
public:
    explicit CutOffLineEditAccessible(QLineEdit *edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = edit()->isReadOnly();
        state.editable = !edit()->isReadOnly();
        state.selectableText = true;
        hideIfCutOff(widget(), state);
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return edit()->text();
        return QAccessibleWidget::text(kind);
    }

    // QAccessibleTextInterface
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        // A line edit has one selection at most, so any index but 0 gives the empty range 0 to 0.
        // The end is exclusive: with "FF" selected in "#FF8000", the range is 1 to 3.
        if (index == 0 && edit()->hasSelectedText()) {
            *start = edit()->selectionStart();
            *end = *start + edit()->selectionLength();
        }
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            edit()->deselect();
    }
    void setSelection(int index, int start, int end) override
    {
        // Qt takes a length here, not an end: 1 to 3 becomes start 1, length 2.
        if (index == 0)
            edit()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int start, int end) const override
    {
        // A reversed range is caught first because mid() takes a length of -1 as "to the end of
        // the text".
        return start > end ? QString() : edit()->text().mid(start, end - start);
    }
    int characterCount() const override { return int(edit()->text().size()); }
    // Placed as the text stands unscrolled, from the start of the text area,
    // where it stays while it fits (every colour code fits the dialog's
    // field); a longer text the user typed scrolls with the cursor, and its
    // characters then stand left of these places.
    QRect characterRect(int offset) const override
    {
        const QString shown = edit()->text();
        if (offset < 0 || offset >= shown.size())
            return {};
        const QFontMetrics metrics(edit()->font());
        const QRect area = edit()->rect().marginsRemoved(edit()->textMargins());
        // The advance of all the text before the character gives its left edge: for offset 3 in
        // "#FF8000" that is the width of "#FF".
        const int left = area.left() + lineEditTextMargin + metrics.horizontalAdvance(shown.left(offset));
        const QRect cell(left, area.center().y() - metrics.height() / 2, metrics.horizontalAdvance(shown.at(offset)),
                         metrics.height());
        // Assistive technology works in screen coordinates, so the cell is moved by the screen
        // position of the edit's top left corner.
        return cell.translated(edit()->mapToGlobal(QPoint()));
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    // A line edit scrolls to keep its cursor in view, so moving the cursor is what scrolls; the
    // user's cursor moves with it.
    void scrollToSubstring(int start, int) override { edit()->setCursorPosition(start); }
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = *end = offset;
        return {};
    }

    // QAccessibleEditableTextInterface
    void deleteText(int start, int end) override { edit()->setText(edit()->text().remove(start, end - start)); }
    void insertText(int offset, const QString &text) override { edit()->setText(edit()->text().insert(offset, text)); }
    void replaceText(int start, int end, const QString &text) override
    {
        // With "#FF8000", replacing 1 to 7 by "00FF00" takes out six characters and leaves
        // "#00FF00".
        edit()->setText(edit()->text().replace(start, end - start, text));
    }

private:
    // The constructor accepts nothing but a QLineEdit, so the cast needs no check.
    QLineEdit *edit() const { return static_cast<QLineEdit *>(widget()); }
};

// Tells assistive technology when a change of its window's width shows or
// cuts off a control.
class CutOffWatcher final : public QObject {
public:
    // The window is both parent and watched object, so the watcher lives as long as the window,
    // and the cast of `watched` in eventFilter holds.
    explicit CutOffWatcher(QWidget *window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && QAccessible::isActive()) {
            // In this event the state names the bits that may have changed, not their new values.
            // The client then asks state(), which sees the new width because a widget already has
            // its new size when its resize event arrives. Marked controls are reported at each
            // resize, whether or not they crossed the edge.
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
        // The event is only observed; returning false lets the window handle its resize as usual.
        return false;
    }
};

// Qt makes and keeps a description as soon as a widget reports a change,
// such as its name being set: one made before is made afresh.
void describeAfresh(QWidget *widget)
{
    // ColorDialog, for one, sets its accessible name before its role, so a description without the
    // role may already be cached. The query makes one if there is none, which is harmless as it is
    // deleted at once.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

QAccessibleInterface *accessibleWithRoleOrCutOff(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // Asked for the object's own class first; Qt's classes are asked after.
    if (className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    // Tested with isValid() because a role is stored as a number and 0 is one of them. The role is
    // looked at before the cut-off mark, so a widget with both gets the plain description with
    // that role. Qt keeps the returned object and deletes it.
    if (const QVariant role = widget->property(accessibleRoleProperty); role.isValid())
        return new QAccessibleWidget(widget, QAccessible::Role(role.toInt()));
    if (widget->property(cutOffProperty).toBool()) {
        // Line edits are singled out because clients need the text interfaces, which
        // CutOffAccessible does not offer.
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            return new CutOffLineEditAccessible(edit);
        return new CutOffAccessible(widget);
    }
    return nullptr;
}

// Only ever sets the two bits and never clears them, so a control that is hidden for another
// reason stays reported as hidden.
void hideIfCutOff(const QWidget *control, QAccessible::State &state)
{
    if (isCutOff(control)) {
        state.invisible = true;
        state.offscreen = true;
    }
}

// A notification shown anew is what a screen reader speaks at once: Qt
// reports its showing, and the reader reads its name.
void announce(QWidget *window, const QString &message)
{
    // One notice per window is made on first use and then reused. The search stops at direct
    // children, so a notice belonging to a nested widget is not taken for this window's.
    auto *notice = window->findChild<QWidget *>(QLatin1String(noticeName), Qt::FindDirectChildrenOnly);
    if (!notice) {
        notice = new QWidget(window);
        notice->setObjectName(QLatin1String(noticeName));
        notice->setAttribute(Qt::WA_TransparentForMouseEvents);
        notice->setGeometry(0, 0, 0, 0);
        setAccessibleRole(notice, QAccessible::Notification);
    }
    // The order matters: show() on a widget already showing reports nothing, so it is hidden
    // first, and the name is set before it shows so that the new message is read. Choosing the
    // same swatch twice is therefore spoken twice.
    notice->hide();
    notice->setAccessibleName(message);
    notice->show();
}

void setAccessibleRole(QWidget *window, QAccessible::Role role)
{
    // The property is set before the old description is dropped, so that any description made from
    // here on finds the role.
    window->setProperty(accessibleRoleProperty, int(role));
    describeAfresh(window);
}

void reportHiddenWhileCutOff(std::initializer_list<QWidget *> controls)
{
    for (QWidget *control : controls) {
        control->setProperty(cutOffProperty, true);
        describeAfresh(control);
        // The window is looked up now, so a control must already stand in its final window when it
        // is passed in; otherwise the watcher goes to the wrong one.
        QWidget *window = control->window();
        // ColorDialog calls this twice for the same window. The mark keeps the second call from
        // adding another watcher, which would report each control twice per resize.
        if (!window->property(cutOffWatchedProperty).toBool()) {
            window->setProperty(cutOffWatchedProperty, true);
            new CutOffWatcher(window);
        }
    }
}

} // namespace zorvik::ui
