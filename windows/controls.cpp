/*
 * Places the windows' controls, draws the custom ones and describes them to assistive technology.
 * layOut() fills a window from its table, and fitLabelCaptions() then condenses label fonts to the
 * geometry this gave. The descriptions come from one factory, accessibleFor(), which chooses by
 * class name and by dynamic properties that setAccessibleRole() and reportHiddenWhileCutOff() set;
 * a description Qt already keeps has to be dropped after such a change. Presses of a picture box,
 * by mouse, space bar or screen reader, meet in PictureBox::click().
 */
#include "windows/controls.h"

#include "desktop/color_names.h"
#include "desktop/twips.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace zorvik::ui {

void layOut(std::initializer_list<ControlRow> rows)
{
    for (const ControlRow &row : rows) {
        QWidget *control = row.control;
        control->setObjectName(QLatin1String(row.objectName));
        const QString caption = QString::fromUtf8(row.caption);
        // Chosen by the control's kind, since QWidget has no common way to set a caption. Controls
        // of other kinds, such as picture boxes and scroll bars, ignore the row's caption.
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            button->setText(caption);
        else if (auto *label = qobject_cast<QLabel *>(control))
            label->setText(caption);
        else if (auto *combo = qobject_cast<QComboBox *>(control))
            combo->setEditText(caption);
        else if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->setText(caption);
        // A width or height of zero is enough to count as empty. The control then takes the size
        // of the caption set above, so this must come after it.
        if (row.twips.isEmpty()) {
            control->move(px(row.twips.x()), px(row.twips.y()));
            control->adjustSize();
        } else {
            control->setGeometry(px(row.twips));
        }
        // An empty string leaves the name alone, so that Qt's own naming stays in force. The
        // pointer itself must not be null, and the row's default is "".
        if (*row.spokenName)
            control->setAccessibleName(QString::fromUtf8(row.spokenName));
        if (*row.tooltip) {
            control->setToolTip(QString::fromUtf8(row.tooltip));
            control->setAccessibleDescription(control->toolTip());
        }
    }
}

namespace {

// From the label's left edge to the first sibling stacked above it that
// covers the line of its text, or to the edge of the window.
int visibleCaptionWidth(const QLabel *label, int clientWidthPx)
{
    const QWidget *parent = label->parentWidget();
    const QRect own = label->geometry();
    // Just one line of text at the top of the label is considered; a control that overlaps it
    // lower down does not narrow the caption.
    const int lineBottom = own.top() + label->fontMetrics().height();
    // One past the last pixel, as QRect::right() is the last pixel itself: left 10 and width 50
    // give 59, so right starts at 60.
    int right = std::min(own.right() + 1, clientWidthPx);
    bool above = false;
    for (const QObject *object : parent->children()) {
        if (object == label) {
            above = true;
            continue;
        }
        const auto *sibling = qobject_cast<const QWidget *>(object);
        // isHidden() rather than !isVisible(): before the window is shown its children are not
        // visible, yet they will cover the label.
        if (!above || !sibling || sibling->isHidden())
            continue;
        const QRect other = sibling->geometry();
        if (other.left() > own.left() && other.left() < right && other.top() < lineBottom && other.bottom() >= own.top())
            right = other.left();
    }
    return right - own.left();
}

} // namespace

void fitLabelCaptions(QWidget *window, int clientWidthPx)
{
    constexpr int narrowest = 60; // percent of the normal width
    for (QLabel *label : window->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        const int width = visibleCaptionWidth(label, clientWidthPx);
        QFont font = label->font();
        // AnyStretch is a marker and not a percentage, so the count down starts from the normal
        // 100.
        int stretch = font.stretch() == QFont::AnyStretch ? 100 : font.stretch();
        // The ink may reach past the advance; a pixel of air keeps it off the edge.
        const auto needed = [&label](const QFont &font) {
            const QFontMetrics metrics(font);
            // right() is the last pixel with ink, so adding 2 makes a width plus the pixel of air:
            // ink up to 49 needs 51.
            return std::max(metrics.horizontalAdvance(label->text()), metrics.tightBoundingRect(label->text()).right() + 2);
        };
        // Ends at the first stretch that fits, or at 60 percent even if the caption is still too
        // wide. A caption that fits at once keeps its font.
        while (needed(font) > width && stretch > narrowest)
            font.setStretch(--stretch);
        // Setting a font detaches the label from later changes of its parent's font, so it is done
        // just where the stretch changed.
        if (font != label->font())
            label->setFont(font);
    }
}

