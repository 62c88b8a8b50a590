// The body box: pastes arrive as Qt's own paste would leave them, typing
// can be undone, and a huge paste keeps no undo copy.
#include "window_test_support.h"

#include "ui/body_edit.h"
#include "ui/fonts.h"
#include "ui/main_window.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <string>

using namespace zorvik;
using namespace zorvik::ui;

// Qt Test calls each private slot as a test, after initTestCase(), and runs a test once for each
// row of the slot with the same name and the ending _data. Most tests drive a real window with key
// events. Two of them give a BodyEdit and a plain QPlainTextEdit the same input and compare the
// results, so Qt's own behaviour is the expected value.
class BodyEditTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests, so every box is created with the program's look already in
    // place.
    void initTestCase() { ui::useProgramLook(); }

    void pasteLeavesWhatQtsOwnPasteLeaves_data();
    void pasteLeavesWhatQtsOwnPasteLeaves();
    void typingAndSmallPastesCanBeUndone();
    void hugePasteKeepsNoUndoCopyAndTypingAfterItCanBeUndone();
    void bodyInUtf8IsFramedAndConvertedOnce();
    void typingLaysOutAndScrollsAsQtsOwnLayout_data();
    void typingLaysOutAndScrollsAsQtsOwnLayout();
    void faceListIsSortedOnlyWhenFirstReadInTheUsualOrder();
};

namespace {

// Takes the length from the string and not from a terminator, so a NUL inside the text survives.
// The cast works because QChar is one UTF-16 unit.
QString units(std::u16string text) { return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size())); }

// Puts `text` on the clipboard and pastes it with the keyboard, as a user does.
void paste(QPlainTextEdit &box, const QString &text)
{
    // Not deleted here: the clipboard takes ownership in setMimeData().
    auto *data = new QMimeData;
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
}

// A box ready for keys: shown, active and focused, holding `start`.
template <class Box>
void prepare(Box &box, const QString &start = {})
{
    // Replaces the whole document and clears its undo history, so the start text is not something
    // Ctrl+Z can take back.
    box.setPlainText(start);
    box.show();
    QApplication::setActiveWindow(&box);
    box.setFocus();
    // Activation is asynchronous, so keys are sent only after the window system has made the box
    // active.
    QVERIFY(QTest::qWaitForWindowActive(&box));
}

} // namespace

// Rows for the paste test. Each gives the start text, the place of the paste, the clipboard text
// and the body expected afterwards.
void BodyEditTest::pasteLeavesWhatQtsOwnPasteLeaves_data()
{
    using namespace std::string_literals;
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("cursor"); // where the paste goes; -1 replaces everything
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("body"); // what the box hands to the tag

    // The s suffix matters here: a bare literal would be converted only up to its NUL and leave
    // just "a".
    QTest::newRow("NUL and control characters") << QString() << 0 << units(u"a\0b\t\x1b"s) << units(u"a\0b\t\x1b"s);
    QTest::newRow("CR LF and a lone CR become LF") << QString() << 0 << units(u"a\r\nb\rc\n") << units(u"a\nb\nc\n");
    QTest::newRow("line and paragraph separators become LF") << QString() << 0 << units(u"a\u2028b\u2029c")
                                                             << units(u"a\nb\nc");
    QTest::newRow("bidi marks and no-break spaces stay") << QString() << 0 << units(u"\u202Eab\u202C\u00A0\u200F")
                                                         << units(u"\u202Eab\u202C\u00A0\u200F");
    QTest::newRow("lone surrogates stay in the box") << QString() << 0 << units(u"x\xD800y\xDC00")
                                                     << units(u"x\xD800y\xDC00");
    // The paste at 1 goes between "a" and "b" and brings its own break, so two lines become three.
    QTest::newRow("into the middle of a line") << QStringLiteral("ab\ncd") << 1 << QStringLiteral("1\n2")
                                               << QStringLiteral("a1\n2b\ncd");
    QTest::newRow("over a selection") << QStringLiteral("old\ntext") << -1 << QStringLiteral("new")
                                      << QStringLiteral("new");
    // With everything selected, an empty paste could easily erase the text. The selection must
    // survive instead.
    QTest::newRow("empty paste leaves the selection") << QStringLiteral("old") << -1 << QString(u""_qs)
                                                     << QStringLiteral("old");
}

