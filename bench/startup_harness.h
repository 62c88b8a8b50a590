// The peers of the program's start-up: the same start as the program's up to
// showing one window, which bench/first_frame times from outside, from the
// exec to the window's first frame. They differ only in the window they show.
#pragma once

#include "app/start.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace zorvik::bench {

template <typename MakeWindow>
int showWindow(int argc, char *argv[], MakeWindow makeWindow)
{
    using zorvik::app::PlatformChoice;
    const PlatformChoice choice = zorvik::app::preparePlatform();
    if (choice == PlatformChoice::NoDisplay || choice == PlatformChoice::WaylandMissing
        || choice == PlatformChoice::WaylandUnreachable) {
        std::fprintf(stderr, "%s\n", zorvik::app::noPlatformMessage(choice).c_str());
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zorvik"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zorvik.Zorvik"));

    std::unique_ptr<QWidget> window = makeWindow();
    window->show();
    return app.exec();
}

} // namespace zorvik::bench
