/*
 * Runs the main window: it gathers the style inputs and body text, has the tag made from them and
 * puts the result on the clipboard. The tag state lives here and outlasts both dialogs, which
 * reach it through their reference to this window. The dialogs are created on first use and held
 * by guarded pointers. While one is open this window is disabled, and the dialog must enable it
 * again when it is done. Controls must exist before the tab order is set and the start-up step
 * runs.
 */
#include "ui/Tag_w.h"

#include "core/placement.h"
#include "ui/controls.h"
#include "ui/frmColorTable.h"
#include "ui/frmMove.h"
#include "ui/icon.h"
#include "ui/platform.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>
#include <QPushButton>
#include <QWindow>

#include <functional>

namespace zorvik::ui {
namespace {

// The toggles' captions stand for what they do, in Century or, since that is
// rarely installed on Linux, a serif face of the same cut.
QFont caption_font(qreal points, bool italic, bool underline)
{
    QFont font;
    font.setFamilies(Installed_Only({QStringLiteral("Century"), QStringLiteral("Century Schoolbook"),
                                     QStringLiteral("C059"), QStringLiteral("TeX Gyre Schola")}));
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(points);
    font.setBold(true);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

// The body as typed: toPlainText() would also turn no-break spaces into
// blanks. Only the text box's own line breaks (Enter gives U+2029,
// Shift+Enter U+2028) become line feeds.
QString body_text(const QPlainTextEdit *box)
{
    // The raw text is a copy, so the replacements below leave the document alone. Each swaps one
    // character for one, so the length stays the same.
    QString text = box->document()->toRawText();
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    return text;
}

} // namespace

// The window flags are listed one by one because CustomizeWindowHint turns off the default set; no
// maximize button is asked for, as the layout is fixed.
Tag_w::Tag_w(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Zorvik"));
    setWindowIcon(Program_Icon());
    resize(Px(kClientWidth), Px(kClientHeight));
    createControls();
    setTabOrders();
    // The window is not shown yet; Qt keeps this choice and gives the button the focus once the
    // window becomes active.
    comColor->setFocus();
    Form_Load();
}

// The dialogs have no parent widget, so Qt would not delete them with this window. A pointer that
// is already null is harmless here, and a discarded dialog is no longer held.
Tag_w::~Tag_w()
{
    delete move_;
    delete colorTable_;
}

void Tag_w::createControls()
{
    comColor = new QPushButton(QStringLiteral("色"), this);
    Place(comColor, 30, 30, 330, 330);
    Describe(comColor, QStringLiteral("色"));

    chkBold = new CheckBox(QStringLiteral("B"), CheckBox::Look::Graphical, this);
    Place(chkBold, 405, 30, 330, 330);
    chkBold->setFont(caption_font(11.25, false, false));
    Describe(chkBold, QStringLiteral("太字"), QStringLiteral("太いのが好き？"));

    chkItalic = new CheckBox(QStringLiteral("I"), CheckBox::Look::Graphical, this);
    Place(chkItalic, 780, 30, 330, 330);
    chkItalic->setFont(caption_font(11.25, true, false));
    Describe(chkItalic, QStringLiteral("斜体"), QStringLiteral("斜に構えるのもいいかも"));

    chkUnder = new CheckBox(QStringLiteral("U"), CheckBox::Look::Graphical, this);
    Place(chkUnder, 1155, 30, 330, 330);
    chkUnder->setFont(caption_font(9.75, false, true));
    Describe(chkUnder, QStringLiteral("下線"));

    // The list of faces is filled later, in Form_Load.
    Cbx1 = new QComboBox(this);
    Place(Cbx1, 1575, 60, 2055, 300);
    Describe(Cbx1, QStringLiteral("文字の種類"), QStringLiteral("種類を選んでね"));

    Cbx2 = new QComboBox(this);
    Place(Cbx2, 3675, 60, 765, 300);
    Make_Typed_Combo(Cbx2, QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                       QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                       QStringLiteral("7")},
                     Text_Of(kSizePlaceholder));
    Describe(Cbx2, QStringLiteral("文字の大きさ"), QStringLiteral("サイズを選んでね"));

