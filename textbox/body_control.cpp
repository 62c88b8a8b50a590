#include "textbox/body_control.h"

#include "desktop/clipboard.h"
#include "textbox/body_keys.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextCharFormat>

#include <algorithm>
#include <memory>

namespace zorvik::ui {

QVariant BodyTextOffer::retrieveData(const QString &type, QMetaType) const
{
    if (type != QLatin1String("text/plain"))
        return {};
    return offered.toString();
}

namespace {

using EditKind = BodyModel::EditKind;

// A selection at least this long is not handed to the input method.
constexpr qsizetype inputMethodSelectionLimit = qsizetype(1) << 20;

} // namespace

BodyControl::BodyControl(View &view) : view(view), editing(this), rows(editing.text()) {}

BodyControl::~BodyControl() = default;

bool BodyControl::processEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        if (!takesBeforeShortcuts(static_cast<QKeyEvent *>(event)))
            return false;
        event->accept();
        return true;
    case QEvent::KeyPress:
        if (!keyPress(static_cast<QKeyEvent *>(event)))
            return false;
        event->accept();
        return true;
    case QEvent::InputMethod: inputMethod(static_cast<QInputMethodEvent *>(event)); return true;
    case QEvent::MouseButtonPress: mousePress(static_cast<QMouseEvent *>(event)); return true;
    case QEvent::MouseButtonDblClick: mouseDoubleClick(static_cast<QMouseEvent *>(event)); return true;
    case QEvent::MouseMove: mouseMove(static_cast<QMouseEvent *>(event)); return true;
    case QEvent::MouseButtonRelease: mouseRelease(static_cast<QMouseEvent *>(event)); return true;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Only text is taken.
        auto *moved = static_cast<QDragMoveEvent *>(event);
        if (event->type() == QEvent::DragEnter && !moved->mimeData()->hasText())
            moved->ignore();
        else
            moved->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: drop(static_cast<QDropEvent *>(event)); return true;
    case QEvent::FocusOut:
        // A menu of the box's own leaves the composition as it is.
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            commitPreedit();
        return true;
    default: return false;
    }
}

// --- edits from outside, and the clipboards ----------------------------------

void BodyControl::setPlainText(const QString &text)
{
    showPreedit({});
    editing.setText(text);
    moveCursor(0, false);
}

void BodyControl::replaceKeepingCursor(qsizetype from, qsizetype to, const QString &text)
{
    commitPreedit();
    editing.replaceKeepingCursor(from, to, text);
}

void BodyControl::selectAll()
{
    commitPreedit();
    select(0, editing.size());
    offerSelection();
}

void BodyControl::copy()
{
    if (editing.hasSelection())
        view.putOnClipboard(editing.selectedText());
}

void BodyControl::cut()
{
    commitPreedit();
    if (!editing.hasSelection())
        return;
    copy();
    editing.replaceSelection({});
}

void BodyControl::paste()
{
    commitPreedit();
    pasteFrom(QClipboard::Clipboard);
}

void BodyControl::eraseSelection() { eraseTo(editing.cursor()); }

void BodyControl::undo()
{
    keepingComposition([this] { editing.undo(); });
}

void BodyControl::redo()
{
    keepingComposition([this] { editing.redo(); });
}

// As in Qt's box, an undo while composing goes to the edit before and the
// composition goes on, at the cursor.
template <class Edit>
void BodyControl::keepingComposition(Edit edit)
{
    const QString composing = rows.preeditText();
    showPreedit({});
    edit();
    if (!composing.isEmpty()) {
        showPreedit(composing);
        view.showCursor();
    }
}

void BodyControl::offerSelection()
{
    if (!editing.hasSelection() || !view.hasPrimarySelection())
        return;
    // The offer replaced is deleted by the clipboard unread: nothing to copy.
    const BodyModel::Range selected = editing.selection();
    view.offerSelection(new BodyTextOffer(editing.text().span(selected.from, selected.to)));
}

void BodyControl::pasteFrom(QClipboard::Mode mode)
{
    if (pasteUnderWay) {
        heldForPaste.push_back([this, mode] { pasteFrom(mode); });
        return;
    }
    // Text that is there at once arrives before this returns, and what it
    // lets go may start a paste of its own.
    if (QObject *reading = view.readClipboard(mode, this, [this](const PastedText &pasted) { pasteArrived(pasted); })) {
        pasteUnderWay = reading;
        view.pasteBegun();
    }
}

