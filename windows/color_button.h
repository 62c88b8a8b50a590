#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>

#include <optional>

namespace zorvik::ui {

// A push button that shows a chosen colour as its face, solid, with a
// caption that stays legible on it. Without a chosen colour it looks like any
// other button.
class ColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit ColorButton(QWidget *parent = nullptr);

    // Any colour counts as chosen, the button face's own included.
    void setColor(const QColor &color);
    void clearColor();
    std::optional<QColor> color() const { return chosen; }
    // What the button shows: the chosen colour, or the button face.
    QColor face() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void describe();

    std::optional<QColor> chosen;
    QString plainName;
};

} // namespace zorvik::ui
