#include "windows/motion_dialog.h"

#include "desktop/fonts.h"
#include "desktop/twips.h"
#include "windows/accessibility.h"
#include "windows/control_table.h"
#include "windows/typed_combo_box.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <limits>

namespace zorvik::ui {
namespace {

QLineEdit *unlimitedLineEdit(QWidget *parent)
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
// focus order. The arrow keys still move between them. A click anywhere in
// the option's box selects it, not only one on its mark or caption.
class OptionButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }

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
MotionDialog::MotionDialog(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("ブリンク？マーキー？"));
    setFont(interfaceFont());
    setAccessibleRole(this, QAccessible::Dialog);
    setFixedSize(px(clientWidth), px(clientHeight));
    createControls();
    setTabOrders();
    fitLabelCaptions(this, px(clientWidth));
    unselectOptions();
}

MotionDialog::~MotionDialog() = default;

void MotionDialog::createControls()
{
    // clang-format off
    layOut({
        {blinkOption = new OptionButton(this), "blinkOption", {45, 75, 2175, 180}, "ブリンク（点滅）：NN向け",
         "ＩＥは対応してません", "ブリンク"},
        {marqueeOption = new OptionButton(this), "marqueeOption", {45, 360, 2535, 180}, "マーキー（ｽｸﾛｰﾙ）：ＩＥ向け",
         "ネスケでは対応してません", "マーキー"},
        {okButton = new QPushButton(this), "okButton", {2850, 90, 735, 350}, "OK", "", "OK"},
        {directionBox = typedComboBox({QStringLiteral("←"), QStringLiteral("→")}, this), "directionBox",
         {165, 600, 735, 300}, direction_placeholder.data(), "", "方向"},
        {behaviourBox = typedComboBox({QStringLiteral("往復"), QStringLiteral("連続"), QStringLiteral("止まる")}, this),
         "behaviourBox", {1005, 600, 855, 300}, behaviour_placeholder.data(), "", "動き"},
        {speedLabel = topLabel(this), "speedLabel", {1920, 645, 375, 255}, "速さ"},
        {speedEdit = unlimitedLineEdit(this), "speedEdit", {2295, 600, 375, 270}, "", "", "速さ"},
        {widthLabel = topLabel(this), "widthLabel", {2760, 645, 255, 255}, "幅"},
        {widthEdit = unlimitedLineEdit(this), "widthEdit", {2985, 600, 495, 270}, "", "", "幅（パーセント）"},
        {percentLabel = topLabel(this), "percentLabel", {3510, 630, 255, 255}, "%"},
    });
    // clang-format on
    // An input method in full-width mode would give "５０", which reads as no
    // number at all.
    for (QLineEdit *number : {speedEdit, widthEdit})
        number->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhPreferLatin);
    // At creation the width box alone of the marquee inputs is usable.
    setMarqueeInputsEnabled(false);
    widthEdit->setEnabled(true);

    connect(blinkOption, &QRadioButton::clicked, this, [this] { setMarqueeInputsEnabled(false); });
    connect(marqueeOption, &QRadioButton::clicked, this, [this] { setMarqueeInputsEnabled(true); });
    connect(okButton, &QPushButton::clicked, this, &MotionDialog::accept);
}

// Not the order on screen: the speed box comes before the combo boxes, and
// the width box after OK.
void MotionDialog::setTabOrders()
{
    QWidget *const order[] = {blinkOption, marqueeOption, speedEdit, behaviourBox, directionBox, okButton, widthEdit};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void MotionDialog::unselectOptions()
{
    unselect(marqueeOption);
    unselect(blinkOption);
}

void MotionDialog::resetControls()
{
    behaviourBox->setEditText(QString::fromUtf8(behaviour_placeholder));
    behaviourBox->setEnabled(false);
    directionBox->setEditText(QString::fromUtf8(direction_placeholder));
    directionBox->setEnabled(false);
    speedEdit->clear();
    speedEdit->setEnabled(false);
    widthEdit->clear();
    for (QLabel *label : {speedLabel, widthLabel, percentLabel})
        label->setEnabled(false);
    unselectOptions();
}

void MotionDialog::setMarqueeInputsEnabled(bool enabled)
{
    for (QWidget *input : std::initializer_list<QWidget *>{directionBox, behaviourBox, speedLabel, widthLabel,
                                                           percentLabel, widthEdit, speedEdit})
        input->setEnabled(enabled);
}

void MotionDialog::accept()
{
    Q_EMIT motionChosen({blinkOption->isChecked(), marqueeOption->isChecked(),
                         directionBox->currentText().toStdString(), behaviourBox->currentText().toStdString(),
                         speedEdit->text().toStdString(), widthEdit->text().toStdString()});
    Q_EMIT left(Exit::Ok);
    hide();
}

void MotionDialog::closeEvent(QCloseEvent *event)
{
    event->accept();
    Q_EMIT left(Exit::CloseBox);
}

} // namespace zorvik::ui
