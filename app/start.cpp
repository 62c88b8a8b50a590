/*
 * Decides from the environment whether Qt should use X11, keep its own choice, or not start for
 * want of a display; preparePlatform gathers the variables and choosePlatform judges them without
 * side effects.
 */
#include "app/start.h"

#include <QByteArray>
#include <QtGlobal>

namespace zorvik::ui {

PlatformChoice choosePlatform(std::string_view qpa, std::string_view display, std::string_view waylandDisplay,
                               std::string_view sessionType)
{
    if (!qpa.empty())
        return PlatformChoice::AsIs;
    // The session type alone also counts as Wayland, but it is no display: with both display names
    // empty the answer is NoDisplay.
    const bool wayland = !waylandDisplay.empty() || sessionType == "wayland";
    if (wayland && !display.empty())
        return PlatformChoice::UseX11;
    if (display.empty() && waylandDisplay.empty())
        return PlatformChoice::NoDisplay;
    return PlatformChoice::AsIs;
}

bool preparePlatform()
{
    const QByteArray qpa = qgetenv("QT_QPA_PLATFORM");
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    const QByteArray session = qgetenv("XDG_SESSION_TYPE");
    switch (choosePlatform(qpa.toStdString(), display.toStdString(), wayland.toStdString(), session.toStdString())) {
    case PlatformChoice::NoDisplay:
        return false;
    case PlatformChoice::UseX11:
        // Must be set before the application object is created, which is when Qt reads it.
        qputenv("QT_QPA_PLATFORM", "xcb");
        break;
    case PlatformChoice::AsIs:
        break;
    }
    return true;
}

} // namespace zorvik::ui
