// Prints the window that owns an X selection, or 0: what the scenarios ask
// about the clipboard manager, which no command-line tool answers. With
// "forge-clear" it also sends that owner a SelectionClear of its own making,
// stamped with the server's present time, as a hostile neighbour could.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t intern(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The server stamps a property change on a window of ours with its time.
xcb_timestamp_t serverTime(xcb_connection_t *connection)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(connection);
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    while (xcb_generic_event_t *event = xcb_wait_for_event(connection)) {
        const bool found = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
        if (found)
            time = reinterpret_cast<xcb_property_notify_event_t *>(event)->time;
        std::free(event);
        if (found)
            break;
    }
    xcb_destroy_window(connection, window);
    return time;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool forge = argc == 3 && std::strcmp(argv[2], "forge-clear") == 0;
    if (argc != 2 && !forge) {
        std::fputs("usage: selection_owner SELECTION [forge-clear]\n", stderr);
        return 2;
    }
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 1;
    const xcb_atom_t selection = intern(connection, argv[1]);
    if (selection == XCB_ATOM_NONE)
        return 1;
    xcb_get_selection_owner_reply_t *reply =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const xcb_window_t owner = reply ? reply->owner : XCB_NONE;
    std::free(reply);
    std::printf("%u\n", owner);
    if (forge && owner != XCB_NONE) {
        xcb_selection_clear_event_t clear = {};
        clear.response_type = XCB_SELECTION_CLEAR;
        clear.time = serverTime(connection) + 1000;
        clear.owner = owner;
        clear.selection = selection;
        char event[32] = {};
        std::memcpy(event, &clear, sizeof clear);
        xcb_send_event(connection, 0, owner, XCB_EVENT_MASK_NO_EVENT, event);
        xcb_flush(connection);
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    xcb_disconnect(connection);
    return 0;
}
