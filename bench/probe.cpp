// An outside view of one window: sends it _NET_WM_PING again and again and
// watches its damage, and sends it the user's input through XTEST when told
// to on stdin, so that each step is timed from the moment its input went out.
// Usage: probe WINDOW_ID
//
// Lines on stdin, each one step of actions separated by ';':
//   key SYM[+SYM...]   keysyms in hex (modifiers first), pressed in order and
//                      released in reverse
//   motion X Y         the pointer to root coordinates X, Y
//   press B / release B  a pointer button
//   size W H           asks for the window's size (through the window manager)
// Lines on stdout, times in CLOCK_MONOTONIC nanoseconds:
//   P SENT ANSWERED SERIAL   a ping and its answer
//   D TIME                   the window was drawn on
//   I TIME SERIAL            a step's input went out at TIME; SERIAL is the
//                            ping sent right behind it
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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

struct Probe {
    xcb_connection_t *c = nullptr;
    xcb_window_t window = 0;
    xcb_window_t root = 0;
    xcb_atom_t protocols = 0;
    xcb_atom_t ping = 0;
    std::uint8_t damageEvent = 0;
    xcb_damage_damage_t damage = 0;
    std::uint32_t serial = 0;
    std::uint32_t stepPing = 0; // answered, it is followed by the next ping at once
    std::map<std::uint32_t, long long> outstanding;
    std::vector<std::uint8_t> keycodes; // keysym table, per keycode
    int minKeycode = 0;
    int perKeycode = 0;

