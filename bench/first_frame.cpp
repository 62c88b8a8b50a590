// Times a program from its exec to the first frame it draws, from outside:
// it watches the root window for the program's windows as they are created,
// puts each under XDamage at once, and takes the first damage as the first
// frame. The window manager's frames are not the program's: windows made by
// the client that owns _NET_SUPPORTING_WM_CHECK are left alone.
// Usage: first_frame PROGRAM [ARGS...]
// Prints "NS KIB": nanoseconds from just before the exec to the first frame,
// and the program's peak resident memory then, in KiB; then kills the program,
// so that nothing after its first frame loads the machine.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

namespace {

long long now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

long long peakKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atoll(line.c_str() + 6);
    }
    return -1;
}

// The window that names the window manager, or none.
xcb_window_t managerWindow(xcb_connection_t *c, xcb_window_t root)
{
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
    if (!atom)
        return XCB_NONE;
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
    std::free(atom);
    xcb_window_t window = XCB_NONE;
    if (reply && xcb_get_property_value_length(reply) == 4)
        window = *static_cast<xcb_window_t *>(xcb_get_property_value(reply));
    std::free(reply);
    return window;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fputs("usage: first_frame PROGRAM [ARGS...]\n", stderr);
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fputs("first_frame: cannot reach the X server\n", stderr);
        return 1;
    }
    const xcb_setup_t *setup = xcb_get_setup(c);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;

    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fputs("first_frame: no DAMAGE extension\n", stderr);
        return 1;
    }
    std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));

    // Client resource ids share their high bits; the mask is the server's,
    // the same for every client.
    const std::uint32_t clientBits = ~setup->resource_id_mask;
    const std::uint32_t own = setup->resource_id_base & clientBits;
    const xcb_window_t manager = managerWindow(c, root);
    const std::uint32_t managers = manager ? (manager & clientBits) : 0xFFFFFFFFu;

    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    // Once the server has taken the mask, no window the program makes is missed.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    const long long start = now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("first_frame: fork");
        return 1;
    }
    if (child == 0) {
        close(xcb_get_file_descriptor(c));
        execvp(argv[1], argv + 1);
        std::perror("first_frame: exec");
        _exit(127);
    }

    // Woken by the X server's events or by the program's end, nothing else.
    pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {int(syscall(SYS_pidfd_open, child, 0)), POLLIN, 0}};
    const long long deadline = start + 30'000'000'000LL;
    long long frame = 0;
    while (frame == 0 && !xcb_connection_has_error(c)) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            const std::uint8_t type = event->response_type & 0x7F;
            if (type == XCB_CREATE_NOTIFY) {
                const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
                const std::uint32_t owner = created->window & clientBits;
                if (created->parent == root && owner != own && owner != managers)
                    xcb_damage_create(c, xcb_generate_id(c), created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(c);
            } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY && frame == 0) {
                frame = now();
            }
            // Errors (a window already gone, or one that cannot be drawn on)
            // name windows that are not the frame.
            std::free(event);
        }
        if (frame != 0)
            break;
        const long long left = (deadline - now()) / 1'000'000;
        if (left <= 0 || poll(fds, 2, int(left)) == 0) {
            std::fputs("first_frame: no frame within 30 s\n", stderr);
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            return 1;
        }
        if (fds[1].revents & POLLIN) {
            std::fprintf(stderr, "first_frame: %s ended before its first frame\n", argv[1]);
            waitpid(child, nullptr, 0);
            return 1;
        }
    }
    // Stopped at once, so that the memory read is the frame's, not that of
    // what the program does next.
    kill(child, SIGSTOP);
    const long long peak = peakKib(child);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (frame == 0) {
        std::fputs("first_frame: lost the X server\n", stderr);
        return 1;
    }
    std::printf("%lld %lld\n", frame - start, peak);
    return 0;
}
