/*
 * Tests the dialog that chooses between blinking and scrolling text, from its controls to the
 * seven fragments it leaves in window.tag for the next tag. Most tests open it through the main
 * window's comMove button, click options, type texts and compare the whole visible state with an
 * expected Inputs value. The options switch the marquee inputs on and off at once, but the
 * fragments change only on OK, on closing or on Reset. OK merely hides the dialog, so its entries
 * live on, whereas the close box discards it and the next opening builds a new one.
 */
#include "window_test_support.h"

#include "ui/frmMove.h"
#include "ui/platform.h"

#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <limits>

using namespace zorvik;
using namespace zorvik::ui;
using zorvik::test::Utf8;

namespace {

// What the user can see of the dialog's inputs. The enabled flags follow the
// order the dialog switches them in: cbxMd, cbxMb, Lab3(0), Lab3(2), Lab3(3),
// txtWidth, txtSp.
struct Inputs {
    bool blink = false;
    bool marquee = false;
    QString direction;
    QString behaviour;
    QString speed;
    QString width;
    // One digit for each input in that order, 1 for enabled: 0000010 means that only txtWidth can
    // be used.
    QString enabled;

    // Member-wise comparison lets a single QCOMPARE check the whole dialog; a field added to the
    // struct is then compared without further work.
    bool operator==(const Inputs &) const = default;
};

// QCOMPARE finds this overload through the type's namespace and prints both sides with it on
// failure. It must therefore stay in the same namespace as Inputs.
char *toString(const Inputs &inputs)
{
    const QString text = QStringLiteral("blink=%1 marquee=%2 md='%3' mb='%4' sp='%5' width='%6' enabled=%7")
                             .arg(inputs.blink)
                             .arg(inputs.marquee)
                             .arg(inputs.direction, inputs.behaviour, inputs.speed, inputs.width, inputs.enabled);
    // The caller releases the result with delete[], so it has to be a copy made by qstrdup and not
    // a pointer into the temporary byte array.
    return qstrdup(text.toUtf8().constData());
}

Inputs inputs_of(const frmMove &dialog)
{
    QString enabled;
    // The sequence fixes which digit stands for which input. Changing it means changing the
    // literal flag strings as well.
    for (const QWidget *input : std::initializer_list<const QWidget *>{
             dialog.cbxMd, dialog.cbxMb, dialog.Lab3[0], dialog.Lab3[2], dialog.Lab3[3], dialog.txtWidth,
             dialog.txtSp})
        enabled += input->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return {dialog.optBlink->isChecked(),  dialog.optMark->isChecked(), dialog.cbxMd->currentText(),
            dialog.cbxMb->currentText(),   dialog.txtSp->text(),        dialog.txtWidth->text(),
            enabled};
}

// The width box alone starts enabled.
Inputs creation_state()
{
    return {false, false, Utf8("方向"), Utf8("動き"), {}, {}, QStringLiteral("0000010")};
}

constexpr const char *kAllOn = "1111111";
constexpr const char *kAllOff = "0000000";

// Builds an expected state from the parts a click changes. The texts default to the placeholders
// and empty boxes of a new dialog; pass typed_marquee() where typed texts must have survived.
Inputs with(bool blink, bool marquee, const char *enabled, const Inputs &texts = creation_state())
{
    Inputs inputs = texts;
    inputs.blink = blink;
    inputs.marquee = marquee;
    inputs.enabled = QString::fromLatin1(enabled);
    return inputs;
}

// A failed QVERIFY would return only from this helper and let the test run on, so a window that
// does not appear ends the whole program instead.
void show_main(Tag_w &window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("the main window was never exposed");
}

// Needs an enabled main window, as the click has no effect on a disabled one. It returns the
// existing dialog if that was hidden by OK or Reset, and a new one otherwise. The reference is
// good only until the dialog is closed.
frmMove &open_motion(Tag_w &window)
{
    QTest::mouseClick(window.comMove, Qt::LeftButton);
    frmMove *dialog = window.Move_If_Any();
    if (!dialog || !dialog->isVisible() || window.isEnabled())
        qFatal("the motion button did not open the motion dialog over a disabled main window");
    return *dialog;
}

// On the round mark, where a click selects the option whatever its caption's width.
void click_option(QRadioButton *option) { QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2)); }

