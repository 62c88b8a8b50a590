/*
 * Drives real main windows with synthetic clicks and keys, then compares what they show, store and
 * copy with fixed expectations. Tests reach the controls through helpers from the test namespace,
 * act on them, and read the outcome from the widgets, from lastTag and tagState, or from the
 * clipboard. Every test builds its own window, so no window state carries over, but the clipboard,
 * the program look and the accessibility factory belong to the whole process. The dialog tests
 * rest on one rule: the main window is disabled while a dialog is up and enabled again once it is
 * left.
 */
#include "window_test_support.h"

#include "core/motion.h"
#include "core/placement.h"
#include "desktop/fonts.h"
#include "desktop/twips.h"
#include "desktop/window_geometry.h"
#include "textbox/body_edit.h"
#include "windows/check_box.h"
#include "windows/color_button.h"
#include "windows/face_box.h"
#include "windows/main_window.h"
#include "windows/picture_box.h"
#include "windows/qt_colors.h"

#include <QAbstractButton>
#include <QCollator>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>

#include <map>

using namespace zorvik;
using namespace zorvik::ui;
using zorvik::test::utf8;

// Qt Test finds the tests through the private slots, so a function declared outside that section
// would not run. A slot whose name ends in _data is called first and supplies the rows for the
// slot of the same name without the ending.
class MainWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once, before the first test, so the look and the accessibility factory
    // are in place for every window built later.
    void initTestCase()
    {
        ui::useProgramLook();
        ui::installAccessibilityFactory();
    }

    void startsAtTheBottomLeftWithItsPlaceholders();
    void everyWindowShowsTheProgramsIcon();
    void everyControlStandsAsTheTableSays_data();
    void everyControlStandsAsTheTableSays();
    void fontNamesAreShownOnceWithoutFoundries();
    void faceListShowsTheUsualOrderWhicheverRowIsReadFirst();
    void focusMovesInTheGivenOrder();
    void makeTagPutsExactlyTheAssembledTextOnTheClipboard();
    void makeTagKeepsFragmentsTheDialogsWrote();
    void bodyInUtf8IsFramedAndConvertedOnce();
    void makeTagNeverLeavesTheClipboardEmptyOnTheWay();
    void toggleClicksMoveBetweenZeroAndOneOnly();
    void checkBoxesTakeAClickAnywhereInTheirBox();
    void combosKeepTypedTextAsTyped();
    void fontListIsSortedAndKeepsThePlaceholder();
    void resetReturnsEveryInputToItsStart();
    void resetBeforeFirstUseCreatesBothDialogsHidden();
    void dialogOpensAboveOrBelow_data();
    void dialogOpensAboveOrBelow();
    void disabledWindowTakesNoInputAndRefusesToClose();
    void closingClosesBothDialogsAndEndsTheWindow();
    void closingClosesTheMotionDialogBeforeTheColourDialog();
    void everyWayOutGivesTheFocusBackToTheOpener_data();
    void everyWayOutGivesTheFocusBackToTheOpener();
    void activatingTheDisabledWindowActivatesTheShownDialog_data();
    void activatingTheDisabledWindowActivatesTheShownDialog();
};

namespace {

using test::bodyEdit;
using test::boldButton;
using test::colorButton;
using test::faceBox;
using test::italicButton;
using test::lineBreakBox;
using test::makeTagButton;
using test::motionButton;
using test::resetButton;
using test::sizeBox;
using test::underlineButton;

// The four boxes that hold a Check value, for rules that must hold for all of them alike. The list
// points into the window's own controls and is good only as long as the window lives.
QList<CheckBox *> checks(const MainWindow &w)
{
    return {boldButton(w), italicButton(w), underlineButton(w), lineBreakBox(w)};
}

// Sets the whole text in one step instead of key by key, so line breaks and emoji arrive as given
// and earlier text is replaced.
void typeBody(MainWindow &window, const QString &body)
{
    bodyEdit(window)->setFocus();
    bodyEdit(window)->setPlainText(body);
}

// Joins all seven motion fragments into one string, so a single comparison with the empty string
// proves that each of them is empty.
std::string motionOf(const TagState &t)
{
    const Motion &m = t.motion;
    return m.open + m.direction + m.behaviour + m.speed + m.width + m.open_end + m.close;
}

// The installed faces, read afresh, as the face box is to show them.
QStringList facesAsShown()
{
    // Names are stripped before they are sorted, because stripping can make two names equal and
    // changes what the sort compares. Both helpers are checked against fixed names in
    // fontNamesAreShownOnceWithoutFoundries, so other tests can use this list as their
    // expectation.
    QStringList faces = withoutFoundries(QFontDatabase::families());
    sortForDisplay(faces);
    return faces;
}

} // namespace