QLabel *topLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

TypedComboBox::TypedComboBox(const QStringList &items, QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    // Return in the edit field does not add the typed text to the list.
    setInsertPolicy(QComboBox::NoInsert);
    // Without a completer, Qt does not extend what is typed to the nearest item.
    setCompleter(nullptr);
    lineEdit()->setMaxLength(std::numeric_limits<int>::max()); // no limit on what is typed
    setDuplicatesEnabled(true);
    addItems(items);
    // Adding items to an empty combo box selects the first one; this undoes that, so the box
    // starts with nothing chosen and an empty text.
    setCurrentIndex(-1);
}

void TypedComboBox::showPopup()
{
    // The popup has to be up first, as its real geometry is read and corrected below.
    QComboBox::showPopup();
    // Qt sizes the list by the box's own text margins, narrower than those of
    // the menu rows the style draws, and elides the longest names.
    QAbstractItemView *list = view();
    QWidget *popup = list->window();
    // If the list has no visible popup of its own, there is nothing to widen, and window() must
    // not be resized in its place.
    if (popup == window() || !popup->isVisible())
        return;
    // Popup width less viewport width is what frame and scroll bar take: rows of 180 in a popup of
    // 120 with a viewport of 100 need 200.
    const int wanted = list->sizeHintForColumn(modelColumn()) + popup->width() - list->viewport()->width();
    if (wanted <= popup->width())
        return;
    const QRect screenArea = screen()->availableGeometry();
    QRect area = popup->geometry();
    area.setWidth(std::min(wanted, screenArea.width()));
    if (area.right() > screenArea.right())
        area.moveRight(screenArea.right());
    // The left edge is put right last, so it wins: a popup moved left to clear the right edge
    // still does not start before the screen does.
    area.moveLeft(std::max(area.left(), screenArea.left()));
    popup->setGeometry(area);
}

QComboBox *typedComboBox(const QStringList &items, QWidget *parent) { return new TypedComboBox(items, parent); }

// Greyed is Qt's partial state.
CheckBox::CheckBox(Look kind, QWidget *parent) : QCheckBox(parent), look(kind)
{
    setTristate(true);
}

Check CheckBox::value() const
{
    switch (checkState()) {
    case Qt::Checked: return Check::on;
    case Qt::PartiallyChecked: return Check::greyed;
    case Qt::Unchecked: break;
    }
    return Check::off;
}

void CheckBox::setValue(Check value)
{
    setCheckState(value == Check::on ? Qt::Checked : value == Check::greyed ? Qt::PartiallyChecked : Qt::Unchecked);
}

