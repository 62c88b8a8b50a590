/*
 * Settles from the environment which Qt platform to start on, and words the messages for when none
 * will do. preparePlatform() gathers the variables and hands them to choosePlatform(), which reads
 * nothing itself; waylandLacksRuntimeDir() can then turn an AsIs into WaylandUnreachable. The
 * choice reaches Qt only through QT_QPA_PLATFORM, so preparePlatform() must run before
 * QApplication is constructed.
 */
#include "app/start.h"

#include <QByteArray>
#include <QDir>
#include <QLibraryInfo>
#include <QStringList>
#include <QtGlobal>

namespace zorvik::app {
namespace {

// A prefix match, so "wayland-egl" counts too; a shorter or empty string simply compares unequal.
bool choosesWayland(std::string_view qpa) { return qpa.substr(0, 7) == "wayland"; }

// Where Qt looks for its platform plugins: its own folder, and those the
// environment adds.
bool waylandPluginInstalled()
{
    QStringList folders{QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms")};
    for (const QString &folder : qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << folder + QStringLiteral("/platforms");
    // These folders hold the platform plugins directly, so no "/platforms" is appended.
    folders << qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &folder : folders) {
        if (!QDir(folder).entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

} // namespace

PlatformChoice choosePlatform(std::string_view qpa, std::string_view display, std::string_view waylandDisplay,
                              std::string_view sessionType, bool waylandInstalled)
{
    if (!qpa.empty()) {
        if (!choosesWayland(qpa) || waylandInstalled)
            return PlatformChoice::AsIs;
        // Wayland was asked for without its plugin: DISPLAY ":0" gives UseX11, overriding the
        // request, and an empty one WaylandMissing.
        return display.empty() ? PlatformChoice::WaylandMissing : PlatformChoice::UseX11;
    }
    const bool wayland = !waylandDisplay.empty() || sessionType == "wayland";
    if (wayland && !display.empty())
        return PlatformChoice::UseX11;
    // A session type of "wayland" names no display to connect to, so alone it still ends here.
    if (display.empty() && waylandDisplay.empty())
        return PlatformChoice::NoDisplay;
    if (display.empty() && !waylandInstalled)
        return PlatformChoice::WaylandMissing;
    return PlatformChoice::AsIs;
}

bool waylandLacksRuntimeDir(std::string_view qpa, std::string_view display, std::string_view waylandDisplay,
                            std::string_view runtimeDir)
{
    // Qt tries Wayland first when told to, and by itself where a Wayland
    // display is named and no X11 one.
    const bool wayland = choosesWayland(qpa) || (qpa.empty() && display.empty() && !waylandDisplay.empty());
    // An unset name means the Wayland library's default, "wayland-0", which is relative and so
    // needs the runtime folder. An absolute name such as "/tmp/w" does without it.
    const std::string_view name = waylandDisplay.empty() ? "wayland-0" : waylandDisplay;
    return wayland && !name.starts_with('/') && !runtimeDir.starts_with('/');
}

PlatformChoice preparePlatform()
{
    const QByteArray qpa = qgetenv("QT_QPA_PLATFORM");
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    const QByteArray session = qgetenv("XDG_SESSION_TYPE");
    // With an X11 display and no choice of Wayland the plugin does not count,
    // and its folders are not listed.
    const bool waylandInstalled = (display.isEmpty() || choosesWayland(qpa.toStdString())) && waylandPluginInstalled();
    const PlatformChoice choice = choosePlatform(qpa.toStdString(), display.toStdString(), wayland.toStdString(),
                                                 session.toStdString(), waylandInstalled);
    if (choice == PlatformChoice::UseX11)
        qputenv("QT_QPA_PLATFORM", "xcb");
    // Only AsIs is checked, as UseX11 has just moved Qt off Wayland; `qpa` still holds the value
    // read before that change.
    if (choice == PlatformChoice::AsIs
        && waylandLacksRuntimeDir(qpa.toStdString(), display.toStdString(), wayland.toStdString(),
                                  qgetenv("XDG_RUNTIME_DIR").toStdString()))
        return PlatformChoice::WaylandUnreachable;
    return choice;
}

std::string noPlatformMessage(PlatformChoice choice)
{
    if (choice == PlatformChoice::WaylandMissing)
        return "Qt's Wayland platform plugin is not installed: install the package qt6-wayland, "
               "or start the program with an X11 display (DISPLAY)";
    if (choice == PlatformChoice::WaylandUnreachable)
        return "cannot reach the Wayland display: XDG_RUNTIME_DIR is not set";
    // Every other choice lands here, AsIs and UseX11 included, so callers must first rule those
    // out.
    return "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

std::string startFailureMessage(std::string_view qtMessage)
{
    // The quote is left open after "wayland" so that longer plugin names match as well.
    if (qtMessage.find("Qt platform plugin \"wayland") != std::string_view::npos)
        return noPlatformMessage(PlatformChoice::WaylandMissing);
    return std::string(qtMessage);
}

std::string copyNeedsX11Message(std::string_view qpa, std::string_view display)
{
    // With DISPLAY empty the other line is given even if `qpa` is "wayland", since unsetting that
    // alone would not help.
    if (!display.empty() && !qpa.empty())
        return "--copy needs X11, and QT_QPA_PLATFORM=" + std::string(qpa)
               + " chooses another platform: unset it, or set it to xcb";
    return "--copy needs an X11 display (DISPLAY)";
}

} // namespace zorvik::app
