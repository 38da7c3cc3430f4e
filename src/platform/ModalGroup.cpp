#include "platform/ModalGroup.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QSysInfo>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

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

// The window group of the windows that the process `process` of this
// machine shows on the display, as the manager lists them; none when it
// shows none.
xcb_window_t groupOfProcess(xcb_connection_t* c, xcb_window_t root, qint64 process)
{
    const QByteArray host = QSysInfo::machineHostName().toLocal8Bit();
    const QList<quint32> clients = values(property(c, root, atom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW));
    for (const quint32 client : clients) {
        const QList<quint32> pid = values(property(c, client, atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL));
        if (pid.size() != 1 || pid.first() != quint64(process))
            continue;
        // A process number means something on its own machine only.
        if (property(c, client, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING) != host)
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

// Keeps a box the group's: rewrites its owner each time Qt has shown it (Qt
// writes its own on every show), and follows the window it opened over
// while it is up.
class GroupOwner : public QObject {
public:
    explicit GroupOwner(QWidget& box) : QObject(&box), mBox(box)
    {
        setObjectName(QStringLiteral("ModalGroup"));
        box.installEventFilter(this);
    }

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
                follow(nullptr);
        } else if (watched == mOwner && event->type() == QEvent::WindowStateChange && event->spontaneous()) {
            // The manager's word on the owner's state, whoever asked for it.
            ownerChanged();
        }
        return false;
    }

private:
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
        follow(owner);
    }

    void follow(QWindow* owner)
    {
        if (mOwner == owner)
            return;
        if (mOwner)
            mOwner->removeEventFilter(this);
        mOwner = owner;
        if (mOwner)
            mOwner->installEventFilter(this);
    }

    // The owner minimised: the box becomes its own and goes with it, so
    // that a request to bring it back, which the manager sends to the box,
    // brings back both.  The owner back: the box is the group's again, and
    // back too where the manager left it minimised.
    void ownerChanged()
    {
        xcb_connection_t* c = x11Connection();
        const QWindow* window = mBox.windowHandle();
        if (!c || !window || !window->handle() || !mOwner || !mOwner->handle() || !mBox.isVisible())
            return;
        const auto id = xcb_window_t(window->winId());
        if (mOwner->windowStates() & Qt::WindowMinimized) {
            setTransientFor(c, id, xcb_window_t(mOwner->winId()));
            if (!mBox.isMinimized())
                mBox.setWindowState(mBox.windowState() | Qt::WindowMinimized);
        } else {
            const xcb_window_t root = rootOf(c, id);
            if (root != XCB_WINDOW_NONE)
                setTransientFor(c, id, root);
            if (mBox.isMinimized())
                mBox.setWindowState(mBox.windowState() & ~Qt::WindowMinimized);
        }
    }

    QWidget& mBox;
    QPointer<QWindow> mOwner;   // the window the box opened over, while the box is up
};

GroupOwner* groupOwner(QWidget& box)
{
    if (!x11Connection())
        return nullptr;
    // The one child of that name is the box's GroupOwner.
    if (QObject* owner = box.findChild<QObject*>(QStringLiteral("ModalGroup"), Qt::FindDirectChildrenOnly))
        return static_cast<GroupOwner*>(owner);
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

}   // namespace ModalGroup
