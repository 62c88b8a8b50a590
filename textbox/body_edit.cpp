/*
 * Shows a body of text as rows in a scrolling box and passes input on to `control`, which does the
 * editing and calls back here. `top`, the first row in view, is the state they share: painting,
 * hit tests and the scroll bar work from it, in steps of one row. An edit arrives as
 * aboutToReplace() and then replaced(), which moves `top` with the text, while scrolling arrives
 * in scrollContentsBy() as a change of the bar's value. Code that moves `top` or relays the rows
 * then calls updateScrollBar(), which also starts the timer that lays out long lines piece by
 * piece in layOutAhead().
 */
#include "textbox/body_edit.h"

#include "desktop/clipboard.h"
#include "textbox/paste_note.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDrag>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionSlider>
#include <QTextCharFormat>

#include <algorithm>
#include <cmath>

namespace zorvik::ui {

namespace {

// Rows are counted anew as they are laid out, which moves the range a few
// rows at a time: the bar is drawn again only where that moves its slider or
// changes its ends.
class RowBar final : public QScrollBar {
public:
    RowBar() : QScrollBar(Qt::Vertical) {}

    // The range, the page and the value (unless -1) at once: the bar is not
    // drawn for the steps between.
    void setRows(int maximum, int page, int at)
    {
        // Each setter below may call sliderChange(), which returns early while this is set. The
        // one comparison after them then decides about drawing.
        holding = true;
        setRange(0, maximum);
        setPageStep(page);
        setSingleStep(1);
        if (at >= 0)
            setValue(at);
        holding = false;
        if (look() != drawn)
            update();
    }

protected:
    // A change that leaves the bar looking as it was last painted is dropped. A change of
    // orientation goes through regardless, as Look does not record it.
    void sliderChange(SliderChange change) override
    {
        if (change != SliderOrientationChange && (holding || look() == drawn))
            return;
        QScrollBar::sliderChange(change);
    }

    void paintEvent(QPaintEvent *event) override
    {
        // Recorded at the paint rather than at the change, so that later comparisons are with what
        // is on screen.
        drawn = look();
        QScrollBar::paintEvent(event);
    }

private:
    // What decides whether the bar must be painted again. The slider's rectangle alone is not
    // enough: in a long body the step from value 1 to 0 may leave it on the same pixels, yet the
    // bar is now at its minimum.
    struct Look {
        QRect slider;
        bool atMinimum = false;
        bool atMaximum = false;
        bool empty = false;
        friend bool operator==(const Look &, const Look &) = default;
    };

    // Worked out from the current range and value, so it can be asked before a paint as well as
    // during one.
    Look look() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
                value() == minimum(), value() == maximum(), minimum() == maximum()};
    }

    Look drawn;
    bool holding = false;
};

// After input the layout ahead waits this long, in milliseconds, so that
// what the input draws never waits behind a piece of it.
constexpr int quietAfterInput = 10;

// A resize counts as input too: while a window is being dragged larger, the drawing goes before
// the layout ahead.
bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::Resize: return true;
    default: return false;
    }
}

// Qt's own text boxes keep this much space around their text.
constexpr int documentMargin = 4;

// Scrolling by at most this many rows steps from row to row.
constexpr qint64 stepLimit = 256;

// How often the view scrolls while a selection or a drop is dragged past
// its edge, in milliseconds.
constexpr int selectionScrollInterval = 50;
constexpr int dropScrollInterval = 100;

// The result borrows the storage of `text` and copies nothing, so it lasts no longer than that
// storage does.
std::u16string_view units(QStringView text)
{
    return {reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())};
}

// Order in the body: line first, then region, then row. Row 5 of region 0 comes before row 0 of
// region 1 in the same line.
bool before(const BodyLayout::Row &a, const BodyLayout::Row &b)
{
    return std::tie(a.line, a.region, a.row) < std::tie(b.line, b.region, b.row);
}

// Looked up in the context of Qt's own text control, so that Qt's translations serve here. The
// shortcut goes after a tab, where a menu aligns it in its own column; UnknownKey leaves it out.
QString menuText(const char *text, QKeySequence::StandardKey key)
{
    QString shown = QCoreApplication::translate("QWidgetTextControl", text);
    if (key != QKeySequence::UnknownKey && !QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus))
        shown += QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
    return shown;
}

} // namespace

BodyEdit::BodyEdit(QWidget *parent)
    : QAbstractScrollArea(parent), control(*this), editing(control.model()), layout(control.layout())
{
    // showRowCount() casts the vertical bar to RowBar without a check, so no bar of another type
    // may be set later.
    setVerticalScrollBar(new RowBar);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // Without compression Qt does not merge repeated key presses into one event, and each press
    // reaches the control by itself.
    setAttribute(Qt::WA_KeyCompression, false);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    setInputMethodHints(inputMethodHints() | Qt::ImhMultiLine);
    // The font has to be set before the bar is updated, as the count of visible rows divides by
    // the row height.
    layout.setFont(font(), viewport());
    updateScrollBar();
}

BodyEdit::~BodyEdit() = default;

