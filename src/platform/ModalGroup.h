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
// While the window a box opened over is minimised, the box is that window's
// own again and is minimised with it.  A manager sends the user's request
// to bring back a window that has a modal box of its group to the box
// instead (openbox does, for the task bar, Alt+Tab and a second start): a
// box of the group, left on the screen, would take every such request while
// its window stayed minimised.  The box's own window comes back with it;
// once it is back, the box is the group's again.
//
// A notice of a start that has no window of its own, about another process
// that runs on the same display (the Abacor that holds the settings file),
// joins that process's window group: it stays above each of that program's
// windows, whichever the user clicks, until it is answered.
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

}   // namespace ModalGroup