// Replaces Qt's three-state cycle: a user's click switches between on and off, and a greyed box
// becomes on. Greyed is thus reached through setValue() and not by clicking.
void CheckBox::nextCheckState()
{
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

bool CheckBox::hitButton(const QPoint &pos) const
{
    // The graphical look is drawn as one push button, so a click anywhere on it counts; the
    // standard look leaves the test to Qt.
    return look == Look::Graphical ? rect().contains(pos) : QCheckBox::hitButton(pos);
}

void CheckBox::paintEvent(QPaintEvent *event)
{
    if (look == Look::Standard) {
        QCheckBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = text();
    option.features = QStyleOptionButton::None;
    const Check value = this->value();
    // Greyed is drawn down as well as on, and a box being pressed shows down before its value
    // changes.
    if (value != Check::off || isDown())
        option.state |= QStyle::State_Sunken | QStyle::State_On;
    else
        option.state |= QStyle::State_Raised | QStyle::State_Off;
    if (value == Check::greyed) // down, with a dimmed caption
        option.palette.setColor(QPalette::ButtonText, option.palette.color(QPalette::Disabled, QPalette::ButtonText));
    painter.drawControl(QStyle::CE_PushButton, option);
}

namespace {

// Dynamic properties let plain Qt widgets carry these marks without a subclass for each.
const char *const accessibleRoleProperty = "zorvikAccessibleRole";
const char *const cutOffProperty = "zorvikHiddenWhileCutOff";
const char *const cutOffWatchedProperty = "zorvikCutOffWatched";

bool isCutOff(const QWidget *control)
{
    if (!control->property(cutOffProperty).toBool())
        return false;
    const QWidget *window = control->window();
    // Any overlap counts as shown: in a window 150 pixels wide, a control at x 160 is cut off,
    // while one at 140 that is 40 wide is not.
    return !window->rect().intersects(QRect(control->mapTo(window, QPoint()), control->size()));
}

void hideIfCutOff(const QWidget *control, QAccessible::State &state)
{
    if (isCutOff(control)) {
        state.invisible = true;
        state.offscreen = true;
    }
}

// Qt's own descriptions of a button, a label, a slider and a frame, with the
// states of a control its window cuts off.
class CutOffAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit CutOffAccessible(QWidget *control) : QAccessibleWidget(control, roleOf(control)) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Offered for sliders alone. The value methods below use slider() without a null check and
        // rely on this test.
        if (type == QAccessible::ValueInterface && slider())
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // QAccessibleWidget knows nothing of buttons, so the states that Qt's own button
        // description would report are filled in here.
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
        // A name given to the control, for instance by layOut(), goes before its caption.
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
        // A disabled button offers no press, in step with the check in doAction().
        if (qobject_cast<const QAbstractButton *>(widget()) && widget()->isEnabled())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &action) override
    {
        auto *button = qobject_cast<QAbstractButton *>(widget());
        // click() takes the same path as a user's press, so the slots connected to the button run.
        if (action == pressAction() && button && button->isEnabled())
            button->click();
        else
            QAccessibleWidget::doAction(action);
    }

    // QAccessibleValueInterface
    QVariant currentValue() const override { return slider()->value(); }
    // setValue() keeps the number within the slider's range and emits valueChanged, so whatever
    // follows the slider follows this too.
    void setCurrentValue(const QVariant &value) override { slider()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return slider()->maximum(); }
    QVariant minimumValue() const override { return slider()->minimum(); }
    QVariant minimumStepSize() const override { return slider()->singleStep(); }

private:
    static QAccessible::Role roleOf(const QWidget *control)
    {
        if (qobject_cast<const QAbstractButton *>(control))
            return QAccessible::Button;
        if (qobject_cast<const QLabel *>(control))
            return QAccessible::StaticText;
        if (qobject_cast<const QAbstractSlider *>(control))
            return QAccessible::ScrollBar;
        // What is left over, such as a separator frame, is described as a border.
        return QAccessible::Border;
    }

    QAbstractSlider *slider() const { return qobject_cast<QAbstractSlider *>(widget()); }
};

// Tells assistive technology when a change of its window's width shows or
// cuts off a control.
class CutOffWatcher final : public QObject {
public:
    // Being the window's child, the watcher is deleted with it.
    explicit CutOffWatcher(QWidget *window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && QAccessible::isActive()) {
            QAccessible::State changes;
            // The event names the flags that may have changed, not their new values; those are
            // read from state(). Every marked control is reported at each resize, whether or not
            // it crossed the edge.
            changes.invisible = true;
            changes.offscreen = true;
            for (QWidget *control : static_cast<QWidget *>(watched)->findChildren<QWidget *>()) {
                if (control->property(cutOffProperty).toBool()) {
                    QAccessibleStateChangeEvent changed(control, changes);
                    QAccessible::updateAccessibility(&changed);
                }
            }
        }
        // The resize goes on to the window as usual; the filter just listens.
        return false;
    }
};

