/*
 * Drives the colour dialog through its main window with synthetic clicks, keys and slider moves,
 * then compares what both show. Test bodies build their own Tag_w, so no dialog state passes from
 * one to the next; most go through open_dialog, which presses the window's colour button. Three
 * results are watched: the text fragment in window.tag.fc, the face of the colour button, and the
 * dialog's own boxes and width. A swatch click writes the fragment at once, OK paints the button
 * without touching the fragment, and the mixer does neither until comThis is pressed.
 */
#include "window_test_support.h"

#include "ui/controls.h"
#include "ui/frmColorTable.h"
#include "ui/platform.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionSlider>

using namespace zorvik;
using namespace zorvik::ui;
using zorvik::test::Utf8;

// QtTest runs the private slots in the order declared here. A slot whose name ends in _data fills
// the rows for the slot of the same name, which then runs once per row.
class frmColorTable_test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first test. Size hints, frames and the parts of a scroll bar come from
    // the style, so the style has to be set before a window is built.
    void initTestCase() { test::Use_Program_Style(); }

    void isAHiddenToolWindowWithOnlyACloseBox();
    void controlsStandAtTheirPlaces_data();
    void controlsStandAtTheirPlaces();
    void swatchesFollowThePaletteAndChooseAtOnce();
    void separatorIsTwoPixelsOfWindowText();
    void focusMovesInTheGivenOrder();
    void waysOutEnableTheMainWindow_data();
    void waysOutEnableTheMainWindow();
    void okOnANewDialogPaintsBlackAndKeepsTheFragment();
    void mixerFollowsTheSliders_data();
    void mixerFollowsTheSliders();
    void makeWidensAndResetNarrowsKeepingTheMixerUsable();
    void openingRestoresTheCompactFormOnlyAfterMixing_data();
    void openingRestoresTheCompactFormOnlyAfterMixing();
    void resetFromTheMainWindowReachesTheDialog();
    void closeBoxDiscardsAndTheNextOpeningStartsAfresh();
    void enterAndEscapePressNoButton_data();
    void enterAndEscapePressNoButton();
    void slidersStepByOneOnArrowsAndTenInTheTrough();
    void noChangeEventWhileTheThumbIsDragged();
};

