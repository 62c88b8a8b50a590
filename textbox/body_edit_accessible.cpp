/*
 * Hands assistive technology an interface to the body box and one to its paste note, both made in
 * the factory at the end. The box's interface keeps no text or state of its own: queries read the
 * box as it stands, and edits go through it. Offsets are ints into the whole body, line feeds
 * counted. The queries before, after and at an offset share one lookup of the piece around a
 * place, and inserting and deleting are both forms of replacing.
 */
#include "textbox/body_edit_accessible.h"

#include "textbox/body_edit.h"
#include "textbox/paste_note.h"

#include <QAccessibleWidget>

#include <algorithm>
#include <utility>

namespace zorvik::ui {
namespace {

// The attributes Qt's own box gives its plain text, in its words and order.
QString textAttributes(const QFont &font, Qt::LayoutDirection direction)
{
    QString family = font.family();
    // The backslash goes first: later in the list, it would double the backslashes just put before
    // the others. A family "a:b" comes out as a\:b, not as a\\:b.
    for (const QChar special :
         {QLatin1Char('\\'), QLatin1Char(':'), QLatin1Char(','), QLatin1Char('='), QLatin1Char(';'), QLatin1Char('"')})
        family.replace(special, QLatin1Char('\\') + special);
    QString shown;
    if (!family.isEmpty())
        shown += QStringLiteral("font-family:\"%1\";").arg(family);
    // Qt rounds the size to whole points: 9.75 is 10.
    if (const int points = font.pointSize())
        shown += QStringLiteral("font-size:%1pt;").arg(points);
    // Two weights are told apart: whatever is heavier than normal, medium and demi-bold too, is
    // given as bold, and a light font as normal.
    shown +=
        font.weight() > QFont::Normal ? QStringLiteral("font-weight:bold;") : QStringLiteral("font-weight:normal;");
    shown += font.style() == QFont::StyleItalic    ? QStringLiteral("font-style:italic;")
             : font.style() == QFont::StyleOblique ? QStringLiteral("font-style:oblique;")
                                                   : QStringLiteral("font-style:normal;");
    if (font.underline())
        shown += QStringLiteral("text-underline-style:solid;text-underline-type:single;");
    if (direction == Qt::RightToLeft)
        shown += QStringLiteral("writing-mode:rl;");
    shown += QStringLiteral("text-position:baseline;text-align:left;");
    return shown;
}

class BodyEditAccessible final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface {
public:
    explicit BodyEditAccessible(BodyEdit *box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    // The caller casts the untyped pointer back to the interface it asked for, so it must point at
    // that very base: each base lies at its own place in the object, and a plain `this` would be
    // read as the wrong one.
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
        // Added to what the widget reports, so that focus and being disabled are still told.
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return box()->body();
        return QAccessibleWidget::text(kind);
    }

