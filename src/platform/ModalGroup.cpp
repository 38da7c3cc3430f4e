#include "platform/ModalGroup.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QSysInfo>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

namespace {

template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// The program's X connection, on Qt's xcb platform only.
xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The root window of the screen `window` is on, or none.
xcb_window_t rootOf(xcb_connection_t* c, xcb_window_t window)
{
    const Owned<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr), &std::free);
    return tree ? tree->root : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    const Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The bytes of `window`'s property `name` of type `type`; empty when it has
// none.
QByteArray property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    const Owned<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 1 << 16), nullptr), &std::free);
    if (!reply)
        return QByteArray();
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

// The 32-bit values of a property (windows, cardinals).
QList<quint32> values(const QByteArray& bytes)
{
    QList<quint32> list(bytes.size() / qsizetype(sizeof(quint32)));
    if (!list.isEmpty())
        std::memcpy(list.data(), bytes.constData(), size_t(list.size()) * sizeof(quint32));
    return list;
}

// WM_HINTS (ICCCM 4.1.2.4): nine values, the flags first and the window
// group last.
constexpr int kHintValues = 9;
constexpr quint32 kWindowGroupHint = 1U << 6;

// Whether the process `process` of this machine made `window`, as its
// _NET_WM_PID says: a process number means something on its own machine
// only.
bool madeBy(xcb_connection_t* c, xcb_window_t window, qint64 process)
{
    const QList<quint32> pid = values(property(c, window, atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL));
    return pid.size() == 1 && pid.first() == quint64(process) &&
           property(c, window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING) ==
               QSysInfo::machineHostName().toLocal8Bit();
}

// The window group of the windows that the process `process` of this
// machine shows on the display, as the manager lists them; none when it
// shows none.
xcb_window_t groupOfProcess(xcb_connection_t* c, xcb_window_t root, qint64 process)
{
    const QList<quint32> clients = values(property(c, root, atom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW));
    for (const quint32 client : clients) {
        if (!madeBy(c, client, process))
            continue;
        const QList<quint32> hints = values(property(c, client, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS));
        if (hints.size() == kHintValues && (hints.first() & kWindowGroupHint) && hints.last() != XCB_WINDOW_NONE)
            return hints.last();
        const QList<quint32> leader = values(property(c, client, atom(c, "WM_CLIENT_LEADER"), XCB_ATOM_WINDOW));
        if (leader.size() == 1 && leader.first() != XCB_WINDOW_NONE)
            return leader.first();
    }
    return XCB_WINDOW_NONE;
}

// Puts `window` in the window group `group` (its WM_HINTS' window group),
// its other hints as they are.
void joinGroup(xcb_connection_t* c, xcb_window_t window, xcb_window_t group)
{
    QList<quint32> hints = values(property(c, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS));
    hints.resize(kHintValues, 0);
    hints.first() |= kWindowGroupHint;
    hints.last() = group;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, kHintValues,
                        hints.constData());
}

void setTransientFor(xcb_connection_t* c, xcb_window_t window, xcb_window_t owner)
{
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &owner);
    xcb_flush(c);
}

// Asks the manager to keep `window` at the floating level
// (_NET_WM_STATE_ABOVE, EWMH), as Qt asked when it showed the window: a
// manager that stacks a window that is transient for another at that
// window's level (fluxbox) leaves it there when it is transient no more.
void askToFloat(xcb_connection_t* c, xcb_window_t root, xcb_window_t window)
{
    constexpr quint32 kAdd = 1;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = atom(c, "_NET_WM_STATE");
    request.data.data32[0] = kAdd;
    request.data.data32[1] = atom(c, "_NET_WM_STATE_ABOVE");
    request.data.data32[3] = 1;   // from an application
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(c);
}

// Whether the manager has `window` minimised now: its WM_STATE (ICCCM
// 4.1.3.1) says iconic.  Qt's word may be over by then, or ahead of the
// manager's (Qt counts a window minimised from its own request on).
// Where the window has no WM_STATE, Qt's word.
bool minimised(const QWindow& window)
{
    constexpr quint32 kIconicState = 3;
    if (xcb_connection_t* c = x11Connection(); c && window.handle()) {
        const auto id = xcb_window_t(window.winId());
        const xcb_atom_t state = atom(c, "WM_STATE");
        const QList<quint32> value = values(property(c, id, state, state));
        if (!value.isEmpty())
            return value.first() == kIconicState;
    }
    return window.windowStates() & Qt::WindowMinimized;
}

