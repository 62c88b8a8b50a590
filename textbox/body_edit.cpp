#include "textbox/body_edit.h"

#include "desktop/clipboard.h"
#include "textbox/body_keys.h"
#include "textbox/paste_note.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStyleHints>
#include <QTextCharFormat>

#include <algorithm>
#include <cmath>

namespace zorvik::ui {

// The primary selection: the pieces of the body it was made of, put
// together only when another program asks for them. They never change, so
// the offer stands whatever is typed afterwards.
class SelectionOffer final : public QMimeData {
public:
    explicit SelectionOffer(BodyText::Span text) : text(std::move(text)) {}

    QStringList formats() const override { return {QStringLiteral("text/plain")}; }

protected:
    QVariant retrieveData(const QString &type, QMetaType) const override
    {
        if (type != QLatin1String("text/plain"))
            return {};
        return text.toString();
    }

private:
    BodyText::Span text;
};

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
    void sliderChange(SliderChange change) override
    {
        if (change != SliderOrientationChange && (holding || look() == drawn))
            return;
        QScrollBar::sliderChange(change);
    }

    void paintEvent(QPaintEvent *event) override
    {
        drawn = look();
        QScrollBar::paintEvent(event);
    }

private:
    struct Look {
        QRect slider;
        bool atMinimum = false;
        bool atMaximum = false;
        bool empty = false;
        friend bool operator==(const Look &, const Look &) = default;
    };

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
    case QEvent::Resize:
        return true;
    default:
        return false;
    }
}

using EditKind = BodyModel::EditKind;

// Qt's own text boxes keep this much space around their text.
constexpr int documentMargin = 4;

// Scrolling by at most this many rows steps from row to row.
constexpr qint64 stepLimit = 256;

// How often the view scrolls while a selection or a drop is dragged past
// its edge, in milliseconds.
constexpr int selectionScrollInterval = 50;
constexpr int dropScrollInterval = 100;

std::u16string_view units(QStringView text)
{
    return {reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())};
}

bool before(const BodyLayout::Row &a, const BodyLayout::Row &b)
{
    return std::tie(a.line, a.region, a.row) < std::tie(b.line, b.region, b.row);
}

QString menuText(const char *text, QKeySequence::StandardKey key)
{
    QString shown = QCoreApplication::translate("QWidgetTextControl", text);
    if (key != QKeySequence::UnknownKey && !QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus))
        shown += QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
    return shown;
}

} // namespace

BodyEdit::BodyEdit(QWidget *parent) : QAbstractScrollArea(parent), editing(this), layout(editing.text())
{
    setVerticalScrollBar(new RowBar);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setAttribute(Qt::WA_KeyCompression, false);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    setInputMethodHints(inputMethodHints() | Qt::ImhMultiLine);
    layout.setFont(font(), viewport());
    updateScrollBar();
}

BodyEdit::~BodyEdit() = default;

std::vector<std::u16string_view> BodyEdit::bodyPieces() const
{
    std::vector<std::u16string_view> pieces;
    pieces.reserve(text().pieces().size());
    for (const BodyText::Piece &piece : text().pieces())
        pieces.push_back(units(piece.view()));
    return pieces;
}

void BodyEdit::setPlainText(const QString &text)
{
    showPreedit({});
    editing.setText(text);
    moveCursor(0, false);
}

void BodyEdit::clear()
{
    setPlainText({});
}

void BodyEdit::replaceKeepingCursor(qsizetype from, qsizetype to, const QString &text)
{
    commitPreedit();
    editing.replaceKeepingCursor(from, to, text);
}

void BodyEdit::pasteFrom(QClipboard::Mode mode)
{
    if (pasteUnderWay) {
        heldForPaste.push_back([this, mode] { pasteFrom(mode); });
        return;
    }
    // Text that is there at once arrives before this returns, and what it
    // lets go may start a paste of its own.
    if (QObject *reading = clipboardText(mode, this, [this](const PastedText &pasted) { pasteArrived(pasted); })) {
        pasteUnderWay = reading;
        // The caret holds still meanwhile: the box draws nothing until the text is in.
        blinkTimer.stop();
    }
}

// Qt's own paste reads CR LF and a lone CR as one break, and leaves the
// selection where the clipboard holds no text. A paste that was stopped
// leaves the body as it was: what came so far is not what was offered.
void BodyEdit::pasteArrived(const PastedText &pasted)
{
    pasteUnderWay = nullptr;
    if (pasted.stopped != PastedText::Stop::none) {
        if (!pasteNote)
            pasteNote = new PasteNote(this);
        pasteNote->showBelow(pasted.stopped == PastedText::Stop::tooLarge
                                 ? QStringLiteral("%1 GiB を超えるため貼り付けを中止しました").arg(pasteSizeLimit >> 30)
                                 : QStringLiteral("応答がないため貼り付けを中止しました"));
    } else if (!pasted.text.isEmpty()) {
        commitPreedit();
        editing.paste(pasted.text, pasted.lineStarts);
    }
    restartBlink();
    const QPointer<BodyEdit> alive(this);
    while (alive && !pasteUnderWay && !heldForPaste.empty()) {
        const std::function<void()> next = std::move(heldForPaste.front());
        heldForPaste.pop_front();
        next();
    }
}