    std::uint32_t sendPing()
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = protocols;
        message.data.data32[0] = ping;
        message.data.data32[1] = ++serial; // the time stamp, echoed back
        message.data.data32[2] = window;
        outstanding[serial] = now();
        xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
        xcb_flush(c);
        return serial;
    }

    std::vector<xcb_keysym_t> symbols;

    void loadKeymap()
    {
        const xcb_setup_t *setup = xcb_get_setup(c);
        minKeycode = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t *reply = xcb_get_keyboard_mapping_reply(
            c, xcb_get_keyboard_mapping(c, setup->min_keycode, std::uint8_t(count)), nullptr);
        if (!reply)
            return;
        perKeycode = reply->keysyms_per_keycode;
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply);
        symbols.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(reply));
        std::free(reply);
    }

    // Only the unshifted symbol of a key counts: the bench sends lower-case
    // letters and names shift itself.
    int keycodeOf(xcb_keysym_t sym) const
    {
        for (std::size_t i = 0; perKeycode > 0 && i < symbols.size(); i += std::size_t(perKeycode)) {
            if (symbols[i] == sym)
                return minKeycode + int(i / std::size_t(perKeycode));
        }
        return 0;
    }

    void fake(std::uint8_t type, std::uint8_t detail, std::int16_t x = 0, std::int16_t y = 0)
    {
        xcb_test_fake_input(c, type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? root : XCB_NONE, x, y, 0);
    }

    bool act(const std::string &action)
    {
        std::istringstream in(action);
        std::string verb;
        in >> verb;
        if (verb == "key") {
            std::string chord;
            in >> chord;
            std::vector<std::uint8_t> codes;
            std::istringstream parts(chord);
            for (std::string part; std::getline(parts, part, '+');) {
                const int code = keycodeOf(xcb_keysym_t(std::strtoul(part.c_str(), nullptr, 16)));
                if (code == 0)
                    return false;
                codes.push_back(std::uint8_t(code));
            }
            for (std::uint8_t code : codes)
                fake(XCB_KEY_PRESS, code);
            for (auto it = codes.rbegin(); it != codes.rend(); ++it)
                fake(XCB_KEY_RELEASE, *it);
        } else if (verb == "motion") {
            int x = 0, y = 0;
            in >> x >> y;
            fake(XCB_MOTION_NOTIFY, 0, std::int16_t(x), std::int16_t(y));
        } else if (verb == "press" || verb == "release") {
            int button = 0;
            in >> button;
            fake(verb == "press" ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, std::uint8_t(button));
        } else if (verb == "size") {
            std::uint32_t size[2] = {};
            in >> size[0] >> size[1];
            xcb_configure_window(c, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        } else {
            return !verb.empty() ? false : true;
        }
        return true;
    }

    void step(const std::string &line)
    {
        const long long sent = now();
        std::istringstream actions(line);
        for (std::string action; std::getline(actions, action, ';');) {
            if (!act(action)) {
                std::fprintf(stderr, "probe: cannot do \"%s\"\n", action.c_str());
                std::printf("E %lld\n", sent);
                return;
            }
        }
        xcb_flush(c);
        stepPing = sendPing();
        std::printf("I %lld %u\n", sent, stepPing);
    }

    void handle(xcb_generic_event_t *event)
    {
        const std::uint8_t type = event->response_type & 0x7F;
        if (type == XCB_CLIENT_MESSAGE) {
            const auto *reply = reinterpret_cast<const xcb_client_message_event_t *>(event);
            if (reply->type == protocols && reply->data.data32[0] == ping) {
                auto it = outstanding.find(reply->data.data32[1]);
                if (it != outstanding.end()) {
                    std::printf("P %lld %lld %u\n", it->second, now(), it->first);
                    const bool followed = it->first == stepPing;
                    outstanding.erase(it);
                    if (followed) {
                        stepPing = 0;
                        sendPing();
                    }
                }
            }
        } else if (damageEvent && type == damageEvent + XCB_DAMAGE_NOTIFY) {
            std::printf("D %lld\n", now());
            // Cleared at once, so the next drawing reports again.
            xcb_damage_subtract(c, damage, XCB_NONE, XCB_NONE);
            xcb_flush(c);
        }
    }
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fputs("usage: probe WINDOW_ID\n", stderr);
        return 2;
    }
    Probe p;
    p.window = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
    int screenNumber = 0;
    p.c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(p.c)) {
        std::fputs("probe: cannot reach the X server\n", stderr);
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(p.c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    p.root = screens.data->root;
    p.protocols = atom(p.c, "WM_PROTOCOLS");
    p.ping = atom(p.c, "_NET_WM_PING");
    p.loadKeymap();

    // Answers go to the root window: Qt sends them to those who listen for
    // its structure, others to those who listen for its children.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(p.c, p.root, XCB_CW_EVENT_MASK, &mask);

    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(p.c, &xcb_damage_id);
    if (damage && damage->present) {
        xcb_damage_query_version_reply_t *version =
            xcb_damage_query_version_reply(p.c, xcb_damage_query_version(p.c, 1, 1), nullptr);
        std::free(version);
        p.damageEvent = damage->first_event;
        p.damage = xcb_generate_id(p.c);
        xcb_damage_create(p.c, p.damage, p.window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    } else {
        std::fputs("probe: no DAMAGE extension; no paint times\n", stderr);
    }
    xcb_flush(p.c);

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    pollfd fds[2] = {{xcb_get_file_descriptor(p.c), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    std::string pending;
    long long nextPing = 0;
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(p.c)) {
            p.handle(event);
            std::free(event);
        }
        if (xcb_connection_has_error(p.c))
            return 1;
        // One ping at a time, 2 ms after the last answer; a step adds its own.
        const long long t = now();
        if (p.outstanding.empty() && nextPing == 0)
            nextPing = t + 2000000;
        if (p.outstanding.empty() && t >= nextPing) {
            p.sendPing();
            nextPing = 0;
        }
        const int wait = p.outstanding.empty() ? 1 : 1000;
        if (poll(fds, fds[1].fd >= 0 ? 2 : 1, wait) < 0)
            continue;
        if (fds[1].fd >= 0 && (fds[1].revents & (POLLIN | POLLHUP))) {
            char buffer[4096];
            const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
            if (got <= 0)
                return 0;
            pending.append(buffer, std::size_t(got));
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
                p.step(pending.substr(0, end));
                pending.erase(0, end + 1);
            }
        }
    }
}
