/*
 * Drives ColorDialog with synthetic clicks, keys and slider values, and compares what it draws,
 * how wide it is and which signals it sends with the expected results. The first group of tests
 * owns a bare dialog and reads its signals through Reports, which keeps them in the order sent.
 * The second group opens the dialog from a MainWindow and looks at the effect there: the colour
 * fragment, the colour button and whether the window is enabled. Both groups share the row
 * functions for mixes, reopening and keys, so the two levels are held to the same cases. Sending
 * the mix also leaves the dialog, so helpers that read the mixer's code change state and come
 * after the checks they would disturb.
 */
#include "window_test_support.h"

#include "core/color.h"
#include "desktop/twips.h"
#include "desktop/window_geometry.h"
#include "windows/color_button.h"
#include "windows/color_dialog.h"
#include "windows/main_window.h"
#include "windows/picture_box.h"
#include "windows/qt_colors.h"

#include <QFrame>
#include <QLabel>
#include <QMetaEnum>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>

#include <algorithm>
#include <array>
#include <utility>

using namespace zorvik;
using namespace zorvik::ui;
using Exit = ColorDialog::Exit;

// QtTest runs each private slot as a test, and a slot named like a test with _data added supplies
// that test's rows. The two names have to be changed together, or the test runs without its rows
// and every QFETCH in it fails.
class ColorDialogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first test, so every widget made later gets the same look. Label size
    // hints, scroll bar parts and colours compared below all depend on the look in force.
    void initTestCase()
    {
        ui::useProgramLook();
        ui::installAccessibilityFactory();
    }

    // The dialog on its own.
    void aNewDialogIsAHiddenToolWindowWithOnlyACloseBox();
    void controlsStandAtTheirPlaces_data();
    void controlsStandAtTheirPlaces();
    void swatchesFollowThePaletteAndReportTheirCodeAtOnce();
    void separatorIsTwoPixelsOfWindowText();
    void focusMovesInTheGivenOrder();
    void eachWayOutReportsWhatWasChosenAndThenThatItWasLeft_data();
    void eachWayOutReportsWhatWasChosenAndThenThatItWasLeft();
    void okOnANewDialogReportsBlackForTheButtonAndNoColor();
    void mixerFollowsTheSliders_data();
    void mixerFollowsTheSliders();
    void makeWidensAndResetNarrowsKeepingTheMixerUsable();
    void showingRestoresTheCompactFormOnlyAfterMixing_data();
    void showingRestoresTheCompactFormOnlyAfterMixing();
    void resetControlsRestoresTheStateOfANewDialog();
    void closeBoxReportsOnlyThatItWasLeftAndResetsNothing();
    void enterAndEscapePressNoButton_data();
    void enterAndEscapePressNoButton();
    void slidersStepByOneOnArrowsAndTenInTheTrough();
    void sliderKeysFollowThePlatformScrollBar_data();
    void sliderKeysFollowThePlatformScrollBar();
    void noChangeEventWhileTheThumbIsDragged();

    // The dialog as the main window opens and applies it.
    void openingFitsTheCompactWidthToTheFrame();
    void swatchesSetTheMainWindowsColourAtOnceAndTheCloseBoxKeepsIt();
    void aSwatchInTheMixingFormSetsTheMainWindowsColourAtOnce();
    void waysOutEnableTheMainWindow_data();
    void waysOutEnableTheMainWindow();
    void okOnANewDialogPaintsBlackAndKeepsTheFragment();
    void mixedColourReachesTheMainWindowOnlyWhenUsed_data();
    void mixedColourReachesTheMainWindowOnlyWhenUsed();
    void openingRestoresTheCompactFormOnlyAfterMixing_data();
    void openingRestoresTheCompactFormOnlyAfterMixing();
    void resetFromTheMainWindowReachesTheDialog();
    void closeBoxDiscardsAndTheNextOpeningStartsAfresh();
    void keysInTheDialogLeaveTheMainWindowAsItWas_data();
    void keysInTheDialogLeaveTheMainWindowAsItWas();
};

namespace {

using test::colorButton;
using test::scrollBarPart;

// The dialog's controls, by object name.
template <class T>
T *part(const ColorDialog &dialog, const char *name)
{
    // Looks the control up by object name, so renaming an object in the dialog means changing the
    // string in these helpers and in the data rows too.
    return test::child<T>(&dialog, name);
}

QPushButton *okButton(const ColorDialog &dialog) { return part<QPushButton>(dialog, "okButton"); }
QPushButton *noColorButton(const ColorDialog &dialog) { return part<QPushButton>(dialog, "noColorButton"); }
QPushButton *makeColorButton(const ColorDialog &dialog) { return part<QPushButton>(dialog, "makeColorButton"); }
QPushButton *mixerResetButton(const ColorDialog &dialog) { return part<QPushButton>(dialog, "mixerResetButton"); }
QPushButton *useMixedButton(const ColorDialog &dialog) { return part<QPushButton>(dialog, "useMixedButton"); }
QLabel *chosenLabel(const ColorDialog &dialog) { return part<QLabel>(dialog, "chosenLabel"); }
QLabel *lowLabel(const ColorDialog &dialog) { return part<QLabel>(dialog, "lowLabel"); }
QLabel *highLabel(const ColorDialog &dialog) { return part<QLabel>(dialog, "highLabel"); }
QLabel *mixedLabel(const ColorDialog &dialog) { return part<QLabel>(dialog, "mixedLabel"); }
PictureBox *chosenColor(const ColorDialog &dialog) { return part<PictureBox>(dialog, "chosenColor"); }
PictureBox *preview(const ColorDialog &dialog) { return part<PictureBox>(dialog, "preview"); }
QFrame *separator(const ColorDialog &dialog) { return part<QFrame>(dialog, "separator"); }

PictureBox *swatch(const ColorDialog &dialog, int index)
{
    // The name is kept in a local because constData() points into it and must stay valid through
    // the lookup. Index 11 gives "swatch11"; the index is the position in zorvik::palette.
    const QByteArray name = "swatch" + QByteArray::number(index);
    return part<PictureBox>(dialog, name.constData());
}

// Red, green, blue.
QScrollBar *slider(const ColorDialog &dialog, std::size_t index)
{
    // The index order 0, 1, 2 is the same here and in strip(), and it matches the order of the
    // components in a colour code. An index above 2 makes at() throw instead of reading past the
    // array.
    static constexpr std::array names = {"redSlider", "greenSlider", "blueSlider"};
    return part<QScrollBar>(dialog, names.at(index));
}

PictureBox *strip(const ColorDialog &dialog, std::size_t index)
{
    static constexpr std::array names = {"redStrip", "greenStrip", "blueStrip"};
    return part<PictureBox>(dialog, names.at(index));
}

std::array<QScrollBar *, 3> sliders(const ColorDialog &dialog)
{
    return {slider(dialog, 0), slider(dialog, 1), slider(dialog, 2)};
}

// What lies right of the separator, and the separator itself.
QList<QWidget *> mixerParts(const ColorDialog &dialog)
{
    // expectCompactForm() requires everything listed here to lie outside the compact client area
    // and every other direct child to lie inside it. A control added to the mixer side therefore
    // has to be added to this list as well.
    return {separator(dialog), strip(dialog, 0), strip(dialog, 1), strip(dialog, 2), lowLabel(dialog),
            slider(dialog, 0), slider(dialog, 1), slider(dialog, 2), highLabel(dialog), mixedLabel(dialog),
            preview(dialog), mixerResetButton(dialog), useMixedButton(dialog),
            // Beside the mixer: its colour by code or from the screen.
            test::child<QWidget>(&dialog, "codeEdit"), test::child<QWidget>(&dialog, "codeNote"),
            test::child<QWidget>(&dialog, "pickButton")};
}

QColor rgb(int r, int g, int b) { return toQColor(pack_color(r, g, b)); }

// A colour that no swatch, mix or reset in these tests produces. If the colour button still shows
// it after the dialog is left, the button was not painted in between.
const QColor faceBefore = rgb(1, 2, 3);

// Converts position and size separately, as the expected places are given. With rounding, px(left)
// + px(width) can differ by a pixel from px(left + width), so adding first would not be the same
// check.
QRect twipsRect(int left, int top, int width, int height) { return QRect(px(left), px(top), px(width), px(height)); }

// Shown on its own; the dialog fits itself to its frame once the window
// manager has framed it.
bool showAlone(ColorDialog &dialog)
{
    dialog.show();
    // Waiting matters because the frame margins are known only after the window manager has framed
    // the window, and the width checks read those margins. Callers must test the result before
    // going on.
    return QTest::qWaitForWindowExposed(&dialog);
}

// Shown on its own with the mixer open, as many tests begin.
bool showMixing(ColorDialog &dialog)
{
    if (!showAlone(dialog))
        return false;
    // The click is handled before mouseClick() returns, so the wide form is in place when this
    // function reports success.
    QTest::mouseClick(makeColorButton(dialog), Qt::LeftButton);
    return true;
}

// The mixer's code, as "この色にする" reports it. Leaving hides the dialog, so
// one that was shown is shown again, with its form and mixer as they were.
QString mixedCode(ColorDialog &dialog)
{
    // Read before the click, because afterwards the dialog is hidden in either case. A dialog that
    // was hidden to begin with stays hidden.
    const bool shown = dialog.isVisible();
    QSignalSpy chosen(&dialog, &ColorDialog::colorChosen);
    // click() acts on the button directly and needs no visible window, so the code can also be
    // read from a hidden dialog. It sends the full set of signals for this way out, so a Reports
    // that is alive at this moment logs them too.
    useMixedButton(dialog)->click();
    if (shown)
        dialog.show();
    // A wrong number of signals comes back as text such as "reported 0 times". That can never
    // equal a six-digit code, so the caller's QCOMPARE fails and prints the reason.
    if (chosen.count() != 1)
        return QStringLiteral("reported %1 times").arg(chosen.count());
    return chosen.first().first().toString();
}

// Everything the dialog reports, in the order it reports it, each as
// "signal(value)".
class Reports {
public:
    explicit Reports(ColorDialog &dialog)
        : chosen_(&dialog, &ColorDialog::colorChosen), cleared_(&dialog, &ColorDialog::colorCleared),
          buttonColor_(&dialog, &ColorDialog::buttonColorChosen), left_(&dialog, &ColorDialog::left)
    {
        // context_ is the receiver of these connections, so they end when the Reports object does,
        // even though the dialog lives on. The swatch test relies on this, as it makes a new
        // Reports for each swatch on the same dialog.
        QObject::connect(&dialog, &ColorDialog::colorChosen, &context_, [this] { order_.append(&chosen_); });
        QObject::connect(&dialog, &ColorDialog::colorCleared, &context_, [this] { order_.append(&cleared_); });
        QObject::connect(&dialog, &ColorDialog::buttonColorChosen, &context_, [this] { order_.append(&buttonColor_); });
        QObject::connect(&dialog, &ColorDialog::left, &context_, [this] { order_.append(&left_); });
    }

