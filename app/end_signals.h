// TERM, INT and HUP: what a session's logout, a terminal's Ctrl+C or its
// closing send; and a session manager's Die. The program ends on them as
// when its window is closed, so the tag outlives it as always.
#pragma once

class QWidget;

namespace zorvik::app {

// Closes `window` and ends the event loop on any of the signals; a signal
// ignored when the program started (as nohup leaves HUP) stays ignored. Once
// the loop has ended, more of them wait unread, and the tag is not thrown
// away halfway through its hand-over.
void endOnSignals(QWidget &window);

// The same for every request to quit that reaches the application: a session
// manager's Die comes as one. Qt would refuse it while a dialog is shown,
// since the window refuses to close then, and the session would wait.
void endOnQuit(QWidget &window);

} // namespace zorvik::app
