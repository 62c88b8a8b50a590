// The face box and the list of installed faces it offers.
#pragma once

#include <QAbstractListModel>
#include <QStringList>

class QComboBox;
class QWidget;

namespace zorvik::ui {

// The installed faces (installedFamilies), put in the order they are shown
// (sortForDisplay) only when a row is first read: the Japanese collator
// costs start-up more than any other part of the face list, and the list is
// rarely opened at all.
class FaceListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit FaceListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // A combo box that gets a model selects its first selectable row, reading
    // its text; rows become selectable once the model is in place.
    void makeSelectable() { selectable = true; }

private:
    mutable QStringList families;
    mutable bool sorted = false;
    bool selectable = false;
};

// The face box: an editable combo box over a FaceListModel, no face chosen.
QComboBox *faceComboBox(QWidget *parent);

} // namespace zorvik::ui