    // QAccessibleTextInterface
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        // The cursor may stand before the anchor: anchor 9 and cursor 4 are told as 4 to 9.
        // Without a selection, or for an index other than 0, both stay 0.
        if (index == 0 && box()->hasSelection()) {
            *start = int(std::min(box()->cursorPosition(), box()->anchorPosition()));
            *end = int(std::max(box()->cursorPosition(), box()->anchorPosition()));
        }
    }
    int selectionCount() const override { return box()->hasSelection() ? 1 : 0; }
    // The box has one selection, so an added one takes its place.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        // Setting the cursor where it already is, without keeping the anchor, drops the selection
        // and moves nothing else.
        if (index == 0)
            box()->setCursorPosition(box()->cursorPosition());
    }
    void setSelection(int index, int start, int end) override
    {
        // Not sorted: `start` becomes the anchor and `end` the cursor, so 9 and 4 leave the cursor
        // at 4.
        if (index == 0)
            box()->setSelection(start, end);
    }
    int cursorPosition() const override { return int(box()->cursorPosition()); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }
    QString text(int start, int end) const override
    {
        // `start` is brought into the text first, as it is the lower bound for `end`, and a clamp
        // needs its bounds in order. In a body of 10, (-5, 4) reads 0 to 4, and (8, 3) reads
        // nothing.
        start = std::clamp(start, 0, characterCount());
        end = std::clamp(end, start, characterCount());
        return box()->text().mid(start, end - start);
    }
    int characterCount() const override { return int(box()->text().size()); }
    QRect characterRect(int offset) const override
    {
        const QRect inViewport = box()->characterRect(offset);
        return QRect(box()->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint inViewport = box()->viewport()->mapFromGlobal(point);
        // The viewport leaves out the frame and the scroll bars, so a point over those gives -1
        // rather than a place in the text.
        if (!box()->viewport()->rect().contains(inViewport))
            return -1;
        return int(box()->positionAt(inViewport));
    }
    void scrollToSubstring(int start, int) override { box()->ensureVisible(start); }
    // The whole text is in the box's one font, and each line, as in a text
    // Qt's box was given, one run of it; its line break a run of its own.
    QString attributes(int offset, int *start, int *end) const override
    {
        const int count = characterCount();
        // Comes before the next step, since a cursor at the end of the body gives `count`, which
        // is then taken back to the last character.
        if (offset == -2)
            offset = cursorPosition();
        if (offset == -1 || offset == count)
            offset = count - 1;
        // An empty body ends here too: its `count` of 0 has just made the offset -1.
        if (offset < 0 || offset > count) {
            *start = *end = -1;
            return {};
        }
        const BodyText &content = box()->text();
        const qsizetype line = content.lineOf(offset);
        // In "ab\ncd", offset 1 gives 0 to 2, offset 2, the line feed, gives 2 to 3, and offset 4
        // gives 3 to 5. The last line has no line feed, but no offset reaches its end, as `count`
        // was taken back by one.
        const qsizetype lineEnd = content.lineEnd(line);
        *start = int(offset < lineEnd ? content.lineStart(line) : lineEnd);
        *end = int(offset < lineEnd ? lineEnd : lineEnd + 1);
        // The direction is found from the line's text, not its rows, so asking about a line far
        // off screen lays nothing out.
        return textAttributes(box()->font(), box()->rows().direction(line));
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        const Piece at = pieceAt(offset, type);
        // A piece that starts the body has none before it; otherwise the character just before its
        // start lies in the piece wanted.
        if (at.start <= 0) {
            *start = *end = -1;
            return {};
        }
        return give(pieceAt(at.start - 1, type), start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        const Piece at = pieceAt(offset, type);
        // `end` is exclusive, so it is also where the next piece starts, unless the text is over.
        if (at.end >= characterCount()) {
            *start = *end = -1;
            return {};
        }
        return give(pieceAt(at.end, type), start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        return give(pieceAt(offset, type), start, end);
    }

    // QAccessibleEditableTextInterface
    void deleteText(int start, int end) override { replaceText(start, end, {}); }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    // As in Qt's boxes, the user's cursor and selection stay where they
    // were, shifted by the edit, and the range is taken as a copy of the
    // user's cursor takes it: either way round, an end outside the text
    // left where that cursor stood.
    void replaceText(int start, int end, const QString &text) override
    {
        const auto [from, to] = range(start, end);
        box()->replaceKeepingCursor(from, to, text);
    }

private:
    // A half-open range of the body, [start, end).
    struct Piece {
        int start;
        int end;
    };

    BodyEdit *box() const { return static_cast<BodyEdit *>(widget()); }

    // With a body of 10, anchor 2 and cursor 6: (7, 3) gives 3 to 7, (4, 99) the empty range at 4,
    // (99, 4) gives 2 to 4, and (99, 99) the user's selection, 2 to 6.
    std::pair<qsizetype, qsizetype> range(int start, int end) const
    {
        const auto inside = [this](int offset) { return offset >= 0 && offset <= characterCount(); };
        const qsizetype anchor = inside(start) ? start : box()->anchorPosition();
        const qsizetype cursor = inside(end) ? end : inside(start) ? start : box()->cursorPosition();
        // minmax returns references to the two locals; the declared return type copies the values
        // out, which `auto` would not.
        return std::minmax(anchor, cursor);
    }

    QString give(Piece piece, int *start, int *end) const
    {
        *start = piece.start;
        *end = piece.end;
        return text(piece.start, piece.end);
    }

    Piece pieceAt(int offset, QAccessible::TextBoundaryType type) const
    {
        // An offset outside the text counts as the nearer end.
        offset = std::clamp(offset, 0, characterCount());
        if (type == QAccessible::NoBoundary)
            return {0, characterCount()};
        // A line here is a row as wrapped on screen; the body's own line, up to its line feed, is
        // Qt's paragraph below.
        if (type == QAccessible::LineBoundary) {
            const auto [rowStart, rowEnd] = box()->rowBounds(offset);
            return {int(rowStart), int(rowEnd)};
        }
        using Segment = BodyModel::Segment;
        // Sentence takes whatever type is left, so a boundary type not named here is answered by
        // sentences.
        const Segment segment = type == QAccessible::CharBoundary        ? Segment::Character
                                : type == QAccessible::WordBoundary      ? Segment::Word
                                : type == QAccessible::ParagraphBoundary ? Segment::Line
                                                                         : Segment::Sentence;
        const BodyModel::Range range = box()->model().segmentAt(offset, segment);
        return {int(range.from), int(range.to)};
    }
};

// The note of a stopped paste is told of as a notification, which screen
// readers speak as it shows; a tooltip they speak only when asked.
class PasteNoteAccessible final : public QAccessibleWidget {
public:
    explicit PasteNoteAccessible(PasteNote *note) : QAccessibleWidget(note, QAccessible::Notification) {}

    QString text(QAccessible::Text kind) const override
    {
        // Read from the note at each query, so the name follows the text it holds then.
        if (kind == QAccessible::Name)
            return static_cast<const PasteNote *>(object())->text();
        return QAccessibleWidget::text(kind);
    }
};

} // namespace

// The object's type decides, not the class name, so a class derived from either widget is served
// as well.
QAccessibleInterface *accessibleBodyEdit(const QString &, QObject *object)
{
    if (auto *edit = qobject_cast<BodyEdit *>(object))
        return new BodyEditAccessible(edit);
    if (auto *note = qobject_cast<PasteNote *>(object))
        return new PasteNoteAccessible(note);
    return nullptr;
}

} // namespace zorvik::ui
