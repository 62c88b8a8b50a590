// How long a window does not answer: sends it _NET_WM_PING, waits for the
// answer, and again, printing for each answer when the ping went out and when
// the answer came back (CLOCK_MONOTONIC nanoseconds), until it is ended.
// Usage: ping_probe WINDOW_ID
#include <xcb/xcb.h>

#include <poll.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

long long now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fputs("usage: ping_probe WINDOW_ID\n", stderr);
        return 2;
    }
    const auto window = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fputs("ping_probe: cannot reach the X server\n", stderr);
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t protocols = atom(c, "WM_PROTOCOLS");
    const xcb_atom_t ping = atom(c, "_NET_WM_PING");

    // Answers go to the root window: Qt sends them to those who listen for
    // its structure, others to those who listen for its children.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    for (std::uint32_t serial = 1;; ++serial) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = protocols;
        message.data.data32[0] = ping;
        message.data.data32[1] = serial; // the time stamp, echoed back
        message.data.data32[2] = window;
        const long long sent = now();
        xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
        xcb_flush(c);
        for (bool answered = false; !answered;) {
            xcb_generic_event_t *event = xcb_poll_for_event(c);
            if (!event) {
                if (xcb_connection_has_error(c))
                    return 1;
                poll(&fd, 1, 1000);
                continue;
            }
            if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                const auto *reply = reinterpret_cast<const xcb_client_message_event_t *>(event);
                answered = reply->type == protocols && reply->data.data32[0] == ping && reply->data.data32[1] == serial;
            }
            std::free(event);
        }
        std::printf("%lld %lld\n", sent, now());
        const timespec pause{0, 2000000};
        nanosleep(&pause, nullptr);
    }
}