// The views point into the pieces of the body, which are not joined or copied. They must not be
// kept across an edit.
std::vector<std::u16string_view> BodyEdit::bodyPieces() const
{
    std::vector<std::u16string_view> pieces;
    pieces.reserve(text().pieces().size());
    for (const BodyText::Piece &piece : text().pieces())
        pieces.push_back(units(piece.view()));
    return pieces;
}

void BodyEdit::setPlainText(const QString &text) { control.setPlainText(text); }

void BodyEdit::clear() { setPlainText({}); }

void BodyEdit::replaceKeepingCursor(qsizetype from, qsizetype to, const QString &text)
{
    control.replaceKeepingCursor(from, to, text);
}

void BodyEdit::setCursorPosition(qsizetype position, bool keepAnchor)
{
    control.setCursorPosition(position, keepAnchor);
}

void BodyEdit::setSelection(qsizetype anchorAt, qsizetype cursorAt) { control.setSelection(anchorAt, cursorAt); }

void BodyEdit::selectAll() { control.selectAll(); }

void BodyEdit::copy() { control.copy(); }

void BodyEdit::cut() { control.cut(); }

void BodyEdit::paste() { control.paste(); }

void BodyEdit::afterPaste(std::function<void()> step) { control.afterPaste(std::move(step)); }

void BodyEdit::undo() { control.undo(); }

void BodyEdit::redo() { control.redo(); }

// --- what the control is told and asks ------------------------------------

void BodyEdit::aboutToReplace(qsizetype from, qsizetype to)
{
    // Has to be read now, as the text is gone once replaced() runs. It is copied only when
    // something listens, since the removed range may be large.
    removedForAccessibility = QAccessible::isActive() ? text().mid(from, to - from) : QString();
    // Kept as a position in the body, because the edit can change which row is which.
    topBeforeEdit = topPosition();
}

void BodyEdit::replaced(const BodyModel::Replacement &change)
{
    // Moves the top with its text. With the top at 100, replacing 10 to 20 by 3 characters gives
    // 100 + 3 - 10 = 93; with the top at 15, inside the removed range, it becomes 10. A top at or
    // before the change stays, except that an insertion exactly at the top pushes it behind the
    // new text.
    qsizetype topAt = topBeforeEdit;
    if (topAt >= change.from + change.removedLength)
        topAt += change.insertedLength - change.removedLength;
    else if (topAt > change.from)
        topAt = change.from;
    top = layout.rowOf(topAt);
    if (QAccessible::isActive())
        notifyAccessibility(change.from, removedForAccessibility, text().mid(change.from, change.insertedLength),
                            change.hadSelection);
    removedForAccessibility.clear();
    // Compares the cursor's row with `top`, so it has to come after `top` is set for the changed
    // text.
    showCursorRow();
    viewport()->update();
    restartBlink();
    updateMicroFocus();
    Q_EMIT edited();
}

// Sends at most one event about the text, as an update, a removal or an insertion, and then the
// cursor's position. The selection follows if there was one before or is one now, so that one
// which vanished is reported too.
void BodyEdit::notifyAccessibility(qsizetype from, const QString &removed, const QString &inserted, bool hadSelection)
{
    if (!QAccessible::isActive())
        return;
    if (!removed.isEmpty() && !inserted.isEmpty()) {
        QAccessibleTextUpdateEvent update(this, int(from), removed, inserted);
        QAccessible::updateAccessibility(&update);
    } else if (!removed.isEmpty()) {
        QAccessibleTextRemoveEvent remove(this, int(from), removed);
        QAccessible::updateAccessibility(&remove);
    } else if (!inserted.isEmpty()) {
        QAccessibleTextInsertEvent insert(this, int(from), inserted);
        QAccessible::updateAccessibility(&insert);
    }
    QAccessibleTextCursorEvent moved(this, int(cursorPosition()));
    QAccessible::updateAccessibility(&moved);
    if (hadSelection || hasSelection()) {
        const BodyModel::Range selected = editing.selection();
        QAccessibleTextSelectionEvent selection(this, int(selected.from), int(selected.to));
        QAccessible::updateAccessibility(&selection);
    }
}

// Takes the old cursor and anchor and reads the new ones from the current state, so it has to be
// called after the move.
void BodyEdit::cursorMoved(qsizetype cursorBefore, qsizetype anchorBefore)
{
    const bool moved = cursorPosition() != cursorBefore;
    const bool selectionBefore = cursorBefore != anchorBefore;
    if (QAccessible::isActive()) {
        if (moved) {
            QAccessibleTextCursorEvent event(this, int(cursorPosition()));
            QAccessible::updateAccessibility(&event);
        }
        // Sent when a selection appears or vanishes, or when either end of an existing one moves.
        // A cursor going from 3 to 4 with nothing selected sends the cursor event alone.
        if (selectionBefore != hasSelection() || (hasSelection() && (moved || anchorPosition() != anchorBefore))) {
            const BodyModel::Range selected = editing.selection();
            QAccessibleTextSelectionEvent event(this, int(selected.from), int(selected.to));
            QAccessible::updateAccessibility(&event);
        }
    }
    showCursorRow();
    viewport()->update();
    restartBlink();
    updateMicroFocus();
}

