// The body box's editing model without any window: where positions stand,
// how edits join into undo steps, what an input method's commit and an
// assistive technology's edit do to the cursor, and undo and redo of edits
// anywhere in a large body.
#include "textbox/body_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace zorvik::ui;
using Range = BodyModel::Range;
using Segment = BodyModel::Segment;
using Unit = BodyModel::Unit;
using EditKind = BodyModel::EditKind;

namespace {

// Positions in these tables count UTF-16 code units, as QString does, so a character outside the
// basic plane such as U+1F600 takes two positions. The text runs up to the literal's terminating
// null.
QString units(const char16_t *text) { return QString::fromUtf16(text); }

// Sets the text first, since the selection's positions are positions in that text. Equal anchor
// and cursor mean a bare cursor; an anchor beyond the cursor stands for a selection made
// backwards. Returned by value, each case starts from a model of its own, with nothing left over
// from the case before.
BodyModel holding(const QString &text, qsizetype anchor, qsizetype cursor)
{
    BodyModel model;
    model.setText(text);
    model.select(anchor, cursor);
    return model;
}

// Every change the listener hears of leaves its copy of the body equal to
// the model's.
class Mirror final : public BodyModel::Listener {
public:
    // Keeps the announced range, so that replaced() can check that the change reported afterwards
    // is the one that was announced.
    void aboutToReplace(qsizetype from, qsizetype to) override { pending = {from, to}; }
    void replaced(const BodyModel::Replacement &change) override
    {
        // The two calls describe one change in different terms, an end position before and a
        // length after: {2, 5} announced must come back as from 2 with a removed length of 3.
        EXPECT_EQ(change.from, pending.from);
        EXPECT_EQ(change.removedLength, pending.to - pending.from);
        // The change carries only lengths, so the inserted characters are read from the model's
        // own text. This relies on the text already holding the change when replaced() is called;
        // the copy would otherwise take in old characters.
        body.replace(change.from, change.removedLength, text->mid(change.from, change.insertedLength));
        ++changes;
    }
    // Has to point at the model's text before the first change is made, since replaced() reads
    // through it without a check.
    const BodyText *text = nullptr;
    QString body;
    Range pending;
    int changes = 0;
};

} // namespace

// One row of the segment table: `expected` is half open, so {6, 11} holds the units 6 to 10 and
// {5, 5} holds none.
struct BoundaryCase {
    const char *name;
    const char16_t *text;
    qsizetype position;
    Segment segment;
    Range expected;
};

// Each row asks for the segment that holds the character after the position. In "hello world"
// position 5 is the blank, which belongs to "hello" although the word's range {0, 5} leaves the
// blank out. A sentence does keep its trailing blank: {5, 15} in "One. Two here. Three" ends where
// "Three" starts. The joined emoji is three pairs and two joiners, 3 * 2 + 2 = 8 units, hence {1,
// 9}.
TEST(BodyModelPositions, SegmentsHoldTheCharacterAtAPosition)
{
    const BoundaryCase cases[] = {
        {"a word", u"hello world", 7, Segment::Word, {6, 11}},
        {"a blank goes with the word before it", u"hello world", 5, Segment::Word, {0, 5}},
        {"a word's first letter", u"hello world", 6, Segment::Word, {6, 11}},
        {"a letter with its mark", u"ae\u0301b", 1, Segment::Character, {1, 3}},
        {"a surrogate pair", u"a\U0001F600b", 1, Segment::Character, {1, 3}},
        {"a joined emoji", u"x\U0001F469\u200D\U0001F469\u200D\U0001F467y", 1, Segment::Character, {1, 9}},
        {"a sentence", u"One. Two here. Three", 7, Segment::Sentence, {5, 15}},
        {"a line with its break", u"ab\ncd\nef", 4, Segment::Line, {3, 6}},
        {"the last line, no break", u"ab\ncd", 4, Segment::Line, {3, 5}},
        {"a line's end is its break", u"ab\ncd", 2, Segment::Character, {2, 3}},
        {"at a line's end, the word before it", u"ab\ncd", 2, Segment::Word, {0, 2}},
        {"the text's end is empty", u"ab\ncd", 5, Segment::Character, {5, 5}},
        {"a Japanese run is one word", u"日本語のテキスト", 5, Segment::Word, {0, 8}},
    };
    for (const BoundaryCase &c : cases) {
        SCOPED_TRACE(c.name);
        BodyModel model;
        model.setText(units(c.text));
        EXPECT_EQ(model.segmentAt(c.position, c.segment), c.expected);
    }
}

