/*
 * Checks the motion dialog by sending it mouse, key and input-method events, first as a lone
 * window and then opened from the main window. Widget state is read into an Inputs value and
 * compared whole with an expected one built from creationState, with or typedMarquee. Reports
 * records the dialog's signals and their order, while the main-window tests read the tag fragments
 * and the motion button's caption instead. Each test function builds its own dialog or window, so
 * nothing carries over between tests or data rows. A window has to be shown before it is clicked,
 * and the marquee option chosen before the marquee texts are typed.
 */
#include "window_test_support.h"

#include "core/motion.h"
#include "core/tag.h"
#include "desktop/twips.h"
#include "textbox/body_edit.h"
#include "windows/main_window.h"
#include "windows/motion_dialog.h"

#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include <limits>

using namespace zorvik;
using namespace zorvik::ui;
using zorvik::test::utf8;

namespace {

using test::bodyEdit;
using test::makeTagButton;
using test::motionButton;
using test::resetButton;

// These lookups use the same names as the places table and the focus orders, so renaming a control
// means changing it in all three.
QRadioButton *blinkOption(const MotionDialog &d) { return test::child<QRadioButton>(&d, "blinkOption"); }
QRadioButton *marqueeOption(const MotionDialog &d) { return test::child<QRadioButton>(&d, "marqueeOption"); }
QPushButton *okButton(const MotionDialog &d) { return test::child<QPushButton>(&d, "okButton"); }
QComboBox *directionBox(const MotionDialog &d) { return test::child<QComboBox>(&d, "directionBox"); }
QComboBox *behaviourBox(const MotionDialog &d) { return test::child<QComboBox>(&d, "behaviourBox"); }
QLabel *speedLabel(const MotionDialog &d) { return test::child<QLabel>(&d, "speedLabel"); }
QLineEdit *speedEdit(const MotionDialog &d) { return test::child<QLineEdit>(&d, "speedEdit"); }
QLabel *widthLabel(const MotionDialog &d) { return test::child<QLabel>(&d, "widthLabel"); }
QLineEdit *widthEdit(const MotionDialog &d) { return test::child<QLineEdit>(&d, "widthEdit"); }
QLabel *percentLabel(const MotionDialog &d) { return test::child<QLabel>(&d, "percentLabel"); }

// What the user can see of the dialog's inputs. The enabled flags follow the
// order the dialog switches them in: directionBox, behaviourBox, speedLabel,
// widthLabel, percentLabel, widthEdit, speedEdit.
struct Inputs {
    // Neither option is selected at creation, so both flags can be false; a test that ends with
    // both true would mean the options are not exclusive.
    bool blink = false;
    bool marquee = false;
    QString direction;
    QString behaviour;
    QString speed;
    QString width;
    // One character per control, '1' for enabled: "0000010" has only the sixth, widthEdit,
    // enabled.
    QString enabled;

    // Lets QCOMPARE check the whole state at once, so an unexpected change in a field the test was
    // not about also fails it.
    bool operator==(const Inputs &) const = default;
};

// QCOMPARE finds this overload through the argument's type and prints its result on a mismatch.
// QTest releases the text with delete[], hence the qstrdup copy.
char *toString(const Inputs &inputs)
{
    // The five strings go into one arg call, which fills their places in a single pass; a percent
    // sign followed by a digit inside a typed text is then not taken for a placeholder.
    const QString text = QStringLiteral("blink=%1 marquee=%2 direction='%3' behaviour='%4' speed='%5' width='%6' "
                                        "enabled=%7")
                             .arg(inputs.blink)
                             .arg(inputs.marquee)
                             .arg(inputs.direction, inputs.behaviour, inputs.speed, inputs.width, inputs.enabled);
    return qstrdup(text.toUtf8().constData());
}

// Reads the widgets only and changes nothing, so it can be called before and after an action to
// show what the action altered.
Inputs inputsOf(const MotionDialog &dialog)
{
    QString enabled;
    // The position in this list is the position in the enabled string. Reordering it would change
    // the meaning of the literals such as "0000010".
    for (const QWidget *input : std::initializer_list<const QWidget *>{
             directionBox(dialog), behaviourBox(dialog), speedLabel(dialog), widthLabel(dialog), percentLabel(dialog),
             widthEdit(dialog), speedEdit(dialog)})
        enabled += input->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    // For an editable combo box currentText is the text in its edit field, so typed text is seen
    // even when it matches no item.
    return {blinkOption(dialog)->isChecked(),
            marqueeOption(dialog)->isChecked(),
            directionBox(dialog)->currentText(),
            behaviourBox(dialog)->currentText(),
            speedEdit(dialog)->text(),
            widthEdit(dialog)->text(),
            enabled};
}

// The width box alone starts enabled.
Inputs creationState() { return {false, false, utf8("方向"), utf8("動き"), {}, {}, QStringLiteral("0000010")}; }

// Seven digits, one per control: the state after the marquee option, and below it the state after
// the blink option.
constexpr const char *allOn = "1111111";
constexpr const char *allOff = "0000000";

// Takes the four texts as given and overwrites the rest. with(true, false, allOff) is blink
// selected, everything disabled, and the creation texts still in place.
Inputs with(bool blink, bool marquee, const char *enabled, const Inputs &texts = creationState())
{
    Inputs inputs = texts;
    inputs.blink = blink;
    inputs.marquee = marquee;
    inputs.enabled = QString::fromLatin1(enabled);
    return inputs;
}

// Supplies texts only: both option flags stay false as in creationState, and callers set them
// through with or chosen. typedMarqueeFragments holds the tag fragments these four texts lead to.
Inputs typedMarquee()
{
    Inputs texts = creationState();
    texts.direction = utf8("→");
    texts.behaviour = utf8("往復");
    texts.speed = QStringLiteral("8");
    texts.width = QStringLiteral("60");
    return texts;
}

// What motionChosen carried, every field of it; a signal carries no enabled
// states, so those stay empty.
using Chosen = Inputs;

// Takes one recorded emission, whose first argument is the MotionInputs. The std::string fields
// are read as UTF-8, which the Japanese texts need.
Chosen chosenOf(const QList<QVariant> &emitted)
{
    const auto inputs = emitted.at(0).value<MotionInputs>();
    return {inputs.blink,
            inputs.marquee,
            QString::fromStdString(inputs.direction),
            QString::fromStdString(inputs.behaviour),
            QString::fromStdString(inputs.speed),
            QString::fromStdString(inputs.width),
            {}};
}

// The expected side for chosenOf. The enabled string is left empty on both sides, so it never
// decides the comparison.
Chosen chosen(bool blink, bool marquee, const Inputs &texts = creationState())
{
    return {blink, marquee, texts.direction, texts.behaviour, texts.speed, texts.width, {}};
}

// Everything the dialog reports, and in which order.
struct Reports {
    // The tests declare this after the dialog, so it is destroyed first and the connections end
    // while the dialog still exists.
    explicit Reports(MotionDialog &dialog)
        : chosen(&dialog, &MotionDialog::motionChosen), left(&dialog, &MotionDialog::left)
    {
        // Each spy counts its own signal and cannot tell which of the two came first, so both
        // lambdas append to one shared list.
        QObject::connect(&dialog, &MotionDialog::motionChosen, &context,
                         [this] { order << QStringLiteral("motionChosen"); });
        QObject::connect(&dialog, &MotionDialog::left, &context, [this](MotionDialog::Exit how) {
            order << (how == MotionDialog::Exit::Ok ? QStringLiteral("left(Ok)") : QStringLiteral("left(CloseBox)"));
        });
    }

