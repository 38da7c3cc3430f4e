#include "platform/ModalGroup.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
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

}   // namespace ModalGroup