    Com1 = new QPushButton(QStringLiteral("タグ作成"), this);
    Place(Com1, 4530, 45, 855, 330);
    Describe(Com1, QStringLiteral("タグ作成"), QStringLiteral("タグを作ってコピーもします"));

    Txt1 = new QPlainTextEdit(this);
    Place(Txt1, 45, 390, 2475, 300);
    Txt1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab would otherwise type a tab character and the focus chain of setTabOrders would stop in
    // this box.
    Txt1->setTabChangesFocus(true);
    // Wrapping only at word boundaries takes quadratic time on a long run
    // without one (a pasted URL or a minified page); Japanese text breaks
    // anywhere anyway.
    Txt1->setWordWrapMode(QTextOption::WrapAnywhere);
    Txt1->setFont(Japanese_Font(QStringLiteral("ＭＳ Ｐゴシック"), 9.75));
    Describe(Txt1, QStringLiteral("タグにする文字"));

    comMove = new QPushButton(Text_Of(kMotionNeutralCaption), this);
    Place(comMove, 2550, 375, 1200, 330);
    Describe(comMove, QStringLiteral("ブリンクとマーキー"));

    chkBR = new CheckBox(QStringLiteral("改行"), CheckBox::Look::Standard, this);
    Place(chkBR, 3810, 345, 855, 375);
    Describe(chkBR, QStringLiteral("改行"), QStringLiteral("Ｇｅｏの掲示板対策"));

    Reset = new QPushButton(QStringLiteral("リセット"), this);
    Place(Reset, 4530, 375, 855, 330);
    Describe(Reset, QStringLiteral("リセット"), QStringLiteral("やり直すの？"));

