// The body box: pastes arrive as Qt's own paste would leave them, keys move
// and edit as in Qt's own text box, rows wrap where Qt would wrap them, and
// a huge paste keeps no undo copy.
#include "window_test_support.h"

#include "desktop/fonts.h"
#include "desktop/language.h"
#include "desktop/program_look.h"
#include "textbox/body_edit.h"
#include "textbox/body_layout.h"
#include "textbox/body_text.h"

#include <QAccessible>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextLayout>

#include <string>
#include <vector>

using namespace zorvik;
using namespace zorvik::ui;

// One thing a user does, done alike to both boxes: a key with its
// modifiers, the mouse at a character's cell (`across` it from 0 to 1, more
// is past it, within the view), or a text pasted, dropped where the mouse
// is, composed or committed by an input method.
struct Step {
    // What each kind reads: Key takes `key` and `modifiers`, the mouse kinds take `at` and
    // `across`, Paste, Compose and Commit take `text`, and Drop takes a place and a text. Release
    // reads none of them and happens at the point the step before it used.
    enum Kind { Key, Click, ShiftClick, DoubleClick, DragTo, Release, Paste, Drop, Compose, Commit };
    Kind kind = Key;
    int key = 0;
    int modifiers = 0;
    // A position in the text, not a pixel: the test turns it into a point with `characterRect`
    // just before the step, so it refers to the text as the earlier steps have left it.
    int at = 0;
    // Multiplied by the cell's width and added to its left edge. In a cell 10 pixels wide at x 60,
    // 0.25 gives x 62 and 9.0 gives x 150, well past a short line's end.
    qreal across = 0.5;
    QString text;

    // Left implicit so that a pair such as `{Qt::Key_Down, none}` in a table becomes a key step by
    // itself. `kind` keeps its default, Key.
    Step(int key, int modifiers) : key(key), modifiers(modifiers) {}
    // Takes three arguments at least, which keeps it apart from the key constructor: a braced pair
    // of ints can't end up here. The text matters for pastes, drops and the input method alone.
    Step(Kind kind, int at, qreal across, QString text = {}) : kind(kind), at(at), across(across), text(std::move(text))
    {}
};
using Steps = QList<Step>;
// QTest stores the values of a data row by their metatype, and two of the tables below have a
// column of this type. The alias is what `addColumn` and `QFETCH` name.
Q_DECLARE_METATYPE(Steps)

class BodyEditTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest runs this once before the first test, and a failure here keeps the tests from running.
    // What it sets holds for the whole program: the look affects sizes, the accessibility factory
    // must be in place before a box is first asked for its interface, and the context menu test
    // compares Japanese captions.
    void initTestCase()
    {
        ui::useProgramLook();
        ui::installAccessibilityFactory();
        QVERIFY(ui::useJapaneseForQtTexts());
    }

    // QTest pairs slots by name: the one ending in `_data` fills a table, and the one without the
    // ending runs once for each row of it. Renaming one of a pair without the other leaves the
    // test without its rows.
    void pasteLeavesWhatQtsOwnPasteLeaves_data();
    void pasteLeavesWhatQtsOwnPasteLeaves();
    void pasteOfBytesKeepsLeadingByteOrderMarks_data();
    void pasteOfBytesKeepsLeadingByteOrderMarks();
    void typingAndSmallPastesCanBeUndone();
    void hugePasteIsUndoneAndRedoneAndTypingAfterItToo();
    void bodyPiecesHoldTheBody();
    void rowsWrapWhereQtWrapsTheLine_data();
    void rowsWrapWhereQtWrapsTheLine();
    void rowsAfterEditsAreTheRowsOfAFreshLayout();
    void anEditAtARowsStartMovesTheRowBeforeIt_data();
    void anEditAtARowsStartMovesTheRowBeforeIt();
    void rowsBreakWhereQtsOwnBoxBreaksThem_data();
    void rowsBreakWhereQtsOwnBoxBreaksThem();
    void rowsOfALongLineAreQtsHoweverTheyAreReached_data();
    void rowsOfALongLineAreQtsHoweverTheyAreReached();
    void aBoxOneRowHighShowsThatRowAlone();
    void keysAndTheMouseEditAsInQtsOwnBox_data();
    void keysAndTheMouseEditAsInQtsOwnBox();
    void pageKeysMoveByTheRowsShown();
    void cursorStandsWhereQtsOwnBoxShowsIt_data();
    void cursorStandsWhereQtsOwnBoxShowsIt();
    void inputMethodTextIsShownInPlaceAndTypedOnCommit();
    void inputMethodCommitsAreUndoneAsInQtsOwnBox_data();
    void inputMethodCommitsAreUndoneAsInQtsOwnBox();
    void aRightClickLeavesTheCursorAsInQtsOwnBox();
    void theInputMethodSeesWhatQtsOwnBoxShowsIt();
    void compositionIsShownWhereItIsComposed_data();
    void compositionIsShownWhereItIsComposed();
    void editsDuringCompositionKeepBodyAndRows_data();
    void editsDuringCompositionKeepBodyAndRows();
    void theViewNeverScrollsPastTheEnd_data();
    void theViewNeverScrollsPastTheEnd();
    void mouseClicksAndDragsSelect();
    void dragsAfterTripleClicksSelectWholeLines();
    void onlyAPressOnSelectedTextStartsADrag_data();
    void onlyAPressOnSelectedTextStartsADrag();
    void aResizeKeepsTheTopOfALongLine_data();
    void aResizeKeepsTheTopOfALongLine();
    void aResizeDrawsTheBoxOnce();
    void movingUpIntoARegionWaitsForNoLayoutAfterAPause();
    void textDroppedFromElsewhereGoesWhereItIsDropped();
    void contextMenuOffersTheEditsInJapanese();
    void accessibilitySeesTheTextCursorAndSelection();
    void accessibleEditsKeepTheUsersCursorAndSelection_data();
    void accessibleEditsKeepTheUsersCursorAndSelection();
    void accessibleTextHasQtsWordsAndAttributes();
    void theEndOfAHugeBodyIsShownAndEditable_data();
    void theEndOfAHugeBodyIsShownAndEditable();
};

namespace {

// Takes a counted string, so that a NUL inside and a lone surrogate come through as they are. A
// literal holding a NUL needs the `s` suffix at the call: without it the conversion to
// `std::u16string` stops at the NUL, and "a\0b" would arrive as "a".
QString units(std::u16string text)
{
    // A QChar is one UTF-16 unit, like char16_t, so the units can be read in place. This
    // constructor copies them, which matters because `text` is gone when the function returns.
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

// `toRawText` gives U+2029 between blocks and U+2028 for a break inside a block, where the box has
// a line feed. One unit replaces one unit, so the length stays and positions in both texts can
// still be compared: "ab", U+2029, "cd" becomes "ab\ncd", five units either way.
QString lineFeeds(QString text)
{
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    return text;
}

// The one font of the boxes and of the bare layouts compared here. Rows can be compared between
// the box and Qt just as long as both measure with the same font, so a test that compares rows
// must set it on both sides.
QFont bodyFont() { return japaneseFont(QStringLiteral("ＭＳ Ｐゴシック"), 9.75); }

// Puts `text` on the clipboard and pastes it with the keyboard, as a user does.
void paste(QWidget &box, const QString &text)
{
    // The clipboard takes ownership of the data, so it is made with `new` and not deleted here. It
    // also stays there after the test, for whatever pastes next.
    auto *data = new QMimeData;
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
}

// A box ready for keys: shown, active and focused, holding `start`.
template <class Box>
void prepare(Box &box, const QString &start = {})
{
    // The text is set before the box is shown, so the first layout on screen is already that of
    // `start`. Font and size are left to the caller, who sets them beforehand where rows matter.
    box.setPlainText(start);
    box.show();
    QApplication::setActiveWindow(&box);
    box.setFocus();
    // A QVERIFY that fails in a helper returns from the helper alone. The test is marked as
    // failed, but the code after the call to `prepare` still runs.
    QVERIFY(QTest::qWaitForWindowActive(&box));
}

// The first `setPosition` moves anchor and cursor together, the second moves the cursor and leaves
// the anchor. With both numbers equal nothing is selected. `textCursor()` returns a copy, so the
// box changes when the copy is set back.
void placeCursor(QPlainTextEdit &box, int anchor, int position)
{
    QTextCursor at = box.textCursor();
    at.setPosition(anchor);
    at.setPosition(position, QTextCursor::KeepAnchor);
    box.setTextCursor(at);
}

// The box and Qt's own one alike: wrapping as Qt wraps by default, in the
// same font and size, holding `text`, the cursor at `position`.
void prepareSideBySide(BodyEdit &box, QPlainTextEdit &qts, const QString &text, int position, int width = 170)
{
    // Qt's bar shows as needed by default and would then take width from the rows once the text
    // grew past the view. With the bar there from the start, the width the rows wrap at doesn't
    // change in the middle of a comparison.
    qts.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (QWidget *edit : {static_cast<QWidget *>(&box), static_cast<QWidget *>(&qts)}) {
        // Font and size come first for both, so neither box lays the text out in another font or
        // at another width before the comparison begins.
        edit->setFont(bodyFont());
        edit->resize(width, 120);
    }
    prepare(box, text);
    prepare(qts, text);
    // Both cursors are put at the same place with nothing selected, whatever `setPlainText` left.
    // A test that needs a selection makes it afterwards in both boxes.
    box.setCursorPosition(position);
    placeCursor(qts, position, position);
}

// The rows of one line, by their lengths, as the layout gives them.
QList<qsizetype> rowsOf(BodyLayout &layout, qsizetype line)
{
    // The loop has no condition of its own: it leaves at the row that is the last of its line. The
    // length is added before that question is asked, so an empty line gives one row of length 0,
    // as `qtRowsOf` does. Walking the rows also has them laid out, and some tests call this for
    // that effect alone.
    QList<qsizetype> lengths;
    for (BodyLayout::Row row = layout.firstOf(line);; row = layout.next(row)) {
        const BodyLayout::Span extent = layout.span(row);
        lengths << extent.end - extent.start;
        if (layout.isLastOfLine(row))
            return lengths;
    }
}

// Where the box's rows begin, row after row, as the cursor's row gives them.
QList<qsizetype> rowStartsOf(BodyEdit &box)
{
    // Goes from row to row by asking for the row at the end of the one before. This needs the end
    // of a row to be the start of the next, line break included: in "ab\ncd" the first row must
    // end at 3. Were it to end at 2, the same row would come back and the walk would stop there.
    QList<qsizetype> starts;
    for (qsizetype at = 0;;) {
        const auto [start, end] = box.rowBounds(at);
        // At the end of the text there is no further row, so the last one is given a second time.
        // Its repeated start is what ends the loop.
        if (!starts.isEmpty() && starts.back() == start)
            return starts; // the end of the text
        starts << start;
        at = end;
    }
}

// A row's `textStart` counts from the start of its block, so the block's position is added to get
// a place in the whole text. In "ab\ncd" the second block's first row starts at 0 in its block and
// at 3 in the text.
QList<qsizetype> rowStartsOf(const QPlainTextEdit &qts)
{
    QList<qsizetype> starts;
    for (QTextBlock block = qts.document()->firstBlock(); block.isValid(); block = block.next()) {
        for (int i = 0; i < block.layout()->lineCount(); ++i)
            starts << block.position() + block.layout()->lineAt(i).textStart();
    }
    return starts;
}

// Waits, as a user pauses, until the box has nothing left to lay out ahead.
bool layoutSettles(const BodyEdit &box)
{
    // Gives up after 20 seconds and returns false, so that a box that never finishes fails the
    // caller's QVERIFY instead of hanging the run.
    const QDeadlineTimer deadline(20000);
    while (box.laysOutAhead()) {
        if (deadline.hasExpired())
            return false;
        // Waits by running the event loop, because the box's work ahead is done from it. A plain
        // sleep would hold that work up for as long as it lasted.
        QTest::qWait(20);
    }
    return true;
}

// What the box does while idle: lays out ahead until nothing is left, for
// the last row of every line.
void layOutAhead(BodyLayout &layout, const BodyText &content)
{
    // The work is in the loop's condition and its body is empty on purpose: each call does a part,
    // and the calls go on until the layout answers Done. The last row is asked for anew each time,
    // since which row is last can change as rows become known.
    for (qsizetype line = 0; line < content.lineCount(); ++line) {
        while (layout.layOutAhead(layout.lastOf(line)) != BodyLayout::Ahead::Done) {
        }
    }
}

// What Qt's own layout makes of the same line at the same width, wrapped
// whole, as Qt's box wraps it.
QList<qsizetype> qtRowsOf(const QString &line, const QFont &font, int width)
{
    // The yardstick for the bare layout: one QTextLayout over the whole line, without regions. It
    // returns lengths in the order of the rows, so its result can be compared directly with that
    // of `rowsOf`.
    QList<qsizetype> lengths;
    QTextLayout whole(line, font);
    QTextOption option(Qt::AlignLeft);
    // This is the wrap mode QPlainTextEdit uses by default: break between words, and inside a word
    // when it alone is wider than the row. With another mode, the 5000 letters without a break
    // would come out as one row.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The direction is found from the first 4096 units at most, by their first strongly directed
    // character. `first` needs a count within the text, hence the minimum: a line of 10 units is
    // read whole.
    option.setTextDirection(line.first(std::min<qsizetype>(line.size(), 4096)).isRightToLeft() ? Qt::RightToLeft
                                                                                               : Qt::LeftToRight);
    whole.setTextOption(option);
    whole.beginLayout();
    // A row has its length once it has been given a width, so `setLineWidth` must come before
    // `textLength`. An invalid line from `createLine` means that the text is used up. An empty
    // text still gives one valid row, of length 0.
    for (QTextLine row = whole.createLine(); row.isValid(); row = whole.createLine()) {
        row.setLineWidth(width);
        lengths << row.textLength();
    }
    whole.endLayout();
    return lengths;
}

// `held` is what is down after the event: the left button for a press and for a drag's move, none
// for a release. A move names no button as its cause, since none changed. The event is handled
// before `sendEvent` returns, so the caller can check the result at once.
void sendMouse(QWidget *viewport, QEvent::Type type, QPoint point, Qt::MouseButtons held)
{
    QMouseEvent event(type, point, viewport->mapToGlobal(point),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, {});
    QCoreApplication::sendEvent(viewport, &event);
}

// Does `step` to `edit` at `point`, the place the step points at.
void act(QAbstractScrollArea &edit, const Step &step, QPoint point)
{
    // Mouse and drop events go to the viewport, which is the widget under the pointer in a scroll
    // area. Keys and input method events go to the box itself, which has the focus.
    QWidget *viewport = edit.viewport();
    switch (step.kind) {
    case Step::Key: QTest::keyClick(&edit, Qt::Key(step.key), Qt::KeyboardModifiers(step.modifiers)); break;
    case Step::Click:
    case Step::ShiftClick:
        QTest::mouseClick(viewport, Qt::LeftButton, step.kind == Step::ShiftClick ? Qt::ShiftModifier : Qt::NoModifier,
                          point);
        break;
    case Step::DoubleClick:
        // As a window system delivers it: a click, a press, the double
        // click; the button stays down for a drag.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
        // A second press is sent without its release and the double click follows, so the button
        // is still down when this step ends. A later DragTo then extends the selection by words,
        // and a Release step is needed to let the button go.
        sendMouse(viewport, QEvent::MouseButtonPress, point, Qt::LeftButton);
        sendMouse(viewport, QEvent::MouseButtonDblClick, point, Qt::LeftButton);
        break;
    case Step::DragTo: sendMouse(viewport, QEvent::MouseMove, point, Qt::LeftButton); break;
    case Step::Release: sendMouse(viewport, QEvent::MouseButtonRelease, point, Qt::NoButton); break;
    // Pastes whatever the clipboard holds. `step.text` isn't read here: the test puts it on the
    // clipboard before it calls this for either box.
    case Step::Paste: QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier); break;
    // The data lives on the stack, which is enough because both events are handled before the
    // block ends. The enter event comes first, as it does in a real drag, since a widget settles
    // there whether it takes the data.
    case Step::Drop: {
        QMimeData dragged;
        dragged.setText(step.text);
        QDragEnterEvent enter(point, Qt::CopyAction, &dragged, Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport, &enter);
        QDropEvent drop(point, Qt::CopyAction, &dragged, Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport, &drop);
        break;
    }
    case Step::Compose:
    case Step::Commit: {
        // A commit carries an empty preedit text, which ends the composition in the same event
        // that inserts the committed text. A compose step carries its preedit and commits nothing.
        QInputMethodEvent event(step.kind == Step::Compose ? step.text : QString(), {});
        if (step.kind == Step::Commit)
            event.setCommitString(step.text);
        QCoreApplication::sendEvent(&edit, &event);
        break;
    }
    }
}

} // namespace

