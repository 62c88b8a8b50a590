/*
 * Carries out the edits, the history and the position rules of the body model over a BodyText. An
 * edit works out one replaced range, the text for it and the carets, then goes through change(),
 * which records the step and applies it to the text. setText, undo and redo call apply() directly,
 * so they add no new step. The merging flag ties these paths together: change() sets it after
 * typing or erasing, and moving the cursor, undo, redo or setText clears it. The queries at the
 * end read the text and cursor and leave both as they are.
 */
#include "textbox/body_model.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace zorvik::ui {
namespace {

// Qt's text layout moves by words over these: a run of separators is a word
// of its own, blanks after a word belong to it. Its blanks are Unicode's, the
// ideographic space among them.
bool isSpace(QChar c) { return c.isSpace(); }

// The underscore is not in the list, so "foo_bar" is one word.
bool isWordSeparator(QChar c)
{
    static constexpr char16_t separators[] = u".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\";
    // The array ends with the literal's terminating zero; the "- 1" keeps it out of the search, so
    // a null character does not count as a separator.
    return std::find(std::begin(separators), std::end(separators) - 1, c.unicode()) != std::end(separators) - 1;
}

// Qt's text document keeps an undo step as the changes it was made of and
// replays them backwards for an undo, forwards for a redo. The cursor then
// stands after the last text put in, texts put in at one place adding up, or
// where the last text was taken out. A cursor's own edit block, such as an
// input method's, also holds where that cursor stood when the first change
// elsewhere was made, and an undo ends there.
struct DocumentChange {
    enum Kind { Insert, Remove, CursorAt } kind;
    qsizetype at;
    qsizetype length = 0;
};

// Example: two characters removed at 3, then four inserted at 3. A redo ends at 3 + 4 = 7. An undo
// takes the four out first, then puts the two back, and ends at 3 + 2 = 5.
qsizetype replayedCaret(const std::vector<DocumentChange> &changes, bool undo)
{
    // No change stands at -1, so the first one replayed starts its own count instead of adding to
    // a sum.
    qsizetype at = -1;
    qsizetype length = 0;
    const auto replay = [&](const DocumentChange &change) {
        // An undo puts text in where the edit removed some, a redo where the edit inserted some.
        const bool putsTextIn = (change.kind == DocumentChange::Remove) == undo;
        if (change.kind == DocumentChange::CursorAt || !putsTextIn)
            length = 0;
        else if (at != change.at)
            length = change.length;
        else
            length += change.length;
        at = change.at;
    };
    if (undo)
        std::for_each(changes.rbegin(), changes.rend(), replay);
    else
        std::for_each(changes.begin(), changes.end(), replay);
    return at + length;
}

// The cursor's place goes in before the first change made away from it.
void addCursorPlace(std::vector<DocumentChange> &changes, qsizetype cursor)
{
    // Example: with the cursor at 10 and a removal at 4, the place 10 goes in before the removal,
    // so an undo ends at 10 and a redo at 4. Where the changes are all at the cursor itself,
    // nothing is added.
    const auto elsewhere =
        std::find_if(changes.begin(), changes.end(), [cursor](const DocumentChange &c) { return c.at != cursor; });
    if (elsewhere != changes.end())
        changes.insert(elsewhere, {DocumentChange::CursorAt, cursor});
}

} // namespace

QString BodyModel::selectedText() const
{
    const Range at = selection();
    return content.mid(at.from, at.to - at.from);
}

// Clamps first, so the characters read are inside the text. With a surrogate pair at 4 and 5,
// position 5 becomes 6 going forward and 4 going back; a lone surrogate is not moved around.
qsizetype BodyModel::outsidePair(qsizetype position, bool forward) const
{
    position = std::clamp<qsizetype>(position, 0, size());
    if (position > 0 && position < size() && content.at(position).isLowSurrogate()
        && content.at(position - 1).isHighSurrogate())
        position += forward ? 1 : -1;
    return position;
}

void BodyModel::setCursor(qsizetype position, bool keepAnchor)
{
    // A place inside a pair is left in the direction the cursor is moving, so a step of one unit
    // gets across the pair instead of falling back to where it began.
    cursorAt = outsidePair(position, position > cursorAt);
    if (!keepAnchor)
        anchorAt = cursorAt;
    // Even a move to the same place ends the run, so the next typed character starts a new undo
    // step.
    merging = false;
}

