#include "app/command_line.h"
#include "app/end_signals.h"
#include "app/start.h"
#include "desktop/clipboard.h"
#include "desktop/clipboard_keeper.h"
#include "desktop/language.h"
#include "desktop/program_look.h"
#include "desktop/x11_selection.h"
#include "windows/main_window.h"

#include <QApplication>
#include <QSessionManager>
#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <string_view>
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
    std::fprintf(stderr, "zorvik: %s\n", zorvik::ui::startFailureMessage(firstStartMessage.toStdString()).c_str());
    std::_Exit(1);
}

bool prepareDisplay()
{
    using zorvik::ui::PlatformChoice;
    const PlatformChoice choice = zorvik::ui::preparePlatform();
    if (choice != PlatformChoice::NoDisplay && choice != PlatformChoice::WaylandMissing
        && choice != PlatformChoice::WaylandUnreachable)
        return true;
    std::fprintf(stderr, "zorvik: %s\n", zorvik::ui::noPlatformMessage(choice).c_str());
    return false;
}

// Qt is given the program's name alone: a body such as "-reverse" is the
// user's text, not an option of Qt's.
int copyTag(char *programName, zorvik::command_line::Request request)
{
    if (const int status = zorvik::command_line::read_body(request, stdin); status != 0)
        return status;
    if (!prepareDisplay())
        return 1;
    int argc = 1;
    char *argv[] = {programName, nullptr};
    const QtMessageHandler previous = qInstallMessageHandler(reportFatalStart);
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(previous);
    // A Wayland compositor gives the clipboard only to a program with a
    // focused window, and drops it when the program ends.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr, "zorvik: %s\n",
                     zorvik::ui::copyNeedsX11Message(qgetenv("QT_QPA_PLATFORM").toStdString(),
                                                     qgetenv("DISPLAY").toStdString())
                         .c_str());
        return 1;
    }
    zorvik::ui::ignoreForgedSelectionClears();
    // The tag straight into the bytes the clipboard serves, the body let go
    // of at once: a large body is held twice at most.
    std::string &body = request.inputs.body;
    const zorvik::TagFrame frame = zorvik::tag_frame(request.inputs, request.state);
    QByteArray tag;
    tag.reserve(qsizetype(frame.before.size() + body.size() + frame.after.size()));
    tag.append(frame.before.data(), qsizetype(frame.before.size()))
        .append(body.data(), qsizetype(body.size()))
        .append(frame.after.data(), qsizetype(frame.after.size()));
    std::string().swap(body);
    // Qt warns in a line of its own when another program has just taken the
    // clipboard; the one line below says it.
    const QtMessageHandler handler = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    zorvik::ui::putOnClipboard(tag);
    qInstallMessageHandler(handler);
    tag.clear();
    if (!zorvik::ui::clipboardOwnedHere()) {
        std::fputs("zorvik: could not take the clipboard\n", stderr);
        return 1;
    }
    return zorvik::ui::keepClipboardAfterExit() ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    namespace cli = zorvik::command_line;
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const cli::Parsed parsed = cli::parse(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "zorvik: %s\n", parsed.error.c_str());
        return 2;
    }
    switch (parsed.request.action) {
    case cli::Action::help:
        return cli::print_help(stdout);
    case cli::Action::print:
        return cli::print_tag(parsed.request, stdin, stdout);
    case cli::Action::copy:
        return copyTag(argv[0], parsed.request);
    case cli::Action::serve_clipboard:
        return zorvik::ui::serveClipboard();
    case cli::Action::start_window:
        break;
    }

    if (!prepareDisplay())
        return 1;

    const QtMessageHandler previous = qInstallMessageHandler(reportFatalStart);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);

    zorvik::ui::useProgramLook();
    zorvik::ui::useJapaneseForQtTexts();
    QApplication::setApplicationName(QStringLiteral("zorvik"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zorvik.Zorvik"));

    zorvik::ui::ignoreForgedSelectionClears();
    zorvik::ui::MainWindow window;
    zorvik::app::endOnSignals(window);
#ifndef QT_NO_SESSIONMANAGER
    // Nothing lasts from one run to the next, so a desktop session has nothing
    // to restore; its restart would come back as "-session ID", which the
    // command line refuses like any argument it does not know.
    QObject::connect(&app, &QGuiApplication::saveStateRequest, [](QSessionManager &session) {
        session.setRestartHint(QSessionManager::RestartNever);
    });
#endif
    window.show();
    const int status = app.exec();
    zorvik::ui::keepClipboardAfterExit();
    return status;
}
