// Placeholder until the colour dialog is built: the controls exist so that the
// main window can open and reset it.
#include "ui/frmColorTable.h"

#include "ui/Tag_w.h"
#include "ui/controls.h"
#include "ui/platform.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace zorvik::ui {

// The dialog has no parent widget, so disabling the owner does not disable it, and Tag_w has to
// delete it. The controls are its children and go with it.
frmColorTable::frmColorTable(Tag_w &owner) : QWidget(nullptr, Qt::Tool), owner_(owner)
{
    for (auto &box : Pic1)
        box = new PictureBox(PictureBox::Border::Flat, this);
    Label1 = new QLabel(QStringLiteral("選んだ色"), this);
    Pic4 = new PictureBox(PictureBox::Border::Sunken, this);
    comOk = new QPushButton(QStringLiteral("OK"), this);
    comNo = new QPushButton(QStringLiteral("色なし"), this);
    comMake = new QPushButton(QStringLiteral("色の作成≫"), this);
    for (auto &box : Pic3)
        box = new PictureBox(PictureBox::Border::Sunken, this);
    for (auto &bar : HS1) {
        bar = new QScrollBar(Qt::Horizontal, this);
        bar->setRange(0, 255);
    }
    Pic2 = new PictureBox(PictureBox::Border::Sunken, this);
    comReset = new QPushButton(QStringLiteral("リセット"), this);
    comThis = new QPushButton(QStringLiteral("この色にする"), this);
    setFixedHeight(Px(1755));
    // Runs last, when every control pointer is set.
    Form_Load();
}

frmColorTable::~frmColorTable() = default;

// The width is stored as well as applied, so that Refit_Width can apply it again from the step
// that comColor_Click hands to openDialog.
void frmColorTable::Set_Form_Width(int width)
{
    form_width_ = width;
    Refit_Width();
}

void frmColorTable::Refit_Width() { Set_Outer_Width(this, form_width_); }
// Each opening from the main window starts at the compact width, whatever width was set before.
void frmColorTable::Prepare_Opening() { Set_Form_Width(kCompactWidth); }
void frmColorTable::Form_Load() {}
void frmColorTable::Pic1_Click(int) {}
void frmColorTable::comOk_Click() {}
void frmColorTable::comNo_Click() {}
void frmColorTable::comMake_Click() {}
void frmColorTable::comReset_Click() {}
void frmColorTable::HS1_Change(int) {}
void frmColorTable::Mix_Color() {}
void frmColorTable::comThis_Click() {}
void frmColorTable::End_Sub() {}
// Undoes the setEnabled(false) with which openDialog ends; without it the main window would stay
// unusable.
void frmColorTable::Form_Unload() { owner_.setEnabled(true); }

void frmColorTable::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    event->accept();
    // Discard forgets the pointer and defers the deletion, so this object outlives its own event
    // handler.
    owner_.Discard(this);
}

} // namespace zorvik::ui
