/*
 * Runs a plain-text editing box in which content holds the text as lines and layout breaks those
 * lines into display rows, including text an input method is still composing. Keys, mouse, drops
 * and the input method turn into offsets in the text; cursor and anchor are two such offsets and
 * the selection lies between them. User edits pass through replace, which records them for undo,
 * and then through apply, which changes content, tells layout and restores the view. The top row
 * is kept as a layout row, so code that rewraps the text saves its text offset first and finds the
 * row again afterwards. Composing text is not part of content, so most actions call commitPreedit
 * before they read or change offsets.
 */
#include "ui/body_edit.h"

#include "core/utf8.h"
#include "ui/body_edit_accessible.h"
#include "ui/x11_selection.h"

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
#include <QStringDecoder>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>

#include <algorithm>
#include <cmath>

namespace zorvik::ui {

// The primary selection, copied out of the body only when another program
// asks for it; the body is shared until it changes.
class SelectionOffer final : public QMimeData {
public:
    // The range is expected in order, with from not above to, as both retrieveData and settle use
    // the difference as a length. Storing the body costs no copy of its characters, since a
    // QString shares them.
    SelectionOffer(const QString &body, qsizetype from, qsizetype to) : body(body), from(from), to(to) {}

    QStringList formats() const override { return {QStringLiteral("text/plain")}; }

    // Called before the body changes. A copy of a huge selection is not
    // worth keeping: the offer is then withdrawn.
    bool settle()
    {
        // A second call makes no new copy: body is empty by then, so taking the range again would
        // lose the text.
        if (!settled) {
            settled = true;
            if (to - from < BodyEdit::undoLimit)
                copy = body.mid(from, to - from);
            // Letting go of the shared body here means that the edit which follows need not
            // duplicate the whole text on this offer's account.
            body = QString();
        }
        // False tells the caller that nothing was kept and that the clipboard has to be cleared.
        return to - from < BodyEdit::undoLimit;
    }

protected:
    QVariant retrieveData(const QString &type, QMetaType) const override
    {
        if (type != QLatin1String("text/plain"))
            return {};
        // Before settling, the range is cut out of the shared body at each request; afterwards the
        // body is gone and the copy answers.
        return settled ? copy : body.mid(from, to - from);
    }

private:
    // Shared with the editor's text until settle empties it; from and to are offsets into this
    // string.
    QString body;
    // Filled by settle, and left empty when the selection reaches undoLimit.
    QString copy;
    qsizetype from;
    qsizetype to;
    bool settled = false;
};

namespace {

// As long as Qt waits for each step of a paste.
constexpr int pastePatienceMs = 5000;

// UTF-8 read as it is: a leading U+FEFF is text that the other program
// offered, which QString::fromUtf8 drops.
QString utf8Text(const QByteArray &bytes)
{
    // ConvertInitialBom keeps a leading U+FEFF as a character. The decoder serves one call, so
    // Stateless stops it from holding an incomplete sequence back for a next call.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    return decoder(bytes);
}

// Where Qt reads an offer's UTF-8 bytes into its text, QString::fromUtf8 has
// dropped a leading U+FEFF: it is put back where the bytes begin with one
// more of them than the text does.
QString offeredText(const QMimeData *source)
{
    if (!source)
        return {};
    // Another program's offer is fetched anew at each call: its bytes once.
    const bool offered = source->metaObject() != &QMimeData::staticMetaObject;
    // For another program's offer the text is left empty here, as asking for it would already be
    // one fetch of the data.
    QString text = offered ? QString() : source->text();
    // The type that names its charset is tried first. The first format present decides, and the
    // other one is then not read.
    for (const QString &format : {QStringLiteral("text/plain;charset=utf-8"), QStringLiteral("text/plain")}) {
        if (!source->hasFormat(format))
            continue;
        const QByteArray bytes = source->data(format);
        if (offered)
            return utf8Text(bytes);
        constexpr QByteArrayView bom("\xEF\xBB\xBF");
        // Both counts are needed because the text may really begin with several U+FEFF. If the
        // bytes start with two and the text with one, 2 == 1 + 1 and one is put back; with two in
        // each, nothing is added.
        qsizetype inBytes = 0, inText = 0;
        // The offset is capped at the size because sliced must not start past the end. At the cap
        // the slice is empty, does not start with the mark, and the loop ends.
        while (QByteArrayView(bytes).sliced(std::min(bytes.size(), inBytes * bom.size())).startsWith(bom))
            ++inBytes;
        while (inText < text.size() && text[inText] == QChar(0xFEFF))
            ++inText;
        if (inBytes == inText + 1)
            text.prepend(QChar(0xFEFF));
        break;
    }
    // An offer that had neither format is left to Qt's own reading of it.
    return offered ? source->text() : text;
}

// Qt's own text boxes keep this much space around their text.
constexpr int documentMargin = 4;

// Scrolling by at most this many rows steps from row to row.
constexpr qint64 stepLimit = 256;

// How much of a line around the cursor the input method and word moves see.
constexpr qsizetype nearby = 1024;

// Borrows the characters without a copy, so the view holds only as long as the string's data is
// alive and unchanged.
std::u16string_view units(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())};
}

// Orders rows from top to bottom by comparing the line first, then the region, then the row.
// showCursorRow uses it to tell whether the cursor is above the view without counting rows.
bool before(const BodyLayout::Row &a, const BodyLayout::Row &b)
{
    return std::tie(a.line, a.region, a.row) < std::tie(b.line, b.region, b.row);
}

// Looks the text up in the translation context of Qt's own text control, so the menu uses the
// translations Qt has for its own boxes.
QString menuText(const char *text, QKeySequence::StandardKey key)
{
    QString shown = QCoreApplication::translate("QWidgetTextControl", text);
    // A menu shows what follows the tab in its shortcut column. UnknownKey stands for an entry
    // without a shortcut.
    if (key != QKeySequence::UnknownKey && !QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus))
        shown += QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
    return shown;
}

} // namespace

BodyEdit::BodyEdit(QWidget *parent) : QAbstractScrollArea(parent), layout(content)
{
    installBodyEditAccessibility();
    // With the bar permanently shown, the width left for text does not depend on the number of
    // rows. A bar that came and went would rewrap the text, which could change the row count
    // again.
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
    // The font has to be set before the scroll bar is updated, because the number of visible rows
    // is computed by dividing by the row height.
    layout.setFont(font(), viewport());
    updateScrollBar();
}

// Settling here reduces an open offer to its own selection, so the clipboard does not keep the
// whole body alive after the box is gone.
BodyEdit::~BodyEdit()
{
    settleSelectionOffer();
}

// One pass into a buffer of the largest size the body could take: the pages
// past what is written are never touched, and the shrink at the end gives
// them back without a copy.
QByteArray BodyEdit::bodyUtf8Between(std::string_view before, std::string_view after) const
{
    const std::u16string_view text = units(body());
    QByteArray bytes;
    // The bound has to cover the worst case, because write_utf8 is given no end of the buffer to
    // stop at.
    bytes.resize(qsizetype(before.size() + utf8_size_bound(text.size()) + after.size()));
    char *out = bytes.data();
    // The two outer pieces are copied byte for byte, so they must already be in the encoding the
    // caller wants around the body.
    out = std::copy(before.begin(), before.end(), out);
    out = write_utf8(text, out);
    out = std::copy(after.begin(), after.end(), out);
    // The writing position gives the real length; up to here the array has the size of the bound.
    bytes.resize(out - bytes.data());
    bytes.squeeze();
    return bytes;
}

// Replaces the whole text and starts afresh: the undo history goes, the cursor returns to the
// start, and edited is emitted even when the new text equals the old.
void BodyEdit::setPlainText(const QString &text)
{
    // Text being composed is dropped rather than committed, since a commit would put it into a
    // body that is about to be replaced.
    layout.setPreedit(0, {});
    undoStack.clear();
    redoStack.clear();
    // This goes to apply and not to replace, so no undo step is recorded. The breaks are therefore
    // normalized here, on a copy, as replace would otherwise do it.
    apply(0, content.size(), [&] {
        QString normalized = text;
        BodyText::normalizeBreaks(normalized);
        return normalized;
    }());
    // apply leaves the cursor behind the inserted text, which would show the end of the new body.
    moveCursor(0, false);
    mergeTyping = false;
}

