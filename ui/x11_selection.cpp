/*
 * Works with X11 selections directly through xcb: finds their owners, has the clipboard manager
 * save the clipboard, takes the clipboard over from a given owner and fetches a selection as
 * UTF-8. Saving and fetching share one pattern: create an unmapped window, install a native event
 * filter for its events, request a conversion, then run a nested event loop until the filter or a
 * timer ends it. The filter has to be in place before the loop runs, since it is what records the
 * answer.
 */
#include "ui/x11_selection.h"

#include "ui/x11_connection.h"

#include <QAbstractNativeEventFilter>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

namespace zorvik::ui {
namespace {

using x11::atom;
using x11::ReplyPtr;

xcb_window_t selectionOwner(xcb_connection_t *connection, const char *selection)
{
    const xcb_atom_t selectionAtom = atom(connection, selection);
    if (selectionAtom == XCB_ATOM_NONE)
        return XCB_NONE;
    const ReplyPtr<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selectionAtom), nullptr),
        &std::free);
    // A failed request leaves a null reply and reads the same as a selection without an owner.
    return owner ? owner->owner : XCB_NONE;
}

// The manager's answer to SAVE_TARGETS comes to a window of our own, which Qt
// knows nothing of, so it is caught before Qt sees it.
class SaveAnswer : public QAbstractNativeEventFilter {
public:
    SaveAnswer(xcb_window_t requestor, QEventLoop &loop) : requestorWindow(requestor), waitingLoop(loop) {}

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
            return false;
        const auto *notify = static_cast<const xcb_selection_notify_event_t *>(message);
        // Qt's own conversions end in this event too, so one meant for another window must go on
        // to Qt.
        if (notify->requestor != requestorWindow)
            return false;
        // A refused conversion comes back with property None. On a timeout this line never runs
        // and `saved` keeps its initial false.
        saved = notify->property != XCB_ATOM_NONE;
        waitingLoop.quit();
        return true;
    }

    bool saved = false;

private:
    xcb_window_t requestorWindow;
    QEventLoop &waitingLoop;
};

bool madeHere(xcb_connection_t *connection, xcb_window_t window)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    // The server gives each connection a base and a mask, and every id made on it is the base plus
    // bits within the mask. With base 0x04600000 and mask 0x001fffff, window 0x04600007 reduces to
    // the base and is ours; 0x04800007 reduces to 0x04800000 and is not.
    return window != XCB_NONE && (window & ~setup->resource_id_mask) == setup->resource_id_base;
}

// Swallows SelectionClear events that came through SendEvent, so that Qt gives up a selection only
// when the server itself says so. The whole type byte is compared: 29 from the server passes, 157
// (29 + 128) is dropped.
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

// A selection fetched as UTF8_STRING onto a window of our own: in one
// property, or in pieces after an INCR property, each piece deleted to ask
// for the next, until an empty one.
class Fetch : public QAbstractNativeEventFilter {
public:
    Fetch(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property, QEventLoop &loop)
        : connection(connection), window(window), property(property), loop(loop)
    {
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const int type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_NOTIFY) {
            const auto *notify = static_cast<const xcb_selection_notify_event_t *>(message);
            if (notify->requestor != window)
                return false;
            // A refusal ends as nullopt, which keeps it apart from the empty array that a lost
            // reply or a timeout gives.
            if (notify->property == XCB_ATOM_NONE)
                finish(std::nullopt);
            else
                takeProperty(true);
            return true;
        }
        if (type == XCB_PROPERTY_NOTIFY) {
            const auto *change = static_cast<const xcb_property_notify_event_t *>(message);
            if (change->window != window)
                return false;
            // The owner's first write raises a new-value event as well, ahead of the
            // SelectionNotify. Until `incremental` is set such events are ignored, or the property
            // would be read and deleted too early. Our own deletions arrive with the other state
            // and are skipped.
            if (incremental && change->atom == property && change->state == XCB_PROPERTY_NEW_VALUE)
                takeProperty(false);
            return true;
        }
        return false;
    }

    std::optional<QByteArray> bytes = QByteArray();
    bool progressed = false;
    bool done = false;

