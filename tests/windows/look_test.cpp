// What the user sees and what assistive technology reports: captions that
// show whole, a colour button that shows its colour, a focus that shows on
// every control, swatches that can be pressed by a screen reader.
#include "window_test_support.h"

#include "desktop/language.h"
#include "desktop/twips.h"
#include "textbox/body_edit.h"
#include "windows/color_button.h"
#include "windows/color_dialog.h"
#include "windows/color_names.h"
#include "windows/control_table.h"
#include "windows/main_window.h"
#include "windows/motion_dialog.h"
#include "windows/picture_box.h"
#include "windows/preview_window.h"
#include "windows/qt_colors.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QtMath>

#include <functional>
#include <memory>
#include <optional>

using namespace zorvik;
using namespace zorvik::ui;
using zorvik::test::utf8;

class LookTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        ui::useProgramLook();
        ui::installAccessibilityFactory();
    }

    void designedFacesAreFoundByAnyOfTheirNames();
    void everyCaptionShowsWhole_data();
    void everyCaptionShowsWhole();
    void bodyRowShowsWhole_data();
    void bodyRowShowsWhole();
    void faceListShowsEveryNameWhole();
    void colorButtonShowsTheColourItself_data();
    void colorButtonShowsTheColourItself();
    void focusShowsOnEverySwatchAndSlider();
    void accessibleRolesNamesAndActions();
    void motionButtonIsNamedByTheChosenEffect_data();
    void motionButtonIsNamedByTheChosenEffect();
    void comboBoxesAreNamedAndGiveTheirText_data();
    void comboBoxesAreNamedAndGiveTheirText();
    void aSwatchPressAndThePreviewAreAnnounced();
    void windowsAreWindowsAndDialogsToAssistiveTechnology_data();
    void windowsAreWindowsAndDialogsToAssistiveTechnology();
    void theMixerIsNotShowingWhileTheCompactWidthCutsItOff();
    void numberBoxesAskTheInputMethodForLatinDigits();
    void qtsOwnMenusSpeakJapanese();
    void ownColoursStandOutInLightAndDarkPalettes_data();
    void ownColoursStandOutInLightAndDarkPalettes();
    void bodyFrameAndCodeFieldShowWholeAtThisScale();
    void contextMenuShowsWholeInAThemeFont();
};

namespace {

using WindowMaker = std::function<std::unique_ptr<QWidget>()>;

// From a control's left edge to the first sibling stacked above it that
// covers its text line, or the window's designed edge.
int visibleWidth(const QWidget *control, int clientWidth)
{
    const QRect own = control->geometry();
    const int lineBottom = own.top() + control->fontMetrics().height();
    int right = std::min(own.right() + 1, clientWidth);
    const QObjectList siblings = control->parentWidget()->children();
    for (qsizetype i = siblings.indexOf(const_cast<QWidget *>(control)) + 1; i < siblings.size(); ++i) {
        const auto *sibling = qobject_cast<const QWidget *>(siblings[i]);
        if (!sibling || sibling->isHidden())
            continue;
        const QRect other = sibling->geometry();
        if (other.left() > own.left() && other.left() < right && other.top() < lineBottom
            && other.bottom() >= own.top())
            right = other.left();
    }
    return right - own.left();
}

// The width the caption needs, and the width it has.
std::pair<int, int> captionFit(const QWidget *control, int clientWidth)
{
    const QStyle *style = control->style();
    if (const auto *label = qobject_cast<const QLabel *>(control)) {
        const QFontMetrics metrics = label->fontMetrics();
        const int ink = metrics.tightBoundingRect(label->text()).right() + 1;
        return {std::max(metrics.horizontalAdvance(label->text()), ink), visibleWidth(label, clientWidth)};
    }
    const auto *button = qobject_cast<const QAbstractButton *>(control);
    const int text = button->fontMetrics().horizontalAdvance(button->text());
    if (qobject_cast<const QRadioButton *>(button))
        return {style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth)
                    + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing) + text,
                visibleWidth(button, clientWidth)};
    if (qobject_cast<const QCheckBox *>(button) && button->objectName() == QLatin1String("lineBreakBox"))
        return {style->pixelMetric(QStyle::PM_IndicatorWidth) + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing)
                    + text,
                visibleWidth(button, clientWidth)};
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return {text, style->subElementRect(QStyle::SE_PushButtonContents, &option, button).width()};
}

QImage grabbed(QWidget *widget) { return widget->grab().toImage(); }

// The comparison yields 0 or 1, which is added up. The loops run over the size of the first image,
// so the second must be at least as large; the callers grab one widget twice without resizing it.
int differingPixels(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    }
    return count;
}

// Whether some pixel of the image stands out from `ground` the way a dark
// caption or ring does on a light colour, or a light one on a dark colour.
bool hasContrastTo(const QImage &image, const QColor &ground)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int distance =
                qAbs(c.red() - ground.red()) + qAbs(c.green() - ground.green()) + qAbs(c.blue() - ground.blue());
            if (distance >= 300)
                return true;
        }
    }
    return false;
}

// When a platform theme sets the application font: before the window is
// made (a dialog made on first use) or while it is shown.
enum class ThemeFont { None, Before, After };