    // Each spy's records, taken in the order the signals came.
    QStringList log() const
    {
        QStringList log;
        // One read position per spy. For the order chosen, chosen, left, the loop reads records 0
        // and 1 of the first spy and then record 0 of the fourth.
        qsizetype next[4] = {};
        const QSignalSpy *spies[4] = {&chosen_, &cleared_, &buttonColor_, &left_};
        for (const QSignalSpy *spy : order_) {
            // The pointer's distance from the start of the array gives the index, 0 to 3. order_
            // receives only the addresses of these four members, so the search always finds one.
            const std::size_t which = std::size_t(std::find(spies, spies + 4, spy) - spies);
            const qsizetype record = next[which]++;
            // Guards the at() call below. The log collected so far is returned with a marker, so a
            // mismatch shows up as a failed comparison and not as an out-of-range access.
            if (record >= spy->count())
                return log << QStringLiteral("(a signal its spy did not record)");
            const QList<QVariant> &arguments = spy->at(record);
            if (spy == &chosen_)
                log << chosen(arguments.at(0).toString());
            else if (spy == &cleared_)
                log << cleared();
            else if (spy == &buttonColor_)
                log << buttonColor(arguments.at(0).value<QColor>());
            else
                log << leftBy(arguments.at(0).value<Exit>());
        }
        // The opposite check to the one in the loop: a spy that holds more records than order_ has
        // entries would otherwise go unnoticed, because the loop is driven by order_ alone.
        if (order_.size() != chosen_.count() + cleared_.count() + buttonColor_.count() + left_.count())
            log << QStringLiteral("(a record with no signal)");
        return log;
    }

    static QString chosen(const QString &code) { return QStringLiteral("colorChosen(%1)").arg(code); }
    static QString cleared() { return QStringLiteral("colorCleared()"); }
    static QString buttonColor(const QColor &color)
    {
        // QColor::name() gives the form "#rrggbb" in lower case, so orange reads
        // buttonColorChosen(#ff8000). Codes in colorChosen are logged exactly as sent, without a
        // number sign.
        return QStringLiteral("buttonColorChosen(%1)").arg(color.name());
    }
    static QString leftBy(Exit how)
    {
        // Takes the enumerator's own name from the meta-object, so Exit::UseMixed reads
        // left(UseMixed). This needs Exit to be registered with Qt's meta-object system.
        return QStringLiteral("left(%1)").arg(QLatin1String(QMetaEnum::fromType<Exit>().valueToKey(int(how))));
    }

private:
    // Members are destroyed in reverse order, so context_ goes first and cuts the connections
    // while order_ and the spies they write to still exist. Keep context_ last.
    QSignalSpy chosen_, cleared_, buttonColor_, left_;
    QList<const QSignalSpy *> order_;
    QObject context_;
};

QString chosen(const char *code) { return Reports::chosen(QLatin1String(code)); }
QString cleared() { return Reports::cleared(); }
QString buttonColor(const QColor &color) { return Reports::buttonColor(color); }
QString leftBy(Exit how) { return Reports::leftBy(how); }

// The ways out the window tests take; "this" and "mix-no" first make a colour
// with one slider moved.
void leaveBy(ColorDialog &dialog, const QString &way, std::size_t sliderIndex, int value)
{
    if (way == QLatin1String("ok")) {
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    } else if (way == QLatin1String("no")) {
        QTest::mouseClick(noColorButton(dialog), Qt::LeftButton);
    } else if (way == QLatin1String("close")) {
        dialog.close();
    } else {
        QTest::mouseClick(makeColorButton(dialog), Qt::LeftButton);
        // setValue() moves the slider without a drag and sends valueChanged at once, so the mixer
        // has the new component before the next click.
        slider(dialog, sliderIndex)->setValue(value);
        QTest::mouseClick(way == QLatin1String("this") ? useMixedButton(dialog) : noColorButton(dialog),
                          Qt::LeftButton);
    }
}

// The dialog's inside is the designed width whatever the frame, and the
// frame comes on top of it.
void expectClientWidth(const QWidget *dialog, int width)
{
    // The inside is compared in pixels and the outside in twips. The outer width is built from the
    // actual pixel width converted back, not from the designed width, because a design width that
    // is no whole number of pixels would not come back unchanged.
    QCOMPARE(dialog->width(), px(width));
    const QMargins frame = frameTwips(dialog);
    QCOMPARE(outerGeometry(dialog).width, twips(dialog->width()) + frame.left() + frame.right());
}

// The compact form, as every opening and both resets leave it, and what the
// compact width cuts off.
void expectCompactForm(const ColorDialog &dialog)
{
    QCOMPARE(dialog.formWidth(), ColorDialog::compactWidth);
    expectClientWidth(&dialog, ColorDialog::compactWidth);
    QVERIFY(okButton(dialog)->isEnabled() && makeColorButton(dialog)->isEnabled() && chosenLabel(dialog)->isEnabled());
    QCOMPARE(chosenColor(dialog)->fill(), QColor(Qt::black));
    const QList<QWidget *> mixer = mixerParts(dialog);
    for (QWidget *part : mixer)
        QVERIFY(part->isEnabled());
    // The separator and everything right of it lie beyond the client area,
    // once any frame takes its share of the outer width.
    QVERIFY(frameTwips(&dialog).left() > 0);
    // Coordinates are relative to the client area and start at 0, so the first hidden column is x
    // equal to width().
    for (QWidget *part : mixer)
        QVERIFY2(part->x() >= dialog.width(), qPrintable(part->objectName()));
    // Only direct children are visited, because their geometry is relative to the dialog. Deeper
    // widgets have coordinates relative to their own parents and would be compared wrongly.
    for (QWidget *part : dialog.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!mixer.contains(part))
            QVERIFY2(part->geometry().right() < dialog.width(), qPrintable(part->objectName()));
    }
}

