// The main window: style inputs, the body text, make-tag and Reset; owner of
// the tag state; opens and places the two dialogs.
#pragma once

#include "core/tag_state.h"

#include <QPointer>
#include <functional>
#include <QString>
#include <QWidget>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace zorvik::ui {

class CheckBox;
class frmColorTable;
class frmMove;

class Tag_w : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 5400; // twips
    static constexpr int kClientHeight = 705;

    // Form_Load runs here; the window is placed but not shown.
    explicit Tag_w(QWidget *parent = nullptr);
    ~Tag_w() override;

    // The fragments of the tag being built; the dialogs write theirs directly.
    TagState tag;
    // The last assembled text; never shown.
    QString Txt2;

    // Controls, in the order they are created.
    QPushButton *comColor = nullptr;
    CheckBox *chkBold = nullptr;
    CheckBox *chkItalic = nullptr;
    CheckBox *chkUnder = nullptr;
    QComboBox *Cbx1 = nullptr;
    QComboBox *Cbx2 = nullptr;
    QPushButton *Com1 = nullptr;
    QPlainTextEdit *Txt1 = nullptr;
    QPushButton *comMove = nullptr;
    CheckBox *chkBR = nullptr;
    QPushButton *Reset = nullptr;

    // The dialogs as far as they exist (null before first use and after a
    // close with the close box).
    frmColorTable *Color_Table_If_Any() const;
    frmMove *Move_If_Any() const;

    // The dialog, created (and its Form_Load run) if it does not exist yet.
    frmColorTable &Color_Table();
    frmMove &Move();

    // A dialog closed with its close box: forget it now, delete it later.
    void Discard(QWidget *dialog);

    void Form_Load();
    void comColor_Click();
    void comMove_Click();
    void Com1_Click();
    void Reset_Click();
    void Form_Unload();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void setTabOrders();
    void openDialog(QWidget *dialog, std::function<void()> fit);

    QPointer<frmColorTable> colorTable_;
    QPointer<frmMove> move_;
};

} // namespace zorvik::ui