// One row asks three questions of the same position, so a row also ties wordAt() to the start and
// end that the other two find.
struct WordCase {
    const char *name;
    const char16_t *text;
    qsizetype position;
    // No start is written as -1 because 0 is a real answer, the start of the text.
    qsizetype start; // -1: none
    qsizetype end;   // from `start`, or from `position` where there is none; -1: none
    Range word;
};

// Qt's cursor finds a word's start from just after the position, and its end
// from that start; it finds none at a line's start, at a line's end after a
// blank or a separator, and no end where a blank or nothing follows.
TEST(BodyModelPositions, WordsStartAndEndAsQtsCursorFindsThem)
{
    const WordCase cases[] = {
        {"inside a word", u"hello world", 2, 0, 5, {0, 5}},
        {"at a word's end", u"hello world", 5, 0, 5, {0, 5}},
        {"at a word's start", u"hello world", 6, 6, 11, {6, 11}},
        {"at a line's end after a word", u"hello world\nnext", 11, 6, 11, {6, 11}},
        {"at a line's end after a blank", u"hello \nnext", 6, -1, -1, {6, 6}},
        {"at a line's start", u"hello\nnext", 6, -1, 10, {6, 10}},
        {"a run of separators", u"a, b...c", 5, 4, 7, {4, 7}},
        {"a Japanese run to a blank", u"日本語のテキストと English", 1, 0, 9, {0, 9}},
        {"an ideographic space is a blank", u"かな\u3000カナ", 2, 0, 2, {0, 2}},
        {"only blanks before", u"  ab", 1, 0, -1, {0, 0}},
    };
    for (const WordCase &c : cases) {
        SCOPED_TRACE(c.name);
        BodyModel model;
        model.setText(units(c.text));
        // The optional is kept as it is, because its fallback differs below: -1 to compare with
        // the table, the position itself to seek the end from.
        const std::optional<qsizetype> start = model.startOfWord(c.position);
        EXPECT_EQ(start.value_or(-1), c.start);
        EXPECT_EQ(model.endOfWord(start.value_or(c.position)).value_or(-1), c.end);
        EXPECT_EQ(model.wordAt(c.position), c.word);
    }
}

// Both directions are asked from the same position; `previous` is not the way back from `next`.
struct MoveCase {
    const char *name;
    const char16_t *text;
    qsizetype position;
    Unit unit;
    qsizetype next;
    qsizetype previous;
};

// Words move as Qt's text layout moves: spaces after a word go with it,
// a run of punctuation is a word of its own, and a line break is one step.
TEST(BodyModelPositions, MovesStopWhereQtsLayoutStops)
{
    const MoveCase cases[] = {
        {"inside a word", u"one two three", 5, Unit::Word, 8, 4},
        {"at a word's start", u"one two three", 4, Unit::Word, 8, 0},
        {"punctuation is its own word", u"a, b...c", 1, Unit::Word, 3, 0},
        {"a run of dots", u"a, b...c", 4, Unit::Word, 7, 3},
        {"Japanese without spaces", u"日本語。テキスト", 2, Unit::Word, 8, 0},
        {"over a line break", u"ab\ncd", 2, Unit::Word, 3, 0},
        {"from a line's start", u"ab\ncd", 3, Unit::Character, 4, 2},
        {"a combining mark", u"ae\u0301b", 1, Unit::Character, 3, 0},
        {"a surrogate pair", u"a\U0001F600b", 1, Unit::Character, 3, 0},
        {"a flag of two pairs", u"a\U0001F1EF\U0001F1F5b", 5, Unit::Character, 6, 1},
        {"the end of the text", u"ab", 2, Unit::Character, 2, 1},
        {"the start of the text", u"ab", 0, Unit::Word, 2, 0},
    };
    for (const MoveCase &c : cases) {
        SCOPED_TRACE(c.name);
        BodyModel model;
        model.setText(units(c.text));
        EXPECT_EQ(model.nextPosition(c.position, c.unit), c.next);
        EXPECT_EQ(model.previousPosition(c.position, c.unit), c.previous);
    }
}

