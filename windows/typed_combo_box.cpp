#include "windows/typed_combo_box.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>
#include <limits>

namespace zorvik::ui {

TypedComboBox::TypedComboBox(const QStringList &items, QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    lineEdit()->setMaxLength(std::numeric_limits<int>::max()); // no limit on what is typed
    setDuplicatesEnabled(true);
    addItems(items);
    setCurrentIndex(-1);
}

void TypedComboBox::showPopup()
{
    QComboBox::showPopup();
    // Qt sizes the list by the box's own text margins, narrower than those of
    // the menu rows the style draws, and elides the longest names.
    QAbstractItemView *list = view();
    QWidget *popup = list->window();
    if (popup == window() || !popup->isVisible())
        return;
    const int wanted = list->sizeHintForColumn(modelColumn()) + popup->width() - list->viewport()->width();
    if (wanted <= popup->width())
        return;
    const QRect screenArea = screen()->availableGeometry();
    QRect area = popup->geometry();
    area.setWidth(std::min(wanted, screenArea.width()));
    if (area.right() > screenArea.right())
        area.moveRight(screenArea.right());
    area.moveLeft(std::max(area.left(), screenArea.left()));
    popup->setGeometry(area);
}

QComboBox *typedComboBox(const QStringList &items, QWidget *parent) { return new TypedComboBox(items, parent); }

} // namespace zorvik::ui
