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

    // Both options unselected, as at creation and after the main window's Reset.
    void Unselect_Options();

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
    void Marquee_On();
    void Marquee_Off();
    // The marquee inputs, in the order they are enabled and disabled.
    std::array<QWidget *, 7> marqueeInputs() const;

    Tag_w &owner_;
};

} // namespace zorvik::ui
