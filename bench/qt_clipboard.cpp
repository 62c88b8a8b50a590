// A Qt program that does nothing but the clipboard: the floors of a paste and
// of the make-tag click as Qt alone does them.
// Usage: qt_clipboard read | qt_clipboard serve FILE
// "read": each line on stdin reads the clipboard's text once, as a paste
// does, and prints how long that took (ns), how many UTF-16 units it held and
// the peak resident memory so far (KiB).
// "serve": puts the file's bytes on the clipboard as plain text, as the
// click does, and serves them until stdin ends.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QSocketNotifier>

#include <cstring>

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
    if (argc == 3 && std::strcmp(argv[1], "serve") == 0) {
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        auto *data = new QMimeData;
        data->setData(QStringLiteral("text/plain"), file.readAll());
        QGuiApplication::clipboard()->setMimeData(data);
        QObject::connect(&commands, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    } else if (argc == 2 && std::strcmp(argv[1], "read") == 0) {
        QObject::connect(&commands, &QSocketNotifier::activated, &app, &readOnCommand);
    } else {
        std::fputs("usage: qt_clipboard read | qt_clipboard serve FILE\n", stderr);
        return 2;
    }
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