// In "ab\n\ncd" the breaks stand at 2 and 3 and the text ends at 6.
TEST(BodyModelPositions, LineEndsWithAndWithoutTheirBreak)
{
    BodyModel model;
    model.setText(QStringLiteral("ab\n\ncd"));
    const BodyText &text = model.text();
    ASSERT_EQ(text.lineCount(), 3);
    // Each pair is the end without and with the break. The empty middle line starts and ends at 3,
    // its break reaching to 4; the last line has no break, so both its ends are 6.
    const qsizetype ends[][2] = {{2, 3}, {3, 4}, {6, 6}};
    for (qsizetype line = 0; line < 3; ++line) {
        EXPECT_EQ(text.lineEnd(line), ends[line][0]);
        EXPECT_EQ(text.lineEndWithBreak(line), ends[line][1]);
    }
    // Erasing to the line's end stops before the break. From 2, already at that end, the answer is
    // 2 again, so there is nothing to erase on that line.
    EXPECT_EQ(model.endOfLineToErase(0), 2);
    EXPECT_EQ(model.endOfLineToErase(2), 2);
    EXPECT_EQ(model.endOfLineToErase(4), 6);
    // Backspace takes a code point, not a grapheme.
    model.setText(units(u"e\u0301\U0001F600"));
    // The emoji is one code point in two units, so the step goes from 4 to 2 and does not split
    // the pair. The next step, from 2 to 1, takes only the accent and leaves the "e".
    EXPECT_EQ(model.previousCodePoint(4), 2);
    EXPECT_EQ(model.previousCodePoint(2), 1);
}

// The input method sees the cursor's line, or a piece of a long one; before
// and after the cursor it sees across lines.
TEST(BodyModelPositions, TheInputMethodsWindowAroundTheCursor)
{
    const qsizetype reach = BodyModel::surroundingReach;
    // Four reaches long, so that a cursor in its middle has more of the line on both sides than
    // the window may show.
    const QString longLine(4 * reach, QLatin1Char('x'));
    BodyModel model;
    model.setText(QStringLiteral("first\nsecond\n") + longLine);
    model.setCursor(8);
    // "second" stands at 6 to 12, its break left out. The range before the cursor runs on into
    // "first" and stops at the text's start, while the one after it crosses the break into the
    // long line and is cut at the reach.
    EXPECT_EQ(model.surroundingWindow(), (Range{6, 12}));
    EXPECT_EQ(model.beforeCursor(), (Range{0, 8}));
    EXPECT_EQ(model.afterCursor(), (Range{8, 8 + reach}));
    // The long line starts at 13, after "first\n" with 6 units and "second\n" with 7. Two reaches
    // further in, the window is bounded by the reach and not by the line's ends.
    const qsizetype middle = 13 + 2 * reach;
    model.setCursor(middle);
    EXPECT_EQ(model.surroundingWindow(), (Range{middle - reach, middle + reach}));
    EXPECT_EQ(model.beforeCursor(), (Range{middle - reach, middle}));
}

// A row holds the edits as a function and the body expected after each undo, newest first. The
// number of entries is itself the claim: it says into how many steps the edits were joined.
struct UndoCase {
    const char *name;
    std::function<void(BodyModel &)> edits;
    std::vector<QString> afterEachUndo; // the last is the start
};