// A larger application font, set as a platform theme sets it, for as long as
// the object lives.
class ThemeFontScope {
public:
    // The member is initialised before the body runs, so it holds the font that was in force
    // before the change.
    explicit ThemeFontScope(bool on) : previous(QApplication::font())
    {
        if (on)
            setApplicationFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    }
    // The old font is put back and announced even if the object was made with false. Widgets still
    // alive at this point are told too, so the tests declare the scope ahead of the window and it
    // ends after the window is gone.
    ~ThemeFontScope() { setApplicationFont(previous); }
    // A copy would restore the font a second time, at the end of its own life.
    ThemeFontScope(const ThemeFontScope &) = delete;
    ThemeFontScope &operator=(const ThemeFontScope &) = delete;

private:
    // Qt tells the widgets only once its event loop runs, which a test's does
    // not; here they are told as they would be.
    static void setApplicationFont(const QFont &font)
    {
        QApplication::setFont(font);
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack and the widgets have reacted by the time this returns.
        for (QWidget *widget : QApplication::allWidgets()) {
            QEvent change(QEvent::ApplicationFontChange);
            QCoreApplication::sendEvent(widget, &change);
        }
    }

    QFont previous;
};

// How many pixels of the box's text area are not its background.
int inkPixels(const BodyEdit &box)
{
    // Only the viewport is grabbed, so the box's frame adds nothing. Any pixel that is not exactly
    // the Base colour counts, the faint edge pixels of smoothed glyphs included.
    const QImage image = box.viewport()->grab().toImage();
    const QRgb ground = box.viewport()->palette().color(QPalette::Base).rgb();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) != ground;
    }
    return count;
}

// A widget has the focus only while its window is active, so tests that look at focus start here.
// The result is false if the window does not become active before the wait runs out, and callers
// must check it.
bool activate(QWidget &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

} // namespace

namespace {

// The palettes of the light style and of two dark desktop themes (GTK's
// Adwaita-dark, qt6ct's "darker").
QPalette darkPalette(const char *window, const char *base, const char *button)
{
    QPalette colors = QApplication::style()->standardPalette();
    const auto set = [&colors](QPalette::ColorRole role, const char *name) {
        colors.setColor(role, QColor::fromString(QLatin1String(name)));
    };
    set(QPalette::Window, window);
    set(QPalette::Base, base);
    set(QPalette::Button, button);
    for (QPalette::ColorRole text : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        set(text, "#ffffff");
    set(QPalette::Light, "#979797");
    set(QPalette::Midlight, "#5e5c5b");
    set(QPalette::Mid, "#4a4947");
    set(QPalette::Dark, "#302f2e");
    return colors;
}

// A palette set as a platform theme sets it, for as long as the object lives.
class PaletteScope {
public:
    explicit PaletteScope(const QPalette &colors) : previous(QApplication::palette())
    {
        QApplication::setPalette(colors);
    }
    ~PaletteScope() { QApplication::setPalette(previous); }
    PaletteScope(const PaletteScope &) = delete;
    PaletteScope &operator=(const PaletteScope &) = delete;

private:
    QPalette previous;
};

// The colour of the pixel that stands out most from `ground`.
QColor mostApartFrom(const QImage &image, const QColor &ground)
{
    QColor found = ground;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (contrastRatio(c, ground) > contrastRatio(found, ground))
                found = c;
        }
    }
    return found;
}

// How many pixels of each outer row and column of `image` keep less than
// `ratio` against `ground`.
int faintEdgePixels(const QImage &image, const QColor &ground, qreal ratio)
{
    int faint = 0;
    const int right = image.width() - 1, bottom = image.height() - 1;
    for (int x = 0; x <= right; ++x)
        faint += (contrastRatio(image.pixelColor(x, 0), ground) < ratio)
                 + (contrastRatio(image.pixelColor(x, bottom), ground) < ratio);
    for (int y = 1; y < bottom; ++y)
        faint += (contrastRatio(image.pixelColor(0, y), ground) < ratio)
                 + (contrastRatio(image.pixelColor(right, y), ground) < ratio);
    return faint;
}

// The inside of a line edit, past its frame, `width` wide: what it shows of
// its text, where it starts to show it.
QImage textShown(QLineEdit &edit, int width)
{
    const qreal ratio = edit.devicePixelRatio();
    const int inset = qCeil(4 * ratio);
    return edit.grab()
        .toImage()
        .convertToFormat(QImage::Format_RGB32)
        .copy(inset, inset, qFloor(width * ratio) - 2 * inset, qFloor(edit.height() * ratio) - 2 * inset);
}

} // namespace

// Needed for values of these types to travel through the test table's columns. The macro must
// stand outside any namespace and ahead of the first use of the type as a column.
Q_DECLARE_METATYPE(WindowMaker)
Q_DECLARE_METATYPE(ThemeFont)

