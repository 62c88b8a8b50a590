#include "app/keeper.h"

#include "app/keeper_answer.h"
#include "app/keeper_input.h"
#include "desktop/clipboard.h"

#include <QString>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace zorvik::app {
namespace {

class Fd {
public:
    explicit Fd(int fd = -1) : descriptor(fd) {}
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    ~Fd() { reset(); }
    int get() const { return descriptor; }
    void reset(int fd = -1)
    {
        if (descriptor >= 0)
            ::close(descriptor);
        descriptor = fd;
    }

private:
    int descriptor;
};

bool makePipe(Fd &readEnd, Fd &writeEnd)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    readEnd.reset(ends[0]);
    writeEnd.reset(ends[1]);
    return true;
}

// The program's own binary, named by the kernel rather than looked up in
// PATH, with a fixed argument list: nothing from outside chooses what runs.
// Its standard input brings the text, its standard output says when it owns
// the clipboard; it starts its own session, in /, with no other descriptor of
// the program, so that it holds no terminal, directory or pipe of its caller.
pid_t spawnKeeper(int input, int answer)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, answer, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawn_file_actions_addchdir_np(&actions, "/");

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM})
        sigaddset(&defaults, signal);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    char name[] = "zorvik", mode[] = "--serve-clipboard";
    char *arguments[] = {name, mode, nullptr};
    pid_t pid = -1;
    if (::posix_spawn(&pid, "/proc/self/exe", &actions, &attributes, arguments, environ) != 0)
        pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The keeper's answer, or EOF when it ended without one, or could not be
// started or given the text. It answers as soon as it owns the clipboard,
// however slow the X server is to get there: no time limit here would tell a
// slow server from a keeper that hangs, and a keeper that dies is seen at
// once.
int handTo(const keeper::Header &header, std::span<const std::string_view> pieces)
{
    Fd input, feed, answer, answerEnd;
    if (!makePipe(input, feed) || !makePipe(answer, answerEnd))
        return EOF;
    const pid_t pid = spawnKeeper(input.get(), answerEnd.get());
    if (pid < 0)
        return EOF;
    input.reset();
    answerEnd.reset();
    // Fewer trips through the pipe for a large tag.
    ::fcntl(feed.get(), F_SETPIPE_SZ, 1 << 20);
    const bool sent = keeper::write_input(feed.get(), header, pieces);
    feed.reset();
    char byte = 0;
    ssize_t got = 0;
    if (sent) {
        do
            got = ::read(answer.get(), &byte, 1);
        while (got < 0 && errno == EINTR);
    }
    // A keeper that serves the clipboard is left to itself; one that has
    // ended is not left a zombie.
    if (got != 1 || byte != keeperTook) {
        if (got != 1)
            ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    return got == 1 ? byte : EOF;
}

} // namespace

void keepClipboard()
{
    if (std::optional<ui::ServedClipboard> served = ui::clipboardToKeep()) {
        const std::string_view text(served->text.constData(), std::size_t(served->text.size()));
        const keeper::Header header{served->window, served->time, text.size()};
        const int answer = handTo(header, {&text, 1});
        const char *failure = answer == keeperRefused        ? "the keeper could not take the clipboard"
                              : answer == keeperHasNoDisplay ? "the keeper could not reach the X server"
                              : answer == EOF                ? "the keeper ended without an answer"
                                                             : nullptr;
        if (failure)
            std::fprintf(stderr, "zorvik: the tag could not be kept on the clipboard after exit: %s\n", failure);
    }
    ui::stopServingClipboard();
}

int copyToClipboard(std::span<const std::string_view> pieces)
{
    keeper::Header header;
    for (std::string_view piece : pieces)
        header.size += piece.size();
    const int answer = handTo(header, pieces);
    if (answer == keeperTook)
        return 0;
    if (answer == keeperRefused)
        std::fputs("zorvik: could not take the clipboard: a newer copy holds it\n", stderr);
    else if (answer == keeperHasNoDisplay)
        std::fprintf(stderr, "zorvik: could not connect to display %s\n",
                     qUtf8Printable(qEnvironmentVariable("DISPLAY")));
    else
        std::fputs("zorvik: could not take the clipboard: the keeper ended without an answer\n", stderr);
    return 1;
}

} // namespace zorvik::app
