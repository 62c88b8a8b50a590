#pragma once

#include "core/tag.h"

#include <QCheckBox>

namespace zorvik::ui {

// A check box that holds off, on or greyed. A click toggles between off and
// on only; greyed is set by the program. In the graphical look it is drawn as
// a push button that stays down while checked, and while greyed with its
// caption dimmed.
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    enum class Look { Standard, Graphical };

    explicit CheckBox(Look kind, QWidget *parent = nullptr);

    Check value() const;
    void setValue(Check value);

protected:
    void nextCheckState() override;
    bool hitButton(const QPoint &pos) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    Look look;
};

} // namespace zorvik::ui