namespace {

// Expected colours are made by way of the packed colour value, the same form that Pack_Color and
// To_QColor share, so the results compare directly with Fill() and Face_Color().
QColor rgb(int r, int g, int b) { return To_QColor(Pack_Color(r, g, b)); }

// A face that no swatch, mix or reset in these tests produces. Finding it again afterwards shows
// that the button was left alone, which a plain black or button-grey face could not show.
const QColor kFaceBefore = rgb(1, 2, 3);

// Converts the four numbers one by one: the width is Px(width), not the distance between two
// converted edges. Where Px rounds, the two can differ by a pixel, so expected places must be
// given in this form.
QRect twips_rect(int left, int top, int width, int height)
{
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

// Opens the colour dialog the way the user does; null if it did not open.
frmColorTable *open_dialog(Tag_w &window)
{
    // Shows the main window on the first call only, so a test can call this again to reopen a
    // dialog it has closed or hidden.
    if (!window.isVisible()) {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return nullptr;
    }
    // Color_Table_If_Any can return null, so a click that brought up no dialog is noticed.
    // Color_Table would hide that, since it yields a dialog even for a window that has not used
    // one.
    QTest::mouseClick(window.comColor, Qt::LeftButton);
    frmColorTable *dialog = window.Color_Table_If_Any();
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

// Looks a control up by object name among the dialog's immediate children. Elements of control
// arrays carry their index in the name, as in "Pic3(0)". An unknown name gives a warning and null,
// so callers verify the result before using it.
QWidget *control(frmColorTable *dialog, const QString &name)
{
    QWidget *found = dialog->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
    if (!found)
        qWarning("no control named %s", qPrintable(name));
    return found;
}

QString fragment(const Tag_w &window) { return QString::fromStdString(window.tag.fc); }

// Gives the rectangle of one scroll bar part in the slider's own coordinates, ready to use as a
// click position. The option is filled by hand because QScrollBar::initStyleOption is protected.
// The thumb and the trough beside it depend on the current position, so ask again after each
// change of value.
QRect part_of(QScrollBar *slider, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.subControls = QStyle::SC_All;
    option.orientation = slider->orientation();
    // initFrom knows nothing of orientation, and styles read this flag as well as the orientation
    // field. It is set unconditionally, so the helper suits horizontal sliders.
    option.state |= QStyle::State_Horizontal;
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    return slider->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, slider);
}

// Ties a place in the grid to an index in Pic1; code is RRGGBB without the leading '#'. Index
// order is not screen order: the fourth cell of the top row is index 4, while index 3 begins the
// second row.
struct Cell {
    int index;
    const char *code;
};

// The palette as the user sees it, row by row.
constexpr Cell kGrid[4][8] = {
    {{0, "FFFFFF"}, {1, "FFC0C0"}, {2, "FFE0C0"}, {4, "FFFFC0"}, {5, "C0FFC0"}, {6, "C0FFFF"}, {9, "C0C0FF"}, {10, "FFC0FF"}},
    {{3, "C0C0C0"}, {12, "FF8080"}, {14, "FFC080"}, {15, "FFFF80"}, {16, "80FF80"}, {17, "80FFFF"}, {18, "8080FF"}, {19, "FF80FF"}},
    {{7, "808080"}, {11, "FF0000"}, {20, "FF8000"}, {21, "FFFF00"}, {22, "00FF00"}, {23, "00FFFF"}, {24, "0000FF"}, {25, "FF00FF"}},
    {{8, "404040"}, {13, "C00000"}, {26, "C04000"}, {27, "C0C000"}, {28, "00C000"}, {29, "00C0C0"}, {30, "0000C0"}, {31, "C000C0"}},
};

} // namespace

void frmColorTable_test::isAHiddenToolWindowWithOnlyACloseBox()
{
    Tag_w window;
    frmColorTable &dialog = window.Color_Table();
    QVERIFY(dialog.isHidden());
    QVERIFY(dialog.isWindow());
    QVERIFY(dialog.windowTitle().isEmpty());
    const Qt::WindowFlags flags = dialog.windowFlags();
    // Qt::Tool shares bits with other window types, so the type is masked out and compared whole;
    // testing for a set bit would also accept a plain dialog or popup.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Equal minimum and maximum keep the user from resizing the dialog. The width is compared only
    // with itself, because its value changes between the compact and the mixing form.
    QCOMPARE(dialog.minimumHeight(), Px(1755));
    QCOMPARE(dialog.maximumHeight(), Px(1755));
    QCOMPARE(dialog.minimumWidth(), dialog.maximumWidth());
    // The label is sized to its text where it stands.
    QCOMPARE(dialog.Label1->text(), Utf8("選んだ色"));
    QCOMPARE(dialog.Label1->geometry(), QRect(QPoint(Px(45), Px(1140)), dialog.Label1->sizeHint()));

    // What Form_Load leaves: full strips, a white preview, a black choice.
    for (QScrollBar *slider : dialog.HS1)
        QCOMPARE(slider->value(), 255);
    // mixhex holds the bare digits; the '#' is added where a fragment is written.
    QCOMPARE(dialog.mixhex, QStringLiteral("FFFFFF"));
    QCOMPARE(dialog.Pic2->Fill(), rgb(255, 255, 255));
    QCOMPARE(dialog.Pic3[0]->Fill(), rgb(255, 0, 0));
    QCOMPARE(dialog.Pic3[1]->Fill(), rgb(0, 255, 0));
    QCOMPARE(dialog.Pic3[2]->Fill(), rgb(0, 0, 255));
    QCOMPARE(dialog.Pic4->Fill(), QColor(Qt::black));
    // Qt turns autoDefault on for push buttons placed in a QDialog, which lets Enter press them.
    // It has to be off here for enterAndEscapePressNoButton to hold.
    for (QPushButton *button : {dialog.comOk, dialog.comNo, dialog.comMake, dialog.comReset, dialog.comThis})
        QVERIFY(button->isEnabled() && !button->isDefault() && !button->autoDefault());
}

void frmColorTable_test::controlsStandAtTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("place");
    // The name serves both as the row's title and as the object name to look up. An empty caption
    // marks a control whose text is not expected to show anything.
    const auto row = [](const char *name, const char *caption, QRect place) {
        QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(caption) << place;
    };
    row("Pic4", "", twips_rect(780, 1125, 555, 225));
    row("comOk", "OK", twips_rect(1395, 1095, 765, 300));
    row("comNo", "色なし", twips_rect(45, 1425, 1020, 300));
    row("comMake", "色の作成≫", twips_rect(1095, 1425, 1065, 300));
    // The three channel boxes meet edge to edge: 60 + 255 = 315 and 315 + 240 = 555. The middle
    // one is therefore 15 twips lower than its neighbours.
    row("Pic3(0)", "", twips_rect(2370, 60, 255, 255));
    row("Pic3(1)", "", twips_rect(2370, 315, 255, 240));
    row("Pic3(2)", "", twips_rect(2370, 555, 255, 255));
    row("Label3", "0%", twips_rect(2655, 345, 300, 315));
    row("HS1(0)", "", twips_rect(2835, 75, 1140, 255));
    row("HS1(1)", "", twips_rect(2835, 300, 1140, 255));
    row("HS1(2)", "", twips_rect(2835, 525, 1140, 255));
    row("Label2", "100%", twips_rect(3975, 330, 435, 240));
    row("Label4", "作成した色", twips_rect(2385, 855, 930, 210));
    row("Pic2", "", twips_rect(3255, 840, 780, 225));
    row("comReset", "リセット", twips_rect(2310, 1095, 885, 300));
    row("comThis", "この色にする", twips_rect(3225, 1095, 1125, 300));
}

