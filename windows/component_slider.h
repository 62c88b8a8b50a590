#pragma once

#include <QScrollBar>

namespace zorvik::ui {

// A horizontal scroll bar for one colour component. Its keys follow the
// platform's scroll bars (Left and Up one step down, Right and Down one step
// up, Page Up and Page Down ten, Home and End the ends), its handle has an
// edge that shows in any palette, and it shows its focus.
class ComponentSlider : public QScrollBar {
    Q_OBJECT
public:
    explicit ComponentSlider(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace zorvik::ui
