// The colour dialog's colour by its code and from the screen: the code sets
// the mixer as slider moves do, a text that is no code changes nothing and
// says so in place, and both are reached by their keys.
#include "windows/color_dialog.h"
#include "windows/picture_box.h"

#include "window_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace zorvik::ui {
namespace {

// These helpers find controls by object name through test::child, which ends the program when one
// is missing, so their results are used without a null check.
QLineEdit *codeEdit(const ColorDialog &d) { return test::child<QLineEdit>(&d, "codeEdit"); }
QLabel *codeNote(const ColorDialog &d) { return test::child<QLabel>(&d, "codeNote"); }
// `i` is 0 for red, 1 for green and 2 for blue, the order in which sliderValues() lists them too.
QScrollBar *slider(const ColorDialog &d, int i)
{
    static const char *const names[] = {"redSlider", "greenSlider", "blueSlider"};
    return test::child<QScrollBar>(&d, names[i]);
}
QList<int> sliderValues(const ColorDialog &d)
{
    return {slider(d, 0)->value(), slider(d, 1)->value(), slider(d, 2)->value()};
}
QColor previewFill(const ColorDialog &d) { return test::child<PictureBox>(&d, "preview")->fill(); }

// Brings a dialog to the state the tests start from: shown, mixing turned on by its button, and
// active. The last matters because key focus and shortcuts go by the active window. Gives false
// when the window does not appear or become active in time, so callers wrap it in QVERIFY.
bool showMixing(ColorDialog &dialog)
{
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return false;
    test::child<QPushButton>(&dialog, "makeColorButton")->click();
    QApplication::setActiveWindow(&dialog);
    return QTest::qWaitForWindowActive(&dialog);
}

// Puts `text` into the code box as a paste does: one edit.
void paste(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    edit->insert(text);
    // Passes on what the box holds now rather than `text`, since a one-line box need not keep a
    // line break as it was given.
    Q_EMIT edit->textEdited(edit->text());
}

} // namespace

class ColorCodeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the other tests, so each dialog is built with the program's
    // look and the accessibility factory already in place.
    void initTestCase()
    {
        useProgramLook();
        installAccessibilityFactory();
    }
    void aCodeSetsTheMixerAsSliderMovesDo_data();
    void aCodeSetsTheMixerAsSliderMovesDo();
    void threeDigitsWaitForReturnSinceTheyMayStartSix();
    void aTextThatIsNoCodeChangesNothingAndSaysSo_data();
    void aTextThatIsNoCodeChangesNothingAndSaysSo();
    void theMixedColoursCodeShowsWhileMixing();
    void keysReachTheCodeAndThePick();
};

void ColorCodeTest::aCodeSetsTheMixerAsSliderMovesDo_data()
{
    // `components` are the slider values expected, and `code` is the form the box shows in the
    // end, upper case and without the "#". For 1D486C the sliders stand at 29, 72 and 108.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("components");
    QTest::addColumn<QString>("code");
    QTest::newRow("#RRGGBB") << QStringLiteral("#1D486C") << QList<int>{0x1D, 0x48, 0x6C} << QStringLiteral("1D486C");
    QTest::newRow("rrggbb") << QStringLiteral("1d486c") << QList<int>{0x1D, 0x48, 0x6C} << QStringLiteral("1D486C");
    QTest::newRow("pasted with blanks") << QStringLiteral(" #FF8000\n") << QList<int>{255, 128, 0}
                                        << QStringLiteral("FF8000");
    QTest::newRow("black") << QStringLiteral("000000") << QList<int>{0, 0, 0} << QStringLiteral("000000");
}