void BodyEdit::afterPaste(std::function<void()> step)
{
    if (pasteUnderWay)
        heldForPaste.push_back(std::move(step));
    else
        step();
}

// Keys and the input method's text, kept until the paste is in.
bool BodyEdit::holdForPaste(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (!pasteUnderWay || (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::InputMethod))
        return false;
    const std::shared_ptr<QEvent> held(event->clone());
    heldForPaste.push_back([this, held] { QCoreApplication::sendEvent(this, held.get()); });
    return true;
}

void BodyEdit::selectAll()
{
    commitPreedit();
    setSelection(0, editing.size());
    offerSelection();
}

void BodyEdit::copy()
{
    if (hasSelection())
        putOnClipboard(selectedText().toUtf8());
}

void BodyEdit::cut()
{
    commitPreedit();
    if (!hasSelection())
        return;
    copy();
    replaceSelection({});
}

void BodyEdit::paste()
{
    commitPreedit();
    pasteFrom(QClipboard::Clipboard);
}

void BodyEdit::undo()
{
    keepingComposition([this] { editing.undo(); });
}

void BodyEdit::redo()
{
    keepingComposition([this] { editing.redo(); });
}

// As in Qt's box, an undo while composing goes to the edit before and the
// composition goes on, at the cursor.
template <class Edit>
void BodyEdit::keepingComposition(Edit edit)
{
    const QString composing = layout.preeditText();
    showPreedit({});
    edit();
    if (!composing.isEmpty()) {
        showPreedit(composing);
        showCursorRow();
        viewport()->update();
        updateMicroFocus();
    }
}

void BodyEdit::replaceSelection(const QString &text, EditKind kind)
{
    editing.replaceSelection(text, kind);
}

void BodyEdit::typeText(const QString &typed)
{
    editing.type(typed);
}

void BodyEdit::eraseTo(qsizetype position, EditKind kind)
{
    commitPreedit();
    editing.eraseTo(position, kind);
}

// As Qt's box does it, from the anchor: with a selection, what lies between
// the anchor and the end of the cursor's line.
void BodyEdit::eraseToLineEnd()
{
    commitPreedit();
    const qsizetype end = editing.endOfLineToErase(editing.cursor());
    const qsizetype anchor = editing.anchor();
    editing.replace(std::min(anchor, end), std::max(anchor, end), {}, EditKind::Other);
}

void BodyEdit::aboutToReplace(qsizetype from, qsizetype to)
{
    removedForAccessibility = QAccessible::isActive() ? text().mid(from, to - from) : QString();
    topBeforeEdit = topPosition();
}

void BodyEdit::replaced(const BodyModel::Replacement &change)
{
    qsizetype topAt = topBeforeEdit;
    if (topAt >= change.from + change.removedLength)
        topAt += change.insertedLength - change.removedLength;
    else if (topAt > change.from)
        topAt = change.from;
    layout.textChanged(change.lines, change.from, change.removedLength, change.insertedLength);
    top = layout.rowOf(topAt, false);
    wantedX = -1;
    // The word or line a double or triple click chose is gone with an edit.
    unit = Unit::Characters;

    if (QAccessible::isActive())
        notifyAccessibility(change.from, removedForAccessibility, text().mid(change.from, change.insertedLength),
                            change.hadSelection);
    removedForAccessibility.clear();
    showCursorRow();
    viewport()->update();
    restartBlink();
    updateMicroFocus();
    Q_EMIT edited();
}

void BodyEdit::notifyAccessibility(qsizetype from, const QString &removed, const QString &inserted,
                                   bool hadSelection)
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

void BodyEdit::setCursorPosition(qsizetype position, bool keepAnchor)
{
    commitPreedit();
    moveCursor(position, keepAnchor);
}

void BodyEdit::setSelection(qsizetype anchorAt, qsizetype cursorAt)
{
    commitPreedit();
    select(anchorAt, cursorAt);
}

void BodyEdit::select(qsizetype anchorAt, qsizetype cursorAt)
{
    placeCursor([&] { editing.select(anchorAt, cursorAt); });
}

void BodyEdit::moveCursor(qsizetype position, bool keepAnchor)
{
    placeCursor([&] { editing.setCursor(position, keepAnchor); });
}

template <class Place>
void BodyEdit::placeCursor(Place place)
{
    const qsizetype cursorBefore = editing.cursor();
    const qsizetype anchorBefore = editing.anchor();
    place();
    cursorMoved(cursorBefore, anchorBefore);
}