void BodyEditTest::pasteLeavesWhatQtsOwnPasteLeaves_data()
{
    using namespace std::string_literals;
    QTest::addColumn<QString>("start");
    // A number from 0 up places the cursor with nothing selected. With -1 the test selects
    // everything in both boxes first, so the paste has a selection to replace.
    QTest::addColumn<int>("cursor"); // where the paste goes; -1 replaces everything
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("body"); // what the box hands to the tag

    // The `s` suffix matters on both sides of this row. Without it each literal would end at its
    // NUL, and the test would compare "a" with "a" and pass without having pasted a control
    // character.
    QTest::newRow("NUL and control characters") << QString() << 0 << units(u"a\0b\t\x1b"s) << units(u"a\0b\t\x1b"s);
    // The pair CR LF becomes one line feed, not two: the seven units pasted leave six in the box.
    QTest::newRow("CR LF and a lone CR become LF") << QString() << 0 << units(u"a\r\nb\rc\n") << units(u"a\nb\nc\n");
    QTest::newRow("line and paragraph separators become LF")
        << QString() << 0 << units(u"a\u2028b\u2029c") << units(u"a\nb\nc");
    QTest::newRow("bidi marks and no-break spaces stay")
        << QString() << 0 << units(u"\u202Eab\u202C\u00A0\u200F") << units(u"\u202Eab\u202C\u00A0\u200F");
    // A half of a surrogate pair is no valid character, yet it must not be dropped or replaced on
    // the way in. The expected body is unit for unit what was pasted.
    QTest::newRow("lone surrogates stay in the box")
        << QString() << 0 << units(u"x\xD800y\xDC00") << units(u"x\xD800y\xDC00");
    QTest::newRow("into the middle of a line")
        << QStringLiteral("ab\ncd") << 1 << QStringLiteral("1\n2") << QStringLiteral("a1\n2b\ncd");
    QTest::newRow("over a selection") << QStringLiteral("old\ntext") << -1 << QStringLiteral("new")
                                      << QStringLiteral("new");
    // The clipboard does offer text here, but text of no length. Replacing the selection with it
    // would erase "old"; the selection must stay instead, and the checks of cursor and anchor
    // cover that as well.
    QTest::newRow("empty paste leaves the selection")
        << QStringLiteral("old") << -1 << QString(u""_qs) << QStringLiteral("old");
}

void BodyEditTest::pasteLeavesWhatQtsOwnPasteLeaves()
{
    QFETCH(QString, start);
    QFETCH(int, cursor);
    QFETCH(QString, pasted);
    QFETCH(QString, body);

    BodyEdit box;
    QPlainTextEdit qts;
    prepare(box, start);
    prepare(qts, start);
    // Both boxes get the same selection or the same cursor before the paste, because the cursor
    // and the anchor are compared afterwards too.
    if (cursor < 0) {
        box.selectAll();
        qts.selectAll();
    } else {
        box.setCursorPosition(cursor);
        placeCursor(qts, cursor, cursor);
    }
    paste(box, pasted);
    paste(qts, pasted);
    // `toRawText` is used rather than `toPlainText`, since the latter turns no-break spaces into
    // plain ones. The row with U+00A0 would then differ from the box through the reading and not
    // through the paste.
    QCOMPARE(box.body(), lineFeeds(qts.document()->toRawText()));
    QCOMPARE(box.cursorPosition(), qts.textCursor().position());
    QCOMPARE(box.anchorPosition(), qts.textCursor().anchor());
    // The boxes agreeing isn't enough: this holds both to the text written in the table, so a
    // paste that failed to arrive in either of them can't pass.
    QCOMPARE(box.body(), body);
}

// An offer of UTF-8 bytes is pasted as offered: Qt's reading of them drops
// a leading U+FEFF.
void BodyEditTest::pasteOfBytesKeepsLeadingByteOrderMarks_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("offered");
    QTest::addColumn<QString>("body");

    const QString plain = QStringLiteral("text/plain"), utf8 = QStringLiteral("text/plain;charset=utf-8");
    // The bytes and "BOM" are joined by `+` because B is a hexadecimal digit. Written as one
    // literal, the escape would go on into the word and no longer stand for the byte BF.
    QTest::newRow("one") << plain << (QByteArray("\xEF\xBB\xBF") + "BOM") << QStringLiteral("\uFEFFBOM");
    QTest::newRow("two") << plain << (QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF") + "BOM")
                         << QStringLiteral("\uFEFF\uFEFFBOM");
    QTest::newRow("one, named UTF-8") << utf8 << (QByteArray("\xEF\xBB\xBF") + "BOM") << QStringLiteral("\uFEFFBOM");
    // Nothing follows the mark here, so dropping it would leave the box empty. The expected body
    // is one unit long.
    QTest::newRow("alone") << plain << QByteArray("\xEF\xBB\xBF") << QStringLiteral("\uFEFF");
    QTest::newRow("inside stays as it was") << plain << QByteArray("a\xEF\xBB\xBF") << QStringLiteral("a\uFEFF");
    QTest::newRow("none") << plain << QByteArray("BOM") << QStringLiteral("BOM");
}

void BodyEditTest::pasteOfBytesKeepsLeadingByteOrderMarks()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, offered);
    QFETCH(QString, body);

    BodyEdit box;
    prepare(box);
    // The bytes go in under the named format and not through `setText`, so what the box reads is
    // undecoded UTF-8. The clipboard owns the object from `setMimeData` on.
    auto *data = new QMimeData;
    data->setData(format, offered);
    QGuiApplication::clipboard()->setMimeData(data);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box.body(), body);
}

void BodyEditTest::typingAndSmallPastesCanBeUndone()
{
    BodyEdit box;
    prepare(box);
    // Three key presses in a row make one undo step, while the paste after them makes its own. So
    // the first Ctrl+Z below takes back "1\n2" and the second takes all of "abc".
    QTest::keyClicks(&box, QStringLiteral("abc"));
    paste(box, QStringLiteral("1\n2"));
    QCOMPARE(box.body(), QStringLiteral("abc1\n2"));

    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box.body(), QStringLiteral("abc"));
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box.body(), QString());
    // Redo goes forward by one step: the typing comes back, the paste undone before it does not.
    QTest::keyClick(&box, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(box.body(), QStringLiteral("abc"));

    // Backspaces are one step too, and undoing them puts the cursor back.
    QTest::keyClick(&box, Qt::Key_End);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.body(), QStringLiteral("a"));
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box.body(), QStringLiteral("abc"));
    // Two backspaces moved the cursor from 3 to 1. Undoing them has to restore the place along
    // with the letters, or the next key would type into the middle of the word.
    QCOMPARE(box.cursorPosition(), 3);
    QVERIFY(box.isRedoAvailable());
    // A new edit after an undo makes the undone steps unreachable, because they were made on a
    // text that is no longer there. Redo must go from available to unavailable with this one key.
    QTest::keyClicks(&box, QStringLiteral("d"));
    QVERIFY(!box.isRedoAvailable());
}

// The history holds the pieces of the text, not copies: a paste of any size
// is undone and redone, and the body stays one piece until it is typed in.
void BodyEditTest::hugePasteIsUndoneAndRedoneAndTypingAfterItToo()
{
    const QString line = QStringLiteral("0123456789abcdef\n");
    // One line is 17 units long, and 2^20 / 17 is 61680 after rounding down, which would give
    // 1048560 units, 16 too few. The added line brings it to 61681 lines and 1048577 units, just
    // over the size checked next.
    const QString huge = line.repeated((qsizetype(1) << 20) / line.size() + 1);
    QVERIFY(huge.size() >= qsizetype(1) << 20);

    BodyEdit box;
    prepare(box);
    QTest::keyClicks(&box, QStringLiteral("x"));
    paste(box, huge);
    QCOMPARE(box.body(), QStringLiteral("x") + huge);
    QVERIFY(box.isUndoAvailable());

    // Typing after the paste makes a step of its own. The first undo must therefore remove "yz"
    // alone, the second the whole paste, and the redo bring the paste back without "yz".
    QTest::keyClicks(&box, QStringLiteral("yz"));
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box.body(), QStringLiteral("x") + huge);
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box.body(), QStringLiteral("x"));
    QTest::keyClick(&box, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(box.body(), QStringLiteral("x") + huge);
    // There is one line more than there are line feeds: 61681 of them give 61682 lines, the last
    // one empty. The count has to be right after undo and redo as well.
    QCOMPARE(box.text().lineCount(), huge.count(QLatin1Char('\n')) + 1);

    box.selectAll();
    // The paste replaces everything, the "x" included, so nothing remains that could need a second
    // piece.
    paste(box, huge);
    QCOMPARE(box.text().pieces().size(), std::size_t(1));
    // `isSharedWith` is true when both strings use the same memory. So `body()` hands out the
    // pasted buffer itself while the text is one piece, and doesn't build a second megabyte of
    // text for it.
    QVERIFY(box.body().isSharedWith(*box.text().pieces().front().buffer));
}

// The pieces are the body as it is, whatever edits cut it into.
void BodyEditTest::bodyPiecesHoldTheBody()
{
    BodyEdit box;
    // An empty body has no pieces at all, rather than one empty piece. The same is asked again
    // after `clear`.
    QVERIFY(box.bodyPieces().empty());
    // Text set by the program has its separators turned into line feeds too: U+2029 goes in and
    // "\n" is expected below. The no-break space, the surrogate pair and the lone surrogate must
    // stay.
    box.setPlainText(units(u"日本\u2029a\u00A0😀\xD800"));
    // Typing after the first character and then at the end cuts the text, so the pieces joined
    // below come from more than one place. Their order has to be that of the body, not that in
    // which they were typed.
    QTest::keyClick(&box, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_Right);
    QTest::keyClicks(&box, QStringLiteral("x"));
    QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&box, QStringLiteral("yz"));
    QString joined;
    // A piece is a view of units with a length, not a string ending in NUL. The length is
    // therefore passed on when it is appended.
    for (std::u16string_view piece : box.bodyPieces())
        joined.append(QStringView(piece.data(), qsizetype(piece.size())));
    QCOMPARE(joined, box.body());
    QCOMPARE(joined, units(u"日x本\na\u00A0😀\xD800yz"));
    QVERIFY(box.bodyPieces().size() > 1);
    box.clear();
    QVERIFY(box.bodyPieces().empty());
}