// In a Japanese locale the database lists the designed faces by their
// Japanese names; they are found all the same, and the windows get them.
void LookTest::designedFacesAreFoundByAnyOfTheirNames()
{
    if (!QFontDatabase::hasFamily(QStringLiteral("IPAPGothic")))
        QSKIP("IPAPGothic is not installed (fonts-ipafont-gothic)");
    // The Latin name, the Japanese name and a lower-case spelling of one face. All three must come
    // back in the order and spelling given, and only the made-up name is dropped.
    const QStringList names = {QStringLiteral("IPAPGothic"), utf8("IPA Pゴシック"), QStringLiteral("ipapgothic")};
    QCOMPARE(installedOnly(names + QStringList{QStringLiteral("No Such Face")}), names);
    // QFontInfo reports the face actually matched, not the one asked for. Comparing against its
    // answer holds whichever language the database lists its names in.
    const QString ipa = QFontInfo(QFont(QStringLiteral("IPAPGothic"))).family();
    QCOMPARE(QFontInfo(interfaceFont()).family(), ipa);
    QCOMPARE(QFontInfo(japaneseFont(utf8("ＭＳ Ｐゴシック"), 9.75)).family(), ipa);
    MainWindow window;
    QCOMPARE(QFontInfo(window.font()).family(), ipa);
    QCOMPARE(QFontInfo(test::child<BodyEdit>(&window, "bodyEdit")->font()).family(), ipa);
}

void LookTest::everyCaptionShowsWhole_data()
{
    QTest::addColumn<WindowMaker>("make");
    QTest::addColumn<int>("clientWidth"); // twips, as the window was designed
    QTest::addColumn<ThemeFont>("theme");
    const std::pair<const char *, ThemeFont> themes[] = {{"", ThemeFont::None},
                                                         {", theme font set before", ThemeFont::Before},
                                                         {", theme font set after", ThemeFont::After}};
    for (const auto &[suffix, theme] : themes) {
        QTest::addRow("main window%s", suffix)
            << WindowMaker([] { return std::make_unique<MainWindow>(); }) << int(MainWindow::clientWidth) << theme;
        QTest::addRow("colour dialog%s", suffix)
            << WindowMaker([] { return std::make_unique<ColorDialog>(); }) << 4365 << theme;
        QTest::addRow("motion dialog%s", suffix)
            << WindowMaker([] { return std::make_unique<MotionDialog>(); }) << int(MotionDialog::clientWidth) << theme;
    }
}

void LookTest::everyCaptionShowsWhole()
{
    QFETCH(WindowMaker, make);
    QFETCH(int, clientWidth);
    QFETCH(ThemeFont, theme);
    std::optional<ThemeFontScope> themeFont;
    if (theme == ThemeFont::Before)
        themeFont.emplace(true);
    const std::unique_ptr<QWidget> window = make();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    if (theme == ThemeFont::After)
        themeFont.emplace(true);
    int checked = 0;
    for (QWidget *control : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const bool captioned =
            (qobject_cast<QLabel *>(control) && !static_cast<QLabel *>(control)->text().isEmpty())
            || (qobject_cast<QAbstractButton *>(control) && !static_cast<QAbstractButton *>(control)->text().isEmpty());
        if (!captioned)
            continue;
        const auto [needed, shown] = captionFit(control, px(clientWidth));
        QVERIFY2(
            needed <= shown,
            qPrintable(
                QStringLiteral("%1 needs %2 px and shows %3 px").arg(control->objectName()).arg(needed).arg(shown)));
        ++checked;
    }
    QVERIFY(checked >= 4);
}

void LookTest::bodyRowShowsWhole_data()
{
    QTest::addColumn<ThemeFont>("theme");
    QTest::addColumn<QString>("face"); // empty for the designed one
    QTest::newRow("designed font") << ThemeFont::None << QString();
    QTest::newRow("theme font set before") << ThemeFont::Before << QString();
    QTest::newRow("theme font set after") << ThemeFont::After << QString();
    // Taller than the designed face, as the last of its stand-ins is.
    QTest::newRow("Droid Sans Fallback") << ThemeFont::None << QStringLiteral("Droid Sans Fallback");
}

// The one row the body box shows holds the accents and descenders of both
// scripts.
void LookTest::bodyRowShowsWhole()
{
    QFETCH(ThemeFont, theme);
    QFETCH(QString, face);
    if (!face.isEmpty() && !QFontDatabase::hasFamily(face))
        QSKIP("the face is not installed");
    std::optional<ThemeFontScope> themeFont;
    if (theme == ThemeFont::Before)
        themeFont.emplace(true);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (theme == ThemeFont::After)
        themeFont.emplace(true);
    auto *body = test::child<BodyEdit>(&window, "bodyEdit");
    if (!face.isEmpty())
        body->setFont(japaneseFont(face, 9.75));
    const QString text = utf8("こんにちは gyp Ág 漢（");
    body->setPlainText(text);
    body->clearFocus();
    const QRect row = body->characterRect(0);
    const QString where = QStringLiteral("%1: row %2 to %3 in a box %4 px high")
                              .arg(QFontInfo(body->font()).family())
                              .arg(row.top())
                              .arg(row.bottom())
                              .arg(body->viewport()->height());
    QVERIFY2(row.top() >= 0 && row.bottom() < body->viewport()->height(), qPrintable(where));
    // A box tall enough for any row shows all of its ink.
    BodyEdit tall;
    tall.setFont(body->font());
    tall.resize(body->width(), 4 * body->height());
    tall.setPlainText(text);
    QCOMPARE(inkPixels(*body), inkPixels(tall));
}