// Qt's own paste reads CR LF and a lone CR as one break, and leaves the
// selection where the clipboard holds no text. A paste that was stopped
// leaves the body as it was: what came so far is not what was offered.
void BodyControl::pasteArrived(const PastedText &pasted)
{
    pasteUnderWay = nullptr;
    if (pasted.stopped == PastedText::Stop::none && !pasted.text.isEmpty()) {
        commitPreedit();
        editing.paste(pasted.text, pasted.lineStarts);
    }
    view.pasteEnded(pasted.stopped);
    const QPointer<BodyControl> alive(this);
    while (alive && !pasteUnderWay && !heldForPaste.empty()) {
        const std::function<void()> next = std::move(heldForPaste.front());
        heldForPaste.pop_front();
        next();
    }
}

void BodyControl::afterPaste(std::function<void()> step)
{
    if (pasteUnderWay)
        heldForPaste.push_back(std::move(step));
    else
        step();
}

bool BodyControl::holdForPaste(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (!pasteUnderWay || (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::InputMethod))
        return false;
    const std::shared_ptr<QEvent> held(event->clone());
    heldForPaste.push_back([this, held] { view.resend(held.get()); });
    return true;
}

// --- edits and the cursor ------------------------------------------------------

void BodyControl::eraseTo(qsizetype position, EditKind kind)
{
    commitPreedit();
    editing.eraseTo(position, kind);
}

// As Qt's box does it, from the anchor: with a selection, what lies between
// the anchor and the end of the cursor's line.
void BodyControl::eraseToLineEnd()
{
    commitPreedit();
    const qsizetype end = editing.endOfLineToErase(editing.cursor());
    const qsizetype anchor = editing.anchor();
    editing.replace(std::min(anchor, end), std::max(anchor, end), {}, EditKind::Other);
}

void BodyControl::aboutToReplace(qsizetype from, qsizetype to) { view.aboutToReplace(from, to); }

void BodyControl::replaced(const BodyModel::Replacement &change)
{
    rows.textChanged(change.lines, change.from, change.removedLength, change.insertedLength);
    wantedX = -1;
    // The word or line a double or triple click chose is gone with an edit.
    unit = Unit::Characters;
    view.replaced(change);
}

void BodyControl::setCursorPosition(qsizetype position, bool keepAnchor)
{
    commitPreedit();
    moveCursor(position, keepAnchor);
}

void BodyControl::setSelection(qsizetype anchorAt, qsizetype cursorAt)
{
    commitPreedit();
    select(anchorAt, cursorAt);
}

void BodyControl::select(qsizetype anchorAt, qsizetype cursorAt)
{
    placeCursor([&] { editing.select(anchorAt, cursorAt); });
}

void BodyControl::moveCursor(qsizetype position, bool keepAnchor)
{
    placeCursor([&] { editing.setCursor(position, keepAnchor); });
}

template <class Place>
void BodyControl::placeCursor(Place place)
{
    const qsizetype cursorBefore = editing.cursor();
    const qsizetype anchorBefore = editing.anchor();
    place();
    wantedX = -1;
    view.cursorMoved(cursorBefore, anchorBefore);
}

BodyLayout::Row BodyControl::cursorRow() const
{
    const qsizetype cursor = editing.cursor();
    if (!rows.preeditText().isEmpty()) {
        const qsizetype line = editing.text().lineOf(cursor);
        return rows.rowOfDisplay(line, cursor - editing.text().lineStart(line) + composingAt);
    }
    // As in Qt's box, a position where a line wraps stands at the start of
    // the lower row, wherever the click or the key that put it there was.
    return rows.rowOf(cursor);
}

void BodyControl::verticalMove(qsizetype rowsToGo, bool keepAnchor)
{
    if (wantedX < 0)
        wantedX = rows.xInRow(cursorRow(), editing.cursor());
    const qreal x = wantedX;
    BodyLayout::Row row = cursorRow();
    for (; rowsToGo != 0; rowsToGo += rowsToGo > 0 ? -1 : 1) {
        const BodyLayout::Row next = rowsToGo > 0 ? rows.next(row) : rows.previous(row);
        if (next == row)
            break; // Qt's box stays put in the first and last row
        row = next;
    }
    const qsizetype position = rows.positionInRow(row, x);
    if (row != cursorRow())
        moveCursor(position, keepAnchor);
    wantedX = x;
}