// Japanese text comes in through the input method as committed text; QTest's
// key clicks carry Latin-1 only.
void type_text(QLineEdit *edit, const QString &text)
{
    // Clearing first also removes a placeholder such as 方向, which is ordinary text in the edit
    // field and would otherwise stay in front of the typed text.
    edit->clear();
    for (QChar character : text) {
        // ASCII goes through real key events, anything above it through a committed input method
        // string. So 60 is two key clicks and 往復 two commits.
        if (character.unicode() < 0x80) {
            QTest::keyClick(edit, character.toLatin1());
            continue;
        }
        QInputMethodEvent commit;
        commit.setCommitString(character);
        QApplication::sendEvent(edit, &commit);
    }
}

// The marquee inputs are disabled until optMark is selected, so callers click that option first.
void type_texts(frmMove &dialog, const Inputs &texts)
{
    type_text(dialog.cbxMd->lineEdit(), texts.direction);
    type_text(dialog.cbxMb->lineEdit(), texts.behaviour);
    type_text(dialog.txtSp, texts.speed);
    type_text(dialog.txtWidth, texts.width);
}

// The entries lead to the fragments in typed_marquee_fragments(), so the two functions have to
// change together.
Inputs typed_marquee()
{
    Inputs texts = creation_state();
    texts.direction = Utf8("→");
    texts.behaviour = Utf8("往復");
    texts.speed = QStringLiteral("8");
    texts.width = QStringLiteral("60");
    return texts;
}

// ma md mb ms mw mm mz, the order Make_Tag places them in.
QStringList motion_fragments(const TagState &tag)
{
    QStringList fragments;
    // Pointers avoid copying the strings into the list; tag outlives the loop, being the caller's
    // object.
    for (const std::string *fragment : {&tag.ma, &tag.md, &tag.mb, &tag.ms, &tag.mw, &tag.mm, &tag.mz})
        fragments << QString::fromStdString(*fragment);
    return fragments;
}

// Seven null strings, one for each motion fragment. QString treats null and empty as equal, so
// this matches fragments that were emptied.
const QStringList kNoMotion(7);

QStringList typed_marquee_fragments()
{
    // The arrow → becomes right, 往復 becomes alternate, 8 is taken as it is and 60 gets a percent
    // sign. The opening tag and its > are separate fragments, which leaves room for the attributes
    // between them.
    return {QStringLiteral("<MARQUEE"),           QStringLiteral(" DIRECTION=right"), QStringLiteral(" BEHAVIOR=alternate"),
            QStringLiteral(" SCROLLAMOUNT=8"),    QStringLiteral(" WIDTH=60%"),       QStringLiteral(">"),
            QStringLiteral("</MARQUEE>")};
}

QWidget *focused_control()
{
    QWidget *focus = QApplication::focusWidget();
    // An editable combo box gives the focus to its line edit.
    if (focus && qobject_cast<QComboBox *>(focus->parentWidget()))
        focus = focus->parentWidget();
    return focus;
}

enum class Option { Blink, Marquee };
using Clicks = QList<Option>;

// Clicks in the order given, because the state of the inputs depends on the option chosen last. An
// empty list leaves the dialog as it was opened.
void click_all(frmMove &dialog, const Clicks &clicks)
{
    for (Option option : clicks)
        click_option(option == Option::Blink ? dialog.optBlink : dialog.optMark);
}

} // namespace

Q_DECLARE_METATYPE(Option)

class frmMove_test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::Use_Program_Style(); }

    void createdHiddenAsAToolWindowWithItsControls();
    void optionClicksSwitchTheMarqueeInputs_data();
    void optionClicksSwitchTheMarqueeInputs();
    void arrowKeysSelectTheOtherOptionAndSwitchTheInputs();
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
    void combosKeepTypedTextAsTyped();
    void focusMovesInTheGivenOrder_data();
    void focusMovesInTheGivenOrder();
};