void MainWindowTest::startsAtTheBottomLeftWithItsPlaceholders()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The outer geometry counts the frame, so a left of 0 means that the frame itself, not the
    // area inside it, touches the screen's edge.
    const OuterGeometry outer = outerGeometry(&window);
    QCOMPARE(outer.left, 0);
    // Twips are whole pixels here, so the bottom gap is 400 twips to the pixel.
    QVERIFY(qAbs(screenHeight(&window) - (outer.top + outer.height) - start_bottom_gap) < twipsPerPixel);
    // size() leaves the frame out, so this pins the inner area, whatever frame the window manager
    // draws.
    QCOMPARE(window.size(), QSize(px(5400), px(705)));
    QCOMPARE(window.windowTitle(), QStringLiteral("Zorvik"));
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(faceBox(window)->currentText(), utf8("テキストの種類"));
    QCOMPARE(sizeBox(window)->currentText(), utf8("ｻｲｽﾞ"));
    QCOMPARE(motionButton(window)->text(), utf8("ﾏｰｷｰ?ﾌﾞﾘﾝｸ?"));
    QCOMPARE(makeTagButton(window)->geometry(), QRect(px(4530), px(45), px(855), px(330)));
    // Neither dialog exists until something needs it. The next test that relies on this is
    // resetBeforeFirstUseCreatesBothDialogsHidden, where a reset is what creates them.
    QVERIFY(!window.colorDialog());
    QVERIFY(!window.motionDialog());
    QCOMPARE(QApplication::focusWidget(), colorButton(window));
}

// The dialogs and the preview are windows of their own, not children of the
// main window: the icon must reach their frames too.
void MainWindowTest::everyWindowShowsTheProgramsIcon()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Polled instead of read once, so an icon that is set from the event loop after the window
    // appears still counts.
    QTRY_VERIFY(!window.windowIcon().isNull());
    // The slots are called directly because the main window takes no clicks once the colour dialog
    // is up.
    window.chooseColor();
    QTRY_VERIFY(window.colorDialog() && window.colorDialog()->isVisible());
    window.togglePreview();
    QTRY_VERIFY(window.previewWindow() && window.previewWindow()->isVisible());
    for (QWidget *shown : std::initializer_list<QWidget *>{&window, window.colorDialog(), window.previewWindow()}) {
        // The window handle's icon is what the platform receives for the frame, while windowIcon()
        // is the widget's own view and may fall back to the application's icon. Both are checked.
        // Equal cache keys mean the same icon data is shared, not just a similar picture.
        QVERIFY2(!shown->windowHandle()->icon().isNull(), qPrintable(shown->objectName()));
        QCOMPARE(shown->windowIcon().cacheKey(), window.windowIcon().cacheKey());
    }
}

void MainWindowTest::everyControlStandsAsTheTableSays_data()
{
    // The columns must be added before any row, and each row must stream its values in this order
    // and with these types, since Qt Test checks the types against the columns when the row is
    // filled.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QString>("accessibleName");
    // The name does double duty: it labels the row in the test's output and is the object name by
    // which the control is looked up. The rectangle is left, top, width and height in twips, and
    // px() turns it into pixels only at the comparison.
    const auto row = [](const char *name, QRect twips, const char *caption, const char *tooltip, const char *spoken) {
        QTest::newRow(name) << QString::fromLatin1(name) << twips << utf8(caption) << utf8(tooltip) << utf8(spoken);
    };
    row("colorButton", {30, 30, 330, 330}, "色", "", "色");
    row("boldButton", {405, 30, 330, 330}, "B", "太いのが好き？", "太字");
    row("italicButton", {780, 30, 330, 330}, "I", "斜に構えるのもいいかも", "斜体");
    row("underlineButton", {1155, 30, 330, 330}, "U", "", "下線");
    row("faceBox", {1575, 60, 2055, 300}, "テキストの種類", "種類を選んでね", "文字の種類");
    row("sizeBox", {3675, 60, 765, 300}, "ｻｲｽﾞ", "サイズを選んでね", "文字の大きさ");
    row("makeTagButton", {4530, 45, 855, 330}, "タグ作成", "タグを作ってコピーもします", "タグ作成");
    // The caption stays empty here because captions are compared for buttons and combo boxes only.
    row("bodyEdit", {45, 390, 2475, 300}, "", "", "タグにする文字");
    row("motionButton", {2550, 375, 1200, 330}, "ﾏｰｷｰ?ﾌﾞﾘﾝｸ?", "", "ブリンクとマーキー");
    row("lineBreakBox", {3810, 345, 855, 375}, "改行", "Ｇｅｏの掲示板対策", "改行");
    row("resetButton", {4530, 375, 855, 330}, "リセット", "やり直すの？", "リセット");
}