    // Forgets what was recorded but keeps the connections, for tests whose preparation already
    // presses OK.
    void clear()
    {
        chosen.clear();
        left.clear();
        order.clear();
    }

    // Receiver of both lambdas, which capture this object: when it is destroyed the connections go
    // with it. Being a QObject it also keeps Reports from being copied, which would leave the
    // lambdas pointing at the first copy.
    QObject context;
    QSignalSpy chosen;
    QSignalSpy left;
    QStringList order;
};

// False if the window is not exposed in time. Exposed does not mean active, so tests that depend
// on keyboard focus also activate the dialog.
bool showAlone(MotionDialog &dialog)
{
    dialog.show();
    return QTest::qWaitForWindowExposed(&dialog);
}

// The main window has to be on screen before its buttons are clicked, so tests call this before
// openMotion.
bool showMain(MainWindow &window)
{
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

// Null, with a warning, unless the motion button opened the dialog over a
// disabled main window.
MotionDialog *openMotion(MainWindow &window)
{
    // After an OK this brings back the same dialog object with its contents; after the close box
    // it brings a new one.
    QTest::mouseClick(motionButton(window), Qt::LeftButton);
    MotionDialog *dialog = window.motionDialog();
    // The main window being disabled is part of the condition, since that is what keeps the user
    // in the dialog.
    if (!dialog || !dialog->isVisible() || window.isEnabled()) {
        qWarning("the motion button did not open the motion dialog over a disabled main window");
        return nullptr;
    }
    return dialog;
}

// On the round mark, where a click selects the option whatever its caption's width.
void clickOption(QRadioButton *option)
{
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

// Japanese text comes in through the input method as committed text; QTest's
// key clicks carry Latin-1 only.
void typeText(QLineEdit *edit, const QString &text)
{
    // Typing replaces the old text. Without this the placeholder 方向 would remain and the typed
    // arrow would be added to it.
    edit->clear();
    // Goes by UTF-16 unit. The texts used in these tests have one unit per character, so each
    // character arrives whole.
    for (QChar character : text) {
        if (character.unicode() < 0x80) {
            QTest::keyClick(edit, character.toLatin1());
            continue;
        }
        // sendEvent delivers before it returns, so the event can live on the stack and the
        // characters keep their order.
        QInputMethodEvent commit;
        commit.setCommitString(character);
        QApplication::sendEvent(edit, &commit);
    }
}

// The combo boxes are typed into through their inner line edits. The speed box must be enabled
// first, which selecting the marquee option does.
void typeTexts(const MotionDialog &dialog, const Inputs &texts)
{
    typeText(directionBox(dialog)->lineEdit(), texts.direction);
    typeText(behaviourBox(dialog)->lineEdit(), texts.behaviour);
    typeText(speedEdit(dialog), texts.speed);
    typeText(widthEdit(dialog), texts.width);
}

// The marquee chosen and its texts typed, as many tests begin.
void chooseTypedMarquee(MotionDialog &dialog)
{
    // The click has to come first: the speed box starts disabled, and a disabled widget ignores
    // key presses, so the "8" would be lost.
    clickOption(marqueeOption(dialog));
    typeTexts(dialog, typedMarquee());
}

// The main window shown and its motion dialog opened on a typed marquee; null,
// with a warning, where it did not open.
MotionDialog *openTypedMarquee(MainWindow &window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return nullptr;
    MotionDialog *dialog = openMotion(window);
    // Nothing is typed when the dialog did not open; the null goes back to the caller, which
    // checks it before use.
    if (dialog)
        chooseTypedMarquee(*dialog);
    return dialog;
}

// The seven fragments in the order make_tag places them in.
QStringList motionFragments(const MainWindow &window)
{
    // Unused fragments are empty strings, not left out, so the list has seven entries whatever the
    // effect. Blink fills only the first and the last.
    const Motion &m = window.tagState().motion;
    QStringList fragments;
    for (const std::string *fragment : {&m.open, &m.direction, &m.behaviour, &m.speed, &m.width, &m.open_end, &m.close})
        fragments << QString::fromStdString(*fragment);
    return fragments;
}

// Read by tests that set a colour first, to show that clearing the motion leaves other parts of
// the tag alone.
QString colorOf(const MainWindow &window) { return QString::fromStdString(window.tagState().color); }

// Seven null strings. QString compares null and empty as equal, so this matches seven empty
// fragments.
const QStringList noMotion(7);

// What the typedMarquee texts become: → gives right, 往復 gives alternate, 8 gives the scroll amount
// and 60 gains a percent sign. Each attribute carries its own leading space, so the fragments join
// without separators.
QStringList typedMarqueeFragments()
{
    return {
        QStringLiteral("<MARQUEE"),        QStringLiteral(" DIRECTION=right"), QStringLiteral(" BEHAVIOR=alternate"),
        QStringLiteral(" SCROLLAMOUNT=8"), QStringLiteral(" WIDTH=60%"),       QStringLiteral(">"),
        QStringLiteral("</MARQUEE>")};
}

// Null when no widget in the application has the focus.
QWidget *focusedControl()
{
    QWidget *focus = QApplication::focusWidget();
    // An editable combo box gives the focus to its line edit.
    if (focus && qobject_cast<QComboBox *>(focus->parentWidget()))
        focus = focus->parentWidget();
    return focus;
}

QString focusedName()
{
    // With no focus the walk records a question mark, so the comparison of focus orders fails
    // visibly instead of reading through a null pointer.
    const QWidget *focus = focusedControl();
    return focus ? focus->objectName() : QStringLiteral("?");
}

// Lets a data row state which options to click before any dialog exists; clickAll later turns the
// values into clicks on the real buttons.
enum class Option { Blink, Marquee };
using Clicks = QList<Option>;

// Clicks in list order, so the last entry decides the final selection. An empty list leaves the
// dialog as it is.
void clickAll(const MotionDialog &dialog, const Clicks &clicks)
{
    for (Option option : clicks)
        clickOption(option == Option::Blink ? blinkOption(dialog) : marqueeOption(dialog));
}

// Where Enter and Escape are tried: a button, an option, a combo box and both
// text boxes.
QList<QWidget *> keyTargets(const MotionDialog &dialog)
{
    // The direction and speed boxes are disabled until the marquee option is selected and could
    // not take the focus, so callers click that option first.
    return {okButton(dialog), marqueeOption(dialog), directionBox(dialog)->lineEdit(), speedEdit(dialog),
            widthEdit(dialog)};
}

// Return is the main key and Enter the keypad one; Qt reports them as different keys, so both are
// tried.
const Qt::Key enterAndEscape[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape};

// The dialog as it was drawn, in creation order.
struct Place {
    // Must equal the control's object name, as it is used both to find the control and to check
    // the creation order.
    const char *name;
    // Position and size inside the dialog in twips, passed through px before they are compared
    // with widget geometry.
    QRect twips;
    // The text shown at creation, so a combo box has its placeholder here and an edit box an empty
    // string.
    const char *caption;
    const char *tooltip;
};

// The row order is checked too: createdHiddenAsAToolWindowWithItsControls compares it with the
// dialog's child widgets. Moving a row without moving the control's creation fails that test.
const Place places[] = {
    {"blinkOption", {45, 75, 2175, 180}, "ブリンク（点滅）：NN向け", "ＩＥは対応してません"},
    {"marqueeOption", {45, 360, 2535, 180}, "マーキー（ｽｸﾛｰﾙ）：ＩＥ向け", "ネスケでは対応してません"},
    {"okButton", {2850, 90, 735, 350}, "OK", ""},
    {"directionBox", {165, 600, 735, 300}, "方向", ""},
    {"behaviourBox", {1005, 600, 855, 300}, "動き", ""},
    {"speedLabel", {1920, 645, 375, 255}, "速さ", ""},
    {"speedEdit", {2295, 600, 375, 270}, "", ""},
    {"widthLabel", {2760, 645, 255, 255}, "幅", ""},
    {"widthEdit", {2985, 600, 495, 270}, "", ""},
    {"percentLabel", {3510, 630, 255, 255}, "%", ""},
};

// Radio buttons and the OK button share the QAbstractButton case. A control of another type gives
// an empty string.
QString captionOf(const QWidget *control)
{
    if (auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentText();
    if (auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    return {};
}

// Lists the drop-down items only. A placeholder shown in the edit field does not appear, so
// directionBox gives two entries although it shows 方向.
QStringList itemsOf(const QComboBox *combo)
{
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}

} // namespace

// The macro specialises a Qt template and has to stand at global scope, which is why it follows
// the end of the unnamed namespace.
Q_DECLARE_METATYPE(Option)

class MotionDialogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // QTest runs initTestCase once before the other slots, so both calls take effect before a
        // test creates its first widget.
        ui::useProgramLook();
        ui::installAccessibilityFactory();
    }

    // The dialog alone.
    void createdHiddenAsAToolWindowWithItsControls();
    // QTest pairs slots by name: the one ending in _data fills the table, then the test runs once
    // per row. Renaming one of a pair breaks the link.
    void everyControlStandsWhereItWasDrawn_data();
    void everyControlStandsWhereItWasDrawn();
    void optionClicksSwitchTheMarqueeInputs_data();
    void optionClicksSwitchTheMarqueeInputs();
    void arrowKeysSelectTheOtherOptionAndSwitchTheInputs();
    void aClickAnywhereInAnOptionsBoxSelectsIt();
    void okReportsWhatTheControlsHoldThenLeavesAndHides_data();
    void okReportsWhatTheControlsHoldThenLeavesAndHides();
    void closeBoxReportsOnlyThatTheDialogWasLeft();
    void resetControlsLeavesTheWidthBoxAsTheLastOptionLeftIt_data();
    void resetControlsLeavesTheWidthBoxAsTheLastOptionLeftIt();
    void enterAndEscapeReportNothingAndCloseNothing();
    void combosKeepTypedTextAsTyped();
    void focusMovesInTheGivenOrder_data();
    void focusMovesInTheGivenOrder();

    // Through the main window.
    void okNamesTheEffectAndTheNextTagCarriesIt_data();
    void okNamesTheEffectAndTheNextTagCarriesIt();
    void okHidesAndKeepsSelectionsAndTexts();
    void okWithNeitherOptionEmptiesFragmentsAndKeepsTheCaption();
    void blinkAfterMarqueeKeepsTheTypedTexts();
    void closeBoxEmptiesFragmentsAndNextOpeningShowsCreationState();
    void resetBeforeFirstUseCreatesTheDialogHiddenInItsCreationState();
    void resetLeavesTheWidthBoxAsTheLastOptionLeftIt_data();
    void resetLeavesTheWidthBoxAsTheLastOptionLeftIt();
    void enterAndEscapePressNothingAndCloseNothing();
};

void MotionDialogTest::createdHiddenAsAToolWindowWithItsControls()
{
    MotionDialog dialog;
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.windowTitle(), utf8("ブリンク？マーキー？"));
    QCOMPARE(dialog.windowType(), Qt::Tool);
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Equal minimum and maximum sizes make the dialog fixed in size; the next check completes this
    // one.
    QCOMPARE(dialog.minimumSize(), QSize(px(3630), px(915)));
    QCOMPARE(dialog.maximumSize(), dialog.minimumSize());

    // Controls are created in table order, and there are no others.
    QStringList created;
    for (const Place &place : places)
        created << QString::fromLatin1(place.name);
    QStringList children;
    // children holds direct children in creation order, so the line edits inside the combo boxes
    // are not listed. The cast drops children that are not widgets.
    for (QObject *child : dialog.children()) {
        if (auto *widget = qobject_cast<QWidget *>(child))
            children << widget->objectName();
    }
    QCOMPARE(children, created);
    // findChildren searches at every depth, so this also rules out further labels nested inside
    // other controls.
    QCOMPARE(dialog.findChildren<QLabel *>(),
             (QList<QLabel *>{speedLabel(dialog), widthLabel(dialog), percentLabel(dialog)}));

    QCOMPARE(itemsOf(directionBox(dialog)), (QStringList{utf8("←"), utf8("→")}));
    QCOMPARE(itemsOf(behaviourBox(dialog)), (QStringList{utf8("往復"), utf8("連続"), utf8("止まる")}));
    QVERIFY(directionBox(dialog)->isEditable() && behaviourBox(dialog)->isEditable());
    // QLineEdit's own default limit is 32767 characters, so this holds only if the dialog raises
    // it.
    QCOMPARE(speedEdit(dialog)->maxLength(), std::numeric_limits<int>::max());
    QCOMPARE(widthEdit(dialog)->maxLength(), std::numeric_limits<int>::max());
    QVERIFY(okButton(dialog)->isEnabled());
    // In a Qt dialog Enter presses a default or auto-default button, so both must be off for Enter
    // to do nothing, as enterAndEscapeReportNothingAndCloseNothing expects.
    QVERIFY(!okButton(dialog)->isDefault() && !okButton(dialog)->autoDefault());
    QCOMPARE(inputsOf(dialog), creationState());
}

void MotionDialogTest::everyControlStandsWhereItWasDrawn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tooltip");
    // Each row is named after its control, so a failure report says which one is out of place.
    for (const Place &place : places)
        QTest::newRow(place.name) << QString::fromLatin1(place.name) << place.twips << utf8(place.caption)
                                  << utf8(place.tooltip);
}

