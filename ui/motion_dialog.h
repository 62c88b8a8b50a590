// The motion dialog: blink, or a marquee with its settings.
#pragma once

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zorvik::ui {

class Tag_w;

class frmMove : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 3630; // twips
    static constexpr int kClientHeight = 915;

    // Created hidden; Form_Load runs here.
    explicit frmMove(Tag_w &owner);
    ~frmMove() override;

    // Controls, in the order they are created. Lab3 has no member 1.
    QRadioButton *optBlink = nullptr;
    QRadioButton *optMark = nullptr;
    QPushButton *comOk = nullptr;
    QComboBox *cbxMd = nullptr;
    QComboBox *cbxMb = nullptr;
    std::array<QLabel *, 4> Lab3{};
    QLineEdit *txtSp = nullptr;
    QLineEdit *txtWidth = nullptr;

    // The main window's Reset: placeholders and empty texts, the marquee
    // inputs disabled but for the width box, which keeps its enabled state,
    // and neither option selected. The dialog stays hidden.
    void Reset_From_Main();

    void Form_Load();
    void optBlink_Click();
    void optMark_Click();
    void comOk_Click();
    void Form_Unload();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void setTabOrders();
    void Unselect_Options();
    void Marquee_On();
    void Marquee_Off();
    // The marquee inputs, in the order they are enabled and disabled.
    std::array<QWidget *, 7> marqueeInputs() const;

    Tag_w &owner_;
};

} // namespace zorvik::ui
