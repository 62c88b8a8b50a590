#include "desktop/x11_clipboard.h"

#include "desktop/x11_clipboard_owner.h"
#include "desktop/x11_connection.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRandomGenerator>
#include <QScreen>
#include <qpa/qplatformnativeinterface.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <sys/eventfd.h>
#include <thread>
#include <type_traits>
#include <unistd.h>

namespace zorvik::ui::x11 {
namespace {

// Qt stamps what it asks of the server with the time of the last event it
// saw: the click or key that asked for a copy. 0 before the first.
xcb_timestamp_t qtTime()
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!native || !screen)
        return XCB_CURRENT_TIME;
    return xcb_timestamp_t(quintptr(native->nativeResourceForScreen("apptime", screen)));
}

// The program's own owner on a connection of its own, served by a thread
// that sleeps until the server or the program has something for it. Every
// use of the connection, from either thread, holds the lock.
class Service {
public:
    // Started on first use, where Qt runs on X11; none once stopped.
    static Service *get();
    // The one running, without starting one.
    static Service *current() { return instance; }
    static void stop();

    ClipboardOwner::Take put(QByteArray text, xcb_timestamp_t time);
    QByteArray put(qsizetype bound, const std::function<qsizetype(char *)> &write, xcb_timestamp_t time);
    std::optional<QByteArray> served();
    std::optional<ServedClipboard> toKeep();

private:
    explicit Service(xcb_connection_t *connection);
    ~Service();
    void run();
    void wakeUp();
    // What `read` finds in the owner while it owns the clipboard.
    template <class Read>
    std::optional<std::invoke_result_t<Read, const ClipboardOwner &>> whileOwning(Read read);

    static inline Service *instance = nullptr;
    static inline bool started = false;

    std::mutex mutex;
    // Before the owner, which uses it to the end.
    ConnectionPtr x;
    ClipboardOwner owner;
    int wake;
    bool stopping = false;
    std::thread thread;
};

Service *Service::get()
{
    if (started)
        return instance;
    started = true;
    if (!connection())
        return nullptr;
    xcb_connection_t *own = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(own)) {
        xcb_disconnect(own);
        return nullptr;
    }
    auto *service = new Service(own);
    if (service->owner.window() == XCB_NONE || service->wake < 0) {
        delete service;
        return nullptr;
    }
    service->thread = std::thread(&Service::run, service);
    instance = service;
    return instance;
}

void Service::stop()
{
    Service *service = std::exchange(instance, nullptr);
    if (!service)
        return;
    {
        const std::lock_guard lock(service->mutex);
        service->stopping = true;
    }
    service->wakeUp();
    service->thread.join();
    delete service;
}

Service::Service(xcb_connection_t *connection)
    : x(connection, &xcb_disconnect), owner(connection), wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{}

Service::~Service()
{
    if (wake >= 0)
        ::close(wake);
}

void Service::run()
{
    std::unique_lock lock(mutex);
    while (!stopping && owner.handlePending()) {
        owner.dropStalledReaders(ClipboardOwner::Clock::now());
        const auto deadline = owner.deadline();
        lock.unlock();
        waitForWork(xcb_get_file_descriptor(x.get()), wake, deadline);
        std::uint64_t count;
        [[maybe_unused]] const ssize_t got = ::read(wake, &count, sizeof count);
        lock.lock();
    }
}

// What the program did on the connection may have read the server's events
// into the connection's queue, where the thread's wait does not see them.
void Service::wakeUp()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake, &one, sizeof one);
}

ClipboardOwner::Take Service::put(QByteArray text, xcb_timestamp_t time)
{
    ClipboardOwner::Take result;
    {
        const std::lock_guard lock(mutex);
        result = owner.take(std::move(text), time);
    }
    wakeUp();
    return result;
}

// The clipboard is taken first, so that the last owner lets go while the
// text is written; the thread serves nothing meanwhile, and a request that
// comes waits for the new text.
QByteArray Service::put(qsizetype bound, const std::function<qsizetype(char *)> &write, xcb_timestamp_t time)
{
    QByteArray text;
    {
        const std::lock_guard lock(mutex);
        text = owner.releaseText();
        owner.claim(time);
        // Memory that a reader or the program still holds is left to it, and
        // memory far larger than needed is given back.
        if (!text.isDetached() || text.capacity() < bound || text.capacity() > 2 * bound + (qsizetype(1) << 16))
            text = QByteArray(bound, Qt::Uninitialized);
        else
            text.resize(bound);
        text.resize(write(text.data()));
        owner.fill(text);
    }
    wakeUp();
    return text;
}

template <class Read>
std::optional<std::invoke_result_t<Read, const ClipboardOwner &>> Service::whileOwning(Read read)
{
    const std::lock_guard lock(mutex);
    // A loss that the thread has not read yet counts as well.
    owner.handlePending();
    if (!owner.owns())
        return std::nullopt;
    return read(owner);
}

std::optional<QByteArray> Service::served()
{
    return whileOwning([](const ClipboardOwner &serving) { return serving.text(); });
}

std::optional<ServedClipboard> Service::toKeep()
{
    return whileOwning([](const ClipboardOwner &serving) {
        return ServedClipboard{serving.window(), serving.takenAt(), serving.text()};
    });
}

// Qt's own code for the selections it still serves (the primary selection,
// and a copy for the moment before the program's owner takes it over) gets
// only what it handles soundly.
class QtSelectionGuard final : public QAbstractNativeEventFilter {
public:
    explicit QtSelectionGuard(xcb_connection_t *qt);
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override;

private:
    bool refuseMalformedMultiple(const xcb_selection_request_event_t &request);