// Brings `window` back from minimised.  Qt's word on the state can lag the
// manager's: a window that the manager has minimised and Qt does not know
// it yet is mapped again, which asks the manager to show it (ICCCM 4.1.4).
void unminimise(QWidget& window)
{
    if (window.isMinimized()) {
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        return;
    }
    const QWindow* handle = window.windowHandle();
    xcb_connection_t* c = x11Connection();
    if (c && handle && handle->handle() && window.isVisible() && minimised(*handle)) {
        xcb_map_window(c, xcb_window_t(handle->winId()));
        xcb_flush(c);
    }
}

// The program's main window (its QMainWindow) when shown, or nullptr.
QWidget* mainWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows)
        if (qobject_cast<QMainWindow*>(window) && window->isVisible())
            return window;
    return nullptr;
}

// The modal box up now and what it stands on, from the bottom up: the
// window the lowest box opened over, then each box over it, the box up now
// last.  Empty when no box is up.
QList<QWidget*> openBoxes()
{
    QList<QWidget*> boxes;
    for (QWidget* box = QApplication::activeModalWidget(); box && !boxes.contains(box);) {
        boxes.prepend(box);
        QWidget* under = box->parentWidget() ? box->parentWidget()->window() : nullptr;
        if (!under || !under->isVisible() || boxes.contains(under))
            break;
        if (!under->isModal()) {
            boxes.prepend(under);
            break;
        }
        box = under;
    }
    return boxes;
}

// The X window of `window`'s own window handle; none without one.
xcb_window_t nativeWindow(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle && handle->handle() ? xcb_window_t(handle->winId()) : xcb_window_t(XCB_WINDOW_NONE);
}

// Asks the manager to make `window` the active window as an application
// asks (EWMH _NET_ACTIVE_WINDOW, source 1), at `time`, while `current` is.
void askToActivate(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, xcb_timestamp_t time,
                   xcb_window_t current)
{
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = atom(c, "_NET_ACTIVE_WINDOW");
    request.data.data32[0] = 1;
    request.data.data32[1] = time;
    request.data.data32[2] = current;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(c);
}

// Each of `boxes` back from minimised, raised and activated, from the
// bottom up: the last ends above them all and active.
void showFromTheBottomUp(const QList<QWidget*>& boxes)
{
    for (QWidget* box : boxes) {
        unminimise(*box);
        box->raise();
        box->activateWindow();
    }
}

// The program's window whose X window is `id`, or nullptr.
const QWindow* programWindow(xcb_window_t id)
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (const QWindow* window : windows)
        if (window->handle() && xcb_window_t(window->winId()) == id)
            return window;
    return nullptr;
}

// The window the manager has made active (_NET_ACTIVE_WINDOW on the root
// window `root`), or none.
xcb_window_t activeWindow(xcb_connection_t* c, xcb_window_t root)
{
    const QList<quint32> active = values(property(c, root, atom(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW));
    return active.isEmpty() ? xcb_window_t(XCB_WINDOW_NONE) : active.first();
}

// The change of a property that `message` tells of, or nullptr when it
// tells of something else: a native event filter sees every X event.
const xcb_property_notify_event_t* propertyChange(const QByteArray& type, void* message)
{
    if (type != "xcb_generic_event_t")
        return nullptr;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return nullptr;
    return static_cast<const xcb_property_notify_event_t*>(message);
}

// Tells which window the manager makes active (_NET_ACTIVE_WINDOW on the
// root window), each time it changes, with the time of the change.
class ActiveWindowFollower : public QAbstractNativeEventFilter {
public:
    using Changed = std::function<void(xcb_window_t active, xcb_timestamp_t time)>;

    ActiveWindowFollower(xcb_connection_t* c, xcb_window_t root, Changed changed)
        : mConnection(c), mRoot(root), mActiveAtom(atom(c, "_NET_ACTIVE_WINDOW")), mChanged(std::move(changed))
    {
        // The root window's property changes, on top of what Qt selects
        // there: the selection is this connection's own.
        const Owned<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr), &std::free);
        if (attributes && !(attributes->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
            const quint32 mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
            xcb_flush(c);
        }
        qGuiApp->installNativeEventFilter(this);
    }
    ~ActiveWindowFollower() override
    {
        if (qGuiApp)
            qGuiApp->removeNativeEventFilter(this);
    }
    ActiveWindowFollower(const ActiveWindowFollower&) = delete;
    ActiveWindowFollower& operator=(const ActiveWindowFollower&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        const xcb_property_notify_event_t* change = propertyChange(type, message);
        if (!change)
            return false;
        if (change->window == mRoot && change->atom == mActiveAtom)
            if (const xcb_window_t active = activeWindow(mConnection, mRoot); active != XCB_WINDOW_NONE)
                mChanged(active, change->time);
        return false;
    }

private:
    xcb_connection_t* const mConnection;
    const xcb_window_t mRoot;
    const xcb_atom_t mActiveAtom;
    const Changed mChanged;
};