// Unlike cursorMoved(), this leaves the blink where it is and sends nothing to accessibility.
void BodyEdit::showCursor()
{
    showCursorRow();
    viewport()->update();
    updateMicroFocus();
}

// Moves `top` alone; the bar follows at the next updateScrollBar(). At either end of the body a
// step returns the same row, so `top` stops there, but the result is still a full page of rows.
int BodyEdit::scrollPage(bool down)
{
    const int rows = visibleRows();
    for (int i = 0; i < rows; ++i)
        top = down ? layout.next(top) : layout.previous(top);
    return rows;
}

QPoint BodyEdit::selectionDraggedTo(QPoint point)
{
    const QRect inside = viewport()->rect();
    if (point.y() < inside.top() || point.y() > inside.bottom()) {
        // Restarting a running timer at every mouse move would put off its tick for as long as the
        // pointer keeps moving.
        if (!dragScrollTimer.isActive())
            dragScrollTimer.start(selectionScrollInterval, this);
    } else {
        dragScrollTimer.stop();
    }
    // Held to the view's height, so that the hit test finds a row on screen: in a view 100 pixels
    // high, 120 becomes 99. The x is left as it is.
    return {point.x(), std::clamp(point.y(), inside.top(), inside.bottom())};
}

void BodyEdit::putOnClipboard(const QString &text) { zorvik::ui::putOnClipboard(text.toUtf8()); }

QObject *BodyEdit::readClipboard(QClipboard::Mode mode, QObject *context, std::function<void(PastedText)> done)
{
    return clipboardText(mode, context, std::move(done));
}

bool BodyEdit::hasPrimarySelection() { return QGuiApplication::clipboard()->supportsSelection(); }

void BodyEdit::offerSelection(QMimeData *offer)
{
    // The clipboard takes ownership of `offer`.
    QGuiApplication::clipboard()->setMimeData(offer, QClipboard::Selection);
}

void BodyEdit::pasteBegun()
{
    // No blinking while the text is read: the caret keeps the state the
    // last blink left, hidden maybe; a scroll or an expose still repaints.
    blinkTimer.stop();
}

// Runs after a paste that succeeded as well as one that stopped, since the blink halted by
// pasteBegun() has to start again in both cases. The note is created at the first stop and used
// again after that.
void BodyEdit::pasteEnded(PastedText::Stop why)
{
    if (why != PastedText::Stop::none) {
        if (!pasteNote)
            pasteNote = new PasteNote(this);
        // The shift turns bytes into GiB.
        pasteNote->showBelow(why == PastedText::Stop::tooLarge
                                 ? QStringLiteral("%1 GiB を超えるため貼り付けを中止しました").arg(pasteSizeLimit >> 30)
                                 : QStringLiteral("応答がないため貼り付けを中止しました"));
    }
    restartBlink();
}

