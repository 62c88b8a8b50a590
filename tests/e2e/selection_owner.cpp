// Prints the window that owns an X selection, or 0: what the scenarios ask
// about the clipboard manager, which no command-line tool answers. Other modes
// play a neighbour:
//   forge-clear: sends that owner a SelectionClear of its own making, stamped
//     with the server's present time, as a hostile client could;
//   copy-stamped TEXT DELAY_MS: notes the server's time now, as a copy made by
//     a key press is stamped, and takes the selection DELAY_MS later at that
//     time, then serves TEXT until it loses the selection (at most 60 s);
//   stall: takes the selection and answers UTF8_STRING with an incremental
//     transfer that never sends a piece, changing another property of the
//     requestor's window every second meanwhile (at most 60 s).
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

namespace {

xcb_atom_t intern(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

xcb_window_t makeWindow(xcb_connection_t *connection)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    return window;
}

// The server stamps a property change on a window of ours with its time.
xcb_timestamp_t serverTime(xcb_connection_t *connection, xcb_window_t window)
{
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
    return time;
}

void sendEvent(xcb_connection_t *connection, xcb_window_t to, const void *event, std::size_t size)
{
    char bytes[32] = {};
    std::memcpy(bytes, event, size);
    xcb_send_event(connection, 0, to, XCB_EVENT_MASK_NO_EVENT, bytes);
    xcb_flush(connection);
}

void forgeClear(xcb_connection_t *connection, xcb_atom_t selection, xcb_window_t owner)
{
    xcb_selection_clear_event_t clear = {};
    clear.response_type = XCB_SELECTION_CLEAR;
    const xcb_window_t window = makeWindow(connection);
    clear.time = serverTime(connection, window) + 1000;
    xcb_destroy_window(connection, window);
    clear.owner = owner;
    clear.selection = selection;
    sendEvent(connection, owner, &clear, sizeof clear);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// Owns `selection` from `window` and answers its requests until it loses it
// or a minute has passed; `stall` answers UTF8_STRING with a transfer that
// never moves.
int serve(xcb_connection_t *connection, const std::string &text, bool stall)
{
    const xcb_atom_t targets = intern(connection, "TARGETS"), utf8 = intern(connection, "UTF8_STRING"),
                     incr = intern(connection, "INCR"), noise = intern(connection, "SELECTION_OWNER_NOISE");
    std::vector<xcb_window_t> stalled;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto nextNoise = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < end) {
        xcb_flush(connection);
        if (!stalled.empty() && std::chrono::steady_clock::now() >= nextNoise) {
            const uint32_t value = 1;
            for (xcb_window_t window : stalled)
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, noise, XCB_ATOM_CARDINAL, 32, 1, &value);
            xcb_flush(connection);
            nextNoise += std::chrono::seconds(1);
        }
        xcb_generic_event_t *event = xcb_poll_for_event(connection);
        if (!event) {
            if (xcb_connection_has_error(connection))
                return 1;
            pollfd entry{xcb_get_file_descriptor(connection), POLLIN, 0};
            ::poll(&entry, 1, 100);
            continue;
        }
        const int type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_CLEAR) {
            std::free(event);
            return 0;
        }
        if (type == XCB_SELECTION_REQUEST) {
            const auto *request = reinterpret_cast<xcb_selection_request_event_t *>(event);
            xcb_selection_notify_event_t notify = {};
            notify.response_type = XCB_SELECTION_NOTIFY;
            notify.time = request->time;
            notify.requestor = request->requestor;
            notify.selection = request->selection;
            notify.target = request->target;
            notify.property = request->property ? request->property : request->target;
            if (request->target == targets) {
                const xcb_atom_t offered[] = {targets, utf8};
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, notify.property,
                                    XCB_ATOM_ATOM, 32, 2, offered);
            } else if (request->target == utf8 && stall) {
                const uint32_t hint = 0xffffffff;
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, notify.property, incr, 32,
                                    1, &hint);
                stalled.push_back(request->requestor);
            } else if (request->target == utf8) {
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, notify.property, utf8, 8,
                                    uint32_t(text.size()), text.data());
            } else {
                notify.property = XCB_ATOM_NONE;
            }
            sendEvent(connection, request->requestor, &notify, sizeof notify);
        }
        std::free(event);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::string mode = argc >= 3 ? argv[2] : "";
    const bool known = (argc == 2) || (argc == 3 && (mode == "forge-clear" || mode == "stall"))
                       || (argc == 5 && mode == "copy-stamped");
    if (!known) {
        std::fputs("usage: selection_owner SELECTION [forge-clear | copy-stamped TEXT DELAY_MS | stall]\n", stderr);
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
    std::fflush(stdout);
    int status = 0;
    if (mode == "forge-clear" && owner != XCB_NONE) {
        forgeClear(connection, selection, owner);
    } else if (mode == "copy-stamped" || mode == "stall") {
        const xcb_window_t window = makeWindow(connection);
        const xcb_timestamp_t time = serverTime(connection, window);
        if (mode == "copy-stamped")
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[4])));
        xcb_set_selection_owner(connection, window, selection, time);
        status = serve(connection, mode == "stall" ? std::string() : argv[3], mode == "stall");
    }
    xcb_disconnect(connection);
    return status;
}
