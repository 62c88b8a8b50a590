// A link to the X server as slow as a remote one (ssh -X): listens as a
// display of its own, on the socket of the first free display number from
// 600 on (taking its lock file, as an X server does, so that no server
// started with -displayfd takes it meanwhile), and passes everything both
// ways between each client and the real server's socket DELAY_MS late.
// Prints the display (":N") once it listens; ends on TERM, removing both.
// Usage: x_delay_proxy SERVER_SOCKET DELAY_MS
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t ending = 0;
void end(int) { ending = 1; }

struct Piece {
    Clock::time_point due;
    std::string bytes;
};

// One direction of one client's link.
struct Flow {
    int from, to;
    std::deque<Piece> pending;
    bool closed = false;
};

struct Link {
    Flow up, down;
};

sockaddr_un unixAddress(const std::string &path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

int connectTo(const std::string &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = unixAddress(path);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, O_NONBLOCK);
    return fd;
}

// Reads what has come and queues it for later; false at the end of the flow.
bool take(Flow &flow, std::chrono::milliseconds delay)
{
    char buffer[1 << 16];
    const ssize_t got = ::read(flow.from, buffer, sizeof buffer);
    if (got > 0) {
        flow.pending.push_back({Clock::now() + delay, std::string(buffer, std::size_t(got))});
        return true;
    }
    return got < 0 && (errno == EAGAIN || errno == EINTR);
}

// Writes what is due; false when the other side has gone.
bool give(Flow &flow)
{
    while (!flow.pending.empty() && flow.pending.front().due <= Clock::now()) {
        std::string &bytes = flow.pending.front().bytes;
        const ssize_t written = ::write(flow.to, bytes.data(), bytes.size());
        if (written < 0)
            return errno == EAGAIN || errno == EINTR;
        bytes.erase(0, std::size_t(written));
        if (!bytes.empty())
            return true;
        flow.pending.pop_front();
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("usage: x_delay_proxy SERVER_SOCKET DELAY_MS\n", stderr);
        return 2;
    }
    const std::string server = argv[1];
    const std::chrono::milliseconds delay(std::atoi(argv[2]));
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGTERM, end);
    std::signal(SIGINT, end);

    int listener = -1, display = 600;
    std::string lock, socketPath;
    for (; display < 1000 && listener < 0; ++display) {
        lock = "/tmp/.X" + std::to_string(display) + "-lock";
        const int lockFd = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
        if (lockFd < 0)
            continue;
        const std::string pid = std::to_string(::getpid()) + "\n";
        [[maybe_unused]] const ssize_t written = ::write(lockFd, pid.data(), pid.size());
        ::close(lockFd);
        socketPath = "/tmp/.X11-unix/X" + std::to_string(display);
        listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = unixAddress(socketPath);
        if (::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
            || ::listen(listener, 16) != 0) {
            ::close(listener);
            listener = -1;
            ::unlink(lock.c_str());
        }
    }
    if (listener < 0) {
        std::fputs("x_delay_proxy: no free display\n", stderr);
        return 1;
    }
    std::printf(":%d\n", display - 1);
    std::fflush(stdout);

    std::vector<Link> links;
    while (!ending) {
        std::vector<pollfd> entries{{listener, POLLIN, 0}};
        auto due = Clock::time_point::max();
        const Clock::time_point now = Clock::now();
        for (const Link &link : links) {
            for (const Flow *flow : {&link.up, &link.down}) {
                entries.push_back({flow->from, short(flow->closed ? 0 : POLLIN), 0});
                // What is due waits only for room on the way.
                const bool ready = !flow->pending.empty() && flow->pending.front().due <= now;
                entries.push_back({flow->to, short(ready ? POLLOUT : 0), 0});
                if (!flow->pending.empty() && !ready)
                    due = std::min(due, flow->pending.front().due);
            }
        }
        int timeout = -1;
        if (due != Clock::time_point::max())
            timeout =
                int(std::max<long long>(0, std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now()).count()));
        ::poll(entries.data(), entries.size(), timeout);
        std::size_t entry = 1;
        for (Link &link : links) {
            for (Flow *flow : {&link.up, &link.down}) {
                if (entries[entry].revents & (POLLIN | POLLHUP | POLLERR))
                    flow->closed = flow->closed || !take(*flow, delay);
                entry += 2;
            }
        }
        // A link ends once either side has gone and what it sent has arrived.
        std::erase_if(links, [](Link &link) {
            const bool up = give(link.up), down = give(link.down);
            const bool over =
                !up || !down
                || ((link.up.closed || link.down.closed) && link.up.pending.empty() && link.down.pending.empty());
            if (over) {
                ::close(link.up.from);
                ::close(link.down.from);
            }
            return over;
        });
        if (entries[0].revents & POLLIN) {
            const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            const int upstream = client >= 0 ? connectTo(server) : -1;
            if (upstream >= 0)
                links.push_back({{client, upstream, {}}, {upstream, client, {}}});
            else if (client >= 0)
                ::close(client);
        }
    }
    ::unlink(socketPath.c_str());
    ::unlink(lock.c_str());
    return 0;
}