void MainWindowTest::everyControlStandsAsTheTableSays()
{
    QFETCH(QString, control);
    QFETCH(QRect, twips);
    QFETCH(QString, caption);
    QFETCH(QString, tooltip);
    QFETCH(QString, accessibleName);
    // The window is not shown in this test, so the geometry and captions must already be right
    // when the constructor returns.
    MainWindow window;
    QWidget *widget = test::child<QWidget>(&window, qPrintable(control));
    QCOMPARE(widget->geometry(), px(twips));
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        QCOMPARE(button->text(), caption);
    else if (auto *combo = qobject_cast<QComboBox *>(widget))
        QCOMPARE(combo->currentText(), caption);
    QCOMPARE(widget->toolTip(), tooltip);
    QCOMPARE(widget->accessibleName(), accessibleName);
    // The description repeats the tooltip, so a control without a tooltip, such as the colour
    // button, must have an empty description too.
    QCOMPARE(widget->accessibleDescription(), tooltip);
    // Return in a dialog presses the default or auto-default button, whichever control has the
    // focus. No push button here may carry either flag.
    if (auto *button = qobject_cast<QPushButton *>(widget)) {
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
}

void MainWindowTest::fontNamesAreShownOnceWithoutFoundries()
{
    // Nine names go in and seven come out. The two Nimbus Sans entries differ only in their
    // foundry and become one, and the repeated DejaVu Sans is dropped. The foundry is cut off
    // whether it is upper or lower case or has a space before the bracket.
    QStringList shown = withoutFoundries(
        {QStringLiteral("Nimbus Sans [URW ]"), QStringLiteral("IPAPGothic"), QStringLiteral("Nimbus Sans [UKWN]"),
         utf8("ＭＳ Ｐゴシック"), QStringLiteral("C059 [urw]"), QStringLiteral("DejaVu Sans"),
         QStringLiteral("Font 10"), QStringLiteral("Font 9"), QStringLiteral("DejaVu Sans")});
    sortForDisplay(shown);
    // Digits are compared as numbers, so Font 9 stands before Font 10, where a plain character
    // comparison would put the 1 of 10 first.
    const QStringList expected = {QStringLiteral("C059"), QStringLiteral("DejaVu Sans"), QStringLiteral("Font 9"),
                                  QStringLiteral("Font 10"),
                                  // full-width letters sort with their plain ones
                                  QStringLiteral("IPAPGothic"), utf8("ＭＳ Ｐゴシック"), QStringLiteral("Nimbus Sans")};
    QCOMPARE(shown, expected);

    MainWindow window;
    // The same rule on the installed fonts: the count shows that no duplicates are left, and no
    // name may still end in a foundry's bracket.
    QCOMPARE(faceBox(window)->count(), facesAsShown().size());
    for (int i = 0; i < faceBox(window)->count(); ++i)
        QVERIFY2(!faceBox(window)->itemText(i).endsWith(QLatin1Char(']')), qPrintable(faceBox(window)->itemText(i)));
}

// The face list sorts itself when a row is first read, so the row read first
// must see the order already: here the last one, as a list opened at its end.
void MainWindowTest::faceListShowsTheUsualOrderWhicheverRowIsReadFirst()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QAbstractItemModel *faces = faceBox(window)->model();
    QVERIFY(qobject_cast<FaceListModel *>(faces));
    // No row is current, since the placeholder is only text in the edit field. An index of 0 or
    // more would mean that an installed face had been chosen.
    QCOMPARE(faceBox(window)->currentIndex(), -1);

    const QStringList expected = facesAsShown();
    QCOMPARE(faceBox(window)->count(), expected.size());
    QCOMPARE(faces->rowCount(), expected.size());
    QStringList shown;
    // Rows are read from last to first but put in front of the list, so it ends up in display
    // order and can be compared directly.
    for (int row = faces->rowCount() - 1; row >= 0; --row)
        shown.prepend(faces->index(row, 0).data().toString());
    QCOMPARE(shown, expected);
    for (int i = 0; i < faceBox(window)->count(); ++i)
        QCOMPARE(faceBox(window)->itemText(i), expected.at(i));
    // Reading and sorting the rows must leave the edit field alone, so the placeholder is still
    // there.
    QCOMPARE(faceBox(window)->currentText(), utf8("テキストの種類"));
}

void MainWindowTest::focusMovesInTheGivenOrder()
{
    MainWindow window;
    window.show();
    // Keyboard focus is reported only within the active window, so without activation
    // focusWidget() would have nothing to compare.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Eleven controls, with the colour button repeated at the end to close the ring: the eleventh
    // Tab must come back to the start.
    const QList<QWidget *> order = {colorButton(window),     boldButton(window),   italicButton(window),
                                    underlineButton(window), faceBox(window),      sizeBox(window),
                                    bodyEdit(window),        motionButton(window), lineBreakBox(window),
                                    makeTagButton(window),   resetButton(window),  colorButton(window)};
    QCOMPARE(QApplication::focusWidget(), order.front());
    for (qsizetype i = 1; i < order.size(); ++i) {
        // The key goes to whatever has the focus now, so the body box is covered as well: Tab must
        // leave it and not be typed into the text.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        // An editable combo box gives the focus to its line edit.
        if (focus && qobject_cast<QComboBox *>(focus->parentWidget()))
            focus = focus->parentWidget();
        QCOMPARE(focus, order[i]);
    }

    // Shift+Tab walks the same ring backwards, through every control.
    QStringList names;
    for (QWidget *control : order)
        names << control->objectName();
    // The walk reports its starting control as well as each stop, so eleven steps back from the
    // colour button give twelve names, which is the whole list reversed.
    QCOMPARE(test::focusWalk(int(order.size()) - 1, true), test::reversed(names));
    // And Tab from there walks it forwards again, face box included.
    faceBox(window)->setFocus();
    // The second argument asks for the backward direction: two steps from the face box give three
    // names, the face box itself, then underline, then italic.
    QCOMPARE(test::focusWalk(2, true), QStringList({QStringLiteral("faceBox"), QStringLiteral("underlineButton"),
                                                    QStringLiteral("italicButton")}));
}