    // Only the push buttons act at once. The check boxes, combo boxes and text box have no
    // handlers here; Com1_Click reads them when a tag is made.
    connect(comColor, &QPushButton::clicked, this, &Tag_w::comColor_Click);
    connect(Com1, &QPushButton::clicked, this, &Tag_w::Com1_Click);
    connect(comMove, &QPushButton::clicked, this, &Tag_w::comMove_Click);
    connect(Reset, &QPushButton::clicked, this, &Tag_w::Reset_Click);
}

void Tag_w::setTabOrders()
{
    QWidget *const order[] = {comColor, chkBold, chkItalic, chkUnder, Cbx1, Cbx2,
                              Txt1, comMove, chkBR, Com1, Reset};
    // Links each control to the one before it, so the 11 entries take 10 calls. Com1 was created
    // before Txt1 but comes after chkBR here.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void Tag_w::Form_Load()
{
    // The move is handed over as a callback because it depends on the window's outer height.
    Apply_With_Frame(this, [this] {
        const WindowPlace start = Start_Place(Screen_Height(this), Outer_Geometry(this).height);
        Move_Outer(this, start.left, start.top);
    });
    Make_Typed_Combo(Cbx1, Installed_Font_Families(), Text_Of(kFacePlaceholder));
}

frmColorTable *Tag_w::Color_Table_If_Any() const { return colorTable_; }
frmMove *Tag_w::Move_If_Any() const { return move_; }

// Creates the dialog on first use and again after a Discard. Use Color_Table_If_Any to look
// without creating.
frmColorTable &Tag_w::Color_Table()
{
    if (!colorTable_)
        colorTable_ = new frmColorTable(*this);
    return *colorTable_;
}

frmMove &Tag_w::Move()
{
    if (!move_)
        move_ = new frmMove(*this);
    return *move_;
}

// The pointer is cleared first, so a request that comes before the deferred deletion gets a new
// dialog and not the closing one. deleteLater() is needed because the call comes from the dialog's
// own closeEvent.
void Tag_w::Discard(QWidget *dialog)
{
    if (dialog == colorTable_)
        colorTable_ = nullptr;
    if (dialog == move_)
        move_ = nullptr;
    dialog->deleteLater();
}

void Tag_w::comColor_Click()
{
    frmColorTable &dialog = Color_Table();
    // The width must be stored before openDialog, since the fit step only applies the stored one
    // again.
    dialog.Prepare_Opening();
    openDialog(&dialog, [&dialog] { dialog.Refit_Width(); });
}

void Tag_w::comMove_Click() { openDialog(&Move(), {}); }

// Shared opening path for both dialogs: fit, place, tie to this window, show, then disable this
// window. An empty fit means that the size needs no adjusting.
void Tag_w::openDialog(QWidget *dialog, std::function<void()> fit)
{
    const Outer self = Outer_Geometry(this);
    Apply_With_Frame(dialog, [dialog, self, fit = std::move(fit)] {
        // Fitting comes before placing, because the place is worked out from the dialog's outer
        // height.
        if (fit)
            fit();
        const WindowPlace where = Dialog_Place(self.left, self.top, Outer_Geometry(dialog).height);
        Move_Outer(dialog, where.left, where.top);
    });
    // The dialogs are top-level windows of their own, so that disabling this
    // window leaves them usable; the window manager still keeps them with it.
    dialog->winId();
    // A dialog that was never shown has no window handle until winId() creates the native window.
    // The tie is made before show() so that the window manager knows it from the start.
    if (QWindow *handle = dialog->windowHandle())
        handle->setTransientParent(window()->windowHandle());
    Prepare_Tool_Window(dialog);
    dialog->show();
    dialog->activateWindow();
    // With this window disabled its buttons cannot open the second dialog. The dialogs lift this
    // in Form_Unload, and the motion dialog also on OK.
    setEnabled(false);
}

void Tag_w::Com1_Click()
{
    // The values are matched to the fields by position. The four check box values share a type, so
    // swapping two would still compile and would style the tag wrongly.
    const TagInputs inputs{
        Cbx1->currentText().toStdString(),
        Cbx2->currentText().toStdString(),
        chkBold->Value(),
        chkItalic->Value(),
        chkUnder->Value(),
        chkBR->Value(),
        body_text(Txt1).toStdString(),
    };
    // The inputs are read afresh on each click, while colour and motion come from the tag state
    // the dialogs have written.
    Txt2 = QString::fromStdString(Make_Tag(inputs, tag));
    Put_On_Clipboard(Txt2);
}

void Tag_w::Reset_Click()
{
    for (CheckBox *check : {chkBold, chkItalic, chkUnder, chkBR})
        check->Set_Value(0);
    Cbx1->setEditText(Text_Of(kFacePlaceholder));
    Cbx2->setEditText(Text_Of(kSizePlaceholder));
    Set_Face_Color(comColor, Button_Face_Color());
    comMove->setText(Text_Of(kMotionNeutralCaption));
    Txt1->clear();
    Txt2.clear();

    // Both calls create a dialog that does not exist yet, so after a Reset both exist. A dialog
    // hidden earlier keeps its inputs, which is why they are reset here too.
    Move().Reset_From_Main();
    Color_Table().Reset_From_Main();

    Clear_Motion(tag);
    // The colour button now shows no colour, so the next tag carries none.
    tag.fc.clear();
}

// close() reaches a dialog's closeEvent even while it is hidden. That handler calls Discard, which
// sets the pointer tested here to null.
void Tag_w::Form_Unload()
{
    if (move_)
        move_->close();
    if (colorTable_)
        colorTable_->close();
}

void Tag_w::closeEvent(QCloseEvent *event)
{
    // While a dialog is shown this window is disabled and refuses to close.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    // Reached only when no dialog has this window disabled; it closes dialogs that are still alive
    // but hidden.
    Form_Unload();
    event->accept();
}

} // namespace zorvik::ui
