// TERM, INT and HUP: what a session's logout, a terminal's Ctrl+C or its
// closing send. The program ends on them as when its window is closed, so
// the tag outlives it as always.
#pragma once

class QWidget;

namespace zorvik::app {

// Closes `window` and ends the event loop on any of them; a signal ignored
// when the program started (as nohup leaves HUP) stays ignored. Once the loop
// has ended, more of them wait unread: the hand-over of the clipboard that
// follows is bounded in time, and the tag is not thrown away halfway.
void endOnSignals(QWidget &window);

} // namespace zorvik::app