void MainWindowTest::makeTagPutsExactlyTheAssembledTextOnTheClipboard()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Known text is put there first, so the later comparison cannot succeed on something an
    // earlier test left behind.
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));

    faceBox(window)->setEditText(QStringLiteral("DejaVu Sans"));
    sizeBox(window)->setEditText(QStringLiteral("5"));
    QTest::mouseClick(boldButton(window), Qt::LeftButton);
    QTest::mouseClick(underlineButton(window), Qt::LeftButton);
    QTest::mouseClick(lineBreakBox(window), Qt::LeftButton);
    typeBody(window, utf8("こんにちは 😀\n二行目"));
    QTest::mouseClick(makeTagButton(window), Qt::LeftButton);

    // The order of nesting is fixed: FONT outside, then B, then U, with the italic tag absent
    // because its box was not clicked. The body's own line break stays a line feed, and the line
    // break box adds a single BR after the closing FONT, not one for each line.
    const QString expected = utf8("<FONT FACE=\"DejaVu Sans\" SIZE=5><B><U>こんにちは 😀\n二行目</U></B></FONT><BR>");
    QCOMPARE(window.lastTag(), expected);
    QCOMPARE(test::clipboardText(), expected);
    // Plain text must be the only format offered, so that a program pasting it cannot pick a
    // richer version with different content.
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{QStringLiteral("text/plain")});

    // A second press with nothing changed gives the same text, and only it.
    QTest::mouseClick(makeTagButton(window), Qt::LeftButton);
    QCOMPARE(test::clipboardText(), expected);
}

// The tag's bytes are written once from the box's pieces, a lone surrogate
// as '?', every kind of break as a line feed.
void MainWindowTest::bodyInUtf8IsFramedAndConvertedOnce()
{
    MainWindow window;
    // Presses the button and returns the raw bytes of the plain text format, so the encoding
    // itself is compared and not a string decoded from it.
    const auto clicked = [&window] {
        QTest::mouseClick(makeTagButton(window), Qt::LeftButton);
        return QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain"));
    };
    QTest::mouseClick(boldButton(window), Qt::LeftButton);
    // The 8 counts UTF-16 units: two kanji, the paragraph separator, the letter a, the no-break
    // space, two units for the emoji and the lone surrogate. In the result the separator becomes a
    // line feed, the no-break space stays as the bytes C2 A0, and the lone surrogate becomes a
    // question mark.
    bodyEdit(window)->setPlainText(QString::fromUtf16(u"日本\u2029a\u00A0😀\xD800", 8));
    QCOMPARE(clicked(), QByteArray("<FONT><B>日本\na\xC2\xA0😀?</B></FONT>"));
    const QByteArray framed = clicked();
    QCOMPARE(framed.capacity(), framed.size()); // the room for the worst case is given back
    // The second click takes bold off again, so the tags that follow are framed by FONT alone.
    QTest::mouseClick(boldButton(window), Qt::LeftButton);
    // Breaks at the very start and end count too: three separators around the x give three line
    // feeds, none merged or trimmed.
    bodyEdit(window)->setPlainText(QString::fromUtf16(u"\u2028\u2029x\u2028"));
    QCOMPARE(clicked(), QByteArray("<FONT>\n\nx\n</FONT>"));
    bodyEdit(window)->clear();
    QCOMPARE(clicked(), QByteArray("<FONT></FONT>"));
}

void MainWindowTest::makeTagNeverLeavesTheClipboardEmptyOnTheWay()
{
    // A clipboard manager fills an empty clipboard with the entry it saved
    // last, which could then stand where the tag belongs.
    MainWindow window;
    // Set before the watch is connected, so the press has an older entry to replace and the watch
    // starts with the press's own change.
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    QStringList seen;
    const QMetaObject::Connection watch = connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
                                                  [&seen] { seen << test::clipboardText(); });
    typeBody(window, QStringLiteral("x"));
    QTest::mouseClick(makeTagButton(window), Qt::LeftButton);
    // The lambda holds a reference to the local list while the receiver outlives this function, so
    // the connection must go before a failed comparison can return early.
    disconnect(watch);
    // One change carrying the whole tag is expected. Clearing the clipboard first would add an
    // entry to the list and make the comparison fail.
    QCOMPARE(seen, QStringList{QStringLiteral("<FONT>x</FONT>")});
}

