#pragma once

// What the window manager of an X display says about the program's
// windows, read from the root window's properties over the program's own
// connection (Qt's xcb platform): whether a manager runs, the stacking of
// the windows it manages, the active one; activating a window and clicking
// as the user does, and knowing when the manager has caught up.  Outside the
// xcb platform every answer is empty.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>

namespace X11Stacking {

// Whether a window manager runs: it announces itself on the root window.
bool windowManagerRunning();

// The managed windows (_NET_CLIENT_LIST) from the bottom up, as the X
// server stacks the frames the manager put them in.  A manager's own list of
// its stacking (_NET_CLIENT_LIST_STACKING) may lag behind: fluxbox's stays as
// it was when a window was raised.
QList<WId> stacking();

// Whether `window`'s X window is on screen (mapped, in a mapped frame).
bool viewable(const QWidget& window);
bool viewable(WId window);

// The process that made `window`, as its _NET_WM_PID says (0 when none
// does), and its title (_NET_WM_NAME): for windows of other programs.
qint64 processOf(WId window);
QString titleOf(WId window);

// The window of `process` titled `title` that the manager shows, or 0.
WId shownWindow(qint64 process, const QString& title);

// The managed windows from the bottom up, each by title and process: for a
// test's failure message.
QString stackingText();

// The active window (_NET_ACTIVE_WINDOW), or 0.
WId activeWindow();

// Asks the manager to activate `window` as a user's click in a task bar
// does (_NET_ACTIVE_WINDOW from a pager): it raises the window within its
// level and gives it the focus; a minimised one comes back.
void activate(const QWidget& window);

// Asks the manager to minimise `window` as a task bar or the minimise
// button of its title bar does (WM_CHANGE_STATE, iconic).
void minimise(const QWidget& window);

// Asks the manager to close `window` as the close button of its title bar
// does (_NET_CLOSE_WINDOW): the manager asks the program to close it.
void close(WId window);

// The frame of `window` on the screen: its place and size with what the
// manager draws around it (_NET_FRAME_EXTENTS); for windows of other
// programs.  Empty when the window is gone.
QRect frameGeometry(WId window);

// Whether `window` is shown above every other shown window of the program
// that the manager stacks, and (with `active`) is the active window.  When
// not, `why` lists the program's windows from the bottom up by title, and
// names the active window (by title, another program's too).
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

// Keys pressed together and let go in the reverse order, made by the X
// server itself (XTest), as the user's: the window manager's own keys
// (Alt+Tab) reach it, the others the window with the focus.  They are let
// go once the manager has handled their press, and the call returns once it
// has handled their release (the program's events run meanwhile).  Each is
// an X keysym (X11/keysymdef.h), a few of them named below.  False where
// the server has no XTest, the keyboard has no such key or the manager does
// not answer.
//   X11Stacking::pressKeys({X11Stacking::kAlt, X11Stacking::kTab});
bool pressKeys(const QList<quint32>& keysyms);
constexpr quint32 kTab = 0xff09;
constexpr quint32 kAlt = 0xffe9;   // the left Alt key
constexpr quint32 kF1 = 0xffbe;
constexpr quint32 kControl = 0xffe3;   // the left Control key
constexpr quint32 kReturn = 0xff0d;
constexpr quint32 kKeypadPlus = 0xffab;
constexpr quint32 kSpace = 0x0020;

// Follows `window`'s X window from now on, while it lives: whether the X
// server has unmapped it since (the manager minimised it, say, however soon
// it was brought back).  The program's own event loop must run to see it.
//   const X11Stacking::Unmapping unmapping(question);
//   ...the manager's minimise...
//   QTest::qWaitFor([&] { return unmapping.seen(); }, ms);
class Unmapping {
public:
    explicit Unmapping(const QWidget& window);
    ~Unmapping();
    Unmapping(const Unmapping&) = delete;
    Unmapping& operator=(const Unmapping&) = delete;

    bool seen() const;

private:
    class Filter;
    std::unique_ptr<Filter> mFilter;
};

// A question the window manager answers only once it has handled every
// event the server sent it before it was asked (a click above among them):
// what frame a window of no one's would have (_NET_REQUEST_FRAME_EXTENTS).
// A manager that answers it for its own windows and the root window only
// (fluxbox) is asked about the root window too, whose answer is cleared
// first: one question at a time.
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