void BodyModel::select(qsizetype anchorPosition, qsizetype cursorPosition)
{
    // An anchor inside a pair moves away from the requested cursor position, which takes the pair
    // whole at that end of the selection.
    anchorAt = outsidePair(anchorPosition, anchorPosition > cursorPosition);
    setCursor(cursorPosition, true);
}

// --- edits ------------------------------------------------------------------

void BodyModel::setText(const QString &text)
{
    // The recorded steps hold positions in the old text and would land in the wrong place in the
    // new one.
    undoSteps.clear();
    redoSteps.clear();
    QString normalized = text;
    BodyText::normalizeBreaks(normalized);
    apply(0, size(), BodyText::Span(normalized), 0, 0);
    merging = false;
}

void BodyModel::replace(qsizetype from, qsizetype to, QString inserted, EditKind kind)
{
    // Has to come before the lengths are taken: the caret below is counted from the text as it is
    // stored.
    BodyText::normalizeBreaks(inserted);
    from = std::clamp<qsizetype>(from, 0, size());
    // Clamped from the already clamped `from`, so a reversed range becomes an insertion at `from`
    // and not a negative length.
    to = std::clamp<qsizetype>(to, from, size());
    // Leaving here keeps an edit that does nothing out of the history; otherwise record() would
    // add an empty step and drop the redo steps.
    if (from == to && inserted.isEmpty())
        return;
    const qsizetype after = from + inserted.size();
    change(from, to, content.insertion(inserted), after, after, kind);
}

void BodyModel::replaceSelection(const QString &inserted, EditKind kind)
{
    const Range at = selection();
    replace(at.from, at.to, inserted, kind);
}

void BodyModel::paste(const QString &text)
{
    QString inserted = text;
    BodyText::normalizeBreaks(inserted);
    pasteNormalized(inserted, std::nullopt);
}

void BodyModel::paste(const QString &pasted, std::span<const std::size_t> lineStarts)
{
    // The text goes on as it is, because a normalization that changed its length would put the
    // line starts out of step.
    pasteNormalized(pasted, lineStarts);
}

void BodyModel::pasteNormalized(const QString &inserted, LineStarts lineStarts)
{
    // An empty paste leaves the selection standing, where replaceSelection with an empty text
    // would erase it.
    if (inserted.isEmpty())
        return;
    const Range at = selection();
    const qsizetype after = at.from + inserted.size();
    Carets carets{at.to, after};
    // Pasted at the very start, Qt's document gives the first line its format
    // again, and an undo then leaves the cursor where that line ends.
    if (at.to == 0 && !inserted.startsWith(QLatin1Char('\n')))
        carets.undone = content.lineEndWithBreak(0);
    change(at.from, at.to, content.insertion(inserted), after, after, EditKind::Other, carets, lineStarts);
}

void BodyModel::type(const QString &typed)
{
    // A typed break is recorded as Other, which ends the run: "ab", a break and "cd" typed in turn
    // make three undo steps.
    const bool breaks = typed.contains(QLatin1Char('\n')) || typed.contains(QLatin1Char('\r'));
    replaceSelection(typed, breaks ? EditKind::Other : EditKind::Typing);
}

void BodyModel::eraseTo(qsizetype position, EditKind kind)
{
    // With a selection, both `position` and `kind` are ignored, and the erasure is a step of its
    // own.
    if (hasSelection())
        replaceSelection({}, EditKind::Other);
    else if (position != cursorAt)
        replace(std::min(cursorAt, position), std::max(cursorAt, position), {}, kind);
}

