#include "ui/Tag_w.h"
#include "ui/platform.h"
#include "ui/start.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// While Qt starts, its messages are held back. When it cannot reach the
// display it was told to use it aborts after several of them; say the first,
// which names the cause, in one line and end with status 1 instead.
QString first_start_message;

void report_fatal_start(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (first_start_message.isEmpty())
        first_start_message = message.section(QLatin1Char('\n'), 0, 0);
    if (type != QtFatalMsg)
        return;
    std::fprintf(stderr, "zorvik: %s\n", qUtf8Printable(first_start_message));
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
