#include "ui/frmMove.h"

#include "core/tag_state.h"
#include "ui/Tag_w.h"
#include "ui/controls.h"
#include "ui/platform.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <limits>

namespace zorvik::ui {
namespace {

QLineEdit *unlimited_line_edit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setMaxLength(std::numeric_limits<int>::max());
    return edit;
}

// Qt refuses to uncheck the checked member of an auto-exclusive group, so the
// exclusivity is lifted for the moment.
void unselect(QRadioButton *option)
{
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}

// Qt makes an exclusive group one Tab stop, taking the Tab focus from every
// option but the one focused last; here each option keeps its own place in the
// focus order. The arrow keys still move between them.
class OptionButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QRadioButton::focusInEvent(event);
        for (auto *option : parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
            option->setFocusPolicy(Qt::StrongFocus);
    }
};

} // namespace

// A plain top-level window rather than a QDialog, so that Escape closes
// nothing and Enter presses no button.
frmMove::frmMove(Tag_w &owner)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      owner_(owner)
{
    setWindowTitle(QStringLiteral("ブリンク？マーキー？"));
    setFixedSize(Px(kClientWidth), Px(kClientHeight));
    createControls();
    setTabOrders();
    Form_Load();
}

frmMove::~frmMove() = default;

void frmMove::createControls()
{
    optBlink = new OptionButton(QStringLiteral("ブリンク（点滅）：NN向け"), this);
    Place(optBlink, 45, 75, 2175, 180);
    Describe(optBlink, QStringLiteral("ブリンク"), QStringLiteral("ＩＥは対応してません"));

    optMark = new OptionButton(QStringLiteral("マーキー（ｽｸﾛｰﾙ）：ＩＥ向け"), this);
    Place(optMark, 45, 360, 2535, 180);
    Describe(optMark, QStringLiteral("マーキー"), QStringLiteral("ネスケでは対応してません"));

    comOk = new QPushButton(QStringLiteral("OK"), this);
    Place(comOk, 2850, 90, 735, 350);
    Describe(comOk, QStringLiteral("OK"));

    cbxMd = new QComboBox(this);
    Place(cbxMd, 165, 600, 735, 300);
    Make_Typed_Combo(cbxMd, {QStringLiteral("←"), QStringLiteral("→")}, Text_Of(kDirectionPlaceholder));
    cbxMd->setEnabled(false);
    Describe(cbxMd, QStringLiteral("方向"));

    cbxMb = new QComboBox(this);
    Place(cbxMb, 1005, 600, 855, 300);
    Make_Typed_Combo(cbxMb, {QStringLiteral("往復"), QStringLiteral("連続"), QStringLiteral("止まる")},
                     Text_Of(kBehaviourPlaceholder));
    cbxMb->setEnabled(false);
    Describe(cbxMb, QStringLiteral("動き"));

    Lab3[0] = Top_Label(QStringLiteral("速さ"), this);
    Place(Lab3[0], 1920, 645, 375, 255);
    Lab3[0]->setEnabled(false);

    txtSp = unlimited_line_edit(this);
    Place(txtSp, 2295, 600, 375, 270);
    txtSp->setEnabled(false);
    Describe(txtSp, QStringLiteral("速さ"));

    Lab3[2] = Top_Label(QStringLiteral("幅"), this);
    Place(Lab3[2], 2760, 645, 255, 255);
    Lab3[2]->setEnabled(false);

    txtWidth = unlimited_line_edit(this);
    Place(txtWidth, 2985, 600, 495, 270);
    Describe(txtWidth, QStringLiteral("幅（パーセント）"));

    Lab3[3] = Top_Label(QStringLiteral("%"), this);
    Place(Lab3[3], 3510, 630, 255, 255);
    Lab3[3]->setEnabled(false);

    connect(optBlink, &QRadioButton::clicked, this, &frmMove::optBlink_Click);
    connect(optMark, &QRadioButton::clicked, this, &frmMove::optMark_Click);
    connect(comOk, &QPushButton::clicked, this, &frmMove::comOk_Click);
}

// Not the order on screen: the speed box comes before the combo boxes, and
// the width box after OK.
void frmMove::setTabOrders()
{
    QWidget *const order[] = {optBlink, optMark, txtSp, cbxMb, cbxMd, comOk, txtWidth};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void frmMove::Unselect_Options()
{
    unselect(optMark);
    unselect(optBlink);
}

void frmMove::Reset_From_Main()
{
    cbxMb->setEditText(Text_Of(kBehaviourPlaceholder));
    cbxMb->setEnabled(false);
    cbxMd->setEditText(Text_Of(kDirectionPlaceholder));
    cbxMd->setEnabled(false);
    txtSp->clear();
    txtSp->setEnabled(false);
    txtWidth->clear();
    for (int index : {0, 2, 3})
        Lab3[std::size_t(index)]->setEnabled(false);
    Unselect_Options();
}

void frmMove::Form_Load() { Unselect_Options(); }

void frmMove::optBlink_Click() { Marquee_Off(); }

void frmMove::optMark_Click() { Marquee_On(); }

std::array<QWidget *, 7> frmMove::marqueeInputs() const
{
    return {cbxMd, cbxMb, Lab3[0], Lab3[2], Lab3[3], txtWidth, txtSp};
}

void frmMove::Marquee_On()
{
    for (QWidget *input : marqueeInputs())
        input->setEnabled(true);
}

void frmMove::Marquee_Off()
{
    for (QWidget *input : marqueeInputs())
        input->setEnabled(false);
}

void frmMove::comOk_Click()
{
    const MotionInputs inputs{
        optBlink->isChecked(),
        optMark->isChecked(),
        cbxMd->currentText().toStdString(),
        cbxMb->currentText().toStdString(),
        txtSp->text().toStdString(),
        txtWidth->text().toStdString(),
    };
    if (const auto caption = Set_Motion(inputs, owner_.tag))
        owner_.comMove->setText(QString::fromStdString(*caption));
    owner_.setEnabled(true);
    hide();
}

void frmMove::Form_Unload()
{
    Clear_Motion(owner_.tag);
    // With the fragments gone the button would otherwise name an effect the
    // next tag no longer carries.
    owner_.comMove->setText(Text_Of(kMotionNeutralCaption));
    owner_.setEnabled(true);
}

void frmMove::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    event->accept();
    owner_.Discard(this);
}

} // namespace zorvik::ui