void BodyEdit::cursorMoved(qsizetype cursorBefore, qsizetype anchorBefore)
{
    wantedX = -1;
    const bool moved = cursorPosition() != cursorBefore;
    const bool selectionBefore = cursorBefore != anchorBefore;
    if (QAccessible::isActive()) {
        if (moved) {
            QAccessibleTextCursorEvent event(this, int(cursorPosition()));
            QAccessible::updateAccessibility(&event);
        }
        if (selectionBefore != hasSelection()
            || (hasSelection() && (moved || anchorPosition() != anchorBefore))) {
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

// --- rows and the view --------------------------------------------------

int BodyEdit::visibleRows() const
{
    return std::max(1, int((viewport()->height() - 2 * topMargin()) / layout.rowHeight()));
}

// Qt's margin, unless the box is too low for it around one row: the one row
// is then centred, so that neither its accents nor its descenders are cut.
int BodyEdit::topMargin() const
{
    return std::clamp(int(viewport()->height() - std::ceil(layout.rowHeight())) / 2, 0, documentMargin);
}

BodyLayout::Row BodyEdit::cursorRow() const
{
    const qsizetype cursor = cursorPosition();
    if (!layout.preeditText().isEmpty()) {
        const qsizetype line = text().lineOf(cursor);
        return layout.rowOfDisplay(line, cursor - text().lineStart(line) + preeditCursor, false);
    }
    // As in Qt's box, a position where a line wraps stands at the start of
    // the lower row, wherever the click or the key that put it there was.
    return layout.rowOf(cursor, false);
}

qsizetype BodyEdit::topPosition() const
{
    return text().lineStart(top.line) + layout.fromDisplay(top.line, layout.span(top).start);
}

template <class Relayout>
void BodyEdit::keepingTop(Relayout relayout)
{
    const qsizetype at = topPosition();
    relayout();
    top = layout.rowOf(at, false);
}

// The composition changes the rows of its line only: the top row stays where
// it began in the body.
void BodyEdit::showPreedit(const QString &composed)
{
    keepingTop([&] { layout.setPreedit(cursorPosition(), composed); });
}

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
        if (next == row) {
            top = layout.lastTop(visibleRows());
            break;
        }
        row = next;
    }
    auto *bar = static_cast<RowBar *>(verticalScrollBar());
    const QSignalBlocker blocker(bar);
    const qint64 rows = layout.rowCount();
    bar->setRows(int(std::clamp<qint64>(rows - visibleRows(), 0, INT_MAX)), visibleRows(),
                 bar->isSliderDown() ? -1 : int(std::min<qint64>(layout.indexOf(top), INT_MAX)));
    shownValue = bar->value();
    return row;
}

int BodyEdit::paintedRows() const
{
    // In a box too low for Qt's margin around one row, the row is centred and
    // none is drawn below it; else every row that begins in the view.
    if (topMargin() < documentMargin)
        return visibleRows();
    return int((viewport()->height() - 1 - topMargin()) / layout.rowHeight()) + 1;
}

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
        layoutAheadTimer.start(int(quietAfterInput - lastInput.elapsed()) + 1, this);
        aheadHeldBack = true;
        return;
    }
    if (std::exchange(aheadHeldBack, false))
        layoutAheadTimer.start(0, this);
    const qsizetype topAt = topPosition();
    BodyLayout::Row bottom = top;
    for (int index = 1; index < paintedRows(); ++index)
        bottom = layout.next(bottom);
    BodyLayout::Ahead done = BodyLayout::Ahead::Done;
    for (const BodyLayout::Row &row : {cursorRow(), top, bottom}) {
        done = layout.layOutAhead(row);
        if (done != BodyLayout::Ahead::Done)
            break;
    }
    if (done == BodyLayout::Ahead::Moved)
        top = layout.rowOf(topAt, false);
    if (done == BodyLayout::Ahead::Done)
        layoutAheadTimer.stop();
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

void BodyEdit::ensureVisible(qsizetype position)
{
    const BodyLayout::Row row = layout.rowOf(std::clamp<qsizetype>(position, 0, editing.size()), false);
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
    lastInput.start();
    // A few rows are stepped from the top row, which is exact; a jump goes
    // by the counts, which may be estimates.
    const int value = verticalScrollBar()->value();
    const qint64 step = qint64(value) - shownValue;
    if (std::abs(step) <= stepLimit) {
        for (qint64 i = 0; i < std::abs(step); ++i)
            top = step > 0 ? layout.next(top) : layout.previous(top);
    } else {
        top = layout.rowAtIndex(value);
    }
    updateScrollBar();
    viewport()->update();
    updateMicroFocus();
}

void BodyEdit::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    keepingTop([this] { layout.setWidth(viewport()->width() - 2 * documentMargin); });
    updateScrollBar();
}

