#include "app/keeper.h"

#include "app/keeper_answer.h"
#include "app/keeper_input.h"
#include "desktop/x11_clipboard_owner.h"

#include <QByteArray>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/prctl.h>
#include <unistd.h>

namespace zorvik::app {
namespace {

using ui::x11::ClipboardOwner;

// The X server grabbed for longer than this would freeze the desktop: the
// keeper ends instead, and the server lets go of the grab. The grab spans one
// round trip, which no usable link comes near.
constexpr unsigned grabPatienceSeconds = 10;

} // namespace

int serveClipboard()
{
    // Started as /proc/self/exe, the process would be listed as "exe".
    ::prctl(PR_SET_NAME, "zorvik");
    // The program may be gone before it reads the answer, and a reader of
    // the clipboard before its read ends: neither ends the keeper.
    ::signal(SIGPIPE, SIG_IGN);
    // The text goes straight into the one buffer it is served from.
    QByteArray text;
    std::optional<keeper::Header> header;
    try {
        header = keeper::read_input(STDIN_FILENO, [&text](std::uint64_t size) -> char * {
            if (size > std::uint64_t(std::numeric_limits<qsizetype>::max()))
                return nullptr;
            text = QByteArray(qsizetype(size), Qt::Uninitialized);
            return text.data();
        });
    } catch (const std::bad_alloc &) {
        header.reset();
    }
    const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    ::dup2(nothing, STDIN_FILENO);
    if (!header) {
        std::fputs("zorvik: --serve-clipboard is zorvik's own: it keeps the tag that zorvik gives it on standard "
                   "input\n",
                   stderr);
        return 2;
    }
    const auto tell = [nothing](char answer) {
        [[maybe_unused]] const ssize_t told = ::write(STDOUT_FILENO, &answer, 1);
        ::dup2(nothing, STDOUT_FILENO);
        ::close(nothing);
    };

    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, nullptr),
                                                                                  &xcb_disconnect);
    ClipboardOwner owner(connection.get());
    if (owner.window() == XCB_NONE) {
        tell(keeperHasNoDisplay);
        return 1;
    }
    if (header->from != XCB_NONE)
        ::alarm(grabPatienceSeconds);
    const ClipboardOwner::Take taken = owner.take(std::move(text), header->time, header->from);
    ::alarm(0);
    tell(taken == ClipboardOwner::Take::taken  ? keeperTook
         : taken == ClipboardOwner::Take::gone ? keeperFoundGone
                                               : keeperRefused);
    if (taken != ClipboardOwner::Take::taken)
        return taken == ClipboardOwner::Take::gone ? 0 : 1;

    // A manager that has saved the clipboard takes it over once the keeper
    // is gone; readers that have begun get the rest first.
    const bool asked = owner.askManagerToSave();
    const int fd = xcb_get_file_descriptor(owner.connection());
    while (owner.handlePending()) {
        owner.dropStalledReaders(ClipboardOwner::Clock::now());
        const bool done = !owner.owns() || (asked && owner.managerSaved().value_or(false));
        if (done && !owner.busy())
            break;
        ui::x11::waitForWork(fd, -1, owner.deadline());
    }
    return 0;
}

} // namespace zorvik::app