// The main window's side.
QColor colorButtonFace(const MainWindow &window) { return colorButton(window)->face(); }
// "No colour" is a state of the button, not a face that looks like none.
bool colorButtonHasNoColor(const MainWindow &window) { return !colorButton(window)->color(); }
// The text the main window holds for the colour, for example " COLOR=#FF8000" with its leading
// space, or empty when there is no colour.
QString fragment(const MainWindow &window) { return QString::fromStdString(window.tagState().color); }

// Opens the colour dialog the way the user does; null if it did not open.
ColorDialog *openDialog(MainWindow &window)
{
    if (!window.isVisible()) {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return nullptr;
    }
    // A disabled widget ignores the click, so this opens the dialog only while the main window is
    // enabled, that is, after any earlier opening has been left.
    QTest::mouseClick(colorButton(window), Qt::LeftButton);
    ColorDialog *dialog = window.colorDialog();
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

// The mixer's code as the main window takes it on "この色にする".
QString takeMixedColor(MainWindow &window)
{
    // Requires that the dialog exists, through an opening or a Reset, but not that it is visible.
    // It replaces the window's fragment, so it comes last in the tests that use it.
    useMixedButton(*window.colorDialog())->click();
    return fragment(window);
}

// What a screen reader says of each swatch, before its code.
constexpr const char *swatchNames[4][8] = {
    {"白", "淡い赤", "淡い橙", "淡い黄", "淡い緑", "淡い水色", "淡い青", "淡い赤紫"},
    {"明るい灰色", "明るい赤", "明るい橙", "明るい黄", "明るい緑", "明るい水色", "明るい青", "明るい赤紫"},
    {"灰色", "赤", "橙", "黄", "緑", "水色", "青", "赤紫"},
    {"暗い灰色", "暗い赤", "暗い橙", "暗い黄", "暗い緑", "暗い水色", "暗い青", "暗い赤紫"},
};

// The rows aim at how each component is written: two digits, zero-padded, in upper case. 15
// becomes 0F, 16 becomes 10 and 0 becomes 00, so 15, 16, 0 gives 0F1000. Without the padding it
// would be F100.
void mixerRows()
{
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("code");
    QTest::newRow("red down to 10") << 10 << 255 << 255 << "0AFFFF";
    QTest::newRow("one digit and two") << 15 << 16 << 0 << "0F1000";
    QTest::newRow("black") << 0 << 0 << 0 << "000000";
    QTest::newRow("upper case") << 10 << 171 << 205 << "0AABCD";
}

// The tests click swatch 11, red, before leaving. Red is still in the box after the two ways out
// of the compact form, while the two ways out of the mixer bring back black.
void openingRows()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QColor>("box"); // the chosen-colour box at the next opening
    QTest::newRow("after OK the box keeps the swatch") << "ok" << rgb(255, 0, 0);
    QTest::newRow("after no colour the box keeps the swatch") << "no" << rgb(255, 0, 0);
    // Wrapped in QColor because QtTest requires each value to have exactly the column's type, and
    // Qt::black alone is an enumerator.
    QTest::newRow("after use this colour the compact form is back") << "this" << QColor(Qt::black);
    QTest::newRow("after no colour from the mixer the compact form is back") << "mix-no" << QColor(Qt::black);
}

// Seven controls times three keys give 21 rows. Buttons, a swatch and a slider are all included
// because a key that the focused control ignores travels on to its parent, where a dialog could
// act on it.
void keyRows()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    for (const char *name : {"okButton", "noColorButton", "makeColorButton", "mixerResetButton", "useMixedButton",
                             "swatch20", "redSlider"}) {
        for (const auto &[key, keyName] : {std::pair{Qt::Key_Return, "Return"}, std::pair{Qt::Key_Enter, "Enter"},
                                           std::pair{Qt::Key_Escape, "Escape"}})
            QTest::addRow("%s %s", name, keyName) << QString::fromLatin1(name) << int(key);
    }
}

} // namespace

// --- The dialog on its own ---------------------------------------------------

void ColorDialogTest::aNewDialogIsAHiddenToolWindowWithOnlyACloseBox()
{
    ColorDialog dialog;
    QVERIFY(dialog.isHidden());
    QVERIFY(dialog.isWindow());
    QVERIFY(dialog.windowTitle().isEmpty());
    const Qt::WindowFlags flags = dialog.windowFlags();
    // The window type is an encoded value inside the flags, not a single bit, so it is masked out
    // and compared as a whole. Testing flags & Qt::Tool would also succeed for other types that
    // share some of its bits.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Equal minimum and maximum fix the height. The width is fixed in the same way but changes
    // between the two forms, so only the equality is checked here and the value through
    // formWidth().
    QCOMPARE(dialog.minimumHeight(), px(1755));
    QCOMPARE(dialog.maximumHeight(), px(1755));
    QCOMPARE(dialog.minimumWidth(), dialog.maximumWidth());
    QCOMPARE(dialog.formWidth(), ColorDialog::compactWidth);
    // The label is sized to its text where it stands.
    QLabel *label = chosenLabel(dialog);
    QCOMPARE(label->text(), test::utf8("選んだ色"));
    QCOMPARE(label->geometry(), QRect(QPoint(px(45), px(1140)), label->sizeHint()));

    // What creation leaves: full strips, a white preview, a black choice.
    for (QScrollBar *slider : sliders(dialog))
        QCOMPARE(slider->value(), 255);
    QCOMPARE(preview(dialog)->fill(), rgb(255, 255, 255));
    QCOMPARE(strip(dialog, 0)->fill(), rgb(255, 0, 0));
    QCOMPARE(strip(dialog, 1)->fill(), rgb(0, 255, 0));
    QCOMPARE(strip(dialog, 2)->fill(), rgb(0, 0, 255));
    QCOMPARE(chosenColor(dialog)->fill(), QColor(Qt::black));
    // Inside a QDialog, push buttons are autoDefault unless told otherwise, and Enter would press
    // one. Both properties have to be off for the key tests further down to hold.
    for (QPushButton *button : {okButton(dialog), noColorButton(dialog), makeColorButton(dialog),
                                mixerResetButton(dialog), useMixedButton(dialog)})
        QVERIFY(button->isEnabled() && !button->isDefault() && !button->autoDefault());
    // Comes last because reading the code takes a way out of the dialog. The dialog was never
    // shown, so it stays hidden.
    QCOMPARE(mixedCode(dialog), QStringLiteral("FFFFFF"));
}

void ColorDialogTest::controlsStandAtTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("place");
    // The places are in twips and converted by twipsRect(). A caption counts only for buttons and
    // labels; the empty ones belong to controls for which no text is compared.
    const auto row = [](const char *name, const char *caption, QRect place) {
        QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(caption) << place;
    };
    row("chosenColor", "", twipsRect(780, 1125, 555, 225));
    row("okButton", "OK", twipsRect(1395, 1095, 765, 300));
    row("noColorButton", "色なし", twipsRect(45, 1425, 1020, 300));
    row("makeColorButton", "色の作成≫", twipsRect(1095, 1425, 1065, 300));
    row("redStrip", "", twipsRect(2370, 60, 255, 255));
    row("greenStrip", "", twipsRect(2370, 315, 255, 240));
    row("blueStrip", "", twipsRect(2370, 555, 255, 255));
    row("lowLabel", "0%", twipsRect(2655, 345, 300, 315));
    row("redSlider", "", twipsRect(2835, 75, 1140, 255));
    row("greenSlider", "", twipsRect(2835, 300, 1140, 255));
    row("blueSlider", "", twipsRect(2835, 525, 1140, 255));
    row("highLabel", "100%", twipsRect(3975, 330, 435, 240));
    row("mixedLabel", "作成した色", twipsRect(2385, 855, 930, 210));
    row("preview", "", twipsRect(3255, 840, 780, 225));
    row("mixerResetButton", "リセット", twipsRect(2310, 1095, 885, 300));
    row("useMixedButton", "この色にする", twipsRect(3225, 1095, 1125, 300));
}

