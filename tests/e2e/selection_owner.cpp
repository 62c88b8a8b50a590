// Prints the window that owns an X selection, or 0: what the scenarios ask
// about the clipboard manager, which no command-line tool answers.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fputs("usage: selection_owner SELECTION\n", stderr);
        return 2;
    }
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 1;
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(argv[1]), argv[1]), nullptr);
    if (!atom)
        return 1;
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
    std::printf("%u\n", owner ? owner->owner : 0u);
    std::free(owner);
    std::free(atom);
    xcb_disconnect(connection);
    return 0;
}
