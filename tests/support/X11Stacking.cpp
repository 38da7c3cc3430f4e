/*
 * Queries and drives the X11 display through the QApplication's own xcb connection, for tests of
 * window stacking and focus. stacking() orders the manager's client list by where each client's
 * frame stands among the root window's children; the other queries read EWMH properties and
 * attributes of one window. Requests to the manager go as client messages to the root window, and
 * clicks and keys are faked through XTEST. ManagerQuestion asks the manager for frame extents and
 * treats its answer as a sign that what came before was handled; pressKeys uses it to pace presses
 * and releases. FocusFollower and Unmapping watch native events through filters installed on qApp.
 */
#include "X11Stacking.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMargins>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <utility>
#include <cstdlib>
#include <initializer_list>
#include <memory>

namespace {

xcb_connection_t* connection()
{
    // Without a QApplication on the xcb platform there is no connection, and the functions below
    // then give empty, zero or false results.
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// xcb replies are released with free(); a null reply is held as null.
template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    // only_if_exists is 0, so the atom is created when needed; a failed request gives
    // XCB_ATOM_NONE.
    const Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Only the first screen's root is used.
xcb_window_t rootOf(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

// The bytes of `window`'s property `name` of type `type`; empty when it
// has none.
QByteArray property(WId window, const char* name, xcb_atom_t type)
{
    xcb_connection_t* c = connection();
    if (!c || !window)
        return QByteArray();
    // Reads up to 1 << 16 32-bit units (256 KiB) from offset 0 without deleting it; a property of
    // another type comes back with no value, so it reads as empty.
    const Owned<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, xcb_window_t(window), atom(c, name), type, 0, 1 << 16),
                               nullptr),
        &std::free);
    if (!reply)
        return QByteArray();
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

// The windows a root window property of type WINDOW holds.
QList<WId> rootWindows(const char* name)
{
    QList<WId> windows;
    xcb_connection_t* c = connection();
    if (!c)
        return windows;
    const QByteArray bytes = property(rootOf(c), name, XCB_ATOM_WINDOW);
    // The bytes are read as 32-bit window ids: 8 bytes give two windows, and a trailing part
    // shorter than one id is dropped by the integer division.
    const auto* ids = reinterpret_cast<const xcb_window_t*>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size() / qsizetype(sizeof(xcb_window_t)); ++i)
        windows << WId(ids[i]);
    return windows;
}

// Sends the window manager a request about `window` (a client message to
// the root window, EWMH 3 and ICCCM 4.1.4).
void askManager(WId window, const char* request, std::initializer_list<quint32> data)
{
    xcb_connection_t* c = connection();
    if (!c || !window)
        return;
    // Zero-initialised, so data words not given go as 0.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window);
    message.type = atom(c, request);
    std::copy(data.begin(), data.end(), message.data.data32);
    // Sent to the root with the substructure masks, where a manager that redirects the root
    // listens; propagate is 0.
    xcb_send_event(c, 0, rootOf(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // Flushed so that the request leaves now rather than at the connection's next flush.
    xcb_flush(c);
}

// How long pressKeys waits for the manager: far beyond what a loaded
// machine needs.
constexpr int kManagerPatienceMs = 60000;

// WM_CHANGE_STATE's request to minimise (ICCCM 4.1.4).
constexpr quint32 kIconicState = 3;

bool hasXTest(xcb_connection_t* c)
{
    // present is false where the server lacks XTEST; every fake-input function checks it first.
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(c, &xcb_test_id);
    return xtest && xtest->present;
}

// The key that gives `keysym` unshifted or shifted, or 0.
xcb_keycode_t keycodeOf(xcb_connection_t* c, quint32 keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    // Keycodes run from min to max inclusive: 8 to 255 gives 248 keys, and the mapping holds
    // perKey symbols for each.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const Owned<xcb_get_keyboard_mapping_reply_t> mapping(
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(count)), nullptr),
        &std::free);
    if (!mapping)
        return 0;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perKey = mapping->keysyms_per_keycode;
    // Only the first two levels, unshifted and shifted, are searched, and the lowest keycode with
    // the keysym wins.
    for (int key = 0; key < count; ++key)
        for (int level = 0; level < std::min(perKey, 2); ++level)
            if (symbols[key * perKey + level] == keysym)
                return xcb_keycode_t(setup->min_keycode + key);
    return 0;
}

// The window's X window now: QWidget::internalWinId keeps the first one
// after a change of the window's flags made it anew.
WId nativeId(const QWidget& window) { return window.windowHandle() ? window.windowHandle()->winId() : 0; }