void BodyEditTest::rowsWrapWhereQtWrapsTheLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");

    const QString words = QStringLiteral("The quick brown fox jumps over the lazy dog. ").repeated(8);
    const QString japanese = QStringLiteral("日本語のテキスト、かなとカナと漢字。Zorvikで書く。").repeated(10);
    const QString bidi = QString::fromUtf8("שלום עולם مرحبا بالعالم abc 123 ").repeated(8);
    // The wider box holds several words in a row. The narrower one forces breaks inside long words
    // and makes many more rows of the same text, so both ways of breaking are met.
    for (int width : {150, 61}) {
        const QByteArray at = "at " + QByteArray::number(width) + " px: ";
        QTest::newRow(at + "words") << words << width;
        QTest::newRow(at + "Japanese") << japanese << width;
        QTest::newRow(at + "right to left first") << bidi << width;
        QTest::newRow(at + "many pieces without a break") << QString(5000, QLatin1Char('m')) << width;
        QTest::newRow(at + "long stretches without a break among words")
            << (QStringLiteral("a b ") + QString(1500, QLatin1Char('x')) + QStringLiteral(" c。d、")
                + QString(700, QChar(0x0436)) + QStringLiteral(" e "))
                   .repeated(5)
            << width;
        QTest::newRow(at + "marks, pairs and joined emoji")
            << units(u"e\u0301a\u0308 😀👩‍👩‍👧 \U0001D400").repeated(60) << width;
        QTest::newRow(at + "tabs") << QStringLiteral("a\tbb\tccc\t").repeated(30) << width;
        QTest::newRow(at + "empty lines") << QStringLiteral("\n\nab\n\n") << width;
    }
    // Longer than one region of the layout and without a place to break, so the rows across the
    // region's end must come out as if the line had been laid out whole.
    QTest::newRow("longer than a region") << QString(BodyLayout::regionSize + 5000, QLatin1Char('w')) << 150;
    // The emoji is two units and takes the places `regionSize - 1` and `regionSize`. A region cut
    // at exactly `regionSize` would part the pair, and neither half can be measured as the
    // character it is.
    QString straddling(BodyLayout::regionSize - 1, QLatin1Char('x'));
    straddling += units(u"😀") + QStringLiteral("yyyy");
    QTest::newRow("a pair where a region ends") << straddling << 150;
    // The last "z" stands at `regionSize - 1` and the full stop at `regionSize`. A full stop may
    // not begin a row, so where this row breaks depends on characters on both sides of that place.
    QString closing(BodyLayout::regionSize - 1, QLatin1Char('z'));
    closing += QStringLiteral("z。ゃ") + QString(300, QLatin1Char('z'));
    QTest::newRow("punctuation where a region ends") << closing << 150;
    // Forty thousand words, about 78000 units in one line, with blanks at uneven distances: the
    // rows before a region's end have to agree with the text that comes after it.
    QTest::newRow("words over regions") << QStringLiteral("Internationalization and localization. ").repeated(2000)
                                        << 150;
    QTest::newRow("Japanese over regions")
        << QStringLiteral("きゃっきゃと笑う、「ちょっと」待って。").repeated(3600) << 121;
}

void BodyEditTest::rowsWrapWhereQtWrapsTheLine()
{
    QFETCH(QString, text);
    QFETCH(int, width);

    // The layout reads the text from `content`, so `content` is declared first and outlives it.
    BodyText content;
    BodyLayout layout(content);
    layout.setFont(bodyFont(), nullptr);
    layout.setWidth(width);
    // The text is replaced while the arguments are worked out, so the layout hears of the change
    // when it is already made. The numbers after it say where the change was, how many units went
    // and how many came: here 0, 0 and the whole text.
    layout.textChanged(content.replace(0, 0, text), 0, 0, text.size());
    for (qsizetype line = 0; line < content.lineCount(); ++line)
        QCOMPARE(rowsOf(layout, line), qtRowsOf(content.lineText(line), bodyFont(), width));

    // Once every row is known, the count is no estimate.
    qint64 rows = 0;
    for (qsizetype line = 0; line < content.lineCount(); ++line)
        rows += rowsOf(layout, line).size();
    // Each row has been walked twice by now, so the count must be exact. The two checks after it
    // go both ways between a row and its index: the last of 12 rows has index 11, and index 11
    // must lead back to that same row.
    QCOMPARE(layout.rowCount(), rows);
    QCOMPARE(layout.indexOf(layout.lastOf(content.lineCount() - 1)), rows - 1);
    QCOMPARE(layout.rowAtIndex(rows - 1), layout.lastOf(content.lineCount() - 1));
}

// Rows are kept between edits and dropped only where an edit can move them:
// whatever was typed, erased or composed, near a region's start or not, with
// the rows laid out before or not, once laid out ahead they are the rows
// laid out anew.
void BodyEditTest::rowsAfterEditsAreTheRowsOfAFreshLayout()
{
    BodyText content;
    BodyLayout layout(content);
    layout.setFont(bodyFont(), nullptr);
    layout.setWidth(90);
    // Short and long lines, Japanese among Latin text, a line without breaks that is longer than a
    // region and one of words that is longer still. An edit at a random place so falls into very
    // different surroundings.
    const QString start = QStringLiteral("short\n") + QString(3000, QLatin1Char('a'))
                          + QStringLiteral("\n日本語のテキスト\n")
                          + QString(BodyLayout::regionSize + 4800, QLatin1Char('b')) + QStringLiteral("\n")
                          + QStringLiteral("Words 日本語、 and more words over regions. ").repeated(1800);
    layout.textChanged(content.replace(0, 0, start), 0, 0, start.size());

    // A fixed seed gives the same edits on each run, so a failure in some round can be met again.
    // Adding or removing a call of `random` changes the edits of the rounds after it.
    QRandomGenerator random(12);
    // The empty piece makes rounds that erase and insert nothing. Those with a line feed split a
    // line and so shift the lines after it, and the full stop can pull a character down from the
    // row above.
    const QString pieces[] = {QStringLiteral("x"), QStringLiteral("WW"),   QStringLiteral("\n"), QStringLiteral("語"),
                              QString(),           QStringLiteral("a\nb"), QStringLiteral("。")};
    for (int round = 0; round < 60; ++round) {
        // Two rounds of three begin with all rows known, so stale ones could be kept. The third
        // leaves out the walk, and the edit then meets whatever the round before left.
        if (round % 3 != 2) {
            for (qsizetype line = 0; line < content.lineCount(); ++line)
                rowsOf(layout, line); // everything known before the edit
        }
        // `bounded` leaves out its upper limit, so the added 1 lets an edit fall at the very end
        // of the text.
        qsizetype from = random.bounded(int(content.size() + 1));
        if (round % 4 == 1) {
            // Near where the second region of the last line begins.
            const qsizetype last = content.lineCount() - 1;
            // Gives a place from 80 units before the region's nominal end to 79 after it. The
            // minimum keeps it within the text in case earlier edits have made the last line
            // shorter.
            from =
                std::min(content.size(), content.lineStart(last) + BodyLayout::regionSize - 80 + random.bounded(160));
        }
        // Takes away none, one or two units, fewer where the text ends. When a line feed is among
        // them, two lines become one.
        const qsizetype to = std::min(content.size(), from + random.bounded(3));
        const QString inserted = pieces[random.bounded(int(std::size(pieces)))];
        // As the box does it: the composition ends before the text changes.
        layout.setPreedit(0, {});
        layout.textChanged(content.replace(from, to, inserted), from, to - from, inserted.size());
        // Every other round composes right behind the inserted text. The next round ends that
        // composition before its edit, so rows are also tested on the way back from composed text
        // to plain.
        if (round % 2 == 0)
            layout.setPreedit(std::min(content.size(), from + inserted.size()), QStringLiteral("にほんご"));
        layOutAhead(layout, content);

        // Made over the same text as it now stands, so it needs no `textChanged`: it has no
        // earlier rows to correct. This is the result that the layout with a history must reach.
        BodyLayout fresh(content);
        fresh.setFont(bodyFont(), nullptr);
        fresh.setWidth(90);
        // The fresh layout needs the same composition at the same place, since composed text takes
        // room in the rows and shifts the breaks after it.
        if (!layout.preeditText().isEmpty())
            fresh.setPreedit(std::min(content.size(), from + inserted.size()), layout.preeditText());
        for (qsizetype line = 0; line < content.lineCount(); ++line)
            QCOMPARE(rowsOf(layout, line), rowsOf(fresh, line));
        // The rows of the lines agree by now. This asks in addition that the total the layout
        // keeps has followed the edits and matches one built from nothing.
        QCOMPARE(layout.rowCount(), fresh.rowCount());
    }
}

// A row ends where the text after it lets it: an edit right at a row's
// start, or just before it, can move the end of the row before, which must
// then be laid out again, not kept.
void BodyEditTest::anEditAtARowsStartMovesTheRowBeforeIt_data()
{
    QTest::addColumn<QString>("text");
    // Region, row and offset together name the place of the edit, and the offset may be negative:
    // -1 is the character before the row, the last of the row above.
    QTest::addColumn<int>("region"); // of the line
    QTest::addColumn<int>("row");    // of that region
    QTest::addColumn<int>("offset"); // from the start of that row
    // In the last row of the table this is 4. Each word of that text has five letters, so
    // whichever one begins the region, an edit one unit into it leaves a single letter, short
    // enough to fit on the row before.
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    // A full stop may not begin a row: the character before it goes down too.
    QTest::newRow("a full stop at a row's start")
        << QStringLiteral("日本語のテキストを書いています").repeated(8) << 0 << 2 << 0 << 0 << QStringLiteral("。");
    // Without the blank the last word of the row before joins the first.
    QTest::newRow("the blank before a row's first word erased")
        << QStringLiteral("several words of plain text ").repeated(8) << 0 << 2 << -1 << 1 << QString();
    // The row before is the last of the region before.
    QTest::newRow("a region's first word shortened to a letter")
        << QStringLiteral("plain words texts ").repeated(2400) << 1 << 0 << 1 << 4 << QString();
}

void BodyEditTest::anEditAtARowsStartMovesTheRowBeforeIt()
{
    QFETCH(QString, text);
    QFETCH(int, region);
    QFETCH(int, row);
    QFETCH(int, offset);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    BodyText content;
    BodyLayout layout(content);
    layout.setFont(bodyFont(), nullptr);
    layout.setWidth(90);
    layout.textChanged(content.replace(0, 0, text), 0, 0, text.size());
    // Walks the line before the edit, so that all its rows are known. Without this there would be
    // no kept row that the edit could leave wrong, and the test would pass for nothing.
    const QList<qsizetype> before = rowsOf(layout, 0);
    QVERIFY2(before.size() > 3, "the line must wrap into several rows");
    const BodyLayout::Row edited{0, region, row};
    // The place is found from the rows as they came out, not written as a number, because it
    // depends on the font where a row starts.
    const qsizetype from = layout.span(edited).start + offset;
    // The index of the edited row is also the number of rows before it: row 2 of the first region
    // has the rows 0 and 1 above it. These are the rows in which a change is looked for below.
    const qsizetype rowsBefore = layout.indexOf(edited);
    layout.textChanged(content.replace(from, from + removed, inserted), from, removed, inserted.size());
    layOutAhead(layout, content);

    BodyLayout fresh(content);
    fresh.setFont(bodyFont(), nullptr);
    fresh.setWidth(90);
    const QList<qsizetype> after = rowsOf(fresh, 0);
    // Guards the test's own premise. If the edit left the earlier rows as they were, keeping them
    // would be right and the comparison below would prove nothing.
    QVERIFY2(after.mid(0, rowsBefore) != before.mid(0, rowsBefore), "the edit must move a row before it");
    QCOMPARE(rowsOf(layout, 0), after);
}

void BodyEditTest::rowsBreakWhereQtsOwnBoxBreaksThem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    const struct {
        const char *name;
        QString text;
    } texts[] = {
        {"English words",
         QStringLiteral("Internationalization and localization, done well, keep words whole. ").repeated(4)},
        {"Japanese punctuation and small kana",
         QStringLiteral("しゃしんをとりました。きょうは、ちょっとさむいです。「はい」と言った。ーーっ！").repeated(3)},
        {"mixed",
         QStringLiteral("Zorvikで書く。HTMLのタグ（FONT）を作ります、copy&pasteでOK. 2024年12月。").repeated(3)},
        {"no break opportunity", QString(700, QLatin1Char('m')) + QStringLiteral("\n") + QString(300, QChar(0x30FC))},
        {"a long word among short ones", QStringLiteral("a b ") + QString(150, QLatin1Char('x'))
                                             + QStringLiteral(" c。d、") + QString(90, QLatin1Char('y'))},
    };
    for (const auto &text : texts) {
        // Three widths put the breaks at different words and characters of the same text. The
        // width is part of the row's name, so a failure tells which one it was.
        for (const int width : {170, 121, 263})
            QTest::newRow(QByteArray(text.name) + ", " + QByteArray::number(width) + " px") << text.text << width;
    }
}

// Rows start where those of Qt's own box start, on screen and for
// assistive technology.
void BodyEditTest::rowsBreakWhereQtsOwnBoxBreaksThem()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    BodyEdit box;
    QPlainTextEdit qts;
    prepareSideBySide(box, qts, text, 0, width);

    QList<qsizetype> theirs;
    for (QTextBlock block = qts.document()->firstBlock(); block.isValid(); block = block.next()) {
        for (int i = 0; i < block.layout()->lineCount(); ++i)
            theirs << block.position() + block.layout()->lineAt(i).textStart();
    }
    QList<qsizetype> ours;
    // Asked once and used for all rows below: what a screen reader is told about a row must agree
    // with what the box itself says.
    QAccessibleTextInterface *accessible = QAccessible::queryAccessibleInterface(&box)->textInterface();
    for (qsizetype at = 0;;) {
        const auto [start, end] = box.rowBounds(at);
        if (!ours.isEmpty() && ours.back() == start)
            break; // the end of the text
        ours << start;
        // Starts at -1 so that a call which leaves the offsets untouched fails, since no row
        // begins there.
        int spokenStart = -1;
        int spokenEnd = -1;
        // Asked at the row's first position. At a wrap this position is also the end of the row
        // before, and both answers must settle on the row that begins here.
        accessible->textAtOffset(int(start), QAccessible::LineBoundary, &spokenStart, &spokenEnd);
        QCOMPARE(spokenStart, start);
        QCOMPARE(spokenEnd, end);
        at = end;
    }
    QCOMPARE(ours, theirs);
}