// Each row starts from "abc" with the cursor at its end. Joining depends on more than the kind of
// edit: typed characters join until the cursor is moved or a break is typed, while input method
// commits never join each other in these rows.
TEST(BodyModelUndo, EditsJoinIntoStepsAsInQtsBoxes)
{
    const QString start = QStringLiteral("abc");
    const UndoCase cases[] = {
        {"typing is one step",
         [](BodyModel &m) {
             m.type(QStringLiteral("x"));
             m.type(QStringLiteral("y"));
         },
         {QStringLiteral("abc")}},
        {"a move of the cursor ends the step",
         [](BodyModel &m) {
             // Moving the cursor changes no text, yet it closes the step: the first undo must take
             // away only the "y" typed at the start.
             m.type(QStringLiteral("x"));
             m.setCursor(0);
             m.type(QStringLiteral("y"));
         },
         {QStringLiteral("abcx"), QStringLiteral("abc")}},
        {"backspaces are one step",
         [](BodyModel &m) {
             m.eraseTo(m.previousCodePoint(m.cursor()));
             m.eraseTo(m.previousCodePoint(m.cursor()));
         },
         {QStringLiteral("abc")}},
        {"a line break is a step of its own",
         [](BodyModel &m) {
             m.type(QStringLiteral("x"));
             // The break joins neither the "x" before it nor the "y" after it, so three typed
             // characters need three undos.
             m.type(QStringLiteral("\n"));
             m.type(QStringLiteral("y"));
         },
         {QStringLiteral("abcx\n"), QStringLiteral("abcx"), QStringLiteral("abc")}},
        {"each input method commit is a step",
         [](BodyModel &m) {
             m.commitInput(QStringLiteral("あ"));
             m.commitInput(QStringLiteral("い"));
             m.commitInput(QStringLiteral("う"));
         },
         {QStringLiteral("abcあい"), QStringLiteral("abcあ"), QStringLiteral("abc")}},
        {"typing after a commit is a step",
         [](BodyModel &m) {
             m.commitInput(QStringLiteral("私は"));
             m.type(QStringLiteral("x"));
         },
         {QStringLiteral("abc私は"), QStringLiteral("abc")}},
        {"a moved selection is one step",
         [](BodyModel &m) {
             // Moving takes text out in one place and puts it in at another, but one undo has to
             // reverse both. Were they two steps, the first undo would leave a body without the
             // moved text.
             m.select(0, 1);
             m.moveSelectionTo(3);
         },
         {QStringLiteral("abc")}},
        {"a word erased is a step of its own",
         [](BodyModel &m) {
             // EditKind::Other keeps this erasure apart from what follows. The body goes from
             // "abc" to empty, then to "x", then to empty again, and undo passes back through "x"
             // and empty to "abc".
             m.eraseTo(m.previousPosition(m.cursor(), Unit::Word), EditKind::Other);
             m.type(QStringLiteral("x"));
             m.eraseTo(m.previousCodePoint(m.cursor()));
         },
         {QStringLiteral("x"), QStringLiteral(""), QStringLiteral("abc")}},
    };
    for (const UndoCase &c : cases) {
        SCOPED_TRACE(c.name);
        BodyModel model = holding(start, 3, 3);
        c.edits(model);
        const QString edited = model.body();
        for (const QString &expected : c.afterEachUndo) {
            // Asserted rather than expected: when edits have joined into fewer steps than the row
            // lists, the remaining comparisons would say nothing.
            ASSERT_TRUE(model.undo());
            EXPECT_EQ(model.body(), expected);
        }
        // Nothing may be left to undo once the start is reached. This also shows that the
        // setText() in holding() is not itself an undo step.
        EXPECT_FALSE(model.undo());
        // Redoes until the model has no more to redo, so that the row needs no list of its own for
        // the way forward; only the final body is compared.
        while (model.redo()) {
        }
        EXPECT_EQ(model.body(), edited);
    }
}

// `undone` and `redone` are the cursor after one undo and after the redo that follows it; both are
// positions in "abc\ndef", the second after the edit.
struct CaretCase {
    const char *name;
    qsizetype anchor;
    qsizetype cursor;
    std::function<void(BodyModel &)> edit;
    qsizetype undone;
    qsizetype redone;
};

