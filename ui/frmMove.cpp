// Placeholder until the motion dialog is built: the controls exist so that the
// main window can open and reset it.
#include "ui/frmMove.h"

#include "ui/Tag_w.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zorvik::ui {

// Built hidden and without a parent widget; Tag_w holds the pointer and shows the dialog through
// openDialog.
frmMove::frmMove(Tag_w &owner) : QWidget(nullptr, Qt::Tool), owner_(owner)
{
    optBlink = new QRadioButton(this);
    optMark = new QRadioButton(this);
    comOk = new QPushButton(QStringLiteral("OK"), this);
    cbxMd = new QComboBox(this);
    cbxMb = new QComboBox(this);
    cbxMd->setEditable(true);
    cbxMb->setEditable(true);
    // Element 1 stays null, so a loop over Lab3 must skip it.
    for (int index : {0, 2, 3})
        Lab3[index] = new QLabel(this);
    txtSp = new QLineEdit(this);
    txtWidth = new QLineEdit(this);
    Form_Load();
}

frmMove::~frmMove() = default;

void frmMove::Unselect_Options() {}
void frmMove::Form_Load() {}
void frmMove::optBlink_Click() {}
void frmMove::optMark_Click() {}
void frmMove::Marquee_On() {}
void frmMove::Marquee_Off() {}
void frmMove::comOk_Click() {}
// Closing drops the motion from the owner's tag and enables the main window again. This also runs
// when Tag_w::Form_Unload closes the dialog.
void frmMove::Form_Unload()
{
    Clear_Motion(owner_.tag);
    owner_.setEnabled(true);
}

void frmMove::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    event->accept();
    // Comes last because it gives the dialog up for deletion.
    owner_.Discard(this);
}

} // namespace zorvik::ui