void BodyEditTest::pasteLeavesWhatQtsOwnPasteLeaves()
{
    QFETCH(QString, start);
    QFETCH(int, cursor);
    QFETCH(QString, pasted);
    QFETCH(QString, body);

    BodyEdit box;
    QPlainTextEdit qts;
    // Both boxes get identical steps through the common base class, so a difference afterwards
    // comes from the box itself.
    for (QPlainTextEdit *edit : {static_cast<QPlainTextEdit *>(&box), &qts}) {
        prepare(*edit, start);
        if (cursor < 0) {
            edit->selectAll();
        } else {
            // textCursor() returns a copy, so the move has no effect until setTextCursor() hands
            // it back.
            QTextCursor at = edit->textCursor();
            at.setPosition(cursor);
            edit->setTextCursor(at);
        }
        paste(*edit, pasted);
    }
    // The raw text keeps separators and no-break spaces as the document stores them, where
    // toPlainText() would turn them into ordinary ones and hide a difference.
    QCOMPARE(box.document()->toRawText(), qts.document()->toRawText());
    QCOMPARE(box.textCursor().position(), qts.textCursor().position());
    QCOMPARE(box.body(), body);
}

// The three letters typed in a row are one undo step and the paste is another: the first Ctrl+Z
// goes from "abc1\n2" to "abc", the second to nothing, and Ctrl+Y brings back only the typing.
void BodyEditTest::typingAndSmallPastesCanBeUndone()
{
    BodyEdit box;
    prepare(box);
    QTest::keyClicks(&box, QStringLiteral("abc"));
    paste(box, QStringLiteral("1\n2"));
    QCOMPARE(box.body(), QStringLiteral("abc1\n2"));

    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box.body(), QStringLiteral("abc"));
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box.body(), QString());
    QTest::keyClick(&box, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(box.body(), QStringLiteral("abc"));
}

void BodyEditTest::hugePasteKeepsNoUndoCopyAndTypingAfterItCanBeUndone()
{
    const QString line = QStringLiteral("0123456789abcdef\n");
    // The division rounds down, so one more line is added to reach the limit. With a limit of 100
    // and 17 units a line, 100 / 17 + 1 = 6 lines give 102.
    const QString huge = line.repeated(BodyEdit::undoLimit / line.size() + 1);
    QVERIFY(huge.size() >= BodyEdit::undoLimit);

    BodyEdit box;
    prepare(box);
    // Leaves an undo step before the paste. The checks below then show that this older step is
    // dropped too, since its positions belong to a text without the paste.
    QTest::keyClicks(&box, QStringLiteral("x"));
    paste(box, huge);
    QCOMPARE(box.body(), QStringLiteral("x") + huge);
    QVERIFY(!box.document()->isUndoAvailable());
    QCOMPARE(box.document()->availableUndoSteps(), 0);
    // Having no steps is not the same as having undo switched off: recording must be on again for
    // what is typed next.
    QVERIFY(box.document()->isUndoRedoEnabled());

    QTest::keyClicks(&box, QStringLiteral("yz"));
    QVERIFY(box.document()->isUndoAvailable());
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    // Only "yz" is taken back. The paste and the "x" before it stay.
    QCOMPARE(box.body(), QStringLiteral("x") + huge);
}

void BodyEditTest::bodyInUtf8IsFramedAndConvertedOnce()
{
    BodyEdit box;
    // One character of each kind: three-byte Japanese, a paragraph separator that must become LF,
    // a no-break space that must stay as the bytes C2 A0, a four-byte emoji, and a lone surrogate,
    // which UTF-8 cannot express and which becomes "?".
    box.setPlainText(units(u"日本\u2029a\u00A0😀\xD800"));
    QCOMPARE(box.bodyUtf8Between("<B>", "</B>"), QByteArray("<B>日本\na\xC2\xA0😀?</B>"));
    const QByteArray framed = box.bodyUtf8Between("<B>", "</B>");
    QCOMPARE(framed.capacity(), framed.size()); // the room for the worst case is given back
    // Separators at the start, side by side and at the end, so that a conversion which skips the
    // first, the last or a neighbour would fail.
    box.setPlainText(units(u"\u2028\u2029x\u2028"));
    QCOMPARE(box.bodyUtf8Between("", "<"), QByteArray("\n\nx\n<"));
    box.clear();
    QCOMPARE(box.bodyUtf8Between("", ""), QByteArray());
}