// As Qt's text boxes do it: the replacement is counted from where the cursor
// stands once the selection is gone. Both are one edit of the text between.
void BodyModel::commitInput(const QString &commit, qsizetype replacementStart, qsizetype replacementLength)
{
    QString committed = commit;
    BodyText::normalizeBreaks(committed);
    // From here to `to`, positions are counted as if the selection were already gone. Example:
    // "abcdef" with "cd" selected, "X" committed with start -1 and length 1. The selection goes at
    // 2, "b" at 1 to 2 gives way, and the recorded edit replaces 1 to 4 with "X", leaving "aXef".
    const Range selected = selection();
    const qsizetype gone = selected.to - selected.from;
    const qsizetype at = selected.from;
    // A place outside the text is not taken, as Qt's cursors do not go there.
    const qsizetype left = size() - gone;
    const auto inside = [&](qsizetype position, qsizetype otherwise) {
        return position >= 0 && position <= left ? position : otherwise;
    };
    const qsizetype from = inside(at + replacementStart, at);
    // An end outside the text is not cut back to it: with 4 characters left, `from` at 3 and a
    // length of 5, nothing is replaced. The max() does the same for a negative length.
    const qsizetype to = std::max(from, inside(from + replacementLength, from));
    // Back to positions before the selection went.
    const qsizetype fromBefore = from <= at ? from : from + gone;
    // A position at the place of the selection stays before it; one further on moves right by the
    // length of the selection.
    const qsizetype toBefore = to <= at ? to : to + gone;
    // The step is a single range, so it has to cover both the selection and the replaced
    // characters, with whatever lies between them.
    const qsizetype first = gone ? std::min(fromBefore, at) : fromBefore;
    const qsizetype last = gone ? std::max(toBefore, selected.to) : toBefore;
    const QString kept = gone ? content.mid(first, at - first) + content.mid(selected.to, last - selected.to)
                              : content.mid(first, last - first);
    // `kept` is the covered text without the selection. As `first` is not after the selection's
    // start, `from` and `to` less `first` are right as offsets into it.
    const QString inserted = kept.first(from - first) + committed + kept.sliced(to - first);
    if (first == last && inserted.isEmpty())
        return;
    // The cursor moves as Qt's does with an edit beside it.
    const qsizetype after = at < from ? at : at <= to ? from + committed.size() : at + committed.size() - (to - from);
    std::vector<DocumentChange> changes;
    if (gone)
        changes.push_back({DocumentChange::Remove, at, gone});
    if (to > from)
        changes.push_back({DocumentChange::Remove, from, to - from});
    if (!committed.isEmpty())
        changes.push_back({DocumentChange::Insert, from, committed.size()});
    // Needs the cursor as it stood before the edit, so it has to run before change() moves it.
    addCursorPlace(changes, cursorAt);
    // The cursor after the commit and after a redo can differ. With the cursor at 5 in "abcdef",
    // committing "XY" over the character at 1 puts it at 6; an undo then puts it at 5, a redo at
    // 3.
    change(first, last, content.insertion(inserted), after, after, EditKind::Commit,
           Carets{replayedCaret(changes, true), replayedCaret(changes, false)});
}

void BodyModel::replaceKeepingCursor(qsizetype from, qsizetype to, const QString &text)
{
    QString inserted = text;
    BodyText::normalizeBreaks(inserted);
    from = std::clamp<qsizetype>(from, 0, size());
    to = std::clamp<qsizetype>(to, from, size());
    if (from == to && inserted.isEmpty())
        return;
    // A position at the edit goes after what is inserted, as a text
    // cursor of Qt's documents does.
    const auto shifted = [&](qsizetype position) {
        // Example: four characters put in place of 2 to 5. Position 1 stays, 3 becomes 6 and 8
        // becomes 9. A selection wholly inside the replaced range therefore collapses to one
        // place.
        if (position < from)
            return position;
        return position <= to ? from + inserted.size() : position + inserted.size() - (to - from);
    };
    const qsizetype cursorAfter = shifted(cursorAt);
    const qsizetype anchorAfter = shifted(anchorAt);
    change(from, to, content.insertion(inserted), cursorAfter, anchorAfter, EditKind::Other);
}

bool BodyModel::moveSelectionTo(qsizetype position)
{
    const Range moving = selection();
    // Either end of the selection counts as onto itself, since the text would stay the same.
    if (moving.from == moving.to || (moving.from <= position && position <= moving.to))
        return false;
    position = std::clamp<qsizetype>(position, 0, size());
    const qsizetype length = moving.to - moving.from;
    const bool before = position < moving.from;
    const qsizetype from = before ? position : moving.from;
    const qsizetype to = before ? moving.to : position;
    // The move is one replacement that swaps two neighbouring pieces. In "abcdef", moving "bc" to
    // 5 replaces 1 to 5 with "de" followed by "bc", giving "adebcf" with the cursor at 5.
    BodyText::Span inserted = content.span(moving.from, moving.to);
    if (before)
        inserted.append(content.span(position, moving.from));
    else
        inserted.prepend(content.span(moving.to, position));
    // As Qt drops it: the selection taken out, the text put in where the drop
    // lands once it is gone, the cursor after it; the drop's own edit block
    // holds the place it was dropped at.
    const qsizetype after = before ? position + length : position;
    change(from, to, inserted, after, after, EditKind::Move, Carets{position, after});
    return true;
}

