// How the program reaches a display.
#pragma once

#include <string>
#include <string_view>

namespace zorvik::app {

enum class PlatformChoice {
    AsIs,               // the user chose a platform, or Qt's default fits
    UseX11,             // a Wayland session with X11 compatibility: positions work only there
    NoDisplay,          // nothing to show a window on
    WaylandMissing,     // Wayland alone, and Qt's Wayland plugin is not installed
    WaylandUnreachable, // Wayland alone, named inside a runtime folder that is not set
};

// From the environment: QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY and
// XDG_SESSION_TYPE (empty when unset), and whether Qt's Wayland platform
// plugin is installed. A choice of Wayland that its plugin cannot serve
// falls back to X11 where there is an X11 display.
PlatformChoice choosePlatform(std::string_view qpa, std::string_view display, std::string_view waylandDisplay,
                              std::string_view sessionType, bool waylandInstalled);

// Whether Qt's Wayland platform, once chosen (`qpa` as the choice leaves it),
// would have no socket to try: a display named inside a runtime folder
// (XDG_RUNTIME_DIR) that is not set. The Wayland library would say so on a
// line of its own, before Qt says anything.
bool waylandLacksRuntimeDir(std::string_view qpa, std::string_view display, std::string_view waylandDisplay,
                            std::string_view runtimeDir);

// Reads the environment and Qt's plugin folders, applies the choice before
// Qt starts, and tells what it chose (UseX11 where it went to X11).
PlatformChoice preparePlatform();

// The line to say for a choice that leaves nothing to start on.
std::string noPlatformMessage(PlatformChoice choice);

// The line to say when Qt cannot start, from the first of its messages: one
// that says its Wayland plugin is missing names the package.
std::string startFailureMessage(std::string_view qtMessage);

// Why --copy cannot take the clipboard where DISPLAY (`display`) is empty or
// QT_QPA_PLATFORM (`qpa`) chooses another platform than X11: it needs an X11
// display, and where DISPLAY is set, what stands in the way is QT_QPA_PLATFORM.
std::string copyNeedsX11Message(std::string_view qpa, std::string_view display);

} // namespace zorvik::app