void ColorCodeTest::aCodeSetsTheMixerAsSliderMovesDo()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, components);
    QFETCH(QString, code);
    ColorDialog dialog;
    QVERIFY(showMixing(dialog));
    // Listens to the red slider alone, as a sample of how often a pasted code moves a slider.
    QSignalSpy moves(slider(dialog, 0), &QScrollBar::valueChanged);
    QSignalSpy chosen(&dialog, &ColorDialog::colorChosen);
    QSignalSpy button(&dialog, &ColorDialog::buttonColorChosen);

    paste(codeEdit(dialog), text);
    QCOMPARE(sliderValues(dialog), components);
    // The mixer starts at white, so a red of 255 is no change and sends no signal; any other red
    // must arrive in one move, with no steps between.
    QCOMPARE(moves.count(), components[0] == 255 ? 0 : 1);
    QCOMPARE(previewFill(dialog), QColor(components[0], components[1], components[2]));
    // The strip shows its own component alone, with green and blue at 0.
    QCOMPARE(test::child<PictureBox>(&dialog, "redStrip")->fill(), QColor(components[0], 0, 0));
    QVERIFY(codeNote(dialog)->text().isEmpty());
    QTest::keyClick(codeEdit(dialog), Qt::Key_Return);
    // Return rewrites the box in the full form with "#" and capitals. The comparison is retried,
    // as the rewriting need not be done when the key click returns.
    QTRY_COMPARE(codeEdit(dialog)->text(), QLatin1Char('#') + code);
    QCOMPARE(chosen.count(), 0); // nothing is applied before "この色にする"

    test::child<QPushButton>(&dialog, "useMixedButton")->click();
    QCOMPARE(chosen.count(), 1);
    // One choice is told in two forms: colorChosen carries the six digits without "#",
    // buttonColorChosen a QColor.
    QCOMPARE(chosen.at(0).at(0).toString(), code);
    QCOMPARE(button.at(0).at(0).value<QColor>(), QColor(components[0], components[1], components[2]));
}

// The box cannot tell a finished short code from the first half of a long one, so three digits are
// taken only on Return, while the sixth digit is taken at once.
void ColorCodeTest::threeDigitsWaitForReturnSinceTheyMayStartSix()
{
    ColorDialog dialog;
    QVERIFY(showMixing(dialog));
    QLineEdit *edit = codeEdit(dialog);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("#1aF"));
    // Still white: the digits typed so far have moved nothing.
    QCOMPARE(sliderValues(dialog), (QList<int>{255, 255, 255}));
    QTest::keyClick(edit, Qt::Key_Return);
    // Each digit of a short code is doubled, so 1, A and F give 11, AA and FF.
    QCOMPARE(sliderValues(dialog), (QList<int>{0x11, 0xAA, 0xFF}));
    QTRY_COMPARE(edit->text(), QStringLiteral("#11AAFF"));

    // Typed out to six digits, the code is taken as the last one is typed.
    edit->selectAll();
    // Passes through "#0af", itself a full short code, and must not take it; the sliders keep the
    // colour set before.
    QTest::keyClicks(edit, QStringLiteral("#0aff"));
    QCOMPARE(sliderValues(dialog), (QList<int>{0x11, 0xAA, 0xFF}));
    QTest::keyClicks(edit, QStringLiteral("ff"));
    QCOMPARE(sliderValues(dialog), (QList<int>{10, 255, 255}));
    // The colours the sliders pass on the way are not written over it.
    QCOMPARE(edit->text(), QStringLiteral("#0affff"));
    // Setting a line edit's text from code clears its undo history, so an undo still on offer
    // shows that the typed text was left alone.
    QVERIFY(edit->isUndoAvailable());
}

void ColorCodeTest::aTextThatIsNoCodeChangesNothingAndSaysSo_data()
{
    // Rows are named by their text, except for the empty one, which needs a name of its own. "1AF"
    // is among them because three digits count only after "#", and the last row because full-width
    // digits do not count.
    QTest::addColumn<QString>("text");
    for (const char *text : {"#12345", "GG0000", "1AF", "red", "#1234567", "", "＃１２３４５６"})
        QTest::newRow(text[0] ? text : "empty") << QString::fromUtf8(text);
}