    xcb_connection_t *const qt;
    // The event the guard sends itself to let go of the server: to a window
    // of its own, with a stamp of its own.
    xcb_window_t markWindow;
    const xcb_timestamp_t mark = QRandomGenerator::global()->generate() | 1;
    int grabs = 0;
};

QtSelectionGuard::QtSelectionGuard(xcb_connection_t *qt) : qt(qt), markWindow(xcb_generate_id(qt))
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(qt)).data;
    xcb_create_window(qt, XCB_COPY_FROM_PARENT, markWindow, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
}

bool QtSelectionGuard::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    const std::uint8_t type = event->response_type & 0x7F;
    if (type == XCB_SELECTION_REQUEST) {
        const auto *request = reinterpret_cast<const xcb_selection_request_event_t *>(event);
        return request->target == atom(qt, "MULTIPLE") && refuseMalformedMultiple(*request);
    }
    if (type != XCB_SELECTION_CLEAR)
        return false;
    auto *clear = reinterpret_cast<xcb_selection_clear_event_t *>(event);
    // Any client can send one (the top bit marks it), and Qt would drop what
    // it offers for it while still the owner; but for the guard's own.
    if (event->response_type & 0x80) {
        if (grabs > 0 && clear->owner == markWindow && clear->time == mark && --grabs == 0) {
            xcb_ungrab_server(qt);
            xcb_flush(qt);
        }
        return true;
    }
    // Qt ignores a clear stamped no later than its own take, as when the
    // program's owner took the selection over at Qt's own time: where the
    // server has another owner, the clear counts whatever its stamp.
    if (selectionOwner(qt, clear->selection) != clear->owner)
        clear->time = 0xFFFFFFFF;
    return false;
}

// Qt sizes its copy of a MULTIPLE list for whole pairs and copies every byte,
// and keeps an empty list: such a list never reaches it. Qt reads the list
// again as it answers, so the server stays grabbed until it has, and nobody
// changes the list in between: until an event the guard sends itself, which
// comes after the request in Qt's queue and, like a request, is handled even
// while Qt waits for a selection of another program's.
bool QtSelectionGuard::refuseMalformedMultiple(const xcb_selection_request_event_t &request)
{
    if (grabs == 0)
        xcb_grab_server(qt);
    if (multiplePairs(qt, request.requestor, request.property)) {
        ++grabs;
        xcb_selection_clear_event_t release = {};
        release.response_type = XCB_SELECTION_CLEAR;
        release.time = mark;
        release.owner = markWindow;
        release.selection = XCB_ATOM_PRIMARY;
        char bytes[32] = {};
        std::memcpy(bytes, &release, sizeof release);
        xcb_send_event(qt, 0, markWindow, XCB_EVENT_MASK_NO_EVENT, bytes);
        xcb_flush(qt);
        return false;
    }
    notifyRequestor(qt, request, XCB_ATOM_NONE);
    if (grabs == 0) {
        xcb_ungrab_server(qt);
        xcb_flush(qt);
    }
    return true;
}

// A copy that Qt took (a field's) becomes the program's owner's at Qt's own
// time, so that a copy another program made later still wins.
void takeOverFromQt(QClipboard::Mode mode)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    xcb_connection_t *qt = connection();
    if (mode != QClipboard::Clipboard || !qt || !clipboard->ownsClipboard()
        || !madeHere(qt, selectionOwner(qt, "CLIPBOARD")))
        return;
    const QMimeData *data = clipboard->mimeData();
    Service *service = Service::get();
    if (service && data && data->hasText())
        service->put(data->text().toUtf8(), qtTime());
}

// Qt asks a clipboard manager to save, and waits up to 5 s for an answer that
// some never give, whenever it believes it owns a selection as it goes; the
// selection left to Qt is let go of, with the server grabbed so that it is
// Qt's that goes and no other program's.
void letQtGo()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    xcb_connection_t *qt = connection();
    if (!qt)
        return;
    bool stale = false;
    for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
        if (!(mode == QClipboard::Clipboard ? clipboard->ownsClipboard() : clipboard->ownsSelection()))
            continue;
        xcb_grab_server(qt);
        if (madeHere(qt, selectionOwner(qt, mode == QClipboard::Clipboard ? "CLIPBOARD" : "PRIMARY")))
            clipboard->clear(mode);
        else
            stale = true;
        xcb_ungrab_server(qt);
        xcb_flush(qt);
    }
    // Another program took it, and the server has told Qt so already.
    if (stale)
        QCoreApplication::processEvents();
}

} // namespace

bool serveText(const QByteArray &utf8)
{
    Service *service = Service::get();
    if (!service)
        return false;
    service->put(utf8, qtTime());
    return true;
}

std::optional<QByteArray> serveWritten(qsizetype bound, const std::function<qsizetype(char *)> &write)
{
    Service *service = Service::get();
    if (!service)
        return std::nullopt;
    return service->put(bound, write, qtTime());
}

std::optional<QByteArray> servedText()
{
    Service *service = Service::current();
    return service ? service->served() : std::nullopt;
}

void guardQtSelections()
{
    xcb_connection_t *qt = connection();
    if (!qt)
        return;
    static QtSelectionGuard guard(qt);
    qApp->installNativeEventFilter(&guard);
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, qApp, &takeOverFromQt);
}

std::optional<ServedClipboard> servedToKeep()
{
    Service *service = Service::current();
    return service ? service->toKeep() : std::nullopt;
}

void stopServing()
{
    Service::stop();
    letQtGo();
}

} // namespace zorvik::ui::x11
