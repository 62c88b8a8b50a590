// Prints the window that owns an X selection, or 0: what the scenarios ask
// about the clipboard manager, which no command-line tool answers. Other modes
// play a neighbour:
//   forge-clear: sends that owner a SelectionClear of its own making, stamped
//     with the server's present time, as a hostile client could;
//   forge-request: sends that owner a request for a selection whose atom does
//     not exist, which a server never passes on;
//   copy-stamped TEXT DELAY_MS: notes the server's time now, as a copy made by
//     a key press is stamped, and takes the selection DELAY_MS later at that
//     time, then serves TEXT until it loses the selection (at most 60 s);
//   stall: takes the selection and answers UTF8_STRING with an incremental
//     transfer that never sends a piece, changing another property of the
//     requestor's window every second meanwhile (at most 60 s);
//   copy-at-owner-time TEXT: takes the selection at the very time its owner
//     says it took it (TIMESTAMP), as a copy made in the same millisecond,
//     and serves TEXT as copy-stamped does;
//   multiple LENGTH COUNT: asks COUNT times for MULTIPLE with a list of LENGTH
//     atoms (pairs of UTF8_STRING and a property, an odd one cut short) and
//     prints how many answers named the list, how many refused, and how many
//     filled the pair's property;
//   convert TARGET TIME: asks for TARGET stamped with TIME and prints what
//     came, or "refused";
//   watch SECONDS: prints each new owner of the selection, one a line, for
//     SECONDS.
#include "x_selection.h"

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace zorvik::e2e;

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

void forgeRequest(xcb_connection_t *connection, xcb_window_t owner)
{
    xcb_selection_request_event_t request = {};
    request.response_type = XCB_SELECTION_REQUEST;
    request.time = XCB_CURRENT_TIME;
    request.owner = owner;
    request.requestor = makeWindow(connection);
    request.selection = 0x1FFFFFFF;
    request.target = intern(connection, "UTF8_STRING");
    request.property = request.target;
    sendEvent(connection, owner, &request, sizeof request);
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
        bool gone = false;
        xcb_generic_event_t *event = nextEvent(connection, 100, gone);
        if (gone)
            return 1;
        if (!event)
            continue;
        const int type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_CLEAR) {
            std::free(event);
            return 0;
        }
        if (type == XCB_SELECTION_REQUEST) {
            const auto *request = reinterpret_cast<xcb_selection_request_event_t *>(event);
            xcb_selection_notify_event_t notify = notifyFor(*request);
            if (request->target == targets) {
                offerTargets(connection, notify, targets, utf8);
            } else if (request->target == utf8 && stall) {
                // A size a paste takes: it is the wait that must end it.
                const uint32_t hint = 1024;
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, notify.property, incr, 32, 1,
                                    &hint);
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

// The answer to a conversion into `property` of `window`, or none in 5 s.
std::optional<xcb_selection_notify_event_t> convert(xcb_connection_t *connection, xcb_window_t window,
                                                    xcb_atom_t selection, xcb_atom_t target, xcb_atom_t property,
                                                    xcb_timestamp_t time)
{
    xcb_convert_selection(connection, window, selection, target, property, time);
    xcb_flush(connection);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        bool gone = false;
        xcb_generic_event_t *event = nextEvent(connection, 100, gone);
        if (gone)
            return std::nullopt;
        if (!event)
            continue;
        std::optional<xcb_selection_notify_event_t> notify;
        if ((event->response_type & 0x7f) == XCB_SELECTION_NOTIFY)
            notify = *reinterpret_cast<xcb_selection_notify_event_t *>(event);
        std::free(event);
        if (notify && notify->requestor == window)
            return notify;
    }
    return std::nullopt;
}

std::string propertyBytes(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20), nullptr);
    std::string bytes;
    if (reply)
        bytes.assign(static_cast<const char *>(xcb_get_property_value(reply)),
                     std::size_t(xcb_get_property_value_length(reply)));
    std::free(reply);
    return bytes;
}