void ColorCodeTest::aTextThatIsNoCodeChangesNothingAndSaysSo()
{
    QFETCH(QString, text);
    ColorDialog dialog;
    QVERIFY(showMixing(dialog));
    // Moves the mixer off its starting white, so that a fall back to the start would show as a
    // change.
    slider(dialog, 1)->setValue(100);
    const QList<int> before = sliderValues(dialog);
    const QColor fill = previewFill(dialog);
    QSignalSpy moves(slider(dialog, 0), &QScrollBar::valueChanged);

    // Pasted and then confirmed, so the text is refused both as an edit and on Return.
    paste(codeEdit(dialog), text);
    QTest::keyClick(codeEdit(dialog), Qt::Key_Return);
    QCOMPARE(sliderValues(dialog), before);
    QCOMPARE(previewFill(dialog), fill);
    QCOMPARE(moves.count(), 0);
    QCOMPARE(codeEdit(dialog)->text(), text); // kept to be mended
    QVERIFY(!codeNote(dialog)->text().isEmpty());
    // The note has to reach a screen reader as well as the eye, so its accessible name is filled
    // too.
    QVERIFY(!codeNote(dialog)->accessibleName().isEmpty());
    QVERIFY(codeNote(dialog)->isVisible());
    // The message belongs in the dialog itself; no message box may be open, hidden ones included.
    for (QWidget *top : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<QMessageBox *>(top));

    // The next move of a slider shows its code again, and the note goes.
    slider(dialog, 1)->setValue(99);
    QCOMPARE(codeEdit(dialog)->text(), QStringLiteral("#FF63FF"));
    QVERIFY(codeNote(dialog)->text().isEmpty());
}

void ColorCodeTest::theMixedColoursCodeShowsWhileMixing()
{
    ColorDialog dialog;
    QVERIFY(showMixing(dialog));
    QCOMPARE(codeEdit(dialog)->text(), QStringLiteral("#FFFFFF"));
    slider(dialog, 0)->setValue(10);
    QCOMPARE(codeEdit(dialog)->text(), QStringLiteral("#0AFFFF"));
    // One page takes blue from 255 to 245, which is F5, so the page step here is 10.
    slider(dialog, 2)->triggerAction(QAbstractSlider::SliderPageStepSub); // a click in the trough
    QCOMPARE(codeEdit(dialog)->text(), QStringLiteral("#0AFFF5"));
    // Resetting moves the sliders back to white, and the code has to follow them as it follows a
    // user's move.
    dialog.resetControls();
    QCOMPARE(codeEdit(dialog)->text(), QStringLiteral("#FFFFFF"));
    QVERIFY(!codeEdit(dialog)->accessibleName().isEmpty());
}

void ColorCodeTest::keysReachTheCodeAndThePick()
{
    ColorDialog dialog;
    QVERIFY(showMixing(dialog));
    // Starts with the focus on another control, so that finding it in the code box can only be the
    // shortcut's doing.
    QWidget *start = test::child<QWidget>(&dialog, "mixerResetButton");
    start->setFocus();

    QTest::keyClick(start, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), codeEdit(dialog));
    // The whole code is selected on arrival, so typing replaces it.
    QCOMPARE(codeEdit(dialog)->selectedText(), codeEdit(dialog)->text());
    // Neither is in the Tab ring, which keeps its order.
    QCOMPARE(codeEdit(dialog)->focusPolicy(), Qt::ClickFocus);
    auto *pick = test::child<QToolButton>(&dialog, "pickButton");
    QCOMPARE(pick->focusPolicy(), Qt::NoFocus);
    QVERIFY(!pick->accessibleName().isEmpty());

    // Ctrl+K grabs the mouse and the keyboard for the pick; Escape cancels it
    // and leaves the mixer as it was.
    QTest::keyClick(codeEdit(dialog), Qt::Key_K, Qt::ControlModifier);
    // While the pick is on, the dialog itself holds both grabs, which is why Escape is sent to the
    // dialog below and not to the code box.
    QCOMPARE(QWidget::mouseGrabber(), &dialog);
    QCOMPARE(QWidget::keyboardGrabber(), &dialog);
    QVERIFY(!codeNote(dialog)->text().isEmpty());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    // Both grabs have to be given back on cancelling; one left behind would keep input from the
    // other widgets.
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    QCOMPARE(QWidget::keyboardGrabber(), nullptr);
    QCOMPARE(sliderValues(dialog), (QList<int>{255, 255, 255}));
    // The note shown during the pick goes with it, leaving no message behind.
    QVERIFY(codeNote(dialog)->text().isEmpty());

    // The button starts it too.
    pick->click();
    QCOMPARE(QWidget::mouseGrabber(), &dialog);
    // Cancelled again before the dialog is destroyed, so the test does not end in the middle of a
    // pick.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
}

} // namespace zorvik::ui

QTEST_MAIN(zorvik::ui::ColorCodeTest)
#include "color_code_test.moc"