// Looks at the dialog as Move() creates it, before anything was shown or clicked.
void frmMove_test::createdHiddenAsAToolWindowWithItsControls()
{
    Tag_w window;
    frmMove &dialog = window.Move();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.windowTitle(), Utf8("ブリンク？マーキー？"));
    QCOMPARE(dialog.windowType(), Qt::Tool);
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Equal minimum and maximum sizes keep the user from resizing the dialog, whose controls stand
    // at fixed places.
    QCOMPARE(dialog.minimumSize(), QSize(Px(3630), Px(915)));
    QCOMPARE(dialog.maximumSize(), dialog.minimumSize());

    // One row for each control, in the order of creation, which the check of the children below
    // relies on.
    struct Placed {
        QWidget *control;
        QRect twips;
        QString caption;
    };
    const Placed table[] = {
        {dialog.optBlink, {45, 75, 2175, 180}, Utf8("ブリンク（点滅）：NN向け")},
        {dialog.optMark, {45, 360, 2535, 180}, Utf8("マーキー（ｽｸﾛｰﾙ）：ＩＥ向け")},
        {dialog.comOk, {2850, 90, 735, 350}, QStringLiteral("OK")},
        {dialog.cbxMd, {165, 600, 735, 300}, Utf8("方向")},
        {dialog.cbxMb, {1005, 600, 855, 300}, Utf8("動き")},
        {dialog.Lab3[0], {1920, 645, 375, 255}, Utf8("速さ")},
        {dialog.txtSp, {2295, 600, 375, 270}, {}},
        {dialog.Lab3[2], {2760, 645, 255, 255}, Utf8("幅")},
        {dialog.txtWidth, {2985, 600, 495, 270}, {}},
        {dialog.Lab3[3], {3510, 630, 255, 255}, QStringLiteral("%")},
    };
    QList<QWidget *> created;
    for (const Placed &row : table) {
        const QRect &t = row.twips;
        QCOMPARE(row.control->geometry(), QRect(Px(t.x()), Px(t.y()), Px(t.width()), Px(t.height())));
        QString caption;
        if (auto *button = qobject_cast<QAbstractButton *>(row.control))
            caption = button->text();
        else if (auto *label = qobject_cast<QLabel *>(row.control))
            caption = label->text();
        else if (auto *combo = qobject_cast<QComboBox *>(row.control))
            caption = combo->currentText();
        else if (auto *edit = qobject_cast<QLineEdit *>(row.control))
            caption = edit->text();
        // The empty captions belong to the two text boxes, which start without a text; the combo
        // boxes start with a placeholder.
        QCOMPARE(caption, row.caption);
        created << row.control;
    }
    // The array has a gap at index 1, so code that goes through Lab3 must skip it.
    QCOMPARE(dialog.Lab3[1], nullptr);

    // Controls are created in table order.
    QList<QWidget *> children;
    // A QObject lists its children in the order they were added. Comparing whole lists also
    // catches a control missing from the table above, while children that are not widgets are left
    // out.
    for (QObject *child : dialog.children()) {
        if (auto *widget = qobject_cast<QWidget *>(child))
            children << widget;
    }
    QCOMPARE(children, created);

    QCOMPARE(dialog.optBlink->toolTip(), Utf8("ＩＥは対応してません"));
    QCOMPARE(dialog.optMark->toolTip(), Utf8("ネスケでは対応してません"));
    const auto items = [](const QComboBox *combo) {
        QStringList list;
        for (int i = 0; i < combo->count(); ++i)
            list << combo->itemText(i);
        return list;
    };
    QCOMPARE(items(dialog.cbxMd), (QStringList{Utf8("←"), Utf8("→")}));
    QCOMPARE(items(dialog.cbxMb), (QStringList{Utf8("往復"), Utf8("連続"), Utf8("止まる")}));
    QVERIFY(dialog.cbxMd->isEditable() && dialog.cbxMb->isEditable());
    // The usual QLineEdit limit of 32767 characters is lifted, so a long entry is not cut.
    QCOMPARE(dialog.txtSp->maxLength(), std::numeric_limits<int>::max());
    QCOMPARE(dialog.txtWidth->maxLength(), std::numeric_limits<int>::max());
    QVERIFY(dialog.comOk->isEnabled());
    QVERIFY(!dialog.comOk->isDefault() && !dialog.comOk->autoDefault());
    QCOMPARE(inputs_of(dialog), creation_state());
}