Qt::DropAction BodyEdit::drag(QMimeData *data)
{
    // Qt deletes the drag once it is over, even if the box goes first.
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    // Returns only once the drag has ended, and events are handled in the meantime. Move is the
    // default action and copy the other one allowed.
    return drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

void BodyEdit::takeFocus() { setFocus(Qt::MouseFocusReason); }

void BodyEdit::resend(QEvent *event) { QCoreApplication::sendEvent(this, event); }

// --- rows and the view --------------------------------------------------

int BodyEdit::visibleRows() const
{
    // Whole rows only, and at least one, so that loops and page steps have something to count.
    // With a margin of 4 and rows of 20, a height of 108 holds 5 rows and 107 holds 4.
    return std::max(1, int((viewport()->height() - 2 * topMargin()) / layout.rowHeight()));
}

// Qt's margin, unless the box is too low for it around one row: the one row
// is then centred, so that neither its accents nor its descenders are cut.
int BodyEdit::topMargin() const
{
    // With rows 14.2 high, taken as 15, a view of 18 gets (18 - 15) / 2 = 1. A view of 100 would
    // get 42 and is held to 4, and one of 10 would go below zero and gets 0.
    return std::clamp(int(viewport()->height() - std::ceil(layout.rowHeight())) / 2, 0, documentMargin);
}

qsizetype BodyEdit::topPosition() const
{
    // A span counts characters as displayed, with the composition's text among them, so its start
    // has to be turned back into a position in the body.
    return text().lineStart(top.line) + layout.fromDisplay(top.line, layout.span(top).start);
}

// Rows do not outlast a change of width, font or composition, but a position in the body does.
// `relayout` must therefore leave the text itself alone.
template <class Relayout>
void BodyEdit::keepingTop(Relayout relayout)
{
    const qsizetype at = topPosition();
    relayout();
    top = layout.rowOf(at);
}

// The composition changes the rows of its line only: the top row stays where
// it began in the body.
void BodyEdit::relayOut(const std::function<void()> &change) { keepingTop(change); }

// For callers that moved `top` or changed the layout. The timer tick uses showRowCount() instead,
// as starting the timer again from there would keep it from ending.
void BodyEdit::updateScrollBar()
{
    const BodyLayout::Row bottom = showRowCount();
    // Only rows past the first region of a long line have anything to lay
    // out ahead.
    if (bottom.region > 0 || top.region > 0 || cursorRow().region > 0)
        layoutAheadTimer.start(0, this);
}

BodyLayout::Row BodyEdit::showRowCount()
{
    // The last row never goes above the bottom of the view. Only rows on
    // screen are looked at: the end of a long line stays unlaid.
    BodyLayout::Row row = top;
    for (int shown = 1; shown < visibleRows(); ++shown) {
        const BodyLayout::Row next = layout.next(row);
        // The body ends before the view is full, so `top` is pulled back to the row that fills it.
        // `row` is then the last row of the body, which is still the bottom one.
        if (next == row) {
            top = layout.lastTop(visibleRows());
            break;
        }
        row = next;
    }
    auto *bar = static_cast<RowBar *>(verticalScrollBar());
    // Without this, setting the value would signal a scroll and lead back into scrollContentsBy().
    const QSignalBlocker blocker(bar);
    const qint64 rows = layout.rowCount();
    // With 100 rows of which 20 are visible, the maximum is 80. Row counts are 64 bits wide and
    // the bar takes int, hence the limits. While the user holds the slider its value is left
    // alone, so that it is not pulled away from the pointer.
    bar->setRows(int(std::clamp<qint64>(rows - visibleRows(), 0, INT_MAX)), visibleRows(),
                 bar->isSliderDown() ? -1 : int(std::min<qint64>(layout.indexOf(top), INT_MAX)));
    // scrollContentsBy() measures the next scroll from this value, so it has to be what the bar
    // really holds, even when the slider kept its own.
    shownValue = bar->value();
    return row;
}

int BodyEdit::paintedRows() const
{
    // In a box too low for Qt's margin around one row, the row is centred and
    // none is drawn below it; else every row that begins in the view.
    if (topMargin() < documentMargin)
        return visibleRows();
    // Counts a row cut off by the lower edge, which visibleRows() does not. With a margin of 4 and
    // rows of 20, a height of 107 gives 102 / 20 + 1 = 6 rows, the last beginning at 104. The -1
    // leaves out a row that would begin just below the last pixel.
    return int((viewport()->height() - 1 - topMargin()) / layout.rowHeight()) + 1;
}

// Lists rows in the same form as paintEvent() records them, so that layOutAhead() can tell whether
// the screen is out of date.
std::vector<BodyEdit::ShownRow> BodyEdit::shownRows() const
{
    std::vector<ShownRow> shown;
    BodyLayout::Row row = top;
    for (int index = 0; index < paintedRows(); ++index) {
        const BodyLayout::Span extent = layout.span(row);
        shown.push_back({row.line, extent.start, extent.end});
        const BodyLayout::Row next = layout.next(row);
        if (next == row)
            break;
        row = next;
    }
    return shown;
}

// A piece per turn of the event loop, so that a key waits for one at most:
// what the cursor's row, the top row and the bottom one need, in that order.
// Rows laid out anew on screen are drawn once those on screen need nothing
// more; the scroll bar follows the rows as they are counted.
void BodyEdit::layOutAhead()
{
    if (lastInput.isValid() && lastInput.elapsed() < quietAfterInput) {
        // Waits out the rest of the quiet time: 3 ms after input that is 10 - 3 + 1 = 8 ms. The
        // extra one keeps the next tick from falling inside the wait again.
        layoutAheadTimer.start(int(quietAfterInput - lastInput.elapsed()) + 1, this);
        aheadHeldBack = true;
        return;
    }
    // The timer still has the interval of the wait, so it goes back to 0 for the pieces that
    // follow.
    if (std::exchange(aheadHeldBack, false))
        layoutAheadTimer.start(0, this);
    // Taken before any layout, since rows that move make `top` refer to a different place.
    const qsizetype topAt = topPosition();
    BodyLayout::Row bottom = top;
    for (int index = 1; index < paintedRows(); ++index)
        bottom = layout.next(bottom);
    BodyLayout::Ahead done = BodyLayout::Ahead::Done;
    for (const BodyLayout::Row &row : {cursorRow(), top, bottom}) {
        done = layout.layOutAhead(row);
        // The first row that still needed work has used up this turn; the others wait for the next
        // tick.
        if (done != BodyLayout::Ahead::Done)
            break;
    }
    if (done == BodyLayout::Ahead::Moved)
        top = layout.rowOf(topAt);
    if (done == BodyLayout::Ahead::Done)
        layoutAheadTimer.stop();
    // Redraws early if both ends of the view are settled, even when work elsewhere remains.
    // Comparing with the rows last drawn avoids a paint that would show the same thing.
    if ((done == BodyLayout::Ahead::Done || (layout.isSettled(top) && layout.isSettled(bottom)))
        && shownRows() != drawnRows)
        viewport()->update();
    showRowCount();
}

void BodyEdit::showCursorRow()
{
    const BodyLayout::Row row = cursorRow();
    if (before(row, top)) {
        top = row;
    } else {
        // With 5 visible rows, the top at index 10 and the cursor at 17, the distance of 7 is too
        // far. Four steps back from the cursor's row make 13 the top, and the cursor ends up on
        // the bottom row.
        const qint64 below = layout.indexOf(row) - layout.indexOf(top);
        if (below >= visibleRows()) {
            BodyLayout::Row first = row;
            for (int i = 1; i < visibleRows(); ++i)
                first = layout.previous(first);
            top = first;
        }
    }
    updateScrollBar();
}

// Scrolls as little as showCursorRow() does, but for a given position, and leaves the cursor where
// it is. Positions outside the body are brought to its nearest end.
void BodyEdit::ensureVisible(qsizetype position)
{
    const BodyLayout::Row row = layout.rowOf(std::clamp<qsizetype>(position, 0, editing.size()));
    if (before(row, top)) {
        top = row;
    } else if (layout.indexOf(row) - layout.indexOf(top) >= visibleRows()) {
        top = row;
        for (int i = 1; i < visibleRows(); ++i)
            top = layout.previous(top);
    }
    updateScrollBar();
    viewport()->update();
}

void BodyEdit::scrollContentsBy(int, int)
{
    // Events on the scroll bar go to the bar's own widget and do not pass the input checks in
    // event() and viewportEvent(), so scrolling is noted here.
    lastInput.start();
    // A few rows are stepped from the top row, which is exact; a jump goes
    // by the counts, which may be estimates.
    const int value = verticalScrollBar()->value();
    // The distances Qt passes are ignored in favour of the value the bar last showed: from 40 to
    // 43 means three rows down.
    const qint64 step = qint64(value) - shownValue;
    if (std::abs(step) <= stepLimit) {
        for (qint64 i = 0; i < std::abs(step); ++i)
            top = step > 0 ? layout.next(top) : layout.previous(top);
    } else {
        top = layout.rowAtIndex(value);
    }
    // Also puts the bar on the index of the row actually reached, which may differ from the value
    // asked for.
    updateScrollBar();
    viewport()->update();
    updateMicroFocus();
}

void BodyEdit::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new width wraps lines anew, so the top is held by its text. The margin is taken off on
    // both sides: a view 300 wide leaves 292 for text.
    keepingTop([this] { layout.setWidth(viewport()->width() - 2 * documentMargin); });
    updateScrollBar();
}