// Unlike selecting everything and erasing it, this cannot be undone, because setPlainText empties
// both stacks.
void BodyEdit::clear()
{
    setPlainText({});
}

void BodyEdit::insertPlainText(const QString &text)
{
    // The commit comes first because it may itself insert text and move both ends of the selection
    // that the next line reads.
    commitPreedit();
    replace(std::min(cursor, anchor), std::max(cursor, anchor), text, EditKind::Other);
}

// Qt's own paste reads CR LF and a lone CR as one break, and leaves the
// selection where the clipboard holds no text.
void BodyEdit::insertFromMimeData(const QMimeData *source)
{
    const QString text = offeredText(source);
    if (!text.isEmpty())
        insertPlainText(text);
}

void BodyEdit::pasteFrom(QClipboard::Mode mode)
{
    // The bytes are asked for directly first, with a time limit. An empty optional leads on to
    // Qt's clipboard below, while a result that holds no bytes counts as an answer.
    if (std::optional<QByteArray> bytes = selectionUtf8(mode == QClipboard::Selection, pastePatienceMs)) {
        // One NUL at the end ends a C string in some programs' offers, as Qt
        // reads them too.
        if (bytes->endsWith('\0'))
            bytes->chop(1);
        if (!bytes->isEmpty())
            insertPlainText(utf8Text(*bytes));
        // An answer without text ends here too: nothing is inserted, the selection stays, and Qt's
        // clipboard is not asked for the same thing again.
        return;
    }
    insertFromMimeData(QGuiApplication::clipboard()->mimeData(mode));
}

QString BodyEdit::selectedText() const
{
    // The cursor may stand on either side of the anchor, so the lower of the two is the start.
    return body().mid(std::min(cursor, anchor), std::abs(cursor - anchor));
}

void BodyEdit::selectAll()
{
    // setSelection commits as well, but its argument content.size() is evaluated before that call.
    // Committing here makes the size include the text just committed.
    commitPreedit();
    setSelection(0, content.size());
    offerSelection();
}

void BodyEdit::copy()
{
    // Without a selection the clipboard keeps what it held.
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

void BodyEdit::cut()
{
    // The commit can replace the selection with the composed text, so whether there is one is
    // tested afterwards.
    commitPreedit();
    if (!hasSelection())
        return;
    copy();
    replace(std::min(cursor, anchor), std::max(cursor, anchor), {}, EditKind::Other);
}

void BodyEdit::paste()
{
    commitPreedit();
    pasteFrom(QClipboard::Clipboard);
}

// Takes the latest step and swaps its two texts back. If "abc" replaced "xy" at 5, the range 5 to
// 8 becomes "xy" again, and then the cursor and anchor from before the edit return.
void BodyEdit::undo()
{
    commitPreedit();
    if (undoStack.empty())
        return;
    Edit edit = std::move(undoStack.back());
    undoStack.pop_back();
    // The range is measured by the inserted text, since that is what stands in the body now; redo
    // measures by the removed text for the same reason.
    apply(edit.from, edit.from + edit.inserted.size(), edit.removed);
    select(edit.anchorBefore, edit.cursorBefore);
    redoStack.push_back(std::move(edit));
    mergeTyping = false;
}

void BodyEdit::redo()
{
    commitPreedit();
    if (redoStack.empty())
        return;
    Edit edit = std::move(redoStack.back());
    redoStack.pop_back();
    // No selection is restored here: the cursor ends up behind the inserted text, where apply puts
    // it.
    apply(edit.from, edit.from + edit.removed.size(), edit.inserted);
    undoStack.push_back(std::move(edit));
    // apply does not end merging itself, so without this a letter typed after a redo could join
    // the step that was just redone.
    mergeTyping = false;
}

// Every change of the text: kept for undo, with typing and erasing merged
// into one step each the way Qt's text boxes do it.
void BodyEdit::replace(qsizetype from, qsizetype to, QString inserted, EditKind kind)
{
    // Breaks are normalized before anything is measured, so the recorded text has the length it
    // takes in the body and undo computes the right range.
    BodyText::normalizeBreaks(inserted);
    // An edit that changes nothing leaves no undo step, keeps the redo steps and emits no signal.
    if (from == to && inserted.isEmpty())
        return;
    // Recorded steps hold offsets that fit one exact state of the text. A large insertion that is
    // not recorded makes them wrong, so both stacks are emptied. Moves are recorded at any size,
    // and so is removed text, since only the inserted length is tested.
    if (inserted.size() >= undoLimit && kind != EditKind::Move) {
        undoStack.clear();
        redoStack.clear();
    } else {
        // The removed text, cursor and anchor are taken now because apply overwrites all of them.
        Edit edit{from, body().mid(from, to - from), inserted, cursor, anchor, kind};
        // Null unless the previous change was typing or erasing and the cursor has not been moved
        // since.
        Edit *last = mergeTyping && !undoStack.empty() ? &undoStack.back() : nullptr;
        // Typing joins when it begins where the last step ended: "ab" inserted at 10 ends at 12,
        // so "c" at 12 makes it "abc". Typing over a selection removes text and starts a step of
        // its own, which the following letters then join.
        if (last && kind == EditKind::Typing && last->kind == kind && edit.removed.isEmpty()
            && last->from + last->inserted.size() == from) {
            last->inserted += inserted;
        } else if (last && kind == EditKind::Erasing && last->kind == kind && inserted.isEmpty()
                   && last->inserted.isEmpty() && (to == last->from || from == last->from)) {
            // Backspace removes text just before the last place, Delete just after it. If "c" was
            // erased at 5 and "b" at 4 goes now, to is 5, the removed text becomes "bc" and the
            // step starts at 4. With Delete the start stays and the text is appended.
            last->removed = to == last->from ? edit.removed + last->removed : last->removed + edit.removed;
            last->from = from;
        } else {
            undoStack.push_back(std::move(edit));
        }
        // The redo steps fit the text as it was before this edit, so they cannot be applied any
        // more.
        redoStack.clear();
    }
    apply(from, to, inserted);
    // Cleared again by moveCursor, so typing after a click or an arrow key begins a new undo step.
    mergeTyping = kind == EditKind::Typing || kind == EditKind::Erasing;
}

// The change itself, without any history. It expects from not above to and breaks already
// normalized, keeps the text at the top of the view in place where it can, and leaves the cursor,
// without a selection, behind the inserted text.
void BodyEdit::apply(qsizetype from, qsizetype to, const QString &inserted)
{
    // This has to come before content changes, because the offer still reads its range from the
    // shared body.
    settleSelectionOffer();
    // The removed text is copied only for assistive tools, since for a large deletion the copy is
    // costly.
    const QString removed = QAccessible::isActive() ? body().mid(from, to - from) : QString();
    top = layout.existing(top);
    // A row's place in the layout may not survive the edit, so the top is remembered as an offset
    // in the text.
    qsizetype topAt = content.lineStart(top.line) + layout.fromDisplay(top.line, layout.span(top).start);
    // Text after the edit shifts by the change in length: with the top at 100, replacing 10 to 20
    // by three characters moves it to 93. A top inside the replaced range falls back to its start.
    if (topAt >= to)
        topAt += inserted.size() - (to - from);
    else if (topAt > from)
        topAt = from;

    // The layout is told after the text has changed, and only then can the top row be looked up,
    // as rows and offsets must belong to the same text.
    const BodyText::Change change = content.replace(from, to, inserted);
    layout.textChanged(change, from);
    top = layout.rowOf(topAt, false);
    cursor = anchor = from + inserted.size();
    upstreamCursor = false;
    // A negative value means that no column is remembered; the next vertical move measures it from
    // the cursor.
    wantedX = -1;

    // Sent once text and cursor have their new values, since a screen reader may query the box
    // while it handles the event.
    notifyAccessibility(from, removed, inserted);
    showCursorRow();
    viewport()->update();
    restartBlink();
    updateMicroFocus();
    // Comes last, so that whatever reacts to the signal finds the text, cursor and view in
    // agreement.
    Q_EMIT edited();
}

// Reports a replacement as one update event and a pure removal or insertion as its own kind. The
// cursor event follows in each case, because apply sets the cursor without going through
// moveCursor.
void BodyEdit::notifyAccessibility(qsizetype from, const QString &removed, const QString &inserted)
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
    QAccessibleTextCursorEvent moved(this, int(cursor));
    QAccessible::updateAccessibility(&moved);
}