// The popup is as wide as its longest name and stays on the screen.
void LookTest::faceListShowsEveryNameWhole()
{
    MainWindow window;
    window.move(0, 0);
    QVERIFY(activate(window));
    auto *faces = test::child<QComboBox>(&window, "faceBox");
    if (faces->count() == 0)
        QSKIP("no fonts installed");
    faces->showPopup();
    QAbstractItemView *view = faces->view();
    QWidget *popup = view->window();
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    int needed = 0;
    QString longest;
    for (int row = 0; row < faces->count(); ++row) {
        const QModelIndex index = faces->model()->index(row, 0);
        QStyleOptionViewItem option;
        option.initFrom(view);
        const int width = view->itemDelegate()->sizeHint(option, index).width();
        if (width > needed) {
            needed = width;
            longest = index.data().toString();
        }
    }
    QVERIFY2(view->viewport()->width() >= needed, qPrintable(QStringLiteral("\"%1\" needs %2 px, the list shows %3 px")
                                                                 .arg(longest)
                                                                 .arg(needed)
                                                                 .arg(view->viewport()->width())));
    QVERIFY(faces->screen()->availableGeometry().contains(popup->frameGeometry()));
    faces->hidePopup();
}

void LookTest::colorButtonShowsTheColourItself_data()
{
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<bool>("darkCaption");
    QTest::newRow("light FFFFC0") << QColor(0xFF, 0xFF, 0xC0) << true;
    QTest::newRow("full FF0000") << QColor(0xFF, 0x00, 0x00) << true; // black reads better on it than white
    QTest::newRow("full 00FFFF") << QColor(0x00, 0xFF, 0xFF) << true;
    QTest::newRow("dark C00000") << QColor(0xC0, 0x00, 0x00) << false;
    QTest::newRow("dark 0000C0") << QColor(0x00, 0x00, 0xC0) << false;
    QTest::newRow("grey 808080") << QColor(0x80, 0x80, 0x80) << true;
    QTest::newRow("grey 404040") << QColor(0x40, 0x40, 0x40) << false;
    // A chosen colour, although the same as the face of every button.
    QTest::newRow("the button face's own colour") << buttonFaceColor() << true;
}

void LookTest::colorButtonShowsTheColourItself()
{
    QFETCH(QColor, fill);
    QFETCH(bool, darkCaption);
    MainWindow window;
    QVERIFY(activate(window));
    auto *button = test::child<ColorButton>(&window, "colorButton");
    window.showButtonColor(fill);
    button->clearFocus();

    const QImage face = grabbed(button);
    // Inside the frame, away from the caption: the colour itself.
    for (const QPoint at : {QPoint(3, 3), QPoint(button->width() - 4, 3), QPoint(3, button->height() - 4),
                            QPoint(button->width() - 4, button->height() - 4)})
        QCOMPARE(face.pixelColor(at), fill);
    // The caption reads on it: dark on light colours, light on dark ones.
    const QImage middle = face.copy(button->rect().adjusted(5, 5, -5, -5));
    // Lightness is the mean of the largest and smallest channel: FF0000 gives about 127, C00000
    // 96, 404040 64 and FFFFC0 about 223. None of these fills meets the limit its own row asks
    // for, so the pixel found must come from the caption.
    bool dark = false, light = false;
    for (int y = 0; y < middle.height(); ++y) {
        for (int x = 0; x < middle.width(); ++x) {
            const int lightness = middle.pixelColor(x, y).lightness();
            dark = dark || lightness < 60;
            light = light || lightness > 200;
        }
    }
    QVERIFY(darkCaption ? dark : light);

    // Focus and pressing still show.
    button->setFocus();
    QVERIFY(button->hasFocus());
    const QImage focused = grabbed(button);
    // Works out to width plus height, half the outline: a button of 80 by 24 must change in at
    // least 104 pixels.
    QVERIFY(differingPixels(face, focused) >= 2 * (button->width() + button->height()) / 2);
    button->clearFocus();
    // setDown shows the pressed look without a click, so nothing that hangs on clicking is
    // started.
    button->setDown(true);
    QVERIFY(differingPixels(face, grabbed(button)) > 0);
    button->setDown(false);

    // Reset gives it the look of any button again.
    window.reset();
    // The face colour alone cannot tell a reset button from one on which that same colour was
    // chosen, as the last row does. An empty color() is what marks that none is chosen.
    QCOMPARE(button->face(), buttonFaceColor());
    QVERIFY(!button->color());
}