void BodyEdit::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The font changes both the wrapping and the row height, so the rows are laid out anew
        // around the same text at the top.
        keepingTop([this] { layout.setFont(font(), viewport()); });
        updateScrollBar();
        viewport()->update();
    } else if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ActivationChange
               || event->type() == QEvent::PaletteChange) {
        // These change the colours or the caret but not the rows, so a repaint is enough.
        viewport()->update();
    }
}

void BodyEdit::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QPalette::ColorGroup group =
        !isEnabled() ? QPalette::Disabled : (isActiveWindow() ? QPalette::Active : QPalette::Inactive);
    const QPalette colors = palette();
    painter.setPen(colors.color(group, QPalette::Text));
    QTextCharFormat selected;
    selected.setBackground(colors.brush(group, QPalette::Highlight));
    selected.setForeground(colors.brush(group, QPalette::HighlightedText));

    const qsizetype cursor = cursorPosition();
    const auto [selectionFrom, selectionTo] = editing.selection();
    const BodyText &content = text();
    // Outside a composition the blink and the focus decide; during one, `control` must also have
    // the caret visible.
    const bool drawCursor =
        hasFocus() && cursorShown && isEnabled() && (layout.preeditText().isEmpty() || control.preeditCursorVisible());
    const BodyLayout::Row caret = cursorRow();
    const bool dropping = dropCaret >= 0;
    const BodyLayout::Row dropRow = dropping ? layout.rowOf(dropCaret) : BodyLayout::Row{};
    // -1 means there is no composition and matches no line. Otherwise the composition is shown at
    // the cursor, and `preeditAt` is its offset within the line.
    const qsizetype preeditLine = layout.preeditText().isEmpty() ? -1 : content.lineOf(cursor);
    const qsizetype preeditAt = preeditLine < 0 ? 0 : cursor - content.lineStart(preeditLine);

    const QPoint origin(documentMargin, topMargin());
    const int bottom = event->rect().bottom();
    const int rows = paintedRows();
    // What a part of the view drew is not known to match the rest.
    const bool whole = event->rect().contains(viewport()->rect());
    std::vector<ShownRow> shown;
    BodyLayout::Row row = top;
    for (int index = 0; index < rows; ++index) {
        const qreal y = origin.y() + index * layout.rowHeight();
        if (y > bottom)
            break;
        const qsizetype lineStart = content.lineStart(row.line);
        const BodyLayout::Span extent = layout.span(row);
        if (whole)
            shown.push_back({row.line, extent.start, extent.end});
        QList<QTextLayout::FormatRange> formats;
        if (row.line == preeditLine) {
            // Formats count from the start of the composition and have to be cut to the row. For a
            // composition at 30, a format from 2 with length 10 covers 32 to 42; in a row from 20
            // to 40 that leaves 32 to 40, passed on as start 12 and length 8.
            for (const QTextLayout::FormatRange &format : control.preeditFormats()) {
                const qsizetype from = std::max(extent.start, preeditAt + format.start);
                const qsizetype to = std::min(extent.end, preeditAt + format.start + format.length);
                if (from < to)
                    formats.append({int(from - extent.start), int(to - from), format.format});
            }
        }
        const auto rowLayout = layout.rowLayout(row, formats);
        if (y + layout.rowHeight() > event->rect().top()) {
            QList<QTextLayout::FormatRange> selections;
            // Cut to the row in body positions and only then turned into displayed ones. For a
            // line starting at 100 and a selection from 110 to 150, a row from 0 to 30 without a
            // composition gets start 10 and length 20.
            const qsizetype from = std::max(selectionFrom - lineStart, layout.fromDisplay(row.line, extent.start));
            const qsizetype to = std::min(selectionTo - lineStart, layout.fromDisplay(row.line, extent.end));
            if (from < to) {
                const qsizetype start = layout.toDisplay(row.line, from) - extent.start;
                selections.append({int(start), int(layout.toDisplay(row.line, to) - extent.start - start), selected});
            }
            const QTextLine line = rowLayout->lineAt(0);
            rowLayout->draw(&painter, QPointF(origin.x(), y), selections);
            // A selected line break shows as a space's width of selection.
            const qsizetype lineEnd = content.lineEnd(row.line);
            // Holds when the line break itself is selected, not just the text up to it. Of a
            // wrapped line, only the last row shows it.
            if (selectionFrom <= lineEnd && lineEnd < selectionTo && layout.isLastOfLine(row)) {
                const qreal x = line.cursorToX(int(extent.end - extent.start));
                const qreal space = QFontMetricsF(font(), viewport()).horizontalAdvance(QLatin1Char(' '));
                // In right-to-left text the line ends on the left, so the space goes to the left
                // of that end.
                const bool rightToLeft = layout.direction(row.line) == Qt::RightToLeft;
                painter.fillRect(QRectF(origin.x() + (rightToLeft ? x - space : x), y, space, layout.rowHeight()),
                                 selected.background());
            }
            if (dropping && dropRow == row)
                rowLayout->drawCursor(&painter, QPointF(origin.x(), y),
                                      int(layout.toDisplay(row.line, dropCaret - lineStart) - extent.start), 1);
            if (drawCursor && row == caret) {
                // During a composition the caret stands inside its text, at the place `control`
                // gives.
                const qsizetype at = layout.preeditText().isEmpty() ? layout.toDisplay(row.line, cursor - lineStart)
                                                                    : preeditAt + control.preeditCursor();
                rowLayout->drawCursor(&painter, QPointF(origin.x(), y), int(at - extent.start), 1);
            }
        }
        const BodyLayout::Row next = layout.next(row);
        if (next == row)
            break;
        row = next;
    }
    layout.keepOnly(top.line, row.line);
    // After a partial paint this list is empty, so the next comparison in layOutAhead() finds a
    // difference and has the whole view drawn.
    drawnRows = std::move(shown);
}