// As in Qt's box, End puts the cursor where the next row begins, which is
// that row's start from then on, unless the row breaks after a space: then
// before the space.
qsizetype BodyControl::rowStartOrEnd(bool end)
{
    const BodyLayout::Row row = cursorRow();
    const BodyLayout::Span extent = rows.span(row);
    qsizetype at = end ? extent.end : extent.start;
    if (end && !rows.isLastOfLine(row) && extent.end > extent.start
        && rows.displayText(row.line, extent.end - 1, 1).at(0).isSpace())
        --at;
    return editing.text().lineStart(row.line) + rows.fromDisplay(row.line, at);
}

// --- keys ------------------------------------------------------------------------

// The box's own keys, and the text it types, win over any shortcut, as in
// Qt's text boxes.
bool BodyControl::takesBeforeShortcuts(const QKeyEvent *event) const
{
    return bodyKeyWinsOverShortcuts(event)
           || (!event->text().isEmpty() && event->text().at(0).isPrint()
               && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)));
}

bool BodyControl::keyPress(QKeyEvent *event)
{
    using Unit = BodyModel::Unit;
    const std::optional<BodyKeyBinding> binding = bodyKeyBinding(event);
    if (!binding) {
        const QString typed = event->text();
        if (typed.isEmpty() || !typed.at(0).isPrint()
            || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            return false;
        editing.type(typed);
        return true;
    }
    const BodyText &text = editing.text();
    const qsizetype cursor = editing.cursor();
    const auto [start, end] = editing.selection();
    const bool extend = binding->extendsSelection;
    const bool rightToLeft = rows.direction(text.lineOf(cursor)) == Qt::RightToLeft;
    // Forward and back in reading order, right and left on screen.
    const auto step = [&](bool right, Unit by) {
        return right != rightToLeft ? editing.nextPosition(cursor, by) : editing.previousPosition(cursor, by);
    };
    switch (binding->action) {
    case BodyKey::SelectAll: selectAll(); return true;
    case BodyKey::Undo: undo(); return true;
    case BodyKey::Redo: redo(); return true;
    case BodyKey::Cut: cut(); return true;
    case BodyKey::Copy: copy(); return true;
    case BodyKey::Paste: paste(); return true;
    case BodyKey::EraseBack: eraseTo(editing.previousCodePoint(cursor)); return true;
    case BodyKey::EraseNext: eraseTo(editing.nextPosition(cursor, Unit::Character)); return true;
    case BodyKey::EraseWordAfter: eraseTo(editing.nextPosition(cursor, Unit::Word), EditKind::Other); return true;
    case BodyKey::EraseWordBefore: eraseTo(editing.previousPosition(cursor, Unit::Word), EditKind::Other); return true;
    case BodyKey::EraseToLineEnd: eraseToLineEnd(); return true;
    case BodyKey::Break: editing.type(QStringLiteral("\n")); return true;
    case BodyKey::NextCharacter:
        moveCursor(!extend && editing.hasSelection() ? (rightToLeft ? start : end) : step(true, Unit::Character),
                   extend);
        break;
    case BodyKey::PreviousCharacter:
        moveCursor(!extend && editing.hasSelection() ? (rightToLeft ? end : start) : step(false, Unit::Character),
                   extend);
        break;
    case BodyKey::NextWord: moveCursor(step(true, Unit::Word), extend); break;
    case BodyKey::PreviousWord: moveCursor(step(false, Unit::Word), extend); break;
    case BodyKey::RowStart:
    case BodyKey::RowEnd: moveCursor(rowStartOrEnd(binding->action == BodyKey::RowEnd), extend); break;
    case BodyKey::LineStart: moveCursor(text.lineStart(text.lineOf(cursor)), extend); break;
    case BodyKey::LineEnd: moveCursor(text.lineEnd(text.lineOf(cursor)), extend); break;
    case BodyKey::BodyStart: moveCursor(0, extend); break;
    case BodyKey::BodyEnd: moveCursor(editing.size(), extend); break;
    case BodyKey::NextRow:
    case BodyKey::PreviousRow: {
        const bool down = binding->action == BodyKey::NextRow;
        const BodyLayout::Row row = cursorRow();
        // Selecting past the last row or the first takes in the rest of the
        // text, as Qt's box does.
        if (extend && (down ? rows.next(row) : rows.previous(row)) == row)
            moveCursor(down ? editing.size() : 0, true);
        else
            verticalMove(down ? 1 : -1, extend);
        break;
    }
    case BodyKey::NextPage:
    case BodyKey::PreviousPage: {
        // The view and the cursor go a page each: the cursor keeps its row
        // on screen.
        const bool down = binding->action == BodyKey::NextPage;
        const int page = view.scrollPage(down);
        verticalMove(down ? page : -page, extend);
        view.showCursor();
        break;
    }
    }
    if (extend)
        offerSelection();
    return true;
}

// --- the input method ------------------------------------------------------------

// The composition changes the rows of its line only.
void BodyControl::showPreedit(const QString &composed)
{
    view.relayOut([&] { rows.setPreedit(editing.cursor(), composed); });
}

void BodyControl::inputMethod(QInputMethodEvent *event)
{
    showPreedit({});
    composedFormats.clear();
    const qsizetype base = editing.surroundingWindow().from;
    if (!event->commitString().isEmpty() || event->replacementLength() > 0)
        editing.commitInput(event->commitString(), event->replacementStart(), event->replacementLength());
    // As in Qt's text boxes, composing over a selection replaces it.
    if (!event->preeditString().isEmpty() && editing.hasSelection())
        editing.replaceSelection({});
    composingAt = int(event->preeditString().size());
    composingCaretShown = true;
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            composingAt = attribute.start;
            composingCaretShown = attribute.length != 0;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = attribute.value.value<QTextFormat>().toCharFormat();
            if (format.isValid())
                composedFormats.append({attribute.start, attribute.length, format});
        } else if (attribute.type == QInputMethodEvent::Selection && event->preeditString().isEmpty()) {
            select(base + attribute.start, base + attribute.start + attribute.length);
        }
    }
    composingAt = std::clamp(composingAt, 0, int(event->preeditString().size()));
    showPreedit(event->preeditString());
    event->accept();
    view.showCursor();
}