// The X window the last focus event the program handled brought the focus
// into, or 0 after one that took it away.  Qt passes over the same events
// this does: those sent only because the pointer is in a window, and a
// focus out for a grab.
class FocusFollower : public QAbstractNativeEventFilter {
public:
    // Only xcb events are looked at; returning false lets Qt handle every event as well.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks events sent with SendEvent; masking it treats sent and real focus
        // events alike.
        const int kind = event->response_type & ~0x80;
        if (kind == XCB_FOCUS_IN) {
            const auto* in = static_cast<const xcb_focus_in_event_t*>(message);
            if (in->detail != XCB_NOTIFY_DETAIL_POINTER)
                focused = in->event;
        } else if (kind == XCB_FOCUS_OUT) {
            const auto* out = static_cast<const xcb_focus_out_event_t*>(message);
            // A focus out clears the window only when it leaves the one last recorded, so a late
            // focus out of an older window cannot undo a newer focus in.
            if (out->mode != XCB_NOTIFY_MODE_GRAB && out->detail != XCB_NOTIFY_DETAIL_POINTER && out->event == focused)
                focused = 0;
        }
        return false;
    }

    WId focused = 0;
};

// Created by the first followFocus and kept for the rest of the program; until then focusSettledIn
// always says no.
FocusFollower* gFocus = nullptr;

}   // namespace

namespace X11Stacking {

// An EWMH manager sets this root property to its check window; when it is absent, no manager is
// taken to be running.
bool windowManagerRunning() { return !rootWindows("_NET_SUPPORTING_WM_CHECK").isEmpty(); }

QList<WId> stacking()
{
    xcb_connection_t* c = connection();
    if (!c)
        return {};
    const xcb_window_t root = rootOf(c);
    // The root window's children from the bottom up: the managers' frames.
    QList<xcb_window_t> frames;
    // A failed query leaves frames empty, and then no client finds a place.
    if (const Owned<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &std::free);
        tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        frames = QList<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.get()));
    }
    // Each managed window at the place of the frame it is in.
    QList<std::pair<qsizetype, WId>> placed;
    for (const WId client : rootWindows("_NET_CLIENT_LIST")) {
        auto frame = xcb_window_t(client);
        // Walks up from the client to its ancestor that is a direct child of the root, which is
        // its frame, or the client itself when it has no frame.
        while (!frames.contains(frame)) {
            const Owned<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, frame), nullptr),
                                                     &std::free);
            if (!tree || tree->parent == root || tree->parent == XCB_WINDOW_NONE)
                break;
            frame = tree->parent;
        }
        // A client whose frame was not among the root's children when they were queried is left
        // out.
        if (const qsizetype place = frames.indexOf(frame); place >= 0)
            placed.append({place, client});
    }
    // Pairs sort by place first, so clients come out bottom first; two clients with one frame are
    // ordered by id.
    std::sort(placed.begin(), placed.end());
    QList<WId> order;
    for (const auto& [place, client] : placed)
        order.append(client);
    return order;
}

bool viewable(const QWidget& window) { return viewable(nativeId(window)); }

bool viewable(WId id)
{
    xcb_connection_t* c = connection();
    if (!c || !id)
        return false;
    const Owned<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, xcb_window_t(id)), nullptr), &std::free);
    // Viewable means mapped with every ancestor mapped, so a window under an unmapped frame is not
    // viewable.
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

qint64 processOf(WId window)
{
    const QByteArray pid = property(window, "_NET_WM_PID", XCB_ATOM_CARDINAL);
    // Only a single 32-bit cardinal counts; a missing property, or one of any other size, gives 0.
    return pid.size() == 4 ? qint64(*reinterpret_cast<const quint32*>(pid.constData())) : 0;
}

QString titleOf(WId window)
{
    xcb_connection_t* c = connection();
    // Only _NET_WM_NAME as UTF8_STRING is read; a window with no such property gives an empty
    // title.
    return c ? QString::fromUtf8(property(window, "_NET_WM_NAME", atom(c, "UTF8_STRING"))) : QString();
}

WId shownWindow(qint64 process, const QString& title)
{
    // The stacking is walked bottom-up, so when several windows match, the lowest is the one
    // given.
    for (const WId id : stacking())
        if (processOf(id) == process && titleOf(id) == title && viewable(id))
            return id;
    return 0;
}

QString stackingText()
{
    QString text;
    for (const WId id : stacking())
        text += QStringLiteral(" \"%1\" (%2)").arg(titleOf(id)).arg(processOf(id));
    return text;
}

WId activeWindow()
{
    // A missing property, or one set to None, gives 0.
    const QList<WId> active = rootWindows("_NET_ACTIVE_WINDOW");
    return active.isEmpty() ? 0 : active.first();
}

