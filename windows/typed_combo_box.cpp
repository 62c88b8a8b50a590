#include "windows/typed_combo_box.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>
#include <limits>

namespace zorvik::ui {
namespace {

// Qt's description of a combo box gives, on Linux, its text as its name and
// leaves the name to a label beside it; these boxes have none, so they are
// named by their own name and give their text as the value. The rest is as
// Qt's: the list and the text as children, and the action that opens the
// list.
class TypedComboBoxAccessible final : public QAccessibleWidget {
public:
    explicit TypedComboBoxAccessible(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    int childCount() const override { return 2; }
    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1)
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (child && child->object() == box()->view())
            return 0;
        if (child && child->object() == box()->lineEdit())
            return 1;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QLineEdit *edit = box()->lineEdit();
        return edit->rect().contains(edit->mapFromGlobal(QPoint(x, y))) ? child(1) : nullptr;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return box()->lineEdit()->text();
        if (kind == QAccessible::Accelerator)
            return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
        const QString text = QAccessibleWidget::text(kind);
        return text.isEmpty() && kind == QAccessible::Name ? box()->lineEdit()->text() : text;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    QString localizedActionDescription(const QString &action) const override
    {
        if (action == showMenuAction() || action == pressAction())
            return QComboBox::tr("Open the combo box selection popup");
        return {};
    }
    void doAction(const QString &action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return;
        if (box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }
};

} // namespace

QAccessibleInterface *accessibleTypedComboBox(const QString &className, QObject *object)
{
    auto *box = qobject_cast<TypedComboBox *>(object);
    if (!box || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    return new TypedComboBoxAccessible(box);
}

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
