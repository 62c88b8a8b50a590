// What the body box edits, without the widget: the text and its lines, the
// cursor and the selection, the edits with their undo and redo, and every
// rule of where a position stands (characters, words, lines and the text an
// input method sees). The view, the input method and assistive technology
// all ask it, so each rule is written once and tested without a window.
#pragma once

#include "textbox/body_text.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace zorvik::ui {

class BodyModel {
public:
    // Boundaries are looked for this far around a position; no word,
    // sentence or character is longer in any text a reader would ask about.
    static constexpr qsizetype boundaryReach = 4096;
    // The input method sees this much of the text on each side of the
    // cursor: the whole line where it is short, a piece of it where long.
    static constexpr qsizetype surroundingReach = 1024;

    // How an edit joins the step before it in the history: typed text and
    // erased text merge into one step each, as in Qt's text boxes; a
    // moved selection keeps its undo whatever its size, holding no new text.
    enum class EditKind { Typing, Erasing, Commit, Move, Other };
    enum class Unit { Character, Word };
    enum class Segment { Character, Word, Sentence, Line };

    struct Range {
        qsizetype from = 0;
        qsizetype to = 0;
        friend bool operator==(const Range &, const Range &) = default;
    };

    // One change of the text as its listener sees it.
    struct Replacement {
        qsizetype from;
        qsizetype removedLength;
        qsizetype insertedLength;
        BodyText::Change lines;
        bool hadSelection; // before the change
    };

    // Told of every change of the text, before and after it.
    class Listener {
    public:
        virtual void aboutToReplace(qsizetype from, qsizetype to) = 0;
        virtual void replaced(const Replacement &change) = 0;

    protected:
        ~Listener() = default;
    };

    explicit BodyModel(Listener *listener = nullptr) : listener(listener) {}

    const BodyText &text() const { return content; }
    // The whole body, shared where it is one piece.
    QString body() const { return content.toString(); }
    qsizetype size() const { return content.size(); }

    qsizetype cursor() const { return cursorAt; }
    qsizetype anchor() const { return anchorAt; }
    bool hasSelection() const { return cursorAt != anchorAt; }
    Range selection() const { return {std::min(cursorAt, anchorAt), std::max(cursorAt, anchorAt)}; }
    QString selectedText() const;

    // Positions are clamped to the text and never split a surrogate pair.
    void setCursor(qsizetype position, bool keepAnchor = false);
    void select(qsizetype anchorAt, qsizetype cursorAt);

    // --- edits; each puts the cursor after what it inserted -------------
    // After an undo or a redo the cursor stands where Qt's text document
    // puts it, nothing selected: after the last text it put back, or where
    // it took text out.
    // Replaces the body and forgets the history.
    void setText(const QString &text);
    // Line breaks in `inserted` are normalized (BodyText::normalizeBreaks).
    void replace(qsizetype from, qsizetype to, QString inserted, EditKind kind);
    void replaceSelection(const QString &inserted, EditKind kind = EditKind::Other);
    // A paste or a drop at the cursor, over the selection: undone as Qt
    // undoes one, which at the very start of the body leaves the cursor
    // after the first line.
    void paste(const QString &text);
    // The same for a text whose line breaks are line feeds already and whose
    // lines after the first start at `lineStarts` (just after each line feed,
    // counted in `pasted`), as a paste found them on its way in.
    void paste(const QString &pasted, std::span<const std::size_t> lineStarts);
    // Typed text replaces the selection; typing merges into one step until
    // the cursor is moved or something else is done.
    void type(const QString &typed);
    // Erases the selection, or from the cursor to `position`. As in Qt's
    // boxes, a word erased is a step of its own, not merged with the erasing
    // around it.
    void eraseTo(qsizetype position, EditKind kind = EditKind::Erasing);
    // An input method's commit: the selection goes, then `replacementLength`
    // characters from `replacementStart` (relative to the cursor) give way
    // to `commit`, all one step of its own. A place outside the text is
    // not taken: the cursor stands for it.
    void commitInput(const QString &commit, qsizetype replacementStart = 0, qsizetype replacementLength = 0);
    // An edit by assistive technology: the user's cursor and selection stay,
    // shifted by the edit.
    void replaceKeepingCursor(qsizetype from, qsizetype to, const QString &inserted);
    // Moves the selected text to `position` in one step, the cursor after
    // it there; onto itself it does nothing and returns false. Undone, the
    // cursor stands where the text was dropped.
    bool moveSelectionTo(qsizetype position);