// The rows cover each option from the start, both changes between them and a repeated click. The
// last one matters because a plain check box would switch itself off.
void frmMove_test::optionClicksSwitchTheMarqueeInputs_data()
{
    QTest::addColumn<Clicks>("clicks");
    QTest::addColumn<Inputs>("expected");
    QTest::newRow("marquee") << Clicks{Option::Marquee} << with(false, true, kAllOn);
    // The width box is the one input enabled at creation, so only this row shows that blink
    // switches it off and does not just leave the others alone.
    QTest::newRow("blink disables the width box too") << Clicks{Option::Blink} << with(true, false, kAllOff);
    QTest::newRow("marquee then blink") << Clicks{Option::Marquee, Option::Blink} << with(true, false, kAllOff);
    QTest::newRow("blink then marquee") << Clicks{Option::Blink, Option::Marquee} << with(false, true, kAllOn);
    QTest::newRow("selected option clicked again stays selected")
        << Clicks{Option::Marquee, Option::Marquee} << with(false, true, kAllOn);
}

void frmMove_test::optionClicksSwitchTheMarqueeInputs()
{
    QFETCH(Clicks, clicks);
    QFETCH(Inputs, expected);
    Tag_w window;
    show_main(window);
    frmMove &dialog = open_motion(window);
    click_all(dialog, clicks);
    QCOMPARE(inputs_of(dialog), expected);
}

// The arrow keys select the neighbouring option without a mouse click. The inputs have to follow
// then too, so the switching must not hang on mouse input alone.
void frmMove_test::arrowKeysSelectTheOtherOptionAndSwitchTheInputs()
{
    Tag_w window;
    show_main(window);
    frmMove &dialog = open_motion(window);
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // The click selects blink and gives it the focus, so the Down key has an option to start from.
    click_option(dialog.optBlink);
    QTest::keyClick(dialog.optBlink, Qt::Key_Down);
    QCOMPARE(inputs_of(dialog), with(false, true, kAllOn));
    QTest::keyClick(dialog.optMark, Qt::Key_Up);
    QCOMPARE(inputs_of(dialog), with(true, false, kAllOff));
}

// Compares the complete tag, so a marquee fragment left over after a change to blink would show
// up.
void frmMove_test::okNamesTheEffectAndTheNextTagCarriesIt_data()
{
    QTest::addColumn<Clicks>("clicks");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tag");
    QTest::newRow("blink") << Clicks{Option::Blink} << Utf8("ブリンク！")
                           << QStringLiteral("<FONT><BLINK>hi</BLINK></FONT>");
    // Nothing was typed here: the placeholders in the direction and behaviour boxes and the empty
    // speed give no attribute, while an empty width turns into 100%.
    QTest::newRow("marquee at once carries only the default width")
        << Clicks{Option::Marquee} << Utf8("マーキー！") << QStringLiteral("<FONT><MARQUEE WIDTH=100%>hi</MARQUEE></FONT>");
    QTest::newRow("blink after marquee") << Clicks{Option::Marquee, Option::Blink} << Utf8("ブリンク！")
                                         << QStringLiteral("<FONT><BLINK>hi</BLINK></FONT>");
}

void frmMove_test::okNamesTheEffectAndTheNextTagCarriesIt()
{
    QFETCH(Clicks, clicks);
    QFETCH(QString, caption);
    QFETCH(QString, tag);
    Tag_w window;
    show_main(window);
    frmMove &dialog = open_motion(window);
    click_all(dialog, clicks);
    QTest::mouseClick(dialog.comOk, Qt::LeftButton);
    QCOMPARE(window.comMove->text(), caption);

    // The body is set after OK, and only Com1 joins it with the fragments that the dialog stored.
    window.Txt1->setPlainText(QStringLiteral("hi"));
    QTest::mouseClick(window.Com1, Qt::LeftButton);
    QCOMPARE(window.Txt2, tag);
}