void LookTest::focusShowsOnEverySwatchAndSlider()
{
    ColorDialog dialog;
    QVERIFY(activate(dialog));
    for (int index = 0; index < 32; ++index) {
        auto *swatch = test::child<PictureBox>(&dialog, qPrintable(QStringLiteral("swatch%1").arg(index)));
        test::child<QPushButton>(&dialog, "okButton")->setFocus();
        const QImage before = grabbed(swatch);
        swatch->setFocus();
        const QImage after = grabbed(swatch);
        const QRect inside = swatch->contentsRect();
        QVERIFY2(differingPixels(before, after) >= inside.width() * 2,
                 qPrintable(QStringLiteral("swatch %1").arg(index)));
        QVERIFY2(hasContrastTo(after.copy(inside), swatch->fill()),
                 qPrintable(QStringLiteral("swatch %1: the focus does not stand out from %2")
                                .arg(index)
                                .arg(swatch->fill().name())));
    }
    test::child<QPushButton>(&dialog, "makeColorButton")->click();
    for (const char *name : {"redSlider", "greenSlider", "blueSlider"}) {
        auto *slider = test::child<QScrollBar>(&dialog, name);
        test::child<QPushButton>(&dialog, "useMixedButton")->setFocus();
        const QImage before = grabbed(slider);
        slider->setFocus();
        QVERIFY2(differingPixels(before, grabbed(slider)) >= slider->width(), name);
    }
}

void LookTest::accessibleRolesNamesAndActions()
{
    ColorDialog dialog;
    QCOMPARE(dialog.accessibleName(), utf8("色"));

    // A box a screen reader met before it was made pressable is a button all
    // the same.
    PictureBox early(PictureBox::Border::Flat);
    QCOMPARE(QAccessible::queryAccessibleInterface(&early)->role(), QAccessible::Graphic);
    early.setPressable(true);
    QCOMPARE(QAccessible::queryAccessibleInterface(&early)->role(), QAccessible::Button);

    auto *red = test::child<PictureBox>(&dialog, "swatch11");
    QAccessibleInterface *swatch = QAccessible::queryAccessibleInterface(red);
    QVERIFY(swatch);
    QCOMPARE(swatch->role(), QAccessible::Button);
    QCOMPARE(swatch->text(QAccessible::Name), utf8("赤 #FF0000"));
    QAccessibleActionInterface *actions = swatch->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QSignalSpy chosen(&dialog, &ColorDialog::colorChosen);
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().toString(), QStringLiteral("FF0000"));

    // The chosen-colour box and the preview say what they show, the first
    // also as its description, which a screen reader speaks; a swatch is
    // described by its code.
    QAccessibleInterface *chosenBox =
        QAccessible::queryAccessibleInterface(test::child<PictureBox>(&dialog, "chosenColor"));
    QCOMPARE(chosenBox->role(), QAccessible::Graphic);
    QVERIFY(!chosenBox->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QCOMPARE(chosenBox->text(QAccessible::Value), utf8("赤 #FF0000"));
    QCOMPARE(chosenBox->text(QAccessible::Name), utf8("選んだ色"));
    QCOMPARE(chosenBox->text(QAccessible::Description), utf8("赤 #FF0000"));
    QCOMPARE(swatch->text(QAccessible::Description), QStringLiteral("#FF0000"));
    test::child<QScrollBar>(&dialog, "redSlider")->setValue(10);
    QAccessibleInterface *preview = QAccessible::queryAccessibleInterface(test::child<PictureBox>(&dialog, "preview"));
    QCOMPARE(preview->text(QAccessible::Value), QStringLiteral("#0AFFFF"));

    // The colour button names the colour it shows.
    MainWindow window;
    auto *button = test::child<ColorButton>(&window, "colorButton");
    QCOMPARE(button->accessibleName(), utf8("色"));
    window.showButtonColor(QColor(0xC0, 0x40, 0x00));
    QCOMPARE(button->accessibleName(), utf8("色 暗い橙 #C04000"));
    window.showButtonColor(QColor(0x0A, 0xFF, 0xFF));
    QCOMPARE(button->accessibleName(), utf8("色 #0AFFFF"));
    window.showButtonColor(buttonFaceColor());
    QCOMPARE(button->accessibleName(), utf8("色 ") + colorDescription(buttonFaceColor()));
    window.reset();
    QCOMPARE(button->accessibleName(), utf8("色"));
}

void LookTest::motionButtonIsNamedByTheChosenEffect_data()
{
    QTest::addColumn<QStringList>("choices"); // blink, marquee, none, close box, reset
    QTest::addColumn<QString>("name");
    QTest::newRow("at the start") << QStringList{} << utf8("ブリンクとマーキー");
    QTest::newRow("blink") << QStringList{QStringLiteral("blink")} << utf8("ブリンクとマーキー ブリンク");
    QTest::newRow("marquee") << QStringList{QStringLiteral("blink"), QStringLiteral("marquee")}
                             << utf8("ブリンクとマーキー マーキー");
    QTest::newRow("OK without a choice keeps it")
        << QStringList{QStringLiteral("marquee"), QStringLiteral("none")} << utf8("ブリンクとマーキー マーキー");
    QTest::newRow("the close box takes it away")
        << QStringList{QStringLiteral("marquee"), QStringLiteral("close box")} << utf8("ブリンクとマーキー");
    QTest::newRow("reset takes it away") << QStringList{QStringLiteral("blink"), QStringLiteral("reset")}
                                         << utf8("ブリンクとマーキー");
}

