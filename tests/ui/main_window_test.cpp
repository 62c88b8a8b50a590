/*
 * Drives the main window with clicks and keys and checks its layout, the tag text it builds and
 * how it governs its two dialogs. The tests read the results from the window's own controls, from
 * Txt2 and window.tag, and from the clipboard. Pressing Com1 joins the inputs with the fragments
 * held in window.tag, and Reset clears both. The dialogs are made on demand: Color_Table() and
 * Move() hand one out, while the _If_Any forms return null as long as there is none. Tests of
 * keyboard focus first show the window and wait until it is active.
 */
#include "window_test_support.h"

#include "core/placement.h"
#include "ui/controls.h"
#include "ui/frmColorTable.h"
#include "ui/frmMove.h"
#include "ui/platform.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractButton>
#include <QCollator>
#include <QMimeData>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>

#include <map>

using namespace zorvik;
using namespace zorvik::ui;
using zorvik::test::Utf8;

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for its
// namesake. The tests build their own Tag_w, so no window state passes from one to the next; the
// clipboard is shared, and a test that depends on it writes a known text first.
class Tag_w_test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::Use_Program_Style(); }

    void startsAtTheBottomLeftWithItsPlaceholders();
    void everyControlStandsAsTheTableSays_data();
    void everyControlStandsAsTheTableSays();
    void fontNamesAreShownOnceWithoutFoundries();
    void focusMovesInTheGivenOrder();
    void makeTagPutsExactlyTheAssembledTextOnTheClipboard();
    void makeTagKeepsFragmentsTheDialogsWrote();
    void toggleClicksMoveBetweenZeroAndOneOnly();
    void combosKeepTypedTextAsTyped();
    void fontListIsSortedAndKeepsThePlaceholder();
    void resetReturnsEveryInputToItsStart();
    void resetBeforeFirstUseCreatesBothDialogsHidden();
    void dialogOpensAboveOrBelow_data();
    void dialogOpensAboveOrBelow();
    void disabledWindowTakesNoInputAndRefusesToClose();
    void closingClosesBothDialogsAndEndsTheWindow();
    void closingClosesTheMotionDialogBeforeTheColourDialog();
};

namespace {

// Replaces the whole body in one call instead of typing it, so line breaks and characters beyond
// Latin-1 arrive unchanged.
void type_body(Tag_w &window, const QString &body)
{
    window.Txt1->setFocus();
    window.Txt1->setPlainText(body);
}

} // namespace

void Tag_w_test::startsAtTheBottomLeftWithItsPlaceholders()
{
    Tag_w window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The outer geometry counts the window frame and is in twips, while size() below is the client
    // area in pixels.
    const Outer outer = Outer_Geometry(&window);
    QCOMPARE(outer.left, 0);
    // Twips are whole pixels here, so the bottom gap is 400 twips to the pixel.
    QVERIFY(qAbs(Screen_Height(&window) - (outer.top + outer.height) - kStartBottomGap) < kTwipsPerPixel);
    QCOMPARE(window.size(), QSize(Px(5400), Px(705)));
    QCOMPARE(window.windowTitle(), QStringLiteral("Zorvik"));
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(window.Cbx1->currentText(), Utf8("テキストの種類"));
    QCOMPARE(window.Cbx2->currentText(), Utf8("ｻｲｽﾞ"));
    QCOMPARE(window.comMove->text(), Utf8("ﾏｰｷｰ?ﾌﾞﾘﾝｸ?"));
    QCOMPARE(window.Com1->geometry(), QRect(Px(4530), Px(45), Px(855), Px(330)));
    // Building the main window must not build the dialogs. The _If_Any accessors only look, so
    // asking here does not create one either.
    QVERIFY(!window.Color_Table_If_Any());
    QVERIFY(!window.Move_If_Any());
    QCOMPARE(QApplication::focusWidget(), window.comColor);
}

