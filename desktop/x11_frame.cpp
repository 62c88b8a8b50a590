/*
 * Asks the X server for a window's frame over Qt's own connection, waiting one round trip, and
 * hears of changes through one event filter. The filter passes on only the widget, so its callback
 * has to call statedFrame() for the new margins. Without an X11 connection there is neither.
 */
#include "desktop/x11_frame.h"

#include "desktop/x11_connection.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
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
        const auto *notify = x11::eventOfType<xcb_property_notify_event_t>(type, message, XCB_PROPERTY_NOTIFY);
        if (!notify)
            return false;
        xcb_connection_t *connection = x11::connection();
        // The property's deletion passes too; statedFrame() then gives nothing.
        if (!connection || notify->atom != frameExtentsAtom(connection))
            return false;
        if (QWidget *window = QWidget::find(notify->window); window && changed)
            changed(window);
        // Qt still has to handle the event itself.
        return false;
    }
};

} // namespace

std::optional<QMargins> statedFrame(const QWidget *window)
{
    xcb_connection_t *connection = x11::connection();
    // winId() would create the native window of a widget that has none yet.
    if (!connection || !window->testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, id, frameExtentsAtom(connection), XCB_ATOM_CARDINAL, 0, 4),
            nullptr),
        &std::free);
    // A property that isn't set comes back with format 0.
    if (!reply || reply->format != 32 || reply->value_len != 4)
        return std::nullopt;
    const auto *extents = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    // The property's order is left, right, top, bottom: 1, 2, 30, 4 becomes QMargins(1, 30, 2, 4).
    return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
}

bool framesOnlyStated() { return x11::connection() != nullptr; }

void watchStatedFrames(std::function<void(QWidget *)> changed)
{
    static FrameExtentsFilter filter;
    // Installed on the first call only, which needs qApp; later calls just replace the callback.
    static const bool installed = (qApp->installNativeEventFilter(&filter), true);
    Q_UNUSED(installed);
    filter.changed = std::move(changed);
}

} // namespace zorvik::ui
