// What assistive technology is told of the windows' controls beyond Qt's
// own descriptions.
#pragma once

#include <QAccessible>

#include <initializer_list>

class QWidget;

namespace zorvik::ui {

// Assistive technology knows `window` as what it is: Qt's description of a
// plain widget window is a filler.
void setAccessibleRole(QWidget *window, QAccessible::Role role);

// Qt's descriptions of a control report it showing wherever it stands; these
// controls are reported neither visible nor on screen while their window is
// too narrow to show any part of them, and showing again once it shows them.
void reportHiddenWhileCutOff(std::initializer_list<QWidget *> controls);

// For a description of the program's own: a control reported hidden while
// cut off says so in `state` too.
void hideIfCutOff(const QWidget *control, QAccessible::State &state);

// The factory behind both, installed once.
void installAccessibleFactory();

} // namespace zorvik::ui
