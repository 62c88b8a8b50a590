// What assistive technology sees of the body box: an editable, multi-line
// text with its cursor, selection and character positions.
#pragma once

namespace zorvik::ui {

// Registers the interface once per program.
void installBodyEditAccessibility();

} // namespace zorvik::ui
