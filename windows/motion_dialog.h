// The motion dialog: blink, or a marquee with its settings. It reports what
// the user chose; the main window applies it.
#pragma once

#include "core/motion.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zorvik::ui {

class MotionDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int clientWidth = 3630; // twips
    static constexpr int clientHeight = 915;

    enum class Exit { Ok, CloseBox };
    Q_ENUM(Exit)

    // Created hidden, neither option selected.
    explicit MotionDialog(QWidget *parent = nullptr);
    ~MotionDialog() override;

    // The main window's Reset: placeholders and empty texts, the marquee
    // inputs disabled but for the width box, which keeps its enabled state,
    // and neither option selected. The dialog stays hidden.
    void resetControls();

Q_SIGNALS:
    // OK: what the dialog's controls hold.
    void motionChosen(const zorvik::MotionInputs &inputs);
    // Every way out; after CloseBox the dialog is to be discarded.
    void left(zorvik::ui::MotionDialog::Exit how);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void setTabOrders();
    void unselectOptions();
    void setMarqueeInputsEnabled(bool enabled);
    void accept();

    // In the order they are created.
    QRadioButton *blinkOption = nullptr;
    QRadioButton *marqueeOption = nullptr;
    QPushButton *okButton = nullptr;
    QComboBox *directionBox = nullptr;
    QComboBox *behaviourBox = nullptr;
    QLabel *speedLabel = nullptr;
    QLineEdit *speedEdit = nullptr;
    QLabel *widthLabel = nullptr;
    QLineEdit *widthEdit = nullptr;
    QLabel *percentLabel = nullptr;
};

} // namespace zorvik::ui