void MainWindowTest::makeTagKeepsFragmentsTheDialogsWrote()
{
    MainWindow window;
    // Hands over the results directly, without opening a dialog. The colour comes as bare hex
    // digits, and the tag adds the leading #.
    window.useColor(QStringLiteral("FF8000"));
    // The first flag asks for blinking and the second is left off, so the motion part is a plain
    // BLINK element inside FONT, around the body.
    window.applyMotion({true, false, "", "", "", ""});
    typeBody(window, QStringLiteral("x"));
    QTest::mouseClick(makeTagButton(window), Qt::LeftButton);
    QCOMPARE(window.lastTag(), QStringLiteral("<FONT COLOR=#FF8000><BLINK>x</BLINK></FONT>"));
}

void MainWindowTest::toggleClicksMoveBetweenZeroAndOneOnly()
{
    MainWindow window;
    for (CheckBox *check : checks(window)) {
        // The spy counts clicks only. Each box gets three, and the setValue call in between must
        // not add a fourth.
        QSignalSpy clicks(check, &CheckBox::clicked);
        QCOMPARE(check->value(), Check::off);
        QTest::mouseClick(check, Qt::LeftButton);
        QCOMPARE(check->value(), Check::on);
        QTest::mouseClick(check, Qt::LeftButton);
        QCOMPARE(check->value(), Check::off);
        // Clicks cannot reach the greyed state, only code can set it. A click from there goes to
        // on, not to off.
        check->setValue(Check::greyed);
        QCOMPARE(check->checkState(), Qt::PartiallyChecked);
        QTest::mouseClick(check, Qt::LeftButton);
        QCOMPARE(check->value(), Check::on);
        QCOMPARE(clicks.count(), 3);
    }
    // A greyed box counts as unchecked in the tag.
    italicButton(window)->setValue(Check::greyed);
    // The loop left each box on, so the other three are switched off here to make the greyed
    // italic box the only possible source of a tag.
    boldButton(window)->setValue(Check::off);
    underlineButton(window)->setValue(Check::off);
    lineBreakBox(window)->setValue(Check::off);
    QTest::mouseClick(makeTagButton(window), Qt::LeftButton);
    QCOMPARE(window.lastTag(), QStringLiteral("<FONT></FONT>"));
}

void MainWindowTest::checkBoxesTakeAClickAnywhereInTheirBox()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // "改行" is far wider than its caption; its far end is as much the box as
    // its mark. B, I and U are pressed anywhere on their face.
    for (CheckBox *check : checks(window)) {
        // Part of a box may lie under its neighbour. In the table the line break box runs from
        // 3810 to 4665 twips, while the reset button starts at 4530. That leaves 720 of its 855
        // twips clear on the left, still beyond the three-quarter mark of about 641.
        const QPoint end = test::visibleRightEnd(check);
        QVERIFY2(end.x() > check->width() * 3 / 4, qPrintable(check->objectName()));
        QTest::mouseClick(check, Qt::LeftButton, {}, end);
        QVERIFY2(check->value() == Check::on, qPrintable(check->objectName()));
        // The same column in the lowest pixel row, so the bottom edge is covered along with the
        // right end. This second click turns the box off again.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(end.x(), check->height() - 1));
        QVERIFY2(check->value() == Check::off, qPrintable(check->objectName()));
    }
}

void MainWindowTest::combosKeepTypedTextAsTyped()
{
    MainWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    for (QComboBox *combo : {faceBox(window), sizeBox(window)}) {
        const int items = combo->count();
        // Selecting everything lets the first key replace the placeholder instead of being added
        // to it.
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), QStringLiteral("1"));
        QCOMPARE(combo->currentText(), QStringLiteral("1"));
        QTest::keyClicks(combo->lineEdit(), QStringLiteral("+x"));
        // By default an editable combo box adds the typed text to its list on Return, so the item
        // count is compared with the one taken before typing.
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        QCOMPARE(combo->currentText(), QStringLiteral("1+x"));
        QCOMPARE(combo->count(), items);

        // A line edit holds 32767 characters by default and would cut this text short, so 40000
        // shows that the limit has been raised.
        const QString long_text(40000, QLatin1Char('x'));
        combo->setEditText(long_text);
        QCOMPARE(combo->currentText(), long_text);
    }
    // The first letters of an installed family are not completed to its name.
    if (faceBox(window)->count() > 0) {
        const QString family = faceBox(window)->itemText(0);
        faceBox(window)->lineEdit()->selectAll();
        QTest::keyClicks(faceBox(window)->lineEdit(), family.left(1));
        QCOMPARE(faceBox(window)->currentText(), family.left(1));
    }
}

void MainWindowTest::fontListIsSortedAndKeepsThePlaceholder()
{
    MainWindow window;
    const QStringList families = facesAsShown();
    QCOMPARE(faceBox(window)->count(), families.size());
    QCOMPARE(faceBox(window)->currentText(), utf8("テキストの種類"));
    // The order is checked with a collator built here and not with sortForDisplay, so a change of
    // sorting rule in that helper shows up. Neighbours may compare as equal, hence the comparison
    // with <= 0.
    QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    collator.setNumericMode(true);
    for (int i = 1; i < faceBox(window)->count(); ++i)
        QVERIFY(collator.compare(faceBox(window)->itemText(i - 1), faceBox(window)->itemText(i)) <= 0);
}

