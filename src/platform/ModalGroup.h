#pragma once

// A modal box belongs to the whole program, not to the one window it opened
// over.  The window manager keeps a dialog above the window it belongs to
// only: a click on another window of the program, one that floats say,
// brings that window up over the box, out of sight, while the box's
// modality holds every window and the click does nothing more.  A box that
// belongs to the program's window group is kept above every window of the
// group, whichever of them the user clicks or raises.
//
// On X11 such a box is transient for the group (ICCCM 4.1.2.6: its
// WM_TRANSIENT_FOR names the root window; Qt puts every window of the
// program in one group).  A box opened over another modal box stays that
// box's own, so that the two keep their order.  Other window systems keep a
// modal box above its program's windows themselves; there this does nothing.
//
// While a box is up it follows the windows of the program that it holds
// (every other one) as the manager minimises them and brings them back: a
// window that takes no input always has its question in sight, and
// whatever brings the calculator back brings back the question and the
// window it opened over too.  While the window a box opened over is
// minimised, the box stays on the screen as the own box of another window
// it holds, the main window first.  Once each window it holds is minimised
// (the main window's minimise takes the loan, area and volume windows
// along), the box goes too, as the own box of the window it opened over: a
// manager sends the user's request to bring back a window that has a modal
// box on to the box (openbox does, for the task bar, Alt+Tab and a second
// start), and brings back both.  Whichever window the manager brings back,
// the box or one it holds, the program brings back the window the box
// opened over and the main window; once the manager has the first back,
// the box is the group's again, above them all and active.  A later start
// that asks for the main window brings them back the same way
// (bringBoxToFront).  When the manager makes a window the box holds active
// (fluxbox, at the end of Alt+Tab), the box asks to be active again, the
// window it opened over coming back between the two.  A box that the
// manager minimises on its own (fluxbox's window menu does) comes back while
// a window it holds is on the screen.  Boxes opened over the box (a notice
// over the settings window) go down and come back with it, each above the
// one it opened over, the box up now active: whichever of them the manager
// brings back brings back them all.
//
// A notice of a start that has no window of its own, about another process
// that runs on the same display (the Abacor that holds the settings file),
// joins that process's window group: it stays above each of that program's
// windows, whichever the user clicks, until it is answered.  A manager that
// knows no window groups (fluxbox) raises the window the user clicks over
// it and makes that one active; the notice then asks to be the active
// window again, as that window's own, which raises it back above them.
//
//   ModalGroup::ownByProgram(dialog);   // before dialog.exec()
//   ModalGroup::ownByProgramOf(notice, runningProcess);

#include <QtGlobal>

class QWidget;

namespace ModalGroup {

// Makes `box` a dialog of the whole program each time it is shown.
void ownByProgram(QWidget& box);

// Makes `box` a dialog of the program that the process `process` runs, each
// time it is shown: of that program's window group, as its windows on this
// display name it.  Where the process has no window here (or is 0), the box
// is this program's, as ownByProgram makes it.
void ownByProgramOf(QWidget& box, qint64 process);

// When a modal box is up and holds `window` (it is not the box itself):
// brings the box to the front above `window`, with the window the box
// opened over, each back from minimised, and makes the box the active
// window; true then.  False when no box is up: the caller activates
// `window` itself.  A window the box holds takes no input, and a request
// to activate it is handed on to the box (by Qt, and by some managers).
bool bringBoxToFront(QWidget& window);

}   // namespace ModalGroup