void ColorDialogTest::controlsStandAtTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, place);
    // The dialog is never shown: child geometry is set at creation, so the places in the mixer can
    // be read although the compact form cuts them off.
    ColorDialog dialog;
    QWidget *widget = part<QWidget>(dialog, qPrintable(name));
    QCOMPARE(widget->geometry(), place);
    if (auto *button = qobject_cast<QPushButton *>(widget))
        QCOMPARE(button->text(), caption);
    if (auto *label = qobject_cast<QLabel *>(widget))
        QCOMPARE(label->text(), caption);
    if (auto *box = qobject_cast<PictureBox *>(widget)) {
        QCOMPARE(box->frameShape(), QFrame::Panel);
        QCOMPARE(box->frameShadow(), QFrame::Sunken);
        QCOMPARE(box->focusPolicy(), Qt::StrongFocus);
    }
}

void ColorDialogTest::swatchesFollowThePaletteAndReportTheirCodeAtOnce()
{
    ColorDialog dialog;
    QVERIFY(showAlone(dialog));
    // The palette's own cells and codes are held to their table by the core's tests.
    for (int index = 0; index < int(zorvik::palette.size()); ++index) {
        const auto [fill, row, column] = zorvik::palette[std::size_t(index)];
        const QString hex = QString::fromStdString(zorvik::swatch_hex(fill));
        const QString code = QLatin1Char('#') + hex;
        PictureBox *box = swatch(dialog, index);
        // Cells are 270 twips apart starting at 60, so column 7 begins at 60 + 270 * 7 = 1950. The
        // first cell of the last row is the one exception, at 75 and not 60.
        const int left = row == 3 && column == 0 ? 75 : 60 + 270 * column;
        QCOMPARE(box->geometry(), twipsRect(left, 60 + 270 * row, 200, 200));
        QCOMPARE(box->fill(), QColor(code));
        QCOMPARE(box->frameShape(), QFrame::Box);
        QCOMPARE(box->frameShadow(), QFrame::Plain);
        QCOMPARE(box->lineWidth(), 1);
        QCOMPARE(box->toolTip(), code);
        QCOMPARE(box->accessibleName(), test::utf8(swatchNames[row][column]) + QLatin1Char(' ') + code);

        QSignalSpy chosenSpy(&dialog, &ColorDialog::colorChosen);
        // Made inside the loop so that each swatch starts with an empty log. One left over from
        // the previous round would be counted twice.
        Reports reports(dialog);
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(chosenSpy.count(), 1);
        QCOMPARE(chosenSpy.first().first().toString(), hex);
        QCOMPARE(reports.log(), QStringList{Reports::chosen(hex)});
        QCOMPARE(chosenColor(dialog)->fill(), QColor(code));
        // Choosing a swatch is not a way out: the dialog stays open so that the next one can be
        // clicked.
        QVERIFY(dialog.isVisible());
    }

    // Each of several clicks reports; the last one shows in the box, and the
    // close box reports only that the dialog was left.
    Reports reports(dialog);
    QTest::mouseClick(swatch(dialog, 11), Qt::LeftButton);
    QTest::mouseClick(swatch(dialog, 20), Qt::LeftButton);
    QCOMPARE(chosenColor(dialog)->fill(), rgb(255, 128, 0));
    dialog.close();
    QCOMPARE(reports.log(), (QStringList{chosen("FF0000"), chosen("FF8000"), leftBy(Exit::CloseBox)}));
}

void ColorDialogTest::separatorIsTwoPixelsOfWindowText()
{
    ColorDialog dialog;
    // The mixer has to be open, because the separator lies beyond the compact width and would not
    // be in the grabbed picture.
    QVERIFY(showMixing(dialog));
    const int x = px(2265);
    // The height is the difference of two converted ends, not one converted length, so both ends
    // land exactly on the pixel rows checked below.
    QCOMPARE(separator(dialog)->geometry(), QRect(x, px(60), 2, px(1665) - px(60)));

    const QImage image = dialog.grab().toImage();
    const QColor ink = dialog.palette().color(QPalette::WindowText);
    const QColor ground = dialog.palette().color(QPalette::Window);
    // If the two colours were the same, every pixel comparison below would pass without a
    // separator being drawn.
    QVERIFY(ink != ground);
    // The first, an inner and the last row of the line. At each, the columns just outside must be
    // background, which proves the width of two pixels. The last row is px(1665) - 1 because the
    // lower end is exclusive.
    for (int y : {px(60), px(900), px(1665) - 1}) {
        QCOMPARE(image.pixelColor(x - 1, y), ground);
        QCOMPARE(image.pixelColor(x, y), ink);
        QCOMPARE(image.pixelColor(x + 1, y), ink);
        QCOMPARE(image.pixelColor(x + 2, y), ground);
    }
    QCOMPARE(image.pixelColor(x, px(60) - 1), ground);
    QCOMPARE(image.pixelColor(x, px(1665)), ground);
}

void ColorDialogTest::focusMovesInTheGivenOrder()
{
    ColorDialog dialog;
    QVERIFY(showAlone(dialog));
    // Keyboard focus exists only in an active window; without this and the wait, focusWidget()
    // could be null and the key clicks would have no target.
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    // In the compact form, so the controls it cuts off take the focus too.
    QList<QWidget *> order = {okButton(dialog), makeColorButton(dialog), mixerResetButton(dialog)};
    for (int index = 1; index < 32; ++index)
        order.append(swatch(dialog, index));
    order += {noColorButton(dialog), useMixedButton(dialog), slider(dialog, 0), slider(dialog, 1),
              slider(dialog, 2),     strip(dialog, 0),       strip(dialog, 1),  strip(dialog, 2),
              preview(dialog),       chosenColor(dialog),    swatch(dialog, 0), okButton(dialog)};
    QCOMPARE(QApplication::focusWidget(), order.front());
    for (qsizetype i = 1; i < order.size(); ++i) {
        // The key goes to whichever control has the focus now, so each step starts where the last
        // one really ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(QApplication::focusWidget() == order[i],
                 qPrintable(QStringLiteral("step %1: %2").arg(i).arg(QApplication::focusWidget()->objectName())));
    }
    // Shift+Tab walks the same ring backwards, wrapping at OK.
    QStringList names;
    for (QWidget *control : order)
        names << control->objectName();
    // The forward walk has just come back to OK, so the backward walk begins there and must give
    // the same names in reverse. Both directions depend on that starting point.
    QCOMPARE(test::focusWalk(int(order.size()) - 1, true), test::reversed(names));
    for (QLabel *label : {chosenLabel(dialog), highLabel(dialog), lowLabel(dialog), mixedLabel(dialog)})
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
}

void ColorDialogTest::eachWayOutReportsWhatWasChosenAndThenThatItWasLeft_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QStringList>("reports");
    // Each starts from swatch 11 (red) clicked in the compact form; making a
    // colour and moving a slider report nothing.
    QTest::newRow("OK gives the chosen colour to the button")
        << "ok" << QStringList{buttonColor(rgb(255, 0, 0)), leftBy(Exit::Ok)};
    QTest::newRow("no colour clears") << "no" << QStringList{cleared(), leftBy(Exit::NoColor)};
    QTest::newRow("the close box only says so") << "close" << QStringList{leftBy(Exit::CloseBox)};
    QTest::newRow("use this colour gives the mix, then its preview to the button")
        << "this" << QStringList{chosen("0AFFFF"), buttonColor(rgb(10, 255, 255)), leftBy(Exit::UseMixed)};
    QTest::newRow("no colour from the mixer clears") << "mix-no" << QStringList{cleared(), leftBy(Exit::NoColor)};
}

