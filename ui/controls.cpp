/*
 * Lays out a window's controls from a table and supplies the widgets and colour helpers that the
 * windows share. Controls are constructed before layOut sees them; it only sets their properties,
 * row by row. The check box keeps its value in Qt's own check state, so clicks, program changes
 * and painting all work from one source. The picture box pairs a mouse press with its release
 * through a flag, and Space takes a shorter path to the same signal.
 */
#include "ui/controls.h"

#include "ui/twips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <limits>
#include <utility>

namespace zorvik::ui {

void layOut(std::initializer_list<ControlRow> rows)
{
    for (const ControlRow &row : rows) {
        QWidget *control = row.control;
        control->setObjectName(QLatin1String(row.objectName));
        const QString caption = QString::fromUtf8(row.caption);
        // The cast finds which setter the caption needs. A control of another type matches no
        // branch and its caption is dropped.
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            button->setText(caption);
        else if (auto *label = qobject_cast<QLabel *>(control))
            label->setText(caption);
        else if (auto *combo = qobject_cast<QComboBox *>(control))
            combo->setEditText(caption);
        else if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->setText(caption);
        // QRect counts as empty when either side is zero, so (30, 30, 0, 300) also lands here and
        // its 300 is ignored. The caption must already be set, because adjustSize() measures it.
        if (row.twips.isEmpty()) {
            control->move(px(row.twips.x()), px(row.twips.y()));
            control->adjustSize();
        } else {
            control->setGeometry(px(row.twips));
        }
        // The string pointers are dereferenced to test for emptiness, so a row must pass "" and
        // not null.
        if (*row.spokenName)
            control->setAccessibleName(QString::fromUtf8(row.spokenName));
        if (*row.tooltip) {
            control->setToolTip(QString::fromUtf8(row.tooltip));
            control->setAccessibleDescription(control->toolTip());
        }
    }
}

QLabel *topLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QComboBox *typedComboBox(const QStringList &items, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    // This has to come first: until the box is editable it has no line edit, and lineEdit() below
    // would return null.
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->lineEdit()->setMaxLength(std::numeric_limits<int>::max()); // no limit on what is typed
    combo->setDuplicatesEnabled(true);
    combo->addItems(items);
    // Adding items to an empty combo box selects the first one; going back to -1 leaves the edit
    // text blank.
    combo->setCurrentIndex(-1);
    return combo;
}

// Greyed is Qt's partial state.
CheckBox::CheckBox(Look look, QWidget *parent) : QCheckBox(parent), look_(look)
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

void CheckBox::nextCheckState()
{
    // Replaces Qt's three-state cycle, which would let a click reach greyed. Off and greyed both
    // go to on, and on goes to off.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

bool CheckBox::hitButton(const QPoint &pos) const
{
    // QCheckBox accepts clicks only around its indicator and text, but the graphical look is a
    // button over the whole widget.
    return look_ == Look::Graphical ? rect().contains(pos) : QCheckBox::hitButton(pos);
}

void CheckBox::paintEvent(QPaintEvent *event)
{
    if (look_ == Look::Standard) {
        QCheckBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = text();
    option.features = QStyleOptionButton::None;
    const Check value = this->value();
    // isDown() is included so that the button sinks while the mouse is held, before the value
    // changes on release.
    if (value != Check::off || isDown())
        option.state |= QStyle::State_Sunken | QStyle::State_On;
    else
        option.state |= QStyle::State_Raised | QStyle::State_Off;
    // Only the style option's copy of the palette is changed; the widget keeps its own colours for
    // the next paint.
    if (value == Check::greyed) // down, with a dimmed caption
        option.palette.setColor(QPalette::ButtonText, option.palette.color(QPalette::Disabled, QPalette::ButtonText));
    painter.drawControl(QStyle::CE_PushButton, option);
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
    if (fill == fill_)
        return;
    fill_ = fill;
    update();
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before QFrame paints, since a widget can have only one
        // active painter at a time.
        QPainter painter(this);
        painter.fillRect(contentsRect(), fill_);
    }
    QFrame::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // One pixel in on each side: contents of 20 by 20 get a focus rectangle of 18 by 18.
        option.rect = contentsRect().adjusted(1, 1, -1, -1);
        option.backgroundColor = fill_;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
    QFrame::mousePressEvent(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The flag is read and cleared in one step, so any release ends the press. A click needs the
    // left button pressed here and released inside the box; dragging out before letting go cancels
    // it.
    const bool was_pressed = std::exchange(pressed_, false);
    if (event->button() == Qt::LeftButton && was_pressed && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QFrame::mouseReleaseEvent(event);
}

void PictureBox::keyPressEvent(QKeyEvent *event)
{
    // Auto-repeat is left out so that holding Space gives one click, sent on the press and not on
    // the release.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        Q_EMIT clicked();
        return;
    }
    QFrame::keyPressEvent(event);
}

QColor buttonFaceColor() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }

QColor toQColor(ColorValue value)
{
    // Red sits in the lowest byte and blue in the third: 0xFF8000 gives red 0, green 128, blue
    // 255.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// Sets the face in all colour groups, but the caption only in the active and inactive ones.
// Lightness is the mean of the largest and smallest channel: (0, 0, 128) has about 0.25 and gets
// white text, (255, 200, 200) about 0.89 and gets black.
void setFaceColor(QAbstractButton *button, const QColor &color)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, color);
    // Keep the caption readable on dark faces; a disabled caption stays grey.
    const QColor caption = color.lightnessF() < 0.5 ? Qt::white : Qt::black;
    palette.setColor(QPalette::Active, QPalette::ButtonText, caption);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, caption);
    button->setPalette(palette);
}

QColor faceColor(const QAbstractButton *button) { return button->palette().color(QPalette::Button); }

} // namespace zorvik::ui