void BodyEditTest::rowsOfALongLineAreQtsHoweverTheyAreReached_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    const struct {
        const char *name;
        QString words;
    } texts[] = {
        {"English", QStringLiteral("Internationalization and localization, done well, keep words whole. ")},
        {"Japanese", QStringLiteral("きゃっきゃと笑う、「ちょっと」待って。日本語のテキスト、かなとカナと漢字。")},
    };
    for (const auto &text : texts) {
        for (const qsizetype length : {40000, 100000}) {
            QString line;
            while (line.size() < length)
                line += text.words;
            // Cuts the line to the exact length, in the middle of a word if need be, so the rows
            // at the end aren't those of a whole sentence.
            line.truncate(length);
            for (const int width : {170, 121}) {
                QTest::newRow(QByteArray(text.name) + ", " + QByteArray::number(length) + " characters, "
                              + QByteArray::number(width) + " px")
                    << line << width;
            }
        }
    }
}

// A line longer than a region has Qt's rows read from its start, entered at
// its end and laid out ahead while the box is idle, and after a key where
// its second region begins.
void BodyEditTest::rowsOfALongLineAreQtsHoweverTheyAreReached()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    BodyEdit box;
    QPlainTextEdit qts;
    prepareSideBySide(box, qts, text, 0, width);
    const QList<qsizetype> theirs = rowStartsOf(qts);
    // A walk from position 0 has the regions laid out in order, each beginning where the rows of
    // the one before it ended. This is the easiest of the ways tested here.
    QCOMPARE(rowStartsOf(box), theirs);

    // A second box is needed because the first one now knows its rows. This one jumps to the end
    // with nothing laid out between, and must reach the same rows when it has settled.
    BodyEdit entered;
    entered.setFont(bodyFont());
    entered.resize(width, 120);
    prepare(entered, text);
    QTest::keyClick(&entered, Qt::Key_End, Qt::ControlModifier);
    QVERIFY(layoutSettles(entered));
    QCOMPARE(rowStartsOf(entered), theirs);

    // Twenty units past the nominal end of the first region. A letter typed there can change rows
    // on both sides of the place where two regions meet.
    const int at = BodyLayout::regionSize + 20;
    box.setCursorPosition(at);
    placeCursor(qts, at, at);
    QTest::keyClicks(&box, QStringLiteral("W"));
    QTest::keyClicks(&qts, QStringLiteral("W"));
    QVERIFY(layoutSettles(box));
    // Qt's starts are read again, as the letter may have moved the rows from there on, and shifts
    // the later ones by one in any case.
    QCOMPARE(rowStartsOf(box), rowStartsOf(qts));
}

// In a box too low for Qt's margin around its one row, the row is centred and
// nothing of the next shows below it, nor takes a click there.
void BodyEditTest::aBoxOneRowHighShowsThatRowAlone()
{
    BodyEdit box;
    box.setFont(bodyFont());
    box.resize(165, 20);
    const QString text = QStringLiteral("日本語のテキスト、かなとカナと漢字。").repeated(4);
    prepare(box, text);
    // Anchor at the end and cursor at 0: all the text is selected, so each row would be painted in
    // the highlight colour, and the view stays at the first row, where the cursor is.
    box.setSelection(text.size(), 0);
    const QImage shown = box.viewport()->grab().toImage();
    // The palette has different highlight colours for active and inactive windows. Taking the
    // wrong one would count no pixels and the second check would pass without meaning.
    const QColor selected =
        box.palette().color(box.isActiveWindow() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
    // Counts the pixels of exactly the highlight colour from line `from` up to but not including
    // `to`. This is why the calls add 1 to `row.bottom()`, which for a QRect is the last line
    // inside.
    const auto selectedIn = [&](int from, int to) {
        int count = 0;
        for (int y = from; y < to; ++y) {
            for (int x = 0; x < shown.width(); ++x)
                count += shown.pixelColor(x, y) == selected;
        }
        return count;
    };
    const QRect row = box.characterRect(0);
    // Shows that the highlight is painted and found at all; the count of 0 below the row says
    // something because of this.
    QVERIFY(selectedIn(row.top(), row.bottom() + 1) > 0);
    QCOMPARE(selectedIn(row.bottom() + 1, shown.height()), 0);

    // The lowest line of the viewport lies below the row. The click must still land in the first
    // row, so the cursor has to be before that row's end and not in the second one.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, QPoint(20, box.viewport()->height() - 1));
    QVERIFY(!box.hasSelection());
    QVERIFY(box.cursorPosition() < box.rowBounds(0).second);
}

void BodyEditTest::keysAndTheMouseEditAsInQtsOwnBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<Steps>("steps");

    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    const int control = Qt::ControlModifier;
    const QString wrapped = QStringLiteral("The quick brown fox jumps over the lazy dog and runs away.\nnext line\n"
                                           "日本語のテキストを書いています。とても長い行です。");
    // By positions: a is 0, e is 1 with its mark at 2, the face takes 3 and 4, b is 5, the joined
    // family takes 6 to 13 and c is 14.
    const QString marks = units(u"ae\u0301😀b👩‍👩‍👧c");
    QTest::newRow("arrows across a wrap")
        << wrapped << 0 << Steps{{Qt::Key_Down, none}, {Qt::Key_Right, none}, {Qt::Key_Down, none},
                                 {Qt::Key_Down, none}, {Qt::Key_Up, none},    {Qt::Key_Left, none}};
    QTest::newRow("up and down keep the column") << wrapped << 5
                                                 << Steps{{Qt::Key_Down, none},
                                                          {Qt::Key_Down, none},
                                                          {Qt::Key_Down, none},
                                                          {Qt::Key_Up, none},
                                                          {Qt::Key_Up, none}};
    QTest::newRow("home of a wrapped row") << wrapped << 40 << Steps{{Qt::Key_Home, none}};
    QTest::newRow("document ends") << wrapped << 20 << Steps{{Qt::Key_End, control}, {Qt::Key_Home, control | shift}};
    QTest::newRow("up at the top, down at the bottom")
        << QStringLiteral("ab\ncd") << 1
        << Steps{{Qt::Key_Up, none}, {Qt::Key_Down, none}, {Qt::Key_Down, none}, {Qt::Key_Up, none}};
    QTest::newRow("words") << wrapped << 0
                           << Steps{{Qt::Key_Right, control},
                                    {Qt::Key_Right, control},
                                    {Qt::Key_Right, control | shift},
                                    {Qt::Key_Left, control}};
    QTest::newRow("shift selects, an arrow collapses")
        << wrapped << 10 << Steps{{Qt::Key_Right, shift}, {Qt::Key_Right, shift}, {Qt::Key_Left, none}};
    QTest::newRow("select a row down") << wrapped << 3 << Steps{{Qt::Key_Down, shift}, {Qt::Key_End, shift}};
    const QString kana = QStringLiteral("しゃしんをとりました。きょうは、ちょっとさむいです。「はい」と言った。");
    QTest::newRow("row keys in Japanese rows")
        << kana << 9 << Steps{{Qt::Key_End, none},  {Qt::Key_Home, shift}, {Qt::Key_Down, none},
                              {Qt::Key_End, shift}, {Qt::Key_Up, none},    {Qt::Key_Down, none},
                              {Qt::Key_Down, none}, {Qt::Key_Home, none},  {Qt::Key_Up, shift}};
    QTest::newRow("row keys in English rows")
        << wrapped << 14
        << Steps{{Qt::Key_End, none},  {Qt::Key_Right, none}, {Qt::Key_End, none}, {Qt::Key_Home, shift},
                 {Qt::Key_Down, none}, {Qt::Key_Up, none},    {Qt::Key_Up, none}};
    QTest::newRow("right and left by grapheme")
        << marks << 0 << Steps{{Qt::Key_Right, none}, {Qt::Key_Right, none}, {Qt::Key_Right, none},
                               {Qt::Key_Right, none}, {Qt::Key_Right, none}, {Qt::Key_Left, none}};
    // From position 1 the first press takes the e together with its mark, two units, and the
    // second the face, two units again.
    QTest::newRow("delete takes a grapheme") << marks << 1 << Steps{{Qt::Key_Delete, none}, {Qt::Key_Delete, none}};
    // From position 5 the presses take the face, then the mark alone, then the e. Backspace so
    // undoes an accent without its letter, where Delete takes both at once.
    QTest::newRow("backspace takes a code point")
        << marks << 5 << Steps{{Qt::Key_Backspace, none}, {Qt::Key_Backspace, none}, {Qt::Key_Backspace, none}};
    QTest::newRow("word erasers") << wrapped << 12 << Steps{{Qt::Key_Backspace, control}, {Qt::Key_Delete, control}};
    QTest::newRow("enter and shift+enter break the line")
        << QStringLiteral("abcd") << 2 << Steps{{Qt::Key_Return, none}, {Qt::Key_Return, shift}, {Qt::Key_Enter, none}};
    QTest::newRow("backspace joins lines") << QStringLiteral("ab\ncd") << 3 << Steps{{Qt::Key_Backspace, none}};
    QTest::newRow("typing over a selection")
        << QStringLiteral("abcdef") << 1 << Steps{{Qt::Key_Right, shift}, {Qt::Key_Right, shift}, {Qt::Key_X, none}};
    QTest::newRow("shift+down on the last row selects to the end")
        << wrapped << int(wrapped.size()) - 4 << Steps{{Qt::Key_Down, shift}, {Qt::Key_Down, shift}};
    QTest::newRow("shift+up on the first row selects to the start") << wrapped << 3 << Steps{{Qt::Key_Up, shift}};
    QTest::newRow("shift+up and down in a box of one row")
        << QStringLiteral("abc") << 1
        << Steps{{Qt::Key_Down, shift}, {Qt::Key_Up, shift}, {Qt::Key_Up, none}, {Qt::Key_Down, none}};
    QTest::newRow("ctrl+K erases to the end of the line")
        << wrapped << 4
        << Steps{{Qt::Key_K, control}, {Qt::Key_K, control}, {Qt::Key_Down, none}, {Qt::Key_K, control}};
    // Two steps left from 10 leave the anchor at 10 and the cursor at 8. What is erased begins at
    // 10, so the two selected letters stay.
    QTest::newRow("ctrl+K with a selection erases from its anchor")
        << wrapped << 10 << Steps{{Qt::Key_Left, shift}, {Qt::Key_Left, shift}, {Qt::Key_K, control}};

    const auto click = [](int at, qreal across = 0.5) { return Step(Step::Click, at, across); };
    const auto shiftClick = [](int at, qreal across = 0.5) { return Step(Step::ShiftClick, at, across); };
    const auto doubleClick = [](int at, qreal across = 0.5) { return Step(Step::DoubleClick, at, across); };
    const auto dragTo = [](int at, qreal across = 0.5) { return Step(Step::DragTo, at, across); };
    // Its place isn't used: the test keeps the point of the step before it, so the button comes up
    // where the drag or the press was.
    const Step release(Step::Release, 0, 0);
    const auto pasted = [](const QString &text) { return Step(Step::Paste, 0, 0, text); };
    // A quarter into the cell is in its left half, so the text goes before the character at `at`
    // and not after it.
    const auto dropped = [](int at, const QString &text) { return Step(Step::Drop, at, 0.25, text); };
    const auto composed = [](const QString &text) { return Step(Step::Compose, 0, 0, text); };
    const auto committed = [](const QString &text) { return Step(Step::Commit, 0, 0, text); };
    const Step undo(Qt::Key_Z, control);
    const Step redo(Qt::Key_Z, control | shift);

    // Words as Qt's layout has them: blanks (the ideographic one too) and
    // separators end them, nothing else, in Japanese neither.
    const QString mixed = QStringLiteral("日本語のテキストと English、です。\nかな　カナ (abc) def");
    // The cursor starts at 24, on the ideographic blank between the two kana words: the steps go
    // right from it, across the plain blank and the brackets, and then back over it.
    QTest::newRow("words across ideographic spaces")
        << mixed << 24 << Steps{{Qt::Key_Right, control}, {Qt::Key_Right, control}, {Qt::Key_Right, control | shift},
                                {Qt::Key_Left, control},  {Qt::Key_Left, control},  {Qt::Key_Left, control | shift}};
    // From here to the brackets the rows double-click in the same text. Positions 0 to 8 are
    // Japanese without a blank, 9 is a blank, 10 to 16 the English word, 17 to 20 run on from it
    // to the line's end and 21 is the line feed.
    QTest::newRow("a double click in a Japanese run") << mixed << 0 << Steps{doubleClick(1), release};
    QTest::newRow("a double click on katakana") << mixed << 0 << Steps{doubleClick(5, 0.75), release};
    QTest::newRow("a double click on a space") << mixed << 0 << Steps{doubleClick(9, 0.75), release};
    QTest::newRow("a double click past the line") << mixed << 0 << Steps{doubleClick(21, 3.0), release};
    QTest::newRow("a double click beside an ideographic space") << mixed << 0 << Steps{doubleClick(27, 0.75), release};
    QTest::newRow("a double click on brackets") << mixed << 0 << Steps{doubleClick(31), release};
    const QString english = QStringLiteral("hello world, foo");
    QTest::newRow("a double click on a letter's left half") << english << 0 << Steps{doubleClick(1, 0.25), release};
    QTest::newRow("a double click on a word's last letter") << english << 0 << Steps{doubleClick(4, 0.75), release};
    QTest::newRow("a double click on a comma") << english << 0 << Steps{doubleClick(11), release};
    QTest::newRow("a double click past the end") << english << 0 << Steps{doubleClick(15, 3.0), release};
    const QString three = QStringLiteral("alpha beta gamma\nsecond line\nthird");
    // The press is in "beta", 6 to 10. The drag goes right into "gamma", back past the start into
    // "alpha", returns into "beta" and ends on the next line, so the word first clicked must stay
    // selected while the side it grows on changes.
    QTest::newRow("a drag after a double click extends by words")
        << three << 0
        << Steps{doubleClick(7), dragTo(13, 0.25), dragTo(14, 0.75), dragTo(2), dragTo(8), dragTo(20), release};
    QTest::newRow("a drag after a double click in Japanese")
        << mixed << 0 << Steps{doubleClick(2), dragTo(12), dragTo(16, 0.9), dragTo(26), release};
    // The button has been let go here, yet Shift+click must go on by whole words. The row after
    // this one shows what ends that: a plain click between the two.
    QTest::newRow("shift+click after a double click extends by words")
        << three << 0 << Steps{doubleClick(7), release, shiftClick(13, 0.25), shiftClick(14, 0.75), shiftClick(1)};
    QTest::newRow("a plain click ends selecting by words")
        << three << 0 << Steps{doubleClick(7), release, click(14), shiftClick(2)};

    // At the end of a row that wraps, a position stands at the start of the
    // next row, as in Qt's box.
    QTest::newRow("shift+end after a click past a row's end")
        << wrapped << 0 << Steps{click(8, 9.0), {Qt::Key_End, shift}, {Qt::Key_Z, none}};
    QTest::newRow("a click on a wrapped row's last letter")
        << wrapped << 0 << Steps{click(19, 0.9), {Qt::Key_End, shift}, {Qt::Key_Z, none}, {Qt::Key_Home, none}};
    QTest::newRow("a click on the right of a Japanese row's last character")
        << kana << 0 << Steps{click(13, 0.9), {Qt::Key_End, shift}, {Qt::Key_Z, none}};
    QTest::newRow("rows of Japanese after a click past the end")
        << kana << 0 << Steps{click(5, 9.0), {Qt::Key_End, shift}, {Qt::Key_Z, none}, {Qt::Key_Up, none}};
    QTest::newRow("typing at the end of a wrapped row")
        << kana << 0
        << Steps{{Qt::Key_End, none}, {Qt::Key_Z, none}, {Qt::Key_End, none}, {Qt::Key_Down, none}, {Qt::Key_Z, none}};

    // Where undo and redo leave the cursor, with nothing selected.
    QTest::newRow("typing over a selection, undone and redone")
        << mixed << 0 << Steps{{Qt::Key_Right, shift}, {Qt::Key_Right, shift}, {Qt::Key_X, none}, undo, redo};
    QTest::newRow("erasing both ways, undone") << mixed << 9
                                               << Steps{{Qt::Key_Backspace, none},
                                                        {Qt::Key_Backspace, none},
                                                        {Qt::Key_Backspace, none},
                                                        {Qt::Key_Delete, none},
                                                        {Qt::Key_Delete, none},
                                                        undo,
                                                        redo,
                                                        undo};
    // Ctrl+K is bound where the desktop's keys are X11's, not on the
    // offscreen platform.
    QTest::newRow("ctrl+K undone") << wrapped << 3 << Steps{{Qt::Key_K, control}, undo, redo};
    // Ctrl+Backspace at 11 takes "world", and the Backspace after it takes the blank at 5. Two
    // undos are sent, and both boxes must agree after each on how the two erasures were put into
    // steps.
    QTest::newRow("a word erased, then a letter, undone")
        << english << 11 << Steps{{Qt::Key_Backspace, control}, {Qt::Key_Backspace, none}, undo, undo};
    QTest::newRow("a paste at the start, undone and redone")
        << mixed << 0 << Steps{pasted(QStringLiteral("pasted")), undo, redo, undo};
    QTest::newRow("a paste of lines at the start of one line, undone")
        << english << 0 << Steps{pasted(QStringLiteral("a\nb")), undo};
    QTest::newRow("a paste beginning with a line break at the start, undone")
        << mixed << 0 << Steps{pasted(QStringLiteral("\npasted")), undo};
    QTest::newRow("a paste over a selection at the start, undone")
        << mixed << 0 << Steps{{Qt::Key_Right, shift}, pasted(QStringLiteral("pasted")), undo};
    QTest::newRow("a paste in a line, undone") << mixed << 5 << Steps{pasted(QStringLiteral("pa\nsted")), undo, redo};
    // The selection from 2 to 4 goes when the composing starts, before anything is committed. The
    // two undos show how the removal and the commit are split into steps, and the redo that they
    // come back in the same order.
    QTest::newRow("composing over a selection, committed, undone") << mixed << 2
                                                                   << Steps{{Qt::Key_Right, shift},
                                                                            {Qt::Key_Right, shift},
                                                                            composed(QStringLiteral("にほ")),
                                                                            committed(QStringLiteral("二歩")),
                                                                            undo,
                                                                            undo,
                                                                            redo};
    // The text dropped ends in CR LF, which must become one line feed. Position 8 lies in the
    // middle of "beta", so the drop also splits a line.
    QTest::newRow("a drop from elsewhere, undone")
        << three << 0 << Steps{dropped(8, QStringLiteral("dropped\r\n")), undo, redo};
    QTest::newRow("a drop at the start, undone") << three << 3 << Steps{dropped(0, QStringLiteral("dropped")), undo};
}