void ColorDialogTest::eachWayOutReportsWhatWasChosenAndThenThatItWasLeft()
{
    QFETCH(QString, way);
    QFETCH(QStringList, reports);
    ColorDialog dialog;
    QVERIFY(showAlone(dialog));
    // Clicked before the log is created, so the swatch's own colorChosen does not appear in the
    // expected reports.
    QTest::mouseClick(swatch(dialog, 11), Qt::LeftButton);

    Reports reported(dialog);
    QSignalSpy leftSpy(&dialog, &ColorDialog::left);
    // Slider 0 goes to 10 where the mixer is used. The other two stay at 255, which gives 0AFFFF
    // and the button colour 10, 255, 255.
    leaveBy(dialog, way, 0, 10);

    QCOMPARE(reported.log(), reports);
    QCOMPARE(leftSpy.count(), 1);
    QVERIFY(dialog.isHidden());
}

void ColorDialogTest::okOnANewDialogReportsBlackForTheButtonAndNoColor()
{
    ColorDialog dialog;
    QVERIFY(showAlone(dialog));
    Reports reports(dialog);
    QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    // The black that the box shows from creation is passed to the button, but no colorChosen is
    // sent, since nothing was chosen.
    QCOMPARE(reports.log(), (QStringList{buttonColor(Qt::black), leftBy(Exit::Ok)}));
}

void ColorDialogTest::mixerFollowsTheSliders_data() { mixerRows(); }

void ColorDialogTest::mixerFollowsTheSliders()
{
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    QFETCH(QString, code);
    ColorDialog dialog;
    QVERIFY(showAlone(dialog));
    // Created before the mixer is opened, so opening it and moving three sliders are both covered
    // by the check for an empty log.
    Reports reports(dialog);
    QTest::mouseClick(makeColorButton(dialog), Qt::LeftButton);
    slider(dialog, 0)->setValue(r);
    slider(dialog, 1)->setValue(g);
    slider(dialog, 2)->setValue(b);

    QCOMPARE(preview(dialog)->fill(), rgb(r, g, b));
    QCOMPARE(strip(dialog, 0)->fill(), rgb(r, 0, 0));
    QCOMPARE(strip(dialog, 1)->fill(), rgb(0, g, 0));
    QCOMPARE(strip(dialog, 2)->fill(), rgb(0, 0, b));
    // The mix is not reported until asked for.
    QVERIFY(reports.log().isEmpty());

    QTest::mouseClick(useMixedButton(dialog), Qt::LeftButton);
    QCOMPARE(reports.log(), (QStringList{Reports::chosen(code), buttonColor(rgb(r, g, b)), leftBy(Exit::UseMixed)}));
    QVERIFY(dialog.isHidden());
}

void ColorDialogTest::makeWidensAndResetNarrowsKeepingTheMixerUsable()
{
    ColorDialog dialog;
    QVERIFY(showAlone(dialog));
    expectCompactForm(dialog);
    // A check that fails inside the helper ends only the helper. Without this question the test
    // would go on from a form already known to be wrong.
    if (QTest::currentTestFailed())
        return;

    QTest::mouseClick(makeColorButton(dialog), Qt::LeftButton);
    QCOMPARE(dialog.formWidth(), ColorDialog::mixingWidth);
    expectClientWidth(&dialog, ColorDialog::mixingWidth);
    QVERIFY(useMixedButton(dialog)->geometry().right() < dialog.width());
    QVERIFY(!okButton(dialog)->isEnabled() && !makeColorButton(dialog)->isEnabled()
            && !chosenLabel(dialog)->isEnabled());
    // With the mixer open, the box takes the plain button face, so it shows no choice until a
    // swatch is clicked.
    QCOMPARE(chosenColor(dialog)->fill(), buttonFaceColor());
    QVERIFY(noColorButton(dialog)->isEnabled());
    for (int index = 0; index < 32; ++index)
        QVERIFY(swatch(dialog, index)->isEnabled());
    // A swatch still chooses at once in the mixing form.
    {
        Reports reports(dialog);
        QTest::mouseClick(swatch(dialog, 24), Qt::LeftButton);
        QCOMPARE(reports.log(), QStringList{chosen("0000FF")});
        QCOMPARE(chosenColor(dialog)->fill(), rgb(0, 0, 255));
    }

    slider(dialog, 1)->setValue(0);
    // Green at 0 and the others at 255 give FF00FF. The call leaves the dialog and shows it again,
    // so it stands before the new log is created.
    QCOMPARE(mixedCode(dialog), QStringLiteral("FF00FF"));
    QVERIFY(dialog.isVisible());
    Reports reports(dialog);
    QTest::mouseClick(mixerResetButton(dialog), Qt::LeftButton);
    for (QScrollBar *slider : sliders(dialog))
        QCOMPARE(slider->value(), 255);
    QCOMPARE(preview(dialog)->fill(), rgb(255, 255, 255));
    QVERIFY(dialog.isVisible());
    QVERIFY(reports.log().isEmpty());
    // This also checks that the box has gone from the blue of swatch 24 back to black.
    expectCompactForm(dialog);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(mixedCode(dialog), QStringLiteral("FFFFFF"));
}

void ColorDialogTest::showingRestoresTheCompactFormOnlyAfterMixing_data() { openingRows(); }

void ColorDialogTest::showingRestoresTheCompactFormOnlyAfterMixing()
{
    QFETCH(QString, way);
    QFETCH(QColor, box);
    ColorDialog dialog;
    QVERIFY(showAlone(dialog));
    QTest::mouseClick(swatch(dialog, 11), Qt::LeftButton);
    // Blue is the slider moved here, to 16, so a mix that was kept reads FFFF10 and an untouched
    // one FFFFFF.
    leaveBy(dialog, way, 2, 16);
    QVERIFY(dialog.isHidden());

    {
        // Opening reports nothing.
        Reports reports(dialog);
        QVERIFY(dialog.isHidden());
        dialog.show();
        // Asked right after show(), before any waiting, and the log ends with the block so that it
        // does not pick up the signals of the later mixedCode().
        QVERIFY(reports.log().isEmpty());
    }
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.formWidth(), ColorDialog::compactWidth);
    expectClientWidth(&dialog, ColorDialog::compactWidth);
    QVERIFY(okButton(dialog)->isEnabled() && makeColorButton(dialog)->isEnabled() && chosenLabel(dialog)->isEnabled());
    QCOMPARE(chosenColor(dialog)->fill(), box);
    // The mixer keeps its values.
    const bool mixed = way == QLatin1String("this") || way == QLatin1String("mix-no");
    QCOMPARE(slider(dialog, 2)->value(), mixed ? 16 : 255);
    // This leaves the dialog and shows it once more, so the OK below also proves that the box
    // keeps its colour through another showing.
    QCOMPARE(mixedCode(dialog), mixed ? QStringLiteral("FFFF10") : QStringLiteral("FFFFFF"));

    // OK gives the button what the box shows, and no colour code.
    Reports reports(dialog);
    QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    QCOMPARE(reports.log(), (QStringList{buttonColor(box), leftBy(Exit::Ok)}));
}

void ColorDialogTest::resetControlsRestoresTheStateOfANewDialog()
{
    ColorDialog dialog;
    QVERIFY(showAlone(dialog));
    QTest::mouseClick(swatch(dialog, 13), Qt::LeftButton);
    QTest::mouseClick(makeColorButton(dialog), Qt::LeftButton);
    slider(dialog, 0)->setValue(0);
    slider(dialog, 2)->setValue(0);
    QTest::mouseClick(useMixedButton(dialog), Qt::LeftButton);
    QVERIFY(dialog.isHidden());

    Reports reports(dialog);
    // Called on a hidden dialog after everything that can be changed has been changed: a swatch,
    // the form and two sliders. Reset must neither show it nor send a signal, or an owner would
    // take the reset for a choice.
    dialog.resetControls();
    QVERIFY(dialog.isHidden());
    QVERIFY(reports.log().isEmpty());
    QCOMPARE(dialog.formWidth(), ColorDialog::compactWidth);
    expectClientWidth(&dialog, ColorDialog::compactWidth);
    for (QScrollBar *slider : sliders(dialog))
        QCOMPARE(slider->value(), 255);
    QCOMPARE(preview(dialog)->fill(), rgb(255, 255, 255));
    QCOMPARE(strip(dialog, 0)->fill(), rgb(255, 0, 0));
    QCOMPARE(strip(dialog, 1)->fill(), rgb(0, 255, 0));
    QCOMPARE(strip(dialog, 2)->fill(), rgb(0, 0, 255));
    QCOMPARE(chosenColor(dialog)->fill(), QColor(Qt::black));
    QVERIFY(okButton(dialog)->isEnabled() && makeColorButton(dialog)->isEnabled() && chosenLabel(dialog)->isEnabled());
    QCOMPARE(mixedCode(dialog), QStringLiteral("FFFFFF"));
}