// The dialog is created but never opened, so these are the places set at construction. The casts
// pick the checks that fit the control: a slider is neither button, label nor picture box, and
// only its place is compared.
void frmColorTable_test::controlsStandAtTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, place);
    Tag_w window;
    frmColorTable *dialog = &window.Color_Table();
    QWidget *widget = control(dialog, name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), place);
    if (auto *button = qobject_cast<QPushButton *>(widget))
        QCOMPARE(button->text(), caption);
    if (auto *label = qobject_cast<QLabel *>(widget))
        QCOMPARE(label->text(), caption);
    if (auto *box = qobject_cast<PictureBox *>(widget)) {
        QCOMPARE(box->frameShape(), QFrame::Panel);
        QCOMPARE(box->frameShadow(), QFrame::Sunken);
        // StrongFocus accepts both Tab and click, which focusMovesInTheGivenOrder needs, as its
        // order runs through the picture boxes.
        QCOMPARE(box->focusPolicy(), Qt::StrongFocus);
    }
}

void frmColorTable_test::swatchesFollowThePaletteAndChooseAtOnce()
{
    Tag_w window;
    frmColorTable *dialog = open_dialog(window);
    QVERIFY(dialog);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 8; ++column) {
            const Cell &cell = kGrid[row][column];
            const QString code = QLatin1Char('#') + QLatin1String(cell.code);
            PictureBox *swatch = dialog->Pic1[std::size_t(cell.index)];
            // Cells stand 270 twips apart, starting at 60: column 7 is at 60 + 270 * 7 = 1950. The
            // first cell of the last row, index 8, is the exception and stands at 75.
            const int left = row == 3 && column == 0 ? 75 : 60 + 270 * column;
            QCOMPARE(swatch->geometry(), twips_rect(left, 60 + 270 * row, 200, 200));
            QCOMPARE(swatch->Fill(), QColor(code));
            QCOMPARE(swatch->frameShape(), QFrame::Box);
            QCOMPARE(swatch->frameShadow(), QFrame::Plain);
            QCOMPARE(swatch->lineWidth(), 1);
            QCOMPARE(swatch->toolTip(), code);
            QCOMPARE(swatch->accessibleName(), code);

            // The clicks follow one another in a single opening, so the exact comparison also
            // shows that a new choice replaces the fragment and is not appended to it.
            QTest::mouseClick(swatch, Qt::LeftButton);
            QCOMPARE(fragment(window), QStringLiteral(" COLOR=") + code);
            QCOMPARE(dialog->Pic4->Fill(), QColor(code));
            QVERIFY(dialog->isVisible());
            // The main window stays disabled for as long as the dialog is open, even though a
            // colour has already been taken.
            QVERIFY(!window.isEnabled());
        }
    }

    // The last of several clicks stands; the close box keeps it and leaves the
    // colour button as it was.
    QTest::mouseClick(dialog->Pic1[20], Qt::LeftButton);
    QCOMPARE(fragment(window), QStringLiteral(" COLOR=#FF8000"));
    QCOMPARE(dialog->Pic4->Fill(), rgb(255, 128, 0));
    dialog->close();
    QVERIFY(window.isEnabled());
    QCOMPARE(fragment(window), QStringLiteral(" COLOR=#FF8000"));
    QCOMPARE(Face_Color(window.comColor), Button_Face_Color());
}

void frmColorTable_test::separatorIsTwoPixelsOfWindowText()
{
    Tag_w window;
    frmColorTable *dialog = open_dialog(window);
    QVERIFY(dialog);
    // The line starts at 2265 twips, which the compact form cuts off, so the dialog is widened
    // before it is grabbed.
    QTest::mouseClick(dialog->comMake, Qt::LeftButton);
    const int x = Px(2265);
    // The height is the difference of the two converted ends, so the line stops exactly at
    // Px(1665) however Px rounds. That end is exclusive: the last inked row is Px(1665) - 1.
    QCOMPARE(dialog->Line1->geometry(), QRect(x, Px(60), 2, Px(1665) - Px(60)));

    // pixelColor counts device pixels while the geometry is in logical ones; the checks below rely
    // on the two being equal, that is, on a device pixel ratio of 1.
    const QImage image = dialog->grab().toImage();
    const QColor ink = dialog->palette().color(QPalette::WindowText);
    const QColor ground = dialog->palette().color(QPalette::Window);
    // If ink and background were the same colour, the pixel checks would pass without a line being
    // drawn.
    QVERIFY(ink != ground);
    // Samples the top, the middle and the last row of the line, with one background pixel on
    // either side to fix its width at two.
    for (int y : {Px(60), Px(900), Px(1665) - 1}) {
        QCOMPARE(image.pixelColor(x - 1, y), ground);
        QCOMPARE(image.pixelColor(x, y), ink);
        QCOMPARE(image.pixelColor(x + 1, y), ink);
        QCOMPARE(image.pixelColor(x + 2, y), ground);
    }
    QCOMPARE(image.pixelColor(x, Px(60) - 1), ground);
    QCOMPARE(image.pixelColor(x, Px(1665)), ground);
}

