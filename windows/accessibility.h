// What assistive technology is told of the windows' controls beyond Qt's
// own descriptions.
#pragma once

#include <QAccessible>

#include <initializer_list>

class QString;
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

// Has a screen reader say `message` wherever the focus is: a notification of
// `window`'s that shows it. Qt 6.4 has no announcement of its own.
void announce(QWidget *window, const QString &message);

// The descriptions behind setAccessibleRole and reportHiddenWhileCutOff, for
// the program's one accessibility factory; null for any other object.
QAccessibleInterface *accessibleWithRoleOrCutOff(const QString &className, QObject *object);

} // namespace zorvik::ui