// The same keys, clicks, drags, pastes, drops and input method events in the
// same text at the same width leave Qt's QPlainTextEdit (wrapping anywhere,
// as the box does) and the box alike after every step.
void BodyEditTest::keysAndTheMouseEditAsInQtsOwnBox()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(Steps, steps);

    BodyEdit box;
    QPlainTextEdit qts;
    // One box of each kind takes the whole list of steps. The state isn't set again between them,
    // so a step is tested on what the earlier ones left, history included.
    prepareSideBySide(box, qts, text, position);
    QPoint point;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const Step &step = steps[i];
        // `point` lives outside the loop for this: a Release keeps the point of the step before,
        // and a key needs none.
        if (step.kind != Step::Key && step.kind != Step::Release) {
            // The cell is measured in our box and the same point is used in Qt's. If the two drew
            // the character at different places, the click would fall on different characters and
            // the cursor check below would show it.
            const QRect cell = box.characterRect(step.at);
            point = QPoint(std::min(cell.left() + int(step.across * cell.width()), box.viewport()->width() - 2),
                           cell.center().y());
        }
        // Done once for both boxes, since a paste leaves the clipboard as it was.
        if (step.kind == Step::Paste) {
            auto *data = new QMimeData;
            data->setText(step.text);
            QGuiApplication::clipboard()->setMimeData(data);
        }
        for (QAbstractScrollArea *edit :
             {static_cast<QAbstractScrollArea *>(&box), static_cast<QAbstractScrollArea *>(&qts)})
            act(*edit, step, point);
        // Counted from 1, so the number in a message is the place of the step in its list.
        // Checking after each step names the one where the boxes part, not the end they come to.
        const QByteArray after = "after step " + QByteArray::number(i + 1);
        QVERIFY2(box.body() == lineFeeds(qts.document()->toRawText()),
                 after + ": " + box.body().toUtf8() + " against Qt's " + qts.document()->toRawText().toUtf8());
        QVERIFY2(box.cursorPosition() == qts.textCursor().position(),
                 after + ": cursor " + QByteArray::number(box.cursorPosition()) + ", Qt's "
                     + QByteArray::number(qts.textCursor().position()));
        QVERIFY2(box.anchorPosition() == qts.textCursor().anchor(),
                 after + ": anchor " + QByteArray::number(box.anchorPosition()) + ", Qt's "
                     + QByteArray::number(qts.textCursor().anchor()));
    }
}

void BodyEditTest::pageKeysMoveByTheRowsShown()
{
    BodyEdit box;
    box.setFont(bodyFont());
    box.resize(170, 120);
    // Each line is "line" and its break, 5 units, and none of them wraps at this width. Row n
    // therefore starts at position 5 * n, which the checks below count on.
    prepare(box, QStringLiteral("line\n").repeated(40));
    const int page = box.verticalScrollBar()->pageStep();
    QVERIFY(page > 2);
    const QRect first = box.characterRect(0);
    QTest::keyClick(&box, Qt::Key_PageDown);
    // The cursor goes down by as many rows as the bar's page: with a page of 7 it would stand at
    // 35. The bar moves by the same number, which is why the cursor keeps its place on screen.
    QCOMPARE(box.cursorPosition(), 5 * page);
    QCOMPARE(box.verticalScrollBar()->value(), page);
    QCOMPARE(box.characterRect(box.cursorPosition()), first); // the same row on screen
    QTest::keyClick(&box, Qt::Key_PageDown, Qt::ShiftModifier);
    QCOMPARE(box.cursorPosition(), 10 * page);
    // The first PageDown had no Shift and left no selection, so the anchor stands where it ended.
    // PageUp without Shift then drops the selection and goes back one page from the cursor, not
    // from the anchor.
    QCOMPARE(box.anchorPosition(), 5 * page);
    QTest::keyClick(&box, Qt::Key_PageUp);
    QCOMPARE(box.cursorPosition(), 5 * page);
    QCOMPARE(box.verticalScrollBar()->value(), page);
}

void BodyEditTest::cursorStandsWhereQtsOwnBoxShowsIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    const QString hebrew = QString::fromUtf8("שלום עולם abc");
    QTest::newRow("right to left, at its start") << hebrew << 0;
    // Ten units of Hebrew and blanks come before the Latin letters, so 11 is between a and b: a
    // caret inside a left-to-right run of a right-to-left line.
    QTest::newRow("right to left, in its Latin run") << hebrew << 11;
    // Position 6 is two letters into the Hebrew word that begins at 4. Its letters run leftwards
    // on screen, so the caret stands left of the word's first letter.
    QTest::newRow("left to right with a Hebrew word") << QString::fromUtf8("abc שלום def") << 6;
    QTest::newRow("Japanese") << QString::fromUtf8("日本語のテキスト") << 3;
    QTest::newRow("the second row of a wrapped line") << QStringLiteral("wrapping ").repeated(6) << 30;
    QTest::newRow("the start of the second line") << QStringLiteral("ab\ncd") << 3;
}

// Alignment, bidi and row positions: the caret is drawn where Qt's own box
// (wrapping anywhere, like this one) draws it.
void BodyEditTest::cursorStandsWhereQtsOwnBoxShowsIt()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    BodyEdit box;
    QPlainTextEdit qts;
    prepareSideBySide(box, qts, text, position);
    // Our caret is asked for by position, Qt's is that of its cursor, which `prepareSideBySide`
    // has put at the same position. A pixel of difference is allowed for rounding.
    const QRect ours = box.caretRect(position);
    const QRect theirs = qts.cursorRect();
    QVERIFY2(std::abs(ours.left() - theirs.left()) <= 1,
             QByteArray::number(ours.left()) + " against Qt's " + QByteArray::number(theirs.left()));
    QVERIFY2(std::abs(ours.top() - theirs.top()) <= 1,
             QByteArray::number(ours.top()) + " against Qt's " + QByteArray::number(theirs.top()));
}

void BodyEditTest::inputMethodTextIsShownInPlaceAndTypedOnCommit()
{
    BodyEdit box;
    box.setFont(bodyFont());
    box.resize(170, 60);
    prepare(box, QStringLiteral("ab"));
    box.setCursorPosition(1);
    const QRect before = box.inputMethodQuery(Qt::ImCursorRectangle).toRect();

    const QString composing = QString::fromUtf8("にほんご");
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    // The Cursor attribute puts the caret behind the last composed character, and its length of 1
    // means that it is visible. The format underlines the whole composition.
    QInputMethodEvent preedit(composing, {{QInputMethodEvent::TextFormat, 0, int(composing.size()), underlined},
                                          {QInputMethodEvent::Cursor, int(composing.size()), 1, {}}});
    QCoreApplication::sendEvent(&box, &preedit);
    // Composed text is shown but isn't part of the body. The input method must be told the same:
    // the surrounding text below is still "ab" and the cursor still at 1.
    QCOMPARE(box.body(), QStringLiteral("ab"));
    const QRect during = box.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QVERIFY2(during.left() > before.left() + 20, "the cursor stands after the composed text");
    QCOMPARE(during.top(), before.top());
    QCOMPARE(box.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("ab"));
    QCOMPARE(box.inputMethodQuery(Qt::ImCursorPosition).toInt(), 1);

    // No preedit text is given, so this event ends the composition and puts the three characters
    // in its place. The cursor goes from 1 to 4.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("日本語"));
    QCoreApplication::sendEvent(&box, &commit);
    QCOMPARE(box.body(), QString::fromUtf8("a日本語b"));
    QCOMPARE(box.cursorPosition(), 4);
    QCOMPARE(box.inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < during.left() + 5, true);

    // A replacement before the cursor, as a reconversion sends it.
    QInputMethodEvent reconvert;
    // The range counts from the cursor: -3 from position 4 is 1, and one unit from there is the
    // first of the three characters just committed. It alone is exchanged.
    reconvert.setCommitString(QString::fromUtf8("二"), -3, 1);
    QCoreApplication::sendEvent(&box, &reconvert);
    QCOMPARE(box.body(), QString::fromUtf8("a二本語b"));

    // The replacement is one step: a single undo brings the old character back, and the commit
    // before it stays.
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box.body(), QString::fromUtf8("a日本語b"));
}

