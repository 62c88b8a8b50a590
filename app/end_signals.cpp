#include "app/end_signals.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace zorvik::app {
namespace {

constexpr int endingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A handler may do little more than write(): it wakes the event loop through
// a pipe, and the loop does the rest.
int wakeUp = -1;

void noteSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeUp, &byte, 1);
    errno = saved;
}

// While a dialog is shown the window refuses to close, and quit() asks the
// windows first; the program ends all the same, and the tag is handed over
// after the event loop as after a close.
void end(QWidget &window)
{
    window.close();
    QCoreApplication::exit(0);
}

class QuitFilter final : public QObject {
public:
    explicit QuitFilter(QWidget &window) : QObject(&window), window(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != QCoreApplication::instance() || event->type() != QEvent::Quit)
            return false;
        end(window);
        return true;
    }

private:
    QWidget &window;
};

} // namespace

void endOnSignals(QWidget &window)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    wakeUp = ends[1];
    auto *notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window, readEnd = ends[0]] {
        char bytes[16];
        while (::read(readEnd, bytes, sizeof bytes) > 0) {
        }
        end(window);
    });
    for (int signal : endingSignals) {
        struct sigaction action = {}, previous = {};
        action.sa_handler = noteSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            ::sigaction(signal, &action, nullptr);
    }
}

void endOnQuit(QWidget &window) { QCoreApplication::instance()->installEventFilter(new QuitFilter(window)); }

} // namespace zorvik::app