// Replaces the selection with typed text. A line break is recorded as a separate step, so typing
// "ab", Enter and "cd" takes three undos to take back.
void BodyEdit::typeText(const QString &typed)
{
    const bool breaks = typed.contains(QLatin1Char('\n')) || typed.contains(QLatin1Char('\r'));
    replace(std::min(cursor, anchor), std::max(cursor, anchor), typed, breaks ? EditKind::Other : EditKind::Typing);
}

// Erases the selection if there is one and ignores position then; otherwise erases between the
// cursor and position, which may lie on either side. Backspace at offset 0 passes 0, equal to the
// cursor, and nothing happens.
void BodyEdit::eraseTo(qsizetype position)
{
    commitPreedit();
    if (hasSelection())
        replace(std::min(cursor, anchor), std::max(cursor, anchor), {}, EditKind::Other);
    else if (position != cursor)
        replace(std::min(cursor, position), std::max(cursor, position), {}, EditKind::Erasing);
}

// Text being composed is shown at the cursor, so it is committed where it stands before the cursor
// leaves that place.
void BodyEdit::setCursorPosition(qsizetype position, bool keepAnchor)
{
    commitPreedit();
    moveCursor(position, keepAnchor);
}

// Clamps the position to the text and moves it off the middle of a surrogate pair. For a pair in
// units 4 and 5, position 5 becomes 6 going forward and 4 going back.
qsizetype BodyEdit::outsidePair(qsizetype position, bool forward) const
{
    position = std::clamp<qsizetype>(position, 0, content.size());
    if (position > 0 && position < content.size() && body().at(position).isLowSurrogate()
        && body().at(position - 1).isHighSurrogate())
        position += forward ? 1 : -1;
    return position;
}

void BodyEdit::setSelection(qsizetype anchorAt, qsizetype cursorAt)
{
    commitPreedit();
    select(anchorAt, cursorAt);
}

void BodyEdit::select(qsizetype anchorAt, qsizetype cursorAt)
{
    // An anchor inside a pair is moved away from the cursor, so the pair is selected whole. It is
    // set first because moveCursor with keepAnchor leaves it as it is.
    anchor = outsidePair(anchorAt, anchorAt > cursorAt);
    moveCursor(cursorAt, true);
}

// Where a long line wraps, one offset is both the end of a row and the start of the next; upstream
// chooses the earlier row. Besides placing the cursor, this ends the merging of typing, forgets
// the remembered column, scrolls the cursor into view and informs assistive tools and the input
// method.
void BodyEdit::moveCursor(qsizetype position, bool keepAnchor, bool upstream)
{
    // Never between the halves of a surrogate pair.
    position = outsidePair(position, position > cursor);
    // Taken before the fields change, so that it can be told below whether the selection changed
    // at all.
    const bool selectionBefore = hasSelection();
    const qsizetype anchorBefore = anchor;
    const bool moved = position != cursor || upstream != upstreamCursor;
    cursor = position;
    upstreamCursor = upstream;
    wantedX = -1;
    if (!keepAnchor)
        anchor = cursor;
    mergeTyping = false;
    if (moved && QAccessible::isActive()) {
        QAccessibleTextCursorEvent event(this, int(cursor));
        QAccessible::updateAccessibility(&event);
    }
    // A selection event is due when a selection appears or vanishes, or when one that remains has
    // a moved end. A plain cursor move without a selection sends just the cursor event.
    if ((selectionBefore != hasSelection() || (hasSelection() && (moved || anchor != anchorBefore)))
        && QAccessible::isActive()) {
        QAccessibleTextSelectionEvent selected(this, int(std::min(cursor, anchor)), int(std::max(cursor, anchor)));
        QAccessible::updateAccessibility(&selected);
    }
    showCursorRow();
    viewport()->update();
    restartBlink();
    updateMicroFocus();
}

// --- rows and the view --------------------------------------------------

int BodyEdit::visibleRows() const
{
    // Counts whole rows, and at least one so that paging and scrolling still work in a tiny box.
    // With a height of 100, margins of 4 and rows of 18, 92 / 18 gives 5.
    return std::max(1, int((viewport()->height() - 2 * topMargin()) / layout.rowHeight()));
}

// Qt's margin, unless the box is too low for it around one row: the one row
// is then centred, so that neither its accents nor its descenders are cut.
int BodyEdit::topMargin() const
{
    // A height of 100 with rows of 18 gives 41, cut down to the margin of 4. A height of 20 gives
    // 1 and centres the row, and a box lower than the row gives 0.
    return std::clamp(int(viewport()->height() - std::ceil(layout.rowHeight())) / 2, 0, documentMargin);
}

BodyLayout::Row BodyEdit::cursorRow()
{
    // The rows are made of the displayed text, in which the composed text stands at the cursor.
    // The caret's offset in it is therefore the cursor's place in the line plus preeditCursor.
    if (!layout.preeditText().isEmpty()) {
        const qsizetype line = content.lineOf(cursor);
        return layout.rowOfDisplay(line, cursor - content.lineStart(line) + preeditCursor, false);
    }
    return layout.rowOf(cursor, upstreamCursor);
}

void BodyEdit::updateScrollBar()
{
    // The last row never goes above the bottom of the view. Only rows on
    // screen are looked at: the end of a long line stays unlaid.
    top = layout.existing(top);
    BodyLayout::Row row = top;
    for (int shown = 1; shown < visibleRows(); ++shown) {
        const BodyLayout::Row next = layout.next(row);
        // next returns the row it was given when there is no further one. Here that means the text
        // ends before the view is full, so the view is pulled up to the last full screen.
        if (next == row) {
            top = layout.lastTop(visibleRows());
            break;
        }
        row = next;
    }
    QScrollBar *bar = verticalScrollBar();
    // A change of range or value would signal the scroll area, which would call scrollContentsBy
    // and so come back here.
    const QSignalBlocker blocker(bar);
    const qint64 rows = layout.rowCount();
    // The bar counts rows that can be scrolled past: 120 rows with 5 visible give 0 to 115. The
    // result is limited to what the bar's int can hold.
    bar->setRange(0, int(std::clamp<qint64>(rows - visibleRows(), 0, INT_MAX)));
    bar->setPageStep(visibleRows());
    bar->setSingleStep(1);
    // While the user holds the slider it stays under the pointer, though the index of the top row
    // may differ a little.
    if (!bar->isSliderDown())
        bar->setValue(int(std::min<qint64>(layout.indexOf(top), INT_MAX)));
    // scrollContentsBy compares the bar with this value to learn how far the user has scrolled.
    shownValue = bar->value();
}