void MotionDialogTest::everyControlStandsWhereItWasDrawn()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, caption);
    QFETCH(QString, tooltip);
    MotionDialog dialog;
    const QWidget *control = test::child<QWidget>(&dialog, qPrintable(name));
    // Each of the four numbers is converted separately, so the expected right edge is px(x) plus
    // px(width), not px of their sum.
    QCOMPARE(control->geometry(), QRect(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height())));
    QCOMPARE(captionOf(control), caption);
    QCOMPARE(control->toolTip(), tooltip);
}

void MotionDialogTest::optionClicksSwitchTheMarqueeInputs_data()
{
    QTest::addColumn<Clicks>("clicks");
    QTest::addColumn<Inputs>("expected");
    QTest::newRow("marquee") << Clicks{Option::Marquee} << with(false, true, allOn);
    // The width box is enabled at creation, so this row shows blink switching it off and not
    // merely leaving it alone.
    QTest::newRow("blink disables the width box too") << Clicks{Option::Blink} << with(true, false, allOff);
    QTest::newRow("marquee then blink") << Clicks{Option::Marquee, Option::Blink} << with(true, false, allOff);
    QTest::newRow("blink then marquee") << Clicks{Option::Blink, Option::Marquee} << with(false, true, allOn);
    // Exclusive radio buttons cannot be unselected by clicking them again, and the inputs must not
    // flip back either.
    QTest::newRow("selected option clicked again stays selected")
        << Clicks{Option::Marquee, Option::Marquee} << with(false, true, allOn);
}