void BodyControl::commitPreedit()
{
    if (rows.preeditText().isEmpty())
        return;
    QGuiApplication::inputMethod()->commit();
    // An input method that does not answer the commit at once loses nothing.
    const QString left = rows.preeditText();
    if (!left.isEmpty()) {
        showPreedit({});
        composedFormats.clear();
        editing.commitInput(left);
        QGuiApplication::inputMethod()->reset();
    }
}

std::optional<QVariant> BodyControl::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const BodyText &text = editing.text();
    const qsizetype cursor = editing.cursor();
    const qsizetype anchor = editing.anchor();
    const auto [from, to] = editing.surroundingWindow();
    switch (query) {
    case Qt::ImCursorPosition: return int(cursor - from);
    case Qt::ImAnchorPosition: return int(std::clamp(anchor, from, to) - from);
    case Qt::ImAbsolutePosition: return qlonglong(cursor);
    case Qt::ImSurroundingText: return text.mid(from, to - from);
    case Qt::ImTextBeforeCursor: {
        const BodyModel::Range before = editing.beforeCursor();
        return text.mid(before.from, before.to - before.from);
    }
    case Qt::ImTextAfterCursor: {
        const BodyModel::Range after = editing.afterCursor();
        return text.mid(after.from, after.to - after.from);
    }
    case Qt::ImCurrentSelection:
        return std::abs(cursor - anchor) < inputMethodSelectionLimit ? editing.selectedText() : QString();
    case Qt::ImMaximumTextLength: return QVariant();
    case Qt::ImReadOnly: return false;
    default: return std::nullopt;
    }
}

// --- the mouse -------------------------------------------------------------------

void BodyControl::mousePress(QMouseEvent *event)
{
    commitPreedit();
    const QPoint point = event->position().toPoint();
    // A right click leaves the cursor, as in Qt's box: what is typed after
    // the menu goes where it was.
    if (event->button() != Qt::LeftButton)
        return;
    const qsizetype position = view.positionAt(point);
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
    } else if (editing.hasSelection() && pressedOnSelection(point)) {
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

void BodyControl::mouseDoubleClick(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        mousePress(event);
        return;
    }
    commitPreedit();
    dragPending = false;
    tripleClickPoint = event->position().toPoint();
    tripleClickTimer.start(QApplication::doubleClickInterval(), this);
    // As Qt's box does: the word at the caret position of the click, or
    // nothing where none follows, and then a drag by characters.
    firstUnit = editing.wordAt(view.positionAt(tripleClickPoint));
    unit = firstUnit.from < firstUnit.to ? Unit::Words : Unit::Characters;
    select(firstUnit.from, firstUnit.to);
    selecting = true;
}