void frmColorTable_test::focusMovesInTheGivenOrder()
{
    Tag_w window;
    frmColorTable *dialog = open_dialog(window);
    QVERIFY(dialog);
    // QApplication::focusWidget reports a widget only while one of the application's windows is
    // active, so the test waits for activation before reading it.
    QApplication::setActiveWindow(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));

    // In the compact form, so the controls it cuts off take the focus too.
    QList<QWidget *> order = {dialog->comOk, dialog->comMake, dialog->comReset};
    // Tab follows the index, not the screen: from index 2 in the top row it goes to 3 at the start
    // of the second row, then back up to 4. Index 0 is left out here because it comes last.
    for (int index = 1; index < 32; ++index)
        order.append(dialog->Pic1[std::size_t(index)]);
    // Ends with comOk once more, so the last Tab proves that the chain closes on itself.
    order += {dialog->comNo, dialog->comThis, dialog->HS1[0], dialog->HS1[1], dialog->HS1[2], dialog->Pic3[0],
              dialog->Pic3[1], dialog->Pic3[2], dialog->Pic2, dialog->Pic4, dialog->Pic1[0], dialog->comOk};
    QCOMPARE(QApplication::focusWidget(), order.front());
    for (qsizetype i = 1; i < order.size(); ++i) {
        // The key goes to whatever holds the focus now. The first wrong step ends the test, and
        // the message names the step and the control reached instead.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(QApplication::focusWidget() == order[i],
                 qPrintable(QStringLiteral("step %1: %2").arg(i).arg(QApplication::focusWidget()->objectName())));
    }
    for (QLabel *label : {dialog->Label1, dialog->Label2, dialog->Label3, dialog->Label4})
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
}

// The columns give the action, then the expected fragment, the expected button face, and whether
// the window still holds the same dialog afterwards. Leaving by a button hides the dialog for
// reuse; the close box gives it up.
void frmColorTable_test::waysOutEnableTheMainWindow_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("fc");
    QTest::addColumn<QColor>("face");
    QTest::addColumn<bool>("kept");
    // Each starts from swatch 11 (red) clicked in the compact form, with the
    // colour button showing kFaceBefore.
    QTest::newRow("OK paints the chosen colour") << "ok" << " COLOR=#FF0000" << rgb(255, 0, 0) << true;
    QTest::newRow("no colour empties and shows no colour") << "no" << "" << Button_Face_Color() << true;
    QTest::newRow("close box keeps the fragment and the face") << "close" << " COLOR=#FF0000" << kFaceBefore << false;
    // Only red is moved, so the mix is 10, 255, 255, or 0AFFFF. It replaces the FF0000 that the
    // swatch click had already written.
    QTest::newRow("use this colour takes the mix") << "this" << " COLOR=#0AFFFF" << rgb(10, 255, 255) << true;
    QTest::newRow("no colour from the mixer") << "mix-no" << "" << Button_Face_Color() << true;
}

void frmColorTable_test::waysOutEnableTheMainWindow()
{
    QFETCH(QString, way);
    QFETCH(QString, fc);
    QFETCH(QColor, face);
    QFETCH(bool, kept);
    Tag_w window;
    frmColorTable *dialog = open_dialog(window);
    QVERIFY(dialog);
    // QPointer turns null when the dialog is destroyed, which a plain pointer could not tell.
    QPointer<frmColorTable> guard = dialog;
    QTest::mouseClick(dialog->Pic1[11], Qt::LeftButton);
    // Set after the dialog is open and the swatch clicked, so that whatever differs at the end was
    // painted by the way out.
    Set_Face_Color(window.comColor, kFaceBefore);

    if (way == QLatin1String("ok")) {
        QTest::mouseClick(dialog->comOk, Qt::LeftButton);
    } else if (way == QLatin1String("no")) {
        QTest::mouseClick(dialog->comNo, Qt::LeftButton);
    } else if (way == QLatin1String("close")) {
        dialog->close();
    } else {
        // comThis lies in the part that the compact form cuts off, so both mixer rows widen the
        // dialog before clicking.
        QTest::mouseClick(dialog->comMake, Qt::LeftButton);
        dialog->HS1[0]->setValue(10);
        QTest::mouseClick(way == QLatin1String("this") ? dialog->comThis : dialog->comNo, Qt::LeftButton);
    }

    QVERIFY(window.isEnabled());
    QCOMPARE(fragment(window), fc);
    QCOMPARE(Face_Color(window.comColor), face);
    // Compares addresses without following the pointer. After the close box Color_Table_If_Any
    // gives null, so the result is false as the row expects.
    QCOMPARE(window.Color_Table_If_Any() == dialog, kept);
    if (kept) {
        QVERIFY(dialog->isHidden());
    } else {
        // Pending deletions are run first, so a dialog that is deleted later rather than on the
        // spot also counts as gone.
        test::Flush_Deletes();
        QVERIFY(guard.isNull());
    }
}

// The fragment already holds 123456, yet the box of a new dialog is black and OK paints black.
// Opening does not read the fragment back, and OK does not write it.
void frmColorTable_test::okOnANewDialogPaintsBlackAndKeepsTheFragment()
{
    Tag_w window;
    window.tag.fc = " COLOR=#123456";
    frmColorTable *dialog = open_dialog(window);
    QVERIFY(dialog);
    QTest::mouseClick(dialog->comOk, Qt::LeftButton);
    QCOMPARE(Face_Color(window.comColor), QColor(Qt::black));
    QCOMPARE(fragment(window), QStringLiteral(" COLOR=#123456"));
}