void MotionDialogTest::optionClicksSwitchTheMarqueeInputs()
{
    QFETCH(Clicks, clicks);
    QFETCH(Inputs, expected);
    MotionDialog dialog;
    // Attached before the clicks, so a signal sent by merely selecting an option would be caught.
    Reports reports(dialog);
    QVERIFY(showAlone(dialog));
    clickAll(dialog, clicks);
    QCOMPARE(inputsOf(dialog), expected);
    // Choosing is not confirming.
    QCOMPARE(reports.chosen.count(), 0);
    QCOMPARE(reports.left.count(), 0);
}

void MotionDialogTest::arrowKeysSelectTheOtherOptionAndSwitchTheInputs()
{
    MotionDialog dialog;
    QVERIFY(showAlone(dialog));
    // Arrow keys move the selection by moving the focus, and only an active window has keyboard
    // focus.
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    clickOption(blinkOption(dialog));
    // Down from blink reaches marquee and Up goes back. The inputs must follow a selection made by
    // key just as they follow a click.
    QTest::keyClick(blinkOption(dialog), Qt::Key_Down);
    QCOMPARE(inputsOf(dialog), with(false, true, allOn));
    QTest::keyClick(marqueeOption(dialog), Qt::Key_Up);
    QCOMPARE(inputsOf(dialog), with(true, false, allOff));
}