// The character's cell, or the caret's line before it when `caret`.
QRect BodyEdit::cell(qsizetype position, bool caret) const
{
    const BodyText &content = text();
    const qsizetype cursor = cursorPosition();
    position = std::clamp<qsizetype>(position, 0, content.size());
    const qsizetype line = content.lineOf(position);
    qsizetype at = layout.toDisplay(line, position - content.lineStart(line));
    // At the cursor the composition's own caret counts, so that an input method's window can
    // follow it through the composed text.
    if (position == cursor && !layout.preeditText().isEmpty())
        at += control.preeditCursor();
    const BodyLayout::Row row = layout.rowOfDisplay(line, at);
    const BodyLayout::Span extent = layout.span(row);
    const auto rowLayout = layout.rowLayout(row);
    const QTextLine text = rowLayout->lineAt(0);
    const int offset = int(at - extent.start);
    const qreal x = text.cursorToX(offset);
    // The far edge of the character, or one pixel on for a caret or at the row's end. In
    // right-to-left text that edge is to the left, hence the minimum and the absolute width below:
    // x 40 and next 32 give a cell at 4 + 32 = 36, 8 wide.
    const qreal next = !caret && offset < text.textLength() ? text.cursorToX(offset + 1) : x + 1;
    // Measured from the top row, so it is negative for a row above the view and beyond its height
    // for one below.
    const qreal y = topMargin() + qreal(layout.indexOf(row) - layout.indexOf(top)) * layout.rowHeight();
    return QRectF(documentMargin + std::min(x, next), y, std::max<qreal>(1, std::abs(next - x)), layout.rowHeight())
        .toAlignedRect();
}

QRect BodyEdit::characterRect(qsizetype position) const { return cell(position, false); }

QRect BodyEdit::caretRect(qsizetype position) const { return cell(position, true); }

std::pair<qsizetype, qsizetype> BodyEdit::rowBounds(qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, editing.size());
    const BodyLayout::Row row = layout.rowOf(position);
    const BodyLayout::Span extent = layout.span(row);
    const qsizetype lineStart = text().lineStart(row.line);
    // The last row of a line includes its break, so its end is where the next line starts. Other
    // rows end where the following row begins.
    const qsizetype end = layout.isLastOfLine(row) ? text().lineEndWithBreak(row.line)
                                                   : lineStart + layout.fromDisplay(row.line, extent.end);
    return {lineStart + layout.fromDisplay(row.line, extent.start), end};
}