void BodyEditTest::inputMethodCommitsAreUndoneAsInQtsOwnBox_data()
{
    // Each step: "commit TEXT", "compose TEXT", "replace START LENGTH TEXT",
    // "select ANCHOR CURSOR" or "undo".
    QTest::addColumn<QString>("start");
    // The steps are split at blanks, so a text in them can't hold one. For "replace" the words are
    // the start counted from the cursor, the length and the text.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("three conversions, one undo")
        << QString()
        << QStringList{QStringLiteral("commit 私は"), QStringLiteral("commit 日本語を"),
                       QStringLiteral("commit 話します"), QStringLiteral("undo"), QStringLiteral("undo")};
    // "abc" is set and not typed, so it is no step of the history. The second undo finds nothing
    // left and must change nothing in either box.
    QTest::newRow("typed text, then a commit")
        << QStringLiteral("abc")
        << QStringList{QStringLiteral("commit あ"), QStringLiteral("undo"), QStringLiteral("undo")};
    QTest::newRow("an undo while composing undoes the commit before")
        << QString()
        << QStringList{QStringLiteral("commit あい"), QStringLiteral("compose う"), QStringLiteral("undo"),
                       QStringLiteral("commit う")};
    QTest::newRow("a replacement around a selection")
        << QStringLiteral("ABCDEF")
        << QStringList{QStringLiteral("select 2 4"), QStringLiteral("replace -1 1 z"), QStringLiteral("undo")};
    QTest::newRow("a replacement after a selection made backwards")
        << QStringLiteral("ABCDEF")
        << QStringList{QStringLiteral("select 4 1"), QStringLiteral("replace 1 1 z"), QStringLiteral("undo")};
    QTest::newRow("a replacement reaching past the end replaces nothing")
        << QStringLiteral("ABCDEF")
        << QStringList{QStringLiteral("select 4 1"), QStringLiteral("replace 1 2 z"), QStringLiteral("undo")};
}

// The same input method events and undos leave Qt's QPlainTextEdit and the
// box with the same text and cursor after every step.
void BodyEditTest::inputMethodCommitsAreUndoneAsInQtsOwnBox()
{
    QFETCH(QString, start);
    QFETCH(QStringList, steps);
    BodyEdit box;
    QPlainTextEdit qts;
    // The cursor starts at the end of the text, so a commit without a "select" before it goes
    // there.
    prepareSideBySide(box, qts, start, int(start.size()));
    for (const QString &step : steps) {
        const QStringList words = step.split(QLatin1Char(' '));
        const QString &what = words.first();
        for (QWidget *edit : {static_cast<QWidget *>(&box), static_cast<QWidget *>(&qts)}) {
            if (what == QLatin1String("undo")) {
                QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
            } else if (what == QLatin1String("select")) {
                // The two boxes take a selection through different calls, hence the question which
                // one it is. Both take the anchor first and the cursor second, so "select 4 1"
                // selects backwards.
                if (edit == &box)
                    box.setSelection(words[1].toInt(), words[2].toInt());
                else
                    placeCursor(qts, words[1].toInt(), words[2].toInt());
            } else {
                // The preedit is set for "compose" alone. The other two kinds send an empty one
                // and so end a composition that was going on.
                QInputMethodEvent event(what == QLatin1String("compose") ? words[1] : QString(), {});
                if (what == QLatin1String("commit"))
                    event.setCommitString(words[1]);
                else if (what == QLatin1String("replace"))
                    event.setCommitString(words[3], words[1].toInt(), words[2].toInt());
                QCoreApplication::sendEvent(edit, &event);
            }
        }
        QVERIFY2(box.body() == lineFeeds(qts.document()->toRawText()),
                 qPrintable(step + QStringLiteral(": ") + box.body() + QStringLiteral(" against Qt's ")
                            + qts.document()->toRawText()));
        // An undo puts back the selection the edit replaced, where Qt's box
        // leaves the cursor after the text it restores.
        if (what != QLatin1String("undo"))
            QVERIFY2(box.cursorPosition() == qts.textCursor().position(),
                     qPrintable(step + QStringLiteral(": cursor")));
    }
}

void BodyEditTest::aRightClickLeavesTheCursorAsInQtsOwnBox()
{
    BodyEdit box;
    QPlainTextEdit qts;
    prepareSideBySide(box, qts, QStringLiteral("alpha beta gamma"), 2);
    // Character 12 is in "gamma", far from the cursor at 2. If a right click moved the cursor, it
    // would show clearly, and the letter typed below would land in another word.
    const QPoint at = box.characterRect(12).center();
    QTest::mouseClick(box.viewport(), Qt::RightButton, {}, at);
    QTest::mouseClick(qts.viewport(), Qt::RightButton, {}, at);
    QCOMPARE(box.cursorPosition(), qts.textCursor().position());
    QCOMPARE(box.cursorPosition(), 2);
    QTest::keyClicks(&box, QStringLiteral("x"));
    QCOMPARE(box.body(), QStringLiteral("alxpha beta gamma"));
}

// The text around the cursor, the hints and the selection, as Qt's box
// answers the input method; before and after the cursor reach past its line.
void BodyEditTest::theInputMethodSeesWhatQtsOwnBoxShowsIt()
{
    BodyEdit box;
    QPlainTextEdit qts;
    prepareSideBySide(box, qts, QStringLiteral("first line\nsecond\nthird"), 14);
    // The second line starts at 11, so 12 to 14 is "ec" and the cursor stands after "sec". Anchor
    // and cursor differ, which keeps the two position queries from giving the same answer by
    // chance.
    box.setSelection(12, 14);
    placeCursor(qts, 12, 14);
    for (const Qt::InputMethodQuery query : {Qt::ImSurroundingText, Qt::ImTextBeforeCursor, Qt::ImTextAfterCursor,
                                             Qt::ImCursorPosition, Qt::ImAnchorPosition, Qt::ImCurrentSelection}) {
        const QVariant ours = box.inputMethodQuery(query);
        const QVariant theirs = qts.inputMethodQuery(query);
        // The answers are texts for some queries and numbers for others; the type of Qt's answer
        // decides how to compare. Texts have their separators turned to line feeds first, as Qt
        // may answer with U+2029.
        if (theirs.typeId() == QMetaType::QString)
            QCOMPARE(ours.toString(), lineFeeds(theirs.toString()));
        else
            QCOMPARE(ours.toInt(), theirs.toInt());
    }
    // States one answer outright: the text before the cursor begins in the line above and includes
    // the break between them.
    QCOMPARE(box.inputMethodQuery(Qt::ImTextBeforeCursor).toString(), QStringLiteral("first line\nsec"));
    QVERIFY(box.inputMethodQuery(Qt::ImHints).toInt() & Qt::ImhMultiLine);
}

void BodyEditTest::compositionIsShownWhereItIsComposed_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("position");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("composing");

    const QString kana = QString::fromUtf8("にほんごのにゅうりょくをしています");
    QTest::newRow("end of a line with lines after it, one row shown")
        << QStringLiteral("ab\ncd\nef") << 2 << QSize(165, 20) << kana;
    // Three times the kana is 51 characters, more than fits on one of these rows, so the
    // composition itself wraps and its caret can stand several rows below the place it is composed
    // at.
    QTest::newRow("the middle of a long line, wrapping")
        << QStringLiteral("x").repeated(400) << 150 << QSize(170, 60) << kana.repeated(3);
    QTest::newRow("a line of its own at the end") << QStringLiteral("abc\n") << 4 << QSize(165, 20) << kana;
}

// The caret of a composition, and the input method's candidates with it,
// stand where the composed text is shown, however far it wraps.
void BodyEditTest::compositionIsShownWhereItIsComposed()
{
    QFETCH(QString, body);
    QFETCH(int, position);
    QFETCH(QSize, size);
    QFETCH(QString, composing);

    BodyEdit box;
    box.setFont(bodyFont());
    box.resize(size);
    prepare(box, body);
    box.setCursorPosition(position);
    // The caret within the composition is put at its start, middle and end: for 17 characters at
    // 0, 8 and 17. The same text is sent again each time, so just the caret moves.
    for (const int at : {0, int(composing.size() / 2), int(composing.size())}) {
        QInputMethodEvent preedit(composing, {{QInputMethodEvent::Cursor, at, 1, {}}});
        QCoreApplication::sendEvent(&box, &preedit);
        // The input method gets rectangles relative to the box, while `positionAt` and the
        // viewport's own rectangle count from the viewport's corner. Taking off the viewport's
        // position brings one to the other.
        const QRect caret = box.inputMethodQuery(Qt::ImCursorRectangle).toRect().translated(-box.viewport()->pos());
        QVERIFY2(box.viewport()->rect().contains(caret.center()), "the caret is in view");
        // Composed characters have no positions in the body. A point on them gives the position
        // they are composed at, whichever of them it hits.
        QCOMPARE(box.positionAt(caret.center()), qsizetype(position));
        QCOMPARE(box.body(), body);
    }
}

void BodyEditTest::editsDuringCompositionKeepBodyAndRows_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("cut of a selection over a break") << QStringLiteral("cut");
    QTest::newRow("select all") << QStringLiteral("select all");
    QTest::newRow("the cursor moved to another line") << QStringLiteral("move");
    QTest::newRow("a paste") << QStringLiteral("paste");
    QTest::newRow("undo") << QStringLiteral("undo");
}

// Whatever ends a composition, the body is what was typed and committed and
// the rows are those of a box that was given that body at once.
void BodyEditTest::editsDuringCompositionKeepBodyAndRows()
{
    QFETCH(QString, action);
    BodyEdit box;
    box.setFont(bodyFont());
    box.resize(120, 60);
    prepare(box, QStringLiteral("ab\ncd\n") + QStringLiteral("long line ").repeated(12));
    // Puts a typed step into the history, so that the "undo" row has something before the
    // composition that it can reach.
    QTest::keyClicks(&box, QStringLiteral("z"));
    // The selection reaches over a line break, so the composition that replaces it joins two
    // lines, and the rows after them move up.
    box.setSelection(1, 4);
    QInputMethodEvent preedit(QStringLiteral("xy"), {});
    QCoreApplication::sendEvent(&box, &preedit);
    QCOMPARE(box.hasSelection(), false); // composing replaced the selection
    if (action == QLatin1String("cut")) {
        box.setSelection(0, 3);
        box.cut();
    } else if (action == QLatin1String("select all")) {
        box.selectAll();
    } else if (action == QLatin1String("move")) {
        box.setCursorPosition(box.body().size() - 3);
    } else if (action == QLatin1String("paste")) {
        paste(box, QStringLiteral("P\nQ"));
    } else {
        box.undo();
    }
    // Composes once more after the action, wherever that left the cursor, and the commit after it
    // replaces this text by "!". If the first composition had left anything behind in the rows, it
    // would still be there at the comparison.
    QInputMethodEvent again(QStringLiteral("にほ"), {});
    QCoreApplication::sendEvent(&box, &again);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("!"));
    QCoreApplication::sendEvent(&box, &commit);

    BodyEdit fresh;
    fresh.setFont(bodyFont());
    fresh.resize(box.size());
    prepare(fresh, box.body());
    // At the same size and font the bar's maximum follows from the number of rows. Equal maxima so
    // mean that no row was lost or kept too long on the way.
    QCOMPARE(box.verticalScrollBar()->maximum(), fresh.verticalScrollBar()->maximum());
    QVERIFY(box.body().contains(QLatin1Char('!')));
    QVERIFY(!box.body().contains(QString::fromUtf8("にほ")));
}

void BodyEditTest::theViewNeverScrollsPastTheEnd_data()
{
    QTest::addColumn<Steps>("keys");
    QTest::addColumn<QSize>("resized");
    // An empty QSize is invalid, which the test takes to mean that the box keeps its size.
    QTest::newRow("page down on the last row")
        << Steps{{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_PageDown, Qt::NoModifier}} << QSize();
    QTest::newRow("page down in the last page")
        << Steps{{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Up, Qt::NoModifier}, {Qt::Key_PageDown, Qt::NoModifier}}
        << QSize();
    QTest::newRow("a taller box at the end") << Steps{{Qt::Key_End, Qt::ControlModifier}} << QSize(170, 200);
}

void BodyEditTest::theViewNeverScrollsPastTheEnd()
{
    QFETCH(Steps, keys);
    QFETCH(QSize, resized);
    BodyEdit box;
    box.setFont(bodyFont());
    box.resize(170, 60);
    // A hundred lines and one without a break after it, so the last row holds text and the end of
    // the body lies on that row.
    prepare(box, QStringLiteral("line\n").repeated(100) + QStringLiteral("last"));
    for (const Step &key : keys)
        QTest::keyClick(&box, Qt::Key(key.key), Qt::KeyboardModifiers(key.modifiers));
    if (resized.isValid())
        box.resize(resized);
    QScrollBar *bar = box.verticalScrollBar();
    QCOMPARE(bar->value(), bar->maximum());
    // The position after the last character has a rectangle too, on the last row. It must be whole
    // within the view.
    const QRect last = box.characterRect(box.body().size());
    QVERIFY(box.viewport()->rect().contains(last));
    // Looks from the other side: the space left under the last row is less than one row and 4
    // pixels. A view scrolled too far would show the last row higher up with empty space below.
    QVERIFY(box.viewport()->rect().bottom() - last.bottom() < last.height() + 4);
}