void MainWindowTest::resetReturnsEveryInputToItsStart()
{
    MainWindow window;
    // Every input is moved away from its start before the reset, and italic is put in the greyed
    // state so that the way back from there is covered as well.
    for (CheckBox *check : checks(window))
        check->setValue(Check::on);
    italicButton(window)->setValue(Check::greyed);
    faceBox(window)->setEditText(QStringLiteral("Serif"));
    sizeBox(window)->setEditText(QStringLiteral("7"));
    window.showButtonColor(Qt::red);
    motionButton(window)->setText(utf8("マーキー！"));
    typeBody(window, QStringLiteral("body"));
    // Makes a tag so that lastTag has something to lose. The colour and motion set afterwards must
    // be dropped from the state as well.
    QTest::mouseClick(makeTagButton(window), Qt::LeftButton);
    window.useColor(QStringLiteral("FF0000"));
    window.applyMotion({false, true, "←", "往復", "3", "50"});
    // Written last, after the tag was copied, so the check below shows that a reset leaves the
    // clipboard alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));

    QTest::mouseClick(resetButton(window), Qt::LeftButton);

    for (CheckBox *check : checks(window))
        QCOMPARE(check->value(), Check::off);
    QCOMPARE(faceBox(window)->currentText(), utf8("テキストの種類"));
    QCOMPARE(sizeBox(window)->currentText(), utf8("ｻｲｽﾞ"));
    // The shown face and the stored colour are separate: the button must look like a plain button
    // again and also hold no colour.
    QCOMPARE(colorButton(window)->face(), buttonFaceColor());
    QVERIFY(!colorButton(window)->color());
    QCOMPARE(motionButton(window)->text(), utf8("ﾏｰｷｰ?ﾌﾞﾘﾝｸ?"));
    QVERIFY(bodyEdit(window)->body().isEmpty());
    QVERIFY(window.lastTag().isEmpty());
    const TagState &t = window.tagState();
    // All fragments are joined with the colour, so one empty string stands for the whole dialog
    // state.
    QCOMPARE(QString::fromStdString(motionOf(t) + t.color), QString());
    QCOMPARE(test::clipboardText(), QStringLiteral("kept"));

    // With any effect or colour chosen before, the next tag is the empty element.
    QTest::mouseClick(makeTagButton(window), Qt::LeftButton);
    QCOMPARE(window.lastTag(), QStringLiteral("<FONT></FONT>"));
}

void MainWindowTest::resetBeforeFirstUseCreatesBothDialogsHidden()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(resetButton(window), Qt::LeftButton);

    // The pointers are kept so that the end of the test can tell the same dialog from a newly
    // built one.
    MotionDialog *motion = window.motionDialog();
    ColorDialog *color = window.colorDialog();
    QVERIFY(motion && color);
    QVERIFY(!motion->isVisible() && !color->isVisible());
    // Creating the dialogs is not opening them, so the main window must stay usable.
    QVERIFY(window.isEnabled());

    const auto behaviourBox = test::child<QComboBox>(motion, "behaviourBox");
    const auto directionBox = test::child<QComboBox>(motion, "directionBox");
    QCOMPARE(behaviourBox->currentText(), utf8("動き"));
    QCOMPARE(directionBox->currentText(), utf8("方向"));
    // With neither blink nor marquee chosen there is nothing to adjust, so the boxes for
    // behaviour, direction and speed are off.
    QVERIFY(!behaviourBox->isEnabled() && !directionBox->isEnabled()
            && !test::child<QLineEdit>(motion, "speedEdit")->isEnabled());
    QVERIFY(test::child<QLineEdit>(motion, "widthEdit")->isEnabled()); // left as creation made it
    QVERIFY(!test::child<QRadioButton>(motion, "blinkOption")->isChecked()
            && !test::child<QRadioButton>(motion, "marqueeOption")->isChecked());
    for (const char *label : {"speedLabel", "widthLabel", "percentLabel"})
        QVERIFY(!test::child<QLabel>(motion, label)->isEnabled());

    QCOMPARE(color->formWidth(), ColorDialog::compactWidth);
    for (const char *slider : {"redSlider", "greenSlider", "blueSlider"})
        QCOMPARE(test::child<QScrollBar>(color, slider)->value(), 255);
    QCOMPARE(test::child<PictureBox>(color, "chosenColor")->fill(), QColor(Qt::black));
    QVERIFY(test::child<QPushButton>(color, "makeColorButton")->isEnabled()
            && test::child<QPushButton>(color, "okButton")->isEnabled()
            && test::child<QLabel>(color, "chosenLabel")->isEnabled());

    // Opening afterwards shows that same dialog, not a new one.
    QTest::mouseClick(motionButton(window), Qt::LeftButton);
    QCOMPARE(window.motionDialog(), motion);
    QVERIFY(motion->isVisible());
}

