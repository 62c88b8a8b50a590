// What assistive technology sees of the body box: an editable, multi-line
// text with its cursor, selection and character positions, and the note of a
// stopped paste, spoken as it shows.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace zorvik::ui {

// The box's description and its paste note's, for the program's one
// accessibility factory; null for any other object.
QAccessibleInterface *accessibleBodyEdit(const QString &className, QObject *object);

} // namespace zorvik::ui