void MotionDialogTest::aClickAnywhereInAnOptionsBoxSelectsIt()
{
    MotionDialog dialog;
    QVERIFY(showAlone(dialog));
    // Each option's box reaches well past its caption; its far end selects it.
    for (QRadioButton *option : {marqueeOption(dialog), blinkOption(dialog)}) {
        const QPoint end = test::visibleRightEnd(option);
        // Requires the point to lie in the option's last pixel column, so the click below really
        // tests the far end of the box.
        QVERIFY2(end.x() == option->width() - 1, qPrintable(option->objectName()));
        QTest::mouseClick(option, Qt::LeftButton, {}, end);
        QVERIFY2(option->isChecked(), qPrintable(option->objectName()));
    }
    // Blink is the last option clicked in the loop, hence blink selected and everything disabled.
    QCOMPARE(inputsOf(dialog), with(true, false, allOff));
}

void MotionDialogTest::okReportsWhatTheControlsHoldThenLeavesAndHides_data()
{
    QTest::addColumn<bool>("typeMarqueeFirst");
    QTest::addColumn<Clicks>("clicks");
    QTest::addColumn<Chosen>("expected");
    QTest::newRow("blink") << false << Clicks{Option::Blink} << chosen(true, false);
    // With nothing typed the report carries the shown texts as they are: direction 方向, behaviour
    // 動き, speed and width empty.
    QTest::newRow("marquee at once with the placeholders") << false << Clicks{Option::Marquee} << chosen(false, true);
    QTest::newRow("blink after marquee") << false << Clicks{Option::Marquee, Option::Blink} << chosen(true, false);
    // OK without a selection still reports, with both flags false; it is not silently ignored.
    QTest::newRow("neither option") << false << Clicks{} << chosen(false, false);
    QTest::newRow("typed marquee") << true << Clicks{} << chosen(false, true, typedMarquee());
    // The rows with true have already selected marquee and typed its texts, so the click list
    // holds only what follows. Disabled inputs are still reported.
    QTest::newRow("blink after a typed marquee still carries the texts")
        << true << Clicks{Option::Blink} << chosen(true, false, typedMarquee());
}

void MotionDialogTest::okReportsWhatTheControlsHoldThenLeavesAndHides()
{
    QFETCH(bool, typeMarqueeFirst);
    QFETCH(Clicks, clicks);
    QFETCH(Chosen, expected);
    MotionDialog dialog;
    Reports reports(dialog);
    QVERIFY(showAlone(dialog));
    if (typeMarqueeFirst) {
        chooseTypedMarquee(dialog);
    }
    clickAll(dialog, clicks);
    // Taken just before OK, so the last check can show that OK neither clears nor switches
    // anything.
    const Inputs before = inputsOf(dialog);

    QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    // The choice has to arrive before the notice of leaving, so a receiver of left already knows
    // the inputs.
    QCOMPARE(reports.order, (QStringList{QStringLiteral("motionChosen"), QStringLiteral("left(Ok)")}));
    QCOMPARE(reports.chosen.count(), 1);
    QCOMPARE(chosenOf(reports.chosen.at(0)), expected);
    QCOMPARE(reports.left.count(), 1);
    QCOMPARE(reports.left.at(0).at(0).value<MotionDialog::Exit>(), MotionDialog::Exit::Ok);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(inputsOf(dialog), before);
}

void MotionDialogTest::closeBoxReportsOnlyThatTheDialogWasLeft()
{
    MotionDialog dialog;
    Reports reports(dialog);
    QVERIFY(showAlone(dialog));
    chooseTypedMarquee(dialog);

    // close returns true only if the dialog accepted the close. Typed texts and a selected marquee
    // must not turn it into a confirmation.
    QVERIFY(dialog.close());
    QCOMPARE(reports.order, QStringList{QStringLiteral("left(CloseBox)")});
    QCOMPARE(reports.chosen.count(), 0);
    QCOMPARE(reports.left.count(), 1);
    QCOMPARE(reports.left.at(0).at(0).value<MotionDialog::Exit>(), MotionDialog::Exit::CloseBox);
    QVERIFY(!dialog.isVisible());
}

