// Fonts: the installed faces as the face list shows them, and the faces of
// the program's own texts.
#pragma once

#include <QFont>
#include <QStringList>

namespace zorvik::ui {

// The installed families, read once (fonts do not come and go during a run):
// each once, without Qt's foundry suffix, not yet in the order they are shown.
const QStringList &installedFamilies();

// Family names as the user picks them: each once, without Qt's foundry
// suffix, in the order of a Japanese collation.
QStringList fontNamesForDisplay(QStringList families);
// Into that order alone.
void sortForDisplay(QStringList &families);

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
