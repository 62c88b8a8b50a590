#include "desktop/x11_selection.h"

#include "desktop/x11_connection.h"

#include <QAbstractNativeEventFilter>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>
#include <qpa/qplatformnativeinterface.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <memory>
#include <optional>
#include <poll.h>

namespace zorvik::ui {
namespace {

using x11::atom;
using x11::madeHere;
using x11::ReplyPtr;
using x11::selectionOwner;

// The manager's answer to SAVE_TARGETS comes to a window of our own, which Qt
// knows nothing of, so it is caught before Qt sees it.
class SaveAnswer : public QAbstractNativeEventFilter {
public:
    SaveAnswer(xcb_window_t requestor, QEventLoop &loop) : requestorWindow(requestor), waitingLoop(loop) {}

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        const auto *notify = x11::eventOfType<xcb_selection_notify_event_t>(eventType, message, XCB_SELECTION_NOTIFY);
        if (!notify)
            return false;
        if (notify->requestor != requestorWindow)
            return false;
        saved = notify->property != XCB_ATOM_NONE;
        waitingLoop.quit();
        return true;
    }

    bool saved = false;

private:
    xcb_window_t requestorWindow;
    QEventLoop &waitingLoop;
};

class ForgedClears : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The top bit marks an event that a client sent.
        return event->response_type == (XCB_SELECTION_CLEAR | 0x80);
    }
};

using Clock = std::chrono::steady_clock;

// The next event of a connection read here alone, or null once `deadline`
// has passed without one.
xcb_generic_event_t *nextEvent(xcb_connection_t *connection, Clock::time_point deadline)
{
    for (;;) {
        if (xcb_generic_event_t *event = xcb_poll_for_event(connection))
            return event;
        if (xcb_connection_has_error(connection))
            return nullptr;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return nullptr;
        pollfd entry{xcb_get_file_descriptor(connection), POLLIN, 0};
        const int result = ::poll(&entry, 1, int(std::min<decltype(left)>(left, 60000)));
        if (result < 0 && errno != EINTR)
            return nullptr;
    }
}

// The server's time now: it stamps a property change on a window of a
// connection of its own with it.
xcb_timestamp_t serverTime()
{
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, nullptr),
                                                                                 &xcb_disconnect);
    xcb_connection_t *own = connection.get();
    if (xcb_connection_has_error(own))
        return XCB_CURRENT_TIME;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(own)).data;
    const xcb_window_t window = xcb_generate_id(own);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(own, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_change_property(own, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(own);
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    while (const ReplyPtr<xcb_generic_event_t> event{nextEvent(own, deadline), &std::free}) {
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
            return reinterpret_cast<const xcb_property_notify_event_t *>(event.get())->time;
    }
    return XCB_CURRENT_TIME;
}

// Qt stamps what it asks of the server, taking a selection too, with the
// time of the last event it saw: 0 (the server's present) before the first.
xcb_timestamp_t qtTime()
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!native || !screen)
        return XCB_CURRENT_TIME;
    return xcb_timestamp_t(quintptr(native->nativeResourceForScreen("apptime", screen)));
}

// Qt moves its time forward only.
void setQtTime(xcb_timestamp_t time)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!native || !screen)
        return;
    // Qt hands every function out under one type; this one is its own.
    using SetTime = void (*)(QScreen *, xcb_timestamp_t);
    if (const auto function = native->nativeResourceFunctionForScreen("setapptime"))
        reinterpret_cast<SetTime>(reinterpret_cast<void *>(function))(screen, time);
}

// The time the program last took the clipboard at.
xcb_timestamp_t takenAt = XCB_CURRENT_TIME;

} // namespace

bool clipboardManagerRuns()
{
    xcb_connection_t *connection = x11::connection();
    return connection && selectionOwner(connection, "CLIPBOARD_MANAGER") != XCB_NONE;
}

qsizetype clipboardManagerTransferLimit()
{
    xcb_connection_t *connection = x11::connection();
    // Qt's own figure: the longest request, less the 24 bytes of a property change.
    return connection ? qsizetype(xcb_get_maximum_request_length(connection)) * 4 - 24 : 0;
}

bool clipboardManagerSaved(int timeoutMs)
{
    xcb_connection_t *connection = x11::connection();
    if (!connection || selectionOwner(connection, "CLIPBOARD_MANAGER") == XCB_NONE)
        return false;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t requestor = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, requestor, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);

    QEventLoop loop;
    SaveAnswer answer(requestor, loop);
    qApp->installNativeEventFilter(&answer);
    xcb_convert_selection(connection, requestor, atom(connection, "CLIPBOARD_MANAGER"),
                          atom(connection, "SAVE_TARGETS"), atom(connection, "ZORVIK_SAVED"), XCB_CURRENT_TIME);
    xcb_flush(connection);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    qApp->removeNativeEventFilter(&answer);

    xcb_destroy_window(connection, requestor);
    xcb_flush(connection);
    return answer.saved;
}

quint32 clipboardOwnerWindow()
{
    xcb_connection_t *connection = x11::connection();
    return connection ? selectionOwner(connection, "CLIPBOARD") : 0;
}

quint32 clipboardOwnedHere()
{
    xcb_connection_t *connection = x11::connection();
    if (!connection)
        return 0;
    const xcb_window_t owner = selectionOwner(connection, "CLIPBOARD");
    return madeHere(connection, owner) ? owner : 0;
}

void takeClipboardStamped(const std::function<void()> &take)
{
    if (!x11::connection()) {
        take();
        return;
    }
    if (qtTime() == XCB_CURRENT_TIME)
        setQtTime(serverTime());
    const xcb_timestamp_t time = qtTime();
    take();
    takenAt = time;
}

quint32 clipboardTakenAt() { return x11::connection() ? takenAt : 0; }

Handover takeClipboardFrom(quint32 from, quint32 time, const std::function<void()> &take)
{
    xcb_connection_t *connection = x11::connection();
    if (!connection || from == XCB_NONE)
        return Handover::failed;
    // Asked before the grab, which would hold up a connection of its own.
    const xcb_timestamp_t now = serverTime();
    xcb_grab_server(connection);
    Handover result = Handover::gone;
    if (selectionOwner(connection, "CLIPBOARD") == from) {
        // At the time `from` took it: a copy stamped later by another program
        // still wins when its request comes after this one.
        if (time != XCB_CURRENT_TIME)
            setQtTime(time);
        take();
        // A time that is not really the one `from` took the clipboard at is
        // refused; the server's present is never older than that.
        if (!clipboardOwnedHere() && selectionOwner(connection, "CLIPBOARD") == from) {
            setQtTime(now);
            take();
        }
        result = clipboardOwnedHere() ? Handover::taken : Handover::failed;
    }
    xcb_ungrab_server(connection);
    xcb_flush(connection);
    return result;
}

void ignoreForgedSelectionClears()
{
    static ForgedClears filter;
    if (qApp)
        qApp->installNativeEventFilter(&filter);
}

} // namespace zorvik::ui