void BodyModel::change(qsizetype from, qsizetype to, const BodyText::Span &inserted, qsizetype cursorAfter,
                       qsizetype anchorAfter, EditKind kind, std::optional<Carets> carets, LineStarts lineStarts)
{
    // Must come before apply(): record() reads the removed text out of the content, which apply()
    // then overwrites.
    record(from, to, inserted, carets.value_or(Carets{to, from + inserted.size()}), kind);
    apply(from, to, inserted, cursorAfter, anchorAfter, lineStarts);
    // Set last, because record() has to see the flag as the previous edit left it.
    merging = kind == EditKind::Typing || kind == EditKind::Erasing;
}

// Kept for undo, typing and erasing merged into the step before.
void BodyModel::record(qsizetype from, qsizetype to, const BodyText::Span &inserted, Carets carets, EditKind kind)
{
    Edit edit{from, content.span(from, to), inserted, carets, kind};
    // Null when the run was broken or there is no step yet; the edit then becomes a step of its
    // own.
    Edit *last = merging && !undoSteps.empty() ? &undoSteps.back() : nullptr;
    // Typing joins when it replaces nothing and begins where the last text ended: after "ab" typed
    // at 3, the next character must go in at 5. The step joined may itself have replaced a
    // selection, which the same undo then brings back.
    if (last && kind == EditKind::Typing && last->kind == kind && edit.removed.isEmpty()
        && last->from + last->inserted.size() == from) {
        last->inserted.append(inserted);
        last->carets.redone = last->from + last->inserted.size();
    } else if (last && kind == EditKind::Erasing && last->kind == kind && inserted.isEmpty() && last->inserted.isEmpty()
               && (to == last->from || from == last->from)) {
        // Erasing backwards puts the new piece before what is already removed, erasing forwards
        // after it. In "abcd" from 3, two backspaces take "c", then "b": the step holds "bc" from
        // 1, undone to 3 and redone to 1.
        if (to == last->from)
            last->removed.prepend(edit.removed);
        else
            last->removed.append(edit.removed);
        last->from = from;
        last->carets = {from + last->removed.size(), from};
    } else {
        undoSteps.push_back(std::move(edit));
    }
    // The undone steps hold positions in the text before this edit, so they can't be replayed
    // after it.
    redoSteps.clear();
}

// The one place where the content changes. It touches neither the history nor the merging flag;
// its callers see to those.
void BodyModel::apply(qsizetype from, qsizetype to, const BodyText::Span &inserted, qsizetype cursorAfter,
                      qsizetype anchorAfter, LineStarts lineStarts)
{
    // Read before the cursor and anchor are overwritten, as the listener is told of the selection
    // before the change.
    const bool hadSelection = hasSelection();
    if (listener)
        listener->aboutToReplace(from, to);
    const BodyText::Change lines =
        lineStarts ? content.replace(from, to, inserted, *lineStarts) : content.replace(from, to, inserted);
    // size() is already that of the new text here, so carets are kept within what is there now.
    cursorAt = std::clamp<qsizetype>(cursorAfter, 0, size());
    anchorAt = std::clamp<qsizetype>(anchorAfter, 0, size());
    // Comes last, so a listener that asks the model finds the new text, cursor and anchor in
    // place.
    if (listener)
        listener->replaced({from, to - from, inserted.size(), lines, hadSelection});
}

bool BodyModel::undo()
{
    if (undoSteps.empty())
        return false;
    Edit edit = std::move(undoSteps.back());
    undoSteps.pop_back();
    // A step that put 4 characters in place of 2 at 3 is undone by replacing 3 to 7 with the 2
    // removed.
    apply(edit.from, edit.from + edit.inserted.size(), edit.removed, edit.carets.undone, edit.carets.undone);
    // Moved on only after apply(), which still reads the removed span from it.
    redoSteps.push_back(std::move(edit));
    merging = false;
    return true;
}

bool BodyModel::redo()
{
    if (redoSteps.empty())
        return false;
    Edit edit = std::move(redoSteps.back());
    redoSteps.pop_back();
    apply(edit.from, edit.from + edit.removed.size(), edit.inserted, edit.carets.redone, edit.carets.redone);
    // Put back directly, not through record(), which would clear the redo steps that remain.
    undoSteps.push_back(std::move(edit));
    merging = false;
    return true;
}

