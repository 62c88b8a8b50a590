#include "windows/color_dialog.h"

#include "core/color.h"
#include "desktop/fonts.h"
#include "desktop/twips.h"
#include "windows/accessibility.h"
#include "windows/color_names.h"
#include "windows/color_picker.h"
#include "windows/component_slider.h"
#include "windows/control_table.h"
#include "windows/picture_box.h"
#include "windows/qt_colors.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>

#include <optional>

namespace zorvik::ui {
namespace {

constexpr int clientHeight = 1755; // twips

// The palette's grid: four rows, eight columns, one cell every 270 twips.
enum { paletteRows = 4, swatchOrigin = 60, swatchPitch = 270, swatchSize = 200 };
// The first swatch of the bottom row stands a little to the right.
constexpr int bottomRowFirstLeft = 75;

constexpr int sliderMax = 255;
constexpr int sliderSmallChange = 1;
constexpr int sliderLargeChange = 10;

constexpr int separatorLeft = 2265;
constexpr int separatorTop = 60;
constexpr int separatorBottom = 1665;
constexpr int separatorWidthPx = 2;

// In twips. Row 1, column 2 gives left 60 + 2 * 270 = 600 and top 330; row 3, column 0 is the
// exception, with left 75 instead of 60 and top 870.
QRect swatchCell(const Swatch &swatch)
{
    const int left = swatch.row == paletteRows - 1 && swatch.column == 0 ? bottomRowFirstLeft
                                                                         : swatchOrigin + swatch.column * swatchPitch;
    return {left, swatchOrigin + swatch.row * swatchPitch, swatchSize, swatchSize};
}

// A code as the mixer writes it or the user types it, with one digit six
// times: whichever digit is the widest in the font, one of these is the
// widest code.
QStringList everyWidestCode()
{
    QStringList codes;
    for (const QChar digit : QStringLiteral("0123456789ABCDEFabcdef"))
        codes << QLatin1Char('#') + QString(6, digit);
    return codes;
}

QScrollBar *componentSlider(QWidget *parent)
{
    auto *slider = new ComponentSlider(parent);
    slider->setRange(0, sliderMax);
    slider->setSingleStep(sliderSmallChange);
    slider->setPageStep(sliderLargeChange);
    // The mixer follows a drag only once the thumb is let go.
    slider->setTracking(false);
    return slider;
}

} // namespace

ColorDialog::ColorDialog(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QString());
    setFont(interfaceFont());
    setAccessibleName(QStringLiteral("色"));
    setAccessibleRole(this, QAccessible::Dialog);
    setFormWidth(compactWidth);
    createControls();
    setTabOrders();
    createCodeControls();
    fitLabelCaptions(this, px(mixingWidth));
    okButton->setFocus();
    resetMixer();
}

ColorDialog::~ColorDialog()
{
    // The code box reports its editing finished as the focus leaves it while
    // the dialog is taken apart.
    codeEdit->disconnect(this);
}

