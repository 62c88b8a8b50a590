// Start-up as the program does it, up to the first frame of one window. The
// start-up benchmarks differ only in the window they build and in whether
// they take the program's look. At the first frame each prints the monotonic
// clock in nanoseconds and its peak resident memory in KiB, then exits.
#pragma once

#include "app/start.h"
#include "desktop/program_look.h"
#include "windows/accessibility_factory.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <memory>

namespace zorvik::bench {

enum class Look { Program, Qt };

inline long long peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong();
    }
    return -1;
}

// Ends the run once the window has painted itself for the first time; the
// end is queued so that the frame reaches the screen first.
class FirstFrame : public QObject {
public:
    explicit FirstFrame(QWidget *window) : window_(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window_ && event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QMetaObject::invokeMethod(this, &FirstFrame::report, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void report()
    {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        std::printf("%lld %lld\n", t.tv_sec * 1000000000LL + t.tv_nsec, peakResidentKiB());
        std::fflush(stdout);
        QCoreApplication::quit();
    }

    QWidget *window_;
    bool seen_ = false;
};

template <typename MakeWindow> int runToFirstFrame(int argc, char *argv[], Look look, MakeWindow makeWindow)
{
    if (!zorvik::app::preparePlatform()) {
        std::fputs("no display\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    if (look == Look::Program) {
        zorvik::ui::useProgramLook();
        zorvik::ui::installAccessibilityFactory();
    }
    QApplication::setApplicationName(QStringLiteral("zorvik"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zorvik.Zorvik"));

    std::unique_ptr<QWidget> window = makeWindow();
    FirstFrame watch(window.get());
    window->show();
    return app.exec();
}

} // namespace zorvik::bench