// --- where positions stand --------------------------------------------------

qsizetype BodyModel::nextPosition(qsizetype position, Unit unit) const
{
    position = std::clamp<qsizetype>(position, 0, size());
    const qsizetype line = content.lineOf(position);
    const qsizetype end = content.lineEnd(line);
    // At the end of a line the step goes over the break to the next line's start; at the end of
    // the last line the position stays. Past this check there is at least one character to look
    // at.
    if (position >= end)
        return line + 1 < content.lineCount() ? position + 1 : position;
    const qsizetype limit = std::min(end, position + boundaryReach);
    // Blanks are skipped after the word, so in "foo  bar" the step from 0 goes to 5. Starting on a
    // blank, neither loop for words moves and just the blanks are passed.
    if (unit == Unit::Word) {
        const QString chars = content.mid(position, limit - position);
        qsizetype at = 0;
        const qsizetype count = chars.size();
        if (isWordSeparator(chars.at(at))) {
            while (at < count && isWordSeparator(chars.at(at)))
                ++at;
        } else {
            while (at < count && !isSpace(chars.at(at)) && !isWordSeparator(chars.at(at)))
                ++at;
        }
        while (at < count && isSpace(chars.at(at)))
            ++at;
        return position + at;
    }
    // The finder gets text before the position too, as where a grapheme ends can depend on the
    // characters ahead of it.
    const qsizetype from = outsidePair(std::max(content.lineStart(line), position - boundaryReach), false);
    const QString chars = content.mid(from, limit - from);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, chars);
    graphemes.setPosition(position - from);
    const qsizetype next = graphemes.toNextBoundary();
    return next < 0 ? limit : from + next;
}

qsizetype BodyModel::previousPosition(qsizetype position, Unit unit) const
{
    position = std::clamp<qsizetype>(position, 0, size());
    const qsizetype line = content.lineOf(position);
    const qsizetype start = content.lineStart(line);
    if (position <= start)
        return line > 0 ? position - 1 : position;
    const qsizetype limit = outsidePair(std::max(start, position - boundaryReach), false);
    // The reverse order of nextPosition: blanks first, then one run. From the end of "foo bar  "
    // this goes to 4, the start of "bar".
    if (unit == Unit::Word) {
        const QString chars = content.mid(limit, position - limit);
        qsizetype at = chars.size();
        while (at > 0 && isSpace(chars.at(at - 1)))
            --at;
        if (at > 0 && isWordSeparator(chars.at(at - 1))) {
            while (at > 0 && isWordSeparator(chars.at(at - 1)))
                --at;
        } else {
            while (at > 0 && !isSpace(chars.at(at - 1)) && !isWordSeparator(chars.at(at - 1)))
                --at;
        }
        return limit + at;
    }
    // Text after the position is included so that a grapheme reaching across it is seen whole.
    const qsizetype to = std::min(content.lineEnd(line), position + boundaryReach);
    const QString chars = content.mid(limit, to - limit);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, chars);
    graphemes.setPosition(position - limit);
    const qsizetype previous = graphemes.toPreviousBoundary();
    return previous < 0 ? limit : limit + previous;
}

qsizetype BodyModel::previousCodePoint(qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, size());
    // Finer than a grapheme step: after an "e" with a separate combining accent, it goes back over
    // the accent alone. At 0 it stays at 0.
    qsizetype previous = position > 0 ? position - 1 : 0;
    if (previous > 0 && content.at(previous).isLowSurrogate() && content.at(previous - 1).isHighSurrogate())
        --previous;
    return previous;
}

BodyModel::Range BodyModel::boundaries(qsizetype position, Segment segment) const
{
    const qsizetype line = content.lineOf(position);
    const qsizetype lineStart = content.lineStart(line);
    const qsizetype lineEnd = content.lineEnd(line);
    const qsizetype from = outsidePair(std::max(lineStart, position - boundaryReach), false);
    const qsizetype to = std::min(lineEnd, position + boundaryReach);
    // Whatever is not Character is looked up as a sentence; segmentAt answers for lines and words
    // before it gets here.
    const auto kind = segment == Segment::Character ? QTextBoundaryFinder::Grapheme : QTextBoundaryFinder::Sentence;
    const QString chars = content.mid(from, to - from);
    QTextBoundaryFinder finder(kind, chars);
    finder.setPosition(position - from);
    qsizetype start = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
    // toPreviousBoundary() has moved the finder, so it is set back before the end is looked for.
    finder.setPosition(position - from);
    qsizetype end = finder.toNextBoundary();
    // With no boundary found, the edge of the window that was read stands in for it.
    if (start < 0)
        start = 0;
    if (end < 0)
        end = to - from;
    return {from + start, from + end};
}

