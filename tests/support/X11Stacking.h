#pragma once

// What the window manager of an X display says about the program's
// windows, read from the root window's properties over the program's own
// connection (Qt's xcb platform): whether a manager runs, the stacking of
// the windows it manages, the active one; activating a window and clicking
// as the user does, and knowing when the manager has caught up.  Outside the
// xcb platform every answer is empty.

#include <QList>
#include <QPoint>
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

// Starts following the focus events the program handles (once; for
// focusSettledIn).
void followFocus();

// Whether the X server's input focus is in `window` and the program has
// handled the events that put it there: the last focus event it handled
// for its windows brought the focus into `window`.  A focus taken away and
// given back (as the manager does when a dialog's window goes) is then
// over, and the program will not turn inactive for it later.
bool focusSettledIn(const QWidget& window);

// A click of the first mouse button at `at` (screen pixels) made by the X
// server itself (XTest), so that the window manager sees it first, as it
// sees a user's.  False where the server has no XTest.
bool click(const QPoint& at);

// A question the window manager answers only once it has handled every
// event the server sent it before it was asked (a click above among them):
// what frame a window of no one's would have (_NET_REQUEST_FRAME_EXTENTS).
//
//   X11Stacking::click(at);
//   const X11Stacking::ManagerQuestion asked;
//   QTest::qWaitFor([&] { return asked.answered(); }, ms);
class ManagerQuestion {
public:
    ManagerQuestion();
    ~ManagerQuestion();
    ManagerQuestion(const ManagerQuestion&) = delete;
    ManagerQuestion& operator=(const ManagerQuestion&) = delete;

    bool answered() const;

private:
    WId mWindow = 0;
};

}   // namespace X11Stacking