// OK hides the dialog without discarding it, so opening it again shows the same object with its
// option and texts.
void frmMove_test::okHidesAndKeepsSelectionsAndTexts()
{
    Tag_w window;
    show_main(window);
    frmMove &dialog = open_motion(window);
    click_option(dialog.optMark);
    type_texts(dialog, typed_marquee());
    QTest::mouseClick(dialog.comOk, Qt::LeftButton);

    QVERIFY(!dialog.isVisible());
    QVERIFY(window.isEnabled());
    QCOMPARE(window.comMove->text(), Utf8("マーキー！"));
    QCOMPARE(motion_fragments(window.tag), typed_marquee_fragments());

    frmMove &again = open_motion(window);
    // Comparing addresses tells a kept dialog from a new one that was merely filled with the same
    // texts.
    QCOMPARE(&again, &dialog);
    QCOMPARE(inputs_of(again), with(false, true, kAllOn, typed_marquee()));
}

// The fragments and the caption are set by hand, as if an effect had been chosen earlier. OK
// without an option removes the effect but leaves the button's caption alone; the colour fragment
// belongs to the other dialog and must stay.
void frmMove_test::okWithNeitherOptionEmptiesFragmentsAndKeepsTheCaption()
{
    Tag_w window;
    window.tag.ma = "<BLINK>";
    window.tag.mz = "</BLINK>";
    window.tag.fc = " COLOR=#FF0000";
    window.comMove->setText(Utf8("ブリンク！"));
    show_main(window);
    frmMove &dialog = open_motion(window);
    QTest::mouseClick(dialog.comOk, Qt::LeftButton);

    QCOMPARE(motion_fragments(window.tag), kNoMotion);
    QCOMPARE(window.tag.fc, " COLOR=#FF0000");
    QCOMPARE(window.comMove->text(), Utf8("ブリンク！"));
    QVERIFY(!dialog.isVisible());
    QVERIFY(window.isEnabled());
}

// Blink only disables the marquee inputs and does not clear them, so returning to marquee brings
// back what was typed.
void frmMove_test::blinkAfterMarqueeKeepsTheTypedTexts()
{
    Tag_w window;
    show_main(window);
    frmMove &dialog = open_motion(window);
    click_option(dialog.optMark);
    type_texts(dialog, typed_marquee());

    click_option(dialog.optBlink);
    QCOMPARE(inputs_of(dialog), with(true, false, kAllOff, typed_marquee()));
    click_option(dialog.optMark);
    QCOMPARE(inputs_of(dialog), with(false, true, kAllOn, typed_marquee()));

    click_option(dialog.optBlink);
    QTest::mouseClick(dialog.comOk, Qt::LeftButton);
    // The typed texts are still in the disabled boxes, yet none may reach the fragments: blink
    // uses just the first and the last of the seven.
    QCOMPARE(motion_fragments(window.tag),
             (QStringList{QStringLiteral("<BLINK>"), {}, {}, {}, {}, {}, QStringLiteral("</BLINK>")}));

    // OK left the dialog alive, so dialog still refers to the one opened again here. Without any
    // new typing the full marquee comes back.
    click_option(open_motion(window).optMark);
    QTest::mouseClick(dialog.comOk, Qt::LeftButton);
    QCOMPARE(motion_fragments(window.tag), typed_marquee_fragments());
}

// Unlike OK, the close box withdraws an effect that was already accepted and throws the dialog
// away with its texts.
void frmMove_test::closeBoxEmptiesFragmentsAndNextOpeningShowsCreationState()
{
    Tag_w window;
    window.tag.fc = " COLOR=#00FF00";
    show_main(window);
    frmMove &first = open_motion(window);
    click_option(first.optMark);
    type_texts(first, typed_marquee());
    QTest::mouseClick(first.comOk, Qt::LeftButton);
    QCOMPARE(window.comMove->text(), Utf8("マーキー！"));

    // This is the same object as first, opened again. Once the pending deletions have run, neither
    // name may be used to reach it.
    QPointer<frmMove> closed = &open_motion(window);
    closed->close();
    QVERIFY(window.isEnabled());
    QCOMPARE(motion_fragments(window.tag), kNoMotion);
    QCOMPARE(window.tag.fc, " COLOR=#00FF00"); // not the motion dialog's
    // The effect is gone, so the button no longer names it.
    QCOMPARE(window.comMove->text(), Utf8("ﾏｰｷｰ?ﾌﾞﾘﾝｸ?"));
    // The main window forgets the dialog at once, although the object is deleted later. An opening
    // in between can therefore not bring the closed one back.
    QVERIFY(!window.Move_If_Any());
    test::Flush_Deletes();
    QVERIFY(closed.isNull());

    frmMove &fresh = open_motion(window);
    QCOMPARE(inputs_of(fresh), creation_state());
    click_option(fresh.optMark);
    QTest::mouseClick(fresh.comOk, Qt::LeftButton);
    // The new dialog shows no trace of the old entries: just the default width appears, not the 60
    // typed before.
    QCOMPARE(motion_fragments(window.tag),
             (QStringList{QStringLiteral("<MARQUEE"), {}, {}, {}, QStringLiteral(" WIDTH=100%"),
                          QStringLiteral(">"), QStringLiteral("</MARQUEE>")}));
}