void ColorDialogTest::closeBoxReportsOnlyThatItWasLeftAndResetsNothing()
{
    ColorDialog dialog;
    QVERIFY(showAlone(dialog));
    Reports reports(dialog);
    QTest::mouseClick(swatch(dialog, 26), Qt::LeftButton);
    QTest::mouseClick(makeColorButton(dialog), Qt::LeftButton);
    slider(dialog, 1)->setValue(3);
    QVERIFY(dialog.close());
    // The swatch reports at once, the mixer stays silent, and closing adds only the way out. The
    // moved slider leaves no trace in the log.
    QCOMPARE(reports.log(), (QStringList{chosen("C04000"), leftBy(Exit::CloseBox)}));
    QVERIFY(dialog.isHidden());
    // Discarding it is the owner's part; the dialog itself keeps its state.
    QCOMPARE(dialog.formWidth(), ColorDialog::mixingWidth);
    QCOMPARE(slider(dialog, 1)->value(), 3);
}

void ColorDialogTest::enterAndEscapePressNoButton_data() { keyRows(); }

void ColorDialogTest::enterAndEscapePressNoButton()
{
    QFETCH(QString, name);
    QFETCH(int, key);
    ColorDialog dialog;
    QVERIFY(showAlone(dialog));
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QWidget *target = part<QWidget>(dialog, qPrintable(name));
    // A state that every button would change: a swatch chosen, the mixer moved.
    QTest::mouseClick(swatch(dialog, 20), Qt::LeftButton);
    slider(dialog, 0)->setValue(10);
    // Set after the swatch click, which may itself move the focus. Controls beyond the compact
    // width can be focused too, so the mixer's buttons are tested without opening it.
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);
    const QColor box = chosenColor(dialog)->fill();
    Reports reports(dialog);

    QTest::keyClick(target, Qt::Key(key));

    // Each button would break at least one of these checks: OK, no colour and use this colour hide
    // the dialog and report, make widens it and disables OK, and the mixer's reset returns the
    // slider from 10 to 255.
    QVERIFY(dialog.isVisible());
    QVERIFY(reports.log().isEmpty());
    QCOMPARE(chosenColor(dialog)->fill(), box);
    QCOMPARE(dialog.formWidth(), ColorDialog::compactWidth);
    QVERIFY(okButton(dialog)->isEnabled());
    QCOMPARE(slider(dialog, 0)->value(), 10);
    QCOMPARE(mixedCode(dialog), QStringLiteral("0AFFFF"));
}

void ColorDialogTest::slidersStepByOneOnArrowsAndTenInTheTrough()
{
    ColorDialog dialog;
    QVERIFY(showMixing(dialog));
    for (std::size_t index = 0; index < 3; ++index) {
        // The leading colons are needed because the new variable already hides the function of the
        // same name inside its own initialiser.
        QScrollBar *slider = ::slider(dialog, index);
        QCOMPARE(slider->orientation(), Qt::Horizontal);
        QCOMPARE(slider->minimum(), 0);
        QCOMPARE(slider->maximum(), 255);
        QCOMPARE(slider->singleStep(), 1);
        QCOMPARE(slider->pageStep(), 10);
        // With tracking off, valueChanged is held back until the thumb is released, which the drag
        // test depends on.
        QVERIFY(!slider->hasTracking());
        slider->setValue(100);

        const auto expect = [&](int value) {
            QCOMPARE(slider->value(), value);
            int components[3] = {255, 255, 255};
            components[index] = value;
            // Only the slider under test differs from 255. At 101 on the green one, the code is
            // FF65FF.
            QCOMPARE(mixedCode(dialog), QString::fromStdString(mix_hex(components[0], components[1], components[2])));
        };
        // The part's position is looked up again for every click, since the thumb moves with the
        // value and the trough on either side changes with it.
        QTest::mouseClick(slider, Qt::LeftButton, {}, scrollBarPart(slider, QStyle::SC_ScrollBarAddLine).center());
        expect(101);
        QTest::mouseClick(slider, Qt::LeftButton, {}, scrollBarPart(slider, QStyle::SC_ScrollBarSubLine).center());
        expect(100);
        QTest::mouseClick(slider, Qt::LeftButton, {}, scrollBarPart(slider, QStyle::SC_ScrollBarAddPage).center());
        expect(110);
        QTest::mouseClick(slider, Qt::LeftButton, {}, scrollBarPart(slider, QStyle::SC_ScrollBarSubPage).center());
        expect(100);
        // Puts the component back to full, because expect() assumes 255 for the two sliders not
        // under test.
        slider->setValue(255);
    }
}

void ColorDialogTest::sliderKeysFollowThePlatformScrollBar_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected"); // from 100
    QTest::newRow("Left") << int(Qt::Key_Left) << 99;
    QTest::newRow("Up") << int(Qt::Key_Up) << 99;
    QTest::newRow("Right") << int(Qt::Key_Right) << 101;
    QTest::newRow("Down") << int(Qt::Key_Down) << 101;
    // Page Up lowers the value and Page Down raises it, each by the page step of 10, in line with
    // Up and Down.
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 90;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 110;
    QTest::newRow("Home") << int(Qt::Key_Home) << 0;
    QTest::newRow("End") << int(Qt::Key_End) << 255;
}

void ColorDialogTest::sliderKeysFollowThePlatformScrollBar()
{
    QFETCH(int, key);
    QFETCH(int, expected);
    for (std::size_t index = 0; index < 3; ++index) {
        // A new dialog for each slider leaves the other two at 255 without any cleaning up.
        ColorDialog dialog;
        QVERIFY(showMixing(dialog));
        QScrollBar *slider = ::slider(dialog, index);
        slider->setValue(100);
        slider->setFocus();
        // Attached after the start value is set, so the count of one belongs to the key alone.
        QSignalSpy changes(slider, &QScrollBar::valueChanged);
        QTest::keyClick(slider, Qt::Key(key));
        QCOMPARE(slider->value(), expected);
        QCOMPARE(changes.count(), 1);
        // The mixer follows, as on any change.
        int components[3] = {255, 255, 255};
        components[index] = expected;
        QCOMPARE(preview(dialog)->fill(), QColor(components[0], components[1], components[2]));
        QCOMPARE(mixedCode(dialog), QString::fromStdString(mix_hex(components[0], components[1], components[2])));
    }
}

void ColorDialogTest::noChangeEventWhileTheThumbIsDragged()
{
    // The mixer's code can be seen only by leaving, which hides the dialog and
    // so ends a drag: the code during a drag is seen on a first dialog, the
    // drop on a second.
    for (const bool seeTheCodeDuringTheDrag : {true, false}) {
        ColorDialog dialog;
        QVERIFY(showMixing(dialog));
        QScrollBar *slider = ::slider(dialog, 1);
        slider->setValue(100);
        QCOMPARE(mixedCode(dialog), QStringLiteral("FF64FF"));
        QSignalSpy changes(slider, &QScrollBar::valueChanged);

        // Taken with the value at 100, where the thumb is now. Pressing anywhere else would step
        // or page the slider instead of gripping it.
        const QPoint grip = scrollBarPart(slider, QStyle::SC_ScrollBarSlider).center();
        QTest::mousePress(slider, Qt::LeftButton, {}, grip);
        QTest::mouseMove(slider, grip + QPoint(10, 0));
        QTest::mouseMove(slider, grip + QPoint(20, 0));
        QVERIFY(slider->isSliderDown());
        // sliderPosition() follows the mouse while value() waits for the release. This line proves
        // that the thumb really moved, so the unchanged value below means something.
        QVERIFY(slider->sliderPosition() > 100);
        QCOMPARE(slider->value(), 100);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(strip(dialog, 1)->fill(), rgb(0, 100, 0));
        QCOMPARE(preview(dialog)->fill(), rgb(255, 100, 255));
        if (seeTheCodeDuringTheDrag) {
            QCOMPARE(mixedCode(dialog), QStringLiteral("FF64FF"));
            continue;
        }

        QTest::mouseRelease(slider, Qt::LeftButton, {}, grip + QPoint(20, 0));
        // How far 20 pixels carry the value depends on the style and the length of the bar, so the
        // result is read and only its direction is checked. Two moves and one release must still
        // give a single change.
        const int dropped = slider->value();
        QVERIFY(dropped > 100);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.first().first().toInt(), dropped);
        QCOMPARE(preview(dialog)->fill(), rgb(255, dropped, 255));
        QCOMPARE(mixedCode(dialog), QString::fromStdString(mix_hex(255, dropped, 255)));
    }
}