void frmColorTable_test::mixerFollowsTheSliders_data()
{
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("code");
    QTest::newRow("red down to 10") << 10 << 255 << 255 << "0AFFFF";
    // 15 becomes 0F and 16 becomes 10, the two sides of the point where a leading zero has to be
    // added. Without it the code would be shorter than six digits.
    QTest::newRow("one digit and two") << 15 << 16 << 0 << "0F1000";
    QTest::newRow("black") << 0 << 0 << 0 << "000000";
    // 10, 171 and 205 give 0A, AB and CD, so each pair holds a letter and a lower-case result
    // would fail.
    QTest::newRow("upper case") << 10 << 171 << 205 << "0AABCD";
}

void frmColorTable_test::mixerFollowsTheSliders()
{
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    QFETCH(QString, code);
    Tag_w window;
    frmColorTable *dialog = open_dialog(window);
    QVERIFY(dialog);
    QTest::mouseClick(dialog->comMake, Qt::LeftButton);
    // setValue reports a change even with tracking off, but stays silent when the value is the
    // same. In the first row green and blue remain at 255, and their boxes must already be right
    // from loading.
    dialog->HS1[0]->setValue(r);
    dialog->HS1[1]->setValue(g);
    dialog->HS1[2]->setValue(b);

    QCOMPARE(dialog->mixhex, code);
    QCOMPARE(dialog->Pic2->Fill(), rgb(r, g, b));
    QCOMPARE(dialog->Pic3[0]->Fill(), rgb(r, 0, 0));
    QCOMPARE(dialog->Pic3[1]->Fill(), rgb(0, g, 0));
    QCOMPARE(dialog->Pic3[2]->Fill(), rgb(0, 0, b));
    // The mix is not taken until asked for.
    QVERIFY(window.tag.fc.empty());

    QTest::mouseClick(dialog->comThis, Qt::LeftButton);
    QCOMPARE(fragment(window), QStringLiteral(" COLOR=#") + code);
    QCOMPARE(Face_Color(window.comColor), rgb(r, g, b));
    QVERIFY(dialog->isHidden());
    QVERIFY(window.isEnabled());
}

void frmColorTable_test::makeWidensAndResetNarrowsKeepingTheMixerUsable()
{
    Tag_w window;
    frmColorTable *dialog = open_dialog(window);
    QVERIFY(dialog);
    QList<QWidget *> mixer = {dialog->Line1, dialog->Pic3[0], dialog->Pic3[1], dialog->Pic3[2], dialog->Label3,
                              dialog->HS1[0], dialog->HS1[1], dialog->HS1[2], dialog->Label2, dialog->Label4,
                              dialog->Pic2, dialog->comReset, dialog->comThis};
    // Runs on the fresh dialog and again after comReset, so both must match the same description.
    // A failed check leaves the lambda and not the test: the failure is recorded, but the steps
    // after the call still run.
    const auto check_compact = [&] {
        QCOMPARE(dialog->Form_Width(), frmColorTable::kCompactWidth);
        // The outer width is in twips and includes the frame, unlike dialog->width(), which is the
        // client area in pixels.
        QCOMPARE(Outer_Geometry(dialog).width, 2280);
        QVERIFY(dialog->comOk->isEnabled() && dialog->comMake->isEnabled() && dialog->Label1->isEnabled());
        QCOMPARE(dialog->Pic4->Fill(), QColor(Qt::black));
        for (QWidget *part : mixer)
            QVERIFY(part->isEnabled());
        // The separator and everything right of it lie beyond the client
        // area, once any frame takes its share of the outer width.
        QVERIFY(Frame_Margins(dialog).left() > 0);
        // The leftmost of these is the separator at 2265 twips, just 15 short of the outer width
        // of 2280; the frame's share is what moves it out of sight.
        for (QWidget *part : mixer)
            QVERIFY2(part->x() >= dialog->width(), qPrintable(part->objectName()));
        for (QWidget *part : dialog->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            // right() is the last pixel inside the control, so being less than the width means
            // that the control fits completely.
            if (!mixer.contains(part))
                QVERIFY2(part->geometry().right() < dialog->width(), qPrintable(part->objectName()));
        }
    };
    check_compact();

    QTest::mouseClick(dialog->comMake, Qt::LeftButton);
    QCOMPARE(dialog->Form_Width(), frmColorTable::kMixingWidth);
    QCOMPARE(Outer_Geometry(dialog).width, 4455);
    // comThis reaches furthest right, to 3225 + 1125 = 4350 twips, so if it fits within 4455 less
    // the frame, the rest of the mixer does too.
    QVERIFY(dialog->comThis->geometry().right() < dialog->width());
    QVERIFY(!dialog->comOk->isEnabled() && !dialog->comMake->isEnabled() && !dialog->Label1->isEnabled());
    // The box takes the button face colour while mixing and so shows no choice until a swatch is
    // clicked.
    QCOMPARE(dialog->Pic4->Fill(), Button_Face_Color());
    QVERIFY(dialog->comNo->isEnabled());
    for (PictureBox *swatch : dialog->Pic1)
        QVERIFY(swatch->isEnabled());
    // A swatch still chooses at once in the mixing form.
    QTest::mouseClick(dialog->Pic1[24], Qt::LeftButton);
    QCOMPARE(fragment(window), QStringLiteral(" COLOR=#0000FF"));
    QCOMPARE(dialog->Pic4->Fill(), rgb(0, 0, 255));

    dialog->HS1[1]->setValue(0);
    QCOMPARE(dialog->mixhex, QStringLiteral("FF00FF"));
    // At this point the box is blue and green is at 0, so the checks that follow can pass only if
    // comReset restores the box, the sliders and the width together.
    QTest::mouseClick(dialog->comReset, Qt::LeftButton);
    for (QScrollBar *slider : dialog->HS1)
        QCOMPARE(slider->value(), 255);
    QCOMPARE(dialog->mixhex, QStringLiteral("FFFFFF"));
    QCOMPARE(dialog->Pic2->Fill(), rgb(255, 255, 255));
    QVERIFY(dialog->isVisible());
    check_compact();
}