// Positions and sizes are in twips and turn into pixels only in the test itself. An empty tooltip
// is a real expectation: that control must have none.
void Tag_w_test::everyControlStandsAsTheTableSays_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QString>("accessibleName");
    // The name serves both as the row's label and as the key by which the test finds the control,
    // so it must match an entry of the map there.
    const auto row = [](const char *name, QRect twips, const char *caption, const char *tooltip, const char *spoken) {
        QTest::newRow(name) << QString::fromLatin1(name) << twips << Utf8(caption) << Utf8(tooltip) << Utf8(spoken);
    };
    row("comColor", {30, 30, 330, 330}, "色", "", "色");
    row("chkBold", {405, 30, 330, 330}, "B", "太いのが好き？", "太字");
    row("chkItalic", {780, 30, 330, 330}, "I", "斜に構えるのもいいかも", "斜体");
    row("chkUnder", {1155, 30, 330, 330}, "U", "", "下線");
    row("Cbx1", {1575, 60, 2055, 300}, "テキストの種類", "種類を選んでね", "文字の種類");
    row("Cbx2", {3675, 60, 765, 300}, "ｻｲｽﾞ", "サイズを選んでね", "文字の大きさ");
    row("Com1", {4530, 45, 855, 330}, "タグ作成", "タグを作ってコピーもします", "タグ作成");
    row("Txt1", {45, 390, 2475, 300}, "", "", "タグにする文字");
    row("comMove", {2550, 375, 1200, 330}, "ﾏｰｷｰ?ﾌﾞﾘﾝｸ?", "", "ブリンクとマーキー");
    row("chkBR", {3810, 345, 855, 375}, "改行", "Ｇｅｏの掲示板対策", "改行");
    row("Reset", {4530, 375, 855, 330}, "リセット", "やり直すの？", "リセット");
}