// Rows for the layout comparison. They cover edits that add, remove, split or join lines, in short
// texts and in one of 300 lines, and text an input method is still composing.
void BodyEditTest::typingLaysOutAndScrollsAsQtsOwnLayout_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("backspaces");
    QTest::addColumn<QString>("preedit"); // shown in place by an input method at the end

    const QString many = QStringLiteral("日本語のテキスト Zorvik xxxxxxxxxxxxxxxxxxxxxxxxxx\n").repeated(300);
    QTest::newRow("typing wraps onto another line") << QString(20, QLatin1Char('x')) << 20 << QString(60, QLatin1Char('y')) << 0 << QString();
    QTest::newRow("backspaces take a wrapped line away") << QString(90, QLatin1Char('x')) << 90 << QString() << 50 << QString();
    QTest::newRow("the first of many lines, widest first") << many << 0 << QStringLiteral("abc") << 0 << QString();
    // The three backspaces erase the first three characters, so a line that was as wide as the
    // others becomes narrower than they are.
    QTest::newRow("the first of many lines narrowed") << many << 3 << QString() << 3 << QString();
    QTest::newRow("the middle of many lines") << many << int(many.size() / 2) << QStringLiteral("ab") << 1 << QString();
    // Enter twice after "abc" puts an empty line before "def". One Backspace removes it again,
    // leaving "abc", "def" and "ghi".
    QTest::newRow("Enter splits a line") << QStringLiteral("abcdef\nghi") << 3 << QStringLiteral("\r\r") << 1 << QString();
    // From 8, just before the "g", five backspaces take a break, "def" and the other break. Three
    // lines become the single line "abcghi".
    QTest::newRow("Backspace joins lines") << QStringLiteral("abc\ndef\nghi") << 8 << QString() << 5 << QString();
    QTest::newRow("bidi text") << QString::fromUtf8("שלום עולם مرحبا بالعالم abc ").repeated(4) << 10
                               << QStringLiteral("abc") << 2 << QString();
    QTest::newRow("an empty box") << QString() << 0 << QStringLiteral("a") << 1 << QString();
    QTest::newRow("preedit in the first of many lines") << many << 0 << QString() << 0
                                                        << QString::fromUtf8("にほんごにゅうりょくちゅう");
    QTest::newRow("preedit that wraps a short line") << QStringLiteral("abc") << 3 << QStringLiteral("d") << 0
                                                     << QString::fromUtf8("ながいながいよみがなのへんかんまえ");
}