void ColorDialog::createControls()
{
    for (std::size_t index = 0; index < swatches.size(); ++index) {
        const Swatch &swatch = zorvik::palette[index];
        auto *box = new PictureBox(PictureBox::Border::Flat, this);
        const QString code = QLatin1Char('#') + QString::fromStdString(swatch_hex(swatch.fill));
        layOut({{box, "", swatchCell(swatch)}});
        box->setObjectName(QStringLiteral("swatch%1").arg(index));
        box->setFill(toQColor(swatch.fill));
        box->setPressable(true);
        box->setToolTip(code);
        box->setAccessibleName(swatchDescription(int(index)));
        connect(box, &PictureBox::clicked, this, [this, index] { chooseSwatch(int(index)); });
        swatches[index] = box;
    }

    const auto sunken = [this] { return new PictureBox(PictureBox::Border::Sunken, this); };
    // clang-format off
    layOut({
        {chosenLabel = new QLabel(this), "chosenLabel", {45, 1140, 0, 0}, "選んだ色"},
        {chosenColor = sunken(), "chosenColor", {780, 1125, 555, 225}, "", "", "選んだ色"},
        {okButton = new QPushButton(this), "okButton", {1395, 1095, 765, 300}, "OK"},
        {noColorButton = new QPushButton(this), "noColorButton", {45, 1425, 1020, 300}, "色なし"},
        {makeColorButton = new QPushButton(this), "makeColorButton", {1095, 1425, 1065, 300}, "色の作成≫"},
        {componentStrips[0] = sunken(), "redStrip", {2370, 60, 255, 255}, "", "", "赤の色見本"},
        {componentStrips[1] = sunken(), "greenStrip", {2370, 315, 255, 240}, "", "", "緑の色見本"},
        {componentStrips[2] = sunken(), "blueStrip", {2370, 555, 255, 255}, "", "", "青の色見本"},
        {lowLabel = topLabel(this), "lowLabel", {2655, 345, 300, 315}, "0%"},
        {sliders[0] = componentSlider(this), "redSlider", {2835, 75, 1140, 255}, "", "", "赤"},
        {sliders[1] = componentSlider(this), "greenSlider", {2835, 300, 1140, 255}, "", "", "緑"},
        {sliders[2] = componentSlider(this), "blueSlider", {2835, 525, 1140, 255}, "", "", "青"},
        {highLabel = topLabel(this), "highLabel", {3975, 330, 435, 240}, "100%"},
        {mixedLabel = topLabel(this), "mixedLabel", {2385, 855, 930, 210}, "作成した色"},
        {preview = sunken(), "preview", {3255, 840, 780, 225}, "", "", "作成した色"},
        {mixerResetButton = new QPushButton(this), "mixerResetButton", {2310, 1095, 885, 300}, "リセット"},
        {useMixedButton = new QPushButton(this), "useMixedButton", {3225, 1095, 1125, 300}, "この色にする"},
    });
    // clang-format on

    // A solid bar exactly two pixels wide that follows the window-text colour.
    separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("separator"));
    separator->setFrameShape(QFrame::NoFrame);
    separator->setBackgroundRole(QPalette::WindowText);
    separator->setAutoFillBackground(true);
    separator->setGeometry(px(separatorLeft), px(separatorTop), separatorWidthPx,
                           px(separatorBottom) - px(separatorTop));
    separator->stackUnder(componentStrips[0]);

    // The compact width cuts the mixer off, though its controls still take
    // the focus.
    reportHiddenWhileCutOff({separator, componentStrips[0], componentStrips[1], componentStrips[2], lowLabel,
                             sliders[0], sliders[1], sliders[2], highLabel, mixedLabel, preview, mixerResetButton,
                             useMixedButton});

    connect(okButton, &QPushButton::clicked, this, &ColorDialog::accept);
    connect(noColorButton, &QPushButton::clicked, this, &ColorDialog::chooseNoColor);
    connect(makeColorButton, &QPushButton::clicked, this, &ColorDialog::showMixer);
    connect(mixerResetButton, &QPushButton::clicked, this, &ColorDialog::resetControls);
    for (QScrollBar *slider : sliders)
        connect(slider, &QScrollBar::valueChanged, this, &ColorDialog::updateMixer);
    connect(useMixedButton, &QPushButton::clicked, this, &ColorDialog::useMixedColor);
}

void ColorDialog::setTabOrders()
{
    QWidget *previous = okButton;
    // Each call places one control directly after the one before it, so the calls must run in the
    // order of the wanted ring.
    const auto then = [&previous](QWidget *next) {
        setTabOrder(previous, next);
        previous = next;
    };
    then(makeColorButton);
    then(mixerResetButton);
    // Starts at 1 because swatch 0 is held back to close the ring, as the last call below.
    for (std::size_t index = 1; index < swatches.size(); ++index)
        then(swatches[index]);
    then(noColorButton);
    then(useMixedButton);
    for (QScrollBar *slider : sliders)
        then(slider);
    for (PictureBox *strip : componentStrips)
        then(strip);
    then(preview);
    then(chosenColor);
    then(swatches[0]);
}

void ColorDialog::setFormWidth(int width)
{
    currentWidth = width;
    setFixedSize(px(width), px(clientHeight));
}

void ColorDialog::setChosen(const QColor &color)
{
    // The stored colour and the box change together, so OK sends what the box shows. No signal
    // goes out from here.
    colors.chosen = color;
    chosenColor->setFill(color);
}

// Without the '#': the code box adds it, while colorChosen carries the bare digits.
QString ColorDialog::mixedCode() const { return QString::fromStdString(swatch_hex(colors.mixed)); }

void ColorDialog::showCompactForm()
{
    setFormWidth(compactWidth);
    setCompactControlsEnabled(true);
    // Black becomes the actual choice, not just a display: OK pressed without picking a swatch
    // sends black.
    setChosen(Qt::black);
}

// Off while the mixer is open, so OK cannot end that form; the swatches and the no-colour button
// keep working.
void ColorDialog::setCompactControlsEnabled(bool enabled)
{
    makeColorButton->setEnabled(enabled);
    okButton->setEnabled(enabled);
    chosenLabel->setEnabled(enabled);
}

void ColorDialog::resetMixer()
{
    for (QScrollBar *slider : sliders)
        slider->setValue(sliderMax);
    // Sliders already at 255 report no change, and the mixer must match them.
    updateMixer();
}

