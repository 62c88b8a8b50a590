// A Qt program that only reads the clipboard, as a paste does, the floor a
// paste into the box is held against: each line on stdin reads the
// clipboard's text once and prints how long that took (ns), how many UTF-16
// units it held and the peak resident memory so far (KiB).
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QSocketNotifier>

#include <unistd.h>

#include <cstdio>

namespace {

long long peakKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Reads the clipboard once a line comes on stdin; the end of stdin ends it.
void readOnCommand()
{
    char buffer[256];
    if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
        QCoreApplication::quit();
        return;
    }
    QElapsedTimer timer;
    timer.start();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    const QString text = data ? data->text() : QString();
    const long long ns = timer.nsecsElapsed();
    std::printf("%lld %lld %lld\n", ns, (long long)text.size(), peakKib());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, &app, &readOnCommand);
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