// As the colour button names its colour, the motion button names the effect
// its caption shows.
void LookTest::motionButtonIsNamedByTheChosenEffect()
{
    QFETCH(QStringList, choices);
    QFETCH(QString, name);
    MainWindow window;
    for (const QString &choice : choices) {
        if (choice == QLatin1String("close box")) {
            window.chooseMotion();
            window.motionDialog()->close();
            test::flushDeletes();
        } else if (choice == QLatin1String("reset")) {
            window.reset();
        } else {
            window.applyMotion({choice == QLatin1String("blink"), choice == QLatin1String("marquee"), {}, {}, {}, {}});
        }
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(test::motionButton(window))->text(QAccessible::Name), name);
}

void LookTest::comboBoxesAreNamedAndGiveTheirText_data()
{
    QTest::addColumn<WindowMaker>("make");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("name");
    const WindowMaker main = [] { return std::make_unique<MainWindow>(); };
    const WindowMaker motion = [] { return std::make_unique<MotionDialog>(); };
    QTest::newRow("face") << main << QStringLiteral("faceBox") << utf8("文字の種類");
    QTest::newRow("size") << main << QStringLiteral("sizeBox") << utf8("文字の大きさ");
    QTest::newRow("direction") << motion << QStringLiteral("directionBox") << utf8("方向");
    QTest::newRow("behaviour") << motion << QStringLiteral("behaviourBox") << utf8("動き");
}

// Qt names a combo box by its text on Linux, for a label beside it to name
// it; these boxes have none, and say their own name and their text apart.
void LookTest::comboBoxesAreNamedAndGiveTheirText()
{
    QFETCH(WindowMaker, make);
    QFETCH(QString, box);
    QFETCH(QString, name);
    const std::unique_ptr<QWidget> window = make();
    auto *combo = test::child<QComboBox>(window.get(), qPrintable(box));
    combo->setEditText(QStringLiteral("3"));
    QAccessibleInterface *described = QAccessible::queryAccessibleInterface(combo);
    QCOMPARE(described->role(), QAccessible::ComboBox);
    QCOMPARE(described->text(QAccessible::Name), name);
    QCOMPARE(described->text(QAccessible::Value), QStringLiteral("3"));
    QCOMPARE(described->childCount(), 2);
    QCOMPARE(described->child(0)->object(), combo->view());
    QAccessibleInterface *text = described->child(1);
    QCOMPARE(text->object(), combo->lineEdit());
    QCOMPARE(described->indexOfChild(text), 1);
    QCOMPARE(text->text(QAccessible::Name), name);
    QCOMPARE(text->text(QAccessible::Value), QStringLiteral("3"));
    QVERIFY(described->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
}

namespace {

// The names of the notifications shown, as a screen reader is told of them
// (Qt reports a widget's showing, where accessibility is active).
class Announcements final : public QObject {
public:
    Announcements() { qApp->installEventFilter(this); }
    QStringList said;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            QAccessibleInterface *described = QAccessible::queryAccessibleInterface(watched);
            if (described && described->role() == QAccessible::Notification)
                said << described->text(QAccessible::Name);
        }
        return false;
    }
};

} // namespace