void Tag_w_test::everyControlStandsAsTheTableSays()
{
    QFETCH(QString, control);
    QFETCH(QRect, twips);
    QFETCH(QString, caption);
    QFETCH(QString, tooltip);
    QFETCH(QString, accessibleName);
    Tag_w window;
    // The rows are built before this window exists, so they can carry only names, and the map ties
    // a name to the control of this very window. An unknown name makes at() throw.
    const std::map<QString, QWidget *> controls = {
        {QStringLiteral("comColor"), window.comColor}, {QStringLiteral("chkBold"), window.chkBold},
        {QStringLiteral("chkItalic"), window.chkItalic}, {QStringLiteral("chkUnder"), window.chkUnder},
        {QStringLiteral("Cbx1"), window.Cbx1},         {QStringLiteral("Cbx2"), window.Cbx2},
        {QStringLiteral("Com1"), window.Com1},         {QStringLiteral("Txt1"), window.Txt1},
        {QStringLiteral("comMove"), window.comMove},   {QStringLiteral("chkBR"), window.chkBR},
        {QStringLiteral("Reset"), window.Reset}};
    QWidget *widget = controls.at(control);
    // Each number goes through Px by itself, so position and size are converted independently, not
    // right edge and bottom edge.
    QCOMPARE(widget->geometry(), QRect(Px(twips.x()), Px(twips.y()), Px(twips.width()), Px(twips.height())));
    // Txt1 is neither a button nor a combo box, so its row's empty caption is not compared with
    // anything.
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        QCOMPARE(button->text(), caption);
    else if (auto *combo = qobject_cast<QComboBox *>(widget))
        QCOMPARE(combo->currentText(), caption);
    QCOMPARE(widget->toolTip(), tooltip);
    QCOMPARE(widget->accessibleName(), accessibleName);
    // The tooltip doubles as the accessible description, so changing one without the other fails
    // here, also for controls where both are empty.
    QCOMPARE(widget->accessibleDescription(), tooltip);
    // Neither flag may be set, because they are what lets Enter press a push button that the user
    // did not choose. The check boxes are not QPushButtons and pass by.
    if (auto *button = qobject_cast<QPushButton *>(widget)) {
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
}

// Checks the name cleaning on a fixed list first, then on whatever fonts the machine has, where
// only general properties can be tested.
void Tag_w_test::fontNamesAreShownOnceWithoutFoundries()
{
    // Nine names go in and seven come out: the two Nimbus Sans foundries fall together once the
    // bracket is cut, and DejaVu Sans is given twice. The foundry is cut in either letter case and
    // with a space before the bracket.
    const QStringList shown = Font_Names_For_Display(
        {QStringLiteral("Nimbus Sans [URW ]"), QStringLiteral("IPAPGothic"), QStringLiteral("Nimbus Sans [UKWN]"),
         Utf8("ＭＳ Ｐゴシック"), QStringLiteral("C059 [urw]"), QStringLiteral("DejaVu Sans"),
         QStringLiteral("Font 10"), QStringLiteral("Font 9"), QStringLiteral("DejaVu Sans")});
    // Digits compare as numbers, so Font 9 stands before Font 10, which a plain character
    // comparison would turn round.
    const QStringList expected = {QStringLiteral("C059"),       QStringLiteral("DejaVu Sans"),
                                  QStringLiteral("Font 9"),     QStringLiteral("Font 10"),
                                  // full-width letters sort with their plain ones
                                  QStringLiteral("IPAPGothic"), Utf8("ＭＳ Ｐゴシック"),
                                  QStringLiteral("Nimbus Sans")};
    QCOMPARE(shown, expected);

    Tag_w window;
    QCOMPARE(window.Cbx1->count(), Installed_Font_Families().size());
    for (int i = 0; i < window.Cbx1->count(); ++i)
        QVERIFY2(!window.Cbx1->itemText(i).endsWith(QLatin1Char(']')), qPrintable(window.Cbx1->itemText(i)));
}

// The Tab order differs from the layout: Com1 sits in the top row but comes after chkBR, next to
// last.
void Tag_w_test::focusMovesInTheGivenOrder()
{
    Tag_w window;
    window.show();
    // QApplication::focusWidget() is null while no window of the program is active, so the test
    // waits for activation before it reads the focus.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Eleven controls make twelve entries, since comColor ends the list as well and so proves that
    // the order closes into a ring.
    const QList<QWidget *> order = {window.comColor, window.chkBold, window.chkItalic, window.chkUnder,
                                    window.Cbx1,     window.Cbx2,    window.Txt1,      window.comMove,
                                    window.chkBR,    window.Com1,    window.Reset,     window.comColor};
    QCOMPARE(QApplication::focusWidget(), order.front());
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        // An editable combo box gives the focus to its line edit.
        if (focus && qobject_cast<QComboBox *>(focus->parentWidget()))
            focus = focus->parentWidget();
        QCOMPARE(focus, order[i]);
    }
}

// Follows one tag from the inputs to the clipboard, with a body that holds Japanese text, a
// character outside the basic plane and a line break.
void Tag_w_test::makeTagPutsExactlyTheAssembledTextOnTheClipboard()
{
    Tag_w window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A known old text makes sure that a press which left the clipboard alone could not pass by
    // chance.
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));

    window.Cbx1->setEditText(QStringLiteral("DejaVu Sans"));
    window.Cbx2->setEditText(QStringLiteral("5"));
    QTest::mouseClick(window.chkBold, Qt::LeftButton);
    QTest::mouseClick(window.chkUnder, Qt::LeftButton);
    QTest::mouseClick(window.chkBR, Qt::LeftButton);
    type_body(window, Utf8("こんにちは 😀\n二行目"));
    QTest::mouseClick(window.Com1, Qt::LeftButton);

    // Italic was not clicked and leaves no trace. Bold opens before underline and closes after it,
    // the line break in the body stays a plain line break, and chkBR adds its single <BR> after
    // the closing FONT.
    const QString expected = Utf8("<FONT FACE=\"DejaVu Sans\" SIZE=5><B><U>こんにちは 😀\n二行目</U></B></FONT><BR>");
    QCOMPARE(window.Txt2, expected);
    QCOMPARE(test::Clipboard_Text(), expected);
    // Plain text must be the only format offered, so that a program pasting the tag gets the
    // markup itself and not a rendered version.
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{QStringLiteral("text/plain")});

    // A second press with nothing changed gives the same text, and only it.
    QTest::mouseClick(window.Com1, Qt::LeftButton);
    QCOMPARE(test::Clipboard_Text(), expected);
}

