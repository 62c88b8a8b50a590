#include "desktop/clipboard_keeper.h"

#include "desktop/x11_selection.h"

#include <QClipboard>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIODevice>
#include <QMimeData>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace zorvik::ui {
namespace {

constexpr auto streamVersion = QDataStream::Qt_6_0;
// The longest the program waits for the keeper to make progress before it
// gives up on it; only a keeper that hangs comes near it.
constexpr int keeperPatienceMs = 10000;
// The keeper's one-byte answers: it owns the clipboard now, another program
// had taken it first and the keeper has gone, or taking it failed.
constexpr char keeperReady = 'k';
constexpr char keeperGone = 'g';
constexpr char keeperRefused = 'r';
// Longer than this with the X server grabbed would freeze the desktop: the
// keeper is ended instead, and the server lets go of the grab.
constexpr unsigned grabPatienceSeconds = 5;
// As long as Qt itself waits for a clipboard manager.
constexpr int managerPatienceMs = 5000;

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

bool waitFor(int fd, short events)
{
    pollfd entry{fd, events, 0};
    int result;
    do
        result = ::poll(&entry, 1, keeperPatienceMs);
    while (result < 0 && errno == EINTR);
    return result > 0;
}

// A keeper that died makes the write fail with EPIPE; the program ignores
// SIGPIPE meanwhile so that it is told rather than killed.
bool writeAll(int fd, const QList<QByteArray> &pieces)
{
    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    bool ok = true;
    for (const QByteArray &bytes : pieces) {
        qsizetype done = 0;
        while (ok && done < bytes.size()) {
            const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (written > 0)
                done += written;
            else if (written < 0 && errno == EAGAIN)
                ok = waitFor(fd, POLLOUT);
            else if (!(written < 0 && errno == EINTR))
                ok = false;
        }
    }
    ::sigaction(SIGPIPE, &previous, nullptr);
    return ok;
}

// The keeper's answer; 0 when it gave none in time, EOF when it ended
// without one.
int readAnswer(int fd)
{
    char answer = 0;
    if (!waitFor(fd, POLLIN))
        return 0;
    ssize_t got;
    do
        got = ::read(fd, &answer, 1);
    while (got < 0 && errno == EINTR);
    return got == 1 ? answer : EOF;
}

QByteArray readAll(int fd)
{
    QByteArray bytes;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0)
            bytes.append(buffer, got);
        else if (got == 0 || errno != EINTR)
            return bytes;
    }
}

// The program's own binary, named by the kernel rather than looked up in
// PATH, with a fixed argument list: nothing from outside chooses what runs.
// Its standard input brings the formats, its standard output says when it owns
// the clipboard; it starts its own session, in /, with no other descriptor of
// the program, so that it holds no terminal, directory or pipe of its caller.
pid_t spawnKeeper(int input, int ready)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ready, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawn_file_actions_addchdir_np(&actions, "/");

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGQUIT, SIGALRM})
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

// The formats as packFormats writes them, in pieces that share the bytes of
// `data` rather than copy them: a large tag is not held twice.
QList<QByteArray> packedPieces(const QMimeData &data)
{
    QList<QByteArray> pieces;
    const auto header = [&pieces](const auto &...items) {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(streamVersion);
        (stream << ... << items);
        pieces.append(bytes);
    };
    const QStringList formats = data.formats();
    header(quint32(formats.size()));
    for (const QString &format : formats) {
        QByteArray bytes = data.data(format);
        // As QDataStream writes a QByteArray: its length, then its bytes.
        header(format, quint32(bytes.size()));
        pieces.append(std::move(bytes));
    }
    return pieces;
}

struct KeeperResult {
    Handover handover;
    const char *failure; // why, when it failed
};

// The keeper is told which window owns the clipboard for the program and the
// time it took it at, and takes it only from that window, at that time.
KeeperResult startKeeper(quint32 from, quint32 time, QList<QByteArray> pieces)
{
    Fd input, feed, ready, readyEnd;
    if (!makePipe(input, feed) || !makePipe(ready, readyEnd))
        return {Handover::failed, "the keeper could not be started"};
    const pid_t pid = spawnKeeper(input.get(), readyEnd.get());
    if (pid < 0)
        return {Handover::failed, "the keeper could not be started"};
    input.reset();
    readyEnd.reset();
    QByteArray header(reinterpret_cast<const char *>(&from), sizeof from);
    header.append(reinterpret_cast<const char *>(&time), sizeof time);
    pieces.prepend(header);
    const bool sent = writeAll(feed.get(), pieces);
    pieces.clear();
    feed.reset();
    const int answer = sent ? readAnswer(ready.get()) : EOF;
    if (answer == keeperReady)
        return {Handover::taken, nullptr};
    if (answer == keeperGone) {
        ::waitpid(pid, nullptr, 0);
        return {Handover::gone, nullptr};
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    if (!sent)
        return {Handover::failed, "the keeper stopped reading the tag"};
    if (answer == keeperRefused)
        return {Handover::failed, "the keeper could not take the clipboard"};
    if (answer == 0)
        return {Handover::failed, "the keeper did not answer in time"};
    return {Handover::failed, "the keeper ended without an answer (no X connection?)"};
}

} // namespace

