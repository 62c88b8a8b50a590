// Shared by the helpers that own an X selection: atoms, a bounded wait for the
// next event, and the answer to a request.
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <poll.h>

namespace zorvik::e2e {

inline xcb_atom_t intern(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The next event, or null after `ms` without one; `gone` once the connection
// has failed.
inline xcb_generic_event_t *nextEvent(xcb_connection_t *connection, int ms, bool &gone)
{
    if (xcb_generic_event_t *event = xcb_poll_for_event(connection))
        return event;
    gone = xcb_connection_has_error(connection);
    if (!gone) {
        pollfd entry{xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&entry, 1, ms);
    }
    return xcb_poll_for_event(connection);
}

inline void sendEvent(xcb_connection_t *connection, xcb_window_t to, const void *event, std::size_t size)
{
    char bytes[32] = {};
    std::memcpy(bytes, event, size);
    xcb_send_event(connection, 0, to, XCB_EVENT_MASK_NO_EVENT, bytes);
    xcb_flush(connection);
}

// The answer to `request`, into the property it names (the target, for a
// requestor too old to name one).
inline xcb_selection_notify_event_t notifyFor(const xcb_selection_request_event_t &request)
{
    xcb_selection_notify_event_t notify = {};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = request.property ? request.property : request.target;
    return notify;
}

// What TARGETS answers: TARGETS itself and UTF8_STRING.
inline void offerTargets(xcb_connection_t *connection, const xcb_selection_notify_event_t &notify, xcb_atom_t targets,
                         xcb_atom_t utf8)
{
    const xcb_atom_t offered[] = {targets, utf8};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, notify.requestor, notify.property, XCB_ATOM_ATOM, 32, 2,
                        offered);
}

} // namespace zorvik::e2e
