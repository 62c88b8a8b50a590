#include "ui/x11_selection.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace zorvik::ui {
namespace {

template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_connection_t *x11Connection()
{
    const auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t selectionOwner(xcb_connection_t *connection, const char *selection)
{
    const ReplyPtr<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(selection), selection), nullptr),
        &std::free);
    if (!atom)
        return XCB_NONE;
    const ReplyPtr<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr),
        &std::free);
    return owner ? owner->owner : XCB_NONE;
}

} // namespace

bool clipboardManagerRuns()
{
    xcb_connection_t *connection = x11Connection();
    return connection && selectionOwner(connection, "CLIPBOARD_MANAGER") != XCB_NONE;
}

qsizetype clipboardManagerTransferLimit()
{
    xcb_connection_t *connection = x11Connection();
    // Qt's own figure: the longest request, less the 24 bytes of a property change.
    return connection ? qsizetype(xcb_get_maximum_request_length(connection)) * 4 - 24 : 0;
}

quint32 clipboardOwnerWindow()
{
    xcb_connection_t *connection = x11Connection();
    return connection ? selectionOwner(connection, "CLIPBOARD") : 0;
}

} // namespace zorvik::ui