// Keeps a box the group's: rewrites its owner each time Qt has shown it (Qt
// writes its own on every show), and, while it is up, follows the windows
// of the program it holds as the manager minimises them and brings them
// back.
//
// While the window the box opened over is on the screen, the box is the
// group's.  Once that window is minimised, the box stays on the screen
// with another window it holds, as that window's own: a window that takes
// no input has its question in sight, and the minimised window has no modal
// box (a manager may send a request to bring back a window that has one on
// to the box, openbox does, and so would not bring it back).  Once each
// window it holds is minimised, the box goes too, as the own box of the
// window it opened over: such a request then brings back both.  Whichever
// window it holds then comes back, or the box, the program brings back the
// window the box opened over and the main window, and once the manager says
// the first is back, the box is the group's again, above them and active.
// A box minimised on its own while a window it holds is on the screen comes
// back.  The boxes opened over the box go down with it and come back above
// it, the box up now active.  The windows' states are the manager's word at
// the time they are read.
class GroupOwner : public QObject, public QAbstractNativeEventFilter {
public:
    explicit GroupOwner(QWidget& box) : QObject(&box), mBox(box)
    {
        setObjectName(QStringLiteral("ModalGroup"));
        box.installEventFilter(this);
    }
    ~GroupOwner() override { stop(); }
    GroupOwner(const GroupOwner&) = delete;
    GroupOwner& operator=(const GroupOwner&) = delete;

    // The process whose program the box belongs to; 0 for this one.
    qint64 process = 0;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &mBox) {
            // Sent once the native window is shown (mapped), after Qt wrote
            // WM_TRANSIENT_FOR.
            if (event->type() == QEvent::ShowToParent)
                shown();
            // Hidden, not minimised (the window system's hide).
            else if (event->type() == QEvent::Hide && !event->spontaneous())
                stop();
        }
        return false;
    }

    // The manager's word on a window's state, whoever asked for it, as it
    // changes: each change of a window's WM_STATE (ICCCM 4.1.3.1).  Qt
    // reports a change of state only once it differs from the last it
    // reported, as it reads it from two properties the manager does not
    // change at once.  Looked at once Qt has handled it.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        const xcb_property_notify_event_t* change = propertyChange(type, message);
        if (!change)
            return false;
        if (change->atom == mStateAtom) {
            const xcb_window_t id = change->window;
            const xcb_timestamp_t time = change->time;
            QMetaObject::invokeMethod(
                this, [this, id, time] { stateChanged(id, time); }, Qt::QueuedConnection);
        }
        return false;
    }

    // Whether the box follows the windows it holds: a box of this program
    // that opened over a window that is no box.
    bool follows() const { return mFollowing && mOwner; }

    // The box, and the window it opened over, brought to the front above
    // `beneath` (when given), the box active; each back from minimised.
    void bringBack(QWidget* beneath)
    {
        if (beneath) {
            unminimise(*beneath);
            beneath->raise();
        }
        QWidget* owner = mBox.parentWidget() ? mBox.parentWidget()->window() : nullptr;
        switch (mPlace) {
        case Place::Group:
            // Raised, and activated (some managers raise a window only as
            // they activate it): the manager's focus ends on the box up now,
            // as Qt hands that of a window the box holds on to the box.
            if (owner && owner != beneath) {
                owner->raise();
                owner->activateWindow();
            }
            showBoxes();
            break;
        case Place::Lent:
            // Down with the window it opened over, so that the manager
            // brings the two back as one.
            goDown();
            [[fallthrough]];
        case Place::Down:
            // Once the manager has it back, the box follows (backInGroup).
            mPlace = Place::Returning;
            if (owner)
                unminimise(*owner);
            break;
        case Place::Returning: break;
        }
    }