void MotionDialogTest::resetControlsLeavesTheWidthBoxAsTheLastOptionLeftIt_data()
{
    QTest::addColumn<bool>("used");
    QTest::addColumn<Clicks>("clicks");
    QTest::addColumn<bool>("widthEnabled");
    // A dialog never shown keeps its creation state, in which the width box is enabled.
    QTest::newRow("before any use") << false << Clicks{} << true;
    // The rows marked as used start from a typed marquee, so here the marquee is followed by
    // blink, which leaves the width box off.
    QTest::newRow("after blink") << true << Clicks{Option::Blink} << false;
    QTest::newRow("after marquee") << true << Clicks{Option::Marquee} << true;
    QTest::newRow("after marquee then blink") << true << Clicks{Option::Marquee, Option::Blink} << false;
    QTest::newRow("after blink then marquee") << true << Clicks{Option::Blink, Option::Marquee} << true;
}

void MotionDialogTest::resetControlsLeavesTheWidthBoxAsTheLastOptionLeftIt()
{
    QFETCH(bool, used);
    QFETCH(Clicks, clicks);
    QFETCH(bool, widthEnabled);
    MotionDialog dialog;
    Reports reports(dialog);
    // A used dialog is confirmed with OK, so resetControls is tried on one that is hidden but
    // still full of typed texts.
    if (used) {
        QVERIFY(showAlone(dialog));
        chooseTypedMarquee(dialog);
        clickAll(dialog, clicks);
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
    }
    // Drops the motionChosen and left that OK has just caused, so the zero counts below speak of
    // resetControls alone.
    reports.clear();

    dialog.resetControls();
    QVERIFY(!dialog.isVisible());
    // Options and texts return to the creation state, but the width box keeps its last enabled
    // state: "0000010" after marquee, "0000000" after blink.
    QCOMPARE(inputsOf(dialog), with(false, false, widthEnabled ? "0000010" : allOff));
    QCOMPARE(reports.chosen.count(), 0);
    QCOMPARE(reports.left.count(), 0);

    // The options are one group again: selecting one unselects the other.
    QVERIFY(showAlone(dialog));
    // Qt does not let the checked button of an exclusive group be unchecked unless exclusivity is
    // lifted for a moment, so a reset could leave both options selectable. Clicking both in turn
    // would show that.
    clickOption(blinkOption(dialog));
    clickOption(marqueeOption(dialog));
    QVERIFY(!blinkOption(dialog)->isChecked());
    QVERIFY(marqueeOption(dialog)->isChecked());
}

void MotionDialogTest::enterAndEscapeReportNothingAndCloseNothing()
{
    MotionDialog dialog;
    Reports reports(dialog);
    QVERIFY(showAlone(dialog));
    clickOption(marqueeOption(dialog));
    // The dialog stays open throughout, so every key is tried on every target without reopening
    // it; one closing would fail all that follows.
    for (QWidget *target : keyTargets(dialog)) {
        target->setFocus();
        for (Qt::Key key : enterAndEscape) {
            QTest::keyClick(target, key);
            QVERIFY2(dialog.isVisible(), target->metaObject()->className());
            QCOMPARE(reports.chosen.count(), 0); // OK was not pressed
            QCOMPARE(reports.left.count(), 0);
        }
    }
}

void MotionDialogTest::combosKeepTypedTextAsTyped()
{
    MotionDialog dialog;
    QVERIFY(showAlone(dialog));
    clickOption(marqueeOption(dialog));
    struct Typed {
        QComboBox *combo;
        QString text; // the start of an item, or no item at all
    };
    // 往 and 止 begin the items 往復 and 止まる, so completion would lengthen them. ↑ matches no item and
    // would tempt the box to add it.
    const Typed cases[] = {
        {behaviourBox(dialog), utf8("往")}, {behaviourBox(dialog), utf8("止")}, {directionBox(dialog), utf8("↑")}};
    for (const Typed &typed : cases) {
        const int count = typed.combo->count();
        typeText(typed.combo->lineEdit(), typed.text);
        QCOMPARE(typed.combo->currentText(), typed.text);
        // By default Return in an editable QComboBox inserts the text as a new item, so both the
        // text and the item count are checked afterwards.
        QTest::keyClick(typed.combo->lineEdit(), Qt::Key_Return);
        QCOMPARE(typed.combo->currentText(), typed.text);
        QCOMPARE(typed.combo->count(), count);
    }
}

void MotionDialogTest::focusMovesInTheGivenOrder_data()
{
    QTest::addColumn<Clicks>("clicks");
    QTest::addColumn<QStringList>("order");
    // The first name is repeated at the end to show that the ring closes: seven stops give eight
    // entries. The order differs from the creation order, so it has to be set explicitly.
    QTest::newRow("marquee inputs enabled")
        << Clicks{Option::Marquee}
        << QStringList{QStringLiteral("blinkOption"),  QStringLiteral("marqueeOption"), QStringLiteral("speedEdit"),
                       QStringLiteral("behaviourBox"), QStringLiteral("directionBox"),  QStringLiteral("okButton"),
                       QStringLiteral("widthEdit"),    QStringLiteral("blinkOption")};
    QTest::newRow("at creation the width box alone")
        << Clicks{}
        << QStringList{QStringLiteral("blinkOption"), QStringLiteral("marqueeOption"), QStringLiteral("okButton"),
                       QStringLiteral("widthEdit"), QStringLiteral("blinkOption")};
    // Disabled controls are passed over by Tab, which leaves three stops before the ring closes.
    QTest::newRow("blink skips every marquee input")
        << Clicks{Option::Blink}
        << QStringList{QStringLiteral("blinkOption"), QStringLiteral("marqueeOption"), QStringLiteral("okButton"),
                       QStringLiteral("blinkOption")};
}

