/*
 * Writes window properties straight to the X server: an empty title where Qt's is empty, and the
 * skip-taskbar state while the window is not visible. Without an X11 connection it does nothing.
 */
#include "desktop/x11_tool_window.h"

#include "desktop/x11_connection.h"

#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace zorvik::ui {

using x11::atom;
using x11::ReplyPtr;

void setToolWindowProperties(QWidget *window)
{
    xcb_connection_t *connection = x11::connection();
    if (!connection)
        return;
    // winId() creates the native window if there is none yet, so the properties can be set before
    // the first show.
    const auto id = static_cast<xcb_window_t>(window->winId());

    if (window->windowTitle().isEmpty()) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(connection, "_NET_WM_NAME"),
                            atom(connection, "UTF8_STRING"), 8, 0, nullptr);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    }

    // A window sets its own state only while unmapped; Qt adds its states to
    // this one when it maps the window.
    if (!window->isVisible()) {
        const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
        const xcb_atom_t skip = atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
        const ReplyPtr<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(connection, xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 64),
                                   nullptr),
            &std::free);
        bool present = false;
        // A missing property comes back with format 0 and counts as no states; with format 32,
        // value_len counts atoms.
        if (reply && reply->format == 32) {
            const auto *first = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
            const auto *last = first + reply->value_len;
            present = std::find(first, last, skip) != last;
        }
        // Appending keeps the states already set, and the test before it keeps a second call from
        // adding the atom twice.
        if (!present)
            xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &skip);
    }
    xcb_flush(connection);
}

} // namespace zorvik::ui