// The rows differ in whether comMake was pressed before leaving. Without it the next opening has
// nothing to restore and the box keeps red; with it, going back to the compact form also blackens
// the box.
void frmColorTable_test::openingRestoresTheCompactFormOnlyAfterMixing_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QColor>("box"); // the chosen-colour box at the next opening
    QTest::newRow("after OK the box keeps the swatch") << "ok" << rgb(255, 0, 0);
    QTest::newRow("after no colour the box keeps the swatch") << "no" << rgb(255, 0, 0);
    QTest::newRow("after use this colour the compact form is back") << "this" << QColor(Qt::black);
    QTest::newRow("after no colour from the mixer the compact form is back") << "mix-no" << QColor(Qt::black);
}

void frmColorTable_test::openingRestoresTheCompactFormOnlyAfterMixing()
{
    QFETCH(QString, way);
    QFETCH(QColor, box);
    Tag_w window;
    frmColorTable *dialog = open_dialog(window);
    QVERIFY(dialog);
    QTest::mouseClick(dialog->Pic1[11], Qt::LeftButton);
    if (way == QLatin1String("ok")) {
        QTest::mouseClick(dialog->comOk, Qt::LeftButton);
    } else if (way == QLatin1String("no")) {
        QTest::mouseClick(dialog->comNo, Qt::LeftButton);
    } else {
        QTest::mouseClick(dialog->comMake, Qt::LeftButton);
        dialog->HS1[2]->setValue(16);
        QTest::mouseClick(way == QLatin1String("this") ? dialog->comThis : dialog->comNo, Qt::LeftButton);
    }
    // Taken before reopening, so the last comparison covers both the opening and the OK that
    // follows.
    const std::string fc = window.tag.fc;

    // The dialog was only hidden, so the same object must come back.
    QCOMPARE(open_dialog(window), dialog);
    QCOMPARE(dialog->Form_Width(), frmColorTable::kCompactWidth);
    QCOMPARE(Outer_Geometry(dialog).width, 2280);
    QVERIFY(dialog->comOk->isEnabled() && dialog->comMake->isEnabled() && dialog->Label1->isEnabled());
    QCOMPARE(dialog->Pic4->Fill(), box);
    // The mixer keeps its values.
    const bool mixed = way == QLatin1String("this") || way == QLatin1String("mix-no");
    // Opening restores the form but not the sliders: blue stays at 16, which gives FFFF10. This
    // sets it apart from comReset, which returns them to 255.
    QCOMPARE(dialog->HS1[2]->value(), mixed ? 16 : 255);
    QCOMPARE(dialog->mixhex, mixed ? QStringLiteral("FFFF10") : QStringLiteral("FFFFFF"));

    // OK paints what the box shows and leaves the fragment.
    QTest::mouseClick(dialog->comOk, Qt::LeftButton);
    // Button and fragment may now disagree: after comThis the button turns black while the
    // fragment still holds FFFF10.
    QCOMPARE(Face_Color(window.comColor), box);
    QCOMPARE(window.tag.fc, fc);
}