// Scrolls no further than needed: a cursor above the view becomes its first row, one below becomes
// its last, and otherwise the view stays. The scroll bar is updated in all three cases.
void BodyEdit::showCursorRow()
{
    top = layout.existing(top);
    const BodyLayout::Row row = cursorRow();
    if (before(row, top)) {
        top = row;
    } else {
        const qint64 below = layout.indexOf(row) - layout.indexOf(top);
        if (below >= visibleRows()) {
            // Steps back from the cursor's row to find the new top. With 5 rows visible and the
            // cursor on row 12, four steps lead to row 8, and rows 8 to 12 are shown.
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
    // The cursor is lent to showCursorRow for a moment and then put back. Assigning the fields
    // directly sends no events and leaves the anchor and undo merging alone.
    const qsizetype keptCursor = cursor;
    const bool keptUpstream = upstreamCursor;
    cursor = std::clamp<qsizetype>(position, 0, content.size());
    upstreamCursor = false;
    showCursorRow();
    cursor = keptCursor;
    upstreamCursor = keptUpstream;
    viewport()->update();
}

void BodyEdit::scrollContentsBy(int, int)
{
    // A few rows are stepped from the top row, which is exact; a jump goes
    // by the counts, which may be estimates.
    const int value = verticalScrollBar()->value();
    // The distance is taken from the value last shown, not from the pixel arguments, because the
    // bar counts rows.
    const qint64 step = qint64(value) - shownValue;
    top = layout.existing(top);
    if (std::abs(step) <= stepLimit) {
        for (qint64 i = 0; i < std::abs(step); ++i)
            top = step > 0 ? layout.next(top) : layout.previous(top);
    } else {
        top = layout.rowAtIndex(value);
    }
    // Corrects a top that leaves the view partly empty, and sets the bar to the real index of the
    // row that was reached.
    updateScrollBar();
    viewport()->update();
    // The cursor's rectangle moved with the rows, and the input method places its window by it.
    updateMicroFocus();
}

void BodyEdit::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    top = layout.existing(top);
    // Has to be read before the width changes: rewrapping gives the rows other contents, while the
    // offset still finds the same text.
    const qsizetype topAt = content.lineStart(top.line) + layout.fromDisplay(top.line, layout.span(top).start);
    // The margin is taken off on both sides; painting and hit testing start at the same left
    // margin.
    layout.setWidth(viewport()->width() - 2 * documentMargin);
    top = layout.rowOf(topAt, false);
    updateScrollBar();
}

void BodyEdit::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // A new font rewraps the text just as a new width does, so the top is saved and found
        // again in the same way.
        top = layout.existing(top);
        const qsizetype topAt = content.lineStart(top.line) + layout.fromDisplay(top.line, layout.span(top).start);
        layout.setFont(font(), viewport());
        top = layout.rowOf(topAt, false);
        updateScrollBar();
        viewport()->update();
    } else if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ActivationChange
               || event->type() == QEvent::PaletteChange) {
        // These events change the colours and not the rows, so a repaint is enough.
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
    // The selection is drawn as a format laid over the row, in the colours for a disabled, active
    // or inactive window.
    selected.setBackground(colors.brush(group, QPalette::Highlight));
    selected.setForeground(colors.brush(group, QPalette::HighlightedText));

    const qsizetype selectionFrom = std::min(cursor, anchor);
    const qsizetype selectionTo = std::max(cursor, anchor);
    // While text is being composed the input method may ask for a hidden caret, which counts here
    // in addition to the blink.
    const bool drawCursor = hasFocus() && cursorShown && isEnabled()
                            && (layout.preeditText().isEmpty() || preeditCursorVisible);
    const BodyLayout::Row caret = cursorRow();
    const bool dropping = dropCaret >= 0;
    const BodyLayout::Row dropRow = dropping ? layout.rowOf(dropCaret, false) : BodyLayout::Row{};
    // No line has the number -1, so without composed text the format step in the loop is skipped
    // for each row.
    const qsizetype preeditLine = layout.preeditText().isEmpty() ? -1 : content.lineOf(cursor);
    const qsizetype preeditAt = preeditLine < 0 ? 0 : cursor - content.lineStart(preeditLine);

    top = layout.existing(top);
    const QPoint origin(documentMargin, topMargin());
    const int bottom = event->rect().bottom();
    BodyLayout::Row row = top;
    for (int index = 0;; ++index) {
        const qreal y = origin.y() + index * layout.rowHeight();
        if (y > bottom)
            break;
        const qsizetype lineStart = content.lineStart(row.line);
        const BodyLayout::Span extent = layout.span(row);
        QList<QTextLayout::FormatRange> formats;
        if (row.line == preeditLine) {
            // Formats count from the start of the composed text, a row from its own start. With
            // the text at 10, a format at 2 of length 6 covers 12 to 18; a row from 0 to 15 gets
            // 12 to 15, a length of 3.
            for (const QTextLayout::FormatRange &format : preeditFormats) {
                const qsizetype from = std::max(extent.start, preeditAt + format.start);
                const qsizetype to = std::min(extent.end, preeditAt + format.start + format.length);
                if (from < to)
                    formats.append({int(from - extent.start), int(to - from), format.format});
            }
        }
        const auto rowLayout = layout.rowLayout(row, formats);
        // Rows above the damaged area are still walked, as the height follows from the count, but
        // they are not drawn.
        if (y + layout.rowHeight() > event->rect().top()) {
            QList<QTextLayout::FormatRange> selections;
            // The selection is cut to the row in offsets of the line and then converted for
            // display, where composed text takes up room. For a line starting at 100 and a
            // selection from 105 to 130, a row holding 0 to 20 is selected from 5 to 20.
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
                // The break has no glyph, so the mark is drawn beyond the end of the text, which
                // in a right-to-left line is to the left.
                const qreal x = line.cursorToX(int(extent.end - extent.start));
                const qreal space = QFontMetricsF(font(), viewport()).horizontalAdvance(QLatin1Char(' '));
                const bool rightToLeft = layout.direction(row.line) == Qt::RightToLeft;
                painter.fillRect(QRectF(origin.x() + (rightToLeft ? x - space : x), y, space, layout.rowHeight()),
                                 selected.background());
            }
            // While something is dragged over the box, a second caret shows where it would be
            // dropped; the text cursor keeps its own.
            if (dropping && dropRow == row)
                rowLayout->drawCursor(&painter, QPointF(origin.x(), y),
                                      int(layout.toDisplay(row.line, dropCaret - lineStart) - extent.start), 1);
            if (drawCursor && row == caret) {
                // During composition the caret stands inside the composed text, at a place that
                // has no offset in the body.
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
    // Here row is the last one reached, so the lines named run from the top of the view to the
    // lowest one painted. The layout may let others go, which is why the top passes through
    // existing before it is used elsewhere.
    layout.keepOnly(top.line, row.line);
}

// The character's cell, or the caret's line before it when `caret`.
QRect BodyEdit::cell(qsizetype position, bool caret)
{
    position = std::clamp<qsizetype>(position, 0, content.size());
    const qsizetype line = content.lineOf(position);
    qsizetype at = layout.toDisplay(line, position - content.lineStart(line));
    // At the cursor the composed text comes first on screen, so the place moves on by the part of
    // it that lies before the caret.
    if (position == cursor && !layout.preeditText().isEmpty())
        at += preeditCursor;
    // Only the cursor's own position can belong to the earlier of two rows; other positions are
    // measured in the row they begin.
    const bool upstream = position == cursor && upstreamCursor && layout.preeditText().isEmpty();
    const BodyLayout::Row row = layout.rowOfDisplay(line, at, upstream);
    const BodyLayout::Span extent = layout.span(row);
    const auto rowLayout = layout.rowLayout(row);
    const QTextLine text = rowLayout->lineAt(0);
    const int offset = int(at - extent.start);
    const qreal x = text.cursorToX(offset);
    // At the end of the row there is no next character, so the cell is one pixel wide, like the
    // caret.
    const qreal next = !caret && offset < text.textLength() ? text.cursorToX(offset + 1) : x + 1;
    // Counted from the top row, so a position above the view gets a negative height and one below
    // it a height beyond the view.
    const qreal y = topMargin() + qreal(layout.indexOf(row) - layout.indexOf(top)) * layout.rowHeight();
    // In right-to-left text the next edge lies to the left: with x at 30 and next at 22 the cell
    // starts at 22 and is 8 wide. The smaller edge and the absolute difference cover both
    // directions.
    return QRectF(documentMargin + std::min(x, next), y, std::max<qreal>(1, std::abs(next - x)), layout.rowHeight())
        .toAlignedRect();
}

QRect BodyEdit::characterRect(qsizetype position)
{
    return cell(position, false);
}

QRect BodyEdit::caretRect(qsizetype position)
{
    return cell(position, true);
}

std::pair<qsizetype, qsizetype> BodyEdit::rowBounds(qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, content.size());
    const BodyLayout::Row row = layout.rowOf(position, false);
    const BodyLayout::Span extent = layout.span(row);
    const qsizetype lineStart = content.lineStart(row.line);
    qsizetype end = lineStart + layout.fromDisplay(row.line, extent.end);
    // The break belongs to the last row of its line, except in the last line, which has none. For
    // "abc" and a break starting at 10, the bounds are 10 and 14.
    if (layout.isLastOfLine(row) && row.line + 1 < content.lineCount())
        ++end;
    return {lineStart + layout.fromDisplay(row.line, extent.start), end};
}

// Turns a horizontal place, measured from the left edge of the text, into the nearest offset. At
// the end of a wrapped row that offset also begins the next row, and upstream then tells the
// caller to keep the cursor on this one.
qsizetype BodyEdit::positionInRow(const BodyLayout::Row &row, qreal x, bool *upstream)
{
    const BodyLayout::Span extent = layout.span(row);
    const auto rowLayout = layout.rowLayout(row);
    const int offset = rowLayout->lineAt(0).xToCursor(x);
    *upstream = offset == extent.end - extent.start && offset > 0 && !layout.isLastOfLine(row);
    return content.lineStart(row.line) + layout.fromDisplay(row.line, extent.start + offset);
}

// The character whose cell holds `point`, or the last of its row when the
// point is past the row's text; `onIt` tells which.
qsizetype BodyEdit::characterAt(QPoint point, bool *onIt)
{
    *onIt = false;
    const std::optional<BodyLayout::Row> found = rowAtHeight(point.y());
    // Above or below all rows there is no character to be on, so the nearest end of the text is
    // returned and onIt stays false.
    if (!found)
        return positionAt(point);
    const BodyLayout::Row row = *found;
    const BodyLayout::Span extent = layout.span(row);
    // An empty row has no character, and the clamp further down needs at least one.
    if (extent.end == extent.start)
        return content.lineStart(row.line) + layout.fromDisplay(row.line, extent.start);
    const auto rowLayout = layout.rowLayout(row);
    const QTextLine line = rowLayout->lineAt(0);
    const qreal x = point.x() - documentMargin;
    // CursorOnCharacter asks for the character under x, where the plain call in positionInRow
    // gives the closest gap between two characters.
    int offset = line.xToCursor(x, QTextLine::CursorOnCharacter);
    offset = std::clamp(offset, 0, int(extent.end - extent.start) - 1);
    const qreal from = line.cursorToX(offset);
    const qreal to = line.cursorToX(offset + 1);
    *onIt = std::min(from, to) <= x && x < std::max(from, to);
    return content.lineStart(row.line) + layout.fromDisplay(row.line, extent.start + offset);
}

// The row at height `y`, if there is one: above the first row and below the
// last there is none.
std::optional<BodyLayout::Row> BodyEdit::rowAtHeight(int y)
{
    top = layout.existing(top);
    BodyLayout::Row row = top;
    // The margins belong to the rows next to them.
    int rows = int(std::floor(double(y - topMargin()) / layout.rowHeight()));
    // With a margin of 4, y = 2 gives -1 after rounding down and is raised to the top row. A
    // negative y stays negative, so a pointer above the view finds the rows that are scrolled out.
    if (y >= 0)
        rows = std::max(0, rows);
    for (; rows > 0; --rows) {
        const BodyLayout::Row next = layout.next(row);
        if (next == row)
            return std::nullopt;
        row = next;
    }
    // The count runs up to zero, going back one row at a time; a row that is its own predecessor
    // is the first of the text.
    for (; rows < 0; ++rows) {
        const BodyLayout::Row previous = layout.previous(row);
        if (previous == row)
            return std::nullopt;
        row = previous;
    }
    return row;
}

qsizetype BodyEdit::positionAt(QPoint point, bool *upstreamOut)
{
    bool upstream = false;
    if (upstreamOut)
        *upstreamOut = false;
    const std::optional<BodyLayout::Row> row = rowAtHeight(point.y());
    // Above the first row this is the start of the text and below the last one its end, so
    // dragging past either end selects up to it.
    if (!row)
        return point.y() < topMargin() ? 0 : content.size();
    const qsizetype position = positionInRow(*row, point.x() - documentMargin, &upstream);
    if (upstreamOut)
        *upstreamOut = upstream;
    return position;
}

qreal BodyEdit::cursorX()
{
    const BodyLayout::Row row = cursorRow();
    const BodyLayout::Span extent = layout.span(row);
    const qsizetype at = layout.toDisplay(row.line, cursor - content.lineStart(row.line));
    return layout.rowLayout(row)->lineAt(0).cursorToX(int(at - extent.start));
}

void BodyEdit::verticalMove(qsizetype rows, bool keepAnchor)
{
    // The column is measured at the first of several vertical moves and kept for the following
    // ones, so passing through a short row does not lose it.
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
    bool upstream = false;
    const qsizetype position = positionInRow(row, x, &upstream);
    // A cursor that cannot go further is left alone, with its anchor too: Down in the last row
    // does not jump to the end of the text.
    if (row != cursorRow())
        moveCursor(position, keepAnchor, upstream);
    // moveCursor has just forgotten the column, so it is put back for the next vertical move.
    wantedX = x;
}

qsizetype BodyEdit::rowStartOrEnd(bool end, bool *upstream)
{
    const BodyLayout::Row row = cursorRow();
    const BodyLayout::Span extent = layout.span(row);
    *upstream = end && !layout.isLastOfLine(row) && extent.end > extent.start;
    // As in Qt's box, the end of a row broken after a space is before it.
    if (*upstream && layout.displayText(row.line, extent.end - 1, 1).at(0).isSpace()) {
        *upstream = false;
        // In a wrapped row "hello " from 0 to 6 this gives 5. The end, 6, is also where the next
        // row starts, and an offset before the space needs no upstream mark.
        return content.lineStart(row.line) + layout.fromDisplay(row.line, extent.end - 1);
    }
    return content.lineStart(row.line) + layout.fromDisplay(row.line, end ? extent.end : extent.start);
}

// Word and character moves look at the text near the cursor only, with Qt's
// rules for where a cursor may stand.
qsizetype BodyEdit::nextPosition(qsizetype position, QTextLayout::CursorMode mode) const
{
    const qsizetype line = content.lineOf(position);
    const qsizetype start = content.lineStart(line);
    const qsizetype end = content.lineEnd(line);
    // At the end of a line the next step is over the break, which is one unit. In the last line
    // the position stays, and callers see no movement.
    if (position >= end)
        return line + 1 < content.lineCount() ? position + 1 : position;
    // The piece around the position keeps a step cheap in a very long line. At 5000 it runs from
    // 3976 to 6024, cut to the line.
    qsizetype from = std::max(start, position - nearby);
    // A piece must not begin with half a pair, or its first character would be read as broken.
    if (from > start && body().at(from).isLowSurrogate())
        --from;
    const qsizetype to = std::min(end, position + nearby);
    QTextLayout around(body().mid(from, to - from));
    // The temporary layout counts from the start of the piece, so the offset is shifted on the way
    // in and on the way out.
    return from + around.nextCursorPosition(int(position - from), mode);
}

qsizetype BodyEdit::previousPosition(qsizetype position, QTextLayout::CursorMode mode) const
{
    const qsizetype line = content.lineOf(position);
    const qsizetype start = content.lineStart(line);
    const qsizetype end = content.lineEnd(line);
    // At the start of a line the step back goes over the preceding break, and in the first line
    // the position stays.
    if (position <= start)
        return line > 0 ? position - 1 : position;
    qsizetype from = std::max(start, position - nearby);
    if (from > start && body().at(from).isLowSurrogate())
        --from;
    // Text after the position is included as well, so that a character made of several units is
    // seen whole.
    const qsizetype to = std::min(end, position + nearby);
    QTextLayout around(body().mid(from, to - from));
    return from + around.previousCursorPosition(int(position - from), mode);
}

std::pair<qsizetype, qsizetype> BodyEdit::wordAt(qsizetype position) const
{
    const qsizetype line = content.lineOf(position);
    const qsizetype start = content.lineStart(line);
    const qsizetype end = content.lineEnd(line);
    const qsizetype from = outsidePair(std::max(start, position - nearby), false);
    const QString around = body().mid(from, std::min(end, position + nearby) - from);
    // The word that holds the character at `position`.
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, around);
    words.setPosition(int(position - from));
    // A position on a boundary starts the word itself. In "foo bar" the boundaries are 0, 3, 4 and
    // 7, so position 5 gives 4 to 7, while position 3 gives just the space.
    qsizetype wordStart = words.isAtBoundary() ? words.position() : words.toPreviousBoundary();
    words.setPosition(int(position - from));
    // At the end of the line no character follows, so the word ends at the position itself. The
    // finder's position is set again above because the search for the start may have moved it.
    qsizetype wordEnd = position < end ? words.toNextBoundary() : position - from;
    // The finder answers -1 when it meets no boundary; the word then reaches to the edge of the
    // piece.
    if (wordEnd < 0)
        wordEnd = around.size();
    if (wordStart < 0)
        wordStart = 0;
    return {from + wordStart, from + wordEnd};
}