// Fills the fragments directly, without the dialogs, to show that Com1 takes them as they stand:
// fc goes inside the FONT tag, while ma and mz enclose the body. Both combo boxes still show their
// placeholders, which add neither FACE nor SIZE.
void Tag_w_test::makeTagKeepsFragmentsTheDialogsWrote()
{
    Tag_w window;
    window.tag.fc = " COLOR=#FF8000";
    window.tag.ma = "<BLINK>";
    window.tag.mz = "</BLINK>";
    type_body(window, QStringLiteral("x"));
    QTest::mouseClick(window.Com1, Qt::LeftButton);
    QCOMPARE(window.Txt2, QStringLiteral("<FONT COLOR=#FF8000><BLINK>x</BLINK></FONT>"));
}

// Code can put a box into a third, greyed state, but a click must never lead there: it goes from 0
// to 1, from 1 to 0 and from 2 to 1.
void Tag_w_test::toggleClicksMoveBetweenZeroAndOneOnly()
{
    Tag_w window;
    for (CheckBox *check : {window.chkBold, window.chkItalic, window.chkUnder, window.chkBR}) {
        QSignalSpy clicks(check, &CheckBox::clicked);
        QCOMPARE(check->Value(), 0);
        QTest::mouseClick(check, Qt::LeftButton);
        QCOMPARE(check->Value(), 1);
        QTest::mouseClick(check, Qt::LeftButton);
        QCOMPARE(check->Value(), 0);
        check->Set_Value(2);
        QCOMPARE(check->checkState(), Qt::PartiallyChecked);
        QTest::mouseClick(check, Qt::LeftButton);
        QCOMPARE(check->Value(), 1);
        // Three mouse clicks give three signals. Set_Value(2) came in between and must not count
        // as a click.
        QCOMPARE(clicks.count(), 3);
    }
    // A greyed box counts as unchecked in the tag.
    window.chkItalic->Set_Value(2);
    // The loop left the boxes at 1, so the other three are cleared here; otherwise their markup
    // would hide what the greyed italic box does.
    window.chkBold->Set_Value(0);
    window.chkUnder->Set_Value(0);
    window.chkBR->Set_Value(0);
    QTest::mouseClick(window.Com1, Qt::LeftButton);
    QCOMPARE(window.Txt2, QStringLiteral("<FONT></FONT>"));
}

// Guards against the conveniences of an editable combo box: completing what is typed, adding it to
// the list on Enter, or cutting it at a length limit.
void Tag_w_test::combosKeepTypedTextAsTyped()
{
    Tag_w window;
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    for (QComboBox *combo : {window.Cbx1, window.Cbx2}) {
        // Taken before the typing, so that an item added by the Return key below shows up as a
        // changed count.
        const int items = combo->count();
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), QStringLiteral("1"));
        QCOMPARE(combo->currentText(), QStringLiteral("1"));
        QTest::keyClicks(combo->lineEdit(), QStringLiteral("+x"));
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        QCOMPARE(combo->currentText(), QStringLiteral("1+x"));
        QCOMPARE(combo->count(), items);

        // A QLineEdit holds at most 32767 characters by default, so 40000 come through whole only
        // if that limit was raised.
        const QString long_text(40000, QLatin1Char('x'));
        combo->setEditText(long_text);
        QCOMPARE(combo->currentText(), long_text);
    }
    // The first letters of an installed family are not completed to its name.
    if (window.Cbx1->count() > 0) {
        // Typing replaces the selected text, so one letter must remain one letter even though it
        // begins an entry of the list. The check is skipped on a machine without fonts.
        const QString family = window.Cbx1->itemText(0);
        window.Cbx1->lineEdit()->selectAll();
        QTest::keyClicks(window.Cbx1->lineEdit(), family.left(1));
        QCOMPARE(window.Cbx1->currentText(), family.left(1));
    }
}