void BodyEdit::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        keepingTop([this] { layout.setFont(font(), viewport()); });
        updateScrollBar();
        viewport()->update();
    } else if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ActivationChange
               || event->type() == QEvent::PaletteChange) {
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
    const bool drawCursor = hasFocus() && cursorShown && isEnabled()
                            && (layout.preeditText().isEmpty() || preeditCursorVisible);
    const BodyLayout::Row caret = cursorRow();
    const bool dropping = dropCaret >= 0;
    const BodyLayout::Row dropRow = dropping ? layout.rowOf(dropCaret, false) : BodyLayout::Row{};
    const qsizetype preeditLine = layout.preeditText().isEmpty() ? -1 : content.lineOf(cursor);
    const qsizetype preeditAt = preeditLine < 0 ? 0 : cursor - content.lineStart(preeditLine);

    const QPoint origin(documentMargin, topMargin());
    const int bottom = event->rect().bottom();
    const int rows = paintedRows();
    BodyLayout::Row row = top;
    for (int index = 0; index < rows; ++index) {
        const qreal y = origin.y() + index * layout.rowHeight();
        if (y > bottom)
            break;
        const qsizetype lineStart = content.lineStart(row.line);
        const BodyLayout::Span extent = layout.span(row);
        QList<QTextLayout::FormatRange> formats;
        if (row.line == preeditLine) {
            for (const QTextLayout::FormatRange &format : preeditFormats) {
                const qsizetype from = std::max(extent.start, preeditAt + format.start);
                const qsizetype to = std::min(extent.end, preeditAt + format.start + format.length);
                if (from < to)
                    formats.append({int(from - extent.start), int(to - from), format.format});
            }
        }
        const auto rowLayout = layout.rowLayout(row, formats);
        if (y + layout.rowHeight() > event->rect().top()) {
            QList<QTextLayout::FormatRange> selections;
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
            if (selectionFrom <= lineEnd && lineEnd < selectionTo && layout.isLastOfLine(row)) {
                const qreal x = line.cursorToX(int(extent.end - extent.start));
                const qreal space = QFontMetricsF(font(), viewport()).horizontalAdvance(QLatin1Char(' '));
                const bool rightToLeft = layout.direction(row.line) == Qt::RightToLeft;
                painter.fillRect(QRectF(origin.x() + (rightToLeft ? x - space : x), y, space, layout.rowHeight()),
                                 selected.background());
            }
            if (dropping && dropRow == row)
                rowLayout->drawCursor(&painter, QPointF(origin.x(), y),
                                      int(layout.toDisplay(row.line, dropCaret - lineStart) - extent.start), 1);
            if (drawCursor && row == caret) {
                const qsizetype at = layout.preeditText().isEmpty()
                                         ? layout.toDisplay(row.line, cursor - lineStart)
                                         : preeditAt + preeditCursor;
                rowLayout->drawCursor(&painter, QPointF(origin.x(), y), int(at - extent.start), 1);
            }
        }
        const BodyLayout::Row next = layout.next(row);
        if (next == row)
            break;
        row = next;
    }
    layout.keepOnly(top.line, row.line);
    // What a part of the view drew is not known to match the rest.
    drawnRows = event->rect().contains(viewport()->rect()) ? shownRows() : std::vector<ShownRow>{};
}

// The character's cell, or the caret's line before it when `caret`.
QRect BodyEdit::cell(qsizetype position, bool caret) const
{
    const BodyText &content = text();
    const qsizetype cursor = cursorPosition();
    position = std::clamp<qsizetype>(position, 0, content.size());
    const qsizetype line = content.lineOf(position);
    qsizetype at = layout.toDisplay(line, position - content.lineStart(line));
    if (position == cursor && !layout.preeditText().isEmpty())
        at += preeditCursor;
    const BodyLayout::Row row = layout.rowOfDisplay(line, at, false);
    const BodyLayout::Span extent = layout.span(row);
    const auto rowLayout = layout.rowLayout(row);
    const QTextLine text = rowLayout->lineAt(0);
    const int offset = int(at - extent.start);
    const qreal x = text.cursorToX(offset);
    const qreal next = !caret && offset < text.textLength() ? text.cursorToX(offset + 1) : x + 1;
    const qreal y = topMargin() + qreal(layout.indexOf(row) - layout.indexOf(top)) * layout.rowHeight();
    return QRectF(documentMargin + std::min(x, next), y, std::max<qreal>(1, std::abs(next - x)), layout.rowHeight())
        .toAlignedRect();
}

QRect BodyEdit::characterRect(qsizetype position) const
{
    return cell(position, false);
}

QRect BodyEdit::caretRect(qsizetype position) const
{
    return cell(position, true);
}

std::pair<qsizetype, qsizetype> BodyEdit::rowBounds(qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, editing.size());
    const BodyLayout::Row row = layout.rowOf(position, false);
    const BodyLayout::Span extent = layout.span(row);
    const qsizetype lineStart = text().lineStart(row.line);
    const qsizetype end = layout.isLastOfLine(row) ? text().lineEndWithBreak(row.line)
                                                   : lineStart + layout.fromDisplay(row.line, extent.end);
    return {lineStart + layout.fromDisplay(row.line, extent.start), end};
}

qsizetype BodyEdit::positionInRow(const BodyLayout::Row &row, qreal x) const
{
    const BodyLayout::Span extent = layout.span(row);
    const auto rowLayout = layout.rowLayout(row);
    const QTextLine line = rowLayout->lineAt(0);
    int offset = line.xToCursor(x);
    // Past the text of a row that wraps (over its blanks at the end too),
    // Qt's layout of the whole line stays before the row's last character,
    // as if it were the blank between rows.
    const int length = int(extent.end - extent.start);
    if (length > 0 && !layout.isLastOfLine(row) && layout.direction(row.line) == Qt::LeftToRight) {
        int shown = length;
        while (shown > 0 && layout.displayText(row.line, extent.start + shown - 1, 1).at(0).isSpace())
            --shown;
        if (x - line.x() >= line.cursorToX(shown))
            offset = length - 1;
    }
    return text().lineStart(row.line) + layout.fromDisplay(row.line, extent.start + offset);
}