// The break is part of the line, so a triple click and delete removes the line whole. The last
// line has none to include.
std::pair<qsizetype, qsizetype> BodyEdit::lineAt(qsizetype position) const
{
    const qsizetype line = content.lineOf(position);
    const qsizetype end = content.lineEnd(line);
    return {content.lineStart(line), line + 1 < content.lineCount() ? end + 1 : end};
}

// From the word or line first clicked to the one under `point`.
void BodyEdit::extendByUnit(QPoint point)
{
    bool onIt = false;
    const qsizetype position = characterAt(point, &onIt);
    const auto [from, to] = unit == Unit::Words ? wordAt(position) : lineAt(position);
    // The unit first clicked stays selected whichever way the pointer goes. With it at 10 to 15, a
    // word at 2 to 6 gives anchor 15 and cursor 2, and a word at 20 to 25 gives anchor 10 and
    // cursor 25.
    if (from < firstUnit.first)
        select(firstUnit.second, from);
    else
        select(firstUnit.first, std::max(to, firstUnit.second));
}

// --- keys ----------------------------------------------------------------

bool BodyEdit::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // The box's own keys win over any shortcut, as in Qt's text boxes.
        auto *key = static_cast<QKeyEvent *>(event);
        static constexpr QKeySequence::StandardKey own[] = {
            QKeySequence::Copy,          QKeySequence::Paste,         QKeySequence::Cut,
            QKeySequence::Undo,          QKeySequence::Redo,          QKeySequence::SelectAll,
            QKeySequence::Delete,        QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord,
            QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord, QKeySequence::MoveToStartOfDocument,
            QKeySequence::MoveToEndOfDocument, QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord,
            QKeySequence::SelectStartOfDocument, QKeySequence::SelectEndOfDocument};
        for (QKeySequence::StandardKey standard : own) {
            if (key->matches(standard)) {
                event->accept();
                return true;
            }
        }
        // Printable keys without Ctrl or Meta are claimed too, so a single-letter shortcut of the
        // window does not swallow typing. Accepting the event makes Qt deliver it as an ordinary
        // key press.
        if (!key->text().isEmpty() && key->text().at(0).isPrint()
            && !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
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

// Returns whether the key was used; keyPressEvent hands the others to the base class. The tests
// run in order and the first match wins, with typed text tried last.
bool BodyEdit::handleKey(QKeyEvent *e)
{
    using Key = QKeySequence;
    const qsizetype start = std::min(cursor, anchor);
    const qsizetype end = std::max(cursor, anchor);
    const bool rightToLeft = layout.direction(content.lineOf(cursor)) == Qt::RightToLeft;

    if (e->matches(Key::SelectAll)) {
        selectAll();
    } else if (e->matches(Key::Undo)) {
        undo();
    } else if (e->matches(Key::Redo)) {
        redo();
    } else if (e->matches(Key::Cut)) {
        cut();
    } else if (e->matches(Key::Copy)) {
        copy();
    } else if (e->matches(Key::Paste)) {
        paste();
    } else if (e->key() == Qt::Key_Backspace && !(e->modifiers() & ~Qt::ShiftModifier)) {
        // Backspace takes one code point, not a whole visible character: after a letter with a
        // combining accent it removes the accent alone. A surrogate pair goes as one. Delete,
        // below, uses the cursor stops of the layout.
        qsizetype previous = cursor > 0 ? cursor - 1 : 0;
        if (previous > 0 && body().at(previous).isLowSurrogate() && body().at(previous - 1).isHighSurrogate())
            --previous;
        eraseTo(previous);
    } else if (e->matches(Key::Delete)) {
        eraseTo(nextPosition(cursor, QTextLayout::SkipCharacters));
    } else if (e->matches(Key::DeleteEndOfWord)) {
        eraseTo(nextPosition(cursor, QTextLayout::SkipWords));
    } else if (e->matches(Key::DeleteStartOfWord)) {
        eraseTo(previousPosition(cursor, QTextLayout::SkipWords));
    } else if (e->matches(Key::InsertParagraphSeparator) || e->matches(Key::InsertLineSeparator)) {
        typeText(QStringLiteral("\n"));
    } else {
        struct Move {
            Key::StandardKey key;
            Key::StandardKey select;
        };
        // Returns 1 for a plain move, 2 for the selecting form and 0 for neither; 2 later becomes
        // keepAnchor.
        const auto moved = [&](Key::StandardKey key, Key::StandardKey select) {
            if (e->matches(key))
                return 1;
            return e->matches(select) ? 2 : 0;
        };
        int how = 0;
        if ((how = moved(Key::MoveToNextChar, Key::SelectNextChar))) {
            // A plain arrow with a selection goes to the edge of it on the arrow's side and no
            // further. In a right-to-left line that side is the other end in text order, as with
            // the single steps.
            const bool collapse = how == 1 && hasSelection();
            moveCursor(collapse ? (rightToLeft ? start : end)
                                : (rightToLeft ? previousPosition(cursor, QTextLayout::SkipCharacters)
                                               : nextPosition(cursor, QTextLayout::SkipCharacters)),
                       how == 2);
        } else if ((how = moved(Key::MoveToPreviousChar, Key::SelectPreviousChar))) {
            const bool collapse = how == 1 && hasSelection();
            moveCursor(collapse ? (rightToLeft ? end : start)
                                : (rightToLeft ? nextPosition(cursor, QTextLayout::SkipCharacters)
                                               : previousPosition(cursor, QTextLayout::SkipCharacters)),
                       how == 2);
        } else if ((how = moved(Key::MoveToNextWord, Key::SelectNextWord))) {
            moveCursor(rightToLeft ? previousPosition(cursor, QTextLayout::SkipWords)
                                   : nextPosition(cursor, QTextLayout::SkipWords),
                       how == 2);
        } else if ((how = moved(Key::MoveToPreviousWord, Key::SelectPreviousWord))) {
            moveCursor(rightToLeft ? nextPosition(cursor, QTextLayout::SkipWords)
                                   : previousPosition(cursor, QTextLayout::SkipWords),
                       how == 2);
        } else if ((how = moved(Key::MoveToStartOfLine, Key::SelectStartOfLine))) {
            bool upstream = false;
            // These keys stop at the display row, while the block keys further down go to the ends
            // of the whole line.
            moveCursor(rowStartOrEnd(false, &upstream), how == 2, upstream);
        } else if ((how = moved(Key::MoveToEndOfLine, Key::SelectEndOfLine))) {
            bool upstream = false;
            moveCursor(rowStartOrEnd(true, &upstream), how == 2, upstream);
        } else if ((how = moved(Key::MoveToStartOfBlock, Key::SelectStartOfBlock))) {
            moveCursor(content.lineStart(content.lineOf(cursor)), how == 2);
        } else if ((how = moved(Key::MoveToEndOfBlock, Key::SelectEndOfBlock))) {
            moveCursor(content.lineEnd(content.lineOf(cursor)), how == 2);
        } else if ((how = moved(Key::MoveToStartOfDocument, Key::SelectStartOfDocument))) {
            moveCursor(0, how == 2);
        } else if ((how = moved(Key::MoveToEndOfDocument, Key::SelectEndOfDocument))) {
            moveCursor(content.size(), how == 2);
        } else if ((how = moved(Key::MoveToNextLine, Key::SelectNextLine))
                   || (how = moved(Key::MoveToPreviousLine, Key::SelectPreviousLine))) {
            const bool down = e->matches(Key::MoveToNextLine) || e->matches(Key::SelectNextLine);
            verticalMove(down ? 1 : -1, how == 2);
        } else if ((how = moved(Key::MoveToNextPage, Key::SelectNextPage))
                   || (how = moved(Key::MoveToPreviousPage, Key::SelectPreviousPage))) {
            const bool down = e->matches(Key::MoveToNextPage) || e->matches(Key::SelectNextPage);
            // The view and the cursor go a page each: the cursor keeps its row
            // on screen.
            const int rows = visibleRows();
            // At either end of the text the steps give the same row again, so the loop cannot run
            // past it.
            for (int i = 0; i < rows; ++i)
                top = down ? layout.next(top) : layout.previous(top);
            verticalMove(down ? rows : -rows, how == 2);
            // verticalMove leaves the cursor alone when it is already in the first or last row,
            // and then nothing else would settle the new top and the scroll bar.
            showCursorRow();
            viewport()->update();
        } else {
            // A key without printable text, or with Ctrl or Meta held, is not used here and goes
            // on to the base class.
            const QString typed = e->text();
            if (typed.isEmpty() || !typed.at(0).isPrint() || (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
                return false;
            typeText(typed);
            return true;
        }
        // The primary selection is offered after moves that extend it; copying with Ctrl+C uses
        // the other clipboard.
        if (how == 2)
            offerSelection();
    }
    return true;
}

// --- the input method ----------------------------------------------------

void BodyEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Each event brings the composed text anew, so the old one is taken out first, and the edits
    // below work on a layout that shows the body alone.
    layout.setPreedit(cursor, {});
    preeditFormats.clear();
    const qsizetype line = content.lineOf(cursor);
    // Selection attributes count from the start of the surrounding text, so this has to match the
    // start that inputMethodQuery reports. It is fixed here, before the commit moves the cursor.
    const qsizetype base = content.lineLength(line) <= 2 * nearby ? content.lineStart(line)
                                                                   : std::max(content.lineStart(line), cursor - nearby);
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        if (hasSelection()) {
            // Committed text takes the place of a selection, and the replacement range of the
            // event is then not used.
            typeText(event->commitString());
        } else {
            // The range counts from the cursor: at 10, a start of -3 and a length of 3 replace 7
            // to 10. The clamps keep an input method with an outdated idea of the text inside it.
            const qsizetype from = std::clamp<qsizetype>(cursor + event->replacementStart(), 0, content.size());
            const qsizetype to = std::clamp<qsizetype>(from + event->replacementLength(), from, content.size());
            replace(from, to, event->commitString(), EditKind::Typing);
        }
    }
    // As in Qt's text boxes, composing over a selection replaces it.
    if (!event->preeditString().isEmpty() && hasSelection())
        replace(std::min(cursor, anchor), std::max(cursor, anchor), {}, EditKind::Typing);
    // Without a cursor attribute the caret stands visibly behind the composed text.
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
            // The input method can select in the body only when it composes nothing, as the cursor
            // marks the place of the composed text.
            select(base + attribute.start, base + attribute.start + attribute.length);
        }
    }
    // The attribute is taken as it comes, so it is limited here to the composed text before rows
    // are computed from it.
    preeditCursor = std::clamp(preeditCursor, 0, int(event->preeditString().size()));
    // Set after the edits above, because they move the cursor to where the composed text belongs.
    layout.setPreedit(cursor, event->preeditString());
    event->accept();
    showCursorRow();
    viewport()->update();
    updateMicroFocus();
}

