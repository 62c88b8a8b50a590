// The main window: style inputs, the body text, make-tag and Reset; owner of
// the tag state; opens, places and applies the two dialogs.
#pragma once

#include "core/tag.h"
#include "windows/color_dialog.h"
#include "windows/motion_dialog.h"
#include "windows/preview_window.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <memory>

class QAction;
class QComboBox;
class QMenu;
class QPushButton;

namespace zorvik::ui {

class BodyEdit;
class CheckBox;
class ColorButton;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int clientWidth = 5400; // twips
    static constexpr int clientHeight = 705;

    // Placed at the bottom left of the screen, with the face list filled; not
    // shown yet.
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    const TagState &tagState() const { return tag; }
    // The text of the last make-tag press; never shown. Held as the UTF-8
    // bytes the clipboard serves.
    QString lastTag() const { return QString::fromUtf8(lastTagBytes); }

    // The dialogs as far as they exist: none before the first opening or
    // Reset, and none after a close with the close box.
    ColorDialog *colorDialog() const { return ownedColorDialog.get(); }
    MotionDialog *motionDialog() const { return ownedMotionDialog.get(); }
    // The preview, once it has been opened.
    PreviewWindow *previewWindow() const { return ownedPreview.get(); }

public Q_SLOTS:
    void chooseColor();
    void chooseMotion();
    void makeTag();
    void reset();
    // Opens the preview beside this window, or closes it.
    void togglePreview();

    // What the dialogs report.
    void useColor(const QString &code); // six digits RRGGBB
    void clearColor();
    void showButtonColor(const QColor &color);
    void applyMotion(const zorvik::MotionInputs &inputs);

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool event(QEvent *event) override;

private:
    void createControls();
    void showBodyEdge();
    void setTabOrders();
    ColorDialog &ensureColorDialog();
    MotionDialog &ensureMotionDialog();
    void openDialog(QWidget *dialog);
    // Every way out of a dialog: this window usable and active again, with the
    // focus on the button that opened the dialog.
    void returnFrom(QWidget *opener);
    QWidget *shownDialog() const;
    void colorDialogLeft(ColorDialog::Exit how);
    void motionDialogLeft(MotionDialog::Exit how);
    TagFrame currentFrame() const;
    void showMotion(zorvik::MotionKind kind);
    void createPreviewAction();
    // The tag as make_tag would give it now, to the preview where it shows.
    void updatePreview();
    // The preview beside this window, clear of it and of a shown dialog, on
    // this window's screen; again whenever this window moves, a dialog shows
    // or hides, or a shown dialog is placed once its frame is known.
    void placePreview();
    void movePreview();
    void previewClosedByKey();

    TagState tag;
    QByteArray lastTagBytes;
    bool iconGiven = false;

    // In the order they are created.
    ColorButton *colorButton = nullptr;
    CheckBox *boldButton = nullptr;
    CheckBox *italicButton = nullptr;
    CheckBox *underlineButton = nullptr;
    QComboBox *faceBox = nullptr;
    QComboBox *sizeBox = nullptr;
    QPushButton *makeTagButton = nullptr;
    BodyEdit *bodyEdit = nullptr;
    QPushButton *motionButton = nullptr;
    CheckBox *lineBreakBox = nullptr;
    QPushButton *resetButton = nullptr;

    std::unique_ptr<ColorDialog> ownedColorDialog;
    std::unique_ptr<MotionDialog> ownedMotionDialog;
    QAction *previewAction = nullptr;
    QMenu *contextMenu = nullptr;
    std::unique_ptr<PreviewWindow> ownedPreview;
};

} // namespace zorvik::ui