    bool isUndoAvailable() const { return !undoSteps.empty(); }
    bool isRedoAvailable() const { return !redoSteps.empty(); }
    bool undo();
    bool redo();

    // --- where positions stand --------------------------------------------
    qsizetype outsidePair(qsizetype position, bool forward) const;
    // The next or previous place a cursor may stand, by grapheme or by
    // word as Qt's text layout moves; across a line break by one.
    qsizetype nextPosition(qsizetype position, Unit unit) const;
    qsizetype previousPosition(qsizetype position, Unit unit) const;
    // Back by one code point, as a backspace erases.
    qsizetype previousCodePoint(qsizetype position) const;
    // The segment that holds the character at `position`; at the end of a
    // line, its break (empty at the end of the text). A word is wordAt's,
    // the one a double click there takes, which may end before `position`.
    Range segmentAt(qsizetype position, Segment segment) const;
    // Qt's word units, which its cursor, its double click and its
    // accessible text use: a run of separators, or of anything but blanks
    // and separators. The start of the word before `position` (none at a
    // line's start, or at its end after a blank or a separator), and the end
    // of the word from `position` (none where nothing follows in its line).
    std::optional<qsizetype> startOfWord(qsizetype position) const;
    std::optional<qsizetype> endOfWord(qsizetype position) const;
    // The word a double click at the caret position takes, as Qt's cursor
    // selects the word under it: from startOfWord to the end of that word.
    Range wordAt(qsizetype position) const;
    // Where Ctrl+K erases to from `position`: the end of its line.
    qsizetype endOfLineToErase(qsizetype position) const;
    // The text the input method sees around the cursor, within its line.
    Range surroundingWindow() const;
    // Before and after the cursor, across lines.
    Range beforeCursor() const;
    Range afterCursor() const;

private:
    // Where the cursor goes once an edit is undone and once it is redone.
    struct Carets {
        qsizetype undone;
        qsizetype redone;
    };
    // Undo holds the pieces of the text, never a copy of it.
    struct Edit {
        qsizetype from;
        BodyText::Span removed;
        BodyText::Span inserted;
        Carets carets;
        EditKind kind;
    };

    // Where the lines of `inserted` after its first start, when known.
    using LineStarts = std::optional<std::span<const std::size_t>>;

    void pasteNormalized(const QString &inserted, LineStarts lineStarts);
    // Without carets, those of a plain replacement: after the text put back
    // by an undo, after the text put in again by a redo.
    void change(qsizetype from, qsizetype to, const BodyText::Span &inserted, qsizetype cursorAfter,
                qsizetype anchorAfter, EditKind kind, std::optional<Carets> carets = std::nullopt,
                LineStarts lineStarts = std::nullopt);
    void record(qsizetype from, qsizetype to, const BodyText::Span &inserted, Carets carets, EditKind kind);
    void apply(qsizetype from, qsizetype to, const BodyText::Span &inserted, qsizetype cursorAfter,
               qsizetype anchorAfter, LineStarts lineStarts = std::nullopt);
    Range boundaries(qsizetype position, Segment segment) const;

    BodyText content;
    Listener *listener;
    qsizetype cursorAt = 0;
    qsizetype anchorAt = 0;
    bool merging = false;
    std::vector<Edit> undoSteps;
    std::vector<Edit> redoSteps;
};

} // namespace zorvik::ui