// Filling the list must not select its first entry, which would replace the placeholder in the
// edit field.
void Tag_w_test::fontListIsSortedAndKeepsThePlaceholder()
{
    Tag_w window;
    const QStringList families = Installed_Font_Families();
    QCOMPARE(window.Cbx1->count(), families.size());
    QCOMPARE(window.Cbx1->currentText(), Utf8("テキストの種類"));
    // Sorting follows Japanese collation with digits read as numbers. Neighbours may compare as
    // equal, hence the test for at most 0 and not below it.
    QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    collator.setNumericMode(true);
    for (int i = 1; i < window.Cbx1->count(); ++i)
        QVERIFY(collator.compare(window.Cbx1->itemText(i - 1), window.Cbx1->itemText(i)) <= 0);
}

// Moves every kind of input and stored text away from its start before a single press of Reset,
// since anything still at its start would prove nothing.
void Tag_w_test::resetReturnsEveryInputToItsStart()
{
    Tag_w window;
    for (CheckBox *check : {window.chkBold, window.chkItalic, window.chkUnder, window.chkBR})
        check->Set_Value(1);
    window.chkItalic->Set_Value(2);
    window.Cbx1->setEditText(QStringLiteral("Serif"));
    window.Cbx2->setEditText(QStringLiteral("7"));
    Set_Face_Color(window.comColor, Qt::red);
    window.comMove->setText(Utf8("マーキー！"));
    type_body(window, QStringLiteral("body"));
    // Pressed so that Txt2 holds a tag which Reset has to empty. It also writes the clipboard, so
    // the text that must survive is put there only afterwards.
    QTest::mouseClick(window.Com1, Qt::LeftButton);
    window.tag.fc = " COLOR=#FF0000";
    // Fills the motion fragments as for a marquee, without opening the dialog.
    Set_Motion({false, true, "←", "往復", "3", "50"}, window.tag);
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));

    QTest::mouseClick(window.Reset, Qt::LeftButton);

    for (CheckBox *check : {window.chkBold, window.chkItalic, window.chkUnder, window.chkBR})
        QCOMPARE(check->Value(), 0);
    QCOMPARE(window.Cbx1->currentText(), Utf8("テキストの種類"));
    QCOMPARE(window.Cbx2->currentText(), Utf8("ｻｲｽﾞ"));
    QCOMPARE(Face_Color(window.comColor), Button_Face_Color());
    QCOMPARE(window.comMove->text(), Utf8("ﾏｰｷｰ?ﾌﾞﾘﾝｸ?"));
    QVERIFY(window.Txt1->toPlainText().isEmpty());
    QVERIFY(window.Txt2.isEmpty());
    const TagState &t = window.tag;
    // The joined string is empty only if all eight fragments are, so one comparison covers them.
    QCOMPARE(QString::fromStdString(t.ma + t.md + t.mb + t.ms + t.mw + t.mm + t.mz + t.fc), QString());
    QCOMPARE(test::Clipboard_Text(), QStringLiteral("kept"));

    // With any effect or colour chosen before, the next tag is the empty element.
    QTest::mouseClick(window.Com1, Qt::LeftButton);
    QCOMPARE(window.Txt2, QStringLiteral("<FONT></FONT>"));
}

