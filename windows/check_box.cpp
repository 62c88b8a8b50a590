#include "windows/check_box.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace zorvik::ui {

// Greyed is Qt's partial state.
CheckBox::CheckBox(Look kind, QWidget *parent) : QCheckBox(parent), look(kind) { setTristate(true); }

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

void CheckBox::nextCheckState() { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }

// Qt's check box takes a click on its mark and caption only; this one takes
// it anywhere in the box its window gives it, in either look.
bool CheckBox::hitButton(const QPoint &pos) const { return rect().contains(pos); }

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
    // isDown() sinks the button while it is being pressed, before the state has changed.
    if (value != Check::off || isDown())
        option.state |= QStyle::State_Sunken | QStyle::State_On;
    else
        option.state |= QStyle::State_Raised | QStyle::State_Off;
    if (value == Check::greyed) // down, with a dimmed caption
        option.palette.setColor(QPalette::ButtonText, option.palette.color(QPalette::Disabled, QPalette::ButtonText));
    painter.drawControl(QStyle::CE_PushButton, option);
}

} // namespace zorvik::ui