// The character whose cell holds `point`, or the last of its row when the
// point is past the row's text; `onIt` tells which.
qsizetype BodyEdit::characterAt(QPoint point, bool *onIt)
{
    *onIt = false;
    const std::optional<BodyLayout::Row> found = rowAtHeight(point.y());
    if (!found)
        return positionAt(point);
    const BodyLayout::Row row = *found;
    const BodyLayout::Span extent = layout.span(row);
    if (extent.end == extent.start)
        return text().lineStart(row.line) + layout.fromDisplay(row.line, extent.start);
    const auto rowLayout = layout.rowLayout(row);
    const QTextLine line = rowLayout->lineAt(0);
    const qreal x = point.x() - documentMargin;
    int offset = line.xToCursor(x, QTextLine::CursorOnCharacter);
    offset = std::clamp(offset, 0, int(extent.end - extent.start) - 1);
    const qreal from = line.cursorToX(offset);
    const qreal to = line.cursorToX(offset + 1);
    *onIt = std::min(from, to) <= x && x < std::max(from, to);
    return text().lineStart(row.line) + layout.fromDisplay(row.line, extent.start + offset);
}

// The row at height `y`, if there is one: above the first row and below the
// last there is none.
std::optional<BodyLayout::Row> BodyEdit::rowAtHeight(int y) const
{
    BodyLayout::Row row = top;
    // The margins belong to the rows next to them.
    int rows = int(std::floor(double(y - topMargin()) / layout.rowHeight()));
    if (y >= 0)
        rows = std::max(0, rows);
    if (y < viewport()->height())
        rows = std::min(rows, paintedRows() - 1);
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
    if (!row)
        return point.y() < topMargin() ? 0 : editing.size();
    return positionInRow(*row, point.x() - documentMargin);
}

qreal BodyEdit::xInRow(const BodyLayout::Row &row, qsizetype position) const
{
    const BodyLayout::Span extent = layout.span(row);
    const qsizetype at = layout.toDisplay(row.line, position - text().lineStart(row.line));
    return layout.rowLayout(row)->lineAt(0).cursorToX(int(at - extent.start));
}

qreal BodyEdit::cursorX() { return xInRow(cursorRow(), cursorPosition()); }

void BodyEdit::verticalMove(qsizetype rows, bool keepAnchor)
{
    if (wantedX < 0)
        wantedX = cursorX();
    const qreal x = wantedX;
    BodyLayout::Row row = cursorRow();
    for (; rows != 0; rows += rows > 0 ? -1 : 1) {
        const BodyLayout::Row next = rows > 0 ? layout.next(row) : layout.previous(row);
        if (next == row)
            break; // Qt's box stays put in the first and last row
        row = next;
    }
    const qsizetype position = positionInRow(row, x);
    if (row != cursorRow())
        moveCursor(position, keepAnchor);
    wantedX = x;
}

// As in Qt's box, End puts the cursor where the next row begins, which is
// that row's start from then on, unless the row breaks after a space: then
// before the space.
qsizetype BodyEdit::rowStartOrEnd(bool end)
{
    const BodyLayout::Row row = cursorRow();
    const BodyLayout::Span extent = layout.span(row);
    qsizetype at = end ? extent.end : extent.start;
    if (end && !layout.isLastOfLine(row) && extent.end > extent.start
        && layout.displayText(row.line, extent.end - 1, 1).at(0).isSpace())
        --at;
    return text().lineStart(row.line) + layout.fromDisplay(row.line, at);
}

// From the word or line first clicked to the one under `point`.
void BodyEdit::extendByUnit(QPoint point)
{
    if (unit == Unit::Words) {
        extendByWords(positionAt(point), point.x());
        return;
    }
    bool onIt = false;
    const qsizetype position = characterAt(point, &onIt);
    const auto [from, to] = editing.segmentAt(position, BodyModel::Segment::Line);
    if (from < firstUnit.from)
        select(firstUnit.to, from);
    else
        select(firstUnit.from, std::max(to, firstUnit.to));
}

// As Qt's box extends a double click's selection: back to the word first
// clicked while over it, else to the nearer edge of the word at `position`,
// only where that word stands in one row and `x` over it.
void BodyEdit::extendByWords(qsizetype position, int x)
{
    if (firstUnit.from <= position && position <= firstUnit.to) {
        select(firstUnit.from, firstUnit.to);
        return;
    }
    const std::optional<qsizetype> start = editing.startOfWord(position);
    const std::optional<qsizetype> end = start ? editing.endOfWord(*start) : std::nullopt;
    if (!end)
        return;
    const BodyLayout::Row row = layout.rowOf(*start, false);
    if (layout.rowOf(*end, false) != row)
        return;
    const qreal startX = documentMargin + xInRow(row, *start);
    const qreal endX = documentMargin + xInRow(row, *end);
    if (x < startX || x > endX)
        return;
    select(position < firstUnit.to ? firstUnit.to : firstUnit.from, x - startX < endX - x ? *start : *end);
}

// --- keys ----------------------------------------------------------------

bool BodyEdit::viewportEvent(QEvent *event)
{
    if (isInput(event->type()))
        lastInput.start();
    return QAbstractScrollArea::viewportEvent(event);
}

