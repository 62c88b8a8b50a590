// The colour dialog: palette, chosen-colour box and red-green-blue mixer. It
// reports what the user chose; the main window applies it.
#pragma once

#include "core/color.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QToolButton;

namespace zorvik::ui {

class PictureBox;
class ScreenColorPicker;

class ColorDialog : public QWidget {
    Q_OBJECT
public:
    // The client area's widths, twips: the compact one shows the palette and
    // the buttons below it whole and cuts the separator and the mixer off,
    // whatever frame the window manager draws around it.
    static constexpr int compactWidth = 2190;
    static constexpr int mixingWidth = 4365;

    enum class Exit { Ok, NoColor, UseMixed, CloseBox };
    Q_ENUM(Exit)

    // Created hidden, in the compact form, with the sliders at 255.
    explicit ColorDialog(QWidget *parent = nullptr);
    ~ColorDialog() override;

    int formWidth() const { return currentWidth; }

    // Every showing opens the compact width, and after a use of the mixer the
    // compact form's usable controls and black chosen-colour box.
    void setVisible(bool visible) override;

    // The main window's Reset: the compact form, the sliders at 255 (the
    // mixer follows) and a black chosen-colour box. The dialog stays hidden.
    void resetControls();

Q_SIGNALS:
    // A swatch, or the mixed colour: its code, six digits RRGGBB.
    void colorChosen(const QString &code);
    void colorCleared();
    // The colour that the main window's colour button is to show.
    void buttonColorChosen(const QColor &color);
    // Every way out; after CloseBox the dialog is to be discarded.
    void left(zorvik::ui::ColorDialog::Exit how);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void setTabOrders();
    void setFormWidth(int width);
    void setChosen(const QColor &color);
    QString mixedCode() const;
    void showCompactForm();
    // OK, "色の作成≫" and "選んだ色": usable in the compact form only.
    void setCompactControlsEnabled(bool enabled);
    void resetMixer();
    void updateMixer();
    void chooseSwatch(int index);
    void accept();
    void chooseNoColor();
    void showMixer();
    void useMixedColor();
    void leave(Exit how);
    // The mixer's colour by its code or from the screen: beside the mixer,
    // outside the focus ring, reached by their own keys.
    void createCodeControls();
    void setMixer(const QColor &color);
    void takeTypedCode(bool finished);
    void showCodeNote(const QString &note, const QString &spoken);
    void startPick();

    // In the order they are created.
    std::array<PictureBox *, 32> swatches{};
    QLabel *chosenLabel = nullptr;
    PictureBox *chosenColor = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *noColorButton = nullptr;
    QPushButton *makeColorButton = nullptr;
    QFrame *separator = nullptr;
    std::array<PictureBox *, 3> componentStrips{};
    QLabel *lowLabel = nullptr;
    std::array<QScrollBar *, 3> sliders{};
    QLabel *highLabel = nullptr;
    QLabel *mixedLabel = nullptr;
    PictureBox *preview = nullptr;
    QPushButton *mixerResetButton = nullptr;
    QPushButton *useMixedButton = nullptr;
    QLineEdit *codeEdit = nullptr;
    // While a typed code moves the sliders, the colours on the way are not
    // written over what is being typed.
    bool movingToTypedCode = false;
    QLabel *codeNote = nullptr;
    QToolButton *pickButton = nullptr;
    ScreenColorPicker *picker = nullptr;

    // What the chosen-colour box and the mixer's preview show.
    struct Colors {
        QColor chosen = Qt::black;
        ColorValue mixed = pack_color(255, 255, 255);
    };
    Colors colors;
    int currentWidth = compactWidth;
};

} // namespace zorvik::ui