void activate(const QWidget& window)
{
    // From a pager: the user's own request.
    askManager(nativeId(window), "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME});
}

void minimise(const QWidget& window) { askManager(nativeId(window), "WM_CHANGE_STATE", {kIconicState}); }

// _NET_CLOSE_WINDOW takes the time first and the source second, the reverse of _NET_ACTIVE_WINDOW
// above.
void close(WId window)
{
    // From a pager: the user's own request.
    askManager(window, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, 2});
}

QRect frameGeometry(WId window)
{
    xcb_connection_t* c = connection();
    if (!c || !window)
        return QRect();
    const Owned<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_window_t(window)), nullptr), &std::free);
    // Translating the window's origin to the root gives its place on screen, whatever parent the
    // manager put it in.
    const Owned<xcb_translate_coordinates_reply_t> place(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, xcb_window_t(window), rootOf(c), 0, 0),
                                        nullptr),
        &std::free);
    if (!geometry || !place)
        return QRect();
    const QByteArray bytes = property(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    QMargins frame;
    // _NET_FRAME_EXTENTS lists left, right, top, bottom, and QMargins takes left, top, right,
    // bottom, hence the index order 0, 2, 1, 3.
    if (bytes.size() == 4 * sizeof(quint32)) {
        const auto* extents = reinterpret_cast<const quint32*>(bytes.constData());
        frame = QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
    }
    // Margins grow the rect: a 200×100 client at (10, 30) with extents 1, 1, 20, 1 gives 202×121
    // at (9, 10).
    return QRect(place->dst_x, place->dst_y, geometry->width, geometry->height) + frame;
}

bool aboveOwnWindows(QWidget& window, bool active, QString* why)
{
    const QList<WId> order = stacking();
    const WId id = nativeId(window);
    // A window that is not in the stacking gets place -1, so it is not above.
    const qsizetype place = id ? order.indexOf(id) : -1;
    bool above = place >= 0;
    const WId current = activeWindow();
    QString list;
    QString activeOne = current == id ? QStringLiteral("this one") : QStringLiteral("another");
    // The order is bottom-up, so any other visible window of this program found at a higher index
    // lies above this one.
    for (const WId shown : order) {
        for (QWidget* own : QApplication::topLevelWidgets()) {
            if (!own->isVisible() || nativeId(*own) != shown)
                continue;
            const QString title =
                QStringLiteral("\"%1\"").arg(own->windowTitle().isEmpty() ? own->objectName() : own->windowTitle());
            list += QLatin1Char(' ') + title;
            if (own != &window && order.indexOf(shown) > place)
                above = false;
            if (own != &window && shown == current)
                activeOne = title;
        }
    }
    // A value still equal to "another" means the active window is none of this program's visible
    // windows, so its title is fetched for the report.
    if (activeOne == QLatin1String("another"))
        activeOne =
            current == 0 ? QStringLiteral("none") : QStringLiteral("\"%1\" of another program").arg(titleOf(current));
    // With active set, this window must also be the manager's active one.
    const bool ok = above && (!active || current == id);
    // why is written only on failure, listing this program's windows bottom-up and naming the
    // active one.
    if (!ok && why)
        *why = QStringLiteral("from the bottom up:%1; active: %2").arg(list, activeOne);
    return ok;
}

void followFocus()
{
    // Only the first call with an application installs the filter; later calls do nothing.
    if (!gFocus && qApp) {
        gFocus = new FocusFollower;
        qApp->installNativeEventFilter(gFocus);
    }
}

bool focusSettledIn(const QWidget& window)
{
    xcb_connection_t* c = connection();
    const WId id = nativeId(window);
    // Both the last focus event handled and the server's focus now must name this window: the
    // event alone may be stale, and the server alone may be ahead of what the program has handled.
    if (!c || !id || !gFocus || gFocus->focused != id)
        return false;
    const Owned<xcb_get_input_focus_reply_t> reply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr),
                                                   &std::free);
    return reply && reply->focus == xcb_window_t(id);
}

bool click(const QPoint& at)
{
    xcb_connection_t* c = connection();
    if (!c || !hasXTest(c))
        return false;
    const xcb_window_t root = rootOf(c);
    // Moves the pointer to the point (absolute, as the root is given), then presses and releases
    // button 1 there with no pause between.
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, int16_t(at.x()), int16_t(at.y()), 0);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    xcb_flush(c);
    // true means only that the fake events were sent, not that any window took the click.
    return true;
}

