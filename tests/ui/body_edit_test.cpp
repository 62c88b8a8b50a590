// The body box: pastes arrive as Qt's own paste would leave them, typing
// can be undone, and a huge paste keeps no undo copy.
#include "window_test_support.h"

#include "ui/body_edit.h"
#include "ui/fonts.h"
#include "ui/main_window.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QMimeData>
#include <QPlainTextEdit>

#include <string>

using namespace zorvik;
using namespace zorvik::ui;

class BodyEditTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useProgramStyle(); }

    void pasteLeavesWhatQtsOwnPasteLeaves_data();
    void pasteLeavesWhatQtsOwnPasteLeaves();
    void typingAndSmallPastesCanBeUndone();
    void hugePasteKeepsNoUndoCopyAndTypingAfterItCanBeUndone();
    void bodyInUtf8IsFramedAndConvertedOnce();
    void faceListIsSortedOnlyWhenFirstReadInTheUsualOrder();
};

namespace {

QString units(std::u16string text) { return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size())); }

// Puts `text` on the clipboard and pastes it with the keyboard, as a user does.
void paste(QPlainTextEdit &box, const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
}

// A box ready for keys: shown, active and focused, holding `start`.
template <class Box>
void prepare(Box &box, const QString &start = {})
{
    box.setPlainText(start);
    box.show();
    QApplication::setActiveWindow(&box);
    box.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&box));
}

} // namespace

void BodyEditTest::pasteLeavesWhatQtsOwnPasteLeaves_data()
{
    using namespace std::string_literals;
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("cursor"); // where the paste goes; -1 replaces everything
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("body"); // what the box hands to the tag

    QTest::newRow("NUL and control characters") << QString() << 0 << units(u"a\0b\t\x1b"s) << units(u"a\0b\t\x1b"s);
    QTest::newRow("CR LF and a lone CR become LF") << QString() << 0 << units(u"a\r\nb\rc\n") << units(u"a\nb\nc\n");
    QTest::newRow("line and paragraph separators become LF") << QString() << 0 << units(u"a\u2028b\u2029c")
                                                             << units(u"a\nb\nc");
    QTest::newRow("bidi marks and no-break spaces stay") << QString() << 0 << units(u"\u202Eab\u202C\u00A0\u200F")
                                                         << units(u"\u202Eab\u202C\u00A0\u200F");
    QTest::newRow("lone surrogates stay in the box") << QString() << 0 << units(u"x\xD800y\xDC00")
                                                     << units(u"x\xD800y\xDC00");
    QTest::newRow("into the middle of a line") << QStringLiteral("ab\ncd") << 1 << QStringLiteral("1\n2")
                                               << QStringLiteral("a1\n2b\ncd");
    QTest::newRow("over a selection") << QStringLiteral("old\ntext") << -1 << QStringLiteral("new")
                                      << QStringLiteral("new");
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
    for (QPlainTextEdit *edit : {static_cast<QPlainTextEdit *>(&box), &qts}) {
        prepare(*edit, start);
        if (cursor < 0) {
            edit->selectAll();
        } else {
            QTextCursor at = edit->textCursor();
            at.setPosition(cursor);
            edit->setTextCursor(at);
        }
        paste(*edit, pasted);
    }
    QCOMPARE(box.document()->toRawText(), qts.document()->toRawText());
    QCOMPARE(box.textCursor().position(), qts.textCursor().position());
    QCOMPARE(box.body(), body);
}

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
    const QString huge = line.repeated(BodyEdit::undoLimit / line.size() + 1);
    QVERIFY(huge.size() >= BodyEdit::undoLimit);

    BodyEdit box;
    prepare(box);
    QTest::keyClicks(&box, QStringLiteral("x"));
    paste(box, huge);
    QCOMPARE(box.body(), QStringLiteral("x") + huge);
    QVERIFY(!box.document()->isUndoAvailable());
    QCOMPARE(box.document()->availableUndoSteps(), 0);
    QVERIFY(box.document()->isUndoRedoEnabled());

    QTest::keyClicks(&box, QStringLiteral("yz"));
    QVERIFY(box.document()->isUndoAvailable());
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box.body(), QStringLiteral("x") + huge);
}

void BodyEditTest::bodyInUtf8IsFramedAndConvertedOnce()
{
    BodyEdit box;
    box.setPlainText(units(u"日本\u2029a\u00A0😀\xD800"));
    QCOMPARE(box.bodyUtf8Between("<B>", "</B>"), QByteArray("<B>日本\na\xC2\xA0😀?</B>"));
    const QByteArray framed = box.bodyUtf8Between("<B>", "</B>");
    QCOMPARE(framed.capacity(), framed.size()); // the room for the worst case is given back
    box.setPlainText(units(u"\u2028\u2029x\u2028"));
    QCOMPARE(box.bodyUtf8Between("", "<"), QByteArray("\n\nx\n<"));
    box.clear();
    QCOMPARE(box.bodyUtf8Between("", ""), QByteArray());
}

void BodyEditTest::faceListIsSortedOnlyWhenFirstReadInTheUsualOrder()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QComboBox *faceBox = test::child<QComboBox>(&window, "faceBox");
    auto *faces = qobject_cast<FaceListModel *>(faceBox->model());
    QVERIFY(faces);
    QVERIFY(!faces->isSorted());
    QCOMPARE(faceBox->currentIndex(), -1);

    const QStringList expected = fontNamesForDisplay(QFontDatabase::families());
    QCOMPARE(faceBox->count(), expected.size());
    QStringList shown;
    for (int i = 0; i < faceBox->count(); ++i)
        shown << faceBox->itemText(i);
    QVERIFY(faces->isSorted());
    QCOMPARE(shown, expected);
    QCOMPARE(faceBox->currentText(), QString::fromUtf8("テキストの種類"));
}

QTEST_MAIN(BodyEditTest)
#include "body_edit_test.moc"
