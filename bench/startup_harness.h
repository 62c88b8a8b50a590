// Start-up as the program does it, up to the first frame of one window, then
// exit. The two start-up benchmarks differ only in the window they build.
#pragma once

#include "ui/fonts.h"
#include "ui/start.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace zorvik::bench {

// Quits once the window has painted itself for the first time; the quit is
// queued so that the frame reaches the screen before the loop ends.
class FirstFrame : public QObject {
public:
    explicit FirstFrame(QWidget *window) : window_(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window_ && event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget *window_;
    bool seen_ = false;
};

template <typename MakeWindow> int runToFirstFrame(int argc, char *argv[], MakeWindow makeWindow)
{
    if (!zorvik::ui::preparePlatform()) {
        std::fputs("no display\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    zorvik::ui::useProgramLook();
    QApplication::setApplicationName(QStringLiteral("zorvik"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zorvik.Zorvik"));

    std::unique_ptr<QWidget> window = makeWindow();
    FirstFrame watch(window.get());
    window->show();
    return app.exec();
}

} // namespace zorvik::bench
