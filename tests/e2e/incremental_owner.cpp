// Owns the clipboard and answers UTF8_STRING with an incremental transfer of
// its own making, as another program could:
//   endless PIECE_BYTES PAUSE_MS: pieces of Japanese text without end, each
//     PIECE_BYTES long and sent PAUSE_MS after the requestor asked for it;
//   pieces PAUSE_MS HEX...: these pieces, byte for byte, each sent PAUSE_MS
//     after it was asked for, then the end of the transfer.
// It prints "piece N" as it puts up the Nth piece of a transfer, and "gone
// after BYTES" when a requestor's window goes in the middle of one; it ends
// when it loses the clipboard, or after two minutes.
#include "x_selection.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

using namespace zorvik::e2e;

std::string fromHex(const char *hex)
{
    std::string bytes;
    for (std::size_t i = 0; hex[i] && hex[i + 1]; i += 2)
        bytes += char(std::strtol(std::string(hex + i, 2).c_str(), nullptr, 16));
    return bytes;
}

// One requestor's transfer under way.
struct Transfer {
    xcb_window_t requestor = XCB_NONE;
    xcb_atom_t property = XCB_ATOM_NONE;
    std::size_t next = 0;    // pieces put up so far
    std::size_t sent = 0;    // bytes
    bool waiting = false;    // for the requestor to take the piece up
    Clock::time_point due{}; // when the next piece goes up, once asked for
    bool asked = false;
};

} // namespace

int main(int argc, char *argv[])
{
    const std::string mode = argc >= 2 ? argv[1] : "";
    std::vector<std::string> pieces;
    std::string endlessPiece;
    int pauseMs = 0;
    if (mode == "endless" && argc == 4) {
        const std::string text = "日本語のテキスト";
        while (endlessPiece.size() < std::size_t(std::atol(argv[2])))
            endlessPiece += text;
        endlessPiece.resize(std::size_t(std::atol(argv[2])));
        pauseMs = std::atoi(argv[3]);
    } else if (mode == "pieces" && argc >= 4) {
        pauseMs = std::atoi(argv[2]);
        for (int i = 3; i < argc; ++i)
            pieces.push_back(fromHex(argv[i]));
    } else {
        std::fputs("usage: incremental_owner endless PIECE_BYTES PAUSE_MS | pieces PAUSE_MS HEX...\n", stderr);
        return 2;
    }
    const bool endless = mode == "endless";

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 1;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t clipboard = intern(connection, "CLIPBOARD"), targets = intern(connection, "TARGETS"),
                     utf8 = intern(connection, "UTF8_STRING"), incr = intern(connection, "INCR");
    xcb_set_selection_owner(connection, window, clipboard, XCB_CURRENT_TIME);
    xcb_flush(connection);

    std::size_t total = 0;
    for (const std::string &piece : pieces)
        total += piece.size();
    std::vector<Transfer> transfers;
    const auto putUp = [&](Transfer &transfer) {
        const bool last = !endless && transfer.next == pieces.size();
        const std::string &piece = endless ? endlessPiece : last ? std::string() : pieces[transfer.next];
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property, utf8, 8,
                            uint32_t(piece.size()), piece.data());
        xcb_flush(connection);
        transfer.sent += piece.size();
        ++transfer.next;
        transfer.waiting = !last;
        transfer.asked = false;
        std::printf("piece %zu\n", transfer.next);
        std::fflush(stdout);
    };

    const auto end = Clock::now() + std::chrono::minutes(2);
    while (Clock::now() < end) {
        // Asleep until the next piece is due, unless an event comes first.
        int wait = 100;
        for (Transfer &transfer : transfers) {
            if (!transfer.asked)
                continue;
            const auto now = Clock::now();
            if (now >= transfer.due)
                putUp(transfer);
            else
                wait = std::min(wait, int(std::chrono::ceil<std::chrono::milliseconds>(transfer.due - now).count()));
        }
        bool gone = false;
        xcb_generic_event_t *event = nextEvent(connection, wait, gone);
        if (gone)
            return 1;
        if (!event)
            continue;
        const int type = event->response_type & 0x7f;
        if (type == XCB_DESTROY_NOTIFY) {
            // The requestor's window went: it left the transfer.
            const auto *destroyed = reinterpret_cast<xcb_destroy_notify_event_t *>(event);
            for (auto it = transfers.begin(); it != transfers.end(); ++it) {
                if (destroyed->window == it->requestor) {
                    std::printf("gone after %zu\n", it->sent);
                    std::fflush(stdout);
                    transfers.erase(it);
                    break;
                }
            }
        } else if (type == XCB_SELECTION_CLEAR) {
            std::free(event);
            break;
        } else if (type == XCB_SELECTION_REQUEST) {
            const auto *request = reinterpret_cast<xcb_selection_request_event_t *>(event);
            xcb_selection_notify_event_t notify = notifyFor(*request);
            if (request->target == targets) {
                offerTargets(connection, notify, targets, utf8);
            } else if (request->target == utf8) {
                // The least it will send: all of it, or one piece of the endless.
                const uint32_t hint = uint32_t(endless ? endlessPiece.size() : total);
                const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                xcb_change_window_attributes(connection, request->requestor, XCB_CW_EVENT_MASK, &events);
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, notify.property, incr, 32, 1,
                                    &hint);
                Transfer transfer;
                transfer.requestor = request->requestor;
                transfer.property = notify.property;
                transfer.waiting = true;
                transfers.push_back(transfer);
            } else {
                notify.property = XCB_ATOM_NONE;
            }
            sendEvent(connection, request->requestor, &notify, sizeof notify);
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto *change = reinterpret_cast<xcb_property_notify_event_t *>(event);
            for (auto it = transfers.begin(); it != transfers.end(); ++it) {
                if (it->requestor != change->window || it->property != change->atom
                    || change->state != XCB_PROPERTY_DELETE)
                    continue;
                // The end of the transfer taken up, or a piece asked for.
                if (!it->waiting) {
                    transfers.erase(it);
                } else {
                    it->asked = true;
                    it->due = Clock::now() + std::chrono::milliseconds(pauseMs);
                }
                break;
            }
        }
        std::free(event);
    }
    xcb_disconnect(connection);
    return 0;
}
