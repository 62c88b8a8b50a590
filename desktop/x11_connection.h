// The X connection Qt holds, for the X11-only units.
#pragma once

#include <QGuiApplication>
#include <QHash>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace zorvik::ui::x11 {

template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// A connection of the program's own, closed as it goes.
using ConnectionPtr = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

// None on the offscreen platform, which answers as X11 too but has no
// connection, and after the application has gone.
inline xcb_connection_t *connection()
{
    const auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Atoms never change during a connection, so each is asked for once.
inline xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    static QHash<QByteArray, xcb_atom_t> known;
    const QByteArray key(name);
    auto found = known.constFind(key);
    if (found == known.cend()) {
        const ReplyPtr<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr),
            &std::free);
        if (!reply)
            return XCB_ATOM_NONE;
        found = known.insert(key, reply->atom);
    }
    return *found;
}

// The window that owns a selection now; none when the selection has no owner.
inline xcb_window_t selectionOwner(xcb_connection_t *connection, xcb_atom_t selection)
{
    const ReplyPtr<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr), &std::free);
    return owner ? owner->owner : xcb_window_t(XCB_NONE);
}

inline xcb_window_t selectionOwner(xcb_connection_t *connection, const char *selection)
{
    const xcb_atom_t selectionAtom = atom(connection, selection);
    return selectionAtom == XCB_ATOM_NONE ? xcb_window_t(XCB_NONE) : selectionOwner(connection, selectionAtom);
}

// Whether a window was made on this connection.
inline bool madeHere(xcb_connection_t *connection, xcb_window_t window)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    return window != XCB_NONE && (window & ~setup->resource_id_mask) == setup->resource_id_base;
}

// What a native event filter is given, as the X11 event `Event` when it is
// one of type `type`; null for anything else. The top bit of an event's type
// only marks one that another client sent.
template <class Event>
const Event *eventOfType(const QByteArray &eventType, void *message, std::uint8_t type)
{
    if (eventType != "xcb_generic_event_t")
        return nullptr;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    return (event->response_type & 0x7F) == type ? static_cast<const Event *>(message) : nullptr;
}

} // namespace zorvik::ui::x11