BodyModel::Range BodyModel::segmentAt(qsizetype position, Segment segment) const
{
    position = std::clamp<qsizetype>(position, 0, size());
    const qsizetype line = content.lineOf(position);
    if (segment == Segment::Line)
        return {content.lineStart(line), content.lineEndWithBreak(line)};
    if (segment == Segment::Word)
        return wordAt(position);
    // No character of the line follows here, so the finder would have nothing to enclose.
    if (position == content.lineEnd(line))
        return {position, content.lineEndWithBreak(line)};
    return boundaries(position, segment);
}

// As Qt's cursor moves to the start of a word: from just after `position`
// back to where a word begins.
std::optional<qsizetype> BodyModel::startOfWord(qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, size());
    const qsizetype line = content.lineOf(position);
    const qsizetype end = content.lineEnd(line);
    // Without this, previousPosition could step over the break into the line before.
    if (position == content.lineStart(line))
        return std::nullopt;
    if (position == end && (isSpace(content.at(position - 1)) || isWordSeparator(content.at(position - 1))))
        return std::nullopt;
    // Looking from one further on lets a position at a word's start find that word: in "foo bar",
    // 4 gives 4. The blank at 3 gives 0, as it belongs to "foo".
    return previousPosition(position < end ? position + 1 : position, Unit::Word);
}

std::optional<qsizetype> BodyModel::endOfWord(qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, size());
    const qsizetype end = content.lineEnd(content.lineOf(position));
    const qsizetype limit = std::min(end, position + boundaryReach);
    const QString chars = content.mid(position, limit - position);
    qsizetype at = 0;
    // Unlike nextPosition, this stops before the blanks: in "foo bar", 0 gives 3, and 3 itself
    // gives none.
    if (!chars.isEmpty() && isWordSeparator(chars.at(0))) {
        while (at < chars.size() && isWordSeparator(chars.at(at)))
            ++at;
    } else {
        while (at < chars.size() && !isSpace(chars.at(at)) && !isWordSeparator(chars.at(at)))
            ++at;
    }
    if (at == 0)
        return std::nullopt;
    return position + at;
}

BodyModel::Range BodyModel::wordAt(qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, size());
    // In "foo bar", the blank at 3 gives 0 to 3. Where no word is found on either side, the range
    // is empty at the position, as at the end of "foo ".
    const qsizetype start = startOfWord(position).value_or(position);
    return {start, endOfWord(start).value_or(start)};
}

qsizetype BodyModel::endOfLineToErase(qsizetype position) const
{
    // Excludes the break, so at a line's end the result is the position itself and eraseTo has
    // nothing to take there without a selection.
    return content.lineEnd(content.lineOf(std::clamp<qsizetype>(position, 0, size())));
}

BodyModel::Range BodyModel::surroundingWindow() const
{
    const qsizetype line = content.lineOf(cursorAt);
    const qsizetype start = content.lineStart(line);
    const qsizetype end = content.lineEnd(line);
    // A line of up to 2048 is given whole wherever the cursor is in it. In a line from 0 to 5000
    // with the cursor at 100, the window is 0 to 1124.
    if (end - start <= 2 * surroundingReach)
        return {start, end};
    // The cuts go outward, so a pair at either edge is included whole.
    return {outsidePair(std::max(start, cursorAt - surroundingReach), false),
            outsidePair(std::min(end, cursorAt + surroundingReach), true)};
}

// Here and in afterCursor the cut goes towards the cursor, so a pair at the edge is left out and
// the piece stays within the reach. outsidePair also clamps a start before the text to 0.
BodyModel::Range BodyModel::beforeCursor() const { return {outsidePair(cursorAt - surroundingReach, true), cursorAt}; }

BodyModel::Range BodyModel::afterCursor() const { return {cursorAt, outsidePair(cursorAt + surroundingReach, false)}; }

} // namespace zorvik::ui