// The box lays blocks out itself (Qt's own layout walks every block when the
// widest line narrows): lines, heights, cursor and scroll bars stay Qt's.
void BodyEditTest::typingLaysOutAndScrollsAsQtsOwnLayout()
{
    QFETCH(QString, start);
    QFETCH(int, cursor);
    QFETCH(QString, typed);
    QFETCH(int, backspaces);
    QFETCH(QString, preedit);

    BodyEdit box;
    QPlainTextEdit qts;
    // Font metrics depend on the paint device. Unless the layout measures for the viewport, its
    // widths could differ from Qt's and lines would break elsewhere.
    QCOMPARE(box.document()->documentLayout()->paintDevice(), static_cast<QPaintDevice *>(box.viewport()));
    // The plain box takes over the settings that change the room for text and the way lines break,
    // so only the layouts themselves are compared.
    qts.setVerticalScrollBarPolicy(box.verticalScrollBarPolicy());
    qts.setWordWrapMode(box.wordWrapMode());
    const QFont font = japaneseFont(QStringLiteral("ＭＳ Ｐゴシック"), 9.75);
    for (QPlainTextEdit *edit : {static_cast<QPlainTextEdit *>(&box), &qts}) {
        edit->setFont(font);
        // Narrow enough for the long rows to wrap, and set before the box is shown and typed into.
        edit->resize(170, 120);
        prepare(*edit, start);
        QTextCursor at = edit->textCursor();
        at.setPosition(cursor);
        edit->setTextCursor(at);
        QTest::keyClicks(edit, typed);
        for (int i = 0; i < backspaces; ++i)
            QTest::keyClick(edit, Qt::Key_Backspace);
        if (!preedit.isEmpty()) {
            // An event with only a preedit string and no commit. The composition stays visible in
            // the layout but never enters the document's text.
            QInputMethodEvent event(preedit, {});
            QCoreApplication::sendEvent(edit, &event);
        }
    }
    // The first pass checks the layout left by the edits. The second is narrower and makes every
    // line wrap anew.
    for (const QSize size : {QSize(170, 120), QSize(97, 200)}) {
        box.resize(size);
        qts.resize(size);
        // Both lay blocks out when they are first shown; laid out whole, the
        // two must agree on every line.
        for (QPlainTextEdit *edit : {static_cast<QPlainTextEdit *>(&box), &qts}) {
            // Asking for a block's rectangle forces that block to be laid out.
            for (QTextBlock block = edit->document()->firstBlock(); block.isValid(); block = block.next())
                edit->document()->documentLayout()->blockBoundingRect(block);
        }
        // Scroll ranges may be updated only after events have run, so this comparison retries
        // until it holds or times out.
        QTRY_COMPARE(box.verticalScrollBar()->maximum(), qts.verticalScrollBar()->maximum());
        QCOMPARE(box.horizontalScrollBar()->maximum(), qts.horizontalScrollBar()->maximum());
        QCOMPARE(box.document()->toRawText(), qts.document()->toRawText());
        QCOMPARE(box.cursorRect(), qts.cursorRect());
        QCOMPARE(box.document()->lineCount(), qts.document()->lineCount());
        // The raw text compared above does not contain the preedit, so it is checked on the
        // cursor's block.
        QCOMPARE(box.textCursor().block().layout()->preeditAreaText(), preedit);
        // Both documents are walked in step. The equal raw text checked above means equal numbers
        // of blocks, so ours stays valid for as long as theirs does.
        QTextBlock ours = box.document()->firstBlock();
        for (QTextBlock theirs = qts.document()->firstBlock(); theirs.isValid(); theirs = theirs.next()) {
            const QRectF want = qts.document()->documentLayout()->blockBoundingRect(theirs);
            QCOMPARE(box.document()->documentLayout()->blockBoundingRect(ours).height(), want.height());
            QCOMPARE(ours.layout()->lineCount(), theirs.layout()->lineCount());
            // Equal line counts could still hide different wrapping, so the length of each line is
            // compared as well.
            for (int i = 0; i < theirs.layout()->lineCount(); ++i)
                QCOMPARE(ours.layout()->lineAt(i).textLength(), theirs.layout()->lineAt(i).textLength());
            ours = ours.next();
        }
    }
}

// Showing the window must leave the list of faces unsorted and no face chosen. Reading the entries
// must then give the sorted list, the same as fontNamesForDisplay() makes from the installed
// families.
void BodyEditTest::faceListIsSortedOnlyWhenFirstReadInTheUsualOrder()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QComboBox *faceBox = test::child<QComboBox>(&window, "faceBox");
    auto *faces = qobject_cast<FaceListModel *>(faceBox->model());
    QVERIFY(faces);
    // Must be checked before the loop below reads the entries, after which the list is sorted.
    QVERIFY(!faces->isSorted());
    QCOMPARE(faceBox->currentIndex(), -1);

    const QStringList expected = fontNamesForDisplay(QFontDatabase::families());
    QCOMPARE(faceBox->count(), expected.size());
    QStringList shown;
    for (int i = 0; i < faceBox->count(); ++i)
        shown << faceBox->itemText(i);
    QVERIFY(faces->isSorted());
    QCOMPARE(shown, expected);
    // Checked after the whole list was read, so sorting it must not have put a face name in place
    // of this text.
    QCOMPARE(faceBox->currentText(), QString::fromUtf8("テキストの種類"));
}

// Supplies main() with the application object that widgets need. The .moc file is included because
// the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(BodyEditTest)
#include "body_edit_test.moc"