void MotionDialogTest::focusMovesInTheGivenOrder()
{
    QFETCH(Clicks, clicks);
    QFETCH(QStringList, order);
    MotionDialog dialog;
    QVERIFY(showAlone(dialog));
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    clickAll(dialog, clicks);
    // The clicks leave the focus on whichever option came last, so the walk is given a fixed
    // starting point.
    blinkOption(dialog)->setFocus();
    QStringList visited{focusedName()};
    // Presses Tab one time fewer than there are names, since the start is already recorded: seven
    // presses for the eight marquee entries.
    while (visited.size() < order.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << focusedName();
    }
    QCOMPARE(visited, order);
    // Shift+Tab walks the same ring backwards, wrapping at the first control.
    QCOMPARE(test::focusWalk(int(order.size()) - 1, true), test::reversed(order));
}

void MotionDialogTest::okNamesTheEffectAndTheNextTagCarriesIt_data()
{
    QTest::addColumn<Clicks>("clicks");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tag");
    QTest::newRow("blink") << Clicks{Option::Blink} << utf8("ブリンク！")
                           << QStringLiteral("<FONT><BLINK>hi</BLINK></FONT>");
    // The placeholders 方向 and 動き and the empty speed add no attribute, while an empty width
    // becomes 100 percent.
    QTest::newRow("marquee at once carries only the default width")
        << Clicks{Option::Marquee} << utf8("マーキー！")
        << QStringLiteral("<FONT><MARQUEE WIDTH=100%>hi</MARQUEE></FONT>");
    QTest::newRow("blink after marquee") << Clicks{Option::Marquee, Option::Blink} << utf8("ブリンク！")
                                         << QStringLiteral("<FONT><BLINK>hi</BLINK></FONT>");
}

void MotionDialogTest::okNamesTheEffectAndTheNextTagCarriesIt()
{
    QFETCH(Clicks, clicks);
    QFETCH(QString, caption);
    QFETCH(QString, tag);
    MainWindow window;
    QVERIFY(showMain(window));
    MotionDialog *dialog = openMotion(window);
    QVERIFY(dialog);
    clickAll(*dialog, clicks);
    QTest::mouseClick(okButton(*dialog), Qt::LeftButton);
    // The caption changes on OK itself, before a tag is made.
    QCOMPARE(motionButton(window)->text(), caption);

    // The body is filled after OK, when the main window is enabled again and the tag button can
    // take the click.
    bodyEdit(window)->setPlainText(QStringLiteral("hi"));
    QTest::mouseClick(makeTagButton(window), Qt::LeftButton);
    QCOMPARE(window.lastTag(), tag);
}

void MotionDialogTest::okHidesAndKeepsSelectionsAndTexts()
{
    MainWindow window;
    MotionDialog *dialog = openTypedMarquee(window);
    QVERIFY(dialog);
    QTest::mouseClick(okButton(*dialog), Qt::LeftButton);

    QVERIFY(!dialog->isVisible());
    QVERIFY(window.isEnabled());
    QCOMPARE(motionButton(window)->text(), utf8("マーキー！"));
    QCOMPARE(motionFragments(window), typedMarqueeFragments());

    MotionDialog *again = openMotion(window);
    // The same object comes back, which is how the selection and the texts survive between
    // openings.
    QCOMPARE(again, dialog);
    QCOMPARE(inputsOf(*again), with(false, true, allOn, typedMarquee()));
}

void MotionDialogTest::okWithNeitherOptionEmptiesFragmentsAndKeepsTheCaption()
{
    MainWindow window;
    MotionInputs blink;
    blink.blink = true;
    // Puts an effect in place without the dialog, so the dialog opened below is new and has no
    // option selected although blink is in force.
    window.applyMotion(blink);
    window.useColor(QStringLiteral("FF0000"));
    QCOMPARE(motionFragments(window),
             (QStringList{QStringLiteral("<BLINK>"), {}, {}, {}, {}, {}, QStringLiteral("</BLINK>")}));
    QCOMPARE(motionButton(window)->text(), utf8("ブリンク！"));
    QVERIFY(showMain(window));
    MotionDialog *dialog = openMotion(window);
    QVERIFY(dialog);
    QTest::mouseClick(okButton(*dialog), Qt::LeftButton);

    // Confirming with no option removes the effect, while the colour stays and the caption keeps
    // naming blink, as the next two checks require.
    QCOMPARE(motionFragments(window), noMotion);
    QCOMPARE(colorOf(window), QStringLiteral(" COLOR=#FF0000"));
    QCOMPARE(motionButton(window)->text(), utf8("ブリンク！"));
    QVERIFY(!dialog->isVisible());
    QVERIFY(window.isEnabled());
}

void MotionDialogTest::blinkAfterMarqueeKeepsTheTypedTexts()
{
    MainWindow window;
    MotionDialog *dialog = openTypedMarquee(window);
    QVERIFY(dialog);

    clickOption(blinkOption(*dialog));
    // Blink disables the marquee inputs without emptying them, so going back to marquee shows the
    // same texts.
    QCOMPARE(inputsOf(*dialog), with(true, false, allOff, typedMarquee()));
    clickOption(marqueeOption(*dialog));
    QCOMPARE(inputsOf(*dialog), with(false, true, allOn, typedMarquee()));

    clickOption(blinkOption(*dialog));
    QTest::mouseClick(okButton(*dialog), Qt::LeftButton);
    // The kept texts must not leak into a blink tag: the five fragments between the opening and
    // closing tag stay empty.
    QCOMPARE(motionFragments(window),
             (QStringList{QStringLiteral("<BLINK>"), {}, {}, {}, {}, {}, QStringLiteral("</BLINK>")}));

    MotionDialog *again = openMotion(window);
    QVERIFY(again);
    // Nothing is typed again here, so the fragments below can only come from texts kept across OK
    // and reopening.
    clickOption(marqueeOption(*again));
    QTest::mouseClick(okButton(*again), Qt::LeftButton);
    QCOMPARE(motionFragments(window), typedMarqueeFragments());
}

