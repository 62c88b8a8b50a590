// A note at the text box that a paste was stopped: a tooltip to look at,
// which assistive technology is told of as a notification. It goes at the
// box's next key or click, when the box loses the focus, or after a while.
#pragma once

#include <QBasicTimer>
#include <QLabel>

namespace zorvik::ui {

class PasteNote final : public QLabel {
    Q_OBJECT
public:
    explicit PasteNote(QWidget *box);

    // Shows `text` just below the box, or above it where the screen ends.
    void showBelow(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    QWidget *box;
    QBasicTimer hideTimer;
};

} // namespace zorvik::ui
