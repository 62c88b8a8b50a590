// What serving the clipboard with a few lines of xcb would cost, beside Qt's
// own serving and xclip's: owns CLIPBOARD from a window of its own and hands
// a file's bytes as UTF8_STRING to whoever asks, in one property when they
// fit and otherwise incrementally in pieces of PIECE bytes. Prints "ready"
// once it owns the clipboard; ends when it loses it.
// With --owner SELECTION it only prints the window that owns SELECTION (0:
// none), which no command-line tool tells.
// Usage: selection_server FILE PIECE | selection_server --owner SELECTION
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

namespace {

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// State of one incremental hand-over, keyed in main by the asking window: the property the pieces
// go through and how many bytes have already been written there.
struct Transfer {
    xcb_atom_t property;
    std::size_t offset;
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("usage: selection_server FILE PIECE | selection_server --owner SELECTION\n", stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "--owner") == 0) {
        xcb_connection_t *c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c))
            return 1;
        std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom(c, argv[2])), nullptr), &std::free);
        std::printf("%u\n", owner ? owner->owner : 0);
        xcb_disconnect(c);
        return 0;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fputs("selection_server: cannot reach the X server\n", stderr);
        return 1;
    }
    // No piece longer than one request can carry: a property change's header
    // takes 7 units in the longer form of a big request.
    const std::size_t longest = (std::size_t(xcb_get_maximum_request_length(c)) - 7) * 4;
    const std::size_t piece = std::min<std::size_t>(std::strtoul(argv[2], nullptr, 0), longest);

    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t clipboard = atom(c, "CLIPBOARD");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    const xcb_atom_t targets = atom(c, "TARGETS");
    const xcb_atom_t incr = atom(c, "INCR");
    xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
    xcb_flush(c);
    std::puts("ready");
    std::fflush(stdout);

    std::map<xcb_window_t, Transfer> transfers;
    for (;;) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_wait_for_event(c), &std::free);
        if (!event)
            return 1;
        const std::uint8_t type = event->response_type & 0x7F;
        if (type == XCB_SELECTION_CLEAR)
            return 0;
        if (type == XCB_SELECTION_REQUEST) {
            const auto *request = reinterpret_cast<const xcb_selection_request_event_t *>(event.get());
            xcb_selection_notify_event_t answer{};
            answer.response_type = XCB_SELECTION_NOTIFY;
            answer.time = request->time;
            answer.requestor = request->requestor;
            answer.selection = request->selection;
            answer.target = request->target;
            answer.property = request->property;
            if (request->target == targets) {
                const xcb_atom_t offered[] = {targets, utf8};
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, request->property, XCB_ATOM_ATOM, 32,
                                    2, offered);
            } else if (request->target == utf8 && bytes.size() <= piece) {
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, request->property, utf8, 8,
                                    std::uint32_t(bytes.size()), bytes.data());
            } else if (request->target == utf8) {
                // Each piece goes out once the reader has deleted the last.
                const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(c, request->requestor, XCB_CW_EVENT_MASK, &mask);
                const auto size = std::uint32_t(bytes.size());
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, request->property, incr, 32, 1,
                                    &size);
                transfers[request->requestor] = Transfer{request->property, 0};
            } else {
                answer.property = XCB_NONE;
            }
            xcb_send_event(c, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&answer));
            xcb_flush(c);
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event.get());
            auto it = transfers.find(change->window);
            if (it == transfers.end() || change->state != XCB_PROPERTY_DELETE || change->atom != it->second.property)
                continue;
            const std::size_t length = std::min(piece, bytes.size() - it->second.offset);
            // The last piece is empty, and ends the transfer.
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, change->window, change->atom, utf8, 8, std::uint32_t(length),
                                bytes.data() + it->second.offset);
            it->second.offset += length;
            if (length == 0) {
                const std::uint32_t none = 0;
                xcb_change_window_attributes(c, change->window, XCB_CW_EVENT_MASK, &none);
                transfers.erase(it);
            }
            xcb_flush(c);
        }
    }
}