bool BodyEdit::event(QEvent *event)
{
    if (isInput(event->type()))
        lastInput.start();
    if (holdForPaste(event))
        return true;
    if (event->type() == QEvent::ShortcutOverride) {
        // The box's own keys win over any shortcut, as in Qt's text boxes.
        auto *key = static_cast<QKeyEvent *>(event);
        if (bodyKeyWinsOverShortcuts(key)
            || (!key->text().isEmpty() && key->text().at(0).isPrint()
                && !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void BodyEdit::keyPressEvent(QKeyEvent *event)
{
    if (handleKey(event)) {
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

bool BodyEdit::handleKey(QKeyEvent *e)
{
    using Unit = BodyModel::Unit;
    const std::optional<BodyKeyBinding> binding = bodyKeyBinding(e);
    if (!binding) {
        const QString typed = e->text();
        if (typed.isEmpty() || !typed.at(0).isPrint() || (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            return false;
        typeText(typed);
        return true;
    }
    const qsizetype cursor = cursorPosition();
    const auto [start, end] = editing.selection();
    const bool extend = binding->extendsSelection;
    const bool rightToLeft = layout.direction(text().lineOf(cursor)) == Qt::RightToLeft;
    // Forward and back in reading order, right and left on screen.
    const auto step = [&](bool right, Unit by) {
        return right != rightToLeft ? editing.nextPosition(cursor, by) : editing.previousPosition(cursor, by);
    };
    switch (binding->action) {
    case BodyKey::SelectAll:
        selectAll();
        return true;
    case BodyKey::Undo:
        undo();
        return true;
    case BodyKey::Redo:
        redo();
        return true;
    case BodyKey::Cut:
        cut();
        return true;
    case BodyKey::Copy:
        copy();
        return true;
    case BodyKey::Paste:
        paste();
        return true;
    case BodyKey::EraseBack:
        eraseTo(editing.previousCodePoint(cursor));
        return true;
    case BodyKey::EraseNext:
        eraseTo(editing.nextPosition(cursor, Unit::Character));
        return true;
    case BodyKey::EraseWordAfter:
        eraseTo(editing.nextPosition(cursor, Unit::Word), EditKind::Other);
        return true;
    case BodyKey::EraseWordBefore:
        eraseTo(editing.previousPosition(cursor, Unit::Word), EditKind::Other);
        return true;
    case BodyKey::EraseToLineEnd:
        eraseToLineEnd();
        return true;
    case BodyKey::Break:
        typeText(QStringLiteral("\n"));
        return true;
    case BodyKey::NextCharacter:
        moveCursor(!extend && hasSelection() ? (rightToLeft ? start : end) : step(true, Unit::Character), extend);
        break;
    case BodyKey::PreviousCharacter:
        moveCursor(!extend && hasSelection() ? (rightToLeft ? end : start) : step(false, Unit::Character), extend);
        break;
    case BodyKey::NextWord:
        moveCursor(step(true, Unit::Word), extend);
        break;
    case BodyKey::PreviousWord:
        moveCursor(step(false, Unit::Word), extend);
        break;
    case BodyKey::RowStart:
    case BodyKey::RowEnd: {
        moveCursor(rowStartOrEnd(binding->action == BodyKey::RowEnd), extend);
        break;
    }
    case BodyKey::LineStart:
        moveCursor(text().lineStart(text().lineOf(cursor)), extend);
        break;
    case BodyKey::LineEnd:
        moveCursor(text().lineEnd(text().lineOf(cursor)), extend);
        break;
    case BodyKey::BodyStart:
        moveCursor(0, extend);
        break;
    case BodyKey::BodyEnd:
        moveCursor(editing.size(), extend);
        break;
    case BodyKey::NextRow:
    case BodyKey::PreviousRow: {
        const bool down = binding->action == BodyKey::NextRow;
        const BodyLayout::Row row = cursorRow();
        // Selecting past the last row or the first takes in the rest of the
        // text, as Qt's box does.
        if (extend && (down ? layout.next(row) : layout.previous(row)) == row)
            moveCursor(down ? editing.size() : 0, true);
        else
            verticalMove(down ? 1 : -1, extend);
        break;
    }
    case BodyKey::NextPage:
    case BodyKey::PreviousPage: {
        const bool down = binding->action == BodyKey::NextPage;
        // The view and the cursor go a page each: the cursor keeps its row
        // on screen.
        const int rows = visibleRows();
        for (int i = 0; i < rows; ++i)
            top = down ? layout.next(top) : layout.previous(top);
        verticalMove(down ? rows : -rows, extend);
        showCursorRow();
        viewport()->update();
        break;
    }
    }
    if (extend)
        offerSelection();
    return true;
}

// --- the input method ----------------------------------------------------

void BodyEdit::inputMethodEvent(QInputMethodEvent *event)
{
    showPreedit({});
    preeditFormats.clear();
    const qsizetype base = editing.surroundingWindow().from;
    if (!event->commitString().isEmpty() || event->replacementLength() > 0)
        editing.commitInput(event->commitString(), event->replacementStart(), event->replacementLength());
    // As in Qt's text boxes, composing over a selection replaces it.
    if (!event->preeditString().isEmpty() && hasSelection())
        replaceSelection({});
    preeditCursor = int(event->preeditString().size());
    preeditCursorVisible = true;
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            preeditCursor = attribute.start;
            preeditCursorVisible = attribute.length != 0;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = attribute.value.value<QTextFormat>().toCharFormat();
            if (format.isValid())
                preeditFormats.append({attribute.start, attribute.length, format});
        } else if (attribute.type == QInputMethodEvent::Selection && event->preeditString().isEmpty()) {
            select(base + attribute.start, base + attribute.start + attribute.length);
        }
    }
    preeditCursor = std::clamp(preeditCursor, 0, int(event->preeditString().size()));
    showPreedit(event->preeditString());
    event->accept();
    showCursorRow();
    viewport()->update();
    updateMicroFocus();
}

void BodyEdit::commitPreedit()
{
    if (layout.preeditText().isEmpty())
        return;
    QGuiApplication::inputMethod()->commit();
    // An input method that does not answer the commit at once loses nothing.
    const QString left = layout.preeditText();
    if (!left.isEmpty()) {
        showPreedit({});
        preeditFormats.clear();
        editing.commitInput(left);
        QGuiApplication::inputMethod()->reset();
    }
}

QVariant BodyEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const qsizetype cursor = cursorPosition();
    const auto [from, to] = editing.surroundingWindow();
    const QPoint offset = viewport()->pos();
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled();
    case Qt::ImCursorRectangle:
        return caretRect(cursor).translated(offset);
    case Qt::ImAnchorRectangle:
        return caretRect(anchorPosition()).translated(offset);
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(cursor - from);
    case Qt::ImAnchorPosition:
        return int(std::clamp(anchorPosition(), from, to) - from);
    case Qt::ImAbsolutePosition:
        return qlonglong(cursor);
    case Qt::ImSurroundingText:
        return text().mid(from, to - from);
    case Qt::ImTextBeforeCursor: {
        const BodyModel::Range before = editing.beforeCursor();
        return text().mid(before.from, before.to - before.from);
    }
    case Qt::ImTextAfterCursor: {
        const BodyModel::Range after = editing.afterCursor();
        return text().mid(after.from, after.to - after.from);
    }
    case Qt::ImCurrentSelection:
        return std::abs(cursor - anchorPosition()) < inputMethodSelectionLimit ? selectedText() : QString();
    case Qt::ImMaximumTextLength:
        return QVariant();
    case Qt::ImReadOnly:
        return false;
    case Qt::ImHints:
        return int(inputMethodHints());
    case Qt::ImInputItemClipRectangle:
        return viewport()->geometry();
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// --- the mouse -----------------------------------------------------------

void BodyEdit::mousePressEvent(QMouseEvent *event)
{
    commitPreedit();
    const QPoint point = event->position().toPoint();
    // A right click leaves the cursor, as in Qt's box: what is typed after
    // the menu goes where it was.
    if (event->button() != Qt::LeftButton)
        return;
    const qsizetype position = positionAt(point);
    if (tripleClickTimer.isActive()
        && (point - tripleClickPoint).manhattanLength() < QApplication::startDragDistance()) {
        unit = Unit::Lines;
        firstUnit = editing.segmentAt(position, BodyModel::Segment::Line);
        select(firstUnit.from, firstUnit.to);
        tripleClickTimer.stop();
    } else if (event->modifiers() == Qt::ShiftModifier) {
        // As in Qt's box, Shift alone extends the selection, by whole words
        // or lines after a double or a triple click.
        if (unit == Unit::Characters)
            moveCursor(position, true);
        else
            extendByUnit(point);
    } else if (hasSelection() && pressedOnSelection(point)) {
        // A press on the selected text may begin a drag of it.
        dragPending = true;
        pressPoint = point;
        return;
    } else {
        unit = Unit::Characters;
        moveCursor(position, false);
    }
    selecting = true;
}

void BodyEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    commitPreedit();
    dragPending = false;
    tripleClickPoint = event->position().toPoint();
    tripleClickTimer.start(QApplication::doubleClickInterval(), this);
    // As Qt's box does: the word at the caret position of the click, or
    // nothing where none follows, and then a drag by characters.
    firstUnit = editing.wordAt(positionAt(tripleClickPoint));
    unit = firstUnit.from < firstUnit.to ? Unit::Words : Unit::Characters;
    select(firstUnit.from, firstUnit.to);
    selecting = true;
}

void BodyEdit::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (dragPending && (event->buttons() & Qt::LeftButton)) {
        if ((point - pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
            dragPending = false;
            startDrag();
        }
        return;
    }
    if (!selecting || !(event->buttons() & Qt::LeftButton))
        return;
    const QRect inside = viewport()->rect();
    if (point.y() < inside.top() || point.y() > inside.bottom()) {
        if (!dragScrollTimer.isActive())
            dragScrollTimer.start(selectionScrollInterval, this);
    } else {
        dragScrollTimer.stop();
    }
    const QPoint clamped(point.x(), std::clamp(point.y(), inside.top(), inside.bottom()));
    if (unit == Unit::Characters)
        moveCursor(positionAt(clamped), true);
    else
        extendByUnit(clamped);
}

void BodyEdit::mouseReleaseEvent(QMouseEvent *event)
{
    dragScrollTimer.stop();
    if (event->button() == Qt::LeftButton && dragPending) {
        // Pressed in the selection and let go in place: a plain click.
        dragPending = false;
        unit = Unit::Characters;
        moveCursor(positionAt(pressPoint), false);
    } else if (event->button() == Qt::LeftButton) {
        selecting = false;
        offerSelection();
    } else if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        unit = Unit::Characters;
        moveCursor(positionAt(event->position().toPoint()), false);
        pasteFrom(QClipboard::Selection);
    }
}

void BodyEdit::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == blinkTimer.timerId()) {
        cursorShown = !cursorShown;
        viewport()->update();
    } else if (event->timerId() == dragScrollTimer.timerId()) {
        const QPoint point = viewport()->mapFromGlobal(QCursor::pos());
        const bool up = point.y() < 0;
        top = up ? layout.previous(top) : layout.next(top);
        updateScrollBar();
        const QPoint edge(point.x(), up ? 0 : viewport()->height() - 1);
        if (unit == Unit::Characters)
            moveCursor(positionAt(edge), true);
        else
            extendByUnit(edge);
    } else if (event->timerId() == dropScrollTimer.timerId()) {
        top = dropPoint.y() < viewport()->height() / 2 ? layout.previous(top) : layout.next(top);
        updateScrollBar();
        dropCaret = positionAt(dropPoint);
        viewport()->update();
    } else if (event->timerId() == layoutAheadTimer.timerId()) {
        layOutAhead();
    } else if (event->timerId() == tripleClickTimer.timerId()) {
        tripleClickTimer.stop();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

// --- focus, the blink, the clipboards and the menu -----------------------

void BodyEdit::restartBlink()
{
    cursorShown = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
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
    if (event->reason() != Qt::PopupFocusReason)
        commitPreedit();
    blinkTimer.stop();
    cursorShown = false;
    viewport()->update();
}

void BodyEdit::offerSelection()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!hasSelection() || !clipboard->supportsSelection())
        return;
    // The offer replaced is deleted by the clipboard unread: nothing to copy.
    const BodyModel::Range selected = editing.selection();
    clipboard->setMimeData(new SelectionOffer(text().span(selected.from, selected.to)), QClipboard::Selection);
}

bool BodyEdit::pressedOnSelection(QPoint point)
{
    bool onIt = false;
    const qsizetype at = characterAt(point, &onIt);
    const BodyModel::Range selected = editing.selection();
    return onIt && selected.from <= at && at < selected.to;
}

void BodyEdit::startDrag()
{
    auto *data = new QMimeData;
    data->setText(selectedText());
    // Qt deletes the drag once it is over, even if the box goes first.
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    droppedOnItself = false;
    const QPointer<BodyEdit> alive(this);
    const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    if (!alive)
        return;
    // Moved into another program: the text leaves this one.
    if (done == Qt::MoveAction && !droppedOnItself && hasSelection())
        replaceSelection({});
}

void BodyEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    dragMoveEvent(event);
}

void BodyEdit::dragMoveEvent(QDragMoveEvent *event)
{
    const qsizetype at = positionAt(event->position().toPoint());
    event->acceptProposedAction();
    dropCaret = at;
    dropPoint = event->position().toPoint();
    // Near the top or the bottom the view scrolls, to drop beyond it.
    const int edge = int(layout.rowHeight());
    if (dropPoint.y() < edge || dropPoint.y() >= viewport()->height() - edge) {
        if (!dropScrollTimer.isActive())
            dropScrollTimer.start(dropScrollInterval, this);
    } else {
        dropScrollTimer.stop();
    }
    viewport()->update();
}

void BodyEdit::dragLeaveEvent(QDragLeaveEvent *)
{
    dropScrollTimer.stop();
    dropCaret = -1;
    viewport()->update();
}

void BodyEdit::dropEvent(QDropEvent *event)
{
    dropScrollTimer.stop();
    dropCaret = -1;
    commitPreedit();
    const PastedText dropped = droppedText(event->mimeData());
    qsizetype at = positionAt(event->position().toPoint());
    if (dropped.text.isEmpty()) {
        event->ignore();
        return;
    }
    if (event->source() == this && event->dropAction() == Qt::MoveAction && hasSelection()) {
        // Moved within the box: one edit from the first place to the last,
        // so one undo puts it back; onto itself, nothing changes.
        droppedOnItself = true;
        event->acceptProposedAction();
        if (editing.moveSelectionTo(at))
            setFocus(Qt::MouseFocusReason);
        return;
    }
    // As in Qt's box, a drop is a paste where it lands: the cursor after it.
    moveCursor(at, false);
    editing.paste(dropped.text, dropped.lineStarts);
    event->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
}

void BodyEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard)
        at = viewport()->mapToGlobal(caretRect(cursorPosition()).bottomLeft());
    menu->popup(at);
}

QMenu *BodyEdit::createContextMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("bodyMenu"));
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
    add(QT_TRANSLATE_NOOP("QWidgetTextControl", "&Paste"), QKeySequence::Paste, clipboardHasText(),
        &BodyEdit::paste);
    add(QT_TRANSLATE_NOOP("QWidgetTextControl", "Delete"), QKeySequence::UnknownKey, hasSelection(),
        [this] { eraseTo(cursorPosition()); });
    menu->addSeparator();
    add(QT_TRANSLATE_NOOP("QWidgetTextControl", "Select All"), QKeySequence::SelectAll, editing.size() > 0,
        &BodyEdit::selectAll);
    return menu;
}

} // namespace zorvik::ui
