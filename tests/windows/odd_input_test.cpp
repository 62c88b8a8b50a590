// Bodies that text widgets, UTF-16 and UTF-8 treat specially, through the
// real make-tag path: the text box, the make-tag button, the clipboard.
#include "window_test_support.h"

#include "textbox/body_edit.h"
#include "windows/check_box.h"
#include "windows/main_window.h"

#include <QMimeData>
#include <QPushButton>

#include <string>

using namespace zorvik;
using namespace zorvik::ui;

class OddInputTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        ui::useProgramLook();
        ui::installAccessibilityFactory();
    }

    void clipboardHoldsTheAssembledText_data();
    void clipboardHoldsTheAssembledText();
    void hugeBodyArrivesWhole();
};

namespace {

using test::bodyEdit;
using test::makeTagButton;

// UTF-16 text with code units QStringLiteral cannot hold (NUL, lone surrogates).
QString units(std::u16string text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

} // namespace

void OddInputTest::clipboardHoldsTheAssembledText_data()
{
    using namespace std::string_literals;
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("carried"); // the body as it reaches the clipboard

    // Kept as they are.
    QTest::newRow("NUL") << units(u"a\0b"s) << units(u"a\0b"s);
    QTest::newRow("NUL alone") << units(u"\0"s) << units(u"\0"s);
    QTest::newRow("control characters") << units(u"\t\v\f\x1b\x7f") << units(u"\t\v\f\x1b\x7f");
    QTest::newRow("right-to-left marks") << units(u"\u202Eabc\u202C \u200Fx\u200E")
                                         << units(u"\u202Eabc\u202C \u200Fx\u200E");
    QTest::newRow("emoji") << units(u"😀 👩‍👩‍👧 🇯🇵 ❤️ 👍🏽")
                           << units(u"😀 👩‍👩‍👧 🇯🇵 ❤️ 👍🏽");
    QTest::newRow("byte order mark and zero widths")
        << units(u"\uFEFFa\u200Bb\u200Dc") << units(u"\uFEFFa\u200Bb\u200Dc");
    QTest::newRow("noncharacters") << units(u"\uFFFE\uFFFF") << units(u"\uFFFE\uFFFF");
    QTest::newRow("markup") << units(u"</FONT><B>&amp;") << units(u"</FONT><B>&amp;");
    // The text box keeps one kind of line break: CR LF and a lone CR both come
    // back as LF, and an LF stays.
    QTest::newRow("CRLF") << units(u"一行目\r\n二行目\r\n") << units(u"一行目\n二行目\n");
    QTest::newRow("lone CR") << units(u"a\rb") << units(u"a\nb");
    QTest::newRow("LF") << units(u"a\nb") << units(u"a\nb");
    // A surrogate without its partner has no UTF-8 form; Qt writes '?' for it
    // on the way into the UTF-8 core.
    QTest::newRow("lone high surrogate") << units(u"a\xD800"
                                                  u"b")
                                         << units(u"a?b");
    QTest::newRow("lone low surrogate") << units(u"a\xDC00"
                                                 u"b")
                                        << units(u"a?b");
    QTest::newRow("reversed pair") << units(u"\xDE00\xD83D") << units(u"??");
    QTest::newRow("high surrogate at the end") << units(u"x\xD83D") << units(u"x?");
    // Kept: the body is read raw, where the box's plain text would make it a blank.
    QTest::newRow("no-break space") << units(u"a\u00A0b") << units(u"a\u00A0b");
}

void OddInputTest::clipboardHoldsTheAssembledText()
{
    QFETCH(QString, body);
    QFETCH(QString, carried);

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    bodyEdit(window)->setFocus();
    bodyEdit(window)->setPlainText(body);
    QTest::mouseClick(makeTagButton(window), Qt::LeftButton);

    const QString expected = QStringLiteral("<FONT>") + carried + QStringLiteral("</FONT>");
    QCOMPARE(test::clipboardText(), expected);
    QCOMPARE(window.lastTag(), test::clipboardText());
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{QStringLiteral("text/plain")});
}

void OddInputTest::hugeBodyArrivesWhole()
{
    // 64 Mi UTF-16 units in lines of 1 Ki, so the text box holds many short
    // blocks rather than one enormous line.
    constexpr qsizetype bodySize = qsizetype(64) << 20;
    const QString start = QString::fromUtf8("日本語😀 ");
    const QString line = start + QString(1024 - 2 - start.size(), QLatin1Char('x'));
    QString body;
    body.reserve(bodySize);
    QString expected;
    expected.reserve(bodySize + 16);
    expected += QStringLiteral("<FONT><B>");
    while (body.size() + line.size() + 2 <= bodySize) {
        body += line + QStringLiteral("\r\n");
        expected += line + QLatin1Char('\n');
    }
    const QString tail(bodySize - body.size(), QLatin1Char('y'));
    body += tail;
    expected += tail + QStringLiteral("</B></FONT>");
    QCOMPARE(body.size(), bodySize);

    MainWindow window;
    test::child<CheckBox>(&window, "boldButton")->setValue(Check::on);
    bodyEdit(window)->setPlainText(body);
    body.clear();
    makeTagButton(window)->click();

    QCOMPARE(test::clipboardText().size(), expected.size());
    QVERIFY(test::clipboardText() == expected);
    QVERIFY(window.lastTag() == expected);
}

QTEST_MAIN(OddInputTest)
#include "odd_input_test.moc"
