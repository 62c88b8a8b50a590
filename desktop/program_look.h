// The program's look.
#pragma once

namespace zorvik::ui {

// Set once before any window is made: the Fusion style, so that the controls
// look alike on every desktop, and a Japanese interface font at the size the
// fixed layout was drawn for.
void useProgramLook();

} // namespace zorvik::ui
