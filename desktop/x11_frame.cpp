#include "desktop/x11_frame.h"

#include "desktop/x11_connection.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QHash>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace zorvik::ui {
namespace {

using x11::atom;
using x11::ReplyPtr;

xcb_atom_t frameExtentsAtom(xcb_connection_t *connection) { return atom(connection, "_NET_FRAME_EXTENTS"); }

class FrameExtentsFilter : public QAbstractNativeEventFilter {
public:
    std::function<void(QWidget *)> changed;

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        xcb_connection_t *connection = x11::connection();
        if (!connection || notify->atom != frameExtentsAtom(connection))
            return false;
        if (QWidget *window = QWidget::find(notify->window); window && changed)
            changed(window);
        return false;
    }
};

} // namespace

std::optional<QMargins> statedFrame(const QWidget *window)
{
    xcb_connection_t *connection = x11::connection();
    if (!connection || !window->testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, id, frameExtentsAtom(connection), XCB_ATOM_CARDINAL, 0, 4),
            nullptr),
        &std::free);
    if (!reply || reply->format != 32 || reply->value_len != 4)
        return std::nullopt;
    const auto *extents = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
}

void watchStatedFrames(std::function<void(QWidget *)> changed)
{
    static FrameExtentsFilter filter;
    static const bool installed = (qApp->installNativeEventFilter(&filter), true);
    Q_UNUSED(installed);
    filter.changed = std::move(changed);
}

void prepareToolWindow(QWidget *window)
{
    xcb_connection_t *connection = x11::connection();
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());

    if (window->windowTitle().isEmpty()) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(connection, "_NET_WM_NAME"),
                            atom(connection, "UTF8_STRING"), 8, 0, nullptr);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    }

    // A window sets its own state only while unmapped; Qt adds its states to
    // this one when it maps the window.
    if (!window->isVisible()) {
        const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
        const xcb_atom_t skip = atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
        const ReplyPtr<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(connection, xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 64),
                                   nullptr),
            &std::free);
        bool present = false;
        if (reply && reply->format == 32) {
            const auto *first = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
            const auto *last = first + reply->value_len;
            present = std::find(first, last, skip) != last;
        }
        if (!present)
            xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &skip);
    }
    xcb_flush(connection);
}

} // namespace zorvik::ui