void frmColorTable_test::resetFromTheMainWindowReachesTheDialog()
{
    // Before the first use: Reset creates the dialog hidden, in the state a
    // new dialog has, and the first opening shows that same dialog.
    {
        Tag_w window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.Reset, Qt::LeftButton);
        // This lookup can return null, so finding a dialog here shows that Reset made one,
        // although none has been opened.
        frmColorTable *dialog = window.Color_Table_If_Any();
        QVERIFY(dialog);
        QVERIFY(dialog->isHidden());
        QVERIFY(window.isEnabled());
        QCOMPARE(dialog->Form_Width(), frmColorTable::kCompactWidth);
        QCOMPARE(dialog->mixhex, QStringLiteral("FFFFFF"));
        QCOMPARE(open_dialog(window), dialog);
        QCOMPARE(dialog->Pic4->Fill(), QColor(Qt::black));
        QVERIFY(dialog->comOk->isEnabled());
    }
    // After a use of the mixer.
    {
        Tag_w window;
        frmColorTable *dialog = open_dialog(window);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->comMake, Qt::LeftButton);
        dialog->HS1[0]->setValue(0);
        dialog->HS1[2]->setValue(0);
        QTest::mouseClick(dialog->comThis, Qt::LeftButton);
        // Red and blue at 0 leave pure green on the button, a face that Reset visibly has to undo.
        QCOMPARE(Face_Color(window.comColor), rgb(0, 255, 0));

        // The dialog is hidden while Reset works on it, so its width, sliders and boxes have to
        // change without a new opening.
        QTest::mouseClick(window.Reset, Qt::LeftButton);
        QCOMPARE(window.Color_Table_If_Any(), dialog);
        QVERIFY(dialog->isHidden());
        QCOMPARE(dialog->Form_Width(), frmColorTable::kCompactWidth);
        QCOMPARE(Outer_Geometry(dialog).width, 2280);
        for (QScrollBar *slider : dialog->HS1)
            QCOMPARE(slider->value(), 255);
        QCOMPARE(dialog->mixhex, QStringLiteral("FFFFFF"));
        QCOMPARE(dialog->Pic2->Fill(), rgb(255, 255, 255));
        QCOMPARE(dialog->Pic3[0]->Fill(), rgb(255, 0, 0));
        QCOMPARE(dialog->Pic4->Fill(), QColor(Qt::black));
        QVERIFY(dialog->comOk->isEnabled() && dialog->comMake->isEnabled() && dialog->Label1->isEnabled());
        QCOMPARE(Face_Color(window.comColor), Button_Face_Color());
    }
}

void frmColorTable_test::closeBoxDiscardsAndTheNextOpeningStartsAfresh()
{
    Tag_w window;
    frmColorTable *dialog = open_dialog(window);
    QVERIFY(dialog);
    QPointer<frmColorTable> old = dialog;
    QTest::mouseClick(dialog->Pic1[26], Qt::LeftButton);
    QTest::mouseClick(dialog->comMake, Qt::LeftButton);
    // This mix is never taken with comThis, so it must be lost with the dialog. The swatch choice
    // survives because the click wrote it straight into the window's fragment.
    dialog->HS1[1]->setValue(3);
    dialog->close();
    QVERIFY(!window.Color_Table_If_Any());
    QVERIFY(window.isEnabled());
    QCOMPARE(fragment(window), QStringLiteral(" COLOR=#C04000"));
    test::Flush_Deletes();
    // The old dialog must be gone before the next opening. The new one is judged by its state and
    // not by its address, since an allocator may hand out the same address again.
    QVERIFY(old.isNull());

    dialog = open_dialog(window);
    QVERIFY(dialog);
    QVERIFY(!window.isEnabled());
    for (QScrollBar *slider : dialog->HS1)
        QCOMPARE(slider->value(), 255);
    QCOMPARE(dialog->mixhex, QStringLiteral("FFFFFF"));
    QCOMPARE(dialog->Pic4->Fill(), QColor(Qt::black));
    QCOMPARE(Outer_Geometry(dialog).width, 2280);
    QVERIFY(dialog->comOk->isEnabled() && dialog->comMake->isEnabled());
    QCOMPARE(fragment(window), QStringLiteral(" COLOR=#C04000"));
}

void frmColorTable_test::enterAndEscapePressNoButton_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    // Beside the five buttons, a swatch and a slider are tried, since a key they do not use could
    // travel on to the dialog. Seven controls and three keys make 21 rows.
    for (const char *name : {"comOk", "comNo", "comMake", "comReset", "comThis", "Pic1(20)", "HS1(0)"}) {
        // The main Return key and the keypad's Enter have different codes in Qt, so both are
        // tried.
        for (const auto &[key, key_name] : {std::pair{Qt::Key_Return, "Return"}, std::pair{Qt::Key_Enter, "Enter"},
                                            std::pair{Qt::Key_Escape, "Escape"}})
            QTest::addRow("%s %s", name, key_name) << QString::fromLatin1(name) << int(key);
    }
}

void frmColorTable_test::enterAndEscapePressNoButton()
{
    QFETCH(QString, name);
    QFETCH(int, key);
    Tag_w window;
    frmColorTable *dialog = open_dialog(window);
    QVERIFY(dialog);
    QApplication::setActiveWindow(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QWidget *target = control(dialog, name);
    QVERIFY(target);
    // A state that every button would change: a swatch chosen, the mixer moved.
    QTest::mouseClick(dialog->Pic1[20], Qt::LeftButton);
    // The mixer is moved without widening the dialog, so comMake and comOk stay enabled and would
    // act if a key pressed them.
    dialog->HS1[0]->setValue(10);
    // Focus is set directly because some targets, such as comThis, lie outside the compact form
    // and cannot be clicked there.
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);
    const QColor face = Face_Color(window.comColor);
    const QColor box = dialog->Pic4->Fill();

    QTest::keyClick(target, Qt::Key(key));

    // A stock QDialog hides itself on Escape, so visibility is checked along with the values that
    // the buttons would change.
    QVERIFY(dialog->isVisible());
    QCOMPARE(window.Color_Table_If_Any(), dialog);
    QVERIFY(!window.isEnabled());
    QCOMPARE(window.tag.fc, std::string(" COLOR=#FF8000"));
    QCOMPARE(Face_Color(window.comColor), face);
    QCOMPARE(dialog->Pic4->Fill(), box);
    QCOMPARE(dialog->Form_Width(), frmColorTable::kCompactWidth);
    QVERIFY(dialog->comOk->isEnabled());
    QCOMPARE(dialog->HS1[0]->value(), 10);
    QCOMPARE(dialog->mixhex, QStringLiteral("0AFFFF"));
}