// Reset also works on the dialogs, so it creates the ones that do not exist yet. They must stay
// hidden and must not disable the main window.
void Tag_w_test::resetBeforeFirstUseCreatesBothDialogsHidden()
{
    Tag_w window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.Reset, Qt::LeftButton);

    frmMove *motion = window.Move_If_Any();
    frmColorTable *color = window.Color_Table_If_Any();
    QVERIFY(motion && color);
    QVERIFY(!motion->isVisible() && !color->isVisible());
    QVERIFY(window.isEnabled());

    QCOMPARE(motion->cbxMb->currentText(), Utf8("動き"));
    QCOMPARE(motion->cbxMd->currentText(), Utf8("方向"));
    QVERIFY(!motion->cbxMb->isEnabled() && !motion->cbxMd->isEnabled() && !motion->txtSp->isEnabled());
    QVERIFY(motion->txtWidth->isEnabled()); // left as creation made it
    QVERIFY(!motion->optBlink->isChecked() && !motion->optMark->isChecked());
    // Lab3 has no label at index 1, so the loop leaves that index out; following it would go
    // through a null pointer.
    for (int index : {0, 2, 3})
        QVERIFY(!motion->Lab3[index]->isEnabled());

    // The colour dialog starts in its narrow form with the sliders at 255 and the fill black, so
    // the fill is not simply the sliders' colour.
    QCOMPARE(color->Form_Width(), frmColorTable::kCompactWidth);
    for (QScrollBar *slider : color->HS1)
        QCOMPARE(slider->value(), 255);
    QCOMPARE(color->Pic4->Fill(), QColor(Qt::black));
    QVERIFY(color->comMake->isEnabled() && color->comOk->isEnabled() && color->Label1->isEnabled());

    // Opening afterwards shows that same dialog, not a new one.
    QTest::mouseClick(window.comMove, Qt::LeftButton);
    QCOMPARE(window.Move_If_Any(), motion);
    QVERIFY(motion->isVisible());
}

// The three offsets put the main window well below the dialog's height, exactly at it, and one
// pixel short of it. The last is the first position with too little room above.
void Tag_w_test::dialogOpensAboveOrBelow_data()
{
    QTest::addColumn<bool>("color");
    QTest::addColumn<int>("mainTopOffset"); // main window's Top minus the dialog's outer height, twips
    for (bool color : {true, false}) {
        const char *name = color ? "colour" : "motion";
        QTest::addRow("%s above", name) << color << 1500;
        QTest::addRow("%s at the edge", name) << color << 0;
        QTest::addRow("%s below", name) << color << -Twips(1);
    }
}

// Measures the dialog first and then places the main window relative to that height, so the test
// does not depend on the size of the window frame.
void Tag_w_test::dialogOpensAboveOrBelow()
{
    QFETCH(bool, color);
    QFETCH(int, mainTopOffset);
    Tag_w window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QWidget *dialog = color ? static_cast<QWidget *>(&window.Color_Table()) : &window.Move();
    // The outer height counts the frame, which is known once the dialog was shown.
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    dialog->hide();
    const int dialog_height = Outer_Geometry(dialog).height;
    const int left = Twips(40);
    Move_Outer(&window, left, dialog_height + mainTopOffset);
    // A window system may carry out a move later. The click must wait, because the dialog's place
    // follows from where the main window stands.
    QTRY_COMPARE(Outer_Geometry(&window).top, dialog_height + mainTopOffset);

    QTest::mouseClick(color ? window.comColor : window.comMove, Qt::LeftButton);
    QVERIFY(dialog->isVisible());
    QVERIFY(!window.isEnabled());
    const int top = dialog_height + mainTopOffset;
    // With a dialog 3000 twips high, a main window at 4500 puts it at 1500 plus the overlap and
    // one at 3000 at the overlap alone. One pixel higher, the dialog goes below instead, at that
    // top plus 3000 plus the overlap.
    const int expected = top >= dialog_height ? top - dialog_height + kDialogOverlap : top + dialog_height + kDialogOverlap;
    if (mainTopOffset == 0)
        QCOMPARE(expected, kDialogOverlap);
    const Outer outer = Outer_Geometry(dialog);
    // Twips that are no whole pixel round down to the pixel.
    QVERIFY2(qAbs(outer.top - expected) < kTwipsPerPixel, qPrintable(QStringLiteral("%1 %2 %3 %4").arg(outer.top).arg(expected).arg(outer.height).arg(dialog_height)));
    QCOMPARE(outer.left, left);
    if (color)
        QCOMPARE(outer.width, frmColorTable::kCompactWidth);
}