// A swatch press leaves the focus on the swatch and the preview opens without
// it: both are said by a notification the window shows, a press of the same
// swatch again too.
void LookTest::aSwatchPressAndThePreviewAreAnnounced()
{
    ColorDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Announcements announced;
    QAccessible::queryAccessibleInterface(test::child<PictureBox>(&dialog, "swatch11"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    test::child<PictureBox>(&dialog, "swatch0")->click();
    test::child<PictureBox>(&dialog, "swatch0")->click();
    const QString black = utf8("選んだ色 ") + swatchDescription(0);
    QCOMPARE(announced.said, (QStringList{utf8("選んだ色 赤 #FF0000"), black, black}));

    announced.said.clear();
    window.togglePreview();
    QVERIFY(window.previewWindow()->isVisible());
    window.togglePreview();
    QCOMPARE(announced.said, (QStringList{utf8("プレビューを開きました"), utf8("プレビューを閉じました")}));
}

void LookTest::windowsAreWindowsAndDialogsToAssistiveTechnology_data()
{
    QTest::addColumn<WindowMaker>("make");
    QTest::addColumn<int>("role");
    QTest::newRow("main window") << WindowMaker([] { return std::make_unique<MainWindow>(); })
                                 << int(QAccessible::Window);
    QTest::newRow("colour dialog") << WindowMaker([] { return std::make_unique<ColorDialog>(); })
                                   << int(QAccessible::Dialog);
    QTest::newRow("motion dialog") << WindowMaker([] { return std::make_unique<MotionDialog>(); })
                                   << int(QAccessible::Dialog);
    QTest::newRow("preview") << WindowMaker([] { return std::make_unique<PreviewWindow>(); })
                             << int(QAccessible::Window);
}

// Qt describes a plain widget window as a filler.
void LookTest::windowsAreWindowsAndDialogsToAssistiveTechnology()
{
    QFETCH(WindowMaker, make);
    QFETCH(int, role);
    const std::unique_ptr<QWidget> window = make();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QAccessibleInterface *described = QAccessible::queryAccessibleInterface(window.get());
    QVERIFY(described);
    QCOMPARE(int(described->role()), role);
    QCOMPARE(described->text(QAccessible::Name),
             window->accessibleName().isEmpty() ? window->windowTitle() : window->accessibleName());
    QVERIFY(described->childCount() > 0);
    QVERIFY(!described->state().invisible);
}

// The mixer's controls still take the focus in the compact form, but a
// screen reader does not offer what the window's width hides.
void LookTest::theMixerIsNotShowingWhileTheCompactWidthCutsItOff()
{
    ColorDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const struct {
        const char *name;
        QAccessible::Role role;
    } mixer[] = {{"redStrip", QAccessible::Graphic},      {"lowLabel", QAccessible::StaticText},
                 {"redSlider", QAccessible::ScrollBar},   {"blueSlider", QAccessible::ScrollBar},
                 {"highLabel", QAccessible::StaticText},  {"mixedLabel", QAccessible::StaticText},
                 {"preview", QAccessible::Graphic},       {"mixerResetButton", QAccessible::Button},
                 {"useMixedButton", QAccessible::Button}, {"codeEdit", QAccessible::EditableText},
                 {"codeNote", QAccessible::StaticText},   {"pickButton", QAccessible::Button}};
    const auto described = [&dialog](const char *name) {
        return QAccessible::queryAccessibleInterface(test::child<QWidget>(&dialog, name));
    };
    const auto expectShowing = [&](bool showing) {
        for (const auto &part : mixer) {
            const QAccessible::State state = described(part.name)->state();
            QVERIFY2(state.invisible != showing && state.offscreen != showing, part.name);
            QCOMPARE(described(part.name)->role(), part.role);
        }
        for (const char *name : {"okButton", "noColorButton", "swatch0", "chosenColor", "chosenLabel"})
            QVERIFY2(!described(name)->state().invisible && !described(name)->state().offscreen, name);
    };
    expectShowing(false);
    // Still Qt's own descriptions in all else.
    QCOMPARE(described("redSlider")->text(QAccessible::Name), utf8("赤"));
    QCOMPARE(described("redSlider")->valueInterface()->currentValue().toInt(), 255);
    QCOMPARE(described("useMixedButton")->text(QAccessible::Name), utf8("この色にする"));
    QVERIFY(described("mixerResetButton")
                ->actionInterface()
                ->actionNames()
                .contains(QAccessibleActionInterface::pressAction()));
    QCOMPARE(described("highLabel")->text(QAccessible::Name), QStringLiteral("100%"));
    QCOMPARE(described("pickButton")->text(QAccessible::Name), utf8("画面から色を取る"));
    // The code field is still a text to read and edit.
    QAccessibleInterface *code = described("codeEdit");
    QCOMPARE(code->text(QAccessible::Name), utf8("作成した色のコード"));
    QCOMPARE(code->textInterface()->text(0, 7), QStringLiteral("#FFFFFF"));
    code->editableTextInterface()->replaceText(1, 7, QStringLiteral("0AFFFF"));
    QCOMPARE(test::child<QLineEdit>(&dialog, "codeEdit")->text(), QStringLiteral("#0AFFFF"));
    QVERIFY(code->state().editable);

    test::child<QPushButton>(&dialog, "makeColorButton")->click();
    expectShowing(true);
    described("mixerResetButton")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    expectShowing(false);
}

void LookTest::numberBoxesAskTheInputMethodForLatinDigits()
{
    // Full-width digits from an input method read as no number at all.
    MotionDialog dialog;
    for (const char *name : {"speedEdit", "widthEdit"}) {
        const Qt::InputMethodHints hints = test::child<QLineEdit>(&dialog, name)->inputMethodHints();
        QVERIFY2(hints.testFlag(Qt::ImhPreferNumbers) && hints.testFlag(Qt::ImhPreferLatin), name);
    }
}

void LookTest::qtsOwnMenusSpeakJapanese()
{
    // Missing translations fail this test where a missing font only skips one.
    QVERIFY2(useJapaneseForQtTexts(), "Qt's Japanese translations are not installed (qt6-translations-l10n)");
    QLineEdit edit;
    // The caller owns the menu, which is also a child of the edit. Declared after the edit, it is
    // destroyed first; the other way round it would be deleted twice.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << action->text();
    // Looks for the word within the joined texts, because an action's text can also carry a
    // mnemonic and a shortcut.
    QVERIFY2(texts.join(QLatin1Char(' ')).contains(utf8("元に戻す")), qPrintable(texts.join(QLatin1Char(' '))));
}

void LookTest::ownColoursStandOutInLightAndDarkPalettes_data()
{
    QTest::addColumn<QPalette>("colors");
    QTest::newRow("light") << QApplication::style()->standardPalette();
    QTest::newRow("Adwaita-dark") << darkPalette("#323232", "#242424", "#323232");
    QTest::newRow("qt6ct darker") << darkPalette("#222020", "#3d3d3d", "#424245");
}

// What the windows draw in colours of their own: the invalid-code mark on
// its field, the empty body box's edge on the window and on the field, the
// edge of a slider's handle on its track and on the handle.
void LookTest::ownColoursStandOutInLightAndDarkPalettes()
{
    QFETCH(QPalette, colors);
    const PaletteScope theme(colors);
    const QColor window = colors.color(QPalette::Window), base = colors.color(QPalette::Base);

    ColorDialog dialog;
    QVERIFY(activate(dialog));
    test::child<QPushButton>(&dialog, "makeColorButton")->click();
    auto *code = test::child<QLineEdit>(&dialog, "codeEdit");
    code->setFocus();
    code->selectAll();
    QTest::keyClicks(code, QStringLiteral("#zz"));
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(test::child<QLabel>(&dialog, "codeNote")->text(), utf8("無効なコード"));
    code->clearFocus(); // the cursor is drawn in a colour of its own
    const QColor mark = mostApartFrom(code->grab().toImage().copy(code->rect().adjusted(4, 4, -4, -4)), base);
    QVERIFY2(contrastRatio(mark, base) >= 4.5,
             qPrintable(QStringLiteral("the mark %1 on %2").arg(mark.name(), base.name())));

    auto *slider = test::child<QScrollBar>(&dialog, "redSlider");
    slider->setValue(128);
    const QRect handle = test::scrollBarPart(slider, QStyle::SC_ScrollBarSlider);
    const QImage bar = slider->grab().toImage();
    // A point of the program's pixels, in the screen's: the edge is drawn
    // from the start of the handle's first and last pixel.
    const auto at = [&bar, slider](qreal x, qreal y) {
        return bar.pixelColor(qFloor(x * slider->devicePixelRatio()), qFloor(y * slider->devicePixelRatio()));
    };
    const qreal middle = handle.center().y() + 0.5;
    const QColor track = at(test::scrollBarPart(slider, QStyle::SC_ScrollBarSubPage).center().x() + 0.5, middle);
    const QColor fill = at(handle.center().x() + 0.5, middle);
    for (const int x : {handle.left(), handle.right()}) {
        const QColor c = at(x + 0.3, middle);
        QVERIFY2(
            contrastRatio(c, track) >= 4.5 && contrastRatio(c, fill) >= 4.5,
            qPrintable(
                QStringLiteral("handle edge %1 on track %2 and handle %3").arg(c.name(), track.name(), fill.name())));
    }

    MainWindow main;
    QVERIFY(activate(main));
    const QImage box = test::child<BodyEdit>(&main, "bodyEdit")->grab().toImage();
    QCOMPARE(faintEdgePixels(box, window, 4.5), 0);
    QCOMPARE(faintEdgePixels(box, base, 4.5), 0);
}

// Run at the scales of the desktop (QT_SCALE_FACTOR 1, 1.5 and 2): the body
// box's frame shows on every side, and the colour code field shows any code
// whole, the cursor after it.
void LookTest::bodyFrameAndCodeFieldShowWholeAtThisScale()
{
    MainWindow main;
    QVERIFY(activate(main));
    auto *body = test::child<BodyEdit>(&main, "bodyEdit");
    QCOMPARE(faintEdgePixels(body->grab().toImage(), body->palette().color(QPalette::Base), 3), 0);

    ColorDialog dialog;
    QVERIFY(activate(dialog));
    test::child<QPushButton>(&dialog, "makeColorButton")->click();
    auto *code = test::child<QLineEdit>(&dialog, "codeEdit");
    // Some desktops' hinting widens the text by as much as a larger font.
    QLineEdit larger;
    QFont font = code->font();
    font.setPointSizeF(font.pointSizeF() + 1);
    larger.setFont(font);
    larger.resize(code->size());
    larger.setFocusPolicy(Qt::NoFocus);
    QStringList codes;
    for (const QChar digit : QStringLiteral("0123456789ABCDEFabcdef"))
        codes << QLatin1Char('#') + QString(6, digit);
    fitEditText(&larger, codes);
    larger.show();
    QVERIFY(QTest::qWaitForWindowExposed(&larger));
    code->clearFocus(); // no cursor in the picture
    for (QLineEdit *field : {code, &larger}) {
        // The same text in a field wide enough for any of it.
        QLineEdit wide;
        wide.setFocusPolicy(Qt::NoFocus); // no cursor in the picture
        wide.setFont(field->font());
        wide.resize(field->width() * 3, field->height());
        wide.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wide));
        for (const char *text : {"#D0D0D0", "#C6C6C6", "#DDDDDD", "#dddddd", "#000000", "#FFFFFF"}) {
            field->setText(QLatin1String(text));
            wide.setText(field->text());
            QVERIFY2(
                textShown(*field, field->width()) == textShown(wide, field->width()),
                qPrintable(QStringLiteral("%1 in %2 pt").arg(QLatin1String(text)).arg(field->font().pointSizeF())));
        }
    }
}

// A theme's font, set while the window shows, does not cut the entry of the
// window's menu: the menu keeps the window's font.
void LookTest::contextMenuShowsWholeInAThemeFont()
{
    MainWindow main;
    QVERIFY(activate(main));
    const ThemeFontScope themeFont(true);
    auto *menu = test::child<QMenu>(&main, "contextMenu");
    QCOMPARE(QFontInfo(menu->font()).family(), QFontInfo(main.font()).family());
    QCOMPARE(menu->font().pointSizeF(), main.font().pointSizeF());
    QVERIFY(menu->actions().contains(test::child<QAction>(&main, "previewAction")));
}

QTEST_MAIN(LookTest)
#include "look_test.moc"
