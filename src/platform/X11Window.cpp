/*
 * Small helpers that act on the suite's windows through Qt's XCB connection: EWMH state hints,
 * class, stacking, shape, position, pointer state and activation. Each helper takes the connection
 * from X11Connection and does nothing when there is none. Each helper also flushes right after its
 * request, so the request leaves at once instead of waiting for Qt's next flush. Private helpers
 * intern atoms and read 32-bit properties, and unique_ptr frees every reply. ActivateWindow stamps
 * its request with a server time that ServerTime gets on a separate short-lived connection.
 * X11DisplayReachable opens its own connection and works before any application object exists.
 */
#include "X11Window.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace quintar {
namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    // only_if_exists is 0, so the atom is created if it does not exist yet; NONE comes back only
    // when the reply fails.
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
        xcb_intern_atom_reply(c, cookie, nullptr), &free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t RootWindow(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, decltype(&free)>;

// A property of a window, read up to `longs` 32-bit values; null when the window or the
// property does not exist. The error of a vanished window is taken here, so that it does
// not reach Qt's error log.
PropertyReply GetProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                          xcb_atom_t type, uint32_t longs) {
    // The length is counted in 32-bit units from offset 0, and the property is not deleted.
    const auto cookie = xcb_get_property(c, 0, window, property, type, 0, longs);
    xcb_generic_error_t* error = nullptr;
    PropertyReply reply(xcb_get_property_reply(c, cookie, &error), &free);
    // The error is only taken here to silence it; free(nullptr) does nothing when no error came.
    free(error);
    // A reply of the wrong type or format counts as absent, so callers read 32-bit values without
    // checking again.
    if (reply && (reply->type != type || reply->format != 32))
        reply.reset();
    return reply;
}

// A property that holds one window id, or 0.
xcb_window_t WindowProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
    const PropertyReply reply = GetProperty(c, window, property, XCB_ATOM_WINDOW, 1);
    // This also rejects a property that exists but holds no value.
    if (!reply || xcb_get_property_value_length(reply.get()) < int(sizeof(xcb_window_t)))
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// Whether the running window manager announces the feature in _NET_SUPPORTED.
bool WindowManagerSupports(xcb_connection_t* c, xcb_atom_t feature) {
    // Only the first 4096 atoms are read; a feature listed beyond them is not seen.
    constexpr uint32_t MaxAtoms = 4096;
    const PropertyReply reply =
        GetProperty(c, RootWindow(c), Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, MaxAtoms);
    if (!reply)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const auto count =
        static_cast<size_t>(xcb_get_property_value_length(reply.get())) / sizeof(xcb_atom_t);
    return std::find(atoms, atoms + count, feature) != atoms + count;
}

// The X server's current time: no user action can be later, so a window manager never takes
// a request stamped with it for a stale one. The time comes with the event of a property
// change; Qt reads the events of its own connection on a thread of its own, so the change is
// made on a short-lived connection of ours. 0 (the "current time" placeholder) when that
// connection fails.
xcb_timestamp_t ServerTime() {
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> own(xcb_connect(nullptr, nullptr),
                                                                     &xcb_disconnect);
    xcb_connection_t* c = own.get();
    if (xcb_connection_has_error(c))
        return XCB_CURRENT_TIME;
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t events[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
    // A 1×1 input-only window that is never mapped; it exists only to receive its own property
    // event.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, RootWindow(c), -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, events);
    // Appending zero bytes leaves the name unchanged, but still counts as a change, so the server
    // sends PropertyNotify carrying its time.
    xcb_change_property(c, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    xcb_flush(c);
    // The window is ours alone, so its property change is the first event to come; a broken
    // connection ends the wait with no event.
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        const std::unique_ptr<xcb_generic_event_t, decltype(&free)> owned(event, &free);
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY)
            return reinterpret_cast<const xcb_property_notify_event_t*>(event)->time;
    }
    return XCB_CURRENT_TIME;
}

} // namespace

bool X11DisplayReachable() {
    // An empty DISPLAY makes the connection attempt pointless.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even when it fails; that object must still be
    // disconnected.
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reachable;
}

xcb_connection_t* X11Connection() {
    // The result is null before a QGuiApplication exists, and on a non-X11 platform such as
    // Wayland.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

void SetSkipTaskbar(QWindow* window) {
    xcb_connection_t* c = X11Connection();
    if (!c || !window)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t state = Atom(c, "_NET_WM_STATE");
    std::vector<xcb_atom_t> atoms;
    // The existing states are read first so that writing the list back with REPLACE keeps them.
    const auto cookie = xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
        xcb_get_property_reply(c, cookie, nullptr), &free);
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        // For format 32, value_len counts items, not bytes.
        atoms.assign(data, data + reply->value_len);
    }
    for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const xcb_atom_t a = Atom(c, name);
        // Atoms already present are skipped, so repeated calls add no duplicates; NONE is skipped
        // as well.
        if (a != XCB_ATOM_NONE && std::find(atoms.begin(), atoms.end(), a) == atoms.end())
            atoms.push_back(a);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(atoms.size()), atoms.data());
    xcb_flush(c);
}

void SetWindowClass(QWindow* window, const QByteArray& instance, const QByteArray& className) {
    xcb_connection_t* c = X11Connection();
    if (!c || !window)
        return;
    // WM_CLASS is two NUL-terminated strings: instance, then class.
    const QByteArray value = instance + '\0' + className + '\0';
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                        XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, static_cast<uint32_t>(value.size()),
                        value.constData());
    xcb_flush(c);
}