void BodyEdit::commitPreedit()
{
    if (layout.preeditText().isEmpty())
        return;
    // An input method that answers at once does so through inputMethodEvent, which puts the text
    // into the body and leaves the layout's composed text empty.
    QGuiApplication::inputMethod()->commit();
    // An input method that does not answer the commit at once loses nothing.
    const QString left = layout.preeditText();
    if (!left.isEmpty()) {
        // Removed from the layout before it is typed, or it would be shown twice, once as body and
        // once as composed text.
        layout.setPreedit(cursor, {});
        preeditFormats.clear();
        typeText(left);
        // The text is in the body now, so the input method is told to forget it and not to commit
        // it a second time.
        QGuiApplication::inputMethod()->reset();
    }
}

QVariant BodyEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Finding a rectangle may lay out rows, which changes the layout but not the text.
    auto *self = const_cast<BodyEdit *>(this);
    const qsizetype line = content.lineOf(cursor);
    const qsizetype lineStart = content.lineStart(line);
    const qsizetype lineEnd = content.lineEnd(line);
    // A line of up to 2048 units is given whole; in a longer one the input method sees 1024 on
    // either side of the cursor. The positions below count from the start of that same piece.
    const bool shortLine = lineEnd - lineStart <= 2 * nearby;
    const qsizetype from = shortLine ? lineStart : std::max(lineStart, cursor - nearby);
    const qsizetype to = shortLine ? lineEnd : std::min(lineEnd, cursor + nearby);
    // Rectangles are computed in the viewport and are wanted in the box's own coordinates.
    const QPoint offset = viewport()->pos();
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled();
    case Qt::ImCursorRectangle:
        return self->caretRect(cursor).translated(offset);
    case Qt::ImAnchorRectangle:
        return self->caretRect(anchor).translated(offset);
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(cursor - from);
    case Qt::ImAnchorPosition:
        // The anchor may lie in another line or outside the piece; it is then reported at the
        // nearest edge.
        return int(std::clamp(anchor, from, to) - from);
    case Qt::ImAbsolutePosition:
        return qlonglong(cursor);
    case Qt::ImSurroundingText:
        return body().mid(from, to - from);
    case Qt::ImTextBeforeCursor:
        return body().mid(from, cursor - from);
    case Qt::ImTextAfterCursor:
        return body().mid(cursor, to - cursor);
    case Qt::ImCurrentSelection:
        // A very large selection is reported as empty instead of being copied for each query.
        return std::abs(cursor - anchor) < undoLimit ? selectedText() : QString();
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
    if (event->button() != Qt::LeftButton) {
        // A right click keeps an existing selection for the menu to act on; without one the cursor
        // goes to the click.
        if (event->button() == Qt::RightButton && !hasSelection())
            moveCursor(positionAt(point), false);
        return;
    }
    unit = Unit::Characters;
    bool upstream = false;
    const qsizetype position = positionAt(point, &upstream);
    // The timer runs from a double click on, so a press that comes soon enough and close enough to
    // it is the third click and selects the line.
    if (tripleClickTimer.isActive()
        && (point - tripleClickPoint).manhattanLength() < QApplication::startDragDistance()) {
        unit = Unit::Lines;
        firstUnit = lineAt(position);
        select(firstUnit.first, firstUnit.second);
        tripleClickTimer.stop();
    } else if (!(event->modifiers() & Qt::ShiftModifier) && hasSelection() && pressedOnSelection(point)) {
        // A press on the selected text may begin a drag of it.
        dragPending = true;
        pressPoint = point;
        // The selection has to survive the press to be draggable. What it becomes is decided by
        // the next move or by the release.
        return;
    } else {
        // With Shift the anchor stays, and the click extends the selection.
        moveCursor(position, event->modifiers() & Qt::ShiftModifier, upstream);
    }
    selecting = true;
}

void BodyEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        // Qt sends this event in place of the second press, so for other buttons it is treated as
        // the press it replaces.
        mousePressEvent(event);
        return;
    }
    commitPreedit();
    dragPending = false;
    tripleClickPoint = event->position().toPoint();
    tripleClickTimer.start(QApplication::doubleClickInterval(), this);
    unit = Unit::Words;
    bool onIt = false;
    // This word is kept as the fixed part for extendByUnit while the button stays down.
    firstUnit = wordAt(characterAt(tripleClickPoint, &onIt));
    select(firstUnit.first, firstUnit.second);
    selecting = true;
}

void BodyEdit::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (dragPending && (event->buttons() & Qt::LeftButton)) {
        // Small movements of the hand do not start a drag, so a click into the selection remains
        // possible.
        if ((point - pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
            dragPending = false;
            startDrag();
        }
        return;
    }
    if (!selecting || !(event->buttons() & Qt::LeftButton))
        return;
    const QRect inside = viewport()->rect();
    // Beyond the top or bottom edge a timer scrolls on, since a pointer held still sends no
    // further events.
    if (point.y() < inside.top() || point.y() > inside.bottom()) {
        if (!dragScrollTimer.isActive())
            dragScrollTimer.start(50, this);
    } else {
        dragScrollTimer.stop();
    }
    // The height is limited to the view so that the timer sets the pace of scrolling and not the
    // distance of the pointer.
    const QPoint clamped(point.x(), std::clamp(point.y(), inside.top(), inside.bottom()));
    bool upstream = false;
    const qsizetype position = positionAt(clamped, &upstream);
    if (unit == Unit::Characters)
        moveCursor(position, true, upstream);
    else
        extendByUnit(clamped);
}