// Reset creates the dialog if there is none, but must not apply to it anything that differs from a
// newly created one.
void frmMove_test::resetBeforeFirstUseCreatesTheDialogHiddenInItsCreationState()
{
    Tag_w window;
    show_main(window);
    QTest::mouseClick(window.Reset, Qt::LeftButton);
    frmMove *dialog = window.Move_If_Any();
    QVERIFY(dialog);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(inputs_of(*dialog), creation_state());

    // Opening must show the dialog Reset made. A second one would look the same, so the address is
    // compared.
    QCOMPARE(&open_motion(window), dialog);
    QCOMPARE(inputs_of(*dialog), creation_state());
}

// The rows differ in the option clicked last, since that alone decides the width box's state after
// Reset.
void frmMove_test::resetLeavesTheWidthBoxAsTheLastOptionLeftIt_data()
{
    QTest::addColumn<Clicks>("clicks");
    QTest::addColumn<bool>("widthEnabled");
    QTest::newRow("after blink") << Clicks{Option::Blink} << false;
    QTest::newRow("after marquee") << Clicks{Option::Marquee} << true;
    QTest::newRow("after marquee then blink") << Clicks{Option::Marquee, Option::Blink} << false;
    QTest::newRow("after blink then marquee") << Clicks{Option::Blink, Option::Marquee} << true;
}

// Reset unselects both options, empties the texts and disables the marquee inputs, but does not
// touch the width box. That box stays usable after marquee and stays disabled after blink.
void frmMove_test::resetLeavesTheWidthBoxAsTheLastOptionLeftIt()
{
    QFETCH(Clicks, clicks);
    QFETCH(bool, widthEnabled);
    Tag_w window;
    show_main(window);
    frmMove &dialog = open_motion(window);
    // Texts are typed before the row's clicks, so that Reset has something to clear in the rows
    // ending with blink too.
    click_option(dialog.optMark);
    type_texts(dialog, typed_marquee());
    click_all(dialog, clicks);
    QTest::mouseClick(dialog.comOk, Qt::LeftButton);

    QTest::mouseClick(window.Reset, Qt::LeftButton);
    QCOMPARE(window.Move_If_Any(), &dialog);
    QVERIFY(!dialog.isVisible());
    // After marquee the flags go from 1111111 to 0000010, after blink they stay at 0000000. The
    // texts are those of a new dialog in both cases.
    QCOMPARE(inputs_of(dialog), with(false, false, widthEnabled ? "0000010" : kAllOff));
    QCOMPARE(motion_fragments(window.tag), kNoMotion);

    // The options are one group again: selecting one unselects the other.
    open_motion(window);
    click_option(dialog.optBlink);
    click_option(dialog.optMark);
    QVERIFY(!dialog.optBlink->isChecked());
    QVERIFY(dialog.optMark->isChecked());
}

// Qt dialogs often take Enter as their default button and Escape as cancel. Here neither key may
// do anything, whichever control has the focus.
void frmMove_test::enterAndEscapePressNothingAndCloseNothing()
{
    Tag_w window;
    show_main(window);
    frmMove &dialog = open_motion(window);
    // Selecting marquee enables the inputs, without which they could not take the focus. It also
    // means that an unwanted OK would write fragments and be noticed.
    click_option(dialog.optMark);
    QWidget *const targets[] = {dialog.comOk, dialog.optMark, dialog.cbxMd->lineEdit(), dialog.txtSp,
                                dialog.txtWidth};
    for (QWidget *target : targets) {
        target->setFocus();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(target, key);
            // The message names the class of the control that had the focus, as the loop alone
            // would not tell which one failed.
            QVERIFY2(dialog.isVisible(), target->metaObject()->className());
            QVERIFY(!window.isEnabled());
            QCOMPARE(motion_fragments(window.tag), kNoMotion); // OK was not pressed
        }
    }
    QCOMPARE(window.comMove->text(), Utf8("ﾏｰｷｰ?ﾌﾞﾘﾝｸ?"));
}