QByteArray packFormats(const QMimeData &data)
{
    QByteArray packed;
    for (const QByteArray &piece : packedPieces(data))
        packed.append(piece);
    return packed;
}

std::unique_ptr<QMimeData> unpackFormats(const QByteArray &packed)
{
    QDataStream stream(packed);
    stream.setVersion(streamVersion);
    quint32 count = 0;
    stream >> count;
    auto data = std::make_unique<QMimeData>();
    for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        QString format;
        QByteArray bytes;
        stream >> format >> bytes;
        if (stream.status() == QDataStream::Ok)
            data->setData(format, bytes);
    }
    if (stream.status() != QDataStream::Ok || !stream.atEnd() || count == 0)
        return nullptr;
    return data;
}

bool keepClipboardAfterExit()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    // Only what the program still owns by the X server's answer is handed
    // over; after another owner has won, mimeData() stands for that owner's
    // data.
    const quint32 owner = clipboardOwnedHere();
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = owner ? clipboard->mimeData() : nullptr;
    if (!data || data->formats().isEmpty())
        return true;

    qsizetype longest = 0;
    for (const QString &format : data->formats())
        longest = std::max(longest, data->data(format).size());
    // Taken now: whoever takes the clipboard while the manager is asked ends
    // the life of `data`.
    QList<QByteArray> pieces = packedPieces(*data);
    data = nullptr;
    // Not every manager that owns the selection saves what it is asked to, so
    // the keeper is left out only for one that says it has, or that has taken
    // the clipboard itself meanwhile.
    if (clipboardManagerRuns() && longest <= clipboardManagerTransferLimit()
        && (clipboardManagerSaved(managerPatienceMs) || clipboardOwnedHere() != owner))
        return true;

    const KeeperResult result = startKeeper(owner, clipboardTakenAt(), std::move(pieces));
    switch (result.handover) {
    case Handover::gone:
        return true;
    case Handover::failed:
        std::fprintf(stderr, "zorvik: the tag could not be kept on the clipboard after exit: %s\n", result.failure);
        return false;
    case Handover::taken:
        break;
    }
    // Once Qt has seen the keeper take the clipboard, it no longer asks a
    // clipboard manager to save it as the application object goes.
    QDeadlineTimer deadline(managerPatienceMs);
    while (clipboard->ownsClipboard() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return true;
}

int serveClipboard()
{
    // Started as /proc/self/exe, the process would be listed as "exe".
    ::prctl(PR_SET_NAME, "zorvik");
    // The program may be gone before it reads the answer, and a reader of
    // the clipboard before its read ends: neither ends the keeper.
    ::signal(SIGPIPE, SIG_IGN);
    quint32 from = 0, time = 0;
    std::unique_ptr<QMimeData> data;
    {
        const QByteArray input = readAll(STDIN_FILENO);
        constexpr qsizetype header = sizeof from + sizeof time;
        if (input.size() > header) {
            std::memcpy(&from, input.constData(), sizeof from);
            std::memcpy(&time, input.constData() + sizeof from, sizeof time);
            data = unpackFormats(QByteArray::fromRawData(input.constData() + header, input.size() - header));
        }
    }
    const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    ::dup2(nothing, STDIN_FILENO);
    if (!data) {
        std::fputs("zorvik: --serve-clipboard is zorvik's own: it keeps the tag that zorvik gives it on standard "
                   "input\n",
                   stderr);
        return 2;
    }

    // Only X11 leaves the clipboard to its owner; a session manager is not to
    // restart this process at the next login.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("SESSION_MANAGER");
    int argc = 1;
    char name[] = "zorvik";
    char *argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    ignoreForgedSelectionClears();

    QClipboard *clipboard = QGuiApplication::clipboard();
    // Qt takes over what it is given; each try gets a copy that shares the
    // bytes.
    const auto take = [&] {
        auto *copy = new QMimeData;
        for (const QString &format : data->formats())
            copy->setData(format, data->data(format));
        clipboard->setMimeData(copy);
    };
    ::alarm(grabPatienceSeconds);
    const Handover handover = takeClipboardFrom(from, time, take);
    ::alarm(0);
    data.reset();
    // Qt may report a new owner before it has noticed that it lost the
    // selection itself, so the owner is compared as well.
    const quint32 owner = clipboardOwnerWindow();
    QObject::connect(clipboard, &QClipboard::dataChanged, &app, [clipboard, owner] {
        if (!clipboard->ownsClipboard() || clipboardOwnerWindow() != owner)
            QCoreApplication::quit();
    });

    const char answer = handover == Handover::taken ? keeperReady
                        : handover == Handover::gone ? keeperGone
                                                     : keeperRefused;
    // A program that is gone no longer needs the answer; the clipboard still
    // needs its keeper.
    [[maybe_unused]] const ssize_t told = ::write(STDOUT_FILENO, &answer, 1);
    ::dup2(nothing, STDOUT_FILENO);
    ::close(nothing);
    if (handover == Handover::failed)
        return 1;
    return handover == Handover::taken ? app.exec() : 0;
}

} // namespace zorvik::ui
