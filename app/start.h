// How the program reaches a display.
#pragma once

#include <string_view>

namespace zorvik::ui {

enum class PlatformChoice {
    AsIs,      // the user chose a platform, or Qt's default fits
    UseX11,    // a Wayland session with X11 compatibility: positions work only there
    NoDisplay, // nothing to show a window on
};

// From the environment: QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY and
// XDG_SESSION_TYPE (empty when unset).
PlatformChoice choosePlatform(std::string_view qpa, std::string_view display, std::string_view waylandDisplay,
                               std::string_view sessionType);

// Reads the environment, applies the choice before Qt starts, and tells
// whether there is a display to start on.
bool preparePlatform();

} // namespace zorvik::ui
