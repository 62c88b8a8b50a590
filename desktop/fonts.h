// Fonts: the installed faces as the face list shows them, and the faces of
// the program's own texts.
#pragma once

#include "core/face_list.h"

#include <QFont>
#include <QStringList>

namespace zorvik::ui {

// The installed families, read once (fonts do not come and go during a run):
// withoutFoundries of Qt's, not yet in the order they are shown.
const QStringList &installedFamilies();

// Family names as the user picks them: each once, without Qt's foundry
// suffix ("Nimbus Sans [URW ]" is "Nimbus Sans"), in code-point order.
QStringList withoutFoundries(QStringList families);
// Into the order the face list shows them: a Japanese collation.
void sortForDisplay(QStringList &families);

// Those of `families` that are installed, by any of their names, in the same
// order.
QStringList installedOnly(const QStringList &families);
// The first of them that is installed, or an empty string: the names after
// it are never looked up.
QString firstInstalled(const QStringList &families);

// A Japanese face by name, with the first installed of its Japanese gothic
// stand-ins (those of the same widths first) in its place where it is
// missing, and for the glyphs it lacks where it is not. Every property is
// set, so that the font a widget gets from it owes nothing to the
// application font.
QFont japaneseFont(const QString &face, qreal points);

// The face a browser on this desktop draws for a face a page names (its
// FACE), as browsers on Linux find it: fontconfig's best usable font for the
// name after fontconfig's substitution and alias rules, taken where it is the
// face asked for, the face an alias rule puts first, or one made to the same
// measures (same_measure_faces); not where fontconfig only falls back to a
// generic face. Returned as a family that Qt resolves to that very font,
// empty where a browser goes on to the next face of the list.
QString browserFamily(const QString &face, bool bold, bool italic);
// For a generic family of the list, fontconfig's face for it, whatever it is.
QString browserFamily(GenericFace generic, bool bold, bool italic);
// Where the faces found lack a character, a browser takes fontconfig's face
// for it on a page in Japanese: this one for Japanese text.
QString browserJapaneseFallback(bool bold, bool italic);

// The font the three windows were laid out for. Each sets it on itself: a
// platform theme or a desktop setting may replace the application font
// while the program runs, and the fixed layout would cut captions in a wider
// or larger one.
const QFont &interfaceFont();

} // namespace zorvik::ui