void ColorDialog::setVisible(bool visible)
{
    if (visible && isHidden()) {
        // The compact form must not open with its OK disabled; after a compact
        // use the chosen-colour box keeps what it showed.
        if (currentWidth == mixingWidth)
            showCompactForm();
        else
            setFormWidth(compactWidth);
    }
    QWidget::setVisible(visible);
}

void ColorDialog::resetControls()
{
    showCompactForm();
    resetMixer();
}

void ColorDialog::updateMixer()
{
    const int r = sliders[0]->value();
    const int g = sliders[1]->value();
    const int b = sliders[2]->value();
    // Each strip shows its own component alone. Sliders at 255, 128 and 0 give a pure red, a
    // half-bright green and a black strip, while the preview gets all three combined.
    componentStrips[0]->setFill(toQColor(pack_color(r, 0, 0)));
    componentStrips[1]->setFill(toQColor(pack_color(0, g, 0)));
    componentStrips[2]->setFill(toQColor(pack_color(0, 0, b)));
    colors.mixed = pack_color(r, g, b);
    preview->setFill(toQColor(colors.mixed));
    // The code box is made after the sliders, so it is tested for before use.
    if (codeEdit) {
        // A code being typed that reads as this colour is left as typed: the
        // box is inside its own key handling then.
        if (!movingToTypedCode
            && (!codeEdit->hasFocus() || read_color_code(codeEdit->text().toStdString()) != swatch_hex(colors.mixed)))
            codeEdit->setText(QLatin1Char('#') + mixedCode());
        // A change of the mixer also clears the last note, such as a complaint about a code or the
        // prompt to click.
        showCodeNote({}, {});
    }
}

void ColorDialog::chooseSwatch(int index)
{
    const ColorValue fill = zorvik::palette[std::size_t(index)].fill;
    setChosen(toQColor(fill));
    // The focus stays on the swatch: the choice is said wherever it is.
    announce(this, chosenLabel->text() + QLatin1Char(' ') + swatchDescription(index));
    Q_EMIT colorChosen(QString::fromStdString(swatch_hex(fill)));
}

// The colour goes out before left(), so a listener has it by the time the dialog reports its end.
// colorChosen is not sent here, as a swatch click has already done that.
void ColorDialog::accept()
{
    Q_EMIT buttonColorChosen(colors.chosen);
    leave(Exit::Ok);
}

void ColorDialog::chooseNoColor()
{
    Q_EMIT colorCleared();
    leave(Exit::NoColor);
}

// Opens the wide form. The chosen colour becomes the button face, replacing any swatch picked
// before.
void ColorDialog::showMixer()
{
    setFormWidth(mixingWidth);
    setCompactControlsEnabled(false);
    setChosen(buttonFaceColor());
}

// Sends both signals itself, since moving the sliders has announced nothing so far.
void ColorDialog::useMixedColor()
{
    Q_EMIT colorChosen(mixedCode());
    Q_EMIT buttonColorChosen(toQColor(colors.mixed));
    leave(Exit::UseMixed);
}

// Listeners hear of the exit while the dialog is still visible. hide() leaves the form as it is;
// the next showing brings the compact one back.
void ColorDialog::leave(Exit how)
{
    Q_EMIT left(how);
    hide();
}

void ColorDialog::createCodeControls()
{
    codeEdit = new QLineEdit(this);
    codeNote = topLabel(this);
    pickButton = new QToolButton(this);
    // clang-format off
    layOut({
        {codeEdit, "codeEdit", {2310, 1425, 885, 300}, "", "色のコード（#RRGGBB、RRGGBB、#RGB）を入力か貼り付け（Ctrl+L）",
         "作成した色のコード"},
        {codeNote, "codeNote", {3225, 1440, 1125, 285}},
        {pickButton, "pickButton", {4065, 840, 285, 225}, "", "画面から色を取る（Ctrl+K）。Esc で取り消し",
         "画面から色を取る"},
    });
    // clang-format on
    // Both stand outside the dialog's Tab ring, which keeps its order; their
    // keys reach them from anywhere in the dialog.
    codeEdit->setFocusPolicy(Qt::ClickFocus);
    fitEditText(codeEdit, everyWidestCode());
    reportHiddenWhileCutOff({codeEdit, codeNote, pickButton});
    codeEdit->setText(QLatin1Char('#') + mixedCode());
    codeEdit->setAccessibleDescription(codeEdit->toolTip());
    pickButton->setFocusPolicy(Qt::NoFocus);
    pickButton->setAccessibleDescription(pickButton->toolTip());
    pickButton->setIconSize(QSize(px(225) - 4, px(225) - 4));
    pickButton->setIcon([this] {
        QPixmap cross(pickButton->iconSize());
        cross.fill(Qt::transparent);
        QPainter painter(&cross);
        painter.setPen(QPen(palette().buttonText(), 1));
        const QRect r = cross.rect().adjusted(0, 0, -1, -1);
        painter.drawLine(r.center().x(), r.top(), r.center().x(), r.bottom());
        painter.drawLine(r.left(), r.center().y(), r.right(), r.center().y());
        painter.drawEllipse(r.center(), r.width() / 4, r.height() / 4);
        return QIcon(cross);
    }());

    picker = new ScreenColorPicker(this);
    connect(pickButton, &QToolButton::clicked, this, &ColorDialog::startPick);
    connect(picker, &ScreenColorPicker::picked, this, [this](const QColor &color) {
        if (color.isValid())
            setMixer(color);
        else
            showCodeNote(QStringLiteral("取れません"), QStringLiteral("画面の色を取れませんでした"));
    });
    connect(picker, &ScreenColorPicker::cancelled, this, [this] { showCodeNote({}, {}); });
    connect(codeEdit, &QLineEdit::textEdited, this, [this] { takeTypedCode(false); });
    connect(codeEdit, &QLineEdit::editingFinished, this, [this] { takeTypedCode(true); });

    auto *toCode = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this);
    connect(toCode, &QShortcut::activated, this, [this] {
        codeEdit->setFocus(Qt::ShortcutFocusReason);
        codeEdit->selectAll();
    });
    auto *toPick = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), this);
    connect(toPick, &QShortcut::activated, this, &ColorDialog::startPick);
}

