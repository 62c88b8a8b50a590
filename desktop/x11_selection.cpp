#include "desktop/x11_selection.h"

#include "desktop/x11_connection.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace zorvik::ui {
namespace {

using x11::atom;
using x11::madeHere;
using x11::ReplyPtr;
using x11::selectionOwner;
using Clock = std::chrono::steady_clock;
using x11::nextEvent;

// The longest a paste reserves for the size an incremental transfer
// announces: the owner may say anything.
constexpr qsizetype incrementalHintLimit = qsizetype(256) << 20;

} // namespace

std::optional<QByteArray> selectionUtf8(bool primary, int timeoutMs)
{
    xcb_connection_t *qt = x11::connection();
    const char *name = primary ? "PRIMARY" : "CLIPBOARD";
    const xcb_window_t owner = qt ? selectionOwner(qt, name) : xcb_window_t(XCB_NONE);
    if (owner == XCB_NONE || madeHere(qt, owner))
        return std::nullopt;
    // A connection of its own, read here alone: the paste waits for the other
    // program as Qt's own paste does, and nothing else runs in the meantime.
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, nullptr),
                                                                                 &xcb_disconnect);
    xcb_connection_t *own = connection.get();
    if (xcb_connection_has_error(own) || selectionOwner(own, name) != owner)
        return std::nullopt;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(own)).data;
    const xcb_window_t requestor = xcb_generate_id(own);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(own, XCB_COPY_FROM_PARENT, requestor, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    const xcb_atom_t property = atom(own, "ZORVIK_PASTE"), incr = atom(own, "INCR");
    xcb_convert_selection(own, requestor, atom(own, name), atom(own, "UTF8_STRING"), property, XCB_CURRENT_TIME);
    xcb_flush(own);

    // The whole property, deleted as it is read: deleting asks an owner that
    // sends in pieces for the next one.
    const auto take = [&]() -> ReplyPtr<xcb_get_property_reply_t> {
        ReplyPtr<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(
                own, xcb_get_property(own, 1, requestor, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0x1fffffff), nullptr),
            &std::free);
        xcb_flush(own);
        return reply;
    };
    QByteArray bytes;
    bool incremental = false;
    // The owner has `timeoutMs` for each piece, however long the whole takes;
    // other events, which anyone may cause, give it no more time.
    const auto patience = std::chrono::milliseconds(timeoutMs);
    Clock::time_point deadline = Clock::now() + patience;
    while (const ReplyPtr<xcb_generic_event_t> event{nextEvent(own, deadline), &std::free}) {
        const int type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_NOTIFY && !incremental) {
            const auto *notify = reinterpret_cast<const xcb_selection_notify_event_t *>(event.get());
            if (notify->property == XCB_ATOM_NONE)
                return std::nullopt;
            const ReplyPtr<xcb_get_property_reply_t> reply = take();
            if (!reply)
                return QByteArray();
            const char *value = static_cast<const char *>(xcb_get_property_value(reply.get()));
            const int length = xcb_get_property_value_length(reply.get());
            if (reply->type != incr)
                return QByteArray(value, length);
            incremental = true;
            quint32 hint = 0;
            if (length >= int(sizeof hint))
                std::memcpy(&hint, value, sizeof hint);
            bytes.reserve(std::min(qsizetype(hint), incrementalHintLimit));
            deadline = Clock::now() + patience;
        } else if (type == XCB_PROPERTY_NOTIFY && incremental) {
            const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event.get());
            if (change->atom != property || change->state != XCB_PROPERTY_NEW_VALUE)
                continue;
            const ReplyPtr<xcb_get_property_reply_t> reply = take();
            if (!reply)
                return QByteArray();
            const int length = xcb_get_property_value_length(reply.get());
            if (length == 0)
                return bytes;
            bytes.append(static_cast<const char *>(xcb_get_property_value(reply.get())), length);
            deadline = Clock::now() + patience;
        }
    }
    return QByteArray();
}

} // namespace zorvik::ui
