#include "ui/fonts.h"
#include "ui/main_window.h"
#include "ui/start.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// While Qt starts, its messages are held back. When it cannot reach the
// display it was told to use it aborts after several of them; say the first,
// which names the cause, in one line and end with status 1 instead.
QString firstStartMessage;

void reportFatalStart(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (firstStartMessage.isEmpty())
        firstStartMessage = message.section(QLatin1Char('\n'), 0, 0);
    if (type != QtFatalMsg)
        return;
    std::fprintf(stderr, "zorvik: %s\n", qUtf8Printable(firstStartMessage));
    std::_Exit(1);
}

} // namespace

int main(int argc, char *argv[])
{
    if (!zorvik::ui::preparePlatform()) {
        std::fputs("zorvik: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)\n", stderr);
        return 1;
    }

    const QtMessageHandler previous = qInstallMessageHandler(reportFatalStart);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);

    zorvik::ui::useProgramLook();
    QApplication::setApplicationName(QStringLiteral("zorvik"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zorvik.Zorvik"));

    zorvik::ui::MainWindow window;
    window.show();
    return app.exec();
}