private:
    // Where the box is while it is up.
    enum class Place {
        Group,       // the group's: the window it opened over is on the screen
        Lent,        // that window minimised: another window's own, on the screen
        Down,        // each window it holds minimised: the window it opened over's own, minimised
        Returning,   // that window asked back: its own, until the manager has it back
    };

    // Qt has just shown the box, transient for the window it opened over
    // (or for the program's unmapped leader window, when it has none); the
    // manager then keeps it above that one window only.  Transient for the
    // root window, it is the group's: above every window of the group.
    void shown()
    {
        xcb_connection_t* c = x11Connection();
        const QWindow* window = mBox.windowHandle();
        if (!c || !window || !window->handle())
            return;
        QWindow* owner = window->transientParent();
        if (owner && owner->isModal())
            return;
        const auto id = xcb_window_t(window->winId());
        const xcb_window_t root = rootOf(c, id);
        if (root == XCB_WINDOW_NONE)
            return;
        const xcb_window_t group = process != 0 ? groupOfProcess(c, root, process) : xcb_window_t(XCB_WINDOW_NONE);
        if (group != XCB_WINDOW_NONE)
            joinGroup(c, id, group);
        setTransientFor(c, id, root);
        if (mBox.windowFlags() & Qt::WindowStaysOnTopHint)
            askToFloat(c, root, id);
        mOwner = owner;
        mPlace = Place::Group;
        if (!mActive)
            mActive = std::make_unique<ActiveWindowFollower>(
                c, root,
                [this, c, root](xcb_window_t active, xcb_timestamp_t time) { activeChanged(c, root, active, time); });
        if (process == 0 && !mFollowing) {
            mStateAtom = atom(c, "WM_STATE");
            qGuiApp->installNativeEventFilter(this);
            mFollowing = true;
        }
    }

    // The manager made `active` the active window.  A window the box holds
    // takes no input: the box asks to be the active window again, which
    // raises it above that one, and the window it opened over comes back
    // between the two; each box opened over the box asks after it, the box
    // up now last.  A box beneath the box up now asks for that one.  Qt
    // hands the focus of a window of this program that a box holds on to
    // the box too, but a manager may give that focus back later, as fluxbox
    // does at the end of Alt+Tab.  A manager that keeps a box of a group
    // above the group's windows itself makes none of them active while the
    // box is up; one that knows no window groups (fluxbox) raises the window
    // the user clicks over a box of another program, and the box becomes
    // that window's own, which such a manager keeps above it from then on.
    void activeChanged(xcb_connection_t* c, xcb_window_t root, xcb_window_t active, xcb_timestamp_t time)
    {
        const xcb_window_t box = nativeWindow(mBox);
        if (box == XCB_WINDOW_NONE || active == box || !mBox.isVisible())
            return;
        if (process != 0) {
            if (!madeBy(c, active, process))
                return;
            setTransientFor(c, box, active);
            askToActivate(c, root, box, time, active);
            return;
        }
        if (!follows() || (mPlace != Place::Group && mPlace != Place::Lent) || !mBox.windowHandle() ||
            minimised(*mBox.windowHandle()))
            return;
        QList<xcb_window_t> asking;
        const QList<QWidget*> boxes = boxStack();
        for (const QWidget* each : boxes)
            asking << nativeWindow(*each);
        if (asking.contains(active)) {
            if (active != asking.last())
                askToActivate(c, root, asking.last(), time, active);
            return;
        }
        const QWindow* held = programWindow(active);
        if (!held || !holds(*held) || minimised(*held))
            return;
        if (held != mOwner && mPlace == Place::Group && mOwner->handle())
            asking.prepend(xcb_window_t(mOwner->winId()));
        for (const xcb_window_t window : asking)
            askToActivate(c, root, window, time, active);
    }

    void stop()
    {
        if (mFollowing && qGuiApp)
            qGuiApp->removeNativeEventFilter(this);
        mFollowing = false;
        mActive.reset();
        mOwner = nullptr;
        mPlace = Place::Group;
    }

    // The box transient for `window`, or for the group (the root window)
    // without one.
    void belongTo(const QWindow* window)
    {
        xcb_connection_t* c = x11Connection();
        const xcb_window_t id = nativeWindow(mBox);
        if (!c || id == XCB_WINDOW_NONE || (window && !window->handle()))
            return;
        const xcb_window_t root = rootOf(c, id);
        if (root == XCB_WINDOW_NONE)
            return;
        setTransientFor(c, id, window ? xcb_window_t(window->winId()) : root);
        if (!window && (mBox.windowFlags() & Qt::WindowStaysOnTopHint))
            askToFloat(c, root, id);
        // Each box over the box names the box beneath it as its owner again:
        // a manager that drops a window's own boxes as the window's owner
        // changes (openbox) takes them on again, and minimises and brings
        // them back with it.
        const QList<QWidget*> boxes = boxStack();
        for (qsizetype i = 1; i < boxes.size(); ++i) {
            const xcb_window_t above = nativeWindow(*boxes[i]);
            const xcb_window_t beneath = nativeWindow(*boxes[i - 1]);
            if (above == XCB_WINDOW_NONE || beneath == XCB_WINDOW_NONE)
                break;
            setTransientFor(c, above, beneath);
        }
    }

    // Whether the box holds `window`: a window of the program on the
    // screen or minimised, other than the box and what opened over it.
    bool holds(const QWindow& window) const
    {
        const QWindow* box = mBox.windowHandle();
        if (&window == box || !window.isVisible() || !window.handle() ||
            (window.type() != Qt::Window && window.type() != Qt::Dialog))
            return false;
        for (const QWindow* owner = window.transientParent(); owner; owner = owner->transientParent())
            if (owner == box)
                return false;
        return true;
    }

    // The box and the boxes up over it, from the bottom up: each opened over
    // the one beneath it, the box up now last.
    QList<QWidget*> boxStack() const
    {
        const QList<QWidget*> boxes = openBoxes();
        const qsizetype at = boxes.indexOf(&mBox);
        return at < 0 ? QList<QWidget*>{&mBox} : boxes.mid(at);
    }

    // Whether `window` is one of the boxes over the box.
    bool isBoxOver(const QWindow& window) const
    {
        const QList<QWidget*> boxes = boxStack();
        return std::any_of(boxes.cbegin() + 1, boxes.cend(),
                           [&](const QWidget* above) { return above->windowHandle() == &window; });
    }

    // Whether the manager has the box, or a box over it, minimised.
    bool boxMinimised() const
    {
        const QList<QWidget*> boxes = boxStack();
        return std::any_of(boxes.cbegin(), boxes.cend(),
                           [](const QWidget* box) { return box->windowHandle() && minimised(*box->windowHandle()); });
    }

    // The box and each box over it back from minimised, raised and
    // activated from the bottom up: the box up now ends above them all and
    // active.
    void showBoxes() { showFromTheBottomUp(boxStack()); }

    // A window the box holds that is on the screen, the main window first;
    // nullptr when each is minimised.
    QWindow* heldWindowOnScreen() const
    {
        const QWidget* main = mainWindow();
        QWindow* shown = nullptr;
        const QWindowList windows = QGuiApplication::topLevelWindows();
        for (QWindow* window : windows) {
            if (!holds(*window) || minimised(*window))
                continue;
            if (main && main->windowHandle() == window)
                return window;
            if (!shown)
                shown = window;
        }
        return shown;
    }

    // The WM_STATE of the X window `id` changed at `time`: of a window of
    // the program, if it is one.  While the box is on the screen, the
    // active window is then looked at as when it changes (activeChanged):
    // the manager may have made a window the box holds active while the box
    // was down or on its way back, which the box let pass then.
    void stateChanged(xcb_window_t id, xcb_timestamp_t time)
    {
        if (!mFollowing)
            return;
        const QWindow* window = programWindow(id);
        if (!window)
            return;
        stateChanged(*window);
        if (mPlace == Place::Group || mPlace == Place::Lent)
            lookAtActiveWindow(time);
    }

    void lookAtActiveWindow(xcb_timestamp_t time)
    {
        xcb_connection_t* c = x11Connection();
        const xcb_window_t box = nativeWindow(mBox);
        const xcb_window_t root = c && box != XCB_WINDOW_NONE ? rootOf(c, box) : xcb_window_t(XCB_WINDOW_NONE);
        if (root == XCB_WINDOW_NONE)
            return;
        if (const xcb_window_t active = activeWindow(c, root); active != XCB_WINDOW_NONE)
            activeChanged(c, root, active, time);
    }

    void stateChanged(const QWindow& window)
    {
        const QWindow* box = mBox.windowHandle();
        if (!box || !mBox.isVisible() || !mOwner)
            return;
        switch (mPlace) {
        case Place::Down:
            if (!minimised(window) && (&window == box || holds(window) || isBoxOver(window)))
                comeBack();
            break;
        case Place::Returning:
            if (!minimised(*mOwner))
                backInGroup();
            break;
        case Place::Group:
        case Place::Lent:
            // A box minimised on its own, while a window it holds is on the
            // screen, comes back: that window takes no input.
            if (!minimised(*mOwner)) {
                if (mPlace == Place::Lent || boxMinimised())
                    backInGroup();
            } else if (QWindow* shown = heldWindowOnScreen()) {
                const QWidget* main = mainWindow();
                if (minimised(*box) && main && main->windowHandle() == shown) {
                    // The manager took the box down with the main window,
                    // which is back before the program saw them go (a quick
                    // minimise and restore): all went down, and the main
                    // window's return brings back the rest.
                    goDown();
                    comeBack();
                } else {
                    if (mPlace != Place::Lent || mLentTo != shown) {
                        mPlace = Place::Lent;
                        mLentTo = shown;
                        belongTo(shown);
                    }
                    if (boxMinimised())
                        showBoxes();
                }
            } else {
                goDown();
            }
            break;
        }
    }

    // A window the box holds, or the box, is back while each was down: the
    // window the box opened over and the main window come back, and the box
    // is the group's again once the first is back.
    void comeBack()
    {
        QWidget* main = mainWindow();
        bringBack(main && main->windowHandle() != mOwner ? main : nullptr);
        if (!minimised(*mOwner))
            backInGroup();
    }

    // The box, and each box over it, go down as the own box of the window
    // the box opened over.
    void goDown()
    {
        mPlace = Place::Down;
        belongTo(mOwner);
        const QList<QWidget*> boxes = boxStack();
        for (QWidget* box : boxes)
            if (!box->isMinimized())
                box->setWindowState(box->windowState() | Qt::WindowMinimized);
    }

    // The window the box opened over is back: the box is the group's again,
    // back from minimised where the manager left it so, and stacked anew as
    // such, above every window of the group, the boxes over it above it and
    // the box up now active.
    void backInGroup()
    {
        mPlace = Place::Group;
        belongTo(nullptr);
        showBoxes();
    }

    QWidget& mBox;
    QPointer<QWindow> mOwner;    // the window the box opened over, while the box is up
    QPointer<QWindow> mLentTo;   // the window the box is lent to (Place::Lent)
    Place mPlace = Place::Group;
    bool mFollowing = false;   // following the program's windows (a box of this program)
    xcb_atom_t mStateAtom = XCB_ATOM_NONE;
    std::unique_ptr<ActiveWindowFollower> mActive;   // while the box is up
};