void SetKeepAbove(QWindow* window, bool on) {
    xcb_connection_t* c = X11Connection();
    if (!c || !window || !window->handle())
        return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window->winId());
    event.type = Atom(c, "_NET_WM_STATE");
    event.data.data32[0] = on ? 1 : 0; // add or remove
    event.data.data32[1] = Atom(c, "_NET_WM_STATE_ABOVE");
    // An EWMH state message can change two properties at once, so the second slot carries the
    // older name for the same state.
    event.data.data32[2] = Atom(c, "_NET_WM_STATE_STAYS_ON_TOP");
    event.data.data32[3] = 1; // a request from an application
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // Sent to the root with the substructure masks, which is where the window manager listens for
    // client requests.
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

void SetInputTransparent(QWindow* window, bool on) {
    xcb_connection_t* c = X11Connection();
    if (!c || !window || !window->handle())
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    if (on) // an empty input region: no pointer event ever lands on the window
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                             id, 0, 0, 0, nullptr);
    else // back to the window's own shape
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, id, 0, 0, XCB_NONE);
    xcb_flush(c);
}

namespace {

xcb_shape_kind_t Kind(ShapeKind kind) {
    return kind == ShapeKind::Bounding ? XCB_SHAPE_SK_BOUNDING : XCB_SHAPE_SK_INPUT;
}

int16_t Coordinate(int v) {
    // X coordinates are signed 16-bit, so clamping avoids wraparound: 40000 becomes 32767, not a
    // negative value.
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

uint16_t Extent(int v) {
    // A negative width or height becomes 0.
    return static_cast<uint16_t>(std::clamp(v, 0, 65535));
}

} // namespace

void SetShape(QWindow* window, ShapeKind kind, std::span<const QRect> rects) {
    xcb_connection_t* c = X11Connection();
    if (!c || !window || !window->handle())
        return;
    std::vector<xcb_rectangle_t> xrects;
    xrects.reserve(rects.size());
    for (const QRect& r : rects)
        xrects.push_back(
            {Coordinate(r.x()), Coordinate(r.y()), Extent(r.width()), Extent(r.height())});
    // YX_BANDED tells the server the rectangles are already sorted in y-x bands, so callers must
    // pass them in that order.
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, Kind(kind), XCB_CLIP_ORDERING_YX_BANDED,
                         static_cast<xcb_window_t>(window->winId()), 0, 0,
                         static_cast<uint32_t>(xrects.size()), xrects.data());
    xcb_flush(c);
}

void ClearShape(QWindow* window, ShapeKind kind) {
    xcb_connection_t* c = X11Connection();
    if (!c || !window || !window->handle())
        return;
    xcb_shape_mask(c, XCB_SHAPE_SO_SET, Kind(kind), static_cast<xcb_window_t>(window->winId()), 0,
                   0, XCB_NONE);
    xcb_flush(c);
}

void RequestPosition(QWindow* window, int x, int y) {
    xcb_connection_t* c = X11Connection();
    if (!c || !window || !window->handle())
        return;
    // Negative positions survive the cast, because the server reads the low bits as a signed
    // coordinate.
    const uint32_t values[] = {static_cast<uint32_t>(x), static_cast<uint32_t>(y)};
    xcb_configure_window(c, static_cast<xcb_window_t>(window->winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(c);
}

bool LeftButtonHeld() {
    xcb_connection_t* c = X11Connection();
    if (!c)
        return false;
    std::unique_ptr<xcb_query_pointer_reply_t, decltype(&free)> reply(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, RootWindow(c)), nullptr), &free);
    // Button 1 is the left button in the pointer's state mask.
    return reply && (reply->mask & XCB_KEY_BUT_MASK_BUTTON_1);
}

quint32 ActiveWindow() {
    xcb_connection_t* c = X11Connection();
    return c ? WindowProperty(c, RootWindow(c), Atom(c, "_NET_ACTIVE_WINDOW")) : 0;
}

quint32 TransientFor(quint32 window) {
    xcb_connection_t* c = X11Connection();
    // A window of 0 gives 0 without any request.
    return c && window ? WindowProperty(c, window, XCB_ATOM_WM_TRANSIENT_FOR) : 0;
}

void ActivateWindow(QWindow* window) {
    xcb_connection_t* c = X11Connection();
    if (!c || !window)
        return;
    const xcb_atom_t active = Atom(c, "_NET_ACTIVE_WINDOW");
    // Without a native window, or when the window manager does not announce support, Qt's own
    // activation is used.
    if (!window->handle() || !WindowManagerSupports(c, active)) {
        window->requestActivate();
        return;
    }
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window->winId());
    event.type = active;
    // Source 2 marks a pager. Window managers usually apply focus-stealing prevention less
    // strictly to it than to source 1, which is an application.
    event.data.data32[0] = 2; // from a pager: the user asked for it
    // ServerTime opens and closes a whole connection on every activation.
    event.data.data32[1] = ServerTime();
    const QWindow* focus = QGuiApplication::focusWindow();
    // Our currently focused window is named as the requester, or 0 when we have none.
    event.data.data32[2] = focus && focus->handle() ? static_cast<uint32_t>(focus->winId()) : 0;
    xcb_send_event(c, 0, RootWindow(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

} // namespace quintar