void MainWindowTest::dialogOpensAboveOrBelow_data()
{
    QTest::addColumn<bool>("color");
    QTest::addColumn<int>("mainTopOffset"); // main window's Top minus the dialog's outer height, twips
    // Three offsets for each dialog: 1500 leaves room to spare above the main window, 0 makes the
    // dialog fit exactly, and minus one pixel is the first position where it no longer fits.
    for (bool color : {true, false}) {
        const char *name = color ? "colour" : "motion";
        QTest::addRow("%s above", name) << color << 1500;
        QTest::addRow("%s at the edge", name) << color << 0;
        QTest::addRow("%s below", name) << color << -twips(1);
    }
}

void MainWindowTest::dialogOpensAboveOrBelow()
{
    QFETCH(bool, color);
    QFETCH(int, mainTopOffset);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    window.reset(); // creates both dialogs, hidden
    // The two dialog types have no common pointer type of their own, so one side is cast to
    // QWidget and the other then converts by itself.
    QWidget *dialog = color ? static_cast<QWidget *>(window.colorDialog()) : window.motionDialog();
    // The outer height counts the frame, which is known once the dialog was shown.
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    dialog->hide();
    const int dialogHeight = outerGeometry(dialog).height;
    // Forty whole pixels, so the left edge survives the conversion and can be compared exactly
    // later on.
    const int left = twips(40);
    moveOuter(&window, left, dialogHeight + mainTopOffset);
    // The window manager may move the window some time after the request, so the position is
    // polled before the dialog is opened from it.
    QTRY_COMPARE(outerGeometry(&window).top, dialogHeight + mainTopOffset);

    QTest::mouseClick(color ? colorButton(window) : motionButton(window), Qt::LeftButton);
    QVERIFY(dialog->isVisible());
    QVERIFY(!window.isEnabled());
    const int top = dialogHeight + mainTopOffset;
    // For a dialog 3000 twips high, an offset of 1500 puts the main window at 4500 and the dialog
    // at 1500 plus the overlap. At offset 0 only the overlap remains. One pixel less takes the
    // other branch, and the dialog goes to 6000 less one pixel, plus the overlap.
    const int expected =
        top >= dialogHeight ? top - dialogHeight + dialog_overlap : top + dialogHeight + dialog_overlap;
    if (mainTopOffset == 0)
        QCOMPARE(expected, dialog_overlap);
    const OuterGeometry outer = outerGeometry(dialog);
    // Twips that are no whole pixel round down to the pixel.
    QVERIFY2(
        qAbs(outer.top - expected) < twipsPerPixel,
        qPrintable(QStringLiteral("%1 %2 %3 %4").arg(outer.top).arg(expected).arg(outer.height).arg(dialogHeight)));
    QCOMPARE(outer.left, left);
    // The colour dialog must open at its compact width, the same width that a reset gives it.
    if (color)
        QCOMPARE(dialog->width(), px(ColorDialog::compactWidth));
}

void MainWindowTest::disabledWindowTakesNoInputAndRefusesToClose()
{
    for (bool color : {true, false}) {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(color ? colorButton(window) : motionButton(window), Qt::LeftButton);
        QWidget *dialog = color ? static_cast<QWidget *>(window.colorDialog()) : window.motionDialog();
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(!window.isEnabled());
        QVERIFY(dialog->isEnabled());

        QSignalSpy make(makeTagButton(window), &QPushButton::clicked);
        QSignalSpy reset(resetButton(window), &QPushButton::clicked);
        // The clicks are sent straight to the controls, so only their disabled state keeps them
        // from acting. The spies catch a click signal, and the bold box would show a changed
        // value.
        QTest::mouseClick(makeTagButton(window), Qt::LeftButton);
        QTest::mouseClick(resetButton(window), Qt::LeftButton);
        QTest::mouseClick(boldButton(window), Qt::LeftButton);
        QCOMPARE(make.count() + reset.count(), 0);
        QCOMPARE(boldButton(window)->value(), Check::off);

        // close() returns false when the window refuses the close event. Both windows must still
        // be there afterwards.
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        QVERIFY(dialog->isVisible());
    }
}

void MainWindowTest::closingClosesBothDialogsAndEndsTheWindow()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Both dialogs shown once and left by OK, so that they live on hidden.
    QTest::mouseClick(colorButton(window), Qt::LeftButton);
    // A QPointer turns null when its object is destroyed, which makes the deletion at the end
    // visible without touching freed memory.
    QPointer<ColorDialog> color = window.colorDialog();
    QVERIFY(color && color->isVisible());
    QTest::mouseClick(test::child<QPushButton>(color, "okButton"), Qt::LeftButton);
    QTest::mouseClick(motionButton(window), Qt::LeftButton);
    QPointer<MotionDialog> motion = window.motionDialog();
    QVERIFY(motion && motion->isVisible());
    // Choosing blink fills the motion fragments, so that finding them empty after the close proves
    // something.
    QTest::mouseClick(test::child<QRadioButton>(motion, "blinkOption"), Qt::LeftButton);
    QTest::mouseClick(test::child<QPushButton>(motion, "okButton"), Qt::LeftButton);
    QVERIFY(!color->isVisible() && !motion->isVisible() && window.isEnabled());
    QCOMPARE(window.tagState().motion.open, std::string("<BLINK>"));

    QVERIFY(window.close());
    QVERIFY(!window.isVisible());
    // The window lets go of its dialogs at once, while the objects themselves may wait for a
    // deferred delete.
    QVERIFY(!window.motionDialog() && !window.colorDialog());
    // the motion dialog's own close ran
    QVERIFY(window.tagState().motion.open.empty() && window.tagState().motion.close.empty());
    // Deferred deletes need the event loop, which does not run between these lines, so they are
    // carried out here before the pointers are checked.
    test::flushDeletes();
    QVERIFY(motion.isNull() && color.isNull());
}