void BodyControl::mouseMove(QMouseEvent *event)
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
    const QPoint inside = view.selectionDraggedTo(point);
    if (unit == Unit::Characters)
        moveCursor(view.positionAt(inside), true);
    else
        extendByUnit(inside);
}

void BodyControl::mouseRelease(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && dragPending) {
        // Pressed in the selection and let go in place: a plain click.
        dragPending = false;
        unit = Unit::Characters;
        moveCursor(view.positionAt(pressPoint), false);
    } else if (event->button() == Qt::LeftButton) {
        selecting = false;
        offerSelection();
    } else if (event->button() == Qt::MiddleButton && view.hasPrimarySelection()) {
        unit = Unit::Characters;
        moveCursor(view.positionAt(event->position().toPoint()), false);
        pasteFrom(QClipboard::Selection);
    }
}

void BodyControl::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == tripleClickTimer.timerId())
        tripleClickTimer.stop();
    else
        QObject::timerEvent(event);
}

// From the word or line first clicked to the one under `point`.
void BodyControl::extendByUnit(QPoint point)
{
    if (unit == Unit::Words) {
        extendByWords(view.positionAt(point), point.x());
        return;
    }
    bool onIt = false;
    const qsizetype position = view.characterAt(point, &onIt);
    const auto [from, to] = editing.segmentAt(position, BodyModel::Segment::Line);
    if (from < firstUnit.from)
        select(firstUnit.to, from);
    else
        select(firstUnit.from, std::max(to, firstUnit.to));
}

// As Qt's box extends a double click's selection: back to the word first
// clicked while over it, else to the nearer edge of the word at `position`,
// only where that word stands in one row and `x` over it.
void BodyControl::extendByWords(qsizetype position, int x)
{
    if (firstUnit.from <= position && position <= firstUnit.to) {
        select(firstUnit.from, firstUnit.to);
        return;
    }
    const std::optional<qsizetype> start = editing.startOfWord(position);
    const std::optional<qsizetype> end = start ? editing.endOfWord(*start) : std::nullopt;
    if (!end)
        return;
    if (rows.rowOf(*end) != rows.rowOf(*start))
        return;
    const qreal startX = view.caretX(*start);
    const qreal endX = view.caretX(*end);
    if (x < startX || x > endX)
        return;
    select(position < firstUnit.to ? firstUnit.to : firstUnit.from, x - startX < endX - x ? *start : *end);
}

// --- drag and drop -----------------------------------------------------------------

bool BodyControl::pressedOnSelection(QPoint point)
{
    bool onIt = false;
    const qsizetype at = view.characterAt(point, &onIt);
    const BodyModel::Range selected = editing.selection();
    return onIt && selected.from <= at && at < selected.to;
}

void BodyControl::startDrag()
{
    const BodyModel::Range selected = editing.selection();
    droppedOnItself = false;
    const QPointer<BodyControl> alive(this);
    // Reset by hand: the control may be gone when the drag returns.
    dragging = true;
    const Qt::DropAction done = view.drag(new BodyTextOffer(editing.text().span(selected.from, selected.to)));
    if (!alive)
        return;
    dragging = false;
    // Moved into another program: the text leaves this one.
    if (done == Qt::MoveAction && !droppedOnItself && editing.hasSelection())
        editing.replaceSelection({});
}

void BodyControl::drop(QDropEvent *event)
{
    commitPreedit();
    const qsizetype at = view.positionAt(event->position().toPoint());
    if (dragging && event->dropAction() == Qt::MoveAction && editing.hasSelection()) {
        // Moved within the box: one edit from the first place to the last,
        // so one undo puts it back; onto itself, nothing changes. The text
        // is not read: it is the selection's.
        droppedOnItself = true;
        event->acceptProposedAction();
        if (editing.moveSelectionTo(at))
            view.takeFocus();
        return;
    }
    const PastedText dropped = droppedText(event->mimeData());
    if (dropped.text.isEmpty()) {
        event->ignore();
        return;
    }
    // As in Qt's box, a drop is a paste where it lands: the cursor after it.
    moveCursor(at, false);
    editing.paste(dropped.text, dropped.lineStarts);
    event->acceptProposedAction();
    view.takeFocus();
}

} // namespace zorvik::ui
