/*
 * A tooltip window that shows one text at a widget and hides itself again: showBelow places it and
 * starts the timer, and eventFilter and timerEvent each stop that timer and hide the note.
 */
#include "textbox/paste_note.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QEvent>
#include <QScreen>
#include <QStyleOption>
#include <QStylePainter>
#include <QToolTip>

#include <algorithm>

namespace zorvik::ui {
namespace {

// Long enough to read a line twice.
constexpr int shownMs = 10000;

} // namespace

PasteNote::PasteNote(QWidget *box) : QLabel(box, Qt::ToolTip | Qt::BypassGraphicsProxyWidget), box(box)
{
    setObjectName(QStringLiteral("pasteNote"));
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
    const int margin = style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this);
    setMargin(1 + margin);
    setFrameStyle(QFrame::NoFrame);
    // Keeps the focus in the box, whose FocusOut would hide the note.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // A scroll area gets its mouse presses through the viewport, so both are watched.
    box->installEventFilter(this);
    if (auto *area = qobject_cast<QAbstractScrollArea *>(box))
        area->viewport()->installEventFilter(this);
}

void PasteNote::showBelow(const QString &text)
{
    setText(text);
    // The window's title too, where the desktop lists or tests windows.
    setWindowTitle(text);
    adjustSize();
    QPoint at = box->mapToGlobal(QPoint(0, box->height()));
    if (const QScreen *screen = box->screen()) {
        const QRect room = screen->availableGeometry();
        if (at.y() + height() > room.bottom())
            at.setY(box->mapToGlobal(QPoint(0, 0)).y() - height());
        // std::clamp needs its upper bound no lower than the lower one; std::max sees to that when
        // the note is wider than the screen.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
    }
    move(at);
    // A note already up is hidden first, so that show() has an effect again.
    hide();
    show();
    // Qt tells of no tooltip window that shows.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    // Starting a running timer begins the full time anew.
    hideTimer.start(shownMs, this);
}

bool PasteNote::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::FocusOut:
    case QEvent::Hide:
        hideTimer.stop();
        hide();
        break;
    default: break;
    }
    // The box still gets the event, so the key or click that hides the note also does its usual
    // work.
    return false;
}

// Drawn as Qt draws its tooltips.
void PasteNote::paintEvent(QPaintEvent *event)
{
    QStylePainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    painter.drawPrimitive(QStyle::PE_PanelTipLabel, frame);
    // QLabel opens its own painter on this widget, so this one must end first.
    painter.end();
    QLabel::paintEvent(event);
}

void PasteNote::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == hideTimer.timerId()) {
        hideTimer.stop();
        hide();
        return;
    }
    QLabel::timerEvent(event);
}

} // namespace zorvik::ui
