/*
 * Lets the user pick a colour from a palette or mix one from three sliders, and hands it to the
 * owner as a code in its tag and as the face of its colour button. One form serves both uses: the
 * compact width shows the palette, and the mixing width uncovers the sliders. The stored width
 * also tells the next opening which use was left. The choosing buttons enable the owner and hide
 * the dialog, so its state lasts until the next opening, whereas closing the window passes it to
 * the owner's Discard.
 */
#include "ui/frmColorTable.h"

#include "core/tag_state.h"
#include "ui/Tag_w.h"
#include "ui/controls.h"
#include "ui/platform.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <string>

namespace zorvik::ui {
namespace {

constexpr int kClientWidth = 4365; // twips; the compact width shows only its left part
constexpr int kClientHeight = 1755;

// The palette's grid: four rows, eight columns, one cell every 270 twips.
constexpr int kPaletteRows = 4;
constexpr int kSwatchOrigin = 60;
constexpr int kSwatchPitch = 270;
// Smaller than the pitch, which leaves a gap of 70 twips between neighbouring swatches.
constexpr int kSwatchSize = 200;
// The first swatch of the bottom row stands a little to the right.
constexpr int kBottomRowFirstLeft = 75;

constexpr int kSliderMax = 255;
constexpr int kSliderSmallChange = 1;
constexpr int kSliderLargeChange = 10;

constexpr int kLineLeft = 2265;
constexpr int kLineTop = 60;
constexpr int kLineBottom = 1665;
constexpr int kLineWidthPx = 2;

} // namespace

// The order matters: the tab chain and the connections need the controls to exist, and Form_Load
// comes last so that slider changes already reach the mixer.
frmColorTable::frmColorTable(Tag_w &owner)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      owner_(owner)
{
    setWindowTitle(QString());
    resize(Px(kClientWidth), Px(kClientHeight));
    // Only the width switches between the two forms; the height is locked here.
    setFixedHeight(Px(kClientHeight));
    Set_Form_Width(kCompactWidth);
    createControls();
    setTabOrders();
    connectHandlers();
    comOk->setFocus();
    Form_Load();
}

frmColorTable::~frmColorTable() = default;

// Each control gets the dialog as its parent, so Qt deletes it with the dialog and the destructor
// has nothing to do.
void frmColorTable::createControls()
{
    for (int index = 0; index < kPaletteSize; ++index) {
        const PaletteSwatch &swatch = kPalette[std::size_t(index)];
        PictureBox *box = new PictureBox(PictureBox::Border::Flat, this);
        // Row 3, column 0 lands at 75 instead of 60, while column 1 of that row is at 60 + 270 =
        // 330 as in the other rows.
        const int left = swatch.row == kPaletteRows - 1 && swatch.column == 0
            ? kBottomRowFirstLeft
            : kSwatchOrigin + swatch.column * kSwatchPitch;
        Place(box, left, kSwatchOrigin + swatch.row * kSwatchPitch, kSwatchSize, kSwatchSize);
        box->Set_Fill(To_QColor(swatch.fill));
        const QString code = QLatin1Char('#') + Text_Of(Swatch_Hex(swatch.fill));
        box->setObjectName(QStringLiteral("Pic1(%1)").arg(index));
        box->setToolTip(code);
        box->setAccessibleName(code);
        // The position in Pic1 equals the position in kPalette; Pic1_Click uses one index for
        // both.
        Pic1[std::size_t(index)] = box;
    }

    Label1 = new QLabel(QStringLiteral("選んだ色"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(Px(45), Px(1140));
    Label1->adjustSize();

    Pic4 = new PictureBox(PictureBox::Border::Sunken, this);
    Pic4->setObjectName(QStringLiteral("Pic4"));
    Place(Pic4, 780, 1125, 555, 225);
    Pic4->Set_Fill(Qt::black);
    Pic4->setAccessibleName(QStringLiteral("選んだ色"));

    comOk = new QPushButton(QStringLiteral("OK"), this);
    comOk->setObjectName(QStringLiteral("comOk"));
    Place(comOk, 1395, 1095, 765, 300);

    comNo = new QPushButton(QStringLiteral("色なし"), this);
    comNo->setObjectName(QStringLiteral("comNo"));
    Place(comNo, 45, 1425, 1020, 300);

    comMake = new QPushButton(QStringLiteral("色の作成≫"), this);
    comMake->setObjectName(QStringLiteral("comMake"));
    Place(comMake, 1095, 1425, 1065, 300);

    // A solid bar exactly two pixels wide that follows the window-text colour.
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::NoFrame);
    Line1->setBackgroundRole(QPalette::WindowText);
    Line1->setAutoFillBackground(true);
    // The height is the difference of two converted edges, so the bar ends exactly at the
    // converted bottom. The width is already in pixels and must not go through Px.
    Line1->setGeometry(Px(kLineLeft), Px(kLineTop), kLineWidthPx, Px(kLineBottom) - Px(kLineTop));

    // Red, green, blue is the order shared by these names, Pic3, HS1 and Mix_Color; changing it in
    // one place would mislabel or mix up the components.
    const QString components[] = {QStringLiteral("赤"), QStringLiteral("緑"), QStringLiteral("青")};
    // The strips touch: 60 + 255 = 315 and 315 + 240 = 555, so a top and the height above it have
    // to change together.
    const int strip_tops[] = {60, 315, 555};
    const int strip_heights[] = {255, 240, 255};
    for (std::size_t index = 0; index < Pic3.size(); ++index) {
        PictureBox *strip = new PictureBox(PictureBox::Border::Sunken, this);
        strip->setObjectName(QStringLiteral("Pic3(%1)").arg(index));
        Place(strip, 2370, strip_tops[index], 255, strip_heights[index]);
        strip->setAccessibleName(components[index] + QStringLiteral("の色見本"));
        Pic3[index] = strip;
    }

    Label3 = Top_Label(QStringLiteral("0%"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Place(Label3, 2655, 345, 300, 315);

    const int slider_tops[] = {75, 300, 525};
    for (std::size_t index = 0; index < HS1.size(); ++index) {
        QScrollBar *slider = new QScrollBar(Qt::Horizontal, this);
        slider->setObjectName(QStringLiteral("HS1(%1)").arg(index));
        Place(slider, 2835, slider_tops[index], 1140, 255);
        slider->setRange(0, kSliderMax);
        slider->setSingleStep(kSliderSmallChange);
        slider->setPageStep(kSliderLargeChange);
        // The mixer follows a drag only once the thumb is let go.
        slider->setTracking(false);
        // A scroll bar takes no keyboard focus by default, and the tab order below includes the
        // sliders.
        slider->setFocusPolicy(Qt::StrongFocus);
        slider->setAccessibleName(components[index]);
        HS1[index] = slider;
    }

    Label2 = Top_Label(QStringLiteral("100%"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Place(Label2, 3975, 330, 435, 240);

    Label4 = Top_Label(QStringLiteral("作成した色"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Place(Label4, 2385, 855, 930, 210);

    Pic2 = new PictureBox(PictureBox::Border::Sunken, this);
    Pic2->setObjectName(QStringLiteral("Pic2"));
    Place(Pic2, 3255, 840, 780, 225);
    Pic2->setAccessibleName(QStringLiteral("作成した色"));

    comReset = new QPushButton(QStringLiteral("リセット"), this);
    comReset->setObjectName(QStringLiteral("comReset"));
    Place(comReset, 2310, 1095, 885, 300);

    comThis = new QPushButton(QStringLiteral("この色にする"), this);
    comThis->setObjectName(QStringLiteral("comThis"));
    Place(comThis, 3225, 1095, 1125, 300);
}

// Builds one chain in which each call links the next control to the one before it, so the order of
// the calls is the tab order. Focus starts at comOk, as in the constructor.
void frmColorTable::setTabOrders()
{
    QWidget *previous = comOk;
    const auto then = [&previous](QWidget *next) {
        setTabOrder(previous, next);
        previous = next;
    };
    then(comMake);
    then(comReset);
    // Starts at 1 because the first swatch is put at the very end of the chain.
    for (int index = 1; index < kPaletteSize; ++index)
        then(Pic1[std::size_t(index)]);
    then(comNo);
    then(comThis);
    for (QScrollBar *slider : HS1)
        then(slider);
    for (PictureBox *strip : Pic3)
        then(strip);
    then(Pic2);
    then(Pic4);
    then(Pic1[0]);
}

// Arrayed controls share one handler each; the lambda captures its index by value, since the loop
// variable is gone by the time a signal arrives.
void frmColorTable::connectHandlers()
{
    for (int index = 0; index < kPaletteSize; ++index)
        connect(Pic1[std::size_t(index)], &PictureBox::clicked, this, [this, index] { Pic1_Click(index); });
    connect(comOk, &QPushButton::clicked, this, &frmColorTable::comOk_Click);
    connect(comNo, &QPushButton::clicked, this, &frmColorTable::comNo_Click);
    connect(comMake, &QPushButton::clicked, this, &frmColorTable::comMake_Click);
    connect(comReset, &QPushButton::clicked, this, &frmColorTable::comReset_Click);
    for (int index = 0; index < int(HS1.size()); ++index)
        connect(HS1[std::size_t(index)], &QScrollBar::valueChanged, this, [this, index] { HS1_Change(index); });
    connect(comThis, &QPushButton::clicked, this, &frmColorTable::comThis_Click);
}

// Records the width before applying it, because Refit_Width reads only the stored value and can
// then be repeated without an argument.
void frmColorTable::Set_Form_Width(int width)
{
    form_width_ = width;
    Refit_Width();
}

void frmColorTable::Refit_Width() { Set_Outer_Width(this, form_width_); }

void frmColorTable::Prepare_Opening()
{
    // Has to be read before Set_Form_Width overwrites the stored width. The sliders are left
    // alone, so the last mix is still there when the mixer is opened again.
    const bool left_mixing = form_width_ == kMixingWidth;
    Set_Form_Width(kCompactWidth);
    // The compact form must not open with its OK disabled; after a compact use
    // the chosen-colour box keeps what it showed.
    if (left_mixing) {
        setCompactControlsEnabled(true);
        Pic4->Set_Fill(Qt::black);
    }
}

void frmColorTable::Reset_From_Main()
{
    Set_Form_Width(kCompactWidth);
    // Switching tracking off delays only dragging; setValue still emits valueChanged, which runs
    // Mix_Color. A slider already at the maximum emits nothing and needs no new mix.
    for (QScrollBar *slider : HS1)
        slider->setValue(kSliderMax);
    Pic4->Set_Fill(Qt::black);
    setCompactControlsEnabled(true);
}

void frmColorTable::setCompactControlsEnabled(bool enabled)
{
    comMake->setEnabled(enabled);
    comOk->setEnabled(enabled);
    Label1->setEnabled(enabled);
}

// Sliders start at 0, so each setValue here already triggers a mix with the others still unset;
// the final call mixes the finished state of all three.
void frmColorTable::Form_Load()
{
    for (QScrollBar *slider : HS1)
        slider->setValue(kSliderMax);
    Mix_Color();
}

// Stores the code in the owner's tag at once but leaves the dialog open and the owner's button
// unpainted; comOk_Click does the painting. The index must be below kPaletteSize.
void frmColorTable::Pic1_Click(int index)
{
    Pic4->Set_Fill(Pic1[std::size_t(index)]->Fill());
    owner_.tag.fc = kColorPrefix + Swatch_Hex(kPalette[std::size_t(index)].fill);
}

// Takes the colour from the box and does not touch the tag, as Pic1_Click has already stored the
// code of a clicked swatch.
void frmColorTable::comOk_Click()
{
    Set_Face_Color(owner_.comColor, Pic4->Fill());
    End_Sub();
}

void frmColorTable::comNo_Click()
{
    owner_.tag.fc.clear();
    // No colour is chosen now, and the button says so.
    Set_Face_Color(owner_.comColor, Button_Face_Color());
    End_Sub();
}

// Disabling comOk leaves comThis as the button that accepts a mixed colour, and the chosen-colour
// box is blanked to the button face. Both are undone by comReset_Click, Reset_From_Main or the
// next Prepare_Opening.
void frmColorTable::comMake_Click()
{
    Set_Form_Width(kMixingWidth);
    setCompactControlsEnabled(false);
    Pic4->Set_Fill(Button_Face_Color());
}

void frmColorTable::comReset_Click()
{
    Set_Form_Width(kCompactWidth);
    setCompactControlsEnabled(true);
    Pic4->Set_Fill(Qt::black);
    for (QScrollBar *slider : HS1)
        slider->setValue(kSliderMax);
    // Covers the case where the sliders were at the maximum already and no signal fired.
    Mix_Color();
}

void frmColorTable::HS1_Change(int) { Mix_Color(); }

// Each strip shows its component alone and Pic2 the sum: sliders at 255, 128 and 0 give strips
// (255, 0, 0), (0, 128, 0) and (0, 0, 0), and a mixed colour of (255, 128, 0). mixhex and Pic2 are
// set from the same three values, because comThis_Click stores one and paints with the other.
void frmColorTable::Mix_Color()
{
    const int r = HS1[0]->value();
    const int g = HS1[1]->value();
    const int b = HS1[2]->value();
    Pic3[0]->Set_Fill(To_QColor(Pack_Color(r, 0, 0)));
    Pic3[1]->Set_Fill(To_QColor(Pack_Color(0, g, 0)));
    Pic3[2]->Set_Fill(To_QColor(Pack_Color(0, 0, b)));
    mixhex = Text_Of(Mix_Hex(r, g, b));
    Pic2->Set_Fill(To_QColor(Pack_Color(r, g, b)));
}

void frmColorTable::comThis_Click()
{
    // mixhex holds the bare code, so the prefix is added here, as for a palette colour.
    owner_.tag.fc = kColorPrefix + mixhex.toStdString();
    Set_Face_Color(owner_.comColor, Pic2->Fill());
    End_Sub();
}

// The owner is enabled before the dialog hides, so that it can become the active window again.
// Hiding sends no close event, so Discard is not reached this way.
void frmColorTable::End_Sub()
{
    owner_.setEnabled(true);
    hide();
}

void frmColorTable::Form_Unload() { owner_.setEnabled(true); }

// The owner must be enabled here too, since this path bypasses End_Sub. Discard comes last so that
// no member is used after the dialog has been given up.
void frmColorTable::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    event->accept();
    owner_.Discard(this);
}

} // namespace zorvik::ui