// While a dialog is open the main window is disabled, which takes its child controls along. The
// dialog itself must stay enabled, or the user could not leave it.
void Tag_w_test::disabledWindowTakesNoInputAndRefusesToClose()
{
    for (bool color : {true, false}) {
        Tag_w window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(color ? window.comColor : window.comMove, Qt::LeftButton);
        QWidget *dialog = color ? static_cast<QWidget *>(window.Color_Table_If_Any()) : window.Move_If_Any();
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(!window.isEnabled());
        QVERIFY(dialog->isEnabled());

        // The spies catch a press even where its effect would not be visible, such as a Reset of
        // inputs that are at their start anyway.
        QSignalSpy make(window.Com1, &QPushButton::clicked);
        QSignalSpy reset(window.Reset, &QPushButton::clicked);
        QTest::mouseClick(window.Com1, Qt::LeftButton);
        QTest::mouseClick(window.Reset, Qt::LeftButton);
        QTest::mouseClick(window.chkBold, Qt::LeftButton);
        QCOMPARE(make.count() + reset.count(), 0);
        QCOMPARE(window.chkBold->Value(), 0);

        // close() returns false when the close event is refused. Both windows must then still be
        // there.
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        QVERIFY(dialog->isVisible());
    }
}

// Closing the main window must also end dialogs that are merely hidden, and run their own closing
// code instead of just deleting them.
void Tag_w_test::closingClosesBothDialogsAndEndsTheWindow()
{
    Tag_w window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Both dialogs shown once and left by OK, so that they live on hidden.
    QTest::mouseClick(window.comColor, Qt::LeftButton);
    // A QPointer turns null when its object is deleted, which lets the last lines prove deletion
    // without touching freed memory.
    QPointer<frmColorTable> color = window.Color_Table_If_Any();
    QVERIFY(color && color->isVisible());
    QTest::mouseClick(color->comOk, Qt::LeftButton);
    QTest::mouseClick(window.comMove, Qt::LeftButton);
    QPointer<frmMove> motion = window.Move_If_Any();
    QVERIFY(motion && motion->isVisible());
    QTest::mouseClick(motion->optBlink, Qt::LeftButton);
    QTest::mouseClick(motion->comOk, Qt::LeftButton);
    QVERIFY(!color->isVisible() && !motion->isVisible() && window.isEnabled());
    QCOMPARE(window.tag.ma, std::string("<BLINK>"));

    QVERIFY(window.close());
    QVERIFY(!window.isVisible());
    // The accessors are null at once, while the objects themselves go only when the pending
    // deletions are carried out below.
    QVERIFY(!window.Move_If_Any() && !window.Color_Table_If_Any());
    QVERIFY(window.tag.ma.empty() && window.tag.mz.empty()); // the motion dialog's own close ran
    test::Flush_Deletes();
    QVERIFY(motion.isNull() && color.isNull());
}

void Tag_w_test::closingClosesTheMotionDialogBeforeTheColourDialog()
{
    // Records the order in which windows are asked to close.
    struct CloseOrder : QObject {
        QStringList order;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Close)
                order << QString::fromLatin1(watched->metaObject()->className());
            // Returning false passes the event on, so the dialogs still close as usual while being
            // watched.
            return false;
        }
    } recorder;
    Tag_w window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Created in the opposite order to the expected closing, so the result cannot come from
    // creation order. Both are still hidden, and a hidden window gets a close event too.
    window.Color_Table().installEventFilter(&recorder);
    window.Move().installEventFilter(&recorder);
    QVERIFY(window.close());
    QCOMPARE(recorder.order,
             QStringList({QStringLiteral("zorvik::ui::frmMove"), QStringLiteral("zorvik::ui::frmColorTable")}));
}

QTEST_MAIN(Tag_w_test)
#include "Tag_w_test.moc"