// --- The dialog as the main window opens and applies it ----------------------

void ColorDialogTest::openingFitsTheCompactWidthToTheFrame()
{
    MainWindow window;
    ColorDialog *dialog = openDialog(window);
    QVERIFY(dialog);
    // The main window is disabled as long as the dialog is open and enabled again by each way out.
    QVERIFY(!window.isEnabled());
    expectCompactForm(*dialog);
    if (QTest::currentTestFailed())
        return;
    QTest::mouseClick(makeColorButton(*dialog), Qt::LeftButton);
    expectClientWidth(dialog, ColorDialog::mixingWidth);
    QVERIFY(useMixedButton(*dialog)->geometry().right() < dialog->width());
}

void ColorDialogTest::swatchesSetTheMainWindowsColourAtOnceAndTheCloseBoxKeepsIt()
{
    MainWindow window;
    ColorDialog *dialog = openDialog(window);
    QVERIFY(dialog);
    for (int index = 0; index < int(zorvik::palette.size()); ++index) {
        const QString code =
            QLatin1Char('#') + QString::fromStdString(zorvik::swatch_hex(zorvik::palette[std::size_t(index)].fill));
        QTest::mouseClick(swatch(*dialog, index), Qt::LeftButton);
        // Checked after each click with the dialog still open, so the window must act on the
        // swatch's signal itself and not wait for the dialog to be left.
        QCOMPARE(fragment(window), QStringLiteral(" COLOR=") + code);
        QCOMPARE(chosenColor(*dialog)->fill(), QColor(code));
        QVERIFY(dialog->isVisible());
        QVERIFY(!window.isEnabled());
    }

    // The last of several clicks stands; the close box keeps it and leaves the
    // colour button as it was.
    QTest::mouseClick(swatch(*dialog, 20), Qt::LeftButton);
    QCOMPARE(fragment(window), QStringLiteral(" COLOR=#FF8000"));
    QCOMPARE(chosenColor(*dialog)->fill(), rgb(255, 128, 0));
    dialog->close();
    QVERIFY(window.isEnabled());
    QCOMPARE(fragment(window), QStringLiteral(" COLOR=#FF8000"));
    // Swatches set only the fragment. The button gets its colour from the ways out that report
    // one, and the close box is not among them.
    QCOMPARE(colorButtonFace(window), buttonFaceColor());
    QVERIFY(colorButtonHasNoColor(window));
}

void ColorDialogTest::aSwatchInTheMixingFormSetsTheMainWindowsColourAtOnce()
{
    MainWindow window;
    ColorDialog *dialog = openDialog(window);
    QVERIFY(dialog);
    QTest::mouseClick(makeColorButton(*dialog), Qt::LeftButton);
    QTest::mouseClick(swatch(*dialog, 24), Qt::LeftButton);
    QCOMPARE(fragment(window), QStringLiteral(" COLOR=#0000FF"));
    QCOMPARE(chosenColor(*dialog)->fill(), rgb(0, 0, 255));
    QVERIFY(dialog->isVisible());
    QVERIFY(!window.isEnabled());
}

void ColorDialogTest::waysOutEnableTheMainWindow_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("fc");
    QTest::addColumn<QColor>("face");
    // Whether the window still holds the same dialog afterwards. Only the close box makes it give
    // the dialog up.
    QTest::addColumn<bool>("kept");
    // Each starts from swatch 11 (red) clicked in the compact form, with the
    // colour button showing faceBefore.
    QTest::newRow("OK paints the chosen colour") << "ok"
                                                 << " COLOR=#FF0000" << rgb(255, 0, 0) << true;
    QTest::newRow("no colour empties and shows no colour") << "no"
                                                           << "" << buttonFaceColor() << true;
    QTest::newRow("close box keeps the fragment and the face") << "close"
                                                               << " COLOR=#FF0000" << faceBefore << false;
    QTest::newRow("use this colour takes the mix") << "this"
                                                   << " COLOR=#0AFFFF" << rgb(10, 255, 255) << true;
    QTest::newRow("no colour from the mixer") << "mix-no"
                                              << "" << buttonFaceColor() << true;
}

void ColorDialogTest::waysOutEnableTheMainWindow()
{
    QFETCH(QString, way);
    QFETCH(QString, fc);
    QFETCH(QColor, face);
    QFETCH(bool, kept);
    MainWindow window;
    ColorDialog *dialog = openDialog(window);
    QVERIFY(dialog);
    // A QPointer becomes null when the object is deleted, so the end of the dialog can be seen
    // without touching the old pointer.
    QPointer<ColorDialog> guard = dialog;
    QTest::mouseClick(swatch(*dialog, 11), Qt::LeftButton);
    // Has to come after the opening and the swatch, directly before leaving, so that any other
    // face afterwards was painted by the way out itself.
    window.showButtonColor(faceBefore);

    leaveBy(*dialog, way, 0, 10);

    QVERIFY(window.isEnabled());
    QCOMPARE(fragment(window), fc);
    QCOMPARE(colorButtonFace(window), face);
    QCOMPARE(colorButtonHasNoColor(window), face == buttonFaceColor());
    // Only the addresses are compared. After the close box the old pointer must not be followed,
    // which is why the other branch uses the guard.
    QCOMPARE(window.colorDialog() == dialog, kept);
    if (kept) {
        QVERIFY(dialog->isHidden());
    } else {
        // Runs the deletions that are still pending, as the dialog may be destroyed only after the
        // call that closed it has returned.
        test::flushDeletes();
        QVERIFY(guard.isNull());
    }
}

void ColorDialogTest::okOnANewDialogPaintsBlackAndKeepsTheFragment()
{
    MainWindow window;
    // A known fragment is set first to show that OK touches only the button: the face turns black
    // while the fragment stays at 123456.
    window.useColor(QStringLiteral("123456"));
    ColorDialog *dialog = openDialog(window);
    QVERIFY(dialog);
    QTest::mouseClick(okButton(*dialog), Qt::LeftButton);
    QCOMPARE(colorButtonFace(window), QColor(Qt::black));
    QCOMPARE(fragment(window), QStringLiteral(" COLOR=#123456"));
}

void ColorDialogTest::mixedColourReachesTheMainWindowOnlyWhenUsed_data() { mixerRows(); }

void ColorDialogTest::mixedColourReachesTheMainWindowOnlyWhenUsed()
{
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    QFETCH(QString, code);
    MainWindow window;
    ColorDialog *dialog = openDialog(window);
    QVERIFY(dialog);
    QTest::mouseClick(makeColorButton(*dialog), Qt::LeftButton);
    slider(*dialog, 0)->setValue(r);
    slider(*dialog, 1)->setValue(g);
    slider(*dialog, 2)->setValue(b);
    // The mix is not taken until asked for.
    QVERIFY(window.tagState().color.empty());

    QTest::mouseClick(useMixedButton(*dialog), Qt::LeftButton);
    QCOMPARE(fragment(window), QStringLiteral(" COLOR=#") + code);
    QCOMPARE(colorButtonFace(window), rgb(r, g, b));
    QVERIFY(dialog->isHidden());
    QVERIFY(window.isEnabled());
}

void ColorDialogTest::openingRestoresTheCompactFormOnlyAfterMixing_data() { openingRows(); }

