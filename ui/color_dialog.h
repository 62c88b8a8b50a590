// The colour dialog: palette, chosen-colour box and red-green-blue mixer.
#pragma once

#include "core/tag_state.h"

#include <QString>
#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;

namespace zorvik::ui {

class PictureBox;
class Tag_w;

class frmColorTable : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCompactWidth = 2280; // outer, twips
    static constexpr int kMixingWidth = 4455;

    // Created hidden; Form_Load runs here.
    explicit frmColorTable(Tag_w &owner);
    ~frmColorTable() override;

    // Controls, in the order they are created.
    std::array<PictureBox *, kPaletteSize> Pic1{};
    QLabel *Label1 = nullptr;
    PictureBox *Pic4 = nullptr;
    QPushButton *comOk = nullptr;
    QPushButton *comNo = nullptr;
    QPushButton *comMake = nullptr;
    QFrame *Line1 = nullptr;
    std::array<PictureBox *, 3> Pic3{};
    QLabel *Label3 = nullptr;
    std::array<QScrollBar *, 3> HS1{};
    QLabel *Label2 = nullptr;
    QLabel *Label4 = nullptr;
    PictureBox *Pic2 = nullptr;
    QPushButton *comReset = nullptr;
    QPushButton *comThis = nullptr;

    // The colour code of the mixer's current colour, six characters.
    QString mixhex;

    // Outer width in twips, kept so that it can be fitted again once the
    // window manager's frame is known.
    void Set_Form_Width(int width);
    int Form_Width() const { return form_width_; }
    void Refit_Width();

    // What the main window does to the dialog on every opening, before it
    // places and shows it.
    void Prepare_Opening();

    // The main window's Reset: the compact form with its controls usable, the
    // sliders at 255 (the mixer follows) and a black chosen-colour box. The
    // dialog stays hidden.
    void Reset_From_Main();

    void Form_Load();
    void Pic1_Click(int index);
    void comOk_Click();
    void comNo_Click();
    void comMake_Click();
    void comReset_Click();
    void HS1_Change(int index);
    void comThis_Click();
    void Form_Unload();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void setTabOrders();
    void connectHandlers();
    void Mix_Color();
    void End_Sub();
    // OK, "色の作成≫" and "選んだ色": usable in the compact form only.
    void setCompactControlsEnabled(bool enabled);

    Tag_w &owner_;
    int form_width_ = kCompactWidth;
};

} // namespace zorvik::ui
