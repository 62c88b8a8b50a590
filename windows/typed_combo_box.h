#pragma once

#include <QComboBox>
#include <QStringList>

class QAccessibleInterface;

namespace zorvik::ui {

// An editable combo box that keeps typed text exactly as typed: nothing is
// added to the list on Return and nothing is completed inline. Its list opens
// as wide as its widest item, within the screen.
class TypedComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TypedComboBox(const QStringList &items, QWidget *parent = nullptr);

    void showPopup() override;
};

QComboBox *typedComboBox(const QStringList &items, QWidget *parent);

// A typed combo box's description, for the program's one accessibility
// factory; null for any other object.
QAccessibleInterface *accessibleTypedComboBox(const QString &className, QObject *object);

} // namespace zorvik::ui