// The box's GroupOwner, or nullptr when it has none.
GroupOwner* existingGroupOwner(const QWidget& box)
{
    // The one child of that name is the box's GroupOwner.
    QObject* owner = box.findChild<QObject*>(QStringLiteral("ModalGroup"), Qt::FindDirectChildrenOnly);
    return static_cast<GroupOwner*>(owner);
}

GroupOwner* groupOwner(QWidget& box)
{
    if (!x11Connection())
        return nullptr;
    if (GroupOwner* owner = existingGroupOwner(box))
        return owner;
    return new GroupOwner(box);
}

}   // namespace

namespace ModalGroup {

void ownByProgram(QWidget& box) { groupOwner(box); }

void ownByProgramOf(QWidget& box, qint64 process)
{
    if (GroupOwner* owner = groupOwner(box))
        owner->process = process;
}

bool bringBoxToFront(QWidget& window)
{
    const QList<QWidget*> boxes = openBoxes();
    if (boxes.isEmpty() || boxes.last() == &window)
        return false;
    // The lowest box that follows the windows it holds brings back the
    // window it opened over, and the boxes over it, the box up now last and
    // active.  Without one, the boxes come to the front from the bottom up.
    for (QWidget* box : boxes)
        if (GroupOwner* owner = existingGroupOwner(*box); owner && owner->follows()) {
            owner->bringBack(&window);
            return true;
        }
    unminimise(window);
    window.raise();
    showFromTheBottomUp(boxes);
    return true;
}

}   // namespace ModalGroup