private:
    void takeProperty(bool first)
    {
        progressed = true;
        // The 1 asks the server to delete the property once it has been read to its end. The
        // length counts 4-byte units, so nearly 2 GiB fit in one read and nothing is left over to
        // prevent the deletion.
        const ReplyPtr<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(connection,
                                   xcb_get_property(connection, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                                                    0x1fffffff),
                                   nullptr),
            &std::free);
        xcb_flush(connection);
        if (!reply)
            return finish(QByteArray());
        const char *value = static_cast<const char *>(xcb_get_property_value(reply.get()));
        const int length = xcb_get_property_value_length(reply.get());
        if (first && reply->type == atom(connection, "INCR")) {
            // Deleting the INCR property asked for the first piece.
            incremental = true;
            quint32 hint = 0;
            if (length >= 4)
                std::memcpy(&hint, value, 4);
            bytes->reserve(qsizetype(hint));
            return;
        }
        bytes->append(value, length);
        // Pieces of 65536, 65536, 1000 and 0 bytes finish at the fourth read with 132072 bytes; a
        // selection sent whole finishes at its first.
        if (!incremental || length == 0)
            finish(*bytes);
    }

    void finish(std::optional<QByteArray> result)
    {
        bytes = std::move(result);
        incremental = false;
        done = true;
        loop.quit();
    }

    xcb_connection_t *connection;
    xcb_window_t window;
    xcb_atom_t property;
    QEventLoop &loop;
    bool incremental = false;
};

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
    // The loop is the timer's context object, so a shot still pending when the answer comes first
    // dies with the loop.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // Events must keep flowing here: to save the clipboard the manager asks its owner for the
    // data, and if that is this program, Qt answers from within this loop.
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

// Unlike clipboardOwnerWindow, gives 0 when another client owns the clipboard.
quint32 clipboardOwnedHere()
{
    xcb_connection_t *connection = x11::connection();
    if (!connection)
        return 0;
    const xcb_window_t owner = selectionOwner(connection, "CLIPBOARD");
    return madeHere(connection, owner) ? owner : 0;
}

Handover takeClipboardFrom(quint32 from, const std::function<void()> &take)
{
    xcb_connection_t *connection = x11::connection();
    if (!connection || from == XCB_NONE)
        return Handover::failed;
    // With the server grabbed, no other client can change the owner between the check and `take`;
    // otherwise something just copied elsewhere could be overwritten. `take` must not wait for
    // another client, whose requests are held until the ungrab.
    xcb_grab_server(connection);
    Handover result = Handover::gone;
    if (selectionOwner(connection, "CLIPBOARD") == from) {
        take();
        // The server is asked again, so the result rests on who really owns the clipboard after
        // `take`.
        result = clipboardOwnedHere() ? Handover::taken : Handover::failed;
    }
    xcb_ungrab_server(connection);
    // An ungrab left in the output buffer would keep the other clients waiting.
    xcb_flush(connection);
    return result;
}

std::optional<QByteArray> selectionUtf8(bool primary, int timeoutMs)
{
    xcb_connection_t *connection = x11::connection();
    const char *name = primary ? "PRIMARY" : "CLIPBOARD";
    // A selection of our own gives nullopt without a request. One with no owner goes on, and the
    // server answers it with property None, which also ends as nullopt.
    if (!connection || madeHere(connection, selectionOwner(connection, name)))
        return std::nullopt;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t requestor = xcb_generate_id(connection);
    // Pieces after INCR are announced only by property events, which the window must select;
    // SelectionNotify comes without any mask.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, requestor, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    const xcb_atom_t property = atom(connection, "ZORVIK_PASTE");

    QEventLoop loop;
    Fetch fetch(connection, requestor, property, loop);
    qApp->installNativeEventFilter(&fetch);
    xcb_convert_selection(connection, requestor, primary ? xcb_atom_t(XCB_ATOM_PRIMARY) : atom(connection, name),
                          atom(connection, "UTF8_STRING"), property, XCB_CURRENT_TIME);
    xcb_flush(connection);
    // The owner has `timeoutMs` for each step, however long the whole takes.
    QTimer patience;
    // The timer repeats, and each tick clears the flag. With 500 ms and a piece at 300, the tick
    // at 500 lets the wait go on; if nothing more comes, the one at 1000 ends it.
    QObject::connect(&patience, &QTimer::timeout, &loop, [&] {
        if (!std::exchange(fetch.progressed, false))
            loop.quit();
    });
    patience.start(timeoutMs);
    // Nothing the user does is taken in the meantime: the paste comes first.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    qApp->removeNativeEventFilter(&fetch);
    xcb_destroy_window(connection, requestor);
    xcb_flush(connection);
    // After a timeout the pieces received so far are dropped and an empty array is returned.
    return fetch.done ? fetch.bytes : std::optional<QByteArray>(QByteArray());
}

void ignoreForgedSelectionClears()
{
    // Static, because the application keeps a pointer to the filter after this function returns.
    // Without an application object nothing is installed, so the call belongs after its
    // construction.
    static ForgedClears filter;
    if (qApp)
        qApp->installNativeEventFilter(&filter);
}

} // namespace zorvik::ui
