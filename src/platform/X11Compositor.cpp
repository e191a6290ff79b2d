/*
 * Follows whether a compositing manager owns the _NET_WM_CM_S<screen> selection on Qt's X
 * connection. The constructor finds the screen number, interns the selection atom, and reads the
 * current owner once into active_. It then asks XFixes to report owner changes for that selection
 * on the root window, and installs itself as a native event filter. nativeEventFilter picks those
 * notifications out of Qt's event stream, updates active_ and calls changed_ only when the state
 * flips. With no X connection or atom, active_ stays true; without XFixes, the first reading never
 * changes.
 */
#include "X11Compositor.h"

#include "X11Window.h"

#include <QCoreApplication>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace quintar {

CompositorWatch::CompositorWatch(std::function<void()> changed) : changed_(std::move(changed)) {
    xcb_connection_t* c = X11Connection();
    if (!c)
        return;
    char* host = nullptr;
    int display = 0, screen = 0;
    // xcb_parse_display with a null name reads DISPLAY: ":0.1" gives screen 1 and so
    // _NET_WM_CM_S1. A name that cannot be parsed falls back to screen 0.
    if (!xcb_parse_display(nullptr, &host, &display, &screen))
        screen = 0;
    // xcb_parse_display allocates the host string, which is not needed here.
    free(host);
    const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
        xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr),
        &free);
    if (!atom)
        return;
    selection_ = atom->atom;
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&free)> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection_), nullptr), &free);
    active_ = owner && owner->owner != XCB_NONE;

    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present)
        return; // the answer above stays as it was
    // XFixes requires a client to announce its version before sending other XFixes requests; the
    // reply itself is thrown away.
    free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));
    // Extension events are numbered from the base the server assigned, so the code is the base
    // plus the event's offset.
    notifyEvent_ = static_cast<uint8_t>(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
    // On the root window, which lives as long as the connection: the meter's own window is
    // made anew whenever it is shown again.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_xfixes_select_selection_input(c, root, selection_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(c);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

CompositorWatch::~CompositorWatch() {
    if (auto* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool CompositorWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    // A notifyEvent_ of 0 means the constructor never subscribed, so no event can be ours.
    if (notifyEvent_ == 0 || type != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks an event delivered through SendEvent, so it is masked off before
    // comparing the code.
    if ((event->response_type & 0x7F) != notifyEvent_)
        return false;
    const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (notify->selection != selection_)
        return false;
    const bool active = notify->owner != XCB_NONE;
    if (active != active_) {
        active_ = active;
        if (changed_)
            changed_();
    }
    return false; // others may want it too
}

} // namespace quintar