void BodyEdit::mouseReleaseEvent(QMouseEvent *event)
{
    dragScrollTimer.stop();
    if (event->button() == Qt::LeftButton && dragPending) {
        // Pressed in the selection and let go in place: a plain click.
        dragPending = false;
        bool upstream = false;
        const qsizetype position = positionAt(pressPoint, &upstream);
        moveCursor(position, false, upstream);
    } else if (event->button() == Qt::LeftButton) {
        selecting = false;
        // The selection is offered once at the end of the gesture and not for each step of it.
        offerSelection();
    } else if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        // The cursor goes to the click first, as a middle click pastes where the pointer is; this
        // also clears the selection, so the paste replaces nothing.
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
        // The pointer is asked for directly, because the timer also fires when no mouse event has
        // come in.
        const QPoint point = viewport()->mapFromGlobal(QCursor::pos());
        const bool up = point.y() < 0;
        top = up ? layout.previous(top) : layout.next(top);
        updateScrollBar();
        // The selection follows to the edge row that has just been scrolled in.
        const QPoint edge(point.x(), up ? 0 : viewport()->height() - 1);
        if (unit == Unit::Characters)
            moveCursor(positionAt(edge), true);
        else
            extendByUnit(edge);
    } else if (event->timerId() == dropScrollTimer.timerId()) {
        top = dropPoint.y() < viewport()->height() / 2 ? layout.previous(top) : layout.next(top);
        updateScrollBar();
        // The rows have moved under a resting pointer, so the place for the drop is looked up
        // again.
        dropCaret = positionAt(dropPoint);
        viewport()->update();
    } else if (event->timerId() == tripleClickTimer.timerId()) {
        // The time for a third click is over, and the next press counts as a first one.
        tripleClickTimer.stop();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

// --- focus, the blink, the clipboards and the menu -----------------------

void BodyEdit::restartBlink()
{
    // The caret is shown at once after each move or edit, so it does not vanish while the user
    // types.
    cursorShown = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // The flash time covers one on and one off phase, so 1000 ms toggles every 500. A time below
    // 2, such as 0 for no blinking, leaves the caret steady.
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
    // A popup such as the context menu takes the focus just for a moment, so the composed text is
    // left as it is.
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
    selectionOffer = new SelectionOffer(body(), std::min(cursor, anchor), std::max(cursor, anchor));
    // The clipboard owns the offer from here on; the pointer is kept to settle it before the next
    // change of the text.
    clipboard->setMimeData(selectionOffer, QClipboard::Selection);
}

void BodyEdit::settleSelectionOffer()
{
    if (!selectionOffer)
        return;
    // A selection too large to copy is withdrawn, since its offsets would no longer fit the
    // changed body.
    if (!selectionOffer->settle())
        QGuiApplication::clipboard()->clear(QClipboard::Selection);
    // A settled offer no longer depends on the body, so later edits need not look at it again.
    selectionOffer = nullptr;
}

bool BodyEdit::pressedOnSelection(QPoint point)
{
    bool onIt = false;
    const qsizetype at = characterAt(point, &onIt);
    // The point has to be on a character of the selection; a press in the space past the end of a
    // row is an ordinary click. The upper end is excluded because it names the character after the
    // selection.
    return onIt && std::min(cursor, anchor) <= at && at < std::max(cursor, anchor);
}

void BodyEdit::startDrag()
{
    auto *data = new QMimeData;
    data->setText(selectedText());
    // Qt deletes the drag once it is over, even if the box goes first.
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    // Set by dropEvent when the text lands in this same box, which has then already moved it.
    droppedOnItself = false;
    // exec runs an event loop until the drag ends, and the box may be deleted in that time.
    // Members must not be used after it before this has been checked.
    const QPointer<BodyEdit> alive(this);
    const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    if (!alive)
        return;
    // Moved into another program: the text leaves this one.
    if (done == Qt::MoveAction && !droppedOnItself && hasSelection())
        replace(std::min(cursor, anchor), std::max(cursor, anchor), {}, EditKind::Other);
}

void BodyEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The entering event is handled as the first move, so the drop caret shows at once.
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
        // A running timer is not started again, or a pointer that keeps moving would put the next
        // scroll off over and over.
        if (!dropScrollTimer.isActive())
            dropScrollTimer.start(100, this);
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
    QString text = offeredText(event->mimeData());
    // Looked up after the commit, which may have inserted text and shifted what lies under the
    // pointer.
    qsizetype at = positionAt(event->position().toPoint());
    if (text.isEmpty()) {
        event->ignore();
        return;
    }
    // replace normalizes as well, but the length is needed below to select what was inserted, and
    // CR LF would count one too many.
    BodyText::normalizeBreaks(text);
    if (event->source() == this && event->dropAction() == Qt::MoveAction && hasSelection()) {
        // Moved within the box: one edit from the first place to the last,
        // so one undo puts it back; onto itself, nothing changes.
        const qsizetype from = std::min(cursor, anchor);
        const qsizetype to = std::max(cursor, anchor);
        // Set even when the text is dropped onto itself, so that startDrag does not delete it
        // after a move that changed nothing.
        droppedOnItself = true;
        event->acceptProposedAction();
        if (from <= at && at <= to)
            return;
        const QString moved = body().mid(from, to - from);
        if (at < from) {
            // Moving "ef" in "abcdef" to 1 replaces 1 to 6 with "ef" and "bcd", giving "aefbcd"
            // with 1 to 3 selected.
            replace(at, to, moved + body().mid(at, from - at), EditKind::Move);
            select(at, at + moved.size());
        } else {
            // Moving "bc" in "abcdef" to 5 replaces 1 to 5 with "de" and "bc", giving "adebcf".
            // The moved text now ends at 5, so 3 to 5 is selected.
            replace(from, at, body().mid(to, at - to) + moved, EditKind::Move);
            select(at - moved.size(), at);
        }
        setFocus(Qt::MouseFocusReason);
        return;
    }
    // An undo step records the cursor from before the edit, so moving it first makes undo return
    // to the place of the drop.
    moveCursor(at, false);
    replace(at, at, text, EditKind::Other);
    select(at, at + text.size());
    event->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
}

void BodyEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPoint at = event->globalPos();
    // A menu opened by key has no meaningful pointer position and appears below the caret.
    if (event->reason() == QContextMenuEvent::Keyboard)
        at = viewport()->mapToGlobal(caretRect(cursor).bottomLeft());
    // popup returns while the menu is still open, so the menu deletes itself when it closes.
    menu->popup(at);
}

QMenu *BodyEdit::createContextMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("bodyMenu"));
    // slot may be a member function or a lambda. The enabled state is read once, when the menu is
    // built.
    const auto add = [&](const char *text, QKeySequence::StandardKey key, bool enabled, auto slot) {
        QAction *action = menu->addAction(menuText(text, key));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
    };
    const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
    add(QT_TRANSLATE_NOOP("QWidgetTextControl", "&Undo"), QKeySequence::Undo, isUndoAvailable(), &BodyEdit::undo);
    add(QT_TRANSLATE_NOOP("QWidgetTextControl", "&Redo"), QKeySequence::Redo, isRedoAvailable(), &BodyEdit::redo);
    menu->addSeparator();
    add(QT_TRANSLATE_NOOP("QWidgetTextControl", "Cu&t"), QKeySequence::Cut, hasSelection(), &BodyEdit::cut);
    add(QT_TRANSLATE_NOOP("QWidgetTextControl", "&Copy"), QKeySequence::Copy, hasSelection(), &BodyEdit::copy);
    add(QT_TRANSLATE_NOOP("QWidgetTextControl", "&Paste"), QKeySequence::Paste, clipboard && clipboard->hasText(),
        &BodyEdit::paste);
    // eraseTo erases the selection whatever position it gets. With the cursor as position nothing
    // is erased if the selection has gone by the time the entry is chosen.
    add(QT_TRANSLATE_NOOP("QWidgetTextControl", "Delete"), QKeySequence::UnknownKey, hasSelection(),
        [this] { eraseTo(cursor); });
    menu->addSeparator();
    add(QT_TRANSLATE_NOOP("QWidgetTextControl", "Select All"), QKeySequence::SelectAll, !content.text().isEmpty(),
        &BodyEdit::selectAll);
    return menu;
}

} // namespace zorvik::ui