// The character whose cell holds `point`, or the last of its row when the
// point is past the row's text; `onIt` tells which.
qsizetype BodyEdit::characterAt(QPoint point, bool *onIt)
{
    *onIt = false;
    const std::optional<BodyLayout::Row> row = rowAtHeight(point.y());
    // Above or below the text the answer is the start or the end of the body, and `onIt` stays
    // false.
    if (!row)
        return positionAt(point);
    return layout.characterInRow(*row, point.x() - documentMargin, onIt);
}

// The row at height `y`, if there is one: above the first row and below the
// last there is none.
std::optional<BodyLayout::Row> BodyEdit::rowAtHeight(int y) const
{
    BodyLayout::Row row = top;
    // The margins belong to the rows next to them.
    int rows = int(std::floor(double(y - topMargin()) / layout.rowHeight()));
    // With a margin of 4 and rows of 20, y 2 gives floor(-2 / 20) = -1 and is brought to the top
    // row. At y -10, outside the view, -1 stands and the row above is meant. Rounding down matters
    // here, as a cast alone would make both 0.
    if (y >= 0)
        rows = std::max(0, rows);
    if (y < viewport()->height())
        rows = std::min(rows, paintedRows() - 1);
    // Goes row by row from `top`, so the cost grows with the distance. A step that returns the
    // same row means that the body ended before the height was reached.
    for (; rows > 0; --rows) {
        const BodyLayout::Row next = layout.next(row);
        if (next == row)
            return std::nullopt;
        row = next;
    }
    for (; rows < 0; ++rows) {
        const BodyLayout::Row previous = layout.previous(row);
        if (previous == row)
            return std::nullopt;
        row = previous;
    }
    return row;
}

qsizetype BodyEdit::positionAt(QPoint point)
{
    const std::optional<BodyLayout::Row> row = rowAtHeight(point.y());
    // No row there: above the text means the start of the body, below it the end.
    if (!row)
        return point.y() < topMargin() ? 0 : editing.size();
    return layout.positionInRow(*row, point.x() - documentMargin);
}

qreal BodyEdit::caretX(qsizetype position) { return documentMargin + layout.xInRow(layout.rowOf(position), position); }

// --- events, forwarded to the control ------------------------------------

bool BodyEdit::viewportEvent(QEvent *event)
{
    // Mouse events arrive at the viewport and keys at the box itself, so both handlers note the
    // time that layOutAhead() waits on.
    if (isInput(event->type()))
        lastInput.start();
    return QAbstractScrollArea::viewportEvent(event);
}

bool BodyEdit::event(QEvent *event)
{
    if (isInput(event->type()))
        lastInput.start();
    // Comes before the rest, so that an event held back for a running paste reaches no handler.
    if (control.holdForPaste(event))
        return true;
    // Qt asks this before it treats a key as a shortcut. If the control takes it, the key comes as
    // an ordinary press instead of triggering an action elsewhere.
    if (event->type() == QEvent::ShortcutOverride && control.processEvent(event))
        return true;
    return QAbstractScrollArea::event(event);
}

void BodyEdit::keyPressEvent(QKeyEvent *event)
{
    if (!control.processEvent(event))
        QAbstractScrollArea::keyPressEvent(event);
}

void BodyEdit::inputMethodEvent(QInputMethodEvent *event) { forward(event); }

QVariant BodyEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The rectangles are in the viewport's coordinates, while an input method expects those of the
    // box.
    const QPoint offset = viewport()->pos();
    switch (query) {
    case Qt::ImEnabled: return isEnabled();
    case Qt::ImCursorRectangle: return caretRect(cursorPosition()).translated(offset);
    case Qt::ImAnchorRectangle: return caretRect(anchorPosition()).translated(offset);
    case Qt::ImFont: return font();
    case Qt::ImHints: return int(inputMethodHints());
    case Qt::ImInputItemClipRectangle: return viewport()->geometry();
    default:
        if (const std::optional<QVariant> answer = control.inputMethodQuery(query))
            return *answer;
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void BodyEdit::mousePressEvent(QMouseEvent *event) { forward(event); }

void BodyEdit::mouseDoubleClickEvent(QMouseEvent *event) { forward(event); }

void BodyEdit::mouseMoveEvent(QMouseEvent *event) { forward(event); }

void BodyEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // Stopped first, so that no further tick scrolls on once the button is up.
    dragScrollTimer.stop();
    forward(event);
}

void BodyEdit::dragEnterEvent(QDragEnterEvent *event)
{
    forward(event);
    // A caret is shown only for a drag that the control accepted.
    if (event->isAccepted())
        showDropAt(event->position().toPoint());
}

void BodyEdit::dragMoveEvent(QDragMoveEvent *event)
{
    forward(event);
    showDropAt(event->position().toPoint());
}

void BodyEdit::dragLeaveEvent(QDragLeaveEvent *) { hideDrop(); }

void BodyEdit::dropEvent(QDropEvent *event)
{
    // The drop position is cleared before the control handles the drop, since an insertion would
    // leave it pointing into the old text.
    hideDrop();
    forward(event);
}