// Undone and redone, an edit leaves the cursor where Qt's text document
// does, nothing selected: after the text put back or put in again; a paste
// at the very start undone, where the first line ends; a moved text undone,
// where it was dropped.
TEST(BodyModelUndo, UndoAndRedoLeaveTheCursorWhereQtsDocumentDoes)
{
    const CaretCase cases[] = {
        {"typing over a selection", 1, 4, [](BodyModel &m) { m.type(QStringLiteral("XY")); }, 4, 3},
        {"backspaces", 4, 4,
         [](BodyModel &m) {
             // Positions are those of the moment: the first call takes the break at 3, the second
             // the "c" at 2.
             m.eraseTo(3);
             m.eraseTo(2);
         },
         4, 2},
        {"deletes", 1, 1,
         [](BodyModel &m) {
             // The same target works twice because the cursor stays at 1 and the text after it
             // closes up: first "b" goes, then "c" has moved into its place.
             m.eraseTo(2);
             m.eraseTo(2);
         },
         3, 1},
        {"a paste at the start", 0, 0, [](BodyModel &m) { m.paste(QStringLiteral("xy")); }, 4, 2},
        {"a paste beginning with a break at the start", 0, 0, [](BodyModel &m) { m.paste(QStringLiteral("\nxy")); }, 0,
         3},
        {"a paste over a selection at the start", 0, 2, [](BodyModel &m) { m.paste(QStringLiteral("xy")); }, 2, 2},
        {"a paste inside", 2, 2, [](BodyModel &m) { m.paste(QStringLiteral("x\ny")); }, 2, 5},
        {"a move forwards", 0, 1, [](BodyModel &m) { m.moveSelectionTo(3); }, 3, 3},
        {"a move backwards", 4, 6, [](BodyModel &m) { m.moveSelectionTo(1); }, 1, 3},
        {"a commit replacing after a selection made backwards", 4, 1,
         [](BodyModel &m) { m.commitInput(QStringLiteral("z"), 1, 1); }, 4, 3},
        {"a commit replacing before the cursor", 3, 3, [](BodyModel &m) { m.commitInput(QStringLiteral("z"), -1, 1); },
         3, 3},
    };
    for (const CaretCase &c : cases) {
        SCOPED_TRACE(c.name);
        BodyModel model = holding(QStringLiteral("abc\ndef"), c.anchor, c.cursor);
        c.edit(model);
        const QString edited = model.body();
        ASSERT_TRUE(model.undo());
        // The body is checked before the cursor, since a cursor position means something only in
        // the right text.
        EXPECT_EQ(model.body(), QStringLiteral("abc\ndef"));
        EXPECT_EQ(model.cursor(), c.undone);
        EXPECT_FALSE(model.hasSelection());
        ASSERT_TRUE(model.redo());
        EXPECT_EQ(model.body(), edited);
        // Redo need not give the cursor that the edit itself left, so the row's number is compared
        // and not the cursor from before the undo.
        EXPECT_EQ(model.cursor(), c.redone);
        EXPECT_FALSE(model.hasSelection());
        model.type(QStringLiteral("y"));
        EXPECT_FALSE(model.isRedoAvailable());
    }
}

// `replacementStart` is an offset from the cursor, negative for text before it, and
// `replacementLength` counts forward from that start.
struct CommitCase {
    const char *name;
    qsizetype anchor;
    qsizetype cursor;
    const char16_t *commit;
    qsizetype replacementStart;
    qsizetype replacementLength;
    const char16_t *body;
    qsizetype cursorAfter;
};

// The replacement counts from where the cursor stands once the selection is
// gone, as in Qt's text boxes.
TEST(BodyModelInput, CommitsReplaceAroundTheCursorAndTheSelection)
{
    const CommitCase cases[] = {
        {"plain commit", 2, 2, u"z", 0, 0, u"ABzCDEF", 3},
        {"one character back", 3, 3, u"z", -1, 1, u"ABzDEF", 3},
        {"over a selection, one back", 2, 4, u"z", -1, 1, u"AzEF", 2},
        {"over a selection made backwards", 4, 2, u"z", -1, 1, u"AzEF", 2},
        {"over a selection, one ahead", 2, 4, u"z", 0, 1, u"ABzF", 3},
        {"over a selection, further ahead", 1, 2, u"z", 2, 1, u"ACDzF", 1},
        {"a replacement only erases", 3, 3, u"", -2, 2, u"ADEF", 1},
        {"a start before the text is the cursor's place", 1, 1, u"z", -5, 1, u"AzCDEF", 2},
        {"an end past the text replaces nothing", 4, 4, u"z", 1, 4, u"ABCDEzF", 4},
    };
    for (const CommitCase &c : cases) {
        SCOPED_TRACE(c.name);
        BodyModel model = holding(QStringLiteral("ABCDEF"), c.anchor, c.cursor);
        model.commitInput(units(c.commit), c.replacementStart, c.replacementLength);
        EXPECT_EQ(model.body(), units(c.body));
        EXPECT_EQ(model.cursor(), c.cursorAfter);
        EXPECT_FALSE(model.hasSelection());
        // A single undo has to restore the body, so removing the selection, the replaced range and
        // the insertion count as one step.
        model.undo();
        EXPECT_EQ(model.body(), QStringLiteral("ABCDEF"));
    }
}