void ColorDialog::setMixer(const QColor &color)
{
    // As three moves of the sliders, each reported as any move is.
    const int components[] = {color.red(), color.green(), color.blue()};
    // The sliders move one at a time. Going from 255, 255, 255 to 10, 20, 30 passes through 10,
    // 255, 255 and 10, 20, 255, and without this flag those codes would overwrite the text being
    // typed.
    movingToTypedCode = codeEdit && codeEdit->hasFocus();
    for (std::size_t i = 0; i < sliders.size(); ++i)
        sliders[i]->setValue(components[i]);
    movingToTypedCode = false;
    // Runs with the flag cleared, so the box is now compared with the final colour. It also covers
    // the case where no slider had to move.
    updateMixer();
}

void ColorDialog::takeTypedCode(bool finished)
{
    const QString text = codeEdit->text();
    const std::optional<std::string> code = read_color_code(text.toStdString());
    const QString mixed = mixedCode();
    if (code && *code == swatch_hex(colors.mixed)) {
        // Taken: once the typing is done the box shows the code as the mixer
        // writes it, after the box has finished with the key.
        if (finished && text != QLatin1Char('#') + mixed)
            QMetaObject::invokeMethod(
                this, [this] { codeEdit->setText(QLatin1Char('#') + mixedCode()); }, Qt::QueuedConnection);
        return;
    }
    // While typing, only a whole six-digit code is taken: a '#' and three
    // digits may be the start of one.
    if (code && (finished || text.trimmed().size() >= 6)) {
        setMixer(toQColor(*read_color_value(*code)));
        if (finished)
            takeTypedCode(true);
    } else if (finished) {
        showCodeNote(QStringLiteral("無効なコード"),
                     QStringLiteral("色のコード（#RRGGBB、RRGGBB、#RGB）ではありません。色は変わりません"));
    } else {
        showCodeNote({}, {});
    }
}

void ColorDialog::showCodeNote(const QString &note, const QString &spoken)
{
    if (codeNote->text() == note)
        return;
    codeNote->setText(note);
    codeNote->setAccessibleName(spoken);
    QPalette colors = codeEdit->palette();
    // A dark red on a light field, a light one on a dark field.
    colors.setColor(QPalette::Text, note.isEmpty() ? palette().color(QPalette::Text)
                                                   : readableOn(QColor(0xC0, 0, 0), {palette().color(QPalette::Base)}));
    codeEdit->setPalette(colors);
    codeEdit->setAccessibleDescription(spoken.isEmpty() ? codeEdit->toolTip() : spoken);
    if (!spoken.isEmpty()) {
        QAccessibleEvent changed(codeNote, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void ColorDialog::startPick()
{
    // Set before the pick starts, because the handlers for its outcome replace or clear this note
    // and must have the last word.
    showCodeNote(QStringLiteral("クリック待ち"),
                 QStringLiteral("画面の色を取ります。クリックか Enter で取り、Esc で取り消し"));
    picker->start();
}

void ColorDialog::closeEvent(QCloseEvent *event)
{
    // Qt hides the window itself after an accepted close, so this reports the exit without going
    // through leave(). No colour signal is sent.
    event->accept();
    Q_EMIT left(Exit::CloseBox);
}

} // namespace zorvik::ui