// Qt's own description of a frame is a plain border with no action; a swatch
// is a button to press, and every box reports the colour it shows.
class PictureBoxAccessible : public QAccessibleWidget {
public:
    explicit PictureBoxAccessible(PictureBox *box) : QAccessibleWidget(box, QAccessible::Graphic) {}

    // Asked each time: a screen reader may have met the box before it was
    // made pressable.
    QAccessible::Role role() const override { return box()->isPressable() ? QAccessible::Button : QAccessible::Graphic; }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        hideIfCutOff(widget(), state);
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        // The value is the colour in words, the same text that setFill() sends when the colour
        // changes.
        if (t == QAccessible::Value)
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
    // The cast holds because accessibleFor() makes this description for the PictureBox class name
    // alone.
    PictureBox *box() const { return static_cast<PictureBox *>(widget()); }
};

QAccessibleInterface *accessibleFor(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // Qt asks with the object's class name and then with those of its base classes, so a subclass
    // of PictureBox is matched here as well.
    if (className == QLatin1String("zorvik::ui::PictureBox"))
        return new PictureBoxAccessible(static_cast<PictureBox *>(object));
    // Asked for the object's own class first; Qt's classes are asked after.
    if (className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    // The role is looked at first: a widget with both properties gets the plain description with
    // that role, without the cut-off states.
    if (const QVariant role = widget->property(accessibleRoleProperty); role.isValid())
        return new QAccessibleWidget(widget, QAccessible::Role(role.toInt()));
    if (widget->property(cutOffProperty).toBool())
        return new CutOffAccessible(widget);
    return nullptr;
}

void installAccessibleFactory()
{
    // A static initialiser runs once, so repeated calls do not install the factory again. The
    // comma operator just supplies a value to store.
    static const bool installed = (QAccessible::installFactory(accessibleFor), true);
    Q_UNUSED(installed);
}

// Qt makes and keeps a description as soon as a widget reports a change,
// such as its name being set: one made before is made afresh.
void describeAfresh(QWidget *widget)
{
    // The query makes a description if there was none, so one is dropped in either case. The next
    // query asks the factory again and sees the new properties.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

void setAccessibleRole(QWidget *window, QAccessible::Role role)
{
    installAccessibleFactory();
    // Set before describeAfresh(), so that a description made from then on finds the role.
    window->setProperty(accessibleRoleProperty, int(role));
    describeAfresh(window);
}

void reportHiddenWhileCutOff(std::initializer_list<QWidget *> controls)
{
    installAccessibleFactory();
    for (QWidget *control : controls) {
        control->setProperty(cutOffProperty, true);
        describeAfresh(control);
        // The controls must already be in their final window, as the watcher is attached to the
        // one found here.
        QWidget *window = control->window();
        // The mark on the window keeps it to one watcher, however many controls or calls name it.
        if (!window->property(cutOffWatchedProperty).toBool()) {
            window->setProperty(cutOffWatchedProperty, true);
            new CutOffWatcher(window);
        }
    }
}

// Black outside and white inside, so that one of the two lines stands out on a light or a dark
// colour. The painter's pen and brush are put back afterwards.
void drawFocusRing(QPainter &painter, const QRect &rect)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1));
    // drawRect() with a one-pixel pen covers one pixel more than the rectangle's width and height,
    // hence the -1: a width of 20 is drawn as 19 to stay inside.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(rect.adjusted(1, 1, -2, -2));
    painter.restore();
}

PictureBox::PictureBox(Border border, QWidget *parent) : QFrame(parent)
{
    // Installed before the box can be asked about, so that Qt does not keep a plain frame
    // description of it.
    installAccessibleFactory();
    if (border == Border::Flat)
        setFrameStyle(QFrame::Box | QFrame::Plain);
    else
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(border == Border::Flat ? 1 : 2);
    setFocusPolicy(Qt::StrongFocus);
}

void PictureBox::setFill(const QColor &fill)
{
    // Setting the same colour again causes neither a repaint nor an announcement.
    if (fill == fillColor)
        return;
    fillColor = fill;
    update();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, colorDescription(fillColor));
        QAccessible::updateAccessibility(&event);
    }
}