// `from` and `to` are positions in the text before the edit; equal, they make a pure insertion.
struct KeepingCase {
    const char *name;
    qsizetype from;
    qsizetype to;
    const char16_t *inserted;
    qsizetype anchorAfter;
    qsizetype cursorAfter;
};

// Assistive technology edits beside the user's cursor and selection (2 to 4
// of ABCDEF): they stay, shifted by the edit. Undone, the edit leaves the
// cursor after the text put back, as any other.
TEST(BodyModelInput, AssistiveEditsKeepTheCursorAndSelection)
{
    const KeepingCase cases[] = {
        {"insert before", 0, 0, u"xy", 4, 6},
        {"insert after", 5, 5, u"xy", 2, 4},
        {"insert at the cursor goes before it", 4, 4, u"x", 2, 5},
        {"delete before", 0, 1, u"", 1, 3},
        {"delete around the anchor", 1, 3, u"", 1, 2},
        {"delete after", 5, 6, u"", 2, 4},
    };
    for (const KeepingCase &c : cases) {
        SCOPED_TRACE(c.name);
        BodyModel model = holding(QStringLiteral("ABCDEF"), 2, 4);
        model.replaceKeepingCursor(c.from, c.to, units(c.inserted));
        EXPECT_EQ(model.anchor(), c.anchorAfter);
        EXPECT_EQ(model.cursor(), c.cursorAfter);
        model.undo();
        EXPECT_EQ(model.body(), QStringLiteral("ABCDEF"));
        // `to` is the end of the text put back. For an insertion it equals `from`, the place from
        // which the inserted text was taken away again.
        EXPECT_EQ(model.cursor(), c.to);
        EXPECT_FALSE(model.hasSelection());
    }
}

// Edits at the start, the middle and the end of a large body, of a few
// characters and of many lines, are undone and redone exactly; the listener
// sees every change.
TEST(BodyModelUndo, EditsAnywhereInALargeBodyAreUndoneAndRedoneExactly)
{
    const QString line = QStringLiteral("日本語のテキスト Zorvik xxxxxxxxxxxxxxx\n");
    const QString large = line.repeated(20000);
    const QString pieces[] = {QStringLiteral("k"), QStringLiteral("a\nb\r\nc"), line.repeated(3000)};
    // Half the size is exactly 10000 whole lines, so the added 7 puts the middle edit inside a
    // line, within its first word, and not at a line's start.
    for (const qsizetype at : {qsizetype(0), large.size() / 2 + 7, large.size()}) {
        for (const QString &piece : pieces) {
            SCOPED_TRACE(std::to_string(at) + " " + std::to_string(piece.size()));
            // Declared before the model that holds a pointer to it, so it is destroyed after the
            // model.
            Mirror mirror;
            BodyModel model(&mirror);
            // Has to come before setText(), whose change is already reported to the mirror and
            // read through this pointer.
            mirror.text = &model.text();
            model.setText(large);
            model.setCursor(at);
            model.type(piece);
            // Selecting elsewhere parts the typing from the erasure that follows, so exactly two
            // undos lead back to the large body.
            model.select(at / 2, at / 2 + 100);
            model.eraseTo(0);
            const QString edited = model.body();
            ASSERT_TRUE(model.undo());
            ASSERT_TRUE(model.undo());
            EXPECT_EQ(model.body(), large);
            ASSERT_TRUE(model.redo());
            ASSERT_TRUE(model.redo());
            EXPECT_EQ(model.body(), edited);
            // Checked after the undos and redos, so the listener must have heard of those changes
            // as well as of the edits themselves.
            EXPECT_EQ(mirror.body, model.body());
            // Starts at 1, since a body without a break is still one line, and one that ends in a
            // break has an empty line after it.
            qsizetype lines = 1;
            for (QChar c : model.body())
                lines += c == QLatin1Char('\n');
            EXPECT_EQ(model.text().lineCount(), lines);
        }
    }
}

