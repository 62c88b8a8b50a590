// Fonts: the installed faces as the face list shows them, and the faces of
// the program's own texts.
#pragma once

#include <QAbstractListModel>
#include <QFont>
#include <QStringList>

class QComboBox;

namespace zorvik::ui {

// The program's look, set once before any window is made: the Fusion style,
// so that the controls look alike on every desktop, and a Japanese interface
// font at the size the fixed layout was drawn for.
void useProgramLook();

QStringList installedFontFamilies(); // sorted for display

// Family names as the user picks them: each once, without Qt's foundry
// suffix, in the order of a Japanese collation.
QStringList fontNamesForDisplay(QStringList families);

// The installed faces as fontNamesForDisplay lists them, sorted only when a
// row is first read: the Japanese collator costs start-up more than any
// other part of the face list, and the list is rarely opened at all.
class FaceListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit FaceListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    bool isSorted() const { return sorted; }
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

// Those of `families` that are installed, by any of their names, in the same
// order.
QStringList installedOnly(const QStringList &families);

// A Japanese face by name, with installed gothic faces of the same widths
// standing in for it where it is missing. Every property is set, so that the
// font a widget gets from it owes nothing to the application font.
QFont japaneseFont(const QString &face, qreal points);

// The font the windows were laid out for. Each window sets it on itself: a
// platform theme or a desktop setting may replace the application font
// while the program runs, and the fixed layout would cut captions in a wider
// or larger one.
const QFont &interfaceFont();

} // namespace zorvik::ui
