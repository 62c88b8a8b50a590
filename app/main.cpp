#include "app/command_line.h"
#include "app/end_signals.h"
#include "app/keeper.h"
#include "app/start.h"
#include "desktop/clipboard.h"
#include "desktop/language.h"
#include "desktop/program_look.h"
#include "windows/accessibility_factory.h"
#include "windows/main_window.h"

#include <QApplication>
#include <QByteArray>
#include <QSessionManager>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unistd.h>
#include <vector>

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
    std::fprintf(stderr, "zorvik: %s\n", zorvik::app::startFailureMessage(firstStartMessage.toStdString()).c_str());
    std::_Exit(1);
}

// Every message of Qt's from then on, one line with the program's name. A
// stream that nobody reads any more is no reason to end.
void sayInOneLine(QtMsgType, const QMessageLogContext &, const QString &message)
{
    QByteArray line = "zorvik: " + message.toUtf8().replace('\n', ' ') + '\n';
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.constData(), std::size_t(line.size()));
}

bool prepareDisplay()
{
    using zorvik::app::PlatformChoice;
    const PlatformChoice choice = zorvik::app::preparePlatform();
    if (choice != PlatformChoice::NoDisplay && choice != PlatformChoice::WaylandMissing
        && choice != PlatformChoice::WaylandUnreachable)
        return true;
    std::fprintf(stderr, "zorvik: %s\n", zorvik::app::noPlatformMessage(choice).c_str());
    return false;
}

// No toolkit at all: the keeper takes the clipboard itself, given the tag as
// the frame around the body, so that the body is never copied into a tag.
int copyTag(zorvik::command_line::Request request)
{
    if (const int status = zorvik::command_line::read_body(request, stdin); status != 0)
        return status;
    // A Wayland compositor gives the clipboard only to a program with a
    // focused window, and drops it when the program ends.
    const std::string display = qEnvironmentVariable("DISPLAY").toStdString();
    const std::string qpa = qEnvironmentVariable("QT_QPA_PLATFORM").toStdString();
    if (display.empty() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        const std::string message = zorvik::app::noPlatformMessage(zorvik::app::PlatformChoice::NoDisplay);
        std::fprintf(stderr, "zorvik: %s\n", message.c_str());
        return 1;
    }
    // The user's choice of another platform than X11 stands, although the
    // keeper reaches the X server without Qt.
    if (display.empty() || !(qpa.empty() || qpa.starts_with("xcb"))) {
        std::fprintf(stderr, "zorvik: %s\n", zorvik::app::copyNeedsX11Message(qpa, display).c_str());
        return 1;
    }
    const zorvik::TagFrame frame = zorvik::tag_frame(request.inputs, request.state);
    const std::string_view pieces[] = {frame.before, request.inputs.body, frame.after};
    return zorvik::app::copyToClipboard(pieces);
}

} // namespace

int main(int argc, char *argv[])
{
    // A reader that has gone (a closed pipe, a keeper that ended) makes a
    // write fail, which each write handles; it does not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    namespace cli = zorvik::command_line;
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const cli::Parsed parsed = cli::parse(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "zorvik: %s\n", parsed.error.c_str());
        return 2;
    }
    switch (parsed.request.action) {
    case cli::Action::help: return cli::print_help(stdout);
    case cli::Action::print: return cli::print_tag(parsed.request, stdin, stdout);
    case cli::Action::copy: return copyTag(parsed.request);
    case cli::Action::serve_clipboard: return zorvik::app::serveClipboard();
    case cli::Action::start_window: break;
    }

    if (!prepareDisplay())
        return 1;

    qInstallMessageHandler(reportFatalStart);
    QApplication app(argc, argv);
    qInstallMessageHandler(sayInOneLine);

    zorvik::ui::useProgramLook();
    zorvik::ui::installAccessibilityFactory();
    zorvik::ui::useJapaneseForQtTexts();
    QApplication::setApplicationName(QStringLiteral("zorvik"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zorvik.Zorvik"));

    zorvik::ui::watchClipboard();
    zorvik::ui::MainWindow window;
    zorvik::app::endOnSignals(window);
    zorvik::app::endOnQuit(window);
#ifndef QT_NO_SESSIONMANAGER
    // Nothing lasts from one run to the next, so a desktop session has nothing
    // to restore; its restart would come back as "-session ID", which the
    // command line refuses like any argument it does not know.
    QObject::connect(&app, &QGuiApplication::saveStateRequest,
                     [](QSessionManager &session) { session.setRestartHint(QSessionManager::RestartNever); });
#endif
    window.show();
    const int status = app.exec();
    zorvik::app::keepClipboard();
    return status;
}