void ColorDialogTest::openingRestoresTheCompactFormOnlyAfterMixing()
{
    QFETCH(QString, way);
    QFETCH(QColor, box);
    MainWindow window;
    ColorDialog *dialog = openDialog(window);
    QVERIFY(dialog);
    QTest::mouseClick(swatch(*dialog, 11), Qt::LeftButton);
    leaveBy(*dialog, way, 2, 16);
    // Saved before the second opening. It is " COLOR=#FF0000" after OK, empty after both ways to
    // no colour, and " COLOR=#FFFF10" after the mix, and the OK further down must not alter it.
    const std::string fc = window.tagState().color;

    // The same pointer must come back: these ways out only hide the dialog, which is how the
    // mixer's values last until the next opening.
    QCOMPARE(openDialog(window), dialog);
    QCOMPARE(dialog->formWidth(), ColorDialog::compactWidth);
    expectClientWidth(dialog, ColorDialog::compactWidth);
    QVERIFY(okButton(*dialog)->isEnabled() && makeColorButton(*dialog)->isEnabled()
            && chosenLabel(*dialog)->isEnabled());
    QCOMPARE(chosenColor(*dialog)->fill(), box);
    // The mixer keeps its values.
    const bool mixed = way == QLatin1String("this") || way == QLatin1String("mix-no");
    QCOMPARE(slider(*dialog, 2)->value(), mixed ? 16 : 255);

    // OK paints what the box shows and leaves the fragment.
    QTest::mouseClick(okButton(*dialog), Qt::LeftButton);
    QCOMPARE(colorButtonFace(window), box);
    QCOMPARE(window.tagState().color, fc);
    // Works on the dialog that OK has just hidden, and comes last because it overwrites the
    // fragment.
    QCOMPARE(takeMixedColor(window), mixed ? QStringLiteral(" COLOR=#FFFF10") : QStringLiteral(" COLOR=#FFFFFF"));
}

void ColorDialogTest::resetFromTheMainWindowReachesTheDialog()
{
    // Before the first use: Reset creates the dialog hidden, in the state a
    // new dialog has, and the first opening shows that same dialog.
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(test::child<QPushButton>(&window, "resetButton"), Qt::LeftButton);
        ColorDialog *dialog = window.colorDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isHidden());
        QVERIFY(window.isEnabled());
        QCOMPARE(dialog->formWidth(), ColorDialog::compactWidth);
        QCOMPARE(slider(*dialog, 0)->value(), 255);
        // Proves that the opening reuses the dialog Reset made and does not build a second one.
        QCOMPARE(openDialog(window), dialog);
        QCOMPARE(chosenColor(*dialog)->fill(), QColor(Qt::black));
        QVERIFY(okButton(*dialog)->isEnabled());
        QCOMPARE(takeMixedColor(window), QStringLiteral(" COLOR=#FFFFFF"));
    }
    // After a use of the mixer.
    {
        MainWindow window;
        ColorDialog *dialog = openDialog(window);
        QVERIFY(dialog);
        QTest::mouseClick(makeColorButton(*dialog), Qt::LeftButton);
        slider(*dialog, 0)->setValue(0);
        slider(*dialog, 2)->setValue(0);
        QTest::mouseClick(useMixedButton(*dialog), Qt::LeftButton);
        // Red and blue at 0 with green still at 255. Both the face and the fragment now hold
        // something for Reset to undo.
        QCOMPARE(colorButtonFace(window), rgb(0, 255, 0));
        QCOMPARE(fragment(window), QStringLiteral(" COLOR=#00FF00"));

        QTest::mouseClick(test::child<QPushButton>(&window, "resetButton"), Qt::LeftButton);
        // Reset puts the existing dialog back to its starting state; it does not throw it away as
        // the close box does.
        QCOMPARE(window.colorDialog(), dialog);
        QVERIFY(dialog->isHidden());
        QCOMPARE(dialog->formWidth(), ColorDialog::compactWidth);
        expectClientWidth(dialog, ColorDialog::compactWidth);
        for (QScrollBar *slider : sliders(*dialog))
            QCOMPARE(slider->value(), 255);
        QCOMPARE(preview(*dialog)->fill(), rgb(255, 255, 255));
        QCOMPARE(strip(*dialog, 0)->fill(), rgb(255, 0, 0));
        QCOMPARE(chosenColor(*dialog)->fill(), QColor(Qt::black));
        QVERIFY(okButton(*dialog)->isEnabled() && makeColorButton(*dialog)->isEnabled()
                && chosenLabel(*dialog)->isEnabled());
        QCOMPARE(colorButtonFace(window), buttonFaceColor());
        QVERIFY(colorButtonHasNoColor(window));
        QVERIFY(fragment(window).isEmpty());
        // Read from the hidden dialog after the window's own state has been checked, since it sets
        // the fragment again.
        QCOMPARE(takeMixedColor(window), QStringLiteral(" COLOR=#FFFFFF"));
    }
}

void ColorDialogTest::closeBoxDiscardsAndTheNextOpeningStartsAfresh()
{
    MainWindow window;
    ColorDialog *dialog = openDialog(window);
    QVERIFY(dialog);
    QPointer<ColorDialog> old = dialog;
    QTest::mouseClick(swatch(*dialog, 26), Qt::LeftButton);
    QTest::mouseClick(makeColorButton(*dialog), Qt::LeftButton);
    slider(*dialog, 1)->setValue(3);
    dialog->close();
    // The window lets go of the dialog during close(), while the object itself may live until the
    // pending deletions run. The two are therefore checked separately.
    QVERIFY(!window.colorDialog());
    QVERIFY(window.isEnabled());
    QCOMPARE(fragment(window), QStringLiteral(" COLOR=#C04000"));
    test::flushDeletes();
    QVERIFY(old.isNull());

    dialog = openDialog(window);
    QVERIFY(dialog);
    QVERIFY(!window.isEnabled());
    // The old dialog had green at 3 and the mixer open, so full sliders and the compact form can
    // only come from a new one.
    for (QScrollBar *slider : sliders(*dialog))
        QCOMPARE(slider->value(), 255);
    QCOMPARE(chosenColor(*dialog)->fill(), QColor(Qt::black));
    expectClientWidth(dialog, ColorDialog::compactWidth);
    QVERIFY(okButton(*dialog)->isEnabled() && makeColorButton(*dialog)->isEnabled());
    // The fragment is kept by the window and not by the dialog, so it outlives the dialog that set
    // it. Opening a new one must not clear it.
    QCOMPARE(fragment(window), QStringLiteral(" COLOR=#C04000"));
    QCOMPARE(takeMixedColor(window), QStringLiteral(" COLOR=#FFFFFF"));
}

void ColorDialogTest::keysInTheDialogLeaveTheMainWindowAsItWas_data() { keyRows(); }

void ColorDialogTest::keysInTheDialogLeaveTheMainWindowAsItWas()
{
    QFETCH(QString, name);
    QFETCH(int, key);
    MainWindow window;
    ColorDialog *dialog = openDialog(window);
    QVERIFY(dialog);
    // As in the test of the dialog alone, setFocus() below takes effect in focusWidget() only
    // while this window is the active one.
    QApplication::setActiveWindow(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QWidget *target = part<QWidget>(*dialog, qPrintable(name));
    QTest::mouseClick(swatch(*dialog, 20), Qt::LeftButton);
    slider(*dialog, 0)->setValue(10);
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);
    // Taken after the swatch click and just before the key, so that any difference afterwards
    // comes from the key.
    const QColor face = colorButtonFace(window);

    QTest::keyClick(target, Qt::Key(key));

    QVERIFY(dialog->isVisible());
    // Escape must not work like the close box, which would make the window drop the dialog and
    // become enabled again.
    QCOMPARE(window.colorDialog(), dialog);
    QVERIFY(!window.isEnabled());
    QCOMPARE(window.tagState().color, std::string(" COLOR=#FF8000"));
    QCOMPARE(colorButtonFace(window), face);
}

// Supplies main() with the QApplication that widgets need. The moc output is included below
// because the test class, with its Q_OBJECT, is declared in a source file and not in a header.
QTEST_MAIN(ColorDialogTest)
#include "color_dialog_test.moc"
