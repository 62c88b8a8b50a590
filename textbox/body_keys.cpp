/*
 * Turns a key event into an action of the body box by searching one table. Most rows name a
 * standard key of Qt, whose key combinations depend on the platform; a row with UnknownKey names a
 * plain key instead. Both public functions go through the same search, so the action of a key and
 * its precedence over shortcuts come from the same row. Nothing is carried out here, and no state
 * is kept between calls.
 */
#include "textbox/body_keys.h"

#include <QKeyEvent>

namespace zorvik::ui {
namespace {

using Key = QKeySequence;

// One row of the table. A move and its selecting twin are two rows with the same action, told
// apart by `extendsSelection`: Shift+Right matches SelectNextChar, not MoveToNextChar, and gives
// NextCharacter with the flag set.
struct Entry {
    Key::StandardKey key; // UnknownKey: the plain key below
    Qt::Key plain;
    BodyKey action;
    bool extendsSelection;
    bool winsOverShortcuts;
};

// Looked up in this order: the first match holds.
constexpr Entry keyMap[] = {
    {Key::SelectAll, Qt::Key_unknown, BodyKey::SelectAll, false, true},
    {Key::Undo, Qt::Key_unknown, BodyKey::Undo, false, true},
    {Key::Redo, Qt::Key_unknown, BodyKey::Redo, false, true},
    {Key::Cut, Qt::Key_unknown, BodyKey::Cut, false, true},
    {Key::Copy, Qt::Key_unknown, BodyKey::Copy, false, true},
    {Key::Paste, Qt::Key_unknown, BodyKey::Paste, false, true},
    // Backspace with or without Shift, as in Qt's text boxes.
    {Key::UnknownKey, Qt::Key_Backspace, BodyKey::EraseBack, false, false},
    {Key::Delete, Qt::Key_unknown, BodyKey::EraseNext, false, true},
    {Key::DeleteEndOfWord, Qt::Key_unknown, BodyKey::EraseWordAfter, false, true},
    {Key::DeleteStartOfWord, Qt::Key_unknown, BodyKey::EraseWordBefore, false, true},
    {Key::DeleteEndOfLine, Qt::Key_unknown, BodyKey::EraseToLineEnd, false, true},
    {Key::InsertParagraphSeparator, Qt::Key_unknown, BodyKey::Break, false, false},
    {Key::InsertLineSeparator, Qt::Key_unknown, BodyKey::Break, false, false},
    {Key::MoveToNextChar, Qt::Key_unknown, BodyKey::NextCharacter, false, false},
    {Key::SelectNextChar, Qt::Key_unknown, BodyKey::NextCharacter, true, false},
    {Key::MoveToPreviousChar, Qt::Key_unknown, BodyKey::PreviousCharacter, false, false},
    {Key::SelectPreviousChar, Qt::Key_unknown, BodyKey::PreviousCharacter, true, false},
    {Key::MoveToNextWord, Qt::Key_unknown, BodyKey::NextWord, false, true},
    {Key::SelectNextWord, Qt::Key_unknown, BodyKey::NextWord, true, true},
    {Key::MoveToPreviousWord, Qt::Key_unknown, BodyKey::PreviousWord, false, true},
    {Key::SelectPreviousWord, Qt::Key_unknown, BodyKey::PreviousWord, true, true},
    {Key::MoveToStartOfLine, Qt::Key_unknown, BodyKey::RowStart, false, false},
    {Key::SelectStartOfLine, Qt::Key_unknown, BodyKey::RowStart, true, false},
    {Key::MoveToEndOfLine, Qt::Key_unknown, BodyKey::RowEnd, false, false},
    {Key::SelectEndOfLine, Qt::Key_unknown, BodyKey::RowEnd, true, false},
    {Key::MoveToStartOfBlock, Qt::Key_unknown, BodyKey::LineStart, false, false},
    {Key::SelectStartOfBlock, Qt::Key_unknown, BodyKey::LineStart, true, false},
    {Key::MoveToEndOfBlock, Qt::Key_unknown, BodyKey::LineEnd, false, false},
    {Key::SelectEndOfBlock, Qt::Key_unknown, BodyKey::LineEnd, true, false},
    {Key::MoveToStartOfDocument, Qt::Key_unknown, BodyKey::BodyStart, false, true},
    {Key::SelectStartOfDocument, Qt::Key_unknown, BodyKey::BodyStart, true, true},
    {Key::MoveToEndOfDocument, Qt::Key_unknown, BodyKey::BodyEnd, false, true},
    {Key::SelectEndOfDocument, Qt::Key_unknown, BodyKey::BodyEnd, true, true},
    {Key::MoveToNextLine, Qt::Key_unknown, BodyKey::NextRow, false, false},
    {Key::SelectNextLine, Qt::Key_unknown, BodyKey::NextRow, true, false},
    {Key::MoveToPreviousLine, Qt::Key_unknown, BodyKey::PreviousRow, false, false},
    {Key::SelectPreviousLine, Qt::Key_unknown, BodyKey::PreviousRow, true, false},
    {Key::MoveToNextPage, Qt::Key_unknown, BodyKey::NextPage, false, false},
    {Key::SelectNextPage, Qt::Key_unknown, BodyKey::NextPage, true, false},
    {Key::MoveToPreviousPage, Qt::Key_unknown, BodyKey::PreviousPage, false, false},
    {Key::SelectPreviousPage, Qt::Key_unknown, BodyKey::PreviousPage, true, false},
};

// Returns a pointer into the constant table, valid for the whole run, or null where no row
// matches. Where a platform binds one combination to two standard keys, the upper row is taken, so
// moving rows can change what a key does.
const Entry *find(const QKeyEvent *event)
{
    for (const Entry &entry : keyMap) {
        // UnknownKey marks the rows compared by key code, and must be tested before matches() is
        // asked. Any modifier but Shift rules such a row out, so Ctrl+Backspace passes the
        // Backspace row and can still match DeleteStartOfWord further down.
        const bool matches = entry.key == Key::UnknownKey
                                 ? event->key() == entry.plain && !(event->modifiers() & ~Qt::ShiftModifier)
                                 : event->matches(entry.key);
        if (matches)
            return &entry;
    }
    return nullptr;
}

} // namespace

std::optional<BodyKeyBinding> bodyKeyBinding(const QKeyEvent *event)
{
    // The caller gets a copy of the two fields it acts on; the matching fields and the precedence
    // stay in this file.
    if (const Entry *entry = find(event))
        return BodyKeyBinding{entry->action, entry->extendsSelection};
    // An ordinary letter ends here, which leaves the caller to treat it as typed text.
    return std::nullopt;
}

bool bodyKeyWinsOverShortcuts(const QKeyEvent *event)
{
    // A key outside the table has no row and so does not win. One in the table may still yield:
    // Undo wins, while Backspace has an action but leaves a window's shortcut to go first.
    const Entry *entry = find(event);
    return entry && entry->winsOverShortcuts;
}

} // namespace zorvik::ui