void MotionDialogTest::closeBoxEmptiesFragmentsAndNextOpeningShowsCreationState()
{
    MainWindow window;
    window.useColor(QStringLiteral("00FF00"));
    QVERIFY(showMain(window));
    MotionDialog *first = openMotion(window);
    QVERIFY(first);
    clickOption(marqueeOption(*first));
    typeTexts(*first, typedMarquee());
    QTest::mouseClick(okButton(*first), Qt::LeftButton);
    QCOMPARE(motionButton(window)->text(), utf8("マーキー！"));

    // This second opening is the one that gets closed. QPointer turns null when its object is
    // deleted, which is checked below.
    QPointer<MotionDialog> closed = openMotion(window);
    QVERIFY(closed);
    closed->close();
    QVERIFY(window.isEnabled());
    QCOMPARE(motionFragments(window), noMotion);
    QCOMPARE(colorOf(window), QStringLiteral(" COLOR=#00FF00")); // not the motion dialog's
    // The effect is gone, so the button no longer names it.
    QCOMPARE(motionButton(window)->text(), utf8("ﾏｰｷｰ?ﾌﾞﾘﾝｸ?"));
    // The window gives up its pointer as soon as the dialog is closed; the object's deletion is
    // checked only after the pending deletes have run.
    QVERIFY(!window.motionDialog());
    test::flushDeletes();
    QVERIFY(closed.isNull());

    MotionDialog *fresh = openMotion(window);
    QVERIFY(fresh);
    // The first dialog held typed texts, so seeing the creation state shows that none of them
    // reached the new one.
    QCOMPARE(inputsOf(*fresh), creationState());
    clickOption(marqueeOption(*fresh));
    QTest::mouseClick(okButton(*fresh), Qt::LeftButton);
    QCOMPARE(motionFragments(window), (QStringList{QStringLiteral("<MARQUEE"),
                                                   {},
                                                   {},
                                                   {},
                                                   QStringLiteral(" WIDTH=100%"),
                                                   QStringLiteral(">"),
                                                   QStringLiteral("</MARQUEE>")}));
}

void MotionDialogTest::resetBeforeFirstUseCreatesTheDialogHiddenInItsCreationState()
{
    MainWindow window;
    QVERIFY(showMain(window));
    // Reset needs a dialog to reset, so it creates one but must not show it.
    QTest::mouseClick(resetButton(window), Qt::LeftButton);
    MotionDialog *dialog = window.motionDialog();
    QVERIFY(dialog);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(inputsOf(*dialog), creationState());

    // The opening uses the dialog that reset made and does not create a second.
    QCOMPARE(openMotion(window), dialog);
    QCOMPARE(inputsOf(*dialog), creationState());
}

void MotionDialogTest::resetLeavesTheWidthBoxAsTheLastOptionLeftIt_data()
{
    QTest::addColumn<Clicks>("clicks");
    QTest::addColumn<bool>("widthEnabled");
    QTest::newRow("after blink") << Clicks{Option::Blink} << false;
    QTest::newRow("after marquee") << Clicks{Option::Marquee} << true;
    QTest::newRow("after marquee then blink") << Clicks{Option::Marquee, Option::Blink} << false;
    // The typed marquee is already in place before these clicks, so the last entry in the list
    // decides the width box.
    QTest::newRow("after blink then marquee") << Clicks{Option::Blink, Option::Marquee} << true;
}

void MotionDialogTest::resetLeavesTheWidthBoxAsTheLastOptionLeftIt()
{
    QFETCH(Clicks, clicks);
    QFETCH(bool, widthEnabled);
    MainWindow window;
    MotionDialog *dialog = openTypedMarquee(window);
    QVERIFY(dialog);
    clickAll(*dialog, clicks);
    QTest::mouseClick(okButton(*dialog), Qt::LeftButton);

    QTest::mouseClick(resetButton(window), Qt::LeftButton);
    // Reset keeps the dialog object, unlike the close box, so the width box can carry its state
    // over.
    QCOMPARE(window.motionDialog(), dialog);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(inputsOf(*dialog), with(false, false, widthEnabled ? "0000010" : allOff));
    // The motion confirmed by OK just before is removed from the tag as well.
    QCOMPARE(motionFragments(window), noMotion);

    // The options are one group again: selecting one unselects the other.
    QCOMPARE(openMotion(window), dialog);
    clickOption(blinkOption(*dialog));
    clickOption(marqueeOption(*dialog));
    QVERIFY(!blinkOption(*dialog)->isChecked());
    QVERIFY(marqueeOption(*dialog)->isChecked());
}

void MotionDialogTest::enterAndEscapePressNothingAndCloseNothing()
{
    MainWindow window;
    QVERIFY(showMain(window));
    MotionDialog *dialog = openMotion(window);
    QVERIFY(dialog);
    clickOption(marqueeOption(*dialog));
    for (QWidget *target : keyTargets(*dialog)) {
        target->setFocus();
        for (Qt::Key key : enterAndEscape) {
            QTest::keyClick(target, key);
            QVERIFY2(dialog->isVisible(), target->metaObject()->className());
            // The main window must stay disabled while the dialog is open; enabling it here would
            // mean the key was taken as leaving.
            QVERIFY(!window.isEnabled());
            QCOMPARE(motionFragments(window), noMotion); // OK was not pressed
        }
    }
    // The caption is still the initial one, so no key confirmed the selected marquee.
    QCOMPARE(motionButton(window)->text(), utf8("ﾏｰｷｰ?ﾌﾞﾘﾝｸ?"));
}

// Creates the application object and runs the slots. The include below is needed because a class
// with Q_OBJECT is defined in a source file.
QTEST_MAIN(MotionDialogTest)
#include "motion_dialog_test.moc"