void PictureBox::click()
{
    // The one gate for presses: a box that is not pressable, such as one that just shows a colour,
    // stays silent.
    if (pressable)
        Q_EMIT clicked();
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before QFrame::paintEvent() opens its own, since a
        // widget takes one active painter at a time.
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
    // Any release ends the press. A click needs press and release of the left button on the box,
    // so dragging off it before letting go cancels.
    const bool wasPressed = std::exchange(pressed, false);
    if (event->button() == Qt::LeftButton && wasPressed && rect().contains(event->position().toPoint()))
        click();
    QFrame::mouseReleaseEvent(event);
}

void PictureBox::keyPressEvent(QKeyEvent *event)
{
    // Auto-repeat is left out, so that holding the space bar gives one click and not a stream of
    // them.
    if (pressable && event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        click();
        return;
    }
    QFrame::keyPressEvent(event);
}

QColor buttonFaceColor() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }

QColor toQColor(ColorValue value)
{
    // Red is in the lowest byte and blue in the third: 0xFF8000 gives red 0, green 128 and blue
    // 255.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QColor captionColorOn(const QColor &background)
{
    // Relative luminance as the contrast rules of the web define it.
    const auto linear = [](qreal c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const qreal luminance = 0.2126 * linear(background.redF()) + 0.7152 * linear(background.greenF())
        + 0.0722 * linear(background.blueF());
    // Black on anything lighter than the point where both contrasts are equal.
    return luminance > 0.179 ? QColor(Qt::black) : QColor(Qt::white);
}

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
    // Combinations with Ctrl or Alt keep Qt's handling, even for the keys mapped above.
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
    if (hasFocus()) {
        QPainter painter(this);
        // Drawn after the base class, which would otherwise paint over the ring.
        drawFocusRing(painter, rect());
    }
}

ColorButton::ColorButton(QWidget *parent) : QPushButton(parent) {}

void ColorButton::setColor(const QColor &color)
{
    chosen = color;
    describe();
    update();
}

void ColorButton::clearColor()
{
    chosen.reset();
    describe();
    update();
}

void ColorButton::describe()
{
    // The name is remembered at the first description, so the accessible name must be set before
    // the first colour. Later descriptions build on it, and colour words do not pile up. A name
    // set afterwards is overwritten by the next one.
    if (plainName.isEmpty())
        plainName = accessibleName();
    setAccessibleName(chosen ? plainName + QLatin1Char(' ') + colorDescription(*chosen) : plainName);
}

QColor ColorButton::face() const { return chosen.value_or(palette().color(QPalette::Button)); }

void ColorButton::paintEvent(QPaintEvent *event)
{
    // Without a chosen colour the button is an ordinary one, drawn by the style.
    if (!chosen) {
        QPushButton::paintEvent(event);
        return;
    }
    const QColor color = *chosen;
    // The style's bevel washes a face colour out with a gradient; the colour
    // itself goes inside its frame, with the caption drawn on it.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    QRect faceRect = rect().adjusted(2, 2, -2, -2);
    // Pressed or checked, the face's top and left edges move in by a pixel, which also shifts the
    // centred caption and makes the button look sunken.
    if (isDown() || isChecked())
        faceRect.adjust(1, 1, 0, 0);
    painter.fillRect(faceRect, color);
    if (isDown()) {
        painter.setPen(color.darker(160));
        painter.drawRect(faceRect.adjusted(0, 0, -1, -1));
    }
    // Chosen from the face colour and not from the palette, so that the caption stays readable on
    // a dark face as on a light one.
    QColor caption = captionColorOn(color);
    if (!isEnabled()) {
        // Greyed out, but still readable on its face.
        caption.setAlphaF(0.45);
    }
    painter.setPen(caption);
    // The painter is set to the button's own font, so a font given to the button shows in the
    // caption.
    painter.setFont(font());
    painter.drawText(faceRect, Qt::AlignCenter | Qt::TextShowMnemonic, text());
    if (hasFocus())
        drawFocusRing(painter, faceRect);
}

} // namespace zorvik::ui
