#pragma once

#include <QColor>
#include <QScrollBar>

namespace zorvik::ui {

// A horizontal scroll bar for one colour component. Left and Up move it one
// step down, Right and Down one step up, Page Up and Page Down ten, Home and
// End to the ends (Qt's own horizontal scroll bar steps up on Left and down
// on Right). Its handle has an edge that shows in any palette, and it shows
// its focus.
class ComponentSlider : public QScrollBar {
    Q_OBJECT
public:
    explicit ComponentSlider(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QColor edge; // invalid until painted in the palette it has
};

} // namespace zorvik::ui
