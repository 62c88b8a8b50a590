#include "windows/main_window.h"

#include "core/color.h"
#include "core/placement.h"
#include "desktop/clipboard.h"
#include "desktop/fonts.h"
#include "desktop/twips.h"
#include "desktop/window_geometry.h"
#include "textbox/body_edit.h"
#include "windows/accessibility.h"
#include "windows/check_box.h"
#include "windows/color_button.h"
#include "windows/control_table.h"
#include "windows/face_box.h"
#include "windows/icon.h"
#include "windows/qt_colors.h"
#include "windows/typed_combo_box.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHelpEvent>
#include <QMenu>
#include <QPushButton>
#include <QToolTip>
#include <QWindow>

#include <string_view>
#include <vector>

namespace zorvik::ui {
namespace {

constexpr char neutralMotionCaption[] = "ﾏｰｷｰ?ﾌﾞﾘﾝｸ?";
constexpr char motionButtonName[] = "ブリンクとマーキー";

QString motionCaption(MotionKind kind)
{
    return kind == MotionKind::blink ? QStringLiteral("ブリンク！") : QStringLiteral("マーキー！");
}

QString motionName(MotionKind kind)
{
    return kind == MotionKind::blink ? QStringLiteral("ブリンク") : QStringLiteral("マーキー");
}

// The toggles' captions stand for what they do, in Century or, since that is
// rarely installed on Linux, a serif face of the same cut. Each of them has
// the three letters, so the first installed is the only one named.
QFont captionFont(qreal points, bool italic, bool underline)
{
    static const QString face = firstInstalled({QStringLiteral("Century"), QStringLiteral("Century Schoolbook"),
                                                QStringLiteral("C059"), QStringLiteral("TeX Gyre Schola")});
    QFont font;
    if (!face.isEmpty())
        font.setFamilies({face});
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(points);
    font.setBold(true);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

// A dialog closed by its close box is still inside its close event: it is
// forgotten at once and deleted once that event is done.
template <class Dialog>
void discard(std::unique_ptr<Dialog> &dialog)
{
    dialog.release()->deleteLater();
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Zorvik"));
    setFont(interfaceFont());
    setAccessibleRole(this, QAccessible::Window);
    // The controls stand in fixed places: a larger window would only show them
    // in a corner, so no window manager is to offer maximising it.
    setFixedSize(px(clientWidth), px(clientHeight));
    createControls();
    setTabOrders();
    createPreviewAction();
    colorButton->setFocus();
    applyWithFrame(this, this, [this] {
        const WindowPlace start = start_place(screenHeight(this), outerGeometry(this).height);
        moveOuter(this, start.left, start.top);
    });
}

MainWindow::~MainWindow() = default;

void MainWindow::createControls()
{
    using Look = CheckBox::Look;
    const QStringList sizes = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                               QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")};
    // clang-format off
    layOut({
        {colorButton = new ColorButton(this), "colorButton", {30, 30, 330, 330}, "色", "", "色"},
        {boldButton = new CheckBox(Look::Graphical, this), "boldButton", {405, 30, 330, 330}, "B", "太いのが好き？",
         "太字"},
        {italicButton = new CheckBox(Look::Graphical, this), "italicButton", {780, 30, 330, 330}, "I",
         "斜に構えるのもいいかも", "斜体"},
        {underlineButton = new CheckBox(Look::Graphical, this), "underlineButton", {1155, 30, 330, 330}, "U", "",
         "下線"},
        {faceBox = faceComboBox(this), "faceBox", {1575, 60, 2055, 300},
         face_placeholder.data(), "種類を選んでね", "文字の種類"},
        {sizeBox = typedComboBox(sizes, this), "sizeBox", {3675, 60, 765, 300}, size_placeholder.data(),
         "サイズを選んでね", "文字の大きさ"},
        {makeTagButton = new QPushButton(this), "makeTagButton", {4530, 45, 855, 330}, "タグ作成",
         "タグを作ってコピーもします", "タグ作成"},
        {bodyEdit = new BodyEdit(this), "bodyEdit", {45, 390, 2475, 300}, "", "", "タグにする文字"},
        {motionButton = new QPushButton(this), "motionButton", {2550, 375, 1200, 330}, neutralMotionCaption, "",
         motionButtonName},
        {lineBreakBox = new CheckBox(Look::Standard, this), "lineBreakBox", {3810, 345, 855, 375}, "改行",
         "Ｇｅｏの掲示板対策", "改行"},
        {resetButton = new QPushButton(this), "resetButton", {4530, 375, 855, 330}, "リセット", "やり直すの？",
         "リセット"},
    });
    // clang-format on
    boldButton->setFont(captionFont(11.25, false, false));
    italicButton->setFont(captionFont(11.25, true, false));
    underlineButton->setFont(captionFont(9.75, false, true));

    bodyEdit->setFont(japaneseFont(QStringLiteral("ＭＳ Ｐゴシック"), 9.75));
    showBodyEdge();

    connect(colorButton, &QPushButton::clicked, this, &MainWindow::chooseColor);
    // Both read or change the body: a paste under way comes first, as the
    // user gave it first.
    connect(makeTagButton, &QPushButton::clicked, this, [this] { bodyEdit->afterPaste([this] { makeTag(); }); });
    connect(motionButton, &QPushButton::clicked, this, &MainWindow::chooseMotion);
    connect(resetButton, &QPushButton::clicked, this, [this] { bodyEdit->afterPaste([this] { reset(); }); });
}

// The style draws the box's frame a shade off the window's colour, which a
// dark palette loses against the field, and at a scale of 1.5 the field
// paints over most of it: an edge of its own shows in any palette and at
// any scale.
void MainWindow::showBodyEdge()
{
    bodyEdit->setFrameStyle(QFrame::Box | QFrame::Plain);
    bodyEdit->setLineWidth(1);
    QPalette colors = bodyEdit->palette();
    colors.setColor(QPalette::WindowText, edgeColor(palette()));
    bodyEdit->setPalette(colors);
}

void MainWindow::setTabOrders()
{
    QWidget *const order[] = {colorButton, boldButton,   italicButton, underlineButton, faceBox,    sizeBox,
                              bodyEdit,    motionButton, lineBreakBox, makeTagButton,   resetButton};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

ColorDialog &MainWindow::ensureColorDialog()
{
    if (!ownedColorDialog) {
        ownedColorDialog = std::make_unique<ColorDialog>();
        ColorDialog *dialog = ownedColorDialog.get();
        connect(dialog, &ColorDialog::colorChosen, this, &MainWindow::useColor);
        connect(dialog, &ColorDialog::colorCleared, this, &MainWindow::clearColor);
        connect(dialog, &ColorDialog::buttonColorChosen, this, &MainWindow::showButtonColor);
        connect(dialog, &ColorDialog::left, this, &MainWindow::colorDialogLeft);
    }
    return *ownedColorDialog;
}

MotionDialog &MainWindow::ensureMotionDialog()
{
    if (!ownedMotionDialog) {
        ownedMotionDialog = std::make_unique<MotionDialog>();
        connect(ownedMotionDialog.get(), &MotionDialog::motionChosen, this, &MainWindow::applyMotion);
        connect(ownedMotionDialog.get(), &MotionDialog::left, this, &MainWindow::motionDialogLeft);
    }
    return *ownedMotionDialog;
}

void MainWindow::chooseColor() { openDialog(&ensureColorDialog()); }

void MainWindow::chooseMotion() { openDialog(&ensureMotionDialog()); }

void MainWindow::openDialog(QWidget *dialog)
{
    const OuterGeometry self = outerGeometry(this);
    applyWithFrame(dialog, this, [this, dialog, self] {
        const WindowPlace where = dialog_place(self.left, self.top, outerGeometry(dialog).height);
        moveOuter(dialog, where.left, where.top);
        // Where the dialog stands is known only once it is framed; before it
        // shows, the preview is placed after it.
        if (dialog->isVisible())
            placePreview();
    });
    // The dialogs are top-level windows of their own, so that disabling this
    // window leaves them usable; the window manager still keeps them with it.
    dialog->winId();
    if (QWindow *handle = dialog->windowHandle())
        handle->setTransientParent(window()->windowHandle());
    prepareToolWindow(dialog);
    dialog->show();
    dialog->activateWindow();
    setEnabled(false);
    placePreview();
}

void MainWindow::useColor(const QString &code)
{
    tag.color = color_fragment(code.toStdString());
    updatePreview();
}

void MainWindow::clearColor()
{
    tag.color.clear();
    // No colour is chosen now, and the button says so.
    colorButton->clearColor();
    updatePreview();
}

void MainWindow::showButtonColor(const QColor &color) { colorButton->setColor(color); }

void MainWindow::returnFrom(QWidget *opener)
{
    setEnabled(true);
    opener->setFocus(Qt::OtherFocusReason);
    raise();
    activateWindow();
    // The dialog is hidden only once its signal has been handled.
    QMetaObject::invokeMethod(this, &MainWindow::placePreview, Qt::QueuedConnection);
}

QWidget *MainWindow::shownDialog() const
{
    for (QWidget *dialog : std::initializer_list<QWidget *>{ownedColorDialog.get(), ownedMotionDialog.get()}) {
        if (dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

void MainWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        showBodyEdge();
    // A click on this window while it is disabled would make it the active
    // window, where keys go nowhere; the shown dialog is where they belong.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !isEnabled()) {
        if (QWidget *dialog = shownDialog()) {
            dialog->raise();
            dialog->activateWindow();
        }
    }
}

void MainWindow::colorDialogLeft(ColorDialog::Exit how)
{
    returnFrom(colorButton);
    if (how == ColorDialog::Exit::CloseBox)
        discard(ownedColorDialog);
}

void MainWindow::applyMotion(const MotionInputs &inputs)
{
    const MotionKind kind = set_motion(inputs, tag.motion);
    if (kind != MotionKind::none)
        showMotion(kind);
    updatePreview();
}

// The caption says the effect chosen, and so does the name a screen reader
// says, as the colour button names its colour.
void MainWindow::showMotion(MotionKind kind)
{
    const QString name = QString::fromUtf8(motionButtonName);
    if (kind == MotionKind::none) {
        motionButton->setText(QString::fromUtf8(neutralMotionCaption));
        motionButton->setAccessibleName(name);
    } else {
        motionButton->setText(motionCaption(kind));
        motionButton->setAccessibleName(name + QLatin1Char(' ') + motionName(kind));
    }
}

void MainWindow::motionDialogLeft(MotionDialog::Exit how)
{
    if (how == MotionDialog::Exit::CloseBox) {
        clear_motion(tag.motion);
        // With the fragments gone the button would otherwise name an effect
        // the next tag no longer carries.
        showMotion(MotionKind::none);
        updatePreview();
    }
    returnFrom(motionButton);
    if (how == MotionDialog::Exit::CloseBox)
        discard(ownedMotionDialog);
}

TagFrame MainWindow::currentFrame() const
{
    const TagInputs inputs{
        faceBox->currentText().toStdString(),
        sizeBox->currentText().toStdString(),
        boldButton->value(),
        italicButton->value(),
        underlineButton->value(),
        lineBreakBox->value(),
        {}, // the body goes straight from the text box into the tag's bytes
    };
    return tag_frame(inputs, tag);
}

// One pass straight into the bytes the clipboard serves, sized for the
// largest the tag could take: the pages past what is written are never
// touched. The last tag is let go of first, so that its memory, already in
// place, is reused where no reader still holds it.
void MainWindow::makeTag()
{
    const TagFrame frame = currentFrame();
    const std::vector<std::u16string_view> body = bodyEdit->bodyPieces();
    lastTagBytes = QByteArray();
    lastTagBytes = putOnClipboard(qsizetype(tag_utf8_bound(frame, std::size_t(bodyEdit->model().size()))),
                                  [&frame, &body](char *out) { return write_tag_utf8(frame, body, out) - out; });
}

void MainWindow::reset()
{
    for (CheckBox *check : {boldButton, italicButton, underlineButton, lineBreakBox})
        check->setValue(Check::off);
    faceBox->setEditText(QString::fromUtf8(face_placeholder));
    sizeBox->setEditText(QString::fromUtf8(size_placeholder));
    colorButton->clearColor();
    showMotion(MotionKind::none);
    bodyEdit->clear();
    lastTagBytes.clear();

    ensureMotionDialog().resetControls();
    ensureColorDialog().resetControls();

    clear_motion(tag.motion);
    // The colour button now shows no colour, so the next tag carries none.
    tag.color.clear();
    updatePreview();
}

// The icon is the window manager's to show, in the frames and the task bar:
// it waits until the window has drawn itself once. It is the program's, so
// that the dialogs and the preview, which are windows of their own, show it
// too.
void MainWindow::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!iconGiven) {
        iconGiven = true;
        QMetaObject::invokeMethod(
            this, [] { QApplication::setWindowIcon(programIcon()); }, Qt::QueuedConnection);
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // While a dialog is shown this window is disabled and refuses to close.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    if (ownedMotionDialog)
        ownedMotionDialog->close();
    if (ownedColorDialog)
        ownedColorDialog->close();
    if (ownedPreview)
        ownedPreview->close();
    event->accept();
}

void MainWindow::createPreviewAction()
{
    previewAction = new QAction(QStringLiteral("プレビュー(&P)"), this);
    previewAction->setObjectName(QStringLiteral("previewAction"));
    previewAction->setCheckable(true);
    previewAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    previewAction->setShortcutContext(Qt::WindowShortcut);
    previewAction->setToolTip(QStringLiteral("タグの見え方を別の窓に表示します（Ctrl+P）"));
    addAction(previewAction);
    // The buttons have no menu of their own, so a right click or the menu key
    // on them, or on the window, offers the preview. The menu keeps the
    // window's font: in a theme's font that lacks Japanese, Qt sizes the entry
    // by one fallback face and draws it in a wider one, cutting it short.
    contextMenu = new QMenu(this);
    contextMenu->setObjectName(QStringLiteral("contextMenu"));
    contextMenu->setFont(interfaceFont());
    contextMenu->addAction(previewAction);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { contextMenu->popup(mapToGlobal(at)); });
    connect(previewAction, &QAction::triggered, this, &MainWindow::togglePreview);

    for (QComboBox *box : {faceBox, sizeBox})
        connect(box, &QComboBox::editTextChanged, this, &MainWindow::updatePreview);
    for (CheckBox *check : {boldButton, italicButton, underlineButton, lineBreakBox})
        connect(check, &QCheckBox::stateChanged, this, &MainWindow::updatePreview);
    connect(bodyEdit, &BodyEdit::edited, this, &MainWindow::updatePreview);
}

namespace {

// Only the body's start is read: a body held in pieces is never joined for
// the preview, whatever its size.
void showBodyIn(PreviewWindow *preview, const TagFrame &frame, const BodyEdit &box)
{
    preview->showTag(frame, box.text().mid(0, PreviewWindow::bodyShown + 1), box.text().size());
}

} // namespace

void MainWindow::togglePreview()
{
    if (ownedPreview && ownedPreview->isVisible()) {
        ownedPreview->close();
        return;
    }
    if (!ownedPreview) {
        ownedPreview = std::make_unique<PreviewWindow>();
        connect(ownedPreview.get(), &PreviewWindow::shownChanged, previewAction, &QAction::setChecked);
        connect(ownedPreview.get(), &PreviewWindow::closedByKey, this, &MainWindow::previewClosedByKey);
        // It opens without the focus, so a screen reader would say nothing.
        connect(ownedPreview.get(), &PreviewWindow::shownChanged, this, [this](bool shown) {
            announce(this, shown ? QStringLiteral("プレビューを開きました") : QStringLiteral("プレビューを閉じました"));
        });
    }
    PreviewWindow *preview = ownedPreview.get();
    preview->winId();
    if (QWindow *handle = preview->windowHandle())
        handle->setTransientParent(window()->windowHandle());
    prepareToolWindow(preview);
    showBodyIn(preview, currentFrame(), *bodyEdit);
    applyWithFrame(preview, this, [this] { movePreview(); });
    preview->show();
}

void MainWindow::placePreview()
{
    // Its frame rule, given when it was shown, still holds.
    if (ownedPreview && ownedPreview->isVisible())
        movePreview();
}

void MainWindow::movePreview()
{
    const OuterGeometry self = outerGeometry(this);
    const QMargins frame = frameTwips(this);
    // The dialogs open above or below this window, at its left edge.
    const int column = std::max(ColorDialog::mixingWidth, MotionDialog::clientWidth) + frame.left() + frame.right();
    std::vector<WindowRect> shown;
    if (const QWidget *dialog = shownDialog()) {
        const OuterGeometry outer = outerGeometry(dialog);
        shown.push_back({outer.left, outer.top, outer.width, outer.height});
    }
    const OuterGeometry screen = screenArea(this);
    const OuterGeometry preview = outerGeometry(ownedPreview.get());
    // A pixel apart, so that rounding to pixels never lets them touch.
    const WindowPlace where = preview_place({screen.left, screen.top, screen.width, screen.height},
                                            {self.left, self.top, self.width, self.height}, column, shown,
                                            twipsPerPixel, preview.width, preview.height);
    moveOuter(ownedPreview.get(), where.left, where.top);
}

void MainWindow::previewClosedByKey()
{
    // The keys had been in the preview: they go back where the user was.
    QWidget *back = shownDialog() ? shownDialog() : this;
    back->raise();
    back->activateWindow();
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    placePreview();
}

void MainWindow::updatePreview()
{
    if (ownedPreview && ownedPreview->isVisible())
        showBodyIn(ownedPreview.get(), currentFrame(), *bodyEdit);
}

bool MainWindow::event(QEvent *event)
{
    // Between the controls the window says how the preview opens; a control
    // without a tooltip of its own keeps showing none.
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        if (!childAt(help->pos()))
            QToolTip::showText(help->globalPos(), QStringLiteral("右クリックのメニューか Ctrl+P でプレビュー"), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

} // namespace zorvik::ui