// Pieces, the buffer of typed text and the deferred shift of line starts
// give the text and lines a plain string gives, whatever the edits.
TEST(BodyText, PiecesAndLinesMatchAPlainStringThroughRandomEdits)
{
    BodyText text;
    QString plain = QStringLiteral("first line\nsecond\n\nthird line here\n").repeated(40);
    text.replace(0, 0, plain);
    const QString inserts[] = {QStringLiteral("x"),      QStringLiteral("\n"),
                               QStringLiteral("ab\ncd"), QString(),
                               QStringLiteral("日本"),   QString(5000, QLatin1Char('L')) + QLatin1Char('\n')};
    // A fixed seed makes each run perform the same edits, so a failing round can be repeated.
    std::uint32_t seed = 7;
    const auto next = [&seed](std::uint32_t bound) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat in short cycles, so they are shifted away before
        // the remainder is taken. Results run from 0 to bound - 1.
        return (seed >> 8) % bound;
    };
    for (int round = 0; round < 400; ++round) {
        // The size plus one lets the edit fall at the very end, where it appends.
        const qsizetype from = next(std::uint32_t(plain.size() + 1));
        // Removes up to three units, fewer near the end. With nothing removed and the empty insert
        // chosen, the edit changes nothing, which must work too.
        const qsizetype to = std::min(plain.size(), from + qsizetype(next(4)));
        const QString &inserted = inserts[next(std::size(inserts))];
        text.replace(from, to, inserted);
        // BodyText takes the end of the range and QString its length, hence `to - from`.
        plain.replace(from, to - from, inserted);
        ASSERT_EQ(text.size(), plain.size());
        // The full comparison walks the whole text, so it runs every 20 rounds and once more after
        // the last; the size and a short piece are compared in each round.
        if (round % 20 == 0 || round == 399) {
            ASSERT_EQ(text.toString(), plain);
            qsizetype line = 0;
            // Runs to the size inclusive: the end is a valid position, and after a final break it
            // starts an empty line of its own.
            for (qsizetype i = 0; i <= plain.size(); ++i) {
                if (i == 0 || plain.at(i - 1) == QLatin1Char('\n')) {
                    ASSERT_EQ(text.lineStart(line), i) << "line " << line << " in round " << round;
                    ++line;
                }
                // `line` has already been counted past the line that holds i, hence the 1 taken
                // off. A break belongs to the line it ends, as the count rises only at the
                // position after it.
                ASSERT_EQ(text.lineOf(i), line - 1);
            }
            ASSERT_EQ(text.lineCount(), line);
        }
        // Read right after the edit, at any place up to the end. Near the end both sides give
        // fewer than seven units.
        const qsizetype at = next(std::uint32_t(plain.size() + 1));
        ASSERT_EQ(text.mid(at, 7), plain.mid(at, 7));
    }
}

// An edit of any size is held by its pieces and undone and redone exactly.
TEST(BodyModelUndo, APasteOfAnySizeIsUndoneAndRedone)
{
    const QString huge = QStringLiteral("0123456789abcdef\n").repeated(200000);
    BodyModel model;
    model.setText(QStringLiteral("start end"));
    model.setCursor(6);
    model.replaceSelection(huge);
    // Typed right after the insertion, it is still a step of its own, so two undos are needed to
    // get back to "start end".
    model.type(QStringLiteral("k"));
    const QString edited = QStringLiteral("start ") + huge + QStringLiteral("kend");
    EXPECT_EQ(model.body(), edited);
    ASSERT_TRUE(model.undo());
    ASSERT_TRUE(model.undo());
    EXPECT_EQ(model.body(), QStringLiteral("start end"));
    EXPECT_EQ(model.text().lineCount(), 1);
    ASSERT_TRUE(model.redo());
    ASSERT_TRUE(model.redo());
    EXPECT_EQ(model.body(), edited);
    // 200000 breaks make 200001 lines; the last is "kend", since the pasted text ends in a break.
    EXPECT_EQ(model.text().lineCount(), 200001);
}