// A text that begins like an item must not be completed to it, and one that matches no item must
// neither be refused nor added to the list.
void frmMove_test::combosKeepTypedTextAsTyped()
{
    Tag_w window;
    show_main(window);
    frmMove &dialog = open_motion(window);
    click_option(dialog.optMark);
    struct Typed {
        QComboBox *combo;
        QString text; // the start of an item, or no item at all
    };
    // 往 begins 往復 and 止 begins 止まる, while ↑ is not among the directions.
    const Typed cases[] = {{dialog.cbxMb, Utf8("往")}, {dialog.cbxMb, Utf8("止")}, {dialog.cbxMd, Utf8("↑")}};
    for (const Typed &typed : cases) {
        const int count = typed.combo->count();
        type_text(typed.combo->lineEdit(), typed.text);
        QCOMPARE(typed.combo->currentText(), typed.text);
        QTest::keyClick(typed.combo->lineEdit(), Qt::Key_Return);
        QCOMPARE(typed.combo->currentText(), typed.text);
        QCOMPARE(typed.combo->count(), count);
    }
}

// Tab passes over disabled inputs, so the same order is checked in three states. Each list ends
// with optBlink again to show that the ring closes.
void frmMove_test::focusMovesInTheGivenOrder_data()
{
    QTest::addColumn<Clicks>("clicks");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("marquee inputs enabled")
        << Clicks{Option::Marquee}
        << QStringList{QStringLiteral("optBlink"), QStringLiteral("optMark"), QStringLiteral("txtSp"),
                       QStringLiteral("cbxMb"),    QStringLiteral("cbxMd"),   QStringLiteral("comOk"),
                       QStringLiteral("txtWidth"), QStringLiteral("optBlink")};
    // With no option clicked, txtWidth is the only marquee input reachable, and it still comes
    // after comOk.
    QTest::newRow("at creation the width box alone")
        << Clicks{}
        << QStringList{QStringLiteral("optBlink"), QStringLiteral("optMark"), QStringLiteral("comOk"),
                       QStringLiteral("txtWidth"), QStringLiteral("optBlink")};
    QTest::newRow("blink skips every marquee input")
        << Clicks{Option::Blink}
        << QStringList{QStringLiteral("optBlink"), QStringLiteral("optMark"), QStringLiteral("comOk"),
                       QStringLiteral("optBlink")};
}

// Records the names of the controls Tab reaches and compares the whole list, so a failure shows
// where the order parts from the expected one.
void frmMove_test::focusMovesInTheGivenOrder()
{
    QFETCH(Clicks, clicks);
    QFETCH(QStringList, order);
    Tag_w window;
    show_main(window);
    frmMove &dialog = open_motion(window);
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    click_all(dialog, clicks);
    const QHash<QWidget *, QString> names = {
        {dialog.optBlink, QStringLiteral("optBlink")}, {dialog.optMark, QStringLiteral("optMark")},
        {dialog.txtSp, QStringLiteral("txtSp")},       {dialog.cbxMb, QStringLiteral("cbxMb")},
        {dialog.cbxMd, QStringLiteral("cbxMd")},       {dialog.comOk, QStringLiteral("comOk")},
        {dialog.txtWidth, QStringLiteral("txtWidth")},
    };
    dialog.optBlink->setFocus();
    // A control outside the table is recorded as a question mark, so it fails the comparison
    // instead of being passed over.
    QStringList visited{names.value(focused_control(), QStringLiteral("?"))};
    // Bounded by the length of the expected list, so the loop ends even if the focus gets stuck; a
    // list of eight names takes seven Tab presses.
    while (visited.size() < order.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << names.value(focused_control(), QStringLiteral("?"));
    }
    QCOMPARE(visited, order);
}

QTEST_MAIN(frmMove_test)
#include "frmMove_test.moc"