void BodyEditTest::mouseClicksAndDragsSelect()
{
    BodyEdit box;
    box.setFont(bodyFont());
    box.resize(300, 80);
    prepare(box, QStringLiteral("alpha beta gamma\nsecond line"));
    const QRect third = box.characterRect(8);
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, third.center());
    QCOMPARE(box.cursorPosition(), 8);
    QVERIFY(!box.hasSelection());

    // One pixel inside the left edge of character 2 puts the cursor before it. The anchor is still
    // at 8 from the click above, so 2 to 8 is selected: "pha be".
    QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::ShiftModifier, box.characterRect(2).topLeft() + QPoint(1, 2));
    QCOMPARE(box.selectedText(), QStringLiteral("pha be"));

    QTest::mouseDClick(box.viewport(), Qt::LeftButton, {}, third.center());
    QCOMPARE(box.selectedText(), QStringLiteral("beta"));
    // Comes straight after the double click at the same place and so counts as the third click,
    // which takes the whole line with its break.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, third.center());
    QCOMPARE(box.selectedText(), QStringLiteral("alpha beta gamma\n"));

    const QPoint from = box.characterRect(17).topLeft() + QPoint(1, 2);
    const QPoint to = box.characterRect(23).topLeft() + QPoint(1, 2);
    // Waits until the next press can't be counted with the clicks before. Without the wait the
    // drag might go on by words or lines instead of by characters.
    QTest::qWait(QApplication::doubleClickInterval() + 10);
    QTest::mousePress(box.viewport(), Qt::LeftButton, {}, from);
    // The move is made by hand because it must say that the left button is held; without that the
    // box has no reason to take it for a drag.
    QMouseEvent move(QEvent::MouseMove, to, box.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(box.viewport(), &move);
    QTest::mouseRelease(box.viewport(), Qt::LeftButton, {}, to);
    QCOMPARE(box.selectedText(), QStringLiteral("second"));

    // The margin above the first row shown belongs to it.
    {
        BodyEdit tall;
        tall.resize(170, 60);
        prepare(tall, QStringLiteral("row\n").repeated(80));
        tall.verticalScrollBar()->setValue(50);
        QTest::mouseClick(tall.viewport(), Qt::LeftButton, {}, QPoint(2, 1));
        // Each line is "row" and its break, 4 units, so the row at scroll value 50 starts at 200.
        // The click one pixel below the top edge belongs to it and must not scroll the view to the
        // row above.
        QCOMPARE(tall.cursorPosition(), 50 * 4);
        QCOMPARE(tall.verticalScrollBar()->value(), 50);
    }

    // Past the last row is the end of the text.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, QPoint(5, box.viewport()->height() - 2));
    QCOMPARE(box.cursorPosition(), box.body().size());
}

void BodyEditTest::dragsAfterTripleClicksSelectWholeLines()
{
    BodyEdit box;
    box.setFont(bodyFont());
    box.resize(300, 80);
    prepare(box, QStringLiteral("alpha beta gamma\nsecond line\nthird"));
    // Sends a move with the left button held to the middle of the character's cell. The button
    // itself must have been pressed by the caller.
    const auto moveTo = [&](qsizetype position) {
        const QPoint to = box.characterRect(position).center();
        QMouseEvent move(QEvent::MouseMove, to, box.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(box.viewport(), &move);
    };
    const QPoint beta = box.characterRect(7).center();
    QTest::mouseDClick(box.viewport(), Qt::LeftButton, {}, beta);
    QTest::mousePress(box.viewport(), Qt::LeftButton, {}, beta); // the third click
    moveTo(20);
    // The third click took the first line and the drag ended within the second. Both come whole
    // with their breaks, though position 20 is just three characters into "second".
    QCOMPARE(box.selectedText(), QStringLiteral("alpha beta gamma\nsecond line\n"));
    QTest::mouseRelease(box.viewport(), Qt::LeftButton, {}, box.characterRect(20).center());

    // A press in the selection let go in place is a plain click.
    QTest::qWait(QApplication::doubleClickInterval() + 10);
    // A press on selected text may be the start of a drag, so it can't yet drop the selection. The
    // release without a move between settles that it was a click, and the cursor goes to 9.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, box.characterRect(9).center());
    QVERIFY(!box.hasSelection());
    QCOMPARE(box.cursorPosition(), 9);
}

void BodyEditTest::onlyAPressOnSelectedTextStartsADrag_data()
{
    QTest::addColumn<QPoint>("offset"); // from the centre of the selection's second character
    QTest::newRow("below the text") << QPoint(0, 60);
    QTest::newRow("past the end of the line") << QPoint(200, 0);
}

// A press beside the selected text moves the cursor and the drag selects,
// as in Qt's own box; it starts no drag of the selection.
void BodyEditTest::onlyAPressOnSelectedTextStartsADrag()
{
    QFETCH(QPoint, offset);
    BodyEdit box;
    QPlainTextEdit qts;
    prepareSideBySide(box, qts, QStringLiteral("hello world"), 0);
    box.setSelection(0, 5);
    placeCursor(qts, 0, 5);
    // The press has the height or the column of the selected text but lies outside its letters: 60
    // pixels below them, or 200 to the right on the same row.
    const QPoint press = box.characterRect(1).center() + offset;
    // Forty pixels is farther than the distance at which Qt by default takes a move for a drag.
    // Had the press counted as one on the selection, a drag of its text would begin here.
    const QPoint release = press + QPoint(-40, 0);
    for (QAbstractScrollArea *edit :
         {static_cast<QAbstractScrollArea *>(&box), static_cast<QAbstractScrollArea *>(&qts)}) {
        QTest::mousePress(edit->viewport(), Qt::LeftButton, {}, press);
        QMouseEvent move(QEvent::MouseMove, release, edit->viewport()->mapToGlobal(release), Qt::NoButton,
                         Qt::LeftButton, {});
        QCoreApplication::sendEvent(edit->viewport(), &move);
        QTest::mouseRelease(edit->viewport(), Qt::LeftButton, {}, release);
    }
    // The text must be untouched: a drag of the selection that was dropped in the box would have
    // moved "hello".
    QCOMPARE(box.body(), QStringLiteral("hello world"));
    QCOMPARE(box.cursorPosition(), qts.textCursor().position());
    QCOMPARE(box.anchorPosition(), qts.textCursor().anchor());
}

void BodyEditTest::aResizeKeepsTheTopOfALongLine_data()
{
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<int>("width");
    // The last region short enough to end within a screenful of rows.
    for (const qsizetype length :
         {BodyLayout::regionSize / 2, BodyLayout::regionSize + 300, BodyLayout::regionSize * 2 + 300}) {
        for (const int width : {437, 300}) {
            QTest::newRow(QByteArray::number(length) + " characters, " + QByteArray::number(width) + " px")
                << length << width;
        }
    }
}

void BodyEditTest::aResizeKeepsTheTopOfALongLine()
{
    QFETCH(qsizetype, length);
    QFETCH(int, width);
    BodyEdit box;
    box.resize(400, 600);
    prepare(box, QString(length, QLatin1Char('m')));
    // The view starts at the top, and the resize must leave it there, although another width
    // changes the number of rows in the line and with it the bar's range.
    QCOMPARE(box.verticalScrollBar()->value(), 0);
    box.resize(width, 600);
    QCOMPARE(box.verticalScrollBar()->value(), 0);
    // The bar's value alone could be 0 while the view begins elsewhere. This checks that the first
    // row shown really starts the text.
    QCOMPARE(box.positionAt(QPoint(0, 5)), qsizetype(0));
}

// Counts the paints of a widget, and for a scroll bar where its slider was.
class Paints : public QObject {
public:
    // Counts from the moment it is made, so it has to be made when the paints that aren't of
    // interest are over. The filter sits on the widget itself and sees the events before the
    // widget does.
    explicit Paints(QWidget *widget) : widget(widget) { widget->installEventFilter(this); }
    int count = 0;
    QList<QRect> sliders;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The slider's place is noted as it is at the paint, just before the bar draws itself. For
        // a widget that is no scroll bar the cast gives null and the paint is counted alone.
        if (watched == widget && event->type() == QEvent::Paint) {
            ++count;
            if (auto *bar = qobject_cast<QScrollBar *>(widget))
                sliders << test::scrollBarPart(bar, QStyle::SC_ScrollBarSlider);
        }
        // False lets the event go on to the widget. With true the widget would never be painted.
        return false;
    }

private:
    QWidget *widget;
};

// A resize of a box at the end of a long line draws the text once, and the
// scroll bar only as its slider moves while the rows are laid out ahead,
// though that moves where the line's last region begins: rows of words in
// no fixed order meet those shown within a few rows.
void BodyEditTest::aResizeDrawsTheBoxOnce()
{
    const QStringList words = QStringLiteral("the quick internationalization of a box, localization and text wraps "
                                             "rows in Qt's own way; words whole.")
                                  .split(QLatin1Char(' '));
    QRandomGenerator random(7);
    QString line;
    // At least eight regions long, so after the resize there is much above the end that isn't laid
    // out yet, and the work ahead has several parts in which a needless paint could happen.
    while (line.size() < 8 * BodyLayout::regionSize)
        line += words[random.bounded(int(words.size()))] + QLatin1Char(' ');
    BodyEdit box;
    box.setFont(bodyFont());
    box.resize(165, 60);
    prepare(box, line);
    QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
    // The box must be quiet before the counting starts, or paints left over from showing it and
    // jumping to the end would be counted with those of the resize.
    QVERIFY(layoutSettles(box));
    Paints text(box.viewport());
    Paints bar(box.verticalScrollBar());
    box.resize(400, 120);
    QVERIFY(layoutSettles(box));
    // One paint over the resize and all the work after it: rows laid out above the view must not
    // have the visible text drawn again.
    QCOMPARE(text.count, 1);
    QVERIFY(bar.count >= 1);
    // Two paints in a row with the slider at the same place would mean that the bar was drawn
    // without need. The first has none before it, so the loop starts at 1.
    for (qsizetype i = 1; i < bar.sliders.size(); ++i)
        QVERIFY2(bar.sliders[i] != bar.sliders[i - 1], QByteArray::number(i));
}

// The rows above a region are laid out while the box is idle: Shift+Up from
// the end of a long line just edited, after a pause, lays out next to
// nothing, and the rows it went through are those of Qt's own box.
void BodyEditTest::movingUpIntoARegionWaitsForNoLayoutAfterAPause()
{
    const QString words = QStringLiteral("日本語のテキスト Zorvik xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxy");
    QString line;
    while (line.size() < 2 * BodyLayout::regionSize + 5000)
        line += words;
    // Well before where the last region can begin.
    const qsizetype above = 2 * BodyLayout::regionSize - 512;
    // The run without the pause is the control: it shows that the way up does need at least half a
    // region laid out. Only because of it does the small number after a pause show that the work
    // was done while idle.
    for (const bool pause : {false, true}) {
        BodyEdit box;
        QPlainTextEdit qts;
        prepareSideBySide(box, qts, line, 0);
        for (QWidget *edit : {static_cast<QWidget *>(&box), static_cast<QWidget *>(&qts)}) {
            // The key at the end of the text is the edit after which the regions must be laid out
            // anew. It goes to Qt's box too, since its rows are compared below.
            QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_A);
        }
        if (pause)
            QVERIFY(layoutSettles(box));
        // `laidOut` goes on counting over the box's life, so the difference before and after the
        // keys is the work they caused.
        const qint64 before = box.rows().laidOut();
        QList<QPair<qsizetype, qsizetype>> passed;
        // The limit of 400 keys keeps a cursor that is stuck from looping for ever; the check
        // after the loop then fails.
        for (int key = 0; key < 400 && box.cursorPosition() > above; ++key) {
            QTest::keyClick(&box, Qt::Key_Up, Qt::ShiftModifier);
            passed << box.rowBounds(box.cursorPosition());
        }
        QVERIFY(box.cursorPosition() <= above);
        // One more than the line's length because of the letter typed. Shift has kept the anchor
        // at that end through all the steps up.
        QCOMPARE(box.anchorPosition(), qsizetype(line.size() + 1));
        if (!pause) {
            QVERIFY(box.rows().laidOut() - before >= BodyLayout::regionSize / 2);
            continue;
        }
        // Less than an eighth of a region over the whole way up. The number is shown when it
        // fails, to tell a small excess from a region laid out whole.
        QVERIFY2(box.rows().laidOut() - before < BodyLayout::regionSize / 8,
                 QByteArray::number(box.rows().laidOut() - before));
        const QTextBlock block = qts.document()->firstBlock();
        // The rows passed on the way are compared with Qt's after the keys, so that asking for
        // Qt's rows isn't mixed with the measured part.
        for (const auto &[start, end] : passed) {
            const QTextLine row = block.layout()->lineForTextPosition(int(start));
            QCOMPARE(start, qsizetype(row.textStart()));
            QCOMPARE(end, qsizetype(row.textStart() + row.textLength()));
        }
    }
}

// Where a drop lands, its text and the cursor after it are in the table of
// steps compared with Qt's box; only text is taken.
void BodyEditTest::textDroppedFromElsewhereGoesWhereItIsDropped()
{
    BodyEdit box;
    box.setFont(bodyFont());
    box.resize(300, 80);
    prepare(box, QStringLiteral("one two"));
    QMimeData dragged;
    dragged.setText(QStringLiteral("dropped\r\n"));
    // Just inside the left edge of the "t", so the text goes before it, between the blank and
    // "two".
    const QPoint at = box.characterRect(4).topLeft() + QPoint(1, 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &dragged, Qt::LeftButton, {});
    QCoreApplication::sendEvent(box.viewport(), &enter);
    // Acceptance is asked for twice, on entering and on dropping, since a source is told of each
    // separately.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &dragged, Qt::LeftButton, {});
    QCoreApplication::sendEvent(box.viewport(), &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(box.body(), QStringLiteral("one dropped\ntwo"));
    // Text from elsewhere is one step: a single undo removes all of it, its line break included.
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box.body(), QStringLiteral("one two"));

    // Bytes under an image type and no text. The enter event must stay unaccepted, which keeps the
    // drop from being offered.
    QMimeData picture;
    picture.setData(QStringLiteral("image/png"), QByteArray("\x89PNG"));
    QDragEnterEvent notText(at, Qt::CopyAction, &picture, Qt::LeftButton, {});
    QCoreApplication::sendEvent(box.viewport(), &notText);
    QVERIFY(!notText.isAccepted());
}

