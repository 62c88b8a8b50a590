/*
 * Backs an editable combo box with a list model that takes the installed families when built and
 * sorts them in place on the first text read, so that creating the box needs no sort.
 */
#include "windows/face_box.h"

#include "desktop/fonts.h"
#include "windows/typed_combo_box.h"

namespace zorvik::ui {

FaceListModel::FaceListModel(QObject *parent) : QAbstractListModel(parent), families(installedFamilies()) {}

int FaceListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(families.size()); }

Qt::ItemFlags FaceListModel::flags(const QModelIndex &index) const
{
    return selectable ? QAbstractListModel::flags(index) : Qt::NoItemFlags;
}

QVariant FaceListModel::data(const QModelIndex &index, int role) const
{
    // Other roles return before the sort, so asking for a row's font or size leaves the order
    // alone.
    if (!index.isValid() || index.row() >= families.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    if (!sorted) {
        // Nobody has seen a row yet, so the rows may move without notice.
        sortForDisplay(families);
        sorted = true;
    }
    return families.at(index.row());
}

QComboBox *faceComboBox(QWidget *parent)
{
    QComboBox *combo = typedComboBox({}, parent);
    auto *faces = new FaceListModel(combo);
    combo->setModel(faces);
    // Called before setModel, this would let the box select row 0, which sorts the list at once.
    faces->makeSelectable();
    return combo;
}

} // namespace zorvik::ui
