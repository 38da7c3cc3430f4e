#pragma once

// What the window manager of an X display says about the program's
// windows, read from the root window's properties over the program's own
// connection (Qt's xcb platform): whether a manager runs, the stacking of
// the windows it manages, the active one; and activating a window as the user does.  Outside the xcb platform every
// answer is empty.

#include <QList>
#include <QString>
#include <QWidget>

namespace X11Stacking {

// Whether a window manager runs: it announces itself on the root window.
bool windowManagerRunning();

// The managed windows from the bottom up (_NET_CLIENT_LIST_STACKING).
QList<WId> stacking();

// Whether `window`'s X window is on screen (mapped, in a mapped frame).
bool viewable(const QWidget& window);
bool viewable(WId window);

// The process that made `window`, as its _NET_WM_PID says (0 when none
// does), and its title (_NET_WM_NAME): for windows of other programs.
qint64 processOf(WId window);
QString titleOf(WId window);

// The active window (_NET_ACTIVE_WINDOW), or 0.
WId activeWindow();

// Asks the manager to activate `window` as a user's click in a task bar
// does (_NET_ACTIVE_WINDOW from a pager): it raises the window within its
// level and gives it the focus.
void activate(const QWidget& window);

// Whether `window` is shown above every other shown window of the program
// that the manager stacks, and (with `active`) is the active window.  When
// not, `why` lists the program's windows from the bottom up by title.
bool aboveOwnWindows(QWidget& window, bool active, QString* why);

}   // namespace X11Stacking
