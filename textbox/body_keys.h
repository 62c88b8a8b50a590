// The keys of the body box, in one table: what each does, and which of them
// the box takes before any shortcut of its window can.
#pragma once

#include <QKeySequence>

#include <optional>

class QKeyEvent;

namespace zorvik::ui {

enum class BodyKey {
    SelectAll,
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    EraseBack,
    EraseNext,
    EraseWordAfter,
    EraseWordBefore,
    EraseToLineEnd,
    Break,
    NextCharacter,
    PreviousCharacter,
    NextWord,
    PreviousWord,
    RowStart,
    RowEnd,
    LineStart,
    LineEnd,
    BodyStart,
    BodyEnd,
    NextRow,
    PreviousRow,
    NextPage,
    PreviousPage,
};

struct BodyKeyBinding {
    BodyKey action;
    bool extendsSelection; // a move that keeps the anchor
};

// What `event` does in the box, if anything; typed text is not in the table.
std::optional<BodyKeyBinding> bodyKeyBinding(const QKeyEvent *event);
// Whether the box takes `event` before a shortcut, as Qt's text boxes do.
bool bodyKeyWinsOverShortcuts(const QKeyEvent *event);

} // namespace zorvik::ui