void frmColorTable_test::slidersStepByOneOnArrowsAndTenInTheTrough()
{
    Tag_w window;
    frmColorTable *dialog = open_dialog(window);
    QVERIFY(dialog);
    QTest::mouseClick(dialog->comMake, Qt::LeftButton);
    for (std::size_t index = 0; index < dialog->HS1.size(); ++index) {
        QScrollBar *slider = dialog->HS1[index];
        QCOMPARE(slider->orientation(), Qt::Horizontal);
        QCOMPARE(slider->minimum(), 0);
        QCOMPARE(slider->maximum(), 255);
        QCOMPARE(slider->singleStep(), 1);
        QCOMPARE(slider->pageStep(), 10);
        // Without tracking, dragging moves the thumb but holds the value back until release;
        // noChangeEventWhileTheThumbIsDragged shows the effect.
        QVERIFY(!slider->hasTracking());
        // Starts away from both ends, so that there is trough on either side of the thumb and no
        // step is cut short by the range.
        slider->setValue(100);

        // Assumes that the other two sliders are at 255. For the green slider at 101 the expected
        // mix is FF65FF.
        const auto expect = [&](int value) {
            QCOMPARE(slider->value(), value);
            int rgb_values[3] = {255, 255, 255};
            rgb_values[index] = value;
            QCOMPARE(dialog->mixhex, QString::fromStdString(Mix_Hex(rgb_values[0], rgb_values[1], rgb_values[2])));
        };
        // The value goes 100, 101, 100, 110, 100. The part is looked up anew for each click
        // because the thumb has moved since the last one.
        QTest::mouseClick(slider, Qt::LeftButton, {}, part_of(slider, QStyle::SC_ScrollBarAddLine).center());
        expect(101);
        QTest::mouseClick(slider, Qt::LeftButton, {}, part_of(slider, QStyle::SC_ScrollBarSubLine).center());
        expect(100);
        QTest::mouseClick(slider, Qt::LeftButton, {}, part_of(slider, QStyle::SC_ScrollBarAddPage).center());
        expect(110);
        QTest::mouseClick(slider, Qt::LeftButton, {}, part_of(slider, QStyle::SC_ScrollBarSubPage).center());
        expect(100);
        // Puts this slider back to full, as expect requires when the next one is tested.
        slider->setValue(255);
    }
}

void frmColorTable_test::noChangeEventWhileTheThumbIsDragged()
{
    Tag_w window;
    frmColorTable *dialog = open_dialog(window);
    QVERIFY(dialog);
    QTest::mouseClick(dialog->comMake, Qt::LeftButton);
    QScrollBar *slider = dialog->HS1[1];
    slider->setValue(100);
    QCOMPARE(dialog->mixhex, QStringLiteral("FF64FF"));
    // Created after setValue(100), so that change is not counted and the tally starts at zero.
    QSignalSpy changes(slider, &QScrollBar::valueChanged);

    // The grip point is fixed before the press; the moves are offsets from it, as the thumb itself
    // shifts during the drag.
    const QPoint grip = part_of(slider, QStyle::SC_ScrollBarSlider).center();
    QTest::mousePress(slider, Qt::LeftButton, {}, grip);
    QTest::mouseMove(slider, grip + QPoint(10, 0));
    QTest::mouseMove(slider, grip + QPoint(20, 0));
    QVERIFY(slider->isSliderDown());
    // sliderPosition follows the thumb while value stays at 100, so the mix keeps 64, which is 100
    // in hexadecimal.
    QVERIFY(slider->sliderPosition() > 100);
    QCOMPARE(slider->value(), 100);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(dialog->mixhex, QStringLiteral("FF64FF"));
    QCOMPARE(dialog->Pic3[1]->Fill(), rgb(0, 100, 0));

    QTest::mouseRelease(slider, Qt::LeftButton, {}, grip + QPoint(20, 0));
    // How far 20 pixels carry the value depends on the length of the trough, so the result is read
    // back and not fixed in advance.
    const int dropped = slider->value();
    QVERIFY(dropped > 100);
    // The whole drag yields one change, sent on release with the final value, and the mixer is
    // brought up to date from it.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().toInt(), dropped);
    QCOMPARE(dialog->mixhex, QString::fromStdString(Mix_Hex(255, dropped, 255)));
    QCOMPARE(dialog->Pic2->Fill(), rgb(255, dropped, 255));
}

// Supplies main with a QApplication, which widgets need. The moc output is included below because
// the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(frmColorTable_test)
#include "frmColorTable_test.moc"
