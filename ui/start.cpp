/*
 * Decides which Qt platform plugin the program starts with. The choice is a pure function of four
 * strings; its caller reads them from the environment and sets QT_QPA_PLATFORM when X11 is wanted.
 * Qt reads that variable while the application object is constructed, so the call must come before
 * that.
 */
#include "ui/start.h"

#include <QByteArray>
#include <QtGlobal>

namespace zorvik::ui {

PlatformChoice choosePlatform(std::string_view qpa, std::string_view display, std::string_view wayland_display,
                               std::string_view session_type)
{
    if (!qpa.empty())
        return PlatformChoice::AsIs;
    const bool wayland = !wayland_display.empty() || session_type == "wayland";
    // WAYLAND_DISPLAY "wayland-0" with DISPLAY ":0" gives UseX11; without DISPLAY it falls through
    // to AsIs.
    if (wayland && !display.empty())
        return PlatformChoice::UseX11;
    if (display.empty() && wayland_display.empty())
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
        qputenv("QT_QPA_PLATFORM", "xcb");
        break;
    case PlatformChoice::AsIs:
        break;
    }
    return true;
}

} // namespace zorvik::ui
