#include "ui/Tag_w.h"
#include "ui/platform.h"
#include "ui/start.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt ends the process with an abort when it cannot reach the display it was
// told to use; say so in one line and end with status 1 instead.
void report_fatal_start(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    std::fprintf(stderr, "zorvik: %s\n", qUtf8Printable(message));
    if (type == QtFatalMsg)
        std::_Exit(1);
}

} // namespace

int main(int argc, char *argv[])
{
    if (!zorvik::ui::Prepare_Platform()) {
        std::fputs("zorvik: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)\n", stderr);
        return 1;
    }

    const QtMessageHandler previous = qInstallMessageHandler(report_fatal_start);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);

    zorvik::ui::Use_Program_Look();
    QApplication::setApplicationName(QStringLiteral("zorvik"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zorvik.Zorvik"));

    zorvik::ui::Tag_w window;
    window.show();
    return app.exec();
}