void MainWindowTest::closingClosesTheMotionDialogBeforeTheColourDialog()
{
    // Records the order in which windows are asked to close.
    struct CloseOrder : QObject {
        QStringList order;
        // Only notes the class name and returns false, so the close event still reaches the dialog
        // and closing goes on as usual.
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Close)
                order << QString::fromLatin1(watched->metaObject()->className());
            return false;
        }
    } recorder;
    // Declared after the recorder and therefore destroyed before it, so the filter outlives the
    // dialogs it watches.
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.reset(); // creates both dialogs, hidden
    window.colorDialog()->installEventFilter(&recorder);
    window.motionDialog()->installEventFilter(&recorder);
    QVERIFY(window.close());
    // Class names from the meta object include their namespaces. The exact list also shows that
    // each dialog is asked to close just once.
    QCOMPARE(recorder.order,
             QStringList({QStringLiteral("zorvik::ui::MotionDialog"), QStringLiteral("zorvik::ui::ColorDialog")}));
}

void MainWindowTest::everyWayOutGivesTheFocusBackToTheOpener_data()
{
    QTest::addColumn<bool>("color");
    QTest::addColumn<QString>("way"); // a button's object name, or "closeBox"
    QTest::newRow("colour OK") << true << QStringLiteral("okButton");
    QTest::newRow("colour none") << true << QStringLiteral("noColorButton");
    QTest::newRow("colour mixed") << true << QStringLiteral("useMixedButton");
    QTest::newRow("colour close box") << true << QStringLiteral("closeBox");
    QTest::newRow("motion OK") << false << QStringLiteral("okButton");
    QTest::newRow("motion close box") << false << QStringLiteral("closeBox");
}

void MainWindowTest::everyWayOutGivesTheFocusBackToTheOpener()
{
    QFETCH(bool, color);
    QFETCH(QString, way);
    MainWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWidget *opener = color ? static_cast<QWidget *>(colorButton(window)) : motionButton(window);
    // Opened by keys, as a keyboard user does, from another control's focus.
    opener->setFocus();
    // A space pressed on a focused button clicks it, so the dialog opens without the mouse and the
    // opener holds the focus at that moment.
    QTest::keyClick(opener, Qt::Key_Space);
    QWidget *dialog = color ? static_cast<QWidget *>(window.colorDialog()) : window.motionDialog();
    QVERIFY(dialog && dialog->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(dialog));

    // The close box has no button object to look up, so the dialog's own close() stands in for it
    // and must be accepted.
    if (way == QLatin1String("closeBox"))
        QVERIFY(dialog->close());
    else
        test::child<QPushButton>(dialog, qPrintable(way))->click();

    // The window is enabled as soon as the dialog is left, but activation passes through the
    // window manager, so that is polled. Focus is read only after it, since an inactive window has
    // no focus widget to report.
    QVERIFY(window.isEnabled());
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QCOMPARE(QApplication::focusWidget(), opener);
    // The next key goes to the opener.
    QSignalSpy pressed(static_cast<QAbstractButton *>(opener), &QAbstractButton::clicked);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(pressed.count(), 1);
}

void MainWindowTest::activatingTheDisabledWindowActivatesTheShownDialog_data()
{
    QTest::addColumn<bool>("color");
    QTest::newRow("colour") << true;
    QTest::newRow("motion") << false;
}

void MainWindowTest::activatingTheDisabledWindowActivatesTheShownDialog()
{
    QFETCH(bool, color);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Opened by calling the slots, since how the dialog was opened does not matter to this rule.
    if (color)
        window.chooseColor();
    else
        window.chooseMotion();
    QWidget *dialog = color ? static_cast<QWidget *>(window.colorDialog()) : window.motionDialog();
    QVERIFY(QTest::qWaitForWindowActive(dialog));

    // As the window manager does when the disabled window is clicked.
    window.activateWindow();
    // Activation must end up with the dialog, and the main window must not become enabled on the
    // way.
    QTRY_COMPARE(QApplication::activeWindow(), dialog);
    QVERIFY(!window.isEnabled());
}

// Provides main() with a QApplication, which widgets need before they can be created. The moc
// output is included below because the class with Q_OBJECT is defined in a source file, not in a
// header.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