void BodyEdit::showDropAt(QPoint point)
{
    dropCaret = positionAt(point);
    // Kept for the timer, which scrolls under a resting pointer when no further move events come.
    dropPoint = point;
    // Near the top or the bottom the view scrolls, to drop beyond it.
    const int edge = int(layout.rowHeight());
    // The edge is one row high: with rows of 20 in a view of 200, y below 20 or from 180 on
    // scrolls.
    if (dropPoint.y() < edge || dropPoint.y() >= viewport()->height() - edge) {
        if (!dropScrollTimer.isActive())
            dropScrollTimer.start(dropScrollInterval, this);
    } else {
        dropScrollTimer.stop();
    }
    viewport()->update();
}

void BodyEdit::hideDrop()
{
    dropScrollTimer.stop();
    dropCaret = -1;
    viewport()->update();
}

void BodyEdit::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == blinkTimer.timerId()) {
        cursorShown = !cursorShown;
        viewport()->update();
    } else if (event->timerId() == dragScrollTimer.timerId()) {
        // A row a tick, the selection following the pointer to the edge.
        const QPoint point = viewport()->mapFromGlobal(QCursor::pos());
        top = point.y() < 0 ? layout.previous(top) : layout.next(top);
        updateScrollBar();
        // Scrolling alone would not extend the selection. A move with the left button held makes
        // the control take it on to the row now at the edge.
        QMouseEvent move(QEvent::MouseMove, point, viewport()->mapToGlobal(point), Qt::NoButton, Qt::LeftButton,
                         QGuiApplication::keyboardModifiers());
        forward(&move);
    } else if (event->timerId() == dropScrollTimer.timerId()) {
        // Scrolling runs near the top or the bottom edge, so the half of the view tells which one
        // it is.
        top = dropPoint.y() < viewport()->height() / 2 ? layout.previous(top) : layout.next(top);
        updateScrollBar();
        // The pointer is where it was, but another row now lies under it.
        dropCaret = positionAt(dropPoint);
        viewport()->update();
    } else if (event->timerId() == layoutAheadTimer.timerId()) {
        layOutAhead();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

// --- focus, the blink and the menu ---------------------------------------

void BodyEdit::restartBlink()
{
    // The caret shows at once after a move or an edit and is hidden for the first time after half
    // a flash.
    cursorShown = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // The flash time covers both phases: 1000 ms shows the caret for 500 and hides it for 500.
    // Below 2 the half would be 0 and the timer would fire without pause, so the caret stays on
    // instead.
    if (hasFocus() && flash >= 2)
        blinkTimer.start(flash / 2, this);
    else
        blinkTimer.stop();
}

void BodyEdit::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
    viewport()->update();
}

void BodyEdit::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // The control hears of the loss of focus before the blink stops, so that a blink it restarts
    // is stopped as well.
    forward(event);
    blinkTimer.stop();
    cursorShown = false;
    viewport()->update();
}

void BodyEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createContextMenu();
    // popup() returns while the menu is still open, so the menu has to delete itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPoint at = event->globalPos();
    // Opened by key, the menu belongs to the caret, wherever the pointer happens to be.
    if (event->reason() == QContextMenuEvent::Keyboard)
        at = viewport()->mapToGlobal(caretRect(cursorPosition()).bottomLeft());
    menu->popup(at);
}

// Whether each entry is enabled is settled here and not updated later, so a new menu is made for
// each request. The box is its parent and deletes it if nothing else does first.
QMenu *BodyEdit::createContextMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("bodyMenu"));
    // `slot` may be a member function or a lambda, hence `auto`. Connecting with the box as
    // context drops the connection when the box goes.
    const auto add = [&](const char *text, QKeySequence::StandardKey key, bool enabled, auto slot) {
        QAction *action = menu->addAction(menuText(text, key));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
    };
    add(QT_TRANSLATE_NOOP("QWidgetTextControl", "&Undo"), QKeySequence::Undo, isUndoAvailable(), &BodyEdit::undo);
    add(QT_TRANSLATE_NOOP("QWidgetTextControl", "&Redo"), QKeySequence::Redo, isRedoAvailable(), &BodyEdit::redo);
    menu->addSeparator();
    add(QT_TRANSLATE_NOOP("QWidgetTextControl", "Cu&t"), QKeySequence::Cut, hasSelection(), &BodyEdit::cut);
    add(QT_TRANSLATE_NOOP("QWidgetTextControl", "&Copy"), QKeySequence::Copy, hasSelection(), &BodyEdit::copy);
    add(QT_TRANSLATE_NOOP("QWidgetTextControl", "&Paste"), QKeySequence::Paste, clipboardHasText(), &BodyEdit::paste);
    add(QT_TRANSLATE_NOOP("QWidgetTextControl", "Delete"), QKeySequence::UnknownKey, hasSelection(),
        [this] { control.eraseSelection(); });
    menu->addSeparator();
    add(QT_TRANSLATE_NOOP("QWidgetTextControl", "Select All"), QKeySequence::SelectAll, editing.size() > 0,
        &BodyEdit::selectAll);
    return menu;
}

} // namespace zorvik::ui
