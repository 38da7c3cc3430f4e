#include "platform/ModalGroup.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// The program's X connection, on Qt's xcb platform only.
xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The root window of the screen `window` is on, or none.
xcb_window_t rootOf(xcb_connection_t* c, xcb_window_t window)
{
    const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr), &std::free);
    return tree ? tree->root : xcb_window_t(XCB_WINDOW_NONE);
}

// Qt has just shown `box`, transient for the window it opened over (or for
// the program's unmapped leader window, when it has none); the manager then
// keeps it above that one window only.  Transient for the root window, it
// is the group's: above every window of the program.
void transientForGroup(QWidget& box)
{
    xcb_connection_t* c = x11Connection();
    const QWindow* window = box.windowHandle();
    if (!c || !window || !window->handle())
        return;
    if (const QWindow* owner = window->transientParent(); owner && owner->isModal())
        return;
    const auto id = xcb_window_t(window->winId());
    const xcb_window_t root = rootOf(c, id);
    if (root == XCB_WINDOW_NONE)
        return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &root);
    xcb_flush(c);
}

// Rewrites the box's owner each time Qt has shown it: Qt writes its own on
// every show.
class GroupOwner : public QObject {
public:
    explicit GroupOwner(QWidget& box) : QObject(&box), mBox(box)
    {
        setObjectName(QStringLiteral("ModalGroup"));
        box.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Sent once the native window is shown (mapped), after Qt wrote
        // WM_TRANSIENT_FOR.
        if (watched == &mBox && event->type() == QEvent::ShowToParent)
            transientForGroup(mBox);
        return false;
    }

private:
    QWidget& mBox;
};

}   // namespace

namespace ModalGroup {

void ownByProgram(QWidget& box)
{
    if (!x11Connection() || box.findChild<QObject*>(QStringLiteral("ModalGroup"), Qt::FindDirectChildrenOnly))
        return;
    new GroupOwner(box);
}

}   // namespace ModalGroup