bool pressKeys(const QList<quint32>& keysyms)
{
    xcb_connection_t* c = connection();
    if (!c || !hasXTest(c))
        return false;
    QList<xcb_keycode_t> keys;
    // Every keysym is looked up before any key goes down, so one without a key presses nothing at
    // all.
    for (const quint32 keysym : keysyms) {
        keys << keycodeOf(c, keysym);
        if (keys.last() == 0)
            return false;
    }
    // The keys go down in the order given and stay down together: {Alt_L, Tab} holds Alt and then
    // presses Tab.
    for (const xcb_keycode_t key : keys)
        xcb_test_fake_input(c, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    xcb_flush(c);
    // The keys are let go once the manager has handled their press: a
    // manager's key (Alt+Tab) takes the keyboard then, and ends what it
    // does when the keys are let go, which it would not see before.
    bool handled = false;
    {
        // The question is asked after the presses, so its answer follows the manager's handling of
        // them; the scope destroys the question's window before the release.
        const ManagerQuestion asked;
        const QDeadlineTimer deadline(kManagerPatienceMs);
        // Events are handled in slices of up to 10 ms while waiting, so the program's windows keep
        // answering the manager.
        while (!(handled = asked.answered()) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Released in reverse order, so the first key pressed, such as a modifier, goes up last.
    for (qsizetype i = keys.size() - 1; i >= 0; --i)
        xcb_test_fake_input(c, XCB_KEY_RELEASE, keys[i], XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    xcb_flush(c);
    // And returns once the manager has handled their release too: fluxbox
    // ends Alt+Tab then, raising and activating the window it went to.
    if (handled) {
        // The release is awaited only when the press was answered, so a manager that never answers
        // costs one wait, not two.
        const ManagerQuestion asked;
        const QDeadlineTimer deadline(kManagerPatienceMs);
        while (!(handled = asked.answered()) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // false when the manager did not answer in time or a key was missing; the keys found were
    // still pressed and released.
    return handled;
}

namespace {

// Asks the manager what frame `window` would have.
void askFrameExtents(xcb_connection_t* c, xcb_window_t root, xcb_window_t window)
{
    // The request carries no data: the manager answers by setting _NET_FRAME_EXTENTS on the window
    // named.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

// Whether `window` has the frame extents the manager sets in answer.
bool hasFrameExtents(xcb_connection_t* c, xcb_window_t window)
{
    const Owned<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4), nullptr),
        &std::free);
    // Only four 32-bit values count as an answer: 4 × 4 = 16 bytes.
    return reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 4 * 4;
}

}   // namespace

ManagerQuestion::ManagerQuestion()
{
    xcb_connection_t* c = connection();
    if (!c)
        return;
    const xcb_window_t root = rootOf(c);
    // A fresh, unmapped 1×1 window starts with no properties, so any _NET_FRAME_EXTENTS on it is
    // the manager's answer.
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    mWindow = window;
    // The root's earlier extents are removed first, so a value left from a previous question
    // cannot pass for this one's answer.
    xcb_delete_property(c, root, atom(c, "_NET_FRAME_EXTENTS"));
    askFrameExtents(c, root, window);
    // The root is asked about as well; answered() accepts an answer on either window.
    askFrameExtents(c, root, root);
    xcb_flush(c);
}

ManagerQuestion::~ManagerQuestion()
{
    // Without a connection or a window there is nothing to destroy.
    if (xcb_connection_t* c = connection(); c && mWindow) {
        xcb_destroy_window(c, xcb_window_t(mWindow));
        xcb_flush(c);
    }
}

bool ManagerQuestion::answered() const
{
    xcb_connection_t* c = connection();
    if (!c || !mWindow)
        return false;
    // Each call makes fresh round trips to the server; a yes is not remembered.
    return hasFrameExtents(c, xcb_window_t(mWindow)) || hasFrameExtents(c, rootOf(c));
}

// Records whether an UnmapNotify for one X window has passed through the program's event handling;
// it never stops an event.
class Unmapping::Filter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) == XCB_UNMAP_NOTIFY &&
            static_cast<const xcb_unmap_notify_event_t*>(message)->window == xcb_window_t(window))
            unmapped = true;
        return false;
    }

    WId window = 0;
    bool unmapped = false;
};

Unmapping::Unmapping(const QWidget& window) : mFilter(std::make_unique<Filter>())
{
    // The X window is taken now: a window that a later flags change makes anew is not watched.
    mFilter->window = nativeId(window);
    if (qApp)
        qApp->installNativeEventFilter(mFilter.get());
}

Unmapping::~Unmapping()
{
    // The filter is removed here, before the unique_ptr frees it, so Qt never calls it after
    // destruction.
    if (qApp)
        qApp->removeNativeEventFilter(mFilter.get());
}

// Stays true once seen; an unmap before construction is not counted.
bool Unmapping::seen() const { return mFilter->unmapped; }

}   // namespace X11Stacking