void BodyEditTest::contextMenuOffersTheEditsInJapanese()
{
    BodyEdit box;
    prepare(box, QStringLiteral("abc"));
    // Needed for the list of enabled entries below: Paste is expected among them, and it has
    // something to paste because of this.
    QGuiApplication::clipboard()->setText(QStringLiteral("xyz"));
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5), box.viewport()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(box.viewport(), &request);
    // Found by its object name among the box's children. The event has returned with the menu
    // still open, so it can be looked at and used here without a nested event loop.
    QMenu *menu = box.findChild<QMenu *>(QStringLiteral("bodyMenu"));
    QVERIFY(menu);
    QStringList shown;
    QStringList enabled;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        // An action's text may carry its shortcut after a tab; the part before it is the caption.
        // The ampersand of the mnemonic stays and is compared too.
        const QString caption = action->text().section(QLatin1Char('\t'), 0, 0);
        shown << caption;
        if (action->isEnabled())
            enabled << caption;
    }
    QCOMPARE(shown, (QStringList{test::utf8("元に戻す(&U)"), test::utf8("やり直す(&R)"), test::utf8("切り取り(&T)"),
                                 test::utf8("コピー(&C)"), test::utf8("貼り付け(&P)"), test::utf8("削除"),
                                 test::utf8("すべてを選択")}));
    // Nothing has been edited and nothing is selected, so undo, redo, cut, copy and delete are
    // greyed out. The text was set by the program, which is no step to undo.
    QCOMPARE(enabled, (QStringList{test::utf8("貼り付け(&P)"), test::utf8("すべてを選択")}));
    // The last action is the one that selects everything, as the list above has just shown. Its
    // effect is checked on the box, so the entry is known to be connected.
    menu->actions().constLast()->trigger();
    QCOMPARE(box.selectedText(), QStringLiteral("abc"));
    menu->close();
}

void BodyEditTest::accessibilitySeesTheTextCursorAndSelection()
{
    BodyEdit box;
    box.resize(300, 80);
    prepare(box, QStringLiteral("one two\nthree"));
    QAccessibleInterface *shown = QAccessible::queryAccessibleInterface(&box);
    QVERIFY(shown);
    QCOMPARE(shown->role(), QAccessible::EditableText);
    QVERIFY(shown->state().multiLine);
    QVERIFY(shown->state().editable);
    QAccessibleTextInterface *text = shown->textInterface();
    QVERIFY(text);
    // Seven characters, the line break and five more. The break counts as a character, so offsets
    // here are the same as positions in the body.
    QCOMPARE(text->characterCount(), 13);
    QCOMPARE(text->text(4, 7), QStringLiteral("two"));
    text->setCursorPosition(5);
    QCOMPARE(box.cursorPosition(), 5);
    int start = 0;
    int end = 0;
    QCOMPARE(text->textAtOffset(5, QAccessible::WordBoundary, &start, &end), QStringLiteral("two"));
    QCOMPARE(text->textAtOffset(10, QAccessible::LineBoundary, &start, &end), QStringLiteral("three"));
    // The row before is given with its break, the last one above without, as it has none.
    QCOMPARE(text->textBeforeOffset(10, QAccessible::LineBoundary, &start, &end), QStringLiteral("one two\n"));
    QCOMPARE(text->textAfterOffset(2, QAccessible::CharBoundary, &start, &end), QStringLiteral(" "));
    text->setSelection(0, 0, 3);
    QCOMPARE(box.selectedText(), QStringLiteral("one"));
    QCOMPARE(text->selectionCount(), 1);
    const QRect rect = text->characterRect(4);
    // The rectangle is in screen coordinates, and the offset is looked up from such a point as
    // well. Going there and back must lead to the same character.
    QCOMPARE(text->offsetAtPoint(rect.center()), 4);
    // Offset 8 is the start of the second line; the text goes there although the cursor and the
    // selection are in the first.
    shown->editableTextInterface()->insertText(8, QStringLiteral("and "));
    QCOMPARE(box.body(), QStringLiteral("one two\nand three"));
}

void BodyEditTest::accessibleEditsKeepTheUsersCursorAndSelection_data()
{
    QTest::addColumn<QString>("edit"); // insert, delete or replace
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("body");
    QTest::newRow("an insert before the selection")
        << QStringLiteral("insert") << 0 << 0 << QStringLiteral("xy") << QStringLiteral("xyone two\nthree");
    QTest::newRow("an insert after it") << QStringLiteral("insert") << 10 << 10 << QStringLiteral("xy")
                                        << QStringLiteral("one two\nthxyree");
    QTest::newRow("a delete before it") << QStringLiteral("delete") << 0 << 2 << QString()
                                        << QStringLiteral("e two\nthree");
    // The range 3 to 5 covers the selection's start at 4. The anchor has to move to 3, where the
    // erased text was, and the cursor goes from 7 to 5.
    QTest::newRow("a delete over its anchor")
        << QStringLiteral("delete") << 3 << 5 << QString() << QStringLiteral("onewo\nthree");
    QTest::newRow("a replace after it") << QStringLiteral("replace") << 8 << 13 << QStringLiteral("3")
                                        << QStringLiteral("one two\n3");
    QTest::newRow("a delete of a range given end first")
        << QStringLiteral("delete") << 5 << 2 << QString() << QStringLiteral("onwo\nthree");
    // The end at 40 lies outside the text of 13 and isn't taken as "up to the end": the range
    // stays empty at 9 and nothing is erased.
    QTest::newRow("a delete to past the end")
        << QStringLiteral("delete") << 9 << 40 << QString() << QStringLiteral("one two\nthree");
    // -3 is no place, so the copied cursor stays where it was with its anchor at 4. Going to 9
    // from there makes the range 4 to 9, "two", the break and "t", which becomes "3".
    QTest::newRow("a replace from outside the text")
        << QStringLiteral("replace") << -3 << 9 << QStringLiteral("3") << QStringLiteral("one 3hree");
    // 20 is no place either, so the copied cursor keeps the user's selection and the inserted text
    // replaces "two".
    QTest::newRow("an insert outside the text")
        << QStringLiteral("insert") << 20 << 20 << QStringLiteral("3") << QStringLiteral("one 3\nthree");
}

// Qt's boxes edit for assistive technology with a copy of the user's cursor:
// the user's cursor and selection ("two", 4 to 7) stay, shifted by the edit;
// a range is taken either way round, a place outside the text stays where
// the cursor was. The box undoes the edit in one step, where Qt's box takes
// a replacement as two, and leaves the cursor where Qt's does.
void BodyEditTest::accessibleEditsKeepTheUsersCursorAndSelection()
{
    QFETCH(QString, edit);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, text);
    QFETCH(QString, body);
    BodyEdit box;
    QPlainTextEdit qts;
    const QString original = QStringLiteral("one two\nthree");
    prepareSideBySide(box, qts, original, 0);
    box.setSelection(4, 7);
    placeCursor(qts, 4, 7);
    for (QWidget *widget : {static_cast<QWidget *>(&box), static_cast<QWidget *>(&qts)}) {
        QAccessibleEditableTextInterface *editable =
            QAccessible::queryAccessibleInterface(widget)->editableTextInterface();
        QVERIFY(editable);
        if (edit == QLatin1String("insert"))
            editable->insertText(start, text);
        else if (edit == QLatin1String("delete"))
            editable->deleteText(start, end);
        else
            editable->replaceText(start, end, text);
    }
    // The text is checked against the table and then against Qt's box, so neither a mistake shared
    // by both nor one in the table goes unseen.
    QCOMPARE(box.body(), body);
    QCOMPARE(box.body(), lineFeeds(qts.document()->toRawText()));
    QCOMPARE(box.cursorPosition(), qts.textCursor().position());
    QCOMPARE(box.anchorPosition(), qts.textCursor().anchor());
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box.body(), original);
    // Undoes until the text is the original again, at most twice, so the cursors compared below
    // both belong to that same text.
    for (int presses = 0; presses < 2 && qts.toPlainText() != original; ++presses)
        QTest::keyClick(&qts, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box.cursorPosition(), qts.textCursor().position());
    QCOMPARE(box.anchorPosition(), qts.textCursor().anchor());
    QCOMPARE(box.inputMethodQuery(Qt::ImHints).toInt() & Qt::ImhMultiLine, int(Qt::ImhMultiLine));
}

// Words, the run a character's attributes hold and the attributes
// themselves, at every offset, are those of Qt's own box.
void BodyEditTest::accessibleTextHasQtsWordsAndAttributes()
{
    BodyEdit box;
    QPlainTextEdit qts;
    const QString text = QStringLiteral("日本語のテキストと English、です。\n\nかな　カナ (abc) d.e,f \n")
                         + QString::fromUtf8("שלום עולם");
    prepareSideBySide(box, qts, text, 3);
    QAccessibleTextInterface *ours = QAccessible::queryAccessibleInterface(&box)->textInterface();
    QAccessibleTextInterface *theirs = QAccessible::queryAccessibleInterface(&qts)->textInterface();
    // An answer is the text and both offsets together. Comparing all three finds a right word
    // given with a wrong place.
    struct Piece {
        QString text;
        int start = 0;
        int end = 0;
        bool operator==(const Piece &) const = default;
    };
    using Asked = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int *, int *) const;
    // Calls one of the three word queries through a pointer to member, so the same code asks both
    // boxes the same question.
    const auto ask = [](QAccessibleTextInterface *in, Asked asked, int offset) {
        Piece piece;
        piece.text = (in->*asked)(offset, QAccessible::WordBoundary, &piece.start, &piece.end);
        return piece;
    };
    // Starts below 0 and goes up to the text's length, so the attributes are also asked for at
    // places that hold no character. The words are asked for just where there is one.
    for (int offset = -2; offset <= int(text.size()); ++offset) {
        const QByteArray at = "offset " + QByteArray::number(offset);
        Piece attributes;
        Piece qtsAttributes;
        attributes.text = ours->attributes(offset, &attributes.start, &attributes.end);
        qtsAttributes.text = theirs->attributes(offset, &qtsAttributes.start, &qtsAttributes.end);
        QVERIFY2(attributes == qtsAttributes,
                 at + ": " + attributes.text.toUtf8() + " against Qt's " + qtsAttributes.text.toUtf8());
        if (offset < 0 || offset == text.size())
            continue;
        const Piece word = ask(ours, &QAccessibleTextInterface::textAtOffset, offset);
        QVERIFY2(word == ask(theirs, &QAccessibleTextInterface::textAtOffset, offset), at + ": " + word.text.toUtf8());
        // Before the first word and after the last the box says there is
        // none, where Qt's box gives that word again.
        for (const Asked asked :
             {&QAccessibleTextInterface::textBeforeOffset, &QAccessibleTextInterface::textAfterOffset}) {
            const Piece beside = ask(ours, asked, offset);
            const Piece qts = ask(theirs, asked, offset);
            // A start below 0 is the box's way of saying that there is no such word. The offsets
            // begin at 0 in `Piece`, so the box must have set this itself.
            if (beside.start >= 0)
                QVERIFY2(beside == qts, at + ": " + beside.text.toUtf8());
            else
                QVERIFY2(qts == word, at + ": none, where Qt's box gives " + qts.text.toUtf8());
        }
    }
}

void BodyEditTest::theEndOfAHugeBodyIsShownAndEditable_data()
{
    QTest::addColumn<QString>("body");
    // Fifteen units each, 4.5 million in all. Many short lines try the count of lines; the other
    // row has a single line and tries the regions within it.
    QTest::newRow("300 thousand lines") << QStringLiteral("a line of text\n").repeated(300000);
    // 3 << 17 is 393216, and 8 letters each make 3145728 units, which is 3 * 2^20.
    QTest::newRow("one line of 3 Mi characters") << QStringLiteral("abcdefgh").repeated(3 << 17);
}

// Only the rows on screen are laid out; the end is reached, shown and edited
// at once, and the scroll bar stands at its end.
void BodyEditTest::theEndOfAHugeBodyIsShownAndEditable()
{
    QFETCH(QString, body);
    BodyEdit box;
    box.setFont(bodyFont());
    box.resize(170, 60);
    // The box starts empty and the text comes by a paste, so the cursor ends up behind it and the
    // view has to jump straight to the end.
    prepare(box);
    paste(box, body);
    QCOMPARE(box.cursorPosition(), body.size());
    // The cursor's rectangle must be whole within the view right after the paste, with no wait for
    // the work ahead.
    QVERIFY(box.viewport()->rect().contains(box.characterRect(box.cursorPosition())));
    QTest::keyClicks(&box, QStringLiteral("Z"));
    QCOMPARE(box.body().size(), body.size() + 1);
    QCOMPARE(box.body().back(), QLatin1Char('Z'));
    QCOMPARE(box.verticalScrollBar()->value(), box.verticalScrollBar()->maximum());

    // A step of the scroll bar shows the row above, exactly, counted or not.
    const QPoint topLeft(0, 5);
    for (int step = 0; step < 3; ++step) {
        const qsizetype shown = box.positionAt(topLeft);
        box.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        const qsizetype above = box.positionAt(topLeft);
        QVERIFY(above < shown);
        // The row that was at the top must now be one row height lower. A step that moved by an
        // estimated distance could skip a row or show one twice, and this would find it.
        QCOMPARE(box.positionAt(topLeft + QPoint(0, box.characterRect(above).height())), shown);
    }

    QTest::keyClick(&box, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(box.verticalScrollBar()->value(), 0);
    QTest::keyClicks(&box, QStringLiteral("A"));
    // Both texts begin with "a", so one check serves both rows: the letter typed after Ctrl+Home
    // has to stand before it.
    QVERIFY(box.body().startsWith(QStringLiteral("Aa")));
    QVERIFY(box.viewport()->rect().contains(box.characterRect(box.cursorPosition())));

    // A drag of the scroll bar to its middle shows the middle.
    box.verticalScrollBar()->setValue(box.verticalScrollBar()->maximum() / 2);
    const qsizetype middle = box.positionAt(QPoint(5, 5));
    // The bounds are wide on purpose: most rows aren't laid out at this point, so the bar's middle
    // is an estimate and may miss the exact half of the text.
    QVERIFY(middle > body.size() / 4 && middle < body.size() * 3 / 4);
}

// Makes a `main` with a QApplication, which the widgets need, and runs the private slots. The
// include after it brings in the meta-object code, since the class with Q_OBJECT is declared in a
// source file and not in a header.
QTEST_MAIN(BodyEditTest)
#include "body_edit_test.moc"
