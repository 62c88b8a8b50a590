// Fonts: the installed faces as the face list shows them, and the faces of
// the program's own texts.
#pragma once

#include <QFont>
#include <QStringList>

namespace zorvik::ui {

// The program's look, set once before any window is made: the Fusion style,
// so that the controls look alike on every desktop, and a Japanese interface
// font at the size the fixed layout was drawn for.
void useProgramLook();

QStringList installedFontFamilies(); // sorted for display

// Family names as the user picks them: each once, without Qt's foundry
// suffix, in the order of a Japanese collation.
QStringList fontNamesForDisplay(QStringList families);

// Those of `families` that are installed, in the same order.
QStringList installedOnly(const QStringList &families);

// A Japanese face by name, with installed gothic faces of the same widths
// standing in for it where it is missing.
QFont japaneseFont(const QString &face, qreal points);

} // namespace zorvik::ui