int askMultiple(xcb_connection_t *connection, xcb_atom_t selection, std::uint32_t length, long count)
{
    const xcb_window_t window = makeWindow(connection);
    const xcb_atom_t list = intern(connection, "SELECTION_OWNER_LIST");
    const xcb_atom_t into = intern(connection, "SELECTION_OWNER_INTO"), utf8 = intern(connection, "UTF8_STRING"),
                     pair = intern(connection, "ATOM_PAIR"), multiple = intern(connection, "MULTIPLE");
    std::vector<xcb_atom_t> atoms;
    for (std::uint32_t i = 0; i < length; ++i)
        atoms.push_back(i % 2 == 0 ? utf8 : into);
    long named = 0, refused = 0, filled = 0;
    for (long n = 0; n < count; ++n) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, list, pair, 32, length, atoms.data());
        xcb_delete_property(connection, window, into);
        const std::optional<xcb_selection_notify_event_t> notify =
            convert(connection, window, selection, multiple, list, XCB_CURRENT_TIME);
        if (!notify) {
            std::printf("no answer after %ld requests\n", n);
            return 1;
        }
        if (notify->property == XCB_ATOM_NONE)
            ++refused;
        else
            ++named;
        if (!propertyBytes(connection, window, into).empty())
            ++filled;
    }
    std::printf("named %ld refused %ld filled %ld\n", named, refused, filled);
    return 0;
}

int watch(xcb_connection_t *connection, xcb_atom_t selection, int seconds)
{
    xcb_prefetch_extension_data(connection, &xcb_xfixes_id);
    const xcb_query_extension_reply_t *fixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (!fixes || !fixes->present)
        return 1;
    std::free(xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, 1, 0), nullptr));
    xcb_xfixes_select_selection_input(connection, makeWindow(connection), selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
    xcb_flush(connection);
    std::puts("watching");
    std::fflush(stdout);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        bool gone = false;
        xcb_generic_event_t *event = nextEvent(connection, 100, gone);
        if (gone)
            return 1;
        if (!event)
            continue;
        if ((event->response_type & 0x7f) == fixes->first_event + XCB_XFIXES_SELECTION_NOTIFY) {
            std::printf("%u\n", reinterpret_cast<xcb_xfixes_selection_notify_event_t *>(event)->owner);
            std::fflush(stdout);
        }
        std::free(event);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::string mode = argc >= 3 ? argv[2] : "";
    const bool known = (argc == 2)
                       || (argc == 3 && (mode == "forge-clear" || mode == "forge-request" || mode == "stall"))
                       || (argc == 4 && (mode == "copy-at-owner-time" || mode == "watch"))
                       || (argc == 5 && (mode == "copy-stamped" || mode == "multiple" || mode == "convert"));
    if (!known) {
        std::fputs("usage: selection_owner SELECTION [forge-clear | forge-request | copy-stamped TEXT DELAY_MS |\n"
                   "       stall | copy-at-owner-time TEXT | multiple LENGTH COUNT | convert TARGET TIME |\n"
                   "       watch SECONDS]\n",
                   stderr);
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
    } else if (mode == "forge-request" && owner != XCB_NONE) {
        forgeRequest(connection, owner);
    } else if (mode == "multiple") {
        status = askMultiple(connection, selection, std::uint32_t(std::atoi(argv[3])), std::atol(argv[4]));
    } else if (mode == "watch") {
        status = watch(connection, selection, std::atoi(argv[3]));
    } else if (mode == "convert") {
        const xcb_window_t window = makeWindow(connection);
        const xcb_atom_t into = intern(connection, "SELECTION_OWNER_INTO");
        const auto notify = convert(connection, window, selection, intern(connection, argv[3]), into,
                                    xcb_timestamp_t(std::strtoul(argv[4], nullptr, 10)));
        if (notify && notify->property != XCB_ATOM_NONE)
            std::fputs(propertyBytes(connection, window, into).c_str(), stdout);
        else
            std::fputs("refused", stdout);
        status = notify ? 0 : 1;
    } else if (mode == "copy-at-owner-time") {
        const xcb_window_t window = makeWindow(connection);
        const xcb_atom_t into = intern(connection, "SELECTION_OWNER_INTO");
        const auto notify =
            convert(connection, window, selection, intern(connection, "TIMESTAMP"), into, XCB_CURRENT_TIME);
        const std::string stamp = notify ? propertyBytes(connection, window, into) : std::string();
        if (stamp.size() != sizeof(xcb_timestamp_t))
            return 1;
        xcb_timestamp_t time;
        std::memcpy(&time, stamp.data(), sizeof time);
        xcb_set_selection_owner(connection, window, selection, time);
        status = serve(connection, argv[3], false);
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
